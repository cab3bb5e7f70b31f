// The filmstrip against a stand-in screen of ten slides (ids 100 to 109,
// slides 4 x 3): rectangles and sizes per orientation, the target index of
// a drop, whether a drop moves anything, scrolling to an item, recycling
// of item views, thumbnails kept by slide id, the delete button in
// read-only mode, the delete confirmation, and the toolbar's spacing.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataCache.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataView.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemView.h"
#include "apps/presentation/gui/filmstrip/FilmstripProtocol.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "apps/presentation/gui/filmstrip/FilmstripToolbar.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace filmstrip_test {

// Plays the screen's side of the protocol and records what the filmstrip asks of it. Requests to
// delete or reorder are only logged and leave ids alone, so a test that needs the slides to change
// edits ids itself and then updates the strip.
struct Screen : pf::Object, FilmstripProtocol
{
    // The position in this list is the slide index, the value the slide id: index 3 holds id 103
    // until a test rearranges the list.
    std::vector<int> ids;
    int selected = 0;
    int orientation = 1;
    bool busy = false;
    // Makes every preview request fail while still counting it.
    bool nilPreviews = false;
    std::map<int, int> previews; // requests by slide id
    std::vector<std::string> log;

    Screen()
    {
        for (int i = 0; i < 10; ++i)
            ids.push_back(100 + i);
    }
    bool isUserInteractionInProgress() const override { return busy; }
    void updateUIState() override { log.push_back("updateUIState"); }
    void deleteSlide(int slideId) override { log.push_back("delete " + std::to_string(slideId)); }
    void reorderSlides(const std::vector<int>& slideIds, int newSlideId) override
    {
        std::string s = "reorder";
        for (int id : slideIds)
            s += " " + std::to_string(id);
        log.push_back(s + " before " + std::to_string(newSlideId));
    }
    pf::ImageRef createPreviewForSlideIdWithSize(int slideId, pf::Size size) override
    {
        // Counted before the failure check, so the tests can tell a failed request from one that
        // was not made.
        ++previews[slideId];
        if (nilPreviews)
            return nullptr;
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(size.w), int(size.h));
        c->setFillColor(pg::Rgba{1, 1, 1, 1});
        c->fillRect(pg::Rect{0, 0, size.w, size.h});
        return pf::Image::withBitmap(c->snapshot());
    }
    int getSlideIndexById(int slideId) const override
    {
        auto it = std::find(ids.begin(), ids.end(), slideId);
        return it == ids.end() ? -1 : int(it - ids.begin());
    }
    int getSlideIdByIndex(int index) const override
    {
        // The sign is tested before the cast: as a size_t, -1 would become a huge number. Either
        // end out of range answers -1.
        return index < 0 || size_t(index) >= ids.size() ? -1 : ids[size_t(index)];
    }
    void selectSlideById(int slideId) override { selectSlide(getSlideIndexById(slideId)); }
    void selectSlide(int index) override
    {
        // An index outside the slides keeps the old selection but is logged all the same, so a
        // stray request still shows up in a test's expected log.
        if (index >= 0 && size_t(index) < ids.size())
            selected = index;
        log.push_back("select " + std::to_string(index));
    }
    DragAndDropSystem* dragAndDropManager() const override { return nullptr; }
    int currentOrientation() const override { return orientation; }
    // A 4:3 slide, which is why the expected previews are 240 x 180 and 160 x 120.
    pf::Size nativeSlideSize() const override { return pf::Size{5760, 4320}; }
    int slidesCount() const override { return int(ids.size()); }
    int selectedSlideIndex() const override { return selected; }
    bool isItemSelected(int index) const override { return index == selected; }
};

