#include "apps/shell/screens/ObviousActivityPanel.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/utils/Pocketry_Extensions.h"
#include "platform/controls/PfSwitch.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

namespace {
pf::Ref<ObviousActivityController>& sharedActivity()
{
    static pf::Ref<ObviousActivityController> shared;
    return shared;
}
} // namespace

ObviousActivityPanel::ObviousActivityPanel() : m_panelColor(charcoalAlertColor())
{
    setFrame(pg::Rect{0, 0, kSide, kSide});
    setOpaque(false);
    setBackgroundColor(pf::Color{0, 0, 0, 0});
}

void ObviousActivityPanel::setPanelColor(const pf::Color& c)
{
    m_panelColor = c;
    setNeedsDisplay();
}

pf::Color ObviousActivityPanel::charcoalAlertColor() { return Pocketry_Extensions::charcoalAlertColor(); }

void ObviousActivityPanel::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->clearRect(b);
    const pg::Rect r{b.x + 2, b.y + 2, b.w - 4, b.h - 4};
    c->save();
    c->beginPath();
    GuiUtilities::CGContextAddRoundedRect(*c, r, 36, 36);
    pg::Rgba fill = m_panelColor.rgba();
    fill.a *= 0.9;
    c->setFillColor(fill);
    c->fillPath();
    c->beginPath();
    GuiUtilities::CGContextAddRoundedRect(*c, r, 36, 36);
    c->setStrokeColor(pg::Rgba{1, 1, 1, 1});
    c->setLineWidth(2);
    c->strokePath();
    c->restore();
}

ObviousActivityController::ObviousActivityController() = default;

ObviousActivityController::~ObviousActivityController()
{
    cancelTimer();
    if (m_reactivation)
        pf::NotificationCenter::defaultCenter().removeObserver(m_reactivation);
    if (m_window)
        m_window->setHidden(true);
}

ObviousActivityController& ObviousActivityController::sharedActivityController()
{
    if (!sharedActivity())
        sharedActivity() = pf::make<ObviousActivityController>();
    return *sharedActivity();
}

void ObviousActivityController::resetShared() { sharedActivity().reset(); }

ObviousActivityPanel& ObviousActivityController::view()
{
    if (!m_view)
    {
        m_view = pf::make<ObviousActivityPanel>();
        m_indicator = pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge);
        const pf::Size size = m_indicator->sizeThatFits(pf::Size{0, 0});
        m_indicator->setFrame(pg::Rect{(ObviousActivityPanel::kSide - size.w) / 2,
                                       (ObviousActivityPanel::kSide - size.h) / 2, size.w, size.h});
        m_view->addSubview(m_indicator);
    }
    return *m_view;
}

pf::ActivityIndicatorView& ObviousActivityController::activityIndicator()
{
    view();
    return *m_indicator;
}

void ObviousActivityController::show()
{
    ++m_counter;
    performShowing();
}

void ObviousActivityController::showAfterDelay(double seconds)
{
    ++m_counter;
    if (m_running)
        return;
    if (m_showTimer)
    {
        m_showTimer->setFireDate(pf::Clock::current().now() + seconds);
        return;
    }
    pf::Weak<pf::Object> weak = shared_from_this();
    m_showTimer = pf::Timer::scheduled(seconds, false, [weak](pf::Timer& t) {
        if (auto self = weak.lock())
            static_cast<ObviousActivityController&>(*self).showTimerFired(t);
    });
}

void ObviousActivityController::showTimerFired(pf::Timer& timer)
{
    if (m_showTimer.get() == &timer)
        m_showTimer.reset();
    performShowing();
}

void ObviousActivityController::cancelTimer()
{
    if (m_showTimer)
        m_showTimer->invalidate();
    m_showTimer.reset();
}

void ObviousActivityController::performShowing()
{
    cancelTimer();
    ObviousActivityPanel& panel = view();
    if (!m_window)
    {
        const pg::Rect s = pf::Screen::main().bounds();
        const pg::Rect v = panel.bounds();
        m_window = pf::Window::create(pg::Rect{s.x + (s.w - v.w) / 2, s.y + (s.h - v.h) / 2, v.w, v.h});
        m_window->setOpaque(false);
        m_window->setWindowLevel(kWindowLevel);
        m_window->addSubview(m_view);
    }
    if (!m_running)
    {
        // A window waiting for reactivation is shown again.
        if (m_reactivation)
        {
            pf::NotificationCenter::defaultCenter().removeObserver(m_reactivation);
            m_reactivation.reset();
        }
        // Running before the fade-in begins: a fade-out still under way
        // ends when the fade-in takes the window's alpha, and its completion
        // must find the panel shown again and keep the window. The window is
        // held here too, as that completion drops its own hold.
        m_running = true;
        const pf::Ref<pf::Window> window = m_window;
        window->setAlpha(0);
        // On screen above the others, without taking the key window.
        window->makeVisible();
        pf::View::animate(kFadeDuration, [window] { window->setAlpha(1); });
    }
    m_indicator->startAnimating();
}

void ObviousActivityController::dismiss()
{
    if (m_counter <= 0)
    {
        ShellLog::line("assertion: Trying to stop activity indicator without starting it");
        return;
    }
    if (--m_counter > 0)
        return;
    cancelTimer();
    if (!m_running)
        return;
    m_indicator->stopAnimating();
    m_running = false;
    if (pf::Application::shared().applicationState() == pf::Application::State::Active)
    {
        pf::Ref<pf::Window> window = m_window;
        pf::Weak<pf::Object> weak = shared_from_this();
        pf::View::animate(kFadeDuration, [window] { window->setAlpha(0); },
                          [weak, window](bool) {
                              auto self = weak.lock();
                              if (!self)
                                  return;
                              auto& me = static_cast<ObviousActivityController&>(*self);
                              // Shown again meanwhile: the window stays.
                              if (!me.m_running && me.m_window == window)
                                  me.releaseWindow();
                          });
        return;
    }
    if (!m_reactivation)
        m_reactivation = pf::NotificationCenter::defaultCenter().addObserver(
            pf::ApplicationDidBecomeActiveNotification, nullptr,
            [this](const pf::Notification& n) { hideWhenReactivating(n); }, this);
}

void ObviousActivityController::hideWhenReactivating(const pf::Notification&)
{
    if (m_reactivation)
    {
        pf::NotificationCenter::defaultCenter().removeObserver(m_reactivation);
        m_reactivation.reset();
    }
    if (!m_running)
        releaseWindow();
}

void ObviousActivityController::releaseWindow()
{
    if (m_window)
    {
        m_window->setHidden(true);
    }
    m_window.reset();
}
