/*
 * Runs one name search per repository and gathers the finds into one flat list in arrival order.
 * startSearch ends the running requests, starts new ones and clears the old results; after that
 * the request callbacks fill m_searchResults, and finishRequestAtIndex takes ended requests out of
 * m_requests. Searching means that m_requests is not empty, so the isSearching changes and the end
 * of the background task follow that list. Watchable local results also get a record in
 * m_kqueueData, through which file events lead to a reread or a removal. Additions and removals
 * reach the observers through tell, once m_searchResults is up to date.
 */
#include "apps/shell/models/SearchResultsDirectoryViewItem.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "platform/ui/PfApplication.h"

#include <sys/stat.h>

#include <algorithm>

const char* const SearchResultsDirectoryViewItemIsSearchingKeyPath = "isSearching";

namespace {

// White space and line ends as the platform's string trimming knows them.
bool isSearchBlank(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool pathEntryExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// The path a local result is watched under: its file inside its
// repository's folder, every component below the folder a plain name that
// is no symbolic link; empty when there is none such.
std::string watchablePathOf(const RVRepositoryItem& item)
{
    const auto* local = dynamic_cast<const RVLocalRepository*>(item.repository());
    if (!local || !item.isLocalItem())
        return std::string();
    const std::string path = local->absolutePathOfItem(item.itemURI());
    const std::string& root = local->rootDirectoryPath();
    // The path the repository works out must match the one the item holds. It must also be longer
    // than the root, as the loop below starts one character past the root's end.
    if (path.empty() || path != item.absolutePath() || path.size() <= root.size() ||
        path.compare(0, root.size(), root) != 0)
        return std::string();
    // Tests each prefix that ends before a slash, then the whole path. With root /docs and path
    // /docs/a/b.txt it starts at index 6, finds the slash at 7 and tests /docs/a, then finds no
    // more and tests /docs/a/b.txt. The root itself is not tested.
    for (size_t at = path.find('/', root.size() + 1);; at = path.find('/', at + 1))
    {
        const std::string prefix = at == std::string::npos ? path : path.substr(0, at);
        struct stat st;
        if (::lstat(prefix.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
            return std::string();
        if (at == std::string::npos)
            break;
    }
    return path;
}

} // namespace

// ---------------------------------------------------------------------------
// Life

pf::Ref<SearchResultsDirectoryViewItem> SearchResultsDirectoryViewItem::initWithRepositoriesArray(
    RepositoriesArray* array)
{
    return pf::make<SearchResultsDirectoryViewItem>(array);
}

SearchResultsDirectoryViewItem::SearchResultsDirectoryViewItem(RepositoriesArray* array) : m_repoArray(array)
{
    ZV_ASSERT(array != nullptr, "A search needs its repositories");
    m_repoArray->addRepositoryObserver(this);
    m_zvKqueue = ZVKqueue::create();
    if (m_zvKqueue)
        m_zvKqueue->setDelegate(this);
}

// The array and the watcher were both given this, so both must let go of it here. Unlike
// terminateAllRequests, this announces no change of isSearching.
SearchResultsDirectoryViewItem::~SearchResultsDirectoryViewItem()
{
    m_repoArray->removeRepositoryObserver(this);
    for (const RunningSearch& running : m_requests)
        running.request->terminate();
    m_requests.clear();
    endBackgroundTask();
    unsubscribeAll();
    if (m_zvKqueue)
        m_zvKqueue->setDelegate(nullptr);
}

bool SearchResultsDirectoryViewItem::isSearchQueryValid(const std::u16string& query)
{
    // The length counts blanks too: 1020 letters and 5 spaces make 1025 units and are refused,
    // though trimming would leave fewer. An empty query passes here and fails below, as any_of
    // over nothing is false.
    if (query.size() > kMaxQueryLength)
        return false;
    return std::any_of(query.begin(), query.end(), [](char16_t c) { return !isSearchBlank(c); });
}

// ---------------------------------------------------------------------------
// Searching

void SearchResultsDirectoryViewItem::startSearch(const std::u16string& query)
{
    // Observers told below may drop the last outside reference; this one keeps the item alive
    // until the method returns.
    pf::Ref<pf::Object> keep = shared_from_this();
    willChangeValueForKey(SearchResultsDirectoryViewItemIsSearchingKeyPath);
    terminateAllRequests();
    if (isSearchQueryValid(query))
    {
        beginBackgroundTask();
        // Set before the loop because startRequestForRepository passes m_searchQuery on; the
        // assignment below also covers an invalid query.
        m_searchQuery = query;
        for (size_t i = 0; i < m_repoArray->repositoryCount(); ++i)
            startRequestForRepository(m_repoArray->repositoryAtIndex(i));
    }
    m_searchQuery = query;
    unsubscribeAll();
    std::vector<pf::Ref<FileListItem>> old;
    old.swap(m_searchResults);
    // Told even when there was nothing to clear: tell starts with one round, so the observers then
    // get two empty sets.
    tell(old, {});
    didChangeValueForKey(SearchResultsDirectoryViewItemIsSearchingKeyPath);
}

void SearchResultsDirectoryViewItem::startRequestForRepository(RVRepository& repository)
{
    auto self = std::static_pointer_cast<SearchResultsDirectoryViewItem>(shared_from_this());
    // The search must not keep this item alive: an item that goes ends its
    // searches.
    pf::Ref<RVRequestDelegate> delegate = RVRequestDelegate::weakly(pf::Ref<RVRequestDelegate>(self));
    pf::Ref<RVRequest> request = repository.requestSearchForKeywordsInName(m_searchQuery, delegate, nullptr);
    // A null request or one already over is not recorded, since isSearching would stay true until
    // something else took it out.
    if (request && !request->hasEnded())
        m_requests.push_back(RunningSearch{request, &repository});
}

void SearchResultsDirectoryViewItem::terminateAllRequests()
{
    if (m_requests.empty())
        return;
    willChangeValueForKey(SearchResultsDirectoryViewItemIsSearchingKeyPath);
    // The list is emptied before any request is terminated, so isSearching is already false and
    // indexOfRequest finds none of them while terminate runs.
    std::vector<RunningSearch> running;
    running.swap(m_requests);
    for (const RunningSearch& r : running)
        r.request->terminate();
    didChangeValueForKey(SearchResultsDirectoryViewItemIsSearchingKeyPath);
    endBackgroundTask();
}

void SearchResultsDirectoryViewItem::cancelSearch()
{
    // A copy, because a cancel that reports at once comes back through requestCancelled and erases
    // from m_requests, which would upset a loop over it. The copied references also keep the
    // requests alive.
    const std::vector<RunningSearch> running = m_requests;
    for (const RunningSearch& r : running)
        r.request->cancel();
}

size_t SearchResultsDirectoryViewItem::indexOfRequest(const RVRequest& request) const
{
    for (size_t i = 0; i < m_requests.size(); ++i)
        if (m_requests[i].request.get() == &request)
            return i;
    return m_requests.size();
}

// The index must be valid. With three searches running, the first two to end only shorten the
// list; the third finds a size of 1, so the isSearching change is announced around its erasure and
// the background task ends.
void SearchResultsDirectoryViewItem::finishRequestAtIndex(size_t index)
{
    const bool last = m_requests.size() == 1;
    if (last)
        willChangeValueForKey(SearchResultsDirectoryViewItemIsSearchingKeyPath);
    m_requests.erase(m_requests.begin() + std::ptrdiff_t(index));
    if (m_requests.empty())
    {
        if (last)
            didChangeValueForKey(SearchResultsDirectoryViewItemIsSearchingKeyPath);
        endBackgroundTask();
    }
}

void SearchResultsDirectoryViewItem::finishRequest(RVRequest& request)
{
    const size_t index = indexOfRequest(request);
    ZV_ASSERT(index < m_requests.size(), "Unexpected request");
    pf::Ref<pf::Object> keep = shared_from_this();
    finishRequestAtIndex(index);
}

void SearchResultsDirectoryViewItem::requestProgressedWithNewItems(
    RVRequest& request, const std::vector<pf::Ref<RVRepositoryItem>>& newItems, const pf::Ref<pf::Object>&)
{
    ZV_ASSERT(indexOfRequest(request) < m_requests.size(), "Unexpected request");
    pf::Ref<pf::Object> keep = shared_from_this();
    std::vector<pf::Ref<FileListItem>> inserted;
    inserted.reserve(newItems.size());
    // The whole batch is stored and watched before anything is told, so an observer that reads
    // searchResults finds all the new items there. Equal items are not filtered out; tell spreads
    // them over rounds.
    for (const pf::Ref<RVRepositoryItem>& repositoryItem : newItems)
    {
        pf::Ref<FileListItem> item = FileListItem::fileListItemForRepositoryItem(repositoryItem);
        if (!item)
            continue;
        inserted.push_back(item);
        m_searchResults.push_back(item);
        subscribeItemToKQueueIfNeeded(item);
    }
    tell({}, inserted);
}

void SearchResultsDirectoryViewItem::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    finishRequest(request);
}

void SearchResultsDirectoryViewItem::requestFailed(RVRequest& request, const ZVError&, const pf::Ref<pf::Object>&)
{
    // What was found stays; nothing is shown to the user.
    finishRequest(request);
}

void SearchResultsDirectoryViewItem::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>&)
{
    finishRequest(request);
}

// ---------------------------------------------------------------------------
// Repositories coming and going

void SearchResultsDirectoryViewItem::repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository& repository,
                                                                      size_t)
{
    // Once the last search has ended, a new repository has to wait for the next startSearch.
    if (!isSearching())
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    startRequestForRepository(repository);
}

