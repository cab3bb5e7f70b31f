#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVKqueue.h"
#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/RefreshDirectoryContentsRequest.h"
#include "apps/shell/neighbours/RVRequest.h"

// The key path of FileSystemDirectoryViewItem's existence.
extern const char* const FileSystemDirectoryViewItemExistsKeyPath;     // "exists"
extern const char* const FileSystemDirectoryViewItemIsRefreshingKeyPath; // "isRefreshing"

// The live model of one folder of a repository: its items, kept in the
// order of (repository ID, item URI) so that a new listing merges into them
// keeping the objects of unchanged items. One instance per folder, found
// through a class-wide cache that does not keep it alive; linked to the
// directory of its parent folder; a local folder is watched so that writes
// into it list it again. Callers that ask for a refresh while a listing runs
// share it, each through its own request. Main thread.
class FileSystemDirectoryViewItem : public AbstractDirectoryViewItem,
                                    public RVRequestDelegate,
                                    public ZVKqueueDelegate,
                                    public RefreshDirectoryContentsRequestParent
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    // The cached directory of the folder, or a new one.
    static pf::Ref<FileSystemDirectoryViewItem> createDirectoryForFileListItem(const pf::Ref<FileListItem>& item);
    static pf::Ref<FileSystemDirectoryViewItem> existingDirectoryForFileListItem(const pf::Ref<FileListItem>& item);
    static pf::Ref<FileSystemDirectoryViewItem> existingDirectoryForRepositoryItem(const pf::Ref<RVRepositoryItem>& item);
    // The cached directory of the item's parent folder (by the parent's
    // key), or for an item without parent URI the first cached directory
    // that holds it; none when there is none.
    static pf::Ref<FileSystemDirectoryViewItem> parentDirectoryForFileListItem(const pf::Ref<FileListItem>& item);
    static pf::Ref<FileSystemDirectoryViewItem> parentDirectoryForRepositoryItem(const pf::Ref<RVRepositoryItem>& item);
    // The top of the parent chain of the first cached directory of the
    // repository; none when the cache holds none of it.
    static pf::Ref<FileSystemDirectoryViewItem> rootDirectoryForRepository(const RVRepository* repository);
    static std::string cacheKeyForRepositoryIDAndItemURI(const std::string& repositoryID, const std::string& itemURI);
    static std::string cacheKeyForRepositoryItem(const RVRepositoryItem& item);
    // "" when the item has no parent URI.
    static std::string cacheKeyForRepositoryItemParent(const RVRepositoryItem& item);
    // The directories alive in the cache (for checks).
    static size_t cachedDirectoryCount();

    // Use createDirectoryForFileListItem: a second instance for one folder
    // is a programming error.
    static pf::Ref<FileSystemDirectoryViewItem> initWithFileListItem(const pf::Ref<FileListItem>& item);
    ~FileSystemDirectoryViewItem() override;

    const pf::Ref<RVRepositoryItem>& repositoryItem() const { return m_parentFileItem->repositoryItem(); }
    pf::Ref<FileListItem> parentFileItem() const override { return m_parentFileItem; }
    const pf::Ref<FileSystemDirectoryViewItem>& parentDirectory() const { return m_parentDirectory; }
    bool exists() const { return m_exists; }
    void setExists(bool exists);
    bool isRefreshing() const { return m_refreshContentRequest != nullptr; }

    FileListItemSet directoryContents() const override;
    // The items in their internal order.
    const std::vector<pf::Ref<FileListItem>>& contents() const { return m_contents; }
    bool isEmpty() const override { return m_contents.empty(); }
    // From the top-most parent directory down to this one.
    std::vector<pf::Ref<AbstractDirectoryViewItem>> directoriesPath() override;

    // A request that reports when the listing ends (one listing for every
    // caller that asks while it runs).
    pf::Ref<RefreshDirectoryContentsRequest> refreshContentWithDelegate(const pf::Ref<RVRequestDelegate>& delegate,
                                                                        const pf::Ref<pf::Object>& info);
    void refreshContent();

    void insertFile(const pf::Ref<FileListItem>& item) override;
    void deleteFile(const pf::Ref<FileListItem>& item) override;
    // The held item equal to one over the repository item takes it (its
    // own observers are told, the directory's are not).
    void replaceRepositoryItemForFile(const pf::Ref<RVRepositoryItem>& item);
    // The folder is gone: its parent (when it holds it) drops it and lists
    // again; else it stops existing itself.
    void becomeNonExisting();
    void doBecomeNonExisting();
    void cancelRefreshRequest(RefreshDirectoryContentsRequest& request) override;

    // Merges a listing into the contents and tells the observers the
    // differences once.
    void setContentFromRefresh(const std::vector<pf::Ref<RVRepositoryItem>>& listing);

    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void zvKqueueReceivedEventWithFlagsForPath(ZVKqueue& queue, uint32_t flags, const std::string& path) override;

    // Whether a platform background task is held (a listing runs).
    bool holdsBackgroundTask() const { return m_backgroundTaskIdentifier != 0; }
    const ZVKqueue* kqueue() const { return m_zvKqueue.get(); }

    // The order of the contents.
    static int compareRepoItemToItem(const RVRepositoryItem& a, const RVRepositoryItem& b);

    // For pf::make; use the class functions above.
    explicit FileSystemDirectoryViewItem(const pf::Ref<FileListItem>& item);

private:
    size_t indexToInsertItem(const FileListItem& item) const;
    void insertItemAtIndex(const pf::Ref<FileListItem>& item, size_t index);
    void removeItemAtIndex(size_t index);
    pf::Ref<FileSystemDirectoryViewItem> subdirectoryForItem(const FileListItem& item) const;
    void beginBackgroundTask();
    void endBackgroundTask();
    void setRefreshContentRequest(const pf::Ref<RVRequest>& request);
    // The waiting requests, taken off the list (reports may add new ones).
    std::vector<pf::Ref<RefreshDirectoryContentsRequest>> takeRefreshRequests();

    pf::Ref<FileSystemDirectoryViewItem> m_parentDirectory;
    pf::Ref<FileListItem> m_parentFileItem;
    std::vector<pf::Ref<FileListItem>> m_contents;
    std::unique_ptr<ZVKqueue> m_zvKqueue;
    pf::Ref<RVRequest> m_refreshContentRequest;
    bool m_exists = true;
    std::vector<pf::Ref<RefreshDirectoryContentsRequest>> m_refreshRequests;
    uint64_t m_backgroundTaskIdentifier = 0;
    std::string m_cacheKey;
};
