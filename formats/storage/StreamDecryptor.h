#pragma once
#include <cstdint>

namespace SsrwOOCrypt {

// How a stream of a binary document is encrypted.
enum EEncryptionMethod : int32_t
{
    kEncryptionNone = 0,
    kEncryptionXorRotate = 1,   // XOR obfuscation, rotating variant (Excel)
    kEncryptionXorSkipZero = 2, // XOR obfuscation, skip-zero variant (Word)
    kEncryptionRC4Block512 = 3, // RC4, 512-byte blocks numbered from the stream position (Word)
    kEncryptionRC4Block1024 = 4 // RC4, 1024-byte blocks numbered from a kept position (Excel)
};

// Where a stream seek counts from (the values of the stream's seek origins).
enum SeekOrigin : int32_t
{
    kSeekStart = 0,
    kSeekCurrent = 1,
    kSeekEnd = 2
};

// The decrypting state of one compound-file stream: key material, method,
// the encrypted region and position, and the cached RC4 key stream of one
// block. The stream calls Decrypt after every read and Seeked after every
// seek; nothing here touches the file. Everything secret is wiped when the
// object dies or gets a new key.
class StreamDecryptor
{
public:
    StreamDecryptor();
    ~StreamDecryptor();
    StreamDecryptor(const StreamDecryptor&) = delete;
    StreamDecryptor& operator=(const StreamDecryptor&) = delete;

    // Keys the stream. Copies the bytes the method uses: 16 (the XOR array)
    // for methods 1 and 2; for RC4, 20 with the SHA-1 hash algorithm, else 5.
    // keyBits is the CryptoAPI key size (SHA-1 only; 0 means 40). A null key,
    // an unknown method or a refused key size leaves decryption off. The
    // cached key stream is dropped, so a new key never reuses the old one.
    void SetKey(const unsigned char* keyMaterial, EEncryptionMethod method, uint32_t hashAlgorithm,
                uint32_t keyBits = 128);

    // Defines the encrypted region [start, end) and the position:
    // start + offset, 4 more for method 4 when offset is not 0. Ignored while
    // no key is set.
    void MarkEncrypted(int32_t start, int32_t end, int32_t offset);

    // Decrypts in place the n bytes just read; streamPos is the stream's
    // position after the read (used by methods 2 and 3).
    void Decrypt(unsigned char* buffer, int32_t n, int32_t streamPos);

    // Follows a seek of the stream (methods 1 and 4 keep their own position):
    // from the current position while inside the region, the position moves
    // by offset; from the start when the position is at the region's end and
    // offset is below it, the position becomes offset; anything else ends
    // decryption (position, start and end 0) until the next MarkEncrypted.
    void Seeked(int32_t offset, SeekOrigin origin);

    EEncryptionMethod Method() const { return m_method; }
    int64_t Position() const { return m_position; }
    int32_t Start() const { return m_start; }
    int32_t End() const { return m_end; }
    int32_t CurrentKeyBlock() const { return m_keyBlock; }

private:
    void DecodeRC4(unsigned char* buffer, int32_t n, int64_t offset, int32_t blockSize);
    void DropKeyStream();

    EEncryptionMethod m_method;
    uint32_t m_hashAlgorithm;
    uint32_t m_keyBits;
    unsigned char m_keyMaterial[20];
    int32_t m_keyBlock; // -1 while no key stream is held
    unsigned char m_keyStream[1024];
    int64_t m_position; // wide, so that sums of positions from a file never overflow
    int32_t m_start;
    int32_t m_end;
};

} // namespace SsrwOOCrypt
