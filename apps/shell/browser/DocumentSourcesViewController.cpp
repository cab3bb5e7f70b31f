/*
 * Adds editing and live updates to the document source table. Changes to the accounts go to the
 * repositories manager or the source list, and the list's notifications come back here to be
 * turned into row and section animations. Removals take two steps: the position is noted while the
 * item is still listed, and the table is updated once it has gone. Edit mode swaps the local
 * documents row for an "Add Account" row, and taps then open editors instead of folders. Editors
 * are presented on the root navigation controller and report back here, where the result is stored
 * and the editor dismissed.
 */
#include "apps/shell/browser/DocumentSourcesViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/mail/mailbox/RVMailboxRepository.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/browser/DocumentSourceTableCell.h"
#include "apps/shell/browser/EditRVAccountDialog.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/models/RemoteRepositoriesManager.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"

#include <filesystem>

namespace {

// Marks the deletion sheet, so that the click handler can tell it from another sheet that reports
// to this controller.
const char16_t* const kDeleteAttachmentsSheetContext = u"DeleteAttachmentsAccount";

std::string pathsText(const std::vector<pf::IndexPath>& paths)
{
    std::string s;
    for (const pf::IndexPath& p : paths)
        s += " " + std::to_string(p.section) + "." + std::to_string(p.row);
    return s;
}

std::string sectionsText(const std::set<int>& sections)
{
    std::string s;
    for (int section : sections)
        s += " " + std::to_string(section);
    return s;
}

// Returns an empty string when the notification has no dictionary or the category is not a string.
// Callers take that as a reason to ignore the notification.
std::string categoryOf(const pf::Notification& n)
{
    if (n.userInfo.kind() != pf::Value::Kind::Dictionary)
        return std::string();
    const pf::Value& v = n.userInfo[DocumentSourceList::kInterestingDocumentSourceCategoryKey];
    return v.kind() == pf::Value::Kind::String ? shell_text::utf8(v.string()) : std::string();
}

} // namespace

DocumentSourcesViewController::DocumentSourcesViewController() = default;

DocumentSourcesViewController::~DocumentSourcesViewController()
{
    // Inside a destructor the call resolves to this class's own version, which removes the tokens
    // from the notification center.
    stopObservingList();
}

void DocumentSourcesViewController::viewDidLoad()
{
    DocumentSourcesBaseController::viewDidLoad();
    // Edit mode depends on row taps: adding an account and opening an editor both start in the
    // selection handler.
    tableView().setAllowsSelectionDuringEditing(true);
    tableView().setBackgroundColor(pf::Color{236 / 255.0, 239 / 255.0, 244 / 255.0, 1});
}

bool DocumentSourcesViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return ZelvaneAppDelegate::shouldAutorotateToOrientation(*this, int(o));
}

void DocumentSourcesViewController::stopObservingList()
{
    for (const auto& token : m_observations)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    m_observations.clear();
}

void DocumentSourcesViewController::setDocumentSourceList(const pf::Ref<DocumentSourceList>& list)
{
    // The observations of the previous list go first. Otherwise its notifications would keep
    // arriving and be applied to a table that shows another list.
    stopObservingList();
    DocumentSourcesBaseController::setDocumentSourceList(list);
    if (!list)
        return;
    // The closures stored in the notification center hold the controller weakly, so being
    // registered does not keep it alive, and a call that comes after its end does nothing.
    pf::Weak<DocumentSourcesViewController> weak =
        std::static_pointer_cast<DocumentSourcesViewController>(shared_from_this());
    using Handler = void (DocumentSourcesViewController::*)(const pf::Notification&);
    // The "will be removed" and "was removed" entries work as pairs: the first records positions
    // that the second uses, so dropping one half breaks the other.
    const std::pair<const char*, Handler> handlers[] = {
        {DocumentSourceList::kDocumentSourceCategoryWasAddedNotification,
         &DocumentSourcesViewController::documentSourceCategoryAddedNotification},
        {DocumentSourceList::kDocumentSourceItemWasAddedNotification,
         &DocumentSourcesViewController::documentSourceAddedNotification},
        {DocumentSourceList::kDocumentSourceItemWillBeRemovedNotification,
         &DocumentSourcesViewController::documentSourceItemWillBeRemovedNotification},
        {DocumentSourceList::kDocumentSourceItemWasRemovedNotification,
         &DocumentSourcesViewController::documentSourceWasRemovedNotification},
        {DocumentSourceList::kDocumentSourceCategoryWillBeRemovedNotification,
         &DocumentSourcesViewController::documentSourceCategoryWillBeRemoved},
        {DocumentSourceList::kDocumentSourceCategoryWasRemovedNotification,
         &DocumentSourcesViewController::documentSourceCategoryWasRemoved},
    };
    for (const auto& h : handlers)
    {
        const Handler handler = h.second;
        m_observations.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            h.first, list.get(), [weak, handler](const pf::Notification& n) {
                if (auto me = weak.lock())
                    ((*me).*handler)(n);
            }));
    }
}

