/*
 * Moves the device's slide view from its place in the edit screen to full screen and back through
 * chained animations, where the completion of each starts the next. Opening runs from
 * startSlideShowOnScreen to slideShowStartFinished, closing from stopSlideShow to
 * slideShowStopFinished. m_showAnimationDidFinished and m_stopping keep the two chains from
 * overlapping, and m_ignoringInteraction records that this object still has to end the blocking of
 * touches it began. initWithViewControllerAndView has to come before the start, which reads the
 * screen, the parent view and the slide's edit frame stored there. Navigation and the laser
 * pointer go through the screen's document controller.
 */
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slideshow/ExternalMonitor.h"
#include "apps/presentation/gui/slideshow/SlideShowBackgroundView.h"
#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"
#include "apps/presentation/gui/slideshow/SlideShowView.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>

using ORX::PZ_App::PzSize;

namespace {

// Two orientations with the same answer keep the same sides, so a turn from LandscapeLeft to
// LandscapeRight needs no swap of width and height.
bool landscapeOrientation(pf::InterfaceOrientation o)
{
    return o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight;
}

} // namespace

SlideShowViewController::SlideShowViewController() = default;

// Also covers a controller that goes before slideShowStopFinished has run. The views hold a plain
// pointer back to this object, so it is cleared in case something else keeps a view alive longer.
SlideShowViewController::~SlideShowViewController()
{
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    if (m_mainSlideShowView)
    {
        m_mainSlideShowView->resetTapCountTimer();
        m_mainSlideShowView->setSlideShowController(nullptr);
        m_mainSlideShowView->removeFromSuperview();
    }
    releaseExternal();
    if (m_backgroundView)
    {
        m_backgroundView->setSlideShowController(nullptr);
        m_backgroundView->removeFromSuperview();
    }
    // Balances a begin call made here; without it the application would go on ignoring touches
    // after the show is gone.
    if (m_ignoringInteraction)
        pf::Application::shared().endIgnoringInteractionEvents();
}

void SlideShowViewController::initWithViewControllerAndView(PrezmoViewController* screen, pf::View* parentView)
{
    m_viewController = screen;
    m_parentView = parentView;
    m_extSlideShowView.reset();
    m_extSlideShowWindow.reset();
    m_filmstripVisible = false;
    // Taken before the show changes the edit screen: the opening animation starts from this frame
    // and the closing one passes it to leaveSlideShowRect. Without a point view it keeps its
    // earlier value.
    if (screen && screen->pointViewOutlet())
        m_slideViewFrame = screen->pointViewOutlet()->slideArea();
}

void SlideShowViewController::loadView()
{
    m_mainSlideShowView = createMainSlideShowView();
    m_mainSlideShowView->setSlideShowController(this);
    m_mainSlideShowView->setClipsToBounds(false);
    m_mainSlideShowView->setAutoresizesSubviews(true);
    // From here view() and m_mainSlideShowView are the same object, which startSlideShowOnScreen
    // relies on when it uses both.
    setView(m_mainSlideShowView);
}

pf::Ref<SlideShowView> SlideShowViewController::createMainSlideShowView()
{
    return SlideShowView::initWithFrameAndViewController(pg::Rect{}, m_viewController);
}

// Gives -1 without a document, which is no valid slide index.
int SlideShowViewController::selectedSlide() const
{
    return m_viewController && m_viewController->controller() ? m_viewController->controller()->GetSelectedSlideIndex()
                                                               : -1;
}

int SlideShowViewController::slidesCount() const
{
    return m_viewController && m_viewController->controller() ? m_viewController->controller()->GetSlidesCount() : 0;
}

// -- Geometry -------------------------------------------------------------------------------

