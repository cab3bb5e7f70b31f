// The font picker's wheels and state; the popup frame's pop, drawing and touches; the find bar's slides, fades,
// delegate questions, arrow buttons and state; modal and popup views, their
// buttons, the scroll arrow and the touch-forwarding scroll view; the colour
// picker; the alignment well and the sliding panel.
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/dialogs/ColorPicker.h"
#include "apps/kit/dialogs/CustomScrollView.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/dialogs/ModalView.h"
#include "apps/kit/dialogs/PopupViewButton.h"
#include "apps/kit/dialogs/PopupDialog.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfAnimation.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace dialogs_test {

// Gives the tests a 320 x 480 screen at scale 1, filled by a white key window at the origin.
// Points and pixels of a scale 1 snapshot therefore match, and a view added straight to the window
// has its frame in screen coordinates. Time moves when a test advances the virtual clock, so
// animation times can be compared exactly.
class DialogsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The last argument overrides a value already in the environment, so text is measured with
        // the test's own font configuration and not the machine's.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        // Installed ahead of the window, so that whatever reads the time from here on reads the
        // virtual clock.
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        pf::Application::shared().reset();
        window.reset();
        // Runs what is still queued while the virtual clock is in place. The clock is a member of
        // the fixture and dies with it, so it is uninstalled after this.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

// Puts the current clock time before the word, as in "0.5 appeared;". The stream's default six
// digits hide the float rounding of durations: double(0.3f) is 0.300000012 and prints as 0.3.
std::string stamp(const std::string& s)
{
    std::ostringstream o;
    o << pf::Clock::current().now() << " " << s << ";";
    return o.str();
}

// Views draw when the screen is composited: the first drawing of a view
// happens here.
void drawScreen()
{
    // Three steps: queued work runs first, the snapshot makes the views draw, and the second run
    // does what the drawing queued. A popup frame starts its pop in that last run, so without it
    // the animation would not have begun when this returns.
    pf::RunLoop::main().runUntilIdle();
    pf::Driver::snapshot(1);
    pf::RunLoop::main().runUntilIdle();
}

// Records what the frame reports and paints a red 10 x 10 square at (40, 40) of the dialog. For a
// dialog at (60, 100) the square covers x 100 to 110 and y 140 to 150 of the window, where the
// picture test probes it.
class DialogOwner : public PopupDialogDelegate
{
public:
    std::string log;
    int draws = 0;
    void dialogDidAppear() override { log += stamp("appeared"); }
    void dialogDrawRectWithContext(const pg::Rect&, pg::Context& c) override
    {
        ++draws;
        c.setFillColor(pg::Rgba{1, 0, 0, 1});
        c.fillRect(pg::Rect{40, 40, 10, 10});
    }
    void dialogTouchesBeganWithEvent(const pf::TouchSet&, pf::Event*) override { log += "began;"; }
    void dialogTouchesMovedWithEvent(const pf::TouchSet&, pf::Event*) override { log += "moved;"; }
    void dialogTouchesEndedWithEvent(const pf::TouchSet&, pf::Event*) override { log += "ended;"; }
    void dialogTouchesCancelledWithEvent(const pf::TouchSet&, pf::Event*) override { log += "cancelled;"; }
};

// Follows one dialog through its first drawing, the pop, a redraw and its touches, then cuts a
// second dialog's pop short.
TEST_F(DialogsTest, PopupDialogPopsOnFirstDrawingOnly)
{
    auto owner = pf::make<DialogOwner>();
    pf::Ref<PopupDialog> d = PopupDialog::create({60, 100, 200, 160});
    d->setDelegate(owner);
    EXPECT_TRUE(d->shouldStartAnimation());
    const pg::Rect u = d->usefulFrame();
    EXPECT_EQ((std::vector<double>{u.x, u.y, u.w, u.h}), (std::vector<double>{10, 10, 180, 140}));
    window->addSubview(d);
    drawScreen();
    EXPECT_FALSE(d->shouldStartAnimation());
    // One compositing pass means one call to the delegate; starting the pop changes the transform
    // but asks for no new content.
    EXPECT_EQ(owner->draws, 1);
    // Jumps to 0.65, grows to 1.07 over 0.15 s, settles back over 0.35 s,
    // then appears.
    auto scaleNow = [&] { return d->layer().presentationValue("transform").affine().a; };
    // The scale is read from the layer's presentation value, because the transform property
    // already holds the end of the running stage.
    EXPECT_NEAR(scaleNow(), 0.65, 1e-6);
    clock.advance(double(0.15f));
    EXPECT_NEAR(scaleNow(), 1.07, 1e-3);
    EXPECT_EQ(owner->log, "");
    // Halfway through the settling stage the scale must lie strictly between its two ends. The
    // exact value depends on the easing, so only the bounds are tested.
    clock.advance(double(0.35f) / 2);
    EXPECT_GT(scaleNow(), 1.0);
    EXPECT_LT(scaleNow(), 1.07);
    clock.advance(1);
    EXPECT_EQ(d->transform().a, 1);
    // The clock now stands at 1.325, yet the stamp says 0.5, the sum of 0.15 and 0.35: completions
    // run at the time they fall due, not at the end of the advance.
    EXPECT_EQ(owner->log, "0.5 appeared;");
    // Drawn again: no second pop.
    owner->log.clear();
    d->setNeedsDisplay();
    drawScreen();
    clock.advance(1);
    EXPECT_EQ(owner->draws, 2);
    EXPECT_EQ(d->transform().a, 1);
    EXPECT_EQ(owner->log, "");

    // Touches go to the delegate unchanged.
    pf::Driver::touchDown(0, {160, 180});
    pf::Driver::touchMove(0, {162, 182});
    pf::Driver::touchUp(0, {162, 182});
    pf::Driver::touchDown(0, {160, 180});
    pf::Driver::touchCancel(0, {160, 180});
    // A cancelled touch reports no "ended", and the log carries no times, since the touch entries
    // are written without a stamp.
    EXPECT_EQ(owner->log, "began;moved;ended;began;cancelled;");

    // Removed during its pop: it has appeared, at the removal, once.
    owner->log.clear();
    pf::Ref<PopupDialog> cut = PopupDialog::create({60, 100, 200, 160});
    cut->setDelegate(owner);
    window->addSubview(cut);
    drawScreen();
    // A tenth of a second is inside the first stage of 0.15 s, so the removal below really
    // interrupts the pop.
    clock.advance(0.1);
    EXPECT_EQ(owner->log, "");
    cut->removeFromSuperview();
    // The removal itself must bring the report, before the clock moves again. The log is searched
    // for the word so that the time of the cut need not be spelled out.
    EXPECT_NE(owner->log.find("appeared;"), std::string::npos);
    const std::string atCut = owner->log;
    clock.advance(1);
    // The full second after the cut would cover the rest of both stages; an unchanged log shows
    // that their completions do not report a second time.
    EXPECT_EQ(owner->log, atCut);
}

TEST_F(DialogsTest, PopupDialogPicture)
{
    auto owner = pf::make<DialogOwner>();
    pf::Ref<PopupDialog> d = PopupDialog::create({60, 100, 200, 160});
    d->setDelegate(owner);
    window->addSubview(d);
    drawScreen();
    // Longer than the 0.5 s pop, so the picture is taken at scale 1.
    clock.advance(1);
    const std::string reference = ZV_SOURCE_DIR "/apps/kit/dialogs/tests/data/snapshots/popup-dialog.png";
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    // With the variable set to 1 the current screen replaces the reference and is then compared
    // with itself. Such a run records a new picture and proves nothing about the old one; the
    // probes below still test the drawing.
    if (update && std::string(update) == "1")
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
    }
    pg::ImageRef got = pf::Driver::snapshot(1);
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(want) << reference;
    EXPECT_TRUE(pf::test::withinLimits(pf::test::compareImages(*got, *want, 40), pf::test::CompareLimits()));
    // Probes: outside the inset body the window shows through; the body is
    // the slate fill at 0.75 over its own shadow (black at a third) over
    // white; the delegate's content on top.
    auto px = [&](int x, int y) { return got->pixel(x, y); };
    // This point is 3 from the dialog's left edge, inside the margin of 10, so the white window
    // must show almost unchanged.
    EXPECT_GE(px(63, 180) & 0xFF, 0xFCu) << "inset margin left of the body";
    const uint32_t body = px(160, 200);
    // Pixels hold red at bit 16, green at bit 8 and blue at bit 0.
    const auto ch = [](uint32_t p, int s) { return int((p >> s) & 0xFF); };
    // White under a shadow of one third is 170. With the fill at 0.75 over it, red is 42.5 +
    // 53.55, about 96; in the same way green comes to about 109 and blue to about 134. The
    // tolerance of 8 leaves room for the gloss.
    EXPECT_NEAR(ch(body, 16), int(0.25 * 170 + 0.75 * 0.28 * 255), 8);
    EXPECT_NEAR(ch(body, 8), int(0.25 * 170 + 0.75 * 0.35 * 255), 8);
    EXPECT_NEAR(ch(body, 0), int(0.25 * 170 + 0.75 * 0.48 * 255), 8);
    EXPECT_EQ(px(105, 145) & 0xFFFFFF, 0xFF0000u) << "content drawn by the delegate";
    // The body ends at y = 250, the dialog's 100 + 160 less the margin of 10. Four rows below that
    // there is shadow but no fill.
    EXPECT_LT(ch(px(160, 254), 16), 0xE0) << "the shadow falls below the body";
}

