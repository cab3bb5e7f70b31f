// Fuzz target: a client byte stream read by one connection of the Wi-Fi
// server, as `zelvane http-parse` reads it; the first byte chooses the size
// of the pieces the stream arrives in.
#include "apps/wifi-server/http/HTTPCaptureParse.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunk = data[0] < 128 ? size_t(data[0] % 32) + 1 : size_t(data[0] - 127) * 512;
    httpParseCapture(data + 1, size - 1, chunk);
    return 0;
}