// -- Edit mode -------------------------------------------------------------------

const pf::Ref<pf::BarButtonItem>& DocumentSourcesViewController::editButtonItem()
{
    // The button is made on first request and then kept, because setEditing changes its title and
    // style later. Its action may cast the target without a check, since the target passed is this
    // very controller.
    if (!m_editButton)
        m_editButton = pf::make<pf::BarButtonItem>(
            documentSourcesText(u"Edit"), pf::BarButtonItem::Style::Bordered, shared_from_this(),
            [](pf::Object& t, pf::BarButtonItem&) {
                auto& me = static_cast<DocumentSourcesViewController&>(t);
                me.setEditing(!me.isEditing(), true);
            });
    return m_editButton;
}

void DocumentSourcesViewController::hideToolbar(bool animated)
{
    // Both the application delegate and its window controller may be null here, in which case the
    // toolbar request is silently skipped.
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        if (ZelvaneAppWindowController* wc = app->windowController())
            wc->hideToolbarAnimated(animated);
}

void DocumentSourcesViewController::showToolbar(bool animated)
{
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        if (ZelvaneAppWindowController* wc = app->windowController())
            wc->showToolbarAnimated(animated);
}

void DocumentSourcesViewController::setEditing(bool editing, bool animated)
{
    // Repeating the current state is a no-op, which keeps the "Add Account" row from being added
    // twice or the local documents row from being put back twice.
    if (editing == m_editing.get())
        return;
    // Loading the view runs viewDidLoad, which creates the source list. Without it, a first call
    // on an unloaded screen would find no list and swap no rows.
    view();
    if (!m_addAccountItem)
    {
        // One item is made and kept for the controller's life. Leaving edit mode removes this same
        // object, and the selection handler recognizes the row by comparing pointers with it.
        m_addAccountItem = pf::make<CustomDocumentSource>(kDocumentSourceCategory_AccountManagement);
        m_addAccountItem->setName(documentSourcesText(u"Add Account"));
        m_addAccountItem->setIcon(UIImageExtensions::imageNamed("AddAccountIcon.png", gStowboxResBundle));
    }
    DocumentSourceList* list = documentSourceList();
    if (editing)
    {
        hideToolbar(animated);
        if (list)
        {
            // The local documents source stays available from the list after its row is taken out,
            // and that is where the other branch gets it from to list it again.
            if (list->localDocumentsSource())
                list->removeListItem(list->localDocumentsSource());
            list->addListItem(m_addAccountItem);
        }
    }
    else
    {
        if (list)
        {
            list->removeListItem(m_addAccountItem);
            if (list->localDocumentsSource())
                list->addListItem(list->localDocumentsSource());
        }
        showToolbar(animated);
    }
    tableView().setEditing(editing, animated);
    if (m_editButton)
    {
        // Only a button that was already handed out needs the new title. The navigation controller
        // is then told, so that its bar can pick up the change.
        m_editButton->setTitle(documentSourcesText(editing ? u"Done" : u"Edit"));
        m_editButton->setStyle(editing ? pf::BarButtonItem::Style::Done : pf::BarButtonItem::Style::Bordered);
        if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
            nav->itemsChanged();
    }
    ShellLog::line(std::string("sources: editing ") + (editing ? "on" : "off"));
    m_editing.set(editing);
}

// -- Table -------------------------------------------------------------------------

