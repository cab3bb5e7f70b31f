// The pivot tables of an .xlsx (LibreOffice's, pivot-layouts-lo.xlsx: row,
// column and page fields, data fields that sum, count and average) read
// into the engine's form, and an .xls saved from it: the globals describe
// each cache over its sheet area, the "_SX_DB_CUR" storage holds each cache
// with its fields, items and source rows, the sheet holds each view as our
// own reader takes it back, and LibreOffice shows the same tables as it
// shows in the .xlsx. A table the form cannot hold stays named as left out.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/xlsx/TblXFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace xlsx_pivots_test {

using namespace ORX::TB_Engine;
typedef SheetFeatures::PivotTable Pivot;

const std::string kLayouts = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/pivot-layouts-lo.xlsx";

struct Book
{
    Book() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

class Warnings : public iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring& text) override { said += ORX::ToUtf8(text) + "\n"; }
    std::string said;
};

std::string str(const CsString& t)
{
    return t.m_pBuffer ? ORX::ToUtf8(t.m_pBuffer, t.m_ulCount) : "";
}

std::string list(const std::vector<int>& v)
{
    std::string s;
    for (int x : v)
        s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
}

std::string describe(const Pivot& p)
{
    std::ostringstream out;
    out << str(p.name) << " at " << p.area.firstRow << "," << p.area.firstColumn << ":" << p.area.lastRow << ","
        << p.area.lastColumn << " head " << p.firstHeaderRow << " data " << p.firstDataRow << ","
        << p.firstDataColumn << " from " << str(p.sourceSheet) << " " << p.source.firstRow << ","
        << p.source.firstColumn << ":" << p.source.lastRow << "," << p.source.lastColumn << " records "
        << p.records.size() << "\n";
    for (size_t k = 0; k < p.cacheFields.size(); ++k)
    {
        out << " " << str(p.cacheFields[k].name) << " axis " << p.fields[k].axis << " items";
        for (const Pivot::Item& i : p.cacheFields[k].items)
            out << " " << (i.kind == Pivot::Item::EText ? str(i.text)
                           : i.kind == Pivot::Item::EBlank ? std::string("()")
                                                           : std::to_string(i.number).substr(0, 4));
        out << "\n";
    }
    out << " rows " << list(p.rowFields) << " columns " << list(p.columnFields) << " pages";
    for (const Pivot::PageField& f : p.pageFields)
        out << " " << f.field << "/" << f.item;
    out << "\n";
    for (const Pivot::DataField& d : p.dataFields)
        out << " data " << str(d.name) << " field " << d.field << " function " << d.function << "\n";
    return out.str();
}

// The filter of the kind a file's name ends in.
std::unique_ptr<iTblFilter> filterOf(const std::string& path)
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".xls") == 0)
        return std::unique_ptr<iTblFilter>(new ORX::XlsFilter::TblFilter);
    return std::unique_ptr<iTblFilter>(new ORX::XlsXFilter::TblXFilter(false));
}

void load(const std::string& path, Book& book, Warnings& warnings)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr) << path;
    try
    {
        filterOf(path)->LoadFile(in, *book.workbook, warnings);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << "load failed with " << e.m_code;
    }
    std::fclose(in);
}

void save(const CWorkbook& workbook, const std::string& path, Warnings& warnings)
{
    FILE* out = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(out, nullptr) << path;
    try
    {
        filterOf(path)->WriteFile(out, workbook, warnings);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << "save failed with " << e.m_code;
    }
    EXPECT_EQ(0, std::fclose(out));
}

