// Document wardens over the local repository and a storage service served
// from a folder: the Wi-Fi lock, the paths, the viewer-state attribute,
// downloads, saves with their retries, restore information and rebuilding
// from it.
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/custody/DocumentWarden.h"
#include "apps/shell/custody/WardenRestoreInfo.h"
#include "apps/shell/helpers/ZVFileAttributes.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/kit/operations/OperationsStack.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <filesystem>

#include <sys/xattr.h>

namespace document_warden_test {

using Bytes = std::vector<uint8_t>;

// Each call builds a new object, so two calls with the same text give equal bytes under different
// pointers. The viewer-state test depends on this: it keeps one pointer to hand over the same
// object twice, and calls here again when it wants a different one.
ViewerStateData state(const std::string& text)
{
    return std::make_shared<const Bytes>(text.begin(), text.end());
}

// The viewer-state attribute as the file system holds it ("-" for none).
std::string attribute(const std::string& path)
{
    // A value longer than these 256 bytes makes getxattr fail, and the helper then answers "-"
    // just as for a missing attribute. Values read through it have to stay short.
    char buffer[256];
    const ssize_t n = ::getxattr(path.c_str(), ZVFileAttributes::kViewerSaveDataAttribute, buffer, sizeof buffer);
    // getxattr returns a byte count and adds no terminating zero, so the string is built from that
    // length.
    return n < 0 ? std::string("-") : std::string(buffer, size_t(n));
}

void setAttribute(const std::string& path, const std::string& text)
{
    // Flags of 0 let setxattr either create the attribute or replace it. ASSERT_EQ needs a
    // function returning void and, on failure, leaves only this helper: the test is marked as
    // failed but goes on.
    ASSERT_EQ(0, ::setxattr(path.c_str(), ZVFileAttributes::kViewerSaveDataAttribute, text.data(), text.size(), 0));
}

// Writes each report as one entry ending in ";" into a single string. One comparison then checks
// which reports came, their order, their number and that no others came. An empty log proves
// silence.
class Listener : public DocumentWardenDelegate, public pf::Object
{
public:
    void documentWardenWillBeginDownload(DocumentWarden&) override { log += "began;"; }
    void documentWardenReceivedFilePercentage(DocumentWarden&, float f) override
    {
        // The fraction becomes a whole percentage by truncation: 0.5f gives "progress 50;".
        log += "progress " + std::to_string(int(f * 100)) + ";";
    }
    void documentWardenDownloadedItem(DocumentWarden&, const pf::Ref<RVRepositoryItem>& item,
                                      const std::string&) override
    {
        log += "downloaded " + item->itemURI() + ";";
    }
    void documentWardenFailedToDownloadItem(DocumentWarden&, const pf::Ref<RVRepositoryItem>&,
                                            const ZVError& e) override
    {
        log += "download failed " + e.domain + " " + std::to_string(e.code) + ";";
    }
    void documentWardenCancelledDownload(DocumentWarden&) override { log += "download cancelled;"; }
    void documentWardenCompletedSave(DocumentWarden& w) override
    {
        // The saved item is read from the warden during the callback, so it must already be set
        // when the delegate hears of the save; otherwise the entry reads "saved none;".
        log += "saved " + (w.savedItem() ? w.savedItem()->itemURI() : std::string("none")) + ";";
    }
    void documentWardenFailedDocumentSaveWithError(DocumentWarden& w, const ZVError& e) override
    {
        // The count is taken at the moment of the report. The tests expect 0 here even after two
        // retries, so the warden has to reset it before it tells the delegate.
        log += "save failed " + e.domain + " " + std::to_string(e.code) + " retry " + std::to_string(w.retryCount()) +
               ";";
    }
    void documentWardenCancelledDocumentSave(DocumentWarden&) override { log += "save cancelled;"; }
    std::string log;
};

// A served storage service that counts the saves sent to it.
class CountingRemote : public FolderRemoteRepository
{
public:
    using FolderRemoteRepository::FolderRemoteRepository;
    // Counts before forwarding, so an attempt that the service is set to fail counts as well. That
    // is how a test sees retries: two failures and then a success leave sends at 3.
    pf::Ref<RVRequest> requestReplaceItem(const pf::Ref<RVRepositoryItem>& item, const std::string& path,
                                          const std::string& type, const pf::Ref<RVRequestDelegate>& d,
                                          const pf::Ref<pf::Object>& info) override
    {
        ++sends;
        types.push_back(type);
        return FolderRemoteRepository::requestReplaceItem(item, path, type, d, info);
    }
    // Saving as a new file goes through this call instead of a replacement; both share one counter
    // and one list of types.
    pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                            const std::u16string& name, const std::string& type,
                                            const pf::Ref<RVRequestDelegate>& d,
                                            const pf::Ref<pf::Object>& info) override
    {
        ++sends;
        types.push_back(type);
        return FolderRemoteRepository::requestAddFileAtPath(path, folder, name, type, d, info);
    }
    int sends = 0;
    // One entry for each attempt, in the order sent, so the length of the list also shows how
    // often something was sent.
    std::vector<std::string> types;
};

