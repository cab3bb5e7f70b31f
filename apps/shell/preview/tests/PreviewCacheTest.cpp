// The preview cache against a virtual clock: fetch and its dirty rule,
// store and replace, delete, the watermarks and least-recently-used
// pruning, repairs by reconciliation (missing files, unreferenced files,
// damaged rows), cancellation before the operation starts, limits of the
// active cache, vacuum, and indexes that are damaged or not a store.
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfSqlStore.h"
#include "platform/ui/PfImagePng.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <future>

namespace preview_test {

namespace fs = std::filesystem;

// An item whose dates and size a test chooses (none when absent).
class CacheItem : public RVRepositoryItem
{
public:
    CacheItem(RVRepository* r, const std::string& uri, double created, double modified, std::optional<uint64_t> size)
        : RVRepositoryItem(r, uri), m_created(created), m_modified(modified), m_size(size)
    {
    }
    double fileCreationDate() const override { return m_created; }
    double fileModificationDate() const override { return m_modified; }
    uint64_t fileSize() const override { return m_size.value_or(0); }
    bool hasFileSize() const override { return m_size.has_value(); }

private:
    double m_created, m_modified;
    std::optional<uint64_t> m_size;
};

class PreviewCache : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.setWallDate(1700000000);
        clock.install();
        dir = home.root + "/PreviewCache";
        repository = std::make_unique<RVLocalRepository>("repo", home.root);
    }
    void TearDown() override
    {
        cache.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    PreviewCacheManager& open(uint32_t high = PreviewCacheManager::kDefaultHighWatermark,
                              uint32_t low = PreviewCacheManager::kDefaultLowWatermark,
                              uint32_t fileMax = PreviewCacheManager::kDefaultFileMaxSize)
    {
        cache.reset();
        cache = std::make_unique<PreviewCacheManager>(dir);
        cache->setCacheSizeHighWatermark(high);
        cache->setCacheSizeLowWatermark(low);
        cache->setCacheFileMaxSize(fileMax);
        cache->activate();
        return *cache;
    }
    pf::Ref<RVRepositoryItem> item(const std::string& uri, double modified = 100,
                                   std::optional<uint64_t> size = 10, double created = 50)
    {
        return pf::make<CacheItem>(repository.get(), uri, created, modified, size);
    }
    std::shared_ptr<Outcome> fetch(const pf::Ref<RVRepositoryItem>& i)
    {
        auto o = std::make_shared<Outcome>();
        cache->requestCachedPreviewForItem(i, o, nullptr);
        EXPECT_TRUE(o->wait());
        return o;
    }
    std::shared_ptr<Outcome> store(const pf::Ref<RVRepositoryItem>& i, const pf::ImageRef& image)
    {
        auto o = std::make_shared<Outcome>();
        cache->requestStorePreview(image, i, o, nullptr);
        EXPECT_TRUE(o->wait());
        return o;
    }
    // Lets the queue finish (a prune queued by a store).
    void drain()
    {
        cache->operationQueue()->waitUntilAllOperationsAreFinished();
        pf::RunLoop::main().runUntilIdle();
    }
    std::vector<std::string> images() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir + "/images"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static PreviewResponse* responseOf(const Outcome& o) { return dynamic_cast<PreviewResponse*>(o.response.get()); }
    std::vector<std::vector<pf::Value>> rows(const std::string& sql)
    {
        std::unique_ptr<pf::SqlStore> s = pf::SqlStore::open(dir + "/index.sqlite3", PreviewCacheManager::storeModel());
        return s->query(sql);
    }

    ShellHome home;
    pf::VirtualClock clock;
    std::string dir;
    std::unique_ptr<RVLocalRepository> repository;
    std::unique_ptr<PreviewCacheManager> cache;
};

