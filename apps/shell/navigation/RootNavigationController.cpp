/*
 * Runs the shell's navigation stack and the one document open above it. An item chosen in a file
 * list is taken into custody by a DocumentWarden, downloaded when it has to be, and handed to
 * presentViewerForDocumentWarden, which makes or reuses the viewer registered for its type.
 * m_warden and m_viewer together stand for the open document; closing is in two steps,
 * returnFromFullScreenController starting the slide and slideOutAnimationEnded letting both go.
 * The restore record in the defaults follows m_warden, so saveRestoreStateInfo has to run after a
 * change of custody. restoreState reads that record to reopen the document, or to rescue its save
 * file when an earlier reopening did not finish.
 */
#include "apps/shell/navigation/RootNavigationController.h"

#include "apps/shell/screens/FileTransferSettingsController.h"

#include "apps/shell/navigation/NavigationText.h"
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/document/ZVViewController.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/imagepicker/ImagePicker.h"
#include "apps/shell/imagepicker/ImagePickerDataSource.h"
#include "apps/shell/imagepicker/ImagePickerItem.h"
#include "apps/shell/imagepicker/ImagePickerRepositoriesManager.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/viewers/ImageViewerController.h"
#include "platform/runtime/PfFreeMemory.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfOrientation.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Posted with this controller as sender. The payload holds the class name of the controller shown,
// not the controller itself.
const char* const RootNavigationController::kWillShowNotification = "RootNavWillShowController";
const char* const RootNavigationController::kDidShowNotification = "RootNavDidShowController";
const char16_t* const RootNavigationController::kViewControllerBeingShown = u"NavControllerThatWillShow";
// Holds a dictionary while a document is in custody and is removed otherwise, so its presence
// alone says that there is something to restore.
const char16_t* const RootNavigationController::kRestoreStateInfoKey = u"RestoreStateDictionaryDefaultsKey";
// True from just before a document is reopened until clearRestoreFlag. Found true by restoreState,
// it means that the last reopening did not get that far.
const char16_t* const RootNavigationController::kIsRestoringStateKey = u"RestoreStateIsRestoringKey";
// Written and removed together with the viewer's restore data, so the two describe the same
// moment.
const char16_t* const RootNavigationController::kViewerIsDirtyKey = u"DocumentViewerIsDirty";
const char16_t* const RootNavigationController::kCloseSheetContext = u"DocumentViewerCloseSheet";
const char16_t* const RootNavigationController::kFileConversionContext = u"kFileConversionRequired";
const char16_t* const RootNavigationController::kFileChangedContext = u"kFileChangedByAnotherProgram";
const char16_t* const RootNavigationController::kNewDocumentContext = u"kAddNewDocumentContext";

namespace {

// The result may be null. Callers then ask the registry for WebBasedPreviewController by name, and
// test that answer too.
const ViewerClass* viewerClassForUTI(const std::string& uti)
{
    return ViewerClassRegistry::sharedRegistry().registeredClassForUTI(uti);
}

// The optional operations of a viewer, when it has them.
ZVDocumentViewerOptionalOperations* optionalOperations(pf::ViewController* viewer)
{
    // A cast of null gives null, so callers pass m_viewer.get() without asking first whether a
    // viewer is open.
    return dynamic_cast<ZVDocumentViewerOptionalOperations*>(viewer);
}

// Null both when there is no viewer and when the viewer does not have the protocol; callers treat
// the two alike.
ZVDocumentViewerProtocol* viewerProtocol(pf::ViewController* viewer)
{
    return dynamic_cast<ZVDocumentViewerProtocol*>(viewer);
}

} // namespace

RootNavigationController::RootNavigationController(const pf::Ref<pf::ViewController>& root,
                                                   ZelvaneAppWindowController& window)
    : pf::NavigationController(root), m_windowController(window)
{
    // The formats of new documents, until the settings name others.
    ShellScope::defaults().registerDefaults(pf::Value::Dictionary{
        {u"NewPresentationFileFormatPreferencesKey", pf::Value(u"com.microsoft.powerpoint.ppt")},
        {u"NewXlsFileFormatPreferencesKey", pf::Value(u"com.microsoft.excel.xls")},
        {u"NewWordFileFormatPreferencesKey", pf::Value(u"com.microsoft.word.doc")},
    });
}

RootNavigationController::~RootNavigationController()
{
    // The timer's block holds a weak reference, so a late firing would find nobody; invalidating
    // also ends the timer itself.
    if (m_dismissPromptTimer)
        m_dismissPromptTimer->invalidate();
}

void RootNavigationController::viewDidLoad()
{
    pf::NavigationController::viewDidLoad();
    m_previousOrientation = int(interfaceOrientation());
    m_disallowRotationCounter = 0;
    // shared_from_this needs an owner that already exists, which a constructor does not have yet;
    // that is why the delegate is set here.
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    // The controller is its own delegate, and the weak reference keeps it from owning itself.
    setDelegate(pf::Weak<pf::NavigationControllerDelegate>(std::shared_ptr<pf::NavigationControllerDelegate>(self)));
    navigationBar().setTintColor(pf::Color{0.5, 0.39, 0.74, 1});
}

void RootNavigationController::viewWillAppear(bool animated)
{
    pf::NavigationController::viewWillAppear(animated);
    if (auto* list = dynamic_cast<FileListViewController*>(topViewController()))
        list->setShouldHideActivity(false);
}

// -- The stack ---------------------------------------------------------------

namespace {

// Has to run before the stack changes, while the controller about to be covered or removed is
// still on top. An empty stack gives null, which fails both casts and tells nobody.
void tellResignTop(pf::ViewController* top, pf::ViewController& navigation)
{
    if (auto* list = dynamic_cast<FileListViewController*>(top))
        list->willResignTopOfNavController(navigation);
    else if (auto* attachments = dynamic_cast<AttachmentsListViewController*>(top))
        attachments->willResignTopOfNavController(navigation);
}

} // namespace

bool RootNavigationController::pushViewController(const pf::Ref<pf::ViewController>& controller, bool animated)
{
    tellResignTop(topViewController(), *this);
    ShellLog::line(std::string("push ") + (controller ? controller->className() : "-"));
    return pf::NavigationController::pushViewController(controller, animated);
}

pf::Ref<pf::ViewController> RootNavigationController::popViewControllerAnimated(bool animated)
{
    tellResignTop(topViewController(), *this);
    // Logged before the pop, since afterwards the top is already the controller underneath.
    ShellLog::line(std::string("pop ") + (topViewController() ? topViewController()->className() : "-"));
    // A picture or a page viewed goes with the slide; what it held goes
    // back to the system after it.
    pf::FreeMemory::giveBackSoon();
    return pf::NavigationController::popViewControllerAnimated(animated);
}

