// The root navigation's saving and long operations: the close sheet, saves
// in place and under a new name, the progress dialog and its cancel, the
// operations stack's records, new documents and folders, and the mail's
// feedback.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/document/ZVSaveMessages.h"
#include "apps/kit/document/ZVViewController.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "platform/runtime/PfRunLoop.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/controls/PfBars.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfView.h"

namespace {

// Key for the viewer's class name in the close sheet's user info.
const char16_t* const kActionSheetDocumentViewerKey = u"ActionSheetDocumentViewer";
// Key for the array of type identifiers behind the new-document sheet; an entry's position is the
// index of the button that stands for it.
const char16_t* const kCreateDocumentActionSheetTypesKey = u"TypesToCreate";
const char16_t* const kCreateDocumentParentDirectoryKey = u"ParentDirectory";
// First path component of the local folder that is never saved into; canSaveDocumentWarden
// compares it as a whole component, not as a bare prefix.
const char* const kForbiddenURI = "Inbox";
const char16_t* const kEllipsis = u" ... ";
// The operations stack finds entries by these tags, so the tag an operation is started with must
// be the one it is asked for with, as isFileProcessingInProgress does.
const char16_t* const kSaveAsOperationTag = u"SaveAsOperation";
const char16_t* const kFileProcessingOperationTag = u"FileProcessingOperation";
// Sent with the add-folder request and compared by content when the answer comes, so
// requestCompleted and requestFailed can tell that request from others.
const char* const kAddFolderContext = "AddFolderContext";
// Saving in this type loses formatting, so doSaveAction asks first when it meets it.
const char* const kPlainTextType = "public.plain-text";
// The mail's sent sound, made on first use.
const pf::SystemSound::SoundID kMailSentSound = 1001;

// The information object of the add-folder request: its name.
class SavingInfo : public pf::Object
{
public:
    explicit SavingInfo(std::string n) : name(std::move(n)) {}
    std::string name;
};

// True only for a SavingInfo carrying this name. A null info, or an object of another class, makes
// the cast null and the answer false.
bool isInfo(const pf::Ref<pf::Object>& info, const char* name)
{
    auto* i = dynamic_cast<SavingInfo*>(info.get());
    return i && i->name == name;
}

// Casts across from the controller to the viewer interface it may also implement; null comes back
// for a null controller or for one without that interface, so callers must test the result.
ZVDocumentViewerProtocol* savingViewer(pf::ViewController* v)
{
    return dynamic_cast<ZVDocumentViewerProtocol*>(v);
}

// The same cast for the optional operations. Null is an ordinary answer here: such a viewer still
// closes and saves, it just misses the optional calls.
ZVDocumentViewerOptionalOperations* savingOptional(pf::ViewController* v)
{
    return dynamic_cast<ZVDocumentViewerOptionalOperations*>(v);
}

// Returns the part after the last dot, without the dot: "a.tar.gz" gives "gz". A name with no dot,
// with its last dot in front (".profile") or at the end ("notes.") has no extension and gives an
// empty string, which dismissSaveAsView takes as a sign to add one.
std::string extensionOfName(const std::u16string& name)
{
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 || dot + 1 == name.size())
        return std::string();
    return shell_text::utf8(name.substr(dot + 1));
}

// Builds the log text of a panel: the title, then the buttons in index order, each in quotes. The
// index later logged as "sheet answered" counts along this same list.
std::string sheetLine(const pf::ModalPanel& panel, const std::u16string& title)
{
    std::string line = "sheet \"" + shell_text::utf8(title) + "\"";
    for (int i = 0; i < panel.numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(panel.buttonTitleAtIndex(i)) + "\"";
    return line;
}

} // namespace

// -- Leaving a document --------------------------------------------------------------

std::u16string RootNavigationController::closeSheetTitle(const std::u16string& documentName)
{
    std::u16string name = documentName;
    // A name over the limit keeps its two ends, so both the beginning and the extension stay
    // readable. A name of 300 characters becomes 125 + 5 + 125 = 255, the 5 being the ellipsis
    // with its spaces.
    if (name.size() > size_t(kMaxSheetNameLength))
        name = name.substr(0, 125) + kEllipsis + name.substr(name.size() - 125);
    std::u16string format = navText(u"Save changes to %@?");
    // The name is put in by one replacement, not by a formatting call, so a "%@" inside the file
    // name itself stays as it is. A text without the placeholder is shown unchanged.
    const size_t at = format.find(u"%@");
    if (at != std::u16string::npos)
        format.replace(at, 2, name);
    return format;
}

