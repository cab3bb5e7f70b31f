/*
 * Holds a tree of layers with their geometry, contents and animations, and draws it. The setters
 * that animate ask actionForKey() before storing the new model value and pass the result to
 * changed() afterwards, so the animation runs over a model that already has its final value.
 * render() walks the tree with presentation values; drawContent() refreshes the cached drawing
 * through displayIfNeeded(), draws the sublayers and applies the mask, with renderShadowed() in
 * between for a shadow. frame() and the conversions use model values. Running animations, walk
 * depth and shadow pixels are globals shared between layers.
 */
#include "platform/ui/PfLayer.h"

#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Views and layers with less opacity than this draw nothing.
constexpr double kMinVisibleOpacity = 0.01;
// Animations added and not yet stopped, over all layers. Animation::m_stopped marks those already
// taken off, so that each is subtracted once.
size_t g_running = 0;

// The device transform of the space the outermost render walk started in
// (the screen's points for the compositor): shadows take their offsets and
// radii there.
int g_renderDepth = 0;
cairo_matrix_t g_walkSpace;

// Pixels of the content bitmaps of shadowed layers alive at once (a
// shadowed layer inside another holds its own beside its ancestor's):
// beyond the budget a layer draws without its shadow rather than exhaust
// memory.
size_t g_shadowPixels = 0;
// 67,108,864 pixels: sixteen bitmaps of 2048 x 2048 just fit.
constexpr size_t kShadowPixelBudget = size_t(64) << 20;

// Brackets one call of render(). The outermost one records the matrix; nested ones, including
// those that draw into a shadow's own bitmap, leave it alone, so a shadow's offset and radius
// ignore the transforms of the layers around it.
struct RenderWalk
{
    explicit RenderWalk(cairo_t* cr)
    {
        if (g_renderDepth++ == 0)
            cairo_get_matrix(cr, &g_walkSpace);
    }
    ~RenderWalk() { --g_renderDepth; }
    RenderWalk(const RenderWalk&) = delete;
    RenderWalk& operator=(const RenderWalk&) = delete;
};

} // namespace

size_t Layer::runningAnimations()
{
    return g_running;
}

Layer::Layer() = default;

// Sublayers, the mask and the animations may be held elsewhere and live on, so plain pointers back
// to this layer are cleared and the end timers stopped. Delegates and stop callbacks are not
// called from here.
Layer::~Layer()
{
    for (auto& l : m_sublayers)
        l->m_superlayer = nullptr;
    if (m_mask)
        m_mask->m_superlayer = nullptr;
    for (auto& e : m_animations)
    {
        if (e.second->m_endTimer)
            e.second->m_endTimer->invalidate();
        if (!e.second->m_stopped)
        {
            e.second->m_stopped = true;
            --g_running;
        }
    }
}

void Layer::checkThread() const
{
    RunLoop::checkMainThread();
}

void Layer::setBounds(const pg::Rect& b)
{
    checkThread();
    const bool resized = b.w != m_bounds.w || b.h != m_bounds.h;
    const bool moved = resized || b.x != m_bounds.x || b.y != m_bounds.y;
    // Asked for before m_bounds changes, since the default action starts from the value shown now;
    // the other animated setters keep this order too.
    Ref<Animation> action = moved ? actionForKey("bounds") : nullptr;
    m_bounds = b;
    if (resized && m_needsDisplayOnBoundsChange)
        setNeedsDisplay();
    changed("bounds", action);
}

void Layer::setPosition(pg::Point p)
{
    checkThread();
    if (p.x == m_position.x && p.y == m_position.y)
        return;
    Ref<Animation> action = actionForKey("position");
    m_position = p;
    changed("position", action);
}

// The position stays, so the layer itself shifts, without animation: with bounds 100 wide,
// position x = 60 and no transform, going from an anchor x of 0.5 to 0 moves the left edge from 10
// to 60.
void Layer::setAnchorPoint(pg::Point p)
{
    checkThread();
    m_anchor = p;
}

void Layer::setTransform(const pg::Affine& t)
{
    checkThread();
    Ref<Animation> action = actionForKey("transform");
    m_transform = t;
    changed("transform", action);
}

pg::Rect Layer::frame() const
{
    checkThread();
    return applyToRect(affineToSuperlayer(), m_bounds);
}

