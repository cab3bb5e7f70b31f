#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/mail/mailbox/RVMailboxAttachment.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "platform/network/PfUrlConnection.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

class RVServer;
class RVMailboxRepository;

// The context of the request in flight; each text equals its name.
extern const char* const rvStatus;
extern const char* const rvRegisterMailAddresses;
extern const char* const rvBlockMailAddresses;
extern const char* const rvGetListOfAttachments;
extern const char* const rvGetAttachment;
extern const char* const rvDeleteAttachment;
// Failures found on the device and errors the service reported.
extern const char* const rvClientError;
extern const char* const rvServerError;

// What the mailbox tells the one who asked; every outcome of every request.
class RVMailboxRepositoryDelegate
{
public:
    virtual ~RVMailboxRepositoryDelegate() = default;
    virtual void mailboxCanceled(RVMailboxRepository& mailbox) { (void)mailbox; }
    virtual void mailboxErrorOccured(RVMailboxRepository& mailbox, const ZVError& error)
    {
        (void)mailbox, (void)error;
    }
    virtual void mailboxStatusReceived(RVMailboxRepository& mailbox, bool ok) { (void)mailbox, (void)ok; }
    virtual void mailboxAddressesRegistered(RVMailboxRepository& mailbox, const std::vector<std::u16string>& addresses)
    {
        (void)mailbox, (void)addresses;
    }
    virtual void mailboxAddressesBlocked(RVMailboxRepository& mailbox, const std::vector<std::u16string>& addresses)
    {
        (void)mailbox, (void)addresses;
    }
    virtual void mailboxListOfAttachmentsReceived(RVMailboxRepository& mailbox,
                                                  const std::vector<pf::Ref<RVMailboxAttachment>>& attachments)
    {
        (void)mailbox, (void)attachments;
    }
    virtual void mailboxWillReceiveAttachment(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment)
    {
        (void)mailbox, (void)attachment;
    }
    virtual void mailboxAttachmentDataReceived(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment,
                                               const uint8_t* data, size_t size)
    {
        (void)mailbox, (void)attachment, (void)data, (void)size;
    }
    virtual void mailboxAttachmentReceived(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment)
    {
        (void)mailbox, (void)attachment;
    }
    virtual void mailboxAttachmentDeleted(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment)
    {
        (void)mailbox, (void)attachment;
    }
};

// The reader of a mailbox answer: newline-separated JSON values, empty
// lines skipped. False (no objects) for bytes that are not UTF-8 or a line
// that is not JSON.
bool RVMailboxObjectsFromData(const uint8_t* data, size_t size, std::vector<pf::Value>& objects);
// The attachments of a list answer; false when it has no "start".
bool RVMailboxAttachmentsFromObjects(const std::vector<pf::Value>& objects,
                                     std::vector<pf::Ref<RVMailboxAttachment>>& attachments);

// The client of the attachments mailbox the service keeps for this install:
// status, registering and blocking addresses, listing, downloading and
// deleting attachments. One request at a time (another is refused, never
// queued); every outcome goes to the delegate. Main thread.
class RVMailboxRepository : public pf::Object
{
public:
    // The bytes of a download held back to tell an error answer apart.
    static constexpr size_t kHoldBackBytes = 1024;
    // The largest answer read whole (a longer one fails).
    static constexpr size_t kMaxAnswerBytes = 16 * 1024 * 1024;

    // The server must be given (not owned); the delegate may be absent.
    RVMailboxRepository(RVServer* server, RVMailboxRepositoryDelegate* delegate);
    ~RVMailboxRepository() override;
    RVMailboxRepository(const RVMailboxRepository&) = delete;
    RVMailboxRepository& operator=(const RVMailboxRepository&) = delete;

    RVMailboxRepositoryDelegate* delegate() const { return m_delegate; }
    void setDelegate(RVMailboxRepositoryDelegate* delegate) { m_delegate = delegate; }
    RVServer* server() const { return m_server; }

    void status();
    void registerMailAddresses(const std::vector<std::u16string>& addresses);
    void blockMailAddresses(const std::vector<std::u16string>& addresses);
    void getListOfAttachments();
    void downloadAttachment(const pf::Ref<RVMailboxAttachment>& attachment);
    void deleteAttachment(const pf::Ref<RVMailboxAttachment>& attachment);
    void cancel();
    bool isBusy() const { return m_connection != nullptr; }

    // The device identifier: deviceUUID without "-", in upper case.
    static std::string uniqueDeviceID();
    // The install's 128-bit secure identifier, 32 upper-case hex digits,
    // kept in the scope's secret store (a legacy "secureID" default is moved
    // there and removed).
    static std::string secureID();
    // "mbox://" and the mail service's host.
    std::string mailboxURI() const;

    // The common sender (also the sign-in retry).
    void sendRequestWithURL(const std::string& url, const char* context);

    const std::string& currentContext() const { return m_currContext; }
    const std::string& currentURL() const { return m_currUrl; }
    const std::vector<std::u16string>& currentAddresses() const { return m_currAddresses; }
    static bool sessionHasExpired();

    // The connection's reports.
    void connectionDidReceiveResponse(const pf::UrlResponse& response);
    void connectionDidReceiveData(const uint8_t* data, size_t size);
    void connectionDidFinishLoading();
    void connectionDidFailWithError(const pf::UrlError& error);

private:
    class Relay;
    void processReceivedData();
    void dispatch(const std::vector<pf::Value>& objects);
    void reportErrorFromObjects(const std::vector<pf::Value>& objects);
    void reportClientError(const std::u16string& description);
    void endConnection();
    std::string serverRoot() const;

    RVServer* m_server;
    RVMailboxRepositoryDelegate* m_delegate;
    pf::Ref<pf::UrlConnection> m_connection;
    pf::Ref<Relay> m_relay;
    std::vector<uint8_t> m_receivedData;
    bool m_haveReceivedData = false;
    bool m_answerTooLong = false;
    std::string m_currContext;
    std::string m_currUrl;
    std::vector<std::u16string> m_currAddresses;
    pf::Ref<RVMailboxAttachment> m_currAttachment;
    bool m_cancelOperation = false;
};