std::vector<pf::Ref<pf::ViewController>> RootNavigationController::popToViewController(pf::ViewController& controller,
                                                                                       bool animated)
{
    tellResignTop(topViewController(), *this);
    return pf::NavigationController::popToViewController(controller, animated);
}

std::vector<pf::Ref<pf::ViewController>> RootNavigationController::popToRootViewControllerAnimated(bool animated)
{
    tellResignTop(topViewController(), *this);
    ShellLog::line("pop to root");
    // With the listing gone wantsFile answers false, so a viewer cannot step through a folder that
    // was left behind.
    m_folderContents.clear();
    m_hasFolderContents = false;
    m_currentFolderItemNumber = 0;
    m_nextFolderItemNumber = 0;
    return pf::NavigationController::popToRootViewControllerAnimated(animated);
}

void RootNavigationController::navigationControllerWillShowViewControllerAnimated(pf::NavigationController&,
                                                                                  pf::ViewController& c, bool)
{
    // A listener may start another transition from inside the post. The earlier value is kept here
    // so that the inner call puts it back for the outer one.
    pf::ViewController* before = m_beingShown;
    m_beingShown = &c;
    // Restoring in a destructor covers an exception out of a listener as well. Outside the post
    // m_beingShown thus returns to what it was, and does not keep a pointer to a controller that
    // may be gone.
    struct Restore
    {
        pf::ViewController*& shown;
        pf::ViewController* before;
        ~Restore() { shown = before; }
    } restore{m_beingShown, before};
    pf::NotificationCenter::defaultCenter().post(kWillShowNotification, this,
                                                 pf::Value(pf::Value::Dictionary{
                                                     {kViewControllerBeingShown, pf::Value(std::u16string(
                                                                                     shell_text::utf16(c.className())))}}));
}

void RootNavigationController::navigationControllerDidShowViewControllerAnimated(pf::NavigationController&,
                                                                                 pf::ViewController& c, bool)
{
    // Clears a prompt only while its timer is pending; one shown with a timeout of zero is left as
    // it is.
    resetPrompt();
    saveRestoreStateInfo();
    pf::NotificationCenter::defaultCenter().post(
        kDidShowNotification, this,
        pf::Value(pf::Value::Dictionary{
            {kViewControllerBeingShown, pf::Value(std::u16string(shell_text::utf16(c.className())))}}));
}

// -- Navigation ----------------------------------------------------------------

bool RootNavigationController::navigateToFileListItem(const pf::Ref<FileListItem>& item, bool)
{
    // No item counts as handled. navigateToFileListItemNumber relies on this for an index outside
    // its listing.
    if (!item)
        return true;
    if (item->isDirectory())
        return navigateToDirectory(item->repositoryItem());
    previewFileListItem(item);
    return true;
}

// Opens one item of a listing and keeps the listing for next and previous steps. A null listing
// returns false and changes nothing. An index out of range is still stored and returns true
// without opening: with three items and index 3, the listing is kept, the current number is 3 and
// no viewer comes.
bool RootNavigationController::navigateToFileListItemNumber(int index,
                                                            const std::vector<pf::Ref<FileListItem>>* contents,
                                                            bool animated)
{
    if (!contents)
        return false;
    // The listing may be this controller's own (a next step's).
    std::vector<pf::Ref<FileListItem>> copy = *contents;
    m_folderContents = std::move(copy);
    m_hasFolderContents = true;
    m_currentFolderItemNumber = index;
    if (index < 0 || size_t(index) >= m_folderContents.size())
        return navigateToFileListItem(nullptr, animated);
    return navigateToFileListItem(m_folderContents[size_t(index)], animated);
}

bool RootNavigationController::navigateToDirectory(const pf::Ref<RVRepositoryItem>& folder)
{
    pf::Ref<FileListViewController> list = FileListViewController::initForDirectory(folder, this);
    list->setFileListDelegate(this);
    pushViewController(list, true);
    return true;
}

// Lists a repository from its root, or says in an alert why it cannot. The root is asked for
// synchronously, so the caller waits for the answer.
bool RootNavigationController::navigateToRepository(RVRepository* repository)
{
    if (!repository)
        return false;
    ZVError error;
    pf::Ref<RVRepositoryItem> root = repository->requestRootItemSyncReturningError(&error);
    // Both conditions count: a root that comes with an error set is treated as a failure.
    if (root && error.domain.empty())
        return navigateToDirectory(root);
    // For these two codes the error's own texts are shown. Other failures, a missing root without
    // an error among them, get the general text about the account settings.
    if (error.code == -4343 || error.code == 41)
        showAlert(navErrorText(error, ZVError::kLocalizedDescriptionKey),
                  navErrorText(error, ZVError::kLocalizedFailureReasonKey), navText(u"OK"), {}, u"");
    else
        showAlert(navText(u"Validation failed"),
                  navText(u"The account settings for this service were not recognized by the server.  Please "
                          u"check the account settings and try again."),
                  navText(u"OK"), {}, u"");
    return false;
}

bool RootNavigationController::navigateToAttachmentsWithDeferredRefresh(bool deferredRefresh)
{
    // The attachments are no folder listing, so the one left from an earlier folder is dropped and
    // next and previous have nothing to step through.
    m_folderContents.clear();
    m_hasFolderContents = false;
    pushViewController(pf::make<AttachmentsListViewController>(this, deferredRefresh), true);
    return true;
}

void RootNavigationController::viewAttachmentDetails(const pf::Ref<AttachmentsListItem>& attachment)
{
    pushViewController(pf::make<AttachmentDetailsViewController>(attachment), true);
}

bool RootNavigationController::viewFileDetails(const pf::Ref<FileListItem>& item)
{
    pushViewController(pf::make<FileDetailsViewController>(item, this), true);
    return true;
}

// Shows a prompt over the top controller's title. A timeout of zero starts no timer, and such a
// prompt is not taken down by resetPrompt.
void RootNavigationController::displayPromptMessage(const std::u16string& text, double timeout)
{
    if (!topViewController())
        return;
    topViewController()->navigationItem().setPrompt(text);
    itemsChanged();
    // The old timer goes before the timeout is looked at. After a message of 3 seconds followed by
    // one with timeout 0, the first timer would otherwise wipe the second message.
    if (m_dismissPromptTimer)
        m_dismissPromptTimer->invalidate();
    m_dismissPromptTimer.reset();
    if (timeout == 0)
        return;
    // A strong reference in the block would keep the controller alive for as long as the timer
    // waits.
    pf::Weak<RootNavigationController> weak = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    m_dismissPromptTimer = pf::Timer::scheduled(timeout, false, [weak](pf::Timer&) {
        if (auto self = weak.lock())
            self->resetPrompt();
    });
}

