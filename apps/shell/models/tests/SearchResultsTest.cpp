// The search over every repository of an array: one request per
// repository, batches appended and told as inserted sets, the running
// state with its notifications and background task, repositories coming
// and going during a search, and local results watched on disk (deleted,
// replaced by a save, outside the repository's folder). Large and hostile
// inputs: many batches of one, a repository removed while its batch is
// told, a link loop in the documents folder.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/models/SearchResultsDirectoryViewItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/storage-client/model/RVLocalSearchRequest.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A repository whose searches the test drives: each request waits for the
// batches and the end the test gives it.
class ScriptedRepository : public RVRepository
{
public:
    ScriptedRepository(std::string id, std::u16string name) : RVRepository(std::move(id)), m_name(std::move(name)) {}
    std::u16string displayName() const override { return m_name; }
    // Records the request and the keywords and hands the request back without starting anything,
    // so the search stays running until the test reports an end. The reference kept in searches
    // lets a test look at a request after the search has let go of it.
    pf::Ref<RVRequest> requestSearchForKeywordsInName(const std::u16string& keywords, const Delegate& d,
                                                      const Info& info) override
    {
        auto request = pf::make<RVRequest>(d, info);
        searches.push_back(request);
        queries.push_back(keywords);
        return request;
    }
    // The item's name is what follows the last slash: "/sub/a" gives "a". Each call makes a new
    // object, so tests that find a result through such an item rely on comparison by repository
    // and URI, not by pointer.
    pf::Ref<RVRepositoryItem> item(const std::string& uri)
    {
        return pf::make<RVLocalRepositoryItem>(this, uri, RVUtf16(uri.substr(uri.rfind('/') + 1)),
                                               RVLocalRepositoryItem::FileAttributes{}, "public.plain-text",
                                               std::string(), false);
    }
    // Reports one batch on a request; without an index it is the latest one. The search hears it
    // directly, before this call returns.
    void batch(const std::vector<std::string>& uris, size_t request = SIZE_MAX)
    {
        std::vector<pf::Ref<RVRepositoryItem>> items;
        for (const auto& u : uris)
            items.push_back(item(u));
        at(request)->notifyDelegateThatRequestFoundNewItems(items);
    }
    // SIZE_MAX stands for the latest request. At least one search must have been started.
    const pf::Ref<RVRequest>& at(size_t request) { return request == SIZE_MAX ? searches.back() : searches[request]; }
    std::vector<pf::Ref<RVRequest>> searches;
    std::vector<std::u16string> queries;

private:
    std::u16string m_name;
};

// Sorted, so the text does not depend on the order in which the set yields its items:
// "A:/r1,A:/r2".
std::string uris(const FileListItemSet& set)
{
    std::vector<std::string> n;
    for (const auto& i : set)
        n.push_back(i->repository()->repositoryID() + ":" + i->itemURI());
    std::sort(n.begin(), n.end());
    std::string out;
    for (const auto& s : n)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

// Writes file changes and state changes into one string, so that the tests can check how the two
// kinds of notification interleave.
class SearchLog : public DirectoryViewItemObserver, public ZVKeyValueObserver
{
public:
    void directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem&, const FileListItemSet& removed,
                                            const FileListItemSet& inserted) override
    {
        ++told;
        log += "-{" + uris(removed) + "} +{" + uris(inserted) + "};";
        // Runs inside the notification, after the entry is written. A test can thus change the
        // array while the search is still telling its observers.
        if (onTold)
            onTold(removed, inserted);
    }
    // Each change of the state is told twice, before as "will" and after as "did".
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        log += std::string(prior ? "will " : "did ") + keyPath + ";";
    }
    std::string take()
    {
        std::string out;
        out.swap(log);
        return out;
    }
    std::string log;
    // Counts the file notifications over the whole test; take() does not reset it.
    size_t told = 0;
    std::function<void(const FileListItemSet&, const FileListItemSet&)> onTold;
};

