#include "formats/word/WrdRecordBytes.h"

#include "foundation/base/CsException.h"

void WrdRecordBytes::need(uint64_t n) const
{
    if (!fits(n))
        throw CsException(2001);
}

void WrdRecordBytes::seek(uint32_t position)
{
    if (position > m_length)
        throw CsException(2001);
    m_pos = position;
}

void WrdRecordBytes::skip(uint64_t n)
{
    need(n);
    m_pos += static_cast<uint32_t>(n);
}

uint8_t WrdRecordBytes::u8()
{
    need(1);
    return m_data[m_pos++];
}

uint16_t WrdRecordBytes::u16()
{
    need(2);
    const uint16_t v = static_cast<uint16_t>(m_data[m_pos] | m_data[m_pos + 1] << 8);
    m_pos += 2;
    return v;
}

uint32_t WrdRecordBytes::u32()
{
    need(4);
    const uint32_t v = uint32_t(m_data[m_pos]) | uint32_t(m_data[m_pos + 1]) << 8 |
                       uint32_t(m_data[m_pos + 2]) << 16 | uint32_t(m_data[m_pos + 3]) << 24;
    m_pos += 4;
    return v;
}

const unsigned char* WrdRecordBytes::take(uint32_t n)
{
    need(n);
    const unsigned char* p = m_data + m_pos;
    m_pos += n;
    return p;
}

void WrdRecordBytes::utf16(uint32_t n, CsString& out)
{
    need(uint64_t(n) * 2);
    out.clear();
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        out.append(u16());
}

void WrdRecordBytes::bytes8(uint32_t n, CsString& out)
{
    need(n);
    out.clear();
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        out.append(static_cast<unsigned short>(u8()));
}
