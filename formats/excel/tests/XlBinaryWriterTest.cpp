// The workbook writer: record order and the defaults of skipped states, the
// order errors, the shared string table with its EXTSST buckets, row blocks
// with INDEX slots and DBCELL offsets, cells, tables, drawing objects and
// long payloads, checked on the "Workbook" stream written into a compound
// file.
#include "formats/excel/XlBinaryWriter.h"

#include "formats/excel/XlCell.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/XlXf.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace xl_binary_writer_test {

using namespace xltest;

namespace {

// The slash at the end matters, because walkerLines appends the script name to this prefix
// directly.
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/";

// One record cut out of the stream. The position is that of the 4-byte header, counted from the
// start of the stream, so the body begins at pos + 4. BOUNDSHEET, INDEX and EXTSST positions are
// compared with it unchanged.
struct Rec
{
    uint32_t pos;
    uint16_t id;
    uint16_t length;
    // A copy of the payload, so a Rec stays valid after the stream it came from is gone. Its size
    // equals length, because recordsOf drops a record that is cut short.
    Bytes body;
};

// Reads a little-endian word: the bytes 09 08 give 0x0809. The checked at() throws when a record
// is shorter than a test expects, so the test fails instead of reading past the body.
uint16_t get16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// Joins two little-endian words, the low one first. The high word is widened before the shift,
// since a uint16_t would be promoted to a signed int and a value from 0x8000 up would overflow it.
uint32_t get32(const Bytes& b, size_t at)
{
    return get16(b, at) | (static_cast<uint32_t>(get16(b, at + 2)) << 16);
}

// Walks the stream from header to header: a record at 0 with length 8 puts the next header at 12.
// The walk ends without an error at the first incomplete record, so tests that care about
// completeness compare ids or counts.
std::vector<Rec> recordsOf(const Bytes& stream)
{
    std::vector<Rec> out;
    size_t pos = 0;
    // Fewer than four bytes cannot hold a header, so such a remainder is ignored.
    while (pos + 4 <= stream.size())
    {
        Rec r;
        r.pos = static_cast<uint32_t>(pos);
        r.id = get16(stream, pos);
        r.length = get16(stream, pos + 2);
        // A declared length that runs past the end stops the walk before the body is copied, which
        // keeps the iterators below inside the stream.
        if (pos + 4 + r.length > stream.size())
            break;
        r.body.assign(stream.begin() + static_cast<long>(pos) + 4, stream.begin() + static_cast<long>(pos) + 4 + r.length);
        out.push_back(r);
        pos += 4 + r.length;
    }
    return out;
}

std::vector<uint16_t> idsOf(const std::vector<Rec>& recs)
{
    std::vector<uint16_t> ids;
    for (const Rec& r : recs)
        ids.push_back(r.id);
    return ids;
}

// Finds the record with this id that has nth others of the same id before it, counting from 0. The
// result points into recs, which must outlive it, and is null when there are too few matches.
const Rec* findRecord(const std::vector<Rec>& recs, uint16_t id, size_t nth = 0)
{
    // The countdown sits behind the && and so runs only for records whose id matches. With nth =
    // 1, the first match lowers it to 0 and the second is returned.
    for (const Rec& r : recs)
        if (r.id == id && nth-- == 0)
            return &r;
    return nullptr;
}

size_t countRecords(const std::vector<Rec>& recs, uint16_t id)
{
    size_t n = 0;
    for (const Rec& r : recs)
        n += r.id == id;
    return n;
}

// Reads the "Workbook" stream back through the storage classes, independently of the writer that
// made the file. A file that cannot be opened gives empty bytes, which recordsOf turns into no
// records.
Bytes readWorkbookStream(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return Bytes();
    Bytes out;
    {
        SsrwOORootStorage root;
        root.openInStream(f, STG_READ);
        std::unique_ptr<SsrwOOStgStream> s(root.openStream("Workbook"));
        unsigned char buf[4096];
        for (;;)
        {
            // The count goes in as the room in the buffer and comes back as the bytes read, so it
            // must be set again on every pass. A short read ends the loop; a stream of exactly
            // 8192 bytes takes a third read that yields nothing.
            uint32_t n = sizeof buf;
            s->read(buf, &n);
            out.insert(out.end(), buf, buf + n);
            if (n < sizeof buf)
                break;
        }
        // The stream is released before its storage is closed, and the storage object leaves its
        // scope before the FILE under it is closed.
        s.reset();
        root.close(true);
    }
    std::fclose(f);
    return out;
}

// A workbook written by body between start and finish; its path in *path.
Bytes writeWorkbook(const std::function<void(XlBinaryWriter&)>& body, std::string* path = nullptr)
{
    const std::string dir = zvtest::makeTempDir("xlwriter");
    const std::string file = dir + "/book.xls";
    // The mode creates or empties the file and allows reading as well as writing on the same
    // handle.
    FILE* f = std::fopen(file.c_str(), "w+b");
    EXPECT_NE(f, nullptr);
    {
        // The inner scope destroys the writer while the file is still open. The stream is read
        // back only after fclose, so the checks see what reached the file and not what was still
        // buffered.
        XlBinaryWriter writer;
        writer.start(f);
        body(writer);
        writer.finish();
    }
    std::fclose(f);
    if (path)
        *path = file;
    return readWorkbookStream(file);
}

// The code the body ends with, the writer started on a scratch file.
int codeWhileWriting(const std::function<void(XlBinaryWriter&)>& body)
{
    FILE* f = std::tmpfile();
    int code = 0;
    {
        // The writer is gone before its file is closed.
        XlBinaryWriter writer;
        writer.start(f);
        // Only the body runs under codeOf; an error thrown by start would leave this helper as it
        // is. Nothing here calls finish, so a case about the end of the workbook has to call it in
        // its body.
        code = codeOf([&] { body(writer); });
    }
    std::fclose(f);
    return code;
}

// Makes a new string object from char text. The tests pass the raw pointer straight on to a take,
// set or append method.
XlString* narrow(const char* text)
{
    XlString* s = new XlString();
    s->setString(text);
    return s;
}

XlString* wide(const std::u16string& text)
{
    XlString* s = new XlString();
    unsigned short* units = new unsigned short[text.size() + 1];
    for (size_t i = 0; i < text.size(); ++i)
        units[i] = text[i];
    units[text.size()] = 0;
    s->takeString(reinterpret_cast<unsigned char*>(units), 2 * (text.size() + 1), text.size(),
                  static_cast<CharacterEncodingEnums>(1));
    return s;
}

// Builds a row with one number cell per listed column. Each value is the column plus 0.5, so
// column 2 holds 2.5, the value the xlrd test reads back. An empty list gives a row without cells,
// to be filled by the caller.
XlCellRow* rowWithNumbers(uint16_t number, std::initializer_list<int16_t> columns)
{
    XlCellRow* row = new XlCellRow();
    row->init();
    row->properties->row = number;
    row->properties->initialised = 1;
    for (int16_t c : columns)
    {
        XlCell* cell = new XlCell();
        cell->row = number;
        cell->column = c;
        // The default table holds 21 XFs, indexes 0 to 20, so 15 is valid without any table of the
        // test's own. It is the usual default cell format of a BIFF workbook.
        cell->xf = 15;
        cell->setNumber(c + 0.5);
        row->takeCell(cell);
    }
    return row;
}

// Starts the next worksheet of the workbook. A row block count of -1 leaves the INDEX record out,
// 0 gives an INDEX without slots, and n gives one with n slots for DBCELL positions.
void beginSheet(XlBinaryWriter& w, int32_t rowBlocks)
{
    XlSheetInfo info;
    info.substreamType = 0x0010;
    info.rowBlockCount = rowBlocks;
    w.write(info);
}

// The substreams of a stream: globals first.
std::vector<std::vector<Rec>> substreamsOf(const std::vector<Rec>& recs)
{
    std::vector<std::vector<Rec>> out;
    for (const Rec& r : recs)
    {
        // Each BOF opens a new part, so part 0 holds the globals and part s + 1 holds sheet s.
        // Records ahead of the first BOF would be left out.
        if (r.id == 0x0809)
            out.emplace_back();
        if (!out.empty())
            out.back().push_back(r);
    }
    return out;
}

// Runs the Python walker over a file and splits its output into keys and values. Error lines are
// gathered in a list because several may share the key; for other keys a later line replaces an
// earlier one.
std::map<std::string, std::string> walkerLines(const std::string& path, std::vector<std::string>& errors)
{
    std::map<std::string, std::string> out;
    const std::string log = zvtest::makeTempDir("xlwalk") + "/walk.txt";
    EXPECT_EQ(zvtest::runCommand({"/usr/bin/python3", kScripts + "check_workbook.py", path}, log), 0);
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
    {
        // Only the first tab separates, so a value may hold tabs itself, as those of "sst" and
        // "index0" do. A line without a tab becomes a key with an empty value.
        const size_t tab = line.find('\t');
        const std::string key = line.substr(0, tab);
        const std::string value = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (key == "error")
            errors.push_back(value);
        else
            out[key] = value;
    }
    return out;
}

// The records of start then finish. Globals: BOF, interface, WRITEACCESS,
// settings, WINDOW1, 4 fonts, the formats, 21 XFs, 6 styles, BOUNDSHEET,
// SST, EXTSST, EOF.
std::vector<uint16_t> defaultGlobals()
{
    // These 23 ids end with the four FONT records. With 36 formats, 21 XFs, 6 styles and the four
    // closing records the default globals come to 90 records.
    std::vector<uint16_t> globals = {0x0809, 0x00E1, 0x00C1, 0x00E2, 0x005C, 0x0042, 0x0161, 0x013D, 0x009C,
                                     0x0040, 0x008D, 0x0022, 0x000E, 0x01B7, 0x00DA, 0x008C, 0x0160, 0x01C1,
                                     0x003D, 0x0031, 0x0031, 0x0031, 0x0031};
    // The 36 built-in formats are the ids 0 to 22 and 37 to 49, 23 and 13 of them.
    globals.insert(globals.end(), 36, 0x041E);
    globals.insert(globals.end(), 21, 0x00E0);
    globals.insert(globals.end(), 6, 0x0293);
    globals.insert(globals.end(), {0x0085, 0x00FC, 0x00FF, 0x000A});
    return globals;
}

// The sheet: BOF, INDEX, calculation, sheet settings, page setup,
// DIMENSIONS, WINDOW2, EOF.
std::vector<uint16_t> defaultSheet()
{
    // The margin records 0x0026 to 0x0029 are absent because margins at their defaults are not
    // written. INDEX comes right after BOF, which is how a sheet supplied by finish can be told
    // from one begun with -1.
    return {0x0809, 0x020B, 0x000D, 0x000C, 0x000F, 0x0011, 0x0010, 0x005F, 0x002A, 0x002B, 0x0082, 0x0080,
            0x0225, 0x0081, 0x0055, 0x0014, 0x0015, 0x0083, 0x0084, 0x00A1, 0x0200, 0x023E, 0x000A};
}

// Record ids as the walker prints them.
std::string hexIds(const std::vector<uint16_t>& ids)
{
    std::string out;
    // Four hex digits and the terminating zero fit. The ids keep their leading zeros, so EOF
    // prints as 000A.
    char buf[8];
    for (uint16_t id : ids)
    {
        std::snprintf(buf, sizeof buf, "%04X", id);
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

} // namespace

// start then finish: every default state in order, the sheet's BOF
// recorded in its BOUNDSHEET, automatic calculation in A1 style.
TEST(XlBinaryWriter, StartThenFinishGivesACompleteWorkbook)
{
    std::string path;
    const Bytes stream = writeWorkbook([](XlBinaryWriter&) {}, &path);
    const std::vector<Rec> recs = recordsOf(stream);
    const std::vector<std::vector<Rec>> parts = substreamsOf(recs);
    // An ASSERT and not an EXPECT, because the lines below index both parts.
    ASSERT_EQ(parts.size(), 2u);

    EXPECT_EQ(idsOf(parts[0]), defaultGlobals());
    EXPECT_EQ(idsOf(parts[1]), defaultSheet());

    // BOUNDSHEET begins with the stream position of its sheet's BOF. The sheet follows the
    // globals, so the writer can only know this value after the BOUNDSHEET has gone out.
    EXPECT_EQ(get32(findRecord(recs, 0x0085)->body, 0), parts[1][0].pos);
    // Sixteen bytes are the fixed part of INDEX, with no slots behind it because no row block was
    // announced.
    EXPECT_EQ(findRecord(recs, 0x020B)->length, 16);
    EXPECT_EQ(get16(findRecord(recs, 0x000D)->body, 0), 1);
    EXPECT_EQ(get16(findRecord(recs, 0x000F)->body, 0), 1);
    const Rec& access = *findRecord(recs, 0x005C);
    // The record has a fixed size: two bytes of length, one flag byte, a name of seven letters and
    // 102 spaces make 112 bytes.
    ASSERT_EQ(access.length, 112);
    EXPECT_EQ(std::string(access.body.begin() + 3, access.body.begin() + 10), "Veltrix");
    EXPECT_EQ(std::string(access.body.begin() + 10, access.body.end()), std::string(102, ' '));
    const Rec& sst = *findRecord(recs, 0x00FC);
    // An empty table still has its two 4-byte counts, total and unique.
    EXPECT_EQ(sst.length, 8);
    EXPECT_EQ(get32(sst.body, 0), 0u);
    EXPECT_EQ(get32(sst.body, 4), 0u);
    const Rec& ext = *findRecord(recs, 0x00FF);
    // Without strings there are no buckets at all, just the word with the bucket size, which stays
    // at 8.
    EXPECT_EQ(ext.length, 2);
    EXPECT_EQ(get16(ext.body, 0), 8);
    const Rec& dims = *findRecord(recs, 0x0200);
    // An empty sheet has an all-zero used range.
    EXPECT_EQ(dims.body, Bytes(14, 0));
    // BOF of the globals: BIFF8, type 5, the default build and year.
    const Rec& bof = parts[0][0];
    EXPECT_EQ(bof.length, 16);
    EXPECT_EQ(get16(bof.body, 0), 0x0600);
    EXPECT_EQ(get16(bof.body, 2), 5);
    // The second word of a BOF tells the kind of substream: 5 for the globals, 0x10 for a
    // worksheet.
    EXPECT_EQ(get16(parts[1][0].body, 2), 0x10);
}

// Checks the default workbook with readers that share no code with the writer: the walker script,
// then xlrd, then LibreOffice. Each tool is required just before its first use, so the checks
// above that point have already run.
TEST(XlBinaryWriter, StartThenFinishReadsInOtherTools)
{
    std::string path;
    writeWorkbook([](XlBinaryWriter&) {}, &path);
    ZV_REQUIRE_TOOL("python3-olefile");
    std::vector<std::string> errors;
    std::map<std::string, std::string> walk = walkerLines(path, errors);
    // The message is evaluated only when the expectation fails, and then the list is not empty, so
    // front() has an element to return.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(walk["globals"], hexIds(defaultGlobals()));
    EXPECT_EQ(walk["sheet0"], hexIds(defaultSheet()));
    EXPECT_EQ(walk["calcmode0"], "1");
    EXPECT_EQ(walk["refmode0"], "1");
    EXPECT_EQ(walk["writeaccess"], "Veltrix\t112\tpadded");
    EXPECT_EQ(walk["sst"], "0\t0\t0");
    EXPECT_EQ(walk["index0"], "0\t0\t0\t0");

    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string log = zvtest::makeTempDir("xlrd") + "/out.txt";
    // A name list with one sheet and a row count of 0 show that the BOUNDSHEET position led xlrd
    // to a readable sheet.
    ASSERT_EQ(zvtest::runCommand({"/usr/bin/python3", "-c",
                                  "import sys, xlrd\n"
                                  "b = xlrd.open_workbook(sys.argv[1])\n"
                                  "print(b.sheet_names(), b.sheet_by_index(0).nrows)\n",
                                  path},
                                 log),
              0);
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "['Sheet1'] 0");

    ZV_REQUIRE_TOOL("soffice");
    const std::string csv = zvtest::convertWithLibreOffice(path, "csv", zvtest::makeTempDir("xlcsv"));
    // An empty sheet has no cell text to compare, so it is enough that the conversion gives a
    // result.
    EXPECT_FALSE(csv.empty());
}

// Order errors: a step back, a repeat of a state that may not repeat, a
// sheet beyond the list, and the shared-string rules.
TEST(XlBinaryWriter, OrderErrorsEndWith3002)
{
    // One sequence of calls that must end with code 3002. Every body runs on a writer of its own,
    // so no case inherits state from the one before.
    struct Case
    {
        const char* name;
        std::function<void(XlBinaryWriter&)> body;
    };
    const std::vector<Case> cases = {
        {"fonts after XFs",
         [](XlBinaryWriter& w) {
             // Writing the XFs moves the writer past the font state, and the fonts cannot be put
             // in afterwards.
             XlCellFormatTable xfs;
             xfs.setDefault();
             w.write(xfs);
             XlFontTable fonts;
             fonts.setDefault();
             w.write(fonts);
         }},
        {"XFs twice",
         [](XlBinaryWriter& w) {
             XlCellFormatTable xfs;
             xfs.setDefault();
             w.write(xfs);
             w.write(xfs);
         }},
        {"a sheet beyond the count",
         [](XlBinaryWriter& w) {
             // No sheet list is written here, so the default list with its single sheet applies
             // and the second begin has no entry to belong to.
             beginSheet(w, -1);
             beginSheet(w, -1);
         }},
        {"globals after a sheet",
         [](XlBinaryWriter& w) {
             // Names belong to the globals, which are closed when the first sheet begins.
             beginSheet(w, -1);
             XlNameTable names;
             w.write(names);
         }},
        {"a part that does not continue the table",
         [](XlBinaryWriter& w) {
             // In window mode a table is one part of a larger one: documentCount is the announced
             // total and windowStart the index of the part's first string. After string 0 the next
             // part has to start at 1, so a start at 2 leaves a gap.
             XlStringTable first;
             first.windowMode = 1;
             first.documentCount = 4;
             first.append(narrow("a"));
             w.write(first);
             XlStringTable second;
             second.windowMode = 1;
             second.documentCount = 4;
             second.windowStart = 2;
             second.append(narrow("b"));
             w.write(second);
         }},
        {"a part while no table is open",
         [](XlBinaryWriter& w) {
             // A part that starts at 1 needs string 0 to have been written before it, and here
             // nothing was.
             XlStringTable part;
             part.windowMode = 1;
             part.documentCount = 4;
             part.windowStart = 1;
             w.write(part);
         }},
        {"a new table while one is open",
         [](XlBinaryWriter& w) {
             // One of two announced strings is written, so the table is still open when an
             // independent one arrives.
             XlStringTable first;
             first.windowMode = 1;
             first.documentCount = 2;
             first.append(narrow("a"));
             w.write(first);
             XlStringTable second;
             w.write(second);
         }},
        {"strings beyond the announced count",
         [](XlBinaryWriter& w) {
             // The count was announced as 1 and the part brings two strings, one more than the
             // table can take.
             XlStringTable table;
             table.windowMode = 1;
             table.documentCount = 1;
             table.append(narrow("a"));
             table.append(narrow("b"));
             w.write(table);
         }},
        {"globals end with the table unfinished",
         [](XlBinaryWriter& w) {
             // Beginning a sheet ends the globals, and the table still lacks two of its three
             // strings at that point.
             XlStringTable table;
             table.windowMode = 1;
             table.documentCount = 3;
             table.append(narrow("a"));
             w.write(table);
             beginSheet(w, -1);
         }},
        {"a row block without rows",
         [](XlBinaryWriter& w) {
             XlRowBlock block;
             w.write(block);
         }},
        {"a missing chart sheet at the end",
         [](XlBinaryWriter& w) {
             // Worksheets that were listed but not begun are filled in by finish with default
             // sheets. A chart sheet, type 2, is not replaced in that way, so finish ends with the
             // error.
             XlSheetInfoTable sheets;
             sheets.setDefault();
             XlBoundSheet* chart = new XlBoundSheet();
             chart->setName(narrow("Chart1"));
             chart->sheetType = 2;
             sheets.append(chart);
             w.write(sheets);
             w.finish();
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeWhileWriting(c.body), 3002) << c.name;
}

// A file protection that is not default: WRITEPROT right before
// WRITEACCESS, after the interface records it completes first, and
// FILESHARING with the reservation after it.
TEST(XlBinaryWriter, FileProtectionMarksTheFile)
{
    // Only the protection is written, so the three interface records ahead of WRITEPROT in the
    // expected list come from the writer itself.
    const std::vector<Rec> recs = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        XlFileProtection protection;
        protection.readOnlyRecommended = 1;
        protection.reservationVerifier = 0x1234;
        w.write(protection);
    }));
    const std::vector<uint16_t> ids = idsOf(recs);
    const std::vector<uint16_t> head = {0x0809, 0x00E1, 0x00C1, 0x00E2, 0x0086, 0x005C, 0x005B, 0x0042};
    ASSERT_GE(ids.size(), head.size());
    // The fixed 8 must stay equal to the length of head; the ASSERT above makes sure that this
    // many ids exist.
    EXPECT_EQ(std::vector<uint16_t>(ids.begin(), ids.begin() + 8), head);
    const Rec& sharing = *findRecord(recs, 0x005B);
    // FILESHARING holds the read-only recommendation in its first word and the reservation
    // verifier in its second.
    EXPECT_EQ(get16(sharing.body, 0), 1);
    EXPECT_EQ(get16(sharing.body, 2), 0x1234);
    // A default protection uses up the state as well, so a marked one after it is an error even
    // though the first had nothing to mark.
    EXPECT_EQ(codeWhileWriting([](XlBinaryWriter& w) {
                  XlFileProtection plain;
                  w.write(plain);
                  XlFileProtection marked;
                  marked.writeReserved = 1;
                  w.write(marked);
              }),
              3002);
}

