#pragma once
// A read-only stream over a caller's memory buffer. Writes of typed values do
// nothing; `write` overwrites bytes in place within the buffer's size.
#include "formats/storage/SsrwOOStream.h"

class SsrwOOMemStream : public SsrwOOStream
{
public:
    SsrwOOMemStream(void** ppBuf, uint32_t size);
    ~SsrwOOMemStream() override;

    // Targets past the end stop at the end; a target before 0 throws 6.
    // The string and byte-block helpers of the base stay visible.
    using SsrwOOStream::read;
    using SsrwOOStream::write;

    void seek(int32_t offset, SsrwOOSeekPos origin) override;
    uint32_t getPos() override;
    void read(void* buffer, uint32_t* ioCount) override;
    uint8_t readByte() override;
    int16_t readLEshort() override;
    uint16_t readLEword() override;
    int32_t readLElong() override;
    uint32_t readLEdword() override;
    float readLEfloat() override;
    double readLEdouble() override;
    unsigned short readLEwchar() override;
    void readLEwstring(int32_t* ioCount, unsigned short* out) override;
    void readString(int32_t* ioCount, char* out) override;
    void close(bool ignoreErrors) override;
    void setClass(const _SsrwOO_GUID* clsid) override;
    SsrwOOStgInfo* getInfo() override;
    uint32_t getBytesAvailableToRead() override;
    void write(const void* buffer, uint32_t* ioCount) override;
    void writeByte(unsigned char value) override;
    void writeLEshort(int16_t value) override;
    void writeLEword(uint16_t value) override;
    void writeLElong(int32_t value) override;
    void writeLEdword(uint32_t value) override;
    void writeLEfloat(float value) override;
    void writeLEdouble(double value) override;
    void writeLEwchar(unsigned short value) override;
    void writeLEwstring(const unsigned short* text, int32_t* ioCount) override;

private:
    // The next n bytes, advancing past them; 15 thrown (position kept) when
    // fewer remain.
    const unsigned char* take(uint32_t n);

    void** m_ppBuf;
    uint32_t m_size;
    uint32_t m_pos;
    _SsrwOO_GUID m_clsid;
};
