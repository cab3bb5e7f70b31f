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
    if (!m_renderer.getRenderText() || atom.m_index < 0 || atom.m_index > 0xFFFF)
        return true;
    PptEshRenderer& r = m_eshRenderer;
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
    m_renderer.renderTextbox(m_fallback.getChildren(), r.currentAnchorReference(), r.currentDCReference(),
                             r.currentTopInset(), r.currentBottomInset(), r.currentLeftInset(),
                             r.currentRightInset(), r.currentTextAnchor(), r.currentTextFlow(),
                             r.currentFitShapeToText());
    return true;
}

bool PptRenderVisitor::visit(PptCommentContainer& comment)
{
    m_renderer.renderComment(comment, m_fallback.getChildren(), m_eshRenderer.currentDC());
    return true;
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