pf::Ref<DocumentSource> DocumentSourcesViewController::listItemAtIndexPath(const pf::IndexPath& path) const
{
    // The base class would look in the Unknown category for a section out of range; here such a
    // section yields no source at all.
    if (categoryInSection(path.section) == kDocumentSourceCategory_Unknown)
        return nullptr;
    return DocumentSourcesBaseController::listItemAtIndexPath(path);
}

int DocumentSourcesViewController::numberOfSectionsInTableView(pf::TableView&)
{
    // Unlike the base class this may answer 0. When the first category arrives, the count then
    // goes from 0 to 1 together with the inserted section, where a minimum of one would answer 1
    // both before and after.
    return int(categoriesInUse().size());
}

int DocumentSourcesViewController::tableViewNumberOfRowsInSection(pf::TableView& t, int section)
{
    // With no categories the base class would count the sources of the Unknown category, so the
    // answer is given here.
    if (categoriesInUse().empty())
        return 0;
    return DocumentSourcesBaseController::tableViewNumberOfRowsInSection(t, section);
}

pf::Ref<pf::TableViewCell> DocumentSourcesViewController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                        const pf::IndexPath& p)
{
    const pf::Ref<DocumentSource> source = listItemAtIndexPath(p);
    const std::string category = categoryInSection(p.section);
    pf::Ref<pf::TableViewCell> cell;
    // The mail attachments row falls through to the plain cell here, whereas the base class gives
    // it a source cell.
    if (category == kDocumentSourceCategory_Repositories || category == kDocumentSourceCategory_LocalRepository)
    {
        cell = sourceCell(t, source);
        cell->textLabel().setText(source ? source->name() : std::u16string());
        cell->imageView().setImage(source ? source->icon() : nullptr);
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    else if (category == kDocumentSourceCategory_AccountManagement)
    {
        // The add row has its own reuse identifier, so its cells do not mix with those of the
        // other plain rows. It has no arrow, as tapping it opens no folder.
        cell = plainCell(t, source, kAddItemReuseID);
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::None);
    }
    else
    {
        cell = plainCell(t, source, "PlainSourceCell");
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    return cell;
}

pf::TableViewCellEditingStyle DocumentSourcesViewController::tableViewEditingStyleForRowAtIndexPath(
    pf::TableView&, const pf::IndexPath& p)
{
    // Outside edit mode the answer is None, which through tableViewCanEditRowAtIndexPath also
    // makes the row not editable.
    if (!isEditing())
        return pf::TableViewCellEditingStyle::None;
    const std::string category = categoryInSection(p.section);
    if (category == kDocumentSourceCategory_AccountManagement)
        return pf::TableViewCellEditingStyle::Insert;
    if (category == kDocumentSourceCategory_Repositories || category == kDocumentSourceCategory_LocalRepository ||
        category == kDocumentSourceCategory_EmailAttachments)
        return pf::TableViewCellEditingStyle::Delete;
    return pf::TableViewCellEditingStyle::None;
}

bool DocumentSourcesViewController::tableViewCanEditRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    return tableViewEditingStyleForRowAtIndexPath(t, p) != pf::TableViewCellEditingStyle::None;
}

bool DocumentSourcesViewController::tableViewCanMoveRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    return categoryInSection(p.section) == kDocumentSourceCategory_Repositories;
}

pf::IndexPath DocumentSourcesViewController::tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(
    pf::TableView&, const pf::IndexPath& from, const pf::IndexPath& proposed)
{
    // Accounts may be reordered within their own section and nowhere else. A row from another
    // section is sent back to where it started.
    const int accounts = sectionWithFileSourceCategory(kDocumentSourceCategory_Repositories);
    if (from.section != accounts)
        return from;
    const int n = int(documentSourceList() ? documentSourceList()->countItemsInCategory(
                                                 kDocumentSourceCategory_Repositories)
                                           : 0);
    // With three accounts n is 3: a proposed row 1 is accepted, while row 3 becomes row 2, the
    // last one. A drop in a later section also gives row 2, and a drop in an earlier one gives row
    // 0.
    if (proposed.section == from.section)
        return proposed.row < n ? proposed : pf::IndexPath{from.section, n - 1};
    if (proposed.section > from.section)
        return pf::IndexPath{from.section, n - 1};
    return pf::IndexPath{from.section, 0};
}