pg::Rect SlideShowViewController::calcViewRect(const pg::Rect& r) const
{
    if (!m_viewController || !m_viewController->controller())
        return r;
    const PzSize slide = m_viewController->controller()->GetSlideSize();
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones, before the divisions below.
    if (!(slide.width > 0 && slide.height > 0))
        return r;
    // The smaller scale lets the whole slide fit. A 720 x 540 slide in 768 x 1024 gets about 1.067
    // from the width, so it is 576 high and lies at y 224. Cutting the margins can leave the
    // result slightly larger than the scaled slide: 400 x 300 in 100 x 100 scales to a height of
    // 75, the margin of 12.5 becomes 12 and the rectangle is 76 high.
    const double k = std::min(r.w / slide.width, r.h / slide.height);
    const double dx = std::trunc((r.w - k * slide.width) / 2), dy = std::trunc((r.h - k * slide.height) / 2);
    return pg::Rect{r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
}

pg::Rect SlideShowViewController::fullRect() const
{
    return m_parentView ? m_parentView->bounds() : pg::Rect{};
}

pg::Rect SlideShowViewController::convertParentRectToView(const pg::Rect& r, pf::View& view) const
{
    return m_parentView ? m_parentView->convertRectToView(r, &view) : r;
}

bool SlideShowViewController::isLandscapeOrientation() const
{
    const int o = m_viewController ? m_viewController->currentOrientation() : 1;
    return o == 3 || o == 4;
}

double SlideShowViewController::filmstripSize() const
{
    return m_viewController ? m_viewController->filmstripSize() : 0;
}

// -- Starting -------------------------------------------------------------------------------

void SlideShowViewController::startSlideShowOnScreen(uint32_t index)
{
    pf::Application& app = pf::Application::shared();
    m_screenIndex = index;
    // The flag is set only when the blocking begins here. If somebody else has already begun it,
    // ending it is left to them.
    if (!app.isIgnoringInteractionEvents())
    {
        app.beginIgnoringInteractionEvents();
        m_ignoringInteraction = true;
    }
    pf::View& device = view();
    // Index 0 is the device's own screen; any other index asks for a second view in a window of
    // its own.
    if (index != 0)
    {
        m_extSlideShowView = SlideShowView::initWithFrameAndViewController(pg::Rect{}, m_viewController);
        m_extSlideShowView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
        m_extSlideShowView->setSlideShowController(this);
        m_extSlideShowWindow = pf::Window::create(pg::Rect{});
        m_extSlideShowWindow->setBackgroundColor(pf::Color{0, 0, 0, 1});
        m_extSlideShowWindow->addSubview(m_extSlideShowView);
        bool shown = false;
        // The index may have been chosen earlier, so the screen is looked up again at the moment
        // of the start.
        if (ExternalMonitor::isAvailable(index) && m_viewController && m_viewController->controller())
        {
            const PzSize slide = m_viewController->controller()->GetSlideSize();
            const float ratio = slide.height > 0 ? float(slide.width / slide.height) : 1.0f;
            shown = ExternalMonitor::presentWindowOnScreenIndexForAspectRatio(*m_extSlideShowWindow, index, ratio);
        }
        // The view is placed only now because the window's frame depends on the mode chosen for
        // the screen. The class-qualified call to calcViewRect bypasses overrides, so a variant's
        // layout for the device does not affect the external picture.
        if (shown)
        {
            // The external screen has no panel: the slide fills its mode.
            m_extSlideShowView->setFrame(SlideShowViewController::calcViewRect(m_extSlideShowWindow->frame()));
            m_extSlideShowView->setNeedsDisplay();
            m_extSlideShowWindow->makeKeyAndVisible();
            // A screen that goes during the show takes its window with it.
            pf::Screen* screen = &m_extSlideShowWindow->screen();
            // The observer holds the controller weakly, so the registration does not keep it
            // alive. The this pointer given as the last argument is the key by which
            // removeObserver finds it again.
            pf::Weak<SlideShowViewController> weak =
                std::static_pointer_cast<SlideShowViewController>(shared_from_this());
            pf::NotificationCenter::defaultCenter().addObserver(
                pf::ScreenDidDisconnectNotification, screen,
                [weak](const pf::Notification&) {
                    if (pf::Ref<SlideShowViewController> self = weak.lock())
                        self->externalScreenDidDisconnect();
                },
                static_cast<const void*>(this));
        }
        else
        {
            // No such screen any more: the show runs on the device alone,
            // without the panel of an external show.
            releaseExternal();
            // Has to be reset before setShouldShowControls below, which asks for the panel
            // whenever the index is not 0.
            m_screenIndex = 0;
        }
    }
    // The earlier setting is kept so that stopSlideShow puts it back instead of simply turning the
    // idle timer on.
    m_idleTimeoutPrevState = app.isIdleTimerDisabled();
    app.setIdleTimerDisabled(true);

    const pg::Rect f = m_viewController ? m_viewController->calcRectForFullScreen() : fullRect();
    m_backgroundView = SlideShowBackgroundView::initWithFrameAndViewController(f, m_viewController);
    m_backgroundView->setSlideShowController(this);
    m_backgroundView->setBackgroundColor(pf::Color{0, 0, 0, 1});
    m_backgroundView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    // Starts transparent: the slide first grows over the edit screen, and the black fades in only
    // in the second phase.
    m_backgroundView->setAlpha(0);
    if (m_parentView)
    {
        // The background goes in before the slide view, so that it lies beneath the slide.
        m_parentView->addSubview(m_backgroundView);
        m_parentView->addSubview(std::static_pointer_cast<pf::View>(device.shared_from_this()));
        m_parentView->bringSubviewToFront(&device);
    }
    // Set outside the animation, so that the slide visibly grows from its place in the edit
    // screen.
    device.setFrame(m_slideViewFrame);
    m_mainSlideShowView->setShouldShowControls(m_screenIndex != 0);

    // Worked out before the animation block, since onStartSlideShow runs inside it and may change
    // the screen's layout.
    const pg::Rect t = openingRect(f);
    if (SlideShowControlsView* panel = m_mainSlideShowView->controlsView())
        panel->setAlpha(0);
    m_showAnimationDidFinished = false;
    // The strong reference held by both blocks keeps the controller alive until the phase has
    // ended and the next one has been started.
    pf::Ref<SlideShowViewController> self = std::static_pointer_cast<SlideShowViewController>(shared_from_this());
    pf::View::animate(
        kPhaseDuration, 0, pf::View::AnimationOptionBeginFromCurrentState,
        [self, t] {
            if (self->m_viewController)
                self->m_viewController->onStartSlideShow();
            if (self->m_mainSlideShowView)
                self->m_mainSlideShowView->setFrame(t);
        },
        [self](bool) { self->showPhase1AnimationFinished(); });
}

void SlideShowViewController::showPhase1AnimationFinished()
{
    if (m_viewController)
        m_viewController->slideShowStarted();
    // The background covers the whole view the show lies on, as a turn
    // leaves it.
    if (m_backgroundView)
        m_backgroundView->setFrame(m_parentView ? m_parentView->bounds() : fullRect());
    if (!m_mainSlideShowView)
        return;
    // The full rectangle may have changed since the show started (the
    // status bar shown for an external screen): a panel on the background
    // is placed again in it.
    m_mainSlideShowView->setNeedsLayout();
    pf::Ref<SlideShowViewController> self = std::static_pointer_cast<SlideShowViewController>(shared_from_this());
    pf::View::animate(
        kPhaseDuration,
        [self] {
            if (self->m_backgroundView)
                self->m_backgroundView->setAlpha(1.0);
            if (SlideShowControlsView* panel = self->m_mainSlideShowView->controlsView())
                panel->setAlpha(1.0);
        },
        [self](bool) { self->showPhase2AnimationFinished(); });
}

void SlideShowViewController::showPhase2AnimationFinished()
{
    slideShowStartFinished();
}

// Touches are given back and the show is marked as open before anything else, because both
// stopSlideShow and canBecomeFirstResponder refuse while m_showAnimationDidFinished is false.
void SlideShowViewController::slideShowStartFinished()
{
    if (m_ignoringInteraction)
    {
        m_ignoringInteraction = false;
        pf::Application::shared().endIgnoringInteractionEvents();
    }
    m_showAnimationDidFinished = true;
    // A stop that came while the show opened (its screen went) is made now.
    if (m_stopWhenStarted)
    {
        m_stopWhenStarted = false;
        stopSlideShow();
        return;
    }
    // Makes this controller the receiver of keys, so that Escape reaches performKeyCommand.
    becomeFirstResponder();
}

bool SlideShowViewController::performKeyCommand(const std::string& key, unsigned modifiers)
{
    // Escape with a modifier, or pressed while the show is still opening, goes on to the base
    // class like any other key.
    if (key == "Escape" && modifiers == 0 && m_showAnimationDidFinished)
    {
        stopSlideShow();
        return true;
    }
    return pf::ViewController::performKeyCommand(key, modifiers);
}

// -- Stopping -------------------------------------------------------------------------------

void SlideShowViewController::stopSlideShow()
{
    // A stop during the opening is dropped, not queued; externalScreenDidDisconnect sets
    // m_stopWhenStarted for that case. m_stopping is not cleared afterwards, so one controller
    // runs one show.
    if (!m_showAnimationDidFinished || m_stopping)
        return;
    m_stopping = true;
    pf::Application& app = pf::Application::shared();
    // The blocking begun for the opening ended in slideShowStartFinished, so the closing needs its
    // own.
    if (!app.isIgnoringInteractionEvents())
    {
        app.beginIgnoringInteractionEvents();
        m_ignoringInteraction = true;
    }
    app.setIdleTimerDisabled(m_idleTimeoutPrevState);
    pf::Ref<SlideShowViewController> self = std::static_pointer_cast<SlideShowViewController>(shared_from_this());
    pf::View::animate(
        kPhaseDuration, 0, pf::View::AnimationOptionBeginFromCurrentState, [self] { self->stopSlideShowAnimation(); },
        [self](bool) { self->hidePhase1AnimationFinished(); });
}

// Runs inside the first closing animation. Only the black and the panel fade here; the slide keeps
// its frame until the next phase shrinks it over the edit screen.
void SlideShowViewController::stopSlideShowAnimation()
{
    if (m_backgroundView)
        m_backgroundView->setAlpha(0);
    if (m_mainSlideShowView)
        if (SlideShowControlsView* panel = m_mainSlideShowView->controlsView())
            panel->setAlpha(0);
}

void SlideShowViewController::hidePhase1AnimationFinished()
{
    if (!m_mainSlideShowView)
        return;
    // The screen may answer with another rectangle than the one stored at the start. It is asked
    // before onStopSlideShow runs in the block below.
    const pg::Rect r = m_viewController ? m_viewController->leaveSlideShowRect(m_slideViewFrame) : m_slideViewFrame;
    // The screen lets go of the show inside the animation; the animation
    // keeps it until its end.
    pf::Ref<SlideShowViewController> self = std::static_pointer_cast<SlideShowViewController>(shared_from_this());
    pf::View::animate(
        kPhaseDuration, 0, pf::View::AnimationOptionBeginFromCurrentState,
        [self, r] {
            if (self->m_viewController)
                self->m_viewController->onStopSlideShow();
            if (self->m_mainSlideShowView)
                self->m_mainSlideShowView->setFrame(r);
        },
        [self](bool) { self->hidePhase2AnimationFinished(); });
}

void SlideShowViewController::hidePhase2AnimationFinished()
{
    slideShowStopFinished();
}

void SlideShowViewController::slideShowStopFinished()
{
    // Keeps the object alive to the end of this function, whoever lets go of it during the
    // clean-up.
    pf::Ref<SlideShowViewController> keep = std::static_pointer_cast<SlideShowViewController>(shared_from_this());
    if (isFirstResponder())
        resignFirstResponder();
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    if (m_mainSlideShowView)
    {
        // A tap acts only after a delay, so its timer is reset before the view loses its
        // controller.
        m_mainSlideShowView->resetTapCountTimer();
        m_mainSlideShowView->setSlideShowController(nullptr);
        m_mainSlideShowView->removeFromSuperview();
    }
    releaseExternal();
    if (m_backgroundView)
    {
        m_backgroundView->setSlideShowController(nullptr);
        m_backgroundView->removeFromSuperview();
        m_backgroundView.reset();
    }
    if (m_viewController)
    {
        if (PointView* point = m_viewController->pointViewOutlet())
            point->leaveSlideShowAnimationFinished();
        // The window of an external show was made key when it opened; the edit screen's window
        // takes that role back.
        if (pf::Window* window = m_viewController->view().window())
            window->makeKeyAndVisible();
    }
    if (m_ignoringInteraction)
    {
        m_ignoringInteraction = false;
        pf::Application::shared().endIgnoringInteractionEvents();
        // Posted after the blocking has ended, so observers already find touches accepted again.
        pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification, nullptr);
    }
    // Cleared last because the steps above still need the screen. From here selectedSlide gives
    // -1, slidesCount gives 0 and the navigation methods return at once.
    m_viewController = nullptr;
}

