#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/PfValue.h"

namespace pf {

struct Notification
{
    std::string name;
    const void* object = nullptr;
    Value userInfo;
};

// Delivers notifications synchronously on the posting thread to the
// observers registered for the name (or for every name) and the object (or
// for every object). An observer removed during a post is not called after
// its removal; one added during a post is first called by the next post.
class NotificationCenter
{
public:
    using Observer = std::function<void(const Notification&)>;
    class Token;
    using TokenRef = std::shared_ptr<Token>;

    static NotificationCenter& defaultCenter();

    // An empty name: every name; a null object: every object. The owner
    // groups observations for removeObserver(owner).
    TokenRef addObserver(const std::string& name, const void* object, Observer fn, const void* owner = nullptr);
    void removeObserver(const TokenRef& token);
    // Every observation registered with that owner.
    void removeObserver(const void* owner);
    void post(const std::string& name, const void* object = nullptr, const Value& userInfo = Value());

private:
    std::mutex m_mutex;
    std::vector<TokenRef> m_entries;
};

class NotificationCenter::Token
{
public:
    bool isActive() const;

private:
    friend class NotificationCenter;
    std::string m_name;
    const void* m_object = nullptr;
    const void* m_owner = nullptr;
    Observer m_fn;
    bool m_active = true; // guarded by the centre's mutex
    NotificationCenter* m_center = nullptr;
};

} // namespace pf
