// The document web view: HTML words against python3-lxml's text, what a
// hostile page may open (only its own pictures inside its folder), the
// delegate's calls on later turns, the page for kinds it cannot show, links,
// the content offset, PDF pages (locked, damaged) and malformed HTML.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/tests/PythonOutput.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/web/PfPdfDocument.h"
#include "platform/web/PfWebArchive.h"
#include "platform/web/PfWebFiles.h"
#include "platform/web/PfWebView.h"

namespace pf_web_view_test {

using namespace pf;

static const bool g_fontsPinned = (pgtest::useTestFonts(), true);

const std::string kData = ZV_SOURCE_DIR "/platform/web/tests/data";

std::u16string fileURL(const std::string& path)
{
    std::u16string u;
    zvplatform::utf::Utf8ToUtf16(("file://" + path).data(), path.size() + 7, u);
    return u;
}

std::string utf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

class Recorder : public WebViewDelegate
{
public:
    std::vector<std::string> calls;
    bool allow = true;
    bool webViewShouldStartLoad(WebView&, const std::u16string& url, WebViewNavigationType type) override
    {
        calls.push_back("should-start " + utf8(url) + " " + std::to_string(int(type)));
        return allow;
    }
    void webViewDidStartLoad(WebView&) override { calls.push_back("did-start"); }
    void webViewDidFinishLoad(WebView&) override { calls.push_back("did-finish"); }
    void webViewDidFailLoad(WebView&, const WebError& e) override
    {
        calls.push_back("did-fail " + e.domain + " " + std::to_string(e.code));
    }
};

struct Loaded
{
    Ref<WebView> view = make<WebView>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    Loaded(double w = 320, double h = 460)
    {
        view->setFrame(pg::Rect{0, 0, w, h});
        view->setDelegate(Weak<WebViewDelegate>(recorder));
    }
    void load(const std::string& path)
    {
        view->loadRequest(fileURL(path));
        RunLoop::main().runUntilIdle();
    }
};

std::string joined(const std::vector<std::u16string>& words)
{
    std::string out;
    for (const std::u16string& w : words)
        out += utf8(w) + "\n";
    return out;
}

TEST(PfWebView, HtmlWordsEqualLxmlText)
{
    Loaded page;
    page.load(kData + "/words.html");
    ASSERT_TRUE(page.view->page());
    EXPECT_EQ(page.view->page()->kind, WebPage::Kind::Html);
    const PythonOutput lxml = runPythonScript(
        "platform/web/tests/lxml_words.py", kData + "/words.html");
    ASSERT_EQ(lxml.status, 0) << lxml.out;
    EXPECT_EQ(joined(page.view->page()->words()), lxml.out);
    // The narrow width wraps the quotation over several lines, inside the
    // page's margins.
    double right = 0;
    for (const WebRun& r : page.view->page()->runs)
        right = std::max(right, r.rect.x + r.rect.w);
    EXPECT_LE(right, 320 - 8 + 0.5);
}

// A page of text colours, backgrounds and a framed table (as LibreOffice
// shows it: a pale yellow page, red and blue words, a green band behind a
// paragraph, a blue head cell with white words, a pink cell, green words,
// grey cell frames): each word in its colour and each colour behind the
// words it lies under, drawn.
TEST(PfWebView, HtmlColoursTextBackgroundsAndTableFrames)
{
    Loaded page;
    page.load(kData + "/colours.html");
    const WebPage* p = page.view->page();
    ASSERT_TRUE(p);
    const int height = int(std::ceil(p->height));
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(320, height);
    c->translateCTM(0, height);
    c->scaleCTM(1, -1);
    p->draw(*c, pg::Rect{0, 0, 320, double(height)});
    const pg::ImageRef picture = c->snapshot();
    auto run = [&](const std::string& word) -> const WebRun* {
        for (const WebRun& r : p->runs)
            if (utf8(r.text) == word)
                return &r;
        return nullptr;
    };
    auto argb = [](const Color& k) {
        auto byte = [](double v) { return uint32_t(std::lround(v * 255)); };
        return 0xFF000000u | byte(k.r) << 16 | byte(k.g) << 8 | byte(k.b);
    };
    const struct
    {
        const char* word;
        uint32_t text;
        // A pixel beside the word: dx from its left (negative) or right edge.
        double dx;
        uint32_t beside;
    } words[] = {
        {"Red", 0xFFCC0000, -1, 0xFFFFFFCC},      {"blue", 0xFF0000FF, -1, 0xFFFFFFCC},
        {"plain.", 0xFF000000, 3, 0xFFFFFFCC},    {"paragraph.", 0xFF000000, 3, 0xFF99FF99},
        {"Head", 0xFFFFFFFF, -1, 0xFF336699},     {"Pink", 0xFF000000, -1, 0xFFFFCCCC},
        {"Plain", 0xFF000000, -1, 0xFFFFFFCC},    {"Green", 0xFF008000, -1, 0xFFFFFFCC},
        // The frame of a cell, left of its padding ("cellpadding" 4).
        {"Pink", 0xFF000000, -5, 0xFF999999},
    };
    for (const auto& w : words)
    {
        const WebRun* r = run(w.word);
        ASSERT_TRUE(r) << w.word;
        EXPECT_EQ(argb(r->color), w.text) << w.word;
        const double x = w.dx < 0 ? r->rect.x + w.dx : r->rect.x + r->rect.w + w.dx;
        EXPECT_EQ(picture->pixel(int(std::floor(x)), int(r->rect.y + r->rect.h / 2)), w.beside) << w.word << " " << w.dx;
    }
    EXPECT_EQ(run("Head")->font.fontName(), "LiberationSerif-Bold");

    // The forms a page writes its colours in; what is no colour leaves the
    // page's look.
    const struct
    {
        const char* html;
        uint32_t text, behind;
    } forms[] = {
        {"<p style='color: rgb(0, 128, 255)'>w</p>", 0xFF0080FF, 0xFFFFFFFF},
        {"<p style='COLOR:#0F0'>w</p>", 0xFF00FF00, 0xFFFFFFFF},
        {"<p><font color=navy>w</font></p>", 0xFF000080, 0xFFFFFFFF},
        {"<p><span style='background: url(x.png) rgb(100%, 0%, 0%) repeat'>w</span></p>", 0xFF000000, 0xFFFF0000},
        {"<p><span style='color: nonsense; background-color: transparent'>w</span></p>", 0xFF000000, 0xFFFFFFFF},
        {"<body text='#804000'><div style='background:#00f'><p>w</p></div></body>", 0xFF804000, 0xFF0000FF},
        {"<table><tr bgcolor=#ff8000><td style='color:#123'>w</td></tr></table>", 0xFF112233, 0xFFFF8000},
    };
    for (const auto& f : forms)
    {
        const WebPage one = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(f.html), std::strlen(f.html), "", 320);
        ASSERT_EQ(one.runs.size(), 1u) << f.html;
        EXPECT_EQ(argb(one.runs[0].color), f.text) << f.html;
        std::unique_ptr<pg::Context> small = pg::Context::createBitmap(320, 100);
        small->translateCTM(0, 100);
        small->scaleCTM(1, -1);
        one.draw(*small, pg::Rect{0, 0, 320, 100});
        const pg::Rect& r = one.runs[0].rect;
        EXPECT_EQ(small->snapshot()->pixel(int(r.x + r.w) - 1, int(r.y + 2)), f.behind) << f.html;
    }
    // A highlight covers the blanks between its words, not the one after them.
    const std::string marked = "<p><span style='background:#f00'>one two</span> three</p>";
    const WebPage m = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(marked.data()), marked.size(), "", 320);
    ASSERT_EQ(m.runs.size(), 3u);
    std::unique_ptr<pg::Context> drawn = pg::Context::createBitmap(320, 100);
    drawn->translateCTM(0, 100);
    drawn->scaleCTM(1, -1);
    m.draw(*drawn, pg::Rect{0, 0, 320, 100});
    const pg::ImageRef shot = drawn->snapshot();
    const int y = int(m.runs[0].rect.y + 2);
    const double gap = (m.runs[0].rect.x + m.runs[0].rect.w + m.runs[1].rect.x) / 2;
    EXPECT_EQ(shot->pixel(int(gap), y), 0xFFFF0000u) << "between one and two";
    const double after = (m.runs[1].rect.x + m.runs[1].rect.w + m.runs[2].rect.x) / 2;
    EXPECT_EQ(shot->pixel(int(after), y), 0xFFFFFFFFu) << "between two and three";
}