// Each test gets its own window, screen and virtual clock; time passes only through clock.advance.
// A test calls make() for a laid out strip, and settle() after each change before it looks at the
// views.
class FilmstripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the window and the strip exist, so that whatever they schedule runs on
        // the virtual time.
        clock.install();
        pf::Screen::main().configure(pf::Size{768, 1024}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 768, 1024});
        window->makeKeyAndVisible();
        screen = pf::make<Screen>();
    }
    void TearDown() override
    {
        // The flag is static and outlives the fixture; left set, it would carry over into the next
        // test.
        FilmstripItemView::setItemDeletingInProgress(false);
        // Lets running animations and delayed work end while the strip and the window still exist.
        clock.advance(2);
        film.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        // Comes last, after the run loop has drained: the clock is a member of the fixture and
        // must not stay installed once the fixture is destroyed.
        pf::Clock::install(nullptr);
    }
    // The filmstrip at the bottom (portrait, 768 x 198) or the left
    // (landscape, 178 x 748) of the window.
    FilmstripScrollView& make(int orientation = 1)
    {
        // Set before the strip is built, since the strip reads the orientation from the screen.
        // Values from 3 up take the landscape frame.
        screen->orientation = orientation;
        film = pf::make<FilmstripView>();
        // The strip gets only a weak reference; the fixture's screen member keeps the object
        // alive.
        film->initWithFrame(orientation >= 3 ? pg::Rect{0, 0, 178, 748} : pg::Rect{0, 782, 768, 198},
                            pf::Weak<FilmstripProtocol>(screen));
        window->addSubview(film);
        film->reloadDocument();
        settle();
        return *film->filmstripScrollView();
    }
    void settle()
    {
        // Pending work runs first, as it may ask for a layout; the layout pass then brings frames
        // and item views up to date.
        pf::Driver::runUntilIdle();
        window->layoutIfNeeded();
    }
    std::vector<int> shownIndexes() const
    {
        std::vector<int> out;
        for (FilmstripItemView* v : film->filmstripScrollView()->itemViews())
            out.push_back(v->itemIndex());
        // Reused views need not stand in slide order, so the indexes are sorted before a test
        // compares them.
        std::sort(out.begin(), out.end());
        return out;
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Screen> screen;
    pf::Ref<FilmstripView> film;
};

