#include "apps/wifi-server/dav/HTTPRequestHandler.h"

#include "apps/shell/helpers/PartFiles.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/wifi-server/dav/HTTPDate.h"
#include "apps/wifi-server/dav/HTTPWebDavItem.h"
#include "apps/wifi-server/dav/IfHeader.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/dav/XMLNode.h"
#include "apps/wifi-server/http/BytesRange.h"
#include "apps/wifi-server/http/HTTPDataRequest.h"
#include "apps/wifi-server/http/HTTPFileRequest.h"
#include "apps/wifi-server/http/HTTPFileResponse.h"
#include "apps/wifi-server/http/HTTPMultipartRequest.h"
#include "platform/foundation/PlatformString.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kXmlQuoted = "text/xml; charset=\"utf-8\"";
const char* const kXmlPlain = "text/xml; charset=utf-8";
const char* const kPageType = "text/html; charset=\"utf-8\"";

std::string upperCased(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string nowDate()
{
    return httpDateString(static_cast<double>(std::time(nullptr)));
}

std::string percentDecoded(const std::string& text)
{
    const zvplatform::PlatformString decoded =
        zvplatform::PlatformString::stringWithSTLString(text).stringByReplacingPercentEscapesUsingUTF8Encoding();
    return decoded.isNone() ? std::string() : decoded.STLString();
}

// The request target's path (the query dropped).
std::string targetPath(const std::string& target)
{
    const size_t q = target.find('?');
    return q == std::string::npos ? target : target.substr(0, q);
}

// The request target in origin form: an absolute-form target
// ("http://host:port/path?query", as HTTP/1.1 servers must take it) loses
// its scheme and authority.
std::string originForm(const std::string& target)
{
    auto startsNoCase = [&](const char* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i)
            if (i >= target.size() || std::tolower(static_cast<unsigned char>(target[i])) != prefix[i])
                return false;
        return true;
    };
    size_t start = 0;
    if (startsNoCase("http://"))
        start = 7;
    else if (startsNoCase("https://"))
        start = 8;
    else
        return target;
    const size_t end = target.find_first_of("/?", start);
    if (end == std::string::npos)
        return "/";
    return target[end] == '?' ? "/" + target.substr(end) : target.substr(end);
}

// The address part of the peer's socket address, for the authentication book.
std::string peerText(const std::vector<uint8_t>& address)
{
    if (address.size() >= sizeof(sockaddr_in)) {
        sockaddr_in sin;
        std::copy(address.begin(), address.begin() + sizeof sin, reinterpret_cast<uint8_t*>(&sin));
        if (sin.sin_family == AF_INET) {
            char text[INET_ADDRSTRLEN];
            if (inet_ntop(AF_INET, &sin.sin_addr, text, sizeof text))
                return text;
        }
    }
    return std::string(address.begin(), address.end());
}

std::string hiddenName()
{
    return std::string(HTTPFileRequest::kUploadPrefix) + zvplatform::PlatformString::uuid().STLString();
}

// Removes a file or a whole folder below dir; links are removed, never
// followed. A part file that its writer holds (a download or an upload in
// flight) stays, and so do the folders above it (the removal then fails).
bool removeTreeAt(int dir, const std::string& name)
{
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return !part_files::isHeldPartFileAt(dir, name) && ::unlinkat(dir, name.c_str(), 0) == 0;
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    bool ok = true;
    for (const std::string& n : names)
        ok = removeTreeAt(::dirfd(d), n) && ok;
    ::closedir(d);
    return ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 && ok;
}

// Copies a regular file into a new file (created, never opened through a
// link); failure gets the errno of the step that failed. With lockFd the new
// file is a part file made with its writer's lock, and lockFd receives a
// descriptor that keeps the lock once the copy is written.
bool copyFileAt(int srcDir, const std::string& srcName, int dstDir, const std::string& dstName, int& failure,
                int* lockFd = nullptr)
{
    const int in = ::openat(srcDir, srcName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        failure = errno;
        return false;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = EINVAL;
        ::close(in);
        return false;
    }
    const int out = lockFd ? part_files::createLockedPartFileAt(dstDir, dstName, O_WRONLY, st.st_mode & 0666)
                           : ::openat(dstDir, dstName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                      st.st_mode & 0666);
    if (out < 0) {
        failure = errno;
        ::close(in);
        return false;
    }
    if (lockFd) {
        *lockFd = ::fcntl(out, F_DUPFD_CLOEXEC, 0);
        if (*lockFd < 0) {
            failure = errno;
            ::unlinkat(dstDir, dstName.c_str(), 0);
            ::close(out);
            ::close(in);
            return false;
        }
    }
    bool ok = true;
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            if (!ok)
                failure = errno;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                failure = w < 0 ? errno : ENOSPC;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        failure = errno;
        ok = false;
    }
    if (!ok)
        ::unlinkat(dstDir, dstName.c_str(), 0);
    return ok;
}

// Copies a file or a folder (with what it holds when deep); links and
// upload files in progress are skipped. failure as for copyFileAt. With
// lockFd the copy (the file, or the folder itself) bears a part name and is
// held under its writer's lock from its making; lockFd receives the
// descriptor that holds it (-1 when nothing was made).
bool copyTreeAt(int srcDir, const std::string& srcName, int dstDir, const std::string& dstName, bool deep,
                int& failure, int* lockFd = nullptr)
{
    struct stat st;
    if (::fstatat(srcDir, srcName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        failure = errno;
        return false;
    }
    if (S_ISREG(st.st_mode))
        return copyFileAt(srcDir, srcName, dstDir, dstName, failure, lockFd);
    if (!S_ISDIR(st.st_mode))
        return true;
    if (lockFd) {
        // Held before anything is copied into it, and never taken by a
        // clean-up once held.
        *lockFd = part_files::createLockedPartFolderAt(dstDir, dstName, 0755);
        if (*lockFd < 0) {
            failure = errno;
            return false;
        }
    } else if (::mkdirat(dstDir, dstName.c_str(), 0755) != 0) {
        failure = errno;
        return false;
    }
    if (!deep)
        return true;
    const int src = ::openat(srcDir, srcName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int dst = ::openat(dstDir, dstName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = src >= 0 && dst >= 0;
    if (!ok)
        failure = errno;
    if (ok) {
        const int listFd = ::dup(src);
        DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!d) {
            failure = errno;
            if (listFd >= 0)
                ::close(listFd);
            ok = false;
        } else {
            std::vector<std::string> names;
            while (struct dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != ".." && !DavPath::isHiddenName(n))
                    names.push_back(n);
            }
            ::closedir(d);
            for (const std::string& n : names)
                if (!copyTreeAt(src, n, dst, n, true, failure)) {
                    ok = false;
                    break;
                }
        }
    }
    if (src >= 0)
        ::close(src);
    if (dst >= 0)
        ::close(dst);
    return ok;
}

// "http://host:port/path" or "/path": the path, and the authority when one came.
bool splitUrl(const std::string& url, std::string& authority, std::string& path)
{
    authority.clear();
    const size_t scheme = url.find("://");
    if (scheme != std::string::npos && url.find('/') > scheme) {
        const size_t start = scheme + 3;
        const size_t slash = url.find('/', start);
        authority = url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        path = slash == std::string::npos ? "/" : url.substr(slash);
        return !authority.empty();
    }
    path = url;
    return !path.empty() && path[0] == '/';
}

// The mode a new file of the user gets here (0666 less the process's
// umask, read without changing it).
mode_t usualFileMode()
{
    static const mode_t mode = [] {
        mode_t mask = 022;
        FILE* f = std::fopen("/proc/self/status", "r");
        if (f) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, "Umask:", 6) == 0) {
                    mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
                    break;
                }
            std::fclose(f);
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// Gives an upload file (made private while it arrived) the mode it keeps:
// that of the file it replaces, else the usual one.
void setUploadMode(const std::string& uploadPath, const struct stat* replaced)
{
    const int fd = ::open(uploadPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fchmod(fd, replaced ? (replaced->st_mode & 07777) : usualFileMode());
    ::close(fd);
}

bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
           !DavPath::isHiddenName(name);
}

} // namespace

