/*
 * Runs the Wi-Fi transfer server for the application and builds the HTML pages a browser gets from
 * it. One shared receptionist, made at first use, owns the settings, the lock table, the HTTP
 * server and its delegate object, through which the server and the request handler put their
 * questions back to it. Switching transfers stores the setting first, then starts or stops the
 * server and calls the observers. Pages are joined from template files in the web resources
 * folder, whose @@ tokens are replaced by values. Observers that register before the shared object
 * exists wait in a list and are handed over when it is made.
 */
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"

#include "apps/shell/helpers/ShellServices.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/wifi-server/dav/HTTPRequestHandler.h"
#include "apps/wifi-server/dav/HTTPWebDavItem.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/http/HTTPServer.h"
#include "apps/wifi-server/http/TCPServer.h"
#include "platform/foundation/PlatformString.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sys/stat.h>

const char* const kWebResourcesBundlePath = "www";
// Its length of 3 is written out as a number in isResourceLocalItemURLString() and
// generateResorceURLString(); another prefix means changing them too.
const char* const kResourceFilePathPrefix = "/~/";
// Compared over its 12 characters against a lower-cased path, so it must itself stay in lower
// case.
const char* const kResourceFaveIcon = "/favicon.ico";

namespace {

const char* const kHeaderHtmlFileName = "header.html";
const char* const kFooterHtmlFileName = "footer.html";
const char* const kBreadcrumbRowHtmlFileName = "breadcrumbrow.html";
const char* const kBreadcrumbRowSeperatorHtmlFileName = "breadcrumbseperator.html";
const char* const kUploadFormHtmlFileName = "uploadform.html";
const char* const kMainAreaHtmlFileName = "mainarea.html";
const char* const kDirListTemplateHtmlFileName = "mainarea-dirlist.html";
const char* const kFileListTemplateHtmlFileName = "mainarea-filelist.html";
const char* const kFileDetailListTemplateHtmlFileName = "mainarea-filedetailslist.html";
const char* const kFileErrorTemplateHtmlFileName = "404.html";
const char* const kFileListItemClass = "file_list_item";

std::unique_ptr<HTTPWebDavServerReceptionist>& slot()
{
    // The server unregisters from the notification centre when the shared
    // receptionist goes at exit: the centre is made before the slot, so it
    // is destroyed after it.
    static pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    (void)center;
    static std::unique_ptr<HTTPWebDavServerReceptionist> s;
    return s;
}

// Observers that came before the shared receptionist. The references are weak, so waiting here
// does not keep an observer alive.
std::vector<pf::Weak<WevDavServerObserver>>& pending()
{
    static std::vector<pf::Weak<WevDavServerObserver>> p;
    return p;
}

// Without current services a plain default object answers, so callers never have to test for null.
// The current one is asked for anew at each call and may change between calls.
ShellServices& services()
{
    static ShellServices fallback;
    ShellServices* s = ShellServices::current();
    return s ? *s : fallback;
}

std::string utf8(const std::u16string& text)
{
    return zvplatform::PlatformString(text).STLString();
}

// The path itself or a path inside it.
bool within(const std::string& path, const std::string& folder)
{
    // The character behind the folder's length decides: "/a/b" is inside "/a", but "/ab" is not,
    // as a "b" stands where the slash should be. A folder that already ends in a slash needs no
    // further one.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              (folder.empty() || folder.back() == '/' || path[folder.size()] == '/'));
}

// Works byte by byte and never changes the length, so a position found in the lowered copy is
// valid in the original; replaceAll() depends on this. The cast keeps bytes above 0x7F from
// reaching tolower as negative values.
std::string pageLowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every occurrence of the token replaced, its letter case ignored or not.
void replaceAll(std::string& text, const std::string& token, const std::string& value, bool ignoreCase)
{
    // An empty token would be found at the same position for ever.
    if (token.empty())
        return;
    const std::string key = ignoreCase ? pageLowered(token) : token;
    std::string out;
    const std::string haystack = ignoreCase ? pageLowered(text) : text;
    size_t from = 0;
    // The search runs over a copy of the original text and the result is built apart, so an
    // inserted value is not searched again in this pass, even if it contains the token.
    for (size_t at; (at = haystack.find(key, from)) != std::string::npos; from = at + key.size())
        out += text.substr(from, at - from) + value;
    out += text.substr(from);
    text = std::move(out);
}

// One row: its template with each token replaced by its value. The values
// are page text (escaped, so they hold no token of their own).
std::string filledRow(const std::string& row, std::initializer_list<std::pair<const char*, std::string>> values)
{
    // The pairs are applied in the order given. If one token is the beginning of another, the
    // longer one has to come first, or the shorter would eat part of it.
    std::string out = row;
    for (const auto& v : values)
        replaceAll(out, v.first, v.second, true);
    return out;
}

// When the file was made: its birth time where the file system keeps one,
// but never after its last change of content (a file copied in with its
// dates kept was made before it came here); else that last change. The
// status change time moves with every rename or mode change and is no
// creation date.
double createdTime(HTTPWebDavItem& entry, const struct stat& st)
{
    // The entry is looked up relative to its open parent folder and a symbolic link is not
    // followed. An empty file name asks for that folder itself.
    struct statx sx;
    if (entry.parentFd() >= 0 &&
        ::statx(entry.parentFd(), entry.fileName().empty() ? "." : entry.fileName().c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME, &sx) == 0 &&
        (sx.stx_mask & STATX_BTIME) && sx.stx_btime.tv_sec > 0 && sx.stx_btime.tv_sec < st.st_mtime)
        return double(sx.stx_btime.tv_sec);
    return double(st.st_mtime);
}

// A file that cannot be opened gives empty text, so a missing template leaves its part of the page
// blank and the rest still appears.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// stat() follows symbolic links, so a link to a regular file counts here; where it leads is
// checked afterwards by resolveAbsolutePath().
bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withoutBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

std::string pagePercentDecoded(const std::string& text)
{
    const zvplatform::PlatformString decoded =
        zvplatform::PlatformString::stringWithSTLString(text).stringByReplacingPercentEscapesUsingUTF8Encoding();
    // Text that cannot be decoded is shown as it came, not dropped.
    return decoded.isNone() ? text : decoded.STLString();
}

} // namespace

