// zelvane doc-render: pages of a .doc drawn as PNG pictures, bad input
// refused with one line; doc-edit --render draws the edited document through
// a view told of every edit, which must equal a fresh render of the saved
// document; and every command of the committed edit scripts leaves the
// incrementally updated view laid out as a view built afresh.
#include "engines/richtext/DocRender.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/SC_RichTextDocumentObserver.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/DocEditScript.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace doc_render_test {

using namespace ORX::RTEngine;

namespace {

const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kEdits = ZV_SOURCE_DIR "/tools/zelvane/tests/data/edit/";

void pinRenderFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

// Width and height from a PNG's header; (0, 0) when it is not one.
std::pair<int, int> pngSize(const std::string& path)
{
    const std::string data = zvtest::readFile(path);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
               (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

// sections.doc: a portrait page, a landscape page, a portrait page; at half
// scale every side is half as long (to the pixel).
TEST(DocRender, DrawsEveryPage)
{
    pinRenderFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docrender");
    const HostResult r = runHost({"doc-render", kWordData + "sections.doc", dir + "/one"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::string> written = linesOf(r.out);
    ASSERT_EQ(3u, written.size()) << r.out;
    std::vector<std::pair<int, int>> sizes;
    for (size_t i = 0; i < written.size(); ++i)
    {
        EXPECT_EQ(dir + "/one/page-" + std::to_string(i + 1) + ".png", written[i]);
        sizes.push_back(pngSize(written[i]));
    }
    EXPECT_LT(sizes[0].first, sizes[0].second);
    EXPECT_GT(sizes[1].first, sizes[1].second);
    const HostResult h = runHost({"doc-render", kWordData + "sections.doc", dir + "/half", "--scale", "0.5"});
    ASSERT_EQ(0, h.status) << h.err;
    const std::vector<std::string> halves = linesOf(h.out);
    ASSERT_EQ(3u, halves.size());
    for (size_t i = 0; i < halves.size(); ++i)
    {
        const std::pair<int, int> s = pngSize(halves[i]);
        EXPECT_LE(std::abs(2 * s.first - sizes[i].first), 1) << i;
        EXPECT_LE(std::abs(2 * s.second - sizes[i].second), 1) << i;
    }
    // The continuous view in slices one page high.
    const HostResult c = runHost({"doc-render", kWordData + "text.doc", dir + "/flow", "--continuous"});
    ASSERT_EQ(0, c.status) << c.err;
    EXPECT_GE(linesOf(c.out).size(), 2u);
}

TEST(DocRender, BadInputGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docrender");
    const std::string notDoc = dir + "/plain.doc";
    std::ofstream(notDoc) << "not a word document";
    const std::string file = dir + "/file";
    std::ofstream(file) << "x";
    const std::vector<std::vector<std::string>> cases = {
        {"doc-render", dir + "/missing.doc", dir + "/out"},
        {"doc-render", notDoc, dir + "/out"},
        {"doc-render", kWordData + "text.doc"},
        {"doc-render", kWordData + "text.doc", dir + "/out", "--scale", "0"},
        {"doc-render", kWordData + "text.doc", dir + "/out", "--scale"},
        {"doc-render", kWordData + "text.doc", file},
        {"doc-render", ZV_SOURCE_DIR "/formats/storage/tests/data/office/rc4.doc", dir + "/out", "--password", "x"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << args[1];
        EXPECT_EQ(1u, linesOf(r.err).size()) << args[1] << ": " << r.err;
        EXPECT_EQ("", r.out) << args[1];
    }
}

// The view told of every edit draws what a fresh view of the saved document
// draws, pixel for pixel.
TEST(DocRender, EditedViewEqualsAFreshRender)
{
    pinRenderFonts();
    const std::string dir = zvtest::makeTempDir("zvtest-docrender");
    struct Case
    {
        std::string in;
        std::string script;
    };
    // (An edited .doc with fields or notes cannot be saved yet: new documents.)
    const Case cases[] = {{"new", "typing"}, {"new", "enter_middle"}, {"new", "formatting_mixed"}};
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string base = dir + "/" + std::to_string(n++);
        const HostResult e = runHost(
            {"doc-edit", c.in, base + ".doc", "--script", kEdits + c.script + ".zvedit", "--render", base + "-edit"});
        ASSERT_EQ(0, e.status) << c.script << ": " << e.err;
        const HostResult f = runHost({"doc-render", base + ".doc", base + "-fresh"});
        ASSERT_EQ(0, f.status) << c.script << ": " << f.err;
        const std::vector<std::string> pages = linesOf(f.out);
        ASSERT_FALSE(pages.empty());
        for (size_t i = 0; i < pages.size(); ++i)
        {
            const std::string name = "/page-" + std::to_string(i + 1) + ".png";
            EXPECT_EQ(zvtest::readFile(base + "-fresh" + name), zvtest::readFile(base + "-edit" + name))
                << c.script << name;
        }
        EXPECT_EQ("", zvtest::readFile(base + "-edit/page-" + std::to_string(pages.size() + 1) + ".png"));
    }
}

namespace {

// The lines of a view's laid-out window: begin -> (length, y from the
// window's first line).
std::map<int, std::pair<int, int>> windowLines(MainTextView& view)
{
    std::map<int, std::pair<int, int>> out;
    const ZV_RichTextDocWorkingSet& set = view.layout().workingSet();
    int top = 0;
    bool first = true;
    std::vector<const ZV_RichTextLayoutSegment*> stack;
    for (auto it = set.children().rbegin(); it != set.children().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty())
    {
        const ZV_RichTextLayoutSegment* s = stack.back();
        stack.pop_back();
        if (ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(s)).line)
        {
            if (first)
                top = s->TopLeftAbsY();
            first = false;
            out[s->GetAbsBegCharPos()] = std::make_pair(s->length(), s->TopLeftAbsY() - top);
            continue;
        }
        for (auto it = s->children().rbegin(); it != s->children().rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

struct CaretDevice : public ORX::RTEngine::ZV_iDevice
{
    int DrawText(const unsigned short*, unsigned, bool, const ZV_CharFormat&, int, int, int, int, int, bool, bool,
                 bool) override
    {
        return 0;
    }
    void DrawTab(bool, const ZV_CharFormat&, int, int, int, int, int, bool) override {}
    void DisplayCursor(int px, int py, unsigned h) override
    {
        x = px;
        y = py;
        height = static_cast<int>(h);
    }
    void CancelCursor() override {}
    void SetDrawMode(DRAW_MODE_ENUM) override {}
    void DrawBullet(const ZV_Bullet&, const Point<kViewSpace>&) override {}
    void DrawBorder(const Point<kViewSpace>&, const Point<kViewSpace>&, const ZV_Border&, BorderSide) override {}
    void EraseBox(const ORX::RTEngine::Rectangle<kViewSpace>&) override {}
    ZV_FontFactory* getFontFactory() override { return nullptr; }
    void DrawShade(const ORX::RTEngine::Rectangle<kViewSpace>&, const ZV_Color&) override {}
    void DrawPageSheet(const ORX::RTEngine::Rectangle<kViewSpace>&, const ZV_Color&) override {}
    void DrawPicture(const ORX::RTEngine::Rectangle<kViewSpace>&) override {}
    ZV_iDeviceBitmap* makeDeviceBitmap(const ORX::RTEngine::Rectangle<kViewSpace>&,
                                       const ORX::RTEngine::Rectangle<kViewSpace>&, ZV_PictureBase&) override
    {
        return nullptr;
    }
    void DrawDeviceBitmap(ZV_iDeviceBitmap&, const Point<kViewSpace>&, bool) override {}
    void InvalidateResourceCache() override {}
    ORX::RTEngine::Rectangle<kViewSpace> getClipRect() override { return ORX::RTEngine::Rectangle<kViewSpace>(); }
    void setClipRect(const ORX::RTEngine::Rectangle<kViewSpace>&) override {}
    void cancelClipRect() override {}
    int x = -1;
    int y = -1;
    int height = -1;
};

// The caret of a view as (x, y from the view's first window line, height).
std::string caretOf(ZV_RichTextViewSCAdapter& facade)
{
    CaretDevice device;
    facade.SetCursorVisibility(device, true);
    facade.UpdateOnScreenCursorPosition(device);
    MainTextView& main = facade.documentView().mainText();
    const ZV_RichTextDocWorkingSet& set = main.layout().workingSet();
    const int top = set.children().empty() ? 0 : main.convertYToView(set.children().front()->TopLeftAbsY());
    return std::to_string(device.x) + "," + std::to_string(device.y - top) + "," + std::to_string(device.height);
}

} // namespace

// After every command of the committed scripts the view kept up to date by
// the observer has the lines of a view built afresh on the same document
// (where both windows hold them) and its caret in the same place.
TEST(DocRender, IncrementalUpdatesEqualAFullLayout)
{
    pinRenderFonts();
    const std::vector<std::pair<std::string, std::string>> scripts = {
        {"new", "typing"},          {"new", "enter_middle"},    {"new", "enter_ends"},
        {"new", "backspace_across_marks"}, {"new", "delete_across_marks"}, {"new", "typing_over_selection"},
        {"new", "formatting_mixed"}, {"new", "align_paragraphs"}, {kWordData + "stories.doc", "stories_doc"}};
    for (const auto& s : scripts)
    {
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
        if (s.first == "new")
            doc = zelvane::newBlankDocument();
        else
        {
            doc = ORX::WrdFilter::DocLoad(s.first);
        }
        ASSERT_TRUE(doc);
        DocRenderOptions options;
        options.continuous = true;
        DocRenderer view(*doc, options);
        SC_RichTextFacadeObserver observer(view.facade());
        doc->AddDocumentObserver(&observer);
        std::string story;
        int line = 0;
        for (const std::string& command : linesOf(zvtest::readFile(kEdits + s.second + ".zvedit")))
        {
            ++line;
            if (command.rfind("story", 0) == 0)
                story = command + "\n";
            zelvane::runEditScript(*doc, story + command + "\n");
            DocRenderer fresh(*doc, options);
            fresh.facade().SetCursorDocPos(view.facade().MainTextCursorSelection().cursor, false, false);
            MainTextView& a = view.facade().documentView().mainText();
            MainTextView& b = fresh.facade().documentView().mainText();
            b.Layout(static_cast<unsigned>(a.layout().workingSet().start_pos()));
            const std::map<int, std::pair<int, int>> ours = windowLines(a);
            const std::map<int, std::pair<int, int>> theirs = windowLines(b);
            int shared = 0;
            for (const auto& l : ours)
            {
                auto it = theirs.find(l.first);
                if (it == theirs.end())
                    continue;
                ++shared;
                EXPECT_EQ(it->second.first, l.second.first) << s.second << ":" << line << " line at " << l.first;
            }
            EXPECT_GT(shared, 0) << s.second << ":" << line;
            if (!ours.empty() && !theirs.empty() && ours.begin()->first == theirs.begin()->first)
            {
                EXPECT_EQ(caretOf(fresh.facade()), caretOf(view.facade())) << s.second << ":" << line;
            }
        }
        doc->RemoveDocumentObserver(&observer);
    }
}

} // namespace doc_render_test

namespace doc_render_test {

namespace {

// Every page of a print-layout view (its place and the pagination state
// later pages are laid out from) and every line laid out for it (begin,
// length, x, y, height), one text line each.
std::string paginationOf(DocRenderer& renderer)
{
    DocumentView& view = renderer.facade().documentView();
    ZV_RichTextLayout& layout = view.mainText().layout();
    std::ostringstream out;
    const std::vector<ORX::Smart_ptr<ZV_RichTextPage>> pages = view.paginator().pages();
    for (const ORX::Smart_ptr<ZV_RichTextPage>& page : pages)
    {
        const ZV_RichTextPage::State s = page->state();
        out << "page " << page->pageIndex() << " first=" << s.firstCharPos << " top=" << s.layoutTop
            << " at=" << page->paginatedTop() << " height=" << s.contentHeight << " closed=" << int(s.closed)
            << " paragraph=" << s.lastParagraphPos << "@" << s.lastParagraphTop << " number=" << page->pageNumber()
            << " section=" << page->section() << " type=" << page->headerFooterPageType() << "\n";
        layout.LayoutPageMainText(*page, true);
        std::function<void(const ZV_RichTextLayoutSegment&)> walk = [&](const ZV_RichTextLayoutSegment& s) {
            if (ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(&s)).line)
            {
                out << "  " << s.GetAbsBegCharPos() << "+" << s.length() << " " << s.TopLeftAbsX() << ","
                    << s.TopLeftAbsY() << " h" << s.height() << "\n";
                return;
            }
            for (const ZV_RichTextLayoutSegment::Ptr& child : s.children())
                walk(*child);
        };
        for (const ZV_RichTextLayoutSegment::Ptr& child : layout.workingSet().children())
            walk(*child);
    }
    return out.str();
}

} // namespace

// A print-layout view told of every edit lays out again only around the
// change, and its pages and lines equal those of a view built afresh on the
// edited document: typing in a paragraph, Enter, deletions across paragraphs,
// typing in a table cell, text that pushes lines down a page; after a page
// break the pages agree again, lower or higher.
TEST(DocRender, PagesAfterEditsEqualAFullLayout)
{
    pinRenderFonts();
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = ORX::WrdFilter::DocLoad(kWordData + "tables.doc");
    ASSERT_TRUE(doc);
    SC_DomAdapter text(*doc);
    // Paragraphs of one to four lines after the tables, over several pages;
    // paragraphs 25 and 35 end with a page break, on pages with room left.
    std::string script;
    std::vector<int> breaks;
    int length = text.GetDocumentLength();
    const std::string words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor ";
    for (int i = 0; i < 60; ++i)
    {
        std::string paragraph = "Paragraph " + std::to_string(i) + " ";
        for (int k = 0; k <= i % 4; ++k)
            paragraph += words;
        const std::string at = std::to_string(length - 1);
        script += "insert " + at + " \"" + paragraph + "\"\n";
        length += static_cast<int>(paragraph.size());
        if (i == 25 || i == 35)
            breaks.insert(breaks.begin(), length - 1);
        script += "enter " + std::to_string(length - 1) + " " + std::to_string(length - 1) + "\n";
        ++length;
    }
    zelvane::runEditScript(*doc, script);
    // (Scripts type no break characters.)
    CsString pageBreak;
    pageBreak.append(static_cast<unsigned short>(0x0C));
    for (int at : breaks)
        ORX::SC_Operations::SC_InsertText()(*doc, 0, ORX::SCEngine::SC_CursorRange(at, at),
                                            ORX::SCEngine::SC_CharUpdateProps(), pageBreak);
    length += static_cast<int>(breaks.size());
    ASSERT_EQ(length, text.GetDocumentLength());

    DocRenderer view(*doc, DocRenderOptions());
    SC_RichTextFacadeObserver observer(view.facade());
    doc->AddDocumentObserver(&observer);
    ZV_RichTextLayout& layout = view.facade().documentView().mainText().layout();
    const int all = layout.segmentsLaidOut();
    ASSERT_GE(view.pageCount(), 4);
    const int middle = text.GetParagraphStartPos(length / 2);
    const int next = middle + text.GetParagraphLength(middle);
    const int cell = 40; // in "R02 vertical", a cell of the second table row
    struct Case
    {
        std::string what;
        std::string command;
        // At most this many paragraphs and tables laid out again.
        int most;
    };
    const std::vector<Case> cases = {
        {"type in a middle paragraph", "type " + std::to_string(middle + 10) + " \"abc\"", 4},
        {"Enter in a middle paragraph", "enter " + std::to_string(middle + 20) + " " + std::to_string(middle + 20),
         12},
        {"Backspace joining it again", "backspace " + std::to_string(middle + 21) + " " + std::to_string(middle + 21),
         12},
        {"delete across a paragraph mark", "delete " + std::to_string(next - 5) + " " + std::to_string(next + 5), 12},
        {"type in a table cell", "type " + std::to_string(cell) + " \"wide wide wide wide wide\"", 30},
        {"text that pushes lines down the page",
         "insert " + std::to_string(middle + 2) + " \"" + words + words + words + "\"", 12},
        {"type at the end", "type " + std::to_string(length - 3) + " \"xyz\"", 4},
        {"delete across a page break", "delete " + std::to_string(middle) + " " + std::to_string(middle + 1500),
         all - 15},
        {"type at the start", "type 0 \"A\"", 4},
    };
    for (const Case& c : cases)
    {
        zelvane::runEditScript(*doc, c.command + "\n");
        const int laidOut = layout.segmentsLaidOut();
        const std::string ours = paginationOf(view);
        DocRenderer fresh(*doc, DocRenderOptions());
        EXPECT_EQ(paginationOf(fresh), ours) << c.what;
        EXPECT_LE(laidOut, c.most) << c.what;
    }
    doc->RemoveDocumentObserver(&observer);
}


// The continuous view's sideways scroll reaches every part of a right-to-left
// table wider than the view: the table opens with its first cell at the
// view's right edge and the rest of it left of the view; the span's left end
// brings its left edge (its last cell) in, the right end takes it back.
// Before, the scroll moved tables only leftward from where they opened.
TEST(DocRender, SidewaysScrollReachesEveryPartOfARightToLeftTable)
{
    pinRenderFonts();
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc =
        ORX::WrdFilter::DocLoad(ZV_SOURCE_DIR "/apps/wordprocessor/view/tests/data/wptablertl.doc");
    ASSERT_TRUE(doc);
    // The left edge of each cell's first word drawn ("First", "Second",
    // "Third"; the right-to-left table puts them right to left).
    std::map<std::string, int> lefts;
    DocRenderOptions options;
    options.continuous = true;
    options.textSink = [&lefts](int, const std::string& text, int left, int) {
        lefts.emplace(text.substr(0, text.find(' ')), left);
    };
    DocRenderer view(*doc, options);
    ZV_RichTextViewSCAdapter& facade = view.facade();
    const int width = 320;
    facade.SetDrawingArea(Rectangle<kViewSpace>(0, 0, width, 416));
    facade.Update_DrawAreaChanged();
    auto draw = [&]() {
        lefts.clear();
        std::string error;
        EXPECT_TRUE(view.renderView(std::string(), error)) << error;
        return lefts;
    };
    const std::map<std::string, int> opened = draw();
    ASSERT_TRUE(opened.count("First"));
    EXPECT_GT(opened.at("First"), width / 2);
    // Left of the view (not drawn at all, or drawn outside it).
    EXPECT_TRUE(!opened.count("Third") || opened.at("Third") < 0);
    // The view stands at the span's right end.
    int span = 0, focus = 0;
    facade.GetHScrollSpanAndFocus(span, focus);
    EXPECT_GT(span, width);
    EXPECT_EQ(span - width, focus);

    // Minus the scroll position: the span's left end.
    facade.SetHScroll(0);
    const std::map<std::string, int> leftEnd = draw();
    ASSERT_TRUE(leftEnd.count("Third"));
    EXPECT_GE(leftEnd.at("Third"), 0);
    EXPECT_LT(leftEnd.at("Third"), 40);
    facade.GetHScrollSpanAndFocus(span, focus);
    EXPECT_EQ(0, focus);
    // Past either end it stops there.
    facade.SetHScroll(1000);
    EXPECT_EQ(leftEnd, draw());
    facade.SetHScroll(-(span - width));
    EXPECT_EQ(opened, draw());
    facade.SetHScroll(-100000);
    EXPECT_EQ(opened, draw());
}

} // namespace doc_render_test
