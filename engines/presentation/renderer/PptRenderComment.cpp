// The marker of a slide comment: a yellow box at the comment's anchor with
// the author's initials and the comment's number centred in it.
#include "engines/presentation/renderer/PptRenderer.h"

#include <memory>
#include <string>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiTextRun.h"
#include "formats/officeart/EshIterator.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {

namespace {

// Strings of a comment share one record type; the header's instance number tells the initials from
// the others.
const uint16_t kInitialsInstance = 2;

} // namespace

// Gathers the initials and the atom from the children first, and draws only when both were found,
// so an incomplete comment leaves the device context untouched.
void PptRenderer::renderComment(PptCommentContainer&, const EshChildrenIteratorCreator& children,
                                MfGdiDeviceContext& dc)
{
    if (!m_renderComments)
        return;
    MfGdiIDeviceDriver* driver = m_eshRenderer.getDriver();
    if (!driver)
        return;
    // The last initials string and the last comment atom.
    const PptCString* initials = nullptr;
    const PptCommentAtom* atom = nullptr;
    // The iterator is owned here and may be null; the loop then never runs and the check after it
    // returns.
    std::unique_ptr<EshIterator<EshObject>> it(children.getChildrenIterator());
    for (; it && !it->isAtEnd(); it->advance())
    {
        const EshObject* child = it->getObject();
        if (const PptCString* s = dynamic_cast<const PptCString*>(child))
        {
            if (s->getHeader().m_instance == kInitialsInstance)
                initials = s;
        }
        else if (const PptCommentAtom* a = dynamic_cast<const PptCommentAtom*>(child))
            atom = a;
    }
    if (!initials || !atom)
        return;

    CsString label;
    label.append(initials->m_text);
    // Initials "AB" and index 12 give the label "AB12".
    label.append(std::to_string(atom->m_index).c_str());
    const int32_t left = atom->m_anchor[0], top = atom->m_anchor[1];
    // The box grows with the label, 100 units per character, at a fixed height of 200: "AB12" at
    // left 1000 ends at 1400. The sums are 64-bit because an anchor from the file may lie near the
    // 32-bit limit, where the edge is clamped instead of wrapping round.
    const int64_t right = int64_t(left) + 100 * int64_t(label.m_ulCount), bottom = int64_t(top) + 200;
    const CsRect<int32_t> box(left, top, right > INT32_MAX ? INT32_MAX : int32_t(right),
                              bottom > INT32_MAX ? INT32_MAX : int32_t(bottom));

    // Brush and pen have to be in the context before Rectangle, which is given no colours of its
    // own.
    dc.TakeBrush(driver->CreateSolidBrush(CsColour(0xFFFF00u)));
    // A mitred thin pen: the marker's corners stay square.
    dc.TakePen(driver->CreatePen(0x2000, 1, CsColour(0u), ChVector<double>()));
    driver->Rectangle(dc, box[0], box[1], box[2], box[3]);

    MfGdiCharacterRun::CHARACTER_FORMAT characters;
    characters.m_size = 112;
    // Both runs span the whole label, so its length must be final by now. The lists below hold
    // plain pointers to them, and these owners keep the runs alive until the flow has ended.
    std::unique_ptr<MfGdiCharacterRun> characterRun(driver->CreateCharacterRun(label.m_ulCount, characters));
    MfGdiParagraphRun::PARAGRAPH_FORMAT paragraph;
    paragraph.m_alignment = MfGdiParagraphRun::ALIGN_CENTRE;
    paragraph.m_firstLineOffset = 0;
    std::unique_ptr<MfGdiParagraphRun> paragraphRun(driver->CreateParagraphRun(label.m_ulCount, paragraph));
    ChVector<CsRect<int32_t> > rects(1);
    rects.push_back(box);
    ChVector<MfGdiParagraphRun::enVerticalAlignment> alignments(1);
    alignments.push_back(MfGdiParagraphRun::VA_MIDDLE);
    ChVector<MfGdiCharacterRun*> characterRuns(1);
    characterRuns.push_back(characterRun.get());
    ChVector<MfGdiParagraphRun*> paragraphRuns(1);
    paragraphRuns.push_back(paragraphRun.get());
    // StartFlow sets up box, alignment and runs, Flow supplies the text they apply to, and EndFlow
    // closes the sequence; the order is fixed.
    driver->StartFlow(dc, rects, alignments, characterRuns, paragraphRuns);
    driver->Flow(label);
    driver->EndFlow();
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
