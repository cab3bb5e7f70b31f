// Shape text editing on the tablet's presentation screen: starting by a
// double tap, typing through the text input (one undo step when editing
// finishes), the text-input answers, the caret and marker geometry, tap
// counting on the virtual clock, typing kept while the work lock is busy,
// the edit menu and the loupe.
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/tests/PrezmoScreenFixture.h"
#include "apps/presentation/gui/textedit/PrezmoMagnifier.h"
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "apps/kit/text/Magnifier.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "platform/controls/PfMenuController.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfAnimation.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace prezmo_screen_test {

using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;

// Another thread holding the screen's work lock, as a save or a queued edit
// does, until released.
class LockHolder
{
public:
    explicit LockHolder(pf::RecursiveLock& lock)
        : m_thread([this, &lock] {
              lock.lock();
              m_held = true;
              while (!m_release)
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              lock.unlock();
          })
    {
        while (!m_held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LockHolder() { release(); }
    void release()
    {
        m_release = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_release{false}, m_held{false};
    std::thread m_thread;
};

class ShapeTextEditing : public PrezmoScreen
{
protected:
    void openShapes()
    {
        open(kShapes);
        ASSERT_TRUE(screen->documentLoaded());
        slide = screen->pointViewOutlet()->slideView();
        ASSERT_TRUE(slide);
        edit = slide->editView();
        ASSERT_TRUE(edit);
        c = screen->controller();
    }
    pg::Point win(pg::Point p) const { return slide->convertPointToView(p, nullptr); }
    pg::Point shapeCentre(int i)
    {
        EXPECT_TRUE(c->SelectObjectByShapeInd(i, true));
        const PzPoint p = c->MapSlideToScreen(c->GetSelectedShapeController()->GetCenter());
        c->SelectObjectByShapeInd(-1, true);
        settle();
        return pg::Point{p.x, p.y};
    }
    void down(pg::Point p) { pf::Driver::touchDown(0, win(p)), settle(); }
    void up(pg::Point p) { pf::Driver::touchUp(0, win(p)), settle(); }
    void tapOnce(pg::Point p)
    {
        down(p);
        up(p);
    }
    // A double tap on the title: selected, then edited with the caret under
    // the finger.
    void editTitle()
    {
        title = shapeCentre(0);
        tapOnce(title);
        clock.advance(0.1);
        tapOnce(title);
        clock.advance(1);
        settle();
        ASSERT_TRUE(edit->textEditingMode());
        // The keyboard comes with the editing, in portrait too: typing
        // reaches the text at once.
        ASSERT_TRUE(edit->isFirstResponder());
    }
    std::u16string text()
    {
        PrezmoShapeController& s = *c->GetSelectedShapeController();
        return s.CopyText(0, s.GetTextLength());
    }
    size_t undoCount() const
    {
        return screen->screenUndoManager() ? screen->screenUndoManager()->undoCount() : 0;
    }
    // The screen point of a text position (its caret box's middle).
    pg::Point pointAt(int pos) { return edit->getPointAtPos(pos); }

    SlideView* slide = nullptr;
    ShapeEditView* edit = nullptr;
    PrezmoDocumentController* c = nullptr;
    pg::Point title;
};

TEST_F(ShapeTextEditing, DoubleTapStartsEditingTypingIsOneUndoStepWhenFinished)
{
    openShapes();
    int selectionPosts = 0;
    const int observer = 0;
    pf::NotificationCenter::defaultCenter().addObserver(
        TextSelectionChangedNotification, nullptr, [&](const pf::Notification&) { ++selectionPosts; }, &observer);
    editTitle();
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::TextEditing);
    EXPECT_GT(selectionPosts, 0);
    EXPECT_TRUE(slide->textCursor()->isCursorVisible());
    EXPECT_EQ(text(), u"Shapes\u000b");
    // The caret went under the finger, right of the text: its end.
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 6u);
    // Caret boxes lie on the shape, in the slide view's coordinates.
    const pg::Point at = pointAt(2);
    EXPECT_NEAR(at.y, title.y, 40);
    EXPECT_GT(at.x, slide->slideArea().x);
    EXPECT_LT(at.x, title.x);

    // Typing at the end.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    const size_t before = undoCount();
    pf::Driver::text(u" Hello");
    pf::Driver::text(u"\n");
    pf::Driver::text(u"World");
    settle();
    EXPECT_EQ(text(), u"Shapes Hello\rWorld\u000b");
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 18u);
    EXPECT_EQ(undoCount(), before); // no step while typing
    // Finishing: a tap beside every shape (above the keyboard).
    const pg::Rect a = slide->slideArea();
    tapOnce(pg::Point{a.x + 3, a.y + 3});
    clock.advance(1);
    settle();
    EXPECT_FALSE(edit->textEditingMode());
    EXPECT_EQ(edit->textSelection().m_anchor, ShapeEditView::kNone);
    EXPECT_FALSE(slide->textCursor()->isCursorVisible());
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_TRUE(screen->isDirty());
    // The one undo brings back the title as it was.
    screen->undoOperation();
    settle();
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    EXPECT_EQ(text(), u"Shapes");
    pf::NotificationCenter::defaultCenter().removeObserver(&observer);
}

// A new text box opens for typing: its whole text selected and the
// keyboard up, so that the first keys replace "Text"; a rectangle is only
// selected.
TEST_F(ShapeTextEditing, ANewTextBoxOpensForTyping)
{
    openShapes();
    screen->addCommonShape(std::make_shared<ORX::PZ_App::CommonShapeInfo>(1, false), pg::Rect{100, 100, 200, 120},
                           pf::Color{1, 0, 0, 1});
    settle();
    ASSERT_TRUE(c->IsShapeSelected());
    EXPECT_FALSE(edit->textEditingMode());
    screen->addCommonShape(std::make_shared<ORX::PZ_App::CommonShapeInfo>(202, true), pg::Rect{100, 300, 200, 120},
                           std::nullopt);
    settle();
    ASSERT_TRUE(edit->textEditingMode());
    EXPECT_TRUE(edit->isFirstResponder());
    EXPECT_EQ(text(), u"Text\u000b");
    EXPECT_EQ(edit->textSelection().m_anchor, 0u);
    EXPECT_EQ(edit->textSelection().m_active, 4u);
    pf::Driver::text(u"Hi");
    settle();
    EXPECT_EQ(text(), u"Hi\u000b");
}

// "Show Keyboard" (1015) on a selected shape that is not edited starts its
// editing at the text's start with the keyboard up; pressed while editing
// it takes the keyboard away, the editing kept, and brings it back.
TEST_F(ShapeTextEditing, ShowKeyboardStartsEditingAndTogglesTheKeyboard)
{
    openShapes();
    screen->onShowKeyboard();
    EXPECT_FALSE(edit->textEditingMode());
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    settle();
    for (bool up : {true, false, true})
    {
        screen->onShowKeyboard();
        settle();
        ASSERT_TRUE(edit->textEditingMode());
        EXPECT_EQ(edit->isFirstResponder(), up);
        EXPECT_EQ(edit->currentTextSelectionCursorPos(), 0u);
    }
}

TEST_F(ShapeTextEditing, TextInputAnswers)
{
    openShapes();
    editTitle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    pf::Driver::text(u"\nab");
    settle();
    // "Shapes\rab" + end marker: length 10, the last caret place 9.
    EXPECT_TRUE(edit->hasText());
    EXPECT_EQ(std::static_pointer_cast<ZVTextPosition>(edit->endOfDocument())->value(), 9);
    EXPECT_EQ(edit->textInRange(ZVTextRange(4, 8)), u"es\na");
    EXPECT_EQ(edit->textInRange(ZVTextRange(3, 3)), u"");
    EXPECT_EQ(edit->textInRange(pf::TextRange(pf::TextPosition::at(0), pf::TextPosition::at(3))), u"");
    struct Case
    {
        int from;
        long offset;
        int expected; // -1: none
    } cases[] = {{0, 9, 9}, {0, 10, -1}, {5, -5, 0}, {5, -6, -1}};
    for (const Case& k : cases)
    {
        pf::Ref<pf::TextPosition> p = edit->positionFromPosition(ZVTextPosition(k.from), k.offset);
        if (k.expected < 0)
            EXPECT_FALSE(p) << k.from << " " << k.offset;
        else
        {
            ASSERT_TRUE(p) << k.from << " " << k.offset;
            EXPECT_EQ(std::static_pointer_cast<ZVTextPosition>(p)->value(), k.expected);
        }
    }
    auto value = [](const pf::Ref<pf::TextPosition>& p) {
        return p ? std::static_pointer_cast<ZVTextPosition>(p)->value() : -1;
    };
    EXPECT_EQ(value(edit->positionFromPositionInDirection(ZVTextPosition(5), pf::TextLayoutDirection::Left, 2)), 3);
    EXPECT_EQ(value(edit->positionFromPositionInDirection(ZVTextPosition(5), pf::TextLayoutDirection::Up, 2)), 3);
    EXPECT_EQ(value(edit->positionFromPositionInDirection(ZVTextPosition(5), pf::TextLayoutDirection::Down, 2)), 7);
    EXPECT_EQ(value(edit->positionFromPositionInStorageDirection(ZVTextPosition(5),
                                                                 pf::TextStorageDirection::Forward, 2)),
              0);
    EXPECT_EQ(edit->offsetFromPosition(ZVTextPosition(7), ZVTextPosition(2)), 5);
    EXPECT_EQ(edit->comparePosition(ZVTextPosition(7), ZVTextPosition(2)), pf::TextComparison::Descending);
    EXPECT_EQ(edit->comparePosition(pf::TextPosition(1), ZVTextPosition(2)), pf::TextComparison::Same);

    // The styling at a position: the text's colour and its font at the
    // caret box's height on screen.
    const pf::Value styling = edit->textStylingAtPosition(ZVTextPosition(1));
    ASSERT_EQ(styling.kind(), pf::Value::Kind::Dictionary);
    const pf::Value& font = styling.dictionary().at(u"UITextInputTextFontKey");
    EXPECT_FALSE(font.dictionary().at(u"name").string().empty());
    EXPECT_GT(font.dictionary().at(u"size").toReal(), 5);
    const pf::Value& colour = styling.dictionary().at(u"UITextInputTextColorKey");
    EXPECT_DOUBLE_EQ(colour.dictionary().at(u"alpha").toReal(), 1.0);
    EXPECT_TRUE(edit->textStylingAtPosition(pf::TextPosition(1)).isNull());

    // Typing over a backward selection replaces it; the caret ends at its
    // lower end plus what was typed.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(5, 1), false);
    edit->insertText(u"XY");
    EXPECT_EQ(text(), u"SXYs\rab\u000b");
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 3u);
    // Backward delete: with a selection it goes to the lower end; at 0
    // with none it does nothing.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(3, 1), false);
    edit->deleteBackward();
    EXPECT_EQ(text(), u"Ss\rab\u000b");
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 1u);
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 0), false);
    edit->deleteBackward();
    EXPECT_EQ(text(), u"Ss\rab\u000b");
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 0u);

    // Marked text: shown selected without markers; length 0 clears it.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(2, 2), false);
    pf::Driver::markedText(u"ko", 2, 0);
    settle();
    EXPECT_TRUE(edit->markedRange());
    ASSERT_TRUE(edit->markedTextRange());
    EXPECT_EQ(text(), u"Ssko\rab\u000b");
    EXPECT_FALSE(slide->textCursor()->selectionMode());
    EXPECT_TRUE(slide->textCursor()->selectionAnchorLayer()->isHidden());
    pf::Driver::markedText(u"", 0, 0);
    settle();
    EXPECT_FALSE(edit->markedRange());
    EXPECT_FALSE(edit->markedTextRange());
    EXPECT_EQ(text(), u"Ss\rab\u000b");
}

