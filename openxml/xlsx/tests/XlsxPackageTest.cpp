// The .xlsx filter's package work: the file test, locating parts, loading
// the sheet list into the engine, and saves over packages and from the blank
// package, checked through our own reader and through openpyxl, lxml and
// xmllint.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/zip/MiniZipWriter.h"
#include "foundation/zip/ZipListing.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/xlsx/TblXFilter.h"
#include "openxml/xlsx/XlsXArchive.h"
#include "openxml/xlsx/XlsxExternalLinks.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxStrict.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace xlsx_package_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsXFilter;
using ORX::zvstring;

const std::string kData = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/";

struct PackageBook
{
    PackageBook() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

class PackageProgress : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int percent) override { values.push_back(percent); }
    void Warn(const zvstring& message) override { warnings.push_back(message); }
    std::vector<unsigned> values;
    std::vector<zvstring> warnings;
};

std::string SheetName(const CWorkbook& workbook, int index)
{
    const CsString& name = workbook.Sheet(index)->Name();
    return name.m_pBuffer ? ORX::ToUtf8(name.m_pBuffer, name.m_ulCount) : std::string();
}

std::vector<std::string> SheetNames(const CWorkbook& workbook)
{
    std::vector<std::string> names;
    for (int i = 0; i < workbook.SheetCount(); ++i)
        names.push_back(SheetName(workbook, i));
    return names;
}

// Loads a package through the filter; the exception's code, 0 when loaded.
int LoadPackage(const std::string& path, CWorkbook& workbook, PackageProgress* progress = nullptr)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
    {
        ADD_FAILURE() << "cannot open " << path;
        return -1000;
    }
    PackageProgress quiet;
    int code = 0;
    try
    {
        TblXFilter filter(false);
        filter.LoadFile(f, workbook, progress ? *progress : quiet);
    }
    catch (const CsException& e)
    {
        code = e.m_code ? e.m_code : -3;
    }
    std::fclose(f);
    return code;
}

// Saves the workbook to out (over source when given) as kind.
void SavePackage(CWorkbook& workbook, const std::string& out, const std::string& source, XlsxKind kind,
                 PackageProgress* progress = nullptr)
{
    FILE* o = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, o);
    FILE* s = source.empty() ? nullptr : std::fopen(source.c_str(), "rb");
    PackageProgress quiet;
    TblXFilter filter(kind);
    try
    {
        if (s)
            filter.WriteFile(o, s, workbook, progress ? *progress : quiet);
        else
            filter.WriteFile(o, workbook, progress ? *progress : quiet);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << "save failed with " << e.m_code;
    }
    if (s)
        std::fclose(s);
    ASSERT_EQ(0, std::fclose(o));
}

// The members of a zip and the text of one, through our package reader.
struct Zip
{
    explicit Zip(const std::string& path) : file(std::fopen(path.c_str(), "rb"))
    {
        if (file)
            package.InitReading(file);
    }
    ~Zip()
    {
        if (file)
            std::fclose(file);
    }
    std::unique_ptr<ORX::minizip::ZipInputStream> open(const char* name)
    {
        zvstring part;
        for (; *name; ++name)
            part.push_back(static_cast<unsigned char>(*name));
        return std::unique_ptr<ORX::minizip::ZipInputStream>(package.getReaderStream(part, false));
    }
    bool has(const char* name) { return open(name) != nullptr; }
    std::string text(const char* name)
    {
        std::unique_ptr<ORX::minizip::ZipInputStream> s = open(name);
        std::string out;
        unsigned char buffer[4096];
        while (s)
        {
            const int32_t n = s->ReadBytes(buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
        }
        return out;
    }
    FILE* file;
    ORX::OfficeOpenXML::ZVZipArchive package;
};

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);)
        out.push_back(line);
    return out;
}

TEST(XlsxFileTest, SignatureAndExtension)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxfile");
    const std::string zip = zvtest::readFile(kData + "three.xlsx");
    const std::string encrypted = zvtest::readFile(kData + "encrypted.xlsx");
    const std::string legacy = zvtest::readFile(ZV_SOURCE_DIR "/formats/storage/tests/data/office/rc4.xls");
    struct Case
    {
        const char* name;
        const std::string* bytes;
        bool supported, macro;
    };
    const std::string three = "PK\3";
    const Case cases[] = {
        {"a.xlsx", &zip, true, false},       {"b.XLSX", &zip, true, false},  {"c.xltx", &zip, true, false},
        {"d.xlsm", &zip, true, true},        {"e.xltm", &zip, true, true},   {"f.XlAm", &zip, true, true},
        {"g.zip", &zip, false, false},       {"noextension", &zip, false, false},
        {"short.xlsx", &three, false, false}, {"enc.xlsx", &encrypted, true, false},
        {"legacy.xlsx", &legacy, false, false}, {"x.y.xlsx.bak", &zip, false, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary) << *c.bytes;
        bool macro = !c.macro;
        EXPECT_EQ(c.supported, TblXFilter::isFileSupported(path.c_str(), macro)) << c.name;
        if (c.supported)
        {
            EXPECT_EQ(c.macro, macro) << c.name;
        }
    }
    bool macro = false;
    EXPECT_FALSE(TblXFilter::isFileSupported((dir + "/absent.xlsx").c_str(), macro));
}

TEST(XlsxPackagePaths, TargetsAndRelationshipParts)
{
    struct Case
    {
        const wchar_t* source;
        const wchar_t* target;
        const wchar_t* part; // null: refused
    };
    const Case cases[] = {
        {L"xl/workbook.xml", L"worksheets/sheet1.xml", L"xl/worksheets/sheet1.xml"},
        {L"xl/workbook.xml", L"/xl/worksheets/sheet1.xml", L"xl/worksheets/sheet1.xml"},
        {L"", L"xl/workbook.xml", L"xl/workbook.xml"},
        {L"workbook.xml", L"sheet.xml", L"sheet.xml"},
        {L"xl/workbook.xml", L"../../etc/passwd", nullptr},
        {L"xl/workbook.xml", L"../x.xml", nullptr},
        {L"xl/workbook.xml", L"./x.xml", nullptr},
        {L"xl/workbook.xml", L"a//b.xml", nullptr},
        {L"xl/workbook.xml", L"a\\b.xml", nullptr},
        {L"xl/workbook.xml", L"", nullptr},
        {L"xl/workbook.xml", L"/", nullptr},
    };
    for (const Case& c : cases)
    {
        if (c.part)
            EXPECT_EQ(zvstring(c.part), XlsXArchive::ResolveTarget(zvstring(c.source), zvstring(c.target)));
        else
            EXPECT_THROW(XlsXArchive::ResolveTarget(zvstring(c.source), zvstring(c.target)), CsException);
    }
    EXPECT_EQ(zvstring(L"xl/worksheets/_rels/sheet1.xml.rels"),
              XlsXArchive::RelationshipsPartOf(zvstring(L"xl/worksheets/sheet1.xml")));
    EXPECT_EQ(zvstring(L"_rels/book.xml.rels"), XlsXArchive::RelationshipsPartOf(zvstring(L"book.xml")));
}

TEST(XlsxLoad, SheetListsOfEveryKind)
{
    struct Case
    {
        const char* file;
        std::vector<std::string> names;
        int chart;   // the chart sheet's index, -1 none
        int active;
        int dateSystem;
        std::vector<uint32_t> states;
    };
    const Case cases[] = {
        {"three.xlsx", {"One", "Two", "Three"}, -1, 2, 1900, {0, 0, 1}},
        {"openpyxl.xlsx", {"Data", "Hidden", "Chart", "Last"}, 2, 3, 1904, {0, 1, 0, 0}},
        {"lo.xlsx", {"Alpha", "Beta", "Gamma"}, -1, 0, 1900, {0, 1, 0}},
        {"lo.xltx", {"Alpha", "Beta", "Gamma"}, -1, 0, 1900, {0, 1, 0}},
        {"template.xltx", {"T1", "T2"}, -1, 0, 1900, {0, 0}},
        {"macro.xlsm", {"Code"}, -1, 0, 1900, {0}},
        {"malformed-loop.xlsx", {"A"}, -1, 0, 1900, {0}},
    };
    for (const Case& c : cases)
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(kData + c.file, *book.workbook)) << c.file;
        EXPECT_EQ(c.names, SheetNames(*book.workbook)) << c.file;
        for (int i = 0; i < book.workbook->SheetCount(); ++i)
        {
            const ISpreadSheet* sheet = book.workbook->Sheet(i);
            EXPECT_EQ(i == c.chart, sheet->GetSheetType() == ISpreadSheet::EChartSheet) << c.file << " " << i;
            const auto* record = dynamic_cast<const SheetOpaqueFilterData*>(sheet->GetOpaqueFilterData(0));
            ASSERT_NE(nullptr, record);
            EXPECT_EQ(c.states[static_cast<size_t>(i)], record->state) << c.file << " " << i;
        }
        EXPECT_EQ(c.active, book.workbook->GetActiveSheetIndex()) << c.file;
        EXPECT_EQ(c.dateSystem, static_cast<int>(book.workbook->GetDateSystem())) << c.file;
    }
}

TEST(XlsxLoad, KeptWorkbookElementsAndSheetRelationships)
{
    PackageBook book;
    ASSERT_EQ(0, LoadPackage(kData + "three.xlsx", *book.workbook));
    const auto* record = dynamic_cast<const BookOpaqueFilterData*>(book.workbook->GetOpaqueFilterData(0));
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(record->book[kBookDefinedNames]);
    EXPECT_TRUE(record->book[kBookCalcPr]);
    EXPECT_TRUE(record->book[kBookWorkbookPr]);
    EXPECT_FALSE(record->book[kBookPivotCaches]);
    ASSERT_TRUE(record->book[kBookDefinedNames]);
    EXPECT_EQ(2u, record->book[kBookDefinedNames]->Children().size());
    EXPECT_EQ(zvstring(L"Ann"), book.workbook->Sharing().userName);
    EXPECT_TRUE(book.workbook->Sharing().readOnlyRecommended);
    const auto* two = dynamic_cast<const SheetOpaqueFilterData*>(book.workbook->Sheet(1)->GetOpaqueFilterData(0));
    ASSERT_NE(nullptr, two);
    ASSERT_TRUE(two->relationships);
    EXPECT_EQ(1u, two->relationships->size());
    EXPECT_EQ(zvstring(L"rId2"), two->relationshipId);
    const auto* one = dynamic_cast<const SheetOpaqueFilterData*>(book.workbook->Sheet(0)->GetOpaqueFilterData(0));
    ASSERT_NE(nullptr, one);
    EXPECT_FALSE(one->relationships);
}

// Defined names go into the engine before the cells' formulas: local names
// at the engine sheet of their entry (a dialog sheet between them has
// none), "_xlnm." names as built-in names, hidden flags. Names the engine
// cannot hold stay in the part only, with a warning, and so do the
// formulas that use them (with their values); the rest recalculate. A save
// writes every name back as it was read.
TEST(XlsxLoad, DefinedNamesIntoTheEngine)
{
    PackageBook book;
    PackageProgress progress;
    ASSERT_EQ(0, LoadPackage(kData + "names-cases.xlsx", *book.workbook, &progress));
    EXPECT_NE(progress.warnings.end(), std::find(progress.warnings.begin(), progress.warnings.end(),
                                                 zvstring(L"7 defined names kept in the file but not loaded")));
    EXPECT_NE(progress.warnings.end(),
              std::find(progress.warnings.begin(), progress.warnings.end(), zvstring(L"2 formulas kept as text")));
    const NameLinkTable& names = book.workbook->NameTable();
    struct Expected
    {
        const char* text;
        int sheet, builtIn, hidden;
    } expected[] = {{"Late", 0, 0, 0}, {"Early", 0, 0, 0}, {"Twice", 0, 0, 0},
                    {"Twice", 2, 0, 0}, {"Print_Area", 2, 1, 0}, {"_FilterDatabase", 1, 1, 1}};
    ASSERT_EQ(sizeof expected / sizeof expected[0], names.Table().records.count());
    for (uint32_t i = 0; i < names.Table().records.count(); ++i)
    {
        const XlName* name = dynamic_cast<const XlName*>(names.Table().records.at(i));
        ASSERT_NE(nullptr, name);
        std::unique_ptr<CsString> text(names.getDisplayText(i + 1));
        EXPECT_EQ(expected[i].text, ORX::ToUtf8(text->m_pBuffer, text->m_ulCount)) << i;
        EXPECT_EQ(expected[i].sheet, name->sheet) << i;
        EXPECT_EQ(expected[i].builtIn, name->builtIn) << i;
        EXPECT_EQ(expected[i].hidden, name->hidden) << i;
        EXPECT_GT(name->cce, 0) << i;
    }

    TB_DependencyRecalcEngine recalculation;
    recalculation.Init(*book.workbook);
    recalculation.GlobalRecalculate(*book.workbook);
    auto value = [&book](int sheet, int row, int col) {
        TCell cell(row, col);
        return book.workbook->Sheet(sheet)->GetCellCopy(cell) && cell.value.type == TCellData::ENumber
                   ? cell.value.GetNumber()
                   : -1;
    };
    EXPECT_EQ(50, value(0, 0, 1)); // Late*10, Late = Early+1 defined after it
    EXPECT_EQ(2, value(0, 0, 2));  // a name left out: kept as text with its value
    EXPECT_EQ(3, value(0, 0, 3));
    EXPECT_EQ(8, value(0, 0, 4));  // the workbook's Twice, whatever the case
    EXPECT_EQ(6, value(1, 0, 0));  // More's own Twice

    const std::string dir = zvtest::makeTempDir("zv-xlsxdefinednames");
    SavePackage(*book.workbook, dir + "/saved.xlsx", kData + "names-cases.xlsx", XlsxKind::Workbook);
    Zip in(kData + "names-cases.xlsx"), out(dir + "/saved.xlsx");
    const std::string before = in.text("xl/workbook.xml"), after = out.text("xl/workbook.xml");
    for (const char* kept : {"<definedName name=\"Broken\">#REF!</definedName>",
                             "<definedName name=\"Outside\">[1]Sheet1!$A$1</definedName>",
                             "<definedName name=\"OnDialog\" localSheetId=\"1\">Cases!$A$1</definedName>",
                             "<definedName name=\"TWICE\">Cases!$A$2</definedName>"})
    {
        EXPECT_NE(std::string::npos, before.find(kept)) << kept;
        EXPECT_NE(std::string::npos, after.find(kept)) << kept << "\n" << after;
    }
}

// A sheet removed in the session takes its own names along: no other sheet
// gets its print area or its local name, and nothing stands in for them in
// the saved list, where names are held by their text.
TEST(XlsxSave, ARemovedSheetTakesItsNamesAlong)
{
    PackageBook book;
    ASSERT_EQ(0, LoadPackage(kData + "names-cases.xlsx", *book.workbook));
    ASSERT_GE(book.workbook->SheetCount(), 2);
    book.workbook->DeleteWorksheet(1); // "More", with its own Twice and print area
    const std::string dir = zvtest::makeTempDir("zv-xlsxremovednames");
    // Saved over the file read, and as a new package (as a workbook read
    // from another format is).
    for (const std::string& source : {kData + "names-cases.xlsx", std::string()})
    {
        SCOPED_TRACE(source);
        SavePackage(*book.workbook, dir + "/saved.xlsx", source, XlsxKind::Workbook);
        const std::string after = Zip(dir + "/saved.xlsx").text("xl/workbook.xml");
        EXPECT_EQ(std::string::npos, after.find("Print_Area")) << after;
        EXPECT_EQ(std::string::npos, after.find("_Removed")) << after;
        EXPECT_EQ(std::string::npos, after.find("<definedName name=\"Twice\" localSheetId")) << after;
        EXPECT_NE(std::string::npos, after.find("<definedName name=\"Twice\">")) << after;
    }

    // Names made in the session, on a workbook saved as a new package.
    PackageBook made;
    CsString second;
    for (const char* c = "B"; *c; ++c)
        second.append(static_cast<unsigned short>(*c));
    made.workbook->InsertWorksheet(second, 1);
    XlNameTable table;
    for (const auto& d : {std::make_pair("loc", 2), std::make_pair("all", 0)})
    {
        XlHeader header(0x18, 0, 0);
        std::unique_ptr<XlName> name(new XlName(header));
        std::unique_ptr<XlString> text(new XlString);
        text->setString(d.first);
        name->setName(text.release());
        name->sheet = static_cast<int16_t>(d.second);
        name->setFormula(new unsigned char[3]{0x1E, 1, 0}, 3); // the number 1
        name->cce = 3;
        table.append(name.release());
    }
    made.workbook->NameTable().populate(table);
    made.workbook->DeleteWorksheet(1);
    SavePackage(*made.workbook, dir + "/made.xlsx", std::string(), XlsxKind::Workbook);
    const std::string list = Zip(dir + "/made.xlsx").text("xl/workbook.xml");
    EXPECT_EQ(std::string::npos, list.find("loc")) << list;
    EXPECT_NE(std::string::npos, list.find("<definedName name=\"all\">1</definedName>")) << list;
}

TEST(XlsxLoad, ProgressSequence)
{
    PackageBook book;
    PackageProgress progress;
    ASSERT_EQ(0, LoadPackage(kData + "macro.xlsm", *book.workbook, &progress));
    EXPECT_EQ((std::vector<unsigned>{3, 7, 10, 14, 17, 21, 25, 85, 100, 100}), progress.values);
    PackageBook three;
    PackageProgress more;
    ASSERT_EQ(0, LoadPackage(kData + "three.xlsx", *three.workbook, &more));
    EXPECT_EQ((std::vector<unsigned>{3, 7, 10, 14, 17, 21, 25, 45, 50, 70, 75, 95, 100, 100}), more.values);
}