// The size goes into the bounds, whose origin is kept, and the position follows from the anchor:
// frame (10, 20, 100, 50) with anchor (0.5, 0.5) gives position (60, 45). The transform plays no
// part in this.
void Layer::setFrame(const pg::Rect& f)
{
    checkThread();
    if (f.w != m_bounds.w || f.h != m_bounds.h)
        setBounds(pg::Rect{m_bounds.x, m_bounds.y, f.w, f.h});
    setPosition(pg::Point{f.x + m_anchor.x * f.w, f.y + m_anchor.y * f.h});
}

void Layer::setOpacity(double o)
{
    checkThread();
    // o != o holds for NaN alone, which becomes fully opaque; other values are held between 0 and
    // 1.
    const double value = o != o ? 1 : std::min(1.0, std::max(0.0, o));
    if (value == m_opacity)
        return;
    Ref<Animation> action = actionForKey("opacity");
    m_opacity = value;
    changed("opacity", action);
}

void Layer::setHidden(bool h)
{
    checkThread();
    m_hidden = h;
}

void Layer::setShadowColor(const Color& c)
{
    checkThread();
    m_shadowColor = c;
}

void Layer::setShadowOpacity(double o)
{
    checkThread();
    m_shadowOpacity = o != o ? 0 : std::min(1.0, std::max(0.0, o));
}

void Layer::setShadowOffset(Size offset)
{
    checkThread();
    if (std::isfinite(offset.w) && std::isfinite(offset.h))
        m_shadowOffset = offset;
}

void Layer::setShadowRadius(double r)
{
    checkThread();
    if (std::isfinite(r))
        m_shadowRadius = std::max(0.0, r);
}

void Layer::setMasksToBounds(bool m)
{
    checkThread();
    m_masksToBounds = m;
}

void Layer::setMask(const Ref<Layer>& mask)
{
    checkThread();
    if (m_mask)
        m_mask->m_superlayer = nullptr;
    // A layer is a sublayer or a mask in one place at a time, so it first leaves wherever it was.
    // When the same mask is set again, its pointer was cleared just above and this does nothing.
    if (mask)
        mask->removeFromSuperlayer();
    m_mask = mask;
    if (m_mask)
        m_mask->m_superlayer = this;
}

void Layer::setBackgroundColor(const Color& c)
{
    checkThread();
    if (c == m_background)
        return;
    Ref<Animation> action = actionForKey("backgroundColor");
    m_background = c;
    changed("backgroundColor", action);
}

// Animations.

Ref<Animation> Layer::actionForKey(const std::string& key)
{
    if (m_delegate)
    {
        // True from the delegate settles the matter even with a null action, which then means
        // changing at once; false falls through to the default.
        Ref<Animation> action;
        if (m_delegate->actionForLayer(*this, key, action))
            return action;
    }
    // A layer out of any tree, or inside a transaction that disables
    // actions, changes at once.
    if (!m_superlayer || Transaction::disableActions())
        return nullptr;
    Ref<BasicAnimation> a = BasicAnimation::withKeyPath(key);
    a->setDuration(Transaction::animationDuration());
    // Starting from the presentation value lets a change in the middle of an animation go on from
    // what is shown, instead of jumping to the old model value.
    a->setFromValue(presentationValue(key));
    return a;
}

void Layer::changed(const std::string& key, const Ref<Animation>& action)
{
    if (action)
        addAnimation(action, key);
}

// Ends an animation once, whichever of its end, a removal or a replacement comes first. The count
// goes down and the timer is dropped before the callbacks run; the delegate hears of it before
// m_onStop.
void Layer::stopAnimation(Animation& a, bool finished)
{
    if (a.m_stopped)
        return;
    a.m_stopped = true;
    --g_running;
    if (a.m_endTimer)
        a.m_endTimer->invalidate();
    a.m_endTimer.reset();
    Ref<Object> keep = a.weak_from_this().lock();
    if (const Ref<AnimationDelegate>& d = a.delegate())
        d->animationDidStopFinished(a, finished);
    if (a.m_onStop)
    {
        std::function<void(bool)> fn;
        fn.swap(a.m_onStop);
        fn(finished);
    }
}

