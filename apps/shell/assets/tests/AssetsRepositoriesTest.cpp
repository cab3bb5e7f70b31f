// The photo albums as repositories: the manager's passes against a folder
// (insertions, a rename in place, a move to an earlier place, removals from
// the end, a change during a pass, an activation with nothing changed, a
// library that cannot be read), the items' attributes and names, and the
// requests (listing, previews, the ones that fail on a later turn).
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/assets/AssetsRepositoriesManager.h"
#include "apps/shell/assets/AssetsRepository.h"
#include "apps/shell/assets/AssetsRepositoryItems.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace assets_test {

namespace fs = std::filesystem;

// Both observer interfaces append to one string, so a test checks the order between key-value
// notices and array notices with a single comparison. Every entry ends in a semicolon. A
// repository's name is read when the notice arrives, not when the pass began.
class ArrayLog : public RepositoriesArrayObserver, public ZVKeyValueObserver
{
public:
    void repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository& r, size_t index) override
    {
        log += "added " + name(r) + " at " + std::to_string(index) + ";";
    }
    void repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository& r, size_t index) override
    {
        log += "removed " + name(r) + " at " + std::to_string(index) + ";";
    }
    void repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository& r, size_t from, size_t to) override
    {
        log += "moved " + name(r) + " from " + std::to_string(from) + " to " + std::to_string(to) + ";";
    }
    // The prior flag separates the notice before a change from the one after it, so a full change
    // of displayName reads "will displayName;did displayName;".
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        log += std::string(prior ? "will " : "did ") + keyPath + ";";
    }
    static std::string name(const RVRepository& r) { return shell_text::utf8(r.displayName()); }
    // Hands over the log and empties it, so each expectation covers only what was told since the
    // previous take(). The clear() is needed because a moved-from string has no guaranteed
    // content.
    std::string take()
    {
        std::string l = std::move(log);
        log.clear();
        return l;
    }
    std::string log;
};

// Each test starts from a picture folder holding two albums, Beach and City, and one loose
// picture. The first pass turns that into three repositories: Saved Photos at 0, Beach at 1, City
// at 2. The indices used in the tests rest on this order.
class AssetsTest : public ::testing::Test
{
public:
    ShellHome home;
    std::string root;
    std::shared_ptr<pf::OperationQueue> queue = std::make_shared<pf::OperationQueue>(1);
    ArrayLog log;
    int changes = 0;
    pf::NotificationCenter::TokenRef token;

