// The storage accounts: records in the defaults and secrets in the secret
// store, load order and damaged records, the missing-secret alert, the
// older store's migration, moves, deletes and the use counts; the
// repositories array over them with its shifted indexes.
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/models/AccountsPreferences.h"
#include "apps/shell/models/CachedStorageService.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/models/RemoteRepositoriesManager.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/models/StowboxModel.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfAlertView.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Builds one service description for the scripted server. Scheme, host, action list and name
// pattern are the same for each service, so the tests tell services apart by ID, position and the
// credential keys they require.
pf::Ref<RVStorageService> accountService(const std::string& id, uint32_t position,
                                         std::vector<std::string> credentials)
{
    auto s = pf::make<RVStorageService>(id);
    s->name = shell_text::utf16("Service " + id);
    s->desiredPosition = position;
    s->serviceScheme = "https";
    s->serviceHostName = "files.example.invalid";
    s->serviceActions = std::vector<std::string>{"addFolder"};
    s->setRequiredCredentials(std::move(credentials));
    return s;
}

// Runs what is queued on the main loop. The fixture calls it after scripting an answer, and again
// in its destructor while the catalogue still exists, so that queued work doesn't reach a released
// object.
void settleLoop()
{
    pf::RunLoop::main().runUntilIdle();
}

// Counts the places where the text occurs as raw bytes in the regular files below root. The search
// resumes one byte after a hit, so overlapping hits count too: "aa" occurs twice in "aaa". A
// result of 0 is the tests' proof that a password was not written out in the clear.
int occurrencesIn(const std::string& root, const std::string& text)
{
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
        {
            const std::string bytes = ShellHome::read(e.path().string());
            for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
                ++n;
        }
    return n;
}

// A home with the scripted server and a catalogue of four services.
struct AccountsRun
{
    // Order matters here: the scripted answers and the log sink are in place before the catalogue
    // is created, and the network counts as unreachable until the catalogue exists. The catalogue
    // then receives its services in one controlled step.
    AccountsRun() : answers(std::make_shared<RVServerAnswers>())
    {
        RVServerAnswers::install(answers);
        ShellLog::setSink([this](const std::string& line) { log += line + "\n"; });
        NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
        fs::create_directories(home.root + "/Support");
        fs::create_directories(home.root + "/Caches");
        // Both folders made just above must exist by now: the catalogue's database file goes into
        // one, and the other is handed over as its cache folder.
        catalogue = RVStorageServicesCatalogue::initWithServer(
            RVServer::defaultRVServer(), home.root + "/Support/StorageServiceCache.sqlite3", home.root + "/Caches");
        // The network is reachable only while the services are answered. The loop has to run
        // before the status goes back, or the answer would still be queued when the network is
        // gone.
        NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.5");
        // Two services demand "password" and two accept "password.optional". The tests need both
        // kinds: the key decides under which name a secret is stored and which empty value is
        // filled in when it is missing.
        answers->answerServices({accountService("box", 0, {"member", "password"}),
                                 accountService("drive", 1, {"email", "password.optional"}),
                                 accountService("idisk", 2, {"member", "password"}),
                                 accountService("idisk-public", 3, {"member", "password.optional"})});
        settleLoop();
        NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
        // Drops what the setup logged, so that the counts from lines() cover only what the test
        // itself causes.
        log.clear();
    }
    // The manager goes first because it was given a plain pointer to the catalogue. Alerts,
    // application and windows are then put back and the loop is drained before the catalogue is
    // released. The log sink captures this object, so it is cleared before the members are
    // destroyed.
    ~AccountsRun()
    {
        manager.reset();
        answerShownAlerts();
        pf::Application::shared().reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        settleLoop();
        catalogue.reset();
        ShellLog::setSink(nullptr);
        RVServerAnswers::uninstall();
        NetworkAvailability::clearOverride();
    }
    // Stands for a launch of the app: the old manager is destroyed before the new one is built, so
    // two never share the stores, and the new one has to load everything from them. References
    // taken from an earlier start() are invalid afterwards.
    RemoteRepositoriesManager& start()
    {
        manager.reset();
        manager = std::make_unique<RemoteRepositoriesManager>(RVServer::defaultRVServerRef(), catalogue.get());
        return *manager;
    }
    // Creates an account the way the editor would: an empty account for the service, then its name
    // and credentials, and last the repository, which is the step that stores it. start() must
    // have run before, since the manager is used unchecked.
    RVRemoteRepository& add(const std::string& service, const std::u16string& name, RVCredentials credentials)
    {
        auto account = manager->createAccountForStorageService(service);
        account->setDisplayName(name);
        account->setCredentials(std::move(credentials));
        return manager->createRepositoryForAccount(*account);
    }
    // The stored records keyed by account ID, fetched anew on each call. A result kept in a
    // variable is a snapshot, which the refused-store test uses to compare before and after.
    pf::Value::Dictionary records() { return home.defaults->dictionaryForKey(u"RVServerAccounts"); }
    // Reads the account's item under the same service name the manager uses. A null value means
    // that there is no item; an empty dictionary means an item exists but holds no secrets. The
    // tests depend on that difference.
    pf::Value secretOf(const std::string& id)
    {
        return KeychainUtils::propertiesForKey(shell_text::utf16(id),
                                               RemoteRepositoriesManager::keychainServiceNameForApplication());
    }
    // Counts occurrences of the part in the whole log, not log lines: a line containing it twice
    // adds 2.
    size_t lines(const std::string& part) const
    {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    }
    // Display names in the manager's own order, which makes load order and moves easy to compare.
    std::vector<std::u16string> names() const
    {
        std::vector<std::u16string> out;
        for (const auto& r : manager->repositories())
            out.push_back(r->displayName());
        return out;
    }
    // Declared first and therefore destroyed last, after the catalogue and the manager that work
    // on its defaults and folders.
    ShellHome home;
    std::shared_ptr<RVServerAnswers> answers;
    pf::Ref<RVStorageServicesCatalogue> catalogue;
    std::unique_ptr<RemoteRepositoriesManager> manager;
    // Everything logged since the constructor ended, one line after another. start() does not
    // clear it, so counts run across relaunches.
    std::string log;
};

