// zelvane doc-pictures: the listing of every Word fixture equals the
// independent walker's, the picture bytes are those LibreOffice exports to
// .docx, and damaged pictures and drawings end with one line and exit 2.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace doc_pictures_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";
const std::string kData = kWordTests + "data/";

std::set<std::string> linesStarting(const std::string& text, const std::string& prefix)
{
    std::set<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.insert(line.substr(prefix.size()));
    return out;
}

TEST(DocPictures, ListingEqualsTheWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const char* name : {"chars.doc", "paras.doc", "tables.doc", "stories.doc", "text.doc", "sections.doc",
                             "styles.doc", "pictures.doc"}) {
        const HostResult ours = runHost({"doc-pictures", kData + name});
        ASSERT_EQ(ours.status, 0) << name << ": " << ours.err;
        const HostResult walker = runProgram(ZV_PYTHON, {kWordTests + "doc_pictures.py", kData + name});
        ASSERT_EQ(walker.status, 0) << name << ": " << walker.err;
        EXPECT_EQ(ours.out, walker.out) << name;
    }
    // The fixture: three inline pictures with their blips, the drawing group
    // and one drawing of the main text with its anchor.
    const HostResult r = runHost({"doc-pictures", kData + "pictures.doc"});
    for (const char* wanted : {"picture main ", "picture footnotes ", "picture headers ", "drawing group\n",
                               "drawing main\n", "anchor main ", "  bse 6 "})
        EXPECT_NE(r.out.find(wanted), std::string::npos) << wanted;
}

TEST(DocPictures, BlipsAreTheDocxMedia)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-pictures");
    const std::string docx = zvtest::convertWithLibreOffice(kData + "pictures.doc", "docx", dir);
    ASSERT_FALSE(docx.empty());
    const HostResult media = runProgram(ZV_PYTHON, {kWordTests + "docx_media.py", docx});
    ASSERT_EQ(media.status, 0) << media.err;
    const HostResult ours = runHost({"doc-pictures", kData + "pictures.doc"});
    ASSERT_EQ(ours.status, 0) << ours.err;
    const std::set<std::string> blips = linesStarting(ours.out, "blip ");
    EXPECT_FALSE(blips.empty());
    EXPECT_EQ(blips, linesStarting(media.out, "media "));
}

TEST(DocPictures, DamagedInputEndsWithOneLine)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-pictures-damaged");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_damaged_pictures.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int damaged = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        const std::string file = dir + "/" + name + ".doc";
        const HostResult r = runHost({"doc-pictures", file});
        if (code == 0) {
            // The edge cases read, and read as the walker reads them.
            ASSERT_EQ(r.status, 0) << name << ": " << r.err;
            const HostResult walker = runProgram(ZV_PYTHON, {kWordTests + "doc_pictures.py", file});
            EXPECT_EQ(r.out, walker.out) << name;
            continue;
        }
        ++damaged;
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_TRUE(r.out.empty()) << name;
        EXPECT_NE(r.err.find("(error " + std::to_string(code) + ")"), std::string::npos) << name << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << name;
    }
    EXPECT_EQ(damaged, 7);
}

// A picture whose blip entry or shape container the end of "Data" cuts,
// over a whole or cut entry, is drawn from what the stream holds: the page
// is the intact file's, pixel for pixel (the picture was left out where the
// shape container is cut).
TEST(DocPictures, CutPicturesAreDrawnAsTheIntactFile)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-pictures-cut");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_damaged_pictures.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(runHost({"doc-render", kData + "pictures.doc", dir + "/intact"}).status, 0);
    const std::string intact = zvtest::readFile(dir + "/intact/page-1.png");
    ASSERT_FALSE(intact.empty());
    for (const char* name : {"datasize-cut", "shape-cut", "shape-cut-last", "shape-blip-cut"}) {
        const HostResult r = runHost({"doc-render", dir + "/" + name + ".doc", dir + "/" + name});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_TRUE(zvtest::readFile(dir + "/" + name + "/page-1.png") == intact) << name;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace

namespace {

// zelvane officeart lists a .doc's picture data and DggInfo parts through
// the Word reader; a record longer than DggInfo ends with one line.
TEST(DocPictures, OfficeArtListsWordDrawings)
{
    const HostResult r = runHost({"officeart", kData + "pictures.doc"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* wanted : {"picture in \"Data\" main 7 at 68\n68 F004 v15 i0 len 102 kind 7",
                               "picture in \"Data\" headers 7 at ", "drawing in DggInfo drawing group at ",
                               "drawing in DggInfo main text drawing at ", " F007 v2 i6 len 460\n"})
        EXPECT_NE(r.out.find(wanted), std::string::npos) << wanted;

    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-officeart");
    ASSERT_EQ(runProgram(ZV_PYTHON, {kWordTests + "make_damaged_pictures.py", dir}).status, 0);
    const HostResult bad = runHost({"officeart", dir + "/record-past-dgginfo.doc"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("(error 7009)"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1);
}

} // namespace

namespace {

// The listing with the places in the file masked: a copy lays its data out
// anew. Sizes and record lengths stay as they were.
std::string withoutPlaces(const std::string& listing)
{
    std::istringstream in(listing);
    std::string out, word;
    bool masked = false;
    while (in >> word) {
        out += masked ? std::string("*") : word;
        masked = word == "offset";
        out += in.peek() == '\n' ? '\n' : ' ';
    }
    return out;
}

// doc-roundtrip copies the pictures, the drawing and the anchors of every
// fixture: the copy lists as the source does, and LibreOffice opens it and
// exports the same picture files.
TEST(DocPictures, RoundtripKeepsPictures)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-pictures-roundtrip");
    std::vector<std::string> ins, outs;
    for (const char* name : {"pictures", "text", "stories", "chars", "paras", "tables", "sections", "styles"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult copied = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(copied.status, 0) << copied.err;
        const HostResult a = runHost({"doc-pictures", in});
        const HostResult b = runHost({"doc-pictures", out});
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(withoutPlaces(a.out), withoutPlaces(b.out));
        ins.push_back(in);
        outs.push_back(out);
    }
    // LibreOffice exports the same media from every source and its copy.
    const std::vector<std::string> inDocx = zvtest::convertAllWithLibreOffice(ins, "docx", dir + "/in");
    const std::vector<std::string> outDocx = zvtest::convertAllWithLibreOffice(outs, "docx", dir + "/out");
    for (size_t i = 0; i < ins.size(); ++i) {
        SCOPED_TRACE(ins[i]);
        ASSERT_FALSE(inDocx[i].empty());
        ASSERT_FALSE(outDocx[i].empty());
        const HostResult inMedia = runProgram(ZV_PYTHON, {kWordTests + "docx_media.py", inDocx[i]});
        const HostResult outMedia = runProgram(ZV_PYTHON, {kWordTests + "docx_media.py", outDocx[i]});
        EXPECT_EQ(inMedia.out, outMedia.out);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace

}  // namespace doc_pictures_test