void SearchResultsDirectoryViewItem::repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository& repository,
                                                                        size_t)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    for (size_t i = 0; i < m_requests.size(); ++i)
        if (m_requests[i].repository == &repository)
        {
            // Terminated while the list still holds its reference. The break below matters, as
            // finishRequestAtIndex erases from the vector being walked.
            m_requests[i].request->terminate();
            finishRequestAtIndex(i);
            break;
        }
    std::vector<pf::Ref<FileListItem>> removed;
    std::vector<pf::Ref<FileListItem>> kept;
    kept.reserve(m_searchResults.size());
    // Splits by repository address and keeps the arrival order on both sides. Results of a search
    // that ended earlier go too, so this runs even when no request matched.
    for (const pf::Ref<FileListItem>& item : m_searchResults)
        (item->repository() == &repository ? removed : kept).push_back(item);
    for (const pf::Ref<FileListItem>& item : removed)
        unsubscribeItemFromKQueueIfNeeded(*item);
    m_searchResults.swap(kept);
    tell(removed, {});
}

// ---------------------------------------------------------------------------
// Contents

FileListItemSet SearchResultsDirectoryViewItem::directoryContents() const
{
    return FileListItemSet(m_searchResults.begin(), m_searchResults.end());
}

std::vector<pf::Ref<AbstractDirectoryViewItem>> SearchResultsDirectoryViewItem::directoriesPath()
{
    return {std::static_pointer_cast<AbstractDirectoryViewItem>(shared_from_this())};
}

