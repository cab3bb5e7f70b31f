/*
 * Redraws a picture upright into an offscreen bitmap of its pixel size and encodes that bitmap, so
 * the orientation is already applied in the PNG's pixels.
 */
#include "platform/ui/PfImagePng.h"

#include "platform/graphics/PgContext.h"

#include <cmath>
#include <memory>

namespace pf {

std::vector<uint8_t> UIImagePNGRepresentation(const ImageRef& image)
{
    std::vector<uint8_t> out;
    if (!image || !image->bitmap())
        return out;
    const Size points = image->size();
    const double w = std::round(points.w * image->scale()), h = std::round(points.h * image->scale());
    // Written as a negated test so that a NaN size is turned away too, before the conversions to
    // int.
    if (!(w >= 1 && h >= 1 && w <= pg::kMaxImageSide && h <= pg::kMaxImageSide))
        return out;
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(w), int(h));
    if (!c)
        return out;
    // y down in points, so the picture draws upright.
    c->translateCTM(0, h);
    c->scaleCTM(image->scale(), -image->scale());
    image->drawInRect(*c, pg::Rect{0, 0, points.w, points.h});
    c->flush();
    const pg::ImageRef drawn = c->snapshot();
    return drawn ? drawn->toPng() : out;
}

} // namespace pf
