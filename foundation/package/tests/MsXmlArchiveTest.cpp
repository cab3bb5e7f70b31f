/*
 * Runs MsXmlArchive against small packages made by a Python script and checks the result twice,
 * through its own tables and lists and through Python scripts that read the same archive. A save
 * goes through one chain: copy the source to a temporary zip, read the package parts, write or
 * delete parts under the working folder, update the temporary zip and move it to the destination.
 * The relationship and content type tables are edited in memory, so they have to be written out
 * before the update. Other tests use an archive with no source to check which paths are recorded,
 * which are refused and how relative targets resolve. Failures are compared as the numeric codes
 * that codeOf takes from the call, 0 where nothing was thrown.
 */
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/package/PackageCommands.h"
#include "foundation/package/tests/PackageTestSupport.h"
#include "foundation/zip/tests/ZipTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace ms_xml_archive_test {

using ORX::zvstring;
using ORX::OfficeOpenXML::MsXmlArchive;
using ORX::OfficeOpenXML::MsoxRelationshipList;
using ziptest::zv;

namespace {

// Fills a relationship list with one entry, since WriteRelsFile does nothing for an empty list.
const char* const kExtProps = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";

std::string utf8(const zvstring& s)
{
    return ORX::ToUtf8(s);
}

// F_OK asks only whether the path is there, so this answers for folders and files alike.
bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// A package made by script in its own scratch folder and held open for reading. The tests declare
// their archive after it, so the archive is destroyed before the file it reads from is closed.
struct Package
{
    // Must stay the first member: path is built from it, and members are initialised in the order
    // of declaration.
    ziptest::ScratchFolder folder;
    std::string path = folder.path + "/in.docx";
    FILE* f = nullptr;
    explicit Package(const char* variant = nullptr)
    {
        std::vector<std::string> argv = {ZV_PYTHON, packagetest::scriptPath("make_package.py"), path};
        if (variant)
        {
            argv.push_back("--variant");
            argv.push_back(variant);
        }
        // Starts at -1 so that a run which never sets the status cannot pass for exit code 0.
        int status = -1;
        std::string out = ziptest::run(argv, &status);
        // EXPECT does not stop the constructor, so f can still be null after a failed script; the
        // destructor checks for that.
        EXPECT_EQ(status, 0) << out;
        f = std::fopen(path.c_str(), "rb");
    }
    ~Package()
    {
        if (f)
            std::fclose(f);
    }
};

// The expected text: what an independent reader makes of the package. The tests compare it with
// listing() as one whole string, so order and separators count as well as content.
std::string pythonListing(const std::string& path)
{
    int status = -1;
    std::string out = ziptest::run({ZV_PYTHON, packagetest::scriptPath("read_package.py"), path}, &status);
    EXPECT_EQ(status, 0) << out;
    return out;
}

std::string listing(const std::string& path)
{
    // Opens the file a second time, which leaves the position of a handle the test already holds
    // untouched.
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string out = ORX::OfficeOpenXML::ListPackage(f);
    std::fclose(f);
    return out;
}

TEST(MsXmlArchive, OpensAPackageAsPythonReadsIt)
{
    Package pkg;
    EXPECT_EQ(listing(pkg.path), pythonListing(pkg.path));

    MsXmlArchive package;
    package.InitReading(pkg.f);
    EXPECT_EQ(package.m_packageRelationships.size(), 3u);
    EXPECT_EQ(package.m_contentTypes.defaults.size(), 3u);
    EXPECT_EQ(package.m_contentTypes.overrides.size(), 2u);
    // Reading again appends; the counter stands above every number read.
    package.ReadRelsFile(zv("/_rels/.rels"), package.m_packageRelationships);
    // The same three relationships are added again without a check for ids already present: 3 + 3
    // = 6.
    EXPECT_EQ(package.m_packageRelationships.size(), 6u);
    // The highest number read is 4, so the next is 5; reading the same ids twice does not move it
    // further.
    EXPECT_EQ(package.m_packageRelationships.previewNextID(), 5);
    package.ReadRelsFile(zv("word/_rels/document.xml.rels"), package.m_packageRelationships);
    // This read adds nothing and does not throw, so the list stays at 6.
    EXPECT_EQ(package.m_packageRelationships.size(), 6u);
}

TEST(MsXmlArchive, MissingPackagePartsAreEmptyTables)
{
    for (const char* variant : {"no-rels", "no-parts"})
    {
        Package pkg(variant);
        MsXmlArchive package;
        package.InitReading(pkg.f);
        EXPECT_TRUE(package.m_packageRelationships.empty()) << variant;
        // The defaults must be empty for "no-parts" and filled for "no-rels": the lack of
        // relationships does not keep the content types from being read.
        EXPECT_EQ(package.m_contentTypes.defaults.empty(), std::string(variant) == "no-parts") << variant;
        EXPECT_EQ(listing(pkg.path), pythonListing(pkg.path)) << variant;
    }
}

TEST(MsXmlArchive, MalformedPackagePartsThrowTheirCodes)
{
    struct Case { const char* variant; int32_t code; };
    for (const Case& c : {Case{"bad-xml", 1}, Case{"default-no-type", -1}, Case{"truncated", -20}})
    {
        Package pkg(c.variant);
        MsXmlArchive package;
        // The three kinds of damage keep distinct codes, so a caller can tell them apart.
        EXPECT_EQ(codeOf([&] { package.InitReading(pkg.f); }), c.code) << c.variant;
    }
    // What was read before the bad element stays.
    Package pkg("default-no-type");
    // InitReading does not roll back: after the throw the archive still holds the override and the
    // three relationships it had taken in.
    MsXmlArchive package;
    EXPECT_EQ(codeOf([&] { package.InitReading(pkg.f); }), -1);
    EXPECT_EQ(package.m_contentTypes.overrides.count(zv("/word/document.xml")), 1u);
    EXPECT_EQ(package.m_packageRelationships.size(), 3u);
}

// The save of a filter: replace a part, add a picture, drop a part through its
// relationship, write the package parts, update and copy out. Python then
// checks the archive member by member.
TEST(MsXmlArchive, SaveIsCheckedByPython)
{
    Package pkg;
    ziptest::ScratchFolder written; // copies of the part files, for the check
    std::string out = pkg.folder.path + "/out.docx";
    {
        MsXmlArchive package;
        package.CopyZipToTemp(pkg.f);
        package.InitReading(pkg.f);
        // Part names are appended to this path directly, so it has to end with a separator.
        const zvstring w = package.WorkingFolderPath();

        const std::string doc = "<?xml version=\"1.0\"?><w:document xmlns:w=\"urn:w\">changed</w:document>";
        const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, 'p');
        package.WriteFile(w + zv("word/document.xml"), doc.data(), static_cast<int>(doc.size()));
        package.WriteFile(w + zv("media/b.png"), png.data(), static_cast<int>(png.size()));
        // Overrides name a part with a leading slash, while the path given to WriteFile has none
        // after the working folder.
        EXPECT_TRUE(package.InsertOverride(zv("/media/b.png"), zv("image/png")));
        // Takes the relationship out of the list and records its target, docProps/app.xml, as
        // deleted. The override is a separate table and needs its own call, and both must come
        // before the two package parts are written.
        ASSERT_TRUE(package.DeleteFileById(zv("rId3"), package.m_packageRelationships, w));
        // The argument is the part name, not a content type.
        EXPECT_TRUE(package.DeleteOverrideByContentType(zv("/docProps/app.xml")));
        package.WriteRelsFile(w + zv("_rels/.rels"), package.m_packageRelationships);
        package.WriteContentTypesFile();

        // Copied while the archive object lives, because the check runs after the block has ended
        // and needs the bytes that were written.
        std::filesystem::copy(utf8(w), written.path, std::filesystem::copy_options::recursive);
        package.UpdateTempZip();
        FILE* dest = std::fopen(out.c_str(), "wb");
        package.MoveTempZipToDest(dest);
        // The destination stays open after the move and belongs to the caller. Closing it flushes
        // the last bytes, which Python must find when it reads the file.
        ASSERT_EQ(std::fclose(dest), 0);
    }
    int status = -1;
    // Each member expected to differ is named with its kind of change.
    std::string report = ziptest::run(
        {ZV_PYTHON, ziptest::scriptPath("check_rewrite.py"), pkg.path, out, written.path, "--replaced",
         "[Content_Types].xml", "--replaced", "_rels/.rels", "--replaced", "word/document.xml", "--added",
         "media/b.png", "--deleted", "docProps/app.xml"},
        &status);
    EXPECT_EQ(status, 0) << report;
    std::string expected = pythonListing(pkg.path);
    std::string after = pythonListing(out);
    EXPECT_EQ(after, listing(out));
    EXPECT_EQ(after.find("docProps/app.xml"), std::string::npos);
    EXPECT_NE(after.find("override\t/media/b.png\timage/png\n"), std::string::npos);
    // rId4 keeps its number after rId3 is deleted; a save does not renumber, as parts refer to
    // these ids.
    EXPECT_NE(after.find("rel\trId4\t"), std::string::npos);
}

