/*
 * Keeps one live object per repository folder and brings its sorted item list in line with each
 * listing that arrives. A refresh starts a listing or joins the one running; its end comes back
 * through the request handlers, which merge the result, clear the running request and then report
 * to those waiting. The same sorted order serves lookup, insertion, removal and merging.
 * Directories hold a reference to their parent only, and reach their subfolders through the shared
 * cache, so a folder that vanishes can take its live subfolders with it. The cache and the
 * contents have no lock, so the work belongs on the main thread.
 */
#include "apps/shell/models/FileSystemDirectoryViewItem.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"

#include <algorithm>
#include <map>

const char* const FileSystemDirectoryViewItemExistsKeyPath = "exists";
const char* const FileSystemDirectoryViewItemIsRefreshingKeyPath = "isRefreshing";

namespace {

// The storage client's error domain and its codes of a missing folder and
// a missing document.
const int64_t kRVServerFolderNotFoundErrorCode = 2;
const int64_t kRVServerDocumentNotFoundErrorCode = 19;

// Folder key -> the one live directory of that folder; not owning.
struct CacheEntry
{
    // The weak reference yields a usable directory while one is alive. The plain pointer serves
    // only to tell instances apart, which still works in the destructor, when the weak one can no
    // longer be locked.
    pf::Weak<pf::Object> weak;
    FileSystemDirectoryViewItem* directory;
};
std::map<std::string, CacheEntry>& instanceCache()
{
    // Never destroyed: a directory held by a screen that the window keeps
    // until the program's end still finds the cache as it goes.
    static auto* cache = new std::map<std::string, CacheEntry>();
    return *cache;
}

void checkMainThread()
{
    ZV_ASSERT(pf::RunLoop::isMainThread(), "Directory items are used on the main thread");
}

// Gives null both for an unknown key and for an entry whose directory has already expired. The
// cast relies on initWithFileListItem being the one place that fills the cache.
pf::Ref<FileSystemDirectoryViewItem> cached(const std::string& key)
{
    auto& cache = instanceCache();
    auto it = cache.find(key);
    if (it == cache.end())
        return nullptr;
    pf::Ref<pf::Object> alive = it->second.weak.lock();
    return alive ? std::static_pointer_cast<FileSystemDirectoryViewItem>(alive) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The class-wide cache

std::string FileSystemDirectoryViewItem::cacheKeyForRepositoryIDAndItemURI(const std::string& repositoryID,
                                                                         const std::string& itemURI)
{
    // Repository "r1" and URI "/docs" give "r1:/docs"; an item without a repository gives
    // ":/docs". The same URI in two repositories thus gets two entries.
    return repositoryID + ":" + itemURI;
}

std::string FileSystemDirectoryViewItem::cacheKeyForRepositoryItem(const RVRepositoryItem& item)
{
    return cacheKeyForRepositoryIDAndItemURI(item.repository() ? item.repository()->repositoryID() : std::string(),
                                             item.itemURI());
}

std::string FileSystemDirectoryViewItem::cacheKeyForRepositoryItemParent(const RVRepositoryItem& item)
{
    // The empty result is a signal, not a key: parentDirectoryForFileListItem tests for it and
    // searches the contents instead.
    const std::string parent = item.parentItemURI();
    if (parent.empty())
        return std::string();
    return cacheKeyForRepositoryIDAndItemURI(item.repository() ? item.repository()->repositoryID() : std::string(),
                                             parent);
}

size_t FileSystemDirectoryViewItem::cachedDirectoryCount()
{
    size_t n = 0;
    for (const auto& entry : instanceCache())
        n += entry.second.weak.expired() ? 0 : 1;
    return n;
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::createDirectoryForFileListItem(
    const pf::Ref<FileListItem>& item)
{
    // Looking first matters, because initWithFileListItem asserts that no live directory has this
    // key. A null item finds nothing here and then stops at the assertion there.
    if (pf::Ref<FileSystemDirectoryViewItem> existing = existingDirectoryForFileListItem(item))
        return existing;
    return initWithFileListItem(item);
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::existingDirectoryForFileListItem(
    const pf::Ref<FileListItem>& item)
{
    return item ? existingDirectoryForRepositoryItem(item->repositoryItem()) : nullptr;
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::existingDirectoryForRepositoryItem(
    const pf::Ref<RVRepositoryItem>& item)
{
    checkMainThread();
    return item ? cached(cacheKeyForRepositoryItem(*item)) : nullptr;
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::parentDirectoryForFileListItem(
    const pf::Ref<FileListItem>& item)
{
    checkMainThread();
    if (!item)
        return nullptr;
    const std::string parentKey = cacheKeyForRepositoryItemParent(*item->repositoryItem());
    // With a parent URI the key alone decides: if that parent is not cached the answer is null,
    // and no contents are searched.
    if (!parentKey.empty())
        return cached(parentKey);
    for (const auto& entry : instanceCache())
    {
        pf::Ref<pf::Object> alive = entry.second.weak.lock();
        if (!alive)
            continue;
        auto directory = std::static_pointer_cast<FileSystemDirectoryViewItem>(alive);
        const auto& contents = directory->m_contents;
        // The index is only where the item would belong, and may be one past the end, so both the
        // bound and the equality are checked before it counts as found.
        const size_t at = directory->indexToInsertItem(*item);
        if (at < contents.size() && contents[at]->isEqualToFileListItem(*item))
            return directory;
    }
    return nullptr;
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::parentDirectoryForRepositoryItem(
    const pf::Ref<RVRepositoryItem>& item)
{
    return item ? parentDirectoryForFileListItem(FileListItem::fileListItemForRepositoryItem(item)) : nullptr;
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::rootDirectoryForRepository(
    const RVRepository* repository)
{
    checkMainThread();
    for (const auto& entry : instanceCache())
    {
        pf::Ref<pf::Object> alive = entry.second.weak.lock();
        if (!alive)
            continue;
        auto directory = std::static_pointer_cast<FileSystemDirectoryViewItem>(alive);
        // Compares repository objects by address, while the cache keys go by repository ID.
        if (directory->repositoryItem()->repository() != repository)
            continue;
        // Climbs as far as the parent links reach, which is the repository's top folder only if
        // each directory on the way was linked when it was made.
        while (directory->m_parentDirectory)
            directory = directory->m_parentDirectory;
        return directory;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Life

FileSystemDirectoryViewItem::FileSystemDirectoryViewItem(const pf::Ref<FileListItem>& item)
    : m_parentFileItem(item)
{
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::initWithFileListItem(const pf::Ref<FileListItem>& item)
{
    checkMainThread();
    ZV_ASSERT(item != nullptr, "A directory item needs the folder's item");
    const std::string key = cacheKeyForRepositoryItem(*item->repositoryItem());
    // An expired entry does not count as an instance here; the assignment to the cache below
    // simply overwrites it.
    ZV_ASSERT(!cached(key), "Cannot construct multiple directory item instance for the same directory");
    auto directory = pf::make<FileSystemDirectoryViewItem>(item);
    // The link is looked up once and not renewed, so the parent must be in the cache by now to
    // appear in directoriesPath. It is an owning reference: a live subfolder keeps its parents
    // alive, and since parents hold no reference down to it, no cycle forms.
    directory->m_parentDirectory = parentDirectoryForFileListItem(item);
    const RVRepositoryItem& folder = *item->repositoryItem();
    // Only local folders with a known path are watched. The watcher gets a plain pointer to the
    // directory, which owns it and resets it in the destructor.
    if (folder.isLocalItem() && !folder.absolutePath().empty())
        directory->m_zvKqueue = ZVKqueue::kqueueWithPath(folder.absolutePath(), directory.get());
    // The key is stored rather than worked out again later, so that the entry can be found even
    // after the folder's repository item has been replaced.
    directory->m_cacheKey = key;
    instanceCache()[key] = CacheEntry{directory, directory.get()};
    return directory;
}

FileSystemDirectoryViewItem::~FileSystemDirectoryViewItem()
{
    auto& cache = instanceCache();
    auto it = cache.find(m_cacheKey);
    // After doBecomeNonExisting a new directory may have been made for the same folder while this
    // one was still held. The entry under the key is then the newer one's and must stay.
    if (it != cache.end() && it->second.directory == this)
        cache.erase(it);
    // Whoever still waits hears of a cancellation, since no listing result can reach them through
    // this object any more.
    for (const auto& request : takeRefreshRequests())
        request->refreshCancelled();
    if (m_refreshContentRequest)
        m_refreshContentRequest->terminate();
    m_refreshContentRequest.reset();
    endBackgroundTask();
    m_zvKqueue.reset();
}

void FileSystemDirectoryViewItem::setExists(bool exists)
{
    // The two calls must enclose the write so that observers of the key path are told around the
    // change. They are made even if the value stays the same.
    willChangeValueForKey(FileSystemDirectoryViewItemExistsKeyPath);
    m_exists = exists;
    didChangeValueForKey(FileSystemDirectoryViewItemExistsKeyPath);
}

void FileSystemDirectoryViewItem::becomeNonExisting()
{
    if (!m_exists)
        return;
    // Dropping the folder from its parent can release the last outside reference to this object,
    // so one is held until the method returns.
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::Ref<FileSystemDirectoryViewItem> parent = m_parentDirectory;
    if (parent)
    {
        const size_t at = parent->indexToInsertItem(*m_parentFileItem);
        if (at < parent->m_contents.size() && parent->m_contents[at]->isEqualToFileListItem(*m_parentFileItem))
        {
            // This comes back to this object: deleteFile calls removeItemAtIndex, which finds this
            // directory in the cache and calls its doBecomeNonExisting. That is why the method
            // returns without calling it itself.
            parent->deleteFile(m_parentFileItem);
            parent->refreshContent();
            return;
        }
    }
    // No parent, or one that does not hold this folder (not listed yet):
    // only this folder stops existing.
    doBecomeNonExisting();
}

void FileSystemDirectoryViewItem::doBecomeNonExisting()
{
    if (!m_exists)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    // Works on a copy, because the calls in the loop notify others, who could change m_contents in
    // the meantime.
    const std::vector<pf::Ref<FileListItem>> contents = m_contents;
    for (const pf::Ref<FileListItem>& item : contents)
    {
        // Goes down the tree first, so live directories below are out of the cache before this one
        // is. Subfolders without a live directory need only their item marked.
        if (pf::Ref<FileSystemDirectoryViewItem> sub = subdirectoryForItem(*item))
            sub->doBecomeNonExisting();
        item->becomeNonExisting();
    }
    auto& cache = instanceCache();
    auto it = cache.find(m_cacheKey);
    ZV_ASSERT(it != cache.end() && it->second.directory == this, "Only one directory instance should exist");
    // The entry goes before the change of "exists" is announced, so an observer who asks for this
    // folder's directory at that moment gets a new one and not this dead one.
    cache.erase(it);
    setExists(false);
}

// ---------------------------------------------------------------------------
// Contents

int FileSystemDirectoryViewItem::compareRepoItemToItem(const RVRepositoryItem& a, const RVRepositoryItem& b)
{
    const std::string idA = a.repository() ? a.repository()->repositoryID() : std::string();
    const std::string idB = b.repository() ? b.repository()->repositoryID() : std::string();
    // The repository ID decides first and the URI only within one repository: ("a", "/z") comes
    // before ("b", "/a"). The result is reduced to -1, 0 or 1.
    if (int c = idA.compare(idB))
        return c < 0 ? -1 : 1;
    const int c = a.itemURI().compare(b.itemURI());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

size_t FileSystemDirectoryViewItem::indexToInsertItem(const FileListItem& item) const
{
    const RVRepositoryItem& key = *item.repositoryItem();
    // Binary search for the first held item not ordered before the given one, so m_contents must
    // be sorted at all times. With "/a" and "/c" held in one repository, "/b" and "/c" both give
    // 1, and "/d" gives 2, the size.
    auto it = std::lower_bound(m_contents.begin(), m_contents.end(), &key,
                               [](const pf::Ref<FileListItem>& held, const RVRepositoryItem* k) {
                                   return compareRepoItemToItem(*held->repositoryItem(), *k) < 0;
                               });
    return size_t(it - m_contents.begin());
}

void FileSystemDirectoryViewItem::insertItemAtIndex(const pf::Ref<FileListItem>& item, size_t index)
{
    m_contents.insert(m_contents.begin() + std::ptrdiff_t(index), item);
}

void FileSystemDirectoryViewItem::removeItemAtIndex(size_t index)
{
    // Holds the item through the notifications and the erase. The directory's own observers are
    // not told here; the callers report the removal once they are done.
    pf::Ref<FileListItem> item = m_contents[index];
    if (pf::Ref<FileSystemDirectoryViewItem> sub = subdirectoryForItem(*item))
        sub->doBecomeNonExisting();
    item->becomeNonExisting();
    m_contents.erase(m_contents.begin() + std::ptrdiff_t(index));
}

pf::Ref<FileSystemDirectoryViewItem> FileSystemDirectoryViewItem::subdirectoryForItem(const FileListItem& item) const
{
    // A folder's directory is cached under the key of the folder's own item, so the item in the
    // listing is enough to find it. Null for a document and for a folder with no live directory.
    return cached(cacheKeyForRepositoryItem(*item.repositoryItem()));
}

FileListItemSet FileSystemDirectoryViewItem::directoryContents() const
{
    return FileListItemSet(m_contents.begin(), m_contents.end());
}

std::vector<pf::Ref<AbstractDirectoryViewItem>> FileSystemDirectoryViewItem::directoriesPath()
{
    std::vector<pf::Ref<AbstractDirectoryViewItem>> path;
    // Walks from this directory up and reverses at the end: c, b, a becomes a, b, c, with this
    // directory last.
    for (pf::Ref<FileSystemDirectoryViewItem> d = std::static_pointer_cast<FileSystemDirectoryViewItem>(shared_from_this());
         d; d = d->m_parentDirectory)
        path.push_back(d);
    std::reverse(path.begin(), path.end());
    return path;
}

void FileSystemDirectoryViewItem::insertFile(const pf::Ref<FileListItem>& item)
{
    if (!item)
        return;
    insertItemAtIndex(item, indexToInsertItem(*item));
    nofityObserversThatRemovedItemsInsertedItems(FileListItemSet(), FileListItemSet{item});
}

void FileSystemDirectoryViewItem::deleteFile(const pf::Ref<FileListItem>& item)
{
    // A null item is given the end index, so it fails the assertion below instead of being
    // dereferenced.
    const size_t at = item ? indexToInsertItem(*item) : m_contents.size();
    ZV_ASSERT(at < m_contents.size() && m_contents[at]->isEqualToFileListItem(*item),
              "Cannot delete file if it is not in contents");
    // Keeps the object that was in the list, which may be a different one from the equal item
    // passed in, so that observers are told of the one they know.
    pf::Ref<FileListItem> held = m_contents[at];
    removeItemAtIndex(at);
    nofityObserversThatRemovedItemsInsertedItems(FileListItemSet{held}, FileListItemSet());
}

void FileSystemDirectoryViewItem::replaceRepositoryItemForFile(const pf::Ref<RVRepositoryItem>& item)
{
    ZV_ASSERT(item != nullptr, "Cannot replace repository item not present in the directory");
    // The probe exists only to search by the new repository item's ID and URI; the held list item
    // stays and takes over the new data.
    const FileListItem probe(item);
    const size_t at = indexToInsertItem(probe);
    ZV_ASSERT(at < m_contents.size() && m_contents[at]->isEqualToFileListItem(probe),
              "Cannot replace repository item not present in the directory");
    m_contents[at]->setRepositoryItem(item);
}

void FileSystemDirectoryViewItem::setContentFromRefresh(const std::vector<pf::Ref<RVRepositoryItem>>& listing)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    std::vector<pf::Ref<RVRepositoryItem>> fresh;
    fresh.reserve(listing.size());
    for (const auto& item : listing)
        if (item)
            fresh.push_back(item);
    // The sort must be stable: equal items keep their order from the listing, so the removal of
    // duplicates below leaves the one named first.
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) {
        return compareRepoItemToItem(*a, *b) < 0;
    });
    // A listing naming one item twice keeps the first.
    fresh.erase(std::unique(fresh.begin(), fresh.end(),
                            [](const auto& a, const auto& b) { return compareRepoItemToItem(*a, *b) == 0; }),
                fresh.end());

    FileListItemSet removed;
    FileListItemSet inserted;
    // One index serves both lists, because everything before it already matches. Held "/a", "/c"
    // against fresh "/b", "/c": "/a" is removed and i stays 0, "/b" is inserted and i becomes 1,
    // "/c" matches and i becomes 2, the end of both.
    size_t i = 0;
    while (true)
    {
        const bool oldLeft = i < m_contents.size();
        const bool newLeft = i < fresh.size();
        if (!oldLeft && !newLeft)
            break;
        if (!oldLeft)
        {
            auto item = FileListItem::fileListItemForRepositoryItem(fresh[i]);
            inserted.insert(item);
            insertItemAtIndex(item, i++);
            continue;
        }
        if (!newLeft)
        {
            removed.insert(m_contents[i]);
            removeItemAtIndex(i);
            continue;
        }
        const int order = compareRepoItemToItem(*m_contents[i]->repositoryItem(), *fresh[i]);
        if (order == 0)
        {
            // The list item object survives and only its repository item is exchanged, so those
            // who hold it keep a valid item. It counts neither as removed nor as inserted.
            m_contents[i]->setRepositoryItem(fresh[i]);
            ++i;
        }
        else if (order > 0)
        {
            auto item = FileListItem::fileListItemForRepositoryItem(fresh[i]);
            inserted.insert(item);
            insertItemAtIndex(item, i++);
        }
        else
        {
            // The set takes its reference before the item leaves the contents, and i stays put
            // because the next held item moves into this place.
            removed.insert(m_contents[i]);
            removeItemAtIndex(i);
        }
    }
    // Observers hear one combined report, after the contents are final; a listing that adds and
    // removes nothing causes none.
    if (!removed.empty() || !inserted.empty())
        nofityObserversThatRemovedItemsInsertedItems(removed, inserted);
}

// ---------------------------------------------------------------------------
// Refreshing

void FileSystemDirectoryViewItem::beginBackgroundTask()
{
    // At most one task is held. Beginning another would overwrite the identifier needed to end the
    // first.
    if (m_backgroundTaskIdentifier != pf::Application::kInvalidBackgroundTask)
        return;
    m_backgroundTaskIdentifier = pf::Application::shared().beginBackgroundTaskWithExpirationHandler(nullptr);
}

void FileSystemDirectoryViewItem::endBackgroundTask()
{
    // Makes a repeated call harmless, as each outcome of a listing and the destructor call this.
    if (m_backgroundTaskIdentifier == pf::Application::kInvalidBackgroundTask)
        return;
    pf::Application::shared().endBackgroundTask(m_backgroundTaskIdentifier);
    m_backgroundTaskIdentifier = pf::Application::kInvalidBackgroundTask;
}

void FileSystemDirectoryViewItem::setRefreshContentRequest(const pf::Ref<RVRequest>& request)
{
    willChangeValueForKey(FileSystemDirectoryViewItemIsRefreshingKeyPath);
    m_refreshContentRequest = request;
    didChangeValueForKey(FileSystemDirectoryViewItemIsRefreshingKeyPath);
}

std::vector<pf::Ref<RefreshDirectoryContentsRequest>> FileSystemDirectoryViewItem::takeRefreshRequests()
{
    std::vector<pf::Ref<RefreshDirectoryContentsRequest>> waiting;
    waiting.swap(m_refreshRequests);
    return waiting;
}

pf::Ref<RefreshDirectoryContentsRequest> FileSystemDirectoryViewItem::refreshContentWithDelegate(
    const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
{
    checkMainThread();
    auto request = pf::make<RefreshDirectoryContentsRequest>(delegate, info, this);
    // Added before the check, so a caller who arrives during a listing just waits for its end
    // along with the others.
    m_refreshRequests.push_back(request);
    if (!m_refreshContentRequest)
    {
        RVRepository* repository = repositoryItem()->repository();
        if (!repository)
        {
            // Takes off the request just added, since no listing will start to answer it. The
            // delegate hears of the failure before the caller has the returned request.
            m_refreshRequests.pop_back();
            request->refreshFailedWithError(
                ZVError::errorWithDomain(kRVServerConnectErrorDomain, -1, u"The folder has no repository.", std::nullopt));
            return request;
        }
        beginBackgroundTask();
        // The listing must not keep the folder's item alive: an item that
        // goes tells its waiters and ends its listing.
        pf::Ref<RVRequestDelegate> self = RVRequestDelegate::weakly(
            pf::Ref<RVRequestDelegate>(std::static_pointer_cast<FileSystemDirectoryViewItem>(shared_from_this())));
        willChangeValueForKey(FileSystemDirectoryViewItemIsRefreshingKeyPath);
        // The listing must not report before this assignment is done: the handlers assert that the
        // reporting request is the one stored here.
        m_refreshContentRequest = repository->requestContentsOfDirectory(repositoryItem(), self, nullptr);
        didChangeValueForKey(FileSystemDirectoryViewItemIsRefreshingKeyPath);
    }
    return request;
}

void FileSystemDirectoryViewItem::refreshContent() { refreshContentWithDelegate(pf::Ref<RVRequestDelegate>(), nullptr); }

void FileSystemDirectoryViewItem::cancelRefreshRequest(RefreshDirectoryContentsRequest& request)
{
    // Only this caller stops waiting. The listing goes on, even with nobody left, and still
    // updates the contents. Once a listing has ended, its requests are off the list and can no
    // longer be cancelled here.
    auto it = std::find_if(m_refreshRequests.begin(), m_refreshRequests.end(),
                           [&](const auto& r) { return r.get() == &request; });
    ZV_ASSERT(it != m_refreshRequests.end(), "Cannot cancel request that is not running");
    m_refreshRequests.erase(it);
}

void FileSystemDirectoryViewItem::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    ZV_ASSERT(&request == m_refreshContentRequest.get(), "Unexpected request");
    pf::Ref<pf::Object> keep = shared_from_this();
    endBackgroundTask();
    // Merged while the request is still set, so a refresh asked for by an observer during the
    // merge joins this listing and is answered below.
    setContentFromRefresh(request.repositoryItemListResponse());
    // Cleared before the reports, so a waiter who asks for another refresh from its report starts
    // a new listing.
    setRefreshContentRequest(nullptr);
    for (const auto& waiting : takeRefreshRequests())
        waiting->refreshSucceded();
}

void FileSystemDirectoryViewItem::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>&)
{
    ZV_ASSERT(&request == m_refreshContentRequest.get(), "Unexpected request");
    pf::Ref<pf::Object> keep = shared_from_this();
    endBackgroundTask();
    setRefreshContentRequest(nullptr);
    // Only these two codes in this domain mean that the folder is gone; after other errors the
    // contents stay as they were. This runs before the reports, so waiters already see the folder
    // as no longer existing.
    if (error.domain == kRVServerConnectErrorDomain &&
        (error.code == kRVServerFolderNotFoundErrorCode || error.code == kRVServerDocumentNotFoundErrorCode))
        becomeNonExisting();
    for (const auto& waiting : takeRefreshRequests())
        waiting->refreshFailedWithError(error);
}

void FileSystemDirectoryViewItem::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>&)
{
    ZV_ASSERT(&request == m_refreshContentRequest.get(), "Unexpected request");
    pf::Ref<pf::Object> keep = shared_from_this();
    // The contents are left untouched, and the waiting requests are told of the cancellation once
    // the running request is cleared.
    endBackgroundTask();
    setRefreshContentRequest(nullptr);
    for (const auto& waiting : takeRefreshRequests())
        waiting->refreshCancelled();
}

void FileSystemDirectoryViewItem::zvKqueueReceivedEventWithFlagsForPath(ZVKqueue&, uint32_t flags, const std::string&)
{
    // The folder's own deletion or move is learnt from its parent's listing.
    if (flags & (ZVKqueue::kNoteDelete | ZVKqueue::kNoteRename))
        return;
    // An event that comes during a listing adds a waiter to it and starts no second one.
    refreshContent();
}
