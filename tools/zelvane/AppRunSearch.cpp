/*
 * Turns script lines into calls on the shell's search, list and history models and prints what
 * those models report back. The command entry point builds the models on first use and links them
 * by raw pointers: the repositories array feeds the search, the search fills a grouped list, an
 * exclusive-section list sits on that, and a section selector on top. A reporter listens to the
 * exclusive list, the search and the history, so a line's output mixes direct answers with reports
 * caused by its changes. The run loop is drained before a command returns. Ending the process
 * takes the set apart, and a later command builds a new one.
 */
#include "tools/zelvane/AppRunSearch.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/browser/SectionSelectorView.h"
#include "apps/shell/models/ExclusiveSectionFileList.h"
#include "apps/shell/models/FileListSections.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"
#include "apps/shell/models/GroupedByRepositoryFileList.h"
#include "apps/shell/models/NavigationHistoryManager.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/models/SearchResultsDirectoryViewItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/storage-client/model/RVLocalSearchRequest.h"
#include "platform/controls/PfBars.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cstring>
#include <map>
#include <sstream>

namespace zelvane {

namespace {

// Section 1, row 4 gives "(1,4)"; the list reports use this form for rows.
std::string searchRowPath(const pf::IndexPath& p)
{
    return "(" + std::to_string(p.section) + "," + std::to_string(p.row) + ")";
}

// Names an item for the history's lines: a folder as short repository name and URI, such as
// "local:/a", an item of another type as "search", and null as "none". The cast of a null item
// yields null, so null falls through to the last return.
std::string directoryName(const AbstractDirectoryViewItem* item)
{
    if (const auto* folder = dynamic_cast<const FileSystemDirectoryViewItem*>(item))
    {
        // A folder's item may have no repository at this point; "?" then stands in for the short
        // name.
        const RVRepositoryItem& r = *folder->repositoryItem();
        return (r.repository() ? RepositoriesManager::shortNameOf(*r.repository()) : std::string("?")) + ":" +
               r.itemURI();
    }
    return item ? "search" : "none";
}

} // namespace

// Prints what the exclusive list tells its table, the search's running
// state and the history's losses.
class SearchReporter : public FileListObserver, public ZVKeyValueObserver, public NavigationHistoryManagerDelegate
{
public:
    explicit SearchReporter(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    FileList* list = nullptr;
    SearchResultsDirectoryViewItem* search = nullptr;
    NavigationHistoryManager* history = nullptr;

    // Moves arrive in both halves of the change: an entry with an old and a new path is told in
    // the first loop and skipped in the second. Section lines are said at once while rows gather
    // into one line, so sections come before rows. Row (0,2) removed, (0,1) moved to (0,3) and
    // (0,0) inserted give "list rows -(0,2) ~(0,1)>(0,3) +(0,0)", with the first two in the order
    // the change lists them.
    void fileListChanged(FileList&, const FileListChange& change) override
    {
        std::string rows;
        for (const auto& e : change.removedItems())
        {
            const pf::IndexPath& old = *e->oldIndexPath();
            // A missing new path means the entry is gone; a present one makes it a move.
            const auto& now = e->newIndexPath();
            if (fileListIsSectionPath(old))
                m_say(now ? "list move-section " + std::to_string(old.section) + " " + std::to_string(now->section)
                          : "list remove-section " + std::to_string(old.section));
            else
                rows += now ? " ~" + searchRowPath(old) + ">" + searchRowPath(*now) : " -" + searchRowPath(old);
        }
        for (const auto& e : change.insertedItems())
        {
            if (e->oldIndexPath())
                continue;
            const pf::IndexPath& now = *e->newIndexPath();
            if (fileListIsSectionPath(now))
                m_say("list insert-section " + std::to_string(now.section));
            else
                rows += " +" + searchRowPath(now);
        }
        if (!rows.empty())
            m_say("list rows" + rows);
    }
    void fileListChangedTitleForSection(FileList& l, size_t section) override
    {
        // The index is checked against the section count before the title is asked for; a section
        // out of range prints "none", like one without a title.
        const std::optional<std::u16string> title =
            section < l.sectionCount() ? l.titleForSection(section) : std::nullopt;
        m_say("title " + std::to_string(section) + " " + (title ? scriptQuoted(*title) : std::string("none")));
    }
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        // The notification sent before a change still has the old value, so it is passed over, as
        // are other key paths.
        if (prior || !search || std::strcmp(keyPath, SearchResultsDirectoryViewItemIsSearchingKeyPath) != 0)
            return;
        const std::string state = std::string("searching=") + (search->isSearching() ? "1" : "0");
        // Repeated notifications with an unchanged state print nothing. The remembered state
        // starts empty, so the first notification is told whichever value it carries.
        if (state == m_lastState)
            return;
        m_lastState = state;
        m_say("search: " + state);
    }
    pf::Ref<AbstractDirectoryViewItem> directoryItemToReplaceInvalidItem(AbstractDirectoryViewItem& item,
                                                                         bool isCurrent) override
    {
        // The folder's parent takes its place while it exists.
        pf::Ref<AbstractDirectoryViewItem> parent;
        // Looks one level up and no further: if the parent is gone too, or the item is not a
        // folder, null is returned and the line says "removed".
        if (auto* folder = dynamic_cast<FileSystemDirectoryViewItem*>(&item))
            if (folder->parentDirectory() && folder->parentDirectory()->exists())
                parent = folder->parentDirectory();
        m_say("history: " + directoryName(&item) + " gone" + (isCurrent ? " (current)" : "") + ", " +
              (parent ? "replaced by " + directoryName(parent.get()) : std::string("removed")));
        return parent;
    }
    void reset() { m_lastState.clear(); }

private:
    std::function<void(const std::string&)> m_say;
    // The last running state printed, used to drop repeats.
    std::string m_lastState;
};

// The models hold raw pointers to one another and to the reporter, so they are made and released
// together. A non-null search marks the set as built; both setUp and tearDown test it.
struct AppRunSearch::Impl
{
    std::function<void(const std::string&)> say;
    std::unique_ptr<SearchReporter> reporter;
    std::unique_ptr<MutableRepositoriesArray> array;
    pf::Ref<SearchResultsDirectoryViewItem> search;
    std::unique_ptr<GroupedByRepositoryFileList> grouped;
    std::unique_ptr<ExclusiveSectionFileList> exclusive;
    pf::Ref<SectionSelectorView> selector;
    std::unique_ptr<NavigationHistoryManager> history;
    // The folders pushed and their parents, kept alive and listed.
    std::map<std::string, pf::Ref<FileSystemDirectoryViewItem>> folders;

