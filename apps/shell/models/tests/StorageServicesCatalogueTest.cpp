// The cache store of the storage services (records, comparison, the
// version-1 migration) and the catalogue over it, refreshed from scripted
// server answers: positions, validity and use counts, downloads of icons
// into the image folder, and the bounds on what the server sends.
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/models/CachedStorageService.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfSqlStore.h"
#include "platform/controls/PfAlertView.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfWindow.h"

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The defaults give a service that the catalogue lists under storageServices(). Without explore no
// actions are set, and without iconPath the icon information holds a date but nothing to download.
pf::Ref<RVStorageService> makeService(const std::string& id, uint32_t position, bool explore = true,
                                      bool iconPath = true)
{
    auto s = pf::make<RVStorageService>(id);
    s->name = shell_text::utf16("Service " + id);
    s->desiredPosition = position;
    s->serviceScheme = "https";
    s->serviceHostName = "files.example.invalid";
    if (explore)
        s->serviceActions = std::vector<std::string>{"addFolder", "preview"};
    // This many seconds after 1970 falls in September 2020, which is the year the Python check of
    // the stored attribute expects.
    pf::Value::Dictionary icon{{u"lastmodified", pf::Value::date(1600000000)}};
    if (iconPath)
        icon[u"path"] = pf::Value(shell_text::utf16("/icons/" + id + ".png"));
    s->iconInfo = icon;
    s->setRequiredCredentials(std::vector<std::string>{"member", "password"});
    s->acceptableUTIsAndSizes = std::map<std::string, pf::Value>{{"*", pf::Value(int64_t(1048576))}};
    return s;
}

// Runs a script outside the program, so that the files written are read by another implementation
// than the one that wrote them. Error output is merged into the result, so a Python traceback
// appears in the failed comparison instead of being lost.
std::string python(const std::string& script, const std::string& folder)
{
    const std::string path = folder + "/check.py";
    ShellHome::write(path, script);
    std::string out;
    FILE* p = popen((std::string(ZV_PYTHON) + " " + path + " 2>&1").c_str(), "r");
    char buffer[4096];
    size_t n;
    while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    if (p)
        pclose(p);
    return out;
}

// Runs the main loop until it has no more work. Expectations about a refresh come after this,
// since its results are delivered through the loop.
void settleCatalogue()
{
    pf::RunLoop::main().runUntilIdle();
}

// Keeps the order of the list, so comparing the result checks the positions as well as the
// membership.
std::vector<std::string> idsOf(const std::vector<pf::Ref<RVStorageService>>& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(s->serviceID());
    return out;
}

// Both observer interfaces write to one log, so a test can check their relative order, for
// instance that "storageServices;" comes before "succeeded;".
struct Changes : ZVKeyValueObserver, RVStorageServicesUpdateObserver
{
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        // A change of a key is told twice, before and after; the earlier call is left out so that
        // one change gives one entry.
        if (!prior)
            log += std::string(keyPath) + ";";
    }
    void storageServicesUpdateStarted() override { log += "started;"; }
    void storageServicesUpdateSucceeded() override { log += "succeeded;"; }
    void storageServicesUpdateFailed(const ZVError& e) override { log += "failed " + std::to_string(e.code) + ";"; }
    void storageServicesUpdateCancelled() override { log += "cancelled;"; }
    std::string take()
    {
        std::string s;
        s.swap(log);
        return s;
    }
    std::string log;
};

