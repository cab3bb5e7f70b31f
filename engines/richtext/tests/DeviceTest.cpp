// The geometry of the view spaces, the transformation, the window-device
// adapter and the platform device: a scene of text with highlight, selection
// and underline, a tab, a bullet, four borders and a page sheet drawn on a
// 400 x 300 surface and compared with a committed picture (written again
// with ZV_WRITE_EXPECTED=DIR, after a look at it).
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/WindowDeviceAdapter.h"
#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Bullet.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ExternalPictureEshRenderer.h"
#include "engines/richtext/ZV_PictureBase.h"
#include "engines/richtext/ZV_Transformation.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/richtext/iPhoneCursor.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace device_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

namespace {

// A picture whose drawing has no objects.
class EmptyDeviceTestPicture : public ZV_PictureBase
{
public:
    EshIterator<EshObject>& getIterator() override { return m_iterator; }
    EshRenderer& getRenderer() override { return m_renderer; }

private:
    ExternalPictureEshRenderer m_renderer{ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>()};
    NullEshIterator<EshObject> m_iterator;
};

// Logs the calls that carry coordinates.
class RecordingDevice : public zvrt_test::NullDevice
{
public:
    int DrawText(const unsigned short*, unsigned, bool, const ZV_CharFormat&, int left, int right, int baseline,
                 int bottom, int height, bool, bool, bool) override
    {
        log("text", {left, right, baseline, bottom, height});
        return 0;
    }
    void DrawTab(bool, const ZV_CharFormat&, int left, int width, int baseline, int bottom, int height, bool) override
    {
        log("tab", {left, width, baseline, bottom, height});
    }
    void DisplayCursor(int x, int y, unsigned height) override { log("caret", {x, y, static_cast<int>(height)}); }
    void DrawBorder(const ViewPoint& a, const ViewPoint& b, const ZV_Border&, BorderSide) override
    {
        log("border", {a.x, a.y, b.x, b.y});
    }
    void DrawShade(const ViewRect& r, const ZV_Color&) override { log("shade", {r.left, r.top, r.right, r.bottom}); }
    void setClipRect(const ViewRect& r) override { log("clip", {r.left, r.top, r.right, r.bottom}); }

    std::string calls;

private:
    void log(const char* name, const std::vector<int>& values)
    {
        calls += name;
        for (int v : values)
            calls += " " + std::to_string(v);
        calls += ";";
    }
};

class RecordingCursor : public iPhoneCursor
{
public:
    void Show(int x, int y, unsigned height) override
    {
        shown = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(height);
    }
    void Hide() override { shown = "hidden"; }
    std::string shown;
};

ZV_CharFormat formatOf(const char* family, uint32_t twips, bool bold = false)
{
    ZV_CharFormat format;
    CsString name;
    name.append(family);
    format.fontSpec.Initialize(&name, twips, 0, bold ? 1 : 0, 0);
    return format;
}

std::vector<unsigned short> units(const std::string& text)
{
    return std::vector<unsigned short>(text.begin(), text.end());
}

} // namespace

TEST(ZV_Geometry, RectanglesAndTransformation)
{
    typedef Rectangle<kViewSpace> R;
    EXPECT_TRUE(R(0, 0, 10, 20) == R(Point<kViewSpace>(10, 20), Point<kViewSpace>(0, 0)));
    EXPECT_TRUE(R(10, 5, 10, 10) == R(0, 0, 10, 10).commonRectangle(R(10, 5, 20, 20)));
    EXPECT_TRUE(R() == R(0, 0, 10, 10).commonRectangle(R(11, 0, 20, 10)));
    EXPECT_TRUE(Point<kViewSpace>(10, 10).isInside(R(0, 0, 10, 10)));
    EXPECT_FALSE(Point<kViewSpace>(11, 10).isInside(R(0, 0, 10, 10)));

    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(1.5f));
    ZV_Transformation t(mapper);
    t.twipsOffsetX = 100;
    t.screenOffsetY = 7;
    // (200 + 100) ÷ 20 × 1.5 = 22.5 -> 23; 400 ÷ 20 × 1.5 = 30, + 7.
    EXPECT_TRUE(Point<kViewSpace>(23, 37) == t.convertTwipsToScreen(Point<kPaginatedSpace>(200, 400)));
    // 22 × 20 ÷ 1.5 = 293.3 -> 293, - 100.
    EXPECT_TRUE(Point<kPaginatedSpace>(193, 400) == t.convertScreenToTwips<kPaginatedSpace>(Point<kViewSpace>(22, 37)));
    // Sharing a mapper leaves its scale; another mapper takes the source's.
    ZV_Transformation same(mapper);
    same = t;
    EXPECT_EQ(1.5f, mapper->GetScaleFactor());
    Smart_ptr<ZV_iTwipsPixelsMapper> other(new ZV_iPhoneTwipsPixelsMapper(1.0f));
    ZV_Transformation copy(other);
    copy = t;
    EXPECT_EQ(mapper.get(), copy.mapper().get());
    EXPECT_EQ(7, copy.screenOffsetY);
}