// The boxes of the framed cells of a laid-out page, in the order of the
// cells: each frames its cell with four rules, top, bottom, left and right.
std::vector<pg::Rect> cellBoxes(const WebPage& p)
{
    std::vector<pg::Rect> boxes;
    for (size_t k = 0; k + 3 < p.rules.size(); k += 4)
        boxes.push_back(pg::Rect{p.rules[k].x, p.rules[k].y, p.rules[k].w, p.rules[k + 2].h});
    return boxes;
}

// The span of the words, in their order on the page: the left of the first
// and the right of the last.
std::pair<double, double> span(const WebPage& p, const std::string& words)
{
    for (size_t first = 0; first < p.runs.size(); ++first)
    {
        std::string line;
        for (size_t last = first; last < p.runs.size() && line.size() < words.size(); ++last)
        {
            line += (line.empty() ? "" : " ") + utf8(p.runs[last].text);
            if (line == words)
                return {p.runs[first].rect.x, p.runs[last].rect.x + p.runs[last].rect.w};
        }
    }
    ADD_FAILURE() << "no run of " << words;
    return {0, 0};
}

double centre(const std::pair<double, double>& s) { return (s.first + s.second) / 2; }
double centre(const pg::Rect& r) { return r.x + r.w / 2; }

// A table as LibreOffice shows it (table.html; in its picture the columns
// are 197 and 104 px wide, the words stand 6.7 px right of the frame with
// "cellpadding" 6, the heads are centred): each column as wide as its
// content with the padding and the frame's pixel on both sides, the table
// no wider than its columns, head cells centred. Then a page too narrow for
// the content on one line, a width asked for, and the alignment a cell or
// its row asks for.
TEST(PfWebView, TableColumnsTakeTheirContentsWidthAndHeadsAreCentred)
{
    Loaded page(560);
    page.load(kData + "/table.html");
    const WebPage* p = page.view->page();
    ASSERT_TRUE(p);
    const std::vector<pg::Rect> boxes = cellBoxes(*p);
    ASSERT_EQ(boxes.size(), 8u);
    const auto longest = span(*p, "A much longer cell of words"), amount = span(*p, "Amount due");
    EXPECT_NEAR(span(*p, "Tea").first - boxes[2].x, 7, 0.01) << "the frame's pixel and the padding";
    EXPECT_NEAR(boxes[0].w, longest.second - longest.first + 14, 1);
    EXPECT_NEAR(boxes[1].w, amount.second - amount.first + 14, 1);
    EXPECT_NEAR(centre(span(*p, "Name")), centre(boxes[0]), 0.01) << "a centred head";
    EXPECT_NEAR(centre(amount), centre(boxes[1]), 0.01) << "a centred head";
    EXPECT_NEAR(boxes[1].x, boxes[0].x + boxes[0].w + 2, 0.01) << "a browser's spacing beside the padding";
    // With no "cellpadding" the words stand two pixels from the cell's edge.
    EXPECT_NEAR(centre(span(*p, "H")), centre(boxes[6]), 0.01);
    EXPECT_NEAR(span(*p, "x").first - boxes[7].x, 2, 0.01);

    enum class Place { Left, Centred, Right };
    using P = Place;
    const struct
    {
        const char* html;
        double width;
        const char* word;
        // Where the word stands in its cell (the first cell, else the second).
        Place place;
        bool firstCell;
        double tableWidth; // 0: as its content asks
        double inset;      // from the frame to the content
    } cases[] = {
        // Too narrow for the long cell on one line: it wraps, the short
        // column keeps its word's width, and the table fits the page.
        {"<table border=1><tr><td>one two three four five six seven</td><td>Short</td></tr></table>", 160, "Short",
         P::Left, false, 160 - 16, 2},
        {"<table border=1 width=300><tr><td align=right>Right</td><td>Wide wide wide</td></tr></table>", 560, "Right",
         P::Right, true, 300, 2},
        {"<table border=1 width=50%><tr align=center><td>Mid</td><td>Wide wide wide</td></tr></table>", 560, "Mid",
         P::Centred, true, 272, 2},
        {"<table border=1><tr><th align=left>Left</th><td>Wide wide wide</td></tr></table>", 560, "Left", P::Left, true, 0, 2},
        {"<table border=1 cellpadding=0><tr><th>Head</th></tr><tr><td>Longer words</td></tr></table>", 560, "Head",
         P::Centred, true, 0, 1},
    };
    for (const auto& c : cases)
    {
        const WebPage one = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(c.html), std::strlen(c.html), "", c.width);
        const std::vector<pg::Rect> cells = cellBoxes(one);
        ASSERT_GE(cells.size(), 2u) << c.html;
        const pg::Rect& box = cells[c.firstCell ? 0 : 1];
        const auto w = span(one, c.word);
        if (c.place == P::Left)
            EXPECT_NEAR(w.first, box.x + c.inset, 0.01) << c.html;
        else if (c.place == P::Right)
            EXPECT_NEAR(w.second, box.x + box.w - c.inset, 0.01) << c.html;
        else
            EXPECT_NEAR(centre(w), centre(box), 0.01) << c.html;
        const double right = cells.back().x + cells.back().w, left = cells.front().x;
        if (c.tableWidth > 0)
            EXPECT_NEAR(right - left, c.tableWidth, 0.01) << c.html;
        EXPECT_LE(right, c.width - 8 + 0.01) << c.html;
    }
    const char* narrow = cases[0].html;
    const WebPage n = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(narrow), std::strlen(narrow), "", 160);
    const auto shortWord = span(n, "Short");
    EXPECT_NEAR(cellBoxes(n)[1].w, shortWord.second - shortWord.first + 4, 1);
}

