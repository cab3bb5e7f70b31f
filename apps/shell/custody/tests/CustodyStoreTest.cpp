// The custody's stores: migration of a store one version per step with the
// backups beside it (read back with the sqlite3 program), the document
// cache's lookups, sizes, pruning and damaged stores, and the bundle zip
// (read back with Python's zipfile).
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/helpers/ZVMigrationManager.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/PfUserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the sqlite3 program prints for a query.
std::string sqlite3Output(const std::string& dir, const std::vector<std::string>& args)
{
    const std::string out = dir + "/sqlite3.out";
    ::unlink(out.c_str());
    std::vector<std::string> argv{"sqlite3"};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(0, zvtest::runCommand(argv, out));
    return zvtest::readFile(out);
}

// A model of three versions: 1 has a table of names, 2 adds a size column,
// 3 fills it.
pf::SqlModel testModel(int version)
{
    pf::SqlModel m;
    m.name = "Sample";
    m.version = version;
    m.creationSql = version == 1 ? "CREATE TABLE Thing (name TEXT)" : "CREATE TABLE Thing (name TEXT, size INTEGER)";
    m.steps.push_back({1, 2, "ALTER TABLE Thing ADD COLUMN size INTEGER", nullptr});
    m.steps.push_back({2, 3, "UPDATE Thing SET size = length(name)", nullptr});
    return m;
}

void makeStoreAt(const std::string& path, int version)
{
    auto store = pf::SqlStore::open(path, testModel(1));
    store->execute("INSERT INTO Thing (name) VALUES (?)", {pf::Value(u"kept")});
    store.reset();
    if (version > 1)
    {
        pf::SqlModel m = testModel(version);
        pf::SqlStore::open(path, m);
    }
}

TEST(ZVMigrationManager, NewStoresAndStoresAtTheirVersion)
{
    const std::string dir = zvtest::makeTempDir("migration");
    const pf::SqlModel model = testModel(3);
    // A missing and an empty file are both new stores, written before the
    // store is handed out.
    for (const bool empty : {false, true})
    {
        const std::string path = dir + (empty ? "/empty.sqlite3" : "/missing.sqlite3");
        if (empty)
            writeFile(path, "");
        ZVError error;
        auto store = ZVMigrationManager::managedObjectContextFromStorePath(path, &model, &error);
        ASSERT_TRUE(store) << path;
        EXPECT_TRUE(error.domain.empty());
        EXPECT_EQ("3\n", sqlite3Output(dir, {path, "SELECT version FROM ZVMETADATA"}));
    }
    // A store at the model's version: no file moves.
    const auto before = namesIn(dir);
    ZVError error;
    EXPECT_TRUE(ZVMigrationManager::managedObjectContextFromStorePath(dir + "/missing.sqlite3", &model, &error));
    EXPECT_EQ(before, namesIn(dir));
    // Without a model there is nothing to open and no error.
    EXPECT_FALSE(ZVMigrationManager::managedObjectContextFromStorePath(dir + "/x.sqlite3", nullptr, &error));
    EXPECT_TRUE(error.domain.empty());
    EXPECT_FALSE(fs::exists(dir + "/x.sqlite3"));
}

// A store whose last write was cut off by the process's end (its hot journal
// beside it), at the model's version or behind it, opens with its committed
// rows: it was read only for its version, which SQLite refuses on such a file,
// and so taken for damaged and made anew, empty, when recreation was asked.
TEST(ZVMigrationManager, StoreLeftMidWriteKeepsItsCommittedRows)
{
    // A child process starts a large write and ends without committing it.
    const char* interrupted = "import os, sqlite3, sys\n"
                              "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                              "c.execute('PRAGMA cache_size=1')\n"
                              "c.execute('BEGIN')\n"
                              "for i in range(5000): c.execute('INSERT INTO Thing (name) VALUES (?)', ('x' * 200,))\n"
                              "os._exit(0)\n";
    for (const int version : {3, 1})
    {
        SCOPED_TRACE(version);
        const std::string dir = zvtest::makeTempDir("migration");
        const std::string path = dir + "/Store.sqlite3";
        makeStoreAt(path, version);
        ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/python3", "-c", interrupted, path}));
        ASSERT_TRUE(fs::exists(path + "-journal"));
        const pf::SqlModel model = testModel(3);
        ZVError error, recreation;
        auto store = ZVMigrationManager::managedObjectContextFromStorePath(path, &model, &error, true, &recreation);
        ASSERT_TRUE(store);
        EXPECT_TRUE(error.domain.empty()) << error.domain << " " << error.code;
        EXPECT_TRUE(recreation.domain.empty());
        EXPECT_EQ(3, store->version());
        const auto rows = store->query("SELECT name, size FROM Thing");
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(u"kept", rows[0][0].string());
        EXPECT_EQ(4, rows[0][1].toInt());
    }
}

