#pragma once
#include <algorithm>
#include <vector>

// Key-value observation of the browser's models: an observer hears the
// change of a key path before (prior) and after it happens. Observers are
// not retained; one may come or go while being told. Main thread.
class ZVKeyValueObserver
{
public:
    virtual ~ZVKeyValueObserver() = default;
    virtual void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) = 0;
};

class ZVKeyValueSubject
{
public:
    void addKeyValueObserver(ZVKeyValueObserver* observer) { m_observers.push_back(observer); }
    void removeKeyValueObserver(ZVKeyValueObserver* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
    }

protected:
    void willChangeValueForKey(const char* keyPath) { tell(keyPath, true); }
    void didChangeValueForKey(const char* keyPath) { tell(keyPath, false); }

private:
    void tell(const char* keyPath, bool prior)
    {
        const std::vector<ZVKeyValueObserver*> observers = m_observers;
        for (ZVKeyValueObserver* o : observers)
            if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
                o->observeValueForKeyPath(keyPath, this, prior);
    }
    std::vector<ZVKeyValueObserver*> m_observers;
};
