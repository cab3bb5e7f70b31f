#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVKqueue.h"
#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/RepositoriesArray.h"
#include "apps/shell/neighbours/RVRequest.h"

// The key path of a search's running state.
extern const char* const SearchResultsDirectoryViewItemIsSearchingKeyPath; // "isSearching"

// A watched search result and the path it is watched under.
class SearchResultKQueueData : public pf::Object
{
public:
    pf::Ref<FileListItem> fileListItem;
    std::string path;
};

// The results of a name search over every repository of a repositories
// array, as a directory view item: one search runs per repository, found
// items are appended as they come and told to the observers as inserted
// sets. Repositories added while a search runs are searched too; a removed
// repository's search and results are dropped. Local results are watched:
// one deleted on disk leaves the results, one replaced by a save is read
// again and stays watched. A result is watched only when its path lies
// inside its repository's folder, reached without a symbolic link. Main
// thread.
class SearchResultsDirectoryViewItem : public AbstractDirectoryViewItem,
                                       public RVRequestDelegate,
                                       private RepositoriesArrayObserver,
                                       private ZVKqueueDelegate
{
public:
    // Queries longer than this (UTF-16 units) are not searched.
    static constexpr size_t kMaxQueryLength = 1024;

    // The array is not owned and must outlive the item; the item observes
    // it from here on.
    static pf::Ref<SearchResultsDirectoryViewItem> initWithRepositoriesArray(RepositoriesArray* array);
    explicit SearchResultsDirectoryViewItem(RepositoriesArray* array);
    ~SearchResultsDirectoryViewItem() override;

    // Some character left once white space and line ends are trimmed from
    // both ends, and no longer than kMaxQueryLength.
    static bool isSearchQueryValid(const std::u16string& query);

    // Ends the running searches, clears the results (told to the
    // observers) and, for a valid query, searches every repository for it.
    // The query is kept even when invalid.
    void startSearch(const std::u16string& query);
    // Every running search is cancelled; each ends when it reports so.
    void cancelSearch();
    bool isSearching() const { return !m_requests.empty(); }
    const std::u16string& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const std::u16string& query) { m_searchQuery = query; }

    FileListItemSet directoryContents() const override;
    // The results in arrival order.
    const std::vector<pf::Ref<FileListItem>>& searchResults() const { return m_searchResults; }
    bool isEmpty() const override { return m_searchResults.empty(); }
    std::vector<pf::Ref<AbstractDirectoryViewItem>> directoriesPath() override;
    // Results come only from the searches: a programming error.
    void insertFile(const pf::Ref<FileListItem>& item) override;
    void deleteFile(const pf::Ref<FileListItem>& item) override;

    // The running searches, in the order they were started, with their
    // repositories.
    struct RunningSearch
    {
        pf::Ref<RVRequest> request;
        RVRepository* repository;
    };
    const std::vector<RunningSearch>& requests() const { return m_requests; }
    // The watched results by path.
    const std::multimap<std::string, pf::Ref<SearchResultKQueueData>>& kqueueData() const { return m_kqueueData; }
    bool holdsBackgroundTask() const { return m_backgroundTaskIdentifier != 0; }

    bool responds(const char*) const override { return true; }
    void requestProgressedWithNewItems(RVRequest& request, const std::vector<pf::Ref<RVRepositoryItem>>& newItems,
                                       const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

    // The watcher's report (public for the checks that play one).
    void zvKqueueReceivedEventWithFlagsForPath(ZVKqueue& queue, uint32_t flags, const std::string& path) override;

private:
    void repositoriesArrayAddedRepository(RepositoriesArray& array, RVRepository& repository, size_t index) override;
    void repositoriesArrayRemovedRepository(RepositoriesArray& array, RVRepository& repository, size_t index) override;
    void repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository&, size_t, size_t) override {}

    void startRequestForRepository(RVRepository& repository);
    void terminateAllRequests();
    void finishRequestAtIndex(size_t index);
    size_t indexOfRequest(const RVRequest& request) const;
    void finishRequest(RVRequest& request);
    void subscribeItemToKQueueIfNeeded(const pf::Ref<FileListItem>& item);
    void unsubscribeItemFromKQueueIfNeeded(const FileListItem& item);
    void unsubscribeAll();
    pf::Ref<SearchResultKQueueData> kqueueDataForPath(const std::string& path) const;
    pf::Ref<SearchResultKQueueData> kqueueDataForItem(const FileListItem& item) const;
    void watchRecord(const pf::Ref<SearchResultKQueueData>& record);
    void unwatchRecord(const SearchResultKQueueData& record);
    void beginBackgroundTask();
    void endBackgroundTask();
    // Tells the observers; a change told while they are being told waits
    // until they are done. Equal items (a repository may report one twice)
    // are told in separate rounds so that each set holds all it names.
    void tell(const std::vector<pf::Ref<FileListItem>>& removed, const std::vector<pf::Ref<FileListItem>>& inserted);

    RepositoriesArray* m_repoArray;
    std::vector<RunningSearch> m_requests;
    std::vector<pf::Ref<FileListItem>> m_searchResults;
    std::multimap<std::string, pf::Ref<SearchResultKQueueData>> m_kqueueData;
    std::u16string m_searchQuery;
    std::unique_ptr<ZVKqueue> m_zvKqueue;
    uint64_t m_backgroundTaskIdentifier = 0;
    struct Told
    {
        FileListItemSet removed;
        FileListItemSet inserted;
    };
    std::deque<Told> m_toTell;
    bool m_telling = false;
};
