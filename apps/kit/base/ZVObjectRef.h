#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A reference to an object that neither owns it nor compares its value:
// equal when both refer to the same object, so it can key a map of
// touches, views or drop targets.
class ZVObjectRef
{
public:
    ZVObjectRef() = default;
    explicit ZVObjectRef(const void* object) : m_object(object) {}
    const void* object() const { return m_object; }
    template <class T> T* objectAs() const { return static_cast<T*>(const_cast<void*>(m_object)); }
    bool isEqual(const ZVObjectRef& other) const { return m_object == other.m_object; }
    bool operator==(const ZVObjectRef& other) const { return isEqual(other); }
    bool operator!=(const ZVObjectRef& other) const { return !isEqual(other); }
    // ((address >> 18) ^ (address >> 2)) & 0xFFFF.
    uint32_t hash() const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(m_object);
        return uint32_t(((a >> 18) ^ (a >> 2)) & 0xFFFFu);
    }
    // "ZVObjectRef(ADDRESS : CLASS)" with the class name given.
    std::string description(const std::string& className) const;

private:
    const void* m_object = nullptr;
};

namespace std {
template <> struct hash<ZVObjectRef>
{
    size_t operator()(const ZVObjectRef& r) const { return r.hash(); }
};
} // namespace std
