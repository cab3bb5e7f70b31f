// Fuzz target: the streamed reader of preview batches. The first byte is
// the size of the pieces the body arrives in (0: at once); the text up to
// the first newline is the response's "Content-Type"; the rest is the body.
#include "apps/storage-client/previews/RVPreviewFilesRequest.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t chunk = data[0];
    size_t at = 1;
    while (at < size && data[at] != '\n')
        ++at;
    const std::string contentType(reinterpret_cast<const char*>(data + 1), at - 1);
    if (at < size)
        ++at;
    std::vector<RVPreviewPage> previews;
    std::map<std::string, RVPreviewPage> leftover;
    std::string why;
    RVReadPreviewMultipart(contentType, data + at, size - at, chunk, &previews, &leftover, &why);
    return 0;
}
