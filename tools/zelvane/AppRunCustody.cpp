/*
 * Runs the script's remote, fail, delay, download, warden and cache commands against the shell's
 * repositories, custodians and cache. command() checks that the application runs and passes the
 * longer commands to Impl, which finds the item, makes a download custodian or warden and attaches
 * a reporter that prints its callbacks as lines. Impl keeps one download and one warden at a time,
 * while the repositories, the operations stack and the cache manager are shared objects that
 * several commands reach. Queued work is run by the driver until idle; answers from a network
 * account need the run loop turned until they come. processEnded() detaches and drops the
 * custodians, empties the operations stack and resets the cache manager, in that order.
 */
#include "tools/zelvane/AppRunCustody.h"

#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/custody/DocumentWarden.h"
#include "apps/shell/custody/DownloadCustodian.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/models/RegistrationManager.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/RemoteAccountFile.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zelvane {

// Hears a custodian and says each report on a line.
class DownloadReporter : public DownloadCustodianDelegate, public pf::Object
{
public:
    // home is the application root without a slash at its end, since relative() adds one before it
    // compares.
    DownloadReporter(std::string home, std::function<void(const std::string&)> say)
        : m_home(std::move(home)), m_say(std::move(say))
    {
    }
    void downloadCustodianWillBeginDownload(DownloadCustodian&) override { m_say("download: will begin"); }
    void downloadCustodianReceivedFilePercentage(DownloadCustodian&, float f) override
    {
        m_say("download: received " + scriptNumber(double(f)));
    }
    void downloadCustodianDownloadedRepositoryItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                                   const std::string& url) override
    {
        m_say("download: downloaded " + item->itemURI() + " to " + relative(url));
    }
    void downloadCustodianFailedToDownloadItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                               const ZVError& e) override
    {
        m_say("download: failed " + item->itemURI() + " " + e.domain + " " + std::to_string(e.code));
    }
    void downloadCustodianCancelledDownload(DownloadCustodian&) override { m_say("download: cancelled"); }

private:
    // The file URL's path inside the root, else the URL.
    std::string relative(const std::string& url) const
    {
        if (url.rfind("file://", 0) != 0)
            return url;
        const auto path = zvplatform::PlatformString::stringWithSTLString(url.substr(7))
                              .stringByReplacingPercentEscapesUsingUTF8Encoding();
        const std::string p = zvplatform::utf::Utf16ToUtf8(path.units());
        // The added slash keeps a neighbour out: with the root /r, the path /r2/a doesn't match. A
        // path outside the root is given back as the URL it came in, escapes included.
        if (p.rfind(m_home + "/", 0) == 0)
            return p.substr(m_home.size() + 1);
        return url;
    }
    std::string m_home;
    std::function<void(const std::string&)> m_say;
};

namespace {

// The file URL's path inside the root, else the URL.
std::string relativeURL(const std::string& home, const std::string& url)
{
    // Follows the same steps as DownloadReporter::relative, for the warden's lines. A change to
    // one has to be made in the other if both kinds of line are to show paths alike.
    if (url.rfind("file://", 0) != 0)
        return url;
    const auto path = zvplatform::PlatformString::stringWithSTLString(url.substr(7))
                          .stringByReplacingPercentEscapesUsingUTF8Encoding();
    const std::string p = zvplatform::utf::Utf16ToUtf8(path.units());
    if (p.rfind(home + "/", 0) == 0)
        return p.substr(home.size() + 1);
    return url;
}

} // namespace

// Hears a warden and says each report on a line.
class WardenReporter : public DocumentWardenDelegate, public pf::Object
{
public:
    WardenReporter(std::string home, std::function<void(const std::string&)> say)
        : m_home(std::move(home)), m_say(std::move(say))
    {
    }
    void documentWardenWillBeginDownload(DocumentWarden&) override { m_say("warden will-begin-download"); }
    void documentWardenReceivedFilePercentage(DocumentWarden&, float f) override
    {
        m_say("warden received " + scriptNumber(double(f)));
    }
    void documentWardenDownloadedItem(DocumentWarden&, const pf::Ref<RVRepositoryItem>&,
                                      const std::string& url) override
    {
        m_say("warden downloaded " + relativeURL(m_home, url));
    }
    void documentWardenFailedToDownloadItem(DocumentWarden&, const pf::Ref<RVRepositoryItem>&,
                                            const ZVError& e) override
    {
        m_say("warden download-failed " + e.domain + " " + std::to_string(e.code));
    }
    void documentWardenCancelledDownload(DocumentWarden&) override { m_say("warden download-cancelled"); }
    void documentWardenCompletedSave(DocumentWarden& w) override
    {
        // savedItem() may be null, and the save is then still reported, with a placeholder for the
        // URI.
        m_say("warden saved " + (w.savedItem() ? w.savedItem()->itemURI() : std::string("(no item)")));
    }
    void documentWardenFailedDocumentSaveWithError(DocumentWarden&, const ZVError& e) override
    {
        m_say("warden save-failed " + e.domain + " " + std::to_string(e.code));
    }
    void documentWardenCancelledDocumentSave(DocumentWarden&) override { m_say("warden save-cancelled"); }

private:
    std::string m_home;
    std::function<void(const std::string&)> m_say;
};

