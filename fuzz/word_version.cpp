// Fuzz target: naming the earlier Word that wrote a file the reader refuses
// (its first bytes, or a compound file's main stream).
#include "formats/word/WrdFileVersion.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    wrdEarlierWordVersion(f);
    std::fclose(f);
    return 0;
}
