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
#include "platform/ui/PfView.h"

#include <functional>

namespace pf {
class Coder;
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
class ShapeEditView;
class TopShapesView;

extern const char* const TextEditCursorPosKey;       // "TextEditCursorPosKey"
extern const char* const TextEditSelectionLengthKey; // "TextEditSelectionLengtKey"
extern const char* const SlideIdForShapeDeletion;    // "slideIdForShapeDeletion"
extern const char* const ShapeIdForDeletion;         // "shapeIdForDeletion"

class SlideView : public pf::View
{
public:
    static constexpr double kDeferredDrawInterval = 0.1;

    SlideView();
    ~SlideView() override;
    const char* className() const override { return "SlideView"; }
    // What initWithFrame: does once the object is whole: the two subviews
    // and the observations.
    void initWithFrame(const pg::Rect& frame);

    void setViewController(PrezmoViewController* screen);
    PrezmoViewController* viewController() const { return m_viewController; }
    void setMainScrollView(pf::ScrollView* scrollView) { m_mainScrollView = scrollView; }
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
    void willRotateToInterfaceOrientation();
    void didRotateFromInterfaceOrientation();
    bool rotationInProgress() const { return m_rotationInProgress; }

    // No gesture of the shape runs here yet; no text is edited.
    bool shapeEditing() const { return false; }
    bool textEditing() const { return false; }
    bool textInputActive() const { return false; }
    bool isTextSelecting() const { return false; }
    bool isMagnifierOn() const { return false; }
    int cursorPos() const { return -1; }
    void finishTextEditing() {}
    void showClipboardUIIfNeeded() {}
    void hideClipboardUI() {}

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

    // Whether the screen's work lock was busy for the last drawing pass
    // (for the tests).
    static int busyPasses();

private:
    void selectedSlideDidChange();
    void selectedShapeDidChange();

    PrezmoViewController* m_viewController = nullptr;
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    pf::Ref<ShapeEditView> m_editView;
    pf::Ref<TopShapesView> m_topShapesView;
    pf::ScrollView* m_mainScrollView = nullptr;
    pf::Size m_slideAreaRatio{1, 1};
    pf::Size m_slideShadowSize{0, 0};
    pf::Ref<pf::Timer> m_defferedDrawTimer;
    bool m_rotationInProgress = false;
    // The last picture drawn, shown again while the lock is busy.
    pg::ImageRef m_lastPicture;
    const int m_observer = 0;
};

// The selected shape's layer: draws the selected shape alone.
class ShapeEditView : public pf::View
{
public:
    const char* className() const override { return "ShapeEditView"; }
    void setController(ORX::PZ_App::PrezmoDocumentController* c) { m_controller = c; }
    void setViewController(PrezmoViewController* s) { m_viewController = s; }
    void setSlideDrawArea(const pg::Rect& r) { m_slideDrawArea = r; }
    void drawRect(const pg::Rect& r) override;

private:
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    PrezmoViewController* m_viewController = nullptr;
    pg::Rect m_slideDrawArea;
};

// The layer above the selected shape: draws the objects over it.
class TopShapesView : public pf::View
{
public:
    const char* className() const override { return "TopShapesView"; }
    void setController(ORX::PZ_App::PrezmoDocumentController* c) { m_controller = c; }
    void setViewController(PrezmoViewController* s) { m_viewController = s; }
    void setSlideDrawArea(const pg::Rect& r) { m_slideDrawArea = r; }
    void drawRect(const pg::Rect& r) override;

private:
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    PrezmoViewController* m_viewController = nullptr;
    pg::Rect m_slideDrawArea;
};
