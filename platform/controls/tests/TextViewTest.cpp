// Text views through pf::Driver: the delegate's order while editing,
// typing, composition and deletion through the text-input protocol, lines
// and the caret across wrapped lines, the caret kept in view, the keys and
// the edit actions.
#include "platform/controls/PfTextView.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfPasteboard.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace text_view_test {

using D = pf::Driver;

std::string ascii(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c == u'\n' ? '|' : c < 0x80 ? char(c) : '*';
    return out;
}

class Delegate : public pf::Object, public pf::TextViewDelegate, public pf::TextInputDelegate
{
public:
    std::string log;
    bool allowEnd = true;
    bool refuseDigits = false;
    bool textViewShouldBeginEditing(pf::TextView&) override { return add("should begin"); }
    void textViewDidBeginEditing(pf::TextView&) override { add("did begin"); }
    bool textViewShouldEndEditing(pf::TextView&) override { return add("should end") && allowEnd; }
    void textViewDidEndEditing(pf::TextView&) override { add("did end"); }
    bool textViewShouldChangeTextInRangeReplacementText(pf::TextView&, size_t location, size_t length,
                                                        const std::u16string& s) override
    {
        add("change " + std::to_string(location) + "+" + std::to_string(length) + " '" + ascii(s) + "'");
        return !(refuseDigits && !s.empty() && s[0] >= u'0' && s[0] <= u'9');
    }
    void textViewDidChange(pf::TextView& v) override { add("did change '" + ascii(v.text()) + "'"); }
    void textViewDidChangeSelection(pf::TextView& v) override
    {
        add("selection " + std::to_string(v.selectedRange().location) + "+" +
            std::to_string(v.selectedRange().length));
    }
    void scrollViewDidScroll(pf::ScrollView&) override { ++scrolls; }
    void selectionWillChange(pf::TextInput*) override { add("input selection will change"); }
    void selectionDidChange(pf::TextInput*) override { add("input selection did change"); }
    void textWillChange(pf::TextInput*) override { add("input text will change"); }
    void textDidChange(pf::TextInput*) override { add("input text did change"); }
    bool add(const std::string& l)
    {
        log += l + ";";
        return true;
    }
    std::string take()
    {
        std::string l;
        l.swap(log);
        return l;
    }
    int scrolls = 0;
};

class TextViewTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        home = std::string(ZV_BINARY_DIR) + "/platform/controls-textview-home";
        std::system(("rm -rf '" + home + "' && mkdir -p '" + home + "'").c_str());
        setenv("ZELVANE_HOME", home.c_str(), 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        view = pf::View::create<pf::TextView>(pg::Rect{10, 10, 200, 100});
        window->addSubview(view);
        delegate = pf::make<Delegate>();
        view->setTextViewDelegate(delegate);
        view->setInputDelegate(delegate.get());
        D::runUntilIdle();
    }
    void TearDown() override
    {
        view->setInputDelegate(nullptr);
        view->removeFromSuperview();
        view.reset();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    double lineHeight() const { return view->font().lineHeight(); }
    std::string home;
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::TextView> view;
    pf::Ref<Delegate> delegate;
};

TEST_F(TextViewTest, EditingInTheDelegatesOrder)
{
    view->setText(u"ab");
    EXPECT_EQ(delegate->take(), "input text will change;input text did change;");
    // A tap begins editing with the caret where it fell (after "a"); the
    // keyboard comes up.
    const double xAfterA = view->caretRectForPosition(pf::TextPosition(1)).x;
    D::tap(pg::Point{10 + xAfterA + 1, 10 + pf::TextView::kMargin + 2});
    EXPECT_EQ(delegate->take(), "should begin;did begin;selection 1+0;");
    EXPECT_TRUE(view->isEditing());
    EXPECT_TRUE(pf::Keyboard::shared().isVisible());
    // Return types a line break; typing replaces the selection.
    D::key("Return", 0);
    D::text(u"c");
    EXPECT_EQ(ascii(view->text()), "a|cb");
    EXPECT_EQ(delegate->take(), "change 1+0 '|';did change 'a|b';selection 2+0;"
                                "change 2+0 'c';did change 'a|cb';selection 3+0;");
    // A refused change changes nothing and tells nothing else.
    delegate->refuseDigits = true;
    D::text(u"7");
    EXPECT_EQ(ascii(view->text()), "a|cb");
    EXPECT_EQ(delegate->take(), "change 3+0 '7';");
    // Setting the text by code calls no delegate.
    view->setText(u"xyz");
    EXPECT_EQ(delegate->take(), "input text will change;input text did change;");
    EXPECT_EQ(view->selectedRange(), (pf::TextViewRange{3, 0}));
    // Ending: a refusal keeps editing.
    delegate->allowEnd = false;
    EXPECT_FALSE(view->resignFirstResponder());
    EXPECT_TRUE(view->isEditing());
    delegate->allowEnd = true;
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(delegate->take(), "should end;should end;did end;");
    D::advance(0.3);
    EXPECT_FALSE(pf::Keyboard::shared().isVisible());
    // Not editable: a tap begins nothing, typing changes nothing.
    view->setEditable(false);
    D::tap(pg::Point{50, 30});
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(delegate->take(), "");
}

