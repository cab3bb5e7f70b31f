// Fuzz target: an XML property list read into values, printed as
// `zelvane archive-dump` prints it, and written back.
#include "platform/store/PfKeyedArchive.h"
#include "platform/store/PfPropertyList.h"

#include "foundation/base/CsException.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const pf::Value v = pf::PropertyList::read(data, size);
        std::string out;
        pf::dumpValue(out, v, 0);
        std::string again;
        try
        {
            again = pf::PropertyList::write(v);
        }
        catch (const CsException&)
        {
            return 0; // a date no property list can hold
        }
        // What we write, we read.
        try
        {
            pf::PropertyList::read(reinterpret_cast<const uint8_t*>(again.data()), again.size());
        }
        catch (const CsException&)
        {
            __builtin_trap();
        }
    }
    catch (const CsException&)
    {
    }
    return 0;
}
