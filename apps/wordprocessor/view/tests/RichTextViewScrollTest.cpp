// The rich-text view scrolled through its transparent scroll view in a
// window: a drag scrolls the document, the fling's momentum does not; a
// horizontal component scrolls only horizontally; the indicator shows
// while scrolling and hides when the offset is recentred.
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/view/RichTextView.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace wp_rich_text_scroll_test {

using namespace ORX::SC_App;
using D = pf::Driver;

class ScrollDocument : public ScribentDocument
{
public:
    explicit ScrollDocument(std::unique_ptr<ORX::SCEngine::Scribent_DOM> dom) { m_dom = std::move(dom); }
};

class ScrollScreen : public RichTextViewController, public ScribentControllerContainer
{
public:
    pf::RecursiveLock& workThreadLock() override { return lock; }
    ScribentController* controller() override { return &wp; }
    ScribentWordView* wordView() override { return view.get(); }
    void registerUndoOperation() override {}
    void resetUndoOperationStack() override {}

    pf::RecursiveLock lock;
    ScribentController wp;
    pf::Ref<RichTextView> view;
};

class WpRichTextScroll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        zvwp::DocumentBuilder builder;
        for (int i = 0; i < 120; ++i)
            builder.Paragraph("Paragraph " + std::to_string(i) + " of a document long enough to scroll.");
        doc.reset(new ScrollDocument(builder.Build()));
        screen.view = pf::View::create<RichTextView>(pg::Rect{0, 0, 320, 400});
        screen.view->doInit();
        screen.view->setViewController(&screen);
        screen.wp.SetWorkThreadLock(&screen.lock);
        screen.wp.SetContainer(&screen);
        {
            ScribentWorkLock held(screen.lock);
            screen.view->reloadDocument(doc.get());
            screen.wp.SetDocument(doc.get());
        }
        window->addSubview(screen.view);
        D::runUntilIdle();
    }
    void TearDown() override
    {
        {
            ScribentWorkLock held(screen.lock);
            screen.wp.Reset();
        }
        screen.view->removeFromSuperview();
        screen.view->reset();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    int firstVisible() { return screen.view->ViewAdapter()->FirstVisibleChar(); }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::unique_ptr<ScrollDocument> doc;
    ScrollScreen screen;
};

TEST_F(WpRichTextScroll, DragsScrollFlingsDoNot)
{
    EXPECT_EQ(0, firstVisible());
    // A drag up that rests before lifting: the document scrolls down.
    D::drag({160, 300}, {160, 150}, 10, 0.2);
    clock.advance(0.5);
    D::drag({160, 150}, {160, 150}, 2, 0.3);
    const int afterDrag = firstVisible();
    EXPECT_GT(afterDrag, 0);
    // Recentred after the drag.
    clock.advance(2);
    EXPECT_DOUBLE_EQ(100000.0, screen.view->transparentScroll()->contentOffset().y);
    // A fast flick: only the finger's own movement scrolls.
    D::drag({160, 300}, {160, 250}, 2, 0.02);
    const int atLift = firstVisible();
    clock.advance(3);
    EXPECT_EQ(atLift, firstVisible());
    EXPECT_GT(atLift, afterDrag);
}

// The desktop's wheel and page keys scroll the document through the
// transparent scroll view as short drags do: each step is applied at once
// and the offset recentred after it, so that the wheel never runs out of
// room; a step back returns to the same place; the page keys move further
// than a notch.
TEST_F(WpRichTextScroll, TheWheelAndThePageKeysScrollTheDocument)
{
    RichTextView& view = *screen.view;
    const double middle = view.transparentScroll()->contentOffset().y;
    std::vector<int> down;
    for (int i = 0; i < 10; ++i)
    {
        D::scrollWheel({160, 200}, 0, 3);
        down.push_back(firstVisible());
        EXPECT_EQ(middle, view.transparentScroll()->contentOffset().y);
    }
    EXPECT_GT(down.front(), 0);
    EXPECT_GT(down.back(), down.front());
    for (int i = 8; i >= 0; --i)
    {
        D::scrollWheel({160, 200}, 0, -3);
        EXPECT_EQ(down[size_t(i)], firstVisible()) << i;
    }
    D::scrollWheel({160, 200}, 0, -3);
    EXPECT_EQ(0, firstVisible());
    // Nothing to the side of a page as wide as the view.
    D::scrollWheel({160, 200}, 3, 0);
    EXPECT_EQ(0, firstVisible());
    // The page keys for the view that has the keys.
    ASSERT_TRUE(view.becomeFirstResponder());
    D::key("PageDown", 0);
    const int page = firstVisible();
    EXPECT_GT(page, down[2]);
    D::key("PageUp", 0);
    EXPECT_EQ(0, firstVisible());
    EXPECT_FALSE(view.transparentScroll()->isDragging());
}