// A save that writes a part directly into the working folder first (the
// content types before any nested part) and writes parts again (a part and
// a picture rewritten, the content types once more after a new override):
// each part is one member holding its last bytes, in the original's order,
// as Python reads the archive.
TEST(MsXmlArchive, PartsWrittenFirstOrAgainAreOneMemberEach)
{
    Package pkg;
    ziptest::ScratchFolder written;
    std::string out = pkg.folder.path + "/out.docx";
    {
        MsXmlArchive package;
        package.CopyZipToTemp(pkg.f);
        package.InitReading(pkg.f);
        const zvstring w = package.WorkingFolderPath();
        package.WriteContentTypesFile();
        const std::string first = "<w:document xmlns:w=\"urn:w\">first</w:document>";
        // One byte shorter than the first text, so a rewrite that left the old tail in place would
        // show. The picture is rewritten the other way, from 4 bytes to 5.
        const std::string last = "<w:document xmlns:w=\"urn:w\">last</w:document>";
        package.WriteFile(w + zv("word/document.xml"), first.data(), static_cast<int>(first.size()));
        package.WriteFile(w + zv("media/b.png"), "PNG1", 4);
        package.WriteFile(w + zv("word/document.xml"), last.data(), static_cast<int>(last.size()));
        package.WriteFile(w + zv("media/b.png"), "PNG22", 5);
        // Comes after the content types were first written, so only the second write can carry it.
        EXPECT_TRUE(package.InsertOverride(zv("/media/b.png"), zv("image/png")));
        package.WriteContentTypesFile();

        std::filesystem::copy(utf8(w), written.path, std::filesystem::copy_options::recursive);
        package.UpdateTempZip();
        FILE* dest = std::fopen(out.c_str(), "wb");
        package.MoveTempZipToDest(dest);
        ASSERT_EQ(std::fclose(dest), 0);
    }
    int status = -1;
    // The relationships part is not listed as replaced because this save never writes it.
    std::string report = ziptest::run({ZV_PYTHON, ziptest::scriptPath("check_rewrite.py"), pkg.path, out,
                                       written.path, "--replaced", "[Content_Types].xml", "--replaced",
                                       "word/document.xml", "--added", "media/b.png"},
                                      &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(pythonListing(out).find("override\t/media/b.png\timage/png\n"), std::string::npos);
}

TEST(MsXmlArchive, EmptyWritesRecordNothing)
{
    MsXmlArchive package;
    const zvstring w = package.WorkingFolderPath();
    MsoxRelationshipList none;
    package.WriteRelsFile(w + zv("_rels/.rels"), none);
    package.WriteFile(w + zv("a.bin"), "x", 0);
    EXPECT_TRUE(package.UpdatedList().empty());
    // Asking for the working folder's path does not create the folder, and neither do the two
    // empty writes.
    EXPECT_FALSE(exists(utf8(w)));
    // A length of zero is passed over quietly, but a negative one throws.
    EXPECT_EQ(codeOf([&] { package.WriteFile(w + zv("a.bin"), "x", -1); }), 1004);

    package.WriteFile(w + zv("one/a.bin"), "x", 1);
    EXPECT_EQ(ziptest::readFile(utf8(w) + "one/a.bin"), "x");
    ASSERT_EQ(package.UpdatedList().size(), 1u);
    // The list holds the full path as it was given, working folder included.
    EXPECT_EQ(package.UpdatedList()[0], w + zv("one/a.bin"));
}

TEST(MsXmlArchive, DeletionsByRelationshipRecordTheTargetUnresolved)
{
    MsXmlArchive package;
    const zvstring w = package.WorkingFolderPath();
    MsoxRelationshipList list;
    const zvstring image = zv("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
    // A copy of the id, so that it does not depend on the relationship deleted below.
    zvstring first = *list.AddRelationship(image, zv("../media/image1.png"));
    list.AddRelationship(image, zv("media/image2.png"));

    EXPECT_FALSE(package.DeleteFileById(zv("rId9"), list, w + zv("xl/")));
    EXPECT_TRUE(package.DeletedList().empty());
    EXPECT_TRUE(package.DeleteFileById(first, list, w + zv("xl/")));
    EXPECT_TRUE(package.DeleteFileByType(image, list, w));
    // The first call by type removed the one image left, so the second finds none and records
    // nothing.
    EXPECT_FALSE(package.DeleteFileByType(image, list, w));
    ASSERT_EQ(package.DeletedList().size(), 2u);
    // Folder and target are simply joined: "xl/" and "../media/image1.png" keep their ".." in the
    // record.
    EXPECT_EQ(package.DeletedList()[0], w + zv("xl/../media/image1.png"));
    EXPECT_EQ(package.DeletedList()[1], w + zv("media/image2.png"));
    EXPECT_TRUE(list.empty());
    // Numbers 0 and 1 were freed in that order, so 0 is handed out next.
    EXPECT_EQ(list.previewNextID(), 0); // both numbers queued, oldest first
}

TEST(MsXmlArchive, WritePathsFromDocumentsStayInTheWorkingFolder)
{
    // "../../<name>" from the working folder is "<name>" beside the private folder.
    const std::string name = "zv-outside-" + std::to_string(::getpid());
    const std::string outside = ORX::TemporaryFolder() + "/../" + name;
    // Compared again once the archive is destroyed, so it also shows that no temporary entry is
    // left behind.
    std::vector<std::string> before = packagetest::temporaryEntries();
    {
        MsXmlArchive package;
        const zvstring w = package.WorkingFolderPath();
        MsoxRelationshipList rels;
        rels.AddRelationship(zv(kExtProps), zv("docProps/app.xml"));
        // Paths that climb out directly, beside the folder or by way of a subfolder, then an empty
        // segment, a backslash and a trailing slash.
        for (const std::string& bad : {"../../" + name, "../" + name + "/y", "a/../../" + name, std::string("/abs"),
                                       std::string("a//b"), std::string("a\\b"), std::string("a/")})
        {
            const zvstring path = w + zv(bad);
            EXPECT_EQ(codeOf([&] { package.WriteFile(path, "data", 4); }), 1) << bad;
            EXPECT_EQ(codeOf([&] { package.ensurePathExists(path); }), 1) << bad;
            EXPECT_EQ(codeOf([&] { package.WriteRelsFile(path, rels); }), 1) << bad;
        }
        EXPECT_TRUE(package.UpdatedList().empty());
        // The refusal comes before any folder is made.
        EXPECT_FALSE(exists(utf8(w)));
    }
    EXPECT_FALSE(exists(outside));
    EXPECT_EQ(packagetest::temporaryEntries(), before);
}

// Makes the folders above the last segment and never the last segment itself, which is the part's
// file name.
TEST(MsXmlArchive, EnsurePathExistsMakesTheFoldersOfThePart)
{
    MsXmlArchive package;
    const std::string w = utf8(package.WorkingFolderPath());
    // The working folder itself, for a part directly inside it.
    package.ensurePathExists(package.WorkingFolderPath() + zv("[Content_Types].xml"));
    EXPECT_TRUE(exists(w));
    EXPECT_FALSE(exists(w + "[Content_Types].xml"));
    // With the folder in place, the content types of an archive that has read no package can be
    // written without a throw.
    EXPECT_EQ(codeOf([&] { package.WriteContentTypesFile(); }), 0);
    package.ensurePathExists(package.WorkingFolderPath() + zv("a/b/c.xml"));
    EXPECT_TRUE(exists(w + "a/b"));
    EXPECT_FALSE(exists(w + "a/b/c.xml"));
    EXPECT_EQ(utf8(MsXmlArchive::convertIdToString(0)), "rId0");
    EXPECT_EQ(utf8(MsXmlArchive::convertIdToString(-1)), "rId-1");
    EXPECT_EQ(utf8(MsXmlArchive::convertIdToString(2147483647)), "rId2147483647");
}

// Relative targets as parts write them, against the folder of their source
// part; what stays is checked as ResolveTarget checks a part name.
TEST(MsXmlArchive, RelativeTargetsResolveInsideThePackage)
{
    // The source's last segment is dropped, then the target is walked: from xl/worksheets,
    // "a/./b/../c.xml" enters a, skips ".", enters and leaves b, and gives xl/worksheets/a/c.xml.
    // A leading slash starts at the package root instead. Two ".." from xl/worksheets reach the
    // root and are allowed; a third is refused.
    const struct
    {
        // Empty stands for the package itself, so targets start at the root.
        const char* source;
        const char* target;
        const char* part; // null: refused with 1
    } cases[] = {
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/worksheets/sheet1.xml", "../comments1.xml", "xl/comments1.xml"},
        {"ppt/slides/slide1.xml", "../slideLayouts/slideLayout1.xml", "ppt/slideLayouts/slideLayout1.xml"},
        {"xl/worksheets/sheet1.xml", "./sheet2.xml", "xl/worksheets/sheet2.xml"},
        {"xl/worksheets/sheet1.xml", "a/./b/../c.xml", "xl/worksheets/a/c.xml"},
        {"xl/worksheets/sheet1.xml", "/xl/drawings/vmlDrawing1.vml", "xl/drawings/vmlDrawing1.vml"},
        {"xl/worksheets/sheet1.xml", "/xl/../x.xml", "x.xml"},
        {"ppt/presentation.xml", "./media/a..b.png", "ppt/media/a..b.png"},
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"workbook.xml", "media", "media"},
        {"xl/worksheets/sheet1.xml", "../../x.xml", "x.xml"},
        {"xl/worksheets/sheet1.xml", "../../../x.xml", nullptr},
        {"xl/worksheets/sheet1.xml", "/../x.xml", nullptr},
        {"", "../x.xml", nullptr},
        {"xl/workbook.xml", "..", nullptr},
        {"xl/workbook.xml", "", nullptr},
        {"", "", nullptr},
        {"xl/workbook.xml", "/", nullptr},
        {"xl/workbook.xml", "//xl/x.xml", nullptr},
        {"xl/workbook.xml", "a//b.xml", nullptr},
        {"xl/workbook.xml", "media/", nullptr},
        {"xl/workbook.xml", "media\\a.png", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + " " + c.target);
        zvstring part;
        // On a throw part stays empty, so only the code is checked for refused targets.
        const int32_t code = codeOf([&] { part = MsXmlArchive::ResolveRelativeTarget(zv(c.source), zv(c.target)); });
        if (c.part)
        {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(utf8(part), c.part);
        }
        else
            EXPECT_EQ(code, 1);
    }
    zvstring withNul = zv("a.xml");
    // Inserted afterwards because a C string in the table would end at the zero: the target
    // becomes "a", a zero unit, then ".xml".
    withNul.insert(withNul.begin() + 1, 0);
    EXPECT_EQ(codeOf([&] { MsXmlArchive::ResolveRelativeTarget(zvstring(), withNul); }), 1);
}

} // namespace

}  // namespace ms_xml_archive_test
