#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"
#include "platform/ui/PfColor.h"

namespace pf {

class Animation;
class Timer;

// A value of an animatable layer property as numbers: position (x, y),
// bounds (x, y, w, h), opacity, transform (a, b, c, d, tx, ty) and
// background colour (r, g, b, a). Animations interpolate it number by
// number.
struct AnimationValue
{
    int count = 0;
    double v[6] = {0, 0, 0, 0, 0, 0};
    static AnimationValue of(double x);
    static AnimationValue of(pg::Point p);
    static AnimationValue of(const pg::Rect& r);
    static AnimationValue of(const pg::Affine& m);
    static AnimationValue of(const Color& c);
    double number() const { return v[0]; }
    pg::Point point() const { return pg::Point{v[0], v[1]}; }
    pg::Rect rect() const { return pg::Rect{v[0], v[1], v[2], v[3]}; }
    pg::Affine affine() const { return pg::Affine{v[0], v[1], v[2], v[3], v[4], v[5]}; }
    Color color() const { return Color{v[0], v[1], v[2], v[3]}; }
};

// The pace of an animation: a cubic Bézier from (0, 0) to (1, 1) through
// two control points, mapping the share of time elapsed to the share of
// the change made.
class TimingFunction
{
public:
    enum class Name
    {
        Linear,
        EaseIn,
        EaseOut,
        EaseInEaseOut,
    };
    TimingFunction() = default;
    static TimingFunction named(Name name);
    static TimingFunction withControlPoints(double x1, double y1, double x2, double y2);
    double valueAt(double t) const;

private:
    double m_x1 = 0, m_y1 = 0, m_x2 = 1, m_y2 = 1; // linear
};

class AnimationDelegate
{
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(Animation& animation) { (void)animation; }
    virtual void animationDidStopFinished(Animation& animation, bool finished)
    {
        (void)animation;
        (void)finished;
    }
};

// An animation of layer properties on the clock. A layer keeps a copy of
// the animation added under a key; the copy's delegate hears its start and
// its stop (finished when it ran to its end, not when replaced under its
// key or removed).
class Animation : public Object
{
public:
    enum class FillMode
    {
        Removed,
        Forwards,
        Backwards,
        Both,
    };
    // 0: 0.25 s.
    double duration() const { return m_duration; }
    void setDuration(double d) { m_duration = d > 0 && d < 1e9 ? d : 0; }
    // The clock's time it starts at; 0: when it is added.
    double beginTime() const { return m_beginTime; }
    void setBeginTime(double t) { m_beginTime = t; }
    const TimingFunction& timingFunction() const { return m_timing; }
    void setTimingFunction(const TimingFunction& f) { m_timing = f; }
    // 0 and 1 run it once; infinity repeats it for ever.
    double repeatCount() const { return m_repeatCount; }
    void setRepeatCount(double n) { m_repeatCount = n > 0 ? n : 0; }
    bool autoreverses() const { return m_autoreverses; }
    void setAutoreverses(bool a) { m_autoreverses = a; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode f) { m_fillMode = f; }
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool r) { m_removedOnCompletion = r; }
    // Retained, as long as the animation is.
    const Ref<AnimationDelegate>& delegate() const { return m_delegate; }
    void setDelegate(const Ref<AnimationDelegate>& d) { m_delegate = d; }
    void setValueForKey(const std::string& key, const Value& v) { m_values[key] = v; }
    Value valueForKey(const std::string& key) const;

    virtual Ref<Animation> copy() const = 0;
    // Whether it changes the property.
    virtual bool animates(const std::string& key) const = 0;
    // Changes `value` (the property's value beneath this animation) as it
    // stands `local` seconds after the start; `model` is the layer's own.
    virtual void apply(const std::string& key, double local, AnimationValue& value,
                       const AnimationValue& model) const = 0;

    // Seconds from the start to the end of the last repeat (infinite for
    // ever).
    double activeDuration() const;
    // The share of the change (timing function applied) at `local`
    // seconds; false where the animation has no effect (before or after
    // its run, as its fill mode says).
    bool progressAt(double local, double& progress) const;

