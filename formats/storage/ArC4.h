#pragma once

// The RC4 stream cipher. Encrypting and decrypting are the same operation;
// the key stream continues across xxCrypt calls. The destructor wipes the
// state, which is as secret as the key.
class ArC4
{
public:
    // The RC4 key schedule. A null key or a length <= 0 is taken as the
    // one-byte key 0 instead of dividing by zero.
    ArC4(const unsigned char* key, int keyLength);
    ~ArC4();
    ArC4(const ArC4&) = delete;
    ArC4& operator=(const ArC4&) = delete;

    // XORs the next n key-stream bytes into buffer; n <= 0 does nothing.
    void xxCrypt(unsigned char* buffer, int n);

private:
    unsigned char m_s[256];
    unsigned char m_i;
    unsigned char m_j;
};