void Layer::addAnimation(const Ref<Animation>& animation, const std::string& key)
{
    checkThread();
    if (!animation)
        return;
    Ref<Animation> a = animation->copy();
    static uint64_t unnamed = 0;
    // Unnamed animations get keys of their own, animation-1, animation-2 and so on, and run side
    // by side; one whose key is in use replaces the old one, which ends as not finished.
    const std::string name = key.empty() ? "animation-" + std::to_string(++unnamed) : key;
    removeAnimationForKey(name);
    const double now = Clock::current().now();
    // A positive begin time is a time of the clock, not a delay.
    a->m_start = a->beginTime() > 0 ? a->beginTime() : now;
    Transaction::animationAdded(*a);
    m_animations.emplace_back(name, a);
    ++g_running;
    // The run loop and the timers get weak references, so a pending start or end keeps neither the
    // layer nor the animation alive.
    Weak<Layer> self = std::dynamic_pointer_cast<Layer>(weak_from_this().lock());
    Weak<Animation> weak = a;
    // Its start is heard on a later turn (or at its begin time); its end at
    // the exact time it ends, in order with timers.
    auto started = [weak] {
        Ref<Animation> an = weak.lock();
        if (!an || an->m_started || an->m_stopped)
            return;
        an->m_started = true;
        if (const Ref<AnimationDelegate>& d = an->delegate())
            d->animationDidStart(*an);
    };
    if (a->m_start > now)
        Timer::scheduled(a->m_start - now, false, [started](Timer&) { started(); });
    else
        RunLoop::main().perform(started);
    // An endless animation gets no end timer and runs until it is removed. Otherwise the interval
    // of 1 given below is replaced by the absolute end: a start at 12 with an active duration of
    // 0.25 fires at 12.25.
    const double end = a->m_start + a->activeDuration();
    if (std::isfinite(end))
    {
        a->m_endTimer = Timer::create(1, false, [self, weak](Timer&) {
            Ref<Layer> l = self.lock();
            Ref<Animation> an = weak.lock();
            if (l && an)
                l->finishAnimation(an.get());
        });
        a->m_endTimer->setFireDate(end);
        a->m_endTimer->schedule();
    }
}

void Layer::finishAnimation(Animation* animation)
{
    for (auto it = m_animations.begin(); it != m_animations.end(); ++it)
        if (it->second.get() == animation)
        {
            Ref<Animation> a = it->second;
            // The end can come before the start was heard; the start is then told first, so the
            // delegate hears the two in order.
            if (!a->m_started)
            {
                a->m_started = true;
                if (const Ref<AnimationDelegate>& d = a->delegate())
                    d->animationDidStart(*a);
            }
            // An animation that is kept stays listed though stopped, so presentationValue() goes
            // on applying it past its end. Removing it later makes no second callback.
            if (a->isRemovedOnCompletion())
                m_animations.erase(it);
            stopAnimation(*a, true);
            return;
        }
}

Ref<Animation> Layer::animationForKey(const std::string& key) const
{
    for (const auto& e : m_animations)
        if (e.first == key)
            return e.second;
    return nullptr;
}

void Layer::removeAnimationForKey(const std::string& key)
{
    checkThread();
    for (auto it = m_animations.begin(); it != m_animations.end(); ++it)
        if (it->first == key)
        {
            Ref<Animation> a = it->second;
            m_animations.erase(it);
            stopAnimation(*a, false);
            return;
        }
}

void Layer::removeAllAnimations()
{
    checkThread();
    // Swapped away first: callbacks see an empty list, and what they add is kept.
    std::vector<std::pair<std::string, Ref<Animation>>> list;
    list.swap(m_animations);
    for (const auto& e : list)
        stopAnimation(*e.second, false);
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& e : m_animations)
        keys.push_back(e.first);
    return keys;
}

// The keys that can animate. A new one needs an entry here, a setter that goes through
// actionForKey() and changed(), and its presentation value read in render(). For other keys
// presentationValue() returns the empty value as it is.
AnimationValue Layer::modelValue(const std::string& key) const
{
    if (key == "position")
        return AnimationValue::of(m_position);
    if (key == "bounds")
        return AnimationValue::of(m_bounds);
    if (key == "opacity")
        return AnimationValue::of(m_opacity);
    if (key == "transform")
        return AnimationValue::of(m_transform);
    if (key == "backgroundColor")
        return AnimationValue::of(m_background);
    return AnimationValue();
}