// Entry point for leaving a document. A viewer without changes is closed at once; otherwise the
// close sheet is shown and the rest happens in handleDocumentViewerCloseSheet once the user
// answers.
void RootNavigationController::documentViewerWantsClose(ZVViewController& viewer)
{
    ZVDocumentViewerOptionalOperations* optional = savingOptional(&viewer);
    // The viewer's state is brought up to date before isDirty is asked. Only a viewer that has the
    // optional operations and says it does not answer the saved state is left out.
    if (!optional || optional->answersSavedState())
        viewer.saveState();
    if (!viewer.isDirty())
    {
        returnFromFullScreenController();
        return;
    }
    // Rotation stays off while the sheet is up; actionSheetClickedButtonAtIndex turns it on again
    // for whatever button was pressed.
    disallowRotation();
    // No automatic save may run while the user decides whether to keep the changes. The paths that
    // go back to the document, the sheet's Cancel and the changed-file alert's Cancel, enable it
    // again.
    viewer.disableAutoSave();
    if (optional)
        optional->documentViewerWillBeArranged(false);
    std::u16string name;
    const pf::Value& params = viewer.viewerParametersDict();
    // The original name is optional: with parameters that are no dictionary, or a value that is no
    // string, the title is built with an empty name.
    if (params.kind() == pf::Value::Kind::Dictionary &&
        params[u"DocumentViewerOriginalFilenameKey"].kind() == pf::Value::Kind::String)
        name = params[u"DocumentViewerOriginalFilenameKey"].string();
    const std::u16string title = closeSheetTitle(name);
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    // The order here fixes the indices the handler switches on: 0 is "Don't Save", 1 "Save As", 2
    // "Save" and 3 "Cancel". A read-only document has no "Save", so its Cancel moves up to 2.
    std::vector<std::u16string> others{navText(u"Save As")};
    if (!viewer.isReadOnly())
        others.push_back(navText(u"Save"));
    // The delegate is weak because this controller holds the sheet in m_sheet; a strong one would
    // make the two keep each other alive.
    auto sheet = pf::make<ZVActionSheet>(
        title, pf::Weak<pf::ActionSheetDelegate>(std::shared_ptr<pf::ActionSheetDelegate>(self)), navText(u"Cancel"),
        navText(u"Don't Save"), others);
    // The context is what routes the answer: one delegate method serves both the close sheet and
    // the new-document sheet.
    sheet->setContext(kCloseSheetContext);
    sheet->setUserInfo(pf::Value(
        pf::Value::Dictionary{{kActionSheetDocumentViewerKey, pf::Value(shell_text::utf16(viewer.className()))}}));
    m_sheet = sheet;
    ShellLog::line(sheetLine(*sheet, title));
    sheet->showInView(&viewer.view());
}

// Common answer point of this controller's sheets. It restores rotation, then hands the index to
// the handler that matches the sheet's context.
void RootNavigationController::actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index)
{
    allowRotation();
    auto* zv = dynamic_cast<ZVActionSheet*>(&sheet);
    if (!zv)
        return;
    ShellLog::line("sheet answered: " + std::to_string(index));
    // Holds the sheet through the handler, which may put another panel in m_sheet and so drop the
    // last reference to the one still being used here.
    pf::Ref<pf::Object> keep = m_sheet;
    if (zv->context() == kCloseSheetContext)
        handleDocumentViewerCloseSheet(*zv, index);
    else if (zv->context() == kNewDocumentContext)
        handleCreateNewDocumentSheet(*zv, index);
    // Cleared only when it is still this sheet; a panel the handler has put there in the meantime
    // must stay.
    if (m_sheet.get() == zv)
        m_sheet.reset();
}

// Carries out the choice made in the close sheet. Saving is only started here: the viewer writes
// first, the warden then stores the file, and the screen closes in documentWardenCompletedSave.
void RootNavigationController::handleDocumentViewerCloseSheet(ZVActionSheet&, int index)
{
    auto* viewer = dynamic_cast<ZVViewController*>(m_viewer.get());
    if (!viewer)
        return;
    ZVDocumentViewerOptionalOperations* optional = savingOptional(viewer);
    // Forgets the name of an earlier copy. A name left over would make documentWardenCompletedSave
    // announce a copy after a plain save in place.
    m_savingCopyName.clear();
    switch (index)
    {
    case 0:
        // The changes are given up: the dirty mark is reset, and the state is saved again only if
        // resetDirty succeeded and the viewer answers the saved state.
        if (optional && optional->resetDirty() && optional->answersSavedState())
            viewer->saveState();
        returnFromFullScreenController();
        break;
    case 1: doSaveAsAction(); break;
    case 2:
        if (viewer->isReadOnly())
        {
            // A read-only document's sheet has no "Save": this is its
            // Cancel, and the screen is given back as Cancel gives it.
            viewer->enableAutoSave();
            if (optional)
                optional->documentViewerWillBeArranged(true);
        }
        else if (m_warden && m_warden->savesAsCopy())
            saveCopyBesideDocument();
        else if (m_warden && canSaveDocumentWarden(*m_warden))
        {
            // Another program saved over the file meanwhile: its file is
            // not replaced without a word.
            if (viewer->fileChangedByAnotherProgram())
            {
                showAlert(navText(u"The file was changed by another program"),
                          screens::fill(navText(u"\"%@\" was changed by another program after it was opened here. "
                                                u"Save As keeps both; Overwrite replaces the other program's file "
                                                u"with yours."),
                                        {m_warden->documentName()}),
                          navText(u"Cancel"), {navText(u"Save As"), navText(u"Overwrite")}, kFileChangedContext);
                // Nothing is saved yet; fileChangedAlertAnswered continues with the user's choice.
                break;
            }
            // Set before the save starts, because documentViewerSaveDidFinish reads it to choose
            // between storing in place and storing in a chosen folder.
            m_progressState = ProgressSaveInPlace;
            doSaveAction(m_warden->documentUTI());
        }
        else
            doSaveAsAction();
        break;
    case 3:
        viewer->enableAutoSave();
        if (optional)
            optional->documentViewerWillBeArranged(true);
        break;
    default: ZV_ASSERT(false, "New button added?");
    }
}