TEST_F(ShapeTextEditing, EmptyTextHasLengthOneAndNoSelectAll)
{
    openShapes();
    editTitle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 6), false);
    edit->deleteBackward();
    settle();
    EXPECT_EQ(text(), u"\u000b");
    EXPECT_FALSE(edit->hasText());
    EXPECT_EQ(std::static_pointer_cast<ZVTextPosition>(edit->endOfDocument())->value(), 0);
    EXPECT_FALSE(edit->canPerformAction("selectAll", nullptr));
    EXPECT_FALSE(edit->canPerformAction("select", nullptr));
    EXPECT_FALSE(edit->canPerformAction("copy", nullptr));
    // Starting again while editing does nothing.
    edit->startTextEditingInPos(0);
    EXPECT_TRUE(edit->textEditingMode());
}

TEST_F(ShapeTextEditing, StartingWithoutStyledTextOrTwiceDoesNothing)
{
    openShapes();
    // The picture-less rectangle has no text body in this file? Whatever
    // shape it is, editing starts only for styled text.
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(c->SelectObjectByShapeInd(i, true));
        settle();
        const bool styled = c->GetSelectedShapeController()->IsStyledTextable();
        edit->startTextEditingInPos(0);
        EXPECT_EQ(edit->textEditingMode(), styled) << i;
        edit->finishTextEditing();
        settle();
    }
}

