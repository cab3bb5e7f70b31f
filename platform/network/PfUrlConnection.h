#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/network/PfUrlRequest.h"
#include "platform/runtime/PfObject.h"

namespace pf {

// The error domains of the exchanges: the URL domain's codes as the callers
// test them, and the system's errno values.
extern const char* const kUrlErrorDomain;   // "PfURLErrorDomain"
extern const char* const kPosixErrorDomain; // "PfPOSIXErrorDomain"
enum UrlErrorCode : int64_t
{
    kUrlErrorUnknown = -1,
    kUrlErrorCancelled = -999,
    kUrlErrorBadURL = -1000,
    kUrlErrorTimedOut = -1001,
    kUrlErrorUnsupportedURL = -1002,
    kUrlErrorCannotFindHost = -1003,
    kUrlErrorCannotConnectToHost = -1004,
    kUrlErrorNetworkConnectionLost = -1005,
    kUrlErrorNotConnectedToInternet = -1009,
    kUrlErrorRequestBodyStreamExhausted = -1021,
    kUrlErrorSecureConnectionFailed = -1200,
    kUrlErrorServerCertificateUntrusted = -1202,
};

struct UrlError
{
    std::string domain;
    int64_t code = 0;
    std::string description; // never holds the URL's query
};

// The head of a reply: the status, the header fields in order, the
// character set the content type names (empty when none).
struct UrlResponse
{
    int64_t statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headerFields;
    std::string textEncodingName;
    int64_t expectedContentLength = -1;
    // The value of a field (compared without case); empty when absent.
    std::string valueForHeaderField(const std::string& field) const;
};

class UrlConnection;

// What a connection reports, all on the main run loop: the response once
// its head has arrived, the body's pieces as they arrive, the body's bytes
// sent so far, then exactly one of finished or failed. Nothing is reported
// after cancel.
class UrlConnectionDelegate
{
public:
    virtual ~UrlConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(UrlConnection& c, const UrlResponse& r) { (void)c, (void)r; }
    virtual void connectionDidReceiveData(UrlConnection& c, const uint8_t* data, size_t size)
    {
        (void)c, (void)data, (void)size;
    }
    virtual void connectionDidSendBodyData(UrlConnection& c, int64_t written, int64_t totalWritten,
                                           int64_t totalExpected)
    {
        (void)c, (void)written, (void)totalWritten, (void)totalExpected;
    }
    virtual void connectionDidFinishLoading(UrlConnection& c) { (void)c; }
    virtual void connectionDidFailWithError(UrlConnection& c, const UrlError& e) { (void)c, (void)e; }
};

// One HTTP(S) exchange driven by the main run loop (its sockets are the
// loop's sources, its time-outs the loop's timers). TLS is always verified
// (peer and host name, against the system's certificates and the one extra
// CA file the settings may name); plain http is accepted only for the
// loopback addresses 127.0.0.1 and ::1, any other http URL fails with
// kUrlErrorServerCertificateUntrusted before a byte is sent. Only http and
// https; redirects are reported, not followed. The connection keeps its
// delegate alive until its last report or cancel. Main thread.
class UrlConnection : public Object
{
public:
    // Starts the exchange; the first report comes on a later turn.
    static Ref<UrlConnection> start(const UrlRequest& request, const Ref<UrlConnectionDelegate>& delegate);
    // Stops the exchange; the delegate hears nothing more (and is let go).
    void cancel();
    bool isRunning() const;
    const UrlRequest& originalRequest() const { return m_request; }

    // Blocks the calling thread for one exchange; false with the error set
    // for a transport failure (an HTTP error status is a response).
    static bool sendSynchronousRequest(const UrlRequest& request, UrlResponse& response, std::vector<uint8_t>& data,
                                       UrlError& error);

    // One CA file trusted besides the system's (empty: none).
    static void setAdditionalTrustedCAFile(const std::string& path);
    static std::string additionalTrustedCAFile();
    // Asked when an exchange fails in transport: false (no network at all)
    // turns the failure into kUrlErrorNotConnectedToInternet.
    static void setReachabilityCheck(std::function<bool()> check);

    // Whether the URL may be fetched at all (http and https only, plain
    // http only for loopback addresses); else the error it fails with.
    static bool urlIsAllowed(const std::string& url, UrlError* error);

    ~UrlConnection() override;

    struct Impl;
    Impl* implementation() const { return m_impl.get(); }

private:
    UrlConnection() = default;
    UrlRequest m_request;
    std::unique_ptr<Impl> m_impl;
    friend struct Impl;
};

} // namespace pf