// The framed cell whose box holds the middle of the word's first run: the
// smallest such box.
pg::Rect boxOf(const WebPage& p, const std::string& words)
{
    const auto s = span(p, words);
    const std::string first = words.substr(0, words.find(' '));
    double y = 0;
    for (const WebRun& r : p.runs)
        if (r.rect.x == s.first && utf8(r.text) == first)
            y = r.rect.y + r.rect.h / 2;
    pg::Rect best{0, 0, 0, 0};
    for (const pg::Rect& b : cellBoxes(p))
        if (b.x <= s.first && s.first <= b.x + b.w && b.y <= y && y <= b.y + b.h && (best.w == 0 || b.w * b.h < best.w * best.h))
            best = b;
    EXPECT_GT(best.w, 0) << "no cell holds " << words;
    return best;
}

const WebRun* firstRun(const WebPage& p, const std::string& word)
{
    for (const WebRun& r : p.runs)
        if (utf8(r.text) == word)
            return &r;
    ADD_FAILURE() << "no run " << word;
    return nullptr;
}

uint32_t rgbOf(const Color& k)
{
    auto byte = [](double v) { return uint32_t(std::lround(v * 255)); };
    return byte(k.r) << 16 | byte(k.g) << 8 | byte(k.b);
}

WebPage laidOut(const std::string& html, double width = 320)
{
    return web_render::layoutHtml(reinterpret_cast<const unsigned char*>(html.data()), html.size(), "", width);
}

// A table with no frame, no cellpadding and no cellspacing keeps a browser's
// room around its cells, not LibreOffice's: four pixels between the words of
// neighbouring cells (LibreOffice eight) and rows of one line 22 pixels apart
// (LibreOffice 41).
TEST(PfWebView, BorderlessCellsKeepABrowsersRoom)
{
    const WebPage p = laidOut("<table><tr><td>Alpha</td><td>Beta</td></tr><tr><td>Gamma</td><td>Delta</td></tr></table>", 560);
    const WebRun *gamma = firstRun(p, "Gamma"), *delta = firstRun(p, "Delta"), *alpha = firstRun(p, "Alpha");
    ASSERT_TRUE(gamma && delta && alpha);
    EXPECT_NEAR(delta->rect.x - (gamma->rect.x + gamma->rect.w), 4, 0.5);
    EXPECT_NEAR(gamma->rect.y - alpha->rect.y, 22, 0.5);
}

// A table's cellspacing lies between its cells and around them, as browsers
// and LibreOffice show it: frames apart by it, a cell spanning columns over
// the spacing between them, a width asked for kept with the spacing in it.
TEST(PfWebView, CellSpacingLiesBetweenAndAroundTheCells)
{
    const struct
    {
        const char* table; // the attributes of the table
        double spacing;
        double inset;      // from the cell's edge to its words
        double width;      // of the table (0: as its content asks)
    } cases[] = {
        {"border=1 cellspacing=6 cellpadding=4", 6, 5, 0},
        {"border=1 cellspacing=10", 10, 2, 0},
        {"border=1 cellspacing=10 width=300", 10, 2, 300},
        {"border=1 cellspacing=0.5", 0, 2, 0},
        {"border=1 cellspacing=x", 0, 2, 0},
        // A padding without a spacing keeps a browser's two pixels of it.
        {"border=1 cellpadding=4", 2, 5, 0},
        {"border=1 cellpadding=0", 2, 1, 0},
    };
    for (const auto& c : cases)
    {
        const std::string html = std::string("<table bgcolor=#ffff00 ") + c.table +
                                 "><tr><td>Alpha</td><td>Beta</td></tr><tr><td colspan=2>Gamma</td></tr></table>";
        const WebPage p = laidOut(html, 560);
        const pg::Rect alpha = boxOf(p, "Alpha"), beta = boxOf(p, "Beta"), gamma = boxOf(p, "Gamma");
        ASSERT_FALSE(p.fills.empty()) << html;
        const pg::Rect table = p.fills[0].rect;
        EXPECT_NEAR(alpha.x, table.x + c.spacing, 0.01) << html;
        EXPECT_NEAR(alpha.y, table.y + c.spacing, 0.01) << html;
        EXPECT_NEAR(beta.x, alpha.x + alpha.w + c.spacing, 0.01) << html;
        EXPECT_NEAR(gamma.y, alpha.y + alpha.h + c.spacing, 0.01) << html;
        EXPECT_NEAR(gamma.x, alpha.x, 0.01) << html;
        EXPECT_NEAR(gamma.x + gamma.w, beta.x + beta.w, 0.01) << html;
        EXPECT_NEAR(table.x + table.w, beta.x + beta.w + c.spacing, 0.01) << html;
        EXPECT_NEAR(table.y + table.h, gamma.y + gamma.h + c.spacing, 0.01) << html;
        EXPECT_NEAR(span(p, "Alpha").first, alpha.x + c.inset, 0.01) << html;
        if (c.width > 0)
            EXPECT_NEAR(table.w, c.width, 0.01) << html;
        else
            EXPECT_NEAR(alpha.w, span(p, "Alpha").second - span(p, "Alpha").first + 2 * c.inset, 1) << html;
    }
}

