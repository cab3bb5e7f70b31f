/*
 * Tests the name hash, member lookup, streaming and listing of zip archives, with Python as the
 * reference for contents and hashes. A test opens a FILE it keeps owning, gives it to a ZipReader
 * or to ListZipArchive, and draws member bytes from ZipInputStream objects that the caller
 * deletes. Errors arrive as exceptions whose codes codeOf returns: 27649 for a name the archive
 * lacks, 27648 for an archive that cannot be used, and 0 when nothing was thrown.
 */
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipListing.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/tests/ZipTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>

namespace zip_reader_test {

using namespace ORX::minizip;
using namespace ziptest;

namespace {

// 5 + 291 + 4 = 300 bytes, the long member name in sample.zip.
const std::string kLongName = "long/" + std::string(291, 'n') + ".xml";

// Closes the stream at the end of the scope. The tests declare it before the reader, so it is
// destroyed after the reader that uses it.
struct File
{
    // A file that cannot be opened leaves `f` null, which the destructor allows for.
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
    ~File() { if (f) std::fclose(f); }
    FILE* f;
};

// Reads until a call returns 0 or less and appends just the bytes each call reports, so short
// reads are fine. The result must not depend on `chunk`.
std::string readAll(ZipInputStream& in, uint32_t chunk = 4096)
{
    std::string out;
    std::vector<unsigned char> buf(chunk);
    int32_t n;
    while ((n = in.ReadBytes(buf.data(), chunk)) > 0)
        out.append(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(n));
    return out;
}

std::string readMember(ZipReader& reader, const ORX::zvstring& name, bool ownHandle = false)
{
    // The caller owns the stream OpenMember returns. Holding it in a unique_ptr frees it even when
    // reading throws, as it may for a damaged member.
    std::unique_ptr<ZipInputStream> in(reader.OpenMember(name, ownHandle));
    return readAll(*in);
}

std::string pythonRead(const std::string& archive, const std::string& name)
{
    int status;
    // Writing to sys.stdout.buffer passes the bytes through without any text encoding or newline
    // change.
    std::string out = run({ZV_PYTHON, "-c",
                           "import sys, zipfile; sys.stdout.buffer.write("
                           "zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))",
                           archive, name}, &status);
    EXPECT_EQ(status, 0) << name;
    return out;
}

TEST(ZipNameHash, KnownVectors)
{
    // Written-out values pin the hash down even if the code and the Python model of the next test
    // were changed together.
    EXPECT_EQ(ZipReader::hash(""), 0xFFFFF000u);
    EXPECT_EQ(ZipReader::hash("abc"), 0xA1F37DD6u);
    EXPECT_EQ(ZipReader::hash("[Content_Types].xml"), 0xD720B33Du);
}

TEST(ZipNameHash, AgreesWithPythonModelOnRandomNames)
{
    int status;
    std::string out = run({ZV_PYTHON, scriptPath("name_hash_model.py")}, &status);
    ASSERT_EQ(status, 0);
    std::istringstream lines(out);
    std::string line;
    int count = 0, high = 0;
    while (std::getline(lines, line))
    {
        // A line is the name in hex, a space and the hash in hex. For "6162 ..." the space is at
        // 4, and the steps i = 0 and 2 give "ab". An empty name puts the space at 0; the test i +
        // 1 < space then ends the loop at once, where space - 1 would wrap round.
        size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos);
        std::string name;
        for (size_t i = 0; i + 1 < space; i += 2)
            name.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
        for (char c : name)
            high += static_cast<unsigned char>(c) >= 0x80;
        // stoul is needed because hashes go above 0x7FFFFFFF, where stoi would throw.
        uint32_t expected = static_cast<uint32_t>(std::stoul(line.substr(space + 1), nullptr, 16));
        EXPECT_EQ(ZipReader::hash(name.c_str()), expected) << line;
        ++count;
    }
    // Without the count, a script that printed nothing would pass.
    EXPECT_EQ(count, 1000);
    // Makes sure bytes of 0x80 and above are well covered, where a signed char would change the
    // hash.
    EXPECT_GT(high, 1000);
}

TEST(ZipReader, MembersReadAsPythonReadsThem)
{
    const std::string path = dataPath("sample.zip");
    File file(path);
    ASSERT_TRUE(file.f);
    ZipReader reader(file.f);
    // Deflated, stored, empty, a 300-byte name, a UTF-8 name, and the
    // duplicate, for which the later entry answers (as in Python).
    for (const std::string& name : {std::string("[Content_Types].xml"), std::string("word/document.xml"),
                                    std::string("media/image1.bin"), std::string("empty.txt"), kLongName,
                                    std::string("docs/r\xC3\xA9sum\xC3\xA9.txt"), std::string("dup.txt")})
    {
        ORX::zvstring zname;
        // Each UTF-8 byte becomes one 16-bit unit, undecoded. Going through unsigned char makes
        // 0xC3 into 0x00C3, not 0xFFC3.
        for (char c : name)
            zname.push_back(static_cast<unsigned char>(c));
        EXPECT_EQ(readMember(reader, zname), pythonRead(path, name)) << name;
    }
    EXPECT_EQ(readMember(reader, zv("dup.txt")), "second copy, the later entry\n");

    ZipMemberInfo info = reader.GetMemberInfo("word/document.xml");
    EXPECT_EQ(info.hash, ZipReader::hash("word/document.xml"));
    EXPECT_EQ(info.uncompressedSize, 4825u);
    EXPECT_EQ(info.compressedSize, 61u);
    // Entries count from 0, and the document is the second.
    EXPECT_EQ(info.numberOfFile, 1u);
    // A stored member has equal sizes, 1024 bytes both ways.
    EXPECT_EQ(reader.GetMemberInfo("media/image1.bin").compressedSize, 1024u);
}

TEST(ZipReader, LookupRules)
{
    File file(dataPath("sample.zip"));
    ZipReader reader(file.f);
    // Only the low byte of each 16-bit unit counts: U+0161 stands for "a".
    ORX::zvstring name = zv("media/image1.bin");
    // Index 4 is the "a" of "media", and the low byte of 0x0161 is 0x61, which is "a".
    name[4] = 0x0161;
    EXPECT_EQ(reader.GetMemberInfo(name).uncompressedSize, 1024u);
    // Lookups are by name, case-sensitive, and a missing name gives 27649.
    EXPECT_EQ(codeOf([&] { reader.GetMemberInfo("Dup.txt"); }), 27649);
    // The delete is reached only if a stream comes back after all, which then would not leak.
    EXPECT_EQ(codeOf([&] { delete reader.OpenMember(zv("missing.xml"), false); }), 27649);
    EXPECT_EQ(codeOf([&] { delete reader.OpenMember(zv("missing.xml"), true); }), 27649);
}

// Two member names with one hash (found by a search over sheet names) stay
// two members: each opens its own bytes, and a name that shares the hash of
// a member but is not in the archive is missing.
TEST(ZipReader, NamesSharingAHashAreKeptApart)
{
    const std::string first = "xl/worksheets/sheet10648.xml", second = "xl/worksheets/sheet54788.xml";
    // Stops the test if the names no longer collide, since the checks below would then prove
    // nothing.
    ASSERT_EQ(ZipReader::hash(first.c_str()), ZipReader::hash(second.c_str()));
    ScratchFolder scratch;
    const std::string both = scratch.path + "/both.zip", one = scratch.path + "/one.zip";
    int status;
    run({ZV_PYTHON, "-c",
         "import sys, zipfile\n"
         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
         "    z.writestr(sys.argv[3], 'first'); z.writestr(sys.argv[4], 'second')\n"
         "with zipfile.ZipFile(sys.argv[2], 'w') as z:\n"
         "    z.writestr(sys.argv[3], 'first')\n",
         both, one, first, second},
        &status);
    ASSERT_EQ(status, 0);
    {
        File file(both);
        ZipReader reader(file.f);
        EXPECT_EQ(readMember(reader, zv(first)), "first");
        EXPECT_EQ(readMember(reader, zv(second)), "second");
    }
    File file(one);
    ZipReader reader(file.f);
    EXPECT_EQ(readMember(reader, zv(first)), "first");
    // A lookup that compared hashes alone would answer here with the entry of `first`.
    EXPECT_EQ(codeOf([&] { reader.GetMemberInfo(second.c_str()); }), 27649);
}

TEST(ZipReader, ReadBytesEdgesAndChunks)
{
    File file(dataPath("sample.zip"));
    ZipReader reader(file.f);
    std::unique_ptr<ZipInputStream> in(reader.OpenMember(zv("word/document.xml"), false));
    unsigned char b[8];
    // A zero length and a null buffer both return 0, the same value as the end of the data, yet
    // neither uses up any input: the full 4825 bytes are still read afterwards.
    EXPECT_EQ(in->ReadBytes(b, 0), 0);
    EXPECT_EQ(in->ReadBytes(nullptr, 8), 0);
    // Odd chunk sizes give the same bytes; the end repeats as 0.
    std::string all = readAll(*in, 7);
    // 4825 is 689 * 7 + 2, so the last piece is shorter than the buffer.
    EXPECT_EQ(all.size(), 4825u);
    EXPECT_EQ(in->ReadBytes(b, sizeof b), 0);
    in.reset();
    EXPECT_EQ(readMember(reader, zv("word/document.xml")), all);
}

TEST(ZipReader, OwnHandleStreamsStayOpenTogether)
{
    File file(dataPath("sample.zip"));
    ZipReader reader(file.f);
    // The expected bytes are read one member at a time, before any streams are open together.
    const std::string doc = readMember(reader, zv("word/document.xml"));
    const std::string image = readMember(reader, zv("media/image1.bin"));

    std::unique_ptr<ZipInputStream> a(reader.OpenMember(zv("word/document.xml"), true));
    std::unique_ptr<ZipInputStream> b(reader.OpenMember(zv("media/image1.bin"), false));
    // A second own-handle stream replaces the slot; the first keeps working.
    std::unique_ptr<ZipInputStream> c(reader.OpenMember(zv("media/image1.bin"), true));
    std::string ra, rb, rc;
    unsigned char buf[100];
    // The streams take turns, at most 100 bytes each, so any that disturbed another's file
    // position would give wrong bytes. The document needs at least 49 rounds; the image streams
    // end sooner and then keep returning 0, which appends nothing. The loop stops after a round in
    // which no stream gave data.
    for (bool more = true; more;)
    {
        int32_t na = a->ReadBytes(buf, sizeof buf);
        ra.append(reinterpret_cast<char*>(buf), static_cast<size_t>(na));
        int32_t nb = b->ReadBytes(buf, sizeof buf);
        rb.append(reinterpret_cast<char*>(buf), static_cast<size_t>(nb));
        int32_t nc = c->ReadBytes(buf, sizeof buf);
        rc.append(reinterpret_cast<char*>(buf), static_cast<size_t>(nc));
        more = na > 0 || nb > 0 || nc > 0;
    }
    EXPECT_EQ(ra, doc);
    EXPECT_EQ(rb, image);
    EXPECT_EQ(rc, image);
    c.reset();
    // Two streams are still alive here and are deleted only after both calls, so neither Close nor
    // their deletion may rely on the other having come first.
    EXPECT_EQ(reader.Close(), 0);
    EXPECT_EQ(reader.Close(), 0); // nothing left to close
    a.reset();
    b.reset();
    // The stream belongs to the caller and is still open.
    EXPECT_EQ(std::fseek(file.f, 0, SEEK_SET), 0);
}

TEST(ZipListing, ListsEveryEntryInDirectoryOrder)
{
    File file(dataPath("sample.zip"));
    std::vector<ZipListEntry> list = ListZipArchive(file.f);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].name, "[Content_Types].xml");
    EXPECT_EQ(list[3].name, "dup.txt");
    EXPECT_EQ(list[4].name, kLongName);
    // The listing shows both copies of the duplicate, at 3 and 5, where a reader finds only the
    // later one by name.
    EXPECT_EQ(list[5].name, "dup.txt");
    EXPECT_EQ(list[2].compressedSize, 1024u);
    EXPECT_EQ(list[2].uncompressedSize, 1024u);
}

