// The selection overlay over a blank workbook (columns 120 pixels, rows
// 28) in a 400 x 300 sheet view: the tint and outline, the copy range's
// marching outline on the virtual clock, the formula range, and the four
// handles with their shrink animation.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentSel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace selection_overlay_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

class Overlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.install();
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        m_list = CommandList::create();
        for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
            m_list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain), id);
        m_document.CreateEmptyDOM();
        m_controller.SetDocument(&m_document);
        m_controller.Model()->ActiveSheet()->SetDefaultRowHeight(255);
        m_controller.Model()->ActiveSheet()->SetDefaultColumnWidth(1080);
        view = pf::make<SheetView>(&m_controller);
        view->setFrame(pg::Rect{0, 0, 400, 300});
        view->doInit();
        overlay = view->dataContentView()->selectionOverlay();
        ASSERT_NE(overlay, nullptr);
    }
    void TearDown() override
    {
        view.reset();
        m_controller.Reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    void select(const TCellRange& r)
    {
        m_controller.SetSelectedRange(r);
        view->selectionInvalidate();
    }
    // The sheet view as shown.
    std::unique_ptr<pg::Context> shot()
    {
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(400, 300);
        c->translateCTM(0, 300);
        c->scaleCTM(1, -1);
        view->layer().renderInContext(*c);
        c->flush();
        return c;
    }
    void pan(double x, double y) { view->transparentScrollView()->setContentOffset(pg::Point{x, y}); }
    pf::Layer& marker(int i) { return *overlay->markerLayer(i); }

    pf::VirtualClock clock;
    pf::Ref<CommandList> m_list;
    TabulorDocument m_document;
    TabulorController m_controller;
    pf::Ref<SheetView> view;
    DataContentSel* overlay = nullptr;
};

int red(uint32_t p) { return int((p >> 16) & 255); }
int blue(uint32_t p) { return int(p & 255); }

// A point of the cell area in sheet-view pixels: unzoomed (x, y) at 0.85.
int px(double x) { return 44 + int(x * 0.85); }
int py(double y) { return 32 + int(y * 0.85); }

TEST_F(Overlay, TintOutlineAndFormulaRange)
{
    // One cell: outlined only; its inside stays white.
    select(TCellRange(1, 1, 1, 1));
    std::unique_ptr<pg::Context> s = shot();
    EXPECT_GE(red(s->pixel(px(178), py(40))), 250) << std::hex << s->pixel(px(178), py(40));
    // The top edge, away from the handles.
    const uint32_t edge = s->pixel(px(130), 55);
    EXPECT_LT(red(edge), 170) << std::hex << edge;
    EXPECT_GT(blue(edge), 220) << std::hex << edge;
    // A range: tinted at 30 per cent blue inside.
    select(TCellRange(1, 1, 2, 2));
    s = shot();
    const uint32_t in = s->pixel(px(178), py(40));
    EXPECT_NEAR(red(in), int(255 * 0.85), 4) << std::hex << in;
    EXPECT_EQ(blue(in), 255) << std::hex << in;
    // A formula range in green, over the selection's tint.
    view->setRangeToInsert(TCellRange(5, 0, 6, 0));
    view->selectionInvalidate();
    s = shot();
    const uint32_t g = s->pixel(px(60), py(5.5 * 27));
    EXPECT_GT(int((g >> 8) & 255), red(g) + 20) << std::hex << g;
    view->setRangeToInsert(TCellRange());
}

