// Fuzz target: a mail envelope record parsed from the whole input.
#include "formats/common/OcMsoEnvelope.h"
#include "formats/common/OcParser.h"
#include "formats/storage/SsrwOOStream.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    void* buf = const_cast<uint8_t*>(data);
    std::unique_ptr<SsrwOOStream> stream(SsrwOOStream::openMemStreamForReading(&buf, static_cast<uint32_t>(size)));
    OcMsoEnvelope envelope;
    // parse lets no CsException out.
    OcParser().parse(envelope, stream.get(), 0, static_cast<uint32_t>(size));
    return 0;
}
