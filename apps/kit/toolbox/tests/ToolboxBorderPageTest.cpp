// The border page: the preview's line widths and strokes per style (pixel
// probes at the lines' positions, dashes included), its hit zones, the
// toggles, Outline and None, the refresh from the owner's answers, and the
// preview's well against python3-cairo's drawing of it.
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/ToolboxBorderPage.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace border_page_test {

// Answers what it is given and keeps what it is told.
class BorderOwner : public ToolboxBorderProtocol
{
public:
    std::optional<BorderMap> borderProperties() override { return answer; }
    void setBorders(const BorderMap& b) override { told.push_back(b); }
    bool isSelectedMultipleRows() override { return rows; }
    bool isSelectedMultipleColumns() override { return columns; }
    std::optional<BorderMap> answer;
    bool rows = false, columns = false;
    std::vector<BorderMap> told;
};

BorderMap uniform(int style, int last = 4)
{
    BorderMap m;
    for (int i = 0; i <= last; ++i)
        m[i] = pf::make<BorderProperty>(style, pf::Color{0, 0, 1, 1});
    return m;
}

// "position:style" for each entry, with the colour when it is not black.
std::string describe(const BorderMap& m)
{
    std::string s;
    for (const auto& b : m)
    {
        s += (s.empty() ? "" : " ") + std::to_string(b.first) + ":" + std::to_string(b.second->style());
        const auto& c = b.second->color();
        if (!c || !(*c == pf::Color{0, 0, 0, 1}))
            s += "(colour)";
    }
    return s;
}

class BorderPageTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        ASSERT_TRUE(gSharedResBundle);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
        owner = std::make_shared<BorderOwner>();
        page = ToolboxBorderPage::create(owner);
        page->setFrame(pg::Rect{0, 100, 320, 125});
        window->addSubview(page);
    }
    void TearDown() override
    {
        page.reset();
        window.reset();
        pf::Application::shared().reset();
        UIImageExtensions::discardCache();
        gSharedResBundle.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pg::ImageRef shot()
    {
        pf::Driver::runUntilIdle();
        return pf::Driver::snapshot(1);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::shared_ptr<BorderOwner> owner;
    pf::Ref<ToolboxBorderPage> page;
};

TEST_F(BorderPageTest, PageLayoutAndTitle)
{
    EXPECT_EQ(page->title(), u"Borders");
    EXPECT_EQ(page->contentHeightForOrientation(true), 125);
    EXPECT_EQ(page->contentHeightForOrientation(false), 125);
    EXPECT_FALSE(page->fullSize());
    EXPECT_EQ(page->currentStyle(), 1);
    EXPECT_TRUE(page->currentColor() == (pf::Color{0, 0, 0, 1}));
    const struct
    {
        pf::View* view;
        pg::Rect frame;
    } frames[] = {
        {&page->borderComponent(), {60, 0, 170, 85}},       {&page->buttonBorderHorizontalTop(), {0, 0, 50, 30}},
        {&page->buttonBorderHorizontalBottom(), {0, 55, 50, 30}}, {&page->buttonBorderVerticalLeft(), {62, 95, 50, 30}},
        {&page->buttonBorderVerticalRight(), {178, 95, 50, 30}}, {&page->buttonBorderOutline(), {240, 0, 50, 30}},
        {&page->buttonBorderInside(), {240, 50, 50, 30}},   {&page->buttonBorderNone(), {240, 95, 50, 30}},
    };
    for (const auto& f : frames)
    {
        const pg::Rect r = f.view->frame();
        EXPECT_TRUE(r.x == f.frame.x && r.y == f.frame.y && r.w == f.frame.w && r.h == f.frame.h)
            << f.view->className() << " " << r.x << " " << r.y << " " << r.w << " " << r.h;
    }
    // Every button has its artwork: the pressed background for the
    // highlighted state, the pressed icon for the selected state of the
    // edges and the highlighted state of the others.
    EXPECT_TRUE(page->buttonBorderNone().backgroundImageForState(pf::ControlStateHighlighted));
    EXPECT_TRUE(page->buttonBorderVerticalLeft().imageForState(pf::ControlStateSelected) !=
                page->buttonBorderVerticalLeft().imageForState(pf::ControlStateNormal));
    EXPECT_TRUE(page->buttonBorderOutline().imageForState(pf::ControlStateHighlighted) !=
                page->buttonBorderOutline().imageForState(pf::ControlStateNormal));
    const BorderMap fresh = page->borderComponent().borders();
    EXPECT_EQ(describe(fresh), "0:-1(colour) 1:-1(colour) 2:-1(colour) 3:-1(colour) 4:-1(colour)");
}

// Each style's width and stroke, probed on the four edges and both middle
// lines of a 170 x 85 preview: the columns (rows) a line covers across it,
// its colour, and the dash of a mixed border.
TEST_F(BorderPageTest, StyleWidthsAndStrokes)
{
    owner->rows = owner->columns = true;
    const struct
    {
        int style;
        int width;
        bool black;
    } table[] = {{-1, 2, true}, {0, 1, false}, {1, 1, true},  {2, 2, true},  {3, 1, true},   {4, 1, true},
                 {5, 3, true},  {6, 3, true},  {7, 1, true},  {8, 2, true},  {9, 1, true},   {10, 2, true},
                 {11, 1, true}, {12, 2, true}, {13, 2, true}, {14, 0, false}, {-2, 0, false}, {1000, 0, false}};
    const int ox = 60, oy = 100; // the preview on the screen
    for (const auto& t : table)
    {
        SCOPED_TRACE("style " + std::to_string(t.style));
        EXPECT_EQ(BorderComponent::getBorderWidthForStyle(t.style), t.width);
        owner->answer = uniform(t.style);
        page->documentSelectionChanged();
        pg::ImageRef img = shot();
        // Across each line, away from its ends and from the other lines:
        // (fixed coordinate of the probe row or column, from, to, vertical).
        const struct
        {
            const char* name;
            int along; // the probe's position along the line
            int centre; // the line's position across
            bool vertical;
        } lines[] = {
            {"left", 30, 14, true},    {"right", 30, 170 - 14, true}, {"top", 40, 14, false},
            {"bottom", 40, 71, false}, {"middle row", 40, 43, false}, {"middle column", 30, 85, true},
        };
        for (const auto& l : lines)
        {
            std::vector<uint32_t> covered;
            int first = -1;
            for (int d = -4; d <= 4; ++d)
            {
                const int x = ox + (l.vertical ? l.centre + d : l.along);
                const int y = oy + (l.vertical ? l.along : l.centre + d);
                // A mixed border's dash leaves gaps: take the darker of two
                // neighbouring positions along the line.
                const int x2 = l.vertical ? x : x + 1, y2 = l.vertical ? y + 1 : y;
                uint32_t p = img->pixel(x, y), q = img->pixel(x2, y2);
                if ((q & 0xFF) < (p & 0xFF))
                    p = q;
                if ((p & 0xFFFFFF) != 0xFFFFFF)
                {
                    if (first < 0)
                        first = d;
                    covered.push_back(p & 0xFFFFFF);
                }
            }
            EXPECT_EQ(int(covered.size()), t.width) << l.name;
            for (uint32_t p : covered)
                EXPECT_EQ(p, t.black ? 0x000000u : 0xCFD6E3u) << l.name;
            if (t.width == 1)
            {
                EXPECT_TRUE(first == 0 || first == -1) << l.name << " at its position";
            }
        }
        // The dash: one on, one off along the left line (between the top
        // line and the middle row).
        if (t.style == -1 || t.style == 1)
        {
            int on = 0, off = 0;
            for (int y = 18; y < 38; ++y)
            {
                const uint32_t a = img->pixel(ox + 13, oy + y) & 0xFFFFFF, b = img->pixel(ox + 14, oy + y) & 0xFFFFFF;
                (a == 0 || b == 0 ? on : off)++;
            }
            if (t.style == -1)
            {
                EXPECT_EQ(on, 10);
                EXPECT_EQ(off, 10);
            }
            else
                EXPECT_EQ(on, 20);
        }
    }
}

// Where a touch lands: the zones in the order left, right, top, bottom,
// middles, the later winning; a small preview's negative zones hit nothing.
TEST_F(BorderPageTest, HitZones)
{
    BorderComponent& c = page->borderComponent();
    const struct
    {
        double w, h;
        bool rows, columns;
        pg::Point p;
        int want;
    } table[] = {
        {170, 85, false, false, {5, 42}, 0},     {170, 85, false, false, {-4, 25}, 0},
        {170, 85, false, false, {32, 42}, -1},   {170, 85, false, false, {160, 42}, 1},
        {170, 85, false, false, {85, 5}, 2},     {170, 85, false, false, {85, 70}, 3},
        {170, 85, false, false, {28, 28}, 2},    // the corner in the left and top zones: top
        {170, 85, false, false, {140, 58}, 3},   // right and bottom overlap: bottom
        {170, 85, false, false, {85, 42}, -1},   // the centre of a single cell
        {170, 85, true, false, {85, 42}, 4},     {170, 85, false, true, {85, 42}, 4},
        {170, 85, true, false, {85, 56}, 4},     // the middle row's zone over the bottom's
        {170, 85, false, true, {28, 28}, 2},     // the vertical middle does not reach the corner
        {170, 85, false, false, {20, 24}, -1},   // above the left zone, left of the top zone
        {40, 30, true, true, {10, 10}, -1},      // every zone negative
        {60, 60, false, false, {5, 35}, -1},     // left zone 60 - 7 - 43 = 10 high: y 25 to 35
        {60, 60, false, false, {5, 34}, 0},
    };
    for (const auto& t : table)
    {
        c.setFrame(pg::Rect{60, 0, t.w, t.h});
        c.setDrawHorizontalMiddleLine(t.rows);
        c.setDrawVerticalMiddleLine(t.columns);
        EXPECT_EQ(c.determineBorderPositionInPoint(t.p), t.want)
            << t.w << "x" << t.h << " (" << t.p.x << ", " << t.p.y << ") rows " << t.rows << " columns " << t.columns;
    }
}

// Toggling: a set border goes to 0, a missing or mixed one to the current
// style; one entry per touch or button, in the current colour; Outline and
// None; the preview waits for the owner.
TEST_F(BorderPageTest, TogglesOutlineAndNone)
{
    owner->rows = true;
    BorderMap shown{{0, pf::make<BorderProperty>(2, pf::Color{1, 0, 0, 1})},
                    {1, pf::make<BorderProperty>(0, std::nullopt)},
                    {2, pf::make<BorderProperty>(-1, std::nullopt)},
                    {3, pf::make<BorderProperty>(13, std::nullopt)},
                    {4, pf::make<BorderProperty>(99, std::nullopt)}};
    owner->answer = shown;
    page->documentSelectionChanged();
    const struct
    {
        int style;
        int current;
        int want;
    } rules[] = {{2, 1, 0}, {0, 1, 1}, {-1, 1, 1}, {13, 1, 0}, {99, 1, 0}, {0, 5, 5}, {-1, 6, 6}, {7, 6, 0}};
    for (const auto& r : rules)
    {
        page->setCurrentStyle(r.current);
        EXPECT_EQ(page->toggleBorderStyle(r.style), r.want) << r.style << " with current " << r.current;
    }
    page->setCurrentStyle(1);

    // Touches on the preview (screen points) and the buttons.
    const struct
    {
        const char* what;
        pg::Point tap;
        std::string want;
    } taps[] = {
        {"left line", {60 + 5, 100 + 42}, "0:0"},     {"right line", {60 + 160, 100 + 42}, "1:1"},
        {"top line", {60 + 85, 100 + 5}, "2:1"},      {"bottom line", {60 + 85, 100 + 72}, "3:0"},
        {"middle row", {60 + 85, 100 + 43}, "4:0"},   {"corner (the middle row's zone)", {60 + 28, 100 + 28}, "4:0"},
        {"left button", {62 + 25, 100 + 110}, "0:0"}, {"right button", {178 + 25, 100 + 110}, "1:1"},
        {"top button", {25, 100 + 15}, "2:1"},        {"bottom button", {25, 100 + 70}, "3:0"},
        {"inside button", {265, 100 + 65}, "4:0"},    {"outline", {265, 100 + 15}, "0:1 1:1 2:1 3:1"},
        {"none", {265, 100 + 110}, "0:0 1:0 2:0 3:0 4:0"},
    };
    for (const auto& t : taps)
    {
        owner->told.clear();
        pf::Driver::tap(t.tap);
        ASSERT_EQ(owner->told.size(), 1u) << t.what;
        EXPECT_EQ(describe(owner->told[0]), t.want) << t.what;
    }
    // The preview still shows what the owner answered last.
    EXPECT_EQ(describe(page->borderComponent().borders()), describe(shown));

    // A single cell: a touch on the centre hits nothing; the inside button is
    // disabled.
    owner->rows = false;
    page->documentSelectionChanged();
    owner->told.clear();
    pf::Driver::tap(pg::Point{60 + 85, 100 + 43});
    pf::Driver::tap(pg::Point{265, 100 + 65});
    EXPECT_TRUE(owner->told.empty());
    page->toggleBorder(5);
    page->toggleBorder(-1);
    EXPECT_TRUE(owner->told.empty());

    // A colour and style chosen by the screen go with every entry.
    page->setCurrentColor(pf::Color{0, 0.5, 0, 1});
    page->setCurrentStyle(6);
    page->buttonBorderOutlinePressed();
    ASSERT_EQ(owner->told.size(), 1u);
    for (const auto& b : owner->told[0])
    {
        EXPECT_EQ(b.second->style(), 6);
        EXPECT_TRUE(*b.second->color() == (pf::Color{0, 0.5, 0, 1}));
    }
}

// The refresh: middle lines and the inside button from the owner's rows and
// columns, a nil answer ending it, the edge buttons from the styles (a
// missing entry counting as 0), keys outside 0 to 4 ignored.
TEST_F(BorderPageTest, Refresh)
{
    BorderComponent& c = page->borderComponent();
    const struct
    {
        bool rows, columns, enabled;
    } middles[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& m : middles)
    {
        owner->rows = m.rows;
        owner->columns = m.columns;
        page->documentSelectionChanged();
        EXPECT_EQ(c.drawHorizontalMiddleLine(), m.rows);
        EXPECT_EQ(c.drawVerticalMiddleLine(), m.columns);
        EXPECT_EQ(page->buttonBorderInside().isEnabled(), m.enabled);
        EXPECT_EQ(page->buttonBorderInside().alpha(), m.enabled ? 1 : 0.3);
    }

    pf::Button* edges[] = {&page->buttonBorderVerticalLeft(), &page->buttonBorderVerticalRight(),
                           &page->buttonBorderHorizontalTop(), &page->buttonBorderHorizontalBottom()};
    auto selected = [&] {
        std::string s;
        for (pf::Button* b : edges)
            s += b->isSelected() ? "1" : "0";
        return s;
    };
    owner->answer = BorderMap{{0, pf::make<BorderProperty>(1, std::nullopt)},
                              {1, pf::make<BorderProperty>(-1, std::nullopt)},
                              {2, pf::make<BorderProperty>(0, std::nullopt)},
                              {3, pf::make<BorderProperty>(5, std::nullopt)},
                              {4, pf::make<BorderProperty>(2, std::nullopt)}};
    page->documentSelectionChanged();
    EXPECT_EQ(selected(), "1001");
    EXPECT_EQ(describe(c.borders()), "0:1(colour) 1:-1(colour) 2:0(colour) 3:5(colour) 4:2(colour)");

    // Nil: the preview and the buttons stay; the middle lines follow the
    // owner all the same.
    owner->answer.reset();
    owner->rows = owner->columns = false;
    page->documentSelectionChanged();
    EXPECT_EQ(selected(), "1001");
    EXPECT_EQ(describe(c.borders()), "0:1(colour) 1:-1(colour) 2:0(colour) 3:5(colour) 4:2(colour)");
    EXPECT_FALSE(page->buttonBorderInside().isEnabled());

    // Key 7 and no position 0 or 4: only the named positions change; the
    // left button reads the missing entry as 0.
    owner->answer = BorderMap{{7, pf::make<BorderProperty>(9, std::nullopt)},
                              {1, pf::make<BorderProperty>(8, std::nullopt)},
                              {2, pf::make<BorderProperty>(3, std::nullopt)},
                              {3, pf::make<BorderProperty>(0, std::nullopt)},
                              {-1, pf::make<BorderProperty>(9, std::nullopt)}};
    page->documentSelectionChanged();
    EXPECT_EQ(describe(c.borders()), "0:1(colour) 1:8(colour) 2:3(colour) 3:0(colour) 4:2(colour)");
    EXPECT_EQ(selected(), "0110");
    EXPECT_EQ(c.borders().size(), 5u);

    // Without an owner nothing happens.
    auto lone = ToolboxBorderPage::create(std::weak_ptr<ToolboxBorderProtocol>());
    lone->documentSelectionChanged();
    EXPECT_FALSE(lone->borderProperties().has_value());
    lone->buttonBorderNonePressed();
    EXPECT_TRUE(lone->buttonBorderInside().isEnabled());
}

// The preview (well and lines) as python3-cairo draws it from its
// definition: the clip, the white fills, the grey rim, the frame's shadow
// and the crisp lines. Measured: mean difference 0.114, 99.80 % of pixels
// within 24; the rest are the three rows of the inner shadow along the
// bottom, lighter here because the platform casts a shadow only from what
// lies inside the view's backing store (the frame reaches 2 points beyond
// it).
TEST_F(BorderPageTest, PreviewAgainstPythonCairo)
{
    ZV_REQUIRE_TOOL("python3-cairo");
    const std::string dir = zvtest::makeTempDir("border-redraw");
    for (int i = 0; i < 2; ++i)
    {
        const bool middles = i == 1;
        owner->rows = owner->columns = middles;
        BorderMap m = uniform(1);
        m[2] = pf::make<BorderProperty>(5, std::nullopt);
        m[3] = pf::make<BorderProperty>(0, std::nullopt);
        m[4] = pf::make<BorderProperty>(-1, std::nullopt);
        owner->answer = m;
        page->documentSelectionChanged();
        // Only the preview on the screen.
        for (const auto& v : page->subviews())
            v->setHidden(v.get() != &page->borderComponent());
        pf::Driver::runUntilIdle();
        const std::string ours = dir + "/ours.png", ref = dir + "/cairo.png";
        ASSERT_TRUE(pf::Driver::savePng(ours, 1));
        const std::string py = std::string(ZV_PYTHON) + " ";
        const std::string args = std::string(" 60 100 170 85 1 1 5 0 -1 ") + (middles ? "1 1" : "0 0");
        ASSERT_EQ(std::system((py + ZV_SOURCE_DIR "/apps/kit/toolbox/tests/border_redraw.py " + ref + args).c_str()), 0);
        const std::string cmd = py + ZV_SOURCE_DIR "/tools/imgdiff " + ours + " " + ref + " --mad 0.5 --within 24 --share 0.997";
        if (std::system(cmd.c_str()) != 0)
        {
            const std::string kept = std::string(ZV_BINARY_DIR) + "/border-redraw";
            std::system(("cp " + ours + " " + kept + ".png && cp " + ref + " " + kept + "-ref.png").c_str());
            ADD_FAILURE() << "differs from python3-cairo's drawing; both kept as " << kept << "*.png";
        }
    }
}

} // namespace border_page_test
