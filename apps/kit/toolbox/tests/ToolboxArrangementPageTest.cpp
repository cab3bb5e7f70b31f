// The arrangement page: its layout, the refresh for every kind of
// selection, the slider snapping while dragged and committing on release,
// the arrows (ignored while the slider is held), a model that already has
// the position asked, and the ruler's dots (positions and pixels).
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/ToolboxArrangementPage.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace arrangement_page_test {

// Stands in for the screen that owns the page. It starts with no positions and no selection, and
// logs each position the page commits, so a test can tell one commit from several or from none.
class Model : public ToolboxArrangementProtocol
{
public:
    int countZOrderValues() override { return count; }
    int zOrder() override { return z; }
    void setZOrder(int v) override
    {
        told.push_back(v);
        // The new position is kept as well, so a later zOrder() answers what was committed; the
        // checks for an unchanged position rely on this.
        z = v;
    }
    int count = 0, z = -1;
    std::vector<int> told;
};

// Exact comparison works because the expected frames are whole points.
bool sameRect(const pg::Rect& a, const pg::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Used for failure messages only. Fractions are cut off, so a frame that is off by half a point
// fails in sameRect yet prints like the expected one.
std::string text(const pg::Rect& r)
{
    return std::to_string(int(r.x)) + " " + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + " " +
           std::to_string(int(r.h));
}

// Gives each test a fresh page in a 320 x 480 window at scale 1, with a virtual clock and a model
// the test can set directly.
class ArrangementPageTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        // Set before the page is made, since the page's texts and images come from this bundle.
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        ASSERT_TRUE(gSharedResBundle);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
        // The fixture holds the model for the whole test; the page is made from a weak pointer, as
        // the page without a model in the Refresh test shows.
        model = std::make_shared<Model>();
        page = ToolboxArrangementPage::create(model);
        // The page sits 100 points down the window, so its own coordinates differ from those of
        // the screen and touches have to be converted.
        page->setFrame(pg::Rect{0, 100, 320, 75});
        window->addSubview(page);
        pf::Driver::runUntilIdle();
    }
    // Undoes SetUp with the clock last: the run loop is drained while the virtual clock is still
    // installed, and the clock is then uninstalled before the fixture destroys it.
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
    // Writes the model's fields directly instead of calling setZOrder, so the log in told holds
    // only what the page itself sent. The page learns of the change through
    // documentSelectionChanged.
    void refresh(int count, int z)
    {
        model->count = count;
        model->z = z;
        page->documentSelectionChanged();
        pf::Driver::runUntilIdle();
    }
    ToolboxArrangementPickerView& picker() { return page->pickerView(); }
    // The slider's thumb centre for a value, on the screen.
    pg::Point thumb(double value)
    {
        pf::Slider& s = picker().sliderControl();
        const pg::Rect r = s.thumbRectForValue(value);
        // A null target view converts to window coordinates, which equal screen coordinates here
        // because the window starts at 0, 0.
        return s.convertPointToView(pg::Point{r.x + r.w / 2, r.y + r.h / 2}, nullptr);
    }
    pg::Point centreOf(pf::View& v)
    {
        const pg::Rect b = v.bounds();
        return v.convertPointToView(pg::Point{b.w / 2, b.h / 2}, nullptr);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::shared_ptr<Model> model;
    pf::Ref<ToolboxArrangementPage> page;
};

TEST_F(ArrangementPageTest, PageAndLayout)
{
    EXPECT_EQ(page->title(), u"Properties");
    EXPECT_EQ(page->contentHeightForOrientation(true), 75);
    EXPECT_EQ(page->contentHeightForOrientation(false), 75);
    EXPECT_FALSE(page->fullSize());
    EXPECT_FALSE(picker().isGradientDrawn());
    EXPECT_EQ(picker().delegate(), page.get());
    EXPECT_EQ(picker().labelArrangement().text(), u"Arrangement");
    EXPECT_EQ(picker().labelArrangement().font().pointSize(), 18);
    // The arrow image is 36 x 45: C = 312 - 72 = 240.
    const struct
    {
        const char* name;
        pf::View* view;
        pg::Rect frame;
    } frames[] = {
        {"picker", &picker(), {0, 0, 320, 75}},
        {"label", &picker().labelArrangement(), {6, 0, 310, 20}},
        {"range", &picker().rangeControlView(), {4, 30, 312, 45}},
        {"back", &picker().buttonLayerDown(), {0, 0, 36, 45}},
        {"slider area", &picker().sliderControlView(), {36, 0, 240, 45}},
        {"forward", &picker().buttonLayerUp(), {276, 0, 36, 45}},
        {"slider", &picker().sliderControl(), {10, 0, 220, 45}},
        {"dots", &picker().layerMarksView(), {10, 0, 220, 20}},
    };
    for (const auto& f : frames)
        EXPECT_TRUE(sameRect(f.view->frame(), f.frame)) << f.name << ": " << text(f.view->frame());
    EXPECT_EQ(picker().layerMarksView().rulerWidth(), 220u);
    // Before the first refresh the slider has a single position, so both ends are 1.
    EXPECT_EQ(picker().sliderControl().minimumValue(), 1);
    EXPECT_EQ(picker().sliderControl().maximumValue(), 1);
    EXPECT_TRUE(picker().sliderControl().isContinuous());

    // A page too narrow for the ruler: no width, no dots.
    page->setFrame(pg::Rect{0, 100, 90, 75});
    // By the same sums a width of 90 leaves 90 - 8 - 72 - 20 = -10 for the ruler. The width is
    // unsigned, so it has to stop at 0 and not wrap round to a huge number.
    pf::Driver::runUntilIdle();
    EXPECT_EQ(picker().layerMarksView().rulerWidth(), 0u);
    refresh(10, 3);
    EXPECT_TRUE(picker().layerMarksView().dots().empty());
}

// Counts 0, 1, 2 and 200, no selection, no model.
TEST_F(ArrangementPageTest, Refresh)
{
    // The slider counts from 1 and the model from 0, so z 2 of 5 gives value 3. A count below 2 or
    // a z of -1 leaves one mark with everything disabled, even when the count is 2. Otherwise back
    // is off at value 1 and forward at the last value, as for 200 positions with z 199.
    const struct
    {
        int count, z;
        unsigned marks;
        int value; // 0: left as it was
        bool enabled, back, forward;
    } table[] = {
        {5, 2, 5, 3, true, true, true},    {0, 4, 1, 0, false, false, false}, {1, 0, 1, 1, false, false, false},
        {2, -1, 1, 1, false, false, false}, {2, 0, 2, 1, true, false, true},  {2, 1, 2, 2, true, true, false},
        {200, 57, 200, 58, true, true, true}, {200, 199, 200, 200, true, true, false},
        {200, 0, 200, 1, true, false, true},
    };
    // The last value a row set, starting from the slider's initial 1.
    int last = 1;
    for (const auto& t : table)
    {
        SCOPED_TRACE("count " + std::to_string(t.count) + " z " + std::to_string(t.z));
        // Read before the refresh, for the row that sets no value.
        const unsigned selectedBefore = picker().layerMarksView().selectedMark();
        refresh(t.count, t.z);
        EXPECT_EQ(picker().layerMarksView().marksCount(), t.marks);
        EXPECT_EQ(picker().getCountValues(), int(t.marks));
        if (t.value)
        {
            EXPECT_EQ(picker().value(), t.value);
            EXPECT_EQ(picker().layerMarksView().selectedMark(), unsigned(t.value));
            last = t.value;
        }
        else
        {
            // No value set: the dot chosen before stays chosen.
            EXPECT_EQ(picker().layerMarksView().selectedMark(), selectedBefore);
            // The old value is still cut to the new maximum. After the first row the value is 3;
            // the second row leaves one mark, so the slider falls to 1 while the ruler's chosen
            // mark stays 3.
            EXPECT_EQ(picker().value(), std::min(last, int(t.marks)));
        }
        EXPECT_EQ(picker().sliderControl().isEnabled(), t.enabled);
        EXPECT_EQ(picker().buttonLayerDown().isEnabled(), t.back);
        EXPECT_EQ(picker().buttonLayerUp().isEnabled(), t.forward);
    }
    EXPECT_TRUE(model->told.empty()) << "a refresh asks nothing of the model";

    // Without a model: -1 for both, setZOrder ignored; one dot, disabled.
    auto lone = ToolboxArrangementPage::create(std::weak_ptr<ToolboxArrangementProtocol>());
    lone->setFrame(pg::Rect{0, 0, 320, 75});
    EXPECT_EQ(lone->countZOrderValues(), -1);
    EXPECT_EQ(lone->zOrder(), -1);
    lone->setZOrder(3);
    // A count of -1 is handled like an empty selection.
    lone->documentSelectionChanged();
    EXPECT_EQ(lone->pickerView().layerMarksView().marksCount(), 1u);
    EXPECT_EQ(lone->pickerView().value(), 1);
    EXPECT_FALSE(lone->pickerView().sliderControl().isEnabled());
}

// The slider snaps to whole positions while dragged, tells the model only
// on release (and only a new position); the arrows wait while it is held.
TEST_F(ArrangementPageTest, DragAndArrows)
{
    refresh(10, 3); // value 4
    pf::Slider& slider = picker().sliderControl();
    // Kept to compare by identity: the track image must change while the slider is held and be
    // this same image again after release.
    const pf::ImageRef normal = slider.minimumTrackImageForState(pf::ControlStateNormal);
    ASSERT_TRUE(normal);

    // The touch has to start on the thumb; if it missed, the rest of the test would mean nothing,
    // hence the assertion.
    ASSERT_TRUE(pf::Driver::touchDown(0, thumb(4)));
    EXPECT_TRUE(picker().sliderInUse());
    EXPECT_NE(slider.minimumTrackImageForState(pf::ControlStateNormal), normal) << "highlight stripe while held";
    EXPECT_EQ(slider.maximumTrackImageForState(pf::ControlStateNormal),
              slider.minimumTrackImageForState(pf::ControlStateNormal));
    // Between 6 and 7, nearer 7: snapped to 7.
    const pg::Point at7 = thumb(7), at6 = thumb(6);
    // 0.7 of the way from 6 to 7 stands for 6.7, which rounds to 7; the next move, at 0.3, stands
    // for 6.3 and goes back to 6.
    pf::Driver::touchMove(0, pg::Point{at6.x + (at7.x - at6.x) * 0.7, at7.y});
    EXPECT_EQ(slider.value(), 7);
    // The ruler follows the drag at once, although the model hears nothing yet.
    EXPECT_EQ(picker().layerMarksView().selectedMark(), 7u);
    pf::Driver::touchMove(0, pg::Point{at6.x + (at7.x - at6.x) * 0.3, at7.y});
    EXPECT_EQ(slider.value(), 6);
    EXPECT_TRUE(model->told.empty()) << "nothing committed while dragging";

    // An arrow pressed with the other finger does nothing while held.
    pf::Driver::touchDown(1, centreOf(picker().buttonLayerUp()));
    pf::Driver::touchUp(1, centreOf(picker().buttonLayerUp()));
    pf::Driver::touchDown(1, centreOf(picker().buttonLayerDown()));
    pf::Driver::touchUp(1, centreOf(picker().buttonLayerDown()));
    // This check alone would not catch arrows that work, because one step forward and one back
    // cancel out; the empty log below does.
    EXPECT_EQ(slider.value(), 6);
    EXPECT_TRUE(model->told.empty());

    pf::Driver::touchUp(0, pg::Point{at6.x + (at7.x - at6.x) * 0.3, at7.y});
    EXPECT_FALSE(picker().sliderInUse());
    EXPECT_EQ(slider.minimumTrackImageForState(pf::ControlStateNormal), normal);
    // Two moves and a release give a single entry, for the final value only: slider 6 is position
    // 5 in the model.
    EXPECT_EQ(model->told, (std::vector<int>{5}));

    // Arrows act on touch-down: back to 5 (model 4), forward to 6 (model 5).
    model->told.clear();
    pf::Driver::touchDown(0, centreOf(picker().buttonLayerDown()));
    // Checked before the finger is lifted, which shows that the press itself moves the shape.
    EXPECT_EQ(model->told, (std::vector<int>{4}));
    pf::Driver::touchUp(0, centreOf(picker().buttonLayerDown()));
    EXPECT_EQ(slider.value(), 5);
    EXPECT_EQ(picker().layerMarksView().selectedMark(), 5u);
    pf::Driver::tap(centreOf(picker().buttonLayerUp()));
    // The log was not cleared in between, so it lists both steps; a second commit on lifting the
    // finger would show up here as an extra entry.
    EXPECT_EQ(model->told, (std::vector<int>{4, 5}));

    // Released where it was picked up: the model already has that position.
    model->told.clear();
    pf::Driver::touchDown(0, thumb(6));
    pf::Driver::touchUp(0, thumb(6));
    EXPECT_TRUE(model->told.empty());
    // The model is at 5 after the forward arrow, so asking for 5 is dropped while the 2 below gets
    // through.
    page->setZOrder(5);
    EXPECT_TRUE(model->told.empty());
    page->setZOrder(2);
    EXPECT_EQ(model->told, (std::vector<int>{2}));

    // At the ends the arrow towards the end is disabled and does nothing.
    model->told.clear();
    refresh(10, 9);
    EXPECT_FALSE(picker().buttonLayerUp().isEnabled());
    // Called directly because the disabled button would not pass a touch on: the method has to
    // respect the upper end by itself, as decreaseValue does the lower one below.
    picker().increaseValue();
    EXPECT_EQ(slider.value(), 10);
    refresh(10, 0);
    picker().decreaseValue();
    EXPECT_EQ(slider.value(), 1);
    EXPECT_TRUE(model->told.empty());
}

// Where the dots go: one per position while they are 4 points apart or
// more, else thinned to 4-point steps with the chosen position scaled; the
// first position raises the first dot and the last the last.
TEST_F(ArrangementPageTest, RulerDots)
{
    // Used without a window or a page: the dots follow from the three values set on it.
    MarksView m;
    // Sums up the dots as text: their number, the x of the first three and the last in hundredths
    // of a point, and the index of the raised one, or -1 if there is none. An x of 10 reads as
    // 1000.
    auto xs = [&] {
        std::string s;
        int raised = -1, i = 0;
        for (const auto& d : m.dots())
        {
            if (i < 3 || i + 1 == int(m.dots().size()))
                s += (s.empty() ? "" : " ") + std::to_string(int(d.x * 100 + 0.5));
            if (d.raised)
                raised = i;
            ++i;
        }
        return std::to_string(m.dots().size()) + " dots: " + s + " raised " + std::to_string(raised);
    };
    // The first dot is at 10 and the span for the steps is the ruler less 22, so 198 for a ruler
    // of 220. Ten positions give 198 / 9 = 22 points a step. Position 100 of 200 becomes 99 x 49 /
    // 199, cut to dot 24. A ruler of 26 leaves one step of 4 and so two dots, 25 leaves none. A
    // position beyond the count raises no dot, and the count of four thousand million does not fit
    // a signed 32-bit number.
    const struct
    {
        unsigned count, selected, ruler;
        const char* want;
    } table[] = {
        {0, 0, 220, "0 dots:  raised -1"},
        {1, 1, 220, "0 dots:  raised -1"},
        {2, 1, 220, "2 dots: 1000 20800 raised 0"},
        {2, 2, 220, "2 dots: 1000 20800 raised 1"},
        {10, 1, 220, "10 dots: 1000 3200 5400 20800 raised 0"},
        {10, 10, 220, "10 dots: 1000 3200 5400 20800 raised 9"},
        {10, 4, 220, "10 dots: 1000 3200 5400 20800 raised 3"},
        // 198 / 199 < 4: 49 steps of 4, positions scaled by 49 / 199.
        {200, 1, 220, "50 dots: 1000 1400 1800 20600 raised 0"},
        {200, 200, 220, "50 dots: 1000 1400 1800 20600 raised 49"},
        {200, 100, 220, "50 dots: 1000 1400 1800 20600 raised 24"},
        {10, 11, 220, "10 dots: 1000 3200 5400 20800 raised -1"},
        {10, 3, 26, "2 dots: 1000 1400 raised 0"},
        {10, 3, 25, "0 dots:  raised -1"},
        {10, 3, 0, "0 dots:  raised -1"},
        {4000000000u, 3, 220, "50 dots: 1000 1400 1800 20600 raised 0"},
    };
    for (const auto& t : table)
    {
        // The same view serves all rows, so nothing may linger from the row before, such as dots
        // after a count of 0.
        m.setMarksCount(t.count);
        m.setSelectedMark(t.selected);
        m.setRulerWidth(t.ruler);
        EXPECT_EQ(xs(), t.want) << t.count << " marks, selected " << t.selected << ", ruler " << t.ruler;
    }
}

// The dots on the screen for 2, 10 and 200 positions: grey 0.75, 2 x 2, at
// y 10 (the chosen one at 5) from x 10 of the ruler.
TEST_F(ArrangementPageTest, RulerPixels)
{
    // With ten positions, z 5 is the sixth dot, at 10 + 5 x 22 = 120. With 200 the integer
    // division gives 36, so the raised dot is at 10 + 4 x 36 = 154.
    const struct
    {
        int count, z;
        std::vector<int> xs; // dots probed, in the ruler's points
        int raisedX;
    } table[] = {
        {2, 0, {10, 208}, 10},
        {10, 5, {10, 32, 54, 208}, 10 + 5 * 22},
        {200, 150, {10, 14, 18, 206}, 10 + 4 * (149 * 49 / 199)},
    };
    for (const auto& t : table)
    {
        SCOPED_TRACE("count " + std::to_string(t.count));
        refresh(t.count, t.z);
        pg::ImageRef img = pf::Driver::snapshot(1);
        // The snapshot has scale 1, so a point of the ruler is one pixel away from this origin.
        const pg::Point o = picker().layerMarksView().convertPointToView(pg::Point{0, 0}, nullptr);
        // The mask drops the top byte, leaving only the colour to compare.
        auto px = [&](int x, int y) { return img->pixel(int(o.x) + x, int(o.y) + y) & 0xFFFFFF; };
        for (int x : t.xs)
        {
            // Only the first row lists its raised dot among the probes; in the other two it is
            // covered by the two checks after the loop.
            const int y = x == t.raisedX ? 5 : 10;
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    EXPECT_EQ(px(x + dx, y + dy), 0xBFBFBFu) << "dot at " << x;
            // White on both sides shows that the dot is exactly 2 wide; even at 4-point steps 2
            // white pixels remain between neighbours.
            EXPECT_EQ(px(x - 1, y), 0xFFFFFFu) << "left of the dot at " << x;
            EXPECT_EQ(px(x + 2, y), 0xFFFFFFu) << "right of the dot at " << x;
        }
        EXPECT_EQ(px(t.raisedX, 10), 0xFFFFFFu) << "the raised dot left its row";
        EXPECT_EQ(px(t.raisedX, 5), 0xBFBFBFu);
    }
}

} // namespace arrangement_page_test
