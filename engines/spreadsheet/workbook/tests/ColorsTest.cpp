// Colour references, fonts and cell formats, and the colour functions that
// resolve a colour against a workbook's palette and theme.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace colors_test {

using namespace ORX::TB_Engine;

namespace {

struct Book
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    CWorkbook workbook{strings, functions};
};

unsigned rgb(unsigned r, unsigned g, unsigned b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

TEST(TB_Color, CopyEqualityAndOrderFollowTheKind)
{
    TB_Color automatic;
    EXPECT_EQ(TB_Color::Indexed(-1), automatic);
    TB_Color themed = TB_Color::Themed(3, 0.25);
    TB_Color copy;
    copy = themed;
    EXPECT_EQ(themed, copy);
    EXPECT_NE(TB_Color::Themed(3, 0.5), themed);
    // An indexed copy takes only the value: the tint left behind is ignored.
    copy = TB_Color::Indexed(4);
    EXPECT_EQ(0.25, copy.tint);
    EXPECT_EQ(TB_Color::Indexed(4), copy);
    // Another kind copies only its kind and is never equal nor less.
    TB_Color odd = TB_Color::Rgb(7);
    odd.kind = 5;
    TB_Color odd2 = TB_Color::Rgb(7);
    odd2 = odd;
    EXPECT_EQ(5, odd2.kind);
    EXPECT_FALSE(odd == odd2);
    EXPECT_FALSE(odd < odd2);

    struct Order
    {
        TB_Color a, b;
        bool less;
    } orders[] = {
        {TB_Color::Indexed(-1), TB_Color::Indexed(0), true},
        {TB_Color::Indexed(5), TB_Color::Rgb(0), true},
        {TB_Color::Rgb(0x10), TB_Color::Rgb(0xFF000000u), true},
        {TB_Color::Rgb(0xFF000000u), TB_Color::Rgb(0x10), false},
        {TB_Color::Themed(1, 0.5), TB_Color::Themed(2, -0.5), true},
        {TB_Color::Themed(1, -0.5), TB_Color::Themed(1, 0.5), true},
        {TB_Color::Themed(1, 0.5), TB_Color::Rgb(1), false},
    };
    for (const Order& o : orders)
        EXPECT_EQ(o.less, o.a < o.b) << o.a.kind << " " << o.a.value << " " << o.b.kind << " " << o.b.value;

    // The base visits fall back to visitDefault.
    struct Count : TB_Color::Visitor
    {
        int defaults = 0;
        void visitDefault() override { ++defaults; }
    } v;
    TB_Color::Indexed(1).accept(v);
    TB_Color::Rgb(1).accept(v);
    TB_Color::Themed(1, 0).accept(v);
    odd.accept(v);
    EXPECT_EQ(3, v.defaults);
}

TEST(TCellFormat, ClearConstructionAndEffectiveColour)
{
    TCellFormat f;
    EXPECT_EQ(TB_Color::Indexed(0), f.leftBorderColor);
    EXPECT_EQ(TB_Color::Indexed(0), f.diagonalBorderColor);
    EXPECT_EQ(TB_Color::Indexed(-1), f.patternColor);
    EXPECT_EQ(TB_Color::Indexed(-1), f.patternBackColor);
    EXPECT_TRUE(f.locked);
    EXPECT_FALSE(f.hasExtraSettings);
    TCellFormat built(1, 29, 0xFFF, true, true);
    EXPECT_TRUE(built.hasExtraSettings);
    EXPECT_EQ(0xFFF, built.parentIndex);
    EXPECT_FALSE(built == f);

    // No fill: a colour turns it solid; a solid fill: automatic turns it
    // off; a pattern: only the background colour changes.
    f.SetEffectiveCellColorID(TB_Color::Rgb(0));
    EXPECT_EQ(1, f.fillPattern);
    EXPECT_EQ(TB_Color::Rgb(0), f.GetEffectiveCellColorID());
    EXPECT_FALSE(f.IsDefaultEffectiveCellColor());
    f.SetEffectiveCellColorID(TB_Color::Indexed(-1));
    EXPECT_EQ(0, f.fillPattern);
    EXPECT_TRUE(f.IsDefaultEffectiveCellColor());
    f.fillPattern = 3;
    f.SetEffectiveCellColorID(TB_Color::Indexed(10));
    EXPECT_EQ(3, f.fillPattern);
    EXPECT_EQ(TB_Color::Indexed(10), f.patternBackColor);
    EXPECT_EQ(TB_Color::Indexed(-1), f.patternColor);

    // The read policy strips borders and extra settings from the built-in
    // style formats 0 to 20 only.
    TCellFormatTable table;
    TCellFormat stored(0, 0, 0, false, false);
    stored.hasBorders = true;
    for (int i = 0; i < 22; ++i)
        table.AppendL(stored);
    TCellFormat out;
    table.GetL(15, out);
    EXPECT_FALSE(out.hasBorders);
    EXPECT_FALSE(out.hasExtraSettings);
    EXPECT_TRUE(table.GetLForOutput(15).hasExtraSettings);
    table.GetL(21, out);
    EXPECT_TRUE(out.hasBorders);
    EXPECT_TRUE(out.hasExtraSettings);

    TCellFont a, b;
    b.charset = 2;
    EXPECT_FALSE(a == b);
}

TEST(TB_ColorFunctions, ResolveIndexAndDefaults)
{
    Book book;
    TColorTable& palette = book.workbook.ColorTable();
    for (int i = 0; i < 64; ++i)
        palette.ReserveAndSetL(i, rgb(i, 2 * i, 3 * i));
    palette.SetL(40, rgb(255, 0, 0));
    palette.SetL(50, rgb(255, 0, 0));
    const CWorkbook& wb = book.workbook;

    EXPECT_EQ(rgb(3, 6, 9), resolve(TB_Color::Indexed(3), wb, 0x123));
    EXPECT_EQ(0x123u, resolve(TB_Color::Indexed(64), wb, 0x123));
    EXPECT_EQ(0x123u, resolve(TB_Color::Indexed(-1), wb, 0x123));
    EXPECT_EQ(0xABCDEFu, resolve(TB_Color::Rgb(0xABCDEF), wb, 0x123));
    EXPECT_EQ(40, getIndex(TB_Color::Rgb(rgb(255, 0, 0)), wb, -1));
    EXPECT_EQ(40, getIndex(TB_Color::Rgb(rgb(250, 3, 0)), wb, -1));
    EXPECT_EQ(7, getIndex(TB_Color::Indexed(7), wb, -1));
    EXPECT_EQ(-1, getIndex(TB_Color::Indexed(70), wb, -1));
    EXPECT_FALSE(isDefault(TB_Color::Rgb(0), wb));
    EXPECT_FALSE(isDefault(TB_Color::Indexed(63), wb));
    EXPECT_TRUE(isDefault(TB_Color::Indexed(64), wb));
    EXPECT_TRUE(isDefault(TB_Color::Indexed(-1), wb));

    // Themes: tint 0 is the theme's colour itself (as Excel and LibreOffice
    // show it), also where HSL and back would lose a unit (0x123456, the
    // Office themes' 1F497D and 4F81BD); tint 1 is white and -1 black.
    TColorTable& theme = book.workbook.Theme();
    const unsigned colours[] = {rgb(0x56, 0x34, 0x12), 0, rgb(255, 255, 255), rgb(0x80, 0x80, 0x80),
                                rgb(255, 0, 0), rgb(0x1F, 0x49, 0x7D), rgb(0x4F, 0x81, 0xBD)};
    for (int i = 0; i < 7; ++i)
        theme.ReserveAndSetL(i, colours[i]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(colours[i], resolve(TB_Color::Themed(i, 0), wb, 1)) << i;
    EXPECT_EQ(rgb(255, 255, 255), resolve(TB_Color::Themed(0, 1), wb, 0));
    EXPECT_EQ(0u, resolve(TB_Color::Themed(0, -1), wb, 1));
    EXPECT_EQ(40, getIndex(TB_Color::Themed(4, 0), wb, -1));
    // A theme entry the workbook lacks gives the default, like a palette
    // index outside the palette.
    EXPECT_EQ(0x123u, resolve(TB_Color::Themed(9, 0.5), wb, 0x123));
    EXPECT_EQ(-1, getIndex(TB_Color::Themed(9, 0), wb, -1));
    Book themeless;
    EXPECT_EQ(0x77u, resolve(TB_Color::Themed(1, 0), themeless.workbook, 0x77));
}

TEST(TB_ColorFunctions, FreeSlotsCountAsOutsideThePalette)
{
    // A file that sets only entries 8 to 63 leaves 0 to 7 free.
    Book book;
    TColorTable& palette = book.workbook.ColorTable();
    for (int i = 8; i < 64; ++i)
        palette.ReserveAndSetL(i, rgb(i, i, i));
    const CWorkbook& wb = book.workbook;
    EXPECT_EQ(0x77u, resolve(TB_Color::Indexed(3), wb, 0x77));
    EXPECT_TRUE(isDefault(TB_Color::Indexed(3), wb));
    EXPECT_EQ(9, getIndex(TB_Color::Indexed(9), wb, -1));
    EXPECT_EQ(-1, getIndex(TB_Color::Indexed(2), wb, -1));
    EXPECT_EQ(8, getIndex(TB_Color::Rgb(0), wb, -1));

    Book empty;
    EXPECT_EQ(22541, codeOf([&] { getIndex(TB_Color::Rgb(0), empty.workbook, -1); }));
    EXPECT_EQ(-1, getIndex(TB_Color::Indexed(0), empty.workbook, -1));
}

TEST(TB_ColorFunctions, TintsEqualAnIndependentTranscription)
{
    ZV_REQUIRE_TOOL("python3");
    Book book;
    std::mt19937 rng(20261214);
    std::vector<std::string> lines = {"tint"};
    std::vector<unsigned> ours;
    for (int i = 0; i < 10000; ++i)
    {
        const unsigned colour = rng() & 0xFFFFFF;
        const double tint = std::uniform_real_distribution<double>(-1.0, 1.0)(rng);
        book.workbook.Theme().ReserveAndSetL(0, colour);
        ours.push_back(resolve(TB_Color::Themed(0, tint), book.workbook, 0));
        char line[64];
        std::snprintf(line, sizeof line, "%u %.17g", colour, tint);
        lines.push_back(line);
    }
    const std::vector<std::string> theirs = zvsheet::runPythonOnLines("engines/spreadsheet/workbook/tests/check_workbook.py", lines);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(std::to_string(ours[i]), theirs[i]) << lines[i + 1];
}

}  // namespace colors_test
