#pragma once
// The slide area of the presentation screen: a scroll view with the slide
// view in it, the slide fitted into it with its aspect ratio and centred,
// and beside it the room of the filmstrip (a band at the bottom in portrait,
// a column on the left in landscape). It keeps the zoom and the selected
// shape in the screen's saved state and tells the controller whether the
// document may be edited.
#include "platform/ui/PfView.h"

namespace pf {
class Coder;
class ScrollView;
} // namespace pf

namespace ORX {
namespace PZ_App {
class PrezmoDocumentController;
}
} // namespace ORX

class PrezmoViewController;
class SlideView;

extern const char* const ChangeScaleFactorNotification;   // "ChangeScaleFactorNotification"
extern const char* const BeginScrollDragingNotification;  // "BeginScrollDragingNotification"

class PointView : public pf::View
{
public:
    static constexpr double kSlideMargin = 30;
    static constexpr double kMinZoom = 0.5;

    PointView();
    ~PointView() override;
    const char* className() const override { return "PointView"; }
    // initWithFrame: once the object is whole: edit mode is entered.
    void initWithFrame(const pg::Rect& frame);

    void setViewControllerOutlet(PrezmoViewController* screen);
    PrezmoViewController* viewControllerOutlet() const { return m_viewControllerOutlet; }
    // Called by the screen once a document is open.
    void viewDidLoad();
    void reloadDocument(PrezmoViewController& screen);
    void reset() { m_controller = nullptr; }

    SlideView* slideView() const { return m_slideView.get(); }
    pf::ScrollView* slideScrollView() const { return m_slideScrollView.get(); }
    // The slide view's slide area in this view's coordinates.
    pg::Rect slideArea() const;
    // Marks this view and the slide view for drawing.
    void redraw();

    // Layout.
    void layoutSubviews() override;
    void layoutScrollView();
    pg::Rect calcScrollViewRect(const pg::Rect& r, bool forceFilmstripVisible = false) const;
    pg::Rect calcFilmstripRect() const;
    // The slide's rectangle in the scroll view's content for the scroll
    // view's frame f and a keyboard height k: the largest rectangle of the
    // slide's aspect ratio in f less the margin, times the zoom, centred.
    pg::Rect calcSlideAreaFrame(const pg::Rect& f, double keyboardHeight) const;
    void setSlideViewAreaRatioWithAreaFrame(const pg::Rect& r);
    bool filmstripContainsPoint(pg::Point p) const;
    // The thickness of the filmstrip; 0 while the screen has none.
    virtual double filmstripSize() const { return 0; }
    bool filmstripHidden() const { return m_filmstripHidden; }
    void setFilmstripHidden(bool hidden) { m_filmstripHidden = hidden, setNeedsLayout(); }
    // Interface orientations 3 and 4.
    bool landscape() const;
    // Called when the scroll view's frame changes from old to now.
    void scrollViewFrameChanged(const pg::Rect& old, const pg::Rect& now);

    // Zoom: 1 is the slide fitted; from kMinZoom to the largest zoom.
    float getZoom() const { return m_zoomScale; }
    void setZoom(float zoom);
    float getMaxZoomScaleFactor() const { return 2.0f; }
    bool zoomingStarted() const { return false; }
    bool inRestoringState() const { return m_inRestoringState; }
    void setInRestoringState(bool restoring) { m_inRestoringState = restoring; }

    void willRotateToInterfaceOrientation();
    void didRotateFromInterfaceOrientation();

    void saveStateWithCoder(pf::Coder& coder);
    void loadStateWithCoder(pf::Coder& coder);

    // Forwarded to the slide view.
    void finishTextEditing();
    void clipboardCut() {}
    void clipboardCopy() {}
    void clipboardPaste() {}
    void hideClipboardUI();
    void showClipboardUIIfNeeded();

protected:
    virtual pf::Ref<SlideView> createSlideViewWithRect(const pg::Rect& r);

private:
    void enterToEditMode();
    // The slide area for the scroll view's current frame given to the slide
    // view, the content size set.
    void applySlideArea(bool firstLayout);

    PrezmoViewController* m_viewControllerOutlet = nullptr;
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    pf::Ref<SlideView> m_slideView;
    pf::Ref<pf::ScrollView> m_slideScrollView;
    pg::Rect m_lastScrollFrame;
    float m_realMaxZoomCoef = 2.0f;
    float m_zoomScale = 1.0f;
    bool m_firstLayoutDidOccur = false;
    bool m_inRestoringState = false;
    bool m_filmstripHidden = false;
};
