// Fuzz target: a compound file read through the copying reader and written
// back into memory (every table, the carried drawing layers, charts and
// background pictures, the rows in new blocks). Seeds: the workbook
// fixtures of formats/excel/tests/data.
#include "formats/excel/XlWorkbookRoundtrip.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    static const char16_t password[] = u"Zelvane-RC4";
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    // The copy goes into a memory file; one too small for it ends the write
    // with an error, which is fine here.
    FILE* out = fmemopen(nullptr, 16u << 20, "w+b");
    if (out)
    {
        try
        {
            XlRoundtripWorkbook(in, reinterpret_cast<const unsigned short*>(password), out);
        }
        catch (const CsException&)
        {
        }
        std::fclose(out);
    }
    std::fclose(in);
    return 0;
}
