// The tablet's presentation screen under a recording shell, on the virtual
// clock: the work lock held by a queued edit never makes the main thread
// wait (the slide view keeps its picture and redraws once the edit has
// run, a preview answers none), the restore archive (an index outside the
// presentation changes nothing), the slide commands' edges, the z-order
// queue and the undo manager's entries.
#include "apps/presentation/gui/tests/PrezmoScreenFixture.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/insert/CommonShapesController.h"
#include "apps/presentation/gui/insert/CommonShapesMainView.h"
#include "apps/presentation/gui/insert/InsertObjectController.h"
#include "apps/presentation/gui/filmstrip/FilmstripToolbar.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbox/StickySegmentedControl.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfNotificationCenter.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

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

// Writes past the size fail (EFBIG) while it is set, as a full disk would.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lower = saved;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

// Saves by origin: the autosave timer, the shell's request, the leaving's
// save; each ending in success or failure, with the alerts and the shell's
// calls of each, and no temporary file left beside a failed target.
TEST_F(PrezmoScreen, SavesAnswerByOriginWithTheirAlerts)
{
    auto dirty = [&] {
        queueInsert();
        settle();
        ASSERT_TRUE(screen->controller()->IsDirty());
    };
    auto press = [&](const std::u16string& title) {
        pf::AlertView* alert = screen->saveFileAlertView();
        ASSERT_NE(alert, nullptr);
        for (int i = 0; i < alert->numberOfButtons() && i < int(alert->buttons().size()); ++i)
            if (alert->buttonTitleAtIndex(i) == title)
            {
                alert->buttons()[size_t(i)]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
                // The alert's animated dismissal ends.
                clock.advance(1);
                settle();
                return;
            }
        ADD_FAILURE() << "no such button";
    };
    auto entries = [](const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // A clean document: the shell's request is answered at once, nothing written.
    open(kShapes);
    ASSERT_TRUE(screen->documentLoaded());
    shell.log.clear();
    screen->autoSaveIfNeeded(false);
    settle();
    EXPECT_EQ(shell.log, std::vector<std::string>{"saved"});
    EXPECT_FALSE(std::filesystem::exists(dir + "/save.ppt"));

    // The timer's save: the timer starts again, the shell hears nothing; the
    // document stays "changed" until the shell resets it.
    dirty();
    shell.log.clear();
    clock.advance(PrezmoViewController::kAutoSaveInterval);
    settle();
    EXPECT_TRUE(std::filesystem::exists(dir + "/save.ppt"));
    EXPECT_TRUE(shell.log.empty());
    ASSERT_NE(screen->autoSaveTimer(), nullptr);
    EXPECT_FALSE(screen->controller()->IsDirty());
    EXPECT_TRUE(screen->isDirty());
    screen->resetDirty();
    EXPECT_FALSE(screen->isDirty());

    // The timer's save fails: "Error", autosave off, the folder unchanged.
    const std::string target = dir + "/target.ppt";
    std::filesystem::create_directory(target);
    open(kShapes, {}, target);
    dirty();
    clock.advance(PrezmoViewController::kAutoSaveInterval);
    settle();
    ASSERT_NE(screen->saveFileAlertView(), nullptr);
    EXPECT_EQ(screen->saveFileAlertView()->title(), u"Error");
    // With the reason the save failed.
    EXPECT_EQ(screen->saveFileAlertView()->message(),
              u"Can't save the file. It is a folder, not a regular file. We recommend you exit file editor.");
    EXPECT_EQ(screen->autoSaveTimer(), nullptr);
    press(u"OK");
    EXPECT_EQ(screen->saveFileAlertView(), nullptr);
    EXPECT_TRUE(screen->controller()->IsDirty());

    // The shell's save fails: "Confirmation"; "NO" keeps the editor open.
    shell.log.clear();
    screen->autoSaveIfNeeded(false);
    settle();
    ASSERT_NE(screen->saveFileAlertView(), nullptr);
    EXPECT_EQ(screen->saveFileAlertView()->title(), u"Confirmation");
    EXPECT_EQ(screen->saveFileAlertView()->message(),
              u"File cannot be saved. It is a folder, not a regular file. Modified data will be lost. Would you like "
              u"to exit?");
    press(u"NO");
    EXPECT_EQ(shell.log, std::vector<std::string>{"cancel saving"});

    // The leaving's save fails: no alert; the document keeps its changes.
    shell.log.clear();
    screen->safeSaveFile();
    settle();
    EXPECT_EQ(screen->saveFileAlertView(), nullptr);
    EXPECT_TRUE(shell.log.empty());
    EXPECT_TRUE(screen->controller()->IsDirty());
    std::vector<std::string> saves;
    for (const std::string& name : entries(dir))
        if (name.rfind("save", 0) == 0 || name.rfind("target", 0) == 0)
            saves.push_back(name);
    EXPECT_EQ(saves, (std::vector<std::string>{"save.ppt", "target.ppt"}));
    EXPECT_TRUE(entries(target).empty());

    // With a saved copy at the save path, the shell's failed save offers it:
    // "YES" keeps that file byte for byte and the shell closes as after a save.
    const std::string folder = dir + "/kept";
    std::filesystem::create_directory(folder);
    const std::string kept = folder + "/kept.ppt";
    std::filesystem::copy_file(kShapes, kept);
    open(kShapes, {}, kept);
    dirty();
    shell.log.clear();
    std::ifstream before(kept, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    {
        // A write error partway: files may not grow past 64 KB meanwhile.
        FileSizeLimit limit(64 * 1024);
        screen->autoSaveIfNeeded(false);
        settle();
    }
    ASSERT_NE(screen->saveFileAlertView(), nullptr);
    EXPECT_EQ(screen->saveFileAlertView()->message(),
              u"File cannot be saved. The file would be larger than the disk allows. Would you like to replace it with "
              u"last automatically saved copy?");
    press(u"YES");
    EXPECT_EQ(shell.log, std::vector<std::string>{"saved"});
    std::ifstream after(kept, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"kept.ppt"});
}

// Going to the background while a queued edit runs: the edit finishes
// first, then the save writes the document with it.
TEST_F(PrezmoScreen, BackgroundDuringAQueuedEditSavesAfterTheEdit)
{
    open(kShapes);
    ASSERT_EQ(screen->controller()->GetSlidesCount(), 2);
    PrezmoViewController::setOperationHold(true);
    queueInsert();
    settle();
    pf::NotificationCenter::defaultCenter().post(pf::ApplicationDidEnterBackgroundNotification);
    pf::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(dir + "/save.ppt"));
    release();
    settle();
    ASSERT_TRUE(std::filesystem::exists(dir + "/save.ppt"));
    EXPECT_EQ(screen->controller()->GetSlidesCount(), 3);
    EXPECT_FALSE(screen->controller()->IsDirty());
    // The saved file holds the third slide.
    close();
    open(dir + "/save.ppt");
    ASSERT_TRUE(screen->documentLoaded());
    EXPECT_EQ(screen->controller()->GetSlidesCount(), 3);
}

