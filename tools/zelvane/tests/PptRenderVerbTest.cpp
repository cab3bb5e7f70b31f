// zelvane ppt-render: one PNG per slide at the asked width, the height from
// the slide size; bad input, bad widths and slide sizes that cannot be
// drawn end with one line and exit 2.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/TestTools.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/graphics/PgImage.h"

namespace ppt_render_verb_test {

namespace {

const std::string kRecords = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kVariants = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/";

bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Width and height of a PNG from its header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    unsigned char b[24] = {0};
    const size_t n = f ? std::fread(b, 1, sizeof b, f) : 0;
    if (f)
        std::fclose(f);
    if (n < 24)
        return {0, 0};
    auto be = [&](int at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; };
    return {be(16), be(20)};
}

// A compound file of the given streams at path.
void writeCompoundFile(const std::string& path, const std::map<std::string, std::string>& streams)
{
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    {
        SsrwOORootStorage root;
        root.createInStream(f);
        for (const auto& named : streams)
        {
            std::unique_ptr<SsrwOOStgStream> s(root.createStream(named.first.c_str()));
            uint32_t n = static_cast<uint32_t>(named.second.size());
            s->write(named.second.data(), &n);
            s->close(false);
        }
        root.close(false);
    }
    std::fclose(f);
}

// LibreOffice's pictures of the file's slides (WIDTH pixels wide) into
// DIR/N.png, then ours through the verb into DIR/ours; each pair within
// the bounds of a slide drawn as LibreOffice draws it. What the verb printed
// on stderr is returned.
std::string rendersAsLibreOffice(const std::string& file, const std::string& dir, int slides)
{
    EXPECT_EQ(0, runProgram("/bin/mkdir", {"-p", dir}).status);
    const HostResult lo = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py",
                                                 "png", file, dir, "480"});
    EXPECT_EQ(0, lo.status) << lo.out << lo.err;
    EXPECT_NE(std::string::npos, lo.out.find("pages " + std::to_string(slides))) << lo.out;
    const HostResult ours = runHost({"ppt-render", file, dir + "/ours", "--width", "480", "--no-comments"});
    EXPECT_EQ(0, ours.status) << ours.err;
    for (int n = 1; n <= slides; ++n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/ours/slide-%03d.png", n);
        const HostResult diff = runImageDiff(
            {dir + "/" + std::to_string(n) + ".png", dir + name, "--mad", "12", "--within", "48", "--share", "0.90"});
        EXPECT_EQ(0, diff.status) << file << " slide " << n << ": " << diff.out;
    }
    EXPECT_FALSE(fileExists(dir + "/ours/slide-00" + std::to_string(slides + 1) + ".png"));
    return ours.err;
}

} // namespace

TEST(PptRenderVerb, EverySlideBecomesOnePictureOfTheAskedWidth)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-verb");
    const HostResult r = runHost({"ppt-render", kRecords + "text.ppt", out + "/text", "--width", "480"});
    ASSERT_EQ(0, r.status) << r.err;
    for (int n = 1; n <= 12; ++n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/text/slide-%03d.png", n);
        EXPECT_EQ((std::pair<uint32_t, uint32_t>(480, 270)), pngSize(out + name)) << name;
    }
    EXPECT_FALSE(fileExists(out + "/text/slide-013.png"));
}

// A table of filled cells without borders (LibreOffice's .ppt of
// tablefills.fodp: blue and orange cells meeting on edges inside pixels)
// draws each cell sharp on whole pixels, so the picture holds the page's
// white and the two fills only: smoothed edges left a light seam wherever
// two cells met (LibreOffice's PDF of the file shows none).
TEST(PptRenderVerb, FilledTableCellsMeetWithoutSeams)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-cells");
    const HostResult r = runHost({"ppt-render", ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/tablefills.ppt",
                                  out, "--width", "960"});
    ASSERT_EQ(0, r.status) << r.err;
    std::ifstream in(out + "/slide-001.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string png = bytes.str();
    pg::ImageRef picture = pg::Image::fromPng(reinterpret_cast<const unsigned char*>(png.data()), png.size());
    ASSERT_TRUE(picture);
    std::set<uint32_t> colours;
    int blended = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
        {
            const uint32_t p = picture->pixel(x, y);
            colours.insert(p);
            blended += p != 0xFFFFFFFF && p != 0xFF1F4E79 && p != 0xFFC05000;
        }
    EXPECT_EQ(0, blended);
    EXPECT_EQ(3u, colours.size());
}