TEST(ZVMigrationManager, TwoVersionsBehindLeavesOneBackupPerStep)
{
    ZV_REQUIRE_TOOL("sqlite3");
    const std::string dir = zvtest::makeTempDir("migration");
    const std::string path = dir + "/Things.sqlite3";
    makeStoreAt(path, 1);
    const pf::SqlModel model = testModel(3);
    ZVError error;
    auto store = ZVMigrationManager::managedObjectContextFromStorePath(path, &model, &error);
    ASSERT_TRUE(store) << error.code;
    EXPECT_EQ(3, store->version());
    store.reset();
    EXPECT_EQ("kept|4\n", sqlite3Output(dir, {path, "SELECT name, size FROM Thing"}));

    // Things.UUID.to#Sample_vN#.sqlite3 for the steps to 2 and 3, each the
    // file as it was before its step.
    const std::regex backupName(R"(Things\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\.to#Sample_v([23])#\.sqlite3)");
    std::vector<std::string> backups;
    for (const auto& name : namesIn(dir))
    {
        std::smatch m;
        if (std::regex_match(name, m, backupName))
        {
            backups.push_back(name);
            const int before = m[1].str() == "2" ? 1 : 2;
            EXPECT_EQ(std::to_string(before) + "\n",
                      sqlite3Output(dir, {dir + "/" + name, "SELECT version FROM ZVMETADATA"}));
        }
    }
    EXPECT_EQ(2u, backups.size());
    EXPECT_EQ(4u, namesIn(dir).size()); // the store, two backups, sqlite3.out
}

TEST(ZVMigrationManager, FailuresLeaveTheStoreAndRecreationMakesItAgain)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> make;
        pf::SqlModel model;
        std::string domain;
        int64_t code;
    };
    pf::SqlModel noStepFromTwo = testModel(3);
    noStepFromTwo.steps.pop_back();
    pf::SqlModel otherModel = testModel(3);
    otherModel.name = "Other";
    pf::SqlModel stepFails = testModel(2);
    stepFails.steps[0].sql = "ALTER TABLE Missing ADD COLUMN size INTEGER";
    const std::vector<Case> cases{
        {"newer than the model", [](const std::string& p) { makeStoreAt(p, 3); }, testModel(2), "ZVMigrationManager", 1},
        {"no step from its version", [](const std::string& p) { makeStoreAt(p, 2); }, noStepFromTwo,
         "ZVMigrationManager", 3},
        {"random bytes", [](const std::string& p) { writeFile(p, std::string(3000, '\x5a') + "not a store"); },
         testModel(3), "ZVSqlStore", 26},
        {"another model's store", [](const std::string& p) { makeStoreAt(p, 1); }, otherModel, "ZVSqlStore", 20},
        {"a failing step", [](const std::string& p) { makeStoreAt(p, 1); }, stepFails, "ZVSqlStore", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = zvtest::makeTempDir("migration");
        const std::string path = dir + "/Store.sqlite3";
        c.make(path);
        const std::string bytes = zvtest::readFile(path);
        ZVError error;
        EXPECT_FALSE(ZVMigrationManager::managedObjectContextFromStorePath(path, &c.model, &error));
        EXPECT_EQ(c.domain, error.domain);
        EXPECT_EQ(c.code, error.code);
        if (c.domain == "ZVMigrationManager")
        {
            ASSERT_TRUE(error.userInfo);
            EXPECT_EQ(u"Database Migration Failed", (*error.userInfo)[ZVError::kLocalizedDescriptionKey].string());
        }
        EXPECT_EQ(bytes, zvtest::readFile(path));
        EXPECT_EQ(std::vector<std::string>{"Store.sqlite3"}, namesIn(dir));
        // Asked for, recreation gives a fresh store at the model's version.
        ZVError recreation;
        auto store = ZVMigrationManager::managedObjectContextFromStorePath(path, &c.model, &error, true, &recreation);
        ASSERT_TRUE(store);
        EXPECT_TRUE(recreation.domain.empty());
        EXPECT_EQ(c.model.version, store->version());
        EXPECT_TRUE(store->query("SELECT * FROM Thing").empty());
    }

    // A step that fails after one that succeeded: the first stays, with its
    // backup.
    const std::string dir = zvtest::makeTempDir("migration");
    const std::string path = dir + "/Store.sqlite3";
    makeStoreAt(path, 1);
    pf::SqlModel secondFails = testModel(3);
    secondFails.steps[1].sql = "UPDATE Missing SET size = 1";
    ZVError error;
    EXPECT_FALSE(ZVMigrationManager::managedObjectContextFromStorePath(path, &secondFails, &error));
    EXPECT_EQ("ZVSqlStore", error.domain);
    EXPECT_EQ(2, pf::SqlStore::storedVersion(path, "Sample"));
    EXPECT_EQ(2u, namesIn(dir).size());
}

