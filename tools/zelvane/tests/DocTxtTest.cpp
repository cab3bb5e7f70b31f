// Text files in the doc-* verbs: doc-open, doc-pages, doc-render and
// doc-edit read a .txt through the plain-text filter; doc-save and doc-edit
// write a .txt as UTF-16 (read back with Python's utf-16 codec); a .txt saved
// from each .doc fixture holds the text LibreOffice's own text export gives.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace doc_txt_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";
const std::string kDecode = ZV_SOURCE_DIR "/engines/wordprocessing/filters/tests/txt_decode.py";

void writeTxt(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The UTF-16 file path as UTF-8, by Python's utf-16 codec.
std::string decodedUtf16(const std::string& path)
{
    const HostResult r = runProgram(ZV_PYTHON, {kDecode, "utf8", path, path + ".utf8"});
    EXPECT_EQ(0, r.status) << r.err;
    return zvtest::readFile(path + ".utf8");
}

std::string normalisedLo(const std::string& file, bool notes)
{
    std::vector<std::string> args = {kWordTests + "normalise_text.py", "lo", file};
    if (notes)
        args.push_back("--notes");
    const HostResult r = runProgram(ZV_PYTHON, args);
    EXPECT_EQ(0, r.status) << r.err;
    return r.out;
}

} // namespace

// Every doc verb takes a .txt; a .txt OUT is written as UTF-16 with CR LF
// between paragraphs; malformed UTF-8 is refused with one line.
TEST(DocTxt, VerbsReadAndWriteText)
{
    const std::string dir = zvtest::makeTempDir("zvtest-doctxt");
    const std::string in = dir + "/in.txt";
    writeTxt(in, "\xEF\xBB\xBF" "caf\xC3\xA9\nsecond line\n");

    HostResult r = runHost({"doc-open", in});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, r.out.find("P 0 0 5 style=0 just=0 ind=0,0,0 sp=0,0 line=0:0 list=0:0 table=0 \"caf\xC3\xA9\"\n"
                             "  R 0 5 font=\"Courier\" size=20 "))
        << r.out;
    r = runHost({"doc-open", in, "--text"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("== main 18\ncaf\xC3\xA9\nsecond line\n\n== headers 1\n\n", r.out);

    r = runHost({"doc-pages", in});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, r.out.find("page 1 ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("  5 12 \"second line\\n\"")) << r.out;
    r = runHost({"doc-render", in, dir + "/pages"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(dir + "/pages/page-1.png\n", r.out);

    // doc-save: .txt to .txt and to .doc, and a .doc to .txt.
    r = runHost({"doc-save", in, dir + "/out.txt"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("caf\xC3\xA9\r\nsecond line\r\n", decodedUtf16(dir + "/out.txt"));
    r = runHost({"doc-save", in, dir + "/out.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-open", dir + "/out.doc", "--text"});
    EXPECT_EQ("== main 18\ncaf\xC3\xA9\nsecond line\n\n", r.out.substr(0, r.out.find("== headers")));
    r = runHost({"doc-save", dir + "/out.doc", dir + "/again.txt"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("caf\xC3\xA9\r\nsecond line\r\n", decodedUtf16(dir + "/again.txt"));

    // doc-edit reads and writes text.
    writeTxt(dir + "/script", "insert 0 \"new \"\nbold 0 3 on\n");
    r = runHost({"doc-edit", in, dir + "/edited.txt", "--script", dir + "/script"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("new caf\xC3\xA9\r\nsecond line\r\n", decodedUtf16(dir + "/edited.txt"));
    r = runHost({"doc-edit", dir + "/edited.txt", "-", "--script", dir + "/script"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\"new new caf\xC3\xA9\"")) << r.out;

    // A cut character: one line, exit 2, OUT untouched.
    writeTxt(dir + "/cut.txt", "\xEF\xBB\xBF" "ab\xE2\x82");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"doc-open", dir + "/cut.txt"},
          std::vector<std::string>{"doc-save", dir + "/cut.txt", dir + "/out.txt"},
          std::vector<std::string>{"doc-pages", dir + "/cut.txt"}})
    {
        r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("zelvane: " + dir + "/cut.txt: not valid UTF-8 text\n", r.err);
    }
    EXPECT_EQ("caf\xC3\xA9\r\nsecond line\r\n", decodedUtf16(dir + "/out.txt"));
    zvtest::runCommand({"rm", "-rf", dir});
}

// A .txt saved from each .doc fixture equals LibreOffice's UTF-8 text export
// of the same .doc, both through the committed normaliser. Ours drops the
// object anchors a text export leaves out (note, comment and drawing
// anchors); LibreOffice's note citations are dropped with --notes. Not
// compared: docinfo (its citations are letters), lists, outline and styles
// (LibreOffice writes list labels, which are not text), marks (LibreOffice
// recomputes the DATE field), paras (LibreOffice joins the drop cap to its
// paragraph), lo-rc4 (protected).
TEST(DocTxt, SavedTextMatchesLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvtest-doctxt-lo");
    const struct
    {
        const char* name;
        bool notes;
    } cases[] = {{"chars", false},    {"fields", false}, {"headfield", false}, {"heads", false},
                 {"nested", false},   {"sections", false}, {"tables", false},  {"text", false},
                 {"forms", true},     {"pictures", true},  {"stories", true}};
    // One conversion for all files.
    std::vector<std::string> args = {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir + "/lo"};
    for (const auto& c : cases)
    {
        const std::string copy = dir + "/" + c.name + ".doc";
        ASSERT_EQ(0, zvtest::runCommand({"cp", kWordTests + "data/" + c.name + ".doc", copy}));
        args.push_back(copy);
    }
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir)) << "see " << dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string ours = dir + "/" + c.name + ".txt";
        const HostResult r = runHost({"doc-save", dir + "/" + c.name + ".doc", ours});
        ASSERT_EQ(0, r.status) << r.err;
        decodedUtf16(ours);
        std::string text = normalisedLo(ours + ".utf8", false);
        std::string kept;
        for (char ch : text)
            if (ch < 1 || ch > 8)
                kept += ch;
        ASSERT_GT(kept.size(), 10u);
        EXPECT_EQ(normalisedLo(dir + "/lo/" + c.name + ".txt", c.notes), kept);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_txt_test
