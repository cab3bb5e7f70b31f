#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/mail/relay/MailError.h"
#include "platform/network/PfUrlConnection.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfApplication.h"

namespace pf {
class Timer;
class ViewController;
}
class Mailer;
class ZVAlertView;

// One document of a mailing, as the file lists hand it over: its display
// name, its item URI, the absolute path its Wi-Fi lock is taken on, the
// path of its content in the local repository, and whether it is local and
// a document bundle.
struct MailerItem
{
    std::u16string fileName;
    std::string itemURI;
    std::string absolutePath;
    std::string contentPath;
    bool isLocal = true;
    bool isDocumentBundle = false;
};

// What the send-mail dialog tells the one who opened it. Address lists come
// joined by ";"; empty fields as "".
class EmailViewControllerDelegate
{
public:
    virtual ~EmailViewControllerDelegate() = default;
    virtual bool mailSendTo(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                            const std::u16string& bcc, const std::u16string& subject,
                            const std::u16string& message) = 0;
    virtual void mailCancelled() = 0;
};

// The send-mail dialog as the mailer drives it.
class EmailComposer : public pf::Object
{
public:
    virtual void setDelegate(EmailViewControllerDelegate* delegate) = 0;
    virtual void setMessageSubject(const std::u16string& subject) = 0;
    virtual void setAttachmentName(const std::u16string& name) = 0;
    // Modal, as a form sheet, over the screen given (none: the window's).
    virtual void presentOn(pf::ViewController* screen) = 0;
    virtual void dismissDialog() = 0;
};

// Makes the dialogs; the compose screens install theirs, tests a scripted one.
class EmailComposerFactory
{
public:
    virtual ~EmailComposerFactory() = default;
    virtual pf::Ref<EmailComposer> createComposer() = 0;
    static EmailComposerFactory* current();
    static void setCurrent(std::shared_ptr<EmailComposerFactory> factory);
};

// What a mailer tells the one that started it; mailerCloseDialog is the
// last report (the dialog has closed and the mailer may be dropped).
class ZVMailSenderDelegate
{
public:
    virtual ~ZVMailSenderDelegate() = default;
    virtual void mailerStartedSending(Mailer& mailer) { (void)mailer; }
    // percent: 0 to 100.
    virtual void mailerSendingProgress(Mailer& mailer, int percent) { (void)mailer, (void)percent; }
    // No error: sent.
    virtual void mailerFinishedSendingWithStatus(Mailer& mailer, const MailError* error) { (void)mailer, (void)error; }
    virtual void mailerUserCancelled(Mailer& mailer) { (void)mailer; }
    virtual void mailerCloseDialog(Mailer& mailer) { (void)mailer; }
};

// Mails documents through the web service's mail relay: local documents
// packed into one zip archive behind a multipart header and posted, remote
// ones named by reference for the relay to fetch. One mailer serves one
// mailing; make it with pf::make. Main thread.
class Mailer : public EmailViewControllerDelegate, public pf::Object
{
public:
    // The multipart body's part header and closing delimiter.
    static std::string bodyPartHeader(const std::string& boundary);
    static std::string bodyClosingDelimiter(const std::string& boundary);
    // Percent escaping in UTF-8 keeping letters, digits, "-_.!~*'()" and
    // "/:@$,"; extra characters are escaped too.
    static std::string urlEncodeValue(const std::u16string& value, const std::string& alsoEncode = std::string());
    // Upper-case MD5 of the sender, To, Cc, Bcc, subject and message, then
    // the relay's secret.
    static std::string keyForEmail(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                                   const std::u16string& bcc, const std::u16string& subject,
                                   const std::u16string& message);
    static std::string md5(const uint8_t* bytes, size_t length);
    // The relay's 8-byte secret: $ZELVANE_MAIL_RELAY_SECRET (16 hex digits)
    // or the build's value; tests set another.
    static std::vector<uint8_t> relaySecret();
    static void setRelaySecret(const std::vector<uint8_t>& secret);
    // The relay URL's format, "%@://%@" filled with the default server.
    std::string mailerURLFormatString() const;
    // The relay URL of a mailing (without "&uri").
    std::string relayURL(const std::string& loginPiece, const std::u16string& to, const std::u16string& from,
                         const std::u16string& cc, const std::u16string& bcc, const std::u16string& subject,
                         const std::u16string& message) const;
    // The unescaped media list of a by-reference send.
    static std::string mediaList(const std::vector<MailerItem>& items);
    // Integer percent of the body sent (offset 0 or unknown counts as 1, an
    // unknown size as 1).
    static int progressPercent(int64_t offset, int64_t size);