TEST(XlsxLoad, MalformedPackages)
{
    struct Case
    {
        const char* file;
        int code;
    };
    const Case cases[] = {
        {"malformed-noworkbook.xlsx", -6},
        {"malformed-dotdot.xlsx", 1},
        {"malformed-notzip.xlsx", -20},
        {"malformed-truncated.xlsx", -20},
        // Relationship types of neither the transitional nor the strict
        // names: no sheet is found, and the workbook is not shown empty.
        {"unknown-names.xlsx", -6},
    };
    for (const Case& c : cases)
    {
        PackageBook book;
        EXPECT_EQ(c.code, LoadPackage(kData + c.file, *book.workbook)) << c.file;
    }
}

// The strict names of attribute values in their transitional forms, and
// nothing else changed.
TEST(XlsxStrict, TransitionalNames)
{
    const struct
    {
        const char* strict;
        const char* transitional;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<workbook conformance=\"strict\" xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\" "
         "xmlns:r='http://purl.oclc.org/ooxml/officeDocument/relationships'/>",
         "<?xml version=\"1.0\"?>\n<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'/>"},
        {"<Relationship Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet\"/><Relationship "
         "Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties\"/>",
         "<Relationship Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\"/>"
         "<Relationship Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\"/>"},
        {"<a:t xmlns:a=\"http://purl.oclc.org/ooxml/drawingml/main\" xmlns:c=\"http://purl.oclc.org/ooxml/drawingml/chart\"/>",
         "<a:t xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/>"},
        // A cell's text, a name the table lacks, a longer name and a
        // conformance on a child stay as they are.
        {"<t>http://purl.oclc.org/ooxml/spreadsheetml/main</t><x v=\"http://purl.oclc.org/ooxml/other/main\" "
         "w=\"http://purl.oclc.org/ooxml/spreadsheetml/mainly\" conformance=\"strict\"/>",
         "<t>http://purl.oclc.org/ooxml/spreadsheetml/main</t><x v=\"http://purl.oclc.org/ooxml/other/main\" "
         "w=\"http://purl.oclc.org/ooxml/spreadsheetml/mainly\" conformance=\"strict\"/>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.transitional, TransitionalNames(c.strict)) << c.strict;
}

// A strict package made from LibreOffice's transitional one reads as that
// one; a transitional package has no copy made.
TEST(XlsxStrict, StrictPackageReadAsItsTransitionalForm)
{
    FILE* plain = std::fopen((kData + "strict-lo.xlsx").c_str(), "rb");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(TransitionalPackage::Of(plain));
    std::fclose(plain);
    PackageBook strict, transitional;
    ASSERT_EQ(0, LoadPackage(kData + "strict.xlsx", *strict.workbook));
    ASSERT_EQ(0, LoadPackage(kData + "strict-lo.xlsx", *transitional.workbook));
    ASSERT_EQ(3, strict.workbook->SheetCount());
    for (int s = 0; s < 3; ++s)
    {
        const ISpreadSheet& a = *strict.workbook->Sheet(s);
        const ISpreadSheet& b = *transitional.workbook->Sheet(s);
        EXPECT_EQ(std::string(ORX::ToUtf8(b.Name().m_pBuffer, b.Name().m_ulCount)),
                  ORX::ToUtf8(a.Name().m_pBuffer, a.Name().m_ulCount));
        EXPECT_EQ(b.GetCellCount(), a.GetCellCount()) << s;
    }
}

TEST(XlsxOpen, EncryptedPackages)
{
    struct Case
    {
        const char* file;
        const wchar_t* password;
        int status;
    };
    const Case cases[] = {
        {"encrypted-default.xlsx", L"", 0},
        {"encrypted.xlsx", L"", -1},
        {"encrypted.xlsx", L"Zelvane-XLSX", 0},
        {"encrypted.xlsx", L"wrong", -2},
        {"lo.xlsx", L"", 0},
    };
    for (const Case& c : cases)
    {
        PackageBook book;
        FILE* f = std::fopen((kData + c.file).c_str(), "rb");
        ASSERT_NE(nullptr, f);
        XlsxOpenResult result;
        XlsxOpenWorkbook(f, zvstring(c.password), *book.workbook, result);
        std::fclose(f);
        EXPECT_EQ(c.status, result.status) << c.file;
        if (c.status == 0)
        {
            EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta", "Gamma"}), SheetNames(*book.workbook)) << c.file;
        }
    }
}

TEST(XlsxRestrictions, FileSharing)
{
    TblXFilter filter(false);
    FILE* f = std::fopen((kData + "three.xlsx").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    bool reserved = false, recommended = false;
    EXPECT_EQ(0, filter.CheckRestrictions(&f, reserved, recommended));
    EXPECT_TRUE(reserved);
    EXPECT_TRUE(recommended);
    // The verifier in the fixture is the one make_fixtures.py computes for "Zelvane".
    EXPECT_TRUE(filter.ModifyAllowed(f, zvstring(L"Zelvane")));
    EXPECT_FALSE(filter.ModifyAllowed(f, zvstring(L"zelvane")));
    EXPECT_FALSE(filter.ModifyAllowed(f, zvstring(L"")));
    std::fclose(f);
    f = std::fopen((kData + "lo.xlsx").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0, filter.CheckRestrictions(&f, reserved, recommended));
    EXPECT_FALSE(reserved);
    EXPECT_FALSE(recommended);
    EXPECT_TRUE(filter.ModifyAllowed(f, zvstring(L"anything")));
    std::fclose(f);
}

// A window's first tab (firstSheet) follows its sheet through removals and
// moves and never rests past the sheets or on a hidden one.
TEST(XlsxSave, FirstSheetStaysOnAShownSheet)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-xlsxfirstsheet");
    const std::string source = dir + "/four.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, openpyxl\n"
                                     "wb = openpyxl.Workbook()\n"
                                     "wb.active.title = 'Sheet1'\n"
                                     "for n in ('Sheet2', 'Sheet3', 'Sheet4'):\n"
                                     "    wb.create_sheet(n)\n"
                                     "wb['Sheet2'].sheet_state = 'hidden'\n"
                                     "wb.views[0].firstSheet = 2\n"
                                     "wb.save(sys.argv[1])\n",
                                     source}));
    struct Case
    {
        const char* name;
        std::vector<int> removed; // sheet indexes, in order
        int moveFrom, moveTo;     // -1: no move
        const char* first;
    };
    const Case cases[] = {
        {"kept.xlsx", {}, -1, -1, "firstSheet=\"2\""},
        {"before.xlsx", {0}, -1, -1, "firstSheet=\"1\""},
        {"itself.xlsx", {2}, -1, -1, "firstSheet=\"2\""},
        {"afterall.xlsx", {3, 2}, -1, -1, "firstSheet=\"0\""},
        {"moved.xlsx", {}, 2, 0, "firstSheet=\"0\""},
        {"hiddenmoved.xlsx", {}, 1, 3, "firstSheet=\"1\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(source, *book.workbook));
        for (int index : c.removed)
            book.workbook->DeleteWorksheet(index);
        if (c.moveFrom >= 0)
            book.workbook->ReorderWorksheet(c.moveFrom, c.moveTo);
        const std::string out = dir + "/" + c.name;
        SavePackage(*book.workbook, out, source, XlsxKind::Workbook);
        const std::string workbook = Zip(out).text("xl/workbook.xml");
        EXPECT_NE(std::string::npos, workbook.find(c.first)) << workbook;
    }
}

TEST(XlsxSave, OverThreeSheetsWithOneDeleted)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxsave");
    PackageBook book;
    ASSERT_EQ(0, LoadPackage(kData + "three.xlsx", *book.workbook));
    book.workbook->DeleteWorksheet(1); // "Two", with the drawing
    book.workbook->SetActiveSheetIndex(1);
    const std::string out = dir + "/two.xlsx";
    SavePackage(*book.workbook, out, kData + "three.xlsx", XlsxKind::Workbook);
    Zip zip(out);
    EXPECT_TRUE(zip.has("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(zip.has("xl/worksheets/sheet2.xml"));
    EXPECT_FALSE(zip.has("xl/worksheets/_rels/sheet2.xml.rels"));
    EXPECT_TRUE(zip.has("xl/worksheets/sheet3.xml"));
    EXPECT_FALSE(zip.has("xl/calcChain.xml"));
    EXPECT_TRUE(zip.has("xl/dialogsheets/sheet1.xml"));
    const std::string types = zip.text("[Content_Types].xml");
    EXPECT_EQ(std::string::npos, types.find("calcChain"));
    EXPECT_EQ(std::string::npos, types.find("/xl/worksheets/sheet2.xml"));
    EXPECT_NE(std::string::npos, types.find("/xl/worksheets/sheet3.xml"));
    const std::string workbook = zip.text("xl/workbook.xml");
    // The dialog sheet keeps its place; ids follow the positions.
    const size_t one = workbook.find("<sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\">");
    const size_t dialog = workbook.find("<sheet name=\"Dialog\" sheetId=\"2\" r:id=\"rId9\">");
    const size_t three = workbook.find("<sheet name=\"Three\" sheetId=\"3\" state=\"hidden\" r:id=\"rId3\">");
    EXPECT_TRUE(one < dialog && dialog < three && three != std::string::npos) << workbook;
    EXPECT_NE(std::string::npos, workbook.find("activeTab=\"1\"")) << workbook;
    EXPECT_NE(std::string::npos, workbook.find("reservationPassword=")) << workbook;
    EXPECT_NE(std::string::npos, workbook.find("<definedName name=\"Total\">One!$A$1:$B$2</definedName>")) << workbook;
    const std::string rels = zip.text("xl/_rels/workbook.xml.rels");
    EXPECT_EQ(std::string::npos, rels.find("calcChain"));
    EXPECT_EQ(std::string::npos, rels.find("sheet2.xml\""));

    // A new sheet takes the first free part name.
    CsString four;
    for (const char* c = "Four"; *c; ++c)
        four.append(static_cast<unsigned short>(*c));
    book.workbook->InsertWorksheet(four, 3);
    const std::string again = dir + "/again.xlsx";
    SavePackage(*book.workbook, again, out, XlsxKind::Workbook);
    Zip zip2(again);
    EXPECT_TRUE(zip2.has("xl/worksheets/sheet2.xml"));
    PackageBook back;
    ASSERT_EQ(0, LoadPackage(again, *back.workbook));
    EXPECT_EQ((std::vector<std::string>{"One", "Three", "Four"}), SheetNames(*back.workbook));
}

TEST(XlsxSave, UnknownWorkbookElementsAndIgnorableList)
{
    // Elements of later versions and markup-compatibility blocks come back in
    // their places; the ignorable list keeps the prefixes still used, each
    // declared on the root, and drops the one nothing uses (xr6).
    const std::string dir = zvtest::makeTempDir("zv-xlsxignorable");
    PackageBook book;
    ASSERT_EQ(0, LoadPackage(kData + "ignorable.xlsx", *book.workbook));
    const std::string out = dir + "/saved.xlsx";
    SavePackage(*book.workbook, out, kData + "ignorable.xlsx", XlsxKind::Workbook);
    Zip zip(out);
    const std::string workbook = zip.text("xl/workbook.xml");
    const size_t root = workbook.find("<workbook ");
    const size_t rootEnd = workbook.find('>', root);
    ASSERT_NE(std::string::npos, rootEnd) << workbook;
    const std::string tag = workbook.substr(root, rootEnd - root);
    EXPECT_NE(std::string::npos, tag.find(" mc:Ignorable=\"x15 xr\"")) << tag;
    EXPECT_NE(std::string::npos, tag.find(" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""))
        << tag;
    EXPECT_NE(std::string::npos,
              tag.find(" xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\""));
    EXPECT_NE(std::string::npos,
              tag.find(" xmlns:xr=\"http://schemas.microsoft.com/office/spreadsheetml/2014/revision\""));
    EXPECT_EQ(std::string::npos, tag.find("xr6"));
    const size_t pr = workbook.find("<workbookPr");
    const size_t block = workbook.find("<mc:AlternateContent");
    const size_t absPath = workbook.find("<x15ac:absPath");
    const size_t revision = workbook.find("<xr:revisionPtr");
    const size_t sheets = workbook.find("<sheets>");
    const size_t later = workbook.find("<x15:later");
    const size_t calc = workbook.find("<calcPr");
    EXPECT_TRUE(pr < block && block < absPath && absPath < revision && revision < sheets && sheets < later &&
                later < calc && calc != std::string::npos)
        << workbook;
    // Read again: the same elements are kept once more.
    PackageBook back;
    ASSERT_EQ(0, LoadPackage(out, *back.workbook));
    const auto* record = dynamic_cast<const BookOpaqueFilterData*>(back.workbook->GetOpaqueFilterData(0));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(3u, record->unknown.size());
    EXPECT_EQ(zvstring(L"x15 xr"), record->ignorable);
}

TEST(XlsxSave, MacroProjectKeptOrRemoved)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxmacro");
    for (XlsxKind kind : {XlsxKind::Workbook, XlsxKind::MacroWorkbook})
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(kData + "macro.xlsm", *book.workbook));
        const std::string out = dir + (kind == XlsxKind::Workbook ? "/plain.xlsx" : "/macro.xlsm");
        SavePackage(*book.workbook, out, kData + "macro.xlsm", kind);
        Zip zip(out);
        const bool macro = kind == XlsxKind::MacroWorkbook;
        EXPECT_EQ(macro, zip.has("xl/vbaProject.bin"));
        const std::string types = zip.text("[Content_Types].xml");
        EXPECT_EQ(macro, types.find("PartName=\"/xl/vbaProject.bin\"") != std::string::npos) << types;
        EXPECT_EQ(macro, types.find("macroEnabled.main+xml") != std::string::npos) << types;
        EXPECT_EQ(macro, zip.text("xl/_rels/workbook.xml.rels").find("vbaProject") != std::string::npos);
    }
}

TEST(XlsxSave, FromTheBlankPackage)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxblank");
    PackageBook book;
    CsString name;
    for (const char* c = "Second"; *c; ++c)
        name.append(static_cast<unsigned short>(*c));
    book.workbook->InsertWorksheet(name, 1);
    book.workbook->SetDateSystem(1904);
    const std::string out = dir + "/new.xlsx";
    SavePackage(*book.workbook, out, std::string(), XlsxKind::Workbook);
    Zip zip(out);
    EXPECT_TRUE(zip.has("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(zip.has("xl/worksheets/sheet2.xml"));
    EXPECT_FALSE(zip.has("xl/worksheets/sheet3.xml"));
    EXPECT_TRUE(zip.has("xl/theme/theme1.xml"));
    const std::string workbook = zip.text("xl/workbook.xml");
    EXPECT_NE(std::string::npos, workbook.find("<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" "
                                               "rupBuild=\"4505\">"))
        << workbook;
    EXPECT_NE(std::string::npos, workbook.find("<workbookPr date1904=\"1\">")) << workbook;
    EXPECT_EQ(std::string::npos, workbook.find("bookViews")) << workbook;
    PackageBook back;
    ASSERT_EQ(0, LoadPackage(out, *back.workbook));
    EXPECT_EQ(SheetNames(*book.workbook), SheetNames(*back.workbook));
    EXPECT_EQ(CWorkbook::E1904, back.workbook->GetDateSystem());
}

// The number in a sheet's cell, NaN when it holds none.
double SheetNumber(const CWorkbook& workbook, int sheet, int row, int column)
{
    TCell cell(row, column);
    if (!workbook.Sheet(sheet)->GetCellCopy(cell) || cell.value.type != TCellData::ENumber)
        return std::nan("");
    return cell.value.GetNumber();
}

// Whether two packages hold the same members with the same bytes, but for
// the core properties' creation and modification times (a save's own);
// else the first member that differs.
std::string SamePackages(const std::string& a, const std::string& b, const std::string& dir)
{
    static int count = 0;
    const std::string out = dir + "/same-" + std::to_string(++count) + ".txt";
    zvtest::runCommand({ZV_PYTHON, "-c",
                        "import re, sys, zipfile\n"
                        "def members(p):\n"
                        "    z = zipfile.ZipFile(p)\n"
                        "    return [(i.filename, re.sub(rb'(<dcterms:(created|modified)[^>]*>)[^<]*', rb'\\1',\n"
                        "             z.read(i))) for i in z.infolist()]\n"
                        "x, y = members(sys.argv[1]), members(sys.argv[2])\n"
                        "print('same' if x == y else next((m[0] for m, n in zip(x, y) if m != n), 'count'))\n",
                        a, b},
                       out);
    return zvtest::readFile(out);
}

// More sheets than the save writes at once, each with cells of its own,
// small ones alone or beside large ones (whose rows are written by several
// threads, fewer sheets at a time): every sheet comes back as it was, and
// two saves are the same bytes (but for the times each save states).
TEST(XlsxSave, ManySheetsEachComeBack)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxmany");
    struct Case
    {
        int sheets;
        int large; // sheets (the first ones) of 40,000 cells and more
    };
    for (const Case& c : {Case{13, 0}, Case{6, 3}})
    {
        SCOPED_TRACE(c.large);
        const auto cells = [&c](int k) { return k < c.large ? 40000 + 7 * k : 300 * (k + 1); };
        PackageBook book;
        for (int k = 1; k < c.sheets; ++k)
        {
            CsString name;
            for (char ch : "S" + std::to_string(k))
                name.append(static_cast<unsigned short>(ch));
            book.workbook->InsertWorksheet(name, k);
        }
        for (int k = 0; k < c.sheets; ++k)
            for (int i = 0; i < cells(k); ++i)
            {
                TCell cell(i / 7, i % 7);
                cell.value = TCellData::Number(k * 100000 + i + 0.25);
                book.workbook->Sheet(k)->SetCellL(cell);
            }
        SavePackage(*book.workbook, dir + "/one.xlsx", std::string(), XlsxKind::Workbook);
        SavePackage(*book.workbook, dir + "/two.xlsx", std::string(), XlsxKind::Workbook);
        EXPECT_EQ("same\n", SamePackages(dir + "/one.xlsx", dir + "/two.xlsx", dir));
        PackageBook back;
        ASSERT_EQ(0, LoadPackage(dir + "/one.xlsx", *back.workbook));
        ASSERT_EQ(c.sheets, back.workbook->SheetCount());
        for (int k = 0; k < c.sheets; ++k)
        {
            const int last = cells(k) - 1;
            EXPECT_EQ(last + 1, back.workbook->Sheet(k)->GetCellCount()) << k;
            for (int i : {0, last / 2, last})
                EXPECT_EQ(k * 100000 + i + 0.25, SheetNumber(*back.workbook, k, i / 7, i % 7)) << k << " " << i;
        }
    }
}

