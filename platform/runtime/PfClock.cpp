/*
 * Reads time from the C++ steady and system clocks unless another clock is installed through one
 * atomic pointer; a virtual clock's advance hands the stepping to the main run loop.
 */
#include "platform/runtime/PfClock.h"

#include "platform/runtime/PfRunLoop.h"

#include <chrono>
#include <cmath>

namespace pf {

namespace {
Clock g_systemClock;
std::atomic<Clock*> g_installed{nullptr};
} // namespace

double Clock::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Clock::wallDate() const
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Clock& Clock::current()
{
    Clock* c = g_installed.load();
    return c ? *c : g_systemClock;
}

void Clock::install(Clock* clock)
{
    g_installed = clock;
}

VirtualClock::~VirtualClock()
{
    // Cleared only while this clock is still the installed one, so that a clock installed later
    // stays.
    Clock* self = this;
    g_installed.compare_exchange_strong(self, nullptr);
}

void VirtualClock::advance(double seconds)
{
    double target = now();
    if (std::isfinite(seconds) && seconds > 0)
        target += seconds;
    RunLoop::main().advanceVirtual(*this, target);
}

} // namespace pf
