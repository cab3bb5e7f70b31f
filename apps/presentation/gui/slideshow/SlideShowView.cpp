/*
 * Draws the selected slide and turns touches into slide, filmstrip and laser pointer commands for
 * the slide show controller. A changed selection arrives as a notification, is brought to the main
 * thread and marks the view for redraw; drawRect then renders under the work lock, or repeats
 * m_lastPicture and leaves a timer to try again. Taps wait on m_tapCountTimer, which a second tap
 * or a swipe cancels, and m_touchEnded tells whether the finger is up when it fires. Timers and
 * the notification observer hold the view weakly, so they do nothing once it is gone.
 */
#include "apps/presentation/gui/slideshow/SlideShowView.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/slideshow/LaserPointer.h"
#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "platform/controls/PfImageView.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PzSize;

namespace {

// The screen's work lock taken without waiting, given back on every way
// out (an engine exception included).
class ShowTryLock
{
public:
    explicit ShowTryLock(pf::RecursiveLock& lock) : m_lock(lock), m_held(lock.tryLock()) {}
    ~ShowTryLock()
    {
        // Only a lock that was really taken is given back; after a failed try the hold belongs to
        // someone else.
        if (m_held)
            m_lock.unlock();
    }
    // A copy would carry m_held along and unlock a second time.
    ShowTryLock(const ShowTryLock&) = delete;
    ShowTryLock& operator=(const ShowTryLock&) = delete;
    explicit operator bool() const { return m_held; }

private:
    pf::RecursiveLock& m_lock;
    bool m_held;
};

// Pairs the context's save with its restore on every way out of a scope, so a transform set inside
// does not leak into later drawing.
struct ShowSavedState
{
    explicit ShowSavedState(pg::Context& c) : c(c) { c.save(); }
    ~ShowSavedState() { c.restore(); }
    pg::Context& c;
};

} // namespace

SlideShowView::SlideShowView() = default;

SlideShowView::~SlideShowView()
{
    // The observer was registered with this address as its token, so the same pointer takes it out
    // again.
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    if (m_tapCountTimer)
        m_tapCountTimer->invalidate();
    if (m_defferedDrawTimer)
        m_defferedDrawTimer->invalidate();
    if (m_laserPointer)
        m_laserPointer->teardown();
}

pf::Ref<SlideShowView> SlideShowView::initWithFrameAndViewController(const pg::Rect& frame,
                                                                   PrezmoViewController* screen)
{
    // Set-up runs after creation because doInit calls shared_from_this, which needs an object
    // already owned by a shared pointer and so cannot be used in the constructor.
    pf::Ref<SlideShowView> view = pf::View::create<SlideShowView>(frame);
    view->initWithViewController(screen);
    return view;
}

void SlideShowView::initWithViewController(PrezmoViewController* screen)
{
    m_viewController = screen;
    doInit();
}

void SlideShowView::doInit()
{
    setBackgroundColor(pf::Color::clear());
    setMultipleTouchEnabled(false);
    // Without the bundle both pictures stay null, and asking for a notice then shows nothing.
    if (gPrezmoViewerBundle)
    {
        m_prevNotificationImage = UIImageExtensions::imageNamed("PrevSlide.png", gPrezmoViewerBundle);
        m_lastSlideNotificationImage = UIImageExtensions::imageNamed("LastSlide.png", gPrezmoViewerBundle);
    }
    // The observer below captures this weak reference; a strong one would let the notification
    // centre keep the view alive, and its destructor, which removes the observer, would not run.
    pf::Weak<SlideShowView> weak = std::static_pointer_cast<SlideShowView>(shared_from_this());
    // One recogniser for each direction; both lead to handleSwipeFrom, which reads the direction
    // back from the recogniser to tell them apart.
    for (unsigned direction : {unsigned(pf::SwipeGestureRecognizer::Right), unsigned(pf::SwipeGestureRecognizer::Left)})
    {
        pf::Ref<pf::SwipeGestureRecognizer> swipe = pf::make<pf::SwipeGestureRecognizer>();
        swipe->direction = direction;
        swipe->addTarget(pf::Action(shared_from_this(), [](pf::Object& target, pf::Object* sender) {
            if (auto* g = dynamic_cast<pf::SwipeGestureRecognizer*>(sender))
                static_cast<SlideShowView&>(target).handleSwipeFrom(*g);
        }));
        addGestureRecognizer(swipe);
    }
    pf::Ref<pf::LongPressGestureRecognizer> press = pf::make<pf::LongPressGestureRecognizer>();
    press->addTarget(pf::Action(shared_from_this(), [](pf::Object& target, pf::Object* sender) {
        if (auto* g = dynamic_cast<pf::LongPressGestureRecognizer*>(sender))
            static_cast<SlideShowView&>(target).handleLongPress(*g);
    }));
    addGestureRecognizer(press);
    pf::NotificationCenter::defaultCenter().addObserver(
        ChangeSelectedSlideNotification, nullptr,
        [weak](const pf::Notification&) {
            // The notification can come from a worker thread, while views are touched on the main
            // one. The weak reference is locked only when the work runs, so a view destroyed in
            // between is skipped.
            auto onMain = [weak] {
                if (pf::Ref<SlideShowView> self = weak.lock())
                    self->selectedSlideDidChange();
            };
            if (pf::Thread::isMainThread())
                onMain();
            else
                pf::RunLoop::main().perform(onMain);
        },
        static_cast<const void*>(this));
}