void DocumentSourcesViewController::tableViewMoveRowAtIndexPathToIndexPath(pf::TableView&, const pf::IndexPath& from,
                                                                          const pf::IndexPath& to)
{
    if (from == to)
        return;
    // While the flag is set, the row notification handlers return at once. The table has already
    // moved the row itself, and animating a removal and an insertion on top would count the same
    // change twice.
    m_isMovingRow = true;
    if (from.section == sectionWithFileSourceCategory(kDocumentSourceCategory_Repositories) &&
        to.section == from.section && remoteRepositoriesManager())
    {
        RemoteRepositoriesManager& remote = *remoteRepositoriesManager();
        // Rows of the accounts section are used directly as indexes into the remote manager, so
        // both must lie below its count. A negative row becomes a huge size_t and fails the same
        // test.
        if (size_t(from.row) < remote.repositoryCount() && size_t(to.row) < remote.repositoryCount())
        {
            ShellLog::line("sources: account moved " + std::to_string(from.row) + " to " + std::to_string(to.row));
            remote.moveRepositoryFromIndex(size_t(from.row), size_t(to.row));
        }
    }
    m_isMovingRow = false;
}

void DocumentSourcesViewController::tableViewCommitEditingStyleForRowAtIndexPath(pf::TableView&,
                                                                                pf::TableViewCellEditingStyle s,
                                                                                const pf::IndexPath& p)
{
    // An Insert commit is ignored; accounts are added by tapping the add row.
    if (s != pf::TableViewCellEditingStyle::Delete)
        return;
    const pf::Ref<DocumentSource> source = listItemAtIndexPath(p);
    if (!source)
        return;
    if (source->category() == kDocumentSourceCategory_Repositories)
    {
        auto account = std::dynamic_pointer_cast<AccountDocumentSource>(source);
        if (account && remoteRepositoriesManager())
        {
            ShellLog::line("sources: account deleted " + shell_text::utf8(account->name()));
            // The account is removed from the manager, and this method touches neither the list
            // nor the table. The row goes when the list announces the removal.
            remoteRepositoriesManager()->removeRepository(&account->remoteRepository());
        }
    }
    else if (source->category() == kDocumentSourceCategory_EmailAttachments)
        confirmDeleteAttachmentsAccount();
}

void DocumentSourcesViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    const pf::Ref<DocumentSource> source = listItemAtIndexPath(p);
    if (source)
    {
        if (isEditing())
        {
            // The add row is tested first and by identity. Left to the last branch, it would be
            // treated as an account to edit and fail the cast there.
            if (source == m_addAccountItem)
                createAccountForSelectedRow(this);
            else if (source->category() == kDocumentSourceCategory_EmailAttachments)
                editAttachmentsAccount();
            else
                editAccountDetailsAtIndexPath(p);
        }
        else if (source->category() == kDocumentSourceCategory_EmailAttachments)
        {
            // The delegate is known by its protocol, so the cast finds out whether it is the root
            // navigation controller, which alone offers this call. With another delegate the tap
            // does nothing.
            if (auto* root = dynamic_cast<RootNavigationController*>(navigationDelegate()))
                root->navigateToAttachmentsWithDeferredRefresh(false);
        }
        else if (auto repositorySource = std::dynamic_pointer_cast<RepositoryDocumentSource>(source))
        {
            // The root navigation controller takes the whole repository. A different delegate gets
            // the base class behaviour instead, which fetches the root folder synchronously and
            // hands that over.
            if (auto* root = dynamic_cast<RootNavigationController*>(navigationDelegate()))
                root->navigateToRepository(repositorySource->repository());
            else if (navigationDelegate())
                DocumentSourcesBaseController::tableViewDidSelectRowAtIndexPath(t, p);
        }
    }
    // This runs on every path, so a row without a source or without an action does not stay
    // highlighted.
    t.deselectRowAtIndexPath(p, true);
}

void DocumentSourcesViewController::tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView&,
                                                                                     const pf::IndexPath& p)
{
    if (isEditing())
        editAccountDetailsAtIndexPath(p);
}

// -- Accounts ----------------------------------------------------------------------

