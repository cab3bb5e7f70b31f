// Whole metafiles drawn through MfRender: LibreOffice's pictures compared
// with LibreOffice's own rendering, and malformed variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

#include "formats/metafile/driver/MfRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/tests/EmfBuilder.h"
#include "formats/metafile/tests/WmfBuilder.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace mf_render_test {

namespace {

const char* const kDrawings[] = {"lines", "polygons", "beziers", "arcs", "rotated", "picture"};

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string fixture(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/formats/metafile/driver/tests/data/" + name;
}

} // namespace

TEST(MfRender, LibreOfficePicturesMatchLibreOfficeRendering)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    pgtest::TempDir dir;
    std::string jobs;
    for (const char* name : kDrawings)
    {
        const std::vector<unsigned char> bytes = readFile(fixture(std::string(name) + ".emf"));
        ASSERT_FALSE(bytes.empty()) << name;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h)) << name;
        // 8 x 6 cm at 96 pixels per inch.
        EXPECT_NEAR(w, 302, 1) << name;
        EXPECT_NEAR(h, 227, 1) << name;
        MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), w, h);
        EXPECT_FALSE(r.malformed) << name;
        ASSERT_TRUE(r.driver->GetContext()->savePng(dir.path + "/mine_" + name + ".png"));
        jobs += " " + fixture(std::string(name) + ".emf") + ":" + std::to_string(w) + ":" + std::to_string(h);
    }
    const PythonOutput lo = runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + jobs);
    ASSERT_EQ(lo.status, 0) << lo.out;
    for (const char* name : kDrawings)
    {
        const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/" + name + ".png " + dir.path + "/mine_" + name +
                                                          ".png --mad 8 --within 48 --share 0.95");
        EXPECT_EQ(diff.status, 0) << name << ": " << diff.out;
    }
}

// WMF: LibreOffice's exports of the same drawings and the hand-made files,
// against LibreOffice and, where libwmf reads the picture alike, libwmf.
TEST(MfRender, WindowsMetafilesMatchLibreOfficeAndLibwmf)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("wmf2gd");
    struct Picture
    {
        const char* name;
        int width, height;
        bool libwmf; // false: libwmf sizes or colours this picture its own way
    } pictures[] = {
        {"lines", 302, 227, true},     {"polygons", 302, 227, true}, {"beziers", 302, 227, true},
        {"arcs", 302, 227, true},      {"rotated", 302, 227, false}, {"placeable", 192, 144, false},
        {"plain", 600, 400, false},    {"picture", 302, 227, false},
    };
    pgtest::TempDir dir;
    std::string jobs, gdJobs;
    for (const Picture& p : pictures)
    {
        const std::vector<unsigned char> bytes = readFile(fixture(std::string(p.name) + ".wmf"));
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h)) << p.name;
        EXPECT_NEAR(w, p.width, 1) << p.name;
        EXPECT_NEAR(h, p.height, 1) << p.name;
        MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), w, h);
        EXPECT_FALSE(r.malformed) << p.name;
        ASSERT_TRUE(r.driver->GetContext()->savePng(dir.path + "/mine_" + p.name + ".png"));
        const std::string job = " " + fixture(std::string(p.name) + ".wmf") + ":" + std::to_string(w) + ":" +
                                std::to_string(h);
        jobs += job;
        if (p.libwmf)
            gdJobs += job;
    }
    const PythonOutput lo = runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + jobs);
    ASSERT_EQ(lo.status, 0) << lo.out;
    const PythonOutput gd = runPythonScript("formats/metafile/driver/tests/libwmf_render.py", dir.path + gdJobs);
    ASSERT_EQ(gd.status, 0) << gd.out;
    for (const Picture& p : pictures)
    {
        const std::string mine = dir.path + "/mine_" + p.name + ".png";
        PythonOutput diff =
            zvtest::imageDiffOutput(dir.path + "/" + p.name + ".png " + mine + " --mad 8 --within 48 --share 0.95");
        EXPECT_EQ(diff.status, 0) << p.name << " against LibreOffice: " << diff.out;
        if (!p.libwmf)
            continue;
        diff =
            zvtest::imageDiffOutput(dir.path + "/gd_" + p.name + ".png " + mine + " --mad 12 --within 48 --share 0.90");
        EXPECT_EQ(diff.status, 0) << p.name << " against libwmf: " << diff.out;
    }
    // Regions: drawn without error (neither peer draws them as GDI does).
    const std::vector<unsigned char> regions = readFile(fixture("regions.wmf"));
    EXPECT_FALSE(MfRender::renderMetafile(regions.data(), regions.size(), 192, 192).malformed);
}

