// Fuzz target: the hyperlink list of a document summary, from the whole
// input as the blob.
#include "formats/common/OcBinaryReader.h"
#include "formats/common/OcSummary.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    OcSummary summary;
    OcBinaryReader::parseHyperlinkBlob(data, static_cast<uint32_t>(size), summary.m_hyperlinks);
    return 0;
}
