#include "apps/mail/mailbox/RVMailboxRepository.h"

#include "apps/mail/relay/MailText.h"
#include "apps/mail/relay/Mailer.h"
#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "foundation/base/CsException.h"
#include "platform/network/PfJson.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>

const char* const rvStatus = "rvStatus";
const char* const rvRegisterMailAddresses = "rvRegisterMailAddresses";
const char* const rvBlockMailAddresses = "rvBlockMailAddresses";
const char* const rvGetListOfAttachments = "rvGetListOfAttachments";
const char* const rvGetAttachment = "rvGetAttachment";
const char* const rvDeleteAttachment = "rvDeleteAttachment";
const char* const rvClientError = "rvClientError";
const char* const rvServerError = "rvServerError";

namespace {

bool gSessionHasExpired = false;
const int64_t kMailboxSignInCode = 1017;
const char16_t* const kDescriptionKey = u"description";

// The secure identifier's item in the secret store.
pf::Value secureIDQuery()
{
    return pf::Value(pf::Value::Dictionary{
        {u"class", pf::Value(u"generic-password")},
        {u"service", pf::Value(u"com.zelvane.sec.RVSecureIDZelvaneShared")},
    });
}

pf::SecretStore& mailboxSecrets()
{
    ShellServices* services = ShellServices::current();
    return services ? services->secretStore() : pf::SecretStore::shared();
}

pf::UserDefaults& mailboxDefaults()
{
    ShellServices* services = ShellServices::current();
    return services ? services->userDefaults() : pf::UserDefaults::standard();
}

bool textEquals(const pf::Value& v, const char16_t* text)
{
    return v.kind() == pf::Value::Kind::String && v.string() == text;
}

// A member read as an integer: numbers as they are, texts by their leading
// digits; the fallback when it is neither.
int64_t integerMember(const pf::Value& v, int64_t fallback)
{
    if (v.kind() == pf::Value::Kind::Integer || v.kind() == pf::Value::Kind::Real ||
        v.kind() == pf::Value::Kind::Bool)
        return v.toInt();
    if (v.kind() == pf::Value::Kind::String)
        return std::strtoll(mail_text::utf8(v.string()).c_str(), nullptr, 10);
    return fallback;
}

// Addresses and URIs go into the URL escaped, so that none of their
// characters can change the path or the query.
std::string mailboxEscaped(const std::u16string& text)
{
    return Mailer::urlEncodeValue(text, "/");
}

ZVError mailboxError(const char* domain, int64_t code, pf::Value::Dictionary info)
{
    ZVError e;
    e.domain = domain;
    e.code = code;
    e.userInfo = std::move(info);
    return e;
}

} // namespace

class RVMailboxRepository::Relay : public pf::UrlConnectionDelegate
{
public:
    explicit Relay(RVMailboxRepository* owner) : m_owner(owner) {}
    void forget() { m_owner = nullptr; }
    void connectionDidReceiveResponse(pf::UrlConnection&, const pf::UrlResponse& r) override
    {
        if (m_owner)
            m_owner->connectionDidReceiveResponse(r);
    }
    void connectionDidReceiveData(pf::UrlConnection&, const uint8_t* data, size_t size) override
    {
        if (m_owner)
            m_owner->connectionDidReceiveData(data, size);
    }
    void connectionDidFinishLoading(pf::UrlConnection&) override
    {
        if (m_owner)
            m_owner->connectionDidFinishLoading();
    }
    void connectionDidFailWithError(pf::UrlConnection&, const pf::UrlError& e) override
    {
        if (m_owner)
            m_owner->connectionDidFailWithError(e);
    }

private:
    RVMailboxRepository* m_owner;
};

