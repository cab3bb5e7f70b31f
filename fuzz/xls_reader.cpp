// Fuzz target: a compound file read whole through the workbook reader
// (opening, deciphering with a fixed password, every globals table, every
// sheet table and every cell of every worksheet). Seeds: the workbook
// fixtures of formats/excel/tests/data, the encrypted ones of
// formats/storage/tests/data/office and the malformed variants made by
// formats/excel/tests/make_malformed_workbooks.py.
#include "formats/excel/XlWorkbookListing.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    static const unsigned short password[] = {'Z', 'e', 'l', 'v', 'a', 'n', 'e', '-', 'R', 'C', '4', 0};
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        XlListWorkbook(f, password, [](const XlListedCell&) {});
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
