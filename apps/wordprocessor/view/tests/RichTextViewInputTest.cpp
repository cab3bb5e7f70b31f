// The rich-text view's input on the virtual clock, driven as the platform
// delivers it: typed text, deletions, replacements and marked text as edit
// requests (queued in order while another thread holds the work-thread
// lock), the text-input answers, the tap timers, the long press, marker
// drags with autoscroll, the placeholder keyboard, the edit menu, and the
// hidden text view that hands the correction prompt over.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/view/CustomTextView.h"
#include "apps/wordprocessor/view/RichTextView.h"
#include "apps/wordprocessor/view/rOza_CustomTextView.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfMenuController.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfPasteboard.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>

namespace wp_rich_text_input_test {

// The application's folders (the general pasteboard) in a folder of this
// run's own, set before anything asks for them.
const bool g_inputHome = zvtest::useTempHome("zv-wp-input");

using namespace ORX::SC_App;
using ORX::SCEngine::SC_CursorRange;

class InputDocument : public ScribentDocument
{
public:
    explicit InputDocument(std::unique_ptr<ORX::SCEngine::Scribent_DOM> dom) { m_dom = std::move(dom); }
};

// The screen around the view: its lock, its controller, and the stand-in
// for the screen's changeTextInRange:withText:, which records each request
// and performs it through the controller.
class InputScreen : public RichTextViewController, public ScribentControllerContainer
{
public:
    pf::RecursiveLock& workThreadLock() override { return lock; }
    ScribentController* controller() override { return &wp; }
    ScribentWordView* wordView() override { return view.get(); }
    void registerUndoOperation() override {}
    void resetUndoOperationStack() override {}
    bool isKeyboardAppears() override { return keyboardAppears; }
    void changeTextInRangeWithText(uint32_t location, uint32_t length, const std::u16string& text) override
    {
        requests.push_back({location, length, text});
        ScribentWorkLock held(lock);
        if (location != EditRequest::kNotFound)
        {
            wp.SetSelectedRange(SC_CursorRange(location, location + length));
            view->updateUIState();
        }
        if (text.empty())
            wp.Backspace();
        else if (text == u"\n")
            wp.InsertParagraph();
        else
            wp.ReplaceOrInsertText(text, view->GetSelectionForReplacement());
        // The layout moved the caret past the edit.
        view->updateCursor();
    }

    struct Request
    {
        uint32_t location, length;
        std::u16string text;
    };
    pf::RecursiveLock lock;
    ScribentController wp;
    pf::Ref<RichTextView> view;
    std::vector<Request> requests;
    bool keyboardAppears = false;
};

// Another thread holds the lock until release().
class LockHolder
{
public:
    explicit LockHolder(pf::RecursiveLock& lock)
        : m_thread([this, &lock] {
              lock.lock();
              m_taken = true;
              while (!m_done)
                  std::this_thread::yield();
              lock.unlock();
          })
    {
        while (!m_taken)
            std::this_thread::yield();
    }
    ~LockHolder() { release(); }
    void release()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_taken{false}, m_done{false};
    std::thread m_thread;
};

class WpRichTextInput : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    }
    void SetUp() override { open("Alpha beta gamma\nSecond paragraph here\nThird one"); }
    void open(const std::string& text, float zoom = 0)
    {
        close();
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        auto builder = zvwp::DocumentBuilder();
        size_t from = 0;
        for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            builder.Paragraph(text.substr(from, nl - from));
        builder.Paragraph(text.substr(from));
        doc.reset(new InputDocument(builder.Build()));
        screen.reset(new InputScreen);
        screen->view = pf::View::create<RichTextView>(pg::Rect{0, 0, 320, 400});
        screen->view->doInit();
        screen->view->setViewController(screen.get());
        if (zoom > 0)
            screen->view->setZoom(zoom);
        screen->wp.SetWorkThreadLock(&screen->lock);
        screen->wp.SetContainer(screen.get());
        {
            ScribentWorkLock held(screen->lock);
            screen->view->reloadDocument(doc.get());
            screen->wp.SetDocument(doc.get());
        }
        window->addSubview(screen->view);
        pf::Driver::runUntilIdle();
    }
    void close()
    {
        if (screen)
        {
            {
                ScribentWorkLock held(screen->lock);
                screen->wp.Reset();
                screen->view->reset();
            }
            screen->view->removeFromSuperview();
            screen.reset();
        }
        window.reset();
        pf::MenuController::shared().reset();
        pf::Keyboard::shared().reset();
        pf::RunLoop::main().runUntilIdle();
    }
    void TearDown() override
    {
        close();
        pf::Clock::install(nullptr);
    }
    RichTextView& view() { return *screen->view; }
    std::string text() { return zvwp::StoryText(doc->GetDom()->MainTextStory()); }
    SC_CursorRange selection() { return view().SelectedRange(); }
    // A point inside the character at pos (window coordinates).
    pg::Point at(int pos)
    {
        ORX::RTEngine::Point<ORX::RTEngine::kViewSpace> p;
        view().ViewAdapter()->DocPosToXyPos_MainText(pos, p);
        return pg::Point{double(p.x) + 3, double(p.y) + 5};
    }
    void select(uint32_t a, uint32_t b)
    {
        ScribentWorkLock held(screen->lock);
        view().setSelectedRange(SC_CursorRange(a, b));
        view().updateCursor();
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::unique_ptr<InputDocument> doc;
    std::unique_ptr<InputScreen> screen;
};