// Two sheets naming one part: the later sheet gets a part of its own, so
// each keeps its cells (an edit of the second does not reach the first) and
// the package holds every member once. A part inside another's name cannot
// be written: the save fails with 1 and writes nothing.
TEST(XlsxSave, SheetsNamingOnePartOrAFolderOfAnother)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxsamepart");
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(kData + "samepart.xlsx", *book.workbook));
        ASSERT_EQ(2, book.workbook->SheetCount());
        TCell cell(0, 0);
        cell.value = TCellData::Number(22222.5);
        book.workbook->Sheet(1)->SetCellL(cell);
        SavePackage(*book.workbook, dir + "/same.xlsx", kData + "samepart.xlsx", XlsxKind::Workbook);
        PackageBook back;
        ASSERT_EQ(0, LoadPackage(dir + "/same.xlsx", *back.workbook));
        ASSERT_EQ(2, back.workbook->SheetCount());
        EXPECT_EQ(1, SheetNumber(*back.workbook, 0, 0, 0));
        EXPECT_EQ(22222.5, SheetNumber(*back.workbook, 1, 0, 0));
        FILE* saved = std::fopen((dir + "/same.xlsx").c_str(), "rb");
        ASSERT_TRUE(saved);
        std::set<std::string> names;
        for (const ORX::minizip::ZipListEntry& member : ORX::minizip::ListZipArchive(saved))
            EXPECT_TRUE(names.insert(member.name).second) << member.name;
        std::fclose(saved);
    }

    PackageBook book;
    ASSERT_EQ(0, LoadPackage(kData + "partfolder.xlsx", *book.workbook));
    const std::string out = dir + "/folder.xlsx";
    FILE* o = std::fopen(out.c_str(), "w+b");
    FILE* s = std::fopen((kData + "partfolder.xlsx").c_str(), "rb");
    ASSERT_TRUE(o && s);
    PackageProgress quiet;
    int code = 0;
    try
    {
        TblXFilter(XlsxKind::Workbook).WriteFile(o, s, *book.workbook, quiet);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    std::fclose(s);
    std::fclose(o);
    EXPECT_EQ(1, code);
    EXPECT_EQ(std::string(), zvtest::readFile(out));
}

// A sheet whose part cannot be written (a cell naming a formula the table
// lacks) fails the save with that sheet's error, whether the sheets before
// it are stored already or it is the first, and whether later sheets fail
// too, over a package and from the blank one.
TEST(XlsxSave, AFailedSheetFailsTheSaveWithItsError)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxfailedsheet");
    // Sheets of 40,000 cells have their rows written on several threads; the
    // failing cell is then in a batch written on one of them.
    for (int cells : {20000, 40000})
        for (const std::vector<int>& failing : {std::vector<int>{2}, std::vector<int>{0}, std::vector<int>{1, 4}})
            for (const std::string& source : {std::string(), kData + "three.xlsx"})
            {
                SCOPED_TRACE(std::to_string(cells) + " " + std::to_string(failing[0]) +
                             (source.empty() ? " blank" : " over a package"));
                PackageBook book;
                for (int k = 1; k < 6; ++k)
                {
                    CsString name;
                    for (char c : "S" + std::to_string(k))
                        name.append(static_cast<unsigned short>(c));
                    book.workbook->InsertWorksheet(name, k);
                }
                for (int k = 0; k < 6; ++k)
                    for (int i = 0; i < cells; ++i)
                    {
                        TCell cell(i / 10, i % 10);
                        cell.value = TCellData::Number(k * 100000 + i + 0.5);
                        book.workbook->Sheet(k)->SetCellL(cell);
                    }
                for (int k : failing)
                {
                    TCell cell(cells == 20000 ? 5000 : 2500, 3);
                    cell.value = TCellData::Number(1);
                    cell.formulaIndex = 1000000;
                    book.workbook->Sheet(k)->SetCellL(cell);
                }
                const std::string out = dir + "/failed.xlsx";
                FILE* o = std::fopen(out.c_str(), "w+b");
                FILE* s = source.empty() ? nullptr : std::fopen(source.c_str(), "rb");
                ASSERT_TRUE(o && (source.empty() || s));
                PackageProgress quiet;
                int code = 0;
                try
                {
                    TblXFilter filter(XlsxKind::Workbook);
                    if (s)
                        filter.WriteFile(o, s, *book.workbook, quiet);
                    else
                        filter.WriteFile(o, *book.workbook, quiet);
                }
                catch (const CsException& e)
                {
                    code = e.m_code;
                }
                if (s)
                    std::fclose(s);
                std::fclose(o);
                EXPECT_EQ(22541, code);
                // From the blank package nothing reaches the destination; over a
                // package the members before the failed one may be there, as on
                // any failure of the rewrite (the host writes beside the file
                // and drops what a failed save left).
                if (source.empty())
                {
                    EXPECT_EQ(0u, zvtest::readFile(out).size());
                }
            }
}

TEST(XlsxSave, ProgressUnitsFollowTheCellCount)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsxunits");
    for (int cells : {19999, 25000})
    {
        PackageBook book;
        ISpreadSheet* sheet = book.workbook->Sheet(0);
        for (int i = 0; i < cells; ++i)
        {
            TCell cell(i / 200, i % 200);
            cell.value = TCellData::Number(i);
            sheet->SetCellL(cell);
        }
        PackageProgress progress;
        SavePackage(*book.workbook, dir + "/units.xlsx", std::string(), XlsxKind::Workbook, &progress);
        // U = 1: three units (the first ends at a third); U = 2: four.
        const std::vector<unsigned> expected =
            cells == 19999 ? std::vector<unsigned>{5, 11, 16, 22, 27, 33, 66, 75, 83, 91, 100}
                           : std::vector<unsigned>{4, 8, 12, 16, 20, 25, 75, 81, 87, 93, 100};
        EXPECT_EQ(expected, progress.values) << cells;
    }
}

// Saves over each fixture, then has openpyxl, lxml and xmllint read the
// result (check_saved.py).
TEST(XlsxSave, OthersReadTheSavedPackages)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-xlsxothers");
    struct Case
    {
        const char* file;
        XlsxKind kind;
        std::vector<std::string> facts;
        std::vector<std::string> office; // what LibreOffice shows of the saved package
    };
    const Case cases[] = {
        {"three.xlsx", XlsxKind::Workbook,
         {"sheet One visible", "sheet Three hidden", "name Total One!$A$1:$B$2", "epoch 1900", "valid xl/styles.xml",
          "same xl/dialogsheets/sheet1.xml", "same xl/drawings/drawing1.xml", "same _rels/.rels"},
         {"sheet One visible", "sheet Dialog visible", "sheet Two visible", "sheet Three hidden", "name Total",
          "epoch 1900"}},
        {"openpyxl.xlsx", XlsxKind::Workbook,
         {"sheet Data visible", "sheet Hidden hidden", "chart Chart", "sheet Last visible", "name Answer Data!$A$1",
          "epoch 1904", "same xl/chartsheets/sheet1.xml", "same xl/theme/theme1.xml", "same docProps/app.xml"},
         {"sheet Data visible", "sheet Hidden hidden", "sheet Chart visible", "sheet Last visible", "name Answer",
          "epoch 1904"}},
        {"lo.xlsx", XlsxKind::Workbook,
         {"sheet Alpha visible", "sheet Beta hidden", "sheet Gamma visible", "name First Alpha!$A$1", "epoch 1900",
          "valid xl/styles.xml", "valid xl/sharedStrings.xml", "valid xl/worksheets/sheet1.xml"},
         {"sheet Alpha visible", "sheet Beta hidden", "sheet Gamma visible", "name First", "epoch 1900"}},
        {"lo.xltx", XlsxKind::Template, {"sheet Alpha visible", "sheet Beta hidden", "epoch 1900"},
         {"sheet Alpha visible", "sheet Beta hidden", "sheet Gamma visible"}},
        {"macro.xlsm", XlsxKind::MacroWorkbook, {"sheet Code visible", "same xl/vbaProject.bin"}, {"sheet Code visible"}},
        {"template.xltx", XlsxKind::Template, {"sheet T1 visible", "sheet T2 visible"},
         {"sheet T1 visible", "sheet T2 visible"}},
        {"ignorable.xlsx", XlsxKind::Workbook, {"sheet Only visible", "epoch 1900"}, {"sheet Only visible"}},
    };
    std::vector<std::string> saved;
    for (const Case& c : cases)
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(kData + c.file, *book.workbook)) << c.file;
        // Names that stay apart after conversion (lo.xlsx and lo.xltx).
        const std::string out = dir + "/" + std::to_string(saved.size()) + "-" + c.file;
        saved.push_back(out);
        SavePackage(*book.workbook, out, kData + c.file, c.kind);
        std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/check_saved.py", out,
                                         kData + c.file, "[Content_Types].xml", "xl/workbook.xml",
                                         "xl/_rels/workbook.xml.rels", "xl/calcChain.xml", "xl/styles.xml",
                                         "xl/sharedStrings.xml"};
        for (int i = 1; i <= 4; ++i)
        {
            argv.push_back("xl/worksheets/sheet" + std::to_string(i) + ".xml");
            argv.push_back("xl/worksheets/_rels/sheet" + std::to_string(i) + ".xml.rels");
        }
        const std::string facts = dir + "/" + c.file + ".facts";
        ASSERT_EQ(0, zvtest::runCommand(argv, facts)) << zvtest::readFile(facts);
        const std::vector<std::string> lines = Lines(facts);
        for (const std::string& fact : c.facts)
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), fact)) << c.file << ": " << fact;
        for (const std::string& line : lines)
        {
            EXPECT_NE(0u, line.rfind("changed ", 0)) << c.file << ": " << line;
            EXPECT_NE(0u, line.rfind("missing ", 0)) << c.file << ": " << line;
            EXPECT_NE(0u, line.rfind("xml-error ", 0)) << c.file << ": " << line;
            EXPECT_NE(0u, line.rfind("invalid ", 0)) << c.file << ": " << line;
        }
    }
    // LibreOffice opens every saved package with the same sheets (one start
    // for all of them).
    ZV_REQUIRE_TOOL("soffice");
    const std::vector<std::string> converted = zvtest::convertAllWithLibreOffice(saved, "fods", dir + "/lo");
    for (size_t i = 0; i < converted.size(); ++i)
    {
        const Case& c = cases[i];
        ASSERT_FALSE(converted[i].empty()) << c.file;
        const std::string facts = dir + "/" + c.file + ".lo";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/lo_sheets.py", converted[i]},
                                        facts));
        const std::vector<std::string> lines = Lines(facts);
        for (const std::string& fact : c.office)
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), fact)) << c.file << ": " << fact;
        EXPECT_EQ(static_cast<long>(std::count_if(c.office.begin(), c.office.end(),
                                                  [](const std::string& f) { return f.rfind("sheet ", 0) == 0; })),
                  static_cast<long>(std::count_if(lines.begin(), lines.end(),
                                                  [](const std::string& f) { return f.rfind("sheet ", 0) == 0; })))
            << c.file << ":\n" << zvtest::readFile(facts);
    }
}

} // namespace xlsx_package_test

namespace xlsx_package_test {

// Every fixture made by LibreOffice, openpyxl or by hand, saved over itself
// and the result saved again: openpyxl and LibreOffice read the same from
// the original and the saved package, and the second save changes no
// member (compare_others.py roundtrip; one LibreOffice start for all).
TEST(XlsxSave, OthersReadTheSameAfterTheSaveAndASecondSaveChangesNothing)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    const std::string sml = ZV_SOURCE_DIR "/openxml/spreadsheetml/tests/data/";
    const std::string inputs[] = {
        kData + "cells-lo.xlsx", kData + "cells-lo.xlsm", kData + "cells-lo.xltx", kData + "cells-openpyxl.xlsx",
        kData + "formulas.xlsx", kData + "openpyxl.xlsx", kData + "lo.xlsx", kData + "styles-openpyxl.xlsx",
        kData + "macro.xlsm", kData + "template.xltx", sml + "sheets.xlsx", sml + "sheets-openpyxl.xlsx",
        sml + "sst-rich.xlsx", sml + "layout-openpyxl.xlsx", sml + "worksheet-lo.xlsx", sml + "styles-rich.xlsx",
        sml + "book.xlsx"};
    const std::string dir = zvtest::makeTempDir("zv-xlsxtwice");
    std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/compare_others.py", "roundtrip"};
    int n = 0;
    for (const std::string& in : inputs)
    {
        const std::string ext = in.substr(in.rfind('.'));
        const XlsxKind kind = ext == ".xlsm" ? XlsxKind::MacroWorkbook
                              : ext == ".xltx" ? XlsxKind::Template
                                               : XlsxKind::Workbook;
        const std::string once = dir + "/" + std::to_string(n) + "-once" + ext;
        const std::string twice = dir + "/" + std::to_string(n++) + "-twice" + ext;
        {
            PackageBook book;
            ASSERT_EQ(0, LoadPackage(in, *book.workbook)) << in;
            SavePackage(*book.workbook, once, in, kind);
        }
        {
            PackageBook book;
            ASSERT_EQ(0, LoadPackage(once, *book.workbook)) << once;
            SavePackage(*book.workbook, twice, once, kind);
        }
        argv.insert(argv.end(), {in, once, twice});
    }
    const std::string report = dir + "/compare.txt";
    const int status = zvtest::runCommand(argv, report);
    EXPECT_EQ(0, status) << zvtest::readFile(report);
    EXPECT_NE(std::string::npos, zvtest::readFile(report).find("checked ")) << zvtest::readFile(report);
}

} // namespace xlsx_package_test

namespace xlsx_package_test {

// A package of worksheets (their sheetData given) and a shared-strings part
// (two strings unless given), the sheets named S1, S2... unless named.
std::vector<uint8_t> SideBySidePackage(const std::vector<std::string>& sheets, const std::string& sst = std::string(),
                                       const std::vector<std::string>& names = {}, size_t leftOut = size_t(-1),
                                       const std::string& styles = std::string())
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    std::string book = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>";
    std::string links = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rIdS\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    for (size_t i = 1; i <= sheets.size(); ++i)
    {
        const std::string n = std::to_string(i);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        book += "<sheet name=\"" + (i <= names.size() ? names[i - 1] : "S" + n) + "\" sheetId=\"" + n +
                "\" r:id=\"rId" + n + "\"/>";
        links += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    if (!styles.empty())
    {
        types += "<Override PartName=\"/xl/styles.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        links += "<Relationship Id=\"rIdY\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    }
    types += "</Types>";
    book += "</sheets></workbook>";
    links += "</Relationships>";
    std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml", types},
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", book},
        {"xl/_rels/workbook.xml.rels", links},
        {"xl/sharedStrings.xml",
         sst.empty() ? "<sst xmlns=\"" + main + "\"><si><t>shared</t></si><si><t>one</t></si></sst>" : sst},
    };
    if (!styles.empty())
        parts.emplace_back("xl/styles.xml", "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>");
    // A sheet's text goes into sheetData, or, from its sheetPr on, into the
    // worksheet element as it is.
    // The part of sheet leftOut (from 0) is named but not written.
    for (size_t i = 0; i < sheets.size(); ++i)
        if (i != leftOut)
            parts.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                           "<worksheet xmlns=\"" + main + "\">" +
                               (sheets[i].compare(0, 8, "<sheetPr") == 0 ? sheets[i]
                                                                         : "<sheetData>" + sheets[i] + "</sheetData>") +
                               "</worksheet>");
    FILE* f = std::tmpfile();
    std::vector<uint8_t> bytes;
    if (!f)
    {
        ADD_FAILURE() << "no temporary file";
        return bytes;
    }
    {
        MiniZipWriter zip(f, false);
        for (const auto& p : parts)
            EXPECT_TRUE(zip.addFile(p.first, std::vector<uint8_t>(p.second.begin(), p.second.end()))) << p.first;
        EXPECT_TRUE(zip.closeZipFile2());
    }
    std::rewind(f);
    uint8_t buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    return bytes;
}

// A load of the bytes through a file (its sheets read side by side where
// the process has two cores) or from memory (one sheet after the other,
// as a stream without a descriptor cannot be opened again).
int LoadBytes(const std::vector<uint8_t>& bytes, bool fromFile, CWorkbook& workbook, PackageProgress& progress)
{
    FILE* f = nullptr;
    if (fromFile)
    {
        f = std::tmpfile();
        if (f)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::rewind(f);
        }
    }
    else
        f = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (!f)
    {
        ADD_FAILURE() << "cannot open the package";
        return -1000;
    }
    int code = 0;
    try
    {
        TblXFilter filter(false);
        filter.LoadFile(f, workbook, progress);
    }
    catch (const CsException& e)
    {
        code = e.m_code ? e.m_code : -3;
    }
    std::fclose(f);
    return code;
}

