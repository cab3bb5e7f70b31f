// Fuzz target: a compound file read whole through the workbook reader
// (opening, deciphering with the seeds' passwords, every globals table, every
// sheet table and every cell of every worksheet), and the naming of the Excel
// version that wrote it. Seeds: the workbook
// fixtures of formats/excel/tests/data, the encrypted ones of
// formats/storage/tests/data/office and the malformed variants made by
// formats/excel/tests/make_malformed_workbooks.py.
#include "formats/excel/XlFileVersion.h"
#include "formats/excel/XlWorkbookListing.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    if (FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb"))
    {
        XlIdentifyFileVersion(f);
        std::fclose(f);
    }
    // The passwords of the encrypted seeds, tried in turn while one is wrong.
    static const char16_t* const passwords[] = {u"Zelvane-RC4", u"Zelvane-CryptoAPI", u"Zelvane-XOR"};
    for (const char16_t* password : passwords)
    {
        FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!f)
            return 0;
        int result = 0;
        try
        {
            result = XlListWorkbook(f, reinterpret_cast<const unsigned short*>(password), [](const XlListedCell&) {});
        }
        catch (const CsException&)
        {
        }
        std::fclose(f);
        if (result != -2)
            break;
    }
    return 0;
}
