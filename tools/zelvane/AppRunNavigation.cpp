/*
 * Lets a script move through the application's file lists, document viewer, Save As screen and
 * progress dialog, mostly by calling the root navigation controller as those screens would. Each
 * command first gets that controller, which fails the line when no application is running. A
 * handled command then turns the main loop until it is idle, so the next line meets settled
 * screens, and an unknown one returns false. The mail command here only plays out a result,
 * without sending anything. processEnded winds down the navigation and the shared progress dialog.
 */
#include "tools/zelvane/AppRunNavigation.h"

#include "apps/kit/document/ZVViewController.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/neighbours/FileManagerScreens.h"
#include "apps/mail/relay/Mailer.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "platform/controls/PfButton.h"
#include "platform/ui/PfWindow.h"
#include "platform/controls/PfTextField.h"
#include "tools/zelvane/AppRunFileOps.h"
#include "tools/zelvane/UiScriptLine.h"
#include "platform/runtime/PfValue.h"

namespace zelvane {

namespace {

// The caller's command name goes into the error, so the script's writer sees which line came
// before the launch.
RootNavigationController& navigation(ScriptLine& line, bool running, const char* what)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!nav)
        line.error(std::string(what) + " needs a running application (launch first)");
    return *nav;
}

// A word that opens with a quote is read as quoted text, which lets a path hold spaces. The
// emptiness test must come before the look at the first character.
std::string pathWord(ScriptLine& line, const char* what)
{
    if (line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
        return shell_text::utf8(line.text());
    return line.next(what);
}

// The folder's current item, asked of its repository.
pf::Ref<RVRepositoryItem> folderItem(ScriptLine& line)
{
    const std::string id = line.next("repository");
    RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(id);
    if (!repo)
        line.error("no repository '" + id + "'");
    const std::string uri = pathWord(line, "folder");
    RVSyncRepositoryItemAccess access(*repo);
    // The request is started without a delegate, and the answer is read only after
    // runUntilComplete has seen it through.
    access.requestItemAtURI(uri, pf::Ref<RVRequestDelegate>(), nullptr);
    access.runUntilComplete();
    // No request, no answer and an item that is a file all end in the same error.
    pf::Ref<RVRepositoryItem> item = access.lastRequest() ? access.lastRequest()->repositoryItemResponse() : nullptr;
    if (!item || !item->isDirectory())
        line.error("no folder " + uri + " in " + id);
    return item;
}

// Returns the open document's viewer. A missing viewer and one of another type are reported alike.
ZVViewController& openViewer(ScriptLine& line, RootNavigationController& nav)
{
    auto* viewer = dynamic_cast<ZVViewController*>(nav.viewer());
    if (!viewer)
        line.error("no document is open");
    return *viewer;
}

FileListViewController& topList(ScriptLine& line, RootNavigationController& nav)
{
    auto* list = dynamic_cast<FileListViewController*>(nav.topViewController());
    if (!list)
        line.error("no file list is on top (list REPO FOLDER first)");
    return *list;
}

} // namespace

