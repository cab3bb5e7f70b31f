/*
 * Checks the little-endian readers and writers against a table of packed values, then settles
 * single conversions, 16-bit text copies and the CsData length rule with hand-picked cases.
 * loadRows turns the table's lines into rows; the table test places each row's bytes between fill
 * bytes, reads them back, and lets expectWritten compare a whole buffer after a write. Floating
 * values are mostly compared as bit patterns, since a NaN never equals itself and 0.0 equals -0.0.
 */
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace byte_order_test {

namespace {

// One table line. The value stays text because its type depends on the format: each branch of the
// table test picks the integer or floating parser that fits.
struct Row
{
    std::string format;
    std::vector<unsigned char> bytes;
    std::string value;
};

std::vector<Row> loadRows()
{
    std::vector<Row> rows;
    // A file that cannot be opened ends the loop at once and gives no rows; the caller's check on
    // the row count turns that into a failure.
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/foundation/base/tests/data/byte_values.txt");
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Row r;
        std::string hex;
        fields >> r.format >> hex >> r.value;
        // Two hex digits make one byte in memory order, so "0102" becomes 0x01, 0x02. The bound i
        // + 1 keeps substr on whole pairs.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            r.bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        rows.push_back(r);
    }
    return rows;
}

uint32_t floatBits(float f)
{
    // Copying the bytes is the defined way to see the bit pattern; reading the float through an
    // integer pointer would break the aliasing rules.
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

uint64_t doubleBits(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Marks the bytes around a value. A write that strays changes one of them and the buffer
// comparison fails.
const unsigned char kFill = 0xA5;

// Writes with the given writer at an unaligned offset and checks that exactly
// the expected bytes changed.
template <typename Write>
void expectWritten(const Row& row, size_t offset, Write write)
{
    // The widest value has 8 bytes and the largest offset is 6, so at most bytes 6 to 13 are used
    // and guard bytes remain on both sides.
    unsigned char buf[24];
    std::memset(buf, kFill, sizeof buf);
    write(buf + offset);
    // Comparing the entire buffer, not just the value's bytes, catches a writer that stores too
    // much as well as one that stores wrong bytes.
    std::vector<unsigned char> expected(sizeof buf, kFill);
    std::copy(row.bytes.begin(), row.bytes.end(), expected.begin() + offset);
    EXPECT_EQ(std::vector<unsigned char>(buf, buf + sizeof buf), expected) << row.format << " " << row.value;
}

} // namespace

// Every row of the table was packed by Python's struct module; our readers
// and writers must agree with it at odd and even unaligned offsets.
TEST(ByteOrder, MatchesPythonStructTable)
{
    std::vector<Row> rows = loadRows();
    // Without this stop, an empty or cut-off table would let the loops below pass while checking
    // little or nothing.
    ASSERT_GT(rows.size(), 60u);
    // Offset 6 is even yet no multiple of 4 or 8, so it differs from the odd offsets while still
    // not being a natural position for the wider types.
    for (size_t offset : {1, 3, 6})
    {
        for (const Row& row : rows)
        {
            unsigned char buf[24];
            std::memset(buf, kFill, sizeof buf);
            std::memcpy(buf + offset, row.bytes.data(), row.bytes.size());
            const unsigned char* p = buf + offset;
            SCOPED_TRACE(row.format + " " + row.value + " at offset " + std::to_string(offset));
            if (row.format == "<h")
            {
                int16_t v = static_cast<int16_t>(std::stol(row.value));
                EXPECT_EQ(CsLeReadShort(p), v);
                expectWritten(row, offset, [&](unsigned char* d) { CsLeWriteShort(v, d); });
            }
            else if (row.format == "<H")
            {
                uint16_t v = static_cast<uint16_t>(std::stoul(row.value));
                EXPECT_EQ(CsLeReadUnsignedShort(p), v);
                expectWritten(row, offset, [&](unsigned char* d) { CsLeWriteUnsignedShort(v, d); });
                // This writer takes an array and a position, so the base is moved back by one and
                // position 1 lands on d again. That needs an offset of at least 1, which the
                // smallest offset in the loop just meets.
                expectWritten(row, offset, [&](unsigned char* d) { CsWriteLeWordToByteArray(d - 1, v, 1); });
            }
            else if (row.format == "<i")
            {
                int32_t v = static_cast<int32_t>(std::stoll(row.value));
                EXPECT_EQ(CsLeReadLong(p), v);
                expectWritten(row, offset, [&](unsigned char* d) { CsLeWriteLong(v, d); });
            }
            else if (row.format == "<I")
            {
                uint32_t v = static_cast<uint32_t>(std::stoull(row.value));
                EXPECT_EQ(CsLeReadUnsignedLong(p), v);
                expectWritten(row, offset, [&](unsigned char* d) { CsLeWriteUnsignedLong(v, d); });
            }
            else if (row.format == "<q")
            {
                int64_t v = std::stoll(row.value);
                EXPECT_EQ(CsLeReadLongLong(p), v);
                expectWritten(row, offset, [&](unsigned char* d) { CsLeWriteLongLong(v, d); });
            }
            else if (row.format == "<f")
            {
                // The expected pattern is built without the code under test: 00 00 80 3F gives
                // 0x3F800000. The last byte is cast first because shifting a promoted int by 24
                // would reach the sign bit for values from 0x80.
                uint32_t bits = static_cast<uint32_t>(row.bytes[0]) | row.bytes[1] << 8 | row.bytes[2] << 16
                    | static_cast<uint32_t>(row.bytes[3]) << 24;
                EXPECT_EQ(floatBits(CsLeReadFloat(p)), bits);
                float decoded = CsReadFloatFromByteArray(buf, static_cast<uint32_t>(offset));
                // For a NaN this decoder is held only to the kind of result, not to the payload:
                // bit 22, the top fraction bit, must be set, which marks a quiet NaN.
                // CsLeReadFloat above must return the exact bits.
                if (row.value == "nan")
                {
                    EXPECT_TRUE(std::isnan(decoded));
                    EXPECT_NE(floatBits(decoded) & 0x00400000u, 0u) << "not a quiet NaN";
                }
                else
                {
                    EXPECT_EQ(floatBits(decoded), bits);
                    // Ties the table's text to its bytes: the printed number, parsed as a double
                    // and narrowed to float, has to give the same pattern.
                    EXPECT_EQ(floatBits(static_cast<float>(std::strtod(row.value.c_str(), nullptr))), bits);
                }
            }
            else if (row.format == "<d")
            {
                uint64_t bits = 0;
                // Going from the last byte to the first leaves byte 0 in the lowest eight bits,
                // which is the little-endian order.
                for (int i = 7; i >= 0; --i)
                    bits = bits << 8 | row.bytes[static_cast<size_t>(i)];
                double d = CsLeReadDouble(p);
                EXPECT_EQ(doubleBits(d), bits);
                // CsMakeFlt8 takes the high word first, the reverse of the order in which the two
                // words lie in the bytes.
                EXPECT_EQ(doubleBits(CsMakeFlt8(static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits))), bits);
                if (row.value != "nan")
                {
                    EXPECT_EQ(doubleBits(std::strtod(row.value.c_str(), nullptr)), bits);
                }
                // Writing copies the bit pattern, NaN payloads included.
                expectWritten(row, offset, [&](unsigned char* dst) { CsLeWriteDouble(d, dst); });
            }
            else
            {
                // A row whose format has no branch must fail, or new table rows could go unchecked
                // without notice.
                ADD_FAILURE() << "unknown format";
            }
        }
    }
}

TEST(ByteOrder, FloatDecodingAtPosition)
{
    // The 0xFF bytes on both sides would change the result if the decoder started at a wrong
    // position; bytes 4 to 7 alone give 0x3F800000, which is 1.0.
    const unsigned char buf[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0xFF};
    EXPECT_EQ(CsReadFloatFromByteArray(buf, 4), 1.0f);
    EXPECT_EQ(CsLeReadFloat(buf + 4), 1.0f);
    // Only the lowest fraction bit is set, the smallest subnormal float, 2 to the power -149. A
    // decoder that ignored subnormals would return 0.
    const unsigned char smallest[] = {0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(CsReadFloatFromByteArray(smallest, 0), std::ldexp(1.0f, -149));
}

TEST(ByteOrder, SwapsAndWordBuilders)
{
    EXPECT_EQ(CsSwapUint2(0x1234), 0x3412);
    EXPECT_EQ(CsSwapUint4(0x12345678u), 0x78563412u);
    // The low byte of the first argument becomes the high byte of the result: 0x34 and 0x56 give
    // 0x3456, and the 0x12 drops out.
    EXPECT_EQ(CsMakeUint2(0x1234, 0x56), 0x3456);
    EXPECT_EQ(CsMakeUint2(0xFF, 0xFFFF), 0xFFFF);
    EXPECT_EQ(CsMakeFlt8(0x3FF00000u, 0), 1.0);
    unsigned char out[8];
    CsLeWriteDouble(2.5, out);
    EXPECT_EQ(CsLeReadDouble(out), 2.5);
}

TEST(ByteOrder, ReadUnicodeCharsStopsAtZeroAndIgnoresOddByte)
{
    // Nine bytes: the units 0x41, 0x42, 0 and 0x43, then a lone 0x44. The unit behind the zero
    // shows whether a copy runs on too far.
    const unsigned char text[] = {0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0x43, 0x00, 0x44};
    struct Case
    {
        int32_t byteLength;
        std::vector<uint16_t> expected; // destination afterwards, 0xEEEE = untouched
    };
    // The length counts bytes, not units, and is signed: 8 bytes offer four units, of which two
    // are copied before the zero, while lengths 1, 0 and -4 hold no whole unit.
    const Case cases[] = {
        {8, {0x41, 0x42, 0xEEEE, 0xEEEE, 0xEEEE}}, // zero unit ends the copy, no terminator
        {1, {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE}},
        {0, {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE}},
        {-4, {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE}},
        {3, {0x41, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE}}, // odd last byte not read
    };
    for (const Case& c : cases)
    {
        std::vector<uint16_t> dest(5, 0xEEEE);
        CsLeReadUnicodeChars(text, c.byteLength, dest.data());
        EXPECT_EQ(dest, c.expected) << "byte length " << c.byteLength;
    }

    // Exactly the given bytes are read: an odd length over a heap block of that
    // size must not touch the byte after it.
    std::vector<unsigned char> exact = {0x41, 0x00, 0x42};
    std::vector<uint16_t> dest(1, 0xEEEE);
    CsLeReadUnicodeChars(exact.data(), 3, dest.data());
    EXPECT_EQ(dest[0], 0x41);
}

TEST(ByteOrder, WriteUnicodeCharsWritesZeroUnits)
{
    // The zero in the middle must be written like any other unit, unlike in the reader, where it
    // ends the copy. 0x20AC comes out as AC 20, low byte first.
    const uint16_t units[] = {0x0041, 0x0000, 0x20AC};
    unsigned char out[8];
    std::memset(out, kFill, sizeof out);
    CsLeWriteUnicodeChars(units, 3, out);
    const unsigned char expected[] = {0x41, 0x00, 0x00, 0x00, 0xAC, 0x20, kFill, kFill};
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof out));
    std::memset(out, kFill, sizeof out);
    // A negative count must not turn into a huge unsigned one. Both calls share the check below,
    // as either would overwrite the first fill byte.
    CsLeWriteUnicodeChars(units, -1, out);
    CsLeWriteUnicodeChars(units, 0, out);
    EXPECT_EQ(out[0], kFill);
}

TEST(CsData, LengthAndArrayChangeTogether)
{
    CsData data;
    EXPECT_EQ(data.m_ulLength, 0u);
    EXPECT_EQ(data.m_pData, nullptr);
    // Every length other than zero goes with an array and zero goes with a null pointer; the test
    // walks through empty, filled, empty and filled again.
    data.setLength(16);
    ASSERT_NE(data.m_pData, nullptr);
    EXPECT_EQ(data.m_ulLength, 16u);
    std::memset(data.m_pData, 1, 16); // the whole array is usable (ASan checks the bounds)
    data.setLength(0);
    EXPECT_EQ(data.m_ulLength, 0u);
    EXPECT_EQ(data.m_pData, nullptr);
    data.setLength(4);
    data.setLength(4); // replaces the array; ASan reports the old one if it leaks
    EXPECT_EQ(data.m_ulLength, 4u);
}

}  // namespace byte_order_test
