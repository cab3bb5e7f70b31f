#include "foundation/base/CsException.h"
#include "foundation/zip/ZipListing.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/ZipRewrite.h"
#include "foundation/zip/tests/ZipTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace zip_rewrite_test {

using namespace ORX::minizip;
using namespace ziptest;


std::vector<std::string> namesIn(const std::string& archive)
{
    FILE* f = std::fopen(archive.c_str(), "rb");
    std::vector<std::string> names;
    for (const ZipListEntry& e : ListZipArchive(f))
        names.push_back(e.name);
    std::fclose(f);
    return names;
}

std::string readMember(const std::string& archive, const std::string& name)
{
    FILE* f = std::fopen(archive.c_str(), "rb");
    std::string out;
    {
        ZipReader reader(f);
        std::unique_ptr<ZipInputStream> in(reader.OpenMember(zv(name), false));
        unsigned char buf[512];
        int32_t n;
        while ((n = in->ReadBytes(buf, sizeof buf)) > 0)
            out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    }
    std::fclose(f);
    return out;
}

// Files in the folder other than `keep`: a failed rewrite leaves no new file behind.
std::vector<std::string> strayFiles(const std::string& folder, const std::string& keep)
{
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename() != keep && e.is_regular_file())
            stray.push_back(e.path().filename());
    return stray;
}

using zvtest::FixedSaveTime;

// Rewrites made by the tests stand for one time, so that two of them give
// the same bytes whenever they run; a test of the save's own time unsets it.
struct Rewrite : ::testing::Test
{
    FixedSaveTime fixed{"1700000000"};
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path.empty());
        archive = scratch.path + "/package.zip";
        folder = scratch.path + "/work/";
        std::filesystem::create_directories(folder);
        writeFile(archive, readFile(dataPath("sample.zip")));
    }
    ORX::zvstring listed(const std::string& name) const { return zv(folder + name); }

    ScratchFolder scratch;
    std::string archive, folder;
};