// Text in three faces (aligned, turned, underlined, bold italic) as
// LibreOffice writes it into EMF and WMF, against LibreOffice's rendering;
// glyph rasterisation differs, so the limits are looser than for shapes.
TEST(MfRender, TextPicturesMatchLibreOfficeRendering)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    for (const char* format : {".emf", ".wmf"})
    {
        pgtest::TempDir dir;
        std::string jobs;
        for (const char* stem : {"text", "textstyles"})
        {
            const std::string name = stem + std::string(format);
            const std::vector<unsigned char> bytes = readFile(fixture(name));
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h)) << name;
            MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), w, h);
            EXPECT_FALSE(r.malformed) << name;
            ASSERT_TRUE(r.driver->GetContext()->savePng(dir.path + "/mine_" + stem + ".png"));
            jobs += " " + fixture(name) + ":" + std::to_string(w) + ":" + std::to_string(h);
        }
        const PythonOutput lo =
            runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + jobs);
        ASSERT_EQ(lo.status, 0) << lo.out;
        for (const char* stem : {"text", "textstyles"})
        {
            const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/" + stem + ".png " + dir.path + "/mine_" +
                                                              stem + ".png --mad 10 --within 64 --share 0.93");
            std::printf("%s%s: %s", stem, format, diff.out.c_str());
            EXPECT_EQ(diff.status, 0) << stem << format << ": " << diff.out;
        }
        // The picture's bitmap records play through (its pixels are the
        // bitmap decoder's).
        const std::vector<unsigned char> picture = readFile(fixture("picture" + std::string(format)));
        EXPECT_FALSE(MfRender::renderMetafile(picture.data(), picture.size(), 302, 227).malformed) << format;
    }
}

// Pictures written record by record (make_record_pictures.py) that a reader
// too strict with its input refused, drew blank or drew at the wrong size:
// each plays whole, without a skipped record, and looks as LibreOffice draws
// it.
TEST(MfRender, RecordPicturesMatchLibreOfficeRendering)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_record_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    std::istringstream names(made.out);
    std::vector<std::string> pictures;
    std::string name, jobs;
    while (names >> name)
    {
        const std::vector<unsigned char> bytes = readFile(dir.path + "/" + name);
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h)) << name;
        // One inch at 96 pixels, the 288 units of the 288 dpi picture too.
        EXPECT_EQ(w, 96u) << name;
        EXPECT_EQ(h, 96u) << name;
        MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), w, h);
        EXPECT_FALSE(r.malformed) << name;
        const std::string stem = name.substr(0, name.find('.'));
        ASSERT_TRUE(r.driver->GetContext()->savePng(dir.path + "/mine_" + stem + ".png"));
        jobs += " " + dir.path + "/" + name + ":" + std::to_string(w) + ":" + std::to_string(h);
        pictures.push_back(stem);
    }
    ASSERT_EQ(pictures.size(), 10u);
    const PythonOutput lo = runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + jobs);
    ASSERT_EQ(lo.status, 0) << lo.out;
    for (const std::string& stem : pictures)
    {
        const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/" + stem + ".png " + dir.path + "/mine_" + stem +
                                                          ".png --mad 12 --within 48 --share 0.90");
        std::printf("%s: %s", stem.c_str(), diff.out.c_str());
        EXPECT_EQ(diff.status, 0) << stem << ": " << diff.out;
    }
}

// Pictures of text written record by record (make_text_pictures.py) that
// were drawn wrongly: each plays whole and looks as LibreOffice draws it.
TEST(MfRender, TextRecordPicturesMatchLibreOfficeRendering)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_text_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    std::istringstream names(made.out);
    std::vector<std::string> pictures;
    std::string name, jobs;
    while (names >> name)
    {
        const std::vector<unsigned char> bytes = readFile(dir.path + "/" + name);
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h)) << name;
        MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), w, h);
        EXPECT_FALSE(r.malformed) << name;
        // The stem keeps the kind: the same picture comes as EMF and WMF.
        std::string stem = name;
        stem[stem.find('.')] = '_';
        ASSERT_TRUE(r.driver->GetContext()->savePng(dir.path + "/mine_" + stem + ".png"));
        const std::string copy = dir.path + "/" + stem + name.substr(name.find('.'));
        std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        jobs += " " + copy + ":" + std::to_string(w) + ":" + std::to_string(h);
        pictures.push_back(stem);
    }
    ASSERT_GE(pictures.size(), 2u);
    const PythonOutput lo = runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + jobs);
    ASSERT_EQ(lo.status, 0) << lo.out;
    for (const std::string& stem : pictures)
    {
        const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/" + stem + ".png " + dir.path + "/mine_" + stem +
                                                          ".png --mad 12 --within 48 --share 0.90");
        std::printf("%s: %s", stem.c_str(), diff.out.c_str());
        EXPECT_EQ(diff.status, 0) << stem << ": " << diff.out;
    }
}