TEST_F(FilmstripTest, SizesAndRectanglesFollowTheOrientation)
{
    // thickness is the strip's short side, item the slot of one slide, preview the picture within
    // it, second the rectangle of item 1. Upright, a slot is the preview plus 4 x 15 and ten slots
    // make 10 x 244 = 2440; in landscape it is the preview plus 15 x 4 and ten make 10 x 124 =
    // 1240. Across the strip the content is the slot plus the 1 point it is set in: 196 and 176.
    struct Case
    {
        int orientation;
        float thickness;
        pf::Size item, preview;
        pg::Rect second;
        pf::Size content;
    };
    // 1024 - 20 = 1004 points of application frame: a column of
    // trunc(1004 x 0.178) = 178, a band of trunc(768 x 0.259) = 198.
    const Case cases[] = {
        {1, 198, {244, 195}, {240, 180}, {244, 1, 244, 195}, {2440, 196}},
        {3, 178, {175, 124}, {160, 120}, {1, 124, 175, 124}, {176, 1240}},
        {4, 178, {175, 124}, {160, 120}, {1, 124, 175, 124}, {176, 1240}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        FilmstripScrollView& strip = make(c.orientation);
        EXPECT_EQ(c.thickness, strip.filmstripScrollSize());
        EXPECT_EQ(c.item.w, strip.calcSlidePreviewSize().w);
        EXPECT_EQ(c.item.h, strip.calcSlidePreviewSize().h);
        EXPECT_EQ(c.preview.w, strip.calcPreviewDataSize().w);
        EXPECT_EQ(c.preview.h, strip.calcPreviewDataSize().h);
        ASSERT_EQ(10u, strip.itemsRects().size());
        const pg::Rect r = strip.itemsRects()[1];
        EXPECT_EQ(c.second.x, r.x);
        EXPECT_EQ(c.second.y, r.y);
        EXPECT_EQ(c.second.w, r.w);
        EXPECT_EQ(c.second.h, r.h);
        EXPECT_EQ(c.content.w, strip.contentSize().w);
        EXPECT_EQ(c.content.h, strip.contentSize().h);
        // The next case builds a new strip in the same window, so this one is taken out first.
        film->removeFromSuperview();
    }
}

TEST_F(FilmstripTest, NoSlidesGiveAnEmptyStrip)
{
    // Cleared before make(), so that the strip's very first load already finds no slides.
    screen->ids.clear();
    FilmstripScrollView& strip = make();
    EXPECT_TRUE(strip.itemsRects().empty());
    EXPECT_EQ(0, strip.contentSize().w);
    EXPECT_EQ(0, strip.contentSize().h);
    EXPECT_TRUE(strip.itemViews().empty());
    // The same answer as for a point past the last item: there is no item to drop before.
    EXPECT_EQ(-1, strip.targetItemIndexForPoint(pg::Point{100, 50}));
    // With no slides even index 0 is out of range and must leave the offset alone.
    strip.scrollToItem(0, false);
    EXPECT_EQ(0, strip.contentOffset().x);
}

TEST_F(FilmstripTest, TheTargetOfADropIsTheItemAfterTheMiddlePassed)
{
    // A point exactly on a middle counts as past it: item 6 has its middle at 6 x 244 + 122 =
    // 1586, so 1585 gives 6 and 1586 gives 7. Past the last middle no item follows, and the answer
    // is -1.
    FilmstripScrollView& strip = make();
    // Items 244 wide: the middle of item k lies at 244 k + 122.
    const struct
    {
        double x;
        int target;
    } cases[] = {
        {0, 0},                // before the first item's middle
        {121, 0},              //
        {123, 1},              // past it
        {6 * 244 + 122, 7},    // the middle of item 6: before item 7
        {6 * 244 + 121, 6},    //
        {9 * 244 + 121, 9},    // just before the last middle
        {9 * 244 + 122, -1},   // the last middle: after the last item
        {5000, -1},            //
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.target, strip.targetItemIndexForPoint(pg::Point{c.x, 90})) << c.x;
}

TEST_F(FilmstripTest, ADropThatLeavesTheOrderAsItWasMovesNothing)
{
    // The ids are the dragged slides in joining order, before is the id they land in front of, -1
    // the end. What counts is the resulting order: 102 before 103 gives 101, 102, 103 again, while
    // 101 and 100 before 102 give 101, 100, 102. The check is static and needs only the screen, so
    // no strip is built.
    const struct
    {
        std::vector<int> ids;
        int before;
        bool moves;
    } cases[] = {
        {{102}, 103, false},      // before the next one: where it is
        {{102}, 102, false},      // before itself
        {{109}, -1, false},       // the last to the end
        {{102}, 107, true},       // index 2 before index 7
        {{102}, -1, true},        //
        {{105, 103}, 100, true},  // two, in joining order, to the front
        {{100, 101}, 102, false}, // the first two before the third
        {{101, 100}, 102, true},  // the same two swapped
        {{102, 102}, 104, true},  // an id named twice moves once
        {{}, 100, false},         //
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.moves, FilmstripScrollView::reorderMovesSlides(*screen, c.ids, c.before))
            << c.ids.size() << " before " << c.before;
}

TEST_F(FilmstripTest, ScrollingToAnItemMovesOnlyWhenItIsNotWhollyInSight)
{
    // Each call starts from the offset the one before it left, so the order of the steps matters.
    // Item 6 ends at 7 x 244 = 1708, which puts the offset at 1708 - 738 = 970.
    FilmstripScrollView& strip = make();
    strip.scrollToItem(1, false); // items 0 to 2 lie in the 738 points
    EXPECT_EQ(0, strip.contentOffset().x);
    strip.scrollToItem(6, false); // its far end at the far edge
    EXPECT_EQ(7 * 244 - 738, strip.contentOffset().x);
    // Item 5 covers 1220 to 1464, inside the visible 970 to 1708, so nothing moves.
    strip.scrollToItem(5, false);
    EXPECT_EQ(7 * 244 - 738, strip.contentOffset().x);
    strip.scrollToItem(2, false); // before the near edge: its start there
    EXPECT_EQ(2 * 244, strip.contentOffset().x);
    // Item 9 ends with the content at 2440, so the offset is 1702, the furthest the strip can go.
    strip.scrollToItem(9, false); // the end of the content
    EXPECT_EQ(2440 - 738, strip.contentOffset().x);
    strip.scrollToItem(10, false); // outside: nothing
    strip.scrollToItem(-1, false);
    EXPECT_EQ(2440 - 738, strip.contentOffset().x);
}

TEST_F(FilmstripTest, OnlyItemsInSightHaveViewsAndViewsAreReused)
{
    FilmstripScrollView& strip = make();
    // Item 3 starts at 732 and shows just 6 of its points in the 738 visible, yet it needs a view.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), shownIndexes());
    std::vector<FilmstripItemView*> before = strip.itemViews();
    // The far end of the content. Item 6 ends at 1708 and still shows 6 points; no index is in
    // sight both before and after, so all four views have to change their slide.
    strip.setContentOffset(pg::Point{1702, 0});
    settle();
    EXPECT_EQ((std::vector<int>{6, 7, 8, 9}), shownIndexes());
    // The same four views, re-indexed; none made anew.
    std::vector<FilmstripItemView*> after = strip.itemViews();
    // Sorted by address, the two lists compare as sets: which view took which slide does not
    // matter.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    // Each item's frame is its slide's rectangle, and its thumbnail the
    // slide's at that index.
    for (FilmstripItemView* v : after)
    {
        EXPECT_EQ(strip.itemsRects()[size_t(v->itemIndex())].x, v->frame().x);
        EXPECT_EQ(100 + v->itemIndex(), v->getItemID());
    }
}

TEST_F(FilmstripTest, ThumbnailsAreKeptBySlideIdUntilTheSlideChanges)
{
    FilmstripScrollView& strip = make();
    // One request for each visible slide on the first load; the counts below are measured against
    // this.
    EXPECT_EQ(1, screen->previews[100]);
    EXPECT_EQ(1, screen->previews[101]);
    // Slides 0 and 1 swap places: each item shows the other slide's
    // picture, no slide drawn again.
    std::swap(screen->ids[0], screen->ids[1]);
    film->updateFilmstrip(true);
    settle();
    EXPECT_EQ(1, screen->previews[100]);
    EXPECT_EQ(1, screen->previews[101]);
    EXPECT_EQ(101, strip.itemByIndex(0)->getItemID());
    // A changed slide is drawn again.
    film->setItemHasChanged(1);
    settle();
    // After the swap index 1 holds slide 100, so that is the one drawn a second time, though the
    // change was reported by index.
    EXPECT_EQ(2, screen->previews[100]);
    EXPECT_EQ(1, screen->previews[101]);
}

TEST_F(FilmstripTest, AThumbnailThatCannotBeMadeIsAskedForAgain)
{
    screen->nilPreviews = true;
    FilmstripScrollView& strip = make();
    // A failed preview must not be stored: an empty entry under id 100 would pass for a finished
    // thumbnail.
    EXPECT_FALSE(strip.itemDataCache()->hasItemData(100));
    EXPECT_FALSE(strip.itemByIndex(0)->itemDataView()->image());
    screen->nilPreviews = false;
    film->setItemHasChanged(0);
    settle();
    EXPECT_TRUE(strip.itemDataCache()->hasItemData(100));
    const pf::ImageRef shown = strip.itemByIndex(0)->itemDataView()->image();
    ASSERT_TRUE(shown);
    // Busy again: the picture shown stays.
    screen->nilPreviews = true;
    film->setItemHasChanged(0);
    settle();
    EXPECT_EQ(shown, strip.itemByIndex(0)->itemDataView()->image());
    // One failed request on loading, one that succeeded, and one that failed again while the old
    // picture stayed.
    EXPECT_EQ(3, screen->previews[100]);
}

TEST_F(FilmstripTest, OnlyTheSelectedItemShowsItsDeleteButtonAndNeverReadOnly)
{
    FilmstripScrollView& strip = make();
    // The screen starts with index 0 selected, so item 0 is the one that may be deleted.
    EXPECT_TRUE(strip.itemByIndex(0)->canBeDeleted());
    EXPECT_FALSE(strip.itemByIndex(1)->canBeDeleted());
    film->setReadOnlyMode(true);
    settle();
    // Read-only mode takes away the button, not the selection.
    EXPECT_TRUE(strip.itemByIndex(0)->itemHasSelected());
    EXPECT_FALSE(strip.itemByIndex(0)->canBeDeleted());
    EXPECT_TRUE(film->toolbar()->isHidden());
    // With the toolbar hidden the strip fills the whole view; once editing is back it gives up the
    // toolbar's width again.
    const pg::Rect whole = film->bounds();
    EXPECT_EQ(whole.w, static_cast<pf::View&>(strip).frame().w);
    film->setReadOnlyMode(false);
    settle();
    EXPECT_TRUE(strip.itemByIndex(0)->canBeDeleted());
    EXPECT_FALSE(film->toolbar()->isHidden());
    EXPECT_EQ(whole.w - FilmstripHorToolbarSize, static_cast<pf::View&>(strip).frame().w);
}

TEST_F(FilmstripTest, TapsSelectUnlessAnotherInteractionOwnsTheScreen)
{
    FilmstripScrollView& strip = make();
    strip.filmstripItemSelectedWithTouch(*strip.itemByIndex(2), nullptr);
    screen->busy = true;
    strip.filmstripItemSelectedWithTouch(*strip.itemByIndex(3), nullptr);
    // The screen is still busy here. In read-only mode the tap is taken all the same, so 1 is in
    // the log and 3 is not.
    film->setReadOnlyMode(true);
    strip.filmstripItemSelectedWithTouch(*strip.itemByIndex(1), nullptr);
    EXPECT_EQ((std::vector<std::string>{"select 2", "select 1"}), screen->log);
}

TEST_F(FilmstripTest, TheConfirmationDeletesOnlyTheSlideStillSelected)
{
    FilmstripScrollView& strip = make();
    // Calls the alert's callback directly, without showing an alert. The slide travels as an index
    // in the alert's user info, and button 0 is "Cancel", 1 the "OK".
    auto answer = [&](int index, int button) {
        auto alert = pf::make<ZVAlertView>(u"", u"Are you sure you want to remove the slide?",
                                           pf::Weak<pf::AlertViewDelegate>(), u"Cancel",
                                           std::vector<std::u16string>{u"OK"});
        pf::Value::Dictionary info;
        info[u"ItemToDeleteIndex"] = pf::Value(index);
        alert->setUserInfo(pf::Value(std::move(info)));
        // Set by hand, as the tap that would open the alert is skipped. Every answer has to clear
        // it, also one that deletes nothing.
        FilmstripItemView::setItemDeletingInProgress(true);
        strip.alertViewClickedButtonAtIndex(*alert, button);
        EXPECT_FALSE(FilmstripItemView::isItemDeletingInProgress());
        // Long enough for the fly-out to end, as the deletion is asked for only then.
        clock.advance(1);
        settle();
    };
    answer(0, 0); // "Cancel"
    answer(1, 1); // "OK" for a slide no longer selected
    // Only items 0 to 3 have views at offset 0, so index 7 finds no item.
    answer(7, 1); // "OK" for an item not on the strip
    EXPECT_TRUE(screen->log.empty());
    answer(0, 1);
    EXPECT_EQ((std::vector<std::string>{"delete 100"}), screen->log);
}

TEST_F(FilmstripTest, TheFlyOutEndsInTheDeletionAndTheOthersMoveUp)
{
    FilmstripScrollView& strip = make();
    FilmstripItemView* first = strip.itemByIndex(0);
    strip.filmstripItemDeleteItem(*first, 0);
    // The two steps, 0.29 and then 0.02, close in on a fly-out of 0.3 seconds: nothing may be
    // asked of the screen before its end.
    clock.advance(0.29);
    settle();
    EXPECT_TRUE(screen->log.empty());
    clock.advance(0.02);
    settle();
    ASSERT_EQ((std::vector<std::string>{"delete 100"}), screen->log);
    // The screen deleted it: the next pass takes the item off and the
    // others move one slot back.
    screen->ids.erase(screen->ids.begin());
    film->updateFilmstrip(true);
    settle();
    EXPECT_EQ(9u, strip.itemsRects().size());
    EXPECT_EQ(101, strip.itemByIndex(0)->getItemID());
    EXPECT_EQ(0, strip.itemByIndex(0)->frame().x);
    // Nine slots of 244 points.
    EXPECT_EQ(2196, strip.contentSize().w);
}

TEST_F(FilmstripTest, TheSlideNumberSitsInTheBottomMarginSevenPointsIn)
{
    FilmstripScrollView& strip = make();
    // Brings the last item into sight: the tenth slide has a number of two digits, and as it is
    // not the selected one it has no delete button.
    strip.setContentOffset(pg::Point{1702, 0});
    settle();
    FilmstripItemView* tenth = strip.itemByIndex(9);
    ASSERT_TRUE(tenth);
    // Taken at scale 1, so a point is a pixel and the offsets below can be used as they are.
    pg::ImageRef shot = pf::Driver::snapshot(1);
    ASSERT_TRUE(shot);
    // The thumbnail (240 x 180) at (2, 2) of the item; the 13 points below
    // it carry the number "10" in white, from 7 points in.
    const pg::Point item = tenth->convertPointToView(pg::Point{0, 0}, nullptr);
    // Counts nearly white pixels between two distances from the item's left edge. The rows start
    // at 182 = 2 + 180, just under the thumbnail, because the test's thumbnails are themselves
    // white and would be counted too.
    auto whiteIn = [&](double x0, double x1) {
        int n = 0;
        for (int y = int(item.y + 182); y < int(item.y + 195); ++y)
            for (int x = int(item.x + x0); x < int(item.x + x1); ++x)
            {
                const uint32_t p = shot->pixel(x, y);
                if (((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) > 200 && (p & 0xff) > 200)
                    ++n;
            }
        return n;
    };
    // The thumbnail starts 2 points in and the number 7 points further, so the first 9 columns
    // must be free of white.
    EXPECT_EQ(0, whiteIn(0, 9));     // left of the number
    EXPECT_GT(whiteIn(9, 22), 8);    // "10" at 10 points: about 11 wide
    EXPECT_EQ(0, whiteIn(24, 200));  // nothing after it
}

TEST_F(FilmstripTest, ToolbarItemsAreSpacedEvenlyAndAtLeastTwentyApart)
{
    // The bar is handed no commands of its own, so the one it shows is registered here before any
    // bar is made, and the list is reset at the end to keep it out of other tests.
    pf::Ref<CommandList> list = CommandList::create();
    list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain),
                                  FilmstripToolbar::kNewSlideCommand);
    // A coordinate of -1 is not checked. The button is 32 points: along a bar of 178 it stands at
    // (178 - 32) / 2 = 73, and across a height of 40 at (40 - 32) / 2 = 4. In a bar of 40 centring
    // would give 4, so the minimum of 20 applies.
    const struct
    {
        pg::Rect bounds;
        double x, y;
    } cases[] = {
        {{0, 0, 200, 30}, 84, -1},  // (200 - 32) / 2 along, centred across
        {{0, 0, 40, 30}, 20, -1},   // too short: 20 regardless
        {{0, 0, 178, 40}, 73, 4},   //
        {{0, 0, 30, 200}, -1, 84},  // a vertical bar
    };
    for (const auto& c : cases)
    {
        pf::Ref<FilmstripToolbar> bar = pf::make<FilmstripToolbar>();
        bar->initWithFrame(c.bounds);
        ASSERT_EQ(1u, bar->items().size());
        // Called directly because the bar is in no window, so no layout pass would reach it.
        bar->layoutSubviews();
        const pg::Rect f = bar->items()[0]->frame();
        if (c.x >= 0)
        {
            EXPECT_EQ(c.x, f.x);
        }
        if (c.y >= 0)
        {
            EXPECT_EQ(c.y, f.y);
        }
    }
    list->Reset();
}

TEST_F(FilmstripTest, RotationMakesEveryRectangleAndTheVisibleViewsAnew)
{
    FilmstripScrollView& strip = make(1);
    std::vector<FilmstripItemView*> before = strip.itemViews();
    // The screen reports the new orientation before the strip is told of the change, since the
    // strip asks the screen for it. The same strip object is kept and checked afterwards.
    screen->orientation = 3;
    film->setFrame(pg::Rect{0, 0, 178, 748});
    film->deviceOrientationChanged();
    settle();
    EXPECT_TRUE(strip.isVerticalOrientation());
    EXPECT_EQ(1, strip.itemsRects()[1].x);
    EXPECT_EQ(124, strip.itemsRects()[1].y);
    EXPECT_EQ(176, strip.contentSize().w);
    // Rows are 124 high: item 5 starts at 620 and item 6 at 744. The toolbar takes enough of the
    // 748 points to keep item 6 out of sight.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), shownIndexes());
    for (FilmstripItemView* v : strip.itemViews())
        EXPECT_EQ(124.0 * v->itemIndex(), v->frame().y);
    (void)before;
}

} // namespace filmstrip_test
