// A sheet's notes in the engine's form through a save of each kind from a
// workbook that has no source file, and the load of what was saved: every
// note comes back with its cell, text, author and shown flag, past the 1024
// shape ids of one drawing cluster too.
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

} // namespace sheet_notes_test