// A find bar delegate whose set of method names stands for what it implements. Erasing a name
// makes responds() deny it, although the method still exists, which lets one class play a delegate
// that lacks an optional question.
class FinderOwner : public FinderViewDelegate
{
public:
    // The search entry ends in a colon because it takes an argument. The names are compared as
    // whole strings, so the colon has to be there.
    std::set<std::string> implemented{"finderViewWillShown", "finderViewShowAnimation", "finderViewWasShown",
                                      "finderViewWillHidden", "finderViewHideAnimation", "finderViewWasHidden",
                                      "finderViewCanShowKeyboard", "finderViewCanHideKeyboard",
                                      "finderViewSearchButtonPressed:", "finderViewNextButtonPressed",
                                      "finderViewPreviousButtonPressed"};
    bool canShow = true, canHide = true;
    std::string log;
    bool responds(const char* s) const override { return implemented.count(s) != 0; }
    void finderViewWillShown() override { log += stamp("willShow"); }
    void finderViewShowAnimation() override { log += stamp("showAnimation"); }
    void finderViewWasShown() override { log += stamp("wasShown"); }
    void finderViewWillHidden() override { log += stamp("willHide"); }
    void finderViewHideAnimation() override { log += stamp("hideAnimation"); }
    void finderViewWasHidden() override { log += stamp("wasHidden"); }
    bool finderViewCanShowKeyboard() override { return canShow; }
    bool finderViewCanHideKeyboard() override { return canHide; }
    void finderViewSearchButtonPressed(const std::u16string& t) override
    {
        // Copies the UTF-16 units into chars one by one, which is right for the ASCII texts of
        // these tests and would mangle others.
        log += stamp("search " + std::string(t.begin(), t.end()));
    }
    void finderViewNextButtonPressed() override { log += stamp("next"); }
    void finderViewPreviousButtonPressed() override { log += stamp("previous"); }
};

// Makes a 22 x 32 image with a white block inside it. Both arrow buttons are expected at that same
// size, so the frames tested below follow from this image.
pf::ImageRef arrow()
{
    pf::ImageContext::begin(pf::Size{22, 32}, false, 1);
    pg::Context* c = pg::currentContext();
    c->setFillColor(pg::Rgba{1, 1, 1, 1});
    c->fillRect(pg::Rect{4, 8, 14, 16});
    pf::ImageRef image = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    return image;
}

std::vector<double> rect(const pg::Rect& r)
{
    return {r.x, r.y, r.w, r.h};
}

// Tests the layout before anything is shown: hidden, arrows disabled and the search field clipped.
TEST_F(DialogsTest, FinderViewBuilt)
{
    pf::Ref<FinderView> f = FinderView::create({0, 0, 320, 44}, arrow(), arrow());
    EXPECT_TRUE(f->isHidden());
    const int y = 9; // whole part of 44 / 2 - 16 + 3
    EXPECT_EQ(rect(f->previousButton()->frame()), (std::vector<double>{12, y, 22, 32}));
    // The next button keeps the same margin of 12 as the previous one: 34 is 12 + 22, so it starts
    // at 286 and ends at 308.
    EXPECT_EQ(rect(f->nextButton()->frame()), (std::vector<double>{320 - 34, y, 22, 32}));
    // The search area starts 5 points after the previous button, 12 + 22 + 5 = 39, and leaves the
    // same 39 on the right, which makes it 242 wide.
    EXPECT_EQ(rect(f->searchBackgroundView()->frame()), (std::vector<double>{39, y, 320 - 78, 32}));
    EXPECT_TRUE(f->searchBackgroundView()->clipsToBounds());
    // The field is much taller than the 32 points that show. Its middle lies at -93 + 109.5 =
    // 16.5, half a point from the middle of the clipping view, so what is visible is its centre
    // strip.
    EXPECT_EQ(rect(f->searchField()->frame()), (std::vector<double>{0, -93, 320 - 78, 219}));
    EXPECT_FALSE(f->previousButton()->isEnabled());
    EXPECT_FALSE(f->nextButton()->isEnabled());
    EXPECT_EQ(f->previousButton()->imageForState(pf::ControlStateNormal)->size().h, 33) << "shadowed: one taller";
    const pf::Color bg = f->backgroundColor();
    EXPECT_EQ((std::vector<double>{bg.r, bg.g, bg.b}), (std::vector<double>{0.2, 0.2, 0.3}));
    f->setFinderViewBackgroundColor(pf::Color{0.5, 0.1, 0.1, 1});
    EXPECT_EQ(f->backgroundColor().r, 0.5);
    // The background colour set from outside reaches the field's tint as well.
    EXPECT_EQ(f->searchField()->tintColor().r, 0.5);
}

// Slides the find bar out from under another bar and back, then down from the top edge. Model
// frames are compared with end positions and presentation values with starting ones, because the
// property takes its end value when the animation begins.
TEST_F(DialogsTest, FinderViewSlidesBelowAViewAndBack)
{
    auto owner = pf::make<FinderOwner>();
    pf::Ref<pf::View> bar = pf::View::create({0, 20, 320, 44});
    // The bar covers y 20 to 64, so the find bar ends at 63, overlapping it by one row.
    window->addSubview(bar);
    pf::Ref<FinderView> f = FinderView::create({0, 0, 320, 44}, arrow(), arrow());
    f->setDelegate(owner);
    window->insertSubviewBelow(f, bar.get());
    f->showBelowView(bar.get());
    EXPECT_FALSE(f->isHidden());
    EXPECT_EQ(f->frame().y, 64 - 1) << "model value: the end frame";
    // The layer's position is its centre: a bar 44 high lying exactly behind the other has its top
    // at 20 and its centre at 42.
    EXPECT_EQ(f->layer().presentationValue("position").point().y, 64 - 44 + 22) << "starts behind the bar";
    ASSERT_TRUE(f->thinkView());
    EXPECT_EQ(f->thinkView()->superview(), bar.get());
    // In the bar's own coordinates row 43 is its last one, at y = 63 of the window, where the find
    // bar's top comes to rest.
    EXPECT_EQ(rect(f->thinkView()->frame()), (std::vector<double>{0, 43, 320, 1}));
    // The focus may sit on the search bar or on the text field inside it; either counts.
    EXPECT_TRUE(f->searchField()->isFirstResponder() || f->searchField()->searchField().isFirstResponder());
    clock.advance(1);
    EXPECT_EQ(f->thinkView()->superview(), nullptr) << "the line lives only during the slide";
    EXPECT_EQ(window->subviews().back(), f) << "brought to the front";
    // Both announcements are made when the slide starts, at time 0, and the last one when its 0.3
    // s are over.
    EXPECT_EQ(owner->log, "0 willShow;0 showAnimation;0.3 wasShown;");
    // Only the search bar's field shows through its clipping view: white
    // in the middle, the bar's own background above and below it.
    pg::ImageRef shot = pf::Driver::snapshot(1);
    EXPECT_EQ(shot->pixel(160, 63 + 22) & 0xFFFFFF, 0xFFFFFFu) << "the field";
    // Four rows below the find bar's top, above the search area that starts at 9. The colour is
    // the default (0.2, 0.2, 0.3): 51 is 0x33, and 76.5 rounds to 0x4C.
    EXPECT_EQ(shot->pixel(160, 63 + 4) & 0xFFFFFF, 0x33334Cu) << "the find bar's background";

    // Animated hide: back behind the bar, then out of the tree.
    owner->log.clear();
    f->hide();
    EXPECT_EQ(f->thinkView()->superview(), bar.get());
    // While the hiding slide runs, the find bar must still be in the window; it leaves when the
    // slide is over.
    EXPECT_EQ(f->superview(), window.get());
    clock.advance(1);
    // Hiding calls the animation hook before the "will" hook, the reverse of the order when
    // showing.
    EXPECT_EQ(owner->log, "1 hideAnimation;1 willHide;1.3 wasHidden;");
    EXPECT_EQ(f->superview(), nullptr);
    EXPECT_TRUE(f->isHidden());
    // Left at y = 20, behind the bar, the position from which it had come out.
    EXPECT_EQ(f->frame().y, 64 - 44);
    EXPECT_EQ(f->thinkView()->superview(), nullptr);

    // From the top, hidden at once: finished before hideAnimated returns.
    window->addSubview(f);
    f->showBelowView(nullptr);
    // With no view to slide from, it starts wholly above the window: top at -44, centre at -22.
    EXPECT_EQ(f->layer().presentationValue("position").point().y, -44 + 22);
    clock.advance(1);
    EXPECT_EQ(f->frame().y, 0);
    owner->log.clear();
    f->hideAnimated(false);
    // All three stamps carry time 3, and the log is read before the clock moves, so the unanimated
    // hide makes its calls inside hideAnimated().
    EXPECT_EQ(owner->log, "3 hideAnimation;3 willHide;3 wasHidden;");
    EXPECT_EQ(f->frame().y, -44);
    EXPECT_EQ(f->superview(), nullptr);
}

