#include "formats/storage/AES.h"

#include "formats/storage/SecureWipe.h"

#include <array>
#include <cstring>

namespace BASE {

namespace {

typedef std::array<unsigned char, 256> ByteTable;

constexpr unsigned char xtime(unsigned char x)
{
    return static_cast<unsigned char>((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

constexpr unsigned char gmul(unsigned char a, unsigned char b)
{
    unsigned char p = 0;
    for (int i = 0; i < 8; ++i) {
        if (b & 1)
            p = static_cast<unsigned char>(p ^ a);
        a = xtime(a);
        b = static_cast<unsigned char>(b >> 1);
    }
    return p;
}

constexpr unsigned char rotl8(unsigned char x, int s)
{
    return static_cast<unsigned char>((x << s) | (x >> (8 - s)));
}

// The S-box: multiplicative inverse in GF(2^8) followed by the affine map.
constexpr ByteTable makeSbox()
{
    ByteTable t{};
    for (int x = 0; x < 256; ++x) {
        // x^254 is the inverse of x (and maps 0 to 0).
        unsigned char inv = 1, sq = static_cast<unsigned char>(x);
        for (int e = 254; e; e >>= 1) {
            if (e & 1)
                inv = gmul(inv, sq);
            sq = gmul(sq, sq);
        }
        t[x] = static_cast<unsigned char>(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^ rotl8(inv, 3) ^
                                          rotl8(inv, 4) ^ 0x63);
    }
    return t;
}

constexpr ByteTable kSbox = makeSbox();

constexpr ByteTable makeInvSbox()
{
    ByteTable t{};
    for (int x = 0; x < 256; ++x)
        t[kSbox[x]] = static_cast<unsigned char>(x);
    return t;
}

constexpr ByteTable makeMul(unsigned char factor)
{
    ByteTable t{};
    for (int x = 0; x < 256; ++x)
        t[x] = gmul(static_cast<unsigned char>(x), factor);
    return t;
}

constexpr ByteTable kInvSbox = makeInvSbox();
constexpr ByteTable kMul2 = makeMul(2);
constexpr ByteTable kMul3 = makeMul(3);
constexpr ByteTable kMul9 = makeMul(9);
constexpr ByteTable kMul11 = makeMul(11);
constexpr ByteTable kMul13 = makeMul(13);
constexpr ByteTable kMul14 = makeMul(14);

static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xED, "S-box as in FIPS 197");

inline uint32_t subWord(uint32_t w)
{
    return uint32_t(kSbox[w >> 24]) << 24 | uint32_t(kSbox[(w >> 16) & 0xFF]) << 16 |
           uint32_t(kSbox[(w >> 8) & 0xFF]) << 8 | uint32_t(kSbox[w & 0xFF]);
}

// InvMixColumns of one column held as a big-endian word.
inline uint32_t invMixWord(uint32_t w)
{
    const unsigned char a0 = w >> 24, a1 = (w >> 16) & 0xFF, a2 = (w >> 8) & 0xFF, a3 = w & 0xFF;
    const unsigned char b0 = kMul14[a0] ^ kMul11[a1] ^ kMul13[a2] ^ kMul9[a3];
    const unsigned char b1 = kMul9[a0] ^ kMul14[a1] ^ kMul11[a2] ^ kMul13[a3];
    const unsigned char b2 = kMul13[a0] ^ kMul9[a1] ^ kMul14[a2] ^ kMul11[a3];
    const unsigned char b3 = kMul11[a0] ^ kMul13[a1] ^ kMul9[a2] ^ kMul14[a3];
    return uint32_t(b0) << 24 | uint32_t(b1) << 16 | uint32_t(b2) << 8 | uint32_t(b3);
}

// Round keys for the number of rounds that bits gives; false for a bad size.
bool expandKey(const unsigned char* key, int bits, uint32_t* w, int32_t& rounds)
{
    if (bits != 128 && bits != 192 && bits != 256)
        return false;
    const int nk = bits / 32;
    rounds = nk + 6;
    const int total = 4 * (rounds + 1);
    for (int i = 0; i < nk; ++i)
        w[i] = uint32_t(key[4 * i]) << 24 | uint32_t(key[4 * i + 1]) << 16 | uint32_t(key[4 * i + 2]) << 8 |
               uint32_t(key[4 * i + 3]);
    unsigned char rcon = 1;
    for (int i = nk; i < total; ++i) {
        uint32_t t = w[i - 1];
        if (i % nk == 0) {
            t = subWord((t << 8) | (t >> 24)) ^ (uint32_t(rcon) << 24);
            rcon = xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            t = subWord(t);
        }
        w[i] = w[i - nk] ^ t;
    }
    return true;
}

inline void addRoundKey(unsigned char* s, const uint32_t* k)
{
    for (int c = 0; c < 4; ++c) {
        s[4 * c] ^= static_cast<unsigned char>(k[c] >> 24);
        s[4 * c + 1] ^= static_cast<unsigned char>(k[c] >> 16);
        s[4 * c + 2] ^= static_cast<unsigned char>(k[c] >> 8);
        s[4 * c + 3] ^= static_cast<unsigned char>(k[c]);
    }
}

// SubBytes and ShiftRows together: byte (row r, column c) sits at s[r + 4c].
inline void subShift(unsigned char* s)
{
    unsigned char t[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[r + 4 * c] = kSbox[s[r + 4 * ((c + r) & 3)]];
    std::memcpy(s, t, 16);
}

inline void invSubShift(unsigned char* s)
{
    unsigned char t[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[r + 4 * ((c + r) & 3)] = kInvSbox[s[r + 4 * c]];
    std::memcpy(s, t, 16);
}

inline void mixColumns(unsigned char* s)
{
    for (int c = 0; c < 4; ++c) {
        unsigned char* a = s + 4 * c;
        const unsigned char a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
        a[0] = kMul2[a0] ^ kMul3[a1] ^ a2 ^ a3;
        a[1] = a0 ^ kMul2[a1] ^ kMul3[a2] ^ a3;
        a[2] = a0 ^ a1 ^ kMul2[a2] ^ kMul3[a3];
        a[3] = kMul3[a0] ^ a1 ^ a2 ^ kMul2[a3];
    }
}

inline void invMixColumns(unsigned char* s)
{
    for (int c = 0; c < 4; ++c) {
        unsigned char* a = s + 4 * c;
        const uint32_t w = invMixWord(uint32_t(a[0]) << 24 | uint32_t(a[1]) << 16 | uint32_t(a[2]) << 8 | a[3]);
        a[0] = static_cast<unsigned char>(w >> 24);
        a[1] = static_cast<unsigned char>(w >> 16);
        a[2] = static_cast<unsigned char>(w >> 8);
        a[3] = static_cast<unsigned char>(w);
    }
}

} // namespace

AES::AES() : m_rounds(0) { std::memset(m_roundKeys, 0, sizeof m_roundKeys); }

AES::~AES()
{
    SecureWipe(m_roundKeys, sizeof m_roundKeys);
    m_rounds = 0;
}

int AES::Set_encrypt_key(const unsigned char* key, int bits)
{
    if (!key)
        return -1;
    uint32_t w[60];
    int32_t rounds = 0;
    if (!expandKey(key, bits, w, rounds))
        return -2;
    std::memset(m_roundKeys, 0, sizeof m_roundKeys);
    std::memcpy(m_roundKeys, w, sizeof(uint32_t) * 4 * (rounds + 1));
    m_rounds = rounds;
    SecureWipe(w, sizeof w);
    return 0;
}

int AES::Set_decrypt_key(const unsigned char* key, int bits)
{
    if (!key)
        return -1;
    uint32_t w[60];
    int32_t rounds = 0;
    if (!expandKey(key, bits, w, rounds))
        return -2;
    // Equivalent inverse cipher: round keys in reverse order, InvMixColumns
    // applied to all but the first and the last.
    std::memset(m_roundKeys, 0, sizeof m_roundKeys);
    for (int r = 0; r <= rounds; ++r)
        for (int c = 0; c < 4; ++c) {
            const uint32_t k = w[4 * (rounds - r) + c];
            m_roundKeys[4 * r + c] = (r == 0 || r == rounds) ? k : invMixWord(k);
        }
    m_rounds = rounds;
    SecureWipe(w, sizeof w);
    return 0;
}

void AES::Encrypt(const unsigned char* in, unsigned char* out) const
{
    if (!in || !out)
        return;
    unsigned char s[16];
    std::memcpy(s, in, 16);
    addRoundKey(s, m_roundKeys);
    for (int r = 1; r < m_rounds; ++r) {
        subShift(s);
        mixColumns(s);
        addRoundKey(s, m_roundKeys + 4 * r);
    }
    subShift(s);
    addRoundKey(s, m_roundKeys + 4 * m_rounds);
    std::memcpy(out, s, 16);
    SecureWipe(s, sizeof s);
}

void AES::Decrypt(const unsigned char* in, unsigned char* out) const
{
    if (!in || !out)
        return;
    unsigned char s[16];
    std::memcpy(s, in, 16);
    addRoundKey(s, m_roundKeys);
    for (int r = 1; r < m_rounds; ++r) {
        invSubShift(s);
        invMixColumns(s);
        addRoundKey(s, m_roundKeys + 4 * r);
    }
    invSubShift(s);
    addRoundKey(s, m_roundKeys + 4 * m_rounds);
    std::memcpy(out, s, 16);
    SecureWipe(s, sizeof s);
}

void AES::Cbc_xcrypt(const unsigned char* in, unsigned char* out, uint32_t n, bool encrypt) const
{
    if (!in || !out)
        return;
    unsigned char chain[16] = {};
    unsigned char block[16];
    for (uint32_t done = 0; done < n; done += 16) {
        const uint32_t r = n - done < 16 ? n - done : 16;
        if (encrypt) {
            // A short final block is padded with zero plaintext, which leaves
            // the chaining value's own bytes there.
            std::memcpy(block, chain, 16);
            for (uint32_t k = 0; k < r; ++k)
                block[k] ^= in[done + k];
            Encrypt(block, chain);
            std::memcpy(out + done, chain, 16);
        } else {
            unsigned char cipher[16];
            std::memcpy(cipher, in + done, 16);
            Decrypt(cipher, block);
            for (uint32_t k = 0; k < r; ++k)
                out[done + k] = block[k] ^ chain[k];
            std::memcpy(chain, cipher, 16);
        }
    }
    SecureWipe(block, sizeof block);
    SecureWipe(chain, sizeof chain);
}

} // namespace BASE
