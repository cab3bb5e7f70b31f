#pragma once
#include <cstdint>
#include <map>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsException.h"
#include "foundation/containers/ChPair.h"
#include "foundation/containers/CsLess.h"

// A position in a map: names one entry (a ChPair of key and value) or the end.
// Positions stay valid while other entries are inserted or removed.
template <class Entry, class TreeIt>
class ChMapPosition
{
public:
    ChMapPosition() : m_it() {}
    explicit ChMapPosition(TreeIt it) : m_it(it) {}
    // A modifiable position converts to a read-only one.
    template <class E2, class It2>
    ChMapPosition(const ChMapPosition<E2, It2>& other) : m_it(other.m_it)
    {
    }

    Entry& operator*() const { return m_it->second; }
    Entry* operator->() const { return &m_it->second; }

    ChMapPosition& operator++()
    {
        ++m_it;
        return *this;
    }
    ChMapPosition operator++(int)
    {
        ChMapPosition old(*this);
        ++m_it;
        return old;
    }
    ChMapPosition& operator--()
    {
        --m_it;
        return *this;
    }
    ChMapPosition operator--(int)
    {
        ChMapPosition old(*this);
        --m_it;
        return old;
    }

    template <class E2, class It2>
    bool operator==(const ChMapPosition<E2, It2>& other) const
    {
        return m_it == other.m_it;
    }
    template <class E2, class It2>
    bool operator!=(const ChMapPosition<E2, It2>& other) const
    {
        return !(m_it == other.m_it);
    }

    TreeIt m_it;
};

// The ordered tree of entries with unique keys. Each entry is a ChPair kept in
// a node of a standard ordered map keyed by a copy of the entry's key, so the
// order never depends on what callers do to the pair itself.
template <class K, class V, class Less = CsLess<K>>
class ChMap2
{
public:
    typedef ChPair<K, V> value_type;
    typedef std::map<K, value_type, Less> tree_type;
    typedef ChMapPosition<value_type, typename tree_type::iterator> iterator;
    typedef ChMapPosition<const value_type, typename tree_type::const_iterator> const_iterator;

    iterator begin() { return iterator(m_tree.begin()); }
    const_iterator begin() const { return const_iterator(m_tree.begin()); }
    iterator end() { return iterator(m_tree.end()); }
    const_iterator end() const { return const_iterator(m_tree.end()); }
    iterator find(const K& key) { return iterator(m_tree.find(key)); }
    const_iterator find(const K& key) const { return const_iterator(m_tree.find(key)); }

    uint32_t count(const K& key) const { return m_tree.find(key) != m_tree.end() ? 1u : 0u; }
    uint32_t size() const { return static_cast<uint32_t>(m_tree.size()); }

    // Inserts (key, V()) when the key is absent; never throws for a missing key.
    V& operator[](const K& key) { return entryFor(key).second; }

    // Adds the entry when its key is absent; otherwise only the value is
    // replaced and the stored key object stays.
    V& insert(const value_type& entry)
    {
        value_type& stored = entryFor(entry.first);
        stored.second = entry.second;
        return stored.second;
    }

    uint32_t erase(const K& key) { return static_cast<uint32_t>(m_tree.erase(key)); }
    void erase(const_iterator pos) { m_tree.erase(pos.m_it); }
    void clear() { m_tree.clear(); }

    tree_type m_tree;

private:
    value_type& entryFor(const K& key)
    {
        typename tree_type::iterator it = m_tree.lower_bound(key);
        if (it == m_tree.end() || m_tree.key_comp()(key, it->first))
        {
            // A new entry: a default pair, then the key and a value-initialised V.
            it = m_tree.emplace_hint(it, key, value_type());
            it->second.first = key;
            it->second.second = V();
        }
        return it->second;
    }
};

// Ordered map with unique keys, owned through the root base. It owns its
// entries, never what pointer keys or values point to.
template <class K, class V, class Less = CsLess<K>>
class ChMap : public ChAutoPointable
{
public:
    typedef ChMap2<K, V, Less> map_type;
    typedef typename map_type::value_type value_type;
    typedef typename map_type::iterator iterator;
    typedef typename map_type::const_iterator const_iterator;

    iterator begin() { return m_map.begin(); }
    const_iterator begin() const { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator end() const { return m_map.end(); }
    iterator find(const K& key) { return m_map.find(key); }
    const_iterator find(const K& key) const { return m_map.find(key); }

    uint32_t count(const K& key) const { return m_map.count(key); }
    uint32_t size() const { return m_map.size(); }

    // A lookup that must succeed: throws 1004 for a missing key, inserting
    // nothing.
    const V& operator[](const K& key) const
    {
        const_iterator it = m_map.find(key);
        if (it == m_map.end())
            throw CsException(1004);
        return it->second;
    }
    // Inserts (key, V()) when the key is absent.
    V& operator[](const K& key) { return m_map[key]; }

    V& insert(const value_type& entry) { return m_map.insert(entry); }
    uint32_t erase(const K& key) { return m_map.erase(key); }
    void erase(const_iterator pos) { m_map.erase(pos); }
    void clear() { m_map.clear(); }

    map_type m_map;
};