bool RVMailboxObjectsFromData(const uint8_t* data, size_t size, std::vector<pf::Value>& objects)
{
    objects.clear();
    std::u16string check;
    if (!zvplatform::utf::Utf8ToUtf16(reinterpret_cast<const char*>(data), size, check))
        return false;
    size_t start = 0;
    while (start <= size)
    {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        bool blank = true;
        for (size_t i = start; i < end && blank; ++i)
            blank = std::isspace(data[i]) != 0;
        if (!blank)
        {
            try
            {
                objects.push_back(pf::Json::parse(data + start, end - start));
            }
            catch (const CsException&)
            {
                objects.clear();
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

bool RVMailboxAttachmentsFromObjects(const std::vector<pf::Value>& objects,
                                     std::vector<pf::Ref<RVMailboxAttachment>>& attachments)
{
    attachments.clear();
    bool started = false;
    for (const pf::Value& object : objects)
    {
        const pf::Value& list = object[u"list"];
        if (textEquals(list, u"start"))
        {
            started = true;
            continue;
        }
        if (textEquals(list, u"end"))
            break;
        if (started && object.kind() == pf::Value::Kind::Dictionary)
            attachments.push_back(RVMailboxAttachment::attachmentFromListEntry(object));
    }
    if (!started)
        attachments.clear();
    return started;
}

RVMailboxRepository::RVMailboxRepository(RVServer* server, RVMailboxRepositoryDelegate* delegate)
    : m_server(server), m_delegate(delegate)
{
    if (!m_server)
        throw CsException(1); // "A valid instance of RVServer should be provided to RVMailboxRepository"
}

RVMailboxRepository::~RVMailboxRepository()
{
    if (m_connection)
    {
        m_relay->forget();
        m_connection->cancel();
        ZVNetworkIndicator::endNetworkActivity();
    }
}

bool RVMailboxRepository::sessionHasExpired()
{
    return gSessionHasExpired;
}

std::string RVMailboxRepository::serverRoot() const
{
    return m_server->schemeUtf8() + "://" + m_server->hostnameUtf8();
}

std::string RVMailboxRepository::mailboxURI() const
{
    std::string host = m_server->hostnameUtf8();
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']') == std::string::npos)
        host.erase(colon);
    return "mbox://" + host;
}

std::string RVMailboxRepository::uniqueDeviceID()
{
    std::string id;
    for (char c : DeviceIdentity::deviceUUID())
        if (c != '-')
            id += char(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

std::string RVMailboxRepository::secureID()
{
    pf::UserDefaults& defaults = mailboxDefaults();
    pf::SecretStore& store = mailboxSecrets();
    const std::u16string legacy = defaults.stringForKey(u"secureID");
    std::vector<pf::SecretStore::Item> items;
    const bool found = store.copyMatching(secureIDQuery(), items, pf::SecretStore::ReturnData) ==
                           pf::SecretStore::Success &&
                       !items.empty();
    std::string current = found ? std::string(reinterpret_cast<const char*>(items.front().secret.data()),
                                              items.front().secret.size())
                                : std::string();
    if (!legacy.empty())
    {
        if (current.empty())
        {
            current = mail_text::utf8(legacy);
            const pf::SecretBytes secret = pf::SecretBytes::fromText(current);
            if (found)
                store.update(secureIDQuery(), pf::Value(pf::Value::Dictionary()), &secret);
            else
                store.add(secureIDQuery(), secret);
        }
        defaults.removeObjectForKey(u"secureID");
        defaults.synchronize();
    }
    if (!current.empty())
        return current;
    uint32_t words[4];
    if (::getrandom(words, sizeof words, 0) != ssize_t(sizeof words))
        throw CsException(1);
    char text[33];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", unsigned(words[0]), unsigned(words[1]),
                  unsigned(words[2]), unsigned(words[3]));
    current = text;
    const pf::SecretBytes secret = pf::SecretBytes::fromText(current);
    if (found)
        store.update(secureIDQuery(), pf::Value(pf::Value::Dictionary()), &secret);
    else
        store.add(secureIDQuery(), secret);
    return current;
}

void RVMailboxRepository::status()
{
    sendRequestWithURL(serverRoot(), rvStatus);
}

void RVMailboxRepository::registerMailAddresses(const std::vector<std::u16string>& addresses)
{
    if (m_connection)
        return sendRequestWithURL(std::string(), rvRegisterMailAddresses); // refused while busy
    m_currAddresses = addresses;
    std::string list;
    for (size_t i = 0; i < addresses.size(); ++i)
        list += (i ? "," : "") + mailboxEscaped(addresses[i]);
    sendRequestWithURL(serverRoot() + "/account/create/login/" + uniqueDeviceID() + "/login/" + secureID() +
                           "/login/" + list + "?uri=" + mailboxURI(),
                       rvRegisterMailAddresses);
}

void RVMailboxRepository::blockMailAddresses(const std::vector<std::u16string>& addresses)
{
    if (m_connection)
        return sendRequestWithURL(std::string(), rvBlockMailAddresses);
    m_currAddresses = addresses;
    std::string list;
    for (size_t i = 0; i < addresses.size(); ++i)
        list += (i ? "," : "") + mailboxEscaped(addresses[i]);
    sendRequestWithURL(serverRoot() + "/account/block/login/" + uniqueDeviceID() + "/login/" + secureID() +
                           "/login/" + list + "?uri=" + mailboxURI(),
                       rvBlockMailAddresses);
}

void RVMailboxRepository::getListOfAttachments()
{
    sendRequestWithURL(serverRoot() + "/explorer/list?uri=" + mailboxURI(), rvGetListOfAttachments);
}

void RVMailboxRepository::downloadAttachment(const pf::Ref<RVMailboxAttachment>& attachment)
{
    if (!attachment)
        return;
    if (m_connection)
        return sendRequestWithURL(std::string(), rvGetAttachment);
    m_currAttachment = attachment;
    sendRequestWithURL(serverRoot() + "/explorer/get?uri=" + mailboxEscaped(attachment->uri()), rvGetAttachment);
}

void RVMailboxRepository::deleteAttachment(const pf::Ref<RVMailboxAttachment>& attachment)
{
    if (!attachment)
        return;
    if (m_connection)
        return sendRequestWithURL(std::string(), rvDeleteAttachment);
    m_currAttachment = attachment;
    sendRequestWithURL(serverRoot() + "/explorer/delete?uri=" + mailboxEscaped(attachment->uri()),
                       rvDeleteAttachment);
}

void RVMailboxRepository::reportClientError(const std::u16string& description)
{
    if (m_delegate)
        m_delegate->mailboxErrorOccured(
            *this, mailboxError(rvClientError, -1, {{kDescriptionKey, pf::Value(mail_text::localized(description))}}));
}

void RVMailboxRepository::sendRequestWithURL(const std::string& url, const char* context)
{
    if (m_connection)
        return reportClientError(u"Network operation is pending. Try again later.");
    if (!m_server->isReachable())
    {
        if (m_delegate)
            m_delegate->mailboxErrorOccured(
                *this, mailboxError(rvClientError, -1,
                                    {{ZVError::kLocalizedDescriptionKey,
                                      pf::Value(mail_text::localized(u"Server Unavailable"))},
                                     {ZVError::kLocalizedFailureReasonKey,
                                      pf::Value(mail_text::localized(
                                          u"The server could not be contacted to satisfy your request"))}}));
        return;
    }
    m_currContext = context;
    m_currUrl = url;
    pf::UrlRequest request(url);
    request.setValueForHttpHeaderField(RVServerConnectUserAgentString(), "User-Agent");
    request.setValueForHttpHeaderField(RVServerConnectAcceptableLanguages(), "Accept-Language");
    ZVNetworkIndicator::beginNetworkActivity();
    m_receivedData.clear();
    m_haveReceivedData = false;
    m_answerTooLong = false;
    m_relay = std::make_shared<Relay>(this);
    m_connection = pf::UrlConnection::start(request, m_relay);
    if (!m_connection)
    {
        m_relay.reset();
        ZVNetworkIndicator::endNetworkActivity();
        reportClientError(u"Can't create HTTP connection to the server.");
    }
}

void RVMailboxRepository::endConnection()
{
    if (m_relay)
        m_relay->forget();
    m_relay.reset();
    if (m_connection)
    {
        m_connection->cancel();
        ZVNetworkIndicator::endNetworkActivity();
    }
    m_connection.reset();
}

void RVMailboxRepository::connectionDidReceiveResponse(const pf::UrlResponse& response)
{
    if (response.statusCode == 200)
    {
        m_receivedData.clear();
        m_haveReceivedData = true;
        return;
    }
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    endConnection();
    gSessionHasExpired = false;
    // The status of a refused request is its code.
    if (m_delegate)
        m_delegate->mailboxErrorOccured(*this, mailboxError(rvServerError, response.statusCode, {}));
}

void RVMailboxRepository::connectionDidReceiveData(const uint8_t* data, size_t size)
{
    if (m_currContext == rvGetAttachment)
    {
        if (m_haveReceivedData && m_receivedData.size() < kHoldBackBytes)
        {
            m_receivedData.insert(m_receivedData.end(), data, data + size);
            return;
        }
        if (!m_currAttachment || !m_delegate)
        {
            m_receivedData.clear();
            m_haveReceivedData = false;
            return;
        }
        pf::Ref<pf::Object> keep = weak_from_this().lock();
        if (m_haveReceivedData)
        {
            std::vector<uint8_t> held = std::move(m_receivedData);
            m_receivedData.clear();
            m_haveReceivedData = false;
            m_delegate->mailboxWillReceiveAttachment(*this, *m_currAttachment);
            if (m_delegate)
                m_delegate->mailboxAttachmentDataReceived(*this, *m_currAttachment, held.data(), held.size());
        }
        if (m_delegate && m_currAttachment)
            m_delegate->mailboxAttachmentDataReceived(*this, *m_currAttachment, data, size);
        return;
    }
    if (m_answerTooLong)
        return;
    if (m_receivedData.size() + size > kMaxAnswerBytes)
    {
        m_answerTooLong = true;
        m_receivedData.clear();
        return;
    }
    m_receivedData.insert(m_receivedData.end(), data, data + size);
}

void RVMailboxRepository::connectionDidFailWithError(const pf::UrlError& error)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    endConnection();
    m_receivedData.clear();
    m_haveReceivedData = false;
    gSessionHasExpired = false;
    pf::Value::Dictionary info;
    if (!error.description.empty())
        info[kDescriptionKey] = pf::Value(mail_text::utf16(error.description));
    if (m_delegate)
        m_delegate->mailboxErrorOccured(*this, mailboxError(error.domain.c_str(), error.code, std::move(info)));
}

void RVMailboxRepository::connectionDidFinishLoading()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    endConnection();
    processReceivedData();
}

void RVMailboxRepository::cancel()
{
    if (!m_connection)
        return;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    endConnection();
    m_cancelOperation = true;
    processReceivedData();
    if (m_delegate)
        m_delegate->mailboxCanceled(*this);
}

void RVMailboxRepository::processReceivedData()
{
    if (m_cancelOperation)
    {
        m_cancelOperation = false;
        gSessionHasExpired = false;
        m_receivedData.clear();
        m_haveReceivedData = false;
        return;
    }
    std::vector<pf::Value> objects;
    const bool parsed = !m_answerTooLong && !m_receivedData.empty() &&
                        RVMailboxObjectsFromData(m_receivedData.data(), m_receivedData.size(), objects);
    if (!parsed || objects.empty())
    {
        gSessionHasExpired = false;
        if (m_currContext == rvGetAttachment && !m_answerTooLong)
            return dispatch(std::vector<pf::Value>());
        m_receivedData.clear();
        m_haveReceivedData = false;
        return reportClientError(u"Incorrect response from the server.");
    }
    if (!gSessionHasExpired && textEquals(objects.front()[u"status"], u"err") &&
        integerMember(objects.front()[u"code"], -1) == kMailboxSignInCode)
    {
        gSessionHasExpired = true;
        m_receivedData.clear();
        m_haveReceivedData = false;
        const size_t q = m_currUrl.find('?');
        if (q == std::string::npos || m_currUrl.find('?', q + 1) != std::string::npos)
        {
            gSessionHasExpired = false;
            return reportClientError(u"Incorrect request URL provided.");
        }
        const std::string retry = m_currUrl.substr(0, q) + "/login/" + uniqueDeviceID() + "/login/" + secureID() +
                                  "?" + m_currUrl.substr(q + 1);
        const std::string context = m_currContext;
        sendRequestWithURL(retry, context == rvStatus                  ? rvStatus
                                  : context == rvRegisterMailAddresses ? rvRegisterMailAddresses
                                  : context == rvBlockMailAddresses    ? rvBlockMailAddresses
                                  : context == rvGetListOfAttachments  ? rvGetListOfAttachments
                                  : context == rvGetAttachment         ? rvGetAttachment
                                                                       : rvDeleteAttachment);
        return;
    }
    gSessionHasExpired = false;
    dispatch(objects);
}

void RVMailboxRepository::dispatch(const std::vector<pf::Value>& objects)
{
    std::vector<uint8_t> held = std::move(m_receivedData);
    const bool hadHeld = m_haveReceivedData && !held.empty();
    m_receivedData.clear();
    m_haveReceivedData = false;
    if (!m_delegate)
        return;
    auto anyDone = [&objects](const char16_t* member) {
        for (const pf::Value& o : objects)
            if (textEquals(o[member], u"done"))
                return true;
        return false;
    };
    if (m_currContext == rvStatus)
        m_delegate->mailboxStatusReceived(*this, !objects.empty() &&
                                                     textEquals(objects.front()[u"Preview Server Status"], u"OK"));
    else if (m_currContext == rvRegisterMailAddresses)
    {
        if (anyDone(u"account.creation"))
            m_delegate->mailboxAddressesRegistered(*this, m_currAddresses);
        else
            reportErrorFromObjects(objects);
    }
    else if (m_currContext == rvBlockMailAddresses)
    {
        if (anyDone(u"account.blocked"))
            m_delegate->mailboxAddressesBlocked(*this, m_currAddresses);
        else
            reportErrorFromObjects(objects);
    }
    else if (m_currContext == rvGetListOfAttachments)
    {
        std::vector<pf::Ref<RVMailboxAttachment>> attachments;
        if (RVMailboxAttachmentsFromObjects(objects, attachments))
            m_delegate->mailboxListOfAttachmentsReceived(*this, attachments);
        else
            reportErrorFromObjects(objects);
    }
    else if (m_currContext == rvGetAttachment)
    {
        if (!objects.empty())
            return reportErrorFromObjects(objects);
        pf::Ref<RVMailboxAttachment> attachment = m_currAttachment;
        if (!attachment)
            return;
        if (hadHeld)
        {
            m_delegate->mailboxWillReceiveAttachment(*this, *attachment);
            if (m_delegate)
                m_delegate->mailboxAttachmentDataReceived(*this, *attachment, held.data(), held.size());
        }
        if (m_delegate)
            m_delegate->mailboxAttachmentReceived(*this, *attachment);
    }
    else if (m_currContext == rvDeleteAttachment)
    {
        if (!objects.empty() && textEquals(objects.front()[u"delete.status"], u"done") && m_currAttachment)
            m_delegate->mailboxAttachmentDeleted(*this, *m_currAttachment);
        else
            reportErrorFromObjects(objects);
    }
}

void RVMailboxRepository::reportErrorFromObjects(const std::vector<pf::Value>& objects)
{
    if (!m_delegate)
        return;
    int64_t code = -1;
    pf::Value::Dictionary info;
    if (!objects.empty() && textEquals(objects.front()[u"status"], u"err"))
    {
        code = integerMember(objects.front()[u"code"], -1);
        const pf::Value& text = objects.front()[u"ctext"];
        if (!text.isNull())
            info[kDescriptionKey] = text;
    }
    m_delegate->mailboxErrorOccured(*this, mailboxError(rvServerError, code, std::move(info)));
}