// A pending timer is the sign that a prompt is due to go. It is called by the timer and at the end
// of each transition, whichever comes first; the second call finds no timer and does nothing.
void RootNavigationController::resetPrompt()
{
    if (m_dismissPromptTimer)
    {
        if (topViewController())
        {
            topViewController()->navigationItem().setPrompt(std::u16string());
            itemsChanged();
        }
        m_dismissPromptTimer->invalidate();
    }
    m_dismissPromptTimer.reset();
}

// Acts on whichever controller is on top at the time, so a call that hides the button and the one
// that shows it again must find the same controller there.
void RootNavigationController::setCanNavGoBack(bool canGoBack)
{
    if (topViewController())
    {
        topViewController()->navigationItem().setHidesBackButton(!canGoBack, true);
        // The bar shows the item as it is now, not as it was pushed.
        itemsChanged();
    }
}

bool RootNavigationController::canNavGoBack()
{
    return topViewController() && !topViewController()->navigationItem().hidesBackButton();
}

// Goes back one step, but only from a file list or a file's details; with another controller on
// top nothing happens. An open viewer starts its slide out first, and its teardown waits for the
// end of that slide.
void RootNavigationController::navigateBack()
{
    pf::ViewController* top = topViewController();
    if (!dynamic_cast<FileListViewController*>(top) && !dynamic_cast<FileDetailsViewController*>(top))
        return;
    if (m_viewer)
        returnFromFullScreenController();
    popViewControllerAnimated(true);
}

// Returns to the first screen only if everything open agrees: the top controller must be of a
// known kind, say that it should pop and show no modal controller, and an open viewer must be
// clean. One refusal leaves both the viewer and the stack as they are.
void RootNavigationController::navigateToRoot()
{
    pf::ViewController* top = topViewController();
    bool popsToRoot = false;
    if (auto* list = dynamic_cast<FileListViewController*>(top))
        popsToRoot = list->shouldPopToRoot();
    else if (auto* details = dynamic_cast<FileDetailsViewController*>(top))
        popsToRoot = details->shouldPopToRoot();
    else if (auto* attachments = dynamic_cast<AttachmentsListViewController*>(top))
        popsToRoot = attachments->shouldPopToRoot();
    if (!popsToRoot || !top || top->modalViewController())
        return;
    if (m_viewer)
    {
        ZVDocumentViewerProtocol* v = viewerProtocol(m_viewer.get());
        // Unsaved changes, or a modal controller over the viewer, stop the whole call before
        // anything has been closed.
        if (m_viewer->modalViewController() || (v && v->isDirty()))
            return;
        returnFromFullScreenController();
    }
    ShellLog::line("navigate to root");
    popToRootViewControllerAnimated(true);
}

// -- Documents -------------------------------------------------------------------

void RootNavigationController::previewFileListItem(const pf::Ref<FileListItem>& item)
{
    // A dialog left from an earlier download goes at once, without animation, before this item may
    // put up its own. This happens for a null item too.
    closeProgressDialogAnimated(false);
    if (!item)
        return;
    const ViewerClass* cls = viewerClassForUTI(item->fileUTI());
    if (!cls)
        cls = ViewerClassRegistry::classNamed("WebBasedPreviewController");
    // While a document is in custody a second one is let in only if its viewer class can reload,
    // as when a previewer steps to its neighbour. For other classes the open document keeps its
    // warden and the request ends here.
    if (m_warden && !(cls && cls->reloads))
    {
        ShellLog::line("open: refused, the viewer cannot reload");
        return;
    }
    ZVError error;
    m_warden = DocumentWarden::documentWardenWithFileListItem(item->repositoryItem(), &error);
    if (!m_warden)
    {
        showErrorAlert(error);
        return;
    }
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    // The warden is owned by this controller, so its way back is weak; a strong one would tie the
    // two in a cycle.
    m_warden->setDelegate(pf::Weak<DocumentWardenDelegate>(std::shared_ptr<DocumentWardenDelegate>(self)));
    // A file already at hand is presented within this call. Otherwise the viewer comes later, from
    // documentWardenDownloadedItem.
    if (!m_warden->needsToDownloadFile())
    {
        presentViewerForDocumentWarden(m_warden);
        return;
    }
    setupForDownload();
}

// Puts the shell into its waiting state: dialog up, back button hidden, the right bar button put
// aside. Each way out of a download has to go through resetAfterDownload, which undoes all three.
void RootNavigationController::setupForDownload()
{
    showDownloadProgressDialog();
    setCanNavGoBack(false);
    if (pf::ViewController* top = topViewController())
    {
        // Kept here because the navigation item gives it up on the next line; resetAfterDownload
        // puts it back.
        m_savedActionMenu = top->navigationItem().rightBarButtonItem();
        top->navigationItem().setRightBarButtonItem(nullptr);
    }
    // One background task serves the controller. If it is still running from an earlier download,
    // it is used again and no second one is begun.
    if (m_wardenTask == pf::Application::kInvalidBackgroundTask)
    {
        pf::Weak<RootNavigationController> weak =
            std::static_pointer_cast<RootNavigationController>(shared_from_this());
        m_wardenTask = pf::Application::shared().beginBackgroundTaskWithExpirationHandler([weak] {
            if (auto self = weak.lock())
            {
                self->m_progressState = ProgressNone;
                if (self->m_warden)
                    self->m_warden->abortDownloading();
                ShellLog::line("task: download expired");
                // An aborted download reports nothing: the dialog and the
                // file's custody end here, or the dialog would stay up.
                self->m_wardenTask = pf::Application::kInvalidBackgroundTask;
                // With a viewer open the download was a step to another file, so custody is left
                // in place; without one nothing would ever release the warden.
                if (!self->m_viewer)
                    self->m_warden.reset();
                self->resetAfterDownload();
            }
        });
    }
    // A failure or a cancel reported from inside beginDownloading resets m_warden. This second
    // reference keeps the warden alive until its own call has returned.
    pf::Ref<DocumentWarden> warden = m_warden;
    warden->beginDownloading();
}

