#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataView.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/phone/rOza_FilmstripItemView.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgImage.h"
#include "apps/presentation/gui/phone/rOza_PointView.h"
#include "apps/presentation/gui/phone/rOza_ShapeEditView.h"
#include "apps/presentation/gui/tests/PrezmoScreenFixture.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(PhoneViews, AutoscrollStep)
{
    // The visible frame 0,0 300x400: the active area is 25,20 250x360,
    // its middle 150,200.
    const pg::Rect area = rOza_ShapeEditView::autoscrollActiveArea(pg::Rect{0, 0, 300, 400});
    EXPECT_EQ(area.x, 25);
    EXPECT_EQ(area.y, 20);
    EXPECT_EQ(area.w, 250);
    EXPECT_EQ(area.h, 360);
    struct Case
    {
        pg::Point touch;
        double dx, dy;
    } cases[] = {
        {{150, 200}, 0, 0},    // inside
        {{150, 390}, 0, 19},   // below: a tenth of 190
        {{150, 5}, 0, -19.5},  // above
        {{290, 200}, 7, 0},    // beside: a twentieth of 140
        {{10, 200}, -7, 0},    // beside, left
        {{290, 390}, 7, 19},   // in the corner both
    };
    for (const Case& c : cases)
    {
        const pg::Point d = rOza_ShapeEditView::autoscrollStep(c.touch, area);
        EXPECT_DOUBLE_EQ(d.x, c.dx) << c.touch.x << "," << c.touch.y;
        EXPECT_DOUBLE_EQ(d.y, c.dy) << c.touch.x << "," << c.touch.y;
    }
    // A visible frame too small for an area scrolls nothing.
    const pg::Rect none = rOza_ShapeEditView::autoscrollActiveArea(pg::Rect{0, 0, 40, 40});
    EXPECT_EQ(none.w, 0);
    const pg::Point d = rOza_ShapeEditView::autoscrollStep(pg::Point{500, 500}, none);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
}

