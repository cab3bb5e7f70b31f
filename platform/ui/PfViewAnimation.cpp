// The animation blocks of views: changes of a view's frame, bounds, centre,
// transform, alpha and background colour made inside a block animate its
// layer from the value before to the new one.
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace pf {

namespace {

// What a block's stop is told to: the delegate's selectors, the
// completion, and how many of its animations still run.
struct BlockRun
{
    std::string id;
    void* context = nullptr;
    Weak<Object> delegate;
    View::WillStart willStart;
    View::DidStop didStop;
    std::function<void(bool)> completion;
    // Raised by actionForLayer for an animation it hands out and lowered when that animation
    // stops. stopRun does nothing while it is above zero.
    int pending = 0;
    // Anded with the result of each animation, so a single one cut short makes the whole block
    // report false.
    bool finished = true;
    // Keeps animations that stop while the block is still open from ending the run before the
    // block is complete.
    bool committed = false;
    bool stopped = false;
};

struct Block
{
    double duration = 0.2;
    double delay = 0;
    View::AnimationCurve curve = View::AnimationCurve::EaseInOut;
    double repeatCount = 0;
    bool autoreverses = false;
    bool fromCurrentState = false;
    // Shared, because the block itself is dropped at commit while timers and the animations' stop
    // handlers still need the run.
    std::shared_ptr<BlockRun> run;
};

// A stack of the open blocks: blocks nest, and the setters and actionForLayer see only the
// innermost one, at the back.
std::vector<Block>& blocks()
{
    static std::vector<Block> list;
    return list;
}
bool g_enabled = true;

void stopRun(const std::shared_ptr<BlockRun>& run)
{
    // Called from several places, so it lets one call through: the first after the commit with no
    // animation left running.
    if (run->stopped || !run->committed || run->pending > 0)
        return;
    run->stopped = true;
    // The locked reference keeps the delegate alive during the call. If the delegate is gone, its
    // selector is skipped but the completion below still runs.
    if (run->didStop)
        if (Ref<Object> d = run->delegate.lock())
            run->didStop(*d, run->id, run->finished, run->context);
    if (run->completion)
    {
        // Taken out of the run before the call, so what the completion captured is released here
        // even if something still holds the run.
        std::function<void(bool)> fn;
        fn.swap(run->completion);
        fn(run->finished);
    }
}

TimingFunction curveFunction(View::AnimationCurve c)
{
    switch (c)
    {
    case View::AnimationCurve::EaseInOut: return TimingFunction::named(TimingFunction::Name::EaseInEaseOut);
    case View::AnimationCurve::EaseIn: return TimingFunction::named(TimingFunction::Name::EaseIn);
    case View::AnimationCurve::EaseOut: return TimingFunction::named(TimingFunction::Name::EaseOut);
    case View::AnimationCurve::Linear: return TimingFunction::named(TimingFunction::Name::Linear);
    }
    return TimingFunction();
}

Block* current()
{
    return blocks().empty() ? nullptr : &blocks().back();
}

} // namespace

void View::beginAnimations(const std::string& animationId, void* context)
{
    RunLoop::checkMainThread();
    Block b;
    b.run = std::make_shared<BlockRun>();
    b.run->id = animationId;
    b.run->context = context;
    blocks().push_back(b);
}

void View::commitAnimations()
{
    RunLoop::checkMainThread();
    if (blocks().empty())
        return;
    // The block is copied and popped before any callback runs, so a willStart that opens or
    // changes blocks cannot touch this one.
    Block b = blocks().back();
    blocks().pop_back();
    std::shared_ptr<BlockRun> run = b.run;
    run->committed = true;
    if (run->willStart)
    {
        // Heard when the block's animations start: after its delay.
        auto start = [run] {
            if (Ref<Object> d = run->delegate.lock())
                run->willStart(*d, run->id, run->context);
        };
        if (b.delay > 0)
            Timer::scheduled(b.delay, false, [start](Timer&) { start(); });
        else
            start();
    }
    if (run->pending == 0)
    {
        // Nothing animates: the stop is still heard when the block's time
        // is over (callers chain the next step on it); at once, on a later
        // turn, only for a block without time.
        const double cycle = b.duration * (b.autoreverses ? 2 : 1) * std::max(1.0, b.repeatCount);
        // A repeat count of 0 counts as one pass. With duration 0.2, autoreverse, 3 repeats and
        // delay 0.5, the cycle is 0.2 * 2 * 3 = 1.2 and the stop comes after 1.7 seconds. An
        // endless repeat has no finite cycle and gives 0, as do animations switched off.
        const double after = g_enabled && b.duration > 0 && std::isfinite(cycle) ? b.delay + cycle : 0;
        if (after > 0)
            Timer::scheduled(after, false, [run](Timer&) { stopRun(run); });
        else
            RunLoop::main().perform([run] { stopRun(run); });
        return;
    }
    stopRun(run);
}

void View::setAnimationDuration(double seconds)
{
    // NaN fails both comparisons and becomes 0 like a negative or huge value. With 0,
    // actionForLayer makes no animation and changes show at once.
    if (Block* b = current())
        b->duration = seconds > 0 && seconds < 1e9 ? seconds : 0;
}

void View::setAnimationDelay(double seconds)
{
    if (Block* b = current())
        b->delay = seconds > 0 && seconds < 1e9 ? seconds : 0;
}

void View::setAnimationCurve(AnimationCurve curve)
{
    if (Block* b = current())
        b->curve = curve;
}

void View::setAnimationRepeatCount(double count)
{
    if (Block* b = current())
        b->repeatCount = count > 0 ? count : 0;
}

void View::setAnimationRepeatAutoreverses(bool autoreverses)
{
    if (Block* b = current())
        b->autoreverses = autoreverses;
}

void View::setAnimationBeginsFromCurrentState(bool fromCurrent)
{
    if (Block* b = current())
        b->fromCurrentState = fromCurrent;
}

void View::setAnimationsEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool View::areAnimationsEnabled()
{
    return g_enabled;
}

void View::setAnimationDelegate(const Ref<Object>& delegate)
{
    if (Block* b = current())
        b->run->delegate = delegate;
}

void View::setAnimationWillStartSelector(WillStart selector)
{
    if (Block* b = current())
        b->run->willStart = std::move(selector);
}

void View::setAnimationDidStopSelector(DidStop selector)
{
    if (Block* b = current())
        b->run->didStop = std::move(selector);
}

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                   std::function<void(bool finished)> completion)
{
    beginAnimations("", nullptr);
    // This reference points into the vector and may dangle once animations() opens a nested block,
    // so all settings are written before that call.
    Block& b = blocks().back();
    b.duration = duration > 0 && duration < 1e9 ? duration : 0;
    b.delay = delay > 0 && delay < 1e9 ? delay : 0;
    // The curve sits in bits 16 and 17 of the options as a number from 0 to 3: options 0x20000
    // give 2.
    b.curve = AnimationCurve((options >> 16) & 3);
    if (options & AnimationOptionRepeat)
        b.repeatCount = std::numeric_limits<double>::infinity();
    b.autoreverses = (options & AnimationOptionAutoreverse) != 0;
    b.fromCurrentState = (options & AnimationOptionBeginFromCurrentState) != 0;
    b.run->completion = std::move(completion);
    if (animations)
        animations();
    commitAnimations();
}