TEST_F(ShapeTextEditing, TapCountsOnTheVirtualClock)
{
    openShapes();
    editTitle();
    const pg::Point p1 = pointAt(1);
    // One tap: the caret moves only after 0.4 s.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    tapOnce(p1);
    EXPECT_TRUE(edit->tapActionPending());
    clock.advance(0.39);
    settle();
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 6u);
    clock.advance(0.02);
    settle();
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 1u);
    EXPECT_EQ(edit->textSelection().Length(), 0u);
    clock.advance(1);
    settle();
    // Two taps: the word 0.2 s after the second.
    tapOnce(p1);
    clock.advance(0.1);
    settle();
    tapOnce(p1);
    clock.advance(0.19);
    settle();
    EXPECT_EQ(edit->textSelection().Length(), 0u);
    clock.advance(0.02);
    settle();
    EXPECT_EQ(edit->currentTextSelection().location, 0);
    EXPECT_EQ(edit->currentTextSelection().length, 6);
    EXPECT_TRUE(slide->textCursor()->selectionMode());
    EXPECT_FALSE(slide->textCursor()->selectionAnchorLayer()->isHidden());
    EXPECT_FALSE(slide->textCursor()->isCursorVisible());
    // The edit menu shows for the selection, with Copy and Cut.
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    std::vector<std::u16string> titles = pf::MenuController::shared().visibleTitles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), u"Copy"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), u"Cut"), titles.end());
    clock.advance(1);
    settle();
    // Three taps: the paragraph at once.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(2, 2), false);
    tapOnce(p1);
    clock.advance(0.1);
    tapOnce(p1);
    clock.advance(0.1);
    tapOnce(p1);
    EXPECT_FALSE(edit->tapActionPending());
    EXPECT_EQ(edit->currentTextSelection().location, 0);
    EXPECT_GE(edit->currentTextSelection().length, 6);
    clock.advance(1);
    settle();
    // A second tap with nothing pending (its first tap's action skipped
    // under the held tap lock) does nothing.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(4, 4), false);
    edit->tapCountTimerLock().lock();
    tapOnce(p1);
    EXPECT_FALSE(edit->tapActionPending());
    edit->tapCountTimerLock().unlock();
    clock.advance(0.1);
    tapOnce(p1);
    clock.advance(1);
    settle();
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 4u);
    EXPECT_EQ(edit->textSelection().Length(), 0u);
}

TEST_F(ShapeTextEditing, TypingWhileTheWorkLockIsBusyIsKeptInOrder)
{
    openShapes();
    editTitle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    LockHolder holder(screen->workThreadLock());
    pf::Driver::text(u"ab");
    pf::Driver::text(u"c");
    edit->deleteBackward();
    pf::Driver::text(u"d");
    clock.advance(0.2);
    settle();
    EXPECT_EQ(edit->pendingEdits(), 4u);
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 9u);
    holder.release();
    clock.advance(0.1);
    settle();
    EXPECT_EQ(edit->pendingEdits(), 0u);
    EXPECT_EQ(text(), u"Shapesabd\u000b");
}

TEST_F(ShapeTextEditing, FinishingWhileTheLockIsBusyIsQueuedWithTheKeptTyping)
{
    openShapes();
    editTitle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    const size_t before = undoCount();
    LockHolder holder(screen->workThreadLock());
    pf::Driver::text(u"!");
    EXPECT_EQ(edit->pendingEdits(), 1u);
    edit->finishTextEditing();
    EXPECT_FALSE(edit->textEditingMode());
    EXPECT_EQ(edit->pendingEdits(), 0u);
    holder.release();
    settle();
    EXPECT_EQ(undoCount(), before + 1);
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    EXPECT_EQ(text(), u"Shapes!");
}

