/*
 * Keeps a tree of views whose geometry and looks live in their layers, and runs layout, hit
 * testing, coordinate conversion and key holding over that tree. Superviews own their subviews
 * through Ref, while the way up is a raw pointer that insertion, removal and the destructor keep
 * right. Property access goes through constLayer, which makes the layer on first use and checks
 * the thread. Moves in the tree call hooks in a fixed order around the change of links, and size
 * changes pass down through the autoresizing masks. The list of key holders is shared by all
 * views.
 */
#include "platform/ui/PfView.h"

#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>

namespace pf {

// Leaves m_layer null, so constLayer can make it later through the subclass's layerClass. create
// takes this way, since it sets the frame after construction has ended.
View::View() = default;

View::View(const pg::Rect& frame)
{
    // The layer of a view made this way is a plain layer: a constructor
    // cannot ask the subclass for its layer class.
    m_layer = Layer::create();
    m_layer->setDelegate(this);
    m_layer->setNeedsDisplayOnBoundsChange(true);
    setFrame(frame);
}

namespace {
// The views that hold the keys, in the order they began to.
std::vector<View*> g_keyHolders;

// Shown: in a shown window, neither the view nor a superview hidden.
bool showsInWindow(const View& view, const Window* window)
{
    for (const View* v = &view; v; v = v->superview())
    {
        // Tested before the comparison with the window, so a hidden window shows none of its
        // views.
        if (v->isHidden())
            return false;
        if (v == window)
            return true;
    }
    return false;
}
} // namespace

// Recognizers, subviews and the layer may be kept alive by other references, so their pointers
// back to this view are cleared here.
View::~View()
{
    if (m_holdsKeys)
        g_keyHolders.erase(std::remove(g_keyHolders.begin(), g_keyHolders.end(), this), g_keyHolders.end());
    for (auto& r : m_recognizers)
        r->attach(nullptr);
    for (auto& v : m_subviews)
        v->m_superview = nullptr;
    // Another delegate may have been set meanwhile; that one stays.
    if (m_layer && m_layer->delegate() == this)
        m_layer->setDelegate(nullptr);
}

void View::checkThread() const
{
    RunLoop::checkMainThread();
}

// Const because getters need the layer too, hence the mutable m_layer. layerClass is virtual, so
// calling this from a base constructor would miss a subclass's choice of layer, and that choice
// would never be asked for again.
const Layer& View::constLayer() const
{
    checkThread();
    if (!m_layer)
    {
        m_layer = layerClass();
        if (!m_layer)
            m_layer = Layer::create();
        m_layer->setDelegate(const_cast<View*>(this));
        m_layer->setNeedsDisplayOnBoundsChange(true);
        m_layer->setNeedsDisplay();
    }
    return *m_layer;
}

Layer& View::layer()
{
    return const_cast<Layer&>(constLayer());
}

const Ref<Layer>& View::layerRef()
{
    constLayer();
    return m_layer;
}

pg::Rect View::frame() const
{
    return constLayer().frame();
}

void View::setFrame(const pg::Rect& f)
{
    // The filter replaces everything below: no frame is set, and neither layout nor resizing
    // follows. A filter that calls setFrame on the same view comes straight back here unless it
    // first removes itself.
    if (m_frameFilter)
    {
        checkThread();
        m_frameFilter(*this, f);
        return;
    }
    // Read before the layer changes, because the subviews' margins are worked out against the old
    // size.
    const Size old{bounds().w, bounds().h};
    layer().setFrame(f);
    if (old.w != f.w || old.h != f.h)
    {
        setNeedsLayout();
        resizeSubviewsWithOldSize(old);
    }
}

pg::Rect View::bounds() const
{
    return constLayer().bounds();
}

void View::setBounds(const pg::Rect& b)
{
    const Size old{bounds().w, bounds().h};
    layer().setBounds(b);
    // A change of origin alone, as in scrolling, moves the content without layout or resizing.
    if (old.w != b.w || old.h != b.h)
    {
        setNeedsLayout();
        resizeSubviewsWithOldSize(old);
    }
}

pg::Point View::center() const
{
    return constLayer().position();
}

void View::setCenter(pg::Point c)
{
    layer().setPosition(c);
}

pg::Affine View::transform() const
{
    return constLayer().transform();
}

void View::setTransform(const pg::Affine& t)
{
    layer().setTransform(t);
}

double View::alpha() const
{
    return constLayer().opacity();
}

void View::setAlpha(double a)
{
    layer().setOpacity(a);
}

bool View::isHidden() const
{
    return constLayer().isHidden();
}

void View::setHidden(bool h)
{
    layer().setHidden(h);
}

Color View::backgroundColor() const
{
    return constLayer().backgroundColor();
}

void View::setBackgroundColor(const Color& c)
{
    layer().setBackgroundColor(c);
}

bool View::clipsToBounds() const
{
    return constLayer().masksToBounds();
}

void View::setClipsToBounds(bool c)
{
    layer().setMasksToBounds(c);
}

// Climbs to the root and answers it if it is a Window, so a window answers itself and a tree
// outside a window answers null.
Window* View::window() const
{
    checkThread();
    const View* v = this;
    while (v->m_superview)
        v = v->m_superview;
    return const_cast<Window*>(dynamic_cast<const Window*>(v));
}

// Runs twice for a move, before the links change (after false) and once they have changed (after
// true), telling a view before its subviews. A move within one window tells nobody.
void View::moveToWindow(Window* from, Window* to, bool after)
{
    if (from == to)
        return;
    // A view that leaves its window stops being the first responder.
    if (after && !to && isFirstResponder())
        resignFirstResponder();
    if (after)
        didMoveToWindow();
    else
        willMoveToWindow(to);
    // A copy, because hooks may add or remove subviews during the loop.
    const std::vector<Ref<View>> subs = m_subviews;
    for (const auto& s : subs)
        s->moveToWindow(from, to, after);
}

void View::addSubview(const Ref<View>& view)
{
    insertSubviewAtIndex(view, size_t(-1));
}

void View::insertSubviewAtIndex(const Ref<View>& view, size_t index)
{
    checkThread();
    // Refuses null, the view itself and its own superviews; inserting one of those would close the
    // tree into a loop.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    // Keeps the view alive while its old superview drops the reference it held.
    Ref<View> keep = view;
    Window* oldWindow = view->window();
    Window* newWindow = window();
    if (view->m_superview == this)
    {
        // Only its place among the subviews changes.
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        const size_t from = size_t(it - m_subviews.begin());
        m_subviews.erase(it);
        // Taking the view out shifts the later ones down by one. Moving A to index 2 in A B C
        // leaves B C, the index becomes 1 and the order is B A C: A lands just before the view
        // that was at 2. No move hooks run on this path.
        if (index != size_t(-1) && index > from)
            --index;
        index = std::min(index, m_subviews.size());
        m_subviews.insert(m_subviews.begin() + index, view);
        layer().insertSublayerAtIndex(view->layerRef(), index);
        return;
    }
    // Before the links change, the view hears of its new superview, its subtree of the new window,
    // and the old superview of the loss. Afterwards come didAddSubview, then the view's own
    // did-move hooks, then didCompleteAddingSubview.
    view->willMoveToSuperview(this);
    view->moveToWindow(oldWindow, newWindow, false);
    if (view->m_superview)
    {
        View* old = view->m_superview;
        old->willRemoveSubview(view.get());
        old->m_subviews.erase(std::find(old->m_subviews.begin(), old->m_subviews.end(), view));
    }
    // Clamped only now, because the hooks above may have changed the list; size_t(-1) thus means
    // the end.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + index, view);
    view->m_superview = this;
    layer().insertSublayerAtIndex(view->layerRef(), index);
    didAddSubview(view.get());
    view->didMoveToSuperview();
    view->moveToWindow(oldWindow, newWindow, true);
    didCompleteAddingSubview(view.get());
}

void View::insertSubviewAbove(const Ref<View>& view, const View* sibling)
{
    checkThread();
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == sibling)
        {
            // Past the sibling; insertSubviewAtIndex allows for the view's own
            // removal when it is already a subview.
            return insertSubviewAtIndex(view, i + 1);
        }
    // A sibling that is not a subview here puts the view on top; insertSubviewBelow puts it at the
    // back instead.
    addSubview(view);
}