void RootNavigationController::resetAfterDownload()
{
    // With nothing saved the cast gives null, and the item is left without a right button.
    if (pf::ViewController* top = topViewController())
        top->navigationItem().setRightBarButtonItem(std::dynamic_pointer_cast<pf::BarButtonItem>(m_savedActionMenu));
    m_savedActionMenu.reset();
    setCanNavGoBack(true);
    closeProgressDialogAnimated(true);
}

// Takes the identifier by reference and marks it invalid, so a second call does nothing and
// setupForDownload knows that it may begin a new task.
void RootNavigationController::endTask(pf::Application::BackgroundTaskIdentifier& task)
{
    if (task == pf::Application::kInvalidBackgroundTask)
        return;
    pf::Application::shared().endBackgroundTask(task);
    task = pf::Application::kInvalidBackgroundTask;
}

void RootNavigationController::documentWardenReceivedFilePercentage(DocumentWarden&, float fraction)
{
    ProgressAlertController::sharedProgressController().setPercentComplete(fraction);
}

void RootNavigationController::documentWardenDownloadedItem(DocumentWarden& w, const pf::Ref<RVRepositoryItem>&,
                                                            const std::string&)
{
    // Taken from the caller's reference so that the warden outlives the calls below, even if
    // m_warden changes in them.
    pf::Ref<DocumentWarden> warden = std::static_pointer_cast<DocumentWarden>(w.shared_from_this());
    // Must come before the viewer: one of the pushed kind becomes the top controller, and the
    // saved button and the back button would then be set on the viewer's item and not on the one
    // they were taken from.
    resetAfterDownload();
    presentViewerForDocumentWarden(warden);
    // Ended last, so that presenting the document is still covered by the background task.
    endTask(m_wardenTask);
}

void RootNavigationController::documentWardenFailedToDownloadItem(DocumentWarden&, const pf::Ref<RVRepositoryItem>&,
                                                                  const ZVError& error)
{
    // Without a viewer nothing shows the failed file: it leaves custody, or
    // every later open of an editor would be refused (a previewer stepping
    // on keeps what it has).
    if (!m_viewer)
        m_warden.reset();
    showErrorAlert(error);
    resetAfterDownload();
    endTask(m_wardenTask);
}

void RootNavigationController::documentWardenCancelledDownload(DocumentWarden&)
{
    // The open viewer (a previewer stepping on) keeps its document's warden
    // gone: the step was abandoned.
    m_warden.reset();
    resetAfterDownload();
    // Told after the waiting state is undone, and only if a viewer with the optional operations is
    // open; a first open that was cancelled has nobody to tell.
    if (ZVDocumentViewerOptionalOperations* o = optionalOperations(m_viewer.get()))
        o->requestForNewFileFailed();
    endTask(m_wardenTask);
}