TEST_F(ShapeTextEditing, UndoWhileTheLockIsBusyComesAfterTheTypingsStep)
{
    // Ctrl+Z in the editing while a save or an edit holds the work lock:
    // the typing's step is recorded on the queue, and the undo follows it
    // there, taking back that step; Ctrl+Shift+Z restores it.
    openShapes();
    std::vector<std::string> lines;
    PrezmoViewController::setEditListener([&](const std::string& l) { lines.push_back(l); });
    editTitle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    LockHolder holder(screen->workThreadLock());
    pf::Driver::text(u" WW");
    pf::Driver::key("z", pf::KeyModifierControl);
    EXPECT_FALSE(edit->textEditingMode());
    holder.release();
    settle();
    PrezmoViewController::setEditListener(nullptr);
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    EXPECT_EQ(text(), u"Shapes");
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_EQ(screen->screenUndoManager()->redoCount(), 1u);
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("failed"), std::string::npos) << l;
    pf::Driver::key("z", pf::KeyModifierControl | pf::KeyModifierShift);
    settle();
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    EXPECT_EQ(text(), u"Shapes WW");
}

TEST_F(ShapeTextEditing, AnotherSlideSelectedWhileEditingRecordsTheTyping)
{
    // A tap on another slide of the filmstrip while a title is edited: the
    // typing is its step (the document dirty, so that leaving saves it),
    // which undo takes back.
    openShapes();
    editTitle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    const size_t before = undoCount();
    pf::Driver::text(u"Z");
    screen->selectSlide(1);
    settle();
    EXPECT_FALSE(edit->textEditingMode());
    EXPECT_EQ(c->GetSelectedSlideIndex(), 1);
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_TRUE(c->IsDirty());
    screen->screenUndoManager()->undo();
    settle();
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    EXPECT_EQ(text(), u"Shapes");
}

TEST_F(ShapeTextEditing, AnotherShapeWithTextIsSelectedLaterOrEditedAtADoubleTap)
{
    openShapes();
    const pg::Point square = shapeCentre(3);
    ASSERT_TRUE(c->SelectObjectByShapeInd(3, true));
    const bool styled = c->GetSelectedShapeController()->IsStyledTextable();
    c->SelectObjectByShapeInd(-1, true);
    settle();
    ASSERT_TRUE(styled); // LibreOffice gives the square a text body
    editTitle();
    const size_t before = undoCount();
    // One tap on the square: still editing the title for 0.5 s, then the
    // square is selected and the editing ended (nothing typed: no step).
    tapOnce(square);
    EXPECT_TRUE(edit->textEditingMode());
    EXPECT_TRUE(slide->editModeShapeSelectionPending());
    clock.advance(0.6);
    settle();
    EXPECT_FALSE(edit->textEditingMode());
    EXPECT_EQ(c->GetSelectedShapeIndex(), 3);
    EXPECT_EQ(undoCount(), before);
    clock.advance(1);
    settle();
    // A double tap on the square while the title is edited: the title's
    // typing is one step and the square is edited now.
    c->SelectObjectByShapeInd(-1, true);
    settle();
    editTitle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 6), false);
    pf::Driver::text(u"x");
    tapOnce(square);
    clock.advance(0.1);
    tapOnce(square);
    clock.advance(1);
    settle();
    EXPECT_TRUE(edit->textEditingMode());
    EXPECT_EQ(c->GetSelectedShapeIndex(), 3);
    EXPECT_TRUE(c->GetSelectedShapeController()->IsTextEditing());
    EXPECT_EQ(undoCount(), before + 1);
    edit->finishTextEditing();
    settle();
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    EXPECT_EQ(text(), u"Shapesx");
}

TEST_F(ShapeTextEditing, ClipboardCutAndPaste)
{
    openShapes();
    editTitle();
    // Cut of a backward selection: the caret at its lower end.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(6, 3), false);
    edit->clipboardCut();
    EXPECT_EQ(text(), u"Sha\u000b");
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 3u);
    EXPECT_TRUE(edit->canPerformAction("paste", nullptr));
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 0), false);
    edit->clipboardPaste();
    EXPECT_EQ(text(), u"pesSha\u000b");
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 3u);
}


// Text "one two three" in the title, edited, the keyboard up.
class ShapeTextTouches : public ShapeTextEditing
{
protected:
    void SetUp() override
    {
        ShapeTextEditing::SetUp();
        openShapes();
        editTitle();
        edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 6), false);
        edit->insertText(u"one two three");
        settle();
        ASSERT_EQ(text(), u"one two three\u000b");
    }
    // A finger resting past the scroll view's hold, below the long press.
    void press(pg::Point p)
    {
        pf::Driver::touchDown(0, win(p));
        clock.advance(0.2);
        settle();
    }
    void move(pg::Point p) { pf::Driver::touchMove(0, win(p)), settle(); }
    pg::Point markerCentre(pf::Layer* l)
    {
        // The markers as the screen shows them now.
        edit->displayNow();
        const pg::Rect f = l->frame();
        return edit->convertPointToView(pg::Point{f.x + f.w / 2, f.y + f.h / 2}, slide);
    }
};