// The shared string table: both counts, the bucket size, the bucket count
// and where each bucket points; parts in window mode give the same bytes.
TEST(XlBinaryWriter, SharedStringsAndTheirBuckets)
{
    // A table size with the EXTSST it must give: a 2-byte bucket size, then 8 bytes for each
    // bucket.
    struct Case
    {
        unsigned strings;
        uint16_t bucketSize;
        uint16_t extLength;
    };
    // The bucket count is strings / size + 1: 16 strings give 2 + 1 buckets and 26 bytes, 3
    // strings give one bucket and 10 bytes. For 10000 strings a size of 9 would need 1112 buckets
    // and 8898 bytes, more than the 8224 a record holds; size 10 needs 1001 buckets and 8010
    // bytes.
    for (const Case& c : {Case{16, 8, 3 * 8 + 2}, Case{10000, 10, 8010}, Case{3, 8, 10}})
    {
        const std::vector<Rec> recs = recordsOf(writeWorkbook([&](XlBinaryWriter& w) {
            XlStringTable table;
            for (unsigned i = 0; i < c.strings; ++i)
                table.append(narrow(("string " + std::to_string(i)).c_str()));
            w.write(table);
        }));
        const Rec& sst = *findRecord(recs, 0x00FC);
        // The total and the unique count agree because each string of the case occurs once.
        EXPECT_EQ(get32(sst.body, 0), c.strings);
        EXPECT_EQ(get32(sst.body, 4), c.strings);
        const Rec& ext = *findRecord(recs, 0x00FF);
        EXPECT_EQ(ext.length, c.extLength) << c.strings;
        EXPECT_EQ(get16(ext.body, 0), c.bucketSize);
        // The first bucket: 12 bytes into the SST, header included.
        EXPECT_EQ(get32(ext.body, 2), sst.pos + 12);
        EXPECT_EQ(get16(ext.body, 6), 12);
        // With 16 strings the third bucket would begin at string 16, which does not exist, so its
        // position and offset, at byte 18 of the record, stay zero.
        if (c.strings == 16)
        {
            EXPECT_EQ(get32(ext.body, 2 + 16), 0u);
            EXPECT_EQ(get16(ext.body, 2 + 16 + 4), 0);
        }
    }

    // Long strings in 8 parts of the table: CONTINUE records, buckets
    // measured from them, the same bytes as one call.
    auto table = [](XlStringTable& t, unsigned first, unsigned count) {
        // The length depends on the index, so the count word found at a bucket's position tells
        // which string lies there. Mixing wide and narrow strings lets record breaks fall into
        // both kinds.
        for (unsigned i = first; i < first + count; ++i)
        {
            if (i % 3 == 0)
                t.append(wide(std::u16string(700 + i, u'\u0416')));
            else
                t.append(narrow(std::string(900 + i, static_cast<char>('a' + i % 26)).c_str()));
        }
    };
    // The 64 strings hold 71,309 bytes of characters: 32,186 in the wide ones and 39,123 in the
    // narrow ones. That is more than eight full records of 8224 bytes.
    const Bytes whole = writeWorkbook([&](XlBinaryWriter& w) {
        XlStringTable t;
        table(t, 0, 64);
        w.write(t);
    });
    const Bytes parts = writeWorkbook([&](XlBinaryWriter& w) {
        for (unsigned part = 0; part < 8; ++part)
        {
            XlStringTable t;
            t.windowMode = 1;
            t.documentCount = 64;
            // Each part starts where the one before it ended: 0, 8, 16 and so on up to 56. Any
            // other start would be refused as a gap or a repeat.
            t.windowStart = part * 8;
            table(t, part * 8, 8);
            w.write(t);
        }
    });
    EXPECT_EQ(whole, parts);
    const std::vector<Rec> recs = recordsOf(whole);
    EXPECT_GT(countRecords(recs, 0x003C), 4u);
    const Rec& ext = *findRecord(recs, 0x00FF);
    // Bucket 0 was checked above with the small tables. The buckets 1 to 7 start at the strings 8
    // to 56.
    for (unsigned k = 1; k * 8 < 64; ++k)
    {
        // Bucket k lies at byte 2 + 8k of the record: four bytes of stream position, then two
        // bytes of offset.
        const uint32_t position = get32(ext.body, 2 + 8 * k);
        const uint16_t offset = get16(ext.body, 6 + 8 * k);
        // The offset counts from the header of the record holding the
        // position: an SST or CONTINUE header lies exactly there.
        const uint32_t header = position - offset;
        bool found = false;
        for (const Rec& r : recs)
            found = found || (r.pos == header && (r.id == 0x00FC || r.id == 0x003C));
        EXPECT_TRUE(found) << "bucket " << k;
        // And the string's own count word is there.
        const unsigned index = 8 * k;
        // A string begins with its character count, for narrow and wide text alike. Bucket 1 leads
        // to string 8 with 908 characters, bucket 3 to string 24, a wide one with 724.
        EXPECT_EQ(get16(whole, position), index % 3 == 0 ? 700 + index : 900 + index) << "bucket " << k;
    }

    // 632 strings of 10 characters fill the SST to its last byte: string
    // 632 (bucket 79) begins the first CONTINUE, after that record's header.
    const Bytes full = writeWorkbook([](XlBinaryWriter& w) {
        XlStringTable t;
        // A string takes 3 bytes of header and 10 of text, so 632 of them take 8216 bytes. With
        // the two counts, 8 bytes, that is exactly 8224, the most a record can hold.
        for (unsigned i = 0; i < 640; ++i)
            t.append(narrow(std::string(10, static_cast<char>('a' + i % 26)).c_str()));
        w.write(t);
    });
    const std::vector<Rec> fullRecs = recordsOf(full);
    const Rec& fullExt = *findRecord(fullRecs, 0x00FF);
    const Rec* firstContinue = findRecord(fullRecs, 0x003C);
    ASSERT_NE(firstContinue, nullptr);
    EXPECT_EQ(get32(fullExt.body, 2 + 8 * 79), firstContinue->pos + 4);
    EXPECT_EQ(get16(fullExt.body, 6 + 8 * 79), 4);
    // Bucket 78 starts at string 624. Its eight strings of 13 bytes run to the end of the SST,
    // which is where the CONTINUE header begins; bucket 79 lies 4 bytes further, behind that
    // header.
    EXPECT_EQ(get32(fullExt.body, 2 + 8 * 78) + 8 * 13, firstContinue->pos);
}