namespace {

// Spells out the two kinds Bool and String and prints a question mark for other kinds, so a new
// kind in the restore information needs a case here to become readable.
std::string valueText(const pf::Value& v)
{
    switch (v.kind())
    {
    case pf::Value::Kind::Bool: return v.toBool() ? "YES" : "NO";
    case pf::Value::Kind::String: return "\"" + zvplatform::utf::Utf16ToUtf8(v.string()) + "\"";
    default: return "?";
    }
}

// A missing date prints as a dash, so it can't be taken for a date whose value is 0.
std::string dateText(const std::optional<double>& d)
{
    return d ? scriptNumber(*d) : std::string("-");
}

} // namespace

// The state and the longer commands behind AppRunCustody. Its methods assume that command() has
// checked for a running application, and that line.error leaves the method, since they go on to
// use pointers they have just tested.
struct AppRunCustody::Impl
{
    std::string home;
    std::function<void(const std::string&)> say;
    // Held strongly here because the custodian gets only a weak reference; the same goes for
    // wardenReporter.
    pf::Ref<DownloadReporter> reporter;
    // The last download, kept after it has ended until another replaces it or the process ends. A
    // pointer here doesn't mean that a transfer is running.
    pf::Ref<DownloadCustodian> download;
    pf::Ref<WardenReporter> wardenReporter;
    pf::Ref<DocumentWarden> warden;

    // Takes a plain path, not a URL, so nothing is decoded. A path outside the root comes back
    // whole.
    std::string inside(const std::string& path) const
    {
        return path.rfind(home + "/", 0) == 0 ? path.substr(home.size() + 1) : path;
    }
    // The script keeps the restore information in the root, in the
    // settings' format, across process ends.
    std::string restoreInfoPath() const { return home + "/restore-info.zva"; }

    // The servers of the stand-in accounts and their sign-ins (kept in
    // memory only), for as long as the script runs.
    std::vector<pf::Ref<RVServer>> standInServers;
    // Each server holds a plain pointer to its sign-in, so these references keep the sign-ins
    // alive for as long as the servers may use them.
    std::vector<pf::Ref<RegistrationManager>> standInSignIns;

    // The repositories share the servers, which can therefore outlive this object. Their pointers
    // to the sign-ins are cleared before the vectors are destroyed, or they would dangle.
    ~Impl()
    {
        for (const auto& server : standInServers)
            server->setCredentialsManager(nullptr);
    }

    // An unknown repository is an error of the script, while a missing item is a result: it is
    // printed and null comes back, and callers stop without printing more.
    pf::Ref<RVRepositoryItem> itemAt(ScriptLine& line, const std::string& repository, const std::string& uri)
    {
        RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(repository);
        if (!repo)
            line.error("no repository '" + repository + "'");
        ZVError error;
        pf::Ref<RVRepositoryItem> item = itemOf(repo, uri, &error);
        if (!item)
            say("warden: no item " + uri + " " + error.domain + " " + std::to_string(error.code));
        return item;
    }

