#pragma once
// Reading inside the current record's body for the parser visitor's visits:
// every read is checked against the body's end (3002), strings may run on
// into CONTINUE records and then move the end with them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStringParser.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

class XlDXf;

typedef std::vector<unsigned char> XlBodyBytes;

// Reads inside the current record's body: every read is checked against the
// body's end (3002), strings may run on into CONTINUE records.
class XlBodyReader
{
public:
    XlBodyReader(SsrwOOStream& s, XlStringParser& strings, long end) : m_s(s), m_strings(strings), m_end(end) {}

    long pos() const { return static_cast<long>(m_s.getPos()); }
    long left() const { return m_end - pos(); }
    long end() const { return m_end; }
    void need(long n) const
    {
        if (n < 0 || left() < n)
            throw CsException(3002);
    }
    uint8_t u8()
    {
        need(1);
        return m_s.readByte();
    }
    // The next byte, left unread.
    uint8_t peek8()
    {
        need(1);
        const uint8_t v = m_s.readByte();
        m_s.seek(-1, STG_CUR);
        return v;
    }
    uint16_t u16()
    {
        need(2);
        return m_s.readLEword();
    }
    int16_t s16()
    {
        need(2);
        return m_s.readLEshort();
    }
    uint32_t u32()
    {
        need(4);
        return m_s.readLEdword();
    }
    int32_t s32()
    {
        need(4);
        return m_s.readLElong();
    }
    double f64()
    {
        need(8);
        return m_s.readLEdouble();
    }
    void skip(long n)
    {
        need(n);
        m_s.seek(static_cast<int32_t>(n), STG_CUR);
    }
    XlBodyBytes bytes(long n)
    {
        need(n);
        XlBodyBytes b(static_cast<size_t>(n));
        uint32_t got = static_cast<uint32_t>(n);
        if (n)
            m_s.read(b.data(), &got);
        if (got != static_cast<uint32_t>(n))
            throw CsException(3002);
        return b;
    }
    // Owned copy of n bytes (array new), null for 0.
    unsigned char* owned(long n)
    {
        if (n == 0)
            return nullptr;
        XlBodyBytes b = bytes(n);
        unsigned char* p = new unsigned char[b.size()];
        std::memcpy(p, b.data(), b.size());
        return p;
    }
    // count characters after their flags byte; the end moves when the string
    // ran on into CONTINUE records.
    XlString* chars(uint32_t count, unsigned char flags)
    {
        std::unique_ptr<XlString> s(new XlString());
        m_strings.parse(m_s, count, flags, m_end, *s);
        if (m_strings.getRecordEnd() > m_end)
            m_end = m_strings.getRecordEnd();
        return s.release();
    }
    // The option byte, then count characters.
    XlString* optionAndChars(uint32_t count)
    {
        const unsigned char flags = u8();
        return chars(count, flags);
    }
    // 16-bit count, option byte and characters; null for a count of 0 (the
    // option byte is read when there is one).
    XlString* counted(bool optionWithEmpty)
    {
        const uint16_t count = u16();
        if (count == 0)
        {
            if (optionWithEmpty && left() > 0)
                u8();
            return nullptr;
        }
        return optionAndChars(count);
    }
    void ref(XlRef& r)
    {
        need(r.getStoredSize());
        r.firstRow = m_s.readLEshort();
        r.lastRow = m_s.readLEshort();
        if (r.byteColumns)
        {
            r.firstColumn = m_s.readByte();
            r.lastColumn = m_s.readByte();
        }
        else
        {
            r.firstColumn = m_s.readLEshort();
            r.lastColumn = m_s.readLEshort();
        }
    }
    XlRef* newRef(bool shortForm)
    {
        std::unique_ptr<XlRef> r(new XlRef(shortForm));
        ref(*r);
        return r.release();
    }

private:
    SsrwOOStream& m_s;
    XlStringParser& m_strings;
    long m_end;
};

// The body length counts the CONTINUE records a string took.
inline void coverContinues(XlRecord& r, const XlBodyReader& b, long bodyStart)
{
    if (b.end() > bodyStart + static_cast<long>(r.getHeader()->length))
        r.getHeader()->length = static_cast<uint32_t>(b.end() - bodyStart);
}

// A differential format (the conditional-format layout) at the position.
void xlReadDifferentialFormat(XlBodyReader& b, XlDXf& d);

#define ZV_BODY(r)                                                                                                  \
    beginRead();                                                                                                    \
    XlBodyReader b(*m_stream, m_strings, recordEnd(r))
#define ZV_END(r)                                                                                                   \
    coverContinues(r, b, getBodyStart());                                                                           \
    endRead(r);                                                                                                     \
    return true
