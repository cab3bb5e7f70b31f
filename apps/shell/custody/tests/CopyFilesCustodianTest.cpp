// Copies and moves between the documents folder and storage services
// served from folders: the transfer requests on their own (free variant of
// a clashing name, old file kept until a download completes, cancel,
// locks reported on the next turn, upload retries), then the custodian
// (order, questions per name, Replace, folders, remote to remote, progress
// texts and bytes, 513 reworded, cancel with a question on screen).
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/custody/CopyFilesCustodian.h"
#include "apps/shell/custody/TransferRequests.h"
#include "apps/shell/helpers/PartFiles.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Cuts each UTF-16 unit to one char, which is right for the ASCII texts the tests compare; it is
// no UTF-8 conversion. The test with "é.txt" does not pass that name through here but checks the
// file by the bytes of its path.
std::string u8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Records what a transfer request or a custodian reports, as one text in the order of arrival.
// Both delegate roles write to the same log, so a single string comparison proves which calls
// came, how often, in what order and with which arguments. Tests clear the log between their
// parts.
class Reports : public RVRequestDelegate, public CopyFilesCustodianDelegate, public pf::Object
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        // A completed request without a resulting item is logged as "none" rather than
        // dereferenced.
        log += "completed " + (r.repositoryItemResponse() ? r.repositoryItemResponse()->itemURI() : "none") + ";";
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        log += "failed " + e.domain + " " + std::to_string(e.code) + ";";
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { log += "cancelled;"; }

    void copyFilesCustodianDidBeginCopyOperation(CopyFilesCustodian&) override { log += "begin;"; }
    void copyFilesCustodianWillCopyItem(CopyFilesCustodian& c, const pf::Ref<RVRepositoryItem>& item,
                                        const pf::Ref<RVRepositoryItem>&) override
    {
        // The description is read at the moment of the call, so the log also fixes when a count
        // such as "1 of 3" moves on.
        log += "will " + item->itemURI() + " \"" + u8(c.description()) + "\";";
        // Runs after the entry is logged and before the item's transfer starts, which lets a test
        // change a repository's behaviour between the listing and the transfer.
        if (onWill)
            onWill();
    }
    void copyFilesCustodianCopyOperationProgressed(CopyFilesCustodian&, float f) override
    {
        char text[16];
        // Two decimals keep float noise out of the comparisons: 17 of 109 bytes is logged as 0.16.
        std::snprintf(text, sizeof text, "%.2f", f);
        log += std::string("progress ") + text + ";";
    }
    void copyFilesCustodianDidCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                       const pf::Ref<RVRepositoryItem>&, bool replacing,
                                       const pf::Ref<RVRepositoryItem>& dst) override
    {
        log += "did " + item->itemURI() + " " + dst->itemURI() + " replacing=" + (replacing ? "1" : "0") + ";";
    }
    void copyFilesCustodianFailedToCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                            const ZVError& e) override
    {
        // A failure of the listing concerns no single item, so a null item is logged as "listing".
        log += "copy failed " + (item ? item->itemURI() : std::string("listing")) + " " + e.domain + " " +
               std::to_string(e.code);
        // The user info is optional. When present, its values are added without their keys, in the
        // container's order; each has to be a string, as its kind is not checked here.
        if (e.userInfo)
            for (const auto& [k, v] : *e.userInfo)
                log += " \"" + u8(v.string()) + "\"";
        log += ";";
    }
    void copyFilesCustodianFinishedCopyOperation(CopyFilesCustodian&) override { log += "finished;"; }
    void copyFilesCustodianCancelledCopyOperation(CopyFilesCustodian&) override { log += "cancelled;"; }
    std::string log;
    std::function<void()> onWill;
};

// A service that answers a download as done without writing the file.
class SilentRepository : public FolderRemoteRepository
{
public:
    using FolderRemoteRepository::FolderRemoteRepository;
    // Drops the local path and passes an empty one, so the base class reports completion while the
    // file the caller asked for never appears. DownloadsThatCannotBePutInPlaceFail uses this to
    // reach the case of a finished download with nothing to rename.
    pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string&,
                                           const pf::Ref<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) override
    {
        return FolderRemoteRepository::requestDownloadItem(item, std::string(), d, info);
    }
};

// The docs folder backs the local repository, served and other back two remote services. All three
// are real folders on disk, so a test can set up and check files directly while the code under
// test reaches them through the repositories.
class CopyFilesTest : public ::testing::Test
{
public:
    // The virtual clock goes in first, so that the delays a test sets are counted by it and cost
    // no real time. The repositories hold their paths since construction; the folders themselves
    // are made here, before a test lists them.
    void SetUp() override
    {
        clock.install();
        docs = home.root + "/docs";
        served = home.root + "/served";
        other = home.root + "/other";
        std::filesystem::create_directories(docs);
        std::filesystem::create_directories(served);
        std::filesystem::create_directories(other);
    }
    void TearDown() override
    {
        // Queued calls are run out while the fixture's objects and its clock still exist; a call
        // left in the shared main loop could otherwise reach the next test. The receptionist is
        // shared as well, so it is reset with its locks, and the clock is uninstalled before it is
        // destroyed.
        turn();
        HTTPWebDavServerReceptionist::resetShared();
        pf::Clock::install(nullptr);
    }
    void turn() { pf::RunLoop::main().runUntilIdle(); }
    // Runs the main loop, the virtual clock included, until nothing is left.
    void settle()
    {
        // One hundred rounds of one virtual second: the 5 s delays used here finish well within
        // them, a delay of 1000 s does not. Turning before each step lets the calls released by
        // the last step set new timers, and the turn after the loop delivers what the final
        // advance released.
        for (int i = 0; i < 100; ++i)
        {
            turn();
            clock.advance(1.0);
        }
        turn();
    }
    pf::Ref<RVRepositoryItem> at(RVLocalRepository& repo, const std::string& uri)
    {
        // EXPECT and not ASSERT, since ASSERT returns without a value and needs a void function. A
        // missing path is recorded as a failure, yields a null item and lets the test go on.
        auto item = repo.itemAtRelativePath(uri, nullptr);
        EXPECT_TRUE(item) << uri;
        return item;
    }
    pf::Ref<RVRequestDelegate> requestDelegate() { return pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(reports)); }
    // The names in a folder, hidden ones included, sorted.
    static std::string names(const std::string& folder)
    {
        // The directory iterator gives no fixed order, so sorting is what makes the text
        // comparable. Each name is followed by a space: an empty folder gives an empty string, a
        // folder with one entry "in" gives "in ".
        std::vector<std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        std::string out;
        for (const auto& n : all)
            out += n + " ";
        return out;
    }
    pf::Ref<CopyFilesCustodian> custodian(std::vector<pf::Ref<RVRepositoryItem>> items,
                                          const pf::Ref<RVRepositoryItem>& destination)
    {
        auto c = pf::make<CopyFilesCustodian>(std::move(items));
        c->setDestination(destination);
        // The custodian gets a weak delegate, while a request gets a shared one from
        // requestDelegate. The fixture's own reference keeps the log alive for the whole test in
        // both cases.
        c->setDelegate(pf::Weak<CopyFilesCustodianDelegate>(std::shared_ptr<CopyFilesCustodianDelegate>(reports)));
        return c;
    }
    // Presses a button as a touch would, by its position in the text of alertText: in the question
    // about a duplicate name 0 is Stop, 1 Continue and 2, where offered, Replace. ASSERT leaves
    // just this helper, so a missing alert is recorded as a failure and the calling test carries
    // on.
    void answer(CopyFilesCustodian& c, int button)
    {
        ASSERT_TRUE(c.currentAlert());
        ASSERT_TRUE(c.currentAlert()->isVisible());
        c.currentAlert()->buttons().at(size_t(button))->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    }
    std::string alertText(CopyFilesCustodian& c)
    {
        if (!c.currentAlert())
            return "none";
        std::string out = u8(c.currentAlert()->title()) + " |";
        for (int i = 0; i < c.currentAlert()->numberOfButtons(); ++i)
            out += " " + u8(c.currentAlert()->buttonTitleAtIndex(i));
        return out;
    }

    // Members are built in this order, and the repositories take their paths from home, so home
    // has to stay above them. The strings docs, served and other are filled later, in SetUp, which
    // is why the repositories spell their paths out.
    pf::VirtualClock clock;
    ShellHome home;
    std::string docs, served, other;
    RVLocalRepository local{"local", home.root + "/docs"};
    FolderRemoteRepository remote{"dav-1", home.root + "/served", "dav"};
    FolderRemoteRepository remote2{"dav-2", home.root + "/other", "dav"};
    pf::Ref<Reports> reports = pf::make<Reports>();
};