// Cells spanning columns and rows, and the page's style sheet and style
// attributes (cells.html). LibreOffice's picture of it at 96 dpi: "Quarter
// totals" over the first two columns, left as the sheet's th rule asks;
// "North" over two rows, in the middle of its height; the last row across
// the three columns, green and italic (a class rule); the print rule
// unused; "Bold red centred" bold, red and centred; "Green upright" green
// and upright (its style attribute over the class rule); columns 71, 98 and
// 44 px wide (ours 70, 100 and 37: the spanning row's width shared by the
// columns' widths). LibreOffice leaves out the "td.total" rule (bold, a
// blue fill) that a browser applies; so does not this view.
TEST(PfWebView, CellsSpanColumnsAndRowsAndStylesApply)
{
    Loaded page(560);
    page.load(kData + "/cells.html");
    const WebPage* p = page.view->page();
    ASSERT_TRUE(p);
    ASSERT_EQ(cellBoxes(*p).size(), 8u);
    const pg::Rect totals = boxOf(*p, "Quarter totals"), q = boxOf(*p, "Q"), north = boxOf(*p, "North"),
                   east = boxOf(*p, "East side"), twelve = boxOf(*p, "12"), west = boxOf(*p, "West"),
                   thirty = boxOf(*p, "30"), across = boxOf(*p, "A row across all three columns");
    EXPECT_NEAR(totals.x, north.x, 0.01);
    EXPECT_NEAR(totals.x + totals.w, east.x + east.w, 0.01) << "two columns";
    EXPECT_NEAR(q.x, twelve.x, 0.01);
    EXPECT_NEAR(west.x, east.x, 0.01);
    EXPECT_NEAR(thirty.x, twelve.x, 0.01);
    EXPECT_NEAR(across.x, north.x, 0.01);
    EXPECT_NEAR(across.x + across.w, q.x + q.w, 0.01) << "three columns";
    EXPECT_NEAR(north.y, east.y, 0.01);
    EXPECT_NEAR(north.y + north.h, west.y + west.h, 0.01) << "two rows";
    EXPECT_NEAR(west.y, east.y + east.h + 2, 0.01) << "a browser's spacing beside the padding";
    const WebRun* northRun = firstRun(*p, "North");
    ASSERT_TRUE(northRun);
    EXPECT_NEAR(northRun->rect.y + northRun->rect.h / 2, north.y + north.h / 2, 1) << "in the middle of two rows";
    EXPECT_NEAR(span(*p, "Quarter totals").first, totals.x + 5, 0.01) << "a head the sheet puts left";
    const auto along = span(*p, "A row across all three columns");
    EXPECT_LE(along.second - along.first, across.w - 10 + 0.01) << "on one line";

    const struct
    {
        const char* word;
        uint32_t colour;
        const char* font;
    } looks[] = {
        {"Quarter", 0x000000, "LiberationSerif-Bold"}, {"12", 0x000000, "LiberationSerif"},
        {"30", 0x000000, "LiberationSerif-Bold"},      {"across", 0x008000, "LiberationSerif-Italic"},
        {"Bold", 0xC00000, "LiberationSerif-Bold"},    {"Green", 0x008000, "LiberationSerif"},
    };
    for (const auto& l : looks)
    {
        const WebRun* r = firstRun(*p, l.word);
        ASSERT_TRUE(r) << l.word;
        EXPECT_EQ(rgbOf(r->color), l.colour) << l.word;
        EXPECT_EQ(r->font.fontName(), l.font) << l.word;
    }
    EXPECT_NEAR(centre(span(*p, "Bold red centred")), 280, 0.01);
    bool filled = false;
    for (const WebFill& f : p->fills)
        filled = filled || (rgbOf(f.color) == 0xE0E0FF && f.rect.x == thirty.x && f.rect.w == thirty.w);
    EXPECT_TRUE(filled) << "the td.total rule's fill";
}

