/*
 * Turns bytes into padded base64 text and back. Encoding hands the data to the storage library's
 * encoder piece by piece, while decoding is done here, one character at a time through sextet.
 * Neither direction keeps state between calls, and decoding reports no error: it stops at the
 * first character that sextet refuses.
 */
#include "apps/shell/utils/Base64Encoder.h"

#include "formats/storage/ProtectionUtil.h"

#include <algorithm>

namespace {

int sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string Base64Encoder::encodeBase64(const std::vector<uint8_t>& data) const
{
    std::string out;
    // The storage library's encoder takes an int count: large data goes in
    // chunks of whole 3-byte groups.
    const size_t chunk = 3 * (1u << 20);
    for (size_t at = 0; at < data.size(); at += chunk)
    {
        const size_t n = std::min(chunk, data.size() - at);
        const size_t start = out.size();
        // Four characters for each started group of 3 bytes: n = 4 gives (4 + 2) / 3 = 2 groups,
        // so 8 characters. The space must exist before the call, since the encoder writes straight
        // into the string.
        out.resize(start + 4 * ((n + 2) / 3));
        BASE::ProtectionUtil::Base64Encode(data.data() + at, int(n),
                                           reinterpret_cast<unsigned char*>(&out[start]));
    }
    return out;
}

std::vector<uint8_t> Base64Encoder::decodeBase64(const std::string& text) const
{
    std::vector<uint8_t> out;
    // Room for the whole groups plus the 2 bytes that an unpadded tail can add at most.
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int count = 0;
    for (unsigned char c : text)
    {
        const int v = sextet(c);
        if (v < 0)
            break;
        group = group << 6 | uint32_t(v);
        if (++count == 4)
        {
            out.push_back(uint8_t(group >> 16));
            out.push_back(uint8_t(group >> 8));
            out.push_back(uint8_t(group));
            group = 0, count = 0;
        }
    }
    // Two characters carry 12 bits, of which the lowest 4 are filler; three carry 18, with 2 of
    // filler. "QQ" gives 16 << 6 | 16 = 1040, and 1040 >> 4 = 65, the byte of "A".
    if (count == 2)
        out.push_back(uint8_t(group >> 4));
    else if (count == 3)
    {
        out.push_back(uint8_t(group >> 10));
        out.push_back(uint8_t(group >> 2));
    }
    return out;
}
