#pragma once
// A read-write stream over a growable byte vector that the stream owns: the
// writers' in-memory target and a keyed source for reading tests. Seeking
// past the end is allowed; writing there fills the gap with zero bytes.
// Reads past the end throw 15 as a compound-file stream does. A key set with
// SetKey decrypts what is read, as a compound-file stream does.
#include "formats/storage/SsrwOOStream.h"
#include "formats/storage/StreamDecryptor.h"

#include <vector>

class SsrwOOVectorStream : public SsrwOOStream
{
public:
    SsrwOOVectorStream();
    explicit SsrwOOVectorStream(std::vector<unsigned char> bytes);
    ~SsrwOOVectorStream() override;

    using SsrwOOStream::read;
    using SsrwOOStream::write;

    // Target before 0 throws 6.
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
    void SetKey(unsigned char* key, EEncryptionMethod method, unsigned int hashAlgorithm,
                unsigned int keyBits = 128) override;
    void MarkEncrypted(int32_t start, int32_t end, int32_t offset) override;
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

    const std::vector<unsigned char>& bytes() const { return m_bytes; }
    // Hands the bytes over and leaves the stream empty at position 0.
    std::vector<unsigned char> takeBytes();

private:
    uint32_t available() const;
    // Exactly n bytes into out (decrypted), or 15 with the position kept.
    void take(unsigned char* out, uint32_t n);
    uint64_t takeLe(uint32_t n);
    void put(const void* data, uint32_t n);
    void putLe(uint64_t v, uint32_t n);

    std::vector<unsigned char> m_bytes;
    uint32_t m_pos;
    SsrwOOCrypt::StreamDecryptor m_decryptor;
};