// Row blocks: the INDEX slots as blocks are written, a block beyond the
// slots, no INDEX at all, the used rows and the DBCELL offsets.
TEST(XlBinaryWriter, RowBlocksFillTheIndex)
{
    // The number of row blocks announced with the sheet against the number written, and the INDEX
    // slots and DBCELL records that must come of it.
    struct Case
    {
        int32_t announced;
        unsigned written;
        std::vector<int> slots; // which DBCELL each slot holds, -1 none
        size_t dbcells;
    };
    // The last slot follows the latest block: with three slots and one block it repeats DBCELL 0
    // while the middle slot stays empty. A fourth block finds no slot, gets no DBCELL and leaves
    // the slots alone. Without slots, or without an INDEX, no DBCELL is written either.
    const std::vector<Case> cases = {
        {3, 1, {0, -1, 0}, 1}, {3, 2, {0, 1, 1}, 2}, {3, 3, {0, 1, 2}, 3}, {3, 4, {0, 1, 2}, 3},
        {-1, 2, {}, 0},        {0, 1, {}, 0},
    };
    for (const Case& c : cases)
    {
        const std::vector<Rec> recs = recordsOf(writeWorkbook([&](XlBinaryWriter& w) {
            beginSheet(w, c.announced);
            for (unsigned b = 0; b < c.written; ++b)
            {
                XlRowBlock block;
                // Blocks start 32 rows apart, at rows 5, 37, 69 and 101, so each lies in a row
                // range of its own.
                const uint16_t base = static_cast<uint16_t>(5 + 32 * b);
                block.takeRow(rowWithNumbers(base, {1, 2}));
                block.takeRow(rowWithNumbers(static_cast<uint16_t>(base + 1), {0}));
                block.takeRow(rowWithNumbers(static_cast<uint16_t>(base + 2), {3, 4, 5}));
                w.write(block);
            }
        }));
        const std::string name = std::to_string(c.announced) + "/" + std::to_string(c.written);
        ASSERT_EQ(countRecords(recs, 0x00D7), c.dbcells) << name;
        const Rec* index = findRecord(recs, 0x020B);
        if (c.announced < 0)
        {
            // With -1 announced there must be no INDEX at all, so nothing is left to compare in
            // this case.
            EXPECT_EQ(index, nullptr);
            continue;
        }
        ASSERT_NE(index, nullptr);
        ASSERT_EQ(index->length, 16 + 4 * c.slots.size()) << name;
        if (c.dbcells)
        {
            EXPECT_EQ(get32(index->body, 4), 5u) << name;
            // The end of the used rows is one past the last row of the last block that has a slot.
            // Two blocks give 5 + 32 + 3 = 40. Four blocks on three slots give 72, because the
            // fourth, at rows 101 to 103, is not counted.
            EXPECT_EQ(get32(index->body, 8), 5u + 32 * (std::min<unsigned>(c.written, c.slots.size()) - 1) + 3) << name;
        }
        for (size_t k = 0; k < c.slots.size(); ++k)
        {
            // An empty slot holds 0; a filled one holds the position of its DBCELL header in the
            // stream.
            const uint32_t expected = c.slots[k] < 0 ? 0 : findRecord(recs, 0x00D7, c.slots[k])->pos;
            EXPECT_EQ(get32(index->body, 16 + 4 * k), expected) << name << " slot " << k;
        }
        if (c.dbcells == 0)
            continue;
        // The first block: three ROWs (20 bytes each), then cells of 18.
        const Rec& db = *findRecord(recs, 0x00D7);
        const Rec& firstRow = *findRecord(recs, 0x0208);
        // A DBCELL has a 4-byte distance back to the first ROW and one word per row of the block.
        EXPECT_EQ(db.length, 2 * 3 + 4);
        EXPECT_EQ(get32(db.body, 0), db.pos - firstRow.pos);
        // The first word counts from the end of the first ROW record: the other two ROWs of 20
        // bytes lie between there and row 5's first cell.
        EXPECT_EQ(get16(db.body, 4), 40);     // the ROW records after the first
        EXPECT_EQ(get16(db.body, 6), 2 * 18); // row 5's two NUMBER records
        // Each later word is the distance from the previous row's first cell to this row's. The
        // three cells of the last row therefore appear in no word.
        EXPECT_EQ(get16(db.body, 8), 1 * 18);
    }
    // The used rows of one block of rows 5 to 7.
    const std::vector<Rec> recs = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        beginSheet(w, 1);
        XlRowBlock block;
        // Row 7 is taken before row 5 on purpose: the range has to come from the smallest and
        // largest row numbers, not from the first and last row taken. The end, 8, is exclusive.
        block.takeRow(rowWithNumbers(7, {0}));
        block.takeRow(rowWithNumbers(5, {0}));
        w.write(block);
    }));
    const Rec& index = *findRecord(recs, 0x020B);
    EXPECT_EQ(get32(index.body, 4), 5u);
    EXPECT_EQ(get32(index.body, 8), 8u);
}

