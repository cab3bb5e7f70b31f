#pragma once
#include <cstdint>
#include <string>

namespace ORX {
namespace TB_Engine {

class CWorkbook;

// Files count column widths in characters: the width of the widest digit of
// the workbook's default font (font 0). The engine keeps widths in twips.
// These conversions turn one into the other as LibreOffice shows the same
// files, and each writer's form is the smallest file width that reads back
// to at least the engine width, so that a width read and written back is the
// number the file had.
class ColumnWidthUnits
{
public:
    // A font of the workbook's table, by default font 0 (Arial 10 when the
    // table does not have it).
    explicit ColumnWidthUnits(const CWorkbook& workbook, int fontIndex = 0);
    // A font by family name and height in twips.
    ColumnWidthUnits(const std::string& family, int heightTwips);

    // The widest digit of the font, in whole twips (at least 1).
    int DigitWidth() const { return m_digit; }
    int FontHeight() const { return m_height; }

    // .xls: COLINFO and STANDARDWIDTH widths in 1/256 of a character.
    int XlsWidthToTwips(uint32_t width) const;
    uint16_t XlsWidthForTwips(int twips) const;
    // .xls: DEFCOLWIDTH, whole characters without the padding a cell adds.
    int XlsDefaultWidthToTwips(uint32_t characters) const;
    uint16_t XlsDefaultWidthForTwips(int twips) const;

    // .xlsx: "width" of a column and "defaultColWidth", in characters.
    int XlsxWidthToTwips(double characters) const;
    double XlsxWidthForTwips(int twips) const;
    // .xlsx: "baseColWidth", the default width without padding, in whole
    // characters (8 when the sheet gives neither).
    int XlsxBaseWidthToTwips(uint32_t characters) const;

    // The digit width of a family at a height in twips: from the advance of
    // its digits in 1/2048 em, for the families installed here and their
    // metric twins; other families are drawn with DejaVu Sans and get its.
    static int DigitWidthOf(const std::string& family, int heightTwips);

private:
    int m_digit;
    int m_height;
};

} // namespace TB_Engine
} // namespace ORX
