#pragma once
// The abstract stream of the compound-file objects: typed little-endian reads
// and writes over either a stream inside a compound file (SsrwOOStgStream) or
// a caller's memory buffer (SsrwOOMemStream). Every failure is thrown as
// CsException with the library's code; 15 means the stream ended.
#include "formats/storage/StreamDecryptor.h"
#include "formats/storage/StructuredStorage.h"

#include <cstdint>

class CsData;
class CsString;
class SsrwOOStgInfo;

class SsrwOOStream
{
public:
    typedef SsrwOOCrypt::EEncryptionMethod EEncryptionMethod;

    virtual ~SsrwOOStream();

    // The order of these operations is part of the interface.
    virtual void seek(int32_t offset, SsrwOOSeekPos origin) = 0;
    virtual uint32_t getPos() = 0;
    virtual void read(void* buffer, uint32_t* ioCount) = 0;
    virtual uint8_t readByte() = 0;
    virtual int16_t readLEshort() = 0;
    virtual uint16_t readLEword() = 0;
    virtual int32_t readLElong() = 0;
    virtual uint32_t readLEdword() = 0;
    virtual float readLEfloat() = 0;
    virtual double readLEdouble() = 0;
    virtual unsigned short readLEwchar() = 0;
    // Reads UTF-16 units until *ioCount of them or a zero unit (stored and
    // counted); *ioCount becomes the number stored.
    virtual void readLEwstring(int32_t* ioCount, unsigned short* out) = 0;
    // Reads bytes until *ioCount of them or a zero byte (stored and counted).
    virtual void readString(int32_t* ioCount, char* out) = 0;
    virtual void close(bool ignoreErrors) = 0;
    virtual void setClass(const _SsrwOO_GUID* clsid) = 0;
    // A new description of the stream owned by the caller, or null.
    virtual SsrwOOStgInfo* getInfo() = 0;
    virtual uint32_t getBytesAvailableToRead() = 0;
    // Decryption of what is read; a plain stream ignores both. keyBits is
    // the CryptoAPI key size of the document's encryption header (0 means 40).
    virtual void SetKey(unsigned char* key, EEncryptionMethod method, unsigned int hashAlgorithm,
                        unsigned int keyBits = 128);
    virtual void MarkEncrypted(int32_t start, int32_t end, int32_t offset);

    // Key derivation and password checks of RC4 and RC4 CryptoAPI
    // (see SsrwOOCrypt in RC4Keys.h). GenerateRC4key returns the number of
    // key bytes to give ArC4 (0 for a refused key size); the verifiers
    // decrypt their verifier buffers in place and return 0 when the
    // password is right, 1 otherwise.
    static int GenerateRC4key(unsigned char* outKey16, unsigned char* keyMaterial, unsigned int block,
                              unsigned int hashAlgorithm, unsigned int keyBits = 128);
    static int VerifyRC4pwd(unsigned char* salt16, unsigned char* encryptedVerifier16,
                            unsigned char* encryptedVerifierHash16, unsigned short* password, int passwordLength,
                            unsigned char* outKeyMaterial5);
    static int VerifyRC4_SHApwd(unsigned char* salt16, unsigned char* encryptedVerifier16,
                                unsigned char* encryptedVerifierHash20, unsigned short* password,
                                int passwordLength, unsigned char* outKeyMaterial20, unsigned int keyBits = 128);
    virtual void write(const void* buffer, uint32_t* ioCount) = 0;
    virtual void writeByte(unsigned char value) = 0;
    virtual void writeLEshort(int16_t value) = 0;
    virtual void writeLEword(uint16_t value) = 0;
    virtual void writeLElong(int32_t value) = 0;
    virtual void writeLEdword(uint32_t value) = 0;
    virtual void writeLEfloat(float value) = 0;
    virtual void writeLEdouble(double value) = 0;
    virtual void writeLEwchar(unsigned short value) = 0;
    // Writes *ioCount units; *ioCount becomes the number written.
    virtual void writeLEwstring(const unsigned short* text, int32_t* ioCount) = 0;

    // A read-only stream over *ppBuf (size bytes), owned by the caller; the
    // buffer stays the caller's and must outlive the stream.
    static SsrwOOStream* openMemStreamForReading(void** ppBuf, uint32_t size);

    // A string stored as a 16-bit unit count and that many units. A zero unit
    // among them throws 17 (the string is left empty); the end of the stream 15.
    void read(CsString& out);
    // Exactly n bytes. Fewer throw 19 with the block emptied (or 15 from the
    // stream when it is already at its end).
    void read(CsData& out, uint32_t n);
    // The count (at most 0xFFFF units, else 18) and the units.
    void write(const CsString& s);
};