TEST(TwipsPixelsMapper, EdgeCases)
{
    struct Case
    {
        float scale;
        bool toTwips;
        int value;
        int exact, rounded;
    };
    // Pixels to twips: p x 20 / s, truncated (exact) or rounded half away
    // from zero; twips to pixels: t / 20 x s the same way (the exact mode
    // truncates, so 20 twips are 1 pixel at scale 1).
    const Case cases[] = {
        {1.0f, true, 10, 200, 200},    {1.0f, false, 200, 10, 10},    {1.3f, true, 13, 200, 200},
        {1.3f, true, 10, 153, 154},    {1.3f, true, -10, -153, -154}, {1.0f, false, 20, 1, 1},
        {1.0f, false, 40, 2, 2},       {1.0f, false, 1440, 72, 72},   {1.0f, false, -30, -1, -2},
        {2.0f, false, 15, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.scale) + (c.toTwips ? " px " : " tw ") + std::to_string(c.value));
        ZV_iPhoneTwipsPixelsMapper mapper(c.scale);
        if (c.toTwips)
        {
            EXPECT_EQ(c.exact, mapper.HorizontalPixelsToTwips(c.value, true));
            EXPECT_EQ(c.rounded, mapper.HorizontalPixelsToTwips(c.value, false));
            EXPECT_EQ(c.exact, mapper.VerticalPixelsToTwips(c.value, true));
            EXPECT_EQ(c.rounded, mapper.VerticalPixelsToTwips(c.value, false));
        }
        else
        {
            EXPECT_EQ(c.exact, mapper.HorizontalTwipsToPixels(c.value, true));
            EXPECT_EQ(c.rounded, mapper.HorizontalTwipsToPixels(c.value, false));
            EXPECT_EQ(c.exact, mapper.VerticalTwipsToPixels(c.value, true));
            EXPECT_EQ(c.rounded, mapper.VerticalTwipsToPixels(c.value, false));
        }
    }
}

TEST(WindowDeviceAdapter, MovesDrawingIntoTheArea)
{
    RecordingDevice target;
    WindowDeviceAdapter adapter;
    adapter.setDrawArea(Rectangle<kViewSpace>(30, 40, 330, 240));
    adapter.DisplayCursor(5, 6, 12); // nothing bound: dropped
    adapter.bind(&target);
    adapter.setDrawArea(Rectangle<kViewSpace>(30, 40, 330, 240));
    adapter.setClipRect(Rectangle<kViewSpace>(0, 0, 1, 1));
    adapter.DisplayCursor(5, 6, 12);
    const ZV_CharFormat format;
    adapter.DrawText(nullptr, 0, false, format, 1, 2, 3, 4, 5, false, false, false);
    adapter.DrawTab(false, format, 1, 2, 3, 4, 5, false);
    adapter.DrawBorder(Point<kViewSpace>(1, 2), Point<kViewSpace>(3, 4), ZV_Border(), ZV_iDevice::kBorderTop);
    adapter.DrawShade(Rectangle<kViewSpace>(1, 2, 3, 4), ZV_Color());
    EXPECT_EQ("clip 30 40 330 240;caret 35 46 12;text 31 32 43 44 5;tab 31 2 43 44 5;border 31 42 33 44;"
              "shade 31 42 33 44;",
              target.calls);
}

