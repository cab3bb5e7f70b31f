// Pictures of the controls in their states at scales 1 and 2, compared with
// the committed references in platform/controls/tests/data/snapshots/
// (ZV_UPDATE_SNAPSHOTS=1 rewrites them for review).
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSearchBar.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextField.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include "platform/controls/PfTableView.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace control_snapshot_test {

// Each test lays controls out in the window that SetUp makes, moves the virtual clock by a fixed
// amount and hands a name to check(), which pictures the screen and compares it or, in update
// mode, stores it. The test parameter is the scale; it sets up the screen, the snapshot and the
// file name, so these must agree. Since time stands still between advances, a spinner or a sliding
// alert is caught at the same phase on each run. Rows feeds the table test, which also reads
// single pixels from a second snapshot.
class ControlSnapshotTest : public ::testing::TestWithParam<int>
{
public:
    // The clock goes in first and the screen is configured before the window is made, so nothing
    // created here sees the real time or an earlier scale.
    void SetUp() override
    {
        // The final 1 overwrites a value already in the environment, so the fonts drawn do not
        // depend on the machine's own fontconfig setup.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 640}, GetParam());
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 640});
        // Slightly gray: on pure white the white label shadow in ControlsInTheirStates could not
        // be seen.
        window->setBackgroundColor(pf::Color::white(0.93));
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // ControlsInTheirStates ends with a text field still editing. It gives up the keyboard
        // while its window exists, before the shared objects are reset.
        if (pf::Responder* r = pf::Responder::firstResponder())
            r->resignFirstResponder();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        // The installed clock is a member of the fixture, which gtest destroys after TearDown, so
        // it must be uninstalled here. The run loop is drained before that, while work left in the
        // queue can still ask for the time.
        pf::Clock::install(nullptr);
    }
    // Returns the reference with its own type, so a caller can go on configuring the control. Some
    // callers drop the result and leave the view to the window.
    template <class T> pf::Ref<T> add(pf::Ref<T> v, const pg::Rect& frame)
    {
        v->setFrame(frame);
        window->addSubview(v);
        return v;
    }
    // The name must be unique among the tests, since it alone, with the scale, picks the file:
    // "bars" at scale 2 is bars-2x.png. A failed ASSERT here returns from check() only, so the
    // calling test runs on and its later pictures are still compared.
    void check(const std::string& name)
    {
        const std::string file = name + "-" + std::to_string(GetParam()) + "x";
        const std::string reference =
            std::string(ZV_SOURCE_DIR) + "/platform/controls/tests/data/snapshots/" + file + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        // Only the exact value 1 rewrites; with 0 or any other text the comparison runs. In update
        // mode nothing is compared, and check() fails only if the file cannot be saved.
        if (update && std::string(update) == "1")
        {
            ASSERT_TRUE(pf::Driver::savePng(reference, GetParam()));
            return;
        }
        pg::ImageRef got = pf::Driver::snapshot(GetParam());
        pg::ImageRef want = pf::test::readPng(reference);
        // Fatal, because the comparison below dereferences the reference picture.
        ASSERT_TRUE(want) << "no reference " << reference;
        const pf::test::ImageDifference d = pf::test::compareImages(*got, *want, 40);
        if (!pf::test::withinLimits(d, pf::test::CompareLimits()))
        {
            // The differing picture goes to the build tree, so the reference in the source tree
            // stays as it was and the two can be laid side by side.
            const std::string written = std::string(ZV_BINARY_DIR) + "/platform/controls-snapshot-" + file + ".png";
            pf::Driver::savePng(written, GetParam());
            ADD_FAILURE() << file << " differs: mean " << d.mad[0] << "/" << d.mad[1] << "/" << d.mad[2]
                          << ", within " << d.within << "; actual in " << written;
        }
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

TEST_P(ControlSnapshotTest, ControlsInTheirStates)
{
    // Buttons: normal, highlighted, disabled, selected with its own title.
    const char16_t* titles[] = {u"Normal", u"Held", u"Disabled", u"Selected"};
    for (int i = 0; i < 4; ++i)
    {
        // The rows start at y 10, 54, 98 and 142, which leaves 7 points between buttons 37 high.
        auto b = add(pf::Button::buttonWithType(pf::Button::Type::RoundedRect), pg::Rect{10, 10 + 44.0 * i, 140, 37});
        // Only the normal and selected states get a title, so the highlighted and disabled buttons
        // show the normal one as their fallback.
        b->setTitle(titles[0], pf::ControlStateNormal);
        b->setTitle(titles[3], pf::ControlStateSelected);
        // Each index turns on at most one state: 0 none, 1 highlighted, 2 disabled, 3 selected.
        b->setHighlighted(i == 1);
        b->setEnabled(i != 2);
        b->setSelected(i == 3);
        if (i == 1)
            b->setShowsTouchWhenHighlighted(true);
    }
    add(pf::Button::buttonWithType(pf::Button::Type::ContactAdd), pg::Rect{160, 10, 22, 22});
    add(pf::Button::buttonWithType(pf::Button::Type::InfoDark), pg::Rect{190, 10, 22, 22});
    add(pf::Button::buttonWithType(pf::Button::Type::DetailDisclosure), pg::Rect{220, 10, 22, 22});
    // Labels: shrunk to fit, wrapped, shadowed.
    auto shrink = add(pf::make<pf::Label>(), pg::Rect{160, 40, 150, 24});
    shrink->setText(u"A label shrunk to its width");
    shrink->setAdjustsFontSizeToFitWidth(true);
    // The text may shrink to fit the 150 points, but not below size 10.
    shrink->setMinimumFontSize(10);
    auto wrap = add(pf::make<pf::Label>(), pg::Rect{160, 66, 150, 60});
    wrap->setText(u"A label of several lines that wraps at words");
    // Zero sets no limit on the number of lines, so the text wraps inside the 150-point width.
    wrap->setNumberOfLines(0);
    wrap->setFont(pf::Font::systemFontOfSize(14));
    wrap->setTextAlignment(pf::TextAlignment::Center);
    auto shadow = add(pf::make<pf::Label>(), pg::Rect{160, 130, 150, 24});
    shadow->setText(u"Shadowed");
    shadow->setShadowColor(pf::Color{1, 1, 1, 1});
    shadow->setShadowOffset(pf::Size{0, 1});
    // Switches off, on and disabled; a slider; progress.
    auto off = add(pf::make<pf::Switch>(), pg::Rect{10, 190, 94, 27});
    auto on = add(pf::make<pf::Switch>(), pg::Rect{110, 190, 94, 27});
    on->setOn(true);
    auto disabled = add(pf::make<pf::Switch>(), pg::Rect{210, 190, 94, 27});
    disabled->setEnabled(false);
    auto slider = add(pf::View::create<pf::Slider>(), pg::Rect{10, 225, 300, 23});
    slider->setValue(0.3);
    auto progress = add(pf::make<pf::ProgressView>(), pg::Rect{10, 258, 300, 9});
    progress->setProgress(0.6);
    auto bar = add(pf::make<pf::ProgressView>(pf::ProgressView::Style::Bar), pg::Rect{10, 272, 300, 11});
    bar->setProgress(0.25);
    auto large = pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge);
    // Placed by its centre and not through add(), which would overwrite the size the indicator got
    // from its style.
    large->setCenter({40, 310});
    // A dark backing, as the white spokes would hardly show on the light window.
    large->setBackgroundColor(pf::Color::white(0.3));
    window->addSubview(large);
    large->startAnimating();
    auto gray = pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::Gray);
    gray->setCenter({90, 310});
    window->addSubview(gray);
    gray->startAnimating();
    // Text fields (above the keyboard): each border, a placeholder, secure, editing with a
    // composition and a clear button.
    const pf::TextField::BorderStyle borders[] = {pf::TextField::BorderStyle::None, pf::TextField::BorderStyle::Line,
                                                  pf::TextField::BorderStyle::Bezel,
                                                  pf::TextField::BorderStyle::RoundedRect};
    for (int i = 0; i < 4; ++i)
    {
        // Two columns and two rows: index 3 lands at x 160, y 378. The lower row ends at 409, and
        // the keyboard must stay below that.
        auto f = add(pf::make<pf::TextField>(), pg::Rect{10 + 150.0 * (i % 2), 340 + 38.0 * (i / 2), 140, 31});
        f->setBorderStyle(borders[i]);
        if (i == 0)
            f->setPlaceholder(u"Placeholder");
        else if (i == 1)
            f->setText(u"Plain text");
        else if (i == 2)
        {
            f->setSecureTextEntry(true);
            f->setText(u"secret");
        }
        else
        {
            f->setClearButtonMode(pf::TextField::ViewMode::Always);
            f->setText(u"Edit");
            // Must come before the composition: markedText() names no field, so the text goes to
            // the one that is editing.
            f->becomeFirstResponder();
            pf::Driver::markedText(u"ing", 3, 0);
        }
    }
    // The spinners were started at the clock's present time, so this amount alone fixes their
    // angle. Another value changes the picture and calls for new references.
    clock.advance(0.25); // the spinners three spokes on
    check("controls");
}

