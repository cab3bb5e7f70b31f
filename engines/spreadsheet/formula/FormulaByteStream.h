#pragma once
// Reading and writing the little-endian values of formula token bytes and
// their extra data. Every read is bounded by its vector: a value that would
// run past the end throws 22541, the code of a malformed token stream.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

typedef std::vector<unsigned char> ByteVector;

// Bytes read where they lie: a vector's, or a stored formula's without a
// copy.
class ByteSpan
{
public:
    ByteSpan(const ByteVector& bytes) : m_data(bytes.data()), m_size(bytes.size()) {}
    ByteSpan(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    const unsigned char* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    unsigned char operator[](size_t i) const { return m_data[i]; }
    const unsigned char* begin() const { return m_data; }
    const unsigned char* end() const { return m_data + m_size; }

private:
    const unsigned char* m_data;
    size_t m_size;
};

// 22541 unless count more bytes lie at the position.
inline void RequireBytes(ByteSpan bytes, size_t position, size_t count)
{
    if (position > bytes.size() || count > bytes.size() - position)
        throw CsException(22541);
}

namespace detail {

template <class T>
struct StreamValue
{
    static_assert(std::is_unsigned<T>::value, "integers are unsigned");
    static T read(const unsigned char* p)
    {
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<T>(value | (static_cast<T>(p[i]) << (8 * i)));
        return value;
    }
    static void write(ByteVector& bytes, T value)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
};

template <>
struct StreamValue<unsigned char>
{
    static unsigned char read(const unsigned char* p) { return *p; }
    static void write(ByteVector& bytes, unsigned char value) { bytes.push_back(value); }
};

template <>
struct StreamValue<double>
{
    static double read(const unsigned char* p)
    {
        const uint64_t bits = StreamValue<uint64_t>::read(p);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    static void write(ByteVector& bytes, double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        StreamValue<uint64_t>::write(bytes, bits);
    }
};

} // namespace detail

// count bytes copied from the position, which moves past them.
inline void CopyFromStream(unsigned char* target, size_t count, ByteSpan bytes, unsigned& position)
{
    RequireBytes(bytes, position, count);
    std::memcpy(target, bytes.data() + position, count);
    position += static_cast<unsigned>(count);
}

// N values of type T read at the position, which moves past them.
template <class T, unsigned N>
class ExtractFromStream
{
public:
    ExtractFromStream(ByteSpan bytes, unsigned& position)
    {
        RequireBytes(bytes, position, sizeof(T) * N);
        for (unsigned i = 0; i < N; ++i)
            m_values[i] = detail::StreamValue<T>::read(bytes.data() + position + i * sizeof(T));
        position += static_cast<unsigned>(sizeof(T) * N);
    }

    T operator[](unsigned i) const { return m_values[i]; }
    T value() const { return m_values[0]; }
    operator T() const { return m_values[0]; }
    const T* values() const { return m_values; }

private:
    T m_values[N];
};

template <class T>
void EmitValueOntoVector(ByteVector& bytes, T value)
{
    detail::StreamValue<T>::write(bytes, value);
}

template <class T>
void EmitValuesOntoVector(ByteVector& bytes, const T* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        detail::StreamValue<T>::write(bytes, values[i]);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