struct HTTPRequestHandler::Context
{
    pf::Ref<HTTPRequest> request;
    std::string method;
    std::string peer;
    const DavNameTable* table = nullptr;
    std::string root;
    std::optional<IfHeader> ifHeader;
    std::vector<std::string> tokens; // submitted lock tokens
    std::unique_ptr<HTTPWebDavItem> item;
    std::unique_ptr<HTTPWebDavItem> destination;
    bool passed = false; // the credentials passed, or none are asked for

    pf::Ref<HTTPResponse> plain(int code, const char* contentType, bool usual = true) const
    {
        auto r = pf::make<HTTPResponse>(request, code);
        if (contentType)
            r->addHeader("Content-Type", contentType);
        r->addHeader("Content-Length", "0");
        if (usual)
            r->addHeader("Accept-Ranges", "bytes");
        r->addHeader("Date", nowDate());
        return r;
    }
    pf::Ref<HTTPDataResponse> data(int code, const std::string& body, const char* contentType, bool usual = true) const
    {
        auto r = pf::make<HTTPDataResponse>(request, code);
        if (contentType)
            r->addHeader("Content-Type", contentType);
        if (usual)
            r->addHeader("Accept-Ranges", "bytes");
        r->addHeader("Date", nowDate());
        r->setBodyData(body);
        return r;
    }
    std::optional<std::string> header(const char* name) const { return request->valueOfHeader(name); }
};

HTTPRequestHandler::HTTPRequestHandler(std::shared_ptr<ResourcesLockManager> locks, HTTPRequestHandlerDlegate* delegate)
    : m_locks(std::move(locks)), m_delegate(delegate)
{
}

HTTPRequestHandler::~HTTPRequestHandler() = default;

void HTTPRequestHandler::stop()
{
    // The network clients' locks go; the application's own (its open
    // documents) stay while it holds them.
    if (m_locks) {
        std::vector<std::pair<std::string, std::string>> gone;
        for (const auto& l : m_locks->locks())
            if (m_networkTokens.count(l.second->token()))
                gone.emplace_back(l.first, l.second->token());
        for (const auto& g : gone)
            m_locks->removeResourceLockItemForAbsolutePath(g.first, g.second);
    }
    m_networkTokens.clear();
}

std::optional<std::string> HTTPRequestHandler::nameFromContentDisposition(const std::string& value)
{
    static const std::string key = "name=\"";
    size_t at = std::string::npos;
    // "name=" of its own, not the end of "filename=".
    for (size_t from = 0; (at = value.find(key, from)) != std::string::npos; from = at + 1)
        if (at == 0 || value[at - 1] == ' ' || value[at - 1] == ';' || value[at - 1] == '\t')
            break;
    if (at == std::string::npos)
        return std::nullopt;
    const size_t start = at + key.size();
    const size_t close = value.find('"', start);
    if (close == std::string::npos)
        return std::nullopt;
    return value.substr(start, close - start);
}

std::string HTTPRequestHandler::removeWindowsPath(const std::string& name)
{
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::unique_ptr<HTTPWebDavItem> HTTPRequestHandler::createWebDavItemForTarget(Context& c, const std::string& target)
{
    return std::make_unique<HTTPWebDavItem>(target, c.root, m_locks.get(), c.table);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::handleHeadersRequest(const pf::Ref<HTTPRequest>& request,
                                                               HTTPConnection& connection, HTTPBodyContext& context)
{
    const auto connectionField = request->valueOfHeader(HTTP_HEADER_CONNECTION);
    if (connectionField && *connectionField == "close")
        connection.setDisconnectAfterWrite(true);
    const bool upload = dynamic_cast<HTTPFileRequest*>(request.get()) != nullptr;
    const bool form = dynamic_cast<HTTPMultipartRequest*>(request.get()) != nullptr;
    Context c;
    c.request = request;
    c.method = upperCased(request->method());
    c.peer = peerText(connection.clientAddress());
    if (!upload && !form) {
        // Every request shows its credentials with its header block: a
        // client without them is answered before its body is waited for.
        if (!m_delegate)
            return nullptr;
        if (c.method == HTTP_METHOD_OPTIONS) {
            if (!m_delegate->needsAuthentification())
                connection.setSignedIn();
            return nullptr;
        }
        if (pf::Ref<HTTPResponse> refused = authenticate(c))
            return refused;
        connection.setSignedIn();
        m_authenticatedRequests.push_back(request);
        return nullptr;
    }
    // Uploads are checked before their body is stored, and their file goes
    // beside its target, so that a rename puts it in place whole.
    pf::Ref<HTTPResponse> early = checkRequest(c);
    if (c.passed)
        connection.setSignedIn();
    if (early)
        return early;
    m_authenticatedRequests.push_back(request);
    HTTPWebDavItem& item = *c.item;
    if (c.method == HTTP_METHOD_PUT) {
        // A part of a file is never stored as the whole of it: partial PUT
        // is not done here, so the file stays as it is.
        if (c.header("Content-Range"))
            return c.plain(400, nullptr);
        if (item.parentFd() < 0)
            return c.plain(409, nullptr);
        if (item.isDirectory() || item.namesFolder())
            return c.plain(405, nullptr);
        if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, item))
            return locked;
        if (pf::Ref<HTTPResponse> failed = preconditionResponse(c))
            return failed;
        const std::string& path = item.absolutePath();
        context.uploadFolder = path.substr(0, path.rfind('/'));
        if (context.uploadFolder.empty())
            context.uploadFolder = "/";
        return nullptr;
    }
    if (c.method == HTTP_METHOD_POST) {
        if (!item.isExists())
            return errorPage(c);
        if (!item.isDirectory())
            return c.plain(405, nullptr);
        context.uploadFolder = item.absolutePath();
        return nullptr;
    }
    return nullptr;
}