    // The item at a URI: at once in a folder, asked of the service (the
    // loop turned until it answers) in a stand-in account.
    pf::Ref<RVRepositoryItem> itemOf(RVRepository* repo, const std::string& uri, ZVError* error)
    {
        // A folder repository answers in the call itself, so no request and no waiting are needed.
        if (auto* folderRepo = dynamic_cast<RVLocalRepository*>(repo))
            return folderRepo->itemAtRelativePath(uri, error);
        auto* remote = dynamic_cast<RVRemoteRepository*>(repo);
        // A repository of neither class gives null and leaves the error as the caller made it.
        if (!remote)
            return nullptr;
        // Lives on the requesting side and only notes how the request ended. All three endings set
        // the flag, because the wait below looks at nothing else; one that missed it would hold
        // the loop.
        struct Waiter : RVRequestDelegate
        {
            // Answers yes to whatever callback name is asked, so a new override here needs no
            // entry in a list.
            bool responds(const char*) const override { return true; }
            void requestCompleted(RVRequest&, const pf::Ref<pf::Object>&) override { ended = true; }
            void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
            {
                ended = true, failure = e;
            }
            void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { ended = true; }
            bool ended = false;
            ZVError failure;
        };
        auto waiter = pf::make<Waiter>();
        pf::Ref<RVRequest> request = remote->requestItemAtURI(uri, waiter, nullptr);
        // A false result means the flag was still unset when the turning stopped. The request is
        // then cancelled, so that it doesn't run on after the script has moved ahead.
        if (!turnRunLoopUntil([&] { return waiter->ended; }))
            request->cancel();
        // Written after a success too; failure is then still the empty one it was made with.
        if (error)
            *error = waiter->failure;
        return request->repositoryItemResponse();
    }