// Runs the same script against three delegates. The answer about hiding the keyboard governs two
// things: whether Return starts a search and whether the bar may be hidden. A delegate that does
// not implement the question counts as one that allows it.
TEST_F(DialogsTest, FinderViewDelegateRefusalsAndButtons)
{
    struct Case
    {
        const char* what;
        bool implemented, canHide;
        bool searched, hid;
    };
    // In the third case canHide is false on purpose: its answer must not be taken, since the
    // delegate denies having the question.
    for (const Case& c : {Case{"allowing delegate", true, true, true, true},
                          Case{"refusing delegate", true, false, false, false},
                          Case{"delegate without the question", false, false, true, true}})
    {
        SCOPED_TRACE(c.what);
        auto owner = pf::make<FinderOwner>();
        owner->canHide = c.canHide;
        if (!c.implemented)
            owner->implemented.erase("finderViewCanHideKeyboard");
        pf::Ref<FinderView> f = FinderView::create({0, 0, 320, 44}, arrow(), arrow());
        f->setDelegate(owner);
        window->addSubview(f);
        f->showBelowView(nullptr);
        clock.advance(1);
        // Text goes in without a tap on the field, because showing the bar has already given it
        // the keyboard.
        pf::Driver::text(u"abc");
        EXPECT_EQ(f->searchingString(), u"abc");
        EXPECT_FALSE(f->isEmpty());
        // Text alone does not enable the arrows; a search that went through does.
        EXPECT_FALSE(f->nextButton()->isEnabled());
        owner->log.clear();
        pf::Driver::key("Return", 0);
        // The stamp puts a time in front, so the log is searched for the words instead of being
        // compared whole.
        EXPECT_EQ(owner->log.find("search abc") != std::string::npos, c.searched) << owner->log;
        EXPECT_EQ(f->nextButton()->isEnabled(), c.searched);
        EXPECT_EQ(f->previousButton()->isEnabled(), c.searched);
        if (c.searched)
        {
            // The next button spans x 286 to 308 and y 9 to 41, so its centre is (297, 25); the
            // previous one's is (23, 25).
            pf::Driver::tap({320 - 23, 25});
            pf::Driver::tap({23, 25});
            EXPECT_NE(owner->log.find("next;"), std::string::npos);
            EXPECT_NE(owner->log.find("previous;"), std::string::npos);
            EXPECT_LT(owner->log.find("next;"), owner->log.find("previous;"));
            // Typing again disables both arrows until the next search.
            pf::Driver::text(u"d");
            EXPECT_FALSE(f->nextButton()->isEnabled());
            EXPECT_FALSE(f->previousButton()->isEnabled());
        }
        f->hideAnimated(false);
        EXPECT_EQ(f->superview() == nullptr, c.hid);
        // The fading way out must respect the refusal too. Where the bar has already left the
        // window, this second hide must leave it out.
        f->hideToOpacity();
        clock.advance(1);
        EXPECT_EQ(f->superview() == nullptr, c.hid);
        // A refused bar is still in the window and has to go before the next case adds its own.
        f->removeFromSuperview();
    }

    // A delegate that answers nothing at all: searching and hiding work.
    pf::Ref<FinderView> f = FinderView::create({0, 0, 320, 44}, arrow(), arrow());
    window->addSubview(f);
    f->showBelowView(nullptr);
    clock.advance(1);
    pf::Driver::text(u"x");
    pf::Driver::key("Return", 0);
    EXPECT_TRUE(f->nextButton()->isEnabled());
    // With no delegate set there is nobody to refuse, so the hide goes through at once.
    f->hideAnimated(false);
    EXPECT_EQ(f->superview(), nullptr);
}

// A delegate that refuses the keyboard must not stop the bar from appearing: it fades in without
// focus.
TEST_F(DialogsTest, FinderViewKeyboardRefusedAndFades)
{
    auto owner = pf::make<FinderOwner>();
    owner->canShow = false;
    pf::Ref<FinderView> f = FinderView::create({0, 0, 320, 44}, arrow(), arrow());
    f->setDelegate(owner);
    window->addSubview(f);
    f->showFromOpacity();
    EXPECT_FALSE(f->searchField()->searchField().isFirstResponder()) << "the delegate refused the keyboard";
    EXPECT_FALSE(f->isHidden());
    clock.advance(double(0.3f) / 2);
    // Halfway through the 0.3 s the opacity is near one half; the wide tolerance of 0.2 allows for
    // easing.
    EXPECT_NEAR(f->layer().presentationValue("opacity").number(), 0.5, 0.2);
    clock.advance(1);
    EXPECT_EQ(f->alpha(), 1);
    // The fade reports its end but not its start, unlike the slide, which makes two calls when it
    // begins.
    EXPECT_EQ(owner->log, "0.3 wasShown;");
    owner->log.clear();
    f->hideToOpacity();
    EXPECT_EQ(owner->log, "1.15 willHide;") << "right after the fade starts";
    clock.advance(1);
    // The clock stood at 0.15 + 1 = 1.15 when the fade out began, and 0.3 s later it ends at 1.45.
    EXPECT_EQ(owner->log, "1.15 willHide;1.45 wasHidden;");
    EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(f->superview(), nullptr);
}

TEST_F(DialogsTest, FinderViewStateKeepsTheSearchText)
{
    pf::Ref<FinderView> f = FinderView::create({0, 0, 320, 44}, arrow(), arrow());
    f->setSearchingString(u"Quarterly total");
    pf::KeyedArchiver archiver;
    f->saveStateWithCoder(archiver);
    std::vector<uint8_t> bytes = archiver.finishEncoding();
    pf::Ref<FinderView> g = FinderView::create({0, 0, 320, 44}, arrow(), arrow());
    // The second bar starts empty, so the text found after loading can only have come from the
    // archive.
    EXPECT_TRUE(g->isEmpty());
    pf::KeyedUnarchiver unarchiver(bytes);
    g->loadStateWithCoder(unarchiver);
    EXPECT_EQ(g->searchingString(), u"Quarterly total");
}

// A target for actions that logs a word for each one it receives, without a time.
class Owner : public pf::Object
{
public:
    std::string log;
    // The action does not retain its target. A test must keep the Owner alive for the word to
    // arrive, and the case with the delegate gone relies on the opposite.
    static pf::Action to(const pf::Ref<Owner>& o, const std::string& what)
    {
        return pf::Action(o, [what](pf::Object& t, pf::Object*) { static_cast<Owner&>(t).log += what + ";"; });
    }
};

// Four ways to end a modal view. Whatever the way, and with or without a living target, the view
// and its backdrop must both be off the screen at once.
TEST_F(DialogsTest, ModalViewEndsWithOrWithoutItsDelegate)
{
    struct Case
    {
        const char* what;
        bool viaDone, delegateAlive;
        const char* log;
        // The default lets the first three rows leave this out; the Escape row sets it.
        bool viaEscape = false;
    };
    for (const Case& c : {Case{"tap on the backdrop", false, true, "cancel;"},
                          Case{"done", true, true, "done;"},
                          Case{"delegate gone", false, false, ""},
                          Case{"Escape", false, true, "cancel;", true}})
    {
        SCOPED_TRACE(c.what);
        auto owner = pf::make<Owner>();
        pf::Ref<ModalView> m = ModalView::create({0, 0, 320, 480});
        m->setDoneAction(Owner::to(owner, "done"));
        m->setCancelAction(Owner::to(owner, "cancel"));
        window->addSubview(m);
        // The raw pointer stays valid after the dismissal, because the modal view keeps its
        // reference to the backdrop and m lives to the end of the loop body.
        ModalViewBackground* b = m->background();
        ASSERT_EQ(m->subviews().front().get(), b);
        // The model value is the fade's target from the start; the half-way value is read from the
        // presentation below.
        EXPECT_EQ(b->alpha(), double(0.4f));
        const double start = pf::Clock::current().now();
        clock.advance(double(0.4f) / 2);
        EXPECT_NEAR(b->layer().presentationValue("opacity").number(), 0.2, 0.05) << "fading in";
        clock.advance(1);
        pf::Ref<Owner> alive = owner;
        if (!c.delegateAlive)
        {
            // Both references must go, since either would keep the target alive and the action
            // would still reach it.
            owner.reset();
            alive.reset();
        }
        if (c.viaDone)
            m->done();
        else if (c.viaEscape)
            pf::Driver::key("Escape", 0);
        else
            pf::Driver::tap({40, 40});
        EXPECT_EQ(m->superview(), nullptr);
        EXPECT_EQ(b->superview(), nullptr);
        // With the target gone there is no log to read. That case tests that the view leaves the
        // screen without anyone to tell.
        if (alive)
        {
            EXPECT_EQ(alive->log, c.log);
        }
        (void)start;
    }
}

// Separates touches on the dialog from touches beside it, and then lets the dialog outlive its
// popup.
TEST_F(DialogsTest, PopupViewCentresItsDialogAndCancelsOutsideIt)
{
    auto owner = pf::make<Owner>();
    pf::Ref<PopupView> p = PopupView::create({0, 0, 320, 480}, pf::Size{200, 120});
    p->setCancelAction(Owner::to(owner, "cancel"));
    window->addSubview(p);
    // x is (320 - 200) / 2 - 2 = 58 and y is (480 - 120) / 2 = 180.
    EXPECT_EQ(rect(p->dialog()->frame()), (std::vector<double>{58, 180, 200, 120}));
    drawScreen();
    clock.advance(1);
    // Inside the dialog, which hands the touch to its delegate and not to its superview. The plain
    // popup does nothing with it, so the backdrop's cancel is not reached.
    pf::Driver::tap({160, 240});
    EXPECT_EQ(p->superview(), window.get()) << "a tap on the dialog is the dialog's";
    EXPECT_EQ(owner->log, "");
    // The dialog ends at y = 300, so this tap lands on the backdrop and is passed up to the modal
    // view.
    pf::Driver::tap({160, 400});
    EXPECT_EQ(p->superview(), nullptr);
    EXPECT_EQ(owner->log, "cancel;");
    // Released, it leaves the dialog without a delegate to call.
    PopupDialog* dialog = p->dialog();
    // A second owner keeps the dialog after the popup has gone. The two calls after the reset then
    // find no delegate and must return quietly.
    pf::Ref<PopupDialog> keep = std::static_pointer_cast<PopupDialog>(dialog->weak_from_this().lock());
    p.reset();
    keep->setNeedsDisplay();
    keep->touchesBegan(pf::TouchSet(), nullptr);
}