class DocumentWardenTest : public ::testing::Test
{
public:
    // Gives every test the same start: a virtual clock, two files in Documents and one on the
    // served storage service "dav-1". Tests that need more files write them on their own.
    void SetUp() override
    {
        clock.install();
        documents = InterestingDirectories::systemDocumentsPath();
        ShellHome::write(documents + "/Budget.xls", "local budget");
        ShellHome::write(documents + "/Notes", "no extension");
        ShellHome::write(home.root + "/served/Remote.xls", "remote v1");
        auto r = std::make_unique<CountingRemote>("dav-1", home.root + "/served", "dav");
        // The manager takes ownership in the next line, so the plain pointer is kept beforehand.
        // It stays good until TearDown resets the manager.
        remote = r.get();
        RepositoriesManager::sharedRepositoriesManager().addRepository(std::move(r));
    }
    void TearDown() override
    {
        // Work still queued may reach the shared managers, so it runs before they are reset.
        pf::RunLoop::main().runUntilIdle();
        // The default operations stack is shared across tests. Whatever a test left in progress is
        // finished here, one operation per pass, so that the next test starts with none.
        while (OperationsStack::defaultStack().isOperationInProgress())
            OperationsStack::defaultStack().finishOperation(nullptr);
        CacheManager::resetSharedCacheManager();
        HTTPWebDavServerReceptionist::resetShared();
        RepositoriesManager::resetShared();
        // The clock is a member of the fixture and is destroyed with it, so it has to be
        // uninstalled first or the process would keep a dangling pointer.
        pf::Clock::install(nullptr);
    }
    // URIs start at the Documents folder with a slash: "/Budget.xls" is the file written in SetUp,
    // and "/" is the folder itself.
    pf::Ref<RVRepositoryItem> local(const std::string& uri)
    {
        return RepositoriesManager::sharedRepositoriesManager().localRepository().itemAtRelativePath(uri, nullptr);
    }
    pf::Ref<RVRepositoryItem> served(const std::string& uri) { return remote->itemAtRelativePath(uri, nullptr); }
    void listen(DocumentWarden& w)
    {
        // The warden gets only a weak reference. The fixture's own reference keeps the listener
        // alive for the whole test, so a report cannot be lost because the listener went away
        // early.
        w.setDelegate(pf::Weak<DocumentWardenDelegate>(std::shared_ptr<DocumentWardenDelegate>(listener)));
    }
    // Requests report from the run loop, not from within the call that starts them. Tests use the
    // gap before this call to look at an operation in flight, or to cancel it.
    void turn() { pf::RunLoop::main().runUntilIdle(); }
    HTTPWebDavServerReceptionist& receptionist()
    {
        return HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    }

    pf::VirtualClock clock;
    ShellHome home;
    std::string documents;
    CountingRemote* remote = nullptr;
    pf::Ref<Listener> listener = pf::make<Listener>();
};

