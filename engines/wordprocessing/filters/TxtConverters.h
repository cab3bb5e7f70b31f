#pragma once
// Turning the bytes of a plain-text file into UTF-16 units, one block at a
// time: UTF-16 in either byte order, UTF-8 (a character cut by the end of a
// block is carried over to the next) and code page 1252. detectType chooses
// the converter from the file's bytes.
#include <cstdint>
#include <cstdio>
#include <vector>

class OcText;

namespace ORX {
namespace TxtFilter {

class iUnicodeConverter
{
public:
    virtual ~iUnicodeConverter() {}
    // Converts count input items (units or bytes, by converter) of bytes,
    // which the converter may change in place; returns the UTF-16 units and
    // sets outCount to their number. The result stays valid until the next
    // call or the converter's end.
    virtual const unsigned short* Convert(unsigned char* bytes, uint32_t count, uint32_t& outCount) = 0;
};

// count is in 16-bit units, stored little-endian, or big-endian when the
// flag is set; the units are put in native order in place.
class Utf16UnicodeConverter : public iUnicodeConverter
{
public:
    explicit Utf16UnicodeConverter(bool bigEndian) : m_bigEndian(bigEndian) {}
    const unsigned short* Convert(unsigned char* bytes, uint32_t count, uint32_t& outCount) override;

private:
    bool m_bigEndian;
};

// count is in bytes. Throws CsException 1006 on UTF-8 that is not well
// formed: a stray continuation byte, a missing continuation byte, a block
// with no complete character, or an incomplete character at the end of a
// block that is not full (the last one). A full block (chunk size bytes) may
// end up to four bytes inside a character; those bytes are carried. Sequences
// well formed in structure but not valid (overlong forms, surrogates, values
// above U+10FFFF, bytes F8-FF) give one U+FFFD each.
class Utf8Converter : public iUnicodeConverter
{
public:
    Utf8Converter() : m_chunkSize(4096) {}
    const unsigned short* Convert(unsigned char* bytes, uint32_t count, uint32_t& outCount) override;

    // The offset behind the last complete character of the n bytes (0 when
    // none completed or when the bytes are not well formed); chars receives
    // the number of complete characters.
    static uint32_t inspectUtf8(const unsigned char* bytes, uint32_t n, uint32_t& chars);

private:
    uint32_t m_chunkSize;
    std::vector<unsigned short> m_output;
    std::vector<unsigned char> m_carry;
    uint32_t m_carried = 0;
};

// count is in bytes of code page 1252, held in the borrowed read buffer,
// which is converted in place.
class VKFAnsiConverter : public iUnicodeConverter
{
public:
    explicit VKFAnsiConverter(OcText& buffer) : m_buffer(buffer) {}
    const unsigned short* Convert(unsigned char* bytes, uint32_t count, uint32_t& outCount) override;

private:
    OcText& m_buffer;
};

// Whether the bytes from the file's position to its end are well-formed
// UTF-8 (no overlong form, surrogate or value above U+10FFFF, no character
// cut off at the end) and hold at least one byte above 7F. Reads the file
// once, in blocks; leaves it at its end.
bool holdsUtf8Text(FILE* file);

// Decides the file's encoding: a byte-order mark or UTF-8 signature, else
// the zero bytes of its start for UTF-16, else UTF-8 when the whole file
// holds it (holdsUtf8Text), else code page 1252. The caller sets the three
// flags to false first. Leaves the file after a byte-order mark or UTF-8
// signature, else at its start.
void detectType(FILE* file, bool& isUnicode, bool& isUtf8, bool& isBigEndian);

} // namespace TxtFilter
} // namespace ORX
