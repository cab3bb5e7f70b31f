#pragma once
// SHA-256, SHA-384 and SHA-512 (FIPS 180-4) for password verifiers: fed in
// pieces, the digest at the end. The destructor wipes the object because it
// may have absorbed a password.
#include <cstddef>
#include <cstdint>

namespace BASE {

class SHA2
{
public:
    enum Kind
    {
        k256,
        k384,
        k512,
    };

    explicit SHA2(Kind kind);
    ~SHA2();
    SHA2(const SHA2&) = delete;
    SHA2& operator=(const SHA2&) = delete;

    // The digest's size in bytes: 32, 48 or 64.
    size_t Size() const;
    void Update(const unsigned char* data, size_t n);
    // Pads, writes Size() bytes to out, then starts again.
    void Final(unsigned char* out);

private:
    void Init();
    void Block256(const unsigned char* p);
    void Block512(const unsigned char* p);

    Kind m_kind;
    uint32_t m_h32[8];
    uint64_t m_h64[8];
    unsigned char m_buffer[128];
    size_t m_used;
    uint64_t m_total;
};

} // namespace BASE
