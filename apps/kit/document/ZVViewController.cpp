/*
 * Takes a document from password validation to loading, and saves and restores the viewer's state
 * around backgrounding, termination and relaunch. startDocumentPasswordValidation() gathers the
 * restore data and the local file's stamp, then hands over to the validator, whose completion
 * either loads the document or asks the interface to close. openFileFinished() or teardownViewer()
 * lets the validator go. The app notifications set and clear m_appWillTerminate, which decides
 * whether the document's own state is saved too. A separate observer at the end combines the undo
 * and redo states into one command state.
 */
#include "apps/kit/document/ZVViewController.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/document/ZVDocument.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"

// Saving and loading must use the same two keys in the archive.
const char* const kStateStackMethodsKey = "StateStackMethods";
const char* const kStateStackObjectsKey = "StateStackObjects";
// The next two name entries of the parameters dictionary: the archived state as bytes, and the
// local file's stamp as a dictionary.
const char16_t* const kDocumentViewerRestoreDataKey = u"DocumentViewerRestoreDataKey";
const char16_t* const kDocumentViewerLocalFileStampKey = u"DocumentViewerLocalFileStampKey";
const char* const ZVAppViewDidLoadNotification = "ZVAppViewDidLoadNotification";

namespace {
// Widens byte by byte, which is right for ASCII names only.
pf::Value zvViewerNames(const std::vector<std::string>& names)
{
    pf::Value::Array a;
    for (const std::string& n : names)
        a.push_back(pf::Value(std::u16string(n.begin(), n.end())));
    return pf::Value(std::move(a));
}

// Tolerates foreign data: anything but an array gives no names, and entries that are not strings
// are skipped.
std::vector<std::string> zvViewerNamesOf(const pf::Value& v)
{
    std::vector<std::string> names;
    if (v.kind() != pf::Value::Kind::Array)
        return names;
    for (const pf::Value& e : v.array())
        if (e.kind() == pf::Value::Kind::String)
        {
            std::string n;
            for (char16_t c : e.string())
                n += c < 0x80 ? char(c) : '?'; // selector names are ASCII; others name nothing
            names.push_back(n);
        }
    return names;
}
} // namespace

ZVViewController::ZVViewController()
    : m_currentInterfaceOrientation(pf::Application::shared().statusBarOrientation())
{
}

ZVViewController::~ZVViewController()
{
    // Going with a process that was sent to the background or told it ends
    // (its state saved for the next launch): the secret-store item of that
    // state stays, so that the relaunch reopens the document without asking.
    if (m_appWillTerminate && m_document)
        m_document->keepStateItemOnClose();
    // The observers capture this as a raw pointer, so they must be gone before the object is.
    stopObservingAll();
    if (m_validator)
        m_validator->setDelegate(nullptr);
}

// Keyboard observers are registered under the address of m_keyboardOwner, the others under this,
// so both owners are removed. Clearing the flag lets the keyboard ones be registered again later.
void ZVViewController::stopObservingAll()
{
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    centre.removeObserver(this);
    centre.removeObserver(&m_keyboardOwner);
    m_keyboardNotificationsIsInit = false;
}

// An empty table: no method name is known at this level. It is static so that the returned
// reference stays valid.
const pf::SelectorTable<ZVViewController>& ZVViewController::stateMethods() const
{
    static const pf::SelectorTable<ZVViewController> none{};
    return none;
}

void ZVViewController::viewDidLoad()
{
    pf::ViewController::viewDidLoad();
    m_stateStackMethods.clear();
    // Room for ten names is only a reservation, not a limit.
    m_stateStackMethods.reserve(10);
    m_stateStackObjects.clear();
    m_stateStackObjects.reserve(10);
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    // Registered with this as owner, so viewWillDisappear() leaves these in place: the app may go
    // to the background while another view covers this one.
    centre.addObserver(pf::ApplicationWillTerminateNotification, nullptr,
                       [this](const pf::Notification& n) { applicationWillTerminate(n); }, this);
    m_viewerDestroyed = false;
    centre.addObserver(pf::ApplicationDidEnterBackgroundNotification, nullptr,
                       [this](const pf::Notification& n) { applicationDidEnterBackground(n); }, this);
    centre.addObserver(pf::ApplicationWillEnterForegroundNotification, nullptr,
                       [this](const pf::Notification& n) { applicationWillEnterForeground(n); }, this);
}