// The alert's message text. Shown alerts appear in the log, so counting this text there counts the
// alerts.
const char* const kPasswordAlert =
    "To access your files stored online, tap Edit, tap your online storage, and enter your password";

// Listens to the remote manager and to the repositories array at once and writes both into one
// string. Entries from the array start with "array", so a single comparison checks the order of
// the two tellings as well as their different indexes.
struct Heard : RemoteRepositoriesManagerObserver, RepositoriesArrayObserver
{
    void remoteRepositoryAdded(RVRemoteRepository& r, size_t i) override { add("added", r, i); }
    void remoteRepositoryRemoved(RVRemoteRepository& r, size_t i) override { add("removed", r, i); }
    // A move has two indexes, from and to, and so cannot go through add().
    void remoteRepositoryMoved(RVRemoteRepository& r, size_t f, size_t t) override
    {
        log += "moved " + shell_text::utf8(r.displayName()) + " " + std::to_string(f) + " " + std::to_string(t) + ";";
    }
    void repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository& r, size_t i) override
    {
        add("array added", r, i);
    }
    void repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository& r, size_t i) override
    {
        add("array removed", r, i);
    }
    void repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository& r, size_t f, size_t t) override
    {
        log += "array moved " + shell_text::utf8(r.displayName()) + " " + std::to_string(f) + " " +
               std::to_string(t) + ";";
    }
    // Writes one entry as event, name and index, for example "added C 0;".
    void add(const char* what, RVRepository& r, size_t i)
    {
        log += std::string(what) + " " + shell_text::utf8(r.displayName()) + " " + std::to_string(i) + ";";
    }
    // Hands out the entries and empties the log in one swap, so each expectation sees only what
    // happened since the last call.
    std::string take()
    {
        std::string s;
        s.swap(log);
        return s;
    }
    std::string log;
};

} // namespace

// The key must match as a whole and in case: "password" and "password.optional" are secret, while
// "Password" and "password." are not. Keys that are not secret end up readable in the defaults
// record, so this function decides where a credential is stored.
TEST(RemoteRepositoriesManager, SecureKeysAndServiceName)
{
    ShellHome home;
    const std::vector<std::pair<std::string, bool>> keys{
        {"password", true}, {"password.optional", true}, {"member", false}, {"email", false},
        {"Password", false}, {"password.", false},      {"", false}};
    for (const auto& k : keys)
        EXPECT_EQ(RemoteRepositoriesManager::credentialsKeyIsSecure(k.first), k.second) << k.first;
    EXPECT_EQ(RemoteRepositoriesManager::keychainServiceNameForApplication(),
              u"RVServerAccounts-" + ShellScope::infoValue(u"CFBundleIdentifier"));
    // Without this check the comparison above would also hold for an empty identifier, and the
    // service name would be the bare prefix.
    EXPECT_FALSE(ShellScope::infoValue(u"CFBundleIdentifier").empty());
}