TEST_F(PreviewCache, FetchStoreReplaceAndTheDirtyRule)
{
    open();
    auto never = fetch(item("/a.png"));
    ASSERT_EQ(Outcome::Completed, never->state);
    ASSERT_TRUE(responseOf(*never));
    EXPECT_FALSE(responseOf(*never)->image());
    EXPECT_TRUE(responseOf(*never)->isDirty()) << "never stored: dirty";

    EXPECT_EQ(Outcome::Completed, store(item("/a.png"), solidImage(20, 10))->state);
    ASSERT_EQ(1u, images().size());
    const std::string first = images()[0];
    EXPECT_EQ(".png", first.substr(first.size() - 4));
    EXPECT_EQ(uint64_t(fs::file_size(dir + "/images/" + first)), cache->totalImageDataSize());

    struct Case
    {
        double modified;
        std::optional<uint64_t> size;
        double created;
        bool dirty;
    };
    const Case cases[] = {
        {100, 10, 50, false},          // unchanged
        {101, 10, 50, true},           // modified
        {100, 11, 50, true},           // resized
        {100, 10, 51, true},           // made again
        {0, 10, 50, false},            // no date on the item: no change
        {100, std::nullopt, 50, false}, // no size on the item
    };
    for (const Case& c : cases)
    {
        auto o = fetch(item("/a.png", c.modified, c.size, c.created));
        ASSERT_EQ(Outcome::Completed, o->state);
        ASSERT_TRUE(responseOf(*o)->image()) << "the old picture is returned";
        EXPECT_EQ(20, responseOf(*o)->image()->bitmap()->width());
        EXPECT_EQ(c.dirty, responseOf(*o)->isDirty()) << c.modified << " " << c.created;
    }
    // A stored item without a size: any size on the item is no change.
    store(item("/b.png", 100, std::nullopt), solidImage(4, 4));
    EXPECT_FALSE(responseOf(*fetch(item("/b.png", 100, 12345)))->isDirty());

    // Stored again: a new file, one entry, the old file gone.
    store(item("/a.png", 200), solidImage(30, 10));
    EXPECT_EQ(1u, rows("SELECT COUNT(*) FROM PreviewCacheItem WHERE itemID = '/a.png'")[0][0].toInt());
    const std::vector<std::string> now = images();
    EXPECT_EQ(2u, now.size());
    EXPECT_EQ(now.end(), std::find(now.begin(), now.end(), first));
    EXPECT_EQ(30, responseOf(*fetch(item("/a.png", 200)))->image()->bitmap()->width());

    // Deleted: the entry and its file go; deleting again succeeds.
    auto gone = std::make_shared<Outcome>();
    cache->requestDeletePreviewForItem(item("/a.png"), gone, nullptr);
    ASSERT_TRUE(gone->wait());
    EXPECT_EQ(Outcome::Completed, gone->state);
    EXPECT_EQ(1u, images().size());
    EXPECT_FALSE(responseOf(*fetch(item("/a.png")))->image());
    auto again = std::make_shared<Outcome>();
    cache->requestDeletePreviewForItem(item("/a.png"), again, nullptr);
    ASSERT_TRUE(again->wait());
    EXPECT_EQ(Outcome::Completed, again->state);
}

TEST_F(PreviewCache, WatermarksPruneLeastRecentlyUsed)
{
    const uint64_t s = pf::UIImagePNGRepresentation(solidImage(40, 40)).size();
    ASSERT_GT(s, 0u);
    // High at exactly three pictures, low just above two.
    open(uint32_t(3 * s), uint32_t(2 * s + 1));
    for (const char* uri : {"/a", "/b", "/c"})
    {
        clock.advance(10);
        store(item(uri), solidImage(40, 40));
    }
    drain();
    EXPECT_EQ(3 * s, cache->totalImageDataSize());
    EXPECT_FALSE(cache->hasPendingPruneOperation());
    EXPECT_EQ(3u, images().size()) << "exactly at the high watermark: no prune";
    clock.advance(10);
    fetch(item("/a")); // /a is now the most recently used of the three
    clock.advance(10);
    store(item("/d"), solidImage(40, 40)); // one picture above
    drain();
    // Oldest first: /b, then /c; below the low watermark after two.
    EXPECT_EQ(2 * s, cache->totalImageDataSize());
    EXPECT_EQ(2u, images().size());
    EXPECT_TRUE(responseOf(*fetch(item("/a")))->image());
    EXPECT_TRUE(responseOf(*fetch(item("/d")))->image());
    EXPECT_FALSE(responseOf(*fetch(item("/b")))->image());
    EXPECT_FALSE(responseOf(*fetch(item("/c")))->image());
}

