#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/geometry/CsRect.h"

class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

namespace ORX {
namespace PZEngine {

class PZ_Object;
class PZ_Presentation;
class PZ_Slide;
namespace Renderer {
class PptRenderer;
}

// What the presentation document draws through: whole slides, the layer
// beneath or above one object of a slide, and single objects.
class PZ_PptRenderer : public ChAutoPointable
{
public:
    ~PZ_PptRenderer() override {}

    // The area the slide is drawn into (its background fills it).
    virtual void SetFrame(const CsRect<int32_t>& frame) = 0;
    // Draws the slide; its review comments only when showComments is set.
    // The presentation is the slide's own and is not used.
    virtual void RenderSlide(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                             PZ_Presentation& presentation, bool showComments) = 0;
    // Draws the layer beneath the object at partIndex (background, master and
    // the objects before it) when below is set, else the objects after it.
    virtual void RenderSlidePart(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                                 PZ_Presentation& presentation, bool showComments, uint32_t partIndex,
                                 bool below) = 0;
    // Draws one object of the slide alone, or only its client text box.
    virtual void RenderObject(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object,
                              PZ_Slide& slide, bool textBoxOnly) = 0;
    virtual Renderer::PptRenderer* GetRenderer() = 0;
};

class Prezmo_DOM;

// A new renderer for the document's presentation and pictures; the caller
// owns it. Construction failures throw and leave nothing behind.
PZ_PptRenderer* createRenderer(Prezmo_DOM& document);

} // namespace PZEngine
} // namespace ORX
