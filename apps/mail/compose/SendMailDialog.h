#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/mail/compose/AutoCompleteViewController.h"
#include "apps/mail/relay/Mailer.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {
class NavigationBar;
class ScrollView;
}
class EmailMessageViewController;

// The modal dialog in which a mail is written before documents go: a bar
// with Cancel and Send over a scroll view holding the compose screen, kept
// clear of the keyboard, with the completion list between the line being
// typed and the keyboard. Send checks the addresses (alerts lead back to a
// missing To or From field) and hands the mail to the delegate, which
// closes the dialog (dismissDialog) once the mail has gone or was
// cancelled.
class SendMailDialog : public pf::ViewController, public AutoCompleteDelegate, public pf::AlertViewDelegate
{
public:
    static const char16_t* const kMissingToAlertViewContext;   // "kMissingToAlertViewContext"
    static const char16_t* const kMissingFromAlertViewContext; // "kMissingFromAlertViewContext"
    // How tall the scroll view is while completions show.
    static constexpr double kCompletionLineHeight = 30;

    SendMailDialog();
    ~SendMailDialog() override;
    const char* className() const override { return "SendMailDialog"; }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void setDelegate(EmailViewControllerDelegate* d) { m_delegate = d; }
    EmailViewControllerDelegate* delegate() const { return m_delegate; }
    void setMessageSubject(const std::u16string& subject);
    void setAttachmentName(const std::u16string& name);
    EmailMessageViewController& messageController() const { return *m_messageController; }
    AutoCompleteViewController& autoCompleteView() const { return *m_autoComplete; }
    pf::ScrollView* scrollView() const { return m_scrollView.get(); }
    pf::NavigationBar* navBar() const { return m_navBar.get(); }
    const pg::Rect& keyboardScreenFrame() const { return m_keyboardFrame; }
    // The book the completions search (the application's by default).
    void setAddressBook(std::shared_ptr<pf::AddressBook> book);

    void sendMail();
    void cancelDialog();
    void dismissDialog();

    // One "@" with text on both sides, and no line break or NUL.
    static bool validateEmailAddress(const std::u16string& address);
    // The first invalid address of the list, or "".
    static std::u16string validateEmailAddresses(const std::vector<std::u16string>& list);
    // The first invalid address of To, Cc, Bcc, then the sender; or "".
    std::u16string validateAllEmailAddresses() const;

    void autoCompleteDidSelectContact(const pf::Ref<ContactItem>& contact) override;
    void keyboardDidShow(const pf::Notification& note);
    void keyboardWillHide(const pf::Notification& note);
    // Scrolls the line of the message's caret into view while it is edited.
    void showMessageCaret();
    void presentAutoCompleteView();
    void dismissAutoCompleteView();
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;
    // The alert shown last (null when none was).
    pf::AlertView* lastAlert() const { return m_lastAlert.get(); }

private:
    void partialAddressChanged();
    void stopObserving();
    void showAlert(const std::u16string& title, const std::u16string& message, const std::u16string& context);
    double keyboardTop() const;
    // The compose screen as wide as the scroll view (a form sheet is
    // narrower than the screen the view was made for).
    void fitComposeWidth();

    pf::Ref<pf::NavigationBar> m_navBar;
    pf::Ref<pf::ScrollView> m_scrollView;
    pf::Ref<EmailMessageViewController> m_messageController;
    pf::Ref<AutoCompleteViewController> m_autoComplete;
    std::shared_ptr<pf::AddressBook> m_book;
    pg::Rect m_keyboardFrame{0, 0, 0, 0};
    EmailViewControllerDelegate* m_delegate = nullptr;
    int m_partialObservation = 0;
    std::vector<std::pair<std::string, int>> m_listObservations;
    bool m_observingFrame = false;
    pf::NotificationCenter::TokenRef m_keyboardShow, m_keyboardHide;
    pf::NotificationCenter::TokenRef m_bodyBegan, m_bodyChanged;
    pf::Ref<pf::AlertView> m_lastAlert;
};

// The mailer's dialog: a send-mail dialog presented as a form sheet.
class SendMailComposer : public EmailComposer
{
public:
    SendMailComposer();
    void setDelegate(EmailViewControllerDelegate* delegate) override;
    void setMessageSubject(const std::u16string& subject) override;
    void setAttachmentName(const std::u16string& name) override;
    void presentOn(pf::ViewController* screen) override;
    void dismissDialog() override;
    const pf::Ref<SendMailDialog>& dialog() const { return m_dialog; }

private:
    pf::Ref<SendMailDialog> m_dialog;
};

class SendMailDialogFactory : public EmailComposerFactory
{
public:
    pf::Ref<EmailComposer> createComposer() override { return pf::make<SendMailComposer>(); }
    // Makes the send-mail dialog the mailers' unless another factory is set.
    static void installUnlessSet();
};