void SlideShowView::setSlideShowController(SlideShowViewController* c)
{
    m_slideShowController = c;
    // Hands the controller to a panel that already exists; createControlsPanel does the same for
    // one made later, so either order of calls works.
    if (m_controlsView)
        m_controlsView->setSlideShowViewController(c);
}

// -- Drawing --------------------------------------------------------------------------------

pg::Rect SlideShowView::slideRectInBounds(const pg::Rect& b) const
{
    PrezmoDocumentController* controller = m_viewController ? m_viewController->controller() : nullptr;
    if (!controller)
        return pg::Rect{};
    const PzSize slide = controller->GetSlideSize();
    // An empty rectangle is the answer for a missing controller, a slide without size or bounds
    // under one point; drawRect tests for it before it draws.
    if (!(slide.width > 0 && slide.height > 0) || b.w < 1 || b.h < 1)
        return pg::Rect{};
    // The smaller scale lets both sides fit. A 720 by 540 slide in 1024 by 700 has scales 1.42 and
    // 1.30, so the height decides: 933 wide, 700 high, with the left edge at 45.
    const double k = std::min(b.w / slide.width, b.h / slide.height);
    // Whole points, the width rounded and the height rounded from it as a
    // picture of the slide at that width has it, smaller while that does
    // not fit (the slide-shaped frames leave less than a point of margin).
    double w = std::floor(k * slide.width + 0.5);
    double h = 0;
    // Rounding the width up can make the height too large, so the width shrinks a point at a time.
    // A 100 by 400 slide in 200 by 103 starts at 26, which needs a height of 104; 25 needs 100 and
    // is taken.
    for (; w >= 1; --w)
    {
        const int64_t sw = int64_t(slide.width), sh = int64_t(slide.height);
        // Adding half the divisor rounds the integer division to the nearest point, and the lower
        // limit of 1 keeps the divisor from being zero.
        h = double((int64_t(w) * sh + sw / 2) / std::max<int64_t>(sw, 1));
        if (h <= std::floor(b.h + 1e-3))
            break;
    }
    if (w < 1 || h < 1)
        return pg::Rect{};
    return pg::Rect{b.x + std::floor((b.w - w) / 2), b.y + std::floor((b.h - h) / 2), w, h};
}

void SlideShowView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c || !m_viewController || !m_viewController->controller())
        return;
    PrezmoDocumentController& controller = *m_viewController->controller();
    const pg::Rect b = bounds();
    // Held until drawRect returns, so rendering and the snapshot both happen under the lock. The
    // lock is only tried, because waiting here would stall the main thread for as long as the
    // other work lasts.
    ShowTryLock held(m_viewController->workThreadLock());
    if (!held)
    {
        ++m_busyPasses;
        if (m_lastPicture)
        {
            ShowSavedState state(*c);
            // Images are drawn with y growing upwards, so the axis is flipped about the bottom
            // edge: the picture's y of 0 lands at b.y + b.h and its y of b.h at b.y. The picture
            // is stretched to the present bounds, even if they have changed since it was taken.
            c->translateCTM(b.x, b.y + b.h);
            c->scaleCTM(1, -1);
            c->drawImage(pg::Rect{0, 0, b.w, b.h}, m_lastPicture.get());
        }
        // One retry at a time: further busy passes before it fires do not add timers.
        if (!m_defferedDrawTimer)
        {
            pf::Weak<SlideShowView> weak = std::static_pointer_cast<SlideShowView>(shared_from_this());
            m_defferedDrawTimer = pf::Timer::scheduled(kDeferredDrawInterval, false, [weak](pf::Timer&) {
                if (pf::Ref<SlideShowView> self = weak.lock())
                    self->drawRectTimerFired();
            });
        }
        return;
    }
    ++m_drawnPasses;
    {
        ShowSavedState state(*c);
        // Without a controller the slide counts as -1, and the test below then leaves the view
        // clear.
        const int slide = m_slideShowController ? m_slideShowController->selectedSlide() : -1;
        const pg::Rect t = slideRectInBounds(b);
        if (m_slideShowController && slide != -1 && m_slideShowController->slidesCount() > 0 && t.w >= 1 && t.h >= 1)
        {
            c->translateCTM(t.x, t.y);
            try
            {
                SlideView::drawSlidePicture(*c, pg::Point{t.x, t.y}, t.w, t.h, controller,
                                            [&](MfGdiIDeviceDriver& driver) { controller.GetDocSlide(slide, driver, true); });
            }
            catch (...)
            {
                // A slide the engine cannot draw shows what it drew of it;
                // the lock and the state come back on the way out.
            }
        }
    }
    // Pending drawing has to reach the surface before the snapshot, which becomes the picture
    // shown by later busy passes.
    c->flush();
    m_lastPicture = c->snapshot();
}

