#include "formats/storage/RC4Keys.h"

#include "formats/storage/ArC4.h"
#include "formats/storage/EmD5.h"
#include "formats/storage/ESHA1.h"
#include "formats/storage/SecureWipe.h"

#include <cstring>

namespace SsrwOOCrypt {

namespace {

// The longest password the RC4-with-MD5 format can carry.
constexpr int kMaxRC4PasswordUnits = 15;

void storeLE32(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// Feeds UTF-16 units to a hash as little-endian bytes, a few at a time, so
// no buffer holds the whole password.
template <class Hash>
void absorbPassword(Hash& hash, const unsigned short* password, int units)
{
    unsigned char chunk[32];
    int i = 0;
    while (i < units) {
        int n = 0;
        for (; n < 16 && i < units; ++n, ++i) {
            chunk[2 * n] = static_cast<unsigned char>(password[i]);
            chunk[2 * n + 1] = static_cast<unsigned char>(password[i] >> 8);
        }
        hash.Update(chunk, 2 * n);
    }
    SecureWipe(chunk, sizeof chunk);
}

// Constant-time comparison, so a wrong password is not narrowed down by timing.
bool sameBytes(const unsigned char* a, const unsigned char* b, int n)
{
    unsigned char diff = 0;
    for (int i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

int RC4KeyBytes(uint32_t keyBits)
{
    if (keyBits == 0)
        keyBits = 40;
    if (keyBits < 40 || keyBits > 128 || keyBits % 8 != 0)
        return 0;
    return int(keyBits / 8);
}

int GenerateRC4key(unsigned char* outKey16, const unsigned char* keyMaterial, uint32_t block,
                   uint32_t hashAlgorithm, uint32_t keyBits)
{
    if (!outKey16)
        return 0;
    std::memset(outKey16, 0, 16);
    if (!keyMaterial)
        return 0;
    unsigned char blockBytes[4];
    storeLE32(blockBytes, block);
    if (hashAlgorithm == kHashAlgSHA1) {
        const int keyBytes = RC4KeyBytes(keyBits);
        if (keyBytes == 0)
            return 0;
        ESHA1 sha;
        sha.Update(keyMaterial, 20);
        sha.Update(blockBytes, 4);
        unsigned char digest[20];
        sha.Final(digest);
        std::memcpy(outKey16, digest, size_t(keyBytes));
        SecureWipe(digest, sizeof digest);
        // A 40-bit key is used as 16 bytes, the 11 after it zero.
        return keyBytes == 5 ? 16 : keyBytes;
    }
    EmD5 md5;
    md5.Update(keyMaterial, 5);
    std::memcpy(outKey16, md5.Final(blockBytes, 4), 16);
    return 16;
}

int VerifyRC4pwd(const unsigned char* salt16, unsigned char* encryptedVerifier16,
                 unsigned char* encryptedVerifierHash16, const unsigned short* password, int passwordLength,
                 unsigned char* outKeyMaterial5)
{
    if (!salt16 || !encryptedVerifier16 || !encryptedVerifierHash16 || !outKeyMaterial5)
        return 1;
    if (passwordLength < 0 || (!password && passwordLength > 0))
        passwordLength = 0;
    if (passwordLength > kMaxRC4PasswordUnits)
        passwordLength = kMaxRC4PasswordUnits;

    EmD5 md5;
    absorbPassword(md5, password, passwordLength);
    unsigned char h0[16];
    std::memcpy(h0, md5.Final(), 16);

    for (int k = 0; k < 16; ++k) {
        md5.Update(h0, 5);
        md5.Update(salt16, 16);
    }
    unsigned char keyMaterial[5];
    std::memcpy(keyMaterial, md5.Final(), 5);

    unsigned char key[16];
    GenerateRC4key(key, keyMaterial, 0, 0);
    {
        ArC4 rc4(key, 16);
        rc4.xxCrypt(encryptedVerifier16, 16);
        rc4.xxCrypt(encryptedVerifierHash16, 16);
    }
    const bool right = sameBytes(md5.Final(encryptedVerifier16, 16), encryptedVerifierHash16, 16);
    if (right)
        std::memcpy(outKeyMaterial5, keyMaterial, 5);
    else
        std::memset(outKeyMaterial5, 0, 5);

    SecureWipe(h0, sizeof h0);
    SecureWipe(keyMaterial, sizeof keyMaterial);
    SecureWipe(key, sizeof key);
    return right ? 0 : 1;
}

int VerifyRC4_SHApwd(const unsigned char* salt16, unsigned char* encryptedVerifier16,
                     unsigned char* encryptedVerifierHash20, const unsigned short* password, int passwordLength,
                     unsigned char* outKeyMaterial20, uint32_t keyBits)
{
    if (!salt16 || !encryptedVerifier16 || !encryptedVerifierHash20 || !outKeyMaterial20)
        return 1;
    if (RC4KeyBytes(keyBits) == 0) {
        std::memset(outKeyMaterial20, 0, 20);
        return 1;
    }
    if (passwordLength < 0 || (!password && passwordLength > 0))
        passwordLength = 0;

    ESHA1 sha;
    sha.Update(salt16, 16);
    absorbPassword(sha, password, passwordLength);
    unsigned char keyMaterial[20];
    sha.Final(keyMaterial);

    unsigned char key[16];
    const int keyBytes = GenerateRC4key(key, keyMaterial, 0, kHashAlgSHA1, keyBits);
    {
        ArC4 rc4(key, keyBytes);
        rc4.xxCrypt(encryptedVerifier16, 16);
        rc4.xxCrypt(encryptedVerifierHash20, 20);
    }
    unsigned char digest[20];
    sha.Update(encryptedVerifier16, 16);
    sha.Final(digest);
    const bool right = sameBytes(digest, encryptedVerifierHash20, 20);
    if (right)
        std::memcpy(outKeyMaterial20, keyMaterial, 20);
    else
        std::memset(outKeyMaterial20, 0, 20);

    SecureWipe(keyMaterial, sizeof keyMaterial);
    SecureWipe(key, sizeof key);
    SecureWipe(digest, sizeof digest);
    return right ? 0 : 1;
}

} // namespace SsrwOOCrypt
