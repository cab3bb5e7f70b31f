// The platform 2-D layer: pixels of basic scenes against an independent
// computation, images, paths, fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/PgPath.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace pg_context_test {

using namespace pg;

// Fonts come from the pinned folders only, before any test asks for one.
static const bool g_fontsPinned = (pgtest::useTestFonts(), true);

namespace {

const Rgba kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 128 / 255.0, 0, 1}, kBlack{0, 0, 0, 1},
    kWhite{1, 1, 1, 1};

// A 64 x 64 context drawn y-down in pixels.
std::unique_ptr<Context> topDown()
{
    std::unique_ptr<Context> c = Context::createBitmap(64, 64);
    c->translateCTM(0, 64);
    c->scaleCTM(1, -1);
    return c;
}

} // namespace

TEST(PgContext, ScenesMatchIndependentPixels)
{
    pgtest::TempDir dir;
    ASSERT_EQ(runPythonScript("platform/graphics/tests/expected_scenes.py", dir.path).status, 0);

    struct Scene
    {
        const char* name;
        void (*draw)(Context&);
    } scenes[] = {
        {"rect",
         [](Context& c) {
             c.setFillColor(kRed);
             c.fillRect({10, 10, 40, 30});
         }},
        {"ring",
         [](Context& c) {
             c.setFillColor(kBlue);
             c.addRect({8, 8, 48, 48});
             c.addRect({24, 24, 16, 16});
             c.drawPath(DrawMode::EoFill);
         }},
        {"ellipse",
         [](Context& c) {
             c.clipToRect({0, 0, 32, 64});
             c.setFillColor(kGreen);
             c.fillEllipseInRect({8, 8, 40, 40});
         }},
        {"gradient",
         [](Context& c) { c.drawLinearGradient(Gradient(kRed, kBlue), {0, 32}, {64, 32}, true, true); }},
        {"pattern",
         [](Context& c) {
             // The cell stays in base space whatever the transform.
             c.scaleCTM(2, 3);
             c.setFillPattern(Pattern::create({0, 0, 8, 8}, [](Context& cell) {
                 cell.setFillColor(kWhite);
                 cell.fillRect({0, 0, 8, 8});
                 cell.setFillColor(kBlack);
                 cell.fillRect({0, 0, 4, 4});
             }));
             c.fillRect({0, 0, 32, 22});
         }},
    };
    for (const Scene& s : scenes)
    {
        std::unique_ptr<Context> c = topDown();
        s.draw(*c);
        const std::string mine = dir.path + "/ours-" + s.name + ".png";
        ASSERT_TRUE(c->savePng(mine));
        const PythonOutput r = zvtest::imageDiffOutput(dir.path + "/" + s.name + ".png " + mine + " --exact");
        EXPECT_EQ(r.status, 0) << s.name << ": " << r.out;
    }
}

// A linear gradient paints before its start and past its end only where
// that end is extended, whatever the direction, the transform or how far
// from the bitmap the ends lie. Probes: before the start, the middle, past
// the end; 0 = nothing painted, 'r' red, 'b' blue, 'm' a mix.
TEST(PgContext, LinearGradientExtendsOnlyTheEndsAsked)
{
    struct Case
    {
        const char* name;
        Point start, end;
        double unit; // user units per pixel
        bool extendStart, extendEnd;
        Point probes[3];
        const char* want;
    } cases[] = {
        {"down, neither", {0, 16}, {0, 48}, 1, false, false, {{32, 4}, {32, 32}, {32, 60}}, "0m0"},
        {"down, start", {0, 16}, {0, 48}, 1, true, false, {{32, 4}, {32, 32}, {32, 60}}, "rm0"},
        {"down, end", {0, 16}, {0, 48}, 1, false, true, {{32, 4}, {32, 32}, {32, 60}}, "0mb"},
        {"down, both", {0, 16}, {0, 48}, 1, true, true, {{32, 4}, {32, 32}, {32, 60}}, "rmb"},
        {"up, start", {0, 48}, {0, 16}, 1, true, false, {{32, 60}, {32, 32}, {32, 4}}, "rm0"},
        {"diagonal, start", {16, 16}, {48, 48}, 1, true, false, {{4, 4}, {32, 32}, {60, 60}}, "rm0"},
        {"diagonal, end", {16, 16}, {48, 48}, 1, false, true, {{4, 4}, {32, 32}, {60, 60}}, "0mb"},
        // Drawn in units of 100 pixels, then of 1/100 of a pixel.
        {"scaled up, start", {0, 0.16}, {0, 0.48}, 0.01, true, false, {{32, 4}, {32, 32}, {32, 60}}, "rm0"},
        {"scaled down, end", {0, 1600}, {0, 4800}, 100, false, true, {{32, 4}, {32, 32}, {32, 60}}, "0mb"},
        // The start a billion pixels above: the bitmap lies inside the
        // gradient, near its end.
        {"far start", {0, -1e9}, {0, 48}, 1, false, false, {{32, 4}, {32, 32}, {32, 60}}, "bb0"},
        {"far start, end", {0, -1e9}, {0, 48}, 1, false, true, {{32, 4}, {32, 32}, {32, 60}}, "bbb"},
    };
    for (const Case& k : cases)
    {
        std::unique_ptr<Context> c = topDown();
        c->scaleCTM(1 / k.unit, 1 / k.unit);
        c->drawLinearGradient(Gradient(kRed, kBlue), k.start, k.end, k.extendStart, k.extendEnd);
        std::string got;
        for (const Point& p : k.probes)
        {
            const uint32_t px = c->pixel(int(p.x), int(p.y));
            const int a = int(px >> 24), r = int((px >> 16) & 0xFF), b = int(px & 0xFF);
            got += a == 0 ? '0' : a != 255 ? '?' : r > 240 ? 'r' : b > 240 ? 'b' : r > 60 && b > 60 ? 'm' : '?';
        }
        EXPECT_EQ(got, k.want) << k.name;
    }
}