// The handler's and the server's delegate, forwarding to the receptionist.
class HTTPWebDavServerReceptionist::Delegates : public HTTPRequestHandlerDlegate, public HTTPServerDelegate
{
public:
    explicit Delegates(HTTPWebDavServerReceptionist& owner) : m(owner) {}
    std::string rootFolderAbsolutePath() override { return m.rootFolderAbsolutePath(); }
    std::string htmlErrorPageContent() override { return m.htmlErrorPageContent(); }
    std::string htmlPageContentForHTTPWebDavItem(HTTPWebDavItem& folder) override
    {
        return m.htmlPageContentForHTTPWebDavItem(folder);
    }
    std::string htmlUploadReportForHTTPWebDavItem(HTTPWebDavItem& folder,
                                                  const std::vector<HTTPUploadNotice>& notices) override
    {
        return m.htmlUploadReportForHTTPWebDavItem(folder, notices);
    }
    bool generateResorceURLString(std::string& url, std::string& rootFolder, const std::string& path) override
    {
        return m.generateResorceURLString(url, rootFolder, path);
    }
    bool isResourceLocalItemURLString(const std::string& path) override { return m.isResourceLocalItemURLString(path); }
    std::string httpServerWantsPassword() override { return m.httpServerWantsPassword(); }
    std::string httpServerWantsUserName() override { return m.httpServerWantsUserName(); }
    bool needsAuthentification() override { return m.needsAuthentification(); }
    void httpServerDidEndSendData() override { m.httpServerDidEndSendData(); }
    void httpServerDidStartSendData() override { m.httpServerDidStartSendData(); }
    void httpServerDidEndReceiveData() override { m.httpServerDidEndReceiveData(); }
    void httpServerDidStartReceiveData() override { m.httpServerDidStartReceiveData(); }

private:
    // A plain reference is enough: the receptionist owns this object, so it exists for as long as
    // the delegate does.
    HTTPWebDavServerReceptionist& m;
};

