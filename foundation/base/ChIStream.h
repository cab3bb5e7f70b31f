#pragma once
#include <cstdint>

// The input stream through which the metafile players read their data.
class ChIStream
{
public:
    virtual ~ChIStream() {}

    // True once a read has run into the end of the data.
    virtual bool eof() = 0;
    // The next byte as 0 to 255, or -1 at the end.
    virtual int32_t getc_() = 0;
    // whence 0: from the start, 1: from the current position, 2: from the end.
    // Returns true when the stream is in a failed state afterwards.
    virtual bool seek(int32_t offset, int32_t whence) = 0;
    // Reads up to count bytes and returns how many were read.
    virtual int32_t read(void* buffer, int32_t count) = 0;
    // The number of bytes taken by the last read or getc_.
    virtual int32_t gcount() = 0;
};