// A table of push and toggle buttons released inside and outside. The log and the selected state
// are read twice, after the touch-down and after the release, because the two kinds act at
// different moments.
TEST_F(DialogsTest, PopupViewButtonsReport)
{
    struct Case
    {
        const char* what;
        bool toggle;
        pg::Point up;
        const char* afterDown;
        bool selectedAfterDown;
        const char* afterUp;
        bool selectedAfterUp;
    };
    // The button covers x 20 to 80 and y 20 to 60. The point (200, 200) is far enough away for the
    // release to count as outside.
    for (const Case& c : {Case{"push, up inside", false, {40, 40}, "", true, "pressed;", false},
                          Case{"push, up outside", false, {200, 200}, "", true, "", false},
                          Case{"toggle, up inside", true, {40, 40}, "pressed;", true, "pressed;", true},
                          Case{"toggle, up outside", true, {200, 200}, "pressed;", true, "pressed;", true}})
    {
        SCOPED_TRACE(c.what);
        auto owner = pf::make<Owner>();
        pf::Ref<PopupViewButton> b = PopupViewButton::create({20, 20, 60, 40});
        b->setIsToggle(c.toggle);
        b->setAction(Owner::to(owner, "pressed"));
        window->addSubview(b);
        pf::Driver::touchDown(0, {40, 40});
        EXPECT_EQ(owner->log, c.afterDown);
        EXPECT_EQ(b->isSelected(), c.selectedAfterDown);
        pf::Driver::touchMove(0, c.up);
        pf::Driver::touchUp(0, c.up);
        // The log is not cleared after the touch-down, so for a toggle one "pressed;" here means
        // that the release added nothing.
        EXPECT_EQ(owner->log, c.afterUp);
        EXPECT_EQ(b->isSelected(), c.selectedAfterUp);
        if (c.toggle)
        {
            pf::Driver::tap({40, 40});
            EXPECT_FALSE(b->isSelected()) << "a second touch flips it back";
        }
        b->removeFromSuperview();
        clock.advance(1);
    }
}

// Compares one pixel of two equal buttons, one enabled and one disabled, in a single snapshot.
TEST_F(DialogsTest, DisabledPopupViewButtonDrawsAtReducedOpacity)
{
    pf::ImageContext::begin(pf::Size{20, 20}, true, 1);
    pg::currentContext()->setFillColor(pg::Rgba{0, 0, 0, 1});
    pg::currentContext()->fillRect(pg::Rect{0, 0, 20, 20});
    pf::ImageRef black = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    // The 20 x 20 image is centred in the 60 x 60 button, so it covers 40 to 60 of the window on
    // both axes; the other button is the same picture 100 points to the right.
    pf::Ref<PopupViewButton> on = PopupViewButton::create({20, 20, 60, 60}, black);
    pf::Ref<PopupViewButton> off = PopupViewButton::create({120, 20, 60, 60}, black);
    off->setEnabled(false);
    window->addSubview(on);
    window->addSubview(off);
    pg::ImageRef shot = pf::Driver::snapshot(1);
    // The image's middle lies under the gloss's lower part in both; what
    // the enabled one draws shows at 0.65 in the disabled one over white.
    const int enabled = shot->pixel(50, 55) & 0xFF, disabled = shot->pixel(150, 55) & 0xFF;
    EXPECT_LT(enabled, 0x40);
    // The white window shows through at 0.35, adding 89.25. An enabled value of 20 would thus give
    // about 102 in the disabled button. Separate alphas for the image and the gloss would miss
    // this figure.
    EXPECT_NEAR(disabled, 0.65 * enabled + 0.35 * 255, 3);
}

// Logs the kind of event with the tap count of the first touch, so a double tap can be told from
// two single ones. An empty set is logged as 0.
class TouchLog : public CustomScrollViewDelegate
{
public:
    std::string log;
    void touchesBeganWithEvent(const pf::TouchSet& t, pf::Event*) override { add("began", t); }
    void touchesMovedWithEvent(const pf::TouchSet& t, pf::Event*) override { add("moved", t); }
    void touchesEndedWithEvent(const pf::TouchSet& t, pf::Event*) override { add("ended", t); }
    void touchesCancelledWithEvent(const pf::TouchSet& t, pf::Event*) override { add("cancelled", t); }
    void add(const std::string& s, const pf::TouchSet& t)
    {
        log += s + " " + std::to_string(t.empty() ? 0 : t.front()->tapCount()) + ";";
    }
};

TEST_F(DialogsTest, CustomScrollViewForwardsEveryTouch)
{
    auto touches = pf::make<TouchLog>();
    pf::Ref<CustomScrollView> v = CustomScrollView::create({0, 0, 320, 400}, touches);
    v->setContentSize(pf::Size{320, 2000});
    window->addSubview(v);
    EXPECT_FALSE(v->bounces());
    EXPECT_FALSE(v->isScrollEnabled());
    // A double tap whose second tap moves: every touch reaches the
    // delegate, with its tap count, and nothing scrolls.
    for (int i = 0; i < 2; ++i)
    {
        pf::Driver::touchDown(0, {100, 200});
        pf::Driver::touchMove(0, {100, 194});
        pf::Driver::touchUp(0, {100, 194});
        // The short pause makes the second touch count as the second tap of a double tap, which
        // the 2 in the log confirms.
        clock.advance(0.1);
    }
    EXPECT_EQ(touches->log, "began 1;moved 1;ended 1;began 2;moved 2;ended 2;");
    // The content is 2000 high and the finger moved 6 points, yet the offset stays 0 because
    // scrolling is off by default.
    EXPECT_EQ(v->contentOffset().y, 0);
    pf::Driver::touchDown(0, {100, 200});
    pf::Driver::touchCancel(0, {100, 200});
    EXPECT_NE(touches->log.find("cancelled"), std::string::npos);
}

// A delegate that answers the touch questions: asked for the scroll view's
// own touches, its no keeps a drag from scrolling; one that does not answer
// leaves the scroll view as it was (a drag scrolls).
class AnsweringTouchLog : public TouchLog
{
public:
    // Two switches: whether the delegate takes part in the questions at all, and what it then
    // says. The counter shows whether it was asked.
    bool answers = true, cancel = true;
    int asked = 0;
    bool answersTouchQuestions() const override { return answers; }
    bool touchesShouldCancelInContentView(pf::View*) override
    {
        ++asked;
        return cancel;
    }
};

// Drags the same way under three delegates and tests both whether the view scrolled and whether
// the question was put.
TEST_F(DialogsTest, CustomScrollViewAsksItsDelegateTheTouchQuestions)
{
    struct Case
    {
        // The third row pairs "does not answer" with a no. The view scrolls all the same, so that
        // no was never consulted.
        bool answers, cancel, scrolls;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.answers) + std::to_string(c.cancel));
        auto touches = pf::make<AnsweringTouchLog>();
        touches->answers = c.answers;
        touches->cancel = c.cancel;
        pf::Ref<CustomScrollView> v = CustomScrollView::create({0, 0, 320, 400}, touches);
        v->setContentSize(pf::Size{320, 2000});
        // The view is created with scrolling off, so the drag could not scroll in any row without
        // this.
        v->setScrollEnabled(true);
        v->setDelaysContentTouches(false);
        window->addSubview(v);
        // The finger goes up 150 points in ten moves, which raises the content offset when the
        // drag is accepted.
        pf::Driver::drag({100, 300}, {100, 150}, 10, 0.2);
        clock.advance(1);
        EXPECT_EQ(v->contentOffset().y > 0, c.scrolls) << v->contentOffset().y;
        EXPECT_EQ(touches->asked > 0, c.answers);
        // The delegate still hears the touch begin, whatever it says about the scrolling.
        EXPECT_NE(touches->log.find("began 1;"), std::string::npos);
        v->removeFromSuperview();
    }
}

// The arrow belongs to the inner block: the end of the block releases it, and the host must then
// be left without sublayers.
TEST_F(DialogsTest, ScrollArrowFadesInAndLeavesWhenReleased)
{
    pf::Ref<pf::View> host = pf::View::create({0, 0, 100, 100});
    window->addSubview(host);
    {
        auto arrow = std::make_shared<ScrollArrow>(*host, 3);
        EXPECT_EQ(arrow->arrowStyle(), 3);
        pf::Layer& l = arrow->arrowLayer();
        EXPECT_EQ(l.superlayer(), &host->layer());
        EXPECT_EQ(rect(l.bounds()), (std::vector<double>{0, 0, 23, 23}));
        // The model opacity is 1 from the start, so the fade exists only in the presentation.
        EXPECT_EQ(l.opacity(), 1);
        ASSERT_TRUE(l.animationForKey("appearAnimation"));
        clock.advance(double(0.35f) / 2);
        EXPECT_NEAR(l.presentationValue("opacity").number(), 0.5, 0.01) << "linear";
        clock.advance(1);
        l.setOpacity(0.3);
        // Had the change been animated implicitly, the presentation would still be near 1 here, as
        // the clock has not moved.
        EXPECT_EQ(l.presentationValue("opacity").number(), 0.3) << "no implicit animation";
    }
    EXPECT_TRUE(host->layer().sublayers().empty());
}