TEST_F(Overlay, CopyRangeMarchesOnTheClock)
{
    select(TCellRange(0, 0, 0, 0));
    shot();
    EXPECT_FALSE(overlay->redrawTimerRunning());
    m_controller.Model()->SetCopyRange(TCellRange(2, 1, 4, 2));
    view->selectionInvalidate();
    std::unique_ptr<pg::Context> first = shot();
    ASSERT_TRUE(overlay->redrawTimerRunning());
    EXPECT_FALSE(overlay->evenRedrawCycle());
    // Every 0.4 s the dashes shift by 5: the outline's pixels change, and
    // two ticks bring back the first picture.
    clock.advance(0.4);
    EXPECT_TRUE(overlay->evenRedrawCycle());
    EXPECT_TRUE(overlay->layer().needsDisplay());
    std::unique_ptr<pg::Context> second = shot();
    clock.advance(0.4);
    EXPECT_FALSE(overlay->evenRedrawCycle());
    std::unique_ptr<pg::Context> third = shot();
    int changed = 0, back = 0;
    for (int x = px(119); x < px(357); ++x)
    {
        const int y = py(54);
        changed += (first->pixel(x, y) != second->pixel(x, y));
        back += (first->pixel(x, y) != third->pixel(x, y));
    }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(back, 0);
    // Inside the copy range: the grey tint at 20 per cent.
    const uint32_t in = first->pixel(px(200), py(90));
    EXPECT_NEAR(red(in), int(255 * 0.88), 4) << std::hex << in;

    // Scrolled out of view, the timer goes on; the first drawing without a
    // copy range stops it.
    pan(2000, 3000);
    shot();
    EXPECT_TRUE(overlay->redrawTimerRunning());
    m_controller.Model()->ClearCopyRange();
    view->selectionInvalidate();
    shot();
    EXPECT_FALSE(overlay->redrawTimerRunning());
    // A copy range that is not on screen starts none.
    m_controller.Model()->SetCopyRange(TCellRange(2, 1, 4, 2));
    view->selectionInvalidate();
    shot();
    EXPECT_FALSE(overlay->redrawTimerRunning());
    pan(0, 0);
    shot();
    EXPECT_TRUE(overlay->redrawTimerRunning());
}

TEST_F(Overlay, HandlesFollowAndShrinkAway)
{
    std::vector<pf::Layer*> markers(4);
    view->dataContentView()->getMarkerLayers(markers);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(markers[i], &marker(i));
    EXPECT_EQ(marker(0).bounds().w, 26);
    // B2:C3: midpoints of its edges x 0.85, inside the overlay.
    select(TCellRange(1, 1, 2, 2));
    shot();
    const struct
    {
        double x, y;
    } at[] = {{202.3, 22.95}, {202.3, 68.85}, {101.15, 45.9}, {303.45, 45.9}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(marker(i).isHidden()) << i;
        EXPECT_NEAR(marker(i).position().x, at[i].x, 1e-3) << i;
        EXPECT_NEAR(marker(i).position().y, at[i].y, 1e-3) << i;
    }
    // Scrolled 60 points down: the top edge leaves the view; its handle
    // flattens upward and hides after 0.2 s. So do the side handles (too
    // little of the selection's height shows); the bottom one stays,
    // held 6.75 inside the edge.
    pan(0, 60);
    shot();
    ASSERT_TRUE(marker(0).animationForKey("suckAnimation"));
    const pg::Affine t = marker(0).transform();
    EXPECT_NEAR(t.a, 0.31, 1e-9);
    EXPECT_NEAR(t.d, 0.01, 1e-9);
    EXPECT_NEAR(t.ty, -6.75, 1e-9);
    EXPECT_EQ(t.tx, 0);
    EXPECT_TRUE(marker(2).animationForKey("suckAnimation"));
    EXPECT_FALSE(marker(1).animationForKey("suckAnimation"));
    EXPECT_NEAR(marker(1).position().y, 8.85, 1e-3);
    clock.advance(0.1);
    EXPECT_FALSE(marker(0).isHidden());
    clock.advance(0.15);
    EXPECT_TRUE(marker(0).isHidden());
    EXPECT_EQ(marker(0).transform().d, 1);
    EXPECT_TRUE(marker(2).isHidden());
    EXPECT_FALSE(marker(1).isHidden());
    // Back: shown at once.
    pan(0, 0);
    shot();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(marker(i).isHidden()) << i;
    // Scrolled back while shrinking: the animation is taken off and the
    // handle stays.
    pan(0, 60);
    shot();
    clock.advance(0.05);
    pan(0, 0);
    shot();
    EXPECT_FALSE(marker(0).animationForKey("suckAnimation"));
    EXPECT_EQ(marker(0).transform().d, 1);
    clock.advance(1);
    EXPECT_FALSE(marker(0).isHidden());
    // Whole columns or rows: all four go.
    for (const TCellRange& r : {TCellRange(0, 1, 65535, 2), TCellRange(3, 0, 4, 255)})
    {
        select(r);
        shot();
        clock.advance(0.3);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(marker(i).isHidden()) << i;
        select(TCellRange(1, 1, 2, 2));
        shot();
    }
    // The handles never animate a move.
    EXPECT_EQ(marker(0).actionForKey("position"), nullptr);
}