// Everything a load put into the workbook that indices make visible: the
// string table in order (texts and run counts), the formula table in order,
// every cell's value bits and table indices, the formulas kept as text with
// their cached values.
std::string LoadedState(CWorkbook& workbook)
{
    std::string out;
    const TB_StringTable& strings = workbook.StringTable();
    for (unsigned i = 0; i < strings.Count(); ++i)
    {
        const CsString* s = strings.GetL(static_cast<int>(i));
        out += "string " + std::to_string(i) + " " + (s ? ORX::ToUtf8(s->m_pBuffer, s->m_ulCount) : "-") +
               (strings.hasRichTextInfo(static_cast<int>(i))
                    ? " runs " + std::to_string(strings.getRichTextInfo(static_cast<int>(i))->Count())
                    : "") +
               "\n";
    }
    ISpreadSheet& first = *workbook.Sheet(0);
    for (int i = 0; i < workbook.FormulaTable().Count(); ++i)
    {
        std::unique_ptr<CsString> t(workbook.FormulaTable().GetL(i)->BuildStringForDisplayPurposes(first, TCellRef(0, 0)));
        out += "formula " + std::to_string(i) + " " + ORX::ToUtf8(t->m_pBuffer, t->m_ulCount) + "\n";
    }
    out += "fonts " + std::to_string(workbook.FontTable().Count()) + "\n";
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        const ISpreadSheet& sheet = *workbook.Sheet(s);
        for (const auto& entry : sheet)
        {
            const TCell& c = entry.second;
            out += "sheet " + std::to_string(s) + " " + std::to_string(c.Row()) + "," + std::to_string(c.Col()) +
                   " type " + std::to_string(static_cast<int>(c.value.type)) + " bits " + std::to_string(c.value.Bits()) +
                   " formula " + std::to_string(c.formulaIndex) + "\n";
        }
        const auto* record = static_cast<const SheetOpaqueFilterData*>(sheet.GetOpaqueFilterData(0));
        for (const auto& kept : record->formulas)
            out += "kept " + std::to_string(kept.first) + " type " + std::to_string(kept.second.type) + " bits " +
                   std::to_string(kept.second.valueBits) + "\n";
    }
    return out;
}

std::string InlineCell(const char* ref, const char* text)
{
    return std::string("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Sheets read side by side fill the tables exactly as a load of one sheet
// after the other: strings kept back and merged with equal ones in sheet
// order, formulas (shared ones too) in order, a rich text's fonts and a
// formula's string written in the sheet's turn, a cell given twice, a
// formula kept as text with a string value, cells out of order, progress
// and notes.
// A worksheet whose part the package lacks loads as an empty sheet, and
// the load says so; the other sheets are read whole.
TEST(XlsxLoad, AMissingWorksheetPartIsReported)
{
    const std::vector<std::string> sheets = {"<row r=\"1\">" + InlineCell("A1", "first") + "</row>",
                                             "<row r=\"1\">" + InlineCell("A1", "lost") + "</row>",
                                             "<row r=\"2\"><c r=\"B2\"><v>3</v></c></row>"};
    const std::vector<uint8_t> bytes = SideBySidePackage(sheets, std::string(), {}, 1);
    ASSERT_FALSE(bytes.empty());
    for (bool fromFile : {false, true})
    {
        PackageBook book;
        PackageProgress progress;
        ASSERT_EQ(0, LoadBytes(bytes, fromFile, *book.workbook, progress)) << fromFile;
        ASSERT_EQ(3, book.workbook->SheetCount());
        const std::string state = LoadedState(*book.workbook);
        EXPECT_NE(std::string::npos, state.find("first")) << state;
        EXPECT_EQ(std::string::npos, state.find("lost")) << state;
        EXPECT_EQ(std::vector<zvstring>{zvstring(L"1 worksheets missing from the package, left empty")},
                  progress.warnings)
            << fromFile;
    }
}

TEST(XlsxLoad, SheetsSideBySideAsOneAtATime)
{
    const std::vector<std::string> sheets = {
        "<row r=\"1\">" + InlineCell("C1", "one") + InlineCell("D1", "first") +
            "<c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*2</f><v>4</v></c></row>"
            "<row r=\"2\"><c r=\"A2\"><v>3</v></c><c r=\"B2\"><f t=\"shared\" si=\"0\"/><v>6</v></c>"
            "<c r=\"C2\" t=\"str\"><f>UPPER(C1)</f><v>ONE</v></c></row>"
            "<row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>0</v></c><c r=\"C3\" t=\"s\"><v>7</v></c></row>",
        "<row r=\"1\"><c r=\"A1\"><v>2</v></c>" + InlineCell("B1", "two") + InlineCell("C1", "one") +
            "<c r=\"D1\"><f>SUM(A1:A3)</f><v>2</v></c>"
            "<c r=\"E1\" t=\"str\"><f>IF(A1&gt;0,\"pos\",\"neg\")</f><v>pos</v></c>" + InlineCell("F1", "after") +
            "<c r=\"G1\"><f>A1+1</f><v>3</v></c></row>",
        "<row r=\"1\">" + InlineCell("A1", "plain") +
            "<c r=\"B1\" t=\"inlineStr\"><is><r><rPr><b/><sz val=\"11\"/><rFont val=\"Arial\"/></rPr><t>bold</t></r>"
            "<r><t> text</t></r></is></c>" + InlineCell("C1", "two") + "<c r=\"D1\"><f>B1&amp;C1</f><v>0</v></c></row>",
        "<row r=\"1\">" + InlineCell("A1", "dropped") + InlineCell("A1", "kept") +
            "<c r=\"B1\" t=\"str\"><f>NOSUCH((</f><v>cached</v></c>" +
            "<c r=\"C1\"><f t=\"shared\" ref=\"C1:C2\" si=\"3\">A1</f><v>0</v></c></row>"
            "<row r=\"2\"><c r=\"C2\"><f t=\"shared\" si=\"3\"/><v>0</v></c>" + InlineCell("D2", "shared") + "</row>",
        // Rows and cells out of order: entries kept back for cells before
        // ones already given their indices.
        "<row r=\"3\">" + InlineCell("B3", "late") + "<c r=\"C3\"><f>A1+2</f><v>0</v></c></row>"
            "<row r=\"1\">" + InlineCell("D1", "back") + InlineCell("A1", "front") +
            "<c r=\"C1\"><f>A1*3</f><v>0</v></c><c r=\"B1\"><f>A1*4</f><v>0</v></c>" + InlineCell("B1", "again") +
            "</row>",
    };
    const std::vector<uint8_t> bytes = SideBySidePackage(sheets);
    ASSERT_FALSE(bytes.empty());
    PackageBook serial, side;
    PackageProgress serialProgress, sideProgress;
    ASSERT_EQ(0, LoadBytes(bytes, false, *serial.workbook, serialProgress));
    ASSERT_EQ(0, LoadBytes(bytes, true, *side.workbook, sideProgress));
    const std::string expected = LoadedState(*serial.workbook);
    EXPECT_EQ(expected, LoadedState(*side.workbook));
    EXPECT_EQ(serialProgress.values, sideProgress.values);
    EXPECT_EQ(serialProgress.warnings, sideProgress.warnings);
    // The load itself: strings merged across sheets, the rich text apart.
    EXPECT_NE(std::string::npos, expected.find("string 4 two\n")) << expected;
    EXPECT_NE(std::string::npos, expected.find(" bold text runs 2\n")) << expected;
    EXPECT_NE(std::string::npos, expected.find("IF(A1>0,\"pos\",\"neg\")")) << expected;
    EXPECT_EQ((std::vector<zvstring>{zvstring(L"1 formulas kept as text"),
                                     zvstring(L"1 shared-string indices out of range")}),
              serialProgress.warnings);

    // The first sheet in order that fails gives the error, whichever thread
    // failed first; the sheets before it are read whole.
    struct Broken
    {
        std::vector<std::string> sheets;
        int code;
    };
    const Broken cases[] = {
        {{sheets[0], "<row>", sheets[2], sheets[3]}, 1},
        {{sheets[0], sheets[1], sheets[2], "<c r=\"A1\"><v>1</v></c><row"}, 1},
        {{"<row>", sheets[1], sheets[2], "<row"}, 1},
    };
    for (const Broken& b : cases)
    {
        const std::vector<uint8_t> broken = SideBySidePackage(b.sheets);
        PackageBook one, two;
        PackageProgress p1, p2;
        EXPECT_EQ(b.code, LoadBytes(broken, false, *one.workbook, p1));
        EXPECT_EQ(b.code, LoadBytes(broken, true, *two.workbook, p2));
        EXPECT_EQ(p1.values, p2.values);
    }
}

// Lowers the limits of reading a part in chunks so that every worksheet part
// is cut into chunks of a few elements, parsed by two workers; puts them back
// afterwards.
struct SmallChunks
{
    explicit SmallChunks(std::size_t chunkBytes) : saved(ORX::OfficeOpenXML::XmlBaseParser::GetParallelLimits())
    {
        ORX::OfficeOpenXML::XmlBaseParser::SetParallelLimits({0, chunkBytes, 2});
    }
    ~SmallChunks() { ORX::OfficeOpenXML::XmlBaseParser::SetParallelLimits(saved); }
    ORX::OfficeOpenXML::XmlBaseParser::ParallelLimits saved;
};

// The shared strings, read beside the sheets, give the load what reading
// them before the sheets gives it: cells that refer to entries at both ends
// of a large table and past its end, rich entries whose fonts come before a
// sheet's own, inline strings merged with equal entries, a formula's string
// after them; a broken table fails with its own error ahead of any sheet's.
// The first line where two load states differ (empty when equal): the
// states of a large table are too long to show whole.
std::string FirstDifference(const std::string& expected, const std::string& got)
{
    size_t at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at])
        ++at;
    if (at == expected.size() && at == got.size())
        return std::string();
    const size_t line = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
    return "expected: " + expected.substr(line, expected.find('\n', at) - line) +
           "\ngot: " + got.substr(line, got.find('\n', at) - line);
}

TEST(XlsxLoad, SharedStringsReadBesideTheSheets)
{
    const std::string head = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const int entries = 20000;
    std::string table = head;
    for (int i = 0; i < entries; ++i)
        table += "<si><t>s" + std::to_string(i) + "</t></si>";
    table += "<si><r><rPr><i/><sz val=\"9\"/></rPr><t>rich</t></r><r><t> end</t></r></si></sst>";
    const auto shared = [](const std::string& ref, int position) {
        return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(position) + "</v></c>";
    };
    std::string rows;
    for (int r = 1; r <= 300; ++r)
    {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\">" + shared("A" + n, (r * 7919) % (entries + 1)) +
                shared("B" + n, entries - r) + "<c r=\"C" + n + "\"><v>" + n + "</v></c></row>";
    }
    const std::vector<std::string> sheets = {
        // The rich text's fonts and string go into the tables at once, ahead
        // of the cells that wait for the table's last entries.
        "<row r=\"1\"><c r=\"D1\" t=\"inlineStr\"><is><r><rPr><b/><sz val=\"11\"/></rPr><t>own</t></r></is></c>" +
            shared("A1", entries) + shared("B1", 0) + shared("C1", entries + 1) + "</row>",
        rows,
        "<row r=\"1\">" + InlineCell("A1", "s5") + InlineCell("B1", "new") +
            "<c r=\"C1\" t=\"str\"><f>A1&amp;\"s7\"</f><v>s5s7</v></c>" + shared("D1", entries - 1) + "</row>",
    };
    const std::vector<uint8_t> bytes = SideBySidePackage(sheets, table);
    ASSERT_FALSE(bytes.empty());
    PackageBook serial;
    PackageProgress serialProgress;
    ASSERT_EQ(0, LoadBytes(bytes, false, *serial.workbook, serialProgress));
    const std::string expected = LoadedState(*serial.workbook);
    EXPECT_NE(std::string::npos, expected.find("string 20000 rich end runs 2\n")) << expected.substr(0, 200);
    EXPECT_NE(std::string::npos, expected.find("string 20001 own runs 1\n"));
    EXPECT_NE(std::string::npos, expected.find("string 20002 new\n"));
    EXPECT_EQ(std::vector<zvstring>{zvstring(L"1 shared-string indices out of range")}, serialProgress.warnings);
    for (std::size_t chunk : {std::size_t(0), std::size_t(200)})
    {
        SCOPED_TRACE(chunk);
        std::unique_ptr<SmallChunks> small(chunk ? new SmallChunks(chunk) : nullptr);
        PackageBook side;
        PackageProgress sideProgress;
        ASSERT_EQ(0, LoadBytes(bytes, true, *side.workbook, sideProgress));
        EXPECT_EQ("", FirstDifference(expected, LoadedState(*side.workbook)));
        EXPECT_EQ(serialProgress.values, sideProgress.values);
        EXPECT_EQ(serialProgress.warnings, sideProgress.warnings);
    }
    // A single worksheet, read on a thread of its own beside the table.
    {
        const std::vector<uint8_t> one = SideBySidePackage({sheets[0]}, table);
        PackageBook a, b;
        PackageProgress pa, pb;
        ASSERT_EQ(0, LoadBytes(one, false, *a.workbook, pa));
        ASSERT_EQ(0, LoadBytes(one, true, *b.workbook, pb));
        EXPECT_EQ("", FirstDifference(LoadedState(*a.workbook), LoadedState(*b.workbook)));
        EXPECT_EQ(pa.values, pb.values);
        EXPECT_EQ(pa.warnings, pb.warnings);
    }

    // Broken tables: cut short, an end tag that does not match, a bad
    // character; each alone, beside a broken sheet, and beside a sheet list
    // that fails (two sheets of one name), whose failures come after the
    // table's in a load that reads the table first.
    const std::size_t middle = table.find("<si><t>s15000<");
    const std::vector<std::string> brokenTables = {
        table.substr(0, middle + 5),
        std::string(table).replace(table.find("</si>", middle), 5, "</sx>"),
        std::string(table).insert(middle + 7, "\x01"),
        table.substr(0, 40),
    };
    const std::string brokenSheet = rows.substr(0, rows.size() / 2) + "<row";
    struct Others
    {
        std::vector<std::string> sheets;
        std::vector<std::string> names;
        int code; // with a good table
    };
    const Others others[] = {
        {sheets, {}, 0},
        {{brokenSheet}, {}, 1},
        {{sheets[0], brokenSheet, sheets[2]}, {}, 1},
        {{brokenSheet, rows}, {}, 1},
        {sheets, {"A", "B", "A"}, 22544},
    };
    for (const Others& o : others)
        for (size_t t = 0; t <= brokenTables.size(); ++t)
        {
            const bool good = t == brokenTables.size();
            const std::vector<uint8_t> broken = SideBySidePackage(o.sheets, good ? table : brokenTables[t], o.names);
            PackageBook one, two;
            PackageProgress p1, p2;
            const int code = LoadBytes(broken, false, *one.workbook, p1);
            EXPECT_EQ(good ? o.code : 1, code) << t;
            EXPECT_EQ(code, LoadBytes(broken, true, *two.workbook, p2)) << t;
            EXPECT_EQ(p1.values, p2.values) << t;
        }
}

// Worksheet parts parsed in chunks give the load exactly what one parser
// gives it, side by side or one sheet at a time: the same tables, cells,
// progress and notes, and the same worksheet parts on a save (rows, columns
// and kept elements included); a broken part fails with the same code after
// the same progress.
// Runs of shared strings that name no face, size or colour, or have no
// properties at all, are saved so again: LibreOffice shows them in its
// default and in the cell's font, as in the package read. They were saved
// with the face, size and colour of the styles part's first font, and
// LibreOffice showed them larger, or in that font in place of the cell's.
// A run that names them keeps them.
TEST(XlsxSave, RunsNamingNoFontKeepNamingNone)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-xlsxrunfonts");
    const std::string styles =
        "<fonts count=\"2\"><font><sz val=\"12\"/><color rgb=\"FF336699\"/><name val=\"Cambria\"/>"
        "<family val=\"1\"/></font><font><i/><sz val=\"14\"/><name val=\"Georgia\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border/></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    const std::string sst =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><r><t>plain </t></r><r><rPr><b/></rPr><t>bold</t></r></si>"
        "<si><r><rPr><b/></rPr><t>bold</t></r><r><t xml:space=\"preserve\"> rest</t></r></si>"
        "<si><r><rPr><i/><color rgb=\"FFFF0000\"/></rPr><t>red</t></r><r><rPr><rFont val=\"Arial\"/><sz "
        "val=\"9\"/></rPr><t> small</t></r></si></sst>";
    const std::vector<uint8_t> bytes = SideBySidePackage(
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\" s=\"1\"><v>1</v></c>"
         "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"},
        sst, {}, size_t(-1), styles);
    const std::string in = dir + "/runs.xlsx", out = dir + "/saved.xlsx";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(in, *book.workbook));
        SavePackage(*book.workbook, out, in, XlsxKind::Workbook);
    }
    const bool office = zvtest::haveTool("soffice") && zvtest::haveTool("python3-uno");
    std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/run_fonts.py"};
    if (!office)
        argv.push_back("--package-only");
    argv.insert(argv.end(), {in, out});
    const std::string report = dir + "/runs.txt";
    ASSERT_EQ(0, zvtest::runCommand(argv, report)) << zvtest::readFile(report);
    const std::string text = zvtest::readFile(report);
    const size_t second = text.find("== saved.xlsx\n");
    ASSERT_NE(std::string::npos, second) << text;
    const std::string read = text.substr(text.find('\n') + 1, second - text.find('\n') - 1);
    EXPECT_NE(std::string::npos, read.find("si 1 ' rest' -\n")) << read;
    EXPECT_NE(std::string::npos, read.find("si 2 ' small' rFont sz\n")) << read;
    EXPECT_EQ(read, text.substr(second + std::string("== saved.xlsx\n").size()));
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
}