void View::insertSubviewBelow(const Ref<View>& view, const View* sibling)
{
    checkThread();
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == sibling)
            return insertSubviewAtIndex(view, i);
    insertSubviewAtIndex(view, 0);
}

void View::exchangeSubviewAtIndexWithSubviewAtIndex(size_t a, size_t b)
{
    checkThread();
    // Indexes out of range, or equal ones, change nothing.
    if (a >= m_subviews.size() || b >= m_subviews.size() || a == b)
        return;
    std::swap(m_subviews[a], m_subviews[b]);
    // The layers follow the views' order.
    for (size_t i = 0; i < m_subviews.size(); ++i)
        layer().insertSublayerAtIndex(m_subviews[i]->layerRef(), i);
}

void View::bringSubviewToFront(const View* view)
{
    checkThread();
    // Passes a copy of the Ref: insertSubviewAtIndex erases the entry from m_subviews, and a
    // reference into that list would then name another view. A view that is not a subview is
    // ignored.
    for (const auto& v : m_subviews)
        if (v.get() == view)
            return insertSubviewAtIndex(Ref<View>(v), size_t(-1));
}

void View::sendSubviewToBack(const View* view)
{
    checkThread();
    for (const auto& v : m_subviews)
        if (v.get() == view)
            return insertSubviewAtIndex(Ref<View>(v), 0);
}