// Adds two accounts, looks at the record and the secret item of each, then relaunches and expects
// the credentials to be joined again from both stores.
TEST(RemoteRepositoriesManager, SecretsOnlyInTheSecretStoreAndBackAfterARelaunch)
{
    AccountsRun run;
    RemoteRepositoriesManager& manager = run.start();
    EXPECT_EQ(manager.repositoryCount(), 0u);
    RVRemoteRepository& box = run.add("box", u"My box", {{"member", u"kim"}, {"password", u"S3cr3t"}});
    // A copy, because the relaunch below destroys the manager and with it the repository behind
    // this reference.
    const std::string id = box.repositoryID();
    // A version-4 UUID in upper case.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << id;
    pf::Value::Dictionary records = run.records();
    ASSERT_EQ(records.size(), 1u);
    const pf::Value& record = records[shell_text::utf16(id)];
    // Four entries are the member name plus position, service and description. Together with the
    // null check on the password below, the exact size shows that no secret slipped in under
    // another key.
    EXPECT_EQ(record.dictionary().size(), 4u);
    EXPECT_EQ(record[u"member"].string(), u"kim");
    EXPECT_EQ(record[u"RVAccountOrderingIndexKey"].toInt(), 0);
    EXPECT_EQ(record[u"RVAccountStorageServiceKey"].string(), u"box");
    EXPECT_EQ(record[u"RVAccountDescriptionKey"].string(), u"My box");
    EXPECT_TRUE(record[u"password"].isNull());
    // The item is compared as a whole: it holds the secret key alone, and the member name is not
    // repeated in it.
    EXPECT_EQ(run.secretOf(id), pf::Value(pf::Value::Dictionary{{u"password", pf::Value(u"S3cr3t")}}));
    // An account without secrets still has its (empty) item.
    RVRemoteRepository& drive = run.add("drive", u"Drive", {{"email", u"kim@example.invalid"}});
    EXPECT_EQ(run.secretOf(drive.repositoryID()), pf::Value(pf::Value::Dictionary{}));
    // Flushes the defaults to disk first. Otherwise the scan that follows could find nothing
    // simply because nothing had been written yet.
    run.home.defaults->synchronize();
    EXPECT_EQ(occurrencesIn(run.home.root, "S3cr3t"), 0);
    EXPECT_EQ(run.lines("S3cr3t"), 0u);

    RemoteRepositoriesManager& again = run.start();
    ASSERT_EQ(again.repositoryCount(), 2u);
    EXPECT_EQ(again.repositoryAtIndex(0).repositoryID(), id);
    EXPECT_EQ(again.repositoryAtIndex(0).credentials(),
              (RVCredentials{{"member", u"kim"}, {"password", u"S3cr3t"}}));
    // A required key without a stored secret is present with an empty string, so at() does not
    // throw here.
    EXPECT_EQ(again.repositoryAtIndex(1).credentials().at("password.optional"), u"");
    EXPECT_EQ(run.lines(kPasswordAlert), 1u) << run.log; // drive had no password.optional
    // 100 accounts: 100 distinct IDs.
    std::set<std::string> ids;
    // These accounts are only created, never turned into repositories, so nothing is stored for
    // them; the ID is already fixed at creation.
    for (int i = 0; i < 100; ++i)
        ids.insert(again.createAccountForStorageService("box")->repositoryID());
    EXPECT_EQ(ids.size(), 100u);
}