HTTPWebDavServerReceptionist::HTTPWebDavServerReceptionist(const std::string& rootFolder)
    : m_rootFolder(rootFolder), m_delegates(std::make_unique<Delegates>(*this)),
      m_settings(services().createTransferSettings()),
      m_lockManager(std::make_shared<ResourcesLockManager>()), m_pendingEnds(std::make_shared<int>(0))
{
    // The rest of the class uses the settings without a null test, so there has to be an object
    // even when the services supply none.
    if (!m_settings)
        m_settings = std::make_unique<MemoryTransferSettings>();
    m_httpWebDavServer = std::make_unique<HTTPServer>(services().wifiBindAddress(), services().wifiPort(), rootFolder);
    // The handler works on the same lock table as the receptionist, so locks the application sets
    // here count for network requests too.
    m_handler = std::make_shared<HTTPRequestHandler>(m_lockManager, m_delegates.get());
    m_httpWebDavServer->setHandler(m_handler);
    m_httpWebDavServer->setDelegate(m_delegates.get());
    // Handler and delegate are already set at this point, because requests may arrive as soon as
    // the server runs. If the start fails, the reason is only logged and the object exists with a
    // stopped server.
    if (transfersEnabled())
        startServer();
}

HTTPWebDavServerReceptionist::~HTTPWebDavServerReceptionist()
{
    // Taken away before stop(), so that stopping the server has no delegate to call while this
    // object is being destroyed.
    m_httpWebDavServer->setDelegate(nullptr);
    m_httpWebDavServer->stop();
    // The indicator's activities still counted end now.
    while (*m_pendingEnds > 0) {
        --*m_pendingEnds;
        ZVNetworkIndicator::endNetworkActivity();
    }
}

HTTPWebDavServerReceptionist& HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist()
{
    if (!slot()) {
        const std::string documents = services().documentsPath();
        // Only the last component is logged: "/data/Documents" appears as "Documents". Without any
        // slash rfind() gives npos, and npos + 1 is 0, so the whole string is taken.
        services().logLine("wifi server: serving " + documents.substr(documents.rfind('/') + 1));
        slot().reset(new HTTPWebDavServerReceptionist(documents));
        // Emptied before the observers are called, so nothing they do can change the list while it
        // is walked.
        const std::vector<pf::Weak<WevDavServerObserver>> waiting = std::move(pending());
        pending().clear();
        for (const auto& weak : waiting)
            if (auto o = weak.lock()) {
                slot()->addObserver(weak);
                // The constructor may have started the server already, when no observer was
                // attached yet, so those that waited are told now.
                if (slot()->isRunning())
                    o->webDavServerStarted();
            }
    }
    return *slot();
}

// An observer added to an existing receptionist gets no call about the present state; it has to
// ask isRunning() itself. One put on the waiting list is told at creation if the server runs by
// then.
void HTTPWebDavServerReceptionist::addObserverWhenShared(const pf::Weak<WevDavServerObserver>& observer)
{
    if (slot())
        slot()->addObserver(observer);
    else
        pending().push_back(observer);
}

// Reads the stored setting without creating the shared receptionist, since creating it could start
// the server as a side effect.
bool HTTPWebDavServerReceptionist::storedTransfersEnabled()
{
    if (slot())
        return slot()->transfersEnabled();
    const auto settings = services().createTransferSettings();
    return settings && settings->transfersEnabled();
}

bool HTTPWebDavServerReceptionist::exists()
{
    return slot() != nullptr;
}

// Destroying the receptionist stops its server. References obtained earlier are invalid
// afterwards, and the next call for the shared object makes a new one from the stored settings.
void HTTPWebDavServerReceptionist::resetShared()
{
    slot().reset();
    pending().clear();
}

bool HTTPWebDavServerReceptionist::transfersEnabled() const
{
    return m_settings->transfersEnabled();
}

bool HTTPWebDavServerReceptionist::authenticationEnabled() const
{
    return m_settings->authenticationEnabled();
}

bool HTTPWebDavServerReceptionist::setAuthenticationEnabled(bool enabled)
{
    return m_settings->setAuthenticationEnabled(enabled);
}

std::u16string HTTPWebDavServerReceptionist::username() const
{
    return m_settings->username();
}

bool HTTPWebDavServerReceptionist::setUsername(const std::u16string& username)
{
    return m_settings->setUsername(username);
}

std::u16string HTTPWebDavServerReceptionist::password() const
{
    return m_settings->password();
}

bool HTTPWebDavServerReceptionist::setPassword(const std::u16string& password)
{
    return m_settings->setPassword(password);
}

