#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/server/RVServerRequest.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "platform/runtime/PfValue.h"

class RVRepositoryItem;
class RVStorageService;

// What the user entered for a share's invitation. Absent fields are left
// out of the JSON form; the comment goes into every medium instead.
class RVShareInfo : public pf::Object
{
public:
    std::optional<std::u16string> emailSubject;  // "subject"
    std::optional<std::u16string> fromAddress;   // "from"
    std::optional<std::vector<std::u16string>> toAddresses; // "to"
    std::optional<std::u16string> message;       // "msg"
    std::optional<std::u16string> guestPassword; // "password"
    std::optional<std::u16string> privacy;       // "privacy"
    std::optional<std::u16string> inviteSummary; // "summary" inside "invite"
    std::optional<double> inviteStart;           // seconds since 1970
    std::optional<double> inviteEnd;
    std::optional<std::u16string> comment;

    // The set fields by their keys; "invite" only when both dates are set.
    pf::Value::Dictionary dictionaryJSONRepresentation() const;
    // "yyyy-MM-dd'T'HH:mm" in UTC, then "Z" (seconds dropped).
    static std::u16string inviteDateText(double secondsSince1970);
};

// Publishes documents through a storage service that shares: a POST whose
// multipart body holds the share as JSON (the session token, the mediaset
// of the items, the service, its login fields, the client and the share
// information) and then the local documents. The body is encoded again
// for every send (a share sent again after a new sign-in is signed with
// the new token), in a body file of the private temporary folder that is
// wiped and removed on every outcome. Its response is the reply's
// "message" (an RVTextResponse) when there is one.
class RVPublisherShareRequest : public RVServerRequest
{
public:
    RVPublisherShareRequest(const pf::Ref<RVServer>& server, std::string urlString,
                            const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                            const pf::Ref<RVStorageService>& service, const RVCredentials& credentials,
                            const std::vector<pf::Ref<RVRepositoryItem>>& items,
                            const pf::Ref<RVShareInfo>& sharingInfo);
    ~RVPublisherShareRequest() override;

    const pf::Ref<RVStorageService>& service() const { return m_service; }
    const std::vector<pf::Ref<RVRepositoryItem>>& items() const { return m_items; }
    const pf::Ref<RVShareInfo>& sharingInfo() const { return m_sharingInfo; }
    const std::string& mimeEncodedTempFilePath() const { return m_bodyPath; }
    // Removes the body file at the former path when the path changes.
    void setMimeEncodedTempFilePath(const std::string& path);
    uint64_t streamSize() const { return m_streamSize; }
    // {"totalSize": streamSize}.
    pf::Value progressData() const;
    // The share body object (with the current token) and the local items
    // in the order of their numbers.
    pf::Value::Dictionary shareBodyObject(std::vector<pf::Ref<RVRepositoryItem>>* localItems) const;
    // Whether every local document opens for reading; else *error says why.
    bool checkLocalItems(ZVError* error) const;
    // Tests make bodies with a fixed boundary.
    void setBoundaryForTesting(std::string boundary) { m_testBoundary = std::move(boundary); }

    std::string updatedURLString() const override;
    void updateURLRequest(pf::UrlRequest& request) override;
    void connectionDidSendBodyData(pf::UrlConnection& c, int64_t written, int64_t totalWritten,
                                   int64_t totalExpected) override;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
    void handleResponseWithServerError(pf::UrlConnection* connection) override;
    void handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error) override;
    void cancel() override;
    void abort() override;

private:
    pf::Ref<RVStorageService> m_service;
    RVCredentials m_credentials;
    std::vector<pf::Ref<RVRepositoryItem>> m_items;
    pf::Ref<RVShareInfo> m_sharingInfo;
    std::string m_bodyPath;
    uint64_t m_secretBytes = 0;
    uint64_t m_streamSize = 0;
    ZVError m_bodyError;
    std::string m_testBoundary;
};