// Six records, of which two load. Positions 5 and 2 sort to "Two", "Five"; the text position, the
// list and the second record at position 2 are skipped with a log line each; the record of a
// service the catalogue lacks is kept aside.
TEST(RemoteRepositoriesManager, LoadOrderDamagedRecordsAndKeptAside)
{
    AccountsRun run;
    const std::u16string service = RemoteRepositoriesManager::keychainServiceNameForApplication();
    // The position is a value rather than an integer so that a record can be given a text
    // position.
    auto record = [](pf::Value position, const char16_t* svc, const char16_t* name) {
        return pf::Value(pf::Value::Dictionary{{u"RVAccountOrderingIndexKey", std::move(position)},
                                               {u"RVAccountStorageServiceKey", pf::Value(svc)},
                                               {u"RVAccountDescriptionKey", pf::Value(name)},
                                               {u"member", pf::Value(u"m")}});
    };
    // Kept in a variable because the stored record is later compared with it entry by entry.
    const pf::Value gone = record(pf::Value(int64_t(7)), u"retired", u"Old service");
    run.home.defaults->setObject(pf::Value(pf::Value::Dictionary{
                                     {u"ID-FIVE", record(pf::Value(int64_t(5)), u"box", u"Five")},
                                     {u"ID-TWO", record(pf::Value(int64_t(2)), u"box", u"Two")},
                                     {u"ID-TEXT", record(pf::Value(u"3"), u"box", u"Text position")},
                                     {u"ID-TWO-AGAIN", record(pf::Value(int64_t(2)), u"box", u"Duplicate")},
                                     {u"ID-LIST", pf::Value(pf::Value::Array{pf::Value(u"x")})},
                                     {u"ID-GONE", gone},
                                 }),
                                 u"RVServerAccounts");
    // The two accounts that load, the duplicate and the kept-aside one get their secrets, so no
    // missing-secret alert is due. The two records without an item are skipped before that could
    // matter, which the count of 0 below confirms.
    for (const char16_t* id : {u"ID-FIVE", u"ID-TWO", u"ID-TWO-AGAIN", u"ID-GONE"})
        ASSERT_TRUE(KeychainUtils::storeKey(id, pf::Value(pf::Value::Dictionary{{u"password", pf::Value(u"pw")}}),
                                            service, true));
    RemoteRepositoriesManager& manager = run.start();
    EXPECT_EQ(run.names(), (std::vector<std::u16string>{u"Two", u"Five"}));
    EXPECT_EQ(run.lines("skipped the record of ID-TEXT"), 1u);
    EXPECT_EQ(run.lines("skipped the record of ID-LIST"), 1u);
    EXPECT_EQ(run.lines("skipped the record of ID-TWO-AGAIN"), 1u);
    EXPECT_EQ(run.lines("kept aside ID-GONE"), 1u);
    EXPECT_EQ(run.lines(kPasswordAlert), 0u);
    // The next save renumbers from 0, keeps the record of the unknown
    // service and its secret, and drops the broken ones.
    manager.moveRepositoryFromIndex(1, 0);
    pf::Value::Dictionary records = run.records();
    // Of six records three remain: the two loaded ones and the one kept aside. The move put "Five"
    // in front, so its position goes from 5 to 0 and that of "Two" from 2 to 1.
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(records[u"ID-FIVE"][u"RVAccountOrderingIndexKey"].toInt(), 0);
    EXPECT_EQ(records[u"ID-TWO"][u"RVAccountOrderingIndexKey"].toInt(), 1);
    // Equal as a whole, which includes its position 7: renumbering covers the loaded accounts and
    // leaves the kept-aside record as it was.
    EXPECT_EQ(records[u"ID-GONE"], gone);
    EXPECT_FALSE(run.secretOf("ID-GONE").isNull());
    EXPECT_EQ(manager.keptAsideIDs(), std::vector<std::string>{"ID-GONE"});
}

// A record in the defaults without an item in the secret store. The account still loads, the user
// is told once, and an item is written so that the next launch finds one.
TEST(RemoteRepositoriesManager, MissingSecretAlertsOnceAcrossARelaunch)
{
    AccountsRun run;
    run.home.defaults->setObject(
        pf::Value(pf::Value::Dictionary{{u"RESTORED", pf::Value(pf::Value::Dictionary{
                                                          {u"RVAccountOrderingIndexKey", pf::Value(int64_t(0))},
                                                          {u"RVAccountStorageServiceKey", pf::Value(u"box")},
                                                          {u"RVAccountDescriptionKey", pf::Value(u"Restored")},
                                                          {u"member", pf::Value(u"kim")}})}}),
        u"RVServerAccounts");
    RemoteRepositoriesManager& manager = run.start();
    ASSERT_EQ(manager.repositoryCount(), 1u);
    // The service requires "password", so that key is filled in with an empty string beside the
    // stored member name.
    EXPECT_EQ(manager.repositoryAtIndex(0).credentials(), (RVCredentials{{"member", u"kim"}, {"password", u""}}));
    // Matches the complete logged alert: empty title, message and a single OK button.
    EXPECT_EQ(run.lines(std::string("alert: \"\" \"") + kPasswordAlert + "\" buttons \"OK\""), 1u) << run.log;
    // Saved at once: the item now exists, so the next launch says nothing.
    EXPECT_EQ(run.secretOf("RESTORED"), pf::Value(pf::Value::Dictionary{{u"password", pf::Value(u"")}}));
    run.start();
    // Still 1 over both launches, as the log was not cleared in between.
    EXPECT_EQ(run.lines(kPasswordAlert), 1u);
}

