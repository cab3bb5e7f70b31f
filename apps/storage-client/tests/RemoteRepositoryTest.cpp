#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServerItemRequests.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"

#include <memory>

namespace remote_repository_test {

const char16_t* const kDigest = u"5EBE2294ECD0E0F08EAB7690D2A6EE69";

struct Remote
{
    explicit Remote(const std::u16string& password = kDigest)
    {
        useTestServiceConfiguration();
        // Files must be on disk under acct before the tests list them; acct becomes the root the
        // client sees, so /docs is acct/docs.
        ClientFolder::write(folder.root + "/acct/a.txt", "alpha");
        ClientFolder::write(folder.root + "/acct/docs/b.txt", "bravo");
        standIn = std::make_unique<RvStandIn>(std::vector<std::string>{
            "--account", "user@example.org", u8of(kDigest), "--files", "me@files.example=" + folder.root + "/acct"});
        const std::string port = std::to_string(standIn->port());
        server = pf::make<RVServer>(u"127.0.0.1:" + std::u16string(port.begin(), port.end()), u"http");
        credentials.login = u"user@example.org";
        credentials.password = password;
        // The server gets the address of the fixture's member, so a test can change the password
        // later and the next login uses it.
        server->setCredentialsManager(&credentials);
        service = pf::make<RVStorageService>("files");
        service->serviceScheme = "https";
        service->serviceHostName = "files.example";
        service->setRequiredCredentials(std::vector<std::string>{"Email"});
        // These actions are what canDeleteItems and canAddNewFolders are expected to reflect.
        service->serviceActions = std::vector<std::string>{"delete", "addFolder"};
        RVRemoteRepositoryAccount account("acct-1", "files");
        account.setCredentials(RVCredentials{{"email", u"me@files.example"}});
        account.setDisplayName(u"My Files");
        repo = std::make_unique<RVRemoteRepository>(server, service, account);
    }
    // Runs even when an ASSERT leaves the test early, so a forced network status does not reach
    // the next test.
    ~Remote() { NetworkAvailability::clearOverride(); }
    ClientFolder folder;
    std::unique_ptr<RvStandIn> standIn;
    MemoryCredentials credentials;
    pf::Ref<RVServer> server;
    pf::Ref<RVStorageService> service;
    std::unique_ptr<RVRemoteRepository> repo;
};

TEST(RVRemoteRepository, NoticesAndAccounts)
{
    Remote r;
    std::string notices;
    r.repo->setObserver([&](const std::string& key, bool prior) { notices += (prior ? "will " : "did ") + key + ";"; });
    r.repo->setDisplayName(u"My Files");
    // Setting the name it already has sends no notice.
    EXPECT_EQ("", notices);
    r.repo->setDisplayName(u"Work");
    // Notices nest: account wraps the member that changed, and the "did" calls come in the reverse
    // order of the "will" calls.
    EXPECT_EQ("will account;will displayName;did displayName;did account;", notices);
    notices.clear();
    // Copies the current account under another id. The repository takes the new name but keeps its
    // own id, "acct-1".
    RVRemoteRepositoryAccount renamed("other-id", r.repo->account());
    renamed.setDisplayName(u"Home");
    r.repo->setAccount(renamed);
    EXPECT_EQ("will account;will displayName;did displayName;did account;", notices);
    EXPECT_EQ("acct-1", r.repo->repositoryID());
    notices.clear();
    RVRemoteRepositoryAccount both = r.repo->account();
    both.setCredentials(RVCredentials{{"email", u"x@y.z"}});
    both.setDisplayName(u"Both");
    r.repo->setAccount(both);
    // setAccount reports just the members that differ. Here both do, so credentials wraps
    // displayName inside account.
    EXPECT_EQ("will account;will credentials;will displayName;did displayName;did credentials;did account;", notices);
    notices.clear();
    // Equal values again, through both setters, must stay silent.
    r.repo->setAccount(both);
    r.repo->setCredentials(RVCredentials{{"email", u"x@y.z"}});
    EXPECT_EQ("", notices);
    EXPECT_EQ(u"Both", *r.repo->account().displayName());
    EXPECT_EQ("files", r.repo->account().storageServiceID());
    EXPECT_NE(RVRemoteRepositoryAccount::newAccount("s").repositoryID(),
              RVRemoteRepositoryAccount::newAccount("s").repositoryID());
    EXPECT_TRUE(r.repo->canDeleteItems());
    EXPECT_TRUE(r.repo->canAddNewFolders());
    EXPECT_FALSE(r.repo->isLocal());
}

TEST(RVRemoteRepository, Validation)
{
    {
        Remote r;
        NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
        ZVError error;
        EXPECT_FALSE(r.repo->validateReturningError(&error));
        EXPECT_EQ("No Network Connection", rvDescriptionOf(error));
        EXPECT_EQ("The account settings could not be verified because there is no network connection.",
                  rvReasonOf(error));
        // Without a network the service was never asked, so the attempt does not count as a
        // validation.
        EXPECT_FALSE(r.repo->hasBeenValidated());
        NetworkAvailability::clearOverride();
        EXPECT_TRUE(r.repo->validateReturningError(&error));
        EXPECT_EQ("/", r.repo->repositoryRootURI());
        // Remembered: no call (the service is gone).
        r.standIn.reset();
        EXPECT_TRUE(r.repo->validateReturningError(&error));
        // The blocking root item after validation needs the service again.
        EXPECT_FALSE(r.repo->requestRootItemSyncReturningError(&error));
    }
    {
        Remote r(u"WRONG");
        ZVError error;
        EXPECT_FALSE(r.repo->validateReturningError(&error));
        EXPECT_EQ(41, error.code); // the service does not know the user: passed on
        // A refusal by the service does count as validated, unlike the missing network above.
        EXPECT_TRUE(r.repo->hasBeenValidated());
        r.credentials.password = kDigest;
        // A remembered failure is not final: with the password corrected, the same repository asks
        // the service again and succeeds.
        EXPECT_TRUE(r.repo->validateReturningError(&error)); // asked again
        pf::Ref<RVRepositoryItem> root = r.repo->requestRootItemSyncReturningError(&error);
        ASSERT_TRUE(root);
        EXPECT_EQ(u"My Files", root->displayName());
    }
}

TEST(RVRemoteRepository, RequestsThroughTheServer)
{
    Remote r;
    auto log = pf::make<ServerLog>();
    pf::Ref<RVRequest> rootRequest = r.repo->requestRootItem(log, nullptr);
    // Reports arrive later, not inside the call above, so the response may be read only after this
    // wait.
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    // The response has a general type; a wrong kind casts to null and the ASSERT stops the test
    // before it is used.
    auto root = std::dynamic_pointer_cast<RVRepositoryItem>(rootRequest->response());
    ASSERT_TRUE(root);
    EXPECT_EQ(u"My Files", root->displayName());
    EXPECT_TRUE(root->isDirectory()) << "the asynchronous root is a folder, as the blocking one";
    // The root URI is known here although nothing called validateReturningError.
    EXPECT_EQ("/", r.repo->repositoryRootURI());

    // A new log for each request, so that its text holds the reports of that request alone.
    log = pf::make<ServerLog>();
    pf::Ref<RVRequest> list = r.repo->requestContentsOfDirectory(root, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    auto items = std::dynamic_pointer_cast<RVRepositoryItemList>(list->response());
    ASSERT_TRUE(items);
    // a.txt and docs: the listing does not descend, so docs/b.txt is not in it.
    ASSERT_EQ(2u, items->items.size());
    EXPECT_EQ(u"a.txt", items->items[0]->displayName());
    EXPECT_EQ(r.repo.get(), items->items[0]->repository());

    log = pf::make<ServerLog>();
    pf::Ref<RVRequest> named = r.repo->requestItemNamed(u"docs", root, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    auto docs = std::dynamic_pointer_cast<RVRepositoryItem>(named->response());
    ASSERT_TRUE(docs);
    EXPECT_TRUE(docs->isFolder());

    log = pf::make<ServerLog>();
    pf::Ref<RVRequest> move = r.repo->requestMoveItem(items->items[0], docs, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    // Read from disk, so the move is checked by its effect and not just by the reported
    // completion.
    EXPECT_EQ("alpha", ClientFolder::read(r.folder.root + "/acct/docs/a.txt"));

    // Cancelled: the delegate hears the cancel only.
    log = pf::make<ServerLog>();
    pf::Ref<RVRequest> cancelled = r.repo->requestItemAtURI("/docs", log, nullptr);
    // Cancelled before the run loop has turned, so not even "began" is reported.
    cancelled->cancel();
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("cancelled;", log->log);
}

} // namespace remote_repository_test