TEST_F(TextViewTest, CompositionAndDeletionThroughTheProtocol)
{
    view->becomeFirstResponder();
    delegate->take();
    // An input method composes, shortens its text with Backspace, commits.
    D::markedText(u"ka", 2, 0);
    ASSERT_TRUE(view->markedTextRange());
    EXPECT_EQ(view->markedTextRange()->length(), 2u);
    D::key("Backspace", 0);
    EXPECT_EQ(ascii(view->text()), "k");
    D::markedText(u"\u304B", 1, 0);
    D::unmarkText();
    EXPECT_FALSE(view->markedTextRange());
    EXPECT_EQ(view->text(), u"\u304B");
    EXPECT_EQ(view->selectedRange(), (pf::TextViewRange{1, 0}));
    delegate->take();
    // Backspace takes a whole character: a pair of surrogates, an accent
    // with its letter; at a line feed just the line feed.
    view->setText(u"x\U0001F600e\u0301\ny");
    struct Step
    {
        size_t caret;
        const char* left;
    } steps[] = {{7, "x**e*|"}, {6, "x**e*"}, {5, "x**"}, {3, "x"}};
    for (const Step& s : steps)
    {
        view->setSelectedRange(pf::TextViewRange{s.caret, 0});
        D::key("Backspace", 0);
        EXPECT_EQ(ascii(view->text()), s.left) << s.caret;
    }
    // The protocol: ranges, replacing, positions by direction.
    view->setText(u"one\ntwo");
    view->replaceRange(*pf::TextRange::between(4, 7), u"2");
    EXPECT_EQ(ascii(view->text()), "one|2");
    EXPECT_EQ(ascii(view->textInRange(*pf::TextRange::between(2, 5))), "e|2");
    EXPECT_EQ(view->positionFromPosition(pf::TextPosition(5), 1), nullptr);
    EXPECT_EQ(view->positionFromPositionInDirection(pf::TextPosition(5), pf::TextLayoutDirection::Up, 1)->offset(),
              1u);
    EXPECT_EQ(view->positionFromPositionInDirection(pf::TextPosition(1), pf::TextLayoutDirection::Down, 3)->offset(),
              5u);
}

TEST_F(TextViewTest, WrappedLinesCaretAndKeys)
{
    // 200 wide, 184 for text: the words wrap, a line feed starts a line.
    view->setText(u"alpha beta gamma delta epsilon zeta eta theta\nshort");
    D::runUntilIdle();
    const auto& lines = view->lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].start, 0u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].start == lines[i - 1].end || lines[i].start == lines[i - 1].end + 1) << i;
    EXPECT_EQ(ascii(view->text().substr(lines.back().start)), "short");
    // Every line fits the width between the margins (its trailing space
    // may hang over).
    for (const auto& l : lines)
    {
        size_t end = l.end;
        while (end > l.start && view->text()[end - 1] == u' ')
            --end;
        EXPECT_LE(view->firstRectForRange(*pf::TextRange::between(l.start, end)).w, 184.5);
    }
    // A wrapped line's end shows the caret at the start of the next line.
    const size_t wrap = lines[1].start;
    EXPECT_EQ(view->caretRectForPosition(pf::TextPosition(wrap)).y, pf::TextView::kMargin + lineHeight());
    EXPECT_EQ(view->caretRectForPosition(pf::TextPosition(wrap)).x, pf::TextView::kMargin);
    // The content holds every line and the margins.
    EXPECT_NEAR(view->contentSize().h, std::ceil(lines.size() * lineHeight() + 16), 1e-9);
    // The points of the lines give their offsets back.
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const pg::Rect caret = view->caretRectForPosition(pf::TextPosition(lines[i].start + 2));
        EXPECT_EQ(view->closestPositionToPoint(pg::Point{caret.x + 1, caret.y + 3})->offset(), lines[i].start + 2);
    }
    // Keys move the caret: End of the first line stops before its wrap,
    // Down keeps the x, Home, arrows at the ends.
    view->becomeFirstResponder();
    view->setSelectedRange(pf::TextViewRange{2, 0});
    D::key("End", 0);
    EXPECT_EQ(view->selectedRange().location, wrap - 1);
    D::key("Home", 0);
    EXPECT_EQ(view->selectedRange().location, 0u);
    D::key("Left", 0);
    EXPECT_EQ(view->selectedRange().location, 0u);
    D::key("Right", 0);
    D::key("Down", 0);
    EXPECT_EQ(view->lineOfOffset(view->selectedRange().location), 1u);
    D::key("Up", 0);
    EXPECT_EQ(view->selectedRange().location, 1u);
}