    void SetUp() override
    {
        root = home.root + "/Pictures";
        // The comma expression creates the folder first and then yields the file's path, so the
        // folder is there by the time the picture is written.
        preview_test::writePng((fs::create_directories(root + "/Beach"), root + "/Beach/b.png"), 60, 30);
        preview_test::writePng((fs::create_directories(root + "/City"), root + "/City/c.png"), 30, 30);
        preview_test::writePng(root + "/top.png", 20, 20);
        // The block captures the fixture itself, so the token has to be given back in TearDown
        // before the fixture is destroyed.
        token = pf::NotificationCenter::defaultCenter().addObserver(AssetsRepositoriesChangesNotification, nullptr,
                                                                    [this](const pf::Notification&) { ++changes; });
    }
    // The observer goes first, so nothing delivered during the clean-up is counted. The hold is
    // set through a static call rather than on a manager, so it is lifted here even when a test
    // stopped half way. Then the queue is drained, and the main loop runs once more for whatever
    // the finished operations left on it.
    void TearDown() override
    {
        pf::NotificationCenter::defaultCenter().removeObserver(token);
        pf::PhotoLibrary::holdEnumerations(false);
        preview_test::runMainLoopUntil([&] { return queue->operationCount() == 0; });
        pf::RunLoop::main().runUntilIdle();
    }
    // The log is attached before the first settle, so the additions of the first pass are
    // recorded. Tests that don't care about them call log.take() straight after this.
    std::unique_ptr<AssetsRepositoriesManager> manager()
    {
        auto m = std::make_unique<AssetsRepositoriesManager>(home.root + "/PhotoAlbums.zva", root, queue);
        m->addRepositoryObserver(&log);
        settle(*m);
        return m;
    }
    // Alternates between running the main loop and sleeping, for at least 40 ms in all (20 rounds
    // of 2 ms), so that notices from outside the loop get time to arrive. The ASSERT leaves only
    // this function: a pass still running is recorded as a failure, but the calling test goes on.
    void settle(AssetsRepositoriesManager& m)
    {
        // The folder's notices come through the run loop's source.
        for (int i = 0; i < 20; ++i)
        {
            pf::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(m.isEnumerating());
    }
    std::string names(const AssetsRepositoriesManager& m)
    {
        std::string out;
        for (size_t i = 0; i < m.repositoryCount(); ++i)
            out += (i ? "," : "") + ArrayLog::name(m.repositoryAtIndex(i));
        return out;
    }
};

// The steps build on each other: each starts from the folder and the repository order the previous
// one left, and empties the log for the next. Moving or dropping a step changes the indices
// expected further down.
TEST_F(AssetsTest, PassesFollowTheLibrary)
{
    auto m = manager();
    EXPECT_EQ("added Saved Photos at 0;added Beach at 1;added City at 2;", log.take());
    // Kept as a reference so that its address can be compared after the rename, which shows that
    // the repository was kept and not replaced by a new one.
    AssetsRepository& city = m->assetsRepositoryAtIndex(2);
    // The repository's ID and the root item's URI carry the same persistent ID and differ only in
    // the space after the colon.
    EXPECT_EQ("assetsGroup:" + city.assetsGroupPersistentID(), city.repositoryID());
    EXPECT_EQ("assetsGroup: " + city.assetsGroupPersistentID(), city.rootItem()->itemURI());
    EXPECT_TRUE(city.icon());
    city.addKeyValueObserver(&log);
    const uint32_t passes = m->passCount();

    // A rename into an earlier name: the same object moves once and tells
    // its new name.
    fs::rename(root + "/City", root + "/Alps");
    settle(*m);
    // Alps sorts before Beach, hence the move from 2 to 1. The log says "moved Alps" and not
    // "moved City" because the new name is already in place when the move is told.
    EXPECT_EQ("will displayName;did displayName;moved Alps from 2 to 1;", log.take());
    EXPECT_EQ(&city, &m->assetsRepositoryAtIndex(1));
    EXPECT_EQ("Saved Photos,Alps,Beach", names(*m));
    EXPECT_EQ(u"Alps", city.rootItem()->displayName());

    // A new first picture changes the album's icon.
    preview_test::writePng(root + "/Alps/a.png", 10, 10);
    // The new a.png sorts before c.png, the album's only picture so far. Name and position stay as
    // they were, so the icon is the only thing told.
    settle(*m);
    EXPECT_EQ("will icon;did icon;", log.take());
    // The log stops observing while the album is still in the manager; a later step deletes its
    // folder.
    city.removeKeyValueObserver(&log);

    // An activation with nothing changed: one pass, one notification,
    // nothing told.
    const int before = changes;
    const uint32_t passesBefore = m->passCount();
    pf::NotificationCenter::defaultCenter().post(pf::ApplicationDidBecomeActiveNotification);
    settle(*m);
    EXPECT_EQ(before + 1, changes);
    EXPECT_EQ(passesBefore + 1, m->passCount());
    EXPECT_EQ("", log.take());
    EXPECT_GT(m->passCount(), passes);

    // The last album, then two at once (the higher index first).
    fs::remove_all(root + "/Beach");
    settle(*m);
    // Beach stands at 2 here, not at 1, because the renamed Alps went in front of it.
    EXPECT_EQ("removed Beach at 2;", log.take());
    fs::create_directories(root + "/Dunes");
    fs::create_directories(root + "/Euro");
    settle(*m);
    EXPECT_EQ("added Dunes at 2;added Euro at 3;", log.take());
    // Two albums go, one stays after them: it moves up, the two go from the
    // end.
    fs::remove_all(root + "/Alps");
    fs::remove_all(root + "/Dunes");
    settle(*m);
    // Traced: the order before is Saved Photos, Alps, Dunes, Euro. Moving Euro to 1 gives Saved
    // Photos, Euro, Alps, Dunes; the two that are gone now form the tail and leave from 3, then
    // from 2.
    EXPECT_EQ("moved Euro from 3 to 1;removed Dunes at 3;removed Alps at 2;", log.take());
    EXPECT_EQ("Saved Photos,Euro", names(*m));
}

// Unlike the last step of the previous test, the albums that stay already stand in front, so no
// move is told. Taking Dunes at 3 first leaves City's index 2 valid for the second removal.
TEST_F(AssetsTest, TwoRemovalsComeHigherIndexFirst)
{
    fs::create_directories(root + "/Dunes");
    auto m = manager();
    log.take();
    AssetsRepository& saved = m->assetsRepositoryAtIndex(0);
    fs::remove_all(root + "/City");
    fs::remove_all(root + "/Dunes");
    settle(*m);
    EXPECT_EQ("removed Dunes at 3;removed City at 2;", log.take());
    EXPECT_EQ("Saved Photos,Beach", names(*m));
    EXPECT_EQ(&saved, &m->assetsRepositoryAtIndex(0));
    EXPECT_FALSE(m->enumerationError());
}

TEST_F(AssetsTest, ChangesDuringAPassGiveOneMorePass)
{
    auto m = manager();
    log.take();
    const uint32_t passes = m->passCount();
    // While enumerations are held, a pass can start but not finish, which gives the test a fixed
    // moment at which to make further changes.
    pf::PhotoLibrary::holdEnumerations(true);
    m->assetsLibraryChanged();
    EXPECT_TRUE(m->isEnumerating());
    fs::create_directories(root + "/New");
    // The same loop as in settle(), written out because settle() would fail here: the held pass is
    // still enumerating. It lets the folder's own notice about New arrive during that pass.
    for (int i = 0; i < 20; ++i)
    {
        pf::RunLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Two more changes on top of the folder's notice. However many arrive, they are remembered as
    // one pending pass, so the count ends at passes + 2: the held pass and a single follow-up.
    m->assetsLibraryChanged();
    m->assetsLibraryChanged();
    EXPECT_TRUE(m->hasPendingEnumeration());
    // The held pass is counted already, so the counter goes up when a pass starts and not when it
    // ends.
    EXPECT_EQ(passes + 1, m->passCount());
    pf::PhotoLibrary::holdEnumerations(false);
    settle(*m);
    EXPECT_EQ(passes + 2, m->passCount());
    EXPECT_FALSE(m->hasPendingEnumeration());
    EXPECT_EQ("Saved Photos,Beach,City,New", names(*m));
    // The counter runs from SetUp, so anything posted while the manager was being made is
    // included.
    EXPECT_EQ(4, changes);
}

// A pass that can't read the library empties the list, telling each removal from the end, and
// keeps the error. The next pass that succeeds clears the error and brings the three albums back.
TEST_F(AssetsTest, UnreadableLibraryFailsThePass)
{
    auto m = manager();
    log.take();
    fs::rename(root, home.root + "/Elsewhere");
    m->assetsLibraryChanged();
    settle(*m);
    EXPECT_EQ("removed City at 2;removed Beach at 1;removed Saved Photos at 0;", log.take());
    // An ASSERT, because the next line reads through the error.
    ASSERT_TRUE(m->enumerationError());
    EXPECT_EQ(kAssetsRepositoryErrorDomain, m->enumerationError()->domain);
    fs::rename(home.root + "/Elsewhere", root);
    m->assetsLibraryChanged();
    settle(*m);
    EXPECT_FALSE(m->enumerationError());
    EXPECT_EQ(3u, m->repositoryCount());
}

TEST_F(AssetsTest, ItemsAndRequests)
{
    // A picture cut off mid-file: listed (its header is whole), no thumbnail.
    {
        std::ifstream in(root + "/Beach/b.png", std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        preview_test::writeFile(root + "/Beach/broken.png", whole.substr(0, whole.size() / 2));
    }
    // Made only after the broken picture is written, so the first pass already meets it.
    auto m = manager();
    AssetsRepository& beach = m->assetsRepositoryAtIndex(1);
    EXPECT_FALSE(beach.canDeleteItems());
    EXPECT_TRUE(beach.validateReturningError(nullptr));
    // From here on, root means the album's root item and hides the fixture's path string of the
    // same name.
    pf::Ref<RVRepositoryItem> root = beach.requestRootItemSyncReturningError(nullptr);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isDirectory());
    EXPECT_FALSE(root->canRename());
    EXPECT_EQ("", root->parentItemURI());
    EXPECT_FALSE(beach.canGeneratePreviewForItem(*root));

    auto listing = std::make_shared<preview_test::Outcome>();
    pf::Ref<RVRequest> request = beach.requestContentsOfDirectory(root, listing, nullptr);
    EXPECT_EQ(preview_test::Outcome::Waiting, listing->state); // never inside the call
    ASSERT_TRUE(listing->wait());
    ASSERT_EQ(preview_test::Outcome::Completed, listing->state);
    // The list is read from the request and not from the outcome, so the request has to be kept
    // until the listing is done.
    const auto items = request->repositoryItemListResponse();
    ASSERT_EQ(2u, items.size());
    // The whole picture b.png comes first and broken.png second; the preview cases below rely on
    // this order.
    const auto* picture = dynamic_cast<const AssetRepositoryItem*>(items[0].get());
    ASSERT_TRUE(picture);
    const std::string id = picture->asset()->persistentID();
    // The shown name is built from the asset's ID and the extension in capitals; the file's own
    // name, b.png, doesn't appear in it.
    EXPECT_EQ(u"" + shell_text::utf16(id) + u".PNG", picture->displayName());
    EXPECT_EQ(root->itemURI(), picture->parentItemURI());
    EXPECT_EQ("public.png", picture->fileUTI());
    EXPECT_FALSE(picture->isDirectory());
    EXPECT_GT(picture->fileSize(), 0u);
    EXPECT_GT(picture->fileCreationDate(), 0);
    EXPECT_TRUE(beach.canGeneratePreviewForItem(*picture));
    pf::ImageRef full = picture->imageForScalingToSize(pf::Size{10, 10}, true);
    ASSERT_TRUE(full);
    // b.png was written 60 wide, and asking for 10 by 10 still gives the full bitmap.
    EXPECT_EQ(60, full->bitmap()->width());

    // Previews: the thumbnail; a broken picture and a non-asset fail.
    struct Case
    {
        pf::Ref<RVRepositoryItem> item;
        bool contents;
        preview_test::Outcome::State state;
        const char16_t* reason;
    };
    // The first two rows differ only in the picture, the third asks for a preview of the
    // directory, and the fourth asks for the contents of a picture. The reason is compared only
    // for the rows that fail.
    const Case cases[] = {
        {items[0], false, preview_test::Outcome::Completed, u""},
        {items[1], false, preview_test::Outcome::Failed, u"Cannot open this image. The file may be corrupt."},
        {root, false, preview_test::Outcome::Failed, u"Item is not an asset"},
        {items[0], true, preview_test::Outcome::Failed, u"Item is not a directory"},
    };
    for (const Case& c : cases)
    {
        auto outcome = std::make_shared<preview_test::Outcome>();
        pf::Ref<RVRequest> r = c.contents ? beach.requestContentsOfDirectory(c.item, outcome, nullptr)
                                          : beach.requestPreviewForItem(c.item, 50, 50, outcome, nullptr);
        // Even a request that is bound to fail, such as one for a non-asset, must not report
        // before the call has returned.
        EXPECT_EQ(preview_test::Outcome::Waiting, outcome->state);
        ASSERT_TRUE(outcome->wait());
        EXPECT_EQ(c.state, outcome->state) << shell_text::utf8(c.reason);
        if (c.state == preview_test::Outcome::Completed)
        {
            pf::ImageRef thumb = r->imageResponse();
            ASSERT_TRUE(thumb);
            // The thumbnail is 150 by 150 although 50 by 50 was asked for and the picture is 60 by
            // 30, so neither the request nor the picture's proportions set its size.
            EXPECT_EQ(150, thumb->bitmap()->width());
            EXPECT_EQ(150, thumb->bitmap()->height());
            continue;
        }
        EXPECT_EQ(kAssetsRepositoryErrorDomain, outcome->error.domain);
        EXPECT_EQ(-1, outcome->error.code);
        EXPECT_EQ(std::u16string(c.reason), preview_test::reasonOf(outcome->error));
    }
    // A listing cancelled before its turn reports cancellation.
    auto cancelled = std::make_shared<preview_test::Outcome>();
    // The main loop has not run between the request and cancel(), so the listing has had no turn
    // yet. The outcome is held by the test, so the request itself need not be kept.
    beach.requestContentsOfDirectory(root, cancelled, nullptr)->cancel();
    ASSERT_TRUE(cancelled->wait());
    EXPECT_EQ(preview_test::Outcome::Cancelled, cancelled->state);
}

// The name is made of the query's values joined by full stops, whatever the keys are: id=AB-12 and
// ext=PNG give "AB-12.PNG". A part without an equals sign counts whole, only the first equals sign
// splits a part ("k=a=b" gives "a=b"), and a URL without a query gives an empty name.
TEST(AssetItemName, FromTheURLQuery)
{
    const std::pair<const char*, const char16_t*> cases[] = {
        {"assets-library://asset/asset.PNG?id=AB-12&ext=PNG", u"AB-12.PNG"},
        {"assets-library://asset/asset.PNG", u""},
        {"x?plain&k=v", u"plain.v"},
        {"x?k=a=b", u"a=b"},
        {"x?", u""},
        {"x?a=&b=2", u"2"}, // no full stop after an empty start
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(std::u16string(name), AssetRepositoryItem::displayNameForURL(url)) << url;
}

} // namespace assets_test
