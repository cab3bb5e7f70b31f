// A warden's restore information read from the settings: types checked,
// names that would leave their folder dropped, the item found again in its
// repository, and the rescue of an abandoned autosave file into Documents.
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/custody/WardenRestoreInfo.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"

namespace {

// Assigning through operator[] means a key given twice keeps its last value. The entries of an
// initializer list are const, so each value is copied into the dictionary, not moved.
pf::Value dictionary(std::initializer_list<std::pair<const char16_t*, pf::Value>> entries)
{
    pf::Value::Dictionary d;
    for (const auto& e : entries)
        d[e.first] = e.second;
    return pf::Value(std::move(d));
}

class WardenRestoreInfoTest : public ::testing::Test
{
public:
    void SetUp() override { clock.install(); }
    void TearDown() override
    {
        // The run loop is drained first, while the repositories and the virtual clock are still
        // there for whatever was queued. The clock is a member of the fixture, so its registration
        // has to be undone here, before the fixture is destroyed.
        pf::RunLoop::main().runUntilIdle();
        RepositoriesManager::resetShared();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    ShellHome home;
};

TEST_F(WardenRestoreInfoTest, ValuesAreTypeCheckedAndNamesStayOneFileName)
{
    using W = WardenRestoreInfo;
    // 1,048,576 characters without a separator: the row that uses it expects the full length back,
    // so neither a cut nor a refusal for size would pass.
    const std::u16string big(1 << 20, u'a');
    ZVFileStamp stamp;
    stamp.device = 0xfd01;
    stamp.inode = 0xfedcba9876543210u; // above the signed range: kept as its bits
    stamp.size = 5632;
    stamp.modifiedSeconds = 1798761600;
    stamp.modifiedNanoseconds = 123456789;
    // Each spoiled stamp starts as a copy of the good one and differs in a single entry, so a
    // refusal can only come from that entry. One bad entry is expected to drop the whole stamp,
    // not just its own field.
    pf::Value::Dictionary stampWithText = stamp.toValue().dictionary();
    stampWithText[u"Size"] = pf::Value(u"5632");
    pf::Value::Dictionary stampNegative = stamp.toValue().dictionary();
    // A sign check belongs to the size alone. The good stamp's inode, read as a signed 64-bit
    // number, is -81985529216486896 and must still be accepted.
    stampNegative[u"Size"] = pf::Value(int64_t(-1));
    pf::Value::Dictionary stampShort = stamp.toValue().dictionary();
    stampShort.erase(u"ModifiedNanoseconds");
    // One row: the value to read, then the fields expected from it. An empty string or an empty
    // optional stands both for an entry that was absent and for one that was refused.
    struct Case
    {
        const char* what;
        pf::Value dict;
        bool isNew;
        std::string repository, save, cache;
        std::optional<ZVFileStamp> stamp;
    };
    const std::vector<Case> cases{
        {"good", dictionary({{W::kIsNewDocumentWardenKey, pf::Value(true)}, {W::kRepositoryIDKey, pf::Value(u"local")},
                             {W::kSaveFileNameKey, pf::Value(u"B.xls")}, {W::kCacheFileNameKey, pf::Value(u"c.xls")},
                             {W::kLocalFileStampKey, stamp.toValue()}}),
         true, "local", "B.xls", "c.xls", stamp},
        {"wrong types", dictionary({{W::kIsNewDocumentWardenKey, pf::Value(u"yes")}, {W::kRepositoryIDKey, pf::Value(7)},
                                    {W::kSaveFileNameKey, pf::Value::data({'x'})},
                                    {W::kCacheFileNameKey, pf::Value(pf::Value::Array{})},
                                    {W::kLocalFileStampKey, pf::Value(u"fd01:12:5632")}}),
         false, "", "", "", std::nullopt},
        {"a stamp entry of another type", dictionary({{W::kLocalFileStampKey, pf::Value(stampWithText)}}), false, "",
         "", "", std::nullopt},
        {"a stamp with a negative size", dictionary({{W::kLocalFileStampKey, pf::Value(stampNegative)}}), false, "",
         "", "", std::nullopt},
        {"a stamp without its nanoseconds", dictionary({{W::kLocalFileStampKey, pf::Value(stampShort)}}), false, "", "",
         "", std::nullopt},
        {"names leaving their folder", dictionary({{W::kSaveFileNameKey, pf::Value(u"../x")},
                                                   {W::kCacheFileNameKey, pf::Value(u"a/b")}}),
         false, "", "", "", std::nullopt},
        {"empty and dot names", dictionary({{W::kSaveFileNameKey, pf::Value(u"")}, {W::kCacheFileNameKey, pf::Value(u"..")}}),
         false, "", "", "", std::nullopt},
        {"1 MB strings", dictionary({{W::kRepositoryIDKey, pf::Value(big)}, {W::kSaveFileNameKey, pf::Value(big)}}),
         false, std::string(1 << 20, 'a'), std::string(1 << 20, 'a'), "", std::nullopt},
        {"not a dictionary", pf::Value(u"local"), false, "", "", "", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The last row passes a plain string instead of a dictionary, and the result must then
        // equal a default-made object.
        const W info = W::fromDictionary(c.dict);
        EXPECT_EQ(c.isNew, info.isNewDocumentWarden);
        EXPECT_EQ(c.repository, info.repositoryID);
        EXPECT_EQ(c.save, info.saveFileName);
        EXPECT_EQ(c.cache, info.cacheFileName);
        EXPECT_EQ(c.stamp, info.localFileStamp);
        // The same through the archived form the settings hold, and back.
        const auto bytes = pf::KeyedArchiver::archivedData(c.dict);
        const auto read = W::read(bytes.data(), bytes.size());
        // Here the two ways in differ: for a value that is not a dictionary, fromDictionary still
        // gives an object with empty fields, while read gives no object at all. The assertion ties
        // that to the kind of the row's value, so the block below is skipped for the last row
        // only.
        ASSERT_EQ(c.dict.kind() == pf::Value::Kind::Dictionary, read.has_value());
        if (read)
        {
            EXPECT_EQ(c.save, read->saveFileName);
            EXPECT_EQ(c.stamp, read->localFileStamp);
            // A further trip through toDictionary shows that what is written is also accepted
            // again, including the inode above the signed range. For rows without a stamp it shows
            // that none is made up.
            EXPECT_EQ(c.stamp, W::fromDictionary(read->toDictionary()).localFileStamp);
        }
    }
    // Bytes that are no complete archive must give no value, not an object with empty fields.
    const uint8_t junk[] = {'Z', 'V', 'K', 'A', 1, 0, 0};
    EXPECT_FALSE(W::read(junk, sizeof junk));
}

TEST_F(WardenRestoreInfoTest, ItemLookupAndRescueOfTheAutosaveFile)
{
    // Both the plain name and the first numbered name are taken in Documents, which forces the
    // rescue further down to go on to number 2.
    const std::string documents = InterestingDirectories::systemDocumentsPath();
    ShellHome::write(documents + "/B.xls", "mine");
    ShellHome::write(documents + "/B(autosave 1).xls", "mine too");
    WardenRestoreInfo info;
    info.repositoryID = "LocalDocumentsRepositoryApplicationID";
    info.itemURI = "/B.xls";
    auto item = info.repositoryItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(documents + "/B.xls", item->absolutePath());
    // The repository is a valid one here, so the empty result comes from the path: a file that
    // does not exist, a path that climbs out of the folder, and no path.
    for (const char* uri : {"/Missing.xls", "/../outside", ""})
    {
        info.itemURI = uri;
        EXPECT_FALSE(info.repositoryItem()) << uri;
    }
    // The path is the good one again, which leaves the unknown repository as the only reason for
    // finding nothing.
    info.repositoryID = "gone";
    info.itemURI = "/B.xls";
    EXPECT_FALSE(info.repositoryItem());

    // Rescue: never over an existing file.
    info.saveFileName = "B.xls";
    // Documents does hold a B.xls at this point, but only a file in the autosave folder counts as
    // something to rescue.
    EXPECT_FALSE(info.recoverSaveFile()); // no autosave file
    const std::string autosave = InterestingDirectories::autoSaveFolderPath() + "/B.xls";
    ShellHome::write(autosave, "edited");
    // The number goes before the extension and is the first one free: B(autosave 1).xls exists, so
    // 2 is used. The repository is still set to "gone", so the rescue must work without finding
    // it.
    EXPECT_EQ(std::optional<std::string>("B(autosave 2).xls"), info.recoverSaveFile());
    EXPECT_EQ("edited", ShellHome::read(documents + "/B(autosave 2).xls"));
    EXPECT_EQ("mine", ShellHome::read(documents + "/B.xls"));
    // The rescue moves the file: nothing may stay behind in the autosave folder.
    EXPECT_FALSE(std::filesystem::exists(autosave));
    // A link in the autosave folder is not carried over.
    std::filesystem::create_symlink("/etc/passwd", InterestingDirectories::autoSaveFolderPath() + "/L.xls");
    // The name itself is a plain file name, so the refusal has to come from the entry being a
    // link.
    info.saveFileName = "L.xls";
    EXPECT_FALSE(info.recoverSaveFile());
    EXPECT_FALSE(std::filesystem::exists(documents + "/L.xls"));
    // A name without an extension.
    ShellHome::write(documents + "/Notes", "x");
    ShellHome::write(InterestingDirectories::autoSaveFolderPath() + "/Notes", "y");
    info.saveFileName = "Notes";
    // With no extension to go before, the suffix ends the name. Only Notes itself is taken, so the
    // number is 1.
    EXPECT_EQ(std::optional<std::string>("Notes(autosave 1)"), info.recoverSaveFile());
}

} // namespace
