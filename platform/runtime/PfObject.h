#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The object model of the application layer: objects shared through
// reference-counted pointers, weak references that turn into no-ops once the
// object is gone, target-action pairs, tables of named members and observable
// properties.
namespace pf {

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;
};

// Retained: Ref. Not retained: Weak.
template <class T> using Ref = std::shared_ptr<T>;
template <class T> using Weak = std::weak_ptr<T>;

template <class T, class... Args> Ref<T> make(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// A call through a weak reference: does nothing once the object is gone,
// as a message to nothing does.
template <class T, class F> void sendTo(const Weak<T>& target, F&& call)
{
    if (Ref<T> t = target.lock())
        call(*t);
}

// A target and what to call on it. The target is not retained; an action
// whose target is gone (or was never set) sends nothing.
class Action
{
public:
    using Call = std::function<void(Object& target, Object* sender)>;
    Action() = default;
    Action(const Ref<Object>& target, Call call) : m_target(target), m_call(std::move(call)) {}
    template <class T> static Action to(const Ref<T>& target, void (T::*member)(Object*))
    {
        return Action(target, [member](Object& t, Object* sender) { (static_cast<T&>(t).*member)(sender); });
    }
    // Set, with its target still alive.
    bool responds() const { return m_call && !m_target.expired(); }
    // True when something was called.
    bool send(Object* sender) const
    {
        Ref<Object> t = m_target.lock();
        if (!t || !m_call)
            return false;
        m_call(*t, sender);
        return true;
    }

private:
    Weak<Object> m_target;
    Call m_call;
};

// Members of a class by name, for selectors kept as text: an unknown name
// calls nothing.
template <class T> class SelectorTable
{
public:
    using Member = void (T::*)();
    SelectorTable(std::initializer_list<std::pair<const std::string, Member>> entries) : m_members(entries) {}
    bool has(const std::string& name) const { return m_members.count(name) != 0; }
    bool perform(T& receiver, const std::string& name) const
    {
        auto it = m_members.find(name);
        if (it == m_members.end())
            return false;
        (receiver.*(it->second))();
        return true;
    }

private:
    std::map<std::string, Member> m_members;
};

// A property whose observers hear every change made through set(); the
// value before and after are passed. Observers added during a call are heard
// from the next change on.
template <class T> class Observable
{
public:
    using Observer = std::function<void(const T& before, const T& after)>;
    Observable() = default;
    explicit Observable(T value) : m_value(std::move(value)) {}
    const T& get() const { return m_value; }
    void set(T value)
    {
        T before = std::move(m_value);
        m_value = std::move(value);
        const std::vector<std::pair<int, Observer>> observers = m_observers;
        for (const auto& o : observers)
            if (contains(o.first))
                o.second(before, m_value);
    }
    int observe(Observer o)
    {
        m_observers.emplace_back(++m_lastId, std::move(o));
        return m_lastId;
    }
    void removeObserver(int id)
    {
        for (auto it = m_observers.begin(); it != m_observers.end(); ++it)
            if (it->first == id)
            {
                m_observers.erase(it);
                return;
            }
    }

private:
    bool contains(int id) const
    {
        for (const auto& o : m_observers)
            if (o.first == id)
                return true;
        return false;
    }
    T m_value{};
    std::vector<std::pair<int, Observer>> m_observers;
    int m_lastId = 0;
};

} // namespace pf
