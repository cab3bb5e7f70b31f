/*
 * Provides two forms of optional: a non-owning pointer and an in-place value whose lifetime is run
 * by hand. In the owning form the flag alone tells whether the storage holds a live T, so
 * construction, destruction and flag changes are kept together in Construct and Reset.
 */
#pragma once
#include <new>
#include <utility>

#include "openxml/pptx/model/PZ_UtilsCopyHelper.h"

namespace ORX {
namespace PZ_Utils {

// An optional reference: a pointer to a value the optional does not own;
// null means absent.
template <class T>
class OptionalConst
{
public:
    OptionalConst() : m_ptr(nullptr) {}
    OptionalConst(T* ptr) : m_ptr(ptr) {}
    template <class U>
    OptionalConst(const OptionalConst<U>& other) : m_ptr(other.get()) {}

    T* get() const { return m_ptr; }
    bool IsSet() const { return m_ptr != nullptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }

private:
    T* m_ptr;
};

// An optional value that owns its content: storage for one T and a flag.
// Copies go through CopyHelper, so a held shared pointer is deep-copied.
template <class T>
class OptionalImpl
{
public:
    OptionalImpl() : m_set(false) {}
    // The flag must be false before Set runs, since Set first calls Reset, which would otherwise
    // destroy a T that was never constructed.
    OptionalImpl(const T& value) : m_set(false) { Set(value); }
    OptionalImpl(const OptionalImpl& other) : m_set(false)
    {
        if (other.m_set)
            Construct(*other.ptr());
    }
    ~OptionalImpl() { Reset(); }

    OptionalImpl& operator=(const OptionalImpl& other)
    {
        if (this == &other)
            return *this;
        if (other.m_set) {
            Reset();
            Construct(*other.ptr());
        } else {
            Reset();
        }
        return *this;
    }

    template <class U>
    void Copy(const OptionalConst<U>& other)
    {
        if (other.get()) {
            // Copied first because Set destroys the current value before building the new one, and
            // other may point at that very value, as the result of GetConst does.
            T tmp(*other.get());
            Set(tmp);
        } else {
            Reset();
        }
    }

    void Set(const T& value)
    {
        Reset();
        Construct(value);
    }

    void Reset()
    {
        if (m_set) {
            ptr()->~T();
            m_set = false;
        }
    }

    bool IsSet() const { return m_set; }
    explicit operator bool() const { return m_set; }
    // Valid only while IsSet(); the flag is not tested here.
    const T& Get() const { return *ptr(); }
    T& Get() { return *ptr(); }
    // The reference it returns lasts until the next Set, Reset or assignment, or the end of this
    // optional.
    OptionalConst<const T> GetConst() const { return OptionalConst<const T>(m_set ? ptr() : nullptr); }

private:
    // The storage must be empty, as nothing here destroys an earlier value. The flag is set last,
    // so a copy that throws leaves the optional unset.
    void Construct(const T& value)
    {
        CopyHelper::DeepValPlacementCopy(static_cast<void*>(m_storage), value);
        m_set = true;
    }
    T* ptr() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    const T* ptr() const { return std::launder(reinterpret_cast<const T*>(m_storage)); }

    alignas(T) unsigned char m_storage[sizeof(T)];
    bool m_set;
};

} // namespace PZ_Utils
} // namespace ORX
