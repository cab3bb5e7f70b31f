/*
 * Keeps observations as shared tokens in one list guarded by a mutex. A post copies the matching
 * tokens under the lock, then calls them one by one without it, checking before each call that the
 * token is still active; removal clears that flag as well as the list entry. Observers can
 * therefore add, remove or post from inside a callback.
 */
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

bool NotificationCenter::Token::isActive() const
{
    // The token holds a bare pointer to its centre, which must still exist when this is called.
    std::lock_guard<std::mutex> lock(m_center->m_mutex);
    return m_active;
}

NotificationCenter::TokenRef NotificationCenter::addObserver(const std::string& name, const void* object, Observer fn,
                                                             const void* owner)
{
    auto token = std::make_shared<Token>();
    token->m_name = name;
    token->m_object = object;
    token->m_owner = owner;
    token->m_fn = std::move(fn);
    token->m_center = this;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(token);
    return token;
}

void NotificationCenter::removeObserver(const TokenRef& token)
{
    if (!token)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (*it == token)
        {
            token->m_active = false;
            m_entries.erase(it);
            return;
        }
}

void NotificationCenter::removeObserver(const void* owner)
{
    // Null is the default owner: matching it would remove every observation added without one.
    if (!owner)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        if ((*it)->m_owner == owner)
        {
            (*it)->m_active = false;
            it = m_entries.erase(it);
        }
        else
            ++it;
    }
}

void NotificationCenter::post(const std::string& name, const void* object, const Value& userInfo)
{
    std::vector<TokenRef> targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The list is in order of registration, and so are the calls.
        for (const auto& e : m_entries)
            if ((e->m_name.empty() || e->m_name == name) && (!e->m_object || e->m_object == object))
                targets.push_back(e);
    }
    const Notification n{name, object, userInfo};
    for (const auto& t : targets)
    {
        Observer fn;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!t->m_active)
                continue;
            fn = t->m_fn;
        }
        fn(n);
    }
}

} // namespace pf
