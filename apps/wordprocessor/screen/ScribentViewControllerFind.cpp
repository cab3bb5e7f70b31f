// The word-processor screen's find bar: opened below the navigation bar once
// the keyboard has gone, with the selection's text (escaped) in its field;
// the search and the next and previous steps run as operations, so that no
// search reads the document while a command holds it; the not-found and
// wrap alerts, and the bar's closing.
#include "apps/wordprocessor/screen/ScribentViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ScribentScreenInternal.h"
#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfBundle.h"

#include <algorithm>

using ORX::SC_App::ScribentWorkLock;
using ORX::SCEngine::SC_CursorRange;
using namespace scribent_screen;

namespace {

// With the bar at this height the text view makes room for one unit less, 44, so the bar's last
// line overlaps the text view's first.
constexpr double kFinderBarHeight = 45;
// Counted in UTF-16 units before escaping, so the string in the field can be longer: 512 carets
// become 1024 units.
constexpr uint32_t kMaxSearchText = 512;

// Gives null both when the viewer's bundle is not there and when it has no such picture; the
// caller passes that null on to the bar.
pf::ImageRef finderImage(const char* name)
{
    if (!gScribentViewerBundle)
        return nullptr;
    const std::string path = gScribentViewerBundle->pathForResource(name, "");
    return path.empty() ? nullptr : pf::Image::fromFile(path);
}

// The search resumes behind the inserted text, so a replacement that contains the sought text
// ends: in "a^b" the caret at 1 becomes "^^" and the next look starts at 3. The sought text must
// not be empty, since an empty one matches at each position.
void replaceAllIn(std::u16string& s, const std::u16string& from, const std::u16string& to)
{
    for (size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Callers use the result at once without testing it, so the command has to be registered in the
// shared list before the find bar or a search is used.
pf::Ref<CommandController> findCommand(uint32_t id, const char* message)
{
    pf::Ref<CommandController> c = CommandList::sharedCommandList()->getCommandByCommandId(id);
    ZV_ASSERT(c, message);
    return c;
}

} // namespace

// The bar's delegate: hands its messages to the screen.
class ScribentViewController::FinderHost : public FinderViewDelegate
{
public:
    // A plain reference will do because the screen itself holds the host in m_finderHost, while
    // the bar is given a weak reference to it.
    explicit FinderHost(ScribentViewController& screen) : m_screen(screen) {}
    // Says yes without looking at the name, so the bar may send any of its delegate messages here.
    bool responds(const char*) const override { return true; }
    void finderViewShowAnimation() override { m_screen.finderViewShowAnimation(); }
    void finderViewWasShown() override { m_screen.finderViewWasShown(); }
    void finderViewWillHidden() override { m_screen.finderViewWillHidden(); }
    void finderViewWasHidden() override { m_screen.finderViewWasHidden(); }
    // Never refuses; the question serves as the moment to take the caret off the document and drop
    // the placeholder keyboard, as typing now goes to the bar's field.
    bool finderViewCanShowKeyboard() override
    {
        if (ORX::SC_App::RichTextView* v = m_screen.textView())
        {
            v->showCursor(false);
            v->setShouldShowFakeKeyboard(false);
        }
        return true;
    }
    // The mirror of the show question: the text view gets its caret and placeholder keyboard back,
    // and the answer is again yes.
    bool finderViewCanHideKeyboard() override
    {
        if (ORX::SC_App::RichTextView* v = m_screen.textView())
        {
            v->showCursor(true);
            v->setShouldShowFakeKeyboard(true);
        }
        return true;
    }
    void finderViewSearchButtonPressed(const std::u16string& text) override
    {
        m_screen.finderViewSearchButtonPressed(text);
    }
    // The steps go through commands 52 and 53, the ones whose state a search sets to normal and
    // the not-found alert disables.
    void finderViewNextButtonPressed() override { fireCommand(52); }
    void finderViewPreviousButtonPressed() override { fireCommand(53); }

private:
    ScribentViewController& m_screen;
};

std::u16string ScribentViewController::escapedSearchText(const std::u16string& selected)
{
    // The cut comes before the escaping, so it can't split a two-character escape such as "^t".
    std::u16string s = selected.substr(0, kMaxSearchText);
    // Carets are doubled first. Later, this step would also double the carets the other
    // replacements put in: "a^" and a tab give "a^^^t" in this order, but would give "a^^^^t" if
    // tabs went first.
    replaceAllIn(s, u"^", u"^^");
    replaceAllIn(s, u"\u2028", u"^l");
    replaceAllIn(s, u"\u2029", u"\u00B6");
    replaceAllIn(s, u"\f", u"^m");
    replaceAllIn(s, u"\u00A0", u"^s");
    replaceAllIn(s, u"\t", u"^t");
    return s;
}

// Not null from showFinderView until finderViewWasHidden, which includes the time before the bar
// is in the view; isFinderShown and the layout therefore count a pending bar too.
pf::View* ScribentViewController::finderBar() const
{
    return m_finderView.get();
}

// The bar exists but has no superview yet: the state between showFinderView and
// continueShowFinderView, by which keyboardDidHidden knows that a bar waits for it.
bool ScribentViewController::finderBarPending() const
{
    return m_finderView && !m_finderView->superview();
}

void ScribentViewController::showFinderView()
{
    // A bar that is pending or still closing also stops a second one, as m_finderView is let go
    // only once it is hidden.
    if (!m_loaded || m_finderView || !m_textView || !m_document)
        return;
    std::u16string selected;
    {
        // Held over both the selection and the copy, so the range still fits the text when it is
        // read. The block ends before the views are touched.
        ScribentWorkLock held(m_workThreadLock);
        const SC_CursorRange s = m_controller->GetSelectedRange();
        // The selection's two ends may come in either order.
        const uint32_t from = std::min(s.First(), s.Second());
        const ORX::SCEngine::SC_DocumentText& text = m_document->GetDom()->MainTextStory().GetDocText();
        const uint32_t total = text.GetNumChars();
        uint32_t n = std::min<uint32_t>(std::max(s.First(), s.Second()) - from, kMaxSearchText);
        // Clipped to the text: a selection from 10 to 600 is 590 long, capped to 512, and in a
        // document of 300 characters ends up as 290. A start at or past the end gives 0.
        n = from < total ? std::min(n, total - from) : 0;
        std::u16string units(n, u'\0');
        if (n)
            n = text.CopyText(from, reinterpret_cast<unsigned short*>(&units[0]), n);
        // CopyText tells how much it really copied, which may be less than asked for; the rest of
        // the buffer is cut off.
        selected = units.substr(0, n);
    }
    // Off while the bar is up. finderViewWasHidden brings the clipboard menu back, and this
    // feature too if the text view is not first responder by then.
    m_textView->setFakeKeyboardFeatureEnabled(false);
    m_textView->setDisableClipboardUI(true);
    const double top = m_navigationBar ? m_navigationBar->frame().h : 0;
    m_finderView = FinderView::create(pg::Rect{0, top, view().bounds().w, kFinderBarHeight},
                                      finderImage("previous.png"), finderImage("next.png"));
    if (m_finderViewBackgroundColor)
        m_finderView->setFinderViewBackgroundColor(*m_finderViewBackgroundColor);
    m_finderView->setSearchingString(escapedSearchText(selected));
    tellEdit("find bar \"" + utf8(m_finderView->searchingString()) + "\"");
    // Read before the responder changes, because the keyboard's going clears these flags.
    const bool keyboardGoes = m_keyboardShown || m_keyboardWillShow;
    becomeFirstResponder();
    // Without a keyboard to go no did-hide comes: the bar follows at once.
    if (!keyboardGoes)
    {
        // Weak, so that the waiting timer does not keep a closed screen alive.
        pf::Weak<ScribentViewController> weak = std::static_pointer_cast<ScribentViewController>(shared_from_this());
        pf::Timer::scheduled(0.1, false, [weak](pf::Timer&) {
            if (pf::Ref<ScribentViewController> self = weak.lock())
                self->continueShowFinderView();
        });
    }
}

void ScribentViewController::continueShowFinderView()
{
    // Makes a second call harmless: once added, the bar is no longer pending, and a bar closed in
    // the meantime is gone.
    if (!finderBarPending())
        return;
    if (!m_finderHost)
        m_finderHost = std::make_shared<FinderHost>(*this);
    // The delegate is set before the bar is shown, because its show messages are what move and
    // resize the text view. The host is kept and serves later bars as well.
    m_finderView->setDelegate(pf::Weak<FinderViewDelegate>(m_finderHost));
    view().addSubview(m_finderView);
    m_finderView->showBelowView(m_navigationBar.get());
    // Commands 3 and 51 stay disabled for as long as the bar is up; finderViewWillHidden sets them
    // back to normal.
    findCommand(3, "Keyboard controller should be initialized")->setState(CommandController::kStateDisabled);
    findCommand(51, "Keyboard controller should be initialized")->setState(CommandController::kStateDisabled);
}

void ScribentViewController::finderViewShowAnimation()
{
    if (!m_textView || !m_finderView)
        return;
    pg::Rect f = m_textView->frame();
    // Only the position changes here; finderViewWasShown settles the height once the bar is in
    // place.
    f.y += m_finderView->frame().h - 1;
    m_textView->setFrame(f);
}

void ScribentViewController::finderViewWasShown()
{
    showDoneButton();
    if (!m_textView)
        return;
    // Worked out afresh from the bars and the keyboard instead of from the present frame, so the
    // shift made during the animation is not counted twice.
    m_textView->setNewFrame(calcWordViewFrame(m_currentKeyboardHeight), false);
    m_textView->setNeedsDisplay();
    tellEdit("find bar shown");
}

void ScribentViewController::finderViewSearchButtonPressed(const std::u16string& text)
{
    if (!m_textView)
        return;
    m_textView->setCursorBlinkingMode(true);
    // Set before the view becomes first responder, so that taking the focus from the bar's field
    // does not ask for the typing keyboard.
    m_textView->setShouldShowFakeKeyboard(true);
    m_textView->becomeFirstResponder();
    m_textView->resignFirstResponder();
    m_textView->setDisableClipboardUI(true);
    // Stepping is enabled before the result is known; showSearchNotFoundMessage takes it back if
    // nothing is found.
    findCommand(53, "Find Previous controller should be initialized")->setState(CommandController::kStateNormal);
    findCommand(52, "Find Next controller should be initialized")->setState(CommandController::kStateNormal);
    startSearch(text);
}

void ScribentViewController::startSearch(const std::u16string& text)
{
    // The closures run after this call has returned. The text is copied into the first, but the
    // screen, view and lock go in as plain pointers and have to outlive the operation.
    ScribentViewController* self = this;
    ORX::SC_App::RichTextView* view = m_textView.get();
    pf::RecursiveLock* lock = &m_workThreadLock;
    const bool started = startOperation([self, text] { self->performSearch(text); }, [view, lock] {
        ScribentWorkLock held(*lock);
        view->updateUIState();
        view->setNeedsDisplayToCursor();
    });
    // Queued after a running command, it runs once that is done.
    tellEdit("find \"" + utf8(text) + "\"" + (started ? "" : " refused"));
}

// The body of the queued operation. It touches no view; the refresh belongs to the completion,
// which takes the lock for itself.
void ScribentViewController::performSearch(const std::u16string& text)
{
    m_controller->Find(text);
}

void ScribentViewController::performFindNext()
{
    m_controller->FindNext();
}

void ScribentViewController::performFindPrevious()
{
    m_controller->FindPrevious();
}

// The same refresh as after a search: the state is brought up to date first, then the view is
// drawn at the cursor, where the match now is.
void ScribentViewController::performFindNextComplete()
{
    ScribentWorkLock held(m_workThreadLock);
    m_textView->updateUIState();
    m_textView->setNeedsDisplayToCursor();
}

void ScribentViewController::performFindPreviousComplete()
{
    performFindNextComplete();
}

void ScribentViewController::showSearchNotFoundMessage()
{
    pf::Ref<pf::AlertView> alert = screenAlert(ScribentLocalizedString(u"Searching"),
                                               ScribentLocalizedString(u"ItemNotFound"), ScribentLocalizedString(u"OK"), false);
    // The cast relies on screenAlert making a ZVAlertView.
    static_cast<ZVAlertView&>(*alert).show();
    // Without a match there is nothing to step to, so the commands and the bar's own buttons go
    // off together. The bar may already be closed, hence the test below.
    findCommand(53, "Find Previous controller should be initialized")->setState(CommandController::kStateDisabled);
    findCommand(52, "Find Next controller should be initialized")->setState(CommandController::kStateDisabled);
    if (m_finderView)
        m_finderView->disableNextPrevButtons();
}

// The message is a resource key, not text; it is localized here.
void ScribentViewController::showWrapAlert(const char16_t* message)
{
    auto alert = pf::make<ZVAlertView>(ScribentLocalizedString(u"Searching"), ScribentLocalizedString(message),
                                       pf::Weak<pf::AlertViewDelegate>(alertDelegate()),
                                       ScribentLocalizedString(u"CancelBtn"),
                                       std::vector<std::u16string>{ScribentLocalizedString(u"OK")});
    tellEdit("alert \"" + utf8(ScribentLocalizedString(u"Searching")) + "\" \"" +
             utf8(ScribentLocalizedString(message)) + "\"");
    // Remembered before it is shown, so that finderAlertAnswered can recognise the answer whenever
    // it comes. The reference is weak and does not keep the alert alive.
    m_finderAlert = alert;
    alert->show();
}

// The two directions differ only in the wording; OK leads to the same WrapSearch for both.
void ScribentViewController::showSearchWrapDownMessage()
{
    showWrapAlert(u"SearchEndReached");
}

void ScribentViewController::showSearchWrapUpMessage()
{
    showWrapAlert(u"SearchBeginningReached");
}

// The result tells whether the alert was the wrap alert, not whether the search goes on: Cancel
// gives true as well.
bool ScribentViewController::finderAlertAnswered(pf::AlertView& alert, int index)
{
    // If the remembered alert is gone or there was none, the lock gives null and the answer is
    // left to others.
    if (m_finderAlert.lock().get() != &alert)
        return false;
    m_finderAlert.reset();
    // Index 1 is OK, the first button after Cancel. With any other answer the search stays where
    // it stopped.
    if (index != 1 || !m_textView)
        return true;
    // The wrap goes on from the other end as a command of its own.
    ORX::SC_App::ScribentController* wp = m_controller.get();
    ORX::SC_App::RichTextView* view = m_textView.get();
    pf::RecursiveLock* lock = &m_workThreadLock;
    const bool started = startOperation([wp] { wp->WrapSearch(); }, [view, lock] {
        ScribentWorkLock held(*lock);
        view->updateUIState();
        view->setNeedsDisplayToCursor();
    });
    tellEdit(std::string("find wraps") + (started ? "" : " refused"));
    return true;
}

void ScribentViewController::hideFinderBar()
{
    // The flag is set in finderViewWillHidden and cleared in finderViewWasHidden, so a second
    // request during the closing does nothing.
    if (m_finderView && !m_finderViewHiding)
        m_finderView->hide();
}

void ScribentViewController::finderViewWillHidden()
{
    m_finderViewHiding = true;
    if (m_textView)
        m_textView->setCursorBlinkingMode(true);
    findCommand(3, "Keyboard controller should be initialized")->setState(CommandController::kStateNormal);
    findCommand(51, "Keyboard controller should be initialized")->setState(CommandController::kStateNormal);
    // With an empty field there is nothing left to step to. If text remains, both commands keep
    // their state after the bar has gone.
    if (m_finderView && m_finderView->isEmpty())
    {
        findCommand(53, "Find Previous controller should be initialized")->setState(CommandController::kStateDisabled);
        findCommand(52, "Find Next controller should be initialized")->setState(CommandController::kStateDisabled);
        // Only tried, so that closing the bar does not wait for a running command; in that case
        // the controller keeps its search string.
        if (ScribentWorkLock::TryHold(m_workThreadLock))
        {
            m_controller->SetSearchingString(std::u16string());
            ScribentWorkLock::Release(m_workThreadLock);
        }
    }
    if (!m_textView || !m_finderView)
        return;
    const double bar = m_finderView->frame().h - 1;
    pg::Rect f = m_textView->frame();
    // The height grows at once and the position follows in the animation, so no gap opens at the
    // bottom. With a bar of 45, y 88 and height 300 become 88 and 344, then 44 and 344.
    f.h += bar;
    m_textView->setNewFrame(f, false);
    m_textView->setNeedsDisplay();
    pf::Weak<ORX::SC_App::RichTextView> weak = m_textView;
    pf::View::animate(0.3, [weak, bar] {
        if (pf::Ref<ORX::SC_App::RichTextView> v = weak.lock())
        {
            pg::Rect r = v->frame();
            r.y -= bar;
            v->setFrame(r);
        }
    });
}

void ScribentViewController::finderViewWasHidden()
{
    // Moved out first, so that from here on finderBar gives null and the layout no longer makes
    // room for it; the local reference keeps the bar alive until it is off the view.
    pf::Ref<FinderView> bar = std::move(m_finderView);
    if (bar)
        bar->removeFromSuperview();
    if (m_textView)
    {
        m_textView->setDisableClipboardUI(false);
        // The focus was still elsewhere, so the text view takes it back with the placeholder
        // keyboard allowed again.
        if (!m_textView->isFirstResponder())
        {
            m_textView->setFakeKeyboardFeatureEnabled(true);
            m_textView->becomeFirstResponder();
        }
        m_textView->showCursor(true);
        m_textView->updateCursor();
    }
    hideDoneButton();
    // Cleared once the bar is gone, so the next one can be hidden in turn.
    m_finderViewHiding = false;
    tellEdit("find bar hidden");
}
