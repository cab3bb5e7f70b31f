// Fuzz target: a mail envelope record parsed from the whole input, then
// written again: an envelope read whole is written back byte for byte but
// for its header value, which is the one read.
#include "formats/common/OcMsoEnvelope.h"
#include "formats/common/OcParser.h"
#include "formats/common/OcRecordWriter.h"
#include "formats/storage/SsrwOOStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    void* buf = const_cast<uint8_t*>(data);
    std::unique_ptr<SsrwOOStream> stream(SsrwOOStream::openMemStreamForReading(&buf, static_cast<uint32_t>(size)));
    OcMsoEnvelope envelope;
    // parse lets no CsException out.
    OcParser().parse(envelope, stream.get(), 0, static_cast<uint32_t>(size));

    std::vector<unsigned char> out(size + OcRecordWriter::RecordSize);
    void* outBuf = out.data();
    std::unique_ptr<SsrwOOStream> written(
        SsrwOOStream::openMemStreamForReading(&outBuf, static_cast<uint32_t>(out.size())));
    OcRecordWriter().write(envelope, *written);
    const uint32_t n = written->getPos();
    if (size != 0 && (n != size || std::memcmp(out.data(), data, size) != 0))
        std::abort();
    return 0;
}
