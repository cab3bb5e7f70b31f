// Fuzz target: a binary property list read as the storage-service cache
// reads its encoded attributes; a list that reads is written and read
// again, and must give the same bytes once more.
#include "foundation/base/CsException.h"
#include "platform/store/PfPropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pf::Value value;
    try
    {
        value = pf::PropertyList::readBinary(data, size);
    }
    catch (const CsException&)
    {
        return 0;
    }
    const std::vector<uint8_t> again = pf::PropertyList::writeBinary(value);
    if (pf::PropertyList::writeBinary(pf::PropertyList::readBinary(again.data(), again.size())) != again)
        std::abort();
    return 0;
}
