#include "apps/mail/relay/Mailer.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/mail/relay/MailText.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "formats/storage/EmD5.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/zip/MiniZipSupport.h"
#include "platform/network/PfJson.h"
#include "platform/runtime/PfTimer.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The relay's secret of this build; packaging replaces it for the relay it
// ships with ($ZELVANE_MAIL_RELAY_SECRET overrides it at run time).
const uint8_t kBuildRelaySecret[8] = {0x4d, 0x61, 0x69, 0x6c, 0x52, 0x6c, 0x79, 0x31};
std::vector<uint8_t>* gRelaySecretOverride = nullptr;
std::shared_ptr<EmailComposerFactory>& composerFactorySlot()
{
    static std::shared_ptr<EmailComposerFactory> factory;
    return factory;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string mailerU8(const std::u16string& s)
{
    return mail_text::utf8(s);
}

// The format's "%@" and "%d" filled in order.
std::u16string fillFormat(std::u16string format, const std::u16string& value)
{
    for (const char16_t* mark : {u"%@", u"%d"})
    {
        const size_t at = format.find(mark);
        if (at != std::u16string::npos)
            return format.replace(at, 2, value);
    }
    return format;
}

std::string lastPathComponent(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string pathExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.find('/', dot) != std::string::npos)
        return std::string();
    return name.substr(dot + 1);
}

// "name.ext" → "name-1.ext", "name-2.ext", ... until it is not yet taken.
std::string uniqueEntryName(const std::string& name, std::vector<std::string>& taken)
{
    std::string candidate = name;
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string ext = pathExtension(leaf);
    const std::string stem = ext.empty() ? leaf : leaf.substr(0, leaf.size() - ext.size() - 1);
    for (int n = 1; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++n)
        candidate = folder + stem + "-" + std::to_string(n) + (ext.empty() ? std::string() : "." + ext);
    taken.push_back(candidate);
    return candidate;
}

// Every file below the folder, as paths relative to it, folders first
// visited in name order; false when a folder cannot be read.
bool listFilesBelow(const std::string& folder, const std::string& relative, std::vector<std::string>& out, int depth)
{
    if (depth > 64)
        return false;
    DIR* dir = ::opendir((folder + (relative.empty() ? "" : "/" + relative)).c_str());
    if (!dir)
        return false;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir))
    {
        const std::string n = entry->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
    {
        const std::string rel = relative.empty() ? n : relative + "/" + n;
        struct stat st;
        if (::lstat((folder + "/" + rel).c_str(), &st) != 0)
            return false;
        if (S_ISDIR(st.st_mode))
        {
            if (!listFilesBelow(folder, rel, out, depth + 1))
                return false;
        }
        else if (S_ISREG(st.st_mode))
            out.push_back(rel);
    }
    return true;
}

bool writeWhole(FILE* f, const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

// One deflated entry with the fixed time stamp, copied in reads of 4096.
bool addZipEntry(zipFile zip, const std::string& name, const std::string& source)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return false;
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.tmz_date.tm_year = 2008;
    info.tmz_date.tm_mon = 7; // August, counted from 0
    info.tmz_date.tm_mday = 28;
    info.tmz_date.tm_hour = 1;
    info.tmz_date.tm_min = 1;
    info.tmz_date.tm_sec = 1;
    bool ok = MiniZipSupport::OpenNewMember(zip, name, info, true);
    if (ok)
    {
        unsigned char buffer[4096];
        size_t n;
        while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            ok = zipWriteInFileInZip(zip, buffer, unsigned(n)) == ZIP_OK;
        ok = !std::ferror(in) && ok;
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    std::fclose(in);
    return ok;
}

void wipe(std::u16string& s)
{
    std::fill(s.begin(), s.end(), u'\0');
    s.clear();
}

} // namespace

