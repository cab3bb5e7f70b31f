/*
 * Checks a byte stream over memory: single and block reads, the end and failure states, and
 * seeking. A read that comes up short puts the stream into a lasting failed state, so most cases
 * start from a fresh stream.
 */
#include "foundation/base/ChIStrStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace ch_istr_stream_test {

TEST(ChIStrStream, ReadsItsOwnCopy)
{
    std::vector<unsigned char> bytes = {0xFF, 0x01, 0x02};
    ChIStrStream s(bytes.data(), 3);
    bytes.assign(3, 0); // the stream must not depend on the caller's buffer
    // The byte comes back as 0 to 255, so 0xFF cannot be mistaken for the -1 that reports the end.
    EXPECT_EQ(s.getc_(), 255);
    EXPECT_EQ(s.gcount(), 1);
    unsigned char out[4] = {};
    EXPECT_EQ(s.read(out, 2), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    // Taking the last byte does not yet raise eof; that needs a read which finds too little.
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.getc_(), -1);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.gcount(), 0);
}

TEST(ChIStrStream, ShortReadFailsAndFailureIsSticky)
{
    const unsigned char bytes[] = {1, 2, 3, 4};
    ChIStrStream s(bytes, 4);
    unsigned char out[10];
    EXPECT_EQ(s.read(out, 10), 4);
    EXPECT_EQ(s.gcount(), 4);
    EXPECT_TRUE(s.eof());
    // seek returns true for failure. After the short read, even going back to the start is
    // refused.
    EXPECT_TRUE(s.seek(0, 0));
    EXPECT_EQ(s.getc_(), -1);
    EXPECT_EQ(s.read(out, 1), 0);
}

TEST(ChIStrStream, Seeks)
{
    const unsigned char bytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case
    {
        int32_t offset, whence;
        bool failed;
        int32_t next; // the byte read afterwards; -1 at the end or after failure
    };
    const Case cases[] = {
        {-2, 2, false, 8},
        {3, 0, false, 3},
        {0, 2, false, -1},
        {2, 1, false, 2},   // from position 0 of a fresh stream
        {-1, 1, true, -1},  // before the start
        {-1, 0, true, -1},
        {11, 0, true, -1},  // past the end
        {1, 2, true, -1},
        {-11, 2, true, -1},
        {5, 7, false, 0},   // unknown whence leaves the position
    };
    for (const Case& c : cases)
    {
        // A new stream for each row, since a failed seek would spoil the rows after it.
        ChIStrStream s(bytes, sizeof bytes);
        EXPECT_EQ(s.seek(c.offset, c.whence), c.failed) << c.offset << "," << c.whence;
        EXPECT_EQ(s.getc_(), c.next) << c.offset << "," << c.whence;
    }
}

TEST(ChIStrStream, EmptyAndOddArguments)
{
    ChIStrStream empty(nullptr, 5);
    EXPECT_EQ(empty.getc_(), -1);
    EXPECT_TRUE(empty.eof());

    const unsigned char bytes[] = {7, 8};
    ChIStrStream s(bytes, 2);
    unsigned char out[2] = {};
    // A negative count or a null target reads nothing but does no harm to the state: the later
    // read still gets both bytes.
    EXPECT_EQ(s.read(out, -3), 0);
    EXPECT_EQ(s.read(nullptr, 2), 0);
    EXPECT_FALSE(s.seek(0, 1));
    EXPECT_EQ(s.read(out, 2), 2);
    EXPECT_EQ(out[1], 8);
}

}  // namespace ch_istr_stream_test
