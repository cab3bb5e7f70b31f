// Writing compound files: the layout of new files, refused calls, files
// opened read-write, and checks of written files by independent readers
// (check_written_cfb.py: python3-olefile, a struct check of the header, gsf).
#include "formats/storage/CompoundFileWalk.h"
#include "formats/storage/StructuredStorageInternal.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace compound_file_write_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Deterministic bytes that differ in every sector.
Bytes pattern(uint32_t seed, size_t n)
{
    Bytes b(n);
    // Unsigned arithmetic wraps, so the bytes depend only on seed and index: pattern(7, 10) equals
    // the first 10 bytes of pattern(7, 5000). Tests rely on that to build expected data apart from
    // the data they write. For seed 1 and index 0 the value is 40503 >> 13 = 4.
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((static_cast<uint32_t>(i) * 2654435761u + seed * 40503u) >> 13);
    return b;
}

Bytes fileBytes(FILE* f)
{
    // Buffered writes must reach the file before its size is taken and its bytes are read back.
    // The call also moves the position to the end, so a test that checks where the writer left the
    // FILE must do so before calling this.
    std::fflush(f);
    std::fseek(f, 0, SEEK_END);
    Bytes b(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
    return b;
}

Bytes readPath(const std::string& path)
{
    // A path that cannot be opened gives an empty vector, not an error, so it shows up in the
    // comparison the caller makes.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writePath(const std::string& path, const Bytes& b)
{
    // The default mode truncates, so a shorter content leaves no old tail behind. The temporary
    // stream is closed at the end of the statement, and the file is complete on return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::string tempDir(const char* tag)
{
    // The process id keeps test processes running side by side apart. Within one process the tag
    // must be unique, since a second call with the same tag deletes the first directory. The
    // caller removes the directory when done.
    std::string d = std::string(::testing::TempDir()) + "cfb-write-" + tag + "-" + std::to_string(getpid());
    std::system(("rm -rf '" + d + "' && mkdir -p '" + d + "'").c_str());
    return d;
}

int writeAll(_Stream* s, const Bytes& b)
{
    uint32_t n = static_cast<uint32_t>(b.size());
    // n goes in as the wanted count and comes back as the written one. A short write that still
    // reports SSTG_OK becomes -1, so comparing with SSTG_OK is enough for callers.
    int rc = streamWrite(s, b.data(), &n);
    return rc != SSTG_OK ? rc : (n == b.size() ? SSTG_OK : -1);
}

// Everything the reader sees in a file: path -> bytes ("<storage>" for storages).
std::map<std::string, Bytes> contents(const Bytes& file, int* rcOut = nullptr)
{
    // The walker calls entry() for a storage or stream and data() for the bytes of a stream.
    // data() carries no path, so the collector keeps the last one in current and appends there,
    // which needs a stream's entry() to come before its bytes.
    struct Collect : SsrwWalkVisitor
    {
        std::map<std::string, Bytes> out;
        std::string current;
        void entry(const std::vector<const wchar_t*>& path, bool isStream, uint64_t) override
        {
            current.clear();
            // Names are joined with a slash and narrowed by dropping the high bits of each
            // character. That keeps names up to U+00FF distinct (U+00C9 and U+00E9 become
            // different bytes), while characters above could collide.
            for (const wchar_t* n : path)
            {
                current += current.empty() ? "" : "/";
                for (; *n; ++n)
                    current += static_cast<char>(*n);
            }
            // A storage is stored as the three bytes '<', 's', '>' so that it differs from an
            // empty stream in a comparison of maps.
            out[current] = isStream ? Bytes() : Bytes{'<', 's', '>'};
        }
        void data(const uint8_t* b, size_t n) override { out[current].insert(out[current].end(), b, b + n); }
    } c;
    // A caller that passes rcOut judges the code itself. Without it, any code but SSTG_OK fails
    // the test, and the entries collected up to then are still returned.
    int rc = walkStructuredStorageInBuf(file.data(), file.size(), &c);
    if (rcOut)
        *rcOut = rc;
    else
        EXPECT_EQ(rc, SSTG_OK);
    return c.out;
}

// Owns a temporary FILE and the storage being written to it. The destructor covers a test that
// returns early on a failed ASSERT, and its test of root relies on closeStructuredStorage having
// cleared the pointer after close().
struct NewFile
{
    FILE* f = std::tmpfile();
    _RootStorage* root = nullptr;
    _Storage* top = nullptr;
    explicit NewFile(uint32_t sectorSize = 512)
    {
        EXPECT_EQ(createStructuredStorageInStreamEx(f, STG_WRITE, &root, sectorSize), SSTG_OK);
        getStorageFromRoot(root, &top);
    }
    ~NewFile()
    {
        // The storage goes first, because closing it still writes to the FILE.
        if (root)
            closeStructuredStorage(&root);
        std::fclose(f);
    }
    Bytes close()
    {
        // The file is complete only after the storage is closed, so the bytes are read afterwards.
        // The FILE stays open until the destructor.
        EXPECT_EQ(closeStructuredStorage(&root), SSTG_OK);
        return fileBytes(f);
    }
};

// Opens the file in a buffer for reading with the internal records exposed.
struct Opened
{
    // Kept as a member so that the buffer outlives root: the destructor body closes root before
    // the members are destroyed.
    Bytes bytes;
    _RootStorage* root = nullptr;
    explicit Opened(Bytes b) : bytes(std::move(b))
    {
        const void* p = bytes.data();
        EXPECT_EQ(openStructuredStorageInBuf(&p, bytes.size(), STG_READ, &root), SSTG_OK);
    }
    ~Opened()
    {
        if (root)
            closeStructuredStorage(&root);
    }
    const _Directory& entry(const wchar_t* name)
    {
        int32_t index = -1;
        // The search starts at directory entry 0, the root, so this finds top-level names and not
        // those inside storages. The returned reference points into root's table and must not be
        // used after the Opened is gone.
        EXPECT_EQ(directoryFindChild(root, 0, name, &index), SSTG_OK);
        return root->pTOC->aTOC[index];
    }
};

// The chain of a stream of an opened file, as the FAT links it.
std::vector<uint32_t> chainOf(Opened& o, const wchar_t* name)
{
    // Makes sense for streams of 4096 bytes or more. The start sector of a smaller one counts mini
    // sectors, and looking it up in the regular FAT would follow an unrelated chain.
    const _Directory& d = o.entry(name);
    // The length goes in as an upper bound with no real limit and comes out as the number of
    // sectors found. The array is the caller's to free, hence the copy into a vector.
    uint32_t len = 0xFFFFFFFFu;
    uint32_t* chain = nullptr;
    EXPECT_EQ(fatGetChain(o.root->fat, d.startSector, &len, &chain), SSTG_OK);
    std::vector<uint32_t> out(chain, chain + len);
    std::free(chain);
    return out;
}

// Builds the awkward chains, proves from the FAT that they are awkward, and then reads the streams
// back with our reader in several piece sizes and with olefile.
TEST(CfbWrite, FragmentedAndBackwardChainsReadLikeOlefile)
{
    // Two streams written in turns get interleaved chains; a third takes up,
    // part way through, the sectors a cut stream gave back below it, so its
    // chain jumps backwards.
    const std::string dir = zvtest::makeTempDir("cfb-fragmented");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/fragmented.cfb";
    std::map<std::wstring, Bytes> expected{{L"A", {}}, {L"B", {}}, {L"Back", {}}};
    {
        FILE* f = std::fopen(path.c_str(), "w+b");
        ASSERT_NE(f, nullptr);
        _RootStorage* root = nullptr;
        ASSERT_EQ(createStructuredStorageInStream(f, STG_WRITE, &root), SSTG_OK);
        _Storage* top = nullptr;
        getStorageFromRoot(root, &top);
        _Stream* a = nullptr;
        _Stream* b = nullptr;
        _Stream* filler = nullptr;
        _Stream* back = nullptr;
        ASSERT_EQ(createStream(top, L"A", &a), SSTG_OK);
        ASSERT_EQ(createStream(top, L"B", &b), SSTG_OK);
        // Odd pieces leave part-filled sectors in the buffers between turns.
        for (uint32_t turn = 0; turn < 24; ++turn)
        {
            for (_Stream* s : {a, b})
            {
                // Lengths run through 700, 1000, 1300, 1600 and 1900 bytes, so turns tend to end
                // inside a sector; the first one fills one sector and 188 bytes of the next. The
                // seed differs for each piece (turn 3 gives 6 for A and 7 for B), so bytes that
                // land in the wrong stream are noticed.
                const Bytes piece = pattern(turn * 2 + (s == b), 700 + 300 * (turn % 5));
                Bytes& to = expected[s == a ? L"A" : L"B"];
                to.insert(to.end(), piece.begin(), piece.end());
                ASSERT_EQ(writeAll(s, piece), SSTG_OK);
            }
        }
        ASSERT_EQ(createStream(top, L"Filler", &filler), SSTG_OK);
        ASSERT_EQ(writeAll(filler, pattern(50, 16 * 512)), SSTG_OK);
        ASSERT_EQ(createStream(top, L"Back", &back), SSTG_OK);
        // The first piece takes 7 sectors, the last one holding 100 bytes. Both together are 23659
        // bytes or 47 sectors, so the second needs 40 more. The filler gives back 16, and the
        // chain has to go back for those and then carry on elsewhere.
        const Bytes first = pattern(51, 6 * 512 + 100), second = pattern(52, 40 * 512 + 7);
        ASSERT_EQ(writeAll(back, first), SSTG_OK);
        // The cut has to fall between the two writes. Done earlier, Back would start in the freed
        // sectors; done later, it would have no lower sectors to go back to.
        ASSERT_EQ(streamResize(filler, 0), SSTG_OK);
        ASSERT_EQ(writeAll(back, second), SSTG_OK);
        expected[L"Back"] = first;
        expected[L"Back"].insert(expected[L"Back"].end(), second.begin(), second.end());
        for (_Stream** s : {&a, &b, &filler, &back})
            ASSERT_EQ(closeStream(s), SSTG_OK);
        ASSERT_EQ(closeStructuredStorage(&root), SSTG_OK);
        ASSERT_EQ(std::fclose(f), 0);
    }

    Opened o(readPath(path));
    const std::vector<uint32_t> chainA = chainOf(o, L"A"), chainBack = chainOf(o, L"Back");
    // More than 8 sectors of A must lie beyond its first run. Without this and the check for a
    // backward step, the reads below could pass on a file with plain contiguous chains.
    EXPECT_GT(chainA.size(), sectorRunLength(chainA.data(), static_cast<uint32_t>(chainA.size())) + 8);
    bool backwards = false;
    for (size_t i = 1; i < chainBack.size(); ++i)
        backwards = backwards || chainBack[i] < chainBack[i - 1];
    EXPECT_TRUE(backwards);

    for (const auto& [name, bytes] : expected)
    {
        // Through a FILE*, in pieces that start and end inside sectors and
        // span several runs.
        for (uint32_t piece : {37u, 512u, 5000u, 1u << 20})
        {
            FILE* f = std::fopen(path.c_str(), "rb");
            _RootStorage* root = nullptr;
            ASSERT_EQ(openStructuredStorageInStream(f, STG_READ, &root), SSTG_OK);
            _Storage* top = nullptr;
            getStorageFromRoot(root, &top);
            _Stream* s = nullptr;
            ASSERT_EQ(openStream(top, name.c_str(), &s), SSTG_OK);
            Bytes got, buf(piece);
            uint32_t n = piece;
            // A read that reaches the end returns another code, with n set to what it did deliver,
            // so the tail is added after the loop. A has 30600 bytes: in pieces of 5000 that is
            // six full reads and a tail of 600, while with 1 MiB the first read is already the
            // tail. n is both input and output and must be reset before the next read.
            while (streamRead(s, buf.data(), &n) == SSTG_OK)
            {
                got.insert(got.end(), buf.begin(), buf.begin() + n);
                n = piece;
            }
            got.insert(got.end(), buf.begin(), buf.begin() + n);
            EXPECT_EQ(got, bytes) << std::string(name.begin(), name.end()) << " in pieces of " << piece;
            closeStructuredStorage(&root);
            std::fclose(f);
        }
    }
    // Placed after the checks of our own reader, so those run whether or not the tool is there.
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const auto& [name, bytes] : expected)
    {
        const std::string narrow(name.begin(), name.end());
        const std::string out = dir + "/" + narrow + ".olefile";
        ASSERT_EQ(zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/formats/storage/tests/olefile_extract.py", path,
                                      narrow, out}),
                  0);
        EXPECT_EQ(readPath(out), bytes) << narrow;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

// Ten bytes are below the 4096-byte cutoff, so they go into the mini stream. The file then needs
// one FAT sector, one mini FAT sector and one directory sector.
TEST(CfbWrite, OneTenByteStreamGivesTheSmallestLayout)
{
    NewFile file;
    _Stream* s = nullptr;
    ASSERT_EQ(createStream(file.top, L"Ten", &s), SSTG_OK);
    ASSERT_EQ(writeAll(s, pattern(1, 10)), SSTG_OK);
    ASSERT_EQ(closeStream(&s), SSTG_OK);
    Opened o(file.close());
    EXPECT_EQ(o.root->pHeader->numFatSectors, 1u);
    EXPECT_EQ(o.root->pHeader->numMiniFatSectors, 1u);
    EXPECT_EQ(o.root->directoryChainLen, 1u);
    // For a stream this small the start sector is an index into the mini stream, and 0 is its
    // first mini sector.
    EXPECT_EQ(o.entry(L"Ten").startSector, 0u);
    // The root entry's size is the size of the mini stream: 10 bytes round up to one mini sector
    // of 64.
    EXPECT_EQ(o.root->pTOC->aTOC[0].size, 64u);
    EXPECT_EQ(o.bytes.size() % 512, 0u);
    EXPECT_EQ(contents(o.bytes).at("Ten"), pattern(1, 10));
}

// Two rules decide the expected values: closing a written stream cuts it at the current position,
// and a stream that ends up below 4096 bytes moves to the mini stream, whose size is a multiple of
// 64.
TEST(CfbWrite, SizesAroundTheCutoffAndWritesAtPositions)
{
    struct Case
    {
        const char* what;
        // A plain function pointer takes only lambdas without captures, which is why the cases
        // call pattern(7, ...) again instead of using p.
        void (*write)(_Stream*);
        Bytes expected;
        uint64_t miniStreamSize; // root entry size: 0 when the stream stays regular
    };
    const Bytes p = pattern(7, 5000);
    auto head = [&](size_t n) { return Bytes(p.begin(), p.begin() + static_cast<long>(n)); };
    // The 600 bytes skipped by the seek must read as zeros. The stream has 610 bytes, which take
    // 10 mini sectors or 640 bytes.
    Bytes at600(610, 0);
    std::copy(p.begin(), p.begin() + 10, at600.begin() + 600);
    // Bytes 100 to 799 are replaced by bytes 3000 to 3699 of the pattern, a range that starts and
    // ends inside sectors. 2000 bytes take 32 mini sectors, or 2048 bytes.
    Bytes merged = head(2000);
    std::copy(p.begin() + 3000, p.begin() + 3700, merged.begin() + 100);
    // After the cut to 700 the stream grows again to 1500. The new part must be zeros, not the old
    // bytes that stood there before the cut. 1500 bytes take 24 mini sectors, or 1536 bytes.
    Bytes grown = head(700);
    grown.resize(1500, 0);
    const Case cases[] = {
        {"empty", [](_Stream*) {}, {}, 0},
        {"4095 bytes go into the mini stream", [](_Stream* s) { writeAll(s, pattern(7, 4095)); }, head(4095), 4096},
        {"4096 bytes stay regular", [](_Stream* s) { writeAll(s, pattern(7, 4096)); }, head(4096), 0},
        {"10 bytes at 600", [](_Stream* s) {
             streamSeek64(s, 600, STG_START);
             writeAll(s, pattern(7, 10));
         }, at600, 640},
        {"closed mid-way is cut", [](_Stream* s) {
             // The position is left at 300 of 5000 bytes, so closing keeps 300, which take 5 mini
             // sectors or 320 bytes.
             writeAll(s, pattern(7, 5000));
             streamSeek64(s, 300, STG_START);
         }, head(300), 320},
        {"overwrite inside keeps the rest of each sector", [](_Stream* s) {
             writeAll(s, pattern(7, 2000));
             Bytes p2 = pattern(7, 5000);
             streamSeek64(s, 100, STG_START);
             uint32_t n = 700;
             streamWrite(s, p2.data() + 3000, &n);
             // Back to the end before closing, or the stream would be cut at 800, where the
             // overwrite stopped.
             streamSeek64(s, 0, STG_END);
         }, merged, 2048},
        {"resized up, then down", [](_Stream* s) {
             writeAll(s, pattern(7, 4700));
             streamResize(s, 700);
             streamResize(s, 1500);
             streamSeek64(s, 0, STG_END);
         }, grown, 1536},
    };
    for (const Case& c : cases)
    {
        // A new file for each case, so the mini stream holds nothing but the stream under test and
        // the root entry's size can be compared exactly.
        NewFile file;
        _Stream* s = nullptr;
        ASSERT_EQ(createStream(file.top, L"S", &s), SSTG_OK);
        c.write(s);
        ASSERT_EQ(closeStream(&s), SSTG_OK) << c.what;
        Opened o(file.close());
        EXPECT_EQ(o.root->pTOC->aTOC[0].size, c.miniStreamSize) << c.what;
        EXPECT_EQ(o.entry(L"S").size, c.expected.size()) << c.what;
        EXPECT_EQ(contents(o.bytes).at("S"), c.expected) << c.what;
    }
}

// Goes through the refusals at creation, by name, and through a file opened for reading. The exact
// codes matter here, not just that a call fails.
TEST(CfbWrite, RefusedCallsGiveTheirCodes)
{
    _RootStorage* root = nullptr;
    FILE* f = std::tmpfile();
    EXPECT_EQ(createStructuredStorageInStream(nullptr, STG_WRITE, &root), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(createStructuredStorageInStream(f, STG_READ, &root), SSTG_ERROR_ILLEGAL_ACCESS);
    // Sector sizes of 512 and 4096 are the ones the format has, so 1024 is refused although it is
    // a power of two between them.
    for (uint32_t size : {1024u, 3u, 256u, 8192u})
        EXPECT_EQ(createStructuredStorageInStreamEx(f, STG_WRITE, &root, size), SSTG_ERROR_ILLEGAL_CALL) << size;
    std::fclose(f);
    // A file that cannot be written fails at once with 4.
    FILE* ro = std::fopen("/dev/null", "rb");
    EXPECT_EQ(createStructuredStorageInStream(ro, STG_WRITE, &root), SSTG_ERROR_FILEIO);
    std::fclose(ro);

    NewFile file;
    _Storage* a = nullptr;
    _Storage* b = nullptr;
    _Stream* s = nullptr;
    ASSERT_EQ(createStorage(file.top, L"A", &a), SSTG_OK);
    ASSERT_EQ(createStorage(file.top, L"B", &b), SSTG_OK);
    struct NameCase { _Storage* parent; const wchar_t* name; int code; };
    // The rows depend on their order: a duplicate is refused because an earlier row, or
    // createStorage above, has taken the name. New rows that succeed also change the entry count
    // checked below.
    const NameCase names[] = {
        {a, L"Data", SSTG_OK},
        {a, L"Data", SSTG_ERROR_ILLEGAL_ACCESS},
        {a, L"DATA", SSTG_ERROR_ILLEGAL_ACCESS},       // a-z fold
        {a, L"d\u00c9", SSTG_OK},
        {a, L"d\u00e9", SSTG_OK},                       // other letters do not fold
        {b, L"Data", SSTG_OK},                          // another storage
        {file.top, L"A", SSTG_ERROR_ILLEGAL_ACCESS},    // a storage of that name
        {a, L"", SSTG_ERROR_ILLEGAL_CALL},
        {a, L"0123456789012345678901234567890", SSTG_OK},               // 31
        {a, L"01234567890123456789012345678901", SSTG_ERROR_ILLEGAL_CALL}, // 32
    };
    for (const NameCase& n : names)
    {
        EXPECT_EQ(createStream(n.parent, n.name, &s), n.code);
        if (n.code == SSTG_OK)
            closeStream(&s);
    }
    Opened o(file.close());
    std::map<std::string, Bytes> got = contents(o.bytes);
    // Two storages and the five streams whose rows expect SSTG_OK. A refused call that still left
    // an entry behind would raise the count.
    EXPECT_EQ(got.size(), 7u);
    EXPECT_TRUE(got.count("A/0123456789012345678901234567890"));

    // Nothing can be written through a read-only file.
    _Storage* top = nullptr;
    _Stream* ro2 = nullptr;
    getStorageFromRoot(o.root, &top);
    ASSERT_EQ(openStream(top, L"B", &ro2), SSTG_ERROR_NOT_STREAM);
    _Storage* ra = nullptr;
    ASSERT_EQ(openStorage(top, L"A", &ra), SSTG_OK);
    ASSERT_EQ(openStream(ra, L"Data", &ro2), SSTG_OK);
    uint32_t n = 1;
    const _SsrwOO_GUID g{};
    // From here on the calls are refused because root was opened with STG_READ. The code is
    // ILLEGAL_CALL, where a name already taken gives ILLEGAL_ACCESS.
    EXPECT_EQ(streamWrite(ro2, "x", &n), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(streamResize(ro2, 5), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(streamSetClass(ro2, &g), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(storageSetClass(ra, &g), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(createStream(ra, L"New", &s), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(createStorage(ra, L"New", &a), SSTG_ERROR_ILLEGAL_CALL);
}

std::string clsidText(const _SsrwOO_GUID& g)
{
    // The text has 36 characters and its terminator. It comes without braces and in upper case: c1
    // of writeTree gives 12345678-9ABC-DEF0-0102-030405060708.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.data1, g.data2, g.data3,
                  g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return buf;
}

uint32_t crcOf(const Bytes& b)
{
    // An empty stream gives 0, printed as 00000000 in the manifest.
    return static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size())));
}

// Writes a file with storages three deep, class ids and streams around the
// cutoff, listing it in the manifest format of check_written_cfb.py.
std::string writeTree(const std::string& path, uint32_t sectorSize, const std::string& flags, bool big)
{
    FILE* f = std::fopen(path.c_str(), "w+b");
    _RootStorage* root = nullptr;
    EXPECT_EQ(createStructuredStorageInStreamEx(f, STG_WRITE, &root, sectorSize), SSTG_OK);
    _Storage* top = nullptr;
    getStorageFromRoot(root, &top);
    // The flags are appended as they are, so a non-empty one must bring its own leading space, as
    // in "file big.cfb big".
    std::string m = "file " + path.substr(path.rfind('/') + 1) + flags + "\n";
    const _SsrwOO_GUID rootClass{0x00020906, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    EXPECT_EQ(storageSetClass(top, &rootClass), SSTG_OK);
    m += "root " + clsidText(rootClass) + "\n";

    auto stream = [&](_Storage* parent, const std::string& prefix, const wchar_t* name, const Bytes& data,
                      uint64_t writeAt = 0, const _SsrwOO_GUID* cls = nullptr) {
        _Stream* s = nullptr;
        EXPECT_EQ(createStream(parent, name, &s), SSTG_OK);
        if (cls)
        {
            EXPECT_EQ(streamSetClass(s, cls), SSTG_OK);
        }
        streamSeek64(s, static_cast<int64_t>(writeAt), STG_START);
        EXPECT_EQ(writeAll(s, data), SSTG_OK);
        EXPECT_EQ(closeStream(&s), SSTG_OK);
        // The manifest describes the stream as a reader sees it, so a gap before writeAt counts as
        // zeros: At600 is listed with 610 bytes and a checksum over all of them.
        Bytes full(writeAt, 0);
        full.insert(full.end(), data.begin(), data.end());
        // snprintf cuts longer lines at 199 characters, so paths must stay short. %ls converts by
        // the current locale, which is why the names used here are plain ASCII.
        char line[200];
        std::snprintf(line, sizeof line, "stream %s%ls %zu %08x %s\n", prefix.c_str(), name, full.size(), crcOf(full),
                      cls ? clsidText(*cls).c_str() : "-");
        m += line;
    };
    const _SsrwOO_GUID c1{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    const _SsrwOO_GUID c2{0xCAFEF00D, 0x1234, 0x5678, {9, 10, 11, 12, 13, 14, 15, 16}};
    stream(top, "", L"Empty", {});
    stream(top, "", L"Ten", pattern(1, 10), 0, &c1);
    stream(top, "", L"Below", pattern(2, 4095));
    stream(top, "", L"Cutoff", pattern(3, 4096));
    stream(top, "", L"At600", pattern(4, 10), 600);
    if (big)
        stream(top, "", L"Big", pattern(5, 8 * 1024 * 1024));
    _Storage* one = nullptr;
    _Storage* two = nullptr;
    _Storage* three = nullptr;
    EXPECT_EQ(createStorage(top, L"One", &one), SSTG_OK);
    EXPECT_EQ(storageSetClass(one, &c2), SSTG_OK);
    EXPECT_EQ(createStorage(one, L"Two", &two), SSTG_OK);
    EXPECT_EQ(createStorage(two, L"Three", &three), SSTG_OK);
    EXPECT_EQ(storageSetClass(three, &c1), SSTG_OK);
    stream(three, "One/Two/Three/", L"Deep", pattern(6, 3000), 0, &c2);
    stream(two, "One/Two/", L"Middle", pattern(7, 9000));
    // A dash stands for no class id; Two gets none, so a reader must not report one for it either.
    m += "storage One " + clsidText(c2) + "\nstorage One/Two -\nstorage One/Two/Three " + clsidText(c1) + "\n";
    // Storages left open close with the file.
    EXPECT_EQ(closeStructuredStorage(&root), SSTG_OK);
    EXPECT_EQ(std::fflush(f), 0);
    std::fclose(f);
    // The end line closes the block of one file, so the blocks of several files can simply be
    // joined into one manifest.
    return m + "end\n";
}

TEST(CfbWrite, WrittenFilesReadBackAndPassIndependentReaders)
{
    const std::string dir = tempDir("independent");
    std::string manifest = writeTree(dir + "/tree.cfb", 512, "", false);
    manifest += writeTree(dir + "/sector4096.cfb", 4096, " sector4096", false);
    manifest += writeTree(dir + "/big.cfb", 512, " big", true);
    // The temporary stream is closed at the end of the statement, so the manifest is complete
    // before the script reads it.
    std::ofstream(dir + "/manifest.txt") << manifest;

    // Our own reader first.
    std::map<std::string, Bytes> tree = contents(readPath(dir + "/tree.cfb"));
    // The sector size changes the layout but must not change what a reader sees.
    EXPECT_EQ(contents(readPath(dir + "/sector4096.cfb")), tree);
    // Seven streams and three storages; the root itself is not listed.
    EXPECT_EQ(tree.size(), 10u);
    EXPECT_EQ(tree.at("One/Two/Three/Deep"), pattern(6, 3000));
    Opened big(readPath(dir + "/big.cfb"));
    // 8 MiB are 16384 sectors of 512 bytes. One FAT sector holds 128 entries, so the data alone
    // needs 128 FAT sectors. The header has room for 109 of them, and the rest must be listed in
    // DIFAT sectors.
    EXPECT_GT(big.root->pHeader->numFatSectors, 109u);
    EXPECT_GE(big.root->pHeader->numDifatSectors, 1u);

    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string cmd = ZV_PYTHON " '" ZV_SOURCE_DIR "/formats/storage/tests/check_written_cfb.py' '" + dir +
                            "/manifest.txt' > '" + dir + "/problems.txt' 2>&1";
    // The script's output goes to a file so that it can be shown as the failure message below.
    const int status = std::system(cmd.c_str());
    std::ifstream problems(dir + "/problems.txt");
    EXPECT_EQ(status, 0) << std::string(std::istreambuf_iterator<char>(problems), {});
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A new file on a regular file goes through its descriptor, one on a memory
// FILE through stdio: a writer that goes back to patch record headers, near
// (still gathered) and far (already in the file), and reads its sectors
// back gives the same bytes both ways, and leaves the FILE at the same place.
TEST(CfbWrite, DescriptorAndStdioWritesGiveTheSameFile)
{
    // Runs the same calls on either kind of FILE and returns the resulting bytes. The storage is
    // closed inside, while the FILE stays open for the caller to close.
    auto write = [](FILE* f, uint32_t sectorSize) {
        _RootStorage* root = nullptr;
        _Storage* top = nullptr;
        EXPECT_EQ(createStructuredStorageInStreamEx(f, STG_WRITE, &root, sectorSize), SSTG_OK);
        getStorageFromRoot(root, &top);
        _Stream* s = nullptr;
        _Stream* other = nullptr;
        EXPECT_EQ(createStream(top, L"Records", &s), SSTG_OK);
        EXPECT_EQ(createStream(top, L"Other", &other), SSTG_OK);
        // A container whose header is patched last, 300 KiB back.
        EXPECT_EQ(writeAll(s, Bytes(8, 0)), SSTG_OK);
        for (uint32_t k = 0; k < 400; ++k)
        {
            // The place of the record's header is remembered before the body is written: 8 zero
            // bytes go in first, then the body, then the real header over the zeros.
            uint64_t at = 0;
            streamGetPos64(s, &at);
            EXPECT_EQ(writeAll(s, Bytes(8, 0)), SSTG_OK);
            EXPECT_EQ(writeAll(s, pattern(k, 100 + (k * 37) % 1500)), SSTG_OK);
            uint64_t end = 0;
            streamGetPos64(s, &end);
            streamSeek64(s, static_cast<int64_t>(at), STG_START);
            EXPECT_EQ(writeAll(s, pattern(1000 + k, 8)), SSTG_OK);
            // Back to the end of the record, or the next one would overwrite the body just
            // written.
            streamSeek64(s, static_cast<int64_t>(end), STG_START);
            // True for k = 0, 50, ... 350, which makes 8 pieces of 700 bytes, the size checked for
            // Other at the end.
            if (k % 50 == 0)
            {
                EXPECT_EQ(writeAll(other, pattern(k, 700)), SSTG_OK); // sectors of the two streams interleave
            }
        }
        streamSeek64(s, 0, STG_START);
        EXPECT_EQ(writeAll(s, pattern(5, 8)), SSTG_OK);
        // Closing cuts the stream at its position, which is 8 after the header patch, so the seek
        // to the end keeps the records.
        streamSeek64(s, 0, STG_END);
        EXPECT_EQ(closeStream(&s), SSTG_OK);
        EXPECT_EQ(closeStream(&other), SSTG_OK);
        EXPECT_EQ(closeStructuredStorage(&root), SSTG_OK);
        // The FILE is where the last write (the header's sector) ended.
        EXPECT_EQ(std::ftell(f), static_cast<long>(sectorSize));
        return fileBytes(f);
    };
    for (uint32_t sectorSize : {512u, 4096u})
    {
        FILE* file = std::tmpfile();
        const Bytes viaDescriptor = write(file, sectorSize);
        std::fclose(file);
        // Backs the memory FILE and has a fixed size, so it must have room for the whole file and
        // live until the FILE is closed.
        std::vector<char> memory(4 << 20);
        FILE* mem = fmemopen(memory.data(), memory.size(), "w+b");
        ASSERT_NE(mem, nullptr);
        // A FILE without a descriptor is what forces the stdio path. If this did not hold, both
        // runs could take the same path and the comparison would prove nothing.
        ASSERT_LT(fileno(mem), 0);
        Bytes viaStdio = write(mem, sectorSize);
        std::fclose(mem);
        EXPECT_EQ(viaDescriptor, viaStdio) << sectorSize;
        const std::map<std::string, Bytes> c = contents(viaDescriptor);
        ASSERT_EQ(c.count("Records"), 1u);
        EXPECT_EQ(Bytes(c.at("Records").begin(), c.at("Records").begin() + 8), pattern(5, 8));
        EXPECT_EQ(c.at("Other").size(), 8u * 700);
    }
}

// Bytes the descriptor source still gathers when the file cannot take them
// make closing fail (the writer learns of it at the latest there) and set
// the FILE's error flag.
TEST(CfbWrite, AWriteFailureShowsWhenTheFileIsClosed)
{
    // The size limit and the ignored signal apply to a whole process, so a child takes them and
    // the other tests are not affected. It leaves through _Exit, which skips atexit handlers such
    // as the one that deletes the fixture directory the parent may still use.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Past 8 KiB the file refuses writes (EFBIG instead of a signal).
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8192;
        setrlimit(RLIMIT_FSIZE, &limit);
        FILE* f = std::tmpfile();
        _RootStorage* root = nullptr;
        _Storage* top = nullptr;
        _Stream* s = nullptr;
        int rc = createStructuredStorageInStream(f, STG_WRITE, &root);
        getStorageFromRoot(root, &top);
        if (rc == SSTG_OK)
            rc = createStream(top, L"S", &s);
        if (rc == SSTG_OK)
            rc = writeAll(s, pattern(1, 20000)); // gathered: nothing reaches the file yet
        // Saved before closing, because the test wants the write itself to succeed and the failure
        // to appear later.
        const int written = rc;
        // The result is dropped on purpose of the check: the code that counts is the one from
        // closing the storage.
        if (s)
            closeStream(&s);
        const int closed = closeStructuredStorage(&root);
        // The FILE's error flag tells the caller a write failed, as with stdio.
        std::_Exit(written == SSTG_OK && closed == SSTG_ERROR_FILEIO && std::ferror(f) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal fails here too, since WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A compound file from make_cfb.py (an independent writer of the format).
const std::string& independentFixtures()
{
    // The script runs once, on first use, and later calls share the directory. A test that changes
    // a fixture must therefore write the old bytes back, or the tests after it start from another
    // file.
    static const std::string dir = [] {
        std::string d = tempDir("fixtures");
        std::string cmd = ZV_PYTHON " '" ZV_SOURCE_DIR "/formats/storage/tests/make_cfb.py' '" + d + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return d;
    }();
    // A static so that the handler is registered once; the comma expression just gives it a value.
    // It is registered after dir is constructed, and exit runs these in reverse order, so dir
    // still exists when the handler uses it.
    static const bool cleanup = (std::atexit([] { std::system(("rm -rf '" + dir + "'").c_str()); }), true);
    (void)cleanup;
    return dir;
}

// An existing file opened for changes in place. There is no destructor, so a test must call
// close() itself, which also deals with the streams it left open.
struct ReadWrite
{
    FILE* f;
    _RootStorage* root = nullptr;
    _Storage* top = nullptr;
    // "r+b" keeps the existing bytes, where "w+b" would empty the file before it is opened as a
    // storage.
    explicit ReadWrite(const std::string& path) : f(std::fopen(path.c_str(), "r+b"))
    {
        EXPECT_EQ(openStructuredStorageInStream(f, STG_READWRITE, &root), SSTG_OK);
        getStorageFromRoot(root, &top);
    }
    _Stream* open(const wchar_t* storage, const wchar_t* stream)
    {
        // A null storage name means the stream is at the top level.
        _Storage* parent = top;
        if (storage)
        {
            EXPECT_EQ(openStorage(top, storage, &parent), SSTG_OK);
        }
        _Stream* s = nullptr;
        EXPECT_EQ(openStream(parent, stream, &s), SSTG_OK);
        return s;
    }
    int close()
    {
        // Changes may still be written here, so the FILE is closed after the storage, and the code
        // returned is the storage's.
        int rc = closeStructuredStorage(&root);
        std::fclose(f);
        return rc;
    }
};

// Two cases: after reads and opens alone the file must stay the same byte for byte, while opening
// small streams may move them, so there the contents are compared instead of the bytes.
TEST(CfbReadWrite, ClosingWithoutAChangeLeavesTheFileAlone)
{
    const std::string path = independentFixtures() + "/main.cfb";
    const Bytes before = readPath(path);
    ReadWrite rw(path);
    _Stream* s = rw.open(L"Alpha", L"Data");
    uint8_t buf[100];
    uint32_t n = sizeof buf;
    EXPECT_EQ(streamRead(s, buf, &n), SSTG_OK); // position left mid-way
    // Just under the eye of the same check: a stream that is opened but not read must not cause a
    // write either.
    rw.open(nullptr, L"Edge4096");
    EXPECT_EQ(rw.close(), SSTG_OK);
    EXPECT_EQ(readPath(path), before);

    // A small stream opened for writing leaves the mini stream; closed
    // unwritten it goes back with its bytes whole.
    const std::map<std::string, Bytes> listed = contents(before);
    ReadWrite again(path);
    again.open(nullptr, L"WordDocument");
    again.open(L"Alpha", L"Small");
    EXPECT_EQ(again.close(), SSTG_OK);
    EXPECT_EQ(contents(readPath(path)), listed);
    // Other tests use the same fixture, so the original bytes go back.
    writePath(path, before);
}

// Where each stream's bytes live: its chain, and for a small stream the
// mini-stream sectors of its mini sectors.
std::map<std::string, std::vector<uint32_t>> placement(const Bytes& file)
{
    Opened o(file);
    std::map<std::string, std::vector<uint32_t>> out;
    // The chain of the root entry holds the mini stream; it is needed to turn a mini sector number
    // into a sector of the file.
    uint32_t rootLen = 0xFFFFFFFFu;
    uint32_t* rootChain = nullptr;
    EXPECT_EQ(fatGetChain(o.root->fat, o.root->pTOC->aTOC[0].startSector, &rootLen, &rootChain), SSTG_OK);
    // Entry 0 is the root, which has no place of its own to compare. Unused entries, storages and
    // empty streams are passed over below, as they have no chain.
    for (uint32_t i = 1; i < o.root->pTOC->cEntries; ++i)
    {
        const _Directory& d = o.root->pTOC->aTOC[i];
        if (d.type != DIR_STREAM || d.size == 0)
            continue;
        const bool mini = d.size < 4096;
        // Rounded up to whole sectors, assuming a file with 512-byte sectors: 4095 bytes give 64
        // mini sectors, 5000 bytes give 10 sectors.
        uint32_t len = static_cast<uint32_t>((d.size + (mini ? 63 : 511)) / (mini ? 64 : 512));
        uint32_t* chain = nullptr;
        EXPECT_EQ(fatGetChain(mini ? o.root->smallFat : o.root->fat, d.startSector, &len, &chain), SSTG_OK);
        // The key is the bare name without its storage, so streams of the same name share one
        // list, and erasing that name drops them together.
        std::vector<uint32_t>& v = out[std::string(d.name, d.name + wcslen(d.name))];
        for (uint32_t k = 0; k < len; ++k)
        {
            v.push_back(chain[k]);
            // Eight mini sectors of 64 bytes fit in a sector: mini sector 19 lies in the third
            // sector of the mini stream, rootChain[2]. Both numbers are recorded, so a move of
            // either one shows.
            if (mini)
                v.push_back(rootChain[chain[k] / 8]);
        }
        std::free(chain);
    }
    std::free(rootChain);
    return out;
}

TEST(CfbReadWrite, ChangingOneStreamKeepsTheOthersInPlace)
{
    // One stream under two names: key is how placement() lists it, path how contents() does.
    struct Case { const wchar_t* storage; const wchar_t* stream; const char* key; const char* path; };
    const Case cases[] = {
        {L"Alpha", L"Data", "Data", "Alpha/Data"},    // regular
        {nullptr, L"WordDocument", "WordDocument", "WordDocument"}, // in the mini stream
    };
    for (const Case& c : cases)
    {
        const std::string path = independentFixtures() + "/main.cfb";
        const Bytes before = readPath(path);
        std::map<std::string, Bytes> expected = contents(before);
        ReadWrite rw(path);
        _Stream* s = rw.open(c.storage, c.stream);
        const Bytes patch = pattern(99, 300);
        // Overwrites bytes 200 to 499, so the stream must have at least 500 bytes for the expected
        // copy below to stay in range.
        streamSeek64(s, 200, STG_START);
        EXPECT_EQ(writeAll(s, patch), SSTG_OK);
        // Without this the stream would end at 500 when the file is closed.
        streamSeek64(s, 0, STG_END);
        EXPECT_EQ(rw.close(), SSTG_OK);
        std::copy(patch.begin(), patch.end(), expected[c.path].begin() + 200);

        const Bytes after = readPath(path);
        EXPECT_EQ(contents(after), expected) << c.path;
        std::map<std::string, std::vector<uint32_t>> was = placement(before), now = placement(after);
        // The changed stream may move to other sectors; the rest must be exactly where they were,
        // including the mini-stream sectors under small streams.
        was.erase(c.key);
        now.erase(c.key);
        EXPECT_EQ(now, was) << c.path;
        // The next case starts from the same fixture.
        writePath(path, before);
    }
}

} // namespace

}  // namespace compound_file_write_test