// Three older accounts: a public and a private one, which become accounts of "idisk-public" and
// "idisk", and one of the plain base kind, which has no counterpart and is dropped with a log
// line.
TEST(RemoteRepositoriesManager, OlderStoreMigratesOnce)
{
    AccountsRun run;
    {
        // The writer of the older store lives in its own block and is gone before the manager
        // starts to read.
        AccountsPreferences older;
        std::shared_ptr<FileSourceAccountPrefs> pub = iDiskAccountPrefs::initWithSerial(1001, u"kim", true);
        // Only this account carries a password. It arrives under "password.optional" because the
        // public service asks for that key; the private account arrives with an empty "password".
        pub->setSavePassword(true);
        pub->setPassword(u"Pub1ic");
        older.addAccount(pub);
        std::shared_ptr<FileSourceAccountPrefs> plain = iDiskAccountPrefs::initWithSerial(1002, u"lee", false);
        older.addAccount(plain);
        older.addAccount(FileSourceAccountPrefs::initWithSerial(1003, u"other"));
    }
    RemoteRepositoriesManager& manager = run.start();
    ASSERT_EQ(manager.repositoryCount(), 2u);
    EXPECT_EQ(manager.repositoryAtIndex(0).storageServiceID(), "idisk-public");
    EXPECT_EQ(manager.repositoryAtIndex(0).credentials(),
              (RVCredentials{{"member", u"kim"}, {"password.optional", u"Pub1ic"}}));
    EXPECT_EQ(manager.repositoryAtIndex(0).displayName(), u"kim's Public iDisk");
    EXPECT_EQ(manager.repositoryAtIndex(1).storageServiceID(), "idisk");
    EXPECT_EQ(manager.repositoryAtIndex(1).credentials(), (RVCredentials{{"member", u"lee"}, {"password", u""}}));
    EXPECT_EQ(run.lines("dropped an older account of kind FileSourceAccountPrefs"), 1u);
    // A fresh reader finds the older store empty, so the dropped account was cleared away together
    // with the migrated ones.
    EXPECT_TRUE(AccountsPreferences().accounts().empty());
    EXPECT_TRUE(run.home.defaults->boolForKey(u"AccountPreferencesHaveBeenMigrated"));
    run.home.defaults->synchronize();
    // The migrated password is found as plain text in no file below the home, neither in the older
    // store nor in the defaults.
    EXPECT_EQ(occurrencesIn(run.home.root, "Pub1ic"), 0);
    // Use counts were set up once for the stored accounts.
    EXPECT_TRUE(run.home.defaults->boolForKey(
        u"RemoteRepositoriesManager.StorageServicesPersistentRetainCountInitialized"));
    // Never again: an older account written later stays where it is.
    {
        AccountsPreferences older;
        older.addAccount(iDiskAccountPrefs::initWithSerial(1004, u"max", false));
    }
    // The flag set by the first run wins over the store's contents: the count stays at 2 and the
    // late account is still in the older store.
    RemoteRepositoriesManager& again = run.start();
    EXPECT_EQ(again.repositoryCount(), 2u);
    EXPECT_EQ(AccountsPreferences().accounts().size(), 1u);
}

