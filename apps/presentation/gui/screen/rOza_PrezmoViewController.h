#pragma once
// The phone's presentation screen: the class the shell registers for
// presentations on the phone. A subclass of the presentation screen
// PrezmoViewController, which does all document work, laid out on the
// phone's 320-point screen; it inserts shapes and pictures through the
// modal insert screen, whose opener it is, and is the delegate of the
// image picker the shell gives that screen.
#include "apps/presentation/gui/insert/InsertObjectProtocol.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slideshow/SelectSourceController.h"
#include "apps/shell/imagepicker/ImagePicker.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace pf {
class BarButtonItem;
class Button;
class Timer;
} // namespace pf

class InsertObjectController;
class ToolbarDelegate;
class rOza_PointView;
class PrezmoToolboxRequests;
class SelectSourceController;

class rOza_PrezmoViewController : public PrezmoViewController,
                                  public InsertObjectProtocol,
                                  public ZVImagePickerDelegate,
                                  public SelectSourceControllerProtocol
{
public:
    // A picked picture above this many pixels on a side is scaled down
    // before it is inserted.
    static constexpr int kMaxInsertedImageSide = 4096;

    ~rOza_PrezmoViewController() override;
    const char* className() const override { return "rOza_PrezmoViewController"; }
    // Defines the class by its name in the shell's viewer table.
    static void defineViewerClass();
    void loadView() override;
    bool responds(const char* selector) const override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    void viewDidLoad() override;
    void teardownViewer() override;
    void openFileFinished(ZVDocument* document) override;

    // -- The command toolbar ----------------------------------------------------------------
    // Enables or disables the toolbar's commands for the selection, the
    // slide count and the document's dirty flag.
    void updateToolbarButtons();
    void changeStateCommandControllerForId(uint32_t commandId, int state);
    // A shape is selected and its controller carries styled text (fill).
    bool textableSelectionAvailable() const;
    bool fillableSelectionAvailable() const;
    // Set by the first change of the document, kept for the screen's life.
    bool isDocumentDirty() const { return m_isDocumentDirty; }
    // What the dirty notification carries (any thread).
    void setDocumentStateInDirty(const pf::Notification& n);
    // The phone's point view hides the filmstrip whenever the slide would
    // not fit beside it.
    bool screenHasFilmstrip() const override { return true; }
    bool enableFilmstripAutoHide() const override { return m_enableFilmstripAutoHide; }
    void setEnableFilmstripAutoHide(bool on) { m_enableFilmstripAutoHide = on; }

    // Opens the insert screen (the "Common Shapes toolbox" command).
    void showShapesToolbox() override;
    InsertObjectController* insertObjectController() const { return m_insertObjectController.get(); }
    // Where the next insertion is centred (slide view points) in place of
    // the middle of the visible slide area, once; none: the middle.
    void setInsertionCentre(const std::optional<pg::Point>& centre) { m_insertionCentre = centre; }

    // The insert screen's questions.
    pf::Ref<pf::Object> imagePicker() override;
    std::optional<pf::Color> insertShapeFillColor() override;
    void insertShapeWithColor(const std::shared_ptr<const CommonShapePickerInfo>& info,
                              const std::optional<pf::Color>& colour) override;
    void insertObjectScreenWillClose() override;

    // "Slide Show" with an external screen connected asks for the screen
    // first (the chooser is made once and kept).
    void startSlideShow() override;
    SelectSourceController* selectSourceController() const { return m_selectSource.get(); }
    void startModal(pf::NavigationController& navigationController) override;
    void cancelModal() override;
    void startOnMonitor(uint32_t screenIndex) override;
    // The phone's show: its panel beside the slide.
    pf::Ref<SlideShowViewController> createSlideShowController() override;

    // -- The toolbox (the "Format" command) ------------------------------------------------
    // The four pages over the command toolbar; not while the screen turns.
    void showToolbox() override;
    bool isShapeFormattingMode() const;
    PrezmoToolboxRequests* toolboxRequests() const { return m_toolboxRequests.get(); }
    // A shake closes the toolbox, the menus and the editing, then undoes.
    // While a queued edit runs (the busy overlay up) it is held and comes
    // once the edit has ended and the overlay has gone.
    void motionEnded(pf::MotionType motion, pf::Event* event) override;
    bool shakeHeld() const { return m_shakeHeld; }
    void overlayViewDidDismissFinished(OverlayView& overlay, bool finished) override;
    // The back button closes the toolbox, the menus and the editing before
    // the base asks the shell to close the document.
    bool navigationBarShouldPopItem() override;
    // Escape ends an in-place text edit as Done does.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    // Queue thread, the work lock held: text still being edited is finished
    // on the main thread first, waited for, and the step then undone or
    // redone comes behind its commit.
    void undo() override;
    void redo() override;

    // -- "Done" ---------------------------------------------------------------------------
    // Portrait: the navigation bar's right item; landscape: a button over
    // the slide's top right corner.
    void showDoneButton() override;
    void hideDoneButton() override;
    // Portrait with the keyboard up: the keyboard goes and the caret stays;
    // otherwise text editing ends (in the toolbox: a full-size page goes
    // back to the list, then the toolbox closes).
    void onActionDone() override;
    pf::Button* keyboardDoneButton() const { return m_keyboardDoneButton.get(); }
    bool doneButtonShown() const override;

    // -- Layout, keyboard and rotation (rOza_PrezmoViewControllerLayout.cpp) ---------------
    // Edit-mode appearance: the delay before the entering or leaving
    // animation, and the least duration of those animations.
    static constexpr double kEditModeTimerDelay = 0.5;
    static constexpr double kEditModeAnimationDuration = 0.3;
    static constexpr double kBarsAnimationDuration = 0.2;
    // The point view's height for a keyboard of that height: the window's
    // less the navigation bar (unless it stays hidden) and the status bar.
    double calcPointViewHeight(double keyboardHeight) const;
    pg::Rect calcDesiredPointViewFrame() const;
    pg::Rect calcRectForFullScreen() const override;
    // Where a show shrinks back into: the slide area as the orientation the
    // show ends in lays it out (the show may have turned).
    pg::Rect leaveSlideShowRect(const pg::Rect& r) const override;
    double futureKeyboardHeight() const override { return m_futureKeyboardHeight; }
    int keyboardState() const { return m_phoneKeyboardState; }
    bool isEditModeAppearanceAnimationInProgress() const override { return m_isEditModeAppearanceAnimationInProgress; }
    bool shouldRestoreEditStateOnRotation() const { return m_shouldRestoreEditStateOnRotation; }
    bool navigationBarWillBeShown() const { return m_navigationBarWillBeShown; }
    double statusBarHeight() const { return m_statusBarHeight; }
    pf::Timer* editModeVisualEffectTimer() const { return m_editModeVisualEffectTimer.get(); }
    bool isUserInteractionInProgress() const override;
    // A toolbox page shown full size: its title in the navigation bar,
    // black, without the back button, the right item a done button; back
    // in the list the bar is as it was.
    void toolboxShowFullSizeItem(const std::u16string& title);
    void toolboxHideFullSizeItem();
    void keyboardWillBeShown(const pf::Notification& n) override;
    void keyboardWasShown(const pf::Notification& n) override;
    void keyboardWillBeHidden(const pf::Notification& n) override;
    void keyboardDidHidden(const pf::Notification& n) override;
    void textEditingWillStart() override;
    void textEditingWillFinish() override;
    void editModeEnteringTimerFired(pf::Timer& timer);
    void editModeLeavingTimerFired(pf::Timer& timer);
    void enterToEditModeAnimated(double duration, const pg::Rect& pointViewRect, bool zoomIn = true);
    void leaveEditModeAnimated(double duration, const pg::Rect& pointViewRect);
    void zoomToSelectedShape(bool animated);
    void zoomingDidBounce();
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;

    // The picker's answer.
    void imagePickerDidFinishPickingImage(ZVImagePickerProtocol& picker, const pf::ImageRef& image) override;

protected:
    void addToolbarItems() override;
    pf::Ref<PointView> createPointView() override;
    void layoutTurnedEditScreen() override;

private:
    void selectionDidChanged();
    // The steps a shake and the back button take first.
    void closeToolboxMenusAndEditing();
    // True when the undo or redo was put behind the commit of the text
    // editing it found open.
    bool requeueBehindTextEditing(const char* name);
    void userInteractionStateDidChange();
    pg::Point insertionCentre();
    pf::Ref<InsertObjectController> m_insertObjectController;
    pf::Ref<SelectSourceController> m_selectSource;
    std::optional<pg::Point> m_insertionCentre;
    bool m_shakeHeld = false;
    std::atomic<bool> m_isDocumentDirty{false};
    pf::Ref<pf::BarButtonItem> m_doneButton;
    pf::Ref<PrezmoToolboxRequests> m_toolboxRequests;
    pf::Ref<pf::Button> m_keyboardDoneButton;
    void cancelEditModeTimer();
    void scheduleEditModeTimer(bool entering);
    rOza_PointView* phonePointView() const;
    pf::Ref<pf::Timer> m_editModeVisualEffectTimer;
    // The toolbar's host on the phone: it also follows the switches between
    // toolbar and toolbox.
    std::shared_ptr<ToolbarDelegate> m_phoneToolbarHost;
    void makePhoneToolbarHost();
    double m_futureKeyboardHeight = 0;
    double m_statusBarHeight = 0;
    int m_phoneKeyboardState = 0;
    bool m_isEditModeAppearanceAnimationInProgress = false;
    bool m_shouldRestoreEditStateOnRotation = false;
    bool m_navigationBarWillBeShown = false;
    bool m_enableFilmstripAutoHide = true;
    std::optional<std::u16string> m_oldNavigationTitle;
    int m_oldDoneButtonStyle = -1;
    pf::InterfaceOrientation m_rotationTarget = pf::InterfaceOrientation::Portrait;
    // Owner of the screen's observations.
    const int m_observer = 0;
};
