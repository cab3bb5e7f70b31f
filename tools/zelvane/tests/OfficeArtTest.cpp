// zelvane officeart over LibreOffice .ppt and .xls fixtures, checked against
// an independent Python walker of the same streams, and over damaged files.
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/TempFolders.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace office_art_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/officeart/tests/data/";
const std::string kWalker = ZV_SOURCE_DIR "/formats/officeart/tests/walk_officeart_drawings.py";

// A compound file with one stream of the given name and bytes.
std::string writeFile(const char* tag, const char* streamName, const std::string& bytes)
{
    const std::string path =
        std::string(::testing::TempDir()) + "zv-officeart-" + tag + "-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "w+b");
    SsrwOORootStorage root;
    root.createInStream(f);
    std::unique_ptr<SsrwOOStgStream> s(root.createStream(streamName));
    uint32_t n = static_cast<uint32_t>(bytes.size());
    s->write(bytes.data(), &n);
    s->close(false);
    s.reset();
    root.close(false);
    std::fclose(f);
    return path;
}

std::string header(uint32_t version, uint32_t instance, uint32_t type, uint32_t length)
{
    const uint32_t word = (instance << 4) | version;
    const unsigned char b[8] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                static_cast<unsigned char>(type), static_cast<unsigned char>(type >> 8),
                                static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    return std::string(reinterpret_cast<const char*>(b), 8);
}

} // namespace

TEST(OfficeArtVerb, ListingsAgreeWithAnIndependentWalker)
{
    for (const char* name : {"drawing.ppt", "groups.ppt", "picture.xls", "shapes.xls"})
    {
        const HostResult ours = runHost({"officeart", kData + name});
        ASSERT_EQ(ours.status, 0) << name << ": " << ours.err;
        const HostResult theirs = runProgram(ZV_PYTHON, {kWalker, kData + name});
        ASSERT_EQ(theirs.status, 0) << name << ": " << theirs.err;
        EXPECT_EQ(ours.out, theirs.out) << name;
    }

    // The nested groups of groups.ppt: the patriarch, then a group in a group
    // and one more inside it; the slide background.
    const std::string groups = runHost({"officeart", kData + "groups.ppt"}).out;
    const size_t patriarch = groups.find("kind 5 shape-type 0 shape-id 3072");
    const size_t outer = groups.find("kind 6 shape-type 0 shape-id 3074");
    const size_t inner = groups.find("kind 6 shape-type 0 shape-id 3076");
    ASSERT_NE(patriarch, std::string::npos);
    ASSERT_NE(outer, std::string::npos);
    ASSERT_NE(inner, std::string::npos);
    EXPECT_LT(patriarch, outer);
    EXPECT_LT(outer, inner);
    EXPECT_NE(groups.find("kind 12 shape-type 1 shape-id 3079"), std::string::npos);

    // The sheet of shapes.xls: the picture frame (75), a rectangle and an
    // ellipse, and the picture's blip store entry in the drawing group.
    const std::string sheet = runHost({"officeart", kData + "shapes.xls"}).out;
    EXPECT_NE(sheet.find("kind 7 shape-type 75"), std::string::npos);
    EXPECT_NE(sheet.find("kind 7 shape-type 1 "), std::string::npos);
    EXPECT_NE(sheet.find("kind 7 shape-type 3 "), std::string::npos);
    EXPECT_NE(sheet.find("F007 v2 i6"), std::string::npos);

    // The drawings of the document stream the .ppt reader reads (in
    // PP97_DUALSTORAGE, beside root streams of another layout), and a
    // round-trip copy stored as a container passed over whole.
    const std::string reader = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/reader/";
    const HostResult dual = runHost({"officeart", reader + "dual95.ppt"});
    EXPECT_EQ(dual.status, 0) << dual.err;
    EXPECT_EQ(dual.out, runHost({"officeart", reader + "base.ppt"}).out);
    EXPECT_NE(dual.out.find("drawing in \"PowerPoint Document\" record 040C"), std::string::npos);
    const HostResult opaque = runHost({"officeart", reader + "opaque0428.ppt"});
    EXPECT_EQ(opaque.status, 0) << opaque.err;
    EXPECT_EQ(opaque.out, "");
}