// Sixteen opaque colours whose channels are whole numbers out of 255, so a drawn swatch can be
// compared exactly. Index 5 gives (85, 160, 144), since 25 % 16 is 9 and 9 x 16 is 144; index 9
// gives (153, 96, 208).
std::vector<pf::Color> palette16()
{
    std::vector<pf::Color> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(pf::Color{(i * 17) / 255.0, ((15 - i) * 16) / 255.0, ((i * 5) % 16 * 16) / 255.0, 1});
    return colours;
}

class Picks : public pf::Object
{
public:
    std::string log;
};

// Opens a picker whose three outcomes go to one log. A pick is written with its channels, so the
// log shows both the colour and the order of the calls.
pf::Ref<ColorPicker> makePicker(pf::View* parent, const pf::Ref<Picks>& picks, int current)
{
    // The 310 x 270 dialog is centred like other popups, at ((320 - 310) / 2 - 2, (480 - 270) / 2)
    // = (3, 105), which the touch tests add to the dialog's own coordinates.
    pf::Ref<ColorPicker> p = ColorPicker::create({0, 0, 320, 480}, pf::Size{310, 270}, palette16(), current,
                                                 u"Automatic");
    p->setPickAction(picks, [](pf::Object& t, const pf::Color& c) {
        std::ostringstream o;
        o << "pick " << c.r << " " << c.g << " " << c.b << " " << c.a << ";";
        static_cast<Picks&>(t).log += o.str();
    });
    p->setCancelAction(pf::Action(picks, [](pf::Object& t, pf::Object*) { static_cast<Picks&>(t).log += "cancel;"; }));
    p->setDoneAction(pf::Action(picks, [](pf::Object& t, pf::Object*) { static_cast<Picks&>(t).log += "done;"; }));
    parent->addSubview(p);
    return p;
}

TEST_F(DialogsTest, ColorPickerGeometryAndFirstHighlight)
{
    struct Case
    {
        int current, selected;
        const char* highlight; // "bar", "swatch" or ""
    };
    // Indexes 0 to 15 name a swatch and -1 the automatic bar. 16 is the first one past the palette
    // and 40 is far past it; both become -2, nothing selected.
    for (const Case& c : {Case{3, 3, "swatch"}, Case{-1, -1, "bar"}, Case{16, -2, ""}, Case{40, -2, ""}})
    {
        SCOPED_TRACE(c.current);
        auto picks = pf::make<Picks>();
        pf::Ref<ColorPicker> p = makePicker(window.get(), picks, c.current);
        // Useful frame 290 x 250: (290 - 36 - 172) / 3 = 27.3; four rows
        // and the bar leave (250 - 36 - 215) / 4 = -0.25, whole part 0.
        EXPECT_EQ(p->gapBetweenPicksHor(), 27);
        EXPECT_EQ(p->gapBetweenPicksVert(), 0);
        // The first swatch lies 18 inside the useful frame, which itself starts at 10.
        EXPECT_EQ(rect(p->swatchRect(0)), (std::vector<double>{28, 28, 43, 43}));
        // Index 6 is the third in the second row of four: two steps of 43 + 27 to the right and
        // one of 43 down, as the vertical gap is 0.
        EXPECT_EQ(rect(p->swatchRect(6)), (std::vector<double>{28 + 2 * 70, 28 + 43, 43, 43}));
        // The bar ends 18 above the bottom of the useful frame at 260, and its width is 290 - 36 =
        // 254.
        EXPECT_EQ(rect(p->automaticBarRect()), (std::vector<double>{28, 260 - 18 - 43, 254, 43}));
        EXPECT_EQ(p->selectedColorIndex(), c.selected);
        // The selection is known at once, but its highlight is a view that comes when the dialog
        // has appeared.
        EXPECT_EQ(p->colorSelection(), nullptr) << "no highlight before the pop ends";
        drawScreen();
        clock.advance(1);
        const std::string kind = c.highlight;
        if (kind.empty())
            EXPECT_EQ(p->colorSelection(), nullptr);
        else
        {
            ASSERT_TRUE(p->colorSelection());
            EXPECT_EQ(p->colorSelection()->superview(), p->dialog());
            // The highlight covers exactly the bar or the swatch. The radius, 8 or 16, tells the
            // two apart as well.
            EXPECT_EQ(rect(p->colorSelection()->frame()),
                      rect(kind == "bar" ? p->automaticBarRect() : p->swatchRect(c.current)));
            EXPECT_EQ(p->colorSelection()->radius(), kind == "bar" ? 8 : 16);
            // It lies on top of the swatch, so it must let touches through or the dialog would not
            // hear them.
            EXPECT_FALSE(p->colorSelection()->isUserInteractionEnabled());
        }
        p->removeFromSuperview();
    }
}

// Goes through a whole session: dragging, leaving the swatches, a double tap, a pick, the
// automatic bar and a cancel.
TEST_F(DialogsTest, ColorPickerTouches)
{
    // Dialog at (3, 105) in the window: a point of the dialog d is at
    // d + (3, 105).
    auto at = [](const pg::Rect& r) { return pg::Point{3 + r.x + r.w / 2, 105 + r.y + r.h / 2}; };
    auto picks = pf::make<Picks>();
    pf::Ref<ColorPicker> p = makePicker(window.get(), picks, 0);
    ASSERT_EQ(rect(p->dialog()->frame()), (std::vector<double>{3, 105, 310, 270}));
    drawScreen();
    clock.advance(1);

    // Dragging across swatches moves the highlight and reports nothing.
    pf::Driver::touchDown(0, at(p->swatchRect(1)));
    // Touching down already moves the highlight, here from swatch 0 to 1, without a report.
    EXPECT_EQ(p->selectedColorIndex(), 1);
    pf::Driver::touchMove(0, at(p->swatchRect(5)));
    EXPECT_EQ(p->selectedColorIndex(), 5);
    // Kept to compare identity: a move inside the same swatch must leave this very view in place,
    // not build an equal one.
    ColorSelection* on5 = p->colorSelection();
    pf::Driver::touchMove(0, pg::Point{at(p->swatchRect(5)).x + 5, at(p->swatchRect(5)).y});
    EXPECT_EQ(p->colorSelection(), on5) << "a move within the highlighted swatch changes nothing";
    EXPECT_EQ(p->colorSelection()->color().g, palette16()[5].g);
    // Over a gap: the highlight goes, the picker stays open.
    const pg::Rect s5 = p->swatchRect(5), s6 = p->swatchRect(6);
    // Swatch 5 ends at 141 and swatch 6 starts at 168 in the dialog, so the middle of the gap is
    // 154.5, or 157.5 in the window.
    const pg::Point gap{3 + (s5.x + s5.w + s6.x) / 2, at(s5).y};
    pf::Driver::touchMove(0, gap);
    pf::Driver::touchUp(0, gap);
    // Leaving the swatches gives -2, not -1, because -1 stands for the automatic bar.
    EXPECT_EQ(p->selectedColorIndex(), -2);
    EXPECT_EQ(p->colorSelection(), nullptr);
    EXPECT_EQ(picks->log, "");
    EXPECT_EQ(p->superview(), window.get());

    // A second tap of a double tap is ignored: the first lands in the gap
    // just left of swatch 6, the second 6 points on, inside it.
    const pg::Point edge{3 + s6.x - 2, gap.y}, inside{3 + s6.x + 4, gap.y};
    // In the window the first tap is at x = 169 and the second at 175, a tenth of a second later:
    // near and soon enough to count as a double tap. The second would pick swatch 6 if it were
    // taken as a tap of its own.
    pf::Driver::tap(edge);
    clock.advance(0.1);
    pf::Driver::touchDown(0, inside);
    pf::Driver::touchUp(0, inside);
    EXPECT_EQ(picks->log, "");
    EXPECT_EQ(p->superview(), window.get());
    // Time for the double tap to lapse, so that the next tap counts as a first one.
    clock.advance(1);

    // Lifting over a swatch reports its colour once and closes.
    pf::Driver::tap(at(p->swatchRect(9)));
    const pf::Color nine = palette16()[9];
    std::ostringstream want;
    // The pick comes before the "done", and both once. For swatch 9 the channels are 153, 96 and
    // 208 out of 255, printed in the stream's six digits.
    want << "pick " << nine.r << " " << nine.g << " " << nine.b << " 1;done;";
    EXPECT_EQ(picks->log, want.str());
    EXPECT_EQ(p->superview(), nullptr);

    // The automatic bar reports transparent white.
    picks->log.clear();
    pf::Ref<ColorPicker> q = makePicker(window.get(), picks, 2);
    drawScreen();
    clock.advance(1);
    pf::Driver::tap(at(q->automaticBarRect()));
    // Alpha 0 is what tells the automatic choice from an opaque white swatch.
    EXPECT_EQ(picks->log, "pick 1 1 1 0;done;");
    EXPECT_EQ(q->superview(), nullptr);

    // A tap outside the dialog cancels without a colour.
    picks->log.clear();
    pf::Ref<ColorPicker> r = makePicker(window.get(), picks, 2);
    drawScreen();
    clock.advance(1);
    // The dialog ends at y = 375, so this point is on the backdrop.
    pf::Driver::tap({160, 450});
    EXPECT_EQ(picks->log, "cancel;");
    EXPECT_EQ(r->superview(), nullptr);
}

