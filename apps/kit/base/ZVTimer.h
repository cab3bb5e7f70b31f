#pragma once
#include <functional>

#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

namespace pf {
class Timer;
}

// A timer of the main run loop that does not keep its target alive: the
// target is held weakly and hears the selector with the ZVTimer as its
// argument. The run loop keeps the ZVTimer until it is invalidated (a
// one-shot timer after its fire); the client invalidates it before its own
// end.
class ZVTimer : public pf::Object
{
public:
    using Selector = std::function<void(pf::Object& target, ZVTimer& timer)>;
    static pf::Ref<ZVTimer> create(double interval, const pf::Ref<pf::Object>& target, Selector selector,
                                   const pf::Value& userInfo, bool repeats);
    ~ZVTimer() override;

    void fire();
    double fireDate() const;
    void setFireDate(double date);
    double timeInterval() const;
    bool isValid() const;
    void invalidate();
    const pf::Value& userInfo() const { return m_userInfo; }

    // Use create().
    ZVTimer(const pf::Ref<pf::Object>& target, Selector selector, const pf::Value& userInfo);

private:
    void timerFired();

    pf::Weak<pf::Object> m_target;
    Selector m_selector;
    pf::Value m_userInfo;
    pf::Ref<pf::Timer> m_timer;
    pf::Ref<ZVTimer> m_self; // the run loop's reference while valid
};
