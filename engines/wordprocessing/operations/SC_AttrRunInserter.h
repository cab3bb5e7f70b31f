#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_CharUpdateProps.h"

namespace ORX {
namespace SCEngine {

class SC_BaseRun;
class SC_CursorRange;
class Scribent_DOM;
typedef int32_t Story_t;

// Applies character properties to a range of a story: the attribute runs
// are split at the range's ends (runs with default properties fill the part
// before the first and after the last run), then every run overlapping the
// range merges the properties.
class SC_AttrRunInserter
{
public:
    void operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range, SC_CharUpdateProps props) const;

    // anchor < p < end.
    static bool posInRun(const SC_BaseRun& run, uint32_t p);
    // The run and [lower, upper) share a character, or the range starts in it.
    static bool overlaps(const SC_BaseRun& run, uint32_t lower, uint32_t upper);
};

} // namespace SCEngine
} // namespace ORX