TEST(OfficeArtVerb, BadInputIsOneLineAndStatusTwo)
{
    // A drawing holder whose OfficeArt container has a child overrunning it.
    const std::string badDrawing =
        header(0xF, 0, 0x040C, 24) + header(0xF, 0, 0xF002, 16) + header(0, 0, 0xF008, 12) + std::string(8, '\0');
    // A workbook sheet drawing whose OfficeArt record claims more than its block.
    std::string workbook = std::string("\x09\x08\x10\x00", 4) + std::string(16, '\0');
    const std::string claim = header(0, 0, 0xF00A, 0x00FFFFF0) + std::string(8, '\0');
    workbook += std::string("\xEC\x00", 2) + std::string(1, static_cast<char>(claim.size())) + std::string(1, '\0') + claim;
    workbook += std::string("\x0A\x00\x00\x00", 4);
    // A PowerPoint record longer than its stream.
    const std::string badRecord = header(0xF, 0, 0x03E8, 100) + std::string(8, '\0');
    struct Case
    {
        const char* tag;
        std::string path;
        const char* message;
    } cases[] = {
        {"drawing", writeFile("drawing", "PowerPoint Document", badDrawing), "error 7013"},
        {"record", writeFile("record", "PowerPoint Document", badRecord), "damaged PowerPoint record at 0"},
        {"other", writeFile("other", "Contents", "x"), "neither a .ppt, an .xls nor a .doc file"},
        {"word", writeFile("word", "WordDocument", "x"), "bad OfficeArt drawing or Word document (error "},
        {"sheet drawing", writeFile("sheet", "Workbook", workbook), "damaged drawing in \"Workbook\" globals at 0"},
        {"not-cfb", kWalker, ""},
    };
    for (const Case& c : cases)
    {
        const HostResult r = runHost({"officeart", c.path});
        EXPECT_EQ(r.status, 2) << c.tag;
        EXPECT_TRUE(r.out.empty()) << c.tag;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.tag << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.tag << ": " << r.err;
        if (c.path != kWalker)
            std::remove(c.path.c_str());
    }
    EXPECT_EQ(runHost({"officeart"}).status, 2);
}

// The top group's rectangle of every drawing comes back on save as the file
// holds it, through each verb that saves a .doc or a .ppt (it came back as
// zeros): the sources are LibreOffice's files with the rectangle set.
TEST(OfficeArtVerb, SavesKeepTheTopGroupRectangle)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    const std::string rects = ZV_SOURCE_DIR "/formats/officeart/tests/top_group_rects.py";
    const std::string edit = dir + "/edit.txt";
    {
        std::ofstream(edit) << "insert 0 \"AB\"\n";
    }
    const std::string slideEdit = dir + "/slide-edit.txt";
    {
        std::ofstream(slideEdit) << "fill 1 0 FF0000\n";
    }
    const struct
    {
        std::string source;
        std::vector<std::string> verb; // the verb and what follows IN OUT
        size_t drawings;
    } saves[] = {
        {ZV_SOURCE_DIR "/formats/word/tests/data/shapes.doc", {"doc-save"}, 1},
        {ZV_SOURCE_DIR "/formats/word/tests/data/shapes.doc", {"doc-roundtrip"}, 1},
        {ZV_SOURCE_DIR "/formats/word/tests/data/shapes.doc", {"doc-edit", "--script", edit}, 1},
        {kData + "groups.ppt", {"ppt-roundtrip"}, 4},
        {kData + "groups.ppt", {"ppt-edit", slideEdit}, 4},
    };
    for (const auto& s : saves)
    {
        SCOPED_TRACE(s.verb[0]);
        const std::string source = dir + "/source-" + s.verb[0], out = dir + "/out-" + s.verb[0];
        ASSERT_EQ(runProgram(ZV_PYTHON, {rects, "--set", "-20,10,3175,1588", s.source, source}).status, 0);
        std::string expected;
        for (size_t i = 0; i < s.drawings; ++i)
            expected += "-20 10 3175 1588\n";
        ASSERT_EQ(runProgram(ZV_PYTHON, {rects, source}).out, expected);
        std::vector<std::string> args = {s.verb[0], source, out};
        args.insert(args.end(), s.verb.begin() + 1, s.verb.end());
        const HostResult saved = runHost(args);
        ASSERT_EQ(saved.status, 0) << saved.err;
        EXPECT_EQ(runProgram(ZV_PYTHON, {rects, out}).out, expected);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

}  // namespace office_art_test
