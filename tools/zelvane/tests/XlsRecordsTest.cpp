// zelvane xls-records over the Excel record fixtures, checked against an
// independent olefile walker, with --rewrite, and over damaged workbooks
// derived by a committed script.
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace xls_records_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kTests = ZV_SOURCE_DIR "/formats/excel/tests/";

// A compound file with one stream of the given name and bytes.
std::string writeCompound(const std::string& dir, const std::string& tag, const char* streamName,
                          const std::string& bytes)
{
    const std::string path = dir + "/" + tag + ".xls";
    FILE* f = std::fopen(path.c_str(), "w+b");
    SsrwOORootStorage root;
    root.createInStream(f);
    std::unique_ptr<SsrwOOStgStream> s(root.createStream(streamName));
    uint32_t n = static_cast<uint32_t>(bytes.size());
    s->write(bytes.data(), &n);
    s->close(false);
    // The stream is closed and released before its root, and the root is closed before the FILE
    // beneath it.
    s.reset();
    root.close(false);
    std::fclose(f);
    return path;
}

// The listing without its class and outcome columns.
std::string offsetsIdsLengths(const std::string& listing)
{
    // Reads the first four tab-separated columns and drops the third; a fifth, the outcome of
    // --rewrite, is not read. A line of 0, 0x0809, XlBof, 16 becomes 0, 0x0809, 16, the form in
    // which walk_records.py has to print it.
    std::istringstream in(listing);
    std::string line;
    std::string out;
    while (std::getline(in, line))
    {
        std::istringstream cols(line);
        std::string offset, id, cls, length;
        std::getline(cols, offset, '\t');
        std::getline(cols, id, '\t');
        std::getline(cols, cls, '\t');
        std::getline(cols, length, '\t');
        out += offset + "\t" + id + "\t" + length + "\n";
    }
    return out;
}

TEST(XlsRecordsVerb, ListingsAgreeWithAnIndependentWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const char* name : {"book97.xls", "styles97.xls", "names97.xls", "xlwt.xls", "gnumeric.xls", "biff5.xls"})
    {
        // A BIFF5 workbook is listed only when its stream is named.
        const bool biff5 = std::string(name) == "biff5.xls";
        std::vector<std::string> args = {"xls-records", kData + name};
        if (biff5)
            args.insert(args.end(), {"--stream", "Book"});
        const HostResult ours = runHost(args);
        ASSERT_EQ(0, ours.status) << name << ": " << ours.err;
        const HostResult theirs = runProgram(ZV_PYTHON, {kTests + "walk_records.py", kData + name});
        ASSERT_EQ(0, theirs.status) << name << ": " << theirs.err;
        EXPECT_EQ(theirs.out, offsetsIdsLengths(ours.out)) << name;

        // Rewritten, every record comes back; only the classes whose
        // writers normalise fields (checked byte by byte in the library
        // tests) or, in BIFF5, write the BIFF8 layout may differ.
        args.push_back("--rewrite");
        const HostResult again = runHost(args);
        ASSERT_EQ(0, again.status) << name << ": " << again.err;
        std::istringstream lines(again.out);
        std::string line;
        while (std::getline(lines, line))
        {
            const std::string outcome = line.substr(line.rfind('\t') + 1);
            std::istringstream cols(line);
            std::string offset, id, cls;
            cols >> offset >> id >> cls;
            if (outcome == "same")
                continue;
            // A record that is not "same" has to be "changed"; any other outcome fails here,
            // whatever its class.
            EXPECT_EQ("changed", outcome) << name << ": " << line;
            // The last five classes may differ only in biff5.xls; in the other workbooks a changed
            // XlLabel fails the test.
            const bool normalised = cls == "XlBof" || cls == "XlRow" || cls == "XlFormula" || cls == "XlShrFmla" ||
                                    cls == "XlIndex" || cls == "XlDimensions" || cls == "XlFont" || cls == "XlXf" ||
                                    cls == "XlWriteAccess" || cls == "XlWsBool" || cls == "XlColInfo" ||
                                    cls == "XlSetup" || cls == "XlPls" || cls == "XlWindow2" || cls == "XlUnCalced" ||
                                    cls == "XlSheetTab" ||
                                    (biff5 && (cls == "XlLabel" || cls == "XlFormat" || cls == "XlName" ||
                                               cls == "XlInterfaceHdr" || cls == "XlBoundSheet"));
            EXPECT_TRUE(normalised) << name << ": " << line;
        }
    }
    const HostResult first = runHost({"xls-records", kData + "xlwt.xls"});
    // Position 0, not merely found: the listing has to begin with the BOF.
    EXPECT_EQ(0u, first.out.find("0\t0x0809\tXlBof\t16\n"));
}