// Cell records by kind, and a formula with its companion and its string.
TEST(XlBinaryWriter, CellRecords)
{
    // Each cell is written on its own, outside a row block, so the records appear in the order of
    // the calls with no ROW or DBCELL around them.
    const std::vector<Rec> recs = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        beginSheet(w, -1);
        XlCell blank, boolean, error, number, label, shared, formula;
        for (XlCell* c : {&blank, &boolean, &error, &number, &label, &shared, &formula})
        {
            c->row = 3;
            c->xf = 15;
        }
        blank.setBlank();
        boolean.column = 1;
        boolean.setBoolean(true);
        error.column = 2;
        error.setError(XlErrorDiv0);
        number.column = 3;
        number.setNumber(2.5);
        label.column = 4;
        label.takeString(narrow("text"));
        shared.column = 5;
        XlString* moved = new XlString();
        // A string that carries only an index is written as LABELSST, while the cell before it,
        // with text of its own, becomes a LABEL.
        moved->setIndex(7);
        shared.takeString(moved);
        formula.column = 6;
        formula.takeString(narrow("result"));
        XlFormulaInfo* info = new XlFormulaInfo();
        info->takeFormula(new unsigned char[5]{0x01, 0x03, 0x00, 0x06, 0x00}, 5, 5);
        XlHeader h(0x04BC, 0, 9);
        XlShrFmla* base = new XlShrFmla(h);
        base->setFormula(new unsigned char[3]{0x1E, 0x01, 0x00}, 3);
        base->cce = 3;
        // The shared base travels with the formula: its record has to come directly after the
        // FORMULA, ahead of the STRING with the text result.
        info->takeShareBase(base);
        formula.takeFormulaInfo(info);
        for (XlCell* c : {&blank, &boolean, &error, &number, &label, &shared, &formula})
            w.write(*c);
    }));
    struct Expect
    {
        uint16_t id;
        uint16_t length;
    };
    // Seven cells give nine records, the formula alone three. Cell records start with 6 bytes of
    // row, column and XF. The LABEL has 6 + 3 + 4 = 13 bytes for "text", the STRING 3 + 6 = 9 for
    // "result".
    const std::vector<Expect> expected = {{0x0201, 6},  {0x0205, 8},  {0x0205, 8},     {0x0203, 14},
                                          {0x0204, 13}, {0x00FD, 10}, {0x0006, 22 + 5}, {0x04BC, 10 + 3},
                                          {0x0207, 9}};
    size_t at = 0;
    // The BLANK is the first record that comes from a cell, so everything the sheet writes ahead
    // of it is passed over.
    while (recs[at].id != 0x0201)
        ++at;
    for (const Expect& e : expected)
    {
        EXPECT_EQ(recs[at].id, e.id) << at;
        EXPECT_EQ(recs[at].length, e.length) << std::hex << e.id;
        ++at;
    }
    EXPECT_EQ(get32(findRecord(recs, 0x00FD)->body, 6), 7u);
    // Boolean and error share one record id, so the error is the second match. Byte 6 is the
    // value, 0x07 for a division by zero, and byte 7 is 1 for an error.
    const Rec& err = *findRecord(recs, 0x0205, 1);
    EXPECT_EQ(err.body[6], 0x07);
    EXPECT_EQ(err.body[7], 1);
}