const char kExpected[] =
    "ByRegion at 5,1:17,6 head 1 data 2,2 from Data 0,0:12,4 records 12\n"
    " Region axis 1 items East North Süd West\n"
    " Item axis 1 items Ink Pad Pen\n"
    " Month axis 2 items Feb Jan Mar\n"
    " Sales axis 8 items 2.00 3.00 4.00 5.00 6.00 7.50 8.00 9.00 10.0 11.0 12.0 20.0\n"
    " Units axis 0 items 1.00 2.00 3.00 4.00 5.00 7.00 8.00 9.00 10.0 11.0 12.0 ()\n"
    " rows 0,1 columns 2 pages\n"
    " data Sum - Sales field 3 function 0\n"
    "Summary at 32,1:47,3 head 1 data 1,2 from Data 0,0:12,4 records 12\n"
    " Region axis 1 items East North Süd West\n"
    " Item axis 8 items Ink Pad Pen\n"
    " Month axis 4 items Feb Jan Mar\n"
    " Sales axis 8 items 2.00 3.00 4.00 5.00 6.00 7.50 8.00 9.00 10.0 11.0 12.0 20.0\n"
    " Units axis 8 items 1.00 2.00 3.00 4.00 5.00 7.00 8.00 9.00 10.0 11.0 12.0 ()\n"
    " rows 0 columns  pages 2/-1\n"
    " data Sum - Sales field 3 function 0\n"
    " data Count - Item field 1 function 1\n"
    " data Average - Units field 4 function 2\n";

TEST(XlsxPivots, ReadsEachTableWithItsCacheIntoTheEngineForm)
{
    Book book;
    Warnings warnings;
    load(kLayouts, book, warnings);
    ASSERT_EQ(2, book.workbook->SheetCount());
    const SheetFeatures& report = book.workbook->Sheet(1)->Features();
    ASSERT_EQ(2u, report.pivotTables.size());
    EXPECT_EQ(0, report.pivotTablesLeftOut);
    EXPECT_EQ(describe(report.pivotTables[0]) + describe(report.pivotTables[1]), kExpected);
    // Every source row as one item index a field, each naming its row's
    // value: the first row East, Pen, Jan, 10, 1.
    const Pivot& p = report.pivotTables[0];
    ASSERT_EQ(5u, p.records[0].size());
    const char* first[] = {"East", "Pen", "Jan"};
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(first[k], str(p.cacheFields[k].items[p.records[0][k]].text));
    EXPECT_EQ(10, p.cacheFields[3].items[p.records[0][3]].number);
    EXPECT_EQ(1, p.cacheFields[4].items[p.records[0][4]].number);
}

// The stream's records as type and body.
std::vector<std::pair<int, std::vector<uint8_t>>> records(const std::vector<uint8_t>& stream)
{
    std::vector<std::pair<int, std::vector<uint8_t>>> out;
    for (size_t at = 0; at + 4 <= stream.size();)
    {
        const size_t n = stream[at + 2] | (stream[at + 3] << 8);
        if (at + 4 + n > stream.size())
            break;
        out.push_back({stream[at] | (stream[at + 1] << 8),
                       std::vector<uint8_t>(stream.begin() + long(at) + 4, stream.begin() + long(at + 4 + n))});
        at += 4 + n;
    }
    return out;
}

// The bytes of a stream of the cache storage.
std::vector<uint8_t> cacheStreamOf(SsrwOORootStorage& root, const char* name)
{
    std::vector<uint8_t> bytes;
    std::unique_ptr<SsrwOOStorage> storage(root.openStorage("_SX_DB_CUR"));
    std::unique_ptr<SsrwOOStgStream> stream(storage ? storage->openStream(name) : nullptr);
    if (!stream)
        return bytes;
    bytes.resize(1 << 16);
    uint32_t n = static_cast<uint32_t>(bytes.size());
    stream->read(bytes.data(), &n);
    bytes.resize(n);
    return bytes;
}