TEST_F(ShapeTextTouches, MarkerDragPastTheOtherEndFlipsTheHeads)
{
    // "two" selected by a double tap.
    tapOnce(pointAt(5));
    clock.advance(0.1);
    tapOnce(pointAt(5));
    clock.advance(0.3);
    settle();
    ASSERT_EQ(edit->currentTextSelection().location, 4);
    ASSERT_EQ(edit->currentTextSelection().length, 3);
    PrezmoTextCursor& cursor = *slide->textCursor();
    ASSERT_TRUE(cursor.selectionMode());
    EXPECT_FALSE(cursor.markersFlipped());
    clock.advance(1);
    settle();
    // The cursor marker (at 7) dragged to 1: past the anchor at 4.
    press(markerCentre(cursor.selectionCursorLayer()));
    EXPECT_TRUE(cursor.markerCaptured());
    EXPECT_EQ(cursor.capturedMarker(), PrezmoTextCursor::kCursorMarker);
    move(pointAt(9));
    EXPECT_EQ(edit->textSelection().m_anchor, 4u);
    EXPECT_EQ(edit->textSelection().m_active, 9u);
    EXPECT_FALSE(cursor.markersFlipped());
    move(pointAt(1));
    EXPECT_EQ(edit->textSelection().m_anchor, 4u);
    EXPECT_EQ(edit->textSelection().m_active, 1u);
    EXPECT_TRUE(cursor.markersFlipped());
    EXPECT_TRUE(cursor.selectionCursorLayer()->animationForKey("flipCursorAnimation"));
    // The loupe followed the moving end.
    EXPECT_TRUE(edit->isMagnifierOn());
    ASSERT_TRUE(edit->prezmoMagnifier());
    EXPECT_TRUE(edit->prezmoMagnifier()->isSelectionLoupe());
    up(pointAt(1));
    EXPECT_FALSE(cursor.markerCaptured());
    EXPECT_FALSE(edit->isMagnifierOn());
    // Lifting the finger is no tap: the selection stays.
    clock.advance(1);
    settle();
    EXPECT_EQ(edit->currentTextSelection().location, 1);
    EXPECT_EQ(edit->currentTextSelection().length, 3);
    EXPECT_TRUE(cursor.selectionMode());
    // Grabbing the anchor marker exchanges the ends: the dragged end is the
    // cursor end, and the heads turn over at once, without animation.
    const bool flipped = cursor.markersFlipped();
    press(markerCentre(cursor.selectionAnchorLayer()));
    EXPECT_EQ(cursor.capturedMarker(), PrezmoTextCursor::kAnchorMarker);
    EXPECT_NE(cursor.markersFlipped(), flipped);
    EXPECT_EQ(edit->textSelection().m_anchor, 1u);
    EXPECT_EQ(edit->textSelection().m_active, 4u);
    up(markerCentre(cursor.selectionAnchorLayer()));
}

TEST_F(ShapeTextTouches, DoubleTapAndDragKeepsTheFirstWord)
{
    tapOnce(pointAt(5));
    clock.advance(0.1);
    press(pointAt(5));
    move(pointAt(6));
    EXPECT_TRUE(edit->doubleTapAndMove());
    EXPECT_FALSE(edit->tapActionPending());
    // Inside the word: the word stays selected.
    EXPECT_EQ(edit->currentTextSelection().location, 4);
    EXPECT_EQ(edit->currentTextSelection().length, 3);
    // To the right: from the word's start; to the left: from its end.
    move(pointAt(10));
    EXPECT_EQ(edit->textSelection().m_anchor, 4u);
    EXPECT_EQ(edit->textSelection().m_active, 10u);
    move(pointAt(1));
    EXPECT_EQ(edit->textSelection().m_anchor, 7u);
    EXPECT_EQ(edit->textSelection().m_active, 1u);
    up(pointAt(1));
    EXPECT_FALSE(edit->doubleTapAndMove());
    EXPECT_FALSE(edit->autoscrollTimerRunning());
}

TEST_F(ShapeTextTouches, MovesAreDroppedWhileIgnoredAndATouchThatStartsEditingBlocksTheLongPress)
{
    tapOnce(pointAt(5));
    clock.advance(0.1);
    press(pointAt(5));
    edit->setIgnoreTouchesMoved(true);
    move(pointAt(10));
    EXPECT_FALSE(edit->doubleTapAndMove());
    up(pointAt(10));
    EXPECT_FALSE(edit->ignoreTouchesMoved());
    clock.advance(1);
    settle();
    // The touch that starts editing: the long press is off until it ends.
    edit->finishTextEditing();
    settle();
    tapOnce(title);
    clock.advance(0.1);
    press(title);
    EXPECT_TRUE(edit->textEditingMode());
    EXPECT_TRUE(edit->disableLongPressGesture());
    up(title);
    EXPECT_FALSE(edit->disableLongPressGesture());
}

TEST_F(ShapeTextTouches, LongPressShowsACaretLoupeAndOutsideTheShapeFinishes)
{
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 0), false);
    press(pointAt(2));
    clock.advance(0.4);
    settle();
    ASSERT_TRUE(edit->isMagnifierOn());
    EXPECT_FALSE(edit->prezmoMagnifier()->isSelectionLoupe());
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 2u);
    Magnifier* loupe = edit->prezmoMagnifier()->magnifier();
    ASSERT_TRUE(loupe);
    EXPECT_TRUE(loupe->magnifierWindow());
    move(pointAt(9));
    EXPECT_EQ(edit->currentTextSelectionCursorPos(), 9u);
    up(pointAt(9));
    EXPECT_FALSE(edit->isMagnifierOn());
    EXPECT_FALSE(slide->textCursor()->selectionMode());
    // The edit menu may show for the caret now.
    EXPECT_TRUE(edit->singleClipboardSelection());
    clock.advance(1);
    settle();
    // A press beside every shape ends the editing.
    const pg::Rect a = slide->slideArea();
    press(pg::Point{a.x + 3, a.y + 3});
    clock.advance(0.5);
    settle();
    up(pg::Point{a.x + 3, a.y + 3});
    EXPECT_FALSE(edit->textEditingMode());
    EXPECT_FALSE(edit->isMagnifierOn());
}