TEST_F(PreviewCache, ReconciliationRepairs)
{
    open();
    store(item("/a"), solidImage(8, 8));
    store(item("/b"), solidImage(8, 8));
    const std::vector<std::string> names = images();
    ASSERT_EQ(2u, names.size());
    // A file removed behind the cache's back: the fetch drops the entry.
    const std::string aName =
        shell_text::utf8(rows("SELECT fileName FROM PreviewCacheItem WHERE itemID = '/a'")[0][0].string());
    fs::remove(dir + "/images/" + aName);
    auto o = fetch(item("/a"));
    EXPECT_FALSE(responseOf(*o)->image());
    EXPECT_TRUE(responseOf(*o)->isDirty());
    EXPECT_EQ(0u, rows("SELECT COUNT(*) FROM PreviewCacheItem WHERE itemID = '/a'")[0][0].toInt());
    // /b's file gone too: the next store finds the running total wrong and
    // takes the true one.
    fs::remove(dir + "/images/" +
               shell_text::utf8(rows("SELECT fileName FROM PreviewCacheItem WHERE itemID = '/b'")[0][0].string()));
    store(item("/c"), solidImage(9, 9));
    ASSERT_EQ(1u, images().size());
    EXPECT_EQ(uint64_t(fs::file_size(dir + "/images/" + images()[0])), cache->totalImageDataSize());
    auto removed = std::make_shared<Outcome>();
    cache->requestDeletePreviewForItem(item("/c"), removed, nullptr);
    ASSERT_TRUE(removed->wait());
    EXPECT_EQ(0u, cache->totalImageDataSize());
    store(item("/b"), solidImage(8, 8));

    // A stray file, a zero-byte picture behind an entry and damaged rows,
    // found at the next opening.
    cache.reset();
    ShellHome::write(dir + "/images/stray.png", "x");
    ShellHome::write(dir + "/x.png", "outside the images folder");
    struct stat before;
    ASSERT_EQ(0, ::stat((dir + "/x.png").c_str(), &before));
    {
        std::unique_ptr<pf::SqlStore> s = pf::SqlStore::open(dir + "/index.sqlite3", PreviewCacheManager::storeModel());
        ShellHome::write(dir + "/images/empty.png", "");
        s->execute("INSERT INTO PreviewCacheItem (cacheContext, itemID, fileName, fileSize) VALUES "
                   "('repo', '/e', 'empty.png', -5), ('repo', '/up', '../x.png', NULL), "
                   "('repo', '/sub', 'a/b.png', 3), (NULL, NULL, NULL, NULL), ('repo', '/n', X'00', 1)");
    }
    open();
    auto e = fetch(item("/e"));
    EXPECT_FALSE(responseOf(*e)->image()) << "an unreadable picture is no preview";
    drain();
    const std::vector<std::string> after = images();
    EXPECT_EQ(1u, after.size()) << "only /b's picture stays";
    EXPECT_EQ(uint64_t(fs::file_size(dir + "/images/" + after[0])), cache->totalImageDataSize());
    EXPECT_EQ(1, rows("SELECT COUNT(*) FROM PreviewCacheItem")[0][0].toInt());
    struct stat later;
    ASSERT_EQ(0, ::stat((dir + "/x.png").c_str(), &later)) << "a name with '..' is never touched";
    EXPECT_EQ(before.st_size, later.st_size);
    EXPECT_EQ(before.st_mtime, later.st_mtime);
}