// The cache.

struct CacheFixture : ::testing::Test
{
    std::string dir = zvtest::makeTempDir("cache");
    std::string root = dir + "/CachedFiles";
    pf::UserDefaults defaults{dir + "/defaults.plist"};

    std::shared_ptr<CacheManagerItem> addCopy(CacheManager& cache, const std::string& id, uint64_t bytes,
                                              double inserted)
    {
        auto item = cache.cachedItemInContext("svc", id + ".xls", id, 100.0, 200.0, int64_t(bytes));
        EXPECT_TRUE(item);
        item->insertedIntoCacheDate = inserted;
        writeFile(item->localFilePath(), "");
        EXPECT_EQ(0, ::truncate(item->localFilePath().c_str(), off_t(bytes)));
        EXPECT_TRUE(cache.storeCachedItem(item));
        return item;
    }
};

TEST_F(CacheFixture, LookupsFindTheStoredEntryAndTellWhetherItIsDirty)
{
    ZV_REQUIRE_TOOL("sqlite3");
    {
        CacheManager cache(root, &defaults);
        ASSERT_TRUE(cache.hasStore());
        auto item = cache.cachedItemInContext("svc", "Budget.xls", "/docs/Budget.xls", 100.0, 200.0, int64_t(300));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isDirty);
        EXPECT_TRUE(std::regex_match(item->localFileName, std::regex(R"(Budget\.[A-Za-z0-9]{6}\.xls)")))
            << item->localFileName;
        EXPECT_EQ(root + "/" + item->localFileName, item->localFilePath());
        // Found before it is stored, and once stored.
        EXPECT_EQ(item, cache.cachedItemInContext("svc", "Budget.xls", "/docs/Budget.xls", 100.0, 200.0, int64_t(300)));
        // The same item on another service is another entry.
        auto other = cache.cachedItemInContext("svc2", "Budget.xls", "/docs/Budget.xls", {}, {}, {});
        EXPECT_NE(item, other);
        EXPECT_NE(item->localFileName, other->localFileName);
        EXPECT_TRUE(cache.storeCachedItem(item));
    }
    // A new cache over the same folder reads the entry back.
    CacheManager cache(root, &defaults);
    struct Lookup
    {
        std::optional<double> create, modified;
        std::optional<int64_t> size;
        bool dirty;
    };
    const std::vector<Lookup> lookups{
        {100.0, 200.0, 300, false},        // unchanged
        {{}, {}, {}, false},               // nothing given
        {100.0, 250.0, 300, true},         // newer modification date
        {101.0, {}, {}, true},             // other creation date
        {{}, {}, 301, true},               // other size
    };
    std::string fileName;
    for (const Lookup& l : lookups)
    {
        auto item = cache.cachedItemInContext("svc", "ignored.xls", "/docs/Budget.xls", l.create, l.modified, l.size);
        ASSERT_TRUE(item);
        EXPECT_EQ(l.dirty, item->isDirty);
        if (fileName.empty())
            fileName = item->localFileName;
        EXPECT_EQ(fileName, item->localFileName);
    }
    // A value the entry does not have never makes it dirty.
    auto bare = cache.cachedItemInContext("svc", "Bare.txt", "/Bare.txt", {}, {}, {});
    ASSERT_TRUE(cache.storeCachedItem(bare));
    EXPECT_FALSE(cache.cachedItemInContext("svc", "Bare.txt", "/Bare.txt", 5.0, 6.0, int64_t(7))->isDirty);

    // The sqlite3 program sees one row per stored entry under the
    // attributes' names.
    const std::string rows = sqlite3Output(dir, {"-header", cache.storePath(),
                                                 "SELECT cacheContext, remoteItemID, createDate, modifiedDate, fileSize, "
                                                 "localFileName FROM CachedItem ORDER BY Z_PK"});
    EXPECT_EQ("cacheContext|remoteItemID|createDate|modifiedDate|fileSize|localFileName\n"
              "svc|/docs/Budget.xls|100.0|200.0|300|" + fileName + "\nsvc2|/docs/Budget.xls||||" +
                  cache.cachedItemInContext("svc2", "x", "/docs/Budget.xls", {}, {}, {})->localFileName +
                  "\nsvc|/Bare.txt||||" + bare->localFileName + "\n",
              rows);

    // Two entries for one item: neither is taken, a new one is made.
    {
        auto store = pf::SqlStore::open(cache.storePath(), CacheManager::model());
        store->execute("INSERT INTO CachedItem (cacheContext, remoteItemID, localFileName) VALUES (?, ?, ?)",
                       {pf::Value(u"svc"), pf::Value(u"/Bare.txt"), pf::Value(u"second.txt")});
    }
    auto fresh = cache.cachedItemInContext("svc", "Bare.txt", "/Bare.txt", {}, {}, {});
    EXPECT_NE(bare, fresh);
    EXPECT_TRUE(fresh->isDirty);

    // The size setting.
    EXPECT_EQ(100, cache.maxSize());
    cache.setMaxSize(250);
    EXPECT_EQ(250, cache.maxSize());
}

