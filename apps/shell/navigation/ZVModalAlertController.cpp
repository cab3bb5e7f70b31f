/*
 * Puts a panel over a full-screen shade through two chained animations: show() fades the shade in,
 * and that animation's completion adds the panel and starts its reveal. dismiss() shrinks and
 * fades both together, waits for the application to become active, or hides at once. m_running is
 * shared between these paths and tells a late completion whether the alert has been shown again.
 * Placement goes through moveViewToPoint(), which keeps the panel and the shade's clear point
 * together.
 */
#include "apps/shell/navigation/ZVModalAlertController.h"

#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"

#include <cmath>

ZVModalAlertBlankingWindow::ZVModalAlertBlankingWindow()
{
    // The shade is partly transparent, so the window must let those below it show through.
    setOpaque(false);
    setBackgroundColor(pf::Color::clear());
}

pf::Ref<ZVModalAlertBlankingWindow> ZVModalAlertBlankingWindow::create(const pg::Rect& frame)
{
    auto w = pf::View::create<ZVModalAlertBlankingWindow>(frame);
    w->m_pointOfInterest = pg::Point{frame.x + frame.w / 2, frame.y + frame.h / 2};
    return w;
}

void ZVModalAlertBlankingWindow::setPointOfInterest(pg::Point p)
{
    m_pointOfInterest = p;
    setNeedsDisplay();
}

void ZVModalAlertBlankingWindow::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    // Start from transparent pixels, as the gradient blends over what the context already holds.
    c->clearRect(b);
    const double radius = std::sqrt(b.w * b.w + b.h * b.h) / 2;
    // Written as a negation so that a NaN radius returns here as well as the zero of empty bounds.
    if (!(radius > 0))
        return;
    // Clear at the point, darkest on the circle; nothing drawn outside it.
    c->save();
    // The circle moves with the point but keeps its size: on 320 x 480 the radius is about 288, so
    // a point at y 132 shades down to about y 420.
    c->addEllipseInRect(pg::Rect{m_pointOfInterest.x - radius, m_pointOfInterest.y - radius, 2 * radius, 2 * radius});
    c->clip();
    c->drawRadialGradient(pg::Gradient(pg::Rgba{0, 0, 0, 0}, pg::Rgba{0, 0, 0, 0.5}), m_pointOfInterest, radius);
    c->restore();
}

void ZVGentleRevealOpenAnimation::setInitialState()
{
    viewToAnimate()->setTransform(pg::Affine::scaling(kInitialScale, kInitialScale));
}

void ZVGentleRevealOpenAnimation::run()
{
    // Kept alive by the completion until the animation stops.
    pf::Ref<ZVGentleRevealOpenAnimation> self =
        std::static_pointer_cast<ZVGentleRevealOpenAnimation>(shared_from_this());
    // The plain reference stays valid because self, held by the completion, owns the view.
    pf::View& view = *viewToAnimate();
    pf::View::animate(kDuration, 0, pf::View::AnimationOptionCurveEaseOut,
                      [&view] {
                          view.setAlpha(1);
                          view.setTransform(pg::Affine::scaling(1, 1));
                      },
                      [self](bool finished) { self->finalAnimationStopped(finished); });
}

ZVModalAlertController::ZVModalAlertController(const std::string& nibName) : pf::ViewController(nibName)
{
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    nc.addObserver(pf::KeyboardWillShowNotification, nullptr,
                   [this](const pf::Notification& n) { keyboardDidShow(n); }, this);
    nc.addObserver(pf::KeyboardDidHideNotification, nullptr,
                   [this](const pf::Notification& n) { keyboardDidHide(n); }, this);
}

ZVModalAlertController::~ZVModalAlertController()
{
    // The handlers capture this without retaining it, so none may stay registered once the
    // controller is gone.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_reactivation)
        pf::NotificationCenter::defaultCenter().removeObserver(m_reactivation);
}

void ZVModalAlertController::centre()
{
    const pg::Rect s = pf::Screen::main().bounds();
    const pg::Rect p = view().bounds();
    // A 200 x 100 panel on a 320 x 480 screen gets its corner at (60, 190).
    moveViewToPoint(pg::Point{(s.w - p.w) / 2, (s.h - p.h) / 2});
}

