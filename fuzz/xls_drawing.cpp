// Fuzz target: a workbook (a compound file) whose drawing group and sheet
// drawings are found by the workbook reader and listed through the
// spreadsheet's OfficeArt reader over their host records.
#include "formats/excel/XlDrawingListing.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    XlListDrawings(f, nullptr, [](const XlDrawingRecordLine&) {});
    std::fclose(f);
    return 0;
}
