#include "tools/zelvane/AppRunFileList.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/EditableTableCell.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/neighbours/FileManagerScreens.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

namespace zelvane {

namespace {

FileListViewController* listOnTop(bool running)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    return nav ? dynamic_cast<FileListViewController*>(nav->topViewController()) : nullptr;
}

FileListViewController& needList(ScriptLine& line, bool running, const char* what)
{
    FileListViewController* list = listOnTop(running);
    if (!list)
        line.error(std::string(what) + " needs a file list on top (list REPO FOLDER first)");
    return *list;
}

// A finger's tap at the view's middle.
void tapMiddle(ScriptLine& line, pf::View& view)
{
    if (!view.window())
        line.error("that control is not on screen");
    const pg::Rect b = view.bounds();
    const pg::Point inWindow = view.convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
    const pg::Rect w = view.window()->frame();
    pf::Driver::tap(pg::Point{inWindow.x + w.x, inWindow.y + w.y}, 1);
}

// Taps the shared toolbar's button of that identifier.
void tapToolbarButton(ScriptLine& line, int identifier)
{
    ZelvaneAppWindowController* wc = ZelvaneAppDelegate::appDelegate()->windowController();
    pf::Toolbar& bar = wc->sharedToolbar();
    for (const auto& item : bar.items())
        if (!item->isSpace() && item->tag() == identifier)
        {
            pf::View* v = bar.viewForItem(item.get());
            if (!v)
                line.error("the toolbar's button is not shown");
            tapMiddle(line, *v);
            return;
        }
    line.error("the toolbar has no button " + std::to_string(identifier));
}

pf::TableViewCell& visibleCell(ScriptLine& line, FileListViewController& list, int row)
{
    pf::TableView& table = list.tableView();
    if (row >= table.numberOfRowsInSection(0))
        line.error("the list has " + std::to_string(table.numberOfRowsInSection(0)) + " rows");
    table.scrollToRowAtIndexPath(pf::IndexPath{0, row}, pf::TableViewScrollPosition::None, false);
    pf::Driver::runUntilIdle();
    pf::TableViewCell* cell = table.cellForRowAtIndexPath(pf::IndexPath{0, row});
    if (!cell)
        line.error("row " + std::to_string(row) + " is not shown");
    return *cell;
}

const char* accessoryName(pf::TableViewCell::AccessoryType a)
{
    switch (a)
    {
    case pf::TableViewCell::AccessoryType::DisclosureIndicator: return "disclosure";
    case pf::TableViewCell::AccessoryType::DetailDisclosureButton: return "detail";
    case pf::TableViewCell::AccessoryType::Checkmark: return "checkmark";
    default: return "none";
    }
}

} // namespace

