#pragma once
#include <string>

#include "apps/kit/document/ZVViewController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"

extern const char16_t* const kDocumentViewerLocalFilePathKey;   // "DocumentViewerLocalFilePathKey"
extern const char16_t* const kDocumentViewerOriginalFilenameKey; // "DocumentViewerOriginalFilenameKey"
extern const char16_t* const kDocumentViewerOpenWebViewPathKey;  // "DocumentViewerOpenWebViewPathKey"

// The base of the file manager's read-only viewers (pictures, the web-based
// preview): a navigation bar with the document's name and a Back button, a
// toolbar, and a full-screen mode without bars and status bar that a tap on
// the document toggles and a finger's move enters. The shell presents it
// over the whole window and reloads it in place for the next document of
// its kind.
class FullScreenDocumentViewer : public ZVViewController,
                                 public ZVDocumentViewerOptionalOperations,
                                 public pf::NavigationBarDelegate
{
public:
    FullScreenDocumentViewer();
    ~FullScreenDocumentViewer() override;
    const char* className() const override { return "FullScreenDocumentViewer"; }
    // The layout the subclass builds its view from.
    virtual const char* layoutName() const { return "SubclassesShouldBeOverridingThisMethod"; }
    void initWithApplicationInterface(ZVApplicationInterfaceProtocol* shell) { setApplicationInterfaceObject(shell); }

    int viewerType() const override { return 0; }
    bool isReadOnly() const override { return true; }
    bool isDirty() const override { return false; }
    bool hasAutoSaveFile() const override { return false; }
    void saveState() override {}
    void restoreState() override {}
    bool answersSavedState() const override { return false; }
    bool reload() override { return true; }
    bool requestForNewFileFailed() override { return true; }

    std::u16string localDocumentFilePath() const { return parameterString(kDocumentViewerLocalFilePathKey); }
    std::u16string originalFilename() const { return parameterString(kDocumentViewerOriginalFilenameKey); }
    std::u16string pathForOpenWebView() const { return parameterString(kDocumentViewerOpenWebViewPathKey); }

    pf::NavigationBar* navigationBar() const { return m_navigationBar.get(); }
    pf::Toolbar* toolbar() const { return m_toolbar.get(); }
    bool inFullScreenMode() const { return m_inFullScreenMode; }
    bool touchesToggleFullScreenMode() const { return m_touchesToggle; }
    // Acts only on a change: observes (YES) or stops observing (NO) the
    // application's single-tap and touch-moved notifications.
    void setTouchesToggleFullScreenMode(bool toggle);

    virtual void enterFullScreenMode();
    virtual void leaveFullScreenMode();
    // Whether a tap on the view toggles the mode: the controller's view and
    // what lies inside it here; subclasses narrow it to the document.
    virtual bool touchInViewShouldToggleFullScreen(pf::View& view);
    virtual void enterFullScreenAnimationStopped(bool finished) { (void)finished; }

    void showNavigationBar();
    void hideNavigationBar();
    void showToolbar();
    void hideToolbar();
    void prepareNavigationBar();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool navigationBarShouldPopItem(pf::NavigationBar& bar, pf::NavigationItem& item) override;
    // What Back does: asks the shell to close the viewer.
    virtual void backPressed();

    // Shared by the subclasses: the navigation bar's frame with the bars
    // shown, and the in-call status bar's layout.
    pg::Rect calcNavigationBarFrame() const;
    const pg::Rect& prevStatusBarRect() const { return m_prevStatusBarRect; }
    int futureInterfaceorientation() const { return m_futureOrientation; }

protected:
    // The subclasses' own bars and their view, made by their layouts.
    void setBars(const pf::Ref<pf::NavigationBar>& bar, const pf::Ref<pf::Toolbar>& toolbar);
    std::u16string parameterString(const char16_t* key) const;
    static std::u16string lastPathComponent(const std::u16string& path);
    // Records the status bar and observes its three notifications.
    void observeStatusBar();
    // Entering: the view takes the whole screen, then the base behaviour.
    void enterFullScreenLayout();
    // Leaving, replacing the base: the view's frame set before the fade or
    // inside it, in an animation of the given name.
    void leaveFullScreenLayout(bool frameInsideAnimation, const std::string& animationName);
    void stopObservingEverything();

private:
    void singleTapTouchNotification(const pf::Notification& n);
    void touchesMovedNotification();
    void statusBarWillChangeFrame(const pf::Notification& n);
    void statusBarDidChangeFrame();
    void statusBarWillChangeOrientation(const pf::Notification& n);
    void layoutForStatusBar(const pg::Rect& frame);
    // Gives the view the rectangle r of the window, also while the view is
    // turned with the interface.
    void placeViewInWindowRect(const pg::Rect& r);
    bool statusBarPortrait() const;

    pf::Ref<pf::NavigationBar> m_navigationBar;
    pf::Ref<pf::Toolbar> m_toolbar;
    bool m_inFullScreenMode = false;
    bool m_touchesToggle = false;
    pf::NotificationCenter::TokenRef m_tapToken, m_moveToken;
    pg::Rect m_prevStatusBarRect;
    int m_futureOrientation = 1;
    const int m_statusBarOwner = 0; // groups the status bar observations
};
