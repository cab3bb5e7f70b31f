/*
 * Checks the texts a strings provider hands out by id, how a word is appended to a string, and how
 * the words for true and false are recognised. Created strings belong to the caller, so the tests
 * pass them to a helper that deletes them after conversion. A counting provider stands in for the
 * default one where ownership matters: comparing strings made with strings deleted shows whether
 * the code under test freed what it asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace workbook_strings_test {

using namespace ORX::TB_Engine;

namespace {

// Takes ownership of s, which must not be null: the UTF-8 copy is built first, then the string is
// deleted on return.
std::string take(CsString* s)
{
    std::unique_ptr<CsString> owned(s);
    return ORX::ToUtf8(owned->m_pBuffer, owned->m_ulCount);
}

CsString cs(const char* ascii)
{
    CsString s;
    s.append(ascii);
    return s;
}

// The default texts, counting the strings it hands out and the ones deleted.
struct CountingStrings : DefaultWorkbookStrings
{
    // Deletion through a CsString pointer still reaches this destructor because it overrides a
    // virtual one. The count lives in the provider, so the provider must outlive the strings it
    // made.
    struct Counted : CsString
    {
        explicit Counted(int& deaths) : deaths(deaths) {}
        ~Counted() override { ++deaths; }
        int& deaths;
    };
    CsString* CreateWorkbookString(StringID id) const override
    {
        // The default text is only copied from and freed here, so it enters neither count.
        std::unique_ptr<CsString> text(DefaultWorkbookStrings::CreateWorkbookString(id));
        Counted* s = new Counted(deaths);
        s->append(*text);
        ++made;
        return s;
    }
    // Mutable because the overridden creation method is const.
    mutable int made = 0;
    mutable int deaths = 0;
};

} // namespace

TEST(WorkbookStrings, DefaultTexts)
{
    DefaultWorkbookStrings strings;
    // The ids -1 and 51 must give an empty string, not null, since take dereferences what it gets.
    struct Case
    {
        int id;
        const char* text;
    } workbook[] = {
        {0, "TRUE"}, {1, "FALSE"}, {2, "#ERR"}, {3, "#DIV/0!"}, {4, "#NUM!"}, {5, "#VALUE!"}, {6, "#NAME?"},
        {7, "#REF!"}, {8, "#N/A"}, {9, "#NULL!"}, {10, "#UNSUPPORTED"}, {11, "Sheet"}, {12, "Text"},
        {20, "Date & time"}, {21, "Clipboard"}, {22, "+"}, {23, "+"}, {24, "-"}, {25, "-"}, {34, "<>"},
        {35, ":"}, {36, " "}, {39, ","}, {40, "("}, {42, "%"}, {43, "."}, {45, ";"}, {46, "M/d/yyyy"},
        {47, "h:mm:ss a"}, {48, "Arial"}, {49, "d/m/yy h:mm AM/PM;@"}, {50, "yyyy/m/d h:mm AM/PM;@"}, {51, ""},
        {-1, ""},
    };
    for (const Case& c : workbook)
        EXPECT_EQ(c.text, take(strings.CreateWorkbookString(c.id))) << c.id;
    const Case functions[] = {{0, "ABS"}, {28, "SUM"}, {52, "COUNT"}, {62, "VARA"}, {90, "EFFECT"},
                              {106, "ERROR.TYPE"}, {121, "VLOOKUP"}, {122, "SUMIF"},
                              {132, "ODD"}, {133, "OFFSET"}, {135, "MATCH"}, {136, "NA"}, {142, "COLUMN"}, {143, "SUBTOTAL"}, {144, ""}};
    for (const Case& c : functions)
        EXPECT_EQ(c.text, take(strings.CreateFunctionNameString(c.id))) << c.id;
    const Case formats[] = {{0, "General"}, {5, "\"$\"#,##0_);(\"$\"#,##0)"}, {13, "# ?\?/??"}, {14, "m/d/yyyy"},
                            {22, "m/d/yyyy h:mm"}, {23, "_(#,##0_);(#,##0)"},
                            {29, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"}, {35, "@"}, {36, ""}};
    for (const Case& c : formats)
        EXPECT_EQ(c.text, take(strings.CreateContentFormatString(c.id))) << c.id;
    const Case currencies[] = {{0, "$"}, {1, "£"}, {2, "€"}, {3, "¥"}, {4, "元"}, {5, ""}};
    for (const Case& c : currencies)
        EXPECT_EQ(c.text, take(strings.CreateCurrencyString(c.id))) << c.id;
}

// Appending a word gives the text CreateWorkbookString gives, and a provider
// made from the default one that gives texts of its own is asked for them.
TEST(WorkbookStrings, AppendedWordsAreTheCreatedOnes)
{
    DefaultWorkbookStrings strings;
    CountingStrings counting;
    // Runs one id past each end, so ids without a text are appended as well.
    for (int id = -1; id <= IWorkbookStrings::ELastStringID + 1; ++id)
    {
        // Starting from "x" shows that the word is added behind existing text and does not replace
        // it.
        CsString appended = cs("x");
        strings.AppendWorkbookString(id, appended);
        EXPECT_EQ("x" + take(strings.CreateWorkbookString(id)), take(new CsString(appended))) << id;
        const int made = counting.made;
        CsString counted;
        counting.AppendWorkbookString(id, counted);
        // Exactly one string is made per append, so the inherited append goes through the
        // overridden creation method, even for ids out of range.
        EXPECT_EQ(made + 1, counting.made) << id;
    }
    EXPECT_EQ(counting.made, counting.deaths);
}

TEST(WorkbookStrings, TrueAndFalseAreRecognisedAsWholeWords)
{
    CountingStrings strings;
    // "TRU", "TRUEX" and "TRUE " make sure that neither a prefix, a longer word nor a trailing
    // space counts as a match.
    struct Case
    {
        const char* text;
        bool caseSensitive;
        bool isTrue;
        bool isFalse;
    } cases[] = {
        {"TRUE", false, true, false},  {"true", false, true, false},  {"True", false, true, false},
        {"TRUE", true, true, false},   {"true", true, false, false},  {"FALSE", true, false, true},
        {"fAlSe", false, false, true}, {"TRUEX", false, false, false}, {"TRUE ", false, false, false},
        {"TRU", false, false, false},  {"", false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.isTrue, IsLocalizedTrueString(cs(c.text), strings, c.caseSensitive)) << c.text;
        EXPECT_EQ(c.isFalse, IsLocalizedFalseString(cs(c.text), strings, c.caseSensitive)) << c.text;
    }
    EXPECT_TRUE(MatchTheString(strings, 21, cs("clipboard"), false));
    EXPECT_EQ(strings.made, strings.deaths);
    // Without this the comparison of the two counts could pass as 0 == 0, with the provider never
    // asked.
    EXPECT_GT(strings.made, 0);
}

}  // namespace workbook_strings_test
