#include "formats/storage/ProtectionUtil.h"

namespace BASE {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character. Only the alphabet is mapped
// deliberately; any other character c (lower-case letters included) gives
// c - 71, so malformed input decodes to something rather than failing.
inline unsigned sextet(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0' + 52);
    if (c >= 'A' && c <= 'Z')
        return unsigned(c - 'A');
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return unsigned(c) - 71u;
}

} // namespace

int ProtectionUtil::Base64Encode(const unsigned char* in, int n, unsigned char* out)
{
    if (!in || !out || n <= 0)
        return 0;
    for (int i = 0; i < n; i += 3) {
        const int left = n - i;
        const unsigned b0 = in[i];
        const unsigned b1 = left > 1 ? in[i + 1] : 0;
        const unsigned b2 = left > 2 ? in[i + 2] : 0;
        *out++ = kAlphabet[b0 >> 2];
        *out++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = left > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        *out++ = left > 2 ? kAlphabet[b2 & 63] : '=';
    }
    return 0;
}

int ProtectionUtil::Base64Decode(const unsigned char* in, int n, unsigned char* out)
{
    if (n < 0 || n % 4 != 0)
        return -1;
    if (!in || !out)
        return 0;
    for (int i = 0; i < n; i += 4) {
        const unsigned v0 = sextet(in[i]), v1 = sextet(in[i + 1]);
        *out++ = static_cast<unsigned char>((v0 << 2) | ((v1 >> 4) & 3));
        if (in[i + 2] == '=')
            continue;
        const unsigned v2 = sextet(in[i + 2]);
        *out++ = static_cast<unsigned char>((v1 << 4) | ((v2 >> 2) & 15));
        if (in[i + 3] == '=')
            continue;
        const unsigned v3 = sextet(in[i + 3]);
        *out++ = static_cast<unsigned char>((v2 << 6) | (v3 & 63));
    }
    return 0;
}

} // namespace BASE
