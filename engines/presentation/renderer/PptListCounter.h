#pragma once
#include <cstdint>

namespace ORX {
namespace PZEngine {
namespace Renderer {

// The running numbers of the numbered paragraphs of one text, one counter
// per indent level 0 to 4.
class PptListCounter
{
public:
    enum : uint16_t { LevelCount = 5 };

    PptListCounter() { reset(); }

    void reset() { reset(0); }
    // Zeroes the counters from the level down to level 4.
    void reset(uint16_t level);
    // The level's number as it was; the level counts on and the deeper
    // levels start again. CsException 1004 for a level above 4.
    int16_t nextCount(uint16_t level);

private:
    int16_t m_counts[LevelCount];
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