bool HTTPWebDavServerReceptionist::setTransfersEnabled(bool enabled)
{
    // If the setting cannot be stored, nothing else happens: the server stays as it was and no
    // observer is called.
    if (!m_settings->setTransfersEnabled(enabled))
        return false;
    if (enabled)
        startServer();
    else
        stopServer();
    // A copy: an observer may leave (or others join) during the calls.
    const std::vector<pf::Weak<WevDavServerObserver>> observers = m_observers;
    for (const auto& weak : observers)
        if (auto o = weak.lock()) {
            // An observer called earlier in this loop may have removed this one; it is still in
            // the copy but must not be called any more.
            const bool stillThere = std::any_of(m_observers.begin(), m_observers.end(),
                                                [&](const pf::Weak<WevDavServerObserver>& w) { return w.lock() == o; });
            if (!stillThere)
                continue;
            if (enabled)
                o->webDavServerStarted();
            else
                o->webDavServerStopped();
        }
    return true;
}

void HTTPWebDavServerReceptionist::addObserver(const pf::Weak<WevDavServerObserver>& observer)
{
    // An observer that is already gone is ignored, and one registered twice is kept once, so it
    // gets a single call for each change.
    auto o = observer.lock();
    if (!o)
        return;
    for (const auto& w : m_observers)
        if (w.lock() == o)
            return;
    m_observers.push_back(observer);
}

void HTTPWebDavServerReceptionist::removeObserver(const WevDavServerObserver* observer)
{
    // References whose observer no longer exists are swept out along the way, so the list does not
    // grow with dead entries.
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [observer](const pf::Weak<WevDavServerObserver>& w) {
                                         auto o = w.lock();
                                         return !o || o.get() == observer;
                                     }),
                      m_observers.end());
}

// A server that already runs counts as success and leaves the caller's error untouched.
bool HTTPWebDavServerReceptionist::startServer(ZVError* error)
{
    if (m_httpWebDavServer->isRunning())
        return true;
    // With authentication switched on but no password set, the server is refused before it opens a
    // port, and the caller gets code 4 in the TCP server's error domain.
    if (m_settings->authenticationEnabled() && m_settings->password().empty()) {
        if (error)
            *error = ZVError::errorWithDomain(TCPServerErrorDomain, 4, u"A password is required for file transfers",
                                              std::nullopt);
        services().logLine("wifi server: not started, a password is required");
        return false;
    }
    // A local error is used so that the code can be logged even when the caller passed no place
    // for one.
    ZVError failure;
    if (!m_httpWebDavServer->start(&failure)) {
        if (error)
            *error = failure;
        services().logLine("wifi server: not started, error " + std::to_string(failure.code));
        return false;
    }
    services().logLine("wifi server: start, port " + std::to_string(serverPort()));
    return true;
}

// Calling it on a stopped server does nothing and logs nothing.
void HTTPWebDavServerReceptionist::stopServer()
{
    if (m_httpWebDavServer->isRunning()) {
        m_httpWebDavServer->stop();
        services().logLine("wifi server: stop");
    }
}

bool HTTPWebDavServerReceptionist::isRunning() const
{
    return m_httpWebDavServer->isRunning();
}

// A running server reports the port it really has. Before that, the configured port is shown, and
// 0, meaning none was asked for, falls back to kServerPort.
int HTTPWebDavServerReceptionist::serverPort() const
{
    if (m_httpWebDavServer->isRunning())
        return m_httpWebDavServer->port();
    const int asked = services().wifiPort();
    return asked ? asked : kServerPort;
}

// Looks for locks at the path or below it: a lock on "/docs/a/b.txt" makes "/docs/a" and "/docs"
// locked, but not "/docs/ab". With an empty token any such lock counts; with a token, only locks
// held under a different one do.
bool HTTPWebDavServerReceptionist::isItemLockedAtAbsolutePath(const std::string& path, const std::string& token) const
{
    // By path alone, so that it answers for files that are not there yet;
    // the holder's token frees the folders around its file too.
    for (const auto& lock : m_lockManager->locks())
        if (within(lock.first, path) && (token.empty() || lock.second->token() != token))
            return true;
    return false;
}

// The lock has no timer and stays until it is removed. The returned token is needed for that, so
// the caller has to keep it.
std::string HTTPWebDavServerReceptionist::addResourceLockItemForAbsolutePath(const std::string& path)
{
    return m_lockManager->addResourceLockItemForAbsolutePath(path, "DeviceReceptionist", true)->token();
}