void HTTPRequestHandler::handleRequest(const pf::Ref<HTTPRequest>& request, HTTPConnection& connection)
{
    const auto connectionField = request->valueOfHeader(HTTP_HEADER_CONNECTION);
    if (connectionField && *connectionField == "close")
        connection.setDisconnectAfterWrite(true);
    pf::Ref<HTTPResponse> response = responseForRequest(request, peerText(connection.clientAddress()));
    if (!response) {
        auto failed = pf::make<HTTPDataResponse>(request, 500);
        failed->setBodyData(std::nullopt);
        response = failed;
    }
    connection.handleResponse(response);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::authenticate(Context& c)
{
    // A request whose header block passed is not asked again with its body
    // (its nonce count would be a replay).
    bool passed = false;
    m_authenticatedRequests.erase(std::remove_if(m_authenticatedRequests.begin(), m_authenticatedRequests.end(),
                                                 [&](const pf::Weak<HTTPRequest>& w) {
                                                     auto r = w.lock();
                                                     if (r == c.request)
                                                         passed = true;
                                                     return !r || r == c.request;
                                                 }),
                                  m_authenticatedRequests.end());
    c.passed = passed || !m_delegate->needsAuthentification();
    if (c.passed)
        return nullptr;
    std::string password = m_delegate->httpServerWantsPassword();
    HTTPAuthentication::Verdict verdict = HTTPAuthentication::Verdict::Failed;
    if (!password.empty()) {
        // The Digest uri is the target as sent; for an absolute-form target
        // a client may give its origin form.
        const std::string& sent = c.request->url();
        const auto uri = HTTPAuthenticationCredentials(c.header("Authorization")).uri();
        const std::string target = uri && *uri != sent && *uri == originForm(sent) ? *uri : sent;
        verdict = m_authentication.isAuthenticated(c.request->method(), target, c.header("Authorization"),
                                                   c.peer, m_delegate->httpServerWantsUserName(), password);
    }
    std::fill(password.begin(), password.end(), '\0');
    c.passed = verdict == HTTPAuthentication::Verdict::Passed;
    if (c.passed)
        return nullptr;
    const HTTPMessage m = m_authentication.responseForAuthenticationFailed(verdict, c.peer);
    auto r = pf::make<HTTPDataResponse>(c.request, m.statusCode);
    for (const auto& h : m.headers)
        r->addHeader(h.first, h.second);
    r->setBodyData(std::nullopt);
    return r;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::checkRequest(Context& c)
{
    if (!m_delegate)
        return c.plain(500, nullptr);
    c.root = m_delegate->rootFolderAbsolutePath();
    c.table = HTTPWebDavItem::itemNameEncodingDictionaryForUserAgent(c.request->userAgent());
    if (pf::Ref<HTTPResponse> refused = authenticate(c))
        return refused;
    static const char* const known[] = {HTTP_METHOD_PROPFIND, HTTP_METHOD_GET,    HTTP_METHOD_PUT,  HTTP_METHOD_LOCK,
                                        HTTP_METHOD_UNLOCK,   HTTP_METHOD_DELETE, HTTP_METHOD_MKCOL, HTTP_METHOD_MOVE,
                                        HTTP_METHOD_COPY,     HTTP_METHOD_HEAD,   HTTP_METHOD_POST, HTTP_METHOD_PROPPATCH};
    bool isKnown = false;
    for (const char* m : known)
        isKnown = isKnown || c.method == m;
    if (!isKnown) {
        // A method this server does not implement (TRACE, CONNECT, ...).
        auto r = pf::make<HTTPDataResponse>(c.request, 501);
        r->setBodyData(std::nullopt);
        return r;
    }
    const bool changes = c.method == HTTP_METHOD_PUT || c.method == HTTP_METHOD_POST ||
                         c.method == HTTP_METHOD_DELETE || c.method == HTTP_METHOD_MKCOL ||
                         c.method == HTTP_METHOD_COPY || c.method == HTTP_METHOD_MOVE;
    // A page of another site may not make a browser change files here.
    if (changes) {
        if (const auto origin = c.header("Origin")) {
            const auto host = c.header(HTTP_HEADER_HOST);
            const std::string o = *origin;
            const size_t scheme = o.find("://");
            if (!host || scheme == std::string::npos || o.substr(scheme + 3) != *host)
                return c.plain(403, nullptr);
        }
    }
    if (const auto ifText = c.header(HTTP_HEADER_IF)) {
        c.ifHeader = IfHeader::parse(*ifText);
        if (!c.ifHeader)
            return c.plain(400, nullptr);
        c.tokens = c.ifHeader->stateTokens();
    }
    if (const auto lockToken = c.header(HTTP_HEADER_LOCKTOKEN))
        c.tokens.push_back(IfHeader::bareLockToken(*lockToken));
    c.item = createWebDavItemForTarget(c, originForm(c.request->url()));
    if (c.item->isRefused())
        return c.plain(400, nullptr);
    if (c.item->isPrivate() || DavPath::isHiddenName(c.item->fileName())) {
        const bool target = c.method == HTTP_METHOD_PUT || c.method == HTTP_METHOD_POST ||
                            c.method == HTTP_METHOD_MKCOL || c.method == HTTP_METHOD_LOCK;
        if (target)
            return c.plain(403, nullptr);
        if (c.method == HTTP_METHOD_GET)
            return errorPage(c);
        return c.plain(404, nullptr);
    }
    // "Zelvane" at the root is the private folder's parent or nothing: no
    // file is made in its place.
    if ((c.method == HTTP_METHOD_PUT || c.method == HTTP_METHOD_LOCK) && c.item->isPrivateFilePlace())
        return c.plain(403, nullptr);
    return nullptr;
}

namespace {

// The 304 answer: the validators of the file as it is, and neither
// "Content-Length" nor "Content-Type", which in a 304 speak of the file
// itself (a cache that took "0" or the XML type from them would keep an
// empty copy or one of the wrong type).
pf::Ref<HTTPResponse> notModified(const pf::Ref<HTTPRequest>& request, HTTPWebDavItem& item)
{
    auto r = pf::make<HTTPResponse>(request, 304);
    r->addHeader("Accept-Ranges", "bytes");
    r->addHeader("Date", nowDate());
    r->addHeader("Last-Modified", item.propertyValue("getlastmodified").value_or(std::string()));
    r->addHeader("ETag", item.propertyValue("getetag").value_or(std::string()));
    return r;
}

} // namespace

pf::Ref<HTTPResponse> HTTPRequestHandler::preconditionResponse(Context& c)
{
    const auto ifMatch = c.header("If-Match");
    const auto ifNoneMatch = c.header("If-None-Match");
    // If-Match, when sent, decides instead of If-Unmodified-Since.
    const auto unmodifiedSince = ifMatch ? std::nullopt : c.header("If-Unmodified-Since");
    if (!ifMatch && !ifNoneMatch && !unmodifiedSince)
        return nullptr;
    HTTPWebDavItem& item = *c.item;
    const bool safe = c.method == HTTP_METHOD_GET || c.method == HTTP_METHOD_HEAD;
    // Folder pages carry no entity tag: a cache check never hides a
    // changed listing.
    if (safe && item.isDirectory())
        return nullptr;
    const bool exists = item.isExists();
    if (unmodifiedSince && exists) {
        // Changed after the date the client knows: nothing is done. A date
        // that cannot be read is ignored.
        int64_t since = 0;
        if (httpDateValue(httpTrim(*unmodifiedSince), since) && int64_t(item.attributes()->st_mtime) > since)
            return c.plain(412, nullptr);
    }
    if (!ifMatch && !ifNoneMatch)
        return nullptr;
    const std::string etag = exists ? item.propertyValue("getetag").value_or(std::string()) : std::string();
    // "*" (any current entity), or a list of entity tags compared strongly
    // (If-Match) or weakly (If-None-Match).
    auto listed = [&](const std::string& list, bool weak) {
        size_t from = 0;
        while (from <= list.size()) {
            size_t comma = list.find(',', from);
            if (comma == std::string::npos)
                comma = list.size();
            std::string tag = httpTrim(list.substr(from, comma - from));
            from = comma + 1;
            if (tag == "*") {
                if (exists)
                    return true;
                continue;
            }
            const bool weakTag = tag.compare(0, 2, "W/") == 0;
            if (weakTag && !weak)
                continue;
            if (weakTag)
                tag.erase(0, 2);
            if (exists && !etag.empty() && tag == etag)
                return true;
        }
        return false;
    };
    if (ifMatch && !listed(*ifMatch, false))
        return c.plain(412, nullptr);
    if (ifNoneMatch && listed(*ifNoneMatch, true)) {
        if (!safe)
            return c.plain(412, nullptr);
        return notModified(c.request, item);
    }
    return nullptr;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForRequest(const pf::Ref<HTTPRequest>& request,
                                                             const std::string& peer)
{
    Context c;
    c.request = request;
    c.method = upperCased(request->method());
    c.peer = peer;
    if (c.method == HTTP_METHOD_OPTIONS)
        return responseForOptionsRequest(c);
    if (c.method == HTTP_METHOD_GET || c.method == HTTP_METHOD_HEAD) {
        // Page resources are answered before the path rules of documents.
        if (!m_delegate)
            return c.plain(500, nullptr);
    }
    if (pf::Ref<HTTPResponse> early = checkRequest(c))
        return early;
    if (pf::Ref<HTTPResponse> failed = preconditionResponse(c))
        return failed;
    const std::string& m = c.method;
    if (m == HTTP_METHOD_PROPFIND)
        return responseForPropfindRequest(c);
    if (m == HTTP_METHOD_GET)
        return responseForGetRequest(c, false);
    if (m == HTTP_METHOD_HEAD)
        return responseForGetRequest(c, true);
    if (m == HTTP_METHOD_PUT)
        return responseForPutRequest(c);
    if (m == HTTP_METHOD_LOCK)
        return responseForLockRequest(c);
    if (m == HTTP_METHOD_UNLOCK)
        return responseForUnlockRequest(c);
    if (m == HTTP_METHOD_DELETE)
        return responseForDeleteRequest(c);
    if (m == HTTP_METHOD_MKCOL)
        return responseForMKColRequest(c);
    if (m == HTTP_METHOD_MOVE)
        return responseForCopyMoveRequest(c, true);
    if (m == HTTP_METHOD_COPY)
        return responseForCopyMoveRequest(c, false);
    if (m == HTTP_METHOD_POST)
        return responseForPostRequest(c);
    return responseForPropatchRequest(c);
}

bool HTTPRequestHandler::isLockedAgainst(Context& c, HTTPWebDavItem& item)
{
    if (!item.isLockedForToken(nullptr))
        return false;
    if (item.isDirectory()) {
        // A folder is free when the request submits the token of every
        // lock on or inside it.
        const std::string& folder = item.absolutePath();
        for (const auto& l : m_locks->locks()) {
            if (l.first != folder && l.first.compare(0, folder.size() + 1, folder + "/") != 0)
                continue;
            if (l.second->isApplicationLock())
                return true;
            bool submitted = false;
            for (const std::string& t : c.tokens)
                submitted = submitted || IfHeader::sameLockToken(t, l.second->token());
            if (!submitted)
                return true;
        }
        return false;
    }
    // The application's own lock (a document it works on) gives way to no
    // token from the network.
    const auto lock = m_locks->resourceLockItemForAbsolutePath(item.absolutePath());
    if (lock && lock->isApplicationLock())
        return true;
    for (const std::string& t : c.tokens) {
        // The lock's own token, whatever form the client wrote it in.
        if (lock && IfHeader::sameLockToken(t, lock->token()))
            return false;
        const std::string bare = IfHeader::bareLockToken(t);
        if (!item.isLockedForToken(&bare))
            return false;
    }
    return true;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::lockedResponse(Context& c, HTTPWebDavItem& item)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><D:multistatus xmlns:D=\"DAV:\"><D:response>"
                             "<D:href>" +
                             item.urlString() +
                             "</D:href><D:status>HTTP/1.1 423 Locked</D:status><D:error><D:lock-token-submitted/>"
                             "</D:error></D:response></D:multistatus>";
    return c.data(423, body, kXmlQuoted);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::createLockedResponseForRequest(Context& c, HTTPWebDavItem& item)
{
    if (isLockedAgainst(c, item))
        return lockedResponse(c, item);
    if (!c.ifHeader)
        return nullptr;
    // The conditions: each list applies to the resource its tag names (this
    // request's or its Destination's), untagged lists to this request's.
    auto resourceOf = [&](const std::optional<std::string>& tag) -> std::string {
        if (!tag)
            return item.absolutePath();
        std::string authority, path;
        if (!splitUrl(*tag, authority, path))
            return std::string();
        HTTPWebDavItem tagged(path, c.root, m_locks.get(), c.table);
        if (tagged.isRefused())
            return std::string();
        // This request's resource or Destination, or something inside them
        // (the locked members of a folder).
        auto within = [](const std::string& path, const std::string& folder) {
            return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
        };
        if (within(tagged.absolutePath(), item.absolutePath()) ||
            (c.destination && within(tagged.absolutePath(), c.destination->absolutePath())))
            return tagged.absolutePath();
        return std::string();
    };
    auto holds = [&](const std::string& resource, const IfHeader::Condition& condition) {
        HTTPWebDavItem* subject = resource == item.absolutePath()                               ? &item
                                  : c.destination && resource == c.destination->absolutePath() ? c.destination.get()
                                                                                                : nullptr;
        if (condition.isEntityTag) {
            if (!subject)
                return false;
            const auto etag = subject->isExists() ? subject->propertyValue("getetag") : std::nullopt;
            return etag && *etag == condition.value;
        }
        auto lock = m_locks->resourceLockItemForAbsolutePath(resource);
        return lock && IfHeader::sameLockToken(condition.value, lock->token());
    };
    if (!c.ifHeader->evaluate(resourceOf, holds))
        return c.plain(412, nullptr);
    return nullptr;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::errorPage(Context& c)
{
    const std::string page = m_delegate ? m_delegate->htmlErrorPageContent() : std::string();
    return c.data(404, page, kPageType, false);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForOptionsRequest(Context& c)
{
    auto r = pf::make<HTTPResponse>(c.request, 200);
    r->addHeader("DAV", "1, 2");
    r->addHeader("Allow", "OPTIONS, PROPFIND, PROPPATCH, GET, HEAD, PUT, DELETE, COPY, MOVE, MKCOL, LOCK, UNLOCK");
    r->addHeader("MS-Author-Via", "DAV");
    r->addHeader("Content-Type", kXmlPlain);
    r->addHeader("Content-Length", "0");
    r->addHeader("Date", nowDate());
    return r;
}

namespace {

// The body of a request kept in memory, parsed; false for a body that is
// there but not well-formed XML.
bool parseBody(const HTTPRequest& request, std::shared_ptr<XMLNode>& root)
{
    root.reset();
    const auto* data = dynamic_cast<const HTTPDataRequest*>(&request);
    if (!data || data->bodyData().empty())
        return true;
    root = parseDavXml(data->bodyData());
    return root != nullptr;
}

} // namespace

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForPropfindRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    if (!item.isExists())
        return c.plain(404, kXmlQuoted);
    std::shared_ptr<XMLNode> root;
    if (!parseBody(*c.request, root))
        return c.plain(400, kXmlQuoted);
    std::shared_ptr<XMLNode> multistatus;
    if (root) {
        multistatus = XMLNode::make("multistatus", root->namespaceURI(), root->prefix());
        multistatus->addVisibleNamespaces(root->visibleNamespaces());
        if (multistatus->prefix().empty() || multistatus->namespaceURI().empty()) {
            multistatus->setPrefix(DefaultDAVNamespacePrefix);
            multistatus->setNamespaceURI(DefaultDAVNamespace);
            multistatus->addVisibleNamespace(DefaultDAVNamespace, DefaultDAVNamespacePrefix);
        }
    } else {
        multistatus = XMLNode::make("multistatus", DefaultDAVNamespace, DefaultDAVNamespacePrefix);
        multistatus->addVisibleNamespace(DefaultDAVNamespace, DefaultDAVNamespacePrefix);
    }
    if (!item.generatePropfindResponseXmlNode(*multistatus, root.get(), c.header(HTTP_HEADER_DEPTH))) {
        const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><D:error xmlns:D=\"DAV:\">"
                                 "<D:propfind-finite-depth/></D:error>";
        return c.data(403, body, kXmlQuoted);
    }
    auto r = c.data(207, XMLSerializer::serializeXMlNode(*multistatus), kXmlPlain);
    if (item.isDirectory())
        r->addHeader("Content-location", item.urlString());
    return r;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForPropatchRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, item))
        return locked;
    if (!item.isExists())
        return c.plain(404, kXmlQuoted);
    std::shared_ptr<XMLNode> root;
    if (!parseBody(*c.request, root))
        return c.plain(400, kXmlQuoted);
    std::shared_ptr<XMLNode> multistatus;
    if (root) {
        multistatus = XMLNode::make("multistatus", root->namespaceURI(), root->prefix());
        multistatus->addVisibleNamespaces(root->visibleNamespaces());
    } else {
        multistatus = XMLNode::make("multistatus", DefaultDAVNamespace, DefaultDAVNamespacePrefix);
        multistatus->addVisibleNamespace(DefaultDAVNamespace, DefaultDAVNamespacePrefix);
    }
    const std::string ns = multistatus->namespaceURI(), prefix = multistatus->prefix();
    auto response = XMLNode::make("response", ns, prefix);
    auto href = XMLNode::make("href", ns, prefix);
    href->addChild(std::make_shared<XMLTextNode>(item.urlString()));
    response->addChild(href);
    auto propstat = XMLNode::make("propstat", ns, prefix);
    auto prop = XMLNode::make("prop", ns, prefix);
    if (root)
        if (XMLBaseNode* asked = root->findNodeWithName("prop"))
            for (const XMLNodePtr& child : asked->children())
                if (child->isElement()) {
                    XMLNodePtr copy = child->copy();
                    copy->removeAllChildren();
                    prop->addChild(copy);
                }
    propstat->addChild(prop);
    auto status = XMLNode::make("status", ns, prefix);
    status->addChild(std::make_shared<XMLTextNode>("HTTP/1.1 404 Not Found"));
    propstat->addChild(status);
    response->addChild(propstat);
    multistatus->addChild(response);
    return c.data(207, XMLSerializer::serializeXMlNode(*multistatus), kXmlPlain);
}

namespace {

// The type a file goes out with: the type table's, else plain bytes.
std::string contentTypeOf(HTTPWebDavItem& item)
{
    const auto type = item.propertyValue("getcontenttype");
    return type && !type->empty() ? *type : std::string("application/octet-stream");
}

// A stored document is shown, never sniffed into a page, and never runs
// script with this server's origin (its session, its other files).
void addDocumentHeaders(HTTPResponse& r)
{
    r.addHeader("X-Content-Type-Options", "nosniff");
    r.addHeader("Content-Security-Policy", "sandbox");
}

} // namespace

namespace {

// Whether an "If-Range" validator names the file as it is now: an entity
// tag compared strongly (a weak tag never matches), or a date equal to the
// file's modification time, which counts only once the file has been left
// alone for a second (two versions written within one second share it).
bool ifRangeHolds(const std::string& validator, HTTPWebDavItem& item)
{
    const struct stat* st = item.attributes();
    if (!st)
        return false;
    if (!validator.empty() && validator[0] == '"')
        return validator == item.propertyValue("getetag").value_or(std::string());
    if (validator.compare(0, 2, "W/") == 0)
        return false;
    int64_t date = 0;
    if (!httpDateValue(validator, date) || date != int64_t(st->st_mtime))
        return false;
    return int64_t(st->st_mtime) < int64_t(std::time(nullptr));
}

// Whether an "If-Modified-Since" date says the client's copy is current:
// the file was not changed after that date (its own Last-Modified text
// always is). A date that cannot be read, or one later than this server's
// clock, says nothing, and the file is sent.
bool notModifiedSince(const std::string& value, HTTPWebDavItem& item)
{
    const struct stat* st = item.attributes();
    if (!st)
        return false;
    const std::string date = httpTrim(value);
    if (date == item.propertyValue("getlastmodified").value_or(std::string()))
        return true;
    int64_t since = 0;
    if (!httpDateValue(date, since) || since > int64_t(std::time(nullptr)))
        return false;
    return int64_t(st->st_mtime) <= since;
}

} // namespace

pf::Ref<HTTPResponse> HTTPRequestHandler::createHttpFileResponse(Context& c, HTTPWebDavItem& item,
                                                                 const std::string* rangeText, bool document)
{
    const struct stat* st = item.attributes();
    if (!st)
        return nullptr;
    const int64_t size = st->st_size;
    BytesRange range = rangeText ? BytesRange(*rangeText, size) : BytesRange(size);
    if (rangeText && range.isIgnored())
    {
        // Not one range this server sends: the whole file, as without one.
        rangeText = nullptr;
        range = BytesRange(size);
    }
    if (rangeText && !range.isValid())
    {
        auto r = c.plain(416, nullptr);
        r->addHeader("Content-Range", range.unsatisfiedDescription());
        return r;
    }
    auto r = pf::make<HTTPFileResponse>(c.request, rangeText ? 206 : 200);
    // Opened from the folder the confined walk opened, never through a link
    // put in its place meanwhile.
    const bool opened = item.parentFd() >= 0 && !item.fileName().empty()
                            ? r->openFileStreamAt(item.parentFd(), item.fileName(), item.absolutePath(), range)
                            : r->openFileStreamForPath(item.absolutePath(), range);
    if (!opened)
        return nullptr;
    r->addHeader("Accept-Ranges", "bytes");
    if (!rangeText)
        r->addHeader("Content-Type", contentTypeOf(item));
    if (document)
        addDocumentHeaders(*r);
    r->addHeader("Content-Length", std::to_string(r->fileBytesToSend()));
    if (rangeText)
        r->addHeader("Content-Range", range.description());
    r->addHeader("Last-Modified", item.propertyValue("getlastmodified").value_or(std::string()));
    r->addHeader("ETag", item.propertyValue("getetag").value_or(std::string()));
    if (const auto language = c.header(HTTP_HEADER_ACCEPTLANGUAGE))
        r->addHeader("Accept-Language", *language);
    r->addHeader("Date", nowDate());
    return r;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::notModifiedResponse(Context& c, HTTPWebDavItem& item)
{
    // If-None-Match, when sent, decided already; the date is not asked then.
    const auto since = c.header("If-None-Match") ? std::nullopt : c.header(HTTP_HEADER_IFMODIFIEDSINCE);
    if (!since || !notModifiedSince(*since, item))
        return nullptr;
    return notModified(c.request, item);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForGetRequest(Context& c, bool head)
{
    std::unique_ptr<HTTPWebDavItem> resource;
    HTTPWebDavItem* item = c.item.get();
    if (!head) {
        const std::string path = percentDecoded(targetPath(originForm(c.request->url())));
        if (m_delegate->isResourceLocalItemURLString(path)) {
            std::string url, folder;
            if (!m_delegate->generateResorceURLString(url, folder, path))
                return errorPage(c);
            std::string escaped;
            size_t from = 0;
            while (from < url.size()) {
                size_t slash = url.find('/', from);
                if (slash == std::string::npos)
                    slash = url.size();
                if (slash > from)
                    escaped += "/" + DavPath::encodeName(url.substr(from, slash - from), nullptr);
                from = slash + 1;
            }
            resource = std::make_unique<HTTPWebDavItem>(escaped.empty() ? "/" : escaped, folder, nullptr, nullptr);
            item = resource.get();
            if (item->isRefused())
                return errorPage(c);
        }
    }
    if (!item->isExists())
        return head ? c.plain(404, nullptr) : errorPage(c);
    if (head && !item->isDirectory())
        if (pf::Ref<HTTPResponse> unchanged = notModifiedResponse(c, *item))
            return unchanged;
    if (head) {
        auto r = pf::make<HTTPResponse>(c.request, 200);
        r->addHeader("Content-Type", contentTypeOf(*item));
        if (!item->isDirectory())
            addDocumentHeaders(*r);
        r->addHeader("Content-Length", std::to_string(static_cast<long long>(item->attributes()->st_size)));
        r->addHeader("Last-Modified", item->propertyValue("getlastmodified").value_or(std::string()));
        r->addHeader("ETag", item->propertyValue("getetag").value_or(std::string()));
        if (const auto language = c.header(HTTP_HEADER_ACCEPTLANGUAGE))
            r->addHeader("Accept-Language", *language);
        r->addHeader("Accept-Ranges", "bytes");
        r->addHeader("Date", nowDate());
        return r;
    }
    if (item->isDirectory())
        return c.data(200, m_delegate->htmlPageContentForHTTPWebDavItem(*item), nullptr);
    if (pf::Ref<HTTPResponse> unchanged = notModifiedResponse(c, *item))
        return unchanged;
    auto range = c.header(HTTP_HEADER_RANGE);
    // A resumed download goes on only from the version it began with:
    // otherwise the whole current file comes.
    if (range)
        if (const auto ifRange = c.header("If-Range"))
            if (!ifRangeHolds(httpTrim(*ifRange), *item))
                range.reset();
    pf::Ref<HTTPResponse> r = createHttpFileResponse(c, *item, range ? &*range : nullptr, !resource);
    return r ? r : errorPage(c);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForPutRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, item))
        return locked;
    if (c.header("Content-Range"))
        return c.plain(400, nullptr);
    auto* upload = dynamic_cast<HTTPFileRequest*>(c.request.get());
    if (!upload || upload->fileName().empty())
        return c.plain(405, nullptr);
    if (item.parentFd() < 0)
        return c.plain(409, nullptr);
    if (item.isDirectory() || item.namesFolder())
        return c.plain(405, nullptr);
    const bool existed = item.isExists();
    setUploadMode(upload->fileName(), existed ? item.attributes() : nullptr);
    // The new content replaces the old one in one step: the upload file
    // lies beside its target.
    if (::renameat(AT_FDCWD, upload->fileName().c_str(), item.parentFd(), item.fileName().c_str()) != 0)
        return c.plain(errno == ENOENT || errno == ENOTDIR ? 409 : 405, nullptr);
    upload->storedUploadFile();
    item.resetAttributes();
    auto r = c.plain(existed ? 204 : 201, nullptr);
    r->addHeader("Last-Modified", item.propertyValue("getlastmodified").value_or(std::string()));
    r->addHeader("ETag", item.propertyValue("getetag").value_or(std::string()));
    return r;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForDeleteRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, item))
        return locked;
    if (!item.isExists())
        return c.plain(404, kXmlQuoted);
    if (item.fileName().empty() || item.holdsPrivate())
        return c.plain(403, kXmlQuoted);
    // A folder goes only whole: a client that asks for less (Depth 0 or 1)
    // does not get everything in it removed.
    if (const auto depth = c.header(HTTP_HEADER_DEPTH))
        if (item.isDirectory() && httpLowercase(httpTrim(*depth)) != HTTP_DAV_HEADER_DEPTH_INFINITYVALUE)
            return c.plain(400, kXmlQuoted);
    // A download or an upload in flight inside the folder keeps the whole
    // folder: the request is refused before anything goes, and the client
    // may try again once the transfer is done.
    if (part_files::holdsHeldPartFileAt(item.parentFd(), item.fileName()))
        return c.plain(423, kXmlQuoted);
    if (!removeTreeAt(item.parentFd(), item.fileName()))
        return c.plain(part_files::holdsHeldPartFileAt(item.parentFd(), item.fileName()) ? 423 : 500, kXmlQuoted);
    // The locks on what went go with it.
    const std::string path = item.absolutePath();
    std::vector<std::pair<std::string, std::string>> gone;
    for (const auto& l : m_locks->locks())
        if (l.first == path || l.first.compare(0, path.size() + 1, path + "/") == 0)
            gone.emplace_back(l.first, l.second->token());
    for (const auto& g : gone)
        m_locks->removeResourceLockItemForAbsolutePath(g.first, g.second);
    return c.plain(200, kXmlQuoted);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForMKColRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, item))
        return locked;
    const auto* data = dynamic_cast<const HTTPDataRequest*>(c.request.get());
    if ((data && !data->bodyData().empty()) || c.request->isChunked())
        return c.plain(415, kXmlQuoted);
    if (item.isExists())
        return c.plain(405, kXmlQuoted);
    if (item.parentFd() < 0)
        return c.plain(409, kXmlQuoted);
    if (::mkdirat(item.parentFd(), item.fileName().c_str(), 0755) != 0)
        return c.plain(errno == EEXIST ? 405 : errno == ENOENT || errno == ENOTDIR ? 409 : 507, kXmlQuoted);
    return c.plain(201, kXmlQuoted);
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForCopyMoveRequest(Context& c, bool move)
{
    HTTPWebDavItem& source = *c.item;
    if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, source))
        return locked;
    if (!source.isExists())
        return c.plain(404, kXmlQuoted);
    // The private folder is never copied, moved away or replaced, not even
    // through a folder that holds it.
    if (source.holdsPrivate())
        return c.plain(403, kXmlQuoted);
    const auto destinationText = c.header(HTTP_HEADER_DESTINATION);
    std::string authority, path;
    if (!destinationText || !splitUrl(*destinationText, authority, path))
        return c.plain(400, kXmlQuoted);
    if (!authority.empty()) {
        const auto host = c.header(HTTP_HEADER_HOST);
        std::string a = authority, h = host.value_or(std::string());
        for (char& ch : a)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : h)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (a != h)
            return c.plain(502, kXmlQuoted);
    }
    // A "?" in the Destination belongs to the name.
    std::string escaped;
    for (char ch : path)
        escaped += ch == '?' ? std::string("%3F") : std::string(1, ch);
    c.destination = createWebDavItemForTarget(c, escaped);
    HTTPWebDavItem& destination = *c.destination;
    if (destination.isRefused())
        return c.plain(400, kXmlQuoted);
    if (destination.isPrivate() || destination.isPrivatePlace())
        return c.plain(403, kXmlQuoted);
    const std::string& from = source.absolutePath();
    const std::string& to = destination.absolutePath();
    if (from == to || to.compare(0, from.size() + 1, from + "/") == 0 || source.fileName().empty())
        return c.plain(403, kXmlQuoted);
    // Nor onto a folder that holds the source: replacing that folder would
    // remove the source with it (a MOVE then had nothing left to move).
    const std::string holder = !to.empty() && to.back() == '/' ? to : to + "/";
    if (from.compare(0, holder.size(), holder) == 0 || destination.fileName().empty())
        return c.plain(403, kXmlQuoted);
    if (destination.parentFd() < 0)
        return c.plain(409, kXmlQuoted);
    // A target naming a folder ("b.doc/") never replaces the file of that
    // name unseen.
    if (destination.namesFolder()) {
        struct stat st;
        const bool fileThere = ::fstatat(destination.parentFd(), destination.fileName().c_str(), &st,
                                         AT_SYMLINK_NOFOLLOW) == 0 &&
                               !S_ISDIR(st.st_mode);
        if (fileThere)
            return c.plain(409, kXmlQuoted);
    }
    const bool existed = destination.isExists();
    const auto overwrite = c.header("Overwrite");
    if (existed && overwrite && httpTrim(*overwrite) == "F")
        return c.plain(412, kXmlQuoted);
    if (existed && isLockedAgainst(c, destination))
        return lockedResponse(c, destination);
    const int dstDir = destination.parentFd();
    const std::string dstName = destination.fileName();
    // Neither a folder moved away nor one replaced takes a download or an
    // upload in flight along (its writer renames the file into place by its
    // path).
    if ((move && part_files::holdsHeldPartFileAt(source.parentFd(), source.fileName())) ||
        (existed && part_files::holdsHeldPartFileAt(dstDir, dstName)))
        return c.plain(423, kXmlQuoted);
    if (move) {
        if (existed && !removeTreeAt(dstDir, dstName))
            return c.plain(409, kXmlQuoted);
        if (::renameat(source.parentFd(), source.fileName().c_str(), dstDir, dstName.c_str()) != 0)
            return c.plain(409, kXmlQuoted);
        // The locks travel with what they lock.
        std::vector<std::pair<std::string, std::shared_ptr<ResourceLockItem>>> moved;
        for (const auto& l : m_locks->locks())
            if (l.first == from || l.first.compare(0, from.size() + 1, from + "/") == 0)
                moved.emplace_back(l.first, l.second);
        for (const auto& m : moved) {
            m_locks->removeResourceLockItemForAbsolutePath(m.first, m.second->token());
            m_locks->addResourceLockItem(m.second, to + m.first.substr(from.size()));
        }
        return c.plain(existed ? 204 : 201, kXmlQuoted);
    }
    // A copy is made under a hidden name beside its target, then renamed. It
    // is a part file (or folder) held under its writer's lock until then, as
    // an upload's is: no clean-up takes it, and a request that would remove
    // or move a folder holding it is refused while it is made.
    const bool deep = HTTPWebDavItem::depthOfHeader(c.header(HTTP_HEADER_DEPTH)) != 0 || !c.header(HTTP_HEADER_DEPTH);
    const std::string hidden = hiddenName();
    struct HeldCopy
    {
        int dir;
        const std::string& name;
        int lockFd = -1;
        bool placed = false;
        ~HeldCopy()
        {
            // Removed while still held, so that no clean-up meets it unheld.
            if (!placed && ::unlinkat(dir, name.c_str(), 0) != 0)
                removeTreeAt(dir, name);
            if (lockFd >= 0)
                ::close(lockFd);
        }
    } held{dstDir, hidden};
    int failure = 0;
    if (!copyTreeAt(source.parentFd(), source.fileName(), dstDir, hidden, deep, failure, &held.lockFd))
        // No room for the copy is the destination's want of space, not a
        // conflict the client could resolve.
        return c.plain(failure == ENOSPC || failure == EDQUOT ? 507 : 409, kXmlQuoted);
    if (existed && destination.isDirectory() && !removeTreeAt(dstDir, dstName))
        return c.plain(409, kXmlQuoted);
    held.placed = ::renameat(dstDir, hidden.c_str(), dstDir, dstName.c_str()) == 0;
    // A folder copy cannot replace a file in one step.
    if (!held.placed)
        held.placed = removeTreeAt(dstDir, dstName) && ::renameat(dstDir, hidden.c_str(), dstDir, dstName.c_str()) == 0;
    if (!held.placed)
        return c.plain(409, kXmlQuoted);
    return c.plain(existed ? 204 : 201, kXmlQuoted);
}

