// Fuzz target: a workbook stream walked record by record, each record read
// into its class and written back, as the workbook stream and as a
// revision-log stream.
#include "formats/excel/XlRecordWalk.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return 0;
    for (unsigned short kind : {0, 2})
    {
        SsrwOOVectorStream stream(std::vector<unsigned char>(data, data + size));
        XlWalkRecords(stream, kind, true, [](const XlWalkedRecord&) {});
    }
    return 0;
}
