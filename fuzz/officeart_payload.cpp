// Fuzz target: OfficeArt records read one after another, containers descended
// into, every payload through the record payload parser.
#include "formats/officeart/EshParseRecords.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return 0;
    EshParseRecordBytes(data, static_cast<uint32_t>(size), [](EshRecord*, const EshHeader&, uint32_t) {});
    return 0;
}
