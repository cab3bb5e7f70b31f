/*
 * Checks ZipFile, and briefly MiniZipWrapper, on real archives in a temporary folder, with Python
 * and unzip as independent judges. Archives to read are made by a Python helper, opened through
 * ZipFile, and unpacked either into a Collector delegate or into files on disk; the archive
 * ZipFile writes goes the other way and is read back by Python. Whether the path exists decides
 * the mode: a new path opens for writing, an existing archive for reading. Many checks list a
 * whole folder rather than look for one file, so that a leftover temporary file fails them too.
 */
#include "foundation/zip/MiniZipWrapper.h"
#include "foundation/zip/ZipFile.h"
#include "foundation/zip/ZipLimits.h"

#include "foundation/zip/tests/MiniZipTestSupport.h"

namespace zip_file_test {

using namespace minizip_test;


class ZipFileTest : public TempFolderTest
{
};

// Collects what a member streams out, and checks the buffer is reused.
class Collector : public ZipFileDelegate
{
public:
    // Runs once per block of output, so a long member takes several calls: 25600 bytes in blocks
    // of at most 4096 need at least 7.
    void zipFileDidDecompress(ZipFile&, const std::vector<uint8_t>& data) override
    {
        EXPECT_LE(data.size(), 4096u);
        // The first block only records the vector's address; later blocks must come in that same
        // vector. Its contents are therefore gone after the next call, and a delegate that needs
        // them has to copy, as `bytes` does.
        if (buffer) {
            EXPECT_EQ(buffer, &data);
        }
        buffer = &data;
        bytes.append(data.begin(), data.end());
    }
    void zipFileDidBeginDecompress(ZipFile&) override { ++begun; }
    void zipFileDidEndDecompress(ZipFile&) override { ++ended; }

