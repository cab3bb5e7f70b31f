#include "platform/runtime/PfTimer.h"

#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <atomic>
#include <cmath>

namespace pf {

namespace {
std::atomic<uint64_t> g_timerSequence{0};
} // namespace

Timer::Timer(double interval, bool repeats, Callback callback)
    : m_interval(std::isfinite(interval) && interval > kMinInterval ? interval : kMinInterval),
      m_repeats(repeats),
      m_callback(std::move(callback)),
      m_sequence(++g_timerSequence)
{
    // A non-repeating timer may fire at once (a delay of 0).
    double delay = std::isfinite(interval) && interval > 0 ? interval : 0;
    if (repeats)
        delay = m_interval;
    m_fireDate = m_start = Clock::current().now() + delay;
}

Ref<Timer> Timer::create(double interval, bool repeats, Callback callback)
{
    return make<Timer>(interval, repeats, std::move(callback));
}

Ref<Timer> Timer::scheduled(double interval, bool repeats, Callback callback)
{
    Ref<Timer> t = create(interval, repeats, std::move(callback));
    t->schedule();
    return t;
}

void Timer::schedule()
{
    if (!m_valid || m_scheduled)
        return;
    if (!RunLoop::isMainThread())
    {
        Ref<Timer> self = std::static_pointer_cast<Timer>(shared_from_this());
        RunLoop::main().perform([self] { self->schedule(); });
        return;
    }
    RunLoop::main().schedule(std::static_pointer_cast<Timer>(shared_from_this()));
}

void Timer::fire()
{
    if (!m_valid)
        return;
    Ref<Object> keep = shared_from_this();
    Callback callback = m_callback; // the callback may replace or drop itself
    if (callback)
        callback(*this);
    if (!m_repeats)
        invalidate();
}

void Timer::fireScheduled(double now)
{
    Ref<Object> keep = shared_from_this();
    RunLoop& loop = RunLoop::main();
    if (m_repeats)
    {
        // The next multiple of the interval after now; the missed ones are
        // skipped. Moved before the callback so that it sees the next date.
        // A multiple that rounding puts a hair after now is the one that
        // fires now: without the tolerance a timer of 1/60 s fired twice at
        // some of its times.
        double k = std::floor((now - m_start) / m_interval) + 1;
        double next = m_start + k * m_interval;
        if (next <= now + m_interval * 1e-6)
            next += m_interval;
        loop.unschedule(this);
        m_fireDate = next;
        ++m_changeCount;
        loop.schedule(std::static_pointer_cast<Timer>(shared_from_this()));
        fire();
    }
    else
    {
        fire();
    }
}

void Timer::setFireDate(double date)
{
    ++m_changeCount;
    if (m_scheduled)
    {
        RunLoop& loop = RunLoop::main();
        Ref<Timer> self = std::static_pointer_cast<Timer>(shared_from_this());
        loop.unschedule(this);
        m_fireDate = m_start = date;
        loop.schedule(self);
    }
    else
    {
        m_fireDate = m_start = date;
    }
}

void Timer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    Ref<Object> keep = weak_from_this().lock();
    if (m_scheduled)
        RunLoop::main().unschedule(this);
    m_callback = nullptr;
}

} // namespace pf
