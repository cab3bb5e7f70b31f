// Directory view items over a folder repository and a storage service
// served from a folder: the merge keeping unchanged objects, shared and
// cancelled refreshes, missing folders, the watcher, the one-instance cache
// and large or strange listings.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string names(const FileListItemSet& set)
{
    std::vector<std::string> n;
    for (const auto& i : set)
        n.push_back(i->itemURI());
    std::sort(n.begin(), n.end());
    std::string out;
    for (const auto& s : n)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

class Watcher : public DirectoryViewItemObserver, public ZVKeyValueObserver
{
public:
    void directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem&, const FileListItemSet& removed,
                                            const FileListItemSet& inserted) override
    {
        log += "removed {" + names(removed) + "} inserted {" + names(inserted) + "};";
    }
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        if (!prior)
            log += std::string(keyPath) + ";";
    }
    std::string log;
};

class Waiter : public RVRequestDelegate, public pf::Object
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    explicit Waiter(std::string* log) : m_log(log) {}
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>& info) override { *m_log += "completed " + tag(info) + ";"; }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>& info) override
    {
        *m_log += "failed " + tag(info) + " " + std::to_string(e.code) + ";";
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>& info) override { *m_log += "cancelled " + tag(info) + ";"; }

private:
    static std::string tag(const pf::Ref<pf::Object>& info)
    {
        auto* t = dynamic_cast<Tag*>(info.get());
        return t ? t->name : "-";
    }
    std::string* m_log;

public:
    struct Tag : pf::Object
    {
        explicit Tag(std::string n) : name(std::move(n)) {}
        std::string name;
    };
};

class DirectoryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        served = home.root + "/served";
        fs::create_directories(served);
        remote = std::make_unique<FolderRemoteRepository>("svc", served, "svc");
    }
    void TearDown() override
    {
        pf::RunLoop::main().runUntilIdle();
        EXPECT_EQ(0u, FileSystemDirectoryViewItem::cachedDirectoryCount());
        pf::Clock::install(nullptr);
    }
    pf::Ref<FileListItem> folderItem(RVLocalRepository& repo, const std::string& uri)
    {
        return FileListItem::fileListItemForRepositoryItem(repo.itemAtRelativePath(uri, nullptr));
    }
    // Runs the loop until nothing is left to do.
    void settle()
    {
        for (int i = 0; i < 100; ++i)
        {
            pf::RunLoop::main().runUntilIdle();
            clock.advance(0.01);
        }
    }
    ShellHome home;
    pf::VirtualClock clock;
    std::string served;
    std::unique_ptr<FolderRemoteRepository> remote;
};

TEST_F(DirectoryTest, MergeKeepsUnchangedObjectsAndTellsTheDifferencesOnce)
{
    for (const char* n : {"a", "c", "d"})
        ShellHome::write(served + "/" + n, n);
    auto dir = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folderItem(*remote, "/"));
    EXPECT_EQ(nullptr, dir->kqueue()); // remote folders are not watched
    Watcher w;
    dir->addObserver(&w);
    dir->addKeyValueObserver(&w);
    dir->refreshContent();
    EXPECT_TRUE(dir->isRefreshing());
    EXPECT_TRUE(dir->holdsBackgroundTask());
    settle();
    EXPECT_FALSE(dir->isRefreshing());
    EXPECT_FALSE(dir->holdsBackgroundTask());
    EXPECT_EQ("isRefreshing;removed {} inserted {/a,/c,/d};isRefreshing;", w.log);
    auto a = dir->contents()[0], c = dir->contents()[1], d = dir->contents()[2];

    fs::remove(served + "/d");
    ShellHome::write(served + "/b", "b");
    w.log.clear();
    dir->refreshContent();
    settle();
    EXPECT_EQ("isRefreshing;removed {/d} inserted {/b};isRefreshing;", w.log);
    ASSERT_EQ(3u, dir->contents().size());
    EXPECT_EQ(a, dir->contents()[0]);
    EXPECT_EQ(c, dir->contents()[2]);
    EXPECT_FALSE(d->exists());
    EXPECT_TRUE(a->exists());

    // An unchanged listing tells nothing.
    w.log.clear();
    dir->refreshContent();
    settle();
    EXPECT_EQ("isRefreshing;isRefreshing;", w.log);
    dir->removeObserver(&w);
    dir->removeKeyValueObserver(&w);
}