// A home, the scripted server, the network and one catalogue at a time.
struct CatalogueRun
{
    CatalogueRun() : answers(std::make_shared<RVServerAnswers>())
    {
        // The scripted server and the offline state are in place before a catalogue exists. A
        // catalogue started now therefore begins no refresh until the test reports a connection.
        RVServerAnswers::install(answers);
        NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
        database = home.root + "/Support/StorageServiceCache.sqlite3";
        images = home.root + "/Caches";
        fs::create_directories(home.root + "/Support");
        fs::create_directories(images);
        picture = pf::Image::fromFile(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle/FolderIcon.png");
        // The sink captures this object, so the destructor has to take it away before shellLog is
        // gone.
        ShellLog::setSink([this](const std::string& line) { shellLog += line + "\n"; });
    }
    ~CatalogueRun()
    {
        // The catalogue goes first, while the scripted server and the network override it works
        // with are still installed.
        stop();
        // The alerts shown are answered and go with their windows.
        answerShownAlerts();
        pf::Application::shared().reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        // Work left by the closed alerts and windows runs here, while the log sink and the server
        // are still there to receive it.
        settleCatalogue();
        ShellLog::setSink(nullptr);
        RVServerAnswers::uninstall();
        NetworkAvailability::clearOverride();
    }
    // Ends the earlier catalogue before opening the same database and image folder again, so a
    // second call acts as a restart of the program. References from an earlier start() are no
    // longer valid after this.
    RVStorageServicesCatalogue& start()
    {
        stop();
        catalogue = RVStorageServicesCatalogue::initWithServer(RVServer::defaultRVServer(), database, images);
        // The observers join after the catalogue is built, so whatever it announces during its
        // construction is not in the log.
        catalogue->addKeyValueObserver(&changes);
        catalogue->addUpdateObserver(&changes);
        return *catalogue;
    }
    void stop()
    {
        if (!catalogue)
            return;
        // Observers leave before the cancellation, so a refresh cut short here adds no
        // "cancelled;" to the log of the next catalogue.
        catalogue->removeKeyValueObserver(&changes);
        catalogue->removeUpdateObserver(&changes);
        if (catalogue->asyncUpdateIsRunning())
            catalogue->cancelStorageServiceUpdate();
        // Runs what the cancellation left in the loop while the catalogue still exists.
        settleCatalogue();
        catalogue.reset();
    }
    // Counts exact entries such as "services" or "image /icons/a.png". The server object outlives
    // restarts, so the counts add up over all catalogues of a test.
    size_t asked(const std::string& what) const
    {
        return size_t(std::count(answers->asked().begin(), answers->asked().end(), what));
    }
    // Answers the refresh that is waiting. The pictures are registered before the list, because
    // the catalogue asks for icons once it has the list and those requests run in the same
    // settling. The loop must also come first because the list is moved away after it.
    void answer(std::vector<pf::Ref<RVStorageService>> list)
    {
        for (const auto& s : list)
            if (s->iconInfo && s->iconInfo->count(u"path"))
                answers->answerImage(shell_text::utf8(s->iconInfo->at(u"path").string()), picture);
        answers->answerServices(std::move(list));
        settleCatalogue();
    }
    ShellHome home;
    std::shared_ptr<RVServerAnswers> answers;
    std::string database, images;
    pf::ImageRef picture;
    pf::Ref<RVStorageServicesCatalogue> catalogue;
    Changes changes;
    std::string shellLog;
};

} // namespace

// Takes one record through the states that decide whether a refresh treats a service as changed. A
// record matches when its values agree and it names an icon file; both conditions are broken and
// restored in turn.
TEST(CachedStorageService, ComparisonUpdateAndIconInvalidation)
{
    pf::Ref<RVStorageService> s = makeService("box", 3);
    CachedStorageService record;
    record.serviceID = u"box";
    // Sharing the ID is not enough: the other values are still empty.
    EXPECT_FALSE(record.matchesRVStorageService(*s));
    record.updateToMatch(*s);
    // Identical but for the icon that is not downloaded yet.
    EXPECT_FALSE(record.matchesRVStorageService(*s));
    record.cachedIconFilename = "box-icon.ABCDEF.png";
    EXPECT_TRUE(record.matchesRVStorageService(*s));
    record.invalidateIcon();
    EXPECT_FALSE(record.matchesRVStorageService(*s));
    // Invalidating sets the recorded date to 0, which cannot equal the service's 1600000000, so
    // the next comparison finds a difference.
    EXPECT_EQ((*decodeStorageAttribute(record.iconInfo))[u"lastmodified"].dateSeconds(), 0.0);
    // Another service's ID changes nothing.
    CachedStorageService other;
    other.serviceID = u"elsewhere";
    other.updateToMatch(*s);
    // The IDs differ, so the update leaves the record as it was, without name or icon information.
    EXPECT_EQ(other.name, u"");
    EXPECT_FALSE(other.iconInfo);
    // Guests' options alone: one record, for guests.
    s->guestSharingOptions = pf::make<RVStorageServiceSharingOptions>();
    s->guestSharingOptions->canShareFolders = true;
    s->guestSharingOptions->privacy = pf::Value::Array{pf::Value(u"public")};
    record.updateToMatch(*s);
    ASSERT_EQ(record.allSharingOptions.size(), 1u);
    EXPECT_TRUE(record.allSharingOptions[0]->forGuest);
    EXPECT_EQ(record.sharingOptions(), nullptr);
    EXPECT_TRUE(record.guestSharingOptions()->canShareFolders);
    s->guestSharingOptions.reset();
    s->sharingOptions = pf::make<RVStorageServiceSharingOptions>();
    // Guests' options are gone and the ordinary ones are new. The count of one below shows that
    // the guest record was dropped and not kept beside the new one.
    record.updateToMatch(*s);
    ASSERT_EQ(record.allSharingOptions.size(), 1u);
    EXPECT_FALSE(record.allSharingOptions[0]->forGuest);
    // Data that does not decode differs from any value, except for the
    // upload restrictions, where it counts as absent.
    record.cachedIconFilename = "f";
    record.iconInfo = std::vector<uint8_t>{1, 2, 3};
    EXPECT_FALSE(record.matchesRVStorageService(*s));
    // Writes the icon information anew and must leave the icon's file name alone, as the match
    // expected at the end needs both.
    record.updateToMatch(*s);
    s->acceptableUTIsAndSizes.reset();
    record.acceptableUTIsAndSizes = std::vector<uint8_t>{9};
    EXPECT_TRUE(record.matchesRVStorageService(*s));
}

