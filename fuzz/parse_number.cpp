// Fuzz target: number text read from documents. The bytes are taken as
// little-endian 16-bit units and given to every ORX::ParseNumber overload.
#include "foundation/engine/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ORX::zvstring text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<unsigned short>(data[i] | (data[i + 1] << 8)));

    uint32_t pos = 0;
    int32_t i = 0;
    if (ORX::ParseNumber(text, i, pos) && (pos == 0 || pos > text.size()))
        std::abort();
    uint32_t u = 0;
    if (ORX::ParseNumber(text, u, pos, ORX::Base10) && (pos == 0 || pos > text.size()))
        std::abort();
    if (ORX::ParseNumber(text, u, pos, ORX::Base16) && (pos == 0 || pos > text.size()))
        std::abort();
    double d = 0;
    if (ORX::ParseNumber(text, d, pos) && (pos == 0 || pos > text.size() || std::isnan(d)))
        std::abort();
    return 0;
}