// Takes one name through both kinds of download, into the folder and over the item, and ends each
// part with the full listing of the folder, since a part file is hidden and would otherwise go
// unseen. The log is cleared between parts but the files carry over, so report-1.doc from the
// first part is in all later listings.
TEST_F(CopyFilesTest, DownloadsKeepTheOldFileUntilCompleteAndLeaveNoTemporaryFile)
{
    ShellHome::write(docs + "/report.doc", "old report");
    ShellHome::write(served + "/report.doc", "new report");

    // Into a folder that holds the name: the free variant, old file untouched.
    auto into = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(remote, "/report.doc"),
                                                                at(local, "/"));
    into->start();
    // Until the download ends, the request still aims at the clashing name and holds the lock on
    // it; the free name report-1.doc comes up on completion.
    EXPECT_EQ(docs + "/report.doc", into->destinationPath());
    EXPECT_TRUE(std::filesystem::exists(into->tempFilePath())) << "the temporary name is reserved";
    EXPECT_TRUE(HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().isItemLockedAtAbsolutePath(
        docs + "/report.doc", ""));
    into.reset(); // the request keeps itself alive
    turn();
    EXPECT_EQ("completed /report-1.doc;", reports->log);
    EXPECT_EQ("old report", ShellHome::read(docs + "/report.doc"));
    EXPECT_EQ("new report", ShellHome::read(docs + "/report-1.doc"));
    EXPECT_EQ("report-1.doc report.doc ", names(docs));
    EXPECT_FALSE(HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().isItemLockedAtAbsolutePath(
        docs + "/report.doc", ""));

    // While a download runs, into the folder or over an item, the folder's
    // listing (as the file list and the search get it) shows only the files
    // that were there: the part file is beside them, hidden.
    remote.setDelay(5);
    const auto listedNames = [&]() {
        // No delegate is needed, because the list is read from the request itself. One turn
        // completes the local listing without moving the clock, so the delayed download stays in
        // flight meanwhile.
        auto listing = local.requestContentsOfDirectory(at(local, "/"), pf::Ref<RVRequestDelegate>(), nullptr);
        turn();
        std::string out;
        for (const pf::Ref<RVRepositoryItem>& item : listing->repositoryItemListResponse())
            out += u8(item->displayName()) + " ";
        return out;
    };
    auto running = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr,
                                                                   at(remote, "/report.doc"), at(local, "/"));
    running->start();
    ASSERT_TRUE(std::filesystem::exists(running->tempFilePath()));
    EXPECT_EQ(docs, std::filesystem::path(running->tempFilePath()).parent_path().string());
    // Named as the application's part files are, which the Wi-Fi server
    // never lists.
    const std::string intoPart = std::filesystem::path(running->tempFilePath()).filename().string();
    EXPECT_TRUE(part_files::isPartFileName(intoPart)) << intoPart;
    EXPECT_EQ("report-1.doc report.doc ", listedNames());
    running->cancel();
    auto runningOver = pf::make<CopyRemoteItemReplacingLocalItemRequest>(
        requestDelegate(), nullptr, at(remote, "/report.doc"), at(local, "/report.doc"));
    runningOver->start();
    // Just the place and the form of the name are checked, not that the file exists: a replacing
    // request has no file on disk right after its start, as the listings of the next test show.
    const std::filesystem::path overPart(runningOver->tempFilePath());
    EXPECT_EQ(docs, overPart.parent_path().string());
    EXPECT_TRUE(part_files::isPartFileName(overPart.filename().string())) << overPart;
    runningOver->cancel();
    settle();
    EXPECT_EQ("report-1.doc report.doc ", names(docs));

    // Over the item, cancelled while the download runs: old file and no
    // temporary file.
    reports->log.clear();
    auto over = pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr,
                                                                  at(remote, "/report.doc"), at(local, "/report.doc"));
    over->start();
    // Cancelled in the turn it was started, before the delayed answer can come. The log must then
    // hold the one cancellation, with no completion or failure after it.
    over->cancel();
    settle();
    EXPECT_EQ("cancelled;", reports->log);
    EXPECT_EQ("old report", ShellHome::read(docs + "/report.doc"));
    EXPECT_EQ("report-1.doc report.doc ", names(docs));

    // A failed download over the item: the same.
    reports->log.clear();
    remote.setDelay(0);
    // The failure is set for one request, so it is used up here and the same download succeeds in
    // the part below. The error has to reach the delegate with its domain and code unchanged.
    remote.setFailure(ZVError::errorWithDomain("NSURLErrorDomain", -1009, u"Offline", std::nullopt), 1);
    pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr, at(remote, "/report.doc"),
                                                      at(local, "/report.doc"))
        ->start();
    turn();
    EXPECT_EQ("failed NSURLErrorDomain -1009;", reports->log);
    EXPECT_EQ("old report", ShellHome::read(docs + "/report.doc"));
    EXPECT_EQ("report-1.doc report.doc ", names(docs));

    // Completed over the item: replaced in place.
    reports->log.clear();
    pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr, at(remote, "/report.doc"),
                                                      at(local, "/report.doc"))
        ->start();
    turn();
    EXPECT_EQ("completed /report.doc;", reports->log);
    EXPECT_EQ("new report", ShellHome::read(docs + "/report.doc"));
    EXPECT_EQ("report-1.doc report.doc ", names(docs));
}