class Mailer::ConnectionRelay : public pf::UrlConnectionDelegate
{
public:
    explicit ConnectionRelay(Mailer* owner) : m_owner(owner) {}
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
    void connectionDidSendBodyData(pf::UrlConnection&, int64_t, int64_t totalWritten, int64_t) override
    {
        if (m_owner)
            m_owner->connectionDidSendBodyData(totalWritten);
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
    Mailer* m_owner;
};

EmailComposerFactory* EmailComposerFactory::current()
{
    return composerFactorySlot().get();
}

void EmailComposerFactory::setCurrent(std::shared_ptr<EmailComposerFactory> factory)
{
    composerFactorySlot() = std::move(factory);
}

std::vector<uint8_t> Mailer::relaySecret()
{
    if (gRelaySecretOverride)
        return *gRelaySecretOverride;
    if (const char* env = std::getenv("ZELVANE_MAIL_RELAY_SECRET"))
    {
        std::vector<uint8_t> bytes;
        const size_t n = std::strlen(env);
        for (size_t i = 0; n == 16 && i < n; i += 2)
        {
            const int hi = hexDigitValue(env[i]), lo = hexDigitValue(env[i + 1]);
            if (hi < 0 || lo < 0)
                break;
            bytes.push_back(uint8_t(hi * 16 + lo));
        }
        if (bytes.size() == 8)
            return bytes;
    }
    return std::vector<uint8_t>(kBuildRelaySecret, kBuildRelaySecret + 8);
}

void Mailer::setRelaySecret(const std::vector<uint8_t>& secret)
{
    delete gRelaySecretOverride;
    gRelaySecretOverride = secret.empty() ? nullptr : new std::vector<uint8_t>(secret);
}

std::string Mailer::bodyPartHeader(const std::string& boundary)
{
    return "\r\n--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"datafile\"; filename=\"test.zip\"\r\n" +
           "Content-Type: application/zip\r\n\r\n";
}

std::string Mailer::bodyClosingDelimiter(const std::string& boundary)
{
    return "\r\n--" + boundary + "--\r\n";
}

std::string Mailer::urlEncodeValue(const std::u16string& value, const std::string& alsoEncode)
{
    static const char* const kKept = "-_.!~*'()/:@$,";
    static const char kHex[] = "0123456789ABCDEF";
    const std::string bytes = mailerU8(value);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != 0 && std::strchr(kKept, c) != nullptr);
        if (plain && alsoEncode.find(char(c)) == std::string::npos)
            out += char(c);
        else
            out += '%', out += kHex[c >> 4], out += kHex[c & 15];
    }
    return out;
}

std::string Mailer::md5(const uint8_t* bytes, size_t length)
{
    EmD5 digest;
    while (length > (1u << 30))
    {
        digest.Update(bytes, 1 << 30);
        bytes += 1u << 30;
        length -= 1u << 30;
    }
    const unsigned char* d = digest.Final(bytes, int(length));
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(hex, sizeof hex, "%02X", d[i]);
        out += hex;
    }
    return out;
}