// The repositories array puts the local repository at index 0, so remote index i is array index i
// + 1. The test follows that shift through adding, moving and removing, and then checks the errors
// and the observer counts.
TEST(RemoteRepositoriesManager, AddMoveRemoveAndTheShiftedArray)
{
    AccountsRun run;
    RepositoriesManager repositories(RVServer::defaultRVServerRef(), run.catalogue.get());
    RemoteRepositoriesManager& remote = repositories.remoteRepositoriesManager();
    run.manager.reset();
    Heard heard;
    // Registered twice with the remote manager. Each event is still told once, but it takes two
    // removals before the observer hears nothing more, as the end of the test shows.
    remote.addObserver(&heard);
    remote.addObserver(&heard); // counted: still told once
    // Told after the repositories array, which observes from its start.
    repositories.addRepositoryObserver(&heard);
    // With no accounts: the local repository alone.
    EXPECT_EQ(repositories.repositoryCount(), 1u);
    EXPECT_EQ(&repositories.repositoryAtIndex(0), &repositories.localRepository());
    EXPECT_EQ(repositories.allRepositories(), std::vector<RVRepository*>{&repositories.localRepository()});
    // The attachments repository can be looked up by its ID, yet it is not a member of the array
    // and has no index there.
    EXPECT_EQ(repositories.indexOfRepository(&repositories.attachmentsRepository()), RepositoriesArray::kNotFound);
    EXPECT_EQ(repositories.repositoryForID("EmailAttachmentsRepositoryID"), &repositories.attachmentsRepository());
    EXPECT_EQ(repositories.repositoryForID("LocalDocumentsRepositoryApplicationID"), &repositories.localRepository());
    EXPECT_EQ(repositories.repositoryForID("NO-SUCH-ID"), nullptr);

    // Inserts at a given remote index, where the fixture's add() leaves the index out.
    auto make = [&](const char16_t* name, size_t at) -> RVRemoteRepository& {
        auto account = remote.createAccountForStorageService("box");
        account->setDisplayName(std::u16string(name));
        account->setCredentials(RVCredentials{{"member", name}, {"password", u"pw"}});
        return remote.createRepositoryForAccount(*account, at);
    };
    // C goes in at 0, A at 0 pushes C to 1, and B at 1 lands between them: A, B, C. Each step is
    // told by the array first with the index raised by one, so B gives "array added B 2" and then
    // "added B 1".
    make(u"C", 0);
    make(u"A", 0);
    make(u"B", 1);
    EXPECT_EQ(heard.take(), "array added C 1;added C 0;array added A 1;added A 0;array added B 2;added B 1;");
    EXPECT_EQ(repositories.repositoryCount(), 4u);
    RVRemoteRepository& a = remote.repositoryAtIndex(0);
    EXPECT_EQ(repositories.indexOfRepository(&a), 1u);
    EXPECT_EQ(repositories.repositoryForID(a.repositoryID()), &a);
    // The use count of the service follows the accounts.
    EXPECT_EQ(run.catalogue->managedObjectContext()->cachedStorageServiceForServiceID(u"box")->persistentRetainCount,
              3);
    // The target index is the position the account has after the move: A from 0 to 2 gives B, C,
    // A, and the array reports 1 to 3.
    remote.moveRepositoryFromIndex(0, 2);
    std::vector<std::u16string> order;
    for (RVRepository* r : repositories.allRepositories())
        order.push_back(r->displayName());
    // Starts at the second entry, since the first is the local repository.
    EXPECT_EQ(std::vector<std::u16string>(order.begin() + 1, order.end()),
              (std::vector<std::u16string>{u"B", u"C", u"A"}));
    EXPECT_EQ(heard.take(), "array moved A 1 3;moved A 0 2;");
    // A move onto its own place is accepted and tells nobody.
    remote.moveRepositoryFromIndex(1, 1);
    EXPECT_EQ(heard.take(), "");
    remote.moveRepositoryFromIndex(2, 0);
    EXPECT_EQ(heard.take(), "array moved A 3 1;moved A 2 0;");
    pf::Value::Dictionary records = run.records();
    // After moving back to the front, A has position 0 in the stored record too: a move is saved
    // without a separate call.
    EXPECT_EQ(records[shell_text::utf16(a.repositoryID())][u"RVAccountOrderingIndexKey"].toInt(), 0);

    // Removing: the record and the item go; the repository is no member.
    const std::string id = a.repositoryID();
    remote.removeRepository(&a);
    EXPECT_EQ(heard.take(), "array removed A 1;removed A 0;");
    EXPECT_EQ(run.records().count(shell_text::utf16(id)), 0u);
    EXPECT_TRUE(run.secretOf(id).isNull());
    // Only the removed account's item went; the items of B and C are still there.
    EXPECT_FALSE(KeychainUtils::allKeysForService(RemoteRepositoriesManager::keychainServiceNameForApplication())
                     ->empty());
    EXPECT_EQ(repositories.indexOfRepository(&a), RepositoriesArray::kNotFound);
    EXPECT_EQ(repositories.repositoryForID(id), nullptr);
    // Two accounts are left, so 0 and 1 are the valid indexes. Index 2 is refused for removal, as
    // a move's target and for access, and a repository that is no longer a member cannot be
    // removed again.
    EXPECT_THROW(remote.removeRepository(&a), CsException);
    EXPECT_THROW(remote.removeRepositoryAtIndex(2), CsException);
    EXPECT_THROW(remote.moveRepositoryFromIndex(0, 2), CsException);
    EXPECT_THROW(remote.repositoryAtIndex(2), CsException);
    // Takes back one of the two registrations, so the next removal is still heard from both sides.
    remote.removeObserver(&heard);
    remote.removeRepositoryAtIndex(0);
    EXPECT_EQ(heard.take(), "array removed B 1;removed B 0;");
    remote.removeObserver(&heard);
    // With the second registration and the array's own gone, the last removal leaves the log
    // empty.
    repositories.removeRepositoryObserver(&heard);
    remote.removeRepositoryAtIndex(0);
    EXPECT_EQ(heard.take(), "");
    EXPECT_TRUE(run.records().empty());
    // With no accounts left the key list may be absent or empty; both are taken as an empty list.
    EXPECT_TRUE(KeychainUtils::allKeysForService(RemoteRepositoriesManager::keychainServiceNameForApplication())
                    .value_or(std::vector<std::u16string>{})
                    .empty());
}

