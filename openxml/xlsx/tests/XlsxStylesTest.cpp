// The styles part read into the engine: the value mappings both ways, the
// colour conversions, and a styles part holding the reader's cases.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "openxml/spreadsheetml/SmlTypes.h"
#include "openxml/xlsx/TblXFilter.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxStyles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace xlsx_styles_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsXFilter;
using ORX::zvstring;

TEST(XlsxStyleMappings, BothWaysAndMisses)
{
    using XlsX::SML::ST_BorderStyle;
    using XlsX::SML::ST_HorizontalAlignment;
    using XlsX::SML::ST_UnderlineValues;
    using XlsX::SML::ST_VerticalAlignment;
    EXPECT_EQ(TCellFormat::EHorJustify, HorizontalCode(ST_HorizontalAlignment::justify));
    EXPECT_EQ(TCellFormat::EHorFill, HorizontalCode(ST_HorizontalAlignment::fill));
    EXPECT_EQ(static_cast<uint32_t>(ST_HorizontalAlignment::fill), HorizontalValue(TCellFormat::EHorFill));
    EXPECT_EQ(TCellFormat::EVerTop, VerticalCode(ST_VerticalAlignment::top));
    EXPECT_EQ(static_cast<uint32_t>(ST_VerticalAlignment::bottom), VerticalValue(TCellFormat::EVerBottom));
    for (uint32_t v = 0; v <= ST_BorderStyle::slantDashDot; ++v)
        EXPECT_EQ(v, BorderStyleValue(BorderStyleCode(v)));
    EXPECT_EQ(11, BorderStyleCode(ST_BorderStyle::dashDotDot));
    EXPECT_THROW(BorderStyleValue(14), CsException);
    EXPECT_EQ(6u, UnderlineCode(ST_UnderlineValues::doubleAccounting));
    EXPECT_EQ(0u, UnderlineCode(ST_UnderlineValues::none));
    for (uint32_t bad : {3u, 4u, 7u})
        EXPECT_THROW(UnderlineValue(bad), CsException);

    struct Error
    {
        const wchar_t* text;
        int code; // -1: no value
    };
    const Error errors[] = {{L"#DIV/0!", 1}, {L"#ERR", 0},     {L"#N/A", 6},   {L"#NAME?", 4}, {L"#NULL!", 7},
                            {L"#NUM!", 2},   {L"#REF!", 5},    {L"#VALUE!", 3}, {L"#n/a", -1}, {L"#GETTING_DATA", -1},
                            {L"", -1},       {L"#DIV/0", -1}, {L"~", -1}};
    for (const Error& e : errors)
    {
        const zvstring text(e.text);
        uint32_t code = 99;
        EXPECT_EQ(e.code >= 0, ErrorCode(text.data(), text.size(), code)) << ORX::ToUtf8(text.data(), text.size());
        if (e.code >= 0)
        {
            EXPECT_EQ(static_cast<uint32_t>(e.code), code);
        }
    }
}

TEST(XlsxStyleMappings, Colours)
{
    EXPECT_EQ(0x0000FFu, RgbFromFile(0xFFFF0000u)); // opaque red: red in the low byte
    EXPECT_EQ(0xFF0000u, RgbFromFile(0x800000FFu)); // alpha dropped
    EXPECT_EQ(0xFF0000u, RgbToFile(0x0000FFu));
    EXPECT_EQ(0x123456u, RgbToFile(RgbFromFile(0x00123456u)));
    EXPECT_EQ(0x808080u, TintedRgb(0x808080u, 0));
    EXPECT_EQ(0xFFFFFFu, TintedRgb(0x000000u, 1.0));
    EXPECT_EQ(0x000000u, TintedRgb(0xFFFFFFu, -1.0));
    EXPECT_EQ(0x7F7F7Fu, TintedRgb(0x000000u, 0.5));
}

struct StyledBook
{
    StyledBook() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

class StyleWarnings : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const zvstring& message) override { warnings.push_back(ORX::ToUtf8(message.data(), message.size())); }
    std::vector<std::string> warnings;
};

std::string FormatCode(const CWorkbook& workbook, int index)
{
    const CsString& code = workbook.FormatTable().GetL(index)->GetOriginalFormatCode();
    return code.m_pBuffer ? ORX::ToUtf8(code.m_pBuffer, code.m_ulCount) : std::string();
}