TEST_F(DocumentWardenTest, HoldsTheWifiLockOnALocalFileUnlessAClientHasIt)
{
    const std::string path = documents + "/Budget.xls";
    {
        ZVError error;
        auto warden = DocumentWarden::documentWardenWithFileListItem(local("/Budget.xls"), &error);
        ASSERT_TRUE(warden);
        EXPECT_EQ(path, warden->pathToLocalFile());
        EXPECT_FALSE(warden->lockToken().empty());
        // The empty token asks on behalf of someone who holds no lock, so true means that another
        // party has the file.
        EXPECT_TRUE(receptionist().isItemLockedAtAbsolutePath(path, ""));
        EXPECT_FALSE(warden->needsToDownloadFile());
        EXPECT_EQ("com.microsoft.excel.xls", warden->documentUTI());
        // An explicit release gives the lock back while the warden object still exists; the next
        // check runs before the scope ends and so does not depend on the destructor.
        warden->release();
        EXPECT_FALSE(receptionist().isItemLockedAtAbsolutePath(path, ""));
    }
    // No item gives no warden, and the caller may pass null for the error when it does not want
    // one.
    EXPECT_FALSE(DocumentWarden::documentWardenWithFileListItem(nullptr, nullptr));

    // A WebDAV client holds the file.
    const std::string clientToken = receptionist().addResourceLockItemForAbsolutePath(path);
    ZVError error;
    // The warden's own lock was given back above, so the client's lock is the only reason for this
    // refusal.
    EXPECT_FALSE(DocumentWarden::documentWardenWithFileListItem(local("/Budget.xls"), &error));
    EXPECT_EQ("ZelvaneFilesErrorDomain", error.domain);
    EXPECT_EQ(-1, error.code);
    ASSERT_TRUE(error.userInfo);
    EXPECT_EQ(pf::Value(u"File Is Locked"), error.userInfo->at(ZVError::kLocalizedDescriptionKey));
    EXPECT_EQ(pf::Value(u"This file is currently locked.  Please make sure that it is not open on another device "
                        u"or computer."),
              error.userInfo->at(ZVError::kLocalizedFailureReasonKey));
    // Opening by URL obeys the same lock as opening from the file list.
    EXPECT_FALSE(DocumentWarden::documentWardenWithExternalURL("file://" + path));
    // Rebuilt from restore information: custody without a token; its
    // release leaves the client's lock alone.
    WardenRestoreInfo info;
    info.repositoryID = "LocalDocumentsRepositoryApplicationID";
    info.itemURI = "/Budget.xls";
    auto rebuilt = DocumentWarden::documentWardenWithRestoreStateInfo(info.toDictionary());
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->lockToken().empty());
    // Destroying the warden must not unlock the path, because this warden never got a token. The
    // next two checks prove it: the path is still locked, and the client's own token still removes
    // the lock.
    rebuilt.reset();
    EXPECT_TRUE(receptionist().isItemLockedAtAbsolutePath(path, ""));
    EXPECT_TRUE(receptionist().removeResourceLockItemForAbsolutePath(path, clientToken));
    auto byURL = DocumentWarden::documentWardenWithExternalURL("file://" + path);
    ASSERT_TRUE(byURL);
    EXPECT_EQ("/Budget.xls", byURL->repositoryItem()->itemURI());
    // A file URL outside Documents yields no warden, even though the file may well exist.
    EXPECT_FALSE(DocumentWarden::documentWardenWithExternalURL("file:///etc/passwd"));
}

// A document of a type the suite reads but never writes is saved in the
// type it is written in, under that type's extension: its autosave file
// (which the viewer reopens by its extension) and the copy beside it; a
// document of a written type keeps its own.
TEST_F(DocumentWardenTest, TypeSavedAsACopy)
{
    // The name has two dots on purpose. Only the last extension may be exchanged: "Deck.v2.pptx"
    // becomes "Deck.v2.ppt", not "Deck.ppt".
    ShellHome::write(documents + "/Deck.v2.pptx", "a package");
    struct Case
    {
        const char* uri;
        bool copy;
        const char* saved;
        const char16_t* copyName;
        const char* saveExtension;
    } cases[] = {
        {"/Deck.v2.pptx", true, "com.microsoft.powerpoint.ppt", u"Deck.v2.ppt", ".ppt"},
        {"/Budget.xls", false, "com.microsoft.excel.xls", u"Budget.xls", ".xls"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.uri);
        // The warden lives for one pass only, so its lock on the file is gone before the same deck
        // is opened again after the loop.
        auto warden = DocumentWarden::documentWardenWithFileListItem(local(c.uri), nullptr);
        ASSERT_TRUE(warden);
        EXPECT_EQ(c.copy, warden->savesAsCopy());
        EXPECT_EQ(c.saved, warden->savedUTI());
        EXPECT_EQ(c.saved, warden->utiToSave());
        EXPECT_EQ(c.copyName, warden->copyFileName());
        const std::string save = warden->pathToSaveFile();
        // The autosave name carries a unique part between the base name and the extension, so the
        // extension is taken from the last dot.
        EXPECT_EQ(c.saveExtension, save.substr(save.rfind('.')));
    }
    // The file itself is never saved over, whoever asks.
    auto warden = DocumentWarden::documentWardenWithFileListItem(local("/Deck.v2.pptx"), nullptr);
    listen(*warden);
    // With an autosave file in place there is something to save, so the error that follows comes
    // from the type and not from a missing file.
    ShellHome::write(warden->pathToSaveFile(), "a .ppt");
    warden->saveDocumentToOriginalLocation();
    turn();
    // The refusal arrives through the delegate like any failed save, here with code -3 and without
    // a retry.
    EXPECT_EQ("save failed ZelvaneFilesErrorDomain -3 retry 0;", listener->log);
    EXPECT_EQ("a package", ShellHome::read(documents + "/Deck.v2.pptx"));
}