bool HTTPWebDavServerReceptionist::removeResourceLockItemForAbsolutePath(const std::string& path,
                                                                        const std::string& token)
{
    return m_lockManager->removeResourceLockItemForAbsolutePath(path, token);
}

std::string HTTPWebDavServerReceptionist::httpServerWantsPassword()
{
    std::u16string password = m_settings->password();
    std::string text = utf8(password);
    std::fill(password.begin(), password.end(), u'\0');
    return text;
}

std::string HTTPWebDavServerReceptionist::httpServerWantsUserName()
{
    return utf8(m_settings->username());
}

bool HTTPWebDavServerReceptionist::needsAuthentification()
{
    return m_settings->authenticationEnabled();
}

// The counter holds the ends still owed to the indicator; endNetworkActivity() and the destructor
// both work it down.
void HTTPWebDavServerReceptionist::startNetworkActivity()
{
    ++*m_pendingEnds;
    ZVNetworkIndicator::beginNetworkActivity();
}

void HTTPWebDavServerReceptionist::endNetworkActivity()
{
    // Later, so that the indicator does not flicker between short bursts.
    std::weak_ptr<int> pendingEnds = m_pendingEnds;
    // The task holds the counter weakly and never touches the receptionist, which may be gone by
    // the time it runs. If a second activity begins before the delay is over, the count goes from
    // 1 to 2, the first end brings it back to 1, and the indicator stays on in between.
    pf::RunLoop::main().performAfter(kNetworkActivityEndDelay, [pendingEnds] {
        auto count = pendingEnds.lock();
        if (count && *count > 0) {
            --*count;
            ZVNetworkIndicator::endNetworkActivity();
        }
    });
}

std::string HTTPWebDavServerReceptionist::escapeHtml(const std::string& text)
{
    // Built in one pass over the input, so the "&" of an entity just written is not escaped again.
    // Both kinds of quote are covered, which lets the result stand in attribute values too. Bytes
    // of UTF-8 sequences pass unchanged.
    std::string out;
    for (char c : text)
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // No value may spell a page token ("@@FILELIST") for a later pass.
        case '@': out += "&#64;"; break;
        default: out += c;
        }
    return out;
}

std::string HTTPWebDavServerReceptionist::webResourcesFolder() const
{
    // A folder named by the services goes first; otherwise it is "www" inside the main bundle.
    const std::string given = services().webResourcesPath();
    return given.empty() ? pf::Bundle::main().bundlePath() + "/" + kWebResourcesBundlePath : given;
}

// Both sides are resolved before they are compared, so a symbolic link that leads out of the
// folder is refused, as is a path that does not exist. The answer is the path as given, not the
// resolved one, because generateResorceURLString() cuts the folder's own text off its front.
std::string HTTPWebDavServerReceptionist::resolveAbsolutePath(const std::string& path, const std::string& folder)
{
    char resolvedPath[PATH_MAX], resolvedFolder[PATH_MAX];
    if (!::realpath(path.c_str(), resolvedPath) || !::realpath(folder.c_str(), resolvedFolder))
        return std::string();
    return within(resolvedPath, resolvedFolder) ? path : std::string();
}

std::string HTTPWebDavServerReceptionist::getLocalizedResourcesBundlePath(const std::string& path,
                                                                          const std::string& webFolder)
{
    if (webFolder.empty() || path.empty())
        return std::string();
    // A resource path never climbs out of its folder.
    size_t from = 0;
    // Whole segments are compared, so "a..b" is allowed while "a/../b" is refused. The loop also
    // looks at the last segment, where no slash follows: it then sets the position one past the
    // end and stops.
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string segment = path.substr(from, slash - from);
        if (segment == ".." || segment == "." || segment.find('\\') != std::string::npos ||
            segment.find('\0') != std::string::npos)
            return std::string();
        from = slash + 1;
    }
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    // Brought to the form "/x/y", or empty for the top level, so that it can be appended to the
    // web folder directly.
    if (!folder.empty() && folder[0] != '/')
        folder = "/" + folder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    // A path that ends in a slash names a folder, and folders are not served as resources.
    if (name.empty())
        return std::string();
    const std::string search = webFolder + folder;
    // "images/logo.png" in "/w" is looked for as "/w/images/en.lproj/logo.png" and then as
    // "/w/images/logo.png". The first regular file found decides: if it turns out to lie outside
    // the web folder, the answer is empty and the second place is not tried.
    for (const std::string& candidate : {search + "/en.lproj/" + name, search + "/" + name})
        if (isFile(candidate))
            return resolveAbsolutePath(candidate, webFolder);
    return std::string();
}

