#include "platform/ui/PfAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace pf {

namespace {
// The default length of an animation and of a layer's implicit one.
constexpr double kDefaultDuration = 0.25;
} // namespace

AnimationValue AnimationValue::of(double x)
{
    AnimationValue a;
    a.count = 1;
    a.v[0] = x;
    return a;
}

AnimationValue AnimationValue::of(pg::Point p)
{
    AnimationValue a;
    a.count = 2;
    a.v[0] = p.x;
    a.v[1] = p.y;
    return a;
}

AnimationValue AnimationValue::of(const pg::Rect& r)
{
    AnimationValue a;
    a.count = 4;
    a.v[0] = r.x;
    a.v[1] = r.y;
    a.v[2] = r.w;
    a.v[3] = r.h;
    return a;
}

AnimationValue AnimationValue::of(const pg::Affine& m)
{
    AnimationValue a;
    a.count = 6;
    const double v[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    std::copy(v, v + 6, a.v);
    return a;
}

AnimationValue AnimationValue::of(const Color& c)
{
    AnimationValue a;
    a.count = 4;
    a.v[0] = c.r;
    a.v[1] = c.g;
    a.v[2] = c.b;
    a.v[3] = c.a;
    return a;
}

TimingFunction TimingFunction::named(Name name)
{
    switch (name)
    {
    case Name::Linear: return withControlPoints(0, 0, 1, 1);
    case Name::EaseIn: return withControlPoints(0.42, 0, 1, 1);
    case Name::EaseOut: return withControlPoints(0, 0, 0.58, 1);
    case Name::EaseInEaseOut: return withControlPoints(0.42, 0, 0.58, 1);
    }
    return TimingFunction();
}

TimingFunction TimingFunction::withControlPoints(double x1, double y1, double x2, double y2)
{
    TimingFunction f;
    // x must grow from 0 to 1 for the curve to be a function of time.
    f.m_x1 = std::min(1.0, std::max(0.0, x1));
    f.m_x2 = std::min(1.0, std::max(0.0, x2));
    f.m_y1 = std::isfinite(y1) ? y1 : 0;
    f.m_y2 = std::isfinite(y2) ? y2 : 1;
    return f;
}

namespace {
double bezier(double p1, double p2, double s)
{
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
double bezierSlope(double p1, double p2, double s)
{
    const double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}
} // namespace

double TimingFunction::valueAt(double t) const
{
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    if (m_x1 == m_y1 && m_x2 == m_y2)
        return t; // a straight line
    // The curve's parameter whose x is t: Newton's steps, bisection when a
    // step leaves the interval or the slope vanishes.
    double s = t, lo = 0, hi = 1;
    for (int i = 0; i < 50; ++i)
    {
        const double x = bezier(m_x1, m_x2, s) - t;
        if (std::fabs(x) < 1e-12)
            break;
        if (x > 0)
            hi = s;
        else
            lo = s;
        const double slope = bezierSlope(m_x1, m_x2, s);
        double next = slope > 1e-9 ? s - x / slope : (lo + hi) / 2;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2;
        s = next;
    }
    return bezier(m_y1, m_y2, s);
}

Value Animation::valueForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? Value() : it->second;
}

void Animation::copyInto(Animation& o) const
{
    o.m_duration = m_duration;
    o.m_beginTime = m_beginTime;
    o.m_timing = m_timing;
    o.m_repeatCount = m_repeatCount;
    o.m_autoreverses = m_autoreverses;
    o.m_fillMode = m_fillMode;
    o.m_removedOnCompletion = m_removedOnCompletion;
    o.m_delegate = m_delegate;
    o.m_values = m_values;
    o.m_onStop = m_onStop;
}

double Animation::activeDuration() const
{
    const double d = m_duration > 0 ? m_duration : kDefaultDuration;
    const double cycle = d * (m_autoreverses ? 2 : 1);
    const double repeats = m_repeatCount > 0 ? m_repeatCount : 1;
    if (std::isinf(repeats))
        return std::numeric_limits<double>::infinity();
    return cycle * repeats;
}

namespace {
// The time within the current repeat, folded back by autoreversing, from 0
// to the duration; false where the animation has no effect.
bool iterationTime(const Animation& a, double local, double& out)
{
    const double d = a.duration() > 0 ? a.duration() : kDefaultDuration;
    const double cycle = d * (a.autoreverses() ? 2 : 1);
    const double active = a.activeDuration();
    const Animation::FillMode fill = a.fillMode();
    double t = local;
    if (!(local >= 0))
    {
        if (fill != Animation::FillMode::Backwards && fill != Animation::FillMode::Both)
            return false;
        t = 0;
    }
    double iter;
    if (t >= active)
    {
        if (fill != Animation::FillMode::Forwards && fill != Animation::FillMode::Both)
            return false;
        const double repeats = a.repeatCount() > 0 ? a.repeatCount() : 1;
        const double fraction = repeats - std::floor(repeats);
        iter = fraction > 0 ? fraction * cycle : cycle;
    }
    else
        iter = std::fmod(t, cycle);
    if (iter > d)
        iter = 2 * d - iter;
    out = std::min(d, std::max(0.0, iter));
    return true;
}
} // namespace

bool Animation::progressAt(double local, double& progress) const
{
    double t;
    if (!iterationTime(*this, local, t))
        return false;
    const double d = m_duration > 0 ? m_duration : kDefaultDuration;
    progress = m_timing.valueAt(t / d);
    return true;
}

Ref<BasicAnimation> BasicAnimation::withKeyPath(const std::string& keyPath)
{
    Ref<BasicAnimation> a = make<BasicAnimation>();
    a->m_keyPath = keyPath;
    return a;
}

Ref<Animation> BasicAnimation::copy() const
{
    Ref<BasicAnimation> a = make<BasicAnimation>();
    copyInto(*a);
    a->m_keyPath = m_keyPath;
    a->m_from = m_from;
    a->m_to = m_to;
    a->m_by = m_by;
    a->m_hasFrom = m_hasFrom;
    a->m_hasTo = m_hasTo;
    a->m_hasBy = m_hasBy;
    return a;
}

void BasicAnimation::apply(const std::string& key, double local, AnimationValue& value,
                           const AnimationValue& model) const
{
    if (key != m_keyPath)
        return;
    double p;
    if (!progressAt(local, p))
        return;
    const int n = model.count;
    AnimationValue from = value, to = model;
    auto sum = [n](const AnimationValue& a, const AnimationValue& b, double sign) {
        AnimationValue r = a;
        r.count = n;
        for (int i = 0; i < n; ++i)
            r.v[i] = a.v[i] + sign * b.v[i];
        return r;
    };
    if (m_hasFrom && m_hasTo)
        from = m_from, to = m_to;
    else if (m_hasFrom && m_hasBy)
        from = m_from, to = sum(m_from, m_by, 1);
    else if (m_hasBy && m_hasTo)
        from = sum(m_to, m_by, -1), to = m_to;
    else if (m_hasFrom)
        from = m_from;
    else if (m_hasTo)
        to = m_to;
    else if (m_hasBy)
        to = sum(value, m_by, 1);
    value.count = n;
    for (int i = 0; i < n; ++i)
        value.v[i] = from.v[i] + (to.v[i] - from.v[i]) * p;
}

Ref<Animation> AnimationGroup::copy() const
{
    Ref<AnimationGroup> g = make<AnimationGroup>();
    copyInto(*g);
    for (const auto& a : m_animations)
        if (a)
        {
            // An animation without a duration of its own runs the group's.
            Ref<Animation> c = a->copy();
            if (c->duration() == 0)
                c->setDuration(duration());
            g->m_animations.push_back(c);
        }
    return g;
}

bool AnimationGroup::animates(const std::string& key) const
{
    for (const auto& a : m_animations)
        if (a && a->animates(key))
            return true;
    return false;
}

void AnimationGroup::apply(const std::string& key, double local, AnimationValue& value,
                           const AnimationValue& model) const
{
    double t;
    if (!iterationTime(*this, local, t))
        return;
    // The group's timing curve paces its animations' clock.
    const double d = duration() > 0 ? duration() : kDefaultDuration;
    const double share = t / d, paced = timingFunction().valueAt(share);
    if (paced != share)
        t = paced * d;
    for (const auto& a : m_animations)
        if (a && a->animates(key))
            a->apply(key, t - a->beginTime(), value, model);
}

Ref<KeyframeAnimation> KeyframeAnimation::withKeyPath(const std::string& keyPath)
{
    Ref<KeyframeAnimation> a = make<KeyframeAnimation>();
    a->m_keyPath = keyPath;
    return a;
}

Ref<Animation> KeyframeAnimation::copy() const
{
    Ref<KeyframeAnimation> a = make<KeyframeAnimation>();
    copyInto(*a);
    a->m_keyPath = m_keyPath;
    a->m_values = m_values;
    a->m_keyTimes = m_keyTimes;
    a->m_timings = m_timings;
    return a;
}

void KeyframeAnimation::apply(const std::string& key, double local, AnimationValue& value,
                              const AnimationValue& model) const
{
    if (key != m_keyPath || m_values.empty())
        return;
    double t;
    if (!iterationTime(*this, local, t))
        return;
    const double d = duration() > 0 ? duration() : kDefaultDuration;
    const double share = std::min(1.0, std::max(0.0, t / d));
    const size_t n = m_values.size();
    size_t seg = 0;
    double begin = 0, end = 1;
    if (n > 1)
    {
        const bool given = m_keyTimes.size() == n;
        auto timeOf = [&](size_t i) { return given ? m_keyTimes[i] : double(i) / double(n - 1); };
        seg = n - 2;
        for (size_t i = 0; i + 1 < n; ++i)
            if (share < timeOf(i + 1))
            {
                seg = i;
                break;
            }
        begin = timeOf(seg);
        end = timeOf(seg + 1);
    }
    const AnimationValue& a = m_values[seg];
    const AnimationValue& b = m_values[n > 1 ? seg + 1 : 0];
    double local01 = end > begin ? (share - begin) / (end - begin) : 1;
    local01 = std::min(1.0, std::max(0.0, local01));
    const TimingFunction& f = seg < m_timings.size() ? m_timings[seg] : timingFunction();
    const double p = f.valueAt(local01);
    const int count = model.count;
    value.count = count;
    for (int i = 0; i < count; ++i)
        value.v[i] = a.v[i] + (b.v[i] - a.v[i]) * p;
}

namespace {
struct TransactionFrame
{
    bool disableSet = false;
    bool disable = false;
    double duration = 0;
    std::function<void()> completion;
    int pending = 0;
    bool committed = false;
};
std::vector<std::shared_ptr<TransactionFrame>>& frames()
{
    static std::vector<std::shared_ptr<TransactionFrame>> list;
    return list;
}
void completeIfDone(const std::shared_ptr<TransactionFrame>& f)
{
    if (f->committed && f->pending == 0 && f->completion)
    {
        std::function<void()> fn;
        fn.swap(f->completion);
        fn();
    }
}
} // namespace

void Transaction::begin()
{
    frames().push_back(std::make_shared<TransactionFrame>());
}

void Transaction::commit()
{
    if (frames().empty())
        return;
    std::shared_ptr<TransactionFrame> f = frames().back();
    frames().pop_back();
    f->committed = true;
    completeIfDone(f);
}

bool Transaction::disableActions()
{
    for (auto it = frames().rbegin(); it != frames().rend(); ++it)
        if ((*it)->disableSet)
            return (*it)->disable;
    return false;
}

void Transaction::setDisableActions(bool d)
{
    if (frames().empty())
        return;
    frames().back()->disableSet = true;
    frames().back()->disable = d;
}

double Transaction::animationDuration()
{
    for (auto it = frames().rbegin(); it != frames().rend(); ++it)
        if ((*it)->duration > 0)
            return (*it)->duration;
    return kDefaultDuration;
}

void Transaction::setAnimationDuration(double d)
{
    if (!frames().empty() && d > 0 && d < 1e9)
        frames().back()->duration = d;
}

void Transaction::setCompletionBlock(std::function<void()> fn)
{
    if (!frames().empty())
        frames().back()->completion = std::move(fn);
}

void Transaction::animationAdded(Animation& animation)
{
    for (const auto& f : frames())
    {
        if (!f->completion)
            continue;
        ++f->pending;
        std::function<void(bool)> before = animation.m_onStop;
        std::shared_ptr<TransactionFrame> frame = f;
        animation.m_onStop = [before, frame](bool finished) {
            if (before)
                before(finished);
            --frame->pending;
            completeIfDone(frame);
        };
    }
}

} // namespace pf
