#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/PfControl.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Button;
class Label;
}
class EmailAddressToken;

// Where an address field finds the addresses it shows: arrays of address
// texts by key, observed so the field rebuilds its tokens on every change.
class EmailAddressDataSource
{
public:
    virtual ~EmailAddressDataSource() = default;
    virtual std::vector<std::u16string> addressesForKey(const std::string& key) const = 0;
    // Answers a token for removeAddressesObserver.
    virtual int observeAddressesForKey(const std::string& key, std::function<void()> changed) = 0;
    virtual void removeAddressesObserver(const std::string& key, int token) = 0;
};

// A recipient field: the data source's addresses as tokens followed by an
// entry field, wrapped over lines; the field grows to fit and, when not
// active, collapses into one summary line. It never changes the list: Return
// asks its owner to add the typed address (ZVControlEventAddressAccepted),
// the Delete key on a selected token asks for its removal
// (ZVControlEventDeleteSelectedAddress), the contact button for a contact
// (ZVControlEventAddContact); every change of the typed text is sent as
// editing changed.
class EmailAddressView : public pf::Control, public pf::TextFieldDelegate
{
public:
    // The entry field's resting text, so that a Delete key in an empty field
    // is seen.
    static const char16_t* const kStringWithJustASpace; // " "

    static pf::Ref<EmailAddressView> create(const pg::Rect& frame);
    EmailAddressView() = default;
    ~EmailAddressView() override;
    const char* className() const override { return "EmailAddressView"; }
    std::string describeState() const override;

    // The data source is not retained; the key names its array.
    void setDataSource(EmailAddressDataSource* source, const std::string& key);
    EmailAddressDataSource* dataSource() const { return m_dataSource; }
    const std::string& dataSourceAddressKey() const { return m_key; }

    // The caption placed before the tokens (optional).
    void setTitle(const pf::Ref<pf::Label>& title);
    pf::Label* title() const { return m_title.get(); }

    void takeKeyFocus();
    bool active() const { return m_active.get(); }
    void setActive(bool active);
    pf::Observable<bool>& activeObservable() { return m_active; }

    std::u16string enteredAddress() const;
    uint32_t selectedAddressIndex() const;
    size_t addressCount() const;

    // The decisions a subclass may change: non-empty text is accepted, and
    // accepting sends ZVControlEventAddressAccepted.
    virtual bool shouldAcceptEmailEntry(const std::u16string& text);
    virtual void acceptEmailEntry(const std::u16string& text);

    // Told after the field changed its own height (the owner relays out).
    void setFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

    // Parts, for the owner and the checks.
    pf::TextField& emailEntryField() const { return *m_entryField; }
    pf::Label& inactiveLabel() const { return *m_inactiveLabel; }
    pf::Button& addContactButton() const { return *m_addButton; }
    const std::vector<pf::Ref<EmailAddressToken>>& addressTokens() const { return m_tokens; }
    EmailAddressToken* selectedToken() const { return m_selectedToken; }

    // What the controls' events do.
    void selectToken(EmailAddressToken& token);
    void handleTouchUp();
    void addContact();
    void partialAddressEntered();

    // The entry field's delegate.
    bool textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field, size_t location, size_t length,
                                                                 const std::u16string& replacement) override;
    bool textFieldShouldReturn(pf::TextField& field) override;
    void textFieldDidBeginEditing(pf::TextField& field) override;
    void textFieldDidEndEditing(pf::TextField& field) override;

private:
    void completeInitialization();
    void tryToAcceptTextEntry();
    void startNormalEditing();
    void startHiddenEditing();
    void deselectAllTokens();
    void becomeActive();
    void resignActive();
    void updateInactiveLabel();
    void recreateTokens();
    void destroyTokens(int& selectedIndex);
    void layoutActiveView();
    void layoutInactiveView();
    // Content: the bounds, inset by 4 when taller than 8.
    pg::Rect contentRect() const;
    void setNeededHeight(double height);

    EmailAddressDataSource* m_dataSource = nullptr;
    std::string m_key;
    int m_observerToken = 0;
    pf::Ref<pf::TextField> m_entryField;
    pf::Ref<pf::Label> m_inactiveLabel;
    std::vector<pf::Ref<EmailAddressToken>> m_tokens;
    pf::Ref<pf::Button> m_addButton;
    pf::Ref<pf::Label> m_title;
    EmailAddressToken* m_selectedToken = nullptr;
    pf::Observable<bool> m_active{false};
    int m_selectedTokenIndex = -1;
    std::function<void()> m_frameObserver;
};