AnimationValue Layer::presentationValue(const std::string& key) const
{
    const AnimationValue model = modelValue(key);
    if (m_animations.empty() || model.count == 0)
        return model;
    const double now = Clock::current().now();
    AnimationValue value = model;
    // Applied in the order added: each animation gets the value left by the earlier ones, the
    // plain model value, and the time since its own start, which is negative before a later begin
    // time.
    for (const auto& e : m_animations)
        if (e.second->animates(key))
            e.second->apply(key, now - e.second->m_start, value, model);
    return value;
}

void Layer::setContents(const pg::ImageRef& image)
{
    checkThread();
    m_contents = image;
}

void Layer::setContentsScale(double s)
{
    checkThread();
    if (s > 0 && std::isfinite(s) && s != m_contentsScale)
    {
        m_contentsScale = s;
        setNeedsDisplay();
    }
}

// child's pointer is written after the list's reference is gone, so the caller must hold a
// reference of its own. A mask is not in the list and just has its pointer cleared.
void Layer::detach(Layer* child)
{
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(),
                           [child](const Ref<Layer>& l) { return l.get() == child; });
    if (it != m_sublayers.end())
        m_sublayers.erase(it);
    child->m_superlayer = nullptr;
}

void Layer::addSublayer(const Ref<Layer>& layer)
{
    insertSublayerAtIndex(layer, size_t(-1));
}

void Layer::insertSublayerAtIndex(const Ref<Layer>& layer, size_t index)
{
    checkThread();
    if (!layer || layer.get() == this)
        return;
    // A layer may not become its own ancestor's sublayer.
    for (const Layer* a = m_superlayer; a; a = a->m_superlayer)
        if (a == layer.get())
            return;
    Ref<Layer> keep = layer;
    if (layer->m_superlayer)
    {
        if (layer->m_superlayer->m_mask == layer)
            layer->m_superlayer->m_mask.reset();
        layer->m_superlayer->detach(layer.get());
    }
    // Clamped after the layer has left its old place, so the index counts the siblings without it;
    // the size_t(-1) from addSublayer() becomes the end.
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + index, layer);
    layer->m_superlayer = this;
}

void Layer::insertSublayerAbove(const Ref<Layer>& layer, const Layer* sibling)
{
    checkThread();
    Ref<Layer> keep = layer;
    // Taken out before the sibling is looked up, so that the index is right for the shortened
    // list. Moving A above B in A, B, C finds B at 0 and inserts at 1, giving B, A, C; with A
    // still in place the index would be 2 and A would end up above C.
    if (layer && layer->m_superlayer == this)
        detach(layer.get());
    for (size_t i = 0; i < m_sublayers.size(); ++i)
        if (m_sublayers[i].get() == sibling)
            return insertSublayerAtIndex(layer, i + 1);
    addSublayer(layer);
}

void Layer::insertSublayerBelow(const Ref<Layer>& layer, const Layer* sibling)
{
    checkThread();
    Ref<Layer> keep = layer;
    if (layer && layer->m_superlayer == this)
        detach(layer.get());
    for (size_t i = 0; i < m_sublayers.size(); ++i)
        if (m_sublayers[i].get() == sibling)
            return insertSublayerAtIndex(layer, i);
    insertSublayerAtIndex(layer, 0);
}

void Layer::removeFromSuperlayer()
{
    checkThread();
    if (!m_superlayer)
        return;
    // The superlayer may hold the last reference, and this layer's pointer is still written after
    // it lets go.
    Ref<Object> keep = shared_from_this();
    if (m_superlayer->m_mask.get() == this)
    {
        m_superlayer->m_mask.reset();
        m_superlayer = nullptr;
        return;
    }
    m_superlayer->detach(this);
}

Value Layer::valueForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? Value() : it->second;
}

void Layer::setNeedsDisplay()
{
    checkThread();
    m_dirty = pg::Rect{m_bounds.x, m_bounds.y, std::max(m_bounds.w, 1e-9), std::max(m_bounds.h, 1e-9)};
}

void Layer::setNeedsDisplayInRect(const pg::Rect& r)
{
    checkThread();
    m_dirty = rectUnion(m_dirty, rectIntersection(r, m_bounds));
}

void Layer::drawInContext(pg::Context& context)
{
    if (!m_delegate || !m_delegate->drawLayer(*this, context))
        m_defaultDrawHit = true;
}