void SlideShowView::drawRectTimerFired()
{
    if (m_defferedDrawTimer)
        m_defferedDrawTimer->invalidate();
    // Cleared before the redraw is requested; a timer left here would make the next busy pass
    // believe a retry is already pending, and the view would stop trying.
    m_defferedDrawTimer.reset();
    setNeedsDisplay();
}

void SlideShowView::selectedSlideDidChange()
{
    setNeedsDisplay();
    if (m_controlsView)
        m_controlsView->selectedSlideDidChange();
    // Each view of this class gets the notification, but only the main one closes the filmstrip,
    // so a second view on an external screen does not send the command again.
    if (m_slideShowController && m_slideShowController->filmstripVisible() &&
        this == m_slideShowController->mainSlideShowView())
        m_slideShowController->showFilmstripAnimated(false, true);
}

// -- Touches --------------------------------------------------------------------------------

bool SlideShowView::touchesRefused() const
{
    // Touches are ignored until the controller reports its show animation finished. A view without
    // a controller refuses none.
    return m_slideShowController && !m_slideShowController->showAnimationDidFinished();
}

void SlideShowView::resetTapCountTimer()
{
    if (m_tapCountTimer)
        m_tapCountTimer->invalidate();
    m_tapCountTimer.reset();
}

// Runs the action once after the single tap interval. It does not stop an earlier timer, so the
// caller clears that first, as touchesBegan does through resetTapCountTimer.
void SlideShowView::startTapTimer(void (SlideShowView::*action)())
{
    pf::Weak<SlideShowView> weak = std::static_pointer_cast<SlideShowView>(shared_from_this());
    m_tapCountTimer = pf::Timer::scheduled(singleTapTimerInterval, false, [weak, action](pf::Timer&) {
        if (pf::Ref<SlideShowView> self = weak.lock())
            ((*self).*action)();
    });
}

void SlideShowView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    if (touchesRefused() || touches.empty())
        return;
    const pf::Touch& touch = *touches.front();
    if (touch.tapCount() == 1)
    {
        // The action is delayed to leave time for a second tap. With taps at 0 and 0.3 s, the
        // timer due at 0.4 s is cancelled by the second one, and the show stops without moving to
        // another slide first.
        resetTapCountTimer();
        // Stays false while the finger is down. The delayed actions check it, so a finger held
        // past 0.4 s for a long press does not change the slide.
        m_touchEnded = false;
        handleSingleTouchOnPosition(touch.locationInView(this));
    }
    else if (touch.tapCount() == 2)
    {
        resetTapCountTimer();
        if (m_viewController)
            m_viewController->stopSlideShow();
    }
    pf::View::touchesBegan(touches, event);
}

void SlideShowView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    if (touchesRefused())
        return;
    m_touchEnded = true;
    pf::View::touchesEnded(touches, event);
}

void SlideShowView::handleSingleTouchOnPosition(pg::Point p)
{
    // The order decides: the filmstrip's area comes first, then any tap elsewhere closes an open
    // filmstrip, and only with it closed does a tap advance the slide. The area around the
    // previous button is left out of that last case, tested in the panel's own coordinates.
    if (m_viewController && m_viewController->filmstripContainsPointOfView(p, *this))
        startTapTimer(&SlideShowView::showFilmstripByTap);
    else if (m_slideShowController && m_slideShowController->filmstripVisible())
        startTapTimer(&SlideShowView::hideFilmstripByTap);
    else if (m_controlsView && !m_controlsView->isTapAllowed(convertPointToView(p, m_controlsView.get())))
        return;
    else
        startTapTimer(&SlideShowView::moveToNextSlideByTap);
}

