/*
 * Ties a finger to a recognizer of its own and passes that finger's moves and end to whoever
 * hooked it. A touch landing on a captured view reaches touchesBegan, where a free recognizer
 * captures it; the pool then records the pair and tops up the view's spares. Hooking is a
 * separate, later step: the pool looks up the recognizer by touch, and the recognizer tells the
 * delegate and enters Began. A captured touch that was not hooked is held in silence until it
 * ends. The pool's map and the recognizer's own touch change together, through captureTouch and
 * releaseTouch.
 */
#include "apps/kit/dragdrop/DragGestureRecognizer.h"

#include "platform/ui/PfEvent.h"
#include "platform/ui/PfView.h"

#include <algorithm>
#include <cstdio>

pf::Ref<DragGestureRecognizer> DragGestureRecognizer::createWithPool(DragGestureRecognizerPool* pool)
{
    pf::Ref<DragGestureRecognizer> r = pf::make<DragGestureRecognizer>(pool);
    r->setCancelsTouchesInView(true);
    r->setDelaysTouchesBegan(false);
    r->setDelaysTouchesEnded(false);
    // The recognizer is its own delegate, so it answers the simultaneity question below itself.
    // The delegate is a weak reference, as a strong one would make the object own itself.
    r->setDelegate(pf::Weak<pf::GestureRecognizerDelegate>(r));
    pf::Weak<DragGestureRecognizer> weak = r;
    r->addTarget(pf::Action(r, [](pf::Object& target, pf::Object*) {
        static_cast<DragGestureRecognizer&>(target).handleGestureRecognizer();
    }));
    return r;
}

bool DragGestureRecognizer::holds(const pf::TouchSet& touches) const
{
    pf::Touch* held = heldTouch();
    if (!held)
        return false;
    for (const pf::Ref<pf::Touch>& t : touches)
        if (t.get() == held)
            return true;
    return false;
}

// Takes the touch before telling the pool, because the pool counts held fingers at once and may
// add a new recognizer to the same view.
void DragGestureRecognizer::captureTouch(pf::Touch& touch)
{
    m_touch = std::static_pointer_cast<pf::Touch>(touch.shared_from_this());
    if (m_pool)
        m_pool->touchCapturedByRecognizer(touch, *this);
}

void DragGestureRecognizer::releaseTouch()
{
    // Locked before the reset: the pool needs the touch itself to find its entry. With no touch
    // held this does nothing, so a second release is harmless.
    pf::Ref<pf::Touch> t = m_touch.lock();
    m_touch.reset();
    if (t && m_pool)
        m_pool->touchReleasedByRecognizer(*t, *this);
}

void DragGestureRecognizer::hookTouch(const pf::Ref<TouchHookingDelegate>& delegate)
{
    pf::Ref<pf::Touch> t = m_touch.lock();
    if (!t || !delegate)
        return;
    // The delegate and the actions run by setState may drop the last outside reference to this
    // recognizer; keep holds it until the return.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    m_hookDelegate = delegate;
    delegate->touchHooked(*t);
    // Must be set before the change to Began, so that while the begin is under way other kinds of
    // recognizer are refused; handleGestureRecognizer clears it.
    m_doingBeganActions = true;
    // Recognized: the view's own handling of the finger is cancelled.
    setState(State::Began);
}

// Ends the hook but not the hold: m_touch and the pool's entry stay until the finger ends or reset
// runs, so the touch still counts as captured.
void DragGestureRecognizer::unhookTouch()
{
    pf::Ref<TouchHookingDelegate> d = m_hookDelegate.lock();
    pf::Ref<pf::Touch> t = m_touch.lock();
    if (d && t)
        d->touchCancelled(*t);
    m_hookDelegate.reset();
    setState(State::Cancelled);
}

void DragGestureRecognizer::handleGestureRecognizer()
{
    if (state() == State::Began)
        m_doingBeganActions = false;
}

void DragGestureRecognizer::touchesBegan(const pf::TouchSet& touches, pf::Event*)
{
    for (const pf::Ref<pf::Touch>& t : touches)
    {
        // One finger per recognizer: after the first touch of a set is captured, the rest are
        // ignored here. A touch that another recognizer has already captured is ignored too, which
        // leaves this one free.
        if (heldTouch() || (m_pool && m_pool->touchIsCaptured(*t)))
            ignoreTouch(*t);
        else
            captureTouch(*t);
    }
}