// A shadow is cast by the whole drawing, the clip bounding the drawing and
// its shadow together: a ring drawn just outside the clip throws its shadow
// inside (the inner shadow of wells and fields), and nothing of the ring
// itself shows.
TEST(PgContext, ShadowOfADrawingOutsideTheClipFallsInside)
{
    std::unique_ptr<Context> c = topDown();
    c->clipToRect({16, 16, 32, 32});
    c->setShadow({0, -4}, 0, kBlack); // four pixels down
    c->setFillColor(kRed);
    c->addRect({8, 8, 48, 48});
    c->addRect({16, 16, 32, 32});
    c->drawPath(DrawMode::EoFill);
    for (int y : {16, 19})
        EXPECT_EQ(c->pixel(32, y), 0xFF000000u) << "shadow of the ring's top at row " << y;
    for (const Point p : {Point{32, 20}, Point{32, 40}, Point{20, 47}, Point{32, 12}, Point{10, 32}, Point{32, 52}})
        EXPECT_EQ(c->pixel(int(p.x), int(p.y)), 0u) << p.x << "," << p.y;
}

TEST(PgContext, BitmapStartsTransparentAndBottomUp)
{
    std::unique_ptr<Context> c = Context::createBitmap(8, 4);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pixel(0, 0), 0u);
    EXPECT_EQ(c->stride(), 32);
    c->setFillColor(kRed);
    c->fillRect({0, 0, 1, 1}); // y up: the bottom-left pixel
    EXPECT_EQ(c->pixel(0, 3), 0xFFFF0000u);
    EXPECT_EQ(c->pixel(0, 0), 0u);
    const Affine m = c->getCTM();
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.d, 1);
    EXPECT_FALSE(Context::createBitmap(0, 5));
    EXPECT_FALSE(Context::createBitmap(5, 40000));
}

TEST(PgContext, ThinStrokesSnapToWholePixels)
{
    // A vertical line 0.8 wide at x = 10.3 and a dashed one at x = 4.7:
    // snapped, each covers its pixel column fully and nothing beside it;
    // unsnapped, it blurs over two. Scaled by 2 (1.6 wide) a line is not
    // thin and is drawn as it is.
    for (bool snap : {false, true})
    {
        std::unique_ptr<Context> c = Context::createBitmap(32, 16);
        ASSERT_TRUE(c);
        c->setSnapsThinStrokes(snap);
        c->setStrokeColor(kRed);
        c->setLineWidth(0.8);
        c->moveTo(10.3, 2);
        c->lineTo(10.3, 14);
        c->strokePath();
        c->setLineDash(0, {4, 4});
        c->moveTo(4.7, 0);
        c->lineTo(4.7, 16);
        c->strokePath();
        if (snap)
        {
            EXPECT_EQ(c->pixel(10, 8), 0xFFFF0000u);
            EXPECT_EQ(c->pixel(9, 8), 0u);
            EXPECT_EQ(c->pixel(11, 8), 0u);
            // Dashes of 4 pixels from the bottom (y up): rows 12..15 drawn,
            // 8..11 not.
            EXPECT_EQ(c->pixel(4, 13), 0xFFFF0000u);
            EXPECT_EQ(c->pixel(4, 9), 0u);
        }
        else
            EXPECT_NE(c->pixel(10, 8), 0xFFFF0000u);
        c->save();
        c->scaleCTM(2, 2);
        c->setLineDash(0, {});
        c->moveTo(10.3, 1);
        c->lineTo(10.3, 7);
        c->strokePath();
        c->restore();
        // 19.8 to 21.4: the column beside the covered one is partly inked.
        EXPECT_NE(c->pixel(21, 8), 0xFFFF0000u) << snap;
        EXPECT_NE(c->pixel(21, 8), 0u) << snap;
    }
}

TEST(PgContext, ThinStrokesShiftHalfAPixel)
{
    // Shifted, a line 0.8 wide is drawn a pixel wide half a pixel right of
    // its points: at x = 10 it covers column 10 alone, at x = 10.25 three
    // quarters of column 10 and a quarter of 11 (smoothed, not snapped).
    // A snapping context keeps snapping; a line 1.6 wide is not thin.
    std::unique_ptr<Context> c = Context::createBitmap(40, 16);
    ASSERT_TRUE(c);
    c->setShiftsThinStrokes(true);
    c->setStrokeColor(kRed);
    c->setLineWidth(0.8);
    const auto line = [&c](double x, double y0, double y1) {
        c->moveTo(x, y0);
        c->lineTo(x, y1);
        c->strokePath();
    };
    line(10, 2, 14);
    line(20.25, 2, 14);
    c->save();
    c->setSnapsThinStrokes(true);
    line(30.25, 2, 14);
    c->restore();
    EXPECT_EQ(c->pixel(10, 8), 0xFFFF0000u);
    EXPECT_EQ(c->pixel(9, 8), 0u);
    EXPECT_EQ(c->pixel(11, 8), 0u);
    const uint32_t left = c->pixel(20, 8) >> 24, right = c->pixel(21, 8) >> 24;
    EXPECT_NEAR(191, int(left), 8);
    EXPECT_NEAR(64, int(right), 8);
    EXPECT_EQ(c->pixel(30, 8), 0xFFFF0000u);
    EXPECT_EQ(c->pixel(31, 8), 0u);
    c->save();
    c->scaleCTM(2, 2);
    line(2.5, 1, 7);
    c->restore();
    // 4.2 to 5.8, as it is: column 4 partly inked, not shifted into 5 and 6.
    EXPECT_NE(c->pixel(4, 8), 0u);
    EXPECT_EQ(c->pixel(6, 8), 0u);
}

