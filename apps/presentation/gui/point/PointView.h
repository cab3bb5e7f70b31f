#pragma once
// The slide area of the presentation screen: a scroll view with the slide
// view in it, the slide fitted into it with its aspect ratio and centred,
// and beside it the room of the filmstrip (a band at the bottom in portrait,
// a column on the left in landscape). It keeps the zoom and the selected
// shape in the screen's saved state and tells the controller whether the
// document may be edited.
#include "apps/kit/text/Magnifier.h"
#include "platform/ui/PfView.h"

namespace pf {
class Coder;
class PinchGestureRecognizer;
class ScrollView;
class Timer;
} // namespace pf

namespace ORX {
namespace PZ_App {
class PrezmoDocumentController;
}
} // namespace ORX

class FilmstripProtocol;
class FilmstripView;
class PrezmoViewController;
class SlideView;
class ZoomStatusBubble;

extern const char* const ChangeScaleFactorNotification;   // "ChangeScaleFactorNotification"
extern const char* const BeginScrollDragingNotification;  // "BeginScrollDragingNotification"

class PointView : public pf::View, public MagnifierBackgroundRenderer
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
    virtual void viewDidLoad();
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
    virtual void layoutScrollView();
    virtual pg::Rect calcScrollViewRect(const pg::Rect& r, bool forceFilmstripVisible = false) const;
    virtual pg::Rect calcFilmstripRect() const;
    // The slide's rectangle in the scroll view's content for the scroll
    // view's frame f and a keyboard height k: the largest rectangle of the
    // slide's aspect ratio in f less the margin, times the zoom, centred.
    virtual pg::Rect calcSlideAreaFrame(const pg::Rect& f, double keyboardHeight) const;
    void setSlideViewAreaRatioWithAreaFrame(const pg::Rect& r);
    bool filmstripContainsPoint(pg::Point p) const;
    // The thickness of the filmstrip; 0 while the screen has none.
    virtual double filmstripSize() const;
    bool filmstripHidden() const { return m_filmstripHidden; }
    void setFilmstripHidden(bool hidden) { m_filmstripHidden = hidden, setNeedsLayout(); }
    // -- The filmstrip (PointViewFilmstrip.cpp) --
    FilmstripView* filmstripView() const { return m_filmstripView.get(); }
    // Puts the filmstrip at its place beside the slide and shows it.
    virtual void showFilmstripAnimated(bool animated);
    void filmstripScrollToSelection(bool animated);
    // The selected slide's thumbnail is made again.
    void contentShapeDidChange();
    // Interface orientations 3 and 4.
    bool landscape() const;
    // Called when the scroll view's frame changes from old to now.
    void scrollViewFrameChanged(const pg::Rect& old, const pg::Rect& now);

    // -- Zoom (PointViewZoom.cpp) --
    // 1 is the slide fitted; from kMinZoom to the largest zoom. A pinch
    // scales the slide view's picture by its transform and the slide is
    // drawn anew at the new zoom once the gesture and its animation end.
    static constexpr float kFitBandLow = 0.8f;
    static constexpr float kFitBandHigh = 1.2f;
    static constexpr float kSoftBand = 0.25f;
    static constexpr float kSoftSlope = 4.0f;
    static constexpr double kZoomDelay = 0.3;
    static constexpr double kBubbleFadeDuration = 0.3;
    float getZoom() const { return m_zoomScale; }
    void setZoom(float zoom);
    void multiplyZoom(float multiplier);
    // The multiplier the limits (and with fit the band around the fitted
    // size) allow.
    float getLimitedZoomMultiplier(float multiplier, bool fitToScreen) const;
    void handlePinchGesture(pf::PinchGestureRecognizer& g);
    void zoomingDidBounce();
    void restoreEditModeState(float zoom);
    void restoreEditModeStateIfNeeded();
    void zoomToSelectedShape();
    bool isSlideViewTransforming() const;
    void zoomDelayTimerFired();
    void showZoomStatusBubble(const std::u16string& text);
    void hideZoomStatusBubbleAnimated(bool animated);
    void hideZoomStatusBubbleAnimationEnded(bool finished);
    // The bubble's text for zoom z: "Fit" in the band, else the percentage.
    std::u16string zoomBubbleText(float z) const;
    virtual float getMaxZoomScaleFactor() const { return 2.0f; }
    float realMaxZoomCoef() const { return m_realMaxZoomCoef; }
    bool zoomingStarted() const { return m_zoomingStarted; }
    bool zoomingWasOccured() const { return m_zoomingWasOccured; }
    bool zoomDelayRunning() const { return m_zoomDelayTimer != nullptr; }
    bool animationEnabled() const { return m_animationEnabled; }
    void setAnimationEnabled(bool enabled) { m_animationEnabled = enabled; }
    bool editModeZoomWasChanged() const { return m_editModeZoomWasChanged; }
    void setEditModeZoomWasChanged(bool changed) { m_editModeZoomWasChanged = changed; }
    bool inRestoringState() const { return m_inRestoringState; }
    void setInRestoringState(bool restoring) { m_inRestoringState = restoring; }
    ZoomStatusBubble* zoomBubble() const { return m_zoomBubble.get(); }
    pf::PinchGestureRecognizer* pinchRecognizer() const { return m_pinch.get(); }
    // What the phone screen keeps when shape text editing starts; only the
    // zoom is read back.
    struct EditModeState
    {
        float scrollViewRect[4] = {0, 0, 0, 0};
        float slideCenter[2] = {0, 0};
        float contentSize[2] = {0, 0};
        float zoomScale = 1;
        float contentOffset[2] = {0, 0};
    };
    void saveEditModeState();
    const EditModeState& editModeState() const { return m_editModeState; }

    // Hooks of the phone variant.
    virtual bool canShowFilmstrip() const { return true; }
    virtual void hideOrShowFilmstripIfNeeded(float scale) { (void)scale; }
    virtual bool shouldAutoscrollSlideContent() const { return true; }

    virtual void willRotateToInterfaceOrientation();
    virtual void didRotateFromInterfaceOrientation();

    // -- The slide show (PointViewSlideShow.cpp) --
    // The scroll and slide views go for the show and come back after it;
    // the filmstrip stays, hidden unless the show asks for it.
    bool isSlideShow() const;
    virtual void prepareSlideShowMode();
    void willEnterSlideShowMode();
    void didEnterSlideShowMode();
    void leaveSlideShowMode();
    virtual void leaveSlideShowAnimationFinished();
    // Where the show shrinks back into, for the point view's rect r: the
    // slide fitted into the scroll view's place (filmstrip shown), less 15
    // points on every side, centred.
    pg::Rect slideShowLeaveRect(const pg::Rect& r) const;
    // The filmstrip moved just outside the view, hidden when the move ends
    // (animated) or after the delay (0: at once).
    virtual void hideFilmstripAnimated(bool animated, bool withDeviceRotation, float hideDelay = 0);
    void hideFilmstripTimerFired();
    virtual void showToolbar(bool show) { (void)show; }

    void saveStateWithCoder(pf::Coder& coder);
    virtual void loadStateWithCoder(pf::Coder& coder);

    // Forwarded to the slide view.
    void finishTextEditing();
    void clipboardCut();
    void clipboardCopy();
    void clipboardPaste();
    // The loupe's background: the slide under the lens, drawn as the slide
    // view draws it (the layer is the loupe's, in the edit view's
    // coordinates).
    void drawBackgroundInLayer(pf::Layer& layer, pg::Context& context) override;
    void hideClipboardUI();
    void showClipboardUIIfNeeded();

