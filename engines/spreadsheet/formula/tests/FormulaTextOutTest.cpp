// Formula bytes back into text: typed formulas read back to the same bytes,
// the A1 forms, sheet prefixes, arrays, and formulas without a text form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

using namespace ORX::TB_Engine;

namespace {

std::string textOf(zvformula::Book& book, const Formula& f)
{
    std::unique_ptr<CsString> text(f.BuildStringForDisplayPurposes(book.sheet(0), TCellRef(0, 0)));
    return zvformula::narrow(*text);
}

std::vector<unsigned char> hex(const std::string& text)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < text.size(); i += 3)
        out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace

TEST(FormulaText, TypedFormulasReadBack)
{
    zvformula::Book book({"Sheet1", "Sheet2", "My Sheet"});
    struct Case
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"=1+2*3", "=1+2*3"},
        {"= 1 + 2", "=1+2"},
        {"=((1+2))*3", "=(1+2)*3"},
        {"=-A1%", "=-A1%"},
        {"=$A$1:B$2", "=$A$1:B$2"},
        {"=A:C", "=A:C"},
        {"=$2:4", "=$2:4"},
        {"=Sheet2!A1+'My Sheet'!$B$3", "=Sheet2!A1+'My Sheet'!$B$3"},
        {"=Sheet1:Sheet2!A1:B2", "=Sheet1:Sheet2!A1:B2"},
        {"=SUM(1,,2)", "=SUM(1,,2)"},
        {"=IF(A1>1,\"big\",\"small\")&\"x\"", "=IF(A1>1,\"big\",\"small\")&\"x\""},
        {"=TRUE<>FALSE", "=TRUE<>FALSE"},
        {"=A1:B2 C1", "=A1:B2 C1"},
        {"=AA10+IV65536", "=AA10+IV65536"},
        {"=ROUND(PI(),2)^2", "=ROUND(PI(),2)^2"},
        {"=0.5+1E3", "=0.5+1000"},
    };
    for (const Case& c : cases)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(c.typed), book.sheet(0));
        const std::string shown = textOf(book, f);
        EXPECT_EQ(c.shown, shown) << c.typed;
        // Doubled parentheses are written once, so their bytes differ.
        if (std::string(c.typed).find("((") != std::string::npos)
            continue;
        Formula back;
        back.InitializeFromText(zvformula::text(shown), book.sheet(0));
        EXPECT_EQ(f.tokens, back.tokens) << c.typed;
    }
}

TEST(FormulaText, BytesFromFilesAndWhatHasNoText)
{
    zvformula::Book book({"Sheet1"});
    struct Case
    {
        std::string bytes;
        std::string extra;
        std::string shown;
    } cases[] = {
        {"60 00 00 00 00 00 00 00", "01 01 00 01 00 00 00 00 00 00 F0 3F 02 02 00 00 61 62 04 01 00 00 00 00 00 00 00 "
                                    "10 07 00 00 00 00 00 00 00",
         "={ 1,\"ab\";TRUE,#DIV/0!}"},
        {"25 00 00 02 00 00 C0 02 C0 19 10 00 00", "", "=SUM(A1:C3)"},
        {"2A 00 00 00 00 1E 01 00 03", "", "=#REF!+1"},
        {"01 00 00 00 00", "", "=#UNSUPPORTED"},
        {"1A", "", "=#UNSUPPORTED"},
        {"1E 01 00 21 FF 00", "", "=#UNSUPPORTED"},
        {"03", "", "=#UNSUPPORTED"},
    };
    for (const Case& c : cases)
    {
        const Formula f(hex(c.bytes + " "), hex(c.extra.empty() ? "" : c.extra + " "));
        EXPECT_EQ(c.shown, textOf(book, f)) << c.bytes;
    }

    CsString a1;
    WriteCellRefPair(a1, 0, false, 0, true, 65535, false, 2, false, true);
    EXPECT_EQ("$A1:C65536", zvformula::narrow(a1));
}