TEST(StorageServiceCache, VersionOneStoreMigrates)
{
    ShellHome home;
    const std::string path = home.root + "/StorageServiceCache.sqlite3";
    {
        // The inner block closes the old store before the cache opens the same file.
        std::unique_ptr<pf::SqlStore> v1 = pf::SqlStore::open(path, StorageServiceCache::modelVersion1());
        // Version 1 keys the size limits by MIME type. The two different numbers, 10 and 20, show
        // below which entry each migrated key came from.
        const EncodedAttribute mime = encodeStorageAttribute(pf::Value(pf::Value::Dictionary{
            {u"*", pf::Value(int64_t(10))}, {u"application/pdf", pf::Value(int64_t(20))}}));
        // Gives no validity and no use count, so the values checked after the migration, true and
        // 0, are those it has to supply.
        v1->execute("INSERT INTO CachedStorageService (serviceID, name, desiredPosition, acceptableMIMETypesAndSizes, "
                    "cachedIconFilename) VALUES (?, ?, ?, ?, ?)",
                    {pf::Value(u"old"), pf::Value(u"Old Service"), pf::Value(int64_t(4)), pf::Value::data(*mime),
                     pf::Value(u"old-icon.png")});
    }
    ZVError error, recreation;
    std::unique_ptr<StorageServiceCache> cache = StorageServiceCache::open(path, &error, &recreation);
    ASSERT_TRUE(cache);
    // A migration is an ordinary opening and reports no error.
    EXPECT_EQ(error.code, 0);
    const CachedStorageService* record = cache->cachedStorageServiceForServiceID(u"old");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isValid);
    EXPECT_EQ(record->persistentRetainCount, 0);
    EXPECT_EQ(record->desiredPosition, 4);
    EXPECT_EQ(record->name, u"Old Service");
    EXPECT_EQ(record->cachedIconFilename, std::optional<std::string>("old-icon.png"));
    // The "*" entry keeps its key. Each other MIME type is replaced by all of its UTIs with the
    // same limit, so application/pdf with 20 becomes com.adobe.pdf with 20.
    pf::Value::Dictionary expected{{u"*", pf::Value(int64_t(10))}};
    const std::vector<std::string> pdf = RVServerTypes::allUTIsForMimeType("application/pdf");
    // With an empty list the expected dictionary would hold just "*", and a migration that lost
    // the PDF entry would pass.
    ASSERT_FALSE(pdf.empty());
    for (const std::string& uti : pdf)
        expected[shell_text::utf16(uti)] = pf::Value(int64_t(20));
    EXPECT_EQ(*decodeStorageAttribute(record->acceptableUTIsAndSizes), pf::Value(expected));
    // The file itself, as sqlite3 and plistlib read it.
    cache.reset();
    // The cache has been closed, so the script sees what is in the file and not what is in memory.
    // The last line printed shows that the store now carries model version 2.
    EXPECT_EQ(python("import sqlite3, plistlib\n"
                     "db = sqlite3.connect('" + path + "')\n"
                     "for row in db.execute('SELECT serviceID, isValid, persistentRetainCount, acceptableUTIsAndSizes"
                     " FROM CachedStorageService'):\n"
                     "    print(row[0], row[1], row[2], sorted(plistlib.loads(row[3], fmt=plistlib.FMT_BINARY).items()))\n"
                     "print(db.execute('SELECT model, version FROM ZVMETADATA').fetchall())\n",
                     home.root),
              "old 1 0 [('*', 10), ('com.adobe.pdf', 20)]\n[('StorageServices', 2)]\n");
}

