// zelvane doc-view: a document drawn in the rich-text view with its caret,
// or its selection with both markers, at a size and zoom; refused
// arguments.
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgImage.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace doc_view_test {

const std::string kFixture = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/wpedit.docx";

pg::ImageRef readPng(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    return pg::Image::fromPng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Whether any pixel of the rectangle is dark (each channel below 0x60).
bool darkIn(const pg::Image& image, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
        {
            const uint32_t p = image.pixel(i, j);
            if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60)
                return true;
        }
    return false;
}

TEST(DocView, CaretSelectionAndZoom)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview");
    const HostResult caret = runHost({"doc-view", kFixture, dir + "/caret.png", "--caret", "30"});
    ASSERT_EQ(0, caret.status) << caret.err;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(4, std::sscanf(caret.out.c_str(), "caret %d %d %d %d", &x, &y, &w, &h)) << caret.out;
    EXPECT_NE(std::string::npos, caret.out.find("selection 30 30\n"));
    EXPECT_EQ(2, w);
    pg::ImageRef picture = readPng(dir + "/caret.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(320, picture->width());
    EXPECT_EQ(416, picture->height());
    // The caret is a black bar; the first line's text is drawn at the top,
    // the bottom of the view is empty.
    EXPECT_TRUE(darkIn(*picture, x, y + 2, w, h - 4));
    EXPECT_TRUE(darkIn(*picture, 0, 0, 120, 18));
    EXPECT_FALSE(darkIn(*picture, 0, 300, 320, 100));

    // A selection: both markers, the caret hidden; the zoom makes the text
    // larger.
    const HostResult selected =
        runHost({"doc-view", kFixture, dir + "/selected.png", "--select", "30", "70", "--zoom", "2", "--size",
                 "320x200"});
    ASSERT_EQ(0, selected.status) << selected.err;
    EXPECT_EQ("caret hidden\nselection 30 70\n", selected.out);
    pg::ImageRef zoomed = readPng(dir + "/selected.png");
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(200, zoomed->height());
    // Five lines of the document fill the 200 points at zoom 2.
    EXPECT_TRUE(darkIn(*zoomed, 0, 160, 320, 40));
    // The markers' blue knobs.
    int blue = 0;
    for (int j = 0; j < 200; ++j)
        for (int i = 0; i < 320; ++i)
        {
            const uint32_t p = zoomed->pixel(i, j);
            blue += (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x80;
        }
    EXPECT_GT(blue, 40);

    // The page preview: the pages inside a red frame, the page count and
    // each page's first line printed.
    const HostResult pages = runHost({"doc-view", kFixture, dir + "/pages.png", "--pages"});
    ASSERT_EQ(0, pages.status) << pages.err;
    EXPECT_EQ("pages 1\npage 1 0 \"Alpha beta gamma delta.\"\n", pages.out);
    pg::ImageRef preview = readPng(dir + "/pages.png");
    ASSERT_TRUE(preview);
    EXPECT_EQ(0xFFFF0000u, preview->pixel(0, 0));
    EXPECT_EQ(0xFFFF0000u, preview->pixel(319, 415));
    EXPECT_TRUE(darkIn(*preview, 40, 10, 240, 100));

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"doc-view", kFixture, dir + "/x.png", "--caret", "9999"},
             {"doc-view", kFixture, dir + "/x.png", "--zoom", "9"},
             {"doc-view", kFixture, dir + "/x.png", "--size", "10x10"},
             {"doc-view", kFixture, dir + "/x.png", "--scroll", "1.5"},
             {"doc-view", dir + "/missing.docx", dir + "/x.png"}})
    {
        const HostResult r = runHost(bad);
        EXPECT_EQ(2, r.status) << bad[3];
        EXPECT_FALSE(std::ifstream(dir + "/x.png").good());
    }
}

// The baselines of the drawn lines, in order.
std::vector<int> baselines(const std::string& out)
{
    std::vector<int> ys;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
    {
        int y = 0;
        if (std::sscanf(line.c_str(), "line %d", &y) == 1)
            ys.push_back(y);
    }
    return ys;
}

