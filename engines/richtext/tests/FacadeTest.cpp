// The layout facade over a helper document with the test font, and the
// document observer's event table with a facade that records its updates.
#include "engines/richtext/tests/ViewTestSupport.h"

#include "engines/richtext/SC_RichTextDocumentObserver.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/undo/SC_DocEvents.h"

#include <gtest/gtest.h>

namespace facade_test {

using namespace zvrt_view_test;
using namespace ORX::SCEngine;
typedef ORX::RTEngine::Rectangle<kViewSpace> ViewRect;

struct Facade
{
    explicit Facade(int paragraphs, const Smart_ptr<ZV_iTwipsPixelsMapper>& mapper =
                                        Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()))
        : doc(numberedParagraphs(paragraphs).Build()), adapter(*doc, smallPage()),
          facade(adapter, mapper, Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), ViewRect(0, 0, 400, 150))
    {
    }
    std::unique_ptr<Scribent_DOM> doc;
    ViewAdapter adapter;
    ZV_RichTextViewSCAdapter facade;
};

TEST(ZV_RichTextViewSCAdapter, EdgeCases)
{
    // The scale given comes back in both layouts.
    for (bool print : {false, true})
    {
        Facade f(5, Smart_ptr<ZV_iTwipsPixelsMapper>(new ZV_iPhoneTwipsPixelsMapper()));
        f.facade.SetPrintLayoutMode(print);
        f.facade.SetScaleFactor(0.7f);
        EXPECT_FLOAT_EQ(0.7f, f.facade.GetScaleFactor()) << print;
    }
    Facade f(30);
    f.facade.Update_ReformatAll();
    // Any position has a view point.
    Point<kViewSpace> p;
    for (int pos : {-5, 0, 7, 100000})
        EXPECT_TRUE(f.facade.DocPosToXyPos_MainText(pos, p)) << pos;
    // With a selection a character may always be removed.
    f.facade.SetMainTextSelection(4, 9);
    EXPECT_TRUE(f.facade.CanCharBeRemoved(ZV_EditHelper::kBefore));
    EXPECT_TRUE(f.facade.CanCharBeRemoved(ZV_EditHelper::kAfter));
    f.facade.SetCursorDocPos(0, false, false);
    EXPECT_FALSE(f.facade.CanCharBeRemoved(ZV_EditHelper::kBefore));
    EXPECT_TRUE(f.facade.CanCharBeRemoved(ZV_EditHelper::kAfter));
    // The count of an insertion describes the change; the cursor advances 1.
    f.facade.Update_CharInsertedInMainText(12, 5);
    EXPECT_EQ(13u, f.facade.MainTextCursorSelection().cursor);
    EXPECT_TRUE(f.facade.MainTextCursorSelection().IsCollapsed());
    // Metrics of the line at a position in pixels; none past the text.
    unsigned height = 9;
    unsigned ascent = 9;
    f.facade.GetTextMetricsAtChar_MainText(3, height, ascent);
    EXPECT_EQ(10u, height);
    EXPECT_EQ(8u, ascent);
    f.facade.Scroll(0, -10);
    EXPECT_EQ(3, f.facade.FirstVisibleChar());
    EXPECT_EQ(3, f.facade.XyPosToDocPos_MainTextL(Point<kViewSpace>(0, 0)));
}

// Print layout draws from the page under view point (0, 8): a page showing
// less than 8 pixels at the top is passed over.
TEST(ZV_RichTextViewSCAdapter, PrintLayoutStartsAtThePageUnderTheTop)
{
    Facade f(15);
    f.facade.SetPrintLayoutMode(true);
    f.facade.Update_ReformatAll();
    struct Case
    {
        int scroll;
        const char* first;
    };
    // Pages 100 pixels high with 8-pixel gaps: page 0 from 8 to 108.
    const Case cases[] = {{0, "p0"}, {-100, "p5"}, {-103, "p5"}, {-70, "p3"}};
    for (const Case& c : cases)
    {
        f.facade.documentView().mainText().transformation().screenOffsetY = c.scroll;
        RecordingDevice device;
        f.facade.Draw(device);
        const std::string texts = device.texts();
        EXPECT_EQ(c.first, texts.substr(0, texts.find('|'))) << c.scroll;
    }
}