TEST(RVStorageServicesCatalogue, FirstStartOfflineThenRefreshes)
{
    CatalogueRun run;
    RVStorageServicesCatalogue& catalogue = run.start();
    EXPECT_TRUE(catalogue.storageServices().empty());
    // Offline, the call refuses and no request goes out.
    EXPECT_FALSE(catalogue.updateStorageServicesAsync());
    EXPECT_EQ(run.asked("services"), 0u);
    // Gaining a connection starts the refresh by itself; the test does not call for one.
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.9");
    EXPECT_TRUE(catalogue.asyncUpdateIsRunning());
    EXPECT_EQ(run.changes.take(), "started;");
    // Has sharing options but no actions, so it belongs to sharingServices() alone, though the
    // lookup by ID still finds it.
    auto shared = makeService("share", 2, false);
    shared->sharingOptions = pf::make<RVStorageServiceSharingOptions>();
    // Sent with beta ahead of alpha, so the order expected below can come only from the positions
    // 1 and 0.
    run.answer({makeService("beta", 1), makeService("alpha", 0), shared});
    EXPECT_EQ(run.changes.take(), "storageServices;sharingServices;succeeded;");
    EXPECT_FALSE(catalogue.asyncUpdateIsRunning());
    EXPECT_EQ(idsOf(catalogue.storageServices()), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(idsOf(catalogue.sharingServices()), std::vector<std::string>{"share"});
    EXPECT_TRUE(catalogue.storageServiceForID("share"));
    // Each icon downloaded, written as PNG in the image folder, named in
    // its record; the rows as sqlite3 reads them; the attributes as
    // plistlib decodes them.
    ASSERT_TRUE(catalogue.storageServiceForID("alpha")->icon());
    const CachedStorageService* alpha = catalogue.managedObjectContext()->cachedStorageServiceForServiceID(u"alpha");
    ASSERT_TRUE(alpha && alpha->cachedIconFilename);
    // The rest of the name varies between downloads, so the check covers the prefix: the service's
    // ID and "-icon.".
    EXPECT_EQ(alpha->cachedIconFilename->rfind("alpha-icon.", 0), 0u);
    // Opening the file under the name in the row proves that record and image folder agree, and
    // verify() that the content is a readable PNG.
    EXPECT_EQ(python("import sqlite3, plistlib\nfrom PIL import Image\n"
                     "db = sqlite3.connect('" + run.database + "')\n"
                     "for r in db.execute('SELECT serviceID, desiredPosition, isValid, cachedIconFilename, "
                     "requiredCredentials, iconInfo FROM CachedStorageService ORDER BY desiredPosition'):\n"
                     "    im = Image.open('" + run.images + "/' + r[3]); im.verify()\n"
                     "    info = plistlib.loads(r[5], fmt=plistlib.FMT_BINARY)\n"
                     "    print(r[0], r[1], r[2], im.format, plistlib.loads(r[4], fmt=plistlib.FMT_BINARY), "
                     "info['path'], info['lastmodified'].year)\n",
                     run.home.root),
              "alpha 0 1 PNG ['member', 'password'] /icons/alpha.png 2020\n"
              "beta 1 1 PNG ['member', 'password'] /icons/beta.png 2020\n"
              "share 2 1 PNG ['member', 'password'] /icons/share.png 2020\n");

    // A failed refresh keeps what there was.
    EXPECT_TRUE(catalogue.updateStorageServicesAsync());
    // The code 2 given here comes back in the log as "failed 2;", and no list is announced as
    // changed.
    run.answers->answerFailure("RVServerConnectErrorDomain", 2);
    settleCatalogue();
    EXPECT_EQ(run.changes.take(), "started;failed 2;");
    EXPECT_EQ(catalogue.storageServices().size(), 2u);
    // A cancelled one too.
    EXPECT_TRUE(catalogue.updateStorageServicesAsync());
    // The server has not answered yet, so the refresh ends by the cancellation alone.
    catalogue.cancelStorageServiceUpdate();
    settleCatalogue();
    EXPECT_EQ(run.changes.take(), "started;cancelled;");
}

TEST(RVStorageServicesCatalogue, NetworkChangesDuringARefreshRunOneMore)
{
    CatalogueRun run;
    RVStorageServicesCatalogue& catalogue = run.start();
    // Starts a first refresh that stays unanswered while the network changes below.
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaNetwork);
    ASSERT_TRUE(catalogue.asyncUpdateIsRunning());
    // Six changes arrive during one refresh. They leave a single delayed request, not six.
    for (int i = 0; i < 3; ++i)
    {
        NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0." + std::to_string(i + 1));
        NetworkAvailability::setStatus(NetworkAvailability::ReachableViaNetwork);
    }
    EXPECT_TRUE(catalogue.hasDelayedUpdateRequest());
    run.answer({makeService("a", 0)});
    // Finishing the first refresh starts the delayed one: two requests in all, the second still
    // waiting for its answer.
    EXPECT_EQ(run.asked("services"), 2u);
    EXPECT_TRUE(catalogue.asyncUpdateIsRunning());
    // A change, then the connection lost: the plan is dropped.
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.7");
    // Losing the connection cancels the planned refresh but not the running one, which still takes
    // its answer below. With no plan left, the number of requests stays at 2.
    NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
    EXPECT_FALSE(catalogue.hasDelayedUpdateRequest());
    run.answer({makeService("a", 0)});
    EXPECT_EQ(run.asked("services"), 2u);
    EXPECT_FALSE(catalogue.asyncUpdateIsRunning());
}

