// The record-tree walker over built streams: the order of a tree and every
// way a stream can fail to be one.
#include "formats/powerpoint/PptRecordTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ppt_record_tree_test {

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes header(uint32_t version, uint32_t instance, uint32_t type, uint32_t length)
{
    const uint32_t word = (instance << 4) | version;
    return {static_cast<unsigned char>(word),   static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(type),   static_cast<unsigned char>(type >> 8),
            static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string listing(const Bytes& b, PptRecordTree::Result* result = nullptr, bool tagData = false)
{
    std::string out;
    const PptRecordTree::Result r = PptRecordTree::walk(
        b.data(), static_cast<uint32_t>(b.size()),
        [&out](const PptRecordTree::Entry& e) { out += PptRecordTree::line(e) + "\n"; }, tagData);
    if (result)
        *result = r;
    return out;
}

// n containers inside one another around one empty atom.
Bytes nested(uint32_t n)
{
    Bytes b;
    for (uint32_t i = 0; i < n; ++i)
        b = b + header(0xF, 0, 0x03E8, 8 * (n - i));
    return b + header(0, 0, 0x03E9, 0);
}

} // namespace

TEST(PptRecordTree, ListsContainersBeforeTheirChildren)
{
    const Bytes stream = header(0xF, 0, 0x03E8, 26) + header(0, 1, 0x03E9, 2) + Bytes{1, 2} +
                         header(0xF, 0, 0x03EE, 8) + header(0, 0xFFF, 0x0FF5, 0) + header(0, 2, 0x0FBA, 3) +
                         Bytes{0, 0, 0};
    PptRecordTree::Result r;
    EXPECT_EQ(listing(stream, &r), "0 0x03E8 0 15 26\n"
                                   "  8 0x03E9 1 0 2\n"
                                   "  18 0x03EE 0 15 8\n"
                                   "    26 0x0FF5 4095 0 0\n"
                                   "34 0x0FBA 2 0 3\n");
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete);
    EXPECT_EQ(listing(Bytes(), &r), "");
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete);
    EXPECT_EQ(listing(nested(64), &r).size() > 0, true);
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete);
}

// A kind the reader skips whole is an atom even with the container version:
// a round-trip copy (0x0428) holding a zip package's first bytes is listed
// alone, where a document container of the same body runs past itself.
TEST(PptRecordTree, KindsTheReaderSkipsWholeAreAtoms)
{
    const Bytes package{'P', 'K', 3, 4, 0x14, 0, 6, 0, 0, 0, 0, 0};
    PptRecordTree::Result r;
    EXPECT_EQ(listing(header(0xF, 0, 0x0428, 12) + package + header(0, 0, 0x03E9, 0), &r),
              "0 0x0428 0 15 12\n20 0x03E9 0 0 0\n");
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete);
    listing(header(0xF, 0, 0x03E8, 12) + package, &r);
    EXPECT_EQ(r.message(), "record at offset 8 runs past its container");
    for (uint16_t type : PptRecordTree::kSkippedWhole)
        EXPECT_TRUE(PptRecordTree::isSkippedWhole(type)) << type;
    EXPECT_FALSE(PptRecordTree::isSkippedWhole(0x03E8));
}

// A binary tag's data is written with version 0 and read as records: asked
// to, the walk enters it when its body is a row of whole records (a
// time-node container with its node atom), and it stays one atom when it is
// not (a child running past it, a body of loose bytes) or when not asked.
TEST(PptRecordTree, BinaryTagDataOfRecordsIsWalked)
{
    const Bytes tree = header(0xF, 1, 0xF144, 12) + header(0, 0, 0xF127, 4) + Bytes{1, 2, 3, 4};
    PptRecordTree::Result r;
    EXPECT_EQ(listing(header(0, 0, 0x138B, 20) + tree, &r), "0 0x138B 0 0 20\n");
    EXPECT_EQ(listing(header(0, 0, 0x138B, 20) + tree + header(0, 0, 0x03E9, 0), &r, true),
              "0 0x138B 0 0 20\n"
              "  8 0xF144 1 15 12\n"
              "    16 0xF127 0 0 4\n"
              "28 0x03E9 0 0 0\n");
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete);
    EXPECT_EQ(listing(header(0, 0, 0x138B, 10) + header(0, 0, 0xF127, 4) + Bytes{1, 2}, &r, true),
              "0 0x138B 0 0 10\n");
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete);
    EXPECT_EQ(listing(header(0, 0, 0x138B, 3) + Bytes{1, 2, 3}, &r, true), "0 0x138B 0 0 3\n");
    EXPECT_EQ(r.status, PptRecordTree::Status::Complete);
}

TEST(PptRecordTree, DamagedStreamsStopAtTheRecordAtFault)
{
    struct Case
    {
        const char* what;
        Bytes stream;
        const char* message;
        size_t listed;
    };
    const std::vector<Case> cases = {
        {"length past the stream", header(0, 0, 0x03E9, 9) + Bytes(8), "record at offset 0 runs past its container", 0},
        {"child crossing its parent",
         header(0xF, 0, 0x03E8, 12) + header(0, 0, 0x03E9, 6) + Bytes(6) + header(0, 0, 0x03EA, 0),
         "record at offset 8 runs past its container", 1},
        {"children short of their parent's end",
         header(0xF, 0, 0x03E8, 12) + header(0, 0, 0x03E9, 0) + Bytes(4),
         "record at offset 16 runs past its container", 2},
        {"negative length", header(0, 0, 0x03E8, 0) + header(0, 0, 0x03E9, 0x80000000u) + Bytes(16),
         "record at offset 8 runs past its container", 1},
        {"truncated header", header(0, 0, 0x03E8, 0) + Bytes(5), "record at offset 8 runs past its container", 1},
        {"65 nested containers", nested(65), "nested too deep at offset 512", 64},
        {"100 nested containers", nested(100), "nested too deep at offset 512", 64},
    };
    for (const Case& c : cases)
    {
        PptRecordTree::Result r;
        size_t listed = 0;
        r = PptRecordTree::walk(c.stream.data(), static_cast<uint32_t>(c.stream.size()),
                                [&listed](const PptRecordTree::Entry&) { ++listed; });
        EXPECT_NE(r.status, PptRecordTree::Status::Complete) << c.what;
        EXPECT_EQ(r.message(), c.message) << c.what;
        EXPECT_EQ(listed, c.listed) << c.what;
    }
}

TEST(PptRecordTree, HugeDeclaredLengthsCostNothing)
{
    // A container that claims 2 GiB inside an 8-byte stream, and a long run
    // of empty atoms, both walked at once.
    PptRecordTree::Result r;
    listing(header(0xF, 0, 0x03E8, 0x7FFFFFFFu), &r);
    EXPECT_EQ(r.message(), "record at offset 0 runs past its container");
    Bytes many;
    const Bytes one = header(0, 0, 0x03E9, 0);
    for (int i = 0; i < 100000; ++i)
        many.insert(many.end(), one.begin(), one.end());
    size_t n = 0;
    r = PptRecordTree::walk(many.data(), static_cast<uint32_t>(many.size()),
                            [&n](const PptRecordTree::Entry&) { ++n; });
    EXPECT_EQ(n, 100000u);
}

}  // namespace ppt_record_tree_test
