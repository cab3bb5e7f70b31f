// A sheet's notes, validity checks, autofilter and conditional formats in
// the engine's form through a save of each kind from a workbook that has no
// source file, and the load of what was saved: every note comes back with
// its cell, text, author and shown flag, past the 1024 shape ids of one
// drawing cluster too, every check with its kind, comparison, formulas,
// texts and areas, the filter with its columns' conditions and every rule
// with its formulas and what its format sets.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/xlsx/TblXFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace sheet_notes_test {

using namespace ORX::TB_Engine;

struct NotesBook
{
    NotesBook() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

class QuietProgress : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring&) override {}
};

CsString text(const std::string& utf8)
{
    const ORX::zvstring units = ORX::FromUtf8(utf8);
    CsString s;
    if (!units.empty())
        s.append(units.data(), static_cast<uint32_t>(units.size()));
    return s;
}

std::string describe(const SheetFeatures& f)
{
    std::ostringstream out;
    for (const SheetFeatures::Note& n : f.notes)
        out << n.row << "," << n.column << " " << (n.shown ? "shown" : "hidden") << " ["
            << (n.author.m_pBuffer ? ORX::ToUtf8(n.author.m_pBuffer, n.author.m_ulCount) : "") << "] ["
            << (n.text.m_pBuffer ? ORX::ToUtf8(n.text.m_pBuffer, n.text.m_ulCount) : "") << "]\n";
    for (const SheetFeatures::Validation& v : f.validations)
    {
        out << "check " << static_cast<int>(v.type) << " " << static_cast<int>(v.comparison) << " "
            << static_cast<int>(v.errorStyle) << " " << v.allowBlank << v.noDropDown << v.showPrompt << v.showError;
        for (const CsString* t : {&v.formula1, &v.formula2, &v.promptTitle, &v.prompt, &v.errorTitle, &v.error})
            out << " [" << (t->m_pBuffer ? ORX::ToUtf8(t->m_pBuffer, t->m_ulCount) : "") << "]";
        for (const TSheetArea& a : v.areas)
            out << " " << a.firstRow << "," << a.firstColumn << ":" << a.lastRow << "," << a.lastColumn;
        out << "\n";
    }
    const auto str = [](const CsString& t) { return t.m_pBuffer ? ORX::ToUtf8(t.m_pBuffer, t.m_ulCount) : ""; };
    for (const SheetFeatures::ConditionalFormat& c : f.conditionalFormats)
    {
        out << "format";
        for (const TSheetArea& a : c.areas)
            out << " " << a.firstRow << "," << a.firstColumn << ":" << a.lastRow << "," << a.lastColumn;
        out << "\n";
        for (const SheetFeatures::ConditionalFormat::Rule& r : c.rules)
        {
            out << " rule " << (r.formulaRule ? "formula" : std::to_string(r.comparison)) << " [" << str(r.formula1)
                << "] [" << str(r.formula2) << "]";
            if (r.hasFontColour)
                out << " colour " << std::hex << r.fontColour << std::dec;
            if (r.hasBold)
                out << (r.bold ? " bold" : " not-bold");
            if (r.hasItalic)
                out << (r.italic ? " italic" : " not-italic");
            if (r.hasStrike)
                out << (r.strike ? " strike" : " not-strike");
            if (r.hasUnderline)
                out << " underline " << static_cast<int>(r.underline);
            if (r.hasFill)
                out << " fill " << std::hex << r.fillColour << std::dec;
            const std::pair<bool, int> parts[] = {{r.hasHorizontal, r.horizontal}, {r.hasVertical, r.vertical},
                                                  {r.hasWrap, r.wrap},             {r.hasRotation, r.rotation},
                                                  {r.hasIndent, r.indent},         {r.hasShrink, r.shrink},
                                                  {r.hasLocked, r.locked},         {r.hasHidden, r.hidden}};
            const char* const names[] = {"horizontal", "vertical", "wrap", "rotation", "indent", "shrink", "locked", "hidden"};
            for (size_t k = 0; k < 8; ++k)
                if (parts[k].first)
                    out << " " << names[k] << " " << parts[k].second;
            out << "\n";
        }
    }
    if (f.hasAutoFilter)
        out << "filter " << f.autoFilter.firstRow << "," << f.autoFilter.firstColumn << ":" << f.autoFilter.lastRow
            << "," << f.autoFilter.lastColumn << "\n";
    for (const SheetFeatures::FilterColumn& c : f.filterColumns)
    {
        out << " column " << c.column << (c.picked ? " picked" : c.joinAnd ? " and" : " or");
        for (const SheetFeatures::FilterCondition& k : c.conditions)
            out << " " << static_cast<int>(k.comparison) << "[" << str(k.value) << "]";
        out << "\n";
    }
    return out.str();
}