TEST_F(WpRichTextScroll, DiagonalStepsScrollOnlyHorizontally)
{
    RichTextView& view = *screen.view;
    const pg::Point start = view.transparentScroll()->contentOffset();
    view.transparentScroll()->setContentOffset(pg::Point{start.x, start.y + 80});
    const int down = firstVisible();
    EXPECT_GT(down, 0);
    EXPECT_FALSE(view.scrollIndicator()->isHidden());
    view.scrollWithOffset(pg::Point{5, 80});
    EXPECT_EQ(down, firstVisible());
    view.resetTransparentScroll();
    EXPECT_TRUE(view.scrollIndicator()->isHidden());
}

TEST_F(WpRichTextScroll, PinchZoomsOnceAtItsEnd)
{
    RichTextView& view = *screen.view;
    EXPECT_FLOAT_EQ(1.3f, view.zoom());
    view.setZoom(1.3f);
    EXPECT_NEAR(2.0, view.transparentScroll()->maximumZoomScale(), 1e-6);
    // Spread two fingers: during the pinch only the view's transform
    // changes; at its end the layout takes the new scale once.
    D::pinch({160, 200}, 60, 120, 10, 0.3);
    clock.advance(0.5);
    EXPECT_FALSE(view.isZooming());
    EXPECT_GT(view.zoom(), 1.3f);
    EXPECT_LE(view.zoom(), 2.6f + 1e-4f);
    EXPECT_TRUE(view.transform().a == 1 && view.transform().d == 1);
    // A zoom asked for from outside sets the pinch's limits with it.
    view.setZoom(2.6f);
    EXPECT_NEAR(1.0, view.transparentScroll()->maximumZoomScale(), 1e-6);
    EXPECT_NEAR(0.25, view.transparentScroll()->minimumZoomScale(), 1e-6);
}

