/*
 * Checks OcText by its results: which encodings count as single-byte, the error codes of its
 * accessors, zero termination on assignment, and conversion to UTF-16 in place and through the
 * static function. The tests hand an object a buffer, owned or borrowed, and then set m_length and
 * m_encoding themselves. m_length counts characters and m_capacity counts bytes, so a UTF-16 text
 * of n characters with its terminator needs (n + 1) * 2 bytes. The last test runs whole code pages
 * through the conversion and compares them with a table file.
 */
#include "formats/storage/OcText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/base/CsException.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace oc_text_test {

namespace {

// A cast instead of named constants, so that numbers such as -1 can be passed too.
CharacterEncodingEnums enc(int32_t value)
{
    return static_cast<CharacterEncodingEnums>(value);
}

// The length is taken with strlen, so the bytes cannot hold a zero. It counts bytes, and a test
// that wants 16-bit characters lowers m_length afterwards.
void setBytes(OcText& text, int32_t encoding, const char* bytes)
{
    const uint32_t n = static_cast<uint32_t>(std::strlen(bytes));
    text.copyBuffer(reinterpret_cast<const unsigned char*>(bytes), n);
    text.m_length = n;
    text.m_encoding = enc(encoding);
}

} // namespace

TEST(OcText, SingleByteEncodingsAreExactlyTheListedOnes)
{
    // 932, 950 and 65001 are multi-byte encodings (Shift-JIS, Big5 and UTF-8), so a true result
    // does not promise one byte per character.
    const int32_t single[] = {2, 437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869,
                              932, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
                              10000, 10006, 10007, 10029, 10079, 10081, 65001};
    for (int32_t e : single)
        EXPECT_TRUE(OcText::isSingleByteEncoding(enc(e))) << e;
    // Several of these are direct neighbours of listed pages (859, 867, 1249, 1259, 10001, 10008),
    // which a test by ranges would let through. 874 is a one-byte Thai page and still not in the
    // list.
    const int32_t wide[] = {0, 1, 3, 4, 37, 500, 708, 859, 867, 874, 936, 949, 1200, 1249, 1259, 1361,
                            10001, 10008, 65000, -1};
    for (int32_t e : wide)
        EXPECT_FALSE(OcText::isSingleByteEncoding(enc(e))) << e;
}

TEST(OcText, ErrorsOfTheBufferAndCharacterAccessors)
{
    struct Case
    {
        const char* what;
        void (*run)();
        int32_t code;
    };
    // Each case passes the earlier checks to reach the one it names. In "get past capacity"
    // m_length is raised to 9, so index 5 is within the length and only the two-byte buffer
    // refuses it. "set without buffer" first sets UTF-16, since single-byte text would end with
    // 8005 instead.
    const Case cases[] = {
        {"setBuffer null", [] { OcText t; t.setBuffer(static_cast<unsigned char*>(nullptr), 4); }, 1004},
        {"takeBuffer null", [] { OcText t; t.takeBuffer(nullptr, 4); }, 1004},
        {"copyBuffer null", [] { OcText t; t.copyBuffer(nullptr, 4); }, 1004},
        {"get without buffer", [] { OcText t; t.m_length = 1; t.getCharacter(0); }, 1004},
        {"get past length", [] { OcText t; setBytes(t, 1252, "ab"); t.getCharacter(2); }, 1004},
        {"get past capacity", [] { OcText t; setBytes(t, 1252, "ab"); t.m_length = 9; t.getCharacter(5); }, 1004},
        {"set on single-byte text", [] { OcText t; setBytes(t, 2, "ab"); t.setCharacter(0, 'x'); }, 8005},
        {"set without buffer", [] { OcText t; t.m_encoding = CharacterEncoding_utf16; t.setCharacter(0, 1); }, 1004},
        {"set past length", [] { OcText t; setBytes(t, 1, "abcd"); t.m_length = 2; t.setCharacter(2, 1); }, 1004},
        {"convert without encoding", [] { OcText t; setBytes(t, 0, "ab"); t.convert(CharacterEncoding_utf16); }, 1003},
        {"convert to a code page", [] { OcText t; setBytes(t, 1252, "ab"); t.convert(CharacterEncoding_cp1251Russian); }, 1009},
        {"convert past the buffer", [] { OcText t; setBytes(t, 1252, "ab"); t.m_length = 3; t.convert(CharacterEncoding_utf16); }, 1009},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeOf(c.run), c.code) << c.what;
}

