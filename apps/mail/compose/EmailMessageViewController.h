#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/mail/compose/EmailAddressView.h"
#include "platform/controllers/PfPeoplePicker.h"
#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Label;
class TextView;
}
class EmailMessageView;
class FromAddressView;
class EmailSubjectView;
class EmailAttachmentsView;

// What the user composes: the To, Cc and Bcc lists (the data source of the
// three address fields under "toAddresses", "ccAddresses",
// "bccAddresses"), the sender (the last one kept in the user defaults under
// "kEmailViewFromAddressPreferenceKey"), the subject, the attachment line
// and the message. It answers the fields' events (accepted, delete
// selected, add contact, typing for completion) and runs the people picker
// over its parent dialog.
class EmailMessageViewController : public pf::ViewController,
                                   public EmailAddressDataSource,
                                   public pf::PeoplePickerNavigationControllerDelegate
{
public:
    static const char16_t* const kFromAddressPreferenceKey; // "kEmailViewFromAddressPreferenceKey"
    static const char* const kToAddressesKey;  // "toAddresses"
    static const char* const kCcAddressesKey;  // "ccAddresses"
    static const char* const kBccAddressesKey; // "bccAddresses"
    using AddressList = std::vector<std::u16string>;

    EmailMessageViewController();
    ~EmailMessageViewController() override;
    const char* className() const override { return "EmailMessageViewController"; }

    // The width the screen is laid out for (before its view loads).
    void setPreferredWidth(double width) { m_width = width; }
    void loadView() override;
    void viewDidLoad() override;

    const AddressList& toAddresses() const { return m_to.get(); }
    const AddressList& ccAddresses() const { return m_cc.get(); }
    const AddressList& bccAddresses() const { return m_bcc.get(); }
    void setToAddresses(const AddressList& list) { m_to.set(list); }
    void setCcAddresses(const AddressList& list) { m_cc.set(list); }
    void setBccAddresses(const AddressList& list) { m_bcc.set(list); }
    const std::u16string& fromAddress() const { return m_fromAddress; }
    void setFromAddress(const std::u16string& address);
    const std::u16string& subject() const { return m_subject; }
    void setSubject(const std::u16string& subject);
    std::u16string message() const;
    void setMessage(const std::u16string& message);
    const std::u16string& attachmentName() const { return m_attachmentName; }
    void setAttachmentName(const std::u16string& name);
    const std::u16string& partialAddress() const { return m_partialAddress.get(); }
    void setPartialAddress(const std::u16string& text) { m_partialAddress.set(text); }
    pf::Observable<std::u16string>& partialAddressObservable() { return m_partialAddress; }
    const std::string& peoplePickerAddressKey() const { return m_peoplePickerKey; }
    const std::string& autocompleteAddressKey() const { return m_autocompleteKey; }

    void activateToAddressField();
    void activateFromAddressField();
    void addAddressFromAutocomplete(const std::u16string& address);
    // Detaches the recipient fields from the lists.
    void dismiss();
    void releaseOwnedViews();

    // The fields' events.
    void newAddressEntered(EmailAddressView& field);
    void removeSelectedAddress(EmailAddressView& field);
    void addContactEmailAddress(EmailAddressView& field);
    void partialAddressEntered(pf::Control& field);
    void takeFromAddressFrom(FromAddressView& field);
    void takeSubjectFrom(EmailSubjectView& field);

    // The people picker's delegate.
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        pf::PeoplePicker& picker, const pf::AddressBook::Person& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        pf::PeoplePicker& picker, const pf::AddressBook::Person& person, int property, int32_t identifier) override;
    void peoplePickerNavigationControllerDidCancel(pf::PeoplePicker& picker) override;
    // The picker shown (null when none).
    pf::PeoplePicker* peoplePicker() const { return m_picker.get(); }

    // The data source of the address fields.
    std::vector<std::u16string> addressesForKey(const std::string& key) const override;
    int observeAddressesForKey(const std::string& key, std::function<void()> changed) override;
    void removeAddressesObserver(const std::string& key, int token) override;

    EmailMessageView* messageView() const { return m_messageView.get(); }
    EmailAddressView* toEmailAddressView() const { return m_toView.get(); }
    EmailAddressView* ccEmailAddressView() const { return m_ccView.get(); }
    EmailAddressView* bccEmailAddressView() const { return m_bccView.get(); }
    FromAddressView* fromEmailAddressView() const { return m_fromView.get(); }
    EmailSubjectView* subjectView() const { return m_subjectView.get(); }
    pf::Label* attachmentNameLabel() const;
    pf::TextView* mailMessageView() const { return m_bodyView.get(); }

private:
    pf::Observable<AddressList>* listForKey(const std::string& key);
    const pf::Observable<AddressList>* listForKey(const std::string& key) const;
    void appendToList(const std::string& key, const std::u16string& address);

    double m_width = 320;
    pf::Observable<AddressList> m_to, m_cc, m_bcc;
    std::u16string m_fromAddress, m_subject, m_attachmentName, m_pendingMessage;
    pf::Observable<std::u16string> m_partialAddress;
    std::string m_peoplePickerKey, m_autocompleteKey;
    pf::Ref<EmailMessageView> m_messageView;
    pf::Ref<EmailAddressView> m_toView, m_ccView, m_bccView;
    pf::Ref<FromAddressView> m_fromView;
    pf::Ref<EmailSubjectView> m_subjectView;
    pf::Ref<EmailAttachmentsView> m_attachmentsView;
    pf::Ref<pf::TextView> m_bodyView;
    pf::Ref<pf::PeoplePicker> m_picker;
};