TEST(XlsxPivots, AnXlsSaveHoldsTheCachesAndViewsOurReaderTakesBack)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pivots");
    ASSERT_FALSE(dir.empty());
    Book book;
    Warnings warnings;
    load(kLayouts, book, warnings);
    const std::string path = dir + "/layouts.xls";
    save(*book.workbook, path, warnings);
    // Nothing left out to be named.
    EXPECT_EQ(std::string::npos, warnings.said.find("pivot")) << warnings.said;

    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    XlObjectFactory factory;
    ORX::XlsFilter::XlBinaryCopyingReader reader(factory);
    ASSERT_EQ(0, reader.start(in, static_cast<const unsigned short*>(nullptr)));
    // Each cache described in the globals over the sheet "Data"'s A1:E13,
    // and its stream by the same id in the cache storage: SXDB with 12 rows
    // of 5 fields, then the fields with their items, one SXDBB a row.
    XlPivotInfoTable caches;
    reader.read(caches);
    ASSERT_EQ(2u, caches.infos.m_count);
    for (uint32_t k = 0; k < 2; ++k)
    {
        XlPivotInfo& info = *caches.infos[k];
        ASSERT_GE(info.records.count(), 3u);
        const XlSxIDStm* id = dynamic_cast<const XlSxIDStm*>(info.records.at(0));
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(int(k + 1), id->streamId);
        const XlSxVs* kind = dynamic_cast<const XlSxVs*>(info.records.at(1));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(1, kind->sourceType);
        const char name[] = {'0', '0', '0', char('1' + k), 0};
        const auto recs = records(cacheStreamOf(*reader.getRootStorage(), name));
        ASSERT_FALSE(recs.empty()) << name;
        EXPECT_EQ(0xC6, recs[0].first);
        EXPECT_EQ(12, recs[0].second[0]);
        EXPECT_EQ(5, recs[0].second[10]);
        int fields = 0, rows = 0, texts = 0;
        for (const auto& r : recs)
        {
            fields += r.first == 0xC7;
            rows += r.first == 0xC8 && r.second.size() == 5;
            texts += r.first == 0xCD;
        }
        EXPECT_EQ(5, fields);
        EXPECT_EQ(12, rows);
        EXPECT_EQ(4 + 3 + 3, texts);
        EXPECT_EQ(0x0A, recs.back().first);
    }

    // The views of the sheet "Report", as our reader parses them.
    reader.setSheet(1);
    const struct
    {
        int cache, fields, rows, columns, pages, data;
        std::vector<int> axes, functions;
    } views[] = {{0, 5, 2, 1, 0, 1, {1, 1, 2, 8, 0}, {0}}, {1, 5, 1, 0, 1, 3, {1, 8, 4, 8, 8}, {0, 1, 2}}};
    for (const auto& v : views)
    {
        XlPivotTable table;
        reader.read(table);
        ASSERT_GT(table.records.count(), 0u);
        const XlSxView* view = dynamic_cast<const XlSxView*>(table.records.at(0));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(v.cache, view->cacheIndex);
        EXPECT_EQ(v.fields, view->fieldCount);
        EXPECT_EQ(v.rows, view->rowFieldCount);
        EXPECT_EQ(v.columns, view->columnFieldCount);
        EXPECT_EQ(v.pages, view->pageFieldCount);
        EXPECT_EQ(v.data, view->dataFieldCount);
        std::vector<int> axes, functions;
        int pages = 0, lines = 0;
        for (uint32_t k = 0; k < table.records.count(); ++k)
        {
            XlRecord* r = table.records.at(k);
            if (const XlSxVd* field = dynamic_cast<const XlSxVd*>(r))
                axes.push_back(field->axis);
            if (const XlSxDI* data = dynamic_cast<const XlSxDI*>(r))
                functions.push_back(int(data->function));
            if (const XlGenericRecord* g = dynamic_cast<const XlGenericRecord*>(r))
                pages += g->recordType == 0xB6 ? int(g->contentsLength / 6) : 0;
            lines += dynamic_cast<const XlSxLi*>(r) != nullptr;
        }
        EXPECT_EQ(v.axes, axes);
        EXPECT_EQ(v.functions, functions);
        EXPECT_EQ(v.pages, pages);
        EXPECT_EQ(2, lines);
    }
    reader.finish();
    std::fclose(in);
}

// LibreOffice shows in our .xls the tables it shows in the .xlsx: their
// source, fields, functions, place and computed cells.
TEST(XlsxPivots, LibreOfficeShowsTheSameTablesInTheXls)
{
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pivots-lo");
    ASSERT_FALSE(dir.empty());
    Book book;
    Warnings warnings;
    load(kLayouts, book, warnings);
    const std::string path = dir + "/layouts.xls";
    save(*book.workbook, path, warnings);
    const std::string log = dir + "/listing.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/lo_pivot_tables.py", "--same",
                                     "--data-caption", "Values", kLayouts, path},
                                    log))
        << zvtest::readFile(log);
}