TEST(ZV_iPhoneDevice, SelectionTintAndUnderline)
{
    struct Case
    {
        uint8_t channel;
        uint8_t red, green, blue;
    };
    for (const Case& c : {Case{0, 3, 21, 64}, Case{128, 99, 117, 159}, Case{255, 194, 212, 255}})
    {
        EXPECT_EQ(c.red, ZV_iPhoneDevice::tint(c.channel, 0)) << int(c.channel);
        EXPECT_EQ(c.green, ZV_iPhoneDevice::tint(c.channel, 1)) << int(c.channel);
        EXPECT_GE(ZV_iPhoneDevice::tint(c.channel, 2), c.blue - 1) << int(c.channel);
    }
    // Underlines: 11 pt bold 2 pixels, 45 pt bold 4, 27 pt 1, 28 pt 2.
    EXPECT_EQ(2, ZV_iPhoneDevice::UnderlineThickness(220, true));
    EXPECT_EQ(4, ZV_iPhoneDevice::UnderlineThickness(900, true));
    EXPECT_EQ(1, ZV_iPhoneDevice::UnderlineThickness(540, false));
    EXPECT_EQ(2, ZV_iPhoneDevice::UnderlineThickness(560, false));
}

// The scene: a page sheet with its shadow, text plain, highlighted,
// selected and underlined (11 pt bold: 2 pixels), a selected tab, a bullet,
// four borders (2 pixels, and 0 twips: one pixel), a selected device
// bitmap (the selection shade over it), a caret.
TEST(ZV_iPhoneDevice, DrawsTheScene)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    std::unique_ptr<pg::Context> context = pg::Context::createBitmap(400, 300);
    ASSERT_TRUE(context);
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    Smart_ptr<ZV_iPhoneFontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
    RecordingCursor cursor;
    ZV_iPhoneDevice device(context.get(), &cursor, fonts);

    device.DrawShade(Rectangle<kViewSpace>(0, 0, 400, 300), ZV_Color(192, 192, 192));
    device.DrawPageSheet(Rectangle<kViewSpace>(20, 20, 380, 270), ZV_Color(255, 255, 255));

    ZV_CharFormat plain = formatOf("Liberation Serif", 240);
    const std::vector<unsigned short> hello = units("Plain text");
    const int w = device.DrawText(hello.data(), static_cast<unsigned>(hello.size()), false, plain, 40, 0, 60, 64, 14,
                                  false, false, false);
    EXPECT_GT(w, 40);
    ZV_CharFormat marked = formatOf("Liberation Sans", 240);
    marked.appearance.highlighted = 1;
    marked.appearance.highlightColor = ZV_Color(255, 255, 0);
    const std::vector<unsigned short> yellow = units("highlighted");
    device.DrawText(yellow.data(), static_cast<unsigned>(yellow.size()), false, marked, 50 + w, 0, 60, 64, 14, false,
                    false, false);
    ZV_CharFormat chosen = formatOf("Carlito", 280);
    chosen.appearance.textColor = ZV_Color(200, 0, 0);
    const std::vector<unsigned short> selected = units("selected red");
    device.DrawText(selected.data(), static_cast<unsigned>(selected.size()), false, chosen, 40, 0, 90, 95, 16, false,
                    true, false);
    ZV_CharFormat under = formatOf("Caladea", 220, true);
    under.appearance.underline = ZV_FontIndependentSpec::kLineSingle;
    const std::vector<unsigned short> line = units("underlined bold");
    device.DrawText(line.data(), static_cast<unsigned>(line.size()), false, under, 40, 200, 120, 124, 14, false, false,
                    false);
    device.DrawTab(false, under, 200, 60, 120, 124, 14, true);

    ZV_Bullet bullet;
    bullet.text.clear();
    bullet.text.append(static_cast<unsigned short>(0x2022));
    bullet.fontSpec = formatOf("Liberation Sans", 240).fontSpec;
    device.DrawBullet(bullet, Point<kViewSpace>(40, 160));

    const ZV_Border thick(40, 1, ZV_Color(0, 0, 160));
    const ZV_Border hairline(0, 1, ZV_Color(0, 128, 0));
    device.DrawBorder(Point<kViewSpace>(60, 180), Point<kViewSpace>(340, 180), thick, ZV_iDevice::kBorderTop);
    device.DrawBorder(Point<kViewSpace>(340, 180), Point<kViewSpace>(340, 250), hairline, ZV_iDevice::kBorderRight);
    device.DrawBorder(Point<kViewSpace>(60, 250), Point<kViewSpace>(340, 250), thick, ZV_iDevice::kBorderBottom);
    device.DrawBorder(Point<kViewSpace>(60, 180), Point<kViewSpace>(60, 250), hairline, ZV_iDevice::kBorderLeft);
    device.DrawBorder(Point<kViewSpace>(80, 200), Point<kViewSpace>(300, 200), ZV_Border(40, 0, ZV_Color()),
                      ZV_iDevice::kBorderTop);

    // A device bitmap of the target's size (a drawing without shapes renders
    // nothing), none for an empty target; bitmaps compare by size.
    EmptyDeviceTestPicture picture;
    std::unique_ptr<ZV_iDeviceBitmap> bitmap(device.makeDeviceBitmap(Rectangle<kViewSpace>(0, 0, 30, 20),
                                                                     Rectangle<kViewSpace>(0, 0, 30, 20), picture));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(30, bitmap->getWidthInPixels());
    EXPECT_EQ(20, bitmap->getHeightInPixels());
    std::unique_ptr<ZV_iDeviceBitmap> same(device.makeDeviceBitmap(Rectangle<kViewSpace>(50, 50, 80, 70),
                                                                   Rectangle<kViewSpace>(50, 50, 80, 70), picture));
    ASSERT_TRUE(same);
    EXPECT_TRUE(*bitmap == *same);
    EXPECT_FALSE(device.makeDeviceBitmap(Rectangle<kViewSpace>(0, 0, 0, 20), Rectangle<kViewSpace>(), picture));
    device.DrawDeviceBitmap(*bitmap, Point<kViewSpace>(300, 40), true);

    device.DisplayCursor(100, 150, 14);
    EXPECT_EQ("100,150,14", cursor.shown);
    device.CancelCursor();
    EXPECT_EQ("hidden", cursor.shown);
    EXPECT_TRUE(Rectangle<kViewSpace>(0, 0, 400, 300) == device.getClipRect());

    const std::string dir = zvtest::makeTempDir("zvtest-device");
    const std::string ours = dir + "/device-scene.png";
    ASSERT_TRUE(context->savePng(ours));
    const std::string expected = ZV_SOURCE_DIR "/engines/richtext/tests/data/device-scene.png";
    if (const char* write = std::getenv("ZV_WRITE_EXPECTED"))
    {
        ASSERT_TRUE(context->savePng(std::string(write) + "/device-scene.png"));
    }
    ZV_REQUIRE_TOOL("python3-PIL");
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/tools/imgdiff", expected, ours, "--mad", "2",
                                     "--within", "8", "--share", "0.99"},
                                    dir + "/imgdiff.log"))
        << zvtest::readFile(dir + "/imgdiff.log") << " (ours: " << ours << ")";
}