void DocumentSourcesViewController::presentOnRoot(const pf::Ref<pf::ViewController>& controller, const char* name)
{
    // Without a root navigation controller this screen presents the editor itself. dismissOnRoot
    // makes the same choice and must stay in step, or it would look for the editor on the wrong
    // controller.
    pf::ViewController* root = ZelvaneAppDelegate::rootNavController();
    if (!root)
        root = this;
    // The reference is what the opening methods test: as long as the stored controller has a
    // presenter, they refuse to open a second editor.
    m_modal = controller;
    ShellLog::line(std::string("present ") + name);
    root->presentModalViewController(controller, true);
}

void DocumentSourcesViewController::dismissOnRoot(bool animated)
{
    pf::ViewController* root = ZelvaneAppDelegate::rootNavController();
    if (!root)
        root = this;
    // Checking for a presented controller makes the call harmless when the editor has already been
    // dismissed.
    if (root->modalViewController())
        root->dismissModalViewController(animated);
}

void DocumentSourcesViewController::createNewRVAccount(pf::Object*)
{
    // A second tap while an editor is still up is ignored, so two editors cannot be stacked.
    if (m_modal && m_modal->presentingViewController())
        return;
    hideToolbar(false);
    pf::Ref<EditRVAccountDialog> dialog = EditRVAccountDialog::initToCreateNewAccount();
    dialog->setDelegate(this);
    presentOnRoot(dialog, "EditRVAccountDialog");
}

void DocumentSourcesViewController::editAccountDetailsAtIndexPath(const pf::IndexPath& path)
{
    if (m_modal && m_modal->presentingViewController())
        return;
    hideToolbar(false);
    // Only account sources can be edited this way; for a row of another kind the cast gives null
    // and no editor opens.
    auto source = std::dynamic_pointer_cast<AccountDocumentSource>(listItemAtIndexPath(path));
    if (!source)
        return;
    // The editor is set up from a local copy of the account. The source keeps its own values until
    // an accepted result is written back with setAccount.
    const RVRemoteRepositoryAccount account = source->account();
    RVStorageServicesCatalogue* catalogue = RVStorageServicesCatalogue::sharedIfMade();
    pf::Ref<RVStorageService> service = catalogue ? catalogue->storageServiceForID(account.storageServiceID()) : nullptr;
    // The catalogue keeps the service of every loaded account; without it
    // the editor could not show the account's settings.
    if (!service)
    {
        ShellLog::line("sources: no service " + account.storageServiceID() + " for the account");
        return;
    }
    // This is a plain pointer that does not keep the source alive. It links the editor's answer to
    // the row it was opened for and is cleared when the editing ends.
    m_accountDocumentSourceToEdit = source.get();
    pf::Ref<EditRVAccountController> editor = EditRVAccountController::initToEditAccount(account, service);
    editor->setDelegate(this);
    presentOnRoot(editor, "EditRVAccountController");
}

bool DocumentSourcesViewController::responds(const char* selector) const
{
    // The comparison is by exact text, and a different selector gets false.
    return std::string(selector) == "editRVAccountWillEnd:wihtAcceptance:animated:";
}

void DocumentSourcesViewController::editRVAccountWillEndWihtAcceptance(pf::ViewController& sender, bool accepted,
                                                                        bool animated)
{
    // The dismissal and the reset of m_modal may drop the last references to the editor, yet its
    // account is read after the dismissal. These two locals hold it until the method returns.
    const pf::Ref<pf::Object> keepSender = sender.shared_from_this();
    const pf::Ref<pf::ViewController> keepModal = m_modal;
    dismissOnRoot(animated);
    auto* ended = dynamic_cast<EditRVAccountProtocol*>(&sender);
    // The pointer leads into the editor's own data, so it is valid just as long as the sender is
    // kept.
    const RVRemoteRepositoryAccount* account = ended ? ended->account() : nullptr;
    if (accepted && ended && ended->isNewAccount())
    {
        if (account && remoteRepositoriesManager())
        {
            // The new account goes to the manager, not to the table; its row comes in through the
            // list's notifications.
            RVRemoteRepository& added = remoteRepositoriesManager()->createRepositoryForAccount(*account);
            ShellLog::line("sources: account added " + shell_text::utf8(added.displayName()));
        }
        if (isEditing())
            setEditing(false, false);
    }
    else if (accepted && account && m_accountDocumentSourceToEdit)
    {
        m_accountDocumentSourceToEdit->setAccount(*account);
        ShellLog::line("sources: account saved " + shell_text::utf8(m_accountDocumentSourceToEdit->name()));
    }
    else
        ShellLog::line("sources: account editing cancelled");
    // Both fields are cleared however the editing ended. A pointer left behind could otherwise
    // apply a later result to the wrong account.
    m_accountDocumentSourceToEdit = nullptr;
    m_modal.reset();
}

