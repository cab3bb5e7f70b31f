#pragma once
// Lists the OfficeArt records of a workbook's drawings: the drawing group
// (the first MSODRAWINGGROUP of the globals) and each sheet's drawing (the
// first MSODRAWING of each sheet substream), found by walking the records
// and read with the spreadsheet's OfficeArt reader over the host records.
// The one entry of the xls-drawing verb, its tests and its fuzz target.
#include <cstdint>
#include <functional>

#include "formats/officeart/EshHeader.h"

class SsrwOOStream;

struct XlDrawingRecordLine
{
    int32_t sheet = -1;   // -1 for the drawing group, else the sheet's index
    uint32_t depth = 0;
    EshHeader header;     // as stored
    bool anchor = false;  // a client anchor: the values below are set
    uint16_t anchorFlags = 0;
    int32_t bounds[4] = {0, 0, 0, 0};      // left column, top row, right column, bottom row
    int32_t adjustments[4] = {0, 0, 0, 0}; // dx left, dy top, dx right, dy bottom
};

// Returns 0, or the code of the CsException that ended the listing (-1 for
// a code of 0).
int32_t XlListDrawings(SsrwOOStream& workbook, const std::function<void(const XlDrawingRecordLine&)>& each);
