// The word-processor screen and the keyboard: asking for it and putting it
// away on either input path (the rich-text view's own text input, or the
// hidden text view whose text before and after a keystroke differ by one
// document edit), the rich-text view's frame around the keyboard, the bars
// and the panels, the Done button, and the screen's rotation.
#include "apps/wordprocessor/screen/ScribentViewController.h"

#include "apps/kit/drawing/FontCreator.h"
#include "apps/kit/drawing/TbAdditions.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ScribentScreenInternal.h"
#include "apps/wordprocessor/view/CustomTextView.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextView.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

using ORX::SC_App::CustomTextView;
using ORX::SC_App::ScribentWorkLock;
using ORX::SCEngine::SC_CursorRange;
using namespace scribent_screen;

namespace {

// Keyboards up to this height are the placeholder keyboard.
constexpr double kScribentPlaceholderKeyboardHeight = 10;
constexpr double kScribentDoneButtonRight = 9;
constexpr double kScribentDoneButtonTop = 4;

bool scribentLandscape(pf::InterfaceOrientation o)
{
    return o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight;
}

const char* scribentOrientationWord(pf::InterfaceOrientation o)
{
    switch (o)
    {
    case pf::InterfaceOrientation::Portrait: return "portrait";
    case pf::InterfaceOrientation::PortraitUpsideDown: return "upside-down portrait";
    case pf::InterfaceOrientation::LandscapeLeft: return "landscape left";
    case pf::InterfaceOrientation::LandscapeRight: return "landscape right";
    }
    return "unknown";
}

// Text for a log line: line ends and quotes escaped.
std::string scribentLogText(const std::u16string& text)
{
    std::string out;
    // Going byte by byte is enough: in UTF-8 the bytes of a longer character are all above the
    // ASCII range and can't be taken for a line end, quote or backslash.
    for (char c : utf8(text))
    {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

std::string scribentRectText(const pg::Rect& r)
{
    // One decimal at most, without trailing zeros: 12.34 is rounded to 12.3, printed as
    // "12.300000" and cut to "12.3"; 44 is cut to "44." and then loses its point. The point stops
    // the cut, so 100 keeps its zeros.
    auto n = [](double v) {
        const double rounded = std::round(v * 10) / 10;
        std::string s = std::to_string(rounded);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    };
    return n(r.x) + " " + n(r.y) + " " + n(r.w) + " " + n(r.h);
}

} // namespace

// The hidden text view's delegate: hands its calls to the screen.
class ScribentViewController::HiddenTextDelegate : public pf::TextViewDelegate
{
public:
    // Weak, so the delegate neither keeps the screen alive nor calls into one that has gone.
    explicit HiddenTextDelegate(pf::Weak<ScribentViewController> screen) : m_screen(std::move(screen)) {}
    bool textViewShouldChangeTextInRangeReplacementText(pf::TextView& v, size_t location, size_t length,
                                                        const std::u16string& text) override
    {
        if (pf::Ref<ScribentViewController> screen = m_screen.lock())
            return screen->textViewShouldChangeTextInRangeReplacementText(v, location, length, text);
        // Without a screen the text view is simply left to make its change.
        return true;
    }
    void textViewDidChange(pf::TextView& v) override
    {
        if (pf::Ref<ScribentViewController> screen = m_screen.lock())
            screen->textViewDidChange(v);
    }

private:
    pf::Weak<ScribentViewController> m_screen;
};

pf::Ref<CustomTextView> ScribentViewController::makeHiddenTextView()
{
    return pf::make<CustomTextView>();
}

void ScribentViewController::buildHiddenTextView()
{
    // Invisible and out of the touches' way: it only holds the text around
    // the caret for the keyboard and its corrections.
    m_txtViewHidden = makeHiddenTextView();
    // The width follows the screen's view as it is now, so that view has to be loaded before this
    // is called.
    m_txtViewHidden->setFrame(pg::Rect{0, 0, view().bounds().w, 40});
    m_txtViewHidden->setAlpha(0);
    m_txtViewHidden->setUserInteractionEnabled(false);
    m_txtViewHidden->setCorrectViewParent(m_textView);
    // The text view takes its delegate as a weak reference; the member is what keeps it alive.
    // shared_from_this needs the screen to be owned by a shared reference already, so this can't
    // run from the constructor.
    m_hiddenTextDelegate = std::make_shared<HiddenTextDelegate>(
        std::static_pointer_cast<ScribentViewController>(shared_from_this()));
    m_txtViewHidden->setTextViewDelegate(pf::Weak<pf::TextViewDelegate>(m_hiddenTextDelegate));
    // Index 0 puts it behind the screen's other subviews.
    view().insertSubviewAtIndex(m_txtViewHidden, 0);
}

// No state of its own: the input path is read from the rich-text view's flag, so the two can't
// disagree. Without a text view the answer is false.
bool ScribentViewController::usesHiddenTextView() const
{
    return m_textView && !m_textView->properTextInput();
}

void ScribentViewController::setUsesHiddenTextView(bool hidden)
{
    if (!m_textView || hidden == usesHiddenTextView())
        return;
    // Read before the switch, since changing the path may make the view give up the responder and
    // so change the flag.
    const bool up = m_keyboardShown;
    // The path is set first: without its own text input the view gives up
    // the responder without taking it back for the placeholder keyboard.
    m_textView->setProperTextInput(!hidden);
    // With no keyboard up only the path changes; the next showKeyboard picks the responder by it.
    if (!up)
        return;
    // The keyboard goes to the other responder (it stays up between two).
    if (hidden && m_txtViewHidden)
        m_txtViewHidden->becomeFirstResponder();
    else
    {
        m_textView->setShouldShowFakeKeyboard(false);
        m_textView->becomeFirstResponder();
    }
    // The new responder's keyboard is settled first, then the hidden text is filled again, because
    // m_startInputPos depends on the path: 0 with the view's own input, a document position
    // otherwise.
    pf::Keyboard::shared().update();
    updateHiddenView();
}

// -- Asking for the keyboard and putting it away ------------------------------------------------

void ScribentViewController::showKeyboard()
{
    // A second request while the keyboard is up or on its way does nothing.
    if (m_keyboardShown || m_keyboardWillShow || !m_textView || m_textView->magnificationIsOn())
        return;
    if (!isViewLoaded() || !view().window())
    {
        // A restored screen asks before it is on screen: once it is.
        m_showKeyboardOnAppear = true;
        return;
    }
    // Stays set until keyboardWasShown or keyboardDidHidden clears it, or until it turns out below
    // that nothing came.
    m_keyboardWillShow = true;
    // Cleared before the responder changes, because keyboardWillBeShown may set it during the
    // calls below; it is read right after them.
    m_keyboardSlideSeen = false;
    if (m_textView->properTextInput())
    {
        m_textView->setShouldShowFakeKeyboard(false);
        if (!m_textView->isFirstResponder())
            m_textView->becomeFirstResponder();
        pf::Keyboard::shared().update();
    }
    else if (m_txtViewHidden)
    {
        m_txtViewHidden->becomeFirstResponder();
        pf::Keyboard::shared().update();
    }
    // Noted already now, so that a state saved while the keyboard is still sliding in asks for it
    // again.
    pushKeyboardStateEntry();
    if (m_keyboardSlideSeen)
    {
        // Touches wait for the keyboard.
        if (!m_ignoringForKeyboard)
        {
            // The flag records that this begin is the screen's own. endKeyboardWait ends it from
            // keyboardWasShown or keyboardDidHidden.
            pf::Application::shared().beginIgnoringInteractionEvents();
            m_ignoringForKeyboard = true;
        }
        return;
    }
    if (pf::Keyboard::shared().isVisible())
    {
        // A keyboard that was up already (moving between two text
        // responders) sends nothing: it has arrived.
        pf::Notification arrived;
        // The notification is made up with the keyboard's present frame, so that this case takes
        // the same path as a real arrival.
        arrived.name = pf::KeyboardDidShowNotification;
        arrived.userInfo = pf::Value(pf::Value::Dictionary{
            {pf::KeyboardFrameEndUserInfoKey, pf::valueWithRect(pf::Keyboard::shared().frame())}});
        keyboardWasShown(arrived);
    }
    else
        // No responder took the keyboard: nothing is awaited.
        m_keyboardWillShow = false;
}

// The method names and their objects are two lists that run side by side: entry i of one belongs
// to entry i of the other. showKeyboard takes no object, so an empty string fills its place. It is
// entered once at most, although both showKeyboard and keyboardWasShown call this.
void ScribentViewController::pushKeyboardStateEntry()
{
    std::vector<std::string>& methods = stateStackMethods();
    if (std::find(methods.begin(), methods.end(), "showKeyboard") != methods.end())
        return;
    methods.push_back("showKeyboard");
    stateStackObjects().push_back(std::string());
}

// The two paths end differently. With its own input the view stays first responder and the hiding
// handlers are called by hand; with the hidden text view, giving up the responder is what sends
// the keyboard away, and the handlers follow from its notifications.
void ScribentViewController::hideKeyboard()
{
    if (!m_textView)
        return;
    if (m_textView->properTextInput())
    {
        // The placeholder keyboard keeps the view first responder.
        m_textView->setShouldShowFakeKeyboard(true);
        pf::Keyboard::shared().update();
        m_textView->showCursor(true);
        const pf::Notification none;
        // In the order of a real hiding: the first restores the frame and the flags, the second
        // ends the wait and may bring up the find bar. Both ignore the notification's content, so
        // an empty one is enough.
        keyboardWillBeHidden(none);
        keyboardDidHidden(none);
    }
    else if (m_txtViewHidden)
        m_txtViewHidden->resignFirstResponder();
}

// Lets touches through again after showKeyboard held them back. While a command runs the flag
// stays set, and a later call ends the wait. The flag is cleared even if the application no longer
// ignores events, so that the next begin is counted anew.
void ScribentViewController::endKeyboardWait()
{
    pf::Application& app = pf::Application::shared();
    // Only the screen's own begin is ended, and not while a command runs.
    if (m_ignoringForKeyboard && !m_bgOperationIsRunning)
    {
        if (app.isIgnoringInteractionEvents())
            app.endIgnoringInteractionEvents();
        m_ignoringForKeyboard = false;
    }
}

void ScribentViewController::keyboardWillBeShown(const pf::Notification&)
{
    // Tells showKeyboard that a keyboard really is sliding in and that touches have to wait for
    // it.
    m_keyboardSlideSeen = true;
}

// Takes the keyboard's height, fits the text view above it and, for a real keyboard, marks it as
// shown, fills the hidden text and offers Done. It is also called by showKeyboard for a keyboard
// that was up already.
void ScribentViewController::keyboardWasShown(const pf::Notification& n)
{
    if (m_shouldIgnoreKeyboardEvents || !m_textView)
        return;
    double h = 0;
    // A notification without a dictionary gives a null value, and the height stays 0.
    const pf::Value& end = n.userInfo.kind() == pf::Value::Kind::Dictionary ? n.userInfo[pf::KeyboardFrameEndUserInfoKey]
                                                                           : pf::Value();
    pf::View* superview = m_textView->superview();
    if (!end.isNull() && superview)
    {
        // Screen coordinates into the rich-text view's superview.
        pg::Rect keys = pf::rectValue(end);
        // First from the screen to the window, then to the superview; the height is taken only
        // after both, so it is in the units of the text view's frame.
        if (pf::Window* win = superview->window())
            keys = superview->convertRectFromView(win->convertRectFromView(keys, nullptr), win);
        // A height that is negative or not finite counts as no keyboard, so that it can't spoil
        // the frame.
        h = std::isfinite(keys.h) ? std::max(0.0, keys.h) : 0;
    }
    // With its own input and the placeholder keyboard nothing covers the text, whatever frame was
    // sent.
    if (m_textView->properTextInput() && m_textView->shouldShowFakeKeyboard() && m_textView->isFirstResponder())
        h = 0;
    // Half a unit of tolerance: 216 to 216.3 is the same keyboard, 216 to 162 is a change and lays
    // the view out again.
    const bool changed = std::fabs(h - m_currentKeyboardHeight) > 0.5;
    m_currentKeyboardHeight = h;
    if (!m_keyboardShown)
    {
        m_textView->setNewFrame(calcWordViewFrame(h), false);
        // A keyboard for typing brings the caret into view above it; the
        // placeholder that Done leaves covers nothing, and the view stays
        // where the user scrolled it.
        if (isFinderShown() || h <= kScribentPlaceholderKeyboardHeight)
            m_textView->setNeedsDisplay();
        else
            m_textView->setNeedsDisplayToCursor();
        // The placeholder does not count as shown, so showKeyboard is still free to ask for the
        // real one after it.
        if (h > kScribentPlaceholderKeyboardHeight)
        {
            m_keyboardShown = true;
            // A restored screen brings the keyboard back.
            pushKeyboardStateEntry();
            tellEdit("keyboard shown " + std::to_string(int(std::lround(h))) + ", text view " +
                     scribentRectText(m_textView->frame()));
        }
        // Has to follow the flag above, because updateHiddenView does nothing while the keyboard
        // is not marked as shown.
        updateHiddenView();
        m_keyboardWillShow = false;
    }
    else if (changed && !m_isRotation && h > kScribentPlaceholderKeyboardHeight)
        // The keyboard came back at another height (turned with the
        // interface): the view ends where it begins.
        m_textView->setNewFrame(calcWordViewFrame(h), false);
    // The placeholder needs no Done, and with the find bar finderViewWasShown has put up the
    // button itself.
    if (!isFinderShown() && h > 0 && !(m_textView->shouldShowFakeKeyboard() && m_textView->properTextInput()))
        showDoneButton();
    // Last, so that touches come back to a view already in its final place.
    endKeyboardWait();
}

void ScribentViewController::keyboardWillBeHidden(const pf::Notification&)
{
    if (m_shouldIgnoreKeyboardEvents || !m_textView)
        return;
    // After the placeholder alone there is no frame to give back, but the saved state and the Done
    // button below are still tidied up.
    if (m_keyboardShown)
    {
        // Kept at 0 from here on, as finderViewWasShown lays the text view out by this height.
        m_currentKeyboardHeight = 0;
        m_textView->setNewFrame(calcWordViewFrame(0), false);
        m_textView->setNeedsDisplay();
        m_keyboardShown = false;
        tellEdit("keyboard hidden, text view " + scribentRectText(m_textView->frame()));
    }
    std::vector<std::string>& methods = stateStackMethods();
    std::vector<std::string>& objects = stateStackObjects();
    // Goes from the end, so that erasing an entry does not move those still to be looked at. The
    // object with the same index goes too, if that list reaches so far.
    for (size_t i = methods.size(); i-- > 0;)
        if (methods[i] == "showKeyboard")
        {
            methods.erase(methods.begin() + long(i));
            if (i < objects.size())
                objects.erase(objects.begin() + long(i));
        }
    // With the find bar Done stays, since it is then what closes the bar.
    if (!isFinderShown())
        hideDoneButton();
}

void ScribentViewController::keyboardDidHidden(const pf::Notification&)
{
    if (m_shouldIgnoreKeyboardEvents)
        return;
    endKeyboardWait();
    m_keyboardWillShow = false;
    // The second half of opening the find bar: it waited for the keyboard to go. Otherwise the
    // clipboard menu may come back over the text.
    if (finderBarPending())
    {
        // Weak, as in showFinderView: the screen may be closed before the timer fires.
        pf::Weak<ScribentViewController> weak = std::static_pointer_cast<ScribentViewController>(shared_from_this());
        pf::Timer::scheduled(0.1, false, [weak](pf::Timer&) {
            if (pf::Ref<ScribentViewController> self = weak.lock())
                self->continueShowFinderView();
        });
    }
    else if (m_textView)
        m_textView->showClipboardUIIfNeeded();
}

// True for a bar that is created but not yet in the view, unless it is hidden.
bool ScribentViewController::isFinderShown()
{
    pf::View* bar = finderBar();
    return bar && !bar->isHidden();
}

const pf::SelectorTable<ZVViewController>& ScribentViewController::stateMethods() const
{
    using Member = void (ZVViewController::*)();
    // The names are those kept in the saved state, so renaming one breaks the restoring of states
    // saved before. The casts to the base class's member type hold only when the methods are
    // called on a screen of this class, as the table's owner is.
    static const pf::SelectorTable<ZVViewController> table{
        {"showKeyboard", static_cast<Member>(&ScribentViewController::showKeyboard)},
        {"fontFormat", static_cast<Member>(&ScribentViewController::fontFormat)},
        {"showAlignmentComponent", static_cast<Member>(&ScribentViewController::showAlignmentComponent)},
        {"fontColorPick", static_cast<Member>(&ScribentViewController::fontColorPick)},
        {"textHighlightColorPick", static_cast<Member>(&ScribentViewController::textHighlightColorPick)}};
    return table;
}

// -- The text view's frame ----------------------------------------------------------------------

pg::Rect ScribentViewController::calcWordViewFrame(double k)
{
    // Position and height are built from the bounds, but x and width are kept from the present
    // frame; after a rotation the caller has to set those two itself.
    const pg::Rect b = view().bounds();
    pg::Rect f = m_textView ? m_textView->frame() : b;
    // The screen's view is the window's area outside the status bar.
    f.y = 0;
    f.h = b.h - k;
    if (m_navigationBar && !m_navigationBar->isHidden())
    {
        f.y += m_navigationBar->frame().h;
        f.h -= m_navigationBar->frame().h;
    }
    if (isFinderShown())
    {
        // One unit less than the bar's height, as in the bar's own animations. With bounds of 460,
        // a keyboard of 216, a navigation bar of 44 and a find bar of 45, the text starts at 88
        // and is 460 - 216 - 44 - 44 = 156 high.
        const double bar = finderBar()->frame().h - 1;
        f.y += bar;
        f.h -= bar;
    }
    pf::View* toolbar = bottomToolbar();
    pf::View* picker = fontPicker();
    pf::View* alignment = alignmentPanel();
    // The toolbar takes room only when nothing lies in its place: with a keyboard, font picker or
    // alignment panel up, that one's height is subtracted instead.
    if (toolbar && !toolbar->isHidden() && !picker && !alignment && k == 0)
        f.h -= toolbar->frame().h;
    if (picker)
        f.h -= picker->frame().h;
    if (alignment)
        f.h -= alignment->frame().h;
    // Bars and keyboard together may exceed a low screen; the height then stops at 0.
    f.h = std::max(0.0, f.h);
    return f;
}

// -- Done -------------------------------------------------------------------------------------

void ScribentViewController::showDoneButton()
{
    // The button is put up from several places, among them the keyboard, the find bar and the end
    // of a rotation; the flag keeps it to one.
    if (m_doneShown || !m_textView)
        return;
    // In orientation 1 Done replaces the navigation bar's right item; in the others, where that
    // bar may be hidden, a button floats over the text.
    if (m_textView->currentOrientation() == 1)
    {
        pf::NavigationItem* item = m_navigationBar ? m_navigationBar->topItem() : nullptr;
        if (!item)
            return;
        // Made once and used again each time. The handler can cast its target because the screen
        // passes itself.
        if (!m_doneBarItem)
            m_doneBarItem = pf::make<pf::BarButtonItem>(
                ScribentLocalizedString(u"DoneBtn"), pf::BarButtonItem::Style::Done, shared_from_this(),
                [](pf::Object& target, pf::BarButtonItem&) { static_cast<ScribentViewController&>(target).onActionDone(); });
        // Kept so that hideDoneButton can put the former item back; it may be null.
        m_rightItemBeforeDone = item->rightBarButtonItem();
        item->setRightBarButtonItem(m_doneBarItem, true);
        // The bar shows its items' buttons as they are set.
        m_navigationBar->setItems(m_navigationBar->items());
        m_doneShown = true;
        tellEdit("done button on the navigation bar");
        return;
    }
    const std::u16string title = ScribentLocalizedString(u"Done");
    const pf::Font font = pf::Font::boldSystemFontOfSize(14);
    // 26 units around the title, with the fraction dropped: a title 37.4 wide gives a button of
    // 63.
    const double width = std::trunc(pf::TextDrawing::width(title, font) + 26);
    pf::ImageRef image;
    if (gScribentViewerBundle)
    {
        const std::string path = gScribentViewerBundle->pathForResource("DoneButton.png", "");
        if (!path.empty())
            image = pf::Image::fromFile(path);
    }
    // The picture is stretched to the title's width, with an end cap of 5 so that its rounded ends
    // are not drawn out.
    if (image)
        image = image->stretchableImage(5, 0);
    const double height = image ? image->size().h : 30;
    const pg::Rect t = m_textView->frame();
    // Set against the text view's right edge: for a view at x 0 and 480 wide, a button of 63
    // starts at 480 - 63 - 9 = 408. The frame is not adjusted later, so the button is taken down
    // and made again when the screen turns.
    m_keyboardDoneButton = pf::Button::buttonWithType(pf::Button::Type::Custom);
    m_keyboardDoneButton->setFrame(
        pg::Rect{t.x + t.w - width - kScribentDoneButtonRight, t.y + kScribentDoneButtonTop, width, height});
    if (image)
        m_keyboardDoneButton->setBackgroundImage(image, pf::ControlStateNormal);
    m_keyboardDoneButton->setTitle(title, pf::ControlStateNormal);
    m_keyboardDoneButton->titleLabel().setFont(font);
    m_keyboardDoneButton->titleLabel().setShadowOffset(pf::Size{0, -1});
    m_keyboardDoneButton->addTarget(
        shared_from_this(), "onActionDone",
        [](pf::Object& target, pf::Control&, pf::Event*) { static_cast<ScribentViewController&>(target).onActionDone(); },
        pf::ControlEventTouchUpInside);
    view().addSubview(m_keyboardDoneButton);
    m_doneShown = true;
    tellEdit("done button " + scribentRectText(m_keyboardDoneButton->frame()));
}

void ScribentViewController::hideDoneButton()
{
    if (!m_doneShown)
        return;
    // Whether the floating button exists tells which form is up, since the orientation may have
    // changed by now; that is why it has to be reset here.
    if (m_keyboardDoneButton)
    {
        m_keyboardDoneButton->removeFromSuperview();
        m_keyboardDoneButton.reset();
    }
    else if (pf::NavigationItem* item = m_navigationBar ? m_navigationBar->topItem() : nullptr)
    {
        // Put back only if Done is still there. An item that something else has set in the
        // meantime is left alone.
        if (item->rightBarButtonItem() == m_doneBarItem)
            item->setRightBarButtonItem(m_rightItemBeforeDone, true);
        m_navigationBar->setItems(m_navigationBar->items());
    }
    // Let go in both cases, so that an old item does not come back the next time.
    m_rightItemBeforeDone.reset();
    m_doneShown = false;
    tellEdit("done button hidden");
}

void ScribentViewController::onActionDone()
{
    if (!m_textView || m_textView->magnificationIsOn())
        return;
    tellEdit("done");
    // With the find bar up the keyboard belongs to its field, and closing the bar below deals with
    // it.
    if (m_keyboardShown && !isFinderShown())
    {
        // Before the keyboard goes, because a correction arriving through the hidden text view
        // reaches the document only while m_keyboardShown is set.
        m_textView->applyAutocorrection();
        hideKeyboard();
    }
    // One press closes one thing, in this order: the font picker, the alignment panel, the find
    // bar.
    if (fontPicker())
        onFontFormatDone();
    else if (alignmentPanel())
        onAlignmentDone();
    else if (finderBar())
    {
        hideFinderBar();
        // Asked for before the responder changes, so that the focus leaves the bar's field without
        // bringing up a typing keyboard.
        m_textView->setShouldShowFakeKeyboard(true);
        becomeFirstResponder();
    }
}

// -- Typing through the hidden text view ----------------------------------------------------------

bool ScribentViewController::textViewShouldChangeTextInRangeReplacementText(pf::TextView&, size_t, size_t,
                                                                          const std::u16string&)
{
    // Marks the coming change as typed. Without the mark textViewDidChange only moves the
    // document's caret and edits nothing.
    if (m_keyboardShown)
        m_shouldUpdateInputText = true;
    return true;
}

// Turns what the keyboard did to the hidden text into one edit of the document: it compares the
// text with the one remembered from last time, passes on the part that differs, then sets the
// document's caret by the hidden one.
void ScribentViewController::textViewDidChange(pf::TextView& v)
{
    if (&v != m_txtViewHidden.get() || !m_loaded || !m_textView || !m_textView->isBound())
        return;
    // Only tried: while a command holds the document the keystroke's
    // processing is dropped.
    if (!ScribentWorkLock::TryHold(m_workThreadLock))
    {
        tellEdit("hidden: busy, keystroke dropped");
        return;
    }
    if (m_keyboardShown)
    {
        const std::u16string now = m_txtViewHidden->text();
        if (m_shouldUpdateInputText && now != m_previousInputText)
        {
            const std::u16string& old = m_previousInputText;
            // What both texts share at the front and the back is left alone. From "teh cat" to
            // "the cat" the prefix is "t" (1) and the suffix " cat" (4), so 7 - 4 - 1 = 2 units,
            // "eh", are replaced by "he".
            size_t prefix = 0;
            while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix])
                ++prefix;
            // Prefix and suffix must not overlap, so the prefix's length goes in as well. From
            // "aa" to "a" the prefix already takes the one remaining letter; counting it again as
            // suffix would make the lengths below wrap around.
            const size_t suffix =
                tb_additions::commonSuffixWithString(old, now, unsigned(prefix)).size();
            const size_t oldMiddle = old.size() - suffix - prefix;
            const std::u16string inserted = now.substr(prefix, now.size() - suffix - prefix);
            tellEdit("hidden: \"" + scribentLogText(old) + "\" -> \"" + scribentLogText(now) + "\", prefix " +
                     std::to_string(prefix) + " suffix " + std::to_string(suffix) + ", edit " +
                     std::to_string(m_startInputPos + prefix) + " " + std::to_string(oldMiddle) + " \"" +
                     scribentLogText(inserted) + "\"");
            // The offsets are those of the hidden text; the method adds m_startInputPos itself. It
            // takes the lock a second time on this thread, which a recursive lock allows.
            changeTextInRangeWithText(uint32_t(prefix), uint32_t(oldMiddle), inserted);
            m_shouldUpdateInputText = false;
        }
        // Set by changeTextInRangeWithText when the edit was a deletion.
        if (m_txtViewHidden && m_backspacePressed)
        {
            // A deletion leaves the document's caret where the deleted text
            // began; the hidden view's caret may lie past it (a correction
            // that shortens the word before the caret), and the refill
            // takes its caret from the document's.
            const uint32_t caret = m_startInputPos + uint32_t(m_txtViewHidden->selectedRange().location);
            m_controller->SetSelectedRange(SC_CursorRange(caret, caret));
            m_textView->updateUIState();
            updateHiddenView();
        }
        m_backspacePressed = false;
        // The base for the next comparison, read after the refill above, which may have changed
        // the text.
        m_previousInputText = m_txtViewHidden->text();
        // The document's caret where the hidden view's is.
        const uint32_t caret = m_startInputPos + uint32_t(m_txtViewHidden->selectedRange().location);
        m_controller->SetSelectedRange(SC_CursorRange(caret, caret));
        m_textView->updateUIState();
        m_textView->setNeedsDisplay();
    }
    // Matches the TryHold above. There is no return in between, and one added there would have to
    // release the lock too.
    ScribentWorkLock::Release(m_workThreadLock);
}