TEST(XlsRecordsVerb, JoinedRecordsAndOneLineErrors)
{
    const std::string dir = zvtest::makeTempDir("zv-xlsrecords");
    // A generic record followed by two CONTINUE records lists three lines.
    std::string stream = std::string("\x09\x08\x10\x00", 4) + std::string(16, '\0') +
                         std::string("\xEB\x00\x02\x00\x01\x02\x3C\x00\x01\x00\x03\x0A\x00\x00\x00", 15);
    // The explicit lengths keep the zero bytes, at which a plain literal would stop. The stream
    // holds a BOF of 4 + 16 bytes at 0, id 0x00EB with 2 body bytes at 20, a CONTINUE with 1 body
    // byte at 26 and the EOF at 31, 35 bytes in all.
    const std::string ok = writeCompound(dir, "joined", "Workbook", stream);
    HostResult r = runHost({"xls-records", ok});
    ASSERT_EQ(0, r.status) << r.err;
    // The CONTINUE has a line and an offset of its own; the record before it keeps its length of 2
    // and does not take in the continued byte.
    EXPECT_EQ("0\t0x0809\tXlBof\t16\n20\t0x00EB\tXlMsoDrawingGroup\t2\n26\t0x003C\tXlContinue\t1\n31\t0x000A\tXlEof\t0\n",
              r.out);

    // The same bytes under another stream name are refused by default and listed once that name is
    // given. Asking for "Other" in the first file is an error too, with no fallback to its
    // "Workbook" stream.
    const std::string other = writeCompound(dir, "other", "Other", stream);
    r = runHost({"xls-records", other});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("zelvane: " + other +
                  ": compound file without a workbook stream: only Excel 97 and later (BIFF8) workbooks are read\n",
              r.err);
    r = runHost({"xls-records", other, "--stream", "Other"});
    EXPECT_EQ(0, r.status) << r.err;
    r = runHost({"xls-records", ok, "--stream", "Other"});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("zelvane: " + ok + ": no such stream\n", r.err);

    const std::string notCompound = dir + "/plain.xls";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the host reads it.
    std::ofstream(notCompound) << "just text";
    r = runHost({"xls-records", notCompound});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("zelvane: " + notCompound + ": not a compound file\n", r.err);

    // FILEPASS: listed, but not rewritten.
    const std::string encrypted = writeCompound(
        dir, "encrypted", "Workbook", stream.substr(0, 20) + std::string("\x2F\x00\x06\x00\x00\x00\x01\x00\x02\x00", 10));
    // The stream is the 20-byte BOF and a 10-byte record of id 0x002F, with no EOF record: running
    // out exactly at the end of a record is no error.
    r = runHost({"xls-records", encrypted});
    EXPECT_EQ(0, r.status) << r.err;
    r = runHost({"xls-records", encrypted, "--rewrite"});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("zelvane: " + encrypted + ": encrypted workbook\n", r.err);
}

