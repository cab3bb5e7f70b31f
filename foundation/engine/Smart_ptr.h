#pragma once
#include <cstdint>
#include <type_traits>

namespace ORX {

// Base of every object shared through Smart_ptr: the count lives in the
// object and starts at 0 until the first Smart_ptr takes it. Not atomic: a
// shared object and all its Smart_ptrs are used by one thread at a time.
class RefCount
{
public:
    RefCount() : m_refCount(0) {}
    // A copy is a new object: it starts without references.
    RefCount(const RefCount&) : m_refCount(0) {}
    RefCount& operator=(const RefCount&) { return *this; }

    int32_t refCount() const { return m_refCount; }

private:
    template <class>
    friend struct sp_traits_normal;
    template <class>
    friend struct sp_traits_const;

    int32_t m_refCount;
};

// Counting policy for a pointer to a modifiable object.
template <class T>
struct sp_traits_normal
{
    typedef T* pointer;
    typedef T& reference;

    static void addRef(T* p) { ++static_cast<RefCount*>(p)->m_refCount; }
    // Drops one reference; the last one deletes the object.
    static void release(T* p)
    {
        if (--static_cast<RefCount*>(p)->m_refCount == 0)
            delete p;
    }
};

// Counting policy for a pointer to a const object; it counts the same way.
template <class T>
struct sp_traits_const
{
    typedef const T* pointer;
    typedef const T& reference;

    static void addRef(const T* p) { ++const_cast<RefCount*>(static_cast<const RefCount*>(p))->m_refCount; }
    static void release(const T* p)
    {
        if (--const_cast<RefCount*>(static_cast<const RefCount*>(p))->m_refCount == 0)
            delete p;
    }
};

// Shared pointer whose count is inside the shared object (T derives from
// RefCount). The object dies with its last Smart_ptr.
template <class T, class Traits = sp_traits_normal<T>>
class Smart_ptr
{
public:
    typedef typename Traits::pointer pointer;
    typedef typename Traits::reference reference;

    Smart_ptr() : m_ptr(nullptr) {}
    Smart_ptr(pointer p) : m_ptr(p)
    {
        if (m_ptr)
            Traits::addRef(m_ptr);
    }
    Smart_ptr(const Smart_ptr& other) : m_ptr(other.m_ptr)
    {
        if (m_ptr)
            Traits::addRef(m_ptr);
    }
    // From a Smart_ptr to a derived class.
    template <class U, class UTraits,
              class = typename std::enable_if<std::is_convertible<typename UTraits::pointer, pointer>::value>::type>
    Smart_ptr(const Smart_ptr<U, UTraits>& other) : m_ptr(other.get())
    {
        if (m_ptr)
            Traits::addRef(m_ptr);
    }

    ~Smart_ptr() { release(); }

    // Drops this reference (deleting the object if it was the last); the
    // pointer is null afterwards.
    void release()
    {
        pointer p = m_ptr;
        m_ptr = nullptr;
        if (p)
            Traits::release(p);
    }

    // The new object and its reference are taken before the old one is
    // dropped, so the source may live inside the object being released.
    Smart_ptr& operator=(const Smart_ptr& other)
    {
        if (m_ptr == other.m_ptr)
            return *this;
        pointer p = other.m_ptr;
        if (p)
            Traits::addRef(p);
        pointer old = m_ptr;
        m_ptr = p;
        if (old)
            Traits::release(old);
        return *this;
    }

    pointer get() const { return m_ptr; }
    pointer operator->() const { return m_ptr; }
    reference operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    template <class U, class UTraits>
    bool operator==(const Smart_ptr<U, UTraits>& other) const
    {
        return m_ptr == other.get();
    }
    template <class U, class UTraits>
    bool operator!=(const Smart_ptr<U, UTraits>& other) const
    {
        return m_ptr != other.get();
    }

private:
    pointer m_ptr;
};

} // namespace ORX