// --scroll moves the text up by as many points (and back down for a
// negative scroll, which stops at the top).
// The page preview of a .docx whose section has page borders (the
// fixture's section with w:pgBorders added, measured from the page's edge):
// each side is drawn in its own colour, as LibreOffice draws it; the same
// package without them has none of those colours.
TEST(DocView, PageBordersOfADocxAreDrawn)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-pageborders");
    const std::string bordered = dir + "/bordered.docx";
    const HostResult made = runProgram(
        ZV_PYTHON,
        {"-c",
         "import sys, zipfile\n"
         "src = zipfile.ZipFile(sys.argv[1]); out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
         "sides = ''.join('<w:%s w:val=\"single\" w:sz=\"24\" w:space=\"24\" w:color=\"%s\"/>' % s for s in "
         "(('top', 'C00000'), ('left', '0000C0'), ('bottom', '00A000'), ('right', 'C0C000')))\n"
         "for i in src.infolist():\n"
         "    data = src.read(i.filename)\n"
         "    if i.filename == 'word/document.xml':\n"
         "        text = data.decode()\n"
         "        at = text.index('/>', text.index('<w:pgMar')) + 2\n"
         "        data = (text[:at] + '<w:pgBorders w:offsetFrom=\"page\">' + sides + '</w:pgBorders>' + "
         "text[at:]).encode()\n"
         "    out.writestr(i, data)\n"
         "out.close()\n",
         kFixture, bordered});
    ASSERT_EQ(0, made.status) << made.err;
    // Pixels of each side's colour (red, blue, green and yellow) inside the
    // preview's red frame.
    const auto colours = [](const pg::Image& image) {
        std::vector<int> count(4, 0);
        for (int j = 3; j < image.height() - 3; ++j)
            for (int i = 3; i < image.width() - 3; ++i)
            {
                const uint32_t p = image.pixel(i, j);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                count[0] += r > 0x90 && g < 0x50 && b < 0x50;
                count[1] += b > 0x90 && r < 0x50 && g < 0x50;
                count[2] += g > 0x70 && r < 0x50 && b < 0x50;
                count[3] += r > 0x90 && g > 0x90 && b < 0x50;
            }
        return count;
    };
    for (const bool withBorders : {false, true})
    {
        const std::string png = dir + (withBorders ? "/bordered.png" : "/plain.png");
        const HostResult r = runHost({"doc-view", withBorders ? bordered : kFixture, png, "--pages"});
        ASSERT_EQ(0, r.status) << r.err;
        pg::ImageRef preview = readPng(png);
        ASSERT_TRUE(preview);
        const std::vector<int> count = colours(*preview);
        for (int side = 0; side < 4; ++side)
        {
            if (withBorders)
                EXPECT_GT(count[side], 100) << "side " << side;
            else
                EXPECT_EQ(0, count[side]) << "side " << side;
        }
    }
}

// The page preview of a .docx whose section numbers its lines (the
// fixture's section with w:lnNumType added): the numbers stand in the left
// margin, left of where any text of the page begins; without it nothing is
// drawn there.
TEST(DocView, LineNumbersStandInTheMargin)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-linenumbers");
    const std::string numbered = dir + "/numbered.docx";
    const HostResult made = runProgram(
        ZV_PYTHON,
        {"-c",
         "import sys, zipfile\n"
         "src = zipfile.ZipFile(sys.argv[1]); out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
         "for i in src.infolist():\n"
         "    data = src.read(i.filename)\n"
         "    if i.filename == 'word/document.xml':\n"
         "        text = data.decode()\n"
         "        at = text.index('/>', text.index('<w:pgMar')) + 2\n"
         "        data = (text[:at] + '<w:lnNumType w:countBy=\"1\" w:distance=\"360\"/>' + text[at:]).encode()\n"
         "    out.writestr(i, data)\n"
         "out.close()\n",
         kFixture, numbered});
    ASSERT_EQ(0, made.status) << made.err;
    // The leftmost column inside the preview's frame holding a pixel of
    // text: darker than the grey round the page (the small text is drawn in
    // greys).
    const auto leftmost = [](const pg::Image& image) {
        // Right of the page's left edge: the first white column at mid-height.
        int page = 3;
        while (page < image.width() - 3 && (image.pixel(page, image.height() / 2) & 0xFFFFFF) != 0xFFFFFF)
            ++page;
        // The text's rows: the page's upper half (its shadow is below it).
        for (int i = page + 2; i < image.width() - 3; ++i)
            for (int j = 3; j < image.height() / 2; ++j)
            {
                const uint32_t p = image.pixel(i, j);
                if (((p >> 16) & 0xFF) < 0xA0 && ((p >> 8) & 0xFF) < 0xA0 && (p & 0xFF) < 0xA0)
                    return i;
            }
        return image.width();
    };
    const HostResult plain = runHost({"doc-view", kFixture, dir + "/plain.png", "--pages"});
    ASSERT_EQ(0, plain.status) << plain.err;
    const HostResult lines = runHost({"doc-view", numbered, dir + "/numbered.png", "--pages"});
    ASSERT_EQ(0, lines.status) << lines.err;
    pg::ImageRef without = readPng(dir + "/plain.png");
    pg::ImageRef with = readPng(dir + "/numbered.png");
    ASSERT_TRUE(without && with);
    const int text = leftmost(*without);
    ASSERT_LT(text, without->width());
    EXPECT_LT(leftmost(*with), text - 2);
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(DocView, ScrollMovesTheText)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-scroll");
    const std::string fixture = ZV_SOURCE_DIR "/apps/wordprocessor/view/tests/data/wpview.docx";
    const HostResult still = runHost({"doc-view", fixture, dir + "/still.png", "--text"});
    const HostResult moved = runHost({"doc-view", fixture, dir + "/moved.png", "--text", "--scroll", "60"});
    const HostResult up = runHost({"doc-view", fixture, dir + "/up.png", "--text", "--scroll", "-60"});
    ASSERT_EQ(0, still.status) << still.err;
    ASSERT_EQ(0, moved.status) << moved.err;
    ASSERT_EQ(0, up.status) << up.err;
    const std::vector<int> a = baselines(still.out), b = baselines(moved.out);
    ASSERT_GT(a.size(), 5u);
    ASSERT_GT(b.size(), 5u);
    // The line drawn at a baseline Y is drawn at Y - 60 once scrolled.
    const std::string third = still.out.substr(still.out.find("line " + std::to_string(a[3])));
    const std::string text = third.substr(third.find('"'), third.find('\n') - third.find('"'));
    EXPECT_NE(std::string::npos, moved.out.find("line " + std::to_string(a[3] - 60) + " " + text)) << moved.out;
    EXPECT_EQ(a, baselines(up.out));
}