// Tells whether a document may be written back where it came from. New documents have no such
// place, and local items in the forbidden folder are refused; remote items and wardens without an
// item pass.
bool RootNavigationController::canSaveDocumentWarden(const DocumentWarden& warden)
{
    if (warden.isNewDocumentWarden())
        return false;
    const pf::Ref<RVRepositoryItem>& item = warden.repositoryItem();
    if (item && item->isLocalItem())
    {
        const std::string& uri = item->itemURI();
        const std::string forbidden = kForbiddenURI;
        // Matches the folder as a whole component at the given position. For "Inbox/a.doc" the
        // character after the five letters is '/', so it matches; "Inboxes/a.doc" has 'e' there
        // and does not. The bare "Inbox" matches by its length.
        auto startsWithFolder = [&](size_t at) {
            return uri.compare(at, forbidden.size(), forbidden) == 0 &&
                   (uri.size() == at + forbidden.size() || uri[at + forbidden.size()] == '/');
        };
        // The path may be written with or without a leading slash. The test for an empty path
        // comes first, since comparing from position 1 in an empty string would throw.
        if (startsWithFolder(0) || (!uri.empty() && uri[0] == '/' && startsWithFolder(1)))
            return false;
    }
    return true;
}

// -- Saving ------------------------------------------------------------------------------

void RootNavigationController::saveCopyBesideDocument()
{
    // A document of a type the suite reads but never writes: "Save" writes
    // a copy in the type it is saved in beside the file, under the file's
    // name with that type's extension, made free with "-1", "-2" ... when
    // another file has it; the file itself is never written. Where no local
    // folder holds the file (a remote item, the Inbox), Save As asks where.
    const pf::Ref<RVRepositoryItem>& item = m_warden->repositoryItem();
    auto* local =
        item && item->isLocalItem() ? dynamic_cast<RVLocalRepository*>(item->repository()) : nullptr;
    const std::string parent = item ? item->parentItemURI() : std::string();
    pf::Ref<RVRepositoryItem> folder;
    std::string folderPath;
    // The folder is looked up only when the item is local, may be written and has a parent path;
    // otherwise folder and folderPath stay empty and the path below does too.
    if (local && canSaveDocumentWarden(*m_warden) && !parent.empty())
    {
        folder = local->itemAtRelativePath(parent, nullptr);
        folderPath = local->absolutePathOfItem(parent);
    }
    const std::string name = shell_text::utf8(m_warden->copyFileName());
    // Any missing part (folder, its absolute path or the copy's name) gives an empty path, which
    // is the single sign for falling back to Save As.
    const std::string path = folder && !folderPath.empty() && !name.empty() ? getUniquePath(folderPath + "/" + name)
                                                                             : std::string();
    if (path.empty())
    {
        doSaveAsAction();
        return;
    }
    // The same three fields that Save As fills, so documentViewerSaveDidFinish stores the copy by
    // the same route. The file name is cut from the unique path, not taken from copyFileName: for
    // ".../report-1.docx" it is "report-1.docx".
    m_saveAsDirectory = folder;
    m_saveAsFileName = shell_text::utf16(path.substr(path.rfind('/') + 1));
    m_progressState = ProgressSaveAs;
    // Marks this save as a copy, so that the user is told its name on completion; failure and
    // cancelling clear it.
    m_savingCopyName = m_saveAsFileName;
    ShellLog::line("save copy: " + shell_text::utf8(m_saveAsFileName) + " " + m_warden->savedUTI());
    doSaveAction(m_warden->savedUTI());
}

// Gate before a save. Plain text asks for consent first and goes on from
// alertViewClickedButtonAtIndex; other types, including an empty one, go straight to doSave. The
// progress state must already be set, as neither path sets it.
void RootNavigationController::doSaveAction(const std::string& uti)
{
    if (uti == kPlainTextType)
    {
        showAlert(navText(u"File Conversion"),
                  navText(u"Saving as text file will cause all formatting, pictures, objects etc. in your file to "
                          u"be lost"),
                  navText(u"Cancel"), {navText(u"OK")}, kFileConversionContext);
        return;
    }
    doSave();
}

// Answer point of this controller's alerts, told apart by context. Only the changed-file and the
// file-conversion alerts have something to do here; others are just logged and released.
void RootNavigationController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    auto* zv = dynamic_cast<ZVAlertView*>(&alert);
    ShellLog::line("alert answered: " + std::to_string(index));
    pf::Ref<pf::Object> keep = m_sheet;
    // Released before the answer is handled, because the handling can bring up a further alert;
    // keep holds the answered one until this method returns.
    if (m_sheet.get() == &alert)
        m_sheet.reset();
    if (zv && zv->context() == kFileChangedContext)
    {
        fileChangedAlertAnswered(index);
        return;
    }
    // In the conversion alert index 0 is Cancel and 1 is OK, so anything but 1 ends here without a
    // save.
    if (!zv || zv->context() != kFileConversionContext || index != 1)
        return;
    // A document that has never been saved becomes a text document for good; an existing one keeps
    // its own type in the warden.
    if (m_warden && m_warden->isNewDocumentWarden())
        m_warden->setDocumentUTI(kPlainTextType);
    doSave();
}

// Continues the close sheet's "Save" after another program changed the file: 1 is Save As, 2 is
// Overwrite, and any other index counts as Cancel.
void RootNavigationController::fileChangedAlertAnswered(int index)
{
    auto* viewer = dynamic_cast<ZVViewController*>(m_viewer.get());
    if (!viewer)
        return;
    switch (index)
    {
    case 1: doSaveAsAction(); break;
    case 2:
        if (m_warden)
        {
            m_progressState = ProgressSaveInPlace;
            // Overwrite goes through doSaveAction like the ordinary save in place, so a plain-text
            // document still gets its conversion question.
            doSaveAction(m_warden->documentUTI());
        }
        break;
    default:
        // Cancel: back to the document, as the close sheet's Cancel.
        viewer->enableAutoSave();
        if (ZVDocumentViewerOptionalOperations* optional = savingOptional(viewer))
            optional->documentViewerWillBeArranged(true);
        break;
    }
}