    // Grows across calls and is not cleared, so a fresh Collector is used for each extraction.
    std::string bytes;
    const std::vector<uint8_t>* buffer = nullptr;
    // `begun` still at 0 tells a member refused up front from one that failed part way.
    int begun = 0, ended = 0;
};

// The argument is a std::string, so a literal passed here ends at its first zero byte.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }


TEST_F(ZipFileTest, WritesAnArchiveThatPythonAndUnzipRead)
{
    const std::string path = dir + "/a.zip";
    {
        ZipFile zip(path);
        ASSERT_TRUE(zip.info().isOpen());
        // An archive opened for writing at a new path has disposition 1; an existing one opened
        // for reading has 0.
        EXPECT_EQ(zip.info().openDisposition(), 1);
        // No member is open yet, so the bytes have nowhere to go and the call must report false.
        EXPECT_FALSE(zip.addDataToCurrentFile(Bytes("early")));
        EXPECT_TRUE(zip.fileNamesInZip().empty());
        ASSERT_TRUE(zip.addNewFile("a.txt"));
        EXPECT_TRUE(zip.addDataToCurrentFile(Bytes("hello ")));
        EXPECT_TRUE(zip.addDataToCurrentFile(Bytes("world")));
        ASSERT_TRUE(zip.addNewFile("dir/b.bin"));   // closes a.txt
        std::string big(100000, 'x');
        // Every seventh byte takes the low eight bits of its index: index 7 gets 7, index 259 gets
        // 259 % 256 = 3. Index 0 gets 0, so the data begins with a zero byte and would be lost if
        // it were handled as a C string.
        for (size_t i = 0; i < big.size(); i += 7)
            big[i] = static_cast<char>(i);
        EXPECT_TRUE(zip.addDataToCurrentFile(big.data(), big.size()));
        // The archive has to be finished here, with b.bin still open, before Python can read it.
        // After that the object must refuse new members.
        zip.close();
        EXPECT_FALSE(zip.info().isOpen());
        EXPECT_FALSE(zip.addNewFile("late"));
    }
    // A failing assert ends Python with a nonzero status. The members are expected to carry one
    // fixed date, not the time of the run.
    EXPECT_EQ(Python("big = bytearray(b'x' * 100000)\n"
                     "for i in range(0, len(big), 7): big[i] = i % 256\n"
                     "z = zipfile.ZipFile(DIR + '/a.zip')\n"
                     "assert [i.filename for i in z.infolist()] == ['a.txt', 'dir/b.bin']\n"
                     "assert all(i.date_time == (2008, 8, 28, 1, 1, 0) for i in z.infolist())\n"
                     "assert z.read('a.txt') == b'hello world'\n"
                     "assert z.read('dir/b.bin') == bytes(big)\n"),
              0)
    << pythonOutput;
    EXPECT_EQ(system(("unzip -tq '" + path + "' >/dev/null").c_str()), 0);
}

TEST_F(ZipFileTest, StreamsMembersToDelegatesAndFiles)
{
    // big.bin is the 256 byte values in order, 100 times over: 25600 bytes, too many for one
    // block.
    ASSERT_EQ(Python("A.make(DIR + '/in.zip', [('a.txt', b'alpha'), ('big.bin', bytes(range(256)) * 100)])"), 0)
        << pythonOutput;
    ZipFile zip(dir + "/in.zip");
    ASSERT_TRUE(zip.info().isOpen());
    EXPECT_EQ(zip.info().openDisposition(), 0);
    EXPECT_EQ(zip.fileNamesInZip(), (std::vector<std::string>{"a.txt", "big.bin"}));
    EXPECT_FALSE(zip.addNewFile("x"));

    Collector small;
    EXPECT_TRUE(zip.unzipFile("A.TXT", &small));   // ASCII case ignored
    EXPECT_EQ(small.bytes, "alpha");
    EXPECT_EQ(small.begun, 1);
    EXPECT_EQ(small.ended, 1);
    // The delegate stays set after the call returns, so it has to outlive any later use made of it
    // through the ZipFile.
    EXPECT_EQ(zip.delegate(), &small);

    Collector big;
    EXPECT_TRUE(zip.unzipFile("big.bin", &big));
    EXPECT_EQ(big.bytes.size(), 25600u);
    // Index 25599 is 99 * 256 + 255, the end of the last repeat. The cast matters where char is
    // signed and the byte would read as -1.
    EXPECT_EQ(static_cast<unsigned char>(big.bytes[25599]), 255);

    Collector none;
    EXPECT_FALSE(zip.unzipFile("missing", &none));
    EXPECT_EQ(none.begun, 0);

    // Neither out nor out/deep exists yet; extraction makes the missing folders.
    EXPECT_TRUE(zip.unzipFile("a.txt", dir + "/out/deep/a.txt"));
    EXPECT_EQ(zvtest::readFile(dir + "/out/deep/a.txt"), "alpha");
    // Extracting to a path makes the ZipFile its own delegate, in place of the collector set
    // before.
    EXPECT_EQ(zip.delegate(), &zip);
    EXPECT_FALSE(zip.unzipFile("missing", dir + "/out/missing"));
    EXPECT_FALSE(Exists(dir + "/out/missing"));
    EXPECT_EQ(ListFolder(dir + "/out/deep"), (std::vector<std::string>{"a.txt"}));
}

TEST_F(ZipFileTest, NewPathIsAnEmptyArchiveForWriting)
{
    ZipFile zip(dir + "/new.zip");
    EXPECT_TRUE(zip.info().isOpen());
    EXPECT_TRUE(zip.fileNamesInZip().empty());
    EXPECT_FALSE(zip.unzipFile("a", dir + "/a"));
    // Unpacking an archive with no members succeeds, while asking it for a named member fails.
    EXPECT_TRUE(zip.unzipContentsToDestination(dir + "/F"));

    // Folders missing above the archive itself are not made, unlike those above an extracted file,
    // so the open fails and later calls return false.
    ZipFile notThere(dir + "/no/such/folder/x.zip");
    EXPECT_FALSE(notThere.info().isOpen());
    EXPECT_FALSE(notThere.addNewFile("a"));
}

TEST_F(ZipFileTest, ExtractsContentsWithoutTheTopFolder)
{
    // The first folder of a name is dropped, so top/sub/b.txt lands at sub/b.txt, while `single`
    // has no folder and keeps its name. Case.txt and case.txt must each get their own bytes,
    // although unzipFile ignores ASCII case when it looks up a name.
    ASSERT_EQ(Python("A.make(DIR + '/in.zip', [('top/', b''), ('top/a.txt', b'A'), ('top/sub/', b''),\n"
                     "    ('top/sub/b.txt', b'B'), ('top/Case.txt', b'upper'), ('top/case.txt', b'lower'),\n"
                     "    ('single', b'S')])"),
              0)
        << pythonOutput;
    ZipFile zip(dir + "/in.zip");
    ASSERT_TRUE(zip.unzipContentsToDestination(dir + "/F"));
    EXPECT_EQ(zvtest::readFile(dir + "/F/a.txt"), "A");
    EXPECT_EQ(zvtest::readFile(dir + "/F/sub/b.txt"), "B");
    EXPECT_EQ(zvtest::readFile(dir + "/F/Case.txt"), "upper");
    EXPECT_EQ(zvtest::readFile(dir + "/F/case.txt"), "lower");
    EXPECT_EQ(zvtest::readFile(dir + "/F/single"), "S");
    EXPECT_EQ(ListFolder(dir + "/F"), (std::vector<std::string>{"Case.txt", "a.txt", "case.txt", "single", "sub"}));
}

// A member name that is not a safe relative path stops extraction at that
// member, with nothing written outside the destination.
TEST_F(ZipFileTest, RefusesMemberNamesThatLeaveTheDestination)
{
    // Covers parent steps in the middle and at the end, an absolute path, a backslash, a single
    // dot, an empty component and a drive letter. With the top folder dropped, "top/.." would
    // leave just "..".
    const char* evil[] = {"top/../../evil", "/abs", "top\\x", "top/./x", "top//x", "C:/x", "top/sub/..", "top/.."};
    for (const char* name : evil) {
        SCOPED_TRACE(name);
        // Two good members come before the bad one, to show how far extraction gets.
        ASSERT_EQ(Python(std::string("A.make(DIR + '/in.zip', [('top/a.txt', b'A'), ('top/sub/b.txt', b'B'), (r") +
                         Quote(name) + ", b'evil')])"),
                  0)
            << pythonOutput;
        {
            // The inner scope closes the archive before it is deleted and made again under the
            // same name.
            ZipFile zip(dir + "/in.zip");
            EXPECT_FALSE(zip.unzipContentsToDestination(dir + "/box/F"));
        }
        // Members extracted before the refusal stay; nothing is rolled back.
        EXPECT_EQ(zvtest::readFile(dir + "/box/F/sub/b.txt"), "B");
        // The extra box level catches escapes: "../x" from F would land in box, and "../../evil"
        // in `dir`, which is checked to be empty after the loop.
        EXPECT_EQ(ListFolder(dir + "/box"), (std::vector<std::string>{"F"}));
        EXPECT_EQ(ListFolder(dir + "/box/F"), (std::vector<std::string>{"a.txt", "sub"}));
        EXPECT_EQ(ListFolder(dir + "/box/F/sub"), (std::vector<std::string>{"b.txt"}));
        unlink((dir + "/in.zip").c_str());
        ASSERT_EQ(system(("rm -rf '" + dir + "/box'").c_str()), 0);
    }
    EXPECT_EQ(ListFolder(dir), (std::vector<std::string>{}));

    // A folder of the destination that is a link elsewhere is not followed.
    ASSERT_EQ(Python("A.make(DIR + '/in.zip', [('top/link/x.txt', b'X')])\n"
                     "os.makedirs(DIR + '/F'); os.makedirs(DIR + '/outside')\n"
                     "os.symlink(DIR + '/outside', DIR + '/F/link')"),
              0)
        << pythonOutput;
    // Without its top folder the member is link/x.txt, which through the link would be written as
    // outside/x.txt.
    ZipFile zip(dir + "/in.zip");
    EXPECT_FALSE(zip.unzipContentsToDestination(dir + "/F"));
    EXPECT_TRUE(ListFolder(dir + "/outside").empty());
}

TEST_F(ZipFileTest, FailedExtractionLeavesTheTargetAsItWas)
{
    // The CRC can be checked only after all 60000 bytes are inflated, so output may exist before
    // the failure is known. The old target must survive that.
    ASSERT_EQ(Python("data = os.urandom(3000) * 20\n"
                     "A.make(DIR + '/in.zip', [('a.bin', data)])\n"
                     "A.corrupt(DIR + '/in.zip', 0)"),
              0)
        << pythonOutput;
    WriteFileText(dir + "/target", "old");
    ZipFile zip(dir + "/in.zip");
    EXPECT_FALSE(zip.unzipFile("a.bin", dir + "/target"));
    EXPECT_EQ(zvtest::readFile(dir + "/target"), "old");
    EXPECT_EQ(ListFolder(dir), (std::vector<std::string>{"in.zip", "target"}));
    Collector collector;
    EXPECT_FALSE(zip.unzipFile("a.bin", &collector));
}

// A declared size above the limit is refused before anything is inflated; a
// member that inflates to more than it declares fails even when the CRC fits
// what was declared.
TEST_F(ZipFileTest, RefusesOversizedAndOverflowingMembers)
{
    ASSERT_EQ(Python("A.make(DIR + '/big.zip', [('big', bytes(2 << 20)), ('small', b'ok')])\n"
                     "data = b'0123456789' * 1000\n"
                     "A.make(DIR + '/lie.zip', [('lie', data)])\n"
                     "A.declare(DIR + '/lie.zip', 0, 100, A.crc_of(data[:100]))"),
              0)
        << pythonOutput;
    // The limit is a static setting shared with other tests, so it is put back below. The checks
    // in between are EXPECTs, which do not leave the test early and skip that.
    const uint64_t saved = ZipLimits::maxExtractedMemberSize();
    ZipLimits::setMaxExtractedMemberSize(1 << 20);
    {
        ZipFile zip(dir + "/big.zip");
        Collector collector;
        EXPECT_FALSE(zip.unzipFile("big", &collector));
        EXPECT_EQ(collector.begun, 0);
        EXPECT_TRUE(collector.bytes.empty());
        EXPECT_FALSE(zip.unzipFile("big", dir + "/big"));
        EXPECT_FALSE(Exists(dir + "/big"));
        // A refused member does not spoil the archive: the next one, within the limit of 1048576
        // bytes, still extracts.
        EXPECT_TRUE(zip.unzipFile("small", dir + "/small"));
    }
    ZipLimits::setMaxExtractedMemberSize(saved);

    ZipFile lie(dir + "/lie.zip");
    Collector collector;
    EXPECT_FALSE(lie.unzipFile("lie", &collector));
    // The delegate may be given bytes before the failure, but no more than the 100 declared.
    EXPECT_LE(collector.bytes.size(), 100u);
    EXPECT_FALSE(lie.unzipFile("lie", dir + "/lie"));
    EXPECT_FALSE(Exists(dir + "/lie"));
}

TEST_F(ZipFileTest, LongNamesListWhole)
{
    // 4 + 296 = 300 bytes, more than a 256-byte name buffer could hold.
    const std::string name = "top/" + std::string(296, 'n');
    ASSERT_EQ(Python("A.make(DIR + '/in.zip', [('top/' + 'n' * 296, b'long')])"), 0) << pythonOutput;
    ZipFile zip(dir + "/in.zip");
    EXPECT_EQ(zip.fileNamesInZip(), std::vector<std::string>{name});
    Collector collector;
    EXPECT_TRUE(zip.unzipFile(name, &collector));
    EXPECT_EQ(collector.bytes, "long");
}

// A member extracted, or an archive written, under a name near the file
// system's limit gets its temporary file beside it all the same, and the
// file made has the usual permissions of a new file (0666 less the umask).
TEST_F(ZipFileTest, LongTargetNamesAndNewFileMode)
{
    std::string name = "a";
    for (int i = 0; i < 80; ++i)
        name += "\xE6\x97\xA5";
    // 1 + 80 * 3 = 241 bytes so far, so 9 letters bring the name to 250. With the usual limit of
    // 255 that leaves 5 bytes for a temporary suffix, and cutting the name at any odd byte could
    // split a three-byte character.
    name += std::string(250 - name.size(), 'b');
    // A known mask makes the expected mode certain: 0666 without 022 is 0644.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(Python("A.make(DIR + '/in.zip', [('a.txt', b'alpha')])"), 0) << pythonOutput;
    ZipFile zip(dir + "/in.zip");
    EXPECT_TRUE(zip.unzipFile("a.txt", dir + "/out/" + name));
    EXPECT_EQ(zvtest::readFile(dir + "/out/" + name), "alpha");
    EXPECT_EQ(ListFolder(dir + "/out"), std::vector<std::string>{name});

    MiniZipWrapper wrapper;
    ::mkdir((dir + "/new").c_str(), 0755);
    ASSERT_TRUE(wrapper.createZipFile(dir + "/new/" + name));
    EXPECT_TRUE(wrapper.addFile("x", Bytes("x")));
    EXPECT_TRUE(wrapper.closeZipFile2());
    EXPECT_EQ(ListFolder(dir + "/new"), std::vector<std::string>{name});
    for (const std::string& made : {dir + "/out/" + name, dir + "/new/" + name}) {
        struct stat st;
        ASSERT_EQ(::stat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << made;
    }
    ::umask(mask);
}

}  // namespace zip_file_test
