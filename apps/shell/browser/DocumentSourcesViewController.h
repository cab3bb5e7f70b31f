#pragma once
#include <optional>
#include <set>
#include <vector>

#include "apps/shell/browser/DocumentSourcesBaseController.h"
#include "apps/shell/browser/EditRVAccountController.h"
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"
#include "platform/controls/PfAlertView.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {
class BarButtonItem;
}
class AccountDocumentSource;
class CustomDocumentSource;
class RVMailboxRepository;

// The root screen of the file manager: the accounts, the mail attachments
// and the local documents in sections, animated as the list changes.
// Outside edit mode a row opens its source. In edit mode the local
// documents give way to "Add Account"; accounts open their editor, move
// among themselves and are deleted; the mail-attachments account opens
// its editor and is deleted after a confirmation (its received
// attachments go with it). Its "editing" is observable; its edit button
// reads "Edit" or "Done" and toggles the mode. Main thread.
class DocumentSourcesViewController : public DocumentSourcesBaseController,
                                      public EditRVAccountDelegate,
                                      public EditAttachmentsAccountDelegate,
                                      public pf::ActionSheetDelegate
{
public:
    static constexpr const char* kAddItemReuseID = "AddItemReuseID";

    DocumentSourcesViewController();
    ~DocumentSourcesViewController() override;
    const char* className() const override { return "DocumentSourcesViewController"; }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    void setDocumentSourceList(const pf::Ref<DocumentSourceList>& list) override;

    bool isEditing() const { return m_editing.get(); }
    void setEditing(bool editing, bool animated);
    pf::Observable<bool>& editing() { return m_editing; }
    const pf::Ref<pf::BarButtonItem>& editButtonItem();
    const pf::Ref<CustomDocumentSource>& addAccountItem() const { return m_addAccountItem; }
    bool isMovingRow() const { return m_isMovingRow; }
    AccountDocumentSource* accountDocumentSourceToEdit() const { return m_accountDocumentSourceToEdit; }

    // Unknown past the categories in use answers no source.
    pf::Ref<DocumentSource> listItemAtIndexPath(const pf::IndexPath& path) const override;

    // The account workflow.
    void editAccountDetailsAtIndexPath(const pf::IndexPath& path);
    void createNewRVAccount(pf::Object* sender);
    void createAccountForSelectedRow(pf::Object* sender) { createNewRVAccount(sender); }
    void editAttachmentsAccount();
    void createAttachmentsAccount();
    // Asks first (the attachments go too); the answer deletes or keeps.
    void confirmDeleteAttachmentsAccount();
    // Every received attachment, the folder's contents, the blocked
    // addresses at the relay and the stored account.
    void deleteAttachmentsAccount();
    // The attachments folder removed (links as links, nothing outside it)
    // and made again, empty. A failure is ignored.
    static void removeAttachmentsFolder();

    bool responds(const char* selector) const override;
    void editRVAccountWillEndWihtAcceptance(pf::ViewController& editor, bool accepted, bool animated) override;
    void editAttachmentsAccountButtonClicked(EditAttachmentsAccountController& editor, bool accepted) override;
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index) override;

    int numberOfSectionsInTableView(pf::TableView& t) override;
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    pf::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(pf::TableView& t,
                                                                       const pf::IndexPath& p) override;
    bool tableViewCanEditRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    bool tableViewCanMoveRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    pf::IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(
        pf::TableView& t, const pf::IndexPath& from, const pf::IndexPath& proposed) override;
    void tableViewMoveRowAtIndexPathToIndexPath(pf::TableView& t, const pf::IndexPath& from,
                                                const pf::IndexPath& to) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(pf::TableView& t, pf::TableViewCellEditingStyle s,
                                                      const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    // The list's notifications.
    void documentSourceCategoryAddedNotification(const pf::Notification& n);
    void documentSourceAddedNotification(const pf::Notification& n);
    void documentSourceItemWillBeRemovedNotification(const pf::Notification& n);
    void documentSourceWasRemovedNotification(const pf::Notification& n);
    void documentSourceCategoryWillBeRemoved(const pf::Notification& n);
    void documentSourceCategoryWasRemoved(const pf::Notification& n);

protected:
    void stopObservingList() override;

private:
    void presentOnRoot(const pf::Ref<pf::ViewController>& controller, const char* name);
    void dismissOnRoot(bool animated);
    void hideToolbar(bool animated);
    void showToolbar(bool animated);

    bool m_isMovingRow = false;
    std::optional<std::vector<pf::IndexPath>> m_itemsBeingRemoved;
    std::optional<std::set<int>> m_sectionsBeingRemoved;
    AccountDocumentSource* m_accountDocumentSourceToEdit = nullptr;
    pf::Ref<CustomDocumentSource> m_addAccountItem;
    pf::Observable<bool> m_editing{false};
    pf::Ref<pf::BarButtonItem> m_editButton;
    std::vector<pf::NotificationCenter::TokenRef> m_observations;
    pf::Ref<pf::ViewController> m_modal;
    pf::Ref<pf::View> m_sheet;
    pf::Ref<RVMailboxRepository> m_mailbox;
};