// Saves by one filter and loads by the same into a new workbook.
std::string throughFile(iTblFilter& filter, const CWorkbook& workbook, const std::string& path)
{
    QuietProgress progress;
    FILE* out = std::fopen(path.c_str(), "w+b");
    EXPECT_NE(out, nullptr);
    if (!out)
        return std::string();
    try
    {
        filter.WriteFile(out, workbook, progress);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << "save failed with " << e.m_code;
    }
    EXPECT_EQ(0, std::fclose(out));
    NotesBook back;
    FILE* in = std::fopen(path.c_str(), "rb");
    try
    {
        filter.LoadFile(in, *back.workbook, progress);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << "load failed with " << e.m_code;
    }
    std::fclose(in);
    return describe(back.workbook->Sheet(0)->Features());
}

TEST(SheetNotes, EachKindLoadsTheNotesItSavedFromTheEngineForm)
{
    const std::string dir = zvtest::makeTempDir("zv-sheet-notes");
    ASSERT_FALSE(dir.empty());
    NotesBook book;
    SheetFeatures& features = book.workbook->Sheet(0)->Features();
    // Markup, a line feed, characters beyond Latin-1 and outside the BMP, an
    // empty text and an empty author, control characters; then enough notes for two clusters.
    features.notes.push_back({0, 0, text("a < b & \"c\"\nnext line"), text("Ann Lee"), false});
    features.notes.push_back({2, 1, text("\xC3\x9C" "ber \xE2\x82\xAC \xF0\x9F\x98\x80"), text("\xC3\x89mile"), true});
    features.notes.push_back({3, 255, CsString(), CsString(), false});
    // Control characters and a text that looks like the .xlsx escape of one.
    features.notes.push_back({4, 2, text("bell\x07 tab\t p_x005F_q\x1F"), text("A\x01_x0041_"), false});
    for (int i = 0; i < 1100; ++i)
        features.notes.push_back({10 + i, 3, text("note " + std::to_string(i)), text("Bo"), i % 7 == 0});
    const std::string expected = describe(features);

    ORX::XlsFilter::TblFilter xls;
    EXPECT_EQ(throughFile(xls, *book.workbook, dir + "/notes.xls"), expected);
    ORX::XlsXFilter::TblXFilter xlsx(false);
    EXPECT_EQ(throughFile(xlsx, *book.workbook, dir + "/notes.xlsx"), expected);
}