// Returns true on every path; whether the change animates is told by action alone, which stays
// null outside a block, with animations off, without a duration or for a key not listed below.
bool View::actionForLayer(Layer& layer, const std::string& key, Ref<Animation>& action)
{
    action = nullptr;
    Block* b = current();
    if (!b || !g_enabled || b->duration <= 0)
        return true;
    if (key != "position" && key != "bounds" && key != "opacity" && key != "transform" && key != "backgroundColor")
        return true;
    Ref<BasicAnimation> a = BasicAnimation::withKeyPath(key);
    a->setDuration(b->duration);
    a->setTimingFunction(curveFunction(b->curve));
    a->setRepeatCount(b->repeatCount);
    a->setAutoreverses(b->autoreverses);
    if (b->delay > 0)
    {
        // Until it starts, the old value stays on screen.
        a->setBeginTime(Clock::current().now() + b->delay);
        a->setFillMode(Animation::FillMode::Backwards);
    }
    // The model still has to hold the old value at this point. Starting from the presentation
    // value instead lets a change made in mid-flight go on from what is on screen, without a jump.
    a->setFromValue(b->fromCurrentState ? layer.presentationValue(key) : layer.modelValue(key));
    std::shared_ptr<BlockRun> run = b->run;
    ++run->pending;
    // The handler owns a share of the run. With two animations of which one is cut short, pending
    // goes 2, 1, 0, finished ends false, and the second stop reports it. If pending reaches 0
    // before the commit, commitAnimations schedules the stop instead.
    a->m_onStop = [run](bool finished) {
        --run->pending;
        run->finished = run->finished && finished;
        stopRun(run);
    };
    action = a;
    return true;
}

} // namespace pf
