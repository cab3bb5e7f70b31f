#pragma once
#include <vector>

#include "platform/ui/PfView.h"

namespace pf {

class Event;
class GestureRecognizer;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;
class Timer;
class Touch;
using TouchSet = std::vector<Ref<Touch>>;

struct EdgeInsets
{
    double top = 0, left = 0, bottom = 0, right = 0;
};

class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& v) { (void)v; }
    virtual void scrollViewWillBeginDragging(ScrollView& v) { (void)v; }
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView& v, bool decelerate) { (void)v, (void)decelerate; }
    virtual void scrollViewWillBeginDecelerating(ScrollView& v) { (void)v; }
    virtual void scrollViewDidEndDecelerating(ScrollView& v) { (void)v; }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& v) { (void)v; }
    virtual View* viewForZoomingInScrollView(ScrollView& v) { (void)v; return nullptr; }
    virtual void scrollViewDidZoom(ScrollView& v) { (void)v; }
    virtual void scrollViewDidEndZoomingWithViewAtScale(ScrollView& v, View* view, double scale)
    {
        (void)v, (void)view, (void)scale;
    }
    virtual bool scrollViewShouldScrollToTop(ScrollView& v) { (void)v; return true; }
    virtual void scrollViewDidScrollToTop(ScrollView& v) { (void)v; }
};

// A view whose bounds' origin (the content offset) moves over a content of
// its own size. Its pan scrolls (past an edge the content follows 0.55 of
// the finger, a release springs back in 0.3 s, ease out); a release faster
// than 10 points a second decelerates, the speed multiplied by 0.998 a
// millisecond (0.99 at the fast rate) until it falls under 10 points a
// second or the content reaches an edge; paging settles on the nearest page
// in 0.3 s. The lift speed is taken over the last 100 ms of moves. Its
// pinch zooms the delegate's view for zooming between the minimum and
// maximum scales (past them it resists, and springs back when zoom bouncing
// is on). A new touch is held 0.15 s before the content gets it
// (delaysContentTouches): one that moves 10 points first scrolls and never
// reaches the content; once the content has it, scrolling takes it back
// (touchesCancelled) when canCancelContentTouches and
// touchesShouldCancelInContentView allow. With scrolling disabled the
// content gets every touch. Frames come at 60 a second while it moves;
// did-scroll comes once a frame in which the offset changed.
class ScrollView : public View
{
public:
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    static constexpr double kSettleDuration = 0.3;
    static constexpr double kContentTouchDelay = 0.15;

