/*
 * Takes the records met inside a shape and sends placeholder, text and comment records to the
 * slide renderer, while plain atoms and containers go on to the fallback visitor. A text record
 * doesn't hold its own anchor, insets or flow; these are read from the shape renderer's current
 * state, which must still describe the enclosing shape. Texts are drawn under a guard object that
 * swaps the device context's world transform and puts the old one back.
 */
#include "engines/presentation/renderer/PptRenderVisitor.h"

#include "engines/presentation/renderer/PptEshRenderer.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "formats/officeart/EshContainer.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

// The shape's text turns with the shape: the device context's world
// transform is the text's while the text is drawn, and is put back after.
class TextTransform
{
public:
    // The old transform is copied before anything changes. When currentTextTransform returns false
    // the device context is left alone, here and in the destructor.
    TextTransform(PptEshRenderer& renderer, MfGdiDeviceContext& dc) : m_dc(dc), m_world(dc.m_transform.m_world)
    {
        CsMatrix2D<double> text;
        m_set = renderer.currentTextTransform(text);
        if (m_set)
            m_dc.m_transform.SetWorldTransform(text);
    }
    ~TextTransform()
    {
        if (m_set)
            m_dc.m_transform.SetWorldTransform(m_world);
    }
    TextTransform(const TextTransform&) = delete;
    TextTransform& operator=(const TextTransform&) = delete;

private:
    MfGdiDeviceContext& m_dc;
    CsMatrix2D<double> m_world;
    bool m_set;
};

} // namespace

bool PptRenderVisitor::visit(EshAtom& atom)
{
    atom.accept(m_fallback);
    return true;
}

bool PptRenderVisitor::visit(EshContainer& container)
{
    // A text box made as a plain container (by an editor rather than the
    // reader) is drawn like the reader's.
    if (container.getType() == kClientTextBox)
        return drawTextBox();
    container.accept(m_fallback);
    return true;
}

bool PptRenderVisitor::visit(PptOEPlaceholderAtom& atom)
{
    m_renderer.setCurrentPlaceholder(atom);
    return true;
}

bool PptRenderVisitor::visit(PptOutlineTextRefAtom& atom)
{
    // The index is checked before it is narrowed to 16 bits: 65536 would otherwise become 0 and
    // select another text.
    if (!m_renderer.getRenderText() || atom.m_index < 0 || atom.m_index > 0xFFFF)
        return true;
    PptEshRenderer& r = m_eshRenderer;
    // This has to be a named local: a temporary would be destroyed at the end of its own
    // statement, before the text is drawn.
    TextTransform turned(r, r.currentDCReference());
    m_renderer.renderSlideText(static_cast<uint16_t>(atom.m_index), r.currentAnchor(), r.currentDCReference(),
                               r.currentTopInset(), r.currentBottomInset(), r.currentLeftInset(),
                               r.currentRightInset(), r.currentTextAnchor(), r.currentTextFlow(),
                               r.currentFitShapeToText());
    return true;
}

bool PptRenderVisitor::visit(PptEshClientTextBox&)
{
    return drawTextBox();
}

bool PptRenderVisitor::drawTextBox()
{
    if (!m_renderer.getRenderText())
        return true;
    PptEshRenderer& r = m_eshRenderer;
    TextTransform turned(r, r.currentDCReference());
    // The anchor is passed by reference here, unlike for outline text, because vertical text turns
    // the caller's rectangle.
    m_renderer.renderTextbox(m_fallback.getChildren(), r.currentAnchorReference(), r.currentDCReference(),
                             r.currentTopInset(), r.currentBottomInset(), r.currentLeftInset(),
                             r.currentRightInset(), r.currentTextAnchor(), r.currentTextFlow(),
                             r.currentFitShapeToText());
    return true;
}

bool PptRenderVisitor::visit(PptCommentContainer& comment)
{
    // Comments don't depend on getRenderText, so they still reach the renderer when texts are
    // switched off.
    m_renderer.renderComment(comment, m_fallback.getChildren(), m_eshRenderer.currentDC());
    return true;
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