// Changes made on the repository itself reach both stores without a call to the manager. The
// second half covers what validation reports and which credentials are refused.
TEST(RemoteRepositoriesManager, EditsSaveAndValidation)
{
    AccountsRun run;
    RemoteRepositoriesManager& manager = run.start();
    RVRemoteRepository& box = run.add("box", u"Box", {{"member", u"kim"}, {"password", u"old"}});
    box.setCredentials(RVCredentials{{"member", u"kim"}, {"password", u"N3wPass"}});
    EXPECT_EQ(run.secretOf(box.repositoryID()),
              pf::Value(pf::Value::Dictionary{{u"password", pf::Value(u"N3wPass")}}));
    // A credentials change retires the open listing of the account's root;
    // a rename does not.
    pf::Value::Dictionary rootAttributes{{u"uri", pf::Value(u"/")}, {u"isDirectory", pf::Value(true)}};
    auto rootItem = pf::make<RVRemoteRepositoryItem>(&box, pf::Value(rootAttributes));
    pf::Ref<FileSystemDirectoryViewItem> root =
        FileSystemDirectoryViewItem::createDirectoryForFileListItem(FileListItem::fileListItemForRepositoryItem(rootItem));
    ASSERT_TRUE(root);
    // The lookup finds the open root first, so that the later change of exists() can only come
    // from the edits in between.
    EXPECT_EQ(FileSystemDirectoryViewItem::rootDirectoryForRepository(&box), root);
    box.setDisplayName(u"Renamed");
    EXPECT_TRUE(root->exists());
    box.setCredentials(RVCredentials{{"member", u"kim"}, {"password", u"N3wPass2"}});
    EXPECT_FALSE(root->exists());
    box.setCredentials(RVCredentials{{"member", u"kim"}, {"password", u"N3wPass"}});
    // The new name is in the record, though only credentials were set after the rename.
    EXPECT_EQ(run.records()[shell_text::utf16(box.repositoryID())][u"RVAccountDescriptionKey"].string(), u"Renamed");
    // A service the catalogue lacks.
    RVRemoteRepositoryAccount unknown("X", "nowhere");
    ZVError error;
    EXPECT_FALSE(manager.validateAccount(unknown, &error));
    EXPECT_EQ(error.domain, "ZelvaneFilesErrorDomain");
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ((*error.userInfo)[ZVError::kLocalizedDescriptionKey].string(), u"Storage service is not supported");
    EXPECT_EQ((*error.userInfo)[ZVError::kLocalizedFailureReasonKey].string(), u"Storage service is not supported");
    // A known one: the stand-in's scripted answers, asked from a worker
    // thread as the account editor does.
    auto validate = [&](ZVError* e) {
        bool valid = false;
        std::thread worker([&] { valid = manager.validateAccount(box.account(), e); });
        worker.join();
        return valid;
    };
    // Cleared so that the domain left by the previous failure cannot satisfy the next check.
    error = ZVError();
    EXPECT_FALSE(validate(&error));
    EXPECT_EQ(error.domain, "RVServerAnswers");
    run.answers->answerSignIn(u"token");
    // Passing no error object is allowed.
    EXPECT_TRUE(validate(nullptr));
    run.answers->answerFailure("RVServerConnectErrorDomain", 41);
    EXPECT_FALSE(validate(&error));
    EXPECT_EQ(error.domain, "RVServerConnectErrorDomain");
    EXPECT_EQ(error.code, 41);
    // One request for each of the three calls through the lambda: unscripted, accepted and failed.
    EXPECT_EQ(std::count(run.answers->asked().begin(), run.answers->asked().end(), "validate box"), 3);
    // A credential named as an attribute breaks the store's rule.
    EXPECT_THROW(box.setCredentials(RVCredentials{{"RVAccountDescriptionKey", u"x"}}), CsException);
    box.setCredentials(RVCredentials{{"member", u"kim"}});
    // The removed service's last account lets the catalogue drop it.
    manager.removeRepositoryAtIndex(0);
    // This text is also the beginning of the longer password set in between, so one search covers
    // both.
    EXPECT_EQ(run.lines("N3wPass"), 0u);
}

// The secret store is written before the defaults. If it refuses, the record is left alone, so
// both stores keep describing the same older state while the repository in memory already has the
// new values.
TEST(RemoteRepositoriesManager, RefusedSecretStoreLeavesTheDefaults)
{
    AccountsRun run;
    run.start();
    RVRemoteRepository& box = run.add("box", u"Box", {{"member", u"kim"}, {"password", u"pw"}});
    const pf::Value::Dictionary before = run.records();
    {
        // A store whose folder does not exist refuses every write.
        pf::SecretStore broken(run.home.root + "/missing/items.zvk", run.home.root + "/missing/store.key");
        // Puts the refusing store in place for this block only, over the same defaults. The
        // manager was built earlier and still meets it, so it looks the store up when it saves;
        // the working store is back when the block ends.
        ShellScope scope(*run.home.defaults, broken);
        box.setCredentials(RVCredentials{{"member", u"lee"}, {"password", u"pw2"}});
        EXPECT_EQ(run.records(), before);
        EXPECT_EQ(run.lines("Your online storage accounts could not be saved"), 1u) << run.log;
        EXPECT_EQ(run.lines("secret store refused the item of " + box.repositoryID()), 1u);
        // Unchanged secrets are written again after a refusal.
        box.setDisplayName(u"Never saved");
        EXPECT_EQ(run.records(), before);
        // Two failed saves, two alerts: the second failure is told again rather than held back.
        EXPECT_EQ(run.lines("Your online storage accounts could not be saved"), 2u);
    }
    // The working store was never touched and still has the first password.
    EXPECT_EQ(run.secretOf(box.repositoryID()), pf::Value(pf::Value::Dictionary{{u"password", pf::Value(u"pw")}}));
    // With the store back, the next change saves everything.
    box.setDisplayName(u"Saved");
    EXPECT_EQ(run.secretOf(box.repositoryID()), pf::Value(pf::Value::Dictionary{{u"password", pf::Value(u"pw2")}}));
    EXPECT_EQ(run.records()[shell_text::utf16(box.repositoryID())][u"member"].string(), u"lee");
}

