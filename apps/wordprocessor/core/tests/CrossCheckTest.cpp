// The .doc and .docx fixtures LibreOffice made from wpdoc.fodt (text,
// styles, a list, a table, two pictures) opened and saved as .doc, .docx
// and .txt by the document; LibreOffice reads each saved file's paragraph
// texts, bold and italic runs and pictures as it reads the source's, and
// python3-docx reads the saved .docx as the source .docx.
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace wp_cross_check_test {

using ORX::SC_App::ScribentDocument;

const std::string kData = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/";

class Quiet : public ScribentDocument::Progress
{
public:
    void Update(uint32_t) override {}
    void Warn(const CsString&) override {}
};

std::string copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
    return to;
}

// Runs wp_check.py with the arguments; its report on failure.
::testing::AssertionResult checked(const std::vector<std::string>& args)
{
    const std::string log = zvtest::makeTempDir("zv-wpcheck") + "/log.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kData + "wp_check.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    const int status = zvtest::runCommand(argv, log);
    if (status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << status << "\n" << zvtest::readFile(log);
}

TEST(WpCrossCheck, SavedFilesReadAsTheirSource)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-docx");
    ASSERT_TRUE(ZVLoadScribentViewerBundle(ZV_SOURCE_DIR "/apps/wordprocessor/resources/ScribentViewerRes"));
    const std::string dir = zvtest::makeTempDir("zv-wpcross");
    struct Target
    {
        const char* ext;
        std::string type;
    };
    const Target targets[] = {{"doc", kZVMSWordDocType}, {"docx", kZVMSWord2007DocType}, {"txt", kZVPlainTextType}};
    for (const char* kind : {"doc", "docx"})
    {
        const std::string fixture = kData + "wpdoc." + kind;
        const std::string source = copyFile(fixture, dir + "/source-" + kind + "." + kind);
        ScribentDocument d(source);
        ASSERT_TRUE(d.fileOpened());
        Quiet quiet;
        d.LoadFile(quiet);
        for (const Target& t : targets)
        {
            SCOPED_TRACE(std::string(kind) + " as " + t.ext);
            const std::string saved = dir + "/" + kind + "-saved." + t.ext;
            std::u16string message;
            ASSERT_TRUE(d.SaveFile(saved, source, quiet, message, t.type));
            if (std::string(t.ext) == "txt")
                EXPECT_TRUE(checked({"compare", fixture, saved, "--text"}));
            else
                EXPECT_TRUE(checked({"compare", fixture, saved}));
            if (std::string(t.ext) == "docx" && std::string(kind) == "docx")
                EXPECT_TRUE(checked({"docx", kData + "wpdoc.docx", saved}));
            else if (std::string(t.ext) == "docx")
            {
                EXPECT_TRUE(checked({"docx", kData + "wpdoc.docx", saved, "--text"}));
            }
        }
        // Saved over the opened file twice, the file keeps its pictures.
        std::u16string message;
        ASSERT_TRUE(d.SaveFile(source, source, quiet, message));
        ASSERT_TRUE(d.SaveFile(source, source, quiet, message));
        EXPECT_TRUE(checked({"compare", fixture, source}));
    }
}

} // namespace wp_cross_check_test
