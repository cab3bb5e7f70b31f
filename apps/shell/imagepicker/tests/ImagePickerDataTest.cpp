// The picker's data over the documents folder, a storage service served
// from a folder and a photo library folder: the levels and their entries,
// thumbnails, empty and picture-less folders, and the fetch of a chosen
// picture from each source with its failures and bounds.
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/assets/AssetsRepositoriesManager.h"
#include "apps/shell/assets/AssetsRepository.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/imagepicker/ImagePickerCustodian.h"
#include "apps/shell/imagepicker/ImagePickerDataSource.h"
#include "apps/shell/imagepicker/ImagePickerRepositoriesManager.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace picker_data_test {

namespace fs = std::filesystem;

// The screen side: what the source delivers, as text.
class Screen : public pf::Object, public ImagePickerDataSourceDelegate
{
public:
    // Writes each delivery as text, such as "[Pics(1) a.png(5)];" with the item type in
    // parentheses. An empty list gives "[];" and a null one "nil;", so the tests can tell them
    // apart. A null delivery leaves the entries of the previous one in place.
    void contentUpdated(const std::vector<pf::Ref<ImagePickerItem>>* items) override
    {
        ++updates;
        if (!items)
        {
            log += "nil;";
            return;
        }
        entries = *items;
        std::string line;
        for (const auto& i : *items)
            line += (line.empty() ? "" : " ") + shell_text::utf8(i->title()) + "(" + std::to_string(i->itemType()) + ")";
        log += "[" + line + "];";
    }
    void itemUpdated(ImagePickerItem&) override { ++itemUpdates; }
    // Empties the log as it returns it, so the next expectation sees just what came since. The
    // counters and the entries are kept.
    std::string take()
    {
        std::string l = std::move(log);
        log.clear();
        return l;
    }
    std::string log;
    int updates = 0;
    int itemUpdates = 0;
    std::vector<pf::Ref<ImagePickerItem>> entries;
};

// Where a fetched picture goes.
class Target : public pf::Object
{
public:
    int calls = 0;
    pf::ImageRef image;
    // The lambda captures nothing and gets the target back as its first argument. Counting the
    // calls tells a delivered null picture from no delivery at all, which the image alone could
    // not show.
    ImagePickerImageAction action(const pf::Ref<Target>& self)
    {
        return ImagePickerImageAction{self, [](pf::Object& t, const pf::ImageRef& i) {
                                          auto& me = static_cast<Target&>(t);
                                          ++me.calls;
                                          me.image = i;
                                      }};
    }
};

// Gives the size in pixels, as in "40x20". A null image and an image without a bitmap both give
// "none".
std::string sizeOf(const pf::ImageRef& image)
{
    if (!image || !image->bitmap())
        return "none";
    return std::to_string(image->bitmap()->width()) + "x" + std::to_string(image->bitmap()->height());
}

// A PNG whose header decodes and whose body is cut off.
void writeTruncatedPng(const std::string& path)
{
    preview_test::writePng(path, 64, 64);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    bytes.resize(bytes.size() / 2);
    // The signature and the header chunk of a PNG take its first 33 bytes, so overwriting from
    // byte 60 leaves the size readable while the pixel data is ruined.
    for (size_t i = 60; i < bytes.size(); ++i)
        bytes[i] = char(0x5A);
    preview_test::writeFile(path, bytes);
}

class PickerDataTest : public ::testing::Test
{
public:
    ShellHome home;
    std::string documents, photos, served;
    // Owned by the shared RepositoriesManager once SetUp has handed it over, so it is valid until
    // TearDown resets that manager.
    FolderRemoteRepository* remote = nullptr;
    std::shared_ptr<pf::OperationQueue> queue = std::make_shared<pf::OperationQueue>(1);

