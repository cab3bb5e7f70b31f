#pragma once
// The WebDAV request handler of the Wi-Fi server: answers every request of
// its connections (WebDAV methods, browser pages and resources, the upload
// form), checking credentials, confined paths and locks before any change.
#include "apps/wifi-server/dav/HTTPAuthentication.h"
#include "apps/wifi-server/http/HTTPServer.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HTTPWebDavItem;
class HTTPResponse;
class IfHeader;
class ResourcesLockManager;

// What the upload form's answer says of one file: refused (storedAs empty)
// or stored under another name. reason is English, a key of the file
// manager's texts.
struct HTTPUploadNotice
{
    std::string name; // as the form sent it
    std::string storedAs;
    std::string reason;
};

// What the handler asks of its owner (the Wi-Fi front end).
class HTTPRequestHandlerDlegate
{
public:
    virtual ~HTTPRequestHandlerDlegate() = default;
    virtual std::string rootFolderAbsolutePath() = 0;
    virtual std::string htmlErrorPageContent() = 0;
    virtual std::string htmlPageContentForHTTPWebDavItem(HTTPWebDavItem& folder) = 0;
    // The folder page after an upload, saying which files were refused or
    // renamed and why.
    virtual std::string htmlUploadReportForHTTPWebDavItem(HTTPWebDavItem& folder,
                                                          const std::vector<HTTPUploadNotice>& notices) = 0;
    // A page resource's path relative to its folder, and that folder; false
    // when there is no such resource.
    virtual bool generateResorceURLString(std::string& url, std::string& rootFolder, const std::string& path) = 0;
    virtual bool isResourceLocalItemURLString(const std::string& path) = 0;
    virtual std::string httpServerWantsPassword() = 0;
    virtual std::string httpServerWantsUserName() = 0;
    virtual bool needsAuthentification() = 0;
};

class HTTPRequestHandler : public HTTPServerHandler
{
public:
    // The longest time-out of a LOCK request's lock, and the one given
    // when the request asks for none (or for an infinite one).
    static constexpr int32_t kLockTimeOut = 500;

    // The lock manager is shared with the front end; the delegate is not owned.
    HTTPRequestHandler(std::shared_ptr<ResourcesLockManager> locks, HTTPRequestHandlerDlegate* delegate);
    ~HTTPRequestHandler() override;

    void start() override {}
    // Removes every lock a network client took.
    void stop() override;
    pf::Ref<HTTPResponse> handleHeadersRequest(const pf::Ref<HTTPRequest>& request, HTTPConnection& connection,
                                               HTTPBodyContext& context) override;
    void handleRequest(const pf::Ref<HTTPRequest>& request, HTTPConnection& connection) override;

    // The dispatcher; the peer's address text for the authentication book.
    pf::Ref<HTTPResponse> responseForRequest(const pf::Ref<HTTPRequest>& request, const std::string& peer);

    void setDelegate(HTTPRequestHandlerDlegate* delegate) { m_delegate = delegate; }
    HTTPRequestHandlerDlegate* delegate() const { return m_delegate; }
    const std::shared_ptr<ResourcesLockManager>& resourcesLockManager() const { return m_locks; }
    HTTPAuthentication& authentication() { return m_authentication; }

    // The form-field name of a "Content-Disposition" value, or none.
    static std::optional<std::string> nameFromContentDisposition(const std::string& value);
    // The part after the last backslash.
    static std::string removeWindowsPath(const std::string& name);

private:
    struct Context;
    pf::Ref<HTTPResponse> responseForOptionsRequest(Context& c);
    pf::Ref<HTTPResponse> responseForPropfindRequest(Context& c);
    pf::Ref<HTTPResponse> responseForGetRequest(Context& c, bool head);
    pf::Ref<HTTPResponse> responseForPutRequest(Context& c);
    pf::Ref<HTTPResponse> responseForLockRequest(Context& c);
    pf::Ref<HTTPResponse> responseForUnlockRequest(Context& c);
    pf::Ref<HTTPResponse> responseForDeleteRequest(Context& c);
    pf::Ref<HTTPResponse> responseForMKColRequest(Context& c);
    pf::Ref<HTTPResponse> responseForCopyMoveRequest(Context& c, bool move);
    pf::Ref<HTTPResponse> responseForPostRequest(Context& c);
    pf::Ref<HTTPResponse> responseForPropatchRequest(Context& c);

    // The 401 or 429 answer for a request whose credentials do not pass;
    // none when they pass or none are asked for.
    pf::Ref<HTTPResponse> authenticate(Context& c);
    // Early answers common to every method but OPTIONS (credentials, the
    // method, the origin, the path); none when the request goes on.
    pf::Ref<HTTPResponse> checkRequest(Context& c);
    // 412 (304 for GET and HEAD) when If-Match or If-None-Match does not
    // hold for the item's entity tag; none otherwise.
    pf::Ref<HTTPResponse> preconditionResponse(Context& c);
    // 304 for a GET or HEAD of a file whose "If-Modified-Since" says the
    // client's copy is current; none otherwise.
    pf::Ref<HTTPResponse> notModifiedResponse(Context& c, HTTPWebDavItem& item);
    // 423 when the item is locked against the tokens the request submits,
    // 412 when its "If" field does not hold; none otherwise.
    pf::Ref<HTTPResponse> createLockedResponseForRequest(Context& c, HTTPWebDavItem& item);
    pf::Ref<HTTPResponse> lockedResponse(Context& c, HTTPWebDavItem& item);
    bool isLockedAgainst(Context& c, HTTPWebDavItem& item);
    pf::Ref<HTTPResponse> errorPage(Context& c);
    // A file's answer; a stored document (not one of the pages' own
    // resources) goes out so that a browser never runs it as a page of
    // this server.
    pf::Ref<HTTPResponse> createHttpFileResponse(Context& c, HTTPWebDavItem& item, const std::string* range,
                                                 bool document);
    std::unique_ptr<HTTPWebDavItem> createWebDavItemForTarget(Context& c, const std::string& target);

    std::shared_ptr<ResourcesLockManager> m_locks;
    HTTPRequestHandlerDlegate* m_delegate;
    HTTPAuthentication m_authentication;
    std::vector<pf::Weak<HTTPRequest>> m_authenticatedRequests; // passed at their header block
    std::set<std::string> m_networkTokens; // the tokens of the locks LOCK made
};
