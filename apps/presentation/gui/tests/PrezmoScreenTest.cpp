// The tablet's presentation screen under a recording shell, on the virtual
// clock: the work lock held by a queued edit never makes the main thread
// wait (the slide view keeps its picture and redraws once the edit has
// run, a preview answers none), the restore archive (an index outside the
// presentation changes nothing), the slide commands' edges, the z-order
// queue and the undo manager's entries.
#include "apps/presentation/gui/tests/PrezmoScreenFixture.h"

namespace prezmo_screen_test {

TEST_F(PrezmoScreen, AHeldEditKeepsThePictureWithoutWaitingAndOneRetryRedraws)
{
    open(kShapes);
    ASSERT_TRUE(screen->documentLoaded());
    PrezmoDocumentController& c = *screen->controller();
    ASSERT_EQ(c.GetSlidesCount(), 2);
    const std::vector<uint32_t> first = slidePixels(*screen);
    ASSERT_FALSE(first.empty());
    SlideView& slide = *screen->pointViewOutlet()->slideView();

    // The edit waits at the hold with the work lock held.
    PrezmoViewController::setOperationHold(true);
    queueInsert();
    settle();
    ASSERT_EQ(PrezmoViewController::heldOperations(), 1);
    EXPECT_FALSE(screen->workThreadLock().tryLock());

    // None of these waits for the lock (a wait would hang the test): a
    // selection is not made, the slide view keeps its picture and asks for
    // one retry, a preview answers none.
    const int busy = SlideView::busyPasses();
    screen->selectSlide(1);
    EXPECT_EQ(c.GetSelectedSlideIndex(), 0);
    slide.redraw();
    EXPECT_EQ(slidePixels(*screen), first);
    EXPECT_EQ(SlideView::busyPasses(), busy + 1);
    EXPECT_TRUE(slide.deferredDrawPending());
    EXPECT_EQ(screen->createPreviewForSlideIdWithSize(c.GetSlideIdBySlideIndex(0), pf::Size{96, 72}), nullptr);
    EXPECT_FALSE(screen->isDirty());

    // A second busy pass before the retry keeps the picture and asks for no
    // second retry; the retry finds the lock still busy and asks again.
    slide.redraw();
    EXPECT_EQ(slidePixels(*screen), first);
    EXPECT_EQ(SlideView::busyPasses(), busy + 2);
    pf::Driver::advance(SlideView::kDeferredDrawInterval);
    pf::Driver::runUntilIdle();
    EXPECT_EQ(slidePixels(*screen), first);
    EXPECT_TRUE(slide.deferredDrawPending());

    // Released: the edit runs, and within one 0.1 s retry the slide shown is
    // the selected one, drawn as a fresh screen draws it.
    release();
    pf::Driver::advance(SlideView::kDeferredDrawInterval);
    settle();
    EXPECT_FALSE(slide.deferredDrawPending());
    EXPECT_EQ(c.GetSlidesCount(), 3);
    const int selected = c.GetSelectedSlideIndex();
    const std::vector<uint32_t> shown = slidePixels(*screen);
    EXPECT_NE(shown, first);
    EXPECT_EQ(SlideView::busyPasses(), busy + 3);
    pf::ImageRef preview = screen->createPreviewForSlideIdWithSize(c.GetSlideIdBySlideIndex(0), pf::Size{96, 72});
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size().w, 96);
    EXPECT_EQ(selected, 1);
    screen->selectSlide(0);
    EXPECT_EQ(slidePixels(*screen), first);
    screen->selectSlide(selected);
    EXPECT_EQ(slidePixels(*screen), shown);
}

TEST_F(PrezmoScreen, RestoreTakesSlideZoomAndShapeAndIgnoresIndicesOutside)
{
    auto archive = [](int slide, double zoom, int shape) {
        pf::KeyedArchiver a;
        a.encodeInt32("SelectedSlideIndexKey", slide);
        a.encodeDouble("ZoomFactor", zoom);
        a.encodeInt32("SelectedShapeIndexKey", shape);
        a.encodeInt32("TextEditCursorPosKey", -1);
        a.encodeInt32("TextEditSelectionLengtKey", -1);
        return a.finishEncoding();
    };
    open(kShapes, archive(1, 1.25, 1));
    PrezmoDocumentController& c = *screen->controller();
    EXPECT_EQ(c.GetSelectedSlideIndex(), 1);
    EXPECT_FLOAT_EQ(screen->pointViewOutlet()->getZoom(), 1.25f);
    ASSERT_TRUE(c.IsShapeSelected());
    EXPECT_EQ(c.GetSelectedShapeIndex(), 1);
    // What the screen writes reads back the same.
    pf::KeyedArchiver out;
    screen->saveStateWithCoder(out);
    const std::vector<uint8_t> saved = out.finishEncoding();
    open(kShapes, saved);
    EXPECT_EQ(screen->controller()->GetSelectedSlideIndex(), 1);
    EXPECT_EQ(screen->controller()->GetSelectedShapeIndex(), 1);

    // A slide past the end keeps slide 0; a zoom beyond the largest is the
    // largest; a shape past the slide's selects nothing.
    open(kShapes, archive(7, 9.0, 99));
    EXPECT_EQ(screen->controller()->GetSelectedSlideIndex(), 0);
    EXPECT_FLOAT_EQ(screen->pointViewOutlet()->getZoom(), 2.0f);
    EXPECT_FALSE(screen->controller()->IsShapeSelected());
    open(kShapes, archive(-3, std::nan(""), -1));
    EXPECT_EQ(screen->controller()->GetSelectedSlideIndex(), 0);
    EXPECT_FLOAT_EQ(screen->pointViewOutlet()->getZoom(), 1.0f);
}