// May be called repeatedly: the failed start, the lost screen, the normal stop and the destructor
// all come here, and each part is skipped once it has been let go.
void SlideShowViewController::releaseExternal()
{
    if (m_extSlideShowView)
    {
        m_extSlideShowView->resetTapCountTimer();
        m_extSlideShowView->setSlideShowController(nullptr);
        m_extSlideShowView->removeFromSuperview();
        m_extSlideShowView.reset();
    }
    if (m_extSlideShowWindow)
    {
        // Hidden before the reference is dropped, so the window leaves the screen even if
        // something else still holds it.
        m_extSlideShowWindow->setHidden(true);
        m_extSlideShowWindow.reset();
    }
}

void SlideShowViewController::externalScreenDidDisconnect()
{
    // The handler that calls this holds a strong reference to the controller, so removing its own
    // observer here does not end the object midway.
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    releaseExternal();
    // stopSlideShow would ignore the call while the show is opening, so the wish is noted and
    // slideShowStartFinished carries it out. If the show is already closing, m_stopping makes the
    // call do nothing.
    if (m_showAnimationDidFinished)
        stopSlideShow();
    else
        m_stopWhenStarted = true;
}

// -- Navigation -----------------------------------------------------------------------------

// The show passes hidden slides by: it goes to the next or previous slide
// it shows, and past the last one shown it gives the last-slide notice.
void SlideShowViewController::selectNextSlide()
{
    if (!m_viewController || !m_viewController->controller())
        return;
    // The search starts at the neighbour and goes forward. With slide 2 selected and slide 3
    // hidden it starts at 3 and gives 4; a negative result means that no shown slide is left.
    const int next = m_viewController->controller()->GetShownSlideIndex(selectedSlide() + 1, 1);
    if (next < 0)
    {
        if (m_mainSlideShowView)
            m_mainSlideShowView->displayLastSlideNotification();
        return;
    }
    m_viewController->selectSlide(next);
}

