#pragma once
// The view of the presentation editor that shows the current slide: the
// white page with its drop shadow and the slide's content beneath the
// selected shape; the selected shape and what lies above it are drawn by its
// two subviews, the shape edit view and the top shapes view, over the same
// bounds. It sits in the point view's scroll view, which gives it its slide
// area. Drawing reads the model only when the screen's work lock can be
// taken without waiting; otherwise the last picture stays and one redraw
// follows after 0.1 s.
#include "platform/runtime/PfObject.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "platform/ui/PfView.h"

#include "platform/controls/PfMenuController.h"
#include "platform/ui/PfResponder.h"

#include <functional>

namespace pf {
class AlertView;
class AlertViewDelegate;
class Coder;
class Event;
class RecursiveLock;
class ScrollView;
class Timer;
} // namespace pf

namespace pg {
class Context;
}

namespace ORX {
namespace PZ_App {
class PrezmoDocumentController;
}
} // namespace ORX

class PrezmoViewController;
class PrezmoTextCursor;
class TopShapesView;

extern const char* const TextEditCursorPosKey;       // "TextEditCursorPosKey"
extern const char* const TextEditSelectionLengthKey; // "TextEditSelectionLengtKey"
extern const char* const SlideIdForShapeDeletion;    // "slideIdForShapeDeletion"
extern const char* const ShapeIdForDeletion;         // "shapeIdForDeletion"

class SlideView : public pf::View, public pf::ActionResponder
{
public:
    static constexpr double kDeferredDrawInterval = 0.1;

    SlideView();
    ~SlideView() override;
    const char* className() const override { return "SlideView"; }
    // What initWithFrame: does once the object is whole: the two subviews
    // and the observations.
    void initWithFrame(const pg::Rect& frame);
    // The text edit view over the slide (the phone makes its own).
    virtual pf::Ref<ShapeEditView> createEditViewWithFrame(const pg::Rect& frame);

    void setViewController(PrezmoViewController* screen);
    PrezmoViewController* viewController() const { return m_viewController; }
    void setMainScrollView(pf::ScrollView* scrollView)
    {
        m_mainScrollView = scrollView;
        if (m_editView)
            m_editView->setMainScrollView(scrollView);
    }
    void reloadDocument(ORX::PZ_App::PrezmoDocumentController* controller);
    ORX::PZ_App::PrezmoDocumentController* controller() const { return m_controller; }
    void teardown();

    // The slide's rectangle in the view: the centred fraction slideAreaRatio
    // of the bounds.
    pg::Rect slideArea() const;
    // Moves the view so that its slide area lands on r (the superview's
    // coordinates) and tells the controller.
    void setSlideArea(const pg::Rect& r);
    void setSlideAreaRatio(pf::Size ratio);
    pf::Size slideAreaRatio() const { return m_slideAreaRatio; }
    void setSlideShadowSize(pf::Size s) { m_slideShadowSize = s; }
    pf::Size slideShadowSize() const { return m_slideShadowSize; }
    void layoutSubviews() override;

    void drawRect(const pg::Rect& r) override;
    // Marks the view and its two layers for drawing.
    void redraw();
    void drawRectTimerFired();
    bool deferredDrawPending() const { return m_defferedDrawTimer != nullptr; }

    // Rotation, as the point view forwards it: the slide alone shows the
    // whole slide while the device turns.
    virtual void willRotateToInterfaceOrientation();
    void didRotateFromInterfaceOrientation();
    bool rotationInProgress() const { return m_rotationInProgress; }