void ZVViewController::viewWillAppear(bool)
{
    registerForKeyboardNotifications();
}

void ZVViewController::viewWillDisappear(bool)
{
    unregisterForKeyboardNotifications();
}

void ZVViewController::registerForKeyboardNotifications()
{
    // The view may appear twice without disappearing in between; without this test each keyboard
    // handler would then run twice per notification.
    if (m_keyboardNotificationsIsInit)
        return;
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    centre.addObserver(pf::KeyboardWillShowNotification, nullptr,
                       [this](const pf::Notification& n) { keyboardWillBeShown(n); }, &m_keyboardOwner);
    centre.addObserver(pf::KeyboardDidShowNotification, nullptr,
                       [this](const pf::Notification& n) { keyboardWasShown(n); }, &m_keyboardOwner);
    centre.addObserver(pf::KeyboardWillHideNotification, nullptr,
                       [this](const pf::Notification& n) { keyboardWillBeHidden(n); }, &m_keyboardOwner);
    centre.addObserver(pf::KeyboardDidHideNotification, nullptr,
                       [this](const pf::Notification& n) { keyboardDidHidden(n); }, &m_keyboardOwner);
    m_keyboardNotificationsIsInit = true;
}

void ZVViewController::unregisterForKeyboardNotifications()
{
    if (!m_keyboardNotificationsIsInit)
        return;
    pf::NotificationCenter::defaultCenter().removeObserver(&m_keyboardOwner);
    m_keyboardNotificationsIsInit = false;
}

// No rotation while a validator exists, that is, from the start of the validation until
// openFileFinished() or teardownViewer() releases it.
bool ZVViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation)
{
    return m_validator == nullptr;
}

// The steps depend on their order: the restored state is loaded into the document before the
// validator asks it about passwords and protection, and the local file is settled before any load
// or save can follow.
void ZVViewController::startDocumentPasswordValidation(std::unique_ptr<ZVDocument> document)
{
    m_restoreData.reset();
    if (m_parameters.kind() == pf::Value::Kind::Dictionary)
    {
        const pf::Value& data = m_parameters[kDocumentViewerRestoreDataKey];
        // Any other kind of value counts as no restore data, and the document opens afresh.
        if (data.kind() == pf::Value::Kind::Data)
            m_restoreData = data.bytes();
    }
    m_document = std::move(document);
    // The file a save in place replaces, for the question before that save:
    // as the document read it. A document read from an earlier autosave
    // (after a relaunch) still names its local file here; the autosave file
    // the editor itself writes again and again is not it, and the local
    // file is compared with what it was when it was opened in that earlier
    // run (the shell keeps that stamp with its restore data), since another
    // program may have saved over it while the application was not running.
    m_localFile.reset();
    if (m_document && m_parameters.kind() == pf::Value::Kind::Dictionary &&
        m_parameters[u"DocumentViewerLocalFilePathKey"].kind() == pf::Value::Kind::String)
    {
        const std::string local = zvplatform::utf::Utf16ToUtf8(m_parameters[u"DocumentViewerLocalFilePathKey"].string());
        const std::optional<ZVFileStamp> recorded =
            ZVFileStamp::fromValue(m_parameters[kDocumentViewerLocalFileStampKey]);
        const ZVOpenedFile& read = m_document->openedFile();
        // Three cases. A document read from the local path itself uses the stamp of that reading;
        // one read from elsewhere, such as an autosave, uses the stamp recorded earlier; with
        // neither, the file is taken as it is now, so only later changes are noticed.
        if (read.isPath(local) && read.stamp())
            m_localFile.takeRecorded(local, *read.stamp());
        else if (recorded)
            m_localFile.takeRecorded(local, *recorded);
        else
            m_localFile.takePath(local);
        if (m_interface)
            if (const std::optional<ZVFileStamp> stamp = m_localFile.stamp())
                m_interface->documentViewerComparesLocalFileWith(*this, stamp->toValue());
    }
    if (m_restoreData && m_document)
    {
        pf::KeyedUnarchiver unarchiver(*m_restoreData);
        m_document->LoadStateWithCoder(unarchiver);
        unarchiver.finishDecoding();
    }
    // The validator retains its delegate: this controller, through its own
    // shared ownership, until the validator is released.
    pf::Ref<ZVDocumentPasswordValidatorDelegate> self(shared_from_this(), this);
    // Stored before it starts, because a document without a password may complete, and begin to
    // load, within startValidation().
    m_validator = pf::make<ZVDocumentPasswordValidator>(m_document.get(), self);
    m_validator->startValidation();
}