TEST(RVStorageServicesCatalogue, ServicesInUseOutliveTheServersList)
{
    CatalogueRun run;
    RVStorageServicesCatalogue& catalogue = run.start();
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.2");
    run.answer({makeService("a", 0), makeService("b", 1), makeService("c", 2), makeService("d", 3)});
    // Uses are counted: b ends at 2 and c at 1, while a and d stay at 0.
    catalogue.persistentRetain(*catalogue.storageServiceForID("b"));
    catalogue.persistentRetain(*catalogue.storageServiceForID("b"));
    catalogue.persistentRetain(*catalogue.storageServiceForID("c"));
    run.changes.take();
    // The server lists a and d only: b and c stay, invalid, after them; an
    // unused service would have gone.
    EXPECT_TRUE(catalogue.updateStorageServicesAsync());
    run.answer({makeService("d", 0), makeService("a", 1)});
    // Listed services take the server's positions, d 0 and a 1. The kept ones follow in their
    // earlier order, b at 2 and c at 3.
    EXPECT_EQ(idsOf(catalogue.storageServices()), (std::vector<std::string>{"d", "a", "b", "c"}));
    StorageServiceCache& cache = *catalogue.managedObjectContext();
    EXPECT_FALSE(cache.cachedStorageServiceForServiceID(u"b")->isValid);
    EXPECT_EQ(cache.cachedStorageServiceForServiceID(u"b")->desiredPosition, 2);
    EXPECT_EQ(cache.cachedStorageServiceForServiceID(u"c")->desiredPosition, 3);
    // One release of two keeps b; the last one drops it, and c moves up.
    catalogue.persistentRelease(*catalogue.storageServiceForID("b"));
    EXPECT_TRUE(catalogue.storageServiceForID("b"));
    run.changes.take();
    // The count goes from 1 to 0 on a service the server no longer lists, so it leaves memory and
    // store at once, with a notification. The gap closes and c moves from 3 to 2.
    catalogue.persistentRelease(*catalogue.storageServiceForID("b"));
    EXPECT_EQ(run.changes.take(), "storageServices;");
    EXPECT_FALSE(catalogue.storageServiceForID("b"));
    EXPECT_FALSE(cache.cachedStorageServiceForServiceID(u"b"));
    EXPECT_EQ(catalogue.storageServiceForID("c")->desiredPosition, 2u);
    EXPECT_EQ(cache.cachedStorageServiceForServiceID(u"c")->desiredPosition, 2);
    // Listed again: valid once more, not reported when nothing else differs.
    EXPECT_TRUE(catalogue.updateStorageServicesAsync());
    // Position 2 is the one c already holds after moving up. Any other would be a difference and
    // put "storageServices;" in the log below.
    auto c = makeService("c", 2);
    run.answer({makeService("d", 0), makeService("a", 1), c});
    EXPECT_EQ(run.changes.take(), "started;succeeded;");
    EXPECT_TRUE(cache.cachedStorageServiceForServiceID(u"c")->isValid);
    // Released while valid: the count goes to 0, the service stays.
    catalogue.persistentRelease(*c);
    // Reaching 0 removes a service just when it is invalid, as b was. A valid one stays until a
    // refresh finds it unlisted.
    EXPECT_EQ(cache.cachedStorageServiceForServiceID(u"c")->persistentRetainCount, 0);
    EXPECT_TRUE(catalogue.storageServiceForID("c"));
    // Unused and unlisted: gone from memory and store at the next refresh.
    EXPECT_TRUE(catalogue.updateStorageServicesAsync());
    run.answer({makeService("d", 0), makeService("a", 1)});
    EXPECT_FALSE(catalogue.storageServiceForID("c"));
    EXPECT_FALSE(cache.cachedStorageServiceForServiceID(u"c"));
    // The object still exists here, but the catalogue no longer knows its ID, and counting a use
    // of an unknown service is an error.
    EXPECT_THROW(catalogue.persistentRetain(*c), CsException);
}

