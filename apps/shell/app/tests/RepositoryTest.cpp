#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/neighbours/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/RVRequest.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

namespace {

namespace fs = std::filesystem;

// Hears every report as one line.
class Recorder : public RVRequestDelegate, public pf::Object
{
public:
    void requestBegan(RVRequest&, const pf::Ref<pf::Object>&) override { log += "began;"; }
    void requestProgressed(RVRequest&, float f, const pf::Ref<pf::Object>&) override
    {
        log += "progress " + std::to_string(int(f * 100)) + ";";
    }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>& info) override
    {
        log += std::string("completed") + (info ? " with info" : "") + ";";
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        log += "failed " + std::to_string(e.code) + ";";
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { log += "cancelled;"; }
    std::string log;
};

class RepositoryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        docs = home.root + "/Documents";
        ShellHome::write(docs + "/b.xls", "bee");
        ShellHome::write(docs + "/a.txt", "a");
        ShellHome::write(docs + "/Folder/inner.docx", "inner");
    }
    void TearDown() override
    {
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::Weak<RVRequestDelegate> weak() { return pf::Weak<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(rec)); }
    void turn() { pf::RunLoop::main().runUntilIdle(); }
    pf::VirtualClock clock;
    ShellHome home;
    std::string docs;
    pf::Ref<Recorder> rec = pf::make<Recorder>();
};

} // namespace

TEST_F(RepositoryTest, LocalItemsAndCheckedAddresses)
{
    RVFolderRepository repo("local", docs, true);
    ZVError error;
    pf::Ref<RVRepositoryItem> root = repo.requestRootItemSyncReturningError(&error);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isDirectory());
    EXPECT_EQ(root->parentItemURI(), "");
    pf::Ref<RVRepositoryItem> b = repo.itemAtRelativePath("/b.xls", &error);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->fileUTI(), "com.microsoft.excel.xls");
    EXPECT_EQ(b->fileSize(), 3u);
    EXPECT_EQ(b->absolutePath(), docs + "/b.xls");
    EXPECT_EQ(b->parentItemURI(), "/");
    EXPECT_TRUE(b->isLocalItem());
    EXPECT_EQ(repo.itemAtRelativePath("/Folder/inner.docx", nullptr)->parentItemURI(), "/Folder");
    EXPECT_EQ(repo.itemAtURL("file://" + docs + "/Folder")->itemURI(), "/Folder");
    EXPECT_EQ(repo.itemAtURL("file://" + home.root + "/other"), nullptr);
    EXPECT_EQ(repo.itemAtURL("file://" + docs + "x/a.txt"), nullptr);
    EXPECT_EQ(repo.absolutePathOfItem("/a.txt"), docs + "/a.txt");
    EXPECT_FALSE(repo.itemAtRelativePath("/missing", &error));
    EXPECT_EQ(error.code, 1);
    for (const char* bad : {"", "a.txt", "/../x", "/Folder/../b.xls", "//a.txt", "/./a.txt", "/Folder/"})
    {
        EXPECT_FALSE(repo.itemAtRelativePath(bad, &error)) << bad;
        EXPECT_EQ(error.code, 3) << bad;
        EXPECT_EQ(repo.absolutePathOfItem(bad), "") << bad;
    }
    // The compared name is precomposed for local items.
    ShellHome::write(docs + "/e\xCC\x81.txt", "x");
    pf::Ref<RVRepositoryItem> e = repo.itemAtRelativePath("/e\xCC\x81.txt", nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->displayName(), u"e\u0301.txt");
    EXPECT_EQ(e->searchFileName(), u"\u00e9.txt");
}