// The pictures match references committed with them (ZV_UPDATE_SNAPSHOTS=1
// writes them anew), by the measure of tools/imgdiff.
TEST(DocView, PicturesMatchTheirReferences)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-snapshots");
    const std::vector<std::pair<std::string, std::vector<std::string>>> pictures = {
        {"doc-view-caret", {"--caret", "30"}},
        {"doc-view-selection", {"--select", "30", "70"}},
        {"doc-view-zoomed", {"--select", "6", "16", "--zoom", "2", "--size", "320x240"}},
        {"doc-view-pages", {"--pages"}},
    };
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.first);
        const std::string out = dir + "/" + picture.first + ".png";
        std::vector<std::string> args = {"doc-view", kFixture, out};
        args.insert(args.end(), picture.second.begin(), picture.second.end());
        const HostResult r = runHost(args);
        ASSERT_EQ(0, r.status) << r.err;
        const std::string reference = ZV_SOURCE_DIR "/tools/zelvane/tests/data/snapshots/" + picture.first + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            std::ifstream in(out, std::ios::binary);
            std::ofstream(reference, std::ios::binary) << in.rdbuf();
            continue;
        }
        const HostResult same = runImageDiff({out, reference});
        EXPECT_EQ(0, same.status) << same.out << same.err;
    }
}

// The words drawn on the first picture (doc-render --text lines
// "text PAGE X Y "WORD ...""), by their first word.
std::map<std::string, std::pair<int, int>> firstWords(const std::string& out)
{
    std::map<std::string, std::pair<int, int>> words;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        int page = 0, x = 0, y = 0;
        char word[32] = {};
        if (std::sscanf(line.c_str(), "text %d %d %d \"%31[A-Za-z]", &page, &x, &y, word) == 4 && page == 1)
            words.emplace(word, std::make_pair(x, y));
    }
    return words;
}

// The continuous view (no pages) draws a .doc's floating text boxes: each
// with its fill, outline and text where the page puts it beside the text,
// measured from its anchor paragraph; one the view is too narrow for comes
// back inside its right edge. Pictures placed on the page stand at their
// anchor paragraph's top, as far across from the text's edge as on the
// page. Before, the view drew none of them.
TEST(DocView, FloatingShapesStandByTheirAnchorsInTheContinuousView)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-floating");
    // Three boxes of one line each below the paragraph "Anchor of the
    // boxes.": "Hotel" white with a thin black line, "India" yellow with a
    // red line 3 points wide, "Juliet" with neither.
    const std::string boxes = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/wpboxlook.doc";
    const HostResult paged = runHost({"doc-render", boxes, dir + "/pages", "--text"});
    const HostResult flowing = runHost({"doc-render", boxes, dir + "/view", "--continuous", "--text"});
    ASSERT_EQ(0, paged.status) << paged.err;
    ASSERT_EQ(0, flowing.status) << flowing.err;
    const auto onPage = firstWords(paged.out), inView = firstWords(flowing.out);
    ASSERT_TRUE(onPage.count("Anchor") && inView.count("Anchor")) << flowing.out;
    for (const char* word : {"Hotel", "India", "Juliet"})
    {
        SCOPED_TRACE(word);
        ASSERT_TRUE(onPage.count(word)) << paged.out;
        ASSERT_TRUE(inView.count(word)) << flowing.out;
        EXPECT_NEAR(onPage.at(word).first - onPage.at("Anchor").first,
                    inView.at(word).first - inView.at("Anchor").first, 1);
        EXPECT_NEAR(onPage.at(word).second - onPage.at("Anchor").second,
                    inView.at(word).second - inView.at("Anchor").second, 1);
    }
    pg::ImageRef view = readPng(dir + "/view/page-1.png");
    ASSERT_TRUE(view);
    // At one pixel a point: each box's text stands 7 points right of its
    // left edge and 14 below its top.
    const auto colour = [&view](int x, int y) { return view->pixel(x, y) & 0xFFFFFF; };
    const std::pair<int, int> hotel = inView.at("Hotel"), india = inView.at("India"), juliet = inView.at("Juliet");
    EXPECT_EQ(0xFFFF00u, colour(india.first - 3, india.second + 20)) << "the yellow fill";
    EXPECT_EQ(0xFF0000u, colour(india.first - 8, india.second + 20)) << "the red line";
    EXPECT_TRUE(darkIn(*view, hotel.first - 8, hotel.second + 10, 2, 20)) << "the black line";
    EXPECT_EQ(0xFFFFFFu, colour(hotel.first - 3, hotel.second + 20)) << "the white fill";
    EXPECT_FALSE(darkIn(*view, juliet.first - 12, juliet.second - 12, 10, 40)) << "no line";

    // The phone's view, narrower than the page's text: the yellow box's
    // red line stands on the view's last column, its fill inside.
    const HostResult phone = runHost({"doc-view", boxes, dir + "/phone.png", "--text"});
    ASSERT_EQ(0, phone.status) << phone.err;
    pg::ImageRef narrow = readPng(dir + "/phone.png");
    ASSERT_TRUE(narrow);
    int india_line = 0;
    {
        std::istringstream lines(phone.out);
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"India") != std::string::npos)
                std::sscanf(line.c_str(), "line %d", &india_line);
    }
    ASSERT_GT(india_line, 0) << phone.out;
    const int width = narrow->width();
    EXPECT_EQ(0xFFFF0000u, narrow->pixel(width - 1, india_line)) << phone.out;
    EXPECT_EQ(0xFFFFFF00u, narrow->pixel(width - 8, india_line + 10)) << phone.out;

    // Pictures placed on the page (a .doc of the page fixtures): the one
    // at the foot of the page and the one at its top right, both anchored
    // in the first paragraph, stand at its top, as far from the text's
    // edge as on the page (its margin an inch).
    const std::string anchors = ZV_SOURCE_DIR "/fuzz/seeds/doc_paginate/page-anchors.doc";
    const HostResult placed = runHost({"doc-render", anchors, dir + "/anchors", "--continuous"});
    ASSERT_EQ(0, placed.status) << placed.err;
    pg::ImageRef pictures = readPng(dir + "/anchors/page-1.png");
    ASSERT_TRUE(pictures);
    const auto saturated = [&pictures](int x, int y) {
        const uint32_t p = pictures->pixel(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return std::max({r, g, b}) - std::min({r, g, b}) > 100;
    };
    // 2160 and 10944 twips from the page's left edge, less the margin.
    EXPECT_TRUE(saturated(2160 / 20 - 72 + 3, 3));
    EXPECT_TRUE(saturated(10944 / 20 - 72 - 3, 3));
    EXPECT_FALSE(saturated(2160 / 20 - 72 - 3, 3));
    EXPECT_FALSE(saturated(10944 / 20 - 72 + 3, 3));
}

