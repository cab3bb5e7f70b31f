#pragma once
// The PowerPoint records that the OfficeArt renderer meets inside a shape
// (placeholder atoms, outline text references, client text boxes, comments)
// turned into calls on the slide renderer; every other record goes on to the
// OfficeArt render visitor.
#include "formats/powerpoint/PptDataModelVisitor.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {

class PptEshRenderVisitor;
class PptEshRenderer;
class PptRenderer;

class PptRenderVisitor : public PptDataModelVisitor
{
public:
    PptRenderVisitor(PptEshRenderer& eshRenderer, PptRenderer& renderer, PptEshRenderVisitor& fallback)
        : m_eshRenderer(eshRenderer), m_renderer(renderer), m_fallback(fallback)
    {
    }

    using PptDataModelVisitor::visit;
    bool visit(EshAtom& atom) override;
    bool visit(EshContainer& container) override;
    bool visit(PptOEPlaceholderAtom& atom) override;
    bool visit(PptOutlineTextRefAtom& atom) override;
    bool visit(PptEshClientTextBox& box) override;
    bool visit(PptCommentContainer& comment) override;

private:
    // The text of the client text box being visited, in the shape's text
    // rectangle.
    bool drawTextBox();

    PptEshRenderer& m_eshRenderer;
    PptRenderer& m_renderer;
    PptEshRenderVisitor& m_fallback;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
