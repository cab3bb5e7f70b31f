/*
 * Keeps a byte vector and one position that reads, writes and seeks share. Typed reads go through
 * takeLe to take, which checks the length, copies, advances and then decrypts; typed writes go
 * through putLe to put, which grows the vector as needed. Failures are thrown as CsException with
 * a number. Decryption touches only the bytes handed to the reader, so the vector keeps what was
 * stored, and writes are stored as given even after SetKey.
 */
#include "formats/storage/SsrwOOVectorStream.h"

#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>
#include <utility>

SsrwOOVectorStream::SsrwOOVectorStream() : m_pos(0) {}

SsrwOOVectorStream::SsrwOOVectorStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)), m_pos(0) {}

SsrwOOVectorStream::~SsrwOOVectorStream() {}

std::vector<unsigned char> SsrwOOVectorStream::takeBytes()
{
    std::vector<unsigned char> out;
    out.swap(m_bytes);
    m_pos = 0;
    return out;
}

uint32_t SsrwOOVectorStream::available() const
{
    // The position may lie past the end after a seek, and the unsigned subtraction would then
    // wrap; with 10 bytes and position 15 the result is 0.
    return m_pos < m_bytes.size() ? static_cast<uint32_t>(m_bytes.size() - m_pos) : 0u;
}

void SsrwOOVectorStream::seek(int32_t offset, SsrwOOSeekPos origin)
{
    // Summed in 64 bits, so a position of 0x7FFFFFFF moved by 1 gives 0x80000000 and is refused
    // instead of wrapping negative.
    int64_t target = offset;
    if (origin == STG_CUR)
        target += m_pos;
    else if (origin == STG_END)
        target += static_cast<int64_t>(m_bytes.size());
    if (target < 0 || target > 0x7FFFFFFF)
        throw CsException(6);
    m_pos = static_cast<uint32_t>(target);
    m_decryptor.Seeked(offset, static_cast<SsrwOOCrypt::SeekOrigin>(origin));
}

uint32_t SsrwOOVectorStream::getPos()
{
    return m_pos;
}

void SsrwOOVectorStream::take(unsigned char* out, uint32_t n)
{
    if (available() < n)
        throw CsException(15);
    if (n)
        std::memcpy(out, m_bytes.data() + m_pos, n);
    m_pos += n;
    // The decryptor gets the position after the bytes just taken, so m_pos has to advance first.
    if (m_decryptor.Method() != SsrwOOCrypt::kEncryptionNone && n)
        m_decryptor.Decrypt(out, static_cast<int32_t>(n), static_cast<int32_t>(m_pos));
}

// Needs n to be at most 8, the size of b. The first byte is the lowest: 34 12 in hex gives 0x1234.
uint64_t SsrwOOVectorStream::takeLe(uint32_t n)
{
    unsigned char b[8];
    take(b, n);
    uint64_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return v;
}

// Asking for more than is left is no error here: the count is cut and reported back, possibly as
// 0.
void SsrwOOVectorStream::read(void* buffer, uint32_t* ioCount)
{
    const uint32_t n = std::min(*ioCount, available());
    take(static_cast<unsigned char*>(buffer), n);
    *ioCount = n;
}

uint8_t SsrwOOVectorStream::readByte() { return static_cast<uint8_t>(takeLe(1)); }
int16_t SsrwOOVectorStream::readLEshort() { return static_cast<int16_t>(takeLe(2)); }
uint16_t SsrwOOVectorStream::readLEword() { return static_cast<uint16_t>(takeLe(2)); }
int32_t SsrwOOVectorStream::readLElong() { return static_cast<int32_t>(takeLe(4)); }
uint32_t SsrwOOVectorStream::readLEdword() { return static_cast<uint32_t>(takeLe(4)); }

float SsrwOOVectorStream::readLEfloat()
{
    const uint32_t bits = static_cast<uint32_t>(takeLe(4));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double SsrwOOVectorStream::readLEdouble()
{
    const uint64_t bits = takeLe(8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

unsigned short SsrwOOVectorStream::readLEwchar() { return static_cast<unsigned short>(takeLe(2)); }

// The count returned includes the terminating zero; a string that fills the count has none. If the
// bytes run out, take throws and *ioCount stays as the caller set it.
void SsrwOOVectorStream::readLEwstring(int32_t* ioCount, unsigned short* out)
{
    int32_t i = 0;
    while (i < *ioCount)
    {
        out[i] = readLEwchar();
        if (out[i++] == 0)
            break;
    }
    *ioCount = i;
}

void SsrwOOVectorStream::readString(int32_t* ioCount, char* out)
{
    int32_t i = 0;
    while (i < *ioCount)
    {
        out[i] = static_cast<char>(readByte());
        if (out[i++] == 0)
            break;
    }
    *ioCount = i;
}

void SsrwOOVectorStream::close(bool) {}
void SsrwOOVectorStream::setClass(const _SsrwOO_GUID*) {}
SsrwOOStgInfo* SsrwOOVectorStream::getInfo() { return nullptr; }
uint32_t SsrwOOVectorStream::getBytesAvailableToRead() { return available(); }

void SsrwOOVectorStream::SetKey(unsigned char* key, EEncryptionMethod method, unsigned int hashAlgorithm,
                                unsigned int keyBits)
{
    m_decryptor.SetKey(key, method, hashAlgorithm, keyBits);
}

void SsrwOOVectorStream::MarkEncrypted(int32_t start, int32_t end, int32_t offset)
{
    m_decryptor.MarkEncrypted(start, end, offset);
}

void SsrwOOVectorStream::put(const void* data, uint32_t n)
{
    const size_t end = static_cast<size_t>(m_pos) + n;
    if (end > 0x7FFFFFFFu)
        throw CsException(4);
    // Only grows, so overwriting in the middle keeps the tail. With 4 bytes, position 6 and n 2
    // the size becomes 8 and bytes 4 and 5 are zero; with n 0 it still becomes 6.
    if (m_bytes.size() < end)
        m_bytes.resize(end, 0);
    if (n)
        std::memcpy(m_bytes.data() + m_pos, data, n);
    m_pos += n;
}

void SsrwOOVectorStream::putLe(uint64_t v, uint32_t n)
{
    unsigned char b[8];
    for (uint32_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
    put(b, n);
}

void SsrwOOVectorStream::write(const void* buffer, uint32_t* ioCount) { put(buffer, *ioCount); }
void SsrwOOVectorStream::writeByte(unsigned char v) { putLe(v, 1); }
// Going through the unsigned type keeps sign bits out of the upper part of v; -2 becomes 0xFFFE,
// stored as FE FF.
void SsrwOOVectorStream::writeLEshort(int16_t v) { putLe(static_cast<uint16_t>(v), 2); }
void SsrwOOVectorStream::writeLEword(uint16_t v) { putLe(v, 2); }
void SsrwOOVectorStream::writeLElong(int32_t v) { putLe(static_cast<uint32_t>(v), 4); }
void SsrwOOVectorStream::writeLEdword(uint32_t v) { putLe(v, 4); }

void SsrwOOVectorStream::writeLEfloat(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putLe(bits, 4);
}

void SsrwOOVectorStream::writeLEdouble(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    putLe(bits, 8);
}

void SsrwOOVectorStream::writeLEwchar(unsigned short v) { putLe(v, 2); }

void SsrwOOVectorStream::writeLEwstring(const unsigned short* text, int32_t* ioCount)
{
    for (int32_t i = 0; i < *ioCount; ++i)
        putLe(text[i], 2);
}