// Raster operations written record by record (make_raster_pictures.py):
// each region takes the colour GDI's truth table gives it. LibreOffice
// paints these over instead (the white XOR line white, R2_NOT, R2_NOP and
// R2_MASKPEN fills in their brush, PATINVERT as nothing, DSTINVERT and
// QuickDraw's InvertRect as their brush or black), so GDI's and
// QuickDraw's own results are the reference.
TEST(MfRender, RasterOperationsCombineAsGdiDoes)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_raster_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    struct Probe
    {
        const char* picture;
        int x, y;
        uint32_t argb;
        const char* what;
    } probes[] = {
        {"rop2.wmf", 24, 20, 0xFF22FFFFu, "a white pen XORed onto red"},
        {"rop2.wmf", 72, 20, 0xFFFFFF22u, "a white pen XORed onto blue"},
        {"rop2.wmf", 24, 50, 0xFF22FFFFu, "R2_NOT over red"},
        {"rop2.wmf", 72, 50, 0xFFFFFF22u, "R2_NOT over blue"},
        {"rop2.wmf", 24, 80, 0xFFDD0000u, "R2_NOP: red as it was"},
        {"rop2.wmf", 72, 80, 0xFF000000u, "R2_MASKPEN: yellow AND blue"},
        {"blits.emf", 30, 30, 0xFF0028DCu, "the masked picture"},
        {"blits.emf", 8, 8, 0xFF00B000u, "the ground around it"},
        {"blits.emf", 78, 28, 0xFF00FFFFu, "PATINVERT of red on white"},
        {"blits.emf", 48, 76, 0xFF000000u, "DSTINVERT of white"},
        {"invert.pict", 10, 10, 0xFF23FFFFu, "red inverted"},
        {"invert.pict", 60, 10, 0xFF000000u, "white inverted"},
        {"invert.pict", 10, 60, 0xFFDC0000u, "red outside the inverted half"},
    };
    for (const Probe& p : probes)
    {
        const std::vector<unsigned char> bytes = readFile(dir.path + "/" + p.picture);
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h)) << p.picture;
        // The pictures at one pixel a unit (the QuickDraw one at 72).
        if (std::string(p.picture).find(".pict") != std::string::npos)
            w = h = 72;
        MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), w, h);
        ASSERT_TRUE(r.driver) << p.picture;
        EXPECT_FALSE(r.malformed) << p.picture;
        EXPECT_EQ(r.driver->GetContext()->pixel(p.x, p.y), p.argb) << p.picture << ": " << p.what;
    }
}

// A QuickDraw frame of one pixel around the whole picture, under a clip
// larger than the picture, and a bulleted line of Times: the frame drawn
// within the picture at its full size, the bullet a bullet, the text on the
// pen's baseline, as LibreOffice draws them.
TEST(MfRender, QuickDrawFrameAndTextMatchLibreOffice)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_raster_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::vector<unsigned char> bytes = readFile(dir.path + "/framed.pict");
    MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), 72, 72);
    ASSERT_TRUE(r.driver);
    EXPECT_FALSE(r.malformed);
    pg::Context& c = *r.driver->GetContext();
    // The frame on the outermost pixels, the picture's ground inside.
    EXPECT_EQ(c.pixel(0, 36), 0xFF000000u);
    EXPECT_EQ(c.pixel(71, 36), 0xFF000000u);
    EXPECT_EQ(c.pixel(36, 71), 0xFF000000u);
    EXPECT_EQ(c.pixel(2, 36), 0xFFFFFFC8u);
    ASSERT_TRUE(c.savePng(dir.path + "/mine_framed.png"));
    const PythonOutput lo =
        runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + " " + dir.path + "/framed.pict:72:72");
    ASSERT_EQ(lo.status, 0) << lo.out;
    const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/framed.png " + dir.path +
                                                      "/mine_framed.png --mad 12 --within 48 --share 0.90");
    std::printf("framed: %s", diff.out.c_str());
    EXPECT_EQ(diff.status, 0) << diff.out;
}

TEST(MfRender, EmfFrameOfNonSquarePixelsFillsItsBitmapAsLibreOfficeDoes)
{
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_raster_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::vector<unsigned char> bytes = readFile(dir.path + "/paper.emf");
    // 400 pixels wide, the height as render-metafile sets it from the
    // picture's own size (82 x 61).
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h));
    EXPECT_EQ(w, 82u);
    EXPECT_EQ(h, 61u);
    MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), 400, 298);
    ASSERT_TRUE(r.driver);
    pg::Context& c = *r.driver->GetContext();
    // The bars along the frame's right and bottom edges reach the last
    // column and row.
    EXPECT_EQ(c.pixel(399, 150), 0xFF000000u);
    EXPECT_EQ(c.pixel(398, 150), 0xFF000000u);
    EXPECT_EQ(c.pixel(200, 297), 0xFF000000u);
    ASSERT_TRUE(c.savePng(dir.path + "/mine_paper.png"));
    const PythonOutput lo =
        runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + " " + dir.path + "/paper.emf:400:298");
    ASSERT_EQ(lo.status, 0) << lo.out;
    const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/paper.png " + dir.path +
                                                      "/mine_paper.png --mad 4 --within 48 --share 0.97");
    std::printf("paper: %s", diff.out.c_str());
    EXPECT_EQ(diff.status, 0) << diff.out;
}

TEST(MfRender, SpacedCharactersLieWholePixelsFromTheLinesStart)
{
    // Two I's 5 units apart from x = 9, at 2.3 pixels a unit: the line's
    // start (20.7) goes to its nearest pixel and the second I lies
    // round(11.5) = 11 pixels after the first on the same pixels, as
    // LibreOffice draws it (rounding each I's own place gave 12).
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_raster_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::vector<unsigned char> bytes = readFile(dir.path + "/placed.emf");
    MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), 230, 230);
    ASSERT_TRUE(r.driver);
    pg::Context& c = *r.driver->GetContext();
    std::vector<int> inked;
    for (int x = 0; x < 230; ++x)
        for (int y = 0; y < 230; ++y)
            if ((c.pixel(x, y) >> 24) != 0)
            {
                inked.push_back(x);
                break;
            }
    ASSERT_GE(inked.size(), 2u);
    size_t second = 1;
    while (second < inked.size() && inked[second] == inked[second - 1] + 1)
        ++second;
    ASSERT_LT(second, inked.size());
    const int first = inked[0], step = inked[second] - first;
    EXPECT_EQ(step, 11);
    for (int y = 0; y < 230; ++y)
        for (int x = first; x < inked[second]; ++x)
            ASSERT_EQ(c.pixel(x, y), c.pixel(x + step, y)) << x << "," << y;
}