// An offset set at once (restored or scripted) moves the handles as a
// scroll does, with nothing drawn in between: put away when the selection
// is left behind, back in place when the offset returns.
TEST_F(Overlay, HandlesFollowAnOffsetSetAtOnce)
{
    select(TCellRange(1, 1, 2, 2));
    shot();
    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(marker(i).isHidden()) << i;
    view->setContentOffset(pg::Point{600, 900});
    clock.advance(0.3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(marker(i).isHidden()) << i;
    view->setContentOffset(pg::Point{0, 0});
    const struct
    {
        double x, y;
    } at[] = {{202.3, 22.95}, {202.3, 68.85}, {101.15, 45.9}, {303.45, 45.9}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(marker(i).isHidden()) << i;
        EXPECT_NEAR(marker(i).position().x, at[i].x, 1e-3) << i;
        EXPECT_NEAR(marker(i).position().y, at[i].y, 1e-3) << i;
    }
    // Scrolled so that only the bottom handle's edge stays in view: it
    // follows at once, 6.75 inside the top.
    view->setContentOffset(pg::Point{0, 60});
    EXPECT_NEAR(marker(1).position().y, 8.85, 1e-3);
}

// The screen in the states a picture shows best, against the references in
// gui/tests/data/snapshots (tools/imgdiff; ZV_UPDATE_SNAPSHOTS=1 rewrites
// them): the marquee's two phases and the handles put away after a scroll.
TEST_F(Overlay, PicturesMatchReferences)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const char* texts[][2] = {{"A1", "Item"}, {"B1", "Count"}, {"A2", "Apples"}, {"B2", "12"}, {"A3", "Pears"},
                              {"B3", "7"}};
    for (int i = 0; i < 6; ++i)
    {
        const int row = texts[i][0][1] - '1', col = texts[i][0][0] - 'A';
        m_controller.SetActiveCell(TCellRef(row, col), false);
        m_controller.SetSelectedRange(TCellRange(row, col, row, col));
        CsString text, error;
        text.append(texts[i][1]);
        ASSERT_TRUE(m_controller.Engine()->ChangeCellValue(text, error));
    }
    view->invalidate();
    const std::string dir = zvtest::makeTempDir("zv-overlay-png");
    std::vector<std::string> made;
    auto keep = [&](const char* name) {
        const std::string out = dir + "/" + name;
        ASSERT_TRUE(shot()->savePng(out));
        made.push_back(name);
    };
    select(TCellRange(1, 0, 2, 1));
    m_controller.Model()->SetCopyRange(TCellRange(0, 1, 2, 2));
    view->selectionInvalidate();
    keep("overlay-copy-0.png");
    clock.advance(0.4);
    keep("overlay-copy-1.png");
    m_controller.Model()->ClearCopyRange();
    select(TCellRange(1, 1, 3, 2));
    pan(0, 40);
    shot();
    clock.advance(0.3);
    view->selectionInvalidate();
    keep("overlay-handles-away.png");
    for (const std::string& name : made)
    {
        const std::string reference = ZV_SOURCE_DIR "/apps/spreadsheet/gui/tests/data/snapshots/" + name;
        if (std::getenv("ZV_UPDATE_SNAPSHOTS"))
        {
            std::ifstream in(dir + "/" + name, std::ios::binary);
            std::ofstream(reference, std::ios::binary) << in.rdbuf();
        }
        const std::string command =
            std::string(ZV_PYTHON) + " " ZV_SOURCE_DIR "/tools/imgdiff " + reference + " " + dir + "/" + name;
        EXPECT_EQ(0, std::system(command.c_str())) << name;
        // The marquee's phase shows along the copy range's top edge only:
        // there the other phase differs in a fifth of the pixels.
        if (name.compare(0, 12, "overlay-copy") == 0)
        {
            EXPECT_EQ(0, std::system((command + " --crop 150,30,340,35 --share 0.99").c_str())) << name;
        }
    }
}

} // namespace selection_overlay_test