void Layer::displayIfNeeded(double scale)
{
    checkThread();
    if (!(scale > 0))
        scale = m_contentsScale;
    if (m_drawsNothing)
    {
        m_dirty = pg::Rect{};
        return;
    }
    const double pw = std::ceil(m_bounds.w * scale - 1e-9), ph = std::ceil(m_bounds.h * scale - 1e-9);
    if (!(pw >= 1 && ph >= 1) || pw > pg::kMaxImageSide || ph > pg::kMaxImageSide)
    {
        m_backing.reset();
        m_drawn.reset();
        m_dirty = pg::Rect{};
        return;
    }
    // A new size or scale needs a new bitmap and a full drawing; otherwise the old bitmap is kept
    // and just the dirty part is cleared and drawn again.
    const bool fresh = !m_backing || m_backing->width() != int(pw) || m_backing->height() != int(ph) ||
                       m_drawnScale != scale;
    if (!fresh && rectIsEmpty(m_dirty))
        return;
    if (fresh)
    {
        m_backing = pg::Context::createBitmap(int(pw), int(ph));
        m_drawnScale = scale;
        m_dirty = m_bounds;
        if (!m_backing)
        {
            m_drawn.reset();
            return;
        }
    }
    pg::Context& c = *m_backing;
    c.save();
    // Turns the y axis to point down and puts the bounds' origin at the top left: in a bitmap 40
    // pixels high at scale 2, the bounds' top lands at 40 and a point 20 below it at 0.
    c.translateCTM(0, ph);
    c.scaleCTM(scale, -scale);
    c.translateCTM(-m_bounds.x, -m_bounds.y);
    c.clipToRect(m_dirty);
    if (!fresh)
        c.clearRect(m_dirty);
    // Emptied before drawing, so a mark made while drawing lasts until the next call.
    m_dirty = pg::Rect{};
    m_defaultDrawHit = false;
    pg::pushContext(&c);
    drawInContext(c);
    pg::popContext();
    c.restore();
    // Decided on a fresh bitmap only, since an older one may still show earlier drawing.
    if (m_defaultDrawHit && fresh)
    {
        // Nothing of its own to draw: no backing store, ever.
        m_drawsNothing = true;
        m_backing.reset();
        m_drawn.reset();
        return;
    }
    // The cache is shown straight from the backing store: a copy per
    // drawing (allocated, cleared, copied) took a fifth of a full redraw.
    c.flush();
    if (fresh || !m_drawn)
        m_drawn = c.livePixels();
}

// The anchor goes to the origin, then the transform applies, then the position, so the layer turns
// and scales about its anchor. With bounds 100 x 50 from (0, 0), anchor (0.5, 0.5), position (60,
// 45) and no transform, the corner (0, 0) goes to (-50, -25) and then to (10, 20).
pg::Affine Layer::affineToSuperlayer() const
{
    const double ax = m_bounds.x + m_anchor.x * m_bounds.w, ay = m_bounds.y + m_anchor.y * m_bounds.h;
    return pg::Affine::translation(-ax, -ay).then(m_transform).then(pg::Affine::translation(m_position.x, m_position.y));
}

pg::Affine Layer::affineToRootSpace() const
{
    pg::Affine m = affineToSuperlayer();
    for (const Layer* l = m_superlayer; l; l = l->m_superlayer)
        m = m.then(l->affineToSuperlayer());
    return m;
}

// Goes up to the space around the root and down again, so both layers must be in the same tree;
// null stops in that root space.
pg::Affine Layer::affineTo(const Layer* to) const
{
    checkThread();
    pg::Affine m = affineToRootSpace();
    if (to)
    {
        pg::Affine inv;
        invert(to->affineToRootSpace(), inv);
        m = m.then(inv);
    }
    return m;
}

pg::Point Layer::convertPointTo(pg::Point p, const Layer* to) const
{
    return affineTo(to).apply(p);
}

pg::Point Layer::convertPointFrom(pg::Point p, const Layer* from) const
{
    pg::Affine m = from ? from->affineTo(this) : affineTo(nullptr), inv;
    if (from)
        return m.apply(p);
    invert(m, inv);
    return inv.apply(p);
}

pg::Rect Layer::convertRectTo(const pg::Rect& r, const Layer* to) const
{
    return applyToRect(affineTo(to), r);
}

void Layer::renderInContext(pg::Context& context)
{
    checkThread();
    context.save();
    // render() applies the step to the superlayer, so undoing it first makes the context's
    // coordinates the layer's own, as long as no animation moves the layer.
    pg::Affine inv;
    invert(affineToSuperlayer(), inv);
    context.concatCTM(inv);
    render(context, m_contentsScale);
    context.restore();
}