// Folds runs of white space into one space and trims both ends.
std::string folded(const std::string& line)
{
    std::string out;
    for (char c : line)
    {
        const bool space = c == ' ' || c == '\t' || c == '\f' || c == '\r';
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The view of LibreOffice-made fixtures (wpview.fodt and wpview3.fodt,
// three pages with a picture, converted to .doc and .docx by
// make_fixtures.sh beside them), at zoom 1 and the page's text width, draws
// the same lines, in order, as LibreOffice's layout of the same file (its
// PDF read back with pdftotext -layout), once the known differences are
// taken out; its page preview has LibreOffice's pages, each beginning with
// the same line of text, and breaks them where doc-pages does.
TEST(DocView, LinesAsLibreOfficeLaysThemOut)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string data = ZV_SOURCE_DIR "/apps/wordprocessor/view/tests/data/";
    std::vector<std::string> prefixes;
    {
        std::istringstream table(zvtest::readFile(data + "view_line_differences.txt"));
        for (std::string line; std::getline(table, line);)
            if (line.size() > 6 && line.compare(0, 2, "\\u") == 0)
            {
                const unsigned short unit =
                    static_cast<unsigned short>(std::strtoul(line.substr(2, 4).c_str(), nullptr, 16));
                prefixes.push_back(ORX::ToUtf8(&unit, 1));
            }
    }
    ASSERT_FALSE(prefixes.empty());
    const std::string dir = zvtest::makeTempDir("zv-docview-lo");
    // wpview3 has three pages and a picture (the first thing on its second page).
    for (const std::string name : {"wpview.doc", "wpview.docx", "wpview3.doc", "wpview3.docx"})
    {
        SCOPED_TRACE(name);
        const std::string fixture = data + name;
        const std::string pdf = zvtest::convertWithLibreOffice(fixture, "pdf", dir + "/" + name);
        ASSERT_FALSE(pdf.empty());
        const HostResult text = runProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"});
        ASSERT_EQ(0, text.status) << text.err;
        std::vector<std::string> office;
        // The first line of each page (pdftotext ends each page with a form feed).
        std::vector<std::string> officeFirst;
        bool pageBegins = true;
        std::istringstream in(text.out);
        for (std::string line; std::getline(in, line);)
        {
            for (size_t feed; (feed = line.find('\f')) != std::string::npos;)
            {
                pageBegins = true;
                line.erase(feed, 1);
            }
            for (const std::string& p : prefixes)
            {
                const size_t at = line.find_first_not_of(" \t");
                if (at != std::string::npos && line.compare(at, p.size(), p) == 0)
                    line = line.substr(at + p.size());
            }
            const std::string f = folded(line);
            if (f.empty())
                continue;
            office.push_back(f);
            if (pageBegins)
                officeFirst.push_back(f);
            pageBegins = false;
        }
        // At zoom 1 the view's drawing area is its width less the 2-point
        // borders: the page's text width (A4 less 2 cm each side) needs
        // 481.9 + 4 points.
        const HostResult view = runHost({"doc-view", fixture, dir + "/" + name + ".png", "--text", "--zoom", "1",
                                         "--size", "486x4000"});
        ASSERT_EQ(0, view.status) << view.err;
        std::vector<std::string> ours;
        std::istringstream lines(view.out);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.compare(0, 5, "line ") != 0)
                continue;
            const size_t open = line.find('"');
            std::string t = line.substr(open + 1, line.size() - open - 2);
            std::string unescaped;
            for (size_t i = 0; i < t.size(); ++i)
                unescaped += t[i] == '\\' && i + 1 < t.size() ? t[++i] : t[i];
            const std::string f = folded(unescaped);
            if (!f.empty())
                ours.push_back(f);
        }
        EXPECT_GT(ours.size(), 60u);
        EXPECT_EQ(office, ours);

        // The preview breaks the pages where LibreOffice does, and where
        // doc-pages does.
        const HostResult preview = runHost({"doc-view", fixture, dir + "/" + name + "-pages.png", "--pages"});
        ASSERT_EQ(0, preview.status) << preview.err;
        std::istringstream listing(preview.out);
        std::string line;
        ASSERT_TRUE(std::getline(listing, line));
        EXPECT_EQ("pages " + std::to_string(officeFirst.size()), line);
        std::vector<std::string> previewFirst;
        std::vector<std::string> previewStarts;
        while (std::getline(listing, line))
        {
            const size_t open = line.find('"');
            ASSERT_NE(std::string::npos, open) << line;
            previewStarts.push_back(line.substr(0, open - 1));
            const std::string t = line.substr(open + 1, line.size() - open - 2);
            std::string unescaped;
            for (size_t i = 0; i < t.size(); ++i)
                unescaped += t[i] == '\\' && i + 1 < t.size() ? t[++i] : t[i];
            previewFirst.push_back(folded(unescaped));
        }
        EXPECT_EQ(officeFirst, previewFirst);
        const HostResult paged = runHost({"doc-pages", fixture});
        ASSERT_EQ(0, paged.status) << paged.err;
        std::vector<std::string> pagedStarts;
        std::istringstream pagedLines(paged.out);
        while (std::getline(pagedLines, line))
        {
            int number = 0, first = 0;
            if (std::sscanf(line.c_str(), "page %d first=%d", &number, &first) == 2)
                pagedStarts.push_back("page " + std::to_string(number) + " " + std::to_string(first));
        }
        EXPECT_EQ(pagedStarts, previewStarts);
    }
}