// Export: the .ppt type writes a copy and leaves the document dirty; any
// other type writes nothing and the shell hears of the cancel.
TEST_F(PrezmoScreen, ExportWritesOnlyThePresentationType)
{
    open(kShapes);
    queueInsert();
    settle();
    shell.log.clear();
    screen->exportDocumentToPathWithUti(dir + "/copy.ppt", "com.microsoft.powerpoint.ppt");
    settle();
    screen->exportDidFinish();
    EXPECT_TRUE(std::filesystem::exists(dir + "/copy.ppt"));
    EXPECT_TRUE(screen->controller()->IsDirty());
    EXPECT_FALSE(screen->isInExportingState());
    screen->exportDocumentToPathWithUti(dir + "/copy.pptx", "org.openxmlformats.presentationml.presentation");
    settle();
    screen->exportDidFinish();
    EXPECT_FALSE(std::filesystem::exists(dir + "/copy.pptx"));
    EXPECT_EQ(shell.log, std::vector<std::string>{"cancel exporting"});
}

} // namespace prezmo_screen_test

namespace prezmo_screen_test {

// The phone's screen opens the insert screen over itself (refusing to turn
// while it is open), inserts a tapped thumbnail's shape as a square of half
// the slide's smaller side (a 4:3 slide: three eighths of its width) in the
// middle of the visible slide, and a picked picture larger than 4096 pixels
// on a side scaled down first.
TEST_F(PrezmoScreen, PhoneInsertScreenInsertsInTheMiddleAndScalesLargePictures)
{
    phone = true;
    shell.givesPicker = true;
    open(kShapes);
    auto& p = static_cast<rOza_PrezmoViewController&>(*screen);
    PrezmoDocumentController& c = *screen->controller();
    std::vector<std::string> lines;
    PrezmoViewController::setEditListener([&](const std::string& l) { lines.push_back(l); });
    const int shapes = c.GetShapesCount();

    p.showShapesToolbox();
    settle();
    pf::Driver::advance(pf::ViewController::kModalDuration);
    settle();
    ASSERT_TRUE(p.insertObjectController());
    ASSERT_TRUE(p.insertObjectController()->imagesController());
    EXPECT_FALSE(p.shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation::LandscapeLeft));
    p.showShapesToolbox();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "insert screen shown"), 1);

    // The ellipse, the fourth thumbnail.
    pf::View& ellipse = *p.insertObjectController()->shapesController()->mainView()->subviews()[3];
    const pg::Rect r = ellipse.convertRectToView(ellipse.bounds(), nullptr);
    pf::Driver::tap(pg::Point{r.x + r.w / 2, r.y + r.h / 2});
    settle();
    pf::Driver::advance(pf::ViewController::kModalDuration);
    settle();
    EXPECT_FALSE(p.insertObjectController());
    ASSERT_EQ(c.GetShapesCount(), shapes + 1);
    ASSERT_TRUE(c.IsShapeSelected() && c.GetSelectedShapeController());
    const ORX::PZ_App::PzSize size = c.GetSelectedShapeController()->GetSize();
    const ORX::PZ_App::PzPoint centre = c.GetSelectedShapeController()->GetCenter();
    // 4320 / 2 = 5760 * 3 / 8 = 2160, less the 596 units the ellipse keeps
    // free.
    EXPECT_NEAR(size.width, 2160 - 596, 2);
    EXPECT_NEAR(size.height, 2160 - 596, 2);
    EXPECT_NEAR(centre.x, 2880, 12);
    EXPECT_NEAR(centre.y, 2160, 12);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "insert screen closed"), 1);

    // A picture of 5000 x 50 pixels goes in at 4096 pixels wide, in 40 % of
    // the slide's width.
    pg::ImageRef bitmap = pg::Image::blank(5000, 50);
    ASSERT_TRUE(bitmap);
    pf::Ref<ImagePicker> picker = ImagePicker::initWithDataSource(nullptr);
    p.imagePickerDidFinishPickingImage(*picker, pf::Image::withBitmap(bitmap));
    settle();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "insert picture 4096x41"), 1);
    ASSERT_EQ(c.GetShapesCount(), shapes + 2);
    EXPECT_NEAR(c.GetSelectedShapeController()->GetSize().width, 5760 * 0.4, 1);
    PrezmoViewController::setEditListener(nullptr);
}

} // namespace prezmo_screen_test