TEST_F(WpRichTextInput, PositionsRangesAndWrongArguments)
{
    RichTextView& v = view();
    const ZVTextPosition p3(3), p9(9);
    EXPECT_EQ(6, v.offsetFromPosition(p3, p9));
    EXPECT_EQ(6, v.offsetFromPosition(p9, p3));
    EXPECT_EQ(pf::TextComparison::Ascending, v.comparePosition(p3, p9));
    EXPECT_EQ(pf::TextComparison::Descending, v.comparePosition(p9, p3));
    EXPECT_EQ(0, v.beginningOfDocument()->offset());
    EXPECT_EQ(doc->GetDom()->MainTextStory().GetDocText().GetNumChars(),
              uint32_t(static_cast<ZVTextPosition&>(*v.endOfDocument()).value()));
    EXPECT_EQ(5, static_cast<ZVTextPosition&>(*v.positionFromPosition(p3, 2)).value());
    // Arguments of the wrong class.
    const pf::TextPosition plain(3);
    const pf::TextRange plainRange(pf::TextPosition::at(0), pf::TextPosition::at(4));
    EXPECT_EQ(nullptr, v.positionFromPosition(plain, 1));
    EXPECT_EQ(nullptr, v.textRangeFromPosition(plain, p3));
    EXPECT_EQ(pf::TextComparison::Same, v.comparePosition(plain, p3));
    EXPECT_EQ(u"", v.textInRange(plainRange));
    const pg::Rect fixed = v.firstRectForRange(plainRange);
    EXPECT_EQ(20, fixed.x);
    EXPECT_EQ(40, fixed.y);
    EXPECT_EQ(50, fixed.w);
    EXPECT_EQ(20, fixed.h);
    const pg::Rect zero = v.caretRectForPosition(plain);
    EXPECT_EQ(0, zero.w + zero.h + zero.x + zero.y);
    // Text: from -1 a line feed first; the paragraph mark just before the
    // caret reads as a line feed, another stays U+2029.
    EXPECT_EQ(u"\nAlpha", v.textInRange(ZVTextRange(-1, 5)));
    EXPECT_EQ(u"", v.textInRange(ZVTextRange(4, 4)));
    select(17, 17);
    EXPECT_EQ(u"gamma\nSecond", v.textInRange(ZVTextRange(11, 23)));
    select(3, 3);
    EXPECT_EQ(u"gamma\u2029Second", v.textInRange(ZVTextRange(11, 23)));
    // The caret rectangle at 0 and at 1 is the same.
    const pg::Rect c0 = v.caretRectForPosition(ZVTextPosition(0)), c1 = v.caretRectForPosition(ZVTextPosition(1));
    EXPECT_EQ(c0.x, c1.x);
    EXPECT_EQ(c0.y, c1.y);
    EXPECT_EQ(c0.h, c1.h);
    EXPECT_GT(c0.h, 0);
    EXPECT_TRUE(v.hasText());
    EXPECT_EQ(2, v.autocapitalizationType());
    // The keyboard's styling: black, the text's whole-point size times the
    // zoom.
    const RichTextView::TextStyling styling = v.textStylingAtPosition(p3);
    EXPECT_EQ(0.0, styling.color.r);
    EXPECT_EQ(1.0, styling.color.a);
    ASSERT_FALSE(styling.font.isNull());
    uint32_t twips = 0;
    {
        ScribentWorkLock held(screen->lock);
        twips = screen->wp.GetFontHeight();
    }
    ASSERT_GT(twips, 0u);
    EXPECT_FLOAT_EQ(float(twips / 20) * v.zoom(), float(styling.font.pointSize()));
}

TEST_F(WpRichTextInput, TypingReachesTheControllerAsRequests)
{
    ASSERT_TRUE(view().becomeFirstResponder());
    select(5, 5);
    pf::Driver::text(u"X");
    EXPECT_EQ("AlphaX beta gamma\nSecond paragraph here\nThird one\n", text());
    EXPECT_EQ(SC_CursorRange(6, 6), selection());
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ("Alpha beta gamma\nSecond paragraph here\nThird one\n", text());
    // A replacement names its range; the selection is what typing replaces.
    view().replaceRange(ZVTextRange(6, 10), u"BETA");
    EXPECT_EQ("Alpha BETA gamma\nSecond paragraph here\nThird one\n", text());
    select(0, 5);
    pf::Driver::text(u"Omega");
    EXPECT_EQ("Omega BETA gamma\nSecond paragraph here\nThird one\n", text());
    ASSERT_EQ(4u, screen->requests.size());
    EXPECT_EQ(EditRequest::kNotFound, screen->requests[0].location);
    EXPECT_EQ(u"", screen->requests[1].text);
    EXPECT_EQ(6u, screen->requests[2].location);
    EXPECT_EQ(4u, screen->requests[2].length);

    // Marked text: composed in place, selected without markers or caret,
    // each new composition replacing the last; unmark leaves the caret at
    // its end.
    select(5, 5);
    pf::Driver::markedText(u"k", 1, 0);
    pf::Driver::markedText(u"ka", 2, 0);
    pf::Driver::markedText(u"kan", 3, 0);
    EXPECT_EQ("Omegakan BETA gamma\nSecond paragraph here\nThird one\n", text());
    ASSERT_TRUE(view().markedTextRange());
    EXPECT_EQ(SC_CursorRange(5, 8), selection());
    EXPECT_FALSE(view().cursor()->GetSelectionMode());
    pf::Driver::unmarkText();
    EXPECT_EQ(nullptr, view().markedTextRange());
    EXPECT_EQ(SC_CursorRange(8, 8), selection());
}

