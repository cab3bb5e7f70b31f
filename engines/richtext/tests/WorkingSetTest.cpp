// Layout segments, the working set's window and page properties.
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_LayoutUtilsTree.h"
#include "engines/richtext/ZV_PageProperties.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace working_set_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

namespace {

// A segment of its own kind, visited by no operation: it stands for the
// paragraphs, lines and tables that later layout fills in.
class Block : public ZV_RichTextLayoutSegment
{
public:
    Block(int begin, ZV_RichTextLayoutSegment* parent, int y) : ZV_RichTextLayoutSegment(begin, parent, 0, y) {}
    Block(int begin, const Smart_ptr<ZV_RichTextLayoutContext>& context)
        : ZV_RichTextLayoutSegment(begin, context, 0, 0)
    {
    }
    void visit(ZV_iRichTextLayoutSegmentVisitor&) override {}
};

class Leaf : public Block
{
public:
    using Block::Block;
    bool isLeaf() const override { return true; }
};

using zvrt_test::Mapper;

// Lays a paragraph out 100 twips high (0 for an empty one when zeroEmpty) and
// a table 1000 twips high over all its paragraphs.
struct FixedLayouter
{
    bool zeroEmpty = false;
    int calls = 0;

    ZV_RichTextLayoutSegment::Ptr operator()(ZV_RichTextDocWorkingSet& set, int begin, int y, bool inTable)
    {
        ++calls;
        ZV_iRichTextProvider& provider = set.context()->provider();
        ZV_RichTextLayoutSegment::Ptr block(new Block(begin, &set, y));
        int end = begin + provider.GetParagraphLength(begin);
        if (inTable)
            while (end < provider.GetDocumentLength() && provider.IsParaInTable(end))
                end += provider.GetParagraphLength(end);
        block->setLength(end - begin);
        block->SetOnScreenHeight(inTable ? 1000 : (zeroEmpty && end - begin == 1) ? 0 : 100);
        return block;
    }
};

struct Window
{
    explicit Window(const zvwp::DocumentBuilder& builder)
        : doc(builder.Build()), adapter(*doc),
          context(ZV_RichTextLayoutContext::create(adapter, adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new Mapper()),
                                                   Smart_ptr<ZV_FontFactory>(), paginator,
                                                   ZV_RichTextLayoutContext::kMainTextStory)),
          set(new ZV_RichTextDocWorkingSet(context))
    {
        set->setLayouter([this](ZV_RichTextDocWorkingSet& s, int begin, int y, bool inTable) {
            return layouter(s, begin, y, inTable);
        });
    }
    // Begin and y of every child.
    std::vector<std::pair<int, int>> children() const
    {
        std::vector<std::pair<int, int>> out;
        for (const ZV_RichTextLayoutSegment::Ptr& c : set->children())
            out.push_back(std::make_pair(c->GetAbsBegCharPos(), c->y()));
        return out;
    }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    SC_DomAdapter adapter;
    ZV_RichTextPaginator paginator{adapter};
    Smart_ptr<ZV_RichTextLayoutContext> context;
    Smart_ptr<ZV_RichTextDocWorkingSet> set;
    FixedLayouter layouter;
};

// 200 paragraphs "p000|" ... "p199|" (5 characters each), with a table of
// three rows after paragraph 99 when withTable.
zvwp::DocumentBuilder twoHundred(bool withTable)
{
    zvwp::DocumentBuilder builder;
    for (int i = 0; i < 200; ++i)
    {
        char text[8];
        snprintf(text, sizeof(text), "p%03d", i);
        builder.Paragraph(text);
        if (withTable && i == 99)
            builder.Table({{"a", "b"}, {"c", "d"}, {"e", "f"}});
    }
    return builder;
}

} // namespace

