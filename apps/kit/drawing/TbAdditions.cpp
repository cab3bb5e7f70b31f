/*
 * Checks, compares, digests and converts UTF-16 text, each function on its own and without shared
 * state. ICU does the matching of addresses, and the digest works on UTF-8 made from the text
 * first.
 */
#include "apps/kit/drawing/TbAdditions.h"

#include "foundation/base/CsString.h"
#include "formats/storage/EmD5.h"
#include "platform/foundation/Utf.h"

#include <unicode/uregex.h>

#include <cstdio>
#include <cstring>
#include <algorithm>

namespace tb_additions {

namespace {

const char16_t kEmailPattern[] =
    u"[a-z0-9!#$%\\&'*+/=?\\^_`{|}~-]+(?:\\.[a-z0-9!#$%\\&'*+/=?\\^_`{|}~-]+)*@"
    u"(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?";

} // namespace

bool isValidEmail(const std::u16string& text)
{
    // Letters of either case: an address such as Ann@Example.com is valid.
    UErrorCode status = U_ZERO_ERROR;
    // The pattern's length of -1 means it ends at its terminating zero.
    URegularExpression* re =
        uregex_open(reinterpret_cast<const UChar*>(kEmailPattern), -1, UREGEX_CASE_INSENSITIVE, nullptr, &status);
    if (U_FAILURE(status))
        return false;
    uregex_setText(re, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
    // uregex_matches succeeds only on the entire text, so a trailing space fails. An ICU error
    // counts as not valid.
    const bool whole = U_SUCCESS(status) && uregex_matches(re, 0, &status) && U_SUCCESS(status);
    uregex_close(re);
    return whole;
}

std::u16string commonSuffixWithString(const std::u16string& receiver, const std::u16string& other, unsigned index)
{
    size_t a = receiver.size(), b = other.size();
    // For "report.doc" and "letter.doc" the walk stops at 6, giving ".doc"; with index 8 it stops
    // at 8, giving "oc".
    while (a > index && b > index && receiver[a - 1] == other[b - 1])
        --a, --b;
    return receiver.substr(a);
}

std::string md5(const std::u16string& text)
{
    const std::string utf8 = zvplatform::utf::Utf16ToUtf8(text);
    EmD5 digest;
    // Fed in pieces below 2 GiB (the digest counts in int).
    for (size_t at = 0; at < utf8.size(); at += 1u << 30)
        digest.Update(reinterpret_cast<const unsigned char*>(utf8.data()) + at,
                      int(std::min<size_t>(utf8.size() - at, 1u << 30)));
    const unsigned char* out = digest.Final();
    // Each snprintf writes two digits and a zero that the next pair overwrites; the last zero
    // needs the 33rd place.
    char hex[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02X", out[i]);
    return std::string(hex, 32);
}

std::u16string stringWithCsString(const CsString& s)
{
    if (!s.m_pBuffer)
        return std::u16string();
    // The stored count gives the length, so zero units inside the text are kept.
    return std::u16string(reinterpret_cast<const char16_t*>(s.m_pBuffer), s.m_ulCount);
}

void getCsString(const std::u16string& text, CsString& out)
{
    out.erase(0);
    // Room and count are set before the copy, which writes straight into the buffer.
    out.reserve(uint32_t(text.size()));
    out.setCount(uint32_t(text.size()));
    if (!text.empty())
        std::memcpy(out.m_pBuffer, text.data(), text.size() * 2);
}

} // namespace tb_additions