TEST(SheetNotes, EachKindLoadsTheChecksItSavedFromTheEngineForm)
{
    const std::string dir = zvtest::makeTempDir("zv-sheet-checks");
    ASSERT_FALSE(dir.empty());
    NotesBook book;
    SheetFeatures& features = book.workbook->Sheet(0)->Features();
    using V = SheetFeatures::Validation;
    const auto check = [](V::Type type, uint8_t comparison, const char* f1, const char* f2) {
        V v;
        v.type = type;
        v.comparison = comparison;
        v.formula1 = text(f1);
        v.formula2 = text(f2);
        v.areas = {{0, 1, 0, 0}};
        return v;
    };
    // Each kind of formula the .xls form holds: whole numbers and a
    // negative decimal, a list with a quoted quote, a range, a truth value
    // and a cell; texts beyond Latin-1, two areas, every flag.
    V whole = check(V::EWhole, 0, "1", "65535");
    whole.errorStyle = 1;
    whole.allowBlank = whole.showPrompt = whole.showError = true;
    whole.promptTitle = text("Z\xC3\xA4hlen");
    whole.prompt = text("1 \xE2\x80\x93 65535");
    whole.errorTitle = text("Out\x01 _x0041_"); // a unit XML cannot carry, a literal escape
    whole.error = text("Too big & small");
    whole.areas = {{0, 2, 0, 0}, {5, 5, 3, 4}};
    features.validations.push_back(whole);
    features.validations.push_back(check(V::EDecimal, 7, "-2.75", ""));
    V list = check(V::EList, 0, "\"red,say \"\"hi\"\",blue\"", "");
    list.noDropDown = true;
    features.validations.push_back(list);
    features.validations.push_back(check(V::EList, 0, "$E$1:$E$3", ""));
    features.validations.push_back(check(V::ECustom, 0, "TRUE", ""));
    V date = check(V::EDate, 4, "$B$1", "");
    date.errorStyle = 2;
    features.validations.push_back(date);
    features.validations.push_back(check(V::ETextLength, 5, "c7", ""));
    const std::string expected = describe(features);

    ORX::XlsXFilter::TblXFilter xlsx(false);
    EXPECT_EQ(throughFile(xlsx, *book.workbook, dir + "/checks.xlsx"), expected);
    // The .xls form holds only those formulas (a cell's column and row are
    // written in capitals); a check of any other is left out of it.
    features.validations.push_back(check(V::ECustom, 0, "SUM(A1:A3)>2", ""));
    ORX::XlsFilter::TblFilter xls;
    std::string capitals = expected;
    capitals.replace(capitals.find("[c7]"), 4, "[C7]");
    EXPECT_EQ(throughFile(xls, *book.workbook, dir + "/checks.xls"), capitals);
}