// Starts the first half of a save: the viewer is told to write its document, and its report
// arrives in documentViewerSaveDidFinish, where the warden takes over.
void RootNavigationController::doSave()
{
    // Makes that report go on to store the file and then close the viewer; with the flag off the
    // report only takes the progress dialog away.
    m_shouldCloseViewerAfterSave = true;
    if (!m_warden)
        return;
    if (ZVDocumentViewerProtocol* v = savingViewer(m_viewer.get()))
    {
        ShellLog::line("save: " + m_warden->documentUTI());
        // True is passed here because this save was asked for by the user.
        v->autoSaveIfNeeded(true);
    }
}

// Presents the Save As screen over the viewer and records it as a cancellable operation. The flow
// goes on in saveAsViewDidSelectFolder when a folder is chosen, or in cancelSaveAsOperation when
// the stack cancels it.
void RootNavigationController::doSaveAsAction()
{
    if (!m_warden || !m_viewer)
        return;
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    m_saveAsView = pf::make<SaveAsViewController>(this);
    // A document saved in another type is offered under the copy's name.
    m_saveAsView->setOriginalFilename(m_warden->savesAsCopy() ? m_warden->copyFileName() : m_warden->documentName());
    m_saveAsView->setItemToAddUTI(m_warden->savedUTI());
    m_viewer->presentModalViewController(m_saveAsView, true);
    ShellLog::line("present SaveAsViewController " + shell_text::utf8(m_warden->documentName()));
    // The stack cancels through this function with the controller as owner; the completion it
    // passes is kept and called only when the screen has disappeared.
    auto data = pf::make<CancelOperationData>(
        self,
        [](pf::Object& owner, CancelOperationData::Completion completion) {
            static_cast<RootNavigationController&>(owner).cancelSaveAsOperation(std::move(completion));
        },
        kSaveAsOperationTag);
    OperationsStack::defaultStack().startOperationWithData(data);
    m_shouldCloseViewerAfterSave = true;
}

void RootNavigationController::saveAsViewDidSelectFolder(SaveAsViewController&, const pf::Ref<RVRepositoryItem>& folder,
                                                         const std::u16string& fileName)
{
    // Kept until documentViewerSaveDidFinish hands them to the warden; the viewer has to write the
    // document first.
    m_saveAsDirectory = folder;
    m_saveAsFileName = fileName;
    // The screen goes without its own animation; the save starts at the end
    // of an animation block (a later turn, as nothing in it animates).
    if (m_viewer && m_viewer->modalViewController())
        m_viewer->dismissModalViewController(false);
    // A weak reference, so that a controller released before the block ends is neither kept alive
    // nor called.
    pf::Weak<RootNavigationController> weak = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    pf::View::animate(pf::ViewController::kModalDuration, nullptr, [weak](bool) {
        if (auto self = weak.lock())
            self->dismissSaveAsView();
    });
}

// Settles the file name's extension and the type, then starts the save. A copy in another type
// must end in that type's extension; any other name is left alone if it has an extension and gets
// one if it has none.
void RootNavigationController::dismissSaveAsView()
{
    m_progressState = ProgressSaveAs;
    std::string type = m_warden ? m_warden->savedUTI() : std::string();
    if (m_warden && m_warden->savesAsCopy())
    {
        // The copy is written in the saved type: a name given with another
        // extension (the document's own) takes the saved type's.
        ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        const std::string ext = types.preferredTagForType(type, kUTTagClassFilenameExtension);
        const std::string given = extensionOfName(m_saveAsFileName);
        // The comparison is by type, not by spelling, so another extension that stands for the
        // same type is kept. Otherwise, for a saved type written as "docx", the name "Report.odt"
        // is cut by 3 + 1 characters to "Report" and becomes "Report.docx".
        if (!ext.empty() && types.preferredTypeForTag(given, kUTTagClassFilenameExtension) != type)
        {
            // Nothing is cut when the name had no extension; the size of an empty one plus the dot
            // would take away the last character of the name.
            if (!given.empty())
                m_saveAsFileName.resize(m_saveAsFileName.size() - shell_text::utf16(given).size() - 1);
            m_saveAsFileName += u"." + shell_text::utf16(ext);
        }
        // Set after the extension is settled, so the message about the copy shows the final name.
        m_savingCopyName = m_saveAsFileName;
    }
    // Reached by names the block above did not complete. The extension comes from the saved type,
    // or, if the warden knows no type, from the document's own name.
    if (extensionOfName(m_saveAsFileName).empty())
    {
        ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        if (!type.empty())
        {
            const std::string ext = types.preferredTagForType(type, kUTTagClassFilenameExtension);
            if (!ext.empty())
                m_saveAsFileName += u"." + shell_text::utf16(ext);
        }
        else if (m_warden)
        {
            const std::string ext = extensionOfName(m_warden->documentName());
            if (!ext.empty())
            {
                m_saveAsFileName += u"." + shell_text::utf16(ext);
                // The type was unknown, so it is taken from the borrowed extension as well;
                // doSaveAction needs it to recognise plain text.
                type = types.preferredTypeForTag(ext, kUTTagClassFilenameExtension);
            }
        }
    }
    ShellLog::line("save as: " + shell_text::utf8(m_saveAsFileName) + " " + (type.empty() ? "-" : type));
    doSaveAction(type);
}