// One member replaced and two added, then one deleted: unzip -t passes and
// Python sees the expected order, untouched members byte for byte, and the
// time of the save on the new ones (never the zero DOS date).
TEST_F(Rewrite, ReplaceAddDeleteCheckedByUnzipAndPython)
{
    ::unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(::chmod(archive.c_str(), 0640), 0);
    writeFile(folder + "word/document.xml", "<w:document>replaced</w:document>");
    writeFile(folder + "new/added1.xml", std::string(5000, 'x') + "<end/>");
    writeFile(folder + "new/added2.bin", ""); // an empty file gives a member with no data
    const std::vector<ORX::zvstring> names = {listed("word/document.xml"), listed("new/added1.xml"),
                                              listed("new/added2.bin")};
    const std::vector<ORX::zvstring> before = names;
    UpdateZipFiles(zv(archive), zv(folder), names, false);
    EXPECT_EQ(names, before); // the caller's list is not changed
    DeleteFiles(zv(archive), zv(folder), {listed("media/image1.bin")});

    int status;
    std::string out = run({"/usr/bin/unzip", "-t", archive}, &status);
    EXPECT_EQ(status, 0) << out;
    out = run({ZV_PYTHON, scriptPath("check_rewrite.py"), dataPath("sample.zip"), archive, folder,
               "--replaced", "word/document.xml", "--added", "new/added1.xml", "--added", "new/added2.bin",
               "--deleted", "media/image1.bin"}, &status);
    EXPECT_EQ(status, 0) << out;

    struct stat st;
    ASSERT_EQ(::stat(archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // permissions of the replaced archive are kept
    EXPECT_TRUE(strayFiles(scratch.path, "package.zip").empty());
    EXPECT_EQ(readMember(archive, "word/document.xml"), "<w:document>replaced</w:document>");
}

// Matching rules: the first of two equal members is replaced and the second
// left out, so a reader (which takes a name's last entry) answers with the new
// member, not the old later copy; a name listed
// twice is replaced, then appended; a member name with a byte of 0x80 or more
// never matches, so its file is appended as a second member; a delete of a
// name the archive lacks changes nothing.
TEST_F(Rewrite, MatchingRules)
{
    writeFile(folder + "dup.txt", "new dup");
    writeFile(folder + "[Content_Types].xml", "<Types new=\"1\"/>");
    writeFile(folder + "docs/r\xC3\xA9sum\xC3\xA9.txt", "new résumé");
    ORX::zvstring resume = listed("docs/r");
    resume.push_back(0xE9);
    for (char c : std::string("sum"))
        resume.push_back(static_cast<unsigned char>(c));
    resume.push_back(0xE9);
    for (char c : std::string(".txt"))
        resume.push_back(static_cast<unsigned char>(c));

    UpdateZipFiles(zv(archive), zv(folder),
                   {listed("dup.txt"), listed("[Content_Types].xml"), listed("[Content_Types].xml"), resume},
                   false);
    const std::vector<std::string> expected = {
        "[Content_Types].xml", "word/document.xml", "media/image1.bin", "dup.txt",
        "long/" + std::string(291, 'n') + ".xml", "empty.txt", "docs/r\xC3\xA9sum\xC3\xA9.txt",
        "[Content_Types].xml", "docs/r\xE9sum\xE9.txt"};
    EXPECT_EQ(namesIn(archive), expected);
    EXPECT_EQ(readMember(archive, "dup.txt"), "new dup");
    EXPECT_EQ(readMember(archive, "[Content_Types].xml"), "<Types new=\"1\"/>");
    EXPECT_EQ(readMember(archive, "docs/r\xE9sum\xE9.txt"), "new résumé");

    const std::string kept = readFile(archive);
    DeleteFiles(zv(archive), zv(folder), {listed("not/there.xml")});
    EXPECT_EQ(namesIn(archive), expected);
    int status;
    std::string out = run({"/usr/bin/unzip", "-t", archive}, &status);
    EXPECT_EQ(status, 0) << out;
}

// Leaving members out in the same rewrite that replaces and adds gives the
// bytes of a deletion followed by the update: each left-out entry takes the
// first member it names (the second "dup.txt" is then replaced in place), a
// left-out name also written is appended, a name not there changes nothing.
TEST_F(Rewrite, LeavingOutInTheUpdateIsDeletingFirst)
{
    writeFile(folder + "dup.txt", "new dup");
    writeFile(folder + "word/document.xml", "<doc/>");
    writeFile(folder + "new/x.xml", "<x/>");
    const std::vector<ORX::zvstring> leftOut = {listed("dup.txt"), listed("word/document.xml"),
                                                listed("not/there.xml")};
    const std::vector<ORX::zvstring> written = {listed("word/document.xml"), listed("dup.txt"), listed("new/x.xml")};
    const std::string twoPasses = scratch.path + "/two.zip";
    writeFile(twoPasses, readFile(archive));
    DeleteFiles(zv(twoPasses), zv(folder), leftOut);
    UpdateZipFiles(zv(twoPasses), zv(folder), written, false);
    UpdateZipFiles(zv(archive), zv(folder), written, false, nullptr, false, &leftOut);
    EXPECT_TRUE(readFile(archive) == readFile(twoPasses));
    const std::vector<std::string> expected = {
        "[Content_Types].xml", "media/image1.bin", "long/" + std::string(291, 'n') + ".xml", "dup.txt",
        "empty.txt", "docs/r\xC3\xA9sum\xC3\xA9.txt", "word/document.xml", "new/x.xml"};
    EXPECT_EQ(namesIn(archive), expected);
    EXPECT_EQ(readMember(archive, "dup.txt"), "new dup");
    EXPECT_EQ(readMember(archive, "word/document.xml"), "<doc/>");
}

// Every failure throws, leaves the archive exactly as it was and removes the
// new file: a file to add that is missing, an archive that is missing, not a
// zip or has a member larger than itself, and a path with no UTF-8 form.
TEST_F(Rewrite, FailuresLeaveTheArchiveAlone)
{
    const std::string original = readFile(archive);
    EXPECT_EQ(codeOf([&] { UpdateZipFiles(zv(archive), zv(folder), {listed("word/document.xml")}, false); }),
              27651);
    EXPECT_EQ(codeOf([&] { UpdateZipFiles(zv(archive), zv(folder), {listed("missing.xml")}, false); }), 27651);
    EXPECT_EQ(codeOf([&] { UpdateZipFiles(zv(archive), zv(folder), {listed("")}, false); }), 27651);
    EXPECT_EQ(readFile(archive), original);
    EXPECT_TRUE(strayFiles(scratch.path, "package.zip").empty());

    EXPECT_EQ(codeOf([&] { DeleteFiles(zv(scratch.path + "/absent.zip"), zv(folder), {}); }), 27648);
    EXPECT_FALSE(std::filesystem::exists(scratch.path + "/absent.zip"));

    ORX::zvstring badPath = zv(archive);
    badPath.push_back(0xD800);
    EXPECT_EQ(codeOf([&] { DeleteFiles(badPath, zv(folder), {}); }), 1);

    for (const char* fixture : {"empty.zip", "truncated.zip", "lying_size.zip"})
    {
        const std::string path = scratch.path + "/" + fixture;
        writeFile(path, readFile(dataPath(fixture)));
        EXPECT_EQ(codeOf([&] { DeleteFiles(zv(path), zv(folder), {}); }), 27648) << fixture;
        EXPECT_EQ(readFile(path), readFile(dataPath(fixture))) << fixture;
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(strayFiles(scratch.path, "package.zip").empty());
}

// A stored member and the duplicate keep their raw bytes through a rewrite
// that touches nothing, and the result still reads as the source did.
TEST_F(Rewrite, UntouchedArchiveReadsTheSame)
{
    DeleteFiles(zv(archive), zv(folder), {});
    int status;
    std::string out = run({ZV_PYTHON, scriptPath("check_rewrite.py"), dataPath("sample.zip"), archive, folder},
                          &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(readMember(archive, "media/image1.bin"), readMember(dataPath("sample.zip"), "media/image1.bin"));
}

// Members compressed while their files were written store the same bytes as
// members compressed from the files: text and binary contents (the text flag
// of the attributes included), an empty file, and more than one run of the
// compressor given in uneven lengths; with their files or without. A prepared
// member whose file has another length by now is compressed from the file
// instead.
TEST_F(Rewrite, PreparedMembersStoreTheBytesOfTheFiles)
{
    std::string text, binary;
    for (int i = 0; i < 30000; ++i)
        text += "<si><t>string " + std::to_string(i * 7919 % 100003) + "</t></si>";
    for (int i = 0; i < 200000; ++i)
        binary.push_back(static_cast<char>((i * 2654435761u) >> 24));
    const std::vector<std::pair<std::string, std::string>> files = {
        {"word/document.xml", text}, {"new/blob.bin", binary}, {"new/empty.xml", ""}, {"new/short.xml", "<a/>"}};
    const std::string plain = scratch.path + "/plain.zip";
    writeFile(plain, readFile(archive));
    std::vector<ORX::zvstring> names;
    PreparedMembers prepared;
    for (const auto& f : files)
    {
        writeFile(folder + f.first, f.second);
        names.push_back(listed(f.first));
        MemberCompressor compressor;
        for (std::size_t at = 0, step = 1; at < f.second.size(); at += step, step = step * 3 + 1)
            compressor.Add(f.second.data() + at, std::min(step, f.second.size() - at));
        prepared[listed(f.first)] = compressor.Finish();
        EXPECT_EQ(prepared[listed(f.first)].size, f.second.size()) << f.first;
    }
    const std::string fileless = scratch.path + "/fileless.zip";
    writeFile(fileless, readFile(archive));
    UpdateZipFiles(zv(plain), zv(folder), names, false);
    UpdateZipFiles(zv(archive), zv(folder), names, false, &prepared);
    EXPECT_TRUE(readFile(archive) == readFile(plain));
    EXPECT_EQ(readMember(archive, "word/document.xml"), text);

    // Without their files the prepared members are stored all the same.
    std::filesystem::remove_all(folder);
    UpdateZipFiles(zv(fileless), zv(folder), names, false, &prepared);
    EXPECT_TRUE(readFile(fileless) == readFile(plain));
    std::filesystem::create_directories(folder + "new");

    // The file changed length after it was prepared: its present bytes count.
    writeFile(folder + "new/short.xml", "<longer/>");
    UpdateZipFiles(zv(archive), zv(folder), {listed("new/short.xml")}, false, &prepared);
    EXPECT_EQ(readMember(archive, "new/short.xml"), "<longer/>");
}

// Files to add are deflated ahead, on worker threads when there are several;
// the archive is byte for byte the one minizip writes when it deflates each
// member itself (the same stream, the date of the save, the text flag of text members):
// text, binary, empty and a file larger than one read piece. A missing file
// among others fails as it does alone, leaving the archive as it was.
TEST_F(Rewrite, AddedMembersAreWhatMinizipWrites)
{
    std::string rows;
    for (int i = 0; rows.size() < 700000; ++i)
        rows += "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 7919 % 100003) + "</v></c></row>";
    std::string binary;
    uint32_t x = 12345;
    for (int i = 0; i < 70000; ++i)
    {
        x = x * 1103515245u + 12345u;
        binary.push_back(static_cast<char>(x >> 24));
    }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"xl/worksheets/sheet1.xml", rows}, {"media/picture.bin", binary}, {"empty.txt", ""},
        {"docProps/app.xml", "<Properties/>"}};
    const std::string fresh = scratch.path + "/fresh.zip";
    const std::string expected = scratch.path + "/expected.zip";
    // An archive with the first member only, replaced in place.
    zipFile first = zipOpen(fresh.c_str(), APPEND_STATUS_CREATE);
    ASSERT_EQ(zipOpenNewFileInZip2(first, files[0].first.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(first, "old", 3), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(first), ZIP_OK);
    ASSERT_EQ(zipClose(first, nullptr), ZIP_OK);
    // 2023-11-14 22:13:20 UTC, the fixture's SOURCE_DATE_EPOCH.
    zip_fileinfo dated = {};
    dated.tmz_date = {20, 13, 22, 14, 10, 2023};
    zipFile z = zipOpen(expected.c_str(), APPEND_STATUS_CREATE);
    std::vector<ORX::zvstring> names;
    for (const auto& file : files)
    {
        writeFile(folder + file.first, file.second);
        names.push_back(listed(file.first));
        ASSERT_EQ(zipOpenNewFileInZip2(z, file.first.c_str(), &dated, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(z, file.second.data(), static_cast<unsigned>(file.second.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
    UpdateZipFiles(zv(fresh), zv(folder), names, false);
    EXPECT_EQ(readFile(fresh), readFile(expected));

    // The first two members replaced in place, the third file missing.
    const std::string before = readFile(fresh);
    std::filesystem::remove(folder + "empty.txt");
    EXPECT_EQ(codeOf([&] { UpdateZipFiles(zv(fresh), zv(folder), names, false); }), 27651);
    EXPECT_EQ(readFile(fresh), before);
    EXPECT_TRUE(strayFiles(scratch.path, "package.zip").size() == 2); // fresh.zip and expected.zip only
}

// The raw deflate stream inflated whole; "bad" when it does not end
// properly or leaves bytes over.
std::string inflateRaw(const std::vector<unsigned char>& data)
{
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return "bad";
    std::string out;
    unsigned char buf[1 << 15];
    zs.next_in = const_cast<unsigned char*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    while (result == Z_OK)
    {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        result = inflate(&zs, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buf), sizeof buf - zs.avail_out);
    }
    const bool ended = result == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    return ended ? out : "bad";
}

// Runs deflated elsewhere and put between the bytes added make a member that
// inflates to the bytes, with the CRC-32, length and text flag of the member
// compressed from all of them: a run first, runs back to back, an empty run,
// a run last, and runs among bytes added in uneven lengths. The archive
// stores it and reads it back.
TEST_F(Rewrite, DeflatedRunsMakeTheMemberOfAllTheBytes)
{
    std::string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += "<si><t>string " + std::to_string(i * 7919 % 100003) + "</t></si>";
    // Each case: the cuts of the text, and which pieces are deflated runs.
    struct Case
    {
        const char* what;
        std::vector<std::size_t> cuts;
        std::string deflated;  // one letter a piece: 'd' a deflated run, 'a' added bytes
    } cases[] = {
        {"a run first", {0, 70000, text.size()}, "da"},
        {"runs back to back", {0, 1000, 90000, 90000, 200000, text.size()}, "addda"},
        {"a run last", {0, 150000, text.size()}, "ad"},
        {"only runs", {0, 100000, 200000, text.size()}, "ddd"},
        {"among added bytes", {0, 5, 6, 70000, 70001, 140000, 210000, text.size()}, "adadada"},
    };
    MemberCompressor whole;
    whole.Add(text.data(), text.size());
    const PreparedMember expected = whole.Finish();
    ASSERT_TRUE(expected.text);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MemberCompressor compressor;
        for (std::size_t i = 0; i + 1 < c.cuts.size(); ++i)
        {
            const char* from = text.data() + c.cuts[i];
            const std::size_t count = c.cuts[i + 1] - c.cuts[i];
            if (c.deflated[i] == 'd')
                compressor.AddDeflated(MemberCompressor::Deflate(from, count));
            else
                for (std::size_t at = 0, step = 7; at < count; at += step, step = step * 5 + 3)
                    compressor.Add(from + at, std::min(step, count - at));
        }
        PreparedMember member = compressor.Finish();
        EXPECT_EQ(expected.crc, member.crc);
        EXPECT_EQ(expected.size, member.size);
        EXPECT_EQ(expected.text, member.text);
        EXPECT_TRUE(inflateRaw(member.data) == text);

        writeFile(folder + "xl/sharedStrings.xml", text);
        PreparedMembers prepared;
        prepared[listed("xl/sharedStrings.xml")] = std::move(member);
        UpdateZipFiles(zv(archive), zv(folder), {listed("xl/sharedStrings.xml")}, false, &prepared);
        EXPECT_TRUE(readMember(archive, "xl/sharedStrings.xml") == text);
    }
}

}  // namespace zip_rewrite_test

namespace zip_rewrite_test {

// One raw deflate stream of the whole text at the member level, as a member
// of a single piece has always been compressed.
std::vector<unsigned char> deflateWhole(const std::string& text)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<unsigned char> out(deflateBound(&zs, text.size()) + 16);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Rows of a sheet, made up the same way each time: text that compresses as
// a worksheet does and repeats itself across the pieces.
std::string sheetText(std::size_t size)
{
    std::string text;
    for (unsigned i = 0; text.size() < size; ++i)
        text += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) + "\" s=\"" +
                std::to_string(i % 7) + "\"><v>" + std::to_string((i * 2654435761u) % 1000003) + "</v></c></row>";
    text.resize(size);
    return text;
}

PreparedMember compressInSteps(const std::string& text, unsigned threads)
{
    MemberCompressor compressor(threads);
    for (std::size_t at = 0, step = 3; at < text.size(); at += step, step = step * 3 + 11)
        compressor.Add(text.data() + at, std::min(step, text.size() - at));
    return compressor.Finish();
}

// A member of one piece (up to the piece length) is the single stream it
// always was; a longer one is cut into pieces deflated side by side, which
// join into one stream of the same bytes, CRC-32 and length, compressed to
// the same bytes whatever the number of threads, about as small as one
// stream. Lengths at and around the piece edges.
TEST_F(Rewrite, LongMembersAreDeflatedInPiecesThatJoinIntoOneStream)
{
    const std::size_t piece = MemberCompressor::kPieceBytes;
    const std::size_t sizes[] = {piece - 1, piece, piece + 1, 2 * piece, 2 * piece + 1};
    for (std::size_t size : sizes)
    {
        SCOPED_TRACE(size);
        const std::string text = sheetText(size);
        const PreparedMember one = compressInSteps(text, 1);
        EXPECT_EQ(one.size, size);
        EXPECT_EQ(one.crc, crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(size)));
        EXPECT_TRUE(one.text);
        EXPECT_TRUE(inflateRaw(one.data) == text);
        const std::vector<unsigned char> whole = deflateWhole(text);
        if (size <= piece)
            EXPECT_TRUE(one.data == whole);
        else
            EXPECT_LT(one.data.size(), whole.size() + whole.size() / 100);
        for (unsigned threads : {0u, 3u})
        {
            SCOPED_TRACE(threads);
            const PreparedMember other = compressInSteps(text, threads);
            EXPECT_TRUE(other.data == one.data);
            EXPECT_EQ(other.crc, one.crc);
            EXPECT_EQ(other.text, one.text);
        }
    }
}

// A member made as one stream is the whole deflate of its bytes however
// long (here two and a half pieces, added in uneven lengths), and the
// archive stores the same bytes as when it deflates the part's file.
TEST_F(Rewrite, OneStreamMembersAreTheWholeDeflateHoweverLong)
{
    const std::string text = sheetText(5 * MemberCompressor::kPieceBytes / 2);
    MemberCompressor compressor(MemberCompressor::kOneStream);
    for (std::size_t at = 0, step = 3; at < text.size(); at += step, step = step * 3 + 11)
        compressor.Add(text.data() + at, std::min(step, text.size() - at));
    PreparedMembers prepared;
    const PreparedMember& member = prepared[listed("word/document.xml")] = compressor.Finish();
    EXPECT_EQ(member.size, text.size());
    EXPECT_EQ(member.crc, crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    EXPECT_TRUE(member.text);
    EXPECT_TRUE(member.data == deflateWhole(text));

    writeFile(folder + "word/document.xml", text);
    const std::string plain = scratch.path + "/plain.zip";
    writeFile(plain, readFile(archive));
    UpdateZipFiles(zv(plain), zv(folder), {listed("word/document.xml")}, false);
    std::filesystem::remove_all(folder);
    UpdateZipFiles(zv(archive), zv(folder), {listed("word/document.xml")}, false, &prepared);
    EXPECT_TRUE(readFile(archive) == readFile(plain));
}

// Runs deflated elsewhere between long stretches of added bytes: each
// stretch is pieced from its own start, and the member still inflates to
// all the bytes; the archive stores it and reads it back.
TEST_F(Rewrite, PiecedStretchesAndDeflatedRunsJoin)
{
    const std::size_t piece = MemberCompressor::kPieceBytes;
    const std::string text = sheetText(5 * piece);
    const std::size_t cuts[] = {0, 2 * piece + 17, 2 * piece + 70000, 4 * piece, 4 * piece + 1, text.size()};
    std::vector<unsigned char> first;
    for (unsigned threads : {0u, 2u})
    {
        MemberCompressor compressor(threads);
        for (std::size_t i = 0; i + 1 < sizeof cuts / sizeof cuts[0]; ++i)
        {
            if (i % 2 == 1)
                compressor.AddDeflated(MemberCompressor::Deflate(text.data() + cuts[i], cuts[i + 1] - cuts[i]));
            else
                compressor.Add(text.data() + cuts[i], cuts[i + 1] - cuts[i]);
        }
        PreparedMember member = compressor.Finish();
        EXPECT_EQ(member.crc, crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
        EXPECT_TRUE(inflateRaw(member.data) == text);
        if (first.empty())
            first = member.data;
        EXPECT_TRUE(member.data == first);

        PreparedMembers prepared;
        prepared[listed("xl/worksheets/sheet1.xml")] = std::move(member);
        UpdateZipFiles(zv(archive), zv(folder), {listed("xl/worksheets/sheet1.xml")}, false, &prepared);
        EXPECT_TRUE(readMember(archive, "xl/worksheets/sheet1.xml") == text);
    }
}

// Members still in the making when the rewrite begins, stored in archive
// order as each is made: made the other way round (each waited for when its
// turn comes), or each made only once the rewrite asks for it (so the ones
// before it are stored meanwhile); either way the archive is the one stored
// from members made beforehand. A member whose making fails stops the
// rewrite with its error once the members before it are stored: the archive
// stays as it was, no new file is left, and the members after it are not
// asked for.
TEST_F(Rewrite, MembersInTheMakingAreStoredInArchiveOrder)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"word/document.xml", sheetText(3 * MemberCompressor::kPieceBytes / 2)},
        {"new/a.xml", sheetText(70000)},
        {"new/b.xml", "<b/>"}};
    std::vector<ORX::zvstring> names;
    PreparedMembers ready;
    for (const auto& f : files)
    {
        names.push_back(listed(f.first));
        ready[listed(f.first)] = compressInSteps(f.second, 2);
    }
    const std::string original = readFile(archive);
    const std::string expected = scratch.path + "/expected.zip";
    writeFile(expected, original);
    UpdateZipFiles(zv(expected), zv(folder), names, false, &ready);

    struct Making
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::size_t> asked;
        std::vector<bool> made = std::vector<bool>(3, false);
        std::vector<PreparedMember> members = std::vector<PreparedMember>(3);
        int32_t failure[3] = {0, 0, 0};
        bool wasAsked(std::size_t i) const { return std::count(asked.begin(), asked.end(), i) != 0; }
    };
    struct Case
    {
        const char* what;
        bool onDemand;           // each member made only once it is asked for
        std::size_t failing;     // 3: none
        int32_t code;            // the rewrite's error, 0 for none
    } cases[] = {
        {"made the other way round", false, 3, 0},
        {"made when asked for", true, 3, 0},
        {"the second fails", false, 1, 27650},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeFile(archive, original);
        Making making;
        if (c.failing < 3)
            making.failure[c.failing] = c.code;
        PreparedMembers pending;
        for (std::size_t i = 0; i < files.size(); ++i)
            pending[listed(files[i].first)].pending = [&making, i]() -> const PreparedMember& {
                std::unique_lock<std::mutex> lock(making.mutex);
                making.asked.push_back(i);
                making.changed.notify_all();
                making.changed.wait(lock, [&] { return bool(making.made[i]); });
                if (making.failure[i])
                    throw CsException(making.failure[i]);
                return making.members[i];
            };
        std::thread maker([&] {
            for (std::size_t k = 0; k < files.size(); ++k)
            {
                const std::size_t i = c.onDemand ? k : files.size() - 1 - k;
                if (c.onDemand)
                {
                    // Bounded, so that a rewrite waiting for every member
                    // first fails the test instead of hanging it.
                    std::unique_lock<std::mutex> lock(making.mutex);
                    EXPECT_TRUE(making.changed.wait_for(lock, std::chrono::seconds(60),
                                                        [&] { return making.wasAsked(i); }))
                        << "member " << i << " was not asked for before the later ones were made";
                }
                PreparedMember member = compressInSteps(files[i].second, 2);
                std::lock_guard<std::mutex> lock(making.mutex);
                making.members[i] = std::move(member);
                making.made[i] = true;
                making.changed.notify_all();
            }
        });
        const int32_t code = codeOf([&] { UpdateZipFiles(zv(archive), zv(folder), names, false, &pending); });
        maker.join();
        EXPECT_EQ(code, c.code);
        if (c.code == 0)
        {
            EXPECT_TRUE(readFile(archive) == readFile(expected));
            EXPECT_EQ(making.asked, (std::vector<std::size_t>{0, 1, 2}));
        }
        else
        {
            EXPECT_TRUE(readFile(archive) == original);
            EXPECT_EQ(making.asked, (std::vector<std::size_t>{0, 1}));
            EXPECT_EQ(strayFiles(scratch.path, "package.zip"), std::vector<std::string>{"expected.zip"});
        }
    }
}

}  // namespace zip_rewrite_test