std::string Mailer::keyForEmail(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                                const std::u16string& bcc, const std::u16string& subject,
                                const std::u16string& message)
{
    std::string data = mailerU8(from + to + cc + bcc + subject + message);
    const std::vector<uint8_t> secret = relaySecret();
    data.append(reinterpret_cast<const char*>(secret.data()), secret.size());
    const std::string key = md5(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    std::fill(data.begin(), data.end(), '\0');
    return key;
}

std::string Mailer::mailerURLFormatString() const
{
    RVServer& server = RVServer::defaultRVServer();
    return server.schemeUtf8() + "://" + server.hostnameUtf8() +
           "/mailer/send%@%@/uncompress/on/to/%@/from/%@?subject=%@&msg=%@";
}

std::string Mailer::relayURL(const std::string& loginPiece, const std::u16string& to, const std::u16string& from,
                             const std::u16string& cc, const std::u16string& bcc, const std::u16string& subject,
                             const std::u16string& message) const
{
    RVServer& server = RVServer::defaultRVServer();
    std::string url = server.schemeUtf8() + "://" + server.hostnameUtf8() + "/mailer/send" + loginPiece +
                      (m_includeFriendly ? "/zvcopy/on" : "") + "/uncompress/on/to/" + urlEncodeValue(to) +
                      "/from/" + urlEncodeValue(from) + "?subject=" + urlEncodeValue(subject) +
                      "&msg=" + urlEncodeValue(message);
    if (!cc.empty())
        url += "&cc=" + urlEncodeValue(cc);
    if (!bcc.empty())
        url += "&bcc=" + urlEncodeValue(bcc);
    url += "&key=" + keyForEmail(to, from, cc, bcc, subject, message);
    return url;
}

std::string Mailer::mediaList(const std::vector<MailerItem>& items)
{
    std::string list = "{'media':[";
    for (size_t i = 0; i < items.size(); ++i)
    {
        std::string uri;
        for (char c : items[i].itemURI)
        {
            // A quote or backslash in a URI must not end the quoted text.
            if (c == '\\' || c == '\'')
                uri += '\\';
            uri += c;
        }
        list += (i ? ",{'ref':'" : "{'ref':'") + uri + "'}";
    }
    return list + "]}";
}

int Mailer::progressPercent(int64_t offset, int64_t size)
{
    const double sent = offset > 0 ? double(offset) : 1.0;
    const double total = size > 0 ? double(size) : 1.0;
    const double percent = sent / total * 100.0;
    return percent >= 100.0 ? 100 : int(percent);
}

Mailer::~Mailer()
{
    if (m_relay)
        m_relay->forget();
    if (m_connection)
        m_connection->cancel();
    HTTPWebDavServerReceptionist& receptionist = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    for (const auto& lock : m_lockedItems)
        receptionist.removeResourceLockItemForAbsolutePath(lock.first, lock.second);
    if (m_timer)
        m_timer->invalidate();
    if (!m_tmpFileName.empty())
        ::unlink(m_tmpFileName.c_str());
    if (m_backgroundTask != pf::Application::kInvalidBackgroundTask)
        pf::Application::shared().endBackgroundTask(m_backgroundTask);
    wipeCredentials();
}

void Mailer::wipeCredentials()
{
    wipe(m_remoteUserName);
    wipe(m_remotePassword);
}

bool Mailer::sendAttachments(const std::vector<MailerItem>& items, pf::ViewController* screen,
                             ZVMailSenderDelegate* delegate)
{
    if (!m_remoteServerSend)
    {
        HTTPWebDavServerReceptionist& receptionist =
            HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
        for (const MailerItem& item : items)
        {
            if (receptionist.isItemLockedAtAbsolutePath(item.absolutePath, ""))
            {
                m_lockedAlert = pf::make<ZVAlertView>(
                    mail_text::localized(u"File Is Locked"),
                    mail_text::localized(u"This file is currently locked.  Please make sure that it is not open on "
                                         u"another device or computer."),
                    pf::Weak<pf::AlertViewDelegate>(), mail_text::localized(u"OK"), std::vector<std::u16string>{});
                m_lockedAlert->show();
                m_delegate = delegate;
                if (m_delegate)
                    m_delegate->mailerUserCancelled(*this);
                return false;
            }
            if (m_lockedItems.count(item.absolutePath) == 0)
                m_lockedItems[item.absolutePath] = receptionist.addResourceLockItemForAbsolutePath(item.absolutePath);
        }
    }
    openDialog(items, std::u16string(), screen, delegate);
    return true;
}

void Mailer::sendRemoteAttachments(const std::vector<MailerItem>& items, const std::u16string&,
                                   const std::u16string& subject, pf::ViewController* screen,
                                   ZVMailSenderDelegate* delegate, const std::u16string& userName,
                                   const std::u16string& password)
{
    m_remoteServerSend = true;
    wipeCredentials();
    m_remoteUserName = userName;
    m_remotePassword = password;
    openDialog(items, subject, screen, delegate);
}

void Mailer::openDialog(const std::vector<MailerItem>& items, const std::u16string& givenSubject,
                        pf::ViewController* screen, ZVMailSenderDelegate* delegate)
{
    m_delegate = delegate;
    if (items.empty())
        return;
    m_items = items;
    std::u16string subject = givenSubject;
    std::u16string attachmentName;
    if (items.size() == 1)
    {
        attachmentName = items.front().fileName;
        if (subject.empty())
            subject = fillFormat(mail_text::localized(u"File - %@"), attachmentName);
    }
    else
    {
        attachmentName = fillFormat(mail_text::localized(u"%d items"), mail_text::utf16(std::to_string(items.size())));
        if (subject.empty())
            subject = mail_text::localized(u"See attached files");
    }
    EmailComposerFactory* factory = EmailComposerFactory::current();
    m_dialog = factory ? factory->createComposer() : nullptr;
    if (!m_dialog)
        return;
    m_dialog->setDelegate(this);
    m_dialog->setMessageSubject(subject);
    m_dialog->setAttachmentName(attachmentName);
    m_dialog->presentOn(screen);
}

void Mailer::startedSending()
{
    if (m_backgroundTask == pf::Application::kInvalidBackgroundTask)
    {
        pf::Weak<pf::Object> weak = weak_from_this();
        Mailer* self = this;
        m_backgroundTask = pf::Application::shared().beginBackgroundTaskWithExpirationHandler([weak, self] {
            pf::Ref<pf::Object> keep = weak.lock();
            if (!keep)
                return;
            self->cancel();
            if (self->m_backgroundTask != pf::Application::kInvalidBackgroundTask)
                pf::Application::shared().endBackgroundTask(self->m_backgroundTask);
            self->m_backgroundTask = pf::Application::kInvalidBackgroundTask;
        });
    }
    if (m_delegate)
        m_delegate->mailerStartedSending(*this);
}

bool Mailer::mailSendTo(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                        const std::u16string& bcc, const std::u16string& subject, const std::u16string& message)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    startedSending();
    return m_remoteServerSend ? sendRemoteAttachmentsTo(to, from, cc, bcc, subject, message)
                              : sendLocalAttachments(to, from, cc, bcc, subject, message);
}

