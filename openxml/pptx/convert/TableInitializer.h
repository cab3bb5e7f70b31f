#pragma once
// Writes a converted table: a table object over a group container whose
// first child is the table's group shape (the table flag, its id, bounds
// and client anchor); its cells, border lines and background are made as
// ordinary shapes and wait in the table's post-construction data.
#include <memory>

namespace ORX {
namespace PZEngine {
class PZ_Object;
}
namespace PZX_Engine_Conv {

class PZ_PostconstructableTable;
class PptShapeProcessorBase;
class PptTableInfoProviderImpl;

class PptTableInitializer
{
public:
    // The table object (owned by the caller), its shapes not yet attached:
    // Complete or CompleteAtFileHeights attaches them (a slide's table is
    // queued for the pass after loading, whose Postconstruct completes it).
    // inGroup: a member of a group (its group shape a child shape).
    static std::unique_ptr<PZ_PostconstructableTable> Initialize(const PptTableInfoProviderImpl& table,
                                                                 bool inGroup = false);
    // The table object of a page the pass after loading does not reach (a
    // master, a layout's, a notes page, inside a group), completed at once
    // at the file's row heights.
    static std::unique_ptr<PZEngine::PZ_Object> InitializeOnPage(const PptTableInfoProviderImpl& table,
                                                                 bool inGroup = false);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
