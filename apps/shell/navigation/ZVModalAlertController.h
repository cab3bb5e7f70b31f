#pragma once
#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfWindow.h"

// The full-screen window behind a modal alert: clear, shaded around its
// point of interest (where the panel's centre is) by a radial gradient,
// black at alpha 0.5 on the circle through the screen's corners (radius
// half the diagonal) to clear at the point; nothing beyond that circle.
class ZVModalAlertBlankingWindow : public pf::Window
{
public:
    ZVModalAlertBlankingWindow();
    const char* className() const override { return "ZVModalAlertBlankingWindow"; }
    static pf::Ref<ZVModalAlertBlankingWindow> create(const pg::Rect& frame);
    pg::Point pointOfInterest() const { return m_pointOfInterest; }
    // Redraws the shade around the new point.
    void setPointOfInterest(pg::Point p);
    void drawRect(const pg::Rect& r) override;

private:
    pg::Point m_pointOfInterest{0, 0};
};

// Brings an alert's panel in: the base class sets nothing and runs nothing;
// it keeps the view it animates.
class ZVModalAlertOpenAnimation : public pf::Object
{
public:
    explicit ZVModalAlertOpenAnimation(const pf::Ref<pf::View>& view) : m_view(view) {}
    const pf::Ref<pf::View>& viewToAnimate() const { return m_view; }
    virtual void setInitialState() {}
    virtual void run() {}
    virtual void finalAnimationStopped(bool finished) { (void)finished; }

private:
    pf::Ref<pf::View> m_view;
};

// The panel starts at 80 % of its size and grows to full size at alpha 1
// in 0.2 s, easing out; the animation keeps itself alive until it stops.
class ZVGentleRevealOpenAnimation : public ZVModalAlertOpenAnimation
{
public:
    using ZVModalAlertOpenAnimation::ZVModalAlertOpenAnimation;
    static constexpr double kInitialScale = 0.8;
    static constexpr double kDuration = 0.2;
    void setInitialState() override;
    void run() override;
};

// A small panel (this controller's view) shown above everything: the
// blanking window fades in over 0.1 s, then the panel is revealed on it;
// dismissing shrinks the panel to 5 % while the shade fades out in 0.25 s.
// The panel stays centred on the screen, or in the space above the
// keyboard while that is up.
class ZVModalAlertController : public pf::ViewController
{
public:
    static constexpr double kAlertWindowLevel = 2000;
    static constexpr double kFadeInDuration = 0.1;
    static constexpr double kDismissDuration = 0.25;
    static constexpr double kDismissScale = 0.05;

    explicit ZVModalAlertController(const std::string& nibName = std::string());
    ~ZVModalAlertController() override;
    const char* className() const override { return "ZVModalAlertController"; }

    void show();
    void dismiss();
    bool isRunning() const { return m_running; }
    // Places the panel's top-left corner at the point (in screen points) and
    // the shade's clear centre on the panel's centre.
    void moveViewToPoint(pg::Point p);
    ZVModalAlertBlankingWindow* blankingWindow() const { return m_blankingWindow.get(); }

    // The keyboard's will-show (with its end frame) and did-hide reports.
    void keyboardDidShow(const pf::Notification& n);
    void keyboardDidHide(const pf::Notification& n);
    // The application became active after a dismiss while inactive.
    void hideWhenReactivating(const pf::Notification& n);

    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;

private:
    void centre();
    pf::Ref<ZVModalAlertBlankingWindow> m_blankingWindow;
    pf::NotificationCenter::TokenRef m_reactivation;
    bool m_running = false;
};