void SearchResultsDirectoryViewItem::insertFile(const pf::Ref<FileListItem>&)
{
    ZVAssert(__func__, __FILE__, "New items cannot be added manually to search results");
}

void SearchResultsDirectoryViewItem::deleteFile(const pf::Ref<FileListItem>& item)
{
    auto it = item ? std::find_if(m_searchResults.begin(), m_searchResults.end(),
                                  [&](const pf::Ref<FileListItem>& held) { return held->isEqualToFileListItem(*item); })
                   : m_searchResults.end();
    ZV_ASSERT(it != m_searchResults.end(), "Cannot delete file if it is not in contents");
    pf::Ref<pf::Object> keep = shared_from_this();
    // The very object when it is held (a repository may report equal items).
    auto same = std::find(m_searchResults.begin(), m_searchResults.end(), item);
    if (same != m_searchResults.end())
        it = same;
    const pf::Ref<FileListItem> held = *it;
    m_searchResults.erase(it);
    held->becomeNonExisting();
    // kqueueDataForItem matches the very object, so the held item is passed and not an equal one
    // from the caller.
    unsubscribeItemFromKQueueIfNeeded(*held);
    tell({held}, {});
}

// Puts each item into the first round whose set has no equal item yet. Inserting a, an equal a and
// b gives round 0 with a and b, and round 1 with the second a. Removed and inserted items are
// placed separately, so one round can carry both.
void SearchResultsDirectoryViewItem::tell(const std::vector<pf::Ref<FileListItem>>& removed,
                                          const std::vector<pf::Ref<FileListItem>>& inserted)
{
    std::vector<Told> rounds(1);
    auto place = [&rounds](const pf::Ref<FileListItem>& item, FileListItemSet Told::*side) {
        size_t k = 0;
        while (k < rounds.size() && (rounds[k].*side).count(item))
            ++k;
        if (k == rounds.size())
            rounds.emplace_back();
        (rounds[k].*side).insert(item);
    };
    for (const auto& item : removed)
        place(item, &Told::removed);
    for (const auto& item : inserted)
        place(item, &Told::inserted);
    for (Told& round : rounds)
        m_toTell.push_back(std::move(round));
    // A call made by an observer only queues its rounds, and the loop of the outer call tells them
    // in order. m_searchResults may therefore be ahead of the change being told.
    if (m_telling)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    // Resets the state on the way out even when an observer throws; rounds still queued are then
    // dropped, not told at the next call.
    struct Telling
    {
        SearchResultsDirectoryViewItem& self;
        ~Telling()
        {
            self.m_telling = false;
            self.m_toTell.clear();
        }
    } telling{*this};
    m_telling = true;
    while (!m_toTell.empty())
    {
        const Told next = std::move(m_toTell.front());
        m_toTell.pop_front();
        nofityObserversThatRemovedItemsInsertedItems(next.removed, next.inserted);
    }
}

// ---------------------------------------------------------------------------
// Watching local results

void SearchResultsDirectoryViewItem::watchRecord(const pf::Ref<SearchResultKQueueData>& record)
{
    // A multimap, because two results can have the same path. Each has its own record and its own
    // addPath, matched by one removePath later.
    m_kqueueData.emplace(record->path, record);
    if (m_zvKqueue)
        m_zvKqueue->addPath(record->path);
}

