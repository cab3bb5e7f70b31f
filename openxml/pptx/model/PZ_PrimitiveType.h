#pragma once
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZ_Utils {

// A number restricted to Min..Max (both inclusive) when it is made; a value
// outside throws 1004.
template <class T, T Min, T Max>
class PZ_PrimitiveType
{
public:
    typedef T ValueType;
    static constexpr T MinValue = Min;
    static constexpr T MaxValue = Max;

    PZ_PrimitiveType() : m_value(Min) {}
    PZ_PrimitiveType(T value) : m_value(value)
    {
        if (value < Min || value > Max)
            throw CsException(1004);
    }
    T Get() const { return m_value; }
    operator T() const { return m_value; }

private:
    T m_value;
};

// The ranged types of the model, by the DrawingML simple type they carry.
typedef PZ_PrimitiveType<unsigned int, 0, 100000> PositiveFixedPercentage;
typedef PZ_PrimitiveType<int, -100000, 100000> FixedPercentage;
typedef PZ_PrimitiveType<unsigned int, 0, 2147483647> PositivePercentage;
typedef PZ_PrimitiveType<unsigned int, 0, 21600000> PositiveFixedAngle;
typedef PZ_PrimitiveType<long long, -27273042316900LL, 27273042316900LL> Coordinate;
typedef PZ_PrimitiveType<unsigned long long, 0, 27273042316900ULL> PositiveCoordinate;
typedef PZ_PrimitiveType<unsigned int, 0, 20116800> LineWidth;
// The schema's slide size coordinate: 914400 to 51206400 EMU (1 to 56 inches).
typedef PZ_PrimitiveType<unsigned int, 914400, 51206400> SlideSizeCoordinate;
typedef PZ_PrimitiveType<int, -51206400, 51206400> TextIndent;
typedef PZ_PrimitiveType<unsigned int, 0, 51206400> TextMargin;
typedef PZ_PrimitiveType<unsigned int, 0, 8> TextIndentLevel;
typedef PZ_PrimitiveType<unsigned int, 100, 400000> TextFontSize;
typedef PZ_PrimitiveType<unsigned int, 0, 400000> TextNonNegativePoint;
typedef PZ_PrimitiveType<int, -400000, 400000> TextPoint;
typedef PZ_PrimitiveType<unsigned int, 1, 32767> TextBulletStartAt;
typedef PZ_PrimitiveType<unsigned int, 1000, 100000> TextFontScalePercent;

// A small table of value pairs, searched in order; a value not found gives 0.
template <class A, class B>
class Mapping
{
public:
    struct Pair
    {
        A first;
        B second;
    };
    Mapping(const Pair* pairs, unsigned count) : m_pairs(pairs), m_count(count) {}
    B Map(A a) const
    {
        for (unsigned i = 0; i < m_count; ++i)
            if (m_pairs[i].first == a)
                return m_pairs[i].second;
        return B(0);
    }
    A MapBack(B b) const
    {
        for (unsigned i = 0; i < m_count; ++i)
            if (m_pairs[i].second == b)
                return m_pairs[i].first;
        return A(0);
    }

private:
    const Pair* m_pairs;
    unsigned m_count;
};

} // namespace PZ_Utils
} // namespace ORX