TEST(RVStorageServicesCatalogue, EveryStartFetchesTheIconsAgain)
{
    CatalogueRun run;
    run.start();
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.2");
    auto pathless = makeService("nopath", 1, true, false);
    run.answer({makeService("a", 0), pathless});
    // Copied as a string, because the record changes its file name later and the old name is
    // needed for comparison.
    const std::string first = *run.catalogue->managedObjectContext()->cachedStorageServiceForServiceID(u"a")
                                   ->cachedIconFilename;
    EXPECT_EQ(run.asked("image /icons/a.png"), 1u);
    // A service whose icon has no path counts as changed at every refresh.
    run.changes.take();
    EXPECT_TRUE(run.catalogue->updateStorageServicesAsync());
    run.answer({makeService("a", 0), makeService("nopath", 1, true, false)});
    // The notification is due to "nopath", which can never get an icon file and so never matches
    // its record. Service a matches, and its icon is not requested again.
    EXPECT_EQ(run.changes.take(), "started;storageServices;succeeded;");
    EXPECT_EQ(run.asked("image /icons/a.png"), 1u);

    // The next start (online): rebuilt from the cache at once, then the
    // icons fetched again, the earlier files replaced.
    run.stop();
    // The network is still reachable from before, so this start begins a refresh on its own.
    RVStorageServicesCatalogue& again = run.start();
    // Nothing has been answered yet, so these services come from the database, and the icon below
    // from the image folder.
    EXPECT_EQ(idsOf(again.storageServices()), (std::vector<std::string>{"a", "nopath"}));
    EXPECT_TRUE(again.storageServiceForID("a")->icon());
    ASSERT_TRUE(again.asyncUpdateIsRunning());
    run.answer({makeService("a", 0), makeService("nopath", 1, true, false)});
    // One download for each start: the restart asks again although date and path are unchanged.
    EXPECT_EQ(run.asked("image /icons/a.png"), 2u);
    const std::string second = *again.managedObjectContext()->cachedStorageServiceForServiceID(u"a")->cachedIconFilename;
    // The new download gets a name of its own, and the old file is removed, so icons do not pile
    // up over restarts.
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(run.images + "/" + first));
    EXPECT_TRUE(fs::exists(run.images + "/" + second));
}