void Mailer::mailCancelled()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_delegate)
        m_delegate->mailerUserCancelled(*this);
    if (pf::Ref<EmailComposer> dialog = std::move(m_dialog))
        dialog->dismissDialog();
    if (m_delegate)
        m_delegate->mailerCloseDialog(*this);
}

bool Mailer::sendLocalAttachments(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                                  const std::u16string& bcc, const std::u16string& subject,
                                  const std::u16string& message)
{
    // A boundary drawn per body, so that no document can hold it.
    uint8_t random[16];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
        return false;
    static const char kHex[] = "0123456789abcdef";
    m_boundary = "zvmail";
    for (uint8_t b : random)
        m_boundary += kHex[b >> 4], m_boundary += kHex[b & 15];

    pf::UrlRequest request(relayURL(std::string(), to, from, cc, bcc, subject, message));
    request.setHttpMethod("POST");
    request.setValueForHttpHeaderField("multipart/form-data; boundary=" + m_boundary, "Content-Type");
    request.setValueForHttpHeaderField(RVServerConnectUserAgentString(), "User-Agent");
    request.setValueForHttpHeaderField(RVServerConnectAcceptableLanguages(), "Accept-Language");

    if (!m_tmpFileName.empty())
        ::unlink(m_tmpFileName.c_str());
    FILE* body = nullptr;
    try
    {
        // One body file per mailing, in the process's private folder.
        std::string unique;
        for (int i = 0; i < 6; ++i)
            unique += kHex[random[i] >> 4], unique += kHex[random[i] & 15];
        m_tmpFileName = ORX::TemporaryFolder() + "/outgoing-" + unique + ".tmp";
        body = ORX::CreateNewFile(m_tmpFileName, 0600);
    }
    catch (const CsException&)
    {
        m_tmpFileName.clear();
        return false;
    }
    bool ok = writeWhole(body, bodyPartHeader(m_boundary));
    ok = std::fclose(body) == 0 && ok;
    ok = ok && appendFilesToFileAtPath(m_tmpFileName);
    if (ok)
    {
        FILE* tail = std::fopen(m_tmpFileName.c_str(), "ab");
        ok = tail && writeWhole(tail, bodyClosingDelimiter(m_boundary));
        if (tail)
            ok = std::fclose(tail) == 0 && ok;
    }
    if (!ok)
    {
        // Nothing is mailed without every document in it.
        const MailError error = MailError::relayError(1, std::nullopt);
        finishedSendingWithStatus(&error);
        cleanupAfterSending();
        return true;
    }
    m_localMailRequest = request;
    m_hasLocalRequest = true;
    return sendLocalAttachmentsWithRequest();
}

