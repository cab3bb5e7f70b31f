#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/browser/DummyFileListItem.h"
#include "apps/shell/browser/FileListProtocols.h"
#include "apps/shell/browser/FileListViewTableCell.h"
#include "apps/shell/browser/SelectFolderViewController.h"
#include "apps/shell/custody/CopyFilesCustodian.h"
#include "apps/mail/relay/Mailer.h"
#include "apps/shell/helpers/ZVKqueue.h"
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"

namespace pf {
class BarButtonItem;
class Toolbar;
} // namespace pf
class MultiSelectToolbarItemsCtlr;

// The screen of one folder of a repository: a table of one section, one
// row per item (folders and files mixed, sorted by name ignoring case)
// with its icon, name, date and size, filled from the repository's answer
// to a contents request made each time the shell is about to show the
// screen. It fills the shared bottom toolbar (new document, add folder,
// send, copy or move, delete, enabled once the contents are in), puts the
// file-transfer button on the navigation bar, opens a tapped item through
// its navigation delegate (a remote file re-read first, every touch
// blocked meanwhile), shows details, adds a folder (or, for the folder
// chooser's save-as, a file) through a placeholder row whose name its
// file-list delegate then creates, follows its folder on disk and closes
// itself when the folder goes. Main thread.
class FileListViewController : public pf::ViewController,
                               public pf::TableViewDataSource,
                               public pf::TableViewDelegate,
                               public pf::TextFieldDelegate,
                               public RVRequestDelegate,
                               public FileListAbilities,
                               public FileListViewTableCellDelegate,
                               public SharedToolbarUser,
                               public ZVKqueueDelegate,
                               public pf::AlertViewDelegate,
                               public pf::ActionSheetDelegate,
                               public SelectFolderDelegate,
                               public CopyFilesCustodianDelegate,
                               public ZVMailSenderDelegate,
                               public RVMailboxRepositoryDelegate
{
public:
    // Bar button identifiers of barButtonWithID.
    enum BarButtonID
    {
        kAddFolderButton = 0,
        kNewDocumentButton = 1,
        kCopyButton = 2,
        kSendMailButton = 3,
        kTrashButton = 4,
        kFlexibleSpaceButton = 5,
    };
    enum RefreshState
    {
        kNotRefreshed = 0,
        kRefreshInProgress = 1,
        kRefreshed = 2,
    };
    static constexpr double kRowHeight = 52;
    static const char* const kRefreshContentContext; // "RefreshContent"
    static const char* const kRefreshItemContext;    // "RefreshItem"
    static const char* const kDeleteFilesContext;    // "kDeleteFilesContext"
    static const char16_t* const kAddItemOperation;  // "AddItemOperation"
    static const char16_t* const kEnterMultiselectModeOperation; // "EnterMultiselectModeOperation"
    static const char16_t* const kDeleteFilesOperation;          // "DeleteFilesOperation"
    static const char16_t* const kCopyingFilesOperation;         // "CopyingFilesOperation"
    static const char16_t* const kSendFilesOperation;            // "SendFilesOperation"
    // The multi-select modes.
    enum MultiSelectMode
    {
        kMultiSelectNone = 0,
        kMultiSelectCopy = 1,
        kMultiSelectDelete = 2,
        kMultiSelectSend = 3,
    };

    // Hears every request report.
    bool responds(const char*) const override { return true; }

    FileListViewController(const pf::Ref<RVRepositoryItem>& folder, NavigationDelegate* navigationDelegate);
    ~FileListViewController() override;
    static pf::Ref<FileListViewController> initForDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                            NavigationDelegate* navigationDelegate);
    const char* className() const override { return "FileListViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // -- What the shell and the folder chooser set and ask. ------------------
    void setFileListDelegate(FileListDelegate* delegate) { m_fileListDelegate = delegate; }
    FileListDelegate* fileListDelegate() const { return m_fileListDelegate; }
    NavigationDelegate* navigationDelegate() const { return m_navigationDelegate; }
    const pf::Ref<RVRepositoryItem>& directoryItem() const override { return m_directoryItem; }
    // The rows' items in display order (the placeholder row not among them).
    const std::vector<pf::Ref<FileListItem>>& items() const { return m_directoryContents; }
    bool isAddingItem() const override { return m_isAddingItem; }
    bool isAdding() const { return m_isAddingItem; }
    bool canAddFolder() const override { return true; }
    bool isLocalFolder() const override;
    bool contentWasRefreshed() const override { return m_refreshState == kRefreshed; }
    int refreshState() const { return m_refreshState; }
    bool wantsSharedToolbar() override { return true; }
    void setSharedToolbar(pf::Toolbar& toolbar) override;
    pf::Toolbar* sharedToolbar() const { return m_sharedToolbar; }
    bool shouldPopToRoot() const { return !m_isAddingItem; }
    void setShouldHideActivity(bool hide);
    bool shouldHideActivity() const { return m_shouldHideActivity; }
    bool shouldShowFileTransferSettingsButton() const { return m_shouldShowFileTransferSettingsButton; }
    void setShouldShowFileTransferSettingsButton(bool show) { m_shouldShowFileTransferSettingsButton = show; }
    const std::vector<std::string>& selectableItemUTIs() const { return m_selectableItemUTIs; }
    bool isAnimationInProgress() const;
    bool viewAppeared() const { return m_viewAppeared; }
    bool mustCloseSelf() const { return m_mustCloseSelf; }
    pf::TableView& tableView();
    pf::BarButtonItem& fileTransferButton();
    const pf::Ref<DummyFileListItem>& addItemPlaceholder() const { return m_addItemPlaceholder; }
    pf::TextField* editingTextField() const { return m_editingTextField.get(); }
    // Told when contentWasRefreshed or isAddingItem may have changed (the
    // folder chooser follows them).
    void setChangeObserver(std::function<void()> observer) { m_changeObserver = std::move(observer); }
    // An add button of the screen's own (none unless one is given).
    void setAddButton(const pf::Ref<pf::BarButtonItem>& button) { m_addButton = button; }
    // The folder's path on disk; for a remote folder "remote:ID:URI".
    std::string viewDirectory() const;
    bool shouldRefreshContent() const;

    // -- Table. ----------------------------------------------------------------
    int numberOfSectionsInTableView(pf::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    bool tableViewCanEditRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    pf::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override
    {
        return pf::TableViewCellEditingStyle::None;
    }
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    // -- Shared by the screen's parts. ------------------------------------------
    // The item at a row (none out of range, and for the placeholder row).
    pf::Ref<FileListItem> fileListItemAtIndex(size_t index) const;
    bool fileListItemIsSelectable(const pf::Ref<FileListItem>& item);
    bool canDeleteDirectories() const;
    bool canDeleteFiles() const;
    void sortDirectoryContents();
    bool fileListViewTableCellCanBeSelected(FileListViewTableCell& cell) override;

    // -- Toolbar and buttons. ----------------------------------------------------
    pf::Ref<pf::BarButtonItem> barButtonWithID(int identifier);
    std::vector<pf::Ref<pf::BarButtonItem>> sharedToolbarItems();
    void resetSharedToolbar();
    void updateToolbarButtons();
    void resetRightButtonItem();
    void createNewDocument(pf::Object* sender);
    void showFileTransfers(pf::Object* sender);
    // The multi-file operations: each button enters its picking mode (the
    // table edits, every row shows its mark, the toolbar shows the
    // operation's button with the count and Cancel, back is blocked).
    void startCopyFilesOperation(pf::Object* sender);
    void startSendFilesOperation(pf::Object* sender);
    void startDeleteFilesOperation(pf::Object* sender);

    // -- Multi-select. -------------------------------------------------------------
    int multiSelectMode() const { return m_multiSelectMode; }
    MultiSelectToolbarItemsCtlr* multiSelectToolbarItems() const { return m_multiSelectToolbarItems.get(); }
    void enterMultiselectMode(pf::Object* sender);
    void leaveMultiselectMode();
    // The Cancel button; during a toolbar animation it acts 0.5 s later.
    void cancelMultiselectMode(pf::Object* sender);
    // The operations stack's cancel while picking: the block runs once the
    // mode has been left.
    void exitMultiselectMode(std::function<void()> finish);
    void completeMultiFileAction();
    void deselectAllItems();
    void initSelectedFilesQueue();
    uint16_t selectedItemsCount() const;
    bool isDirectorySelected() const;
    const std::vector<pf::Ref<FileListItem>>& selectedItems() const { return m_selectedItems; }

    // -- Delete: the confirmation sheet, then one item after the other. --------
    void deleteFiles(pf::Object* sender);
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index) override;
    void handleDeleteFiles();
    void deleteNextFile();
    void finishDeleteFiles();
    void progressDialogWantsCancelDelete();
    void abortDeleteOperation(std::function<void()> finish);

    // -- Copy or move and send. ---------------------------------------------------
    void copyFiles(pf::Object* sender);
    void sendSelectedFiles();
    SelectFolderViewController* folderChooser() const { return m_folderChooser.get(); }
    CopyFilesCustodian* copyFilesCustodian() const { return m_copyFilesCustodian.get(); }
    void selectFolderViewDidSelectFolderItem(SelectFolderViewController& view,
                                             const pf::Ref<RVRepositoryItem>& folder) override;
    void selectFolderViewDidCancel(SelectFolderViewController& view) override;
    void selectFolderViewDidDisappear(SelectFolderViewController& view) override;
    void showToolbarAgain();
    void startCopyingFiles();
    void cancelCopyFilesOperation();
    void abortCopyOperation(std::function<void()> finish);
    void copyFilesCustodianDidBeginCopyOperation(CopyFilesCustodian& c) override;
    void copyFilesCustodianWillCopyItem(CopyFilesCustodian& c, const pf::Ref<RVRepositoryItem>& item,
                                        const pf::Ref<RVRepositoryItem>& destination) override;
    void copyFilesCustodianCopyOperationProgressed(CopyFilesCustodian& c, float fraction) override;
    void copyFilesCustodianDidCopyItem(CopyFilesCustodian& c, const pf::Ref<RVRepositoryItem>& item,
                                       const pf::Ref<RVRepositoryItem>& destination, bool replacing,
                                       const pf::Ref<RVRepositoryItem>& dstItem) override;
    void copyFilesCustodianFailedToCopyItem(CopyFilesCustodian& c, const pf::Ref<RVRepositoryItem>& item,
                                            const ZVError& error) override;
    void copyFilesCustodianFinishedCopyOperation(CopyFilesCustodian& c) override;
    void copyFilesCustodianCancelledCopyOperation(CopyFilesCustodian& c) override;
    Mailer* mailer() const { return m_mailer.get(); }
    void abortSendingMailOperation(std::function<void()> finish);
    void mailerStartedSending(Mailer& mailer) override;
    void mailerSendingProgress(Mailer& mailer, int percent) override;
    void mailerFinishedSendingWithStatus(Mailer& mailer, const MailError* error) override;
    void mailerUserCancelled(Mailer& mailer) override;
    void mailerCloseDialog(Mailer& mailer) override;
    // The one cancelable request in flight.
    void startCancelableRequest(const pf::Ref<RVRequest>& request);

    // -- Refreshing and opening. -----------------------------------------------
    void refreshContent(pf::Object* sender);
    void setContentFromRefresh(const std::vector<pf::Ref<RVRepositoryItem>>& items);
    void refreshItemAtIndex(int row);
    void beginRefreshContentTask();
    void endRefreshContentTask();
    int refreshContentBackgroundTaskCounter() const { return m_refreshContentBackgroundTaskCounter; }

    // -- Adding. ------------------------------------------------------------------
    void addFolder(pf::Object* sender) override;
    void addItemWithNameOfTypeSaveAsMode(const std::u16string& name, const std::string& type,
                                         bool saveAsMode) override;
    // The shell's: an add that a script starts (the button's path).
    void beginAddOperation() { addFolder(nullptr); }
    void finishAddOperation(const pf::Ref<FileListItem>& item) override;
    void cancelAddOperation() override;
    void cancelAddOperationWithFinishBlock(std::function<void()> finish);
    void cancelAddFolder(pf::Object* sender);
    bool nameIsValidForNewItem(const std::u16string& name);
    void willResignTopOfNavController(pf::ViewController& navigationController);

    bool textFieldShouldBeginEditing(pf::TextField& field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field, size_t location,
                                                                 size_t length,
                                                                 const std::u16string& replacement) override;
    bool textFieldShouldReturn(pf::TextField& field) override;
    bool textFieldShouldEndEditing(pf::TextField& field) override;
    void textFieldDidEndEditing(pf::TextField& field) override;

    // -- Reports. ------------------------------------------------------------------
    void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void zvKqueueReceivedEventWithFlagsForPath(ZVKqueue& queue, uint32_t flags, const std::string& path) override;
    void handleFileListItemNameChanged(const pf::Notification& notification);
    void handleViewWillAppear(const pf::Notification& notification);
    // The name alert has gone: the name field takes the keys again.
    void alertViewDidDismissWithButtonIndex(pf::AlertView& alert, int index) override;

private:
    // A delete request's end: 0 done, 1 failed, 2 cancelled.
    void deleteRequestEnded(int outcome);
    void setRefreshState(int state);
    void setIsAddingItem(bool adding);
    void handleFinishedRequest(RVRequest& request);
    void resetAfterAddFolder();
    void beginCancelAddOperation();
    void finishCancelAddOperation();
    void showAlert(const std::u16string& title, const std::u16string& message);
    void blockTouches(bool blocked);
    // Rows of the table: the placeholder first while adding.
    size_t placeholderRows() const { return m_addItemPlaceholder ? 1 : 0; }
    void flashRow(int row, int count);
    void willStartToolbarAnimation();
    // The navigation bar shows the items as they are now.
    void navigationItemsChanged();

    pf::Ref<RVRepositoryItem> m_directoryItem;
    std::vector<pf::Ref<FileListItem>> m_directoryContents;
    FileListDelegate* m_fileListDelegate = nullptr;
    bool m_isAddingItem = false;
    // A contents answer came while a name was typed and was dropped: the
    // list reads the folder again once the add has ended.
    bool m_contentsDroppedWhileAdding = false;
    NavigationDelegate* m_navigationDelegate;
    bool m_shouldShowFileTransferSettingsButton = true;
    bool m_shouldHideActivity = false;
    std::vector<std::string> m_selectableItemUTIs;
    std::vector<pf::Ref<FileListItem>> m_tempContents;
    pf::Ref<RVRequest> m_currentCancelableRequest;
    std::optional<pf::IndexPath> m_movedItemIndexPath;
    std::unique_ptr<ZVKqueue> m_zvKqueue;
    int m_multiSelectMode = 0;
    std::function<void()> m_changeObserver;
    pf::Ref<SelectFolderViewController> m_folderChooser;
    pf::Ref<CopyFilesCustodian> m_copyFilesCustodian;
    std::optional<pf::IndexPath> m_copyStartIndexPath;
    pf::Ref<Mailer> m_mailer;
    bool m_sendFilesFinished = true;
    pf::Ref<MultiSelectToolbarItemsCtlr> m_multiSelectToolbarItems;
    std::vector<pf::Ref<FileListItem>> m_selectedItems;
    std::vector<pf::Ref<FileListItem>> m_itemsToRemoveFromList;
    bool m_operationCanceled = false;
    pf::Application::BackgroundTaskIdentifier m_deleteFilesIdentifier = pf::Application::kInvalidBackgroundTask;
    std::function<void()> m_abortDeleteFinishBlock;
    std::function<void()> m_leaveMultiselectModeFinishBlock;
    pf::Ref<DummyFileListItem> m_addItemPlaceholder;
    pf::Ref<pf::TableView> m_tableView;
    pf::Ref<pf::BarButtonItem> m_addButton;
    pf::Toolbar* m_sharedToolbar = nullptr;
    bool m_mustCloseSelf = false;
    bool m_viewAppeared = false;
    pf::Application::BackgroundTaskIdentifier m_refreshFileIdentifier = pf::Application::kInvalidBackgroundTask;
    pf::Application::BackgroundTaskIdentifier m_refreshContentIdentifier = pf::Application::kInvalidBackgroundTask;
    int m_refreshState = kNotRefreshed;
    int m_refreshingItemID = 0;
    pf::Ref<pf::TextField> m_editingTextField;
    double m_lastToolbarAnimation = 0;
    pf::Ref<pf::BarButtonItem> m_fileTransferButton;
    int m_refreshContentBackgroundTaskCounter = 0;
    std::function<void()> m_cancelAddFolderFinishBlock;
    pf::NotificationCenter::TokenRef m_nameChangedToken;
    pf::NotificationCenter::TokenRef m_willShowToken;
    // The items this screen put on the shared toolbar.
    std::vector<pf::Ref<pf::BarButtonItem>> m_toolbarItems;
    pf::Ref<pf::BarButtonItem> m_cancelAddItem;
    bool m_showingNameAlert = false;
    bool m_suspendedForNameAlert = false;
    bool m_cancellingAdd = false;
};
