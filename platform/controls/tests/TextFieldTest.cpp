// Text fields through pf::Driver: the delegate's order, secure entry,
// typing, composition and deletion through the text-input protocol with
// the input delegate's calls, the edit actions; the tokenizer's word
// boundaries against Unicode's own test file.
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfPasteboard.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace text_field_test {

std::string ascii(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '*';
    return out;
}

class Delegate : public pf::TextFieldDelegate, public pf::TextInputDelegate
{
public:
    std::string log;
    bool allowEnd = true;
    bool refuseDigits = false;
    bool textFieldShouldBeginEditing(pf::TextField&) override { return add("should begin"); }
    void textFieldDidBeginEditing(pf::TextField&) override { add("did begin"); }
    bool textFieldShouldEndEditing(pf::TextField&) override { return add("should end") && allowEnd; }
    void textFieldDidEndEditing(pf::TextField&) override { add("did end"); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField&, size_t location, size_t length,
                                                                 const std::u16string& s) override
    {
        add("change " + std::to_string(location) + "+" + std::to_string(length) + " '" + ascii(s) + "'");
        return !(refuseDigits && !s.empty() && s[0] >= u'0' && s[0] <= u'9');
    }
    bool textFieldShouldReturn(pf::TextField& f) override
    {
        add("should return");
        f.resignFirstResponder();
        return true;
    }
    void selectionWillChange(pf::TextInput*) override { add("selection will change"); }
    void selectionDidChange(pf::TextInput*) override { add("selection did change"); }
    void textWillChange(pf::TextInput*) override { add("text will change"); }
    void textDidChange(pf::TextInput*) override { add("text did change"); }
    bool add(const std::string& l)
    {
        log += l + ";";
        return true;
    }
};

class TextFieldTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        home = std::string(ZV_BINARY_DIR) + "/platform/controls-home";
        std::system(("rm -rf '" + home + "' && mkdir -p '" + home + "'").c_str());
        setenv("ZELVANE_HOME", home.c_str(), 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        field = pf::View::create<pf::TextField>(pg::Rect{10, 10, 200, 31});
        field->setBorderStyle(pf::TextField::BorderStyle::RoundedRect);
        window->addSubview(field);
        delegate = pf::make<Delegate>();
        field->setDelegate(delegate);
        field->setInputDelegate(delegate.get());
    }
    void TearDown() override
    {
        if (pf::Responder* r = pf::Responder::firstResponder())
            r->resignFirstResponder();
        field->setInputDelegate(nullptr);
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        field.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    std::string home;
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::TextField> field;
    pf::Ref<Delegate> delegate;
};

TEST_F(TextFieldTest, DelegateOrderFromTapToReturn)
{
    std::string events;
    auto recorder = pf::make<pf::Object>();
    for (unsigned e : {pf::ControlEventEditingDidBegin, pf::ControlEventEditingChanged, pf::ControlEventEditingDidEnd,
                       pf::ControlEventEditingDidEndOnExit})
        field->addTarget(recorder, pf::controlEventName(e), [&events, e](pf::Object&, pf::Control&, pf::Event*) {
            events += pf::controlEventName(e) + ";";
        }, e);
    pf::Driver::tap({50, 25});
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(pf::Keyboard::shared().isVisible());
    pf::Driver::text(u"ab");
    pf::Driver::key("Return", 0);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ("should begin;did begin;change 0+0 'ab';should return;should end;did end;", delegate->log);
    EXPECT_EQ("editing did begin;editing changed;editing did end;editing did end on exit;", events);
    EXPECT_EQ(u"ab", field->text());

    // A delegate that refuses to end keeps the field editing.
    delegate->log.clear();
    pf::Driver::tap({50, 25});
    delegate->allowEnd = false;
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isEditing());
    delegate->allowEnd = true;
}

TEST_F(TextFieldTest, TypingCompositionAndDeletion)
{
    pf::Driver::tap({50, 25});
    delegate->log.clear();
    delegate->refuseDigits = true;
    pf::Driver::text(u"ka");
    pf::Driver::text(u"1"); // refused by the delegate
    EXPECT_EQ(u"ka", field->text());
    // A composition replaces the marked text and keeps its own selection.
    pf::Driver::markedText(u"\u304b", 1, 0);
    pf::Driver::markedText(u"\u304b\u3093", 2, 0);
    ASSERT_TRUE(field->markedTextRange());
    EXPECT_EQ(2u, field->markedTextRange()->location());
    EXPECT_EQ(2u, field->markedTextRange()->length());
    EXPECT_EQ(4u, field->selectedTextRange()->location());
    pf::Driver::unmarkText();
    EXPECT_FALSE(field->markedTextRange());
    EXPECT_EQ(u"ka\u304b\u3093", field->text());
    // A character outside the BMP goes in one deletion.
    pf::Driver::text(u"\U0001F600");
    pf::Driver::key("Backspace", 0);
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ(u"ka\u304b", field->text());
    // The driver's edits are not told to the input delegate.
    EXPECT_EQ("change 0+0 'ka';change 2+0 '1';change 2+0 '*';change 2+1 '**';change 4+0 '**';change 4+2 '';"
              "change 3+1 '';",
              delegate->log);
    // Edits by code are.
    delegate->log.clear();
    field->setText(u"code");
    field->selectAll(nullptr);
    EXPECT_EQ("text will change;text did change;selection will change;selection did change;", delegate->log);
    EXPECT_EQ(u"code", field->textInRange(*field->selectedTextRange()));
}