// Opens a file handed over from outside. It works in this order: decode the path, open and check
// the file, copy it if it lies outside the documents folder, and only then let go of the document
// already open. The early returns before that point therefore cost the user nothing.
void RootNavigationController::openDocumentAtURL(const std::u16string& url)
{
    // Only a readable regular file; one outside the documents folder is
    // copied into Documents/Inbox first, so that it is never written. A URL
    // that names nothing to open leaves the open document as it is.
    const std::string u = shell_text::utf8(url);
    const std::string prefix = "file://";
    if (u.compare(0, prefix.size(), prefix) != 0)
    {
        ShellLog::line("open: not a file URL");
        return;
    }
    std::string path = u.substr(prefix.size());
    std::string decoded;
    // Percent escapes become bytes. In "/a%20b" the loop meets '%' at index 2, reads "20" as
    // hexadecimal 32, adds a space and skips the two digits. A '%' without two hexadecimal digits
    // after it, as in "/50%", is kept as it stands.
    for (size_t i = 0; i < path.size(); ++i)
    {
        if (path[i] == '%' && i + 2 < path.size() && isxdigit(static_cast<unsigned char>(path[i + 1])) &&
            isxdigit(static_cast<unsigned char>(path[i + 2])))
        {
            decoded += char(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            decoded += path[i];
    }
    path = decoded;
    // An escape of %00 decodes to a zero byte, which would cut the name short for open, so such a
    // path is refused. O_NONBLOCK keeps the open from hanging on a pipe that nobody writes to.
    const int fd = path.find('\0') == std::string::npos ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    struct stat st;
    // The type is asked of the open descriptor, not of the path, so the file checked is the very
    // one that is copied below.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        if (fd >= 0)
            ::close(fd);
        ShellLog::line("open: " + navLogPath(path) + " is not a readable file");
        return;
    }
    ShellLog::line("open: " + shell_text::utf8(url));
    const std::string documents = InterestingDirectories::systemDocumentsPath();
    std::string opened = "file://" + path;
    // Resolves symbolic links and dot segments, so that the place of the file is judged and not
    // its spelling. The result is allocated, or null on failure, and each way out below has to
    // free it.
    char* real = realpath(path.c_str(), nullptr);
    char* realDocs = realpath(documents.c_str(), nullptr);
    // One character more than the folder's name is compared, which takes in the slash. With
    // "/d/Docs" eight characters are looked at, so "/d/Docs/a" is inside while "/d/Docs2/a" is
    // not. If either path cannot be resolved, the file counts as outside and is copied.
    const bool inside = real && realDocs && std::string(real).compare(0, std::strlen(realDocs) + 1,
                                                                      std::string(realDocs) + "/") == 0;
    free(realDocs);
    if (!inside)
    {
        const std::string inbox = documents + "/Inbox";
        pf::Paths::makeFolder(inbox);
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the
        // name.
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::string target = getUniquePath(inbox + "/" + name);
        bool ok = !target.empty();
        if (ok)
        {
            // O_EXCL makes the open fail if something has taken the name since it was chosen, so
            // an existing file is not overwritten.
            const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            ok = out >= 0;
            char buffer[65536];
            ssize_t n = 0;
            // A write that takes fewer bytes than were read counts as a failure, and so does a
            // read error, which leaves n negative. If the target did not open, ok is already false
            // and the loop does not start.
            while (ok && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                ok = ::write(out, buffer, size_t(n)) == n;
            if (n < 0)
                ok = false;
            // The result of close is tested because some file systems report a failed write only
            // then.
            if (out >= 0 && ::close(out) != 0)
                ok = false;
            // A partial copy is removed. When the open itself failed there is nothing of this
            // call's making to remove.
            if (!ok && out >= 0)
                ::unlink(target.c_str());
        }
        if (!ok)
        {
            free(real);
            ::close(fd);
            ShellLog::line("open: " + navLogPath(path) + " could not be copied into the Inbox");
            return;
        }
        ShellLog::line("open: copied into " + navLogPath(target));
        opened = "file://" + target;
    }
    else
        opened = "file://" + std::string(real);
    free(real);
    ::close(fd);
    if (m_warden)
    {
        // The old document is let go in order: the save file is given up while the warden is still
        // there, then the viewer is taken down, and custody ends last.
        m_warden->abandonSaveFile();
        releaseModalPreviewController();
        m_warden.reset();
    }
    m_warden = DocumentWarden::documentWardenWithExternalURL(opened);
    if (!m_warden)
    {
        ShellLog::line("open: no custody");
        return;
    }
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    m_warden->setDelegate(pf::Weak<DocumentWardenDelegate>(std::shared_ptr<DocumentWardenDelegate>(self)));
    presentViewerForDocumentWarden(m_warden);
}

// Builds what a viewer is told about its document. The local path is missing for a new document,
// and the stamp and the type are missing when the warden has none, so a viewer has to allow for
// absent keys.
pf::Value RootNavigationController::viewerParametersForDocumentWarden(DocumentWarden& warden)
{
    pf::Value::Dictionary p;
    p[u"DocumentViewerSaveDocumentPathKey"] = pf::Value(shell_text::utf16(warden.pathToSaveFile()));
    p[u"DocumentViewerOriginalFilenameKey"] = pf::Value(warden.documentName());
    p[u"DocumentViewerOpenWebViewPathKey"] = pf::Value(shell_text::utf16(warden.pathForWebView()));
    p[u"DocumentViewerOpenOnNewDocumentKey"] = pf::Value(warden.isNewDocumentWarden());
    if (!warden.isNewDocumentWarden())
        p[u"DocumentViewerLocalFilePathKey"] = pf::Value(shell_text::utf16(warden.pathToLocalFile()));
    if (warden.localFileStamp())
        p[kDocumentViewerLocalFileStampKey] = warden.localFileStamp()->toValue();
    if (!warden.documentUTI().empty())
        p[u"DocumentViewerDocumentUTIKey"] = pf::Value(shell_text::utf16(warden.documentUTI()));
    return pf::Value(std::move(p));
}

void RootNavigationController::presentViewerForDocumentWarden(const pf::Ref<DocumentWarden>& warden)
{
    // Saves the restore record on each way out, early returns included, and only after the body
    // has finished, when m_viewer and m_warden are settled.
    struct SaveAtEnd
    {
        RootNavigationController& nav;
        ~SaveAtEnd() { nav.saveRestoreStateInfo(); }
    } saveAtEnd{*this};
    if (!warden)
        return;
    const std::string uti = warden->documentUTI();
    const ViewerClass* cls = viewerClassForUTI(uti);
    if (!cls)
        cls = ViewerClassRegistry::classNamed("WebBasedPreviewController");
    if (!cls || !cls->create)
        return;
    pf::Ref<pf::ViewController> viewer;
    // A viewer of the same class is kept and given the next document; this is what lets a
    // previewer step from file to file without leaving the screen.
    const bool reused = m_viewer && cls->name == m_viewer->className();
    if (reused)
        viewer = m_viewer;
    else
        viewer = cls->create();
    auto* zv = dynamic_cast<ZVViewController*>(viewer.get());
    ZVDocumentViewerProtocol* protocol = viewerProtocol(viewer.get());
    if (zv)
        zv->setApplicationInterfaceObject(this);
    pf::Value params = viewerParametersForDocumentWarden(*warden);
    ZVDocumentViewerOptionalOperations* optional = optionalOperations(viewer.get());
    // A viewer with the optional operations answers for itself; for one without them, having the
    // viewer protocol is enough.
    const bool answersState = optional ? optional->answersSavedState() : protocol != nullptr;
    if (answersState)
    {
        pf::Value state;
        bool autosaved = false;
        // During a restore the state comes from the defaults, where the last process left it;
        // otherwise it comes from the warden, which holds what the viewer last handed over in this
        // process.
        if (m_restoring)
        {
            state = ShellScope::defaults().objectForKey(kDocumentViewerRestoreDataKey);
            // The viewer reopens the autosave file when there is one: an
            // autosave wrote edits there that the file does not hold, even
            // when the process ended before any state was recorded (killed
            // after a periodic autosave).
            autosaved = warden->saveFileExists();
            // Spent by the first viewer that takes saved state, so that a document opened later
            // does not receive the restored one's data.
            m_restoring = false;
        }
        else if (const ViewerStateData& data = warden->viewerStateData())
            state = pf::Value::data(*data);
        pf::Value::Dictionary d = params.dictionary();
        bool changed = false;
        if (state.kind() == pf::Value::Kind::Data)
        {
            d[kDocumentViewerRestoreDataKey] = state;
            const pf::Value dirty = ShellScope::defaults().objectForKey(kViewerIsDirtyKey);
            // The flag is accepted as an integer as well as a boolean, with any value other than
            // zero meaning changed.
            if (dirty.kind() == pf::Value::Kind::Bool || dirty.kind() == pf::Value::Kind::Integer)
            {
                changed = dirty.kind() == pf::Value::Kind::Bool ? dirty.toBool() : dirty.toInt() != 0;
                d[u"DocumentHasChanged"] = pf::Value(changed);
            }
        }
        // Covers a record that says unchanged, or no record at all, beside an autosave file. If
        // the stored flag is false and the file exists, changed is false, autosaved is true, and
        // the viewer is still told that the document has changed.
        if (autosaved && !changed)
            d[u"DocumentHasChanged"] = pf::Value(true);
        params = pf::Value(std::move(d));
    }
    // Set before the viewer is shown or reloaded, since reload is given no arguments of its own.
    if (zv)
        zv->setViewerParametersDict(params);
    // A viewer without the protocol is handled as type 1.
    const int type = protocol ? protocol->viewerType() : 1;
    // A tablet's home turned with the device: a viewer coming in is made
    // upright, so the home turns upright first; the viewer turns with the
    // device once it is in, laying itself out for the orientation then.
    if (pf::Screen::main().idiom() == pf::Screen::Idiom::Tablet && (type == 1 || (type == 0 && !reused)) &&
        pf::isLandscape(pf::Application::shared().statusBarOrientation()))
        pf::ViewController::rotateInterface(pf::DeviceOrientation::Portrait);
    const std::string line = cls->name + " " + (uti.empty() ? std::string("-") : uti) + " " +
                             navLogPath(warden->pathToLocalFile());
    // Type 1 slides into the application area, type 2 is pushed on the navigation stack, and type
    // 0 takes the whole screen and is the one kind that reloads in place.
    switch (type)
    {
    case 1:
        ShellLog::line("present " + line);
        presentViewController(viewer, m_windowController.applicationArea());
        // Asked for once the viewer has been handed to the window, not before.
        if (answersState && protocol)
            protocol->restoreState();
        break;
    case 2:
        ShellLog::line("present " + line + " pushed");
        // Set by hand here, as a pushed viewer does not pass through presentViewController, which
        // does it for the other kinds.
        m_viewer = viewer;
        pushViewController(viewer, true);
        break;
    case 0:
        if (reused)
        {
            // wantsFile left the number of the file it chose in m_nextFolderItemNumber. It becomes
            // the current number only now that the file has arrived, so a step whose download was
            // cancelled leaves the position where it was.
            m_currentFolderItemNumber = m_nextFolderItemNumber;
            ShellLog::line("reload " + std::to_string(m_currentFolderItemNumber) + " " + line);
            if (optional)
                optional->reload();
        }
        else
        {
            ShellLog::line("present " + line);
            presentViewController(viewer, m_windowController.screenArea());
            if (answersState && protocol)
                protocol->restoreState();
        }
        break;
    default:
        ZV_ASSERT(false, "New viewer type added?");
    }
}

void RootNavigationController::presentViewController(const pf::Ref<pf::ViewController>& viewer, const pg::Rect& frame)
{
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    // A modal controller would lie over the incoming viewer, so it is dismissed without animation.
    // The passcode lock is the exception and stays up.
    if (modalViewController() && !(app && app->isPasscodeLockViewPresent()))
        dismissModalViewController(false);
    m_windowController.slideViewControllerIntoFrame(viewer, frame);
    // Set after the slide has been started, so a first viewer that reports during that call does
    // so while m_viewer is still empty; documentViewerCannotOpenDocument allows for this.
    m_viewer = viewer;
}

// Takes the viewer down at once, without a slide, to make room for another document. Custody is
// not touched; the caller ends it.
void RootNavigationController::releaseModalPreviewController()
{
    if (!m_viewer)
        return;
    if (ZVDocumentViewerProtocol* v = viewerProtocol(m_viewer.get()))
        v->teardownViewer();
    // A viewer let go while it still reports (a load cancelled for another
    // document ends by asking to close) speaks to nobody: what it says
    // would reach the document shown in its place.
    if (auto* zv = dynamic_cast<ZVViewController*>(m_viewer.get()))
        zv->setApplicationInterfaceObject(nullptr);
    m_windowController.removeViewerAtOnce(*m_viewer);
    m_viewer.reset();
}

// Starts closing the open document. m_viewer and m_warden stay set while the viewer slides away,
// and slideOutAnimationEnded does the rest.
void RootNavigationController::returnFromFullScreenController()
{
    if (!m_viewer)
        return;
    if (m_warden)
        m_warden->abandonSaveFile();
    setNavigationBarHidden(false);
    pf::Application::shared().setStatusBarStyle(pf::Application::StatusBarStyle::BlackOpaque, true);
    // Rotation stays off for the length of the slide. slideOutAnimationEnded gives it back, so the
    // two calls must remain a pair.
    disallowRotation();
    m_leaving = m_viewer;
    ShellLog::line("slide-out");
    m_windowController.slideOutViewController(m_leaving);
}

// Finishes what returnFromFullScreenController began. The viewer is torn down here and not
// earlier, so that it keeps its content while it is still on the screen.
void RootNavigationController::slideOutAnimationEnded()
{
    if (ZVDocumentViewerProtocol* v = viewerProtocol(m_leaving.get()))
        v->teardownViewer();
    // If another viewer has taken the place during the slide, it stays.
    if (m_viewer == m_leaving)
        m_viewer.reset();
    m_leaving.reset();
    m_warden.reset();
    // Comes after the warden is dropped: with no custody the record is removed, and the next
    // launch does not reopen a closed document.
    saveRestoreStateInfo();
    allowRotation();
    // What the closed document held goes back to the system.
    pf::FreeMemory::giveBackSoon();
}

// -- Next and previous ----------------------------------------------------------

namespace {

// An item without a repository item matches nothing, not even itself. The URI alone would not do,
// as two repositories may use the same one.
bool sameRepositoryItem(const FileListItem& a, const FileListItem& b)
{
    return a.repositoryItem() && b.repositoryItem() && a.repositoryItem()->repository() == b.repositoryItem()->repository() &&
           a.itemURI() == b.itemURI();
}

// A local file that is no longer on disk (removed while a viewer showed its
// neighbour) is no file to step to.
bool localFileIsGone(const FileListItem& item)
{
    if (!item.isLocal() || !item.repositoryItem())
        return false;
    const std::string& path = item.repositoryItem()->absolutePath();
    struct stat st;
    // Only ENOENT counts as gone; a file that cannot be examined for another reason is still
    // offered. lstat does not follow links, so a link whose target is missing counts as present.
    return !path.empty() && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

} // namespace

void RootNavigationController::followFolderListing()
{
    // The file list the document was chosen from reads its folder again
    // when the folder changes: a step goes by that listing, found again
    // around the open document, so that a file added while a viewer is open
    // is stepped to and a removed one is not.
    if (m_currentFolderItemNumber < 0 || size_t(m_currentFolderItemNumber) >= m_folderContents.size())
        return;
    // Held by a reference of its own, because the listing it came from may be replaced below.
    const pf::Ref<FileListItem> current = m_folderContents[size_t(m_currentFolderItemNumber)];
    auto* list = dynamic_cast<FileListViewController*>(topViewController());
    if (!current || !list)
        return;
    const std::vector<pf::Ref<FileListItem>>& now = list->items();
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] && sameRepositoryItem(*now[i], *current))
        {
            // The listing and the number change together. If a file is added ahead of the open
            // document at number 2, the document is found at 3 and steps go on from there. If it
            // is not found at all, the old listing and number stay in use.
            m_folderContents = now;
            m_currentFolderItemNumber = int(i);
            return;
        }
}

void RootNavigationController::folderListingChanged(FileListViewController& list)
{
    // Only the list on top is the one followFolderListing reads, and without a kept listing there
    // are no steps to bring up to date.
    if (&list != topViewController() || !m_hasFolderContents)
        return;
    if (auto* images = dynamic_cast<ImageViewerController*>(m_viewer.get()))
        images->updateToolbar();
}

// Looks for the nearest file in one direction that the same viewer class can show, and opens it
// unless only a check was asked for. True means that a file was found; its download may still be
// under way or may fail.
bool RootNavigationController::wantsFile(ZVViewController& viewer, bool next, bool onlyCheck)
{
    if (!m_hasFolderContents || m_folderContents.empty())
        return false;
    followFolderListing();
    const int count = int(m_folderContents.size());
    int i = m_currentFolderItemNumber + (next ? 1 : -1);
    pf::Ref<FileListItem> candidate;
    // With a picture at 0, a folder at 1, a text at 2 and a picture at 3, a step on from 0 passes
    // over the folder and the text, whose viewer is another class, and stops at 3.
    for (; next ? i < count : i >= 0; i += next ? 1 : -1)
    {
        // Written on each turn, so that at a match it holds the candidate's number, which the
        // reload in presentViewerForDocumentWarden then takes over.
        m_nextFolderItemNumber = i;
        const pf::Ref<FileListItem>& item = m_folderContents[size_t(i)];
        if (!item || item->isDirectory() || localFileIsGone(*item))
            continue;
        const ViewerClass* cls = viewerClassForUTI(item->fileUTI());
        if (!cls)
            cls = ViewerClassRegistry::classNamed("WebBasedPreviewController");
        if (cls && cls->name == viewer.className())
        {
            candidate = item;
            break;
        }
    }
    if (!candidate)
        return false;
    if (onlyCheck)
        return true;
    previewFileListItem(candidate);
    return true;
}

bool RootNavigationController::documentViewerWantsNextFileOnlyCheck(ZVViewController& viewer, bool onlyCheck)
{
    return wantsFile(viewer, true, onlyCheck);
}

bool RootNavigationController::documentViewerWantsPrevFileOnlyCheck(ZVViewController& viewer, bool onlyCheck)
{
    return wantsFile(viewer, false, onlyCheck);
}

// The caller gets the application's shared dialog, not one of its own, so what it sets there is
// seen by everyone else who uses it.
pf::Ref<pf::Object> RootNavigationController::progressDialog()
{
    ProgressAlertController& p = ProgressAlertController::sharedProgressController();
    return p.shared_from_this();
}

pf::Ref<pf::Object> RootNavigationController::documentViewerWantsImagePicker(ZVViewController&)
{
    // A new picker each time; the viewer becomes its delegate.
    pf::Ref<ImagePicker> picker = newImagePicker();
    ShellLog::line("image picker: the photo library");
    return picker;
}

pf::Ref<ImagePicker> RootNavigationController::newImagePicker()
{
    // The picker's root over the shared repositories, with photo albums of
    // its own when the library exists.
    std::shared_ptr<ImagePickerRepositoriesManager> repositories =
        ImagePickerRepositoriesManager::initWithRepositoriesManager(RepositoriesManager::sharedRepositoriesManager());
    pf::Ref<ImagePickerDataSource> source =
        ImagePickerDataSource::initWithRootItem(ImagePickerItem::initAsRoot(), repositories);
    return ImagePicker::initWithDataSource(source);
}

// -- Restore ------------------------------------------------------------------------

void RootNavigationController::saveRestoreStateInfo()
{
    pf::UserDefaults& d = ShellScope::defaults();
    // An expired m_refusedWarden locks to null, which differs from a warden in custody, so only a
    // document refused while it is still open goes unrecorded.
    if (m_warden && m_refusedWarden.lock() != m_warden)
        d.setObject(m_warden->restoreStateInformation(), kRestoreStateInfoKey);
    else
        d.removeObjectForKey(kRestoreStateInfoKey);
    // Written out now, since a process that is killed gets no later chance.
    d.synchronize();
}

void RootNavigationController::documentViewerComparesLocalFileWith(ZVViewController&, const pf::Value& stamp)
{
    // Kept at once: a process killed later still restores it.
    if (!m_warden || m_warden->isNewDocumentWarden())
        return;
    m_warden->setLocalFileStamp(ZVFileStamp::fromValue(stamp));
    saveRestoreStateInfo();
}

void RootNavigationController::documentViewerCannotOpenDocument(ZVViewController& viewer)
{
    // No document is open to come back to: a relaunch would only say again
    // that it cannot be opened. A document with an autosave file keeps its
    // record, since that file holds edits a relaunch rescues. The viewer
    // asks while it slides in (before it is this controller's viewer) or
    // once it is; another one speaks of a document already gone.
    if (!m_warden || (m_viewer && m_viewer.get() != &viewer) || m_warden->saveFileExists())
        return;
    // A weak mark: it does not prolong custody, and it stops matching as soon as another document
    // has its own warden.
    m_refusedWarden = m_warden;
    saveRestoreStateInfo();
}

void RootNavigationController::setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& data)
{
    // The warden's copy serves a viewer made again in this process; the defaults below serve the
    // next launch.
    if (m_warden)
        m_warden->setViewerStateData(data ? std::make_shared<const std::vector<uint8_t>>(*data) : nullptr);
    pf::UserDefaults& d = ShellScope::defaults();
    // Empty data is treated like none, and both keys are removed, so no dirty flag is left without
    // the state it belongs to.
    if (data && !data->empty())
    {
        ZVDocumentViewerProtocol* v = viewerProtocol(m_viewer.get());
        d.setObject(pf::Value::data(*data), kDocumentViewerRestoreDataKey);
        d.setObject(pf::Value(v ? v->isDirty() : false), kViewerIsDirtyKey);
    }
    else
    {
        d.removeObjectForKey(kDocumentViewerRestoreDataKey);
        d.removeObjectForKey(kViewerIsDirtyKey);
    }
    d.synchronize();
}