// xlrd opens our .xls with its sheets and cells, and olefile finds each
// cache's stream in the cache storage.
TEST(XlsxPivots, OtherReadersOpenTheXls)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pivots-others");
    ASSERT_FALSE(dir.empty());
    Book book;
    Warnings warnings;
    load(kLayouts, book, warnings);
    const std::string path = dir + "/layouts.xls";
    save(*book.workbook, path, warnings);
    static const char kOpen[] =
        "import sys, olefile, xlrd\n"
        "book = xlrd.open_workbook(sys.argv[1])\n"
        "report = book.sheet_by_name('Report')\n"
        "print(book.sheet_names(), report.cell_value(6, 1), report.cell_value(6, 2))\n"
        "print(sorted('/'.join(e) for e in olefile.OleFileIO(sys.argv[1]).listdir() if e[0] == '_SX_DB_CUR'))\n";
    const std::string log = dir + "/others.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kOpen, path}, log)) << zvtest::readFile(log);
    EXPECT_EQ("['Data', 'Report'] Region Item\n['_SX_DB_CUR/0001', '_SX_DB_CUR/0002']\n", zvtest::readFile(log));
}

// A table whose cache draws on a named area, one with a calculated field and
// one whose cache part is missing stay out of the engine's form and are
// named as left out of the .xls; the readable one beside them goes in.
TEST(XlsxPivots, TablesTheFormCannotHoldAreNamedAsLeftOut)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pivots-out");
    ASSERT_FALSE(dir.empty());
    // The second table drawing on a copy of the cache, spoilt its own way
    // (none: the copy missing).
    static const char kSpoil[] =
        "import sys, zipfile\n"
        "src, dst, old, new = sys.argv[1:5]\n"
        "zin = zipfile.ZipFile(src)\n"
        "zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)\n"
        "for item in zin.infolist():\n"
        "    data = zin.read(item.filename)\n"
        "    if item.filename == 'xl/pivotTables/_rels/pivotTable2.xml.rels':\n"
        "        data = data.replace(b'pivotCacheDefinition1.xml', b'pivotCacheDefinition2.xml')\n"
        "    zout.writestr(item, data)\n"
        "    if item.filename == 'xl/pivotCache/pivotCacheDefinition1.xml' and old:\n"
        "        assert old.encode() in data\n"
        "        zout.writestr('xl/pivotCache/pivotCacheDefinition2.xml', data.replace(old.encode(), new.encode()))\n"
        "zout.close()\n";
    const struct
    {
        const char* from;
        const char* to;
    } spoils[] = {
        {"<worksheetSource ref=\"A1:E13\" sheet=\"Data\"/>", "<worksheetSource name=\"Sales\"/>"},
        {"<cacheField name=\"Units\" numFmtId=\"0\">", "<cacheField name=\"Units\" numFmtId=\"0\" formula=\"Sales*2\">"},
        {"<s v=\"Feb\"/>", "<d v=\"2024-13-01T00:00:00\"/>"},
        {"", ""},
    };
    for (const auto& s : spoils)
    {
        const std::string source = dir + "/spoilt.xlsx";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kSpoil, kLayouts, source, s.from, s.to})) << s.to;
        Book book;
        Warnings warnings;
        load(source, book, warnings);
        const SheetFeatures& report = book.workbook->Sheet(1)->Features();
        ASSERT_EQ(1u, report.pivotTables.size()) << s.to;
        EXPECT_EQ(1, report.pivotTablesLeftOut) << s.to;
        warnings.said.clear();
        save(*book.workbook, dir + "/spoilt.xls", warnings);
        EXPECT_NE(std::string::npos, warnings.said.find("1 pivot tables left out")) << warnings.said;
    }
}

// Rows put into the source sheet since the load: the tables over it are
// not followed there, and are named as left out.
TEST(XlsxPivots, TablesOverASheetEditedSinceTheLoadAreLeftOut)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pivots-edited");
    ASSERT_FALSE(dir.empty());
    Book book;
    Warnings warnings;
    load(kLayouts, book, warnings);
    SheetLineEdit rows;
    rows.first = 2;
    rows.count = 1;
    book.workbook->Sheet(0)->Features().edits.push_back(rows);
    warnings.said.clear();
    save(*book.workbook, dir + "/edited.xls", warnings);
    EXPECT_NE(std::string::npos, warnings.said.find("2 pivot tables left out")) << warnings.said;
}

