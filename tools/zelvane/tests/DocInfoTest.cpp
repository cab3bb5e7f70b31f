// zelvane doc-info: the document-level records of every fixture survive
// doc-roundtrip (same listing, same document-properties bytes but for the
// fields written by rule); records written through the Word writer are read
// back as the independent walker reads them; LibreOffice reads the fixture's
// settings and properties as doc-info lists them; bad input gives one line.
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace doc_info_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kWalker = ZV_SOURCE_DIR "/formats/word/tests/docinfo_walk.py";
const std::string kCompare = ZV_SOURCE_DIR "/formats/word/tests/docinfo_compare.py";

CsString str(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

// Appends the low byte first and drops the bits above 16: 0x064B becomes 4B 06.
void add16(std::vector<unsigned char>& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// The low half goes first, so the four bytes are little-endian too: 99 becomes 63 00 00 00.
void add32(std::vector<unsigned char>& b, uint32_t v)
{
    add16(b, v & 0xFFFF);
    add16(b, v >> 16);
}

// The lines of a listing that belong to the records the walker reads.
std::string recordLines(const std::string& listing)
{
    // Keeps the order of the listing and drops other lines, such as those starting with dop or
    // protection. Each head ends in a space, so it matches a whole word, and no head is the start
    // of another, so a line is copied at most once.
    std::istringstream in(listing);
    std::string line, out;
    while (std::getline(in, line))
        for (const char* head : {"variable ", "routing ", "recipient ", "range ", "version ", "subdocument ",
                                 "shortcut ", "macro ", "menu change "})
            if (line.compare(0, std::strlen(head), head) == 0)
                out += line + "\n";
    return out;
}

// A document holding one of each record, written through the Word writer.
void writeRecordsDocument(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w+b");
    // ASSERT_NE needs a function returning void and leaves only this helper; the caller carries on
    // after it.
    ASSERT_NE(f, nullptr);
    WrdObjectFactory factory;
    {
        // The inner block destroys the writer while the file is still open; fclose comes after it.
        WrdBinaryWriter writer;
        writer.start(f);
        // The fields get different values so that a swapped pair shows up in the listing: fnpd
        // 0x42 comes back as the 66 in "subdocument 0 2 0 1 3 66 9".
        WrdWorkBookTable books;
        WrdWorkBook* book = new WrdWorkBook();
        book->fn = 2;
        book->lvl = 1;
        book->fnpt = 3;
        book->fnpd = 0x42;
        book->doc = 9;
        books.append(book);
        books.setCP(0, 0);
        books.lastCP = 1;
        writer.write(books);

        // The factory picks the type from the enum value, and the cast relies on the two agreeing;
        // nothing checks it at run time.
        std::unique_ptr<WrdDocumentProperties> dop(
            static_cast<WrdDocumentProperties*>(factory.createObject(eWrdDocumentProperties)));
        dop->dxaTab = 567;
        dop->fMirrorMargins = true;
        dop->fProtEnabled = true;
        dop->iDocProtCur = 2;
        dop->fEnforceDocProt = true;
        dop->cWords = 12;
        writer.write(*dop);

        WrdVariableTable vars;
        WrdVariable* v = new WrdVariable();
        v->name = str("Client");
        v->value = str("Zelvane \\ Co");
        v->extra2 = 4;
        vars.append(v);
        writer.write(vars);

        // Shortcuts, a macro name and one toolbar change whose control lies
        // in the record's block of descriptions.
        std::vector<unsigned char> r = {0x01, 3};
        // One shortcut of 14 bytes follows. Its 0x4B and its 77 come back in the line "shortcut 75
        // CA 1 77".
        add32(r, 1);
        add32(r, 0);
        r.insert(r.end(), {0x4B, 0x06, 0, 0, 3, 0});
        add32(r, 77);
        r.push_back(0x10);
        add16(r, 0);
        add16(r, 1);
        add16(r, 0);
        // The 5 counts the characters of "Macro", written as 16-bit units; the zero unit after
        // them is not included.
        add16(r, 5);
        for (char c : std::string("Macro"))
            add16(r, static_cast<unsigned char>(c));
        add16(r, 0);
        r.push_back(0x12);
        r.resize(r.size() + 9, 0);
        add16(r, 1);
        // The block grows to 17 bytes: 11 here, 4 for the number 99 and 2 zeros. Its length goes
        // into r twice, as 32 bits before the block and as 16 bits in the change that refers to
        // it, both taken from size() so that they agree.
        std::vector<unsigned char> control = {0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0};
        add32(control, 99);
        control.push_back(0);
        control.push_back(0);
        add32(r, static_cast<uint32_t>(control.size()));
        // Has to be taken after the length is written and before the block is inserted, so that it
        // is the offset of the block's first byte from the start of r, here 57. The toolbar change
        // below stores it to find its control; bytes added earlier in r move it automatically.
        const uint32_t controlAt = static_cast<uint32_t>(r.size());
        r.insert(r.end(), control.begin(), control.end());
        add32(r, 5);
        add16(r, 0);
        add16(r, 1);
        r.insert(r.end(), {1, 0});
        add32(r, 0);
        add32(r, 60);
        add32(r, controlAt);
        add16(r, 0);
        add16(r, static_cast<uint32_t>(control.size()));
        r.push_back(0);
        WrdCustomization c;
        // The record is filled by parsing r rather than by setting fields, so it goes through the
        // reader first and then through the writer.
        WrdParser::parseCustomization(c, r.data(), static_cast<uint32_t>(r.size()), 0);
        writer.write(c);

        WrdRoutingSlip slip;
        slip.text1 = str("Routed");
        slip.fHeaderFlag1 = true;
        // One recipient for each way of separating mail parameters: Ann's begin with a slash and
        // are listed as "slash", Bob's have none and are listed as "zero".
        for (bool slash : {true, false}) {
            WrdRoutingRecipient* p = new WrdRoutingRecipient();
            p->name = str(slash ? "Ann" : "Bob");
            p->fSlashSeparated = slash;
            p->addMailParameter(str(slash ? "/SMTP" : "SMTP"));
            p->addMailParameter(str(slash ? "/ann@example.org" : "bob@example.org"));
            slip.append(p);
        }
        writer.write(slip);

        WrdUserRestrictionTable ranges;
        // Both ranges cover the same positions, 0 to 1, and differ only in userIndex, so they are
        // listed as "range 0 0 1" and "range 1 0 1".
        for (int i = 0; i < 2; ++i) {
            WrdUserRestriction* u = new WrdUserRestriction();
            u->userIndex = static_cast<int16_t>(i);
            u->startCP = 0;
            u->endCP = 1;
            ranges.append(u);
        }
        ranges.lastCP = 1;
        writer.write(ranges);

        WrdVersionInfoTable versions;
        WrdVersionInfo* info = new WrdVersionInfo();
        info->value = 3;
        info->text = str("draft");
        // Years count from 1900, so 126 is listed as 2026. The hour and minute are not set here
        // and are expected as 00:00.
        info->dateTime.year = 126;
        info->dateTime.month = 12;
        info->dateTime.dayOfMonth = 14;
        versions.append(info);
        writer.write(versions);
        writer.finish();
    }
    std::fclose(f);
}

} // namespace

// Copies the document made above and eight fixtures with doc-roundtrip, then checks each copy in
// three ways: its doc-info listing against that of the input, its document properties through the
// walker's diff, and its records against the walker's own reading.
TEST(DocInfoVerb, RoundTripKeepsTheRecordsOfEveryFixture)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docinfo");
    const std::string records = dir + "/records.doc";
    writeRecordsDocument(records);
    std::vector<std::string> inputs = {records};
    for (const char* name : {"docinfo", "text", "stories", "chars", "paras", "tables", "sections", "styles"})
        inputs.push_back(kData + name + ".doc");
    for (const std::string& in : inputs) {
        SCOPED_TRACE(in);
        // Each pass overwrites the same copy, so its checks have to be finished before the next
        // input.
        const std::string out = dir + "/copy.doc";
        const HostResult copied = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, copied.status) << copied.err;
        const HostResult a = runHost({"doc-info", in});
        const HostResult b = runHost({"doc-info", out});
        ASSERT_EQ(0, a.status) << a.err;
        ASSERT_EQ(0, b.status) << b.err;
        EXPECT_EQ(a.out, b.out);
        const HostResult diff = runProgram(ZV_PYTHON, {kWalker, "--dop-diff", in, out});
        EXPECT_EQ("ok\n", diff.out) << diff.err;
        // The walker reads the copy, not the input. As both listings were compared above,
        // agreement here vouches for the input's records too.
        const HostResult walked = runProgram(ZV_PYTHON, {kWalker, "--records", out});
        ASSERT_EQ(0, walked.status) << walked.err;
        std::string expected = walked.out;
        // For a document without records the walker's output is a lone newline, while recordLines
        // gives an empty string.
        if (expected == "\n")
            expected.clear();
        EXPECT_EQ(recordLines(b.out), expected);
    }
    // The records document lists all of them.
    const std::string listing = runHost({"doc-info", records}).out;
    // The loop above compares listings with each other and with the walker; these lines pin the
    // values set in writeRecordsDocument. The newline closing each one makes the end exact, so
    // "dop dxaTab 567" does not match 5670.
    for (const char* line :
         {"variable \"Client\" \"Zelvane \\u005C Co\" 0 4\n", "routing 1000 0 0 \"Routed\" \"\" \"\" \"\"\n",
          "recipient \"Ann\" slash \"/SMTP\" \"/ann@example.org\"\n",
          "recipient \"Bob\" zero \"SMTP\" \"bob@example.org\"\n", "range 0 0 1\n", "range 1 0 1\n",
          "version 3 2026-12-14T00:00 \"draft\"\n", "subdocument 0 2 0 1 3 66 9\n", "shortcut 75 CA 1 77\n",
          "macro \"Macro\"\n", "menu change 5 1\n", "dop dxaTab 567\n", "dop fMirrorMargins 1\n",
          "protection fProtEnabled=1 iDocProtCur=2 fEnforceDocProt=1 readOnlyRecommended=0 writeReservation=0\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << listing;
}

TEST(DocInfoVerb, AgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-docinfo-lo");
    const HostResult r = runProgram(ZV_PYTHON, {kCompare, hostProgram(), kData + "docinfo.doc", dir});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    // The whole output has to be "ok", so extra text from the script fails the test even with exit
    // status 0.
    EXPECT_EQ("ok\n", r.out) << r.err;
}

TEST(DocInfoVerb, BadInputGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("zv-docinfo-bad");
    const std::string junk = dir + "/junk.doc";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host program opens it.
    std::ofstream(junk) << "not a compound file";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"doc-info", junk}, {"doc-info"}, {"doc-info", dir + "/none.doc"}}) {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        // The wording is left open; one newline in the error text stands for one finished line.
        // The three cases are a file of the wrong kind, no argument and a path that does not
        // exist.
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
}

}  // namespace doc_info_test
