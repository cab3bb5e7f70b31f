// The workbook reader: opening and deciphering, the globals and sheet scans,
// the table reads and the row blocks, over small workbooks built here and
// the committed fixtures; the fixtures' tables checked against xlrd.
#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorkbookListing.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/zvstring.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace xl_binary_reader_test {

using namespace xltest;

namespace {

// The fixture folders hang on ZV_SOURCE_DIR, a macro the build sets, so the tests run from any
// working directory. Each folder ends in a slash because file names are appended to it directly.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/";
const std::string kOffice = std::string(ZV_SOURCE_DIR) + "/formats/storage/tests/data/office/";
const std::string kScript = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/xls_cells_xlrd.py";

// A string with 8-bit characters as the records hold it: a 16-bit length, a zero byte, then the
// characters. "s0" gives 02 00 00 73 30, five bytes.
Bytes str8(const std::string& s)
{
    Bytes b;
    put16(b, static_cast<unsigned>(s.size()));
    b.push_back(0);
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

// The BOF body is four 16-bit words and two 32-bit ones, 16 bytes, so the record takes 20 with its
// header. Book::stream() opens the globals with type 5 and each sheet with type 0x10.
// GlobalsScanSlotsAndTables reads the build word and the history bits back, so a change here
// changes its expected values.
Bytes bof(unsigned type)
{
    Bytes b;
    put16(b, 0x0600);
    put16(b, type);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0x41); // history bits 0 and 6
    put32(b, 6);
    return record(0x0809, b);
}

Bytes eof()
{
    return record(0x000A, {});
}

// The body is 8 bytes and the name, which makes the record 12 bytes and the name; Book::stream()
// counts on that size before it builds the record. The name's length goes into one byte, so a name
// may have at most 255 characters.
Bytes boundSheet(uint32_t position, const std::string& name)
{
    Bytes b;
    put32(b, position);
    b.push_back(0);
    b.push_back(0);
    b.push_back(static_cast<unsigned char>(name.size()));
    b.push_back(0);
    b.insert(b.end(), name.begin(), name.end());
    return record(0x0085, b);
}

// The tests tell fonts apart by name, the other fields being the same in each. The name's length
// is one byte here, unlike the 16-bit length str8() writes.
Bytes font(const std::string& name)
{
    Bytes b;
    put16(b, 200);
    put16(b, 0);
    put16(b, 0x7FFF);
    put16(b, 400);
    put16(b, 0);
    b.insert(b.end(), {0, 0, 0, 0});
    b.push_back(static_cast<unsigned char>(name.size()));
    b.push_back(0);
    b.insert(b.end(), name.begin(), name.end());
    return record(0x0031, b);
}

// The column bounds 0 and 4 and the height 300 are fixed, whatever cells the test puts in the row.
// Tests use this: bounds other than 0 and 4 after a read were taken from the cells, and a height
// other than 300 did not come from such a record.
Bytes row(unsigned number)
{
    Bytes b;
    put16(b, number);
    put16(b, 0);
    put16(b, 4);
    put16(b, 300);
    put16(b, 0);
    put16(b, 0);
    put32(b, 0x100);
    return record(0x0208, b);
}

// The double's bytes are copied as they lie in memory, which matches the file's low-byte-first
// order on a little-endian machine. The format index is 15 in each cell, and the record takes 18
// bytes with its header.
Bytes number(unsigned r, unsigned c, double v)
{
    Bytes b;
    put16(b, r);
    put16(b, c);
    put16(b, 15);
    unsigned char d[8];
    std::memcpy(d, &v, 8);
    b.insert(b.end(), d, d + 8);
    return record(0x0203, b);
}

// The record closes a row block in the streams built here. Its one field stays 0 and points to no
// row, and the blocks the tests expect come out all the same.
Bytes dbCell()
{
    Bytes b;
    put32(b, 0);
    return record(0x00D7, b);
}

// Nine 16-bit words, an 18-byte body. Two such records in the globals must give two windows in the
// presentation table.
Bytes window1()
{
    Bytes b;
    for (unsigned v : {0u, 0u, 1000u, 800u, 0x38u, 0u, 0u, 1u, 600u})
        put16(b, v);
    return record(0x003D, b);
}

// A sheet substream's records after its BOF.
struct Book
{
    Bytes globals; // after the first BOF, before the BOUNDSHEETs
    std::vector<std::pair<std::string, Bytes>> sheets;
    Bytes afterSheets; // globals records after the BOUNDSHEETs

    // Builds the whole stream: the globals with a BOUNDSHEET for each sheet, their EOF, then the
    // sheet substreams in the same order. A BOUNDSHEET holds the absolute position of its sheet's
    // BOF, so the sizes of all that comes before are added up before anything is written.
    Bytes stream() const
    {
        Bytes head = join({bof(5), globals});
        size_t sheetRecords = 0;
        for (const auto& s : sheets)
            sheetRecords += 4 + 8 + s.first.size();
        // The position of the first sheet's BOF; the last 4 are the globals' EOF, a header without
        // a body. With no other globals and one sheet "S" it is 20 + 13 + 0 + 4 = 37, and the
        // bytes written before that sheet are the same 37.
        size_t at = head.size() + sheetRecords + afterSheets.size() + 4;
        Bytes out = head;
        for (const auto& s : sheets)
        {
            const Bytes b = boundSheet(static_cast<uint32_t>(at), s.first);
            out.insert(out.end(), b.begin(), b.end());
            // The next sheet starts after this one's BOF (20 bytes), its records and its EOF (4
            // bytes). The sum must match what the last loop writes, or the later BOUNDSHEETs point
            // into the middle of a record.
            at += bof(0x10).size() + s.second.size() + eof().size();
        }
        out.insert(out.end(), afterSheets.begin(), afterSheets.end());
        const Bytes e = eof();
        out.insert(out.end(), e.begin(), e.end());
        for (const auto& s : sheets)
        {
            const Bytes b = join({bof(0x10), s.second, eof()});
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }
};

// A compound file holding the stream under the name, in a private folder.
std::string compoundFile(const Bytes& stream, const char* name = "Workbook")
{
    // The counter gives each file of a test run its own name, so a test can hold several workbooks
    // at once, as the table of cases in OpeningRefusals does.
    static int counter = 0;
    const std::string path = zvtest::makeTempDir("zv-xlreader") + "/book" + std::to_string(++counter) + ".xls";
    FILE* f = std::fopen(path.c_str(), "w+b");
    {
        // The storage works on the open FILE, so it lives in a scope of its own that ends before
        // the file is closed.
        SsrwOORootStorage root;
        root.createInStream(f);
        std::unique_ptr<SsrwOOStgStream> s(root.createStream(name));
        uint32_t n = static_cast<uint32_t>(stream.size());
        s->write(stream.data(), &n);
        // The stream is closed and released while its storage is still open; the storage is closed
        // after it.
        s->close(false);
        s.reset();
        root.close(false);
    }
    std::fclose(f);
    return path;
}

// A reader started on a file, closed at the end of the test.
struct Opened
{
    // The reader is built with a reference to the factory, so the factory is declared first:
    // members are built in this order and destroyed in the reverse one.
    XlObjectFactory factory;
    XlBinaryReader reader{factory};
    FILE* file = nullptr;
    int result = 0;