void DragGestureRecognizer::touchesMoved(const pf::TouchSet& touches, pf::Event*)
{
    if (!holds(touches))
        return;
    pf::Ref<TouchHookingDelegate> d = m_hookDelegate.lock();
    if (!d)
        return;
    pf::Ref<pf::Touch> t = m_touch.lock();
    d->touchMoved(*t);
    setState(State::Changed);
}

// Copies what it needs, empties the recognizer and changes state, and tells the delegate last. As
// the hook is already cleared, a reset during setState finds nobody to tell and cannot report the
// end a second time.
void DragGestureRecognizer::endHeld(bool cancelled)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    pf::Ref<TouchHookingDelegate> d = m_hookDelegate.lock();
    pf::Ref<pf::Touch> t = m_touch.lock();
    m_hookDelegate.reset();
    releaseTouch();
    setState(State::Cancelled);
    if (d && t)
    {
        if (cancelled)
            d->touchCancelled(*t);
        else
            d->touchEnded(*t);
    }
}

void DragGestureRecognizer::touchesEnded(const pf::TouchSet& touches, pf::Event*)
{
    if (holds(touches))
        endHeld(false);
}

void DragGestureRecognizer::touchesCancelled(const pf::TouchSet& touches, pf::Event*)
{
    if (holds(touches))
        endHeld(true);
}

// A hook still set here means that the finger went without an end or cancel being reported, so its
// delegate gets a cancel now.
void DragGestureRecognizer::reset()
{
    if (pf::Ref<TouchHookingDelegate> d = m_hookDelegate.lock())
    {
        m_hookDelegate.reset();
        if (pf::Ref<pf::Touch> t = m_touch.lock())
            d->touchCancelled(*t);
    }
    releaseTouch();
    m_doingBeganActions = false;
}

bool DragGestureRecognizer::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    pf::GestureRecognizer&, pf::GestureRecognizer& other)
{
    // Outside the begin, drags run beside anything. During it just other drag recognizers may,
    // which lets a second finger start its own drag.
    if (!m_doingBeganActions)
        return true;
    return dynamic_cast<DragGestureRecognizer*>(&other) != nullptr;
}

// Touches are joined by commas; an empty set gives "{  }" with two spaces. Entries longer than the
// buffer are cut by snprintf.
std::string DragGestureRecognizer::touchesDescription(const pf::TouchSet& touches)
{
    std::string s = "{ ";
    bool first = true;
    for (const pf::Ref<pf::Touch>& t : touches)
    {
        pf::View* v = t->view();
        const pg::Point p = t->locationInView(v);
        char buf[160];
        std::snprintf(buf, sizeof buf, "(%g, %g) -> %p:%s", p.x, p.y, static_cast<const void*>(v),
                      v ? v->className() : "nil");
        if (!first)
            s += ", ";
        s += buf;
        first = false;
    }
    return s + " }";
}

// The pool.

pf::Ref<DragGestureRecognizerPool> DragGestureRecognizerPool::create(const pg::Rect& frame, unsigned reservedCount)
{
    pf::Ref<DragGestureRecognizerPool> p = pf::make<DragGestureRecognizerPool>();
    p->m_views.push_back(pf::View::create(frame));
    p->m_reserved = reservedCount;
    p->reserveRecognizersForView(p->m_views.front().get());
    return p;
}

DragGestureRecognizerPool::~DragGestureRecognizerPool()
{
    // The recognizers outlive nothing of the pool's: their pool goes.
    for (const pf::Ref<DragGestureRecognizer>& r : m_recognizers)
        if (pf::View* v = r->view())
            v->removeGestureRecognizer(r.get());
}

std::vector<pf::View*> DragGestureRecognizerPool::innerViews() const
{
    std::vector<pf::View*> out;
    for (const pf::Ref<pf::View>& v : m_views)
        out.push_back(v.get());
    return out;
}

