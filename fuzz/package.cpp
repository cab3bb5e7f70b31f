// Fuzz target: opening an open-XML package as zelvane package does (zip,
// package relationships, content types) and making its listing.
#include "foundation/base/CsException.h"
#include "foundation/package/PackageCommands.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        ORX::OfficeOpenXML::ListPackage(f);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
