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
    // Complete or CompleteAtFileHeights attaches them.
    static std::unique_ptr<PZ_PostconstructableTable> Initialize(const PptTableInfoProviderImpl& table);
    // The table object of a page, completed at once at the file's row
    // heights (no page queues its tables for the pass after loading yet).
    static std::unique_ptr<PZEngine::PZ_Object> InitializeOnPage(const PptTableInfoProviderImpl& table);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
