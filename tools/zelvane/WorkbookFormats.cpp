/*
 * Prints a workbook's format tables to standard output: number formats, fonts, cell formats,
 * changed palette colours and theme colours, one line per entry. The lines are gathered in one
 * string and written at the end, so an exception on the way leaves nothing printed. The second
 * workbook serves only as the reference for the palette.
 */
#include "tools/zelvane/WorkbookListing.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

#include <cstdio>
#include <string>

namespace zelvane {

namespace {

using namespace ORX::TB_Engine;

std::string Text(const CsString& s)
{
    return s.m_pBuffer ? ORX::ToUtf8(s.m_pBuffer, s.m_ulCount) : std::string();
}

// The lowest byte is red: 0x00FF8000 gives rgb:0080FF.
std::string Rgb(unsigned bgr)
{
    char text[16];
    std::snprintf(text, sizeof text, "rgb:%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return text;
}

std::string Colour(const TB_Color& c)
{
    char text[48];
    switch (c.kind)
    {
    case TB_Color::kIndexed:
        // Read as signed, so a value of 0xFFFFFFFF is -1 and shows as auto, not as a huge index.
        if (static_cast<int32_t>(c.value) < 0)
            return "auto";
        std::snprintf(text, sizeof text, "indexed:%d", static_cast<int32_t>(c.value));
        return text;
    case TB_Color::kRgb:
        return Rgb(c.value);
    case TB_Color::kThemed:
        std::snprintf(text, sizeof text, "theme:%u/%g", c.value, c.tint);
        return text;
    default:
        return "auto";
    }
}

} // namespace

void listFormats(const CWorkbook& workbook, const CWorkbook& fresh)
{
    std::string out;
    char line[128];
    const TFormatTable& formats = workbook.FormatTable();
    for (int i = 0; i < formats.Count(); ++i)
    {
        // The first number is the table position, which numfmt= in the xf lines refers to; the
        // second is the format's own id.
        const ExcelContentFormat* f = formats.GetL(i);
        out += "numfmt " + std::to_string(i) + " " + std::to_string(f->GetId()) + " " +
               Text(f->GetOriginalFormatCode()) + "\n";
    }
    for (int i = 0; i < workbook.FontTable().Count(); ++i)
    {
        TCellFont font;
        workbook.FontTable().GetL(i, font);
        std::string name;
        // An index outside the name table leaves the name empty, and the font still gets its line.
        if (font.nameIndex >= 0 && font.nameIndex < workbook.FontNameTable().Count())
            name = Text(*workbook.FontNameTable().GetL(font.nameIndex));
        // Heights are divided by 20, so 220 shows as 11.
        std::snprintf(line, sizeof line, " %g %u %u ", font.height / 20.0, static_cast<unsigned>(font.weight),
                      font.styleFlags);
        out += "font " + std::to_string(i) + " " + name + line + Colour(font.color) + "\n";
    }
    for (int i = 0; i < workbook.CellFormatTable().Count(); ++i)
    {
        TCellFormat x;
        workbook.CellFormatTable().GetL(i, x);
        std::snprintf(line, sizeof line, "xf %d font=%d numfmt=%d align=%d/%d wrap=%d rotation=%u indent=%u fill=%d/",
                      i, x.fontIndex, x.contentFormatIndex, static_cast<int>(x.horAlign),
                      static_cast<int>(x.verAlign), x.wrapText ? 1 : 0, static_cast<unsigned>(x.rotation),
                      static_cast<unsigned>(x.indent), x.fillPattern);
        out += line + Colour(x.patternColor) + "/" + Colour(x.patternBackColor) + " border=";
        // Both arrays run left, right, bottom, top, diagonal. Entry e of one is printed with entry
        // e of the other, so their order must change together.
        const int32_t styles[5] = {x.leftBorderStyle, x.rightBorderStyle, x.bottomBorderStyle, x.topBorderStyle,
                                   x.diagonalBorderStyle};
        const TB_Color* colours[5] = {&x.leftBorderColor, &x.rightBorderColor, &x.bottomBorderColor,
                                      &x.topBorderColor, &x.diagonalBorderColor};
        for (int e = 0; e < 5; ++e)
            out += (e ? "," : "") + std::to_string(styles[e]) + ":" + Colour(*colours[e]);
        std::snprintf(line, sizeof line, " diagonal=%d locked=%d hidden=%d\n", x.diagonalKind, x.locked ? 1 : 0,
                      x.formulaHidden ? 1 : 0);
        out += line;
    }
    for (int i = 0; i < workbook.ColorTable().Count(); ++i)
    {
        unsigned rgb = 0, original = 0;
        workbook.ColorTable().GetL(i, rgb);
        // A colour equal to the fresh workbook's at the same index is skipped; one past the end of
        // the fresh table has nothing to compare with and is printed.
        const bool known = i < fresh.ColorTable().Count();
        if (known)
            fresh.ColorTable().GetL(i, original);
        if (!known || rgb != original)
            out += "palette " + std::to_string(i) + " " + Rgb(rgb) + "\n";
    }
    for (int i = 0; i < workbook.Theme().Count() && i < 12; ++i)
    {
        unsigned rgb = 0;
        workbook.Theme().GetL(i, rgb);
        out += "theme " + std::to_string(i) + " " + Rgb(rgb) + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

} // namespace zelvane
