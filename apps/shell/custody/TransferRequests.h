#pragma once
// Requests that carry one item between the local repository and a storage
// service, or within the local repository, into a folder or in place of an
// item. They look like any repository request (began, progress, then one
// of completed, failed or cancelled; the response is the item now at the
// destination) and add what the storage-service client does not: the local
// file they read or write is locked in the WebDAV receptionist meanwhile,
// downloads go to a temporary file beside the destination and are put in
// place only when complete, and uploads are sent again after a transient
// error (at most three sends).
//
// A failure found at start (a locked file, an unusable name, a temporary
// name that cannot be reserved) is reported on the next turn of the main
// loop, so that the creator already holds the request. A request keeps
// itself alive until its inner request's final report. Main thread.
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/neighbours/RVRequest.h"

// The error reported for a file locked by a WebDAV client.
struct ZVLockErrorExtension
{
    // "ZelvaneFilesErrorDomain", -1, "File Is Locked" and its reason; the
    // name is not part of the texts.
    static ZVError lockErrorOnFile(const std::u16string& displayName);
    // "ZelvaneFilesErrorDomain", -2, "Invalid File Name": a name from a
    // storage service that is not one plain file name.
    static ZVError invalidFileNameError(const std::u16string& displayName);
};

// What the transfer requests share: the two items, the inner request, the
// lock, staying alive while the inner request runs.
class TransferRequest : public RVRequest, public RVRequestDelegate
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    ~TransferRequest() override;
    const pf::Ref<RVRepositoryItem>& item() const { return m_item; }
    // The folder (into a folder) or the item to replace (in place).
    const pf::Ref<RVRepositoryItem>& destination() const { return m_destination; }
    const pf::Ref<RVRequest>& request() const { return m_inner; }
    const std::string& lockToken() const { return m_lockToken; }

    virtual void start() = 0;
    // The own cancel, then the inner request's.
    void cancel() override;
    // Aborts the inner request, which then reports nothing: cleans up at
    // once (temporary file removed, unlocked, no longer kept alive) and
    // reports nothing either.
    void abort() override;
    // Stops reporting; the inner request runs to its end and still unlocks.
    void terminate() override;

    // Reports of the inner request.
    void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

protected:
    TransferRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                    pf::Ref<RVRepositoryItem> item, pf::Ref<RVRepositoryItem> destination);
    pf::Ref<RVRequestDelegate> weakSelf();
    // Locked for anyone (the empty token).
    static bool isLocked(const std::string& path);
    void lock(const std::string& path);
    void unlock();
    // Reports the failure on the next turn of the main loop.
    void failAtStart(const ZVError& error);
    // Keeps the request alive until its own final report.
    void retainSelf();
    void releaseSelf();
    // Ends with the inner request's report.
    virtual void innerCompleted(RVRequest& inner) = 0;
    virtual void innerFailed(const ZVError& error);
    virtual void innerCancelled();
    // What is left to undo when the inner request is aborted.
    virtual void innerAborted();
    pf::Ref<RVRepositoryItem> m_item;
    pf::Ref<RVRepositoryItem> m_destination;
    pf::Ref<RVRequest> m_inner;

private:
    // Drops the inner request after checking the report is its own.
    void takeReportOf(RVRequest& request);
    std::string m_lockPath;
    std::string m_lockToken;
    pf::Ref<TransferRequest> m_self;
};

// Upload into a folder of a storage service.
class CopyLocalItemToRemoteDirectoryRequest : public TransferRequest
{
public:
    CopyLocalItemToRemoteDirectoryRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                          pf::Ref<RVRepositoryItem> localItem,
                                          pf::Ref<RVRepositoryItem> remoteDirectory);
    void start() override;
    void terminate() override;
    virtual void sendRequest();
    unsigned retryCount() const { return m_retryCount; }

protected:
    void innerCompleted(RVRequest& inner) override;
    void innerFailed(const ZVError& error) override;
    void innerCancelled() override;
    void innerAborted() override;
    unsigned m_retryCount = 0;
};

// Upload in place of an item of a storage service.
class CopyLocalItemReplacingRemoteItemRequest : public CopyLocalItemToRemoteDirectoryRequest
{
public:
    CopyLocalItemReplacingRemoteItemRequest(const pf::Ref<RVRequestDelegate>& delegate,
                                            const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> localItem,
                                            pf::Ref<RVRepositoryItem> remoteItem);
    void sendRequest() override;
};

// Download into a local folder: an empty file reserves a temporary name in
// the folder; at the end it moves to the free variant of the item's name.
class CopyRemoteItemToLocalDirectoryRequest : public TransferRequest
{
public:
    CopyRemoteItemToLocalDirectoryRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                          pf::Ref<RVRepositoryItem> remoteItem,
                                          pf::Ref<RVRepositoryItem> localDirectory);
    ~CopyRemoteItemToLocalDirectoryRequest() override;
    void start() override;
    const std::string& destinationPath() const { return m_destinationPath; }
    const std::string& tempFilePath() const { return m_tempFilePath; }

protected:
    // Prepares the two paths; false with the error when the download cannot
    // begin.
    virtual bool preparePaths(ZVError& error);
    void innerCompleted(RVRequest& inner) override;
    void innerFailed(const ZVError& error) override;
    void innerCancelled() override;
    void innerAborted() override;
    void removeTempFile();
    // Lets go of the reserved part file (its writer's lock).
    void releasePartFile();
    // Fails the request with the error, the temporary file removed.
    void failWith(const ZVError& error);
    std::string m_destinationPath;
    std::string m_tempFilePath;
    int m_partFd = -1;
};

// Download in place of a local item: the old file stays until the download
// is complete and is then replaced by one rename.
class CopyRemoteItemReplacingLocalItemRequest : public CopyRemoteItemToLocalDirectoryRequest
{
public:
    CopyRemoteItemReplacingLocalItemRequest(const pf::Ref<RVRequestDelegate>& delegate,
                                            const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> remoteItem,
                                            pf::Ref<RVRepositoryItem> localItem);

protected:
    bool preparePaths(ZVError& error) override;
    void innerCompleted(RVRequest& inner) override;
};

// A move within the local repository into a folder, on the next turn of the
// main loop; locks are tested, not taken.
class MoveLocalItemToLocalDirectoryRequest : public TransferRequest
{
public:
    MoveLocalItemToLocalDirectoryRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                         pf::Ref<RVRepositoryItem> localItem, pf::Ref<RVRepositoryItem> localDirectory);
    void start() override;

protected:
    void run();
    // The move itself; false with the error.
    virtual bool move(ZVError& error);
    void innerCompleted(RVRequest&) override {}
};

// A move within the local repository in place of an item: one rename over
// it, so that a failed move leaves the old file.
class MoveLocalItemReplacingLocalItemRequest : public MoveLocalItemToLocalDirectoryRequest
{
public:
    MoveLocalItemReplacingLocalItemRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                           pf::Ref<RVRepositoryItem> localItem, pf::Ref<RVRepositoryItem> localItem2);

protected:
    bool move(ZVError& error) override;
};
