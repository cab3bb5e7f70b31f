// The toolbox's colour grid: cell rectangles and centres per mode at two
// sizes, hits inside, between and outside the grid, the palettes (probed in
// a screen picture against python's colorsys and the hexadecimal tables),
// the current colour shown, picking by touch (tap counts, the same cell,
// ends), the None button, hiding, and the sliding selection with its pool
// of swatches.
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxColorPickerSelection.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace toolbox_color_picker_test {

class Client : public pf::Object, public ToolboxColorPickerProtocol
{
public:
    std::optional<pf::Color> colorPickerCurrentColor() override { return current; }
    void colorPickerSetColor(const pf::Color& c) override { told.push_back(c); }
    std::optional<pf::Color> current;
    std::vector<pf::Color> told;
};

pf::Color hex(uint32_t rgb)
{
    return pf::Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

class ToolboxColorPickerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{480, 480}, 1);
        pf::Application::shared().reset();
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        ASSERT_TRUE(gSharedResBundle);
        window = pf::Window::create(pg::Rect{0, 0, 480, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
        client = pf::make<Client>();
    }
    void TearDown() override
    {
        if (picker)
            picker->removeFromSuperview();
        picker.reset();
        window.reset();
        pf::Application::shared().reset();
        UIImageExtensions::discardCache();
        gSharedResBundle.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // A grid at (0, 100) of the window.
    ToolboxColorPicker& make(int mode, double w = 320, double h = 215)
    {
        if (picker)
            picker->removeFromSuperview();
        picker = ToolboxColorPicker::create(client.get(), mode);
        picker->setFrame(pg::Rect{0, 100, w, h});
        window->addSubview(picker);
        pf::Driver::runUntilIdle();
        return *picker;
    }
    pg::Point onScreen(pg::Point p) const { return pg::Point{p.x, p.y + 100}; }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Client> client;
    pf::Ref<ToolboxColorPicker> picker;
};

// Drawn cells have whole-point sizes; centres use the exact fractions.
TEST_F(ToolboxColorPickerTest, CellRectanglesAndCentres)
{
    const struct
    {
        int mode;
        double w;
        unsigned columns, rows;
        pg::Rect first, last;       // drawn, cells (0, 0) and the last one
        pg::Point firstC, lastC;    // centres
    } cases[] = {
        // cw 42, ch 38.2 (drawn 38)
        {0, 320, 7, 5, {7, 8, 42, 38}, {271, 168, 42, 38}, {28, 27.1}, {292, 187.9}},
        // cw 64.857 (drawn 64)
        {2, 480, 7, 5, {7, 8, 64, 38}, {403, 168, 64, 38}, {7 + 454.0 / 14, 27.1}, {7 + 6 * (454.0 / 7 + 2) + 454.0 / 14, 187.9}},
        // 52 kept below: cw 59.6 (drawn 59), ch 143 / 3 (drawn 47)
        {1, 320, 5, 3, {7, 8, 59, 47}, {251, 106, 59, 47}, {36.8, 8 + 143.0 / 6}, {283.2, 8 + 2 * (143.0 / 3 + 2) + 143.0 / 6}},
        {1, 480, 5, 3, {7, 8, 91, 47}, {379, 106, 91, 47}, {7 + 45.8, 8 + 143.0 / 6}, {7 + 4 * 93.6 + 45.8, 8 + 2 * (143.0 / 3 + 2) + 143.0 / 6}},
        // Any other mode: 7 x 5
        {9, 320, 7, 5, {7, 8, 42, 38}, {271, 168, 42, 38}, {28, 27.1}, {292, 187.9}},
    };
    for (const auto& c : cases)
    {
        ToolboxColorPicker& p = make(c.mode, c.w);
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " width " + std::to_string(int(c.w)));
        EXPECT_EQ(p.horizontalItemsCount(), c.columns);
        EXPECT_EQ(p.verticalItemsCount(), c.rows);
        const _Point2D last{c.columns - 1, c.rows - 1};
        const pg::Rect r0 = p.cellRect({0, 0}), rl = p.cellRect(last);
        EXPECT_EQ((std::vector<double>{r0.x, r0.y, r0.w, r0.h}), (std::vector<double>{c.first.x, c.first.y, c.first.w, c.first.h}));
        EXPECT_EQ((std::vector<double>{rl.x, rl.y, rl.w, rl.h}), (std::vector<double>{c.last.x, c.last.y, c.last.w, c.last.h}));
        EXPECT_NEAR(p.cellCenter({0, 0}).x, c.firstC.x, 1e-9);
        EXPECT_NEAR(p.cellCenter({0, 0}).y, c.firstC.y, 1e-9);
        EXPECT_NEAR(p.cellCenter(last).x, c.lastC.x, 1e-9);
        EXPECT_NEAR(p.cellCenter(last).y, c.lastC.y, 1e-9);
        EXPECT_EQ(p.contentHeightForOrientation(true), 215);
        EXPECT_EQ(p.contentHeightForOrientation(false), 215);
        EXPECT_EQ(bool(p.noneColorButton()), c.mode == 1);
        // The selection frame reaches 26 points beyond the cell.
        EXPECT_EQ(p.colorSelection()->selectionLayer()->layer()->bounds().w, c.first.w + 52);
        EXPECT_EQ(p.colorSelection()->backgroundLayer()->layer()->bounds().h, c.first.h + 52);
    }
    ToolboxColorPicker& p = make(1);
    const pg::Rect none = p.noneColorButton()->frame();
    EXPECT_EQ((std::vector<double>{none.x, none.y, none.w, none.h}), (std::vector<double>{7, 163, 306, 44}));
    // A grid with no room draws no cell and does not fail.
    make(0, 10, 10);
    EXPECT_EQ(picker->cellRect({0, 0}).w, 0);
    pf::Driver::runUntilIdle();
}

// The nearest centre wins, the first in row order on a tie; every point
// has a cell.
TEST_F(ToolboxColorPickerTest, HitsInsideBetweenAndOutside)
{
    ToolboxColorPicker& p = make(0); // centres x 28, 72, ... 292; y 27.1, 67.3, ... 187.9
    const struct
    {
        pg::Point at;
        _Point2D cell;
    } cases[] = {
        {{28, 27.1}, {0, 0}},
        {{60, 60}, {1, 1}},
        {{50, 27.1}, {0, 0}},  // half-way between (0, 0) and (1, 0)
        {{50.01, 27.1}, {1, 0}},
        {{50, 47.2}, {0, 0}},  // equally far from four centres
        {{-100, -100}, {0, 0}}, // outside: the nearest edge cell
        {{1000, 1000}, {6, 4}},
        {{160, -5}, {3, 0}},
        {{319, 120}, {6, 2}},
    };
    for (const auto& c : cases)
    {
        const _Point2D got = p.itemInPoint(c.at);
        EXPECT_EQ(got, c.cell) << c.at.x << " " << c.at.y << " gave " << got.x << " " << got.y;
    }
    EXPECT_EQ(Point2DNull.x, 2147483647u);
    EXPECT_EQ(Point2DNull.y, 2147483647u);
}

TEST_F(ToolboxColorPickerTest, PaletteColours)
{
    struct Case
    {
        int mode;
        _Point2D cell;
        uint32_t rgb;
    } cases[] = {
        {0, {0, 0}, 0xFFFFFF}, {0, {0, 1}, 0xBFBFBF}, {0, {0, 2}, 0x7F7F7F}, {0, {0, 4}, 0x000000},
        {0, {1, 2}, 0xFF0000}, {0, {5, 2}, 0x002AFF}, {0, {1, 0}, 0xFFBFBF}, {0, {1, 4}, 0x7F0000},
        {1, {0, 0}, 0xFFFF00}, {1, {2, 1}, 0x008B8B}, {1, {4, 2}, 0x000000}, {1, {3, 2}, 0xC0C0C0},
        {2, {0, 0}, 0xFF99CC}, {2, {6, 0}, 0xFFFFFF}, {2, {3, 2}, 0x339966}, {2, {6, 4}, 0x333333},
        {5, {3, 3}, 0x000000}, {-1, {0, 0}, 0x000000},
    };
    for (const Case& c : cases)
    {
        ToolboxColorPicker& p = make(c.mode);
        const pf::Color colour = p.colorOfItem(c.cell);
        EXPECT_EQ(ToolboxColorPicker::convertColor(colour), c.rgb) << "mode " << c.mode << " " << c.cell.x << " " << c.cell.y;
        EXPECT_EQ(colour.a, 1);
    }
    // Whole components truncated after multiplying by 255.
    EXPECT_EQ(ToolboxColorPicker::convertColor(pf::Color{0.5, 0.999, 1, 0}), 0x7FFEFFu);
    EXPECT_EQ(ToolboxColorPicker::convertColor(pf::Color{-1, 2, 0.00392, 1}), 0x00FF00u);
}

// Each cell's centre in a picture of the screen against the palettes as
// python computes them (colorsys for the hue grid), at scales 1 and 2.
TEST_F(ToolboxColorPickerTest, CellCentresAgainstPython)
{
    ZV_REQUIRE_TOOL("python3-cairo");
    const std::string dir = zvtest::makeTempDir("colour-grid");
    for (double scale : {1.0, 2.0})
        for (int mode : {0, 1, 2, 4})
        {
            pf::Screen::main().configure(pf::Size{480, 480}, scale);
            make(mode, 320, 215);
            const std::string png = dir + "/grid.png";
            ASSERT_TRUE(pf::Driver::savePng(png, scale));
            char args[128];
            std::snprintf(args, sizeof args, " %s %g 0 100 320 215 %d", png.c_str(), scale, mode);
            EXPECT_EQ(std::system((std::string(ZV_PYTHON) + " " ZV_SOURCE_DIR "/apps/kit/toolbox/tests/palette_check.py" + args).c_str()), 0)
                << "scale " << scale << " mode " << mode;
        }
}

// The client's colour selects the first cell with the same red, green and
// blue; another colour, no colour, or a transparent one selects none.
TEST_F(ToolboxColorPickerTest, CurrentColourShown)
{
    const struct
    {
        int mode;
        std::optional<pf::Color> current;
        _Point2D cell;
    } cases[] = {
        {2, hex(0x339966), {3, 2}},
        {2, hex(0x339966).withAlpha(0.5), {3, 2}}, // alpha plays no part
        {2, hex(0x339967), Point2DNull},
        {2, std::nullopt, Point2DNull},
        {2, pf::Color{0, 0, 0, 0}, Point2DNull}, // no colour: not the black cell
        {2, pf::Color{0, 0, 0, 1}, {0, 4}},
        {0, pf::Color{0.5, 0.5, 0.5, 1}, {0, 2}},
        {2, pf::Color{0.5, 0.5, 0.5, 1}, Point2DNull}, // 7F7F7F is not 808080
        {1, hex(0x808080), {2, 2}},
        {7, pf::Color{0, 0, 0, 1}, {0, 0}}, // all black: the first cell
    };
    for (const auto& c : cases)
    {
        client->current = c.current;
        ToolboxColorPicker& p = make(c.mode);
        p.documentSelectionChanged();
        EXPECT_EQ(p.selectedItem(), c.cell) << "mode " << c.mode;
        const bool shown = c.cell != Point2DNull;
        EXPECT_EQ(!p.colorSelection()->selectionLayer()->layer()->isHidden(), shown);
        EXPECT_EQ(!p.colorSelection()->backgroundLayer()->layer()->isHidden(), shown);
        if (shown)
        {
            const pg::Point at = p.colorSelection()->selectionLayer()->layer()->position();
            EXPECT_EQ(at.x, p.cellCenter(c.cell).x);
            EXPECT_EQ(at.y, p.cellCenter(c.cell).y);
            EXPECT_TRUE(p.colorSelection()->selectionLayer()->layer()->animationKeys().empty()) << "first placement";
        }
    }
    EXPECT_TRUE(client->told.empty()) << "showing tells the client nothing";
}

// Touches that begin or move with a tap count of 1 pick; others, ends and
// the cell already picked tell nothing; after hiding nothing changes.
TEST_F(ToolboxColorPickerTest, PickingByTouch)
{
    ToolboxColorPicker& p = make(2);
    const double y = 27.1;
    pf::Driver::tap(onScreen({48, y}));
    ASSERT_EQ(client->told.size(), 1u);
    EXPECT_EQ(ToolboxColorPicker::convertColor(client->told[0]), 0xFF99CCu);
    EXPECT_EQ(client->told[0].a, 1);
    // A second tap close by counts 2: ignored, also when it moves.
    pf::Driver::touchDown(0, onScreen({53, y}));
    pf::Driver::touchMove(0, onScreen({120, y}));
    pf::Driver::touchUp(0, onScreen({120, y}));
    EXPECT_EQ(client->told.size(), 1u);
    EXPECT_EQ(p.selectedItem(), (_Point2D{0, 0}));
    clock.advance(1);
    // A finger that moves over the grid: each new cell once; outside the
    // grid the nearest edge cell.
    pf::Driver::touchDown(0, onScreen({30, y}));
    pf::Driver::touchMove(0, onScreen({35, y}));
    pf::Driver::touchMove(0, onScreen({72, y}));
    pf::Driver::touchMove(0, onScreen({75, 30}));
    pf::Driver::touchMove(0, onScreen({400, -50}));
    pf::Driver::touchUp(0, onScreen({28, y}));
    ASSERT_EQ(client->told.size(), 3u);
    EXPECT_EQ(ToolboxColorPicker::convertColor(client->told[1]), 0xFFCC99u);
    EXPECT_EQ(ToolboxColorPicker::convertColor(client->told[2]), 0xFFFFFFu) << "cell (6, 0)";
    EXPECT_EQ(p.selectedItem(), (_Point2D{6, 0})) << "lifting picks nothing";
    clock.advance(1);
    p.fullSizeItemWillHide();
    EXPECT_TRUE(p.isHiding());
    EXPECT_TRUE(p.colorSelection()->selectionLayer()->layer()->isHidden());
    pf::Driver::touchDown(0, onScreen({28, 180}));
    pf::Driver::touchMove(0, onScreen({100, 180}));
    pf::Driver::touchUp(0, onScreen({100, 180}));
    client->current = hex(0xFF99CC);
    p.documentSelectionChanged();
    EXPECT_EQ(client->told.size(), 3u) << "hiding";
    EXPECT_EQ(p.selectedItem(), (_Point2D{6, 0}));
}

TEST_F(ToolboxColorPickerTest, NoneButton)
{
    client->current = hex(0x0000FF);
    ToolboxColorPicker& p = make(1);
    p.documentSelectionChanged();
    EXPECT_EQ(p.selectedItem(), (_Point2D{4, 0}));
    const pg::Rect none = p.noneColorButton()->frame();
    pf::Driver::tap(onScreen({none.x + none.w / 2, none.y + none.h / 2}));
    ASSERT_EQ(client->told.size(), 1u);
    EXPECT_EQ(client->told[0], (pf::Color{0, 0, 0, 0}));
    EXPECT_EQ(p.selectedItem(), Point2DNull);
    EXPECT_TRUE(p.colorSelection()->selectionLayer()->layer()->isHidden());
    // The grid above the button still picks.
    pf::Driver::tap(onScreen({36.8, 31.8}));
    EXPECT_EQ(ToolboxColorPicker::convertColor(client->told.back()), 0xFFFF00u);
}

// The first placement shows at once; each later move stops what slides,
// discards the swatch the frame's slide carried, and slides the frame, the
// new swatch (fading in) and a swatch of the old colour for 0.2 s, ease-out.
TEST_F(ToolboxColorPickerTest, SelectionSlides)
{
    ToolboxColorPicker& p = make(2);
    ToolboxColorPickerSelection& s = *p.colorSelection();
    pf::Layer& frame = *s.selectionLayer()->layer();
    pf::Layer& swatch = *s.backgroundLayer()->layer();
    pf::Ref<pf::Animation> none = pf::make<pf::BasicAnimation>();
    for (const char* key : {"position", "opacity", "bounds", "hidden", "contents"})
    {
        pf::Ref<pf::Animation> action = none;
        EXPECT_TRUE(s.actionForLayer(frame, key, action));
        EXPECT_FALSE(action) << key;
    }
    EXPECT_EQ(swatch.superlayer(), frame.superlayer());
    const auto& siblings = frame.superlayer()->sublayers();
    auto indexOf = [&](const pf::Layer* l) {
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == l)
                return int(i);
        return -1;
    };
    EXPECT_LT(indexOf(&swatch), indexOf(&frame)) << "the swatch below the frame";

    p.moveToItem({0, 0});
    EXPECT_TRUE(frame.animationKeys().empty());
    EXPECT_TRUE(s.layersPool().empty());
    EXPECT_EQ(ToolboxColorPicker::convertColor(s.backgroundLayer()->color()), 0xFF99CCu);

    const pg::Point a = p.cellCenter({0, 0}), b = p.cellCenter({1, 0}), c = p.cellCenter({2, 1});
    p.moveToItem({1, 0});
    ASSERT_EQ(s.layersPool().size(), 1u);
    pf::Ref<SelectionLayer> first = s.layersPool()[0];
    EXPECT_EQ(ToolboxColorPicker::convertColor(first->color()), 0xFF99CCu) << "the old colour";
    EXPECT_EQ(ToolboxColorPicker::convertColor(s.backgroundLayer()->color()), 0xFFCC99u);
    EXPECT_EQ(frame.animationKeys(), std::vector<std::string>{"pos1Animation"});
    EXPECT_EQ(swatch.animationKeys(), std::vector<std::string>{"pos3Animation"});
    EXPECT_EQ(first->layer()->animationKeys(), std::vector<std::string>{"pos2Animation"});
    EXPECT_EQ(frame.animationForKey("pos1Animation")->valueForKey(PreviousSelectionLayerKey).toInt(),
              int64_t(first->serial()));
    EXPECT_EQ(indexOf(first->layer().get()) + 1, indexOf(&swatch)) << "the old swatch just below the new one";
    EXPECT_EQ(frame.position().x, b.x) << "final values set at once";
    clock.advance(0.1);
    // Half the time: more than half the way (ease-out).
    const double shown = frame.presentationValue("position").point().x;
    EXPECT_GT(shown, a.x + (b.x - a.x) / 2);
    EXPECT_LT(shown, b.x);
    EXPECT_DOUBLE_EQ(first->layer()->presentationValue("position").point().x, shown);
    EXPECT_GT(swatch.presentationValue("opacity").number(), 0.5);

    // A second move before the first ends: the first swatch is hidden and,
    // its frame slide stopped, discarded; the new one slides from where the
    // frame was going.
    p.moveToItem({2, 1});
    ASSERT_EQ(s.layersPool().size(), 1u);
    pf::Ref<SelectionLayer> second = s.layersPool()[0];
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->layer()->isHidden());
    EXPECT_EQ(first->layer()->superlayer(), nullptr) << "discarded";
    EXPECT_EQ(ToolboxColorPicker::convertColor(second->color()), 0xFFCC99u);
    first.reset();
    clock.advance(0.1);
    EXPECT_EQ(s.layersPool().size(), 1u) << "still sliding";
    clock.advance(0.11);
    EXPECT_TRUE(s.layersPool().empty()) << "discarded when the frame's slide ends";
    EXPECT_EQ(second->layer()->superlayer(), nullptr);
    EXPECT_EQ(frame.presentationValue("position").point().x, c.x);
    EXPECT_EQ(swatch.presentationValue("opacity").number(), 1);

    // Hiding during a slide: the sliding swatch forgets its layer value,
    // stops and is hidden; nothing discards it, and the frame's slide
    // stops without discarding.
    p.moveToItem({3, 1});
    ASSERT_EQ(s.layersPool().size(), 1u);
    pf::Ref<SelectionLayer> third = s.layersPool()[0];
    p.moveToItem(Point2DNull);
    EXPECT_TRUE(frame.isHidden());
    EXPECT_TRUE(swatch.isHidden());
    EXPECT_TRUE(third->layer()->isHidden());
    EXPECT_TRUE(third->layer()->valueForKey(SelectionLayerInstanceKey).isNull());
    EXPECT_TRUE(third->layer()->animationKeys().empty());
    EXPECT_TRUE(frame.animationKeys().empty());
    EXPECT_EQ(s.layersPool().size(), 1u);
    // Shown again: the first placement once more, without sliding.
    p.moveToItem({0, 0});
    EXPECT_FALSE(frame.isHidden());
    EXPECT_TRUE(frame.animationKeys().empty());
    EXPECT_EQ(frame.position().x, a.x);
}

// Releasing the grid takes its selection layers out of the tree.
TEST_F(ToolboxColorPickerTest, ReleasedWithSlidesRunning)
{
    ToolboxColorPicker& p = make(0);
    p.moveToItem({0, 0});
    p.moveToItem({1, 1});
    pf::Ref<pf::Layer> frame = p.colorSelection()->selectionLayer()->layer();
    pf::Ref<pf::Layer> old = p.colorSelection()->layersPool().at(0)->layer();
    picker->removeFromSuperview();
    picker.reset();
    EXPECT_EQ(frame->superlayer(), nullptr);
    EXPECT_EQ(old->superlayer(), nullptr);
    clock.advance(0.5);
}

} // namespace toolbox_color_picker_test