// The lines of the row and column areas that a table lists (as Excel
// writes them: each line's leading item indexes that repeat the line
// before's counted, then its own) go into the view's two SXLI records, one
// index a row field in the first and a column field in the second, the
// repeated ones filled in from the line before.
TEST(XlsxPivots, TheAreasLinesGoIntoTheViewWithTheirItemIndexes)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pivots-lines");
    ASSERT_FALSE(dir.empty());
    static const char kAddLines[] =
        "import sys, zipfile\n"
        "src, dst = sys.argv[1:3]\n"
        "zin = zipfile.ZipFile(src)\n"
        "zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)\n"
        "lines = (b'<rowItems count=\"3\"><i><x/><x v=\"2\"/></i><i r=\"1\"><x v=\"1\"/></i>'\n"
        "         b'<i t=\"grand\"><x/></i></rowItems><colItems count=\"2\"><i><x v=\"1\"/></i>'\n"
        "         b'<i t=\"grand\"><x/></i></colItems>')\n"
        "for item in zin.infolist():\n"
        "    data = zin.read(item.filename)\n"
        "    if item.filename == 'xl/pivotTables/pivotTable1.xml':\n"
        "        assert b'<dataFields' in data\n"
        "        data = data.replace(b'<dataFields', lines + b'<dataFields', 1)\n"
        "    zout.writestr(item, data)\n"
        "zout.close()\n";
    const std::string source = dir + "/lines.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kAddLines, kLayouts, source}));
    Book book;
    Warnings warnings;
    load(source, book, warnings);
    const std::string path = dir + "/lines.xls";
    save(*book.workbook, path, warnings);

    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    XlObjectFactory factory;
    ORX::XlsFilter::XlBinaryCopyingReader reader(factory);
    ASSERT_EQ(0, reader.start(in, static_cast<const unsigned short*>(nullptr)));
    reader.setSheet(1);
    XlPivotTable table;
    reader.read(table);
    ASSERT_GT(table.records.count(), 0u);
    const XlSxView* view = dynamic_cast<const XlSxView*>(table.records.at(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(3, view->dataRowCount);
    EXPECT_EQ(2, view->dataColumnCount);
    std::vector<std::string> lines;
    for (uint32_t k = 0; k < table.records.count(); ++k)
        if (XlSxLi* li = dynamic_cast<XlSxLi*>(table.records.at(k)))
        {
            std::string s;
            for (uint32_t i = 0; i < li->items.m_count; ++i)
            {
                const XlSXLineItem& item = *li->items[i];
                s += std::to_string(item.repeatCount) + " " + std::to_string(item.itemType) + " " +
                     std::to_string(item.maxIndex) + (item.grandTotal ? " grand" : "") + " [";
                for (int16_t x = 0; x < item.indexCount && item.indices; ++x)
                    s += (x ? "," : "") + std::to_string(item.indices[x]);
                s += "]; ";
            }
            lines.push_back(s);
        }
    const std::vector<std::string> expected = {"0 0 1 [0,2]; 1 0 1 [0,1]; 0 13 0 grand [0,0]; ",
                                               "0 0 0 [1]; 0 13 0 grand [0]; "};
    EXPECT_EQ(expected, lines);
    reader.finish();
    std::fclose(in);
}

// Date items (with or without their time) go into the cache as dates: the
// field marked as one of dates, each item its year, month, day, hours,
// minutes and seconds.
TEST(XlsxPivots, DateItemsGoIntoTheCacheAsDates)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsx-pivots-dates");
    ASSERT_FALSE(dir.empty());
    static const char kDates[] =
        "import sys, zipfile\n"
        "src, dst = sys.argv[1:3]\n"
        "zin = zipfile.ZipFile(src)\n"
        "zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)\n"
        "old = b'<s v=\"Feb\"/><s v=\"Jan\"/><s v=\"Mar\"/>'\n"
        "new = b'<d v=\"2024-02-01T00:00:00\"/><d v=\"2024-01-31T13:30:15.5\"/><d v=\"2025-03-01\"/>'\n"
        "for item in zin.infolist():\n"
        "    data = zin.read(item.filename)\n"
        "    if item.filename == 'xl/pivotCache/pivotCacheDefinition1.xml':\n"
        "        assert old in data\n"
        "        data = data.replace(old, new)\n"
        "    zout.writestr(item, data)\n"
        "zout.close()\n";
    const std::string source = dir + "/dates.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kDates, kLayouts, source}));
    Book book;
    Warnings warnings;
    load(source, book, warnings);
    ASSERT_EQ(2u, book.workbook->Sheet(1)->Features().pivotTables.size());
    const std::string path = dir + "/dates.xls";
    save(*book.workbook, path, warnings);
    EXPECT_EQ(std::string::npos, warnings.said.find("pivot")) << warnings.said;

    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    XlObjectFactory factory;
    ORX::XlsFilter::XlBinaryCopyingReader reader(factory);
    ASSERT_EQ(0, reader.start(in, static_cast<const unsigned short*>(nullptr)));
    const auto recs = records(cacheStreamOf(*reader.getRootStorage(), "0001"));
    reader.finish();
    std::fclose(in);
    // The third field's SXFDB and the items after it.
    int field = 0;
    std::vector<std::vector<uint8_t>> dates;
    for (const auto& r : recs)
    {
        field += r.first == 0xC7;
        if (field == 3 && r.first == 0xC7)
            EXPECT_EQ(0x0901, r.second[0] | (r.second[1] << 8));
        if (field == 3 && r.first == 0xCE)
            dates.push_back(r.second);
        EXPECT_TRUE(field == 3 || r.first != 0xCE);
    }
    const std::vector<std::vector<uint8_t>> expected = {
        {0xE8, 0x07, 2, 0, 1, 0, 0, 0}, {0xE8, 0x07, 1, 0, 31, 13, 30, 15}, {0xE9, 0x07, 3, 0, 1, 0, 0, 0}};
    EXPECT_EQ(expected, dates);
}

