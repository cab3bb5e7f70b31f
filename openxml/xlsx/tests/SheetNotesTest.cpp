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
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/xlsx/TblXFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
    {
        out << n.row << "," << n.column << " " << (n.shown ? "shown" : "hidden") << " ["
            << (n.author.m_pBuffer ? ORX::ToUtf8(n.author.m_pBuffer, n.author.m_ulCount) : "") << "] ["
            << (n.text.m_pBuffer ? ORX::ToUtf8(n.text.m_pBuffer, n.text.m_ulCount) : "") << "]"
            << (n.hasBox ? " box" : "");
        for (int k = 0; n.hasBox && k < 8; ++k)
            out << " " << n.box[k];
        out << "\n";
    }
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
    // Each box where it was placed: offsets of whole pixels of a cell of the
    // default size, which an .xlsx anchor holds.
    for (SheetFeatures::Note& n : features.notes)
    {
        n.hasBox = true;
        const int box[8] = {std::min(n.column + 1, 255), 512, n.row, 128, std::min(n.column + 3, 255), 0, n.row + 4, 128};
        std::copy(box, box + 8, n.box);
    }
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
    // Any formula the engine reads, its references relative to the check's
    // first cell.
    features.validations.push_back(check(V::ECustom, 0, "SUM(A1:A3)>2", ""));
    const std::string expected = describe(features);

    ORX::XlsXFilter::TblXFilter xlsx(false);
    EXPECT_EQ(throughFile(xlsx, *book.workbook, dir + "/checks.xlsx"), expected);
    // A cell's column and row are written in capitals in the .xls form; a
    // check of a formula it cannot hold (an array constant) is left out.
    features.validations.push_back(check(V::ECustom, 0, "SUM({1,2})>2", ""));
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
    // Any formula the engine reads, relative to the format's first cell.
    underlined.rules.push_back(rule(true, 0, "COUNTIF($A$1:$A$9,A21)>1", ""));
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
    // hold (an array constant) are left out of the .xls.
    features.conditionalFormats[0].rules.push_back(rule(true, 0, "1", ""));
    features.conditionalFormats[1].rules.push_back(rule(true, 0, "SUM({1,2})>2", ""));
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

// Two notes, one shown in a box of 5 by 3 cm and one hidden, as LibreOffice
// writes them into each kind.
const char kNotesFlat[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.2\" "
    "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>"
    "<table:table table:name=\"Data\"><table:table-row>"
    "<table:table-cell office:value-type=\"string\"><office:annotation office:display=\"true\" svg:width=\"5cm\" "
    "svg:height=\"3cm\" svg:x=\"3cm\" svg:y=\"0.5cm\"><dc:creator>Ann</dc:creator><text:p>Shown</text:p>"
    "</office:annotation><text:p>a</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><office:annotation office:display=\"false\" svg:width=\"2cm\" "
    "svg:height=\"4cm\" svg:x=\"6cm\" svg:y=\"1cm\"><dc:creator>Bo</dc:creator><text:p>Hidden</text:p>"
    "</office:annotation><text:p>b</text:p></table:table-cell>"
    "</table:table-row></table:table></office:spreadsheet></office:body></office:document>\n";

// The size of each note box LibreOffice reads, in hundredths of an inch.
const char kBoxSizes[] = R"py(
import re, sys
for m in re.finditer(r"<office:annotation\b[^>]*>", open(sys.argv[1], encoding="utf-8").read()):
    size = [float(re.search(r'svg:%s="([0-9.]+)in"' % k, m.group(0)).group(1)) for k in ("width", "height")]
    print(" ".join(str(round(v * 100)) for v in size))
)py";