bool Mailer::appendFilesToFileAtPath(const std::string& path)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATEAFTER);
    if (!zip)
        return false;
    bool ok = true;
    std::vector<std::string> taken;
    std::vector<std::string> packedBundles;
    for (const MailerItem& item : m_items)
    {
        if (!ok)
            break;
        std::string content = item.contentPath;
        std::string bundleName;
        if (item.isDocumentBundle)
        {
            ShellServices* services = ShellServices::current();
            content = services ? services->packDocumentBundle(item.contentPath) : std::string();
            if (content.empty())
            {
                ok = false;
                break;
            }
            packedBundles.push_back(content);
            const std::string ext = pathExtension(lastPathComponent(content));
            bundleName = mailerU8(item.fileName) + (ext.empty() ? std::string() : "." + ext);
        }
        struct stat st;
        if (content.empty() || ::stat(content.c_str(), &st) != 0)
        {
            ok = false;
            break;
        }
        if (S_ISDIR(st.st_mode))
        {
            std::vector<std::string> files;
            ok = listFilesBelow(content, std::string(), files, 0);
            const std::string folderName = lastPathComponent(content);
            for (size_t i = 0; ok && i < files.size(); ++i)
                ok = addZipEntry(zip, uniqueEntryName(folderName + "/" + files[i], taken), content + "/" + files[i]);
        }
        else
        {
            const std::string name = bundleName.empty() ? lastPathComponent(content) : bundleName;
            ok = addZipEntry(zip, uniqueEntryName(name, taken), content);
        }
        if (ok && item.isLocal)
            releaseLock(item.absolutePath);
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok;
}

void Mailer::releaseLock(const std::string& path)
{
    auto it = m_lockedItems.find(path);
    if (it == m_lockedItems.end())
        return;
    HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().removeResourceLockItemForAbsolutePath(
        it->first, it->second);
    m_lockedItems.erase(it);
}

bool Mailer::sendLocalAttachmentsWithRequest()
{
    struct stat st;
    m_attachmentSize = ::stat(m_tmpFileName.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
    if (m_attachmentSize < 0)
        return false;
    pf::UrlRequest request = m_localMailRequest;
    request.setHttpBodyFile(m_tmpFileName, m_attachmentSize);
    m_streamOffset = 0;
    if (!startConnection(request))
        return false;
    if (m_timer)
        m_timer->invalidate();
    pf::Weak<pf::Object> weak = weak_from_this();
    Mailer* self = this;
    m_timer = pf::Timer::scheduled(1.0, true, [weak, self](pf::Timer&) {
        if (pf::Ref<pf::Object> keep = weak.lock())
            self->myTimerFire();
    });
    return true;
}

bool Mailer::startConnection(const pf::UrlRequest& request)
{
    dropConnection();
    m_receivedData.clear();
    m_receiving = true;
    m_replyTooLong = false;
    m_statusCode = 0;
    m_relay = std::make_shared<ConnectionRelay>(this);
    m_connection = pf::UrlConnection::start(request, m_relay);
    return m_connection != nullptr;
}

void Mailer::dropConnection()
{
    if (m_relay)
        m_relay->forget();
    m_relay.reset();
    if (m_connection)
        m_connection->cancel();
    m_connection.reset();
}

void Mailer::myTimerFire()
{
    if (m_delegate)
        m_delegate->mailerSendingProgress(*this, progressPercent(m_streamOffset, m_attachmentSize));
}

bool Mailer::sendRemoteAttachmentsTo(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                                     const std::u16string& bcc, const std::u16string& subject,
                                     const std::u16string& message)
{
    std::string login = "/login/" + urlEncodeValue(m_remoteUserName);
    if (!m_remotePassword.empty())
        login += "/login/" + urlEncodeValue(m_remotePassword);
    std::string url = relayURL(login, to, from, cc, bcc, subject, message);
    std::fill(login.begin(), login.end(), '\0');
    url += "&uri=" + urlEncodeValue(mail_text::utf16(mediaList(m_items)), ":");
    pf::UrlRequest request(url);
    std::fill(url.begin(), url.end(), '\0');
    request.setHttpMethod("GET");
    return startConnection(request);
}

void Mailer::connectionDidReceiveResponse(const pf::UrlResponse& response)
{
    m_statusCode = response.statusCode;
    m_receivedData.clear();
    m_replyTooLong = false;
}

void Mailer::connectionDidReceiveData(const uint8_t* data, size_t size)
{
    if (m_replyTooLong)
        return;
    if (m_receivedData.size() + size > kMaxReplyBytes)
    {
        m_replyTooLong = true;
        m_receivedData.clear();
        return;
    }
    m_receivedData.insert(m_receivedData.end(), data, data + size);
}

void Mailer::connectionDidSendBodyData(int64_t totalWritten)
{
    m_streamOffset = totalWritten;
}

void Mailer::connectionDidFinishLoading()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    dropConnection();
    std::vector<uint8_t> data = std::move(m_receivedData);
    m_receivedData.clear();
    m_receiving = false;

    std::optional<MailError> error;
    pf::Value reply;
    bool isObject = false;
    if (!m_replyTooLong)
    {
        try
        {
            reply = pf::Json::parse(data.data(), data.size());
            isObject = reply.kind() == pf::Value::Kind::Dictionary;
        }
        catch (const CsException&)
        {
        }
    }
    if (m_statusCode < 200 || m_statusCode > 299 || !isObject)
        error = MailError::relayError(1, isObject ? std::optional<pf::Value::Dictionary>(reply.dictionary())
                                                  : std::nullopt);
    else
    {
        const pf::Value::Dictionary& object = reply.dictionary();
        auto status = object.find(u"status");
        if (status != object.end())
        {
            if (status->second.kind() == pf::Value::Kind::String && status->second.string() == u"err")
            {
                auto ccode = object.find(u"ccode");
                int64_t code = 0;
                if (ccode != object.end())
                    code = ccode->second.kind() == pf::Value::Kind::String
                               ? std::strtoll(mailerU8(ccode->second.string()).c_str(), nullptr, 10)
                               : ccode->second.toInt();
                error = MailError::relayError(code, object);
            }
            else if (object.count(u"Rejected Recipients"))
                error = MailError::relayError(6, object);
        }
    }
    if (!error)
    {
        if (pf::Ref<EmailComposer> dialog = std::move(m_dialog))
            dialog->dismissDialog();
        finishedSendingWithStatus(nullptr);
        if (m_delegate)
            m_delegate->mailerCloseDialog(*this);
    }
    else
        finishedSendingWithStatus(&*error);
    cleanupAfterSending();
}

