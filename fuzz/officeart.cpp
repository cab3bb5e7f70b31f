// Fuzz target: one OfficeArt record tree walked with the binary reader from
// start to end, every listed child read into its object, drawing objects
// included.
#include "formats/officeart/EshDrawingListing.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return 0;
    EshListDrawingBytes(data, static_cast<uint32_t>(size), [](const EshListedRecord&) {});
    return 0;
}
