// The rich-text view bound to a document and a controller: selection and
// caret through the layout, the controller's word view, drawing through
// the facade (and not while the work-thread lock is busy), word and
// paragraph selection and the scroll indicator's fractions.
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/view/RichTextView.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace wp_rich_text_view_test {

using namespace ORX::SC_App;
using ORX::SCEngine::SC_CursorRange;

class HeldDocument : public ScribentDocument
{
public:
    explicit HeldDocument(std::unique_ptr<ORX::SCEngine::Scribent_DOM> dom) { m_dom = std::move(dom); }
};

// The screen around the view: its lock and controller.
class Screen : public RichTextViewController, public ScribentControllerContainer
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

class WpRichTextView : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    }
    void SetUp() override
    {
        doc.reset(new HeldDocument(
            zvwp::DocumentBuilder().Paragraph("Alpha beta gamma").Paragraph("Second paragraph").Build()));
        screen.view = pf::View::create<RichTextView>(pg::Rect{0, 0, 320, 400});
        screen.view->doInit();
        screen.view->setViewController(&screen);
        screen.wp.SetWorkThreadLock(&screen.lock);
        screen.wp.SetContainer(&screen);
        held.reset(new ScribentWorkLock(screen.lock));
        screen.view->reloadDocument(doc.get());
        screen.wp.SetDocument(doc.get());
    }
    void TearDown() override
    {
        screen.wp.Reset();
        screen.view->reset();
        held.reset();
    }
    // Draws the view into a bitmap as its layer would.
    int draw()
    {
        std::unique_ptr<pg::Context> context = pg::Context::createBitmap(320, 400);
        pg::pushContext(context.get());
        screen.view->drawLayer(screen.view->layer(), *context);
        pg::popContext();
        int inked = 0;
        for (int y = 0; y < 400; y += 2)
            for (int x = 0; x < 320; x += 2)
                inked += (context->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF && (context->pixel(x, y) >> 24) != 0;
        return inked;
    }

    std::unique_ptr<HeldDocument> doc;
    Screen screen;
    std::unique_ptr<ScribentWorkLock> held;
};

TEST_F(WpRichTextView, SelectionThroughTheLayout)
{
    RichTextView& view = *screen.view;
    ASSERT_TRUE(view.isBound());
    EXPECT_EQ(SC_CursorRange(0, 0), view.SelectedRange());
    view.setSelectedRange(SC_CursorRange(6, 10));
    EXPECT_EQ(SC_CursorRange(6, 10), view.SelectedRange());
    EXPECT_TRUE(view.cursor()->GetSelectionMode());
    view.swapSelectedRange();
    EXPECT_EQ(SC_CursorRange(10, 6), view.SelectedRange());
    // An empty range leaves selection mode.
    view.setSelectedRange(SC_CursorRange(3, 3));
    EXPECT_FALSE(view.cursor()->GetSelectionMode());
    EXPECT_EQ(SC_CursorRange(3, 3), view.SelectedRange());
    // A selection stored by the controller is applied by updateUIState.
    screen.wp.SetSelectedRange(SC_CursorRange(0, 5));
    EXPECT_EQ(SC_CursorRange(3, 3), view.SelectedRange());
    view.updateUIState();
    EXPECT_EQ(SC_CursorRange(0, 5), view.SelectedRange());
    // The controller edits through the view: bold on the selection, typed
    // text over it.
    screen.wp.ToggleBold();
    view.updateUIState();
    EXPECT_TRUE(screen.wp.IsBold());
    screen.wp.ReplaceOrInsertText(u"Omega", view.GetSelectionForReplacement());
    EXPECT_EQ("Omega beta gamma\nSecond paragraph\n", zvwp::StoryText(doc->GetDom()->MainTextStory()));
    std::vector<SC_CursorRange> removal;
    view.setSelectedRange(SC_CursorRange(6, 11));
    view.GetSelectionForRemoval(removal);
    ASSERT_EQ(1u, removal.size());
    EXPECT_EQ(SC_CursorRange(6, 11), removal[0]);
}