// The forms of style sheets and style attributes: which rule wins, the
// rules passed over, and what each property does (a word's font and colour,
// where its line stands, a table's or a cell's width, frames, and where a
// cell's content stands in its height).
TEST(PfWebView, StyleSheetsAndStyleAttributes)
{
    const struct
    {
        const char* html;
        const char* font;
        uint32_t colour;
    } looks[] = {
        {"<p style='font-weight: 700'>w</p>", "LiberationSerif-Bold", 0},
        {"<p style='font-weight: 400'>w</p>", "LiberationSerif", 0},
        {"<b style='font-weight: normal'>w</b>", "LiberationSerif", 0},
        {"<h3 style='font-weight:normal'>w</h3>", "LiberationSerif", 0},
        {"<i style='font-style: normal'>w</i>", "LiberationSerif", 0},
        {"<p style='font-style: oblique; font-weight: bolder'>w</p>", "LiberationSerif-BoldItalic", 0},
        {"<style>p { font-weight: bold }</style><p>w</p>", "LiberationSerif-Bold", 0},
        {"<style>P{FONT-STYLE:ITALIC}</style><p>w</p>", "LiberationSerif-Italic", 0},
        {"<style>.x { font-style: italic } p { font-style: normal }</style><p class='y x'>w</p>",
         "LiberationSerif-Italic", 0},
        {"<style>p.x { color: #f00 } .x { color: #00f }</style><p class=x>w</p>", "LiberationSerif", 0xFF0000},
        {"<style>.a { color: #f00 } .a { color: #00f }</style><p class=a>w</p>", "LiberationSerif", 0x0000FF},
        {"<style>p { color: #f00 !important }</style><p style='color: #00f'>w</p>", "LiberationSerif", 0x0000FF},
        {"<style>p:hover, div > p, p + p, div ~ p, [x], p[id], #i:first-child, #, p. { color: #f00 } p, q { color: #080 }"
         "</style><div><p id=i x=1>w</p></div>",
         "LiberationSerif", 0x008800},
        // Ids, descendants and their weights: ids, then classes, then types.
        {"<style>#i { color: #f00 } p.x { color: #00f }</style><p id=i class=x>w</p>", "LiberationSerif", 0xFF0000},
        {"<style>p#i.x { color: #f00 } #i { color: #00f }</style><p id=i class=x>w</p>", "LiberationSerif", 0xFF0000},
        {"<style>#I { color: #f00 }</style><p id=i>w</p>", "LiberationSerif", 0},
        {"<style>div p { color: #f00 } p { color: #00f }</style><div><p>w</p></div>", "LiberationSerif", 0xFF0000},
        {"<style>div p { color: #f00 }</style><p>w</p>", "LiberationSerif", 0},
        {"<style>p p { color: #f00 }</style><p>w</p>", "LiberationSerif", 0},
        {"<style>body i { color: #00f }</style><div><p><i>w</i></p></div>", "LiberationSerif-Italic", 0x0000FF},
        {"<style>#menu .note b { font-weight: normal; color: #080 }</style><div id=menu><p class=note><b>w</b></p></div>",
         "LiberationSerif", 0x008800},
        {"<style>.a .b .c { color: #f00 }</style><div class=a><div class=b><div class=b><p class=c>w</p></div></div></div>",
         "LiberationSerif", 0xFF0000},
        {"<style>.a .b .c { color: #f00 }</style><div class=b><div class=a><p class=c>w</p></div></div>", "LiberationSerif", 0},
        {"<style>* { color: #080 } p { color: #00f }</style><p>w</p>", "LiberationSerif", 0x0000FF},
        {"<style>*.x#i { color: #f00 } .x { color: #00f }</style><p class='x y' id=i>w</p>", "LiberationSerif", 0xFF0000},
        {"<style>tr.odd td { font-style: italic } td { font-style: normal }</style>"
         "<table><tr class=odd><td>w</td></tr></table>", "LiberationSerif-Italic", 0},
        {"<style>@import url(x.css); @media print { p { color: #f00 } } p { color: #00f }</style><p>w</p>",
         "LiberationSerif", 0x0000FF},
        {"<style>/* p { color: #f00 } */ p { color: /* in */ #0f0 }</style><p>w</p>", "LiberationSerif", 0x00FF00},
        {"<style type='text/less'>p { color: #f00 }</style><p>w</p>", "LiberationSerif", 0},
        {"<style media=print>p { color: #f00 }</style><p>w</p>", "LiberationSerif", 0},
        {"<style>p { color: #f00</style><p>w</p>", "LiberationSerif", 0xFF0000},
        {"<style>body { color: #f00 } td { font-weight: bold }</style><table><tr><td>w</td></tr></table>",
         "LiberationSerif-Bold", 0xFF0000},
        {"<table><tr style='font-style: italic'><th style='font-weight: normal'>w</th></tr></table>",
         "LiberationSerif-Italic", 0},
    };
    for (const auto& l : looks)
    {
        const WebPage one = laidOut(l.html);
        ASSERT_EQ(one.runs.size(), 1u) << l.html;
        EXPECT_EQ(one.runs[0].font.fontName(), l.font) << l.html;
        EXPECT_EQ(rgbOf(one.runs[0].color), l.colour) << l.html;
    }

    enum class Place { Left, Centred, Right };
    const struct
    {
        const char* html;
        Place place;
    } lines[] = {
        {"<p style='text-align: right'>w</p>", Place::Right},
        {"<p style='text-align: center'><span>w</span></p>", Place::Centred},
        {"<div align=center><p>w</p></div>", Place::Centred},
        {"<center>w</center>", Place::Centred},
        {"<style>.c { text-align: center }</style><h2 class=c>w</h2>", Place::Centred},
        {"<div style='text-align: right'><p style='text-align: left'>w</p></div>", Place::Left},
        {"<span style='text-align: right'>w</span>", Place::Left},
    };
    for (const auto& l : lines)
    {
        const WebPage one = laidOut(l.html);
        ASSERT_EQ(one.runs.size(), 1u) << l.html;
        const pg::Rect& r = one.runs[0].rect;
        const double at = l.place == Place::Left ? r.x : l.place == Place::Right ? r.x + r.w : r.x + r.w / 2;
        EXPECT_NEAR(at, l.place == Place::Left ? 8 : l.place == Place::Right ? 312 : 160, 0.01) << l.html;
    }
    // After a centred block the lines stand left again.
    const WebPage after = laidOut("<p style='text-align: center'>w</p><p>x</p>");
    ASSERT_EQ(after.runs.size(), 2u);
    EXPECT_NEAR(after.runs[1].rect.x, 8, 0.01);

    const struct
    {
        const char* html;
        double width; // of the first cell (or the table with one cell)
    } widths[] = {
        {"<table border=1 style='width: 200px'><tr><td>w</td></tr></table>", 200},
        {"<table border=1 style='width: 50%'><tr><td>w</td></tr></table>", 152},
        {"<table border=1 style='width: 12em' width=50><tr><td>w</td></tr></table>", 192},
        {"<table border=1><tr><td style='width: 150px'>w</td><td>x</td></tr></table>", 150},
        {"<table border=1><tr><td width=120>w</td><td>x</td></tr></table>", 120},
        {"<style>td.wide { width: 90pt }</style><table border=1><tr><td class=wide>w</td></tr></table>", 120},
        {"<style>#c { width: 150px }</style><table border=1><tr><td id=c>w</td><td>x</td></tr></table>", 150},
    };
    for (const auto& w : widths)
    {
        const WebPage one = laidOut(w.html);
        const std::vector<pg::Rect> cells = cellBoxes(one);
        ASSERT_GE(cells.size(), 1u) << w.html;
        EXPECT_NEAR(cells[0].w, w.width, 1) << w.html;
    }

    const struct
    {
        const char* html;
        size_t rules;
    } frames[] = {
        {"<table style='border: 1px solid black'><tr><td>w</td><td>x</td></tr></table>", 4},
        {"<table><tr><td style='border: 1px solid rgb(0, 0, 0)'>w</td><td>x</td></tr></table>", 4},
        {"<style>td { border: thin dotted }</style><table><tr><td>w</td><td>x</td></tr></table>", 8},
        {"<table><tr><td style='border: 0 solid'>w</td><td style='border: none'>x</td></tr></table>", 0},
        {"<table><tr><td style='border: 2px'>w</td><td style='border-style: solid; border-width: 0'>x</td></tr></table>", 0},
        {"<table border=1><tr><td style='border: none'>w</td><td>x</td></tr></table>", 8},
        {"<style>table.grid td { border: 1px solid }</style><table class=grid><tr><td>w</td><td>x</td></tr></table>", 8},
        {"<style>table.grid td { border: 1px solid }</style><table><tr><td>w</td><td>x</td></tr></table>", 0},
    };
    for (const auto& f : frames)
        EXPECT_EQ(laidOut(f.html).rules.size(), f.rules) << f.html;

    // Where a short cell's word stands beside a tall cell: in the middle,
    // at the top or at the bottom of the row.
    const struct
    {
        const char* cell;
        double share; // of the room below the word
    } heights[] = {
        {"<td>w</td>", 0.5},
        {"<td valign=top>w</td>", 0},
        {"<td style='vertical-align: bottom' valign=top>w</td>", 1},
    };
    for (const auto& h : heights)
    {
        const std::string html = "<table border=1><tr>" + std::string(h.cell) + "<td>a<br>b<br>c</td></tr></table>";
        const WebPage one = laidOut(html);
        const WebRun* w = firstRun(one, "w");
        ASSERT_TRUE(w) << html;
        const pg::Rect box = cellBoxes(one)[0];
        const double room = box.h - 2 * 2 - w->rect.h;
        EXPECT_NEAR(w->rect.y - (box.y + 2), room * h.share, 0.01) << html;
    }
}

// A row's colour as a browser paints it: behind the cells that begin in the
// row, over every row they span, and never over a cell that reaches into the
// row from above (its own colour, its row's or none shows there).
TEST(PfWebView, RowColoursLieBehindTheirOwnCells)
{
    const struct
    {
        const char* firstRow;     // attributes of the first row
        const char* spanningCell; // of its cell spanning both rows
        uint32_t spanLow;         // the spanning cell beside the second row
    } cases[] = {
        {"bgcolor=#ff0000", "", 0xFF0000},
        {"", "bgcolor=#00ff00", 0x00FF00},
        {"", "", 0xFFFFFF},
        {"style='background: #ffff00'", "style='background-color: #00ffff'", 0x00FFFF},
    };
    for (const auto& c : cases)
    {
        const std::string html = std::string("<table border=1><tr ") + c.firstRow + "><td rowspan=2 " +
                                 c.spanningCell + ">a<br>b<br>c<br>d</td><td>x</td></tr>"
                                 "<tr bgcolor=#0000ff><td>y</td></tr></table>";
        const WebPage p = laidOut(html);
        std::unique_ptr<pg::Context> ctx = pg::Context::createBitmap(320, 200);
        ctx->translateCTM(0, 200);
        ctx->scaleCTM(1, -1);
        p.draw(*ctx, pg::Rect{0, 0, 320, 200});
        const pg::ImageRef shot = ctx->snapshot();
        const pg::Rect span = boxOf(p, "a"), y = boxOf(p, "y");
        ASSERT_GT(y.y, span.y + 10) << html;
        // Beside the second row, right of the spanning cell's words.
        const int low = int(y.y + y.h / 2);
        EXPECT_EQ(shot->pixel(int(span.x + span.w) - 3, low) & 0xFFFFFF, c.spanLow) << html;
        EXPECT_EQ(shot->pixel(int(y.x + y.w) - 3, low) & 0xFFFFFF, 0x0000FFu) << html;
    }
}