// The lines of doc-view --text (zoom 1, the page's text width), folded.
std::vector<std::string> viewLines(const std::string& file, const std::string& png)
{
    const HostResult view = runHost({"doc-view", file, png, "--text", "--zoom", "1", "--size", "486x1000"});
    EXPECT_EQ(0, view.status) << view.err;
    std::vector<std::string> ours;
    std::istringstream lines(view.out);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.compare(0, 5, "line ") != 0)
            continue;
        const size_t open = line.find('"');
        std::string t = line.substr(open + 1, line.size() - open - 2);
        std::string unescaped;
        for (size_t i = 0; i < t.size(); ++i)
            unescaped += t[i] == '\\' && i + 1 < t.size() ? t[++i] : t[i];
        const std::string f = folded(unescaped);
        if (!f.empty())
            ours.push_back(f);
    }
    return ours;
}

// Fields and notes as LibreOffice shows them. The test writes documents with
// a heading holding an index entry (a field without a result: LibreOffice
// writes its marks and code into a .doc without naming them in the file's
// field table), an author field, a non-breaking hyphen, footnotes and
// endnotes, in the default numbering and in letters from a later first
// number; LibreOffice converts them to .doc and .docx. The view draws the
// lines that LibreOffice's PDF shows above the notes' own texts: the heading
// without the entry's code, the field's result, the hyphen, and each note's
// mark as the document numbers it.
TEST(DocView, FieldsAndNoteMarksAsLibreOfficeShowsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-notes");
    struct Variant
    {
        const char* name;
        // The notes' configuration in the document's styles (none: the
        // defaults, footnotes 1, 2, ... and endnotes i, ii, ...).
        const char* configuration;
        std::vector<std::string> lines;
    };
    const Variant variants[] = {
        {"defaults", "", {"Server Tools", "A note1 here and an endi there.", "By Ann Lee, second2 and endii, well-known."}},
        {"letters",
         "<text:notes-configuration text:note-class=\"footnote\" style:num-format=\"a\" text:start-value=\"2\" "
         "text:footnotes-position=\"page\" text:start-numbering-at=\"document\"/>"
         "<text:notes-configuration text:note-class=\"endnote\" style:num-format=\"A\" text:start-value=\"0\"/>",
         {"Server Tools", "A notec here and an endA there.", "By Ann Lee, secondd and endB, well-known."}},
    };
    const auto note = [](const char* id, const char* kind, const char* text) {
        return std::string("<text:note text:id=\"") + id + "\" text:note-class=\"" + kind +
               "\"><text:note-citation>x</text:note-citation><text:note-body><text:p>" + text +
               "</text:p></text:note-body></text:note>";
    };
    for (const Variant& v : variants)
    {
        SCOPED_TRACE(v.name);
        const std::string source = dir + "/" + v.name + ".fodt";
        std::ofstream(source, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" office:version=\"1.3\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
               "<office:styles>"
            << v.configuration
            << "</office:styles><office:master-styles><style:master-page style:name=\"Standard\"/>"
               "</office:master-styles><office:body><office:text>"
               "<text:h text:outline-level=\"1\">Server Tools<text:alphabetical-index-mark "
               "text:string-value=\"Server Tools\" text:key1=\"Tools\"/></text:h>"
               "<text:p>A note"
            << note("n1", "footnote", "The first footnote.") << " here and an end"
            << note("n2", "endnote", "The first endnote.")
            << " there.</text:p><text:p>By <text:author-name text:fixed=\"true\">Ann Lee</text:author-name>, second"
            << note("n3", "footnote", "The second footnote.") << " and end"
            << note("n4", "endnote", "The second endnote.")
            << ", well\xE2\x80\x91known.</text:p></office:text></office:body></office:document>";
        for (const char* filter : {"doc:MS Word 97", "docx:MS Word 2007 XML"})
        {
            SCOPED_TRACE(filter);
            const std::string kind = std::string(filter).substr(0, std::string(filter).find(':'));
            const std::string made = zvtest::convertWithLibreOffice(source, filter, dir + "/" + v.name + "-" + kind);
            ASSERT_FALSE(made.empty());
            const std::string pdf = zvtest::convertWithLibreOffice(made, "pdf", dir + "/" + v.name + "-" + kind + "-pdf");
            ASSERT_FALSE(pdf.empty());
            const HostResult text = runProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"});
            ASSERT_EQ(0, text.status) << text.err;
            std::vector<std::string> office;
            std::istringstream in(text.out);
            for (std::string line; std::getline(in, line);)
            {
                const std::string f = folded(line);
                if (!f.empty() && office.size() < v.lines.size())
                    office.push_back(f);
            }
            // LibreOffice's page shows what the fixture is made to show, and
            // the view the same.
            EXPECT_EQ(v.lines, office);
            EXPECT_EQ(v.lines, viewLines(made, made + ".png"));
            // Saved, the file keeps the entry's code (only the view hides
            // it), and shows the same again.
            const std::string saved = dir + "/" + v.name + "-saved." + kind;
            const HostResult save = runHost({"wp-doc", made, "--save", saved});
            ASSERT_EQ(0, save.status) << save.err;
            if (kind == "doc")
            {
                const HostResult before = runHost({"doc-text", made});
                const HostResult after = runHost({"doc-text", saved});
                EXPECT_EQ(before.out.substr(0, before.out.find('\n')), after.out.substr(0, after.out.find('\n')));
                EXPECT_NE(std::string::npos, runHost({"doc-marks", saved}).out.find("field main 12 ch=19"));
            }
            else
            {
                const HostResult part = runProgram(ZV_PYTHON, {"-c",
                                                               "import sys, zipfile\n"
                                                               "print(zipfile.ZipFile(sys.argv[1]).read('word/document.xml')"
                                                               ".decode())",
                                                               saved});
                EXPECT_NE(std::string::npos, part.out.find("XE &quot;Tools:Server Tools&quot;"));
            }
            EXPECT_EQ(v.lines, viewLines(saved, saved + ".png"));
        }
    }
}

} // namespace doc_view_test