TEST_F(WpRichTextInput, KeystrokesWaitForABusyLockInOrder)
{
    ASSERT_TRUE(view().becomeFirstResponder());
    select(0, 0);
    const std::u16string typed = u"The quick brown fox, 12345 \u00e9\u4e2d.";
    {
        LockHolder holder(screen->lock);
        for (char16_t c : typed)
            pf::Driver::text(std::u16string(1, c));
        pf::Driver::key("Backspace", 0);
        pf::Driver::text(u"!");
        clock.advance(0.35);
        EXPECT_TRUE(screen->requests.empty());
        EXPECT_EQ(typed.size() + 2, view().editQueue().size());
        // Touches are still dropped while busy.
        pf::Driver::tap(at(20), 1);
        EXPECT_FALSE(view().tapTimerPending());
    }
    clock.advance(0.1);
    EXPECT_TRUE(view().editQueue().empty());
    EXPECT_EQ(typed.size() + 2, screen->requests.size());
    EXPECT_EQ("The quick brown fox, 12345 \xc3\xa9\xe4\xb8\xad!Alpha beta gamma\nSecond paragraph here\nThird one\n",
              text());
    EXPECT_EQ(SC_CursorRange(uint32_t(typed.size()), uint32_t(typed.size())), selection());
}

// The window's front end asks for the caret on every turn of its loop and an
// input method may ask for text or a range's rectangle at any time: while a
// command holds the document on the operation queue's thread (an undo
// relaying out the text), none of them reads the layout or the text.
TEST_F(WpRichTextInput, LayoutQueriesWaitForNoBusyLock)
{
    ASSERT_TRUE(view().becomeFirstResponder());
    select(3, 3);
    RichTextView& v = view();
    pg::Rect caret;
    ASSERT_TRUE(v.caretRect(caret));
    EXPECT_GT(caret.h, 0);
    {
        LockHolder holder(screen->lock);
        pg::Rect busy{7, 7, 7, 7};
        EXPECT_FALSE(v.caretRect(busy));
        EXPECT_EQ(7, busy.x);
        const pg::Rect none = v.caretRectForPosition(ZVTextPosition(3));
        EXPECT_EQ(0, none.w + none.h + none.x + none.y);
        const pg::Rect range = v.firstRectForRange(ZVTextRange(0, 5));
        EXPECT_EQ(0, range.w + range.h + range.x + range.y);
        EXPECT_EQ(u"", v.textInRange(ZVTextRange(0, 5)));
    }
    // The lock is let go after each answer: the next command takes it.
    pg::Rect again;
    EXPECT_TRUE(v.caretRect(again));
    EXPECT_EQ(caret.y, again.y);
    EXPECT_EQ(u"Alpha", v.textInRange(ZVTextRange(0, 5)));
    LockHolder after(screen->lock);
}

// The desktop's caret keys move the caret as in any editor: by character,
// a selection collapsing at its end in the key's direction, Shift extending,
// Home and End at the line's ends; queued in order with the typed text.
TEST_F(WpRichTextInput, CaretKeysMoveAndExtendInOrderWithTyping)
{
    ASSERT_TRUE(view().becomeFirstResponder());
    const unsigned shift = pf::KeyModifierShift;
    const struct
    {
        uint32_t a, b;
        std::vector<std::pair<const char*, unsigned>> keys;
        SC_CursorRange expected;
    } cases[] = {
        {3, 3, {{"Right", 0}}, SC_CursorRange(4, 4)},
        {3, 3, {{"Left", 0}, {"Left", 0}}, SC_CursorRange(1, 1)},
        {0, 0, {{"Left", 0}}, SC_CursorRange(0, 0)},
        {3, 3, {{"Right", shift}, {"Right", shift}}, SC_CursorRange(3, 5)},
        {3, 6, {{"Left", 0}}, SC_CursorRange(3, 3)},
        {3, 6, {{"Right", 0}}, SC_CursorRange(6, 6)},
        {3, 3, {{"Home", 0}}, SC_CursorRange(0, 0)},
        // "Alpha beta gamma": the caret before its paragraph mark.
        {3, 3, {{"End", 0}}, SC_CursorRange(16, 16)},
        {3, 3, {{"End", shift}}, SC_CursorRange(3, 16)},
    };
    for (const auto& c : cases)
    {
        select(c.a, c.b);
        for (const auto& k : c.keys)
            pf::Driver::key(k.first, k.second);
        pf::Driver::runUntilIdle();
        EXPECT_EQ(c.expected, selection()) << c.a << "-" << c.b << " then " << c.keys.front().first;
    }
    // Down goes to the next paragraph, Up back.
    select(3, 3);
    pf::Driver::key("Down", 0);
    const SC_CursorRange below = selection();
    EXPECT_GE(below.Second(), 17u);
    EXPECT_LT(below.Second(), 38u);
    pf::Driver::key("Up", 0);
    EXPECT_LT(selection().Second(), 17u);
    // Keys with Control or Alt are not caret keys.
    select(3, 3);
    pf::Driver::key("Right", pf::KeyModifierAlt);
    EXPECT_EQ(SC_CursorRange(3, 3), selection());
    // Typed, moved and typed while a command holds the document: applied
    // in the order given.
    select(0, 0);
    {
        LockHolder holder(screen->lock);
        pf::Driver::text(u"X");
        pf::Driver::key("Left", 0);
        pf::Driver::text(u"Y");
        clock.advance(0.35);
    }
    clock.advance(0.1);
    EXPECT_EQ(0u, text().rfind("YXAlpha beta", 0)) << text();
    // Delete: the character after the caret, or the selection; nothing at
    // the text's end.
    select(3, 3);
    pf::Driver::key("Delete", 0);
    EXPECT_EQ(0u, text().rfind("YXApha beta", 0)) << text();
    select(2, 5);
    pf::Driver::key("Delete", 0);
    EXPECT_EQ(0u, text().rfind("YXa beta", 0)) << text();
    const std::string before = text();
    const uint32_t end = doc->GetDom()->MainTextStory().GetDocText().GetNumChars() - 1;
    select(end, end);
    pf::Driver::key("Delete", 0);
    EXPECT_EQ(before, text());
}

