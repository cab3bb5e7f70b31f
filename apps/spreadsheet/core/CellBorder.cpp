#include "apps/spreadsheet/core/CellBorder.h"

#include "foundation/base/ChLog.h"

#include <string>

void CellBorder::SetStyle(ORX::TB_Engine::TCellFormat::TBorderStyles newStyle)
{
    if (newStyle == style)
        return;
    style = newStyle;
    width = GetBorderWidthForStyle(newStyle);
}

uint8_t CellBorder::GetBorderWidthForStyle(ORX::TB_Engine::TCellFormat::TBorderStyles style)
{
    // Widths of the line styles -1 to 13 (none, thin, medium, dashed, dotted,
    // thick, double, hair, medium dashed, dash-dot, medium dash-dot,
    // dash-dot-dot, medium dash-dot-dot, slanted dash-dot).
    static const uint8_t kWidths[15] = {0, 0, 1, 2, 1, 1, 3, 3, 1, 2, 1, 2, 1, 2, 2};
    if (style >= -1 && style <= 13)
        return kWidths[style + 1];
    // A file may carry a style number nobody defined: the panel shows it
    // without a width rather than stopping.
    const std::string text = std::string(__func__) + ": Unknown border style !!!";
    ChLogFunction(text.c_str(), 0, ChLogLevelAssert, "CellBorder", __LINE__);
    return 0;
}
