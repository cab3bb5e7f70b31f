// The preview crash record over a store and defaults made by the test.
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabase.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/PfUserDefaults.h"

#include <gtest/gtest.h>

namespace crasher_database_test {

// Checks the record of files whose preview generation never finished, from the marker kept in user
// defaults to the rows kept in an SQLite store. A started item goes into the marker and a finished
// one leaves it; what is still there when the next database object opens becomes records that
// answer whether a file should be skipped. The tests stand in for a dead process by letting a
// database object go out of scope with items unfinished, then opening another over the same
// folder, defaults and store path. The order of these scopes is therefore part of what is tested.
RVRepositoryItemVersionInfo crashVersion(uint64_t size = 100)
{
    return RVRepositoryItemVersionInfo(10.5, 20.25, size, std::string("com.microsoft.word.doc"));
}

// The members are initialised in declaration order: the paths need the folder, and the defaults
// need their path.
class CrasherDatabase : public ::testing::Test
{
protected:
    ClientFolder folder;
    std::string defaultsPath = folder.root + "/defaults.plist";
    std::string db = folder.root + "/PreviewCrasherDatabase.sqlite3";
    std::unique_ptr<pf::UserDefaults> defaults = std::make_unique<pf::UserDefaults>(defaultsPath);

    // Repeated calls share the store file and the marker key, so whatever one object leaves behind
    // is what the next one starts from.
    std::unique_ptr<RVLocalPreviewCrasherDatabase> open()
    {
        return std::make_unique<RVLocalPreviewCrasherDatabase>(db, "RVLocalPreviewCrasherDatabase", *defaults);
    }
    // A process that died while these were being previewed.
    void crashWhile(const std::vector<std::pair<std::string, RVRepositoryItemVersionInfo>>& items,
                    const std::string& repo = "local")
    {
        auto c = open();
        // There is no matching finish, and the database object ends with this function, so the
        // marker stays in the defaults for the next open().
        for (const auto& i : items)
            c->startProcessingItem(i.first, repo, i.second);
    }
};

TEST_F(CrasherDatabase, FinishedGenerationLeavesNoMarkerAndNoRecord)
{
    {
        auto c = open();
        c->startProcessingItem("/a.doc", "local", crashVersion());
        c->startProcessingItem("/b.doc", "local", crashVersion());
        c->startProcessingItem("/c.doc", "mail", crashVersion());
        c->finishProcessingItem("/a.doc", "local");
        // A second defaults object reads the file itself, so these checks show that starting and
        // finishing reach the disk at once and not only the fixture's memory.
        pf::UserDefaults onDisk(defaultsPath);
        const pf::Value marker = onDisk.objectForKey(u"RVLocalPreviewCrasherDatabase");
        ASSERT_EQ(pf::Value::Kind::Dictionary, marker.kind());
        // The marker maps repository to URI to version. With /a.doc finished, "local" still holds
        // /b.doc and "mail" holds /c.doc, hence two entries.
        EXPECT_EQ(2u, marker.dictionary().size());
        EXPECT_EQ(1u, marker.dictionary().at(u"local").dictionary().count(u"/b.doc"));
        EXPECT_EQ(0u, marker.dictionary().at(u"local").dictionary().count(u"/a.doc"));
        c->finishProcessingItem("/b.doc", "local");
        c->finishProcessingItem("/c.doc", "mail");
        // Finishing the last item removes the key itself instead of leaving an empty dictionary.
        EXPECT_TRUE(pf::UserDefaults(defaultsPath).objectForKey(u"RVLocalPreviewCrasherDatabase").isNull());
    }
    auto c = open();
    EXPECT_TRUE(c->allItems().empty());
    EXPECT_FALSE(c->hasRecordedCrashForItem("/a.doc", "local", crashVersion()));
}

TEST_F(CrasherDatabase, LeftoverMarkerBecomesRecordsAnsweredForTheSameVersion)
{
    crashWhile({{"/a.doc", crashVersion()}, {"/b.doc", crashVersion(7)}});
    defaults = std::make_unique<pf::UserDefaults>(defaultsPath); // the next process
    auto c = open();
    // Opening uses up the marker, so a later open does not record the same crash again.
    EXPECT_TRUE(pf::UserDefaults(defaultsPath).objectForKey(u"RVLocalPreviewCrasherDatabase").isNull());
    std::vector<RVLocalPreviewCrasherDatabaseItem> items = c->allItems();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ("local", items[0].repositoryID);
    EXPECT_EQ("/a.doc", items[0].itemURI);
    EXPECT_EQ(10.5, items[0].fileCreationDate);
    EXPECT_EQ(20.25, items[0].fileModificationDate);
    EXPECT_EQ(100u, items[0].fileSize);
    EXPECT_EQ("com.microsoft.word.doc", items[0].fileUTI);
    EXPECT_TRUE(items[0].versionInfo() == crashVersion());

    // A time well past the records' making shows the effect of a query: a match sets
    // lastQueryDate, and since allItems() lists the least recently queried first, /a.doc moves
    // from index 0 to index 1.
    c->setClock([] { return 5e9; });
    EXPECT_TRUE(c->hasRecordedCrashForItem("/a.doc", "local", crashVersion()));
    items = c->allItems();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ("/a.doc", items[1].itemURI) << "refreshed: now the most recently queried";
    EXPECT_EQ(5e9, items[1].lastQueryDate);
    // A record is found by repository and URI together; the same URI in another repository is a
    // miss.
    EXPECT_FALSE(c->hasRecordedCrashForItem("/a.doc", "other", crashVersion()));
    EXPECT_FALSE(c->hasRecordedCrashForItem("/z.doc", "local", crashVersion()));
}

TEST_F(CrasherDatabase, AnyChangedVersionMemberGivesAFreshChance)
{
    // Each entry differs from crashVersion() in one member: creation date, modification date,
    // size, type, and lastly a size that is absent instead of 100.
    const std::vector<RVRepositoryItemVersionInfo> changed{
        RVRepositoryItemVersionInfo(11.5, 20.25, uint64_t(100), std::string("com.microsoft.word.doc")),
        RVRepositoryItemVersionInfo(10.5, 21.25, uint64_t(100), std::string("com.microsoft.word.doc")),
        RVRepositoryItemVersionInfo(10.5, 20.25, uint64_t(101), std::string("com.microsoft.word.doc")),
        RVRepositoryItemVersionInfo(10.5, 20.25, uint64_t(100), std::string("public.plain-text")),
        RVRepositoryItemVersionInfo(10.5, 20.25, std::nullopt, std::string("com.microsoft.word.doc")),
    };
    for (size_t i = 0; i < changed.size(); ++i)
    {
        // The record has to be made anew in each round, because the mismatching query below
        // deletes it.
        crashWhile({{"/a.doc", crashVersion()}});
        auto c = open();
        ASSERT_EQ(1u, c->allItems().size()) << i;
        EXPECT_FALSE(c->hasRecordedCrashForItem("/a.doc", "local", changed[i])) << i;
        EXPECT_TRUE(c->allItems().empty()) << i << ": the record is deleted";
        // Even the version that crashed is answered false now, since the mismatch removed the row
        // and did not just skip it.
        EXPECT_FALSE(c->hasRecordedCrashForItem("/a.doc", "local", crashVersion())) << i;
    }
}

TEST_F(CrasherDatabase, DisabledAnswersFalseAndLeavesTheStoreAlone)
{
    crashWhile({{"/a.doc", crashVersion()}});
    auto c = open();
    const double made = c->allItems().at(0).lastQueryDate;
    c->setEnabled(false);
    EXPECT_FALSE(c->isEnabled());
    // With the clock moved on, a query that still refreshed the record would show up as a changed
    // lastQueryDate below.
    c->setClock([] { return 9e9; });
    EXPECT_FALSE(c->hasRecordedCrashForItem("/a.doc", "local", crashVersion()));
    EXPECT_FALSE(c->hasRecordedCrashForItem("/a.doc", "local", crashVersion(5))) << "not deleted either";
    ASSERT_EQ(1u, c->allItems().size());
    EXPECT_EQ(made, c->allItems()[0].lastQueryDate);
    // Enabling again needs no reopening: the untouched record matches at once.
    c->setEnabled(true);
    EXPECT_TRUE(c->hasRecordedCrashForItem("/a.doc", "local", crashVersion()));
}

TEST_F(CrasherDatabase, HistoryKeepsTheMostRecentlyQueried)
{
    // The marker of 1000 generations under way, as a dying process leaves it.
    pf::Value::Dictionary many;
    for (int i = 0; i < 1000; ++i)
        many[u"/f" + RVUtf16(std::to_string(i))] = pf::Value(crashVersion().toDictionary());
    // Written straight into the defaults in the shape that startProcessingItem leaves: repository,
    // then URI, then the version's dictionary.
    defaults->setObject(pf::Value(pf::Value::Dictionary{{u"local", pf::Value(many)}}), u"RVLocalPreviewCrasherDatabase");
    {
        auto c = open();
        // The limit equals the number of markers, so this first open trims nothing and one more
        // record will be the first to overflow it.
        EXPECT_EQ(1000u, c->historySize());
        ASSERT_EQ(1000u, c->allItems().size());
        c->setClock([] { return 4e9; }); // later than any record's making
        EXPECT_TRUE(c->hasRecordedCrashForItem("/f0", "local", crashVersion()));
    }
    // The next open turns this marker into record 1,001 and one row must go. /f0 was refreshed to
    // 4e9 above, which leaves /f1 as the oldest.
    crashWhile({{"/new", crashVersion()}});
    auto c = open();
    std::vector<RVLocalPreviewCrasherDatabaseItem> items = c->allItems();
    ASSERT_EQ(1000u, items.size());
    bool hasNew = false, hasF0 = false, hasF1 = false;
    for (const auto& i : items)
        hasNew |= i.itemURI == "/new", hasF0 |= i.itemURI == "/f0", hasF1 |= i.itemURI == "/f1";
    EXPECT_TRUE(hasNew) << "the record just made survives";
    EXPECT_TRUE(hasF0) << "queried most recently";
    EXPECT_FALSE(hasF1) << "the least recently queried goes first";

    // Lowering the limit trims at once, from 1,000 rows to 10. /f0 stays last because its date of
    // 4e9 is later than that of /new, which was made under the ordinary clock.
    c->setHistorySize(10);
    items = c->allItems();
    ASSERT_EQ(10u, items.size());
    EXPECT_EQ("/f0", items.back().itemURI);
    c->forgetAllCrashes();
    EXPECT_TRUE(c->allItems().empty());
}

TEST_F(CrasherDatabase, StoreOfThePreviousModelIsMigratedAndAnUnreadableOneRemade)
{
    {
        // Version 1 of the model stores a MIME type where the current records hold a uniform type
        // identifier. The block closes this store before the database opens the file.
        const pf::SqlModel previous{"PreviewCrasherDatabase", 1,
                                    "CREATE TABLE CrasherDatabaseItem (repositoryID TEXT, itemURI TEXT, "
                                    "fileCreationDate REAL, fileModificationDate REAL, fileSize INTEGER, "
                                    "fileMimeType TEXT, lastQueryDate REAL);",
                                    {}};
        auto store = pf::SqlStore::open(db, previous);
        store->execute("INSERT INTO CrasherDatabaseItem VALUES ('local', '/a.png', 1.0, 2.0, 3, 'image/png', 4.0)");
        store->execute("INSERT INTO CrasherDatabaseItem VALUES ('local', '/b', 1.0, 2.0, 3, NULL, 5.0)");
    }
    {
        auto c = open();
        std::vector<RVLocalPreviewCrasherDatabaseItem> items = c->allItems();
        ASSERT_EQ(2u, items.size());
        // Migration translates image/png to public.png and carries the dates and size over, so the
        // old record still matches a query below. A NULL type stays absent instead of becoming a
        // guessed one.
        EXPECT_EQ("public.png", items[0].fileUTI);
        EXPECT_EQ(4.0, items[0].lastQueryDate);
        EXPECT_FALSE(items[1].fileUTI.has_value());
        EXPECT_TRUE(c->hasRecordedCrashForItem(
            "/a.png", "local", RVRepositoryItemVersionInfo(1.0, 2.0, uint64_t(3), std::string("public.png"))));
    }
    // The database object above has ended by now, so nothing holds the file while it is
    // overwritten.
    ClientFolder::write(db, "not a database at all, only text that SQLite refuses to read");
    crashWhile({{"/c", crashVersion()}});
    auto c = open();
    EXPECT_TRUE(c->hasStore());
    // Only /c is left: the rows of the ruined store are gone, while the crash marker lives in the
    // defaults and so outlasts the remaking of the store.
    ASSERT_EQ(1u, c->allItems().size());
    EXPECT_EQ("/c", c->allItems()[0].itemURI);
}

} // namespace crasher_database_test