// The .xls LibreOffice saves of the same two tables (pivot-layouts-lo.xls):
// one cache in the globals that both views name, its items in the order
// the source rows first show them.
const std::string kXlsLayouts = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/pivot-layouts-lo.xls";

const char kXlsExpected[] =
    "ByRegion at 5,1:17,6 head 1 data 2,2 from Data 0,0:12,4 records 12\n"
    " Region axis 1 items East West North Süd\n"
    " Item axis 1 items Pen Ink Pad\n"
    " Month axis 2 items Jan Feb Mar\n"
    " Sales axis 8 items 10.0 20.0 5.00 7.50 12.0 3.00 8.00 9.00 4.00 6.00 11.0 2.00\n"
    " Units axis 0 items 1.00 2.00 3.00 4.00 5.00 () 7.00 8.00 9.00 10.0 11.0 12.0\n"
    " rows 0,1 columns 2 pages\n"
    " data Sum - Sales field 3 function 0\n"
    "Summary at 32,1:47,3 head 1 data 1,1 from Data 0,0:12,4 records 12\n"
    " Region axis 1 items East West North Süd\n"
    " Item axis 8 items Pen Ink Pad\n"
    " Month axis 4 items Jan Feb Mar\n"
    " Sales axis 8 items 10.0 20.0 5.00 7.50 12.0 3.00 8.00 9.00 4.00 6.00 11.0 2.00\n"
    " Units axis 8 items 1.00 2.00 3.00 4.00 5.00 () 7.00 8.00 9.00 10.0 11.0 12.0\n"
    " rows 0 columns  pages 2/-1\n"
    " data Sum - Sales field 3 function 0\n"
    " data Count - Item field 1 function 1\n"
    " data Average - Units field 4 function 2\n";