TEST(MfRender, PensNarrowerThanAPixelKeepTheirWidthAsLibreOfficeDrawsThem)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_raster_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::vector<unsigned char> bytes = readFile(dir.path + "/thin.emf");
    MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), 100, 100);
    ASSERT_TRUE(r.driver);
    pg::Context& c = *r.driver->GetContext();
    // How much of a pixel's width each line covers along row 30: pens of 2
    // and 3 units cover half and three quarters of a pixel; a pen of one
    // unit (a cosmetic pen, as GDI takes it) stays a pixel wide.
    const auto covered = [&](int from, int to) {
        double sum = 0;
        for (int x = from; x < to; ++x)
            sum += (c.pixel(x, 30) >> 24) / 255.0;
        return sum;
    };
    EXPECT_NEAR(covered(7, 14), 0.5, 0.08);
    EXPECT_NEAR(covered(26, 34), 0.75, 0.08);
    EXPECT_NEAR(covered(66, 74), 1.0, 0.08);
    ASSERT_TRUE(c.savePng(dir.path + "/mine_thin.png"));
    ZV_REQUIRE_TOOL("soffice");
    const PythonOutput lo =
        runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", dir.path + " " + dir.path + "/thin.emf:100:100");
    ASSERT_EQ(lo.status, 0) << lo.out;
    const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/thin.png " + dir.path +
                                                      "/mine_thin.png --mad 4.5 --within 48 --share 0.96");
    std::printf("thin: %s", diff.out.c_str());
    EXPECT_EQ(diff.status, 0) << diff.out;
}

TEST(MfRender, StretchedBitmapsAreSmoothInEveryStretchMode)
{
    // GDI samples under COLORONCOLOR; LibreOffice smooths bitmaps in every
    // mode, and so do we (its own WMF export asks for COLORONCOLOR).
    pgtest::useTestFonts();
    ZV_REQUIRE_TOOL("soffice");
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_raster_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::vector<unsigned char> bytes = readFile(dir.path + "/stretch.emf");
    MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), 96, 96);
    ASSERT_TRUE(r.driver);
    pg::Context& c = *r.driver->GetContext();
    // The checker's squares blend where they meet, in both halves.
    for (const int x : {24, 72})
    {
        const uint32_t middle = c.pixel(x, 38) & 0xFF;
        EXPECT_GT(middle, 40u) << x;
        EXPECT_LT(middle, 215u) << x;
    }
    ASSERT_TRUE(c.savePng(dir.path + "/mine_stretch.png"));
    const PythonOutput lo = runPythonScript("formats/metafile/driver/tests/lo_render_picture.py",
                                            dir.path + " " + dir.path + "/stretch.emf:96:96");
    ASSERT_EQ(lo.status, 0) << lo.out;
    const PythonOutput diff = zvtest::imageDiffOutput(dir.path + "/stretch.png " + dir.path +
                                                      "/mine_stretch.png --mad 4 --within 48 --share 0.97");
    std::printf("stretch: %s", diff.out.c_str());
    EXPECT_EQ(diff.status, 0) << diff.out;
}

TEST(MfRender, ClipRectanglesRegionSlotsAndViewportOffsetsAsGdiPlaysThem)
{
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("formats/metafile/driver/tests/make_raster_pictures.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::vector<unsigned char> bytes = readFile(dir.path + "/clipped.wmf");
    MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), 96, 96);
    ASSERT_TRUE(r.driver);
    EXPECT_FALSE(r.malformed);
    pg::Context& c = *r.driver->GetContext();
    const uint32_t green = 0xFF00C000u, blue = 0xFF0000FFu;
    struct Case
    {
        int x, y;
        uint32_t pixel;
        const char* what;
    } cases[] = {
        {20, 20, green, "rectangle inside IntersectClipRect"},
        {6, 6, 0, "rectangle outside IntersectClipRect"},
        {52, 68, green, "ellipse around the excluded rectangle"},
        {68, 68, 0, "ellipse inside the excluded rectangle"},
        {24, 80, blue, "brush made after a region without data"},
        {16, 64, green, "ellipse moved by OffsetViewportOrg"},
        {8, 8, 0, "ellipse's place before the move"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.pixel(k.x, k.y), k.pixel) << k.what;
}