// One cell of every kind the writer knows on row 3: blank, boolean, error,
// number, a text of its own, a shared string, a formula with its shared
// base and text result, then a second number.
std::vector<XlCell*> cellsOfEveryKind()
{
    // The caller owns the cells. The test below writes one set through unique_ptr and hands the
    // other set to a row.
    std::vector<XlCell*> cells;
    for (int16_t column = 0; column < 8; ++column)
    {
        XlCell* c = new XlCell();
        c->row = 3;
        c->column = column;
        // The XF indexes run from 15 to 22, so a record put under the wrong cell differs in more
        // than its column.
        c->xf = static_cast<int16_t>(15 + column);
        cells.push_back(c);
    }
    cells[0]->setBlank();
    cells[1]->setBoolean(true);
    cells[2]->setError(XlErrorDiv0);
    // A value far outside the range of a float, as is the 1e300 of the last cell, so the full
    // 8-byte double must survive.
    cells[3]->setNumber(-2.5e-300);
    cells[4]->takeString(narrow("text"));
    XlString* moved = new XlString();
    // The index lies above 65535 and needs all four bytes that LABELSST has for it.
    moved->setIndex(70000);
    cells[5]->takeString(moved);
    cells[6]->takeString(narrow("result"));
    XlFormulaInfo* info = new XlFormulaInfo();
    info->takeFormula(new unsigned char[5]{0x01, 0x03, 0x00, 0x06, 0x00}, 5, 5);
    XlHeader h(0x04BC, 0, 9);
    XlShrFmla* base = new XlShrFmla(h);
    base->setFormula(new unsigned char[3]{0x1E, 0x01, 0x00}, 3);
    base->cce = 3;
    info->takeShareBase(base);
    cells[6]->takeFormulaInfo(info);
    cells[7]->setNumber(1e300);
    return cells;
}

// A row block's records, gathered and written in one piece, are the bytes
// each record gives written on its own, whatever mix of plain cells and
// cells with records of their own (formulas, texts) it holds.
TEST(XlBinaryWriter, RowBlockWritesEachRecordAsAlone)
{
    const std::vector<Rec> alone = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        beginSheet(w, -1);
        for (XlCell* c : cellsOfEveryKind())
        {
            std::unique_ptr<XlCell> held(c);
            w.write(*held);
        }
    }));
    const std::vector<Rec> blocked = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        beginSheet(w, 1);
        XlRowBlock block;
        // Rows with plain numbers surround the mixed row, so the gathered records have to join up
        // at both of its ends.
        block.takeRow(rowWithNumbers(2, {0, 1}));
        XlCellRow* row = rowWithNumbers(3, {});
        for (XlCell* c : cellsOfEveryKind())
            row->takeCell(c);
        block.takeRow(row);
        block.takeRow(rowWithNumbers(4, {9}));
        w.write(block);
    }));
    // Row 3's records as written alone: from its first cell to the string
    // of its formula and its last number.
    size_t from = 0;
    while (from < alone.size() && alone[from].id != 0x0201)
        ++from;
    // Eight cells give ten records, because the formula brings its shared base and its string. The
    // min keeps the range inside the vector when records are lacking, and the ASSERT after it
    // reports that.
    const std::vector<Rec> expected(alone.begin() + static_cast<long>(from),
                                    alone.begin() + static_cast<long>(std::min(from + 10, alone.size())));
    ASSERT_EQ(expected.size(), 10u);
    EXPECT_EQ(expected.back().id, 0x0203);
    size_t at = 0;
    while (at < blocked.size() && blocked[at].id != 0x0208)
        ++at;
    const size_t firstRow = at;
    at += 3 + 2; // three ROWs, row 2's two numbers
    // Room is needed for the ten records, row 4's number and the DBCELL read after them.
    ASSERT_LT(at + expected.size() + 1, blocked.size());
    for (size_t k = 0; k < expected.size(); ++k, ++at)
    {
        EXPECT_EQ(blocked[at].id, expected[k].id) << k;
        EXPECT_EQ(blocked[at].body, expected[k].body) << std::hex << expected[k].id;
    }
    // Row 4's number, then the DBCELL whose offsets lead to each row's
    // first cell.
    EXPECT_EQ(blocked[at].id, 0x0203);
    const Rec& db = blocked[at + 1];
    ASSERT_EQ(db.id, 0x00D7);
    ASSERT_EQ(db.length, 4 + 2 * 3);
    EXPECT_EQ(get32(db.body, 0), db.pos - blocked[firstRow].pos);
    // The first offset counts from the second ROW to row 2's first cell, three records after the
    // first ROW. Each further offset counts from the previous row's first cell, so the one for row
    // 4 spans all ten records of row 3.
    EXPECT_EQ(blocked[firstRow + 1].pos + get16(db.body, 4), blocked[firstRow + 3].pos);
    EXPECT_EQ(blocked[firstRow + 3].pos + get16(db.body, 6), blocked[firstRow + 5].pos);
    EXPECT_EQ(blocked[firstRow + 5].pos + get16(db.body, 8), blocked[at].pos);
}

