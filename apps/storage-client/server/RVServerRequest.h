#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/storage-client/model/RVRequest.h"
#include "platform/network/PfUrlConnection.h"

class RVServer;

// The base of every request to the web service: it owns the connection the
// server opened for it, collects the reply (at most kMaxReplyBytes), tells
// success (200 and 206) from failure, words transport errors for the user,
// hands a reply that reports an expired session back to the server for a
// new sign-in, and cancels. Subclasses shape the URL request and read the
// reply through the hooks. Main thread.
class RVServerRequest : public RVRequest, public pf::UrlConnectionDelegate
{
public:
    static constexpr size_t kMaxReplyBytes = 16 * 1024 * 1024;

    RVServerRequest(const pf::Ref<RVServer>& server, std::string urlString, const pf::Ref<RVRequestDelegate>& delegate,
                    const pf::Ref<pf::Object>& info);
    ~RVServerRequest() override;

    pf::Ref<RVServer> server() const { return m_server.lock(); }
    const pf::Ref<pf::UrlConnection>& connection() const { return m_connection; }
    // A new connection counts the network activity indicator up.
    void setConnection(const pf::Ref<pf::UrlConnection>& connection);
    const std::string& urlString() const { return m_urlString; }
    const std::vector<std::pair<std::string, std::string>>& httpResponseHeaders() const { return m_headers; }
    int64_t httpResponseStausCode() const { return m_status; }
    const std::vector<uint8_t>& networkData() const { return m_data; }
    void releaseNetworkData();
    const std::string& currentTextEncoding() const { return m_encoding; }
    void setCurrentTextEncodingFromResponse(const pf::UrlResponse& response);

    // Hooks.
    virtual void updateURLRequest(pf::UrlRequest& request) { (void)request; }
    virtual std::string updatedURLString() const { return m_urlString; }
    virtual void handleSuccessfulConnection(pf::UrlConnection* connection);
    virtual void handleResponseWithServerError(pf::UrlConnection* connection);
    virtual void handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error);

    void connectionDidReceiveResponse(pf::UrlConnection& c, const pf::UrlResponse& r) override;
    void connectionDidReceiveData(pf::UrlConnection& c, const uint8_t* data, size_t size) override;
    void connectionDidFinishLoading(pf::UrlConnection& c) override;
    void connectionDidFailWithError(pf::UrlConnection& c, const pf::UrlError& e) override;

    // The cancelled report comes on the next turn (cancel) or at once
    // (abort). A request waiting for a sign-in is never sent after either.
    void cancel() override;
    void abort() override;
    void notifyDelegateThatRequestCancelledWrapper(pf::Object* ignored);

    // The connection's delegate: this request.
    pf::Ref<pf::UrlConnectionDelegate> asConnectionDelegate();

protected:
    // The body parsed and released, the response built; true when it
    // reported no error (else *error holds it).
    bool parseReply(pf::Ref<class RVServerJSONResponse>& response, ZVError& error);
    // An expired session: true when the request was handed to the server
    // for a new sign-in and runs again after it. A service that keeps
    // answering an expired session right after fresh sign-ins would run
    // the request without end, so past RVServer::kMaxSyncSignIns new
    // sign-ins the request fails with the service's error instead.
    bool retryAfterSignIn();

private:
    void clearConnection();
    void countActivityDown();
    bool cancelStep();
    pf::Weak<RVServer> m_server;
    pf::Ref<pf::UrlConnection> m_connection;
    std::string m_urlString;
    std::vector<std::pair<std::string, std::string>> m_headers;
    int64_t m_status = 0;
    std::vector<uint8_t> m_data;
    bool m_hasData = false;
    std::string m_encoding;
    bool m_activityCounted = false;
    bool m_tooLarge = false;
    int m_signIns = 0;
};

// Transport errors as a storage client's error (the user's texts for no
// connection and for a time-out).
ZVError RVErrorFromUrlError(const pf::UrlError& error);
// Whether an upload that failed so may be sent again at once: its body ran
// out while it went (the file changed under it), or memory ran short. The
// transport reports these in its own domains; the Cocoa names that services
// and stand-ins give them count too.
bool RVIsTransientUploadError(const ZVError& error);

// A picture from the service; its response is the picture.
class RVImageRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

// The root URI of a repository; its response is the URI text.
class RVRepositoryRootRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
    static std::optional<std::string> _repositoryRootFromNetworkData(const std::vector<uint8_t>& data,
                                                                     const std::string& encoding, ZVError* error);
};

// A text as a response (the root URI).
class RVTextResponse : public pf::Object
{
public:
    explicit RVTextResponse(std::string t) : text(std::move(t)) {}
    std::string text;
};

// A JSON value as a response (the services of a storage-service login).
class RVValueResponse : public pf::Object
{
public:
    explicit RVValueResponse(pf::Value v) : value(std::move(v)) {}
    pf::Value value;
};
