/*
 * Drives the mail-attachments screens from script lines by acting on the live view controllers and
 * then turning the driver's main loop. A command finds the controller now on top, which must be
 * the account editor or the attachments list, and works through its methods or taps a screen point
 * worked out from the toolbar's layout. Only the output function is kept between commands. Misuse
 * goes to line.error, and the helpers rely on that call not returning. An operation's button set
 * lies on the toolbar stack above the base set, so the top of that stack decides which buttons a
 * command can reach.
 */
#include "tools/zelvane/AppRunAttachments.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/attachments/AttachmentDetailsViewController.h"
#include "apps/shell/attachments/AttachmentsListViewController.h"
#include "apps/shell/attachments/EditAttachmentsAccountController.h"
#include "apps/shell/browser/ToolbarController.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <poll.h>

namespace zelvane {

namespace {

// Starts at the root and follows the modal chain to its end, then steps into a navigation
// controller's top screen. With an editor inside a navigation controller presented over the root,
// the result is the editor. A navigation controller with no screens is returned itself.
pf::ViewController* attachmentsTop(ScriptLine& line, bool running)
{
    RootNavigationController* root = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!root)
        line.error("attachments needs a running application (launch first)");
    pf::ViewController* c = root;
    while (c->modalViewController())
        c = c->modalViewController();
    if (auto* nav = dynamic_cast<pf::NavigationController*>(c))
        if (nav->topViewController())
            c = nav->topViewController();
    return c;
}

AttachmentsListViewController& attachmentsList(ScriptLine& line, bool running)
{
    // Looked up again for each command, because an earlier one may have pushed or closed a screen.
    auto* list = dynamic_cast<AttachmentsListViewController*>(attachmentsTop(line, running));
    if (!list)
        line.error("the attachments list is not on top (attachments first)");
    return *list;
}

// Turns the main loop, the socket answering meanwhile, until done or a
// bounded number of turns.
void attachmentsWait(const std::function<bool()>& done)
{
    // done() is asked before each turn, so a condition that already holds costs only the final
    // idle run. The real sleep of 2 ms gives the socket time to answer, which bounds the wait at
    // roughly a minute or more (30000 x 2 ms), while the driver is advanced by 3 at most (30000 x
    // 0.0001). Callers must test the condition again to tell success from running out of turns.
    for (int i = 0; i < 30000 && !done(); ++i)
    {
        pf::Driver::runUntilIdle();
        ::poll(nullptr, 0, 2);
        pf::Driver::advance(0.0001);
    }
    pf::Driver::runUntilIdle();
}

int attachmentsRow(ScriptLine& line, AttachmentsListViewController& list)
{
    const int row = line.integer("row", 0, 1000000);
    // The integer limit above only bounds the parse; the table's present row count is the real
    // limit. With 3 rows, 0 to 2 pass and 3 is an error.
    const int rows = list.tableView().numberOfRowsInSection(0);
    if (row >= rows)
        line.error("the list has " + std::to_string(rows) + " rows");
    return row;
}

// A finger's tap at the middle of a view on screen.
void attachmentsTap(ScriptLine& line, pf::View* view)
{
    if (!view || !view->window())
        line.error("that control is not on screen");
    // Placed where the bar shows it now.
    if (pf::View* bar = view->superview())
        bar->layoutIfNeeded();
    // The middle is taken in the view's own coordinates, converted to the window's (null target),
    // then shifted by the window's origin, since the driver taps in screen coordinates. A middle
    // at (100, 400) in a window placed at (0, 20) is tapped at (100, 420).
    const pg::Rect b = view->bounds();
    const pg::Point inWindow = view->convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
    const pg::Rect w = view->window()->frame();
    pf::Driver::tap(pg::Point{inWindow.x + w.x, inWindow.y + w.y}, 1);
}

pf::Toolbar& attachmentsBar(ScriptLine& line)
{
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    if (!app || !app->windowController())
        line.error("the application has no window");
    return app->windowController()->sharedToolbar();
}

// The operation set's button on top of the list's toolbar stack.
pf::View* attachmentsOperationView(ScriptLine& line, AttachmentsListViewController& list)
{
    // The delete set offers its button as a view, which is returned directly. The other sets offer
    // a bar item, and the shared toolbar has to be asked which view shows it.
    ToolbarController* top = list.rootToolbarController().topController();
    if (auto* remove = dynamic_cast<DeleteToolbarController*>(top))
        return &remove->deleteButton();
    pf::BarButtonItem* item = nullptr;
    if (auto* send = dynamic_cast<EmailToolbarController*>(top))
        item = send->sendButtonItem().get();
    else if (auto* copy = dynamic_cast<CopyToolbarController*>(top))
        item = copy->copyButtonItem().get();
    else if (auto* download = dynamic_cast<DownloadToolbarController*>(top))
        item = download->downloadButtonItem().get();
    // Still null when the base set, or a set of another type, is on top of the stack.
    if (!item)
        line.error("no operation is picking rows (attachments toolbar first)");
    return attachmentsBar(line).viewForItem(item);
}

} // namespace