namespace prezmo_screen_test {

// Terminating while a queued edit runs: the notification's handler waits
// for the edit (serving its waits on the main thread) and saves on the
// main thread, so the file holds the edit when the handler returns, with
// no save left to a thread that would not finish.
TEST_F(PrezmoScreen, TerminateWaitsForTheQueuedEditAndSavesBeforeReturning)
{
    open(kShapes);
    ASSERT_EQ(screen->controller()->GetSlidesCount(), 2);
    queueInsert();
    // No settling: the edit is queued or running as the process ends.
    pf::NotificationCenter::defaultCenter().post(pf::ApplicationWillTerminateNotification);
    EXPECT_EQ(screen->queuedOperations(), 0u);
    EXPECT_FALSE(screen->isInSavingState());
    ASSERT_TRUE(std::filesystem::exists(dir + "/save.ppt"));
    EXPECT_FALSE(screen->controller()->IsDirty());
    settle();
    close();
    open(dir + "/save.ppt");
    ASSERT_TRUE(screen->documentLoaded());
    EXPECT_EQ(screen->controller()->GetSlidesCount(), 3);
}

} // namespace prezmo_screen_test

namespace prezmo_screen_test {

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ino_t fileInode(FILE* file)
{
    struct stat st{};
    return file && ::fstat(fileno(file), &st) == 0 ? st.st_ino : 0;
}

ino_t pathInode(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// An export writes a copy and leaves the document on the file it opened:
// the next save writes the opened file with everything, and the copy stays
// as the export wrote it, its pictures still drawn from it meanwhile.
TEST_F(PrezmoScreen, ExportThenSaveWritesTheOpenedFileAndLeavesTheCopy)
{
    // A file at the save path is the one opened.
    const std::string opened = dir + "/opened.ppt", copy = dir + "/copy.ppt";
    std::filesystem::copy_file(kShapes, opened);
    open(kShapes, {}, opened);
    ASSERT_TRUE(screen->documentLoaded());
    ASSERT_EQ(fileInode(screen->document()->file()), pathInode(opened));
    queueInsert();
    settle();
    screen->exportDocumentToPathWithUti(copy, "com.microsoft.powerpoint.ppt");
    settle();
    screen->exportDidFinish();
    const std::string exported = fileBytes(copy);
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(fileInode(screen->document()->file()), pathInode(opened));

    const std::string before = fileBytes(opened);
    queueInsert();
    settle();
    screen->safeSaveFile();
    settle();
    EXPECT_NE(fileBytes(opened), before);
    EXPECT_EQ(fileBytes(copy), exported);
    EXPECT_EQ(fileInode(screen->document()->file()), pathInode(opened));
    close();
    // The opened file holds both new slides, the copy the first alone.
    for (const auto& [path, slides] : {std::make_pair(opened, 4), std::make_pair(copy, 3)})
    {
        open(path, {}, dir + "/elsewhere.ppt");
        ASSERT_TRUE(screen->documentLoaded()) << path;
        EXPECT_EQ(screen->controller()->GetSlidesCount(), slides) << path;
    }
}

// cancelFileProcessingOperation reaches an export waiting for the work
// lock: it ends cancelled, with nothing written.
TEST_F(PrezmoScreen, CancellingReachesTheExportThread)
{
    open(kShapes);
    PrezmoViewController::setOperationHold(true);
    queueInsert();
    settle();
    shell.log.clear();
    screen->exportDocumentToPathWithUti(dir + "/copy.ppt", "com.microsoft.powerpoint.ppt");
    screen->cancelFileProcessingOperation();
    release();
    settle();
    screen->exportDidFinish();
    EXPECT_FALSE(std::filesystem::exists(dir + "/copy.ppt"));
    EXPECT_EQ(shell.log, std::vector<std::string>{"cancel exporting"});
}

// The selection a save started with comes back when it has ended, whatever
// was selected meanwhile.
TEST_F(PrezmoScreen, SaveGivesBackTheSelectionItStartedWith)
{
    open(kShapes);
    PrezmoDocumentController& c = *screen->controller();
    ASSERT_TRUE(c.SelectObjectByShapeInd(1, true));
    queueInsert();
    settle();
    screen->selectSlide(0);
    ASSERT_TRUE(c.SelectObjectByShapeInd(1, true));
    PrezmoViewController::setSaveHold(true);
    screen->safeSaveFile();
    // The main loop serves the save's steps up to its hold.
    while (PrezmoViewController::heldOperations() == 0)
        if (!pf::RunLoop::main().runOnce(0))
            pf::Thread::sleepFor(0.001);
    screen->selectSlide(2);
    PrezmoViewController::setSaveHold(false);
    release();
    EXPECT_FALSE(c.IsDirty());
    EXPECT_EQ(c.GetSelectedSlideIndex(), 0);
    EXPECT_TRUE(c.IsShapeSelected());
    EXPECT_EQ(c.GetSelectedShapeIndex(), 1);
}

// The phone's Format toolbox follows the caret: its bold toggle shows the
// character before the caret as the caret moves through a bold and a plain
// run of the title.
TEST_F(PrezmoScreen, PhoneToolboxFollowsTheCaret)
{
    phone = true;
    open(kShapes);
    auto& p = static_cast<rOza_PrezmoViewController&>(*screen);
    PrezmoDocumentController& c = *screen->controller();
    ASSERT_TRUE(c.SelectObjectByShapeInd(0, true));
    settle();
    ShapeEditView& edit = *screen->pointViewOutlet()->slideView()->editView();
    // "Shapes": "Sha" bold.
    ASSERT_TRUE(c.GetSelectedShapeController()->SetBold(0, 3, true));
    edit.startTextEditingInPos(0);
    settle();
    ASSERT_TRUE(edit.textEditingMode());
    p.showToolbox();
    pf::Driver::advance(1);
    settle();
    ASSERT_TRUE(p.toolbarOutlet()->toolboxView());
    auto& font = static_cast<ToolboxFontPage&>(*p.toolbarOutlet()->toolboxView()->items()[0]);
    const std::pair<uint32_t, bool> carets[] = {{2, true}, {5, false}, {3, true}, {6, false}};
    for (const auto& [at, bold] : carets)
    {
        edit.setSelectedRangeIsInitialSelection(iPhoneTextRange(at, at), false);
        settle();
        EXPECT_EQ(font.fontAttrSegmentedControl()->isItemSelected(0), bold) << at;
    }
}

// Busy states: while a drag runs both toolbars take no touches, so that the
// filmstrip's "New Slide" inserts nothing; a running slide show counts as
// an interaction.
TEST_F(PrezmoScreen, PhoneToolbarsRefuseTouchesDuringADrag)
{
    phone = true;
    open(kShapes);
    PrezmoDocumentController& c = *screen->controller();
    FilmstripView* strip = screen->pointViewOutlet()->filmstripView();
    ASSERT_TRUE(strip && strip->toolbar() && !strip->toolbar()->items().empty());
    pf::View& newSlide = *strip->toolbar()->items()[0];
    auto tapNewSlide = [&] {
        const pg::Rect r = newSlide.convertRectToView(newSlide.bounds(), nullptr);
        pf::Driver::tap(pg::Point{r.x + r.w / 2, r.y + r.h / 2});
        settle();
        pf::Driver::advance(1);
        settle();
    };
    const int slides = c.GetSlidesCount();
    screen->dragStarted();
    settle();
    EXPECT_FALSE(strip->toolbar()->isUserInteractionEnabled());
    EXPECT_FALSE(screen->toolbarOutlet()->isUserInteractionEnabled());
    tapNewSlide();
    EXPECT_EQ(c.GetSlidesCount(), slides);
    screen->dragFinished();
    settle();
    EXPECT_TRUE(strip->toolbar()->isUserInteractionEnabled());
    EXPECT_TRUE(screen->toolbarOutlet()->isUserInteractionEnabled());
    tapNewSlide();
    EXPECT_EQ(c.GetSlidesCount(), slides + 1);
}

// The phone's screen gives the keys to its slide view when it appears.
TEST_F(PrezmoScreen, TheSlideViewTakesTheKeysWhenTheScreenAppears)
{
    phone = true;
    open(kShapes);
    ASSERT_TRUE(screen->pointViewOutlet()->slideView());
    EXPECT_TRUE(screen->pointViewOutlet()->slideView()->isFirstResponder());
}

// A turn in edit mode: the filmstrip slides out while the device turns and
// comes back at its new place where it may show, but not over text being
// edited.
TEST_F(PrezmoScreen, PhoneTurnHidesTheFilmstripAndShowsItAgainWhereItMay)
{
    phone = true;
    open(kShapes);
    PointView& point = *screen->pointViewOutlet();
    FilmstripView& strip = *point.filmstripView();
    ASSERT_FALSE(strip.filmstripHidden());
    pf::Driver::rotate(pf::DeviceOrientation::LandscapeRight);
    // Going, still on the screen.
    EXPECT_TRUE(strip.filmstripHidden());
    EXPECT_FALSE(strip.isHidden());
    pf::Driver::advance(1);
    settle();
    EXPECT_EQ(strip.filmstripHidden(), !point.canShowFilmstrip());
    // Back to portrait while the title is edited: it stays away.
    PrezmoDocumentController& c = *screen->controller();
    ASSERT_TRUE(c.SelectObjectByShapeInd(0, true));
    settle();
    point.slideView()->editView()->startTextEditingInPos(0);
    settle();
    ASSERT_TRUE(point.slideView()->textEditing());
    pf::Driver::rotate(pf::DeviceOrientation::Portrait);
    pf::Driver::advance(1);
    settle();
    ASSERT_TRUE(point.slideView()->textEditing());
    EXPECT_TRUE(strip.filmstripHidden());
    EXPECT_TRUE(strip.isHidden());
}

} // namespace prezmo_screen_test
