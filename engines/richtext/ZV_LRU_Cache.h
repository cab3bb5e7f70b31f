#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <utility>

namespace ORX {
namespace RTEngine {

// A small cache of the most recently used values, most recent first. Values
// are shared: one handed out stays valid after the cache drops it.
template <class Key, class Value>
class ZV_LRU_Cache
{
public:
    explicit ZV_LRU_Cache(uint32_t capacity = 20) : m_capacity(capacity == 0 ? 1 : capacity) {}
    ~ZV_LRU_Cache()
    {
        while (kill_LRU())
        {
        }
    }
    ZV_LRU_Cache(const ZV_LRU_Cache&) = delete;
    ZV_LRU_Cache& operator=(const ZV_LRU_Cache&) = delete;

    // The value of key, moved to the front. On a miss isNew is set and a new
    // default value goes to the front (the least recently used one leaves
    // first when the cache is full); the caller fills it.
    std::shared_ptr<Value> fetch(const Key& key, bool& isNew)
    {
        for (typename List::iterator it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == key)
            {
                isNew = false;
                if (it != m_entries.begin())
                    m_entries.splice(m_entries.begin(), m_entries, it);
                return m_entries.front().second;
            }
        isNew = true;
        if (m_entries.size() >= m_capacity)
            kill_LRU();
        m_entries.emplace_front(key, std::make_shared<Value>());
        return m_entries.front().second;
    }

    // Drops the least recently used entry; false when empty.
    bool kill_LRU()
    {
        if (m_entries.empty())
            return false;
        m_entries.pop_back();
        return true;
    }

    void clear() { m_entries.clear(); }
    uint32_t size() const { return static_cast<uint32_t>(m_entries.size()); }
    uint32_t capacity() const { return m_capacity; }
    // Whether key is held, without changing the order.
    bool contains(const Key& key) const
    {
        for (const auto& entry : m_entries)
            if (entry.first == key)
                return true;
        return false;
    }

private:
    typedef std::list<std::pair<Key, std::shared_ptr<Value>>> List;
    List m_entries;
    uint32_t m_capacity;
};

} // namespace RTEngine
} // namespace ORX