// Two fills meeting on an edge inside a pixel column (x = 10.4) leave a
// light seam there when smoothed; with fill edges snapped the column is
// wholly one of them and each fill keeps its colour. A turned rectangle is
// filled as it is; the path stays for the stroke that follows.
TEST(PgContext, SnappedFillEdgesLeaveNoSeam)
{
    const auto draw = [](bool snap) {
        std::unique_ptr<Context> c = Context::createBitmap(40, 16);
        c->setSnapsFillEdges(snap);
        c->setFillColor(kRed);
        c->fillRect({2.2, 2, 8.2, 12});
        c->fillRect({10.4, 2, 8.3, 12});
        return c;
    };
    std::unique_ptr<Context> smoothed = draw(false), snapped = draw(true);
    // Smoothed, the shared column is 0.6 and then 0.4 covered: the page
    // shows through a quarter of it.
    EXPECT_NEAR(194, int(smoothed->pixel(10, 8) >> 24), 4);
    EXPECT_EQ(snapped->pixel(10, 8), 0xFFFF0000u);
    // The outer edges go to the nearest pixel corner: 2.2 to 2, 18.7 to 19.
    EXPECT_EQ(snapped->pixel(2, 8), 0xFFFF0000u);
    EXPECT_EQ(snapped->pixel(18, 8), 0xFFFF0000u);
    EXPECT_EQ(snapped->pixel(1, 8), 0u);
    EXPECT_EQ(snapped->pixel(19, 8), 0u);

    std::unique_ptr<Context> c = Context::createBitmap(40, 16);
    c->setSnapsFillEdges(true);
    c->setFillColor(kRed);
    c->setStrokeColor(kBlue);
    c->setLineWidth(1);
    c->addRect({10.5, 4.5, 6, 6});
    c->drawPath(DrawMode::FillStroke);
    // The fill snapped to 11..17 (x) under a stroke drawn through 10.5.
    EXPECT_EQ(c->pixel(11, 7), 0xFFFF0000u);
    EXPECT_EQ(c->pixel(10, 7), 0xFF0000FFu);
    c->save();
    c->translateCTM(30, 8);
    c->concatCTM(Affine{std::cos(0.5), std::sin(0.5), -std::sin(0.5), std::cos(0.5), 0, 0});
    c->setFillColor(kGreen);
    c->fillRect({-2.3, -2.3, 4.6, 4.6});
    c->restore();
    // Turned, its edges are smoothed: some pixel near a corner is partly
    // covered.
    bool partial = false;
    for (int y = 3; y < 14; ++y)
        for (int x = 25; x < 36; ++x)
        {
            const uint32_t a = c->pixel(x, y) >> 24;
            partial = partial || (a > 0 && a < 255);
        }
    EXPECT_TRUE(partial);
}

TEST(PgContext, ThinStrokesCentredKeepTheirShade)
{
    // Centred, a line 0.5 wide at x = 10 (between two pixel columns) is
    // drawn through the centre of column 10 at its own width: half its
    // opacity there, nothing beside it; a line 1.2 wide is not thin and
    // spreads as it is; a snapping context still snaps.
    std::unique_ptr<Context> c = Context::createBitmap(40, 16);
    ASSERT_TRUE(c);
    c->setCentresThinStrokes(true);
    c->setStrokeColor(kRed);
    const auto line = [&c](double width, double x) {
        c->setLineWidth(width);
        c->moveTo(x, 2);
        c->lineTo(x, 14);
        c->strokePath();
    };
    line(0.5, 10);
    line(1.2, 20);
    c->save();
    c->setSnapsThinStrokes(true);
    line(0.5, 30);
    c->restore();
    EXPECT_NEAR(128, int(c->pixel(10, 8) >> 24), 8);
    EXPECT_EQ(c->pixel(9, 8), 0u);
    EXPECT_EQ(c->pixel(11, 8), 0u);
    EXPECT_NE(c->pixel(19, 8), 0u);
    EXPECT_NE(c->pixel(20, 8), 0u);
    EXPECT_EQ(c->pixel(30, 8), 0xFFFF0000u);
    EXPECT_EQ(c->pixel(31, 8), 0u);
}

TEST(PgContext, CurrentContextStack)
{
    std::unique_ptr<Context> a = Context::createBitmap(2, 2), b = Context::createBitmap(2, 2);
    EXPECT_EQ(currentContext(), nullptr);
    pushContext(a.get());
    pushContext(b.get());
    EXPECT_EQ(currentContext(), b.get());
    popContext();
    EXPECT_EQ(currentContext(), a.get());
    popContext();
    popContext(); // one pop too many is harmless
    EXPECT_EQ(currentContext(), nullptr);
}

TEST(PgContext, ImagesAreDrawnUprightWhereYPointsUp)
{
    // A 2 x 2 image: red top row, blue bottom row.
    const unsigned char px[16] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    ImageRef img = Image::fromArgb32(px, 2, 2, 8);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(0, 0), 0xFFFF0000u);
    std::unique_ptr<Context> c = Context::createBitmap(2, 2);
    c->drawImage({0, 0, 2, 2}, img.get());
    EXPECT_EQ(c->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(c->pixel(1, 1), 0xFF0000FFu);

    ImageRef bottom = img->subImage({0, 1, 2, 1});
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->height(), 1);
    EXPECT_EQ(bottom->pixel(1, 0), 0xFF0000FFu);
    EXPECT_FALSE(img->subImage({5, 5, 1, 1}));
    ImageRef snap = c->snapshot();
    EXPECT_EQ(snap->pixel(1, 1), 0xFF0000FFu);
}