TEST(XlsxLoad, SheetsParsedInChunksAsByOneParser)
{
    // Shared formulas whose followers lie chunks away from their master,
    // strings kept back, rows with attributes, kept elements around the
    // cells, a cell past the grid.
    std::string longSheet = "<sheetPr><tabColor rgb=\"FF00FF00\"/></sheetPr><dimension ref=\"A1:D120\"/>"
                            "<cols><col min=\"2\" max=\"3\" width=\"20.5\" customWidth=\"1\"/></cols><sheetData>";
    for (int r = 1; r <= 120; ++r)
    {
        const std::string n = std::to_string(r);
        longSheet += "<row r=\"" + n + "\"" + (r % 9 == 0 ? " ht=\"30\" customHeight=\"1\"" : "") + ">";
        longSheet += "<c r=\"A" + n + "\"><v>" + std::to_string(r * 1.5) + "</v></c>";
        longSheet += r == 1 ? "<c r=\"B1\"><f t=\"shared\" ref=\"B1:B120\" si=\"0\">A1*2</f><v>3</v></c>"
                            : "<c r=\"B" + n + "\"><f t=\"shared\" si=\"0\"/><v>0</v></c>";
        longSheet += r % 3 == 0 ? InlineCell(("C" + n).c_str(), r % 2 ? "odd" : "even")
                                : "<c r=\"C" + n + "\" t=\"s\"><v>" + std::to_string(r % 2) + "</v></c>";
        longSheet += "<c r=\"D" + n + "\" t=\"str\"><f>C" + n + "&amp;\"!\"</f><v>x</v></c></row>";
    }
    longSheet += "<row r=\"70000\"><c r=\"A70000\"><v>1</v></c></row></sheetData>"
                 "<mergeCells count=\"1\"><mergeCell ref=\"E1:F2\"/></mergeCells>";
    const std::vector<std::string> sheets = {
        longSheet,
        "<row r=\"1\">" + InlineCell("A1", "even") + "<c r=\"B1\"><f>SUM(A1:A3)</f><v>2</v></c></row>",
    };
    const std::vector<uint8_t> bytes = SideBySidePackage(sheets);
    ASSERT_FALSE(bytes.empty());
    const std::string dir = zvtest::makeTempDir("zv-xlsxchunks");
    const auto sheetTexts = [&dir](CWorkbook& workbook, const std::string& name) {
        const std::string out = dir + "/" + name + ".xlsx";
        SavePackage(workbook, out, std::string(), XlsxKind::Workbook);
        Zip zip(out);
        return zip.text("xl/worksheets/sheet1.xml") + "\n" + zip.text("xl/worksheets/sheet2.xml");
    };
    PackageBook whole;
    PackageProgress wholeProgress;
    ASSERT_EQ(0, LoadBytes(bytes, false, *whole.workbook, wholeProgress));
    const std::string expected = LoadedState(*whole.workbook);
    const std::string expectedSaved = sheetTexts(*whole.workbook, "whole");
    ASSERT_NE(std::string::npos, expectedSaved.find("A70000")) << expectedSaved;
    ASSERT_NE(std::string::npos, expectedSaved.find("<f>A120*2</f>")) << expectedSaved;
    for (std::size_t chunk : {std::size_t(1), std::size_t(300)})
        for (bool fromFile : {false, true})
        {
            SCOPED_TRACE(std::to_string(chunk) + (fromFile ? " side by side" : " one at a time"));
            SmallChunks small(chunk);
            PackageBook cut;
            PackageProgress cutProgress;
            ASSERT_EQ(0, LoadBytes(bytes, fromFile, *cut.workbook, cutProgress));
            EXPECT_EQ(expected, LoadedState(*cut.workbook));
            EXPECT_EQ(wholeProgress.values, cutProgress.values);
            EXPECT_EQ(wholeProgress.warnings, cutProgress.warnings);
            EXPECT_EQ(expectedSaved, sheetTexts(*cut.workbook, "cut"));
        }

    // Broken long sheets: cut short inside a row, a start tag or an
    // attribute, an end tag that does not match, a quote left open.
    const std::size_t middle = longSheet.find("<row r=\"60\"");
    const std::vector<std::string> broken = {
        longSheet.substr(0, middle + 3),
        longSheet.substr(0, middle + 9),
        longSheet.substr(0, longSheet.find("</row>", middle)) + "</c></row>",
        std::string(longSheet).replace(middle + 8, 1, "\"60>"),
        std::string(longSheet).replace(longSheet.find("<v>", middle), 3, "<v "),
    };
    for (const std::string& b : broken)
    {
        const std::vector<uint8_t> brokenBytes = SideBySidePackage({b, sheets[1]});
        PackageBook one;
        PackageProgress oneProgress;
        const int code = LoadBytes(brokenBytes, false, *one.workbook, oneProgress);
        EXPECT_NE(0, code);
        for (bool fromFile : {false, true})
        {
            SmallChunks small(1);
            PackageBook cut;
            PackageProgress cutProgress;
            EXPECT_EQ(code, LoadBytes(brokenBytes, fromFile, *cut.workbook, cutProgress));
            EXPECT_EQ(oneProgress.values, cutProgress.values);
        }
    }
}

// Control characters in cell texts go through the package as their
// "_xHHHH_" escapes: shared strings, rich-text runs, inline strings and a
// formula's cached string read as the units they stand for, a text that
// looks like an escape keeps its underscore escaped on save, and the saved
// package reads back unit for unit.
// The array formulas lent to an .xls save come back when it is done: the
// sheet holds the package's record and its cells their formulas as before,
// so that a later save as .xlsx still writes the array formulas.
TEST(XlsxSave, ArraysLentToAnXlsSaveComeBack)
{
    PackageBook book;
    FILE* f = std::fopen((kData + "arrays-lo.xlsx").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    XlsxOpenResult result;
    XlsxOpenWorkbook(f, zvstring(), *book.workbook, result);
    std::fclose(f);
    ASSERT_EQ(0, result.status);
    ISpreadSheet& sheet = *book.workbook->Sheet(0);
    const size_t kept = KeptFormulaCount(sheet);
    ASSERT_GT(kept, 0u);
    const auto formulaAt = [&sheet](int row, int column) {
        TCell cell(row, column);
        return sheet.GetCellCopy(cell) ? cell.formulaIndex : -2;
    };
    const int anchor = formulaAt(0, 2);
    zvstring text;
    ASSERT_TRUE(KeptFormulaText(sheet, 0, 2, text));
    {
        KeptArraysLentToXls lent(*book.workbook);
        EXPECT_GT(lent.Count(), 0u);
        EXPECT_EQ(0u, KeptFormulaCount(sheet));
        EXPECT_NE(anchor, formulaAt(0, 2));
    }
    EXPECT_EQ(kept, KeptFormulaCount(sheet));
    EXPECT_EQ(anchor, formulaAt(0, 2));
    zvstring again;
    EXPECT_TRUE(KeptFormulaText(sheet, 0, 2, again));
    EXPECT_EQ(text, again);
}

TEST(XlsxSave, ControlCharactersGoThroughAsEscapes)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // What the file stores, and the text it reads as.
    struct Case
    {
        const char* stored;
        std::u16string text;
    };
    const Case cases[] = {
        {"a_x0001_b_x000B_c", u"a\u0001b\u000Bc"},
        {"p_x005F_x005F_q", u"p_x005F_q"},
        {"_x000d__x0009__x001f_", u"\r\t\u001F"},
        {"_x00G1_ _x004 _x0041", u"_x00G1_ _x004 _x0041"},
        {"lone _xD800_ _xFFFF_", u"lone \xD800 \uFFFF"},
    };
    std::string sst = "<sst xmlns=\"" + main + "\">";
    std::string row = "<row r=\"1\">";
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        sst += std::string("<si><t>") + cases[i].stored + "</t></si>";
        const std::string column(1, static_cast<char>('A' + i));
        row += "<c r=\"" + column + "1\" t=\"s\"><v>" + std::to_string(i) + "</v></c>";
    }
    // Runs: each run's text is read on its own, and the run starts where
    // the units read before it end.
    sst += "<si><r><t>x_x0002_</t></r><r><rPr><b/></rPr><t>_x0003_y</t></r></si></sst>";
    row += "<c r=\"F1\" t=\"s\"><v>5</v></c></row>";
    // A formula's cached string result is an escaped string too.
    row += "<row r=\"2\">" + InlineCell("A2", "i_x001E_j") +
           "<c r=\"B2\" t=\"str\"><f>\"k\"&amp;CHAR(1)</f><v>k_x0001_</v></c></row>";
    const std::vector<uint8_t> bytes = SideBySidePackage({row}, sst);
    const std::string dir = zvtest::makeTempDir("zv-xlsxescape");
    const std::string source = dir + "/source.xlsx";
    {
        std::ofstream f(source, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto text = [](const CWorkbook& workbook, int row, int column) {
        TCell cell(row, column);
        if (!workbook.Sheet(0)->GetCellCopy(cell) || cell.value.type != TCellData::EString)
            return std::u16string(u"(no string)");
        const CsString* s = workbook.StringTable().GetL(cell.value.GetStringIndex());
        return std::u16string(s->m_pBuffer, s->m_pBuffer + s->m_ulCount);
    };
    PackageBook book;
    ASSERT_EQ(0, LoadPackage(source, *book.workbook));
    const auto check = [&](const CWorkbook& workbook, const char* when) {
        for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
            EXPECT_TRUE(cases[i].text == text(workbook, 0, static_cast<int>(i))) << when << " " << cases[i].stored;
        EXPECT_TRUE(u"x\u0002\u0003y" == text(workbook, 0, 5)) << when;
        TCell rich(0, 5);
        ASSERT_TRUE(workbook.Sheet(0)->GetCellCopy(rich));
        const RichTextRunList* runs = workbook.StringTable().getRichTextInfo(rich.value.GetStringIndex());
        ASSERT_NE(nullptr, runs) << when;
        ASSERT_EQ(1u, runs->Count()) << when;
        EXPECT_EQ(2, runs->begin()->characterIndex) << when;
        EXPECT_TRUE(u"i\u001Ej" == text(workbook, 1, 0)) << when;
        EXPECT_TRUE(u"k\u0001" == text(workbook, 1, 1)) << when;
    };
    check(*book.workbook, "loaded");

    const std::string out = dir + "/saved.xlsx";
    SavePackage(*book.workbook, out, source, XlsxKind::Workbook);
    Zip zip(out);
    const std::string strings = zip.text("xl/sharedStrings.xml");
    for (const char* stored : {"<t>a_x0001_b_x000B_c</t>", "<t>p_x005F_x005F_q</t>", "<t xml:space=\"preserve\">&#13;\t_x001F_</t>",
                               "<t>_x00G1_ _x004 _x0041</t>", "<t>lone _xD800_ _xFFFF_</t>", "<t>x_x0002_</t>",
                               "<t>_x0003_y</t>", "<t>i_x001E_j</t>"})
        EXPECT_NE(std::string::npos, strings.find(stored)) << stored << "\n" << strings;
    EXPECT_EQ(std::string::npos, strings.find("\xEF\xBF\xBD")) << strings;
    const std::string sheet = zip.text("xl/worksheets/sheet1.xml");
    EXPECT_NE(std::string::npos, sheet.find("<v>k_x0001_</v>")) << sheet;
    PackageBook back;
    ASSERT_EQ(0, LoadPackage(out, *back.workbook));
    check(*back.workbook, "saved");
}

// A sheet's name, a number format's code and a font's name are escaped
// strings too: a control character there goes through as its "_xHHHH_"
// escape (it was written as U+FFFD), a text that looks like an escape keeps
// its underscore escaped, and the saved package reads back unit for unit.
// LibreOffice reads each escape as its character; openpyxl leaves every
// escape outside cell texts as it stands.
TEST(XlsxSave, ControlCharactersInNamesAndFormatsAsEscapes)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + type + "sheet.main+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + type + "styles+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + type + "worksheet+xml\"/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"S_x0004_s_x005F_x0041_\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml",
         "<styleSheet xmlns=\"" + main + "\"><numFmts count=\"1\">"
         "<numFmt numFmtId=\"164\" formatCode=\"&quot;a_x0006_b&quot;0\"/></numFmts>"
         "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
         "<font><sz val=\"11\"/><name val=\"F_x0007_f\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border/></borders>"
         "<cellStyleXfs count=\"1\"><xf/></cellStyleXfs><cellXfs count=\"2\"><xf/>"
         "<xf numFmtId=\"164\" fontId=\"1\" applyNumberFormat=\"1\" applyFont=\"1\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\">"
                                     "<c r=\"A1\" s=\"1\"><v>5</v></c></row></sheetData></worksheet>"},
    };
    const std::string dir = zvtest::makeTempDir("zv-xlsxnames");
    const std::string source = dir + "/source.xlsx";
    {
        FILE* f = std::fopen(source.c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        MiniZipWriter zip(f, false);
        for (const auto& p : parts)
            EXPECT_TRUE(zip.addFile(p.first, std::vector<uint8_t>(p.second.begin(), p.second.end()))) << p.first;
        EXPECT_TRUE(zip.closeZipFile2());
        ASSERT_EQ(0, std::fclose(f));
    }
    const auto has = [](const auto& table, const std::u16string& text) {
        for (int i = 0; i < table.Count(); ++i)
        {
            const CsString* s = table.GetL(i);
            if (s && std::u16string(s->m_pBuffer, s->m_pBuffer + s->m_ulCount) == text)
                return true;
        }
        return false;
    };
    const auto check = [&](CWorkbook& workbook, const char* when) {
        EXPECT_EQ(std::string("S\x04s_x0041_"), SheetName(workbook, 0)) << when;
        EXPECT_TRUE(has(workbook.FontNameTable(), u"F\u0007f")) << when;
        bool format = false;
        for (int i = 0; i < workbook.FormatTable().Count(); ++i)
        {
            const CsString& code = workbook.FormatTable().GetL(i)->GetOriginalFormatCode();
            format = format || std::u16string(code.m_pBuffer, code.m_pBuffer + code.m_ulCount) == u"\"a\u0006b\"0";
        }
        EXPECT_TRUE(format) << when;
    };
    PackageBook book;
    ASSERT_EQ(0, LoadPackage(source, *book.workbook));
    check(*book.workbook, "loaded");

    const std::string out = dir + "/saved.xlsx";
    SavePackage(*book.workbook, out, source, XlsxKind::Workbook);
    Zip zip(out);
    const std::string workbookPart = zip.text("xl/workbook.xml"), styles = zip.text("xl/styles.xml");
    EXPECT_NE(std::string::npos, workbookPart.find("name=\"S_x0004_s_x005F_x0041_\"")) << workbookPart;
    EXPECT_NE(std::string::npos, styles.find("formatCode=\"&quot;a_x0006_b&quot;0\"")) << styles;
    EXPECT_NE(std::string::npos, styles.find("<name val=\"F_x0007_f\">")) << styles;
    for (const std::string* part : {&workbookPart, &styles})
        EXPECT_EQ(std::string::npos, part->find("\xEF\xBF\xBD")) << *part;
    PackageBook back;
    ASSERT_EQ(0, LoadPackage(out, *back.workbook));
    check(*back.workbook, "saved");

    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("soffice");
    const std::string read = dir + "/read.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/lo_escaped_names.py", out}, read));
    EXPECT_EQ((std::vector<std::string>{"office sheet 'S\\x04s_x0041_'", "office format '\"a\\x06b\"0'",
                                        "office font 'F\\x07f'", "openpyxl sheet 'S_x0004_s_x005F_x0041_'",
                                        "openpyxl format '\"a_x0006_b\"0'", "openpyxl font 'F_x0007_f'"}),
              Lines(read));
}

// A prefix that kept elements name only in values (a choice's Requires,
// mc:Ignorable, mc:MustUnderstand, mc:ProcessContent) and that the sheet's
// root alone declares stays declared on the saved root; one nothing names
// is not declared.
TEST(XlsxSave, PrefixesNamedInKeptValuesStayDeclared)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
    const std::string x14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
    const std::string x15 = "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main";
    const std::string xr = "http://schemas.microsoft.com/office/spreadsheetml/2014/revision";
    const std::string extra = "urn:zelvane:test:unused";
    const std::string sheet =
        "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\" xmlns:mc=\"" + mc + "\" xmlns:x14=\"" + x14 +
        "\" xmlns:x15=\"" + x15 + "\" xmlns:xr=\"" + xr + "\" xmlns:un=\"" + extra + "\">"
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
        "<oleObjects mc:Ignorable=\"x15\"><mc:AlternateContent><mc:Choice Requires=\"x14\">"
        "<oleObject progId=\"Package\" shapeId=\"1025\" mc:MustUnderstand=\"xr\" mc:ProcessContent=\"xr:body\"/>"
        "</mc:Choice><mc:Fallback><oleObject progId=\"Package\" shapeId=\"1025\"/></mc:Fallback>"
        "</mc:AlternateContent></oleObjects></worksheet>";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"S1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    const std::string dir = zvtest::makeTempDir("zv-xlsxnamed");
    const std::string source = dir + "/source.xlsx";
    {
        FILE* f = std::fopen(source.c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        MiniZipWriter zip(f, false);
        for (const auto& p : parts)
            EXPECT_TRUE(zip.addFile(p.first, std::vector<uint8_t>(p.second.begin(), p.second.end()))) << p.first;
        EXPECT_TRUE(zip.closeZipFile2());
        ASSERT_EQ(0, std::fclose(f));
    }
    PackageBook book;
    ASSERT_EQ(0, LoadPackage(source, *book.workbook));
    const std::string out = dir + "/saved.xlsx";
    SavePackage(*book.workbook, out, source, XlsxKind::Workbook);
    Zip zip(out);
    const std::string saved = zip.text("xl/worksheets/sheet1.xml");
    const size_t root = saved.find("<worksheet");
    const std::string tag = saved.substr(root, saved.find('>', root) - root);
    for (const std::string& declaration :
         {" xmlns:mc=\"" + mc + "\"", " xmlns:x14=\"" + x14 + "\"", " xmlns:x15=\"" + x15 + "\"", " xmlns:xr=\"" + xr + "\""})
        EXPECT_NE(std::string::npos, tag.find(declaration)) << declaration << "\n" << tag;
    EXPECT_EQ(std::string::npos, tag.find("xmlns:un=")) << tag;
    EXPECT_NE(std::string::npos, saved.find("<mc:Choice Requires=\"x14\">")) << saved;
    // The saved part reads again, with the block kept once more.
    PackageBook back;
    ASSERT_EQ(0, LoadPackage(out, *back.workbook));
    SavePackage(*back.workbook, dir + "/again.xlsx", out, XlsxKind::Workbook);
    EXPECT_EQ(saved, Zip(dir + "/again.xlsx").text("xl/worksheets/sheet1.xml"));
}

} // namespace xlsx_package_test

