// Reading compound files written by make_cfb.py from the format's published
// layout: listings, lookups, reads and seeks, and damaged files.
#include "formats/storage/CompoundFileWalk.h"
#include "formats/storage/StructuredStorageInternal.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace structured_storage_test {

namespace {

struct Manifest
{
    std::map<std::string, std::vector<std::string>> crcListings;
    std::vector<std::pair<std::string, int>> malformed;
    std::vector<uint32_t> xfat;
};

const std::string& fixtureDir()
{
    static const std::string dir = [] {
        std::string d = std::string(::testing::TempDir()) + "cfb-fixtures-" + std::to_string(getpid());
        std::string cmd = "mkdir -p '" + d + "' && " ZV_PYTHON " '" ZV_SOURCE_DIR
                          "/formats/storage/tests/make_cfb.py' '" + d + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "fixture script failed: " << cmd;
        return d;
    }();
    // Registered after `dir` exists, so it runs before `dir` is destroyed.
    static const bool cleanup = (std::atexit([] { std::system(("rm -rf '" + dir + "'").c_str()); }), true);
    (void)cleanup;
    return dir;
}

const Manifest& manifest()
{
    static const Manifest m = [] {
        Manifest out;
        std::ifstream in(fixtureDir() + "/manifest.txt");
        std::string line, current;
        while (std::getline(in, line))
        {
            if (line.rfind("fixture ", 0) == 0)
                current = line.substr(8);
            else if (line.rfind("C ", 0) == 0)
                out.crcListings[current].push_back(line.substr(2));
            else if (line.rfind("malformed ", 0) == 0)
            {
                std::istringstream fields(line.substr(10));
                std::string file;
                int code = 0;
                fields >> file >> code;
                out.malformed.emplace_back(file, code);
            }
            else if (line.rfind("xfat ", 0) == 0)
            {
                std::istringstream fields(line.substr(5));
                uint32_t n;
                while (fields >> n)
                    out.xfat.push_back(n);
            }
        }
        return out;
    }();
    return m;
}

std::vector<uint8_t> readFile(const std::string& name)
{
    std::ifstream in(fixtureDir() + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string utf8(const wchar_t* name)
{
    std::string out;
    for (; *name; ++name)
    {
        uint32_t c = static_cast<uint32_t>(*name);
        if (c < 0x20 || c == '\\' || c == '/')
        {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        }
        else if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Lists what the walk sees, with a CRC-32 of each stream's bytes.
class CrcLister : public SsrwWalkVisitor
{
public:
    void entry(const std::vector<const wchar_t*>& path, bool isStream, uint64_t size) override
    {
        finish();
        std::string joined;
        for (const wchar_t* n : path)
            joined += (joined.empty() ? "" : "/") + utf8(n);
        if (isStream)
        {
            m_open = true;
            m_size = size;
            m_path = joined;
            m_crc = crc32(0, nullptr, 0);
        }
        else
            lines.push_back("storage\t" + std::to_string(size) + "\t-\t" + joined);
    }
    void data(const uint8_t* bytes, size_t count) override
    {
        m_crc = crc32(m_crc, bytes, static_cast<uInt>(count));
        m_read += count;
    }
    void finish()
    {
        if (!m_open)
            return;
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08lx", m_crc);
        lines.push_back("stream\t" + std::to_string(m_size) + "\t" + crc + "\t" + m_path);
        EXPECT_EQ(m_read, m_size) << m_path;
        m_open = false;
        m_read = 0;
    }
    std::vector<std::string> lines;

private:
    bool m_open = false;
    uint64_t m_size = 0, m_read = 0;
    std::string m_path;
    uLong m_crc = 0;
};

// An open file over a fixture's bytes (kept alive by the holder).
struct Opened
{
    std::vector<uint8_t> bytes;
    _RootStorage* root = nullptr;
    _Storage* top = nullptr;
    explicit Opened(const std::string& name) : bytes(readFile(name))
    {
        const void* p = bytes.data();
        EXPECT_EQ(openStructuredStorageInBuf(&p, bytes.size(), STG_READ, &root), 0) << name;
        if (root)
            getStorageFromRoot(root, &top);
    }
    ~Opened()
    {
        if (root)
            closeStructuredStorage(&root);
    }
};

std::vector<uint8_t> readAll(_Stream* s, uint32_t chunk)
{
    std::vector<uint8_t> out, buf(chunk);
    for (;;)
    {
        uint32_t n = chunk;
        int rc = streamRead(s, buf.data(), &n);
        out.insert(out.end(), buf.begin(), buf.begin() + n);
        if (rc != 0)
        {
            EXPECT_EQ(rc, SSTG_ERROR_END_OF_STREAM);
            return out;
        }
    }
}

TEST(StructuredStorage, FixturesListAndReadThroughBufferAndFile)
{
    // Versions 3 and 4, mini and regular streams (4095 and 4096 bytes), a FAT
    // read through two DIFAT sectors, a badly sorted tree, a last sector cut
    // short and a version-3 size with a non-zero high half.
    ASSERT_EQ(manifest().crcListings.size(), 6u);
    for (const auto& [name, expected] : manifest().crcListings)
    {
        std::vector<uint8_t> bytes = readFile(name);
        CrcLister fromBuf;
        EXPECT_EQ(walkStructuredStorageInBuf(bytes.data(), bytes.size(), &fromBuf), 0) << name;
        fromBuf.finish();
        EXPECT_EQ(fromBuf.lines, expected) << name;

        FILE* f = std::fopen((fixtureDir() + "/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        CrcLister fromFile;
        EXPECT_EQ(walkStructuredStorageInStream(f, &fromFile), 0) << name;
        fromFile.finish();
        EXPECT_EQ(fromFile.lines, expected) << name;
        // The caller's FILE* is not owned: it is still open and usable.
        EXPECT_EQ(std::fseek(f, 0, SEEK_SET), 0);
        EXPECT_EQ(std::fclose(f), 0);
    }
}

TEST(StructuredStorage, DifatSectorsAreKept)
{
    Opened o("difat.cfb");
    ASSERT_NE(o.root, nullptr);
    EXPECT_EQ(o.root->fat->ulNumSectors, 240u);
    ASSERT_EQ(o.root->xfatSectorCount, manifest().xfat.size());
    for (size_t i = 0; i < manifest().xfat.size(); ++i)
        EXPECT_EQ(o.root->xfatSectors[i], manifest().xfat[i]);
}

TEST(StructuredStorage, MalformedFilesEndWithTheirCode)
{
    ASSERT_GE(manifest().malformed.size(), 20u);
    for (const auto& [name, code] : manifest().malformed)
    {
        std::vector<uint8_t> bytes = readFile(name);
        CrcLister sink;
        EXPECT_EQ(walkStructuredStorageInBuf(bytes.data(), bytes.size(), &sink), code) << name;
    }
}

TEST(StructuredStorage, DeclaredSizesAreCheckedWhenAStreamOpens)
{
    // A size past what the chain holds (without wrapping around 64 bits),
    // a looping mini chain, a chain through FAT entries past the end of the
    // file, and the decrypt target's find (a size of 2**64 - 1 and no chain).
    struct Case { std::string path; const wchar_t* stream; };
    const Case cases[] = {
        {fixtureDir() + "/lying_regular.cfb", L"Data"},
        {fixtureDir() + "/lying_mini.cfb", L"Data"},
        {fixtureDir() + "/lying_past_end.cfb", L"Data"},
        {ZV_SOURCE_DIR "/fuzz/regressions/decrypt/decrypt-declared-stream-size.bin", L"Workbook"},
    };
    for (const Case& c : cases)
    {
        FILE* f = std::fopen(c.path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.path;
        _RootStorage* root = nullptr;
        ASSERT_EQ(openStructuredStorageInStream(f, STG_READ, &root), 0) << c.path;
        _Storage* top = nullptr;
        ASSERT_EQ(getStorageFromRoot(root, &top), 0);
        _Stream* s = nullptr;
        EXPECT_EQ(openStream(top, c.stream, &s), SSTG_ERROR_CORRUPT_FAT) << c.path;
        EXPECT_EQ(s, nullptr);
        closeStructuredStorage(&root);
        std::fclose(f);
    }
}

TEST(StructuredStorage, FailedOpenLeavesTheFileOpen)
{
    FILE* f = std::fopen((fixtureDir() + "/signature.cfb").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    _RootStorage* root = nullptr;
    EXPECT_EQ(openStructuredStorageInStream(f, STG_READ, &root), SSTG_ERROR_NOT_STORAGE_FILE);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(std::fgetc((std::fseek(f, 0, SEEK_SET), f)), 0xD1);
    std::fclose(f);
}

TEST(StructuredStorage, LookupFoldsAsciiOnlyAndFallsBackToAScan)
{
    Opened o("lookup.cfb");
    ASSERT_NE(o.top, nullptr);
    struct Case { const wchar_t* name; int streamRc; int storageRc; };
    const Case cases[] = {
        {L"Zeta", 0, SSTG_ERROR_NOT_STORAGE},        // found by the tree search
        {L"BETA", 0, SSTG_ERROR_NOT_STORAGE},        // wrong branch: found by the scan, case folded
        {L"\u00e9t\u00e9", 0, SSTG_ERROR_NOT_STORAGE},
        {L"\u00c9T\u00c9", SSTG_ERROR_CHILD_NOT_FOUND, SSTG_ERROR_CHILD_NOT_FOUND}, // no folding beyond ASCII
        {L"bet", SSTG_ERROR_CHILD_NOT_FOUND, SSTG_ERROR_CHILD_NOT_FOUND},
        {L"Alpha", SSTG_ERROR_NOT_STREAM, 0},
        {L"Data", 0, SSTG_ERROR_NOT_STORAGE},        // the scan finds an entry of another storage
        {L"", SSTG_ERROR_ILLEGAL_CALL, SSTG_ERROR_ILLEGAL_CALL},
    };
    for (const Case& c : cases)
    {
        _Stream* s = nullptr;
        EXPECT_EQ(openStream(o.top, c.name, &s), c.streamRc) << utf8(c.name);
        _Storage* g = nullptr;
        EXPECT_EQ(openStorage(o.top, c.name, &g), c.storageRc) << utf8(c.name);
    }
    // Closing the root frees what was left open (checked by the leak sanitizer).
}

TEST(StructuredStorage, CompareNames)
{
    struct Case { const wchar_t* a; const wchar_t* b; int expected; };
    const Case cases[] = {
        {L"abc", L"ABC", 0}, {L"ab", L"abc", -1}, {L"zz", L"a", 1}, {L"b", L"A", 1},
        {L"[", L"a", 1},                 // 'a' folds to 'A' (0x41), below '[' (0x5B)
        {L"\u00e9", L"\u00c9", 1},       // only a-z fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareNames(c.a, c.b), c.expected) << utf8(c.a) << " " << utf8(c.b);
}

TEST(StructuredStorage, ReadAndSeekRegularAndSmallStreams)
{
    Opened o("main.cfb");
    _Storage* alpha = nullptr;
    ASSERT_EQ(openStorage(o.top, L"Alpha", &alpha), 0);
    for (const wchar_t* name : {L"Data", L"Small"})
    {
        SCOPED_TRACE(utf8(name));
        _Stream* s = nullptr;
        ASSERT_EQ(openStream(alpha, name, &s), 0);
        const std::vector<uint8_t> whole = readAll(s, 1 << 16);
        const uint64_t size = whole.size();
        ASSERT_TRUE(size == 5000 || size == 100);

        // Odd-sized pieces cross sector and mini-sector boundaries alike.
        ASSERT_EQ(streamSeek64(s, 0, STG_START), 0);
        EXPECT_EQ(readAll(s, 37), whole);

        // At the end: 15 and nothing read; asking past the end gives the rest.
        uint8_t buf[64];
        uint32_t n = sizeof buf;
        EXPECT_EQ(streamRead(s, buf, &n), SSTG_ERROR_END_OF_STREAM);
        EXPECT_EQ(n, 0u);
        ASSERT_EQ(streamSeek64(s, -5, STG_END), 0);
        n = sizeof buf;
        EXPECT_EQ(streamRead(s, buf, &n), 0);
        EXPECT_EQ(n, 5u);
        EXPECT_EQ(std::vector<uint8_t>(buf, buf + 5), std::vector<uint8_t>(whole.end() - 5, whole.end()));

        // Seeks: past the end succeeds, before 0 or an unknown origin fails.
        EXPECT_EQ(streamSeek64(s, 10, STG_END), 0);
        uint64_t pos = 0;
        EXPECT_EQ(streamGetPos64(s, &pos), 0);
        EXPECT_EQ(pos, size + 10);
        uint32_t avail = 1;
        EXPECT_EQ(streamGetBytesAvailableToRead(s, &avail), 0);
        EXPECT_EQ(avail, 0u);
        n = sizeof buf;
        EXPECT_EQ(streamRead(s, buf, &n), SSTG_ERROR_END_OF_STREAM);
        EXPECT_EQ(streamSeek64(s, -1, STG_START), SSTG_ERROR_ILLEGAL_CALL);
        EXPECT_EQ(streamSeek64(s, -static_cast<int64_t>(size) - 11, STG_CUR), SSTG_ERROR_ILLEGAL_CALL);
        EXPECT_EQ(streamSeek64(s, -static_cast<int64_t>(size) - 1, STG_END), SSTG_ERROR_ILLEGAL_CALL);
        EXPECT_EQ(streamSeek64(s, INT64_MIN, STG_END), SSTG_ERROR_ILLEGAL_CALL);
        EXPECT_EQ(streamSeek(s, 0, 3), SSTG_ERROR_ILLEGAL_CALL);
        EXPECT_EQ(streamGetPos64(s, &pos), 0);
        EXPECT_EQ(pos, size + 10); // failed seeks leave the position

        // Typed reads: little-endian; fewer bytes than the width: 15, nothing consumed.
        ASSERT_EQ(streamSeek(s, 0, STG_START), 0);
        uint32_t dword = 0;
        EXPECT_EQ(readLEdword(s, &dword), 0);
        EXPECT_EQ(dword, uint32_t(whole[0] | whole[1] << 8 | whole[2] << 16 | uint32_t(whole[3]) << 24));
        ASSERT_EQ(streamSeek64(s, -3, STG_END), 0);
        double d = 0;
        EXPECT_EQ(readLEdouble(s, &d), SSTG_ERROR_END_OF_STREAM);
        uint32_t pos32 = 0;
        EXPECT_EQ(streamGetPos(s, &pos32), 0);
        EXPECT_EQ(pos32, size - 3);
        EXPECT_EQ(streamGetBytesAvailableToRead(s, &avail), 0);
        EXPECT_EQ(avail, 3u);

        // A second object on the same entry shares the chain, not the position.
        _Stream* twin = nullptr;
        ASSERT_EQ(openStream(alpha, name, &twin), 0);
        EXPECT_EQ(readAll(twin, 1000), whole);
        EXPECT_EQ(closeStream(&twin), 0);
        EXPECT_EQ(closeStream(&s), 0);
        EXPECT_EQ(s, nullptr);
    }
    EXPECT_EQ(closeStorage(&alpha), 0);
}

TEST(StructuredStorage, InfoAndEmptyStorages)
{
    Opened o("main.cfb");
    _Storage* empty = nullptr;
    ASSERT_EQ(openStorage(o.top, L"EmptyStorage", &empty), 0);
    _StgInfo* untouched = reinterpret_cast<_StgInfo*>(0x1);
    int count = -1;
    EXPECT_EQ(getChildrenInfo(empty, &untouched, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched, reinterpret_cast<_StgInfo*>(0x1));

    _Storage* alpha = nullptr;
    ASSERT_EQ(openStorage(o.top, L"Alpha", &alpha), 0);
    _StgInfo* info = nullptr;
    ASSERT_EQ(getStorageInfo(alpha, &info), 0);
    EXPECT_EQ(std::wstring(info->sName), L"Alpha");
    EXPECT_EQ(info->type, 0);
    EXPECT_EQ(info->creationTime, 1577836800);   // 2020-01-01T00:00:00Z
    EXPECT_EQ(info->modificationTime, 1577836800);
    EXPECT_EQ(freeInfo(&info, 1), 0);
    EXPECT_EQ(info, nullptr);

    _Stream* s = nullptr;
    ASSERT_EQ(openStream(alpha, L"Data", &s), 0);
    ASSERT_EQ(getStreamInfo(s, &info), 0);
    EXPECT_EQ(info->type, 1);
    EXPECT_EQ(info->size, 5000u);
    freeInfo(&info, 1);

    uint32_t sectorSize = 0;
    EXPECT_EQ(structuredStorageGetSectorSize(o.root, &sectorSize), 0);
    EXPECT_EQ(sectorSize, 512u);
    // Alpha and its open stream stay open: closing the root closes them.
}

TEST(StructuredStorage, ArgumentChecksReachTheAssertionHookAndReturnCodes)
{
    static int hookCalls = 0;
    g_assertDelegate = [](const char*, const char*, int) { ++hookCalls; };
    _RootStorage* root = nullptr;
    EXPECT_EQ(openStructuredStorageInStream(nullptr, STG_READ, &root), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(hookCalls, 1);
    g_assertDelegate = nullptr;

    const void* none = nullptr;
    EXPECT_EQ(openStructuredStorageInBuf(&none, 10, STG_READ, &root), SSTG_ERROR_ILLEGAL_CALL);
    std::vector<uint8_t> bytes = readFile("main.cfb");
    const void* p = bytes.data();
    EXPECT_EQ(openStructuredStorageInBuf(&p, bytes.size(), STG_WRITE, &root), SSTG_ERROR_ILLEGAL_ACCESS);
    EXPECT_EQ(openStructuredStorageInBuf(&p, bytes.size(), 7, &root), SSTG_ERROR_ILLEGAL_ACCESS);
    EXPECT_EQ(freeInfo(nullptr, 0), SSTG_ERROR_ILLEGAL_CALL);
    EXPECT_EQ(closeStructuredStorage(nullptr), SSTG_ERROR_ILLEGAL_CALL);

    Opened o("main.cfb");
    _Storage* top = o.top;
    EXPECT_EQ(closeStorage(&top), SSTG_ERROR_ILLEGAL_CALL); // the root storage closes with its file
    _StgInfo* infos = nullptr;
    EXPECT_EQ(freeInfo(&infos, -1), SSTG_ERROR_ILLEGAL_CALL);
}

TEST(StructuredStorage, TimesAndAllocationLimit)
{
    struct Case { uint64_t fileTime; int32_t t; };
    const Case cases[] = {
        {0, 0},
        {116444736000000000ull, 0},   // 1970 itself reads as 0
        {116444736000000000ull + 10000000ull * 86400, 86400},
        {116444736000000000ull - 10000000ull, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(time_tFromWinFileTime(c.fileTime), c.t) << c.fileTime;
    EXPECT_EQ(WinFileTimeFromTime_t(0), 0u);
    EXPECT_EQ(WinFileTimeFromTime_t(86400), 116444736000000000ull + 10000000ull * 86400);
    EXPECT_EQ(time_tFromWinFileTime(UINT64_MAX), time_tFromWinFileTime(UINT64_MAX)); // no overflow trap

    EXPECT_EQ(safeMalloc(0x3FFFFFFF), nullptr);
    EXPECT_EQ(safeCalloc(0x40000000, 4), nullptr);
    void* ok = safeMalloc(16);
    EXPECT_NE(ok, nullptr);
    std::free(ok);
    EXPECT_EQ(SsrwUINTLog2(4096), 12u);
}

TEST(StructuredStorage, InputSources)
{
    const char text[] = "0123456789";
    const void* p = text;
    _SsrwInputSource* mem = SsrwOpenMemForReading(&p, 10);
    ASSERT_NE(mem, nullptr);
    p = nullptr; // the source keeps its own copy of the pointer
    char buf[8] = {};
    EXPECT_EQ(SsrwFseek(mem, 7, SEEK_SET), 0);
    EXPECT_EQ(SsrwFread(buf, 2, 4, mem), 1u); // whole elements only
    EXPECT_EQ(std::string(buf, 2), "78");
    EXPECT_EQ(SsrwFtell(mem), 9);
    EXPECT_EQ(SsrwFwrite("x", 1, 1, mem), 0u); // read-only
    EXPECT_EQ(SsrwFseek(mem, 100, SEEK_END), 0);
    EXPECT_EQ(SsrwFread(buf, 1, 1, mem), 0u);
    SsrwFclose(mem);

    void* grown = std::malloc(1);
    _SsrwInputSource* out = SsrwOpenMemForWriting(&grown, 0, std::realloc);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(SsrwFseek(out, 4, SEEK_SET), 0);
    EXPECT_EQ(SsrwFwrite("ab", 1, 2, out), 2u);
    EXPECT_EQ(out->m_src.m_mem.size, 6u);
    SsrwFclose(out);
    EXPECT_EQ(std::string(static_cast<char*>(grown), 6), std::string("\0\0\0\0ab", 6));
    std::free(grown);

    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    _SsrwInputSource* file = SsrwConnectToExternalFile(f);
    EXPECT_EQ(SsrwFtruncate(file, 0), -1);
    SsrwDisconnect(file);
    EXPECT_EQ(std::fclose(f), 0); // still open: not owned by the source
}

} // namespace

}  // namespace structured_storage_test
