/*
 * Joins the cached attachment records, the mailbox on the server and the operations on picked rows
 * into one table screen. Rows come from the fetched results over the attachments context; each
 * context save that touches a listed record comes back through the controllerWillChangeContent
 * group of calls, which is where the table can follow it. The mailbox, the requests, the mailer,
 * the alerts and the folder chooser also answer through callbacks, so a running operation lives in
 * members between calls: the mode, the selection, the record being processed and the file being
 * written. Code that changes one of these has to keep the others in step.
 */
#pragma once
#include <string>
#include <vector>

#include "apps/mail/mailbox/RVMailboxRepository.h"
#include "apps/mail/relay/Mailer.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/attachments/AttachmentsListViewTableCell.h"
#include "apps/shell/attachments/AttachmentsStore.h"
#include "apps/shell/browser/FileListProtocols.h"
#include "apps/shell/browser/SelectFolderViewController.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"

// Forward declarations are enough here because these types appear only as pointers, references or
// Ref members; the implementation needs their full headers before it can use them.
class AttachmentsAccountPrefs;
class RootToolbarController;
class ToolbarController;
class RVLocalRepository;
class RVRepositoryItem;
class ZVActionSheet;
class ZVAlertView;
namespace pf {
class BarButtonItem;
class Toolbar;
} // namespace pf