void View::removeFromSuperview()
{
    checkThread();
    View* parent = m_superview;
    if (!parent)
        return;
    // The superview's list may hold the last reference; without this one the view could be
    // destroyed before the did-move hooks run.
    Ref<Object> keep = shared_from_this();
    Window* oldWindow = window();
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    moveToWindow(oldWindow, nullptr, false);
    // Searched for after the hooks, which may have changed the list, so a missing entry is
    // accepted.
    auto it = std::find_if(parent->m_subviews.begin(), parent->m_subviews.end(),
                           [this](const Ref<View>& v) { return v.get() == this; });
    if (it != parent->m_subviews.end())
        parent->m_subviews.erase(it);
    m_superview = nullptr;
    layer().removeFromSuperlayer();
    didMoveToSuperview();
    moveToWindow(oldWindow, nullptr, true);
}

void View::setHoldsKeys(bool holds)
{
    checkThread();
    // Erasing first keeps the list free of duplicates, and a view that sets it again moves to the
    // end as the latest holder.
    g_keyHolders.erase(std::remove(g_keyHolders.begin(), g_keyHolders.end(), this), g_keyHolders.end());
    m_holdsKeys = holds;
    if (holds)
        g_keyHolders.push_back(this);
}

View* View::keyHolder()
{
    if (g_keyHolders.empty())
        return nullptr;
    const std::vector<Window*> shown = Window::windows();
    // The window's place counts before the time of holding: a view in a higher window wins over
    // one in a lower window that began later. Hidden holders are passed over but stay listed, so
    // they count again once shown.
    for (auto w = shown.rbegin(); w != shown.rend(); ++w)
        for (auto v = g_keyHolders.rbegin(); v != g_keyHolders.rend(); ++v)
            if (showsInWindow(**v, *w))
                return *v;
    return nullptr;
}

bool View::performKeyCommand(const std::string& key, unsigned modifiers)
{
    // Nothing goes on from a view that holds the keys to the screen behind.
    return !m_holdsKeys && Responder::performKeyCommand(key, modifiers);
}

bool View::insertTypedText(const std::u16string& text)
{
    return !m_holdsKeys && Responder::insertTypedText(text);
}

bool View::isDescendantOfView(const View* view) const
{
    // Starts at the view itself, so a view is its own descendant; null matches nothing.
    for (const View* v = this; v; v = v->m_superview)
        if (v == view)
            return true;
    return false;
}

View* View::viewWithTag(int tag)
{
    checkThread();
    // The view itself comes before its subviews. Tags start at 0, so a search for 0 stops at the
    // first view whose tag was left alone.
    if (m_tag == tag)
        return this;
    for (const auto& v : m_subviews)
        if (View* found = v->viewWithTag(tag))
            return found;
    return nullptr;
}

namespace {
const Layer* spaceOf(const View* self, const View* view)
{
    // Goes through layer() rather than the member, so a view whose layer is not yet made gets one
    // here.
    if (view)
        return &const_cast<View*>(view)->layer();
    // Null: the window's coordinates (the root's, outside a window).
    const View* root = self->window();
    if (!root)
    {
        root = self;
        while (root->superview())
            root = root->superview();
    }
    return &const_cast<View*>(root)->layer();
}
} // namespace

pg::Point View::convertPointToView(pg::Point p, const View* view) const
{
    return constLayer().convertPointTo(p, spaceOf(this, view));
}

pg::Point View::convertPointFromView(pg::Point p, const View* view) const
{
    return constLayer().convertPointFrom(p, spaceOf(this, view));
}

pg::Rect View::convertRectToView(const pg::Rect& r, const View* view) const
{
    return constLayer().convertRectTo(r, spaceOf(this, view));
}

pg::Rect View::convertRectFromView(const pg::Rect& r, const View* view) const
{
    // Converts from the other side: the other view's layer is the source and this one the target.
    return spaceOf(this, view)->convertRectTo(r, &constLayer());
}