// A screen of 1000 twips (50 pixels): one screen below and one above.
TEST(ZV_RichTextDocWorkingSet, ScrollDownToTheEndAndBack)
{
    Window w(twoHundred(false));
    w.set->LayoutScreen(500, 100, 50);
    EXPECT_EQ(2000u, w.set->layoutWidth());
    EXPECT_EQ(2000u, w.context->getDrawAreaWidth());
    // Paragraph 100 at y 0, ten below, ten above.
    EXPECT_EQ(450, w.set->start_pos());
    EXPECT_EQ(550, w.set->end_pos());
    EXPECT_EQ(-1000, w.set->top());
    EXPECT_EQ(1000, w.set->bottom());
    EXPECT_EQ(2000u, w.set->height());
    EXPECT_TRUE(w.set->contains_pos(500));
    EXPECT_FALSE(w.set->contains_pos(550));

    int steps = 0;
    while (w.set->ScrollDown() > 0)
    {
        w.set->Trim(true);
        ++steps;
    }
    EXPECT_EQ(90, steps);
    EXPECT_EQ(1000, w.set->end_pos());
    EXPECT_EQ(900, w.set->start_pos());
    EXPECT_EQ(9900, w.set->children().back()->y());
    EXPECT_EQ(0, w.set->ScrollDown());
    EXPECT_EQ(0, w.set->ScrollDown(1000, 0));

    steps = 0;
    while (w.set->ScrollUp() > 0)
    {
        w.set->Trim(false);
        ++steps;
    }
    EXPECT_EQ(180, steps);
    EXPECT_EQ(0, w.set->start_pos());
    EXPECT_EQ(-10000, w.set->top());
    EXPECT_EQ(100, w.set->end_pos());
    EXPECT_EQ(0, w.set->ScrollUp());
    EXPECT_EQ(20u, w.set->children().size());
    EXPECT_EQ(2000u, w.set->height());

    // Only what the window holds is laid out: one call per paragraph added.
    EXPECT_EQ(20 + 90 + 180, w.layouter.calls);

    // Trimming down to one child stops there.
    while (w.set->Trim(true))
    {
    }
    EXPECT_EQ(1u, w.set->children().size());
    EXPECT_FALSE(w.set->Trim(false));
    EXPECT_EQ(100u, w.set->height());
}

TEST(ZV_RichTextDocWorkingSet, WindowEdges)
{
    // At the start: from y 0, nothing above.
    Window start(twoHundred(false));
    start.set->LayoutScreen(0, 100, 50);
    EXPECT_EQ(0, start.set->start_pos());
    EXPECT_EQ(50, start.set->end_pos());
    EXPECT_EQ(0, start.set->top());
    EXPECT_EQ(0, start.set->ScrollUp());

    // A story shorter than the screen stops at its end.
    Window shortStory(zvwp::DocumentBuilder().Paragraph("a").Paragraph("b"));
    shortStory.set->LayoutScreen(0, 100, 50);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {2, 100}}), shortStory.children());

    // A window starting with a table: its first segment at y 20.
    Window table(zvwp::DocumentBuilder().Table({{"a", "b"}}).Paragraph("after"));
    EXPECT_EQ(0, table.set->findLayoutStartingPos(2));
    table.set->LayoutScreen(2, 100, 60);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 20}, {4, 1020}}), table.children());

    // A paragraph that lays out to no height: the window stays empty.
    Window empty(zvwp::DocumentBuilder().Paragraph("").Paragraph("x"));
    empty.layouter.zeroEmpty = true;
    EXPECT_EQ(0, empty.set->Init(0, 0));
    EXPECT_TRUE(empty.set->children().empty());
    EXPECT_EQ(0, empty.set->ScrollDown());
    EXPECT_EQ(0, empty.set->ScrollUp());
    EXPECT_EQ(100, empty.set->Init(1, 0));
}

