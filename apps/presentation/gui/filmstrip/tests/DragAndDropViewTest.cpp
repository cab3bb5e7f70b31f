// The filmstrip's drag view on the virtual clock: the first thumbnail sizes
// it and gives it the master icon, later icons trail with delays spread up
// to 0.3 s and lie under the earlier ones, a drop flies only the first icon
// to its slide's new place, a cancel flies all home, an inactive application
// removes them at once; the pulsing icon flies away taking the stored size.
#include "apps/kit/dragdrop/DragAndDropViewItem.h"
#include "apps/presentation/gui/filmstrip/DragAndDropView.h"
#include "apps/presentation/gui/filmstrip/FilmstripDragAndDropViewItem.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemsSelection.h"
#include "apps/presentation/gui/filmstrip/PZ_DragAndDropViewItem.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace drag_and_drop_view_test {

struct Thumb : FilmstripSelectableItem
{
    int index, id;
    Thumb(int i, int d) : index(i), id(d) {}
    int itemIndex() const override { return index; }
    int getItemID() const override { return id; }
};

// Items 60 points apart in a strip at y 900 of the window; a slide's place
// by id is its index after a move of slide id 100 + k to position 5 - k.
struct Strip : pf::Object, DragAndDropViewDelegate, FilmstripDragAndDropViewItemObserver
{
    pf::View* view = nullptr;
    std::vector<std::string> log;
    pg::Rect getItemRectByID(int slideId) override { return pg::Rect{60.0 * (105 - slideId), 0, 50, 40}; }
    pg::Rect getItemRectByIndexOrByFirstIndex(int index) override { return pg::Rect{60.0 * index, 0, 50, 40}; }
    pf::View* getParentViewOfItems() override { return view; }
    void incomingBegan() override { log.push_back("incoming began"); }
    void incomingEnded() override { log.push_back("incoming ended"); }
    void outgoingBegan() override { log.push_back("outgoing began"); }
    void outgoingEnded() override { log.push_back("outgoing ended"); }
};

pf::ImageRef picture(int w, int h)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    c->setFillColor(pg::Rgba{0, 0, 1, 1});
    c->fillRect({0, 0, double(w), double(h)});
    return pf::Image::withBitmap(c->snapshot());
}

class DragAndDropViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.install();
        pf::Screen::main().configure(pf::Size{768, 1024}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 768, 1024});
        window->makeKeyAndVisible();
        stripView = pf::View::create(pg::Rect{0, 900, 768, 100});
        window->addSubview(stripView);
        strip = pf::make<Strip>();
        strip->view = stripView.get();
        selection = pf::make<FilmstripItemsSelection>();
        drag = DragAndDropView::create(selection, strip, strip);
        // The kit puts the drag view at the finger before the first
        // thumbnail joins.
        drag->startDraggingOnView(*window);
        drag->setPositionInWindow(pg::Point{300, 500});
    }
    void TearDown() override
    {
        clock.advance(2);
        drag.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Thumbnail k (slide index k, id 100 + k) from the strip.
    void add(int k)
    {
        thumbs.push_back(std::make_unique<Thumb>(k, 100 + k));
        drag->selectItem(*thumbs.back(), picture(50, 40), pg::Rect{60.0 * k, 900, 50, 40});
    }
    std::vector<double> delays() const
    {
        std::vector<double> out;
        for (const auto& icon : drag->dragIcons())
            out.push_back(icon->delay());
        return out;
    }
    size_t stackIndex(const pf::View* v) const
    {
        const auto& s = window->subviews();
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == v)
                return i;
        return s.size();
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::View> stripView;
    pf::Ref<Strip> strip;
    pf::Ref<FilmstripItemsSelection> selection;
    pf::Ref<DragAndDropView> drag;
    std::vector<std::unique_ptr<Thumb>> thumbs;
};

