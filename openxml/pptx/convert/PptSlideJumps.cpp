/*
 * Turns link targets into slide numbers and completes the links in two passes. The constructor
 * numbers the model's slides for SlideOf to search; Defer marks an action and queues a pointer to
 * it, through which Resolve later writes the entry's id.
 */
#include "openxml/pptx/convert/PptSlideJumps.h"

#include "engines/presentation/model/PZ_Presentation.h"
#include "foundation/engine/Utf8.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

// An action of kind hyperlink whose link goes to a slide by its number.
const uint32_t kHyperlinkAction = 4;
const uint8_t kSlideNumberLink = 7;

} // namespace

PptSlideJumps::PptSlideJumps(const PZX_Engine::PZX_Presentation& model, uint32_t first)
{
    // With no slides both bounds stay 0, which SlideOf returns as no slide, and the unsigned
    // subtraction can't wrap. Four slides from 3 give 3 and 6.
    if (model.slides.GetCount() > 0)
        m_first = first, m_last = first + model.slides.GetCount() - 1;
    for (unsigned int i = 0; i < model.slides.GetCount(); ++i)
    {
        // A slide without a part still uses up its number; of equal parts the first keeps its
        // entry.
        const zvstring& part = model.slides.Get(i).part;
        if (!part.empty())
            m_slides.emplace(part, first + i);
    }
}

// Tests the prefix alone, so a jump other than first or last passes here yet can get 0 from
// SlideOf.
bool PptSlideJumps::IsShowJump(const zvstring& target)
{
    static const zvstring prefix = FromUtf8("ppaction://hlinkshowjump?jump=");
    return target.compare(0, prefix.size(), prefix) == 0;
}

uint32_t PptSlideJumps::SlideOf(const zvstring& target) const
{
    static const zvstring first = FromUtf8("ppaction://hlinkshowjump?jump=firstslide");
    static const zvstring last = FromUtf8("ppaction://hlinkshowjump?jump=lastslide");
    if (target == first)
        return m_first;
    if (target == last)
        return m_last;
    const auto found = m_slides.find(target);
    return found == m_slides.end() ? 0 : found->second;
}

void PptSlideJumps::Defer(PptInteractiveInfoAtom& action, uint32_t slide)
{
    action.m_action = kHyperlinkAction;
    action.m_hyperlinkType = kSlideNumberLink;
    action.m_hyperlinkIdRef = 0;
    m_pending.emplace_back(&action, slide);
}

void PptSlideJumps::Resolve(PZEngine::PZ_Presentation& presentation)
{
    for (const std::pair<PptInteractiveInfoAtom*, uint32_t>& jump : m_pending)
    {
        const int32_t id = presentation.SlideHyperlinkFor(0, jump.second);
        if (id > 0)
            jump.first->m_hyperlinkIdRef = static_cast<uint32_t>(id);
        else
        {
            // Takes back the kind Defer set, so no slide link remains with id 0.
            jump.first->m_action = 0;
            jump.first->m_hyperlinkType = 0;
        }
    }
    m_pending.clear();
}

} // namespace PZX_Engine_Conv
} // namespace ORX