TEST(ZV_RichTextDocWorkingSet, InitInsideATableAndRelayout)
{
    Window w(twoHundred(true));
    // The table begins after paragraph 99 (position 500) and has six cell
    // paragraphs of 2 characters.
    EXPECT_EQ(500, w.set->findLayoutStartingPos(505));
    EXPECT_EQ(500, w.set->findLayoutStartingPos(511));
    EXPECT_EQ(495, w.set->findLayoutStartingPos(499));
    EXPECT_EQ(1000, w.set->Init(505, 0));
    EXPECT_EQ(500, w.set->start_pos());
    EXPECT_EQ(512, w.set->end_pos());
    w.set->ScrollDown();
    w.set->ScrollUp();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{495, -100}, {500, 0}, {512, 1000}}), w.children());

    // Laid out again in place from the first child's place, as high as the
    // window was.
    EXPECT_EQ(1200u, w.set->height());
    w.set->LayoutScreen();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{495, -100}, {500, 0}, {512, 1000}}), w.children());
    EXPECT_EQ(1200u, w.set->height());

    // Scrolling to a position brings it into the window.
    w.set->ScrollToDocPos(400);
    EXPECT_EQ(400, w.set->start_pos());
    w.set->ScrollToDocPos(700);
    EXPECT_TRUE(w.set->contains_pos(700));
    EXPECT_EQ(w.set->findByCharPos(700), ZV_RichTextLayoutSegment::Ptr());

    // Table offsets by position.
    w.set->pushTableOffset(500, 9000);
    w.set->pushTableOffset(2000, 30000);
    EXPECT_EQ(std::make_pair(9000, 0), w.set->findTableOffset(500));
    EXPECT_EQ(std::make_pair(-1, 1), w.set->findTableOffset(600));
    w.set->refreshTableOffset(2000, 31000);
    EXPECT_EQ(std::make_pair(31000, 1), w.set->findTableOffset(2000));
}

TEST(ZV_RichTextLayoutSegment, TreePositionsAndSearch)
{
    Window w(twoHundred(false));
    ZV_RichTextDocWorkingSet& root = *w.set;
    ZV_RichTextLayoutSegment::Ptr paragraph(new Block(10, &root, 300));
    paragraph->setLength(8);
    paragraph->setX(50);
    root.addChild(paragraph);
    ZV_RichTextLayoutSegment::Ptr line(new Block(2, paragraph.get(), 40));
    line->setLength(6);
    paragraph->addChild(line);
    ZV_RichTextLayoutSegment::Ptr a(new Leaf(0, line.get(), 0)), b(new Leaf(3, line.get(), 0));
    a->setLength(3);
    b->setLength(3);
    b->setX(70);
    b->SetOnScreenWidth(30);
    b->SetOnScreenHeight(10);
    line->addChild(a);
    line->addChild(b);
    EXPECT_FALSE(root.addChild(ZV_RichTextLayoutSegment::Ptr()));

    EXPECT_EQ(15, b->GetAbsBegCharPos());
    EXPECT_EQ(120, b->TopLeftAbsX());
    EXPECT_EQ(340, b->TopLeftAbsY());
    EXPECT_EQ((Rectangle<kLayoutSpace>(120, 340, 150, 350)), b->AbsBoundingBox());
    EXPECT_EQ(-1, b->containsAbsPos(14));
    EXPECT_EQ(0, b->containsAbsPos(17));
    EXPECT_EQ(1, b->containsAbsPos(18));
    EXPECT_EQ(b, root.findByCharPos(16));
    EXPECT_EQ(a, root.findByCharPos(12));
    EXPECT_EQ(ZV_RichTextLayoutSegment::Ptr(), root.findByCharPos(11));
    EXPECT_EQ(340, root.VerticalOffsetByDocPos(16));
    const unsigned short* text = nullptr;
    EXPECT_GT(b->GetDocTextPtr(text), 0);
    EXPECT_EQ('p', text[0]);
    EXPECT_EQ('0', b->GetCharAtAbsPos(11));

    // Hidden: a root child by its own flag; deeper by any ancestor's.
    root.setHidden(true);
    EXPECT_FALSE(paragraph->IsHidden());
    EXPECT_FALSE(root.IsHidden());
    paragraph->setHidden(true);
    EXPECT_TRUE(b->IsHidden());
    EXPECT_FALSE(b->IsInTable());

    // The nearest ancestor of a kind, never the segment itself.
    EXPECT_EQ(&root, ZV_LayoutUtils::findFirstUpTree<ZV_RichTextDocWorkingSet>(*b));
    EXPECT_EQ(nullptr, ZV_LayoutUtils::findFirstUpTree<ZV_RichTextDocWorkingSet>(root));
    EXPECT_EQ(nullptr, ZV_LayoutUtils::findFirstUpTree<ZV_RichTextTable>(*b));
    ZV_RichTextLayoutSegmentTypeCast cast(&root);
    EXPECT_EQ(&root, cast.workingSet);
    EXPECT_EQ(nullptr, cast.paragraph);

    a->SetOnScreenHeight(25);
    EXPECT_EQ(65, ZV_LayoutUtils::ajustHeight(line->children(), 30));
    EXPECT_EQ(55, b->y());
}

