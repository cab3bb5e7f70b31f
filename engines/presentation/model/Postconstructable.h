#pragma once

class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

namespace ORX {
namespace PZEngine {

class PZ_PptRenderer;
class PZ_Slide;

// An object that needs one last construction step once the whole model is
// loaded: the presentation document runs it for every object its slides
// queued, with a device and the renderer to measure with (the queue does not
// own its entries).
class Postconstructable
{
public:
    virtual ~Postconstructable() {}
    virtual void Postconstruct(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_PptRenderer& renderer,
                               PZ_Slide& slide) = 0;
};

} // namespace PZEngine
} // namespace ORX