TEST_F(TextViewTest, TheCaretStaysInViewAsTheTextGrows)
{
    view->becomeFirstResponder();
    for (int i = 0; i < 12; ++i)
        D::text(u"line\n");
    D::text(u"end");
    // 13 lines do not fit 100 points: the caret's line is at the bottom.
    const pg::Rect caret = view->caretRectForPosition(pf::TextPosition(view->text().size()));
    const double offset = view->contentOffset().y;
    EXPECT_GT(offset, 0);
    EXPECT_LE(caret.y + caret.h, offset + 100 + 1e-9);
    EXPECT_GE(caret.y, offset);
    EXPECT_GT(delegate->scrolls, 0);
    // What shows is the scrolled text: ink on the caret's line ("end"),
    // none below the last line.
    auto ink = [](const pg::ImageRef& image, double y0, double y1) {
        int dark = 0;
        for (int y = int(y0); y < int(y1); ++y)
            for (int x = 10; x < 210; ++x)
                dark += (image->pixel(x, y) & 0xFF) < 128;
        return dark;
    };
    const double lineOnScreen = 10 + caret.y - offset;
    pg::ImageRef shot = D::snapshot(1);
    ASSERT_TRUE(shot);
    EXPECT_GT(ink(shot, lineOnScreen + 2, lineOnScreen + caret.h - 2), 20);
    EXPECT_EQ(ink(shot, lineOnScreen + caret.h + 1, 110), 0);
    // scrollRangeToVisible brings the first line back.
    view->scrollRangeToVisible(pf::TextViewRange{0, 0});
    EXPECT_EQ(view->contentOffset().y, 0);
    // A drag scrolls and leaves the caret alone.
    const pf::TextViewRange before = view->selectedRange();
    D::drag(pg::Point{100, 100}, pg::Point{100, 40}, 6, 0.3);
    D::advance(2);
    EXPECT_GT(view->contentOffset().y, 0);
    EXPECT_EQ(view->selectedRange(), before);
}

TEST_F(TextViewTest, EditActions)
{
    view->setText(u"one two\nthree");
    view->becomeFirstResponder();
    view->setSelectedRange(pf::TextViewRange{4, 0});
    delegate->take();
    ASSERT_TRUE(view->performAction("select", nullptr));
    EXPECT_EQ(view->selectedRange(), (pf::TextViewRange{4, 3}));
    EXPECT_EQ(delegate->take(), "input selection will change;selection 4+3;input selection did change;");
    ASSERT_TRUE(view->performAction("cut", nullptr));
    EXPECT_EQ(ascii(pf::Pasteboard::general().string()), "two");
    EXPECT_EQ(ascii(view->text()), "one |three");
    // Pasting keeps line breaks, Ctrl+A selects everything.
    pf::Pasteboard::general().setString(u"a\nb");
    ASSERT_TRUE(view->performAction("paste", nullptr));
    EXPECT_EQ(ascii(view->text()), "one a|b|three");
    D::key("a", pf::KeyModifierControl);
    EXPECT_EQ(view->selectedRange(), (pf::TextViewRange{0, 13}));
    EXPECT_FALSE(view->canPerformAction("selectAll", nullptr));
    // Not editing: copy only.
    view->resignFirstResponder();
    EXPECT_TRUE(view->canPerformAction("copy", nullptr));
    EXPECT_FALSE(view->canPerformAction("cut", nullptr));
    EXPECT_FALSE(view->canPerformAction("paste", nullptr));
}

} // namespace text_view_test
