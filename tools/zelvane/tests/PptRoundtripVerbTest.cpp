// zelvane ppt-roundtrip: the saved file read back as its source (ppt-open),
// one user edit, the source's other streams byte for byte (olefile), a second
// round trip to the same bytes, a save over the input, bad input; and what
// LibreOffice reads and draws of the saved file against the source.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace ppt_roundtrip_verb_test {

namespace {

const std::string kRecords = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kVariants = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/";
const std::string kScripts = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/";
const std::string kPptTests = ZV_SOURCE_DIR "/formats/powerpoint/tests/";

std::string bytesOf(const std::string& path)
{
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out.append(buffer, n);
    std::fclose(f);
    return out;
}

// The olefile listing by stream name.
std::map<std::string, std::string> streams(const std::string& path)
{
    std::map<std::string, std::string> out;
    const HostResult r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/storage/tests/olefile_list.py", path});
    EXPECT_EQ(0, r.status) << r.err;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        out[line.substr(line.rfind('\t') + 1)] = line;
    return out;
}

} // namespace

TEST(PptRoundtripVerb, SavedFilesReadBackAsTheirSources)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvpptrt");
    struct Row
    {
        std::string path;
        std::string counts;
    };
    const Row rows[] = {
        {kRecords + "text.ppt", "slides 12 pictures 0 sounds 0\n"},
        {kRecords + "records.ppt", "slides 2 pictures 1 sounds 0\n"},
        {kRecords + "factory.ppt", "slides 2 pictures 0 sounds 0\n"},
        {kRecords + "media.ppt", "slides 2 pictures 4 sounds 0\n"},
        {kRecords + "big.ppt", "slides 100 pictures 0 sounds 0\n"},
        {kVariants + "handouts.ppt", "slides 2 pictures 1 sounds 0\n"},
        {kVariants + "payloads.ppt", "slides 12 pictures 0 sounds 2\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.path);
        const std::string first = dir + "/first.ppt", second = dir + "/second.ppt";
        const HostResult saved = runHost({"ppt-roundtrip", row.path, first});
        ASSERT_EQ(0, saved.status) << saved.err;
        EXPECT_EQ(row.counts, saved.out);
        EXPECT_EQ(runHost({"ppt-open", row.path}).out, runHost({"ppt-open", first}).out);

        // One user edit without a previous one.
        const HostResult dirWalk = runProgram(ZV_PYTHON, {kPptTests + "walk_ppt_dir.py", first});
        ASSERT_EQ(0, dirWalk.status) << dirWalk.err;
        size_t edits = 0;
        std::istringstream lines(dirWalk.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("edit ", 0) == 0)
            {
                ++edits;
                EXPECT_NE(std::string::npos, line.find(" previous 0 ")) << line;
            }
        EXPECT_EQ(1u, edits);

        // Every other stream of the source as it was.
        std::map<std::string, std::string> theirs = streams(row.path), ours = streams(first);
        for (const char* rewritten : {"PowerPoint Document", "Current User", "Pictures"})
            theirs.erase(rewritten), ours.erase(rewritten);
        EXPECT_EQ(theirs, ours);

        // Saved again: the same bytes.
        ASSERT_EQ(0, runHost({"ppt-roundtrip", first, second}).status);
        EXPECT_TRUE(bytesOf(first) == bytesOf(second));
    }

    // Over its own input; bad input and usage.
    const std::string same = dir + "/same.ppt";
    std::filesystem::copy_file(kRecords + "records.ppt", same);
    const HostResult over = runHost({"ppt-roundtrip", same, same});
    EXPECT_EQ(0, over.status) << over.err;
    EXPECT_EQ(runHost({"ppt-open", kRecords + "records.ppt"}).out, runHost({"ppt-open", same}).out);
    const HostResult encrypted = runHost({"ppt-roundtrip", kRecords + "reader/encrypted.ppt", dir + "/x.ppt"});
    EXPECT_EQ(2, encrypted.status);
    EXPECT_NE(std::string::npos, encrypted.err.find("encrypted presentation (8006)")) << encrypted.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.ppt"));
    EXPECT_EQ(2, runHost({"ppt-roundtrip", same}).status);
}

