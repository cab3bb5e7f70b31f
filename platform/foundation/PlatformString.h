#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zvplatform {

// The byte encodings that PlatformString::stringWithData can read.
enum class StringEncoding
{
    UTF8,
    ASCII,
    ISOLatin1,
    WindowsCP1252,
    UTF16,   // a leading byte-order mark decides the order and is dropped; big-endian without one
    UTF16LE,
    UTF16BE,
};

// The text object of the application layer: UTF-16 units, or none (the
// answer of a conversion that failed). Operations on none answer none, false
// or an empty result, never raise.
class PlatformString
{
public:
    PlatformString() {}
    PlatformString(std::u16string units) : m_units(std::move(units)) {}
    PlatformString(const char16_t* units) : m_units(units ? units : u"") {}

    static PlatformString none();
    bool isNone() const { return m_none; }
    const std::u16string& units() const { return m_units; }
    size_t length() const { return m_units.size(); }

    bool operator==(const PlatformString& other) const
    {
        return m_none == other.m_none && m_units == other.m_units;
    }
    bool operator!=(const PlatformString& other) const { return !(*this == other); }

    // UTF-8 and UTF-32 forms; a character that cannot be converted (an
    // unpaired surrogate) becomes '?'.
    std::string STLString() const;
    std::wstring STLwstring() const;
    // From UTF-8 up to the first zero byte (none when not valid UTF-8), and
    // from UTF-32 code points (none for a surrogate or a value above U+10FFFF).
    static PlatformString stringWithSTLString(const std::string& text);
    static PlatformString stringWithSTLwstring(const std::wstring& text);

    // The text as a decimal number (sign, digits, fraction, exponent; blanks
    // and tabs around it): false when it is not one or lies outside the range
    // of the result; otherwise the integer part, fraction cut off, is stored
    // through value when that is not null.
    bool tryConvertToLongLong(int64_t* value) const;
    bool tryConvertToInteger(int32_t* value) const;
    // Not empty after blanks and tabs are cut from both ends, and only the
    // digits 0 to 9 (no sign).
    bool isInteger() const;

    // Every UTF-8 byte outside A-Z a-z 0-9 "-._~" and "/:@!$'()*," written as
    // %XX (upper-case hexadecimal).
    PlatformString stringByAddingAllPercentEscapesUsingUTF8Encoding() const;
    // Every %XX replaced, the bytes read as UTF-8; none for a broken escape or
    // bytes that are not UTF-8.
    PlatformString stringByReplacingPercentEscapesUsingUTF8Encoding() const;

    // A random (version 4) UUID in upper-case 8-4-4-4-12 form from the
    // kernel's random generator; none when it gives no bytes.
    static PlatformString uuid();

    // The bytes decoded in the encoding; none when they do not decode or the
    // encoding is not one of StringEncoding.
    static PlatformString stringWithData(const std::vector<uint8_t>& data, StringEncoding encoding);
    static PlatformString stringWithBytes(const void* bytes, size_t length, StringEncoding encoding);

private:
    std::u16string m_units;
    bool m_none = false;
};

} // namespace zvplatform
