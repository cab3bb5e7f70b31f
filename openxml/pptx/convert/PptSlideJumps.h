#pragma once
// Links that jump to a slide of the presentation being converted. A .ppt
// names the slide of such a link by its slide id and number in the link's
// hyperlink entry, and a slide's id is known only once it is converted: the
// actions are kept aside while the slides are converted and given their
// entries when all of them are in the presentation.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "foundation/engine/zvstring.h"

class PptInteractiveInfoAtom;

namespace ORX {
namespace PZEngine {
class PZ_Presentation;
}
namespace PZX_Engine {
class PZX_Presentation;
}
namespace PZX_Engine_Conv {

class PptSlideJumps
{
public:
    // The model's slides by their parts, numbered from first (the number
    // its first slide takes in the presentation).
    PptSlideJumps(const PZX_Engine::PZX_Presentation& model, uint32_t first);
    // The number of the slide whose part the target names, or of the first
    // or last slide for a target that is the show's jump to it; 0 for any
    // other target (an address, a file, a part that is no slide).
    uint32_t SlideOf(const zvstring& target) const;
    // Whether the target is a jump of the show (a run's link to the first
    // or last slide), which no presentation outside a conversion has.
    static bool IsShowJump(const zvstring& target);
    // Makes the action a link to the slide; its hyperlink entry comes with
    // Resolve. The action must outlive the call of Resolve.
    void Defer(PptInteractiveInfoAtom& action, uint32_t slide);
    // Gives each action kept its hyperlink entry to its slide; an action
    // whose slide has no entry (no document, no id left) does nothing.
    void Resolve(PZEngine::PZ_Presentation& presentation);

private:
    std::map<zvstring, uint32_t> m_slides;
    uint32_t m_first = 0;
    uint32_t m_last = 0;
    std::vector<std::pair<PptInteractiveInfoAtom*, uint32_t>> m_pending;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