// The Save As screen is really gone only now, so the operation is taken off the stack here and a
// completion waiting since cancelSaveAsOperation is run.
void RootNavigationController::selectFolderViewDidDisappear(SaveAsViewController&)
{
    OperationsStack::defaultStack().finishOperation(this);
    m_saveAsView.reset();
    runFinishBlock();
}

void RootNavigationController::runFinishBlock()
{
    // Taken out and cleared before the call, so the block runs once and may itself start something
    // that stores a new finish block. The explicit null is needed because a moved-from
    // std::function has no defined content.
    std::function<void()> block = std::move(m_finishBlock);
    m_finishBlock = nullptr;
    if (block)
        block();
}

// Called by the operations stack. The completion is stored first, since taking the screen down
// leads to selectFolderViewDidDisappear, which runs it.
void RootNavigationController::cancelSaveAsOperation(std::function<void()> completion)
{
    m_finishBlock = std::move(completion);
    // Only a Save As screen that is still the presented one is taken down; any other modal screen
    // is left alone.
    if (m_viewer && m_saveAsView && m_viewer->modalViewController() == m_saveAsView.get())
    {
        // A reference of its own, because m_saveAsView is reset when the screen disappears, and
        // the view is still used after the dismissal.
        pf::Ref<SaveAsViewController> view = m_saveAsView;
        view->setMustClose(true);
        m_viewer->dismissModalViewController(false);
        view->cancelButtonAction(nullptr);
    }
}

// Second half of a save: the viewer has written its document, and the warden now stores it in
// place or in the chosen folder, according to m_progressState. The end is reported to one of the
// three documentWarden methods below.
void RootNavigationController::documentViewerSaveDidFinish(ZVViewController&)
{
    ProgressAlertController& dialog = ProgressAlertController::sharedProgressController();
    // An automatic save, or one whose cancelling cleared the flag, ends here; nothing is handed to
    // the warden.
    if (!m_shouldCloseViewerAfterSave)
    {
        dialog.dismiss();
        return;
    }
    showUploadProgressDialog();
    // Asks the system for time to finish if the application goes to the background. A task already
    // running is reused, not doubled, and on expiry the warden's save is aborted.
    if (m_wardenTask == pf::Application::kInvalidBackgroundTask)
    {
        pf::Weak<RootNavigationController> weak =
            std::static_pointer_cast<RootNavigationController>(shared_from_this());
        m_wardenTask = pf::Application::shared().beginBackgroundTaskWithExpirationHandler([weak] {
            if (auto self = weak.lock())
            {
                if (self->m_warden)
                    self->m_warden->abortSaving();
                ShellLog::line("task: save expired");
            }
        });
    }
    // Keeps the warden alive through the call, even if its report closes the document and m_warden
    // is replaced.
    pf::Ref<DocumentWarden> warden = m_warden;
    if (!warden)
    {
        dialog.dismiss();
        return;
    }
    switch (m_progressState)
    {
    case ProgressSaveInPlace: warden->saveDocumentToOriginalLocation(); break;
    case ProgressSaveAs:
    {
        // The target is moved out and the fields emptied before the warden starts, so a later save
        // cannot pick up this folder or name by mistake.
        pf::Ref<RVRepositoryItem> folder = std::move(m_saveAsDirectory);
        const std::u16string name = std::move(m_saveAsFileName);
        m_saveAsDirectory.reset();
        m_saveAsFileName.clear();
        warden->saveDocumentInDirectory(folder, name);
        break;
    }
    default: dialog.dismiss(); break;
    }
}

void RootNavigationController::documentViewerWantsCancelSaving(ZVViewController& viewer)
{
    // Only the viewer on screen may call off the closing; a request from another one is ignored.
    if (&viewer == m_viewer.get())
        m_shouldCloseViewerAfterSave = false;
}

// The file is stored. The order is: dialog away, viewer closed, message about a copy, file list
// refreshed, background task ended.
void RootNavigationController::documentWardenCompletedSave(DocumentWarden& w)
{
    ProgressAlertController::sharedProgressController().dismiss();
    m_progressState = ProgressNone;
    ShellLog::line("save: completed" +
                   (w.savedItem() ? " " + RepositoriesManager::shortNameOf(*w.savedItem()->repository()) + " " +
                                        w.savedItem()->itemURI()
                                  : std::string()));
    if (m_shouldCloseViewerAfterSave)
    {
        auto* viewer = dynamic_cast<ZVViewController*>(m_viewer.get());
        ZVDocumentViewerOptionalOperations* optional = savingOptional(viewer);
        // The changes are in the file now, so the dirty mark is removed before the viewer goes,
        // just as for "Don't Save". The cast above gives null for a missing viewer, which this
        // test covers.
        if (viewer && optional && optional->resetDirty() && optional->answersSavedState())
            viewer->saveState();
        returnFromFullScreenController();
    }
    m_shouldCloseViewerAfterSave = false;
    // A copy in another type: the user hears its name and that the file
    // itself is as it was.
    if (!m_savingCopyName.empty())
    {
        // The stored item's own name is preferred, as it is the name the file really has; the name
        // asked for serves when there is no item.
        const std::u16string copy = w.savedItem() ? w.savedItem()->displayName() : m_savingCopyName;
        m_savingCopyName.clear();
        showAlert(navText(u"Saved as a Copy"),
                  screens::fill(navText(u"Your changes were saved in \"%@\". \"%@\" is kept as it was: files of its "
                                        u"type are opened and edited, and saved as a copy."),
                                {copy, w.documentName()}),
                  navText(u"OK"), {}, u"");
    }
    // When a file list is on top after the viewer has closed, it is reloaded so that a new or
    // changed file shows.
    if (auto* list = dynamic_cast<FileListViewController*>(topViewController()))
        list->refreshContent(this);
    endTask(m_wardenTask);
}