// One edit of the document, by kind: empty text deletes, a line end starts a paragraph, a tab at
// the start of a list indents, and the rest is inserted or replaces a range. The location counts
// from the start of the hidden text, or is kNotFound if the keyboard names no range; a selection
// in the document goes before it.
void ScribentViewController::changeTextInRangeWithText(uint32_t location, uint32_t length, const std::u16string& text)
{
    if (!m_loaded || !m_textView || !m_textView->isBound())
        return;
    ScribentWorkLock held(m_workThreadLock);
    const SC_CursorRange selection = m_controller->GetSelectedRange();
    // Remembered now, since the edit itself ends the selection and the last step still needs to
    // know.
    const bool hadSelection = !selection.IsEmpty();
    const bool byRange = location != ORX::SC_App::EditRequest::kNotFound;
    if (text.empty())
    {
        // A range the keyboard names, when nothing is selected, goes as one
        // deletion.
        if (byRange && length > 0 && !hadSelection)
        {
            m_controller->SetSelectedRange(SC_CursorRange(m_startInputPos + location, m_startInputPos + location + length));
            m_textView->updateUIState();
        }
        // Deletes the range just selected or the user's selection; with neither, it is a plain
        // backspace at the caret.
        m_controller->Backspace();
        // Tells textViewDidChange to set the caret and fill the hidden text anew after this
        // deletion.
        m_backspacePressed = true;
    }
    else if (text == u"\n")
        m_controller->InsertParagraph();
    else if (text == u"\t" && m_controller->IsSelectionInStartOfList())
        increaseParagraphIndent();
    else
    {
        SC_CursorRange range = m_textView->GetSelectionForReplacement();
        // With m_startInputPos at 120, location 1 and length 2 name the document's 121 to 123. A
        // length of 0 gives an empty range, a pure insertion.
        if (!hadSelection && byRange)
            range = SC_CursorRange(m_startInputPos + location, m_startInputPos + location + length);
        m_controller->ReplaceOrInsertText(text, range);
    }
    m_textView->updateCursor();
    m_textView->setNeedsDisplayToCursor();
    // While something was selected updateHiddenView left the hidden text as it was, so it no
    // longer matches the place of the edit.
    if (hadSelection)
        updateHiddenView();
}

