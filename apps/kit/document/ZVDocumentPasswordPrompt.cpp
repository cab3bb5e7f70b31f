/*
 * Shows an alert with a secure text field for a document's password and keeps it clear of the
 * keyboard. A helper object is the alert's own delegate and passes its callbacks back to the
 * prompt, which places and focuses the field itself and forwards button clicks to the caller's
 * delegate. The keyboard's Done key takes a second path to that delegate, through
 * textFieldShouldReturn and dismissOnDoneButtone. Keyboard notifications, observed from setUp
 * until destruction, move the prompt while it is in a window.
 */
#include "apps/kit/document/ZVDocumentPasswordPrompt.h"

#include <algorithm>

#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

void ZVDocumentPasswordPromptHelper::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    m_parent->alertViewClickedButtonAtIndex(alert, index);
}
void ZVDocumentPasswordPromptHelper::willPresentAlertView(pf::AlertView& alert)
{
    m_parent->willPresentAlertView(alert);
}
void ZVDocumentPasswordPromptHelper::didPresentAlertView(pf::AlertView& alert)
{
    m_parent->didPresentAlertView(alert);
}
void ZVDocumentPasswordPromptHelper::alertViewWillDismissWithButtonIndex(pf::AlertView& alert, int index)
{
    m_parent->alertViewWillDismissWithButtonIndex(alert, index);
}
void ZVDocumentPasswordPromptHelper::alertViewDidDismissWithButtonIndex(pf::AlertView& alert, int index)
{
    m_parent->alertViewDidDismissWithButtonIndex(alert, index);
}

// The base gets an empty delegate because the helper doesn't exist yet; setUp installs it.
ZVDocumentPasswordPrompt::ZVDocumentPasswordPrompt(const std::u16string& title, const std::u16string& message,
                                                   const std::u16string& cancelTitle, const std::u16string& okTitle)
    : ZVAlertView(title, message, pf::Weak<pf::AlertViewDelegate>(), cancelTitle, {okTitle})
{
}

// Construction takes two steps because setUp calls shared_from_this(), which works only once a
// shared pointer owns the object. A prompt made without this function would have no field, helper
// or keyboard observers.
pf::Ref<ZVDocumentPasswordPrompt> ZVDocumentPasswordPrompt::create(const std::u16string& title,
                                                                   const std::u16string& message,
                                                                   const pf::Weak<pf::AlertViewDelegate>& delegate,
                                                                   const std::u16string& cancelTitle,
                                                                   const std::u16string& okTitle)
{
    auto prompt = pf::make<ZVDocumentPasswordPrompt>(title, message, cancelTitle, okTitle);
    prompt->setUp(delegate);
    return prompt;
}

void ZVDocumentPasswordPrompt::setUp(const pf::Weak<pf::AlertViewDelegate>& delegate)
{
    // The caller's delegate is kept apart from the alert's own, which is the helper. It is held
    // weakly, so the prompt doesn't keep its caller alive.
    m_delegate = delegate;
    m_helper = pf::make<ZVDocumentPasswordPromptHelper>(this);
    setDelegate(m_helper);
    auto field = pf::make<ZVMotionDisabledTextView>();
    field->setFrame(pg::Rect{12, 65, 260, 28});
    field->setBackgroundColor(pf::Color::clear());
    field->setBorderStyle(pf::TextField::BorderStyle::RoundedRect);
    field->setAutocapitalizationType(pf::TextField::AutocapitalizationType::None);
    field->setSecureTextEntry(true);
    field->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
    field->setDelegate(std::static_pointer_cast<ZVDocumentPasswordPrompt>(shared_from_this()));
    addSubview(field);
    m_secureTextField = field;
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    // The lambda captures a bare this, and the last argument is the key under which the destructor
    // removes both observers.
    for (const char* name : {pf::KeyboardWillShowNotification, pf::KeyboardWillHideNotification})
        centre.addObserver(name, nullptr, [this](const pf::Notification& n) { keyboardWillChange(n); }, this);
}

ZVDocumentPasswordPrompt::~ZVDocumentPasswordPrompt()
{
    // Observers go first, since a notification arriving later would call into a destroyed prompt.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    // Emptying the field takes the password out of it even if something else still holds the view
    // after the reference is reset.
    if (m_secureTextField)
        m_secureTextField->setText(std::u16string());
    m_secureTextField.reset();
    m_helper.reset();
}

std::u16string ZVDocumentPasswordPrompt::secureText() const
{
    return m_secureTextField ? m_secureTextField->text() : std::u16string();
}