void AppRunFileList::printScreen(FileListViewController& list, const std::function<void(const std::string&)>& say)
{
    say(std::string("  refreshed=") + (list.contentWasRefreshed() ? "1" : "0") +
        " adding=" + (list.isAddingItem() ? "1" : "0"));
    pf::TableView& table = list.tableView();
    const int rows = table.numberOfRowsInSection(0);
    for (int r = 0; r < rows; ++r)
    {
        pf::Ref<pf::TableViewCell> cell = list.tableViewCellForRowAtIndexPath(table, pf::IndexPath{0, r});
        if (auto* editable = dynamic_cast<EditableTableCell*>(cell.get()))
        {
            pf::TextField* field = list.editingTextField();
            const std::u16string text = field ? field->text() : editable->text();
            say("  row " + std::to_string(r) + " editing " + scriptQuoted(text) +
                " enabled=" + (field && field->isEnabled() ? "1" : "0") +
                " first=" + (field && field->isFirstResponder() ? "1" : "0"));
            continue;
        }
        auto* c = dynamic_cast<FileListViewTableCell*>(cell.get());
        if (!c || !c->fileListItem())
        {
            say("  row " + std::to_string(r) + " ?");
            continue;
        }
        const pf::Color grey = c->textLabel().textColor();
        const bool isGrey = grey.r > 0.1;
        say("  row " + std::to_string(r) + " " + scriptQuoted(c->textLabel().text()) + " " +
            scriptQuoted(c->detailTextLabel() ? c->detailTextLabel()->text() : std::u16string()) + " " +
            scriptQuoted(c->sizeLabel().text()) + " accessory=" + accessoryName(c->accessoryType()) +
            " mark=" + (c->selectionImageName().empty() ? std::string("none") : c->selectionImageName()) +
            " grey=" + (isGrey ? "1" : "0"));
    }
    std::string buttons;
    if (pf::Toolbar* bar = list.sharedToolbar())
        for (const auto& item : bar->items())
            if (!item->isSpace())
                buttons += " " + std::to_string(item->tag()) + (item->isEnabled() ? "=on" : "=off");
    say("  toolbar" + (buttons.empty() ? std::string(" none") : buttons));
    const pf::Ref<pf::BarButtonItem>& right = list.navigationItem().rightBarButtonItem();
    if (!right)
        say("  right button none");
    else if (right.get() == &list.fileTransferButton())
        say("  right button file transfers");
    else
        say("  right button " + scriptQuoted(right->displayTitle()));
}

bool AppRunFileList::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "add-folder")
    {
        FileListViewController& list = needList(line, running, "add-folder");
        std::u16string name;
        const bool named = line.more();
        if (named)
            name = line.text();
        pf::Ref<pf::Object> keep = list.shared_from_this();
        tapToolbarButton(line, FileListViewController::kAddFolderButton);
        pf::Driver::runUntilIdle();
        if (named)
        {
            if (!list.editingTextField() || !list.editingTextField()->isFirstResponder())
                line.error("the list takes no name now");
            for (size_t i = 0; i < name.size();)
            {
                const size_t n = name[i] >= 0xD800 && name[i] < 0xDC00 && i + 1 < name.size() ? 2 : 1;
                pf::Driver::text(name.substr(i, n));
                i += n;
            }
            pf::Driver::key("Return", 0);
        }
    }
    else if (cmd == "new-document")
    {
        FileListViewController* list = listOnTop(running);
        if (!list)
            return false;
        // The tablet's list shows no toolbar of its own: the button's action
        // is what the command takes there.
        if (list->sharedToolbar())
            tapToolbarButton(line, FileListViewController::kNewDocumentButton);
        else
            list->createNewDocument(nullptr);
    }
    else if (cmd == "accessory")
    {
        FileListViewController& list = needList(line, running, "accessory");
        const int row = line.integer("row", 0, 1000000);
        pf::TableViewCell& cell = visibleCell(line, list, row);
        // The accessory is the cell's touchable part right of its content.
        pf::View* accessory = nullptr;
        for (const auto& sub : cell.subviews())
            if (sub.get() != &cell.contentView() && sub->isUserInteractionEnabled() && !sub->isHidden() &&
                sub->frame().x >= cell.contentView().frame().x + cell.contentView().frame().w - 1)
                accessory = sub.get();
        if (!accessory)
            line.error("row " + std::to_string(row) + " has no accessory button");
        tapMiddle(line, *accessory);
    }
    else if (cmd == "operation")
    {
        // The shell cancels the current long operation (as before it opens
        // a document from another program) and goes on when it has ended.
        line.choice("operation command", {"cancel"});
        OperationsStack& stack = OperationsStack::defaultStack();
        if (!running || !stack.isOperationInProgress())
            line.error("no operation in progress");
        auto say = m_say;
        stack.cancelCurrentOperation([say] { say("operation: cancel completed"); });
    }
    else if (cmd == "refresh")
        needList(line, running, "refresh").refreshContent(nullptr);
    else
        return false;
    pf::Driver::runUntilIdle();
    return true;
}

} // namespace zelvane
