#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/mail/mailbox/RVMailboxRepository.h"
#include "apps/shell/attachments/AttachmentsAccountPrefs.h"
#include "apps/shell/utils/gui/UITokenTableViewCell.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"

class EditAttachmentsAccountController;
class NavBarVisibilityController;
class ZVAlertView;
class UILabelledView;
namespace pf {
class BarButtonItem;
class NavigationBar;
class Timer;
} // namespace pf

// Told how the account editor ended: YES after a completed save, NO after
// Cancel. The owner dismisses the editor and stores the settings.
class EditAttachmentsAccountDelegate
{
public:
    virtual ~EditAttachmentsAccountDelegate() = default;
    virtual void editAttachmentsAccountButtonClicked(EditAttachmentsAccountController& editor, bool completed) = 0;
};

// The screen on which the user enters the account's addresses as tokens.
// Save registers the whole list with the mailbox, then blocks the addresses
// that were removed, then hands the new list to the settings (not stored:
// the owner stores them) and tells the owner. Every address is checked
// before any request goes out.
class EditAttachmentsAccountController : public pf::ViewController,
                                         public pf::TableViewDataSource,
                                         public pf::TableViewDelegate,
                                         public UITokenTableViewCellDelegate,
                                         public RVMailboxRepositoryDelegate
{
public:
    // The time the verified list stays shown before the owner is told.
    static constexpr double kVerifiedPause = 0.75;

    EditAttachmentsAccountController(const pf::Ref<AttachmentsAccountPrefs>& prefs,
                                     EditAttachmentsAccountDelegate* delegate);
    ~EditAttachmentsAccountController() override;
    const char* className() const override { return "EditAttachmentsAccountController"; }

    const pf::Ref<AttachmentsAccountPrefs>& attachmentsAccountPrefs() const { return m_prefs; }
    bool hidesModalControls() const { return m_hidesModalControls; }
    void setHidesModalControls(bool hides);
    bool editAttachments() const { return m_editAttachments; }
    void setEditAttachments(bool edit) { m_editAttachments = edit; }
    RVMailboxRepository& rvMailboxRepository() { return *m_mailbox; }
    UITokenTableViewCell& emailsTokenTableViewCell();
    pf::BarButtonItem& saveButton();
    pf::NavigationBar& navigationBar();
    bool deleteAddressesInProgress() const { return m_deleteAddressesInProgress; }
    const std::u16string& prompt() const { return m_prompt; }
    // The last alert the editor showed (kept to be answered).
    const pf::Ref<ZVAlertView>& shownAlert() const { return m_alert; }
    void setEditorTitle(const std::u16string& title);
    void setPrompt(const std::u16string& prompt);

    void onSave(pf::Object* sender);
    void onCancel(pf::Object* sender);
    // The list verified: "Account verified", the settings take the tokens,
    // and the owner hears YES after the pause.
    void completeEditing();
    // A completed save (as completeEditing) and Cancel, for the owner's
    // scripts.
    void complete() { completeEditing(); }
    void cancel() { onCancel(nullptr); }

    // The address rule of the editor.
    static bool isValidAddress(const std::u16string& text);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Table: one section with the token cell, the help text as its footer.
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    pf::Ref<pf::View> tableViewViewForFooterInSection(pf::TableView& t, int section) override;
    double tableViewHeightForFooterInSection(pf::TableView& t, int section) override;
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    // The token cell.
    bool responds(const char* selector) const override;
    bool isTockenCellTextValid(UITokenTableViewCell& cell) override;
    void tokenCellValidateNewText(UITokenTableViewCell& cell, const std::u16string& text) override;
    void textDidAdded(UITokenTableViewCell& cell) override;
    void textDidRemoved(UITokenTableViewCell& cell) override;
    void tokenCellSizeDidChange(UITokenTableViewCell& cell) override;

    // The mailbox.
    void mailboxAddressesRegistered(RVMailboxRepository& mailbox, const std::vector<std::u16string>& a) override;
    void mailboxAddressesBlocked(RVMailboxRepository& mailbox, const std::vector<std::u16string>& a) override;
    void mailboxErrorOccured(RVMailboxRepository& mailbox, const ZVError& error) override;
    void mailboxStatusReceived(RVMailboxRepository& mailbox, bool ok) override { (void)mailbox, (void)ok; }

private:
    void setBarItemsEnabled(bool enabled);
    void hideProgressView();
    void fitFooterToHelpText();
    void showInvalidAddressAlert();
    void showAlert(const char16_t* title, const char16_t* message);

    pf::Ref<AttachmentsAccountPrefs> m_prefs;
    EditAttachmentsAccountDelegate* m_delegate;
    pf::Ref<RVMailboxRepository> m_mailbox;
    pf::Ref<NavBarVisibilityController> m_navBarController;
    pf::Ref<pf::TableView> m_tableView;
    pf::Ref<UITokenTableViewCell> m_tokenCell;
    pf::Ref<pf::BarButtonItem> m_saveButton, m_cancelButton;
    pf::Ref<UILabelledView> m_labelledView;
    pf::Ref<pf::NavigationBar> m_navigationBar;
    pf::Ref<pf::View> m_progressView;
    pf::Ref<pf::Timer> m_pause;
    pf::Ref<ZVAlertView> m_alert;
    std::u16string m_prompt;
    bool m_hidesModalControls = false;
    bool m_editAttachments = false;
    bool m_deleteAddressesInProgress = false;
    bool m_saving = false;
};
