// Fuzz target: a workbook stream whose drawing group and sheet drawings are
// found by walking its records and listed through the spreadsheet's
// OfficeArt reader over their host records.
#include "formats/excel/XlDrawingListing.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return 0;
    SsrwOOVectorStream stream(std::vector<unsigned char>(data, data + size));
    XlListDrawings(stream, [](const XlDrawingRecordLine&) {});
    return 0;
}