    // Used by the layer: the absolute start, and the one-time stop.
    double m_start = 0;
    bool m_started = false;
    bool m_stopped = false;
    std::function<void(bool finished)> m_onStop;
    Ref<Timer> m_endTimer;

protected:
    void copyInto(Animation& other) const;

private:
    double m_duration = 0;
    double m_beginTime = 0;
    TimingFunction m_timing;
    double m_repeatCount = 0;
    bool m_autoreverses = false;
    FillMode m_fillMode = FillMode::Removed;
    bool m_removedOnCompletion = true;
    Ref<AnimationDelegate> m_delegate;
    std::map<std::string, Value> m_values;
};

// One property, from a value to a value: with from and to, between them;
// from and by, from to from + by; by and to, from to - by to to; from
// alone, from to the layer's value; to alone, from the value beneath to to;
// by alone, from the value beneath to it plus by.
class BasicAnimation : public Animation
{
public:
    static Ref<BasicAnimation> withKeyPath(const std::string& keyPath);
    const std::string& keyPath() const { return m_keyPath; }
    void setKeyPath(const std::string& k) { m_keyPath = k; }
    void setFromValue(const AnimationValue& v) { m_from = v; m_hasFrom = true; }
    void setToValue(const AnimationValue& v) { m_to = v; m_hasTo = true; }
    void setByValue(const AnimationValue& v) { m_by = v; m_hasBy = true; }
    bool hasFromValue() const { return m_hasFrom; }
    const AnimationValue& fromValue() const { return m_from; }

    Ref<Animation> copy() const override;
    bool animates(const std::string& key) const override { return key == m_keyPath; }
    void apply(const std::string& key, double local, AnimationValue& value,
               const AnimationValue& model) const override;

private:
    std::string m_keyPath;
    AnimationValue m_from, m_to, m_by;
    bool m_hasFrom = false, m_hasTo = false, m_hasBy = false;
};

// Animations run together on the group's clock: each one's begin time is
// from the group's start; the group's duration cuts them off.
class AnimationGroup : public Animation
{
public:
    static Ref<AnimationGroup> create() { return make<AnimationGroup>(); }
    const std::vector<Ref<Animation>>& animations() const { return m_animations; }
    void setAnimations(std::vector<Ref<Animation>> a) { m_animations = std::move(a); }

    Ref<Animation> copy() const override;
    bool animates(const std::string& key) const override;
    void apply(const std::string& key, double local, AnimationValue& value,
               const AnimationValue& model) const override;

private:
    std::vector<Ref<Animation>> m_animations;
};

// One property through a list of values: the values are reached at key
// times (shares of the duration; evenly spaced when not given), each
// segment paced by its own timing function (the animation's own when none
// is given for it).
class KeyframeAnimation : public Animation
{
public:
    static Ref<KeyframeAnimation> withKeyPath(const std::string& keyPath);
    const std::string& keyPath() const { return m_keyPath; }
    const std::vector<AnimationValue>& values() const { return m_values; }
    void setValues(std::vector<AnimationValue> v) { m_values = std::move(v); }
    void setKeyTimes(std::vector<double> t) { m_keyTimes = std::move(t); }
    void setTimingFunctions(std::vector<TimingFunction> f) { m_timings = std::move(f); }

    Ref<Animation> copy() const override;
    bool animates(const std::string& key) const override { return key == m_keyPath; }
    void apply(const std::string& key, double local, AnimationValue& value,
               const AnimationValue& model) const override;

private:
    std::string m_keyPath;
    std::vector<AnimationValue> m_values;
    std::vector<double> m_keyTimes;
    std::vector<TimingFunction> m_timings;
};

// Groups property changes: whether layers that back no view animate them
// (disableActions), for how long, and what runs once every animation added
// inside has stopped. Transactions nest.
class Transaction
{
public:
    static void begin();
    static void commit();
    static bool disableActions();
    static void setDisableActions(bool d);
    // 0.25 s outside any transaction that sets it.
    static double animationDuration();
    static void setAnimationDuration(double d);
    static void setCompletionBlock(std::function<void()> fn);

    // Used by layers: an animation added while a transaction is open.
    static void animationAdded(Animation& animation);
};

} // namespace pf