// A download killed midway leaves its part file; the next download into
// that folder removes it, and every other part file no writer holds, but
// never one a writer still holds (a download in flight here, or another
// process), nor a user's own dot file, a folder or a link.
TEST_F(CopyFilesTest, DownloadsRemoveOnlyThePartFilesThatNoWriterHolds)
{
    ShellHome::write(served + "/report.doc", "new report");
    ShellHome::write(served + "/other.doc", "other");
    ShellHome::write(docs + "/sub/report.doc", "old report");
    ShellHome::write(docs + "/target.txt", "linked");
    // The three stale names have the form of the application's part files and are plain files that
    // nobody has locked. The kept ones each miss a condition: ".zv-downloads.txt" has no dash
    // after "download", ".report.Ab12Cd.doc" lacks the prefix, and the last two have a fitting
    // name but are a folder and a link.
    const std::vector<std::string> stale = {".zv-download-report.Ab12Cd.doc", ".zv-download-0123456789abcdef",
                                            ".zv-copy-6f1c2a"};
    const std::vector<std::string> kept = {".report.Ab12Cd.doc", ".notes", ".zv-downloads.txt", "report.doc",
                                           ".zv-download-folder", ".zv-download-link"};
    for (const std::string& folder : {docs, docs + "/sub"})
    {
        for (const std::string& name : stale)
            ShellHome::write(folder + "/" + name, "partial");
        // The exists check leaves /sub/report.doc with its "old report", which a download replaces
        // later; in docs itself report.doc is new and holds "user's". The folder and the link
        // among the kept names need their own calls below.
        for (const std::string& name : {".report.Ab12Cd.doc", ".notes", ".zv-downloads.txt", "report.doc"})
            if (!std::filesystem::exists(folder + "/" + name))
                ShellHome::write(folder + "/" + name, "user's");
        std::filesystem::create_directory(folder + "/.zv-download-folder");
        std::filesystem::create_symlink(docs + "/target.txt", folder + "/.zv-download-link");
    }
    // The names expected in a folder, as names() gives them.
    const auto expected = [](std::vector<std::string> list) {
        std::sort(list.begin(), list.end());
        std::string out;
        for (const auto& n : list)
            out += n + " ";
        return out;
    };
    // Adds the names that differ from check to check to those that must stay in both folders
    // throughout.
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.end(), kept.begin(), kept.end());
        return more;
    };

    // Another process writing a part file, as a download does (created
    // exclusively and locked), ended by a kill once downloads have begun.
    const std::string another = docs + "/.zv-download-another.Xy98Zw.doc";
    // Taken before the fork, so that the child makes system calls only and allocates nothing.
    const char* const anotherPath = another.c_str();
    // The pipe makes the parent wait until the child really holds its lock. Without it the first
    // download could find the part file before it is locked, and remove it.
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t writer = ::fork();
    if (writer == 0)
    {
        // The child never returns into the test framework: it answers 'y' or 'n' and sleeps until
        // it is killed. The file is opened after the fork, so no other process shares the lock,
        // and the lock ends with the child. That is what later turns this file from a held one
        // into an abandoned one.
        const int fd = ::open(anotherPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        const char said = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        for (;;)
            ::pause();
    }
    ASSERT_GT(writer, 0);
    char said = 0;
    const bool heard = ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    // Done before the ASSERT, which leaves the function at once and would leave the paused child
    // behind.
    if (!heard || said != 'y')
        ::kill(writer, SIGKILL);
    ASSERT_TRUE(heard && said == 'y');

    remote.setDelay(5);
    auto first = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(remote, "/report.doc"),
                                                                 at(local, "/"));
    first->start();
    const std::string firstPart = std::filesystem::path(first->tempFilePath()).filename().string();
    // The start of a download alone has cleaned the folder, with no turn of the loop: the stale
    // names are gone, while the other process's file and the request's own, both held, remain.
    EXPECT_EQ(expected(with({".zv-download-another.Xy98Zw.doc", firstPart, "sub", "target.txt"})), names(docs));
    // Over an item: the item's own folder is cleaned.
    auto over = pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr,
                                                                  at(remote, "/report.doc"), at(local, "/sub/report.doc"));
    over->start();
    // The new request has no part file of its own in this listing, nor in the listing of docs
    // further down: right after its start it has a name for one but no file yet.
    EXPECT_EQ(expected(kept), names(docs + "/sub"));
    // The first download's part file is held: it stays.
    auto second = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr,
                                                                  at(remote, "/other.doc"), at(local, "/"));
    second->start();
    const std::string secondPart = std::filesystem::path(second->tempFilePath()).filename().string();
    EXPECT_EQ(expected(with({".zv-download-another.Xy98Zw.doc", firstPart, secondPart, "sub", "target.txt"})),
              names(docs));

    ::kill(writer, SIGKILL);
    // Waiting for the child makes sure that it is gone, and its lock with it, before the next
    // download looks at the file.
    int status = 0;
    ASSERT_EQ(writer, ::waitpid(writer, &status, 0));
    settle();
    // The three downloads had the same delay of 5 s and finish in the order they were started. The
    // name report.doc is taken in docs, so the first one lands as report-1.doc.
    EXPECT_EQ("completed /report-1.doc;completed /sub/report.doc;completed /other.doc;", reports->log);
    // The killed writer's file is left until a download begins here.
    EXPECT_TRUE(std::filesystem::exists(another));
    remote.setDelay(0);
    pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(remote, "/report.doc"),
                                                    at(local, "/"))
        ->start();
    turn();
    // The last download found report.doc and report-1.doc taken and became report-2.doc. Its start
    // also removed the killed writer's file, which is missing from this list.
    EXPECT_EQ(expected(with({"other.doc", "report-1.doc", "report-2.doc", "sub", "target.txt"})), names(docs));
    EXPECT_EQ("user's", ShellHome::read(docs + "/.report.Ab12Cd.doc"));
    EXPECT_EQ("linked", ShellHome::read(docs + "/target.txt"));
    EXPECT_EQ("new report", ShellHome::read(docs + "/sub/report.doc"));
}

// One lock on docs/a.xls, taken as a client of the Wi-Fi server would, has to stop all six
// requests below, whether the file is the source, the item to replace or just the name a download
// wants. They run one after another on the same files, so a partial effect of one would show in
// the checks at the end.
TEST_F(CopyFilesTest, LockedFilesFailOnTheNextTurnAndStayUntouched)
{
    ShellHome::write(docs + "/a.xls", "local a");
    ShellHome::write(docs + "/b.xls", "local b");
    ShellHome::write(docs + "/sub/keep.txt", "x");
    ShellHome::write(served + "/a.xls", "remote a");
    auto& receptionist = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    const std::string token = receptionist.addResourceLockItemForAbsolutePath(docs + "/a.xls");

    const std::string lockFailure = "failed ZelvaneFilesErrorDomain -1;";
    // The first request would otherwise settle for a-1.xls, as a download onto a taken name does;
    // the lock on the wanted name makes it fail all the same.
    std::vector<pf::Ref<TransferRequest>> requests = {
        pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(remote, "/a.xls"),
                                                        at(local, "/")),
        pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr, at(remote, "/a.xls"),
                                                          at(local, "/a.xls")),
        pf::make<CopyLocalItemToRemoteDirectoryRequest>(requestDelegate(), nullptr, at(local, "/a.xls"),
                                                        at(remote, "/")),
        pf::make<CopyLocalItemReplacingRemoteItemRequest>(requestDelegate(), nullptr, at(local, "/a.xls"),
                                                          at(remote, "/a.xls")),
        pf::make<MoveLocalItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(local, "/a.xls"),
                                                       at(local, "/sub")),
        // The destination locked: neither moved nor replaced.
        pf::make<MoveLocalItemReplacingLocalItemRequest>(requestDelegate(), nullptr, at(local, "/b.xls"),
                                                         at(local, "/a.xls")),
    };
    for (const auto& r : requests)
    {
        reports->log.clear();
        r->start();
        // A report made from inside start would already be in the log here.
        EXPECT_EQ("", reports->log) << "reported on the next turn";
        turn();
        EXPECT_EQ(lockFailure, reports->log);
        // The error is read from the request, so it has to stay available there after the delegate
        // has heard of it.
        const ZVError* e = r->completionError();
        ASSERT_TRUE(e);
        EXPECT_EQ(u"File Is Locked", e->userInfo->at(ZVError::kLocalizedDescriptionKey).string());
    }
    EXPECT_EQ("local a", ShellHome::read(docs + "/a.xls"));
    EXPECT_EQ("local b", ShellHome::read(docs + "/b.xls"));
    EXPECT_EQ("a.xls b.xls sub ", names(docs));
    EXPECT_EQ("remote a", ShellHome::read(served + "/a.xls"));
    EXPECT_EQ("a.xls ", names(served));
    // Only the client's lock is left.
    EXPECT_TRUE(receptionist.removeResourceLockItemForAbsolutePath(docs + "/a.xls", token));
    EXPECT_FALSE(receptionist.isItemLockedAtAbsolutePath(docs, ""));
}

