#include "formats/storage/ArC4.h"

#include "formats/storage/SecureWipe.h"

ArC4::ArC4(const unsigned char* key, int keyLength) : m_i(0), m_j(0)
{
    static const unsigned char kZero = 0;
    if (!key || keyLength <= 0) {
        key = &kZero;
        keyLength = 1;
    }
    for (unsigned i = 0; i < 256; ++i)
        m_s[i] = static_cast<unsigned char>(i);
    unsigned char j = 0;
    for (unsigned i = 0; i < 256; ++i) {
        j = static_cast<unsigned char>(j + m_s[i] + key[i % unsigned(keyLength)]);
        const unsigned char t = m_s[i];
        m_s[i] = m_s[j];
        m_s[j] = t;
    }
}

ArC4::~ArC4()
{
    SecureWipe(m_s, sizeof m_s);
    m_i = m_j = 0;
}

void ArC4::xxCrypt(unsigned char* buffer, int n)
{
    if (!buffer)
        return;
    unsigned char i = m_i, j = m_j;
    for (int k = 0; k < n; ++k) {
        i = static_cast<unsigned char>(i + 1);
        j = static_cast<unsigned char>(j + m_s[i]);
        const unsigned char t = m_s[i];
        m_s[i] = m_s[j];
        m_s[j] = t;
        buffer[k] ^= m_s[static_cast<unsigned char>(m_s[i] + m_s[j])];
    }
    m_i = i;
    m_j = j;
}
