#pragma once
#include <string>

#include "platform/controllers/PfNavigationController.h"

class ZelvaneAppWindowController;

// The navigation stack of the whole application, the welcome screen at its
// root, and the opener of documents: a URL's document is shown in the
// viewer registered for its type (or the web-based preview), slid in full
// screen by the window controller. This is the part the launch needs; the
// document custody, saving and the progress dialogs come with the root
// navigation's own work. The document shown is recorded in the user
// defaults, so that a plain launch reopens it (restoreState).
class RootNavigationController : public pf::NavigationController
{
public:
    static constexpr const char16_t* kRestoreURLKey = u"RootNavRestoreDocumentURL";
    // Posted after a controller was shown, with it under the user-info key.
    static const char* const kDidShowNotification; // "RootNavDidShowController"

    RootNavigationController(const pf::Ref<pf::ViewController>& root, ZelvaneAppWindowController& window);
    const char* className() const override { return "RootNavigationController"; }

    // Reopens the recorded document, when there is one.
    void restoreState();
    // A document is open and recorded.
    bool needsStateRestored() const { return m_viewer != nullptr; }
    void openDocumentAtURL(const std::u16string& url);
    void navigateToRoot();
    // Clears the restoring flag (the record stays until the viewer closes).
    void applicationWillTerminate();
    bool isFullscreenDocumentViewerVisible() const { return m_viewer != nullptr; }
    bool isPreviewing() const { return m_viewer != nullptr; }
    // Slides the viewer out and forgets the document.
    void returnFromFullScreenController();
    void slideOutAnimationEnded();
    pf::ViewController* viewer() const { return m_viewer.get(); }

private:
    void showViewer(const std::u16string& url);
    ZelvaneAppWindowController& m_windowController;
    pf::Ref<pf::ViewController> m_viewer;
    pf::Ref<pf::ViewController> m_leaving;
    bool m_restoring = false;
};