// Each case says how many sends in a row fail before the service works again. With 2 failures the
// third send completes; with 3 the limit is reached and the last error is reported. The single
// -1009 is not retried: a second send would have succeeded, so the reported failure proves that
// none was made.
TEST_F(CopyFilesTest, UploadsRetryTransientErrorsAtMostThreeSends)
{
    ShellHome::write(docs + "/up.xls", "upload me");
    const ZVError transient = ZVError::errorWithDomain("NSURLErrorDomain", -1021, u"Lost", std::nullopt);
    const ZVError memory = ZVError::errorWithDomain("NSPOSIXErrorDomain", 12, u"Memory", std::nullopt);
    struct Case
    {
        ZVError error;
        int times;
        std::string expected;
    } cases[] = {
        {transient, 2, "completed /up.xls;"},
        {memory, 2, "completed /up.xls;"},
        {transient, 3, "failed NSURLErrorDomain -1021;"},
        {ZVError::errorWithDomain("NSURLErrorDomain", -1009, u"Offline", std::nullopt), 1,
         "failed NSURLErrorDomain -1009;"},
        // As the storage client's transport reports them.
        {ZVError::errorWithDomain("PfURLErrorDomain", -1021, u"Ended", std::nullopt), 2, "completed /up.xls;"},
        {ZVError::errorWithDomain("PfPOSIXErrorDomain", 12, u"Memory", std::nullopt), 2, "completed /up.xls;"},
        {ZVError::errorWithDomain("PfURLErrorDomain", -1021, u"Ended", std::nullopt), 3,
         "failed PfURLErrorDomain -1021;"},
    };
    for (const Case& c : cases)
    {
        // A file left by the case before would let the content check below pass without an upload.
        std::filesystem::remove(served + "/up.xls");
        reports->log.clear();
        remote.setFailure(c.error, c.times);
        auto r = pf::make<CopyLocalItemToRemoteDirectoryRequest>(requestDelegate(), nullptr, at(local, "/up.xls"),
                                                                 at(remote, "/"));
        r->start();
        settle();
        // Failures that were not used up must not reach the next case.
        remote.clearFailure();
        EXPECT_EQ(c.expected, reports->log) << c.error.code << " x" << c.times;
        // The counter is back at zero after a success and after a final failure alike.
        EXPECT_EQ(0u, r->retryCount());
        EXPECT_FALSE(HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().isItemLockedAtAbsolutePath(
            docs + "/up.xls", ""));
        if (c.expected.rfind("completed", 0) == 0)
        {
            EXPECT_EQ("upload me", ShellHome::read(served + "/up.xls"));
        }
    }
    // A cancelled upload is not sent again.
    reports->log.clear();
    std::filesystem::remove(served + "/up.xls");
    // One failure is enough: a second send would succeed and create up.xls, so the missing file
    // below proves that there was none.
    remote.setFailure(transient, 1);
    auto r = pf::make<CopyLocalItemToRemoteDirectoryRequest>(requestDelegate(), nullptr, at(local, "/up.xls"),
                                                             at(remote, "/"));
    r->start();
    // The qualified call goes straight to the base version, so the transfer is marked as cancelled
    // while its inner request runs on and fails. The log therefore shows the inner error and no
    // "cancelled".
    r->RVRequest::cancel(); // the outer flag only: the inner request still fails
    settle();
    EXPECT_EQ("failed NSURLErrorDomain -1021;", reports->log);
    EXPECT_FALSE(std::filesystem::exists(served + "/up.xls"));
}

// Items are copied from the end of the list to its start, and progress counts bytes, not files.
// The sizes are 4, 6 and 10, so it reads 10/20 = 0.50 after c.ppt, 16/20 = 0.80 after b.doc and
// 1.00 after a.xls. The texts count the files in the order they are copied.
TEST_F(CopyFilesTest, DownloadIntoEmptyFolderAsksNothingAndGoesLastFirst)
{
    ShellHome::write(served + "/a.xls", "aaaa");
    ShellHome::write(served + "/b.doc", "bbbbbb");
    ShellHome::write(served + "/c.ppt", "cccccccccc");
    std::filesystem::create_directories(docs + "/in");
    auto c = custodian({at(remote, "/a.xls"), at(remote, "/b.doc"), at(remote, "/c.ppt")}, at(local, "/in"));
    ASSERT_TRUE(c->beginCopyOperation());
    EXPECT_TRUE(c->isCopyingOperation());
    // The background task is held as soon as the operation has begun and is given back by the time
    // it has finished.
    EXPECT_TRUE(c->holdsBackgroundTask());
    settle();
    EXPECT_EQ("begin;"
              "will /c.ppt \"Downloading 1 of 3 files\";did /c.ppt /in/c.ppt replacing=0;progress 0.50;"
              "will /b.doc \"Downloading 2 of 3 files\";did /b.doc /in/b.doc replacing=0;progress 0.80;"
              "will /a.xls \"Downloading 3 of 3 files\";did /a.xls /in/a.xls replacing=0;progress 1.00;"
              "finished;",
              reports->log);
    EXPECT_FALSE(c->holdsBackgroundTask());
    for (const char* n : {"a.xls", "b.doc", "c.ppt"})
        EXPECT_EQ(ShellHome::read(served + "/" + n), ShellHome::read(docs + "/in/" + n)) << n;
    EXPECT_EQ("a.xls b.doc c.ppt ", names(docs + "/in"));

    // Nothing to do: no begin.
    EXPECT_FALSE(custodian({}, at(local, "/in"))->beginCopyOperation());
    // A missing destination is refused like an empty list, through the return value.
    EXPECT_FALSE(custodian({at(remote, "/a.xls")}, nullptr)->beginCopyOperation());
}