// The globals tables: font index 4 skipped, one FORMAT per id with the
// table's own text and encoding, a palette only when it is not default.
TEST(XlBinaryWriter, GlobalsTables)
{
    const std::vector<Rec> recs = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        XlFontTable fonts;
        fonts.setDefault();
        XlFont* fifth = new XlFont();
        fifth->setName(narrow("Courier"));
        fonts.append(fifth);
        // The defaults take the indexes 0 to 3 and index 4 stays unused in BIFF, so the added font
        // lands at 5. The table counts 6 while only 5 FONT records are written.
        ASSERT_EQ(fonts.size(), 6u);
        w.write(fonts);
        // The table is left without its defaults: the built-in formats in the result have to be
        // supplied by the writer.
        XlContentFormatTable formats;
        XlFormat* currency = new XlFormat();
        currency->id = 5;
        currency->setString(wide(u"#,##0 \u20AC"));
        formats.append(currency);
        XlFormat* own = new XlFormat();
        own->id = 164;
        own->setString(narrow("0.000"));
        formats.append(own);
        XlFormat* again = new XlFormat();
        // A second format with an id already in the table. One record must come out, with the text
        // of the first.
        again->id = 164;
        again->setString(narrow("0.0000"));
        formats.append(again);
        w.write(formats);
        XlCellFormatTable xfs;
        xfs.setDefault();
        w.write(xfs);
        XlStyleTable styles;
        styles.setDefault();
        w.write(styles);
        XlColorTable colors;
        // Two colours that differ from the default palette are enough to have a PALETTE written;
        // its body is a count word and four bytes for each colour.
        colors.setColors(new int32_t[2]{0x112233, 0x445566}, 2);
        w.write(colors);
    }));
    EXPECT_EQ(countRecords(recs, 0x0031), 5u);
    // Byte 14 of a FONT is the length of its name, which identifies the added font as the fifth
    // record.
    EXPECT_EQ(get16(findRecord(recs, 0x0031, 4)->body, 14), 7); // "Courier"
    std::map<int, Bytes> formats;
    std::vector<int> order;
    for (const Rec& r : recs)
    {
        if (r.id != 0x041E)
            continue;
        EXPECT_EQ(formats.count(get16(r.body, 0)), 0u) << "id " << get16(r.body, 0) << " twice";
        formats[get16(r.body, 0)] = r.body;
        order.push_back(get16(r.body, 0));
    }
    // The 36 built-in ids and 164. The table's own id 5 replaces the built-in text and adds no
    // record.
    EXPECT_EQ(formats.size(), 37u); // 0-22, 37-49 and 164
    EXPECT_EQ(formats.count(23), 0u);
    EXPECT_EQ(order.back(), 164);
    // The table's id 5 in UTF-16, its id 164 from the first record.
    const Bytes& five = formats[5];
    // A FORMAT has its id at 0, the character count at 2, the encoding flag at 4 and the text from
    // 5 on. The euro sign is the seventh unit, so it lies at 5 + 2 * 6 = 17.
    EXPECT_EQ(five[4], 1);
    EXPECT_EQ(get16(five, 2), 7);
    EXPECT_EQ(get16(five, 5 + 12), 0x20AC);
    EXPECT_EQ(std::string(formats[164].begin() + 5, formats[164].end()), "0.000");
    EXPECT_EQ(std::string(formats[0].begin() + 5, formats[0].end()), "General");
    const Rec& palette = *findRecord(recs, 0x0092);
    EXPECT_EQ(palette.length, 2 + 4 * 2);
    EXPECT_EQ(get32(palette.body, 2), 0x112233u);

    // The default palette is not written.
    EXPECT_EQ(findRecord(recordsOf(writeWorkbook([](XlBinaryWriter& w) {
                             XlColorTable colors;
                             colors.setDefault();
                             w.write(colors);
                         })),
                         0x0092),
              nullptr);
}

// Sheet tables: merged ranges in records of 1024, margins only when not
// default, rule counts from the records written, views in pane order.
TEST(XlBinaryWriter, SheetTables)
{
    const std::vector<Rec> recs = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        beginSheet(w, 0);
        XlPageProperties page;
        page.setDefault();
        // Only the top margin leaves its default, so 0x0028 is the one margin record that may
        // appear.
        page.topMargin = 0.5;
        w.write(page);
        XlSheetPresentationTable views;
        XlSheetPresentation* view = new XlSheetPresentation();
        view->takeWindowInfo(new XlWindow2());
        XlHeader zoomHeader(0x00A0, 4, 9);
        XlScl* zoom = new XlScl(zoomHeader);
        zoom->numerator = 3;
        zoom->denominator = 2;
        view->takeZoomInfo(zoom);
        XlPane* pane = new XlPane();
        pane->x = 0;
        pane->y = 5;
        pane->topRow = 5;
        pane->leftColumn = 0;
        pane->activePane = 2;
        view->takePaneInfo(pane);
        // The selections are set in the order 0, 2, 3 and must come out as 3, 2, 0, so the order
        // is the writer's and not that of the calls.
        for (uint32_t p : {0u, 2u, 3u})
        {
            XlSelection* s = new XlSelection();
            s->pane = p;
            s->activeRow = static_cast<uint16_t>(p);
            view->setSelection(static_cast<XlSplitPaneEnum>(p), s);
        }
        views.appendSheetPresentationr(view);
        w.write(views);
        XlMergeTable merged;
        // 2500 ranges fill two records of 1024 and leave 452 for the third.
        for (uint16_t i = 0; i < 2500; ++i)
        {
            XlRef* r = new XlRef(false);
            r->firstRow = r->lastRow = i;
            r->firstColumn = 0;
            r->lastColumn = 1;
            merged.appendMergeRegion(r);
        }
        w.write(merged);
        XlConditionalFormatTable formats;
        XlConditionalFormat* format = new XlConditionalFormat();
        XlHeader condHeader(0x01B0, 0, 9);
        XlCondFmt* range = new XlCondFmt(condHeader);
        // A deliberately wrong count: the format holds no rules, so 0 must be written. The
        // validity list below, with a count of 4 and no rules, checks the same.
        range->ruleCount = 9;
        XlRef* area = new XlRef(false);
        area->firstRow = area->lastRow = 0;
        area->firstColumn = area->lastColumn = 0;
        range->appendCellRange(area);
        format->takeRangeInfo(range);
        formats.append(format);
        w.write(formats);
        XlDataValidityTable validation;
        XlHeader dvalHeader(0x01B2, 18, 9);
        XlDVal* list = new XlDVal(dvalHeader);
        list->ruleCount = 4;
        validation.takeDataValidityList(list);
        w.write(validation);
    }));
    EXPECT_EQ(findRecord(recs, 0x0026), nullptr);
    EXPECT_EQ(findRecord(recs, 0x0027), nullptr);
    EXPECT_EQ(findRecord(recs, 0x0029), nullptr);
    ASSERT_NE(findRecord(recs, 0x0028), nullptr);
    EXPECT_EQ(countRecords(recs, 0x00E5), 3u);
    EXPECT_EQ(get16(findRecord(recs, 0x00E5, 0)->body, 0), 1024);
    EXPECT_EQ(get16(findRecord(recs, 0x00E5, 2)->body, 0), 2500 - 2048);
    EXPECT_EQ(get16(findRecord(recs, 0x01B0)->body, 0), 0);
    EXPECT_EQ(get32(findRecord(recs, 0x01B2)->body, 14), 0u);
    // WINDOW2, SCL, PANE, then the selections of panes 3, 2, 0.
    std::vector<uint16_t> view;
    std::vector<int> panes;
    for (const Rec& r : recs)
    {
        if (r.id == 0x023E || r.id == 0x00A0 || r.id == 0x0041 || r.id == 0x001D)
            view.push_back(r.id);
        if (r.id == 0x001D)
            panes.push_back(r.body[0]);
    }
    EXPECT_EQ(view, (std::vector<uint16_t>{0x023E, 0x00A0, 0x0041, 0x001D, 0x001D, 0x001D}));
    EXPECT_EQ(panes, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(findRecord(recs, 0x023E)->length, 18);
}

