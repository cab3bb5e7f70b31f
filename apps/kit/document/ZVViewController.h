#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/kit/document/ZVDocumentPasswordValidator.h"
#include "apps/kit/document/ZVOpenedFile.h"
#include "apps/kit/document/ZVViewerProtocols.h"
#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfValue.h"

class CommandController;
class ZVDocument;

namespace pf {
struct Notification;
}

extern const char* const kStateStackMethodsKey;         // "StateStackMethods"
extern const char* const kStateStackObjectsKey;         // "StateStackObjects"
extern const char16_t* const kDocumentViewerRestoreDataKey; // "DocumentViewerRestoreDataKey"
// After a relaunch: the stamp (ZVFileStamp::toValue) the local file had when
// the document was opened in the earlier run.
extern const char16_t* const kDocumentViewerLocalFileStampKey; // "DocumentViewerLocalFileStampKey"
extern const char* const ZVAppViewDidLoadNotification;  // "ZVAppViewDidLoadNotification"

// The base of the editors' document screens: the viewer protocol's default
// answers, the password step before loading, the restore archive with the
// state stack of the panels shown, and the application and keyboard hooks.
// It owns its document object.
class ZVViewController : public pf::ViewController,
                         public ZVDocumentViewerProtocol,
                         public ZVDocumentPasswordValidatorDelegate,
                         public StateStorageProtocol
{
public:
    ZVViewController();
    ~ZVViewController() override;
    const char* className() const override { return "ZVViewController"; }

    ZVApplicationInterfaceProtocol* applicationInterfaceObject() const { return m_interface; }
    void setApplicationInterfaceObject(ZVApplicationInterfaceProtocol* shell) { m_interface = shell; }
    const pf::Value& viewerParametersDict() const { return m_parameters; }
    void setViewerParametersDict(const pf::Value& parameters) { m_parameters = parameters; }

    int viewerType() const override { return 1; }
    bool isDirty() const override { return false; }
    bool isReadOnly() const override { return true; }
    bool hasAutoSaveFile() const override { return false; }
    void autoSaveIfNeeded(bool) override {}
    void enableAutoSave() override {}
    void disableAutoSave() override {}
    void teardownViewer() override;
    void saveState() override;
    void restoreState() override;
    int viewerApp() const override { return 0; }
    // From the local file (the one a save in place replaces) as it was when
    // the document was opened.
    bool fileChangedByAnotherProgram() const override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;

    // Keeps the restore data of the parameters, then takes the document
    // (owned from here on), restores its state and validates its password.
    void startDocumentPasswordValidation(std::unique_ptr<ZVDocument> document);
    void documentPasswordValidationDidComplete(ZVDocumentPasswordValidator& validator) override;
    // Hands the validation's alert to the shell (which logs it as it logs
    // every other alert).
    void documentPasswordValidationShowsAlert(ZVDocumentPasswordValidator& validator, ZVAlertView& alert) override;
    // The concrete viewer's open is done; null when it failed.
    virtual void openFileFinished(ZVDocument* document);
    virtual void loadDocument(ZVDocument*) {}
    ZVDocument* currentDocument() const { return m_document.get(); }

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    virtual void saveStateOnAppWillTerminate() {}

    void registerForKeyboardNotifications();
    void unregisterForKeyboardNotifications();
    virtual void keyboardWillBeShown(const pf::Notification&) {}
    virtual void keyboardWasShown(const pf::Notification&) {}
    virtual void keyboardWillBeHidden(const pf::Notification&) {}
    virtual void keyboardDidHidden(const pf::Notification&) {}

    virtual void applicationWillEnterForeground(const pf::Notification&);
    virtual void applicationDidEnterBackground(const pf::Notification&);
    virtual void applicationWillTerminate(const pf::Notification&);

    // The state stack: names of the methods that opened the panels shown
    // and of the getters of those panels.
    std::vector<std::string>& stateStackMethods() { return m_stateStackMethods; }
    std::vector<std::string>& stateStackObjects() { return m_stateStackObjects; }
    const std::optional<std::vector<uint8_t>>& restoreData() const { return m_restoreData; }
    bool viewerDestroyed() const { return m_viewerDestroyed; }
    bool appWillTerminate() const { return m_appWillTerminate; }
    pf::InterfaceOrientation currentInterfaceOrientation() const { return m_currentInterfaceOrientation; }
    bool keyboardNotificationsIsInit() const { return m_keyboardNotificationsIsInit; }
    const pf::Ref<ZVDocumentPasswordValidator>& documentPasswordValidator() const { return m_validator; }

protected:
    // The methods a concrete viewer opens its panels with, by name; unknown
    // names are skipped.
    virtual const pf::SelectorTable<ZVViewController>& stateMethods() const;
    // The panel a getter name gives; null for an unknown name or no panel.
    virtual StateStorageProtocol* stateObjectForName(const std::string&) { return nullptr; }

private:
    void stopObservingAll();

    ZVApplicationInterfaceProtocol* m_interface = nullptr; // not retained
    pf::Value m_parameters;
    std::vector<std::string> m_stateStackMethods;
    std::vector<std::string> m_stateStackObjects;
    std::optional<std::vector<uint8_t>> m_restoreData;
    std::unique_ptr<ZVDocument> m_document;
    ZVOpenedFile m_localFile;
    bool m_viewerDestroyed = false;
    pf::Ref<ZVDocumentPasswordValidator> m_validator;
    bool m_appWillTerminate = false;
    pf::InterfaceOrientation m_currentInterfaceOrientation;
    bool m_keyboardNotificationsIsInit = false;
    const int m_keyboardOwner = 0; // groups the keyboard observations
};

// Keeps an undo/redo pair's combined command disabled only while both are:
// a change of either's state, from any thread, is applied on the main
// thread without waiting.
class ZVStatusObserverForUndoRedo : public pf::Object
{
public:
    ZVStatusObserverForUndoRedo(const pf::Ref<CommandController>& actions, const pf::Ref<CommandController>& undo,
                                const pf::Ref<CommandController>& redo);
    ~ZVStatusObserverForUndoRedo() override;
    void changeActionsOperationsControllerToState(int state);
    const pf::Ref<CommandController>& actionsOperationsController() const { return m_actions; }
    const pf::Ref<CommandController>& undoController() const { return m_undo; }
    const pf::Ref<CommandController>& redoController() const { return m_redo; }
    bool undoDisabled() const { return m_undoDisabled; }
    bool redoDisabled() const { return m_redoDisabled; }

private:
    void stateChanged(bool undoSide, int newState);

    pf::Ref<CommandController> m_actions, m_undo, m_redo;
    bool m_undoDisabled = true;
    bool m_redoDisabled = true;
    int m_undoToken = 0, m_redoToken = 0;
    // Shared with the tasks sent to the main thread: they do nothing once
    // the observer is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
