// Fuzz target: a contacts file of the address book read into people, with
// their label kinds.
#include "platform/controllers/PfAddressBook.h"

#include "foundation/base/CsException.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        size_t addresses = 0;
        for (const pf::AddressBook::Person& p : pf::AddressBook::readPeople(data, size))
            for (const pf::AddressBook::EmailValue& e : p.emails)
                addresses += pf::AddressBook::labelKind(e.label).size() + e.value.size();
        (void)addresses;
    }
    catch (const CsException&)
    {
    }
    return 0;
}
