#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {
class SC_CursorRange;
class Scribent_DOM;
typedef int32_t Story_t;
} // namespace SCEngine

namespace SC_Operations {

// Removes one range inside the caller's transaction and repairs the rows of
// a table that the removal cut, so that their vertical merges agree.
class SC_RangeDeleter
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                    const SCEngine::SC_CursorRange& range) const;
};

} // namespace SC_Operations
} // namespace ORX
