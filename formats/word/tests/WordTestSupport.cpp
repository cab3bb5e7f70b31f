/*
 * Builds small Word documents as bytes in memory, and gives tests helpers to read files, run
 * commands and inspect logged text. The put and append functions fill plain byte vectors; clx uses
 * them to lay out a complex part, which FastSaved::build places in a table stream next to a
 * hand-written WordDocument stream. compoundFile then packs the streams through the storage
 * library into a temporary file and returns its bytes.
 */
#include "formats/word/tests/WordTestSupport.h"

#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/TestTools.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace wordtest {

namespace {

// Stores the low byte first and grows the buffer with zeros when it is too short, which is what
// lets append16 and append32 write at b.size().
void put16(Bytes& b, size_t at, uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    put16(b, at, static_cast<uint16_t>(v));
    put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

void append8(Bytes& b, unsigned char v)
{
    b.push_back(v);
}

void append16(Bytes& b, uint16_t v)
{
    put16(b, b.size(), v);
}

void append32(Bytes& b, uint32_t v)
{
    put32(b, b.size(), v);
}

// A piece starts where the previous one ends, or at 0. In fc, bit 30 marks 8-bit text and the bits
// below it then hold twice the byte offset; without it fc is the offset of UTF-16 text.
struct PieceSpec
{
    uint32_t cpEnd;
    uint32_t fc; // as stored
    uint16_t prm;
};

// A complex part: the given modifier lists, then the piece table.
Bytes clx(const std::vector<Bytes>& lists, const std::vector<PieceSpec>& pieces)
{
    Bytes b;
    for (const Bytes& list : lists) {
        append8(b, 1);
        append16(b, static_cast<uint16_t>(list.size()));
        b.insert(b.end(), list.begin(), list.end());
    }
    append8(b, 2);
    // One more position than pieces, then 8 bytes a piece: two pieces give 4 * 3 + 8 * 2 = 28.
    append32(b, static_cast<uint32_t>(4 * (pieces.size() + 1) + 8 * pieces.size()));
    append32(b, 0);
    for (const PieceSpec& p : pieces)
        append32(b, p.cpEnd);
    for (const PieceSpec& p : pieces) {
        append16(b, 0);
        append32(b, p.fc);
        append16(b, p.prm);
    }
    return b;
}

} // namespace

Bytes compoundFile(const std::vector<StreamSpec>& streams)
{
    FILE* f = std::tmpfile();
    Bytes out;
    if (!f)
        return out;
    {
        // The storage lives only in this block, so it is closed and destroyed before the file is
        // measured, read and closed below.
        SsrwOORootStorage root;
        root.createInStream(f);
        for (const StreamSpec& s : streams) {
            SsrwOOStgStream* stream = root.createStream(s.name.c_str());
            uint32_t n = static_cast<uint32_t>(s.data.size());
            if (n)
                stream->write(s.data.data(), &n);
            stream->close(false);
            delete stream;
        }
        root.close(false);
    }
    std::fflush(f);
    std::fseek(f, 0, SEEK_END);
    out.resize(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    if (std::fread(out.data(), 1, out.size(), f) != out.size())
        out.clear();
    std::fclose(f);
    return out;
}

Bytes FastSaved::build() const
{
    // The memcpy calls below do not grow the buffer, so it must already reach past the last text,
    // which ends at 1162.
    Bytes wd(1200, 0);
    put16(wd, 0, 0xA5EC);
    put16(wd, 2, 193);
    put16(wd, 4, nProduct);
    put16(wd, 6, lid);
    wd[19] = word97Saved ? 0x10 : 0;
    // fComplex, and fWhichTblStm unless the table is "0Table".
    put16(wd, 10, static_cast<uint16_t>(0x0004 | ((use0Table != flagNamesOther) ? 0 : 0x0200)));
    put32(wd, 24, 1024);
    // The end of the UTF-16 piece: 1100 + 6 * 2.
    put32(wd, 28, 1112);
    put16(wd, 32, 14);
    const size_t cslwAt = 34 + 28;
    put16(wd, cslwAt, 22);
    put32(wd, cslwAt + 2 + 4 * 3, 12); // the main text's characters
    const size_t cbAt = cslwAt + 2 + 88;
    put16(wd, cbAt, 93);
    // Comes to 154. With 93 pairs of 8 bytes the array ends at 898, short of the text at 1024.
    const size_t pairs = cbAt + 2;

    const char* eight = "Hello ";
    std::memcpy(wd.data() + 1024, eight, 6);
    const char16_t wide[] = u"w\u00f6rld\r";
    for (int i = 0; i < 6; ++i)
        put16(wd, 1100 + 2 * i, static_cast<uint16_t>(wide[i]));
    const char* other = "ABCDEFGHIJKL";
    std::memcpy(wd.data() + 1150, other, 12);

    // 2048 is twice 1024. Prm 0x0005 has its low bit set and 5 >> 1 = 2, so it picks the third
    // list, the empty one.
    const Bytes main = clx({{0x01, 0x02}, {0x03, 0x04, 0x05}, {}},
                           {{6, 0x40000000u | 2048u, 0x0120}, {12, 1100, 0x0005}});
    const Bytes alternative = clx({}, {{12, 0x40000000u | 2300u, 0}});
    put32(wd, pairs + 8 * 33, 0);
    put32(wd, pairs + 8 * 33 + 4, static_cast<uint32_t>(main.size()));

    Bytes tableStream = main;
    for (const auto& t : tables) {
        // The offset is taken before the bytes are appended; the first structure lands at 47, the
        // size of the complex part.
        put32(wd, pairs + 8 * t.first, static_cast<uint32_t>(tableStream.size()));
        put32(wd, pairs + 8 * t.first + 4, static_cast<uint32_t>(t.second.size()));
        tableStream.insert(tableStream.end(), t.second.begin(), t.second.end());
    }
    std::vector<StreamSpec> streams = {{"WordDocument", wd}};
    const std::string chosen = use0Table ? "0Table" : "1Table";
    const std::string unchosen = use0Table ? "1Table" : "0Table";
    // The alternative part has the same size, so the one pair serves both.
    Bytes padded = alternative;
    padded.resize(main.size(), 0);
    streams.push_back({chosen, tableStream});
    if (bothTables)
        streams.push_back({unchosen, padded});
    if (!data.empty())
        streams.push_back({"Data", data});
    return compoundFile(streams);
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the command's own status, not that of the cleanup; out is replaced, and is empty if the
// log cannot be read.
int capture(const std::vector<std::string>& argv, std::string& out)
{
    const std::string dir = zvtest::makeTempDir("zvtest-word");
    const std::string log = dir + "/out.txt";
    const int status = zvtest::runCommand(argv, log, 120);
    Bytes bytes = readFile(log);
    out.assign(bytes.begin(), bytes.end());
    zvtest::runCommand({"rm", "-rf", dir});
    return status;
}

std::string hexOf(const std::u16string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char16_t c : text) {
        const unsigned char b[2] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
        for (unsigned char x : b) {
            out += digits[x >> 4];
            out += digits[x & 15];
        }
    }
    return out;
}

// Reading to the end leaves the position there, so later log output is appended and another call
// returns the whole log again.
std::string LogCapture::text()
{
    std::fflush(file);
    std::rewind(file);
    std::string s;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
        s.append(buf, n);
    return s;
}

int occurrences(const std::string& s, const std::string& what)
{
    int n = 0;
    // Stepping by one counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

} // namespace wordtest