namespace doc_view_input_test {

const std::string kViewData = ZV_SOURCE_DIR "/apps/wordprocessor/view/tests/data/";

// The "selection A B" lines of a doc-view script's output, each block of
// them ended by a caret (a single tap away from the word): the last
// selection of each block, its ends in order.
std::vector<std::pair<int, int>> selectedWords(const std::string& output)
{
    std::vector<std::pair<int, int>> words;
    std::pair<int, int> current{-1, -1};
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
    {
        int a = 0, b = 0;
        if (std::sscanf(line.c_str(), "selection %d %d", &a, &b) != 2)
            continue;
        if (a == b)
        {
            if (current.first >= 0)
                words.push_back(current);
            current = {-1, -1};
        }
        else
            current = {std::min(a, b), std::max(a, b)};
    }
    return words;
}

// A double tap at each listed offset of a LibreOffice-made fixture with
// Latin, CJK, Hebrew and Arabic paragraphs selects the word LibreOffice's
// word cursor selects there, but for the committed table of rule
// differences (each of which LibreOffice must still disagree with).
TEST(DocView, DoubleTapSelectsTheWordsLibreOfficeSelects)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::vector<int> offsets = {1,   6,   12,  22,  41,  47,  52,  59,  65,  72,  80,  89,  111, 118,
                                      128, 136, 139, 145, 150, 156, 161, 170, 175, 181, 188, 198, 207, 222};
    std::map<int, std::pair<int, int>> known;
    {
        std::istringstream table(zvtest::readFile(kViewData + "view_word_differences.txt"));
        for (std::string line; std::getline(table, line);)
        {
            int offset = 0, start = 0, end = 0;
            if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%d %d %d", &offset, &start, &end) == 3)
                known[offset] = {start, end};
        }
    }
    ASSERT_FALSE(known.empty());
    const std::string dir = zvtest::makeTempDir("zv-docview-words");
    std::string script;
    for (int offset : offsets)
        // The caret put back below the text, clear of the markers and the
        // menu.
        script += "tap at " + std::to_string(offset) + " count 2\ntick 0.3\ntap 500 400\ntick 0.5\n";
    std::ofstream(dir + "/words.txt", std::ios::binary) << script;
    std::vector<std::string> args = {ZV_SOURCE_DIR "/tools/zelvane/tests/uno_words.py", ""};
    for (int offset : offsets)
        args.push_back(std::to_string(offset));
    for (const char* name : {"wpinput.docx", "wpinput.doc"})
    {
        SCOPED_TRACE(name);
        const std::string fixture = kViewData + name;
        const HostResult ours = runHost({"doc-view", fixture, dir + "/words.png", "--size", "600x800", "--script",
                                         dir + "/words.txt"});
        ASSERT_EQ(0, ours.status) << ours.err;
        const std::vector<std::pair<int, int>> words = selectedWords(ours.out);
        ASSERT_EQ(offsets.size(), words.size()) << ours.out;
        args[1] = fixture;
        const HostResult office = runProgram(ZV_PYTHON, args);
        ASSERT_EQ(0, office.status) << office.err;
        std::istringstream lines(office.out);
        size_t i = 0;
        for (std::string line; std::getline(lines, line); ++i)
        {
            int offset = 0, start = 0, end = 0;
            ASSERT_EQ(3, std::sscanf(line.c_str(), "%d %d %d", &offset, &start, &end)) << line;
            ASSERT_LT(i, offsets.size());
            ASSERT_EQ(offsets[i], offset);
            const auto k = known.find(offset);
            if (k != known.end())
            {
                EXPECT_NE(std::make_pair(start, end), k->second) << "offset " << offset << " agrees now";
                EXPECT_EQ(k->second, words[i]) << "offset " << offset;
            }
            else
                EXPECT_EQ(std::make_pair(start, end), words[i]) << "offset " << offset;
        }
        EXPECT_EQ(offsets.size(), i);

        // A triple tap selects the paragraph without its mark, as
        // LibreOffice's paragraph cursor does (the last paragraph too).
        const std::vector<int> within = {6, 111, 156, 222};
        std::string triple;
        std::vector<std::string> paragraphArgs = {ZV_SOURCE_DIR "/tools/zelvane/tests/uno_words.py", "--paragraphs",
                                                  fixture};
        for (int offset : within)
        {
            triple += "tap at " + std::to_string(offset) + " count 3\ntick 0.1\ntap 500 400\ntick 0.5\n";
            paragraphArgs.push_back(std::to_string(offset));
        }
        std::ofstream(dir + "/paragraphs.txt", std::ios::binary) << triple;
        const HostResult tapped = runHost({"doc-view", fixture, dir + "/paragraphs.png", "--size", "600x800",
                                           "--script", dir + "/paragraphs.txt"});
        ASSERT_EQ(0, tapped.status) << tapped.err;
        const std::vector<std::pair<int, int>> paragraphs = selectedWords(tapped.out);
        const HostResult officeParagraphs = runProgram(ZV_PYTHON, paragraphArgs);
        ASSERT_EQ(0, officeParagraphs.status) << officeParagraphs.err;
        std::vector<std::pair<int, int>> expected;
        std::istringstream paragraphLines(officeParagraphs.out);
        for (std::string line; std::getline(paragraphLines, line);)
        {
            int offset = 0, start = 0, end = 0;
            if (std::sscanf(line.c_str(), "%d %d %d", &offset, &start, &end) == 3)
                expected.push_back({start, end});
        }
        EXPECT_EQ(within.size(), expected.size());
        EXPECT_EQ(expected, paragraphs) << tapped.out;
    }
}