TEST_F(DialogsTest, ColorPickerSwatchCentresShowThePalette)
{
    auto picks = pf::make<Picks>();
    // Index 16 selects nothing, so no highlight covers a swatch when the colours are read.
    pf::Ref<ColorPicker> p = makePicker(window.get(), picks, 16);
    drawScreen();
    clock.advance(1);
    const std::string reference = ZV_SOURCE_DIR "/apps/kit/dialogs/tests/data/snapshots/color-picker.png";
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1")
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
    }
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(want) << reference;
    EXPECT_TRUE(pf::test::withinLimits(pf::test::compareImages(*pf::Driver::snapshot(1), *want, 40),
                                       pf::test::CompareLimits()));
    // At scale 2 a point spans two pixels, so the same centres are read at doubled coordinates.
    for (int scale : {1, 2})
    {
        pg::ImageRef shot = pf::Driver::snapshot(scale);
        for (int i = 0; i < 16; ++i)
        {
            const pg::Rect s = p->swatchRect(i);
            const pf::Color c = palette16()[size_t(i)];
            // Packs the colour in the pixel's order with red highest. Rounding matters because a
            // product such as 0.6 x 255 may fall just below the whole number.
            const uint32_t want = (uint32_t(std::lround(c.r * 255)) << 16) | (uint32_t(std::lround(c.g * 255)) << 8) |
                                  uint32_t(std::lround(c.b * 255));
            // A swatch is 43 wide, so 21.5 leads to its centre. Swatch 0 is read at (52, 154) at
            // scale 1 and at (105, 309) at scale 2.
            const uint32_t got = shot->pixel(int((3 + s.x + 21.5) * scale), int((105 + s.y + 21.5) * scale));
            EXPECT_EQ(got & 0xFFFFFF, want) << "swatch " << i << " at scale " << scale;
        }
    }
}

// Builds a well of 300 x 150 at (10, 100). The style is set before the alignment, since a style
// without horizontal dragging does not take the horizontal value. With no owner the changes go
// unreported.
pf::Ref<AlignmentDragComponent> makeWell(pf::View* parent, unsigned short style, int h, int v, int general,
                                         const pf::Ref<Owner>& owner)
{
    pf::Ref<AlignmentDragComponent> a = AlignmentDragComponent::create({10, 100, 300, 150}, u"Abc");
    a->setGeneralType(general);
    a->setStyle(style);
    a->setHorizontalAlignmentVerticalAlignment(h, v);
    if (owner)
        a->setChangeAlignmentAction(Owner::to(owner, "changed"));
    parent->addSubview(a);
    return a;
}

TEST_F(DialogsTest, AlignmentRestRectangles)
{
    // Where the sample rests: 'l'/'c'/'r' x at 3, centred, W - w - 3;
    // 't'/'m'/'b' y at 3, centred, H - h - 3.
    struct Case
    {
        unsigned short style;
        int h, v, general;
        char x, y;
        int sampleAlignment;
    };
    // Style 6 takes both axes. Style 2 takes the horizontal one and rests in the middle
    // vertically; style 4 takes the vertical one and stays at the left. Horizontal value 3 is the
    // general alignment, which rests left, right or centred for general types 0, 1 and 2.
    const Case cases[] = {
        {6, 0, 0, 0, 'l', 't', 0}, {6, 1, 1, 0, 'c', 'm', 1}, {6, 2, 2, 0, 'r', 'b', 2},
        {6, 3, 0, 0, 'l', 't', 0}, {6, 3, 0, 1, 'r', 't', 2}, {6, 3, 0, 2, 'c', 't', 1},
        {2, 2, 2, 0, 'r', 'm', 2}, {2, 0, 0, 0, 'l', 'm', 0}, {4, 0, 2, 0, 'l', 'b', 0},
        {4, 2, 1, 0, 'l', 'm', 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " align " << c.h << "," << c.v << " general "
                                          << c.general);
        pf::Ref<AlignmentDragComponent> a = makeWell(window.get(), c.style, c.h, c.v, c.general, nullptr);
        // Gives the sample time to settle before its frame is read.
        clock.advance(1);
        const pg::Rect f = a->draggingView()->frame();
        const double W = 300, H = 150;
        if (c.style == 4)
        {
            EXPECT_EQ(f.w, W - 6) << "as wide as the well less 6";
            EXPECT_TRUE(a->draggingView()->alignGeneral());
            EXPECT_EQ(a->horizontalAlignment(), 0) << "not taken without horizontal dragging";
        }
        else
        {
            // The sample may take two thirds of the width less 3, here 197, so that there is room
            // left to drag it.
            EXPECT_LE(f.w, 2 * W / 3 - 3);
            EXPECT_FALSE(a->draggingView()->alignGeneral());
            EXPECT_EQ(a->draggingView()->alignment(), c.sampleAlignment);
        }
        // Half the height less 3 is 72. Style 2 never moves up or down, so it may use almost the
        // full height, 147.
        EXPECT_LE(f.h, c.style == 2 ? H - 3 : H / 2 - 3);
        EXPECT_NEAR(f.x, c.x == 'l' ? 3 : c.x == 'c' ? W / 2 - f.w / 2 : W - f.w - 3, 1e-9);
        EXPECT_NEAR(f.y, c.y == 't' ? 3 : c.y == 'm' ? H / 2 - f.h / 2 : H - f.h - 3, 1e-9);
        a->removeFromSuperview();
    }
}

// A step that would cross the margin of 3 is dropped whole on that axis, while the other axis
// still moves.
TEST_F(DialogsTest, AlignmentDragsStopAtTheEdgesPerAxis)
{
    pf::Ref<AlignmentDragComponent> a = makeWell(window.get(), 6, 0, 0, 0, nullptr);
    clock.advance(1);
    const pg::Rect start = a->draggingView()->frame();
    ASSERT_EQ(start.x, 3);
    a->dragViewWasDragged({-1, 10}); // left edge would pass 3: x kept, y taken
    EXPECT_EQ(rect(a->draggingView()->frame()), (std::vector<double>{3, 13, start.w, start.h}));
    a->dragViewWasDragged({20, -11}); // top would pass 3: y kept, x taken
    EXPECT_EQ(rect(a->draggingView()->frame()), (std::vector<double>{23, 13, start.w, start.h}));
    // The sample is at (23, 13) now, so this step takes its right edge to exactly 297 and its
    // bottom to 147. Landing on the limit is allowed; one point more, below, is not.
    a->dragViewWasDragged({300 - 3 - start.w - 23, 150 - 3 - start.h - 13}); // exactly to the far edges
    EXPECT_EQ(a->draggingView()->frame().x + start.w, 297);
    EXPECT_EQ(a->draggingView()->frame().y + start.h, 147);
    a->dragViewWasDragged({1, 1});
    EXPECT_EQ(a->draggingView()->frame().x + start.w, 297);
    EXPECT_EQ(a->draggingView()->frame().y + start.h, 147);
    // Style 2 never moves vertically.
    pf::Ref<AlignmentDragComponent> b = makeWell(window.get(), 2, 0, 0, 0, nullptr);
    clock.advance(1);
    const double y = b->draggingView()->frame().y;
    b->dragViewWasDragged({5, 5});
    EXPECT_EQ(b->draggingView()->frame().y, y);
    // The horizontal half of the same step is taken: 3 + 5 = 8.
    EXPECT_EQ(b->draggingView()->frame().x, 8);
}

TEST_F(DialogsTest, AlignmentDropsInZones)
{
    // The sample's centre is moved to x (and y) and dropped; t = (W + w)
    // / 4 splits the well.
    struct Case
    {
        unsigned short style;
        int h, v, general;
        double fx, fy; // where the centre goes, as a share of W and H
        int wantH, wantV;
        bool reported;
    };
    // A general sample dropped in the zone where it already rests stays general: with type 1, at
    // the right, a drop at 0.9 keeps 3 and reports nothing, while one at 0.1 becomes 0 and is
    // reported. In the last two rows the drop is far along both axes, but just the axis the style
    // allows changes.
    const Case cases[] = {
        {6, 0, 0, 0, 0.45, 0.45, 1, 1, true},   {6, 0, 0, 0, 0.9, 0.9, 2, 2, true},
        {6, 1, 1, 0, 0.5, 0.5, 1, 1, false},  {6, 3, 0, 0, 0.1, 0.1, 3, 0, false},
        {6, 3, 0, 0, 0.45, 0.1, 1, 0, true},   {6, 3, 0, 1, 0.9, 0.1, 3, 0, false},
        {6, 3, 0, 1, 0.1, 0.1, 0, 0, true},   {6, 3, 0, 2, 0.5, 0.1, 3, 0, false},
        {2, 0, 0, 0, 0.9, 0.9, 2, 0, true},   {4, 0, 0, 0, 0.9, 0.9, 0, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " from " << c.h << "," << c.v << " general "
                                          << c.general << " to " << c.fx << "," << c.fy);
        auto owner = pf::make<Owner>();
        pf::Ref<AlignmentDragComponent> a = makeWell(window.get(), c.style, c.h, c.v, c.general, owner);
        clock.advance(1);
        // The set-up called the alignment setter and a second has passed, so a report from it
        // would show by now.
        EXPECT_EQ(owner->log, "") << "set from outside: never reported";
        AlignmentDragView* s = a->draggingView();
        auto centre = [&] { return pg::Point{s->frame().x + s->frame().w / 2, s->frame().y + s->frame().h / 2}; };
        // Small steps, as a finger moves.
        for (int i = 0; i < 400; ++i)
        {
            // Steps are at most one point per axis. A step past an edge is refused whole, so a
            // single long one would leave the sample where it was; small ones bring it within a
            // point of the edge. 400 of them are more than the well's 300 points.
            const pg::Point p = centre();
            const double dx = 300 * c.fx - p.x, dy = 150 * c.fy - p.y;
            a->dragViewWasDragged({std::max(-1.0, std::min(1.0, dx)), std::max(-1.0, std::min(1.0, dy))});
        }
        a->dragViewEndDragging();
        EXPECT_EQ(a->horizontalAlignment(), c.wantH);
        EXPECT_EQ(a->verticalAlignment(), c.wantV);
        clock.advance(double(0.2f) / 2);
        // The new values are readable straight after the drop, but the report waits until the
        // sample has slid to its resting place; half of the 0.2 s is too early.
        EXPECT_EQ(owner->log, "") << "only after the settling";
        clock.advance(1);
        EXPECT_EQ(owner->log, c.reported ? "changed;" : "");
        // Dropped again where it rests: nothing changes, nothing reported.
        owner->log.clear();
        // The sample now rests in its zone, so this drop finds the same alignment again.
        a->dragViewEndDragging();
        clock.advance(1);
        EXPECT_EQ(owner->log, "");
        a->removeFromSuperview();
    }
}

