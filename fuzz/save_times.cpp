// Fuzz target: the times of a save put into the bytes of a summary
// information set, from the whole input as the stream. A set it changed
// takes the times again without growing (both are then in place), and reads
// as a property set with both.
#include "formats/common/OcSaveTimes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<unsigned char> bytes(data, data + size);
    const tagChWinTime now = {0x12345678u, 0x01D9ABCDu};
    if (!OcStampSaveTimes(bytes, now))
    {
        if (bytes != std::vector<unsigned char>(data, data + size))
            std::abort(); // refused, yet changed
        return 0;
    }
    const std::vector<unsigned char> once = bytes;
    if (!OcStampSaveTimes(bytes, now) || bytes != once)
        std::abort();
    return 0;
}
