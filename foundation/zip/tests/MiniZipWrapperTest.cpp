/*
 * Tests the zip readers and writers against Python's zipfile: Python makes the archives that the
 * readers open and inspects those that the writers leave behind. The archive tests work in a
 * temporary folder of their own, while the last test reads a ten-byte array and needs no file.
 * MiniZipWrapper is given paths; MiniZipReader and MiniZipWriter are given a FILE* that the test
 * opens, and that it closes after the object using it is gone.
 */
#include "foundation/zip/ApplicationException.h"
#include "foundation/zip/MiniZipInMemoryWrapper.h"
#include "foundation/zip/MiniZipReader.h"
#include "foundation/zip/MiniZipWrapper.h"
#include "foundation/zip/MiniZipWriter.h"
#include "foundation/zip/ZipLimits.h"

#include <stdexcept>
#include <utime.h>

#include "foundation/zip/tests/MiniZipTestSupport.h"

namespace mini_zip_wrapper_test {

using namespace minizip_test;


class MiniZipTest : public TempFolderTest
{
};

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The reason of the ApplicationException that f raises, or "" when none.
template <typename F>
std::string Raised(F f)
{
    // Other exception types are not caught and fail the test. As no exception gives "", a
    // comparison with a real text also fails when f raises nothing.
    try {
        f();
    } catch (const ApplicationException& e) {
        EXPECT_EQ(e.name(), "MiniZipWrapper");
        EXPECT_STREQ(e.what(), e.reason().c_str());
        return e.reason();
    }
    return "";
}


// Both reading classes: names in order, lookup by exact ASCII name with one
// leading "/" ignored.
TEST_F(MiniZipTest, ReadersListAndGetBytes)
{
    // 300 characters would not fit a 256-byte name buffer, so a name cut short would show both in
    // the list and in the lookup.
    const std::string longName = std::string(300, 'L');
    ASSERT_EQ(Python("A.make(DIR + '/in.zip', [('a.txt', b'alpha'), ('sub/b.txt', b'beta'), ('L' * 300, b'long'),\n"
                     "    ('\\u00e9.txt', b'e'), ('empty', b'')])"),
              0)
        << pythonOutput;
    const std::vector<std::string> names = {"a.txt", "sub/b.txt", longName, "\xC3\xA9.txt", "empty"};

    MiniZipWrapper wrapper;
    EXPECT_FALSE(wrapper.isOpen());
    wrapper.open(dir + "/in.zip");
    ASSERT_TRUE(wrapper.isOpen());
    FILE* stream = fopen((dir + "/in.zip").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    {
        // The inner block ends the reader's life before fclose, so its destructor never meets a
        // closed stream. The wrapper has the same archive open meanwhile.
        MiniZipReader reader(stream);
        EXPECT_EQ(reader.getFileList(), names);
        EXPECT_EQ(reader.getFileCount(), 5);
        EXPECT_EQ(reader.getBytes("/sub/b.txt"), Bytes("beta"));
    }
    fclose(stream);

    EXPECT_EQ(wrapper.getFileList(), names);
    EXPECT_EQ(wrapper.getFileCount(), 5);
    EXPECT_EQ(wrapper.getBytes("a.txt"), Bytes("alpha"));
    EXPECT_EQ(wrapper.getBytes("/a.txt"), Bytes("alpha"));
    EXPECT_EQ(wrapper.getBytes(longName), Bytes("long"));
    // An empty member gives a value holding no bytes, unlike the absent names below, which give no
    // value at all.
    EXPECT_EQ(wrapper.getBytes("empty"), Bytes(""));
    // One slash is dropped, so "//a.txt" is looked up as "/a.txt" and misses. The accented name is
    // listed above yet cannot be looked up, because lookup takes ASCII names only. "sub" is merely
    // the start of "sub/b.txt", not a member.
    const char* absent[] = {"A.TXT", "//a.txt", "\xC3\xA9.txt", "", "missing", "sub"};
    for (const char* name : absent)
        EXPECT_FALSE(wrapper.getBytes(name).has_value()) << name;

    wrapper.closeCurrentZip();
    EXPECT_FALSE(wrapper.isOpen());
    // Without an open archive the list is empty, whereas getFileCount raises, as the next test
    // shows.
    EXPECT_TRUE(wrapper.getFileList().empty());
}

TEST_F(MiniZipTest, ReadingErrorsRaiseWithTheirTexts)
{
    WriteFileText(dir + "/not.zip", "this is not an archive");
    MiniZipWrapper wrapper;
    EXPECT_EQ(Raised([&] { wrapper.open(dir + "/missing.zip"); }),
              "Unable to open zip fle: \"" + dir + "/missing.zip\"");
    EXPECT_EQ(Raised([&] { wrapper.getFileCount(); }), "Unable to get zip info: -102");
    FILE* stream = fopen((dir + "/not.zip").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // The reader knows only the stream, so its text carries no path, unlike the wrapper's.
    EXPECT_EQ(Raised([&] { MiniZipReader reader(stream); }), "Unable to open zip fle");
    fclose(stream);

    // A damaged member, a member that inflates past its declared size, and
    // one whose declared size is above the limit for reading into memory.
    ASSERT_EQ(Python("data = os.urandom(2000) * 10\n"
                     "A.make(DIR + '/bad.zip', [('ok', b'fine'), ('bad', data), ('lie', data), ('big', bytes(2 << 20))])\n"
                     "A.corrupt(DIR + '/bad.zip', 1)\n"
                     "A.declare(DIR + '/bad.zip', 2, 10, A.crc_of(data[:10]))\n"
                     "A.make(DIR + '/method.zip', [('bz', b'x' * 100)], zipfile.ZIP_BZIP2)"),
              0)
        << pythonOutput;
    // Members are counted from 0: 1 is "bad" and 2 is "lie". "lie" declares 10 bytes together with
    // the CRC of its first 10, so the checksum of that prefix would match and only the surplus
    // output betrays it.
    wrapper.open(dir + "/bad.zip");
    EXPECT_EQ(wrapper.getBytes("ok"), Bytes("fine"));
    EXPECT_EQ(Raised([&] { wrapper.getBytes("bad"); }), "Unable to unzip current file.");
    EXPECT_EQ(Raised([&] { wrapper.getBytes("lie"); }), "Unable to unzip current file.");
    // The limit is static and outlives this test, so it is put back afterwards. The 2 MiB member
    // exceeds the 1 MiB set here; under the restored limit the same call returns it whole.
    const uint64_t saved = ZipLimits::maxInMemoryMemberSize();
    ZipLimits::setMaxInMemoryMemberSize(1 << 20);
    EXPECT_EQ(Raised([&] { wrapper.getBytes("big"); }), "Unable to unzip current file.");
    ZipLimits::setMaxInMemoryMemberSize(saved);
    EXPECT_EQ(wrapper.getBytes("big")->size(), 2u << 20);
    // The wrapper moves to another archive without closing the first. This one is undamaged, but
    // its bzip2 member is refused with a different text from the failures above.
    wrapper.open(dir + "/method.zip");
    EXPECT_EQ(Raised([&] { wrapper.getBytes("bz"); }), "Unable to process current file.");
}

TEST_F(MiniZipTest, WrapperWritesANewArchiveOverTheOldOneOnlyWhenClosed)
{
    // The old content is no archive, just a marker that shows whether the path is touched before
    // the close.
    const std::string path = dir + "/out.zip";
    WriteFileText(path, "old");
    WriteFileText(dir + "/input.txt", "from a file");
    // A fixed time lets Python work out the expected date. DOS times step by two seconds, hence
    // the cleared low bit of the seconds there.
    struct utimbuf times = {1300000000, 1300000000};
    ASSERT_EQ(utime((dir + "/input.txt").c_str(), &times), 0);

    MiniZipWrapper wrapper;
    // Before createZipFile, adding and closing answer false instead of raising.
    EXPECT_FALSE(wrapper.addFile("early", Bytes("x")));
    EXPECT_FALSE(wrapper.closeZipFile2());
    ASSERT_TRUE(wrapper.createZipFile(path));
    EXPECT_TRUE(wrapper.addFileToZip(dir + "/input.txt", "in/input.txt"));
    // A missing file and a folder are refused without spoiling the archive: data.bin still goes
    // in, and Python finds just two members.
    EXPECT_FALSE(wrapper.addFileToZip(dir + "/missing.txt", "missing.txt"));
    EXPECT_FALSE(wrapper.addFileToZip(dir, "folder"));
    EXPECT_TRUE(wrapper.addFile("data.bin", Bytes("data")));
    EXPECT_EQ(zvtest::readFile(path), "old");
    EXPECT_TRUE(wrapper.closeZipFile2());
    EXPECT_FALSE(wrapper.closeZipFile2());
    // The exact listing also proves that no temporary file stays beside the archive.
    EXPECT_EQ(ListFolder(dir), (std::vector<std::string>{"input.txt", "out.zip"}));

    // The file's modification time, split in local time; bytes added with
    // no file are dated at the save (within a day of now, never the zero
    // DOS date).
    EXPECT_EQ(Python("import datetime, time\n"
                     "z = zipfile.ZipFile(DIR + '/out.zip')\n"
                     "assert [i.filename for i in z.infolist()] == ['in/input.txt', 'data.bin'], z.namelist()\n"
                     "assert z.read('in/input.txt') == b'from a file'\n"
                     "assert z.read('data.bin') == b'data'\n"
                     "t = time.localtime(1300000000)\n"
                     "expected = (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec & ~1)\n"
                     "assert z.getinfo('in/input.txt').date_time == expected, z.getinfo('in/input.txt').date_time\n"
                     "saved = datetime.datetime(*z.getinfo('data.bin').date_time)\n"
                     "assert abs(saved - datetime.datetime.now()) < datetime.timedelta(days=1), saved\n"),
              0)
        << pythonOutput;

    // An archive never closed is discarded; the old file stays.
    {
        // Leaving the block destroys the wrapper with its archive still unclosed.
        MiniZipWrapper unfinished;
        ASSERT_TRUE(unfinished.createZipFile(path));
        EXPECT_TRUE(unfinished.addFile("x", Bytes("x")));
    }
    EXPECT_EQ(ListFolder(dir), (std::vector<std::string>{"input.txt", "out.zip"}));
    MiniZipWrapper reader;
    reader.open(path);
    // Two members means the earlier archive is still there; the discarded one held only "x".
    EXPECT_EQ(reader.getFileCount(), 2);
}

TEST_F(MiniZipTest, WriterCreatesAndAppendsOnAStream)
{
    const std::string path = dir + "/s.zip";
    FILE* stream = fopen(path.c_str(), "w+b");
    ASSERT_NE(stream, nullptr);
    {
        MiniZipWriter writer(stream, false);
        EXPECT_TRUE(writer.addFile("one", Bytes("1")));
        EXPECT_TRUE(writer.closeZipFile2());
        EXPECT_FALSE(writer.closeZipFile2());
        EXPECT_FALSE(writer.addFile("late", Bytes("x")));
    }
    fclose(stream);

    // "r+b" keeps the bytes already written, which appending needs; "w+b" would empty the file.
    stream = fopen(path.c_str(), "r+b");
    ASSERT_NE(stream, nullptr);
    {
        MiniZipWriter writer(stream, true);
        WriteFileText(dir + "/two.txt", "2");
        EXPECT_TRUE(writer.addFileToZip(dir + "/two.txt", "two"));
    }   // closed by the destructor
    // The stream must stay open until the writer's destructor has finished the archive, so fclose
    // follows the block.
    fclose(stream);
    EXPECT_EQ(Python("z = zipfile.ZipFile(DIR + '/s.zip')\n"
                     "assert z.namelist() == ['one', 'two'], z.namelist()\n"
                     "assert z.read('one') == b'1' and z.read('two') == b'2'\n"
                     "assert z.testzip() is None"),
              0)
        << pythonOutput;

    WriteFileText(dir + "/not.zip", "not an archive");
    stream = fopen((dir + "/not.zip").c_str(), "r+b");
    ASSERT_NE(stream, nullptr);
    // Appending has to read the existing archive first, so a file that is none raises in the
    // constructor.
    EXPECT_EQ(Raised([&] { MiniZipWriter writer(stream, true); }), "Unable to open zip fle");
    fclose(stream);
}

TEST(MiniZipInMemoryWrapper, SeekTellRead)
{
    const std::vector<uint8_t> data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MiniZipInMemoryWrapper memory(data);
    EXPECT_EQ(memory.tell(), 0);
    // Whence 2 counts from the end: 10 - 2 = 8, leaving two bytes to read.
    EXPECT_EQ(memory.seek(-2, 2), 0);
    EXPECT_EQ(memory.tell(), 8);
    uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(memory.read(2, buffer), 2u);
    EXPECT_EQ(buffer[0], 8);
    EXPECT_EQ(buffer[1], 9);
    EXPECT_EQ(memory.tell(), 10);
    // Reading nothing is allowed even at the very end.
    EXPECT_EQ(memory.read(0, buffer), 0u);

    // Reading past the end throws and copies nothing.
    memory.seek(7, 0);
    // The earlier read left 8 here, so the marker is set again to reveal any copying. From 7, four
    // bytes would end at 11, past the 10 there are.
    buffer[0] = 0xAA;
    EXPECT_THROW(memory.read(4, buffer), std::out_of_range);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(memory.tell(), 7);

    memory.seek(1, 1);
    EXPECT_EQ(memory.tell(), 8);
    memory.seek(3, 9);   // unknown whence: nothing changes
    EXPECT_EQ(memory.tell(), 8);
    // A seek may land before the start, 8 - 20 = -12; it is the read that refuses such a position.
    memory.seek(-20, 1);
    EXPECT_EQ(memory.tell(), -12);
    EXPECT_THROW(memory.read(1, buffer), std::out_of_range);
    memory.seek(INT64_MAX, 1);   // outside the 32-bit position: nothing changes
    EXPECT_EQ(memory.tell(), -12);
}

}  // namespace mini_zip_wrapper_test
