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
        // the picture fills the surface. A drawing in units of its own maps
        // them onto the crop's pixels.
        // Its units count alike both ways (the device keeps the box's
        // aspect), taken along the crop's longer side: a line without
        // height keeps its units across.
        double width = crop.Width(), height = crop.Height();
        if (!picture || !picture->drawingSize(width, height) || !(width > 0) || !(height > 0))
            width = crop.Width(), height = crop.Height();
        const double k = crop.Width() >= crop.Height() ? width / crop.Width() : height / crop.Height();
        width = crop.Width() * k, height = crop.Height() * k;
        driver.SetViewBox(dc, (double(target.left) - crop.left) * k, (double(target.top) - crop.top) * k,
                          (double(target.right) - crop.left) * k, (double(target.bottom) - crop.top) * k);
        if (!picture)
            return;
        EshRenderer& renderer = picture->getRenderer();
        const CsRect<int32_t> frame(0, 0, static_cast<int32_t>(width + 0.5), static_cast<int32_t>(height + 0.5));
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