// The same through real touches: the drag must reach the sample and end in one drop.
TEST_F(DialogsTest, AlignmentDraggedByTouch)
{
    auto owner = pf::make<Owner>();
    pf::Ref<AlignmentDragComponent> a = makeWell(window.get(), 6, 0, 0, 0, owner);
    clock.advance(1);
    const pg::Rect f = a->draggingView()->frame();
    // The centre of the sample in the window: the well's origin (10, 100) is added to the frame
    // inside it.
    const pg::Point from{10 + f.x + f.w / 2, 100 + f.y + f.h / 2};
    // Forty moves of 5 by 2.25 points, so the sample follows closely and stops near the far
    // corner, in the right and bottom zones.
    pf::Driver::drag(from, {from.x + 200, from.y + 90}, 40, 0.4);
    clock.advance(1);
    EXPECT_EQ(a->horizontalAlignment(), 2);
    EXPECT_EQ(a->verticalAlignment(), 2);
    // One report for the whole drag, however many moves it had.
    EXPECT_EQ(owner->log, "changed;");
}

TEST_F(DialogsTest, AlignmentSampleFontShrinksNotBelowItsMinimum)
{
    struct Case
    {
        const char16_t* text;
        float minSize;
        float wantSize;
    };
    // "Abc" fits at 24; the long line needs less than 16, and the step
    // two points below what it needed stops at the minimum.
    for (const Case& c : {Case{u"Abc", 16, 24}, Case{u"A long sample line that cannot fit", 16, 16},
                          Case{u"Wide\nA long sample line that cannot fit", 16, 16}})
    {
        pf::Ref<AlignmentDragView> v = AlignmentDragView::create({0, 0, 10, 10}, c.text);
        v->setDrawingTextFontSizeAndMinimalFontSize(24, c.minSize);
        // 197 x 72 is the room a style 6 sample gets in a 300 x 150 well.
        const pg::Rect r = v->getAjustedRectToTextWithMaxSize(pf::Size{197, 72});
        EXPECT_EQ(v->fontSize(), c.wantSize);
        // The stored size and the font actually used must agree after the shrinking.
        EXPECT_EQ(v->font().pointSize(), c.wantSize);
        // The rectangle may be larger than the text's limit by up to 16 in width and 8 in height.
        EXPECT_LE(r.w, 197 + 16);
        EXPECT_LE(r.h, 72 + 8);
    }
    pf::Ref<AlignmentDragView> v = AlignmentDragView::create({0, 0, 10, 10}, u"Abc");
    // A limit with no width gives an empty rectangle, whatever its height.
    EXPECT_EQ(rect(v->getAjustedRectToTextWithMaxSize(pf::Size{0, 50})), (std::vector<double>{0, 0, 0, 0}));
}

// Logs when the panel reports itself shown and hidden. The hidden hook goes on to the base class,
// whose own handling still has to run.
class Panel : public BaseControlsComponent
{
public:
    std::string log;
    void componentWasShown() override { log += stamp("shown"); }
    void componentWasHidden() override
    {
        log += stamp("hidden");
        BaseControlsComponent::componentWasHidden();
    }
};

TEST_F(DialogsTest, SlidingPanelShowsAndHides)
{
    auto p = pf::make<Panel>();
    p->setFrame({0, 380, 320, 100});
    p->setHidden(true);
    window->addSubview(p);
    p->show();
    EXPECT_FALSE(p->isHidden());
    // The centre of a panel 100 high whose top lies at the window's lower edge, 480.
    EXPECT_EQ(p->layer().presentationValue("position").point().y, 480 + 50) << "starts below its frame";
    clock.advance(double(0.3f) / 2);
    // The resting centre is 380 + 50 = 430, so at half time the panel must still be below it.
    EXPECT_GT(p->layer().presentationValue("position").point().y, 430);
    clock.advance(1);
    EXPECT_EQ(p->frame().y, 380);
    p->hide();
    clock.advance(1);
    // The panel was hidden at 0.15 + 1 = 1.15, which puts the end of that slide at 1.45.
    EXPECT_EQ(p->log, "0.3 shown;1.45 hidden;");
    EXPECT_EQ(p->superview(), nullptr);
}

// Compares a panel holding a well with a stored picture, then probes single pixels for a failure
// that is easier to read.
TEST_F(DialogsTest, AlignmentWellAndPanelPicture)
{
    pf::Ref<BaseControlsComponent> panel = BaseControlsComponent::create({0, 280, 320, 200});
    window->addSubview(panel);
    panel->show();
    clock.advance(1);
    // The well lies in the panel, which starts at y = 280, so its top is at 300 in the window.
    pf::Ref<AlignmentDragComponent> a = AlignmentDragComponent::create({10, 20, 300, 160}, u"Abc");
    a->setDrawGridlines(true);
    panel->addSubview(a);
    a->setHorizontalAlignmentVerticalAlignment(1, 1);
    clock.advance(1);
    const std::string reference = ZV_SOURCE_DIR "/apps/kit/dialogs/tests/data/snapshots/alignment-well.png";
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1")
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
    }
    pg::ImageRef got = pf::Driver::snapshot(1);
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(want) << reference;
    EXPECT_TRUE(pf::test::withinLimits(pf::test::compareImages(*got, *want, 40), pf::test::CompareLimits()));
    // Probes: the panel's top edge rows, the dashed third line in the well
    // and the clear square around a crossing.
    EXPECT_EQ(got->pixel(160, 280) & 0xFFFFFF, 0x4A515Eu) << "(0.29, 0.32, 0.37)";
    EXPECT_EQ(got->pixel(160, 281) & 0xFFFFFF, 0xB5BAC2u) << "(0.71, 0.73, 0.76)";
    EXPECT_GT((got->pixel(160, 283) >> 16) & 0xFF, 0xD8u) << "the gradient starts light grey";
    EXPECT_EQ(got->pixel(160, 479) & 0xFFFFFF, 0x6E85A1u) << "and is (0.43, 0.52, 0.63) from 0.4 down";
    const int x1 = 10 + 100, y1 = 280 + 20 + 53;
    // The first crossing of the third lines is 100 across and about 53 down in the well, at (110,
    // 353) in the window. The lines leave it free, so the pixel is plain white.
    EXPECT_EQ(got->pixel(x1, y1) & 0xFFFFFF, 0xFFFFFFu) << "no line at a crossing";
}

// Takes each UTF-16 unit as one char, which suits the ASCII names and sizes used here.
std::string narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

std::string joined(const std::vector<std::u16string>& rows)
{
    std::string out;
    for (const std::u16string& r : rows)
        out += (out.empty() ? "" : ",") + narrow(r);
    return out;
}