    // remote NAME http://127.0.0.1:PORT ACCOUNTFILE: the account of the
    // file at a stand-in of the web service, its service described by the
    // stand-in's catalogue.
    void standInAccount(ScriptLine& line, const std::string& name, const std::string& url)
    {
        // The URL has been read by command(), so the account file is the next word. It must lie
        // inside the root like other files the script names.
        const std::string accountFile = inHome(line, word(line, "account file"));
        const size_t sep = url.find("://");
        const std::string host = url.substr(sep + 3);
        // The host goes to the server as it stands, so a path, query, fragment, user name or space
        // is refused. Even a single slash at the end counts as a path.
        if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos)
            line.error("'" + url + "': give SCHEME://HOST:PORT");
        RemoteAccountFile file;
        std::string why;
        // inHome() put the root and a slash before the name; cutting home.size() + 1 characters
        // gives back the name as the script wrote it.
        if (!readRemoteAccountFile(accountFile, file, &why))
            line.error(accountFile.substr(home.size() + 1) + ": " + why);
        auto signIn = pf::make<RegistrationManager>(RegistrationManager::Storage::MemoryOnly);
        signIn->signInWithUserLogin(file.login, file.password);
        auto server = pf::make<RVServer>(RVUtf16(host), RVUtf16(url.substr(0, sep)));
        // The server gets a plain pointer, so signIn has to outlive its use. The error path clears
        // the pointer before signIn goes, and the success path stores both objects in Impl.
        server->setCredentialsManager(signIn.get());
        // The same waiting scheme as in itemOf(): the flag ends the wait, and the failure supplies
        // the domain and code of the error message below.
        struct Catalogue : RVRequestDelegate
        {
            bool responds(const char*) const override { return true; }
            void requestCompleted(RVRequest&, const pf::Ref<pf::Object>&) override { ended = true; }
            void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
            {
                ended = true, failure = e;
            }
            bool ended = false;
            ZVError failure;
        };
        auto waiter = pf::make<Catalogue>();
        pf::Ref<RVServerRequest> request = server->requestStorageServiceList(waiter, nullptr);
        if (!turnRunLoopUntil([&] { return waiter->ended; }))
            request->abort();
        // Null both when there is no response and when it is of another type. The message below
        // uses this to tell a missing list from a list without the wanted service.
        auto result = std::dynamic_pointer_cast<RVStorageServicesResult>(request->response());
        pf::Ref<RVStorageService> service;
        // The loop has no early exit, so if two services share the id, the last one is taken.
        if (result)
            for (const auto& s : result->storageServices)
                if (s->serviceID() == file.service)
                    service = s;
        if (!service)
        {
            file.wipe();
            // Has to come before line.error, which leaves the method and lets signIn go while the
            // server could still be held elsewhere.
            server->setCredentialsManager(nullptr);
            line.error(result ? "the service list has no storage service " + file.service
                              : "no service list at " + url + " (" + waiter->failure.domain + " " +
                                    std::to_string(waiter->failure.code) + ")");
        }
        RVRemoteRepositoryAccount account(name, file.service);
        account.setCredentials(file.credentials);
        account.setDisplayName(service->name);
        file.wipe();
        // The repository manager takes over the repository, which from then on is found by name
        // like the others.
        RepositoriesManager::sharedRepositoriesManager().addRepository(
            std::make_unique<RVRemoteRepository>(server, service, account));
        // Kept until Impl is destroyed; processEnded() leaves both lists alone, so they can hold
        // servers of earlier launches.
        standInServers.push_back(server);
        standInSignIns.push_back(signIn);
        say("remote: " + name + " is the account of " + file.service + " at " + url);
    }

    // The reference is good until adopt(), release or the process end drops the warden, so it must
    // not be kept from one command to the next.
    DocumentWarden& needWarden(ScriptLine& line)
    {
        if (!warden)
            line.error("no warden (warden open|url|new|rebuild first)");
        return *warden;
    }

    // Up to 64 bytes are shown as quoted text; 65 bytes print as "65 bytes", which keeps the line
    // short. No data at all reads "none", and data of length zero reads as empty quotes.
    std::string stateText(const DocumentWarden& w) const
    {
        const ViewerStateData& d = w.viewerStateData();
        if (!d)
            return "none";
        if (d->size() > 64)
            return std::to_string(d->size()) + " bytes";
        return "\"" + std::string(d->begin(), d->end()) + "\"";
    }

    // Takes the new warden (the previous one is released, as when its
    // viewer closes) and says what it holds; a remote item's copy is
    // fetched at once.
    void adopt(const pf::Ref<DocumentWarden>& w, const char* how)
    {
        // w must not be null. It is already built at this point, so a command that fails to make a
        // warden never gets here and the previous one stays in use.
        if (warden)
            warden->release();
        warden = w;
        // Set before the download below starts, so that its first reports are heard.
        w->setDelegate(pf::Weak<DocumentWardenDelegate>(std::shared_ptr<DocumentWardenDelegate>(wardenReporter)));
        std::string what;
        // A warden for a new document is described by its name, type and parent folder, not by a
        // repository item. The static_cast is valid only because of this test.
        if (w->isNewDocumentWarden())
            what = shell_text::utf8(w->documentName()) + " " + w->documentUTI() + " in " +
                   static_cast<NewDocumentWarden&>(*w).parentDirectory()->itemURI();
        else
            what = w->repositoryItem()->itemURI() + " " + w->documentUTI();
        // Printed before the fetch begins, so "download needed" describes the warden as it was
        // made, and the lines of the download follow it.
        say(std::string("warden: ") + how + " " + what + ", lock " + (w->lockToken().empty() ? "none" : "held") +
            ", download " + (w->needsToDownloadFile() ? "needed" : "no") + ", state " + stateText(*w));
        if (w->needsToDownloadFile())
        {
            w->beginDownloading();
            pf::Driver::runUntilIdle();
        }
    }

    void wardenCommand(ScriptLine& line)
    {
        // The answer is the position in this list and has to agree with the case numbers below:
        // "open" is 0, "release" 11, and "paths", at 12, falls to the default. A word put in the
        // middle shifts all cases after it.
        const int what = line.choice("warden command", {"open", "url", "new", "write-save", "save", "save-in",
                                                        "cancel", "abort", "state", "restore-info", "rebuild",
                                                        "release", "paths"});
        switch (what)
        {
        case 0: { // open REPO PATH
            const std::string repository = line.next("repository");
            const std::string uri = word(line, "item");
            pf::Ref<RVRepositoryItem> item = itemAt(line, repository, uri);
            // itemAt() has already printed why, so the command just ends.
            if (!item)
                return;
            ZVError error;
            pf::Ref<DocumentWarden> w = DocumentWarden::documentWardenWithFileListItem(item, &error);
            // On failure adopt() isn't reached: the previous warden, if there is one, keeps its
            // lock and its state.
            if (!w)
            {
                std::string text = "warden: open failed " + error.domain + " " + std::to_string(error.code);
                // Both texts are added when present, description first, and valueText() puts them
                // in quotes. An error without user information prints only its domain and code.
                if (error.userInfo)
                    for (const char16_t* key : {ZVError::kLocalizedDescriptionKey, ZVError::kLocalizedFailureReasonKey})
                    {
                        const auto it = error.userInfo->find(key);
                        if (it != error.userInfo->end())
                            text += " " + valueText(it->second);
                    }
                say(text);
                return;
            }
            adopt(w, "open");
            return;
        }
        case 1: { // url PATH
            const std::string path = inHome(line, word(line, "file"));
            pf::Ref<DocumentWarden> w = DocumentWarden::documentWardenWithExternalURL("file://" + path);
            // No error object comes with this call, so the line can say only that there is no
            // warden.
            if (!w)
            {
                say("warden: url gave no warden");
                return;
            }
            adopt(w, "url");
            return;
        }
        case 2: { // new UTI REPO FOLDER
            // Type and repository are taken in statements of their own, since reading a word moves
            // the line forward and C++ sets no order for evaluating the arguments of one call.
            const std::string uti = line.next("type");
            const std::string repository = line.next("repository");
            pf::Ref<RVRepositoryItem> folder = itemAt(line, repository, word(line, "folder"));
            if (!folder)
                return;
            adopt(DocumentWarden::documentWardenForNewDocumentOfType(uti, folder), "new");
            return;
        }
        case 3: { // write-save TEXT
            DocumentWarden& w = needWarden(line);
            const std::string text = shell_text::utf8(line.text());
            const std::string path = w.pathToSaveFile();
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a following save command reads it. Earlier content is replaced.
            std::ofstream(path, std::ios::binary) << text;
            // The count is in UTF-8 bytes, not characters: an accented e counts as 2.
            say("warden: wrote " + std::to_string(text.size()) + " bytes to " + inside(path));
            return;
        }
        case 4: // save
            // needWarden() runs in this line, which is what lets the next one use the pointer
            // without a test.
            say("warden: save as " + needWarden(line).utiToSave());
            warden->saveDocumentToOriginalLocation();
            break;
        case 5: { // save-in REPO FOLDER NAME
            DocumentWarden& w = needWarden(line);
            const std::string repository = line.next("repository");
            pf::Ref<RVRepositoryItem> folder = itemAt(line, repository, word(line, "folder"));
            // Read before the folder is tested, so a line without a name is an error even when the
            // folder is missing too.
            const std::u16string name = shell_text::utf16(word(line, "name"));
            if (!folder)
                return;
            say("warden: save as " + w.utiToSave() + " into " + folder->itemURI());
            w.saveDocumentInDirectory(folder, name);
            break;
        }
        case 6: { // cancel
            DocumentWarden& w = needWarden(line);
            // An upload is looked for first; a download is cancelled only when no save is in
            // progress. With neither, the script gets an error instead of a command that does
            // nothing.
            if (w.uploadRequest())
                w.cancelSaveOperation();
            else if (w.downloadCustodian())
                w.cancelDownloading();
            else
                line.error("nothing to cancel");
            break;
        }
        case 7: { // abort
            DocumentWarden& w = needWarden(line);
            // Chooses as cancel does but calls the abort methods, and prints its own line instead
            // of leaving the news to the delegate.
            if (w.uploadRequest())
                w.abortSaving();
            else if (w.downloadCustodian())
                w.abortDownloading();
            else
                line.error("nothing to abort");
            say("warden: aborted");
            break;
        }
        case 8: { // state TEXT|none|bytes N
            DocumentWarden& w = needWarden(line);
            // Stays null for "none", which takes the state away from the warden.
            ViewerStateData data;
            if (line.more() && line.words[line.pos] == "none")
                line.next("state");
            else if (line.more() && line.words[line.pos] == "bytes")
            {
                line.next("state");
                // From 1 to 8 << 20 = 8388608 bytes, each the letter s. "state bytes 100" prints
                // "100 bytes", being over the 64 that stateText() quotes.
                const int n = line.integer("bytes", 1, 8 << 20);
                data = std::make_shared<const std::vector<uint8_t>>(size_t(n), uint8_t('s'));
            }
            else
            {
                // Quoted words keep their quotes in line.words, so "none" in quotes isn't the
                // keyword above but is stored as four letters.
                const std::string text = shell_text::utf8(line.text());
                data = std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end());
            }
            w.setViewerStateData(data);
            say("warden: state " + stateText(w));
            return;
        }
        case 9: { // restore-info
            const pf::Value info = needWarden(line).restoreStateInformation();
            say("warden: restore information, " + std::to_string(info.dictionary().size()) + " keys");
            for (const auto& entry : info.dictionary())
                say("  " + shell_text::utf8(entry.first) + " = " + valueText(entry.second));
            // The archive goes to a file because the warden is dropped when the process ends;
            // rebuild reads it back, also after another launch. A failed write is an error of the
            // script, as rebuild depends on the file.
            if (!pf::KeyedArchiver::writeFile(restoreInfoPath(), pf::KeyedArchiver::archivedData(info)))
                line.error("cannot write " + restoreInfoPath());
            return;
        }
        case 10: { // rebuild
            std::ifstream in(restoreInfoPath(), std::ios::binary);
            if (!in)
                line.error("no restore information (warden restore-info first)");
            // The brackets around the first iterator are needed: without them C++ would read this
            // line as the declaration of a function.
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pf::Value info;
            try
            {
                // Whatever the decoder throws on damaged data becomes an output line, so a script
                // can test that case, and the present warden is left as it was.
                info = pf::KeyedUnarchiver::unarchiveValue(bytes);
            }
            catch (...)
            {
                say("warden: restore information unreadable");
                return;
            }
            pf::Ref<DocumentWarden> w = DocumentWarden::documentWardenWithRestoreStateInfo(info);
            if (!w)
            {
                say("warden: rebuild gave no warden");
                // This path returns before the driver run at the end of the method, so it makes
                // its own.
                pf::Driver::runUntilIdle();
                return;
            }
            adopt(w, "rebuilt");
            return;
        }
        case 11: // release
            // needWarden() reports a missing warden first. release() is called explicitly, as
            // dropping the reference alone would not ask the warden to let go; at a process end
            // endWithProcess() is called in its place.
            needWarden(line).release();
            warden.reset();
            say("warden: released");
            return;
        default: { // paths
            DocumentWarden& w = needWarden(line);
            // An empty path prints as "none". The save path is printed without that test and is
            // marked when its file exists.
            const std::string local = w.pathToLocalFile();
            say("warden: local " + (local.empty() ? std::string("none") : inside(local)));
            say("warden: save " + inside(w.pathToSaveFile()) + (w.saveFileExists() ? " (exists)" : ""));
            const std::string web = w.pathForWebView();
            say("warden: web view " + (web.empty() ? std::string("none") : inside(web)));
            return;
        }
        }
        // Reached by save, save-in, cancel and abort, the cases that leave the switch with break;
        // the others return earlier. It lets the started work run and report before the next
        // command.
        pf::Driver::runUntilIdle();
    }

    void needRunning(ScriptLine& line, bool running, const std::string& what)
    {
        if (!running)
            line.error(what + " needs a running application (launch first)");
    }

    // Checks the text only, so the file need not exist. The path is split at slashes and just a
    // whole part ".." is refused: "a..b/c" passes, "a/../b" doesn't. Callers count on the result
    // starting with the root and one slash when they shorten it for printing.
    std::string inHome(ScriptLine& line, const std::string& relative)
    {
        std::stringstream parts(relative);
        std::string part;
        bool bad = relative.empty() || relative[0] == '/';
        while (!bad && std::getline(parts, part, '/'))
            bad = part == "..";
        if (bad)
            line.error("'" + relative + "': give a path inside the application root");
        return home + "/" + relative;
    }

    // A word that starts with a quote is read as text, so names can hold spaces; others are taken
    // as they are. The emptiness test comes before the look at the first character.
    std::string word(ScriptLine& line, const char* what)
    {
        if (line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
            return shell_text::utf8(line.text());
        return line.next(what);
    }

    // Asks for the FolderRemoteRepository class, because fail and delay call its own methods; a
    // repository of another class counts as not found.
    FolderRemoteRepository& remote(ScriptLine& line, const std::string& name)
    {
        auto* repo = dynamic_cast<FolderRemoteRepository*>(
            RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(name));
        if (!repo)
            line.error("no storage service '" + name + "' (remote NAME DIR first)");
        return *repo;
    }

    void cacheCommand(ScriptLine& line)
    {
        CacheManager& cache = CacheManager::sharedCacheManager();
        // Positions in the list again: 0 to 3 are tested below, and zip takes the last branch.
        const int what = line.choice("cache command", {"list", "size", "purge", "prune", "zip"});
        if (what == 0)
        {
            const auto items = cache.allCachedItems();
            say("cache: " + std::to_string(items.size()) + " entries");
            for (const auto& item : items)
                say("  " + item->cacheContext + " " + item->remoteItemID + " " + item->localFileName + " created " +
                    (item->createDate ? "yes" : "-") + " modified " + dateText(item->modifiedDate) + " size " +
                    (item->fileSize ? std::to_string(*item->fileSize) : std::string("-")) +
                    (item->localFileExists() ? " copy " + std::to_string(item->localFileSize()) : " no copy"));
        }
        else if (what == 1)
            say("cache: size " + std::to_string(cache.size()));
        else if (what == 2)
        {
            // The size after the purge: operands of + are evaluated in no set
            // order, so the purge runs first on its own.
            const bool purged = cache.purge();
            say(std::string("cache: purge ") + (purged ? "YES" : "NO") + ", size " + std::to_string(cache.size()));
        }
        else if (what == 3)
        {
            const std::string n = line.next("bytes");
            char* end = nullptr;
            const unsigned long long limit = std::strtoull(n.c_str(), &end, 10);
            // strtoull reads "-1" as a huge number, so the minus sign is refused by hand. "10k"
            // stops at the k, and *end is then not zero. A number too large for the type comes
            // back as its greatest value.
            if (n.empty() || n[0] == '-' || !end || *end)
                line.error("prune takes a number of bytes, not '" + n + "'");
            // Run in its own statement for the same reason as the purge, so that size() is read
            // afterwards.
            const bool pruned = cache.prune(limit);
            say(std::string("cache: prune ") + (pruned ? "YES" : "NO") + ", size " + std::to_string(cache.size()));
        }
        else
        {
            const std::string folder = inHome(line, word(line, "folder"));
            ZVError error;
            const auto zip = CacheManager::makePreviewableDocumentForBundleAtPath(folder, &error);
            if (!zip)
            {
                // The domain and code are left out when no error was filled in, so the line
                // doesn't end in an empty domain and a zero.
                say("cache: zip failed" + (error.domain.empty() ? std::string() : " " + error.domain + " " +
                                                                                       std::to_string(error.code)));
                return;
            }
            // The zip lies in the process's temporary folder: a copy is kept
            // beside the bundle so that the script can read it.
            const std::string copy = folder + ".zip";
            std::error_code ec;
            std::filesystem::copy_file(*zip, copy, std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::remove(*zip, ec);
            // Prints the name from its 37th character on; substr throws if the name is shorter
            // than 36. The file itself is gone by now, but only the path text is used.
            say("cache: zip " + std::filesystem::path(*zip).filename().string().substr(36) + " copied to " +
                copy.substr(home.size() + 1));
        }
    }

    void downloadCommand(ScriptLine& line)
    {
        // The first word is either a subcommand or a repository, so a repository called "cancel"
        // or "abort" can't be downloaded from.
        const std::string first = line.next("repository");
        if (first == "cancel")
        {
            OperationsStack& stack = OperationsStack::defaultStack();
            if (!stack.isOperationInProgress())
                line.error("no operation in progress");
            // Goes through the operations stack and so cancels the current operation, whichever
            // command began it, while abort below acts on the download itself. The callback holds
            // its own copy of say, so it doesn't depend on this object when it is called.
            stack.cancelCurrentOperation([s = say] { s("operation: cancel completed"); });
            pf::Driver::runUntilIdle();
            return;
        }
        if (first == "abort")
        {
            if (!download)
                line.error("no download");
            download->abortDownloading();
            say("download: aborted");
            pf::Driver::runUntilIdle();
            return;
        }
        RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(first);
        if (!repo)
            line.error("no repository '" + first + "'");
        const std::string uri = word(line, "item");
        ZVError error;
        pf::Ref<RVRepositoryItem> item = itemOf(repo, uri, &error);
        if (!item)
        {
            say("download: no item " + uri + " " + error.domain + " " + std::to_string(error.code));
            return;
        }
        // The earlier custodian loses its delegate first, so a late report of its own can't appear
        // among the lines of the new download.
        if (download)
            download->setDelegate({});
        download = DownloadCustodian::downloadCustodianWithRepositoryItem(item);
        // Set before beginDownloading(), which may report within the call.
        download->setDelegate(pf::Weak<DownloadCustodianDelegate>(std::shared_ptr<DownloadCustodianDelegate>(reporter)));
        download->beginDownloading();
        // A download that ended within beginDownloading() is skipped here, so lastObject() is
        // asked for a tag only while one is in progress.
        if (download->isDownloading())
            say("download: operation " + std::to_string(OperationsStack::defaultStack().depth()) + " " +
                shell_text::utf8(OperationsStack::defaultStack().lastObject()->operationTag));
        // A stand-in account answers over the network: the loop turns until
        // the download has ended.
        if (dynamic_cast<RVRemoteRepository*>(repo))
            turnRunLoopUntil([&] { return !download->isDownloading(); });
        // Runs for both kinds of repository; for one that isn't an RVRemoteRepository it is the
        // only place where the started download gets to proceed.
        pf::Driver::runUntilIdle();
    }
};

AppRunCustody::AppRunCustody(std::string home, std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->home = std::move(home);
    m_impl->say = std::move(say);
    // Built from Impl's members, since the parameters have been moved from by now.
    m_impl->reporter = pf::make<DownloadReporter>(m_impl->home, m_impl->say);
    m_impl->wardenReporter = pf::make<WardenReporter>(m_impl->home, m_impl->say);
}

AppRunCustody::~AppRunCustody()
{
    // Does the same clearing when the object goes while a process still runs. After an earlier
    // call it finds both pointers null.
    processEnded();
}

void AppRunCustody::processEnded()
{
    // Taking the delegate away before the reference is dropped keeps the end of the process free
    // of download lines.
    if (m_impl->download)
        m_impl->download->setDelegate({});
    m_impl->download.reset();
    // Nothing of the process runs at its end: the warden frees nothing.
    if (m_impl->warden)
        m_impl->warden->endWithProcess();
    m_impl->warden.reset();
    // The stack is shared, so operations left over would still be in progress at the next launch.
    // The loop relies on each call taking one operation off.
    while (OperationsStack::defaultStack().isOperationInProgress())
        OperationsStack::defaultStack().finishOperation(nullptr);
    // Comes last, when the download and the warden have been let go, so that the next use gets a
    // new manager.
    CacheManager::resetSharedCacheManager();
}

bool AppRunCustody::command(const std::string& cmd, ScriptLine& line, bool running)
{
    Impl& m = *m_impl;
    // The running test stands inside each branch, so a command that isn't one of these returns
    // false without an error, whatever the state.
    if (cmd == "remote")
    {
        m.needRunning(line, running, "remote");
        const std::string name = line.name("service name");
        // Names must be unique, as the other commands find a repository by its name alone. Checked
        // before the rest of the line is read.
        if (RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(name))
            line.error("a repository '" + name + "' exists");
        const std::string where = m.word(line, "folder");
        // rfind with position 0 tests only the start of the word. A URL leads to an account on a
        // server, anything else is taken as a folder inside the root.
        if (where.rfind("http://", 0) == 0 || where.rfind("https://", 0) == 0)
        {
            m.standInAccount(line, name, where);
            return true;
        }
        const std::string dir = m.inHome(line, where);
        // A folder that exists already is fine and keeps its content, so the script may fill it
        // beforehand.
        std::filesystem::create_directories(dir);
        RepositoriesManager::sharedRepositoriesManager().addRepository(
            std::make_unique<FolderRemoteRepository>(name, dir, name));
        m.say("remote: " + name + " served from " + dir.substr(m.home.size() + 1));
    }
    else if (cmd == "fail")
    {
        m.needRunning(line, running, "fail");
        FolderRemoteRepository& repo = m.remote(line, line.name("service name"));
        // The word "off" stands where the domain would, so no failure can be injected under a
        // domain of that name.
        const std::string domain = line.next("domain");
        if (domain == "off")
        {
            repo.clearFailure();
            m.say("fail: off");
            return true;
        }
        const int code = line.integer("code", -100000, 100000);
        // Without a count -1 goes to setFailure, and the printed line leaves the count out. "fail
        // NAME D 5 1" prints "fail: D 5, 1 time", and with 3 it ends in "3 times".
        const int times = line.more() ? line.integer("times", 1, 1000000) : -1;
        repo.setFailure(ZVError::errorWithDomain(domain, code, std::u16string(u"Injected failure"), std::nullopt),
                        times);
        m.say("fail: " + domain + " " + std::to_string(code) +
              (times > 0 ? ", " + std::to_string(times) + (times == 1 ? " time" : " times") : std::string()));
    }
    else if (cmd == "delay")
    {
        m.needRunning(line, running, "delay");
        FolderRemoteRepository& repo = m.remote(line, line.name("service name"));
        const double seconds = line.seconds("delay");
        // "begun": each request reports its beginning at once, its answer
        // after the delay (a connection open, the answer slow).
        const bool begun = line.accept("begun");
        repo.setDelay(seconds, begun);
        m.say("delay: " + scriptNumber(seconds) + " s" + (begun ? ", begun at once" : ""));
    }
    else if (cmd == "download")
    {
        m.needRunning(line, running, "download");
        m.downloadCommand(line);
    }
    else if (cmd == "warden")
    {
        m.needRunning(line, running, "warden");
        m.wardenCommand(line);
    }
    else if (cmd == "cache")
    {
        m.needRunning(line, running, "cache");
        m.cacheCommand(line);
    }
    else
        return false;
    return true;
}

} // namespace zelvane