void SlideShowViewController::selectPrevSlide()
{
    if (!m_viewController || !m_viewController->controller())
        return;
    const int previous = m_viewController->controller()->GetShownSlideIndex(selectedSlide() - 1, -1);
    // Unlike the way forward, reaching the first shown slide gives no notice; the notice below
    // belongs to an actual step back.
    if (previous < 0)
        return;
    if (m_mainSlideShowView)
        m_mainSlideShowView->displayPrevSlideNotificaiton();
    m_viewController->selectSlide(previous);
}

bool SlideShowViewController::hasShownSlide(int step) const
{
    auto* controller = m_viewController ? m_viewController->controller() : nullptr;
    // The step serves both as the offset to the first candidate and as the direction of the
    // search, as in the two methods above.
    return controller && controller->GetShownSlideIndex(selectedSlide() + step, step) >= 0;
}

void SlideShowViewController::showFilmstripAnimatedWithHideDelay(bool show, bool animated, float delay)
{
    if (!m_viewController)
        return;
    // Brought to the selected slide before it appears; a strip about to be hidden is left where it
    // is.
    if (show)
        m_viewController->filmstripScrollToSelection(false);
    // Follows the request at once, without waiting for the animation or the delay to end.
    m_filmstripVisible = show;
    m_viewController->showFilmstripWithAnimationWithHideDelay(show, animated, delay);
}

