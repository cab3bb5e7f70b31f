#include "platform/controllers/PfNavigationController.h"

#include <algorithm>

#include "platform/controls/PfBars.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

namespace pf {

namespace {

std::string nameOfController(const ViewController& c)
{
    return c.identifier().empty() ? std::string(c.className()) : c.identifier();
}

} // namespace

// The bar's side: its back button pops the stack (the bar's own pop is
// refused; the stack sets the bar's items again).
class NavigationController::BarHelper : public Object, public NavigationBarDelegate
{
public:
    Weak<NavigationController> owner;
    bool navigationBarShouldPopItem(NavigationBar&, NavigationItem&) override
    {
        Ref<NavigationController> n = owner.lock();
        if (!n || n->m_syncing)
            return true;
        n->popViewControllerAnimated(true);
        return false;
    }
};

NavigationController::NavigationController(const Ref<ViewController>& root)
{
    m_barHelper = make<BarHelper>();
    if (root)
    {
        root->setParent(this);
        m_stack.push_back(root);
    }
}

NavigationController::~NavigationController()
{
    for (const Ref<ViewController>& c : m_stack)
        if (c->parentViewController() == this)
            c->setParent(nullptr);
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    return top ? top->topPresented() : nullptr;
}

std::vector<ViewController*> NavigationController::visibleChildren() const
{
    if (m_stack.empty())
        return {};
    return {m_stack.back().get()};
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o)
{
    ViewController* top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(o) : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

NavigationBar& NavigationController::navigationBar()
{
    view();
    return *m_bar;
}

Toolbar& NavigationController::toolbar()
{
    view();
    return *m_toolbar;
}

void NavigationController::loadView()
{
    ViewController::loadView();
    View& v = view();
    v.setBackgroundColor(Color{1, 1, 1, 1});
    v.setClipsToBounds(true);
    m_barHelper->owner = std::static_pointer_cast<NavigationController>(shared_from_this());
    m_bar = make<NavigationBar>();
    m_bar->setIdentifier("navigationbar");
    m_bar->setDelegate(m_barHelper);
    m_bar->setAutoresizingMask(FlexibleWidth);
    m_toolbar = make<Toolbar>();
    m_toolbar->setIdentifier("toolbar");
    m_toolbar->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    v.addSubview(m_bar);
    v.addSubview(m_toolbar);
    layoutBars(false);
    if (ViewController* top = topViewController())
    {
        Ref<View> tv = top->viewRef();
        tv->setFrame(contentFrame());
        tv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        v.insertSubviewAtIndex(tv, 0);
    }
    itemsChanged();
}

double NavigationController::barHeight() const
{
    return m_bar ? m_bar->sizeThatFits(Size{0, 0}).h : kBarHeight;
}

pg::Rect NavigationController::contentFrame() const
{
    const pg::Rect b = const_cast<NavigationController*>(this)->view().bounds();
    const double top = m_barHidden ? 0 : barHeight();
    const double bottom = m_toolbarHidden ? 0 : kBarHeight;
    return pg::Rect{b.x, b.y + top, b.w, std::max(0.0, b.h - top - bottom)};
}

void NavigationController::layoutBars(bool animated)
{
    const pg::Rect b = view().bounds();
    auto place = [&] {
        const double barH = barHeight();
        m_bar->setFrame(pg::Rect{b.x, m_barHidden ? b.y - barH : b.y, b.w, barH});
        m_toolbar->setFrame(pg::Rect{b.x, m_toolbarHidden ? b.y + b.h : b.y + b.h - kBarHeight, b.w, kBarHeight});
        if (ViewController* top = topViewController(); top && top->isViewLoaded() && top->view().superview() == &view())
            top->view().setFrame(contentFrame());
    };
    if (animated)
    {
        m_bar->setHidden(false);
        m_toolbar->setHidden(false);
        View::animate(0.25, place, [bar = Weak<View>(m_bar), tb = Weak<View>(m_toolbar),
                                    self = Weak<Object>(weak_from_this())](bool) {
            Ref<Object> me = self.lock();
            if (!me)
                return;
            auto& n = static_cast<NavigationController&>(*me);
            n.m_bar->setHidden(n.m_barHidden);
            n.m_toolbar->setHidden(n.m_toolbarHidden);
        });
    }
    else
    {
        place();
        m_bar->setHidden(m_barHidden);
        m_toolbar->setHidden(m_toolbarHidden);
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    if (isViewLoaded())
        layoutBars(animated);
}

void NavigationController::setToolbarHidden(bool hidden, bool animated)
{
    if (m_toolbarHidden == hidden)
        return;
    m_toolbarHidden = hidden;
    if (isViewLoaded())
        layoutBars(animated);
}

void NavigationController::itemsChanged()
{
    if (!isViewLoaded() || !m_bar)
        return;
    std::vector<Ref<NavigationItem>> items;
    for (const Ref<ViewController>& c : m_stack)
        items.push_back(std::static_pointer_cast<NavigationItem>(c->navigationItem().shared_from_this()));
    m_syncing = true;
    m_bar->setItems(items, false);
    m_syncing = false;
    // A prompt shown or gone changes the bar's height and the content's.
    if (m_bar->frame().h != barHeight())
        layoutBars(false);
    if (ViewController* top = topViewController())
        m_toolbar->setItems(top->toolbarItems(), false);
}

bool NavigationController::refuseWhileSliding(const char* what)
{
    if (!isInTransition())
        return false;
    log(nameOfController(*this) + " is sliding: " + what + " refused");
    return true;
}

void NavigationController::transition(const Ref<ViewController>& from, const Ref<ViewController>& to, bool forward,
                                      bool animated)
{
    const bool shown = isAppeared();
    if (!isViewLoaded())
    {
        // Nothing shown yet: the new top is put in place when the view loads.
        if (from && from->isViewLoaded() && from->view().superview())
            from->view().removeFromSuperview();
        return;
    }
    Ref<NavigationControllerDelegate> d = m_delegate.lock();
    animated = animated && shown && view().window();
    if (d && to)
        d->navigationControllerWillShowViewControllerAnimated(*this, *to, animated);
    if (shown)
    {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    View& v = view();
    const pg::Rect frame = contentFrame();
    Ref<View> toView = to ? to->viewRef() : nullptr;
    if (toView)
    {
        toView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        toView->setFrame(frame);
        if (toView->superview() != &v)
            v.insertSubviewAtIndex(toView, 0);
    }
    itemsChanged();
    Ref<View> fromView = from && from->isViewLoaded() ? from->viewRef() : nullptr;
    // Held weakly: the animation that runs this lives in the views' layers.
    Weak<NavigationController> self = std::static_pointer_cast<NavigationController>(shared_from_this());
    Weak<ViewController> fromWeak = from, toWeak = to;
    Weak<View> fromViewWeak = fromView;
    auto finish = [self, fromWeak, toWeak, fromViewWeak, animated, shown] {
        Ref<NavigationController> n = self.lock();
        Ref<ViewController> from = fromWeak.lock(), to = toWeak.lock();
        Ref<View> fromView = fromViewWeak.lock();
        if (!n)
            return;
        n->setInTransition(false);
        if (fromView && fromView->superview() == &n->view() && n->topViewController() != from.get())
            fromView->removeFromSuperview();
        if (fromView)
            fromView->setFrame(n->contentFrame());
        if (shown)
        {
            if (from)
                from->endAppearanceTransition();
            if (to)
                to->endAppearanceTransition();
        }
        if (Ref<NavigationControllerDelegate> dd = n->m_delegate.lock(); dd && to)
            dd->navigationControllerDidShowViewControllerAnimated(*n, *to, animated);
        // The new top may allow the orientation the device turned to.
        if (shown)
            ViewController::followDeviceOrientation();
    };
    if (!animated)
    {
        finish();
        return;
    }
    // The new view comes in from the right going forward (the old one
    // leaves to the left), from the left going back.
    setInTransition(true);
    const double w = frame.w;
    if (toView)
    {
        toView->setFrame(pg::Rect{frame.x + (forward ? w : -w), frame.y, frame.w, frame.h});
        if (!forward && fromView)
            v.insertSubviewBelow(toView, fromView.get());
    }
    View::animate(
        kSlideDuration, 0, View::AnimationOptionCurveEaseInOut,
        [&] {
            if (toView)
                toView->setFrame(frame);
            if (fromView)
                fromView->setFrame(pg::Rect{frame.x + (forward ? -w : w), frame.y, frame.w, frame.h});
        },
        [finish](bool) { finish(); });
}

void NavigationController::setViewControllers(const std::vector<Ref<ViewController>>& controllers, bool animated)
{
    if (refuseWhileSliding("setting the stack"))
        return;
    for (const Ref<ViewController>& c : controllers)
        if (!c || (c->parentViewController() && c->parentViewController() != this))
        {
            log(nameOfController(*this) + ": a controller of another stack: stack kept");
            return;
        }
    Ref<ViewController> from = m_stack.empty() ? nullptr : m_stack.back();
    for (const Ref<ViewController>& c : m_stack)
        c->setParent(nullptr);
    m_stack = controllers;
    for (const Ref<ViewController>& c : m_stack)
        c->setParent(this);
    Ref<ViewController> to = m_stack.empty() ? nullptr : m_stack.back();
    if (from != to)
        transition(from, to, true, animated);
    else
        itemsChanged();
}

bool NavigationController::pushViewController(const Ref<ViewController>& controller, bool animated)
{
    if (!controller)
        return false;
    if (refuseWhileSliding(("pushing " + nameOfController(*controller)).c_str()))
        return false;
    if (dynamic_cast<NavigationController*>(controller.get()))
    {
        log(nameOfController(*controller) + " is a navigation controller: not pushed");
        return false;
    }
    if (std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end() ||
        controller->parentViewController() || controller->presentingViewController() || isWindowRoot(*controller))
    {
        log(nameOfController(*controller) + " is on a stack already: not pushed");
        return false;
    }
    Ref<ViewController> from = m_stack.empty() ? nullptr : m_stack.back();
    controller->setParent(this);
    m_stack.push_back(controller);
    transition(from, controller, true, animated);
    return true;
}

Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    if (refuseWhileSliding("popping"))
        return nullptr;
    if (m_stack.size() < 2)
    {
        log(nameOfController(*this) + " shows its root: nothing popped");
        return nullptr;
    }
    Ref<ViewController> from = m_stack.back();
    m_stack.pop_back();
    from->setParent(nullptr);
    transition(from, m_stack.back(), false, animated);
    return from;
}

std::vector<Ref<ViewController>> NavigationController::popToViewController(ViewController& controller, bool animated)
{
    if (refuseWhileSliding("popping"))
        return {};
    auto it = std::find_if(m_stack.begin(), m_stack.end(),
                           [&](const Ref<ViewController>& c) { return c.get() == &controller; });
    if (it == m_stack.end())
    {
        log(nameOfController(controller) + " is not on " + nameOfController(*this) + ": nothing popped");
        return {};
    }
    std::vector<Ref<ViewController>> popped(it + 1, m_stack.end());
    if (popped.empty())
        return {};
    Ref<ViewController> from = m_stack.back();
    m_stack.erase(it + 1, m_stack.end());
    for (const Ref<ViewController>& c : popped)
    {
        c->setParent(nullptr);
        // Those between never showed: their views leave quietly.
        if (c != from && c->isViewLoaded() && c->view().superview())
            c->view().removeFromSuperview();
    }
    transition(from, m_stack.back(), false, animated);
    return popped;
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_stack.empty())
        return {};
    if (m_stack.size() < 2 && !isInTransition())
    {
        log(nameOfController(*this) + " shows its root: nothing popped");
        return {};
    }
    return popToViewController(*m_stack.front(), animated);
}

} // namespace pf
