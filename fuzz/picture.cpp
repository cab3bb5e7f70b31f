// Fuzz target: PNG and JPEG decoding of the platform graphics layer, the
// reader of every picture embedded in a document.
#include "platform/graphics/PgImage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pg::ImageRef image = pg::Image::fromData(data, size);
    if (image)
        image->subImage({1, 1, 3, 3});
    return 0;
}