protected:
    virtual pf::Ref<SlideView> createSlideViewWithRect(const pg::Rect& r);
    virtual pf::Ref<FilmstripView> createFilmstripViewWithDelegate(const pf::Weak<FilmstripProtocol>& delegate);
    void createFilmstrip();
    void filmstripReloadDocument();
    void filmstripOrientationChanged();

private:
    void enterToEditMode();
    // The slide area for the scroll view's current frame given to the slide
    // view, the content size set.
    void applySlideArea(bool firstLayout);
    // The keyboard height the slide area makes room for: the coming
    // keyboard's while it is on its way, so that the slide keeps its size.
    double layoutKeyboardHeight() const;
    // The slide view's slide area in the scroll view's content coordinates
    // (with any transform on the slide view).
    pg::Rect slideAreaInScrollView() const;
    pf::Size slideContentSize(const pg::Rect& area) const;

    PrezmoViewController* m_viewControllerOutlet = nullptr;
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    pf::Ref<SlideView> m_slideView;
    pf::Ref<pf::ScrollView> m_slideScrollView;
    pf::Ref<FilmstripView> m_filmstripView;
    pg::Rect m_lastScrollFrame;
    float m_realMaxZoomCoef = 2.0f;
    float m_zoomScale = 1.0f;
    bool m_firstLayoutDidOccur = false;
    bool m_inRestoringState = false;
    bool m_filmstripHidden = false;
    bool m_landscapeBeforeShow = false;
    // Zoom.
    pf::Ref<ZoomStatusBubble> m_zoomBubble;
    pf::Ref<pf::PinchGestureRecognizer> m_pinch;
    pf::Ref<pf::Timer> m_zoomDelayTimer;
    pf::Ref<pf::Timer> m_filmstripHideTimer;
    pg::Point m_recognizerPrevLocation;
    pg::Point m_recognizerStartLocation;
    float m_recognizerPrevScale = 1.0f;
    bool m_zoomingStarted = false;
    bool m_zoomingWasOccured = false;
    bool m_animationEnabled = true;
    bool m_editModeZoomWasChanged = false;
    EditModeState m_editModeState;
};