// -- The mail-attachments account ----------------------------------------------------

void DocumentSourcesViewController::editAttachmentsAccount()
{
    if (m_modal && m_modal->presentingViewController())
        return;
    // The preferences come back as a reference to an object that is already shared, so
    // shared_from_this gives the editor joint ownership of that object rather than a copy.
    pf::Ref<AttachmentsAccountPrefs> prefs = std::static_pointer_cast<AttachmentsAccountPrefs>(
        AttachmentsAccountPrefs::loadFromUserDefaults().shared_from_this());
    auto editor = pf::make<EditAttachmentsAccountController>(prefs, this);
    editor->setHidesModalControls(false);
    // The flag is read back when the editor reports: true means an existing account was edited,
    // and the screen stays in edit mode afterwards.
    editor->setEditAttachments(true);
    presentOnRoot(editor, "EditAttachmentsAccountController");
}

void DocumentSourcesViewController::createAttachmentsAccount()
{
    if (m_modal && m_modal->presentingViewController())
        return;
    pf::Ref<AttachmentsAccountPrefs> prefs = std::static_pointer_cast<AttachmentsAccountPrefs>(
        AttachmentsAccountPrefs::loadFromUserDefaults().shared_from_this());
    auto editor = pf::make<EditAttachmentsAccountController>(prefs, this);
    editor->setHidesModalControls(false);
    // With false here, acceptance also ends edit mode and clears away a further modal screen. The
    // rest of the set-up matches editAttachmentsAccount.
    editor->setEditAttachments(false);
    presentOnRoot(editor, "EditAttachmentsAccountController");
}

void DocumentSourcesViewController::editAttachmentsAccountButtonClicked(EditAttachmentsAccountController& editor,
                                                                        bool accepted)
{
    // Dismissing the editor may release it, and its settings and flags are still read afterwards,
    // so a reference is held for the whole method.
    const pf::Ref<pf::Object> keep = editor.shared_from_this();
    if (accepted)
    {
        const pf::Ref<AttachmentsAccountPrefs>& prefs = editor.attachmentsAccountPrefs();
        DocumentSourceList* list = documentSourceList();
        const pf::Ref<RepositoryDocumentSource> row = list ? list->emailAttachmentsDocumentSource() : nullptr;
        // New settings, or settings the editor stored itself before telling
        // (the row is then not listed yet): the row comes in either way.
        const bool wasNew = (prefs && prefs->newPrefs()) || (row && list->indexOfItem(*row) == DocumentSourceList::kNotFound);
        // Whether the account is new was worked out above, before the save, so storing the
        // settings cannot influence that answer.
        if (prefs)
            prefs->saveToUserDefaults();
        // An account that was already listed is skipped, so editing it does not add its row a
        // second time.
        if (wasNew && row)
            list->addListItem(row);
        dismissOnRoot(true);
        if (!editor.editAttachments())
        {
            if (isEditing())
                setEditing(false, false);
            // A screen the editor itself put over the root goes too.
            pf::ViewController* root = ZelvaneAppDelegate::rootNavController();
            // The first dismissal was for the editor. If the root still presents a different
            // controller, that one is dismissed as well, without animation.
            if (root && root->modalViewController() && root->modalViewController() != &editor)
                dismissOnRoot(false);
        }
        ShellLog::line("sources: attachments account saved");
    }
    else
    {
        // An editor without modal controls is taken to sit on the navigation stack, so cancelling
        // pops it. The two opening methods here set the flag to false and therefore end in the
        // dismissal.
        if (editor.hidesModalControls())
        {
            if (RootNavigationController* root = ZelvaneAppDelegate::rootNavController())
                root->popViewControllerAnimated(true);
        }
        else
            dismissOnRoot(true);
        ShellLog::line("sources: attachments account editing cancelled");
    }
    m_modal.reset();
}

