#pragma once
// A stream inside a compound file, made by SsrwOOStorage and owning the
// library stream it wraps. It carries the decrypting state of the stream.
#include "formats/storage/SsrwOOStream.h"

#include <cstdint>
#include <memory>

struct _Stream;

class SsrwOOStgStream : public SsrwOOStream
{
public:
    explicit SsrwOOStgStream(_Stream* stream);
    ~SsrwOOStgStream() override;
    SsrwOOStgStream(const SsrwOOStgStream&) = delete;
    SsrwOOStgStream& operator=(const SsrwOOStgStream&) = delete;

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
    // Seeks to the end first, so that a partly filled last sector of a stream
    // being written reaches the file.
    void close(bool ignoreErrors) override;
    void setClass(const _SsrwOO_GUID* clsid) override;
    SsrwOOStgInfo* getInfo() override;
    uint32_t getBytesAvailableToRead() override;
    // The bytes from the position on that the read window holds, as stored
    // (never decrypted), with their count in *available (at least one),
    // loading the window when the position lies outside it; null when there
    // are none or the stream is being written. Reading them moves nothing.
    // For walking what a file keeps in clear, such as record headers.
    const uint8_t* peekStored(uint32_t* available);
    // Every read after SetKey decrypts what it returns (see StreamDecryptor);
    // a seek is followed by the decryptor.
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

private:
    _Stream* held(); // the library stream, or 6 thrown once closed
    // Reads exactly n bytes (fewer left: 15, nothing read) and decrypts them.
    int readField(uint8_t* bytes, uint32_t n);
    void decrypt(void* bytes, uint32_t n);
    // The n bytes at the stream position when the read window holds them
    // all (filling it when the position lies outside it), else null.
    const uint8_t* windowAt(uint32_t n);
    // Makes the window holding pos the current one: a kept window that holds
    // it, else the least recently used one filled anew.
    bool switchWindow(uint64_t pos);
    bool fillWindow(uint64_t pos);
    // The n bytes of a field: in the window when it holds them in clear,
    // else read into scratch (and decrypted); the position moves past them.
    const uint8_t* field(uint8_t* scratch, uint32_t n);
    // Writes the n bytes of a field: into the write buffer in place when
    // they fit in it, else through the library's full write.
    void writeField(const uint8_t* bytes, uint32_t n);

    wchar_t* m_pScratch; // used within one wide-string call
    _Stream* m_pStream;  // null once closed
    SsrwOOCrypt::StreamDecryptor m_decryptor;
    // Streams of a file opened read-only keep an aligned block of their raw
    // bytes, so that the many small field reads are copies from memory. The
    // position stays the library stream's own.
    bool m_windowed;
    std::unique_ptr<uint8_t[]> m_window;
    uint64_t m_windowStart;
    uint32_t m_windowLength;
    // Windows used before the current one, most recent first: a reader
    // going back and forth between two places of a stream (the text and the
    // formatting pages that describe it) finds both still loaded.
    struct KeptWindow
    {
        std::unique_ptr<uint8_t[]> bytes;
        uint64_t start = 0;
        uint32_t length = 0;
    };
    static constexpr int kKeptWindows = 3;
    KeptWindow m_kept[kKeptWindows];
    // The window's size, chosen at its first fill: large for a large
    // stream, so that a pass over it reads the file in few large pieces.
    uint32_t m_windowCapacity = 0;
    // A large window that could not be read (a damaged sector chain within
    // it): positions there use small windows, so the large read is not
    // tried again for every field.
    uint64_t m_failedWindow = UINT64_MAX;
};