void RootNavigationController::documentWardenFailedDocumentSaveWithError(DocumentWarden& w, const ZVError& error)
{
    ProgressAlertController::sharedProgressController().dismiss();
    m_progressState = ProgressNone;
    m_savingCopyName.clear();
    // The file could not be written in its folder: the alert names the file
    // and says why, as the editors' alerts do.
    if (error.domain == "NSPOSIXErrorDomain" && error.code > 0 && error.code < 4096)
    {
        ORX::SaveFailure failure;
        failure.step = ORX::SaveFailure::Step::Write;
        failure.error = int(error.code);
        showAlert(screens::fill(navText(u"The file %@ cannot be saved."), {w.documentName()}),
                  ZVSaveFailureReason(failure), navText(u"OK"), {}, u"");
    }
    else
        showErrorAlert(error);
    endTask(m_wardenTask);
}

// The save was called off and the viewer stays open. The copy's name is dropped too, so the next
// save does not announce it.
void RootNavigationController::documentWardenCancelledDocumentSave(DocumentWarden&)
{
    ProgressAlertController::sharedProgressController().dismiss();
    m_progressState = ProgressNone;
    m_savingCopyName.clear();
    ShellLog::line("save: cancelled");
    endTask(m_wardenTask);
}

// -- The progress dialog -----------------------------------------------------------------

namespace {

// Sends the shared dialog's cancel button to this controller. It must be set whenever the dialog
// is shown, because the mailer points the same dialog at itself.
void setCancelToNavigation(ProgressAlertController& dialog, RootNavigationController& nav)
{
    dialog.setCancelDelegate(nav.shared_from_this());
    // The cast is sound because the delegate set just above is this very controller.
    dialog.setCancelSelector(
        [](pf::Object& o) { static_cast<RootNavigationController&>(o).progressDialogWantsCancel(); });
}

} // namespace

// Shows a dialog with a real percentage and marks the state as a download, so that Cancel stops
// the download.
void RootNavigationController::showDownloadProgressDialog()
{
    ProgressAlertController& dialog = ProgressAlertController::sharedProgressController();
    dialog.setIsIndeterminate(false);
    dialog.setPercentComplete(0);
    dialog.setStatusMessage(navText(u"Downloading..."));
    setCancelToNavigation(dialog, *this);
    m_progressState = ProgressDownload;
    dialog.show();
}

// Unlike the download dialog this one leaves m_progressState alone: it still says whether the save
// is in place or a Save As, and both the switch in documentViewerSaveDidFinish and the cancel need
// that.
void RootNavigationController::showUploadProgressDialog()
{
    ProgressAlertController& dialog = ProgressAlertController::sharedProgressController();
    dialog.setIsIndeterminate(true);
    dialog.setPercentComplete(0);
    dialog.setStatusMessage(navText(u"Uploading..."));
    setCancelToNavigation(dialog, *this);
    dialog.show();
}

void RootNavigationController::closeProgressDialogAnimated(bool)
{
    // After a short while whatever the flag, so that a quick operation's
    // dialog does not flash.
    if (ProgressAlertController::hasSharedProgressController() || m_progressState != ProgressNone)
        ProgressAlertController::sharedProgressController().dismissAfterDelay(0.4);
    m_progressState = ProgressNone;
}

// Cancel button of the dialog. The state tells which of the warden's operations to stop; the
// warden is held locally, since cancelling reports back into this controller.
void RootNavigationController::progressDialogWantsCancel()
{
    pf::Ref<DocumentWarden> warden = m_warden;
    switch (m_progressState)
    {
    case ProgressDownload:
        if (warden)
            warden->cancelDownloading();
        break;
    case ProgressSaveInPlace:
    case ProgressSaveAs:
        if (warden)
            warden->cancelSaveOperation();
        ProgressAlertController::sharedProgressController().dismiss();
        break;
    default: break;
    }
    m_progressState = ProgressNone;
}

// -- Long viewer operations --------------------------------------------------------------------

void RootNavigationController::documentViewerFileProcessingWillStart(ZVViewController&, const pf::Value& info)
{
    // One background task covers the work; a start reported while it is running does not begin a
    // second.
    if (m_viewerTask == pf::Application::kInvalidBackgroundTask)
        m_viewerTask = pf::Application::shared().beginBackgroundTaskWithExpirationHandler(nullptr);
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    auto data = pf::make<CancelOperationData>(
        self,
        [](pf::Object& owner, CancelOperationData::Completion completion) {
            static_cast<RootNavigationController&>(owner).cancelFileProcessingOperation(std::move(completion));
        },
        kFileProcessingOperationTag);
    // Makes the stack ask the user before it cancels; the title and text below are for that
    // question.
    data->needsUserPrompt = true;
    // A load names itself in the prompt; a save or an export keeps the
    // shell's own texts.
    auto given = [&info](const char16_t* key) {
        return info.kind() == pf::Value::Kind::Dictionary && info[key].kind() == pf::Value::Kind::String
                   ? info[key].string()
                   : std::u16string();
    };
    const std::u16string title = given(kCancelFileProcessingMessageTitleKey);
    const std::u16string text = given(kCancelFileProcessingMessageTextKey);
    data->userPromptTitle = !title.empty() ? title : navText(u"File not saved");
    data->userPromptText =
        !text.empty() ? text
                      : navText(u"You have a previous file open.  Opening a new file will cause unsaved changes to be "
                                u"lost.  Would you like to Resume with the previous file or Open the new file?");
    OperationsStack::defaultStack().startOperationWithData(data);
}

