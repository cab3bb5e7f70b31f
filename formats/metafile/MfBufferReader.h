#pragma once
#include <cstdint>

class ChIStream;

// The growable byte buffer that holds the record being played. It is emptied,
// never freed, between records, so a picture allocates only while its
// largest records are first met.
class MfBufferReader
{
public:
    // The most read from the stream in one step: the buffer grows only by
    // bytes that actually arrive, whatever length a record declares.
    static constexpr long kReadStep = 1L << 20;

    MfBufferReader() : m_data(nullptr), m_held(0), m_capacity(0) {}
    MfBufferReader(const MfBufferReader&) = delete;
    MfBufferReader& operator=(const MfBufferReader&) = delete;
    virtual ~MfBufferReader();

    // Reads up to count more bytes onto the end of the held bytes; sets eof
    // when fewer arrive (never clears it).
    void appendBuffer(ChIStream& stream, long count, bool& eof);
    void clearBuffer() { m_held = 0; }
    // Reads and drops up to count bytes, in steps; sets eof when fewer arrive.
    void skipBytes(ChIStream& stream, uint64_t count, bool& eof);

    const unsigned char* data() const { return m_data; }
    long held() const { return m_held; }

protected:
    // Makes room for needed bytes, zero-filled beyond the held ones.
    void reserveBuffer(long needed);
    unsigned char* m_data;
    long m_held;
    long m_capacity;
};