void ZVDocumentPasswordPrompt::setSecureText(const std::u16string& text)
{
    if (m_secureTextField)
        m_secureTextField->setText(text);
}

void ZVDocumentPasswordPrompt::willPresentAlertView(pf::AlertView&)
{
    if (!m_secureTextField)
        return;
    pg::Rect f = m_secureTextField->frame();
    // The frame from setUp is provisional; here the field is placed from the alert's actual
    // height, its lower edge 64 above the bottom. With a height of 200 and a field of 28, y is
    // 108.
    f.y = bounds().h - f.h - 64;
    m_secureTextField->setFrame(f);
}

void ZVDocumentPasswordPrompt::didPresentAlertView(pf::AlertView&)
{
    // Focus brings up the keyboard, whose notification then leads to keyboardWillChange.
    if (m_secureTextField)
        m_secureTextField->becomeFirstResponder();
}

void ZVDocumentPasswordPrompt::alertViewWillDismissWithButtonIndex(pf::AlertView&, int)
{
    if (m_secureTextField)
        m_secureTextField->resignFirstResponder();
}

void ZVDocumentPasswordPrompt::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    // The delegate may have gone since setUp or may not implement the method; in either case the
    // click is dropped.
    if (pf::Ref<pf::AlertViewDelegate> d = m_delegate.lock())
        if (d->responds("alertView:clickedButtonAtIndex:"))
            d->alertViewClickedButtonAtIndex(alert, index);
}

bool ZVDocumentPasswordPrompt::textFieldShouldReturn(pf::TextField&)
{
    // Dismissal waits for a later turn of the main run loop, so the field can finish handling the
    // return key before it loses focus. The weak reference lets the prompt go in the meantime, and
    // then nothing happens.
    pf::Weak<ZVDocumentPasswordPrompt> self = std::static_pointer_cast<ZVDocumentPasswordPrompt>(shared_from_this());
    pf::RunLoop::main().perform([self] {
        if (pf::Ref<ZVDocumentPasswordPrompt> p = self.lock())
            p->dismissOnDoneButtone();
    });
    return true;
}

void ZVDocumentPasswordPrompt::dismissOnDoneButtone()
{
    // The delegate may drop its last reference to the prompt during the callback; this one keeps
    // it alive for the dismissal that follows. The delegate is told first, so it can read
    // secureText() while the prompt is still up.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (pf::Ref<pf::AlertViewDelegate> d = m_delegate.lock())
        if (d->responds("alertView:clickedButtonAtIndex:"))
            d->alertViewClickedButtonAtIndex(*this, 1);
    dismissWithClickedButtonIndex(1, true);
}

void ZVDocumentPasswordPrompt::keyboardWillChange(const pf::Notification& notification)
{
    // The observers are active from setUp on, so notifications can come before the prompt is shown
    // or after it has left its window.
    pf::View* parent = superview();
    pf::Window* win = window();
    if (!parent || !win)
        return;
    const pf::Value& info = notification.userInfo;
    const double duration = info[pf::KeyboardAnimationDurationUserInfoKey].toReal();
    pg::Rect keyboard = pf::rectValue(info[pf::KeyboardFrameEndUserInfoKey]);
    // Both frames are brought into the parent's coordinates, since they are combined with its
    // bounds below.
    keyboard = parent->convertRectFromView(win->convertRectFromView(keyboard, nullptr), win);
    pg::Rect bar = pf::Application::shared().statusBarFrame();
    bar = parent->convertRectFromView(win->convertRectFromView(bar, nullptr), win);
    double barHeight = bar.h;
    if (barHeight > 0)
        barHeight += 1;
    // With a bar of 21, a prompt of 200, a parent of 480 and a keyboard of 216, the centre is the
    // larger of 121 and 142.5, so 142.5. With a parent of 320 and a keyboard of 162 it is the
    // larger of 121 and 89.5; 121 puts the top edge exactly at 21.
    const pg::Rect b = parent->bounds();
    // Centred in the room between the status bar and the keyboard, but never
    // above the bar: in landscape the room is lower than the prompt, whose
    // title and field then stay in sight (its top was cut off).
    const double y = std::max(b.y + barHeight + bounds().h / 2, b.y + barHeight + (b.h - keyboard.h - barHeight) / 2);
    // Using the keyboard's own duration lets the prompt move along with it; only the vertical
    // position changes.
    pf::View::beginAnimations("ZVDocumentPasswordPromptAnimation", nullptr);
    pf::View::setAnimationDuration(duration);
    setCenter(pg::Point{center().x, y});
    pf::View::commitAnimations();
}