// Ends the period in which a crash is blamed on the restored document. Until this runs, the next
// launch with a record rescues the save file and does not reopen.
void RootNavigationController::clearRestoreFlag()
{
    pf::UserDefaults& d = ShellScope::defaults();
    d.setBool(false, kIsRestoringStateKey);
    d.synchronize();
}

bool RootNavigationController::needsStateRestored() const
{
    return ShellScope::defaults().objectForKey(kRestoreStateInfoKey).kind() == pf::Value::Kind::Dictionary;
}

bool RootNavigationController::isDocumentNeedSaving() const
{
    ZVDocumentViewerProtocol* v = viewerProtocol(m_viewer.get());
    if (v && v->isDirty())
        return true;
    // A document being reopened holds edits while an autosave file of it
    // is kept: nobody saved it or threw it away since it was written.
    return m_warden && m_warden->saveFileExists();
}

namespace {

// Ends the animations under a view: their completions (which hold the
// controllers they move) run now, not finished.
void endAnimationsUnder(pf::View& view)
{
    view.layer().removeAllAnimations();
    // Goes over a copy of the list, because a completion that runs now may take views out of their
    // parent.
    for (const pf::Ref<pf::View>& sub : std::vector<pf::Ref<pf::View>>(view.subviews()))
        endAnimationsUnder(*sub);
}

} // namespace