void ZVModalAlertController::show()
{
    if (!m_blankingWindow)
    {
        m_blankingWindow = ZVModalAlertBlankingWindow::create(pf::Screen::main().bounds());
        m_blankingWindow->setWindowLevel(kAlertWindowLevel);
    }
    if (m_running)
        return;
    centre();
    // Transparent before it becomes visible, otherwise the shade would appear at full strength
    // ahead of the fade.
    m_blankingWindow->setAlpha(0);
    m_blankingWindow->setWindowLevel(1);
    m_blankingWindow->makeKeyAndVisible();
    // Running before the fade starts: it replaces a shrink still under way,
    // whose end must then leave the window shown.
    m_running = true;
    // The completion's reference keeps the controller, and so its window and view, alive through
    // the fade; shared_from_this() needs the controller to be held by a Ref.
    pf::Ref<ZVModalAlertController> self = std::static_pointer_cast<ZVModalAlertController>(shared_from_this());
    ZVModalAlertBlankingWindow& blanking = *m_blankingWindow;
    pf::View::animate(kFadeInDuration, [&blanking] { blanking.setAlpha(1); },
                      [self](bool) {
                          if (!self->m_blankingWindow)
                              return;
                          auto reveal = pf::make<ZVGentleRevealOpenAnimation>(self->viewRef());
                          // Scaled before it is added, so the panel doesn't appear at full size
                          // first; on a repeated show this also replaces the 5 % scale left by
                          // dismiss().
                          reveal->setInitialState();
                          self->m_blankingWindow->addSubview(self->viewRef());
                          reveal->run();
                      });
}

void ZVModalAlertController::dismiss()
{
    // Done ahead of the running check, so the main window becomes key even when no alert is up.
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        if (ZelvaneAppWindowController* wc = app->windowController())
            wc->window().makeKeyWindow();
    if (!m_running || !m_blankingWindow)
        return;
    pf::Ref<ZVModalAlertController> self = std::static_pointer_cast<ZVModalAlertController>(shared_from_this());
    ZVModalAlertBlankingWindow& blanking = *m_blankingWindow;
    if (pf::View::areAnimationsEnabled() &&
        pf::Application::shared().applicationState() == pf::Application::State::Active)
    {
        pf::View& panel = view();
        pf::View::animate(kDismissDuration,
                          [&panel, &blanking] {
                              panel.setTransform(pg::Affine::scaling(kDismissScale, kDismissScale));
                              blanking.setAlpha(0);
                          },
                          [self](bool) {
                              // Shown again meanwhile: the shade stays.
                              if (!self->m_running && self->m_blankingWindow)
                                  self->m_blankingWindow->setHidden(true);
                          });
    }
    else if (pf::View::areAnimationsEnabled())
    {
        // A token still held means an observer is already waiting; registering another would lose
        // the first token.
        if (!m_reactivation)
            m_reactivation = pf::NotificationCenter::defaultCenter().addObserver(
                pf::ApplicationDidBecomeActiveNotification, nullptr,
                [this](const pf::Notification& n) { hideWhenReactivating(n); }, this);
    }
    else
        blanking.setHidden(true);
    // Cleared as the shrink starts, not when it ends, so that show() can run again during it.
    m_running = false;
}

void ZVModalAlertController::hideWhenReactivating(const pf::Notification&)
{
    if (m_blankingWindow)
        m_blankingWindow->setHidden(true);
    // Works once: dropping the token leaves later activations without effect and lets a later
    // dismiss() register again.
    if (m_reactivation)
    {
        pf::NotificationCenter::defaultCenter().removeObserver(m_reactivation);
        m_reactivation.reset();
    }
}

void ZVModalAlertController::moveViewToPoint(pg::Point p)
{
    // The panel's size is its bounds' (a reveal may be scaling it).
    pf::View& panel = view();
    const pg::Rect b = panel.bounds();
    const pg::Point centre{p.x + b.w / 2, p.y + b.h / 2};
    // Placed by centre because scaling leaves that point fixed, while the frame's corner moves
    // with the transform.
    panel.setCenter(centre);
    // No window exists before the first show(), which creates it ahead of centre() and so still
    // gets the point set.
    if (m_blankingWindow)
        m_blankingWindow->setPointOfInterest(centre);
}

void ZVModalAlertController::keyboardDidShow(const pf::Notification& n)
{
    const pg::Rect keyboard = pf::rectValue(n.userInfo[pf::KeyboardFrameEndUserInfoKey]);
    const pg::Rect s = pf::Screen::main().bounds();
    const pg::Rect p = view().bounds();
    // Only the keyboard's height counts: (480 - 216 - 100) / 2 puts a panel 100 high at y 82. A
    // panel taller than the space left gets a negative y.
    moveViewToPoint(pg::Point{(s.w - p.w) / 2, (s.h - keyboard.h - p.h) / 2});
}

void ZVModalAlertController::keyboardDidHide(const pf::Notification&)
{
    centre();
}

bool ZVModalAlertController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return ZelvaneAppDelegate::shouldAutorotateToOrientation(*this, int(o));
}