TEST_F(DragAndDropViewTest, TheFirstThumbnailSizesTheViewAndGivesTheMasterIcon)
{
    add(0);
    EXPECT_EQ(drag->frame().w, 50);
    EXPECT_EQ(drag->frame().h, 40);
    EXPECT_EQ(drag->center().x, 300);
    EXPECT_EQ(drag->center().y, 500);
    // The sign (no picture: empty) on the top edge, outside the view.
    ASSERT_TRUE(drag->signView());
    EXPECT_EQ(drag->signView()->superview(), drag.get());
    EXPECT_EQ(drag->signView()->center().x, 25);
    EXPECT_EQ(drag->signView()->center().y, 0);
    EXPECT_FALSE(drag->signView()->image());
    ASSERT_EQ(drag->dragIcons().size(), 1u);
    DragAndDropViewItem& first = *drag->dragIcons()[0];
    EXPECT_TRUE(dynamic_cast<FilmstripDragAndDropViewItem*>(&first));
    EXPECT_TRUE(first.masterView());
    EXPECT_FALSE(first.layer().animationForKey(DragAndDropViewItem::kIncomingKey));
    EXPECT_EQ(first.center().x, 300);
    // It follows the finger at once.
    drag->setPositionInWindow(pg::Point{350, 450});
    EXPECT_EQ(first.layer().presentationValue("position").point().x, 350);
    EXPECT_EQ(first.layer().presentationValue("position").point().y, 450);
    // The sign's faces are empty: a change of the drop state shows nothing.
    drag->setDropEnabled(true);
    drag->setDropEnabled(false);
    EXPECT_FALSE(drag->signView()->image());
}

TEST_F(DragAndDropViewTest, LaterIconsTrailWithDelaysSpreadUpToThreeTenthsAndLieUnderTheEarlier)
{
    add(0);
    for (int k = 1; k < 6; ++k)
        add(k);
    const std::vector<double> six = delays();
    const double expected[] = {0.05, 0.10, 0.15, 0.20, 0.25, 0.30};
    ASSERT_EQ(six.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(six[i], expected[i], 1e-9) << i;
    // The seventh spreads them in steps of 0.3 / 6 and keeps 0.3 itself.
    add(6);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(delays()[i], 0.05 * double(i), 1e-9) << i;
    for (int k = 7; k < 12; ++k)
        add(k);
    const std::vector<double> twelve = delays();
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(twelve[i], 0.3 / 11 * double(i), 1e-9) << i;
    EXPECT_NEAR(drag->currentDelay(), 0.3, 1e-12);
    // Each later icon under the one before it, all over the drag view; a
    // later icon flew in from its thumbnail.
    for (size_t i = 1; i < drag->dragIcons().size(); ++i)
    {
        EXPECT_LT(stackIndex(drag->dragIcons()[i].get()), stackIndex(drag->dragIcons()[i - 1].get())) << i;
        EXPECT_GT(stackIndex(drag->dragIcons()[i].get()), stackIndex(drag.get())) << i;
        EXPECT_TRUE(drag->dragIcons()[i]->layer().animationForKey(DragAndDropViewItem::kIncomingKey)) << i;
    }
    // The master jumps to the finger; the second trails over its delay.
    clock.advance(1);
    drag->setPositionInWindow(pg::Point{400, 500});
    const double half = drag->dragIcons()[1]->delay() / 2;
    clock.advance(half);
    EXPECT_EQ(drag->dragIcons()[0]->layer().presentationValue("position").point().x, 400);
    EXPECT_NEAR(drag->dragIcons()[1]->layer().presentationValue("position").point().x, 350, 1e-6);
}

TEST_F(DragAndDropViewTest, ADropFliesOnlyTheFirstIconToItsSlidesNewPlace)
{
    for (int k = 0; k < 3; ++k)
        add(k);
    clock.advance(1);
    std::vector<pf::Ref<DragAndDropViewItem>> icons = drag->dragIcons();
    strip->log.clear();
    drag->finishDragging(true);
    EXPECT_TRUE(drag->signView()->isHidden());
    EXPECT_FALSE(drag->superview());
    EXPECT_TRUE(drag->dragIcons().empty());
    EXPECT_FALSE(icons[1]->superview());
    EXPECT_FALSE(icons[2]->superview());
    ASSERT_EQ(icons[0]->superview(), window.get());
    clock.advance(0.6);
    EXPECT_FALSE(icons[0]->superview());
    // Slide id 100 now stands at position 5: its item's centre in the
    // window is (325, 920); the flight's translation takes the icon there.
    const pg::Affine t = icons[0]->layer().transform();
    EXPECT_NEAR(icons[0]->center().x + t.tx, 325, 1e-9);
    EXPECT_NEAR(icons[0]->center().y + t.ty, 920, 1e-9);
    EXPECT_EQ(strip->log, (std::vector<std::string>{"outgoing began", "outgoing ended"}));
}

TEST_F(DragAndDropViewTest, ACancelFliesEveryIconHomeUnlessTheApplicationIsInactive)
{
    for (int k = 0; k < 3; ++k)
        add(k);
    clock.advance(1);
    std::vector<pf::Ref<DragAndDropViewItem>> icons = drag->dragIcons();
    drag->finishDragging(false);
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(icons[i]->layer().animationForKey(DragAndDropViewItem::kOutgoingKey)) << i;
        const pg::Affine t = icons[i]->layer().transform();
        EXPECT_NEAR(icons[i]->center().x + t.tx, 60.0 * double(i) + 25, 1e-9) << i;
        EXPECT_NEAR(icons[i]->center().y + t.ty, 920, 1e-9) << i;
    }
    clock.advance(0.6);
    for (const auto& icon : icons)
        EXPECT_FALSE(icon->superview());

    // A second drag ending while the application is inactive.
    selection = pf::make<FilmstripItemsSelection>();
    drag = DragAndDropView::create(selection, strip, strip);
    drag->startDraggingOnView(*window);
    drag->setPositionInWindow(pg::Point{300, 500});
    thumbs.clear();
    for (int k = 0; k < 2; ++k)
        add(k);
    icons = drag->dragIcons();
    pf::Application::shared().resignActive();
    drag->finishDragging(false);
    for (const auto& icon : icons)
    {
        EXPECT_FALSE(icon->superview());
        EXPECT_FALSE(icon->layer().animationForKey(DragAndDropViewItem::kOutgoingKey));
    }
    pf::Application::shared().becomeActive();
}