TEST_F(DocumentWardenTest, PathsForSavingAndTheWebView)
{
    const std::string autoSave = InterestingDirectories::autoSaveFolderPath();
    auto warden = DocumentWarden::documentWardenWithFileListItem(local("/Budget.xls"), nullptr);
    ASSERT_TRUE(warden);
    // The autosave name is made on first demand; creating the warden does not choose one.
    EXPECT_TRUE(warden->saveFileName().empty());
    // The restore information of a never saved document names the autosave
    // file, and that name stays.
    const pf::Value info = warden->restoreStateInformation();
    const std::string save = warden->saveFileName();
    EXPECT_EQ(pf::Value(shell_text::utf16(save)), info[WardenRestoreInfo::kSaveFileNameKey]);
    EXPECT_EQ(pf::Value(false), info[WardenRestoreInfo::kIsNewDocumentWardenKey]);
    EXPECT_EQ(pf::Value(u"LocalDocumentsRepositoryApplicationID"), info[WardenRestoreInfo::kRepositoryIDKey]);
    EXPECT_EQ(pf::Value(u"/Budget.xls"), info[WardenRestoreInfo::kRepositoryItemURIKey]);
    // A local file is opened where it lies and never enters the cache, so there is no cache file
    // name to store.
    EXPECT_TRUE(info[WardenRestoreInfo::kCacheFileNameKey].isNull());
    // Asked twice on purpose: the first answer must agree with the name already given out in the
    // restore information, and the second must not make a new one.
    EXPECT_EQ(autoSave + "/" + save, warden->pathToSaveFile());
    EXPECT_EQ(autoSave + "/" + save, warden->pathToSaveFile());
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(0u, save.rfind("Budget.", 0));
    EXPECT_EQ(".xls", save.substr(save.size() - 4));
    EXPECT_FALSE(warden->saveFileExists());
    // Abandoning succeeds when no autosave file exists, so callers need not check first.
    EXPECT_TRUE(warden->abandonSaveFile());
    ShellHome::write(warden->pathToSaveFile(), "edited");
    EXPECT_TRUE(warden->saveFileExists());
    // Per type: fresh on every call, never remembered.
    const std::string asXlsx = warden->pathToSaveFileWithUti("org.openxmlformats.spreadsheetml.sheet");
    EXPECT_EQ(".xlsx", asXlsx.substr(asXlsx.size() - 5));
    EXPECT_NE(asXlsx, warden->pathToSaveFileWithUti("org.openxmlformats.spreadsheetml.sheet"));
    // Asking for paths by type has not disturbed the remembered autosave path.
    EXPECT_EQ(autoSave + "/" + save, warden->pathToSaveFile());
    EXPECT_TRUE(warden->abandonSaveFile());
    EXPECT_FALSE(warden->saveFileExists());
    // A name with an extension is loaded where it lies.
    EXPECT_EQ(documents + "/Budget.xls", warden->pathForWebView());

    // A new document: "Untitled" with the type's extension; its restore
    // information names the folder.
    auto fresh = DocumentWarden::documentWardenForNewDocumentOfType("com.microsoft.excel.xls", local("/"));
    ASSERT_TRUE(fresh && fresh->isNewDocumentWarden());
    EXPECT_EQ(u"Untitled.xls", fresh->documentName());
    // A new document has no file yet: there is nothing to download, no local path and nothing to
    // lock.
    EXPECT_FALSE(fresh->needsToDownloadFile());
    EXPECT_EQ("", fresh->pathToLocalFile());
    EXPECT_TRUE(fresh->lockToken().empty());
    const pf::Value freshInfo = fresh->restoreStateInformation();
    EXPECT_EQ(pf::Value(true), freshInfo[WardenRestoreInfo::kIsNewDocumentWardenKey]);
    EXPECT_EQ(pf::Value(u"/"), freshInfo[WardenRestoreInfo::kRepositoryItemURIKey]);
    EXPECT_EQ(pf::Value(u"com.microsoft.excel.xls"), freshInfo[WardenRestoreInfo::kNewDocumentUTIKey]);
    // Building the restore information above also fixed this document's autosave name, as it did
    // for the existing file.
    EXPECT_EQ(0u, fresh->saveFileName().rfind("Untitled.", 0));
    // The name follows the type as long as the document is new: "Untitled.xls" turns into
    // "Untitled.xlsx".
    fresh->setDocumentUTI("org.openxmlformats.spreadsheetml.sheet");
    EXPECT_EQ(u"Untitled.xlsx", fresh->documentName());
    // The export type takes precedence over the document's own type when saving. The document is
    // an .xlsx at this point, yet it would be saved as .xls.
    fresh->setExportUti("com.microsoft.excel.xls");
    EXPECT_EQ("com.microsoft.excel.xls", fresh->utiToSave());

    // Without an extension: a path in the temporary folder (with the
    // type's extension; this type has none), the same on every ask.
    auto bare = DocumentWarden::documentWardenWithFileListItem(local("/Notes"), nullptr);
    ASSERT_TRUE(bare);
    const std::string web = bare->pathForWebView();
    EXPECT_EQ(InterestingDirectories::temporaryFolderPath() + "/" + bare->webViewFileName(), web);
    EXPECT_EQ(0u, bare->webViewFileName().rfind("Notes.", 0));
    // "Notes." takes 6 characters, which leaves 6 for the unique part, and no extension follows: 6
    // + 6 = 12.
    EXPECT_EQ(12u, bare->webViewFileName().size());
    EXPECT_EQ(web, bare->pathForWebView());
}

