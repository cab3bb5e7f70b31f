#pragma once
// The sheet view's fixed colours: the cell area's background, gridlines,
// headings, selection and copy outlines, resize indicator and the range
// being put into a formula.
#include "platform/ui/PfColor.h"

class BaseSheetView;

class GridColors
{
public:
    static constexpr unsigned kCount = 23;
    enum Index : unsigned
    {
        kCellBackground = 0,
        kGridline = 3,
        kViewBackground = 5,
        kHeadingGradientEnd = 6,
        kHeadingCaption = 7,
        kSelectionHeading = 9,
        kWholeLineHeading = 12,
        kSelectionOutline = 14,
        kSelectionFill = 15,
        kResizeIndicator = 18,
        kCopyOutline = 19,
        kCopyFill = 20,
        kFormulaRangeOutline = 21,
        kFormulaRangeFill = 22
    };
    // Entry i of the table (i below kCount).
    static pf::Color Entry(unsigned i);
    // Puts the whole table into the view's colours.
    static void Fill(BaseSheetView& view);
};