// The slide's background covers the whole picture, whatever its width: every
// pixel of the four edges is opaque, for slides of 16:9 and 4:3, .ppt and
// .pptx. One scale kept for both axes, taken from the rounded height, left
// the last column partly uncovered (alpha 87 for bullets.ppt at 960, 37 at
// 1001, 227 for outline.ppt).
TEST(PptRenderVerb, TheSlideCoversEveryEdgeOfItsPicture)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-edges");
    const std::string renderer = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/";
    const std::string decks = ZV_SOURCE_DIR "/openxml/presentationml/tests/data/";
    const struct
    {
        std::string file;
        uint32_t height960;
    } files[] = {{renderer + "bullets.ppt", 540},
                 {renderer + "outline.ppt", 720},
                 {decks + "deck-16x9.pptx", 540},
                 {decks + "deck-4x3.pptx", 720}};
    int run = 0;
    for (const auto& f : files)
        for (int width : {400, 960, 1001, 1279})
        {
            const std::string dir = out + "/" + std::to_string(run++);
            const HostResult r = runHost({"ppt-render", f.file, dir, "--width", std::to_string(width)});
            ASSERT_EQ(0, r.status) << f.file << " " << width << ": " << r.err;
            std::ifstream in(dir + "/slide-001.png", std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string png = bytes.str();
            pg::ImageRef picture =
                pg::Image::fromPng(reinterpret_cast<const unsigned char*>(png.data()), png.size());
            ASSERT_TRUE(picture) << f.file << " " << width;
            ASSERT_EQ(width, picture->width());
            if (width == 960)
                EXPECT_EQ(int(f.height960), picture->height()) << f.file;
            const int w = picture->width(), h = picture->height();
            int seeThrough = 0;
            uint32_t first = 0xFF;
            auto check = [&](int x, int y) {
                const uint32_t alpha = picture->pixel(x, y) >> 24;
                if (alpha != 0xFF && seeThrough++ == 0)
                    first = alpha;
            };
            for (int x = 0; x < w; ++x)
                check(x, 0), check(x, h - 1);
            for (int y = 0; y < h; ++y)
                check(0, y), check(w - 1, y);
            EXPECT_EQ(0, seeThrough) << f.file << " " << width << ": first alpha " << first;
        }
}

TEST(PptRenderVerb, BadInputEndsWithOneLine)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-bad");
    for (const std::string& path : {kVariants + "no_fonts.ppt", kRecords + "reader/encrypted.ppt", out + "/none.ppt"})
    {
        const HostResult r = runHost({"ppt-render", path, out + "/x"});
        EXPECT_EQ(2, r.status) << path;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
    for (const char* width : {"0", "8193", "-5", "wide"})
        EXPECT_EQ(2, runHost({"ppt-render", kRecords + "text.ppt", out + "/x", "--width", width}).status) << width;
    EXPECT_EQ(2, runHost({"ppt-render", kRecords + "text.ppt"}).status);
    // A wide slide drawn 8192 pixels wide is fine; a tall one would need
    // more than 8192 rows (text.ppt is 16:9, so 8192 wide is 4608 high).
    EXPECT_FALSE(fileExists(out + "/x/slide-001.png"));
}

