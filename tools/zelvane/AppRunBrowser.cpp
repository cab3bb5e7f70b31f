/*
 * Lets a script list repository folders, hold directories open and watch them change, alter files
 * under the application root, and try the name, size and date formatters. An open directory is
 * represented by a reporter kept in a map; it observes the directory and is also the delegate of
 * its refresh requests, so lines can appear later, whenever the main loop delivers a notification.
 * A script can thus open a folder, change it with a disk command and read what the observers were
 * told. A reporter must be detached from its directory before the map lets it go, which both
 * release and the end of the process do.
 */
#include "tools/zelvane/AppRunBrowser.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/utils/FileSizeFormatters.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "apps/shell/utils/ZVFileNameValidation.h"
#include "tools/zelvane/UiScriptLine.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace zelvane {

namespace {

namespace fs = std::filesystem;

using Style = ISO8601DateFormatter::Style;

// Sorted so the printed line doesn't depend on the set's own order. The comparison is by UTF-8
// bytes, so "B" comes before "a"; two files give "{B, a}" and an empty set gives "{}".
std::string sortedNames(const FileListItemSet& set)
{
    std::vector<std::string> names;
    for (const auto& item : set)
        names.push_back(shell_text::utf8(item->fileName()));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return "{" + out + "}";
}

} // namespace

// Prints what an open directory tells its observers and how its refresh
// requests end.
class DirectoryReporter : public DirectoryViewItemObserver,
                          public ZVKeyValueObserver,
                          public RVRequestDelegate,
                          public pf::Object
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    DirectoryReporter(std::string folder, std::function<void(const std::string&)> say)
        : m_folder(std::move(folder)), m_say(std::move(say))
    {
    }
    // The directory receives plain pointers to this reporter in two observer lists, so unwatch has
    // to undo both before the reporter is dropped.
    void watch(const pf::Ref<FileSystemDirectoryViewItem>& dir)
    {
        m_dir = dir;
        dir->addObserver(this);
        dir->addKeyValueObserver(this);
    }
    // A second call does nothing, because the first clears m_dir. The reference goes last, since
    // it may be what keeps the directory alive during the two removals.
    void unwatch()
    {
        if (!m_dir)
            return;
        m_dir->removeObserver(this);
        m_dir->removeKeyValueObserver(this);
        m_dir.reset();
    }
    const pf::Ref<FileSystemDirectoryViewItem>& directory() const { return m_dir; }
    // The newest refresh, kept so that "dir ... cancel" can reach it. Another refresh replaces it,
    // and it stays set after the request has ended.
    pf::Ref<RefreshDirectoryContentsRequest> lastRequest;

    void directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem&, const FileListItemSet& removed,
                                            const FileListItemSet& inserted) override
    {
        m_say("dir " + m_folder + " removed " + sortedNames(removed) + " inserted " + sortedNames(inserted));
    }
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        // Notices sent before a change are dropped, so a change gives one line, with the value
        // read afterwards. A notice that arrives after unwatch has no directory to read from.
        if (prior || !m_dir)
            return;
        // Made a string so that the key is compared by its text, not by its address.
        const std::string key = keyPath;
        if (key == FileSystemDirectoryViewItemExistsKeyPath)
            m_say("dir " + m_folder + " exists=" + (m_dir->exists() ? "1" : "0"));
        else if (key == FileSystemDirectoryViewItemIsRefreshingKeyPath)
            m_say("dir " + m_folder + " refreshing=" + (m_dir->isRefreshing() ? "1" : "0"));
    }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>&) override
    {
        m_say("dir " + m_folder + " refresh completed");
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        m_say("dir " + m_folder + " refresh failed " + e.domain + " " + std::to_string(e.code));
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override
    {
        m_say("dir " + m_folder + " refresh cancelled");
    }

private:
    std::string m_folder;
    std::function<void(const std::string&)> m_say;
    // A counted reference: the directory stays alive as long as the reporter watches it.
    pf::Ref<FileSystemDirectoryViewItem> m_dir;
};

namespace {

std::string yesNo(bool b) { return b ? "1" : "0"; }

} // namespace

struct AppRunBrowser::Impl
{
    std::string home;
    std::function<void(const std::string&)> say;
    // "REPO:FOLDER" -> the reporter holding that open directory.
    std::map<std::string, pf::Ref<DirectoryReporter>> open;