// The list of the attachments mailbox: one row per attachment, those still
// on the server faded, those downloaded into the attachments folder in full,
// all of them records of the attachments cache followed through its fetched
// results. A tap opens a downloaded attachment, or downloads it first; the
// shared toolbar refreshes the list and starts the operations on a
// selection of rows.
class AttachmentsListViewController : public pf::ViewController,
                                      public SharedToolbarUser,
                                      public pf::TableViewDataSource,
                                      public pf::TableViewDelegate,
                                      public AttachmentsFetchedResultsDelegate,
                                      public AttachmentsListViewTableCellDelegate,
                                      public RVMailboxRepositoryDelegate,
                                      public pf::AlertViewDelegate,
                                      public pf::ActionSheetDelegate,
                                      public SelectFolderDelegate,
                                      public RVRequestDelegate,
                                      public ZVMailSenderDelegate
{
public:
    // The mode is exclusive: one operation at a time owns the selection. It is stored and passed
    // as a plain int, so the compiler does not reject a number outside this list.
    enum MultiSelectMode
    {
        kModeNone = 0,
        kModeCopy = 1,
        kModeDownload = 2,
        kModeDelete = 3,
        kModeSend = 4,
    };
    // The cell stacks three lines of text from its top edge in 20, 14 and 10 point fonts, which is
    // 44 points before line spacing. A lower row would soon cut off the file name and size.
    static constexpr double kRowHeight = 60;
    // Declared without a value, as are the two contexts below, so one source file has to define
    // each of them.
    static const char* const kCellReuseIdentifier; // "AttachmentsListViewTableCellReuseIdentifier"
    static const char16_t* const kReplaceContext;  // "kReplaceAttachmentsContext"
    static const char16_t* const kDeleteContext;   // "kDeleteAttachmentsContext"

    // The navigation delegate is kept as a raw pointer and is not kept alive by this class, so it
    // has to outlast its use here.
    AttachmentsListViewController(NavigationDelegate* navigationDelegate, bool deferredRefresh);
    ~AttachmentsListViewController() override;
    const char* className() const override { return "AttachmentsListViewController"; }
    bool deferredRefresh() const { return m_deferredRefresh; }
    NavigationDelegate* navigationDelegate() const { return m_navigationDelegate; }
    bool shouldPopToRoot() const { return true; }
    bool isRefreshing() const { return m_isRefreshing; }
    int attachmentsMultiSelectMode() const { return m_mode; }
    // Gives the live vector, not a copy. A caller that changes the selection or the mode while
    // walking it should take a copy first, as the iterators may not survive the change.
    const std::vector<pf::Ref<AttachmentsListItem>>& listOfSelectedItems() const { return m_selected; }
    // Also a reference to the member itself: copy the Ref to hold on to the record when the
    // operation may move to the next one meanwhile.
    const pf::Ref<AttachmentsListItem>& processingAttachmentsListItem() const { return m_processing; }
    // The result is a pointer, and m_fetched starts out empty, so callers have to allow for null.
    AttachmentsFetchedResults* fetchedResultsController();
    pf::TableView& tableView();
    // Dereferences m_mailbox without a check, so it may be called only once the mailbox exists.
    // The same holds for the toolbar controller below.
    RVMailboxRepository& rvMailboxRepository() { return *m_mailbox; }
    RootToolbarController& rootToolbarController() { return *m_rootToolbarController; }
    // The base toolbar's buttons: refresh, send, copy, download, delete.
    const std::vector<pf::Ref<pf::BarButtonItem>>& baseToolbarButtons() const { return m_baseButtons; }
    const pf::Ref<SelectFolderViewController>& folderChooser() const { return m_folderChooser; }
    const pf::Ref<RVRepositoryItem>& destinationDirectory() const { return m_destinationDirectory; }
    const pf::Ref<RVRequest>& uploadRequest() const { return m_uploadRequest; }
    const pf::Ref<Mailer>& mailer() const { return m_mailer; }
    // The last alert shown (the duplicate question among them).
    const pf::Ref<ZVAlertView>& shownAlert() const { return m_alert; }

    // The shared toolbar.
    bool wantsSharedToolbar() override { return true; }
    void setSharedToolbar(pf::Toolbar& toolbar) override;
    void updateToolbarButtons();
    // The screen no longer on top: the request is cancelled, no selection.
    void willResignTopOfNavController(pf::ViewController& navigation);

    void refreshList();
    // The sender is there only to fit the signature of a button action; the cast to void keeps the
    // compiler from warning about it before the refresh starts.
    void startRefreshListOfAttachments(pf::Object* sender) { (void)sender, refreshList(); }
    void setAttachmentsMultiSelectMode(int mode);
    void disableMultiSelectMode(pf::Object* sender);
    // A tap on a row, as outside and inside the multi-selection.
    void tapRow(int row);
    void tapDetailButton(int row);
    void cancelDownloading();

    // The operations on the picked rows: each start sets its mode; the
    // commits run it over the selection in the order of the picks.
    void startSendFilesOperation(pf::Object* sender);
    void startCopyFilesOperation(pf::Object* sender);
    void startDownloadFilesOperation(pf::Object* sender);
    void startDeleteFilesOperation(pf::Object* sender);
    void commitSendFilesOperation(pf::Object* sender);
    void commitCopyFilesOperation(pf::Object* sender);
    void commitDownloadFilesOperation(pf::Object* sender);
    void commitDeleteFilesOperation(pf::Object* sender);
    void handleDeleteFilesOperation();
    const pf::Ref<ZVActionSheet>& shownSheet() const { return m_sheet; }
    void cancelUploading();
    // Whether a record may be picked in the current mode.
    bool canSelect(const AttachmentsListItem& item) const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(pf::TableView& t) override;
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    // The fetched results know section 0 only and give null for another section or a row past the
    // end, so a path that has gone stale yields no record to fill the cell with.
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    bool tableViewCanEditRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    // The optional result leaves room for answering with no path, which in the UIKit pattern
    // followed here means that the row is not selected.
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    pf::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(pf::TableView& t,
                                                                         const pf::IndexPath& p) override;

    // Opens a group of changes from one save. The fetched results already hold the new list at
    // this point, so objectAtIndexPath answers with new rows, and the old positions are known only
    // from the paths passed to the next method.
    void controllerWillChangeContent(AttachmentsFetchedResults& controller) override;
    // Deletions come first, then insertions, then updates and moves. The old path is null for an
    // insertion and the new one for a deletion; a record going from row 5 to row 2 arrives as a
    // move with both. The paths point at locals of the sender and have to be copied to outlive the
    // call.
    void controllerDidChangeObject(AttachmentsFetchedResults& controller, AttachmentsListItem& item, ChangeType type,
                                   const pf::IndexPath* oldPath, const pf::IndexPath* newPath) override;
    // Closes the group. A save that changes no listed record sends none of the three calls, so an
    // opening call is matched by one closing call.
    void controllerDidChangeContent(AttachmentsFetchedResults& controller) override;

    // The cell asks this from its setEditing and remembers the answer. The mode therefore has to
    // be set before the rows enter editing, or they are greyed and marked by the rule of the
    // previous mode.
    bool attachmentsListViewTableCellCanBeSelected(AttachmentsListViewTableCell& cell) override;

    void mailboxCanceled(RVMailboxRepository& mailbox) override;
    void mailboxErrorOccured(RVMailboxRepository& mailbox, const ZVError& error) override;
    void mailboxListOfAttachmentsReceived(RVMailboxRepository& mailbox,
                                          const std::vector<pf::Ref<RVMailboxAttachment>>& attachments) override;
    void mailboxWillReceiveAttachment(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment) override;
    void mailboxAttachmentDataReceived(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment,
                                       const uint8_t* data, size_t size) override;
    void mailboxAttachmentReceived(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment) override;
    void mailboxAttachmentDeleted(RVMailboxRepository& mailbox, RVMailboxAttachment& attachment) override;

    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index) override;

    // The folder chooser of a copy.
    void selectFolderViewDidSelectFolderItem(SelectFolderViewController& view,
                                             const pf::Ref<RVRepositoryItem>& folder) override;
    void selectFolderViewDidCancel(SelectFolderViewController& view) override;
    void selectFolderViewDidDisappear(SelectFolderViewController& view) override;

    // The uploads and local moves of a copy.
    bool responds(const char* selector) const override;
    void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

    // The mailing of a send.
    void mailerStartedSending(Mailer& mailer) override;
    // Takes a whole percent, where requestProgressed takes a float fraction: 50 here corresponds
    // to 0.5 there.
    void mailerSendingProgress(Mailer& mailer, int percent) override;
    // The error is a pointer and can be null, unlike the error references of the mailbox and
    // request callbacks.
    void mailerFinishedSendingWithStatus(Mailer& mailer, const MailError* error) override;
    void mailerUserCancelled(Mailer& mailer) override;
    void mailerCloseDialog(Mailer& mailer) override;