// Prints one line, in one of two forms chosen by the top of the list's toolbar stack. Without an
// application or a window the toolbar counts as hidden, and the button states are printed all the
// same.
void AppRunAttachments::printToolbar(AttachmentsListViewController& list,
                                     const std::function<void(const std::string&)>& say)
{
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    const bool shown = app && app->windowController() && app->windowController()->toolbarShowing();
    std::string text = std::string("toolbar ") + (shown ? "shown" : "hidden");
    if (auto* set = dynamic_cast<OperationToolbarController*>(list.rootToolbarController().topController()))
    {
        say(text + " " + scriptQuoted(set->shownTitle()) + (set->isOperationEnabled() ? " enabled" : " disabled"));
        return;
    }
    // Paired by index with baseToolbarButtons(), and the toolbar command's word list uses the same
    // order, so the three must change together. The bound of 5 keeps the loop inside this array.
    static const char* const names[] = {"refresh", "send", "copy", "download", "delete"};
    const auto& buttons = list.baseToolbarButtons();
    for (size_t i = 0; i < buttons.size() && i < 5; ++i)
        text += std::string(" ") + names[i] + "=" + (buttons[i]->isEnabled() ? "1" : "0");
    say(text);
}

bool AppRunAttachments::printScreen(pf::ViewController& c, const std::function<void(const std::string&)>& say)
{
    if (auto* list = dynamic_cast<AttachmentsListViewController*>(&c))
    {
        say(std::string("screen AttachmentsListViewController ") + scriptQuoted(list->title()) + " mode " +
            std::to_string(list->attachmentsMultiSelectMode()) + (list->isRefreshing() ? ", refreshing" : ""));
        AttachmentsFetchedResults* results = list->fetchedResultsController();
        const int rows = list->tableView().numberOfRowsInSection(0);
        for (int r = 0; r < rows; ++r)
        {
            // A row without an item is left out but keeps its number, so printed numbers stay
            // valid for the row, details and select commands.
            pf::Ref<AttachmentsListItem> item = results ? results->objectAtIndexPath(pf::IndexPath{0, r}) : nullptr;
            if (!item)
                continue;
            // Absent optional fields print as an empty text or 0, which keeps the columns in
            // place. The unselectable mark appears only while a picking mode is on.
            say("  " + std::to_string(r) + " " + (item->isLocal() ? "device " : "server ") +
                scriptQuoted(item->fileName.value_or(u"")) + " " + scriptQuoted(item->authorOrOwner()) + " " +
                scriptQuoted(item->subject.value_or(u"")) + " " + std::to_string(item->size.value_or(0)) +
                (item->isSelected() ? " [selected]" : "") +
                (list->attachmentsMultiSelectMode() && !list->canSelect(*item) ? " [unselectable]" : ""));
        }
        return true;
    }
    if (auto* details = dynamic_cast<AttachmentDetailsViewController*>(&c))
    {
        say("screen AttachmentDetailsViewController " + scriptQuoted(details->title()));
        for (int r = 0; r < AttachmentDetailsViewController::kRowCount; ++r)
            say("  " + shell_text::utf8(AttachmentDetailsViewController::captionForRow(r)) + " " +
                scriptQuoted(details->valueForRow(r)));
        return true;
    }
    return false;
}