namespace {

using prezmo_screen_test::PrezmoScreen;

class PhoneLayout : public PrezmoScreen
{
protected:
    void SetUp() override
    {
        PrezmoScreen::SetUp();
        phone = true;
    }
    rOza_PrezmoViewController& phoneScreen() { return static_cast<rOza_PrezmoViewController&>(*screen); }
    pf::Notification keyboard(const char* name, double height)
    {
        pf::Value::Dictionary info;
        info[pf::KeyboardFrameEndUserInfoKey] = pf::valueWithRect(pg::Rect{0, 1024 - height, 768, height});
        info[pf::KeyboardAnimationDurationUserInfoKey] = pf::Value(0.25);
        return pf::Notification{name, nullptr, pf::Value(info)};
    }
};

TEST_F(PhoneLayout, ToolbarCountsInPortraitOnly)
{
    open(prezmo_screen_test::kShapes);
    auto* point = dynamic_cast<rOza_PointView*>(screen->pointViewOutlet());
    ASSERT_TRUE(point);
    ASSERT_TRUE(point->toolbar());
    EXPECT_EQ(point->toolbar()->superview(), point);
    const double bar = point->toolbar()->frame().h;
    EXPECT_GT(bar, 0);
    EXPECT_EQ(point->calcToolbarHeight(), bar);
    const pg::Rect r{0, 0, 320, 400};
    EXPECT_EQ(point->calcScrollViewRect(r, false).h + bar + (point->filmstripView()->filmstripHidden() ? 0 : point->filmstripSize()), 400);
    // A keyboard on its way: the toolbar's height no longer counts.
    screen->textEditingWillStart();
    phoneScreen().keyboardWillBeShown(keyboard("KeyboardWillShow", 216));
    EXPECT_GT(phoneScreen().futureKeyboardHeight(), 0.001);
    EXPECT_EQ(point->calcToolbarHeight(), 0);
    // Landscape: none, and the scroll view takes the full height.
    pf::Application::shared().setStatusBarOrientation(pf::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(point->calcToolbarHeight(), 0);
    EXPECT_EQ(point->calcScrollViewRect(r, false).h, 400);
    pf::Application::shared().setStatusBarOrientation(pf::InterfaceOrientation::Portrait);
}

TEST_F(PhoneLayout, KeyboardNoticesAndEditModeTimers)
{
    // Before the document is loaded a notice changes nothing.
    pf::Ref<rOza_PrezmoViewController> unloaded = pf::make<rOza_PrezmoViewController>();
    unloaded->keyboardWillBeShown(keyboard("KeyboardWillShow", 216));
    EXPECT_EQ(unloaded->keyboardState(), 0);
    EXPECT_EQ(unloaded->futureKeyboardHeight(), 0);
    EXPECT_FALSE(unloaded->isEditModeAppearanceAnimationInProgress());

    open(prezmo_screen_test::kShapes);
    rOza_PrezmoViewController& s = phoneScreen();
    const pg::Rect before = screen->pointViewOutlet()->frame();
    const pg::Rect fitted = screen->pointViewOutlet()->slideArea();
    // Editing starts: the entering timer waits; an end frame of height 0
    // cancels it and starts nothing.
    s.textEditingWillStart();
    pf::Ref<pf::Timer> pending =
        s.editModeVisualEffectTimer() ? std::static_pointer_cast<pf::Timer>(s.editModeVisualEffectTimer()->shared_from_this()) : nullptr;
    ASSERT_TRUE(pending);
    // The editing ends while it is pending: no leaving timer, the same one
    // stays.
    s.textEditingWillFinish();
    EXPECT_EQ(s.editModeVisualEffectTimer(), pending.get());
    s.keyboardWillBeShown(keyboard("KeyboardWillShow", 0));
    EXPECT_EQ(s.editModeVisualEffectTimer(), nullptr);
    EXPECT_EQ(s.futureKeyboardHeight(), 0);
    EXPECT_EQ(s.keyboardState(), 1);
    settle();
    EXPECT_EQ(screen->pointViewOutlet()->frame().h, before.h);
    // A timer whose field was cleared does nothing when it fires.
    s.zoomingDidBounce();
    ASSERT_FALSE(s.isEditModeAppearanceAnimationInProgress());
    s.editModeEnteringTimerFired(*pending);
    s.editModeLeavingTimerFired(*pending);
    EXPECT_FALSE(s.isEditModeAppearanceAnimationInProgress());
    // A real keyboard shrinks the slide area by its height.
    s.keyboardWillBeShown(keyboard("KeyboardWillShow", 216));
    EXPECT_EQ(s.futureKeyboardHeight(), 216);
    clock.advance(1);
    settle();
    EXPECT_EQ(screen->pointViewOutlet()->frame().h, s.calcPointViewHeight(216));
    s.keyboardWasShown(keyboard("KeyboardDidShow", 216));
    EXPECT_EQ(s.keyboardState(), 2);
    EXPECT_FALSE(s.isEditModeAppearanceAnimationInProgress());
    s.keyboardWillBeHidden(keyboard("KeyboardWillHide", 216));
    clock.advance(1);
    settle();
    s.keyboardDidHidden(keyboard("KeyboardDidHide", 216));
    EXPECT_EQ(s.keyboardState(), 0);
    EXPECT_EQ(screen->pointViewOutlet()->frame().h, before.h);
    // The slide is back where it was fitted, on whole points.
    const pg::Rect back = screen->pointViewOutlet()->slideArea();
    EXPECT_EQ(std::vector<double>({back.x, back.y, back.w, back.h}), std::vector<double>({fitted.x, fitted.y, fitted.w, fitted.h}));
}

TEST_F(PhoneLayout, EditingEndedWithTheKeyboardUpRefitsTheSlide)
{
    // An editing ended by a new selection while the keyboard is up: once the
    // keyboard is gone the slide lies where it was fitted, as after "Done".
    open(prezmo_screen_test::kShapes);
    rOza_PrezmoViewController& s = phoneScreen();
    const pg::Rect fitted = screen->pointViewOutlet()->slideArea();
    ASSERT_TRUE(screen->controller()->SelectObjectByShapeInd(0, true));
    settle();
    ShapeEditView* edit = screen->pointViewOutlet()->slideView()->editView();
    ASSERT_TRUE(edit);
    edit->startTextEditingInPos(0);
    s.keyboardWillBeShown(keyboard("KeyboardWillShow", 216));
    clock.advance(1);
    settle();
    s.keyboardWasShown(keyboard("KeyboardDidShow", 216));
    ASSERT_TRUE(screen->pointViewOutlet()->slideView()->textEditing());
    ASSERT_TRUE(screen->controller()->SelectObjectByShapeInd(1, true));
    settle();
    EXPECT_FALSE(screen->pointViewOutlet()->slideView()->textEditing());
    s.keyboardWillBeHidden(keyboard("KeyboardWillHide", 216));
    clock.advance(1);
    settle();
    s.keyboardDidHidden(keyboard("KeyboardDidHide", 216));
    clock.advance(1);
    settle();
    const pg::Rect back = screen->pointViewOutlet()->slideArea();
    EXPECT_EQ(std::vector<double>({back.x, back.y, back.w, back.h}), std::vector<double>({fitted.x, fitted.y, fitted.w, fitted.h}));
}

TEST_F(PhoneLayout, ZoomForEditingKeepsTheFittedSlideUnderTheKeyboard)
{
    // Text editing zooms in on its shape while the keyboard is on its way:
    // the zoom is counted from the slide as fitted without the keyboard, so
    // with the keyboard up the slide is the fitted one times the zoom. On a
    // phone's screen the fitted slide is as high as the slide room allows;
    // taken before the keyboard's height was known, the room under the
    // keyboard made it smaller.
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    window = pf::Window::create(pg::Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    const auto keyboard320 = [](const char* name) {
        pf::Value::Dictionary info;
        info[pf::KeyboardFrameEndUserInfoKey] = pf::valueWithRect(pg::Rect{0, 480 - 216, 320, 216});
        info[pf::KeyboardAnimationDurationUserInfoKey] = pf::Value(0.25);
        return pf::Notification{name, nullptr, pf::Value(info)};
    };
    open(prezmo_screen_test::kShapes);
    rOza_PrezmoViewController& s = phoneScreen();
    const pg::Rect fitted = screen->pointViewOutlet()->slideArea();
    ASSERT_TRUE(screen->controller()->SelectObjectByShapeInd(0, true));
    settle();
    ShapeEditView* edit = screen->pointViewOutlet()->slideView()->editView();
    ASSERT_TRUE(edit);
    edit->startTextEditingInPos(0);
    s.keyboardWillBeShown(keyboard320("KeyboardWillShow"));
    clock.advance(1);
    settle();
    s.keyboardWasShown(keyboard320("KeyboardDidShow"));
    clock.advance(1);
    settle();
    const double zoom = screen->pointViewOutlet()->getZoom();
    ASSERT_GT(zoom, 1.0);
    const pg::Rect area = screen->pointViewOutlet()->slideArea();
    EXPECT_NEAR(area.w / zoom, fitted.w, 1.5);
    EXPECT_NEAR(area.h / zoom, fitted.h, 1.5);
}

TEST_F(PhoneLayout, ThumbnailMaskFollowsTheDeleteButton)
{
    open(prezmo_screen_test::kShapes);
    FilmstripScrollView* strip = screen->pointViewOutlet()->filmstripView()->filmstripScrollView();
    ASSERT_TRUE(strip);
    auto* selected = dynamic_cast<rOza_FilmstripItemView*>(strip->itemByIndex(0));
    auto* other = dynamic_cast<rOza_FilmstripItemView*>(strip->itemByIndex(1));
    ASSERT_TRUE(selected && other);
    // The selected slide may be deleted: its button shows and its thumbnail
    // is masked under it, a mask one pixel larger than the thumbnail.
    ASSERT_TRUE(selected->canBeDeleted());
    ASSERT_TRUE(selected->imageMask());
    EXPECT_EQ(selected->itemDataView()->maskImage(), selected->imageMask());
    const pg::Rect t = selected->itemDataView()->bounds();
    EXPECT_EQ(selected->imageMask()->bitmap()->width(), int(std::ceil(t.w)) + 1);
    EXPECT_EQ(selected->deleteButton()->alpha(), 1);
    // Under the button the mask is dark, away from it white.
    const pg::Rect b = selected->deleteButton()->frame();
    const pg::Rect d = selected->itemDataView()->frame();
    const pg::ImageRef& mask = selected->imageMask()->bitmap();
    const uint32_t under = mask->pixel(int(b.x + b.w / 2 - d.x), int(b.y + b.h / 2 - d.y));
    EXPECT_LT(under & 0xFF, 0x40u);
    EXPECT_EQ(mask->pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(other->imageMask());
    EXPECT_FALSE(other->itemDataView()->maskImage());
    // No longer deletable: the mask goes, the button is clear at the next
    // layout.
    selected->setCanBeDeleted(false);
    EXPECT_FALSE(selected->imageMask());
    selected->layoutSubviews();
    EXPECT_EQ(selected->deleteButton()->alpha(), 0);
    // A thumbnail without a size yet gets no mask.
    pf::Ref<rOza_FilmstripItemView> bare = pf::make<rOza_FilmstripItemView>();
    bare->initWithFrame(pg::Rect{}, 0, pf::Weak<FilmstripProtocol>(std::dynamic_pointer_cast<FilmstripProtocol>(screen)));
    bare->setCanBeDeleted(true);
    EXPECT_FALSE(bare->imageMask());
}

TEST_F(PhoneLayout, AutoscrollMovesTheSlideAndTheTouch)
{
    open(prezmo_screen_test::kShapes);
    PointView& point = *screen->pointViewOutlet();
    point.setZoom(2);
    settle();
    auto* edit = dynamic_cast<rOza_ShapeEditView*>(point.slideView()->editView());
    ASSERT_TRUE(edit);
    pf::ScrollView& scroll = *point.slideScrollView();
    const pf::Size content = scroll.contentSize();
    const pg::Rect f = static_cast<pf::View&>(scroll).frame();
    ASSERT_GT(content.h, f.h + 100);
    scroll.setContentOffset(pg::Point{0, 0}, false);
    // A finger held at the bottom edge of the visible frame 0,0 WxH, below
    // its active area, whose middle is W/2, H/2.
    const pg::Rect visible{0, 0, f.w, f.h};
    edit->setMainScrollViewVisibleFrameOnTouch(visible);
    const pg::Point touch{f.w / 2, f.h / 2 + f.h / 2};
    edit->setTouchOnTheScreen(touch);
    std::vector<pg::Point> told;
    edit->setDelegateForAutoscroll([&](pg::Point p) { told.push_back(p); });
    edit->autoscrollTimerFired();
    const double dy = (f.h / 2) / 10;
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y, dy);
    EXPECT_DOUBLE_EQ(edit->touchOnTheScreen().y, touch.y + dy);
    EXPECT_EQ(edit->touchOnTheScreen().x, touch.x);
    ASSERT_EQ(told.size(), 1u);
    // At the end of the content nothing moves, the touch stays put.
    const double end = content.h - f.h;
    scroll.setContentOffset(pg::Point{0, end}, false);
    const pg::Point before = edit->touchOnTheScreen();
    edit->autoscrollTimerFired();
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y, end);
    EXPECT_DOUBLE_EQ(edit->touchOnTheScreen().y, before.y);
    // With the work lock taken by an edit the step does nothing.
    scroll.setContentOffset(pg::Point{0, 0}, false);
    screen->workThreadLock().lock();
    std::thread other([&] { edit->autoscrollTimerFired(); });
    other.join();
    screen->workThreadLock().unlock();
    EXPECT_EQ(scroll.contentOffset().y, 0);
}

TEST_F(PhoneLayout, CaretScrollWaitsForTheEditModeAnimation)
{
    // The edit view asks its screen through the base class: the phone's
    // animation flag holds the caret scroll back while the slide moves.
    open(prezmo_screen_test::kShapes);
    rOza_PrezmoViewController& s = phoneScreen();
    PointView& point = *screen->pointViewOutlet();
    point.setZoom(2);
    settle();
    ASSERT_TRUE(screen->controller()->SelectObjectByShapeInd(0, true));
    settle();
    ShapeEditView* edit = point.slideView()->editView();
    ASSERT_TRUE(edit);
    edit->startTextEditingInPos(0);
    clock.advance(1);
    settle();
    s.zoomingDidBounce();
    ASSERT_FALSE(s.isEditModeAppearanceAnimationInProgress());
    pf::ScrollView& scroll = *point.slideScrollView();
    const pf::Size content = scroll.contentSize();
    const pg::Rect f = static_cast<pf::View&>(scroll).frame();
    ASSERT_GT(content.h, f.h + 100);
    // The title's caret lies at the top; the slide scrolled to its bottom.
    const pg::Point away{0, content.h - f.h};
    s.zoomToSelectedShape(true);
    ASSERT_TRUE(s.isEditModeAppearanceAnimationInProgress());
    scroll.setContentOffset(away, false);
    edit->scrollToCursor();
    EXPECT_EQ(scroll.contentOffset().y, away.y);
    s.zoomingDidBounce();
    edit->scrollToCursor();
    EXPECT_LT(scroll.contentOffset().y, away.y);
}

TEST_F(PhoneLayout, LongPressWaitsForTheEndOfTheTouchThatStartedEditing)
{
    open(prezmo_screen_test::kShapes);
    SlideView& slide = *screen->pointViewOutlet()->slideView();
    auto* edit = dynamic_cast<rOza_ShapeEditView*>(slide.editView());
    ASSERT_TRUE(edit);
    pf::GestureRecognizer* press = nullptr;
    for (const pf::Ref<pf::GestureRecognizer>& g : edit->gestureRecognizers())
        if (dynamic_cast<pf::LongPressGestureRecognizer*>(g.get()))
            press = g.get();
    ASSERT_TRUE(press);
    EXPECT_EQ(press->delegateRef().get(), static_cast<pf::GestureRecognizerDelegate*>(edit));
    auto& c = *screen->controller();
    ASSERT_TRUE(c.SelectObjectByShapeInd(0, true));
    const ORX::PZ_App::PzPoint centre = c.MapSlideToScreen(c.GetSelectedShapeController()->GetCenter());
    c.SelectObjectByShapeInd(-1, true);
    settle();
    const pg::Point title = slide.convertPointToView(pg::Point{centre.x, centre.y}, nullptr);
    auto tap = [&] {
        pf::Driver::touchDown(0, title), settle();
        pf::Driver::touchUp(0, title), settle();
    };
    tap();
    clock.advance(1);
    settle();
    // The second touch of a double tap starts editing: held past the long
    // press's half second, it shows no loupe.
    tap();
    clock.advance(0.1);
    pf::Driver::touchDown(0, title);
    clock.advance(0.2);
    settle();
    ASSERT_TRUE(edit->textEditingMode());
    ASSERT_TRUE(edit->disableLongPressGesture());
    clock.advance(1);
    settle();
    EXPECT_FALSE(edit->isMagnifierOn());
    EXPECT_FALSE(press->isRecognizing());
    pf::Driver::touchUp(0, title), settle();
    clock.advance(1);
    settle();
    // Held while editing goes on, a touch brings the loupe (on the title
    // where the keyboard's coming zoomed it).
    ASSERT_TRUE(c.GetSelectedShapeController());
    const ORX::PZ_App::PzPoint zoomed = c.MapSlideToScreen(c.GetSelectedShapeController()->GetCenter());
    const pg::Point held = slide.convertPointToView(pg::Point{zoomed.x, zoomed.y}, nullptr);
    pf::Driver::touchDown(0, held);
    clock.advance(0.2);
    settle();
    EXPECT_TRUE(edit->textEditingMode());
    EXPECT_FALSE(edit->disableLongPressGesture());
    clock.advance(0.4);
    settle();
    EXPECT_TRUE(edit->isMagnifierOn());
    EXPECT_TRUE(press->isRecognizing());
    pf::Driver::touchUp(0, held), settle();
    EXPECT_FALSE(edit->isMagnifierOn());
}

} // namespace
