// The slide renderer's placeholders: copies of the master's placeholder
// shapes given to the slide's placeholders, and which of the master's
// placeholders (date, number, footer, header) show over a slide.
#include <memory>

#include "engines/presentation/renderer/PptRenderer.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {

void PptRenderer::resetCurrentPlaceholder()
{
    m_currentPlaceholder.reset();
}

void PptRenderer::setCurrentPlaceholder(const PptOEPlaceholderAtom& atom)
{
    if (!m_currentPlaceholder)
        m_currentPlaceholder.reset(new PptOEPlaceholderAtom);
    *m_currentPlaceholder = atom;
}

bool PptRenderer::isPlaceholderRendered(const PptOEPlaceholderAtom& atom)
{
    if (!m_masterMode)
        return true;
    const PptHeadersFootersAtom* headersFooters = m_slideHeadersFooters;
    if (!headersFooters && m_cache.getHeadersFootersAtom() && !m_cache.getHeadersFootersAtom()->isAtEnd())
        headersFooters = m_cache.getHeadersFootersAtom()->getObject();
    // The type the master's slide atom gives the placeholder's position (a
    // position outside its table has none). LibreOffice writes position 0
    // for every master placeholder: a date, number, footer or header type
    // the atom names itself is taken as it is.
    PptPlaceholder type = static_cast<PptPlaceholder>(0);
    if (atom.m_type >= PptPlaceholder_masterDate && atom.m_type <= PptPlaceholder_masterHeader)
        type = static_cast<PptPlaceholder>(atom.m_type);
    else if (atom.m_position >= 0 && atom.m_position < int32_t(PptSlideAtom::PlaceholderCount) && m_currentSlideAtom)
        type = static_cast<PptPlaceholder>(m_currentSlideAtom->m_placeholders[atom.m_position]);
    switch (type)
    {
    case PptPlaceholder_masterDate:
    case PptPlaceholder_masterSlideNumber:
    case PptPlaceholder_masterFooter:
    case PptPlaceholder_masterHeader:
    {
        if (!m_renderMasterObjects)
            return false;
        const PptDocumentAtom* document =
            m_cache.getDocumentAtom() && !m_cache.getDocumentAtom()->isAtEnd() ? m_cache.getDocumentAtom()->getObject()
                                                                                : nullptr;
        if (document && document->m_omitTitlePlace && m_contentSlideAtom && m_contentSlideAtom->m_geometry == 0)
            return false;
        break;
    }
    default:
        break;
    }
    return headersFooters && headersFooters->isRendered(type);
}

void PptRenderer::cachePlaceholderShape(const EshShape& shape)
{
    std::unique_ptr<EshObject> made(createObject(EshShape::Type, 0));
    EshShape* copy = dynamic_cast<EshShape*>(made.get());
    if (!copy)
        return;
    made.release();
    copy->copy(shape);
    // A title master's placeholder refers to its main master's: the copy
    // carries both.
    const EshShapeProperties& properties = shape.getShapeProperties();
    if (properties.isMasterIdSet())
        if (const EshShape* main = m_cache.getMasterPlaceholder(static_cast<uint32_t>(properties.getMasterId())))
            if (main != copy)
                copy->merge(*main);
    m_cache.takeMasterPlaceholder(copy);
}

void PptRenderer::mergeMasterPlaceholder(EshShape& shape)
{
    const EshShapeProperties& properties = shape.getShapeProperties();
    if (!properties.isMasterIdSet())
        return;
    const EshShape* master = m_cache.getMasterPlaceholder(static_cast<uint32_t>(properties.getMasterId()));
    if (!master || master->isPictureFrame() != shape.isPictureFrame())
        return;
    shape.merge(*master);
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