// Fills the hidden text with the document's text around the caret, and with it the two values the
// next keystroke is measured by: m_startInputPos, where that text begins, and m_previousInputText,
// what it says. They have to change together, or an edit lands in the wrong place.
void ScribentViewController::updateHiddenView()
{
    if (!m_keyboardShown || !m_txtViewHidden || !m_textView || !m_textView->isBound())
        return;
    // While a command holds the document the old text and its start stay as they are, and still
    // fit each other.
    if (!ScribentWorkLock::TryHold(m_workThreadLock))
        return;
    const SC_CursorRange selection = m_controller->GetSelectedRange();
    // With a selection there is no caret to build the text around. This early way out has to
    // release the lock by hand.
    if (!selection.IsEmpty())
    {
        ScribentWorkLock::Release(m_workThreadLock);
        return;
    }
    const uint32_t caret = selection.First();
    SC_CursorRange range = m_controller->GetRangeForFormatting(true);
    uint32_t start = range.Lower();
    // Never before the caret, so that the caret's offset set below lies within the range read.
    const uint32_t end = std::max(range.Upper(), caret);
    std::u16string text = m_controller->GetTextForRange(SC_CursorRange(start, end));
    // Back over the separators before a word the caret starts, to the end
    // of the word before it.
    while (start > 0)
    {
        // Stops at a letter or digit that lies before the caret. In "one, two" with the caret at 5
        // and a range starting there, the start goes back over the blank and the comma to the "e"
        // at 2: the hidden text is "e, two" with its caret at 3. At the document's beginning the
        // loop ends at 0.
        if (!text.empty() && start != caret && u_isalnum(UChar32(text[0])))
            break;
        --start;
        text = m_controller->GetTextForRange(SC_CursorRange(start, end));
    }
    // With the view's own text input the positions are the document's already, so nothing is to be
    // added.
    m_startInputPos = m_textView->properTextInput() ? 0 : start;
    // An empty paragraph yields only its line end, which the keyboard should not see as text.
    m_txtViewHidden->setText(text == u"\n" ? std::u16string() : text);
    m_txtViewHidden->setSelectedRange(pf::TextViewRange{size_t(caret - start), 0});
    // The top bit is masked off and twentieths of a point become whole points: 240 gives 12, or 18
    // at a zoom of 1.5. The hidden text thus has the size of the text on screen.
    const uint32_t twips = m_controller->GetFontHeight() & 0x7FFFFFFFu;
    const std::u16string name = m_controller->GetFontName();
    m_txtViewHidden->setFont(FontCreator::Create(ORX::ToUtf8(reinterpret_cast<const unsigned short*>(name.data()),
                                                             name.size()),
                                                 float(twips / 20) * m_textView->zoom(), m_controller->GetFontBold(),
                                                 m_controller->GetFontItalic()));
    ScribentWorkLock::Release(m_workThreadLock);
    m_textView->setCorrectView(nullptr);
    // Read back from the view, not taken from the local text, because a lone line end was stored
    // as empty.
    m_previousInputText = m_txtViewHidden->text();
}