// A record of id 0 with a body (a FILEPASS blanked by a decryptor) is listed
// and passed over wherever it stands; only zero bytes to the end of the
// stream end the walk.
TEST(XlsRecordsVerb, RecordsOfIdZeroAreWalkedOver)
{
    const std::string bof = std::string("\x09\x08\x10\x00", 4) + std::string(16, '\0');
    const std::string blank = std::string("\x00\x00\x06\x00", 4) + std::string(6, '\0');
    // The offsets below follow from the sizes: BOF 20 bytes, BLANK 4 + 6 = 10, EMPTY and EOF 4
    // each. The EOF thus stands at 30 after BLANK and at 24 after EMPTY.
    const std::string empty(4, '\0');
    const std::string eof("\x0A\x00\x00\x00", 4);
    // EMPTY is listed because the nonzero id of the EOF still follows it, while zeros that reach
    // the end of the stream add no offset. Seven of them, not a multiple of the 4-byte header,
    // must end the walk without an error as well.
    struct Case
    {
        const char* what;
        std::string stream;
        std::vector<uint32_t> offsets; // of the records listed
    } cases[] = {
        {"blanked record", bof + blank + eof, {0, 20, 30}},
        {"empty record of id 0", bof + empty + eof, {0, 20, 24}},
        {"padding", bof + eof + std::string(300, '\0'), {0, 20}},
        {"blanked record, then padding", bof + blank + eof + std::string(7, '\0'), {0, 20, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (bool rewrite : {false, true})
        {
            // A new stream for each pass, so the second walk does not depend on where the first
            // one stopped.
            SsrwOOVectorStream in(std::vector<unsigned char>(c.stream.begin(), c.stream.end()));
            std::vector<uint32_t> offsets;
            const XlWalkResult w = XlWalkRecords(in, 0, rewrite, [&](const XlWalkedRecord& r) {
                offsets.push_back(r.offset);
                if (rewrite && r.id == 0) {
                    EXPECT_EQ(XlWalkedRecord::kSame, r.outcome);
                }
            });
            EXPECT_EQ(XlWalkResult::kDone, w.status);
            EXPECT_EQ(c.offsets, offsets);
        }
    }
    // Past the end of the stream: truncated.
    const std::string cut = bof + std::string("\x00\x00\x40\x00\x01", 5);
    SsrwOOVectorStream in(std::vector<unsigned char>(cut.begin(), cut.end()));
    const XlWalkResult w = XlWalkRecords(in, 0, false, [](const XlWalkedRecord&) {});
    EXPECT_EQ(XlWalkResult::kDamaged, w.status);
    EXPECT_EQ(3002, w.code);
    EXPECT_EQ(20u, w.offset);
}

TEST(XlsRecordsVerb, DamagedWorkbooksEndQuicklyWithTheirCode)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlsmalformed");
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_malformed.py", dir});
    ASSERT_EQ(0, made.status) << made.err;
    std::istringstream cases(zvtest::readFile(dir + "/cases.txt"));
    std::string name, mode;
    int code = 0;
    int seen = 0;
    // Each case is a name, the expected code and a mode. Extraction stops silently at the first
    // entry that does not fit, which the count after the loop catches.
    while (cases >> name >> code >> mode)
    {
        ++seen;
        const std::string bytes = zvtest::readFile(dir + "/" + name + ".bin");
        int got = 0;
        if (mode == "walk")
        {
            SsrwOOVectorStream in(std::vector<unsigned char>(bytes.begin(), bytes.end()));
            const XlWalkResult w = XlWalkRecords(in, 0, true, [](const XlWalkedRecord&) {});
            got = w.status == XlWalkResult::kDamaged ? w.code : 0;

            // The same bytes go through the verb as a "Workbook" stream, to check how the damage
            // reaches the user: exit 2 and one line.
            const std::string file = writeCompound(dir, name, "Workbook", bytes);
            const HostResult r = runHost({"xls-records", file, "--rewrite"});
            EXPECT_EQ(2, r.status) << name;
            EXPECT_EQ(0u, r.err.find("zelvane: " + file + ": truncated record at offset ")) << r.err;
            // The first newline is the last character, so there is exactly one line. An empty
            // stderr would also satisfy this comparison, but not the prefix check above.
            EXPECT_EQ(r.err.size() - 1, r.err.find('\n')) << name << ": " << r.err;
        }
        else
        {
            SsrwOOVectorStream in(std::vector<unsigned char>(bytes.begin(), bytes.end()));
            // Any other mode parses a string straight from the first record, without the walk.
            // getHeader has to fill H first: its length added to the body start gives the end of
            // the body, which is passed to the parser.
            XlParserVisitor p(&in);
            XlHeader h;
            p.getHeader(h, 9);
            p.beginRead();
            XlString s;
            try
            {
                p.getStringParser().parse(in, p.getBodyStart() + static_cast<long>(h.length), s);
            }
            catch (const CsException& e)
            {
                // GOT stays 0 when nothing is thrown, so input that is accepted by mistake shows
                // up as a wrong code.
                got = e.m_code;
            }
        }
        EXPECT_EQ(code, got) << name;
    }
    // With a missing or short manifest the loop would run too few times, or not at all, and still
    // pass.
    EXPECT_EQ(6, seen);
}

} // namespace

}  // namespace xls_records_test
