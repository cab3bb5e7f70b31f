/*
 * Gathers stream bytes at the end of one growable array, of which the first m_held bytes are live.
 * Appending asks for room one step at a time, and skipping is appending with m_held put back
 * afterwards.
 */
#include "formats/metafile/MfBufferReader.h"

#include <cstring>
#include <new>

#include "foundation/base/ChIStream.h"

MfBufferReader::~MfBufferReader()
{
    delete[] m_data;
}

void MfBufferReader::reserveBuffer(long needed)
{
    if (needed <= m_capacity)
        return;
    // Capacity 100 grows to 200 for a need of 150, but to exactly 300 for a need of 300.
    long size = m_capacity > needed / 2 ? 2 * m_capacity : needed;
    unsigned char* grown = new unsigned char[size];
    std::memset(grown, 0, size);
    if (m_held > 0)
        std::memcpy(grown, m_data, m_held);
    delete[] m_data;
    m_data = grown;
    m_capacity = size;
}

void MfBufferReader::appendBuffer(ChIStream& stream, long count, bool& eof)
{
    if (count <= 0)
        return;
    long left = count;
    while (left > 0)
    {
        const long step = left < kReadStep ? left : kReadStep;
        reserveBuffer(m_held + step);
        const int32_t got = stream.read(m_data + m_held, static_cast<int32_t>(step));
        const long n = got > 0 ? got : 0;
        m_held += n;
        left -= n;
        if (n < step)
        {
            eof = true;
            return;
        }
    }
}

void MfBufferReader::skipBytes(ChIStream& stream, uint64_t count, bool& eof)
{
    const long start = m_held;
    while (count > 0)
    {
        const long step = count < uint64_t(kReadStep) ? long(count) : kReadStep;
        // Each step overwrites the one before it, behind the held bytes, so a long skip needs room
        // for one step only.
        m_held = start;
        bool short_ = false;
        appendBuffer(stream, step, short_);
        count -= uint64_t(m_held - start);
        if (short_)
        {
            eof = true;
            break;
        }
    }
    m_held = start;
}
