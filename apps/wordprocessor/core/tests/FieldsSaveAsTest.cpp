// LibreOffice's .docx of wpfields.fodt (a DATE field in the header, "Page
// PAGE of NUMPAGES" in the footer, a hyperlink and a PAGE field in the main
// text, three pages) opened by the document and saved as .doc twice and as
// .docx: LibreOffice reads the same fields and headers of each saved file as
// of the source, and prints each page's own number in the footer.
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace wp_fields_save_as_test {

using ORX::SC_App::ScribentDocument;

const std::string kData = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/";

class QuietFields : public ScribentDocument::Progress
{
public:
    void Update(uint32_t) override {}
    void Warn(const CsString&) override {}
};

TEST(WpFieldsSaveAs, DocxFieldsStayFieldsInTheDoc)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("pdftotext");
    ASSERT_TRUE(ZVLoadScribentViewerBundle(ZV_SOURCE_DIR "/apps/wordprocessor/resources/ScribentViewerRes"));
    const std::string dir = zvtest::makeTempDir("zv-wpfields");
    const std::string fixture = kData + "wpfields.docx";
    const std::string source = dir + "/wpfields.docx";
    {
        std::ifstream in(fixture, std::ios::binary);
        std::ofstream(source, std::ios::binary) << in.rdbuf();
    }
    ScribentDocument d(source);
    ASSERT_TRUE(d.fileOpened());
    QuietFields quiet;
    d.LoadFile(quiet);
    struct Target
    {
        const char* name;
        std::string type;
    };
    // The second .doc save starts from what the first left of the document:
    // its headers where they were.
    const Target targets[] = {{"first.doc", kZVMSWordDocType},
                              {"second.doc", kZVMSWordDocType},
                              {"saved.docx", kZVMSWord2007DocType}};
    for (const Target& t : targets)
    {
        SCOPED_TRACE(t.name);
        const std::string saved = dir + "/" + t.name;
        std::u16string message;
        ASSERT_TRUE(d.SaveFile(saved, source, quiet, message, t.type));
        const std::string pages = dir + "/pages-" + t.name;
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kData + "field_pages.py", dir + "/pdf-" + t.name, saved}, pages))
            << zvtest::readFile(pages);
        EXPECT_EQ("1: Page 1 of 3\n2: Page 2 of 3\n3: Page 3 of 3\n", zvtest::readFile(pages));
        const std::string facts = dir + "/facts-" + t.name;
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/openxml/docx/tests/doc_headers_check.py",
                                         dir + "/lo-" + t.name, saved, fixture},
                                        facts))
            << zvtest::readFile(facts);
        const std::string text = zvtest::readFile(facts);
        for (const char* fact : {"field date", "field page-count", "field page-number", "header footer Page #of #"})
            EXPECT_NE(std::string::npos, text.find(fact)) << fact << "\n" << text;
    }
}

} // namespace wp_fields_save_as_test