void SearchResultsDirectoryViewItem::unwatchRecord(const SearchResultKQueueData& record)
{
    auto range = m_kqueueData.equal_range(record.path);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.get() == &record)
        {
            // The erase may drop the last reference to the record, and its path with it, but
            // removePath still needs the path.
            const std::string path = record.path;
            m_kqueueData.erase(it);
            if (m_zvKqueue)
                m_zvKqueue->removePath(path);
            return;
        }
}

void SearchResultsDirectoryViewItem::subscribeItemToKQueueIfNeeded(const pf::Ref<FileListItem>& item)
{
    if (!item->isLocal())
        return;
    const std::string path = watchablePathOf(*item->repositoryItem());
    if (path.empty())
        return;
    auto record = pf::make<SearchResultKQueueData>();
    record->fileListItem = item;
    record->path = path;
    watchRecord(record);
}

void SearchResultsDirectoryViewItem::unsubscribeItemFromKQueueIfNeeded(const FileListItem& item)
{
    if (!item.isLocal())
        return;
    if (pf::Ref<SearchResultKQueueData> record = kqueueDataForItem(item))
        unwatchRecord(*record);
}

void SearchResultsDirectoryViewItem::unsubscribeAll()
{
    if (m_zvKqueue)
        for (const auto& entry : m_kqueueData)
            m_zvKqueue->removePath(entry.first);
    m_kqueueData.clear();
}

pf::Ref<SearchResultKQueueData> SearchResultsDirectoryViewItem::kqueueDataForPath(const std::string& path) const
{
    auto it = m_kqueueData.find(path);
    return it == m_kqueueData.end() ? nullptr : it->second;
}

pf::Ref<SearchResultKQueueData> SearchResultsDirectoryViewItem::kqueueDataForItem(const FileListItem& item) const
{
    const std::string& path = item.repositoryItem()->absolutePath();
    auto range = m_kqueueData.equal_range(path);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->fileListItem.get() == &item)
            return it->second;
    // Watched under a path it no longer has.
    for (const auto& entry : m_kqueueData)
        if (entry.second->fileListItem.get() == &item)
            return entry.second;
    return nullptr;
}

void SearchResultsDirectoryViewItem::zvKqueueReceivedEventWithFlagsForPath(ZVKqueue&, uint32_t flags,
                                                                          const std::string& path)
{
    const pf::Ref<SearchResultKQueueData> record = kqueueDataForPath(path);
    ZV_ASSERT(record != nullptr, "Should not recieve events for files not present in contents");
    pf::Ref<pf::Object> keep = shared_from_this();
    const pf::Ref<FileListItem> item = record->fileListItem;
    const RVRepositoryItem& current = *item->repositoryItem();
    const auto* local = dynamic_cast<const RVLocalRepository*>(current.repository());
    pf::Ref<RVRepositoryItem> fresh;
    if (local && pathEntryExists(current.absolutePath()))
        fresh = local->itemAtRelativePath(current.itemURI(), nullptr);
    if (!fresh)
    {
        // Gone (or no longer a plain file of the repository).
        deleteFile(item);
        return;
    }
    // The name current refers to the repository item being replaced here, so it is not used past
    // this line.
    item->setRepositoryItem(fresh);
    if (flags & (ZVKqueue::kNoteDelete | ZVKqueue::kNoteRename))
    {
        // Another file took the path (a save that replaces the file):
        // watch the new one.
        unwatchRecord(*record);
        const std::string newPath = watchablePathOf(*fresh);
        // With no watchable path the result stays in the list, read again but no longer watched.
        if (newPath.empty())
            return;
        // The path may change only while the record is out of the map: unwatchRecord looks it up
        // by that path, so key and path have to agree.
        record->path = newPath;
        watchRecord(record);
    }
}

// ---------------------------------------------------------------------------
// Background task

void SearchResultsDirectoryViewItem::beginBackgroundTask()
{
    // One task covers all the running searches; a second begin would overwrite the identifier
    // needed to end the first.
    if (m_backgroundTaskIdentifier != pf::Application::kInvalidBackgroundTask)
        return;
    m_backgroundTaskIdentifier = pf::Application::shared().beginBackgroundTaskWithExpirationHandler(nullptr);
}

void SearchResultsDirectoryViewItem::endBackgroundTask()
{
    if (m_backgroundTaskIdentifier == pf::Application::kInvalidBackgroundTask)
        return;
    pf::Application::shared().endBackgroundTask(m_backgroundTaskIdentifier);
    // The reset makes a repeated call do nothing, as when the destructor follows a finished
    // search.
    m_backgroundTaskIdentifier = pf::Application::kInvalidBackgroundTask;
}