// A note's box crosses between the kinds with its cells and size: our
// .xls of LibreOffice's .xlsx and our .xlsx of its .xls show each box as
// the file read showed it, within a tenth of an inch (offsets go through
// pixels of a cell of the default size). The hidden box is read from the
// .xlsx only: LibreOffice shows no hidden note of an .xls.
TEST(SheetNotes, BoxesCrossBetweenTheKindsWithTheirSize)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-sheet-note-boxes");
    ASSERT_FALSE(dir.empty());
    const std::string flat = dir + "/boxes.fods";
    {
        FILE* f = std::fopen(flat.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(kNotesFlat, f);
        std::fclose(f);
    }
    const std::string sources[2] = {zvtest::convertWithLibreOffice(flat, "xls:MS Excel 97", dir + "/lo-xls"),
                                    zvtest::convertWithLibreOffice(flat, "xlsx:Calc MS Excel 2007 XML", dir + "/lo-xlsx")};
    ORX::XlsFilter::TblFilter xls;
    ORX::XlsXFilter::TblXFilter xlsx(false);
    iTblFilter* filters[2] = {&xls, &xlsx};
    // Names of their own: LibreOffice reads them all into one folder.
    std::vector<std::string> files = {dir + "/lo.xls", dir + "/lo.xlsx"};
    for (int from = 0; from < 2; ++from)
    {
        ASSERT_FALSE(sources[from].empty());
        ASSERT_EQ(0, std::rename(sources[from].c_str(), files[size_t(from)].c_str()));
        NotesBook book;
        QuietProgress progress;
        FILE* in = std::fopen(files[size_t(from)].c_str(), "rb");
        ASSERT_NE(in, nullptr);
        filters[from]->LoadFile(in, *book.workbook, progress);
        std::fclose(in);
        const std::string out = dir + (from == 0 ? "/ours-of-xls.xlsx" : "/ours-of-xlsx.xls");
        FILE* f = std::fopen(out.c_str(), "w+b");
        ASSERT_NE(f, nullptr);
        filters[1 - from]->WriteFile(f, *book.workbook, progress);
        ASSERT_EQ(0, std::fclose(f));
        files.push_back(out);
    }
    const std::vector<std::string> read = zvtest::convertAllWithLibreOffice(files, "fods", dir + "/read");
    ASSERT_EQ(4u, read.size());
    std::vector<std::vector<int>> sizes;
    for (size_t k = 0; k < read.size(); ++k)
    {
        const std::string log = dir + "/sizes" + std::to_string(k) + ".txt";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kBoxSizes, read[k]}, log)) << zvtest::readFile(log);
        std::istringstream lines(zvtest::readFile(log));
        sizes.emplace_back();
        for (int v; lines >> v;)
            sizes.back().push_back(v);
    }
    // The shown box in each file read and in ours of it: the .xls read, its
    // .xlsx; the .xlsx read, its .xls. The hidden one in our .xlsx as in
    // LibreOffice's.
    for (size_t k = 0; k < 4; ++k)
        ASSERT_GE(sizes[k].size(), k == 1 || k == 2 ? 4u : 2u) << files[k];
    for (const std::pair<size_t, size_t> p : {std::make_pair(0, 2), std::make_pair(1, 3)})
        for (size_t k = 0; k < 2; ++k)
            EXPECT_NEAR(sizes[p.first][k], sizes[p.second][k], 10) << files[p.second] << " " << k;
    for (size_t k = 2; k < 4; ++k)
        EXPECT_NEAR(sizes[1][k], sizes[2][k], 10) << files[2] << " " << k;
    // The shown box, 5 by 3 cm.
    EXPECT_NEAR(197, sizes[1][0], 10);
    EXPECT_NEAR(118, sizes[1][1], 10);
}

// A note shape that gives its size in its style alone, with no anchor (as
// openpyxl writes one, 200 by 100 pixels), keeps that size, its corner
// where a box stands by default; it took the default box, 40% smaller,
// into an .xls.
TEST(SheetNotes, AShapeSizedByItsStyleKeepsItsSize)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-sheet-note-style");
    const std::string path = dir + "/style.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, openpyxl\n"
                                     "from openpyxl.comments import Comment\n"
                                     "wb = openpyxl.Workbook(); c = Comment('text', 'Ann')\n"
                                     "c.width, c.height = 200, 100\n"
                                     "wb.active['C2'].comment = c\n"
                                     "wb.save(sys.argv[1])\n",
                                     path},
                                    dir + "/made.txt"))
        << zvtest::readFile(dir + "/made.txt");
    NotesBook book;
    QuietProgress progress;
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    ORX::XlsXFilter::TblXFilter(false).LoadFile(in, *book.workbook, progress);
    std::fclose(in);
    const std::vector<SheetFeatures::Note>& notes = book.workbook->Sheet(0)->Features().notes;
    ASSERT_EQ(1u, notes.size());
    ASSERT_TRUE(notes[0].hasBox);
    // D1 15 pixels in and 10 down; 200 pixels right (three columns of 64
    // and 23), 100 down (five rows of 20 and 10).
    const int expected[8] = {3, 15 * 16, 0, 128, 6, 23 * 16, 5, 128};
    EXPECT_EQ(std::vector<int>(expected, expected + 8), std::vector<int>(notes[0].box, notes[0].box + 8));
}

} // namespace sheet_notes_test