TEST_F(DragAndDropViewTest, ThePulsingIconFliesAwayTakingTheStoredSize)
{
    struct Watcher : pf::Object, DragAndDropViewItemAnimationObserver
    {
        std::vector<std::string> log;
        void outgoingBegan() override { log.push_back("outgoing began"); }
        void outgoingEnded() override { log.push_back("outgoing ended"); }
    };
    pf::Ref<PZ_DragAndDropViewItem> item =
        PZ_DragAndDropViewItem::create(picture(50, 40), pg::Rect{0, 0, 50, 40}, pg::Rect{0, 0, 100, 60}, window.get());
    pf::Ref<Watcher> watcher = pf::make<Watcher>();
    item->setAnimationObserver(watcher);
    item->setCenter(pg::Point{100, 100});
    window->addSubview(item);
    ASSERT_TRUE(item->layer().animationForKey(PZ_DragAndDropViewItem::kBreathingKey));
    // Between 0.95 and 1.05, back and forth.
    double low = 2, high = 0;
    for (int i = 0; i < 20; ++i)
    {
        clock.advance(0.05);
        const double s = item->layer().presentationValue("transform").affine().a;
        low = std::min(low, s), high = std::max(high, s);
    }
    EXPECT_NEAR(low, 0.95, 0.01);
    EXPECT_NEAR(high, 1.05, 0.01);
    item->startOutgoingAnimationFromPointToPoint(pg::Point{100, 100}, pg::Point{300, 200});
    const pg::Affine t = item->layer().transform();
    EXPECT_DOUBLE_EQ(t.a, 2.0);
    EXPECT_DOUBLE_EQ(t.d, 1.5);
    EXPECT_DOUBLE_EQ(t.tx, 200);
    EXPECT_DOUBLE_EQ(t.ty, 100);
    clock.advance(0.6);
    EXPECT_FALSE(item->superview());
    EXPECT_EQ(watcher->log, (std::vector<std::string>{"outgoing began", "outgoing ended"}));
}

TEST(FilmstripItemsSelection, EntriesKeepTheirIndexAndIdAndAnswerMinusOnePastTheEnd)
{
    FilmstripItemsSelection s;
    Thumb a(3, 103), b(1, 101);
    s.addItem(a);
    s.addItem(b);
    EXPECT_EQ(s.itemCount(), 2u);
    EXPECT_EQ(s.indexOfItem(b), 1u);
    EXPECT_EQ(s.getItemIndex(0), 3);
    EXPECT_EQ(s.getItemID(1), 101);
    EXPECT_EQ(s.getItemIndex(2), -1);
    EXPECT_EQ(s.getItemID(7), -1);
    EXPECT_TRUE(s.isFirstItem(3));
    EXPECT_TRUE(s.containsItem(1));
    Thumb c(9, 109);
    EXPECT_EQ(s.indexOfItem(c), FilmstripItemsSelection::kNotFound);
    EXPECT_EQ(FilmstripItemsSelection::getFilmstripItemArray(&s), (std::vector<int>{3, 1}));
    s.removeItem(a);
    EXPECT_EQ(s.firstItemIndex(), 1);
    EXPECT_FALSE(FilmstripItemsSelection().isFirstItem(-1));
}

} // namespace drag_and_drop_view_test