// The alert is dismissed before the sheet is shown, so the second picture holds the sheet alone.
TEST_P(ControlSnapshotTest, AlertAndSheet)
{
    // The delegate is an empty weak reference, so showing and dismissing must work with nobody to
    // tell.
    auto alert = pf::make<pf::AlertView>(u"Delete the file?", u"It cannot be brought back.",
                                         pf::Weak<pf::AlertViewDelegate>(), u"Cancel",
                                         std::vector<std::u16string>{u"Delete"});
    alert->show();
    // A second of virtual time lets the alert finish appearing, so the picture does not catch it
    // halfway.
    clock.advance(1);
    check("alert");
    alert->dismissWithClickedButtonIndex(0, false);
    auto sheet = pf::make<pf::ActionSheet>(u"Choose", pf::Weak<pf::ActionSheetDelegate>(), u"Cancel", u"Delete",
                                           std::vector<std::u16string>{u"Copy"});
    sheet->showInView(window.get());
    clock.advance(1);
    check("sheet");
    sheet->dismissWithClickedButtonIndex(0, false);
}

// An alert over a landscape interface: turned with it (it kept its
// portrait frame).
TEST_P(ControlSnapshotTest, AlertInLandscape)
{
    // Turned before the alert is made, so the alert meets an interface already in landscape. The
    // screen and window keep the 320 by 640 of SetUp.
    pf::Application::shared().setStatusBarOrientation(pf::InterfaceOrientation::LandscapeRight);
    auto alert = pf::make<pf::AlertView>(u"Delete the file?", u"It cannot be brought back.",
                                         pf::Weak<pf::AlertViewDelegate>(), u"Cancel",
                                         std::vector<std::u16string>{u"Delete"});
    alert->show();
    clock.advance(1);
    check("alert-landscape");
    alert->dismissWithClickedButtonIndex(0, false);
}