TEST_F(PreviewCache, CancelBeforeTheOperationStarts)
{
    open();
    // The queue is held by an operation of its own until released.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    cache->operationQueue()->addOperation([released](pf::Operation&) { released.wait(); });
    auto o = std::make_shared<Outcome>();
    pf::Ref<PreviewCacheRequest> r = cache->requestCachedPreviewForItem(item("/a"), o, nullptr);
    EXPECT_TRUE(r->hasOperation());
    r->cancel();
    release.set_value();
    ASSERT_TRUE(o->wait());
    EXPECT_EQ(Outcome::Cancelled, o->state);
    EXPECT_EQ(1, o->reports);
    // After it has run, cancelling changes nothing.
    auto done = fetch(item("/a"));
    EXPECT_EQ(Outcome::Completed, done->state);
}

TEST_F(PreviewCache, LimitsOfTheActiveCacheStay)
{
    PreviewCacheManager& c = open(1000, 500, 2000);
    EXPECT_THROW(c.setCacheSizeHighWatermark(5), CsException);
    EXPECT_THROW(c.setCacheSizeLowWatermark(5), CsException);
    EXPECT_THROW(c.setCacheFileMaxSize(5), CsException);
    EXPECT_EQ(1000u, c.cacheSizeHighWatermark());
    EXPECT_EQ(500u, c.cacheSizeLowWatermark());
    EXPECT_EQ(2000u, c.cacheFileMaxSize());
    c.activate(); // a second call does nothing
    EXPECT_TRUE(c.isActive());
    auto queue = std::make_shared<pf::OperationQueue>(2);
    EXPECT_THROW(PreviewCacheManager(dir, queue), CsException);
}

TEST_F(PreviewCache, LargeDamagedOrForeignIndex)
{
    // 100,000 rows whose pictures do not exist: all dropped at opening.
    fs::create_directories(dir);
    {
        std::unique_ptr<pf::SqlStore> s = pf::SqlStore::open(dir + "/index.sqlite3", PreviewCacheManager::storeModel());
        s->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO PreviewCacheItem (cacheContext, itemID, fileName, fileSize, lastAccessDate) "
                   "SELECT 'repo', '/f' || i, 'p' || i || '.png', i - 50000, i FROM n");
    }
    const auto bigSize = fs::file_size(dir + "/index.sqlite3");
    open();
    auto o = fetch(item("/f7"));
    EXPECT_EQ(Outcome::Completed, o->state);
    EXPECT_EQ(0, rows("SELECT COUNT(*) FROM PreviewCacheItem")[0][0].toInt());
    // Beyond the file limit at the next opening: vacuumed.
    open(PreviewCacheManager::kDefaultHighWatermark, PreviewCacheManager::kDefaultLowWatermark, 4096);
    fetch(item("/f7"));
    EXPECT_LT(fs::file_size(dir + "/index.sqlite3"), bigSize / 4);

    // Not a store at all: made anew, and it works.
    cache.reset();
    ShellHome::write(dir + "/index.sqlite3", std::string(5000, 'z'));
    open();
    EXPECT_EQ(Outcome::Completed, store(item("/a"), solidImage(5, 5))->state);
    EXPECT_TRUE(responseOf(*fetch(item("/a")))->image());

    // A store that cannot be opened even made anew (a folder in its place):
    // requests fail with that error, nothing is written.
    cache.reset();
    fs::remove_all(dir);
    fs::create_directories(dir + "/index.sqlite3/inside");
    open();
    auto failed = store(item("/a"), solidImage(5, 5));
    EXPECT_EQ(Outcome::Failed, failed->state);
    EXPECT_TRUE(cache->openError());
    EXPECT_EQ(Outcome::Failed, fetch(item("/a"))->state);
}

} // namespace preview_test
