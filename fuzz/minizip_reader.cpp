// Fuzz target: the application-layer archive reader (member list and every
// member's bytes).
#include "foundation/zip/ApplicationException.h"
#include "foundation/zip/MiniZipReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        ReadAllMembersWithMiniZipReader(data, size);
    } catch (const ApplicationException&) {
        // A bad archive or member is reported, never a crash.
    }
    return 0;
}
