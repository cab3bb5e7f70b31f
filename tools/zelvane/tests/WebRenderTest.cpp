// zelvane web-render: a PDF that LibreOffice made from a committed .fodt,
// drawn as the web view shows it, against pdftoppm's picture of page 1; a
// PDF encrypted by qpdf and a kind the view cannot show, refused as a
// capture with 1003; files it cannot read.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace web_render_test {

using namespace zvtest;

TEST(WebRender, PdfPageMatchesPdftoppm)
{
    ZV_REQUIRE_TOOL("soffice");
    for (const char* tool : {"pdftoppm", "qpdf"})
        if (!haveTool(tool))
        {
            if (underCi())
                FAIL() << missingToolMessage(tool);
            GTEST_SKIP() << missingToolMessage(tool);
        }
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pgtest::TempDir dir;
    const std::string pdf =
        convertWithLibreOffice(ZV_SOURCE_DIR "/tools/zelvane/tests/data/web/page.fodt", "pdf", dir.path + "/lo");
    ASSERT_FALSE(pdf.empty()) << readFile(dir.path + "/lo/soffice.log");
    // The A4 page (595.3 x 841.9 points) in a view as wide as its pixels at
    // 72 dpi: the capture is page 1 at one pixel a point.
    ASSERT_EQ(runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, dir.path + "/ref"}),
              0);
    const std::string ours = dir.path + "/ours.png";
    HostResult r = runHost({"web-render", pdf, ours, "--width", "596", "--height", "842", "--capture"});
    ASSERT_EQ(r.status, 0) << r.err;
    HostResult same = runImageDiff({ours, dir.path + "/ref.png"});
    EXPECT_EQ(same.status, 0) << same.out << same.err;

    // The whole page: as wide, and as high as the page fitted to the width
    // (841.9 x 596 / 595.3).
    r = runHost({"web-render", pdf, dir.path + "/whole.png", "--width", "596"});
    ASSERT_EQ(r.status, 0) << r.err;
    const HostResult size = runProgram(
        ZV_PYTHON, {"-c", "import sys\nfrom PIL import Image\nprint('%dx%d' % Image.open(sys.argv[1]).size)",
                    dir.path + "/whole.png"});
    EXPECT_EQ(size.out, "596x843\n");

    // Encrypted with a user password: the view cannot show it.
    const std::string locked = dir.path + "/locked.pdf";
    ASSERT_EQ(runCommand({"qpdf", "--encrypt", "u", "o", "256", "--", pdf, locked}), 0);
    r = runHost({"web-render", locked, dir.path + "/locked.png", "--capture"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zelvane: " + locked + ": cannot draw (1003)\n");
}

// The committed PDF with text (made once by LibreOffice, so no run needs it)
// through web-render, preview and preview-local: drawn through poppler's
// cairo text, where pdftoppm draws its text (text_pdf_check.py).
TEST(WebRender, TextPdfDrawsItsTextInEveryPreview)
{
    if (!haveTool("pdftoppm"))
    {
        if (underCi())
            FAIL() << missingToolMessage("pdftoppm");
        GTEST_SKIP() << missingToolMessage("pdftoppm");
    }
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pgtest::TempDir dir;
    const HostResult r =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/text_pdf_check.py", hostProgram(), dir.path});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(WebRender, KindsAndFailures)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pgtest::TempDir dir;
    const std::string html = ZV_SOURCE_DIR "/platform/web/tests/data/words.html";
    HostResult r = runHost({"web-render", html, dir.path + "/page.png", "--width", "320", "--capture"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/page.png"));
    const std::string doc = dir.path + "/letter.docx";
    std::ofstream(doc) << "PK";
    r = runHost({"web-render", doc, dir.path + "/x.png", "--capture"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zelvane: " + doc + ": cannot draw (1003)\n");
    // Without --capture the page saying so is drawn.
    r = runHost({"web-render", doc, dir.path + "/cannot.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = runHost({"web-render", dir.path + "/missing.html", dir.path + "/x.png"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zelvane: " + dir.path + "/missing.html: cannot open\n");
    r = runHost({"web-render", html, dir.path + "/x.png", "--width", "0"});
    EXPECT_EQ(r.status, 2);
    r = runHost({"web-render", html});
    EXPECT_EQ(r.status, 2);
}

} // namespace web_render_test