    void needRunning(ScriptLine& line, bool running, const char* what)
    {
        if (!running)
            line.error(std::string(what) + " needs a running application (launch first)");
    }

    // Does nothing when the set exists, so the array, the selected section and the history carry
    // over from one command to the next.
    void setUp()
    {
        if (search)
            return;
        RepositoriesManager& manager = RepositoriesManager::sharedRepositoriesManager();
        reporter = std::make_unique<SearchReporter>(say);
        array = std::make_unique<MutableRepositoriesArray>();
        // The documents go in first, at index 0, before a script can add a service.
        array->insertRepository(&manager.localRepository());
        search = SearchResultsDirectoryViewItem::initWithRepositoriesArray(array.get());
        grouped = std::make_unique<GroupedByRepositoryFileList>(
            array.get(), FileListSortDescriptor(FileListItemFileNameKeyPath, true, true));
        grouped->setDirectoryViewItem(search);
        exclusive = std::make_unique<ExclusiveSectionFileList>();
        exclusive->setBackendFileList(grouped.get());
        // The reporter joins after the backend is set, so changes told during that connection are
        // not printed.
        exclusive->addFileListObserver(reporter.get());
        selector = SectionSelectorView::create(pg::Rect{0, 0, 320, 44});
        selector->setTitle(u"Found in:");
        selector->setFilter(exclusive.get());
        history = std::make_unique<NavigationHistoryManager>();
        history->setDelegate(reporter.get());
        reporter->list = exclusive.get();
        reporter->search = search.get();
        reporter->history = history.get();
        search->addKeyValueObserver(reporter.get());
    }

