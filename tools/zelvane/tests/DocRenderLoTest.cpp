// zelvane doc-render against LibreOffice's pictures of the same pages: the
// layout fixtures, text.doc and sections.doc converted to PDF in one
// LibreOffice command and drawn at 72 dpi by pdftoppm; ours at scale 1.
// A page whose lines all start where LibreOffice's do must pass imgdiff
// (render_compare.py; justified lines masked). A borderless table from a
// document (make_table_fixture.py): its page against LibreOffice's, and its
// grey gridlines in the continuous view only.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace doc_render_lo_test {

namespace {

const std::string kLayoutTests = ZV_SOURCE_DIR "/engines/richtext/tests/";

int total(const std::string& out, const std::string& key)
{
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("\"" + key + "\": ([0-9]+)")))
        return -1;
    return std::stoi(m[1]);
}

// Rows of a page that hold a dark pixel, joined when adjacent: the text
// lines, ours and LibreOffice's, as many and each bottom within 2 pixels
// of LibreOffice's ("same"); with "relative" first, counted from the first
// line's.
const char* const kTextLines = "import sys\n"
                               "import numpy as np\n"
                               "from PIL import Image\n"
                               "out = []\n"
                               "relative = sys.argv[1] == 'relative'\n"
                               "for path in sys.argv[1 + relative:]:\n"
                               "    rows = (np.asarray(Image.open(path).convert('L')) < 160).any(axis=1)\n"
                               "    lines = []\n"
                               "    for y, v in enumerate(rows):\n"
                               "        if v and lines and lines[-1][1] == y - 1:\n"
                               "            lines[-1][1] = y\n"
                               "        elif v:\n"
                               "            lines.append([y, y])\n"
                               "    out.append([b - (lines[0][1] if relative else 0) for a, b in lines])\n"
                               "ok = len(out[0]) == len(out[1]) > 0 and all(abs(p - q) <= 2 for p, q in zip(*out))\n"
                               "print(out, 'same' if ok else 'differ')\n";

// The lines of two PDFs, page by page, as pdftotext places their words
// (the top of a line, its first word): "same" when both have as many pages
// and lines, each line's top within a point of the other's.
const char* const kPdfLines =
    "import re, subprocess, sys\n"
    "def pages(path):\n"
    "    out = subprocess.run(['pdftotext', '-bbox-layout', path, '-'], capture_output=True, text=True,\n"
    "                         check=True).stdout\n"
    "    return [[(float(y), re.findall(r'>([^<]*)</word>', body)[:1])\n"
    "             for y, body in re.findall(r'<line xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>(.*?)</line>', page, re.S)]\n"
    "            for page in out.split('<page ')[1:]]\n"
    "a, b = pages(sys.argv[1]), pages(sys.argv[2])\n"
    "ok = len(a) == len(b) > 0 and all(len(p) == len(q) and all(abs(x[0] - y[0]) <= 1 and x[1] == y[1]\n"
    "                                                          for x, y in zip(p, q)) for p, q in zip(a, b))\n"
    "print(a, b, 'same' if ok else 'differ')\n";

// Rows of the page holding a dark run of at least 200 pixels, joined
// when adjacent: ours against LibreOffice's ("columns" before the
// paths: the columns).
const char* const kRules = "import sys\n"
                           "import numpy as np\n"
                           "from PIL import Image\n"
                           "out = []\n"
                           "columns = 'columns' in sys.argv[1:3]\n"
                           "within = ([int(a[7:]) for a in sys.argv[1:3] if a.startswith('within=')] + [3])[0]\n"
                           "for path in [a for a in sys.argv[1:] if a not in ('rows', 'columns') and not a.startswith('within=')]:\n"
                           "    a = np.asarray(Image.open(path).convert('L')) < 128\n"
                           "    a = a.T if columns else a\n"
                           "    ys = []\n"
                           "    for y in range(a.shape[0]):\n"
                           "        run = best = 0\n"
                           "        for v in a[y]:\n"
                           "            run = run + 1 if v else 0\n"
                           "            best = max(best, run)\n"
                           "        if best >= 200 and not (ys and ys[-1][1] >= y - 1):\n"
                           "            ys.append([y, y])\n"
                           "        elif best >= 200:\n"
                           "            ys[-1][1] = y\n"
                           "    out.append([r[0] for r in ys])\n"
                           "ok = len(out[0]) == len(out[1]) and len(out[0]) > 0 and all(abs(p - q) <= within for p, q in zip(*out))\n"
                           "print(out, 'same' if ok else 'differ')\n";

// The boxes of the fills of the colours given (#RRGGBB after the two
// pictures), ours against LibreOffice's: "same" when each colour covers a
// box in ours whose edges lie within 2 pixels of LibreOffice's.
const char* const kFilledBoxes =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "pictures = [np.asarray(Image.open(p).convert('RGB')).astype(int) for p in sys.argv[1:3]]\n"
    "ok = True\n"
    "for colour in sys.argv[3:]:\n"
    "    want = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]\n"
    "    boxes = []\n"
    "    for a in pictures:\n"
    "        ys, xs = np.nonzero((abs(a - want) <= 8).all(axis=2))\n"
    "        boxes.append([int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())] if xs.size else None)\n"
    "    ok = ok and None not in boxes and all(abs(p - q) <= 2 for p, q in zip(*boxes))\n"
    "    print(colour, boxes)\n"
    "print('same' if ok else 'differ')\n";

// Ours against LibreOffice's colour at points of the page: "same" when
// every channel at every point is within 4. Arguments: "coloured" first
// (the first point of ours must not be white), the two pictures, and the
// points as a Python list of (x, y).
const char* const kColoursAt =
    "import sys\n"
    "from PIL import Image\n"
    "coloured = sys.argv[1] == 'coloured'\n"
    "ours, theirs, listed = sys.argv[1 + coloured:4 + coloured]\n"
    "a, b = (Image.open(p).convert('RGB') for p in (ours, theirs))\n"
    "points = eval(listed)\n"
    "worst = max(abs(p - q) for at in points for p, q in zip(a.getpixel(at), b.getpixel(at)))\n"
    "print([a.getpixel(at) for at in points], [b.getpixel(at) for at in points])\n"
    "blank = coloured and a.getpixel(points[0]) == (255, 255, 255)\n"
    "print('same' if worst <= 4 and not blank else 'differ')\n";

// The colours covering at least 300 pixels of a page (its pictures' parts;
// white left out), ours and LibreOffice's: "same" when each of the second
// page's has one of the first's within 4 on every channel, whatever the
// pictures' places.
const char* const kColourSet =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "def colours(path):\n"
    "    a = np.asarray(Image.open(path).convert('RGB')).astype(int).reshape(-1, 3)\n"
    "    values, counts = np.unique(a, axis=0, return_counts=True)\n"
    "    return [tuple(v) for v, n in zip(values, counts) if n >= 300 and tuple(v) != (255, 255, 255)]\n"
    "ours, theirs = colours(sys.argv[1]), colours(sys.argv[2])\n"
    "missing = [c for c in theirs if not any(max(abs(p - q) for p, q in zip(c, o)) <= 4 for o in ours)]\n"
    "print(sorted(theirs), 'missing', missing)\n"
    "print('same' if len(theirs) > 4 and not missing else 'differ')\n";

// Page 1 of a document page_compare.py drew in DIR/work, ours against
// LibreOffice's fitted picture: kTextLines's line and its verdict, or the
// error.
std::string firstPageLines(const std::string& dir, const std::string& name)
{
    const HostResult r = runProgram(ZV_PYTHON, {"-c", kTextLines, dir + "/work/" + name + "-ours/page-1.png",
                                                dir + "/work/" + name + "-lo-fitted.png"});
    return r.status == 0 ? r.out : "lines: " + r.err;
}

// Fixture FIXTURE's .doc as LibreOffice wrote it, changed by the script
// SCRIPT (in the layout tests' folder) into CHANGED.doc: our first page
// against LibreOffice's drawing of the changed file, within the bounds and
// line for line, with the test fonts.
void expectChangedDocLooksAlike(const std::string& fixture, const std::string& script, const std::string& changed)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("python3-olefile");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-" + changed);
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/" + fixture + ".fodt"});
    ASSERT_NE(std::string::npos, r.out.find(fixture)) << r.out << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + script, dir + "/work/doc/" + fixture + ".doc", dir + "/" + changed + ".doc"});
    ASSERT_EQ(0, r.status) << r.out << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/" + changed + ".doc"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const std::string lines = firstPageLines(dir, changed);
    EXPECT_NE(std::string::npos, lines.find("same")) << lines;
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace

// At least 80% of the pages must have all their lines start where
// LibreOffice's do (58 of 72 on the first run that reached it: Caladea's
// pages 34 and 35 hold a line exactly as wide as the text, which LibreOffice
// breaks; text.doc's pages drift with its proportional spacing). Limits of
// the picture comparison, calibrated on that run: text pages alike line for
// line differ in glyph rasterising (pdftoppm against cairo, mean 3.5-13.6,
// 87.9-96.8% within 40), and Carlito's face put its line gap below the
// text then, where LibreOffice puts it above (2.6 pixels a 12 pt line: mean
// up to 26.4, 81.3% within 40; its baseline now sits at the face's Windows
// ascent, as LibreOffice's does).
TEST(DocRenderLo, PagesLaidOutAlikeLookAlike)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-PIL");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 28 --within 40 --share 0.80", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-lo");
    const HostResult made = runProgram(ZV_PYTHON, {kLayoutTests + "make_layout_fixtures.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string data = ZV_SOURCE_DIR "/formats/word/tests/data/";
    const HostResult r = runProgram(
        ZV_PYTHON, {kLayoutTests + "render_compare.py", hostProgram(), dir + "/work", dir + "/layout-serif.doc",
                    dir + "/layout-sans.doc", dir + "/layout-carlito.doc", dir + "/layout-caladea.doc",
                    data + "text.doc", data + "sections.doc"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    EXPECT_EQ(0, total(r.out, "failed")) << r.out;
    EXPECT_GE(total(r.out, "pages"), 70) << r.out;
    EXPECT_GE(total(r.out, "qualified") * 5, total(r.out, "pages") * 4) << r.out;
    std::printf("%s", r.out.c_str());
    zvtest::runCommand({"rm", "-rf", dir});
}

// Headers and footers drawn by doc-render (--text) against LibreOffice's PDF
// of the .doc it makes from headers.fodt (make_headerfooter_fixtures.py):
// three sections, the first with a title page and odd and even parts
// (facing pages), the second with a tall header and a page-number footer,
// the third with none of its own. Every page shows the same header and
// footer; the page-number footer shows each page's number as LibreOffice's
// does (it once showed the result stored in the file on every page); each
// page's main text begins within
// 3 of LibreOffice's lines of its start (2 since widths and heights are
// kept to the twip; 3 with whole pixels).
TEST(DocRenderLo, HeadersAndFootersMatchLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-headers");
    const HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "headerfooter_compare.py", hostProgram(), dir,
                                                kLayoutTests + "data/headers.fodt"});
    ASSERT_EQ(0, r.status) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\"differing\": []")) << r.out;
    EXPECT_EQ(total(r.out, "lo_pages"), total(r.out, "our_pages")) << r.out;
    EXPECT_GE(total(r.out, "our_pages"), 7) << r.out;
    EXPECT_LE(total(r.out, "first_line_diff"), 3) << r.out;
    // Which part each page shows: title page, even, odd; the tall header
    // and the page-number footer; nothing in the last section.
    EXPECT_NE(std::string::npos, r.out.find("\"pages\": [\"HeadFirst FootFirst\", \"HeadEven FootEven\", "
                                            "\"HeadOdd FootOdd\", \"HeadTall FootPage\""))
        << r.out;
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(r.out, shown, std::regex("\"lo_page_numbers_shown\": (\\[[^\\]]*\\])"))) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("\"page_numbers_shown\": " + shown[1].str())) << r.out;
    EXPECT_NE(std::string::npos, shown[1].str().find("\"5\"")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Observed on the first run: over the band that holds the drawing (text
// and table), MAD 10.9 with 91.2 % of the pixels within 40 (glyph edges
// fall on other sub-pixel places; every cell's text starts within a pixel
// of LibreOffice's); the whole page MAD 0.4, 99.7 % within 40.
TEST(DocRenderLo, BorderlessTableAsLibreOfficeDrawsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-table");
    const std::string doc = kLayoutTests + "data/borderless-table.doc";
    HostResult r = runHost({"doc-render", doc, dir + "/ours"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-render", doc, dir + "/continuous", "--continuous"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string pdf = zvtest::convertWithLibreOffice(doc, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty());
    r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, dir + "/theirs"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_band.py", dir + "/ours/page-1.png", dir + "/theirs.png", dir});
    ASSERT_EQ(0, r.status) << r.out << r.err;
    r = runImageDiff(
        {dir + "/ours-band.png", dir + "/theirs-band.png", "--mad", "12", "--within", "40", "--share", "0.88"});
    EXPECT_EQ(0, r.status) << r.out << r.err;

    // Gridlines (208, 208, 208) in the continuous view, none on the page.
    const char* const kGrey = "import sys\n"
                              "import numpy as np\n"
                              "from PIL import Image\n"
                              "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
                              "print(int(np.all(a == 208, axis=2).sum()))\n";
    r = runProgram(ZV_PYTHON, {"-c", kGrey, dir + "/continuous/page-1.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_GT(std::stoi(r.out), 500) << r.out;
    r = runProgram(ZV_PYTHON, {"-c", kGrey, dir + "/ours/page-1.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_LT(std::stoi(r.out), 50) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Pages the project makes (make_page_fixtures.py, converted to .doc by
// LibreOffice) against LibreOffice's pictures of the same .doc, page 1 each
// (page_compare.py), at mean <= 12 per channel and >= 90 % of the pixels
// within 48. Justified lines reach the right margin; small and all capitals
// are drawn as capitals; bullets LibreOffice writes in Symbol and Wingdings
// are drawn as the characters they stand for; paragraph borders are drawn
// and take their room, the rules of a header and a footer too. Figures of
// the first run (before these were drawn): justify mean 9.1, 93.1 % (13.1,
// 91.0 %); capitals 4.6, 96.4 % (13.5, 92.1 %); bullets 6.1, 95.9 % (6.7,
// 95.7 % with every bullet a black circle); borders 4.2, 96.5 % (16.7,
// 90.0 %), its long horizontal lines where LibreOffice's are (within 3
// pixels). Tracked changes: LibreOffice's export draws them marked up, so
// the page is not compared; the final view drops the deletions and the
// hidden text and keeps the insertions as plain text. Pictures anchored to
// the page, the margin, a paragraph and a character (placed from its line),
// one behind the text, one cropped and one in the header (anchors 5.8-6.0,
// 94.4 %; before they were drawn 27.3-32.7, 79.4 %): each block of colour
// within 3 pixels of LibreOffice's. A page border at its distance from the text (frame 7.5,
// 94.1 %; before 10.5, 92.7 %): its four lines where LibreOffice's are.
TEST(DocRenderLo, PagesOfFormattingAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-pages");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-justify.fodt",
                               dir + "/page-caps.fodt", dir + "/page-revisions.fodt", dir + "/page-borders.fodt",
                               dir + "/page-bullets.fodt", dir + "/page-anchors.fodt", dir + "/page-frame.fodt",
                               dir + "/page-header-behind.fodt", dir + "/page-leaders.fodt",
                               dir + "/page-checkboxes.fodt", dir + "/page-no-header.fodt",
                               dir + "/page-symbols.fodt", dir + "/page-table-lines.fodt",
                               dir + "/page-table-gaps.fodt", dir + "/page-picture-colours.fodt",
                               dir + "/page-cell-pictures.fodt"});
    // The result line of a document.
    auto line = [&](const std::string& name) {
        const size_t at = r.out.find("\"doc\": \"" + name + "\"");
        if (at == std::string::npos)
            return std::string();
        const size_t begin = r.out.rfind('\n', at);
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        return r.out.substr(from, r.out.find('\n', at) - from);
    };
    for (const char* name : {"page-justify", "page-caps", "page-bullets", "page-borders", "page-anchors", "page-frame",
                             "page-header-behind", "page-leaders", "page-checkboxes", "page-no-header",
                             "page-symbols", "page-table-lines", "page-table-gaps", "page-picture-colours",
                             "page-cell-pictures"})
        EXPECT_NE(std::string::npos, line(name).find("\"status\": 0")) << r.out << r.err;
    // Check-box form fields: each drawn, 9 of the 27 checked as the fixture
    // sets them (none was drawn before: mean 6.3, 95.9 %; drawn, 6.6,
    // 95.9 % on the first run).
    const std::string boxes = line("page-checkboxes");
    const std::string symbols = line("page-symbols");
    auto count = [&boxes](const std::string& what) {
        int n = 0;
        for (size_t at = boxes.find(what); at != std::string::npos; at = boxes.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(9, count("\\u2612")) << boxes;
    EXPECT_EQ(18, count("\\u2610")) << boxes;
    // The first bullet, Symbol's 0xB7 as LibreOffice writes a round bullet:
    // OpenSymbol's own bullet, as large as LibreOffice's (Unicode's bullet
    // was a pixel or two smaller each way).
    const char* const kBullet = "import sys\n"
                                "import numpy as np\n"
                                "from PIL import Image\n"
                                "out = []\n"
                                "for path in sys.argv[1:]:\n"
                                "    a = (np.asarray(Image.open(path).convert('L')) < 160)[:, 85:102]\n"
                                "    ys = np.nonzero(a.any(axis=1))[0]\n"
                                "    y1 = ys[0]\n"
                                "    while a[y1 + 1].any():\n"
                                "        y1 += 1\n"
                                "    xs = np.nonzero(a[ys[0]:y1 + 1].any(axis=0))[0]\n"
                                "    out.append((int(y1 - ys[0] + 1), int(xs[-1] - xs[0] + 1)))\n"
                                "print(out, 'same' if out[0] == out[1] else 'differ')\n";
    HostResult bullet = runProgram(ZV_PYTHON, {"-c", kBullet, dir + "/work/page-bullets-ours/page-1.png",
                                               dir + "/work/page-bullets-lo-fitted.png"});
    ASSERT_EQ(0, bullet.status) << bullet.err;
    EXPECT_NE(std::string::npos, bullet.out.find("same")) << bullet.out;
    const std::string revisions = line("page-revisions");
    ASSERT_FALSE(revisions.empty()) << r.out << r.err;
    EXPECT_EQ(std::string::npos, revisions.find("DELETED")) << revisions;
    EXPECT_EQ(std::string::npos, revisions.find("HIDDEN")) << revisions;
    EXPECT_NE(std::string::npos, revisions.find("inserted lima sierra zulu")) << revisions;

    r = runProgram(ZV_PYTHON, {"-c", kRules, dir + "/work/page-borders-ours/page-1.png",
                               dir + "/work/page-borders-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // The blanks of a form, tabs with a line before their stops: every
    // line where LibreOffice draws one (none was drawn before; mean 6.7,
    // 95.6 % on the first run that drew them).
    r = runProgram(ZV_PYTHON, {"-c", kRules, dir + "/work/page-leaders-ours/page-1.png",
                               dir + "/work/page-leaders-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    for (const char* axis : {"rows", "columns"})
    {
        r = runProgram(ZV_PYTHON, {"-c", kRules, axis, dir + "/work/page-frame-ours/page-1.png",
                                   dir + "/work/page-frame-lo-fitted.png"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << axis << ": " << r.out;
    }

    // The blocks of colour of the anchored pictures (each picture four
    // blocks of red, green, blue and yellow): every block of ours within 3
    // pixels of one of LibreOffice's, as many on both pages.
    const char* const kBlocks =
        "import sys\n"
        "import numpy as np\n"
        "from PIL import Image\n"
        "out = []\n"
        "for path in sys.argv[1:]:\n"
        "    a = np.asarray(Image.open(path).convert('RGB')).astype(int)\n"
        "    boxes = []\n"
        "    for colour in ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)):\n"
        "        mask = (np.abs(a - colour) < 40).all(axis=2)\n"
        "        seen = np.zeros(mask.shape, bool)\n"
        "        for y, x in zip(*np.nonzero(mask)):\n"
        "            if seen[y, x]:\n"
        "                continue\n"
        "            stack, ys, xs = [(y, x)], [], []\n"
        "            seen[y, x] = True\n"
        "            while stack:\n"
        "                p, q = stack.pop()\n"
        "                ys.append(p)\n"
        "                xs.append(q)\n"
        "                for s, t in ((p + 1, q), (p - 1, q), (p, q + 1), (p, q - 1)):\n"
        "                    if 0 <= s < mask.shape[0] and 0 <= t < mask.shape[1] and mask[s, t] and not seen[s, t]:\n"
        "                        seen[s, t] = True\n"
        "                        stack.append((s, t))\n"
        "            if len(ys) >= 400:\n"
        "                boxes.append((min(xs), min(ys), max(xs), max(ys)))\n"
        "    out.append(sorted(boxes))\n"
        "ok = len(out[0]) == len(out[1]) > 0 and all(any(all(abs(p - q) <= 3 for p, q in zip(b, c)) for c in out[1])\n"
        "                                           for b in out[0])\n"
        "print(out, 'same' if ok else 'differ')\n";
    r = runProgram(ZV_PYTHON, {"-c", kBlocks, dir + "/work/page-anchors-ours/page-1.png",
                               dir + "/work/page-anchors-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // The picture behind the text (at 5.9 x 3.2 inches on the page): the
    // text's dark pixels show over it as over LibreOffice's (767 against
    // 854 on the first run; a picture drawn over the text leaves none).
    // Arguments: top, bottom, left, right of the part compared, then the
    // two pictures.
    const char* const kBehind = "import sys\n"
                                "import numpy as np\n"
                                "from PIL import Image\n"
                                "t, b, l, r = (int(v) for v in sys.argv[1:5])\n"
                                "n = []\n"
                                "for path in sys.argv[5:]:\n"
                                "    a = np.asarray(Image.open(path).convert('RGB')).astype(int)[t:b, l:r]\n"
                                "    n.append(int(((a < 90).all(axis=2) & ~(np.abs(a - 40) < 12).all(axis=2)).sum()))\n"
                                "print(n, 'shown' if n[0] * 2 >= n[1] > 200 else 'hidden')\n";
    r = runProgram(ZV_PYTHON, {"-c", kBehind, "228", "298", "423", "520", dir + "/work/page-anchors-ours/page-1.png",
                               dir + "/work/page-anchors-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("shown")) << r.out;
    // A header's picture behind the text, across the main text (1.5 x 2.5
    // inches on the page, 5 x 3.5 inches): the main text shows over it
    // (the header was once drawn after the main text, hiding it).
    r = runProgram(ZV_PYTHON, {"-c", kBehind, "190", "420", "115", "460",
                               dir + "/work/page-header-behind-ours/page-1.png",
                               dir + "/work/page-header-behind-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("shown")) << r.out;
    // Pictures' colour adjustments: each quarter of the four pictures
    // (brighter with less contrast and darker with more, on the page; in
    // greys and in black and white, in the text) within 4 of LibreOffice's
    // colour on every channel (drawn unadjusted, the red quarter of the
    // first was 220, 40, 40 against 255, 131, 131).
    r = runProgram(ZV_PYTHON, {"-c", kColoursAt, dir + "/work/page-picture-colours-ours/page-1.png",
                               dir + "/work/page-picture-colours-lo-fitted.png",
                               "[(x + dx, y + dy) for x, y in ((72, 360), (324, 360)) for dx in (43, 130) "
                               "for dy in (29, 86)] + [(x, y) for x in (108, 180, 255, 327) for y in (130, 175)]"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // Pictures anchored in table cells: the row of one taller than its row
    // grows to hold it, and one placed past the page's edge from the last
    // column is kept on the page, as LibreOffice lays them out. The table's
    // rules within 3 pixels of LibreOffice's (the rules below the tall
    // picture were once 20 to 29 pixels higher: the band 20.1 / 87.0 %, now
    // 3.5 / 97.0 %), the kept picture's four quarters where LibreOffice
    // draws them (once off the page).
    r = runProgram(ZV_PYTHON, {"-c", kRules, dir + "/work/page-cell-pictures-ours/page-1.png",
                               dir + "/work/page-cell-pictures-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    r = runProgram(ZV_PYTHON, {"-c", kColoursAt, "coloured", dir + "/work/page-cell-pictures-ours/page-1.png",
                               dir + "/work/page-cell-pictures-lo-fitted.png",
                               "[(555, 225), (595, 225), (555, 248), (595, 248)]"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // Text in symbol fonts: each code drawn as the character it stands for
    // (8 degrees, 8 greater-or-equal signs and 8 ticks, once drawn as
    // nothing; the degrees as the ring above LibreOffice draws), lines as
    // tall and as long as LibreOffice's (the symbols' face, OpenSymbol, once
    // made each line 2 pixels taller).
    for (const char* drawn : {"\\u02da", "\\u2265", "\\u2714", "\\u21d2"})
    {
        int n = 0;
        for (size_t at = symbols.find(drawn); at != std::string::npos; at = symbols.find(drawn, at + 1))
            ++n;
        EXPECT_EQ(8, n) << drawn << ": " << symbols;
    }
    r = runProgram(ZV_PYTHON, {"-c", kTextLines, dir + "/work/page-symbols-ours/page-1.png",
                               dir + "/work/page-symbols-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // The degrees small and raised as LibreOffice's, OpenSymbol's ring above:
    // the first and last rows of each one's first three columns that hold
    // ink, counted from our baseline, within 2 pixels of LibreOffice's, as
    // its lines are (OpenSymbol's degree, a larger ring at mid-height, once
    // reached 6 pixels lower). Arguments: the two pictures, then each
    // degree's place as LEFT,BASELINE.
    const char* const kRaised = "import sys\n"
                                "import numpy as np\n"
                                "from PIL import Image\n"
                                "out = []\n"
                                "for path in sys.argv[1:3]:\n"
                                "    a = np.asarray(Image.open(path).convert('L')) < 200\n"
                                "    rows = []\n"
                                "    for place in sys.argv[3:]:\n"
                                "        x, y = (int(v) for v in place.split(','))\n"
                                "        ys = np.nonzero(a[y - 14:y + 1, x:x + 3].any(axis=1))[0]\n"
                                "        rows.append([int(ys[0]) - 14, int(ys[-1]) - 14] if ys.size else None)\n"
                                "    out.append(rows)\n"
                                "ok = len(out[0]) > 0 and all(p and q and abs(p[0] - q[0]) <= 2 and abs(p[1] - q[1]) <= 2\n"
                                "                             for p, q in zip(*out))\n"
                                "print(out, 'same' if ok else 'differ')\n";
    {
        const HostResult listing =
            runHost({"doc-render", dir + "/work/doc/page-symbols.doc", dir + "/symbols", "--text"});
        ASSERT_EQ(0, listing.status) << listing.err;
        std::vector<std::string> args = {"-c", kRaised, dir + "/work/page-symbols-ours/page-1.png",
                                         dir + "/work/page-symbols-lo-fitted.png"};
        const std::regex degree("text 1 ([0-9]+) ([0-9]+) \"\xCB\x9A\"");
        for (std::sregex_iterator it(listing.out.begin(), listing.out.end(), degree), end; it != end; ++it)
            args.push_back((*it)[1].str() + "," + (*it)[2].str());
        EXPECT_EQ(12u, args.size()) << listing.out;
        r = runProgram(ZV_PYTHON, args);
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    }
    // Tables ruled all round with 0.5 pt and 2 pt lines: every rule within
    // 2 pixels of LibreOffice's, as many (the lines once took no room in
    // their rows, which ended 6.5 and 24 pixels above LibreOffice's by the
    // twelfth row; then the 2 pt table drifted a pixel in about six rows,
    // 4 by its foot, and the page stayed outside the bounds, mean 16.4 and
    // 91.7 %: the 10 pt lines were a twip short and the line along the
    // first table's foot took no room). Now mean 7.7, 95.7 %; the 2 pt
    // lines stand a pixel higher than LibreOffice's, centred on the rows'
    // edges where LibreOffice draws them inside, and the last one, at the
    // page's foot, 2 pixels lower.
    r = runProgram(ZV_PYTHON, {"-c", kRules, "within=2", dir + "/work/page-table-lines-ours/page-1.png",
                               dir + "/work/page-table-lines-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // Six tables of empty ruled rows of 10 pt text, each after an empty
    // paragraph and a line, a narrow last column holding a "+" in each
    // row: every rule within a pixel of LibreOffice's, as many (mean 1.4,
    // 98.9 %). The line along each table's foot once took no room, a
    // 10 pt line was 230 twips, not 231, and each "+" put its cell's mark
    // on a line of its own, which made every row two lines tall (mean
    // 17.5, 92.1 %).
    r = runProgram(ZV_PYTHON, {"-c", kRules, "within=1", dir + "/work/page-table-gaps-ours/page-1.png",
                               dir + "/work/page-table-gaps-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // A page without a header whose margins lie above the header's and
    // below the footer's distances: its text begins at the margin and runs
    // to the foot as LibreOffice's does (the header's distance once pushed
    // it 22 pixels down).
    r = runProgram(ZV_PYTHON, {"-c", kTextLines, dir + "/work/page-no-header-ours/page-1.png",
                               dir + "/work/page-no-header-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// The rows of a page at least 55 % dark between two columns (text rows are
// less): joined into one edge when at most 2 pixels apart, its lines
// counted, and the least dark of its rows; ours and LibreOffice's "same"
// when as many edges lie within 3 pixels, of as many lines, and as dark
// within 0.2 (a dotted or dashed line is lighter than a solid one).
//   python3 -c kBorderEdges OURS.png LO.png FROM-X TO-X
const char* const kBorderEdges =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "x0, x1 = int(sys.argv[3]), int(sys.argv[4])\n"
    "out = []\n"
    "for path in sys.argv[1:3]:\n"
    "    a = np.asarray(Image.open(path).convert('L'))[:, x0:x1] < 128\n"
    "    cover = a.mean(axis=1)\n"
    "    edges = []\n"
    "    for y in np.nonzero(cover >= 0.55)[0]:\n"
    "        y = int(y)\n"
    "        if edges and y - edges[-1][3] <= 3:\n"
    "            edges[-1][1] += y > edges[-1][3] + 1\n"
    "            edges[-1][2] = min(edges[-1][2], round(float(cover[y]), 2))\n"
    "            edges[-1][3] = y\n"
    "        else:\n"
    "            edges.append([y, 1, round(float(cover[y]), 2), y])\n"
    "    out.append([e[:3] for e in edges])\n"
    "ok = len(out[0]) == len(out[1]) > 0 and all(abs(p[0] - q[0]) <= 3 and p[1] == q[1] and\n"
    "                                           abs(p[2] - q[2]) <= 0.2 for p, q in zip(*out))\n"
    "print(out, 'same' if ok else 'differ')\n";

// Boxes of each line style inside a double page border (page-border-styles,
// LibreOffice's .doc of it): every horizontal line of ours where
// LibreOffice's is (within 3 pixels), as many lines across each (two of a
// double), as much of its length dark (within a fifth: the dots and
// dashes). Every border was once drawn as one solid line and the boxes of
// the same width but another style shared one box (10 edges against
// LibreOffice's 16; mean 16.8, 91.2 %; drawn in their styles 7.5, 95.7 %).
// Then a box for each Word line style of the table below, 3 points wide
// (make_border_docx.py, saved as .doc by doc-save), drawn at 432 dpi where
// the thin line of a pair (three quarters of a point) and its gap take
// rows of their own: as LibreOffice draws them, each the table's lines
// (thick, hairline and the small-gap dashes one line; the thin-thick pairs
// two, the thin-thick-thin ones their thick-thin pair, sharing that box; a
// stroked dash-dot double; the 3-D lines a dark band; outset and inset
// silver, lighter than the check sees). All were drawn as one line of the
// width once (34 edges against LibreOffice's 38, the boxes after the first
// up to 18 pixels off), and the sides' lines of a double box crossed at its
// corners. LibreOffice's .doc draws a wave thicker than its width (its
// .docx not), a double wave's and a triple's lines several times as wide
// (its .docx as a double line): not in the table.
TEST(DocRenderLo, BorderLineStylesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-line-styles");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-border-styles.fodt"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kBorderEdges, dir + "/work/page-border-styles-ours/page-1.png",
                               dir + "/work/page-border-styles-lo-fitted.png", "100", "480"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;

    const char* const styles[] = {"thick",
                                  "hairline",
                                  "thinThickSmallGap",
                                  "thickThinSmallGap",
                                  "thinThickThinSmallGap",
                                  "thinThickMediumGap",
                                  "thickThinMediumGap",
                                  "thinThickThinMediumGap",
                                  "thinThickLargeGap",
                                  "thickThinLargeGap",
                                  "thinThickThinLargeGap",
                                  "dashSmallGap",
                                  "dashDotStroked",
                                  "threeDEmboss",
                                  "threeDEngrave",
                                  "outset",
                                  "inset"};
    std::vector<std::string> made = {kLayoutTests + "make_border_docx.py", dir + "/word-styles.docx"};
    made.insert(made.end(), std::begin(styles), std::end(styles));
    r = runProgram(ZV_PYTHON, made);
    ASSERT_EQ(0, r.status) << r.err;
    const std::string doc = dir + "/word-styles.doc";
    r = runHost({"doc-save", dir + "/word-styles.docx", doc});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string pdf = zvtest::convertWithLibreOffice(doc, "pdf", dir + "/lo");
    ASSERT_FALSE(pdf.empty()) << "see " << dir << "/lo/soffice.log";
    r = runProgram("/usr/bin/pdftoppm",
                   {"-r", "432", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, dir + "/lo/word-styles"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-render", doc, dir + "/ours", "--scale", "6"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kBorderEdges, dir + "/ours/page-1.png", dir + "/lo/word-styles.png", "600",
                               "2880"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Paragraph, table and page borders of a .docx in line styles other than
// single (a table's were read single once): drawn as LibreOffice draws the
// .docx, and saved as .doc in their styles, as LibreOffice reads that .doc.
// Cells ruled with double lines keep the room of both lines and the gap
// above their text (the room of one line once: each row short of
// LibreOffice's).
TEST(DocRenderLo, DocxBorderLineStylesDrawnAndSavedAsDoc)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-docx-line-styles");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    std::string docx;
    for (const char* name : {"page-docx-cell-double", "page-docx-border-styles"})
    {
        docx = zvtest::convertWithLibreOffice(dir + "/" + name + ".fodt", "docx", dir);
        ASSERT_FALSE(docx.empty()) << "see " << dir << "/soffice.log";
        r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", docx});
        EXPECT_EQ(0, r.status) << r.out << r.err;
        // The page border's top edge, the box's two lines and the table's
        // rules, within the table's width.
        r = runProgram(ZV_PYTHON, {"-c", kBorderEdges, dir + "/work/" + name + "-ours/page-1.png",
                                   dir + "/work/" + name + "-lo-fitted.png", "100", "400"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << name << " " << r.out;
    }

    // Saved as .doc: LibreOffice reads each line in its style.
    const std::string doc = dir + "/saved.doc";
    r = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string flat = zvtest::convertWithLibreOffice(doc, "fodt", dir + "/read");
    ASSERT_FALSE(flat.empty()) << "see " << dir << "/read/soffice.log";
    const std::string text = zvtest::readFile(flat);
    for (const char* style : {"double", "dotted", "dashed"})
        EXPECT_TRUE(std::regex_search(text, std::regex(std::string("fo:border[a-z-]*=\"[^\"]* ") + style + " ")))
            << style;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Widow and orphan control, keep with next and keep together, as
// LibreOffice keeps to them in a .doc: a paragraph of which one line would
// fit at the foot of the page moves on whole; of four lines with three in
// room, two stay; of three with two in room, it moves on whole (each page
// once ended a line lower, at the 32nd). A heading kept with a paragraph of
// which one line fits moves on with it (it once stayed alone at the foot);
// four lines kept together, three in room, move on whole (two once stayed);
// a heading kept with a table whose rows are kept with the next moves on
// with the whole table (heading and rows once split the table).
TEST(DocRenderLo, WidowAndOrphanControl)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    ZV_REQUIRE_TOOL("pdftotext");
    const std::string dir = zvtest::makeTempDir("zvtest-render-widows");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-orphan.fodt",
                               dir + "/page-widow.fodt", dir + "/page-widow-three.fodt",
                               dir + "/page-keep-next.fodt", dir + "/page-keep-together.fodt",
                               dir + "/page-keep-table.fodt"});
    // The last line of the first page, as we draw it and as LibreOffice does.
    struct Case
    {
        const char* name;
        const char* last;
    };
    for (const Case& c : {Case{"page-orphan", "30 kilo romeo yankee fundamental"},
                          Case{"page-widow", "kept 1 charlie juliet quebec"},
                          Case{"page-widow-three", "29 fundamental golf november uniform"},
                          Case{"page-keep-next", "29 fundamental golf november uniform"},
                          Case{"page-keep-together", "28 uniform benevolent charlie juliet"},
                          Case{"page-keep-table", "19 romeo yankee fundamental golf"}})
    {
        const size_t at = r.out.find(std::string("\"doc\": \"") + c.name + "\"");
        ASSERT_NE(std::string::npos, at) << r.out << r.err;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find("\"status\": 0")) << line;
        const size_t text = line.find("\"text\": \"");
        ASSERT_NE(std::string::npos, text) << line;
        const std::string drawn = line.substr(text, line.find('"', text + 9) - text);
        EXPECT_EQ(drawn.size() - std::string(c.last).size(), drawn.rfind(c.last)) << c.name << ": " << drawn;
        HostResult lo = runProgram("/usr/bin/pdftotext", {"-f", "1", "-l", "1", dir + "/work/pdf/" + c.name + ".pdf", "-"});
        ASSERT_EQ(0, lo.status) << lo.err;
        std::string words = std::regex_replace(lo.out, std::regex("\\s+"), " ");
        words = std::regex_replace(words, std::regex("^ +| +$"), "");
        EXPECT_EQ(words.size() - std::string(c.last).size(), words.rfind(c.last)) << c.name << ": " << words;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Page numbers and the page count in a footer's fields: each page shows its
// own ("Page 2 of 3"), as LibreOffice does, where the file stores one result
// for all (LibreOffice's export stores "3 of 3", which every page once
// showed).
TEST(DocRenderLo, PageNumberFieldsOfEachPage)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-numbers");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-numbers.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    r = runHost({"doc-render", dir + "/work/doc/page-numbers.doc", dir + "/pages", "--text"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::regex drawn("text ([0-9]+) [0-9]+ ([0-9]+) \"([^\"]*)\"");
    // Each page's lowest line: the footer's.
    std::map<int, std::pair<int, std::string>> footers;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), drawn), end; it != end; ++it)
    {
        const int page = std::stoi((*it)[1]);
        const int y = std::stoi((*it)[2]);
        std::pair<int, std::string>& footer = footers[page];
        if (y > footer.first)
            footer = {y, std::string()};
        if (y == footer.first)
            footer.second += (*it)[3];
    }
    ASSERT_EQ(3u, footers.size()) << r.out;
    for (int page = 1; page <= 3; ++page)
    {
        const std::string expected = "Page " + std::to_string(page) + " of 3";
        EXPECT_EQ(expected, footers[page].second);
        HostResult lo = runProgram("/usr/bin/pdftotext", {"-f", std::to_string(page), "-l", std::to_string(page),
                                                          dir + "/work/pdf/page-numbers.pdf", "-"});
        ASSERT_EQ(0, lo.status) << lo.err;
        EXPECT_NE(std::string::npos, lo.out.find(expected)) << lo.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A footer's PAGE field whose stored result is empty (a complex field with
// or without its separator, a simple field, one alone in a centred
// paragraph), and the first three in a body line, in a .docx and in the
// .doc saved from it: each page shows its number where LibreOffice draws
// it, the text after it moved on by the number's width.
TEST(DocRenderLo, PageFieldsWithoutAResultShowTheNumber)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-emptypage");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_empty_page_fields.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    std::vector<std::string> inputs;
    for (const char* name :
         {"separated", "unseparated", "simple", "alone", "body-separated", "body-unseparated", "body-simple"})
    {
        const std::string docx = dir + "/" + name + ".docx", doc = dir + "/" + name + "-doc.doc";
        r = runHost({"doc-save", docx, doc});
        ASSERT_EQ(0, r.status) << r.err;
        inputs.push_back(docx);
        inputs.push_back(doc);
    }
    const std::vector<std::string> pdfs = zvtest::convertAllWithLibreOffice(inputs, "pdf", dir + "/lo");
    ASSERT_EQ(inputs.size(), pdfs.size());
    // Per page the lowest line's pieces: left edge (points) and text.
    typedef std::vector<std::pair<double, std::string>> Pieces;
    const auto lowest = [](std::map<int, std::pair<double, Pieces>>& pages, int page, double y, double x,
                           const std::string& text) {
        std::pair<double, Pieces>& line = pages[page];
        if (y > line.first + 2)
            line = {y, Pieces()};
        if (y > line.first - 2)
            line.second.emplace_back(x, text);
    };
    const auto words = [](const Pieces& pieces) {
        std::string joined;
        for (const auto& p : pieces)
            joined += p.second + " ";
        joined = std::regex_replace(joined, std::regex("\\s+"), " ");
        return std::regex_replace(joined, std::regex("^ +| +$"), "");
    };
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        ASSERT_FALSE(pdfs[i].empty()) << inputs[i];
        const HostResult lo = runProgram("/usr/bin/pdftotext", {"-bbox", pdfs[i], "-"});
        ASSERT_EQ(0, lo.status) << lo.err;
        std::map<int, std::pair<double, Pieces>> theirs, ours;
        int page = 0;
        const std::regex item("<page |<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" "
                              "yMax=\"([0-9.]+)\">([^<]*)</word>");
        for (std::sregex_iterator it(lo.out.begin(), lo.out.end(), item), end; it != end; ++it)
            if ((*it)[0].str() == "<page ")
                ++page;
            else
                lowest(theirs, page, std::stod((*it)[2]), std::stod((*it)[1]), (*it)[3]);
        r = runHost({"doc-render", inputs[i], dir + "/ours-" + std::to_string(i), "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        const std::regex drawn("text ([0-9]+) ([0-9]+) ([0-9]+) \"([^\"]*)\"");
        for (std::sregex_iterator it(r.out.begin(), r.out.end(), drawn), end; it != end; ++it)
            lowest(ours, std::stoi((*it)[1]), std::stod((*it)[3]), std::stod((*it)[2]), (*it)[4]);
        ASSERT_EQ(2u, theirs.size()) << inputs[i] << "\n" << lo.out;
        ASSERT_EQ(2u, ours.size()) << inputs[i] << "\n" << r.out;
        for (int p = 1; p <= 2; ++p)
        {
            const std::string number = std::to_string(p);
            const std::string shown = words(theirs[p].second);
            EXPECT_NE(std::string::npos, (" " + shown + " ").find(" " + number + " ")) << inputs[i] << ": " << shown;
            EXPECT_EQ(shown, words(ours[p].second)) << inputs[i] << " page " << p;
            // Where the number begins: LibreOffice's word, our piece that
            // begins with it.
            double theirX = -1, ourX = -1;
            for (const auto& w : theirs[p].second)
                if (w.second == number)
                    theirX = w.first;
            for (const auto& w : ours[p].second)
                if (w.second.compare(0, number.size(), number) == 0)
                    ourX = w.first;
            EXPECT_NEAR(theirX, ourX, 2.0) << inputs[i] << " page " << p;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// An empty paragraph after a paragraph whose mark is set larger than the
// style's size: the character run that ends at the empty paragraph (the
// one holding the mark before it) gives it its size unless its own mark
// sets one, as LibreOffice reads such .doc files (a heading at 18 pt and
// an empty paragraph once left the rest of a page 9 pixels a heading above
// LibreOffice's). The .doc is the project's own, written by doc-edit,
// since LibreOffice's export never ends a run there.
TEST(DocRenderLo, EmptyParagraphsTakeTheRunBefore)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-empty");
    // Paragraphs of text with their sizes in half-points over text and
    // mark (0: the style's), each heading followed by an empty paragraph.
    struct Paragraph
    {
        const char* text;
        int halfPoints;
    };
    const Paragraph paragraphs[] = {
        {"Opening line in the size of the style", 0}, {"Heading set at twenty points", 40}, {"", 0},
        {"Body text after the first empty paragraph", 0}, {"Second heading at eighteen", 36}, {"", 0},
        {"Body text after the second empty paragraph", 0}, {"Third heading at twenty", 40}, {"", 16},
        {"Body text after an empty paragraph set at eight points", 0}, {"Fourth heading at twenty", 40},
        {"", 0}, {"", 0}, {"Closing line after two empty paragraphs", 0}};
    std::string script;
    std::string sizes;
    int at = 0;
    for (const Paragraph& p : paragraphs)
    {
        const int length = static_cast<int>(std::string(p.text).size());
        if (length > 0)
            script += "insert " + std::to_string(at) + " \"" + p.text + "\"\n";
        if (p.halfPoints > 0)
            sizes += "size " + std::to_string(at) + " " + std::to_string(at + length + 1) + " " +
                     std::to_string(p.halfPoints) + "\n";
        at += length;
        script += "enter " + std::to_string(at) + " " + std::to_string(at) + "\n";
        ++at;
    }
    std::ofstream(dir + "/empty.txt") << script << sizes;
    const std::string doc = dir + "/page-empty-paragraphs.doc";
    HostResult r = runHost({"doc-edit", "new", doc, "--script", dir + "/empty.txt"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", doc});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    // A new document states its page: LibreOffice lays it out on Letter with
    // our margins, not on its own A4 with 2 cm ones (its lines once sat 15
    // pixels higher and 34 further left, on a page 16 narrower, 50 taller).
    r = runProgram(ZV_PYTHON, {"-c", kTextLines, dir + "/work/page-empty-paragraphs-ours/page-1.png",
                               dir + "/work/page-empty-paragraphs-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    r = runProgram(ZV_PYTHON, {"-c", "import sys; from PIL import Image; print(Image.open(sys.argv[1]).size)",
                               dir + "/work/page-empty-paragraphs-lo.ppm"});
    EXPECT_EQ("(612, 792)\n", r.out) << r.err;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Text of a Word document is set without pair kerning unless its run sets a
// size to kern from, as LibreOffice sets it: paragraphs of words full of
// kerned pairs, three without kerning and three with, break their lines
// after the words LibreOffice's do (with kerning throughout, the first three
// once held a word more a line: mean 17.3, 89.0 %; now 4.1, 96.2 %).
TEST(DocRenderLo, PairKerningOnlyWhereTheRunAsksForIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-kerning");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-kerning.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    r = runHost({"doc-render", dir + "/work/doc/page-kerning.doc", dir + "/pages", "--text"});
    ASSERT_EQ(0, r.status) << r.err;
    // Our lines of page 1 by baseline, each its pieces from the left.
    std::map<int, std::map<int, std::string>> lines;
    const std::regex drawn("text 1 ([0-9]+) ([0-9]+) \"([^\"]*)\"");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), drawn), end; it != end; ++it)
        lines[std::stoi((*it)[2])][std::stoi((*it)[1])] += (*it)[3];
    auto lastWord = [](const std::string& line) {
        const std::string trimmed = std::regex_replace(line, std::regex("\\s+$"), "");
        const size_t space = trimmed.find_last_of(' ');
        return space == std::string::npos ? trimmed : trimmed.substr(space + 1);
    };
    std::vector<std::string> ours;
    for (const auto& line : lines)
    {
        std::string text;
        for (const auto& piece : line.second)
            text += piece.second;
        ours.push_back(lastWord(text));
    }
    HostResult lo = runProgram("/usr/bin/pdftotext",
                               {"-f", "1", "-l", "1", "-layout", dir + "/work/pdf/page-kerning.pdf", "-"});
    ASSERT_EQ(0, lo.status) << lo.err;
    std::vector<std::string> theirs;
    std::istringstream in(lo.out);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\f") != std::string::npos)
            theirs.push_back(lastWord(line));
    EXPECT_EQ(theirs, ours);
    EXPECT_GT(ours.size(), 20u);
    zvtest::runCommand({"rm", "-rf", dir});
}

// Spaces and tabs set far larger than the words beside them add nothing to
// their line's height, as LibreOffice lays out a Word document; a line of
// nothing but such spaces keeps their height (the first two once made their
// lines 28 pt tall: the last line 37 pixels below LibreOffice's; now every
// line within 2 pixels).
TEST(DocRenderLo, SpacesAndTabsAddNoHeightBesideText)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-blanks");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-blank-heights.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kTextLines, dir + "/work/page-blank-heights-ours/page-1.png",
                               dir + "/work/page-blank-heights-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A line holding nothing but a picture is as tall as the picture, as
// LibreOffice lays it out: the depth of its mark's font below the baseline
// adds nothing (six pictures each alone in a paragraph once left the last
// line 22 pixels below LibreOffice's: mean 11.6, 91.8 %; now 4.1, 96.7 %,
// every line within 2 pixels).
TEST(DocRenderLo, LinesOfPicturesAsTallAsThePictures)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-inline");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-inline-pictures.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kTextLines, dir + "/work/page-inline-pictures-ours/page-1.png",
                               dir + "/work/page-inline-pictures-lo-fitted.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Pictures placed as characters in footnotes, drawn at the page's foot where
// LibreOffice draws them, from the .doc and from the .docx LibreOffice
// writes of the same page: each of the two pictures' eight colours covers a
// box within 2 pixels of LibreOffice's. The .doc's note story had no reader
// of its pictures and the .docx's named them by the main part's
// relationships: both notes kept the pictures' room but showed no picture.
TEST(DocRenderLo, PicturesInFootnotesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-note-pictures");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = zvtest::convertWithLibreOffice(dir + "/page-note-pictures.fodt", "docx", dir + "/docx");
    ASSERT_FALSE(docx.empty()) << "see " << dir << "/docx/soffice.log";
    for (const std::string& source : {dir + "/page-note-pictures.fodt", docx})
    {
        const std::string work = dir + (source == docx ? "/work-docx" : "/work-doc");
        r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), work, source});
        EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << source << ": " << r.out << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, work + "/page-note-pictures-ours/page-1.png",
                                   work + "/page-note-pictures-lo-fitted.png", "#dc2828", "#28a03c", "#2846d2",
                                   "#f0c81e", "#28c8dc", "#c828c8", "#fa8c14", "#6e3ca0"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << source << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Pictures anchored to paragraphs with the text wrapping round them, as
// LibreOffice writes them into a .docx (a wp:anchor frame inside an
// mc:AlternateContent): each drawn where LibreOffice's PDF has it, one
// placed from the page's left edge and its paragraph's top, one from its
// column and the page's top (their eight colours each cover a box within 2
// pixels of LibreOffice's), and again from the .docx our save writes. The
// frames were kept for saving but not drawn.
TEST(DocRenderLo, FloatingPicturesOfADocxStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-floating");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = zvtest::convertWithLibreOffice(dir + "/page-wrap-pictures.fodt", "docx", dir + "/docx");
    ASSERT_FALSE(docx.empty()) << "see " << dir << "/docx/soffice.log";
    const std::string pdf = zvtest::convertWithLibreOffice(docx, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty()) << "see " << dir << "/pdf/soffice.log";
    ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                     dir + "/theirs"}));
    r = runHost({"docx-save", docx, dir + "/saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string& file : {docx, dir + "/saved.docx"})
    {
        const std::string pages = dir + (file == docx ? "/ours" : "/ours-saved");
        r = runHost({"doc-render", file, pages});
        ASSERT_EQ(0, r.status) << file << ": " << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, pages + "/page-1.png", dir + "/theirs.png", "#dc2828",
                                   "#28a03c", "#2846d2", "#f0c81e", "#28c8dc", "#c828c8", "#fa8c14", "#6e3ca0"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << file << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Shapes drawn from their own properties (LibreOffice's .doc of
// page-drawn-shapes.fodt: a rectangle outlined in red and a green ellipse
// placed on the page, a blue line without height and a yellow rounded
// rectangle outlined in grey placed from their paragraph, a group of an
// orange square and a teal ellipse, a purple rectangle in the header): each
// colour covers a box within 2 pixels of LibreOffice's. Only pictures and
// text boxes were drawn before, so forms' rules and page frames drawn as
// shapes were missing.
TEST(DocRenderLo, DrawnShapesStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-shapes");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-drawn-shapes.fodt"});
    ASSERT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, dir + "/work/page-drawn-shapes-ours/page-1.png",
                               dir + "/work/page-drawn-shapes-lo-fitted.png", "#dc2828", "#28a03c", "#2846d2",
                               "#f0c81e", "#6e3ca0", "#fa8c14", "#28c8dc"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    // Saved as .docx, the shapes and the group stand in LibreOffice's
    // picture of our .docx where they stand in its picture of the .doc; they
    // were left out of the .docx before, the group until its members could
    // be written.
    const std::string doc = dir + "/work/doc/page-drawn-shapes.doc";
    r = runHost({"docx-save", doc, dir + "/shapes.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string& file : {doc, dir + "/shapes.docx"})
    {
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/pdf-" + file.substr(file.size() - 4));
        ASSERT_FALSE(pdf.empty()) << file;
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/theirs-" + file.substr(file.size() - 4)}));
    }
    r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, dir + "/theirs-docx.png", dir + "/theirs-.doc.png", "#dc2828",
                               "#28a03c", "#2846d2", "#f0c81e", "#6e3ca0", "#fa8c14", "#28c8dc"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << "the .docx: " << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A .docx's shapes drawn from their own properties, the OfficeArt shapes
// made from their DrawingML or VML drawn as a .doc's: LibreOffice's .docx of
// page-drawn-shapes.fodt (mc:AlternateContent blocks of wps:wsp presets, a
// wpg group, a header's rectangle), Word-style anchors (a bare w:drawing,
// colours from the theme through the shape's style and a transform, a
// flipped line, a group whose members' coordinates are scaled) and VML
// shapes alone (a rectangle, an unfilled ellipse, a rounded rectangle, a
// line by its ends), VML placed absolutely (a v:group of a rectangle and
// an ellipse, which was not drawn; pictures placed by their offsets and
// centred by mso-position-horizontal, which stood in their line) and
// shapes in their lines (wp:inline: a rectangle between words, an ellipse
// after them, each taking its room in its line; they were drawn as
// nothing) and shapes filled with a picture (stretched, tiled, in the line;
// drawn unfilled). Each colour covers a box within 2 pixels of
// LibreOffice's PDF of the same file, and again from the .docx our save
// writes, which keeps every element as read, and from the .doc our save
// writes, drawn by LibreOffice and by us (the .doc save left every shape
// drawn from its own properties out), and the picture fills from the .docx
// our save writes of that .doc. They were kept for saving but not drawn.
// Every .doc our save writes comes back into a .docx that LibreOffice draws
// as it draws the first (groups, paths of their own and turned shapes were
// left out or drawn unturned), and so does LibreOffice's .doc of the Word
// shapes where LibreOffice draws that .doc (its group, placed on the page
// by its own shape, stood in its paragraph).
TEST(DocRenderLo, DrawnShapesOfADocxStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-docx-shapes");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string lo = zvtest::convertWithLibreOffice(dir + "/page-drawn-shapes.fodt", "docx", dir + "/docx");
    ASSERT_FALSE(lo.empty()) << "see " << dir << "/docx/soffice.log";
    r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/docx/tests/make_drawn_shapes.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    // The colours of each file, as the maker prints them.
    std::map<std::string, std::vector<std::string>> colours = {
        {lo, {"#dc2828", "#28a03c", "#2846d2", "#f0c81e", "#fa8c14", "#28c8dc", "#6e3ca0"}}};
    std::istringstream made(r.out);
    for (std::string line; std::getline(made, line);)
    {
        std::istringstream words(line);
        std::string name, colour;
        words >> name;
        std::vector<std::string>& list = colours[dir + "/" + name + ".docx"];
        while (words >> colour)
            list.push_back(colour);
    }
    ASSERT_EQ(7u, colours.size()) << r.out;
    const std::map<std::string, std::set<std::string>> inLineColours = {
        {dir + "/inline-shapes.docx", {"#dc2828", "#28a03c"}}, {dir + "/picture-fills.docx", {"#788c28"}}};
    int n = 0;
    for (const auto& file : colours)
    {
        const std::string at = dir + "/f" + std::to_string(n++);
        const std::string pdf = zvtest::convertWithLibreOffice(file.first, "pdf", at + "-pdf");
        ASSERT_FALSE(pdf.empty()) << "see " << at << "-pdf/soffice.log";
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         at + "-theirs"}));
        r = runHost({"docx-save", file.first, at + "-saved.docx"});
        ASSERT_EQ(0, r.status) << file.first << ": " << r.err;
        // Each element as read (LibreOffice's file holds two blocks in one
        // run, which the save writes a run each).
        if (file.first != lo)
        {
            r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/docx/tests/docx_roundtrip_check.py", file.first,
                                       at + "-saved.docx"});
            EXPECT_EQ(0, r.status) << file.first << ": " << r.out << r.err;
        }
        for (const std::string& source : {file.first, at + "-saved.docx"})
        {
            r = runHost({"doc-render", source, at + "-ours"});
            ASSERT_EQ(0, r.status) << source << ": " << r.err;
            std::vector<std::string> args = {"-c", kFilledBoxes, at + "-ours/page-1.png", at + "-theirs.png"};
            args.insert(args.end(), file.second.begin(), file.second.end());
            r = runProgram(ZV_PYTHON, args);
            ASSERT_EQ(0, r.status) << r.err;
            EXPECT_NE(std::string::npos, r.out.find("same")) << source << ": " << r.out;
        }
        // Our .doc of it, drawn by LibreOffice and by us alike: the shapes on
        // the page, groups and picture fills too (a shape in its line is not
        // carried: no .doc shape stands in a line).
        const auto inLine = inLineColours.find(file.first);
        std::vector<std::string> floating;
        for (const std::string& colour : file.second)
            if (inLine == inLineColours.end() || !inLine->second.count(colour))
                floating.push_back(colour);
        if (floating.empty())
            continue;
        r = runHost({"wp-doc", file.first, "--save", at + "-saved.doc", "--as", "doc"});
        ASSERT_EQ(0, r.status) << file.first << ": " << r.err;
        const std::string docPdf = zvtest::convertWithLibreOffice(at + "-saved.doc", "pdf", at + "-docpdf");
        ASSERT_FALSE(docPdf.empty()) << "see " << at << "-docpdf/soffice.log";
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", docPdf,
                                         at + "-theirs-doc"}));
        r = runHost({"doc-render", at + "-saved.doc", at + "-ours-doc"});
        ASSERT_EQ(0, r.status) << r.err;
        for (const std::string& drawn : {at + "-theirs-doc.png", at + "-ours-doc/page-1.png"})
        {
            std::vector<std::string> args = {"-c", kFilledBoxes, drawn, at + "-theirs.png"};
            args.insert(args.end(), floating.begin(), floating.end());
            r = runProgram(ZV_PYTHON, args);
            ASSERT_EQ(0, r.status) << r.err;
            EXPECT_NE(std::string::npos, r.out.find("same")) << file.first << " as .doc, " << drawn << ": " << r.out;
        }
        // The shapes come back from that .doc into a .docx, as LibreOffice
        // draws it.
        r = runHost({"docx-save", at + "-saved.doc", at + "-back.docx"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(std::string::npos, r.err.find("left out")) << file.first << ": " << r.err;
        const std::string backPdf = zvtest::convertWithLibreOffice(at + "-back.docx", "pdf", at + "-backpdf");
        ASSERT_FALSE(backPdf.empty()) << "see " << at << "-backpdf/soffice.log";
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", backPdf,
                                         at + "-theirs-back"}));
        std::vector<std::string> args = {"-c", kFilledBoxes, at + "-theirs-back.png", at + "-theirs.png"};
        args.insert(args.end(), floating.begin(), floating.end());
        r = runProgram(ZV_PYTHON, args);
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << file.first << " back into .docx: " << r.out;
        if (file.first != dir + "/word-shapes.docx")
            continue;
        // LibreOffice's .doc of it (its shapes of a path, a group placed on
        // the page), where LibreOffice draws it: LibreOffice loses the
        // colours of its own paths made from presets in the .doc.
        const std::string loDoc = zvtest::convertWithLibreOffice(file.first, "doc", at + "-lodoc");
        ASSERT_FALSE(loDoc.empty()) << "see " << at << "-lodoc/soffice.log";
        r = runHost({"docx-save", loDoc, at + "-loback.docx"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(std::string::npos, r.err.find("left out")) << r.err;
        for (const std::string& drawn : {loDoc, at + "-loback.docx"})
        {
            const std::string name = drawn == loDoc ? "-lodoc" : "-loback";
            const std::string pdf = zvtest::convertWithLibreOffice(drawn, "pdf", at + name + "pdf");
            ASSERT_FALSE(pdf.empty()) << "see " << at << name << "pdf/soffice.log";
            ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                             at + name}));
        }
        r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, at + "-loback.png", at + "-lodoc.png", "#dc2828", "#2846d2",
                                   "#fa8c14", "#28c8dc", "#215968", "#28a03c", "#6e3ca0"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << "LibreOffice's .doc back into .docx: " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// How much of each colour of LibreOffice's picture (the second) ours (the
// first) covers where LibreOffice does: "same" when for each colour given
// the pixels of both within 8 of it overlap by at least nine tenths of
// their union (a mirrored turn overlaps by less than a half).
const char* const kSameMasks =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "pictures = [np.asarray(Image.open(p).convert('RGB')).astype(int) for p in sys.argv[1:3]]\n"
    "ok = True\n"
    "for colour in sys.argv[3:]:\n"
    "    want = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]\n"
    "    a, b = ((abs(p - want) <= 8).all(axis=2) for p in pictures)\n"
    "    overlap = (a & b).sum() / max(1, (a | b).sum())\n"
    "    ok = ok and b.sum() > 1000 and overlap >= 0.9\n"
    "    print(colour, int(a.sum()), int(b.sum()), round(float(overlap), 3))\n"
    "print('same' if ok else 'differ')\n";

// Shapes turned and mirrored (make_drawn_shapes.py's turned-shapes.docx:
// right triangles turned by 30 degrees and flipped across, by 60 and
// flipped upright, by 120 and flipped both ways) turn as LibreOffice turns
// them: drawn by us from the .docx, drawn by LibreOffice from the .doc our
// save writes of it, and from the .docx our save writes of that .doc. A
// shape mirrored once turns the other way in OfficeArt than in DrawingML:
// the .docx reader and the .docx save took the angle as it stood, so each
// mirrored-once triangle stood mirrored about its turn.
TEST(DocRenderLo, TurnedMirroredShapesTurnAsLibreOfficeTurnsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-turned");
    HostResult r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/docx/tests/make_drawn_shapes.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = dir + "/turned-shapes.docx";
    const auto theirs = [&](const std::string& file, const std::string& name) {
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/" + name + "-pdf");
        EXPECT_FALSE(pdf.empty()) << "see " << dir << "/" << name << "-pdf/soffice.log";
        EXPECT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/" + name}));
        return dir + "/" + name + ".png";
    };
    const std::string reference = theirs(docx, "docx");
    r = runHost({"doc-render", docx, dir + "/ours"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"wp-doc", docx, "--save", dir + "/saved.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"docx-save", dir + "/saved.doc", dir + "/back.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string& picture : {dir + "/ours/page-1.png", theirs(dir + "/saved.doc", "doc"),
                                       theirs(dir + "/back.docx", "back")})
    {
        r = runProgram(ZV_PYTHON, {"-c", kSameMasks, picture, reference, "#dc7814", "#14a0a0", "#8c5a28"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << picture << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Pictures' outlines (make_picture_packages.py: floating, magenta 6 points
// and teal 3 points wide and one without; in the text, orange 4 points wide
// and one without): the floating ones drawn where LibreOffice's PDF of the
// .docx draws them, the orange one as much of it, from the .docx, from
// LibreOffice's .doc of it (whose rectangles leave the outline out: it lies
// round them there), and from the .docx and .doc our saves write of those,
// which LibreOffice draws alike. Neither the readers nor the drawing nor
// either save knew a floating picture's outline; a picture in the text had
// its outline's colour only in the sixteen colours of a .doc's border, or
// black from a .docx.
TEST(DocRenderLo, FloatingPictureOutlinesStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-outlines");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_picture_packages.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = dir + "/picture-outlines.docx";
    const auto theirs = [&](const std::string& file, const std::string& name) {
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/" + name + "-pdf");
        EXPECT_FALSE(pdf.empty()) << "see " << dir << "/" << name << "-pdf/soffice.log";
        EXPECT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/" + name + "-theirs"}));
        return dir + "/" + name + "-theirs.png";
    };
    const std::string reference = theirs(docx, "docx");
    const std::string doc = zvtest::convertWithLibreOffice(docx, "doc", dir + "/doc");
    ASSERT_FALSE(doc.empty()) << "see " << dir << "/doc/soffice.log";
    r = runHost({"docx-save", doc, dir + "/saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"wp-doc", docx, "--save", dir + "/saved.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    // The outlines' colours (the pictures' own are scaled more smoothly by
    // LibreOffice: their parts' edges stand up to 4 pixels apart).
    const std::vector<std::string> colours = {"#c02080", "#10a0a0"};
    const auto same = [&](const std::string& picture, const std::string& what) {
        std::vector<std::string> args = {"-c", kFilledBoxes, picture, reference};
        args.insert(args.end(), colours.begin(), colours.end());
        const HostResult boxes = runProgram(ZV_PYTHON, args);
        ASSERT_EQ(0, boxes.status) << boxes.err;
        EXPECT_NE(std::string::npos, boxes.out.find("same")) << what << ": " << boxes.out;
        // The orange outline, as many pixels of it as LibreOffice draws
        // within a fifth.
        const HostResult orange = runProgram(
            ZV_PYTHON, {"-c",
                        "import sys\n"
                        "import numpy as np\n"
                        "from PIL import Image\n"
                        "n = [int((abs(np.asarray(Image.open(p).convert('RGB')).astype(int) - [224, 112, 16]) <= 8)"
                        ".all(axis=2).sum()) for p in sys.argv[1:3]]\n"
                        "print(n, 'same' if n[1] > 800 and 0.8 <= n[0] / n[1] <= 1.25 else 'differ')\n",
                        picture, reference});
        ASSERT_EQ(0, orange.status) << orange.err;
        EXPECT_NE(std::string::npos, orange.out.find("same")) << what << ": " << orange.out;
    };
    int n = 0;
    for (const std::string& file : {docx, doc, dir + "/saved.docx", dir + "/saved.doc"})
    {
        const std::string pages = dir + "/ours" + std::to_string(n++);
        r = runHost({"doc-render", file, pages});
        ASSERT_EQ(0, r.status) << file << ": " << r.err;
        same(pages + "/page-1.png", file + " drawn by us");
        if (file != docx && file != doc)
            same(theirs(file, "lo" + std::to_string(n)), file + " drawn by LibreOffice");
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A picture in a .docx text box's text (make_picture_packages.py's
// box-picture.docx) and in LibreOffice's .doc of it (a picture in the .doc's
// text-box story), each drawn by us, and saved by us as the other format
// and drawn by LibreOffice, where LibreOffice draws it from the file saved
// (its four colours each covering as much, within 6 pixels of their
// places: LibreOffice's reading of a .doc box's insets moves its text, and
// our fonts are not LibreOffice's). The same box in a header
// (box-picture-header.docx, which LibreOffice draws out of its box: it is
// measured against LibreOffice's drawing of our .doc of it), drawn by us
// from the .docx, and from the .docx our save of that .doc writes. Our
// drawing read the box's pictures through no picture access, so drew none;
// the .doc save wrote a space in the picture's place and the .docx save
// left it out; a new inline drawing without distances from the text stood
// an eighth of an inch further on; a header box's picture was looked for
// among the main part's relationships.
TEST(DocRenderLo, PicturesInATextBoxStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-box-pictures");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_picture_packages.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = dir + "/box-picture.docx";
    const std::string theirDoc = zvtest::convertWithLibreOffice(docx, "doc", dir + "/lo-doc");
    ASSERT_FALSE(theirDoc.empty()) << "see " << dir << "/lo-doc/soffice.log";
    const std::string doc = dir + "/saved.doc", saved = dir + "/saved.docx";
    r = runHost({"wp-doc", docx, "--save", doc, "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-pictures", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("picture textboxes 9 ")) << r.out;
    r = runHost({"docx-save", theirDoc, saved});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("left out")) << r.err;
    const std::string header = dir + "/box-picture-header.docx", headerDoc = dir + "/header.doc",
                      headerSaved = dir + "/header.docx";
    r = runHost({"wp-doc", header, "--save", headerDoc, "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"docx-save", headerDoc, headerSaved});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("left out")) << r.err;
    int n = 0;
    const auto theirs = [&](const std::string& file) {
        const std::string name = dir + "/lo" + std::to_string(n++);
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", name + "-pdf");
        EXPECT_FALSE(pdf.empty()) << "see " << name << "-pdf/soffice.log";
        EXPECT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         name}));
        return name + ".png";
    };
    const auto ours = [&](const std::string& file) {
        const std::string pages = dir + "/ours" + std::to_string(n++);
        const HostResult drawn = runHost({"doc-render", file, pages});
        EXPECT_EQ(0, drawn.status) << file << ": " << drawn.err;
        return pages + "/page-1.png";
    };
    const std::string fromDocx = theirs(docx), fromDoc = theirs(theirDoc), fromHeader = theirs(headerDoc);
    const struct
    {
        std::string what, picture, reference;
    } cases[] = {
        {"the .docx drawn by us", ours(docx), fromDocx},
        {"our .doc of it drawn by LibreOffice", theirs(doc), fromDocx},
        {"LibreOffice's .doc drawn by us", ours(theirDoc), fromDoc},
        {"our .docx of that drawn by LibreOffice", theirs(saved), fromDoc},
        {"our .docx of that drawn by us", ours(saved), fromDoc},
        {"the header's .docx drawn by us", ours(header), fromHeader},
        {"our .docx of our .doc of it drawn by us", ours(headerSaved), fromHeader},
    };
    for (const auto& c : cases)
    {
        r = runProgram(ZV_PYTHON,
                       {"-c",
                        "import sys\n"
                        "import numpy as np\n"
                        "from PIL import Image\n"
                        "a, b = (np.asarray(Image.open(p).convert('RGB')).astype(int) for p in sys.argv[1:3])\n"
                        "ok = True\n"
                        "for want in ([220, 40, 40], [40, 160, 60], [40, 70, 210], [240, 200, 30]):\n"
                        "    got = [np.nonzero((abs(x - want) <= 8).all(axis=2)) for x in (a, b)]\n"
                        "    n = [g[0].size for g in got]\n"
                        "    ok = ok and n[0] > 0 and n[1] > 500 and abs(n[0] - n[1]) <= n[1] // 10 and all(\n"
                        "        abs(int(p.min()) - int(q.min())) <= 6 for p, q in ((got[0][1], got[1][1]), "
                        "(got[0][0], got[1][0])))\n"
                        "    print(want, n, [(int(g[1].min()), int(g[0].min())) if g[0].size else None for g in got])\n"
                        "print('same' if ok else 'differ')\n",
                        c.picture, c.reference});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << c.what << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Shapes drawn with more than one colour or with line ends: LibreOffice's
// .doc and .docx of page-drawn-looks.fodt (two rectangles shaded from one
// colour to another, down and up, and a line with an arrowhead at each
// end), each drawn by us as LibreOffice draws the same file: the shades'
// colours down their middles within 4 of its, the line's box (its
// arrowheads) within 2 pixels. A .docx's a:gradFill was drawn unfilled and
// its a:headEnd and a:tailEnd not at all.
TEST(DocRenderLo, ShadedShapesAndArrowheadsAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-looks");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string kind : {"doc", "docx"})
    {
        const std::string file =
            zvtest::convertWithLibreOffice(dir + "/page-drawn-looks.fodt", kind, dir + "/" + kind);
        ASSERT_FALSE(file.empty()) << kind;
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/" + kind + "-pdf");
        ASSERT_FALSE(pdf.empty()) << kind;
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/theirs-" + kind}));
        r = runHost({"doc-render", file, dir + "/ours-" + kind});
        ASSERT_EQ(0, r.status) << kind << ": " << r.err;
        const std::string ours = dir + "/ours-" + kind + "/page-1.png", theirs = dir + "/theirs-" + kind + ".png";
        r = runProgram(ZV_PYTHON, {"-c", kColoursAt, "coloured", ours, theirs,
                                   "[(200, 115), (200, 150), (200, 180), (200, 215), (200, 250), (250, 405), "
                                   "(250, 430), (250, 450), (250, 475), (250, 495)]"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << kind << ": " << r.out;
        r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, ours, theirs, "#28a03c"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << kind << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Shapes drawn from their own properties where the main text's lines are
// not: page-drawn-places.fodt's footnote holds a rectangle and a line, a
// table cell an ellipse. In LibreOffice's .docx the note's shapes stand
// where LibreOffice draws them (they were not drawn: a .docx's notes gave
// no shapes); in its .doc (which keeps no note shapes) the cell's ellipse
// does. LibreOffice draws no ellipse of its own .docx, so the .docx's is
// not compared.
TEST(DocRenderLo, DrawnShapesOfNotesAndCellsStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-places");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::map<std::string, std::vector<std::string>> colours = {{"doc", {"#28a03c"}},
                                                                     {"docx", {"#dc2828", "#2846d2"}}};
    for (const auto& kind : colours)
    {
        const std::string file =
            zvtest::convertWithLibreOffice(dir + "/page-drawn-places.fodt", kind.first, dir + "/" + kind.first);
        ASSERT_FALSE(file.empty()) << kind.first;
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/" + kind.first + "-pdf");
        ASSERT_FALSE(pdf.empty()) << kind.first;
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/theirs-" + kind.first}));
        r = runHost({"doc-render", file, dir + "/ours-" + kind.first});
        ASSERT_EQ(0, r.status) << kind.first << ": " << r.err;
        std::vector<std::string> args = {"-c", kFilledBoxes, dir + "/ours-" + kind.first + "/page-1.png",
                                         dir + "/theirs-" + kind.first + ".png"};
        args.insert(args.end(), kind.second.begin(), kind.second.end());
        r = runProgram(ZV_PYTHON, args);
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << kind.first << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A shape placed from its paragraph's top near the page's foot, as tall
// as would reach below the page (page-drawn-foot.fodt, through
// LibreOffice's .doc): it ends at the page's foot where LibreOffice draws
// it. It was drawn from its paragraph down, its lower part off the page
// (as a .doc form's foot logo was).
TEST(DocRenderLo, ShapesFromTheirParagraphStayOnThePage)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-foot");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string doc = zvtest::convertWithLibreOffice(dir + "/page-drawn-foot.fodt", "doc", dir + "/doc");
    ASSERT_FALSE(doc.empty());
    const std::string pdf = zvtest::convertWithLibreOffice(doc, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty());
    ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                     dir + "/theirs"}));
    r = runHost({"doc-render", doc, dir + "/ours"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, dir + "/ours/page-1.png", dir + "/theirs.png", "#dc2828"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// The box of a page's text ink (pixels dark on every channel) inside a
// region, ours against LibreOffice's: "same" when its top and bottom lie
// within 2 pixels of LibreOffice's, its sides within the pixels given, and
// it stands at least four times as tall as it is wide (text turned to run
// down). Arguments: the two pictures, the region "x0,y0,x1,y1", the
// pixels across.
const char* const kTurnedInk =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "x0, y0, x1, y1 = (int(v) for v in sys.argv[3].split(','))\n"
    "across = int(sys.argv[4])\n"
    "boxes = []\n"
    "for path in sys.argv[1:3]:\n"
    "    a = np.asarray(Image.open(path).convert('RGB')).astype(int)[y0:y1, x0:x1]\n"
    "    ys, xs = np.nonzero((a < 100).all(axis=2))\n"
    "    boxes.append([int(xs.min()) + x0, int(ys.min()) + y0, int(xs.max()) + x0, int(ys.max()) + y0]\n"
    "                 if xs.size else None)\n"
    "ours, theirs = boxes\n"
    "ok = None not in boxes and all(abs(ours[i] - theirs[i]) <= (2 if i % 2 else across) for i in range(4))\n"
    "ok = ok and ours[3] - ours[1] >= 4 * (ours[2] - ours[0])\n"
    "print(boxes, 'same' if ok else 'differ')\n";

// A text box whose text runs down its height turned a quarter (a .doc's
// text flow, a .docx's bodyPr vert, as LibreOffice writes
// page-turned-text.fodt's tb-rl frame): our drawing of LibreOffice's .doc
// and .docx shows the line turned, running from the box's top as far down
// as LibreOffice's (within 2 pixels) and within the box's width across
// (LibreOffice sets the .doc's line some pixels further left than the
// .docx's). The text was laid out across the narrow box, a word a line.
TEST(DocRenderLo, TurnedTextBoxesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-turned");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string kind : {"doc", "docx"})
    {
        const std::string file =
            zvtest::convertWithLibreOffice(dir + "/page-turned-text.fodt", kind, dir + "/" + kind);
        ASSERT_FALSE(file.empty()) << kind;
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/" + kind + "-pdf");
        ASSERT_FALSE(pdf.empty()) << kind;
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/theirs-" + kind}));
        r = runHost({"doc-render", file, dir + "/ours-" + kind});
        ASSERT_EQ(0, r.status) << kind << ": " << r.err;
        // The box stands at 3 inches across and down, 0.3 inch by 3.
        r = runProgram(ZV_PYTHON, {"-c", kTurnedInk, dir + "/ours-" + kind + "/page-1.png",
                                   dir + "/theirs-" + kind + ".png", "210,210,245,440", "6"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << kind << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// The box of the text ink (pixels dark on every channel) of each region
// "KIND:x0,y0,x1,y1" given after the two pictures, ours against
// LibreOffice's at 72 dpi: "same" when the sides that place its line lie
// within 4 pixels of LibreOffice's (the line's start and its two edges
// across its run: KIND a for lines across, d turned down, u turned up; their
// length follows the fonts), one line a region.
const char* const kInkBoxes =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "pictures = [np.asarray(Image.open(p).convert('RGB')).astype(int) for p in sys.argv[1:3]]\n"
    "sides = {'a': (0, 1, 3), 'd': (0, 1, 2), 'u': (0, 2, 3), 'g': (0, 1, 3)}\n"
    "for region in sys.argv[3:]:\n"
    "    kind, place = region.split(':')\n"
    "    x0, y0, x1, y1 = (int(v) for v in place.split(','))\n"
    "    boxes = []\n"
    "    for a in pictures:\n"
    "        ys, xs = np.nonzero((a[y0:y1, x0:x1] < 100).all(axis=2))\n"
    "        boxes.append([int(xs.min()) + x0, int(ys.min()) + y0, int(xs.max()) + x0, int(ys.max()) + y0]\n"
    "                     if xs.size else None)\n"
    "    ok = None not in boxes and all(abs(boxes[0][i] - boxes[1][i]) <= 4 for i in sides[kind])\n"
    "    print(region, boxes, 'same' if ok else 'differ')\n";

// Text boxes whose line stands at the top, in the middle or at the bottom of
// the box, across or turned, and a box grown to hold its three lines
// (make_picture_packages.py's box-anchors.docx):
// our drawing of the .docx, of its .doc save and LibreOffice's drawing of
// that .doc saved back as .docx (and ours of that .docx's VML boxes alone)
// each put the lines where LibreOffice draws the .docx's. Each line stood at the box's top (a turned one at its right
// or left edge), the turn and the anchor were lost both ways between .doc
// and .docx, and a .doc's growing box went into .docx keeping its size (its
// last lines cut). (LibreOffice draws no .doc box's text but at the top, its own
// .doc export's too, so our .doc is read back by us.)
TEST(DocRenderLo, BoxTextStandsWhereItsBoxAnchorsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-box-anchors");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_picture_packages.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = dir + "/box-anchors.docx";
    const auto loPicture = [&](const std::string& file, const std::string& name) {
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/" + name + "-pdf");
        EXPECT_FALSE(pdf.empty()) << name;
        EXPECT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/" + name}));
        return dir + "/" + name + ".png";
    };
    const std::string theirs = loPicture(docx, "theirs");
    r = runHost({"wp-doc", docx, "--save", dir + "/ours.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"docx-save", dir + "/ours.doc", dir + "/back.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    // The same .docx with only its VML boxes (each drawing's fallback),
    // as readers before the 2010 shapes take it.
    r = runProgram(ZV_PYTHON, {"-c",
                               "import re, sys, zipfile\n"
                               "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                               "    members = {n: z.read(n) for n in z.namelist()}\n"
                               "body = members['word/document.xml'].decode()\n"
                               "members['word/document.xml'] = re.sub(r'<mc:Choice.*?</mc:Choice>', '', body,\n"
                               "                                      flags=re.S).encode()\n"
                               "with zipfile.ZipFile(sys.argv[2], 'w') as z:\n"
                               "    for n, data in members.items():\n"
                               "        z.writestr(n, data)\n",
                               dir + "/back.docx", dir + "/vml.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const std::string& file : {docx, dir + "/ours.doc", dir + "/vml.docx"})
    {
        const std::string name = file == docx ? "docx" : file == dir + "/vml.docx" ? "vml" : "doc";
        r = runHost({"doc-render", file, dir + "/ours-" + name});
        ASSERT_EQ(0, r.status) << name << ": " << r.err;
        pictures.emplace_back(name, dir + "/ours-" + name + "/page-1.png");
    }
    pictures.emplace_back("LibreOffice's back.docx", loPicture(dir + "/back.docx", "back"));
    for (const auto& picture : pictures)
    {
        // The boxes of the first row at 1.5 inches down, of the second at 4,
        // at 1, 3.5 and 6 inches across, 2 by 1.5 inches.
        r = runProgram(ZV_PYTHON, {"-c", kInkBoxes, picture.second, theirs, "a:72,108,216,216", "a:252,108,396,216",
                                   "a:432,108,576,216", "u:72,288,216,396", "d:252,288,396,396",
                                   "d:432,288,576,396", "g:72,432,216,500"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(std::string::npos, r.out.find("differ")) << picture.first << ":\n" << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Pictures' colour adjustments through a .docx: LibreOffice's .doc of
// page-picture-colours.fodt (brighter with less contrast and darker with
// more, floating; in greys and in black and white, inline) saved as .docx,
// and that .docx saved as .doc again. Each file drawn by us shows the
// colours of our drawing of the .doc, and LibreOffice's drawings of our
// files those of its drawing of the .doc. The .docx save once wrote no
// adjustment at all (its pictures drawn as stored), the .docx reader read
// none, and an inline .doc picture's own adjustments were not drawn.
TEST(DocRenderLo, PictureColourAdjustmentsSurviveDocxSaves)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-colours");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-picture-colours.fodt"});
    ASSERT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const std::string doc = dir + "/work/doc/page-picture-colours.doc";
    const std::string ours = dir + "/work/page-picture-colours-ours/page-1.png";
    const std::string theirs = dir + "/work/page-picture-colours-lo-fitted.png";
    r = runHost({"docx-save", doc, dir + "/saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"wp-doc", dir + "/saved.docx", "--save", dir + "/back.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string& file : {dir + "/saved.docx", dir + "/back.doc"})
    {
        const std::string name = file.substr(file.rfind('/') + 1);
        r = runHost({"doc-render", file, dir + "/" + name + "-ours"});
        ASSERT_EQ(0, r.status) << file << ": " << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kColourSet, dir + "/" + name + "-ours/page-1.png", ours});
        EXPECT_NE(std::string::npos, r.out.find("same")) << name << " drawn by us: " << r.out << r.err;
        const std::string pdf = zvtest::convertWithLibreOffice(file, "pdf", dir + "/" + name + "-pdf");
        ASSERT_FALSE(pdf.empty()) << "see " << dir << "/" << name << "-pdf/soffice.log";
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         dir + "/" + name + "-theirs"}));
        r = runProgram(ZV_PYTHON, {"-c", kColourSet, dir + "/" + name + "-theirs.png", theirs});
        EXPECT_NE(std::string::npos, r.out.find("same")) << name << " drawn by LibreOffice: " << r.out << r.err;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Floating pictures and text boxes of a .docx LibreOffice writes of a page,
// each drawn where LibreOffice's PDF has it (each colour covers a box within
// 2 pixels of LibreOffice's), again from the .docx our save writes:
// pictures placed by alignment (wp:align in place of wp:posOffset: at the
// top right of the margin, at the page's middle, at the bottom left of the
// margin from its column; a header's at the margin's right and a footer's
// at the page's centre), a footnote's text box and picture placed from the
// page's edge and the note's paragraph, and a text box of the main text at
// the margin's right and the page's middle. None was drawn where
// LibreOffice draws it: the aligned pictures of the main text stood in their
// lines' places unshown, the aligned box at its area's top left corner, the
// header's, footer's and note's were kept for saving only.
TEST(DocRenderLo, FloatsOfADocxStandWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-docx-floats");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const struct
    {
        const char* fixture;
        std::vector<std::string> colours;
    } cases[] = {
        {"page-aligned-pictures",
         {"#dc2828", "#28a03c", "#2846d2", "#f0c81e", "#28c8dc", "#c828c8", "#fa8c14", "#6e3ca0", "#78c828", "#a05a28",
          "#00008c", "#e66e96", "#ff0080", "#5ac8a0", "#b4b428", "#9696fa", "#c8785a", "#3c5a1e", "#fa5a5a",
          "#64e6fa"}},
        // The note's picture, the boxes' fill and line (the note's and the
        // aligned one's together).
        {"page-note-floats", {"#dc2828", "#28a03c", "#f0c81e", "#c828c8", "#729fcf", "#3465a4"}},
    };
    for (const auto& c : cases)
    {
        const std::string work = dir + "/" + c.fixture;
        ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", work}));
        const std::string docx =
            zvtest::convertWithLibreOffice(dir + "/" + c.fixture + ".fodt", "docx", work + "/docx");
        ASSERT_FALSE(docx.empty()) << "see " << work << "/docx/soffice.log";
        const std::string pdf = zvtest::convertWithLibreOffice(docx, "pdf", work + "/pdf");
        ASSERT_FALSE(pdf.empty()) << "see " << work << "/pdf/soffice.log";
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                         work + "/theirs"}));
        r = runHost({"docx-save", docx, work + "/saved.docx"});
        ASSERT_EQ(0, r.status) << r.err;
        for (const std::string& file : {docx, work + "/saved.docx"})
        {
            const std::string pages = work + (file == docx ? "/ours" : "/ours-saved");
            r = runHost({"doc-render", file, pages});
            ASSERT_EQ(0, r.status) << file << ": " << r.err;
            std::vector<std::string> args = {"-c", kFilledBoxes, pages + "/page-1.png", work + "/theirs.png"};
            args.insert(args.end(), c.colours.begin(), c.colours.end());
            r = runProgram(ZV_PYTHON, args);
            ASSERT_EQ(0, r.status) << r.err;
            EXPECT_NE(std::string::npos, r.out.find("same")) << file << ": " << r.out;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Pictures Word floats, a wp:anchor frame straight in the run's w:drawing
// (python-docx's inline pictures turned into anchored ones), placed from
// the page, the column and the paragraph: each drawn where LibreOffice's
// PDF has it (their twelve colours each cover a box within 2 pixels of
// LibreOffice's), and the text about them, left of the pictures, on
// LibreOffice's lines (each line's rows and left edge within 2 pixels);
// again from the .docx our save writes, and the .doc our save writes keeps
// the three pictures. They were drawn in their lines, each line as tall as
// its picture and the text after it pushed aside.
TEST(DocRenderLo, AnchoredPicturesOfAWordDocxFloatWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-anchored");
    HostResult r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/docx/tests/make_anchored_pictures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = dir + "/anchored-pictures.docx";
    const std::string pdf = zvtest::convertWithLibreOffice(docx, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty()) << "see " << dir << "/pdf/soffice.log";
    ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                     dir + "/theirs"}));
    r = runHost({"docx-save", docx, dir + "/saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/docx/tests/docx_roundtrip_check.py", docx, dir + "/saved.docx"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    // The text's lines left of the pictures (x below 340): the rows each
    // covers and its first dark column.
    const char* const kLinesLeft =
        "import sys\n"
        "import numpy as np\n"
        "from PIL import Image\n"
        "out = []\n"
        "for path in sys.argv[1:3]:\n"
        "    dark = np.asarray(Image.open(path).convert('L'))[:, :340] < 160\n"
        "    lines = []\n"
        "    for y, v in enumerate(dark.any(axis=1)):\n"
        "        if v and lines and lines[-1][1] == y - 1:\n"
        "            lines[-1][1] = y\n"
        "        elif v:\n"
        "            lines.append([y, y])\n"
        "    out.append([(a, b, int(np.nonzero(dark[a:b + 1].any(axis=0))[0].min())) for a, b in lines])\n"
        "ok = len(out[0]) == len(out[1]) > 0 and all(abs(p - q) <= 2 for l, m in zip(*out) for p, q in zip(l, m))\n"
        "print(out, 'same' if ok else 'differ')\n";
    for (const std::string& file : {docx, dir + "/saved.docx"})
    {
        const std::string pages = dir + (file == docx ? "/ours" : "/ours-saved");
        r = runHost({"doc-render", file, pages});
        ASSERT_EQ(0, r.status) << file << ": " << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, pages + "/page-1.png", dir + "/theirs.png", "#dc2828",
                                   "#28a03c", "#2846d2", "#f0c81e", "#28c8dc", "#c828c8", "#fa8c14", "#6e3ca0",
                                   "#78c828", "#a05a28", "#287878", "#e66e96"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << file << ": " << r.out;
        r = runProgram(ZV_PYTHON, {"-c", kLinesLeft, pages + "/page-1.png", dir + "/theirs.png"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << file << ": " << r.out;
    }
    // Saved as a .doc, each stays a floating shape (it was laid in its
    // line) that LibreOffice draws where it draws the package's.
    r = runHost({"doc-save", docx, dir + "/saved.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-pictures", dir + "/saved.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* at : {"anchor main 33 id ", "anchor main 78 id ", "anchor main 123 id "})
        EXPECT_NE(std::string::npos, r.out.find(at)) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("picture main ")) << r.out;
    const std::string savedPdf = zvtest::convertWithLibreOffice(dir + "/saved.doc", "pdf", dir + "/pdf-doc");
    ASSERT_FALSE(savedPdf.empty()) << "see " << dir << "/pdf-doc/soffice.log";
    ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", savedPdf,
                                     dir + "/theirs-doc"}));
    r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, dir + "/theirs-doc.png", dir + "/theirs.png", "#dc2828", "#28a03c",
                               "#2846d2", "#f0c81e", "#28c8dc", "#c828c8", "#fa8c14", "#6e3ca0", "#78c828", "#a05a28",
                               "#287878", "#e66e96"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    r = runProgram(ZV_PYTHON, {"-c", kLinesLeft, dir + "/theirs-doc.png", dir + "/theirs.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A header's and a footer's pictures Word floats (make_anchored_pictures.py's
// anchored-header.docx: a wp:anchor frame in the run's w:drawing), the
// header's placed from the page by offsets, the footer's at the margin's
// right: each drawn where LibreOffice's PDF has it (their eight colours each
// cover a box within 2 pixels of LibreOffice's), again from the .docx our
// save writes. Both were kept for saving only, not drawn.
TEST(DocRenderLo, HeaderAndFooterPicturesOfAWordDocxFloatWhereLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-anchored-header");
    HostResult r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/docx/tests/make_anchored_pictures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = dir + "/anchored-header.docx";
    const std::string pdf = zvtest::convertWithLibreOffice(docx, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty()) << "see " << dir << "/pdf/soffice.log";
    ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                     dir + "/theirs"}));
    r = runHost({"docx-save", docx, dir + "/saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string& file : {docx, dir + "/saved.docx"})
    {
        const std::string pages = dir + (file == docx ? "/ours" : "/ours-saved");
        r = runHost({"doc-render", file, pages});
        ASSERT_EQ(0, r.status) << file << ": " << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, pages + "/page-1.png", dir + "/theirs.png", "#dc2828",
                                   "#28a03c", "#2846d2", "#f0c81e", "#28c8dc", "#c828c8", "#fa8c14", "#6e3ca0"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << file << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Paragraphs and characters that take no room, as LibreOffice lays them
// out: paragraphs that show nothing (a hidden paragraph style, text all in
// a hidden span, an empty paragraph whose mark is hidden) once took a line
// each, so the page ended six lines higher; the paragraph holding a
// section's break, below a page filled to its foot, once made a blank page
// of its own before the landscape one; a page break at the start of a table
// cell (put into LibreOffice's .doc here, where it writes none) once split
// the row and sent the table to a page of its own; a hidden span of more
// than 300 characters once broke the line it stands in. Each first page within
// the bounds, with LibreOffice's last line and page count (figures on the
// first run: hidden paragraphs 8.9, 93.9 %; section's break 8.6, 94.2 %;
// cell break 3.9, 97.3 %).
TEST(DocRenderLo, TextThatTakesNoRoom)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-no-room");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-hidden-paragraphs.fodt", dir + "/page-section-foot.fodt",
                               dir + "/page-cell-table.fodt", dir + "/page-hidden-long.fodt"});
    ASSERT_NE(std::string::npos, r.out.find("page-cell-table")) << r.out << r.err;
    // The first cell's leading space becomes a page break, in place.
    {
        std::ifstream in(dir + "/work/doc/page-cell-table.doc", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string cell("\x20\0f\0i\0r\0s\0t\0 \0c\0e\0l\0l\0\x07\0", 24);
        const size_t at = bytes.find(cell);
        ASSERT_NE(std::string::npos, at);
        bytes[at] = '\x0C';
        std::ofstream(dir + "/page-cell-break.doc", std::ios::binary) << bytes;
    }
    HostResult cell = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                                             dir + "/page-cell-break.doc"});
    const std::string out = r.out + cell.out;
    struct Case
    {
        const char* name;
        std::string doc;
        const char* last;
        int pages;
    };
    for (const Case& c : {Case{"page-hidden-paragraphs", dir + "/work/doc/page-hidden-paragraphs.doc",
                               "after 7 oscar victor circumference delta", 2},
                          Case{"page-section-foot", dir + "/work/doc/page-section-foot.doc",
                               "30 kilo romeo yankee fundamental", 2},
                          Case{"page-cell-break", dir + "/page-cell-break.doc",
                               "fundamental golf november uniform.", 1}})
    {
        const size_t at = out.find(std::string("\"doc\": \"") + c.name + "\"");
        ASSERT_NE(std::string::npos, at) << out << r.err << cell.err;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find("\"status\": 0")) << line;
        const size_t text = line.find("\"text\": \"");
        ASSERT_NE(std::string::npos, text) << line;
        const std::string drawn = line.substr(text, line.find('"', text + 9) - text);
        EXPECT_EQ(drawn.size() - std::string(c.last).size(), drawn.rfind(c.last)) << c.name << ": " << drawn;
        const std::string pdf = dir + "/work/pdf/" + c.name + ".pdf";
        HostResult lo = runProgram("/usr/bin/pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
        ASSERT_EQ(0, lo.status) << lo.err;
        EXPECT_NE(std::string::npos, lo.out.find(c.last)) << c.name << ": " << lo.out;
        HostResult info = runProgram("/usr/bin/pdfinfo", {pdf});
        EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +" + std::to_string(c.pages) + "\n"))) << info.out;
        const HostResult pages = runHost({"doc-pages", c.doc});
        ASSERT_EQ(0, pages.status) << pages.err;
        const std::regex page("(^|\n)page ");
        EXPECT_EQ(c.pages, static_cast<int>(std::distance(
                               std::sregex_iterator(pages.out.begin(), pages.out.end(), page), std::sregex_iterator())))
            << c.name << ": " << pages.out;
    }
    // The cells' 0.5 pt rules, hairlines of a pixel, in the very rows where
    // LibreOffice's are (the pixel below the edge; they were a pixel above).
    const HostResult rules = runProgram(ZV_PYTHON, {"-c", kRules, "within=0",
                                                    dir + "/work/page-cell-break-ours/page-1.png",
                                                    dir + "/work/page-cell-break-lo-fitted.png"});
    ASSERT_EQ(0, rules.status) << rules.err;
    EXPECT_NE(std::string::npos, rules.out.find("same")) << rules.out;
    // A hidden span longer than the 300 characters a line reads at a time:
    // the words around it share one line, as LibreOffice's do (the rest of
    // the span once began a line of its own, and the lines below stood 14
    // pixels lower).
    EXPECT_NE(std::string::npos, out.find("\"doc\": \"page-hidden-long\"")) << out;
    const std::string lines = firstPageLines(dir, "page-hidden-long");
    EXPECT_NE(std::string::npos, lines.find("same")) << lines;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Pages as LibreOffice lays out what Word documents store (fixtures of
// make_page_fixtures.py, LibreOffice's .doc against its PDF of that .doc):
// - page-marks: 10 pt text in a 20 pt paragraph style, in paragraphs and
//   table cells, so each mark is 20 pt; the marks once made every line and
//   row twice as tall (LibreOffice's rows 12 px, ours 23).
// - page-percent-80: a table as wide as the text whose preferred width the
//   test sets to 80 % in LibreOffice's .doc (it writes 100 % and rows as wide
//   as the text); LibreOffice lays it out at 80 % and so does the page now
//   (its rows' stored width was used).
// - page-top-space: the paragraph with space before that the text's flow
//   carries to page 2 begins at that page's top (it was half an inch lower).
// Each page within the bounds, rules and first lines where LibreOffice's are.
TEST(DocRenderLo, MarksPercentTablesAndPageTops)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-marks");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-marks.fodt", dir + "/page-percent-table.fodt",
                               dir + "/page-top-space.fodt"});
    ASSERT_NE(std::string::npos, r.out.find("page-percent-table")) << r.out << r.err;
    // The table's preferred width, 100 % (5000 fiftieths), becomes 80 %.
    {
        std::ifstream in(dir + "/work/doc/page-percent-table.doc", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string wide("\x14\xF6\x02\x88\x13", 5);
        size_t changed = 0;
        for (size_t at = bytes.find(wide); at != std::string::npos; at = bytes.find(wide, at + 5), ++changed)
            bytes.replace(at, 5, std::string("\x14\xF6\x02\xA0\x0F", 5));
        ASSERT_GT(changed, 0u);
        std::ofstream(dir + "/page-percent-80.doc", std::ios::binary) << bytes;
    }
    const HostResult narrow = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(),
                                                     dir + "/work", dir + "/page-percent-80.doc"});
    const std::string out = r.out + narrow.out;
    for (const char* name : {"page-marks", "page-percent-80", "page-top-space"})
    {
        const size_t at = out.find(std::string("\"doc\": \"") + name + "\"");
        ASSERT_NE(std::string::npos, at) << out << r.err << narrow.err;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find("\"status\": 0")) << line;
    }
    // The rows of the marks' table and the columns of the narrowed one.
    struct Rules
    {
        const char* name;
        const char* axis;
    };
    for (const Rules& c : {Rules{"page-marks", "rows"}, Rules{"page-percent-80", "columns"}})
    {
        const HostResult rules =
            runProgram(ZV_PYTHON, {"-c", kRules, c.axis, "within=1", dir + "/work/" + c.name + "-ours/page-1.png",
                                   dir + "/work/" + c.name + "-lo-fitted.png"});
        ASSERT_EQ(0, rules.status) << rules.err;
        EXPECT_NE(std::string::npos, rules.out.find("same")) << c.name << ": " << rules.out;
    }
    // Page 2 of page-top-space: its first lines where LibreOffice's are.
    r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", "2", "-l", "2", "-singlefile",
                                         dir + "/work/pdf/page-top-space.pdf", dir + "/top-lo-2"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string ours = dir + "/work/page-top-space-ours/page-2.png";
    r = runImageDiff({ours, dir + "/top-lo-2.png", "--mad", "12", "--within", "48", "--share", "0.90"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    const char* const kFirstLines = "import sys\n"
                                    "import numpy as np\n"
                                    "from PIL import Image\n"
                                    "out = []\n"
                                    "for path in sys.argv[1:]:\n"
                                    "    rows = (np.asarray(Image.open(path).convert('L')) < 160).any(axis=1)\n"
                                    "    out.append([y for y in range(1, len(rows)) if rows[y] and not rows[y - 1]][:4])\n"
                                    "ok = len(out[0]) == len(out[1]) == 4 and all(abs(p - q) <= 1 for p, q in zip(*out))\n"
                                    "print(out, 'same' if ok else 'differ')\n";
    r = runProgram(ZV_PYTHON, {"-c", kFirstLines, ours, dir + "/top-lo-2.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

namespace {

// Page 2 of a document page_compare.py converted in DIR/work (NAME.pdf and
// our NAME-ours pictures), drawn by pdftoppm: kTextLines's line of both
// pages' lines and its verdict, or the error.
std::string secondPageLines(const std::string& dir, const std::string& name)
{
    HostResult r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", "2", "-l", "2", "-singlefile",
                                                    dir + "/work/pdf/" + name + ".pdf", dir + "/" + name + "-lo-2"});
    if (r.status != 0)
        return "pdftoppm: " + r.err;
    r = runProgram(ZV_PYTHON, {"-c", kTextLines, dir + "/work/" + name + "-ours/page-2.png",
                               dir + "/" + name + "-lo-2.png"});
    return r.status == 0 ? r.out : "lines: " + r.err;
}

} // namespace

// page-keep-chain: ten empty paragraphs and a heading, each kept with the
// next, have room at page 1's foot but not with two lines of the paragraph
// after them: all of them begin page 2, as LibreOffice lays them out (a
// chain was once followed for eight links only, so that the first two
// stayed behind and page 2's lines began 63 pixels high).
TEST(DocRenderLo, KeptChainsMoveOnWhole)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-chain");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-keep-chain.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const std::string lines = secondPageLines(dir, "page-keep-chain");
    EXPECT_NE(std::string::npos, lines.find("same")) << lines;
    zvtest::runCommand({"rm", "-rf", dir});
}

// page-split-row: a table row of a minimum height of 2 inches, which may break
// across pages, with room at page 1's foot for six of its ten lines but not
// for its minimum height: it breaks there, six lines on page 1 and four on
// page 2, as LibreOffice lays it out (it once moved to page 2 whole: page
// 1 without the table, page 2's row 6 lines longer).
TEST(DocRenderLo, RowsWithAMinimumHeightBreakAcrossPages)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-split-row");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-split-row.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    // The table's rules on each page within 3 pixels of LibreOffice's: its
    // top and the page's foot on page 1, the page's top and the row's end on
    // page 2 (the cell's sides join its lines into one, so its rules tell).
    r = runProgram(ZV_PYTHON, {"-c", kRules, dir + "/work/page-split-row-ours/page-1.png",
                               dir + "/work/page-split-row-lo-fitted.png"});
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out << r.err;
    r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", "2", "-l", "2", "-singlefile",
                                         dir + "/work/pdf/page-split-row.pdf", dir + "/lo-2"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kRules, dir + "/work/page-split-row-ours/page-2.png", dir + "/lo-2.png"});
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out << r.err;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A page break as a paragraph's first character (put into LibreOffice's
// .doc here: it writes a break before the paragraph as a property) breaks
// before the paragraph: the break takes no room on page 1 and the text
// begins page 2 below its half inch of space before, as LibreOffice draws
// it. It once began page 2 at the top, without the space (its lines 36 px
// higher than LibreOffice's).
TEST(DocRenderLo, LeadingPageBreakKeepsSpaceBefore)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-leading-break");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-leading-break.fodt"});
    ASSERT_NE(std::string::npos, r.out.find("page-leading-break")) << r.out << r.err;
    {
        std::ifstream in(dir + "/work/doc/page-leading-break.doc", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string text("\x20\0B\0r\0o\0k\0e\0n\0", 14);
        const size_t at = bytes.find(text);
        ASSERT_NE(std::string::npos, at);
        bytes[at] = '\x0C';
        std::ofstream(dir + "/page-break-first.doc", std::ios::binary) << bytes;
    }
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-break-first.doc"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    HostResult info = runProgram("/usr/bin/pdfinfo", {dir + "/work/pdf/page-break-first.pdf"});
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +2\n"))) << info.out;
    const HostResult pages = runHost({"doc-pages", dir + "/page-break-first.doc"});
    ASSERT_EQ(0, pages.status) << pages.err;
    EXPECT_NE(std::string::npos, pages.out.find("page 2 ")) << pages.out;
    EXPECT_EQ(std::string::npos, pages.out.find("page 3 ")) << pages.out;
    const std::string lines = secondPageLines(dir, "page-break-first");
    EXPECT_NE(std::string::npos, lines.find("same")) << lines;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A page break inside a paragraph of half an inch of space before: the
// text after it (the mark alone, after a break just before it) begins the
// next page with that space, as LibreOffice splits the paragraph there; so
// in a paragraph that begins with a break too. Ours once put it at the
// page's top, the page's lines all a space before high. The page after the
// break against LibreOffice's, and as many pages.
TEST(DocRenderLo, TextAfterAPageBreakKeepsSpaceBefore)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-inner-break");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string doc = zvtest::convertWithLibreOffice(dir + "/page-leading-break.fodt", "doc", dir + "/doc");
    ASSERT_FALSE(doc.empty()) << "see " << dir << "/doc/soffice.log";
    const std::string bytes = zvtest::readFile(doc);
    const size_t opening = bytes.find(std::string("\x20\0B\0r\0o\0k\0e\0n\0", 14));
    ASSERT_NE(std::string::npos, opening);
    const size_t closing = bytes.find(std::string(".\0\r\0", 4), opening);
    const size_t inside = bytes.find(std::string(" \0z\0u\0l\0u\0", 10), opening);
    ASSERT_NE(std::string::npos, closing);
    ASSERT_NE(std::string::npos, inside);
    // (name, the characters made page breaks, the page after the last break)
    const std::vector<std::tuple<std::string, std::vector<size_t>, int>> cases = {
        {"page-break-both", {opening, closing}, 3},
        {"page-break-before-mark", {closing}, 2},
        {"page-break-inside", {inside}, 2},
    };
    std::vector<std::string> args = {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work"};
    for (const auto& [name, breaks, page] : cases)
    {
        std::string patched = bytes;
        for (size_t at : breaks)
            patched[at] = '\x0C';
        std::ofstream(dir + "/" + name + ".doc", std::ios::binary) << patched;
        args.push_back(dir + "/" + name + ".doc");
    }
    r = runProgram(ZV_PYTHON, args);
    EXPECT_EQ(0, r.status) << r.out << r.err;
    zvtest::runCommand({"mkdir", "-p", dir + "/saved"});
    for (const auto& [name, breaks, page] : cases)
    {
        HostResult info = runProgram("/usr/bin/pdfinfo", {dir + "/work/pdf/" + name + ".pdf"});
        EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +" + std::to_string(page) + "\n")))
            << name << " " << info.out;
        const std::string ours = dir + "/work/" + name + "-ours/page-";
        EXPECT_FALSE(std::ifstream(ours + std::to_string(page + 1) + ".png").good()) << name;
        const std::string theirs = dir + "/" + name + "-lo-" + std::to_string(page);
        r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", std::to_string(page), "-l",
                                             std::to_string(page), "-singlefile", dir + "/work/pdf/" + name + ".pdf",
                                             theirs});
        ASSERT_EQ(0, r.status) << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kTextLines, ours + std::to_string(page) + ".png", theirs + ".png"});
        EXPECT_NE(std::string::npos, r.out.find("same")) << name << " page " << page << " " << r.out << r.err;
        // Saved as a .docx, laid out by LibreOffice as the .doc: every line
        // in its place (the .docx once took the larger of a paragraph's
        // space after and the next one's space before where the .doc adds
        // them, lines on page 1 7 points high, and lost the mark's line
        // after a break before it).
        r = runHost({"doc-save", dir + "/" + name + ".doc", dir + "/saved/" + name + ".docx"});
        ASSERT_EQ(0, r.status) << r.err;
        const std::string pdf = zvtest::convertWithLibreOffice(dir + "/saved/" + name + ".docx", "pdf", dir + "/saved");
        ASSERT_FALSE(pdf.empty()) << "see " << dir << "/saved/soffice.log";
        r = runProgram(ZV_PYTHON, {"-c", kPdfLines, pdf, dir + "/work/pdf/" + name + ".pdf"});
        EXPECT_NE(std::string::npos, r.out.find("same")) << name << " saved as a .docx " << r.out << r.err;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A page break at a paragraph's end (LibreOffice's .docx ends the
// paragraph with the break's run; an empty paragraph holding only a break
// alike): Word keeps the paragraph's mark on the break's line and the next
// page begins with the next paragraph, as LibreOffice lays it out. Ours
// once gave the mark an empty line at the next page's top, so that the
// .docx's pages 2 and 3 began a line (21 px) low. A .docx whose settings
// split the break from the mark (Word 2010's layout) and a .doc ending a
// paragraph with a page break character (LibreOffice's .doc import) keep
// that empty line. Every page's lines against LibreOffice's, and as many
// pages.
TEST(DocRenderLo, PageBreakEndingAParagraphKeepsItsMark)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-trailing-break");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = zvtest::convertWithLibreOffice(dir + "/page-trailing-break.fodt", "docx", dir);
    ASSERT_FALSE(docx.empty()) << "see " << dir << "/soffice.log";
    const std::string doc = zvtest::convertWithLibreOffice(dir + "/page-trailing-break.fodt", "doc", dir + "/doc");
    ASSERT_FALSE(doc.empty()) << "see " << dir << "/doc/soffice.log";
    // The same .docx with Word's setting that splits a page break from the
    // paragraph's mark after it.
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys, zipfile\n"
                               "src, dst = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2], 'w')\n"
                               "for item in src.infolist():\n"
                               "    data = src.read(item)\n"
                               "    if item.filename == 'word/settings.xml':\n"
                               "        assert b'<w:compat>' in data\n"
                               "        data = data.replace(b'<w:compat>', b'<w:compat><w:splitPgBreakAndParaMark/>')\n"
                               "    dst.writestr(item, data)\n"
                               "dst.close()\n",
                               docx, dir + "/page-split-break.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    {
        // The .doc's paragraph ending in a space ends in a page break instead.
        std::string bytes = zvtest::readFile(doc);
        const size_t from = bytes.find(std::string("E\0n\0d\0s\0 \0i\0n\0", 14));
        ASSERT_NE(std::string::npos, from);
        const size_t at = bytes.find(std::string(".\0 \0\r\0", 6), from);
        ASSERT_NE(std::string::npos, at);
        bytes[at + 2] = '\x0C';
        std::ofstream(dir + "/page-break-last.doc", std::ios::binary) << bytes;
    }
    // LibreOffice's .doc saved as a .docx: its paragraphs that a page break
    // ends in place of a mark end with the break (a save left the breaks
    // out, the text running on over fewer pages). The .doc with a break
    // before a mark saved as a .docx keeps the mark's empty line atop the
    // next page (the save once wrote no setting splitting the two, and the
    // empty line was lost), and a break in place of a mark still gives
    // none there.
    r = runHost({"doc-save", doc, dir + "/page-doc-saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-save", dir + "/page-break-last.doc", dir + "/page-break-saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", docx,
                               dir + "/page-split-break.docx", dir + "/page-break-last.doc",
                               dir + "/page-doc-saved.docx", dir + "/page-break-saved.docx"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    // LibreOffice lays out each .docx saved from a .doc as the .doc: as many
    // pages, every line in its place.
    const std::string docPdf = zvtest::convertWithLibreOffice(doc, "pdf", dir + "/doc-pdf");
    ASSERT_FALSE(docPdf.empty()) << "see " << dir << "/doc-pdf/soffice.log";
    for (const auto& [saved, source] : {std::pair<std::string, std::string>{"page-doc-saved", docPdf},
                                        {"page-break-saved", dir + "/work/pdf/page-break-last.pdf"}})
    {
        r = runProgram(ZV_PYTHON, {"-c", kPdfLines, dir + "/work/pdf/" + saved + ".pdf", source});
        EXPECT_NE(std::string::npos, r.out.find("same")) << saved << " " << r.out << r.err;
    }
    // Three pages of each .docx, four of the .doc (its break ending the
    // paragraph that ends in a space begins a page of its own); three of the
    // .docx saved from LibreOffice's .doc and four of the one saved from
    // the .doc with the break before its mark, as the .docs.
    const std::vector<std::pair<std::string, int>> pages = {{"page-trailing-break", 3},
                                                            {"page-split-break", 3},
                                                            {"page-break-last", 4},
                                                            {"page-doc-saved", 3},
                                                            {"page-break-saved", 4}};
    auto exists = [](const std::string& path) { return std::ifstream(path).good(); };
    for (const auto& [name, count] : pages)
    {
        HostResult info = runProgram("/usr/bin/pdfinfo", {dir + "/work/pdf/" + name + ".pdf"});
        EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +" + std::to_string(count) + "\n")))
            << name << " " << info.out;
        const std::string ours = dir + "/work/" + name + "-ours/page-";
        EXPECT_TRUE(exists(ours + std::to_string(count) + ".png")) << name;
        EXPECT_FALSE(exists(ours + std::to_string(count + 1) + ".png")) << name;
        for (int page = 2; page <= count; ++page)
        {
            const std::string theirs = dir + "/" + name + "-lo-" + std::to_string(page);
            r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", std::to_string(page), "-l",
                                                 std::to_string(page), "-singlefile",
                                                 dir + "/work/pdf/" + name + ".pdf", theirs});
            ASSERT_EQ(0, r.status) << r.err;
            r = runProgram(ZV_PYTHON, {"-c", kTextLines, ours + std::to_string(page) + ".png", theirs + ".png"});
            EXPECT_NE(std::string::npos, r.out.find("same")) << name << " page " << page << " " << r.out << r.err;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A section that begins on an odd page, after page 1: LibreOffice draws no
// blank page between and numbers the section's first page 3. Ours once
// numbered it 2. The footers' numbers of both, and the page counts.
TEST(DocRenderLo, OddPageSectionSkipsANumber)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-odd-section");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-odd-section.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const HostResult lo = runProgram("/usr/bin/pdftotext", {dir + "/work/pdf/page-odd-section.pdf", "-"});
    ASSERT_EQ(0, lo.status) << lo.err;
    EXPECT_NE(std::string::npos, lo.out.find("Page 1")) << lo.out;
    EXPECT_NE(std::string::npos, lo.out.find("Page 3")) << lo.out;
    const HostResult ours = runHost({"doc-render", dir + "/work/doc/page-odd-section.doc", dir + "/ours", "--text"});
    ASSERT_EQ(0, ours.status) << ours.err;
    EXPECT_TRUE(std::regex_search(ours.out, std::regex("text 1 [0-9]+ [0-9]+ \"1\""))) << ours.out;
    EXPECT_TRUE(std::regex_search(ours.out, std::regex("text 2 [0-9]+ [0-9]+ \"3\""))) << ours.out;
    EXPECT_EQ(std::string::npos, ours.out.find("text 3 ")) << ours.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Table rows whose cells hold only hidden text take no room, as LibreOffice
// lays them out; they once kept an empty line's height each, so the rows
// below and the text after the table stood lower. The lines and the rules
// against LibreOffice's, and the page within the bounds.
TEST(DocRenderLo, HiddenCellRowsTakeNoRoom)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-cell-hidden");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-cell-hidden.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const std::string ours = dir + "/work/page-cell-hidden-ours/page-1.png";
    const std::string theirs = dir + "/work/page-cell-hidden-lo-fitted.png";
    for (const char* script : {kTextLines, kRules})
    {
        const HostResult lines = runProgram(ZV_PYTHON, {"-c", script, ours, theirs});
        ASSERT_EQ(0, lines.status) << lines.err;
        EXPECT_NE(std::string::npos, lines.out.find("same")) << lines.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Lines spaced exactly (20 pt, of 12 pt text) are as tall as their spacing,
// the baseline four fifths of the way down, as LibreOffice sets them: page
// 2 of page-orphan, its lines where LibreOffice's are. They were once set
// at the line's top, 5 px higher.
TEST(DocRenderLo, ExactlySpacedLinesSitLow)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-exact");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-orphan.fodt"});
    ASSERT_NE(std::string::npos, r.out.find("page-orphan")) << r.out << r.err;
    const std::string lines = secondPageLines(dir, "page-orphan");
    EXPECT_NE(std::string::npos, lines.find("same")) << lines;
    zvtest::runCommand({"rm", "-rf", dir});
}

// One run of paragraph properties over two paragraph marks (the .doc of
// page-shared-run with an empty heading's run joined to the next
// heading's, as a Word file may store them): each mark ends a paragraph,
// the empty one with its space before and after, as LibreOffice lays it
// out. The two were once one paragraph broken after its empty line, and
// every line below stood 12 px higher than LibreOffice's.
TEST(DocRenderLo, EachMarkOfAJoinedRunEndsAParagraph)
{
    expectChangedDocLooksAlike("page-shared-run", "join_paragraph_runs.py", "page-joined-run");
}

// Paragraphs whose marks are tracked deletions, in a .doc saved with its
// changes hidden (page-deleted-marks, the showing flags cleared by
// hide_revisions.py): each joins the next, its words and the next's on
// shared lines, as LibreOffice draws the change accepted. Each once kept
// a paragraph of its own, and the lines below stood lower.
TEST(DocRenderLo, DeletedMarksJoinParagraphs)
{
    // LibreOffice's .doc shows the changes (its PDF keeps the paragraphs, as
    // the marks are drawn then): only its .doc is used.
    expectChangedDocLooksAlike("page-deleted-marks", "hide_revisions.py", "page-marks-accepted");
}

// Paragraphs with space before after ones with less space after, and the
// other way round (page-paragraph-spacing): as LibreOffice writes the .doc
// (its option to add the two spacings set) their sum stands between them;
// with that option cleared (collapse_paragraph_spacing.py), as a .doc that
// Word or this suite saved leaves it, the larger of the two. Our lines once
// stood the smaller spacing lower each time in the second (at the foot 50
// pixels below LibreOffice's).
TEST(DocRenderLo, SpaceBetweenParagraphsAddedOrTheLarger)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-spacing");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-paragraph-spacing.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const std::string added = firstPageLines(dir, "page-paragraph-spacing");
    EXPECT_NE(std::string::npos, added.find("same")) << added;
    zvtest::runCommand({"rm", "-rf", dir});
    expectChangedDocLooksAlike("page-paragraph-spacing", "collapse_paragraph_spacing.py", "page-spacing-larger");
}

// Text in sizes of half points (page-half-points: 10.5 pt and 7.5 pt) is
// measured and drawn at its own size: its lines where LibreOffice's are,
// the page within the bounds. Fonts were once loaded at whole pixels, so
// 10.5 pt text was laid out at 11 pt (every line 0.5 px taller, words
// wider: 34 lines against LibreOffice's 30, 17.8 / 87.0 %).
TEST(DocRenderLo, HalfPointSizesKeepTheirSize)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-half-points");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-half-points.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const std::string lines = firstPageLines(dir, "page-half-points");
    EXPECT_NE(std::string::npos, lines.find("same")) << lines;
    zvtest::runCommand({"rm", "-rf", dir});
}

// Text in Carlito (page-fonts: 16 pt, the face LibreOffice and the desktop
// set for Calibri): its baseline as far below the line's top as the face's
// Windows ascent, as LibreOffice sets it; the line gap the face puts above
// its typographic ascent once put every line 3 px higher than
// LibreOffice's (the page at 22.8, 85.5 % within 48).
TEST(DocRenderLo, CarlitoLinesSitAsLibreOfficeSetsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-carlito");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work", dir + "/page-fonts.fodt"});
    EXPECT_NE(std::string::npos, r.out.find("\"status\": 0")) << r.out << r.err;
    const std::string lines = firstPageLines(dir, "page-fonts");
    EXPECT_NE(std::string::npos, lines.find("same")) << lines;
    zvtest::runCommand({"rm", "-rf", dir});
}

// page-shading and page-border-spacing, as LibreOffice's .doc and .docx of
// them: each paragraph's shading fills the box of its text (out to its
// border's line, from its indent; an empty paragraph's, its line), where
// LibreOffice fills it; each border's line lies where LibreOffice draws it,
// with the space the layout took outside it (the space after a paragraph
// that drops it beside one of its style, between two boxes). Before: no
// shading was drawn (.doc and .docx), a .docx's borders were not drawn, and
// the first box's bottom line stood its full space after (0.4 in) above
// the text's foot.
TEST(DocRenderLo, ParagraphShadingAndBordersAroundTheirText)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-shading");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import zvtools\n"
                               "zvtools.convert_all(sys.argv[3:], 'docx', sys.argv[2])\n",
                               ZV_SOURCE_DIR "/tools/testsupport", dir + "/docx", dir + "/page-shading.fodt",
                               dir + "/page-border-spacing.fodt"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string kind : {"doc", "docx"})
    {
        const std::string work = dir + "/work-" + kind;
        const std::string shading = kind == "doc" ? dir + "/page-shading.fodt" : dir + "/docx/page-shading.docx";
        const std::string spacing =
            kind == "doc" ? dir + "/page-border-spacing.fodt" : dir + "/docx/page-border-spacing.docx";
        r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), work, shading, spacing});
        EXPECT_EQ(0, r.status) << kind << ": " << r.out << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kFilledBoxes, work + "/page-shading-ours/page-1.png",
                                   work + "/page-shading-lo-fitted.png", "#99ccff", "#ffcc99", "#ccffcc", "#ff99cc"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << kind << ": " << r.out;
        for (const char* name : {"page-shading", "page-border-spacing"})
        {
            r = runProgram(ZV_PYTHON, {"-c", kRules, work + "/" + name + "-ours/page-1.png",
                                       work + "/" + name + "-lo-fitted.png"});
            ASSERT_EQ(0, r.status) << r.err;
            EXPECT_NE(std::string::npos, r.out.find("same")) << kind << " " << name << ": " << r.out;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// page-keep-spacing and page-keep-spaced: two headings kept with the next
// that drop the space between them, then a paragraph under widow control
// whose space before the second heading's space after covers. The room the
// chain needs is what the layout gives it: with room for the headings and
// two lines (keep-spaced) they stay on page 1 and two lines go on, with
// more (keep-spacing) all of it stays, as LibreOffice breaks the pages.
// Before, the full spacing (three spaces of 0.4 in and one of 0.2 in) was
// counted and both moved the headings to page 2.
TEST(DocRenderLo, KeptChainsNeedTheSpacingTheLayoutGives)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-keep-spacing");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-keep-spacing.fodt", dir + "/page-keep-spaced.fodt"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    const struct
    {
        const char* name;
        const char* last;
        const char* next;
    } cases[] = {{"page-keep-spacing", "kept 3 ", nullptr}, {"page-keep-spaced", "kept 1 ", "kept 2 "}};
    for (const auto& c : cases)
    {
        const size_t at = r.out.find(std::string("\"doc\": \"") + c.name + "\"");
        ASSERT_NE(std::string::npos, at) << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find("Second heading kept with the next")) << c.name << ": " << line;
        EXPECT_NE(std::string::npos, line.find(c.last)) << c.name << ": " << line;
        if (c.next)
            EXPECT_EQ(std::string::npos, line.find(c.next)) << c.name << ": " << line;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Ours against LibreOffice's text lines within each band of columns of the
// page (arguments after the two pictures: "left:right" in pixels, or
// "left:right:bottom" for the rows above bottom): "same" when every band
// holds lines in both, as many, each bottom within 2 pixels of
// LibreOffice's. A line ends above two rows without ink (a row's gap inside
// a line's glyphs does not end it).
const char* const kColumnLines =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "pictures = [np.asarray(Image.open(p).convert('L')) < 160 for p in sys.argv[1:3]]\n"
    "ok = True\n"
    "for band in sys.argv[3:]:\n"
    "    left, right, bottom = ([int(v) for v in band.split(':')] + [None])[:3]\n"
    "    out = []\n"
    "    for a in pictures:\n"
    "        rows = a[:bottom, left:right].any(axis=1)\n"
    "        ends = [y for y in range(1, len(rows) - 1) if rows[y - 1] and not rows[y] and not rows[y + 1]]\n"
    "        out.append(ends)\n"
    "    same = len(out[0]) == len(out[1]) > 0 and all(abs(p - q) <= 2 for p, q in zip(*out))\n"
    "    ok = ok and same\n"
    "    print(band, out)\n"
    "print('same' if ok else 'differ')\n";

// page-columns and page-columns-three: pages of two columns 0.5 in apart
// and of three 0.3 in apart, their text running down one column and on at
// the top of the next. Each column's lines lie where LibreOffice's do, and
// the pages pass; so do those of page-columns-widths, three columns of
// their own widths (lines as wide as each). page-columns-sections: a
// continuous section of two
// columns between paragraphs across the page, balanced; its page passes.
// Before, the text ran down one column as wide as the page (26.6, 26.2,
// 26.6 and 18.8 mean, 82 %, 82 %, 82 % and 87 % within 48).
TEST(DocRenderLo, TextRunsInTheColumnsOfAPage)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-columns");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), dir + "/work",
                               dir + "/page-columns.fodt", dir + "/page-columns-three.fodt",
                               dir + "/page-columns-sections.fodt", dir + "/page-columns-widths.fodt"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    // The columns at 72 dpi, a pixel inside their edges: the text is 468
    // pixels wide from 72; two columns of 216 with 36 between, three of
    // 141.6 with 21.6, three of 141.6, 106.2 and 177 with 21.6.
    const struct
    {
        const char* name;
        std::vector<std::string> bands;
    } cases[] = {{"page-columns", {"73:287", "325:539"}},
                 {"page-columns-three", {"73:213", "236:376", "399:539"}},
                 {"page-columns-widths", {"73:213", "236:341", "364:539"}}};
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {"-c", kColumnLines, dir + "/work/" + c.name + "-ours/page-1.png",
                                         dir + "/work/" + c.name + "-lo-fitted.png"};
        args.insert(args.end(), c.bands.begin(), c.bands.end());
        r = runProgram(ZV_PYTHON, args);
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << c.name << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// page-column-breaks, as LibreOffice's .doc (where the break takes the
// place of the mark of the paragraph before) and .docx (a w:br of type
// column beginning the paragraph): paragraphs 3 and 6 begin with a column
// break. Paragraph 3 begins the second column and 6, after a break in the
// last column, page 2, as in LibreOffice's PDF: page 1's lines lie where
// LibreOffice's do in each column, and the page passes. Before, the breaks
// were drawn as spaces and the text ran on through them (paragraphs 3 to 5
// at the foot of the first column, 6 in the second).
TEST(DocRenderLo, TextAfterAColumnBreakBeginsTheNextColumn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-column-breaks");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import zvtools\n"
                               "zvtools.convert_all(sys.argv[3:], 'docx', sys.argv[2])\n",
                               ZV_SOURCE_DIR "/tools/testsupport", dir + "/docx", dir + "/page-column-breaks.fodt"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string kind : {"doc", "docx"})
    {
        const std::string work = dir + "/work-" + kind;
        const std::string source =
            kind == "doc" ? dir + "/page-column-breaks.fodt" : dir + "/docx/page-column-breaks.docx";
        r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), work, source});
        EXPECT_EQ(0, r.status) << kind << ": " << r.out << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kColumnLines, work + "/page-column-breaks-ours/page-1.png",
                                   work + "/page-column-breaks-lo-fitted.png", "73:287", "325:539"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << kind << ": " << r.out;
        // Each paragraph's first line: 0 to 2 down the first column, 3 to 5
        // down the second (at 324), 6 at the top of page 2.
        const std::string drawn = kind == "doc" ? work + "/doc/page-column-breaks.doc" : source;
        r = runHost({"doc-render", drawn, work + "/pages", "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        std::string firsts;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
        {
            std::istringstream fields(line);
            std::string word, page, left, baseline, text;
            fields >> word >> page >> left >> baseline >> text;
            if (word == "text" && text.size() == 2 && text[0] == '"' && std::isdigit(static_cast<unsigned char>(text[1])))
                firsts += (firsts.empty() ? "" : " ") + text.substr(1) + "@" + page + ":" + left;
        }
        EXPECT_EQ("0@1:72 1@1:72 2@1:72 3@1:324 4@1:324 5@1:324 6@2:72 7@2:72 8@2:72", firsts) << kind << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// The vertical line in the columns LEFT:RIGHT of each picture: the x where
// most of the band's dark pixels lie and the rows of its longest run there.
const char* const kGapLine =
    "import sys\n"
    "import numpy as np\n"
    "from PIL import Image\n"
    "left, right = (int(v) for v in sys.argv[3].split(':'))\n"
    "found = []\n"
    "for path in sys.argv[1:3]:\n"
    "    a = np.asarray(Image.open(path).convert('L'))[:, left:right] < 160\n"
    "    x = int(a.sum(axis=0).argmax())\n"
    "    best, start = (0, 0), None\n"
    "    for y, dark in enumerate(list(a[:, x]) + [False]):\n"
    "        if dark and start is None:\n"
    "            start = y\n"
    "        elif not dark and start is not None:\n"
    "            best = max(best, (start, y), key=lambda r: r[1] - r[0])\n"
    "            start = None\n"
    "    found.append((left + x, best[0], best[1]))\n"
    "ours, lo = found\n"
    "same = lo[2] - lo[1] > 100 and abs(ours[0] - lo[0]) <= 1 and all(abs(p - q) <= 3 for p, q in zip(ours[1:], lo[1:]))\n"
    "print(ours, lo, 'same' if same else 'differ')\n";

// page-column-lines: a page of two columns with a line between them (a
// .doc's section asks for it, a .docx's w:cols w:sep), the second column
// holding a paragraph and a half; page-column-lines-sections: a balanced
// continuous section of two columns with the line. The line stands down
// the middle of the gap (x 306 at 72 dpi), from the columns' top to the
// main text's foot (1 in to 10 in) on the page of columns, however short
// its second column, and as high as the balanced columns in the section,
// as LibreOffice draws it; the pages pass. Before, no line was drawn. (The
// .docx of the section is left out: its section's mark takes a line there
// that LibreOffice drops.)
TEST(DocRenderLo, LinesBetweenColumns)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-column-lines");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import zvtools\n"
                               "zvtools.convert_all(sys.argv[3:], 'docx', sys.argv[2])\n",
                               ZV_SOURCE_DIR "/tools/testsupport", dir + "/docx", dir + "/page-column-lines.fodt"});
    ASSERT_EQ(0, r.status) << r.err;
    struct Case
    {
        std::string work, source, name;
    };
    const Case cases[] = {{"doc", dir + "/page-column-lines.fodt", "page-column-lines"},
                          {"doc", dir + "/page-column-lines-sections.fodt", "page-column-lines-sections"},
                          {"docx", dir + "/docx/page-column-lines.docx", "page-column-lines"}};
    for (const Case& c : cases)
    {
        const std::string work = dir + "/work-" + c.work;
        r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), work, c.source});
        EXPECT_EQ(0, r.status) << c.work << " " << c.name << ": " << r.out << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kGapLine, work + "/" + c.name + "-ours/page-1.png",
                                   work + "/" + c.name + "-lo-fitted.png", "289:323"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << c.work << " " << c.name << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Each paragraph's number in a PDF (a word of digits alone): "N@PAGE:X:TOP"
// (x and the top of its box at 72 dpi), one a line.
const char* const kNumberedWords =
    "import re, subprocess, sys\n"
    "out = subprocess.run(['pdftotext', '-bbox', sys.argv[1], '-'], capture_output=True, text=True,\n"
    "                     check=True).stdout\n"
    "for page, body in enumerate(out.split('<page ')[1:], 1):\n"
    "    for x, y, word in re.findall(r'xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([0-9]+)<', body):\n"
    "        print('%s@%d:%d:%d' % (word, page, round(float(x)), round(float(y))))\n";

// The fixtures dir/NAME.fodt saved by LibreOffice as dir/doc/NAME.doc and
// those as dir/pdf/NAME.pdf.
HostResult docsAndPdfsOf(const std::string& dir, const std::vector<std::string>& names)
{
    std::vector<std::string> args = {"-c",
                                     "import sys\n"
                                     "sys.path.insert(0, sys.argv[1])\n"
                                     "import zvtools\n"
                                     "made = zvtools.convert_all(sys.argv[3:], 'doc', sys.argv[2] + '/doc')\n"
                                     "zvtools.convert_all(made, 'pdf', sys.argv[2] + '/pdf')\n",
                                     ZV_SOURCE_DIR "/tools/testsupport", dir};
    for (const std::string& name : names)
        args.push_back(dir + "/" + name + ".fodt");
    return runProgram(ZV_PYTHON, args);
}

// The first place of each paragraph number that kNumberedWords printed:
// number to {page, x, top}.
std::map<int, std::vector<int>> numberedInPdf(const std::string& out)
{
    std::map<int, std::vector<int>> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        int n = 0, page = 0, x = 0, y = 0;
        if (std::sscanf(line.c_str(), "%d@%d:%d:%d", &n, &page, &x, &y) == 4 && !found.count(n))
            found[n] = {page, x, y};
    }
    return found;
}

// The same from `doc-render --text`: the first text line of each paragraph
// that begins with its number and a space.
std::map<int, std::vector<int>> numberedInRender(const std::string& out)
{
    std::map<int, std::vector<int>> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        int page = 0, x = 0, y = 0, n = 0;
        char after = 0;
        if (std::sscanf(line.c_str(), "text %d %d %d \"%d%c", &page, &x, &y, &n, &after) == 5 && after == ' ' &&
            !found.count(n))
            found[n] = {page, x, y};
    }
    return found;
}

// The properties of each paragraph exception run `doc-sprms` lists: its
// length in bytes, its style and its modifiers (in any order), one run a
// line.
std::string paragraphRuns(const std::string& out)
{
    std::string runs;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        unsigned from = 0, to = 0;
        const size_t at = line.find(" istd ");
        if (line.compare(0, 4, "pap ") != 0 || at == std::string::npos ||
            std::sscanf(line.c_str() + line.find(" fc "), " fc %u-%u", &from, &to) != 2)
            continue;
        std::istringstream fields(line.substr(at));
        std::string word, style;
        fields >> word >> style;
        std::vector<std::string> modifiers;
        while (fields >> word)
            modifiers.push_back(word);
        std::sort(modifiers.begin(), modifiers.end());
        runs += std::to_string(to - from) + " " + style;
        for (const std::string& m : modifiers)
            runs += " " + m;
        runs += "\n";
    }
    return runs;
}

// page-column-break-spacing, as LibreOffice's .doc: paragraphs with a
// first-line indent and space above and below, paragraph 3 (of a style
// without them) after a column break, which LibreOffice writes in place of
// the mark of paragraph 2, ending paragraph 2's run of properties. Each
// paragraph's first line stands where LibreOffice's does (paragraph 2
// indented, 0.3 in below paragraph 1; 3 at the top of the second column,
// not indented), and the page passes. A save of the .doc keeps the runs as
// read, the break ending paragraph 2's, and its text; a .docx of it holds
// the break at the end of paragraph 2. Before, the break's
// two sides were one paragraph of paragraph 3's properties: paragraph 2
// drew neither its indent (x 72 against LibreOffice's 108) nor its space,
// and a save wrote them as one run, so LibreOffice lost them too.
TEST(DocRenderLo, AColumnBreakInPlaceOfAMarkEndsItsParagraph)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-column-break-spacing");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string work = dir + "/work";
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), work, dir + "/page-column-break-spacing.fodt"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kColumnLines, work + "/page-column-break-spacing-ours/page-1.png",
                               work + "/page-column-break-spacing-lo-fitted.png", "73:287", "325:539"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("same")) << r.out;
    r = runProgram(ZV_PYTHON, {"-c", kNumberedWords, work + "/pdf/page-column-break-spacing.pdf"});
    ASSERT_EQ(0, r.status) << r.err;
    std::map<int, std::vector<int>> theirs, ours;
    theirs = numberedInPdf(r.out);
    const std::string doc = work + "/doc/page-column-break-spacing.doc";
    r = runHost({"doc-render", doc, dir + "/pages", "--text"});
    ASSERT_EQ(0, r.status) << r.err;
    ours = numberedInRender(r.out);
    ASSERT_EQ(6u, theirs.size()) << r.out;
    for (const auto& t : theirs)
    {
        ASSERT_TRUE(ours.count(t.first)) << t.first << ": " << r.out;
        EXPECT_EQ(t.second[0], ours[t.first][0]) << "paragraph " << t.first << " page";
        EXPECT_NEAR(t.second[1], ours[t.first][1], 1) << "paragraph " << t.first << " left";
        // LibreOffice's box top about 10 pixels above our baseline.
        EXPECT_NEAR(t.second[2] + 10, ours[t.first][2], 3) << "paragraph " << t.first << " top";
    }
    // Saved: the same runs of paragraph properties and the same text.
    const std::string saved = dir + "/saved.doc";
    r = runHost({"doc-save", doc, saved});
    ASSERT_EQ(0, r.status) << r.err;
    HostResult before = runHost({"doc-sprms", doc});
    HostResult after = runHost({"doc-sprms", saved});
    ASSERT_EQ(0, before.status) << before.err;
    ASSERT_EQ(0, after.status) << after.err;
    const std::string runs = paragraphRuns(before.out);
    EXPECT_EQ(6, std::count(runs.begin(), runs.end(), '\n')) << before.out;
    EXPECT_EQ(runs, paragraphRuns(after.out));
    before = runHost({"doc-text", doc});
    after = runHost({"doc-text", saved});
    EXPECT_EQ(before.out, after.out);
    // Saved as .docx: the break ends paragraph 2's content.
    r = runHost({"docx-save", doc, dir + "/saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import re, sys, zipfile\n"
                               "xml = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                               "xml = xml.replace('\\n', '')\n"
                               "print(len(re.findall(r'alpha hotel\\.</w:t><w:br w:type=\"column\"', xml)))\n",
                               dir + "/saved.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("1\n", r.out);
    zvtest::runCommand({"rm", "-rf", dir});
}

// page-columns-rtl (as LibreOffice's .doc and .docx) and
// page-columns-rtl-section (its .docx): a page of two columns laid out
// right to left, and a continuous section of two columns laid out right to
// left between paragraphs across the page; their paragraphs run left to
// right. The first column stands at the right: each column's lines lie
// where LibreOffice's do, and the pages pass. Before, the columns ran from
// the left (paragraph 0 in the left column), and a .docx saved from the
// .doc did not say its section runs right to left. (LibreOffice reads no such
// flag of a .doc's continuous section, though it writes one: its .doc of
// the section is left out.)
TEST(DocRenderLo, ColumnsRightToLeftBeginAtTheRight)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-columns-rtl");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import zvtools\n"
                               "zvtools.convert_all(sys.argv[3:], 'docx', sys.argv[2])\n",
                               ZV_SOURCE_DIR "/tools/testsupport", dir + "/docx", dir + "/page-columns-rtl.fodt",
                               dir + "/page-columns-rtl-section.fodt"});
    ASSERT_EQ(0, r.status) << r.err;
    struct Case
    {
        std::string work, source, name;
        // Whether the page is compared whole (the section's .docx: its
        // section's mark takes a line there that LibreOffice drops).
        bool whole;
    };
    const Case cases[] = {{"doc", dir + "/page-columns-rtl.fodt", "page-columns-rtl", true},
                          {"docx", dir + "/docx/page-columns-rtl.docx", "page-columns-rtl", true},
                          {"docx", dir + "/docx/page-columns-rtl-section.docx", "page-columns-rtl-section", false}};
    for (const Case& c : cases)
    {
        const std::string work = dir + "/work-" + c.work;
        r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), work, c.source});
        if (c.whole)
        {
            EXPECT_EQ(0, r.status) << c.work << " " << c.name << ": " << r.out << r.err;
            r = runProgram(ZV_PYTHON, {"-c", kColumnLines, work + "/" + c.name + "-ours/page-1.png",
                                       work + "/" + c.name + "-lo-fitted.png", "73:287", "325:539"});
            ASSERT_EQ(0, r.status) << r.err;
            EXPECT_NE(std::string::npos, r.out.find("same")) << c.work << " " << c.name << ": " << r.out;
        }
        // Each paragraph's first line in LibreOffice's column: its left
        // within a pixel of LibreOffice's.
        r = runProgram(ZV_PYTHON, {"-c", kNumberedWords, work + "/pdf/" + c.name + ".pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, int> theirs, ours;
        std::istringstream pdf(r.out);
        for (std::string line; std::getline(pdf, line);)
        {
            int n = 0, page = 0, x = 0, y = 0;
            if (std::sscanf(line.c_str(), "%d@%d:%d:%d", &n, &page, &x, &y) == 4 && page == 1 && !theirs.count(n))
                theirs[n] = x;
        }
        const std::string drawn = c.work == "doc" ? work + "/doc/" + c.name + ".doc" : c.source;
        r = runHost({"doc-render", drawn, work + "/pages", "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
        {
            int page = 0, x = 0, y = 0, n = 0;
            char after = 0;
            if (std::sscanf(line.c_str(), "text %d %d %d \"%d%c", &page, &x, &y, &n, &after) == 5 && after == ' ' &&
                page == 1 && !ours.count(n))
                ours[n] = x;
        }
        ASSERT_GE(theirs.size(), 9u) << c.name << ": " << r.out;
        for (const auto& t : theirs)
        {
            ASSERT_TRUE(ours.count(t.first)) << c.name << " paragraph " << t.first << ": " << r.out;
            EXPECT_NEAR(t.second, ours[t.first], 1) << c.name << " paragraph " << t.first;
        }
    }
    // The .doc saved as .docx: its section says so.
    const std::string saved = dir + "/saved.docx";
    r = runHost({"docx-save", dir + "/work-doc/doc/page-columns-rtl.doc", saved});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import re, sys, zipfile\n"
                               "xml = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                               "print(len(re.findall(r'<w:sectPr\\b(?:(?!</w:sectPr>).)*<w:bidi\\b', xml, re.S)))\n",
                               saved});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("1\n", r.out);
    zvtest::runCommand({"rm", "-rf", dir});
}

// page-columns-tables, as LibreOffice's .doc: a continuous section of two
// columns, balanced, holding a table as wide as its column (its preferred
// width all of it) and one 2 in wide; page-columns-long-table, as
// LibreOffice's .doc and .docx: a table as wide as the column of a page of
// two columns, running down the first into the second. The tables stand in
// their columns, as wide as LibreOffice draws them, and the long one goes
// on at the top of the second column: each column's lines lie where
// LibreOffice's do, and the pages pass. Before, the page drawn from its top
// (a section of one column) fitted the first table to the page's width
// (6.5 in, across both columns), and the long table's rows after the first
// column went to page 2, the second column left empty.
TEST(DocRenderLo, TablesStandInTheirColumns)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-column-tables");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import zvtools\n"
                               "zvtools.convert_all(sys.argv[3:], 'docx', sys.argv[2])\n",
                               ZV_SOURCE_DIR "/tools/testsupport", dir + "/docx",
                               dir + "/page-columns-long-table.fodt"});
    ASSERT_EQ(0, r.status) << r.err;
    struct Case
    {
        std::string work, source, name;
        // The bands' rows: down to the section's foot in the balanced one
        // (LibreOffice leaves about 8 pixels more below it).
        std::string bottom;
    };
    const Case cases[] = {{"doc", dir + "/page-columns-tables.fodt", "page-columns-tables", ":647"},
                          {"doc", dir + "/page-columns-long-table.fodt", "page-columns-long-table", ""},
                          {"docx", dir + "/docx/page-columns-long-table.docx", "page-columns-long-table", ""}};
    for (const Case& c : cases)
    {
        const std::string work = dir + "/work-" + c.work;
        r = runProgram(ZV_PYTHON, {kLayoutTests + "page_compare.py", hostProgram(), work, c.source});
        EXPECT_EQ(0, r.status) << c.work << " " << c.name << ": " << r.out << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kColumnLines, work + "/" + c.name + "-ours/page-1.png",
                                   work + "/" + c.name + "-lo-fitted.png", "73:287" + c.bottom, "325:539" + c.bottom});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("same")) << c.work << " " << c.name << ": " << r.out;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// page-columns-section-pages, as LibreOffice's .doc: a continuous section
// of two columns over three pages between paragraphs across the page. The
// pages before its last fill column by column and its last page is
// balanced, the paragraphs after it below (on page 3), as LibreOffice lays
// it out: each paragraph's first line stands on LibreOffice's page in its
// column, the ones in the section at its height (LibreOffice's box top 10
// pixels above our baseline, within 3; it leaves about 8 more below the
// balanced columns). Before, page 3 was filled column by column (paragraph
// 35 at the foot of the first) and 40 and 41 went to a page 4.
TEST(DocRenderLo, ASectionOfColumnsIsBalancedOnItsLastPage)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    setenv("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-section-pages");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string work = dir + "/work";
    r = runProgram(ZV_PYTHON,
                   {kLayoutTests + "page_compare.py", hostProgram(), work, dir + "/page-columns-section-pages.fodt"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    r = runProgram(ZV_PYTHON, {"-c", kNumberedWords, work + "/pdf/page-columns-section-pages.pdf"});
    ASSERT_EQ(0, r.status) << r.err;
    std::map<int, std::vector<int>> theirs = numberedInPdf(r.out);
    r = runHost({"doc-render", work + "/doc/page-columns-section-pages.doc", dir + "/pages", "--text"});
    ASSERT_EQ(0, r.status) << r.err;
    std::map<int, std::vector<int>> ours = numberedInRender(r.out);
    ASSERT_EQ(42u, theirs.size()) << r.out;
    for (int n = 0; n < 42; ++n)
    {
        ASSERT_TRUE(ours.count(n)) << n << ": " << r.out;
        const std::vector<int>& a = ours[n];
        const std::vector<int>& b = theirs[n];
        EXPECT_EQ(b[0], a[0]) << "paragraph " << n << " page";
        EXPECT_NEAR(b[1], a[1], 1) << "paragraph " << n << " left";
        if (n < 40)
            EXPECT_NEAR(b[2] + 10, a[2], 3) << "paragraph " << n << " on page " << a[0];
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test

namespace doc_render_lo_test {

// page-columns-header-table, as LibreOffice's .doc and .docx (a row of the
// header flag): a table below a header row running down both columns of
// page 1 into the first of page 2. The header row stands above the table
// and again at the top of each column and page the table goes on in, as
// LibreOffice lays it out: each copy's words where LibreOffice's PDF has
// them (its box top 10 pixels above our baseline, within 3). Before, the
// second column of page 1 began with the table's next row and no header.
TEST(DocRenderLo, HeaderRowsRepeatAtTheTopOfEachColumn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-column-headers");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import zvtools\n"
                               "for kind in ('doc', 'docx'):\n"
                               "    zvtools.convert_all([sys.argv[3]], kind, sys.argv[2] + '/' + kind)\n",
                               ZV_SOURCE_DIR "/tools/testsupport", dir, dir + "/page-columns-header-table.fodt"});
    ASSERT_EQ(0, r.status) << r.err;
    const char* const kLabels = "import re, subprocess, sys\n"
                                "out = subprocess.run(['pdftotext', '-bbox', sys.argv[1], '-'], capture_output=True,\n"
                                "                     text=True, check=True).stdout\n"
                                "for page, body in enumerate(out.split('<page ')[1:], 1):\n"
                                "    for x, y, word in re.findall(r'xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>(Label[A-C])<',\n"
                                "                                 body):\n"
                                "        print('%s %d %d %d' % (word, page, round(float(x)), round(float(y))))\n";
    for (const std::string kind : {"doc", "docx"})
    {
        const std::string file = dir + "/" + kind + "/page-columns-header-table." + kind;
        // A .doc and a .docx converted to PDF in one folder share a name:
        // the .docx's is converted on its own.
        const std::string pdfDir = dir + "/pdf-" + kind;
        r = runProgram(ZV_PYTHON, {"-c",
                                   "import sys\n"
                                   "sys.path.insert(0, sys.argv[1])\n"
                                   "import zvtools\n"
                                   "zvtools.convert_all([sys.argv[2]], 'pdf', sys.argv[3])\n",
                                   ZV_SOURCE_DIR "/tools/testsupport", file, pdfDir});
        ASSERT_EQ(0, r.status) << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kLabels, pdfDir + "/page-columns-header-table.pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        std::vector<std::string> theirs;
        {
            std::istringstream lines(r.out);
            for (std::string line; std::getline(lines, line);)
                theirs.push_back(line);
        }
        r = runHost({"doc-render", file, dir + "/pages-" + kind, "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        std::vector<std::string> ours;
        {
            std::istringstream lines(r.out);
            for (std::string line; std::getline(lines, line);)
            {
                int page = 0, x = 0, y = 0;
                char label[8] = {};
                if (std::sscanf(line.c_str(), "text %d %d %d \"Label%1[A-C]\"", &page, &x, &y, label) == 4)
                    ours.push_back(std::string("Label") + label + " " + std::to_string(page) + " " +
                                   std::to_string(x) + " " + std::to_string(y));
            }
        }
        // Page 1: above the table and atop the second column; page 2 atop
        // the first.
        ASSERT_EQ(9u, theirs.size()) << kind << ": " << r.out;
        std::sort(theirs.begin(), theirs.end());
        std::sort(ours.begin(), ours.end());
        ASSERT_EQ(theirs.size(), ours.size()) << kind << ": " << r.out;
        for (size_t i = 0; i < theirs.size(); ++i)
        {
            char a[8] = {}, b[8] = {};
            int pa = 0, xa = 0, ya = 0, pb = 0, xb = 0, yb = 0;
            ASSERT_EQ(4, std::sscanf(ours[i].c_str(), "%7s %d %d %d", a, &pa, &xa, &ya));
            ASSERT_EQ(4, std::sscanf(theirs[i].c_str(), "%7s %d %d %d", b, &pb, &xb, &yb));
            EXPECT_EQ(std::string(b), std::string(a)) << kind << " " << theirs[i];
            EXPECT_EQ(pb, pa) << kind << " " << theirs[i] << " / " << ours[i];
            EXPECT_NEAR(xb, xa, 1) << kind << " " << theirs[i] << " / " << ours[i];
            EXPECT_NEAR(yb + 10, ya, 3) << kind << " " << theirs[i] << " / " << ours[i];
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test

namespace doc_render_lo_test {

// page-columns-sections and page-columns-sections-spaced, as LibreOffice's
// .doc: a continuous section of two balanced columns, the first the
// taller (it ends inside paragraph 5), the section's last paragraph (8)
// at the foot of the second, of 0.1 in and 0.3 in of space after. The
// paragraphs after the section begin that space below the taller column,
// as LibreOffice lays them out: each paragraph's first line where
// LibreOffice's PDF has it (its box top 10 pixels above our baseline,
// within 3). Before, the space went below the shorter column only and
// paragraphs 9 and 10 stood 7 and 13 points high.
TEST(DocRenderLo, BalancedColumnsKeepTheSpaceAfterTheirSectionBelowTheTallest)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-balanced-foot");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::string> names = {"page-columns-sections", "page-columns-sections-spaced"};
    r = docsAndPdfsOf(dir, {names[0], names[1]});
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string& name : names)
    {
        r = runProgram(ZV_PYTHON, {"-c", kNumberedWords, dir + "/pdf/" + name + ".pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> theirs = numberedInPdf(r.out);
        r = runHost({"doc-render", dir + "/doc/" + name + ".doc", dir + "/pages-" + name, "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> ours = numberedInRender(r.out);
        ASSERT_EQ(11u, theirs.size()) << name << ": " << r.out;
        for (int n = 0; n < 11; ++n)
        {
            ASSERT_TRUE(ours.count(n)) << name << " " << n << ": " << r.out;
            const std::vector<int>& a = ours[n];
            const std::vector<int>& b = theirs[n];
            EXPECT_EQ(b[0], a[0]) << name << " paragraph " << n << " page";
            EXPECT_NEAR(b[1], a[1], 1) << name << " paragraph " << n << " left";
            EXPECT_NEAR(b[2] + 10, a[2], 3) << name << " paragraph " << n;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test

namespace doc_render_lo_test {

// page-columns-split-row (0.04 in of padding), -padded (0.2 in) and
// -unpadded, as LibreOffice's .doc (and the first as its .docx): a row
// whose first cell's paragraphs run down column 1, on in column 2 and on
// page 2. Each part of the row holds, below its last line, the cell's
// bottom padding and line and, below a paragraph's last line, its space
// after; the part after it begins below the cell's top line and padding,
// as LibreOffice splits the row: each paragraph's first line where
// LibreOffice's PDF has it (its box top 10 pixels above our baseline,
// within 2). Before, a column's last line stood in the padding or in the
// space after, the line after it at the next column's top without the
// cell's top padding and line (21, 27 and 13 points high). The cells' box
// of each part ends where LibreOffice's does, below its last line, the
// space after a paragraph ending there and the cell's bottom padding: the
// ruled lines of each page within 2 pixels of LibreOffice's at 72 dpi (the
// parts that go on were drawn to the column's foot, 720 where LibreOffice's
// end at 701 and 705).
TEST(DocRenderLo, ARowSplitOverColumnsGoesOnBelowItsCellsTopPadding)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-split-column-row");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::string> names = {"page-columns-split-row", "page-columns-split-row-padded",
                                            "page-columns-split-row-unpadded"};
    // A .doc and a .docx converted to PDF in one folder share a name: each
    // kind has its own.
    r = runProgram(ZV_PYTHON, {"-c",
                               "import sys\n"
                               "sys.path.insert(0, sys.argv[1])\n"
                               "import zvtools\n"
                               "made = zvtools.convert_all(sys.argv[3:], 'doc', sys.argv[2] + '/doc')\n"
                               "zvtools.convert_all(made, 'pdf', sys.argv[2] + '/pdf-doc')\n"
                               "made = zvtools.convert_all(sys.argv[3:4], 'docx', sys.argv[2] + '/docx')\n"
                               "zvtools.convert_all(made, 'pdf', sys.argv[2] + '/pdf-docx')\n",
                               ZV_SOURCE_DIR "/tools/testsupport", dir, dir + "/" + names[0] + ".fodt",
                               dir + "/" + names[1] + ".fodt", dir + "/" + names[2] + ".fodt"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"doc", names[0]}, {"doc", names[1]}, {"doc", names[2]}, {"docx", names[0]}};
    for (const auto& c : cases)
    {
        const std::string& kind = c.first;
        const std::string& name = c.second;
        r = runProgram(ZV_PYTHON, {"-c", kNumberedWords, dir + "/pdf-" + kind + "/" + name + ".pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> theirs = numberedInPdf(r.out);
        r = runHost({"doc-render", dir + "/" + kind + "/" + name + "." + kind, dir + "/pages-" + kind + "-" + name,
                     "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> ours = numberedInRender(r.out);
        // Paragraphs 0 and 1 around the table, 100 to 139 in its cell; the
        // row reaches page 2 in each.
        ASSERT_EQ(42u, theirs.size()) << kind << " " << name << ": " << r.out;
        ASSERT_EQ(2, theirs[139][0]) << kind << " " << name;
        for (const auto& t : theirs)
        {
            ASSERT_TRUE(ours.count(t.first)) << kind << " " << name << " " << t.first << ": " << r.out;
            const std::vector<int>& a = ours[t.first];
            const std::vector<int>& b = t.second;
            EXPECT_EQ(b[0], a[0]) << kind << " " << name << " paragraph " << t.first << " page";
            EXPECT_NEAR(b[1], a[1], 1) << kind << " " << name << " paragraph " << t.first << " left";
            EXPECT_NEAR(b[2] + 10, a[2], 2) << kind << " " << name << " paragraph " << t.first << " on page " << a[0];
        }
        const std::string theirPages = dir + "/lo-" + kind + "-" + name;
        ASSERT_EQ(0, zvtest::runCommand({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "2",
                                         dir + "/pdf-" + kind + "/" + name + ".pdf", theirPages}));
        for (const char* page : {"1", "2"})
        {
            r = runProgram(ZV_PYTHON, {"-c", kRules, "within=2",
                                       dir + "/pages-" + kind + "-" + name + "/page-" + page + ".png",
                                       theirPages + "-" + page + ".png"});
            ASSERT_EQ(0, r.status) << r.err;
            EXPECT_NE(std::string::npos, r.out.find("same")) << kind << " " << name << " page " << page << ": " << r.out;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test

namespace doc_render_lo_test {

// Sections ending in an empty paragraph that holds the section's
// properties: python3-docx's (make_section_end_fixtures.py) and
// LibreOffice's own .docx of page-columns-sections and
// page-columns-section-pages. Such a paragraph takes no room after a
// paragraph of its section; the first paragraph of its section (alone, or
// after a table only), one holding a space and one holding text stay, as
// LibreOffice reads the files: each numbered paragraph's first word where
// LibreOffice's PDF has it (its box top 10 pixels above our baseline,
// within 2). Before, each such paragraph took a line (12.6 points, 20 in
// LibreOffice's files, 35 with a large mark), and the paragraph after a
// section of balanced columns whose shorter column had room for its first
// line stood in that column.
TEST(DocRenderLo, EmptyParagraphsEndingSectionsTakeNoRoom)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-docx");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-section-ends");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_section_end_fixtures.py", dir + "/pd"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::string> made = {"section-end-continuous", "section-end-new-page", "section-end-two-empty",
                                           "section-end-before-table", "section-end-after-table", "section-end-alone",
                                           "section-end-table-alone", "section-end-space", "section-end-text",
                                           "section-end-large-mark", "section-end-columns"};
    const std::vector<std::string> theirs = {"page-columns-sections", "page-columns-section-pages"};
    std::vector<std::string> args = {"-c",
                                     "import sys\n"
                                     "sys.path.insert(0, sys.argv[1])\n"
                                     "import zvtools\n"
                                     "n = int(sys.argv[3])\n"
                                     "zvtools.convert_all(sys.argv[4:4 + n], 'pdf', sys.argv[2] + '/pd')\n"
                                     "lo = zvtools.convert_all(sys.argv[4 + n:], 'docx', sys.argv[2] + '/lo')\n"
                                     "zvtools.convert_all(lo, 'pdf', sys.argv[2] + '/lo')\n",
                                     ZV_SOURCE_DIR "/tools/testsupport", dir, std::to_string(made.size())};
    for (const std::string& name : made)
        args.push_back(dir + "/pd/" + name + ".docx");
    for (const std::string& name : theirs)
        args.push_back(dir + "/" + name + ".fodt");
    r = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(0, r.status) << r.err;
    std::vector<std::pair<std::string, std::string>> cases;
    for (const std::string& name : made)
        cases.push_back({"pd", name});
    for (const std::string& name : theirs)
        cases.push_back({"lo", name});
    for (const auto& c : cases)
    {
        const std::string file = dir + "/" + c.first + "/" + c.second;
        r = runProgram(ZV_PYTHON, {"-c", kNumberedWords, file + ".pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> lo = numberedInPdf(r.out);
        r = runHost({"doc-render", file + ".docx", dir + "/pages-" + c.second, "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> ours = numberedInRender(r.out);
        ASSERT_GE(lo.size(), 3u) << c.second << ": " << r.out;
        for (const auto& t : lo)
        {
            ASSERT_TRUE(ours.count(t.first)) << c.second << " " << t.first << ": " << r.out;
            const std::vector<int>& a = ours[t.first];
            const std::vector<int>& b = t.second;
            EXPECT_EQ(b[0], a[0]) << c.second << " paragraph " << t.first << " page";
            EXPECT_NEAR(b[1], a[1], 1) << c.second << " paragraph " << t.first << " left";
            EXPECT_NEAR(b[2] + 10, a[2], 2) << c.second << " paragraph " << t.first << " on page " << a[0];
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test

namespace doc_render_lo_test {

// page-columns-sections-narrow and -narrow-spaced, as LibreOffice's .doc:
// continuous sections of two balanced columns 0.3 in apart whose first
// column ends with a paragraph's last line, its space after (0.1 in, 0.3
// in) reaching past the column's foot. That space ends with the column and
// the second column begins at its top, as LibreOffice lays the columns
// out: each paragraph's first line where LibreOffice's PDF has it (its box
// top 10 pixels above our baseline, within 2). Before, the second column
// began the rest of that space low, 4 and 22 points.
TEST(DocRenderLo, ASpaceAfterEndsWithItsColumn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-narrow-columns");
    HostResult r = runProgram(ZV_PYTHON, {kLayoutTests + "make_page_fixtures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::pair<std::string, size_t>> cases = {{"page-columns-sections-narrow", 10},
                                                               {"page-columns-sections-narrow-spaced", 12}};
    r = docsAndPdfsOf(dir, {cases[0].first, cases[1].first});
    ASSERT_EQ(0, r.status) << r.err;
    for (const auto& c : cases)
    {
        const std::string& name = c.first;
        r = runProgram(ZV_PYTHON, {"-c", kNumberedWords, dir + "/pdf/" + name + ".pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> theirs = numberedInPdf(r.out);
        r = runHost({"doc-render", dir + "/doc/" + name + ".doc", dir + "/pages-" + name, "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<int, std::vector<int>> ours = numberedInRender(r.out);
        ASSERT_EQ(c.second, theirs.size()) << name << ": " << r.out;
        for (const auto& t : theirs)
        {
            ASSERT_TRUE(ours.count(t.first)) << name << " " << t.first << ": " << r.out;
            const std::vector<int>& a = ours[t.first];
            const std::vector<int>& b = t.second;
            EXPECT_EQ(b[0], a[0]) << name << " paragraph " << t.first << " page";
            EXPECT_NEAR(b[1], a[1], 1) << name << " paragraph " << t.first << " left";
            EXPECT_NEAR(b[2] + 10, a[2], 2) << name << " paragraph " << t.first;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test


namespace doc_render_lo_test {

// Each word's left, less the first body paragraph's, by its text: the
// cells' text "tNrRcC" and the body's "Body".
std::map<std::string, int> fromTheBodyText(const std::map<std::string, int>& lefts)
{
    std::map<std::string, int> out;
    const auto body = lefts.find("Body");
    if (body == lefts.end())
        return out;
    for (const auto& word : lefts)
        out[word.first] = word.second - body->second;
    return out;
}

// The first left of each word doc-render --text draws ("text N LEFT
// BASELINE "WORD ...").
std::map<std::string, int> drawnLefts(const std::string& out)
{
    std::map<std::string, int> lefts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        int page = 0, x = 0, y = 0;
        char word[16] = {};
        if (std::sscanf(line.c_str(), "text %d %d %d \"%15[A-Za-z0-9]", &page, &x, &y, word) == 4 &&
            !lefts.count(word))
            lefts[word] = x;
    }
    return lefts;
}

// wptableindent.docx (python-docx: a table of its "Table Grid" style, its
// cells' margins 108 twips and no indent, and one indented half an inch)
// and LibreOffice's .doc of it: on the page each cell's text stands as far
// from the body text's left edge as LibreOffice's page has it; in the
// continuous view (the editor's) the indented table's cells stand as on the
// page, and the python-docx table, whose left border stands 108 twips left
// of the text's edge, moves right to the 20 twips the view keeps before a
// table: its left line inside the picture (the view shows nothing left of
// the text's edge), its text at those 20 twips and the cell's margin.
// Before, the continuous view set every table 20 twips in and its cells
// side by side from there, leaving out the table's indent (the indented
// table's text stood 30 points left of LibreOffice's); set as on the page,
// the python-docx table's left line stood 5.4 points outside the view.
TEST(DocRenderLo, TableCellsStandAlikeInTheContinuousViewAndOnPages)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-table-indent");
    const std::string data = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/";
    const char* const kWords = "import re, subprocess, sys\n"
                               "out = subprocess.run(['pdftotext', '-bbox', sys.argv[1], '-'], capture_output=True,\n"
                               "                     text=True, check=True).stdout\n"
                               "for x, word in re.findall(r'xMin=\"([0-9.]+)\"[^>]*>(Body|t[0-9]r[0-9]c[0-9])<', out):\n"
                               "    print('%s %d' % (word, round(float(x))))\n";
    for (const std::string kind : {"docx", "doc"})
    {
        SCOPED_TRACE(kind);
        const std::string file = data + "wptableindent." + kind;
        const std::string pdfDir = dir + "/pdf-" + kind;
        HostResult r = runProgram(ZV_PYTHON, {"-c",
                                              "import sys\n"
                                              "sys.path.insert(0, sys.argv[1])\n"
                                              "import zvtools\n"
                                              "zvtools.convert_all([sys.argv[2]], 'pdf', sys.argv[3])\n",
                                              ZV_SOURCE_DIR "/tools/testsupport", file, pdfDir});
        ASSERT_EQ(0, r.status) << r.err;
        r = runProgram(ZV_PYTHON, {"-c", kWords, pdfDir + "/wptableindent.pdf"});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<std::string, int> lefts;
        {
            std::istringstream lines(r.out);
            std::string word;
            int x = 0;
            while (lines >> word >> x)
                if (!lefts.count(word))
                    lefts[word] = x;
        }
        const std::map<std::string, int> theirs = fromTheBodyText(lefts);
        // Two tables of two rows of three cells, and the body text.
        ASSERT_EQ(13u, theirs.size()) << r.out;
        r = runHost({"doc-render", file, dir + "/pages-" + kind, "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        const std::map<std::string, int> paged = fromTheBodyText(drawnLefts(r.out));
        r = runHost({"doc-render", file, dir + "/view-" + kind, "--continuous", "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        const std::map<std::string, int> continuous = fromTheBodyText(drawnLefts(r.out));
        // Pixels of 20 twips: the python-docx table moves from its page
        // place (its edge 108 twips left of the text's) to 20 twips right
        // of the text's edge, 6.4 pixels.
        const double moved = (20 + 108) / 20.0;
        for (const auto& t : theirs)
        {
            ASSERT_TRUE(paged.count(t.first) && continuous.count(t.first)) << t.first << ": " << r.out;
            EXPECT_NEAR(t.second, paged.at(t.first), 1) << t.first << " on the page";
            const bool first = t.first.compare(0, 2, "t0") == 0;
            EXPECT_NEAR(t.second + (first ? moved : 0), continuous.at(t.first), 1)
                << t.first << " in the continuous view";
        }
        // The first table's cell text at the room and the cell's margin.
        ASSERT_TRUE(continuous.count("t0r0c0"));
        EXPECT_NEAR(moved, continuous.at("t0r0c0"), 1);

        // The leftmost vertical line over the first table's rows in the
        // continuous picture (a column dark over more than one row's
        // pitch, from the first row's baseline up to the second's): its
        // left border, at the room's pixel, inside the picture.
        int top = 0, bottom = 0, body = 0;
        {
            std::istringstream lines(r.out);
            for (std::string line; std::getline(lines, line);)
            {
                int page = 0, x = 0, y = 0;
                char word[16] = {};
                if (std::sscanf(line.c_str(), "text %d %d %d \"%15[A-Za-z0-9]", &page, &x, &y, word) != 4 || page != 1)
                    continue;
                if (std::string(word) == "t0r0c0" && !top)
                    top = y;
                if (std::string(word) == "t0r1c0" && !bottom)
                    bottom = y;
                if (std::string(word) == "Body" && !body)
                    body = x;
            }
        }
        ASSERT_GT(bottom, top) << r.out;
        const char* const kLeftLine = "import sys\n"
                                      "import numpy as np\n"
                                      "from PIL import Image\n"
                                      "a = np.asarray(Image.open(sys.argv[1]).convert('L')).astype(int)\n"
                                      "top, bottom = int(sys.argv[2]), int(sys.argv[3])\n"
                                      "dark = a[top:bottom + 1] < 160\n"
                                      "cols = [x for x in range(a.shape[1]) if dark[:, x].all()]\n"
                                      "print(cols[0] if cols else -1)\n";
        r = runProgram(ZV_PYTHON, {"-c", kLeftLine, dir + "/view-" + kind + "/page-1.png", std::to_string(top - 10),
                                   std::to_string(bottom)});
        ASSERT_EQ(0, r.status) << r.err;
        const int line = std::stoi(r.out);
        EXPECT_GE(line, 0) << r.out;
        EXPECT_NEAR(body + 1, line, 1) << "the first table's left border";
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test
