// The spreadsheet editor's core: the workbook strings, the document's filter
// choice, blank workbook, load and save, and the model's sheets, events and
// cell drawing records.
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/TB_ModelObserver.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/core/WorkbookStrings.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/AnotherProgram.h"
#include "foundation/base/tests/TempFolders.h"
#include "foundation/base/tests/TestTools.h"
#include "openxml/xlsx/TblXFilter.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ORX::TB_Engine;
using ORX::TB_App::TabulorDocument;
using ORX::TB_App::TabulorModel;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/core/tests/data/";
const std::string kOffice = std::string(ZV_SOURCE_DIR) + "/formats/storage/tests/data/office/";

std::u16string u16(const CsString* s)
{
    return s && s->m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(s->m_pBuffer), s->m_ulCount)
                             : std::u16string();
}

std::string ascii(const CsString* s)
{
    std::string out;
    for (char16_t c : u16(s))
        out += static_cast<char>(c);
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::set<std::string> listFolder(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

class QuietProgress : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring&) override {}
};

class SpreadsheetCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        ASSERT_TRUE(ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) +
                                              "/apps/spreadsheet/resources/TabulorViewerRes"));
        std::string pattern = zvtest::tempPattern("zv-sheetcore-");
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        zvtest::removeTempTree(m_dir);
    }
    std::string copyTo(const std::string& source, const std::string& name)
    {
        const std::string path = m_dir + "/" + name;
        writeFile(path, readFile(source));
        return path;
    }
    std::unique_ptr<TabulorDocument> load(const std::string& path, const std::u16string* password = nullptr)
    {
        std::unique_ptr<TabulorDocument> doc(new TabulorDocument(path));
        EXPECT_TRUE(doc->fileOpened());
        if (password)
        {
            EXPECT_TRUE(doc->OpenAllowed(*password));
        }
        QuietProgress progress;
        doc->LoadFile(progress);
        return doc;
    }
    std::string m_dir;
};

