#pragma once
// One border line as the border panel shows it: its style, the line width
// that goes with the style, and its colour.
#include "engines/spreadsheet/workbook/TCellFormat.h"

#include <cstdint>

class CellBorder
{
public:
    CellBorder() : style(0), width(0), colour(0) {}

    // A different style is stored with its width; the same style again
    // changes nothing.
    void SetStyle(ORX::TB_Engine::TCellFormat::TBorderStyles newStyle);
    // 0 for none (and -1, the mark of a side whose cells differ), 1 for the
    // thin kinds, 2 for the medium kinds, 3 for thick and double. Any other
    // value is a programming error: logged as an assertion, width 0.
    static uint8_t GetBorderWidthForStyle(ORX::TB_Engine::TCellFormat::TBorderStyles style);

    ORX::TB_Engine::TCellFormat::TBorderStyles style;
    uint8_t width;
    uint32_t colour; // 0x00BBGGRR
};
