#pragma once
#include <cstdint>

// MD5 message digest (RFC 1321). Besides the standard Final, FakeFinal gives
// the raw chaining state for callers that fed whole blocks carrying their own
// padding and length. No allocation, no exceptions; the destructor wipes the
// object because it may have absorbed a password.
class EmD5
{
public:
    EmD5();
    ~EmD5();
    EmD5(const EmD5&) = delete;
    EmD5& operator=(const EmD5&) = delete;

    // Count 0, state the initial words of RFC 1321; the input block is wiped.
    void Reset();

    // Absorbs n bytes; a null pointer or n <= 0 absorbs nothing.
    void Update(const unsigned char* data, int n);

    // Absorbs (data, n), pads, writes the 16-byte digest into the object's
    // digest field, resets and returns that field.
    const unsigned char* Final(const unsigned char* data = nullptr, int n = 0);

    // Absorbs (data, n), then copies A, B, C, D little-endian into the digest
    // field without padding or length, resets and returns that field.
    const unsigned char* FakeFinal(const unsigned char* data = nullptr, int n = 0);

private:
    void Transform(const uint32_t* block);
    void TransformBytes(const unsigned char* bytes);
    void StoreState();

    uint32_t m_count[2]; // bit count, low word first
    uint32_t m_state[4]; // A, B, C, D
    unsigned char m_block[64];
    unsigned char m_digest[16];
};