TEST_F(RepositoryTest, RequestsReportOnALaterTurn)
{
    RVFolderRepository repo("local", docs, true);
    pf::Ref<RVRepositoryItem> root = repo.requestRootItemSyncReturningError(nullptr);
    pf::Ref<RVRequest> list = repo.requestContentsOfDirectory(root, weak(), pf::make<pf::Object>());
    EXPECT_EQ(rec->log, ""); // nothing before the loop turns
    turn();
    EXPECT_EQ(rec->log, "began;completed with info;");
    std::vector<std::string> names;
    for (const auto& item : list->repositoryItemListResponse())
        names.push_back(item->itemURI());
    EXPECT_EQ(names, (std::vector<std::string>{"/Folder", "/a.txt", "/b.xls"}));
    EXPECT_EQ(list->info(), nullptr); // forgotten after the report
    EXPECT_FALSE(list->delegate().lock());

    struct Case
    {
        const char* name;
        std::function<pf::Ref<RVRequest>()> send;
        std::string log;
        const char* existsAfter;
    } cases[] = {
        {"folder", [&] { return repo.requestCreateDirectoryNamed(u"New", root, weak(), nullptr); }, "began;completed;",
         "/New"},
        {"folder again", [&] { return repo.requestCreateDirectoryNamed(u"New", root, weak(), nullptr); },
         "began;failed 2;", nullptr},
        {"bad folder name", [&] { return repo.requestCreateDirectoryNamed(u"..", root, weak(), nullptr); },
         "began;failed 3;", nullptr},
        {"add", [&] { return repo.requestAddFileAtPath(docs + "/a.txt", repo.itemAtRelativePath("/New", nullptr),
                                                       u"copy.txt", "public.plain-text", weak(), nullptr); },
         "began;completed;", "/New/copy.txt"},
        {"add over", [&] { return repo.requestAddFileAtPath(docs + "/a.txt", root, u"b.xls", "", weak(), nullptr); },
         "began;failed 2;", nullptr},
        {"add slash name", [&] { return repo.requestAddFileAtPath(docs + "/a.txt", root, u"x/y", "", weak(), nullptr); },
         "began;failed 3;", nullptr},
        {"replace", [&] { return repo.requestReplaceItem(repo.itemAtRelativePath("/b.xls", nullptr), docs + "/a.txt",
                                                         "", weak(), nullptr); },
         "began;completed;", "/b.xls"},
        {"copy", [&] { return repo.requestCopyItem(repo.itemAtRelativePath("/Folder", nullptr),
                                                   repo.itemAtRelativePath("/New", nullptr), weak(), nullptr); },
         "began;completed;", "/New/Folder/inner.docx"},
        {"copy into itself", [&] { return repo.requestCopyItem(repo.itemAtRelativePath("/New", nullptr),
                                                               repo.itemAtRelativePath("/New/Folder", nullptr), weak(),
                                                               nullptr); },
         "began;failed 3;", nullptr},
        {"move", [&] { return repo.requestMoveItem(repo.itemAtRelativePath("/a.txt", nullptr),
                                                   repo.itemAtRelativePath("/Folder", nullptr), weak(), nullptr); },
         "began;completed;", "/Folder/a.txt"},
        {"move over", [&] { return repo.requestMoveItem(repo.itemAtRelativePath("/New/Folder/inner.docx", nullptr),
                                                        repo.itemAtRelativePath("/Folder", nullptr), weak(), nullptr); },
         "began;failed 2;", nullptr},
        {"item", [&] { return repo.requestItemAtURI("/Folder/a.txt", weak(), nullptr); }, "began;completed;",
         "/Folder/a.txt"},
        {"no item", [&] { return repo.requestItemAtURI("/gone", weak(), nullptr); }, "began;failed 1;", nullptr},
        {"download", [&] { return repo.requestDownloadItem(repo.itemAtRelativePath("/b.xls", nullptr),
                                                           home.root + "/fetched", weak(), nullptr); },
         "began;completed;", "/b.xls"},
    };
    for (const Case& c : cases)
    {
        rec->log.clear();
        pf::Ref<RVRequest> r = c.send();
        turn();
        EXPECT_EQ(rec->log, c.log) << c.name;
        if (c.existsAfter)
        {
            ASSERT_TRUE(r->repositoryItemResponse()) << c.name;
            EXPECT_TRUE(repo.itemAtRelativePath(c.existsAfter, nullptr)) << c.name;
        }
        else
            EXPECT_TRUE(r->completionError()) << c.name;
    }
    EXPECT_EQ(ShellHome::read(docs + "/b.xls"), "a");
    EXPECT_EQ(ShellHome::read(home.root + "/fetched"), "a");
}

TEST_F(RepositoryTest, CancelAbortAndTerminate)
{
    RVFolderRepository repo("local", docs, true);
    pf::Ref<RVRepositoryItem> root = repo.requestRootItemSyncReturningError(nullptr);
    pf::Ref<RVRequest> r = repo.requestCreateDirectoryNamed(u"One", root, weak(), nullptr);
    r->cancel();
    turn();
    EXPECT_EQ(rec->log, "cancelled;");
    EXPECT_FALSE(fs::exists(docs + "/One"));
    rec->log.clear();
    r = repo.requestCreateDirectoryNamed(u"Two", root, weak(), nullptr);
    r->abort();
    turn();
    EXPECT_EQ(rec->log, "");
    EXPECT_TRUE(r->hasEnded());
    r = repo.requestCreateDirectoryNamed(u"Three", root, weak(), nullptr);
    r->terminate(); // no reports, the work is done
    turn();
    EXPECT_EQ(rec->log, "");
    EXPECT_TRUE(fs::is_directory(docs + "/Three"));
}

