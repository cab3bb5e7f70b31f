// Workbooks as other writers make them open in the workbook verbs (stream
// names in any case, early BIFF8 BOFs, records of id 0, lists), and older
// Excel files are refused with one line that names their version.
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/StreamRest.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace xls_other_writers_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/excel/tests/data/";
const std::string kTests = ZV_SOURCE_DIR "/formats/excel/tests/";
const std::string kStorage = ZV_SOURCE_DIR "/formats/storage/tests/";

// ASSERT_EQ leaves the enclosing function with a bare return, so this has to be void. A failed
// script ends only this helper; the calling test goes on with the failure recorded.
void rename(const std::string& in, const char* from, const char* to, const std::string& out)
{
    const HostResult r = runProgram(ZV_PYTHON, {kStorage + "rename_stream.py", in, from, to, out});
    ASSERT_EQ(0, r.status) << r.err;
}

// The workbooks of make_workbook_variants.py made from SOURCE in a new folder.
std::string variantsOf(const std::string& source, const char* tag)
{
    const std::string dir = zvtest::makeTempDir(tag);
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_workbook_variants.py", source, dir});
    // EXPECT, not ASSERT, whose bare return does not compile in a function with a result. The
    // folder is returned even when the script failed, so the files a caller looks for may not be
    // there.
    EXPECT_EQ(0, made.status) << made.err;
    return dir;
}

// The raw records of one id in a file's stream "Workbook" (any case), in
// order, headers included.
std::string recordsOf(const std::string& path, uint16_t id)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(f) << path;
    // The EXPECT above only records the failure, so a null file needs its own way out.
    if (!f)
        return std::string();
    std::vector<unsigned char> bytes;
    {
        // The storage reads through F, so this block ends its life before fclose; inside it the
        // stream is closed and released before its root.
        SsrwOORootStorage root;
        root.openInStream(f, STG_READ);
        std::unique_ptr<SsrwOOStgStream> s(root.openStream("Workbook"));
        bytes = SsrwReadRest(*s);
        s->close(true);
        s.reset();
        root.close(true);
    }
    std::fclose(f);
    std::string out;
    // A record is a 4-byte header, id then body length, both low byte first, followed by the body.
    // The id bytes 72 08 give 0x0872, and a length of 16 moves AT on by 20. A length of 0 still
    // moves it by 4, so the loop ends; fewer than 4 bytes left over are no record.
    for (size_t at = 0; at + 4 <= bytes.size();)
    {
        const size_t length = bytes[at + 2] | bytes[at + 3] << 8;
        // A last record whose length runs past the stream is cut at the end of BYTES, not read
        // beyond it.
        if ((bytes[at] | bytes[at + 1] << 8) == id)
            out.append(bytes.begin() + static_cast<long>(at),
                       bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 4 + length)));
        at += 4 + length;
    }
    return out;
}

} // namespace

TEST(XlsOtherWriters, RenamedStreamsEarlyBofsAndBlankedRecordsOpenAlike)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = zvtest::makeTempDir("zv-xlswriters");
    // A workbook of the project's own writer, then the same as others write it.
    const std::string written = dir + "/written.xls";
    const HostResult saved = runHost({"xls-save", kStorage + "data/tiny.xls", written});
    ASSERT_EQ(0, saved.status) << saved.err;
    rename(written, "Workbook", "WORKBOOK", dir + "/upper.xls");
    rename(written, "Workbook", "BOOK", dir + "/book.xls");
    // The script gets the same folder, where the loop below looks for old-build.xls, short-bof.xls
    // and blank-record.xls beside the two renamed copies.
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_workbook_variants.py", written, dir});
    ASSERT_EQ(0, made.status) << made.err;

    // The expected output comes from the file the variants are made from, not from tiny.xls, so
    // whatever xls-save itself changes cannot show up as a difference.
    const HostResult open = runHost({"xls-open", written});
    const HostResult cells = runHost({"xls-cells", written});
    ASSERT_EQ(0, open.status) << open.err;
    ASSERT_EQ(0, cells.status) << cells.err;
    for (const char* name : {"upper.xls", "book.xls", "old-build.xls", "short-bof.xls", "blank-record.xls"})
    {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        const HostResult r = runHost({"xls-open", path});
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ(open.out, r.out);
        const HostResult c = runHost({"xls-cells", path});
        EXPECT_EQ(0, c.status) << c.err;
        EXPECT_EQ(cells.out, c.out);
        // Saved, the workbook is one "Workbook" stream again.
        const std::string out = path + ".saved.xls";
        const HostResult s = runHost({"xls-save", path, out});
        ASSERT_EQ(0, s.status) << s.err;
        FILE* f = std::fopen(out.c_str(), "rb");
        ASSERT_TRUE(f);
        {
            SsrwOORootStorage root;
            root.openInStream(f, STG_READ);
            EXPECT_TRUE(root.hasChild(reinterpret_cast<const unsigned short*>(u"Workbook")));
            EXPECT_EQ(-1, root.findChild("Book"));
            root.close(true);
        }
        std::fclose(f);
        EXPECT_EQ(open.out, runHost({"xls-open", out}).out);
    }
    // The blanked record is listed where it stands.
    const HostResult listed = runHost({"xls-records", dir + "/blank-record.xls"});
    EXPECT_EQ(0, listed.status) << listed.err;
    // The search text starts at the tab before the id, so the offset is left open: a record of id
    // 0 with 54 body bytes must be listed somewhere.
    EXPECT_NE(std::string::npos, listed.out.find("\t0x0000\tXlGenericRecord\t54\n")) << listed.out;
}