void View::layoutIfNeeded()
{
    checkThread();
    if (m_needsLayout)
    {
        // Cleared before the call, so a setNeedsLayout made inside layoutSubviews stays set for
        // the next pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    // Subviews come after their superview, because layoutSubviews may resize them and so mark them
    // for layout in this same pass.
    const std::vector<Ref<View>> subs = m_subviews;
    for (const auto& s : subs)
        s->layoutIfNeeded();
}

void View::setNeedsDisplay()
{
    layer().setNeedsDisplay();
}

void View::setNeedsDisplayInRect(const pg::Rect& r)
{
    layer().setNeedsDisplayInRect(r);
}

void View::drawRect(const pg::Rect& r)
{
    (void)r;
    // Tells drawLayer that nothing was drawn. An override that also calls this base version is
    // therefore reported as not drawing.
    m_defaultDrawRect = true;
}

bool View::drawLayer(Layer& layer, pg::Context& context)
{
    (void)context;
    // Reset before each drawing, so the answer reflects this call of drawRect and not an earlier
    // one.
    m_defaultDrawRect = false;
    drawRect(layer.bounds());
    return !m_defaultDrawRect;
}

// By default the current size, so sizeToFit changes nothing until a subclass overrides this.
Size View::sizeThatFits(Size size) const
{
    (void)size;
    const pg::Rect b = bounds();
    return Size{b.w, b.h};
}

void View::sizeToFit()
{
    const pg::Rect b = bounds();
    const Size s = sizeThatFits(Size{b.w, b.h});
    // Keeps the bounds' origin. setBounds does not ask the frame filter, so a filtered view can
    // still size itself this way.
    setBounds(pg::Rect{b.x, b.y, s.w, s.h});
}

View* View::hitTest(pg::Point p)
{
    checkThread();
    // A point outside the view ends the search here, so subviews that reach past its bounds get no
    // touches there.
    if (isHidden() || !m_userInteraction || alpha() < 0.01 || !pointInside(p))
        return nullptr;
    const std::vector<Ref<View>> subs = m_subviews;
    // Back to front in the list is topmost first on screen, so the view drawn on top gets the
    // touch.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    {
        const pg::Point q = (*it)->convertPointFromView(p, this);
        if (View* hit = (*it)->hitTest(q))
            return hit;
    }
    return this;
}

bool View::pointInside(pg::Point p) const
{
    return rectContains(bounds(), p);
}

void View::addGestureRecognizer(const Ref<GestureRecognizer>& recognizer)
{
    checkThread();
    if (!recognizer)
        return;
    // A recognizer belongs to one view at a time. Adding it again to the same view moves it to the
    // end of the list instead of listing it twice.
    if (View* old = recognizer->view())
        old->removeGestureRecognizer(recognizer.get());
    m_recognizers.push_back(recognizer);
    recognizer->attach(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    checkThread();
    for (auto it = m_recognizers.begin(); it != m_recognizers.end(); ++it)
        if (it->get() == recognizer)
        {
            // The list may hold the last reference, and attach still has to run on the recognizer
            // after the erase.
            Ref<GestureRecognizer> keep = *it;
            m_recognizers.erase(it);
            keep->attach(nullptr);
            return;
        }
}

bool View::becomeFirstResponder()
{
    // Only a view on a window can take key input.
    if (!window())
        return false;
    return Responder::becomeFirstResponder();
}

namespace {
// One axis of an autoresize: margin before, size, margin after; the
// flexible ones share the change in proportion to their sizes (equally
// when those are all 0).
void resizeAxis(double& origin, double& size, double oldExtent, double newExtent, bool flexBefore, bool flexSize,
                bool flexAfter)
{
    // From 100 to 200, with origin 10 and size 80, the parts are 10, 80 and 10. A flexible size
    // alone grows to 180; two flexible margins take 50 each, so the origin becomes 60 and the size
    // stays 80.
    double parts[3] = {origin, size, oldExtent - origin - size};
    const bool flex[3] = {flexBefore, flexSize, flexAfter};
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flex[i])
        {
            total += parts[i];
            ++count;
        }
    if (count == 0)
        return;
    const double delta = newExtent - oldExtent;
    for (int i = 0; i < 3; ++i)
        if (flex[i])
            parts[i] += total != 0 ? delta * parts[i] / total : delta / count;
    origin = parts[0];
    size = parts[1];
}
} // namespace

void View::resizeSubviewsWithOldSize(Size old)
{
    if (!m_autoresizesSubviews)
        return;
    const pg::Rect b = bounds();
    const std::vector<Ref<View>> subs = m_subviews;
    for (const auto& s : subs)
    {
        const unsigned m = s->m_autoresizingMask;
        // An empty mask keeps the subview's frame as it is.
        if (!m)
            continue;
        pg::Rect f = s->frame();
        resizeAxis(f.x, f.w, old.w, b.w, m & FlexibleLeftMargin, m & FlexibleWidth, m & FlexibleRightMargin);
        resizeAxis(f.y, f.h, old.h, b.h, m & FlexibleTopMargin, m & FlexibleHeight, m & FlexibleBottomMargin);
        // setFrame resizes that subview's own subviews in turn, so the change travels down the
        // tree; a frame filter on the subview takes the new frame instead.
        s->setFrame(f);
    }
}

Responder* View::nextResponder() const
{
    // The controller is held weakly, so once it is gone the chain goes straight to the superview.
    if (Ref<Responder> c = m_controller.lock())
        return c.get();
    return m_superview;
}

} // namespace pf