TEST(OcText, CharactersByEncodingWidth)
{
    // 0x20AC does not fit in a byte, so an access of the wrong width would show.
    unsigned short units[3] = {0x41, 0x20AC, 0x42};
    OcText wide;
    wide.setBuffer(units, 3, CharacterEncoding_utf16);
    wide.m_length = 3;
    // The count given to setBuffer is in units, the capacity in bytes: 3 units are 6 bytes.
    EXPECT_EQ(wide.m_capacity, 6u);
    EXPECT_EQ(wide.getCharacter(1), 0x20AC);
    wide.setCharacter(2, 0x0416);
    EXPECT_EQ(units[2], 0x0416); // borrowed: written in place

    OcText narrow;
    setBytes(narrow, 1252, "\xE9z");
    // The high byte must come back as 0xE9, not sign-extended to 0xFFE9.
    EXPECT_EQ(narrow.getCharacter(0), 0xE9);
}

TEST(OcText, AssignmentAlwaysZeroTerminates)
{
    // There is no terminator here, so the zero found in the copy must come from the assignment.
    unsigned short units[3] = {0x61, 0x62, 0x63};
    OcText source;
    source.setBuffer(units, 3, CharacterEncoding_utf16);
    source.m_length = 3;
    source.m_tag = 42;

    OcText copy;
    // The target starts with 13 bytes in another encoding, so old text, length and encoding must
    // all be replaced.
    setBytes(copy, 1252, "previous text");
    copy = source;
    EXPECT_EQ(copy.m_encoding, CharacterEncoding_utf16);
    EXPECT_EQ(copy.m_tag, 42);
    EXPECT_EQ(copy.m_length, 3u);
    EXPECT_TRUE(copy.m_ownsBuffer);
    // Three units and the terminator need 8 bytes. This is only a lower bound, because the target
    // had a buffer before; it is an ASSERT because bytes 6 and 7 are read below.
    ASSERT_GE(copy.m_capacity, 8u);
    EXPECT_EQ(std::memcmp(copy.m_pBuffer, units, 6), 0);
    EXPECT_EQ(copy.m_pBuffer[6], 0);
    EXPECT_EQ(copy.m_pBuffer[7], 0);

    OcText fresh;
    fresh = source;
    EXPECT_EQ(fresh.m_capacity, 8u);

    OcText narrow;
    setBytes(narrow, 1252, "abcde");
    fresh = narrow;
    EXPECT_EQ(fresh.m_length, 5u);
    // Six bytes are compared, so the literal's own zero checks the one-byte terminator.
    EXPECT_EQ(std::memcmp(fresh.m_pBuffer, "abcde", 6), 0);
}

TEST(OcText, ConvertCodePageTextIntoUtf16)
{
    OcText text;
    setBytes(text, 1252, "Caf\xE9!");
    text.convert(CharacterEncoding_utf16);
    EXPECT_EQ(text.m_encoding, CharacterEncoding_utf16);
    EXPECT_EQ(text.m_length, 5u);
    // (5 + 1) * 2 bytes: five characters and the terminator.
    EXPECT_EQ(text.m_capacity, 12u);
    EXPECT_EQ(text.m_pConversionBuffer, nullptr);
    const unsigned short expected[] = {'C', 'a', 'f', 0xE9, '!', 0};
    EXPECT_EQ(std::memcmp(text.m_pBuffer, expected, 12), 0);

    // The pointer is kept to show that neither the call without effect nor the refused one
    // replaces the buffer.
    unsigned char* before = text.m_pBuffer;
    text.convert(CharacterEncoding_utf16); // same encoding: nothing
    EXPECT_EQ(text.m_pBuffer, before);
    EXPECT_THROW(text.convert(CharacterEncoding_cp1252Ansi), CsException);
    EXPECT_EQ(text.m_encoding, CharacterEncoding_utf16); // unchanged by the failure
    EXPECT_EQ(text.m_length, 5u);
    EXPECT_EQ(text.m_pBuffer, before);
}

TEST(OcText, ConvertKeepsALargeOwnedBufferAndDropsABorrowedOne)
{
    OcText owned;
    // 64 bytes are more than the 6 that two characters and a terminator need, so the result must
    // end up in this same buffer.
    owned.allocBuffer(64, true);
    std::memcpy(owned.m_pBuffer, "ab", 2);
    owned.m_length = 2;
    owned.m_encoding = CharacterEncoding_cp850MSDOSLatin1;
    unsigned char* buffer = owned.m_pBuffer;
    owned.convert(CharacterEncoding_utf16);
    EXPECT_EQ(owned.m_pBuffer, buffer);
    EXPECT_EQ(owned.m_capacity, 64u);
    EXPECT_EQ(owned.getCharacter(1), 'b');

    // Three bytes cannot hold the 8 that the result needs, so the object must move to a buffer of
    // its own and leave this array unchanged.
    unsigned char stack[3] = {'x', 'y', 'z'};
    OcText borrowed;
    borrowed.setBuffer(stack, 3);
    borrowed.m_length = 3;
    borrowed.m_encoding = CharacterEncoding_cp1251Russian;
    borrowed.convert(CharacterEncoding_utf16); // the stack buffer must not be freed
    EXPECT_TRUE(borrowed.m_ownsBuffer);
    EXPECT_EQ(borrowed.m_capacity, 8u);
    EXPECT_EQ(borrowed.getCharacter(2), 'z');
    EXPECT_EQ(stack[0], 'x');
}

