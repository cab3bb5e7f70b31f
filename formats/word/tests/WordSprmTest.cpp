// Property values and modifiers: colours, borders, shadings, date-times,
// opcode decoding and operand sizes, the group walker, and the modifier and
// value writers.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBaseParser.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdPropertyParser.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdSprmWriter.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsColour.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace word_sprm_test {

namespace {

// Checks the small value formats and the modifier layer beneath the document properties, mainly by
// handing literal bytes to a reader and comparing fields, or by writing fields and comparing
// bytes. Many border and shading cases start from a target that is already filled, because what a
// reader leaves alone matters as much as what it sets. The group walker is observed through a
// visitor that records what it is given, and the last test sends random values through writer and
// reader. Error paths are compared by exception code, with 0 standing for no exception.
template <class F> int thrown(F f)
{
    // Only CsException is turned into a number. Any other exception passes through and fails the
    // test by itself.
    try {
        f();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

typedef std::vector<unsigned char> Bytes;

// Collects " OPCODE:SIZE" per modifier.
struct Collector : WrdSprmVisitor
{
    // Grows in the order of the calls, so one string comparison checks the opcodes, the sizes and
    // the sequence together.
    std::string seen;
    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char*, uint32_t size) override
    {
        // The longest text is a blank, eight hex digits, a colon, ten decimal digits and the final
        // zero, 21 characters in all.
        char item[32];
        snprintf(item, sizeof item, " %04x:%u", sprm.opcode, size);
        seen += item;
    }
};

TEST(WordValues, Word97Colours)
{
    struct Case
    {
        // Includes 17, 255 and -1, which lie outside the colours 0 to 16. They come back as white
        // with alpha 0, while index 0 gives opaque black.
        int index;
        uint16_t alpha, red, green, blue;
    } cases[] = {{0, 255, 0, 0, 0},      {1, 255, 0, 0, 0},     {2, 255, 0, 0, 255},   {10, 255, 0, 128, 128},
                 {12, 255, 128, 0, 128}, {14, 255, 128, 128, 0}, {16, 255, 192, 192, 192}, {17, 0, 255, 255, 255},
                 {255, 0, 255, 255, 255}, {-1, 0, 255, 255, 255}};
    for (const Case& c : cases) {
        CsColour colour;
        WrdProperty::convertWord97ColorEnumToColor(static_cast<Word97ColorEnums>(c.index), colour);
        EXPECT_EQ(colour.alpha, c.alpha) << c.index;
        EXPECT_EQ(colour.red, c.red) << c.index;
        EXPECT_EQ(colour.green, c.green) << c.index;
        EXPECT_EQ(colour.blue, c.blue) << c.index;
    }
}

TEST(WordValues, BordersReadAndWritten)
{
    WrdBaseParser parser;
    // A nil BRC80 over a single black line changes only the type.
    WrdBorder line;
    line.borderType = 1;
    line.lineWidth = 4;
    line.colourIndex = eWord97Black;
    // Nil is four bytes of 0xFF in the short form.
    const unsigned char nil[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Reads over a filled border, so fields that the nil operand leaves alone are visible: width 4
    // and black remain, and only the type turns to 253.
    WrdBorder read = line;
    EXPECT_TRUE(parser.parseBRC80(read, nil, 4));
    EXPECT_EQ(read.borderType, 253);
    EXPECT_EQ(read.lineWidth, 4);
    EXPECT_EQ(read.colourIndex, eWord97Black);
    // ... and is written back as nil, in both forms.
    char out[8];
    WrdRecordWriter::writeBRC80(read, out, true);
    EXPECT_EQ(std::memcmp(out, nil, 4), 0);
    // In the eight-byte form the first four bytes are the colour, so the nil mark is looked for in
    // the last four only.
    WrdRecordWriter::writeBuffer(read, out, true);
    EXPECT_EQ(std::memcmp(out + 4, nil, 4), 0);

    // 26 and 27 are written as 18 and 17 in BRC80, kept in BRC.
    WrdBorder wave;
    // The type is byte 1 of the short form and byte 5 of the long one, where four colour bytes
    // come first. The replacement by 18 or 17 happens only in the short form.
    wave.borderType = 26;
    WrdRecordWriter::writeBRC80(wave, out, true);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 18);
    wave.borderType = 27;
    WrdRecordWriter::writeBRC80(wave, out, true);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 17);
    WrdRecordWriter::writeBuffer(wave, out, true);
    EXPECT_EQ(static_cast<unsigned char>(out[5]), 27);

    // Second words 0x7FFF and 0xFFFF both come back as 0xFFFF.
    for (uint16_t second : {uint16_t(0x7FFF), uint16_t(0xFFFF)}) {
        // Width 8 and type 1 stay the same in both rounds; the second words differ only in the top
        // bit. The first word is not 0xFFFF, so this is not the nil operand.
        const unsigned char brc[4] = {0x08, 0x01, static_cast<unsigned char>(second & 0xFF),
                                      static_cast<unsigned char>(second >> 8)};
        WrdBorder b;
        parser.parseBRC80(b, brc, 4);
        WrdRecordWriter::writeBRC80(b, out, true);
        EXPECT_EQ(static_cast<unsigned char>(out[2]), 0xFF) << second;
        EXPECT_EQ(static_cast<unsigned char>(out[3]), 0xFF) << second;
    }

    // cv 00 00 00 FF: automatic, written back with 0xFF.
    const unsigned char brc[8] = {0, 0, 0, 0xFF, 0x06, 0x01, 0x03, 0x00};
    WrdBorder automatic;
    // The long form carries no colour index. Red is put in beforehand to show that the reader does
    // not touch it.
    automatic.colourIndex = eWord97Red;
    EXPECT_TRUE(parser.parseBuffer(automatic, brc, 8));
    EXPECT_EQ(automatic.colour.alpha, 0);
    EXPECT_EQ(automatic.colourIndex, eWord97Red); // left as it was
    EXPECT_EQ(automatic.lineWidth, 6);
    EXPECT_EQ(automatic.borderType, 1);
    EXPECT_EQ(automatic.space, 3);
    // Alpha 0 has to turn into 0xFF in the fourth byte again, otherwise the comparison of all
    // eight bytes would fail.
    WrdRecordWriter::writeBuffer(automatic, out, true);
    EXPECT_EQ(std::memcmp(out, brc, 8), 0);
    const unsigned char nilBrc[8] = {1, 2, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Starts from the black line of width 4. The colour is taken from the operand even though the
    // rest is nil, so red becomes 1 while the width stays 4.
    WrdBorder maybe = line;
    EXPECT_TRUE(parser.parseBRMayBeNill(maybe, nilBrc, 8));
    EXPECT_EQ(maybe.borderType, 253);
    EXPECT_EQ(maybe.colour.red, 1);
    EXPECT_EQ(maybe.lineWidth, 4);

    // Short operands leave the border untouched; null buffers throw.
    WrdBorder untouched = line;
    // One byte less than the form needs gives false instead of an exception, and nothing may have
    // been stored by then.
    EXPECT_FALSE(parser.parseBuffer(untouched, brc, 7));
    EXPECT_FALSE(parser.parseBRC80(untouched, brc, 3));
    EXPECT_TRUE(untouched == line);
    // The null codes differ by form: 2001 for the short reader, 1004 for the long one and for the
    // writer.
    EXPECT_EQ(thrown([&] { parser.parseBRC80(untouched, nullptr, 4); }), 2001);
    EXPECT_EQ(thrown([&] { parser.parseBuffer(untouched, nullptr, 8); }), 1004);
    EXPECT_EQ(thrown([&] { WrdRecordWriter::writeBuffer(untouched, nullptr, true); }), 1004);

    // BRC70 and BRC10.
    struct Old
    {
        // Byte 0 of the operand. The width is derived from it: 0 gives 6, 5 gives 48, and the
        // other codes tested give 1. For 6 and 7 the code also becomes the type; otherwise the 3
        // in byte 1 stays.
        uint8_t code;
        uint8_t width;
        int type;
    } olds[] = {{0, 6, 3}, {5, 48, 3}, {6, 1, 6}, {7, 1, 7}, {9, 1, 3}};
    for (const Old& o : olds) {
        const unsigned char brc70[4] = {o.code, 3, 6, 0x21};
        WrdBorder b;
        // Set in advance, because this reader must leave the frame as it is. The BRC10 reader
        // further down has to clear it.
        b.frame = 1;
        parser.parseBRC70(b, brc70, 4);
        EXPECT_EQ(b.lineWidth, o.width) << int(o.code);
        EXPECT_EQ(b.borderType, o.type) << int(o.code);
        EXPECT_EQ(b.colourIndex, eWord97Red);
        EXPECT_EQ(b.space, 1);
        EXPECT_EQ(b.shadow, 1);
        EXPECT_EQ(b.frame, 1);
    }
    struct Ten
    {
        // Holds only the bits that choose type and width; the bits for shadow and space are added
        // when the bytes are made.
        uint16_t word;
        int type;
        int width;
    } tens[] = {{0x0040, 1, 1}, {0x0049, 3, 1}, {0x0100, 2, 2}, {0x0080, 2, 1}, {0x0180, 6, 1},
                {0x01C0, 5, 1}, {0x0000, 0, 9}, {0x0140, 9, 9}};
    for (const Ten& t : tens) {
        // Adding 0x42 to the high byte gives shadow 1 and space 1 in every row, without changing
        // the type and width expected from the table.
        const unsigned char brc10[2] = {static_cast<unsigned char>(t.word & 0xFF),
                                        static_cast<unsigned char>((t.word >> 8) | 0x42)};
        WrdBorder b;
        // Type and width start at 9 so that untouched fields show up: 0x0000 changes only the
        // type, and 0x0140 changes neither.
        b.borderType = 9;
        b.lineWidth = 9;
        b.frame = 1;
        parser.parseBRC10(b, brc10, 2);
        EXPECT_EQ(b.borderType, t.type) << t.word;
        EXPECT_EQ(b.lineWidth, t.width) << t.word;
        EXPECT_EQ(b.shadow, 1);
        EXPECT_EQ(b.frame, 0);
        EXPECT_EQ(b.space, 1);
    }
}

TEST(WordValues, ShadingsAndDates)
{
    WrdBaseParser parser;
    WrdShading a, b;
    a.backgroundColourIndex = eWord97Red;
    EXPECT_TRUE(a == b); // indices take no part
    // A nil pattern has no place in the two-byte form and is written as two zero bytes.
    a.pattern = WrdShading::kNilPattern;
    char out[10];
    WrdRecordWriter::writeSHD80(a, out, true);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    a.foregroundColour.red = 7;
    // Compares addresses, since two colours with equal values could not tell which member was
    // returned.
    EXPECT_EQ(&a.getDominantColor(), &a.foregroundColour);
    // The values here and in the next loop meet at the edges where the answer changes: 8 and 9, 19
    // and 20, 25 and 26, 34 and 35, 47 and 48. The comma sets the pattern before the colour is
    // asked for.
    for (int p : {0, 2, 8, 20, 25, 35, 47})
        EXPECT_EQ((a.pattern = p, &a.getDominantColor()), &a.backgroundColour) << p;
    for (int p : {1, 9, 19, 26, 34, 48})
        EXPECT_EQ((a.pattern = p, &a.getDominantColor()), &a.foregroundColour) << p;

    // SHD80 fields are masked on writing: an index of 32 cannot reach the pattern.
    WrdShading big;
    // 33 is 100001 in bits and only five bits are kept, so it reads back as 1. Without the mask
    // its top bit would run into the background index.
    big.foregroundColourIndex = static_cast<Word97ColorEnums>(33);
    big.backgroundColourIndex = eWord97Red;
    big.pattern = 5;
    WrdRecordWriter::writeSHD80(big, out, true);
    WrdShading back;
    parser.parseSHD80(back, reinterpret_cast<unsigned char*>(out), 2);
    EXPECT_EQ(back.pattern, 5);
    EXPECT_EQ(back.backgroundColourIndex, eWord97Red);
    EXPECT_EQ(back.foregroundColourIndex, 1);

    // An entry of 0 (clear, both colours automatic) fills nothing; black,
    // index 1, fills black; an automatic pattern colour stays black.
    const unsigned char none[2] = {0, 0}, black[2] = {0x21, 0x00};
    parser.parseSHD80(back, none, 2);
    EXPECT_EQ(back.backgroundColour.alpha, 0);
    EXPECT_EQ(back.foregroundColour.alpha, 255);
    EXPECT_EQ(back.backgroundColourIndex, eWord97Auto);
    // The same object is read a second time, so the alpha of 0 left by the empty entry has to be
    // replaced by 255.
    parser.parseSHD80(back, black, 2);
    EXPECT_EQ(back.backgroundColour.alpha, 255);
    EXPECT_EQ(back.backgroundColour.red + back.backgroundColour.green + back.backgroundColour.blue, 0);

    // DTTM minutes 60: zero from a stream, kept from a buffer.
    const uint16_t first = 60 | 10 << 6 | 5 << 11, second = 3 | 120 << 4 | 2 << 13;
    unsigned char dttm[4] = {static_cast<unsigned char>(first & 0xFF), static_cast<unsigned char>(first >> 8),
                             static_cast<unsigned char>(second & 0xFF), static_cast<unsigned char>(second >> 8)};
    WrdDateTime fromBuffer;
    EXPECT_TRUE(parser.parseBuffer(fromBuffer, dttm, 4));
    EXPECT_EQ(fromBuffer.minutes, 60);
    EXPECT_EQ(fromBuffer.hours, 10);
    EXPECT_EQ(fromBuffer.dayOfMonth, 5);
    EXPECT_EQ(fromBuffer.month, 3);
    EXPECT_EQ(fromBuffer.year, 120);
    EXPECT_EQ(fromBuffer.weekday, 2);
    // The stream is opened through the address of a pointer, hence the extra variable. The array
    // is declared before the stream and so outlives it.
    void* buffer = dttm;
    std::unique_ptr<SsrwOOStream> stream(SsrwOOStream::openMemStreamForReading(&buffer, 4));
    WrdDateTime fromStream;
    // A year left over from before must vanish too: the result has to equal a default date, not
    // just have zero minutes.
    fromStream.year = 99;
    parser.parseStream(fromStream, *stream);
    EXPECT_TRUE(fromStream == WrdDateTime());
    EXPECT_EQ(thrown([&] { WrdRecordWriter::writeBuffer(fromBuffer, nullptr, true); }), 1004);
    // When only measuring, a null buffer is allowed and the size is returned; the same null throws
    // once writing is requested.
    EXPECT_EQ(WrdRecordWriter::writeBuffer(fromBuffer, nullptr, false), 4u);
}

TEST(WordSprms, DecodingAndSizes)
{
    WrdProperty::SPRM sprm;
    // 0x0835 splits into 0x035 in the low nine bits, a clear bit 9, 2 in the next three bits for
    // the group and 0 in the top three for the operand size.
    WrdPropertyParser::parseSPRM(0x0835, sprm);
    EXPECT_EQ(sprm.ispmd, 0x035);
    EXPECT_FALSE(sprm.fSpec);
    EXPECT_EQ(sprm.sgc, WrdProperty::eCharacterSPRM);
    EXPECT_EQ(sprm.spra, 0);
    EXPECT_EQ(WrdProperty::getSizeOfSPRMParameter(sprm), 1u);
    // 0xCA47 has 6 in its top three bits, which announces a variable operand. The header therefore
    // includes the length byte and is 3, and the operand size is the 9 found there.
    const unsigned char variable[3] = {0x47, 0xCA, 0x09};
    uint16_t header = 0;
    WrdPropertyParser::parseSPRM(variable, header, sprm);
    EXPECT_EQ(header, 3);
    EXPECT_EQ(sprm.spra, 6);
    EXPECT_EQ(sprm.sgc, WrdProperty::eCharacterSPRM);
    EXPECT_EQ(WrdProperty::getSizeOfSPRMParameter(sprm), 9u);
    const unsigned char fixed[2] = {0x03, 0x24};
    WrdPropertyParser::parseSPRM(fixed, header, sprm);
    EXPECT_EQ(header, 2);
    // With a length byte of 255 the result is 0xFFFF and not 255: the header alone does not give
    // the real size.
    sprm.spra = 6;
    sprm.operandLength = 255;
    EXPECT_EQ(WrdProperty::getSizeOfSPRMParameter(sprm), 0xFFFFu);

    struct Walk
    {
        const char* name;
        // In the first row the length byte 255 says nothing, and the size follows from the counts:
        // 1 + 4 for one deleted tab, 1 + 2 × 3 for two added ones, together 12. The C60D row is
        // reported as 7 although its length byte is 5, which fits 1 + 2 + 1 + 3.
        Bytes group;
        // False when the group ends inside a modifier. Those before the break have been reported
        // by then, so a visitor must expect calls even for a damaged group.
        bool whole;
        const char* seen;
    } walks[] = {
        {"tabs: 1 deleted, 2 added, length byte 255",
         {0x15, 0xC6, 0xFF, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0x55, 0x08, 0x01}, true, " c615:12 0855:1"},
        {"tab positions: 1 deleted, 1 added", {0x0D, 0xC6, 0x05, 1, 0, 0, 1, 0, 0, 0}, true, " c60d:7"},
        {"table definition cb 0x0110", [] {
             // The table definition has a two-byte size, so 10 01 is 0x0110, or 272, and not a
             // length of 16.
             Bytes g = {0x08, 0xD6, 0x10, 0x01};
             // Three bytes of header and the 272 that the walker reports end exactly at the end of
             // the group.
             g.resize(3 + 0x0110, 0);
             return g;
         }(), true, " d608:272"},
        {"sgc 7 walked past", {0x00, 0x1C, 0x05, 0x55, 0x08, 0x01}, true, " 1c00:1 0855:1"},
        {"padding byte", {0x55, 0x08, 0x01, 0x00}, true, " 0855:1"},
        {"cut inside an opcode", {0x55, 0x08, 0x01, 0x35}, false, " 0855:1"},
        {"cut inside a fixed operand", {0x55, 0x08, 0x01, 0x03, 0x6A, 0, 0}, false, " 0855:1"},
        {"cut inside a variable operand", {0x55, 0x08, 0x01, 0x47, 0xCA, 5, 1}, false, " 0855:1"},
        {"length byte 255 in the middle", {0x55, 0x08, 0x01, 0x47, 0xCA, 0xFF, 0x55, 0x08, 0x01}, false, " 0855:1"},
        {"table definition past the group", {0x55, 0x08, 0x01, 0x08, 0xD6, 0x10, 0x01, 0}, false, " 0855:1"},
        {"cut after a variable opcode", {0x47, 0xCA}, false, ""},
    };
    for (const Walk& w : walks) {
        Collector c;
        EXPECT_EQ(WrdPropertyParser::walkGrpprl(w.group.data(), static_cast<uint32_t>(w.group.size()), c), w.whole)
            << w.name;
        EXPECT_EQ(c.seen, w.seen) << w.name;
    }
}

TEST(WordSprms, TrackChanges)
{
    const unsigned char on[1] = {1}, off[1] = {0};
    // These count as tracked changes whatever the operand says, which is why the loop passes the
    // one holding 0.
    for (uint16_t opcode : {0x2A83, 0x3239, 0xC63F, 0xC66F, 0xCA57, 0xCA89, 0xD227, 0xD243, 0xD667}) {
        WrdProperty::SPRM sprm;
        WrdPropertyParser::parseSPRM(opcode, sprm);
        EXPECT_TRUE(WrdPropertyParser::isSPRMRelatedToTrackChanges(sprm, off)) << opcode;
    }
    WrdProperty::SPRM sprm;
    // Here the operand decides: the same opcode is related with 1 and unrelated with 0.
    WrdPropertyParser::parseSPRM(0xCA62, sprm);
    EXPECT_TRUE(WrdPropertyParser::isSPRMRelatedToTrackChanges(sprm, on));
    EXPECT_FALSE(WrdPropertyParser::isSPRMRelatedToTrackChanges(sprm, off));
    WrdPropertyParser::parseSPRM(0x0835, sprm);
    EXPECT_FALSE(WrdPropertyParser::isSPRMRelatedToTrackChanges(sprm, on));
    WrdPropertyParser parser;
    EXPECT_EQ(parser.wordVersion, eVersionUnknown);
}

TEST(WordSprms, Writers)
{
    // Two bytes of opcode and one of operand, measured without a buffer. The casts in these calls
    // choose the overload and with it the operand size.
    EXPECT_EQ(WrdSprmWriter::writeSprm(nullptr, 0x0835, char(1), false), 3u);
    char out[16] = {};
    struct Case
    {
        uint32_t size;
        Bytes bytes;
    };
    // The row calls the writer while the table is being built, and the loop reads the shared
    // buffer afterwards. A second row would overwrite the first one's bytes before they are
    // compared.
    const Case cases[] = {
        {WrdSprmWriter::writeSprm(out, 0x0835, char(1), true), {0x35, 0x08, 0x01}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(out, out + c.size), c.bytes);
    EXPECT_EQ(WrdSprmWriter::writeSprm(out, 0x2A0C, char(1), char(2), true), 4u);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x0C, 0x2A, 1, 2}));
    EXPECT_EQ(WrdSprmWriter::writeSprm(out, 0x4A43, uint16_t(0x1234), true), 4u);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x43, 0x4A, 0x34, 0x12}));
    // -2 is 0xFFFE in 16 bits and is stored as FE FF.
    EXPECT_EQ(WrdSprmWriter::writeSprm(out, 0x8411, int16_t(-2), true), 4u);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x11, 0x84, 0xFE, 0xFF}));
    EXPECT_EQ(WrdSprmWriter::writeSprm(out, 0x7500, char(3), uint16_t(0x0102), true), 5u);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0x00, 0x75, 3, 2, 1}));
    EXPECT_EQ(WrdSprmWriter::writeSprm(out, 0x6A00, uint16_t(1), uint16_t(2), true), 6u);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{0x00, 0x6A, 1, 0, 2, 0}));
    EXPECT_EQ(WrdSprmWriter::writeSprm(out, 0x6A03, int32_t(-1), true), 6u);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{0x03, 0x6A, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Red goes first and the fourth byte is 0 for this opaque colour; an automatic one would have
    // 0xFF there.
    CsColour red(0xFF0000);
    EXPECT_EQ(WrdSprmWriter::writeSprm(out, 0x6870, red, true), 6u);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{0x70, 0x68, 0xFF, 0, 0, 0}));

    // A variable modifier with a border: 72 CA 08, then the BRC.
    WrdBorder border;
    border.borderType = 1;
    border.lineWidth = 4;
    // Writes only the opcode and the length. The caller has to append exactly the 8 bytes
    // announced, which gives 3 + 8 = 11.
    uint32_t size = WrdSprmWriter::writeSprmVar(out, 0xCA72, 8, true);
    size += WrdRecordWriter::writeBuffer(border, out + size, true);
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(Bytes(out, out + 11), (Bytes{0x72, 0xCA, 0x08, 0, 0, 0, 0, 4, 1, 0, 0}));
}

