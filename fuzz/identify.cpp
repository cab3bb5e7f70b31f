// Fuzz target: the container sniffing that picks a reader for a file.
#include "foundation/engine/ContainerKind.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ORX::IdentifyContainer(data, size);
    return 0;
}