TEST_F(DocumentWardenTest, ViewerStateFollowsTheFileThatHoldsTheDocument)
{
    const std::string path = documents + "/Budget.xls";
    // Set before the warden exists, to show that it picks up the state an earlier session left on
    // the file.
    setAttribute(path, "from before");
    auto warden = DocumentWarden::documentWardenWithFileListItem(local("/Budget.xls"), nullptr);
    ASSERT_TRUE(warden && warden->viewerStateData());
    EXPECT_EQ("from before", std::string(warden->viewerStateData()->begin(), warden->viewerStateData()->end()));

    // No autosave file: the local file carries the state.
    const ViewerStateData first = state("zoom 1.2");
    warden->setViewerStateData(first);
    EXPECT_EQ("zoom 1.2", attribute(path));
    // The same object again writes nothing.
    setAttribute(path, "changed outside");
    // The setter recognises the same object by its pointer and does not look at the file, so the
    // value written from outside survives.
    warden->setViewerStateData(first);
    EXPECT_EQ("changed outside", attribute(path));
    // Once the autosave file exists, it carries the state.
    ShellHome::write(warden->pathToSaveFile(), "edited");
    warden->setViewerStateData(state("zoom 0.8"));
    EXPECT_EQ("zoom 0.8", attribute(warden->pathToSaveFile()));
    // The state moved to the autosave file and the local file was no longer touched.
    EXPECT_EQ("changed outside", attribute(path));
    // State too big for the file system stays in memory only.
    const ViewerStateData huge = std::make_shared<const Bytes>(size_t(2) << 20, uint8_t('s'));
    // 2 << 20 is 2,097,152 bytes. The write to the file fails, but the warden must still hand back
    // this very object, which the pointer comparison checks.
    warden->setViewerStateData(huge);
    EXPECT_EQ(huge, warden->viewerStateData());
    // Release removes the attribute, not the autosave file.
    const std::string save = warden->pathToSaveFile();
    // A new object with a short value is written again, so the earlier oversized state does not
    // stop later ones from reaching the file.
    warden->setViewerStateData(state("final"));
    EXPECT_EQ("final", attribute(save));
    warden.reset();
    EXPECT_EQ("-", attribute(save));
    EXPECT_EQ("edited", ShellHome::read(save));

    // Nil removes the attribute from the local file.
    auto again = DocumentWarden::documentWardenWithFileListItem(local("/Budget.xls"), nullptr);
    ASSERT_TRUE(again);
    // The first warden's release cleared the attribute on its autosave file only; the local file
    // kept its value. The old autosave file still lies in its folder, but this warden does not
    // know its name, so the local file carries the state again.
    EXPECT_EQ("changed outside", std::string(again->viewerStateData()->begin(), again->viewerStateData()->end()));
    again->setViewerStateData(nullptr);
    EXPECT_EQ("-", attribute(path));
    EXPECT_FALSE(again->viewerStateData());
    // A new document has no file: the state stays in memory.
    auto fresh = DocumentWarden::documentWardenForNewDocumentOfType("com.microsoft.excel.xls", local("/"));
    fresh->setViewerStateData(state("memory"));
    EXPECT_TRUE(fresh->viewerStateData());
}

