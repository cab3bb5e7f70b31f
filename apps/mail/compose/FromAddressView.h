/*
 * Declares the sender control: a text field delegate that turns editing into an accepted address,
 * an observable active flag and control events. create() builds the child views and leaves the
 * control in placeholder mode; setIsPlaceholder() or a touch opens it.
 */
#pragma once
#include <functional>
#include <string>

#include "platform/controls/PfControl.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Label;
}

// The sender field: a caption and one entry field, or, in placeholder mode,
// one line standing for the Cc, Bcc and From fields together ("Cc/Bcc,
// From:" and the address). Any text, empty too, is accepted on Return and
// when editing ends (ZVControlEventAddressAccepted).
class FromAddressView : public pf::Control, public pf::TextFieldDelegate
{
public:
    static pf::Ref<FromAddressView> create(const pg::Rect& frame);
    FromAddressView() = default;
    const char* className() const override { return "FromAddressView"; }
    std::string describeState() const override;

    bool isPlaceholder() const { return m_isPlaceholder; }
    void setIsPlaceholder(bool placeholder);
    const std::u16string& enteredAddress() const { return m_enteredAddress; }
    // Replaces the stored address and the field's text without sending the accepted event.
    void setEnteredAddress(const std::u16string& address);
    bool active() const { return m_active.get(); }
    void setActive(bool active);
    pf::Observable<bool>& activeObservable() { return m_active; }
    void takeKeyFocus();

    virtual bool shouldAcceptEmailEntry(const std::u16string& text);
    // Called with trimmed text at the end of editing; an override that does not call this one must
    // store the address and send the event itself.
    virtual void acceptEmailEntry(const std::u16string& text);

    void handleTouchUp();
    void partialAddressEntered();

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

    // The child accessors dereference pointers that are null until create() has run.
    pf::Label& placeholderTitle() const { return *m_placeholderTitle; }
    pf::Label& placeholderAddressLabel() const { return *m_placeholderAddressLabel; }
    pf::Label& fromAddressTitle() const { return *m_fromAddressTitle; }
    pf::TextField& entryField() const { return *m_entryField; }

    bool textFieldShouldReturn(pf::TextField& field) override;
    void textFieldDidBeginEditing(pf::TextField& field) override;
    void textFieldDidEndEditing(pf::TextField& field) override;

private:
    void completeInitialization();
    void enterPlaceholderMode();
    void leavePlaceholderMode();
    void tryToAcceptAddress();

    // The address last accepted or set; text being typed is only in m_entryField.
    std::u16string m_enteredAddress;
    pf::Observable<bool> m_active{false};
    // Starts false, but completeInitialization() turns it on before create() returns.
    bool m_isPlaceholder = false;
    pf::Ref<pf::Label> m_placeholderTitle;
    pf::Ref<pf::Label> m_placeholderAddressLabel;
    pf::Ref<pf::Label> m_fromAddressTitle;
    pf::Ref<pf::TextField> m_entryField;
};
