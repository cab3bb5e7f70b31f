// The compound-file objects over files written through them: storages and
// streams, typed reads and writes, names, entry descriptions, the memory
// stream, and the length-prefixed string and byte-block helpers.
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsData.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace compound_file_objects_test {

namespace {

const unsigned short* u16(const char16_t* s)
{
    return reinterpret_cast<const unsigned short*>(s);
}

struct File
{
    FILE* f = std::tmpfile();
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

// A file with storage "Alpha" holding stream "Data" of every typed write,
// an empty storage "Empty", and a stream named with non-ASCII characters.
void writeSample(FILE* f)
{
    SsrwOORootStorage root;
    root.createInStream(f);
    {
        std::unique_ptr<SsrwOOStorage> alpha(root.createStorage("Alpha"));
        std::unique_ptr<SsrwOOStgStream> s(alpha->createStream(u16(u"Data")));
        s->writeByte(0xAB);
        s->writeLEshort(-2);
        s->writeLEword(0xBEEF);
        s->writeLElong(-100000);
        s->writeLEdword(0xCAFEBABE);
        s->writeLEfloat(1.5f);
        s->writeLEdouble(-2.25);
        s->writeLEwchar(0x20AC);
        int32_t n = 3;
        s->writeLEwstring(u16(u"xyz"), &n);
        EXPECT_EQ(n, 3);
        CsString text;
        text.append(u16(u"h\u00e9"));
        s->write(text);
        s->write(CsString());
        // Written out although the position is back at the start when closed.
        s->seek(0, STG_START);
        s->close(false);
    }
    std::unique_ptr<SsrwOOStorage> empty(root.createStorage(u16(u"Empty")));
    empty.reset();
    unsigned char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    uint32_t count = sizeof bytes;
    root.createWholeStream(u16(u"R\u00e9sum\u0101"), bytes, &count);
    EXPECT_EQ(count, 10u);
    root.close(false);
    EXPECT_FALSE(root.isOpen());
}

TEST(CompoundFileObjects, TypedValuesRoundTripThroughAFile)
{
    File file;
    writeSample(file.f);
    SsrwOORootStorage root;
    root.openInStream(file.f, STG_READ);
    ASSERT_TRUE(root.isOpen());
    std::unique_ptr<SsrwOOStorage> alpha(root.openStorage(u16(u"Alpha")));
    std::unique_ptr<SsrwOOStgStream> s(alpha->openStream("Data"));
    std::unique_ptr<SsrwOOStgInfo> info(s->getInfo());
    EXPECT_EQ(info->getType(), 1);
    EXPECT_EQ(info->getSize(), 1u + 2 + 2 + 4 + 4 + 4 + 8 + 2 + 6 + 6 + 2);
    EXPECT_STREQ(info->getName(), "Data");
    EXPECT_EQ(s->readByte(), 0xAB);
    EXPECT_EQ(s->readLEshort(), -2);
    EXPECT_EQ(s->readLEword(), 0xBEEF);
    EXPECT_EQ(s->readLElong(), -100000);
    EXPECT_EQ(s->readLEdword(), 0xCAFEBABEu);
    EXPECT_EQ(s->readLEfloat(), 1.5f);
    EXPECT_EQ(s->readLEdouble(), -2.25);
    EXPECT_EQ(s->readLEwchar(), 0x20AC);
    unsigned short units[5] = {9, 9, 9, 9, 9};
    int32_t n = 4;
    EXPECT_EQ(codeOf([&] { s->readLEwstring(&n, units); }), 0);
    // Four units asked: "xyz" and the length word of the next string.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(units[4], 0);
    s->seek(-2, STG_CUR);
    CsString text;
    s->read(text);
    EXPECT_TRUE(text == u16(u"h\u00e9"));
    s->read(text);
    EXPECT_EQ(text.m_ulCount, 0u);
    EXPECT_EQ(s->getBytesAvailableToRead(), 0u);
    EXPECT_EQ(codeOf([&] { s->readByte(); }), 15);
    uint32_t count = 4;
    unsigned char buf[4];
    EXPECT_EQ(codeOf([&] { s->read(buf, &count); }), 15);
    EXPECT_EQ(codeOf([&] { s->seek(-1000, STG_CUR); }), 6);
    s.reset();
    alpha.reset();

    // Opening folds a-z; hasChild compares exactly.
    EXPECT_TRUE(root.hasChild(u16(u"Alpha")));
    EXPECT_FALSE(root.hasChild(u16(u"ALPHA")));
    EXPECT_FALSE(root.hasChild(u16(u"Alph")));
    std::unique_ptr<SsrwOOStorage> folded(root.openStorage("ALPHA"));
    folded.reset();
    // findChild compares as opening does: a-z folded, nothing else; the
    // length must match; only direct children count ("Data" is in Alpha).
    struct Lookup
    {
        const char16_t* name;
        int type;
    } lookups[] = {
        {u"Alpha", 0},         {u"ALPHA", 0},         {u"aLpHa", 0},         {u"Alph", -1},
        {u"Alphaa", -1},       {u"EMPTY", 0},         {u"R\u00e9sum\u0101", 1}, {u"R\u00e9SUM\u0101", 1},
        {u"R\u00c9sum\u0101", -1}, {u"R\u00e9sum\u0100", -1}, {u"Data", -1},
    };
    for (const Lookup& l : lookups)
        EXPECT_EQ(l.type, root.findChild(u16(l.name))) << static_cast<int>(&l - lookups);
    EXPECT_EQ(0, root.findChild("alpha"));
    EXPECT_EQ(-1, root.findChild("A-name-of-forty-characters-in-8-bit-tex"));
    EXPECT_EQ(codeOf([&] { root.openStream("Nope"); }), 11);
    EXPECT_EQ(codeOf([&] { root.openStorage("R\xE9sum\xE9"); }), 11);
    // A name too long for the fixed buffer is still looked up.
    EXPECT_EQ(codeOf([&] { root.openStream("A-name-of-forty-characters-in-8-bit-tex"); }), 11);

    std::unique_ptr<SsrwOOStorage> empty(root.openStorage("Empty"));
    SsrwOOStgInfo* children = reinterpret_cast<SsrwOOStgInfo*>(1);
    int childCount = -1;
    empty->getChildrenInfo(&children, &childCount);
    EXPECT_EQ(children, nullptr);
    EXPECT_EQ(childCount, 0);
    std::unique_ptr<SsrwOOStgInfo> self(empty->getInfo());
    EXPECT_EQ(self->getType(), 0);
    empty.reset();

    root.getChildrenInfo(&children, &childCount);
    ASSERT_EQ(childCount, 3);
    bool sawResume = false;
    for (int i = 0; i < childCount; ++i)
        if (children[i].getType() == 1)
        {
            sawResume = true;
            // Each character cut to 8 (and 16) bits.
            EXPECT_STREQ(children[i].getName(), "R\xE9sum\x01");
            EXPECT_EQ(children[i].getWcsName()[5], 0x0101);
            EXPECT_EQ(children[i].getSize(), 10u);
        }
    EXPECT_TRUE(sawResume);
    delete[] children;
    root.close(false);
}

TEST(CompoundFileObjects, OpeningAndClosingFailures)
{
    File file;
    for (int i = 0; i < 20; ++i)
        std::fputs("This is not a compound file, only some text.\n", file.f);
    std::rewind(file.f);
    SsrwOORootStorage root;
    EXPECT_EQ(codeOf([&] { root.openInStream(file.f, STG_READ); }), 3);
    EXPECT_FALSE(root.isOpen());
    EXPECT_EQ(codeOf([&] { root.openStream("x"); }), 6);
    EXPECT_EQ(codeOf([&] { root.close(false); }), 0);

    File written;
    writeSample(written.f);
    root.openInStream(written.f, STG_READ);
    // The root storage closes only with its file.
    EXPECT_EQ(codeOf([&] { root.SsrwOOStorage::close(false); }), 6);
    EXPECT_EQ(codeOf([&] { root.openInStream(written.f, STG_READ); }), 6);
    // Reading files cannot be written.
    std::unique_ptr<SsrwOOStgStream> s(root.openStream(u16(u"R\u00e9sum\u0101")));
    EXPECT_EQ(codeOf([&] { s->writeLEdword(1); }), 6);
    EXPECT_EQ(codeOf([&] { root.createStream("New"); }), 6);
    // Children are destroyed before their parent; closing twice is harmless.
    s->close(false);
    s->close(false);
    EXPECT_EQ(codeOf([&] { s->readByte(); }), 6);
    s.reset();
    root.close(true);
    EXPECT_FALSE(root.isOpen());

    // A name beyond 31 characters cannot be created.
    File fresh;
    SsrwOORootStorage created;
    created.createInStream(fresh.f);
    EXPECT_EQ(codeOf([&] { created.createStream("A-name-of-forty-characters-in-8-bit-tex"); }), 6);
    std::unique_ptr<SsrwOOStgStream> one(created.createStream("One"));
    one.reset();
    EXPECT_EQ(codeOf([&] { created.createStream("One"); }), 2);
}

// A memory stream over bytes given as text.
struct Mem
{
    explicit Mem(std::vector<unsigned char> b) : bytes(std::move(b)), p(bytes.data()), s(&p, static_cast<uint32_t>(bytes.size())) {}
    std::vector<unsigned char> bytes;
    void* p;
    SsrwOOMemStream s;
};

TEST(CompoundFileObjects, MemoryStreamReadsSeeksAndStops)
{
    Mem m({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    m.s.seek(7, STG_START);
    EXPECT_EQ(codeOf([&] { m.s.readLEdword(); }), 15);
    EXPECT_EQ(m.s.getPos(), 7u);
    EXPECT_EQ(m.s.readLEshort(), 0x0908);
    m.s.seek(100, STG_START);
    EXPECT_EQ(m.s.getPos(), 10u);
    EXPECT_EQ(codeOf([&] { m.s.seek(-11, STG_END); }), 6);
    EXPECT_EQ(m.s.getPos(), 10u);
    m.s.seek(-4, STG_END);
    EXPECT_EQ(m.s.getBytesAvailableToRead(), 4u);
    unsigned char buf[8] = {};
    uint32_t n = 8;
    m.s.read(buf, &n);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(buf[0], 7);
    // Writes go into the caller's buffer in place, within its size.
    m.s.seek(8, STG_START);
    const unsigned char patch[3] = {0xAA, 0xBB, 0xCC};
    n = 3;
    m.s.write(patch, &n);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(m.bytes[9], 0xBB);
    m.s.writeLEdword(0x11111111); // typed writes do nothing
    EXPECT_EQ(m.bytes[0], 1);
    EXPECT_EQ(m.s.getInfo(), nullptr);

    Mem text({'a', 'b', 0, 'c'});
    char out[4];
    int32_t count = 4;
    text.s.readString(&count, out);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(out, "ab");
}

TEST(CompoundFileObjects, LengthPrefixedStringsAndBlocks)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        int32_t code;
        uint32_t count;
    };
    const Case cases[] = {
        {{3, 0, 'a', 0, 'b', 0, 0, 0}, 17, 0},          // a zero unit among the three
        {{3, 0, 'a', 0, 'b', 0, 'c', 0}, 0, 3},
        {{3, 0, 'a', 0, 'b', 0}, 15, 0},                // the stream ends
        {{2, 0, 'a', 0, 0, 0, 'c', 0}, 17, 0},
        {{0, 0}, 0, 0},
        {{1}, 15, 0},
    };
    for (const Case& c : cases)
    {
        Mem m(c.bytes);
        CsString s;
        EXPECT_EQ(codeOf([&] { m.s.read(s); }), c.code);
        EXPECT_EQ(s.m_ulCount, c.count);
    }

    Mem block({1, 2, 3, 4, 5});
    CsData data;
    block.s.read(data, 2);
    EXPECT_EQ(data.m_ulLength, 2u);
    EXPECT_EQ(data.m_pData[1], 2);
    EXPECT_EQ(codeOf([&] { block.s.read(data, 4); }), 19);
    EXPECT_EQ(data.m_ulLength, 0u);
    EXPECT_EQ(block.s.getPos(), 5u);
    // A length far beyond the stream is refused without being allocated.
    Mem big({1, 2, 3});
    EXPECT_EQ(codeOf([&] { big.s.read(data, 0x7FFFFFFF); }), 19);
    EXPECT_EQ(data.m_ulLength, 0u);

    // Writing: the count limit, and an empty string as its count alone.
    File file;
    SsrwOORootStorage root;
    root.createInStream(file.f);
    std::unique_ptr<SsrwOOStgStream> s(root.createStream("S"));
    CsString huge;
    huge.setCount(0x10000);
    EXPECT_EQ(codeOf([&] { s->write(huge); }), 18);
    EXPECT_EQ(s->getPos(), 0u);
    s->write(CsString());
    EXPECT_EQ(s->getPos(), 2u);
    s.reset();
    root.close(false);
    root.openInStream(file.f, STG_READ);
    s.reset(root.openStream("S"));
    EXPECT_EQ(s->readLEword(), 0);
    EXPECT_EQ(s->getBytesAvailableToRead(), 0u);
    // At the end the storage stream itself reports the end.
    EXPECT_EQ(codeOf([&] { s->read(data, 1); }), 15);
}

} // namespace

// Small reads of two large streams whose sectors interleave in the file:
// fields straddling sector ends, reads of the other stream between them (the
// file's sector cache then holds the other stream's sector) and seeks back
// all give the stream's own bytes.
TEST(CompoundFileObjects, FieldReadsAcrossInterleavedSectors)
{
    const uint32_t size = 9000;
    auto byteOf = [](int stream, uint32_t i) { return static_cast<unsigned char>((i * 7 + stream * 101 + i / 251) & 0xFF); };
    File file;
    {
        SsrwOORootStorage root;
        root.createInStream(file.f);
        std::unique_ptr<SsrwOOStgStream> a(root.createStream("A"));
        std::unique_ptr<SsrwOOStgStream> b(root.createStream("B"));
        for (uint32_t i = 0; i < size; ++i)
        {
            a->writeByte(byteOf(0, i));
            b->writeByte(byteOf(1, i));
        }
        a->close(false);
        b->close(false);
        root.close(false);
    }
    SsrwOORootStorage root;
    root.openInStream(file.f, STG_READ);
    std::unique_ptr<SsrwOOStgStream> a(root.openStream("A"));
    std::unique_ptr<SsrwOOStgStream> b(root.openStream("B"));
    auto dwordOf = [&](int stream, uint32_t at) {
        return static_cast<uint32_t>(byteOf(stream, at) | byteOf(stream, at + 1) << 8 | byteOf(stream, at + 2) << 16 |
                                     static_cast<uint32_t>(byteOf(stream, at + 3)) << 24);
    };
    EXPECT_EQ(a->readByte(), byteOf(0, 0));
    uint32_t at = 1;
    for (; at + 4 <= size; at += 4)
    {
        ASSERT_EQ(a->readLEdword(), dwordOf(0, at)) << at;
        if (at % 509 == 1)
        {
            b->seek(static_cast<int32_t>(at), STG_START);
            ASSERT_EQ(b->readLEword(), static_cast<uint16_t>(byteOf(1, at) | byteOf(1, at + 1) << 8)) << at;
        }
    }
    EXPECT_EQ(codeOf([&] { a->readLEdword(); }), 15);
    a->seek(4094, STG_START);
    EXPECT_EQ(a->readLEdword(), dwordOf(0, 4094));
    EXPECT_EQ(a->readLEword(), static_cast<uint16_t>(byteOf(0, 4098) | byteOf(0, 4099) << 8));
}


// Reads of a large read-only stream that go back and forth between places
// far apart (up to five, more than the windows a stream keeps loaded, and a
// place in the last, short window) give the stream's own bytes in every
// order, and a read past the end still fails.
TEST(CompoundFileObjects, ReadsHoppingBetweenDistantPlaces)
{
    const uint32_t size = 1300000;
    auto byteOf = [](uint32_t i) { return static_cast<unsigned char>((i * 13 + i / 4093) & 0xFF); };
    File file;
    {
        SsrwOORootStorage root;
        root.createInStream(file.f);
        std::vector<unsigned char> bytes(size);
        for (uint32_t i = 0; i < size; ++i)
            bytes[i] = byteOf(i);
        uint32_t count = size;
        root.createWholeStream(u16(u"Big"), bytes.data(), &count);
        ASSERT_EQ(count, size);
        root.close(false);
    }
    SsrwOORootStorage root;
    root.openInStream(file.f, STG_READ);
    std::unique_ptr<SsrwOOStgStream> s(root.openStream("Big"));
    const std::vector<std::vector<uint32_t>> orders = {
        {10, 600000},
        {10, 600000, 1100000},
        {10, 600000, 1100000, 300000, 1299000},
        {1299000, 300000, 10, 600000},
    };
    for (const std::vector<uint32_t>& places : orders)
        for (uint32_t round = 0; round < 40; ++round)
        {
            const uint32_t at = places[round % places.size()] + round * 3;
            s->seek(static_cast<int32_t>(at), STG_START);
            unsigned char got[600];
            uint32_t n = at + sizeof got <= size ? sizeof got : size - at;
            s->read(got, &n);
            for (uint32_t k = 0; k < n; ++k)
                ASSERT_EQ(got[k], byteOf(at + k)) << at << "+" << k;
            s->seek(static_cast<int32_t>(at), STG_START);
            ASSERT_EQ(s->readByte(), byteOf(at)) << at;
        }
    s->seek(static_cast<int32_t>(size - 2), STG_START);
    EXPECT_EQ(codeOf([&] { s->readLEdword(); }), 15);
}

}  // namespace compound_file_objects_test