// Records every update it is told of.
class RecordingFacade : public ZV_RichTextViewSCAdapter
{
public:
    RecordingFacade(ZV_DomAdapter& adapter)
        : ZV_RichTextViewSCAdapter(adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                                   Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), ViewRect(0, 0, 100, 100))
    {
    }
    void Update_ReformatAll() override { log = "ReformatAll"; }
    void Update_DrawAreaChanged() override { log = "DrawAreaChanged"; }
    void Update_ScaleFactorChanged(unsigned pos) override { log = "ScaleFactorChanged " + std::to_string(pos); }
    void Update_FormatChangedInMainText(unsigned b, unsigned e) override
    {
        log = "FormatChanged " + std::to_string(b) + " " + std::to_string(e);
    }
    void Update_RangeRemovedInMainText(unsigned p, unsigned n) override
    {
        log = "RangeRemoved " + std::to_string(p) + " " + std::to_string(n);
    }
    void Update_CharRemovedInMainText(bool forward) override { log = std::string("CharRemoved ") + (forward ? "1" : "0"); }
    void Update_CharInsertedInMainText(unsigned p, unsigned n) override
    {
        log = "CharInserted " + std::to_string(p) + " " + std::to_string(n);
    }
    void Update_ParagraphInsertedInMainText(unsigned p, unsigned n) override
    {
        log = "ParagraphInserted " + std::to_string(p) + " " + std::to_string(n);
    }
    void Update_RangeInsertedInMainText(unsigned p, unsigned n, unsigned a) override
    {
        log = "RangeInserted " + std::to_string(p) + " " + std::to_string(n) + " " + std::to_string(a);
    }
    void Update_RangeCollnInsertedInMainText(const std::vector<ZV_CursorSelection>& inserted,
                                             const std::vector<ZV_CursorSelection>& second) override
    {
        log = "RangeCollnInserted";
        for (const ZV_CursorSelection& s : inserted)
            log += " " + std::to_string(s.anchor) + ":" + std::to_string(s.cursor);
        log += " /";
        for (const ZV_CursorSelection& s : second)
            log += " " + std::to_string(s.anchor) + ":" + std::to_string(s.cursor);
    }
    std::string log;
};

TEST(SC_RichTextDocumentObserver, OneUpdatePerEvent)
{
    std::unique_ptr<Scribent_DOM> doc = numberedParagraphs(20).Build();
    ViewAdapter adapter(*doc, smallPage());
    RecordingFacade facade(adapter);
    facade.SetMainTextSelection(6, 9);
    // Three cells [10,13) [14,17) [18,21): two end marks stay between.
    const std::vector<SC_CursorRange> cells = {SC_CursorRange(10, 13), SC_CursorRange(14, 17), SC_CursorRange(18, 21)};
    struct Case
    {
        Smart_ptr<SC_DocEvent> event;
        const char* update;
    };
    const Case cases[] = {
        {Smart_ptr<SC_DocEvent>(new SC_DocEventAddChar(4, 2)), "CharInserted 4 2"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventAddCharRange(4, 2, 7)), "RangeInserted 4 2 7"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventAddParagraph(8, 0)), "ParagraphInserted 8 0"},
        // Typing over a selected character: just after it.
        {Smart_ptr<SC_DocEvent>(new SC_DocEventReplaceChar()), "CharInserted 6 1"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventRemoveChar(5, eDirForward)), "CharRemoved 1"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventRemoveChar(5, eDirBackward)), "CharRemoved 0"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventRemoveCharRange(3, 9)), "RangeRemoved 3 9"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventParagraphPropsChanged(2, 11)), "FormatChanged 2 11"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventAdvancedPropsChanged()), "FormatChanged 6 9"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventReformatDoc(4)), "ReformatAll"},
        // Deleting across three cells: the cursor goes two characters past
        // the lower end; typing over them, three.
        {Smart_ptr<SC_DocEvent>(new SC_DocEventRemoveCharRange_MultiRange(cells)), "RangeInserted 10 11 2"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventAddChar_MultiRange(cells)), "RangeInserted 10 11 3"},
        {Smart_ptr<SC_DocEvent>(new SC_DocEventAddCharRange_MultiRange(cells, {})), "RangeInserted 10 2 11"},
        // A paste with a second collection: laid out from the start.
        {Smart_ptr<SC_DocEvent>(new SC_DocEventAddCharRange_MultiRange(cells, {SC_CursorRange(30, 25)})),
         "RangeCollnInserted 10:13 14:17 18:21 / 30:25"},
    };
    for (const Case& c : cases)
    {
        facade.log.clear();
        SC_RichTextDocumentObserver observer(facade);
        c.event->Accept(observer);
        EXPECT_EQ(c.update, facade.log);
    }
}

} // namespace facade_test