// A double tap whose second touch drags, through the host's window: the
// word double-tapped ("quick", 4 to 9) stays selected while the finger goes
// into the next word, back inside it, and across its start, where the
// selection turns to run from its end.
TEST(DocView, DoubleTapDragKeepsTheWordSelected)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string fixture = kViewData + "wpinput.docx";
    const std::string dir = zvtest::makeTempDir("zv-docview-drag");
    // The point inside the character at each position: its caret's x and
    // the first line's middle.
    auto x = [&](int pos) {
        const HostResult r = runHost({"doc-view", fixture, dir + "/caret.png", "--caret", std::to_string(pos)});
        int cx = -1, cy = 0, w = 0, h = 0;
        EXPECT_EQ(4, std::sscanf(r.out.c_str(), "caret %d %d %d %d", &cx, &cy, &w, &h)) << r.out;
        return std::to_string(cx + 2) + " 8";
    };
    const std::string quick = x(6);
    const std::string script = "touch down 1 " + quick + "\ntouch up 1 " + quick + "\ntick 0.05\ntouch down 1 " +
                               quick + "\ntick 0.05\ntouch move 1 " + quick + "\ntouch move 1 " + x(13) +
                               "\ntouch move 1 " + x(7) + "\ntouch move 1 " + x(1) + "\ntouch move 1 " + x(0) +
                               "\ntouch up 1 " + x(0) + "\ntick 1\n";
    std::ofstream(dir + "/drag.txt", std::ios::binary) << script;
    const HostResult r = runHost({"doc-view", fixture, dir + "/drag.png", "--script", dir + "/drag.txt"});
    ASSERT_EQ(0, r.status) << r.err;
    std::vector<std::string> selections;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("selection ", 0) == 0 && (selections.empty() || selections.back() != line))
            selections.push_back(line);
    const std::vector<std::string> expected = {"selection 0 0",  "selection 4 9", "selection 4 13",
                                               "selection 4 9",  "selection 9 4",
                                               "selection 9 0"};
    EXPECT_EQ(expected, selections) << r.out;
}