void ZVViewController::documentPasswordValidationDidComplete(ZVDocumentPasswordValidator& validator)
{
    if (validator.openAllowed())
    {
        loadDocument(validator.document());
        return;
    }
    // The validator has only a raw pointer to the document, so its document() must not be used
    // after this. The comparison leaves alone a document that has since been replaced.
    if (validator.document() == m_document.get())
        m_document.reset();
    if (m_interface)
        m_interface->documentViewerWantsClose(*this);
}

void ZVViewController::documentPasswordValidationShowsAlert(ZVDocumentPasswordValidator&, ZVAlertView& alert)
{
    if (m_interface)
        m_interface->documentViewerShowsAlert(*this, alert);
}

void ZVViewController::openFileFinished(ZVDocument* document)
{
    // The validator holds a strong reference to this controller, and the controller to it;
    // clearing the delegate breaks that cycle. It also silences a validator that something else
    // still holds, as complete() does while it calls its delegate.
    if (m_validator)
        m_validator->setDelegate(nullptr);
    m_validator.reset();
    // Only a load that gave a document is announced; null just releases the validator.
    if (document)
        pf::NotificationCenter::defaultCenter().post(ZVAppViewDidLoadNotification, this);
}

// Also true when the file no longer matched its recorded stamp at the start, not only for changes
// made since.
bool ZVViewController::fileChangedByAnotherProgram() const
{
    return m_localFile.changedAtPath();
}

// Ends notifications and validation but keeps the document, which is released with the controller
// or on a refused password.
void ZVViewController::teardownViewer()
{
    stopObservingAll();
    if (m_validator)
        m_validator->setDelegate(nullptr);
    m_validator.reset();
    m_viewerDestroyed = true;
}

// The archive is complete only after finishEncoding(), whose bytes go to the interface; without an
// interface they are dropped.
void ZVViewController::saveState()
{
    pf::KeyedArchiver archiver;
    saveStateWithCoder(archiver);
    std::vector<uint8_t> data = archiver.finishEncoding();
    if (m_interface)
        m_interface->setDocumentViewerRestoreData(data);
}

void ZVViewController::restoreState()
{
    if (!m_restoreData)
        return;
    {
        // The inner block ends the unarchiver before the bytes it was given are released below.
        // The same bytes were read once already, by the document in
        // startDocumentPasswordValidation(); here the viewer takes its own part.
        pf::KeyedUnarchiver unarchiver(*m_restoreData);
        loadStateWithCoder(unarchiver);
        unarchiver.finishDecoding();
    }
    // Cleared on both sides, so one saved state is applied once and a second call does nothing.
    if (m_interface)
        m_interface->setDocumentViewerRestoreData(std::nullopt);
    m_restoreData.reset();
}

void ZVViewController::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeValue(kStateStackMethodsKey, zvViewerNames(m_stateStackMethods));
    coder.encodeValue(kStateStackObjectsKey, zvViewerNames(m_stateStackObjects));
    // Works on a copy, so a panel that changes the stack while saving cannot invalidate the loop.
    const std::vector<std::string> objects = m_stateStackObjects;
    for (const std::string& name : objects)
        if (StateStorageProtocol* panel = stateObjectForName(name))
            panel->saveStateWithCoder(coder);
    // The document's state is added only when the app goes to the background or ends; any other
    // save holds just the names and the panels.
    if (m_appWillTerminate && m_document)
        m_document->SaveStateWithCoder(coder);
}