// A CMYK JPEG picture (record 0xF02A, blip type 18) is drawn and saved as
// it was read (its entry's type once sent the reader to a DIB record, and
// the save left the picture out).
TEST(PptRoundtripVerb, CmykJpegPictureDrawnAndKept)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir("zvpptcmyk");
    const std::string source = dir + "/cmyk.ppt", saved = dir + "/saved.ppt";
    HostResult r = runProgram(ZV_PYTHON, {kScripts + "make_cmyk_ppt.py",
                                          ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/open-deck.ppt", source});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"ppt-roundtrip", source, saved});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("slides 3 pictures 2 sounds 0\n", r.out);
    // The saved Pictures stream: its records' types and instances.
    const char* const kRecordsOf = "import olefile, struct, sys\n"
                                   "p = olefile.OleFileIO(sys.argv[1]).openstream('Pictures').read()\n"
                                   "at = 0\n"
                                   "while at + 8 <= len(p):\n"
                                   "    word, kind, length = struct.unpack_from('<HHI', p, at)\n"
                                   "    print('%04X %03X %d' % (kind, word >> 4, length))\n"
                                   "    at += 8 + length\n";
    const std::string records = runProgram(ZV_PYTHON, {"-c", kRecordsOf, saved}).out;
    EXPECT_EQ(runProgram(ZV_PYTHON, {"-c", kRecordsOf, source}).out, records);
    EXPECT_NE(std::string::npos, records.find("F02A 6E2")) << records;
    // Both files draw the picture: half grey, half cyan.
    for (const std::string& deck : {source, saved})
    {
        SCOPED_TRACE(deck);
        const std::string out = dir + "/" + std::filesystem::path(deck).stem().string();
        ASSERT_EQ(0, runHost({"ppt-render", deck, out, "--width", "480"}).status);
        const char* const kPixels = "import sys\n"
                                    "from PIL import Image\n"
                                    "a = Image.open(sys.argv[1]).convert('RGB')\n"
                                    "print(a.getpixel((265, 208)), a.getpixel((340, 208)))\n";
        const HostResult pixels = runProgram(ZV_PYTHON, {"-c", kPixels, out + "/slide-003.png"});
        ASSERT_EQ(0, pixels.status) << pixels.err;
        int grey[3] = {0, 0, 0}, cyan[3] = {0, 0, 0};
        ASSERT_EQ(6, std::sscanf(pixels.out.c_str(), "(%d, %d, %d) (%d, %d, %d)", &grey[0], &grey[1], &grey[2],
                                 &cyan[0], &cyan[1], &cyan[2]))
            << pixels.out;
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(127, grey[c], 6) << pixels.out;
            EXPECT_NEAR(c == 0 ? 0 : 255, cyan[c], 6) << pixels.out;
        }
    }
}

// LibreOffice reads the same slides, texts and notes from the saved file and
// draws its slides as it draws the source's.
TEST(PptRoundtripVerb, LibreOfficeReadsAndDrawsTheSavedFileAsTheSource)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvpptlo");
    const std::vector<std::string> sources = {kRecords + "records.ppt", kRecords + "media.ppt", kRecords + "text.ppt"};
    // Every file is saved first; then LibreOffice lists and draws each source
    // and each saved file, all in one start.
    std::vector<std::string> args = {kScripts + "lo_presentation.py"};
    for (size_t i = 0; i < sources.size(); ++i)
    {
        const std::string n = std::to_string(i);
        const std::string saved = dir + "/saved" + n + ".ppt";
        ASSERT_EQ(0, runHost({"ppt-roundtrip", sources[i], saved}).status) << sources[i];
        std::filesystem::create_directories(dir + "/before" + n);
        std::filesystem::create_directories(dir + "/after" + n);
        const std::string before = dir + "/before" + n, after = dir + "/after" + n;
        args.insert(args.end(), {"list", sources[i], "+", "list", saved, "+", "png", sources[i], before, "320", "+",
                                 "png", saved, after, "320"});
        if (i + 1 < sources.size())
            args.push_back("+");
    }
    const HostResult all = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(0, all.status) << all.err;
    const std::vector<std::string> outputs = commandOutputs(all.out);
    ASSERT_EQ(4 * sources.size(), outputs.size()) << all.out;
    for (size_t i = 0; i < sources.size(); ++i)
    {
        SCOPED_TRACE(sources[i]);
        EXPECT_EQ(outputs[4 * i], outputs[4 * i + 1]);
        ASSERT_EQ(outputs[4 * i + 2], outputs[4 * i + 3]);
        const std::string before = dir + "/before" + std::to_string(i), after = dir + "/after" + std::to_string(i);
        for (const auto& entry : std::filesystem::directory_iterator(before))
        {
            const std::string name = entry.path().filename().string();
            const HostResult cmp = runImageDiff(
                {before + "/" + name, after + "/" + name, "--mad", "2", "--within", "16", "--share", "0.99"});
            EXPECT_EQ(0, cmp.status) << name << ": " << cmp.out << cmp.err;
        }
    }
}

} // namespace ppt_roundtrip_verb_test
