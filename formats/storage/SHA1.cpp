/*
 * Computes SHA-1 over input that arrives in pieces. Update counts the bits, completes a partly
 * filled block and hands whole 64-byte blocks to Transform, which folds them into the five-word
 * state; the remainder waits in m_block. Final sends the padding and the length through Update as
 * well, writes the state big-endian and resets, so one object can hash several messages in turn.
 */
#include "formats/storage/SHA1.h"

#include "formats/storage/SecureWipe.h"

#include <cstring>

namespace BASE {

namespace {
inline uint32_t rotl(uint32_t x, unsigned s) { return (x << s) | (x >> (32 - s)); }
} // namespace

SHA1::SHA1() { Init(); }

SHA1::~SHA1()
{
    SecureWipe(m_state, sizeof m_state);
    SecureWipe(m_count, sizeof m_count);
    SecureWipe(m_block, sizeof m_block);
}

void SHA1::Init()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xEFCDAB89;
    m_state[2] = 0x98BADCFE;
    m_state[3] = 0x10325476;
    m_state[4] = 0xC3D2E1F0;
    m_count[0] = m_count[1] = 0;
    SecureWipe(m_block, sizeof m_block);
}

void SHA1::Transform(const unsigned char* p)
{
    uint32_t w[80];
    for (unsigned i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 |
               uint32_t(p[4 * i + 3]);
    for (unsigned i = 16; i < 80; ++i)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
    for (unsigned i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    SecureWipe(w, sizeof w);
}

void SHA1::Update(const unsigned char* data, int n)
{
    if (!data || n <= 0)
        return;
    // The bit count doubles as the fill level of m_block: after 70 bytes it is 560, and (560 >> 3)
    // & 63 gives 6 waiting bytes.
    unsigned used = (m_count[0] >> 3) & 63;
    const uint32_t bits = uint32_t(n) << 3;
    m_count[0] += bits;
    // An unsigned sum smaller than its addend has wrapped, which is the carry into the high word.
    // The shift by 29 further down adds the top bits of n that the shift by 3 lost.
    if (m_count[0] < bits)
        ++m_count[1];
    m_count[1] += uint32_t(n) >> 29;

    size_t left = size_t(n);
    if (used) {
        const size_t take = left < 64 - used ? left : 64 - used;
        std::memcpy(m_block + used, data, take);
        data += take;
        left -= take;
        used += unsigned(take);
        if (used < 64)
            return;
        Transform(m_block);
    }
    for (; left >= 64; left -= 64, data += 64)
        Transform(data);
    std::memcpy(m_block, data, left);
}

void SHA1::Final(unsigned char* out)
{
    // The length has to be saved before padding, because Update counts the padding bytes too.
    unsigned char length[8];
    for (unsigned k = 0; k < 4; ++k) {
        length[k] = static_cast<unsigned char>(m_count[1] >> (24 - 8 * k));
        length[4 + k] = static_cast<unsigned char>(m_count[0] >> (24 - 8 * k));
    }
    static const unsigned char kPad[64] = {0x80};
    const unsigned used = (m_count[0] >> 3) & 63;
    // Pads to 56 bytes modulo 64 so that the 8 length bytes end a block exactly: 10 used bytes
    // take 46 more, while 60 take 60 and spill into a second block.
    Update(kPad, int(used < 56 ? 56 - used : 120 - used));
    Update(length, 8);
    if (out)
        for (unsigned i = 0; i < 5; ++i)
            for (unsigned k = 0; k < 4; ++k)
                out[4 * i + k] = static_cast<unsigned char>(m_state[i] >> (24 - 8 * k));
    Init();
}

} // namespace BASE