// Spans read as a browser reads them: a cell below a row-spanning cell takes
// the next free column, "rowspan" 0 and a span past the table's last row
// reach its last row, spans that are not numbers count 1, and a huge
// colspan takes a bounded number of columns.
TEST(PfWebView, CellSpansAreReadWithinTheTable)
{
    const WebPage one = laidOut("<table border=1><tr><td rowspan=0>a</td><td>b</td></tr><tr><td>c</td></tr>"
                                "<tr><td rowspan=9>d</td><td colspan=x>e</td></tr></table>", 560);
    const pg::Rect a = boxOf(one, "a"), b = boxOf(one, "b"), c = boxOf(one, "c"), d = boxOf(one, "d"), e = boxOf(one, "e");
    EXPECT_NEAR(c.x, b.x, 0.01) << "beside the spanning cell";
    EXPECT_NEAR(a.y + a.h, e.y + e.h, 0.01) << "down to the last row";
    EXPECT_NEAR(d.x, a.x + a.w, 0.01) << "the third row's first free column";
    EXPECT_NEAR(d.y + d.h, a.y + a.h, 0.01);
    EXPECT_GT(e.x, d.x);

    const WebPage wide = laidOut("<table border=1><tr><td colspan=65534>a</td><td colspan=99999999999>b</td></tr>"
                                 "<tr><td>c</td></tr></table>", 560);
    ASSERT_EQ(cellBoxes(wide).size(), 3u);
    const pg::Rect wa = boxOf(wide, "a"), wb = boxOf(wide, "b");
    EXPECT_LE(wb.x + wb.w, 552 + 0.01);
    EXPECT_GE(wb.x, wa.x + wa.w - 0.01);
}

// A table inside a cell takes its content's width as the outer one does:
// its columns as wide as their words (on one line when the page has room),
// the outer cell as wide as the inner table, however deep.
TEST(PfWebView, NestedTablesTakeTheirContentsWidth)
{
    const std::string inner = "<table border=1><tr><td>In</td><td>A longer inner cell</td></tr></table>";
    for (const std::string& html : {"<table border=1><tr><td>Outer</td><td>" + inner + "</td></tr></table>",
                                    "<table border=1><tr><td><table><tr><td>" + inner + "</td></tr></table></td></tr></table>"})
    {
        const WebPage p = laidOut(html, 560);
        const pg::Rect in = boxOf(p, "In"), longer = boxOf(p, "A longer inner cell");
        const auto words = span(p, "A longer inner cell");
        EXPECT_NEAR(in.w, span(p, "In").second - span(p, "In").first + 4, 1) << html;
        EXPECT_NEAR(longer.w, words.second - words.first + 4, 1) << html;
        const WebRun* first = firstRun(p, "A");
        const WebRun* last = firstRun(p, "cell");
        ASSERT_TRUE(first && last);
        EXPECT_EQ(first->rect.y, last->rect.y) << "one line: " << html;
        const pg::Rect outer = cellBoxes(p).back();
        EXPECT_LT(outer.x + outer.w, 552 - 200) << "the outer table as wide as its content: " << html;
        EXPECT_GE(outer.x + outer.w, longer.x + longer.w) << html;
    }
    // Tables deeper inside each other alike: the innermost columns as wide
    // as their words, every table around as wide as the one it holds and
    // its cells' room; a table of empty cells with no room in them adds no
    // width (it took the whole room).
    for (const char* innermost : {"<table border=1><tr><td>x</td><td>A much longer cell of words</td></tr></table>",
                                  "<table border=1><tr><td>x</td><td>A much longer cell of words"
                                  "<table cellpadding=0><tr><td></td><td></td></tr></table></td></tr></table>"})
        for (int levels : {1, 4, 5, 12})
        {
            std::string deep = innermost;
            for (int i = 1; i < levels; ++i)
                deep = "<table border=1><tr><td>" + deep + "</td></tr></table>";
            const WebPage d = laidOut(deep, 560);
            const pg::Rect x = boxOf(d, "x"), much = boxOf(d, "A much longer cell of words");
            const auto words = span(d, "A much longer cell of words");
            EXPECT_NEAR(x.w, span(d, "x").second - span(d, "x").first + 4, 1) << levels << " " << innermost;
            EXPECT_NEAR(much.w, words.second - words.first + 4, 1) << levels << " " << innermost;
            const std::vector<pg::Rect> boxes = cellBoxes(d);
            ASSERT_EQ(boxes.size(), size_t(levels + 1)) << levels << " " << innermost;
            // Each box around the innermost pair: two pixels of room on either side.
            for (size_t k = 2; k < boxes.size(); ++k)
                EXPECT_NEAR(boxes[k].w, boxes[k - 1].x + boxes[k - 1].w - boxes[k == 2 ? 0 : k - 1].x + 4, 1.01)
                    << levels << " " << k << " " << innermost;
        }
}

// A page whose script would write a file and whose pictures point outside
// its folder: no script runs, and only the picture inside the folder is read
// (every open goes through WebFiles, whose log lists them).
TEST(PfWebView, HostilePageOpensNothingOutsideItsFolder)
{
    std::vector<std::string> log;
    WebFiles::setLogSink([&](const std::string& line) { log.push_back(line); });
    pgtest::TempDir cwd;
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path);
    Loaded page;
    page.load(kData + "/hostile/inner/page.html");
    std::filesystem::current_path(before);
    WebFiles::setLogSink(nullptr);
    EXPECT_FALSE(std::filesystem::exists(cwd.path + "/pwned.txt"));
    EXPECT_FALSE(std::filesystem::exists(kData + "/hostile/inner/pwned.txt"));
    const std::string inner = std::filesystem::canonical(kData + "/hostile/inner").string();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "read " + kData + "/hostile/inner/page.html",
                       "refused ../../secret.png",
                       "refused /etc/hostname",
                       "refused file:///etc/hostname",
                       "refused ../../secret.png",
                       "refused escape.png",
                       "read " + inner + "/ok.png",
                   }));
    ASSERT_TRUE(page.view->page());
    ASSERT_EQ(page.view->page()->pictures.size(), 1u);
    EXPECT_EQ(page.view->page()->pictures[0].rect.w, 20);
    const std::string words = joined(page.view->page()->words());
    EXPECT_EQ(words.find("scripted"), std::string::npos);
    // Links: only an http(s) link reaches the application, which records
    // it; script and mail links do nothing.
    Application::shared().reset();
    for (const WebRun& r : page.view->page()->runs)
        if (!r.link.empty())
            page.view->tapAt(pg::Point{r.rect.x + 1, r.rect.y + 1});
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(Application::shared().openedURLs().empty());
}