// The custodian compares the items with the destination's listing before it copies: plain.txt is
// free, Dir meets a folder, and r.xls and the two x.xls meet files. The questions are answered
// first, then the free item is copied, and the accepted replacement comes last.
TEST_F(CopyFilesTest, ClashesAskOncePerNameWithContinueReplaceAndFolders)
{
    // Uploads: two sources named x.xls (one question, Continue skips
    // both), r.xls replaced in place after the plain items, a folder clash.
    ShellHome::write(docs + "/x.xls", "x1");
    ShellHome::write(docs + "/sub/x.xls", "x2");
    ShellHome::write(docs + "/r.xls", "new r");
    ShellHome::write(docs + "/Dir", "a file named like a folder");
    ShellHome::write(docs + "/plain.txt", "plain");
    ShellHome::write(served + "/x.xls", "remote x");
    ShellHome::write(served + "/r.xls", "old r");
    std::filesystem::create_directories(served + "/Dir");
    // The questions run against the order of this list: Dir, then x.xls, then r.xls. The second
    // x.xls adds no question of its own, since one answer holds for the name.
    auto c = custodian({at(local, "/r.xls"), at(local, "/x.xls"), at(local, "/sub/x.xls"), at(local, "/Dir"),
                        at(local, "/plain.txt")},
                       at(remote, "/"));
    ASSERT_TRUE(c->beginCopyOperation());
    turn();
    // Asked from the end of the clashes: the folder first.
    EXPECT_EQ("Cannot Overwrite Folders | Stop Continue", alertText(*c));
    EXPECT_FALSE(c->holdsBackgroundTask()) << "no background time while the user is asked";
    answer(*c, 1);
    EXPECT_EQ("Duplicate Name | Stop Continue Replace", alertText(*c));
    answer(*c, 1); // x.xls: both skipped
    EXPECT_EQ("Duplicate Name | Stop Continue Replace", alertText(*c));
    answer(*c, 2); // r.xls: replaced
    EXPECT_EQ("none", alertText(*c));
    settle();
    // Skipped items leave both the count and the byte total. Two files of 5 bytes each remain, so
    // the texts say "of 2 files" and progress reads 0.50 and 1.00.
    EXPECT_EQ("begin;"
              "will /plain.txt \"Uploading 1 of 2 files\";did /plain.txt /plain.txt replacing=0;progress 0.50;"
              "will /r.xls \"Uploading 2 of 2 files\";did /r.xls /r.xls replacing=1;progress 1.00;finished;",
              reports->log);
    EXPECT_EQ("new r", ShellHome::read(served + "/r.xls"));
    EXPECT_EQ("remote x", ShellHome::read(served + "/x.xls"));
    EXPECT_EQ("plain", ShellHome::read(served + "/plain.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(served + "/Dir"));

    // Stop cancels everything that remains.
    reports->log.clear();
    // plain.txt was uploaded above, so both items clash now. One Stop has to end the operation
    // without a question about the other.
    auto stop = custodian({at(local, "/plain.txt"), at(local, "/x.xls")}, at(remote, "/"));
    stop->beginCopyOperation();
    turn();
    answer(*stop, 0);
    settle();
    EXPECT_EQ("begin;cancelled;", reports->log);
}

// Source and destination in one repository make a move, two repositories a copy, and
// isCopyingOperation tells which. The disk has to agree: m.xls leaves its old place in the first
// half and stays at /to in the second.
TEST_F(CopyFilesTest, RemoteToRemoteMovesWithinARepositoryAndCopiesBetweenTwo)
{
    ShellHome::write(served + "/m.xls", "move me");
    ShellHome::write(served + "/dup.xls", "dup");
    ShellHome::write(served + "/to/dup.xls", "there");
    ShellHome::write(other + "/dup.xls", "other dup");
    auto move = custodian({at(remote, "/m.xls"), at(remote, "/dup.xls")}, at(remote, "/to"));
    move->beginCopyOperation();
    EXPECT_FALSE(move->isCopyingOperation());
    turn();
    // Without Replace the clashing dup.xls can just be skipped. Its bytes leave the total, so the
    // single move ends at 1.00.
    EXPECT_EQ("Duplicate Name | Stop Continue", alertText(*move)) << "no Replace between services";
    answer(*move, 1);
    settle();
    EXPECT_EQ("begin;will /m.xls \"Moving File\";did /m.xls /to/m.xls replacing=0;progress 1.00;finished;",
              reports->log);
    EXPECT_FALSE(std::filesystem::exists(served + "/m.xls"));
    EXPECT_EQ("move me", ShellHome::read(served + "/to/m.xls"));

    reports->log.clear();
    // The other folder holds dup.xls alone, so this copy of m.xls meets no clash and asks nothing.
    auto copy = custodian({at(remote, "/to/m.xls")}, at(remote2, "/"));
    copy->beginCopyOperation();
    EXPECT_TRUE(copy->isCopyingOperation());
    settle();
    EXPECT_EQ("begin;will /to/m.xls \"Copying File\";did /to/m.xls /m.xls replacing=0;progress 1.00;finished;",
              reports->log);
    EXPECT_EQ("move me", ShellHome::read(other + "/m.xls"));
    EXPECT_EQ("move me", ShellHome::read(served + "/to/m.xls"));
}

// Four scenes share the folder docs/to: moves of empty files, a failure followed by pause and
// resume, a cancel at a question, and a cancel during a download. Files that arrive in one scene
// are still there in the next, and the later listings count on them.
TEST_F(CopyFilesTest, ProgressFailureContinueCancelAndPause)
{
    // Empty files: progress reads 1.0. Local moves.
    ShellHome::write(docs + "/e1", "");
    ShellHome::write(docs + "/e2", "");
    std::filesystem::create_directories(docs + "/to");
    // With a total of 0 bytes a share of the bytes would be 0/0, so 1.00 is reported from the
    // first file on.
    auto moves = custodian({at(local, "/e1"), at(local, "/e2")}, at(local, "/to"));
    moves->beginCopyOperation();
    settle();
    EXPECT_EQ("begin;will /e2 \"Moving 1 of 2 files\";did /e2 /to/e2 replacing=0;progress 1.00;"
              "will /e1 \"Moving 2 of 2 files\";did /e1 /to/e1 replacing=0;progress 1.00;finished;",
              reports->log);
    EXPECT_EQ("e1 e2 ", names(docs + "/to"));

    // 513 reworded with the folder's name; continue goes on, the item stays.
    ShellHome::write(served + "/f1.xls", "12345678");
    ShellHome::write(served + "/f2.xls", "12");
    // Each download reports one step, at half of its own size, and the custodian scales it to the
    // whole operation. The sizes 8 and 2 make a total of 10, so half of f2.xls is 1/10 = 0.10.
    remote.setProgressSteps({0.5f});
    reports->log.clear();
    auto c = custodian({at(remote, "/f1.xls"), at(remote, "/f2.xls")}, at(local, "/to"));
    // The listing is the local folder's: the first download fails.
    remote.setFailure(ZVError::errorWithDomain("NSCocoaErrorDomain", 513, u"No", std::nullopt), 1);
    c->beginCopyOperation();
    settle();
    // There is no "finished" at the end: after a failure the custodian waits to be told to go on.
    // The error keeps its domain and code while its texts are replaced, and the second text names
    // the destination folder.
    EXPECT_EQ("begin;will /f2.xls \"Downloading 1 of 2 files\";progress 0.10;"
              "copy failed /f2.xls NSCocoaErrorDomain 513 \"Permission Denied\" "
              "\"Operation with \"to\" folder is not permitted\";",
              reports->log);
    EXPECT_EQ("e1 e2 ", names(docs + "/to"));
    reports->log.clear();
    // A continue given during the pause starts nothing by itself, but it is not lost either: the
    // resume below is enough to set the next file going.
    c->pauseCopyOperation();
    c->continueCopyOperation();
    settle();
    EXPECT_EQ("", reports->log) << "paused";
    c->resumeCopyOperation();
    settle();
    // The failed f2.xls never counts as done, but its 2 bytes stay in the total. Half of f1.xls
    // gives 4/10 = 0.40 and its end 8/10 = 0.80, so the operation finishes below 1.00.
    EXPECT_EQ("will /f1.xls \"Downloading 2 of 2 files\";progress 0.40;did /f1.xls /to/f1.xls replacing=0;"
              "progress 0.80;finished;",
              reports->log);
    // Continued or resumed after it finished: nothing more (it reported
    // "finished" again).
    reports->log.clear();
    c->continueCopyOperation();
    c->resumeCopyOperation();
    settle();
    EXPECT_EQ("", reports->log);

    // Cancel from outside while a question is on screen.
    reports->log.clear();
    // f1.xls arrived in the scene before, so this copy begins with a question.
    auto asked = custodian({at(remote, "/f1.xls")}, at(local, "/to"));
    asked->beginCopyOperation();
    settle();
    ASSERT_TRUE(asked->currentAlert());
    asked->externCancelCopyOperation();
    settle();
    EXPECT_EQ("begin;cancelled;", reports->log);
    EXPECT_FALSE(asked->currentAlert());
    EXPECT_EQ("e1 e2 f1.xls ", names(docs + "/to"));

    // Cancel during a download: no file, no temporary file.
    reports->log.clear();
    remote.setDelay(5);
    auto running = custodian({at(remote, "/f2.xls")}, at(local, "/to"));
    running->beginCopyOperation();
    // One turn delivers the local listing and starts the download, which then waits for the clock.
    // The cancel below therefore meets a running transfer and not the listing.
    turn(); // the listing
    EXPECT_TRUE(running->currentRequest());
    running->cancelCopyOperation();
    settle();
    EXPECT_EQ("begin;will /f2.xls \"Downloading File\";cancelled;", reports->log);
    EXPECT_EQ("e1 e2 f1.xls ", names(docs + "/to"));
}

// The filter looks at names but compares items: a is dropped because sa already holds the name
// a.xls, while the second sa and the second b stay because they are the very items kept first.
// Four of the five entries remain, in their old order.
TEST(CopyFilesUniqueFilter, KeepsTheFirstItemOfEachName)
{
    ShellHome home;
    ShellHome::write(home.root + "/a.xls", "");
    ShellHome::write(home.root + "/s/a.xls", "");
    ShellHome::write(home.root + "/b.xls", "");
    RVLocalRepository repo("local", home.root);
    auto a = repo.itemAtRelativePath("/a.xls", nullptr), sa = repo.itemAtRelativePath("/s/a.xls", nullptr),
         b = repo.itemAtRelativePath("/b.xls", nullptr);
    std::vector<pf::Ref<RVRepositoryItem>> items = {sa, b, a, sa, b};
    UniqueFilterItemsByFileName(items);
    // ASSERT here, since the lines below index the vector up to 3.
    ASSERT_EQ(4u, items.size()); // the same item again stays
    EXPECT_EQ(sa, items[0]);
    EXPECT_EQ(b, items[1]);
    EXPECT_EQ(sa, items[2]);
    EXPECT_EQ(b, items[3]);
}

TEST_F(CopyFilesTest, LargeListingsVanishingFoldersAndLongNamesStayBounded)
{
    // A destination of 10,000 items: one question for the one clash.
    std::filesystem::create_directories(served + "/big");
    // Each file holds its own number, so reading "17" back later proves that f17.txt was skipped
    // and not overwritten with "mine".
    for (int i = 0; i < 10000; ++i)
        std::ofstream(served + "/big/f" + std::to_string(i) + ".txt") << i;
    ShellHome::write(docs + "/f17.txt", "mine");
    ShellHome::write(docs + "/new.txt", "new");
    auto c = custodian({at(local, "/f17.txt"), at(local, "/new.txt")}, at(remote, "/big"));
    c->beginCopyOperation();
    turn();
    EXPECT_EQ("Duplicate Name | Stop Continue Replace", alertText(*c));
    answer(*c, 1);
    settle();
    EXPECT_NE(std::string::npos, reports->log.find("did /new.txt /big/new.txt replacing=0;progress 1.00;finished;"))
        << reports->log;
    EXPECT_EQ("17", ShellHome::read(served + "/big/f17.txt"));

    // The destination folder vanishes while the download runs: a failure,
    // nothing written outside it, no file left.
    reports->log.clear();
    std::filesystem::create_directories(docs + "/gone");
    ShellHome::write(served + "/v.xls", "vanishing");
    // The delay keeps the download open while its folder is removed. The part file was reserved in
    // that folder at the start, so it is gone together with the place for the result when the
    // answer comes.
    remote.setDelay(5);
    auto r = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(remote, "/v.xls"),
                                                             at(local, "/gone"));
    r->start();
    std::filesystem::remove_all(docs + "/gone");
    settle();
    EXPECT_EQ("failed RVRepositoryErrorDomain 4;", reports->log);
    // The listing has no "gone" folder either, so it was not made again to finish the download.
    EXPECT_EQ("f17.txt new.txt ", names(docs));

    // A 300-character name cannot be reserved in the folder: the file
    // system's error, nothing written.
    reports->log.clear();
    remote.setDelay(0);
    // 250 letters and ".xls" make 254 bytes, just under the 255 that common Linux file systems
    // allow for one name, so this download is expected to complete. Its part file lies in the same
    // folder under the same limit, so the part name cannot be the whole name with a prefix added.
    const std::string longName(250, 'n');
    ShellHome::write(served + "/" + longName + ".xls", "long");
    auto longer = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr,
                                                                  at(remote, "/" + longName + ".xls"), at(local, "/"));
    longer->start();
    settle();
    EXPECT_EQ(0u, reports->log.rfind("completed /", 0)) << reports->log;
    EXPECT_EQ("f17.txt new.txt " + longName + ".xls ", names(docs));
}

