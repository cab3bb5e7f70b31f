// A sheet's notes and validity checks in the engine's form through a save of
// each kind from a workbook that has no source file, and the load of what
// was saved: every note comes back with its cell, text, author and shown
// flag, past the 1024 shape ids of one drawing cluster too, and every check
// with its kind, comparison, formulas, texts and areas.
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
    // empty text and an empty author; then enough notes for two clusters.
    features.notes.push_back({0, 0, text("a < b & \"c\"\nnext line"), text("Ann Lee"), false});
    features.notes.push_back({2, 1, text("\xC3\x9C" "ber \xE2\x82\xAC \xF0\x9F\x98\x80"), text("\xC3\x89mile"), true});
    features.notes.push_back({3, 255, CsString(), CsString(), false});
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
    whole.errorTitle = text("Out");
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

} // namespace sheet_notes_test