// Ends custody and animations when the process is about to go. The warden is told first, while it
// is still held.
void RootNavigationController::endWithProcess()
{
    if (m_warden)
        m_warden->endWithProcess();
    m_warden.reset();
    // A slide under way ends with the process.
    endAnimationsUnder(m_windowController.window());
    // Asked after the window's animations have ended, as a completion run there may already have
    // cleared m_leaving. The leaving and the open viewer are handled on their own in case their
    // views are not under the window.
    if (m_leaving && m_leaving->isViewLoaded())
        endAnimationsUnder(m_leaving->view());
    if (m_viewer && m_viewer->isViewLoaded())
        endAnimationsUnder(m_viewer->view());
}

void RootNavigationController::wardenRestoreRescue(const pf::Value& info)
{
    const std::string name = DocumentWarden::recoverSaveFileFromRestoreStateInfo(info);
    ShellLog::line("restore rescue " + (name.empty() ? std::string("-") : name));
}

// Reopens the document that was open when the last process ended. Without a record it does
// nothing; with the restoring flag still set it only rescues the save file.
void RootNavigationController::restoreState()
{
    m_restoring = false;
    pf::UserDefaults& d = ShellScope::defaults();
    const pf::Value info = d.objectForKey(kRestoreStateInfoKey);
    if (info.kind() == pf::Value::Kind::Null)
        return;
    const pf::Value flag = d.objectForKey(kIsRestoringStateKey);
    // A launch that dies while reopening leaves the flag true, so the next one comes in here. This
    // keeps a document that crashes its viewer from crashing each launch in turn.
    if (flag.kind() == pf::Value::Kind::Bool && flag.toBool())
    {
        wardenRestoreRescue(info);
        // Rescued: the record goes, so that no later launch tries again
        // and no URL is asked about a document that is not open.
        saveRestoreStateInfo();
        return;
    }
    m_restoring = true;
    d.setBool(true, kIsRestoringStateKey);
    // The flag has to be on disk before the document is touched, or a crash during the reopening
    // would leave no trace.
    d.synchronize();
    ShellLog::line("restore reopen");
    pf::Ref<DocumentWarden> warden = DocumentWarden::documentWardenWithRestoreStateInfo(info);
    if (!warden)
    {
        // The warden rescued the save file (with its alert) when it could;
        // the record goes as after a rescue.
        ShellLog::line("restore rescue");
        saveRestoreStateInfo();
        return;
    }
    m_warden = warden;
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    m_warden->setDelegate(pf::Weak<DocumentWardenDelegate>(std::shared_ptr<DocumentWardenDelegate>(self)));
    presentViewerForDocumentWarden(m_warden);
}

