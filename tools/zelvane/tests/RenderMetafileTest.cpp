/*
 * Runs the render-metafile verb on good and damaged metafiles and checks the exit status, the
 * error text and the size or presence of the PNG. Test fonts are set up before the first run
 * because runHost normally forks this process, so the child starts with the state the test has
 * prepared. Outputs go to a temporary folder made per test. The damaged inputs come from Python
 * scripts that write files there and print a name and an expected outcome for each, which the
 * loops read back as their table of cases.
 */
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics/tests/PgTestSupport.h"

namespace render_metafile_test {

namespace {

std::string fixture(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/formats/metafile/driver/tests/data/" + name;
}

// Width and height of a PNG from its header.
std::pair<int, int> pngSize(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    // A PNG begins with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each,
    // so the width lies at 16 and the height at 20, both big-endian. These 24 bytes end just after
    // the height. The zeros make a missing file read as 0 x 0, which fails the size comparison.
    unsigned char h[24] = {};
    f.read(reinterpret_cast<char*>(h), sizeof h);
    auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
    return {be(16), be(20)};
}

} // namespace

TEST(RenderMetafile, WritesThePictureAtItsSizeOrTheWidthAsked)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string out = dir.path + "/p.png";
    HostResult r = runHost({"render-metafile", fixture("polygons.emf"), out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pngSize(out), std::make_pair(302, 227));
    // The height follows the width and is rounded: 227 * 151 / 302 = 113.5 gives 114. The second
    // picture replaces the first at the same path.
    r = runHost({"render-metafile", fixture("polygons.emf"), out, "--width", "151"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pngSize(out), std::make_pair(151, 114));
}

TEST(RenderMetafile, BadInputIsOneLineWithStatus2)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string junk = dir.path + "/junk.emf";
    std::ofstream(junk) << "this is no picture at all, just some text long enough to be looked at";
    const std::string out = dir.path + "/p.png";
    HostResult r = runHost({"render-metafile", junk, out});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zelvane: " + junk + ": not a metafile\n");

    r = runHost({"render-metafile", fixture("polygons.emf"), out, "--width", "0"});
    EXPECT_EQ(r.status, 2);

    // Malformed variants: those the player reports exit 2 after writing the
    // picture, those that end the play exit 2 without one, and those it
    // skips silently exit 0.
    const struct
    {
        const char* script;
        const char* base;
        const char* extension;
    } sources[] = {{"make_malformed_emf.py", "polygons.emf", ".emf"}, {"make_malformed_wmf.py", "placeable.wmf", ".wmf"}};
    for (const auto& source : sources)
    {
        HostResult made = runProgram(ZV_PYTHON, {std::string(ZV_SOURCE_DIR) + "/formats/metafile/driver/tests/" +
                                                     source.script,
                                                 fixture(source.base), dir.path});
        ASSERT_EQ(made.status, 0) << made.err;
        std::istringstream lines(made.out);
        std::string name, outcome;
        while (lines >> name >> outcome)
        {
            // Each case has its own PNG path, so a picture left by an earlier case cannot satisfy
            // the existence check.
            const std::string png = dir.path + "/" + name + ".png";
            r = runHost({"render-metafile", dir.path + "/" + name + source.extension, png});
            EXPECT_EQ(r.status, outcome == "ok" ? 0 : 2) << name << ": " << r.err;
            // Opening the file is the test of existence: outcome 9001 must leave no picture, while
            // the other outcomes, failures included, must leave one.
            EXPECT_EQ(std::ifstream(png).good(), outcome != "9001") << name;
            if (outcome == "9007")
            {
                EXPECT_NE(r.err.find(": malformed record"), std::string::npos) << r.err;
            }
            if (outcome == "9001")
            {
                EXPECT_NE(r.err.find(": metafile error 9001"), std::string::npos) << r.err;
            }
        }
    }
}

TEST(RenderMetafile, QuickDrawPictures)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const std::string out = dir.path + "/p.png";
    HostResult r = runHost({"render-metafile",
                            std::string(ZV_SOURCE_DIR) + "/formats/metafile/pict/tests/data/indexed_v2.pict", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pngSize(out), std::make_pair(27, 13));
    HostResult made = runProgram(
        ZV_PYTHON, {std::string(ZV_SOURCE_DIR) + "/formats/metafile/pict/tests/make_malformed_pict.py", dir.path});
    ASSERT_EQ(made.status, 0) << made.err;
    std::istringstream lines(made.out);
    std::string name, outcome;
    while (lines >> name >> outcome)
    {
        const std::string in = dir.path + "/" + name + ".pict";
        r = runHost({"render-metafile", in, out});
        EXPECT_EQ(r.status, outcome == "ok" ? 0 : 2) << name << ": " << r.err;
        if (outcome != "ok")
        {
            // The script's outcome word is the error number expected in the message, so the whole
            // line can be compared.
            EXPECT_EQ(r.err, "zelvane: " + in + ": malformed picture (error " + outcome + ")\n") << name;
        }
    }
}

}  // namespace render_metafile_test
