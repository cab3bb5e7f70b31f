/*
 * Lets a label share its row with a text field. adjustLabelWidth measures both texts,
 * fitLabelWidth turns the widths into a label width and a shrink flag, and the label takes both.
 */
#include "apps/shell/utils/gui/LabelWidthRule.h"

#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>

LabelWidthFit fitLabelWidth(double labelTextWidth, double fieldTextWidth, double contentWidth)
{
    const double L = std::floor(labelTextWidth);
    const double T = std::floor(fieldTextWidth);
    // Floored after the subtraction: a content width of 200.7 gives 160.
    const double A = std::floor(contentWidth - 40);
    LabelWidthFit fit;
    if (A >= L + T + 10)
        fit.width = L + 10;
    else
    {
        // With A 160 and T 300 the difference is -150, so the width stops at 0.
        fit.width = std::max(0.0, A - T - 10);
        fit.shrinkFont = true;
    }
    return fit;
}

void adjustLabelWidth(pf::Label& label, const pf::TextField& field, double contentWidth)
{
    const LabelWidthFit fit = fitLabelWidth(pf::TextDrawing::width(label.text(), label.font()),
                                            pf::TextDrawing::width(field.text(), field.font()), contentWidth);
    pg::Rect frame = label.frame();
    frame.w = fit.width;
    label.setAdjustsFontSizeToFitWidth(fit.shrinkFont);
    label.setFrame(frame);
}
