#pragma once
#include "engines/richtext/ZV_Geometry.h"

class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

namespace ORX {
namespace RTEngine {

class ZV_PictureBase;

// Draws the picture (null: nothing) onto the driver so that the target
// rectangle fills the driver's surface: crop is the whole, uncropped picture
// placed where it would be drawn, so the part of it under the target is what
// shows. A target or crop without extent draws nothing; a failure inside
// the renderer leaves what was drawn.
void RenderPicture(ZV_PictureBase* picture, MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc,
                   const Rectangle<kViewSpace>& target, const Rectangle<kViewSpace>& crop);

} // namespace RTEngine
} // namespace ORX