// A pinch out and in, as Ctrl and the wheel give it: the view keeps its
// frame (below the bar, as wide as the screen), its text laid out there at
// the new scale, and no transform is left.
TEST_F(WpRichTextScroll, PinchesKeepTheFrameAndLayOutAtTheNewScale)
{
    RichTextView& view = *screen.view;
    const pg::Rect frame = view.frame();
    struct Case
    {
        double from, to;
        bool larger;
    } cases[] = {{120, 60, false}, {60, 120, true}, {60, 120, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        const float before = view.zoom();
        D::pinch({160, 200}, c.from, c.to, 10, 0.3);
        clock.advance(0.5);
        ASSERT_FALSE(view.isZooming());
        EXPECT_EQ(c.larger, view.zoom() > before);
        const pg::Rect f = view.frame();
        EXPECT_TRUE(f.x == frame.x && f.y == frame.y && f.w == frame.w && f.h == frame.h)
            << f.x << " " << f.y << " " << f.w << " " << f.h;
        EXPECT_TRUE(view.transform().a == 1 && view.transform().d == 1);
        const pg::Rect scroll = static_cast<pf::View&>(*view.transparentScroll()).frame();
        EXPECT_TRUE(scroll.w == frame.w && scroll.h == frame.h) << scroll.w << " " << scroll.h;
        EXPECT_EQ(view.viewRectangle().Width(), int(frame.w) - 4);
    }
    // Quick pinches, as a wheel's steps come: each begins before the last
    // one has settled.
    const float before = view.zoom();
    for (int i = 0; i < 3; ++i)
        D::pinch({160, 200}, 100, 90, 2, 0.02);
    clock.advance(0.5);
    EXPECT_LT(view.zoom(), before);
    const pg::Rect f = view.frame();
    EXPECT_TRUE(f.x == frame.x && f.y == frame.y && f.w == frame.w && f.h == frame.h)
        << f.x << " " << f.y << " " << f.w << " " << f.h;
    EXPECT_TRUE(view.transform().a == 1 && view.transform().d == 1);
}

// The transparent scroll view that takes the pinches covers the view
// whatever frame the view is given after it was made (a larger screen, the
// keyboard gone): a pinch in the part the view grew by zooms too.
TEST_F(WpRichTextScroll, APinchZoomsAnywhereOnAViewThatGrew)
{
    RichTextView& view = *screen.view;
    view.setFrame(pg::Rect{0, 0, 320, 480});
    D::runUntilIdle();
    const pg::Rect scroll = static_cast<pf::View&>(*view.transparentScroll()).frame();
    EXPECT_TRUE(scroll.x == 0 && scroll.y == 0 && scroll.w == 320 && scroll.h == 480)
        << scroll.x << " " << scroll.y << " " << scroll.w << " " << scroll.h;
    const float before = view.zoom();
    D::pinch({160, 440}, 60, 120, 10, 0.3);
    clock.advance(0.5);
    EXPECT_GT(view.zoom(), before);
    EXPECT_FALSE(view.isZooming());
}

// The transparent scroll view's questions: a single tap is the view's
// unless the page is still moving, a double tap always, a third tap never;
// while magnified a drag stays the view's and the page does not scroll.
TEST_F(WpRichTextScroll, TouchQuestionsAndADragWhileMagnified)
{
    RichTextView& view = *screen.view;
    ASSERT_TRUE(view.answersTouchQuestions());
    EXPECT_TRUE(view.touchesShouldCancelInContentView(nullptr));
    D::touchDown(0, {160, 200});
    clock.advance(1);
    ASSERT_TRUE(view.magnificationIsOn());
    EXPECT_FALSE(view.touchesShouldCancelInContentView(nullptr));
    const pg::Point offset = view.transparentScroll()->contentOffset();
    const int first = firstVisible();
    for (int i = 1; i <= 10; ++i)
    {
        D::touchMove(0, {160, 200 - 4.0 * i});
        clock.advance(0.02);
    }
    EXPECT_EQ(view.transparentScroll()->contentOffset().y, offset.y);
    EXPECT_EQ(firstVisible(), first);
    D::touchUp(0, {160, 160});
    clock.advance(1);
    EXPECT_TRUE(view.touchesShouldCancelInContentView(nullptr));
}

// Scrolling by one line moves what is drawn without laying the text out
// again: the paragraphs still on screen keep their layout, and only those
// coming into view are laid out (counted), where a relayout lays out every
// paragraph on screen.
TEST_F(WpRichTextScroll, OneLineScrollRedrawsWithoutLayingOut)
{
    RichTextView& view = *screen.view;
    const ORX::RTEngine::ZV_RichTextDocWorkingSet& set =
        view.ViewAdapter()->documentView().mainText().layout().workingSet();
    const auto draw = [&view] {
        std::unique_ptr<pg::Context> context = pg::Context::createBitmap(320, 400);
        pg::pushContext(context.get());
        view.drawLayer(view.layer(), *context);
        pg::popContext();
    };
    draw();
    // Held, so that no new paragraph takes the address of a dropped one.
    const std::vector<ORX::RTEngine::ZV_RichTextLayoutSegment::Ptr> before = set.children();
    ASSERT_GT(before.size(), 10u);
    const int drawn = view.drawCount();
    const unsigned long laidOut = set.laidOutCount();
    // A line of 12-point text at zoom 1.3 is about 20 points high.
    const pg::Point start = view.transparentScroll()->contentOffset();
    view.transparentScroll()->setContentOffset(pg::Point{start.x, start.y + 20});
    draw();
    EXPECT_GT(firstVisible(), 0);
    EXPECT_EQ(drawn + 1, view.drawCount());
    size_t kept = 0;
    for (const ORX::RTEngine::ZV_RichTextLayoutSegment::Ptr& child : set.children())
        for (const ORX::RTEngine::ZV_RichTextLayoutSegment::Ptr& old : before)
            kept += child.get() == old.get();
    EXPECT_GE(kept + 2, before.size());
    EXPECT_EQ(set.children().size() - kept, set.laidOutCount() - laidOut);
    EXPECT_LE(set.laidOutCount() - laidOut, 2u);

    // Laid out again, the same screen costs every paragraph on it.
    const unsigned long again = set.laidOutCount();
    {
        ScribentWorkLock held(screen.lock);
        view.ViewAdapter()->Update_ReformatAll();
    }
    EXPECT_GE(set.laidOutCount() - again, set.children().size());
}

TEST_F(WpRichTextScroll, CaretBroughtIntoView)
{
    RichTextView& view = *screen.view;
    ScribentWorkLock held(screen.lock);
    const uint32_t far = doc->GetDom()->MainTextStory().GetDocText().GetNumChars() - 10;
    view.setSelectedRange(ORX::SCEngine::SC_CursorRange(far, far));
    view.setNeedsDisplayToCursor();
    EXPECT_TRUE(view.ViewAdapter()->IsCursorInView());
    EXPECT_GT(firstVisible(), 0);
}

} // namespace wp_rich_text_scroll_test