bool AppRunAttachments::command(const std::string& cmd, ScriptLine& line, bool running)
{
    // A bare "attachments" is declined here, so the caller can offer it to the navigation
    // commands.
    if (cmd != "attachments" || !line.more())
        return false;
    // The branches below compare with a word's position in this list, so new words belong at the
    // end.
    const int sub = line.choice("attachments command", {"account", "row", "details", "select", "mode", "wait", "toolbar", "commit", "cancel"});
    if (sub == 0)
    {
        auto* editor = dynamic_cast<EditAttachmentsAccountController*>(attachmentsTop(line, running));
        if (!editor)
            line.error("the mail-attachments account's editor is not open");
        std::vector<std::u16string> addresses;
        // A quoted word is read as text and a bare one is converted to UTF-16. With no words left
        // the editor is given an empty array.
        while (line.more())
            addresses.push_back(line.words[line.pos][0] == '"' ? line.text()
                                                              : shell_text::utf16(line.next("address")));
        // Holds the editor through the save and the wait: the loop may close its screen while the
        // condition below still uses it.
        pf::Ref<pf::Object> keep = editor->shared_from_this();
        editor->emailsTokenTableViewCell().setNewTextArray(addresses);
        editor->onSave(nullptr);
        attachmentsWait([&] { return !editor->rvMailboxRepository().isBusy(); });
        return true;
    }
    if (sub == 5)
    {
        // The account editor's registration, typed and saved in its screen.
        if (auto* editor = dynamic_cast<EditAttachmentsAccountController*>(attachmentsTop(line, running)))
        {
            pf::Ref<pf::Object> keep = editor->shared_from_this();
            attachmentsWait([&] { return !editor->rvMailboxRepository().isBusy(); });
            // Asked again after the wait, as the loop may have stopped at its turn limit.
            m_say(std::string("attachments wait: ") + (editor->rvMailboxRepository().isBusy() ? "still busy" : "done"));
            return true;
        }
        AttachmentsListViewController& list = attachmentsList(line, running);
        attachmentsWait([&] { return !list.rvMailboxRepository().isBusy(); });
        m_say(std::string("attachments wait: ") + (list.rvMailboxRepository().isBusy() ? "still busy" : "done"));
        return true;
    }
    AttachmentsListViewController& list = attachmentsList(line, running);
    // Keeps the list alive if a tap or the loop takes it off the navigation stack before the
    // command ends.
    pf::Ref<pf::Object> keep = list.shared_from_this();
    if (sub == 1)
        list.tapRow(attachmentsRow(line, list));
    else if (sub == 2)
        list.tapDetailButton(attachmentsRow(line, list));
    else if (sub == 3)
    {
        // Checked once, before the first tap. The rows are then tapped in the order given, each
        // number checked against the row count at that moment.
        if (list.attachmentsMultiSelectMode() == AttachmentsListViewController::kModeNone)
            line.error("the list is not picking rows (attachments mode first)");
        while (line.more())
            list.tapRow(attachmentsRow(line, list));
        printToolbar(list, m_say);
    }
    else if (sub == 4)
        list.setAttachmentsMultiSelectMode(line.choice("mode", {"none", "copy", "download", "delete", "send"}));
    else if (sub == 6)
    {
        // The base toolbar's button, tapped where it shows.
        if (line.more())
        {
            const int what = line.choice("button", {"refresh", "send", "copy", "download", "delete"});
            // A depth of 1 means the base set is alone on the stack. An operation's set adds a
            // level and covers these buttons.
            if (list.rootToolbarController().depth() != 1 || size_t(what) >= list.baseToolbarButtons().size())
                line.error("the base toolbar is not shown (an operation is picking rows)");
            attachmentsTap(line, attachmentsBar(line).viewForItem(list.baseToolbarButtons()[size_t(what)].get()));
            // The loop runs before printing, so the line shows the toolbar as the tap left it.
            pf::Driver::runUntilIdle();
        }
        printToolbar(list, m_say);
        return true;
    }
    else if (sub == 7)
        attachmentsTap(line, attachmentsOperationView(line, list));
    else
    {
        auto* set = dynamic_cast<OperationToolbarController*>(list.rootToolbarController().topController());
        // Cancel is the item at index 3, so at least four items are needed.
        if (!set || set->items().size() < 4)
            line.error("no operation is picking rows (attachments toolbar first)");
        attachmentsTap(line, attachmentsBar(line).viewForItem(set->items()[3].get()));
        pf::Driver::runUntilIdle();
        printToolbar(list, m_say);
        return true;
    }
    // Row, details, select, mode and commit end here; toolbar and cancel have already turned the
    // loop before printing.
    pf::Driver::runUntilIdle();
    return true;
}

} // namespace zelvane
