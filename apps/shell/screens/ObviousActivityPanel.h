#pragma once
// The application-wide activity panel: a floating window above everything
// with a spinner on a rounded charcoal panel, shown while a long operation
// runs. Every show (at once or after a delay) needs a dismiss; the panel
// fades when the last request is dismissed, and a delayed show whose
// requests are all dismissed before it fires never shows, so that short
// operations do not flash it. Main thread.
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfView.h"

namespace pf {
class ActivityIndicatorView;
class Timer;
class Window;
} // namespace pf

// The rounded panel: inset 2 points, corner radius 18, filled in its
// colour (the charcoal of the alert panels) at alpha 0.9 and stroked in
// white with a 2-point line. The colour is the panel's own, not the view's
// background, which would fill the whole square beneath the drawing and
// hide the rounded corners and the translucency.
class ObviousActivityPanel : public pf::View
{
public:
    static constexpr double kSide = 100;
    ObviousActivityPanel();
    const char* className() const override { return "ObviousActivityPanel"; }
    const pf::Color& panelColor() const { return m_panelColor; }
    void setPanelColor(const pf::Color& c);
    void drawRect(const pg::Rect& r) override;
    // The charcoal of the shell's alert panels.
    static pf::Color charcoalAlertColor();

private:
    pf::Color m_panelColor;
};

class ObviousActivityController : public pf::Object
{
public:
    static constexpr double kWindowLevel = 2000;
    static constexpr double kFadeDuration = 0.3;
    ObviousActivityController();
    ~ObviousActivityController() override;
    // Made on first use; kept until the process ends (resetShared).
    static ObviousActivityController& sharedActivityController();
    static void resetShared();

    void show();
    void showAfterDelay(double seconds);
    void dismiss();

    bool isRunning() const { return m_running; }
    int activityShowCounter() const { return m_counter; }
    bool hasPendingShow() const { return m_showTimer != nullptr; }
    // The floating window while it exists.
    pf::Window* floatingWindow() const { return m_window.get(); }
    ObviousActivityPanel& view();
    pf::ActivityIndicatorView& activityIndicator();

private:
    void showTimerFired(pf::Timer& timer);
    void performShowing();
    void cancelTimer();
    void hideWhenReactivating(const pf::Notification& n);
    void releaseWindow();

    pf::Ref<ObviousActivityPanel> m_view;
    pf::Ref<pf::ActivityIndicatorView> m_indicator;
    pf::Ref<pf::Window> m_window;
    pf::Ref<pf::Timer> m_showTimer;
    pf::NotificationCenter::TokenRef m_reactivation;
    bool m_running = false;
    int m_counter = 0;
};