TEST_F(ShapeTextTouches, DesktopCaretKeys)
{
    const unsigned shift = pf::KeyModifierShift;
    struct Case
    {
        uint32_t anchor, cursor;
        const char* key;
        unsigned modifiers;
        uint32_t toAnchor, to;
    } cases[] = {{5, 5, "Left", 0, 4, 4},      {0, 0, "Left", 0, 0, 0},       {5, 5, "Right", 0, 6, 6},
                 {13, 13, "Right", 0, 13, 13}, {7, 4, "Left", 0, 4, 4},       {7, 4, "Right", 0, 7, 7},
                 {5, 5, "Home", 0, 0, 0},      {5, 5, "End", 0, 13, 13},
                 // Shift moves the active end from the anchor.
                 {5, 5, "Right", shift, 5, 6}, {7, 4, "Left", shift, 7, 3},   {7, 4, "Right", shift, 7, 5},
                 {5, 5, "Home", shift, 5, 0},  {5, 5, "End", shift, 5, 13},  {0, 0, "Left", shift, 0, 0},
                 // Other modifiers are not caret keys.
                 {5, 5, "Right", pf::KeyModifierAlt, 5, 5}};
    for (const Case& k : cases)
    {
        edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(k.anchor, k.cursor), false);
        pf::Driver::key(k.key, k.modifiers);
        EXPECT_EQ(edit->textSelection().m_anchor, k.toAnchor) << k.key << " " << k.anchor << " " << k.cursor;
        EXPECT_EQ(edit->textSelection().m_active, k.to) << k.key << " " << k.anchor << " " << k.cursor;
    }
    EXPECT_EQ(text(), u"one two three\u000b");
}

TEST_F(ShapeTextTouches, DesktopDeleteTakesTheNextCharacterOrTheSelection)
{
    struct Case
    {
        uint32_t anchor, cursor;
        const char16_t* after;
        uint32_t at;
    } cases[] = {{0, 0, u"ne two three\u000b", 0},
                 {2, 2, u"netwo three\u000b", 2},
                 {5, 3, u"net three\u000b", 3},
                 // At the text's end its closing mark stays.
                 {9, 9, u"net three\u000b", 9}};
    for (const Case& k : cases)
    {
        edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(k.anchor, k.cursor), false);
        pf::Driver::key("Delete", 0);
        settle();
        EXPECT_EQ(text(), k.after) << k.anchor << " " << k.cursor;
        EXPECT_EQ(edit->textSelection().m_active, k.at) << k.anchor << " " << k.cursor;
        EXPECT_EQ(edit->textSelection().Length(), 0u);
    }
}

TEST_F(ShapeTextTouches, DesktopUpAndDownMoveByLines)
{
    // Three lines on the left-aligned title: the short middle one shares
    // the others' first three characters, so a place keeps its offset from
    // line to line. Lines start at 0, 14 and 18; the closing mark is at 31.
    const std::u16string lines = u"one two three\none\none two three";
    const unsigned shift = pf::KeyModifierShift;
    struct Case
    {
        uint32_t anchor, cursor;
        const char* keys; // in order, separated by spaces
        unsigned modifiers;
        uint32_t toAnchor, to;
    } cases[] = {// From the middle line, at the same x.
                 {15, 15, "Down", 0, 19, 19},
                 {15, 15, "Up", 0, 1, 1},
                 // From the first line up: the text's start; from the last
                 // line down: its end, before the closing mark.
                 {5, 5, "Up", 0, 0, 0},
                 {20, 20, "Down", 0, 31, 31},
                 {2, 2, "Down", 0, 16, 16},
                 {20, 20, "Up", 0, 16, 16},
                 // Past the short line's end: before its paragraph mark.
                 {9, 9, "Down", 0, 17, 17},
                 // A run of Up or Down keeps the x where it began...
                 {9, 9, "Down Down", 0, 27, 27},
                 {27, 27, "Up Up", 0, 9, 9},
                 // ... which another move or typing forgets.
                 {9, 9, "Down Left Down", 0, 20, 20},
                 {9, 9, "Down Backspace Down", 0, 19, 19},
                 // Shift moves the active end from the anchor.
                 {2, 2, "Down", shift, 2, 16},
                 {20, 20, "Up", shift, 20, 16},
                 {9, 9, "Down Down", shift, 9, 27},
                 {25, 16, "Down", shift, 25, 20},
                 {5, 5, "Up", shift, 5, 0},
                 {20, 20, "Down", shift, 20, 31},
                 // Without Shift a selection collapses where its active end
                 // moves to.
                 {2, 16, "Down", 0, 20, 20},
                 {20, 2, "Down", 0, 16, 16},
                 {2, 16, "Up", 0, 2, 2}};
    for (const Case& k : cases)
    {
        edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, uint32_t(text().size() - 1)), false);
        edit->insertText(lines);
        settle();
        ASSERT_EQ(text(), u"one two three\rone\rone two three\u000b");
        edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(k.anchor, k.cursor), false);
        const std::string keys = k.keys;
        for (size_t at = 0; at < keys.size();)
        {
            const size_t end = std::min(keys.find(' ', at), keys.size());
            const std::string key = keys.substr(at, end - at);
            pf::Driver::key(key, key == "Backspace" ? 0 : k.modifiers);
            settle();
            at = end + 1;
        }
        EXPECT_EQ(edit->textSelection().m_anchor, k.toAnchor) << k.keys << " " << k.anchor << " " << k.cursor;
        EXPECT_EQ(edit->textSelection().m_active, k.to) << k.keys << " " << k.anchor << " " << k.cursor;
    }
}