// The PNG writer codes runs of a repeated byte and single bytes apart: rows
// of one colour (runs longer than one match, with remainders of 1 and 2),
// runs of every short length, noise, transparent and half-transparent
// pixels, and a row repeating the one above, must all come back as they were
// drawn.
TEST(PgContext, PngKeepsEveryPixel)
{
    pgtest::TempDir dir;
    for (const int width : {1, 7, 97, 1031})
    {
        // Rows 5 and 6 alike: a row like the one above it.
        const int height = 7;
        std::unique_ptr<Context> c = Context::createBitmap(width, height);
        ASSERT_TRUE(c);
        c->flush();
        unsigned char* data = c->data();
        uint32_t noise = 12345;
        for (int y = 0; y < height; ++y)
        {
            int runLeft = 0, runLength = 0;
            uint32_t runPixel = 0;
            for (int x = 0; x < width; ++x)
            {
                noise = noise * 1103515245u + 12345u;
                uint32_t px = 0;
                switch (y)
                {
                case 0: px = 0xFF336699u; break;
                case 1: px = (noise >> 8) | 0xFF000000u; break;
                case 2:
                    // Runs of 1, 2, 3 ... pixels, each a new colour.
                    if (runLeft == 0)
                    {
                        runLeft = ++runLength;
                        runPixel = 0xFF000000u | (noise >> 8);
                    }
                    --runLeft;
                    px = runPixel;
                    break;
                case 3: px = x % 3 == 0 ? 0u : 0xFFFFFFFFu; break;
                case 4:
                {
                    // Premultiplied: no colour above its alpha.
                    const uint32_t a = 1 + (noise >> 24) % 254, r = (noise >> 8) % (a + 1);
                    px = (a << 24) | (r << 16) | ((a / 2) << 8) | (a / 3);
                    break;
                }
                default: px = 0xFF000000u | uint32_t(x % 256 == 0 ? 1 : 0); break;
                }
                std::memcpy(data + size_t(y) * size_t(c->stride()) + 4 * size_t(x), &px, 4);
            }
        }
        c->markDirty();
        const std::string path = dir.path + "/runs.png";
        ASSERT_TRUE(c->savePng(path));
        std::ifstream f(path, std::ios::binary);
        std::vector<unsigned char> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ImageRef img = Image::fromPng(png.data(), png.size());
        ASSERT_TRUE(img) << width;
        ASSERT_EQ(img->width(), width);
        ASSERT_EQ(img->height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(img->pixel(x, y), c->pixel(x, y)) << width << " wide, at " << x << "," << y;
    }
}

TEST(PgImage, DecodersAndLimits)
{
    std::unique_ptr<Context> c = Context::createBitmap(3, 2);
    c->setFillColor({0, 1, 0, 0.5});
    c->fillRect({0, 0, 3, 2});
    pgtest::TempDir dir;
    const std::string path = dir.path + "/g.png";
    ASSERT_TRUE(c->savePng(path));
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageRef img = Image::fromPng(png.data(), png.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 3);
    EXPECT_EQ((img->pixel(2, 1) >> 24), 0x80u);
    int w = 0, h = 0;
    EXPECT_TRUE(Image::peekSize(png.data(), png.size(), w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // Truncated, garbage and oversized headers give no image.
    for (size_t cut : {size_t(0), size_t(8), size_t(30), size_t(50)})
        EXPECT_FALSE(Image::fromPng(png.data(), cut)) << cut;
    std::vector<unsigned char> big = png;
    big[16] = 0, big[17] = 0, big[18] = 0x40, big[19] = 0x01; // width 16385
    EXPECT_FALSE(Image::fromPng(big.data(), big.size()));
    const unsigned char junk[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03};
    EXPECT_FALSE(Image::fromJpeg(junk, sizeof junk));
    EXPECT_TRUE(Image::peekSize(junk, sizeof junk, w, h));
    EXPECT_EQ(w, 16);
    const unsigned char huge[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x50, 0x00, 0x50, 0x00, 0x03};
    EXPECT_FALSE(Image::fromJpeg(huge, sizeof huge));
    // Pixels per inch from a JFIF header (per inch, per centimetre; an
    // aspect ratio alone states none) and a PNG's pHYs chunk (per metre).
    const auto jfif = [](unsigned char units, unsigned x, unsigned y) {
        return std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, units,
                                          (unsigned char)(x >> 8), (unsigned char)x, (unsigned char)(y >> 8),
                                          (unsigned char)y, 0, 0, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00,
                                          0x10, 0x03};
    };
    const struct
    {
        std::vector<unsigned char> bytes;
        bool stated;
        double x, y;
    } resolutions[] = {
        {jfif(1, 75, 150), true, 75, 150},
        {jfif(2, 30, 30), true, 76.2, 76.2},
        {jfif(0, 1, 1), false, 0, 0},
        {jfif(1, 0, 72), false, 0, 0},
        {std::vector<unsigned char>(junk, junk + sizeof junk), false, 0, 0},
        {png, false, 0, 0},
    };
    for (const auto& r : resolutions)
    {
        double x = 0, y = 0;
        EXPECT_EQ(r.stated, Image::peekResolution(r.bytes.data(), r.bytes.size(), x, y)) << r.bytes.size();
        EXPECT_NEAR(r.x, x, 1e-9);
        EXPECT_NEAR(r.y, y, 1e-9);
    }
    // The JFIF header cut short, and a PNG with pHYs after its header.
    const std::vector<unsigned char> cut = jfif(1, 75, 75);
    double rx = 0, ry = 0;
    EXPECT_FALSE(Image::peekResolution(cut.data(), 14, rx, ry));
    std::vector<unsigned char> phys(png.begin(), png.begin() + 33);
    const unsigned char chunk[] = {0, 0, 0, 9, 'p', 'H', 'Y', 's', 0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1, 0, 0, 0, 0};
    phys.insert(phys.end(), chunk, chunk + sizeof chunk);
    EXPECT_TRUE(Image::peekResolution(phys.data(), phys.size(), rx, ry));
    EXPECT_NEAR(72.009, rx, 1e-9);
    EXPECT_FALSE(Image::peekResolution(phys.data(), phys.size() - 6, rx, ry));
    // Headers claiming more pixels than the bytes could carry are refused
    // before any pixel memory is taken.
    const unsigned char bigJpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x40, 0x00, 0x40, 0x00, 0x03};
    EXPECT_FALSE(Image::fromJpeg(bigJpeg, sizeof bigJpeg));
    std::vector<unsigned char> bigPng = png;
    bigPng[16] = 0, bigPng[17] = 0, bigPng[18] = 0x40, bigPng[19] = 0x00; // 16384 wide
    bigPng[20] = 0, bigPng[21] = 0, bigPng[22] = 0x40, bigPng[23] = 0x00; // 16384 high
    EXPECT_FALSE(Image::fromPng(bigPng.data(), bigPng.size()));
    EXPECT_FALSE(Image::fromJpeg(nullptr, 10));
}

TEST(PgImage, JpegWrittenByPil)
{
    pgtest::TempDir dir;
    const std::string path = dir.path + "/x.jpg";
    ASSERT_EQ(runPythonScript("platform/graphics/tests/make_jpeg.py", path).status, 0);
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> jpg((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageRef img = Image::fromJpeg(jpg.data(), jpg.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 16);
    EXPECT_EQ(img->height(), 8);
    const uint32_t p = img->pixel(2, 2);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 6);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 40, 6);
    EXPECT_NEAR(int(p & 0xFF), 20, 6);
    for (size_t cut : {size_t(2), jpg.size() / 2})
    {
        ImageRef partial = Image::fromJpeg(jpg.data(), cut);
        (void)partial; // libjpeg may pad a cut stream; it must not crash
    }
}

// A JPEG reduced by its decoder: each side divided, rounded up; for a
// thumbnail the largest reduction that keeps the shorter side, other kinds
// whole.
TEST(PgImage, JpegReducedWhileDecoding)
{
    pgtest::TempDir dir;
    const std::string path = dir.path + "/odd.jpg";
    ASSERT_EQ(runPythonScript("platform/graphics/tests/make_jpeg.py", path + " 33x17").status, 0);
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> jpg((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const struct
    {
        int reduction, minSide, w, h;
    } cases[] = {{1, 17, 33, 17}, {2, 9, 17, 9}, {4, 4, 9, 5}, {8, 2, 5, 3}, {8, 1, 5, 3}};
    for (const auto& c : cases)
    {
        for (ImageRef img : {Image::fromJpegReduced(jpg.data(), jpg.size(), c.reduction),
                             Image::fromDataAtLeast(jpg.data(), jpg.size(), c.minSide)})
        {
            ASSERT_TRUE(img) << c.reduction;
            EXPECT_EQ(img->width(), c.w) << c.reduction;
            EXPECT_EQ(img->height(), c.h) << c.reduction;
            const uint32_t p = img->pixel(1, 1);
            EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 6) << c.reduction;
            EXPECT_NEAR(int((p >> 8) & 0xFF), 40, 6) << c.reduction;
        }
    }
    EXPECT_FALSE(Image::fromJpegReduced(jpg.data(), jpg.size(), 3));
    EXPECT_FALSE(Image::fromJpegReduced(jpg.data(), jpg.size() / 4, 2));
    // Another kind comes whole.
    ImageRef blank = Image::blank(40, 30);
    std::unique_ptr<Context> c = Context::createBitmap(40, 30);
    c->drawImage(Rect{0, 0, 40, 30}, blank.get());
    const std::string png = dir.path + "/b.png";
    ASSERT_TRUE(c->savePng(png));
    std::ifstream g(png, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>());
    ImageRef whole = Image::fromDataAtLeast(bytes.data(), bytes.size(), 2);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width(), 40);
}

// A CMYK JPEG (Adobe's inverted samples): each ink's white times the
// black's, cyan ink alone (0, 255, 255) and half black (127 grey).
TEST(PgImage, CmykJpegWrittenByPil)
{
    pgtest::TempDir dir;
    const std::string path = dir.path + "/cmyk.jpg";
    ASSERT_EQ(runPythonScript("platform/graphics/tests/make_jpeg.py", path + " cmyk").status, 0);
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> jpg((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageRef img = Image::fromJpeg(jpg.data(), jpg.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 16);
    const struct
    {
        int x, r, g, b;
    } expected[] = {{3, 0, 255, 255}, {12, 127, 127, 127}};
    for (const auto& e : expected)
    {
        const uint32_t p = img->pixel(e.x, 4);
        EXPECT_EQ(p >> 24, 0xFFu) << e.x;
        EXPECT_NEAR(int((p >> 16) & 0xFF), e.r, 4) << e.x;
        EXPECT_NEAR(int((p >> 8) & 0xFF), e.g, 4) << e.x;
        EXPECT_NEAR(int(p & 0xFF), e.b, 4) << e.x;
    }
}

TEST(PgPath, FiguresArcsAndCurrentPoint)
{
    Path p;
    Point cur;
    EXPECT_TRUE(p.isEmpty());
    EXPECT_FALSE(p.currentPoint(cur));
    p.moveTo(1, 2);
    p.lineTo(5, 2);
    p.closeSubpath();
    ASSERT_TRUE(p.currentPoint(cur));
    EXPECT_EQ(cur.x, 1);
    EXPECT_EQ(cur.y, 2);
    p.clear();
    p.lineTo(3, 3); // no current point: starts a figure
    EXPECT_EQ(p.elements()[0].op, Path::Op::Move);
    p.clear();
    const Affine t = Affine::scaling(1, 0.5).then(Affine::translation(10, 20));
    p.addArc(0, 0, 4, 0, M_PI / 2, false, &t);
    ASSERT_TRUE(p.currentPoint(cur));
    EXPECT_NEAR(cur.x, 10, 1e-9);
    EXPECT_NEAR(cur.y, 22, 1e-9);
    EXPECT_NEAR(p.elements()[0].p[0].x, 14, 1e-9);

    // Drawn: a quarter disc fills near its centre, not outside its radius.
    std::unique_ptr<Context> c = topDown();
    c->setFillColor(kRed);
    Path disc;
    disc.moveTo(0, 0);
    disc.addArc(0, 0, 40, 0, M_PI / 2, false);
    disc.closeSubpath();
    c->addPath(disc);
    c->fillPath();
    EXPECT_EQ(c->pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(c->pixel(35, 35), 0u);
}

TEST(PgContext, ArcToPointRoundsACorner)
{
    std::unique_ptr<Context> c = topDown();
    c->setStrokeColor(kBlack);
    c->setLineWidth(2);
    c->moveTo(0, 10);
    c->addArcToPoint(50, 10, 50, 60, 20);
    Point cur;
    ASSERT_TRUE(c->currentPoint(cur));
    EXPECT_NEAR(cur.x, 50, 1e-6);
    EXPECT_NEAR(cur.y, 30, 1e-6);
    c->strokePath();
    EXPECT_EQ(c->pixel(10, 10) >> 24, 0xFFu);
    EXPECT_EQ(c->pixel(49, 11), 0u); // the corner itself is cut off
}

TEST(PgFont, MeasuresLikeFreeType)
{
    pgtest::useTestFonts();
    const PythonOutput r = runPythonScript("platform/graphics/tests/hello_advance.py", "");
    ASSERT_EQ(r.status, 0);
    FontRef f = Font::byName("LiberationSans", 12);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->faceName(), "LiberationSans");
    const uint16_t hello[] = {'H', 'e', 'l', 'l', 'o'};
    std::vector<double> adv;
    const double w = f->measure(hello, 5, &adv);
    EXPECT_NEAR(w, std::atof(r.out.c_str()), 0.5);
    ASSERT_EQ(adv.size(), 5u);
    EXPECT_GT(adv[0], adv[4] / 2);
    EXPECT_GT(f->ascender(), 10);
    EXPECT_LT(f->descender(), -1);
}

// A face remembers the glyph and advance it was told for each character; two
// characters that fall in one place of that memory (U+20AC and U+00AC, 4,096
// apart) each keep their own, however they alternate, in both fonts sharing
// the face.
TEST(PgFont, CharactersRememberedTogetherKeepTheirOwnGlyphs)
{
    pgtest::useTestFonts();
    FontRef small = Font::byName("LiberationSans", 12);
    FontRef large = Font::byName("LiberationSans", 24);
    ASSERT_TRUE(small && large);
    const uint16_t euro[] = {0x20AC}, notSign[] = {0x00AC};
    const double e = small->measure(euro, 1, nullptr), n = small->measure(notSign, 1, nullptr);
    EXPECT_GT(std::fabs(e - n), 0.1);
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(small->measure(euro, 1, nullptr), e);
        EXPECT_EQ(large->measure(notSign, 1, nullptr), 2 * n);
        EXPECT_EQ(small->measure(notSign, 1, nullptr), n);
        EXPECT_EQ(large->measure(euro, 1, nullptr), 2 * e);
    }
}

TEST(PgFont, NamesResolveToRealFaces)
{
    pgtest::useTestFonts();
    struct Case
    {
        const char* asked;
        const char* face;
    } cases[] = {
        {"ArialMT", "LiberationSans"},
        {"Arial-BoldItalicMT", "LiberationSans-BoldItalic"},
        {"Helvetica-Oblique", "LiberationSans-Italic"},
        {"TimesNewRomanPS-BoldMT", "LiberationSerif-Bold"},
        {"CourierNewPSMT", "LiberationMono"},
        {"Calibri", "Carlito"},
        {"Cambria-Bold", "Caladea-Bold"},
        {"LiberationSerif-Italic", "LiberationSerif-Italic"},
        {"Verdana", "DejaVuSans"},
        {"", "DejaVuSans"},
        // Exact family names only: other Arial families are fontconfig's.
        {"Arial Narrow-Bold", "LiberationSansNarrow-Bold"},
        {"Arial Black", "DejaVuSans"},
        {"Tahoma-Bold", "DejaVuSans-Bold"},
        {"Georgia-Italic", "DejaVuSerif-Italic"},
        {"Times-Roman", "LiberationSerif"},
        {"Courier-BoldOblique", "LiberationMono-BoldItalic"},
        {"DejaVu Sans-BoldOblique", "DejaVuSans-BoldOblique"},
        {"Symbol", "OpenSymbol"},
    };
    for (const Case& c : cases)
    {
        FontRef f = Font::byName(c.asked, 10);
        ASSERT_TRUE(f) << c.asked;
        EXPECT_EQ(f->faceName(), c.face) << c.asked;
    }
    EXPECT_FALSE(Font::byName("Arial", 0));
    EXPECT_FALSE(Font::byName("Arial", NAN));
}

// Every piece a shaping calls exact measures, summed from its advances, to
// the bit what the piece shaped alone measures; kerning pairs and ligatures
// are never cut, and texts of two scripts or right to left are cut nowhere.
TEST(PgFont, ExactPiecesOfAShapingMeasureAsShapedAlone)
{
    pgtest::useTestFonts();
    const char16_t* texts[] = {
        u"AVAWAY To. Ta, We yo. Fly office affluent fjord \"Wa\" LT",
        u"  12 Wave 34.",
        u"e\u0301te\u0301 cafe\u0301",
        u"a\U0001F600b c",
        u"abc \u05E9\u05DC\u05D5\u05DD def",
        u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645",
        u"tab\there\rend",
        u"日本語 中文。漢字、文字",
        u"Zelvane 日本語のテキスト office",
    };
    for (const char* face : {"LiberationSans", "LiberationSerif-Italic", "DejaVuSans", "Carlito"})
    {
        FontRef f = Font::byName(face, 13);
        ASSERT_TRUE(f) << face;
        int interior = 0;
        int refused = 0;
        for (size_t n = 0; n < sizeof texts / sizeof texts[0]; ++n)
        {
            const std::u16string text(texts[n]);
            const uint16_t* units = reinterpret_cast<const uint16_t*>(text.data());
            Font::Shaping s;
            f->shape(units, text.size(), s);
            ASSERT_EQ(s.advances.size(), text.size());
            ASSERT_TRUE(s.exact(0, text.size()));
            EXPECT_EQ(s.width(0, text.size()), f->measure(units, text.size())) << face;
            const bool cutAnywhere = std::find(s.cuts.begin() + 1, s.cuts.end() - 1, 1) != s.cuts.end() - 1;
            if (text.find(u'\u05E9') != std::u16string::npos || text[0] == u'\u0633') {
                EXPECT_FALSE(cutAnywhere) << face;
            }
            for (size_t b = 0; b < text.size(); ++b)
                for (size_t e = b + 1; e <= text.size(); ++e)
                {
                    if (!s.exact(b, e))
                    {
                        refused += e < text.size() ? 1 : 0;
                        continue;
                    }
                    interior += b > 0 || e < text.size() ? 1 : 0;
                    ASSERT_EQ(s.width(b, e), f->measure(units + b, e - b))
                        << face << " piece " << b << "-" << e << " of text " << n;
                }
        }
        EXPECT_GT(interior, 500) << face;
        EXPECT_GT(refused, 50) << face;
    }
}

TEST(PgFont, DrawnTextLeavesInk)
{
    pgtest::useTestFonts();
    FontRef f = Font::byName("LiberationSans-Bold", 20);
    ASSERT_TRUE(f);
    std::unique_ptr<Context> c = topDown();
    const uint16_t text[] = {'I', 'I', 'I'};
    c->drawText(*f, text, 3, 4, 30, kBlack);
    int ink = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ink += (c->pixel(x, y) >> 24) > 128;
    EXPECT_GT(ink, 40);
    // Nothing below the baseline for capitals.
    for (int x = 0; x < 64; ++x)
        EXPECT_LT(c->pixel(x, 33) >> 24, 64u) << x;
}

// Offsets given per unit place each character that far from the start
// instead of after the advances before it: three capitals I 20 units
// apart (wider than their advance) start 20 pixels apart, each column of
// ink the first one's moved by the offset; without offsets they stand
// their advance apart. Grid-fitted glyphs land as LibreOffice places
// them: the start on its nearest pixel and each offset rounded from there
// (from 4.6, offsets 20.4 and 40.8 land 20 and 41 pixels on, where
// rounding each position would give 20 and 40).
TEST(PgFont, DrawnTextTakesGivenOffsets)
{
    pgtest::useTestFonts();
    FontRef f = Font::byName("LiberationSans", 20, FontSetting{false, false});
    ASSERT_TRUE(f);
    const uint16_t text[] = {'I', 'I', 'I'};
    auto columns = [&](const double* offsets, double x = 4) {
        std::unique_ptr<Context> c = topDown();
        c->drawText(*f, text, 3, x, 30, kBlack, offsets);
        std::vector<uint32_t> ink(64, 0);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y)
                ink[x] += c->pixel(x, y) >> 24;
        return ink;
    };
    auto starts = [](const std::vector<uint32_t>& ink) {
        std::vector<int> s;
        for (int x = 0; x < 64; ++x)
            if (ink[x] > 64 && (x == 0 || ink[x - 1] <= 64))
                s.push_back(x);
        return s;
    };
    const double offsets[] = {0, 20, 40};
    const std::vector<uint32_t> placed = columns(offsets);
    const std::vector<int> at = starts(placed);
    ASSERT_EQ(3u, at.size());
    EXPECT_EQ(20, at[1] - at[0]);
    EXPECT_EQ(20, at[2] - at[1]);
    for (int x = at[0]; x < at[0] + 6; ++x)
        EXPECT_EQ(placed[x], placed[x + 20]) << x;
    const std::vector<int> natural = starts(columns(nullptr));
    ASSERT_EQ(3u, natural.size());
    EXPECT_NEAR(natural[1] - natural[0], f->measure(text, 1), 1.0);
    const double fractions[] = {0, 20.4, 40.8};
    const std::vector<int> rounded = starts(columns(fractions, 4.6));
    ASSERT_EQ(3u, rounded.size());
    EXPECT_EQ(at[0] + 1, rounded[0]);
    EXPECT_EQ(20, rounded[1] - rounded[0]);
    EXPECT_EQ(41, rounded[2] - rounded[0]);
}

// A character the face lacks is drawn with the face fontconfig falls back
// to for it, and measured with that face's advances: two different Chinese
// and Japanese texts draw two different pictures, neither the row of
// missing-glyph boxes a character no face has draws, and a text mixing
// Latin letters with them measures as its pieces set each in its own face.
// Texts the face covers stay the face's alone.
TEST(PgFont, CharactersTheFaceLacksComeFromAFallbackFace)
{
    pgtest::useTestFonts();
    for (const char* name : {"LiberationSans", "LiberationSerif-Bold", "DejaVuSans", "Carlito"})
    {
        FontRef f = Font::byName(name, 20);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->faceNameFor('A'), f->faceName()) << name;
        for (uint32_t c : {0x65E5u, 0x306Eu, 0x30C6u, 0x4E2Du, 0x3002u})
            EXPECT_EQ(f->faceNameFor(c), "WenQuanYiMicroHei") << name << " " << c;
        // No face has it: the face's own missing glyph.
        EXPECT_EQ(f->faceNameFor(0x10FFFD), f->faceName()) << name;
    }
    FontRef f = Font::byName("LiberationSans", 20);
    FontRef cjk = Font::byName("WenQuanYiMicroHei", 20);
    ASSERT_TRUE(f && cjk);
    ASSERT_EQ(cjk->faceName(), "WenQuanYiMicroHei");

    auto picture = [&f](const std::u16string& text) {
        std::unique_ptr<Context> c = Context::createBitmap(200, 40);
        c->translateCTM(0, 40);
        c->scaleCTM(1, -1);
        c->drawText(*f, reinterpret_cast<const uint16_t*>(text.data()), text.size(), 4, 30, kBlack);
        std::vector<uint32_t> pixels;
        int ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
            {
                pixels.push_back(c->pixel(x, y));
                ink += (c->pixel(x, y) >> 24) > 128;
            }
        EXPECT_GT(ink, 40);
        return pixels;
    };
    const std::vector<uint32_t> japanese = picture(u"日本語のテキスト");
    const std::vector<uint32_t> chinese = picture(u"中文的文字测试");
    const std::vector<uint32_t> boxes = picture(u"\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD");
    EXPECT_NE(japanese, chinese);
    EXPECT_NE(japanese, boxes);
    EXPECT_NE(chinese, boxes);
    // Drawn as the fallback face draws the text itself.
    {
        const std::u16string text(u"日本語");
        std::unique_ptr<Context> a = topDown(), b = topDown();
        a->drawText(*f, reinterpret_cast<const uint16_t*>(text.data()), text.size(), 2, 30, kBlack);
        b->drawText(*cjk, reinterpret_cast<const uint16_t*>(text.data()), text.size(), 2, 30, kBlack);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(a->pixel(x, y), b->pixel(x, y)) << x << "," << y;
    }

    // Measures: each piece with its own face's advances, per unit too.
    const std::u16string mixed(u"Ab 日本語のテキスト xy");
    const uint16_t* units = reinterpret_cast<const uint16_t*>(mixed.data());
    std::vector<double> advances;
    const double total = f->measure(units, mixed.size(), &advances);
    ASSERT_EQ(advances.size(), mixed.size());
    const double latin = f->measure(units, 3) + f->measure(units + 11, 3);
    const double ideographs = cjk->measure(units + 3, 8);
    EXPECT_NEAR(total, latin + ideographs, 1e-9);
    std::vector<double> own;
    cjk->measure(units + 3, 8, &own);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(advances[3 + i], own[i]) << i;
    // The advances are the fallback's (20 units an ideograph), not the
    // missing glyph's.
    EXPECT_NEAR(advances[3], 20, 0.5);
    Font::Shaping shaping;
    f->shape(units, mixed.size(), shaping);
    EXPECT_EQ(shaping.advances, advances);

    // The glyphs drawn stand where the measure puts them: the text's ink
    // ends where its advances do.
    {
        std::unique_ptr<Context> c = Context::createBitmap(400, 40);
        c->translateCTM(0, 40);
        c->scaleCTM(1, -1);
        const std::u16string text(u"日本語のテキスト");
        const double width = f->measure(reinterpret_cast<const uint16_t*>(text.data()), text.size());
        c->drawText(*f, reinterpret_cast<const uint16_t*>(text.data()), text.size(), 10, 30, kBlack);
        int last = -1;
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 40; ++y)
                if ((c->pixel(x, y) >> 24) > 64)
                    last = x;
        EXPECT_GT(last, 10 + width - 6);
        EXPECT_LT(last, 10 + width + 1);
    }

    // A mark after an ideograph (one the face has too) stays with it, in the
    // fallback face.
    const std::u16string marked(u"日\u0301本");
    std::vector<double> markedAdvances;
    f->measure(reinterpret_cast<const uint16_t*>(marked.data()), marked.size(), &markedAdvances);
    std::vector<double> markedOwn;
    cjk->measure(reinterpret_cast<const uint16_t*>(marked.data()), marked.size(), &markedOwn);
    EXPECT_EQ(markedAdvances, markedOwn);
}

