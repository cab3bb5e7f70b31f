// Fuzz target: the platform's picture decoders behind pg::Image::fromData
// (PNG, JPEG, GIF, TIFF, BMP, ICO), the reader the picture viewer and the
// web view's pictures use, the header peek beside it, and the thumbnails'
// reduced decode (fromDataAtLeast: a JPEG at a fraction of its sides).
#include "platform/graphics/PgImage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int w = 0, h = 0;
    pg::Image::peekSize(data, size, w, h);
    pg::ImageRef image = pg::Image::fromData(data, size);
    if (image)
        image->pixel(image->width() - 1, image->height() - 1);
    pg::ImageRef reduced = pg::Image::fromDataAtLeast(data, size, 2);
    if (reduced)
        reduced->pixel(reduced->width() - 1, reduced->height() - 1);
    return 0;
}