TEST_F(DocumentWardenTest, DownloadsARemoteItemIntoTheCache)
{
    // The service reports a single step, half way, which accounts for the one "progress 50" in the
    // logs.
    remote->setProgressSteps({0.5f});
    auto warden = DocumentWarden::documentWardenWithFileListItem(served("/Remote.xls"), nullptr);
    ASSERT_TRUE(warden);
    listen(*warden);
    EXPECT_TRUE(warden->needsToDownloadFile());
    EXPECT_EQ("", warden->pathToLocalFile());
    EXPECT_TRUE(warden->lockToken().empty());
    // This only starts the download. The custodian exists at once, while the listener hears
    // nothing until the run loop turns.
    warden->beginDownloading();
    EXPECT_TRUE(warden->downloadCustodian());
    turn();
    EXPECT_EQ("began;progress 50;downloaded /Remote.xls;", listener->log);
    EXPECT_FALSE(warden->downloadCustodian());
    EXPECT_FALSE(warden->needsToDownloadFile());
    EXPECT_EQ(InterestingDirectories::cachedFilesFolderPath() + "/" + warden->cacheFileName(),
              warden->pathToLocalFile());
    EXPECT_EQ("remote v1", ShellHome::read(warden->pathToLocalFile()));
    const pf::Value info = warden->restoreStateInformation();
    EXPECT_EQ(pf::Value(shell_text::utf16(warden->cacheFileName())), info[WardenRestoreInfo::kCacheFileNameKey]);
    EXPECT_EQ(pf::Value(u"dav-1"), info[WardenRestoreInfo::kRepositoryIDKey]);

    // Rebuilt with the cache file name: no download needed.
    auto rebuilt = DocumentWarden::documentWardenWithRestoreStateInfo(info);
    ASSERT_TRUE(rebuilt);
    // The cache file name in the information leads to the copy that is already there. The
    // remembered autosave name is carried over in the same way.
    EXPECT_FALSE(rebuilt->needsToDownloadFile());
    EXPECT_EQ(warden->pathToLocalFile(), rebuilt->pathToLocalFile());
    EXPECT_EQ(warden->saveFileName(), rebuilt->saveFileName());

    // A failing service; a cancelled download.
    listener->log.clear();
    // The second argument is the number of requests that fail, so only the next download is
    // affected.
    remote->setFailure(ZVError::errorWithDomain("NSURLErrorDomain", -1009, std::nullopt, std::nullopt), 1);
    ShellHome::write(home.root + "/served/Other.xls", "other");
    auto other = DocumentWarden::documentWardenWithFileListItem(served("/Other.xls"), nullptr);
    listen(*other);
    other->beginDownloading();
    turn();
    EXPECT_EQ("began;progress 50;download failed NSURLErrorDomain -1009;", listener->log);
    // A failed download leaves no cache file name behind, so the warden still counts as not
    // downloaded and can start again, as the next steps do.
    EXPECT_EQ("", other->cacheFileName());
    listener->log.clear();
    other->beginDownloading();
    // Cancelled before the run loop turned, so not even the beginning is reported; the
    // cancellation is the only entry.
    other->cancelDownloading();
    turn();
    EXPECT_EQ("download cancelled;", listener->log);
    listener->log.clear();
    other->beginDownloading();
    // Unlike cancelling, aborting tells the delegate nothing.
    other->abortDownloading();
    turn();
    EXPECT_EQ("", listener->log);
    // Local items need no download.
    auto localWarden = DocumentWarden::documentWardenWithFileListItem(local("/Notes"), nullptr);
    listen(*localWarden);
    // For a local item this call does nothing: no custodian is made and no report follows.
    localWarden->beginDownloading();
    turn();
    EXPECT_FALSE(localWarden->downloadCustodian());
    EXPECT_EQ("", listener->log);
}

