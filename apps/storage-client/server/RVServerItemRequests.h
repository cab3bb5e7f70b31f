#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVServerRequest.h"

class RVRepository;
class RVRepositoryItem;
class RVRemoteRepositoryItem;

// A listing reply: the member "list" of the primary object.
class RVServerDirectoryListingResponse : public RVServerJSONResponse
{
public:
    RVServerDirectoryListingResponse(std::optional<pf::Value::Array> parsedJSON, ZVError* error);
    const pf::Value::Array& itemsInDirectory() const { return m_items; }

private:
    pf::Value::Array m_items;
};

// The entry function of the listing reader: the items of a listing reply,
// each with the parent URI and the repository given. Entries that are not
// objects or have no "uri" are skipped (and counted in the log). None, with
// *error set, when the reply reports an error or does not read.
std::optional<std::vector<pf::Ref<RVRemoteRepositoryItem>>> RVRemoteItemsFromListingData(
    RVRepository* repository, const std::string& parentURI, const std::vector<uint8_t>& data,
    const std::string& encoding, ZVError* error);

// Lists a folder; its response is an RVRepositoryItemList.
class RVServerDirectoryListingRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    pf::Ref<RVRepositoryItem> directoryItem;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

// Describes one item; its response is the item.
class RVServerItemInfoRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    RVRepository* repository = nullptr;
    std::string itemURI;
    static pf::Ref<RVRemoteRepositoryItem> repositoryItemInRepository(RVRepository* repository,
                                                                      const std::vector<uint8_t>& data,
                                                                      const std::string& encoding, ZVError* error);
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

// Finds an item by its exact name in a folder (the first of equal names).
class RVServerNamedItemRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    RVRepository* repository = nullptr;
    std::string parentURI;
    std::u16string nameOfItemToRetrieve;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

// Makes a folder; its response is the new folder (-101 on an empty reply).
class RVServerCreateDirectoryRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    pf::Ref<RVRepositoryItem> parentDirectory;
    std::u16string newDirectoryName;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

// Deletes an item. Once sent it always reports its outcome: cancel and
// abort do nothing.
class RVServerDeleteItemRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
    void cancel() override {}
    void abort() override {}
};

// Renames an item; its response is the item under its new name.
class RVServerRenameItemRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    pf::Ref<RVRemoteRepositoryItem> itemBeingRenamed;
    std::u16string newItemName;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

// Copies or moves an item into a folder; its response is the item there
// when the reply describes it.
class RVServerMoveCopyRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    pf::Ref<RVRepositoryItem> destinationFolder;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

// Downloads a file. The body goes into a new part file ".zv-download-<random>"
// beside the destination (created exclusively, mode 0600, its writer's lock
// held until the file is in place), every write checked; a
// complete download is renamed over the destination, so the file that was
// there stays as it was until then. Failure, cancelling and an expired
// session (which downloads again after the sign-in) remove only the
// partial file. Progress is bytes written over the item's size (none for a
// zero or unknown size). Its response is the destination's file URL
// (RVURLResponse).
class RVServerDownloadItemRequest : public RVServerRequest
{
public:
    RVServerDownloadItemRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                const pf::Ref<RVRepositoryItem>& repositoryItem, std::string downloadFilePath);
    ~RVServerDownloadItemRequest() override;

    const pf::Ref<RVRepositoryItem>& repositoryItem() const { return m_item; }
    const std::string& downloadFilePath() const { return m_path; }
    const std::string& partialFilePath() const { return m_partialPath; }
    // Why the partial file could not be made (domain empty when it was).
    const ZVError& openError() const { return m_openError; }
    uint64_t bytesDownloadedSoFar() const { return m_bytes; }

    void connectionDidReceiveResponse(pf::UrlConnection& c, const pf::UrlResponse& r) override;
    void connectionDidReceiveData(pf::UrlConnection& c, const uint8_t* data, size_t size) override;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
    void handleResponseWithServerError(pf::UrlConnection* connection) override;
    void handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error) override;
    void cancel() override;
    void abort() override;

private:
    bool createPartialFile();
    void removePartialFile();
    void releasePartialLock();
    bool restartPartialFile();
    ZVError serviceErrorFromPartialFile();
    // Fewer bytes came than the item holds, and nothing showed the body whole.
    bool bodyEndedShort() const;
    pf::Ref<RVRepositoryItem> m_item;
    std::string m_path;
    std::string m_partialPath;
    int m_fd = -1;
    int m_lockFd = -1;
    uint64_t m_bytes = 0;
    ZVError m_openError;
    ZVError m_writeError;
};
