// Pictures inserted by doc-edit (PNG, JPEG, BMP, EMF, WMF) and saved as .doc: their
// bytes as the independent walker lists them and as LibreOffice exports them,
// and their boxes on the first page as doc-render draws them against
// LibreOffice's page of the same file; and the pictures LibreOffice itself
// wrote as characters, one of them cropped.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/Sha256.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace doc_picture_render_test {

const std::string kPictureData = ZV_SOURCE_DIR "/tools/zelvane/tests/data/pictures/";

std::string pictureSha(const std::string& path)
{
    const std::string bytes = zvtest::readFile(path);
    zelvane::Sha256 sha;
    sha.update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return sha.hexDigest();
}

TEST(DocPictureRender, InsertedPicturesAsLibreOfficeShowsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-picture-render");
    ASSERT_FALSE(dir.empty());
    // Five pictures at the start of a left-aligned first paragraph.
    const std::string script = dir + "/pictures.zvedit";
    {
        std::ofstream s(script, std::ios::binary);
        int at = 0;
        for (const char* name : {"quad.png", "quad.jpg", "quad.bmp", "quad.emf", "quad.wmf"})
        {
            s << "picture " << at << " " << kPictureData << name << "\n";
            s << "insert " << at + 1 << " \"  \"\n";
            at += 3;
        }
        s << "align 0 " << at << " left\n";
    }
    const std::string out = dir + "/pictures.doc";
    HostResult r = runHost({"doc-edit", ZV_SOURCE_DIR "/formats/word/tests/data/text.doc", out, "--script", script});
    ASSERT_EQ(0, r.status) << r.err;

    // The file holds both pictures' bytes.
    r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/doc_pictures.py", out});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"quad.png", "quad.jpg"})
        EXPECT_NE(std::string::npos, r.out.find("blip " + pictureSha(kPictureData + name) + "\n")) << name << r.out;
    for (const char* kind : {"bse 7 ", "bse 2 ", "bse 3 "})
        EXPECT_NE(std::string::npos, r.out.find(kind)) << kind << r.out;

    // LibreOffice reads the PNG unchanged.
    const std::string docx = zvtest::convertWithLibreOffice(out, "docx", dir + "/docx");
    ASSERT_FALSE(docx.empty());
    r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/docx_media.py", docx});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("media " + pictureSha(kPictureData + "quad.png"))) << r.out;

    // The first page at 72 pixels an inch, ours and LibreOffice's.
    r = runHost({"doc-render", out, dir + "/ours"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string pdf = zvtest::convertWithLibreOffice(out, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty());
    r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, dir + "/theirs"});
    ASSERT_EQ(0, r.status) << r.err;
    // Boxes within 2 pixels. LibreOffice covers the 22.5-point-tall
    // bitmaps with partly filled rows where we draw whole ones, which moves
    // the colour edges a little, and outlines metafile shapes with the
    // default pen: observed mean differences up to 10.4 (bitmaps) and 13.8
    // (metafiles), at least 91.5 % of the pixels within 40 on the first run.
    r = runProgram(ZV_PYTHON, {kPictureData + "picture_boxes.py", dir + "/ours/page-1.png", dir + "/theirs.png", dir,
                               "--loose", "2", "20", "--mad", "12", "--within", "40", "--share", "0.85"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

// aschar.doc (engines/wordprocessing/model/tests/make_aschar_pictures.py):
// PNG, JPEG, the PNG cropped, EMF and WMF in one line, written by
// LibreOffice. LibreOffice keeps the cropped one as a shape anchored at the
// line with a placeholder character of its size: we draw the shape's
// picture on the placeholder, in the line, as the document it came from had
// it; LibreOffice's own reading hangs it from the baseline, so that box is
// compared by its pixels only. Observed on the first run: bitmaps MAD 0.6,
// the cropped one 9.6 with 89.6 % within 40 (our upscaling blurs the edge
// of the thin green strip that LibreOffice draws sharp), metafiles MAD 8.5.
TEST(DocPictureRender, AsCharacterPicturesOfLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-aschar-render");
    ASSERT_FALSE(dir.empty());
    const std::string doc = ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/data/aschar.doc";
    HostResult r = runHost({"doc-render", doc, dir + "/ours"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string pdf = zvtest::convertWithLibreOffice(doc, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty());
    r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, dir + "/theirs"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kPictureData + "picture_boxes.py", dir + "/ours/page-1.png", dir + "/theirs.png", dir,
                               "--bridge", "5", "--unplaced", "2", "--loose", "2", "20", "--mad", "12", "--within",
                               "40", "--share", "0.85"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    // All five pictures found on our page.
    size_t boxes = 0;
    for (size_t at = r.out.find("ours "); at != std::string::npos; at = r.out.find("\nours ", at + 1))
        ++boxes;
    EXPECT_EQ(5u, boxes) << r.out;
}

} // namespace doc_picture_render_test
