// Fuzz target: the compound-file reader, opened over the input, walked to
// every storage and stream, and every stream read to its end; then the
// lookups of the streams the document readers look for by name.
#include "formats/storage/CompoundFileWalk.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/CsException.h"

#include <cstdint>

namespace {

class Sink : public SsrwWalkVisitor
{
public:
    void entry(const std::vector<const wchar_t*>&, bool, uint64_t) override {}
    void data(const uint8_t* bytes, size_t count) override
    {
        for (size_t i = 0; i < count; ++i)
            sum += bytes[i];
    }
    unsigned sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Sink sink;
    walkStructuredStorageInBuf(data, size, &sink);
    if (size > 0xFFFFFFFFu)
        return 0;
    try
    {
        SsrwOORootStorage root;
        const void* buffer = data;
        root.openInBuf(&buffer, static_cast<uint32_t>(size));
        for (const char* name : {"Workbook", "BOOK", "WordDocument", "1Table", "\x05SummaryInformation"})
            root.findChild(name);
        root.close(true);
    }
    catch (const CsException&)
    {
    }
    return 0;
}