// Long payloads: a 20,000-byte picture after its IMDATA header lands in the
// same records whatever the pieces; HFPICTURE continues with flags 6.
TEST(XlBinaryWriter, LongPayloadsContinue)
{
    Bytes picture(20000);
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a byte lost or
    // doubled where two records meet changes the joined picture.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<unsigned char>(i * 7);
    // Writes one payload cut into the given pieces and returns the records. An IMDATA payload gets
    // its header from the drawing object; otherwise the header is written through the visitor. The
    // header has to come first, since the data pieces only continue it.
    auto write = [&](int16_t type, const std::vector<uint32_t>& pieces) {
        return recordsOf(writeWorkbook([&](XlBinaryWriter& w) {
            beginSheet(w, -1);
            if (type == 0x007F)
            {
                XlGraphicsInfo graphics;
                graphics.objectType = 8;
                XlGraphicsInfo::XlObjData* common = new XlGraphicsInfo::XlObjData();
                common->subRecordType = 0x15;
                // The 18 data bytes and the 4-byte sub-record header make the OBJ length of 22
                // checked below.
                common->declaredLength = common->dataLength = 18;
                common->data = new unsigned char[18]();
                graphics.appendStateElement(common);
                graphics.hasPicture = 1;
                graphics.pictureFormat = 9;
                graphics.pictureEnvironment = 1;
                graphics.pictureLength = static_cast<int32_t>(picture.size());
                w.write(graphics);
            }
            else
            {
                // The first record takes 8210 payload bytes: with the 14 bytes of its header that
                // fills the 8224 of a record.
                w.getVisitor()->writeHfPictureHeader(8210, 2);
            }
            uint32_t offset = 0;
            for (uint32_t n : pieces)
            {
                XlBinaryData data;
                data.data.setBuffer(picture.data() + offset, n);
                // The piece carries its offset within the whole payload here, and limit carries
                // the total size, so each call can tell where in the record sequence it stands.
                data.data.m_type = offset;
                data.limit = static_cast<uint32_t>(picture.size());
                data.firstRecordType = type;
                w.write(data);
                offset += n;
            }
        }));
    };
    // The whole picture in one piece; a first piece that fills the IMDATA exactly, 8224 - 8 =
    // 8216; and a single byte followed by pieces that cross record ends.
    for (const std::vector<uint32_t>& pieces :
         {std::vector<uint32_t>{20000}, std::vector<uint32_t>{8216, 11784}, std::vector<uint32_t>{1, 9999, 10000}})
    {
        const std::vector<Rec> recs = write(0x007F, pieces);
        const Rec& obj = *findRecord(recs, 0x005D);
        EXPECT_EQ(obj.length, 22);
        const Rec& im = *findRecord(recs, 0x007F);
        ASSERT_EQ(im.length, 8224);
        // The header gives the length of the whole picture, not of the part held in this record.
        EXPECT_EQ(get32(im.body, 4), 20000u);
        ASSERT_EQ(countRecords(recs, 0x003C), 2u);
        EXPECT_EQ(findRecord(recs, 0x003C, 0)->length, 8224);
        // What remains after the full records: 20000 - 8216 - 8224 = 3560.
        EXPECT_EQ(findRecord(recs, 0x003C, 1)->length, 3560);
        Bytes joined(im.body.begin() + 8, im.body.end());
        for (size_t k = 0; k < 2; ++k)
            joined.insert(joined.end(), findRecord(recs, 0x003C, k)->body.begin(), findRecord(recs, 0x003C, k)->body.end());
        EXPECT_EQ(joined, picture);
    }
    // Here each continuation repeats the record id with a 14-byte header of its own in place of a
    // CONTINUE. The records hold 8210, 8210 and 3580 payload bytes, and the cut at 5000 leaves no
    // trace.
    const std::vector<Rec> recs = write(0x0866, {5000, 15000});
    ASSERT_EQ(countRecords(recs, 0x0866), 3u);
    EXPECT_EQ(findRecord(recs, 0x0866, 1)->length, 8210 + 14);
    EXPECT_EQ(get16(findRecord(recs, 0x0866, 1)->body, 12), 6);
    EXPECT_EQ(findRecord(recs, 0x0866, 2)->length, 20000 - 2 * 8210 + 14);
}

// A text box object: OBJ, the 8-byte client text box, then TXO.
TEST(XlBinaryWriter, TextBoxObject)
{
    const std::vector<Rec> recs = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        beginSheet(w, -1);
        // An object with nothing in it must write nothing; the id list below has room for one
        // object only.
        XlGraphicsInfo empty;
        w.write(empty);
        XlGraphicsInfo graphics;
        graphics.objectType = 6;
        XlGraphicsInfo::XlObjData* common = new XlGraphicsInfo::XlObjData();
        common->subRecordType = 0x15;
        common->declaredLength = common->dataLength = 18;
        common->data = new unsigned char[18]();
        graphics.appendStateElement(common);
        // A sub-record without data still writes its 4-byte header, the + 4 in the OBJ length
        // below.
        graphics.appendStateElement(new XlGraphicsInfo::XlObjData());
        graphics.hasText = 1;
        graphics.takeText(narrow("note"));
        w.write(graphics);
    }));
    std::vector<uint16_t> ids;
    for (const Rec& r : recs)
        if (r.id == 0x005D || r.id == 0x00EC || r.id == 0x01B6)
            ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{0x005D, 0x00EC, 0x01B6}));
    EXPECT_EQ(findRecord(recs, 0x005D)->length, 22 + 4);
    EXPECT_EQ(findRecord(recs, 0x00EC)->body, (Bytes{0x00, 0x00, 0x0D, 0xF0, 0x00, 0x00, 0x00, 0x00}));
}

// Beginning sheet 2 while sheet 1 stands at its columns: sheet 1 gets its
// used range, view and EOF first; sheets never begun get default sheets,
// each found by its BOUNDSHEET.
TEST(XlBinaryWriter, SheetsAreCompletedAndFilled)
{
    const std::vector<Rec> recs = recordsOf(writeWorkbook([](XlBinaryWriter& w) {
        XlSheetInfoTable sheets;
        // The default list already has one sheet, so the three names make four sheets and, with
        // the globals, five parts.
        sheets.setDefault();
        for (const char* name : {"Two", "Three", "Four"})
        {
            XlBoundSheet* s = new XlBoundSheet();
            s->setName(narrow(name));
            sheets.append(s);
        }
        w.write(sheets);
        beginSheet(w, -1);
        XlColumnTable columns;
        w.write(columns);
        // The second sheet is begun and then left alone, so finish has to complete it and supply
        // the third and fourth.
        beginSheet(w, -1);
    }));
    const std::vector<std::vector<Rec>> parts = substreamsOf(recs);
    ASSERT_EQ(parts.size(), 5u);
    const std::vector<uint16_t> first = idsOf(parts[1]);
    EXPECT_EQ(std::vector<uint16_t>(first.end() - 3, first.end()), (std::vector<uint16_t>{0x0200, 0x023E, 0x000A}));
    for (size_t s = 0; s < 4; ++s)
    {
        EXPECT_EQ(get32(findRecord(recs, 0x0085, s)->body, 0), parts[s + 1][0].pos) << s;
        EXPECT_EQ(parts[s + 1].back().id, 0x000A);
    }
    // The last sheet has an INDEX after its BOF, as the default sheet does; the sheets begun here
    // with -1 have none.
    EXPECT_EQ(idsOf(parts[4])[1], 0x020B);
}