void Layer::renderSublayers(pg::Context& context, double scale)
{
    const std::vector<Ref<Layer>> subs = m_sublayers;
    for (const auto& l : subs)
        l->render(context, scale);
}

void Layer::render(pg::Context& context, double scale)
{
    // Drawn as shown: the model values with running animations applied.
    pg::Rect bounds = m_bounds;
    pg::Point position = m_position;
    pg::Affine transform = m_transform;
    double opacity = m_opacity;
    Color background = m_background;
    if (!m_animations.empty())
    {
        bounds = presentationValue("bounds").rect();
        position = presentationValue("position").point();
        transform = presentationValue("transform").affine();
        opacity = std::min(1.0, std::max(0.0, presentationValue("opacity").number()));
        background = presentationValue("backgroundColor").color();
    }
    if (m_hidden || opacity < kMinVisibleOpacity)
        return;
    RenderWalk walk(context.cairo());
    context.save();
    const double ax = bounds.x + m_anchor.x * bounds.w, ay = bounds.y + m_anchor.y * bounds.h;
    context.concatCTM(
        pg::Affine::translation(-ax, -ay).then(transform).then(pg::Affine::translation(position.x, position.y)));
    // Opacity and mask have to act on the finished picture: as a group, overlapping sublayers fade
    // as one instead of showing through each other, and the mask cuts just this layer's pixels.
    const bool group = opacity < 1 || m_mask;
    if (group)
    {
        context.setAlpha(context.alpha() * opacity);
        context.beginTransparencyLayer();
    }
    if (m_shadowOpacity * m_shadowColor.a > 0)
        renderShadowed(context, scale, bounds, background);
    else
        drawContent(context, scale, bounds, background);
    if (group)
        context.endTransparencyLayer();
    context.restore();
}

void Layer::drawContent(pg::Context& context, double scale, const pg::Rect& bounds, const Color& background)
{
    if (m_masksToBounds)
        context.clipToRect(bounds);
    if (background.a > 0)
    {
        context.setFillColor(background.rgba());
        context.fillRect(bounds);
    }
    if (m_contents)
        drawBitmapUpright(context, bounds, m_contents.get());
    else
    {
        displayIfNeeded(scale);
        if (m_drawn)
            drawBitmapUpright(context, bounds, m_drawn.get());
    }
    renderSublayers(context, scale);
    if (m_mask)
    {
        // Keep the group's pixels where the mask covers them.
        cairo_t* cr = context.cairo();
        cairo_push_group(cr);
        context.save();
        m_mask->render(context, scale);
        context.restore();
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_save(cr);
        // The source is tied to the transform in force at this call, so the matrix can be reset
        // afterwards without moving the mask. DEST_IN multiplies what is already drawn by the
        // mask's alpha, clearing it where the mask is empty.
        cairo_set_source(cr, mask); // placed by the current transform
        cairo_identity_matrix(cr);
        cairo_reset_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(mask);
    }
}

// Grows box by the bounds of this layer and of its sublayers that are not hidden, as animated.
// Masking to bounds ends the descent, as nothing below can show outside.
bool Layer::addShownBox(const pg::Affine& toDevice, pg::Rect& box) const
{
    box = rectUnion(box, applyToRect(toDevice, m_animations.empty() ? m_bounds : presentationValue("bounds").rect()));
    if (m_masksToBounds)
        return true;
    for (const auto& l : m_sublayers)
    {
        if (l->m_hidden)
            continue;
        pg::Rect b = l->m_bounds;
        pg::Point position = l->m_position;
        pg::Affine transform = l->m_transform;
        if (!l->m_animations.empty())
        {
            b = l->presentationValue("bounds").rect();
            position = l->presentationValue("position").point();
            transform = l->presentationValue("transform").affine();
        }
        const double ax = b.x + l->m_anchor.x * b.w, ay = b.y + l->m_anchor.y * b.h;
        const pg::Affine toSuper =
            pg::Affine::translation(-ax, -ay).then(transform).then(pg::Affine::translation(position.x, position.y));
        if (!l->addShownBox(toSuper.then(toDevice), box))
            return false;
    }
    return true;
}