TEST_F(CacheFixture, NamesFromOutsideStayInTheCacheFolder)
{
    CacheManager cache(root, &defaults);
    for (const std::string& name : std::vector<std::string>{"../x", "a/b", "", ".", "..", std::string("a\0b", 3), "/etc/passwd"})
    {
        SCOPED_TRACE(name);
        ZVError error;
        EXPECT_FALSE(cache.cachedItemInContext("svc", name, "/id" + name, {}, {}, {}, &error));
        EXPECT_EQ("ZelvaneFilesErrorDomain", error.domain);
        EXPECT_EQ(-2, error.code);
    }
    // A stored file name that leads out of the folder is never used: the
    // file outside is neither counted nor removed.
    writeFile(dir + "/outside", std::string(1000, 'o'));
    {
        auto store = pf::SqlStore::open(cache.storePath(), CacheManager::model());
        store->execute("INSERT INTO CachedItem (cacheContext, remoteItemID, localFileName) VALUES (?, ?, ?)",
                       {pf::Value(u"svc"), pf::Value(u"/evil"), pf::Value(u"../outside")});
    }
    auto evil = cache.cachedItemInContext("svc", "x", "/evil", {}, {}, {});
    ASSERT_TRUE(evil);
    EXPECT_EQ("", evil->localFilePath());
    EXPECT_FALSE(evil->localFileExists());
    EXPECT_EQ(0u, cache.size());
    EXPECT_TRUE(cache.purge());
    cache.deleteCachedItem(evil);
    EXPECT_TRUE(cache.storeCachedItem(evil));
    EXPECT_EQ(1000u, fs::file_size(dir + "/outside"));
}

TEST_F(CacheFixture, PruneRemovesTheNewestCopiesFirstAndPurgeKeepsTheEntries)
{
    const uint64_t MiB = 1024 * 1024;
    CacheManager cache(root, &defaults);
    auto oldest = addCopy(cache, "a", 10 * MiB, 1000);
    auto middle = addCopy(cache, "b", 10 * MiB, 2000);
    auto newest = addCopy(cache, "c", 10 * MiB, 3000);
    EXPECT_EQ(30 * MiB, cache.size());
    EXPECT_TRUE(cache.prune(30 * MiB)); // already within: nothing removed
    EXPECT_TRUE(newest->localFileExists());
    EXPECT_TRUE(cache.prune(10 * MiB));
    EXPECT_FALSE(newest->localFileExists());
    EXPECT_FALSE(middle->localFileExists());
    EXPECT_TRUE(oldest->localFileExists());
    EXPECT_EQ(10 * MiB, cache.size());

    // A copy above 4 GiB (a sparse file) is counted whole.
    auto big = addCopy(cache, "d", 5 * 1024 * MiB, 4000);
    EXPECT_EQ(5 * 1024 * MiB + 10 * MiB, cache.size());

    EXPECT_TRUE(cache.purge());
    EXPECT_EQ(0u, cache.size());
    EXPECT_EQ(std::vector<std::string>{CacheManager::kStoreFileName}, namesIn(root));
    // The entries stay: the next lookup finds the same file name, clean, and
    // without its copy.
    EXPECT_EQ(4u, cache.allCachedItems().size());
    auto again = CacheManager(root, &defaults).cachedItemInContext("svc", "b.xls", "b", 100.0, 200.0, int64_t(10 * MiB));
    EXPECT_EQ(middle->localFileName, again->localFileName);
    EXPECT_FALSE(again->isDirty);
    EXPECT_FALSE(again->localFileExists());

    // Deleting removes the copy and, with the next save, the entry.
    writeFile(big->localFilePath(), "x");
    cache.deleteCachedItem(big);
    EXPECT_FALSE(big->localFileExists());
    EXPECT_TRUE(cache.storeCachedItem(oldest));
    EXPECT_EQ(3u, CacheManager(root, &defaults).allCachedItems().size());
}

