// Fuzz target: the summary information, hyperlinks and custom properties of
// a compound file, then the whole tree below its root read as a macro tree.
#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcMacros.h"
#include "formats/common/OcStorageReader.h"
#include "formats/common/OcSummary.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/CsException.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    try
    {
        OcSummary summary;
        OcCustomProperties custom;
        ocReadSummaryOfFile(data, static_cast<uint32_t>(size), summary, custom);
    }
    catch (const CsException&)
    {
    }
    try
    {
        OcStorageReader reader;
        reader.openInBuf(data, static_cast<uint32_t>(size));
        OcMacros macros;
        reader.readMacros(macros, reader.getRootStorage());
    }
    catch (const CsException&)
    {
    }
    return 0;
}
