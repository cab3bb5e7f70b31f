/*
 * Checks how 8-bit text becomes 16-bit units, chosen by charset or by encoding, and how 16-bit
 * text is repaired in place. The expected values for all 256 bytes come from a table file:
 * loadCharsetTable reads it, mapAllBytes maps each byte value once, and the two are compared index
 * by index. Output buffers are often prefilled with 0x5555 and given a spare unit, so that a write
 * beyond the count shows.
 */
#include "foundation/base/ChCharSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ch_char_set_test {

namespace {

struct ByteRow { unsigned cp1252; unsigned latin1; };

// The table made by make_charset_table.py from Python's codecs.
std::vector<ByteRow> loadCharsetTable()
{
    std::ifstream in(ZV_SOURCE_DIR "/foundation/base/tests/data/charset_table.txt");
    std::vector<ByteRow> rows(256);
    std::string line;
    int seen = 0;
    while (std::getline(in, line))
    {
        unsigned b, c, l;
        // Comments and lines without three hex numbers are skipped, and the limit on b comes
        // before it is used as an index into the 256 rows.
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%x %x %x", &b, &c, &l) != 3 || b > 255)
            continue;
        rows[b] = {c, l};
        ++seen;
    }
    // A missing or short table fails here; otherwise the unfilled rows would stay zero and the
    // cause would be hard to see in the later comparisons.
    EXPECT_EQ(seen, 256);
    return rows;
}

std::vector<unsigned short> mapAllBytes(CharSetEnums charset)
{
    unsigned char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    std::vector<unsigned short> out(257, 0x5555);
    ChMapTextByCharset(charset, bytes, out.data(), 256);
    EXPECT_EQ(out[256], 0x5555); // no terminator written
    out.pop_back();
    return out;
}

} // namespace

// Every byte, the euro sign and the two Z-with-caron letters included, as Python's cp1252 codec reads it; the five
// bytes the code page leaves undefined are U+FFFD there too.
TEST(ChCharSet, AnsiCharsetMatchesPythonCp1252)
{
    std::vector<ByteRow> table = loadCharsetTable();
    // All these charsets, number 3 among them, have to map through cp1252. CharSet_russian below
    // is the exception: its bytes keep their own value, as in Latin-1.
    for (CharSetEnums charset : {CharSet_ansi, CharSet_default, CharSet_cyrillic, CharSet_macintoshJapanese,
                                 CharSet_preWindowsDOS, static_cast<CharSetEnums>(3)})
    {
        std::vector<unsigned short> mapped = mapAllBytes(charset);
        for (unsigned b = 0; b < 256; ++b)
            EXPECT_EQ(mapped[b], table[b].cp1252) << charset << " byte " << b;
    }
    std::vector<unsigned short> russian = mapAllBytes(CharSet_russian);
    for (unsigned b = 0; b < 256; ++b)
        EXPECT_EQ(russian[b], table[b].latin1) << b;
}