namespace xlsx_package_test {

// The A1 references of a table's column formulas move on save with the
// rows and columns inserted since the load, those to another sheet by that
// sheet's edits, as the cells' formulas moved; the structured references
// and the formulas' escapes stay.
TEST(XlsxSave, TableFormulasMoveWithTheEdits)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    const auto table = [&main](const std::string& ref, const std::string& calculated, const std::string& totals) {
        const std::string filter = ref.substr(0, ref.size() - 1) + std::to_string(ref.back() - '0' - 1);
        return "<table xmlns=\"" + main + "\" id=\"1\" name=\"Values\" displayName=\"Values\" ref=\"" + ref +
               "\" totalsRowCount=\"1\"><autoFilter ref=\"" + filter + "\"/><tableColumns count=\"2\">"
               "<tableColumn id=\"1\" name=\"B2\"/><tableColumn id=\"2\" name=\"b\" totalsRowFunction=\"custom\">"
               "<calculatedColumnFormula>" + calculated + "</calculatedColumnFormula><totalsRowFormula>" + totals +
               "</totalsRowFormula></tableColumn></tableColumns></table>";
    };
    const std::string calculated = "Sheet1!$F$1*Values[[#This Row],[B2]]&amp;\"&lt;F1&gt;\"";
    const std::string totals = "SUM(F2:F9)+Sheet2!A1";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + type + "sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + type + "worksheet+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"" + type + "worksheet+xml\"/>"
         "<Override PartName=\"/xl/tables/table1.xml\" ContentType=\"" + type + "table+xml\"/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>"
                            "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                            "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheetData><row r=\"1\">"
         "<c r=\"B1\" t=\"inlineStr\"><is><t>B2</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>b</t></is></c></row>"
         "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row></sheetData>"
         "<tableParts count=\"1\"><tablePart r:id=\"rId1\"/></tableParts></worksheet>"},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "/table\" Target=\"../tables/table1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet2.xml", "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\">"
                                     "<c r=\"A1\"><v>5</v></c></row></sheetData></worksheet>"},
        {"xl/tables/table1.xml", table("B1:C5", calculated, totals)},
    };
    const std::string dir = zvtest::makeTempDir("zv-xlsxtableformulas");
    const std::string source = dir + "/source.xlsx";
    {
        FILE* f = std::fopen(source.c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        MiniZipWriter zip(f, false);
        for (const auto& p : parts)
            EXPECT_TRUE(zip.addFile(p.first, std::vector<uint8_t>(p.second.begin(), p.second.end()))) << p.first;
        EXPECT_TRUE(zip.closeZipFile2());
        ASSERT_EQ(0, std::fclose(f));
    }
    const struct
    {
        const char* what;
        std::vector<std::pair<int, SheetLineEdit>> edits; // sheet, edit
        std::string moved;
    } cases[] = {
        {"none", {}, table("B1:C5", calculated, totals)},
        {"rows above", {{0, {true, false, 0, 2}}},
         table("B3:C7", "Sheet1!$F$3*Values[[#This Row],[B2]]&amp;\"&lt;F1&gt;\"", "SUM(F4:F11)+Sheet2!A1")},
        {"a column of each sheet", {{0, {false, false, 3, 1}}, {1, {false, false, 0, 1}}},
         table("B1:C5", "Sheet1!$G$1*Values[[#This Row],[B2]]&amp;\"&lt;F1&gt;\"", "SUM(G2:G9)+Sheet2!B1")},
        {"rows of the other sheet", {{1, {true, true, 0, 1}}}, table("B1:C5", calculated, "SUM(F2:F9)+Sheet2!#REF!")},
    };
    for (const auto& k : cases)
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(source, *book.workbook)) << k.what;
        for (const auto& e : k.edits)
            ShiftSheetFeatures(*book.workbook->Sheet(e.first), e.second);
        const std::string out = dir + "/saved.xlsx";
        SavePackage(*book.workbook, out, source, XlsxKind::Workbook);
        Zip zip(out);
        EXPECT_EQ(k.moved, zip.text("xl/tables/table1.xml")) << k.what;
    }
}

} // namespace xlsx_package_test

namespace xlsx_package_test {

// The text a cell's formula shows (with its "="), "" without one.
std::string FormulaShown(const CWorkbook& workbook, int row, int column)
{
    const ISpreadSheet& sheet = *workbook.Sheet(0);
    TCell cell(row, column);
    if (!sheet.GetCellCopy(cell) || cell.formulaIndex < 0)
        return std::string();
    std::unique_ptr<CsString> text(
        workbook.FormulaTable().GetL(cell.formulaIndex)->BuildStringForDisplayPurposes(sheet, TCellRef(row, column)));
    return ORX::ToUtf8(text->m_pBuffer, text->m_ulCount);
}

// A cell's value as text: a number, a text, "#n" for an error code.
std::string ValueShown(const CWorkbook& workbook, int row, int column)
{
    TCell cell(row, column);
    if (!workbook.Sheet(0)->GetCellCopy(cell))
        return "none";
    switch (cell.value.type)
    {
    case TCellData::ENumber:
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", cell.value.GetNumber());
        return text;
    }
    case TCellData::EString:
    {
        const CsString* s = workbook.StringTable().GetL(cell.value.GetStringIndex());
        return s ? ORX::ToUtf8(s->m_pBuffer, s->m_ulCount) : std::string();
    }
    case TCellData::EError: return "#" + std::to_string(cell.value.GetErrorKind());
    default: return "other";
    }
}

// Check: formulas reading other workbooks through external link parts
// compile with their links (the book shown by its file name), recalculate
// from the values the parts cache, and come back in a save from the blank
// package as "[n]" formulas with parts written from the link table; a save
// over the package keeps its parts as they were.
TEST(XlsxLoad, ExternalLinksReadRecalculatedAndSaved)
{
    const char* const formulas[] = {"=[other.xlsx]Data!A1+B1", "=[other.xlsx]Data!B1",
                                    "=SUM([other.xlsx]Data!A2:C2)*B1", "='[other.xlsx]Other Sheet'!A1",
                                    "=[other.xlsx]Data!D9+B1", "=[two.xlsx]Data!A1*2", "=[other.xlsx]Data!C1",
                                    "=[other.xlsx]!Rate*2", "=SUM([other.xlsx]!Block)"};
    const char* const values[] = {"8", "word", "9", "5", "1", "6", "#6", "14", "9"};
    const std::string dir = zvtest::makeTempDir("zv-xlsxlinks");
    for (const std::string& file : {kData + "links.xlsx", dir + "/template.xlsx"})
    {
        PackageBook book;
        PackageProgress progress;
        ASSERT_EQ(0, LoadPackage(file, *book.workbook, &progress)) << file;
        EXPECT_TRUE(progress.warnings.empty()) << file;
        EXPECT_EQ(0u, KeptFormulaCount(*book.workbook->Sheet(0))) << file;
        TB_DependencyRecalcEngine recalculation;
        recalculation.Init(*book.workbook);
        recalculation.GlobalRecalculate(*book.workbook);
        for (int row = 0; row < 9; ++row)
        {
            EXPECT_EQ(formulas[row], FormulaShown(*book.workbook, row, 0)) << file << " row " << row + 1;
            EXPECT_EQ(values[row], ValueShown(*book.workbook, row, 0)) << file << " row " << row + 1;
        }
        if (file != kData + "links.xlsx")
            break;
        // Each formula typed again as it is shown (the book by its file
        // name, as one edits it) compiles to itself; as a file names the
        // books ([1], [2]) too; an unknown book or sheet does not compile.
        ISpreadSheet& main = *book.workbook->Sheet(0);
        const std::pair<std::string, std::string> retyped[] = {
            {formulas[0], formulas[0]},
            {formulas[3], formulas[3]},
            {formulas[5], formulas[5]},
            {"=[1]Data!A1+[2]Data!A1", "=[other.xlsx]Data!A1+[two.xlsx]Data!A1"},
            {"='[1]Other Sheet'!A1", "='[other.xlsx]Other Sheet'!A1"},
            {"=SUM([OTHER.XLSX]data!A1:B2)", "=SUM([other.xlsx]Data!A1:B2)"},
            // A span of the book's sheets, as one entry, its ends in order.
            {"=SUM('[1]Data:Other Sheet'!A1)", "=SUM('[other.xlsx]Data:Other Sheet'!A1)"},
            {"=SUM('[other.xlsx]Other Sheet:Data'!A1:B2)", "=SUM('[other.xlsx]Data:Other Sheet'!A1:B2)"},
            // The book's own names, by number or file name, in quotes or not.
            {"=[1]!rate+'[OTHER.XLSX]'!Odd", "=[other.xlsx]!Rate+[other.xlsx]!Odd"},
            {formulas[8], formulas[8]}};
        for (const auto& typed : retyped)
        {
            Formula formula;
            CsString text;
            text.append(typed.first.c_str());
            formula.InitializeFromText(text, main);
            std::unique_ptr<CsString> shown(formula.BuildStringForDisplayPurposes(main, TCellRef(9, 0)));
            EXPECT_EQ(typed.second, ORX::ToUtf8(shown->m_pBuffer, shown->m_ulCount)) << typed.first;
        }
        // A name of one of the book's sheets (as an .xls's token may name
        // it) shows through that sheet.
        {
            Formula formula;
            CsString text;
            text.append("=[1]!Rate");
            formula.InitializeFromText(text, main);
            std::vector<unsigned char> tokens = formula.TokenBytes();
            ASSERT_EQ(7u, tokens.size());
            EXPECT_EQ(0x19, tokens[0] & 0x1F);
            tokens[3] = 3; // Local, the third name
            formula.SetBytes(tokens, {});
            std::unique_ptr<CsString> shown(formula.BuildStringForDisplayPurposes(main, TCellRef(9, 0)));
            EXPECT_EQ("='[other.xlsx]Other Sheet'!Local", ORX::ToUtf8(shown->m_pBuffer, shown->m_ulCount));
        }
        // A name the book lacks, or has only for one of its sheets, does
        // not compile either.
        for (const char* refused : {"=[three.xlsx]Data!A1", "=[3]Data!A1", "=[1]Nope!A1", "=[1]Data:Other!A1",
                                 "='[1]Data:'!A1", "=[1]!Nope", "=[2]!Rate", "=[1]!Local", "=[]!Rate"})
        {
            Formula formula;
            CsString text;
            text.append(refused);
            EXPECT_THROW(formula.InitializeFromText(text, main), CsException) << refused;
        }
        SavePackage(*book.workbook, dir + "/template.xlsx", std::string(), XlsxKind::Workbook);
        SavePackage(*book.workbook, dir + "/over.xlsx", file, XlsxKind::Workbook);
        Zip in(file), fresh(dir + "/template.xlsx"), over(dir + "/over.xlsx");
        for (const char* part : {"xl/externalLinks/externalLink1.xml", "xl/externalLinks/externalLink2.xml",
                                 "xl/externalLinks/_rels/externalLink1.xml.rels"})
        {
            EXPECT_EQ(in.text(part), over.text(part)) << part;
            EXPECT_TRUE(fresh.has(part)) << part;
        }
        const std::string sheet = fresh.text("xl/worksheets/sheet1.xml");
        for (const char* f : {"<f>[1]Data!A1+B1</f>", "<f>&apos;[1]Other Sheet&apos;!A1</f>", "<f>[2]Data!A1*2</f>",
                              "<f>[1]!Rate*2</f>"})
            EXPECT_NE(std::string::npos, sheet.find(f)) << f << "\n" << sheet;
        // The book's names come back with their sheets and references.
        const auto names = [](const std::string& part) {
            const size_t from = part.find("<definedNames>"), to = part.find("</definedNames>");
            return from == std::string::npos || to == std::string::npos ? std::string() : part.substr(from, to - from);
        };
        const std::string link = names(in.text("xl/externalLinks/externalLink1.xml"));
        EXPECT_NE(std::string::npos, link.find("name=\"Local\""));
        EXPECT_EQ(link, names(fresh.text("xl/externalLinks/externalLink1.xml")));
        EXPECT_NE(std::string::npos, fresh.text("xl/externalLinks/_rels/externalLink2.xml.rels")
                                         .find("Target=\"file:///C:/Books/two.xlsx\" TargetMode=\"External\""));
    }
}

// Check: an external reference whose part is missing or broken keeps its
// number (the later links keep theirs) and is reported; formulas naming it,
// a link the package lacks or a sheet a link does not list stay text with
// their values, and come back so in a save over the package.
TEST(XlsxLoad, BrokenExternalLinksKeepTheirFormulasAsText)
{
    PackageBook book;
    PackageProgress progress;
    ASSERT_EQ(0, LoadPackage(kData + "links-broken.xlsx", *book.workbook, &progress));
    for (const char* warning : {"2 external links that could not be read (formulas naming them kept as text)",
                                "4 formulas kept as text"})
        EXPECT_NE(progress.warnings.end(),
                  std::find(progress.warnings.begin(), progress.warnings.end(), ORX::FromUtf8(std::string(warning))))
            << warning;
    TB_DependencyRecalcEngine recalculation;
    recalculation.Init(*book.workbook);
    recalculation.GlobalRecalculate(*book.workbook);
    const char* const kept[] = {"=[1]Data!A1", "=[2]Data!A1", nullptr, "=[4]Data!A1", "=[3]Nope!A1"};
    const char* const values[] = {"1", "2", "5", "9", "3"};
    for (int row = 0; row < 5; ++row)
    {
        zvstring text;
        EXPECT_EQ(kept[row] != nullptr, KeptFormulaText(*book.workbook->Sheet(0), row, 0, text)) << row + 1;
        if (kept[row])
            EXPECT_EQ(kept[row], ORX::ToUtf8(text)) << row + 1;
        EXPECT_EQ(values[row], ValueShown(*book.workbook, row, 0)) << row + 1;
    }
    EXPECT_EQ("=[ok.xlsx]Data!A1+1", FormulaShown(*book.workbook, 2, 0));
    const std::string dir = zvtest::makeTempDir("zv-xlsxlinks");
    SavePackage(*book.workbook, dir + "/over.xlsx", kData + "links-broken.xlsx", XlsxKind::Workbook);
    const std::string sheet = Zip(dir + "/over.xlsx").text("xl/worksheets/sheet1.xml");
    for (const char* f : {"<f>[1]Data!A1</f>", "<f>[2]Data!A1</f>", "<f>[3]Data!A1+1</f>", "<f>[4]Data!A1</f>",
                          "<f>[3]Nope!A1</f>"})
        EXPECT_NE(std::string::npos, sheet.find(f)) << f << "\n" << sheet;
}

// Check: the other workbook's path of a relationship target in the encoded
// form of an .xls, and back; a target holding control characters is refused.
TEST(XlsxPackagePaths, ExternalBookPathsBothWays)
{
    struct Case
    {
        const char* target;
        const char* encoded; // "\x01" and the other controls as the .xls keeps them
        const char* back;
    } cases[] = {
        {"other.xlsx", "\x01other.xlsx", "other.xlsx"},
        {"sub/other.xlsx", "\x01sub\x03other.xlsx", "sub/other.xlsx"},
        {"../up/other.xlsx", "\x01\x04up\x03other.xlsx", "../up/other.xlsx"},
        {"file:///C:/Books/two.xlsx", "\x01\x01" "CBooks\x03two.xlsx", "file:///C:/Books/two.xlsx"},
        {"file:///C:\\Books\\two.xlsx", "\x01\x01" "CBooks\x03two.xlsx", "file:///C:/Books/two.xlsx"},
        {"file:///home/ann/two.xlsx", "\x01\x02home\x03" "ann\x03two.xlsx", "file:///home/ann/two.xlsx"},
        {"/home/ann/two.xlsx", "\x01\x02home\x03" "ann\x03two.xlsx", "file:///home/ann/two.xlsx"},
        {"https://example.com/a.xlsx", "\x01\x05\x1a" "https://example.com/a.xlsx", "https://example.com/a.xlsx"},
    };
    for (const Case& c : cases)
    {
        CsString encoded;
        ASSERT_TRUE(XlsxExternalLinks::EncodedPath(ORX::FromUtf8(std::string(c.target)), encoded)) << c.target;
        EXPECT_EQ(ORX::FromUtf8(std::string(c.encoded)), zvstring(encoded.m_pBuffer, encoded.m_pBuffer + encoded.m_ulCount))
            << c.target;
        EXPECT_EQ(c.back, ORX::ToUtf8(XlsxExternalLinks::TargetOfEncodedPath(encoded))) << c.target;
    }
    CsString encoded;
    EXPECT_FALSE(XlsxExternalLinks::EncodedPath(ORX::FromUtf8(std::string("a\x02" "b.xlsx")), encoded));
}

// An .xls read and saved as .xlsx: the number in the first "<tag>" after
// `after` in text, -1 when there is none.
long NumberAfter(const std::string& text, const std::string& after, const std::string& tag)
{
    const size_t at = text.find(after);
    if (at == std::string::npos)
        return -1;
    const size_t open = text.find("<" + tag + ">", at);
    return open == std::string::npos ? -1 : std::stol(text.substr(open + tag.size() + 2));
}

bool Warned(const PackageProgress& progress, const std::string& text)
{
    for (const zvstring& w : progress.warnings)
        if (ORX::ToUtf8(w) == text)
            return true;
    return false;
}