TEST(XlsOtherWriters, WordDocumentStreamInCapitals)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = zvtest::makeTempDir("zv-docwriters");
    const std::string source = kStorage + "data/tiny.doc";
    rename(source, "WordDocument", "WORDDOCUMENT", dir + "/upper.doc");
    const HostResult expected = runHost({"doc-text", source});
    ASSERT_EQ(0, expected.status) << expected.err;
    const HostResult r = runHost({"doc-text", dir + "/upper.doc"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(expected.out, r.out);
}

TEST(XlsOtherWriters, ListsAreWrittenBackAsRead)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = variantsOf(kStorage + "data/tiny.xls", "zv-xlslists");
    const std::string in = dir + "/list.xls";
    const HostResult r = runHost({"xls-records", in, "--rewrite"});
    ASSERT_EQ(0, r.status) << r.err;
    size_t lists = 0;
    // The tabs on both sides tie the match to a whole column. With --rewrite the outcome ends the
    // line, so the five characters before its newline must be a tab and "same".
    for (size_t at = r.out.find("\t0x0872\t"); at != std::string::npos; at = r.out.find("\t0x0872\t", at + 1))
    {
        ++lists;
        EXPECT_EQ(0u, r.out.compare(r.out.find('\n', at) - 5, 5, "\tsame")) << r.out.substr(at, 60);
    }
    // Without this count the loop would also pass on a listing that holds no lists.
    EXPECT_EQ(2u, lists);

    const std::string out = dir + "/list.out.xls";
    const HostResult trip = runHost({"xls-roundtrip", in, out});
    ASSERT_EQ(0, trip.status) << trip.err;
    const std::string before = recordsOf(in, 0x0872);
    // recordsOf gives an empty string when it finds no such record, and two empty strings would
    // compare equal below.
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, recordsOf(out, 0x0872));
}

TEST(XlsOtherWriters, OlderVersionsAreRefusedByName)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = variantsOf(kStorage + "data/tiny.xls", "zv-xlsolder");
    const struct
    {
        std::string path;
        const char* what;
    } files[] = {
        {kData + "biff5.xls", "Excel 5.0/95 workbook (BIFF5)"},
        {dir + "/biff4.xls", "Excel 4.0 workbook (BIFF4)"},
        {kStorage + "data/tiny.doc", "compound file without a workbook stream"},
    };
    for (const auto& file : files)
    {
        // All of stderr is compared, newline included, so the four verbs must refuse a file with
        // this same single line.
        const std::string line =
            "zelvane: " + file.path + ": " + file.what + ": only Excel 97 and later (BIFF8) workbooks are read\n";
        const std::string out = dir + "/refused.xls";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"xls-open", file.path}, std::vector<std::string>{"xls-save", file.path, out},
              std::vector<std::string>{"xls-cells", file.path}, std::vector<std::string>{"xls-records", file.path}})
        {
            SCOPED_TRACE(args[0] + " " + file.path);
            const HostResult r = runHost(args);
            EXPECT_EQ(2, r.status);
            EXPECT_EQ(line, r.err);
            EXPECT_EQ("", r.out);
        }
        // A refused save must not even create OUT. The path is shared by the three inputs and
        // checked after each.
        EXPECT_FALSE(std::ifstream(out).good());
    }
}

}  // namespace xls_other_writers_test