class SearchTest : public ::testing::Test
{
public:
    // The array holds plain pointers to the repositories and the search one to the array, so both
    // are set up before it.
    void SetUp() override
    {
        a = std::make_unique<ScriptedRepository>("A", u"Alpha");
        b = std::make_unique<ScriptedRepository>("B", u"Beta");
        array.insertRepository(a.get());
        array.insertRepository(b.get());
        search = SearchResultsDirectoryViewItem::initWithRepositoriesArray(&array);
        search->addObserver(&log);
        search->addKeyValueObserver(&log);
    }
    // The observers are taken out while the log still exists, and the search is released before
    // the array and the repositories it refers to.
    void TearDown() override
    {
        search->removeObserver(&log);
        search->removeKeyValueObserver(&log);
        search.reset();
    }
    // Keeps the order in which the results are held, unlike uris(), which sorts.
    std::string results() const
    {
        std::string out;
        for (const auto& r : search->searchResults())
            out += (out.empty() ? "" : ",") + r->repository()->repositoryID() + ":" + r->itemURI();
        return out;
    }
    ShellHome home;
    std::unique_ptr<ScriptedRepository> a, b;
    MutableRepositoriesArray array;
    pf::Ref<SearchResultsDirectoryViewItem> search;
    SearchLog log;
};