// An .xls loaded through its filter; false when it does not load.
bool LoadXls(const std::string& path, CWorkbook& workbook)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    PackageProgress quiet;
    bool loaded = true;
    try
    {
        ORX::XlsFilter::TblFilter().LoadFile(f, workbook, quiet);
    }
    catch (const CsException&)
    {
        loaded = false;
    }
    std::fclose(f);
    return loaded;
}

// Saves a workbook as an .xls through the filter.
void SavePackageAsXls(const CWorkbook& workbook, const std::string& path)
{
    FILE* out = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(out, nullptr) << path;
    PackageProgress quiet;
    try
    {
        ORX::XlsFilter::TblFilter().WriteFile(out, workbook, quiet);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << "save failed with " << e.m_code;
    }
    EXPECT_EQ(0, std::fclose(out));
}

// The charts of an .xlsx in the engine's form, for a save as .xls: openpyxl's
// (links without caches, sheet names quoted) and LibreOffice's (with caches)
// of each kind with their groupings, directions, series, colours, titles,
// legends and anchors; a chart on a second pair of axes and one in 3-D are
// counted as left out.
TEST(XlsxPackageCharts, ChartsReadIntoTheEnginesForm)
{
    const auto listed = [](const SheetFeatures::Chart::Data& d) {
        std::string out;
        for (const SheetFeatures::Chart::Area& a : d.areas)
            out += std::to_string(a.sheet) + ":" + std::to_string(a.firstRow) + "," + std::to_string(a.firstColumn) +
                   "-" + std::to_string(a.lastRow) + "," + std::to_string(a.lastColumn) + " ";
        return out;
    };
    const auto utf8 = [](const CsString& s) {
        return s.m_pBuffer ? ORX::ToUtf8(s.m_pBuffer, s.m_ulCount) : std::string();
    };
    // Each chart: its groups' kinds (b bars across, c columns, l lines, p
    // pie, d doughnut, a areas, s scatter) with their groupings (- side by
    // side, s stacked, % to a hundred), its title, its legend ('-' none),
    // and its first series' name, categories and values.
    const auto summary = [&](const SheetFeatures::Chart& c) {
        std::string out;
        for (const SheetFeatures::Chart::Group& g : c.groups)
        {
            static const char kinds[] = "clpdas";
            out += g.kind == SheetFeatures::Chart::EBar && g.horizontal ? 'b' : kinds[g.kind % 6];
            out += "-s%"[g.grouping % 3];
            out += std::to_string(g.series.size());
        }
        out += " " + utf8(c.title) + (c.hasTitle ? "" : "~") + " " + std::string(1, c.hasLegend ? c.legendPosition : '-');
        const SheetFeatures::Chart::Series& s = c.groups[0].series[0];
        return out + " | " + utf8(s.text) + listed(s.name) + "| " + listed(s.categories) + "| " + listed(s.values);
    };
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(kData + "charts-openpyxl.xlsx", *book.workbook));
        const SheetFeatures& features = book.workbook->Sheet(1)->Features();
        EXPECT_EQ(1, features.chartsLeftOut);
        EXPECT_EQ(0, features.drawingObjectsLeftOut);
        ASSERT_EQ(7u, features.charts.size());
        const char* const expected[] = {
            "b%2 Shares t | 0:0,1-0,1 | 0:1,0-4,0 | 0:1,1-4,1 ",
            "l-2 ~ l | 0:0,1-0,1 | 0:1,0-4,0 | 0:1,1-4,1 ",
            "c-2l-1 Combined r | 0:0,1-0,1 | 0:1,0-4,0 | 0:1,1-4,1 ",
            "s-1 ~ b | South by North| 0:1,1-4,1 | 0:1,2-4,2 ",
            "d-1 ~ c | 0:0,1-0,1 | 0:1,0-4,0 | 0:1,1-4,1 ",
            "as2 ~ r | 0:0,1-0,1 | 0:1,0-4,0 | 0:1,1-4,1 ",
            "p-1 ~ - | 0:0,1-0,1 | 0:1,0-4,0 | 0:1,1-4,1 ",
        };
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(expected[k], summary(features.charts[k])) << k;
        // No caches; the lines' markers and the second one's line off; the
        // doughnut's hole and turn; the anchors where openpyxl put them.
        EXPECT_EQ(0, features.charts[0].groups[0].series[0].values.count);
        EXPECT_TRUE(features.charts[0].groups[0].series[0].values.numbers.empty());
        const SheetFeatures::Chart::Group& lines = features.charts[1].groups[0];
        EXPECT_FALSE(lines.series[0].markers);
        EXPECT_TRUE(lines.series[0].line);
        EXPECT_FALSE(lines.series[1].line);
        EXPECT_EQ(60, features.charts[4].groups[0].holeSize);
        EXPECT_EQ(90, features.charts[4].groups[0].firstAngle);
        EXPECT_EQ(100, features.charts[0].groups[0].overlap);
        EXPECT_EQ(9, features.charts[1].firstColumn);
        EXPECT_EQ(0, features.charts[1].firstRow);
        EXPECT_EQ(16, features.charts[2].firstRow);
        EXPECT_LT(features.charts[2].firstRow, features.charts[2].lastRow);
    }
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/chart_kinds.xlsx", *book.workbook));
        const SheetFeatures& features = book.workbook->Sheet(1)->Features();
        EXPECT_EQ(1, features.chartsLeftOut);
        ASSERT_EQ(7u, features.charts.size());
        EXPECT_EQ("c-2 Sales b | 0:0,1-0,1 | 0:1,0-4,0 | 0:1,1-4,1 ", summary(features.charts[0]));
        const SheetFeatures::Chart::Series& s = features.charts[0].groups[0].series[0];
        EXPECT_EQ(4, s.values.count);
        ASSERT_EQ(4u, s.values.numbers.size());
        EXPECT_EQ(30, s.values.numbers[3].second);
        ASSERT_EQ(4u, s.categories.texts.size());
        EXPECT_EQ("Q4", utf8(s.categories.texts[3].second));
        ASSERT_EQ(1u, s.name.texts.size());
        EXPECT_EQ("North", utf8(s.name.texts[0].second));
        // LibreOffice's colours of the columns, without lines.
        EXPECT_EQ(0x004586, s.fillColour);
        EXPECT_EQ(-1, s.lineColour);
        EXPECT_EQ(0xFF420E, features.charts[0].groups[0].series[1].fillColour);
    }
}

// The picture of an .xls (LibreOffice's export of a PNG over cells, with a
// rectangle and a chart beside it) goes into the .xlsx: its bytes as a
// media part, a drawing with its cell anchor, the sheet's drawing element
// and the relationships and content types naming them; the chart goes into
// the same drawing after it, as a chart part; what is not written is named
// in the save's warnings. Rows and columns put in before it move
// the anchor.
TEST(XlsxPackagePictures, XlsPictureGoesIntoTheXlsxWithItsAnchor)
{
    PackageBook book;
    ASSERT_TRUE(LoadXls(kData + "pictures-lo.xls", *book.workbook));
    ISpreadSheet& sheet = *book.workbook->Sheet(0);
    const SheetFeatures& features = sheet.Features();
    ASSERT_EQ(1u, features.pictures.size());
    const SheetFeatures::Picture& picture = features.pictures[0];
    ASSERT_TRUE(picture.bytes);
    EXPECT_EQ("png", picture.kind);
    // The PNG of the .fods: 24 by 12 pixels.
    const std::string png(picture.bytes->begin(), picture.bytes->end());
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), png.substr(0, 8));
    EXPECT_EQ(std::string("\0\0\0\x18\0\0\0\x0c", 8), png.substr(16, 8));
    // The chart and the rectangle go in, as a chart and a shape.
    EXPECT_EQ(0, features.chartsLeftOut);
    ASSERT_EQ(1u, features.charts.size());
    EXPECT_EQ(0, features.drawingObjectsLeftOut);
    EXPECT_EQ(1u, features.shapes.size());

    const std::string dir = zvtest::makeTempDir("zv-xlsx-pictures");
    PackageProgress progress;
    SavePackage(*book.workbook, dir + "/pictures.xlsx", std::string(), XlsxKind::Workbook, &progress);
    EXPECT_FALSE(Warned(progress, "1 charts left out of the .xlsx"));
    EXPECT_FALSE(Warned(progress, "1 drawing objects (text boxes, shapes, controls) left out of the .xlsx"));
    Zip zip(dir + "/pictures.xlsx");
    EXPECT_EQ(png, zip.text("xl/media/image1.png"));
    const std::string drawing = zip.text("xl/drawings/drawing1.xml");
    EXPECT_EQ(picture.firstColumn, NumberAfter(drawing, "<xdr:from>", "xdr:col"));
    EXPECT_EQ(picture.firstRow, NumberAfter(drawing, "<xdr:from>", "xdr:row"));
    EXPECT_EQ(picture.lastColumn, NumberAfter(drawing, "<xdr:to>", "xdr:col"));
    EXPECT_EQ(picture.lastRow, NumberAfter(drawing, "<xdr:to>", "xdr:row"));
    EXPECT_NE(std::string::npos, drawing.find("<a:blip r:embed=\"rId1\"/>")) << drawing;
    EXPECT_NE(std::string::npos, zip.text("xl/drawings/_rels/drawing1.xml.rels").find("Target=\"../media/image1.png\""));
    EXPECT_NE(std::string::npos, zip.text("xl/worksheets/sheet1.xml").find("<drawing r:id=\"rId1\""));
    // LibreOffice placed it on the page, not over cells: so it stays.
    EXPECT_NE(std::string::npos, drawing.find("<xdr:twoCellAnchor editAs=\"absolute\">")) << drawing;
    EXPECT_NE(std::string::npos,
              zip.text("xl/worksheets/_rels/sheet1.xml.rels").find("Target=\"../drawings/drawing1.xml\""));
    const std::string types = zip.text("[Content_Types].xml");
    EXPECT_NE(std::string::npos, types.find("Extension=\"png\" ContentType=\"image/png\"")) << types;
    EXPECT_NE(std::string::npos, types.find("PartName=\"/xl/drawings/drawing1.xml\"")) << types;
    // The chart: a frame at its own anchor after the picture, its part the
    // drawing's second relationship.
    const SheetFeatures::Chart& chart = features.charts[0];
    const size_t frame = drawing.find("<xdr:graphicFrame");
    ASSERT_NE(std::string::npos, frame) << drawing;
    const std::string chartAnchor = drawing.substr(drawing.rfind("<xdr:twoCellAnchor", frame));
    EXPECT_EQ(chart.firstColumn, NumberAfter(chartAnchor, "<xdr:from>", "xdr:col"));
    EXPECT_EQ(chart.lastRow, NumberAfter(chartAnchor, "<xdr:to>", "xdr:row"));
    EXPECT_NE(std::string::npos, chartAnchor.find("r:id=\"rId2\"")) << chartAnchor;
    EXPECT_NE(std::string::npos, zip.text("xl/drawings/_rels/drawing1.xml.rels").find("Target=\"../charts/chart1.xml\""));
    EXPECT_NE(std::string::npos, zip.text("xl/charts/chart1.xml").find("<c:barChart>"));
    EXPECT_NE(std::string::npos,
              types.find("ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\" "
                         "PartName=\"/xl/charts/chart1.xml\""))
        << types;

    // Rows put in before the picture and inside it, and a column before it:
    // each corner moves as the picture's placement says.
    using P = SheetFeatures::Picture;
    const SheetFeatures::Picture read = picture;
    const struct
    {
        P::Placement placement;
        SheetLineEdit edit;
        int fromRow, toRow, fromColumn, toColumn; // moved by
        const char* editAs;
    } cases[] = {
        {P::EMoveAndSize, {true, false, 0, 3}, 3, 3, 0, 0, "twoCell"},
        {P::EMoveAndSize, {true, false, read.firstRow + 1, 2}, 0, 2, 0, 0, "twoCell"},
        {P::EMoveAndSize, {false, false, 0, 1}, 0, 0, 1, 1, "twoCell"},
        {P::EMove, {true, false, 0, 3}, 3, 3, 0, 0, "oneCell"},
        {P::EMove, {true, false, read.firstRow + 1, 2}, 0, 0, 0, 0, "oneCell"},
        {P::EFixed, {true, false, 0, 3}, 0, 0, 0, 0, "absolute"},
    };
    for (const auto& c : cases)
    {
        sheet.Features().pictures[0] = read;
        sheet.Features().pictures[0].placement = c.placement;
        ShiftSheetFeatures(sheet, c.edit);
        SavePackage(*book.workbook, dir + "/moved.xlsx", std::string(), XlsxKind::Workbook);
        const std::string moved = Zip(dir + "/moved.xlsx").text("xl/drawings/drawing1.xml");
        const std::string which = std::string(c.editAs) + " " + std::to_string(c.edit.first);
        EXPECT_NE(std::string::npos, moved.find(std::string("editAs=\"") + c.editAs + "\"")) << which;
        EXPECT_EQ(read.firstRow + c.fromRow, NumberAfter(moved, "<xdr:from>", "xdr:row")) << which;
        EXPECT_EQ(read.lastRow + c.toRow, NumberAfter(moved, "<xdr:to>", "xdr:row")) << which;
        EXPECT_EQ(read.firstColumn + c.fromColumn, NumberAfter(moved, "<xdr:from>", "xdr:col")) << which;
        EXPECT_EQ(read.lastColumn + c.toColumn, NumberAfter(moved, "<xdr:to>", "xdr:col")) << which;
        EXPECT_EQ(NumberAfter(drawing, "<xdr:from>", "xdr:colOff"), NumberAfter(moved, "<xdr:from>", "xdr:colOff"))
            << which;
    }
}

// LibreOffice places the picture of our .xlsx where it places the .xls's:
// its own .xlsx of each anchors the picture at the same cells, the offsets
// within a millimetre.
TEST(XlsxPackagePictures, LibreOfficePlacesTheSavedPictureWhereTheXlsHadIt)
{
    ZV_REQUIRE_TOOL("soffice");
    PackageBook book;
    ASSERT_TRUE(LoadXls(kData + "pictures-lo.xls", *book.workbook));
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pictures-lo");
    SavePackage(*book.workbook, dir + "/saved.xlsx", std::string(), XlsxKind::Workbook);
    const std::vector<std::string> shown = zvtest::convertAllWithLibreOffice(
        {kData + "pictures-lo.xls", dir + "/saved.xlsx"}, "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    ASSERT_EQ(2u, shown.size());
    // The picture's anchor: column, offset, row, offset of each corner.
    const auto anchor = [](const std::string& path) {
        std::vector<long> values;
        const std::string drawing = Zip(path).text("xl/drawings/drawing1.xml");
        const size_t pic = drawing.find("<xdr:pic>");
        const size_t at = pic == std::string::npos ? std::string::npos : drawing.rfind("<xdr:from>", pic);
        if (at == std::string::npos)
            return values;
        const std::string part = drawing.substr(at, pic - at);
        for (const char* corner : {"<xdr:from>", "<xdr:to>"})
            for (const char* tag : {"xdr:col", "xdr:colOff", "xdr:row", "xdr:rowOff"})
                values.push_back(NumberAfter(part, corner, tag));
        return values;
    };
    const std::vector<long> xls = anchor(shown[0]), xlsx = anchor(shown[1]);
    ASSERT_EQ(8u, xls.size()) << shown[0];
    ASSERT_EQ(8u, xlsx.size()) << shown[1];
    for (size_t k = 0; k < 8; ++k)
        if (k % 2 == 0)
            EXPECT_EQ(xls[k], xlsx[k]) << k;
        else
            EXPECT_NEAR(xls[k], xlsx[k], 36000) << k;
}

// The name, description and crops of an .xls's picture (LibreOffice's
// export of a picture cut on every side) go into the .xlsx as the picture's
// name, description and source rectangle, and LibreOffice reads from our
// .xlsx what it reads from the .xls; a description's quotes, line break
// and markup come back as they were.
TEST(XlsxPackagePictures, NameDescriptionAndCropsGoIntoTheXlsx)
{
    const std::string xls = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/drawing_objects.xls";
    PackageBook book;
    ASSERT_TRUE(LoadXls(xls, *book.workbook));
    SheetFeatures& features = book.workbook->Sheet(0)->Features();
    ASSERT_EQ(1u, features.pictures.size());
    SheetFeatures::Picture& picture = features.pictures[0];
    EXPECT_EQ("Logo", ORX::ToUtf8(picture.name.m_pBuffer, picture.name.m_ulCount));
    // 0.2, 0.1, 0.3 and 0.4 cm of a picture 0.635 by 0.3175 cm.
    EXPECT_EQ((std::vector<int>{41217, 20608, 30961, 41282}),
              (std::vector<int>{picture.cropTop, picture.cropBottom, picture.cropLeft, picture.cropRight}));
    const std::string description = "Two \"colours\" & <more>\nsecond line";
    const zvstring units = ORX::FromUtf8(description);
    picture.description.append(units.data(), static_cast<uint32_t>(units.size()));
    const std::string dir = zvtest::makeTempDir("zv-xlsx-picture-names");
    SavePackage(*book.workbook, dir + "/saved.xlsx", std::string(), XlsxKind::Workbook);
    const std::string drawing = Zip(dir + "/saved.xlsx").text("xl/drawings/drawing1.xml");
    EXPECT_NE(std::string::npos,
              drawing.find("name=\"Logo\" descr=\"Two &quot;colours&quot; &amp; &lt;more&gt;&#10;second line\""))
        << drawing;
    EXPECT_NE(std::string::npos, drawing.find("<a:srcRect l=\"47242\" t=\"62892\" r=\"62991\" b=\"31445\"/>"))
        << drawing;

    ZV_REQUIRE_TOOL("soffice");
    const std::vector<std::string> shown =
        zvtest::convertAllWithLibreOffice({xls, dir + "/saved.xlsx"}, "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    ASSERT_EQ(2u, shown.size());
    // The picture's name and description, and its crops.
    const char script[] = R"py(
import re, sys, zipfile
from xml.dom import minidom
d = minidom.parseString(zipfile.ZipFile(sys.argv[1]).read("xl/drawings/drawing1.xml"))
pic = d.getElementsByTagName("xdr:pic")[0]
props = pic.getElementsByTagName("xdr:cNvPr")[0]
print(props.getAttribute("name"))
print(repr(props.getAttribute("descr")))
rect = pic.getElementsByTagName("a:srcRect")
for side in "ltrb":
    print(side, round(int(rect[0].getAttribute(side)) / 1000) if rect else None)
)py";
    std::string read[2];
    for (size_t k = 0; k < 2; ++k)
    {
        const std::string log = dir + "/read" + std::to_string(k) + ".txt";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", script, shown[k]}, log)) << zvtest::readFile(log);
        read[k] = zvtest::readFile(log);
    }
    EXPECT_EQ("Logo\n'Two \"colours\" & <more>\\nsecond line'\nl 47\nt 63\nr 63\nb 31\n", read[1]);
    // The .xls gives no description.
    EXPECT_EQ(read[1].substr(read[1].find("\nl ")), read[0].substr(read[0].find("\nl "))) << read[0];
}

// LibreOffice's .xlsx of a file, its drawn shapes listed: each one's name,
// preset, anchor (columns and rows with offsets in millimetres), fill,
// outline (its width in steps of 3000 EMUs) and the text of its paragraphs.
std::string ShapesLibreOfficeShows(const std::string& shown, const std::string& log)
{
    const char script[] = R"py(
import re, sys, zipfile
from xml.dom import minidom
d = minidom.parseString(zipfile.ZipFile(sys.argv[1]).read("xl/drawings/drawing1.xml"))
for a in d.getElementsByTagName("xdr:twoCellAnchor"):
    sp = a.getElementsByTagName("xdr:sp")
    if not sp:
        continue
    sp = sp[0]
    at = lambda corner, tag: int(a.getElementsByTagName(corner)[0].getElementsByTagName(tag)[0].firstChild.data)
    anchor = [at(c, t) if t in ("xdr:col", "xdr:row") else round(at(c, t) / 36000)
              for c in ("xdr:from", "xdr:to") for t in ("xdr:col", "xdr:colOff", "xdr:row", "xdr:rowOff")]
    props = sp.getElementsByTagName("xdr:spPr")[0]
    fill = [c.toxml().lower() for c in props.childNodes if c.nodeName in ("a:solidFill", "a:noFill")]
    line = props.getElementsByTagName("a:ln")[0]
    stroke = [c.toxml().lower() for c in line.childNodes if c.nodeName in ("a:solidFill", "a:noFill")]
    width = "-" if stroke == ["<a:nofill/>"] else int(line.getAttribute("w") or 0) // 3000
    text = "|".join("".join(t.firstChild.data for t in p.getElementsByTagName("a:t") if t.firstChild)
                    for p in sp.getElementsByTagName("a:p"))
    print(sp.getElementsByTagName("xdr:cNvPr")[0].getAttribute("name"),
          ([g.getAttribute("prst") for g in sp.getElementsByTagName("a:prstGeom")] or ["custom"])[0], anchor, fill,
          stroke, width, repr(text))
)py";
    if (zvtest::runCommand({ZV_PYTHON, "-c", script, shown}, log) != 0)
        ADD_FAILURE() << zvtest::readFile(log);
    return zvtest::readFile(log);
}