void DocumentSourcesViewController::confirmDeleteAttachmentsAccount()
{
    auto self = std::static_pointer_cast<DocumentSourcesViewController>(shared_from_this());
    const std::u16string title = documentSourcesText(u"Delete this account and its received attachments?");
    // The sheet refers to its delegate weakly, while this controller holds the sheet in m_sheet; a
    // strong reference back would make a cycle.
    auto sheet = pf::make<ZVActionSheet>(title,
                                         pf::Weak<pf::ActionSheetDelegate>(std::shared_ptr<pf::ActionSheetDelegate>(self)),
                                         documentSourcesText(u"Cancel"), documentSourcesText(u"Delete"),
                                         std::vector<std::u16string>{});
    sheet->setContext(kDeleteAttachmentsSheetContext);
    std::string line = "sheet \"" + shell_text::utf8(title) + "\"";
    // The button titles are read back from the finished sheet, so the log shows them in the
    // sheet's own order.
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(sheet->buttonTitleAtIndex(i)) + "\"";
    ShellLog::line(line);
    m_sheet = sheet;
    sheet->showInView(&view());
}

void DocumentSourcesViewController::actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index)
{
    auto* zv = dynamic_cast<ZVActionSheet*>(&sheet);
    // Clearing m_sheet could destroy the sheet that is making this call. The local reference keeps
    // it until the handler returns, as its context and button index are still needed.
    const pf::Ref<pf::View> keep = m_sheet;
    m_sheet.reset();
    if (!zv || zv->context() != kDeleteAttachmentsSheetContext)
        return;
    // Anything but the destructive button counts as a refusal, so cancelling leaves the account
    // and its files alone.
    if (index != sheet.destructiveButtonIndex())
    {
        ShellLog::line("sources: attachments account kept");
        return;
    }
    // The stored data goes first and the row last. Removing the row makes the list send its
    // removal notifications, which animate it out of the table.
    deleteAttachmentsAccount();
    if (DocumentSourceList* list = documentSourceList())
        if (list->emailAttachmentsDocumentSource())
            list->removeListItem(list->emailAttachmentsDocumentSource());
    ShellLog::line("sources: attachments account deleted");
}

void DocumentSourcesViewController::removeAttachmentsFolder()
{
    namespace fs = std::filesystem;
    const std::string folder = InterestingDirectories::attachmentsFolderPath();
    // An empty path means there is no folder to work on, so nothing is removed.
    if (folder.empty())
        return;
    // remove_all never follows a link: a link inside goes as a link, and a
    // link in place of the folder goes as itself.
    std::error_code ignored;
    // Passing an error code keeps a file system failure from throwing. The deletion of the account
    // carries on even if part of the folder could not be removed.
    fs::remove_all(folder, ignored);
    // Asking for the path makes the folder again.
    InterestingDirectories::attachmentsFolderPath();
}

void DocumentSourcesViewController::deleteAttachmentsAccount()
{
    AttachmentsAccountPrefs::deleteAllAttachments();
    removeAttachmentsFolder();
    // The addresses are copied out while the settings still exist; once deleteFromUserDefaults has
    // run there would be nothing left to block.
    const std::vector<std::u16string> emails = AttachmentsAccountPrefs::loadFromUserDefaults().emailsList();
    if (!emails.empty())
    {
        // The repository is kept in a member, so it outlives this method and the blocking request
        // it was given.
        m_mailbox = pf::make<RVMailboxRepository>(&RVServer::defaultRVServer(), nullptr);
        m_mailbox->blockMailAddresses(emails);
    }
    AttachmentsAccountPrefs::deleteFromUserDefaults();
}

// -- The list's notifications ----------------------------------------------------------

void DocumentSourcesViewController::documentSourceCategoryAddedNotification(const pf::Notification& n)
{
    const std::string category = categoryOf(n);
    if (category.empty() || !isViewLoaded())
        return;
    // The section is looked up in the list as it is now, with the new category included, so it is
    // the section's position after the insertion.
    const int section = sectionWithFileSourceCategory(category);
    if (section == int(DocumentSourceList::kNotFound))
        return;
    ShellLog::line("table insert-section " + std::to_string(section));
    pf::TableView& t = tableView();
    t.beginUpdates();
    t.insertSections({section}, pf::TableViewRowAnimation::Top);
    t.endUpdates();
}