std::string HTTPWebDavServerReceptionist::resourceAsStringForPath(const std::string& path)
{
    const std::string file = getLocalizedResourcesBundlePath(path, webResourcesFolder());
    return file.empty() ? std::string() : readFile(file);
}

// The favicon test looks only at the beginning and ignores letter case, so "/Favicon.ico" and
// "/favicon.ico?v=2" both count. The "/~/" prefix has to match exactly.
bool HTTPWebDavServerReceptionist::isResourceLocalItemURLString(const std::string& path)
{
    return path.compare(0, 3, kResourceFilePathPrefix) == 0 ||
           pageLowered(path).compare(0, 12, kResourceFaveIcon) == 0;
}

// Splits the answer in two: for a file found at "/w/images/x.png" under "/w", rootFolder is "/w"
// and url is "/images/x.png". Both are left unchanged when the result is false.
bool HTTPWebDavServerReceptionist::generateResorceURLString(std::string& url, std::string& rootFolder,
                                                           const std::string& path)
{
    std::string text = path;
    const std::string lower = pageLowered(path);
    const std::string appName = withoutBlanks(utf8(services().applicationName()));
    bool fromApplication = false;
    if (lower.compare(0, 12, kResourceFaveIcon) == 0) {
        // The browser's fixed request is turned into an ordinary resource path that carries the
        // application's name without blanks: "My App" asks for "/~/images/MyApp_favicon.ico".
        text = std::string(kResourceFilePathPrefix) + "images/" + (appName.empty() ? "Zelvane" : appName) +
               "_favicon.ico";
        fromApplication = true;
    } else {
        auto endsWith = [&](const std::string& tail) {
            return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
        };
        fromApplication = endsWith("_banner.jpg") || endsWith("_logo.png");
    }
    // Nothing follows the three characters of the prefix, so no file is named. The check also
    // keeps substr(3) within the text.
    if (text.size() <= 3)
        return false;
    const std::string resource = text.substr(3);
    const std::string name = resource.substr(resource.rfind('/') + 1);
    // The error page's body is a template with its tokens still in it: asked
    // for directly, the answer is the error page itself.
    if (name == kFileErrorTemplateHtmlFileName)
        return false;
    // The application's own web folder first for its brand images, then
    // ours; the file manager's images by name.
    std::vector<std::string> folders;
    // The order matters, as the first folder with a match wins: an application can put its own
    // banner, logo or icon in front of the ones that come with the server.
    if (fromApplication && !services().applicationBundlePath().empty())
        folders.push_back(services().applicationBundlePath() + "/" + kWebResourcesBundlePath);
    folders.push_back(webResourcesFolder());
    for (const std::string& folder : folders) {
        const std::string found = getLocalizedResourcesBundlePath(resource, folder);
        if (!found.empty()) {
            rootFolder = folder;
            url = found.substr(folder.size());
            return true;
        }
    }
    // Last resort: the bare file name at the top of a bundle, the application's for brand images
    // and the file manager's for the others. Any folder part of the request is dropped, so
    // "icons/pdf.png" is looked up as "pdf.png".
    const std::string bundle = fromApplication ? services().applicationBundlePath() : services().fileManagerBundlePath();
    if (!bundle.empty()) {
        const std::string found = getLocalizedResourcesBundlePath(name, bundle);
        if (!found.empty()) {
            rootFolder = bundle;
            url = found.substr(bundle.size());
            return true;
        }
    }
    return false;
}

std::string HTTPWebDavServerReceptionist::iconFileNameForAbsolutePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A leading dot does not begin an extension: ".profile" has none, while "a.tar.gz" has "gz".
    // Without an extension the type stays empty, and the services choose the icon for that.
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
    const std::string type =
        ext.empty() ? std::string() : ZVUniversalTypes::sharedTypes().preferredTypeForTag(ext, kUTTagClassFilenameExtension);
    return services().iconFileNameForUTI(type);
}