    // -- Touches and gestures (SlideViewTouches.cpp) --
    static constexpr double kShortTouchInterval = 0.4;
    static constexpr double kSelectionTouchInterval = 0.5;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;
    void shortTouchTimerFired();
    void shapeSelectionTouchTimerFired();
    // While text is edited, a single tap on another shape with text selects
    // it after this long; a second tap meanwhile switches the editing to it.
    static constexpr double kEditModeShapeSelectionInterval = 0.5;
    void editModeShapeSelectionTimerFired(pg::Point p);
    bool editModeShapeSelectionPending() const { return m_editModeShapeSelectionTimer != nullptr; }
    // Ends every gesture under way, recording each as one undo step.
    void finishShapeEditingAndShowSelection(bool show);
    void touchToMoveMarker(pg::Point p);
    void touchToRotateObject(pg::Point p, bool rotationFinished);
    // The angle in degrees a finger at t gives a shape centred at c on
    // screen: 0 straight above, growing clockwise, snapped to multiples of
    // 45 within 3; at the centre itself, current (the angle is undefined).
    static float rotationAngleForTouch(pg::Point t, pg::Point c, float current);
    bool shapeMoveMode() const { return m_shapeMoveMode; }
    bool shapeResizeMode() const { return m_shapeResizeMode; }
    bool shapeRotateMode() const { return m_shapeRotateMode; }
    bool shapeEditing() const { return m_shapeMoveMode || m_shapeResizeMode || m_shapeRotateMode; }
    bool textEditing() const { return m_editView && m_editView->textEditingMode(); }
    bool textInputActive() const { return textEditing() && m_editView->isFirstResponder(); }
    bool isTextSelecting() const { return m_editView && m_editView->doubleTapAndMove(); }
    bool isMagnifierOn() const { return m_editView && m_editView->isMagnifierOn(); }
    int cursorPos() const { return textEditing() ? int(m_editView->currentTextSelectionCursorPos()) : -1; }
    void finishTextEditing()
    {
        if (m_editView)
            m_editView->finishTextEditing();
    }
    // Starting to edit the selected shape's text, passed to the edit view
    // while a shape is selected.
    void startTextEditingInRange(ShapeTextRange range);
    void startTextEditingInPosWithoutKeyboard(int position, bool withoutKeyboard);
    // The keyboard goes when the slide view takes the keys back from the
    // edit view (the editing goes on), and comes when the edit view takes
    // them.
    void toggleKeyboard();
    PrezmoTextCursor* textCursor() const { return m_textCursor.get(); }

    // -- The shape menu (SlideViewMenu.cpp) --
    // In state 5 the selected shape's menu: its delete item, which asks for
    // confirmation and then has the screen queue the deletion.
    static constexpr double kShowClipboardUIRetry = 0.3;
    static constexpr double kDeleteDelay = 0.2;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, pf::Object* sender) const override;
    bool performAction(const std::string& action, pf::Object* sender) override;
    void showClipboardUIIfNeeded();
    void showClipboardUI();
    void hideClipboardUI();
    // The delete item: after 0.2 s, the confirmation.
    void deleteShape();
    void confirmShapeDeletion();
    // The answer: with OK, the shape the confirmation was asked for is
    // deleted when it is still the selected one.
    void shapeDeletionConfirmed(bool ok, int slideIndex, int shapeIndex);
    pf::AlertView* deleteShapeAlert() const { return m_deleteShapeAlert.get(); }
    // The axis-aligned box of r turned by theta radians about its centre.
    static pg::Rect getBoundingForRect(const pg::Rect& r, double theta);

    void saveStateWithCoder(pf::Coder& coder);
    void loadStateWithCoder(pf::Coder& coder);

    // The point the screens put new pictures and shapes at: the middle of
    // the scroll view's visible part, in this view's coordinates.
    pg::Point getScreenCenter() const;

    ShapeEditView* editView() const { return m_editView.get(); }
    TopShapesView* topShapesView() const { return m_topShapesView.get(); }

    // Draws one rendering of the model onto context as a picture of
    // width x height pixels whose top left corner is at the context's
    // origin, mapping the slide the way ppt-render maps it onto its bitmap;
    // draw is handed the driver. origin is where that corner lies in the
    // host's drawing area (texture fills align to it).
    static void drawSlidePicture(pg::Context& context, pg::Point origin, double width, double height,
                                 ORX::PZ_App::PrezmoDocumentController& controller,
                                 const std::function<void(class MfGdiIDeviceDriver&)>& draw);

    // The last picture the view drew (its bounds, at the screen's scale),
    // or null.
    const pg::ImageRef& lastPicture() const { return m_lastPicture; }

    // Whether the screen's work lock was busy for the last drawing pass
    // (for the tests).
    static int busyPasses();

