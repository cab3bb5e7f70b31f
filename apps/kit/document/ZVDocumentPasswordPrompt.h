/*
 * Asks for a document password in an alert with a secure text field. The platform's alert calls
 * reach the helper, which passes them to the prompt through a raw pointer, while the prompt holds
 * the text field and a weak reference to the delegate that wants the answer. A caller builds it
 * with create(), shows it as an alert, and on a click with index 1 reads secureText(), as
 * ZVDocumentPasswordValidator does.
 */
#pragma once
#include <string>

#include "apps/kit/alerts/ZVAlertView.h"
#include "platform/controls/PfTextField.h"

class ZVDocumentPasswordPrompt;
class ZVMotionDisabledTextView;

namespace pf {
struct Notification;
}

// The prompt's platform delegate: hands every alert call back to the prompt.
class ZVDocumentPasswordPromptHelper : public pf::AlertViewDelegate
{
public:
    explicit ZVDocumentPasswordPromptHelper(ZVDocumentPasswordPrompt* parent) : m_parent(parent) {}
    // Says yes to every selector, so no alert call is filtered out before the prompt sees it, even
    // one the prompt has nothing to do for.
    bool responds(const char*) const override { return true; }
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;
    void willPresentAlertView(pf::AlertView& alert) override;
    void didPresentAlertView(pf::AlertView& alert) override;
    void alertViewWillDismissWithButtonIndex(pf::AlertView& alert, int index) override;
    void alertViewDidDismissWithButtonIndex(pf::AlertView& alert, int index) override;

private:
    ZVDocumentPasswordPrompt* m_parent; // not retained: the prompt owns the helper
};

// An alert with a secure text field that keeps itself above the keyboard.
// The keyboard's Done key answers as the OK button (index 1).
class ZVDocumentPasswordPrompt : public ZVAlertView, public pf::TextFieldDelegate
{
public:
    // The prompt with its text field; the delegate hears the clicks.
    static pf::Ref<ZVDocumentPasswordPrompt> create(const std::u16string& title, const std::u16string& message,
                                                    const pf::Weak<pf::AlertViewDelegate>& delegate,
                                                    const std::u16string& cancelTitle,
                                                    const std::u16string& okTitle);
    // Takes no delegate, so a prompt built directly has none until one is set; create() takes it
    // along with the texts.
    ZVDocumentPasswordPrompt(const std::u16string& title, const std::u16string& message,
                             const std::u16string& cancelTitle, const std::u16string& okTitle);
    ~ZVDocumentPasswordPrompt() override;
    const char* className() const override { return "ZVDocumentPasswordPrompt"; }

    // Returned by value: the caller holds its own copy of the password and has to wipe it after
    // use, as the validator does.
    std::u16string secureText() const;
    void setSecureText(const std::u16string& text);
    const pf::Ref<ZVMotionDisabledTextView>& secureTextField() const { return m_secureTextField; }
    void setSecureTextField(const pf::Ref<ZVMotionDisabledTextView>& field) { m_secureTextField = field; }
    const pf::Weak<pf::AlertViewDelegate>& promptDelegate() const { return m_delegate; }
    void setPromptDelegate(const pf::Weak<pf::AlertViewDelegate>& d) { m_delegate = d; }

    // From the helper.
    void willPresentAlertView(pf::AlertView& alert);
    void didPresentAlertView(pf::AlertView& alert);
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index);
    void alertViewWillDismissWithButtonIndex(pf::AlertView& alert, int index);
    void alertViewDidDismissWithButtonIndex(pf::AlertView&, int) {}

    bool textFieldShouldReturn(pf::TextField& field) override;
    void dismissOnDoneButtone();
    void keyboardWillChange(const pf::Notification& notification);

private:
    void setUp(const pf::Weak<pf::AlertViewDelegate>& delegate);

    pf::Ref<ZVMotionDisabledTextView> m_secureTextField;
    // Weak, so an open prompt does not keep its delegate alive; it can be null by the time a click
    // arrives.
    pf::Weak<pf::AlertViewDelegate> m_delegate;
    // A strong reference down and a raw pointer back, so the two make no ownership cycle.
    pf::Ref<ZVDocumentPasswordPromptHelper> m_helper;
};
