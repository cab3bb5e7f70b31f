#pragma once
#include <cstdint>
#include <string>

#include "apps/storage-client/server/RVServerRequest.h"

class RVRepositoryItem;
class RVServerJSONResponse;

// Sends one local file as the raw body of a POST, its name in the request's
// "Content-Disposition" header, streamed from disk. A local file that cannot
// be opened fails the request with the system's error before anything is
// sent. Progress is bytes sent over bytes expected (0 while the total is
// unknown). Began comes with the reply's head; the reply is read as JSON
// lines and its error or warning fails the request.
class RVServerUploadRequest : public RVServerRequest
{
public:
    RVServerUploadRequest(const pf::Ref<RVServer>& server, std::string urlString,
                          const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                          std::string localFilePath, std::u16string destinationFileName, std::string mimeType);

    const std::string& localFilePath() const { return m_localFilePath; }
    const std::u16string& destinationFileName() const { return m_destinationFileName; }
    const std::string& mimeType() const { return m_mimeType; }

    void updateURLRequest(pf::UrlRequest& request) override;
    void connectionDidSendBodyData(pf::UrlConnection& c, int64_t written, int64_t totalWritten,
                                   int64_t totalExpected) override;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
    void handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error) override;
    // The request's result from the service's reply: nothing here; the
    // subclasses make their item (or set *error and answer null).
    virtual pf::Ref<pf::Object> buildResponseFromResponseObject(const RVServerJSONResponse& response, ZVError* error);

private:
    std::string m_localFilePath;
    std::u16string m_destinationFileName;
    std::string m_mimeType;
    ZVError m_bodyError; // why the body could not be sent (domain empty: no problem)
};

// Replaces a remote file's content; its response is the file as the
// service describes it afterwards, with the destination's parent and
// repository.
class RVServerReplaceRequest : public RVServerUploadRequest
{
public:
    RVServerReplaceRequest(const pf::Ref<RVServer>& server, std::string urlString,
                           const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                           std::string localFilePath, const pf::Ref<RVRepositoryItem>& destination,
                           std::string mimeType);
    const pf::Ref<RVRepositoryItem>& destinationItem() const { return m_destinationItem; }
    pf::Ref<pf::Object> buildResponseFromResponseObject(const RVServerJSONResponse& response, ZVError* error) override;

private:
    pf::Ref<RVRepositoryItem> m_destinationItem;
};

// Adds a local file to a remote folder; its response is the new file (the
// first entry of "items"; a reply without one fails with -100).
class RVServerAddRequest : public RVServerUploadRequest
{
public:
    RVServerAddRequest(const pf::Ref<RVServer>& server, std::string urlString,
                       const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                       std::string localFilePath, std::u16string destinationFileName,
                       const pf::Ref<RVRepositoryItem>& destinationDirectory, std::string mimeType);
    const pf::Ref<RVRepositoryItem>& destinationDirectory() const { return m_destinationDirectory; }
    pf::Ref<pf::Object> buildResponseFromResponseObject(const RVServerJSONResponse& response, ZVError* error) override;

private:
    pf::Ref<RVRepositoryItem> m_destinationDirectory;
};

// The fraction of a body sent: 0 when the total is unknown.
float RVUploadFraction(int64_t totalWritten, int64_t totalExpected);