private:
    void selectedSlideDidChange();
    void selectedShapeDidChange();

    PrezmoViewController* m_viewController = nullptr;
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    pf::Ref<ShapeEditView> m_editView;
    pf::Ref<PrezmoTextCursor> m_textCursor;
    pf::Ref<TopShapesView> m_topShapesView;
    pf::ScrollView* m_mainScrollView = nullptr;
    pf::Size m_slideAreaRatio{1, 1};
    pf::Size m_slideShadowSize{0, 0};
    pf::Ref<pf::Timer> m_defferedDrawTimer;
    bool m_rotationInProgress = false;
    // Gestures.
    void resetTimer(pf::Ref<pf::Timer>& timer);
    void postInteractionState();
    pf::Ref<pf::Timer> m_shortTouchTimer;
    pf::Ref<pf::Timer> m_editModeShapeSelectionTimer;
    pf::Ref<pf::Timer> m_shapeSelectionTouchTimer;
    int m_touchedMarker = -1;
    bool m_shapeMoveMode = false;
    bool m_shapeResizeMode = false;
    bool m_shapeRotateMode = false;
    bool m_ignoreTouchesMovedBeforeCancel = false;
    pg::Point m_shapeMoveStartPoint;
    // A drag that wrote steps into the model (the shape hung over the edge):
    // the centre the shape had before the first (slide units), where undo
    // and a cancelled drag take it back.
    bool m_shapeMovedLive = false;
    pg::Point m_shapeMoveStartCentre;
    // The shape menu.
    pf::Ref<pf::Timer> m_showClipboardUITimer;
    pf::Ref<pf::Timer> m_deleteTimer;
    pf::Ref<pf::AlertView> m_deleteShapeAlert;
    std::shared_ptr<pf::AlertViewDelegate> m_deleteShapeAlertDelegate;
    // The last picture drawn, shown again while the lock is busy.
    pg::ImageRef m_lastPicture;
    const int m_observer = 0;
};

// The layer above the selected shape: draws the objects over it and hosts
// the selection's markers. It takes no touches; the slide view asks it for
// hit tests.
class TopShapesView : public pf::View
{
public:
    TopShapesView() = default;
    ~TopShapesView() override;
    const char* className() const override { return "TopShapesView"; }
    // Clear, without touches, observing the selected shape and its content.
    void doInit();
    void setController(ORX::PZ_App::PrezmoDocumentController* c);
    ORX::PZ_App::PrezmoDocumentController* controller() const { return m_controller; }
    void setViewController(PrezmoViewController* s) { m_viewController = s; }
    void setSlideDrawArea(const pg::Rect& r) { m_slideDrawArea = r; }
    pg::Rect slideDrawArea() const { return m_slideDrawArea; }
    ShapeSelection* selection() const { return m_selection.get(); }

    // Creates the selection for a selected shape, lays it out, or drops it
    // when nothing is selected.
    void invalidateSelection();
    void layoutSubviews() override;
    void applySelectionTransform(const pg::Affine& t);
    void resetMarkers();
    void showSelection(bool show, bool animated);
    int markerAtPoint(pg::Point p) const;
    int selectMarkerAtPoint(pg::Point p);
    void drawRect(const pg::Rect& r) override;

private:
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    PrezmoViewController* m_viewController = nullptr;
    pg::Rect m_slideDrawArea;
    pf::Ref<ShapeSelection> m_selection;
    const int m_observer = 0;
};
