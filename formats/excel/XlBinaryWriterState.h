#pragma once
// The workbook writer's bookkeeping while a shared string table is open:
// where the record being filled ends, where the latest string began and
// ended, and the EXTSST buckets being built.
#include <cstdint>

#include "formats/excel/XlBinaryWriter.h"
#include "formats/excel/XlSst.h"

class XlBinaryWriter::XlStrTableState
{
public:
    XlStrTableState()
        : recordLimit(0), lastContinue(0), stringStart(0), stringEnd(0), startOffset(0), endOffset(0),
          stringsWritten(0), total(0)
    {
    }

    // End of room in the SST or CONTINUE record being filled.
    unsigned long recordLimit;
    // Header of the last CONTINUE begun while writing the latest string.
    unsigned long lastContinue;
    uint32_t stringStart;
    uint32_t stringEnd;
    // Offsets from the header of the record holding the position.
    uint16_t startOffset;
    uint16_t endOffset;
    uint32_t stringsWritten;
    // The strings the SST announces.
    uint32_t total;
    XlExtSst buckets;
};