// A number pad's field takes digits only: letters, signs, composed text
// and a paste holding anything else leave it as it was (and tell neither
// the delegate nor the field's targets); Backspace still deletes.
TEST_F(TextFieldTest, NumberPadTakesDigitsOnly)
{
    field->setKeyboardType(pf::TextField::KeyboardType::NumberPad);
    int changes = 0;
    auto recorder = pf::make<pf::Object>();
    field->addTarget(recorder, "changed", [&changes](pf::Object&, pf::Control&, pf::Event*) { ++changes; },
                     pf::ControlEventEditingChanged);
    pf::Driver::tap({50, 25});
    delegate->log.clear();
    for (const char16_t* typed : {u"a", u"1", u"B", u" ", u"-", u"2", u"\u0663", u"\uFF13", u"3"})
        pf::Driver::text(typed);
    EXPECT_EQ(u"123", field->text());
    EXPECT_EQ(3, changes);
    EXPECT_EQ("change 0+0 '1';change 1+0 '2';change 2+0 '3';", delegate->log);
    pf::Driver::markedText(u"x", 1, 0);
    EXPECT_FALSE(field->markedTextRange());
    pf::Pasteboard::general().setString(u"4a");
    field->paste(nullptr);
    EXPECT_EQ(u"123", field->text());
    pf::Pasteboard::general().setString(u"45");
    field->paste(nullptr);
    EXPECT_EQ(u"12345", field->text());
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ(u"1234", field->text());
}

TEST_F(TextFieldTest, SecureEntryShowsBulletsAndRefusesCopy)
{
    field->setSecureTextEntry(true);
    field->setText(u"p\U0001F600ss");
    EXPECT_EQ(u"\u2022\u2022\u2022\u2022", field->displayedText());
    pf::Driver::tap({50, 25});
    field->selectAll(nullptr);
    EXPECT_FALSE(field->canPerformAction("copy", nullptr));
    EXPECT_FALSE(field->canPerformAction("cut", nullptr));
    pf::Pasteboard::general().setString(u"before");
    field->copy(nullptr);
    field->cut(nullptr);
    EXPECT_EQ(u"before", pf::Pasteboard::general().string());
    EXPECT_EQ(u"p\U0001F600ss", field->text());
    // A plain field copies, cuts and pastes through the general pasteboard.
    field->setSecureTextEntry(false);
    field->selectAll(nullptr);
    EXPECT_TRUE(field->canPerformAction("copy", nullptr));
    field->cut(nullptr);
    EXPECT_EQ(u"p\U0001F600ss", pf::Pasteboard::general().string());
    EXPECT_EQ(u"", field->text());
    pf::Pasteboard::general().setString(u"two\nlines");
    field->paste(nullptr);
    EXPECT_EQ(u"two lines", field->text());
}

// A value longer than the field ends in an ellipsis while the field is not
// being edited (the glyphs' tops gone from the field's end: only the dots on
// the base line); editing shows the text itself.
TEST_F(TextFieldTest, LongTextEndsInAnEllipsisUnlessEdited)
{
    field->setBorderStyle(pf::TextField::BorderStyle::None);
    window->setBackgroundColor(pf::Color::white(1));
    field->setText(u"Microsoft Excel 97-2003 workbook of many words");
    const std::u16string shown = field->shownText();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(u'\u2026', shown.back()) << ascii(shown);
    EXPECT_EQ(0u, field->text().compare(0, shown.size() - 1, shown.substr(0, shown.size() - 1)));
    // Ink in the upper half of the text's line, over its last 8 points.
    pf::RunLoop::main().runUntilIdle();
    pg::ImageRef shot = pf::Driver::snapshot(1);
    const pg::Rect tr = field->textRectForBounds(field->bounds());
    const double lh = field->font().lineHeight();
    const double top = 10 + (31 - lh) / 2;
    const uint32_t paper = shot->pixel(11, 11);
    size_t ink = 0;
    for (int y = int(top + 2); y < int(top + lh / 2); ++y)
        for (int x = int(10 + tr.x + tr.w - 8); x < int(10 + tr.x + tr.w); ++x)
            ink += shot->pixel(x, y) != paper;
    size_t all = 0;
    for (int y = 10; y < 41; ++y)
        for (int x = 10; x < 210; ++x)
            all += shot->pixel(x, y) != paper;
    EXPECT_GT(all, 200u) << "the text is drawn";
    EXPECT_EQ(0u, ink) << "letters, not an ellipsis, at the field's end";
    pf::Driver::tap({50, 25});
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(field->text(), field->shownText());
}

