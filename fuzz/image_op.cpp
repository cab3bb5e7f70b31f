// Fuzz target: zelvane image-op's entry, every utility over picture bytes
// (the EXIF orientation reader and the decoders included). The first byte
// picks the utility and its sizes; the rest is the picture.
#include "apps/kit/images/ImageOp.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    ImageOpRequest request;
    request.kind = ImageOpRequest::Kind(pick % 5);
    request.maxSide = 1 + (pick >> 3) * 7;
    request.orientation = int(pick >> 5) - 1;
    request.size = pf::Size{double(1 + (pick >> 2) % 40), double(1 + (pick >> 4) % 30)};
    request.downOnly = pick & 0x80;
    request.crop = pg::Rect{double(pick % 7) - 2, double(pick % 5) - 1, double(pick % 11), double(pick % 13)};
    pf::ImageRef out;
    std::string why;
    runImageOp(data + 1, size - 1, request, out, why);
    jpegExifOrientation(data + 1, size - 1);
    return 0;
}