TEST_F(ShapeTextTouches, DesktopUpAndDownCrossLineBreaksAndWrappedLines)
{
    // A line break (Shift+Return's character) starts a line as a paragraph
    // does.
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, 13), false);
    edit->insertText(u"one two\u000bone two");
    settle();
    ASSERT_EQ(text(), u"one two\u000bone two\u000b");
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(5, 5), false);
    pf::Driver::key("Down", 0);
    EXPECT_EQ(edit->textSelection().m_active, 13u);
    pf::Driver::key("Up", 0);
    EXPECT_EQ(edit->textSelection().m_active, 5u);

    // A text too long for the title's width wraps: Down goes to the next
    // line laid out, at the caret's x, and Up comes back.
    std::u16string words;
    for (int i = 0; i < 12; ++i)
        words += u"alpha beta gamma ";
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(0, uint32_t(text().size() - 1)), false);
    edit->insertText(words);
    settle();
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(8, 8), false);
    const pg::Point from = pointAt(8);
    pf::Driver::key("Down", 0);
    const uint32_t below = edit->textSelection().m_active;
    const pg::Point to = pointAt(int(below));
    EXPECT_GT(to.y, from.y + 5);
    EXPECT_LT(below, words.size());
    // The nearest character boundary: within a character's width.
    EXPECT_NEAR(to.x, from.x, 15);
    pf::Driver::key("Up", 0);
    EXPECT_EQ(edit->textSelection().m_active, 8u);
}

TEST_F(ShapeTextTouches, TheMenuWaitsForABusyLockAndComesFromAnotherThread)
{
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(4, 7), true);
    edit->updateSelectionsRect();
    edit->hideClipboardUI();
    pf::RecursiveLock& lock = screen->workThreadLock();
    std::atomic<bool> done{false};
    // As a save's end asks for it: from its thread, holding the lock, the
    // caller waiting while the main thread shows it (here: retries).
    std::thread saver([&] {
        std::lock_guard<pf::RecursiveLock> held(lock);
        screen->pointViewOutlet()->showClipboardUIIfNeeded();
        done = true;
    });
    while (!done)
        pf::RunLoop::main().runUntilIdle();
    saver.join();
    EXPECT_FALSE(pf::MenuController::shared().isMenuVisible());
    EXPECT_TRUE(edit->showClipboardUIRetryPending());
    clock.advance(0.31);
    settle();
    EXPECT_FALSE(edit->showClipboardUIRetryPending());
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
}

TEST_F(ShapeTextTouches, SelectAllAndSelectFromTheMenu)
{
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(5, 5), false);
    EXPECT_TRUE(edit->canPerformAction("select", nullptr));
    EXPECT_TRUE(edit->performAction("select", nullptr));
    EXPECT_EQ(edit->currentTextSelection().location, 4);
    EXPECT_EQ(edit->currentTextSelection().length, 3);
    // With a selection neither is offered.
    EXPECT_FALSE(edit->canPerformAction("selectAll", nullptr));
    edit->setSelectedRangeIsInitialSelection(iPhoneTextRange(2, 2), false);
    EXPECT_TRUE(edit->performAction("selectAll", nullptr));
    EXPECT_EQ(edit->currentTextSelection().location, 0);
    EXPECT_EQ(edit->currentTextSelection().length, 13);
}

TEST_F(ShapeTextEditing, RestoredSelectionAndTheSavedState)
{
    auto archive = [](int pos, int length) {
        pf::KeyedArchiver a;
        a.encodeInt32("SelectedSlideIndexKey", 0);
        a.encodeDouble("ZoomFactor", 1);
        a.encodeInt32("SelectedShapeIndexKey", 0);
        a.encodeInt32("TextEditCursorPosKey", pos);
        a.encodeInt32("TextEditSelectionLengtKey", length);
        return a.finishEncoding();
    };
    struct Case
    {
        int pos, length;
        bool editing;
        int location, selected;
        bool markers;
    } cases[] = {
        {2, 3, true, 2, 3, true},   // a selection
        {4, 0, true, 4, 0, false},  // length 0: a caret only
        {99, 5, true, 6, 0, false}, // past the text: cut to its end
        {-1, -1, false, 0, 0, false},
    };
    for (const Case& k : cases)
    {
        open(kShapes, archive(k.pos, k.length));
        slide = screen->pointViewOutlet()->slideView();
        edit = slide->editView();
        EXPECT_EQ(edit->textEditingMode(), k.editing) << k.pos;
        if (!k.editing)
            continue;
        EXPECT_EQ(edit->currentTextSelection().location, k.location) << k.pos;
        EXPECT_EQ(edit->currentTextSelection().length, k.selected) << k.pos;
        EXPECT_EQ(slide->textCursor()->selectionMode(), k.markers) << k.pos;
    }
    // Saved while editing: the caret and length; else -1 and -1.
    open(kShapes, archive(2, 3));
    auto saved = [&] {
        pf::KeyedArchiver out;
        screen->saveStateWithCoder(out);
        pf::KeyedUnarchiver in(out.finishEncoding());
        return std::make_pair(in.decodeInt32("TextEditCursorPosKey"), in.decodeInt32("TextEditSelectionLengtKey"));
    };
    EXPECT_EQ(saved(), std::make_pair(2, 3));
    screen->pointViewOutlet()->slideView()->finishTextEditing();
    settle();
    EXPECT_EQ(saved(), std::make_pair(-1, -1));
}