    // Undoes setUp, and returns at once when nothing was built or it has run already. Listeners
    // come off before the object they listen to is cleared, and users go before what they point
    // to: selector, exclusive list, grouped list, search, array, and the reporter last.
    void tearDown()
    {
        if (!search)
            return;
        search->removeKeyValueObserver(reporter.get());
        selector->setFilter(nullptr);
        selector.reset();
        exclusive->removeFileListObserver(reporter.get());
        exclusive->setBackendFileList(nullptr);
        grouped->setDirectoryViewItem(nullptr);
        // The delegate goes before the history is cleared, so the clearing can't ask the reporter
        // for replacements.
        history->setDelegate(nullptr);
        history->clearHistory();
        history.reset();
        folders.clear();
        exclusive.reset();
        grouped.reset();
        search.reset();
        array.reset();
        reporter.reset();
    }

    // The documents' searches end on their own threads before the line ends;
    // what they found is told in the order they found it.
    void settle()
    {
        // The joins come before the run loop is drained, so that results a thread posts just
        // before it ends are still delivered within this line. Requests of other types are not
        // waited for here, so a service's search may go on past the line.
        for (const auto& r : search->requests())
            if (auto* local = dynamic_cast<RVLocalSearchRequest*>(r.request.get()))
                local->join();
        pf::Driver::runUntilIdle();
    }

    // Relies on the line's error leaving the method, since the pointer is dereferenced right
    // after.
    RVRepository& repositoryNamed(ScriptLine& line, const std::string& name)
    {
        RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(name);
        if (!repo)
            line.error("no repository '" + name + "'");
        return *repo;
    }

    // The keywords are tried first; what is left is read as a query. Each branch ends in settle,
    // so changes to the array also have their effects printed within the line.
    void searchCommand(ScriptLine& line)
    {
        if (line.accept("cancel"))
            search->cancelSearch();
        else if (line.accept("add"))
        {
            RVRepository& repo = repositoryNamed(line, line.name("repository"));
            // A repository may be in the array once; a second add is an error.
            if (array->indexOfRepository(&repo) != RepositoriesArray::kNotFound)
                line.error("'" + repo.repositoryID() + "' is searched already");
            array->insertRepository(&repo);
            say("search: added " + RepositoriesManager::shortNameOf(repo));
        }
        else if (line.accept("drop"))
        {
            RVRepository& repo = repositoryNamed(line, line.name("repository"));
            if (array->indexOfRepository(&repo) == RepositoriesArray::kNotFound || &repo == array->allRepositories()[0])
                line.error("'" + repo.repositoryID() + "' is not a searched service");
            array->removeRepository(&repo);
            say("search: dropped " + RepositoriesManager::shortNameOf(repo));
        }
        else if (line.accept("move"))
        {
            // The count is at least 1, because setUp inserts the documents and drop refuses the
            // first entry. With 3 repositories both indexes run from 0 to 2.
            const int n = int(array->repositoryCount());
            const int from = line.integer("from", 0, n - 1);
            const int to = line.integer("to", 0, n - 1);
            array->moveRepository(size_t(from), size_t(to));
            say("search: moved " + std::to_string(from) + " " + std::to_string(to));
        }
        else
        {
            const std::u16string query = line.text();
            // Said before the search starts, so the query's line precedes the state reports it
            // causes. A query that isn't valid is marked but still handed to the search.
            say("search: " + scriptQuoted(query) +
                (SearchResultsDirectoryViewItem::isSearchQueryValid(query) ? "" : " (not searched)"));
            search->startSearch(query);
        }
        settle();
    }

