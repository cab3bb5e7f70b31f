#pragma once
#include <algorithm>
#include <memory>
#include <vector>

// Observers (not retained, compared by identity) that may add or remove
// themselves while being notified: beginEnumeration hands out the members,
// and changes until endEnumeration go to a copy, so the array being walked
// never changes. One enumeration at a time.
template <class T> class ZVObserverSet
{
public:
    using Members = std::vector<T*>;

    ZVObserverSet() : m_objects(std::make_shared<Members>()) {}

    void addObject(T* object)
    {
        members().push_back(object);
    }
    void removeObject(T* object)
    {
        Members& m = members();
        auto it = std::find(m.begin(), m.end(), object);
        if (it != m.end())
            m.erase(it);
    }
    bool isEmpty() const
    {
        return m_objects ? m_objects->empty() : !m_borrowed || m_borrowed->empty();
    }
    // The members to walk, unchanged until endEnumeration.
    const Members& beginEnumeration()
    {
        if (!m_objects)
            m_objects = std::make_shared<Members>(); // a second round is not supported: start clean
        m_borrowed = std::move(m_objects);
        m_objects.reset();
        return *m_borrowed;
    }
    void endEnumeration()
    {
        if (!m_objects)
            m_objects = std::move(m_borrowed);
        m_borrowed.reset();
    }
    // Whether the last round reused the walked array (for the tests).
    const Members* currentMembers() const { return m_objects ? m_objects.get() : m_borrowed.get(); }

private:
    Members& members()
    {
        if (!m_objects)
            m_objects = std::make_shared<Members>(m_borrowed ? *m_borrowed : Members());
        return *m_objects;
    }

    std::shared_ptr<Members> m_objects;
    std::shared_ptr<Members> m_borrowed;
};