TEST_F(WpRichTextView, WordsAndParagraphsUnderAPoint)
{
    RichTextView& view = *screen.view;
    // The first line's text lies near the top of the view.
    ORX::RTEngine::Point<ORX::RTEngine::kViewSpace> at;
    ASSERT_TRUE(view.ViewAdapter()->DocPosToXyPos_MainText(7, at));
    const SC_CursorRange word = view.selectWordForPosition(pg::Point{double(at.x) + 1, double(at.y) + 2}, false);
    EXPECT_EQ(SC_CursorRange(6, 10), word);
    // The last paragraph without its mark.
    ASSERT_TRUE(view.ViewAdapter()->DocPosToXyPos_MainText(20, at));
    const SC_CursorRange paragraph = view.selectWordForPosition(pg::Point{double(at.x) + 1, double(at.y) + 2}, true);
    EXPECT_EQ(SC_CursorRange(17, 33), paragraph);
}

TEST_F(WpRichTextView, DrawsOnlyWithTheLock)
{
    EXPECT_GT(draw(), 0);
    EXPECT_EQ(1, screen.view->drawCount());
    // Another thread holds the lock: nothing is drawn (a retry is pending).
    held.reset();
    std::atomic<bool> taken(false), done(false);
    std::thread holder([&] {
        screen.lock.lock();
        taken = true;
        while (!done)
            std::this_thread::yield();
        screen.lock.unlock();
    });
    while (!taken)
        std::this_thread::yield();
    draw();
    EXPECT_EQ(1, screen.view->drawCount());
    done = true;
    holder.join();
    held.reset(new ScribentWorkLock(screen.lock));
    draw();
    EXPECT_EQ(2, screen.view->drawCount());
}

TEST(WpFrameRequest, MergesFlags)
{
    SetNewFrameRequest first(pg::Rect{0, 0, 100, 100}, false), second(pg::Rect{0, 0, 200, 200}, true);
    EXPECT_TRUE(first.shouldScroll());
    EXPECT_FALSE(first.shouldUpdateDrawArea());
    second.mergeWithPreviousRequest(first);
    EXPECT_TRUE(second.shouldScroll());
    EXPECT_TRUE(second.shouldUpdateDrawArea());
    EXPECT_EQ(200.0, second.newFrame().w);
}

TEST_F(WpRichTextView, FrameRequestsWhileTheLockIsBusy)
{
    pf::VirtualClock clock;
    clock.install();
    RichTextView& view = *screen.view;
    view.setNewFrame(pg::Rect{0, 0, 300, 380}, false);
    EXPECT_EQ(300.0, view.frame().w);
    EXPECT_EQ(298, view.viewRectangle().right);
    // Two requests while another thread holds the lock: only the second
    // frame is applied once it is free.
    held.reset();
    std::atomic<bool> taken(false), done(false);
    std::thread holder([&] {
        screen.lock.lock();
        taken = true;
        while (!done)
            std::this_thread::yield();
        screen.lock.unlock();
    });
    while (!taken)
        std::this_thread::yield();
    view.setNewFrame(pg::Rect{0, 0, 250, 300}, false);
    view.rotateToRect(pg::Rect{0, 0, 400, 280});
    EXPECT_TRUE(view.frameRequestPending());
    EXPECT_EQ(300.0, view.frame().w);
    clock.advance(0.1);
    EXPECT_EQ(300.0, view.frame().w);
    done = true;
    holder.join();
    clock.advance(0.1);
    EXPECT_FALSE(view.frameRequestPending());
    EXPECT_EQ(400.0, view.frame().w);
    EXPECT_EQ(280.0, view.frame().h);
    EXPECT_EQ(398, view.viewRectangle().right);
    held.reset(new ScribentWorkLock(screen.lock));
}

TEST_F(WpRichTextView, IndicatorFractions)
{
    float position = -1, length = -1;
    screen.view->updateScrollIndicator(position, length);
    // At most 1,000 characters: the whole length, divided by the zoom.
    EXPECT_FLOAT_EQ(1.0f / screen.view->zoom(), length);
    EXPECT_FLOAT_EQ(0.0f, position);
    screen.view->reset();
    screen.view->updateScrollIndicator(position, length);
    EXPECT_FLOAT_EQ(0.1f, length);
}

} // namespace wp_rich_text_view_test