// An .xls's views with the cache of the globals each names, its fields,
// items and source rows from the cache storage's stream, go into the
// engine's form.
TEST(XlsxPivots, AnXlsTablesGoIntoTheEngineForm)
{
    Book book;
    Warnings warnings;
    load(kXlsLayouts, book, warnings);
    ASSERT_EQ(2, book.workbook->SheetCount());
    const SheetFeatures& report = book.workbook->Sheet(1)->Features();
    ASSERT_EQ(2u, report.pivotTables.size());
    EXPECT_EQ(0, report.pivotTablesLeftOut);
    EXPECT_EQ(kXlsExpected, describe(report.pivotTables[0]) + describe(report.pivotTables[1]));
    // The rows as item indexes: the first East, Pen, Jan, 10, 1; the sixth's
    // Units empty.
    const Pivot& p = report.pivotTables[0];
    ASSERT_EQ(12u, p.records.size());
    const char* first[] = {"East", "Pen", "Jan"};
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(first[k], str(p.cacheFields[k].items[p.records[0][k]].text));
    EXPECT_EQ(10, p.cacheFields[3].items[p.records[0][3]].number);
    EXPECT_EQ(1, p.cacheFields[4].items[p.records[0][4]].number);
    EXPECT_EQ(Pivot::Item::EBlank, p.cacheFields[4].items[p.records[5][4]].kind);
    // Tabular form, as LibreOffice lays out an .xls's tables.
    for (const Pivot::Field& field : p.fields)
        EXPECT_FALSE(field.outline);
}

// Our .xlsx of the .xls in dir, and the .xls saved from that .xlsx again,
// neither naming a table left out.
void saveThroughXlsx(const std::string& dir, std::string& xlsx, std::string& xls)
{
    Book book, between;
    Warnings warnings;
    load(kXlsLayouts, book, warnings);
    xlsx = dir + "/layouts.xlsx";
    xls = dir + "/again.xls";
    save(*book.workbook, xlsx, warnings);
    load(xlsx, between, warnings);
    save(*between.workbook, xls, warnings);
    EXPECT_EQ(std::string::npos, warnings.said.find("pivot")) << warnings.said;
}

// Our reader takes the same tables back from the .xlsx and from the .xls
// saved from it.
TEST(XlsxPivots, AnXlsTablesGoIntoItsXlsxAndBack)
{
    const std::string dir = zvtest::makeTempDir("zv-xls-pivots-back");
    ASSERT_FALSE(dir.empty());
    std::string xlsx, xls;
    saveThroughXlsx(dir, xlsx, xls);
    for (const std::string& path : {xlsx, xls})
    {
        Book book;
        Warnings warnings;
        load(path, book, warnings);
        const SheetFeatures& report = book.workbook->Sheet(1)->Features();
        ASSERT_EQ(2u, report.pivotTables.size()) << path;
        EXPECT_EQ(0, report.pivotTablesLeftOut) << path;
        EXPECT_EQ(kXlsExpected, describe(report.pivotTables[0]) + describe(report.pivotTables[1])) << path;
    }
}

// LibreOffice shows the .xls's tables in our .xlsx and in the .xls saved
// from it: their source, fields, functions, place and computed cells.
TEST(XlsxPivots, LibreOfficeShowsTheXlsTablesInItsXlsxAndBack)
{
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-xls-pivots-lo");
    ASSERT_FALSE(dir.empty());
    std::string xlsx, xls;
    saveThroughXlsx(dir, xlsx, xls);
    const std::string log = dir + "/listing.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/xlsx/tests/lo_pivot_tables.py", "--same",
                                     kXlsLayouts, xlsx, xls},
                                    log))
        << zvtest::readFile(log);
}

// openpyxl reads each table of the .xlsx with its cache and records.
TEST(XlsxPivots, OpenpyxlReadsTheXlsTablesInItsXlsx)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-xls-pivots-openpyxl");
    ASSERT_FALSE(dir.empty());
    std::string xlsx, xls;
    saveThroughXlsx(dir, xlsx, xls);
    static const char kOpen[] =
        "import sys, openpyxl\n"
        "for p in openpyxl.load_workbook(sys.argv[1])['Report']._pivots:\n"
        "    c = p.cache\n"
        "    s = c.cacheSource.worksheetSource\n"
        "    print(p.name, p.location.ref, s.sheet, s.ref, [f.name for f in c.cacheFields],\n"
        "          [f.x for f in p.rowFields], [f.x for f in p.colFields], [f.fld for f in p.pageFields],\n"
        "          [(d.name, d.fld, d.subtotal) for d in p.dataFields], len(c.records.r))\n";
    const std::string log = dir + "/openpyxl.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kOpen, xlsx}, log)) << zvtest::readFile(log);
    EXPECT_EQ("ByRegion B6:G18 Data A1:E13 ['Region', 'Item', 'Month', 'Sales', 'Units'] [0, 1] [2] [] "
              "[('Sum - Sales', 3, 'sum')] 12\n"
              "Summary B33:D48 Data A1:E13 ['Region', 'Item', 'Month', 'Sales', 'Units'] [0] [] [2] "
              "[('Sum - Sales', 3, 'sum'), ('Count - Item', 1, 'count'), ('Average - Units', 4, 'average')] 12\n",
              zvtest::readFile(log));
}