void SlideShowView::moveToNextSlideByTap()
{
    if (m_touchEnded && m_slideShowController)
        m_slideShowController->selectNextSlide();
    // Dropped even when nothing was done, so tapPending turns false once the timer has fired.
    m_tapCountTimer.reset();
}

void SlideShowView::showFilmstripByTap()
{
    if (m_touchEnded && m_slideShowController)
        m_slideShowController->showFilmstripAnimated(true, true);
    m_tapCountTimer.reset();
}

void SlideShowView::hideFilmstripByTap()
{
    if (m_touchEnded && m_slideShowController)
        m_slideShowController->showFilmstripAnimated(false, true);
    m_tapCountTimer.reset();
}

void SlideShowView::handleSwipeFrom(pf::SwipeGestureRecognizer& recognizer)
{
    if (touchesRefused() || !m_slideShowController)
        return;
    m_slideShowController->showFilmstripAnimated(false, true);
    // The touch that grew into a swipe may have started a tap timer; left running, it could
    // advance the slide once more after the swipe.
    resetTapCountTimer();
    if (recognizer.direction == pf::SwipeGestureRecognizer::Left)
        m_slideShowController->selectNextSlide();
    else
        m_slideShowController->selectPrevSlide();
}

void SlideShowView::handleLongPress(pf::LongPressGestureRecognizer& recognizer)
{
    if (touchesRefused())
        return;
    pg::Point p = recognizer.locationInView(this);
    // The point is raised so that the finger does not cover it: a press at y 300 points at y 245.
    // The external pointer gets the same raised point.
    p.y -= kLaserLift;
    switch (recognizer.state())
    {
    case pf::GestureRecognizer::State::Began:
        if (m_laserPointer)
            return;
        m_laserPointer = LaserPointer::initForView(*this);
        if (m_slideShowController)
        {
            m_slideShowController->showExternalLaserPointerInLocation(true, p);
            // Read before the filmstrip is hidden on the next line, since the end of the press
            // uses it to decide whether to bring the filmstrip back.
            m_filmstripWasShown = m_slideShowController->filmstripVisible();
            m_slideShowController->showFilmstripAnimated(false, true);
        }
        if (hidesControlsPanelOnTouch())
            showControlsPanelAnimated(false, true);
        m_laserPointer->moveTo(p);
        return;
    case pf::GestureRecognizer::State::Changed:
        if (!m_laserPointer)
            return;
        m_laserPointer->moveTo(p);
        if (m_slideShowController)
            m_slideShowController->moveExternalLaserPointer(p);
        return;
    case pf::GestureRecognizer::State::Ended:
    case pf::GestureRecognizer::State::Cancelled:
    case pf::GestureRecognizer::State::Failed:
        // No pointer means the press was never taken up here, so there is nothing to restore.
        if (!m_laserPointer)
            return;
        if (m_slideShowController)
        {
            m_slideShowController->showExternalLaserPointerInLocation(false, p);
            if (m_filmstripWasShown)
                m_slideShowController->showFilmstripAnimated(true, true);
        }
        if (hidesControlsPanelOnTouch())
            showControlsPanelAnimated(true, true);
        m_laserPointer->teardown();
        m_laserPointer.reset();
        return;
    default:
        return;
    }
}

// -- The controls panel ---------------------------------------------------------------------

pf::Ref<SlideShowControlsView> SlideShowView::createControlsPanel()
{
    pf::Ref<SlideShowControlsView> panel = SlideShowControlsView::initWithFrame(pg::Rect{});
    panel->setSlideShowViewController(m_slideShowController);
    // Later changes reach the panel through this view's selectedSlideDidChange; this first call
    // covers the slide already selected when the panel is made.
    panel->selectedSlideDidChange();
    addSubview(panel);
    return panel;
}

void SlideShowView::setShouldShowControls(bool show)
{
    m_shouldShowControls = show;
    // The panel is made on the first request and kept. Its place is worked out in layoutSubviews,
    // hence the layout request.
    if (show && !m_controlsView)
    {
        m_controlsView = createControlsPanel();
        setNeedsLayout();
    }
}

