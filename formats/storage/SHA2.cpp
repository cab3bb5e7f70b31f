/*
 * Hashes input with SHA-256, SHA-384 or SHA-512, chosen at construction. Update gathers bytes in
 * m_buffer and runs Block256 or Block512 when a block is full; these fold it into m_h32 or m_h64.
 * Final appends the padding and the bit length through the same Update, writes the state words
 * big-endian and calls Init, which readies the object for another message of the same kind.
 * SHA-384 shares the 64-bit path with SHA-512 and differs in its starting state and shorter
 * output.
 */
#include "formats/storage/SHA2.h"

#include "formats/storage/SecureWipe.h"

#include <cstring>

namespace BASE {

namespace {

const uint32_t kK256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
    0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
    0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
    0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

const uint64_t kK512[80] = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL, 0x3956c25bf348b538ULL,
    0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL, 0xd807aa98a3030242ULL, 0x12835b0145706fbeULL,
    0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL, 0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL,
    0xc19bf174cf692694ULL, 0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL, 0x983e5152ee66dfabULL,
    0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL, 0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL,
    0x06ca6351e003826fULL, 0x142929670a0e6e70ULL, 0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL,
    0x53380d139d95b3dfULL, 0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL, 0xd192e819d6ef5218ULL,
    0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL, 0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL,
    0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL, 0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL,
    0x682e6ff3d6b2b8a3ULL, 0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL, 0xca273eceea26619cULL,
    0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL, 0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL,
    0x113f9804bef90daeULL, 0x1b710b35131c471bULL, 0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL,
    0x431d67c49c100d4cULL, 0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL};

// For both rotations n must lie between 1 and the word width minus 1, since n = 0 would shift by
// the full width, which is undefined.
inline uint32_t Rotr32(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline uint64_t Rotr64(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

} // namespace

SHA2::SHA2(Kind kind) : m_kind(kind) { Init(); }

SHA2::~SHA2()
{
    SecureWipe(m_h32, sizeof m_h32);
    SecureWipe(m_h64, sizeof m_h64);
    SecureWipe(m_buffer, sizeof m_buffer);
}

// Final divides this by 8 to get the number of 64-bit words to write: 48 / 8 = 6 for k384, so the
// last two state words stay out of the digest.
size_t SHA2::Size() const { return m_kind == k256 ? 32 : m_kind == k384 ? 48 : 64; }

void SHA2::Init()
{
    static const uint32_t h256[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    static const uint64_t h384[8] = {0xcbbb9d5dc1059ed8ULL, 0x629a292a367cd507ULL, 0x9159015a3070dd17ULL,
                                     0x152fecd8f70e5939ULL, 0x67332667ffc00b31ULL, 0x8eb44a8768581511ULL,
                                     0xdb0c2e0d64f98fa7ULL, 0x47b5481dbefa4fa4ULL};
    static const uint64_t h512[8] = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL,
                                     0xa54ff53a5f1d36f1ULL, 0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL,
                                     0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};
    // Both states are loaded whatever the kind; a k256 object carries the SHA-512 values in m_h64
    // without using them.
    std::memcpy(m_h32, h256, sizeof m_h32);
    std::memcpy(m_h64, m_kind == k384 ? h384 : h512, sizeof m_h64);
    m_used = 0;
    m_total = 0;
    SecureWipe(m_buffer, sizeof m_buffer);
}

// Mixes one 64-byte block into m_h32. The words are assembled byte by byte, so p needs no
// alignment and the result does not depend on the machine's byte order.
void SHA2::Block256(const unsigned char* p)
{
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    // A later word depends on those 2, 7, 15 and 16 places back, so the schedule has to be filled
    // in ascending order.
    for (int i = 16; i < 64; ++i)
    {
        const uint32_t s0 = Rotr32(w[i - 15], 7) ^ Rotr32(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr32(w[i - 2], 17) ^ Rotr32(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = m_h32[0], b = m_h32[1], c = m_h32[2], d = m_h32[3], e = m_h32[4], f = m_h32[5], g = m_h32[6],
             h = m_h32[7];
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t t1 = h + (Rotr32(e, 6) ^ Rotr32(e, 11) ^ Rotr32(e, 25)) + ((e & f) ^ (~e & g)) + kK256[i] + w[i];
        const uint32_t t2 = (Rotr32(a, 2) ^ Rotr32(a, 13) ^ Rotr32(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The shift runs from h down to a so that a variable is read before it is overwritten; t1
        // and t2 already hold what the new e and a need.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the previous state instead of replacing it chains the blocks together; the sums
    // are meant to wrap modulo 2^32.
    m_h32[0] += a;
    m_h32[1] += b;
    m_h32[2] += c;
    m_h32[3] += d;
    m_h32[4] += e;
    m_h32[5] += f;
    m_h32[6] += g;
    m_h32[7] += h;
    SecureWipe(w, sizeof w);
}

// The 64-bit counterpart of Block256, with 128-byte blocks, 80 rounds and rotation amounts of its
// own.
void SHA2::Block512(const unsigned char* p)
{
    uint64_t w[80];
    for (int i = 0; i < 16; ++i)
    {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k)
            v = v << 8 | p[8 * i + k];
        w[i] = v;
    }
    for (int i = 16; i < 80; ++i)
    {
        const uint64_t s0 = Rotr64(w[i - 15], 1) ^ Rotr64(w[i - 15], 8) ^ (w[i - 15] >> 7);
        const uint64_t s1 = Rotr64(w[i - 2], 19) ^ Rotr64(w[i - 2], 61) ^ (w[i - 2] >> 6);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint64_t a = m_h64[0], b = m_h64[1], c = m_h64[2], d = m_h64[3], e = m_h64[4], f = m_h64[5], g = m_h64[6],
             h = m_h64[7];
    for (int i = 0; i < 80; ++i)
    {
        const uint64_t t1 = h + (Rotr64(e, 14) ^ Rotr64(e, 18) ^ Rotr64(e, 41)) + ((e & f) ^ (~e & g)) + kK512[i] + w[i];
        const uint64_t t2 = (Rotr64(a, 28) ^ Rotr64(a, 34) ^ Rotr64(a, 39)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    m_h64[0] += a;
    m_h64[1] += b;
    m_h64[2] += c;
    m_h64[3] += d;
    m_h64[4] += e;
    m_h64[5] += f;
    m_h64[6] += g;
    m_h64[7] += h;
    SecureWipe(w, sizeof w);
}

void SHA2::Update(const unsigned char* data, size_t n)
{
    if (!data)
        return;
    const size_t block = m_kind == k256 ? 64 : 128;
    m_total += n;
    while (n > 0)
    {
        // Takes no more than the block still has room for. With 100 of 128 bytes used and n = 50,
        // the first turn takes 28 and runs the block, the second stores the other 22.
        const size_t take = n < block - m_used ? n : block - m_used;
        std::memcpy(m_buffer + m_used, data, take);
        m_used += take;
        data += take;
        n -= take;
        if (m_used == block)
        {
            if (m_kind == k256)
                Block256(m_buffer);
            else
                Block512(m_buffer);
            // Between calls m_used stays below the block size, which keeps block - m_used above
            // zero and the padding in Final within range.
            m_used = 0;
        }
    }
}

void SHA2::Final(unsigned char* out)
{
    const size_t block = m_kind == k256 ? 64 : 128;
    const size_t lengthBytes = m_kind == k256 ? 8 : 16;
    // Must be computed before Update adds the padding to m_total.
    const uint64_t bits = m_total * 8;
    // 144 bytes cover the largest case: with 112 of 128 bytes used the padding is 240 - 112 = 128,
    // followed by 16 length bytes.
    unsigned char pad[144] = {0x80};
    // At least one byte is padded, for the 0x80 marker: with a 64-byte block, 55 used bytes give
    // 1, and 56 give 64, which reaches into a further block.
    size_t padding = (m_used < block - lengthBytes ? block - lengthBytes : 2 * block - lengthBytes) - m_used;
    // Fills in the length big-endian from its last byte backwards; in the 16-byte field the upper
    // eight bytes keep the zeros from the initializer of pad.
    for (size_t i = 0; i < 8; ++i)
        pad[padding + lengthBytes - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    Update(pad, padding + lengthBytes);
    if (m_kind == k256)
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k)
                out[4 * i + k] = static_cast<unsigned char>(m_h32[i] >> (24 - 8 * k));
    else
        for (size_t i = 0; i < Size() / 8; ++i)
            for (int k = 0; k < 8; ++k)
                out[8 * i + k] = static_cast<unsigned char>(m_h64[i] >> (56 - 8 * k));
    Init();
}

} // namespace BASE