TEST_F(CacheFixture, DamagedOrMissingStores)
{
    // Random bytes: the store is made again, empty.
    fs::create_directories(root);
    writeFile(root + "/" + CacheManager::kStoreFileName, std::string(5000, '\x17'));
    {
        CacheManager cache(root, &defaults);
        ASSERT_TRUE(cache.hasStore());
        EXPECT_TRUE(cache.allCachedItems().empty());
        EXPECT_TRUE(cache.storeCachedItem(cache.cachedItemInContext("svc", "a.txt", "/a", {}, {}, {})));
    }
    EXPECT_EQ(1u, CacheManager(root, &defaults).allCachedItems().size());

    // A store that cannot be made at all: the cache works without it.
    const std::string blocked = dir + "/blocked";
    fs::create_directories(blocked + "/" + CacheManager::kStoreFileName);
    CacheManager cache(blocked, &defaults);
    EXPECT_FALSE(cache.hasStore());
    EXPECT_FALSE(cache.storeError().domain.empty());
    auto item = cache.cachedItemInContext("svc", "a.txt", "/a", {}, {}, {});
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isDirty);
    EXPECT_FALSE(cache.storeCachedItem(item));
    EXPECT_EQ(item, cache.cachedItemInContext("svc", "a.txt", "/a", {}, {}, {}));
}

TEST(CacheManagerZip, BundleZipReadByPython)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("bundle");
    const std::string bundle = dir + "/Report.pages";
    fs::create_directories(bundle + "/Data");
    writeFile(bundle + "/a.xml", "<a/>");
    std::string png(10000, '\0');
    for (size_t i = 0; i < png.size(); ++i)
        png[i] = char(i * 7 % 251);
    writeFile(bundle + "/Data/b.png", png);
    // A name beyond ASCII is marked as UTF-8, so it reads back as written.
    writeFile(bundle + "/Donn\xc3\xa9\x65s \xe8\xb3\x87\xe6\x96\x99.xml", "<d/>");
    writeFile(dir + "/secret", "outside");
    fs::create_symlink(dir + "/secret", bundle + "/link");

    ZVError error;
    const auto zip = CacheManager::makePreviewableDocumentForBundleAtPath(bundle + "/", &error);
    ASSERT_TRUE(zip);
    EXPECT_TRUE(std::regex_match(fs::path(*zip).filename().string(),
                                 std::regex(R"([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}Report\.pages\.zip)")))
        << *zip;
    const std::string out = dir + "/zip.out";
    ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/python3", "-c",
                                     "import sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "for i in sorted(z.infolist(), key=lambda i: i.filename):\n"
                                     "    d = z.read(i)\n"
                                     "    print(i.filename, i.date_time, i.compress_type, len(d),\n"
                                     "          d == open(sys.argv[2] + '/' + i.filename, 'rb').read())\n",
                                     *zip, dir},
                                    out));
    // The entries carry 28 August 2010, 01:01:01; the zip's DOS time keeps
    // seconds in steps of two, so it reads back as 01:01:00.
    EXPECT_EQ("Report.pages/Data/b.png (2010, 8, 28, 1, 1, 0) 8 10000 True\n"
              "Report.pages/Donn\xc3\xa9\x65s \xe8\xb3\x87\xe6\x96\x99.xml (2010, 8, 28, 1, 1, 0) 8 4 True\n"
              "Report.pages/a.xml (2010, 8, 28, 1, 1, 0) 8 4 True\n",
              zvtest::readFile(out));
    ::unlink(zip->c_str());

    // A folder that cannot be listed gives no zip (and leaves none behind).
    EXPECT_FALSE(CacheManager::makePreviewableDocumentForBundleAtPath(dir + "/Missing.pages", &error));
    const auto listing = CacheManager::recursiveDirectoryContentsAtPath(bundle);
    ASSERT_TRUE(listing);
    EXPECT_EQ(5u, listing->size()); // a.xml, the UTF-8 name, Data, Data/b.png, link
}

} // namespace
