/*
 * Converts between cell names and zero-based positions and prints a cell's drawing record as one
 * line. Range parsing builds on cell parsing, and cellRecordText uses rgbText and u16Of for its
 * parts. The parsers return false on bad text and set their outputs only on success.
 */
#include "tools/zelvane/SheetCellText.h"

#include "apps/spreadsheet/core/CellData.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "tools/zelvane/JsonText.h"

#include <cstdio>
#include <utility>

namespace zelvane {

using ORX::TB_Engine::TCellRange;

// "A1" to (row, column), zero-based; false for anything else.
bool parseCellName(const std::string& text, int& row, int& col)
{
    size_t i = 0;
    long c = 0;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
    {
        // Letters count in base 26 with A as 1, in either case: AB is 1 * 26 + 2 = 28, so column
        // 27.
        c = c * 26 + ((text[i] | 0x20) - 'a' + 1);
        // Checked at every letter, so a long run of letters stops before c can overflow; the row
        // loop does the same.
        if (c > 16384)
            return false;
        ++i;
    }
    // Requires both parts: "12" has no letters and "AB" has no digits.
    if (i == 0 || i == text.size())
        return false;
    long r = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        r = r * 10 + (text[i] - '0');
        if (r > 1048576)
            return false;
    }
    // Row 0 does not exist, though leading zeros are accepted: A01 is A1.
    if (r < 1)
        return false;
    row = static_cast<int>(r - 1);
    col = static_cast<int>(c - 1);
    return true;
}

bool parseCellRange(const std::string& text, TCellRange& range)
{
    const size_t colon = text.find(':');
    int r1, c1, r2, c2;
    if (colon == std::string::npos)
    {
        if (!parseCellName(text, r1, c1))
            return false;
        range = TCellRange(r1, c1, r1, c1);
        return true;
    }
    if (!parseCellName(text.substr(0, colon), r1, c1) || !parseCellName(text.substr(colon + 1), r2, c2))
        return false;
    // The corners must already be in order; C3:A1 is refused rather than swapped.
    if (r2 < r1 || c2 < c1)
        return false;
    range = TCellRange(r1, c1, r2, c2);
    return true;
}

std::string cellName(int row, int col)
{
    std::string letters;
    // The inverse of the letter loop in parseCellName. There is no zero digit, hence the c - 1:
    // column 27 starts with c = 28, gives B, then c = 1 gives A, which makes AB.
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

// 0x00BBGGRR as RRGGBB.
std::string rgbText(unsigned color)
{
    char text[8];
    // Red sits in the lowest byte, so 0x000000FF prints as FF0000.
    std::snprintf(text, sizeof text, "%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

std::u16string u16Of(const CsString* text)
{
    // A missing string and one without a buffer both read as empty. Otherwise the length comes
    // from the count, not from a terminator.
    if (!text || !text->m_pBuffer)
        return std::u16string();
    return std::u16string(reinterpret_cast<const char16_t*>(text->m_pBuffer), text->m_ulCount);
}

std::string cellRecordText(const CellData& d)
{
    std::string line = "fill " + rgbText(d.fillColor);
    // This order fixes the order in the output; each side prints as style/weight/RRGGBB.
    const std::pair<const char*, const CellDataBorder*> borders[] = {
        {"top", &d.topBorder}, {"right", &d.rightBorder}, {"bottom", &d.bottomBorder}, {"left", &d.leftBorder}};
    for (const auto& b : borders)
        line += std::string(" ") + b.first + " " + std::to_string(b.second->style) + "/" +
                std::to_string(b.second->weight) + "/" + rgbText(b.second->color);
    // A default cell ends here, so its line holds only the fill and borders.
    if (d.isDefault)
        return line;
    line += " font " + jsonQuoted(u16Of(d.fontName)) + " " + std::to_string(d.fontSize);
    if (d.isBold)
        line += " bold";
    if (d.isItalic)
        line += " italic";
    line += " color " + rgbText(d.textColor) + " hor " + std::to_string(d.horAlign) + " ver " +
            std::to_string(d.verAlign);
    if (d.wrapText)
        line += " wrap";
    if (d.isNumber)
        line += " number";
    if (d.cannotShowDate)
        line += " date-unshowable";
    line += " text " + jsonQuoted(u16Of(d.text));
    return line;
}

} // namespace zelvane