TEST(SheetNotes, EachKindLoadsTheFormatsItSavedFromTheEngineForm)
{
    const std::string dir = zvtest::makeTempDir("zv-sheet-formats");
    ASSERT_FALSE(dir.empty());
    NotesBook book;
    SheetFeatures& features = book.workbook->Sheet(0)->Features();
    using F = SheetFeatures::ConditionalFormat;
    const auto rule = [](bool formula, uint8_t comparison, const char* f1, const char* f2) {
        F::Rule r;
        r.formulaRule = formula;
        r.comparison = comparison;
        r.formula1 = text(f1);
        r.formula2 = text(f2);
        return r;
    };
    // Every comparison with the kinds of formula both hold, each part of a
    // format alone and together, colours of the palette; a formula rule of
    // one comparison with a relative reference and a text, and one of a
    // cell alone.
    F values;
    values.areas = {{1, 4, 1, 1}, {7, 7, 2, 3}};
    values.rules.push_back(rule(false, 0, "1", "10.5"));
    values.rules.back().hasFontColour = values.rules.back().hasBold = values.rules.back().bold = true;
    values.rules.back().fontColour = 0xFF0000;
    values.rules.back().hasFill = true;
    values.rules.back().fillColour = 0xFFFF00;
    values.rules.push_back(rule(false, 1, "-3", "$C$1"));
    values.rules.back().hasItalic = values.rules.back().italic = true;
    values.rules.back().hasUnderline = true;
    values.rules.back().underline = 1;
    values.rules.push_back(rule(false, 4, "\"high\"", ""));
    values.rules.back().hasBold = true;
    values.rules.back().hasStrike = values.rules.back().strike = values.rules.back().hasUnderline = true;
    values.rules.back().underline = 0x22;
    features.conditionalFormats.push_back(values);
    for (uint8_t comparison = 2; comparison <= 7; ++comparison)
    {
        F one;
        one.areas = {{10 + comparison, 10 + comparison, 0, 0}};
        one.rules.push_back(rule(false, comparison, "TRUE", ""));
        one.rules.back().hasFill = true;
        one.rules.back().fillColour = 0x0000FF;
        features.conditionalFormats.push_back(one);
    }
    F formulas;
    formulas.areas = {{1, 4, 2, 2}};
    formulas.rules.push_back(rule(true, 0, "$A2=\"east\"", ""));
    formulas.rules.back().hasFontColour = formulas.rules.back().hasItalic = formulas.rules.back().italic = true;
    formulas.rules.back().fontColour = 0x0000FF;
    // Each part of the alignment and the protection set, and parts alone
    // (a stacked rotation, a distributed vertical, unlocked alone).
    formulas.rules.push_back(rule(true, 0, "B2<>-2", ""));
    {
        SheetFeatures::ConditionalFormat::Rule& r = formulas.rules.back();
        r.hasHorizontal = r.hasVertical = r.hasWrap = r.hasRotation = r.hasIndent = r.hasShrink = true;
        r.hasLocked = r.hasHidden = true;
        r.horizontal = 2;
        r.vertical = 0;
        r.wrap = r.shrink = r.hidden = true;
        r.rotation = 135;
        r.indent = 3;
        r.locked = false;
    }
    formulas.rules.push_back(rule(true, 0, "$E$1", ""));
    formulas.rules.back().hasRotation = formulas.rules.back().hasVertical = true;
    formulas.rules.back().rotation = 255;
    formulas.rules.back().vertical = 4;
    formulas.rules.back().hasLocked = true;
    formulas.rules.back().locked = false;
    // Strike-through and underline set off, a double underline alone.
    formulas.rules.back().hasStrike = formulas.rules.back().hasUnderline = true;
    features.conditionalFormats.push_back(formulas);
    F underlined;
    underlined.areas = {{20, 20, 0, 0}};
    underlined.rules.push_back(rule(true, 0, "$A$1", ""));
    underlined.rules.back().hasUnderline = true;
    underlined.rules.back().underline = 2;
    features.conditionalFormats.push_back(underlined);
    // A filter of values picked and of two conditions joined each way.
    features.hasAutoFilter = true;
    features.autoFilter = {0, 4, 0, 2};
    SheetFeatures::FilterColumn picked;
    picked.picked = true;
    picked.conditions = {{SheetFeatures::FilterCondition::EEqual, text("east")},
                         {SheetFeatures::FilterCondition::EEqual, text("s\xC3\xBC" "d")}};
    features.filterColumns.push_back(picked);
    SheetFeatures::FilterColumn between;
    between.column = 1;
    between.joinAnd = true;
    between.conditions = {{SheetFeatures::FilterCondition::EGreaterOrEqual, text("5")},
                          {SheetFeatures::FilterCondition::ELess, text("20.5")}};
    features.filterColumns.push_back(between);
    SheetFeatures::FilterColumn either;
    either.column = 2;
    either.conditions = {{SheetFeatures::FilterCondition::ENotEqual, text("f*")},
                         {SheetFeatures::FilterCondition::EGreater, text("-1")}};
    features.filterColumns.push_back(either);
    const std::string expected = describe(features);

    ORX::XlsXFilter::TblXFilter xlsx(false);
    EXPECT_EQ(throughFile(xlsx, *book.workbook, dir + "/formats.xlsx"), expected);
    // A format's fourth rule and a rule whose formula the records cannot
    // hold are left out of the .xls.
    features.conditionalFormats[0].rules.push_back(rule(true, 0, "1", ""));
    features.conditionalFormats[1].rules.push_back(rule(true, 0, "SUM(A1:A3)>2", ""));
    // A rule's weight and italic share one flag there: a rule that sets
    // the weight sets italic too, off unless it was on.
    std::string shared = expected;
    for (const char* weight : {" bold", " not-bold"})
    {
        const std::string from = std::string(weight) + (std::strcmp(weight, " bold") == 0 ? " fill" : " strike");
        const size_t at = shared.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        shared.insert(at + std::strlen(weight), " not-italic");
    }
    ORX::XlsFilter::TblFilter xls;
    EXPECT_EQ(throughFile(xls, *book.workbook, dir + "/formats.xls"), shared);
}

} // namespace sheet_notes_test