namespace {

// The time-out granted for a LOCK's "Timeout" field: the first value of its
// list this server reads, "Second-N" (at least a second) or "Infinite",
// held to the longest lock a client gets; the longest too without a value
// it reads. A client that leaves a lock behind never holds the file longer.
int32_t grantedLockTimeOut(const std::optional<std::string>& field, int32_t longest)
{
    if (!field)
        return longest;
    size_t from = 0;
    while (from <= field->size()) {
        size_t comma = field->find(',', from);
        if (comma == std::string::npos)
            comma = field->size();
        std::string value = httpTrim(field->substr(from, comma - from));
        from = comma + 1;
        for (char& ch : value)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (value == "infinite")
            return longest;
        if (value.compare(0, 7, "second-") != 0 || value.size() == 7)
            continue;
        int64_t seconds = 0;
        bool digits = true;
        for (size_t i = 7; i < value.size() && digits; ++i) {
            digits = std::isdigit(static_cast<unsigned char>(value[i])) != 0;
            // Past the longest there is no need to read on.
            if (digits && seconds <= longest)
                seconds = seconds * 10 + (value[i] - '0');
        }
        if (!digits)
            continue;
        return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(seconds, 1), longest));
    }
    return longest;
}

} // namespace

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForLockRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, item))
        return locked;
    std::shared_ptr<XMLNode> root;
    if (!parseBody(*c.request, root))
        return c.plain(400, kXmlQuoted);
    bool created = false;
    if (!item.isExists() && item.parentFd() >= 0 && !item.fileName().empty() && !item.namesFolder()) {
        // A lock of an unmapped URL makes an empty file.
        const int fd = ::openat(item.parentFd(), item.fileName().c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            created = ::close(fd) == 0;
            item.resetAttributes();
        }
    }
    if (!item.isExists())
        return c.plain(404, kXmlQuoted);
    if (item.isDirectory())
        return c.plain(405, kXmlQuoted);
    std::shared_ptr<ResourceLockItem> lock = m_locks->resourceLockItemForAbsolutePath(item.absolutePath());
    const bool refresh = lock != nullptr;
    const auto timeOutField = c.header("Timeout");
    if (refresh) {
        // A refresh may ask for another time-out; it runs from now.
        if (timeOutField && !lock->isApplicationLock())
            lock->setTimeOut(grantedLockTimeOut(timeOutField, kLockTimeOut));
        lock->restartTimer();
    } else {
        lock = std::make_shared<ResourceLockItem>(root.get(), grantedLockTimeOut(timeOutField, kLockTimeOut), 0);
        m_locks->addResourceLockItem(lock, item.absolutePath());
        m_networkTokens.insert(lock->token());
    }
    auto prop = XMLNode::make("prop", DefaultDAVNamespace, DefaultDAVNamespacePrefix);
    prop->addVisibleNamespace(DefaultDAVNamespace, DefaultDAVNamespacePrefix);
    lock->appendXmlNodeWithInfo(*prop);
    auto r = c.data(created ? 201 : 200, XMLSerializer::serializeXMlNode(*prop), kXmlQuoted);
    if (!refresh)
        r->addHeader("Lock-Token", "<opaquelocktoken:" + lock->token() + ">");
    return r;
}

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForUnlockRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    if (pf::Ref<HTTPResponse> locked = createLockedResponseForRequest(c, item))
        return locked;
    auto lock = m_locks->resourceLockItemForAbsolutePath(item.absolutePath());
    bool removed = true;
    if (lock) {
        bool matched = false;
        for (const std::string& t : c.tokens)
            matched = matched || IfHeader::sameLockToken(t, lock->token());
        removed = matched && m_locks->removeResourceLockItemForAbsolutePath(item.absolutePath(), lock->token());
    }
    return c.plain(removed ? 204 : 403, kXmlPlain);
}