TEST(OcText, ConvertingAnEmptyTextOnlyChangesTheEncoding)
{
    OcText text;
    // An empty text has nothing to decode, so it does not meet the refusals that the error cases
    // above expect for text with characters.
    text.convert(CharacterEncoding_utf16);
    EXPECT_EQ(text.m_encoding, CharacterEncoding_utf16);
    EXPECT_EQ(text.m_pBuffer, nullptr);
    text.convert(CharacterEncoding_cp1252Ansi); // no conversion needed for no text
    EXPECT_EQ(text.m_encoding, CharacterEncoding_cp1252Ansi);
}

TEST(OcText, StaticConvertRefusesSizesThatWouldWrap)
{
    const unsigned char bytes[4] = {'a', 'b', 'c', 'd'};
    unsigned char* out = nullptr;
    EXPECT_EQ(OcText::convert(&out, bytes, CharacterEncoding_cp1252Ansi, CharacterEncoding_cp1252Ansi, 4), 4);
    // With equal encodings the result is the source pointer itself, so it must not be freed here.
    EXPECT_EQ(out, bytes);

    // The counts are only measured, never read, so a short source is safe here.
    out = nullptr;
    // The size needed is (n + 1) * 2. In 32 bits 0x7FFFFFFF gives 0x100000000, which wraps to 0,
    // and 0xFFFFFFFF already wraps when 1 is added.
    for (uint32_t n : {0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu})
        EXPECT_EQ(OcText::convert(&out, bytes, CharacterEncoding_utf16, CharacterEncoding_cp1252Ansi, n), -1) << n;
    // A count of zero is refused by the static function, while the member function accepts an
    // empty text.
    EXPECT_EQ(OcText::convert(&out, bytes, CharacterEncoding_utf16, CharacterEncoding_cp1252Ansi, 0), -1);
    EXPECT_EQ(out, nullptr);

    // The result is a size in bytes with the terminator: (4 + 1) * 2 = 10. The new array belongs
    // to the caller, who frees it with delete[].
    EXPECT_EQ(OcText::convert(&out, bytes, CharacterEncoding_utf16, CharacterEncoding_cp1252Ansi, 4), 10);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[8], 0);
    EXPECT_EQ(out[9], 0);
    delete[] out;
}

// Every byte of three code pages against Python's codecs. The foundation's
// mapping decodes Windows-1252 (without three later additions, which come
// back as U+FFFD) and widens the bytes of every other single-byte page, so
// the upper halves of 850 and 1251 are expected as the byte values.
TEST(OcText, ConvertMatchesPythonCodecsWithinTheFoundationMapping)
{
    std::ifstream in(ZV_SOURCE_DIR "/formats/storage/tests/data/codepage_table.txt");
    std::map<int, std::vector<unsigned>> python;
    std::string line;
    while (std::getline(in, line))
    {
        int page;
        unsigned byte, unit;
        // A row holds the page in decimal, then the byte and its UTF-16 unit in hex. Other lines
        // are skipped.
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d %x %x", &page, &byte, &unit) != 3)
            continue;
        // Resizing again for later rows of a page changes nothing, and at() throws for a byte
        // above 255.
        python[page].resize(256);
        python[page].at(byte) = unit;
    }
    // A table that cannot be opened leaves the map empty and fails here, before the loop could
    // pass without checking anything.
    ASSERT_EQ(python.size(), 3u);

    for (const auto& entry : python)
    {
        const int page = entry.first;
        OcText text;
        text.allocBuffer(256, false);
        // The buffer is filled by hand because setBytes would stop at byte 0.
        for (int b = 0; b < 256; ++b)
            text.m_pBuffer[b] = static_cast<unsigned char>(b);
        text.m_length = 256;
        text.m_encoding = enc(page);
        text.convert(CharacterEncoding_utf16);
        ASSERT_EQ(text.m_length, 256u);
        for (unsigned b = 0; b < 256; ++b)
        {
            unsigned expected = entry.second[b];
            // For example, byte 0x82 of page 850 is U+00E9 in Python's table but is expected as
            // 0x82 here.
            if (page != 1252 && b >= 0x80)
                expected = b;
            EXPECT_EQ(text.getCharacter(b), expected) << "cp" << page << " byte " << b;
        }
    }
}

}  // namespace oc_text_test