TEST(ChCharSet, CharsetChoosesEncoding)
{
    // Numbers without an entry of their own fall back to 1252, including those outside a byte such
    // as -7 and 300.
    struct Case { int charset; int encoding; } cases[] = {
        {1, 3}, {2, 100}, {77, 10000}, {128, 932}, {129, 949}, {130, 1361}, {134, 936}, {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
        {222, 874}, {238, 1250}, {255, 4}, {0, 1252}, {78, 1252}, {89, 1252}, {254, 1252}, {-7, 1252}, {300, 1252}};
    for (const Case& c : cases)
        EXPECT_EQ(ChEncodingForCharset(static_cast<CharSetEnums>(c.charset)), c.encoding) << c.charset;

    // 0x93 tells the two mappings apart: cp1252 makes it the left double quote U+201C, Latin-1
    // leaves it 0x93. 0x80 does the same with the euro sign.
    const unsigned char quote[] = {0x93, 0x80, 0x01};
    unsigned short out[3];
    ChMapTextByCharset(CharSet_ansi, quote, out, 3);
    EXPECT_EQ(out[0], 0x201C);
    EXPECT_EQ(out[2], 0x01); // controls are kept
    ChMapTextByCharset(CharSet_russian, quote, out, 3);
    EXPECT_EQ(out[0], 0x93);
    ChMapTextByCharset(CharSet_default, quote, out, 3);
    EXPECT_EQ(out[1], 0x20AC);
}

TEST(ChCharSet, MapByEncoding)
{
    const unsigned char text[] = {'a', 0x01, 0x93, 0x0C, 0x09, 0x7F, 0};
    // With keep false, the controls 0x01, 0x0C and 0x7F become 0xFFFD while the tab 0x09 stays.
    // Only the two cp1252 rows turn 0x93 into a quote; the others pass the byte value through.
    struct Case { CharacterEncodingEnums enc; bool keep; std::vector<unsigned short> out; } cases[] = {
        {CharacterEncoding_cp1252Ansi, true, {'a', 0x01, 0x201C, 0x0C, 0x09, 0x7F}},
        {CharacterEncoding_default, false, {'a', 0xFFFD, 0x201C, 0xFFFD, 0x09, 0xFFFD}},
        {CharacterEncoding_cp1251Russian, false, {'a', 0xFFFD, 0x93, 0xFFFD, 0x09, 0xFFFD}},
        {CharacterEncoding_cp932ShiftJis, true, {'a', 0x01, 0x93, 0x0C, 0x09, 0x7F}},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned short> out(7, 0x5555);
        // The count 0xFFFFFFFF means up to the zero byte: six units are written here and the
        // seventh keeps its fill, so no terminator is added.
        ChMapTextByCharacterEncoding(c.enc, text, out.data(), 0xFFFFFFFFu, c.keep); // strlen
        EXPECT_EQ(out[6], 0x5555);
        out.pop_back();
        EXPECT_EQ(out, c.out) << c.enc;
    }

    std::vector<unsigned short> out(4, 0x5555);
    // With a null destination the given count comes straight back, even 17 for a seven-byte text.
    // In the next call the 1 before the flag does not limit the output: three units are written
    // and three returned.
    EXPECT_EQ(ChMapTextByCharacterEncoding2(CharacterEncoding_cp1252Ansi, text, 17, nullptr, 0, true), 17u);
    EXPECT_EQ(ChMapTextByCharacterEncoding2(CharacterEncoding_cp1252Ansi, text, 3, out.data(), 1, false), 3u);
    EXPECT_EQ(out, (std::vector<unsigned short>{'a', 0xFFFD, 0x201C, 0x5555}));
    std::vector<unsigned short> six(6);
    EXPECT_EQ(ChMapTextByCharacterEncoding2(CharacterEncoding_none, text, 0xFFFFFFFFu, six.data(), 0, true), 6u);
}

TEST(ChCharSet, InPlaceRepairs)
{
    std::vector<unsigned short> all(0x100);
    for (unsigned c = 0; c < 0x100; ++c)
        all[c] = static_cast<unsigned short>(c);
    std::vector<unsigned short> stripped = all;
    ChStripControlChars(stripped.data(), 0x100);
    for (unsigned c = 0; c < 0x100; ++c)
    {
        // Tab, line feed, 0x0B and carriage return are the controls below 0x20 that survive; the
        // rest, and 0x7F, become 0xFFFD.
        bool control = c <= 0x08 || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
        EXPECT_EQ(stripped[c], control ? 0xFFFD : c) << c;
    }

    // Only 0xF000 to 0xF0FF lose their high byte, so 0xF041 becomes 0x41; the neighbours 0xEFFF
    // and 0xF100 test both borders.
    unsigned short symbols[] = {0xF041, 0xF000, 0xF0FF, 0xF100, 0xEFFF, 'x'};
    ChModifyMSUserDefinedChars(symbols, 5);
    EXPECT_EQ(std::vector<unsigned short>(symbols, symbols + 6),
              (std::vector<unsigned short>{0x41, 0, 0xFF, 0xF100, 0xEFFF, 'x'}));

    // Units 0x80 to 0x9F are read as cp1252 bytes, for example 0x85 as U+2026. 0x7F and 0xA0 sit
    // just outside that range and stay, as does a unit that is already U+2026.
    unsigned short ansi[] = {0x7F, 0x80, 0x85, 0x9F, 0xA0, 0x2026, 0x93};
    ChConvertANSICharactersToUnicode(ansi, 6); // the last unit is outside the count
    EXPECT_EQ(std::vector<unsigned short>(ansi, ansi + 7),
              (std::vector<unsigned short>{0x7F, 0x20AC, 0x2026, 0x0178, 0xA0, 0x2026, 0x93}));
}

}  // namespace ch_char_set_test
