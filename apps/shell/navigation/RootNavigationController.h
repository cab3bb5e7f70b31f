#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/kit/document/ZVViewerProtocols.h"
#include "apps/shell/custody/DocumentWarden.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/neighbours/FileManagerScreens.h"
#include "apps/mail/relay/Mailer.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/ui/PfApplication.h"

class ZelvaneAppWindowController;
class ImagePicker;
class ZVViewController;
class ZVActionSheet;

// The navigation stack of the whole application (the welcome screen at its
// root, folders, details and attachment lists above it) and the shell's
// side of the document viewers: a chosen file is taken into custody by a
// DocumentWarden, downloaded with the progress dialog when it is remote,
// shown by the viewer registered for its type (the web-based preview for
// other types) slid in full screen, stepped to the next or previous file of
// its folder, saved in place or under a new name, and closed; what reopens
// it after a relaunch is kept in the user defaults after every step.
// Navigation and viewers are in RootNavigationController.cpp; saving, the
// progress dialog, long operations, new documents and folders and the
// mail's feedback in RootNavigationSaving.cpp.
class RootNavigationController : public pf::NavigationController,
                                 public pf::NavigationControllerDelegate,
                                 public NavigationDelegate,
                                 public ZVApplicationInterfaceProtocol,
                                 public FileListDelegate,
                                 public RVRequestDelegate,
                                 public DocumentWardenDelegate,
                                 public SaveAsViewDelegate,
                                 public ZVMailSenderDelegate,
                                 public ProgressCancelDelegate,
                                 public pf::AlertViewDelegate,
                                 public pf::ActionSheetDelegate
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    // Posted before and after a controller is shown, with it under the
    // user-info key "NavControllerThatWillShow".
    static const char* const kWillShowNotification; // "RootNavWillShowController"
    static const char* const kDidShowNotification;  // "RootNavDidShowController"
    static const char16_t* const kViewControllerBeingShown;
    // The restore protocol's user defaults.
    static const char16_t* const kRestoreStateInfoKey;   // "RestoreStateDictionaryDefaultsKey"
    static const char16_t* const kIsRestoringStateKey;   // "RestoreStateIsRestoringKey"
    static const char16_t* const kViewerIsDirtyKey;      // "DocumentViewerIsDirty"
    // Contexts of the sheets and alerts.
    static const char16_t* const kCloseSheetContext;     // "DocumentViewerCloseSheet"
    static const char16_t* const kFileConversionContext; // "kFileConversionRequired"
    static const char16_t* const kFileChangedContext;    // "kFileChangedByAnotherProgram"
    static const char16_t* const kNewDocumentContext;    // "kAddNewDocumentContext"
    static constexpr int kMaxSheetNameLength = 255;

    enum ProgressState
    {
        ProgressNone = 0,
        ProgressDownload = 2,
        ProgressAddFolder = 3,
        ProgressSaveInPlace = 4,
        ProgressSaveAs = 5,
    };

    RootNavigationController(const pf::Ref<pf::ViewController>& root, ZelvaneAppWindowController& window);
    ~RootNavigationController() override;
    const char* className() const override { return "RootNavigationController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // -- The navigation stack: the top controller is told first. ------------
    bool pushViewController(const pf::Ref<pf::ViewController>& controller, bool animated);
    pf::Ref<pf::ViewController> popViewControllerAnimated(bool animated) override;
    std::vector<pf::Ref<pf::ViewController>> popToViewController(pf::ViewController& controller, bool animated);
    // Also forgets the folder listing.
    std::vector<pf::Ref<pf::ViewController>> popToRootViewControllerAnimated(bool animated);
    void navigationControllerWillShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                            bool animated) override;
    void navigationControllerDidShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                           bool animated) override;
    // The controller the will-show notification being posted announces
    // (null outside the post).
    pf::ViewController* viewControllerBeingShown() const { return m_beingShown; }

    // -- Navigation (the file manager's screens call these). -----------------
    bool navigateToFileListItem(const pf::Ref<FileListItem>& item, bool animated) override;
    bool navigateToFileListItemNumber(int index, const std::vector<pf::Ref<FileListItem>>* contents,
                                      bool animated) override;
    bool navigateToDirectory(const pf::Ref<RVRepositoryItem>& folder) override;
    bool navigateToRepository(RVRepository* repository);
    bool navigateToAttachmentsWithDeferredRefresh(bool deferredRefresh);
    bool viewFileDetails(const pf::Ref<FileListItem>& item) override;
    void viewAttachmentDetails(const pf::Ref<AttachmentsListItem>& attachment) override;
    void displayPromptMessage(const std::u16string& text, double timeout) override;
    void resetPrompt();
    void setCanNavGoBack(bool canGoBack) override;
    bool canNavGoBack() override;
    void navigateBack();
    // A double tap on a navigation bar.
    void navigateToRoot();

    // -- Documents. ------------------------------------------------------------
    void previewFileListItem(const pf::Ref<FileListItem>& item);
    void openDocumentAtURL(const std::u16string& url);
    void presentViewerForDocumentWarden(const pf::Ref<DocumentWarden>& warden);
    pf::Value viewerParametersForDocumentWarden(DocumentWarden& warden);
    void presentViewController(const pf::Ref<pf::ViewController>& viewer, const pg::Rect& frame);
    void releaseModalPreviewController();
    bool isPreviewing() const { return m_viewer != nullptr; }
    bool isFullscreenDocumentViewerVisible() const { return m_viewer != nullptr; }
    void returnFromFullScreenController();
    void slideOutAnimationEnded();
    pf::ViewController* viewer() const { return m_viewer.get(); }
    // The file list under the open viewer read its folder again: the
    // viewer's previous and next buttons follow what the folder holds now.
    void folderListingChanged(FileListViewController& list);
    const pf::Ref<DocumentWarden>& documentWarden() const { return m_warden; }
    const std::vector<pf::Ref<FileListItem>>* folderContents() const
    {
        return m_hasFolderContents ? &m_folderContents : nullptr;
    }
    int currentFolderItemNumber() const { return m_currentFolderItemNumber; }

    // -- Restore after relaunch. -----------------------------------------------
    void restoreState();
    bool needsStateRestored() const;
    bool isDocumentNeedSaving() const;
    // The open document's load, save or export is under way (a dialog on
    // screen, such as the Save As screen, is none).
    bool isFileProcessingInProgress() const;
    void saveRestoreStateInfo();
    void clearRestoreFlag();
    void applicationWillTerminate() { clearRestoreFlag(); }
    bool isRestoring() const { return m_restoring; }
    // The process ends without any callback (killed): the document's
    // custody is left as it is, as after a crash.
    void endWithProcess();

    // -- Rotation. ----------------------------------------------------------------
    bool rotationIsAllowed() const { return m_disallowRotationCounter == 0; }
    void disallowRotation() { ++m_disallowRotationCounter; }
    void allowRotation()
    {
        if (m_disallowRotationCounter)
            --m_disallowRotationCounter;
    }
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    // The platform's rotation calls, passed on to the open viewer.
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;
    // A preview screen pushed on the stack was cancelled: it goes.
    void previewWasCancelled(pf::ViewController& controller);

    // -- The application interface of the viewers. ------------------------------
    pf::Ref<pf::Object> progressDialog() override;
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController& viewer, bool onlyCheck) override;
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController& viewer, bool onlyCheck) override;
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& data) override;
    void documentViewerComparesLocalFileWith(ZVViewController& viewer, const pf::Value& stamp) override;
    void documentViewerCannotOpenDocument(ZVViewController& viewer) override;
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController& viewer) override;
    // The picker an editor gets: the root of every picture source.
    static pf::Ref<ImagePicker> newImagePicker();
    void documentViewerWantsClose(ZVViewController& viewer) override;
    void documentViewerSaveDidFinish(ZVViewController& viewer) override;
    void documentViewerWantsCancelSaving(ZVViewController& viewer) override;
    void documentViewerFileProcessingWillStart(ZVViewController& viewer, const pf::Value& info) override;
    bool documentViewerFileProcessingDidFinish(ZVViewController& viewer) override;
    void documentViewerShowsAlert(ZVViewController& viewer, ZVAlertView& alert) override;

    // -- The document custody's reports. ----------------------------------------
    void documentWardenWillBeginDownload(DocumentWarden&) override {}
    void documentWardenReceivedFilePercentage(DocumentWarden&, float fraction) override;
    void documentWardenDownloadedItem(DocumentWarden& w, const pf::Ref<RVRepositoryItem>& item,
                                      const std::string& fileURL) override;
    void documentWardenFailedToDownloadItem(DocumentWarden& w, const pf::Ref<RVRepositoryItem>& item,
                                            const ZVError& error) override;
    void documentWardenCancelledDownload(DocumentWarden& w) override;
    void documentWardenCompletedSave(DocumentWarden& w) override;
    void documentWardenFailedDocumentSaveWithError(DocumentWarden& w, const ZVError& error) override;
    void documentWardenCancelledDocumentSave(DocumentWarden& w) override;

    // -- Saving. -------------------------------------------------------------------
    void doSave();
    void doSaveAction(const std::string& uti);
    void doSaveAsAction();
    // The answer to "The file was changed by another program": Cancel (back
    // to the document), Save As, Overwrite.
    void fileChangedAlertAnswered(int index);
    static bool canSaveDocumentWarden(const DocumentWarden& warden);
    void cancelSaveAsOperation(std::function<void()> completion);
    void cancelFileProcessingOperation(std::function<void()> completion);
    void saveAsViewDidSelectFolder(SaveAsViewController& view, const pf::Ref<RVRepositoryItem>& folder,
                                   const std::u16string& fileName) override;
    void dismissSaveAsView();
    void selectFolderViewDidDisappear(SaveAsViewController& view) override;
    SaveAsViewController* saveAsView() const { return m_saveAsView.get(); }
    // The close sheet's title for a document name.
    static std::u16string closeSheetTitle(const std::u16string& documentName);

    // -- The progress dialog. ------------------------------------------------------
    void showDownloadProgressDialog();
    void showUploadProgressDialog();
    void closeProgressDialogAnimated(bool animated);
    void progressDialogWantsCancel() override;
    int progressState() const { return m_progressState; }

    // -- New documents and folders. ----------------------------------------------
    void createNewDocumentInDirectory(const pf::Ref<RVRepositoryItem>& folder);
    // Hides the shared toolbar at once and presents the Wi-Fi transfer
    // settings over the navigation.
    void showFileTransferSettings();
    void createNewDocumentOfType(const std::string& uti, const pf::Ref<RVRepositoryItem>& folder);
    void fileListControllerDidAddItemWithName(FileListViewController& list, const std::u16string& name,
                                              const std::string& type) override;
    void fileListControllerWillCancelledAddingItem(FileListViewController& list) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;

    // -- Mail. ---------------------------------------------------------------------
    void mailerStartedSending(Mailer& sender) override;
    void mailerSendingProgress(Mailer& sender, int percent) override;
    void mailerFinishedSendingWithStatus(Mailer& sender, const MailError* error) override;
    void mailerUserCancelled(Mailer& sender) override;
    void mailerCloseDialog(Mailer& sender) override;
    // Mails local documents: the send-mail dialog opens over the top
    // screen; the mailer is kept until its dialog has closed. False when a
    // document is locked (after the mailer's alert) or a mailing runs.
    bool mailItems(const std::vector<MailerItem>& items);
    Mailer* currentMailer() const { return m_mailer.get(); }

    // -- Sheets and alerts. -------------------------------------------------------
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index) override;
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;