void DocumentSourcesViewController::documentSourceAddedNotification(const pf::Notification& n)
{
    DocumentSourceList* list = documentSourceList();
    // The source is taken from the list, which names the item its current notification is about;
    // the notification object itself is not read.
    DocumentSource* source = list ? list->interestingDocumentSource() : nullptr;
    if (!source || m_isMovingRow || !isViewLoaded())
        return;
    // The index is used as the row within the section of the source's category. If either lookup
    // fails, the table is left as it is.
    const size_t row = list->indexOfItem(*source);
    const int section = sectionWithFileSourceCategory(source->category());
    if (row == DocumentSourceList::kNotFound || section == int(DocumentSourceList::kNotFound))
        return;
    (void)n;
    const pf::IndexPath path{section, int(row)};
    ShellLog::line("table insert-rows" + pathsText({path}));
    pf::TableView& t = tableView();
    t.beginUpdates();
    t.insertRowsAtIndexPaths({path}, pf::TableViewRowAnimation::Left);
    t.endUpdates();
}

void DocumentSourcesViewController::documentSourceItemWillBeRemovedNotification(const pf::Notification&)
{
    DocumentSourceList* list = documentSourceList();
    DocumentSource* source = list ? list->interestingDocumentSource() : nullptr;
    if (!source || m_isMovingRow)
        return;
    // The position has to be read now: once the item has left the list, neither its row nor, for
    // the last item of a category, its section could be found.
    const size_t row = list->indexOfItem(*source);
    const int section = sectionWithFileSourceCategory(source->category());
    if (row == DocumentSourceList::kNotFound || section == int(DocumentSourceList::kNotFound))
        return;
    if (!m_itemsBeingRemoved)
        m_itemsBeingRemoved.emplace();
    // Positions gather here until the "was removed" notification arrives, so several announced
    // removals can be animated in one update.
    m_itemsBeingRemoved->push_back(pf::IndexPath{section, int(row)});
}

void DocumentSourcesViewController::documentSourceWasRemovedNotification(const pf::Notification&)
{
    if (m_isMovingRow || !m_itemsBeingRemoved)
        return;
    const std::vector<pf::IndexPath> paths = std::move(*m_itemsBeingRemoved);
    // Moving the vector out leaves the optional engaged but drained, so it is reset explicitly.
    // This happens before the view check, so positions noted for an unloaded view are not applied
    // to a later table.
    m_itemsBeingRemoved.reset();
    if (!isViewLoaded())
        return;
    ShellLog::line("table delete-rows" + pathsText(paths));
    pf::TableView& t = tableView();
    t.beginUpdates();
    t.deleteRowsAtIndexPaths(paths, pf::TableViewRowAnimation::Left);
    t.endUpdates();
}

void DocumentSourcesViewController::documentSourceCategoryWillBeRemoved(const pf::Notification& n)
{
    const std::string category = categoryOf(n);
    if (category.empty())
        return;
    const int section = sectionWithFileSourceCategory(category);
    if (section == int(DocumentSourceList::kNotFound))
        return;
    if (!m_sectionsBeingRemoved)
        m_sectionsBeingRemoved.emplace();
    // A set is used, so a section announced twice is still deleted once, and the numbers come out
    // in ascending order.
    m_sectionsBeingRemoved->insert(section);
}

void DocumentSourcesViewController::documentSourceCategoryWasRemoved(const pf::Notification&)
{
    if (!m_sectionsBeingRemoved)
        return;
    const std::set<int> sections = std::move(*m_sectionsBeingRemoved);
    // As with the rows, the pending sections are cleared before the table is touched. A change
    // that arrives during the update then starts a fresh collection instead of adding to the one
    // in use.
    m_sectionsBeingRemoved.reset();
    if (!isViewLoaded())
        return;
    ShellLog::line("table delete-sections" + sectionsText(sections));
    pf::TableView& t = tableView();
    t.beginUpdates();
    t.deleteSections(sections, pf::TableViewRowAnimation::Fade);
    t.endUpdates();
}
