/*
 * Adapts the presentation's renderer interface to one long-lived PptRenderer, built from the
 * document's object provider and presentation. Drawing calls are passed on to it, and the slide
 * calls first set whether comments are drawn.
 */
#include "engines/presentation/renderer/RendererWrapper.h"

#include <memory>

#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "formats/powerpoint/PptObjectFactory.h"

namespace ORX {
namespace PZEngine {

// The caller receives a heap object to delete. It keeps a reference to the document, which must
// outlive it.
PZ_PptRenderer* createRenderer(Prezmo_DOM& document)
{
    return new RendererWrapper(document);
}

RendererWrapper::RendererWrapper(Prezmo_DOM& document) : m_document(document), m_renderer(nullptr), m_factory(nullptr)
{
    // Held here until the renderer exists, so that a failure deletes it.
    std::unique_ptr<PptObjectFactory> factory(new PptObjectFactory());
    // The factory is initialised before the renderer receives it.
    factory->init();
    m_renderer = new Renderer::PptRenderer(document.GetObjectProvider(), *factory, document.GetPresentation());
    // Ownership moves only after the last step that can throw, because the destructor does not run
    // for an object whose constructor failed.
    m_factory = factory.release();
}

RendererWrapper::~RendererWrapper()
{
    // The renderer was given a reference to the factory, so it goes first.
    delete m_renderer;
    m_renderer = nullptr;
    delete m_factory;
    m_factory = nullptr;
}

void RendererWrapper::SetFrame(const CsRect<int32_t>& frame)
{
    m_renderer->getEshRenderer().setFrame(frame);
}

void RendererWrapper::RenderSlide(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                                  PZ_Presentation&, bool showComments)
{
    // Set on every call, because the renderer is shared and would otherwise keep the choice of the
    // previous call. The presentation argument is ignored in favour of the one given at
    // construction.
    m_renderer->setRenderComments(showComments);
    m_renderer->renderSlide(driver, dc, slide, slide.GetOutlineText());
}

void RendererWrapper::RenderSlidePart(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                                      PZ_Presentation&, bool showComments, uint32_t partIndex, bool below)
{
    m_renderer->setRenderComments(showComments);
    m_renderer->renderSlidePart(driver, dc, slide, slide.GetOutlineText(), partIndex, below);
}

void RendererWrapper::RenderObject(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object,
                                   PZ_Slide& slide, bool textBoxOnly)
{
    // Leaves the comments setting as the last slide call left it.
    m_renderer->renderObject(driver, dc, object, slide, textBoxOnly);
}

} // namespace PZEngine
} // namespace ORX
