/*
 * Sets the starting state, equality and fill colour rules of fonts and cell formats. The fields
 * have no initializers of their own, so the constructors depend on Clear to give them values. A
 * new field therefore needs a line in Clear, and one in operator== if it belongs to the value. The
 * fill is spread over fillPattern and two colours, which the effective colour methods read and
 * change together.
 */
#include "engines/spreadsheet/workbook/TCellFormat.h"

namespace ORX {
namespace TB_Engine {

void TCellFont::Clear()
{
    nameIndex = 0;
    height = 0;
    weight = 0;
    color = TB_Color::Indexed(-1);
    styleFlags = 0;
    family = 0;
    charset = 0;
}

bool TCellFont::operator==(const TCellFont& o) const
{
    return nameIndex == o.nameIndex && height == o.height && weight == o.weight && color == o.color &&
           styleFlags == o.styleFlags && family == o.family && charset == o.charset;
}

// Clear runs first because the arguments cover only a few fields: locked stays true and styleIndex
// stays -1, for instance. The parent is narrowed to 16 bits.
TCellFormat::TCellFormat(int font, int contentFormat, int parent, bool style, bool protection)
{
    Clear();
    fontIndex = font;
    contentFormatIndex = contentFormat;
    horAlign = EHorGeneral;
    verAlign = EVerBottom;
    hasExtraSettings = true;
    parentIndex = static_cast<int16_t>(parent);
    isStyle = style;
    applyProtection = protection;
}

void TCellFormat::Clear()
{
    fontIndex = 0;
    contentFormatIndex = 0;
    horAlign = EHorGeneral;
    verAlign = EVerBottom;
    // Indexed(-1) is the automatic colour that IsDefaultEffectiveCellColor tests for, so a cleared
    // format counts as uncoloured. Border colours start at index 0 instead.
    patternColor = TB_Color::Indexed(-1);
    patternBackColor = TB_Color::Indexed(-1);
    wrapText = false;
    hasBorders = false;
    leftBorderStyle = rightBorderStyle = bottomBorderStyle = topBorderStyle = diagonalBorderStyle = 0;
    diagonalKind = 0;
    leftBorderColor = rightBorderColor = bottomBorderColor = topBorderColor = diagonalBorderColor =
        TB_Color::Indexed(0);
    fillPattern = 0;
    hasExtraSettings = false;
    rotation = 0;
    parentIndex = 0;
    indent = 0;
    readingOrder = 0;
    // Cells start out locked, the one flag here that defaults to true.
    locked = true;
    formulaHidden = false;
    isStyle = false;
    quotePrefix = false;
    justifyLastLine = false;
    shrinkToFit = false;
    mergeCell = false;
    applyProtection = false;
    pivotButton = false;
    usedParts = 0;
    keptLook = 0;
    keptFill = false;
    gradient = 0;
    // Zero is a valid style index, so "none" has to be -1 here, whereas keptLook and gradient use
    // 0 for it.
    styleIndex = -1;
}

// Fields are compared as stored, not by their visible effect: two unfilled formats with different
// patternBackColor are unequal, and so are two with different gradient keys when keptFill is false
// in both.
bool TCellFormat::operator==(const TCellFormat& o) const
{
    return fontIndex == o.fontIndex && contentFormatIndex == o.contentFormatIndex && horAlign == o.horAlign &&
           verAlign == o.verAlign && patternColor == o.patternColor && patternBackColor == o.patternBackColor &&
           wrapText == o.wrapText && hasBorders == o.hasBorders && leftBorderStyle == o.leftBorderStyle &&
           rightBorderStyle == o.rightBorderStyle && bottomBorderStyle == o.bottomBorderStyle &&
           topBorderStyle == o.topBorderStyle && diagonalBorderStyle == o.diagonalBorderStyle &&
           diagonalKind == o.diagonalKind && leftBorderColor == o.leftBorderColor &&
           rightBorderColor == o.rightBorderColor && bottomBorderColor == o.bottomBorderColor &&
           topBorderColor == o.topBorderColor && diagonalBorderColor == o.diagonalBorderColor &&
           fillPattern == o.fillPattern && hasExtraSettings == o.hasExtraSettings && rotation == o.rotation &&
           parentIndex == o.parentIndex && indent == o.indent && readingOrder == o.readingOrder &&
           locked == o.locked && formulaHidden == o.formulaHidden && isStyle == o.isStyle &&
           quotePrefix == o.quotePrefix && justifyLastLine == o.justifyLastLine && shrinkToFit == o.shrinkToFit &&
           mergeCell == o.mergeCell && applyProtection == o.applyProtection && pivotButton == o.pivotButton &&
           keptLook == o.keptLook && keptFill == o.keptFill && gradient == o.gradient &&
           styleIndex == o.styleIndex;
}

// Changes colours alone; hasBorders and the border styles are left as they were. The order is
// left, right, bottom, top, and as the parameters share one type, a swapped pair compiles
// silently.
void TCellFormat::SetBorderColors(const TB_Color& left, const TB_Color& right, const TB_Color& bottom,
                                  const TB_Color& top, const TB_Color& diagonal)
{
    leftBorderColor = left;
    rightBorderColor = right;
    bottomBorderColor = bottom;
    topBorderColor = top;
    diagonalBorderColor = diagonal;
}

void TCellFormat::SetExtraRoundtrippingSettings(uint8_t rot, int16_t parent, uint8_t indentLevel, int32_t order,
                                                bool isLocked, bool hidden, bool style, bool prefix,
                                                bool justifyLast, bool shrink, bool merge, bool protection,
                                                bool pivot)
{
    rotation = rot;
    parentIndex = parent;
    indent = indentLevel;
    readingOrder = order;
    locked = isLocked;
    formulaHidden = hidden;
    isStyle = style;
    quotePrefix = prefix;
    justifyLastLine = justifyLast;
    shrinkToFit = shrink;
    mergeCell = merge;
    applyProtection = protection;
    pivotButton = pivot;
    // Marks the values above as present, even when they all equal the defaults.
    hasExtraSettings = true;
}

// Looks at the pattern fields only, so a standing gradient has no influence on the result.
TB_Color TCellFormat::GetEffectiveCellColorID() const
{
    return fillPattern == 0 || fillPattern == 1 ? patternColor : patternBackColor;
}

void TCellFormat::SetEffectiveCellColorID(const TB_Color& color)
{
    const TB_Color automatic = TB_Color::Indexed(-1);
    // Done before any branch, so even setting the colour the cell already has ends a standing
    // gradient. The gradient key stays in the field, but StandingGradient now answers 0.
    keptFill = false;
    if (fillPattern == 0)
    {
        // A real colour needs a solid fill to show, so 0 becomes 1. Setting the automatic colour
        // on an unfilled cell leaves it unfilled.
        if (color != automatic)
            fillPattern = 1;
        patternColor = color;
    }
    else if (fillPattern == 1)
    {
        // The reverse step: clearing the colour of a solid fill removes the fill, so 1 returns to
        // 0.
        if (color == automatic)
            fillPattern = 0;
        patternColor = color;
    }
    else
    {
        // A patterned cell keeps its pattern and patternColor. The automatic colour resets just
        // the background here and doesn't remove the pattern.
        patternBackColor = color;
    }
}

// True does not mean unfilled: a pattern over an automatic background also qualifies.
bool TCellFormat::IsDefaultEffectiveCellColor() const
{
    return GetEffectiveCellColorID() == TB_Color::Indexed(-1);
}

} // namespace TB_Engine
} // namespace ORX