    // Called for items and dir, which go through the repositories. The disk, valid-name, size-text
    // and iso-date commands skip it and work before a launch too.
    void needRunning(ScriptLine& line, bool running, const char* what)
    {
        if (!running)
            line.error(std::string(what) + " needs a running application (launch first)");
    }

    // Accepts a quoted text as well as a bare word, so that a path may contain spaces, and returns
    // UTF-8 in both cases.
    std::string word(ScriptLine& line, const char* what)
    {
        if (line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
            return shell_text::utf8(line.text());
        return line.next(what);
    }

    // A path of the application root: relative, no "..", "." or empty part.
    std::string inHome(ScriptLine& line, const std::string& relative)
    {
        // A zero byte is refused because system calls take the path as a C string and would stop
        // there.
        if (relative.empty() || relative[0] == '/' || relative.find('\0') != std::string::npos)
            line.error("'" + relative + "': give a path inside the application root");
        // The test is on the text alone, so the path needn't exist yet, as mkdir requires.
        // "Documents/a.txt" becomes home + "/Documents/a.txt", while "a/../b" fails at its second
        // part and "a//b" at the empty one.
        std::stringstream parts(relative);
        std::string part;
        while (std::getline(parts, part, '/'))
            if (part.empty() || part == "." || part == "..")
                line.error("'" + relative + "': give a path inside the application root");
        return home + "/" + relative;
    }

    RVRepository& repository(ScriptLine& line, const std::string& id)
    {
        RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(id);
        if (!repo)
            line.error("no repository '" + id + "'");
        return *repo;
    }

    // The folder's current item, asked of the repository.
    pf::Ref<RVRepositoryItem> folderItem(ScriptLine& line, RVRepository& repo, const std::string& uri)
    {
        // Runs the request to its end here, without a delegate, and then reads the answer from the
        // request. A missing item and an item that is a plain file end in the same error.
        RVSyncRepositoryItemAccess access(repo);
        access.requestItemAtURI(uri, pf::Ref<RVRequestDelegate>(), nullptr);
        access.runUntilComplete();
        pf::Ref<RVRepositoryItem> item = access.lastRequest() ? access.lastRequest()->repositoryItemResponse() : nullptr;
        if (!item || !item->isDirectory())
            line.error("no folder " + uri + " in " + RepositoriesManager::shortNameOf(repo));
        return item;
    }

    void items(ScriptLine& line)
    {
        RVRepository& repo = repository(line, line.next("repository"));
        const std::string uri = word(line, "folder");
        pf::Ref<RVRepositoryItem> folder = folderItem(line, repo, uri);
        RVSyncRepositoryItemAccess access(repo);
        access.requestContentsOfDirectory(folder, pf::Ref<RVRequestDelegate>(), nullptr);
        access.runUntilComplete();
        // A listing that fails is printed as a result and the script goes on, whereas an unknown
        // repository or folder is an error of the script line. The "?" stands for a failure with
        // no error object to describe.
        const pf::Ref<RVRequest>& request = access.lastRequest();
        if (!request || request->completionError())
        {
            const ZVError* e = request ? request->completionError() : nullptr;
            say("items " + uri + ": failed " + (e ? e->domain + " " + std::to_string(e->code) : std::string("?")));
            return;
        }
        std::vector<pf::Ref<FileListItem>> entries;
        // Items for which no list entry can be made are skipped, so the count printed below is
        // that of the entries, not of the answer.
        for (const auto& item : request->repositoryItemListResponse())
            if (auto entry = FileListItem::fileListItemForRepositoryItem(item))
                entries.push_back(entry);
        // Ordered by file name, so the output doesn't depend on the order of the repository's
        // answer.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a->fileName() < b->fileName(); });
        say("items " + uri + ": " + std::to_string(entries.size()));
        const int s = int(Style::Short);
        for (const auto& e : entries)
        {
            const std::string small = FileListItem::iconSmallFileNameForUTI(e->fileUTI());
            say("  " + scriptQuoted(e->fileName()) + " ext=" + scriptQuoted(e->extension()) +
                " category=" + std::to_string(e->typeCategory()) + " icon=" + e->iconFileName() +
                " small=" + (small.empty() ? "none" : small) + " size=" + scriptQuoted(e->sizeFormatted()) +
                " kind=" + scriptQuoted(e->kind()) + " viewable=" + yesNo(e->isViewable()) +
                " directory=" + yesNo(e->isDirectory()) + " modified=" + scriptQuoted(e->modifiedDateFormatted(s, s)) +
                " created=" + scriptQuoted(e->createdDateFormatted(s, s)));
        }
    }

    void dir(ScriptLine& line)
    {
        const std::string id = line.next("repository");
        const std::string uri = word(line, "folder");
        const int what = line.choice("dir command", {"open", "refresh", "cancel", "show", "release"});
        // The folder is used as typed: repository "local" and folder "/Docs" give "local:/Docs".
        // Later commands must spell it the same way to find the reporter.
        const std::string key = id + ":" + uri;
        auto it = open.find(key);
        // Past this check, refresh, cancel, show and release can use the iterator without testing
        // it; only open may go on with no entry.
        if (what != 0 && it == open.end())
            line.error("no open directory " + uri + " of " + id + " (dir " + id + " " + uri + " open first)");
        switch (what)
        {
        case 0: { // open
            if (it != open.end())
                line.error("the directory " + uri + " of " + id + " is open");
            RVRepository& repo = repository(line, id);
            auto folder = FileListItem::fileListItemForRepositoryItem(folderItem(line, repo, uri));
            // Has to be asked before the create call below, after which a directory for this
            // folder would exist in either case and "(cached)" would lose its meaning.
            const bool existed = FileSystemDirectoryViewItem::existingDirectoryForFileListItem(folder) != nullptr;
            auto directory = FileSystemDirectoryViewItem::createDirectoryForFileListItem(folder);
            auto reporter = pf::make<DirectoryReporter>(uri, say);
            // Watching starts before the opening line is printed, and the map entry then keeps the
            // reporter alive until release or the end of the process.
            reporter->watch(directory);
            open[key] = reporter;
            const auto parent = directory->parentDirectory();
            say("dir " + uri + " open" + (existed ? " (cached)" : "") + ", " +
                std::to_string(directory->contents().size()) + " items, parent " +
                (parent ? parent->repositoryItem()->itemURI() : std::string("none")) + ", watched=" +
                yesNo(directory->kqueue() != nullptr));
            break;
        }
        case 1: { // refresh
            DirectoryReporter& r = *it->second;
            // Only a notice: the refresh is still requested, and its outcome is reported by the
            // delegate methods.
            if (!r.directory()->exists())
                say("dir " + uri + " refresh: the folder no longer exists");
            // The reporter is passed as the delegate, so the completed, failed or cancelled line
            // comes from it and not from this command.
            r.lastRequest = r.directory()->refreshContentWithDelegate(it->second, nullptr);
            break;
        }
        case 2: // cancel
            // With no refresh made yet, only the line below is printed. A request that does get
            // cancelled is reported separately, through requestCancelled.
            if (it->second->lastRequest)
                it->second->lastRequest->cancel();
            say("dir " + uri + " cancel");
            break;
        case 3: { // show
            const auto& d = it->second->directory();
            say("dir " + uri + " holds " + std::to_string(d->contents().size()) + ", exists=" + yesNo(d->exists()) +
                ", refreshing=" + yesNo(d->isRefreshing()));
            // The slash is added before sorting and takes part in it: a folder "a" is listed after
            // "a.txt", because "." sorts before "/".
            std::vector<std::string> names;
            for (const auto& item : d->contents())
                names.push_back(shell_text::utf8(item->fileName()) + (item->isDirectory() ? "/" : ""));
            std::sort(names.begin(), names.end());
            for (const auto& n : names)
                say("  " + n);
            break;
        }
        case 4: // release
            // Detached first, because erasing may destroy the reporter while the directory still
            // has its pointers. The iterator is dead after the erase; the last line uses only the
            // local copy of the folder.
            it->second->unwatch();
            open.erase(it);
            say("dir " + uri + " released");
            break;
        }
    }

    void disk(ScriptLine& line)
    {
        const int what = line.choice("disk command", {"mkdir", "rm", "mv", "touch", "link"});
        const std::string relative = word(line, "path");
        const std::string path = inHome(line, relative);
        // File system failures are collected here and added to the printed line, so a failed disk
        // command doesn't stop the script.
        std::error_code ec;
        switch (what)
        {
        case 0:
            // Creates missing parents too, and a folder that already exists is no error.
            fs::create_directories(path, ec);
            break;
        case 1:
            // Removes a folder with its contents; a path that doesn't exist is no error either.
            fs::remove_all(path, ec);
            break;
        case 2: {
            // The second path is read only for mv and passes the same check as the first. This
            // case prints its own line, as it has two names to show.
            const std::string destination = word(line, "destination");
            fs::rename(path, inHome(line, destination), ec);
            say(std::string("disk mv ") + relative + " " + destination + (ec ? ": " + ec.message() : std::string()));
            return;
        }
        case 3: {
            const double seconds = line.number("seconds");
            struct timespec times[2];
            // Rounded down to whole seconds, so 1.9 gives 1 and -0.5 gives -1. The one value is
            // set as both the access and the modification time.
            times[0].tv_sec = times[1].tv_sec = time_t(std::floor(seconds));
            times[0].tv_nsec = times[1].tv_nsec = 0;
            // A symbolic link gets the time itself, not its target. No file is created, so a
            // missing path is reported as a failure.
            if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
                ec = std::error_code(errno, std::generic_category());
            break;
        }
        case 4:
            // A symbolic link at the path holding the target as written.
            fs::create_symlink(word(line, "link target"), path, ec);
            break;
        }
        // In the same order as the choice words above. "mv" has already returned, but its entry
        // keeps the later indexes right.
        const char* names[] = {"mkdir", "rm", "mv", "touch", "link"};
        say(std::string("disk ") + names[what] + " " + relative + (ec ? ": " + ec.message() : std::string()));
    }
};

AppRunBrowser::AppRunBrowser(std::string home, std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->home = std::move(home);
    m_impl->say = std::move(say);
}

// Detaches reporters still open, in case the process end was never announced. After an earlier
// processEnded the map is empty and this does nothing.
AppRunBrowser::~AppRunBrowser() { processEnded(); }

void AppRunBrowser::processEnded()
{
    // Clearing the map alone would not detach anything: a reporter doesn't unwatch on destruction,
    // and a request may still hold it as its delegate.
    for (auto& entry : m_impl->open)
        entry.second->unwatch();
    m_impl->open.clear();
}

// Returns false only for a word that isn't one of its own, so the caller can try other command
// sets. A failed listing or disk operation still counts as handled.
bool AppRunBrowser::command(const std::string& cmd, ScriptLine& line, bool running)
{
    Impl& m = *m_impl;
    if (cmd == "items")
    {
        m.needRunning(line, running, "items");
        m.items(line);
    }
    else if (cmd == "dir")
    {
        m.needRunning(line, running, "dir");
        m.dir(line);
    }
    else if (cmd == "disk")
        m.disk(line);
    else if (cmd == "valid-name")
    {
        const std::u16string name = line.text();
        m.say("valid-name " + scriptQuoted(name) + ": " +
              (ZVFileNameValidation::isValidNameForFileSystemItem(name) ? "yes" : "no"));
    }
    else if (cmd == "size-text")
    {
        const std::string word = line.next("bytes");
        // Digits only, since strtoull would also take a sign or leading spaces. Twenty digits is
        // the length of the largest 64-bit value, 18446744073709551615.
        if (word.empty() || word.size() > 20 || word.find_first_not_of("0123456789") != std::string::npos)
            line.error("'" + word + "': give a byte count");
        // Cleared first because strtoull sets errno only on failure. The length test alone isn't
        // enough: 99999999999999999999 has 20 digits and is caught here as out of range.
        errno = 0;
        const unsigned long long bytes = std::strtoull(word.c_str(), nullptr, 10);
        if (errno == ERANGE)
            line.error("'" + word + "': give a byte count below 2^64");
        m.say("size-text " + word + ": " + scriptQuoted(FileSizeFormatters::stringWithFileSize(bytes)));
    }
    else if (cmd == "iso-date")
    {
        const std::u16string text = line.text();
        // An unreadable date is a normal result, printed as "none". A readable one is shown both
        // as a number and in the short style, so parsing and formatting can be compared on one
        // line.
        const std::optional<double> date = ISO8601DateFormatter::dateFromISO8601DateString(text);
        if (!date)
            m.say("iso-date " + scriptQuoted(text) + ": none");
        else
            m.say("iso-date " + scriptQuoted(text) + ": " + scriptNumber(*date) + " " +
                  scriptQuoted(ISO8601DateFormatter::stringFromDate(*date, Style::Short, Style::Short)));
    }
    else
        return false;
    return true;
}

} // namespace zelvane