// -- The laser pointer on the external screen ----------------------------------------------

pg::Point SlideShowViewController::externalPoint(pg::Point p) const
{
    if (!m_extSlideShowView || !m_mainSlideShowView || !m_viewController || !m_viewController->controller())
        return p;
    const PzSize slide = m_viewController->controller()->GetSlideSize();
    if (!(slide.width > 0 && slide.height > 0))
        return p;
    // Takes the point back to slide units with the device's scale, then out with the external one,
    // adding the external margins. For a 400 x 300 slide, a device view of 800 x 600 has scale 2
    // and an external view of 600 x 300 has scale 1 with side margins of 100, so (400, 300)
    // becomes (300, 150), the middle of both.
    const pg::Rect b1 = m_mainSlideShowView->bounds(), b2 = m_extSlideShowView->bounds();
    const double k1 = std::min(b1.w / slide.width, b1.h / slide.height);
    const double k2 = std::min(b2.w / slide.width, b2.h / slide.height);
    // An empty device view gives scale 0, which would be a divisor below.
    if (!(k1 > 0))
        return p;
    const double fw = std::trunc(k2 * slide.width), fh = std::trunc(k2 * slide.height);
    return pg::Point{k2 * p.x / k1 + (b2.w - fw) / 2, k2 * p.y / k1 + (b2.h - fh) / 2};
}