// Reference counting under the sanitizers: a tree of 10,000 segments goes
// without a leak, and a child kept after its parent is released stays valid
// with its parent pointer cleared.
TEST(ZV_RichTextLayoutSegment, OwnershipAndRelease)
{
    Window w(twoHundred(false));
    ZV_RichTextLayoutSegment::Ptr kept;
    {
        ZV_RichTextLayoutSegment::Ptr root(new Block(0, w.context));
        int made = 1;
        for (int p = 0; p < 100; ++p)
        {
            ZV_RichTextLayoutSegment::Ptr paragraph(new Block(p * 100, root.get(), 0));
            root->addChild(paragraph);
            ++made;
            for (int l = 0; l < 9; ++l)
            {
                ZV_RichTextLayoutSegment::Ptr line(new Block(l * 10, paragraph.get(), 0));
                paragraph->addChild(line);
                ++made;
                for (int leaf = 0; leaf < 10; ++leaf, ++made)
                    line->addChild(ZV_RichTextLayoutSegment::Ptr(new Leaf(leaf, line.get(), 0)));
            }
        }
        EXPECT_EQ(10001, made);
        kept = root->children()[3]->children()[2];
        EXPECT_EQ(320, kept->GetAbsBegCharPos());
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(nullptr, kept->parent());
    EXPECT_EQ(20, kept->GetAbsBegCharPos());
    EXPECT_EQ(10u, kept->children().size());
    EXPECT_EQ(kept.get(), kept->children()[0]->parent());
    EXPECT_EQ(w.context.get(), kept->context().get());

    // reset lets the children go the same way.
    ZV_RichTextLayoutSegment::Ptr child = kept->children()[0];
    kept->reset();
    EXPECT_TRUE(kept->children().empty());
    EXPECT_EQ(nullptr, child->parent());
}

TEST(ZV_PageProperties, SizesAndMargins)
{
    struct Case
    {
        const char* name;
        uint32_t width, height;
        uint32_t margins[4]; // top, bottom, left, right given
        uint32_t header[2];  // distance, height
        uint32_t footer[2];
        bool adjust;
        int32_t page[4];
        uint32_t stored[4];
        int32_t main[4];
        int32_t final[4];
    };
    const Case cases[] = {
        {"letter", 12240, 15840, {1440, 1440, 1800, 1800}, {720, 0}, {720, 0}, false,
         {0, 0, 12240, 15840}, {1440, 1440, 1800, 1800}, {1800, 1440, 10440, 14400}, {1800, 1440, 10440, 14400}},
        {"margins of the page size or more", 12240, 15840, {15840, 20000, 12240, 13000}, {0, 0}, {0, 0}, false,
         {0, 0, 12240, 15840}, {1440, 1440, 1800, 1800}, {1800, 1440, 10440, 14400}, {1800, 1440, 10440, 14400}},
        // 3000 high: top + bottom 2800 > 2500, scaled to leave 500.
        {"tall margins scaled", 12240, 3000, {2000, 800, 1800, 1800}, {0, 0}, {0, 0}, true,
         {0, 0, 12240, 3000}, {1892, 607, 1800, 1800}, {1800, 1892, 10440, 2393}, {1800, 1892, 10440, 2393}},
        {"wide margins scaled", 3000, 15840, {1440, 1440, 2000, 1500}, {0, 0}, {0, 0}, true,
         {0, 0, 3000, 15840}, {1440, 1440, 1464, 1035}, {1464, 1440, 1965, 14400}, {1464, 1440, 1965, 14400}},
        {"tall header", 12240, 15840, {1440, 1440, 1800, 1800}, {720, 1500}, {720, 300}, false,
         {0, 0, 12240, 15840}, {1440, 1440, 1800, 1800}, {1800, 1440, 10440, 14400}, {1800, 2220, 10440, 14400}},
        // Header and footer leave less than 500: the band of 500 stays.
        {"header over the page", 12240, 15840, {1440, 1440, 1800, 1800}, {720, 14000}, {720, 1000}, false,
         {0, 0, 12240, 15840}, {1440, 1440, 1800, 1800}, {1800, 1440, 10440, 14400}, {1800, 13620, 10440, 14120}},
        {"negative width", 0xFFFFF000u, 15840, {1440, 1440, 1800, 1800}, {0, 0}, {0, 0}, false,
         {-4096, 0, 0, 15840}, {1440, 1440, 1800, 1800}, {-2296, 1440, -1800, 14400}, {-2296, 1440, -1800, 14400}},
    };
    for (const Case& c : cases)
    {
        ZV_PageProperties p(c.width, c.height);
        p.InitializePageSetup(c.margins[0], c.margins[1], c.margins[2], c.margins[3], ZV_PageProperties::kPortrait);
        p.pageLayout.headerDistance = c.header[0];
        p.pageLayout.headerHeight = c.header[1];
        p.pageLayout.footerDistance = c.footer[0];
        p.pageLayout.footerHeight = c.footer[1];
        if (c.adjust)
            p.AdjustMarginsForMainText();
        const Rectangle<kPageSpace> page = p.GetPageRectangle();
        EXPECT_EQ((std::vector<int32_t>{page.left, page.top, page.right, page.bottom}),
                  std::vector<int32_t>(c.page, c.page + 4))
            << c.name;
        EXPECT_EQ((std::vector<uint32_t>{p.topMargin, p.bottomMargin, p.leftMargin, p.rightMargin}),
                  std::vector<uint32_t>(c.stored, c.stored + 4))
            << c.name;
        const Rectangle<kPageSpace> main = p.GetMainTextDrawAreaRectangle();
        EXPECT_EQ((std::vector<int32_t>{main.left, main.top, main.right, main.bottom}),
                  std::vector<int32_t>(c.main, c.main + 4))
            << c.name;
        const Rectangle<kPageSpace> final = p.GetFinalMainTextDrawAreaRect();
        EXPECT_EQ((std::vector<int32_t>{final.left, final.top, final.right, final.bottom}),
                  std::vector<int32_t>(c.final, c.final + 4))
            << c.name;
    }

    ZV_PageProperties letter;
    EXPECT_EQ(12240u, letter.PageWidth());
    EXPECT_EQ(1u, letter.startingPageNumber);
    EXPECT_FALSE(letter.restartNumbering);
    EXPECT_EQ(ZV_PageProperties::kDecimal, letter.numberFormat);
    letter.pageLayout.headerDistance = 500;
    letter.pageLayout.headerHeight = 300;
    letter.pageLayout.footerDistance = 400;
    letter.pageLayout.footerHeight = 200;
    EXPECT_EQ((Rectangle<kPageSpace>(1800, 500, 10440, 800)), letter.GetHeaderTextDrawAreaRectangle());
    EXPECT_EQ((Rectangle<kPageSpace>(1800, 15240, 10440, 15440)), letter.GetFooterTextDrawAreaRectangle());

    // The page border's lines are centred at their distance inside the
    // page's edge or outside the text (Letter, margins 1440 and 1800); a
    // side without a line stays on the edge or the text.
    letter.pageBorders.top = ZV_Border(40, 1, ZV_Color(0, 0, 0, 255));
    letter.pageBorders.top.space = 480;
    letter.pageBorders.left = letter.pageBorders.right = letter.pageBorders.top;
    EXPECT_EQ((Rectangle<kPageSpace>(1800 - 500, 1440 - 500, 10440 + 500, 14400)), letter.GetPageBorderRectangle());
    letter.pageBorderFromEdge = true;
    EXPECT_EQ((Rectangle<kPageSpace>(500, 500, 12240 - 500, 15840)), letter.GetPageBorderRectangle());
}

}  // namespace working_set_test
