#pragma once
#include <cstdint>

namespace BASE {

// SHA-1 message digest (FIPS 180). No allocation, no exceptions; the
// destructor wipes the object because it may have absorbed a password.
class SHA1
{
public:
    SHA1();
    ~SHA1();
    SHA1(const SHA1&) = delete;
    SHA1& operator=(const SHA1&) = delete;

    // The initial hash values, count 0; the input block is wiped.
    void Init();

    // Absorbs n bytes; a null pointer or n <= 0 absorbs nothing.
    void Update(const unsigned char* data, int n);

    // Pads, writes the 20-byte digest to out, then Init.
    void Final(unsigned char* out);

private:
    void Transform(const unsigned char* block);

    uint32_t m_state[5];
    uint32_t m_count[2]; // bit count, low word first
    unsigned char m_block[64];
};

} // namespace BASE