// Comment markers are drawn only when asked: a picture of a slide shows
// none, as LibreOffice's has none.
TEST(PptRenderVerb, CommentMarkersOnlyWhenAsked)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-comments");
    const std::string file = kRecords + "factory.ppt";
    ASSERT_EQ(0, runHost({"ppt-render", file, out + "/plain", "--width", "480"}).status);
    ASSERT_EQ(0, runHost({"ppt-render", file, out + "/asked", "--width", "480", "--comments"}).status);
    ASSERT_EQ(0, runHost({"ppt-render", file, out + "/without", "--width", "480", "--no-comments"}).status);
    int marked = 0;
    for (int n = 1; fileExists(out + "/plain/slide-00" + std::to_string(n) + ".png") && n < 10; ++n)
    {
        const std::string name = "/slide-00" + std::to_string(n) + ".png";
        EXPECT_EQ(zvtest::readFile(out + "/plain" + name), zvtest::readFile(out + "/without" + name)) << name;
        marked += zvtest::readFile(out + "/plain" + name) != zvtest::readFile(out + "/asked" + name);
    }
    EXPECT_GT(marked, 0);
}

// A chain of user edits that loops before it reaches the edit holding the
// document is read from the edits found in the stream, with a line saying
// so; a slide whose drawing has no shape at all is drawn; both as
// LibreOffice draws them (make_damaged_ppt.py makes the two files).
TEST(PptRenderVerb, RepairedChainsAndSlidesWithoutShapesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string out = zvtest::makeTempDir("zvtest-ppt-render-repaired");
    // (The sanitizers' leak check may add its summary of suppressions.)
    const std::string line = "zelvane: " + kVariants +
                             "broken_chain.ppt: repaired: the chain of user edits is damaged; read from the user "
                             "edits found in the document stream\n";
    EXPECT_EQ(0u, rendersAsLibreOffice(kVariants + "broken_chain.ppt", out + "/broken", 3).rfind(line, 0));
    EXPECT_EQ(std::string::npos,
              rendersAsLibreOffice(kVariants + "empty_drawing.ppt", out + "/empty", 3).find("zelvane:"));
    const HostResult open = runHost({"ppt-open", kVariants + "broken_chain.ppt"});
    EXPECT_EQ(0, open.status);
    EXPECT_EQ(0u, open.err.rfind(line, 0)) << open.err;
}

// Presentations of PowerPoint 95 and 4.0 are refused with a line that names
// them, whatever stopped the reader; a PowerPoint 97 file keeps its own
// reason.
TEST(PptRenderVerb, OlderPowerPointFilesAreNamed)
{
    const std::string out = zvtest::makeTempDir("zvtest-ppt-older");
    const std::string pp95 = out + "/pp95.ppt", pp40 = out + "/pp40.ppt", other = out + "/other.ppt";
    // PowerPoint 95: its Current User data after a length of its own.
    writeCompoundFile(pp95, {{"Current User", std::string("\x14\0\0\0", 4) + std::string(20, 'u')},
                             {"PowerPoint Document", std::string(64, '\x01')}});
    writeCompoundFile(pp40, {{"PP40", std::string(64, '\x01')}});
    // Neither: a compound file of an unrelated stream.
    writeCompoundFile(other, {{"Contents", std::string(64, '\x01')}});
    const std::string only = ": only PowerPoint 97 and later presentations are read\n";
    for (const char* verb : {"ppt-render", "ppt-open"})
    {
        std::vector<std::string> args = {verb, pp95};
        if (std::string(verb) == "ppt-render")
            args.push_back(out + "/x");
        HostResult r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("zelvane: " + pp95 + ": PowerPoint 95 presentation" + only, r.err) << verb;
        args[1] = pp40;
        r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("zelvane: " + pp40 + ": PowerPoint 4.0 presentation" + only, r.err) << verb;
        args[1] = other;
        r = runHost(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(std::string::npos, r.err.find("PowerPoint 9")) << r.err;
        EXPECT_EQ(0u, r.err.rfind("zelvane: " + other + ": ", 0)) << r.err;
    }
    // An encrypted PowerPoint 97 file still says it is encrypted.
    const HostResult encrypted = runHost({"ppt-open", kRecords + "reader/encrypted.ppt"});
    EXPECT_NE(std::string::npos, encrypted.err.find("encrypted presentation (8006)")) << encrypted.err;
}

} // namespace ppt_render_verb_test
