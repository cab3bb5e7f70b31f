#include "tools/zelvane/AppRunFileOps.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/browser/FileDetailsViewController.h"
#include "apps/shell/browser/DocumentSourceTableCell.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/browser/MultiSelectToolbarItemsCtlr.h"
#include "apps/shell/browser/SelectFolderViewController.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/storage-client/model/RVSyncRepositoryItemAccess.h"
#include "platform/controls/PfTableView.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

namespace zelvane {

namespace {

FileDetailsViewController& detailsOnTop(ScriptLine& line, bool running, const char* what)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    auto* details = nav ? dynamic_cast<FileDetailsViewController*>(nav->topViewController()) : nullptr;
    if (!details)
        line.error(std::string(what) + " needs the details screen on top (details N first)");
    return *details;
}

// A finger's tap at the view's middle.
void fileOpsTap(ScriptLine& line, pf::View& view)
{
    if (!view.window())
        line.error("that control is not on screen");
    const pg::Rect b = view.bounds();
    const pg::Point inWindow = view.convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
    const pg::Rect w = view.window()->frame();
    pf::Driver::tap(pg::Point{inWindow.x + w.x, inWindow.y + w.y}, 1);
}

void typeText(const std::u16string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const size_t n = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() ? 2 : 1;
        pf::Driver::text(text.substr(i, n));
        i += n;
    }
}

FileListViewController& listOnTopForOps(ScriptLine& line, bool running, const char* what)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    auto* list = nav ? dynamic_cast<FileListViewController*>(nav->topViewController()) : nullptr;
    if (!list)
        line.error(std::string(what) + " needs a file list on top (list REPO FOLDER first)");
    return *list;
}

pf::View& toolbarViewOf(ScriptLine& line, FileListViewController& list, const pf::BarButtonItem* item)
{
    pf::Toolbar* bar = list.sharedToolbar();
    pf::View* v = bar ? bar->viewForItem(item) : nullptr;
    if (!v)
        line.error("the toolbar does not show that button");
    return *v;
}

} // namespace

SelectFolderViewController* AppRunFileOps::shownChooser()
{
    for (pf::ViewController* c : pf::ViewController::allControllers())
        if (auto* chooser = dynamic_cast<SelectFolderViewController*>(c))
            if (chooser->presentingViewController())
                return chooser;
    return nullptr;
}

void AppRunFileOps::printChooser(SelectFolderViewController& chooser,
                                 const std::function<void(const std::string&)>& say)
{
    pf::BarButtonItem& choose = chooser.chooseFolderBarButton();
    say("chooser choose " + scriptQuoted(choose.title()) + " enabled=" + (choose.isEnabled() ? "1" : "0") +
        " add-folder=" + (chooser.addFolderBarButton().isEnabled() ? "1" : "0"));
    // At the root: each source and whether it can be opened.
    auto* root = dynamic_cast<SelectFolderDocSourcesViewController*>(chooser.navController().topViewController());
    if (!root)
        return;
    pf::TableView& table = root->tableView();
    for (int section = 0; section < root->numberOfSectionsInTableView(table); ++section)
        for (int row = 0; row < root->tableViewNumberOfRowsInSection(table, section); ++row)
        {
            pf::Ref<pf::TableViewCell> cell = root->tableViewCellForRowAtIndexPath(table, pf::IndexPath{section, row});
            auto* source = dynamic_cast<DocumentSourceTableCell*>(cell.get());
            if (!source || !source->documentSource())
                continue;
            say("  source " + scriptQuoted(source->documentSource()->name()) +
                " selectable=" + (source->isSelectable() ? "1" : "0"));
        }
}