void ScribentViewController::refreshHiddenView()
{
    if (!m_txtViewHidden)
        return;
    // The caret ends where it was; the detour over 0 makes the selection really change, which
    // setting the same range again might not.
    const pf::TextViewRange was = m_txtViewHidden->selectedRange();
    m_txtViewHidden->setSelectedRange(pf::TextViewRange{0, 0});
    m_txtViewHidden->setSelectedRange(was);
}

void ScribentViewController::cancelCorrection()
{
    if (m_txtViewHidden)
        m_txtViewHidden->becomeFirstResponder();
}

// -- Rotation -----------------------------------------------------------------------------------

bool ScribentViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    // The first reason that applies wins and goes only into the log. Each names a state in which
    // the layout must not change under something open or running.
    const char* refusal = nullptr;
    ProgressDialogProtocol* dialog = progressDialogObject();
    // The base class is asked first, so its refusal comes before the reasons of this screen.
    if (!ZVViewController::shouldAutorotateToInterfaceOrientation(o))
        refusal = "the password is asked";
    else if (o == pf::InterfaceOrientation::PortraitUpsideDown)
        refusal = "upside down";
    else if (o == pf::Application::shared().statusBarOrientation())
        refusal = "already so";
    else if (colorPicker())
        refusal = "colour picker";
    else if (dialog && dialog->isShowing())
        refusal = "progress dialog";
    else if (m_textView && m_textView->magnificationIsOn())
        refusal = "magnifier";
    else if (modalViewController())
        refusal = "modal screen";
    else if (m_openFileAlertView)
        refusal = "open failure alert";
    else if (fontPicker() || alignmentPanel())
        refusal = "panel";
    else if (m_isInSavingState)
        refusal = "saving";
    else if (m_textView && m_textView->isZooming())
        refusal = "zooming";
    else if (finderBar())
        refusal = "find bar";
    else if (m_operationsQueued > 0 || m_bgOperationIsRunning)
        refusal = "command running";
    else if (m_isRotation)
        refusal = "rotating";
    if (refusal)
    {
        tellEdit(std::string("rotation to ") + scribentOrientationWord(o) + " refused (" + refusal + ")");
        return false;
    }
    // Saying yes is more than an answer: from here on further rotations are refused as "rotating",
    // until rotationFinished or didRotateFromInterfaceOrientation clears the flag.
    m_isRotation = true;
    m_rotateWithKeyboard = m_keyboardShown;
    return true;
}