// A clip stays where it was set on the device while the window origin
// moves under it, inside a saved context and after it (a picture that
// clips each box and then moves the origin for its text showed only the
// first box's text).
TEST(MfRender, ClipStaysOnTheDeviceWhenTheWindowOriginMoves)
{
    wmftest::Wmf w;
    w.placeable(0, 0, 100, 100, 96).header();
    w.rec(0x020C, {100, 100});             // window extent
    w.rec(0x02FA, {5, 0, 0, 0, 0});        // null pen (object 0)
    w.rec(0x012D, {0});
    w.rec(0x02FC, {0, 0x00FF, 0, 0});      // red brush (object 1)
    w.rec(0x012D, {1});
    w.rec(0x001E, {});                     // SaveDC
    w.rec(0x0416, {40, 40, 10, 10});       // clip to 10..40 at origin 0
    w.rec(0x020B, {-50, -50});             // origin (-50, -50): logical 0 is device 50
    w.rec(0x041B, {50, 50, -50, -50});     // covers the whole device
    w.rec(0x0127, {-1});                   // RestoreDC: no clip, origin 0
    w.rec(0x041B, {100, 100, 90, 90});
    w.eof();
    const std::vector<unsigned char> bytes = w.finish();
    MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), 96, 96);
    ASSERT_TRUE(r.driver);
    EXPECT_FALSE(r.malformed);
    pg::Context& c = *r.driver->GetContext();
    const uint32_t red = 0xFFFF0000u;
    struct Case
    {
        int x, y;
        uint32_t pixel;
        const char* what;
    } cases[] = {
        {20, 20, red, "inside the clip where it was set"},
        {5, 5, 0, "outside it"},
        {70, 70, 0, "where the clip would lie moved with the origin"},
        {95, 95, red, "after the restore, unclipped"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.pixel(k.x, k.y), k.pixel) << k.what;
}

// What an excluded rectangle leaves of the clip shows on all four sides of
// it at every scale: the pieces above and left of it run off to the left and
// top of the plane, and drawn more than a pixel per unit they once passed the
// rasteriser's range and clipped away everything they held.
TEST(MfRender, ExcludedRectangleLeavesAllFourSidesAtEveryScale)
{
    pgtest::useTestFonts();
    emftest::Emf emf;
    emf.header();
    emf.rec(39, {1, 0, 0x0000FF, 0}).rec(37, {1});   // red brush
    emf.rec(37, {0x80000008u});                       // null pen
    emf.rec(29, {30, 30, 60, 60});                    // ExcludeClipRect
    emf.rec(43, {10, 10, 90, 90}).eof();
    const std::vector<unsigned char> b = emf.finish();
    for (uint32_t side : {96u, 200u, 960u})
    {
        MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), side, side);
        ASSERT_TRUE(r.driver);
        pg::Context& c = *r.driver->GetContext();
        const double s = side / 96.0;
        const uint32_t red = 0xFFFF0000u;
        struct Case
        {
            double x, y;
            uint32_t pixel;
            const char* what;
        } cases[] = {
            {45, 20, red, "above the hole"},   {20, 45, red, "left of it"}, {75, 45, red, "right of it"},
            {45, 75, red, "below it"},         {15, 15, red, "top left corner"},
            {45, 45, 0, "inside the hole"},    {95, 95, 0, "outside the rectangle"},
        };
        for (const Case& k : cases)
            EXPECT_EQ(c.pixel(int(k.x * s), int(k.y * s)), k.pixel) << side << " pixels: " << k.what;
    }
}

// Curves joined to the current position draw at once outside a path, as
// GDI draws them: PolyBezierTo and the curve points of PolyDraw, each from
// (5, 50) through the controls (25, 10) and (75, 90) to (95, 50).
TEST(MfRender, CurvesFromTheCurrentPositionDrawOutsideAPath)
{
    pgtest::useTestFonts();
    struct Case
    {
        const char* what;
        bool polyDraw;
    } cases[] = {{"PolyBezierTo", false}, {"PolyDraw", true}};
    for (const Case& k : cases)
    {
        emftest::Emf emf;
        emf.header().rec(38, {1, 0, 3, 0, 0x000000}).rec(37, {1}); // black pen 3 wide
        if (k.polyDraw)
        {
            std::vector<unsigned char> body(16, 0);
            emftest::Emf points;
            points.put32(4);
            for (uint32_t v : {5u, 50u, 25u, 10u, 75u, 90u, 95u, 50u})
                points.put32(v);
            body.insert(body.end(), points.bytes.begin(), points.bytes.end());
            for (unsigned char t : {6, 4, 4, 4}) // move, then three curve points
                body.push_back(t);
            emf.raw(56, body);
        }
        else
            emf.rec(27, {5, 50}).rec(5, {0, 0, 0, 0, 3, 25, 10, 75, 90, 95, 50});
        const std::vector<unsigned char> b = emf.eof().finish();
        MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
        ASSERT_TRUE(r.driver);
        EXPECT_FALSE(r.malformed) << k.what;
        pg::Context& c = *r.driver->GetContext();
        EXPECT_EQ(c.pixel(50, 50), 0xFF000000u) << k.what << ": the curve's middle";
        EXPECT_NE(c.pixel(25, 38) >> 24, 0u) << k.what << ": a quarter along it";
        EXPECT_EQ(c.pixel(50, 20), 0u) << k.what << ": away from it";
    }
}