private:
    void setupForDownload();
    void resetAfterDownload();
    void endTask(pf::Application::BackgroundTaskIdentifier& task);
    bool wantsFile(ZVViewController& viewer, bool next, bool onlyCheck);
    void followFolderListing();
    void showErrorAlert(const ZVError& error, const std::u16string& context = std::u16string());
    void showAlert(const std::u16string& title, const std::u16string& message, const std::u16string& cancel,
                   const std::vector<std::u16string>& others, const std::u16string& context);
    void handleDocumentViewerCloseSheet(ZVActionSheet& sheet, int index);
    void saveCopyBesideDocument();
    void handleCreateNewDocumentSheet(ZVActionSheet& sheet, int index);
    void runFinishBlock();
    void wardenRestoreRescue(const pf::Value& info);

    ZelvaneAppWindowController& m_windowController;
    pf::Ref<pf::ViewController> m_viewer;
    pf::Ref<pf::ViewController> m_leaving;
    pf::Ref<DocumentWarden> m_warden;
    // The warden of a document its viewer could not open: not recorded for
    // a restore.
    pf::Weak<DocumentWarden> m_refusedWarden;
    pf::Application::BackgroundTaskIdentifier m_viewerTask = pf::Application::kInvalidBackgroundTask;
    pf::Application::BackgroundTaskIdentifier m_wardenTask = pf::Application::kInvalidBackgroundTask;
    int m_progressState = ProgressNone;
    pf::Ref<Mailer> m_mailer;
    std::u16string m_mailingName;
    pf::Ref<pf::Timer> m_dismissPromptTimer;
    pf::Ref<pf::Object> m_savedActionMenu;
    FileListViewController* m_fileListWithPendingAdd = nullptr;
    pf::Ref<FileListViewController> m_pendingAddList; // kept while the request runs
    std::vector<pf::Ref<FileListItem>> m_folderContents;
    bool m_hasFolderContents = false;
    int m_currentFolderItemNumber = 0;
    int m_nextFolderItemNumber = 0;
    pf::Ref<RVRepositoryItem> m_saveAsDirectory;
    std::u16string m_saveAsFileName;
    // The name of the copy in another type being saved; empty otherwise.
    std::u16string m_savingCopyName;
    bool m_shouldCloseViewerAfterSave = false;
    bool m_restoring = false;
    int m_previousOrientation = 1;
    unsigned m_disallowRotationCounter = 0;
    std::function<void()> m_finishBlock;
    pf::Ref<SaveAsViewController> m_saveAsView;
    pf::Ref<RVRequest> m_addFolderRequest;
    pf::Ref<pf::Object> m_sheet; // the sheet or alert shown
    pf::Ref<RVRepositoryItem> m_newDocumentFolder;
    pf::ViewController* m_beingShown = nullptr;
};
