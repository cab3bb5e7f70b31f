#include "formats/storage/ProtectionUtil.h"

#include "formats/storage/SHA1.h"
#include "formats/storage/SecureWipe.h"
#include "foundation/engine/zvstring.h"

namespace BASE {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character. Only the alphabet is mapped
// deliberately; any other character c (lower-case letters included) gives
// c - 71, so malformed input decodes to something rather than failing.
inline unsigned sextet(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0' + 52);
    if (c >= 'A' && c <= 'Z')
        return unsigned(c - 'A');
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return unsigned(c) - 71u;
}

// The binary formats' password verifier tables. kInitialCode[n - 1] starts
// the key of an n-character password. kXorMatrix holds fifteen groups of
// seven values, one value for each of bits 0 to 6 of a character, stored in
// reverse group order: the i-th of n characters uses group n - 1 - i.
const uint16_t kInitialCode[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                   0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};

const uint16_t kXorMatrix[105] = {
    0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4, //
    0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC, //
    0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD, //
    0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C, //
    0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168, //
    0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10, //
    0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC, //
    0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0, //
    0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9, //
    0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A, //
    0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5, //
    0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40, //
    0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0, //
    0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF, //
    0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09, //
};

// The longest password the binary formats' verifier takes.
constexpr size_t kMaxVerifierChars = 15;

// Rotates a 15-bit value left by one bit.
inline unsigned rotate15(unsigned v)
{
    return ((v >> 14) & 1) | ((v << 1) & 0x7FFF);
}

void putLE32(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// Feeds UTF-16 units to a hash as little-endian bytes, a few at a time, so
// no buffer holds the whole password.
void absorbPassword(SHA1& sha, const ORX::zvstring& password)
{
    unsigned char chunk[32];
    size_t i = 0;
    while (i < password.size()) {
        int n = 0;
        for (; n < 16 && i < password.size(); ++n, ++i) {
            chunk[2 * n] = static_cast<unsigned char>(password[i]);
            chunk[2 * n + 1] = static_cast<unsigned char>(password[i] >> 8);
        }
        sha.Update(chunk, 2 * n);
    }
    SecureWipe(chunk, sizeof chunk);
}

} // namespace

int ProtectionUtil::Base64Encode(const unsigned char* in, int n, unsigned char* out)
{
    if (!in || !out || n <= 0)
        return 0;
    for (int i = 0; i < n; i += 3) {
        const int left = n - i;
        const unsigned b0 = in[i];
        const unsigned b1 = left > 1 ? in[i + 1] : 0;
        const unsigned b2 = left > 2 ? in[i + 2] : 0;
        *out++ = kAlphabet[b0 >> 2];
        *out++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = left > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        *out++ = left > 2 ? kAlphabet[b2 & 63] : '=';
    }
    return 0;
}

int ProtectionUtil::Base64Decode(const unsigned char* in, int n, unsigned char* out)
{
    if (n < 0 || n % 4 != 0)
        return -1;
    if (!in || !out)
        return 0;
    for (int i = 0; i < n; i += 4) {
        const unsigned v0 = sextet(in[i]), v1 = sextet(in[i + 1]);
        *out++ = static_cast<unsigned char>((v0 << 2) | ((v1 >> 4) & 3));
        if (in[i + 2] == '=')
            continue;
        const unsigned v2 = sextet(in[i + 2]);
        *out++ = static_cast<unsigned char>((v1 << 4) | ((v2 >> 2) & 15));
        if (in[i + 3] == '=')
            continue;
        const unsigned v3 = sextet(in[i + 3]);
        *out++ = static_cast<unsigned char>((v2 << 6) | (v3 & 63));
    }
    return 0;
}

int ProtectionUtil::CalculateMsHash(const ORX::zvstring& password)
{
    const size_t n = password.size() < kMaxVerifierChars ? password.size() : kMaxVerifierChars;
    if (n == 0)
        return 0;
    unsigned char bytes[kMaxVerifierChars];
    for (size_t i = 0; i < n; ++i) {
        const unsigned short c = password[i];
        bytes[i] = static_cast<unsigned char>((c & 0xFF) ? (c & 0xFF) : (c >> 8));
    }

    unsigned key = kInitialCode[n - 1];
    for (size_t i = 0; i < n; ++i) {
        const uint16_t* group = kXorMatrix + 7 * (n - 1 - i);
        for (int bit = 0; bit < 7; ++bit)
            if (bytes[i] & (1u << bit))
                key ^= group[bit];
    }

    unsigned verifier = 0;
    for (size_t i = n; i-- > 0;)
        verifier = rotate15(verifier) ^ bytes[i];
    verifier = (rotate15(verifier) ^ unsigned(n)) ^ 0xCE4B;

    SecureWipe(bytes, sizeof bytes);
    return static_cast<int>((uint32_t(key & 0xFFFF) << 16) + (verifier & 0xFFFF));
}

int ProtectionUtil::CalculateMs2007Hash(const ORX::zvstring& password, const unsigned char* saltBase64,
                                        unsigned char* hashBase64)
{
    if (!saltBase64 || !hashBase64)
        return 0;
    // 24 characters decode to 18 bytes at most; the salt is the first 16.
    unsigned char salt[18] = {};
    Base64Decode(saltBase64, 24, salt);

    SHA1 sha;
    unsigned char h[20];
    sha.Update(salt, 16);
    absorbPassword(sha, password);
    sha.Final(h);
    unsigned char counter[4];
    for (uint32_t i = 0; i < 50000; ++i) {
        putLE32(counter, i);
        sha.Update(h, 20);
        sha.Update(counter, 4);
        sha.Final(h);
    }
    Base64Encode(h, 20, hashBase64);
    SecureWipe(h, sizeof h);
    return 0;
}

} // namespace BASE
