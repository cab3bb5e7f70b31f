/*
 * Tests the storage service served from a folder, the manager that finds repositories, and the
 * lock table and observers of the WebDAV server's front. The repository test runs on a virtual
 * clock and the main run loop: advancing the one and draining the other decides when a request
 * reports, and the recorder joins the reports into one string, so their order is checked along
 * with their content. The shared manager and server outlive a test, so they are reset at its end.
 */
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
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
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    void requestBegan(RVRequest&, const pf::Ref<pf::Object>&) override { log += "began;"; }
    void requestProgressed(RVRequest&, float f, const pf::Ref<pf::Object>&) override
    {
        // int() cuts off the fraction. The steps used below, 0.25, 0.5 and 1.0, are exact in
        // binary and give 25, 50 and 100; a step that is not exact could come out one lower.
        log += "progress " + std::to_string(int(f * 100)) + ";";
    }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>& info) override
    {
        // A non-null info shows in the log, so the plain "completed;" expected below also checks
        // that none was passed.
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
        // Installed before a test asks for anything, so that delays run on this clock and not in
        // real time.
        clock.install();
        docs = home.root + "/Documents";
        ShellHome::write(docs + "/b.xls", "bee");
        ShellHome::write(docs + "/a.txt", "a");
        ShellHome::write(docs + "/Folder/inner.docx", "inner");
    }
    void TearDown() override
    {
        // Work still queued runs while the virtual clock is in place. The clock is then taken out,
        // because it is a member and is destroyed with the fixture.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // The same recorder seen through the delegate interface, so the reports of several requests
    // gather in one log.
    pf::Ref<RVRequestDelegate> weak() { return pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(rec)); }
    void turn() { pf::RunLoop::main().runUntilIdle(); }
    pf::VirtualClock clock;
    ShellHome home;
    std::string docs;
    pf::Ref<Recorder> rec = pf::make<Recorder>();
};

// The local repository's own tests live with the storage client.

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
    // 0.1 s of the 2 s delay is left, so not even "began" has been reported.
    clock.advance(1.9);
    turn();
    EXPECT_EQ(rec->log, "");
    RVSyncRepositoryItemAccess access(repo);
    access.requestItemAtURI("/remote.pptx", weak(), nullptr);
    // The second request is made at 1.9 s, while the first still waits. The log then holds two
    // whole sequences one after the other, so the reports of the two requests do not mix.
    EXPECT_TRUE(access.runUntilComplete()); // both end on the clock
    EXPECT_EQ(rec->log, "began;progress 25;progress 50;progress 100;completed;"
                        "began;progress 25;progress 50;progress 100;completed;");
    EXPECT_EQ(access.lastRequest()->repositoryItemResponse()->itemURI(), "/remote.pptx");
    EXPECT_EQ(ShellHome::read(home.root + "/local.pptx"), "pp");
    rec->log.clear();
    repo.setDelay(0);
    repo.setProgressSteps({});
    // With a failure set the request still begins, then ends with the code 41 in place of an
    // answer. The error also stays on the request, where it is read after the run loop has been
    // drained.
    repo.setFailure(ZVError::errorWithDomain("RVServerErrorDomain", 41, std::nullopt, std::nullopt));
    r = repo.requestItemAtURI("/remote.pptx", weak(), nullptr);
    turn();
    EXPECT_EQ(rec->log, "began;failed 41;");
    ASSERT_TRUE(r->completionError());
    EXPECT_EQ(r->completionError()->domain, "RVServerErrorDomain");
    // The manager knows it by its identifier beside the local one.
    RepositoriesManager& manager = RepositoriesManager::sharedRepositoriesManager();
    // The manager takes ownership of this repository; the local one named "service-1" is not
    // handed to it.
    manager.addRepository(std::make_unique<FolderRemoteRepository>("service-2", served, "folder-service"));
    EXPECT_EQ(manager.repositoryForID("LocalDocumentsRepositoryApplicationID"), &manager.localRepository());
    EXPECT_EQ(manager.repositoryForShortName("local"), &manager.localRepository());
    EXPECT_EQ(manager.repositoryForID("EmailAttachmentsRepositoryID"), &manager.attachmentsRepository());
    EXPECT_EQ(manager.attachmentsRepository().displayName(), u"E-mail Attachments");
    // Identifiers and short names are looked up apart: "local" is found as a short name above but
    // not as an identifier. No match gives null, not a default repository.
    EXPECT_EQ(manager.repositoryForID("local"), nullptr);
    ASSERT_TRUE(manager.repositoryForID("service-2"));
    EXPECT_EQ(manager.repositoryForID("service-3"), nullptr);
    RepositoriesManager::resetShared();
}

TEST(HTTPWebDavServerReceptionist, LockTable)
{
    ShellHome home;
    // Transfers are off by default; when on, the first use starts the server.
    home.defaults->setBool(true, HTTPWebDavServerReceptionist::kTransfersEnabledKey);
    // Drops an instance an earlier test may have left, so that the next call makes one after the
    // setting was stored.
    HTTPWebDavServerReceptionist::resetShared();
    HTTPWebDavServerReceptionist& r = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    EXPECT_TRUE(r.isRunning());
    const std::string token = r.addResourceLockItemForAbsolutePath("/d/Folder/a.xls");
    EXPECT_FALSE(token.empty());
    // One file is locked and the cases ask about paths around it. Its folder counts as locked too,
    // and the file's token opens both. "/d/Fold" and "/d/Folder/a.xlsx" share just leading letters
    // with the locked path and stay free, so whole path components have to be compared, not string
    // prefixes.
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
    // A wrong token removes nothing, as the next check shows. The right one frees the file and,
    // with it, the folder.
    EXPECT_FALSE(r.removeResourceLockItemForAbsolutePath("/d/Folder/a.xls", "other"));
    EXPECT_TRUE(r.isItemLockedAtAbsolutePath("/d/Folder/a.xls", ""));
    EXPECT_TRUE(r.removeResourceLockItemForAbsolutePath("/d/Folder/a.xls", token));
    EXPECT_FALSE(r.isItemLockedAtAbsolutePath("/d/Folder", ""));
    // Where there is no lock, removing it counts as success whatever the token.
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
    // Runs while the server is still going through its observers. first was added earlier and is
    // told earlier, so it takes second out before second's turn.
    first->onStop = [&] { r.removeObserver(second.get()); };
    r.setTransfersEnabled(false);
    EXPECT_FALSE(r.isRunning());
    EXPECT_FALSE(r.transfersEnabled());
    // One "stopped;" although first was added twice.
    EXPECT_EQ(first->log, "stopped;");
    EXPECT_EQ(second->log, "");
    r.setTransfersEnabled(true);
    EXPECT_TRUE(r.isRunning());
    EXPECT_EQ(first->log, "stopped;started;");
    HTTPWebDavServerReceptionist::resetShared();
}

} // namespace