// Copies an .xls with every run of bytes (in hexadecimal) replaced by
// another of the same length.
const char kPatch[] =
    "import sys\n"
    "src, dst, old, new = sys.argv[1:5]\n"
    "data = open(src, 'rb').read()\n"
    "old, new = bytes.fromhex(old), bytes.fromhex(new)\n"
    "assert old in data and len(old) == len(new)\n"
    "open(dst, 'wb').write(data.replace(old, new))\n";

// A cache the form cannot hold (a source of another kind, outside this
// workbook, with a grouped field, or whose stream is missing) leaves the
// tables drawing on it out of the engine's form, and the .xlsx names them
// as left out; so does a source sheet with rows put in since the load.
TEST(XlsxPivots, XlsTablesTheFormCannotHoldAreNamedAsLeftOut)
{
    const std::string dir = zvtest::makeTempDir("zv-xls-pivots-out");
    ASSERT_FALSE(dir.empty());
    const struct
    {
        const char* what;
        const char* from;
        const char* to;
    } patches[] = {
        // SXVS: an external source.
        {"external", "e3000200010051", "e3000200020051"},
        // DCONREF: a sheet of another workbook.
        {"other book", "00024461746100", "00014461746100"},
        // SXDB: six fields where the source has five (a grouped one).
        {"grouped", "c60015000c000000010021" "00ff1f05000500", "c60015000c000000010021" "00ff1f05000600"},
        // SXIDSTM: a stream the cache storage does not have.
        {"no stream", "d50002000100e300", "d50002000900e300"},
        {"edited", "", ""},
    };
    for (const auto& p : patches)
    {
        const std::string source = dir + "/patched.xls";
        if (*p.from)
            ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kPatch, kXlsLayouts, source, p.from, p.to})) << p.what;
        Book book;
        Warnings warnings;
        load(*p.from ? source : kXlsLayouts, book, warnings);
        const SheetFeatures& report = book.workbook->Sheet(1)->Features();
        EXPECT_EQ(*p.from ? 0u : 2u, report.pivotTables.size()) << p.what;
        EXPECT_EQ(*p.from ? 2 : 0, report.pivotTablesLeftOut) << p.what;
        if (!*p.from)
        {
            SheetLineEdit rows;
            rows.first = 2;
            rows.count = 1;
            book.workbook->Sheet(0)->Features().edits.push_back(rows);
        }
        warnings.said.clear();
        save(*book.workbook, dir + "/patched.xlsx", warnings);
        EXPECT_NE(std::string::npos, warnings.said.find("2 pivot tables left out of the .xlsx")) << p.what << "\n"
                                                                                                  << warnings.said;
    }
}

// An item's line break (the cell's and the cache's "E\nst" in place of
// "East") goes into the .xlsx as a character reference, and comes back.
TEST(XlsxPivots, AnItemsLineBreakComesBackFromTheXlsx)
{
    const std::string dir = zvtest::makeTempDir("zv-xls-pivots-break");
    ASSERT_FALSE(dir.empty());
    const std::string source = dir + "/break.xls", xlsx = dir + "/break.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", kPatch, kXlsLayouts, source, "04000045617374", "040000450a7374"}));
    Book book, back;
    Warnings warnings;
    load(source, book, warnings);
    save(*book.workbook, xlsx, warnings);
    load(xlsx, back, warnings);
    const SheetFeatures& report = back.workbook->Sheet(1)->Features();
    ASSERT_EQ(2u, report.pivotTables.size());
    EXPECT_EQ("E\nst", str(report.pivotTables[0].cacheFields[0].items[0].text));
}

} // namespace xlsx_pivots_test