// Opens the picker on different names and sizes and compares both wheels, the rows picked and the
// values answered.
TEST_F(DialogsTest, FontPickerWheels)
{
    const std::string standard = "8,9,10,11,12,14,16,18,20,22,24,26,28,36,48,72";
    const std::string names = "Arial,Courier,Georgia,Helvetica,Times New Roman,Trebuchet,Verdana";
    struct Case
    {
        const char16_t* name;
        uint32_t size;
        std::string sizes, pickedSize;
        uint32_t answer;
        std::string nameRows, pickedName, nameAnswer;
    };
    // Sizes are in twentieths: 250 is 12.5 and goes between 12 and 14, 2000 is 100 and goes last.
    // A size of 0 or one with bit 31 set gets a row ending in "+" at the end and is answered as 0.
    // The empty name picks an added "Multiple" row and is answered as empty, while an unknown name
    // is added and answered as itself.
    const Case cases[] = {
        {u"Georgia", 240, standard, "12", 240, names, "Georgia", "Georgia"},
        {u"Verdana", 250, "8,9,10,11,12,12.5,14,16,18,20,22,24,26,28,36,48,72", "12.5", 250, names, "Verdana",
         "Verdana"},
        {u"Arial", 2000, standard + ",100", "100", 2000, names, "Arial", "Arial"},
        {u"Arial", 0, standard + ",0+", "0+", 0, names, "Arial", "Arial"},
        {u"Arial", 0x80000000u | 240, standard + ",12+", "12+", 0, names, "Arial", "Arial"},
        {u"Arial", 130, "6.5," + standard, "6.5", 130, names, "Arial", "Arial"},
        {u"", 240, standard, "12", 240, names + ",Multiple", "Multiple", ""},
        {u"Comic Sans", 239, "8,9,10,11,11.9,12,14,16,18,20,22,24,26,28,36,48,72", "11.9", 238, names + ",Comic Sans",
         "Comic Sans", "Comic Sans"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << narrow(c.name) << " " << c.size);
        pf::Ref<FontPickerView> f = FontPickerView::create({0, 0, 320, 216}, c.name, c.size);
        window->addSubview(f);
        pf::RunLoop::main().runUntilIdle();
        EXPECT_EQ(joined(f->fontSizesArray()), c.sizes);
        // The picked row is looked up in the list, so the test holds wherever the extra row was
        // inserted.
        EXPECT_EQ(narrow(f->fontSizesArray()[size_t(f->selectedRowInComponent(1))]), c.pickedSize);
        EXPECT_EQ(f->FontSize(), c.answer);
        EXPECT_EQ(joined(f->fontNamesArray()), c.nameRows);
        EXPECT_EQ(narrow(f->fontNamesArray()[size_t(f->selectedRowInComponent(0))]), c.pickedName);
        EXPECT_EQ(narrow(f->FontName()), c.nameAnswer);
        f->removeFromSuperview();
    }
    // A size below 8 comes first (the walk starts from 0); 239 twentieths is 11.95 points, shown "11.9" by single-precision
    // rounding, answered as 11.9 x 20 truncated.
}

// Covers the wheel's measures and row views, the report of a pick, and saving and restoring.
TEST_F(DialogsTest, FontPickerRowsSelectionAndState)
{
    auto owner = pf::make<Owner>();
    pf::Ref<FontPickerView> f = FontPickerView::create({0, 0, 320, 216}, u"Courier", 360);
    f->setSelectionAction(Owner::to(owner, "picked"));
    window->addSubview(f);
    pf::RunLoop::main().runUntilIdle();
    pf::PickerView& p = *f->pickerView();
    EXPECT_EQ(p.numberOfComponents(), 2);
    EXPECT_EQ(p.rowSizeForComponent(0).h, 40);
    EXPECT_EQ(f->pickerViewWidthForComponent(p, 0), 200);
    EXPECT_EQ(f->pickerViewWidthForComponent(p, 1), 70);
    pf::Ref<pf::View> row = f->pickerViewViewForRowForComponentReusingView(p, 2, 0, nullptr);
    // The label is 20 narrower than its wheel: 180 in the one of 200 and, below, 50 in the one of
    // 70.
    EXPECT_EQ(rect(row->frame()), (std::vector<double>{0, 0, 180, 40}));
    EXPECT_EQ(row->backgroundColor().a, 0);
    EXPECT_EQ(f->pickerViewViewForRowForComponentReusingView(p, 3, 1, row), row) << "a label serves again";
    EXPECT_EQ(rect(row->frame()), (std::vector<double>{0, 0, 50, 40}));
    // A view of another kind offered for reuse must still lead to a usable row.
    EXPECT_NE(f->pickerViewViewForRowForComponentReusingView(p, 3, 1, pf::View::create()), nullptr);
    // Picking a row tells the target.
    p.selectRowInComponent(6, 0, false);
    // The delegate call is made by hand, because selecting the row from code is not a user's pick;
    // the log then shows one report.
    f->pickerViewDidSelectRowInComponent(p, 6, 0);
    EXPECT_EQ(owner->log, "picked;");
    EXPECT_EQ(narrow(f->FontName()), "Verdana");

    // The rows picked are the state.
    pf::KeyedArchiver archiver;
    f->saveStateWithCoder(archiver);
    std::vector<uint8_t> bytes = archiver.finishEncoding();
    // Both pickers start from names and sizes in the fixed lists, so no extra row shifts the
    // numbering and a saved row means the same entry in either.
    pf::Ref<FontPickerView> g = FontPickerView::create({0, 0, 320, 216}, u"Arial", 240);
    pf::KeyedUnarchiver unarchiver(bytes);
    g->loadStateWithCoder(unarchiver);
    EXPECT_EQ(narrow(g->FontName()), "Verdana");
    // 18 points are 360 twentieths; the picker was opened on 240, so the value comes from the
    // archive.
    EXPECT_EQ(g->FontSize(), 360u) << "the row of 18 points";
    // An empty archive changes nothing.
    pf::KeyedArchiver empty;
    // An archive without the picker's keys must leave the rows alone instead of resetting them to
    // the first.
    pf::KeyedUnarchiver none(empty.finishEncoding());
    g->loadStateWithCoder(none);
    EXPECT_EQ(narrow(g->FontName()), "Verdana");
}

} // namespace dialogs_test

namespace dialogs_test {

std::string hexOf(const pf::Color& c)
{
    // Room for "#", six digits and the closing zero. Channels are expected within 0 to 1; a larger
    // one would need a third digit and be cut off by snprintf.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                  int(std::lround(c.b * 255)));
    return buf;
}

// The popup frame, the alignment well and the colour picker's swatches and
// automatic bar as the views draw them equal python3-cairo's drawing of
// their definitions (redraw_check.py), by tools/imgdiff; the texts (the
// well's sample, the bar's label) are masked.
TEST_F(DialogsTest, FrameWellAndColourBarAgainstPythonCairo)
{
    ZV_REQUIRE_TOOL(ZV_PYTHON);
    const std::string dir = zvtest::makeTempDir("kitredraw");
    const std::string py = std::string(ZV_PYTHON) + " ";
    const std::string script = py + ZV_SOURCE_DIR "/apps/kit/dialogs/tests/redraw_check.py ";
    // Saves the window under the given name and compares it with the reference of the same name,
    // which the script must have drawn before the call.
    auto compare = [&](const std::string& name, const std::string& masks) {
        const std::string ours = dir + "/" + name + ".png", ref = dir + "/" + name + "-ref.png";
        ASSERT_TRUE(pf::Driver::savePng(ours, 1));
        const std::string cmd =
            py + ZV_SOURCE_DIR "/tools/imgdiff " + ours + " " + ref + " --mad 1 --within 24 --share 0.995" + masks;
        // A nonzero status stands for a difference as well as for a command that could not run;
        // both fail the test and keep the pictures.
        if (std::system(cmd.c_str()) != 0)
        {
            const std::string kept = std::string(ZV_BINARY_DIR) + "/kit-redraw-" + name;
            std::system(("cp " + ours + " " + kept + ".png && cp " + ref + " " + kept + "-ref.png").c_str());
            ADD_FAILURE() << name << " differs from python3-cairo's; both kept as " << kept << "*.png";
        }
    };

    {
        pf::Ref<PopupDialog> d = PopupDialog::create({60, 100, 200, 160});
        window->addSubview(d);
        drawScreen();
        clock.advance(1);
        // The numbers are the dialog's frame, repeated as text for the script, so they must change
        // together with the frame above.
        ASSERT_EQ(std::system((script + "popup 60 100 200 160 " + dir + "/popup-ref.png").c_str()), 0);
        compare("popup", "");
        d->removeFromSuperview();
    }
    {
        pf::Ref<AlignmentDragComponent> a = AlignmentDragComponent::create({10, 20, 300, 160}, u"Abc");
        a->setDrawGridlines(true);
        window->addSubview(a);
        a->setHorizontalAlignmentVerticalAlignment(1, 1);
        clock.advance(1);
        drawScreen();
        ASSERT_EQ(std::system((script + "well 10 20 300 160 " + dir + "/well-ref.png").c_str()), 0);
        // The sample sits in the middle third.
        const pg::Rect s = a->draggingView()->frame();
        std::ostringstream mask;
        // The left and top are cut down and the right and bottom rounded up, so pixels the sample
        // covers in part are masked too. The 10 and 20 are the well's origin.
        mask << " --mask " << int(10 + s.x) << "," << int(20 + s.y) << "," << int(std::ceil(10 + s.x + s.w)) << ","
             << int(std::ceil(20 + s.y + s.h));
        compare("well", mask.str());
        a->removeFromSuperview();
    }
    {
        auto picks = pf::make<Picks>();
        // Index 16 again, so that no highlight enters the comparison.
        pf::Ref<ColorPicker> p = makePicker(window.get(), picks, 16);
        drawScreen();
        clock.advance(1);
        p->background()->setHidden(true); // the backdrop is not drawn here
        std::string colours;
        for (const pf::Color& c : palette16())
            colours += " '" + hexOf(c) + "'"; // a bare # would start a shell comment
        ASSERT_EQ(std::system((script + "picker 3 105 310 270 " + dir + "/picker-ref.png" + colours).c_str()), 0);
        // The label, centred in the bar.
        const pg::Rect bar = p->automaticBarRect();
        // The bar starts at 28 and is 254 wide, so its middle is 3 + 28 + 127 = 158 and its top
        // 105 + 199 = 304. The mask then covers x 98 to 218 and y 312 to 339, leaving the bar's
        // edges to be compared.
        const int cx = int(3 + bar.x + bar.w / 2), top = int(105 + bar.y);
        std::ostringstream mask;
        mask << " --mask " << cx - 60 << "," << top + 8 << "," << cx + 60 << "," << top + 35;
        compare("picker", mask.str());
    }
}

} // namespace dialogs_test
