#pragma once
// Reads the on-disk string form into an XlString: count and flags (bit 0
// 16-bit characters, bit 2 extended block, bit 3 formatting runs), the run
// count and extended length, then characters, runs and the extended block,
// each of which may run on into CONTINUE records. Characters may switch
// between 8-bit and 16-bit at a continuation. With the store switch off the
// characters are only measured.
#include <cstdint>

class SsrwOOStream;
class XlString;

class XlStringParser
{
public:
    XlStringParser() : m_store(true), m_recordEnd(0) {}

    void setStore(bool store) { m_store = store; }
    bool getStore() const { return m_store; }

    // The stream stands after count and flags; recordEnd is the position
    // where the current record's body ends. Returns the bytes consumed from
    // the run count on, CONTINUE headers and repeated flag bytes included.
    // A continuation that is not CONTINUE empties the string and throws
    // 3003; counts and lengths the stream cannot hold throw 3002.
    long parse(SsrwOOStream& stream, long count, unsigned char flags, long recordEnd, XlString& out);
    // Reads the 16-bit count and the flags too; returns all bytes consumed.
    long parse(SsrwOOStream& stream, long recordEnd, XlString& out);
    // The stream bytes of the string (16-bit count form) at the position.
    long parseSize(SsrwOOStream& stream, long recordEnd);

    // Where the body of the record the last parse ended in ends (the one
    // given, or that of the last CONTINUE crossed).
    long getRecordEnd() const { return m_recordEnd; }

private:
    bool m_store;
    long m_recordEnd;
};

// Reads the next record header inside a string or a joined body: clears the
// deciphering region, reads type and length (3002 when the stream cannot
// hold the header or the body) and marks the new body for deciphering.
// Returns the body length and sets type.
uint32_t XlReadContinuationHeader(SsrwOOStream& stream, int16_t& type);
