#include "engines/richtext/RenderPicture.h"

#include "engines/richtext/ZV_PictureBase.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/officeart/render/EshRenderer.h"

namespace ORX {
namespace RTEngine {

void RenderPicture(ZV_PictureBase* picture, MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc,
                   const Rectangle<kViewSpace>& target, const Rectangle<kViewSpace>& crop)
{
    if (target.Width() <= 0 || target.Height() <= 0 || crop.Width() <= 0 || crop.Height() <= 0)
        return;
    try
    {
        dc.m_transform.SetWorldTransform(CsMatrix2D<double>(1, 0, 0, 1, 0, 0));
        // The crop rectangle's origin is the picture's: the target's part of
        // the picture fills the surface.
        driver.SetViewBox(dc, double(target.left) - crop.left, double(target.top) - crop.top,
                          double(target.right) - crop.left, double(target.bottom) - crop.top);
        if (!picture)
            return;
        EshRenderer& renderer = picture->getRenderer();
        const CsRect<int32_t> frame(0, 0, crop.Width(), crop.Height());
        renderer.setFrame(frame);
        renderer.setViewBounds(frame);
        renderer.renderRoot(driver, dc, picture->getIterator());
    }
    catch (...)
    {
        // A picture that cannot be drawn leaves the bitmap as it is.
    }
}

} // namespace RTEngine
} // namespace ORX
