#pragma once
#include <new>

namespace ORX {

// An optional value: one T or nothing. The T lives in aligned storage inside
// the object and exists only while the flag is set; nothing is constructed
// while empty, so T needs no default constructor.
template <class T>
class ObjectOrNothing
{
public:
    ObjectOrNothing() : m_present(false) {}
    ObjectOrNothing(const T& value) : m_present(false)
    {
        new (m_storage) T(value);
        m_present = true;
    }
    // A null pointer gives an empty value.
    ObjectOrNothing(const T* value) : m_present(false)
    {
        if (value)
        {
            new (m_storage) T(*value);
            m_present = true;
        }
    }
    ObjectOrNothing(const ObjectOrNothing& other) : m_present(false)
    {
        if (other.m_present)
        {
            new (m_storage) T(*other.object());
            m_present = true;
        }
    }

    ~ObjectOrNothing() { clear(); }

    // Assigns into a held value; otherwise copy-constructs one and sets the
    // flag once the construction has succeeded.
    void set(const T& value)
    {
        if (m_present)
        {
            *object() = value;
            return;
        }
        new (m_storage) T(value);
        m_present = true;
    }

    ObjectOrNothing& operator=(const ObjectOrNothing& other)
    {
        if (other.m_present)
            set(*other.object());
        else
            clear();
        return *this;
    }
    ObjectOrNothing& operator=(const T* value)
    {
        if (value)
            set(*value);
        else
            clear();
        return *this;
    }

    // Makes it empty: the flag is cleared, then the value destroyed in place.
    void clear()
    {
        if (!m_present)
            return;
        m_present = false;
        object()->~T();
    }

    bool hasValue() const { return m_present; }
    // The value, or null when there is none.
    T* get() { return m_present ? object() : nullptr; }
    const T* get() const { return m_present ? object() : nullptr; }

private:
    T* object() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    const T* object() const { return std::launder(reinterpret_cast<const T*>(m_storage)); }

    alignas(T) unsigned char m_storage[sizeof(T)];
    bool m_present;
};

} // namespace ORX