// -- Rotation --------------------------------------------------------------------------

bool RootNavigationController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    // Upright is decided before the rotation lock and the conflict alert are looked at, so neither
    // can hold the interface in landscape. Only an open viewer may refuse it.
    if (o == pf::InterfaceOrientation::Portrait)
        return m_viewer ? m_viewer->shouldAutorotateToInterfaceOrientation(o) : true;
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    if ((app && app->conflictOpenAlertIsShown()) || !rotationIsAllowed())
        return false;
    if (m_viewer)
        return m_viewer->shouldAutorotateToInterfaceOrientation(o);
    return ZelvaneAppDelegate::shouldAutorotateToOrientation(*this, int(o));
}

void RootNavigationController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds)
{
    pf::NavigationController::willRotateToInterfaceOrientationDuration(o, seconds);
    // A viewer that was slid in is not on the navigation stack, so the stages of a rotation are
    // passed on to it by hand here and in the two methods below.
    if (m_viewer)
        m_viewer->willRotateToInterfaceOrientationDuration(o, seconds);
}

void RootNavigationController::willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o,
                                                                                double seconds)
{
    pf::NavigationController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
    // A tablet's home turns: the navigation and the shared toolbar below it
    // are laid out for the new orientation.
    if (!m_viewer)
        m_windowController.layoutHomeForInterface(o);
    if (m_viewer)
    {
        // The viewer gets its place for the new orientation first, so that its own animation step
        // starts from the right frame.
        m_windowController.placeViewerAsRoot(*m_viewer);
        m_viewer->willAnimateRotationToInterfaceOrientationDuration(o, seconds);
    }
}

void RootNavigationController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    pf::NavigationController::didRotateFromInterfaceOrientation(from);
    if (m_viewer)
        m_viewer->didRotateFromInterfaceOrientation(from);
}

void RootNavigationController::previewWasCancelled(pf::ViewController& controller)
{
    // A cancel that comes late, when another controller is already on top, must not pop that one.
    if (topViewController() == &controller)
        popViewControllerAnimated(true);
}

// -- Alerts ------------------------------------------------------------------------------

void RootNavigationController::showAlert(const std::u16string& title, const std::u16string& message,
                                         const std::u16string& cancel, const std::vector<std::u16string>& others,
                                         const std::u16string& context)
{
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    auto alert = pf::make<ZVAlertView>(title, message,
                                       pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
                                       cancel, others);
    alert->setContext(context);
    // The log line lists the buttons as the alert itself numbers them, so it shows what the user
    // was offered.
    std::string line = "alert: \"" + shell_text::utf8(title) + "\" \"" + shell_text::utf8(message) + "\" buttons";
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(alert->buttonTitleAtIndex(i)) + "\"";
    if (!context.empty())
        line += " context " + shell_text::utf8(context);
    ShellLog::line(line);
    // Kept before showing, so that m_sheet already names this alert when show runs.
    m_sheet = alert;
    alert->show();
}

void RootNavigationController::showErrorAlert(const ZVError& error, const std::u16string& context)
{
    showAlert(navErrorText(error, ZVError::kLocalizedDescriptionKey),
              navErrorText(error, ZVError::kLocalizedFailureReasonKey), navText(u"OK"), {}, context);
}

void RootNavigationController::showFileTransferSettings()
{
    m_windowController.hideToolbarAnimated(false);
    FileTransferSettingsController::showFileTransferSettings(*this);
}