// Each Word line style as the device draws it at 72 dpi, a border of 3
// pixels (60 twips) along a row: the lines across it (dark runs down the
// middle column) and the share of its length dark along the first line's
// row. The dashes keep LibreOffice's lengths (dots of half a pixel drawn a
// pixel long, their gaps half a pixel: two of every three pixels; dashes
// 8 pixels, gaps 2.5); double and triple take 3 and 5 times the width;
// hairline, thick and styles without a drawing of their own (wave, 3-D)
// draw one solid line. A vertical side starts with a dash at its top
// whichever end it is given from. (Every style once drew one solid line.)
TEST(ZV_iPhoneDevice, BorderLineStyles)
{
    struct Case
    {
        int32_t style;
        int lines;
        double dark;
    };
    const Case cases[] = {{1, 1, 1.0},  {2, 1, 1.0},  {5, 1, 1.0},  {20, 1, 1.0},  {24, 1, 1.0},
                          {3, 2, 1.0},  {10, 3, 1.0}, {6, 1, 0.67}, {7, 1, 0.76}, {8, 1, 0.68},
                          {9, 1, 0.63}};
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    Smart_ptr<ZV_iPhoneFontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
    RecordingCursor cursor;
    auto dark = [](uint32_t argb) { return ((argb >> 16) & 0xFF) < 128; };
    for (const Case& c : cases)
    {
        std::unique_ptr<pg::Context> context = pg::Context::createBitmap(300, 100);
        ASSERT_TRUE(context);
        ZV_iPhoneDevice device(context.get(), &cursor, fonts);
        device.DrawShade(Rectangle<kViewSpace>(0, 0, 300, 100), ZV_Color(255, 255, 255));
        const ZV_Border border(60, c.style, ZV_Color(0, 0, 0));
        device.DrawBorder(Point<kViewSpace>(20, 50), Point<kViewSpace>(230, 50), border, ZV_iDevice::kBorderTop);
        device.DrawBorder(Point<kViewSpace>(260, 90), Point<kViewSpace>(260, 10), border, ZV_iDevice::kBorderLeft);
        // A row is dark where any of a few columns is (a dot may miss one).
        auto rowDark = [&](int y) {
            for (int x = 118; x < 126; ++x)
                if (dark(context->pixel(x, y)))
                    return true;
            return false;
        };
        std::vector<int> rows;
        int first = -1;
        for (int y = 30; y < 70; ++y)
            if (rowDark(y))
            {
                if (first < 0)
                    first = y;
                if (rows.empty() || rows.back() != y - 1)
                    rows.push_back(y);
                else
                    rows.back() = y;
            }
        EXPECT_EQ(c.lines, static_cast<int>(rows.size())) << c.style;
        ASSERT_GE(first, 0) << c.style;
        int on = 0;
        for (int x = 30; x < 220; ++x)
            on += dark(context->pixel(x, first));
        EXPECT_NEAR(c.dark, on / 190.0, 0.06) << c.style;
        // The side's top pixels: a dash begins at its top end.
        bool top = false;
        for (int x = 257; x <= 262; ++x)
            top = top || dark(context->pixel(x, 10));
        EXPECT_TRUE(top) << c.style;
    }
}