void Mailer::connectionDidFailWithError(const pf::UrlError& failure)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    m_receivedData.clear();
    m_receiving = false;
    dropConnection();
    const bool retryable = (failure.domain == pf::kUrlErrorDomain && failure.code == -1021) ||
                           (failure.domain == pf::kPosixErrorDomain && failure.code == 12);
    if (retryable && m_hasLocalRequest && !m_remoteServerSend && m_retryCount <= 1)
    {
        if (m_timer)
            m_timer->invalidate();
        m_timer.reset();
        ++m_retryCount;
        if (sendLocalAttachmentsWithRequest())
            return;
    }
    m_retryCount = 0;
    pf::Value::Dictionary info;
    if (!failure.description.empty())
        info[ZVError::kLocalizedDescriptionKey] = pf::Value(mail_text::utf16(failure.description));
    const MailError error = MailError::relayError(3, info);
    finishedSendingWithStatus(&error);
    cleanupAfterSending();
}

void Mailer::finishedSendingWithStatus(const MailError* error)
{
    if (m_backgroundTask != pf::Application::kInvalidBackgroundTask)
        pf::Application::shared().endBackgroundTask(m_backgroundTask);
    m_backgroundTask = pf::Application::kInvalidBackgroundTask;
    if (m_delegate)
        m_delegate->mailerFinishedSendingWithStatus(*this, error);
}

void Mailer::cleanupAfterSending()
{
    m_retryCount = 0;
    if (!m_tmpFileName.empty())
        ::unlink(m_tmpFileName.c_str());
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_attachmentSize = -1;
    m_streamOffset = 0;
    wipeCredentials();
}

void Mailer::cancel()
{
    if (!m_connection)
        return;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    dropConnection();
    cleanupAfterSending();
    if (m_delegate)
        m_delegate->mailerUserCancelled(*this);
}