int assertCode(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

TEST_F(SpreadsheetCore, WorkbookStringsTablesAndFailures)
{
    WorkbookStrings strings;
    struct Case
    {
        int table;
        int id;
        const char* text;
    };
    // 0 workbook strings, 1 function names, 2 content formats.
    const Case cases[] = {{0, 0, "TRUE"},   {0, 1, "FALSE"}, {0, 2, "#ERR"},      {0, 9, "#NULL!"},
                          {0, 11, "Sheet"}, {0, 21, "Clipboard"}, {0, 22, "+"},   {0, 23, "+"},
                          {0, 24, "-"},     {0, 25, "-"},    {0, 37, "%"},        {0, 42, "%"},
                          {0, 39, ","},     {0, 44, ","},    {0, 46, "M/d/yyyy"}, {0, 48, "Arial"},
                          {0, 50, "yyyy/m/d h:mm AM/PM;@"}, {1, 0, "ABS"},        {1, 106, "ERROR.TYPE"},
                          {1, 90, "EFFECT"}, {1, 121, "VLOOKUP"}, {2, 0, "General"}, {2, 14, "m/d/yyyy"},
                          {2, 34, "##0.0E+0"}, {2, 35, "@"},
                          {2, 6, "\"$\"#,##0_);[Red](\"$\"#,##0)"}};
    for (const Case& c : cases)
    {
        std::unique_ptr<CsString> s(c.table == 0   ? strings.CreateWorkbookString(c.id)
                                    : c.table == 1 ? strings.CreateFunctionNameString(c.id)
                                                   : strings.CreateContentFormatString(c.id));
        EXPECT_EQ(ascii(s.get()), c.text) << c.table << " " << c.id;
    }
    // Every call gives a new string of its own.
    std::unique_ptr<CsString> a(strings.CreateWorkbookString(0));
    std::unique_ptr<CsString> b(strings.CreateWorkbookString(0));
    EXPECT_NE(a.get(), b.get());
    a.reset();
    EXPECT_EQ(ascii(b.get()), "TRUE");
    CsString appended;
    appended.append("x");
    strings.AppendWorkbookString(11, appended);
    EXPECT_EQ(ascii(&appended), "xSheet");

    // The currency symbols come from the viewer's bundle.
    const std::u16string symbols[] = {u"$", u"\u00A3", u"\u20AC", u"\u00A5", u"\u5143"};
    for (int id = 0; id <= 4; ++id)
    {
        std::unique_ptr<CsString> s(strings.CreateCurrencyString(id));
        EXPECT_EQ(u16(s.get()), symbols[id]) << id;
    }

    // Ids outside the tables are assertions (1004), before any table is read.
    const std::function<void()> outside[] = {
        [&] { delete strings.CreateWorkbookString(-1); },    [&] { delete strings.CreateWorkbookString(51); },
        [&] { strings.AppendWorkbookString(51, appended); }, [&] { delete strings.CreateFunctionNameString(-1); },
        [&] { delete strings.CreateFunctionNameString(144); }, [&] { delete strings.CreateContentFormatString(36); },
        [&] { delete strings.CreateContentFormatString(-1); }, [&] { delete strings.CreateCurrencyString(5); },
        [&] { delete strings.CreateCurrencyString(-1); }};
    for (const auto& f : outside)
        EXPECT_EQ(assertCode(f), 1004);

    // Without a bundle a missing key gives the key.
    std::shared_ptr<pf::Bundle> kept = gTabulorViewerBundle;
    gTabulorViewerBundle.reset();
    std::unique_ptr<CsString> key(strings.CreateCurrencyString(2));
    EXPECT_EQ(u16(key.get()), u"SymbolDirectiveEuro");
    gTabulorViewerBundle = kept;
}

TEST_F(SpreadsheetCore, FilterChoice)
{
    // By content: a zip package named .XLSX takes the .xlsx filter and the
    // 2007 type; a compound file named .xlsx and a zip named .zip the .xls
    // filter, keeping the type.
    struct ContentCase
    {
        const char* source;
        const char* name;
        bool xlsx;
    };
    const ContentCase content[] = {{"cells.xlsx", "upper.XLSX", true},
                                   {"cells.xls", "binary.xlsx", false},
                                   {"cells.xlsx", "package.zip", false},
                                   {"cells.xlsx", "macro.xlsm", true}};
    // An open runs the same choice: the .xlsx filter for the package.
    {
        TabulorDocument opened(copyTo(kData + "cells.xlsx", "opened.XLSX"));
        ASSERT_TRUE(opened.fileOpened());
        EXPECT_EQ(opened.documentType(), kZVMSExcel2007SpreadsheetType);
        EXPECT_NE(dynamic_cast<ORX::XlsXFilter::TblXFilter*>(opened.Filter()), nullptr);
    }
    for (const ContentCase& c : content)
    {
        // The choice an open makes (the .xls filter then refuses a zip in
        // its protection check, and the open fails there).
        const std::string path = copyTo(kData + c.source, c.name);
        TabulorDocument doc;
        std::unique_ptr<iTblFilter> filter(doc.CreateFilter(path, true));
        EXPECT_EQ(doc.documentType(), c.xlsx ? kZVMSExcel2007SpreadsheetType : kZVMSExcelSpreadsheetType) << c.name;
        EXPECT_EQ(dynamic_cast<ORX::XlsXFilter::TblXFilter*>(filter.get()) != nullptr, c.xlsx) << c.name;
        EXPECT_EQ(dynamic_cast<ORX::XlsFilter::TblFilter*>(filter.get()) != nullptr, !c.xlsx) << c.name;
    }

    // By extension: 0 none, 1 .xls, 2 .xlsx, 3 macro-enabled.
    TabulorDocument doc;
    const std::pair<const char*, int> extensions[] = {{"a.xls", 1},  {"a.XLT", 1},  {"a.xlsx", 2}, {"a.xltx", 2},
                                                      {"a.xlsm", 3}, {"a.xltm", 3}, {"a.xlam", 3}, {"a.csv", 0},
                                                      {"noext", 0},  {"dir.xls/a", 0}};
    for (const auto& e : extensions)
    {
        std::unique_ptr<iTblFilter> f(doc.CreateFilter(e.first, false));
        auto* x = dynamic_cast<ORX::XlsXFilter::TblXFilter*>(f.get());
        const int kind = !f ? 0 : x ? (x->Kind() == ORX::XlsXFilter::XlsxKind::Workbook ? 2 : 3) : 1;
        EXPECT_EQ(kind, e.second) << e.first;
    }
    std::unique_ptr<iTblFilter> plain(doc.CreateFilterByType("a.csv", "public.plain-text"));
    EXPECT_NE(dynamic_cast<ORX::XlsFilter::TblFilter*>(plain.get()), nullptr);
    std::unique_ptr<iTblFilter> x2007(doc.CreateFilterByType("a.xlsm", kZVMSExcel2007SpreadsheetType));
    auto* xf = dynamic_cast<ORX::XlsXFilter::TblXFilter*>(x2007.get());
    ASSERT_NE(xf, nullptr);
    EXPECT_EQ(xf->Kind(), ORX::XlsXFilter::XlsxKind::Workbook);
    std::unique_ptr<iTblFilter> none(doc.CreateFilterByType("a.csv", ""));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(assertCode([&] { delete doc.CreateFilter("", true); }), 1004);
    EXPECT_EQ(TabulorDocument::GetDocumentTypeByFileContent(""), "");
    EXPECT_EQ(TabulorDocument::GetDocumentTypeByFileContent(m_dir + "/missing.xlsx"), "");
    EXPECT_EQ(TabulorDocument::GetDocumentTypeByFileContent(m_dir), "");

    // A document whose filter choice gives none fails to open with 1006.
    class NoFilter : public TabulorDocument
    {
    public:
        iTblFilter* CreateFilter(const std::string&, bool) override { return nullptr; }
    };
    NoFilter noFilter;
    EXPECT_EQ(assertCode([&] { noFilter.OpenFile(kData + "cells.xls"); }), 1006);
}

TEST_F(SpreadsheetCore, BlankWorkbookAndLoad)
{
    TabulorDocument blank;
    EXPECT_EQ(blank.GetDom(), nullptr);
    EXPECT_EQ(assertCode([&] { blank.GetWorkbook(); }), 1004);
    blank.CreateEmptyDOM();
    CWorkbook* wb = blank.GetWorkbook();
    ASSERT_EQ(wb->SheetCount(), 1);
    EXPECT_EQ(wb->Sheet(0)->DefaultRowHeight(), 300);
    EXPECT_EQ(wb->Sheet(0)->DefaultColumnWidth(), 1000);
    EXPECT_TRUE(wb->AutomaticRecalculation());
    EXPECT_EQ(blank.ActiveSheetIndex(), 0);
    EXPECT_EQ(blank.ActiveSheet(), wb->Sheet(0));
    EXPECT_EQ(blank.documentType(), kZVMSExcelSpreadsheetType);
    EXPECT_EQ(assertCode([&] { blank.CreateEmptyDOM(); }), 1004);
    blank.Reset();
    EXPECT_EQ(blank.GetDom(), nullptr);
    EXPECT_EQ(blank.ActiveSheetIndex(), -1);

    for (const char* name : {"cells.xls", "cells.xlsx"})
    {
        std::unique_ptr<TabulorDocument> doc = load(kData + name);
        EXPECT_EQ(doc->file(), nullptr) << name; // closed after the load
        EXPECT_EQ(doc->Filter(), nullptr) << name;
        CWorkbook* book = doc->GetWorkbook();
        ASSERT_EQ(book->SheetCount(), 2) << name;
        EXPECT_EQ(ascii(&book->Sheet(1)->Name()), "Second");
        EXPECT_TRUE(book->AutomaticRecalculation());
        EXPECT_EQ(doc->ActiveSheet(), book->Sheet(doc->ActiveSheetIndex()));
        TCell d3(2, 3);
        ASSERT_TRUE(book->Sheet(0)->GetCellCopy(d3)) << name;
        EXPECT_EQ(d3.value.GetNumber(), 84) << name;
    }

    // Damaged input: a truncated .xls and a zip named .xlsx without a
    // workbook fail with the filter's exception, not a crash.
    const std::string xls = readFile(kData + "cells.xls");
    writeFile(m_dir + "/cut.xls", xls.substr(0, xls.size() / 3));
    writeFile(m_dir + "/empty.xlsx", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    for (const char* name : {"cut.xls", "empty.xlsx"})
    {
        int code = 0;
        try
        {
            TabulorDocument doc(m_dir + "/" + name);
            QuietProgress progress;
            if (doc.fileOpened() && !doc.NeedOpenPassword())
                doc.LoadFile(progress);
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
        EXPECT_NE(code, 0) << name;
    }
}

TEST_F(SpreadsheetCore, SaveBesideAndMessages)
{
    const std::string source = copyTo(kData + "cells.xls", "source.xls");
    std::unique_ptr<TabulorDocument> doc = load(source);
    QuietProgress progress;
    std::u16string message;
    struct Case
    {
        const char* dest;
        const char* type; // null: from the source's content
        const char* expectedType;
    };
    const Case cases[] = {{"same.xls", nullptr, kZVMSExcelSpreadsheetType},
                          {"as2007.xlsx", kZVMSExcel2007SpreadsheetType, kZVMSExcel2007SpreadsheetType},
                          {"plain.xls", kZVMSExcelSpreadsheetType, kZVMSExcelSpreadsheetType}};
    for (const Case& c : cases)
    {
        const std::string dest = m_dir + "/" + c.dest;
        ASSERT_TRUE(doc->SaveFile(dest, source, progress, message, c.type ? c.type : "")) << c.dest;
        EXPECT_TRUE(message.empty());
        EXPECT_EQ(TabulorDocument::GetDocumentTypeByFileContent(dest), c.expectedType) << c.dest;
        std::unique_ptr<TabulorDocument> again = load(dest);
        TCell d3(2, 3);
        ASSERT_TRUE(again->GetWorkbook()->Sheet(0)->GetCellCopy(d3));
        EXPECT_EQ(d3.value.GetNumber(), 84) << c.dest;
    }
    // Over the source itself: read while the new file is written beside it.
    ASSERT_TRUE(doc->SaveFile(source, source, progress, message));
    EXPECT_EQ(load(source)->GetWorkbook()->SheetCount(), 2);
    EXPECT_EQ(listFolder(m_dir), (std::set<std::string>{"as2007.xlsx", "plain.xls", "same.xls", "source.xls"}));

    // A folder that does not exist: CantCreateFile naming the destination,
    // and why.
    const std::string missing = m_dir + "/none/out.xls";
    EXPECT_FALSE(doc->SaveFile(missing, source, progress, message));
    EXPECT_EQ(message, u"The file " + std::u16string(missing.begin(), missing.end()) +
                           u" cannot be created. Its folder does not exist.");
    // No kind to write (no type, no source, an unknown extension): nothing
    // is written.
    EXPECT_FALSE(doc->SaveFile(m_dir + "/out.csv", "", progress, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(listFolder(m_dir).count("out.csv"), 0u);
}

// Another program saves over the opened workbook: a different workbook
// renamed over its path, or text written into the file itself. A save to a
// new name (as Save As and the autosave make) still succeeds: after a
// rename what it carries over comes from the file as it was opened (the
// same bytes as a save made before, the drawings kept, nothing of the other
// workbook); after the write into the file it holds what the engine holds
// and says what was left out. The other program's file is left as it wrote
// it.
TEST_F(SpreadsheetCore, AnotherProgramsSaveNeverReachesTheSaved)
{
    struct Case
    {
        std::string opened, other, ext;
    };
    const Case cases[] = {
        {std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/shapes.xls", kData + "cells.xls", "xls"},
        {kData + "cells.xlsx", kData + "edit.xlsx", "xlsx"},
    };
    for (const Case& c : cases)
        for (const bool intoTheFile : {false, true})
        {
            SCOPED_TRACE(c.ext + (intoTheFile ? ", written into" : ", replaced"));
            // Names of their own: a file at the destination is an earlier
            // save, which a save carries from.
            const std::string stem = m_dir + (intoTheFile ? "/into-" : "/over-");
            const std::string path = copyTo(c.opened, (intoTheFile ? "into." : "over.") + c.ext);
            std::unique_ptr<TabulorDocument> doc = load(path);
            const std::string type = TabulorDocument::GetDocumentTypeByFileContent(path);
            QuietProgress progress;
            std::u16string message;
            // The two saves compared byte for byte stand for one time: a
            // package's members carry their save's time.
            const zvtest::FixedSaveTime fixed;
            const std::string before = stem + "before." + c.ext;
            ASSERT_TRUE(doc->SaveFile(before, path, progress, message, type));
            const std::string other = intoTheFile ? "This is not a workbook.." : readFile(c.other);
            ASSERT_TRUE(intoTheFile ? zvtest::writeIntoFile(path, other) : zvtest::renameOver(path, other));
            const std::string after = stem + "after." + c.ext;
            ASSERT_TRUE(doc->SaveFile(after, path, progress, message, type)) << std::string(message.begin(), message.end());
            EXPECT_EQ(other, readFile(path));
            if (intoTheFile)
            {
                EXPECT_EQ(TabulorLocalizedString(u"SavedWithoutLostParts"), message);
                std::unique_ptr<TabulorDocument> again = load(after);
                EXPECT_EQ(again->GetWorkbook()->SheetCount(), load(before)->GetWorkbook()->SheetCount());
            }
            else
            {
                EXPECT_TRUE(message.empty());
                EXPECT_TRUE(readFile(before) == readFile(after));
            }
        }
}

// Two saves of one session both carry what the engine does not model from
// the file read: saved over that file itself, and saved over the autosave a
// workbook was read from after a relaunch (its local file elsewhere); with
// a sheet moved before the first save and one added before the second, the
// hyperlinks stay on their sheet. The second save once carried them from the
// first save's file, by the sheets' places in the file read, onto the sheet
// that stood there.
TEST_F(SpreadsheetCore, ASecondSaveCarriesFromTheFileRead)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string fixture = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/hyperlinks.xls";
    for (const bool overTheFileRead : {true, false})
    {
        SCOPED_TRACE(overTheFileRead ? "over the file read" : "over the autosave read");
        const std::string read = copyTo(fixture, overTheFileRead ? "over.xls" : "autosave.xls");
        const std::string local = overTheFileRead ? read : copyTo(fixture, "local.xls");
        std::unique_ptr<TabulorDocument> doc = load(read);
        QuietProgress progress;
        std::u16string message;
        doc->GetDom()->ReorderWorksheet(0, 1);
        ASSERT_TRUE(doc->SaveFile(read, local, progress, message));
        CsString name;
        name.append("New");
        doc->GetDom()->InsertWorksheet(name, 0);
        ASSERT_TRUE(doc->SaveFile(read, local, progress, message));
        const std::string listing = m_dir + (overTheFileRead ? "/links-over.txt" : "/links-autosave.txt");
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                         "for s in b.sheets():\n    print(s.name, len(s.hyperlink_list))\n",
                                         read},
                                        listing));
        EXPECT_EQ(zvtest::readFile(listing), "New 0\nOther 0\nLinks 4\n");
    }
}

TEST_F(SpreadsheetCore, PasswordProtectedSavesInTheClear)
{
    const std::u16string password = u"Zelvane-RC4";
    const std::string source = copyTo(kOffice + "rc4.xls", "rc4.xls");
    std::unique_ptr<TabulorDocument> doc = load(source, &password);
    QuietProgress progress;
    std::u16string message;
    for (const char* type : {kZVMSExcelSpreadsheetType, kZVMSExcel2007SpreadsheetType})
    {
        const std::string dest = m_dir + (type == kZVMSExcelSpreadsheetType ? "/clear.xls" : "/clear.xlsx");
        ASSERT_TRUE(doc->SaveFile(dest, source, progress, message, type));
        EXPECT_EQ(message, u"The workbook was saved without its password protection.");
        TabulorDocument again(dest);
        EXPECT_FALSE(again.NeedOpenPassword()) << dest;
    }
}

// Records the order in which observers hear an event; answers keep.
class OrderObserver : public ORX::TB_App::TB_ModelObserver
{
public:
    OrderObserver(std::vector<int>& log, int id, bool keep, int& deleted)
        : m_log(log), m_id(id), m_keep(keep), m_deleted(deleted)
    {
    }
    ~OrderObserver() override { ++m_deleted; }
    bool ReceiveAndKeep(const TB_DocEvent&) override
    {
        m_log.push_back(m_id);
        return m_keep;
    }

private:
    std::vector<int>& m_log;
    int m_id;
    bool m_keep;
    int& m_deleted;
};

CsString csText(const char* text)
{
    CsString s;
    s.append(text);
    return s;
}

int addNumberFormat(CWorkbook& wb, const char* code)
{
    const CsString text = csText(code);
    for (int i = 0; i < wb.FormatTable().Count(); ++i)
        if (const ExcelContentFormat* f = wb.FormatTable().GetL(i))
            if (f->GetOriginalFormatCode() == text)
                return i;
    return wb.FormatTable().AddL(new ExcelContentFormat(1000 + wb.FormatTable().Count(), text));
}

TEST_F(SpreadsheetCore, ModelSheetsEventsAndSelections)
{
    // What the observers log outlives the model that deletes them.
    std::vector<int> log;
    int deleted = 0;
    TabulorModel model;
    EXPECT_EQ(assertCode([&] { model.SetDocument(nullptr); }), 1004);
    std::vector<pf::Color> colors;
    EXPECT_EQ(assertCode([&] { model.BuildSmallColorArray(colors); }), 1004);
    TabulorDocument doc;
    doc.CreateEmptyDOM();
    CWorkbook& wb = *doc.GetWorkbook();
    wb.Sheet(0)->SetActiveCell(TCellRef(4, 2));
    model.SetDocument(&doc);
    EXPECT_EQ(assertCode([&] { model.SetDocument(&doc); }), 1004);
    EXPECT_EQ(model.GetSelectedRange(), TCellRange(4, 2, 4, 2));
    EXPECT_EQ(model.GetTopLeftCell(), TCellRef(0, 0));
    model.BuildSmallColorArray(colors);
    ASSERT_EQ(colors.size(), 16u);
    EXPECT_EQ(colors[8], (pf::Color{128 / 255.0, 0, 0, 1}));
    EXPECT_EQ(colors[14], (pf::Color{192 / 255.0, 192 / 255.0, 192 / 255.0, 1}));

    // Events: the model first, then the recalculation observer, then the
    // others in order; one answering false is deleted.
    model.AddModelObserver(new OrderObserver(log, 1, true, deleted));
    model.AddModelObserver(new OrderObserver(log, 2, false, deleted));
    model.AddModelObserver(new OrderObserver(log, 3, true, deleted));
    ASSERT_EQ(model.Observers().size(), 4u);
    model.AddSheet(csText("Two"));   // sheet 1
    model.AddSheet(csText("Three")); // sheet 2
    // Each insertion sends its events: the first reaches all three, the
    // later ones only those that stayed.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<int>(log.begin(), log.begin() + 3), (std::vector<int>{1, 2, 3}));
    for (size_t i = 3; i < log.size(); ++i)
        EXPECT_EQ(log[i], i % 2 ? 1 : 3) << i;
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(model.Observers().size(), 3u);
    ASSERT_EQ(model.NumSheets(), 3);
    // An added sheet has the first sheet's default row height and column
    // width (a new workbook's), not the engine's narrower ones; after the
    // first sheet's defaults change, the next sheet added follows them.
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_EQ(wb.Sheet(i)->DefaultRowHeight(), wb.Sheet(0)->DefaultRowHeight()) << i;
        EXPECT_EQ(wb.Sheet(i)->DefaultColumnWidth(), wb.Sheet(0)->DefaultColumnWidth()) << i;
    }
    EXPECT_EQ(wb.Sheet(2)->DefaultRowHeight(), 300);
    EXPECT_EQ(wb.Sheet(2)->DefaultColumnWidth(), 1000);
    std::vector<CsString> names;
    model.BuildWorksheetsNameArray(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(ascii(&names[2]), "Three");

    // Per-sheet selection, top-left and the copy range.
    model.SetSelectedRange(TCellRange(1, 1, 3, 3));
    model.SetTopLeftCell(TCellRef(5, 6));
    model.SetCopyRange(TCellRange(0, 0, 1, 1));
    model.SetActiveSheet(1);
    EXPECT_EQ(model.GetSelectedRange(), TCellRange(0, 0, 0, 0));
    EXPECT_EQ(model.GetCopyRange(), TCellRange());
    model.SetActiveSheet(0);
    EXPECT_EQ(model.GetCopyRange(), TCellRange(0, 0, 1, 1));

    // Moving the active sheet: its index, selection and top-left follow.
    model.MoveSheet(0, 2);
    EXPECT_EQ(model.ActiveIndex(), 2);
    EXPECT_EQ(model.ActiveSheet(), wb.Sheet(2));
    EXPECT_EQ(model.GetSelectedRange(), TCellRange(1, 1, 3, 3));
    EXPECT_EQ(model.GetTopLeftCell(), TCellRef(5, 6));
    EXPECT_EQ(model.GetCopyRange(), TCellRange()); // cleared by the move
    // Moving another sheet leaves the index alone.
    model.MoveSheet(0, 1);
    EXPECT_EQ(model.ActiveIndex(), 2);
    // Moving one across it shifts the active sheet's place: the index, the
    // workbook's active sheet and the per-sheet state follow the sheet.
    ISpreadSheet* const active = model.ActiveSheet();
    struct Move
    {
        unsigned from, to;
        int activeAfter;
    };
    for (const Move& move : {Move{0, 2, 1}, Move{2, 0, 2}, Move{1, 2, 1}, Move{0, 1, 0}})
    {
        model.MoveSheet(move.from, move.to);
        EXPECT_EQ(model.ActiveIndex(), move.activeAfter) << move.from << " " << move.to;
        EXPECT_EQ(model.ActiveSheet(), active);
        EXPECT_EQ(wb.Sheet(move.activeAfter), active);
        EXPECT_EQ(wb.GetActiveSheetIndex(), move.activeAfter);
        EXPECT_EQ(model.GetSelectedRange(), TCellRange(1, 1, 3, 3));
    }
    model.MoveSheet(0, 2); // back to the active sheet last

    // Renaming.
    model.RenameSheet(0, csText("Renamed"));
    EXPECT_EQ(ascii(&wb.Sheet(0)->Name()), "Renamed");

    // Deleting the active last sheet goes back, skipping a chart sheet;
    // deleting the active first sheet goes forward.
    ISpreadSheet* chart = WorkbookFactory::CreateEmptyWorksheetL(wb, csText("Chart"), ISpreadSheet::EChartSheet, 1, 1);
    wb.AddWorksheet(chart); // sheets: 0, 1, 2 (active), chart
    wb.Sheet(0)->SetDefaultRowHeight(255);
    wb.Sheet(0)->SetDefaultColumnWidth(2000);
    model.AddSheet(csText("Last")); // 4
    EXPECT_EQ(wb.Sheet(4)->DefaultRowHeight(), 255);
    EXPECT_EQ(wb.Sheet(4)->DefaultColumnWidth(), 2000);
    model.SetActiveSheet(4);
    ISpreadSheet* expected = wb.Sheet(2);
    model.RemoveSheet(4);
    EXPECT_EQ(model.ActiveSheet(), expected);
    EXPECT_EQ(model.ActiveIndex(), 2);
    EXPECT_EQ(wb.GetActiveSheetIndex(), 2);
    model.SetActiveSheet(0);
    expected = wb.Sheet(1);
    model.RemoveSheet(0);
    EXPECT_EQ(model.ActiveSheet(), expected);
    EXPECT_EQ(model.ActiveIndex(), 0);
    // The workbook's active sheet (the one a save opens on) is the one
    // shown, at its place after the deletion.
    EXPECT_EQ(wb.GetActiveSheetIndex(), 0);
    // Deleting a sheet before the active one moves its place.
    model.SetActiveSheet(1);
    expected = wb.Sheet(1);
    model.RemoveSheet(0);
    EXPECT_EQ(model.ActiveSheet(), expected);
    EXPECT_EQ(model.ActiveIndex(), 0);
    EXPECT_EQ(wb.GetActiveSheetIndex(), 0);
    // Inserting at the active index keeps the index (the new sheet is then
    // the active one); inserting before it keeps the sheet at its new index.
    doc.GetDom()->InsertWorksheet(csText("Front"), 0);
    EXPECT_EQ(model.ActiveIndex(), 0);
    EXPECT_EQ(model.ActiveSheet(), wb.Sheet(0));
    EXPECT_EQ(ascii(&model.ActiveSheet()->Name()), "Front");
    EXPECT_EQ(wb.GetActiveSheetIndex(), 0);
    model.SetActiveSheet(1);
    expected = model.ActiveSheet();
    doc.GetDom()->InsertWorksheet(csText("Before"), 0);
    EXPECT_EQ(model.ActiveSheet(), expected);
    EXPECT_EQ(model.ActiveIndex(), 2);
    EXPECT_EQ(wb.GetActiveSheetIndex(), 2);
    // A step of nothing moves nothing.
    model.ShiftActiveSheet(0);
    EXPECT_EQ(model.ActiveIndex(), 2);
    model.Reset();
    EXPECT_EQ(model.Document(), nullptr);
    EXPECT_EQ(model.ActiveIndex(), -1);
}

TEST_F(SpreadsheetCore, CellDataFromTheEngine)
{
    TabulorDocument doc;
    doc.CreateEmptyDOM();
    CWorkbook& wb = *doc.GetWorkbook();
    TabulorModel model;
    model.SetDocument(&doc);
    ISpreadSheet* sheet = wb.Sheet(0);

    auto addFormat = [&](const std::function<void(TCellFormat&)>& edit) {
        TCellFormat f;
        wb.CellFormatTable().GetL(15, f); // the default cell format
        edit(f);
        return wb.CellFormatTable().AddL(f);
    };
    auto put = [&](int row, int col, const TCellData& value, int format) {
        TCell c(row, col);
        c.value = value;
        c.formatIndex = format;
        sheet->SetCellL(c);
    };
    const int date = addFormat([&](TCellFormat& f) { f.contentFormatIndex = addNumberFormat(wb, "m/d/yyyy"); });
    const int red = addFormat([&](TCellFormat& f) { f.contentFormatIndex = addNumberFormat(wb, "0.00;[Red]-0.00"); });
    const int text = addFormat([&](TCellFormat& f) { f.contentFormatIndex = addNumberFormat(wb, "@"); });
    const int borders = addFormat([&](TCellFormat& f) {
        f.topBorderStyle = 5;
        f.leftBorderStyle = 2;
        f.bottomBorderStyle = 4;
        f.topBorderColor = TB_Color::Rgb(0x0000FF);
        f.patternColor = TB_Color::Rgb(0x00FFFF);
        f.fillPattern = 1;
    });
    const int column = addFormat([&](TCellFormat& f) { f.patternColor = TB_Color::Indexed(21); f.fillPattern = 1; });
    // A theme colour without a theme (an .xlsx package with no theme part,
    // as some writers make them): the font's other properties still hold.
    const int themed = addFormat([&](TCellFormat& f) {
        TCellFont font;
        font.Clear();
        wb.FontTable().GetL(f.fontIndex, font);
        font.color = TB_Color::Themed(1, 0);
        f.fontIndex = wb.FontTable().AddL(font);
    });
    sheet->Columns().Set(6, TRowColInfo(-1, column, 0, false));

    struct Case
    {
        int row, col;
        TCellData value;
        int format;
        bool result;
        int horAlign;
        bool cannotShowDate;
        uint32_t textColor;
    };
    const Case cases[] = {
        {0, 0, TCellData::Number(5), 0, true, 3, false, 0},           // general number: right
        {0, 1, TCellData::Number(5), text, true, 1, false, 0},        // text section: left
        {0, 2, TCellData::Boolean(true), 0, true, 2, false, 0},       // boolean: centre
        {0, 3, TCellData::Error(TCellData::EDivZero), 0, true, 2, false, 0},
        {1, 0, TCellData::Number(-1), date, true, 3, true, 0},        // dates before the epoch
        {1, 1, TCellData::Number(0), date, true, 3, true, 0},
        {1, 2, TCellData::Number(1), date, true, 3, false, 0},
        {1, 3, TCellData::Boolean(false), date, true, 2, true, 0},
        {2, 0, TCellData::Number(-3), red, true, 3, false, 0x0000FF}, // [Red] section's colour
        {2, 1, TCellData::Number(3), red, true, 3, false, 0},
        {2, 2, TCellData::Number(3), themed, true, 3, false, 0},      // no theme entry: default colour
    };
    for (const Case& c : cases)
        put(c.row, c.col, c.value, c.format);
    for (const Case& c : cases)
    {
        CellData d;
        EXPECT_EQ(model.RequestCellData(TCellRefEx(c.row, c.col, sheet), d), c.result);
        EXPECT_FALSE(d.isDefault);
        EXPECT_EQ(d.horAlign, c.horAlign) << c.row << "," << c.col;
        EXPECT_EQ(d.cannotShowDate, c.cannotShowDate) << c.row << "," << c.col;
        EXPECT_EQ(d.textColor, c.textColor) << c.row << "," << c.col;
        EXPECT_NE(d.text, nullptr);
        EXPECT_EQ(ascii(d.fontName), "Arial");
    }

    // Borders and fill.
    put(3, 0, TCellData::Number(1), borders);
    CellData b;
    ASSERT_TRUE(model.RequestCellData(TCellRefEx(3, 0, sheet), b));
    EXPECT_EQ(b.fillColor, 0x00FFFFu);
    EXPECT_EQ(b.topBorder.style, 5);
    EXPECT_EQ(b.topBorder.weight, 3);
    EXPECT_EQ(b.topBorder.color, 0x0000FFu);
    EXPECT_EQ(b.leftBorder.weight, 2);
    EXPECT_EQ(b.bottomBorder.weight, 1);
    EXPECT_EQ(b.rightBorder.weight, 0);

    // An empty cell in a formatted column: fill, no text or font; an empty
    // cell without any format: false and the record untouched.
    CellData col;
    ASSERT_TRUE(model.RequestCellData(TCellRefEx(40, 6, sheet), col));
    EXPECT_FALSE(col.isDefault);
    EXPECT_EQ(col.fillColor, 0x808000u); // palette 21: teal as 0x00BBGGRR
    EXPECT_EQ(col.text, nullptr);
    EXPECT_EQ(col.fontName, nullptr);
    EXPECT_EQ(model.GetCellFormatId(TCellRefEx(40, 6, sheet)), column);
    CellData none;
    EXPECT_FALSE(model.RequestCellData(TCellRefEx(40, 5, sheet), none));
    EXPECT_TRUE(none.isDefault);
    EXPECT_EQ(none.fillColor, 0xFFFFFFu);
    EXPECT_EQ(none.fontSize, 200);
    EXPECT_EQ(model.GetCellFormatId(TCellRefEx(40, 5, sheet)), 0);
    EXPECT_FALSE(model.RequestCellData(TCellRefEx(0, 0, nullptr), none));

    // A damaged format index (past the table): the defaults, no throw.
    put(5, 0, TCellData::Number(2), wb.CellFormatTable().Count() + 5);
    CellData damaged;
    EXPECT_TRUE(model.RequestCellData(TCellRefEx(5, 0, sheet), damaged));
    EXPECT_FALSE(damaged.isDefault);
    EXPECT_EQ(damaged.fillColor, 0xFFFFFFu);
    EXPECT_EQ(damaged.text, nullptr);

    // The active cell's number-format code.
    sheet->SetActiveCell(TCellRef(2, 0));
    CsString code;
    code.append("old");
    model.GetActiveCellNumberFormatString(code);
    EXPECT_EQ(ascii(&code), "0.00;[Red]-0.00");
    model.Reset();
}

} // namespace