TEST_F(PrezmoScreen, SlideCommandsStayInsideThePresentation)
{
    // Without a document: none selected, no slides.
    {
        pf::Ref<PrezmoViewController> empty = pf::make<PrezmoViewController>();
        EXPECT_EQ(empty->slidesCount(), 0);
        EXPECT_EQ(empty->selectedSlideIndex(), -1);
        EXPECT_EQ(empty->viewerApp(), 3);
        EXPECT_FALSE(empty->hasAutoSaveFile());
    }
    open(kShapes);
    PrezmoDocumentController& c = *screen->controller();
    struct Step
    {
        int index;
        int expected;
    };
    for (const Step& s : {Step{-1, 0}, Step{2, 0}, Step{1, 1}, Step{5, 1}})
    {
        screen->selectSlide(s.index);
        EXPECT_EQ(c.GetSelectedSlideIndex(), s.expected) << s.index;
    }
    screen->onNextSlide();
    EXPECT_EQ(c.GetSelectedSlideIndex(), 1);
    screen->onPrevSlide();
    EXPECT_EQ(c.GetSelectedSlideIndex(), 0);
    screen->onPrevSlide();
    EXPECT_EQ(c.GetSelectedSlideIndex(), 0);
    EXPECT_TRUE(screen->isItemSelected(0));
    screen->selectSlideById(c.GetSlideIdBySlideIndex(1));
    EXPECT_EQ(c.GetSelectedSlideIndex(), 1);
}

TEST_F(PrezmoScreen, ZOrderRequestsQueueOnceAndUndoKeepsFifteenActions)
{
    open(kShapes);
    PrezmoDocumentController& c = *screen->controller();
    ASSERT_TRUE(c.SelectObjectByShapeInd(1, true));
    // The current place queues nothing.
    screen->setZOrder(1);
    EXPECT_EQ(screen->queuedOperations(), 0u);
    PrezmoViewController::setOperationHold(true);
    screen->setZOrder(3);
    settle();
    EXPECT_TRUE(screen->arrangingZOrderNow());
    EXPECT_EQ(screen->queuedOperations(), 1u);
    // A second request while the first is queued is ignored.
    screen->setZOrder(0);
    EXPECT_EQ(screen->queuedOperations(), 1u);
    release();
    EXPECT_FALSE(screen->arrangingZOrderNow());
    ASSERT_NE(screen->screenUndoManager(), nullptr);
    EXPECT_EQ(screen->screenUndoManager()->undoCount(), 1u);
    EXPECT_TRUE(c.IsDirty());

    // Sixteen insertions queued at once run in order behind one overlay;
    // the undo manager keeps fifteen "Action" entries.
    PrezmoViewController::setOperationHold(true);
    for (int i = 0; i < 16; ++i)
        queueInsert();
    settle();
    EXPECT_NE(screen->operationProgressView(), nullptr);
    release();
    pf::Driver::advance(1);
    settle();
    EXPECT_EQ(c.GetSlidesCount(), 18);
    EXPECT_EQ(screen->queuedOperations(), 0u);
    EXPECT_EQ(screen->operationProgressView(), nullptr);
    EXPECT_EQ(screen->screenUndoManager()->undoCount(), 15u);
    EXPECT_EQ(screen->screenUndoManager()->undoActionName(), "Action");
    // Undoing through the manager queues the undo and offers the redo.
    screen->screenUndoManager()->undo();
    settle();
    EXPECT_EQ(c.GetSlidesCount(), 17);
    EXPECT_EQ(screen->screenUndoManager()->redoCount(), 1u);
}

TEST_F(PrezmoScreen, InsertedShapesAndDeletionsRunOnTheQueue)
{
    open(kShapes);
    PrezmoDocumentController& c = *screen->controller();
    const int shapes = c.GetShapesCount();
    auto rectangle = std::make_shared<ORX::PZ_App::CommonShapeInfo>(1, false);
    screen->addCommonShape(rectangle, pg::Rect{100, 100, 200, 120}, pf::Color{1, 0, 0, 1});
    settle();
    EXPECT_EQ(c.GetShapesCount(), shapes + 1);
    ASSERT_TRUE(c.IsShapeSelected());
    EXPECT_EQ(c.GetSelectedShapeIndex(), shapes);
    EXPECT_EQ(screen->screenUndoManager()->undoCount(), 1u);
    // The selected shape deleted through the queue; a slide deleted by id.
    screen->deleteSelectedShape(c.GetSelectedSlideIndex(), c.GetSelectedShapeIndex());
    settle();
    EXPECT_EQ(c.GetShapesCount(), shapes);
    screen->deleteSlide(c.GetSlideIdBySlideIndex(1));
    settle();
    EXPECT_EQ(c.GetSlidesCount(), 1);
    EXPECT_EQ(screen->screenUndoManager()->undoCount(), 3u);
    EXPECT_TRUE(screen->isDirty());
    EXPECT_TRUE(screen->resetDirty());
    EXPECT_FALSE(screen->isDirty());
}

} // namespace prezmo_screen_test
