#pragma once
// Writes a converted table: a table object over a group container whose
// first child is the table's group shape (the table flag, its id, bounds
// and client anchor); its cells, border lines and background are made as
// ordinary shapes and wait in the table's post-construction data.
#include <memory>

namespace ORX {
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
};

} // namespace PZX_Engine_Conv
} // namespace ORX
