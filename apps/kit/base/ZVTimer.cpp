/*
 * Wraps a platform timer with a target it does not keep alive. The wrapper holds a reference to
 * itself from create until a one-shot fire or invalidate, while the platform's callback holds it
 * weakly, so the two do not own each other.
 */
#include "apps/kit/base/ZVTimer.h"

#include "platform/runtime/PfTimer.h"


pf::Ref<ZVTimer> ZVTimer::create(double interval, const pf::Ref<pf::Object>& target, Selector selector,
                                 const pf::Value& userInfo, bool repeats)
{
    pf::Ref<ZVTimer> t = pf::make<ZVTimer>(target, std::move(selector), userInfo);
    pf::Weak<ZVTimer> weak = t;
    t->m_timer = pf::Timer::scheduled(interval, repeats, [weak](pf::Timer&) {
        if (pf::Ref<ZVTimer> self = weak.lock())
            self->timerFired();
    });
    // Lets a caller drop the returned reference. Without it the wrapper would be destroyed and its
    // destructor would stop the timer before it fired.
    t->m_self = t;
    return t;
}

ZVTimer::ZVTimer(const pf::Ref<pf::Object>& target, Selector selector, const pf::Value& userInfo)
    : m_target(target), m_selector(std::move(selector)), m_userInfo(userInfo)
{
}

ZVTimer::~ZVTimer()
{
    if (m_timer)
        m_timer->invalidate();
}

void ZVTimer::timerFired()
{
    pf::Ref<ZVTimer> keep = m_self; // the call may invalidate
    if (pf::Ref<pf::Object> target = m_target.lock())
        if (m_selector)
            m_selector(*target, *this);
    // A one-shot timer is done after its fire (the platform timer ends
    // itself after this call returns).
    if (m_timer && (!m_timer->repeats() || !m_timer->isValid()))
        m_self.reset();
}

void ZVTimer::fire()
{
    if (m_timer)
        m_timer->fire();
}

double ZVTimer::fireDate() const
{
    return m_timer ? m_timer->fireDate() : 0;
}

void ZVTimer::setFireDate(double date)
{
    if (m_timer)
        m_timer->setFireDate(date);
}

double ZVTimer::timeInterval() const
{
    return m_timer ? m_timer->interval() : 0;
}

bool ZVTimer::isValid() const
{
    return m_timer && m_timer->isValid();
}

void ZVTimer::invalidate()
{
    if (m_timer)
        m_timer->invalidate();
    // Stays last, since it may release the final reference and destroy this object.
    m_self.reset();
}
