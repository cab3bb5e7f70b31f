/*
 * Exercises ZVZipArchive from reading parts by name to writing a changed package. Changes are
 * recorded under paths inside the object's working folder, as files or as bytes already
 * compressed. Then either CopyZipToTemp, UpdateTempZip and MoveTempZipToDest run in that order, or
 * UpdateIntoDest does the work in one call. The FILE handles stay with the test, which closes them
 * itself. Failures are compared as numbers through codeOf, and several tests look at the disk to
 * see that the working folder and the temporary archive appear and vanish when they should.
 */
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/package/Relationships_Generator.h"
#include "foundation/package/Relationships_Writer.h"
#include "foundation/package/ZVZipArchive.h"
#include "foundation/xml/BaseWriter.h"
#include "foundation/zip/MemberCopy.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/package/tests/PackageTestSupport.h"
#include "foundation/zip/ZipListing.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/tests/ZipTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

namespace zvzip_archive_test {

using ORX::zvstring;
using ORX::OfficeOpenXML::ZVZipArchive;
using ziptest::zv;

namespace {

std::string readAll(ORX::minizip::ZipInputStream* in)
{
    std::string out;
    unsigned char buf[256];
    int32_t n;
    // A result of zero or less ends the loop, so a read that stops early shows up as text that is
    // too short. The stream stays with the caller.
    while ((n = in->ReadBytes(buf, sizeof buf)) > 0)
        out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    return out;
}

std::string utf8(const zvstring& s)
{
    return ORX::ToUtf8(s);
}

bool exists(const zvstring& path)
{
    // F_OK asks for existence alone, so this works for folders and files alike. A symbolic link is
    // followed, and one without a target counts as absent.
    return ::access(utf8(path).c_str(), F_OK) == 0;
}

// Writes a part file into the working folder, as the package's part writers do.
zvstring writePart(const ZVZipArchive& zip, const std::string& name, const std::string& bytes)
{
    // The working folder path ends in "/", so the part name is appended without a separator.
    zvstring full = zip.WorkingFolderPath() + zv(name);
    std::string path = utf8(full);
    // The working folder itself is not there until a part is written, so the path is created up to
    // the last slash: for "word/document.xml" that is the working folder and "word" in it.
    ORX::CreateFolder(ORX::FromUtf8(path.substr(0, path.rfind('/'))), true);
    ziptest::writeFile(path, bytes);
    return full;
}

// Makes a package in a scratch folder and holds it open for reading. The destructor body closes
// the file before the folder member is destroyed.
struct PackageFile
{
    ziptest::ScratchFolder folder;
    // Uses folder, so folder must stay declared above it: members are initialized in the order of
    // declaration.
    std::string path = folder.path + "/in.docx";
    FILE* f = nullptr;
    explicit PackageFile(bool slashMember = false)
    {
        packagetest::makePackage(path, slashMember);
        // An ASSERT inside makePackage leaves only that function, so after a failed script the
        // constructor still gets here and f becomes null. That is why some tests check f first.
        f = std::fopen(path.c_str(), "rb");
    }
    ~PackageFile()
    {
        if (f)
            std::fclose(f);
    }
};

TEST(ZVZipArchive, ReadsPartsByNameWithOneLeadingSlashIgnored)
{
    PackageFile pkg(true);
    ASSERT_NE(pkg.f, nullptr);
    ZVZipArchive zip;
    zip.InitReading(pkg.f);

    // The returned stream belongs to the caller, and a null pointer means that there is no such
    // part.
    std::unique_ptr<ORX::minizip::ZipInputStream> a(zip.getReaderStream(zv("word/document.xml"), false));
    ASSERT_TRUE(a);
    std::string plain = readAll(a.get());
    // A stream on the reader's main handle is deleted before the next is opened.
    a.reset();
    a.reset(zip.getReaderStream(zv("/word/document.xml"), false));
    ASSERT_TRUE(a);
    EXPECT_EQ(readAll(a.get()), plain);
    EXPECT_NE(plain.find("Hello"), std::string::npos);
    // The size is that of the unpacked content, so it equals the number of bytes read from the
    // stream.
    EXPECT_EQ(zip.getSize(zv("/word/document.xml")), plain.size());
    EXPECT_EQ(zip.getSize(zv("media/a.png")), 72u);

    // Only one "/" goes: "//lead.xml" is the member "/lead.xml"; "/lead.xml" is "lead.xml".
    a.reset();
    a.reset(zip.getReaderStream(zv("//lead.xml"), false));
    ASSERT_TRUE(a);
    EXPECT_EQ(readAll(a.get()), "<lead/>");
    EXPECT_EQ(zip.getReaderStream(zv("/lead.xml"), false), nullptr);

    // Missing parts are no error; lookups are case-sensitive.
    for (const char* missing : {"word/Document.xml", "nothing", "", "/"})
    {
        // With its one leading slash taken off, "/" is the empty name, so the last two entries ask
        // for the same thing.
        EXPECT_EQ(zip.getReaderStream(zv(missing), false), nullptr) << missing;
        EXPECT_EQ(zip.getSize(zv(missing)), 0u) << missing;
    }

    // A stream with a handle of its own stays readable while others are read.
    a.reset();
    std::unique_ptr<ORX::minizip::ZipInputStream> own(zip.getReaderStream(zv("docProps/app.xml"), true));
    a.reset(zip.getReaderStream(zv("_rels/.rels"), false));
    // The stream was opened before the one on _rels/.rels and is read after it. Sharing the main
    // handle would have moved its position.
    EXPECT_NE(readAll(own.get()).find("Python"), std::string::npos);
    own.reset();
    zip.Finish();
    zip.Finish(); // nothing left to close
}

TEST(ZVZipArchive, InitReadingFailuresAreMinus20AndReplacingAReaderIsClean)
{
    ziptest::ScratchFolder scratch;
    std::string notZip = scratch.path + "/not.zip";
    ziptest::writeFile(notZip, "this is no zip archive at all, just text");
    FILE* f = std::fopen(notZip.c_str(), "rb");
    // One object goes through the whole sequence: two failed openings must leave it without a
    // package, which gives 1003, and still able to take a good one afterwards.
    ZVZipArchive zip;
    EXPECT_EQ(codeOf([&] { zip.InitReading(f); }), -20);
    EXPECT_EQ(codeOf([&] { zip.InitReading(nullptr); }), -20);
    std::fclose(f);
    // No package open: a clear error, not a crash.
    EXPECT_EQ(codeOf([&] { zip.getReaderStream(zv("x"), false); }), 1003);
    EXPECT_EQ(codeOf([&] { zip.getSize(zv("x")); }), 1003);

    PackageFile one, two;
    zip.InitReading(one.f);
    zip.InitReading(two.f); // the first reader is deleted (the sanitizer sees a leak otherwise)
    std::unique_ptr<ORX::minizip::ZipInputStream> in(zip.getReaderStream(zv("_rels/.rels"), false));
    EXPECT_TRUE(in);
}

TEST(ZVZipArchive, EveryObjectHasItsOwnNamesAndCreatesNothingUntilWritten)
{
    ZVZipArchive a, b;
    // Both objects are alive at the same time, so equal names would make them overwrite each
    // other's files.
    EXPECT_NE(a.WorkingFolderPath(), b.WorkingFolderPath());
    EXPECT_NE(a.TempZipPath(), b.TempZipPath());
    const std::string dir = ORX::TemporaryFolder() + "/";
    for (const ZVZipArchive* z : {&a, &b})
    {
        std::string folder = utf8(z->WorkingFolderPath());
        EXPECT_EQ(folder.compare(0, dir.size(), dir), 0) << folder;
        // Callers append part names directly to this path, so the trailing slash is part of the
        // contract.
        EXPECT_EQ(folder.back(), '/');
        EXPECT_NE(folder.find("Base.Path"), std::string::npos);
        EXPECT_NE(utf8(z->TempZipPath()).find("temp.zv.zip"), std::string::npos);
        // Up to here the names are text only. An object that is never used to write leaves nothing
        // on the disk to remove.
        EXPECT_FALSE(exists(z->WorkingFolderPath()));
        EXPECT_FALSE(exists(z->TempZipPath()));
    }
}

TEST(ZVZipArchive, SaveReplacesAddsAndDeletesThenAppendsToTheDestination)
{
    PackageFile pkg;
    ziptest::ScratchFolder expected; // the new parts' bytes, for the Python check
    std::string out = pkg.folder.path + "/out.docx";
    {
        ZVZipArchive zip;
        zip.CopyZipToTemp(pkg.f);
        EXPECT_EQ(std::fgetc(pkg.f), EOF); // the source is left open at its end
        // Opens the package on the handle that the copy has just left at its end, so reading must
        // not depend on the current position.
        zip.InitReading(pkg.f);
        EXPECT_EQ(zip.getSize(zv("docProps/app.xml")) > 0, true);

        const std::string doc = "<w:document xmlns:w=\"urn:w\">new</w:document>";
        // Eight signature bytes and 100 filler bytes, 108 in all. The carriage return and line
        // feeds in the signature would show any text conversion on the way.
        const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'b');
        // Replacing and adding use the same call. word/document.xml is a member of the package
        // already and is replaced, media/b.png is not and is added.
        zip.UpdateTempFile(writePart(zip, "word/document.xml", doc));
        zip.UpdateTempFile(writePart(zip, "media/b.png", png));
        // A deletion is named by its working folder path as well, although no file was ever
        // written there.
        zip.DeleteFromTempFile(zip.WorkingFolderPath() + zv("docProps/app.xml"));
        zip.UpdateTempZip();
        // A successful update consumes the recorded changes and removes the working folder, so a
        // later update starts from nothing.
        EXPECT_TRUE(zip.UpdatedList().empty());
        EXPECT_TRUE(zip.DeletedList().empty());
        EXPECT_FALSE(exists(zip.WorkingFolderPath()));

        // The destination is written from its current position.
        FILE* dest = std::fopen(out.c_str(), "wb");
        ASSERT_EQ(std::fwrite("HEAD", 1, 4, dest), 4u);
        zip.MoveTempZipToDest(dest);
        EXPECT_EQ(std::ftell(dest) > 4, true);
        // The result is checked because buffered bytes may reach the disk only now, and a failure
        // then would otherwise go unnoticed.
        ASSERT_EQ(std::fclose(dest), 0);
        EXPECT_FALSE(exists(zip.TempZipPath()));

        // The check script compares new members with files of the same name.
        ORX::CreateFolder(ORX::FromUtf8(expected.path + "/word"), true);
        ORX::CreateFolder(ORX::FromUtf8(expected.path + "/media"), true);
        ziptest::writeFile(expected.path + "/word/document.xml", doc);
        ziptest::writeFile(expected.path + "/media/b.png", png);
    }
    std::string bytes = ziptest::readFile(out);
    ASSERT_EQ(bytes.compare(0, 4, "HEAD"), 0);
    std::string zipOnly = pkg.folder.path + "/zip-only.docx";
    // Cuts off the four bytes of "HEAD", so the script gets a file that begins with the archive
    // itself.
    ziptest::writeFile(zipOnly, bytes.substr(4));
    int status = -1;
    std::string report = ziptest::run({ZV_PYTHON, ziptest::scriptPath("check_rewrite.py"), pkg.path,
                                       zipOnly, expected.path, "--replaced", "word/document.xml",
                                       "--added", "media/b.png", "--deleted", "docProps/app.xml"},
                                      &status);
    EXPECT_EQ(status, 0) << report;
}

// A part compressed as it was written goes into the archive from its
// prepared bytes alone: the same bytes as the writer's file, with no working
// folder made at all (a part of many runs, one of them a text longer than a
// run). A file written afterwards at that path replaces them.
TEST(ZVZipArchive, PreparedPartsNeedNoFileAndALaterFileReplacesThem)
{
    PackageFile pkg;
    ORX::OfficeOpenXML::MsoxRelationshipList list;
    list.AddRelationship(zv("urn:type/a"), zv("a.xml"));
    list.AddRelationship(zv("urn:type/b"), zv("b&c.xml"));
    for (int i = 0; i < 3000; ++i)
        list.AddRelationship(zv("urn:type/n"), zv(("n" + std::to_string(i) + ".xml").c_str()));
    list.AddRelationship(zv("urn:type/long"), zv((std::string(40000, 'x') + ".xml").c_str()));
    // Each pass gets a new writer with its own generator, all over the same list. The list must
    // not change between passes, or the outputs could not be compared.
    const auto newWriter = [&list] {
        return std::unique_ptr<OOXml::Rels::Relationships_Writer>(new OOXml::Rels::Relationships_Writer(
            new OOXml::Rels::Relationships_Generator(&list)));
    };
    ziptest::ScratchFolder files;
    const std::string asFile = files.path + "/written.rels";
    ORX::OfficeOpenXML::XmlBaseWriter(zv(asFile)).Write(*newWriter());
    const std::string expected = ziptest::readFile(asFile);
    ASSERT_NE(expected.find("b&amp;c.xml"), std::string::npos);

    ZVZipArchive zip;
    zip.CopyZipToTemp(pkg.f);
    const zvstring part = zip.WorkingFolderPath() + zv("word/_rels/document.xml.rels");
    zip.UpdateTempFile(part, ORX::minizip::CompressXmlPart(*newWriter()));
    zip.UpdateTempFile(zip.WorkingFolderPath() + zv("new.xml"), ORX::minizip::CompressXmlPart(*newWriter()));
    // Both parts are recorded by now, yet the folder is still absent: prepared bytes are held
    // without a file.
    EXPECT_FALSE(exists(zip.WorkingFolderPath()));
    zip.UpdateTempZip();
    // Opens the temporary archive anew on each call, since an update rewrites it. The inner block
    // destroys stream and reader before the file under them is closed, and "(none)" tells a
    // missing member from an empty one.
    const auto member = [&zip](const char* name) {
        FILE* f = std::fopen(utf8(zip.TempZipPath()).c_str(), "rb");
        std::string bytes;
        {
            ORX::minizip::ZipReader reader(f);
            std::unique_ptr<ORX::minizip::ZipInputStream> in(reader.OpenMember(zv(name), false));
            bytes = in ? readAll(in.get()) : "(none)";
        }
        std::fclose(f);
        return bytes;
    };
    // Guards the test itself: a much shorter reference would no longer cover a part that is
    // compressed in many runs.
    ASSERT_GT(expected.size(), std::size_t(200000));
    // EXPECT_TRUE on the comparison keeps a failure from printing both texts of more than 200000
    // bytes.
    EXPECT_TRUE(member("word/_rels/document.xml.rels") == expected);
    EXPECT_TRUE(member("new.xml") == expected);
    EXPECT_EQ(member("media/a.png").size(), 72u);

    zip.UpdateTempFile(part, ORX::minizip::CompressXmlPart(*newWriter()));
    // The same path is recorded twice before one update, first as prepared bytes and then as a
    // file. The later record counts, so the member holds "<later/>".
    zip.UpdateTempFile(writePart(zip, "word/_rels/document.xml.rels", "<later/>"));
    zip.UpdateTempZip();
    EXPECT_EQ(member("word/_rels/document.xml.rels"), "<later/>");
    // One member of that name: the part written twice is not listed twice.
    FILE* f = std::fopen(utf8(zip.TempZipPath()).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    size_t named = 0;
    for (const ORX::minizip::ZipListEntry& entry : ORX::minizip::ListZipArchive(f))
        named += entry.name == "word/_rels/document.xml.rels" ? 1 : 0;
    std::fclose(f);
    EXPECT_EQ(named, 1u);
    EXPECT_FALSE(exists(zip.WorkingFolderPath()));
}

// The same changes recorded on a package: a part replaced from its file, a
// long part added from bytes compressed as they were written, one removed.
void recordChanges(ZVZipArchive& zip, const std::string& longPart)
{
    zip.UpdateTempFile(writePart(zip, "word/document.xml", "<w:document>new</w:document>"));
    ORX::minizip::MemberCompressor compressor;
    compressor.Add(longPart.data(), longPart.size());
    // Finish comes after the last Add and hands over the compressed bytes, which are recorded in
    // place of a file.
    zip.UpdateTempFile(zip.WorkingFolderPath() + zv("added/long.xml"), compressor.Finish());
    zip.DeleteFromTempFile(zip.WorkingFolderPath() + zv("media/a.png"));
}

std::string streamBytes(FILE* f)
{
    // A C stream may not go from writing to reading without a flush or a repositioning. The rewind
    // also makes the result include bytes that stood before the archive.
    std::fflush(f);
    std::rewind(f);
    std::string bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    return bytes;
}

// Writing the package straight into the destination gives the bytes the way
// through the working copy gives: into a new file (written directly), after
// bytes already in the destination and from a source that is no file (both
// through the working copy). The long part reads back whole.
TEST(ZVZipArchive, UpdateIntoDestWritesWhatTheWorkingCopyGives)
{
    // Both ways stand for one save time: the two ways run at different times.
    const zvtest::FixedSaveTime fixed;
    PackageFile pkg;
    ASSERT_NE(pkg.f, nullptr);
    const std::string packageBytes = ziptest::readFile(pkg.path);
    std::string longPart;
    // Makes the part at least five bytes longer than two pieces, so it needs a third. The cell
    // values vary with the row: row 28 holds 28 * 37 % 1009 = 1036 % 1009 = 27.
    for (int i = 0; longPart.size() < 2 * ORX::minizip::MemberCompressor::kPieceBytes + 5; ++i)
        longPart += "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 37 % 1009) + "</v></c></row>";
    struct Case
    {
        const char* what;
        bool memorySource;
        const char* before;  // already in the destination
    } cases[] = {
        {"a new file", false, ""},
        {"after other bytes", false, "prefix"},
        {"a source in memory", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string written[2];
        // Pass 0 goes through the working copy and pass 1 straight to the destination. The index
        // also selects the slot in written.
        for (int direct = 0; direct < 2; ++direct)
        {
            // fmemopen gives a stream with no file behind it, which is the case that needs the
            // working copy. The stream is opened for reading, so the const_cast leads to no write.
            FILE* source = c.memorySource ? fmemopen(const_cast<char*>(packageBytes.data()), packageBytes.size(), "rb")
                                          : std::fopen(pkg.path.c_str(), "rb");
            ASSERT_NE(source, nullptr);
            FILE* out = std::tmpfile();
            ASSERT_NE(out, nullptr);
            // Leaves the position behind the text, at 6 for "prefix", and the archive has to start
            // there.
            std::fputs(c.before, out);
            {
                ZVZipArchive zip;
                // The changes are recorded before the object has seen any source, so recording
                // must not need an open package.
                recordChanges(zip, longPart);
                if (direct)
                    zip.UpdateIntoDest(source, out);
                else
                {
                    zip.CopyZipToTemp(source);
                    zip.UpdateTempZip();
                    zip.MoveTempZipToDest(out);
                }
                // Checked while the object is still alive, so it is the update or the move that
                // cleaned up and not the destructor.
                EXPECT_FALSE(exists(zip.WorkingFolderPath()));
                EXPECT_FALSE(exists(zip.TempZipPath()));
            }
            written[direct] = streamBytes(out);
            std::fclose(out);
            std::fclose(source);
        }
        EXPECT_TRUE(written[0] == written[1]);
    }

    // The loop only shows that both ways agree. This run looks at the content: the long part is
    // complete and the deleted member is gone, which GetMemberInfo reports as 27649.
    FILE* out = std::tmpfile();
    {
        ZVZipArchive zip;
        recordChanges(zip, longPart);
        zip.UpdateIntoDest(pkg.f, out);
    }
    std::rewind(out);
    {
        ORX::minizip::ZipReader reader(out);
        std::unique_ptr<ORX::minizip::ZipInputStream> in(reader.OpenMember(zv("added/long.xml"), false));
        ASSERT_TRUE(in);
        EXPECT_TRUE(readAll(in.get()) == longPart);
        EXPECT_EQ(codeOf([&] { reader.GetMemberInfo(zv("media/a.png")); }), 27649);
    }
    std::fclose(out);
}

TEST(ZVZipArchive, UpdateWithNothingWrittenRewritesAndThrows1)
{
    PackageFile pkg;
    ZVZipArchive zip;
    zip.CopyZipToTemp(pkg.f);
    std::string before = ziptest::readFile(utf8(zip.TempZipPath()));
    // The exception does not mean that nothing happened: the archive is rewritten first, as the
    // comparison below shows, and its members can still be read.
    EXPECT_EQ(codeOf([&] { zip.UpdateTempZip(); }), 1);
    std::string after = ziptest::readFile(utf8(zip.TempZipPath()));
    EXPECT_NE(after, before); // rewritten by minizip, members carried over
    FILE* f = std::fopen(utf8(zip.TempZipPath()).c_str(), "rb");
    {
        ORX::minizip::ZipReader reader(f);
        EXPECT_EQ(reader.GetMemberInfo(zv("media/a.png")).uncompressedSize, 72u);
    }
    std::fclose(f);
}

TEST(ZVZipArchive, WorkingPathsMustStayInsideTheWorkingFolder)
{
    ZVZipArchive zip;
    const zvstring w = zip.WorkingFolderPath();
    zvstring withNul = w + zv("a");
    // zv takes its text from a literal, which would end at a null character, so the null is pushed
    // on its own.
    withNul.push_back(0);
    withNul += zv("b");
    struct Case { zvstring path; bool ok; };
    // A segment is refused when it is empty or exactly "." or "..", so "a/.b/..c/x" passes with
    // its dots as parts of names. "word/./x" fails although it would stay inside the folder.
    const Case cases[] = {
        {w + zv("word/document.xml"), true},
        {w + zv("[Content_Types].xml"), true},
        {w + zv("_rels/.rels"), true},
        {w + zv("a/.b/..c/x"), true},
        {w, false},
        {w + zv("../x"), false},
        {w + zv("../../x"), false},
        {w + zv("word/../../x"), false},
        {w + zv("word/./x"), false},
        {w + zv("word//x"), false},
        {w + zv("/etc/x"), false},
        {w + zv("word/"), false},
        {w + zv("word/.."), false},
        {w + zv("word\\..\\x"), false},
        {withNul, false},
        {zv("/etc/passwd"), false},
        {zv("word/document.xml"), false},
        {w.substr(0, w.size() - 1) + zv("x/y"), false}, // a sibling of the working folder
    };
    for (const Case& c : cases)
    {
        // None of these files exists. Acceptance depends on the path text alone, and a missing
        // file matters only at the update.
        EXPECT_EQ(codeOf([&] { zip.UpdateTempFile(c.path); }), c.ok ? 0 : 1)
            << std::string(c.path.begin(), c.path.end());
    }
    // Four of the cases are marked as accepted, so a refused path leaves no entry behind.
    EXPECT_EQ(zip.UpdatedList().size(), 4u);
}

TEST(ZVZipArchive, TemporaryArchiveFromBytesAndItsFailures)
{
    ZVZipArchive zip;
    const std::string bytes = "PK template bytes";
    std::string path = zip.CopyBufferToTemp(bytes.data(), bytes.size());
    EXPECT_EQ(path, utf8(zip.TempZipPath()));
    EXPECT_EQ(ziptest::readFile(path), bytes);
    // A second call replaces this object's own copy.
    zip.CopyBufferToTemp("xy", 2);
    // The second text is shorter on purpose: bytes left over from the 17 of the first would show
    // up here.
    EXPECT_EQ(ziptest::readFile(path), "xy");

    // A link planted at the name is never written through: -23.
    ziptest::ScratchFolder scratch;
    std::string victim = scratch.path + "/victim";
    ZVZipArchive other;
    // The link's target does not exist, so opening the name in the ordinary way would create it.
    // Its absence is checked after both ways of making a temporary archive have been tried.
    ASSERT_EQ(::symlink(victim.c_str(), utf8(other.TempZipPath()).c_str()), 0);
    EXPECT_EQ(codeOf([&] { other.CopyBufferToTemp("x", 1); }), -23);
    PackageFile pkg;
    EXPECT_EQ(codeOf([&] { other.CopyZipToTemp(pkg.f); }), -23);
    EXPECT_FALSE(exists(ORX::FromUtf8(victim)));
    ::unlink(utf8(other.TempZipPath()).c_str());

    // No temporary archive: -1; a destination that cannot take the bytes: 1.
    ZVZipArchive none;
    FILE* sink = std::fopen("/dev/null", "wb");
    EXPECT_EQ(codeOf([&] { none.MoveTempZipToDest(sink); }), -1);
    std::fclose(sink);
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // zip still holds the two bytes "xy". Writes to /dev/full fail for lack of space, but so few
    // bytes can wait in the stream's buffer, so code 1 shows that the failure is noticed within
    // the call.
    EXPECT_EQ(codeOf([&] { zip.MoveTempZipToDest(full); }), 1);
    std::fclose(full);
}

TEST(ZVZipArchive, CopyFileCopiesFromTheStartAndChecksWrites)
{
    ziptest::ScratchFolder scratch;
    std::string src = scratch.path + "/src", dst = scratch.path + "/dst";
    std::string bytes;
    // The values run through all 256 bytes, since 7 and 256 share no factor: i = 37 gives 259,
    // stored as 3. Null bytes and line ends are therefore among them.
    for (int i = 0; i < 10000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    ziptest::writeFile(src, bytes);
    FILE* in = std::fopen(src.c_str(), "rb");
    // Puts the source in the middle. A copy from the current position would have 5000 bytes
    // instead of 10000.
    std::fseek(in, 5000, SEEK_SET);
    FILE* out = std::fopen(dst.c_str(), "wb");
    ZVZipArchive::CopyFile(in, out);
    std::fclose(out);
    EXPECT_EQ(ziptest::readFile(dst), bytes);

    FILE* full = std::fopen("/dev/full", "wb");
    // The first copy left the source at its end. The write error can arise only because the copy
    // starts from the beginning again and has bytes to write.
    EXPECT_EQ(codeOf([&] { ZVZipArchive::CopyFile(in, full); }), 1);
    std::fclose(full);
    std::fclose(in);

    // A source that cannot be read from its start.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A pipe cannot be repositioned, so going to its start fails. The write end is closed at once,
    // so a read would meet the end of the data instead of waiting.
    FILE* pipeIn = ::fdopen(fds[0], "rb");
    ::close(fds[1]);
    FILE* sink = std::fopen("/dev/null", "wb");
    EXPECT_EQ(codeOf([&] { ZVZipArchive::CopyFile(pipeIn, sink); }), 1);
    std::fclose(sink);
    std::fclose(pipeIn);
}

TEST(ZVZipArchive, WhatAnObjectMadeGoesWithItAlsoAfterAFailure)
{
    std::vector<std::string> before = packagetest::temporaryEntries();
    PackageFile pkg;
    // Kept outside the block, because the object that knows these names is gone when they are
    // checked.
    zvstring folder, temp;
    {
        ZVZipArchive zip;
        folder = zip.WorkingFolderPath();
        temp = zip.TempZipPath();
        zip.CopyZipToTemp(pkg.f);
        writePart(zip, "word/document.xml", "<x/>");
        zip.UpdateTempFile(zip.WorkingFolderPath() + zv("word/document.xml"));
        // Recording a path without a file succeeds. The missing file is found only when the update
        // tries to pack it.
        zip.UpdateTempFile(zip.WorkingFolderPath() + zv("missing.xml")); // the update fails on it
        EXPECT_EQ(codeOf([&] { zip.UpdateTempZip(); }), 27651);
        // After the failed update both are still on the disk, so their absence below is the work
        // of the destructor.
        EXPECT_TRUE(exists(folder));
        EXPECT_TRUE(exists(temp));
    }
    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(exists(temp));
    // Compares the whole folder with its state at the start, which also catches leftovers under
    // names the test does not know.
    EXPECT_EQ(packagetest::temporaryEntries(), before);
}

} // namespace

}  // namespace zvzip_archive_test