// A right-to-left piece is given by its right end (its leaf is laid out
// from the right): its glyphs and underline lie to the left of that end,
// not past it.
TEST(ZV_iPhoneDevice, RightToLeftPiecesEndWhereTheyAreGiven)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    std::unique_ptr<pg::Context> context = pg::Context::createBitmap(400, 60);
    ASSERT_TRUE(context);
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    Smart_ptr<ZV_iPhoneFontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
    ZV_iPhoneDevice device(context.get(), nullptr, fonts);
    device.DrawShade(Rectangle<kViewSpace>(0, 0, 400, 60), ZV_Color(255, 255, 255));
    ZV_CharFormat hebrew = formatOf("Liberation Sans", 240);
    hebrew.appearance.underline = ZV_FontIndependentSpec::kLineSingle;
    // "shalom olam"
    const std::vector<unsigned short> text = {0x05E9, 0x05DC, 0x05D5, 0x05DD, 0x20, 0x05E2, 0x05D5, 0x05DC, 0x05DD};
    const int right = 300;
    const int w = device.DrawText(text.data(), static_cast<unsigned>(text.size()), true, hebrew, right, right, 30, 36,
                                  14, true, false, false);
    ASSERT_GT(w, 40);
    int first = 400, last = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            if ((context->pixel(x, y) & 0xFF) < 128)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    EXPECT_LE(last, right + 1);
    EXPECT_GE(first, right - w - 2);
    EXPECT_LE(first, right - w + 4);
}

} // namespace device_test