void AppRunFileOps::chooseFolder(ScriptLine& line, SelectFolderViewController& chooser, const std::string& repo,
                                 const std::string& path)
{
    RVRepository* repository = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(repo);
    if (!repository)
        line.error("no repository '" + repo + "'");
    pf::Ref<pf::Object> keep = chooser.shared_from_this();
    // Back to the sources, then one folder after the other, as the rows
    // of each list are tapped.
    if (chooser.navController().viewControllers().size() > 1)
        chooser.navController().popToRootViewControllerAnimated(false);
    pf::Driver::runUntilIdle();
    std::string uri = "/";
    std::vector<std::string> parts;
    for (size_t at = 0; at <= path.size();)
    {
        const size_t slash = path.find('/', at);
        const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    for (size_t i = 0; i <= parts.size(); ++i)
    {
        if (i > 0)
            uri += (uri == "/" ? "" : "/") + parts[i - 1];
        RVSyncRepositoryItemAccess access(*repository);
        access.requestItemAtURI(uri, pf::Ref<RVRequestDelegate>(), nullptr);
        access.runUntilComplete();
        pf::Ref<RVRepositoryItem> item = access.lastRequest() ? access.lastRequest()->repositoryItemResponse() : nullptr;
        if (!item || !item->isDirectory())
            line.error("no folder " + uri + " in " + repo);
        chooser.navigateToDirectory(item);
        // The push slides in before the next folder is tapped.
        pf::Driver::advance(0.5);
    }
}

void AppRunFileOps::printToolbar(FileListViewController& list, const std::function<void(const std::string&)>& say)
{
    MultiSelectToolbarItemsCtlr* items = list.multiSelectToolbarItems();
    if (!items || list.multiSelectMode() == 0)
    {
        say("toolbar normal");
        return;
    }
    say("toolbar " + scriptQuoted(items->shownTitle()) + (items->isOperationEnabled() ? " enabled" : " disabled"));
}

void AppRunFileOps::printDetails(FileDetailsViewController& details,
                                 const std::function<void(const std::string&)>& say)
{
    static const char* const kRows[] = {"name", "size", "kind", "created", "modified"};
    // The fields as the table laid them out (asking for a row again would
    // fill it again).
    pf::TableView& table = details.tableView();
    for (int r = 0; r < table.numberOfRowsInSection(0); ++r)
        say(std::string("  ") + kRows[r] + " " + scriptQuoted(details.textViewAtRow(r).text()));
    pf::TextField& name = details.fileNameTextView();
    say(std::string("  field ") + (name.isEnabled() ? "enabled" : "disabled") +
        (name.isFirstResponder() ? " editing " + scriptQuoted(name.text()) : std::string()) + ", rename button " +
        (details.renameButton().isEnabled() ? "enabled" : "disabled"));
    const pf::Ref<pf::BarButtonItem>& right = details.navigationItem().rightBarButtonItem();
    say("  right button " + (right ? scriptQuoted(right->displayTitle()) : std::string("none")) + ", back " +
        (details.navigationItem().hidesBackButton() ? "hidden" : "shown"));
}

bool AppRunFileOps::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "rename")
    {
        FileDetailsViewController& details = detailsOnTop(line, running, "rename");
        const std::u16string name = line.text();
        pf::Ref<pf::Object> keep = details.shared_from_this();
        pf::TextField& field = details.fileNameTextView();
        if (!field.isFirstResponder())
        {
            if (!details.renameButton().isEnabled())
            {
                m_say("rename: the rename button is disabled");
                return true;
            }
            fileOpsTap(line, details.renameButton());
            pf::Driver::runUntilIdle();
        }
        if (!field.isFirstResponder())
            line.error("the name field takes no keys");
        // The user clears the field, types the name and presses Return.
        field.setText(std::u16string());
        typeText(name);
        pf::Driver::key("Return", 0);
    }
    else if (cmd == "multi")
    {
        FileListViewController& list = listOnTopForOps(line, running, "multi");
        pf::Ref<pf::Object> keep = list.shared_from_this();
        if (line.accept("pick"))
        {
            if (list.multiSelectMode() == 0)
                line.error("the list is not picking (multi delete|copy|send first)");
            pf::TableView& table = list.tableView();
            do
            {
                const int row = line.integer("row", 0, 1000000);
                if (row >= table.numberOfRowsInSection(0))
                    line.error("the list has " + std::to_string(table.numberOfRowsInSection(0)) + " rows");
                table.scrollToRowAtIndexPath(pf::IndexPath{0, row}, pf::TableViewScrollPosition::None, false);
                pf::Driver::runUntilIdle();
                pf::TableViewCell* cell = table.cellForRowAtIndexPath(pf::IndexPath{0, row});
                if (!cell)
                    line.error("row " + std::to_string(row) + " is not shown");
                fileOpsTap(line, *cell);
                pf::Driver::runUntilIdle();
            } while (line.more());
        }
        else
        {
            const int what = line.choice("operation", {"copy", "delete", "send"});
            const int tag = what == 0 ? FileListViewController::kCopyButton
                                      : what == 1 ? FileListViewController::kTrashButton
                                                  : FileListViewController::kSendMailButton;
            pf::Toolbar* bar = list.sharedToolbar();
            const pf::BarButtonItem* button = nullptr;
            if (bar)
                for (const auto& item : bar->items())
                    if (!item->isSpace() && item->tag() == tag)
                        button = item.get();
            if (!button)
                line.error("the toolbar has no such button now");
            fileOpsTap(line, toolbarViewOf(line, list, button));
            pf::Driver::runUntilIdle();
        }
        printToolbar(list, m_say);
        return true;
    }
    else if (cmd == "commit")
    {
        FileListViewController& list = listOnTopForOps(line, running, "commit");
        pf::Ref<pf::Object> keep = list.shared_from_this();
        MultiSelectToolbarItemsCtlr* items = list.multiSelectToolbarItems();
        if (!items || list.multiSelectMode() == 0)
            line.error("the list is not picking (multi delete|copy|send first)");
        if (list.multiSelectMode() == FileListViewController::kMultiSelectDelete)
            fileOpsTap(line, items->deleteButton());
        else
            fileOpsTap(line, toolbarViewOf(line, list,
                                           list.multiSelectMode() == FileListViewController::kMultiSelectCopy
                                               ? items->copyButtonItem().get()
                                               : items->emailButtonItem().get()));
    }
    else if (cmd == "choose-folder" || cmd == "chooser")
    {
        SelectFolderViewController* chooser = running ? shownChooser() : nullptr;
        if (!chooser)
            line.error(cmd + " needs the folder chooser on screen");
        pf::Ref<pf::Object> keep = chooser->shared_from_this();
        if (cmd == "choose-folder")
        {
            const std::string repo = line.next("repository");
            const std::string path = line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"'
                                         ? shell_text::utf8(line.text())
                                         : line.next("folder");
            chooseFolder(line, *chooser, repo, path);
        }
        else
        {
            const int what = line.choice("chooser command", {"add-folder", "cancel", "choose", "show"});
            if (what == 0)
            {
                const std::u16string name = line.text();
                fileOpsTap(line, *chooser->toolbarOutlet().viewForItem(&chooser->addFolderBarButton()));
                pf::Driver::runUntilIdle();
                FileListViewController* list = chooser->currentFileList();
                if (!list || !list->editingTextField() || !list->editingTextField()->isFirstResponder())
                    line.error("the chooser takes no folder name now");
                typeText(name);
                pf::Driver::key("Return", 0);
            }
                else if (what == 1)
            {
                pf::NavigationBar& bar = chooser->navController().navigationBar();
                if (!bar.rightView())
                    line.error("the chooser shows no Cancel button");
                fileOpsTap(line, *bar.rightView());
            }
            else if (what == 2)
                fileOpsTap(line, *chooser->toolbarOutlet().viewForItem(&chooser->chooseFolderBarButton()));
        }
        pf::Driver::runUntilIdle();
        if (SelectFolderViewController* still = shownChooser())
            printChooser(*still, m_say);
        else
            m_say("chooser gone");
        return true;
    }
    else if (cmd == "stack")
    {
        // The shell cancels the current long operation, as before it opens
        // a document from another program.
        line.choice("stack command", {"cancel"});
        OperationsStack& stack = OperationsStack::defaultStack();
        if (!running || !stack.isOperationInProgress())
            line.error("no operation in progress");
        auto say = m_say;
        m_say("stack: cancel " + shell_text::utf8(stack.lastObject()->operationTag));
        stack.cancelCurrentOperation([say] { say("stack: cancel finished"); });
    }
    else
        return false;
    pf::Driver::runUntilIdle();
    return true;
}

} // namespace zelvane