TEST_F(ShapeTextEditing, KeyboardInEitherOrientationAndNoDrawingWhileTheLockIsBusy)
{
    openShapes();
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    settle();
    // Portrait: the keyboard comes with the editing, whatever the argument
    // says.
    edit->startTextEditingInPosWithoutKeyboard(1, false);
    EXPECT_TRUE(edit->textEditingMode());
    EXPECT_TRUE(edit->isFirstResponder());
    // Busy lock: the redraw draws nothing (no new layout); the next one
    // after the lock is free draws.
    MfiPhoneGdiDeviceDriver* before = edit->deviceDriver();
    ASSERT_TRUE(before);
    LockHolder holder(screen->workThreadLock());
    edit->displayNow();
    EXPECT_EQ(edit->deviceDriver(), before);
    holder.release();
    edit->displayNow();
    EXPECT_NE(edit->deviceDriver(), before);
    edit->finishTextEditing();
    settle();
    // Landscape: always the keyboard.
    pf::Application::shared().setStatusBarOrientation(pf::InterfaceOrientation::LandscapeRight);
    ASSERT_TRUE(c->SelectObjectByShapeInd(0, true));
    settle();
    edit->startTextEditingInPosWithoutKeyboard(1, true);
    EXPECT_TRUE(edit->isFirstResponder());
    edit->finishTextEditing();
    settle();
    EXPECT_FALSE(edit->isFirstResponder());
    pf::Application::shared().setStatusBarOrientation(pf::InterfaceOrientation::Portrait);
}

// -- The text cursor alone --------------------------------------------------------------------

class TextCursor : public PrezmoScreen
{
};

TEST_F(TextCursor, GeometryHitTestsAndFlips)
{
    pf::Ref<pf::View> view = pf::View::create<pf::View>(pg::Rect{0, 0, 400, 400});
    window->addSubview(view);
    pf::Ref<PrezmoTextCursor> cursor = PrezmoTextCursor::initForView(*view);
    EXPECT_TRUE(cursor->cursorLayer()->isHidden());
    // A caret box 10.7 high: a caret layer 16 tall, markers 42 tall.
    const pg::Rect box{-20, -5, 2, 10.7};
    cursor->drawCursorInRect(box, pg::Point{100, 100}, 0);
    EXPECT_EQ(cursor->cursorLayer()->bounds().h, 16);
    EXPECT_EQ(cursor->cursorLayer()->bounds().w, 8);
    EXPECT_FALSE(cursor->cursorLayer()->isHidden());
    // Re-placed, the caret starts fully shown again.
    clock.advance(0.3);
    cursor->drawCursorInRect(box, pg::Point{100, 100}, 0);
    EXPECT_DOUBLE_EQ(cursor->cursorLayer()->presentationValue("opacity").number(), 1.0);

    cursor->setSelectionModeIsInitialSelection(true, true);
    EXPECT_FALSE(cursor->isCursorVisible());
    cursor->drawSelectionAnchorInRect(box, pg::Point{100, 100}, 0);
    cursor->drawSelectionCursorInRect(box, pg::Point{100, 100}, 0);
    EXPECT_EQ(cursor->selectionAnchorLayer()->bounds().h, 42);
    EXPECT_DOUBLE_EQ(cursor->selectionAnchorLayer()->anchorPoint().y, 1 - 8.0 / 42);
    // Both markers at the same place: equal distances choose the cursor's.
    const pg::Rect f = cursor->selectionCursorLayer()->frame();
    const pg::Point mid{f.x + f.w / 2, f.y + f.h / 2};
    EXPECT_EQ(cursor->getMarkerForPoint(mid), PrezmoTextCursor::kCursorMarker);
    EXPECT_EQ(cursor->getMarkerForPoint(pg::Point{f.x - 4, f.y + 1}), PrezmoTextCursor::kCursorMarker);
    EXPECT_EQ(cursor->getMarkerForPoint(pg::Point{f.x - 6, f.y + 1}), PrezmoTextCursor::kNoMarker);
    // Capturing the anchor marker flips at once; the cursor marker not.
    cursor->setMarkerCapturedAndMarkerForDragging(true, PrezmoTextCursor::kCursorMarker);
    EXPECT_FALSE(cursor->markersFlipped());
    cursor->setMarkerCapturedAndMarkerForDragging(true, PrezmoTextCursor::kAnchorMarker);
    EXPECT_TRUE(cursor->markersFlipped());
    EXPECT_TRUE(cursor->selectionAnchorLayer()->animationKeys().empty());
    // An initial selection unflips, even in selection mode.
    cursor->setSelectionModeIsInitialSelection(true, true);
    EXPECT_FALSE(cursor->markersFlipped());
    // An animated flip turns both layers in 0.25 s.
    cursor->flipSelectionMarkersAnimated(true, true);
    EXPECT_TRUE(cursor->markersFlipped());
    EXPECT_TRUE(cursor->selectionAnchorLayer()->animationForKey("flipAnchorAnimation"));
    EXPECT_TRUE(cursor->selectionCursorLayer()->animationForKey("flipCursorAnimation"));
    cursor->setSelectionModeIsInitialSelection(false, false);
    EXPECT_TRUE(cursor->selectionAnchorLayer()->isHidden());
    EXPECT_TRUE(cursor->isCursorVisible());
    EXPECT_EQ(cursor->getMarkerForPoint(mid), PrezmoTextCursor::kNoMarker);
    cursor.reset();
    EXPECT_TRUE(view->layer().sublayers().empty());
    view->removeFromSuperview();
}

} // namespace prezmo_screen_test