// Every 25th record is good, which makes 200 of 5,000. The other 4,800 fall evenly on four kinds
// of damage, 1,200 each.
TEST(RemoteRepositoriesManager, ManyAndMalformedRecords)
{
    AccountsRun run;
    // 5,000 records: strings and arrays for positions, numbers for records,
    // duplicate positions, members that are no strings. Every secret item
    // is missing, so the accounts that load are saved at once (200 of
    // them: the secret store rewrites its file for each item).
    pf::Value::Dictionary all;
    size_t strings = 0, lists = 0, numbers = 0, duplicates = 0;
    for (int i = 0; i < 5000; ++i)
    {
        const std::u16string id = shell_text::utf16("N" + std::to_string(i));
        // Good records take their own number as position, so N0, N25 and so on up to N4975 are
        // distinct and in order. Their member is an array, which the load accepts and turns into
        // an empty string.
        if (i % 25 == 0)
        {
            all[id] = pf::Value(pf::Value::Dictionary{{u"RVAccountOrderingIndexKey", pf::Value(int64_t(i))},
                                                      {u"RVAccountStorageServiceKey", pf::Value(u"box")},
                                                      {u"member", pf::Value(pf::Value::Array{})}});
            continue;
        }
        pf::Value position;
        switch (i % 4)
        {
        case 0: position = pf::Value(u"1"), ++strings; break;
        case 1: position = pf::Value(pf::Value::Array{}), ++lists; break;
        case 2: position = pf::Value(int64_t(0)), ++duplicates; break; // N0 holds 0
        // Here the record itself is a number, so the loop goes on without building the dictionary
        // below.
        default: all[id] = pf::Value(int64_t(i)), ++numbers; continue;
        }
        all[id] = pf::Value(pf::Value::Dictionary{{u"RVAccountOrderingIndexKey", position},
                                                  {u"RVAccountStorageServiceKey", pf::Value(u"box")}});
    }
    run.home.defaults->setObject(pf::Value(all), u"RVServerAccounts");
    RemoteRepositoriesManager& manager = run.start();
    EXPECT_EQ(manager.repositoryCount(), 200u);
    // The counters add up to 4,800, so each damaged record is logged exactly once and none stops
    // the load.
    EXPECT_EQ(run.lines("skipped the record of"), strings + lists + numbers + duplicates);
    EXPECT_EQ(run.lines("not a dictionary"), numbers);
    EXPECT_EQ(run.lines("is taken"), duplicates);
    // One alert for the whole load, although all 200 accounts lack their secret.
    EXPECT_EQ(run.lines(kPasswordAlert), 1u);
    EXPECT_EQ(manager.repositoryAtIndex(0).repositoryID(), "N0");
    // The last account is N4975. Both values are empty: the member because it was no string, the
    // password because its item was missing.
    EXPECT_EQ(manager.repositoryAtIndex(199).credentials(), (RVCredentials{{"member", u""}, {"password", u""}}));
    // The save after the load wrote only the 200 loaded accounts; the damaged records are gone.
    EXPECT_EQ(run.records().size(), 200u);
}

// An array fixed to the one repository it is given by pointer; the caller keeps that repository
// alive. Any other repository has no index in it, and index 1 is out of range.
TEST(SingleRepositoryArray, OneMemberAndNoCallbacks)
{
    ShellHome home;
    RVLocalRepository local("L", home.root);
    RVLocalRepository other("O", home.root);
    SingleRepositoryArray array(&local);
    Heard heard;
    // Removing an observer that was never added is accepted.
    array.removeRepositoryObserver(&heard);
    array.addRepositoryObserver(&heard);
    EXPECT_EQ(array.repositoryCount(), 1u);
    EXPECT_EQ(&array.repositoryAtIndex(0), &local);
    EXPECT_EQ(array.indexOfRepository(&local), 0u);
    EXPECT_EQ(array.indexOfRepository(&other), RepositoriesArray::kNotFound);
    EXPECT_EQ(array.allRepositories(), std::vector<RVRepository*>{&local});
    EXPECT_THROW(array.repositoryAtIndex(1), CsException);
    // Null is refused when the array is built, so an existing array does have its member.
    EXPECT_THROW(SingleRepositoryArray(nullptr), CsException);
    EXPECT_EQ(heard.take(), "");
}