TEST(PfWebView, DelegateCallsComeOnLaterTurns)
{
    Loaded page;
    const std::string path = kData + "/words.html";
    page.view->loadRequest(fileURL(path));
    EXPECT_TRUE(page.recorder->calls.empty());
    EXPECT_TRUE(page.view->isLoading());
    RunLoop::main().runOnce(0);
    EXPECT_EQ(page.recorder->calls.size(), 2u);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(page.recorder->calls, (std::vector<std::string>{"should-start file://" + path + " 5", "did-start",
                                                              "did-finish"}));
    EXPECT_FALSE(page.view->isLoading());

    // A link tap asks the delegate with the link type, on a later turn.
    page.recorder->calls.clear();
    Application::shared().reset();
    for (const WebRun& r : page.view->page()->runs)
        if (!r.link.empty())
        {
            page.view->tapAt(pg::Point{r.rect.x + 1, r.rect.y + 1});
            break;
        }
    EXPECT_TRUE(page.recorder->calls.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(page.recorder->calls, std::vector<std::string>{"should-start https://example.org/q4 0"});
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::u16string>{u"https://example.org/q4"});

    // A refused request loads nothing; a stopped one never finishes; a
    // missing file fails.
    page.recorder->calls.clear();
    page.recorder->allow = false;
    page.view->loadRequest(fileURL(kData + "/hostile/inner/page.html"));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(page.recorder->calls.size(), 1u);
    EXPECT_EQ(page.view->url(), fileURL(path));
    page.recorder->allow = true;
    page.recorder->calls.clear();
    page.view->loadRequest(fileURL(path));
    page.view->stopLoading();
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(page.recorder->calls.empty());
    page.view->loadRequest(fileURL(kData + "/missing.html"));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(page.recorder->calls.back(), "did-fail NSURLErrorDomain -1100");
    page.view->loadRequest(u"https://example.org/");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(page.recorder->calls.back(), "did-fail NSURLErrorDomain -1002");
    EXPECT_TRUE(page.view->canGoBack());
}

TEST(PfWebView, OtherKindsShowTheCannotShowPage)
{
    pgtest::TempDir dir;
    for (const char* name : {"letter.docx", "song.mp3", "noextension"})
    {
        std::ofstream(dir.path + "/" + name) << "PK\x03\x04 whatever";
        Loaded page;
        page.load(dir.path + "/" + name);
        ASSERT_TRUE(page.view->page()) << name;
        EXPECT_EQ(page.view->page()->kind, WebPage::Kind::CannotShow) << name;
        EXPECT_FALSE(page.view->showsDocument());
        EXPECT_EQ(joined(page.view->page()->words()), "This\nkind\nof\nfile\ncannot\nbe\nshown\nhere.\n") << name;
    }
}

// A saved page: its words, and its pictures from the archive alone (by a
// relative and an absolute path); a picture the archive lacks is not
// fetched, and nothing but the archive is read.
TEST(PfWebView, WebArchiveShowsItsPageWithItsPictures)
{
    pgtest::TempDir dir;
    const std::string path = dir.path + "/saved.webarchive";
    const PythonOutput made = runPythonScript("platform/web/tests/make_webarchive.py", "page " + path);
    ASSERT_EQ(made.status, 0) << made.out;
    std::vector<std::string> log;
    WebFiles::setLogSink([&](const std::string& line) { log.push_back(line); });
    Application::shared().reset();
    Loaded page;
    page.load(path);
    WebFiles::setLogSink(nullptr);
    EXPECT_EQ(page.recorder->calls.back(), "did-finish");
    ASSERT_TRUE(page.view->page());
    EXPECT_EQ(page.view->page()->kind, WebPage::Kind::Html);
    EXPECT_TRUE(page.view->showsDocument());
    const std::string words = joined(page.view->page()->words());
    EXPECT_NE(words.find("Saved\npage\n"), std::string::npos) << words;
    EXPECT_NE(words.find("caf\xC3\xA9"), std::string::npos) << words;
    const std::vector<WebPicture>& pictures = page.view->page()->pictures;
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].rect.w, 40);
    EXPECT_EQ(pictures[0].rect.h, 30);
    EXPECT_EQ(pictures[1].rect.w, 60) << "the blue picture at the size the page gives it";
    EXPECT_EQ(log, std::vector<std::string>{"read " + path});
    EXPECT_TRUE(Application::shared().openedURLs().empty());

    // Drawn: the red picture where the page put it.
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(320, 460);
    c->translateCTM(0, 460);
    c->scaleCTM(1, -1);
    page.view->page()->draw(*c, pg::Rect{0, 0, 320, 460});
    const pg::Rect red = pictures[0].rect;
    EXPECT_EQ(c->snapshot()->pixel(int(red.x + red.w / 2), int(red.y + red.h / 2)), 0xFFDC1414u);
}

