// Column widths between the files' characters and the engine's twips. The
// expected twips are LibreOffice's readings (python3-uno, column Width in
// 1/100 mm) of .xls and .xlsx files with those widths and default fonts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ColumnWidthUnits.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"

namespace column_width_units_test {

using namespace ORX::TB_Engine;

TEST(ColumnWidthUnits, DigitWidthOfTheDefaultFont)
{
    const struct
    {
        const char* family;
        int height;
        int digit;
    } cases[] = {
        {"Arial", 120, 67},          {"Arial", 160, 89},          {"Arial", 180, 100},
        {"Arial", 200, 111},         {"ARIAL", 200, 111},         {"Liberation Sans", 240, 133},
        {"Times New Roman", 200, 100}, {"Courier New", 200, 120}, {"DejaVu Sans", 200, 127},
        {"Calibri", 200, 101},       {"Calibri", 220, 111},       {"Calibri", 240, 122},
        {"Cambria", 220, 114},       {"Helvetica", 200, 111},     {"Arial Narrow", 200, 91},
        // Families not installed are drawn with DejaVu Sans.
        {"Verdana", 200, 127},       {"Tahoma", 200, 127},        {"", 200, 127},
        // No height: 10 points.
        {"Arial", 0, 111},           {"Arial", -5, 111},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.digit, ColumnWidthUnits(c.family, c.height).DigitWidth()) << c.family << " " << c.height;

    // A workbook's font 0; without fonts, Arial 10.
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> book(WorkbookFactory::CreateL(strings, functions));
    EXPECT_EQ(111, ColumnWidthUnits(*book).DigitWidth());
    TCellFont font, big;
    book->FontTable().GetL(0, font);
    big = font;
    big.height = 240;
    book->FontTable().Reset();
    book->FontTable().AppendL(big);
    book->FontTable().AppendL(font);
    EXPECT_EQ(133, ColumnWidthUnits(*book).DigitWidth());
    EXPECT_EQ(111, ColumnWidthUnits(*book, 1).DigitWidth());
    EXPECT_EQ(111, ColumnWidthUnits(*book, 99).DigitWidth());
    CWorkbook empty(strings, functions);
    EXPECT_EQ(111, ColumnWidthUnits(empty).DigitWidth());
}

TEST(ColumnWidthUnits, XlsWidthsAsLibreOfficeShowsThem)
{
    const ColumnWidthUnits arial10("Arial", 200), arial8("Arial", 160), arial12("Arial", 240);
    // COLINFO, 1/256 of a character.
    const int colinfo[][2] = {{130, 55}, {257, 110}, {2561, 1109}, {25601, 11099}, {2953, 1279}, {0, 0}, {1, 0}};
    for (const auto& c : colinfo)
        EXPECT_EQ(c[1], arial10.XlsWidthToTwips(static_cast<uint32_t>(c[0]))) << c[0];
    EXPECT_EQ(8899, arial8.XlsWidthToTwips(25601));
    EXPECT_EQ(13299, arial12.XlsWidthToTwips(25600));
    // DEFCOLWIDTH, whole characters without the padding.
    const struct
    {
        const ColumnWidthUnits& units;
        int characters;
        int twips;
    } defaults[] = {
        {arial10, 0, 117}, {arial10, 1, 228}, {arial10, 5, 672}, {arial10, 8, 1005}, {arial10, 20, 2337},
        {arial8, 0, 114},  {arial8, 8, 826},  {arial12, 8, 1184}, {arial12, 20, 2780},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(d.twips, d.units.XlsDefaultWidthToTwips(static_cast<uint32_t>(d.characters)))
            << d.units.FontHeight() << " " << d.characters;
}

TEST(ColumnWidthUnits, XlsxWidthsAsLibreOfficeShowsThem)
{
    const ColumnWidthUnits arial10("Arial", 200), arial12("Arial", 240);
    EXPECT_EQ(1110, arial10.XlsxWidthToTwips(10));
    EXPECT_EQ(2220, arial10.XlsxWidthToTwips(20));
    EXPECT_EQ(1280, arial10.XlsxWidthToTwips(11.53515625));
    EXPECT_EQ(11100, arial10.XlsxWidthToTwips(100));
    EXPECT_EQ(1330, arial12.XlsxWidthToTwips(10));
    EXPECT_EQ(0, arial10.XlsxWidthToTwips(0));
    EXPECT_EQ(0, arial10.XlsxWidthToTwips(-3));
    // Without "defaultColWidth": the base width and 5 pixels of padding.
    EXPECT_EQ(963, arial10.XlsxBaseWidthToTwips(8));
    EXPECT_EQ(630, arial10.XlsxBaseWidthToTwips(5));
    EXPECT_EQ(1139, arial12.XlsxBaseWidthToTwips(8));
}

// What a reader makes of a file's width, the writer writes back as the same
// width, or as a smaller one that reads to the same twips; the engine's
// twips come back whole.
TEST(ColumnWidthUnits, WritersGiveBackWhatReadersRead)
{
    for (int height : {120, 160, 200, 220, 240, 400, 720})
    {
        const ColumnWidthUnits units("Arial", height);
        for (uint32_t w = 0; w <= 0xFFFF; ++w)
        {
            const int twips = units.XlsWidthToTwips(w);
            const uint16_t back = units.XlsWidthForTwips(twips);
            ASSERT_LE(back, w) << height;
            ASSERT_EQ(twips, units.XlsWidthToTwips(back)) << height << " " << w;
        }
        for (uint32_t n = 0; n <= 255; ++n)
            ASSERT_EQ(n, units.XlsDefaultWidthForTwips(units.XlsDefaultWidthToTwips(n))) << height;
        // An .xlsx width in 1/256 of a character (12.5 is 3200) comes back
        // as itself or a smaller one reading to the same twips.
        for (uint32_t k = 0; k <= 0xFFFF; ++k)
        {
            const int twips = units.XlsxWidthToTwips(k / 256.0);
            const double back = units.XlsxWidthForTwips(twips);
            ASSERT_LE(back, k / 256.0) << height << " " << k;
            ASSERT_EQ(twips, units.XlsxWidthToTwips(back)) << height << " " << k;
        }
        for (int twips = 0; twips <= 40000; ++twips)
        {
            // Written with six decimals.
            char text[64];
            std::snprintf(text, sizeof text, "%f", units.XlsxWidthForTwips(twips));
            const int xlsx = units.XlsxWidthToTwips(std::strtod(text, nullptr));
            // A digit wider than 256 twips has steps of more than one.
            if (units.DigitWidth() < 256)
                ASSERT_EQ(twips, xlsx) << height << " " << text;
            else
                ASSERT_GE(xlsx, twips) << height << " " << text;
            if (twips <= units.XlsWidthToTwips(0xFFFF))
            {
                ASSERT_GE(units.XlsWidthToTwips(units.XlsWidthForTwips(twips)), twips) << height;
            }
        }
    }
}

} // namespace column_width_units_test