// The tokens are matched with their exact letter case here, unlike in the main area and the rows.
std::string HTTPWebDavServerReceptionist::dataHeaderForItemCount(unsigned count)
{
    std::string text = resourceAsStringForPath(kHeaderHtmlFileName);
    replaceAll(text, "@@FILECOUNT", std::to_string(count), false);
    replaceAll(text, "@@APPNAME", escapeHtml(utf8(services().applicationFullName())), false);
    replaceAll(text, "@@APP_NAME_NO_SPACES", escapeHtml(withoutBlanks(utf8(services().applicationName()))), false);
    return text;
}

std::string HTTPWebDavServerReceptionist::dataForFooterDiv()
{
    return resourceAsStringForPath(kFooterHtmlFileName);
}

std::string HTTPWebDavServerReceptionist::dataForBreadcrumbAndUploadSectionForPath(const std::string& urlPath)
{
    // The root is an entry of its own, so even the path "/" gives one breadcrumb. "/a%20b/c" gives
    // "/", "a%20b" and "c".
    std::vector<std::string> components = {"/"};
    size_t from = 1;
    while (from < urlPath.size()) {
        size_t slash = urlPath.find('/', from);
        if (slash == std::string::npos)
            slash = urlPath.size();
        // Empty pieces from doubled or trailing slashes make no breadcrumb.
        if (slash > from)
            components.push_back(urlPath.substr(from, slash - from));
        from = slash + 1;
    }
    const std::string row = resourceAsStringForPath(kBreadcrumbRowHtmlFileName);
    const std::string separator = resourceAsStringForPath(kBreadcrumbRowSeperatorHtmlFileName);
    std::string link, result;
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        // Each link extends the one before it: "/", then "/a%20b", then "/a%20b/c". The root is
        // treated apart so that the second link does not begin with two slashes.
        link = component == "/" ? "/" : (link == "/" ? "/" : link + "/") + component;
        if (i > 0)
            result += separator;
        // Only the visible text is decoded, to "a b"; the link keeps its percent escapes, as it
        // has to work as a URL.
        const std::string text =
            component == "/" ? utf8(services().fileManagerString(u"Files on my device")) : pagePercentDecoded(component);
        result += filledRow(row, {{"@@BREADCRUMB_LINK", escapeHtml(link)}, {"@@BREADCRUMB_TEXT", escapeHtml(text)}});
    }
    return result + resourceAsStringForPath(kUploadFormHtmlFileName);
}

std::string HTTPWebDavServerReceptionist::dataForHttpWebDavItemContent(std::vector<std::unique_ptr<HTTPWebDavItem>>& items)
{
    const std::string mainArea = resourceAsStringForPath(kMainAreaHtmlFileName);
    const std::string dirTemplate = resourceAsStringForPath(kDirListTemplateHtmlFileName);
    const std::string fileTemplate = resourceAsStringForPath(kFileListTemplateHtmlFileName);
    const std::string detailTemplate = resourceAsStringForPath(kFileDetailListTemplateHtmlFileName);
    std::string dirRows, fileRows, detailRows;
    // Folders and files are numbered separately, each from 0.
    int d = 0, f = 0;
    // Each row is filled from its own template, then appended: the rows
    // built so far are never read again.
    for (auto& entry : items) {
        if (!entry->isDirectory())
            continue;
        dirRows += filledRow(dirTemplate, {{"@@DIRID", "dir_list_item_" + std::to_string(d++)},
                                           {"@@DIRHREF", escapeHtml(entry->urlString())},
                                           {"@@DIRNAME", escapeHtml(entry->fileDisplayname())}});
    }
    for (auto& entry : items) {
        if (entry->isDirectory())
            continue;
        const std::string name = escapeHtml(entry->fileDisplayname());
        // The same number goes into the file's row and its detail row, so "file_list_item_3" and
        // "file_list_detail_3" belong to the same file.
        const std::string id = std::to_string(f++);
        // The icon's address begins with "/~/", so the browser's request for it comes back through
        // isResourceLocalItemURLString() and generateResorceURLString().
        fileRows += filledRow(fileTemplate,
                              {{"@@FILEID", "file_list_item_" + id},
                               {"@@FILEICON", "<img src=\"/~/" + escapeHtml(iconFileNameForAbsolutePath(entry->absolutePath())) +
                                                  "\" border=\"0\" />"},
                               {"@@FILENAME", name},
                               {"@@FILELISTITEMCLASS", kFileListItemClass}});
        // May be null; the file is then still listed, with a size of 0 and empty dates.
        const struct stat* st = entry->attributes();
        detailRows += filledRow(
            detailTemplate,
            {{"@@FILEDETAILID", "file_list_detail_" + id},
             {"@@FILENAME", name},
             {"@@FILESIZE", escapeHtml(utf8(services().stringWithFileSize(st ? uint64_t(st->st_size) : 0)))},
             {"@@FILECREATEDATE", st ? escapeHtml(utf8(services().stringFromDate(createdTime(*entry, *st)))) : std::string()},
             {"@@FILEMODIFIEDDATE", st ? escapeHtml(utf8(services().stringFromDate(double(st->st_mtime)))) : std::string()},
             {"@@FILEURL", escapeHtml(entry->urlString())}});
    }
    std::string text = mainArea;
    replaceAll(text, "@@UPLOAD_POSTBACK_URI", "/", true);
    // The rows become part of the text that the following replacements search. That does no harm,
    // because escapeHtml() writes "@" as an entity and so no file name can bring in a token.
    replaceAll(text, "@@DIRLIST", dirRows, true);
    replaceAll(text, "@@FILELIST", fileRows, true);
    replaceAll(text, "@@FILEDETAILSLIST", detailRows, true);
    replaceAll(text, "@@EXTERNALINFOWEBSITEURL", escapeHtml(utf8(services().externalInfoWebsiteURL())), true);
    if (!services().applicationName().empty()) {
        replaceAll(text, "@@APPNAME", escapeHtml(utf8(services().applicationFullName())), true);
        replaceAll(text, "@@APP_NAME_NO_SPACES", escapeHtml(withoutBlanks(utf8(services().applicationName()))), true);
    }
    return text;
}