// A saved page's references against its address, as its subresources are
// named in the archive.
TEST(PfWebArchive, ReferencesResolveAgainstThePage)
{
    const std::string base = "https://example.org/site/a/index.html?x=1#top";
    const std::pair<const char*, const char*> cases[] = {
        {"pic.png", "https://example.org/site/a/pic.png"},
        {"./pics/../pic.png", "https://example.org/site/a/pic.png"},
        {"../b/pic.png?v=2#f", "https://example.org/site/b/pic.png?v=2"},
        {"../../../../up.png", "https://example.org/up.png"},
        {"/img/blue.png", "https://example.org/img/blue.png"},
        {"//cdn.example.org/c.png", "https://cdn.example.org/c.png"},
        {"http://other.example/x/./y.png", "http://other.example/x/y.png"},
        {"?q=3", "https://example.org/site/a/index.html?q=3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebArchive::resolve(base, c.first), c.second) << c.first;
    EXPECT_EQ(WebArchive::resolve("file:///home/u/page.html", "p.png"), "file:///home/u/p.png");
    EXPECT_EQ(WebArchive::resolve("", "p.png"), "p.png") << "no address: the reference as written";
}

// Archives that are damaged or hold no page fail to load with the view's
// error, and show nothing.
TEST(PfWebView, DamagedWebArchivesFailToLoad)
{
    pgtest::TempDir dir;
    const PythonOutput made = runPythonScript("platform/web/tests/make_webarchive.py", "damaged " + dir.path);
    ASSERT_EQ(made.status, 0) << made.out;
    for (const char* name : {"truncated", "zip", "no-main", "no-data", "array-root", "bad-list"})
    {
        Loaded page;
        page.load(dir.path + "/" + name + ".webarchive");
        ASSERT_FALSE(page.recorder->calls.empty()) << name;
        EXPECT_EQ(page.recorder->calls.back(), "did-fail NSURLErrorDomain -1016") << name;
        EXPECT_FALSE(page.view->page()) << name;
    }
}

TEST(PfWebView, ContentOffsetFollowsThePage)
{
    Loaded page(320, 200);
    // No page: (0, 0), and setting it does nothing.
    page.view->setContentOffset(pg::Point{0, 50});
    EXPECT_EQ(page.view->contentOffset().y, 0);
    page.load(kData + "/words.html");
    page.view->setContentOffset(pg::Point{0, 120});
    EXPECT_EQ(page.view->contentOffset().y, 120);
    page.view->setContentOffset(pg::Point{0, 1e6});
    EXPECT_EQ(page.view->contentOffset().y, page.view->page()->height - 200);
}

// A PDF made with cairo: pages with their boxes, scaled to the width when
// the page is fitted, drawn; locked when qpdf encrypts it; damaged copies
// fail cleanly.
std::string makePdf(const std::string& path)
{
    cairo_surface_t* s = cairo_pdf_surface_create(path.c_str(), 200, 100);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 100, 50);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_pdf_surface_set_size(s, 300, 400);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 300, 400);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return path;
}

TEST(PfPdfDocument, PagesBoxesDrawingAndLocks)
{
    pgtest::TempDir dir;
    const std::string path = makePdf(dir.path + "/two.pdf");
    std::shared_ptr<PdfDocument> pdf = PdfDocument::openFile(path);
    ASSERT_TRUE(pdf);
    EXPECT_FALSE(pdf->isLocked());
    ASSERT_EQ(pdf->pageCount(), 2);
    EXPECT_EQ(pdf->mediaBox(0).w, 200);
    EXPECT_EQ(pdf->mediaBox(1).h, 400);
    EXPECT_EQ(pdf->cropBox(1).w, 300);
    EXPECT_EQ(pdf->mediaBox(2).w, 0);
    // Under the caller's transform: page 1 at half size.
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(100, 50);
    c->setFillColor({1, 1, 1, 1});
    c->fillRect({0, 0, 100, 50});
    c->translateCTM(0, 50);
    c->scaleCTM(0.5, -0.5);
    EXPECT_TRUE(pdf->drawPage(0, *c));
    EXPECT_EQ(c->snapshot()->pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(c->snapshot()->pixel(60, 30), 0xFFFFFFFFu);
    EXPECT_FALSE(pdf->drawPage(5, *c));

    // In the view: both pages stacked, fitted to the width.
    Loaded page(320, 460);
    page.view->setScalesPageToFit(true);
    page.load(path);
    ASSERT_TRUE(page.view->page());
    ASSERT_EQ(page.view->page()->pages.size(), 2u);
    EXPECT_DOUBLE_EQ(page.view->page()->pages[0].scale, 1.6);
    EXPECT_DOUBLE_EQ(page.view->page()->pages[1].rect.y, 160 + 8);

    // Encrypted with a user password: locked, no pages.
    const std::string locked = dir.path + "/locked.pdf";
    const int rc = std::system(("qpdf --encrypt u o 256 -- " + path + " " + locked).c_str());
    ASSERT_EQ(rc, 0) << "qpdf (tools/setup installs it)";
    std::shared_ptr<PdfDocument> l = PdfDocument::openFile(locked);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->isLocked());
    EXPECT_EQ(l->pageCount(), 0);
    EXPECT_FALSE(l->drawPage(0, *c));

    // A broken cross-reference table, truncations and junk: a document
    // poppler mends or none, never a crash.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> broken = bytes;
    const std::string text(broken.begin(), broken.end());
    const size_t xref = text.rfind("xref");
    ASSERT_NE(xref, std::string::npos);
    for (size_t i = xref; i < broken.size(); ++i)
        if (broken[i] >= '0' && broken[i] <= '9')
            broken[i] = '7';
    if (std::shared_ptr<PdfDocument> b = PdfDocument::openData(broken))
        for (int i = 0; i < b->pageCount(); ++i)
            b->drawPage(i, *c);
    for (size_t cut : {size_t(10), bytes.size() / 3, bytes.size() / 2, bytes.size() - 10})
        if (std::shared_ptr<PdfDocument> b = PdfDocument::openData({bytes.begin(), bytes.begin() + long(cut)}))
            for (int i = 0; i < b->pageCount(); ++i)
                b->drawPage(i, *c);
    EXPECT_FALSE(PdfDocument::openData({'%', 'P', 'D', 'F', '-', 'x', 'x', 'x', 'x'}));
    EXPECT_FALSE(PdfDocument::openData({}));
}

// Nesting 10,000 deep and an entity expansion bomb: laid out with bounded
// work, the bomb's entities never expanded.
TEST(PfWebView, MalformedHtmlStaysBounded)
{
    std::string deep = "<p>before</p>";
    for (int i = 0; i < 10000; ++i)
        deep += i % 2 ? "<b>" : "<div>";
    deep += "deep";
    for (int i = 0; i < 10000; ++i)
        deep += i % 2 ? "</b>" : "</div>";
    // libxml2 stops following the nesting at its depth limit (256, without
    // its huge-document option): the text before it stays.
    WebPage p = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(deep.data()), deep.size(), "", 320);
    EXPECT_EQ(joined(p.words()).substr(0, 7), "before\n");
    EXPECT_LT(p.runs.size(), 3u);
    // Nesting below the limit but deeper than the styled depth is laid out
    // as plain text.
    std::string deep250;
    for (int i = 0; i < 250; ++i)
        deep250 += "<span>";
    deep250 += "inner words";
    p = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(deep250.data()), deep250.size(), "", 320);
    EXPECT_EQ(joined(p.words()), "inner\nwords\n");

    std::string bomb = "<!DOCTYPE html [<!ENTITY a \"aaaaaaaaaa\">";
    for (char e = 'b'; e <= 'j'; ++e)
    {
        bomb += std::string("<!ENTITY ") + e + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += std::string("&") + char(e - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><html><body><p>&j;</p></body></html>";
    p = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(bomb.data()), bomb.size(), "", 320);
    EXPECT_LT(p.runs.size(), 100u);

    const std::string junk = "<<<>>\xff\xfe<p <a href=\"\x01\"><img src=><table><tr><td><table><td></p>&#xFFFFFFFF;&#0;";
    p = web_render::layoutHtml(reinterpret_cast<const unsigned char*>(junk.data()), junk.size(), "/nonexistent", 10);
}

} // namespace pf_web_view_test
