#pragma once
// The slide of a show: the selected slide drawn fitted into the view,
// under the screen's work lock tried without waiting (the last picture
// stays while it is busy, a retry 0.1 s later), and the touches on it: a
// tap goes to the next slide 0.4 s later when the finger has been lifted
// (or shows or hides the filmstrip), a double tap stops the show, swipes go
// back and forth with a notice at the ends, and a long press shows the
// laser pointer 55 points above the finger. The same class draws the slide
// on an external screen, where it only mirrors the laser pointer.
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

namespace pf {
class ImageView;
class LongPressGestureRecognizer;
class SwipeGestureRecognizer;
class Timer;
} // namespace pf

class LaserPointer;
class PrezmoViewController;
class SlideShowControlsView;
class SlideShowViewController;

class SlideShowView : public pf::View
{
public:
    static constexpr double singleTapTimerInterval = 0.4;
    static constexpr double kDeferredDrawInterval = 0.1;
    static constexpr double kNotificationDuration = 1.0;
    // The laser point is this far above the finger.
    static constexpr double kLaserLift = 55;

    SlideShowView();
    ~SlideShowView() override;
    const char* className() const override { return "SlideShowView"; }
    static pf::Ref<SlideShowView> initWithFrameAndViewController(const pg::Rect& frame, PrezmoViewController* screen);

    PrezmoViewController* viewController() const { return m_viewController; }
    SlideShowViewController* slideShowController() const { return m_slideShowController; }
    void setSlideShowController(SlideShowViewController* c);

    void drawRect(const pg::Rect& r) override;
    void drawRectTimerFired();
    // The rectangle the slide is drawn in, for bounds b: the slide fitted
    // and centred, in whole points (its height the one a picture of that
    // width has).
    pg::Rect slideRectInBounds(const pg::Rect& b) const;

    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void handleSingleTouchOnPosition(pg::Point p);
    void handleSwipeFrom(pf::SwipeGestureRecognizer& recognizer);
    void handleLongPress(pf::LongPressGestureRecognizer& recognizer);
    void resetTapCountTimer();
    void moveToNextSlideByTap();
    void showFilmstripByTap();
    void hideFilmstripByTap();
    void selectedSlideDidChange();

    void setShouldShowControls(bool show);
    bool shouldShowControls() const { return m_shouldShowControls; }
    SlideShowControlsView* controlsView() const { return m_controlsView.get(); }
    virtual pf::Ref<SlideShowControlsView> createControlsPanel();
    void showControlsPanelAnimated(bool show, bool animated);
    virtual bool hidesControlsPanelOnTouch() const { return true; }
    void layoutSubviews() override;

    void presentImageNotificationForTime(const pf::ImageRef& image, double seconds);
    void notificationAnimationFinished();
    void displayLastSlideNotification();
    void displayPrevSlideNotificaiton();
    bool notificationShowing() const { return m_notificationView != nullptr; }
    // Which notice shows: "last", "previous" or "" for none.
    std::string notificationName() const { return m_notificationName; }

    // On the external view.
    void showExternalLaserPointerInLocation(bool show, pg::Point p);
    void moveExternalLaserPointer(pg::Point p);
    LaserPointer* laserPointer() const { return m_laserPointer.get(); }
    bool tapPending() const { return m_tapCountTimer != nullptr; }
    bool deferredDrawPending() const { return m_defferedDrawTimer != nullptr; }
    bool filmstripWasShown() const { return m_filmstripWasShown; }
    // Drawing passes that found the work lock busy and those that drew.
    int busyPasses() const { return m_busyPasses; }
    int drawnPasses() const { return m_drawnPasses; }

protected:
    // Once the object is whole (a subclass made by pf::View::create).
    void initWithViewController(PrezmoViewController* screen);

private:
    void doInit();
    bool touchesRefused() const;
    void startTapTimer(void (SlideShowView::*action)());

    PrezmoViewController* m_viewController = nullptr;
    SlideShowViewController* m_slideShowController = nullptr;
    pf::Ref<pf::Timer> m_defferedDrawTimer;
    pf::Ref<pf::Timer> m_tapCountTimer;
    pf::Ref<LaserPointer> m_laserPointer;
    bool m_touchEnded = true;
    bool m_shouldShowControls = false;
    pf::Ref<SlideShowControlsView> m_controlsView;
    bool m_filmstripWasShown = false;
    pf::Ref<pf::ImageView> m_notificationView;
    std::string m_notificationName;
    pf::ImageRef m_prevNotificationImage;
    pf::ImageRef m_lastSlideNotificationImage;
    pg::ImageRef m_lastPicture;
    int m_busyPasses = 0;
    int m_drawnPasses = 0;
};