// 200 characters typed into the view, with the keyboard's autocorrection
// replacing words behind the caret and a deletion, then saved as .docx:
// python3-docx reads the expected text back.
TEST(DocView, TypedTextWithCorrectionsIsSaved)
{
    ZV_REQUIRE_TOOL("python3-docx");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-typing");
    // Typed at the start of the document: words with slips that the
    // corrections mend ("teh" -> "the", "wrod" -> "word").
    std::string typed, expected, script = "tap at 0\ntick 0.5\n";
    int at = 0;
    for (int i = 0; typed.size() < 200; ++i)
    {
        const bool slip = i % 3 == 0;
        const std::string word = slip ? "teh" : (i % 3 == 1 ? "wrod" : "text");
        const std::string right = slip ? "the" : (i % 3 == 1 ? "word" : "text");
        script += "type \"" + word + " \"\n";
        typed += word + " ";
        if (word != right)
            script += "replace " + std::to_string(at) + " " + std::to_string(at + int(word.size())) + " \"" + right +
                      "\"\n";
        expected += right + " ";
        at += int(word.size()) + 1;
    }
    // One slip of the finger, taken back.
    script += "type \"x\"\nkey Backspace\n";
    std::ofstream(dir + "/typing.txt", std::ios::binary) << script;
    const std::string fixture = kViewData + "wpinput.docx";
    const HostResult r = runHost({"doc-view", fixture, dir + "/typing.png", "--script", dir + "/typing.txt", "--save",
                                  dir + "/typed.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_GE(typed.size(), 200u);
    EXPECT_NE(std::string::npos, r.out.find("saved " + dir + "/typed.docx"));
    const HostResult read = runProgram(
        ZV_PYTHON, {"-c", "import docx, sys\nfor p in docx.Document(sys.argv[1]).paragraphs: print(p.text)",
                    dir + "/typed.docx"});
    ASSERT_EQ(0, read.status) << read.err;
    std::istringstream lines(read.out);
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    EXPECT_EQ(expected + "The quick brown fox jumps over the lazy dog, twice-over; don't stop at 3.14 or e-mail.",
              first);
}

// The script's pictures: the menu over a double-tapped word, the view
// magnified by a long press, and the placeholder keyboard after the
// keyboard was dismissed over a selection.
TEST(DocView, InputPicturesMatchTheirReferences)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-input-snapshots");
    // Taps at (160, 170), below the text and above the keyboard, put the
    // caret at the end and the menu away between the pictures.
    const std::string script = "tap at 6 count 2\ntick 0.3\nsnapshot doc-view-menu\n"
                               "tap 160 170\ntick 0.5\ntouch down 0 100 25\ntick 0.9\nsnapshot doc-view-magnifier\n"
                               "touch up 0 100 25\ntick 0.5\ntap 160 170\ntick 0.5\n"
                               "tap at 90 count 2\ntick 0.3\nkeyboard dismiss\ntick 0.5\n"
                               "snapshot doc-view-placeholder\n";
    std::ofstream(dir + "/pictures.txt", std::ios::binary) << script;
    const HostResult r = runHost({"doc-view", kViewData + "wpinput.docx", dir + "/final.png", "--script",
                                  dir + "/pictures.txt", "--out", dir});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("magnifier on")) << r.out;
    for (const char* name : {"doc-view-menu", "doc-view-magnifier", "doc-view-placeholder"})
    {
        SCOPED_TRACE(name);
        const std::string out = dir + "/" + name + ".png";
        const std::string reference = ZV_SOURCE_DIR "/tools/zelvane/tests/data/snapshots/" + std::string(name) + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            std::ifstream in(out, std::ios::binary);
            std::ofstream(reference, std::ios::binary) << in.rdbuf();
            continue;
        }
        const HostResult same = runImageDiff({out, reference});
        EXPECT_EQ(0, same.status) << same.out << same.err;
    }
}

// A script line that cannot run: what ran before it is printed, then one
// line naming the line, exit status 2; so for a snapshot without --out, a
// menu item the menu does not show and a --save of another kind.
TEST(DocView, BadScriptLinesStopWithOneLine)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zv-docview-bad-scripts");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type \"ab\"\ntap 5\n", "script line 2"},
        {"snapshot x\n", "snapshot needs --out DIR"},
        {"menu item 0\n", "the menu shows no item 0"},
        {"frobnicate\n", "unknown command 'frobnicate'"},
        {"tick 0.1 0.2\n", "unexpected '0.2'"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].first);
        const std::string script = dir + "/bad" + std::to_string(i) + ".txt";
        std::ofstream(script, std::ios::binary) << cases[i].first;
        const HostResult r = runHost({"doc-view", kViewData + "wpinput.docx", dir + "/bad.png", "--script", script});
        EXPECT_EQ(2, r.status);
        EXPECT_NE(std::string::npos, r.err.find(cases[i].second)) << r.err;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
    // What ran before the bad line was printed.
    std::ofstream(dir + "/typed.txt", std::ios::binary) << "type \"ab\"\ntap 5\n";
    const HostResult typed = runHost({"doc-view", kViewData + "wpinput.docx", dir + "/bad.png", "--script",
                                      dir + "/typed.txt"});
    EXPECT_NE(std::string::npos, typed.out.find("edit 1 0 \"b\"")) << typed.out;
    const HostResult save = runHost({"doc-view", kViewData + "wpinput.docx", dir + "/bad.png", "--script",
                                     dir + "/typed.txt", "--save", dir + "/out.odt"});
    EXPECT_EQ(2, save.status);
    EXPECT_FALSE(std::ifstream(dir + "/out.odt").good());
}

} // namespace doc_view_input_test