TEST(RVStorageServicesCatalogue, ServerValuesAreBounded)
{
    CatalogueRun run;
    RVStorageServicesCatalogue& catalogue = run.start();
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.2");
    // Names that are no plain file name never leave the image folder.
    run.answer({makeService("../../x", 0), makeService("a/b", 1), makeService("", 2)});
    size_t files = 0;
    // Walks the whole home, not just the image folder, so that a picture written beside it is
    // found too.
    for (const auto& e : fs::recursive_directory_iterator(run.home.root))
        if (e.is_regular_file() && e.path().extension() == ".png")
        {
            ++files;
            EXPECT_EQ(e.path().parent_path().string(), run.images) << e.path();
        }
    // The count matters as well: "../../x" taken literally from the image folder would land
    // outside the home, where the walk does not see it, and leave fewer than three.
    EXPECT_EQ(files, 3u);
    const std::string hashed = RVStorageServicesCatalogue::serviceFileBase("../../x");
    // An ID that is no plain file name is replaced by a base of 16 characters, while "alpha" was
    // used as it stands.
    EXPECT_EQ(hashed.size(), 16u);
    EXPECT_EQ(catalogue.managedObjectContext()->cachedStorageServiceForServiceID(u"../../x")->cachedIconFilename
                  ->rfind(hashed + "-icon.", 0),
              0u);
    EXPECT_NE(run.shellLog.find("alert: \"The storage service cannot be saved\""), std::string::npos);
    // A recorded file name with a path in it is never deleted.
    ShellHome::write(run.home.root + "/keep.png", "x");
    // Seen from the image folder this name leads to the keep.png just written. Setting a new file
    // name normally deletes the earlier file, so the next line would remove it if the path were
    // followed.
    catalogue.managedObjectContext()->cachedStorageServiceForServiceID(u"a/b")->cachedIconFilename = "../keep.png";
    catalogue.setCachedIconFilename("new.png", *catalogue.storageServiceForID("a/b"));
    EXPECT_TRUE(fs::exists(run.home.root + "/keep.png"));

    // Ten thousand services.
    std::vector<pf::Ref<RVStorageService>> many;
    // Made without icon paths, so the refresh is about the list alone and no pictures have to be
    // registered.
    for (uint32_t i = 0; i < 10000; ++i)
        many.push_back(makeService("s" + std::to_string(i), i, true, false));
    EXPECT_TRUE(catalogue.updateStorageServicesAsync());
    run.answers->answerServices(many);
    settleCatalogue();
    // Exactly ten thousand: the three services of the earlier answer are unused and unlisted, so
    // they are gone.
    EXPECT_EQ(catalogue.storageServices().size(), 10000u);
    EXPECT_EQ(catalogue.storageServices().front()->serviceID(), "s0");
    EXPECT_EQ(catalogue.storageServices().back()->serviceID(), "s9999");
}

TEST(RVStorageServicesCatalogue, StoreThatCannotOpenLeavesMemoryOnly)
{
    CatalogueRun run;
    // A folder where the store should be: neither opened nor removed.
    fs::create_directories(run.database + "/inside");
    // The connection is up before the start, so the missing refresh below is due to the store and
    // not to the network.
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.2");
    RVStorageServicesCatalogue& catalogue = run.start();
    EXPECT_NE(run.shellLog.find("alert: \"Internal error\" \"The database of saved storage services could not be "
                                "opened\" buttons \"OK\""),
              std::string::npos);
    // Without a store there is no context, and the catalogue refuses refreshes, whether automatic
    // or asked for.
    EXPECT_FALSE(catalogue.managedObjectContext());
    EXPECT_FALSE(catalogue.asyncUpdateIsRunning());
    EXPECT_FALSE(catalogue.updateStorageServicesAsync());
    EXPECT_EQ(run.asked("services"), 0u);

    // A damaged file is recreated, still with the alert.
    fs::remove_all(run.database);
    ShellHome::write(run.database, "this is not a database at all, just some text of some length......");
    // Cleared so that the alert found below must come from the second start.
    run.shellLog.clear();
    RVStorageServicesCatalogue& second = run.start();
    EXPECT_NE(run.shellLog.find("alert: \"Internal error\""), std::string::npos);
    // This time the store exists, and with the connection still up the refresh begins at once.
    EXPECT_TRUE(second.managedObjectContext());
    EXPECT_TRUE(second.asyncUpdateIsRunning());
}
