/*
 * Feeds format codes to ExcelContentFormat and checks how they split into sections, which colour
 * and type a section gets, and which section a number picks. Most checks are tables of a code and
 * its expected results, run in a loop that prints the code on failure. cs and utf8 convert between
 * the UTF-8 literals of the tables and CsString, and builtIn fetches the built-in codes by id. The
 * built-in codes and kOtherCodes also go through a Python script, whose answers are matched by
 * position. The last tests cover copying, lookup in a pointer table and malformed input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/RPointerTableImpl.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace excel_content_format_test {

using namespace ORX::TB_Engine;
typedef ExcelContentFormatClause Clause;

namespace {

CsString cs(const std::string& utf8)
{
    // Converts to UTF-16 units and appends them by length, so codes with characters such as € or 年
    // arrive whole.
    const ORX::zvstring s = ORX::FromUtf8(utf8);
    CsString out;
    out.append(s.data(), static_cast<uint32_t>(s.size()));
    return out;
}

std::string utf8(const CsString& s)
{
    // Takes the length from the count and does not look for a terminator.
    return ORX::ToUtf8(s.m_pBuffer, s.m_ulCount);
}

// Counts up to the first null clause and stops at four, so "0;0.0;0.00;0.000;@" counts as 4
// although it has five parts.
int sections(const ExcelContentFormat& f)
{
    int n = 0;
    while (n < 4 && f.GetClause(n))
        ++n;
    return n;
}

std::string builtIn(int id)
{
    DefaultWorkbookStrings strings;
    // The string comes back as a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CsString> code(strings.CreateContentFormatString(id));
    return utf8(*code);
}

// Codes beyond the built-in ones for the comparison with openpyxl.
const char* const kOtherCodes[] = {
    "[$-409]d-mmm-yy", "[Red]0.00", "0 \\d\\a\\y\\s", "yyyy\"年\"m\"月\"d\"日\"", "[h]:mm:ss", "mm:ss.0",
    "[$€-407] #,##0.00", "dd/mm/yyyy hh:mm", "[Blue]0", "[ss]", "0.0%", "yyyy-mm-dd;@", "[>=100]0;0.00",
    "#,##0 \\s", "0.00\" m\"", "hh\\h mm\\m", "[$-F800]dddd, mmmm dd, yyyy", "[mm]:ss", "\"Date\" 0",
    "[Color10]0.00", "mmm", "0.00;[Red]-0.00;\"zero\";@", "h AM/PM",
};

} // namespace

TEST(ContentFormat, SectionsColoursAndTextSection)
{
    struct Case
    {
        const char* code;
        int sections;
        // Index of the text section, or -1 for none. A fourth section is the text section even
        // without "@": "0;0.0;0.00;0.000" expects 3.
        int textClause;
        // Equals the index of the text section, or the number of sections when there is none:
        // "0.00;@" gives 1, "#,##0" gives 1, and "@;0" gives 0 because nothing stands before the
        // text.
        int numeric;
        // A comma counts between digit placeholders, as in "#,##0", but not at the end, as in
        // "0,".
        bool thousands;
    } cases[] = {
        {"General", 1, 0, 0, false},
        {"0.00;@", 2, 1, 1, false},
        {"_(#,##0.00_);[Red](#,##0.00)", 2, -1, 2, true},
        {"0;-0;\"zero\";@", 4, 3, 3, false},
        {"0;0.0;0.00;0.000;@", 4, 3, 3, false},
        {"0;0.0;0.00;0.000", 4, 3, 3, false},
        {"", 1, -1, 1, false},
        {"#,##0", 1, -1, 1, true},
        {"0,", 1, -1, 1, false},
        {"0@0", 1, 0, 0, true}, // "@" makes a text section
        {"@;0", 2, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        ExcelContentFormat f(7, cs(c.code));
        EXPECT_EQ(c.sections, sections(f)) << c.code;
        EXPECT_EQ(c.textClause, f.TextClauseIndex()) << c.code;
        EXPECT_EQ(c.numeric, f.NumNumericClauses()) << c.code;
        EXPECT_EQ(c.thousands, f.UsesThousandsSeparator()) << c.code;
        EXPECT_EQ(c.textClause >= 0, f.HasTextClause()) << c.code;
        // Only a text section in first place leaves no numeric ones; -1 passes as numeric, and so
        // does the empty code with its single section.
        EXPECT_EQ(c.textClause != 0, f.HasNumericClauses()) << c.code;
        EXPECT_EQ(c.textClause >= 0 ? f.GetClause(c.textClause) : nullptr, f.GetTextClause()) << c.code;
    }

    ExcelContentFormat red(0, cs("_(#,##0.00_);[Red](#,##0.00)"));
    // An assertion that ends the test, because the next line dereferences the colour.
    ASSERT_NE(nullptr, red.GetClause(1)->color);
    EXPECT_EQ(2, red.GetClause(1)->color->colorIndex);
    // The colour tag and the "_)" spacing do not stay in the clause's code: "[Red](#,##0.00)" is
    // kept as "(#,##0.00)".
    EXPECT_EQ("(#,##0.00)", utf8(red.GetClause(1)->code));
    EXPECT_EQ(nullptr, red.GetClause(0)->color);
    EXPECT_EQ(red.GetClause(1), red.GetRelevantNumericClause(-5));
    // With two sections, zero belongs to the first.
    EXPECT_EQ(red.GetClause(0), red.GetRelevantNumericClause(0));
    // NaN is neither negative, zero nor positive. With two sections no clause takes it, while the
    // four-section format below gives it the third.
    EXPECT_EQ(nullptr, red.GetRelevantNumericClause(NAN));

    ExcelContentFormat four(0, cs("0;-0;\"zero\";@"));
    // With four sections the order is positive, negative, zero, text: 1 picks clause 0, -1 picks
    // clause 1 and 0 picks clause 2.
    EXPECT_EQ(four.GetClause(2), four.GetRelevantNumericClause(0));
    EXPECT_EQ(four.GetClause(2), four.GetRelevantNumericClause(NAN));
    EXPECT_EQ(four.GetClause(1), four.GetRelevantNumericClause(-1));
    EXPECT_EQ(four.GetClause(0), four.GetRelevantNumericClause(1));
    // A quoted literal alone has no digit placeholder, so the section stays unclassified.
    EXPECT_EQ(Clause::EUnclassified, four.GetClause(2)->clauseType);

    // Of five parts the last one, "@", takes the fourth place and "0.000" is lost; the first three
    // stay as written.
    ExcelContentFormat five(0, cs("0;0.0;0.00;0.000;@"));
    EXPECT_EQ("@", utf8(five.GetClause(3)->code));
    EXPECT_EQ("0.00", utf8(five.GetClause(2)->code));

    ExcelContentFormat text(0, cs("0.00;@"));
    // A single numeric section serves negative numbers as well.
    EXPECT_EQ(text.GetClause(0), text.GetRelevantNumericClause(-3));

    struct Colour
    {
        const char* code;
        // The last colour tag wins and case does not matter: "[CYAN][red]0" gives 2. "[Color10]"
        // is dropped from the code yet yields -1.
        int index;
        // Conditions, locale tags and elapsed-time tags such as "[hh]" stay in the code; colours
        // and unknown tags such as "[Redder]" or "[hm]" are removed.
        const char* kept;
    } colours[] = {
        {"[Blue]0", 4, "0"}, {"[Color10]0", -1, "0"}, {"[CYAN][red]0", 2, "0"}, {"[Magenta]0", 6, "0"},
        {"[Black]0", 0, "0"}, {"[Redder]0", -1, "0"}, {"[<100]0", -1, "[<100]0"}, {"[=1]0", -1, "[=1]0"},
        {"[hh]:mm", -1, "[hh]:mm"}, {"[hm]0", -1, "0"}, {"[$-409]d", -1, "[$-409]d"},
    };
    for (const Colour& c : colours)
    {
        ExcelContentFormat f(0, cs(c.code));
        const Clause* s = f.GetClause(0);
        // A missing colour and a colour with index -1 look the same here.
        EXPECT_EQ(c.index, s->color ? s->color->colorIndex : -1) << c.code;
        EXPECT_EQ(c.kept, utf8(s->code)) << c.code;
    }
}

TEST(ContentFormat, SectionTypes)
{
    struct Case
    {
        const char* code;
        // The three expectations are int, not enum, so that -1 can stand for a kind that was not
        // set.
        int type;
        // Recorded even where the section is no number: "m/d/yyyy h:mm" is a date and still
        // carries EFraction. Escaped, quoted or "_" characters do not count, so "_d0" is a plain
        // number and not a day.
        int kind;
        // "mmm" alone is a date format but neither date nor time; with "yy" behind it, it becomes
        // date only.
        int dateTime;
    } cases[] = {
        {"General", Clause::EGeneral, -1, -1},
        {"GENERAL", Clause::EGeneral, -1, -1},
        {"general", Clause::EUnclassified, Clause::EScientific, -1}, // only the exact words are general
        {"[$-409]General", Clause::EGeneral, -1, -1},                 // behind a locale tag, as LibreOffice writes
        {"[$-409][$-F400]GENERAL", Clause::EGeneral, -1, -1},
        {"@", Clause::EText, -1, -1},
        {"0", Clause::ENumber, Clause::EPlain, -1},
        {"0.00E+00", Clause::ENumber, Clause::EScientific, -1},
        {"##0.0E+0", Clause::ENumber, Clause::EScientific, -1},
        {"0%", Clause::ENumber, Clause::EPercent, -1},
        {"# ?/?", Clause::ENumber, Clause::EFraction, -1},
        {"\"$\"#,##0_)", Clause::ENumber, Clause::ECurrency, -1},
        {"[$€-407] #,##0.00", Clause::ENumber, Clause::ECurrency, -1},
        {"[$$]0.00 d", Clause::ENumber, Clause::ECurrency, -1}, // the analysis ends at the currency tag
        {"d-mmm-yy", Clause::EDateTime, -1, Clause::EDateOnly},
        {"[$-409]d-mmm-yy", Clause::EDateTime, -1, Clause::EDateOnly},
        {"[h]:mm:ss", Clause::EDateTime, -1, Clause::ETimeOnly},
        {"mm:ss.0", Clause::EDateTime, Clause::EPlain, Clause::ETimeOnly},
        {"mmm-yy", Clause::EDateTime, -1, Clause::EDateOnly},
        {"mmm", Clause::EDateTime, -1, Clause::ENeither},
        {"m/d/yyyy h:mm", Clause::EDateTime, Clause::EFraction, Clause::EDateAndTime},
        {"0 \\d\\a\\y\\s", Clause::ENumber, Clause::EPlain, -1},
        {"\"zero\"", Clause::EUnclassified, -1, -1},
        {"_d0", Clause::ENumber, Clause::EPlain, -1},
    };
    for (const Case& c : cases)
    {
        ExcelContentFormat f(0, cs(c.code));
        const Clause* s = f.GetClause(0);
        EXPECT_EQ(c.type, s->clauseType) << c.code;
        EXPECT_EQ(c.kind, s->numberKind) << c.code;
        EXPECT_EQ(c.dateTime, s->dateTimeClauseType) << c.code;
        // Starts at a value that most rows do not expect, so a call that left it untouched would
        // fail below. For a code that is no date, IsDateFormat must set it to -1.
        Clause::DateTimeClauseType kind = Clause::EDateAndTime;
        EXPECT_EQ(c.type == Clause::EDateTime, f.IsDateFormat(kind)) << c.code;
        EXPECT_EQ(c.type == Clause::EDateTime ? c.dateTime : -1, kind) << c.code;
    }
    // A quoted dollar sign marks currency in each section separately, also behind a colour tag.
    ExcelContentFormat dollars(0, cs("\"$\"#,##0_);[Red](\"$\"#,##0)"));
    EXPECT_EQ(Clause::ECurrency, dollars.GetClause(0)->numberKind);
    EXPECT_EQ(Clause::ECurrency, dollars.GetClause(1)->numberKind);
}

TEST(ContentFormat, BuiltInCodes)
{
    struct Expected
    {
        // type, kind and dateTime are raw values of the Clause enumerations, so renumbering an
        // enumerator breaks this table. The row at index 5, {2, -1, 3, 3, -1}, reads: two
        // sections, no text section, then the first section's three values.
        int sections, textClause, type, kind, dateTime;
    } expected[36] = {
        {1, 0, 1, -1, -1}, {1, -1, 3, 0, -1}, {1, -1, 3, 0, -1}, {1, -1, 3, 0, -1}, {1, -1, 3, 0, -1},
        {2, -1, 3, 3, -1}, {2, -1, 3, 3, -1}, {2, -1, 3, 3, -1}, {2, -1, 3, 3, -1}, {1, -1, 3, 1, -1},
        {1, -1, 3, 1, -1}, {1, -1, 3, 2, -1}, {1, -1, 3, 4, -1}, {1, -1, 3, 4, -1}, {1, -1, 4, 4, 0},
        {1, -1, 4, -1, 0}, {1, -1, 4, -1, 0}, {1, -1, 4, -1, 0}, {1, -1, 4, 4, 1}, {1, -1, 4, 4, 1},
        {1, -1, 4, -1, 1}, {1, -1, 4, -1, 1}, {1, -1, 4, 4, 2}, {2, -1, 3, 0, -1}, {2, -1, 3, 0, -1},
        {2, -1, 3, 0, -1}, {2, -1, 3, 0, -1}, {4, 3, 3, 0, -1}, {4, 3, 3, 3, -1}, {4, 3, 3, 0, -1},
        {4, 3, 3, 3, -1}, {1, -1, 4, -1, 1}, {1, -1, 4, -1, 1}, {1, -1, 4, 0, 1}, {1, -1, 3, 2, -1},
        {1, 0, 2, -1, -1},
    };
    // The id is also the index into expected, so this bound and the array size must change
    // together.
    for (int id = 0; id <= 35; ++id)
    {
        const std::string code = builtIn(id);
        ExcelContentFormat f(id, cs(code));
        const Expected& e = expected[id];
        EXPECT_EQ(e.sections, sections(f)) << id << " " << code;
        EXPECT_EQ(e.textClause, f.TextClauseIndex()) << id << " " << code;
        EXPECT_EQ(e.type, f.GetClause(0)->clauseType) << id << " " << code;
        EXPECT_EQ(e.kind, f.GetClause(0)->numberKind) << id << " " << code;
        EXPECT_EQ(e.dateTime, f.GetClause(0)->dateTimeClauseType) << id << " " << code;
    }
    // The third sections of the accounting formats: a dash alone, or a dash
    // and two digit placeholders.
    EXPECT_EQ(Clause::EUnclassified, ExcelContentFormat(27, cs(builtIn(27))).GetClause(2)->clauseType);
    // The format is a temporary that lives to the end of the statement, so its clause may be read
    // here but not kept.
    EXPECT_EQ(Clause::ENumber, ExcelContentFormat(29, cs(builtIn(29))).GetClause(2)->clauseType);
    EXPECT_EQ(2, ExcelContentFormat(6, cs(builtIn(6))).GetClause(1)->color->colorIndex);
}

// IsDateFormat against openpyxl's is_date_format.
TEST(ContentFormat, DateFormatsAgreeWithOpenpyxl)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    std::vector<std::string> codes;
    // Built-in codes first, then the others; the order must stay fixed because the answers carry
    // no code of their own.
    for (int id = 0; id <= 35; ++id)
        codes.push_back(builtIn(id));
    for (const char* code : kOtherCodes)
        codes.push_back(code);
    const std::vector<std::string> dates =
        zvsheet::runPythonOnLines("engines/spreadsheet/workbook/tests/is_date_format.py", codes);
    // Ends the test on a differing count, since the loop indexes both vectors with the same i.
    ASSERT_EQ(codes.size(), dates.size());
    // "1" means a date; any other answer counts as no date.
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(dates[i] == "1", ExcelContentFormat(0, cs(codes[i])).IsDateFormat()) << codes[i];
}

TEST(ContentFormat, CopiesAndTheFormatTable)
{
    ExcelContentFormat original(164, cs("[Red]0.00;@"));
    ASSERT_EQ(1, original.TextClauseIndex());
    ExcelContentFormat copy(original);
    EXPECT_EQ(164, copy.GetId());
    EXPECT_TRUE(copy == original.GetOriginalFormatCode());
    // Compares addresses: both getters return the same string object, so the two codes cannot
    // differ.
    EXPECT_EQ(&copy.GetOriginalFormatCode(), &copy.GetNormalizedFormatCode());
    EXPECT_EQ(2, copy.GetClause(0)->color->colorIndex);
    // The copy has clauses of its own and does not share those of the original.
    EXPECT_NE(original.GetClause(0), copy.GetClause(0));

    ExcelContentFormat empty;
    // A default-constructed format has id -1 until Init gives it an id and a code.
    EXPECT_EQ(-1, empty.GetId());
    empty.Init(5, cs("0%"));
    EXPECT_EQ(5, empty.GetId());
    EXPECT_EQ(Clause::EPercent, empty.GetClause(0)->numberKind);
    empty = original;
    // Shows that assignment replaced the parsed sections too: "0%" had no text section, the
    // original has one at index 1.
    EXPECT_EQ(1, empty.TextClauseIndex());

    RPointerTableImpl<ExcelContentFormat, CsString, false> table;
    EXPECT_EQ(0, table.AddL(new ExcelContentFormat(0, cs("General"))));
    EXPECT_EQ(1, table.AddL(new ExcelContentFormat(1, cs("0"))));
    // An equal code is not merged: the second "0" gets its own index 2, and the lookup below finds
    // the first one, at 1.
    EXPECT_EQ(2, table.AddL(new ExcelContentFormat(2, cs("0"))));
    EXPECT_EQ(1, table.FindByValue(cs("0")));
    EXPECT_EQ(-1, table.FindByValue(cs("0.0")));
}

TEST(ContentFormat, MalformedCodesGiveDefinedResults)
{
    struct Case
    {
        const char* code;
        // What remains of the first section. An unclosed quote or "[$" stays as written, an
        // unclosed "[h" or lone "[" is dropped, and "[Red" without its bracket still sets the
        // colour.
        const char* kept;
        int colour;
    } cases[] = {
        {"0\"abc", "0\"abc", -1},
        {"0[Red", "0", 2},
        {"0[h", "0", -1},
        {"0[$", "0[$", -1},
        {"0*", "0*", -1},
        {"0_", "0_", -1},
        {"\"", "\"", -1},
        {"[", "", -1},
        {"0\\", "0\\", -1},
        {";;;;;;", "", -1},
    };
    for (const Case& c : cases)
    {
        ExcelContentFormat f(0, cs(c.code));
        const Clause* s = f.GetClause(0);
        // Even ";;;;;;" must yield a first clause, with empty code; the lines below dereference
        // it.
        ASSERT_NE(nullptr, s) << c.code;
        EXPECT_EQ(c.kept, utf8(s->code)) << c.code;
        EXPECT_EQ(c.colour, s->color ? s->color->colorIndex : -1) << c.code;
        // The results are ignored: these two calls only have to return on broken input.
        f.GetRelevantNumericClause(-1);
        f.IsDateFormat();
    }
    // A long code of every kind of directive, repeated, and lone surrogates.
    std::string piece = "[Red]#,##0.00_)\"x\"[h]*-\\d;";
    std::string longCode;
    // The piece has 26 characters, so the loop ends after 385 rounds with 10010 of them and
    // hundreds of sections, of which four remain.
    while (longCode.size() < 10000)
        longCode += piece;
    ExcelContentFormat big(0, cs(longCode));
    EXPECT_EQ(4, sections(big));
    // The fourth section is the text section by position, though no piece contains "@".
    EXPECT_EQ(3, big.TextClauseIndex());
    CsString surrogates;
    // Written as raw units because unpaired surrogates have no valid UTF-8 form and could not come
    // through cs.
    const unsigned short units[] = {0xD800, '0', 0xDC00, ';', '[', 0xDBFF, ']'};
    // The length is given by hand and must match the number of units in the array.
    surrogates.append(units, 7);
    ExcelContentFormat odd(0, surrogates);
    // The single ';' between the surrogates still splits the code in two.
    EXPECT_EQ(2, sections(odd));
}

}  // namespace excel_content_format_test