namespace {

// The longest file name the folders here take, in bytes.
constexpr size_t kMaxNameBytes = 255;

// A name longer than kMaxNameBytes cut to fit, its extension kept, at a
// character boundary of its UTF-8, with room left for the "-1" of a name
// already taken.
std::string shortenedName(const std::string& name)
{
    constexpr size_t kRoom = kMaxNameBytes - 15;
    const size_t dot = name.rfind('.');
    const std::string extension =
        dot != std::string::npos && dot > 0 && name.size() - dot <= 32 ? name.substr(dot) : std::string();
    size_t cut = std::min(name.size() - extension.size(), kRoom - extension.size());
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + extension;
}

// A name as the report shows it: control characters (a NUL) as U+FFFD.
std::string shownName(const std::string& name)
{
    std::string out;
    for (char ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            out += "\xEF\xBF\xBD";
        else
            out += ch;
    return out;
}

} // namespace

pf::Ref<HTTPResponse> HTTPRequestHandler::responseForPostRequest(Context& c)
{
    HTTPWebDavItem& item = *c.item;
    auto* form = dynamic_cast<HTTPMultipartRequest*>(c.request.get());
    // Every upload file not moved into the folder goes before the answer.
    struct Leftovers
    {
        HTTPMultipartRequest* form;
        ~Leftovers()
        {
            if (form)
                form->removeUploadFiles();
        }
    } leftovers{form};
    if (!item.isExists())
        return errorPage(c);
    if (!item.isDirectory())
        return c.plain(405, nullptr);
    std::vector<HTTPUploadNotice> notices;
    size_t stored = 0;
    if (form) {
        const DavFdRef folder = [&]() -> DavFdRef {
            const int fd = item.fileName().empty()
                               ? ::dup(item.parentFd())
                               : ::openat(item.parentFd(), item.fileName().c_str(),
                                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            return fd < 0 ? nullptr : std::make_shared<DavFd>(fd);
        }();
        std::optional<std::vector<std::string>> names;
        size_t index = 0;
        struct File
        {
            const std::string* upload;
            std::string name;    // as it is stored
            std::string sent;    // as the form gave it
            bool shortened = false;
        };
        std::vector<File> files;
        auto refuse = [&](const std::string& sent, const char* reason) {
            notices.push_back({shownName(sent), std::string(), reason});
        };
        for (const HTTPMultipartPart& part : form->contentParts()) {
            const auto disposition = part.header(HTTP_HEADER_CONTENTDISPOSITION);
            const auto name = disposition ? nameFromContentDisposition(httpTrim(*disposition)) : std::nullopt;
            if (!name)
                continue;
            if (*name == HTTP_MULTIPART_PART_ENCODEDNAMES && !part.fileName) {
                // An empty list (a browser without scripts) leaves the
                // parts' own file names in force.
                const std::string text = percentDecoded(part.data);
                if (text.empty())
                    continue;
                names.emplace();
                size_t from = 0;
                while (from <= text.size()) {
                    size_t nl = text.find('\n', from);
                    if (nl == std::string::npos)
                        nl = text.size();
                    std::string n = text.substr(from, nl - from);
                    if (!n.empty() && n.back() == '\r')
                        n.pop_back();
                    names->push_back(n);
                    from = nl + 1;
                }
                continue;
            }
            if (*name != HTTP_MULTIPART_PART_DATAFILE || !part.fileName || !folder)
                continue;
            // The part's own file name.
            std::string own;
            if (disposition) {
                const std::string d = *disposition;
                const size_t at = d.find("filename=\"");
                if (at != std::string::npos) {
                    const size_t close = d.find('"', at + 10);
                    own = d.substr(at + 10, close == std::string::npos ? std::string::npos : close - at - 10);
                }
            }
            std::string sent;
            if (names) {
                if (index >= names->size()) {
                    refuse(own, "The form sent no name for this file.");
                    continue;
                }
                sent = (*names)[index++];
            } else {
                sent = own;
            }
            // A file field left empty sends a part without name or bytes.
            if (sent.empty() && part.size == 0)
                continue;
            const std::string fileName = removeWindowsPath(sent);
            if (fileName.find('\0') != std::string::npos)
                refuse(sent, "The name holds a character that file names cannot hold.");
            else if (fileName.find('/') != std::string::npos)
                refuse(sent, "The name is a path through folders, not a file name.");
            else if (DavPath::isHiddenName(fileName))
                refuse(sent,
                       "Names that begin with .zv-upload-, .zv-download- or .zv-copy- are kept for files in progress.");
            else if (!plainName(fileName))
                refuse(sent, "This is not a file name.");
            else if (fileName.size() > kMaxNameBytes)
                files.push_back({&*part.fileName, shortenedName(fileName), sent, true});
            else
                files.push_back({&*part.fileName, fileName, sent, false});
        }
        // A name at the private folder's place (or its parent's) refuses the
        // form as PUT would, before any file is stored.
        for (const File& file : files) {
            std::vector<std::string> target = item.names();
            target.push_back(file.name);
            if (DavPath::isPrivate(target) || DavPath::isPrivateParent(target))
                return c.plain(403, nullptr);
        }
        for (File& file : files) {
            setUploadMode(*file.upload, nullptr);
            // The first free name of x.doc, x-1.doc, ...; never over an existing file.
            std::string leaf;
            bool moved = false;
            for (int attempt = 0; attempt < 100 && !moved; ++attempt) {
                const std::string unique = getUniquePath(item.absolutePath() + "/" + file.name);
                leaf = unique.substr(unique.rfind('/') + 1);
                moved = ::renameat2(AT_FDCWD, file.upload->c_str(), folder->fd(), leaf.c_str(), RENAME_NOREPLACE) == 0;
                if (!moved && errno == ENAMETOOLONG && !file.shortened) {
                    // A name that fits only without the "-1" of a taken name.
                    file.name = shortenedName(file.name);
                    file.shortened = true;
                    continue;
                }
                if (!moved && errno != EEXIST)
                    break;
            }
            if (!moved) {
                refuse(file.sent, "The file could not be stored in this folder.");
                continue;
            }
            form->storedUploadFile(*file.upload);
            ++stored;
            if (file.shortened)
                notices.push_back({shownName(file.sent), leaf, "The name was too long for this folder, so it was stored as"});
        }
    }
    item.resetAttributes();
    if (notices.empty())
        return c.data(200, m_delegate->htmlPageContentForHTTPWebDavItem(item), nullptr);
    // Nothing stored at all is the client's failure; otherwise the page
    // lists what came and says what did not.
    return c.data(stored ? 200 : 400, m_delegate->htmlUploadReportForHTTPWebDavItem(item, notices), nullptr);
}
