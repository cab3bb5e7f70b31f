#include "platform/ui/PfImagePng.h"

#include "platform/graphics/PgContext.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace pf {

namespace {

cairo_status_t appendPngBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<uint8_t> UIImagePNGRepresentation(const ImageRef& image)
{
    std::vector<uint8_t> out;
    if (!image || !image->bitmap())
        return out;
    const Size points = image->size();
    const double w = std::round(points.w * image->scale()), h = std::round(points.h * image->scale());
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
    cairo_surface_t* surface = cairo_get_target(c->cairo());
    if (cairo_surface_write_to_png_stream(surface, appendPngBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

} // namespace pf
