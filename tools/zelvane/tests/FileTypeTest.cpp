// zelvane file-type: an extension, a MIME type, a type and a file (by its
// attribute, its older MIME attribute, its extension, a folder); usage
// errors one line and exit status 2.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/xattr.h>

namespace file_type_test {

// The file checks build on one another: Budget.xls gains attributes as the test goes on, each from
// a source that outranks the one already seen to answer. Reordering them would hide which source
// won.
TEST(FileType, SelectorsAndFiles)
{
    const HostResult ext = runHost({"file-type", "--ext", "docx"});
    EXPECT_EQ(0, ext.status) << ext.err;
    EXPECT_EQ("uti org.openxmlformats.wordprocessingml.document\n"
              "extension docx\n"
              "mime application/vnd.openxmlformats-officedocument.wordprocessingml.document\n"
              "category 2 word-processing\n"
              "description \"Microsoft Word document\"\n"
              "conforms public.composite-content public.content public.data public.item\n",
              ext.out);
    const HostResult mime = runHost({"file-type", "--mime", "application/x-pdf"});
    EXPECT_EQ(0, mime.status);
    // The alias application/x-pdf is answered with application/pdf. A find result of 0 means the
    // output starts with this text, so lines after the category are left unchecked.
    EXPECT_EQ(0u, mime.out.find("uti com.adobe.pdf\nextension pdf\nmime application/pdf\ncategory 5 pdf\n")) << mime.out;
    const HostResult webdoc = runHost({"file-type", "--uti", "com.boxnet.webdoc"});
    EXPECT_EQ("uti com.boxnet.webdoc\nextension webdoc\nmime text/html\ncategory 9 web-page\n", webdoc.out);
    EXPECT_EQ("uti none\n", runHost({"file-type", "--ext", "nosuchext"}).out);

    const std::string dir = zvtest::makeTempDir("filetype");
    const std::string sheet = dir + "/Budget.xls";
    // The temporary stream closes at the end of the statement, so the file is written before it is
    // looked at. Its single byte is no real spreadsheet, which leaves the name to give the type.
    std::ofstream(sheet) << "x";
    const HostResult byExtension = runHost({"file-type", sheet});
    EXPECT_EQ(0u, byExtension.out.find("source extension\nuti com.microsoft.excel.xls\n")) << byExtension.out;
    EXPECT_EQ(0u, runHost({"file-type", dir}).out.find("source folder\nuti public.folder\nmime application/directory\ncategory 1 folder\n"));
    // Where the file system refuses user attributes, this call fails and the attribute checks are
    // skipped rather than failed. The size 16 is the 15 characters of application/pdf plus the
    // ending NUL.
    if (::setxattr(sheet.c_str(), "user.ZVExtendedFileAttribute_MimeType", "application/pdf", 16, 0) == 0)
    {
        EXPECT_EQ(0u, runHost({"file-type", sheet}).out.find("source mime-attribute\nuti com.adobe.pdf\n"));
        // Looking changes nothing.
        EXPECT_EQ(16, ::getxattr(sheet.c_str(), "user.ZVExtendedFileAttribute_MimeType", nullptr, 0));
        // The MIME attribute stays in place, so the file now has three sources that disagree:
        // public.png here, PDF by MIME, xls by name.
        ASSERT_EQ(0, ::setxattr(sheet.c_str(), "user.ZVExtendedFileAttribute_UTI", "public.png", 11, 0));
        EXPECT_EQ(0u, runHost({"file-type", sheet}).out.find("source attribute\nuti public.png\n"));
    }

    const struct
    {
        std::vector<std::string> args;
        std::string error;
    } bad[] = {
        {{"file-type"}, "usage: zelvane file-type [--ext E | --mime M | --uti U | PATH]"},
        {{"file-type", "--ext", "doc", "--mime", "text/plain"}, "usage: zelvane file-type [--ext E | --mime M | --uti U | PATH]"},
        {{"file-type", "--ext"}, "usage: zelvane file-type [--ext E | --mime M | --uti U | PATH]"},
        {{"file-type", dir + "/missing.doc"}, dir + "/missing.doc: no such file or folder"},
    };
    for (const auto& b : bad)
    {
        const HostResult r = runHost(b.args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: " + b.error + "\n", r.err);
    }
}

} // namespace file_type_test
