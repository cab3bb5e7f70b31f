// Fuzz target: comma-separated text read into a sheet, fed in two pieces,
// and written as a workbook into memory.
#include "formats/excel/XlCsvSheet.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    XlCsvSheet sheet;
    const size_t half = size / 2;
    if (sheet.feed(text, half) == XlCsvSheet::kOk && sheet.feed(text + half, size - half) == XlCsvSheet::kOk &&
        sheet.finish() == XlCsvSheet::kOk)
    {
        // The workbook goes into a memory file; one too small for it ends
        // the write with an error, which is fine here.
        FILE* out = fmemopen(nullptr, 16u << 20, "w+b");
        if (!out)
            return 0;
        try
        {
            sheet.writeWorkbook(out);
        }
        catch (const CsException&)
        {
        }
        std::fclose(out);
    }
    return 0;
}