TEST_F(DirectoryTest, SharedRefreshReportsInCallOrderAndACancelledWaiterOnTheNextTurn)
{
    ShellHome::write(served + "/a", "a");
    remote->setDelay(1);
    auto dir = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folderItem(*remote, "/"));
    std::string log;
    auto waiter = pf::make<Waiter>(&log);
    auto r1 = dir->refreshContentWithDelegate(waiter, pf::make<Waiter::Tag>("one"));
    auto r2 = dir->refreshContentWithDelegate(waiter, pf::make<Waiter::Tag>("two"));
    auto r3 = dir->refreshContentWithDelegate(waiter, pf::make<Waiter::Tag>("three"));
    r2->cancel();
    EXPECT_EQ("", log); // never inside the call
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ("cancelled two;", log);
    EXPECT_TRUE(dir->isRefreshing());
    clock.advance(1.5);
    settle();
    EXPECT_EQ("cancelled two;completed one;completed three;", log);
    EXPECT_EQ(1u, dir->contents().size());

    // A request terminated by its owner reports nothing.
    log.clear();
    auto r4 = dir->refreshContentWithDelegate(waiter, pf::make<Waiter::Tag>("four"));
    r4->terminate();
    clock.advance(1.5);
    settle();
    EXPECT_EQ("", log);
    // Cancelling a request no longer waiting does nothing more.
    r1->cancel();
    settle();
    EXPECT_EQ("", log);

    // A directory that goes while callers wait tells them it was cancelled.
    auto r5 = dir->refreshContentWithDelegate(waiter, pf::make<Waiter::Tag>("five"));
    dir.reset();
    EXPECT_EQ("cancelled five;", log);
    clock.advance(1.5);
    settle();
    EXPECT_EQ("cancelled five;", log);
}

TEST_F(DirectoryTest, MissingFolderCodesRetireTheFolderAndReListItsParent)
{
    fs::create_directories(served + "/sub/deeper");
    ShellHome::write(served + "/sub/x", "x");
    auto root = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folderItem(*remote, "/"));
    root->refreshContent();
    settle();
    ASSERT_EQ(1u, root->contents().size());
    auto sub = FileSystemDirectoryViewItem::createDirectoryForFileListItem(root->contents()[0]);
    EXPECT_EQ(root, sub->parentDirectory());
    EXPECT_EQ(2u, sub->directoriesPath().size());
    sub->refreshContent();
    settle();
    auto deeper = FileSystemDirectoryViewItem::createDirectoryForFileListItem(sub->contents()[0]);
    EXPECT_EQ(3u, deeper->directoriesPath().size());
    EXPECT_EQ(root, FileSystemDirectoryViewItem::rootDirectoryForRepository(remote.get()));
    EXPECT_EQ(root, FileSystemDirectoryViewItem::parentDirectoryForFileListItem(sub->parentFileItem()));

    Watcher onRoot, onSub, onDeeper;
    root->addObserver(&onRoot);
    sub->addKeyValueObserver(&onSub);
    deeper->addKeyValueObserver(&onDeeper);

    // Another code only reports the error.
    std::string log;
    auto waiter = pf::make<Waiter>(&log);
    remote->setFailure(ZVError::errorWithDomain("RVServerConnectErrorDomain", 5, u"busy", std::nullopt), 1);
    sub->refreshContentWithDelegate(waiter, pf::make<Waiter::Tag>("busy"));
    settle();
    EXPECT_EQ("failed busy 5;", log);
    EXPECT_TRUE(sub->exists());

    // Code 2: the folder and its cached sub-folders stop existing, the
    // parent drops the folder's item and lists again.
    log.clear();
    remote->setFailure(ZVError::errorWithDomain("RVServerConnectErrorDomain", 2, u"gone", std::nullopt), 1);
    sub->refreshContentWithDelegate(waiter, pf::make<Waiter::Tag>("gone"));
    settle();
    EXPECT_EQ("failed gone 2;", log);
    EXPECT_FALSE(sub->exists());
    EXPECT_FALSE(deeper->exists());
    EXPECT_EQ("isRefreshing;isRefreshing;isRefreshing;isRefreshing;exists;", onSub.log);
    EXPECT_EQ("exists;", onDeeper.log);
    // Removed, then the re-listing brings the folder back as a new item.
    EXPECT_EQ("removed {/sub} inserted {};removed {} inserted {/sub};", onRoot.log);
    EXPECT_EQ(nullptr, FileSystemDirectoryViewItem::existingDirectoryForFileListItem(sub->parentFileItem()));
    // A new one can be made for the folder now.
    auto again = FileSystemDirectoryViewItem::createDirectoryForFileListItem(root->contents()[0]);
    EXPECT_NE(sub, again);
    again.reset();
    root->removeObserver(&onRoot);
    sub->removeKeyValueObserver(&onSub);
    deeper->removeKeyValueObserver(&onDeeper);

    // A folder whose parent does not hold it only stops existing itself.
    deeper.reset();
    sub.reset();
    fs::create_directories(served + "/new");
    auto unlisted = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folderItem(*remote, "/new"));
    EXPECT_EQ(root, unlisted->parentDirectory());
    Watcher onRoot2;
    root->addObserver(&onRoot2);
    remote->setFailure(ZVError::errorWithDomain("RVServerConnectErrorDomain", 19, u"gone", std::nullopt), 1);
    unlisted->refreshContent();
    settle();
    EXPECT_FALSE(unlisted->exists());
    EXPECT_EQ("", onRoot2.log);
    root->removeObserver(&onRoot2);
}