// The marker at a selection's end stands after its last character, its
// stem on that character's line and its knob hanging below it; the one at
// its start raises its knob above the first character's line. A selection
// whose cursor is its start (Shift+Home at a line's end) once had the two
// exchanged: the end's knob hung below the start, at the next line's start.
TEST_F(WpRichTextInput, MarkersStandAtTheSelectionsEnds)
{
    ASSERT_TRUE(view().becomeFirstResponder());
    const unsigned shift = pf::KeyModifierShift;
    // "Alpha beta gamma" (its mark at 16), "Second paragraph here" (17 to 38).
    const struct
    {
        uint32_t a, b;
        std::vector<const char*> keys;
        SC_CursorRange expected;
    } cases[] = {
        {3, 3, {"End", "Home"}, SC_CursorRange(16, 0)},
        {16, 16, {"Left", "Left", "Left", "Left", "Left"}, SC_CursorRange(16, 11)},
        {11, 16, {}, SC_CursorRange(11, 16)},
        {38, 34, {}, SC_CursorRange(38, 34)},
        {34, 38, {}, SC_CursorRange(34, 38)},
        {0, 38, {}, SC_CursorRange(0, 38)},
    };
    // The view's top-left point of the character at pos.
    const auto point = [this](uint32_t pos) {
        ORX::RTEngine::Point<ORX::RTEngine::kViewSpace> p;
        view().ViewAdapter()->DocPosToXyPos_MainText(static_cast<int>(pos), p);
        return p;
    };
    for (const auto& c : cases)
    {
        select(c.a, c.b);
        for (size_t k = 0; k < c.keys.size(); ++k)
            pf::Driver::key(c.keys[k], k == 0 && c.keys.size() == 2 ? 0 : shift);
        {
            ScribentWorkLock held(screen->lock);
            view().updateCursor();
        }
        pf::Driver::runUntilIdle();
        ASSERT_EQ(c.expected, selection()) << c.a << "-" << c.b;
        const uint32_t lower = selection().Lower(), upper = selection().Upper();
        const CursorProxy& cursor = *view().cursor();
        const pg::Rect markers[2] = {cursor.GetSelAnchorLayerRect(), cursor.GetSelCursorLayerRect()};
        // The end: right of the last character, on its line (the next
        // paragraph's first line below it); the start: left of the first.
        const auto last = point(upper - 1), end = point(upper), first = point(lower);
        const double lineTop = last.y, lineBottom = point(upper + 1).y;
        ASSERT_EQ(last.y, end.y) << "the end on the last character's line";
        const auto centre = [](const pg::Rect& r) { return r.x + r.w / 2; };
        const int endAt = std::abs(centre(markers[0]) - end.x) < std::abs(centre(markers[1]) - end.x) ? 0 : 1;
        const pg::Rect& e = markers[endAt];
        const pg::Rect& s = markers[1 - endAt];
        const std::string name = std::to_string(c.expected.First()) + "-" + std::to_string(c.expected.Second());
        EXPECT_NEAR(end.x + view().borderWidth(), centre(e), 1) << name;
        EXPECT_GE(e.y, lineTop - 2) << name << ": the end's stem starts on the last character's line";
        EXPECT_GT(e.y + e.h, lineBottom + 10) << name << ": the end's knob below that line";
        EXPECT_NEAR(first.x + view().borderWidth(), centre(s), 1) << name;
        EXPECT_LT(s.y, first.y - 10) << name << ": the start's knob above the first character's line";
    }
}

