// The payload parser over damaged input: random seeded headers and bodies,
// negative and oversized lengths and broken blip store entries end with log
// messages, never with a crash, a hang or a read outside the bytes.
#include "formats/officeart/EshParseRecords.h"
#include "formats/officeart/tests/EshTestBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace esh_malformed_test {

namespace {

// Every line with a level label must carry one of the parser's own messages.
void expectOnlyParserMessages(const std::string& log)
{
    // Whole lines are compared, padding after the label included, so a reworded parser message has
    // to be changed here too.
    static const char* const known[] = {
        "ERROR:   Esher Record Length NOT as expected!",
        "MESSAGE: A new kind of unknown word has been found for a Quick Time data atom.",
        "WARNING: Quick time data has invalid length.",
        "ERROR:   Encountered blip embedded in property table (unimplemented)!",
    };
    std::istringstream lines(log);
    std::string line;
    int entries = 0;
    while (std::getline(lines, line))
    {
        // Each of the four labels is padded to 9 characters, which lets one substr serve them all.
        // Lines without a label are skipped. ASSERT is looked for although no known message starts
        // with it, so an assertion in the log fails the test.
        const std::string label = line.substr(0, 9);
        if (label != "ERROR:   " && label != "WARNING: " && label != "MESSAGE: " && label != "ASSERT:  ")
            continue;
        ++entries;
        bool ok = false;
        for (const char* k : known)
            ok = ok || line == k;
        EXPECT_TRUE(ok) << line;
    }
    // Without this an empty log would pass, and the check would prove nothing.
    EXPECT_GT(entries, 0);
}

// The last three values lie outside the 0xF000 range, so the parser also meets types that do not
// belong to that block.
const uint16_t kTypes[] = {0xF000, 0xF001, 0xF002, 0xF003, 0xF004, 0xF005, 0xF006, 0xF007, 0xF008, 0xF009,
                           0xF00A, 0xF00B, 0xF00F, 0xF010, 0xF012, 0xF013, 0xF014, 0xF017, 0xF01A, 0xF01B,
                           0xF01C, 0xF01D, 0xF01E, 0xF01F, 0xF118, 0xF119, 0xF11A, 0xF11D, 0xF11E, 0xF121,
                           0xF122, 0x0004, 0x0007, 0x1234};

} // namespace

TEST(EshParserVisitor, RandomRecordsEndWithMessagesOnly)
{
    // The seed is fixed, and the standard defines the sequence of mt19937, so a failing round
    // comes back when the same build is run again.
    std::mt19937 random(20240611);
    LogCapture log;
    // The draws below use % 11, the number of entries here, and must follow when a length is added
    // or removed.
    const int32_t lengths[] = {-1, -8, 0x7FFFFFFF, int32_t(0x80000000), 0, 1, 7, 8, 16, 34, 100};
    for (int round = 0; round < 3000; ++round)
    {
        ByteBuilder b;
        const int records = 1 + static_cast<int>(random() % 4);
        for (int r = 0; r < records; ++r)
        {
            const uint16_t type = kTypes[random() % (sizeof kTypes / sizeof kTypes[0])];
            const uint32_t version = random() % 3 == 0 ? 0xF : random() % 4;
            const uint32_t instance = random() % 4 == 0 ? random() & 0xFFF : random() % 8;
            Bytes body(random() % 160);
            // About four bytes in five are limited to 0 to 3, so multi-byte fields in the body
            // often hold small numbers, while the rest can take any value.
            for (unsigned char& c : body)
                c = static_cast<unsigned char>(random() % 5 == 0 ? random() : random() % 4);
            // Bodies often hold records themselves, so containers, blip store
            // entries and pictures nest.
            if (!body.empty() && random() % 3 == 0)
            {
                ByteBuilder inner;
                inner.header(random() % 3 == 0 ? 0xF : random() % 3, random() & 0x7FF,
                             kTypes[random() % (sizeof kTypes / sizeof kTypes[0])],
                             random() % 2 ? static_cast<uint32_t>(body.size()) : lengths[random() % 11]);
                // The header lands at a random place inside the body. The test for an empty body
                // above also keeps this modulo from dividing by zero. In half of the cases the
                // inner length is the body size before the insertion.
                body.insert(body.begin() + static_cast<long>(random() % body.size()), inner.b.begin(), inner.b.end());
            }
            const uint32_t length =
                random() % 3 == 0 ? static_cast<uint32_t>(lengths[random() % 11]) : static_cast<uint32_t>(body.size());
            b.header(version, instance, type, length).bytes(body);
        }
        uint32_t seen = 0;
        EshParseRecordBytes(b.b.data(), static_cast<uint32_t>(b.b.size()),
                            [&](EshRecord*, const EshHeader&, uint32_t) { ++seen; });
        // The return value is not looked at, as damaged input may fail. Each round does start with
        // a complete header, so at least one callback is due.
        EXPECT_GT(seen, 0u);
    }
    // Shows that the damaged lengths really reached the resync path often during the 3000 rounds.
    EXPECT_GT(log.resyncs(), 100);
    expectOnlyParserMessages(log.text());
}

TEST(EshParserVisitor, DeeplyNestedAndEmptyContainersEnd)
{
    // 200 nested containers: the walk stops descending at its depth limit.
    Bytes inner;
    // Each pass wraps the bytes so far in one more container, so the innermost one is empty and
    // the outermost comes first in the buffer.
    for (int i = 0; i < 200; ++i)
        inner = ByteBuilder().record(0xF, 0, 0xF003, inner).b;
    uint32_t deepest = 0;
    EXPECT_TRUE(EshParseRecordBytes(inner.data(), static_cast<uint32_t>(inner.size()),
                                    [&](EshRecord*, const EshHeader&, uint32_t depth) {
                                        deepest = depth > deepest ? depth : deepest;
                                    }));
    // Containers below the limit are not reported, yet the parse still returns true.
    EXPECT_EQ(deepest, 63u);

    // A container whose length is the largest positive value, and one whose
    // child claims it: both end at the bytes that are there.
    LogCapture log;
    // Three headers and one 32-bit value make 28 bytes, far less than any of the three lengths
    // claims. Each record is still reported once and logs one resync.
    const Bytes huge = ByteBuilder()
                           .header(0xF, 0, 0xF004, 0x7FFFFFFF)
                           .header(0xF, 0, 0xF003, 0x7FFFFFF0)
                           .header(2, 0, 0xF00A, 0x7FFFFFFF)
                           .u32(1)
                           .b;
    uint32_t count = 0;
    EXPECT_TRUE(EshParseRecordBytes(huge.data(), static_cast<uint32_t>(huge.size()),
                                    [&](EshRecord*, const EshHeader&, uint32_t) { ++count; }));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(log.resyncs(), 3);
}

TEST(EshParserVisitor, EveryAtomOfTheFuzzSeedReadsWithoutAMessage)
{
    // Built by make_officeart_fixtures.py from the published layouts.
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/fuzz/seeds/officeart_payload/every_atom", std::ios::binary);
    // The extra parentheses around the first argument keep this line from being parsed as a
    // function declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    LogCapture log;
    uint32_t records = 0, objects = 0;
    EXPECT_TRUE(EshParseRecordBytes(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                    [&](EshRecord* r, const EshHeader&, uint32_t) {
                                        ++records;
                                        // A record for which no object was made raises records but
                                        // not objects, so the equality below means that each
                                        // record got one.
                                        objects += r != nullptr;
                                    }));
    EXPECT_EQ(records, 21u);
    EXPECT_EQ(objects, records);
    EXPECT_EQ(log.text(), "");
}

}  // namespace esh_malformed_test
