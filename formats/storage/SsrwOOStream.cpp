#include "formats/storage/SsrwOOStream.h"

#include "formats/storage/RC4Keys.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/ChWideText.h"
#include "foundation/base/CsData.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

SsrwOOStream::~SsrwOOStream() {}

void SsrwOOStream::SetKey(unsigned char*, EEncryptionMethod, unsigned int, unsigned int) {}

void SsrwOOStream::MarkEncrypted(int32_t, int32_t, int32_t) {}

int SsrwOOStream::GenerateRC4key(unsigned char* outKey16, unsigned char* keyMaterial, unsigned int block,
                                 unsigned int hashAlgorithm, unsigned int keyBits)
{
    return SsrwOOCrypt::GenerateRC4key(outKey16, keyMaterial, block, hashAlgorithm, keyBits);
}

int SsrwOOStream::VerifyRC4pwd(unsigned char* salt16, unsigned char* encryptedVerifier16,
                               unsigned char* encryptedVerifierHash16, unsigned short* password, int passwordLength,
                               unsigned char* outKeyMaterial5)
{
    return SsrwOOCrypt::VerifyRC4pwd(salt16, encryptedVerifier16, encryptedVerifierHash16, password, passwordLength,
                                     outKeyMaterial5);
}

int SsrwOOStream::VerifyRC4_SHApwd(unsigned char* salt16, unsigned char* encryptedVerifier16,
                                   unsigned char* encryptedVerifierHash20, unsigned short* password,
                                   int passwordLength, unsigned char* outKeyMaterial20, unsigned int keyBits)
{
    return SsrwOOCrypt::VerifyRC4_SHApwd(salt16, encryptedVerifier16, encryptedVerifierHash20, password,
                                         passwordLength, outKeyMaterial20, keyBits);
}

SsrwOOStream* SsrwOOStream::openMemStreamForReading(void** ppBuf, uint32_t size)
{
    return new SsrwOOMemStream(ppBuf, size);
}

void SsrwOOStream::read(CsString& out)
{
    const uint16_t length = readLEword();
    out.setCount(length);
    if (length == 0)
        return;
    int32_t count = length;
    try
    {
        readLEwstring(&count, out.m_pBuffer);
    }
    catch (const CsException&)
    {
        out.setCount(0);
        throw;
    }
    // A zero unit among the announced units (the read stops at it).
    out.m_pBuffer[length] = 0;
    if (count != length || _ChWcslen(out.m_pBuffer) != length)
    {
        out.setCount(0);
        throw CsException(17);
    }
}

void SsrwOOStream::read(CsData& out, uint32_t n)
{
    out.setLength(0);
    if (n == 0)
        return;
    // A count beyond what the stream holds is never allocated: the bytes that
    // are there are consumed as the full read would, then the short read is
    // reported (the stream itself throws 15 when it is already at its end).
    const uint32_t available = getBytesAvailableToRead();
    if (n > available)
    {
        unsigned char chunk[512];
        uint32_t left = available == 0 ? 1 : available;
        while (left != 0)
        {
            uint32_t count = left < sizeof chunk ? left : static_cast<uint32_t>(sizeof chunk);
            read(chunk, &count);
            if (count == 0)
                break;
            left -= count < left ? count : left;
        }
        throw CsException(19);
    }
    out.setLength(n);
    uint32_t count = n;
    try
    {
        read(out.m_pData, &count);
    }
    catch (const CsException&)
    {
        out.setLength(0);
        throw;
    }
    if (count != n)
    {
        out.setLength(0);
        throw CsException(19);
    }
}

void SsrwOOStream::write(const CsString& s)
{
    if (s.m_ulCount > 0xFFFF)
        throw CsException(18);
    writeLEword(static_cast<uint16_t>(s.m_ulCount));
    if (s.m_ulCount != 0)
    {
        int32_t count = static_cast<int32_t>(s.m_ulCount);
        writeLEwstring(s.m_pBuffer, &count);
    }
}