// LibreOffice's setting for presentations and pictures: no pair kerning
// (the kerned pair "AV" is wider without it), and glyphs drawn at the
// nearest whole pixel size, fitted to the grid: 13.4 and 13 units draw the
// same pixels then, and the top of a capital is one crisp row.
TEST(PgFont, KerningAndGridFittingFollowTheFontSetting)
{
    pgtest::useTestFonts();
    const uint16_t pair[] = {'A', 'V'};
    FontRef kerned = Font::byName("LiberationSans", 20);
    FontRef plain = Font::byName("LiberationSans", 20, FontSetting{false, true});
    ASSERT_TRUE(kerned && plain);
    EXPECT_TRUE(kerned->kerning());
    EXPECT_FALSE(plain->kerning());
    EXPECT_LT(kerned->measure(pair, 2), plain->measure(pair, 2) - 0.5);

    // One capital, so that the layout's places do not move with the size.
    const uint16_t text[] = {'H'};
    auto draw = [&text](double size, bool exact) {
        std::unique_ptr<Context> c = topDown();
        FontRef f = Font::byName("LiberationSans", size, FontSetting{true, exact});
        c->drawText(*f, text, 1, 4.25, 30, kBlack);
        std::vector<uint32_t> rows(64, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                rows[y] += c->pixel(x, y) >> 24;
        return rows;
    };
    EXPECT_EQ(draw(13.4, false), draw(13, false));
    EXPECT_NE(draw(13.4, true), draw(13, true));
    // The top row of the capital holds as much ink as the rows of its stems
    // below when fitted; about half as much at the exact size (the capital
    // 9.5 pixels high from a whole baseline).
    for (const bool exact : {false, true})
    {
        const std::vector<uint32_t> rows = draw(13.8, exact);
        int top = 0;
        while (top < 63 && rows[top] < 32)
            ++top;
        ASSERT_LT(top, 60);
        const double share = double(rows[top]) / rows[top + 1];
        if (exact)
            EXPECT_LT(share, 0.8) << top;
        else
            EXPECT_GT(share, 0.9) << top;
    }
}

}  // namespace pg_context_test