TEST_P(ControlSnapshotTest, Bars)
{
    auto nav = add(pf::make<pf::NavigationBar>(), pg::Rect{0, 20, 320, 44});
    nav->pushNavigationItem(pf::make<pf::NavigationItem>(u"Files"));
    auto top = pf::make<pf::NavigationItem>(u"Report");
    top->setRightBarButtonItem(pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Edit, nullptr, nullptr));
    // With "Files" pushed first, "Report" is the top item and has one beneath it to go back to.
    // The black bar below gets a single item and so shows a title with nothing to return to.
    nav->pushNavigationItem(top);
    auto black = add(pf::make<pf::NavigationBar>(), pg::Rect{0, 70, 320, 44});
    black->setBarStyle(pf::BarStyle::Black);
    black->pushNavigationItem(pf::make<pf::NavigationItem>(u"A title long enough to be shrunk to fit"));
    const pf::SegmentedControl::Style styles[] = {pf::SegmentedControl::Style::Plain,
                                                  pf::SegmentedControl::Style::Bar};
    // The index picks both the style and the selected segment: the plain control has "One"
    // selected, the bar one "Two". The third segment is disabled in both.
    for (int i = 0; i < 2; ++i)
    {
        auto s = add(pf::make<pf::SegmentedControl>(std::vector<std::u16string>{u"One", u"Two", u"Three"}),
                     pg::Rect{10, 130 + 54.0 * i, 300, 44});
        s->setSegmentedControlStyle(styles[i]);
        s->setSelectedSegmentIndex(i);
        s->setEnabledForSegmentAtIndex(false, 2);
    }
    auto search = add(pf::make<pf::SearchBar>(), pg::Rect{0, 250, 320, 44});
    search->setPlaceholder(u"Search");
    auto searching = add(pf::make<pf::SearchBar>(), pg::Rect{0, 300, 320, 44});
    searching->setShowsCancelButton(true);
    searching->setText(u"report");
    auto bar = add(pf::make<pf::Toolbar>(), pg::Rect{0, 596, 320, 44});
    // Makes a new item on each call, so the two gaps around "Middle" are separate objects and not
    // one item listed twice.
    auto flex = [] {
        return pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr, nullptr);
    };
    bar->setItems({pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Trash, nullptr, nullptr), flex(),
                   pf::make<pf::BarButtonItem>(u"Middle", pf::BarButtonItem::Style::Bordered, nullptr, nullptr), flex(),
                   pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Done, nullptr, nullptr)});
    clock.advance(0.1);
    check("bars");
}