void ScribentViewController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds)
{
    ZVViewController::willRotateToInterfaceOrientationDuration(o, seconds);
    // A turn this screen did not agree to changes none of its bars.
    if (!m_isRotation)
        return;
    tellEdit(std::string("rotating to ") + scribentOrientationWord(o));
    // Done comes back in the new orientation's place.
    hideDoneButton();
    // To landscape the bars go; the text takes the whole screen.
    if (scribentLandscape(o) && !scribentLandscape(pf::Application::shared().statusBarOrientation()))
    {
        // The toolbox (and a page of it shown full size) closes at once: the
        // landscape screen has no toolbar to show it in, nor a Done button to
        // close it by, and its Done would not come back in portrait.
        if (m_toolbar && (m_toolbar->toolboxIsShowing() || m_toolbar->isToolboxMode()))
            m_toolbar->hideToolbox(false);
        // Hidden bars take no room in calcWordViewFrame; they come back in
        // didRotateFromInterfaceOrientation when the screen is upright again.
        if (pf::View* toolbar = bottomToolbar())
            toolbar->setHidden(true);
        if (m_navigationBar)
            m_navigationBar->setHidden(true);
    }
}

void ScribentViewController::willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o,
                                                                              double seconds)
{
    ZVViewController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
    if (!m_isRotation || !m_textView)
        return;
    // An open popup menu would stay where the old layout put it, over the
    // turned screen, its catcher of outside touches at the old size.
    if (m_toolbar)
        m_toolbar->closeMenus();
    m_textView->hideClipboardUI();
    // showDoneButton chooses its form by this value, so it has to be set before Done comes back at
    // the end of the rotation.
    m_textView->setCurrentOrientation(int(o));
    // The whole area, since both bars are hidden. For portrait the frame waits until the bars are
    // back in place.
    if (scribentLandscape(o))
        m_textView->setFrame(view().bounds());
}

void ScribentViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    ZVViewController::didRotateFromInterfaceOrientation(from);
    // Even without a text view the flags are cleared; otherwise each later rotation would be
    // refused.
    if (!m_textView)
    {
        m_isRotation = m_rotateWithKeyboard = false;
        return;
    }
    const pg::Rect b = view().bounds();
    // By now the status bar has the new orientation, whereas the argument names the old one.
    if (!scribentLandscape(pf::Application::shared().statusBarOrientation()))
    {
        // Portrait: the navigation bar on top, the toolbar at the bottom, the
        // text between them.
        if (m_navigationBar)
        {
            m_navigationBar->setHidden(false);
            m_navigationBar->setFrame(pg::Rect{0, 0, b.w, m_navigationBar->frame().h});
        }
        if (pf::View* toolbar = bottomToolbar())
        {
            toolbar->setHidden(false);
            const double h = toolbar->frame().h;
            // Put against the new bottom edge at its own height: with bounds of 460 and a height
            // of 44 it starts at 416.
            toolbar->setFrame(pg::Rect{0, b.h - h, b.w, h});
        }
    }
    // After the bars, because the text view's frame is worked out from their frames and from
    // whether they are hidden.
    rotationFinished();
}

void ScribentViewController::rotationFinished()
{
    if (m_textView)
    {
        // The remembered height counts only for a keyboard that is marked as shown.
        pg::Rect f = calcWordViewFrame(m_keyboardShown ? m_currentKeyboardHeight : 0);
        // calcWordViewFrame keeps x and width from before the turn, so both are set to the new
        // bounds here.
        f.x = 0;
        f.w = view().bounds().w;
        m_textView->setFrame(f);
        // Follows the new frame, which it reads back from the view to lay the text out.
        rotateRTE();
        m_textView->showClipboardUIIfNeeded();
        tellEdit(std::string("rotated to ") +
                 scribentOrientationWord(pf::Application::shared().statusBarOrientation()) + ", text view " +
                 scribentRectText(m_textView->frame()));
        // Done was taken down when the rotation began; with the keyboard still up it returns in
        // the form the new orientation uses.
        if (m_keyboardShown && !isFinderShown() && !m_doneShown)
            showDoneButton();
    }
    // Cleared last: until then keyboardWasShown does not lay the text view out for a changed
    // keyboard height, and this method has the final say on the frame.
    m_isRotation = false;
    m_rotateWithKeyboard = false;
}

void ScribentViewController::rotateRTE()
{
    if (!m_textView)
        return;
    m_textView->rotateToRect(m_textView->frame());
    m_textView->setNeedsDisplay();
}