// Random values through the writers and readers come back, except what the
// formats cannot carry (indices the 8-byte forms leave, 26/27 in BRC80, DTTM
// fields beyond their widths).
TEST(WordValues, RandomRoundTrips)
{
    std::mt19937 random(20240601);
    WrdBaseParser parser;
    auto byte = [&] { return static_cast<uint16_t>(random() & 0xFF); };
    for (int i = 0; i < 10000; ++i) {
        // Ten bytes hold the largest form used here, the long shading.
        unsigned char out[10];
        CsColour colour;
        colour.red = byte();
        colour.green = byte();
        colour.blue = byte();
        // Only 0 and 255 come back, because the stored byte merely tells automatic from a real
        // colour.
        colour.alpha = (random() & 1) ? 255 : 0;
        WrdRecordWriter::writeBuffer(colour, reinterpret_cast<char*>(out), true);
        CsColour colourBack;
        parser.parseBuffer(colourBack, out, 4);
        ASSERT_TRUE(colourBack == colour) << i;

        WrdBorder border;
        border.colour = colour;
        border.borderType = static_cast<int32_t>(random() % 253); // 253 and 255 are nil
        border.lineWidth = static_cast<uint8_t>(byte());
        border.space = static_cast<uint8_t>(random() & 0x1F);
        border.shadow = random() & 1;
        border.frame = random() & 1;
        WrdRecordWriter::writeBuffer(border, reinterpret_cast<char*>(out), true);
        WrdBorder borderBack;
        parser.parseBRMayBeNill(borderBack, out, 8);
        // The long form leaves the index alone, so it is copied over to keep it out of the
        // comparison.
        borderBack.colourIndex = border.colourIndex;
        ASSERT_TRUE(borderBack == border) << i;

        WrdBorder old;
        old.borderType = static_cast<int32_t>(random() % 253);
        // These two would return as 18 and 17 from the short form, so a plain 1 takes their place.
        if (old.borderType == 26 || old.borderType == 27)
            old.borderType = 1;
        old.lineWidth = static_cast<uint8_t>(byte());
        old.colourIndex = static_cast<Word97ColorEnums>(random() % 17);
        // The short form stores the index only, and the reader derives the colour from it. The
        // original needs the matching colour to compare equal.
        WrdProperty::convertWord97ColorEnumToColor(old.colourIndex, old.colour);
        old.space = static_cast<uint8_t>(random() & 0x1F);
        old.shadow = random() & 1;
        old.frame = random() & 1;
        WrdRecordWriter::writeBRC80(old, reinterpret_cast<char*>(out), true);
        WrdBorder oldBack;
        parser.parseBRC80(oldBack, out, 4);
        ASSERT_TRUE(oldBack == old) << i;

        WrdShading shading;
        shading.foregroundColour = colour;
        shading.backgroundColour.red = byte();
        shading.backgroundColour.alpha = 255;
        shading.pattern = static_cast<int32_t>(random() & 0xFFFF);
        WrdRecordWriter::writeBuffer(shading, reinterpret_cast<char*>(out), true);
        WrdShading shadingBack;
        parser.parseBuffer(shadingBack, out, 10);
        ASSERT_TRUE(shadingBack == shading) << i;

        WrdShading small;
        small.foregroundColourIndex = static_cast<Word97ColorEnums>(random() % 17);
        small.backgroundColourIndex = static_cast<Word97ColorEnums>(random() % 17);
        // The pattern has the six bits that two five-bit indices leave in the word.
        small.pattern = static_cast<int32_t>(random() % 64);
        WrdProperty::convertWord97ColorEnumToColor(small.foregroundColourIndex, small.foregroundColour);
        WrdProperty::convertWord97ColorEnumToColor(small.backgroundColourIndex, small.backgroundColour);
        if (small.backgroundColourIndex == eWord97Auto)
            small.backgroundColour.alpha = 0; // an automatic fill reads as none
        WrdRecordWriter::writeSHD80(small, reinterpret_cast<char*>(out), true);
        WrdShading smallBack;
        parser.parseSHD80(smallBack, out, 2);
        ASSERT_TRUE(smallBack == small) << i;
        // Equality of shadings ignores the indices, so this one needs a check of its own.
        ASSERT_EQ(smallBack.foregroundColourIndex, small.foregroundColourIndex) << i;

        WrdDateTime date;
        // Minutes stay below 60, while day 0 and month 0 are included. 31 for the day, 12 for the
        // month and 511 for the year fit their five, four and nine bits.
        date.minutes = static_cast<uint16_t>(random() % 60);
        date.hours = static_cast<uint16_t>(random() % 24);
        date.dayOfMonth = static_cast<uint16_t>(random() % 32);
        date.month = static_cast<uint16_t>(random() % 13);
        date.year = static_cast<uint16_t>(random() % 512);
        date.weekday = static_cast<int32_t>(random() % 7);
        WrdRecordWriter::writeBuffer(date, reinterpret_cast<char*>(out), true);
        WrdDateTime dateBack;
        parser.parseBuffer(dateBack, out, 4);
        ASSERT_TRUE(dateBack == date) << i;
    }
}

} // namespace

}  // namespace word_sprm_test