void SlideShowView::showControlsPanelAnimated(bool show, bool animated)
{
    if (!m_controlsView)
        return;
    pf::Ref<SlideShowControlsView> panel = m_controlsView;
    // Only the opacity changes; the panel stays a subview and m_controlsView stays set. The block
    // holds its own reference to the panel.
    if (animated)
        pf::View::animate(0.25, [panel, show] { panel->setAlpha(show ? 1.0 : 0.0); });
    else
        panel->setAlpha(show ? 1.0 : 0.0);
}

void SlideShowView::layoutSubviews()
{
    pf::View::layoutSubviews();
    if (!m_controlsView || !m_slideShowController)
        return;
    const pg::Rect f = m_slideShowController->fullRect();
    const pg::Rect p = m_controlsView->frame();
    const pg::Rect own = frame();
    // The panel's lower edge sits 60 points above the bottom of the full area. In landscape, with
    // an area of 1024 by 768 at the origin and a 320 by 140 panel, bottom is 708 and the panel
    // goes to x 352, y 568.
    double bottom = f.y + f.h - 60;
    if (!m_slideShowController->isLandscapeOrientation())
    {
        // In portrait the panel goes inside the slide view if it fits with its 60 point margin: a
        // 140 point panel needs a view higher than 200. Otherwise it is placed from the full
        // area's bottom, raised by the filmstrip's size.
        if (own.h > p.h + 60)
            bottom = own.y + own.h - 60;
        else
            bottom -= m_slideShowController->filmstripSize();
    }
    const pg::Rect inParent{(f.w - p.w) / 2, bottom - p.h, p.w, p.h};
    // The rectangle was worked out in the parent's coordinates, while a subview's frame is in this
    // view's.
    m_controlsView->setFrame(m_slideShowController->convertParentRectToView(inParent, *this));
    m_controlsView->setNeedsLayout();
}

// -- Notices --------------------------------------------------------------------------------

void SlideShowView::presentImageNotificationForTime(const pf::ImageRef& image, double seconds)
{
    // One notice at a time: a request made while another is fading is dropped, not queued.
    if (m_notificationView || !image)
        return;
    m_notificationView = pf::ImageView::createWithImage(image);
    const pf::Size s = image->size();
    const pg::Rect b = bounds();
    m_notificationView->setFrame(pg::Rect{b.x + (b.w - s.w) / 2, b.y + (b.h - s.h) / 2, s.w, s.h});
    // Touches on the notice go through to the slide beneath it.
    m_notificationView->setUserInteractionEnabled(false);
    m_notificationView->setAlpha(1.0);
    addSubview(m_notificationView);
    pf::Ref<pf::ImageView> notice = m_notificationView;
    pf::Weak<SlideShowView> weak = std::static_pointer_cast<SlideShowView>(shared_from_this());
    pf::View::animate(
        seconds, [notice] { notice->setAlpha(0.0); },
        [weak](bool) {
            if (pf::Ref<SlideShowView> self = weak.lock())
                self->notificationAnimationFinished();
        });
}

void SlideShowView::notificationAnimationFinished()
{
    if (m_notificationView)
        m_notificationView->removeFromSuperview();
    // An empty m_notificationView is what lets the next notice appear.
    m_notificationView.reset();
    m_notificationName.clear();
}

void SlideShowView::displayLastSlideNotification()
{
    // The same test as in presentImageNotificationForTime, so the name changes only when this
    // notice will really be shown; one already on screen keeps its own name.
    if (!m_notificationView && m_lastSlideNotificationImage)
        m_notificationName = "last";
    presentImageNotificationForTime(m_lastSlideNotificationImage, kNotificationDuration);
}

void SlideShowView::displayPrevSlideNotificaiton()
{
    if (!m_notificationView && m_prevNotificationImage)
        m_notificationName = "previous";
    presentImageNotificationForTime(m_prevNotificationImage, kNotificationDuration);
}

// -- The external view's laser pointer ------------------------------------------------------

void SlideShowView::showExternalLaserPointerInLocation(bool show, pg::Point p)
{
    if (show)
    {
        if (!m_laserPointer)
        {
            m_laserPointer = LaserPointer::initForView(*this);
            m_laserPointer->moveTo(p);
        }
        else
        {
            m_laserPointer->teardown();
            m_laserPointer.reset();
        }
        return;
    }
    // Hiding when no pointer is shown does nothing, so repeated calls are harmless.
    if (m_laserPointer)
    {
        m_laserPointer->teardown();
        m_laserPointer.reset();
    }
}

void SlideShowView::moveExternalLaserPointer(pg::Point p)
{
    // Moves that come before the pointer is shown or after it is hidden are ignored.
    if (m_laserPointer)
        m_laserPointer->moveTo(p);
}
