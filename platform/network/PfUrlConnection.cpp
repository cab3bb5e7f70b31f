/*
 * Makes HTTP exchanges through libcurl, which is loaded at run time. configure() turns a request
 * into a curl handle, after urlIsAllowed() has accepted its URL, and curl's callbacks then collect
 * head, body and progress in a UrlTransfer. A synchronous request runs that handle to its end on
 * the calling thread. A started connection goes to the one CurlDriver, which feeds curl from
 * run-loop sources and timers and, after curl has returned, lets reportConnection() tell the
 * delegate what is new. Failures of curl are turned into UrlError values by errorForCurl().
 */
#include "platform/network/PfUrlConnection.h"

#include "foundation/base/SharedLibrary.h"

#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <poll.h>
#include <strings.h>

namespace pf {

const char* const kUrlErrorDomain = "PfURLErrorDomain";
const char* const kPosixErrorDomain = "PfPOSIXErrorDomain";

std::string UrlResponse::valueForHeaderField(const std::string& field) const
{
    // Names are compared without regard to case and the first match wins. A missing field and an
    // empty one both give an empty string.
    for (const auto& h : headerFields)
        if (strcasecmp(h.first.c_str(), field.c_str()) == 0)
            return h.second;
    return std::string();
}

namespace {

// The functions of libcurl, which is opened on the first exchange.
struct CurlCalls
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_multi_socket_action) multiSocketAction = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
};

// Null when the library or one of its functions is missing: no exchange
// can be made then.
const CurlCalls* curlLibrary()
{
    // Set up once, on the first call, and the outcome is kept: a library that could not be loaded
    // is not tried again. One missing function makes the whole result null, so callers need not
    // check single pointers.
    static const CurlCalls* const calls = []() -> const CurlCalls* {
        static CurlCalls c;
        void* library = ORX::OpenSharedLibrary(ZV_CURL_LIBRARY);
        const bool all =
            ORX::BindSharedFunction(library, c.globalInit, "curl_global_init") &&
            ORX::BindSharedFunction(library, c.easyCleanup, "curl_easy_cleanup") &&
            ORX::BindSharedFunction(library, c.easyInit, "curl_easy_init") &&
            ORX::BindSharedFunction(library, c.easyPerform, "curl_easy_perform") &&
            ORX::BindSharedFunction(library, c.easySetopt, "curl_easy_setopt") &&
            ORX::BindSharedFunction(library, c.easyStrerror, "curl_easy_strerror") &&
            ORX::BindSharedFunction(library, c.free, "curl_free") &&
            ORX::BindSharedFunction(library, c.multiAddHandle, "curl_multi_add_handle") &&
            ORX::BindSharedFunction(library, c.multiInfoRead, "curl_multi_info_read") &&
            ORX::BindSharedFunction(library, c.multiInit, "curl_multi_init") &&
            ORX::BindSharedFunction(library, c.multiRemoveHandle, "curl_multi_remove_handle") &&
            ORX::BindSharedFunction(library, c.multiSetopt, "curl_multi_setopt") &&
            ORX::BindSharedFunction(library, c.multiSocketAction, "curl_multi_socket_action") &&
            ORX::BindSharedFunction(library, c.slistAppend, "curl_slist_append") &&
            ORX::BindSharedFunction(library, c.slistFreeAll, "curl_slist_free_all") &&
            ORX::BindSharedFunction(library, c.url, "curl_url") &&
            ORX::BindSharedFunction(library, c.urlCleanup, "curl_url_cleanup") &&
            ORX::BindSharedFunction(library, c.urlGet, "curl_url_get") &&
            ORX::BindSharedFunction(library, c.urlSet, "curl_url_set");
        return all ? &c : nullptr;
    }();
    return calls;
}

// The functions, where a transfer or a check has found the library.
const CurlCalls& curlApi()
{
    // Needs curlLibrary() to have returned non-null. urlIsAllowed() makes that check, and
    // configure() calls it before anything else.
    return *curlLibrary();
}

// Guards the two settings below, because a synchronous exchange may read them on another thread
// while they are being set.
std::mutex gSettingsMutex;
std::string gExtraCAFile;
std::function<bool()> gReachable;