bool RootNavigationController::isFileProcessingInProgress() const
{
    return OperationsStack::defaultStack().hasOperationWithTag(kFileProcessingOperationTag);
}

// Ends the background task, takes the operation off the stack and then runs the completion of a
// cancel, if one is waiting. The stack is cleared first, so the completion can start a new
// operation.
bool RootNavigationController::documentViewerFileProcessingDidFinish(ZVViewController&)
{
    endTask(m_viewerTask);
    OperationsStack::defaultStack().finishOperation(this);
    runFinishBlock();
    return false;
}

void RootNavigationController::documentViewerShowsAlert(ZVViewController&, ZVAlertView& alert)
{
    // Logged on one line, as every other alert is: its line breaks written
    // as \n.
    std::u16string message;
    // For the log only: the alert itself keeps its line breaks.
    for (char16_t c : alert.message())
        if (c == u'\n')
            message += u"\\n";
        else
            message += c;
    screens::logPanel(alert, alert.title(), message, false);
}

// Called by the stack once the user agrees. The viewer is asked to stop, and the completion is
// kept for documentViewerFileProcessingDidFinish to run.
void RootNavigationController::cancelFileProcessingOperation(std::function<void()> completion)
{
    if (ZVDocumentViewerOptionalOperations* o = savingOptional(m_viewer.get()))
        o->cancelFileProcessingOperation();
    m_finishBlock = std::move(completion);
}

// -- New documents and folders -------------------------------------------------------------

void RootNavigationController::createNewDocumentInDirectory(const pf::Ref<RVRepositoryItem>& folder)
{
    pf::UserDefaults& d = ShellScope::defaults();
    // Must stay in the order of the sheet's buttons: presentation, spreadsheet, document, text.
    // The first three come from the user's format preferences, so they are read each time the
    // sheet is made.
    const std::vector<std::u16string> types{d.stringForKey(u"NewPresentationFileFormatPreferencesKey"),
                                            d.stringForKey(u"NewXlsFileFormatPreferencesKey"),
                                            d.stringForKey(u"NewWordFileFormatPreferencesKey"), u"public.plain-text"};
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    const std::u16string title = navText(u"Select Document Type");
    auto sheet = pf::make<ZVActionSheet>(
        title, pf::Weak<pf::ActionSheetDelegate>(std::shared_ptr<pf::ActionSheetDelegate>(self)), navText(u"Cancel"),
        std::u16string(),
        std::vector<std::u16string>{navText(u"Presentation"), navText(u"Spreadsheet"), navText(u"Document"),
                                    navText(u"Text File")});
    sheet->setContext(kNewDocumentContext);
    pf::Value::Array typeValues;
    for (const std::u16string& t : types)
        typeValues.push_back(pf::Value(t));
    // The folder itself stays with this controller (a value holds no item).
    sheet->setUserInfo(pf::Value(pf::Value::Dictionary{
        {kCreateDocumentActionSheetTypesKey, pf::Value(typeValues)},
        {kCreateDocumentParentDirectoryKey, pf::Value(shell_text::utf16(folder ? folder->itemURI() : std::string()))}}));
    m_newDocumentFolder = folder;
    m_sheet = sheet;
    ShellLog::line(sheetLine(*sheet, title));
    sheet->showInView(&m_windowController.sharedToolbar());
}

void RootNavigationController::handleCreateNewDocumentSheet(ZVActionSheet& sheet, int index)
{
    // The last button is Cancel. With the four types and Cancel there are 5 buttons, so 0 to 3 go
    // on and 4 ends here.
    if (index < 0 || index >= sheet.numberOfButtons() - 1)
        return;
    const pf::Value& types = sheet.userInfo()[kCreateDocumentActionSheetTypesKey];
    // The index is checked against the stored array as well, so a sheet with more buttons than
    // types cannot read past its end.
    if (types.kind() != pf::Value::Kind::Array || size_t(index) >= types.array().size())
        return;
    createNewDocumentOfType(shell_text::utf8(types.array()[size_t(index)].string()), m_newDocumentFolder);
}

// Makes a warden for the new document and opens its viewer. If no warden can be made, nothing is
// opened and m_warden is null.
void RootNavigationController::createNewDocumentOfType(const std::string& uti, const pf::Ref<RVRepositoryItem>& folder)
{
    closeProgressDialogAnimated(false);
    m_warden = DocumentWarden::documentWardenForNewDocumentOfType(uti, folder);
    if (!m_warden)
        return;
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    // Set before the viewer is presented, so that no report of the warden is missed. It is weak
    // because this controller holds the warden.
    m_warden->setDelegate(pf::Weak<DocumentWardenDelegate>(std::shared_ptr<DocumentWardenDelegate>(self)));
    presentViewerForDocumentWarden(m_warden);
}

