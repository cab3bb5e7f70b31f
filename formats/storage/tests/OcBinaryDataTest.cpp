/*
 * Checks how a block of bytes handles its memory: a buffer is either owned by the block, which
 * frees it, or borrowed from the caller, who keeps it. copyBuffer, allocBuffer and takeBuffer make
 * the block an owner, setBuffer makes it a borrower, and giveBuffer hands out a buffer that the
 * caller must release with delete[]. The tests read the public fields directly to see length,
 * capacity and ownership after a call.
 */
#include "formats/storage/OcBinaryData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace oc_binary_data_test {

namespace {

// The length comes from strlen, so the terminating zero is not stored: "abc" gives 3 bytes.
void fill(OcBinaryData& block, uint32_t type, const char* bytes)
{
    block.copyBuffer(reinterpret_cast<const unsigned char*>(bytes), static_cast<uint32_t>(std::strlen(bytes)));
    block.m_type = type;
}

} // namespace

TEST(OcBinaryData, EqualityComparesTypesOnlyWhenThereAreBytes)
{
    OcBinaryData a, b;
    a.m_type = 1;
    b.m_type = 2;
    EXPECT_TRUE(a == b); // both empty

    fill(a, 7, "abc");
    fill(b, 8, "abc");
    EXPECT_FALSE(a == b);
    b.m_type = 7;
    EXPECT_TRUE(a == b);
    fill(b, 7, "abd");
    EXPECT_FALSE(a == b);
    fill(b, 7, "abcd");
    EXPECT_FALSE(a == b);
}

TEST(OcBinaryData, AssignmentCopiesTheWholeCapacityIntoAnOwnedBuffer)
{
    unsigned char source[16];
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<unsigned char>(0xA0 + i);
    OcBinaryData from;
    from.setBuffer(source, 16);
    // With length 10 in a capacity of 16, bytes 10 to 15 lie beyond the content, and assignment
    // must carry them over as well.
    from.m_length = 10;
    from.m_type = 5;

    OcBinaryData to;
    fill(to, 1, "old content");
    to = from;
    EXPECT_EQ(to.m_type, 5u);
    EXPECT_EQ(to.m_length, 10u);
    EXPECT_EQ(to.m_capacity, 16u);
    EXPECT_TRUE(to.m_ownsBuffer);
    ASSERT_NE(to.m_pBuffer, source);
    EXPECT_EQ(std::memcmp(to.m_pBuffer, source, 16), 0);

    // Both sides are one object here, so releasing the old buffer before copying would destroy the
    // source.
    const auto& same = to;
    to = same; // self-assignment changes nothing
    EXPECT_EQ(to.m_length, 10u);
    EXPECT_EQ(std::memcmp(to.m_pBuffer, source, 16), 0);
}

TEST(OcBinaryData, GiveBufferDetachesOwnedAndCopiesBorrowed)
{
    unsigned char borrowed[4] = {1, 2, 3, 4};
    OcBinaryData block;
    block.setBuffer(borrowed, 4);
    block.m_type = 9;
    unsigned char* copy = block.giveBuffer();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, borrowed);
    EXPECT_EQ(std::memcmp(copy, borrowed, 4), 0);
    EXPECT_EQ(block.m_pBuffer, borrowed);
    EXPECT_EQ(block.m_length, 4u);
    EXPECT_EQ(block.m_type, 9u);
    delete[] copy;

    // Now the block owns its bytes, so giveBuffer returns that very pointer without a copy and
    // empties the block; freeing it falls to the caller.
    fill(block, 3, "xyz");
    unsigned char* owned = block.m_pBuffer;
    EXPECT_EQ(block.giveBuffer(), owned);
    EXPECT_EQ(block.m_pBuffer, nullptr);
    EXPECT_EQ(block.m_type, 0u);
    EXPECT_EQ(block.m_length, 0u);
    EXPECT_EQ(block.m_capacity, 0u);
    delete[] owned;
}

TEST(OcBinaryData, CapacityChangesDropTheContent)
{
    OcBinaryData block;
    fill(block, 0, "hello");
    block.setMinimumCapacity(5); // already there: kept
    EXPECT_EQ(block.m_length, 5u);
    EXPECT_EQ(std::memcmp(block.m_pBuffer, "hello", 5), 0);

    block.setMinimumCapacity(8); // grows: content dropped, zero-filled
    EXPECT_EQ(block.m_length, 0u);
    EXPECT_EQ(block.m_capacity, 8u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(block.m_pBuffer[i], 0);

    // A borrowed buffer is dropped, not freed, when the block allocates.
    unsigned char borrowed[2] = {7, 7};
    block.setBuffer(borrowed, 2);
    block.allocBuffer(3);
    EXPECT_TRUE(block.m_ownsBuffer);
    EXPECT_EQ(block.m_length, 0u);
    EXPECT_EQ(borrowed[0], 7);

    // takeBuffer adopts: the block frees it (the sanitizer checks).
    block.takeBuffer(new unsigned char[6](), 6);
    EXPECT_EQ(block.m_length, 6u);
    block.clearBuffer();
    block.removeBuffer();
    EXPECT_EQ(block.m_pBuffer, nullptr);
    EXPECT_EQ(block.m_capacity, 0u);
}

}  // namespace oc_binary_data_test
