#pragma once
// The width rule of a label that shares a table row with a text field: the
// label keeps its text's width plus 10 while the row has room for both
// texts, else it gives the field's text the room and shrinks its font.
namespace pf {
class Label;
class TextField;
} // namespace pf

struct LabelWidthFit
{
    double width = 0;
    bool shrinkFont = false;
};

// With L and T the whole-point widths of the label's and the field's texts
// and A the whole-point content width less 40: L + 10 when A >= L + T + 10,
// else A - T - 10 (not below 0) with the font shrinking.
LabelWidthFit fitLabelWidth(double labelTextWidth, double fieldTextWidth, double contentWidth);
// Measures both texts in their fonts and applies the fit to the label's
// frame (origin and height kept) and its font shrinking.
void adjustLabelWidth(pf::Label& label, const pf::TextField& field, double contentWidth);