// Methods run first and panels load second, so a panel that a restored method brings up can be
// found by its name. Names without a panel are skipped. All panels share one coder, so their keys
// must not collide.
void ZVViewController::loadStateWithCoder(pf::Coder& coder)
{
    for (const std::string& name : zvViewerNamesOf(coder.decodeValue(kStateStackMethodsKey)))
        stateMethods().perform(*this, name);
    for (const std::string& name : zvViewerNamesOf(coder.decodeValue(kStateStackObjectsKey)))
        if (StateStorageProtocol* panel = stateObjectForName(name))
            panel->loadStateWithCoder(coder);
}

void ZVViewController::applicationDidEnterBackground(const pf::Notification&)
{
    // Set before saving, because saveStateWithCoder() reads it to decide on the document's state,
    // and the destructor to keep the secret-store item. Autosave is stopped first, so it does not
    // run alongside this save.
    m_appWillTerminate = true;
    disableAutoSave();
    saveStateOnAppWillTerminate();
}

void ZVViewController::applicationWillTerminate(const pf::Notification&)
{
    m_appWillTerminate = true;
    saveStateOnAppWillTerminate();
}

void ZVViewController::applicationWillEnterForeground(const pf::Notification&)
{
    // The app goes on, so a later close is an ordinary one and the destructor no longer keeps the
    // state item.
    m_appWillTerminate = false;
    enableAutoSave();
}

// The combined command starts disabled and follows the first change on either side. Any of the
// three controllers may be null; the tokens are kept so that the destructor can remove exactly
// these observers.
ZVStatusObserverForUndoRedo::ZVStatusObserverForUndoRedo(const pf::Ref<CommandController>& actions,
                                                         const pf::Ref<CommandController>& undo,
                                                         const pf::Ref<CommandController>& redo)
    : m_actions(actions), m_undo(undo), m_redo(redo)
{
    if (m_actions)
        m_actions->setState(CommandController::kStateDisabled);
    if (m_undo)
        m_undoToken = m_undo->stateObservable().observe([this](const int&, const int& after) { stateChanged(true, after); });
    if (m_redo)
        m_redoToken = m_redo->stateObservable().observe([this](const int&, const int& after) { stateChanged(false, after); });
}

ZVStatusObserverForUndoRedo::~ZVStatusObserverForUndoRedo()
{
    *m_alive = false;
    // By now the shared flag is false, so a change still queued on the main run loop returns
    // without touching this object.
    m_actions.reset();
    if (m_undo)
        m_undo->stateObservable().removeObserver(m_undoToken);
    if (m_redo)
        m_redo->stateObservable().removeObserver(m_redoToken);
}

void ZVStatusObserverForUndoRedo::stateChanged(bool undoSide, int newState)
{
    // The flags are kept on the main thread, where the change is applied.
    std::shared_ptr<bool> alive = m_alive;
    // The task captures this as a raw pointer and the flag as a shared one: the flag outlives the
    // object and is read before any member.
    pf::RunLoop::main().perform([this, alive, undoSide, newState] {
        if (!*alive)
            return;
        (undoSide ? m_undoDisabled : m_redoDisabled) = newState == CommandController::kStateDisabled;
        // Disabled only when both sides are. With undo available and redo disabled, false && true
        // gives false, so the command is normal; once undo is disabled too, it becomes disabled.
        changeActionsOperationsControllerToState(m_undoDisabled && m_redoDisabled ? CommandController::kStateDisabled
                                                                                  : CommandController::kStateNormal);
    });
}

void ZVStatusObserverForUndoRedo::changeActionsOperationsControllerToState(int state)
{
    if (m_actions)
        m_actions->setState(state);
}