bool AppRunNavigation::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "list")
    {
        RootNavigationController& nav = navigation(line, running, "list");
        // The folder is looked up before the navigation is called, so a wrong repository or path
        // leaves the screen as it was.
        nav.navigateToDirectory(folderItem(line));
    }
    else if (cmd == "repository")
    {
        RootNavigationController& nav = navigation(line, running, "repository");
        const std::string id = line.next("repository");
        RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(id);
        if (!repo)
            line.error("no repository '" + id + "'");
        m_say(std::string("repository: ") + (nav.navigateToRepository(repo) ? "YES" : "NO"));
    }
    else if (cmd == "details")
    {
        RootNavigationController& nav = navigation(line, running, "details");
        FileListViewController& list = topList(line, nav);
        const int n = line.integer("item number", 0, 1000000);
        // Items count from 0, so a list of 3 takes 0 to 2.
        if (size_t(n) >= list.items().size())
            line.error("the list has " + std::to_string(list.items().size()) + " items");
        nav.viewFileDetails(list.items()[size_t(n)]);
    }
    else if (cmd == "attachments")
        navigation(line, running, "attachments").navigateToAttachmentsWithDeferredRefresh(false);
    else if (cmd == "back")
        navigation(line, running, "back").navigateBack();
    else if (cmd == "open")
    {
        RootNavigationController& nav = navigation(line, running, "open");
        FileListViewController& list = topList(line, nav);
        const int n = line.integer("item number", 0, 1000000);
        // A copy, because the navigation gets a pointer to it and the list may change its own
        // items during the call. The pointer is good only until this block ends.
        const std::vector<pf::Ref<FileListItem>> items = list.items();
        if (size_t(n) >= items.size())
            line.error("the list has " + std::to_string(items.size()) + " items");
        nav.navigateToFileListItemNumber(n, &items, true);
    }
    else if (cmd == "next" || cmd == "prev")
    {
        RootNavigationController& nav = navigation(line, running, cmd.c_str());
        ZVViewController& viewer = openViewer(line, nav);
        // The optional word is passed on as the only-check flag and repeated in the output, as in
        // "next check: YES".
        const bool check = line.accept("check");
        const bool ok = cmd == "next" ? nav.documentViewerWantsNextFileOnlyCheck(viewer, check)
                                      : nav.documentViewerWantsPrevFileOnlyCheck(viewer, check);
        m_say(cmd + (check ? " check" : "") + ": " + (ok ? "YES" : "NO"));
    }
    else if (cmd == "close")
    {
        RootNavigationController& nav = navigation(line, running, "close");
        nav.documentViewerWantsClose(openViewer(line, nav));
    }
    else if (cmd == "viewer")
    {
        RootNavigationController& nav = navigation(line, running, "viewer");
        const int what = line.choice("viewer command", {"edit", "load", "loaded"});
        // Only the placeholder has the edit call used below, so all three viewer commands insist
        // on it.
        auto* viewer = dynamic_cast<PlaceholderDocumentViewer*>(&openViewer(line, nav));
        if (!viewer)
            line.error("the open viewer is not a placeholder");
        if (what == 0)
        {
            viewer->edit();
            m_say("viewer: edited");
        }
        else if (what == 1)
        {
            // A long load starts on the viewer's own thread; with "texts" it
            // names itself to the shell as the editors' loads do.
            const bool texts = line.accept("texts");
            m_say(std::string("viewer: processing starts") + (texts ? " with the load's texts" : ""));
            // Without the word texts the dictionary stays empty, but it is still passed on.
            pf::Value::Dictionary info;
            if (texts)
            {
                info[kCancelFileProcessingMessageTitleKey] = pf::Value(navText(u"Loading a File"));
                info[kCancelFileProcessingMessageTextKey] =
                    pf::Value(navText(u"You are currently loading a file.  Opening a new file will cancel this "
                                      u"process. Would you like to Resume loading a file or Open the new file?"));
            }
            // Only the start is reported here. The end comes from a separate "viewer loaded" line,
            // so the script lines between them run while the navigation counts the viewer as busy.
            nav.documentViewerFileProcessingWillStart(*viewer, pf::Value(std::move(info)));
        }
        else
        {
            m_say("viewer: processing ends");
            nav.documentViewerFileProcessingDidFinish(*viewer);
        }
    }
    else if (cmd == "save-as")
    {
        RootNavigationController& nav = navigation(line, running, "save-as");
        SaveAsViewController* view = nav.saveAsView();
        if (!view)
            line.error("no Save As screen is shown");
        const std::string repo = line.next("repository");
        const std::string folder = pathWord(line, "folder");
        // All three words are read before the screen is touched, so an incomplete line changes
        // nothing.
        const std::u16string name = line.text();
        // Holds the screen alive while the main loop turns below, since it is used again after
        // them.
        pf::Ref<pf::Object> keep = view->shared_from_this();
        // The folder opened in the chooser, Choose, the name typed, Return.
        AppRunFileOps::chooseFolder(line, *view, repo, folder);
        // The button's state depends on the folder just opened, so it is tested only now, and its
        // title goes into the error.
        pf::BarButtonItem& choose = view->chooseFolderBarButton();
        if (!choose.isEnabled())
            line.error("the folder cannot be chosen (" + shell_text::utf8(choose.title()) + ")");
        view->chooseFolderAction(&choose);
        pf::Driver::runUntilIdle();
        // The list and its name field are asked for only after the choice has settled. The typed
        // text names no target, so the field must already have the focus.
        FileListViewController* list = view->currentFileList();
        pf::TextField* field = list ? list->editingTextField() : nullptr;
        if (!field || !field->isFirstResponder())
            line.error("the Save As screen takes no name now");
        // Clears any name already in the field, which typing would otherwise add to.
        field->setText(std::u16string());
        for (size_t i = 0; i < name.size();)
        {
            // A character outside the basic plane takes two UTF-16 units, which must be typed
            // together. For "a", an emoji and "b", 4 units in all, the loop types 1, 2 and 1
            // units.
            const size_t n = name[i] >= 0xD800 && name[i] < 0xDC00 && i + 1 < name.size() ? 2 : 1;
            pf::Driver::text(name.substr(i, n));
            i += n;
        }
        pf::Driver::key("Return", 0);
    }
    else if (cmd == "cancel")
    {
        // Called only for its check that the application runs; the result is not needed.
        navigation(line, running, "cancel");
        // The order matters: the shared dialog is asked about its state only once it is known to
        // exist.
        if (!ProgressAlertController::hasSharedProgressController() ||
            !ProgressAlertController::sharedProgressController().isShowing() ||
            ProgressAlertController::sharedProgressController().cancelButton().isHidden())
            line.error("no progress dialog with a cancel button is shown");
        ProgressAlertController& dialog = ProgressAlertController::sharedProgressController();
        // Printed before the press, so that whatever the cancelling prints comes after it.
        m_say("cancel: pressed");
        dialog.cancelCurrentOperation(&dialog.cancelButton());
    }
    else if (cmd == "new-document")
    {
        RootNavigationController& nav = navigation(line, running, "new-document");
        pf::Ref<RVRepositoryItem> folder;
        // With a file list on top the document goes into its folder. On any other screen it goes
        // into the root of the local repository, fetched synchronously because the next call needs
        // it.
        if (auto* list = dynamic_cast<FileListViewController*>(nav.topViewController()))
            folder = list->directoryItem();
        else
            folder = RepositoriesManager::sharedRepositoriesManager().localRepository().requestRootItemSyncReturningError(
                nullptr);
        nav.createNewDocumentInDirectory(folder);
    }
    else if (cmd == "mail")
    {
        RootNavigationController& nav = navigation(line, running, "mail");
        const int how = line.choice("mail result", {"ok", "fail", "cancel"});
        // The mailer's reports to the navigation, as a mailing that was
        // sent, refused by the relay or cancelled gives them.
        auto mailer = pf::make<Mailer>();
        mailer->setDelegate(&nav);
        // The navigation gets the calls in the order of a real mailing: start, one progress
        // report, the result, then the closing of the dialog.
        nav.mailerStartedSending(*mailer);
        nav.mailerSendingProgress(*mailer, 50);
        // A null error stands for success; the refused case passes a pointer to a local error,
        // good only during the call.
        if (how == 0)
            nav.mailerFinishedSendingWithStatus(*mailer, nullptr);
        else if (how == 1)
        {
            const MailError refused = MailError::relayError(1, std::nullopt);
            nav.mailerFinishedSendingWithStatus(*mailer, &refused);
        }
        else
            nav.mailerUserCancelled(*mailer);
        // The dialog is closed after each of the three results.
        nav.mailerCloseDialog(*mailer);
    }
    else
        return false;
    pf::Driver::runUntilIdle();
    return true;
}

// The navigation may be null here, for instance when nothing was launched, but the shared dialog
// is reset in either case. The navigation ends first, while that dialog still exists.
void AppRunNavigation::processEnded()
{
    if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
        nav->endWithProcess();
    ProgressAlertController::resetShared();
}

} // namespace zelvane