    explicit Opened(const std::string& path, const char16_t* password = nullptr)
    {
        file = std::fopen(path.c_str(), "rb");
        // A char16_t and an unsigned short are both 16 bits wide here, so a u"" literal can be
        // passed as the password. Without one the pointer stays null, which selects the 16-bit
        // overload and means no password.
        result = reader.start(file, reinterpret_cast<const unsigned short*>(password));
    }
    ~Opened()
    {
        // The reader is finished before its file is closed, since it reads through that FILE. The
        // test looks at result itself; nothing is checked here.
        reader.finish();
        if (file)
            std::fclose(file);
    }
};

// Copies the text unit by unit into a standard string, which the checks can compare with a u""
// literal. The length comes from m_length, so a zero inside the text would be kept.
std::u16string text(const OcText& t)
{
    std::u16string out;
    for (uint32_t i = 0; i < t.m_length; ++i)
        out.push_back(static_cast<char16_t>(t.getCharacter(i)));
    return out;
}

// What a Python script prints, or "" (with a failure) when it fails.
std::string python(const std::vector<std::string>& args)
{
    // The output goes to a file in a new folder and is read back from there, so a failing script's
    // message can be shown with the failure.
    const std::string log = zvtest::makeTempDir("zv-xlreader-py") + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = zvtest::runCommand(argv, log);
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do. The caller gets "" and its own comparison then fails as well.
    EXPECT_EQ(0, rc) << ss.str();
    return rc == 0 ? ss.str() : std::string();
}

} // namespace

// Passing over a run of records by their headers, in a stream read from a
// compound file in windows: the run (longer than a window, its records
// straddling the windows' ends) ends at the first record of another type,
// at one that runs past the stream's end, or not at all when the first
// record is of another type.
TEST(XlBinaryReader, RecordRunsPassedOverInPlace)
{
    // Hides the file's number() within this test: the cell sits in column 1 and its value is its
    // row number. The low half of the double is written first, and each record takes 18 bytes, the
    // figure all the positions below are counted in.
    const auto number = [](unsigned row) {
        Bytes body;
        put16(body, row);
        put16(body, 1);
        put16(body, 15);
        const double value = row;
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        put32(body, static_cast<uint32_t>(bits));
        put32(body, static_cast<uint32_t>(bits >> 32));
        return record(0x0203, body);
    };
    // The run may hold two record types, though the stream has records of the first one alone; any
    // other type ends it.
    const auto skippable = [](uint16_t type) { return type == 0x0203 || type == 0x0208; };
    const uint32_t kRecords = 40000; // 18 bytes each: 720,000 bytes
    struct Case
    {
        const char* name;
        Bytes tail;
        uint32_t start;
        uint32_t stop;
        bool refused; // the record after the run is refused when read
    };
    // The header still has a type the run accepts, so the declared length alone must stop it. The
    // low length byte is overwritten; the high one is 0 already, as the body had 14 bytes.
    Bytes truncated = record(0x0203, Bytes(14, 0));
    truncated[2] = 40; // declares 40 bytes where 14 follow
    // Each case gives the records after the run, where the walk starts and where it must stop. The
    // third starts on the tail itself, at 720,000, and must not move. The last starts at record
    // 4,000, position 72,000, to show that a walk may begin anywhere a record begins.
    const std::vector<Case> cases = {
        {"another type", join({record(0x023E, Bytes(18, 0)), record(0x000A, {})}), 0, kRecords * 18, false},
        {"past the end", truncated, 0, kRecords * 18, true},
        {"first of another type", record(0x023E, Bytes(18, 0)), kRecords * 18, kRecords * 18, false},
        {"from the middle", record(0x000A, {}), 4000 * 18, kRecords * 18, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes stream;
        stream.reserve(kRecords * 18 + c.tail.size());
        for (uint32_t i = 0; i < kRecords; ++i)
        {
            // The remainder keeps the row within its 16-bit field. With 40,000 records it never
            // wraps, so all rows differ.
            const Bytes r = number(i % 65536);
            stream.insert(stream.end(), r.begin(), r.end());
        }
        stream.insert(stream.end(), c.tail.begin(), c.tail.end());
        const std::string path = compoundFile(stream);
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(nullptr, f);
        {
            SsrwOORootStorage root;
            root.openInStream(f, STG_READ);
            std::unique_ptr<SsrwOOStgStream> s(root.openStream("Workbook"));
            XlParserVisitor parser(s.get());
            // The start must be the position of a record header, since the walk reads a type and a
            // length from there and goes on by them.
            s->seek(static_cast<int32_t>(c.start), STG_START);
            parser.skipRecordsWhile(skippable);
            // The stream must be left at the header of the first record not passed over, and not
            // behind it, so that the next getHeader sees that record.
            EXPECT_EQ(c.stop, s->getPos());
            // What follows is read as before: the record of another type,
            // or the one past the end refused.
            XlHeader h;
            if (c.refused)
            {
                // The walk itself does not fail on the damaged record. It leaves it in place, and
                // the error 3002 comes from the ordinary header read.
                EXPECT_EQ(3002, codeOf([&] { parser.getHeader(h, 9); }));
            }
            else
            {
                parser.getHeader(h, 9);
                // The type is the tail's first two bytes, low byte first; the shift binds before
                // the OR. The cast matches the signed field in the header.
                EXPECT_EQ(static_cast<int16_t>(c.tail[0] | c.tail[1] << 8), h.type);
            }
        }
        std::fclose(f);
    }
}

// Goes through the ways start() refuses a file, each with its own error code, and then the calls
// refused by a reader in the wrong state: a second start and reads before any start.
TEST(XlBinaryReader, OpeningRefusals)
{
    const Bytes plain = Book{{}, {{"S", eof()}}, {}}.stream();
    // An 8-byte BOF body of zeros, so the version word is 0 and the record is shorter than the
    // 16-byte one bof() writes.
    Bytes biff5 = record(0x0809, Bytes(8, 0));
    const Bytes e = eof();
    biff5.insert(biff5.end(), e.begin(), e.end());
    // The version word decides, whatever the length: 0x0500 in a 16-byte BOF.
    Bytes biff5Long = plain;
    // Bytes 0 to 3 are the record's header, so the version word is in bytes 4 and 5, low byte
    // first: 00 05 is 0x0500.
    biff5Long[4] = 0x00;
    biff5Long[5] = 0x05;
    // The first word of the FILEPASS is 2 here; XorValuesOfLongPasswords opens a workbook in which
    // it is 0.
    Bytes filePass = Book{record(0x002F, {2, 0, 0, 0, 0, 0}), {{"S", {}}}, {}}.stream();
    // In the first case the stream is a good one under a name the reader does not look for. In the
    // last the stream ends after its BOF, so the scan of the globals runs out of records and gives
    // 3002, the code of a read past the end.
    struct Case
    {
        const char* what;
        std::string path;
        int code;
    } cases[] = {
        {"no workbook stream", compoundFile(plain, "Data"), 8004},
        {"first record not BOF", compoundFile(join({eof(), plain})), 8004},
        {"a BIFF5 BOF", compoundFile(biff5), 8003},
        {"a BIFF5 version word", compoundFile(biff5Long), 8003},
        {"FILEPASS type 2", compoundFile(filePass), 8006},
        {"no EOF in the globals", compoundFile(bof(5)), 3002},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FILE* f = std::fopen(c.path.c_str(), "rb");
        XlObjectFactory factory;
        XlBinaryReader reader(factory);
        // Each case gets a password, so the FILEPASS case is refused for its type and not reported
        // as a missing password, for which start() returns -1 without throwing.
        static const unsigned short password[] = {'x', 0};
        EXPECT_EQ(c.code, codeOf([&] { reader.start(f, password); }));
        // A failed start leaves the reader closed: it can start again.
        EXPECT_FALSE(reader.isStarted());
        std::fclose(f);
    }
    // A reader that has started refuses a second start with 8007 until finish() is called, even
    // for another good file.
    Opened twice(compoundFile(plain));
    ASSERT_EQ(0, twice.result);
    FILE* again = std::fopen(compoundFile(plain).c_str(), "rb");
    // start() has an 8-bit and a 16-bit password overload, so a bare nullptr would be ambiguous;
    // the cast picks one.
    EXPECT_EQ(8007, codeOf([&] { twice.reader.start(again, static_cast<const unsigned char*>(nullptr)); }));
    std::fclose(again);
    // Reads before a start.
    XlObjectFactory factory;
    // Before a start, a table read and a sheet count fail with different codes: 1003 for the read,
    // 8008 for the count.
    XlBinaryReader idle(factory);
    XlFontTable fonts;
    EXPECT_EQ(1003, codeOf([&] { idle.read(fonts); }));
    EXPECT_EQ(8008, codeOf([&] { idle.getSheetCount(); }));
}

TEST(XlBinaryReader, WorkbookStreamNamedInAnyCase)
{
    // Names compare as compound files compare them; "Book" holds BIFF8 for
    // some writers.
    const Bytes plain = Book{{}, {{"S", eof()}}, {}}.stream();
    for (const char* name : {"Workbook", "WORKBOOK", "workbook", "Book", "BOOK"})
    {
        SCOPED_TRACE(name);
        Opened book(compoundFile(plain, name));
        ASSERT_EQ(0, book.result);
        EXPECT_EQ(1, book.reader.getSheetCount());
    }
}

// Opens each encrypted fixture with no password, a wrong one and the right one, on the same FILE
// and the same reader, and then reads tables to show that deciphering goes on after the start.
TEST(XlBinaryReader, PasswordsOfTheEncryptedFixtures)
{
    struct Case
    {
        std::string path;
        const char16_t* password;
    } cases[] = {
        {kOffice + "rc4.xls", u"Zelvane-RC4"},
        {kOffice + "rc4-unicode.xls", u"Zelvane-\u00e4\u20ac"},
        {kOffice + "cryptoapi-40.xls", u"Zelvane-CryptoAPI"},
        {kOffice + "cryptoapi-128.xls", u"Zelvane-CryptoAPI"},
        {kData + "xor.xls", u"Zelvane-XOR"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        FILE* f = std::fopen(c.path.c_str(), "rb");
        ASSERT_TRUE(f);
        XlObjectFactory factory;
        XlBinaryReader reader(factory);
        // No password, then a wrong one: the reader stays started until finish.
        EXPECT_EQ(-1, reader.start(f, static_cast<const unsigned short*>(nullptr)));
        EXPECT_TRUE(reader.isStarted());
        // The attempt without a password returned -1 but left the reader started, so finish() has
        // to come before the next start, which would otherwise give 8007.
        reader.finish();
        // The right password with one more character: close to it, yet it must give -2, which
        // differs from the -1 of no password at all.
        const std::u16string wrong = std::u16string(c.password) + u"!";
        EXPECT_EQ(-2, reader.start(f, reinterpret_cast<const unsigned short*>(wrong.c_str())));
        reader.finish();
        ASSERT_EQ(0, reader.start(f, reinterpret_cast<const unsigned short*>(c.password)));
        EXPECT_TRUE(reader.isEncrypted());
        // The key is in force for every later read.
        XlFontTable fonts;
        reader.read(fonts);
        EXPECT_GT(fonts.size(), 0u);
        // The fonts come from the globals and the row block from a sheet's substream further on in
        // the stream, so the key has to fit at both places.
        reader.setSheet(0);
        XlRowBlock block;
        reader.read(block);
        EXPECT_GT(block.getRowCount(), 0u);
        reader.finish();
        std::fclose(f);
    }
    // The 8-bit form widens each byte: "ä€" as UTF-8 bytes never fits RC4.
    Opened widened(kOffice + "rc4-unicode.xls");
    // Opened started without a password, which leaves the reader started for this file; it is
    // finished here and started again on the same FILE with the 8-bit password.
    widened.reader.finish();
    // The two letters outside ASCII are one 16-bit unit each but five bytes in UTF-8. Widened byte
    // by byte, the password has three units more than the right one, so it is refused as wrong.
    EXPECT_EQ(-2, widened.reader.start(widened.file, reinterpret_cast<const unsigned char*>("Zelvane-\xC3\xA4\xE2\x82\xAC")));
}

// Checks the two 16-bit values made from a password: for a short one they are the low and the high
// half of one 32-bit hash, for one of more than 15 bytes both are 0.
TEST(XlBinaryReader, XorValuesOfLongPasswords)
{
    // Sixteen letters, one more than the limit. The length is passed with the pointer, so the same
    // array also serves as the three-letter password "abc" below.
    const unsigned char* pw = reinterpret_cast<const unsigned char*>("abcdefghijklmnop");
    // More than 15 bytes: both values 0.
    EXPECT_EQ(0, XlBinaryReader::hashPassword(pw, 16));
    EXPECT_EQ(0, XlBinaryReader::seedPassword(pw, 16));
    const int32_t both = BASE::ProtectionUtil::CalculateMsHash(ORX::zvstring(L"abc"));
    EXPECT_EQ(both & 0xFFFF, XlBinaryReader::hashPassword(pw, 3));
    // The cast to unsigned comes before the shift: a negative hash shifted as a signed number
    // would carry its sign into the upper bits, and the comparison would fail.
    EXPECT_EQ(static_cast<uint32_t>(both) >> 16, XlBinaryReader::seedPassword(pw, 3));
    // A FILEPASS whose key and verifier are 0 opens with such a password.
    const Bytes stream = join({bof(5), record(0x002F, {0, 0, 0, 0, 0, 0}), eof()});
    const std::string path = compoundFile(stream);
    FILE* f = std::fopen(path.c_str(), "rb");
    XlObjectFactory factory;
    XlBinaryReader reader(factory);
    // The sixteen letters give 0 for both values, which equals the zeros in the record, so the
    // start succeeds. With "abc" further down the values differ from the record's and the result
    // is -2.
    EXPECT_EQ(0, reader.start(f, pw));
    reader.finish();
    EXPECT_EQ(-2, reader.start(f, reinterpret_cast<const unsigned char*>("abc")));
    reader.finish();
    std::fclose(f);
}

// One workbook with repeated and misplaced globals records. The scan keeps a position for each
// table, and the checks show which run of records each table is read from when there is more than
// one.
TEST(XlBinaryReader, GlobalsScanSlotsAndTables)
{
    // Two runs of FONT, two of SUPBOOK; the record after the BOUNDSHEETs is
    // still handled; two WINDOW1; an SST without EXTSST.
    Bytes supBook;
    // A 4-byte body: the word 1 and the bytes 1 and 4, the form that LinkNamesAfterTheCachedSheet
    // calls self, a link to the workbook's own sheets.
    put16(supBook, 1);
    supBook.insert(supBook.end(), {1, 4});
    Bytes sst;
    // The two counts at the head of the string table, both 6 to match the six strings that follow.
    put32(sst, 6);
    put32(sst, 6);
    for (const char* s : {"s0", "s1", "s2", "s3", "s4", "s5"})
    {
        const Bytes b = str8(s);
        sst.insert(sst.end(), b.begin(), b.end());
    }
    Bytes codePage;
    put16(codePage, 1252);
    // One entry of three zero words behind its count, so the lookup table must hold exactly one
    // reference.
    Bytes externSheet;
    put16(externSheet, 1);
    for (unsigned v : {0u, 0u, 0u})
        put16(externSheet, v);
    Book book;
    // FONT "A" stands apart from "B" and "C", and the two SUPBOOKs stand apart from each other,
    // because a record of another type between them ends a run.
    book.globals = join({font("A"), window1(), window1(), record(0x01AE, supBook), record(0x0017, externSheet),
                         font("B"), font("C"), record(0x01AE, supBook), record(0x00FC, sst)});
    book.sheets = {{"One", join({row(0), number(0, 0, 1)})}, {"Two", {}}};
    // The code page comes after the BOUNDSHEETs. If the scan dropped the record that ends their
    // run, the code page below would not be 1252.
    book.afterSheets = record(0x0042, codePage);
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlBinaryReader& r = o.reader;

    XlFontTable fonts;
    r.read(fonts);
    // Of the two runs the last one counts for fonts: "B" and "C" make two, and "A" is not among
    // them. The links below go the other way and come from the first run.
    ASSERT_EQ(2u, fonts.size());
    EXPECT_EQ(u"B", text(*fonts.getName(0)));
    XlDocumentProperties properties;
    r.read(properties);
    EXPECT_EQ(1252, properties.codePage);
    XlDocumentInfo info;
    r.read(info);
    // The build and the history flags come from the words bof() writes. The history word 0x41 has
    // bits 0 and 6 set.
    EXPECT_EQ(0x0DBB, info.build);
    EXPECT_EQ(1, info.history[0]);
    EXPECT_EQ(1, info.history[7]); // bit 6 is the eighth flag

    XlLinkTable links;
    r.read(links);
    EXPECT_EQ(1u, links.links.m_count); // from the first SUPBOOK run
    EXPECT_EQ(1u, links.lookup.entries.m_count);
    XlLinkLookupTable lookup;
    r.read(lookup);
    EXPECT_EQ(1u, lookup.entries.m_count);

    XlColorTable colors;
    colors.init();
    // Two colours are put in before the read, since reading a workbook without a PALETTE must
    // bring the default back over what the table held.
    colors.setColors(new int32_t[2]{1, 2}, 2);
    r.read(colors);
    EXPECT_EQ(1, colors.isDefault); // no PALETTE: the default palette

    // Windowed strings: start 5, size 3 of 6 gives string 5 only; start 7 none.
    XlStringTable strings;
    r.read(strings);
    ASSERT_EQ(6u, strings.size());
    // With windowMode set, a read takes at most windowSize strings from windowStart on. Here that
    // asks for strings 5 to 7, of which string 5 exists. The same table object is read again, so
    // its earlier six strings must go.
    strings.windowMode = 1;
    strings.windowStart = 5;
    strings.windowSize = 3;
    r.read(strings);
    ASSERT_EQ(1u, strings.size());
    EXPECT_EQ(u"s5", text(strings.getString(0)->text));
    strings.windowStart = 7;
    // A start past the last string gives an empty table and no error, which lets a caller read
    // window after window until one comes up short.
    r.read(strings);
    EXPECT_EQ(0u, strings.size());
    XlString bad;
    // A single string is no table the reader can fetch from the workbook, so the request is
    // refused with 1004.
    EXPECT_EQ(1004, codeOf([&] { r.read(bad); }));

    XlDocumentPresentationTable windows;
    r.read(windows);
    EXPECT_EQ(2u, windows.windows.m_count);
    EXPECT_EQ(2, r.getSheetCount());
    // A sheet selection clears the workbook-windows slot: one default window.
    r.setSheet(1);
    r.read(windows);
    EXPECT_EQ(1u, windows.windows.m_count);
    // The book has sheets 0 and 1; index 2 is the first one past the end.
    EXPECT_EQ(1005, codeOf([&] { r.setSheet(2); }));
}

// The styles of a file of a later version, each STYLE followed by its
// STYLEEXT: every STYLE is read, in order (only the last was, each STYLE
// making a run of its own).
TEST(XlBinaryReader, StylesBetweenTheirExtensions)
{
    // A STYLE with a name of its own: the format index 0x15, a 16-bit length of 4, a zero byte and
    // the characters. The top bit of the first word is clear, so it must be read with builtIn 0.
    Bytes named = {0x15, 0x00, 4, 0, 0};
    for (const char c : std::string("Mine"))
        named.push_back(static_cast<unsigned char>(c));
    const Bytes extension = {0x92, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0};
    Book book;
    // The first and last STYLE have the top bit of their first word set and a style number in the
    // third byte. 14 80 05 is the word 0x8014 and the number 5, read as xf 0x14 and builtInId 5,
    // so the flag must not end up in the index.
    book.globals = join({record(0x0293, {0x00, 0x80, 0x00, 0xFF}), record(0x0892, extension), record(0x0293, named),
                         record(0x0892, extension), record(0x0293, {0x14, 0x80, 0x05, 0xFF})});
    book.sheets = {{"One", {}}};
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlStyleTable styles;
    o.reader.read(styles);
    ASSERT_EQ(3u, styles.records.count());
    // The table holds records by their base type, so each is cast to a style. The ASSERT below
    // stops the test if a cast gave null, before any field is used.
    const XlStyle* normal = dynamic_cast<const XlStyle*>(styles.records.at(0));
    const XlStyle* mine = dynamic_cast<const XlStyle*>(styles.records.at(1));
    const XlStyle* percent = dynamic_cast<const XlStyle*>(styles.records.at(2));
    ASSERT_TRUE(normal && mine && percent);
    EXPECT_EQ(0, normal->xf);
    EXPECT_EQ(0, mine->builtIn);
    EXPECT_EQ(0x15, mine->xf);
    ASSERT_TRUE(mine->name);
    EXPECT_EQ(u"Mine", text(mine->name->text));
    EXPECT_EQ(5, percent->builtInId);
    EXPECT_EQ(0x14, percent->xf);
}

// Another workbook's link as LibreOffice writes it: its cached sheet (XCT,
// CRN) before its EXTERNNAME. The name, the cache and the EXTERNSHEET after
// them are all read.
TEST(XlBinaryReader, LinkNamesAfterTheCachedSheet)
{
    const Bytes self = {1, 0, 1, 4};
    // The path's length 0x0B counts 11 characters: the leading byte 1 and the ten of the file
    // name. One sheet name, of 6 characters, follows it.
    const Bytes book = {1, 0, 0x0B, 0, 0, 1, 'o', 't', 'h', 'e', 'r', '.', 'x', 'l', 's', 'x', 6, 0, 0,
                        'S', 'h', 'e', 'e', 't', '1'};
    const Bytes xct = {1, 0, 0, 0};
    // One cached cell at row 0, column 0. Its last eight bytes, low byte first, are the double
    // 0x401C000000000000, which is 7.
    const Bytes crn = {0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0x1C, 0x40};
    // The name's length is 4 for "Rate". The word 9 after it is the length of the definition and
    // matches the nine bytes that end the record; definitionLength below must give that 9.
    const Bytes name = {0, 0, 0, 0, 0, 0, 4, 0, 'R', 'a', 't', 'e', 9, 0, 0x3A, 0, 0, 0, 0, 0, 0, 1, 0};
    // Two entries, both on link 1. The first has 0xFFFE for both sheets, which a signed 16-bit
    // field gives back as -2; the second has sheet 0.
    const Bytes externSheet = {2, 0, 1, 0, 0xFE, 0xFF, 0xFE, 0xFF, 1, 0, 0, 0, 0, 0};
    Book file;
    file.globals = join({record(0x01AE, self), record(0x01AE, book), record(0x0059, xct), record(0x005A, crn),
                         record(0x0023, name), record(0x0017, externSheet)});
    file.sheets = {{"One", join({row(0), number(0, 0, 1)})}};
    Opened o(compoundFile(file.stream()));
    ASSERT_EQ(0, o.result);
    XlLinkTable links;
    o.reader.read(links);
    ASSERT_EQ(2u, links.links.m_count);
    const XlLink* other = links.getLink(1);
    ASSERT_EQ(1u, other->externNames.m_count);
    EXPECT_EQ(u"Rate", text(other->getExternalName(0)->name->text));
    EXPECT_EQ(9, other->getExternalName(0)->definitionLength);
    // The cached sheet's two records, XCT and CRN, are kept with the link they follow. They must
    // not end the link, as the EXTERNNAME after them belongs to it too.
    EXPECT_EQ(2u, other->operands.records.count());
    ASSERT_EQ(2u, links.lookup.entries.m_count);
    EXPECT_EQ(-2, links.lookup.getExternRef(0)->firstSheet);
    EXPECT_EQ(0, links.lookup.getExternRef(1)->firstSheet);
}

// How a sheet is cut into row blocks. A block takes the rows within 32 of its first one; a ROW
// further on, or one after the block's cells and DBCELL, starts the next block. Cells get to their
// rows by number, whether or not a ROW record exists.
TEST(XlBinaryReader, RowBlocks)
{
    // 32 ROWs, their cells and a DBCELL, then a 33rd ROW: it starts the
    // next block.
    Bytes sheet;
    for (unsigned i = 0; i < 32; ++i)
    {
        const Bytes b = row(i);
        sheet.insert(sheet.end(), b.begin(), b.end());
    }
    for (unsigned i = 0; i < 32; ++i)
    {
        const Bytes b = number(i, 0, i);
        sheet.insert(sheet.end(), b.begin(), b.end());
    }
    sheet = join({sheet, dbCell(), row(32), number(32, 0, 32), dbCell()});
    // Rows 0-31 and 40 in one run.
    Bytes gap;
    // Row 31 is the last that fits in a block starting at row 0, so rows 0, 1 and 31 form the
    // first block and row 40 the second, although all four ROWs stand together and share one
    // DBCELL.
    for (unsigned i : {0u, 1u, 31u, 40u})
    {
        const Bytes b = row(i);
        gap.insert(gap.end(), b.begin(), b.end());
    }
    gap = join({gap, number(0, 0, 0), number(40, 0, 40), dbCell()});
    // ROW and cells interleaved; a MULRK of columns 2-5; a cell of a row
    // with no ROW record after the last block.
    Bytes mulRk;
    // The record names its row and first column, then gives a format index and a value for each
    // column, and ends with the last column, 5.
    put16(mulRk, 1);
    put16(mulRk, 2);
    for (unsigned c = 2; c <= 5; ++c)
    {
        put16(mulRk, 20 + c);
        // The two low bits say how the number is stored, and 2 marks a plain integer in the upper
        // 30 bits. Column 3 gives 3 * 4 + 2 = 14, and 14 shifted right by two is 3 again.
        put32(mulRk, (c << 2) | 2); // the integer c
    }
    put16(mulRk, 5);
    const Bytes mixed =
        join({row(0), number(0, 1, 1), row(1), record(0x00BD, mulRk), number(1, 7, 7), number(9, 0, 9)});
    Book book;
    // Sheet "D" has cells but no ROW records, and the cell of row 2 comes before that of row 0, so
    // the block has to be put in order as well as made.
    book.sheets = {{"A", sheet}, {"B", gap}, {"C", mixed}, {"D", join({number(2, 0, 1), number(0, 1, 2)})}};
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlBinaryReader& r = o.reader;
    XlRowBlock block;

    // The call to setSheet can be left out for the first sheet: reading a row block with none
    // selected selects sheet 0.
    r.read(block); // selects sheet 0
    EXPECT_EQ(32u, block.getRowCount());
    EXPECT_EQ(31, block.getMaxRow());
    EXPECT_TRUE(r.hasMoreRows());
    r.read(block);
    ASSERT_EQ(1u, block.getRowCount());
    EXPECT_EQ(32, block.getMinRow());
    ASSERT_EQ(1u, block.rows[0]->cells.m_count);
    EXPECT_FALSE(r.hasMoreRows());

    r.setSheet(1);
    r.read(block);
    EXPECT_EQ(3u, block.getRowCount());
    // The cell of row 40 stood behind a cell of the first block. The second read has to find it
    // there, after the ROWs of both blocks.
    r.read(block);
    ASSERT_EQ(1u, block.getRowCount());
    EXPECT_EQ(40, block.getMinRow());
    EXPECT_EQ(40.0, block.rows[0]->cells[0]->number);

    r.setSheet(2);
    r.read(block);
    ASSERT_EQ(3u, block.getRowCount()); // rows 0 and 1, and row 9 made for its cell
    const XlCellRow& second = *block.rows[1];
    // Four cells unpacked from the MULRK, in columns 2 to 5 with formats 22 to 25, and the
    // separate cell in column 7.
    ASSERT_EQ(5u, second.cells.m_count);
    for (unsigned i = 0; i < 4; ++i)
    {
        EXPECT_EQ(static_cast<int>(i + 2), second.cells[i]->column);
        EXPECT_EQ(static_cast<int>(22 + i), second.cells[i]->xf);
        EXPECT_EQ(double(i + 2), second.cells[i]->number);
    }
    EXPECT_EQ(7, second.cells[4]->column);
    EXPECT_EQ(9, block.rows[2]->properties->row);
    // The height a row gets when the reader makes it for a cell. The ROW records built here have
    // 300, so 255 shows that this row came from no record.
    EXPECT_EQ(255, block.rows[2]->properties->height);
    EXPECT_EQ(9.0, block.rows[2]->cells[0]->number);

    // A sheet without ROW records: its cells in rows of their own numbers.
    r.setSheet(3);
    EXPECT_TRUE(r.hasMoreRows());
    r.read(block);
    ASSERT_EQ(2u, block.getRowCount());
    EXPECT_EQ(0, block.getMinRow());
    EXPECT_EQ(2, block.getMaxRow());
    EXPECT_FALSE(r.hasMoreRows());
    // A read past the last block gives an empty block and no error, and clears the rows the block
    // object held.
    r.read(block);
    EXPECT_EQ(0u, block.getRowCount());

    // The same sheet a cell at a time.
    r.setSheet(0);
    r.setSheet(2);
    XlCell cell;
    std::vector<int> columns;
    // A cell of kind kNone marks the end of the sheet, so the kind is tested before the column is
    // kept.
    for (r.read(cell); cell.kind != XlCell::kNone; r.read(cell))
        columns.push_back(cell.column);
    // The columns in stream order: 1 of row 0, then 2 to 5 from the one MULRK record, 7 of row 1
    // and 0 of row 9. A packed record thus gives one cell for each read.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 7, 0}), columns);
}

// BLANK, NUMBER, RK and LABELSST records, some with bytes past their fields,
// over more than one read window of the stream (records cross its edge);
// then a sheet whose LABELSST is too short for its fields.
TEST(XlBinaryReader, PlainCellRecordsAcrossTheReadWindow)
{
    // Makes one of four record types by the column's remainder by 4. The value r * 100 + c differs
    // for each cell, as there are 12 columns, so a cell put in the wrong place would show.
    auto cellRecord = [](unsigned r, unsigned c) {
        Bytes b;
        put16(b, r);
        put16(b, c);
        put16(b, 17 + c);
        const unsigned value = r * 100 + c;
        unsigned type = 0;
        switch (c % 4)
        {
        case 0:
        {
            type = 0x0203;
            const double v = value + 0.25;
            unsigned char d[8];
            std::memcpy(d, &v, 8);
            b.insert(b.end(), d, d + 8);
            break;
        }
        case 1:
            type = 0x027E;
            // The low bits 3 mark an integer that stands for hundredths. Row 1, column 1 has the
            // value 101, stored as 10107 and read as 101.07.
            put32(b, (value * 100 + 7) << 2 | 3); // value.07 in hundredths
            break;
        case 2:
            type = 0x00FD;
            put32(b, value);
            break;
        default:
            type = 0x0201;
            break;
        }
        // Some records get two bytes more than their fields need, for instance row 0, column 5.
        // The reader must go on by the declared length and not by the size of the fields, or it
        // loses its place in the stream.
        if ((r + c) % 5 == 0)
            b.insert(b.end(), {0xAB, 0xCD});
        return record(type, b);
    };
    Bytes sheet;
    for (unsigned r = 0; r < 32; ++r)
        sheet = join({sheet, row(r)});
    for (unsigned r = 0; r < 32; ++r)
        for (unsigned c = 0; c < 12; ++c)
            sheet = join({sheet, cellRecord(r, c)});
    sheet = join({sheet, dbCell()});
    Bytes shortSst;
    // Three words for row, column and format and one more word, 8 bytes in all, where the 32-bit
    // string index needs the body to have 10.
    put16(shortSst, 0);
    put16(shortSst, 0);
    put16(shortSst, 15);
    put16(shortSst, 1);
    Book book;
    book.sheets = {{"P", sheet}, {"S", join({row(0), number(0, 0, 1), record(0x00FD, shortSst)})}};
    // Guards the premise of the test: in a short stream no record might cross the edge of a read
    // window. The 32 ROWs and 384 cells alone take more than 6,000 bytes.
    ASSERT_GT(book.stream().size(), 4096u);
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlRowBlock block;
    o.reader.read(block);
    ASSERT_EQ(32u, block.getRowCount());
    for (unsigned r = 0; r < 32; ++r)
    {
        const XlCellRow& cells = *block.rows[r];
        ASSERT_EQ(12u, cells.cells.m_count) << r;
        for (unsigned c = 0; c < 12; ++c)
        {
            const XlCell& cell = *cells.cells[c];
            const unsigned value = r * 100 + c;
            EXPECT_EQ(r, cell.row);
            EXPECT_EQ(static_cast<int>(c), cell.column);
            EXPECT_EQ(static_cast<int>(17 + c), cell.xf);
            // Indexed by the column's remainder by 4, in the order of the cases that built the
            // records: number, scaled number, shared string, blank.
            static const int kinds[4] = {XlCell::kNumber, XlCell::kNumber, XlCell::kString, XlCell::kBlank};
            EXPECT_EQ(kinds[c % 4], cell.kind) << r << " " << c;
            if (c % 4 == 0)
            {
                EXPECT_EQ(value + 0.25, cell.number);
            }
            else if (c % 4 == 1)
            {
                // The same division as a reader of hundredths makes, so the doubles can be
                // compared for equality without a tolerance.
                EXPECT_EQ((value * 100 + 7) / 100.0, cell.number);
            }
            else if (c % 4 == 2)
            {
                // A cell that refers to the shared strings holds the index in its string object;
                // the text itself is looked up elsewhere.
                EXPECT_EQ(static_cast<int32_t>(value), cell.string->index);
            }
        }
    }
    EXPECT_FALSE(o.reader.hasMoreRows());
    o.reader.setSheet(1);
    // Stays 0 if the read does not throw, which then fails the comparison with 3002, the code of a
    // record too short for its fields.
    int code = 0;
    try
    {
        o.reader.read(block);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ(3002, code);
}

// Cells of a block in an order no writer keeps: a row's columns out of
// order and one twice (the first stays), rows out of order, a row without a
// ROW record inside the block (made for its cell) and a negative column in
// a row without cells (dropped).
TEST(XlBinaryReader, CellsOutOfOrderFindTheirRows)
{
    // In row 0 column 3 comes twice, with 1 and then 3, and the 1 must stay. Row 4 has a cell but
    // no ROW. Column 0xFFFF in row 5 is -1 as a signed number, and its cell is dropped while the
    // cell in column 2 is kept.
    const Bytes sheet = join({row(0), row(2), row(3), row(5), number(0, 3, 1), number(0, 1, 2), number(0, 3, 3),
                              number(0, 5, 4), number(3, 0, 5), number(2, 4, 6), number(3, 1, 7), number(4, 2, 8),
                              number(5, 0xFFFF, 9), number(5, 2, 10), dbCell()});
    Book book;
    book.sheets = {{"O", sheet}};
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlRowBlock block;
    o.reader.read(block);
    const std::vector<std::pair<unsigned, std::vector<std::pair<int, double>>>> expected = {
        {0, {{1, 2}, {3, 1}, {5, 4}}}, {2, {{4, 6}}}, {3, {{0, 5}, {1, 7}}}, {4, {{2, 8}}}, {5, {{2, 10}}}};
    ASSERT_EQ(expected.size(), block.getRowCount());
    for (size_t r = 0; r < expected.size(); ++r)
    {
        const XlCellRow& cells = *block.rows[static_cast<uint32_t>(r)];
        EXPECT_EQ(expected[r].first, cells.properties->row);
        ASSERT_EQ(expected[r].second.size(), cells.cells.m_count) << r;
        for (size_t c = 0; c < expected[r].second.size(); ++c)
        {
            const XlCell& cell = *cells.cells[static_cast<uint32_t>(c)];
            EXPECT_EQ(expected[r].first, cell.row);
            EXPECT_EQ(expected[r].second[c].first, cell.column) << r << " " << c;
            EXPECT_EQ(expected[r].second[c].second, cell.number) << r << " " << c;
        }
        // The columns the row's cells span.
        EXPECT_EQ(expected[r].second.front().first, cells.properties->firstColumn) << r;
        // The limit is one past the last column. Row 0 has cells in columns 1, 3 and 5, so its
        // bounds are 1 and 6 and not the 0 and 4 its ROW record holds.
        EXPECT_EQ(expected[r].second.back().first + 1, cells.properties->columnLimit) << r;
    }
    EXPECT_FALSE(o.reader.hasMoreRows());
}

// LibreOffice's layout: 31 ROWs, their cells, then ROWs 32 and 33 and their
// cells. The first block takes row 32 (within 32 rows of row 1); the second
// passes over row 32's formula and its STRING and reads row 33.
TEST(XlBinaryReader, CellsOfATakenRowPassedWithTheirFormulaRecords)
{
    Bytes formula;
    put16(formula, 32);
    put16(formula, 0);
    put16(formula, 15);
    // The two 0xFF bytes at the end say that these eight bytes are not a number. The text is in
    // the STRING record after the FORMULA, so the two records make up one cell.
    formula.insert(formula.end(), {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}); // a text result
    put16(formula, 0);
    put32(formula, 0);
    put16(formula, 3);
    formula.insert(formula.end(), {0x1E, 7, 0});
    Bytes string;
    put16(string, 1);
    string.push_back(0);
    string.push_back('x');
    Bytes sheet;
    for (unsigned i = 1; i <= 31; ++i)
        sheet = join({sheet, row(i)});
    for (unsigned i = 1; i <= 31; ++i)
        sheet = join({sheet, number(i, 0, i)});
    // Row 32 is within 32 of row 1 and joins the first block, but its ROW and its cell stand
    // behind that block's cells. The first read has to look ahead for both.
    sheet = join({sheet, row(32), row(33), record(0x0006, formula), record(0x0207, string), number(33, 0, 33)});
    Book book;
    book.sheets = {{"L", sheet}};
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlRowBlock block;
    o.reader.read(block);
    ASSERT_EQ(32u, block.getRowCount());
    EXPECT_EQ(32, block.getMaxRow());
    // Index 31 is row 32, since the block starts at row 1.
    ASSERT_EQ(1u, block.rows[31]->cells.m_count);
    EXPECT_EQ(XlCell::kString, block.rows[31]->cells[0]->kind);
    ASSERT_TRUE(o.reader.hasMoreRows());
    // The second read starts among records the first has already used. It must pass over the
    // FORMULA of row 32 together with its STRING and give row 33 alone.
    o.reader.read(block);
    ASSERT_EQ(1u, block.getRowCount());
    EXPECT_EQ(33, block.getMinRow());
    ASSERT_EQ(1u, block.rows[0]->cells.m_count);
    EXPECT_EQ(33.0, block.rows[0]->cells[0]->number);
    EXPECT_FALSE(o.reader.hasMoreRows());
}

namespace {

// A cell's place in a block's order: by row, then column.
int64_t placeOf(unsigned row, int column)
{
    // Adding 0x8000 to the column maps -32768..32767 onto 0..65535, so a negative column sorts
    // before column 0 and never borrows from the row. Row 1, column 2 gives 65536 + 32770 = 98306.
    return static_cast<int64_t>(row) << 16 | static_cast<uint16_t>(column + 0x8000);
}

std::string numberText(double v)
{
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // values. The longest result fits well within the 40 bytes.
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// One line for a cell: row, column, format, a letter for the kind with the value, and " f" for a
// formula. The overload for plain cells must write the same form, as blockCells compares the lines
// of the two reads as text.
std::string lineOf(const XlCell& c)
{
    std::string value;
    switch (c.kind)
    {
    case XlCell::kNumber:
        value = "n" + numberText(c.number);
        break;
    case XlCell::kString:
        // A shared string is shown by its index, "s0". A text held by the cell is shown as "t" and
        // one star per character, so "first" gives t*****: its length is compared, not its
        // letters. A null string and an empty one both give a bare "t".
        value = c.string && c.string->index >= 0 ? "s" + std::to_string(c.string->index)
                                                 : "t" + (c.string ? std::string(text(c.string->text).size(), '*') : "");
        break;
    case XlCell::kBoolean:
        value = "b" + std::to_string(c.boolean);
        break;
    case XlCell::kError:
        value = "e" + std::to_string(c.error);
        break;
    case XlCell::kBlank:
        value = "-";
        break;
    default:
        value = "?";
        break;
    }
    return std::to_string(c.row) + " " + std::to_string(c.column) + " " + std::to_string(c.xf) + " " + value +
           (c.formula ? " f" : "");
}

// Gives the line the other overload would give for the same cell. There is no " f", since a cell
// with a formula is not among the plain ones.
std::string lineOf(const XlPlainCell& c)
{
    // Indexed by the cell's kind, so the order must follow the values of the enumeration: blank,
    // number, string index, boolean, error. A kind past the table is shown as "?" and not looked
    // up.
    static const char* const kinds[] = {"-", "n", "s", "b", "e"};
    std::string value = c.kind < 5 ? kinds[c.kind] : "?";
    if (c.kind == XlPlainCell::kNumber)
        value += numberText(c.number);
    else if (c.kind == XlPlainCell::kStringIndex)
        value += std::to_string(c.index);
    else if (c.kind == XlPlainCell::kBoolean || c.kind == XlPlainCell::kError)
        value += std::to_string(c.code);
    return std::to_string(c.row) + " " + std::to_string(c.column) + " " + std::to_string(c.xf) + " " + value;
}

// Every row block of every sheet of the file, a line per cell in the block's
// order, as read(XlRowBlock&) gives them or, with plainApart, as
// read(XlRowBlock&, std::vector<XlPlainCell>&) does with the plain cells
// merged in by place (each block's plain cells checked to ascend, to lie in
// rows of the block and to take no place a row's cell has). A failure ends
// the sheet with its code.
std::vector<std::string> blockCells(const std::string& path, bool plainApart, size_t* plainCount = nullptr)
{
    // Unlike Opened, it starts nothing when it is built. A start that throws can then be caught
    // below and turned into a line, and the destructor still finishes the reader and closes the
    // file on every way out.
    struct Reader
    {
        XlObjectFactory factory;
        XlBinaryReader reader{factory};
        FILE* file = nullptr;
        ~Reader()
        {
            reader.finish();
            if (file)
                std::fclose(file);
        }
    } o;
    o.file = std::fopen(path.c_str(), "rb");
    int result = 0;
    long sheets = 0;
    // A thrown error and a non-zero result are told apart: the first gives "failed" with its code,
    // the second, such as -1 for a missing password, "not opened". Both reads of a file have to
    // end in the same line.
    if (const int code = codeOf([&] {
            result = o.reader.start(o.file, static_cast<const unsigned short*>(nullptr));
            if (result == 0)
                sheets = o.reader.getSheetCount();
        }))
        return {"failed " + std::to_string(code)};
    if (result != 0)
        return {"not opened " + std::to_string(result)};
    std::vector<std::string> out;
    for (long s = 0; s < sheets; ++s)
    {
        out.push_back("sheet " + std::to_string(s));
        XlRowBlock block;
        std::vector<XlPlainCell> plain;
        // The error is caught around the whole sheet, so the lines of the blocks read before it
        // stay in the result and are compared too. The next sheet is still read.
        const int code = codeOf([&] {
            o.reader.setSheet(s);
            while (o.reader.hasMoreRows())
            {
                if (plainApart)
                    o.reader.read(block, plain);
                else
                    o.reader.read(block);
                // Marks where a block begins, so two reads that give the same cells in differently
                // cut blocks do not compare equal.
                out.push_back("block");
                std::vector<std::pair<int64_t, std::string>> cells;
                for (uint32_t r = 0; r < block.rows.m_count; ++r)
                    for (uint32_t c = 0; c < block.rows[r]->cells.m_count; ++c)
                    {
                        const XlCell& cell = *block.rows[r]->cells[c];
                        cells.emplace_back(placeOf(cell.row, cell.column), lineOf(cell));
                    }
                // The number of cells found in the rows. What is added after this point are the
                // plain cells, and the difference is their count.
                const size_t held = cells.size();
                for (size_t i = 0; plainApart && i < plain.size(); ++i)
                {
                    const XlPlainCell& cell = plain[i];
                    if (i > 0)
                    {
                        // Strictly less, so the plain cells have to ascend and no place may come
                        // twice among them.
                        EXPECT_LT(placeOf(plain[i - 1].row, plain[i - 1].column), placeOf(cell.row, cell.column))
                            << path << " " << lineOf(cell);
                    }
                    bool rowHeld = false;
                    for (uint32_t r = 0; r < block.rows.m_count; ++r)
                        rowHeld = rowHeld || block.rows[r]->properties->row == cell.row;
                    // A plain cell has to belong to a row of the block, even when that row was
                    // made for the cell, or a caller could not join it to its row.
                    EXPECT_TRUE(rowHeld) << path << " " << lineOf(cell);
                    cells.emplace_back(placeOf(cell.row, cell.column), lineOf(cell));
                }
                // Adds to the caller's count without clearing it, so one counter can run over many
                // files; the caller sets it to 0.
                if (plainCount)
                    *plainCount += cells.size() - held;
                // Sorting by place brings a plain cell and a row's cell with the same place next
                // to each other, where the check in the loop below finds them.
                std::stable_sort(cells.begin(), cells.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (size_t i = 0; i < cells.size(); ++i)
                {
                    if (i > 0)
                    {
                        EXPECT_NE(cells[i - 1].first, cells[i].first) << path << " " << cells[i].second;
                    }
                    out.push_back(cells[i].second);
                }
            }
        });
        if (code)
            out.push_back("failed " + std::to_string(code));
    }
    return out;
}

// The three words that start each single-cell record, with format 15, then whatever the type
// needs. The record type is the caller's choice, so the same helper serves texts, booleans,
// formulas and shared strings.
Bytes cellRecord(unsigned type, unsigned r, unsigned c, const Bytes& rest)
{
    Bytes b;
    put16(b, r);
    put16(b, c);
    put16(b, 15);
    b.insert(b.end(), rest.begin(), rest.end());
    return record(type, b);
}

} // namespace

// The plain cells a row block gives apart are the cells it gives in its
// rows otherwise: over orders no writer keeps, a second record for a place
// (the first stays, plain or not), booleans and errors, a shared-string
// index that reads as none, a row made inside the block for its cell and a
// cell read before its block's ROW; and over the committed fixtures.
TEST(XlBinaryReader, PlainCellsApartAreTheBlocksCells)
{
    // A text held in the cell record itself and not in the shared strings; its body goes on as
    // str8() writes a string.
    auto label = [](unsigned r, unsigned c, const std::string& s) {
        Bytes b;
        put16(b, static_cast<unsigned>(s.size()));
        b.push_back(0);
        b.insert(b.end(), s.begin(), s.end());
        return cellRecord(0x0204, r, c, b);
    };
    // The value byte comes before the flag that makes it an error. In the sheet below, 1 with flag
    // 0 must read as b1 and 7 with flag 1 as e7, while 2 with flag 2 must read as the boolean b1.
    auto boolErr = [](unsigned r, unsigned c, unsigned value, unsigned isError) {
        return cellRecord(0x0205, r, c, {static_cast<unsigned char>(value), static_cast<unsigned char>(isError)});
    };
    auto sst = [](unsigned r, unsigned c, uint32_t index) {
        Bytes b;
        put32(b, index);
        return cellRecord(0x00FD, r, c, b);
    };
    // The part of a FORMULA after its row, column and format: the result 6.5 as a double, two
    // fields of zeros and three bytes of tokens. As the result is a number, no STRING record
    // follows.
    Bytes formula;
    const double result = 6.5;
    unsigned char d[8];
    std::memcpy(d, &result, 8);
    formula.insert(formula.end(), d, d + 8);
    put16(formula, 0);
    put32(formula, 0);
    put16(formula, 3);
    formula.insert(formula.end(), {0x1E, 7, 0});
    Bytes mulRk;
    put16(mulRk, 1);
    put16(mulRk, 2);
    for (unsigned c = 2; c <= 4; ++c)
    {
        put16(mulRk, 15);
        put32(mulRk, (c << 2) | 2);
    }
    put16(mulRk, 4);
    // Several places have two records and the first must stay: number 1 before the label "late",
    // "first" before a number, the MULRK's column 3 before a NUMBER. The cell 12 of row 9 comes
    // before that row's ROW and appears in neither block; 13 is the one expected.
    const Bytes sheet = join({row(0), row(1), row(2), row(3), row(5), number(0, 0, 1), label(0, 0, "late"),
                              label(0, 2, "first"), number(0, 2, 2), number(0, 1, 3), boolErr(0, 3, 1, 0),
                              boolErr(0, 4, 7, 1), boolErr(0, 5, 2, 2), sst(0, 6, 0xFFFFFFFF), sst(0, 7, 0),
                              cellRecord(0x0006, 1, 0, formula), number(1, 1, 4), record(0x00BD, mulRk),
                              number(1, 3, 5), number(3, 0, 6), number(2, 5, 7), number(2, 5, 8), number(4, 0, 9),
                              number(4, 1, 10), number(5, 0, 11), number(9, 0, 12), dbCell(), row(9), number(9, 0, 13),
                              number(9, 1, 14), dbCell()});
    Book book;
    book.sheets = {{"T", sheet}};
    const std::string path = compoundFile(book.stream());
    size_t plain = 0;
    const std::vector<std::string> apart = blockCells(path, true, &plain);
    EXPECT_EQ(blockCells(path, false), apart);
    // Eleven of the twenty cells must come apart from the rows. Without this count the comparison
    // would also hold if the plain list were always empty.
    EXPECT_EQ(11u, plain);
    const std::vector<std::string> expected = {
        "sheet 0", "block", "0 0 15 n1", "0 1 15 n3", "0 2 15 t*****", "0 3 15 b1", "0 4 15 e7", "0 5 15 b1",
        "0 6 15 t", "0 7 15 s0", "1 0 15 n6.5 f", "1 1 15 n4", "1 2 15 n2", "1 3 15 n3", "1 4 15 n4",
        "2 5 15 n7", "3 0 15 n6", "4 0 15 n9", "4 1 15 n10", "5 0 15 n11", "block", "9 0 15 n13", "9 1 15 n14"};
    EXPECT_EQ(expected, apart);

    // The committed workbooks.
    std::vector<std::string> fixtures;
    // Takes each .xls file of both folders, so a new fixture joins the test by being put there.
    // The order readdir gives does not matter, as each file is compared with itself.
    for (const std::string& folder : {kData, kOffice})
    {
        if (DIR* dir = opendir(folder.c_str()))
        {
            while (const dirent* e = readdir(dir))
            {
                const std::string name = e->d_name;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xls") == 0)
                    fixtures.push_back(folder + name);
            }
            closedir(dir);
        }
    }
    // A folder that cannot be opened is skipped without a word, so the number of files is checked
    // to keep the loop below from passing over nothing.
    ASSERT_GT(fixtures.size(), 20u);
    plain = 0;
    // Encrypted fixtures are in the list too. They are opened without a password and give a single
    // "not opened" line, which must be the same for both reads.
    for (const std::string& fixture : fixtures)
        EXPECT_EQ(blockCells(fixture, false), blockCells(fixture, true, &plain)) << fixture;
    EXPECT_GT(plain, 0u);
}

// A formula whose definition is shared: the cell's own record holds a reference, the SHRFMLA after
// it the tokens and the STRING the text result. All three must end up in one cell.
TEST(XlBinaryReader, FormulasWithTheirRecords)
{
    // FORMULA (first token tExp) with SHRFMLA and STRING; a FORMULA whose
    // record says calculate-on-load 0, in a workbook without EXCEL9FILE.
    Bytes formula;
    put16(formula, 0);
    put16(formula, 0);
    put16(formula, 15);
    formula.insert(formula.end(), {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}); // a text result
    put16(formula, 0x0008);                                         // shared, not calculate-on-load
    put32(formula, 0);
    put16(formula, 5);
    // Five bytes of tokens: the one that refers to a shared formula and the row 0 and column 0
    // where that formula is based.
    formula.insert(formula.end(), {0x01, 0, 0, 0, 0});
    Bytes shared;
    // The shared formula covers rows 0 and 1 of column 0 and starts at the cell that refers to it,
    // so the cell read below is its base and shareBase is set.
    shared.insert(shared.end(), {0, 0, 1, 0, 0, 0});
    shared.insert(shared.end(), {0, 1});
    put16(shared, 3);
    shared.insert(shared.end(), {0x1E, 7, 0});
    Bytes string;
    put16(string, 2);
    string.push_back(0);
    string.insert(string.end(), {'o', 'k'});
    Book book;
    // Row 40 is too far from row 0 for the same block, so a second read is needed for it and the
    // test can check what that read leaves over from the first.
    book.sheets = {{"F", join({row(0), record(0x0006, formula), record(0x04BC, shared), record(0x0207, string), row(40),
                                number(40, 3, 4.5)})}};
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlRowBlock block;
    o.reader.read(block);
    ASSERT_EQ(1u, block.getRowCount());
    const XlCell& cell = *block.rows[0]->cells[0];
    ASSERT_EQ(XlCell::kString, cell.kind);
    EXPECT_EQ(u"ok", text(cell.string->text));
    ASSERT_TRUE(cell.formula);
    EXPECT_EQ(XlFormulaInfo::kSharedOrArray, cell.formula->baseKind);
    EXPECT_TRUE(cell.formula->shareBase);
    // The record does not ask for calculation on load, yet the flag must come out as 1, because
    // the workbook has no EXCEL9FILE record.
    EXPECT_EQ(1, cell.formula->calcOnLoad);
    EXPECT_EQ(1, cell.formula->shared);

    // The next block read into the same block object: its number cell
    // carries nothing of the formula cell read before.
    o.reader.read(block);
    ASSERT_EQ(1u, block.getRowCount());
    ASSERT_EQ(1u, block.rows[0]->cells.m_count);
    const XlCell& next = *block.rows[0]->cells[0];
    EXPECT_EQ(XlCell::kNumber, next.kind);
    EXPECT_EQ(4.5, next.number);
    EXPECT_EQ(40, next.row);
    EXPECT_EQ(3, next.column);
    EXPECT_FALSE(next.string);
    EXPECT_FALSE(next.formula);
    EXPECT_FALSE(o.reader.hasMoreRows());
}

// The tables of one sheet read one by one, first with no sheet selected and then with sheet 0.
// Some of these reads do not select a sheet by themselves, unlike the read of a row block.
TEST(XlBinaryReader, SheetTables)
{
    // One region to a record, rows r and r + 1 in columns 0 and 1. Two records in the sheet must
    // add up to one table of two regions.
    auto merge = [](unsigned r) {
        Bytes b;
        put16(b, 1);
        for (unsigned v : {r, r + 1, 0u, 1u})
            put16(b, v);
        return record(0x00E5, b);
    };
    Bytes window2;
    put16(window2, 0x06B6);
    for (int i = 0; i < 8; ++i)
        put16(window2, 0);
    Bytes scl;
    // The zoom is a fraction, 3 over 4. It stands after the first window record and before the
    // second, so it belongs to the first view alone.
    put16(scl, 3);
    put16(scl, 4);
    Bytes dcon;
    for (int i = 0; i < 4; ++i)
        put16(dcon, 0);
    Bytes ref;
    for (unsigned v : {0u, 1u})
        put16(ref, v);
    ref.insert(ref.end(), {0, 1});
    put16(ref, 0);
    Book book;
    // The two window records have different type numbers but the same body, and each must start a
    // view. The width record between them, 00 09 low byte first, must be found as 0x0900.
    book.sheets = {{"T", join({merge(0), merge(4), record(0x003E, window2), record(0x00A0, scl),
                               record(0x0099, {0x00, 0x09}), record(0x023E, window2), record(0x0050, dcon),
                               record(0x0051, ref), record(0x0051, ref)})}};
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    XlBinaryReader& r = o.reader;
    // Merges, phonetic settings and views select no sheet.
    XlMergeTable merges;
    r.read(merges);
    // With no sheet selected the read succeeds and gives no regions. The views below still come as
    // one, since a sheet has at least a default view.
    EXPECT_EQ(0u, merges.regions.m_count);
    XlSheetPresentationTable views;
    r.read(views);
    EXPECT_EQ(1u, views.presentations.m_count);

    r.setSheet(0);
    r.read(merges);
    EXPECT_EQ(2u, merges.regions.m_count);
    r.read(views);
    ASSERT_EQ(2u, views.presentations.m_count);
    EXPECT_TRUE(views.getSheetPresentation(0)->zoom);
    EXPECT_FALSE(views.getSheetPresentation(1)->zoom);
    XlDataConsolidationInfo consolidation;
    r.read(consolidation);
    // One DCON and its two references, kept in one list.
    EXPECT_EQ(3u, consolidation.records.count());
    XlWorksheetProperties properties;
    r.read(properties);
    EXPECT_EQ(0x0900, properties.standardWidth);
    XlGraphicsInfo graphic;
    // Reading the drawing of a sheet that has none is no error and leaves the object empty.
    r.read(graphic);
    EXPECT_EQ(0u, graphic.getStateElementCount());
}

// Compares the workbook summary with that of another reader of the format, xlrd, run through the
// script. The lines built here must match the script's output to the character, tabs and quotes
// included.
TEST(XlBinaryReader, FixturesAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    for (const char* name : {"book97.xls", "xlwt.xls", "gnumeric.xls", "styles97.xls", "names97.xls", "links.xls"})
    {
        SCOPED_TRACE(name);
        const std::string path = kData + name;
        FILE* f = std::fopen(path.c_str(), "rb");
        XlWorkbookSummary summary;
        // The cells are of no interest here, so the callback ignores them; the summary is filled
        // all the same.
        ASSERT_EQ(0, XlListWorkbook(f, nullptr, [](const XlListedCell&) {}, &summary));
        std::fclose(f);
        std::string ours;
        for (size_t i = 0; i < summary.sheetNames.size(); ++i)
        {
            std::string utf8;
            for (char16_t c : summary.sheetNames[i])
                utf8 += static_cast<char>(c); // the fixtures' sheet names are ASCII
            ours += "sheet\t" + std::to_string(i) + "\t\"" + utf8 + "\"\t" + std::to_string(summary.sheetTypes[i]) +
                    "\n";
        }
        ours += "names\t" + std::to_string(summary.names) + "\n";
        ours += "fonts\t" + std::to_string(summary.fonts) + "\n";
        ours += "xfs\t" + std::to_string(summary.cellFormats) + "\n";
        ours += "formats\t" + std::to_string(summary.numberFormats) + "\n";
        ours += "codepage\t" + std::to_string(summary.codePage) + "\n";
        // The script prints a 0 or 1 flag for the date system, while the summary holds the base
        // year, so 1904 becomes 1 and anything else 0.
        ours += "datemode\t" + std::to_string(summary.dateBase == 1904 ? 1 : 0) + "\n";
        EXPECT_EQ(python({kScript, "summary", path}), ours);

        // The shared strings read whole and in windows of 1000 agree.
        f = std::fopen(path.c_str(), "rb");
        XlObjectFactory factory;
        XlBinaryReader reader(factory);
        ASSERT_EQ(0, reader.start(f, static_cast<const unsigned short*>(nullptr)));
        XlStringTable whole;
        reader.read(whole);
        // Counts the strings over all windows and serves as the index into the whole table, so
        // part and whole stay in step.
        uint32_t seen = 0;
        for (uint32_t start = 0;; start += 1000)
        {
            XlStringTable part;
            part.windowMode = 1;
            part.windowSize = 1000;
            part.windowStart = start;
            reader.read(part);
            for (uint32_t i = 0; i < part.size(); ++i, ++seen)
                EXPECT_EQ(text(whole.getString(seen)->text), text(part.getString(i)->text));
            // A window that is not full is the last. With exactly 2,000 strings the windows at 0
            // and 1000 are full and the one at 2000 is empty, which ends the loop.
            if (part.size() < 1000)
                break;
        }
        // The loop compares just the strings the windows gave, so the count shows that none were
        // left out at the end.
        EXPECT_EQ(whole.size(), seen);
        reader.finish();
        std::fclose(f);
    }
}

namespace {

// A missing string and an empty one both give a pair of quotes.
std::string quoted(const XlString* s)
{
    std::string out = "\"";
    if (s)
        for (uint32_t i = 0; i < s->text.m_length; ++i)
        {
            const unsigned short c = s->text.getCharacter(i);
            if (c == 0)
                break; // a terminating zero is not part of the text
            out += static_cast<char>(c); // the fixtures' texts are ASCII
        }
    return out + "\"";
}

// The sheet tables of every worksheet in the lines xls_cells_xlrd.py sheets prints.
std::string sheetTables(const std::string& path)
{
    // Prints for each sheet its merges, links, notes, columns, pane and breaks, in this order. The
    // comparison with the script is by text, so the order and the separators are part of the
    // result.
    FILE* f = std::fopen(path.c_str(), "rb");
    XlObjectFactory factory;
    XlBinaryReader reader(factory);
    EXPECT_EQ(0, reader.start(f, static_cast<const unsigned short*>(nullptr)));
    std::ostringstream out;
    for (long sheet = 0; sheet < reader.getSheetCount(); ++sheet)
    {
        reader.setSheet(sheet);
        XlMergeTable merges;
        reader.read(merges);
        for (uint32_t i = 0; i < merges.regions.m_count; ++i)
        {
            const XlRef& m = *merges.regions[i];
            // The last row and column are inclusive in the region, while the lines give the end as
            // one past it. Rows 0 to 1 and columns 0 to 1 print as "0 2 0 2".
            out << sheet << "\tmerge\t" << m.firstRow << " " << m.lastRow + 1 << " " << m.firstColumn << " "
                << m.lastColumn + 1 << "\n";
        }
        XlHyperlinkTable links;
        reader.read(links);
        for (uint32_t i = 0; i < links.records.count(); ++i)
            if (auto* link = dynamic_cast<XlHLink*>(links.records.at(i)))
            {
                const XlRef& a = *link->area;
                out << sheet << "\tlink\t" << a.firstRow << " " << a.lastRow + 1 << " " << a.firstColumn << " "
                    << a.lastColumn + 1 << "\t" << quoted(link->description) << "\n";
            }
        XlNoteTable notes;
        reader.read(notes);
        for (uint32_t i = 0; i < notes.records.count(); ++i)
        {
            const XlNote& note = static_cast<const XlNote&>(*notes.records.at(i));
            out << sheet << "\tnote\t" << note.row << " " << note.column << "\t" << quoted(note.author) << "\n";
        }
        XlColumnTable columns;
        reader.read(columns);
        for (uint32_t i = 0; i < columns.records.count(); ++i)
        {
            const XlColInfo& c = static_cast<const XlColInfo&>(*columns.records.at(i));
            // One record can cover many columns and is printed as a line for each. Its last column
            // may lie past the sheet's 256, so the loop stops at 255.
            for (int column = c.firstColumn; column <= std::min<int>(c.lastColumn, 255); ++column)
                out << sheet << "\tcolumn\t" << column << "\t" << c.width << " " << int(c.hidden) << " " << c.xf
                    << "\n";
        }
        XlSheetPresentationTable views;
        reader.read(views);
        const XlSheetPresentation* view = views.getSheetPresentation(0);
        // A pane is printed when the window is frozen; a split one gives no line. The vertical
        // position comes first, as rows come before columns in the other lines.
        if (view->window && view->window->frozen && view->pane)
            out << sheet << "\tpane\t" << view->pane->y << " " << view->pane->x << "\n";
        XlWorksheetProperties properties;
        reader.read(properties);
        for (uint32_t i = 0; i < properties.horizontalBreaks.m_count; ++i)
        {
            const XlBrk& b = *properties.horizontalBreaks[i];
            // The cast prints the end as an unsigned number: the bits 0xFFFF give 65535, where a
            // signed 16-bit value would print -1.
            out << sheet << "\thbreak\t" << b.position << " " << b.first << " " << static_cast<uint16_t>(b.last)
                << "\n";
        }
        for (uint32_t i = 0; i < properties.verticalBreaks.m_count; ++i)
        {
            const XlBrk& b = *properties.verticalBreaks[i];
            out << sheet << "\tvbreak\t" << b.position << " " << b.first << " " << static_cast<uint16_t>(b.last)
                << "\n";
        }
    }
    reader.finish();
    std::fclose(f);
    return out.str();
}

} // namespace

TEST(XlBinaryReader, SheetTablesAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    for (const char* name : {"hyperlinks.xls", "views.xls", "settings.xls", "settings_xlwt.xls", "drawing97.xls"})
    {
        SCOPED_TRACE(name);
        const std::string path = kData + name;
        // The script's output comes first as the expected value. If the script fails, python()
        // reports it and gives "", so the comparison fails as well.
        EXPECT_EQ(python({kScript, "sheets", path}), sheetTables(path));
    }
}

// Each read of a pivot table gives the sheet's next one, so the reader keeps its place between
// calls. After the last one the reads go on without an error and give an empty table.
TEST(XlBinaryReader, PivotTablesOneACall)
{
    // LibreOffice: two pivot tables on one cache (make_feature_fixtures.py).
    Opened o(kData + "pivot.xls");
    ASSERT_EQ(0, o.result);
    XlPivotInfoTable caches;
    o.reader.read(caches);
    EXPECT_EQ(1u, caches.infos.m_count);
    long sheetWithPivots = -1;
    for (long sheet = 0; sheet < o.reader.getSheetCount() && sheetWithPivots < 0; ++sheet)
    {
        o.reader.setSheet(sheet);
        std::vector<size_t> sizes;
        // Four calls for two tables: the third shows the end, the fourth that the reader stays
        // there and does not begin again. Each call gets a new object, so no records of the call
        // before are counted.
        for (int call = 0; call < 4; ++call)
        {
            XlPivotTable pivot;
            o.reader.read(pivot);
            sizes.push_back(pivot.records.count());
        }
        // A sheet whose first read is empty has no pivot tables and is passed over. The check
        // after the loop makes sure that one sheet had some.
        if (sizes[0] == 0)
            continue;
        sheetWithPivots = sheet;
        EXPECT_GT(sizes[1], 0u);
        EXPECT_EQ(0u, sizes[2]);
        EXPECT_EQ(0u, sizes[3]);
    }
    EXPECT_GE(sheetWithPivots, 0);
}

// The change history is not part of the workbook stream, so a workbook may come without it, and
// that is no error.
TEST(XlBinaryReader, RevisionLogOfASharedWorkbook)
{
    // LibreOffice with change tracking (make_feature_fixtures.py); a workbook
    // without the stream gives an empty history.
    Opened shared(kData + "revisions.xls");
    ASSERT_EQ(0, shared.result);
    XlChangeHistory history;
    shared.reader.read(history);
    EXPECT_GT(history.entries.m_count, 0u);
    Opened plain(kData + "xlwt.xls");
    // The history object still holds the entries of the first workbook. The read has to clear it
    // even though there is nothing to put in their place.
    plain.reader.read(history);
    EXPECT_EQ(0u, history.entries.m_count);
}

// Reads raw bytes from a record given by its stream position and checks which records may be read
// so. It also checks that the reader accepts the marks it made itself and refuses others.
TEST(XlBinaryReader, DataHeldInRecordsAndMarks)
{
    // Drawing data joined across the drawing group and its continuations,
    // from an offset; a BOF host copied raw; another host refused.
    const Bytes group = record(0x00EB, Bytes{1, 2, 3, 4, 5});
    const Bytes more = record(0x003C, Bytes{6, 7, 8});
    Book book;
    book.globals = join({group, more});
    book.sheets = {{"S", {}}};
    Opened o(compoundFile(book.stream()));
    ASSERT_EQ(0, o.result);
    // The slot is the position of the drawing group's header in the stream. It follows the BOF, so
    // it cannot be 0; the position of BOUNDSHEET below is reckoned from it.
    const int32_t at = o.reader.getSlot(XlBinaryReader::kDrawingGroup);
    ASSERT_GT(at, 0);
    XlBinaryData data;
    data.streamOffset = static_cast<uint32_t>(at);
    data.limit = 3; // the offset into the joined data
    // The size of the buffer says how many bytes are wanted. From offset 3 in the joined data 1 to
    // 8 these are 4, 5, 6 and 7: two from the group, two from its continuation, with no header
    // bytes between them.
    data.data.allocBuffer(4);
    o.reader.read(data);
    ASSERT_EQ(4u, data.data.m_length);
    EXPECT_EQ((Bytes{4, 5, 6, 7}), Bytes(data.data.m_pBuffer, data.data.m_pBuffer + 4));
    data.data.allocBuffer(16);
    o.reader.read(data);
    // Sixteen bytes were asked for, but from offset 3 to the end of the eight there are five. The
    // length is cut to what was read.
    EXPECT_EQ(5u, data.data.m_length); // the data ends with the continuation
    data.streamOffset = 0;
    data.limit = 0;
    o.reader.read(data);
    EXPECT_EQ(16u, data.data.m_length);
    // 0x09 is the low byte of the BOF's record id, so the copy begins at the header and not at the
    // body.
    EXPECT_EQ(0x09, data.data.m_pBuffer[0]); // the BOF's own bytes
    // The position moves over both records with their headers, 9 and 7 bytes, to the BOUNDSHEET.
    // That type may not be read in this way and gives 1009.
    data.streamOffset = static_cast<uint32_t>(at + group.size() + more.size()); // BOUNDSHEET
    EXPECT_EQ(1009, codeOf([&] { o.reader.read(data); }));

    std::unique_ptr<OcMark> mark(o.reader.createMark());
    EXPECT_NO_THROW(o.reader.seek(mark.get()));
    OcMark other;
    // A mark of the base type was not made by this reader and holds no position it could use, so
    // both setting it and seeking to it are refused with 1004.
    EXPECT_EQ(1004, codeOf([&] { o.reader.mark(&other); }));
    EXPECT_EQ(1004, codeOf([&] { o.reader.seek(&other); }));
}

}  // namespace xl_binary_reader_test
