// Fuzz target: a compound file opened as the spreadsheet application opens
// an .xls (protection check, load into a new engine workbook) and saved
// into memory with itself as the source. Seeds: the workbook fixtures of
// formats/excel/tests/data.
#include "engines/spreadsheet/xls/XlsSave.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    // A memory file too small for the output ends the write with an error,
    // which is fine here.
    FILE* out = fmemopen(nullptr, 16u << 20, "w+b");
    if (out)
    {
        static const ORX::zvstring password = {'Z', 'e', 'l', 'v', 'a', 'n', 'e', '-', 'R', 'C', '4'};
        try
        {
            ORX::XlsFilter::XlsSaveResult result;
            ORX::XlsFilter::XlsSaveWorkbook(in, password, out, false, result);
        }
        catch (const CsException&)
        {
        }
        std::fclose(out);
    }
    std::fclose(in);
    return 0;
}
