#pragma once
#include <vector>

#include "platform/controllers/PfViewController.h"

namespace pf {

class NavigationBar;
class NavigationController;
class Toolbar;

class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewControllerAnimated(NavigationController& n, ViewController& c,
                                                                    bool animated)
    {
        (void)n, (void)c, (void)animated;
    }
    virtual void navigationControllerDidShowViewControllerAnimated(NavigationController& n, ViewController& c,
                                                                   bool animated)
    {
        (void)n, (void)c, (void)animated;
    }
};

// A stack of controllers, the top one's view shown below a 44-point
// navigation bar (its items the stack's navigation items, so the bar's back
// button pops) and above a toolbar of the top one's items when shown.
// Pushing and popping slide the views sideways in 0.35 s; the delegate hears
// will-show before and did-show after. Pushing a controller already on the
// stack (or in another), popping the root and any change while a slide runs
// do nothing and log one line.
class NavigationController : public ViewController
{
public:
    static constexpr double kSlideDuration = 0.35;
    static constexpr double kBarHeight = 44;

    explicit NavigationController(const Ref<ViewController>& root);
    ~NavigationController() override;
    const char* className() const override { return "NavigationController"; }

    const std::vector<Ref<ViewController>>& viewControllers() const { return m_stack; }
    // Replaces the stack (without animation: no slide).
    void setViewControllers(const std::vector<Ref<ViewController>>& controllers, bool animated = false);
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    // The top one, or what it presents.
    ViewController* visibleViewController() const;

    // False when refused (logged).
    bool pushViewController(const Ref<ViewController>& controller, bool animated);
    // The popped controller; null when refused.
    // Virtual: the bar's Back button pops through a subclass's own handling.
    virtual Ref<ViewController> popViewControllerAnimated(bool animated);
    // The popped controllers; empty when refused or nothing to pop.
    std::vector<Ref<ViewController>> popToViewController(ViewController& controller, bool animated);
    std::vector<Ref<ViewController>> popToRootViewControllerAnimated(bool animated);

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    Toolbar& toolbar();
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden, bool animated = false);
    void setDelegate(const Weak<NavigationControllerDelegate>& d) { m_delegate = d; }

    void loadView() override;
    std::vector<ViewController*> visibleChildren() const override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override;
    // A child's title, items or toolbar items changed.
    void itemsChanged();

    class BarHelper;

private:
    // The frame of the top controller's view inside ours.
    pg::Rect contentFrame() const;
    // The bar's height: more with a prompt on the top item.
    double barHeight() const;
    void layoutBars(bool animated);
    // Moves from one top controller to another, sliding from the right
    // (forward) or the left.
    void transition(const Ref<ViewController>& from, const Ref<ViewController>& to, bool forward, bool animated);
    bool refuseWhileSliding(const char* what);

    std::vector<Ref<ViewController>> m_stack;
    Weak<NavigationControllerDelegate> m_delegate;
    Ref<NavigationBar> m_bar;
    Ref<Toolbar> m_toolbar;
    Ref<BarHelper> m_barHelper;
    bool m_barHidden = false;
    bool m_toolbarHidden = true;
    bool m_syncing = false;
};

} // namespace pf