// The name a service shows for an item decides the name of the local file, so the names listed
// here would be a step to another folder, empty, cut at a NUL, too long or several path
// components. The log, the file contents and the listings of the folders around show together that
// two files arrive and nothing lands elsewhere.
TEST_F(CopyFilesTest, ListedNamesThatAreNotOneFileNameStayInsideTheDestination)
{
    // What the service lists in /drop: names that no folder here can hold,
    // each backed by a file of its own, and two addresses that leave the
    // served folder for outside.xls, which must never be read.
    ShellHome::write(home.root + "/outside.xls", "outside");
    std::filesystem::create_directories(served + "/drop");
    // The length is given because the literal would otherwise end at the NUL; all 8 characters
    // have to reach the repository.
    const std::u16string nul(u"nul\0.xls", 8);
    // 296 letters and ".xls" make 300 characters, over the usual limit of 255 bytes. This name
    // fails with the system's own error, 36 (ENAMETOOLONG on Linux), and not with the error for an
    // invalid name.
    const std::u16string longName = std::u16string(296, u'n') + u".xls";
    // The position in this table matters below: entries 0 to 3 have names that are refused as
    // such, 6 and 7 have addresses that lead out of the folder, and 8 is the one that clashes with
    // "a:b".
    const std::vector<std::pair<std::u16string, std::string>> listed = {
        {u"..", "/backing/dotdot"},       {u".", "/backing/dot"},
        {u"", "/backing/empty"},          {nul, "/backing/nul"},
        {longName, "/backing/long"},      {u"../../escape.xls", "/backing/escape"},
        {u"up.xls", "/../outside.xls"},   {u"deep.xls", "/backing/../../outside.xls"},
        {u"a/b", "/backing/slash"},
    };
    for (const auto& [name, uri] : listed)
    {
        // Content is written for the plain /backing addresses; the two with ".." point at the
        // outside file made above. Each content ends with the last part of its address, such as
        // "content of dotdot", so a mix-up between items would show.
        if (uri.rfind("/backing/", 0) == 0 && uri.find("..") == std::string::npos)
            ShellHome::write(served + uri, "content of " + uri.substr(9));
        remote.addListedItem("/drop", name, uri);
    }
    // Taken before the transfers and compared afterwards, to reveal files that appear or vanish
    // next to the expected places.
    const std::string rootBefore = names(home.root), backingBefore = names(served + "/backing");

    // The listing as the file list gets it.
    auto listing = remote.requestContentsOfDirectory(at(remote, "/drop"), pf::Ref<RVRequestDelegate>(), nullptr);
    turn();
    std::vector<pf::Ref<RVRepositoryItem>> items = listing->repositoryItemListResponse();
    // The odd names must come through the listing unchanged and complete. They are dealt with
    // where a local file name is needed, not by leaving entries out here.
    ASSERT_EQ(listed.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(listed[i].first, items[i]->displayName());

    // Downloaded into a folder that holds "a:b" (what "a/b" is called
    // here): the one question, answered Replace. Each failure waits for
    // continue.
    ShellHome::write(docs + "/in/a:b", "old a:b");
    auto c = custodian(items, at(local, "/in"));
    ASSERT_TRUE(c->beginCopyOperation());
    turn();
    EXPECT_EQ("Duplicate Name | Stop Continue Replace", alertText(*c));
    answer(*c, 2);
    // Each failure holds the custodian until it is told to continue, and seven of the nine items
    // fail. The bound of 20 rounds ends the loop if "finished" never comes.
    for (int i = 0; i < 20; ++i)
    {
        settle();
        if (reports->log.find("finished;") != std::string::npos)
            break;
        c->continueCopyOperation();
    }
    // Common part of the four messages about refused names. In the one for the NUL name the rest
    // is built with its length of 39 spelled out, because the message carries the NUL itself.
    const std::string invalid = " ZelvaneFilesErrorDomain -2 \"Invalid File Name\" \"The name ";
    // "a/b" is a replacement and comes last, after the other eight in reverse order of the table.
    // Slashes become colons in a local name, which turns "../../escape.xls" into one plain
    // component. The seven backing files total 109 bytes and the outside pair adds none: 17/109
    // reads 0.16 and, with the 16 bytes of slash, 33/109 reads 0.30.
    EXPECT_EQ("begin;"
              "will /backing/../../outside.xls \"Downloading 1 of 9 files\";"
              "copy failed /backing/../../outside.xls RVServerConnectErrorDomain -1 \"Invalid File Name\";"
              "will /../outside.xls \"Downloading 2 of 9 files\";"
              "copy failed /../outside.xls RVServerConnectErrorDomain -1 \"Invalid File Name\";"
              "will /backing/escape \"Downloading 3 of 9 files\";"
              "did /backing/escape /in/..:..:escape.xls replacing=0;progress 0.16;"
              "will /backing/long \"Downloading 4 of 9 files\";"
              "copy failed /backing/long NSPOSIXErrorDomain 36 \"File name too long\";"
              "will /backing/nul \"Downloading 5 of 9 files\";"
              "copy failed /backing/nul" + invalid + std::string("\"nul\0.xls\" cannot be used for a file.\";", 39) +
              "will /backing/empty \"Downloading 6 of 9 files\";"
              "copy failed /backing/empty" + invalid + "\"\" cannot be used for a file.\";"
              "will /backing/dot \"Downloading 7 of 9 files\";"
              "copy failed /backing/dot" + invalid + "\".\" cannot be used for a file.\";"
              "will /backing/dotdot \"Downloading 8 of 9 files\";"
              "copy failed /backing/dotdot" + invalid + "\"..\" cannot be used for a file.\";"
              "will /backing/slash \"Downloading 9 of 9 files\";"
              "did /backing/slash /in/a:b replacing=1;progress 0.30;finished;",
              reports->log);
    // Only the two plain names arrived, inside the folder; nothing else
    // changed, no temporary file is left.
    EXPECT_EQ("..:..:escape.xls a:b ", names(docs + "/in"));
    EXPECT_EQ("content of slash", ShellHome::read(docs + "/in/a:b"));
    EXPECT_EQ("content of escape", ShellHome::read(docs + "/in/..:..:escape.xls"));
    EXPECT_EQ("in ", names(docs));
    EXPECT_EQ(rootBefore, names(home.root));
    EXPECT_EQ(backingBefore, names(served + "/backing"));
    EXPECT_EQ("outside", ShellHome::read(home.root + "/outside.xls"));

    // The requests on their own, over an item and into a folder: refused on
    // the next turn, the old file untouched.
    for (size_t bad : {0u, 1u, 2u, 3u})
    {
        reports->log.clear();
        // The local name is already settled when an item is replaced, here "a:b", and yet the
        // request is refused because of the remote item's name, just like the download into the
        // folder.
        auto over = pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr, items[bad],
                                                                      at(local, "/in/a:b"));
        over->start();
        auto into = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, items[bad],
                                                                    at(local, "/in"));
        into->start();
        EXPECT_EQ("", reports->log);
        turn();
        EXPECT_EQ("failed ZelvaneFilesErrorDomain -2;failed ZelvaneFilesErrorDomain -2;", reports->log) << bad;
    }
    EXPECT_EQ("content of slash", ShellHome::read(docs + "/in/a:b"));
    EXPECT_EQ("..:..:escape.xls a:b ", names(docs + "/in"));

    // To another service: the stand-in copies by address, and refuses the
    // two that leave its folder.
    reports->log.clear();
    // No local name is made between two services, so "a/b" needs no colons: it arrives as "slash",
    // the last part of its address. The other two fail one after the other, and the loop continues
    // after each.
    auto across = custodian({items[6], items[7], items[8]}, at(remote2, "/"));
    ASSERT_TRUE(across->beginCopyOperation());
    for (int i = 0; i < 5; ++i)
    {
        settle();
        if (reports->log.find("finished;") != std::string::npos)
            break;
        across->continueCopyOperation();
    }
    EXPECT_EQ("begin;will /backing/slash \"Copying 1 of 3 files\";did /backing/slash /slash replacing=0;progress 1.00;"
              "will /backing/../../outside.xls \"Copying 2 of 3 files\";"
              "copy failed /backing/../../outside.xls RVServerConnectErrorDomain -1 \"Invalid File Name\";"
              "will /../outside.xls \"Copying 3 of 3 files\";"
              "copy failed /../outside.xls RVServerConnectErrorDomain -1 \"Invalid File Name\";finished;",
              reports->log);
    EXPECT_EQ("slash ", names(other));
    EXPECT_EQ(rootBefore, names(home.root));
}

