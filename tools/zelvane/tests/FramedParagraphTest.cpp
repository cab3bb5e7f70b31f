// A paragraph in a frame of a width of its own (a package's w:framePr, a
// .doc's frame width and position) is laid out across the frame's width
// where the frame stands, as LibreOffice draws it: it ran across the whole
// column from the margin.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace framed_paragraph_test {

const std::string kScript = ZV_SOURCE_DIR "/tools/zelvane/tests/frame_check.py";

// The framed paragraph's lines as doc-pages lists them, one a line
// ("FRAME ..." and "wordN ..."; with first and rest given, the lines
// beginning so), trailing spaces left out.
std::string OurLines(const std::string& file, const std::string& first = "FRAME", const std::string& rest = "word")
{
    const HostResult r = runHost({"doc-pages", file});
    EXPECT_EQ(0, r.status) << r.err;
    std::string out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close <= open)
            continue;
        std::string text = line.substr(open + 1, close - open - 1);
        if (text.rfind(first, 0) != 0 && text.rfind(rest, 0) != 0)
            continue;
        // The paragraph's mark, listed as \n, and the spaces the line ends in.
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\n") == 0)
            text.erase(text.size() - 2);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out += text + "\n";
    }
    return out;
}

// The left edge of the first dark pixels of the page doc-render draws at
// scale 1 (points), in twips.
int OurLeft(const std::string& file, const std::string& dir)
{
    const HostResult drawn = runHost({"doc-render", file, dir, "--scale", "1"});
    EXPECT_EQ(0, drawn.status) << drawn.err;
    const HostResult r =
        runProgram(ZV_PYTHON, {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "im = Image.open(sys.argv[1]).convert('L')\n"
                               "w, h = im.size\n"
                               "top = min(y for y in range(h) for x in range(w) if im.getpixel((x, y)) < 128)\n"
                               "print(min(x for y in range(top, top + 12) for x in range(w) "
                               "if im.getpixel((x, y)) < 128) * 20)\n",
                               dir + "/page-1.png"});
    EXPECT_EQ(0, r.status) << r.err;
    return std::atoi(r.out.c_str());
}

TEST(FramedParagraph, LaidAcrossItsFrameAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const std::string dir = zvtest::makeTempDir("zv-framed");
    const std::string docx = dir + "/framed.docx", doc = dir + "/framed.doc";
    const HostResult made = runProgram(ZV_PYTHON, {kScript, "make", docx});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult saved = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, saved.status) << saved.err;
    const std::vector<std::string> pdf = zvtest::convertAllWithLibreOffice({docx}, "pdf", dir + "/lo");
    ASSERT_EQ(1u, pdf.size());
    ASSERT_FALSE(pdf[0].empty());
    const HostResult lo = runProgram(ZV_PYTHON, {kScript, "lines", pdf[0]});
    ASSERT_EQ(0, lo.status) << lo.err;
    const size_t at = lo.out.find("left ");
    ASSERT_NE(std::string::npos, at) << lo.out;
    const std::string loLines = lo.out.substr(0, at);
    const int loLeft = std::atoi(lo.out.c_str() + at + 5);
    // LibreOffice's frame holds four or so words a line, 1440 twips from
    // the page's edge (the margin is 1800).
    ASSERT_NE(std::string::npos, loLines.find("\nword3 word4 word5 word6\n")) << loLines;
    ASSERT_NEAR(1440, loLeft, 20);
    for (const std::string& file : {docx, doc})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(loLines, OurLines(file));
        EXPECT_NEAR(loLeft, OurLeft(file, file + "-pages"), 40);
    }
}

// The paragraph after the frame goes on beside it (wrapping around), its
// lines as wide as the room there and then as wide as the column below
// it, or below it (not beside), as LibreOffice lays it out: it ran below
// the frame at the column's width whatever the wrapping.
TEST(FramedParagraph, TextAfterItFlowsRoundItAsLibreOfficeLaysItOut)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const std::string dir = zvtest::makeTempDir("zv-framedround");
    struct Case
    {
        const char* wrap;
        const char* count;
    };
    const Case cases[] = {{"around", "150"}, {"notBeside", "40"}};
    std::vector<std::string> packages;
    for (const Case& c : cases)
    {
        const std::string docx = dir + "/" + c.wrap + ".docx";
        const HostResult made = runProgram(ZV_PYTHON, {kScript, "make", docx, c.wrap, c.count});
        ASSERT_EQ(0, made.status) << made.err;
        packages.push_back(docx);
    }
    const std::vector<std::string> pdfs = zvtest::convertAllWithLibreOffice(packages, "pdf", dir + "/lo");
    ASSERT_EQ(packages.size(), pdfs.size());
    for (size_t i = 0; i < packages.size(); ++i)
    {
        SCOPED_TRACE(packages[i]);
        ASSERT_FALSE(pdfs[i].empty());
        const HostResult lo = runProgram(ZV_PYTHON, {kScript, "after", pdfs[i]});
        ASSERT_EQ(0, lo.status) << lo.err;
        // Beside the frame LibreOffice's first line holds ten or so words,
        // below it fifteen or so.
        const bool beside = i == 0;
        ASSERT_EQ(beside, lo.out.substr(0, lo.out.find('\n')).find(" next12") == std::string::npos) << lo.out;
        const std::string doc = packages[i] + ".doc";
        const HostResult saved = runHost({"doc-save", packages[i], doc});
        ASSERT_EQ(0, saved.status) << saved.err;
        for (const std::string& file : {packages[i], doc})
            EXPECT_EQ(lo.out, OurLines(file, "After", "next")) << file;
    }
}

// A frame that takes no room still draws its shading and borders over the
// height of its lines: they went with the room.
TEST(FramedParagraph, DrawsItsShadingAndBordersOverItsLines)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir("zv-framedbox");
    const std::string docx = dir + "/boxed.docx";
    const HostResult made = runProgram(ZV_PYTHON, {kScript, "make", docx, "around", "60", "bordered"});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult drawn = runHost({"doc-render", docx, dir, "--scale", "1"});
    ASSERT_EQ(0, drawn.status) << drawn.err;
    // The rows holding yellow and those holding red, across the frame.
    const HostResult r = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys\nfrom PIL import Image\n"
                    "im = Image.open(sys.argv[1]).convert('RGB')\n"
                    "w, h = im.size\n"
                    "def rows(test):\n"
                    "    return [y for y in range(h) if any(test(im.getpixel((x, y))) for x in range(0, w // 2))]\n"
                    "yellow = rows(lambda p: p[0] > 200 and p[1] > 200 and p[2] < 80)\n"
                    "red = rows(lambda p: p[0] > 200 and p[1] < 80 and p[2] < 80)\n"
                    "print(len(yellow) > 100, bool(red) and bool(yellow) and min(red) > max(yellow) - 4)\n",
                    dir + "/page-1.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("True True\n", r.out);
}

} // namespace framed_paragraph_test