TEST_F(RepositoryTest, FolderServedStorageServiceWithProgressDelaysAndErrors)
{
    const std::string served = home.root + "/served";
    ShellHome::write(served + "/remote.pptx", "pp");
    FolderRemoteRepository repo("service-1", served, "folder-service");
    EXPECT_EQ(repo.serviceID(), "folder-service");
    pf::Ref<RVRepositoryItem> item = repo.itemAtRelativePath("/remote.pptx", nullptr);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isLocalItem());
    EXPECT_EQ(item->absolutePath(), "");
    repo.setProgressSteps({0.25f, 0.5f, 1.0f});
    repo.setDelay(2);
    pf::Ref<RVRequest> r = repo.requestDownloadItem(item, home.root + "/local.pptx", weak(), nullptr);
    clock.advance(1.9);
    turn();
    EXPECT_EQ(rec->log, "");
    RVSyncRepositoryItemAccess access(repo);
    access.requestItemAtURI("/remote.pptx", weak(), nullptr);
    EXPECT_TRUE(access.runUntilComplete()); // both end on the clock
    EXPECT_EQ(rec->log, "began;progress 25;progress 50;progress 100;completed;"
                        "began;progress 25;progress 50;progress 100;completed;");
    EXPECT_EQ(access.lastRequest()->repositoryItemResponse()->itemURI(), "/remote.pptx");
    EXPECT_EQ(ShellHome::read(home.root + "/local.pptx"), "pp");
    rec->log.clear();
    repo.setDelay(0);
    repo.setProgressSteps({});
    repo.setFailure(ZVError::errorWithDomain("RVServerErrorDomain", 41, std::nullopt, std::nullopt));
    r = repo.requestItemAtURI("/remote.pptx", weak(), nullptr);
    turn();
    EXPECT_EQ(rec->log, "began;failed 41;");
    ASSERT_TRUE(r->completionError());
    EXPECT_EQ(r->completionError()->domain, "RVServerErrorDomain");
    // The manager knows it by its identifier beside the local one.
    RepositoriesManager& manager = RepositoriesManager::sharedRepositoriesManager();
    manager.addRepository(std::make_unique<FolderRemoteRepository>("service-2", served, "folder-service"));
    EXPECT_EQ(manager.repositoryForID("local"), &manager.localRepository());
    ASSERT_TRUE(manager.repositoryForID("service-2"));
    EXPECT_EQ(manager.repositoryForID("service-3"), nullptr);
    RepositoriesManager::resetShared();
}

TEST(HTTPWebDavServerReceptionist, LockTable)
{
    ShellHome home;
    // Transfers are off by default; when on, the first use starts the server.
    home.defaults->setBool(true, HTTPWebDavServerReceptionist::kTransfersEnabledKey);
    HTTPWebDavServerReceptionist::resetShared();
    HTTPWebDavServerReceptionist& r = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    EXPECT_TRUE(r.isRunning());
    const std::string token = r.addResourceLockItemForAbsolutePath("/d/Folder/a.xls");
    EXPECT_FALSE(token.empty());
    struct Case
    {
        const char* path;
        std::string token;
        bool locked;
    } cases[] = {
        {"/d/Folder/a.xls", token, false},   {"/d/Folder/a.xls", "", true}, {"/d/Folder/a.xls", "other", true},
        {"/d/Folder", "", true},             {"/d/Folder", token, false},   {"/d/Fold", "", false},
        {"/d/Folder/b.xls", "", false},      {"/d/Folder/a.xlsx", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.isItemLockedAtAbsolutePath(c.path, c.token), c.locked) << c.path << " " << c.token;
    EXPECT_FALSE(r.removeResourceLockItemForAbsolutePath("/d/Folder/a.xls", "other"));
    EXPECT_TRUE(r.isItemLockedAtAbsolutePath("/d/Folder/a.xls", ""));
    EXPECT_TRUE(r.removeResourceLockItemForAbsolutePath("/d/Folder/a.xls", token));
    EXPECT_FALSE(r.isItemLockedAtAbsolutePath("/d/Folder", ""));
    EXPECT_TRUE(r.removeResourceLockItemForAbsolutePath("/d/none", "any"));
    // Observers hear the switch; one that leaves during the call is not
    // called after it.
    struct Observer : WevDavServerObserver, pf::Object
    {
        std::string log;
        std::function<void()> onStop;
        void webDavServerStarted() override { log += "started;"; }
        void webDavServerStopped() override
        {
            log += "stopped;";
            if (onStop)
                onStop();
        }
    };
    auto first = pf::make<Observer>(), second = pf::make<Observer>();
    auto asObserver = [](const pf::Ref<Observer>& o) {
        return pf::Weak<WevDavServerObserver>(std::shared_ptr<WevDavServerObserver>(o));
    };
    r.addObserver(asObserver(first));
    r.addObserver(asObserver(first)); // once
    r.addObserver(asObserver(second));
    first->onStop = [&] { r.removeObserver(second.get()); };
    r.setTransfersEnabled(false);
    EXPECT_FALSE(r.isRunning());
    EXPECT_FALSE(r.transfersEnabled());
    EXPECT_EQ(first->log, "stopped;");
    EXPECT_EQ(second->log, "");
    r.setTransfersEnabled(true);
    EXPECT_TRUE(r.isRunning());
    EXPECT_EQ(first->log, "stopped;started;");
    HTTPWebDavServerReceptionist::resetShared();
}