private:
    pf::Ref<RVRequestDelegate> weakRequestDelegate();
    void showAlert(const char16_t* title, const std::u16string& message, const char16_t* button);
    void navigateToAttachmentsListItem(AttachmentsListItem& item);
    void downloadProcessingRecord();
    pf::Ref<RVRepositoryItem> itemToReplace(const AttachmentsListItem& item) const;
    void showReplaceAlertView(const pf::Ref<RVRepositoryItem>& existing);
    void deleteLocalAttachmentsListItemWithName(const std::u16string& name);
    void closeTemporaryFile(bool remove);
    bool finishDownloadIntoFolder();
    void saveContext();
    void continueDownloadFilesOperation();
    void continueDeleteFilesOperation();
    void finishDeleteFilesOperation();
    void scrollToProcessingRow();
    void startOperation(int mode, const pf::Ref<ToolbarController>& toolbar);
    void showSharedToolbarLater();
    pf::Ref<RVRepositoryItem> attachmentItem(const AttachmentsListItem& item) const;
    bool destinationIsRemote() const;
    size_t processingPosition() const;
    void copyFilesToRemoteRepository();
    void copyFileToRemoteRepositoryReplacing(const pf::Ref<RVRepositoryItem>& existing);
    void showUploadProgress();
    void continueCopyFilesToRemoteRepository();
    void moveFilesToLocalRepository();
    void moveFileToLocalRepositoryReplacing(const pf::Ref<RVRepositoryItem>& existing);
    void continueMoveFilesToLocalRepository();
    void nextCopyStep(bool remote);

    NavigationDelegate* m_navigationDelegate;
    bool m_deferredRefresh;
    bool m_isRefreshing = false;
    int m_mode = kModeNone;
    // Not owned. The fetched results keep a reference to the context and unregister from it in
    // their destructor, so the context has to be alive until m_fetched is gone.
    AttachmentsManagedObjectContext* m_context = nullptr;
    // Owned here, so its save observer goes away together with this controller and a later save
    // cannot reach a destroyed delegate through it.
    std::unique_ptr<AttachmentsFetchedResults> m_fetched;
    pf::Ref<RVMailboxRepository> m_mailbox;
    AttachmentsAccountPrefs* m_prefs = nullptr;
    // The reference keeps the object alive but not its row: once a deletion has been saved, the
    // record is detached from the context while it can still be read here.
    pf::Ref<AttachmentsListItem> m_processing;
    // Kept beside the isSelected flag of each record. The cell draws its mark from the flag, while
    // the operations run over this vector, so the two have to change together.
    std::vector<pf::Ref<AttachmentsListItem>> m_selected;
    RVLocalRepository* m_attachmentsRepository = nullptr;
    pf::Ref<RVRepositoryItem> m_attachmentsRootDirectoryItem, m_destinationDirectory;
    pf::Ref<pf::TableView> m_tableView;
    // Null until a toolbar has been handed in, and never owned, as the toolbar is shared with
    // other screens.
    pf::Toolbar* m_sharedToolbar = nullptr;
    pf::Ref<RootToolbarController> m_rootToolbarController;
    std::vector<pf::Ref<pf::BarButtonItem>> m_toolbarItems;
    std::vector<pf::Ref<pf::BarButtonItem>> m_baseButtons;
    pf::Ref<pf::BarButtonItem> m_refreshButton;
    pf::Ref<SelectFolderViewController> m_folderChooser;
    pf::Ref<RVRequest> m_uploadRequest;
    // The local move running (its report goes on with the batch).
    pf::Ref<RVRequest> m_moveRequest;
    pf::Ref<Mailer> m_mailer;
    // The item the duplicate question offers to replace.
    pf::Ref<RVRepositoryItem> m_itemToReplace;
    pf::Ref<ZVAlertView> m_alert;
    pf::Ref<ZVActionSheet> m_sheet;
    // The download being written: a private file beside the attachments.
    int m_currFile = -1;
    // Kept apart from the open file because closing a file does not remove it; closeTemporaryFile
    // is told which of the two is wanted.
    std::string m_tempPath;
    // Unsigned 64 bits, so files over 4 GiB do not wrap the count. The size in a record is signed
    // and optional, so a comparison has to deal with a missing or negative value first.
    uint64_t m_written = 0;
    bool m_writeFailed = false;
};
