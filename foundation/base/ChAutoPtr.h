#pragma once
#include <type_traits>

#include "foundation/base/ChAutoPointable.h"

// Single-owner pointer. A holder owns at most one object made by single-object
// `new` and deletes it when the holder dies or is given a different pointer.
//
// Copying or assigning from a non-const holder transfers the object and leaves
// the source empty. The transfer is spelled as copy construction/assignment on
// purpose: containers move their elements by plain assignment from modifiable
// slots, and that must carry ownership along. Moves do the same.
//
// A holder is exactly its one pointer; nothing here throws.
template <class T>
class ChAutoPtr
{
public:
    ChAutoPtr() noexcept : m_pInstance(nullptr) {}
    explicit ChAutoPtr(T* p) noexcept : m_pInstance(p) {}

    // Transfer from another holder; the source ends empty.
    ChAutoPtr(ChAutoPtr& other) noexcept : m_pInstance(other.releaseValue()) {}
    ChAutoPtr(ChAutoPtr&& other) noexcept : m_pInstance(other.releaseValue()) {}
    template <class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
    ChAutoPtr(ChAutoPtr<U>& other) noexcept : m_pInstance(other.releaseValue())
    {
    }
    template <class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
    ChAutoPtr(ChAutoPtr<U>&& other) noexcept : m_pInstance(other.releaseValue())
    {
    }

    ~ChAutoPtr()
    {
        static_assert(sizeof(T) > 0, "T must be complete where a holder is destroyed");
        // The field still holds the object while its destructor runs.
        if (m_pInstance)
            delete m_pInstance;
        m_pInstance = nullptr;
    }

    // Holds p. Giving the pointer already held does nothing; otherwise the old
    // object is deleted before p is stored.
    void setValue(T* p) noexcept
    {
        static_assert(sizeof(T) > 0, "T must be complete where a holder is given a new pointer");
        if (p == m_pInstance)
            return;
        if (m_pInstance)
            delete m_pInstance;
        m_pInstance = p;
    }

    ChAutoPtr& operator=(T* p) noexcept
    {
        setValue(p);
        return *this;
    }

    // Empties the source first, so a self-assignment keeps the object.
    ChAutoPtr& operator=(ChAutoPtr& other) noexcept
    {
        setValue(other.releaseValue());
        return *this;
    }
    ChAutoPtr& operator=(ChAutoPtr&& other) noexcept
    {
        setValue(other.releaseValue());
        return *this;
    }
    template <class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
    ChAutoPtr& operator=(ChAutoPtr<U>& other) noexcept
    {
        setValue(other.releaseValue());
        return *this;
    }
    template <class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
    ChAutoPtr& operator=(ChAutoPtr<U>&& other) noexcept
    {
        setValue(other.releaseValue());
        return *this;
    }

    T* getValue() const noexcept { return m_pInstance; }

    // Hands the object to the caller; nothing is deleted.
    T* releaseValue() noexcept
    {
        T* p = m_pInstance;
        m_pInstance = nullptr;
        return p;
    }

    T* operator->() const noexcept { return m_pInstance; }
    T& operator*() const noexcept { return *m_pInstance; }

private:
    T* m_pInstance;
};

// Base-to-derived pointer conversions. The caller has already established the
// concrete class from the object's own type information; no run-time check is
// made and null stays null.
template <class B, class D>
inline D* ChDOWNCAST(B* p) noexcept
{
    static_assert(std::is_base_of<B, D>::value, "ChDOWNCAST converts to a class derived from B");
    return static_cast<D*>(p);
}

template <class B, class D>
inline const D* ChDOWNCAST_CONST(const B* p) noexcept
{
    static_assert(std::is_base_of<B, D>::value, "ChDOWNCAST_CONST converts to a class derived from B");
    return static_cast<const D*>(p);
}