// The drawn shapes of an .xls (LibreOffice's export of a rectangle with
// text, an ellipse without outline, a line and a text box of two lines) go
// into the .xlsx as shapes of its drawing, with their fills, outlines and
// text: LibreOffice reads from our .xlsx what it reads from the .xls. Rows
// put in above a shape that moves with its cells move it.
TEST(XlsxPackagePictures, XlsShapesGoIntoTheXlsxAsLibreOfficeReadsThem)
{
    PackageBook book;
    ASSERT_TRUE(LoadXls(kData + "shapes-lo.xls", *book.workbook));
    ISpreadSheet& sheet = *book.workbook->Sheet(0);
    const SheetFeatures& features = sheet.Features();
    EXPECT_EQ(0, features.drawingObjectsLeftOut);
    const struct
    {
        const char* name;
        const char* geometry;
        bool textBox, filled, outlined;
        uint32_t fill, line;
        const char* text;
    } expected[] = {
        {"Box", "rect", false, true, true, 0xFF0000, 0x000080, "Box text"},
        {"Round", "ellipse", false, true, false, 0x3366FF, 0x000000, ""},
        {"Stroke", "line", false, false, true, 0xFFFFFF, 0x00A000, ""},
        {"Label", "rect", true, true, true, 0x729FCF, 0x3465A4, "First line\nSecond line"},
    };
    ASSERT_EQ(4u, features.shapes.size());
    for (size_t k = 0; k < 4; ++k)
    {
        const SheetFeatures::Shape& s = features.shapes[k];
        const auto& e = expected[k];
        EXPECT_EQ(e.name, ORX::ToUtf8(s.name.m_pBuffer, s.name.m_ulCount)) << k;
        EXPECT_EQ(e.geometry, s.geometry) << k;
        EXPECT_EQ(e.textBox, s.textBox) << k;
        EXPECT_EQ(e.filled, s.filled) << k;
        EXPECT_EQ(e.outlined, s.outlined) << k;
        if (e.filled)
            EXPECT_EQ(e.fill, s.fillColour) << k;
        if (e.outlined)
            EXPECT_EQ(e.line, s.lineColour) << k;
        EXPECT_EQ(e.text, ORX::ToUtf8(s.text.m_pBuffer, s.text.m_ulCount)) << k;
    }

    const std::string dir = zvtest::makeTempDir("zv-xlsx-shapes");
    PackageProgress progress;
    SavePackage(*book.workbook, dir + "/shapes.xlsx", std::string(), XlsxKind::Workbook, &progress);
    for (const zvstring& w : progress.warnings)
        EXPECT_EQ(std::string::npos, ORX::ToUtf8(w).find("left out")) << ORX::ToUtf8(w);
    Zip zip(dir + "/shapes.xlsx");
    EXPECT_NE(std::string::npos, zip.text("xl/worksheets/sheet1.xml").find("<drawing r:id=\"rId1\""));
    const std::string drawing = zip.text("xl/drawings/drawing1.xml");
    EXPECT_NE(std::string::npos, drawing.find("<xdr:cNvPr id=\"5\" name=\"Label\"/><xdr:cNvSpPr txBox=\"1\"/>"))
        << drawing;

    // One that moves with its cells moves with the rows put in above it.
    const SheetFeatures::Shape read = features.shapes[0];
    sheet.Features().shapes[0].placement = SheetFeatures::Anchor::EMoveAndSize;
    ShiftSheetFeatures(sheet, SheetLineEdit{true, false, 0, 3});
    EXPECT_EQ(read.firstRow + 3, sheet.Features().shapes[0].firstRow);
    EXPECT_EQ(read.lastRow + 3, sheet.Features().shapes[0].lastRow);
    EXPECT_EQ(read.firstRow, sheet.Features().shapes[1].firstRow) << "placed on the page: stays";

    ZV_REQUIRE_TOOL("soffice");
    const std::vector<std::string> shown = zvtest::convertAllWithLibreOffice(
        {kData + "shapes-lo.xls", dir + "/shapes.xlsx"}, "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    ASSERT_EQ(2u, shown.size());
    const std::string listed[2] = {ShapesLibreOfficeShows(shown[0], dir + "/listed0.txt"),
                                   ShapesLibreOfficeShows(shown[1], dir + "/listed1.txt")};
    EXPECT_NE(std::string::npos, listed[0].find("Label rect")) << listed[0];
    EXPECT_EQ(listed[0], listed[1]);
}

// The drawn shapes of an .xlsx go into its .xls: LibreOffice's package of
// the shapes fixture, and a variant whose rectangle takes its fill and
// outline from its style's references to the theme (as Excel draws a new
// shape) and whose ellipse is turned a quarter (stored in its turned box,
// as the .xls anchors it). Our reader takes back from the .xls what the
// package held, and LibreOffice reads the same shapes from both files.
TEST(XlsxPackagePictures, XlsxShapesGoIntoTheXls)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsx-shapes-xls");
    const auto describe = [](const SheetFeatures& f) {
        std::string out;
        for (const SheetFeatures::Shape& s : f.shapes)
        {
            char line[320];
            std::snprintf(line, sizeof line, "%s %s%s fill %d %06X line %d %06X w %d rot %d at %d,%d-%d,%d '%s' %d/%d\n",
                          ORX::ToUtf8(s.name.m_pBuffer, s.name.m_ulCount).c_str(), s.geometry.c_str(),
                          s.textBox ? " box" : "", s.filled, s.filled ? s.fillColour : 0, s.outlined,
                          s.outlined ? s.lineColour : 0, s.lineWidth, s.rotation, s.firstColumn, s.firstRow,
                          s.lastColumn, s.lastRow, ORX::ToUtf8(s.text.m_pBuffer, s.text.m_ulCount).c_str(),
                          s.textAcross, s.textDown);
            out += line;
        }
        return out;
    };
    std::string read[2];
    const char* const files[] = {"shapes-lo.xlsx", "shapes-styled.xlsx"};
    for (size_t k = 0; k < 2; ++k)
    {
        PackageBook book;
        ASSERT_EQ(0, LoadPackage(kData + files[k], *book.workbook)) << files[k];
        const SheetFeatures& features = book.workbook->Sheet(0)->Features();
        EXPECT_EQ(0, features.drawingObjectsLeftOut) << files[k];
        read[k] = describe(features);
        const std::string xls = dir + "/" + std::to_string(k) + ".xls";
        SavePackageAsXls(*book.workbook, xls);
        PackageBook back;
        ASSERT_TRUE(LoadXls(xls, *back.workbook));
        EXPECT_EQ(read[k], describe(back.workbook->Sheet(0)->Features())) << files[k];
    }
    EXPECT_NE(std::string::npos, read[0].find("Box rect fill 1 FF0000 line 1 000080 w 18000 rot 0 at 0,6-1,9 'Box text'"))
        << read[0];
    EXPECT_NE(std::string::npos, read[0].find("Label rect box fill 1 729FCF line 1 3465A4 w 0 rot 0 at 3,6-5,11 "
                                              "'First line\nSecond line' 0/0"))
        << read[0];
    // The theme's first and second accents; the ellipse of 2 cm turned in
    // its own box of 2 cm.
    EXPECT_NE(std::string::npos, read[1].find("Box rect fill 1 4472C4 line 1 ED7D31")) << read[1];
    EXPECT_NE(std::string::npos, read[1].find("Round ellipse fill 1 3366FF line 0 000000 w 0 rot 5400000 at 2,6-3,11"))
        << read[1];

    ZV_REQUIRE_TOOL("soffice");
    const std::vector<std::string> shown = zvtest::convertAllWithLibreOffice(
        {kData + "shapes-lo.xlsx", dir + "/0.xls"}, "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    ASSERT_EQ(2u, shown.size());
    const std::string listed[2] = {ShapesLibreOfficeShows(shown[0], dir + "/listed0.txt"),
                                   ShapesLibreOfficeShows(shown[1], dir + "/listed1.txt")};
    EXPECT_NE(std::string::npos, listed[0].find("Stroke line")) << listed[0];
    EXPECT_EQ(listed[0], listed[1]);
}

// Drawn shapes of other presets cross between the kinds with the values
// that adjust them: LibreOffice's .xls and .xlsx of the presets fixture (a
// right arrow holding unwrapped text, its head and shaft adjusted, a star, a
// flowchart decision, a heart, an adjusted rounded rectangle and a can).
// Each way LibreOffice lists the same shapes in both files but for those
// named as left out: the heart (vertices of its own in the .xls, a custom
// geometry in the .xlsx) and the .xls's can (vertices of its own).
TEST(XlsxPackagePictures, ShapesOfOtherPresetsCrossWithTheirAdjustValues)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsx-presets");
    const auto describe = [](const SheetFeatures& f) {
        std::string out;
        for (const SheetFeatures::Shape& s : f.shapes)
        {
            out += ORX::ToUtf8(s.name.m_pBuffer, s.name.m_ulCount) + " " + std::to_string(s.drawnType) + " adj";
            for (int k = 0; k < 8; ++k)
                if (s.adjustSet & (1u << k))
                    out += " " + std::to_string(k) + ":" + std::to_string(s.adjust[k]);
            out += std::string(s.textWraps ? " wraps" : " one line") + " " + std::to_string(s.textMargins[0]) + "\n";
        }
        return out;
    };

    PackageBook xls;
    ASSERT_TRUE(LoadXls(kData + "presets-lo.xls", *xls.workbook));
    const std::string fromXls = describe(xls.workbook->Sheet(0)->Features());
    EXPECT_EQ(2, xls.workbook->Sheet(0)->Features().drawingObjectsLeftOut) << fromXls;
    PackageProgress progress;
    SavePackage(*xls.workbook, dir + "/from-xls.xlsx", std::string(), XlsxKind::Workbook, &progress);
    EXPECT_TRUE(Warned(progress, "2 drawing objects (text boxes, shapes, controls) left out of the .xlsx")) << fromXls;
    const std::string drawing = Zip(dir + "/from-xls.xlsx").text("xl/drawings/drawing1.xml");
    // The arrow's and the rectangle's values as LibreOffice's own package
    // of the file gives them; the star and the decision at the presets'.
    for (const char* part : {"<a:prstGeom prst=\"rightArrow\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 44444\"/>"
                             "<a:gd name=\"adj2\" fmla=\"val 30556\"/></a:avLst></a:prstGeom>",
                             "<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 23148\"/>",
                             "<a:prstGeom prst=\"star5\"><a:avLst/>", "<a:prstGeom prst=\"flowChartDecision\"><a:avLst/>",
                             "wrap=\"none\" lIns=\"9000\""})
        EXPECT_NE(std::string::npos, drawing.find(part)) << part << "\n" << drawing;

    PackageBook xlsx;
    ASSERT_EQ(0, LoadPackage(kData + "presets-lo.xlsx", *xlsx.workbook));
    const std::string fromXlsx = describe(xlsx.workbook->Sheet(0)->Features());
    EXPECT_EQ(1, xlsx.workbook->Sheet(0)->Features().drawingObjectsLeftOut) << fromXlsx;
    // The arrow's values as LibreOffice's .xls of the same drawing stores
    // them (15000, 6000: its head from 15000 of 21600 across); the can's
    // taken from the smaller side (a rule of its own).
    EXPECT_NE(std::string::npos, fromXlsx.find("Arrow 13 adj 0:14999 1:6000 one line 9000")) << fromXlsx;
    EXPECT_NE(std::string::npos, fromXlsx.find("Can 22 adj 0:5400")) << fromXlsx;
    SavePackageAsXls(*xlsx.workbook, dir + "/from-xlsx.xls");
    PackageBook back;
    ASSERT_TRUE(LoadXls(dir + "/from-xlsx.xls", *back.workbook));
    EXPECT_EQ(fromXlsx, describe(back.workbook->Sheet(0)->Features()));

    ZV_REQUIRE_TOOL("soffice");
    // One start converts the four, each under a name of its own.
    ASSERT_EQ(0, zvtest::runCommand({"cp", kData + "presets-lo.xlsx", dir + "/source.xlsx"}));
    const std::vector<std::string> shown = zvtest::convertAllWithLibreOffice(
        {kData + "presets-lo.xls", dir + "/from-xls.xlsx", dir + "/source.xlsx", dir + "/from-xlsx.xls"},
        "xlsx:Calc MS Excel 2007 XML", dir + "/lo");
    ASSERT_EQ(4u, shown.size());
    std::string listed[4];
    for (size_t k = 0; k < 4; ++k)
        listed[k] = ShapesLibreOfficeShows(shown[k], dir + "/listed" + std::to_string(k) + ".txt");
    // The sources' lines less those left out.
    const auto without = [](std::string text, const std::vector<std::string>& names) {
        std::string out;
        size_t at = 0;
        while (at < text.size())
        {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
            if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return line.compare(0, n.size() + 1, n + " ") == 0; }))
                out += line;
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    };
    EXPECT_NE(std::string::npos, listed[0].find("Arrow rightArrow")) << listed[0];
    EXPECT_EQ(without(listed[0], {"Heart", "Can"}), listed[1]);
    EXPECT_EQ(without(listed[2], {"Heart"}), listed[3]);
}

// Charts the save cannot write are named in its warning: an .xls's chart
// sheets and its embedded charts of a kind the package's chart part is not
// written for (columns in 3-D); the others go into the package.
TEST(XlsxPackagePictures, XlsChartsLeftOutAreCountedInAWarning)
{
    const struct
    {
        const char* file;
        const char* warning; // empty: none
    } cases[] = {
        {ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/charts.xls", ""},
        {ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/chart_kinds.xls", "1 charts left out of the .xlsx"},
        {ZV_SOURCE_DIR "/fuzz/seeds/xls_load/chartsheet.xls", "1 charts left out of the .xlsx"},
    };
    const std::string dir = zvtest::makeTempDir("zv-xlsx-charts");
    for (const auto& c : cases)
    {
        PackageBook book;
        ASSERT_TRUE(LoadXls(c.file, *book.workbook)) << c.file;
        PackageProgress progress;
        SavePackage(*book.workbook, dir + "/charts.xlsx", std::string(), XlsxKind::Workbook, &progress);
        std::string all;
        for (const zvstring& w : progress.warnings)
            all += ORX::ToUtf8(w) + "\n";
        if (*c.warning)
        {
            EXPECT_TRUE(Warned(progress, c.warning)) << c.file << "\n" << all;
        }
        else
        {
            EXPECT_EQ(std::string::npos, all.find("charts left out")) << c.file << "\n" << all;
        }
    }
}

} // namespace xlsx_package_test