    // Reads the grouped list beneath the exclusive one, so choosing a single section there does
    // not shorten this output. A section without a title prints an empty quoted one.
    void results()
    {
        say("results: " + std::to_string(grouped->sectionCount()) + " sections, " +
            std::to_string(search->searchResults().size()) + " results, searching=" +
            (search->isSearching() ? "1" : "0") + " background task " +
            (search->holdsBackgroundTask() ? "held" : "none"));
        for (size_t s = 0; s < grouped->sectionCount(); ++s)
        {
            say("  section " + std::to_string(s) + " " + scriptQuoted(grouped->titleForSection(s).value_or(u"")) +
                ": " + std::to_string(grouped->numberOfItemsInSection(s)) + " rows");
            for (const auto& item : grouped->allItemsInSection(s))
                say("    " + scriptQuoted(item->fileName()) + " " + item->itemURI());
        }
    }

    void exclusiveCommand(ScriptLine& line)
    {
        // Not-found as the selected index means that all sections are shown; "all" leaves it so,
        // and therefore works on an empty list too.
        size_t index = FileManagerItemsFilter::kNotFound;
        if (!line.accept("all"))
        {
            const int n = int(exclusive->itemsCount());
            // Without sections the range below would be 0 to -1, so this case gets its own
            // message.
            if (n == 0)
                line.error("the list has no sections");
            index = size_t(line.integer("section", 0, n - 1));
        }
        exclusive->setIndexOfSelectedItem(index);
        say(std::string("exclusive: ") +
            (index == FileManagerItemsFilter::kNotFound ? std::string("all") : std::to_string(index)) + ", " +
            std::to_string(exclusive->sectionCount()) + " sections shown");
    }

    // Returns the directory item of the folder itself, the last of the chain. The chain has at
    // least "/", so the result is set once the loop ends.
    pf::Ref<FileSystemDirectoryViewItem> folderDirectory(ScriptLine& line, RVRepository& repo, const std::string& uri)
    {
        auto* local = dynamic_cast<RVLocalRepository*>(&repo);
        if (!local)
            line.error("history folders are folders of the documents or of a served service");
        // The folder and its parents, top first, each listed so that a
        // folder that goes is seen gone.
        std::vector<std::string> chain{"/"};
        // The search for slashes starts after the leading one. "/a/b/c" gives "/", "/a" and "/a/b"
        // here, then the full path below; "/" alone finds no slash and is not added twice.
        for (size_t at = uri.find('/', 1); at != std::string::npos; at = uri.find('/', at + 1))
            chain.push_back(uri.substr(0, at));
        if (uri != "/")
            chain.push_back(uri);
        pf::Ref<FileSystemDirectoryViewItem> dir;
        for (const std::string& u : chain)
        {
            pf::Ref<RVRepositoryItem> item = local->itemAtRelativePath(u, nullptr);
            if (!item || !item->isDirectory())
                line.error("no folder " + u + " in " + RepositoriesManager::shortNameOf(repo));
            dir = FileSystemDirectoryViewItem::createDirectoryForFileListItem(
                FileListItem::fileListItemForRepositoryItem(item));
            // Keyed like "local:/a/b", so pushing the same folder again replaces its entry instead
            // of adding one.
            folders[RepositoriesManager::shortNameOf(repo) + ":" + u] = dir;
            // The loop is drained level by level, so a parent's refresh has had its turn before
            // the child is looked up.
            dir->refreshContent();
            pf::Driver::runUntilIdle();
        }
        return dir;
    }

