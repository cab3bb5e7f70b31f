#pragma once
// A bounded little-endian view of one stored record, for the readers of the
// document-level records: every read is checked against the record's end
// and a read past it throws 2001.
#include "foundation/base/CsString.h"

#include <cstdint>

class WrdRecordBytes
{
public:
    WrdRecordBytes(const unsigned char* data, uint32_t length) : m_data(data), m_length(data ? length : 0) {}

    uint32_t position() const { return m_pos; }
    uint32_t length() const { return m_length; }
    uint32_t left() const { return m_length - m_pos; }
    bool fits(uint64_t n) const { return n <= left(); }
    // 2001 unless n more bytes are there.
    void need(uint64_t n) const;
    void seek(uint32_t position);
    void skip(uint64_t n);
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    const unsigned char* take(uint32_t n);
    // n UTF-16 units.
    void utf16(uint32_t n, CsString& out);
    // n bytes, each widened to one unit.
    void bytes8(uint32_t n, CsString& out);

private:
    const unsigned char* m_data;
    uint32_t m_length;
    uint32_t m_pos = 0;
};