namespace {
// Rows "S.R" with section titles, cells of one style and accessory.
class Rows : public pf::Object, public pf::TableViewDataSource
{
public:
    // One entry per section, holding its number of rows: {2, 1} is two sections with rows 0.0, 0.1
    // and 1.0. Set it before the table loads, because the row count is read by index without a
    // range check.
    std::vector<int> sizes;
    // Read only when a cell is created. A reused cell keeps the style it was made with, so set
    // this before the table asks for cells; the accessory, in contrast, is applied anew each time.
    pf::TableViewCell::Style style = pf::TableViewCell::Style::Default;
    pf::TableViewCell::AccessoryType accessory = pf::TableViewCell::AccessoryType::None;
    int numberOfSectionsInTableView(pf::TableView&) override { return int(sizes.size()); }
    int tableViewNumberOfRowsInSection(pf::TableView&, int s) override { return sizes[size_t(s)]; }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override
    {
        // A cell that comes back still carries its former row's content, so everything that
        // depends on the row is set again below. One identifier is enough because a Rows object
        // gives all its cells the same style.
        pf::Ref<pf::TableViewCell> c = t.dequeueReusableCellWithIdentifier("row");
        if (!c)
            c = pf::TableViewCell::create(style, "row");
        const std::string text = "Row " + std::to_string(p.section) + "." + std::to_string(p.row);
        // Widens byte by byte, which is right only for ASCII, as here.
        c->textLabel().setText(std::u16string(text.begin(), text.end()));
        // Null for a style without a detail label, such as the plain table's default one.
        if (pf::Label* d = c->detailTextLabel())
            d->setText(u"Detail");
        c->setAccessoryType(accessory);
        return c;
    }
    std::u16string tableViewTitleForHeaderInSection(pf::TableView&, int s) override
    {
        return s == 0 ? u"First" : u"Second";
    }
};
} // namespace

TEST_P(ControlSnapshotTest, Tables)
{
    // Plain: a selected row, disclosure indicators; grouped and editing:
    // value-1 cells, a delete confirmation on the second row.
    auto plainRows = pf::make<Rows>();
    plainRows->sizes = {2, 2};
    plainRows->accessory = pf::TableViewCell::AccessoryType::DisclosureIndicator;
    auto plain = add(pf::make<pf::TableView>(), pg::Rect{0, 0, 320, 300});
    plain->setDataSource(plainRows);
    auto groupedRows = pf::make<Rows>();
    groupedRows->sizes = {2, 1};
    groupedRows->style = pf::TableViewCell::Style::Value1;
    auto grouped = add(pf::make<pf::TableView>(pf::TableView::Style::Grouped), pg::Rect{0, 300, 320, 340});
    grouped->setDataSource(groupedRows);
    // Lets both tables load their rows before one is selected and the other goes into editing.
    pf::Driver::runUntilIdle();
    plain->selectRowAtIndexPath(pf::IndexPath{0, 1}, false, pf::TableViewScrollPosition::None);
    grouped->setEditing(true);
    pf::Driver::runUntilIdle();
    // The grouped table starts at y 300; 10 of margin, 22 of header, a first row of 44 and half of
    // the second give y 398. At x 16 the tap hits the editing control at the row's left, which
    // must have been laid out by the run above.
    pf::Driver::tap(pg::Point{16, 300 + 10 + 22 + 44 + 22});
    clock.advance(0.1);
    check("tables");
    // A grouped section's last row leaves its bottom line to the rounded
    // border (its separator, lighter, was drawn over the border and past
    // the corners).
    const int scale = GetParam();
    pg::ImageRef shot = pf::Driver::snapshot(scale);
    for (const pf::IndexPath& last : {pf::IndexPath{0, 1}, pf::IndexPath{1, 0}})
    {
        // A null view converts to window coordinates. The window starts at the screen's origin, so
        // these times the scale are pixels in the picture.
        const pg::Rect r = grouped->convertRectToView(grouped->rectForRowAtIndexPath(last), nullptr);
        // Half a point above the bottom edge gives the row's last line of pixels at both scales.
        // For an edge at 420 that is 419 at scale 1 and 839 at scale 2.
        const int y = int((r.y + r.h - 0.5) * scale);
        const uint32_t border = shot->pixel(int(160 * scale), y);
        // Takes bits 16 to 23 of the pixel, in the middle of the line. A value of 0xC0 or more
        // means that something lighter was drawn over the border.
        EXPECT_LT((border >> 16) & 0xFF, 0xC0u) << last.section << " " << std::hex << border;
        // Outside the corner's curve: the table's background.
        const uint32_t corner = shot->pixel(int(10.5 * scale), y);
        // Compared with a pixel further left on the same line, in the table's margin, so the test
        // need not know the background's colour.
        EXPECT_EQ(corner, shot->pixel(int(5 * scale), y)) << last.section << " " << std::hex << corner;
    }
}

// A scale added here needs a reference picture for each name passed to check(); without one
// check() fails.
INSTANTIATE_TEST_SUITE_P(Scales, ControlSnapshotTest, ::testing::Values(1, 2));

} // namespace control_snapshot_test
