/*
 * Pairs a zero-filled pixel buffer with a context that draws into it, and makes images from that
 * context. Construct comes first and Destruct last, though a failed Construct has already emptied
 * the record.
 */
#include "apps/kit/images/ZVBitmapContext.h"

#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

#include <cstdlib>

namespace {
const char kDeviceRgb[] = "device RGB";
} // namespace

int ZVBitmapContextConstruct(ZVBitmapContext* r, uint32_t width, uint32_t height, bool pixelAccess)
{
    if (!r)
        return 3;
    *r = ZVBitmapContext();
    r->width = width;
    r->height = height;
    r->colorSpace = kDeviceRgb;
    // Computed in 64 bits so that the limits below see the true values; a width of 5 gives 20 + 15
    // = 35, masked down to 32.
    const uint64_t row = (uint64_t(width) * 4 + 15) & ~uint64_t(15);
    const uint64_t size = row * height;
    if (row > 0xFFFFFFFFu || size > 0xFFFFFFFFu)
    {
        ZVBitmapContextDestruct(r);
        return 2;
    }
    r->bytesPerRow = uint32_t(row);
    // A zero size still asks for one byte, so null means only a failed allocation.
    r->buffer = static_cast<unsigned char*>(std::calloc(size ? size : 1, 1));
    if (!r->buffer)
    {
        ZVBitmapContextDestruct(r);
        return 2;
    }
    if (pixelAccess)
    {
        r->data = r->buffer;
        r->dataSize = uint32_t(size);
    }
    std::unique_ptr<pg::Context> c =
        row > 0x7FFFFFFF ? nullptr : pg::Context::createBitmapOver(r->buffer, int(width), int(height), int(row));
    if (!c)
    {
        ZVBitmapContextDestruct(r);
        return 3;
    }
    r->context = c.release();
    return 0;
}

void ZVBitmapContextDestruct(ZVBitmapContext* r)
{
    if (!r)
        return;
    // The context draws into the buffer, so it goes first.
    delete r->context;
    std::free(r->buffer);
    *r = ZVBitmapContext();
}

pf::ImageRef ZVBitmapContextCreateUIImageWithScale(ZVBitmapContext* r, double scale)
{
    if (!r || !r->context)
        return nullptr;
    return pf::Image::withBitmap(r->context->snapshot(), scale > 0 ? scale : 1);
}