// ArcTo joins the current position (5, 90) by a line to the arc's own start
// (90, 50) on the circle of radius 40 round (50, 50), not to the radial
// point (94, 50), and runs on to (50, 10), which becomes the current
// position; outside a path it draws at once, and a LineTo to (90, 90) then
// starts at the arc's end.
TEST(MfRender, ArcToJoinsTheArcsStartAndEndsAtItsEnd)
{
    pgtest::useTestFonts();
    struct Case
    {
        const char* what;
        bool inPath;
    } cases[] = {{"in a path", true}, {"outside a path", false}};
    for (const Case& k : cases)
    {
        emftest::Emf emf;
        emf.header().rec(38, {1, 0, 3, 0, 0x000000}).rec(37, {1}); // black pen 3 wide
        if (k.inPath)
            emf.rec(59, {});
        emf.rec(27, {5, 90}).rec(55, {10, 10, 90, 90, 94, 50, 50, 0});
        if (k.inPath)
            emf.rec(60, {}).rec(64, {0, 0, 0, 0});
        else
            emf.rec(54, {90, 90});
        const std::vector<unsigned char> b = emf.eof().finish();
        MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
        ASSERT_TRUE(r.driver);
        EXPECT_FALSE(r.malformed) << k.what;
        pg::Context& c = *r.driver->GetContext();
        EXPECT_EQ(c.pixel(47, 70), 0xFF000000u) << k.what << ": the joining line";
        EXPECT_NE(c.pixel(78, 22) >> 24, 0u) << k.what << ": the arc";
        EXPECT_EQ(c.pixel(92, 50), 0u) << k.what << ": beside the arc's start, towards the radial point";
        if (!k.inPath)
            EXPECT_EQ(c.pixel(70, 50), 0xFF000000u) << k.what << ": the line from the arc's end";
    }
}

TEST(MfRender, FixturesDrawWithPlainEmfRecords)
{
    std::string files;
    for (const char* name : kDrawings)
        files += " " + fixture(std::string(name) + ".emf");
    const PythonOutput r = runPythonScript("formats/metafile/driver/tests/list_emf_records.py", files);
    EXPECT_EQ(r.status, 0) << r.out;
    // The text and picture drawings hold the font, alignment, text and bitmap
    // records under test.
    const std::string needed = " " + fixture("text.emf:82,22,84") + " " + fixture("textstyles.emf:82,22,84") +
                               " " + fixture("picture.emf:81") + " " + fixture("text.wmf:763,302,2610") + " " +
                               fixture("textstyles.wmf:763,302,2610") + " " + fixture("picture.wmf:3907");
    const PythonOutput n = runPythonScript("formats/metafile/driver/tests/needed_records.py", needed);
    EXPECT_EQ(n.status, 0) << n.out;
}

TEST(MfRender, MalformedVariantsEndAsSpecified)
{
    pgtest::useTestFonts();
    struct Source
    {
        const char* script;
        const char* base;
        const char* extension;
        int variants;
    } sources[] = {
        {"make_malformed_emf.py", "polygons.emf", ".emf", 17},
        {"make_malformed_wmf.py", "placeable.wmf", ".wmf", 15},
    };
    for (const Source& source : sources)
    {
        pgtest::TempDir dir;
        const PythonOutput made = runPythonScript(std::string("formats/metafile/driver/tests/") + source.script,
                                                  fixture(source.base) + " " + dir.path);
        ASSERT_EQ(made.status, 0) << made.out;
        std::istringstream lines(made.out);
        std::string name, outcome;
        int count = 0;
        while (lines >> name >> outcome)
        {
            ++count;
            const std::vector<unsigned char> bytes = readFile(dir.path + "/" + name + source.extension);
            bool malformed = false;
            int32_t code = 0;
            try
            {
                malformed = MfRender::renderMetafile(bytes.data(), bytes.size(), 64, 48).malformed;
            }
            catch (const CsException& e)
            {
                code = e.m_code;
            }
            EXPECT_EQ(code, outcome == "9001" ? 9001 : 0) << name;
            EXPECT_EQ(malformed, outcome == "9007") << name;
        }
        EXPECT_EQ(count, source.variants);
    }
}

TEST(MfRender, NotAMetafileAndTheFrameSize)
{
    const unsigned char junk[64] = {1, 2, 3};
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(MfRender::pictureSize(junk, sizeof junk, w, h));
    try
    {
        MfRender::renderMetafile(junk, sizeof junk, 10, 10);
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 9005);
    }

    // A frame of 10 x 5 cm, and one so large it is capped with its aspect.
    emftest::Emf emf;
    emf.header(0, 0, 10000, 5000).eof();
    std::vector<unsigned char> b = emf.finish();
    ASSERT_TRUE(MfRender::pictureSize(b.data(), b.size(), w, h));
    EXPECT_EQ(w, 378u);
    EXPECT_EQ(h, 189u);
    emftest::Emf big;
    big.header(0, 0, 2000000000, 1000000000).eof();
    b = big.finish();
    ASSERT_TRUE(MfRender::pictureSize(b.data(), b.size(), w, h));
    EXPECT_LE(uint64_t(w) * h, MfiPhoneGdiDeviceDriver::kMaxBitmapPixels);
    EXPECT_NEAR(double(w) / h, 2.0, 0.01);
}

