/*
 * Keeps signed text offsets beside the platform's unsigned ones: each change goes through
 * setValue, so value -3 stays -3 here while the platform sees offset 0.
 */
#include "apps/kit/text/ZVTextPosition.h"

ZVTextPosition::ZVTextPosition(int32_t value) : pf::TextPosition(0), m_value(0)
{
    setValue(value);
}

void ZVTextPosition::setValue(int32_t value)
{
    m_value = value;
    setOffset(value < 0 ? 0 : size_t(value));
}

int ZVTextPosition::compareWith(const ZVTextPosition& other) const
{
    if (m_value == other.m_value)
        return 0;
    return other.m_value < m_value ? 1 : -1;
}

ZVTextRange::ZVTextRange(int32_t start, int32_t end)
    : pf::TextRange(pf::make<ZVTextPosition>(start), pf::make<ZVTextPosition>(end))
{
}

ZVTextPosition& ZVTextRange::zvStart() const
{
    return static_cast<ZVTextPosition&>(*start());
}

ZVTextPosition& ZVTextRange::zvEnd() const
{
    return static_cast<ZVTextPosition&>(*end());
}

uint32_t ZVTextRange::length() const
{
    // In 64 bits the subtraction cannot overflow, and the largest distance, 4294967295, still fits
    // the result.
    const int64_t d = int64_t(zvEnd().value()) - int64_t(zvStart().value());
    return uint32_t(d < 0 ? -d : d);
}
