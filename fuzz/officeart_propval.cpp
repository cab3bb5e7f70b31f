// Fuzz target: the complex property values of OfficeArt property tables. The
// input is a 16-bit property id, a 32-bit block length (which may claim more
// than follows) and the block.
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshPropValParserVisitor.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6 || size > 0x100000)
        return 0;
    const uint16_t id = static_cast<uint16_t>(data[0] | data[1] << 8);
    const uint32_t length = static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                            static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24;
    EshPropVal* value = EshParsePropValBlock(id, data + 6, static_cast<uint32_t>(size - 6), length);
    EshPropVal* copy = value->clone();
    delete copy;
    delete value;
    return 0;
}