std::string HTTPWebDavServerReceptionist::htmlPageContentForHTTPWebDavItem(HTTPWebDavItem& folder)
{
    // An ordinary folder page is the upload report without notices, so both share one layout.
    return htmlUploadReportForHTTPWebDavItem(folder, {});
}

std::string HTTPWebDavServerReceptionist::htmlUploadReportForHTTPWebDavItem(HTTPWebDavItem& folder,
                                                                           const std::vector<HTTPUploadNotice>& notices)
{
    std::vector<std::unique_ptr<HTTPWebDavItem>> entries;
    folder.generateHttpWebDavItemsList1(entries, 1, false);
    unsigned files = 0;
    // Only files are counted for the header, though folders are listed as well.
    for (auto& e : entries)
        if (!e->isDirectory())
            ++files;
    std::string path = folder.urlString();
    // "/a/" becomes "/a", while the root keeps its only slash.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::string report;
    if (!notices.empty()) {
        // The English sentence is itself the key for the translation, so changing its wording here
        // means changing the string table too. Escaping comes after the translation, so translated
        // text cannot break the page either.
        auto text = [](const std::string& english) {
            return escapeHtml(
                utf8(services().fileManagerString(zvplatform::PlatformString::stringWithSTLString(english).units())));
        };
        report = "<div id=\"uploadreport\">\n<p>" + text("Not every file was stored as it was sent:") + "</p>\n<ul>\n";
        for (const HTTPUploadNotice& n : notices) {
            report += "<li><b>" + escapeHtml(n.name) + "</b>: " + text(n.reason);
            // The name is added only when the notice gives one under which the file was stored.
            if (!n.storedAs.empty())
                report += " <b>" + escapeHtml(n.storedAs) + "</b>.";
            report += "</li>\n";
        }
        report += "</ul>\n</div>\n";
    }
    // The report stands between the upload form and the listing; without notices it is empty and
    // leaves no trace in the page.
    return dataHeaderForItemCount(files) + dataForBreadcrumbAndUploadSectionForPath(path) + report +
           dataForHttpWebDavItemContent(entries) + dataForFooterDiv();
}

// Uses the common header and footer around the 404 template, with a file count of 0 and no
// breadcrumbs, since there is no folder to describe.
std::string HTTPWebDavServerReceptionist::htmlErrorPageContent()
{
    std::string body = resourceAsStringForPath(kFileErrorTemplateHtmlFileName);
    replaceAll(body, "@@UPLOAD_POSTBACK_URI", "/", true);
    replaceAll(body, "@@EXTERNALINFOWEBSITEURL", escapeHtml(utf8(services().externalInfoWebsiteURL())), true);
    return dataHeaderForItemCount(0) + body + dataForFooterDiv();
}
