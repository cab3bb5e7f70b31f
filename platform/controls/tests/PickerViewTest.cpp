// Picker views driven through pf::Driver on a virtual clock: wheels that
// follow the finger, decelerate and settle on a row, taps, selection by
// code and views offered back for reuse.
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfPickerView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace picker_view_test {

using D = pf::Driver;

// Two wheels: sizes ("10", "11", "12", "12.5", ... 20 rows) and units.
class Sizes : public pf::Object, public pf::PickerViewDataSource, public pf::PickerViewDelegate
{
public:
    std::vector<std::u16string> sizes;
    std::string log;
    bool views = false;
    int reusedOffers = 0;
    std::set<pf::View*> made;
    Sizes()
    {
        const char* const s[] = {"10", "11", "12", "12.5", "13", "14", "15", "16", "18", "20",
                                 "22", "24", "26", "28", "32", "36", "40", "48", "60", "72"};
        for (const char* t : s)
            sizes.push_back(std::u16string(t, t + std::char_traits<char>::length(t)));
    }
    int numberOfComponentsInPickerView(pf::PickerView&) override { return 2; }
    int pickerViewNumberOfRowsInComponent(pf::PickerView&, int c) override { return c == 0 ? int(sizes.size()) : 2; }
    // The sizes wheel's width: -1 shares the room left by the units wheel.
    double sizesWidth = -1;
    double pickerViewWidthForComponent(pf::PickerView&, int c) override { return c == 1 ? 100 : sizesWidth; }
    std::u16string pickerViewTitleForRowForComponent(pf::PickerView&, int row, int c) override
    {
        return c == 0 ? sizes[size_t(row)] : row == 0 ? u"pt" : u"cm";
    }
    pf::Ref<pf::View> pickerViewViewForRowForComponentReusingView(pf::PickerView& p, int row, int c,
                                                                   const pf::Ref<pf::View>& reusing) override
    {
        if (!views || c != 0)
            return nullptr;
        pf::Ref<pf::Label> l = std::dynamic_pointer_cast<pf::Label>(reusing);
        if (l)
            ++reusedOffers;
        else
            l = pf::make<pf::Label>();
        made.insert(l.get());
        l->setText(pickerViewTitleForRowForComponent(p, row, c));
        return l;
    }
    void pickerViewDidSelectRowInComponent(pf::PickerView& p, int row, int c) override
    {
        const std::u16string t = pickerViewTitleForRowForComponent(p, row, c);
        log += "select " + std::string(t.begin(), t.end()) + " in " + std::to_string(c) + ";";
    }
};

class PickerViewTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        sizes = pf::make<Sizes>();
        picker = pf::make<pf::PickerView>();
        picker->setDataSource(sizes);
        picker->setDelegate(sizes);
        window->addSubview(picker);
        D::runUntilIdle();
    }
    void TearDown() override
    {
        picker->removeFromSuperview();
        picker.reset();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // The title on the band of a wheel.
    std::string onBand(int c) const
    {
        const int row = picker->selectedRowInComponent(c);
        const std::u16string t = sizes->pickerViewTitleForRowForComponent(*picker, row, c);
        return std::string(t.begin(), t.end());
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Sizes> sizes;
    pf::Ref<pf::PickerView> picker;
};

// The picker is 320 x 216; its wheels are 200 high inside an 8-point frame,
// rows 44 high, the band at 78 in a wheel (86 in the picker).
TEST_F(PickerViewTest, WheelsFollowTheFingerAndSettleOnARow)
{
    EXPECT_EQ(picker->frame().w, 320);
    EXPECT_EQ(picker->frame().h, 216);
    EXPECT_EQ(picker->rowSizeForComponent(1).w, 100);
    EXPECT_EQ(picker->rowSizeForComponent(0).w, 320 - 16 - 4 - 100);
    EXPECT_EQ(picker->rowSizeForComponent(0).h, 44);
    EXPECT_EQ(onBand(0), "10");
    // A slow drag of 100 points up, then still: 2.27 rows, settles on row 2
    // within 0.25 s and tells the delegate once.
    D::touchDown(0, {80, 150});
    D::touchMove(0, {80, 100});
    D::touchMove(0, {80, 50});
    D::advance(0.2);
    D::touchUp(0, {80, 50});
    EXPECT_EQ(sizes->log, "");
    D::advance(0.25);
    EXPECT_EQ(sizes->log, "select 12 in 0;");
    EXPECT_EQ(onBand(0), "12");
    // The row sits on the band exactly.
    EXPECT_EQ(picker->viewForRowForComponent(2, 0)->convertRectToView(
                  picker->viewForRowForComponent(2, 0)->bounds(), picker.get()).y,
              8 + 78);
    // A fling: decelerates, then settles on a row.
    sizes->log.clear();
    D::drag({80, 180}, {80, 120}, 6, 0.1);
    D::advance(5);
    EXPECT_EQ(sizes->log.substr(0, 7), "select ");
    EXPECT_EQ(std::count(sizes->log.begin(), sizes->log.end(), ';'), 1);
    const int row = picker->selectedRowInComponent(0);
    EXPECT_GT(row, 2);
    EXPECT_EQ(picker->viewForRowForComponent(row, 0)->convertRectToView(
                  picker->viewForRowForComponent(row, 0)->bounds(), picker.get()).y,
              8 + 78);
}

TEST_F(PickerViewTest, TapsAndSelectionByCode)
{
    // A tap on the row under the band's selects it when it arrives.
    D::tap({250, 86 + 8 + 44 + 10});
    EXPECT_EQ(sizes->log, "");
    D::advance(0.3);
    EXPECT_EQ(sizes->log, "select cm in 1;");
    // By code: the wheel turns, nobody is told.
    sizes->log.clear();
    picker->selectRowInComponent(3, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    D::advance(0.3);
    EXPECT_EQ(sizes->log, "");
    EXPECT_EQ(onBand(0), "12.5");
    picker->selectRowInComponent(99, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3) << "no such row";
}

TEST_F(PickerViewTest, ViewsLeavingAreOfferedBack)
{
    sizes->views = true;
    picker->reloadAllComponents();
    D::runUntilIdle();
    for (int row = 0; row < 20; ++row)
    {
        picker->selectRowInComponent(row, 0, false);
        D::runUntilIdle();
    }
    EXPECT_GT(sizes->reusedOffers, 0);
    // Rows in view at most (200 / 44, cut at both ends) and those leaving.
    EXPECT_LE(sizes->made.size(), 8u);
    EXPECT_EQ(onBand(0), "72");
}

// A picker whose rows were loaded while it had no size (made at an empty
// frame, sized later by its container) lays its wheels out again at its new
// size: they fill it, the selected row sits on the band and the rows around
// it are shown.
TEST_F(PickerViewTest, WheelsFollowALaterSize)
{
    picker->setFrame(pg::Rect{0, 0, 0, 0});
    picker->reloadAllComponents();
    picker->selectRowInComponent(3, 0, false);
    D::runUntilIdle();
    picker->setFrame(pg::Rect{0, 0, 320, 216});
    D::runUntilIdle();
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(onBand(0), "12.5");
    for (int row : {1, 2, 3, 4, 5})
    {
        pf::View* v = picker->viewForRowForComponent(row, 0);
        ASSERT_NE(v, nullptr) << "row " << row;
        const pg::Rect at = v->convertRectToView(v->bounds(), picker.get());
        EXPECT_EQ(at.y, 8 + 78 + (row - 3) * 44) << "row " << row;
        EXPECT_EQ(at.x, 8 + 10) << "row " << row;
    }
    // The units wheel beside it, 100 wide at the right.
    pf::View* unit = picker->viewForRowForComponent(0, 1);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->convertRectToView(unit->bounds(), picker.get()).x, 320 - 8 - 100 + 10);
}

// Wheels that all have their widths stand as a group in the middle of the
// picker, whatever its width (a tablet's panel as wide as the screen); a
// wheel without one takes the room instead.
TEST_F(PickerViewTest, WheelsOfGivenWidthsStandInTheMiddle)
{
    struct Case
    {
        double pickerWidth, sizesWidth, sizesX, unitsX;
    };
    // Inside the 8-point frame, 4 points between the wheels; a row's view
    // stands 10 points into its wheel.
    const Case cases[] = {
        {320, 120, 8 + 40, 8 + 40 + 120 + 4},   // 300 of room, 220 taken
        {768, 120, 8 + 264, 8 + 264 + 120 + 4}, // 748 of room
        {768, -1, 8, 768 - 8 - 100},            // the sizes wheel fills the room
        {200, 120, 8, 8 + 120 + 4},             // too narrow: from the left
    };
    for (const Case& c : cases)
    {
        sizes->sizesWidth = c.sizesWidth;
        picker->setFrame(pg::Rect{0, 0, c.pickerWidth, 216});
        picker->reloadAllComponents();
        D::runUntilIdle();
        pf::View* size = picker->viewForRowForComponent(0, 0);
        pf::View* unit = picker->viewForRowForComponent(0, 1);
        ASSERT_NE(size, nullptr) << c.pickerWidth << " " << c.sizesWidth;
        ASSERT_NE(unit, nullptr) << c.pickerWidth << " " << c.sizesWidth;
        EXPECT_EQ(size->convertRectToView(size->bounds(), picker.get()).x, c.sizesX + 10)
            << c.pickerWidth << " " << c.sizesWidth;
        EXPECT_EQ(unit->convertRectToView(unit->bounds(), picker.get()).x, c.unitsX + 10)
            << c.pickerWidth << " " << c.sizesWidth;
    }
}

} // namespace picker_view_test