TEST_F(DirectoryTest, EmptyListingRetiresHeldFoldersRecursivelyAndTheCacheHoldsOnePerFolder)
{
    fs::create_directories(served + "/f/g");
    auto root = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folderItem(*remote, "/"));
    root->refreshContent();
    settle();
    auto f = FileSystemDirectoryViewItem::createDirectoryForFileListItem(root->contents()[0]);
    f->refreshContent();
    settle();
    auto g = FileSystemDirectoryViewItem::createDirectoryForFileListItem(f->contents()[0]);
    EXPECT_EQ(f, FileSystemDirectoryViewItem::createDirectoryForFileListItem(root->contents()[0]));
    EXPECT_THROW(FileSystemDirectoryViewItem::initWithFileListItem(root->contents()[0]), CsException);
    EXPECT_EQ(3u, FileSystemDirectoryViewItem::cachedDirectoryCount());

    fs::remove_all(served + "/f");
    root->refreshContent();
    settle();
    EXPECT_TRUE(root->isEmpty());
    EXPECT_FALSE(f->exists());
    EXPECT_FALSE(g->exists());
    EXPECT_EQ(1u, FileSystemDirectoryViewItem::cachedDirectoryCount());

    // Programming errors change nothing.
    auto stranger = folderItem(*remote, "/");
    EXPECT_THROW(root->deleteFile(stranger), CsException);
    EXPECT_THROW(root->replaceRepositoryItemForFile(stranger->repositoryItem()), CsException);
    auto base = pf::make<AbstractDirectoryViewItem>();
    EXPECT_THROW(base->isEmpty(), CsException);
    EXPECT_THROW(base->directoryContents(), CsException);

    // The cache and the observer sets belong to the main thread.
    bool refused = false;
    std::thread other([&] {
        try
        {
            FileSystemDirectoryViewItem::existingDirectoryForFileListItem(root->parentFileItem());
        }
        catch (const CsException&)
        {
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused);

    // insertFile and deleteFile tell the observers.
    Watcher w;
    root->addObserver(&w);
    ShellHome::write(served + "/z", "z");
    auto z = folderItem(*remote, "/z");
    root->insertFile(z);
    root->deleteFile(folderItem(*remote, "/z"));
    EXPECT_EQ("removed {} inserted {/z};removed {/z} inserted {};", w.log);
    EXPECT_FALSE(z->exists());
    root->removeObserver(&w);
}

TEST_F(DirectoryTest, LocalFolderWriteEventsListOnceRenameAndDeleteNone)
{
    const std::string docs = home.root + "/Documents";
    fs::create_directories(docs);
    RVLocalRepository local("local", docs);
    auto dir = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folderItem(local, "/"));
    ASSERT_NE(nullptr, dir->kqueue());
    Watcher w;
    dir->addObserver(&w);
    dir->addKeyValueObserver(&w);
    settle();
    EXPECT_EQ("", w.log);

    ShellHome::write(docs + "/new.txt", "text"); // a write event of the folder
    pf::RunLoop::main().runOnce(0.5);
    settle();
    EXPECT_EQ("isRefreshing;removed {} inserted {/new.txt};isRefreshing;", w.log);

    // The folder's own rename and delete list nothing here.
    w.log.clear();
    dir->zvKqueueReceivedEventWithFlagsForPath(*const_cast<ZVKqueue*>(dir->kqueue()), ZVKqueue::kNoteRename, docs);
    dir->zvKqueueReceivedEventWithFlagsForPath(*const_cast<ZVKqueue*>(dir->kqueue()), ZVKqueue::kNoteDelete, docs);
    settle();
    EXPECT_EQ("", w.log);
    dir->zvKqueueReceivedEventWithFlagsForPath(*const_cast<ZVKqueue*>(dir->kqueue()), ZVKqueue::kNoteAttrib, docs);
    settle();
    EXPECT_EQ("isRefreshing;isRefreshing;", w.log);
    dir->removeObserver(&w);
    dir->removeKeyValueObserver(&w);
}

TEST_F(DirectoryTest, LargeAndStrangeListingsStayBounded)
{
    // 20,000 names from the service, some twice, with NUL, 300 bytes and a
    // lone surrogate (what invalid UTF-8 becomes) among them.
    for (int i = 0; i < 20000; ++i)
        remote->addListedItem("/", u"n" + std::u16string(1, char16_t(u'a' + i % 26)), "/item" + std::to_string(i));
    remote->addListedItem("/", u"dup", "/item7");
    remote->addListedItem("/", std::u16string(u"nul\0name", 8), "/nul");
    remote->addListedItem("/", std::u16string(300, u'x'), "/long");
    remote->addListedItem("/", std::u16string(1, char16_t(0xD800)) + u"bad", "/bad");
    auto dir = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folderItem(*remote, "/"));
    Watcher w;
    dir->addObserver(&w);
    dir->refreshContent();
    settle();
    EXPECT_EQ(20003u, dir->contents().size());
    const auto first = dir->contents();
    // The same listing again keeps every object and tells nothing.
    w.log.clear();
    dir->refreshContent();
    settle();
    EXPECT_EQ("", w.log);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), dir->contents().begin()));
    for (const auto& item : dir->contents())
    {
        (void)item->sizeFormatted();
        (void)item->extension();
    }
    dir->removeObserver(&w);
}

} // namespace
