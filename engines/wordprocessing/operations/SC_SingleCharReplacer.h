#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {

class Scribent_DOM;
typedef int32_t Story_t;

// Writes one character over the one at an offset, by a command; the runs do
// not change.
class SC_SingleCharReplacer
{
public:
    void operator()(Scribent_DOM& document, Story_t story, uint32_t offset, uint16_t character) const;
};

} // namespace SCEngine
} // namespace ORX