void curlGlobalInit()
{
    static std::once_flag once;
    // curl's global set-up must come before its other calls and must not be run by two threads at
    // once.
    std::call_once(once, [] {
        if (const CurlCalls* calls = curlLibrary())
            calls->globalInit(CURL_GLOBAL_DEFAULT);
    });
}

UrlError urlError(int64_t code, const char* description)
{
    return UrlError{kUrlErrorDomain, code, description};
}

std::string trimmed(const std::string& s)
{
    // Text made up of blanks ends with b equal to e and gives an empty string.
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

// The charset parameter of a content type, without quotes.
std::string charsetOf(const std::string& contentType)
{
    // The search runs on a lower-case copy of the same length, so the position also fits the
    // original, whose case is kept. In `text/html; Charset="UTF-8"; x=1` the match is at 11, the
    // value starts at 19, is cut at the next semicolon, and loses its quotes to give UTF-8.
    std::string lower = contentType;
    for (char& c : lower)
        c = char(tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("charset=");
    if (at == std::string::npos)
        return std::string();
    std::string value = contentType.substr(at + 8);
    value = value.substr(0, value.find(';'));
    value = trimmed(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

// What a transfer that ended with the code failed with.
UrlError errorForCurl(CURLcode code, bool bodyExhausted)
{
    // Comes before the code, because a body callback that gives up reaches curl as a plain abort
    // and the code alone would not tell why.
    if (bodyExhausted)
        return urlError(kUrlErrorRequestBodyStreamExhausted, "The request's body ended before its declared length.");
    UrlError e;
    switch (code)
    {
    case CURLE_OPERATION_TIMEDOUT:
        e = urlError(kUrlErrorTimedOut, "The request timed out.");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        e = urlError(kUrlErrorCannotFindHost, "A server with the specified hostname could not be found.");
        break;
    case CURLE_COULDNT_CONNECT:
        e = urlError(kUrlErrorCannotConnectToHost, "Could not connect to the server.");
        break;
    // All four mean that a connection was made and then broke off, before or within the reply.
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        e = urlError(kUrlErrorNetworkConnectionLost, "The network connection was lost.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
        e = urlError(kUrlErrorSecureConnectionFailed,
                     "An SSL error has occurred and a secure connection to the server cannot be made.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        e = urlError(kUrlErrorServerCertificateUntrusted, "The certificate for this server is invalid.");
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        e = urlError(kUrlErrorUnsupportedURL, "unsupported URL");
        break;
    case CURLE_URL_MALFORMAT:
        e = urlError(kUrlErrorBadURL, "bad URL");
        break;
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        e = urlError(kUrlErrorRequestBodyStreamExhausted, "The request's body could not be read.");
        break;
    default:
        // Codes without a case of their own keep curl's text as the description.
        e = urlError(kUrlErrorUnknown, curlApi().easyStrerror(code));
        break;
    }
    // The check is copied under the lock and called outside it, so it may take its time or call
    // setReachabilityCheck() without a deadlock.
    std::function<bool()> reachable;
    {
        std::lock_guard<std::mutex> lock(gSettingsMutex);
        reachable = gReachable;
    }
    // A check that answers false replaces the error found above: a failed name lookup then reads
    // as being offline. A time-out keeps its own error, and without a check nothing changes.
    if (e.code != kUrlErrorTimedOut && reachable && !reachable())
        e = urlError(kUrlErrorNotConnectedToInternet, "The Internet connection appears to be offline.");
    return e;
}

} // namespace

// The exchange's state that the transfer's callbacks fill: the reply's
// head as it is read, the body's pieces, the file of the request's body.
struct UrlTransfer
{
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    FILE* bodyFile = nullptr;
    // What is still to be sent of the length the request declared, not of the file's present size.
    int64_t bodyLeft = 0;
    UrlRequest::FileIdentity bodyIdentity; // the body file as the request was given it
    bool bodyExhausted = false;
    // The head being read; the last complete final one.
    UrlResponse reading;
    // Ready is set when a final head is complete, taken when the delegate is told of it; the pair
    // makes sure the head is reported once.
    bool responseReady = false;
    bool responseTaken = false;
    UrlResponse response;
    // Body bytes not yet reported; the sent count not yet reported.
    std::vector<uint8_t> pending;
    // curl's running total. reportConnection() reports the difference to sentReported and then
    // brings that up to date.
    int64_t sent = 0;
    int64_t sentReported = 0;
    int64_t sendTotal = 0;
    std::vector<uint8_t>* sink = nullptr; // synchronous exchanges write here

    // The handle goes first, because curl keeps pointers to the header list and to this object. A
    // handle in the multi handle must have been removed from it before this runs. Without the
    // library both pointers are null and curl is not called.
    ~UrlTransfer()
    {
        if (easy)
            curlApi().easyCleanup(easy);
        if (headers)
            curlApi().slistFreeAll(headers);
        if (bodyFile)
            fclose(bodyFile);
    }
};

namespace {

// curl passes one whole header line per call, without a closing zero, hence the copy with its
// length. Returning anything but the full size would make curl abort the transfer.
size_t onHeaderLine(char* data, size_t size, size_t count, void* user)
{
    UrlTransfer& t = *static_cast<UrlTransfer*>(user);
    const size_t n = size * count;
    const std::string line(data, n);
    if (line.compare(0, 5, "HTTP/") == 0)
    {
        // A status line starts a new head and drops the fields of the one before. After "100
        // Continue" and its blank line, the "200 OK" that follows starts from nothing.
        t.reading = UrlResponse();
        const size_t space = line.find(' ');
        // For "HTTP/1.1 404 Not Found" the number is read right after the first space and stops at
        // the next one, giving 404.
        if (space != std::string::npos)
            t.reading.statusCode = std::strtoll(line.c_str() + space + 1, nullptr, 10);
        return n;
    }
    const std::string text = trimmed(line);
    if (text.empty())
    {
        // The end of a head; an interim (1xx) one is not the response.
        if (t.reading.statusCode >= 200)
        {
            t.reading.textEncodingName = charsetOf(t.reading.valueForHeaderField("Content-Type"));
            const std::string length = t.reading.valueForHeaderField("Content-Length");
            // Without the field, the length keeps the value a fresh UrlResponse has.
            if (!length.empty())
                t.reading.expectedContentLength = std::strtoll(length.c_str(), nullptr, 10);
            t.response = t.reading;
            t.responseReady = true;
        }
        return n;
    }
    const size_t colon = text.find(':');
    // Split at the first colon, so "X-Time: 10:20" keeps "10:20" whole. Lines without a colon are
    // passed over. Repeated fields are all kept, in order.
    if (colon != std::string::npos)
        t.reading.headerFields.emplace_back(trimmed(text.substr(0, colon)), trimmed(text.substr(colon + 1)));
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    UrlTransfer& t = *static_cast<UrlTransfer*>(user);
    const size_t n = size * count;
    // A synchronous exchange writes straight to the caller's buffer; otherwise the bytes wait in
    // pending until the delegate is told.
    std::vector<uint8_t>& out = t.sink ? *t.sink : t.pending;
    out.insert(out.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

// Hands curl the next piece of the body file, up to the declared length.
size_t onReadBody(char* buffer, size_t size, size_t count, void* user)
{
    UrlTransfer& t = *static_cast<UrlTransfer*>(user);
    size_t want = size * count;
    // Returning 0 tells curl that the body is complete.
    if (t.bodyLeft <= 0)
        return 0;
    // With 1000 bytes left and room for 16384, 1000 are read, so bytes added to the file after the
    // request was made are not sent.
    if (int64_t(want) > t.bodyLeft)
        want = size_t(t.bodyLeft);
    const size_t got = fread(buffer, 1, want, t.bodyFile);
    if (got == 0)
    {
        // The file ended before the length the request declared.
        t.bodyExhausted = true;
        return CURL_READFUNC_ABORT;
    }
    t.bodyLeft -= int64_t(got);
    // Checked when the last piece has been read but not yet handed over, so a changed file stops
    // the request before its body is complete on the wire.
    if (t.bodyLeft <= 0 && t.bodyIdentity.known &&
        UrlRequest::FileIdentity::ofDescriptor(fileno(t.bodyFile)) != t.bodyIdentity)
    {
        // Written into while it was being sent: what went out may mix two
        // versions.
        t.bodyExhausted = true;
        return CURL_READFUNC_ABORT;
    }
    return got;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow)
{
    UrlTransfer& t = *static_cast<UrlTransfer*>(user);
    // This just notes the numbers; the delegate hears of them from reportConnection(), outside
    // curl. The total stays 0 until curl knows it, and returning 0 lets the transfer go on.
    t.sent = ulNow;
    if (ulTotal > 0)
        t.sendTotal = ulTotal;
    return 0;
}

bool hostIsLoopback(const std::string& host)
{
    // An exact comparison of text: "localhost" does not match. The IPv6 address is accepted with
    // or without its brackets.
    return host == "127.0.0.1" || host == "::1" || host == "[::1]";
}

// Sets the transfer up for the request; false with the error when the
// request cannot be sent at all.
bool configure(UrlTransfer& t, const UrlRequest& request, UrlError& error)
{
    // Also makes sure that the library is there, which the curlApi() calls below rely on.
    if (!UrlConnection::urlIsAllowed(request.url(), &error))
        return false;
    curlGlobalInit();
    t.easy = curlApi().easyInit();
    if (!t.easy)
    {
        error = urlError(kUrlErrorUnknown, "The exchange could not be prepared.");
        return false;
    }
    CURL* e = t.easy;
    curlApi().easySetopt(e, CURLOPT_URL, request.url().c_str());
    curlApi().easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curlApi().easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: the 3xx reply reaches the caller like other replies.
    curlApi().easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its time-outs, which would not work with exchanges on
    // several threads.
    curlApi().easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    // Verified always: the peer's chain and its name.
    curlApi().easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curlApi().easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string extra;
    {
        // Copied under the lock, so a change made meanwhile affects later exchanges and not this
        // one.
        std::lock_guard<std::mutex> lock(gSettingsMutex);
        extra = gExtraCAFile;
    }
    if (!extra.empty())
    {
        // The extra file and the system's folder of certificates together.
        curlApi().easySetopt(e, CURLOPT_CAINFO, extra.c_str());
        curlApi().easySetopt(e, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    // curl takes whole seconds here, so fractions are rounded up: 2.5 gives 3, 2.0 stays 2 and 0.2
    // gives 1 rather than 0. An interval of 0 or less gives 60. The limit applies to connecting
    // and to silence, not to the whole exchange, so a long transfer that keeps moving is not cut
    // off.
    const long seconds = request.timeoutInterval() > 0 ? long(request.timeoutInterval() + 0.999) : 60L;
    curlApi().easySetopt(e, CURLOPT_CONNECTTIMEOUT, seconds);
    // No byte for that long: timed out.
    curlApi().easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curlApi().easySetopt(e, CURLOPT_LOW_SPEED_TIME, seconds);
    curlApi().easySetopt(e, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curlApi().easySetopt(e, CURLOPT_HEADERDATA, &t);
    curlApi().easySetopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curlApi().easySetopt(e, CURLOPT_WRITEDATA, &t);
    curlApi().easySetopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curlApi().easySetopt(e, CURLOPT_XFERINFODATA, &t);
    // Progress reports are off by default; without this onProgress() would not be called.
    curlApi().easySetopt(e, CURLOPT_NOPROGRESS, 0L);

    bool hasUserAgent = false;
    for (const auto& h : request.allHttpHeaderFields())
    {
        if (strcasecmp(h.first.c_str(), "User-Agent") == 0)
            hasUserAgent = true;
        const std::string line = h.first + ": " + h.second;
        // curl copies the line and returns the list's head, which has to be stored because the
        // first call creates the list.
        t.headers = curlApi().slistAppend(t.headers, line.c_str());
    }
    (void)hasUserAgent; // libcurl sends none of its own unless told
    // The method picks the kind of transfer. A request with a body uses curl's POST machinery,
    // HEAD tells curl not to wait for a body, GET is the default, and other methods just replace
    // the word in the request line.
    const std::string& method = request.httpMethod();
    if (request.hasBody())
    {
        if (!request.httpBodyFilePath().empty())
        {
            t.bodyFile = fopen(request.httpBodyFilePath().c_str(), "rbe");
            if (!t.bodyFile)
            {
                error = UrlError{kPosixErrorDomain, 2, "The request's body file cannot be opened."};
                return false;
            }
            t.bodyIdentity = request.httpBodyFileIdentity();
            // Looks at the opened file and not at the path, so a file put in its place afterwards
            // changes nothing. Without a known identity the check is left out.
            if (t.bodyIdentity.known && UrlRequest::FileIdentity::ofDescriptor(fileno(t.bodyFile)) != t.bodyIdentity)
            {
                // Another file (or another version) than the one the request
                // was made with and measured: none of it is sent.
                error = errorForCurl(CURLE_ABORTED_BY_CALLBACK, true);
                return false;
            }
            t.bodyLeft = request.httpBodyFileLength();
            curlApi().easySetopt(e, CURLOPT_POST, 1L);
            // The declared length goes into the request's head, so onReadBody() must deliver
            // exactly that many bytes or abort.
            curlApi().easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.bodyLeft));
            curlApi().easySetopt(e, CURLOPT_READFUNCTION, onReadBody);
            curlApi().easySetopt(e, CURLOPT_READDATA, &t);
            // No "Expect: 100-continue" wait before the body.
            t.headers = curlApi().slistAppend(t.headers, "Expect:");
        }
        else
        {
            curlApi().easySetopt(e, CURLOPT_POST, 1L);
            curlApi().easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.httpBody().size()));
            // curl keeps this pointer and does not copy the bytes, so the request must live as
            // long as the transfer. The size is set separately because the body may contain zero
            // bytes.
            curlApi().easySetopt(e, CURLOPT_POSTFIELDS, request.httpBody().data());
            t.headers = curlApi().slistAppend(t.headers, "Expect:");
        }
        if (method != "POST")
            curlApi().easySetopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    else if (method == "HEAD")
        curlApi().easySetopt(e, CURLOPT_NOBODY, 1L);
    else if (method != "GET")
        curlApi().easySetopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Set last, when the list is complete. curl does not copy the list; ~UrlTransfer() frees it
    // after the handle.
    if (t.headers)
        curlApi().easySetopt(e, CURLOPT_HTTPHEADER, t.headers);
    return true;
}

} // namespace

// The running exchange of a connection.
struct UrlConnection::Impl
{
    UrlTransfer transfer;
    // Held until the exchange ends or is cancelled, then let go, so a delegate that owns its
    // connection does not form a lasting cycle.
    Ref<UrlConnectionDelegate> delegate;
    // True from start() until the final report or cancel(). A connection whose set-up failed is
    // running for one turn without being added.
    bool running = false;
    bool added = false; // in the shared multi handle
};

namespace {

// The one multi handle of the main thread: sockets as run-loop sources, its
// time-out as a run-loop timer, and the connections it drives.
class CurlDriver
{
public:
    static CurlDriver& shared()
    {
        // Never destroyed: connections may end during the program's exit.
        static CurlDriver* driver = new CurlDriver();
        return *driver;
    }

    void add(const Ref<UrlConnection>& connection, UrlConnection::Impl& impl)
    {
        // This reference keeps the connection alive during the transfer, even when the caller
        // drops its own.
        m_running[impl.transfer.easy] = connection;
        impl.added = true;
        curlApi().multiAddHandle(m_multi, impl.transfer.easy);
        kick();
    }

    void remove(UrlConnection::Impl& impl)
    {
        if (!impl.added)
            return;
        // Cleared first: erasing the map's entry may drop the last reference, and the destructor
        // then calls remove() again, which must return at once. The handle leaves curl before
        // that, since the destructor also frees it.
        impl.added = false;
        curlApi().multiRemoveHandle(m_multi, impl.transfer.easy);
        m_running.erase(impl.transfer.easy);
    }

    // Connections whose reports are due are told after curl returns, so a
    // delegate may cancel or start connections from within its reports.
    void dispatch(std::vector<Ref<UrlConnection>> touched, const std::map<CURL*, CURLcode>& done);

    // Tells curl what happened on a socket, or that its time has come, and then hands out the
    // results. Socket sources, the timer and kick() all lead here.
    void action(curl_socket_t fd, int flags)
    {
        int running = 0;
        curlApi().multiSocketAction(m_multi, fd, flags, &running);
        std::map<CURL*, CURLcode> done;
        int left = 0;
        // The results are copied because a message is no longer valid once its handle is removed,
        // which happens during the reports.
        while (CURLMsg* msg = curlApi().multiInfoRead(m_multi, &left))
            if (msg->msg == CURLMSG_DONE)
                done[msg->easy_handle] = msg->data.result;
        std::vector<Ref<UrlConnection>> touched;
        // curl does not say which transfers moved, so all running ones are looked at;
        // reportConnection() finds out what is new. The copied references keep them alive while
        // delegates cancel or start others and so change m_running.
        for (const auto& r : m_running)
            touched.push_back(r.second);
        dispatch(std::move(touched), done);
    }

private:
    CurlDriver()
    {
        curlGlobalInit();
        // Without the library no transfer is ever added.
        if (!curlLibrary())
            return;
        m_multi = curlApi().multiInit();
        curlApi().multiSetopt(m_multi, CURLMOPT_SOCKETFUNCTION, onSocket);
        curlApi().multiSetopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curlApi().multiSetopt(m_multi, CURLMOPT_TIMERFUNCTION, onTimer);
        curlApi().multiSetopt(m_multi, CURLMOPT_TIMERDATA, this);
    }
    ~CurlDriver() = default; // lives to the end of the process

    // Runs the time-out step on a later turn (a new transfer starts there).
    void kick()
    {
        // Several transfers added in one turn share one step. The flag is cleared before action(),
        // so that anything started from there can ask for the next one.
        if (m_kickPending)
            return;
        m_kickPending = true;
        RunLoop::main().performAfter(0, [this] {
            m_kickPending = false;
            action(CURL_SOCKET_TIMEOUT, 0);
        });
    }

    // curl calls this when it wants a socket watched differently. The old source is removed in any
    // case, then a new one is added unless curl is done with the socket, so each socket has at
    // most one.
    static int onSocket(CURL*, curl_socket_t fd, int what, void* user, void*)
    {
        CurlDriver& d = *static_cast<CurlDriver*>(user);
        auto it = d.m_sources.find(fd);
        if (it != d.m_sources.end())
        {
            RunLoop::main().removeSource(it->second);
            d.m_sources.erase(it);
        }
        if (what == CURL_POLL_REMOVE)
            return 0;
        short events = 0;
        // CURL_POLL_INOUT has both bits set and passes both tests.
        if (what & CURL_POLL_IN)
            events |= POLLIN;
        if (what & CURL_POLL_OUT)
            events |= POLLOUT;
        d.m_sources[fd] = RunLoop::main().addSource(fd, events, [&d, fd](short revents) {
            int flags = 0;
            // A hang-up counts as readable, so curl reads on and finds the end of the connection
            // itself.
            if (revents & (POLLIN | POLLHUP))
                flags |= CURL_CSELECT_IN;
            if (revents & POLLOUT)
                flags |= CURL_CSELECT_OUT;
            if (revents & (POLLERR | POLLNVAL))
                flags |= CURL_CSELECT_ERR;
            d.action(fd, flags);
        });
        return 0;
    }

    // curl keeps a single time-out and calls this when it changes: a negative value cancels it,
    // 250 becomes a timer of 0.25 s.
    static int onTimer(CURLM*, long ms, void* user)
    {
        CurlDriver& d = *static_cast<CurlDriver*>(user);
        if (d.m_timer)
        {
            d.m_timer->invalidate();
            d.m_timer.reset();
        }
        if (ms < 0)
            return 0;
        if (ms == 0)
        {
            // Put off to a later turn, because curl must not be called again from within one of
            // its own callbacks.
            d.kick();
            return 0;
        }
        d.m_timer = Timer::scheduled(double(ms) / 1000.0, false, [&d](Timer&) {
            // Let go before action(), as curl may set a new time-out during it, and that one must
            // not be cleared.
            d.m_timer.reset();
            d.action(CURL_SOCKET_TIMEOUT, 0);
        });
        return 0;
    }

    CURLM* m_multi = nullptr;
    // The run loop's source id for each socket that curl wants watched.
    std::map<curl_socket_t, int> m_sources;
    std::map<CURL*, Ref<UrlConnection>> m_running;
    Ref<Timer> m_timer;
    bool m_kickPending = false;
};

// The reports due for one connection, in order: head, body, sent bytes,
// then the end when the transfer is done.
void reportConnection(UrlConnection& c, UrlConnection::Impl& impl, const CURLcode* result)
{
    UrlTransfer& t = impl.transfer;
    // Asked again before each report, since the delegate may have cancelled the connection in the
    // one before. The caller holds a reference, so impl remains valid even then.
    auto alive = [&impl] { return impl.running && impl.delegate; };
    if (alive() && t.sent != t.sentReported)
    {
        // Sent bytes are reported first, before the head and the body. If 3000 were reported and
        // 5000 are sent now, the step is 2000. The mark is moved before the call, so the same
        // bytes are not reported twice.
        const int64_t step = t.sent - t.sentReported;
        t.sentReported = t.sent;
        impl.delegate->connectionDidSendBodyData(c, step, t.sent, t.sendTotal);
    }
    if (alive() && t.responseReady && !t.responseTaken)
    {
        t.responseTaken = true;
        const UrlResponse response = t.response;
        impl.delegate->connectionDidReceiveResponse(c, response);
    }
    if (alive() && !t.pending.empty() && t.responseTaken)
    {
        // The bytes are moved out before the delegate is called, which leaves pending empty for
        // the next ones. They wait there until the head has been reported.
        std::vector<uint8_t> piece;
        piece.swap(t.pending);
        impl.delegate->connectionDidReceiveData(c, piece.data(), piece.size());
    }
    if (!result || !alive())
        return;
    // The connection is ended completely before the last report: the delegate then finds
    // isRunning() false, a cancel() does nothing, and it may start another connection. The local
    // reference keeps the delegate alive during its own call.
    const Ref<UrlConnectionDelegate> delegate = impl.delegate;
    impl.running = false;
    impl.delegate.reset();
    CurlDriver::shared().remove(impl);
    if (*result == CURLE_OK && t.responseTaken)
        delegate->connectionDidFinishLoading(c);
    else
    {
        // A transfer that curl calls good but that brought no final head counts as an empty reply,
        // which is reported as a lost connection.
        const CURLcode code = *result == CURLE_OK ? CURLE_GOT_NOTHING : *result;
        delegate->connectionDidFailWithError(c, errorForCurl(code, t.bodyExhausted));
    }
}

} // namespace

void CurlDriver::dispatch(std::vector<Ref<UrlConnection>> touched, const std::map<CURL*, CURLcode>& done)
{
    for (const Ref<UrlConnection>& c : touched)
    {
        UrlConnection::Impl* impl = c->implementation();
        // An earlier report in this round may have cancelled this connection. One started during
        // the round is not in the list and gets its turn later.
        if (!impl || !impl->running)
            continue;
        auto it = done.find(impl->transfer.easy);
        reportConnection(*c, *impl, it == done.end() ? nullptr : &it->second);
    }
}

Ref<UrlConnection> UrlConnection::start(const UrlRequest& request, const Ref<UrlConnectionDelegate>& delegate)
{
    RunLoop::checkMainThread();
    Ref<UrlConnection> c(new UrlConnection());
    // The connection's own copy is the one passed to configure(), because curl goes on reading the
    // body from it after start() has returned.
    c->m_request = request;
    c->m_impl = std::make_unique<Impl>();
    Impl& impl = *c->m_impl;
    impl.delegate = delegate;
    impl.running = true;
    UrlError error;
    if (!configure(impl.transfer, c->m_request, error))
    {
        // Reported on a later turn, as every report is.
        Weak<UrlConnection> weak = c;
        // Nothing else may hold the connection, as it was not given to the driver; this reference
        // keeps it until the failure is told.
        Ref<UrlConnection> keep = c;
        RunLoop::main().performAfter(0, [keep, error] {
            Impl& i = *keep->m_impl;
            // A cancel() made before this turn silences the failure too.
            if (!i.running || !i.delegate)
                return;
            const Ref<UrlConnectionDelegate> d = i.delegate;
            i.running = false;
            i.delegate.reset();
            d->connectionDidFailWithError(*keep, error);
        });
        return c;
    }
    CurlDriver::shared().add(c, impl);
    return c;
}

void UrlConnection::cancel()
{
    if (!m_impl || !m_impl->running)
        return;
    // After this no report reaches the delegate, not even the rest of the round in which it was
    // cancelled. remove() comes last because it may drop the reference that kept this object
    // alive.
    m_impl->running = false;
    m_impl->delegate.reset();
    CurlDriver::shared().remove(*m_impl);
}

bool UrlConnection::isRunning() const
{
    return m_impl && m_impl->running;
}

UrlConnection::~UrlConnection()
{
    // The driver holds a reference to each added connection, so one that gets here has already
    // been taken out, or was not added, and remove() returns at once.
    if (m_impl)
        CurlDriver::shared().remove(*m_impl);
}

// Blocks the calling thread until the exchange is over and uses no run loop. True means that a
// reply came, whatever its status: a 404 with its body is a success here. On failure error is set,
// data is empty and response is left as it was.
bool UrlConnection::sendSynchronousRequest(const UrlRequest& request, UrlResponse& response,
                                           std::vector<uint8_t>& data, UrlError& error)
{
    UrlTransfer t;
    data.clear();
    t.sink = &data;
    if (!configure(t, request, error))
        return false;
    const CURLcode code = curlApi().easyPerform(t.easy);
    if (code != CURLE_OK || !t.responseReady)
    {
        error = errorForCurl(code == CURLE_OK ? CURLE_GOT_NOTHING : code, t.bodyExhausted);
        // Drops the part of a body that came before the failure.
        data.clear();
        return false;
    }
    response = t.response;
    return true;
}

void UrlConnection::setAdditionalTrustedCAFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    // Read by configure(), so it applies to exchanges set up from now on; an empty path leaves
    // curl's own certificate settings in use.
    gExtraCAFile = path;
}

std::string UrlConnection::additionalTrustedCAFile()
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    return gExtraCAFile;
}

void UrlConnection::setReachabilityCheck(std::function<bool()> check)
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    // The check is called while a failure is being turned into an error, on the thread that runs
    // the exchange, so it must be callable there.
    gReachable = std::move(check);
}

// Decides whether a URL may be requested: https to a named host, or http to this machine. error
// may be null when the reason does not matter, and it is left alone when the answer is true.
bool UrlConnection::urlIsAllowed(const std::string& url, UrlError* error)
{
    curlGlobalInit();
    if (!curlLibrary())
    {
        if (error)
            *error = urlError(kUrlErrorUnknown, "The exchange could not be prepared: libcurl cannot be loaded.");
        return false;
    }
    CURLU* u = curlApi().url();
    // Parsed by curl itself, so the check and the transfer read the URL alike. No flag asks for a
    // missing scheme to be guessed, so text without one counts as a bad URL.
    bool ok = curlApi().urlSet(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    std::string scheme, host;
    char* part = nullptr;
    if (ok && curlApi().urlGet(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK)
    {
        // The text belongs to the caller and has to be given back with curl's own free function
        // once copied.
        scheme = part;
        curlApi().free(part);
    }
    part = nullptr;
    if (ok && curlApi().urlGet(u, CURLUPART_HOST, &part, 0) == CURLUE_OK)
    {
        host = part;
        curlApi().free(part);
    }
    curlApi().urlCleanup(u);
    // Makes the comparisons below independent of the scheme's case.
    for (char& ch : scheme)
        ch = char(tolower(static_cast<unsigned char>(ch)));
    UrlError e;
    // The first reason that applies is reported: unreadable text, then another scheme, then a
    // missing host, then http to another machine. An ftp URL without a host is thus not reported
    // for its host.
    if (!ok)
        e = urlError(kUrlErrorBadURL, "bad URL");
    else if (scheme != "http" && scheme != "https")
        e = urlError(kUrlErrorUnsupportedURL, "unsupported URL");
    else if (host.empty())
        e = urlError(kUrlErrorBadURL, "bad URL");
    else if (scheme == "http" && !hostIsLoopback(host))
        e = urlError(kUrlErrorServerCertificateUntrusted,
                     "Plain http is refused for any host but this machine's loopback address.");
    else
        return true;
    if (error)
        *error = e;
    return false;
}

} // namespace pf