TEST_F(TextFieldTest, ProtocolPositionsAndClearButton)
{
    field->setText(u"hello world");
    auto begin = field->beginningOfDocument();
    auto end = field->endOfDocument();
    EXPECT_EQ(11, field->offsetFromPosition(*begin, *end));
    EXPECT_EQ(pf::TextComparison::Ascending, field->comparePosition(*begin, *end));
    EXPECT_EQ(nullptr, field->positionFromPosition(*end, 1));
    auto p = field->positionFromPosition(*begin, 7);
    auto word = field->tokenizer().rangeEnclosingPosition(*p, pf::TextGranularity::Word,
                                                           pf::TextStorageDirection::Forward);
    ASSERT_TRUE(word);
    EXPECT_EQ(u"world", field->textInRange(*word));
    EXPECT_EQ(5u, field->tokenizer()
                      .positionFromPositionToBoundary(*begin, pf::TextGranularity::Word,
                                                      pf::TextStorageDirection::Forward)
                      ->offset());
    // The caret's rectangle moves right with the offset; the closest
    // position to it is the offset again.
    const pg::Rect c5 = field->caretRectForPosition(pf::TextPosition(5));
    EXPECT_GT(c5.x, field->caretRectForPosition(pf::TextPosition(1)).x);
    EXPECT_EQ(5u, field->closestPositionToPoint({c5.x, 15})->offset());

    field->setClearButtonMode(pf::TextField::ViewMode::Always);
    const pg::Rect cb = field->clearButtonRectForBounds(field->bounds());
    pf::Driver::tap({10 + cb.x + cb.w / 2, 10 + cb.y + cb.h / 2});
    EXPECT_EQ(u"", field->text());
    EXPECT_TRUE(field->isEditing());
}

// Each line of WordBreakTest.txt: code points with ÷ (a break) or ×
// (none) between them.
TEST(TokenizerTest, WordBoundariesAgreeWithUnicode)
{
    std::ifstream in("/usr/share/unicode/auxiliary/WordBreakTest.txt");
    if (!in)
    {
        if (std::getenv("CI"))
            FAIL() << "no WordBreakTest.txt (Debian unicode-data)";
        GTEST_SKIP() << "no WordBreakTest.txt";
    }
    std::string line;
    int lines = 0, disagree = 0;
    while (std::getline(in, line))
    {
        line = line.substr(0, line.find('#'));
        if (line.find("\xc3\xb7") == std::string::npos)
            continue;
        std::u16string text;
        std::vector<size_t> want;
        std::istringstream words(line);
        std::string w;
        while (words >> w)
        {
            if (w == "\xc3\xb7")
                want.push_back(text.size());
            else if (w != "\xc3\x97")
            {
                const unsigned long cp = std::stoul(w, nullptr, 16);
                if (cp >= 0x10000)
                {
                    text += char16_t(0xD800 + ((cp - 0x10000) >> 10));
                    text += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
                }
                else
                    text += char16_t(cp);
            }
        }
        ++lines;
        const std::vector<size_t> got = pf::TextInputStringTokenizer::boundaries(text, pf::TextGranularity::Word);
        if (got != want)
        {
            ++disagree;
            ADD_FAILURE() << "line " << line;
        }
    }
    EXPECT_GT(lines, 1000);
    EXPECT_EQ(0, disagree);
}

} // namespace text_field_test

namespace text_field_test {

// The edit menu shows what the chain can do for the field and sends it
// there; it hides on a touch elsewhere and when its target leaves.
TEST_F(TextFieldTest, EditMenuItemsFollowTheResponderChain)
{
    pf::MenuController& menu = pf::MenuController::shared();
    menu.reset();
    pf::Pasteboard::general().setString(u"");
    field->setText(u"alpha beta");
    pf::Driver::tap({50, 25});
    menu.setTargetRectInView(pg::Rect{0, 0, 200, 31}, field);
    menu.setMenuVisible(true);
    pf::Driver::runUntilIdle();
    // A caret at the end, nothing to paste: only the selections.
    EXPECT_EQ((std::vector<std::u16string>{u"Select", u"Select All"}), menu.visibleTitles());
    EXPECT_EQ(49, menu.menuFrame().y); // no room above the field: below it, past the arrow
    menu.performItem(1); // Select All
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(10u, field->selectedTextRange()->length());
    menu.setMenuVisible(true);
    EXPECT_EQ((std::vector<std::u16string>{u"Cut", u"Copy", u"Delete"}), menu.visibleTitles());
    // Copy by tapping its button.
    const pg::Rect f = menu.menuFrame();
    pf::Driver::tap({f.x + f.w / 2, f.y + f.h / 2});
    EXPECT_EQ(u"alpha beta", pf::Pasteboard::general().string());
    EXPECT_FALSE(menu.isMenuVisible());
    // A touch outside hides it and still reaches the views below.
    menu.setMenuVisible(true);
    pf::Driver::tap({300, 200}); // above the keyboard
    EXPECT_FALSE(menu.isMenuVisible());
    // So does the target leaving the window.
    pf::Driver::tap({50, 25});
    menu.setMenuVisible(true);
    EXPECT_TRUE(menu.isMenuVisible());
    field->removeFromSuperview();
    pf::Driver::runUntilIdle();
    EXPECT_FALSE(menu.isMenuVisible());
    menu.reset();
}

} // namespace text_field_test
