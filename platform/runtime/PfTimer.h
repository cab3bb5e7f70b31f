#pragma once
#include <cstdint>
#include <functional>

#include "platform/runtime/PfObject.h"

namespace pf {

// A timer of the main run loop. The loop retains a scheduled timer until it
// is invalidated (a non-repeating timer after it fires). A repeating timer
// fires at its first fire date plus whole intervals and skips the fires it
// missed: a late loop fires it once, then at the next multiple.
class Timer : public Object
{
public:
    using Callback = std::function<void(Timer&)>;
    // Intervals below this are raised to it.
    static constexpr double kMinInterval = 0.0001;

    // Made and scheduled on the main loop, first firing after interval.
    static Ref<Timer> scheduled(double interval, bool repeats, Callback callback);
    // Made, not scheduled; schedule() adds it to the main loop.
    static Ref<Timer> create(double interval, bool repeats, Callback callback);
    Timer(double interval, bool repeats, Callback callback);

    void schedule();
    // Calls the callback now. A non-repeating timer is invalidated by it; a
    // repeating one keeps its schedule.
    void fire();
    double fireDate() const { return m_fireDate; }
    // Moves the next fire (and the base of a repeating timer's multiples).
    void setFireDate(double date);
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    void invalidate();
    bool isValid() const { return m_valid; }

private:
    friend class RunLoop;
    // A scheduled fire by the loop at its fire date.
    void fireScheduled(double now);

    double m_interval;
    bool m_repeats;
    Callback m_callback;
    double m_fireDate;
    double m_start;
    bool m_valid = true;
    bool m_scheduled = false;
    uint64_t m_sequence;
    uint64_t m_changeCount = 0;
};

} // namespace pf
