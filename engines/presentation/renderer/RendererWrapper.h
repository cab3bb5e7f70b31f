#pragma once
#include "engines/presentation/renderer/PZ_PptRenderer.h"

class PptObjectFactory;

namespace ORX {
namespace PZEngine {

// The one renderer: owns the slide renderer and the record factory it makes
// scratch records with (the factory outlives the renderer).
class RendererWrapper : public PZ_PptRenderer
{
public:
    explicit RendererWrapper(Prezmo_DOM& document);
    ~RendererWrapper() override;
    RendererWrapper(const RendererWrapper&) = delete;
    RendererWrapper& operator=(const RendererWrapper&) = delete;

    void SetFrame(const CsRect<int32_t>& frame) override;
    void RenderSlide(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                     PZ_Presentation& presentation, bool showComments) override;
    void RenderSlidePart(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                         PZ_Presentation& presentation, bool showComments, uint32_t partIndex,
                         bool below) override;
    void RenderObject(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object, PZ_Slide& slide,
                      bool textBoxOnly) override;
    Renderer::PptRenderer* GetRenderer() override { return m_renderer; }

private:
    [[maybe_unused]] Prezmo_DOM& m_document;
    Renderer::PptRenderer* m_renderer;
    PptObjectFactory* m_factory;
};

} // namespace PZEngine
} // namespace ORX