void Layer::renderShadowed(pg::Context& context, double scale, const pg::Rect& bounds, const Color& background)
{
    // Offset and blur in device pixels, from the screen's points.
    const cairo_matrix_t& m = g_walkSpace;
    // The translation is left out, as these are distances. At a plain scale of 2, an offset of (0,
    // 3) is 6 pixels, and a radius of 6 gives a sigma of 6 / 2 x 2 = 6; the square root of the
    // determinant is the mean scale.
    const double dx = m.xx * m_shadowOffset.w + m.xy * m_shadowOffset.h;
    const double dy = m.yx * m_shadowOffset.w + m.yy * m_shadowOffset.h;
    const double sigma = std::min(512.0, m_shadowRadius / 2 * std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx)));
    // The whole content is drawn, unclipped, into a bitmap of its own that
    // covers the clip and as far around it as content can lie whose shadow
    // falls inside (less where the layer draws nothing); then the shadow and
    // the content over it are painted at the alpha the layer draws at,
    // under the clip.
    cairo_t* cr = context.cairo();
    double x1, y1, x2, y2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    // With those numbers 0 + 6 + 18 + 1 = 25 pixels on each side; three sigmas hold nearly all of
    // a Gaussian blur.
    const double reach = std::ceil(std::fabs(dx) + std::fabs(dy) + 3 * sigma + 1);
    x1 -= reach;
    y1 -= reach;
    x2 += reach;
    y2 += reach;
    // Within that, only around what the layer draws, with room for the
    // blur's spread.
    cairo_matrix_t at;
    cairo_get_matrix(cr, &at);
    pg::Rect shown;
    if (addShownBox(pg::Affine{at.xx, at.yx, at.xy, at.yy, at.x0, at.y0}, shown) && !rectIsEmpty(shown))
    {
        const double grow = std::ceil(3 * sigma) + 2;
        x1 = std::max(x1, shown.x - grow);
        y1 = std::max(y1, shown.y - grow);
        x2 = std::min(x2, shown.x + shown.w + grow);
        y2 = std::min(y2, shown.y + shown.h + grow);
    }
    const double left = std::floor(x1), top = std::floor(y1);
    const double w = std::ceil(x2) - left, h = std::ceil(y2) - top;
    std::unique_ptr<pg::Context> content;
    const bool fits = w >= 1 && h >= 1 && w <= pg::kMaxImageSide && h <= pg::kMaxImageSide &&
                      g_shadowPixels + size_t(w) * size_t(h) <= kShadowPixelBudget;
    if (fits)
        content = pg::Context::createBitmap(int(w), int(h));
    if (!content)
    {
        // Nothing drawn reaches the clip; or, without the memory, no shadow.
        if (w >= 1 && h >= 1)
            drawContent(context, scale, bounds, background);
        return;
    }
    // Gives the pixels back on leaving the function; until then shadowed sublayers drawn below
    // find the budget smaller.
    struct Held
    {
        size_t pixels;
        ~Held() { g_shadowPixels -= pixels; }
    } held{size_t(w) * size_t(h)};
    g_shadowPixels += held.pixels;
    // The same transform, moved so that device pixel (left, top) becomes the bitmap's (0, 0).
    at.x0 -= left;
    at.y0 -= top;
    cairo_set_matrix(content->cairo(), &at);
    drawContent(*content, scale, bounds, background);
    content->flush();
    cairo_surface_t* drawn = cairo_get_target(content->cairo());
    const pg::Rgba tint{m_shadowColor.r, m_shadowColor.g, m_shadowColor.b, m_shadowColor.a * m_shadowOpacity};
    cairo_surface_t* shadow = pg::createShadowSurface(drawn, sigma, tint);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (shadow)
    {
        cairo_set_source_surface(cr, shadow, left + dx, top + dy);
        cairo_paint_with_alpha(cr, context.alpha());
        cairo_surface_destroy(shadow);
    }
    cairo_set_source_surface(cr, drawn, left, top);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
}

// Repeats the sublayers only; the background and the layer's own drawing come once. m gains the
// instance transform after each copy, so a shift of (30, 0) with a count of 3 puts the copies at
// 0, 30 and 60. A count of zero or less draws none.
void ReplicatorLayer::renderSublayers(pg::Context& context, double scale)
{
    pg::Affine m;
    for (int i = 0; i < instanceCount(); ++i)
    {
        context.save();
        context.concatCTM(m);
        Layer::renderSublayers(context, scale);
        context.restore();
        m = m_instanceTransform.then(m);
    }
}

} // namespace pf
