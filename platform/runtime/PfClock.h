#pragma once
#include <atomic>

namespace pf {

// The time the run loop and its timers go by: seconds on a monotonic scale
// (now) and the calendar date (wallDate, seconds since 1970). The program
// uses the system's clocks; tests install a VirtualClock and move it
// themselves, so that nothing waits on real time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double now() const;
    virtual double wallDate() const;
    virtual bool isVirtual() const { return false; }

    // The installed clock, the system's when none is.
    static Clock& current();
    // Installs a clock (null: the system's again). Call on the main thread
    // while the run loop is not running.
    static void install(Clock* clock);
};

class VirtualClock : public Clock
{
public:
    // Starts at 0 with the given calendar date.
    explicit VirtualClock(double wallDate = 0) : m_wallAtZero(wallDate) {}
    // Uninstalls itself when it is the installed clock.
    ~VirtualClock() override;
    double now() const override { return m_now.load(); }
    double wallDate() const override { return m_wallAtZero.load() + m_now.load(); }
    bool isVirtual() const override { return true; }
    void setWallDate(double secondsSince1970) { m_wallAtZero = secondsSince1970 - m_now.load(); }
    void install() { Clock::install(this); }

    // Moves the time forward, running the main loop at each timer's and
    // delayed perform's own time, in order, then at the new time until idle.
    // Negative or non-finite amounts move nothing (the loop still runs).
    void advance(double seconds);
    // Sets the time without running anything (the run loop's stepping).
    void setNow(double t) { m_now = t; }

private:
    std::atomic<double> m_now{0};
    std::atomic<double> m_wallAtZero;
};

} // namespace pf