TEST(XlsxStylesRead, TablesOfTheEngine)
{
    StyledBook book;
    CWorkbook& wb = *book.workbook;
    const int fontsBefore = wb.FontTable().Count();
    FILE* f = std::fopen(ZV_SOURCE_DIR "/openxml/xlsx/tests/data/styles.xlsx", "rb");
    ASSERT_NE(nullptr, f);
    StyleWarnings progress;
    TblXFilter filter(false);
    ASSERT_NO_THROW(filter.LoadFile(f, wb, progress));
    std::fclose(f);
    EXPECT_EQ((std::vector<std::string>{"1 style references out of range"}), progress.warnings);

    // Number formats: 164 added, 14 keeps the workbook's own code.
    int f164 = -1, f14 = -1;
    for (int i = 0; i < wb.FormatTable().Count(); ++i)
    {
        if (wb.FormatTable().GetL(i)->GetId() == 164)
            f164 = i;
        if (wb.FormatTable().GetL(i)->GetId() == 14 && f14 < 0)
            f14 = i;
    }
    ASSERT_GE(f164, 0);
    ASSERT_GE(f14, 0);
    EXPECT_EQ("0.000%", FormatCode(wb, f164));
    EXPECT_NE("yyyy", FormatCode(wb, f14));

    // The file's cell formats, each found in the engine's table by what
    // only it has.
    std::vector<TCellFormat> xf;
    const TCellFormat* percent = nullptr;
    const TCellFormat* styled = nullptr;
    const TCellFormat* gray = nullptr;
    for (int i = 0; i < wb.CellFormatTable().Count(); ++i)
    {
        xf.push_back(TCellFormat());
        wb.CellFormatTable().GetL(i, xf.back());
    }
    for (const TCellFormat& x : xf)
    {
        if (x.contentFormatIndex == f164)
            percent = &x;
        if (x.fillPattern == 1 && x.diagonalKind == 3)
            styled = &x;
        if (x.fillPattern == 17)
            gray = &x;
    }
    ASSERT_NE(nullptr, percent);
    ASSERT_NE(nullptr, styled);
    ASSERT_NE(nullptr, gray);

    // Five fonts, two of them equal: four engine fonts added.
    EXPECT_EQ(fontsBefore + 4, wb.FontTable().Count());
    TCellFont font;
    wb.FontTable().GetL(styled->fontIndex, font);
    EXPECT_EQ(210, font.height);
    EXPECT_EQ(400, font.weight);
    EXPECT_EQ(TB_Color::Rgb(0x0000FF), font.color);
    wb.FontTable().GetL(gray->fontIndex, font);
    EXPECT_EQ(221, font.height);
    EXPECT_EQ(700, font.weight);
    EXPECT_EQ(2u | 8u | 16u | 64u | 128u | 256u, font.styleFlags);
    EXPECT_EQ(TB_Color(), font.color); // auto: the automatic colour
    EXPECT_EQ(161, font.charset);

    EXPECT_EQ(TB_Color::Themed(4, -0.25), styled->patternColor);
    EXPECT_EQ(TB_Color::Indexed(64), styled->patternBackColor);
    EXPECT_EQ(1, styled->leftBorderStyle);
    EXPECT_EQ(TB_Color::Rgb(0x00FF00), styled->leftBorderColor);
    EXPECT_EQ(12, styled->rightBorderStyle);
    EXPECT_EQ(6, styled->topBorderStyle);
    EXPECT_EQ(TB_Color::Themed(0, 0.5), styled->topBorderColor);
    EXPECT_EQ(7, styled->bottomBorderStyle);
    EXPECT_EQ(TB_Color::kRgb, styled->bottomBorderColor.kind); // a tinted palette colour
    EXPECT_EQ(13, styled->diagonalBorderStyle);
    EXPECT_EQ(TCellFormat::EHorJustify, styled->horAlign);
    EXPECT_EQ(TCellFormat::EVerTop, styled->verAlign);
    EXPECT_TRUE(styled->wrapText);
    EXPECT_EQ(2, styled->indent);
    EXPECT_EQ(90, styled->rotation);
    EXPECT_FALSE(styled->locked);
    EXPECT_TRUE(styled->formulaHidden);
    EXPECT_TRUE(styled->hasExtraSettings);
    EXPECT_EQ(f14, styled->contentFormatIndex);
    EXPECT_EQ(TCellFormat::EHorFill, gray->horAlign);
    EXPECT_EQ(TCellFormat::EVerBottom, gray->verAlign);
    EXPECT_FALSE(percent->hasExtraSettings);

    // The palette's first two entries, and the kept dxfs.
    unsigned int rgb = 0;
    wb.ColorTable().GetL(0, rgb);
    EXPECT_EQ(0x030201u, rgb);
    wb.ColorTable().GetL(1, rgb);
    EXPECT_EQ(0x060504u, rgb);
    const auto* record = dynamic_cast<const BookOpaqueFilterData*>(wb.GetOpaqueFilterData(0));
    ASSERT_NE(nullptr, record);
    ASSERT_TRUE(record->dxfs);
    EXPECT_EQ(1u, record->dxfs->Children().size());
}

} // namespace xlsx_styles_test