    void SetUp() override
    {
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        documents = InterestingDirectories::systemDocumentsPath();
        fs::create_directories(documents + "/Pics");
        // Empty holds nothing, while Papers holds files that are not pictures. A source reports
        // the two differently, so both folders are needed.
        fs::create_directories(documents + "/Empty");
        fs::create_directories(documents + "/Papers");
        preview_test::writePng(documents + "/a.png", 40, 20, pg::Rgba{1, 0, 0, 1});
        preview_test::writePng(documents + "/Pics/c.png", 10, 10);
        writeTruncatedPng(documents + "/broken.png");
        ShellHome::write(documents + "/notes.txt", "text");
        preview_test::writeFile(documents + "/Papers/a.pdf", preview_test::pdfBytes(100, 100));
        ShellHome::write(documents + "/Papers/b.txt", "text");
        photos = home.root + "/Pictures";
        fs::create_directories(photos + "/Beach");
        preview_test::writePng(photos + "/Beach/b.png", 60, 30);
        served = home.root + "/served";
        fs::create_directories(served);
        preview_test::writePng(served + "/r.png", 33, 17, pg::Rgba{0, 1, 0, 1});
        auto r = std::make_unique<FolderRemoteRepository>("svc-1", served, "svc");
        // The plain pointer is taken before the move below, which leaves r null.
        remote = r.get();
        RepositoriesManager::sharedRepositoriesManager().addRepository(std::move(r));
    }
    void TearDown() override
    {
        // Background work has to end before the shared objects are reset. The album queue is
        // waited for with the main loop running, then the preview queue is finished, and one more
        // run of the loop handles what those operations posted to it.
        preview_test::runMainLoopUntil([&] { return queue->operationCount() == 0; });
        FilePreviewProvider::sharedFilePreviewProvider().operationQueue()->waitUntilAllOperationsAreFinished();
        pf::RunLoop::main().runUntilIdle();
        // The operations stack is shared by the whole process, so an operation still open here
        // would carry over into the next test.
        while (OperationsStack::defaultStack().isOperationInProgress())
            OperationsStack::defaultStack().finishOperation(nullptr);
        CacheManager::resetSharedCacheManager();
        RepositoriesManager::resetShared();
        // The hold is global too; lifting it here covers a test that ends while it is still set.
        pf::PhotoLibrary::holdEnumerations(false);
        gStowboxResBundle.reset();
    }
    std::shared_ptr<ImagePickerRepositoriesManager> manager(bool withPhotos)
    {
        // Without photos this stays null, and the picker's manager then works with no photo
        // library at all.
        std::unique_ptr<AssetsRepositoriesManager> assets;
        if (withPhotos)
            assets = std::make_unique<AssetsRepositoriesManager>(home.root + "/PhotoAlbums.zva", photos, queue);
        auto m = std::make_shared<ImagePickerRepositoriesManager>(RepositoriesManager::sharedRepositoriesManager(),
                                                                  std::move(assets));
        // Gives the album search time to finish, so tests start with the albums already found
        // unless they hold the enumeration beforehand.
        settle();
        return m;
    }
    static void settle()
    {
        // Waits a fixed 20 rounds of at least 2 ms each, about 40 ms, rather than for a condition.
        // That suits checks that nothing more arrives, where there is no event to wait for.
        for (int i = 0; i < 20; ++i)
        {
            pf::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // A source for the root item, heard by the screen.
    pf::Ref<ImagePickerDataSource> source(const pf::Ref<ImagePickerItem>& root,
                                          const std::shared_ptr<ImagePickerRepositoriesManager>& m,
                                          const pf::Ref<Screen>& screen)
    {
        auto s = ImagePickerDataSource::initWithRootItem(root, m);
        // The source refers to the screen weakly, so the test must keep its own reference for as
        // long as it expects deliveries.
        s->registerObserver(pf::Weak<ImagePickerDataSourceDelegate>(screen));
        return s;
    }
    static pf::Ref<ImagePickerItem> folderOver(RVRepository& repository, const std::string& uri = "")
    {
        // An empty uri stands for the root of the repository. Any other uri goes through a cast to
        // RVLocalRepository, so a path may be passed for a local repository only.
        pf::Ref<RVRepositoryItem> item = uri.empty() ? repository.requestRootItemSyncReturningError(nullptr)
                                                     : static_cast<RVLocalRepository&>(repository).itemAtRelativePath(uri, nullptr);
        return ImagePickerItem::initWithTypeAndViewMode(ImagePickerItem::kTypeFolder, ImagePickerItem::kViewModeGrid,
                                                        FileListItem::fileListItemForRepositoryItem(item));
    }
    // Loads a level and waits until the load ended.
    void load(ImagePickerDataSource& s)
    {
        // A failed ASSERT leaves this helper but not the test that called it. The wait below looks
        // at the source and not at the screen, because a load may end without delivering anything,
        // as the one of Papers does.
        ASSERT_TRUE(s.requestContent());
        preview_test::runMainLoopUntil([&] { return !s.isGettingContent(); });
    }
    pf::Ref<ImagePickerItem> entryNamed(const Screen& screen, const std::string& name)
    {
        // Searches the list delivered last. A missing name marks the test as failed and returns
        // null, and the test itself goes on.
        for (const auto& e : screen.entries)
            if (shell_text::utf8(e->title()) == name)
                return e;
        ADD_FAILURE() << "no entry " << name;
        return nullptr;
    }
    // Fetches the entry's picture and waits for the target.
    pf::Ref<Target> fetch(ImagePickerDataSource& s, const pf::Ref<ImagePickerItem>& entry)
    {
        auto target = pf::make<Target>();
        s.requestImageForItem(entry, target->action(target));
        // Waits for the call and not for a picture, since a failed or cancelled fetch also calls
        // the target, with a null image.
        preview_test::runMainLoopUntil([&] { return target->calls > 0; });
        return target;
    }
};

TEST_F(PickerDataTest, TheRootListsThePhotoAlbumsEntryThenTheLocalRepositories)
{
    auto screen = pf::make<Screen>();
    {
        // The braces end the first manager and its sources before the second manager is made over
        // the same repositories.
        auto m = manager(true);
        auto root = source(ImagePickerItem::initAsRoot(), m, screen);
        EXPECT_TRUE(root->requestContent());
        const std::string local = shell_text::utf8(RepositoriesManager::sharedRepositoriesManager().localRepository().displayName());
        // The list is there as soon as requestContent returns, with no turn of the main loop. The
        // types seen in these tests are 3 for the albums entry, 1 for a folder, 4 for an album and
        // 5 for a picture.
        EXPECT_EQ(screen->take(), "[Photo Albums(3) " + local + "(1)];");
        EXPECT_EQ(screen->entries[0]->viewMode(), ImagePickerItem::kViewModeList);
        EXPECT_EQ(screen->entries[1]->viewMode(), ImagePickerItem::kViewModeGrid);
        EXPECT_TRUE(screen->entries[0]->thumbnail());

        // The library's level lists the albums as albums.
        auto albums = root->dataSourceForItem(screen->entries[0]);
        albums->registerObserver(pf::Weak<ImagePickerDataSourceDelegate>(screen));
        EXPECT_TRUE(albums->requestContent());
        EXPECT_EQ(screen->take(), "[Saved Photos(4) Beach(4)];");
    }
    {
        // Without a library: only the local repositories; its level never updates.
        auto m = manager(false);
        auto root = source(ImagePickerItem::initAsRoot(), m, screen);
        root->requestContent();
        EXPECT_EQ(screen->take().find("Photo Albums"), std::string::npos);
        auto albums = source(ImagePickerItem::initAsAssetsRoot(), m, screen);
        // The request is accepted even without a library, but no list follows, not even an empty
        // one.
        EXPECT_TRUE(albums->requestContent());
        EXPECT_EQ(screen->take(), "");
    }
}

TEST_F(PickerDataTest, ARepositoryWithoutARootItemAtOnceIsLeftOut)
{
    auto m = manager(false);
    auto level = ImagePickerDataSource::initWithRootItem(ImagePickerItem::initAsRoot(), m);
    // A plain RVRepository has no root item to give. It is passed first, so the expected size of 1
    // shows that it is skipped without leaving a null entry and without stopping the repository
    // after it.
    RVRepository noRoot("no-root");
    std::vector<pf::Ref<ImagePickerItem>> list;
    level->fillImagePickerItemList(list, {&noRoot, &RepositoriesManager::sharedRepositoriesManager().localRepository()});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->title(), RepositoriesManager::sharedRepositoriesManager().localRepository().displayName());
    EXPECT_EQ(list[0]->itemType(), ImagePickerItem::kTypeFolder);
}

TEST_F(PickerDataTest, AlbumsFoundLaterRebuildTheRootAndTheAlbumsLevel)
{
    // Must come before the manager is made, because manager() waits long enough for the albums to
    // be found otherwise.
    pf::PhotoLibrary::holdEnumerations(true);
    auto m = manager(true);
    auto screen = pf::make<Screen>(), albumsScreen = pf::make<Screen>();
    auto root = source(ImagePickerItem::initAsRoot(), m, screen);
    root->requestContent();
    auto albums = source(ImagePickerItem::initAsAssetsRoot(), m, albumsScreen);
    albums->requestContent();
    // With no album found yet the level delivers an empty list at once, and not null as an empty
    // folder does.
    EXPECT_EQ(albumsScreen->take(), "[];");
    pf::PhotoLibrary::holdEnumerations(false);
    settle();
    // One rebuild per album that came.
    EXPECT_EQ(albumsScreen->take(), "[Saved Photos(4)];[Saved Photos(4) Beach(4)];");
    // One list from requestContent and one rebuild for each of the two albums: 1 + 2 = 3.
    EXPECT_EQ(screen->updates, 3);
}

TEST_F(PickerDataTest, AFolderListsItsFoldersThenItsPicturesWithThumbnails)
{
    auto m = manager(false);
    auto screen = pf::make<Screen>();
    auto level = source(folderOver(RepositoriesManager::sharedRepositoriesManager().localRepository()), m, screen);
    // The log may hold more than one delivery by now, so the check below cuts it at the last "["
    // and compares the final list alone.
    load(*level);
    // The text file is left out; folders come first.
    EXPECT_EQ(screen->log.substr(screen->log.rfind('[')), "[Empty(1) Papers(1) Pics(1) a.png(5) broken.png(5)];");
    ASSERT_EQ(screen->entries.size(), 5u);
    pf::Ref<ImagePickerItem> a = screen->entries[3], broken = screen->entries[4];
    // Until its own thumbnail is made, a picture shows the placeholder from the bundle.
    EXPECT_EQ(sizeOf(a->thumbnail()), sizeOf(ImagePickerItem::bundleImage("GeneratingPicturePreview.png")));
    // No thumbnail is asked for until a row shows the entry.
    EXPECT_FALSE(a->presentation());
    // There is no row in this test, so it starts the thumbnails itself, one that will succeed and
    // one that will fail.
    a->makePreviewPresentation();
    broken->makePreviewPresentation();
    preview_test::runMainLoopUntil([&] {
        return a->presentation() && !a->presentation()->isRunning() && broken->presentation() &&
               !broken->presentation()->isRunning();
    });
    EXPECT_GE(screen->itemUpdates, 2);
    EXPECT_FALSE(a->thumbnailFailed());
    ASSERT_TRUE(a->thumbnail() && a->presentation()->image());
    // The entry's thumbnail is expected to use the very bitmap the presentation produced, set to
    // the scale of the main screen.
    EXPECT_EQ(a->thumbnail()->bitmap(), a->presentation()->image()->bitmap());
    EXPECT_EQ(a->thumbnail()->scale(), pf::Screen::main().scale());
    EXPECT_TRUE(broken->thumbnailFailed());
    EXPECT_FALSE(broken->validImage());
    EXPECT_EQ(a->details(), u"");

    // An empty folder: nil, not an empty list; a folder of a PDF and a
    // text file: nothing at all.
    screen->take();
    auto empty = level->dataSourceForItem(screen->entries[0]);
    auto emptyScreen = pf::make<Screen>();
    // A source made for a child entry has no observer of its own yet, and it needs one before the
    // load or the delivery would go unheard.
    empty->registerObserver(pf::Weak<ImagePickerDataSourceDelegate>(emptyScreen));
    load(static_cast<ImagePickerDataSource&>(*empty));
    EXPECT_EQ(emptyScreen->take(), "nil;");
    auto papersScreen = pf::make<Screen>();
    auto papers = level->dataSourceForItem(screen->entries[1]);
    papers->registerObserver(pf::Weak<ImagePickerDataSourceDelegate>(papersScreen));
    load(static_cast<ImagePickerDataSource&>(*papers));
    EXPECT_EQ(papersScreen->take(), "");
    // A picture level has no content; a second load while one runs is refused.
    auto picture = level->dataSourceForItem(a);
    EXPECT_FALSE(picture->requestContent());
    EXPECT_TRUE(level->requestContent());
    EXPECT_FALSE(level->requestContent());
    // The accepted load is still running here; waiting for it keeps it from reaching into
    // TearDown.
    preview_test::runMainLoopUntil([&] { return !level->isGettingContent(); });
}

TEST_F(PickerDataTest, PicturesAreFetchedWholeFromEachSource)
{
    auto m = manager(true);
    auto screen = pf::make<Screen>();

    // A local file, at full size, as its pixels are.
    auto local = source(folderOver(RepositoriesManager::sharedRepositoriesManager().localRepository()), m, screen);
    load(*local);
    auto target = fetch(*local, entryNamed(*screen, "a.png"));
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(sizeOf(target->image), "40x20");
    // Pixels read as alpha, red, green, blue from the top byte down, so the opaque red of a.png is
    // 0xFFFF0000 and the green of r.png further down is 0xFF00FF00.
    EXPECT_EQ(target->image->bitmap()->pixel(5, 5), 0xFFFF0000u);
    // A body that does not decode: nil.
    EXPECT_EQ(sizeOf(fetch(*local, entryNamed(*screen, "broken.png"))->image), "none");
    // A folder entry is no picture: nothing is fetched.
    auto ignored = pf::make<Target>();
    local->requestImageForItem(entryNamed(*screen, "Pics"), ignored->action(ignored));
    EXPECT_FALSE(local->isGettingImage());
    // Cancelled before the next turn: nil.
    auto cancelled = pf::make<Target>();
    local->requestImageForItem(entryNamed(*screen, "a.png"), cancelled->action(cancelled));
    // The fetch has not had a turn of the main loop yet. Cancelling it still calls the target once
    // it runs, so a caller waiting for an answer gets one.
    local->openImageCustodian()->cancel();
    preview_test::runMainLoopUntil([&] { return cancelled->calls > 0; });
    EXPECT_EQ(sizeOf(cancelled->image), "none");
    // A second fetch replaces the first, whose result is dropped.
    auto first = pf::make<Target>(), second = pf::make<Target>();
    local->requestImageForItem(entryNamed(*screen, "a.png"), first->action(first));
    local->requestImageForItem(entryNamed(*screen, "a.png"), second->action(second));
    preview_test::runMainLoopUntil([&] { return second->calls > 0; });
    // The second result alone does not prove that the first was dropped; the extra time lets a
    // late one show up before its calls are checked.
    settle();
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(sizeOf(second->image), "40x20");

    // A remote file: downloaded into the cache and read from there.
    auto remoteScreen = pf::make<Screen>();
    auto served = source(folderOver(*remote), m, remoteScreen);
    load(*served);
    auto fromRemote = fetch(*served, entryNamed(*remoteScreen, "r.png"));
    EXPECT_EQ(sizeOf(fromRemote->image), "33x17");
    EXPECT_EQ(fromRemote->image->bitmap()->pixel(1, 1), 0xFF00FF00u);

    // A photo of an album.
    auto albumScreen = pf::make<Screen>();
    // Index 0 is Saved Photos, so Beach is at 1.
    AssetsRepository& beach = m->assetsRepositoriesManager()->assetsRepositoryAtIndex(1);
    auto album = source(folderOver(beach), m, albumScreen);
    // folderOver asks for a plain folder, yet over an album's repository the root item reports
    // itself as an album.
    EXPECT_EQ(album->rootItem()->itemType(), ImagePickerItem::kTypeAlbum);
    load(*album);
    ASSERT_EQ(albumScreen->entries.size(), 1u);
    EXPECT_EQ(sizeOf(fetch(*album, albumScreen->entries[0])->image), "60x30");
}

// Records a custodian's reports.
class CustodianLog : public RVRequestDelegate
{
public:
    bool responds(const char*) const override { return true; }
    void requestProgressed(RVRequest&, float f, const pf::Ref<pf::Object>&) override
    {
        // The fraction is cut to a whole percentage. The steps used here, 0.25, 0.5 and 0.75, are
        // exact in binary, so no rounding can turn 25 into 24.
        log += "progress " + std::to_string(int(f * 100)) + ";";
    }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        log += "image " + sizeOf(r.imageResponse()) + ";";
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        log += "failed " + e.domain + " " + std::to_string(e.code) + ";";
        // Kept whole because the log holds just domain and code, while the test also checks the
        // reason text.
        error = e;
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { log += "cancelled;"; }
    std::string log;
    ZVError error;
};

TEST_F(PickerDataTest, TheCustodianReportsProgressErrorsAndKeepsToItsBounds)
{
    RVLocalRepository& local = RepositoriesManager::sharedRepositoriesManager().localRepository();
    // A header that claims 20000 x 20000 pixels, and a sparse file over
    // 256 MiB: both refused before their content is read.
    std::string huge = "\x89PNG\r\n\x1a\n";
    // The explicit length of 21 keeps the zero bytes inside the literal, where a plain conversion
    // would stop at the first one. Width and height are both 0x4E20, which is 78 * 256 + 32 =
    // 20000.
    huge += std::string("\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 21) + std::string(4, '\0');
    preview_test::writeFile(documents + "/huge.png", huge + std::string(1000, '\0'));
    {
        std::ofstream big(documents + "/big.png", std::ios::binary);
        big << huge;
    }
    // One byte past the limit. Resizing extends the file without writing 256 MiB of content.
    fs::resize_file(documents + "/big.png", ImagePickerCustodian::kMaxFileBytes + 1);
    // One run of a custodian: before, when set, prepares the remote repository just ahead of the
    // start, and log is the complete sequence of reports expected.
    struct Case
    {
        std::string what;
        pf::Ref<RVRepositoryItem> item;
        pf::Size size;
        std::function<void()> before;
        std::string log;
    };
    // The table below looks up its items while it is being built, so the files it names have to
    // exist by then.
    preview_test::writePng(served + "/s.png", 8, 8);
    // An infinite size sets no bound and leaves a picture at its own size. With {10, 10}, the
    // 40x20 picture is scaled by the smaller of 10 / 40 and 10 / 20, which is 0.25, and becomes
    // 10x5.
    const double inf = std::numeric_limits<double>::infinity();
    // Must reach the delegate with its own domain and code 9, and not be replaced by the
    // custodian's 21001.
    const ZVError halfway = RVClientError(9, u"The connection was lost.");
    std::vector<Case> cases = {
        {"a local picture", local.itemAtRelativePath("/a.png", nullptr), {inf, inf}, nullptr, "image 40x20;"},
        {"scaled down to fit", local.itemAtRelativePath("/a.png", nullptr), {10, 10}, nullptr, "image 10x5;"},
        {"a body that does not decode", local.itemAtRelativePath("/broken.png", nullptr), {inf, inf}, nullptr,
         "failed ImagePickerCustodianErrorDomain 21001;"},
        {"a header over the side limit", local.itemAtRelativePath("/huge.png", nullptr), {inf, inf}, nullptr,
         "failed ImagePickerCustodianErrorDomain 21001;"},
        {"a file over 256 MiB", local.itemAtRelativePath("/big.png", nullptr), {inf, inf}, nullptr,
         "failed ImagePickerCustodianErrorDomain 21001;"},
        {"a remote picture with progress", remote->itemAtRelativePath("/r.png", nullptr), {inf, inf},
         [&] { remote->setProgressSteps({0.25f, 0.75f}); }, "progress 25;progress 75;image 33x17;"},
        {"a download failing half-way", remote->itemAtRelativePath("/s.png", nullptr), {inf, inf},
         [&] {
             remote->setProgressSteps({0.5f});
             remote->setFailure(halfway, 1);
         },
         "progress 50;failed RVServerConnectErrorDomain 9;"},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.item);
        if (c.before)
            c.before();
        auto log = std::make_shared<CustodianLog>();
        auto custodian = pf::make<ImagePickerCustodian>(log, nullptr, c.item, c.size);
        custodian->start();
        preview_test::runMainLoopUntil([&] { return custodian->hasEnded(); });
        EXPECT_EQ(log->log, c.log);
        // Once it has ended, the custodian no longer holds the one that did its download, whether
        // that succeeded or failed.
        EXPECT_FALSE(custodian->downloadCustodian());
        // The reason text belongs to the custodian's own errors; a download error passes through
        // with another domain and is left out of this check.
        if (log->error.domain == ImagePickerCustodian::kErrorDomain)
        {
            EXPECT_EQ(navErrorText(log->error, ZVError::kLocalizedFailureReasonKey),
                      u"Cannot open this image. The file may be corrupt.");
        }
        // The remote repository is shared by the cases, so the steps of one must not show up in
        // the log of the next.
        remote->setProgressSteps({});
    }
    // The good download is in the cache; the failed one left no file of
    // its own there.
    int copies = 0;
    for (const auto& e : fs::recursive_directory_iterator(CacheManager::sharedCacheManager().rootPath()))
    {
        // rfind with position 0 can match at the start only, which makes it a test for a prefix.
        // The walk is recursive, so the check does not depend on how the cache arranges its
        // folders.
        copies += e.path().filename().string().rfind("r.", 0) == 0;
        EXPECT_NE(e.path().filename().string().rfind("s.", 0), 0u) << e.path();
    }
    EXPECT_EQ(copies, 1);
    // The served pictures were never moved.
    EXPECT_TRUE(fs::exists(served + "/r.png"));
    EXPECT_TRUE(fs::exists(served + "/s.png"));
}

TEST_F(PickerDataTest, AFolderOfFiveThousandPicturesIsListedInOneBatch)
{
    fs::create_directories(documents + "/Many");
    // One picture is encoded and then copied 4999 times, under the names 1.png to 4999.png, which
    // is cheaper than encoding 5000.
    preview_test::writePng(documents + "/Many/0.png", 2, 2);
    for (int i = 1; i < 5000; ++i)
        fs::copy_file(documents + "/Many/0.png", documents + "/Many/" + std::to_string(i) + ".png");
    auto m = manager(false);
    auto screen = pf::make<Screen>();
    auto level = source(folderOver(RepositoriesManager::sharedRepositoriesManager().localRepository(), "/Many"), m,
                        screen);
    load(*level);
    // A single update for the whole folder: a list delivered in parts would raise this count.
    EXPECT_EQ(screen->updates, 1);
    ASSERT_EQ(screen->entries.size(), 5000u);
    EXPECT_EQ(shell_text::utf8(screen->entries[0]->title()), "0.png");
    // The observer is removed first, so no delivery can fill the list again after it is cleared.
    level->unregisterObserver();
    screen->entries.clear();
}

} // namespace picker_data_test