// The destructor of a started writer adds no record; a write error of the
// file ends finish with an error.
TEST(XlBinaryWriter, UnfinishedAndFailedWrites)
{
    const std::string dir = zvtest::makeTempDir("xlwriter");
    const std::string path = dir + "/unfinished.xls";
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    {
        XlBinaryWriter writer;
        writer.start(f);
        XlFontTable fonts;
        fonts.setDefault();
        // The scope ends without finish. The stream must still be readable afterwards, end with
        // the last FONT written and contain no EOF.
        writer.write(fonts);
    }
    std::fclose(f);
    const std::vector<Rec> recs = recordsOf(readWorkbookStream(path));
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(recs.back().id, 0x0031);
    EXPECT_EQ(countRecords(recs, 0x000A), 0u);

    // On Linux this device can be opened and read, but writes to it fail as if the disk were full.
    FILE* full = std::fopen("/dev/full", "w+b");
    if (!full) {
        // Every Linux machine has it; only a developer's odd sandbox may not.
        ASSERT_FALSE(zvtest::underCi()) << "no /dev/full";
        GTEST_SKIP() << "no /dev/full";
    }
    const int code = codeOf([&] {
        XlBinaryWriter writer;
        writer.start(full);
        XlStringTable strings;
        // About 200,000 bytes of strings. The error may surface in any call of the block,
        // depending on when buffers are flushed, so the check accepts any code except 0.
        for (int i = 0; i < 2000; ++i)
            strings.append(narrow(std::string(100, 'x').c_str()));
        writer.write(strings);
        writer.finish();
    });
    std::fclose(full);
    EXPECT_NE(code, 0);
}

// Tables built in memory, read back by xlrd: five fonts (index 4 skipped),
// the format ids, three announced row blocks, 2500 merged ranges, margins
// at their defaults.
TEST(XlBinaryWriter, TablesReadBackByXlrd)
{
    std::string path;
    const std::vector<Rec> recs = recordsOf(writeWorkbook(
        [](XlBinaryWriter& w) {
            XlFontTable fonts;
            fonts.setDefault();
            XlFont* fifth = new XlFont();
            fifth->setName(narrow("Courier"));
            fifth->bold = 1;
            fonts.append(fifth);
            w.write(fonts);
            XlContentFormatTable formats;
            formats.setDefault();
            XlFormat* own = new XlFormat();
            own->id = 164;
            own->setString(wide(u"0.00 \u20AC"));
            formats.append(own);
            w.write(formats);
            XlCellFormatTable xfs;
            xfs.setDefault();
            XlXf* xf = new XlXf();
            // The default XFs take the indexes 0 to 20, so this one becomes 21. It joins the added
            // font and the added format, which lets xlrd follow a cell to both.
            xf->font = 5;
            xf->format = 164;
            xf->parent = 0;
            xfs.append(xf);
            w.write(xfs);
            beginSheet(w, 3);
            XlPageProperties page;
            page.setDefault();
            w.write(page);
            XlCellTableInfo used;
            used.setDimensions(0, 70, 0, 3);
            w.write(used);
            for (uint16_t b = 0; b < 3; ++b)
            {
                XlRowBlock block;
                for (uint16_t r = 0; r < 3; ++r)
                    block.takeRow(rowWithNumbers(static_cast<uint16_t>(32 * b + r), {0, 2}));
                // The first cell of each block uses the added XF; the script looks at cell (0, 0).
                block.rows[0]->cells[0]->xf = 21;
                w.write(block);
            }
            XlMergeTable merged;
            for (uint16_t i = 0; i < 2500; ++i)
            {
                XlRef* r = new XlRef(false);
                // The merged rows run from 100 to 2599. They lie below the announced 70 rows, and
                // xlrd then counts 2600 rows.
                r->firstRow = r->lastRow = static_cast<uint16_t>(100 + i);
                r->firstColumn = 0;
                r->lastColumn = 1;
                merged.appendMergeRegion(r);
            }
            w.write(merged);
        },
        &path));
    for (uint16_t margin : {0x0026, 0x0027, 0x0028, 0x0029})
        EXPECT_EQ(findRecord(recs, margin), nullptr);
    EXPECT_EQ(countRecords(recs, 0x00D7), 3u);

    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string log = zvtest::makeTempDir("xlrd") + "/out.txt";
    ASSERT_EQ(zvtest::runCommand({"/usr/bin/python3", "-c",
                                  "import sys, xlrd\n"
                                  "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                                  "s = b.sheet_by_index(0)\n"
                                  "print(len(b.font_list), b.font_list[5].name, b.font_list[5].bold)\n"
                                  "print(ascii(b.format_map[164].format_str), b.format_map[5].format_str[:3])\n"
                                  "xf = b.xf_list[s.cell_xf_index(0, 0)]\n"
                                  "print(xf.font_index, xf.format_key)\n"
                                  "print(s.nrows, s.cell_value(66, 2), len(s.merged_cells))\n",
                                  path},
                                 log),
              0)
        << log;
    std::ifstream in(log);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Six fonts though five were written, because xlrd fills index 4 itself. The euro sign is
    // printed through ascii(), so the comparison does not depend on the encoding of the output.
    EXPECT_EQ(all, "6 Courier 1\n'0.00 \\u20ac' \"$\"\n5 164\n2600 2.5 2500\n");
}

// Pivot caches in the globals before the sheet list, every pivot table of
// a sheet in turn (the state repeats), each group's records as held.
TEST(XlBinaryWriter, PivotGroupsInTheirStates)
{
    // Makes a record with any id and body, so a pivot table can be put together without real pivot
    // data; the writer has to pass the bytes on as they are.
    auto generic = [](int16_t id, std::initializer_list<unsigned char> bytes) {
        XlGenericRecord* r = new XlGenericRecord(id, static_cast<short>(bytes.size()), 9);
        r->takeContents(new unsigned char[bytes.size()], static_cast<unsigned long>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), r->contents);
        return r;
    };
    const std::vector<Rec> recs = recordsOf(writeWorkbook([&](XlBinaryWriter& w) {
        XlPivotInfoTable caches;
        for (int16_t id : {1, 2})
        {
            XlPivotInfo* cache = new XlPivotInfo();
            XlHeader h(0x00D5, 2, 9);
            XlSxIDStm* head = new XlSxIDStm(h);
            head->streamId = id;
            cache->append(head);
            caches.append(cache);
        }
        // The caches are the first thing written, so the default tables up to the styles have to
        // be filled in ahead of them.
        w.write(caches);
        beginSheet(w, -1);
        for (unsigned char n : {7, 8})
        {
            XlPivotTable pivot;
            pivot.append(generic(0x00B0, {n, 0, 0, 0}));
            pivot.append(generic(0x00B1, {n}));
            w.write(pivot);
        }
    }));
    std::vector<uint16_t> ids;
    for (const Rec& r : recs)
        if (r.id == 0x00D5 || r.id == 0x0085 || r.id == 0x0293 || r.id == 0x00B0 || r.id == 0x00B1)
            ids.push_back(r.id);
    // Neighbouring repeats fold into one, such as the six styles and the two cache heads. The
    // pivot records alternate, so both tables stay visible in the list.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids, (std::vector<uint16_t>{0x0293, 0x00D5, 0x0085, 0x00B0, 0x00B1, 0x00B0, 0x00B1}));
    EXPECT_EQ(get16(findRecord(recs, 0x00D5, 1)->body, 0), 2);
    // The second pivot table's first record, with its own byte 8, shows that the two tables did
    // not mix.
    EXPECT_EQ(findRecord(recs, 0x00B0, 1)->body, (Bytes{8, 0, 0, 0}));
}

}  // namespace xl_binary_writer_test