TEST_F(DocumentWardenTest, SavesRetryTheTwoTransientErrorsAtMostTwice)
{
    struct Case
    {
        const char* domain;
        int code;
        // How many sends in a row the service fails before it works again.
        int failures;
        // The first attempt plus at most two retries, so never above 3. With 2 failures the third
        // send succeeds; with 3 or 5 the warden gives up after the third. An error that is not
        // retried stops at 1, however many failures are left.
        int sends;
        // The check on the autosave file at the end of the loop looks at the character at index 5:
        // "f" in "save failed", a space in "saved /Remote.xls". Expected texts have to keep these
        // openings.
        const char* log;
    };
    const Case cases[] = {
        {"NSURLErrorDomain", -1021, 3, 3, "save failed NSURLErrorDomain -1021 retry 0;"},
        {"NSURLErrorDomain", -1021, 2, 3, "saved /Remote.xls;"},
        {"NSPOSIXErrorDomain", 12, 1, 2, "saved /Remote.xls;"},
        {"NSPOSIXErrorDomain", 12, 5, 3, "save failed NSPOSIXErrorDomain 12 retry 0;"},
        {"NSURLErrorDomain", -1009, 3, 1, "save failed NSURLErrorDomain -1009 retry 0;"},
        {"NSPOSIXErrorDomain", 13, 1, 1, "save failed NSPOSIXErrorDomain 13 retry 0;"},
        // As the storage client's transport reports them.
        {"PfURLErrorDomain", -1021, 2, 3, "saved /Remote.xls;"},
        {"PfURLErrorDomain", -1021, 3, 3, "save failed PfURLErrorDomain -1021 retry 0;"},
        {"PfPOSIXErrorDomain", 12, 2, 3, "saved /Remote.xls;"},
        {"PfURLErrorDomain", -1005, 1, 1, "save failed PfURLErrorDomain -1005 retry 0;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.domain) + " " + std::to_string(c.code) + " x" + std::to_string(c.failures));
        auto warden = DocumentWarden::documentWardenWithFileListItem(served("/Remote.xls"), nullptr);
        listen(*warden);
        // Written anew for every case, because each pass has a new warden with its own autosave
        // name and a successful save removes the file.
        ShellHome::write(warden->pathToSaveFile(), "saved");
        remote->sends = 0;
        listener->log.clear();
        remote->setFailure(ZVError::errorWithDomain(c.domain, c.code, std::nullopt, std::nullopt), c.failures);
        warden->saveDocumentToOriginalLocation();
        EXPECT_TRUE(warden->uploadRequest());
        // A single turn carries the save through its retries up to the final report.
        turn();
        // Some cases leave failures unused, for example 5 set and 3 sent. They are dropped here so
        // that they do not hit the next case.
        remote->clearFailure();
        EXPECT_EQ(c.sends, remote->sends);
        EXPECT_EQ(c.log, listener->log);
        EXPECT_EQ(0u, warden->retryCount());
        EXPECT_FALSE(warden->uploadRequest());
        // A failed save keeps the autosave file for the next try.
        EXPECT_EQ(c.log[5] == 'f', warden->saveFileExists());
    }
}

TEST_F(DocumentWardenTest, ACompletedSaveDropsTheCachedCopyAndTheAutosaveFile)
{
    auto warden = DocumentWarden::documentWardenWithFileListItem(served("/Remote.xls"), nullptr);
    listen(*warden);
    warden->beginDownloading();
    turn();
    // The path is remembered now because the save removes the cached copy, and the test must still
    // be able to look for it afterwards.
    const std::string copy = warden->pathToLocalFile();
    ASSERT_TRUE(std::filesystem::exists(copy));
    ASSERT_EQ(1u, CacheManager::sharedCacheManager().allCachedItems().size());

    listener->log.clear();
    warden->setExportUti("org.openxmlformats.spreadsheetml.sheet");
    // The export type is set before the path is asked for, so that the autosave file gets its name
    // with that type in force.
    ShellHome::write(warden->pathToSaveFile(), "remote v2");
    warden->saveDocumentToOriginalLocation();
    warden->setExportUti(""); // the type was taken when the save started
    turn();
    EXPECT_EQ("saved /Remote.xls;", listener->log);
    // Exactly one send, with the type that was in force when the save started, although the export
    // type was cleared before the run loop turned.
    EXPECT_EQ(std::vector<std::string>{"org.openxmlformats.spreadsheetml.sheet"}, remote->types);
    EXPECT_EQ("remote v2", ShellHome::read(home.root + "/served/Remote.xls"));
    // After the save the cached copy would hold the old "remote v1", so both the file and its
    // entry in the cache manager have to go.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(CacheManager::sharedCacheManager().allCachedItems().empty());
    EXPECT_FALSE(warden->saveFileExists());
    ASSERT_TRUE(warden->savedItem());
    EXPECT_EQ("/Remote.xls", warden->savedItem()->itemURI());

    // Save as a new file in a folder; the same autosave path again.
    listener->log.clear();
    const std::string save = warden->pathToSaveFile();
    ShellHome::write(save, "copy");
    warden->saveDocumentInDirectory(served("/"), u"Copy.xls");
    turn();
    EXPECT_EQ("saved /Copy.xls;", listener->log);
    EXPECT_EQ("copy", ShellHome::read(home.root + "/served/Copy.xls"));
    // The save removed the file but not its name: the warden goes on using the same autosave path.
    EXPECT_EQ(save, warden->pathToSaveFile());

    // Cancelled: reported, nothing removed; aborted: no report.
    listener->log.clear();
    ShellHome::write(save, "again");
    warden->saveDocumentToOriginalLocation();
    warden->cancelSaveOperation();
    turn();
    EXPECT_EQ("save cancelled;", listener->log);
    // The autosave file survives the cancellation, and the aborted save that follows starts from
    // the same file.
    EXPECT_TRUE(warden->saveFileExists());
    listener->log.clear();
    warden->saveDocumentToOriginalLocation();
    warden->abortSaving();
    turn();
    EXPECT_EQ("", listener->log);
    // Neither the cancelled nor the aborted save reached the service; its file still has the
    // contents of the first one.
    EXPECT_EQ("remote v2", ShellHome::read(home.root + "/served/Remote.xls"));
    // A report with another info is not the warden's save.
    const pf::Ref<RVRequestDelegate> asDelegate = pf::Ref<RVRequestDelegate>(warden);
    // The warden is passed as delegate of a request it did not start, with no info object to mark
    // it as its own. It has to ignore the answer. The variable keeps the request alive until the
    // run loop has turned.
    auto stray = remote->requestItemAtURI("/Remote.xls", asDelegate, nullptr);
    turn();
    EXPECT_EQ("", listener->log);
}

TEST_F(DocumentWardenTest, RebuildsFromRestoreInformationOrRescuesTheAutosaveFile)
{
    using W = WardenRestoreInfo;
    const std::string autoSave = InterestingDirectories::autoSaveFolderPath();
    // A new document in the served service's root.
    W fresh;
    fresh.isNewDocumentWarden = true;
    fresh.repositoryID = "dav-1";
    fresh.itemURI = "/";
    fresh.newDocumentUTI = "com.microsoft.excel.xls";
    fresh.saveFileName = "Untitled.abc123.xls";
    auto w = DocumentWarden::documentWardenWithRestoreStateInfo(fresh.toDictionary());
    ASSERT_TRUE(w && w->isNewDocumentWarden());
    // The stored name is taken over although no such file was written to the autosave folder.
    EXPECT_EQ("Untitled.abc123.xls", w->saveFileName());
    // The cast is valid only because the assertion above has established that this is a
    // new-document warden.
    EXPECT_EQ("/", static_cast<NewDocumentWarden&>(*w).parentDirectory()->itemURI());
    // Rebuilding and describing again gives the same dictionary, so nothing is lost over repeated
    // restores.
    EXPECT_EQ(fresh.toDictionary(), w->restoreStateInformation());

    // Names that would leave their folder are not taken: a fresh autosave
    // name is made instead, and nothing is read from outside.
    pf::Value::Dictionary bad = W{false, "dav-1", "/Remote.xls", "", "", "", {}}.toDictionary().dictionary();
    bad[W::kSaveFileNameKey] = pf::Value(u"../x");
    bad[W::kCacheFileNameKey] = pf::Value(u"a/b");
    auto rebuilt = DocumentWarden::documentWardenWithRestoreStateInfo(pf::Value(bad));
    ASSERT_TRUE(rebuilt);
    // With the cache file name refused, the warden is treated as if nothing had been downloaded.
    EXPECT_TRUE(rebuilt->needsToDownloadFile());
    EXPECT_EQ("", rebuilt->pathToLocalFile());
    const std::string save = rebuilt->pathToSaveFile();
    EXPECT_EQ(autoSave + "/" + rebuilt->saveFileName(), save);
    // Information that is null or not a dictionary gives no warden.
    EXPECT_FALSE(DocumentWarden::documentWardenWithRestoreStateInfo(pf::Value()));
    EXPECT_FALSE(DocumentWarden::documentWardenWithRestoreStateInfo(pf::Value(u"text")));

    // The item is gone: the autosave file is rescued into Documents.
    ShellHome::write(autoSave + "/B.xls", "abandoned");
    // This name is already taken, so the rescue has to count on to "B(autosave 2).xls". The plain
    // "B.xls" written below must not be overwritten either.
    ShellHome::write(documents + "/B(autosave 1).xls", "older");
    W gone{false, "dav-1", "/Gone.xls", "", "B.xls", "", {}};
    ShellHome::write(documents + "/B.xls", "kept");
    // Returning no warden is only half of the result: the rescue happens during this same call.
    EXPECT_FALSE(DocumentWarden::documentWardenWithRestoreStateInfo(gone.toDictionary()));
    EXPECT_EQ("abandoned", ShellHome::read(documents + "/B(autosave 2).xls"));
    EXPECT_EQ("kept", ShellHome::read(documents + "/B.xls"));
    // The file was moved, not copied, so a second restore finds nothing to rescue.
    EXPECT_FALSE(std::filesystem::exists(autoSave + "/B.xls"));
    W noService{false, "nowhere", "/B.xls", "", "B.xls", "", {}};
    // An empty path means that nothing was rescued. The repository is unknown, and the autosave
    // file of that name has already been moved away by the rescue above.
    EXPECT_EQ("", DocumentWarden::recoverSaveFileFromRestoreStateInfo(noService.toDictionary()));
    EXPECT_FALSE(DocumentWarden::repositoryItemFromRestoreInfo(noService.toDictionary()));
    EXPECT_TRUE(DocumentWarden::repositoryItemFromRestoreInfo(gone.toDictionary()) == nullptr);
    // The rescue told the user in an alert.
    answerShownAlerts();
}

} // namespace document_warden_test