    ScrollView();
    ~ScrollView() override;
    const char* className() const override { return "ScrollView"; }
    std::string describeState() const override;

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size s);
    pg::Point contentOffset() const;
    // Stops any movement; the delegate hears did-scroll when it changed.
    // Animated: 0.3 s, ease in and out, then did-end-scrolling-animation.
    void setContentOffset(pg::Point offset, bool animated = false);
    // The same animation over another duration (a picker's wheels settle
    // in 0.25 s).
    void setContentOffsetOverSeconds(pg::Point offset, double seconds);
    const EdgeInsets& contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& i);
    const EdgeInsets& scrollIndicatorInsets() const { return m_indicatorInset; }
    void setScrollIndicatorInsets(const EdgeInsets& i) { m_indicatorInset = i; }

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool e);
    bool bounces() const { return m_bounces; }
    void setBounces(bool b) { m_bounces = b; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceH; }
    void setAlwaysBounceHorizontal(bool b) { m_alwaysBounceH = b; }
    bool alwaysBounceVertical() const { return m_alwaysBounceV; }
    void setAlwaysBounceVertical(bool b) { m_alwaysBounceV = b; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool p) { m_paging = p; }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool d) { m_directionalLock = d; }
    double decelerationRate() const { return m_rate; }
    // Kept within (0, 1).
    void setDecelerationRate(double r);
    bool showsHorizontalScrollIndicator() const { return m_showsH; }
    void setShowsHorizontalScrollIndicator(bool s) { m_showsH = s; }
    bool showsVerticalScrollIndicator() const { return m_showsV; }
    void setShowsVerticalScrollIndicator(bool s) { m_showsV = s; }
    // Shows the indicators for a moment.
    void flashScrollIndicators();
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool s) { m_scrollsToTop = s; }
    // What a tap on the status bar does: asks the delegate, scrolls to the
    // top with animation, then tells it.
    void scrollToTop();
    bool delaysContentTouches() const { return m_delaysContentTouches; }
    void setDelaysContentTouches(bool d);
    bool canCancelContentTouches() const { return m_canCancelContentTouches; }
    void setCanCancelContentTouches(bool c) { m_canCancelContentTouches = c; }
    // Whether the content view gets the touches (default yes) and whether
    // scrolling may take them back from it (default: unless it is a control).
    virtual bool touchesShouldBegin(const TouchSet& touches, Event* event, View* view);
    virtual bool touchesShouldCancelInContentView(View* view);
    // Whether a touch on the scroll view itself counts as the content's, so
    // that the two questions above are asked of it too (default no: only
    // touches on the content's views are asked about).
    virtual bool ownTouchesAreContent() const { return false; }

    double minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(double s);
    double maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(double s);
    double zoomScale() const { return m_zoom; }
    // Clamped to the minimum and maximum.
    void setZoomScale(double s, bool animated = false);
    void zoomToRect(const pg::Rect& rect, bool animated);
    bool bouncesZoom() const { return m_bouncesZoom; }
    void setBouncesZoom(bool b) { m_bouncesZoom = b; }

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isZooming() const { return m_zooming; }
    bool isZoomBouncing() const { return m_zoomBouncing; }

    // Scrolls as little as makes the rectangle (content coordinates) seen.
    void scrollRectToVisible(const pg::Rect& rect, bool animated);

    // A desktop's wheel and page keys move the content as a short drag of
    // its own would (the delegate hears the drag begin, the scroll and the
    // drag end without deceleration): kWheelLine points a line, a page the
    // visible height less a line (with paging, the next page), never past
    // an edge; a view that scrolls only sideways takes the wheel and the
    // page keys sideways. False when scrolling is off or the content cannot
    // move that way, so that an enclosing view may take the step.
    static constexpr double kWheelLine = 16;
    bool scrollWheel(double dxLines, double dyLines) override;
    bool scrollPage(int direction) override;

    void setDelegate(const Weak<ScrollViewDelegate>& d) { m_delegate = d; }
    Ref<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    PanGestureRecognizer& panGestureRecognizer() const { return *m_pan; }
    PinchGestureRecognizer& pinchGestureRecognizer() const { return *m_pinch; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    class Helper;

protected:
    // The offsets the content may rest at.
    pg::Rect offsetRange() const;
    // Sets the bounds' origin and tells the delegate when it moved.
    void moveTo(pg::Point offset);

private:
    friend class Helper;
    friend class ScrollViewContentDelay;
    void wire();
    enum class Motion
    {
        None,
        Decelerating, // a fling
        Settling,     // a spring back or a page settling (counts as decelerating)
        Animating,    // an animated offset
        Zooming,      // an animated or bouncing zoom
    };
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    bool scrollByDesktopStep(pg::Point delta);
    void stopMotion();
    void startFrames();
    void frame();
    void finishMotion(Motion m);
    void panChanged();
    void pinchChanged();
    void applyZoom(double scale, pg::Point anchorInZoomView, pg::Point visiblePoint);
    View* zoomingView();
    void updateIndicators();

    Size m_contentSize;
    EdgeInsets m_inset;
    EdgeInsets m_indicatorInset;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_alwaysBounceH = false;
    bool m_alwaysBounceV = false;
    bool m_paging = false;
    bool m_directionalLock = false;
    double m_rate = kDecelerationRateNormal;
    bool m_showsH = true;
    bool m_showsV = true;
    bool m_scrollsToTop = true;
    bool m_delaysContentTouches = true;
    bool m_canCancelContentTouches = true;
    double m_minZoom = 1;
    double m_maxZoom = 1;
    double m_zoom = 1;
    bool m_bouncesZoom = true;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_zooming = false;
    bool m_zoomBouncing = false;
    bool m_contentHasTouch = false; // the content got the current touch's begin
    Weak<ScrollViewDelegate> m_delegate;
    Ref<PanGestureRecognizer> m_pan;
    Ref<PinchGestureRecognizer> m_pinch;
    Ref<GestureRecognizer> m_delay;
    Ref<Helper> m_helper;

    // The drag.
    pg::Point m_dragStart;
    int m_lockedAxis = 0; // 0 none, 1 horizontal, 2 vertical
    struct Sample
    {
        double time;
        pg::Point translation;
    };
    std::vector<Sample> m_samples;
    // The motion after it, on frames from m_motionStart.
    Motion m_motion = Motion::None;
    Ref<Timer> m_frames;
    double m_motionStart = 0;
    pg::Point m_from, m_to, m_velocity;
    double m_fromZoom = 1, m_toZoom = 1;
    double m_animationDuration = kSettleDuration;
    pg::Point m_zoomAnchor, m_zoomVisible;
    bool m_scrollToTop = false;
    // The pinch.
    double m_pinchStartZoom = 1;
    // Indicators shown until this time.
    double m_indicatorsUntil = 0;
    Ref<View> m_indicatorH, m_indicatorV;
};

} // namespace pf
