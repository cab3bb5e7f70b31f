// Fuzz target: the compound-file reader, opened over the input, walked to
// every storage and stream, and every stream read to its end.
#include "formats/storage/CompoundFileWalk.h"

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
    return 0;
}
