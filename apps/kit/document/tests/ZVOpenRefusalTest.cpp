// What the editors say of a file they cannot open: the kind a file holds by
// its content, and the reasons named in place of "cannot open" (not a
// regular file, an encryption not decrypted here, another kind than the
// name says), over the project's own files and ones the test makes.
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/document/ZVOpenRefusal.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/store/PfBundle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zvopenrefusal_test {

const std::string kRoot = ZV_SOURCE_DIR "/";

class ZVOpenRefusal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gSharedResBundle = pf::Bundle::bundleWithPath(kRoot + "apps/kit/resources/SharedRes.bundle");
        ASSERT_TRUE(gSharedResBundle);
        dir = zvtest::makeTempDir("zvrefusal");
    }
    void TearDown() override
    {
        gSharedResBundle.reset();
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // A copy of the project's file under another name in the test's folder.
    std::string copyAs(const std::string& source, const std::string& name)
    {
        std::ifstream in(kRoot + source, std::ios::binary);
        EXPECT_TRUE(in) << source;
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << in.rdbuf();
        return path;
    }
    std::string dir;
};

std::string utf8(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

TEST_F(ZVOpenRefusal, KindsByContent)
{
    struct Case
    {
        const char* source;
        const char* name;
        const char* kind;
    } cases[] = {
        {"formats/storage/tests/data/tiny.doc", "a.doc", "doc"},
        {"formats/storage/tests/data/tiny.xls", "a.doc", "xls"},
        {"formats/storage/tests/data/tiny.ppt", "a.xlsx", "ppt"},
        {"formats/excel/tests/data/biff5.xls", "a.xls", "xls"},
        {"openxml/docx/tests/data/lo.docx", "a.xlsx", "docx"},
        {"openxml/xlsx/tests/data/lo.xlsx", "a.docx", "xlsx"},
        // An encrypted package says nothing before it is decrypted: its name
        // does, when it names a package.
        {"apps/kit/document/tests/data/agile.xlsx", "a.xlsx", "xlsx"},
        {"apps/kit/document/tests/data/agile.xlsx", "a.docm", "docx"},
        {"apps/kit/document/tests/data/agile.xlsx", "a.xls", ""},
        {"formats/storage/tests/data/packages/plain.zip", "a.zip", "docx"},
        // A package without a main part: by its name, when that names one.
        {"foundation/xml/tests/data/parts.zip", "a.pptx", "pptx"},
        {"foundation/xml/tests/data/parts.zip", "a.zip", ""},
        {"formats/storage/tests/data/packages/nostreams.doc", "a.xls", "doc"},
        {"apps/kit/resources/SharedRes.bundle/en.lproj/Localizable.strings", "a.doc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZVDocumentKindOfContent(copyAs(c.source, c.name)), c.kind) << c.source << " as " << c.name;
    EXPECT_EQ(ZVDocumentKindOfContent(dir + "/absent.doc"), "");
    EXPECT_EQ(ZVDocumentKindOfContent(dir), "") << "a folder";
}

TEST_F(ZVOpenRefusal, ReasonsNamed)
{
    const std::string agile =
        "The file cannot be opened: it is protected with agile encryption, the kind current versions of Office use, "
        "which Zelvane does not decrypt.";
    const std::string other = "The file cannot be opened: it is protected with an encryption that Zelvane does not "
                              "decrypt.";
    struct Case
    {
        const char* source;
        const char* name;
        std::string message;
    } cases[] = {
        // Made by make_agile_packages.py: what current Office writes.
        {"apps/kit/document/tests/data/agile.docx", "a.docx", agile},
        {"apps/kit/document/tests/data/agile.xlsx", "a.xlsx", agile},
        {"apps/kit/document/tests/data/agile.pptx", "a.pptx", agile},
        {"formats/storage/tests/data/packages/aes256.docx", "a.docx", other},
        {"formats/storage/tests/data/packages/cryptoapi.docx", "a.docx", other},
        {"formats/storage/tests/data/tiny.xls", "Budget.doc",
         "The file cannot be opened: its name says a Word document (.doc), but it holds an Excel workbook (.xls). "
         "Renamed with the ending of what it holds, it opens."},
        {"openxml/docx/tests/data/lo.docx", "Notes.pptx",
         "The file cannot be opened: its name says a PowerPoint presentation (.pptx), but it holds a Word document "
         "(.docx). Renamed with the ending of what it holds, it opens."},
        // Nothing to name: the editor says what it says for these.
        {"formats/storage/tests/data/tiny.doc", "a.doc", ""},
        {"formats/excel/tests/data/biff5.xls", "old.xls", ""},
        {"formats/storage/tests/data/tiny.xls", "a.txt", ""},
        {"apps/kit/resources/SharedRes.bundle/en.lproj/Localizable.strings", "a.doc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(ZVOpenRefusalMessage(copyAs(c.source, c.name))), c.message) << c.source << " as " << c.name;
    EXPECT_EQ(utf8(ZVOpenRefusalMessage(dir + "/absent.xls")), "");
}

// A named pipe with a document's name is named for what it is, and asking
// never opens it (an open for reading would wait for a writer for ever).
TEST_F(ZVOpenRefusal, PipesAndFoldersAreNotRegularFiles)
{
    const std::string pipe = dir + "/Pipe.xls";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = dir + "/Folder.docx";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string text = "The file cannot be opened: it is not a regular file (a pipe, a device or a folder), "
                             "and only regular files are read.";
    for (const std::string& path : {pipe, folder, std::string("/dev/null")})
    {
        EXPECT_TRUE(ZVIsNonRegularItem(path)) << path;
        EXPECT_EQ(utf8(ZVOpenRefusalMessage(path)), text) << path;
        EXPECT_EQ(ZVDocumentKindOfContent(path), "") << path;
    }
    EXPECT_FALSE(ZVIsNonRegularItem(copyAs("formats/storage/tests/data/tiny.xls", "a.xls")));
    EXPECT_FALSE(ZVIsNonRegularItem(dir + "/absent.xls"));
}

} // namespace zvopenrefusal_test