// The user has named a new folder in the list. The repository is asked to create it, and the
// list's pending row is settled in requestCompleted or requestFailed.
void RootNavigationController::fileListControllerDidAddItemWithName(FileListViewController& list,
                                                                    const std::u16string& name,
                                                                    const std::string& type)
{
    ZV_ASSERT(type == kUTTypeFolder,
              "RootNavController - fileListController:didAddItemWithName:mimeTypeID: called with non-folder.");
    // The list that waits for the answer. This pointer and m_pendingAddList are set and cleared
    // together.
    m_fileListWithPendingAdd = &list;
    m_pendingAddList = std::static_pointer_cast<FileListViewController>(list.shared_from_this());
    ProgressAlertController& dialog = ProgressAlertController::sharedProgressController();
    dialog.setIsIndeterminate(true);
    dialog.setStatusMessage(navText(u"Adding Folder..."));
    m_progressState = ProgressAddFolder;
    // Delayed slightly, so a folder created at once shows no dialog.
    dialog.showAfterDelay(0.1);
    const pf::Ref<RVRepositoryItem>& folder = list.directoryItem();
    if (!folder || !folder->repository())
        return;
    auto self = std::static_pointer_cast<RootNavigationController>(shared_from_this());
    // The information object comes back with the answer and marks it as the add-folder request.
    m_addFolderRequest = folder->repository()->requestCreateDirectoryNamed(
        name, folder, pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(self)),
        pf::make<SavingInfo>(kAddFolderContext));
}

// The user gave up the new row. Forgetting the list is enough: an answer that still arrives finds
// no list and leaves it alone.
void RootNavigationController::fileListControllerWillCancelledAddingItem(FileListViewController&)
{
    m_fileListWithPendingAdd = nullptr;
    m_pendingAddList.reset();
}

// Settles the pending row with the item the repository returned. The dialog and the state are
// cleared for other requests too, whatever their information object.
void RootNavigationController::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    if (isInfo(info, kAddFolderContext))
    {
        m_addFolderRequest.reset();
        if (m_fileListWithPendingAdd)
            m_fileListWithPendingAdd->finishAddOperation(
                FileListItem::fileListItemForRepositoryItem(request.repositoryItemResponse()));
        m_fileListWithPendingAdd = nullptr;
        m_pendingAddList.reset();
    }
    ProgressAlertController::sharedProgressController().dismiss();
    m_progressState = ProgressNone;
}

// The dialog goes for any failed request, but only the add-folder one takes the pending row back
// and shows an alert.
void RootNavigationController::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    ProgressAlertController::sharedProgressController().dismiss();
    m_progressState = ProgressNone;
    if (!isInfo(info, kAddFolderContext))
        return;
    m_addFolderRequest.reset();
    if (m_fileListWithPendingAdd)
        m_fileListWithPendingAdd->cancelAddOperation();
    m_fileListWithPendingAdd = nullptr;
    m_pendingAddList.reset();
    showAlert(navText(u"Add Folder Error"), navErrorText(error, ZVError::kLocalizedFailureReasonKey),
              navText(u"Dismiss"), {}, u"");
}

// -- Mail -----------------------------------------------------------------------------------------

void RootNavigationController::mailerStartedSending(Mailer& sender)
{
    ProgressAlertController& dialog = ProgressAlertController::sharedProgressController();
    std::u16string status = navText(u"Mailing %@");
    const size_t at = status.find(u"%@");
    // Names the open document, or the single attachment when no document is open; with several
    // attachments and no document the name is empty.
    if (at != std::u16string::npos)
        status.replace(at, 2, m_warden ? m_warden->documentName() : m_mailingName);
    dialog.setStatusMessage(status);
    dialog.setIsIndeterminate(false);
    dialog.setPercentComplete(0);
    dialog.setCancelDelegate(sender.shared_from_this());
    dialog.setCancelSelector([](pf::Object& o) { static_cast<Mailer&>(o).cancel(); });
    dialog.show();
}

void RootNavigationController::mailerSendingProgress(Mailer&, int percent)
{
    // The mailer counts in whole percent and the dialog in fractions: 45 becomes 0.45. Dividing by
    // 100.0 avoids integer division, which would give 0 until the end.
    ProgressAlertController::sharedProgressController().setPercentComplete(percent / 100.0);
}

// A null error means the mail was sent and the sound is played; otherwise the error's own
// description is shown.
void RootNavigationController::mailerFinishedSendingWithStatus(Mailer&, const MailError* error)
{
    ProgressAlertController::sharedProgressController().dismiss();
    if (error)
    {
        showAlert(navText(u"Error while mailing attachment"), error->localizedDescription(),
                  navText(u"OK"), {}, u"");
        return;
    }
    ShellLog::line("sound MailSentSound");
    pf::SystemSound::play(kMailSentSound);
}

void RootNavigationController::mailerUserCancelled(Mailer&)
{
    ProgressAlertController::sharedProgressController().dismiss();
}

void RootNavigationController::mailerCloseDialog(Mailer& sender)
{
    // Dropped on the next turn: the mailer is still reporting.
    if (m_mailer.get() != &sender)
        return;
    // Moved out, so m_mailer is free for the next mail at once, while the empty block below holds
    // the last reference until the run loop has called it.
    pf::Ref<Mailer> done = std::move(m_mailer);
    m_mailingName.clear();
    pf::RunLoop::main().perform([done] {});
}

// Starts mailing the items and tells whether it began. One mailer runs at a time, so it answers
// false while another is held, and also for an empty list.
bool RootNavigationController::mailItems(const std::vector<MailerItem>& items)
{
    if (m_mailer || items.empty())
        return false;
    auto mailer = pf::make<Mailer>();
    // Stored before sending starts, so that reports made during the call already find the current
    // mailer; a failed start takes it back.
    m_mailer = mailer;
    // What the progress dialog names while no document is open.
    m_mailingName = items.size() == 1 ? items.front().fileName : std::u16string();
    pf::ViewController* top = this;
    // Walks to the topmost presented screen, as a controller that already presents one cannot
    // present the mail screen itself.
    while (top->modalViewController())
        top = top->modalViewController();
    if (!mailer->sendAttachments(items, top, this))
    {
        m_mailer.reset();
        m_mailingName.clear();
        return false;
    }
    return true;
}