// Checks both directions, so that a view inside a captured one and a view around one are both
// refused; otherwise two sets of recognizers would compete for one finger.
bool DragGestureRecognizerPool::isViewAlreadyCaptured(const pf::View* view) const
{
    for (const pf::Ref<pf::View>& v : m_views)
        if (view->isDescendantOfView(v.get()) || v->isDescendantOfView(view))
            return true;
    return false;
}

void DragGestureRecognizerPool::captureTouchesInView(const pf::Ref<pf::View>& view)
{
    if (!view || isViewAlreadyCaptured(view.get()))
        return;
    m_views.push_back(view);
    reserveRecognizersForView(view.get());
}

void DragGestureRecognizerPool::stopCaptureTouchesInView(pf::View* view)
{
    auto it = std::find_if(m_views.begin(), m_views.end(), [view](const pf::Ref<pf::View>& v) { return v.get() == view; });
    if (it == m_views.end())
        return;
    pf::Ref<pf::View> keep = *it;
    // A copy, because the loop removes recognizers from the view. It also keeps drag alive after
    // its entry in m_recognizers is erased.
    const std::vector<pf::Ref<pf::GestureRecognizer>> attached = view->gestureRecognizers();
    for (const pf::Ref<pf::GestureRecognizer>& g : attached)
    {
        auto* drag = dynamic_cast<DragGestureRecognizer*>(g.get());
        if (!drag)
            continue;
        view->removeGestureRecognizer(drag);
        m_recognizers.erase(std::remove_if(m_recognizers.begin(), m_recognizers.end(),
                                           [drag](const pf::Ref<DragGestureRecognizer>& r) { return r.get() == drag; }),
                            m_recognizers.end());
    }
    m_views.erase(std::find(m_views.begin(), m_views.end(), keep));
}

unsigned DragGestureRecognizerPool::neededCountForView(const pf::View* view) const
{
    unsigned n = 0;
    for (const auto& entry : m_recognizerForTouch)
    {
        const pf::Touch* t = entry.first.objectAs<pf::Touch>();
        if (t && t->view() && t->view()->isDescendantOfView(view))
            ++n;
    }
    return n;
}

void DragGestureRecognizerPool::reserveRecognizersForView(pf::View* view)
{
    if (!view)
        return;
    // Signed arithmetic, since the difference can be negative. With 1 reserved, one recognizer and
    // one finger held, 1 - (1 - 1) adds one. With three recognizers and no fingers, 1 - 3 = -2
    // adds none; the surplus is kept for later fingers.
    const long needed = long(neededCountForView(view));
    long have = 0;
    for (const pf::Ref<DragGestureRecognizer>& r : m_recognizers)
        if (r->view() == view)
            ++have;
    const long create = long(m_reserved) - (have - needed);
    for (long i = 0; i < create; ++i)
    {
        pf::Ref<DragGestureRecognizer> r = DragGestureRecognizer::createWithPool(this);
        m_recognizers.push_back(r);
        view->addGestureRecognizer(r);
    }
}

bool DragGestureRecognizerPool::touchIsCaptured(const pf::Touch& touch) const
{
    return m_recognizerForTouch.count(ZVObjectRef(&touch)) != 0;
}

void DragGestureRecognizerPool::touchCapturedByRecognizer(pf::Touch& touch, DragGestureRecognizer& recognizer)
{
    // The entry comes first: the reserve below counts it as a finger held. In the other order the
    // recognizer just taken would still pass for a free one.
    m_recognizerForTouch[ZVObjectRef(&touch)] = &recognizer;
    reserveRecognizersForView(recognizer.view());
}

void DragGestureRecognizerPool::touchReleasedByRecognizer(pf::Touch& touch, DragGestureRecognizer&)
{
    m_recognizerForTouch.erase(ZVObjectRef(&touch));
}

void DragGestureRecognizerPool::hookTouch(pf::Touch& touch, const pf::Ref<TouchHookingDelegate>& delegate)
{
    auto it = m_recognizerForTouch.find(ZVObjectRef(&touch));
    if (it != m_recognizerForTouch.end())
        it->second->hookTouch(delegate);
}

void DragGestureRecognizerPool::unhookTouch(pf::Touch& touch)
{
    auto it = m_recognizerForTouch.find(ZVObjectRef(&touch));
    if (it != m_recognizerForTouch.end())
        it->second->unhookTouch();
}
