#pragma once
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/models/FileListItem.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class ViewController;
}

class Mailer;

// What a mailer tells its delegate while it sends; mailerCloseDialog is
// always the last call (the form has closed).
class MailerDelegate
{
public:
    virtual ~MailerDelegate() = default;
    virtual void mailerStartedSending(Mailer& mailer) = 0;
    // percent: 0 to 100.
    virtual void mailerSendingProgress(Mailer& mailer, int percent) = 0;
    // No error: sent.
    virtual void mailerFinishedSendingWithStatus(Mailer& mailer, const ZVError* error) = 0;
    virtual void mailerUserCancelled(Mailer& mailer) = 0;
    virtual void mailerCloseDialog(Mailer& mailer) { (void)mailer; }
};

// The mail sender, until the mail subsystem brings the real one: the mail
// form is a recorded screen (logged, never drawn), and sending succeeds,
// fails or is cancelled when a script or a test says so (finishSending).
// Nothing is ever sent anywhere. Local attachments are locked against the
// Wi-Fi server's clients while the form is open; the account password of
// a remote sending is kept only in memory and cleared when the form closes.
class Mailer : public pf::Object
{
public:
    enum class Outcome
    {
        Sent,
        Failed,
        Cancelled,
    };
    Mailer() = default;
    explicit Mailer(MailerDelegate* delegate) : m_delegate(delegate) {}
    ~Mailer() override;
    MailerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MailerDelegate* delegate) { m_delegate = delegate; }
    void setIncludePocketryFriendlyAttachment(bool include) { m_includeFriendly = include; }
    bool includePocketryFriendlyAttachment() const { return m_includeFriendly; }

    // NO, after the "File Is Locked" alert, when a Wi-Fi client holds a
    // lock on one of the files; else the files are locked for the sending
    // and the form opens (YES).
    bool sendAttachmentsFormLoadsOnToDelegate(const std::vector<pf::Ref<FileListItem>>& items,
                                              pf::ViewController* form, MailerDelegate* delegate);
    // The form for files sent by reference from a storage account.
    bool sendRemoteAttachments(const std::vector<pf::Ref<FileListItem>>& items, const std::u16string& sender,
                               const std::u16string& subject, pf::ViewController* form, MailerDelegate* delegate,
                               const std::u16string& userName, const std::u16string& password);
    // Stops a sending in progress (the delegate hears it was cancelled).
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // Closes the form as cancelled; the delegate hears that it closed.
    void mailCancelled();
    // The form's outcome, as the script gives it: started, halfway, then
    // sent, failed or cancelled, and the form closes.
    void finishSending(Outcome outcome);
    bool isFormOpen() const { return m_formOpen; }
    const std::vector<pf::Ref<FileListItem>>& attachments() const { return m_items; }

private:
    void closeForm();
    MailerDelegate* m_delegate = nullptr;
    bool m_includeFriendly = false;
    bool m_cancelled = false;
    bool m_formOpen = false;
    std::vector<pf::Ref<FileListItem>> m_items;
    std::vector<std::pair<std::string, std::string>> m_locks; // path, token
    std::u16string m_password;
};