// Each malformed archive ends with 27648, quickly, whether it is listed or
// opened with a reader whose members are then all read. The archive with no
// entries is a valid zip: the listing is empty, but a reader refuses it.
TEST(ZipMalformed, EachEndsWith27648)
{
    // `listable` marks the archive whose listing succeeds although a reader refuses it.
    struct Case { const char* file; bool listable; };
    const Case cases[] = {
        {"truncated.zip", false},   {"empty.zip", false},         {"cd_past_end.zip", false},
        {"lying_size.zip", false},  {"flipped_stored.zip", false}, {"no_entries.zip", true},
    };
    for (const Case& c : cases)
    {
        File file(dataPath(c.file));
        ASSERT_TRUE(file.f) << c.file;
        std::string damaged;
        int32_t listCode = codeOf([&] {
            std::vector<ZipListEntry> list = ListZipArchive(file.f, &damaged);
            // Reached only when the listing returns normally, as for no_entries.zip; the others
            // throw before it.
            EXPECT_TRUE(list.empty());
        });
        EXPECT_EQ(listCode, c.listable ? 0 : 27648) << c.file;
        int32_t readCode = codeOf([&] {
            ZipReader reader(file.f);
            // The names of all the fixtures together, so one archive has only some of them. A
            // missing name, 27649, is passed over, and any other code goes on to codeOf.
            for (const char* name : {"part.xml", "a.txt", "b.bin", "[Content_Types].xml", "word/document.xml",
                                     "media/image1.bin", "dup.txt", "empty.txt"})
            {
                try
                {
                    // The bytes are read though not compared, because damage inside a member may
                    // show only while its data is being read.
                    readMember(reader, zv(name));
                }
                catch (const CsException& e)
                {
                    if (e.m_code != 27649)
                        throw;
                }
            }
        });
        EXPECT_EQ(readCode, 27648) << c.file;
    }
}

TEST(ZipMalformed, DamagedMemberIsNamed)
{
    File file(dataPath("flipped_stored.zip"));
    std::string damaged;
    EXPECT_EQ(codeOf([&] { ListZipArchive(file.f, &damaged); }), 27648);
    // The listing writes the name of the member it failed on before it throws.
    EXPECT_EQ(damaged, "b.bin");
    // The deflated member before it is intact.
    ZipReader reader(file.f);
    // Damage in one member stops neither the opening of a reader nor the reading of its
    // neighbours.
    EXPECT_EQ(readMember(reader, zv("a.txt")), "alpha\n");
}

TEST(ZipMalformed, NullStream)
{
    // A null stream is reported with the same code as a malformed archive.
    EXPECT_EQ(codeOf([] { ZipReader reader(nullptr); }), 27648);
    EXPECT_EQ(codeOf([] { ListZipArchive(nullptr); }), 27648);
}

} // namespace

}  // namespace zip_reader_test