    Mailer() = default;
    ~Mailer() override;
    Mailer(const Mailer&) = delete;
    Mailer& operator=(const Mailer&) = delete;

    ZVMailSenderDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVMailSenderDelegate* delegate) { m_delegate = delegate; }
    void setIncludePocketryFriendlyAttachment(bool include) { m_includeFriendly = include; }
    bool includePocketryFriendlyAttachment() const { return m_includeFriendly; }

    // Local documents: each is locked against the Wi-Fi clients (false,
    // after the "File Is Locked" alert and mailerUserCancelled, when one
    // already is), then the dialog opens.
    bool sendAttachments(const std::vector<MailerItem>& items, pf::ViewController* screen,
                         ZVMailSenderDelegate* delegate);
    // Remote documents sent by reference with the account's credentials
    // (held in memory only, wiped after the sending).
    void sendRemoteAttachments(const std::vector<MailerItem>& items, const std::u16string& sender,
                               const std::u16string& subject, pf::ViewController* screen,
                               ZVMailSenderDelegate* delegate, const std::u16string& userName,
                               const std::u16string& password);
    // Stops the transfer in flight; the dialog stays.
    void cancel();

    // The dialog's answers.
    bool mailSendTo(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                    const std::u16string& bcc, const std::u16string& subject, const std::u16string& message) override;
    void mailCancelled() override;

    // The connection's reports (public for the connection relay and tests).
    void connectionDidReceiveResponse(const pf::UrlResponse& response);
    void connectionDidReceiveData(const uint8_t* data, size_t size);
    void connectionDidSendBodyData(int64_t totalWritten);
    void connectionDidFinishLoading();
    void connectionDidFailWithError(const pf::UrlError& error);
    // The progress timer's fire.
    void myTimerFire();

    // What the tests look at.
    const std::map<std::string, std::string>& lockedItems() const { return m_lockedItems; }
    const pf::Ref<EmailComposer>& currentSendDialog() const { return m_dialog; }
    const pf::Ref<ZVAlertView>& lockedAlert() const { return m_lockedAlert; }
    const std::string& tmpFileName() const { return m_tmpFileName; }
    const pf::UrlRequest& localMailRequest() const { return m_localMailRequest; }
    bool hasLocalMailRequest() const { return m_hasLocalRequest; }
    unsigned retryCount() const { return m_retryCount; }
    bool isSending() const { return m_connection != nullptr; }
    // The boundary of the body prepared last.
    const std::string& boundary() const { return m_boundary; }
    // The largest relay answer read (a longer one fails).
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

private:
    class ConnectionRelay;
    void openDialog(const std::vector<MailerItem>& items, const std::u16string& subject, pf::ViewController* screen,
                    ZVMailSenderDelegate* delegate);
    void startedSending();
    bool sendLocalAttachments(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                              const std::u16string& bcc, const std::u16string& subject,
                              const std::u16string& message);
    bool sendRemoteAttachmentsTo(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                                 const std::u16string& bcc, const std::u16string& subject,
                                 const std::u16string& message);
    bool sendLocalAttachmentsWithRequest();
    // False (nothing posted) when an entry cannot be made whole.
    bool appendFilesToFileAtPath(const std::string& path);
    bool startConnection(const pf::UrlRequest& request);
    void dropConnection();
    void finishedSendingWithStatus(const MailError* error);
    void cleanupAfterSending();
    void releaseLock(const std::string& path);
    void wipeCredentials();

    ZVMailSenderDelegate* m_delegate = nullptr;
    bool m_includeFriendly = false;
    bool m_remoteServerSend = false;
    std::vector<MailerItem> m_items;
    pf::Ref<EmailComposer> m_dialog;
    pf::Ref<ZVAlertView> m_lockedAlert;
    std::map<std::string, std::string> m_lockedItems; // absolute path, lock token
    std::u16string m_remoteUserName, m_remotePassword;
    std::vector<uint8_t> m_receivedData;
    bool m_receiving = false;
    bool m_replyTooLong = false;
    int64_t m_statusCode = 0;
    int64_t m_attachmentSize = -1;
    int64_t m_streamOffset = 0;
    pf::Ref<pf::Timer> m_timer;
    pf::Ref<pf::UrlConnection> m_connection;
    pf::Ref<ConnectionRelay> m_relay;
    std::string m_tmpFileName;
    std::string m_boundary;
    pf::UrlRequest m_localMailRequest;
    bool m_hasLocalRequest = false;
    unsigned m_retryCount = 0;
    pf::Application::BackgroundTaskIdentifier m_backgroundTask = pf::Application::kInvalidBackgroundTask;
};