// The view's lines at every zoom from 1 to 2.4 in steps of 0.02, with the
// platform's fonts: each line begins at a word's start (after a space, a
// tab or a hyphen), at a space or tab that did not fit, or at a
// paragraph's start. The word after a tab was once cut
// where the width ended ("and a tab he" above "re." at 1.88, at 320 points).
TEST_F(WpRichTextInput, LinesBreakBetweenWordsAtEveryZoom)
{
    const std::string paragraphs[] = {"Alpha beta gamma delta.",
                                      "Last line with e-mail style words, don't stop; (brackets) and a tab\there."};
    const std::string text = paragraphs[0] + "\n" + paragraphs[1] + "\n";
    for (int step = 0; step <= 70; ++step)
    {
        const float zoom = 1.0f + 0.02f * static_cast<float>(step);
        open(paragraphs[0] + "\n" + paragraphs[1], zoom);
        ScribentWorkLock held(screen->lock);
        int previousY = -1;
        for (uint32_t pos = 0; pos + 1 < text.size(); ++pos)
        {
            ORX::RTEngine::Point<ORX::RTEngine::kViewSpace> p;
            view().ViewAdapter()->DocPosToXyPos_MainText(static_cast<int>(pos), p);
            if (p.y > previousY && pos > 0)
            {
                const char before = text[pos - 1], first = text[pos];
                EXPECT_TRUE(before == ' ' || before == '\t' || before == '-' || before == '\n' || first == ' ' ||
                            first == '\t')
                    << "zoom " << zoom << ": a line begins inside a word at " << pos << " \""
                    << text.substr(pos, 12) << "\"";
            }
            previousY = std::max(previousY, p.y);
        }
    }
}

// More waiting edits than the queue's limit mean a stuck lock: a
// programming error (CsException 1004), checked before anything is lost.
TEST(WpEditQueue, OrderAndLimit)
{
    EditQueue queue;
    for (size_t i = 0; i < EditQueue::kLimit; ++i)
    {
        EditRequest r;
        r.text = std::u16string(1, char16_t(u'a' + i % 26));
        queue.push(r);
    }
    EXPECT_THROW(queue.push(EditRequest()), CsException);
    EXPECT_EQ(EditQueue::kLimit, queue.size());
    std::u16string order;
    queue.drain([&order](const EditRequest& r) { order += r.text; });
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(u"abcdef", order.substr(0, 6));
    EXPECT_EQ(EditQueue::kLimit, order.size());
}

// Tap timing on the virtual clock: the caret after the single-tap wait, a
// word or paragraph for a second or third tap within it, nothing for a
// second tap that ends after it, no timer for a tap on a marker.
TEST_F(WpRichTextInput, TapTimers)
{
    struct Case
    {
        const char* what;
        int taps;
        double holdSecond; // >0: the second tap's finger lifts this late
        SC_CursorRange expected;
    };
    const int pos = 8; // inside "beta"
    const Case cases[] = {
        {"single", 1, 0, SC_CursorRange(8, 8)},
        {"double", 2, 0, SC_CursorRange(6, 10)},
        {"triple", 3, 0, SC_CursorRange(0, 16)},
        {"late second", 2, 0.5, SC_CursorRange(8, 8)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        select(30, 30);
        const pg::Point p = at(pos);
        if (c.holdSecond > 0)
        {
            pf::Driver::tap(p, 1);
            pf::Driver::touchDown(0, p);
            clock.advance(c.holdSecond);
            pf::Driver::touchUp(0, p);
        }
        else
        {
            pf::Driver::tap(p, c.taps);
            // The caret is not moved before the wait runs out (a triple
            // tap's wait is none).
            if (c.taps < 3)
            {
                EXPECT_EQ(SC_CursorRange(30, 30), selection());
            }
            clock.advance(c.taps == 1 ? 0.39 : c.taps == 2 ? 0.19 : 0.0);
            if (c.taps < 3)
            {
                EXPECT_EQ(SC_CursorRange(30, 30), selection());
            }
        }
        clock.advance(0.45);
        const SC_CursorRange s = selection();
        EXPECT_EQ(c.expected.Lower(), s.Lower());
        EXPECT_EQ(c.expected.Upper(), s.Upper());
        EXPECT_FALSE(view().tapTimerPending());
    }
    // A single tap shows no menu (the caret alone); it asks for the keyboard
    // after 0.5 s, upright and turned alike.
    EXPECT_FALSE(pf::MenuController::shared().isMenuVisible());
    for (const int orientation : {1, 3})
    {
        view().setCurrentOrientation(orientation);
        pf::Driver::tap(at(3), 1);
        EXPECT_TRUE(view().keyboardTimerPending()) << "orientation " << orientation;
        clock.advance(0.6);
        EXPECT_FALSE(view().keyboardTimerPending()) << "orientation " << orientation;
    }
    view().setCurrentOrientation(1);
    // A tap on a selection marker starts no timer.
    select(6, 10);
    const pg::Rect marker = view().cursor()->GetSelCursorLayerRect();
    pf::Driver::tap(pg::Point{marker.x + marker.w / 2, marker.y + marker.h / 2}, 1);
    EXPECT_FALSE(view().tapTimerPending());
    clock.advance(0.5);
    EXPECT_EQ(SC_CursorRange(6, 10), selection());
}

// A double tap whose second touch moves selects the word under it and
// extends from there, the word staying selected: a finger back inside it
// leaves its far end, one across its start selects it from its end (and
// the drag then goes on from there), one back across its end turns it again.
TEST_F(WpRichTextInput, DoubleTapDragKeepsTheWordSelected)
{
    select(30, 30);
    struct Step
    {
        const char* what;
        int at; // the character under the finger
        SC_CursorRange expected;
    };
    const Step steps[] = {
        {"second touch moves in beta", 7, SC_CursorRange(6, 10)},
        {"on into gamma", 13, SC_CursorRange(6, 13)},
        {"back inside beta", 7, SC_CursorRange(6, 10)},
        {"across beta's start", 2, SC_CursorRange(10, 6)},
        {"on to the text's start", 0, SC_CursorRange(10, 0)},
        {"back across beta's end", 13, SC_CursorRange(6, 10)},
        {"on into gamma again", 14, SC_CursorRange(6, 14)},
    };
    pf::Driver::tap(at(7), 1);
    pf::Driver::touchDown(0, at(7));
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        pf::Driver::touchMove(0, at(s.at));
        EXPECT_EQ(s.expected, selection());
        EXPECT_TRUE(view().doubleTapAndMove());
    }
    pf::Driver::touchUp(0, at(14));
    clock.advance(0.5);
    EXPECT_FALSE(view().doubleTapAndMove());
    EXPECT_EQ(SC_CursorRange(6, 14), selection());
}

