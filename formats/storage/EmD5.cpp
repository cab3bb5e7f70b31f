#include "formats/storage/EmD5.h"

#include "formats/storage/SecureWipe.h"

#include <cstring>

namespace {

inline uint32_t rotl(uint32_t x, unsigned s) { return (x << s) | (x >> (32 - s)); }

// Per-step shift amounts and the sine-derived constants of RFC 1321.
const unsigned kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

} // namespace

EmD5::EmD5()
{
    std::memset(m_digest, 0, sizeof m_digest);
    Reset();
}

EmD5::~EmD5()
{
    SecureWipe(m_count, sizeof m_count);
    SecureWipe(m_state, sizeof m_state);
    SecureWipe(m_block, sizeof m_block);
    SecureWipe(m_digest, sizeof m_digest);
}

void EmD5::Reset()
{
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    SecureWipe(m_block, sizeof m_block);
}

void EmD5::Transform(const uint32_t* x)
{
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (unsigned i = 0; i < 64; ++i) {
        uint32_t f;
        unsigned g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        const uint32_t t = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = t;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void EmD5::TransformBytes(const unsigned char* p)
{
    uint32_t x[16];
    for (unsigned i = 0; i < 16; ++i)
        x[i] = uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i + 2]) << 16 |
               uint32_t(p[4 * i + 3]) << 24;
    Transform(x);
    SecureWipe(x, sizeof x);
}

void EmD5::Update(const unsigned char* data, int n)
{
    if (!data || n <= 0)
        return;
    unsigned used = (m_count[0] >> 3) & 63;
    const uint32_t bits = uint32_t(n) << 3;
    m_count[0] += bits;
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
        TransformBytes(m_block);
    }
    for (; left >= 64; left -= 64, data += 64)
        TransformBytes(data);
    std::memcpy(m_block, data, left);
}

void EmD5::StoreState()
{
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned k = 0; k < 4; ++k)
            m_digest[4 * i + k] = static_cast<unsigned char>(m_state[i] >> (8 * k));
}

const unsigned char* EmD5::Final(const unsigned char* data, int n)
{
    Update(data, n);
    unsigned char length[8];
    for (unsigned k = 0; k < 4; ++k) {
        length[k] = static_cast<unsigned char>(m_count[0] >> (8 * k));
        length[4 + k] = static_cast<unsigned char>(m_count[1] >> (8 * k));
    }
    static const unsigned char kPad[64] = {0x80};
    const unsigned used = (m_count[0] >> 3) & 63;
    Update(kPad, int(used < 56 ? 56 - used : 120 - used));
    Update(length, 8);
    StoreState();
    Reset();
    return m_digest;
}

const unsigned char* EmD5::FakeFinal(const unsigned char* data, int n)
{
    Update(data, n);
    StoreState();
    Reset();
    return m_digest;
}