TEST(MfRender, DrawsYDownAndLeavesTheRestTransparent)
{
    pgtest::useTestFonts();
    // A red rectangle over the top-left quarter of a 96 x 96 frame.
    emftest::Emf emf;
    emf.header().rec(39, {1, 0, 0x0000FF, 0}).rec(37, {1}).rec(37, {0x80000008u}).rec(43, {0, 0, 48, 48}).eof();
    const std::vector<unsigned char> b = emf.finish();
    MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
    pg::Context& c = *r.driver->GetContext();
    EXPECT_EQ(c.width(), 96);
    EXPECT_EQ(c.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(c.pixel(80, 80), 0u);
    EXPECT_EQ(c.pixel(10, 80), 0u);
}

// QuickDraw pictures: the generated files draw through the PICT reader, and
// malformed ones end with their code within a second.
TEST(MfRender, PictPicturesAndMalformedVariants)
{
    pgtest::useTestFonts();
    const std::string data = std::string(ZV_SOURCE_DIR) + "/formats/metafile/pict/tests/data/";
    struct Picture
    {
        const char* name;
        uint32_t width, height;
    } pictures[] = {{"bitmap_v1.pict", 21, 11}, {"indexed_v2.pict", 27, 13}, {"direct_v2.pict", 16, 8}};
    for (const Picture& p : pictures)
    {
        const std::vector<unsigned char> bytes = readFile(data + p.name);
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(MfRender::pictureSize(bytes.data(), bytes.size(), w, h)) << p.name;
        EXPECT_EQ(w, p.width) << p.name;
        EXPECT_EQ(h, p.height) << p.name;
        EXPECT_EQ(codeOf([&] { MfRender::renderMetafile(bytes.data(), bytes.size(), w, h); }), 0) << p.name;
    }
    pgtest::TempDir dir;
    const PythonOutput made =
        runPythonScript("formats/metafile/pict/tests/make_malformed_pict.py", dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    std::istringstream lines(made.out);
    std::string name, outcome;
    int count = 0;
    while (lines >> name >> outcome)
    {
        ++count;
        const std::vector<unsigned char> bytes = readFile(dir.path + "/" + name + ".pict");
        const int32_t code = codeOf([&] { MfRender::renderMetafile(bytes.data(), bytes.size(), 64, 48); });
        EXPECT_EQ(code, outcome == "ok" ? 0 : std::stoi(outcome)) << name;
    }
    EXPECT_EQ(count, 9);
}

namespace {

// A picture of 96 x 96 pixels whose logical unit is 0.01 mm, as LibreOffice
// writes them (2540 units to the inch).
emftest::Emf himetricPicture()
{
    emftest::Emf emf;
    emf.header().rec(17, {8}).rec(9, {2540, 2540}).rec(11, {96, 96});
    return emf;
}

// EMR_EXTCREATEFONTINDIRECTW as object 2: 4 mm high, underlined or not.
std::vector<unsigned char> fontBody(bool underline, const char* face = "Liberation Sans")
{
    std::vector<unsigned char> b(324, 0);
    b[0] = 2;
    const uint32_t height = uint32_t(-400);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<unsigned char>(height >> (8 * i));
    b[20] = 400 & 0xFF, b[21] = 400 >> 8;
    b[25] = underline ? 1 : 0;
    for (size_t i = 0; face[i] && i < 31; ++i)
        b[32 + 2 * i] = static_cast<unsigned char>(face[i]);
    return b;
}

// EMR_EXTTEXTOUTW of four units ("HHHH") at (300, 800), with options and
// their rectangle.
std::vector<unsigned char> textBody(uint32_t options = 0, std::initializer_list<int32_t> rect = {0, 0, 0, 0},
                                    std::initializer_list<uint16_t> units = {'H', 'H', 'H', 'H'})
{
    std::vector<unsigned char> b(76, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(0, 300), put(4, 800), put(8, 2300), put(12, 1400); // bounds
    put(28, 300), put(32, 800), put(36, 4), put(40, 76); // reference, count, string offset
    put(44, options);
    size_t at = 48;
    for (int32_t v : rect)
        put(at, uint32_t(v)), at += 4;
    size_t unit = 68;
    for (uint16_t u : units)
        b[unit] = static_cast<unsigned char>(u), b[unit + 1] = static_cast<unsigned char>(u >> 8), unit += 2;
    return b;
}

int opaquePixels(pg::Context& c, int fromX = 0)
{
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = fromX; x < c.width(); ++x)
            n += (c.pixel(x, y) >> 24) >= 128;
    return n;
}

} // namespace

TEST(MfRender, HairlinesShowAtFineLogicalUnits)
{
    pgtest::useTestFonts();
    // A width-0 red pen framing (500, 500)-(2000, 2000) without fill: its
    // border is one pixel about x = 18.9 and y = 18.9, whatever the mapping.
    emftest::Emf emf = himetricPicture();
    emf.rec(38, {1, 0, 0, 0, 0x0000FF}).rec(37, {1}).rec(37, {0x80000005u}).rec(43, {500, 500, 2000, 2000}).eof();
    std::vector<unsigned char> b = emf.finish();
    MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
    pg::Context& c = *r.driver->GetContext();
    auto strongest = [&](int x0, int y0, int dx, int dy) {
        uint32_t best = 0;
        for (int i = -2; i <= 2; ++i)
            best = std::max(best, (c.pixel(x0 + i * dx, y0 + i * dy) >> 16) & 0xFF);
        return best;
    };
    EXPECT_GE(strongest(19, 47, 1, 0), 128u) << "left border";
    EXPECT_GE(strongest(76, 47, 1, 0), 128u) << "right border";
    EXPECT_GE(strongest(47, 19, 0, 1), 128u) << "top border";
    EXPECT_EQ(c.pixel(47, 47), 0u) << "inside";

    // The text flow's underline: underlined text has a row of pixels more.
    int pixels[2] = {0, 0};
    for (int underline = 0; underline < 2; ++underline)
    {
        emftest::Emf t = himetricPicture();
        t.rec(18, {1}).raw(82, fontBody(underline != 0)).rec(37, {2}).raw(84, textBody()).eof();
        b = t.finish();
        MfRender::Result rt = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
        pixels[underline] = opaquePixels(*rt.driver->GetContext());
    }
    EXPECT_GT(pixels[0], 50);
    EXPECT_GE(pixels[1] - pixels[0], 20);
}

// A symbol font draws its codes' symbols, never the letters of the same
// codes; codes the font leaves empty draw nothing.
TEST(MfRender, SymbolFontCodesWithoutCharacterDrawNothing)
{
    pgtest::useTestFonts();
    auto pixels = [](const char* face, std::initializer_list<uint16_t> units) {
        emftest::Emf t = himetricPicture();
        t.rec(18, {1}).raw(82, fontBody(false, face)).rec(37, {2}).raw(84, textBody(0, {0, 0, 0, 0}, units));
        std::vector<unsigned char> b = t.eof().finish();
        MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
        return opaquePixels(*r.driver->GetContext());
    };
    EXPECT_EQ(pixels("Wingdings", {0x7F, 0xF07F, 0x09, 0x7F}), 0);
    EXPECT_EQ(pixels("Symbol", {0x80, 0xF09F, 0xFF, 0xF0FF}), 0);
    EXPECT_EQ(pixels("Wingdings 3", {0xF1, 0xF0FE, 0x0D, 0x7F}), 0);
    EXPECT_GT(pixels("Liberation Sans", {0x7F, 0xF07F, 0x80, 'H'}), 20);
    // Wingdings' filled square (n) covers more than the letter would.
    EXPECT_GT(pixels("Wingdings", {'n', 'n', 'n', 'n'}), pixels("Liberation Sans", {'n', 'n', 'n', 'n'}) * 3 / 2);
}

TEST(MfRender, TextOpaqueAndClippingRectangles)
{
    pgtest::useTestFonts();
    auto render = [](uint32_t options, std::initializer_list<int32_t> rect, int fromX) {
        // Transparent background mode, a green background colour.
        emftest::Emf t = himetricPicture();
        t.rec(18, {1}).rec(25, {0x00FF00}).raw(82, fontBody(false)).rec(37, {2}).raw(84, textBody(options, rect));
        std::vector<unsigned char> b = t.eof().finish();
        MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
        pg::Context& c = *r.driver->GetContext();
        return std::make_pair(opaquePixels(c, fromX), c.pixel(87, 49));
    };
    // Opaque: the rectangle (200, 700)-(2400, 1400), about pixels 8..90 x
    // 26..52, is green beside the text whatever the background mode.
    EXPECT_EQ(render(2, {200, 700, 2400, 1400}, 0).second, 0xFF00FF00u);
    EXPECT_EQ(render(0, {200, 700, 2400, 1400}, 0).second, 0u);
    // Clipped to x < 900 (pixel 34): nothing right of pixel 36; unclipped,
    // the text goes on there.
    EXPECT_EQ(render(4, {0, 0, 900, 2540}, 36).first, 0);
    EXPECT_GT(render(0, {0, 0, 900, 2540}, 36).first, 20);
    // Option 0x100: the record has no rectangle, so none applies.
    EXPECT_GT(render(0x104, {0, 0, 900, 2540}, 36).first, 20);
}

TEST(MfRender, BitBltWithoutBitmapFillsByItsRasterOperation)
{
    pgtest::useTestFonts();
    // EMR_BITBLT without source (how PatBlt is recorded) at (x, y), 20 x 20.
    auto patBlt = [](emftest::Emf& e, uint32_t x, uint32_t y, uint32_t rop) {
        e.rec(76, {0, 0, 0, 0, x, y, 20, 20, rop, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    };
    emftest::Emf emf;
    emf.header().rec(39, {1, 0, 0x0000FF, 0}).rec(37, {1});
    patBlt(emf, 5, 5, 0x00F00021);  // PATCOPY: the red brush
    patBlt(emf, 35, 5, 0x00000042); // BLACKNESS
    patBlt(emf, 65, 5, 0x00FF0062); // WHITENESS
    patBlt(emf, 5, 50, 0x00CC0020); // SRCCOPY without source: nothing
    patBlt(emf, 35, 50, 0x005A0049); // PATINVERT: the red brush XOR the white page, cyan
    patBlt(emf, 65, 50, 0x00550009); // DSTINVERT: the white page black
    std::vector<unsigned char> b = emf.eof().finish();
    MfRender::Result r = MfRender::renderMetafile(b.data(), b.size(), 96, 96);
    pg::Context& c = *r.driver->GetContext();
    EXPECT_EQ(c.pixel(15, 15), 0xFFFF0000u);
    EXPECT_EQ(c.pixel(45, 15), 0xFF000000u);
    EXPECT_EQ(c.pixel(75, 15), 0xFFFFFFFFu);
    EXPECT_EQ(c.pixel(15, 60), 0u);
    EXPECT_EQ(c.pixel(45, 60), 0xFF00FFFFu);
    EXPECT_EQ(c.pixel(75, 60), 0xFF000000u);
    EXPECT_EQ(c.pixel(30, 15), 0u);
}

}  // namespace mf_render_test