// Keys that come while a tap still waits for its count act where the tap
// puts the caret: the tap is taken before the first key, so the word typed
// lands at the tap and is one undo step, and no late caret move splits it.
// With the work-thread lock busy as the wait ends, the tap's retry and the
// queued keys keep that order.
TEST_F(WpRichTextInput, KeysDuringATapsWaitFollowTheTap)
{
    struct Case
    {
        const char* what;
        int taps;
        bool busy;
        const char* expected;
    };
    const std::string original = "Alpha beta gamma\nSecond paragraph here\nThird one\n";
    const Case cases[] = {
        {"single", 1, false, "Alpha beTyped ta gamma\nSecond paragraph here\nThird one\n"},
        {"double", 2, false, "Alpha Typed  gamma\nSecond paragraph here\nThird one\n"},
        {"single, busy", 1, true, "Alpha beTyped ta gamma\nSecond paragraph here\nThird one\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        open("Alpha beta gamma\nSecond paragraph here\nThird one");
        ASSERT_TRUE(view().becomeFirstResponder());
        select(30, 30);
        pf::Driver::tap(at(8), c.taps);
        clock.advance(0.1);
        {
            std::unique_ptr<LockHolder> holder;
            if (c.busy)
                holder.reset(new LockHolder(screen->lock));
            pf::Driver::text(u"T");
            pf::Driver::text(u"y");
            // The tap's wait runs out between two keys.
            clock.advance(0.5);
            for (char16_t k : std::u16string(u"ped "))
                pf::Driver::text(std::u16string(1, k));
        }
        clock.advance(0.3);
        EXPECT_EQ(c.expected, text());
        EXPECT_TRUE(view().editQueue().empty());
        EXPECT_FALSE(view().tapTimerPending());
        ScribentWorkLock held(screen->lock);
        doc->GetDom()->Undo();
        EXPECT_EQ(original, text());
        EXPECT_FALSE(doc->GetDom()->CanUndo());
    }
}

// A long press scales the view by 2 (0.3 s) and lets the caret follow the
// finger; lifting it restores frame and transform in 0.3 s and then shows
// the menu at the caret. With the keyboard appearing nothing magnifies.
TEST_F(WpRichTextInput, LongPressMagnifiesAndReleaseShowsTheMenu)
{
    const pg::Rect before = view().frame();
    const pg::Point p = at(12);
    screen->keyboardAppears = true;
    pf::Driver::touchDown(0, p);
    clock.advance(0.6);
    EXPECT_FALSE(view().magnificationIsOn());
    pf::Driver::touchUp(0, p);
    clock.advance(0.5);
    screen->keyboardAppears = false;

    // Far from the markers.
    select(40, 44);
    pf::MenuController::shared().setMenuVisible(false);
    pf::Driver::touchDown(0, p);
    clock.advance(0.49);
    EXPECT_FALSE(view().magnificationIsOn());
    EXPECT_TRUE(view().magnificationIsDelayed());
    clock.advance(0.02);
    EXPECT_TRUE(view().magnificationIsOn());
    // The selection collapsed to its cursor end.
    EXPECT_EQ(0u, selection().Length());
    clock.advance(0.7);
    EXPECT_EQ(2.0, view().transform().a);
    EXPECT_TRUE(view().isInActiveState());
    pf::Driver::touchUp(0, p);
    EXPECT_FALSE(view().magnificationIsOn());
    EXPECT_FALSE(pf::MenuController::shared().isMenuVisible());
    clock.advance(0.31);
    EXPECT_EQ(1.0, view().transform().a);
    EXPECT_EQ(before.x, view().frame().x);
    EXPECT_EQ(before.y, view().frame().y);
    EXPECT_EQ(before.w, view().frame().w);
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    const pg::Rect caret = view().cursor()->GetCursorLayerRect();
    EXPECT_EQ(caret.x, view().clipboardTarget().x);
    EXPECT_EQ(caret.y, view().clipboardTarget().y);
}

// Holding a dragged marker below the band scrolls forward by (touch y - mid
// y) / 10 every 0.1 s.
TEST_F(WpRichTextInput, MarkerDragAutoscrolls)
{
    open(std::string(2000, 'x').replace(0, 0, "") + "\n" +
         [] {
             std::string s;
             for (int i = 0; i < 120; ++i)
                 s += "Line " + std::to_string(i) + " of a long document\n";
             return s;
         }());
    select(3000, 3010);
    const pg::Rect marker = view().cursor()->GetSelCursorLayerRect();
    ASSERT_GT(marker.h, 0);
    const pg::Point grab{marker.x + marker.w / 2, marker.y + marker.h / 2};
    pf::Driver::touchDown(0, grab);
    EXPECT_TRUE(view().cursor()->GetMarkerCaptured());
    EXPECT_TRUE(view().autoscrollRunning());
    EXPECT_FALSE(view().transparentScroll()->isScrollEnabled());
    const double y = 390; // band: 55 to 345, mid 200
    pf::Driver::touchMove(0, pg::Point{grab.x, y});
    const int first = view().ViewAdapter()->FirstVisibleChar();
    clock.advance(1.0);
    const int later = view().ViewAdapter()->FirstVisibleChar();
    EXPECT_GT(later, first);
    pf::Driver::touchUp(0, pg::Point{grab.x, y});
    EXPECT_FALSE(view().autoscrollRunning());
    EXPECT_FALSE(view().cursor()->GetMarkerCaptured());
    EXPECT_TRUE(view().transparentScroll()->isScrollEnabled());
    // The document unbound during a drag takes its autoscroll with it: the
    // next document bound is not scrolled by a finger that held the last.
    const pg::Rect again = view().cursor()->GetSelCursorLayerRect();
    pf::Driver::touchDown(0, pg::Point{again.x + again.w / 2, again.y + again.h / 2});
    pf::Driver::touchMove(0, pg::Point{grab.x, y});
    EXPECT_TRUE(view().autoscrollRunning());
    {
        ScribentWorkLock held(screen->lock);
        view().reset();
    }
    EXPECT_FALSE(view().autoscrollRunning());
    {
        ScribentWorkLock held(screen->lock);
        view().reloadDocument(doc.get());
    }
    const int bound = view().ViewAdapter()->FirstVisibleChar();
    clock.advance(1.0);
    EXPECT_EQ(bound, view().ViewAdapter()->FirstVisibleChar());
    pf::Driver::touchUp(0, pg::Point{grab.x, y});
}

// Dismissing the keyboard with the placeholder feature on keeps the view
// first responder 0.1 s later, and the menu comes back over a selection.
TEST_F(WpRichTextInput, PlaceholderKeyboard)
{
    ASSERT_TRUE(view().fakeKeyboardFeatureEnabled());
    ASSERT_TRUE(view().becomeFirstResponder());
    EXPECT_EQ(nullptr, view().inputView());
    select(6, 10);
    view().resignFirstResponder();
    EXPECT_FALSE(view().isFirstResponder());
    clock.advance(0.1);
    EXPECT_TRUE(view().isFirstResponder());
    ASSERT_TRUE(view().inputView());
    EXPECT_EQ(1.0, view().inputView()->bounds().h);
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    // Becoming first responder again asks for the real keyboard.
    view().becomeFirstResponder();
    EXPECT_EQ(nullptr, view().inputView());
}

// What the menu offers, and where it points.
TEST_F(WpRichTextInput, EditMenuItemsAndPlacement)
{
    RichTextView& v = view();
    pf::Pasteboard::general().setString(u"pasted");
    select(3, 3);
    EXPECT_TRUE(v.canPerformAction("select", nullptr));
    EXPECT_TRUE(v.canPerformAction("selectAll", nullptr));
    EXPECT_FALSE(v.canPerformAction("copy", nullptr));
    EXPECT_TRUE(v.canPerformAction("paste", nullptr));
    EXPECT_FALSE(v.canPerformAction("delete", nullptr));
    select(0, 5);
    EXPECT_TRUE(v.canPerformAction("cut", nullptr));
    EXPECT_TRUE(v.canPerformAction("copy", nullptr));
    EXPECT_FALSE(v.canPerformAction("select", nullptr));
    v.setDisableClipboardUI(true);
    EXPECT_FALSE(v.canPerformAction("paste", nullptr));
    EXPECT_FALSE(v.canPerformAction("copy", nullptr));
    v.setDisableClipboardUI(false);

    // Over a selection: between the markers' knobs.
    v.showClipboardUI();
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    const pg::Rect a = v.cursor()->GetSelAnchorLayerRect();
    EXPECT_DOUBLE_EQ(std::min(a.y, v.cursor()->GetSelCursorLayerRect().y) + 0.7 * 26, v.clipboardTarget().y);
    // The menu fires the command list's commands with the view as sender.
    pf::Ref<CommandList> list = CommandList::create();
    int fired = 0;
    pf::Ref<CommandController> copy = pf::make<CommandController>(CommandController::kTypePlain);
    const pf::Ref<pf::Object> target = pf::make<pf::Object>();
    copy->setDelegate(target);
    copy->setSelector([&fired](pf::Object&, pf::Object*, pf::Object*) { ++fired; });
    list->addCommandWithCommandId(copy, 42);
    EXPECT_TRUE(v.performAction("copy", nullptr));
    EXPECT_EQ(1, fired);
    EXPECT_FALSE(v.performAction("cut", nullptr));

    // A one-character document offers neither select nor select all.
    open("");
    select(0, 0);
    EXPECT_FALSE(view().canPerformAction("select", nullptr));
    EXPECT_FALSE(view().canPerformAction("selectAll", nullptr));

    // A selection larger than the screen: at a seventh of the view.
    std::string lines;
    for (int i = 0; i < 80; ++i)
        lines += "Paragraph " + std::to_string(i) + " of many\n";
    open(lines);
    {
        ScribentWorkLock held(screen->lock);
        view().setSelectedRange(SC_CursorRange(2, 1500));
        view().scrollWithOffset(pg::Point{0, 250});
        view().updateCursor();
    }
    view().showClipboardUI();
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    EXPECT_DOUBLE_EQ(320.0 / 7, view().clipboardTarget().y);
    // Both markers out of view, and the selection not covering the screen.
    pf::MenuController::shared().setMenuVisible(false);
    {
        ScribentWorkLock held(screen->lock);
        view().setSelectedRange(SC_CursorRange(2, 20));
        view().updateCursor();
    }
    view().showClipboardUI();
    EXPECT_FALSE(pf::MenuController::shared().isMenuVisible());

    // A busy lock retries after 0.3 s.
    {
        ScribentWorkLock held(screen->lock);
        const uint32_t first = uint32_t(view().ViewAdapter()->FirstVisibleChar());
        view().setSelectedRange(SC_CursorRange(first + 30, first + 36));
        view().updateCursor();
    }
    pf::MenuController::shared().setMenuVisible(false);
    {
        LockHolder holder(screen->lock);
        view().showClipboardUI();
        EXPECT_TRUE(view().clipboardRetryPending());
        EXPECT_FALSE(pf::MenuController::shared().isMenuVisible());
    }
    clock.advance(0.31);
    EXPECT_FALSE(view().clipboardRetryPending());
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    CommandList::sharedCommandList()->Reset();
}

// The hidden text view keeps the first view added after setText, and views
// of that kind; a view of another kind, added while it holds more than one
// subview, goes on to the rich-text view, which places it by its centre
// only. Shake events stop there.
TEST_F(WpRichTextInput, HiddenTextViewHandsThePromptOver)
{
    struct Own : pf::View
    {
    };
    struct Prompt : pf::View
    {
    };
    struct Parent : pf::View
    {
        int motions = 0;
        void motionBegan(pf::MotionType, pf::Event*) override { ++motions; }
    };
    view().setProperTextInput(false);
    auto parent = pf::make<Parent>();
    window->addSubview(parent);
    pf::Ref<CustomTextView> hidden = pf::make<rOza_CustomTextView>();
    parent->addSubview(hidden);
    hidden->setCorrectViewParent(screen->view);
    hidden->setText(u"");
    ASSERT_GE(hidden->subviews().size(), 1u);
    // The first view added after setText stays, whatever its kind; so do
    // views of its kind.
    auto mine = pf::make<Own>();
    hidden->addSubview(mine);
    EXPECT_EQ(hidden.get(), mine->superview());
    auto again = pf::make<Own>();
    hidden->addSubview(again);
    EXPECT_EQ(hidden.get(), again->superview());
    select(8, 8);
    auto prompt = pf::make<Prompt>();
    prompt->setFrame(pg::Rect{0, 0, 60, 30});
    hidden->addSubview(prompt);
    EXPECT_EQ(screen->view.get(), prompt->superview());
    EXPECT_EQ(window.get(), prompt->window());
    EXPECT_EQ(prompt.get(), view().correctView());
    // Its centre at the start of the word around the caret ("beta" at 6).
    ORX::RTEngine::Point<ORX::RTEngine::kViewSpace> word;
    view().ViewAdapter()->DocPosToXyPos_MainText(6, word);
    EXPECT_EQ(word.x + 2, prompt->center().x);
    EXPECT_EQ(word.y, prompt->center().y);
    EXPECT_EQ(60, prompt->frame().w);
    prompt->setFrame(pg::Rect{5, 5, 100, 100});
    EXPECT_EQ(60, prompt->frame().w);
    prompt->setFrame(pg::Rect{40, 50, 0, 0});
    EXPECT_EQ(40, prompt->center().x);
    EXPECT_EQ(50, prompt->center().y);
    // Removed, it takes any frame's origin as its centre.
    prompt->removeFromSuperview();
    EXPECT_EQ(nullptr, view().correctView());
    prompt->setFrame(pg::Rect{70, 80, 10, 10});
    EXPECT_EQ(70, prompt->center().x);
    EXPECT_EQ(60, prompt->frame().w);
    // After setText the first view added is kept, whatever its kind, and
    // becomes the text view's own kind.
    hidden->setText(u"again");
    auto firstAfter = pf::make<Prompt>();
    hidden->addSubview(firstAfter);
    EXPECT_EQ(hidden.get(), firstAfter->superview());
    auto other = pf::make<Own>();
    hidden->addSubview(other);
    EXPECT_EQ(screen->view.get(), other->superview());
    // While the text view holds at most one subview, every view stays.
    pf::Ref<CustomTextView> bare = pf::make<CustomTextView>();
    parent->addSubview(bare);
    bare->setCorrectViewParent(screen->view);
    while (!bare->subviews().empty())
        bare->subviews().front()->removeFromSuperview();
    bare->setText(u"");
    auto one = pf::make<Own>();
    bare->addSubview(one);
    auto two = pf::make<Prompt>();
    bare->addSubview(two);
    EXPECT_EQ(bare.get(), two->superview());

    // Shakes go no further than the hidden text view.
    hidden->motionBegan(pf::MotionType::Shake, nullptr);
    EXPECT_EQ(0, parent->motions);
    parent->removeFromSuperview();
}

} // namespace wp_rich_text_input_test
