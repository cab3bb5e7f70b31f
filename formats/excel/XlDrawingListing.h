#pragma once
// Lists the OfficeArt records of a workbook's drawings: the drawing group
// and each worksheet's drawing, found by the workbook reader (its OfficeArt
// roots and the sheet's first drawing object) and read with the
// spreadsheet's OfficeArt reader over the host records. The one entry of
// the xls-drawing verb, its tests and its fuzz target.
#include <cstdint>
#include <cstdio>
#include <functional>

#include "formats/officeart/EshHeader.h"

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

// Lists the drawings of the workbook in file (encrypted ones with the
// password, zero-terminated UTF-16, or null). Returns 0, -1 when a password
// is needed, -2 when it is wrong, or the code of the CsException that ended
// the listing (-3 for a code of 0).
int32_t XlListDrawings(FILE* file, const unsigned short* password,
                       const std::function<void(const XlDrawingRecordLine&)>& each);