void SlideShowViewController::showExternalLaserPointerInLocation(bool show, pg::Point p)
{
    if (m_extSlideShowView)
        m_extSlideShowView->showExternalLaserPointerInLocation(show, externalPoint(p));
}

void SlideShowViewController::moveExternalLaserPointer(pg::Point p)
{
    if (m_extSlideShowView)
        m_extSlideShowView->moveExternalLaserPointer(externalPoint(p));
}

// -- Rotation -------------------------------------------------------------------------------

void SlideShowViewController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds)
{
    if (!m_mainSlideShowView)
        return;
    // The panel is out of sight during the turn; didRotateFromInterfaceOrientation brings it back
    // once the final layout is known.
    m_mainSlideShowView->showControlsPanelAnimated(false, true);
    const pg::Rect f = fullRect();
    pg::Rect t = calcViewRect(pg::Rect{0, 0, f.w, f.h});
    const pf::Application& app = pf::Application::shared();
    if (landscapeOrientation(o) != landscapeOrientation(app.statusBarOrientation()))
    {
        // The status bar's thickness moves from one side to the other.
        const pg::Rect bar = app.statusBarFrame();
        // The bar's shorter side is its thickness, whichever way its frame is turned.
        const double s = std::min(bar.w, bar.h);
        // The parent view still has its old sides here, so the new ones are predicted. A full
        // rectangle of 768 x 1004 with a 20-point bar becomes 1024 x 748.
        t = calcViewRect(pg::Rect{0, 0, f.h + s, f.w - s});
    }
    pf::Ref<SlideShowView> device = m_mainSlideShowView;
    pf::View::animate(seconds, [device, t] { device->setFrame(t); });
}

void SlideShowViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation)
{
    if (m_backgroundView)
        m_backgroundView->setFrame(fullRect());
    if (!m_mainSlideShowView)
        return;
    // Replaces the frame predicted before the turn with one worked out from the rectangle that now
    // applies.
    m_mainSlideShowView->setFrame(calcViewRect(fullRect()));
    m_mainSlideShowView->setNeedsLayout();
    m_mainSlideShowView->showControlsPanelAnimated(true, true);
}
