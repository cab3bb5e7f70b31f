#pragma once
#include <cstdint>

namespace BASE {

// The AES block cipher (FIPS 197) with 128-, 192- and 256-bit keys, and a
// cipher-block-chaining helper whose chaining value restarts at zero on every
// call. The object holds one key schedule: for encrypting after
// Set_encrypt_key, for decrypting (equivalent inverse cipher) after
// Set_decrypt_key. The destructor wipes the schedule.
class AES
{
public:
    AES();
    ~AES();
    AES(const AES&) = delete;
    AES& operator=(const AES&) = delete;

    // 0 on success; -1 for a null key, -2 for a size other than 128, 192 or
    // 256 bits. On failure the object is unchanged.
    int Set_encrypt_key(const unsigned char* key, int bits);
    int Set_decrypt_key(const unsigned char* key, int bits);

    // One 16-byte block; in and out may be the same buffer.
    void Encrypt(const unsigned char* in, unsigned char* out) const;
    void Decrypt(const unsigned char* in, unsigned char* out) const;

    // CBC over n bytes with a zero chaining value at the start. Encrypting a
    // final partial block of r bytes pads it with zero plaintext and writes
    // 16 bytes, so out needs room for n rounded up to a multiple of 16.
    // Decrypting a final partial block reads 16 bytes at in and writes r.
    // in and out may be the same buffer.
    void Cbc_xcrypt(const unsigned char* in, unsigned char* out, uint32_t n, bool encrypt) const;

private:
    uint32_t m_roundKeys[60];
    int32_t m_rounds;
};

} // namespace BASE