TEST_F(CopyFilesTest, SeveralDestinationsOfOneNameSkipTheReplacement)
{
    // A folder holding "é.txt" composed and decomposed (as one copied from
    // another system may): both answer to the composed search name, so a
    // Replace has no single item to replace.
    const std::string composed = "\xC3\xA9.txt", decomposed = "e\xCC\x81.txt";
    // The two names are the same text in different bytes: C3 A9 is one composed letter, while 65
    // CC 81 is an e followed by a combining accent. The test needs a file system that keeps them
    // apart, as the common Linux ones do.
    ShellHome::write(docs + "/to/" + composed, "one");
    ShellHome::write(docs + "/to/" + decomposed, "two");
    ShellHome::write(served + "/" + composed, "remote");
    ShellHome::write(served + "/plain.txt", "plain");
    auto c = custodian({at(remote, "/" + composed), at(remote, "/plain.txt")}, at(local, "/to"));
    ASSERT_TRUE(c->beginCopyOperation());
    turn();
    EXPECT_EQ("Duplicate Name | Stop Continue Replace", alertText(*c));
    answer(*c, 2);
    settle();
    EXPECT_EQ("Replace with Multiple Destinations | OK", alertText(*c));
    // OK is the one button, at index 0. It drops the replacement, and the operation reports its
    // end only once the alert has been answered; the cancelled case below has no "finished".
    answer(*c, 0);
    settle();
    // The dropped replacement stays in both counts: the text says "1 of 2 files", and the 5 bytes
    // of plain.txt out of 5 + 6 leave the last progress at 5/11 = 0.45.
    EXPECT_EQ("begin;will /plain.txt \"Downloading 1 of 2 files\";did /plain.txt /to/plain.txt replacing=0;"
              "progress 0.45;finished;",
              reports->log);
    EXPECT_EQ("one", ShellHome::read(docs + "/to/" + composed));
    EXPECT_EQ("two", ShellHome::read(docs + "/to/" + decomposed));

    // Cancelled from outside while that alert is on screen.
    reports->log.clear();
    auto cancelled = custodian({at(remote, "/" + composed)}, at(local, "/to"));
    cancelled->beginCopyOperation();
    turn();
    answer(*cancelled, 2);
    settle();
    ASSERT_EQ("Replace with Multiple Destinations | OK", alertText(*cancelled));
    cancelled->externCancelCopyOperation();
    settle();
    EXPECT_EQ("begin;cancelled;", reports->log);
    EXPECT_FALSE(cancelled->currentAlert());
    EXPECT_EQ("one", ShellHome::read(docs + "/to/" + composed));
}