    // Ends by printing the history whichever command ran; "show" has no branch because that print
    // is its whole work.
    void historyCommand(ScriptLine& line)
    {
        const int what = line.choice("history command", {"push", "back", "forward", "clear", "show"});
        if (what == 0)
        {
            // The repository is read and must exist even when the next word is "search", which
            // pushes the search item itself.
            RVRepository& repo = repositoryNamed(line, line.name("repository"));
            // A folder starting with a quote is read as text, which allows spaces, and turned into
            // UTF-8; otherwise it is one bare word.
            std::string uri = line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"'
                                  ? shell_text::utf8(line.text())
                                  : line.next("folder");
            if (uri == "search")
                history->pushDirectoryViewItem(search);
            else
                history->pushDirectoryViewItem(folderDirectory(line, repo, uri));
        }
        else if (what == 1)
            history->goBack();
        else if (what == 2)
            history->goForward();
        else if (what == 3)
            history->clearHistory();
        showHistory();
    }

    void showHistory()
    {
        std::string entries;
        for (size_t i = 0; i < history->historyItems().size(); ++i)
        {
            const std::string n = directoryName(history->historyItems()[i].get());
            // The current entry stands in brackets: "local:/" and "local:/a" with index 1 print as
            // "local:/ [local:/a]".
            entries += " " + (i == history->currentHistoryIndex() ? "[" + n + "]" : n);
        }
        say("history:" + (entries.empty() ? std::string(" empty") : entries) +
            " back=" + (history->canGoBack() ? "1" : "0") + " forward=" + (history->canGoForward() ? "1" : "0"));
    }

    void selectorCommand(ScriptLine& line)
    {
        pf::SegmentedControl& segments = selector->segments();
        if (line.accept("tap"))
        {
            // The maximum keeps the range at 0 to 0 when there are no segments.
            const int n = line.integer("segment", 0, std::max(0, segments.numberOfSegments() - 1));
            // What a tap does: the segment selected, the value-changed
            // actions sent.
            if (n != segments.selectedSegmentIndex())
            {
                // The index is set before the action goes out, so handlers read the new selection.
                // Tapping the selected segment sends nothing, yet the tap is still printed.
                segments.setSelectedSegmentIndex(n);
                segments.sendActionsForControlEvents(pf::ControlEventValueChanged);
            }
            say("selector: tapped " + std::to_string(n));
            return;
        }
        line.choice("selector command", {"show"});
        std::string out = "selector: " + std::to_string(segments.numberOfSegments()) + " segments, selected " +
                          std::to_string(segments.selectedSegmentIndex());
        say(out);
        for (int i = 0; i < segments.numberOfSegments(); ++i)
            say("  " + std::to_string(i) + " " + scriptQuoted(segments.titleForSegmentAtIndex(i)) + " " +
                scriptNumber(segments.widthForSegmentAtIndex(i)));
    }
};

AppRunSearch::AppRunSearch(std::function<void(const std::string&)> say) : m_impl(std::make_unique<Impl>())
{
    // Must be set before the first command, since setUp copies it into the reporter.
    m_impl->say = std::move(say);
}

// Harmless after an earlier processEnded, because tearDown returns when the search is already
// null.
AppRunSearch::~AppRunSearch() { processEnded(); }

void AppRunSearch::processEnded() { m_impl->tearDown(); }

bool AppRunSearch::command(const std::string& cmd, ScriptLine& line, bool running)
{
    Impl& m = *m_impl;
    // False leaves the line unread for the caller. The last branch below takes whatever passes
    // this test as "selector", so a new command name needs a branch of its own as well.
    if (cmd != "search" && cmd != "results" && cmd != "exclusive" && cmd != "history" && cmd != "selector")
        return false;
    // Checked before setUp, so no models are built without a running application.
    m.needRunning(line, running, cmd.c_str());
    m.setUp();
    if (cmd == "search")
        m.searchCommand(line);
    else if (cmd == "results")
        m.results();
    else if (cmd == "exclusive")
        m.exclusiveCommand(line);
    else if (cmd == "history")
        m.historyCommand(line);
    else
        m.selectorCommand(line);
    pf::Driver::runUntilIdle();
    return true;
}

} // namespace zelvane