// A query needs at least one character that is no white space, where no-break, ideographic and
// line separator spaces count as white space too, and at most 1024 UTF-16 units. Surrounding
// blanks do no harm.
TEST(SearchQuery, Validity)
{
    const struct
    {
        std::u16string query;
        bool valid;
    } cases[] = {
        {u"", false},
        {u"   ", false},
        {u"\n\t\n", false},
        {u"\u00a0\u3000\u2028", false},
        {u"  a  ", true},
        {u"x", true},
        {std::u16string(1024, u'q'), true},
        {std::u16string(1025, u'q'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, SearchResultsDirectoryViewItem::isSearchQueryValid(c.query)) << c.query.size();
}

TEST_F(SearchTest, BatchesAppendAndTheLastEndStopsTheSearch)
{
    // The results belong to no folder: there is no parent item, and the path consists of the
    // search alone.
    EXPECT_EQ(nullptr, search->parentFileItem());
    ASSERT_EQ(1u, search->directoriesPath().size());
    EXPECT_EQ(search, search->directoriesPath()[0]);

    search->startSearch(u"rep");
    // The start clears the old results inside the change of state, and tells it even when there
    // was nothing to clear.
    EXPECT_EQ("will isSearching;-{} +{};did isSearching;", log.take());
    EXPECT_TRUE(search->isSearching());
    EXPECT_TRUE(search->holdsBackgroundTask());
    ASSERT_EQ(1u, a->searches.size());
    ASSERT_EQ(1u, b->searches.size());
    EXPECT_EQ(u"rep", a->queries[0]);

    a->batch({"/r1", "/r2"});
    b->batch({"/x"});
    a->batch({"/r3"});
    EXPECT_EQ("-{} +{A:/r1,A:/r2};-{} +{B:/x};-{} +{A:/r3};", log.take());
    // Results stay in order of arrival across repositories: the second batch of A comes after that
    // of B.
    EXPECT_EQ("A:/r1,A:/r2,B:/x,A:/r3", results());
    EXPECT_EQ(4u, search->directoryContents().size());

    a->searches[0]->notifyDelegateThatRequestSucceeded();
    // One of two requests has ended, so the search goes on and no state change is told.
    EXPECT_TRUE(search->isSearching());
    EXPECT_EQ("", log.take());
    // A failure ends the last search like a completion; what was found stays.
    b->searches[0]->notifyDelegateThatRequestFailedWithError(RVClientError(1, u"down"));
    EXPECT_EQ("will isSearching;did isSearching;", log.take());
    EXPECT_FALSE(search->isSearching());
    EXPECT_FALSE(search->holdsBackgroundTask());
    EXPECT_EQ("A:/r1,A:/r2,B:/x,A:/r3", results());
    // Results are not added from outside; a report of an unknown request
    // is a programming error.
    EXPECT_THROW(search->insertFile(FileListItem::fileListItemForRepositoryItem(a->item("/new"))), CsException);
    RVRequest stranger;
    EXPECT_THROW(search->requestCompleted(stranger, nullptr), CsException);
    // Deleting something that is not among the results is an error, not a quiet no-op.
    EXPECT_THROW(search->deleteFile(FileListItem::fileListItemForRepositoryItem(a->item("/absent"))), CsException);
}

TEST_F(SearchTest, ANewSearchEndsTheRunningOnesAndClearsEvenWhenBlank)
{
    search->startSearch(u"rep");
    a->batch({"/r1"});
    // Held on to, so that its state can be checked after the results are cleared.
    const pf::Ref<FileListItem> first = search->searchResults()[0];
    log.take();
    search->startSearch(u"   ");
    // Terminated: no report reaches the search any more.
    EXPECT_EQ(nullptr, a->searches[0]->delegate());
    EXPECT_TRUE(a->searches[0]->isCanceled());
    // Two nested changes: the outer pair belongs to the new search, the inner one to the end of
    // the running requests. The results are cleared between the inner and the outer "did".
    EXPECT_EQ("will isSearching;will isSearching;did isSearching;-{A:/r1} +{};did isSearching;", log.take());
    EXPECT_FALSE(search->isSearching());
    EXPECT_FALSE(search->holdsBackgroundTask());
    // The query is kept as it was given, blanks included, though it starts no request.
    EXPECT_EQ(u"   ", search->searchQuery());
    EXPECT_EQ(1u, a->searches.size()); // nothing searched for blanks
    EXPECT_EQ("", results());
    EXPECT_TRUE(first->exists()); // cleared results are not marked gone

    // Idle: an added repository starts nothing.
    ScriptedRepository c("C", u"Gamma");
    array.insertRepository(&c, 1);
    EXPECT_TRUE(c.searches.empty());
    // The array holds only a pointer, so this local repository must leave it before the test ends.
    array.removeRepository(&c);
    log.take();
}

TEST_F(SearchTest, RepositoriesAddedAndRemovedDuringASearch)
{
    search->startSearch(u"q");
    a->batch({"/a1"});
    b->batch({"/b1", "/b2"});
    ScriptedRepository c("C", u"Gamma");
    // A repository that joins while a search runs is asked for the current query at once.
    array.insertRepository(&c);
    ASSERT_EQ(1u, c.searches.size());
    EXPECT_EQ(u"q", c.queries[0]);
    EXPECT_EQ(3u, search->requests().size());
    c.batch({"/c1"});
    const pf::Ref<FileListItem> b1 = search->searchResults()[1];
    log.take();

    // B's request and its results go in one notification.
    array.removeRepository(b.get());
    EXPECT_EQ("-{B:/b1,B:/b2} +{};", log.take());
    EXPECT_EQ(nullptr, b->searches[0]->delegate());
    EXPECT_EQ("A:/a1,C:/c1", results());
    EXPECT_TRUE(b1->exists());
    EXPECT_EQ(2u, search->requests().size());

    // The last one's removal ends the search.
    a->searches[0]->notifyDelegateThatRequestSucceeded();
    array.removeRepository(&c);
    EXPECT_EQ("will isSearching;did isSearching;-{C:/c1} +{};", log.take());
    EXPECT_FALSE(search->isSearching());
    EXPECT_FALSE(search->holdsBackgroundTask());
    // Moves change nothing.
    array.insertRepository(b.get(), 0);
    array.moveRepository(0, 1);
    EXPECT_EQ("", log.take());
}

TEST_F(SearchTest, CancelDuplicatesAndDeletion)
{
    search->startSearch(u"q");
    // A repository reporting one item twice keeps both; each told set
    // names all it holds.
    a->batch({"/d", "/d", "/e"});
    EXPECT_EQ("A:/d,A:/d,A:/e", results());
    // A set cannot hold an equal item twice, so the batch of three is told in two parts: first /d
    // and /e, then the second /d.
    EXPECT_EQ("will isSearching;-{} +{};did isSearching;-{} +{A:/d,A:/e};-{} +{A:/d};", log.take());
    // Cancelling only asks the requests to stop. The search counts as running until both have
    // reported.
    search->cancelSearch();
    EXPECT_TRUE(a->searches[0]->isCanceled());
    EXPECT_TRUE(search->isSearching()); // until each reports
    a->searches[0]->notifyDelegateThatRequestCancelled();
    b->searches[0]->notifyDelegateThatRequestCancelled();
    EXPECT_FALSE(search->isSearching());
    log.take();

    const pf::Ref<FileListItem> e = search->searchResults()[2];
    // The item passed in is a new object equal to the held one. The held one is found through it
    // and marked as gone, which clearing the results does not do.
    search->deleteFile(FileListItem::fileListItemForRepositoryItem(a->item("/e")));
    EXPECT_EQ("-{A:/e} +{};", log.take());
    EXPECT_FALSE(e->exists());
    search->startSearch(u"next");
    // The double /d again takes two notifications. There is only one pair of state notices,
    // because no request was running that had to be ended first.
    EXPECT_EQ("will isSearching;-{A:/d} +{};-{A:/d} +{};did isSearching;", log.take());
}

TEST_F(SearchTest, ManyBatchesOfOneAndARepositoryRemovedWhileItsBatchIsTold)
{
    search->startSearch(u"q");
    log.take();
    const size_t n = 50000;
    for (size_t i = 0; i < n; ++i)
        a->batch({"/f" + std::to_string(i)});
    EXPECT_EQ(n, search->searchResults().size());
    // One notification for the clearing at the start and one for each of the 50,000 batches.
    EXPECT_EQ(n + 1, log.told);

    // B goes while its first batch is being told: the removal waits until
    // every observer heard the batch, then drops what B brought.
    SearchLog second;
    // Registered after the first observer and so told after it. Its log shows the batch ahead of
    // the removal, although the first observer caused the removal before this one had heard the
    // batch.
    search->addObserver(&second);
    // The check for an empty set comes first: the notice of the removal itself inserts nothing, so
    // the hook neither reads a missing element nor removes B again.
    log.onTold = [&](const FileListItemSet&, const FileListItemSet& inserted) {
        if (!inserted.empty() && (*inserted.begin())->repository() == b.get())
            array.removeRepository(b.get());
    };
    log.take();
    b->batch({"/g1", "/g2"});
    EXPECT_EQ("-{} +{B:/g1,B:/g2};-{B:/g1,B:/g2} +{};", log.take());
    EXPECT_EQ("-{} +{B:/g1,B:/g2};-{B:/g1,B:/g2} +{};", second.take());
    EXPECT_EQ(n, search->searchResults().size());
    EXPECT_EQ(nullptr, b->searches[0]->delegate());
    log.onTold = nullptr;
    // The second observer is a local variable and has to be taken out before it is destroyed.
    search->removeObserver(&second);
    search->startSearch(u"");
    EXPECT_TRUE(search->searchResults().empty());
}

// Runs the main loop (real time) until the condition holds or 20 seconds
// pass.
bool spinUntil(const std::function<bool()>& done)
{
    // 2000 rounds of at most 0.01 seconds make up the 20 seconds. The condition is checked before
    // each round, so one that already holds costs no wait; the last check tells success from
    // running out of time.
    for (int i = 0; i < 2000 && !done(); ++i)
        pf::RunLoop::main().runOnce(0.01);
    return done();
}

// Makes missing folders first. The unnamed stream closes at the end of the statement, so the bytes
// are written before the caller goes on.
void searchTestWrite(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Joins the local searches' threads so that all they found waits on the
// main loop.
void joinLocalSearches(const SearchResultsDirectoryViewItem& search)
{
    // Requests of other kinds have no thread to join and are passed over.
    for (const auto& r : search.requests())
        if (auto* local = dynamic_cast<RVLocalSearchRequest*>(r.request.get()))
            local->join();
}

class LocalSearchTest : public ::testing::Test
{
public:
    // Of the three files in the documents folder two have "report" in their names. The fourth file
    // matches as well but lies outside that folder.
    void SetUp() override
    {
        root = home.root + "/Documents";
        searchTestWrite(root + "/Report one.txt", "1");
        searchTestWrite(root + "/sub/report two.txt", "22");
        searchTestWrite(root + "/sub/other.txt", "x");
        searchTestWrite(home.root + "/outside/report outside.txt", "o");
        local = std::make_unique<RVLocalRepository>("local", root);
        array.insertRepository(local.get());
        search = SearchResultsDirectoryViewItem::initWithRepositoriesArray(&array);
        search->addObserver(&log);
    }
    void TearDown() override
    {
        search->removeObserver(&log);
        search.reset();
    }
    // After the join the findings still wait on the main loop, so the loop must run until the
    // search has ended. The log is then emptied, leaving only later changes for the test.
    void runSearch(const std::u16string& query)
    {
        search->startSearch(query);
        joinLocalSearches(*search);
        ASSERT_TRUE(spinUntil([&] { return !search->isSearching(); }));
        log.take();
    }
    // Null when no result has that URI, for instance after its file was deleted.
    pf::Ref<FileListItem> result(const std::string& uri)
    {
        for (const auto& r : search->searchResults())
            if (r->itemURI() == uri)
                return r;
        return nullptr;
    }
    ShellHome home;
    std::string root;
    std::unique_ptr<RVLocalRepository> local;
    MutableRepositoriesArray array;
    pf::Ref<SearchResultsDirectoryViewItem> search;
    SearchLog log;
};

TEST_F(LocalSearchTest, DeletedResultsLeaveAndReplacedOnesAreReadAgain)
{
    // Upper case on purpose: the files are named "Report one" and "report two", and both are
    // found.
    runSearch(u"REPORT");
    ASSERT_EQ(2u, search->searchResults().size());
    EXPECT_EQ(2u, search->kqueueData().size());
    const pf::Ref<FileListItem> one = result("/Report one.txt");
    const pf::Ref<FileListItem> two = result("/sub/report two.txt");
    ASSERT_TRUE(one && two);

    // A save replacing the file: written beside it, renamed over it.
    searchTestWrite(root + "/sub/.report two.txt.new", "a longer text");
    fs::rename(root + "/sub/.report two.txt.new", root + "/sub/report two.txt");
    // The new text has 13 bytes where the old file had 2, so the size shows that the item was read
    // again.
    ASSERT_TRUE(spinUntil([&] { return two->size() == 13; }));
    EXPECT_EQ(two, result("/sub/report two.txt")); // the same object, read again
    EXPECT_EQ(1u, search->kqueueData().count(root + "/sub/report two.txt"));
    // The replacement was not told as a removal with a new insertion.
    EXPECT_EQ("", log.take());
    // Still watched: its deletion is seen.
    fs::remove(root + "/sub/report two.txt");
    // The rename put a different file under the same path. Seeing this deletion means that the
    // watch had moved over to the new file.
    ASSERT_TRUE(spinUntil([&] { return !two->exists(); }));
    EXPECT_EQ("-{local:/sub/report two.txt} +{};", log.take());
    EXPECT_EQ(1u, search->searchResults().size());
    EXPECT_EQ(1u, search->kqueueData().size());

    fs::remove(root + "/Report one.txt");
    ASSERT_TRUE(spinUntil([&] { return !one->exists(); }));
    EXPECT_EQ("-{local:/Report one.txt} +{};", log.take());
    EXPECT_TRUE(search->kqueueData().empty());
}

TEST_F(LocalSearchTest, OnlyResultsInsideTheRepositoryFolderAreWatched)
{
    fs::create_directory_symlink(home.root + "/outside", root + "/linked");
    search->startSearch(u"report");
    ASSERT_FALSE(search->requests().empty());
    // The running search's own request is needed here, because a report from an unknown one
    // throws.
    RVRequest& request = *search->requests()[0].request;
    // Items a repository might report: through a link, outside the
    // folder, a remote one.
    const std::vector<pf::Ref<RVRepositoryItem>> odd = {
        pf::make<RVLocalRepositoryItem>(local.get(), "/linked/report outside.txt", u"report outside.txt",
                                        RVLocalRepositoryItem::FileAttributes{}, "public.plain-text",
                                        root + "/linked/report outside.txt", true),
        pf::make<RVLocalRepositoryItem>(local.get(), "/../outside/report outside.txt", u"report outside.txt",
                                        RVLocalRepositoryItem::FileAttributes{}, "public.plain-text",
                                        home.root + "/outside/report outside.txt", true),
        pf::make<RVLocalRepositoryItem>(local.get(), "/Report one.txt", u"Report one.txt",
                                        RVLocalRepositoryItem::FileAttributes{}, "public.plain-text",
                                        home.root + "/outside/report outside.txt", true),
    };
    // Hands the items over as the request would. The third has a URI inside the folder but a file
    // path outside it, so it is the real path that decides about watching.
    search->requestProgressedWithNewItems(request, odd, nullptr);
    joinLocalSearches(*search);
    ASSERT_TRUE(spinUntil([&] { return !search->isSearching(); }));
    // The search itself never follows the link: two files found, the three
    // odd items held but none of them watched.
    EXPECT_EQ(5u, search->searchResults().size());
    // Only the two files the search found itself. The item behind the link has a path that begins
    // with the folder's name, so this count, not the prefix check below, rules it out.
    EXPECT_EQ(2u, search->kqueueData().size());
    // Finding the prefix at 0 means that the path starts with it. The added slash keeps a sibling
    // folder whose name merely begins the same from matching.
    for (const auto& entry : search->kqueueData())
        EXPECT_EQ(0u, entry.first.rfind(root + "/", 0)) << entry.first;
}

TEST_F(LocalSearchTest, ALinkLoopEndsTheWalk)
{
    // Both links lead back to the documents folder, one by a relative and one by an absolute
    // target. A walk that followed them would meet the same files again under longer paths such as
    // "/sub/loop/Report one.txt".
    fs::create_directory_symlink("..", root + "/sub/loop");
    fs::create_directory_symlink(root, root + "/sub/back");
    searchTestWrite(root + "/sub/deeper/report three.txt", "3");
    runSearch(u"report");
    std::vector<std::string> found;
    for (const auto& r : search->searchResults())
        found.push_back(r->itemURI());
    // Sorted, so that the check does not depend on the order of the walk. Each of the three files
    // appears exactly once.
    std::sort(found.begin(), found.end());
    EXPECT_EQ((std::vector<std::string>{"/Report one.txt", "/sub/deeper/report three.txt", "/sub/report two.txt"}),
              found);
}

} // namespace
