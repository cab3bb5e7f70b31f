// Fuzz target: the document property sets of a compound file, opened over
// the input, with every value read.
#include "formats/storage/PropertySetListing.h"

#include <cstdint>
#include <cstring>

namespace {

class Sink : public SsrwPropertyVisitor
{
public:
    void property(SsrwOOPropertyStreamType, uint32_t id, const char* name, const _PropVariant& v) override
    {
        sum += id + (name ? std::strlen(name) : 0);
        if (v.vt == VT_LPSTR)
            sum += std::strlen(v.pszVal);
        else if (v.vt == VT_BLOB)
            for (uint32_t i = 0; i < v.blob.cbSize; ++i)
                sum += v.blob.pBlobData[i];
        else if (v.vt == VT_CF)
            for (uint32_t i = 0; i + 4 < v.pclipdata->cbSize; ++i)
                sum += v.pclipdata->pClipData[i];
    }
    size_t sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Sink sink;
    listPropertySetsInBuf(data, size, &sink);
    return 0;
}