// Reports that cannot come from the custodian's own requests are
// programming errors: each is logged with its text and thrown, and
// changes nothing.
TEST_F(CopyFilesTest, ForeignReportsAreAssertions)
{
    ShellHome::write(served + "/a.xls", "a");
    remote.setDelay(5);
    // No turn is run between the begin and the foreign reports, so the custodian's current request
    // is still its listing of the destination. The reports thus arrive in the middle of a live
    // operation.
    auto c = custodian({at(remote, "/a.xls")}, at(local, "/"));
    ASSERT_TRUE(c->beginCopyOperation());
    ASSERT_TRUE(c->currentRequest());
    auto stranger = pf::make<RVRequest>(pf::Ref<RVRequestDelegate>(), nullptr);
    auto listingInfo = pf::make<CopyFilesRequestInfo>();
    listingInfo->context = CopyFilesRequestInfo::kDestinationContentContext;
    auto otherInfo = pf::make<CopyFilesRequestInfo>();
    otherInfo->context = "SomethingElse";
    auto transfer = pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(remote, "/a.xls"),
                                                                    at(local, "/"));

    FILE* log = std::tmpfile();
    ASSERT_TRUE(log);
    // The logger writes to a global file pointer, which is exchanged for a temporary file. Only
    // EXPECT is used until it is put back, since an ASSERT would leave the function with the
    // global still pointing at that file.
    FILE* saved = g_pFile;
    g_pFile = log;
    // Turns an exception into its code and a normal return into 0, so a report that is wrongly
    // accepted shows as 0 against the expected 1004.
    auto thrown = [](const std::function<void()>& f) {
        try
        {
            f();
        }
        catch (const CsException& e)
        {
            return e.m_code;
        }
        return 0;
    };
    RVRequest& current = *c->currentRequest();
    // Four different mistakes: a request the custodian did not make, with valid info; its own
    // request with info of another type; info with an unknown context; and a transfer told about a
    // request that is not its inner one.
    EXPECT_EQ(1004, thrown([&] { c->requestCompleted(*stranger, listingInfo); }));
    EXPECT_EQ(1004, thrown([&] { c->requestFailed(current, ZVError::internalError(), pf::make<pf::Object>()); }));
    EXPECT_EQ(1004, thrown([&] { c->requestProgressed(current, 0.5f, otherInfo); }));
    EXPECT_EQ(1004, thrown([&] { transfer->requestCompleted(*stranger, nullptr); }));
    g_pFile = saved;
    std::rewind(log);
    char buffer[4096] = {};
    const std::string text(buffer, std::fread(buffer, 1, sizeof buffer - 1, log));
    std::fclose(log);
    // The text is looked for between ": " and the line end, so a longer message that merely begins
    // with these words does not match.
    for (const char* message : {"Concrete request expected", "Dictionary info expected", "Unexpected request context",
                                "Concrete request is expected"})
        EXPECT_NE(std::string::npos, text.find(std::string(": ") + message + "\n")) << message << " in " << text;

    // Nothing changed: the listing ends as the custodian's own and the copy goes on.
    EXPECT_EQ(&current, c->currentRequest().get());
    // The log holds one complete copy and nothing more. The separate transfer reports to the same
    // object but was never started, and the report it refused has left no entry.
    settle();
    EXPECT_EQ("begin;will /a.xls \"Downloading File\";did /a.xls /a.xls replacing=0;progress 1.00;finished;",
              reports->log);
}

// An aborted request reports nothing, so a transfer whose inner request is
// aborted cleans up by itself: no temporary file, no lock, nothing kept
// alive. The custodian aborts when its background time runs out.
TEST_F(CopyFilesTest, AbortLeavesNoTemporaryFileNorLock)
{
    ShellHome::write(served + "/x.xls", "remote x");
    ShellHome::write(docs + "/up.xls", "upload me");
    std::filesystem::create_directories(docs + "/in");
    auto& receptionist = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();

    // The transfer starts at once, its download then takes 1000 s.
    reports->onWill = [this] { remote.setDelay(1000); };
    auto c = custodian({at(remote, "/x.xls")}, at(local, "/in"));
    ASSERT_TRUE(c->beginCopyOperation());
    turn();
    ASSERT_TRUE(c->currentRequest());
    // A weak reference, so that the test itself does not keep the request alive. Its expiry below
    // proves that nothing else holds the request after the abort.
    pf::Weak<RVRequest> running = c->currentRequest();
    EXPECT_NE("", names(docs + "/in")) << "the temporary name is reserved";
    pf::Application::shared().enterBackground();
    // One second past the limit makes the background time run out while the download is still
    // waiting, so the log shows a cancellation and no result.
    clock.advance(pf::Application::kBackgroundTime + 1);
    turn();
    EXPECT_EQ("begin;will /x.xls \"Downloading File\";cancelled;", reports->log);
    EXPECT_FALSE(c->currentRequest());
    EXPECT_FALSE(c->holdsBackgroundTask());
    settle();
    EXPECT_EQ("", names(docs + "/in"));
    EXPECT_FALSE(receptionist.isItemLockedAtAbsolutePath(docs + "/in/x.xls", ""));
    EXPECT_TRUE(running.expired()) << "released";
    // The application object is shared, so it is brought back to the foreground before the next
    // part. The callback is cleared as well, so that it no longer changes the delay.
    pf::Application::shared().enterForeground();
    pf::Application::shared().becomeActive();
    reports->onWill = nullptr;

    // Each request aborted on its own while its inner request runs.
    reports->log.clear();
    remote.setDelay(1000);
    std::vector<pf::Ref<TransferRequest>> requests = {
        pf::make<CopyRemoteItemToLocalDirectoryRequest>(requestDelegate(), nullptr, at(remote, "/x.xls"),
                                                        at(local, "/in")),
        pf::make<CopyLocalItemToRemoteDirectoryRequest>(requestDelegate(), nullptr, at(local, "/up.xls"),
                                                        at(remote, "/")),
    };
    for (const auto& r : requests)
    {
        r->start();
        EXPECT_TRUE(r->request());
        // The token is read before the abort: being non-empty it proves that a lock was held, so
        // the empty one afterwards means a release. No turn is run between the abort and the
        // checks, so the cleanup has to happen inside the call.
        const std::string locked = r->lockToken();
        EXPECT_NE("", locked);
        r->abort();
        EXPECT_FALSE(r->request());
        EXPECT_EQ("", r->lockToken());
    }
    // Once the vector is emptied the test holds weak references only. A started request keeps
    // itself alive, so these expire only if the abort has ended that too.
    pf::Weak<TransferRequest> first = requests[0], second = requests[1];
    requests.clear();
    settle();
    EXPECT_EQ("", reports->log) << "an aborted request reports nothing";
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_EQ("", names(docs + "/in"));
    EXPECT_EQ("x.xls ", names(served));
    EXPECT_FALSE(receptionist.isItemLockedAtAbsolutePath(docs + "/up.xls", ""));
    EXPECT_FALSE(receptionist.isItemLockedAtAbsolutePath(docs + "/in/x.xls", ""));
}

// A download over an item that ends without a file to put in place, or
// whose final rename fails, is a failure: the old item stays as it was and
// no temporary file is left.
TEST_F(CopyFilesTest, DownloadsThatCannotBePutInPlaceFail)
{
    ShellHome::write(served + "/x.xls", "remote x");
    ShellHome::write(docs + "/x.xls", "local x");
    // A folder stands where the item to replace is expected. The file inside it would reveal that
    // the folder was removed or replaced.
    std::filesystem::create_directories(docs + "/sub/x.xls");
    ShellHome::write(docs + "/sub/x.xls/inside", "kept");
    SilentRepository silent{"dav-3", served, "dav"};
    // This repository serves the same folder as remote, so the item is found as usual; just its
    // download leaves no file behind.
    pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr, at(silent, "/x.xls"),
                                                      at(local, "/x.xls"))
        ->start();
    settle();
    EXPECT_EQ("failed ZVCoreComponentsErrorDomain 666;", reports->log);
    EXPECT_EQ("local x", ShellHome::read(docs + "/x.xls"));

    // Over a folder of that name: the rename fails (EISDIR).
    reports->log.clear();
    // The download itself succeeds here, and the failure comes in the last step, when the file is
    // renamed onto the folder. The part file and the lock must be cleaned up on this late path
    // too, which the listings and the lock check below prove.
    pf::make<CopyRemoteItemReplacingLocalItemRequest>(requestDelegate(), nullptr, at(remote, "/x.xls"),
                                                      at(local, "/sub/x.xls"))
        ->start();
    settle();
    EXPECT_EQ("failed NSPOSIXErrorDomain 21;", reports->log);
    EXPECT_EQ("kept", ShellHome::read(docs + "/sub/x.xls/inside"));
    EXPECT_EQ("sub x.xls ", names(docs));
    EXPECT_EQ("x.xls ", names(docs + "/sub"));
    EXPECT_FALSE(HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().isItemLockedAtAbsolutePath(
        docs + "/sub/x.xls", ""));
}

} // namespace
