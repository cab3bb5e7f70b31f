// The sheet grid over a blank workbook: geometry tables, conversions, hit
// tests and visible ranges; the cell drawing record; the cell view's cache,
// overflow marks and drawing, probed pixel by pixel at the positions the
// drawing rules give.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/CellFacade.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/SheetDrawings.h"
#include "apps/spreadsheet/gui/sheet/DataContent/TColorContext.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/iTblFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfTextDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace grid_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

CsString cs(const char* text)
{
    CsString s;
    s.append(text);
    return s;
}

// A blank workbook under a controller, and a sheet view over it with its
// content view at the top left, W x H points at zoom 1.
class Grid : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        sheet().SetDefaultRowHeight(255);
        sheet().SetDefaultColumnWidth(1080);
        m_view = pf::make<SheetView>(&m_controller);
        m_view->setFrame(pg::Rect{0, 0, 400, 300});
        m_view->setZoomRate(1);
        m_view->setZoomRateFloat(1);
        m_view->CalcPixelsRatios();
        m_view->CalcGrid();
        m_view->setUpContent();
    }
    void TearDown() override
    {
        m_view.reset();
        m_controller.Reset();
        pf::RunLoop::main().runUntilIdle();
    }

    ISpreadSheet& sheet() { return *m_controller.Model()->ActiveSheet(); }
    EngineProxy& engine() { return *m_controller.Engine(); }
    DataContentTile& tile() { return *m_view->dataContentView()->contentTile(); }
    void type(int row, int col, const char* text)
    {
        select(row, col, row, col);
        CsString error;
        ASSERT_TRUE(engine().ChangeCellValue(cs(text), error));
    }
    void select(int top, int left, int bottom, int right)
    {
        m_controller.SetActiveCell(TCellRef(top, left), false);
        m_controller.SetSelectedRange(TCellRange(top, left, bottom, right));
    }
    void rowRun(int first, int last, int twips, bool hidden = false)
    {
        sheet().Rows().Set(first, last, TRowColInfo(twips, -1, 0, hidden));
    }
    void colRun(int first, int last, int twips, bool hidden = false)
    {
        sheet().Columns().Set(first, last, TRowColInfo(twips, -1, 0, hidden));
    }
    // One pass of the tile into a fresh bitmap of its size.
    std::unique_ptr<pg::Context> draw()
    {
        const pg::Rect b = tile().bounds();
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(b.w), int(b.h));
        c->translateCTM(0, b.h);
        c->scaleCTM(1, -1);
        pg::pushContext(c.get());
        tile().drawRect(b);
        pg::popContext();
        c->flush();
        return c;
    }
    void scrollTo(double x, double y)
    {
        m_view->contentScrollView()->setContentOffset(pg::Point{x, y});
        m_view->relocateContent(false);
    }

    pf::Ref<CommandList> m_list;
    TabulorDocument m_document;
    TabulorController m_controller;
    pf::Ref<SheetView> m_view;
};

// 0xAARRGGBB near the expected components (cairo rounds each channel).
::testing::AssertionResult near(uint32_t pixel, int r, int g, int b)
{
    const int pr = (pixel >> 16) & 255, pg_ = (pixel >> 8) & 255, pb = pixel & 255;
    if (std::abs(pr - r) <= 1 && std::abs(pg_ - g) <= 1 && std::abs(pb - b) <= 1)
        return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "%02X%02X%02X, expected %02X%02X%02X", pr, pg_, pb, r, g, b);
    return ::testing::AssertionFailure() << text;
}

const int kGrid[3] = {207, 214, 227}; // 0.81, 0.84, 0.89

TEST(GridUnits, ConversionsColoursAndNames)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pf::Ref<SheetView> view = pf::make<SheetView>(nullptr);
    const struct
    {
        uint16_t twips, pixels;
    } conversions[] = {{8, 0}, {9, 1}, {255, 28}, {290, 32}, {400, 44}, {30, 3}, {65535, 7281}};
    for (const auto& c : conversions)
        EXPECT_EQ(c.pixels, view->TwipsToPixels(c.twips)) << c.twips;
    EXPECT_EQ(32.0f, view->fixedRowSize());
    EXPECT_EQ(44.0f, view->fixedColSize());
    EXPECT_EQ(1440, view->PixelsToTwips(160));
    EXPECT_EQ(54, view->PixelsToTwips(6));
    EXPECT_EQ(160, view->PointsToPixels(72));
    EXPECT_EQ(72, view->PixelsToPoints(160));
    EXPECT_EQ(0, view->PixelsToChars(100)); // no "0" width yet
    view->zeroWidth = 10;
    EXPECT_EQ(10, view->CharsToPixels(256));
    EXPECT_EQ(256, view->PixelsToChars(10));

    const struct
    {
        unsigned short n;
        const char* name;
    } names[] = {{0, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}};
    for (const auto& n : names)
        EXPECT_EQ(n.name, SheetView::GetColName(n.n)) << n.n;

    ASSERT_NE(nullptr, view->GetColor(0));
    EXPECT_EQ(1.0, view->GetColor(0)->r);
    EXPECT_FLOAT_EQ(0.81f, float(view->GetColor(3)->r));
    EXPECT_FLOAT_EQ(0.54f, float(view->GetColor(5)->g));
    EXPECT_FLOAT_EQ(0.3f, float(view->GetColor(15)->a));
    EXPECT_FLOAT_EQ(0.7f, float(view->GetColor(22)->g));
    EXPECT_EQ(nullptr, view->GetColor(23));
    view->ClearColors();
    EXPECT_EQ(nullptr, view->GetColor(0));

    pf::Ref<BaseSheetView> bare = pf::make<BaseSheetView>();
    try
    {
        bare->model();
        FAIL() << "a bare base view has no model";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1004, e.m_code);
    }
    EXPECT_EQ(0.85f, bare->zoomRate());
    EXPECT_EQ(0.85f, bare->zoomRateFloat());

    // Model colours: red in the low byte, each component / 255.
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(2, 1);
    CGContextSetTColorFillColor(c.get(), 0x00336699u, 1);
    c->fillRect(pg::Rect{0, 0, 1, 1});
    CGContextSetTColorStrokeColor(c.get(), 0x00FFFFFFu, 1);
    c->flush();
    EXPECT_TRUE(near(c->pixel(0, 0), 0x99, 0x66, 0x33));
}

TEST_F(Grid, PositionTables)
{
    // Font 0 (Arial 10, 200 twips) measured at 20: "0" is 0.556 em and " "
    // 0.278 em in its metric-compatible face, truncated.
    EXPECT_EQ(160, m_view->logPixelsY);
    EXPECT_EQ(11, m_view->zeroWidth);
    EXPECT_EQ(5, m_view->spaceWidth);
    EXPECT_EQ(28, m_view->defaultRowSize);
    EXPECT_EQ(120, m_view->defaultColSize);
    // Row 1 of 450 twips (50 pixels), row 2 of 0, row 3 hidden, row 5
    // defaulted by a negative size, row 70 the last run.
    rowRun(1, 1, 450);
    rowRun(2, 2, 0);
    rowRun(3, 3, 600, true);
    rowRun(5, 5, -1);
    rowRun(70, 70, 900);
    m_view->CalcRowsPositions();
    ASSERT_EQ(72u, m_view->rowPosition.size()); // entries 0 to 71
    const uint32_t expected[] = {0, 27, 76, 76, 76, 103, 130};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], m_view->rowPosition[size_t(i)]) << i;
    EXPECT_EQ(m_view->rowPosition[70] + 99, m_view->RowPos(71));
    EXPECT_EQ(m_view->RowPos(71) + 27u * 10, m_view->RowPos(81)); // extrapolated
    EXPECT_EQ(m_view->RowPos(65536), uint32_t(m_view->GetRowPosition(65536, pg::Rect{})));
    EXPECT_EQ(-24.0f, m_view->GetRowPosition(0, pg::Rect{0, 24, 0, 0}));
    // Hit tests: the boundary line belongs to the upper row; the hidden
    // rows 2 and 3 are never answered.
    const struct
    {
        int v, row;
    } hits[] = {{-5, 0}, {0, 0}, {27, 0}, {28, 1}, {76, 1}, {77, 4}, {103, 4}, {104, 5}};
    for (const auto& h : hits)
        EXPECT_EQ(h.row, m_view->GetRowNumber(h.v)) << h.v;
    EXPECT_EQ(255, m_view->GetColNumber(1000000));

    // A partial rebuild asks only the changed block: row 4 changes in the
    // engine, rows past the block keep their old heights.
    rowRun(4, 4, 900);
    rowRun(6, 6, 900);
    m_view->CalcRowsPositions(4, 4);
    EXPECT_EQ(76u + 99u, m_view->rowPosition[5]);
    EXPECT_EQ(m_view->rowPosition[5] + 27u, m_view->rowPosition[6]);
    EXPECT_EQ(m_view->rowPosition[6] + 27u, m_view->rowPosition[7]); // row 6's old height
    m_view->CalcRowsPositions(6, 6);
    EXPECT_EQ(m_view->rowPosition[6] + 99u, m_view->rowPosition[7]);
    // A start past the table starts at its last entry.
    m_view->CalcRowsPositions(60000, 65535);
    EXPECT_EQ(72u, m_view->rowPosition.size());

    // Columns recompute from the first changed one on.
    colRun(0, 0, 900);
    colRun(2, 2, 0, false);
    colRun(3, 3, 900, true);
    m_view->CalcColsPositions();
    ASSERT_EQ(5u, m_view->colPosition.size());
    const uint32_t cols[] = {0, 99, 218, 218, 218};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cols[i], m_view->colPosition[size_t(i)]) << i;
    colRun(1, 1, 1800);
    m_view->CalcColsPositions(1);
    EXPECT_EQ(99u + 199u, m_view->colPosition[2]);
    EXPECT_EQ(0, m_view->GetColNumber(0));
    EXPECT_EQ(1, m_view->GetColNumber(218));
    EXPECT_EQ(4, m_view->GetColNumber(299));
}

TEST_F(Grid, RectanglesAndVisibleRanges)
{
    const pg::Rect origin{};
    const pg::Rect cell = m_view->GetCellRect(TCellRef(2, 1), pg::Rect{10, 20, 0, 0});
    EXPECT_EQ(119 - 10, cell.x);
    EXPECT_EQ(54 - 20, cell.y);
    EXPECT_EQ(119, cell.w);
    EXPECT_EQ(27, cell.h);
    // Whole columns end at the bottom of row 65,536, whole rows at the right
    // of column IV, as ranges that stop short of the sheet's edge do.
    const pg::Rect columns = m_view->GetCellsRect(TCellRange(0, 1, 65535, 2), origin);
    EXPECT_EQ(double(m_view->RowPos(65536)), columns.h);
    EXPECT_EQ(238, columns.w);
    const pg::Rect rows = m_view->GetCellsRect(TCellRange(3, 0, 4, 255), origin);
    EXPECT_EQ(double(m_view->ColPos(256)), rows.w);
    EXPECT_EQ(54, rows.h);
    const pg::Rect toTheEdge = m_view->GetCellsRect(TCellRange(3, 2, 3, 255), origin);
    EXPECT_EQ(double(m_view->ColPos(256) - m_view->ColPos(2)), toTheEdge.w);

    const struct
    {
        pg::Rect r;
        int top, left, bottom, right;
    } ranges[] = {
        {{0, 0, 400, 300}, 0, 0, 11, 3},
        // A cell whose far edge lies on the area's near edge is included.
        {{119, 27, 119, 27}, 0, 0, 1, 1},
        {{120, 28, 118, 26}, 1, 1, 1, 1},
        // Capped at the last column and row.
        {{double(m_view->ColPos(250)), double(m_view->RowPos(65530)), 5000, 5000}, 65529, 249, 65535, 255},
        {{double(m_view->ColPos(250)) + 1, double(m_view->RowPos(65530)) + 1, 5000, 5000}, 65530, 250, 65535, 255},
        {{1e7, 1e8, 10, 10}, 65535, 255, 65535, 255},
    };
    for (const auto& c : ranges)
    {
        const TCellRange v = m_view->CalcVisibleRange(c.r);
        EXPECT_EQ(c.top, v.topLeft.row) << c.r.x << "," << c.r.y;
        EXPECT_EQ(c.left, v.topLeft.col) << c.r.x << "," << c.r.y;
        EXPECT_EQ(c.bottom, v.bottomRight.row) << c.r.x << "," << c.r.y;
        EXPECT_EQ(c.right, v.bottomRight.col) << c.r.x << "," << c.r.y;
    }
    EXPECT_EQ(-1, m_view->GetTextRange(1, 2).topLeft.row);
    m_view->contentScrollView()->setContentOffset(pg::Point{119 * 3 + 5, 27 * 40 + 1});
    EXPECT_EQ(40, m_view->GetTopLeftCell().row);
    EXPECT_EQ(3, m_view->GetTopLeftCell().col);
    // A cell whose corner lies at the grid's corner is the top-left one, not
    // the one before it that ends there.
    m_view->contentScrollView()->setContentOffset(pg::Point{119 * 3, 27 * 40});
    EXPECT_EQ(40, m_view->GetTopLeftCell().row);
    EXPECT_EQ(3, m_view->GetTopLeftCell().col);
}

TEST_F(Grid, SixtyFiveThousandCustomRows)
{
    rowRun(0, 65535, 135); // 15 pixels each
    m_view->CalcGrid();
    ASSERT_EQ(65537u, m_view->rowPosition.size());
    EXPECT_EQ(65536u * 14u, m_view->RowPos(65536));
    EXPECT_EQ(65535, m_view->GetRowNumber(1000000));
    const TCellRange v = m_view->CalcVisibleRange(pg::Rect{0, 65536.0 * 14 - 30, 100, 500});
    EXPECT_EQ(65535, v.bottomRight.row);
    m_view->contentScrollView()->setContentOffset(pg::Point{0, 65530.0 * 14});
    m_view->relocateContent(true);
    draw();
    EXPECT_EQ(65535, tile().maxRowNumber());
}

// A record made by hand and prepared for a cell of the sheet.
struct Record
{
    const char* text;
    bool number, date, wrap;
    int horAlign, verAlign;
};

TEST_F(Grid, CellRecords)
{
    rowRun(3, 3, 900); // 100 pixels, taller than the default 28
    colRun(1, 1, 270); // 30 pixels: a cell 29 wide, inner width 23
    m_view->CalcGrid();
    const pg::Rect origin{};
    auto make = [&](const Record& r, int row, int col) {
        std::unique_ptr<CellFacade> f(new CellFacade());
        if (r.text)
            f->text = new CsString(cs(r.text));
        f->isDefault = false;
        f->isNumber = r.number;
        f->cannotShowDate = r.date;
        f->wrapText = r.wrap;
        f->horAlign = r.horAlign;
        f->verAlign = r.verAlign;
        f->Init(m_view.get(), origin, static_cast<unsigned short>(row), static_cast<unsigned short>(col));
        return f;
    };
    // No text: a rectangle and nothing else.
    std::unique_ptr<CellFacade> empty = make(Record{"", false, false, false, 0, 0}, 0, 0);
    EXPECT_EQ(119, empty->cellRect.w); // neighbours share the boundary pixel
    EXPECT_TRUE(empty->font.isNull());
    EXPECT_TRUE(empty->textString.empty());

    // Alignments and the inset of 3 pixels.
    const struct
    {
        int horAlign;
        int32_t alignment;
    } aligns[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {7, 0}};
    for (const auto& a : aligns)
    {
        std::unique_ptr<CellFacade> f = make(Record{"ab", false, false, false, a.horAlign, 2}, 0, 2);
        EXPECT_EQ(a.alignment, f->textAlignment) << a.horAlign;
        EXPECT_EQ(CellFacade::kClip, f->lineBreakMode);
        EXPECT_EQ(f->cellRect.x + 3, f->innerRect.x);
        EXPECT_EQ(f->cellRect.w - 6, f->innerRect.w);
        const double w = f->textRect.w;
        const double x = a.alignment == 0   ? f->innerRect.x
                         : a.alignment == 1 ? f->innerRect.x + f->innerRect.w * 0.5 - w * 0.5
                                            : f->innerRect.x + f->innerRect.w - w;
        EXPECT_DOUBLE_EQ(x, f->textRect.x) << a.horAlign;
        EXPECT_EQ(22, f->font.pointSize()); // 200 twips in sheet pixels
    }

    // Numbers too wide, or dates that cannot show, become centred "#"s
    // filling the inner width.
    std::unique_ptr<CellFacade> wide = make(Record{"123456789", true, false, false, 3, 0}, 0, 1);
    const double hash = pf::TextDrawing::width(u"#", wide->font);
    ASSERT_GT(hash, 0);
    EXPECT_EQ(std::u16string(size_t(std::floor(23 / hash)), u'#'), wide->textString);
    EXPECT_EQ(23, wide->textRect.w);
    EXPECT_EQ(CellFacade::kAlignCentre, wide->textAlignment);
    std::unique_ptr<CellFacade> date = make(Record{"-1", true, true, false, 3, 0}, 0, 2);
    EXPECT_EQ(std::u16string::npos, date->textString.find_first_not_of(u'#'));
    EXPECT_FALSE(date->textString.empty());
    std::unique_ptr<CellFacade> fits = make(Record{"7", true, false, false, 3, 0}, 0, 2);
    EXPECT_EQ(u"7", fits->textString);
    // A General number too wide for its cell is written shorter, as
    // spreadsheets write it, before it gives way to "#"s: places that fit,
    // or a scientific form. A number under another format still fills with
    // "#"s.
    colRun(1, 1, 1260); // 140 pixels
    m_view->CalcGrid();
    const struct
    {
        const char* shown;
        double value;
        const char* holds;
    } generals[] = {
        {"0.333333333333333", 1.0 / 3, "0.333"},
        {"12345.6789012346", 12345.67890123457, "12345.6"},
        {"123456789012345", 123456789012345.0, "E+14"},
        {"0.0000000000012345", 1.2345e-12, "E-12"},
        {"-0.000123456789", -0.000123456789, "-0.000123"},
    };
    for (const auto& g : generals)
    {
        std::unique_ptr<CellFacade> f(new CellFacade());
        f->text = new CsString(cs(g.shown));
        f->isDefault = false;
        f->isNumber = f->isGeneral = true;
        f->number = g.value;
        f->horAlign = 3;
        f->Init(m_view.get(), origin, 0, 1);
        const std::string shown(f->textString.begin(), f->textString.end());
        EXPECT_NE(std::string::npos, shown.find(g.holds)) << g.shown << " shown as " << shown;
        EXPECT_LE(f->textRect.w, f->innerRect.w) << shown;
        EXPECT_NEAR(g.value, std::strtod(shown.c_str(), nullptr), std::fabs(g.value) * 1e-3) << shown;
    }
    std::unique_ptr<CellFacade> formatted = make(Record{"0.333333333333333", true, false, false, 3, 0}, 0, 1);
    EXPECT_EQ(std::u16string::npos, formatted->textString.find_first_not_of(u'#'));
    colRun(1, 1, 45); // 5 pixels: inner width -2, no "#" fits
    m_view->CalcGrid();
    std::unique_ptr<CellFacade> tiny = make(Record{"5", true, false, false, 3, 0}, 0, 1);
    EXPECT_TRUE(tiny->textString.empty());
    colRun(1, 1, 270);
    m_view->CalcGrid();

    // Wrapped text breaks between words; a word wider than the cell alone
    // breaks inside, within the inner width.
    const std::u16string sentence = u"Wrapped text that is long enough to need several lines";
    std::unique_ptr<CellFacade> words =
        make(Record{"Wrapped text that is long enough to need several lines", false, false, true, 0, 2}, 3, 0);
    EXPECT_EQ(CellFacade::kWordWrap, words->lineBreakMode);
    const std::vector<std::u16string> lines = words->drawnLines();
    std::u16string joined;
    for (const std::u16string& l : lines)
        joined += (joined.empty() ? u"" : u" ") + l;
    EXPECT_GT(lines.size(), 2u);
    EXPECT_EQ(sentence, joined);
    std::unique_ptr<CellFacade> wrapped = make(Record{"abcdefghijklmnopqrstuvwxyz", false, false, true, 0, 2}, 3, 1);
    EXPECT_LE(wrapped->textRect.w, wrapped->innerRect.w);
    EXPECT_GT(wrapped->textRect.h, wrapped->font.lineHeight() * 3);

    // Vertical placement only in a row taller than the default.
    const struct
    {
        int verAlign, row;
        double offset; // of the text's top below the inner rectangle's top
    } places[] = {{2, 3, 0}, {5, 3, 0}, {1, 3, 0.5}, {0, 3, 1}, {0, 0, 0}, {1, 0, 0}};
    for (const auto& p : places)
    {
        std::unique_ptr<CellFacade> f = make(Record{"x", false, false, false, 0, p.verAlign}, p.row, 2);
        const double top = f->cellRect.y + 3, room = f->cellRect.h - 6 - f->textRect.h;
        EXPECT_DOUBLE_EQ(top + room * p.offset, f->textRect.y) << p.verAlign << " row " << p.row;
    }

    // Moving keeps the content and shifts the three rectangles.
    std::unique_ptr<CellFacade> moved = make(Record{"moved", false, false, false, 3, 2}, 3, 2);
    const pg::Rect text = moved->textRect, inner = moved->innerRect;
    moved->ReInit(m_view.get(), pg::Rect{10, -20, 0, 0}, 3, 2);
    EXPECT_EQ(text.x - 10, moved->textRect.x);
    EXPECT_EQ(inner.y + 20, moved->innerRect.y);
    EXPECT_EQ(text.w, moved->textRect.w);
    EXPECT_EQ(u"moved", moved->textString);
}

TEST_F(Grid, GridlinesFillsAndBorders)
{
    select(1, 1, 1, 1);
    engine().SetCellColor(0x000000FFu); // red
    select(0, 0, 0, 0);
    engine().SetCellColor(0x0000FF00u); // green
    select(2, 2, 2, 2);
    engine().SetCellColor(0x00FFFFFFu); // white: no fill
    m_view->invalidateCache();
    std::unique_ptr<pg::Context> c = draw();
    // Gridlines at floor(edge) + 0.5: pixel 119 (column B's left edge) and
    // 27 (row 1's top edge), none at the top of row 0 or left of column 0.
    EXPECT_TRUE(near(c->pixel(300, 27), kGrid[0], kGrid[1], kGrid[2]));
    EXPECT_TRUE(near(c->pixel(119 * 3, 200), kGrid[0], kGrid[1], kGrid[2]));
    EXPECT_TRUE(near(c->pixel(300, 0), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(0, 150), 255, 255, 255));
    // Fills: inside, and covering the gridlines of their own top and left.
    EXPECT_TRUE(near(c->pixel(150, 40), 255, 0, 0));
    EXPECT_TRUE(near(c->pixel(119, 40), 255, 0, 0));
    EXPECT_TRUE(near(c->pixel(150, 27), 255, 0, 0));
    EXPECT_TRUE(near(c->pixel(60, 0), 0, 255, 0)); // row 0 reaches one pixel further up
    EXPECT_TRUE(near(c->pixel(0, 10), 0, 255, 0));
    EXPECT_TRUE(near(c->pixel(260, 60), 255, 255, 255)); // white shows the background
    EXPECT_TRUE(near(c->pixel(238, 60), kGrid[0], kGrid[1], kGrid[2]));

    // At zoom 0.85 column B's left edge (119) lies on device pixel
    // floor(0.85 x 119) = 101, row 1's top (27) on floor(22.95) = 22.
    m_view->setZoomRate(0.85f);
    m_view->setZoomRateFloat(0.85f);
    m_view->invalidateCache();
    std::unique_ptr<pg::Context> zoomed = draw();
    EXPECT_TRUE(near(zoomed->pixel(101, 200), kGrid[0], kGrid[1], kGrid[2]));
    EXPECT_TRUE(near(zoomed->pixel(102, 200), 255, 255, 255));
    EXPECT_TRUE(near(zoomed->pixel(300, 22), kGrid[0], kGrid[1], kGrid[2]));
    EXPECT_TRUE(near(zoomed->pixel(300, 23), 255, 255, 255));
    EXPECT_TRUE(near(zoomed->pixel(130, 30), 255, 0, 0)); // B2's fill
    m_view->setZoomRate(1);
    m_view->setZoomRateFloat(1);

    // Every line style is drawn: solid ones (thin, medium, thick, hair) along
    // the whole edge, dashed and dotted ones in part, a double line as two
    // one-pixel lines with a white pixel between; none (0) is not drawn.
    const struct
    {
        int style, weight;
        int minDark, maxDark; // dark pixels of the 80 along x = 130..209
        bool twoLines;
    } borders[] = {{1, 1, 80, 80, false}, {2, 2, 80, 80, false}, {5, 3, 80, 80, false}, {7, 1, 80, 80, false},
                   {3, 1, 50, 70, false}, {4, 1, 30, 50, false}, {8, 1, 50, 70, false}, {9, 1, 40, 65, false},
                   {11, 1, 40, 65, false}, {13, 1, 50, 75, false}, {6, 1, 80, 80, true},  {0, 0, 0, 0, false}};
    for (const auto& b : borders)
    {
        std::unique_ptr<pg::Context> ctx = pg::Context::createBitmap(300, 100);
        ctx->translateCTM(0, 100);
        ctx->scaleCTM(1, -1);
        ctx->setFillColor(pg::Rgba{1, 1, 1, 1});
        ctx->fillRect(pg::Rect{0, 0, 300, 100});
        CellFacade cell;
        cell.isDefault = false;
        cell.bottomBorder.style = cell.topBorder.style = b.style;
        cell.bottomBorder.weight = cell.topBorder.weight = uint8_t(b.weight);
        cell.bottomBorder.color = cell.topBorder.color = 0x00000000u;
        tile().drawCell(*ctx, pg::Rect{}, cell, 1, 1, false, true, false);
        ctx->flush();
        // Row 1 spans 27..54: the top line at 27 - 1 + odd, the bottom at
        // 54 - 1 + odd, each weight pixels wide.
        const int topY = (b.weight == 2 ? 25 : 26) + (b.weight == 3 ? 1 : 0);
        auto dark = [&](int y) {
            int n = 0;
            for (int x = 130; x < 210; ++x)
                n += near(ctx->pixel(x, y), 0, 0, 0) ? 1 : 0;
            return n;
        };
        EXPECT_GE(dark(topY), b.minDark) << b.style;
        EXPECT_LE(dark(topY), b.maxDark) << b.style;
        EXPECT_GE(dark(53), b.minDark) << b.style;
        EXPECT_LE(dark(53), b.maxDark) << b.style;
        // One-pixel lines (at 26 and 53): a double line's second stroke lies
        // two pixels inside the cell, with a white pixel between.
        if (b.weight <= 1)
        {
            EXPECT_EQ(0, dark(27) + dark(52)) << b.style;
            EXPECT_EQ(b.twoLines ? 80 : 0, dark(28)) << b.style;
            EXPECT_EQ(b.twoLines ? 80 : 0, dark(51)) << b.style;
        }
        EXPECT_TRUE(near(ctx->pixel(170, 40), 255, 255, 255)) << b.style;
    }
}

TEST_F(Grid, OverflowMarksAndDrawing)
{
    // Row 0: a long left-aligned text in A1, B1 empty, C1 filled: it runs
    // through B1 and stops at C1. Row 1: a right-aligned text in D2 running
    // left through C2; B2 gets text from A2 (left) and from D2 (right).
    type(0, 0, "a long text running over its neighbour");
    type(0, 2, "c");
    type(1, 0, "left text across B and more");
    type(1, 3, "right text across B and C");
    select(1, 3, 1, 3);
    engine().SetAlignment(TCellFormat::EHorRight, TCellFormat::EVerBottom, false);
    // Row 2: wrapped text never overflows.
    type(2, 0, "wrapped text that is long enough");
    select(2, 0, 2, 0);
    engine().SetAlignment(TCellFormat::EHorLeft, TCellFormat::EVerBottom, true);
    m_view->invalidateCache();
    std::vector<std::string> texts;
    tile().setDrawListener([&](const DataContentTile::DrawnItem& item) {
        if (item.isText)
            texts.push_back(std::to_string(item.sourceRow) + "," + std::to_string(item.sourceCol) + ">" +
                            std::to_string(item.row) + "," + std::to_string(item.col));
    });
    std::unique_ptr<pg::Context> c = draw();
    const CellFacade* a1 = tile().cachedCell(0, 0);
    const CellFacade* b1 = tile().cachedCell(0, 1);
    const CellFacade* c1 = tile().cachedCell(0, 2);
    ASSERT_TRUE(a1 && b1 && c1);
    EXPECT_EQ(CellFacade::kOverlapRight, a1->overlapFlags);
    EXPECT_EQ(a1, a1->rightSource);
    EXPECT_EQ(CellFacade::kOverlapLeft | CellFacade::kOverlapRight, b1->overlapFlags);
    EXPECT_EQ(a1, b1->leftSource);
    EXPECT_EQ(0, c1->overlapFlags);
    // The gridline between A1 and B1 is covered by the white strip (below
    // the text's line), the one between B1 and C1 is not.
    EXPECT_TRUE(near(c->pixel(119, 24), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(238, 24), kGrid[0], kGrid[1], kGrid[2]));

    const CellFacade* b2 = tile().cachedCell(1, 1);
    const CellFacade* c2 = tile().cachedCell(1, 2);
    const CellFacade* d2 = tile().cachedCell(1, 3);
    ASSERT_TRUE(b2 && c2 && d2);
    EXPECT_EQ(d2, d2->leftSource);
    EXPECT_EQ(d2, c2->rightSource);
    EXPECT_EQ(d2, b2->rightSource);
    EXPECT_EQ(tile().cachedCell(1, 0), b2->leftSource);

    const CellFacade* a3 = tile().cachedCell(2, 0);
    ASSERT_TRUE(a3);
    EXPECT_EQ(0, a3->overlapFlags);
    EXPECT_EQ(0, tile().cachedCell(2, 1)->overlapFlags);

    // B2 draws the right source first, then the left one.
    // A2's text reaches C2 as well: C2 too draws D2's text, then A2's.
    const std::vector<std::string> expected = {"0,0>0,0", "0,0>0,1", "0,2>0,2", "1,0>1,0", "1,3>1,1",
                                               "1,0>1,1", "1,3>1,2", "1,0>1,2", "1,3>1,3", "2,0>2,0"};
    EXPECT_EQ(expected, texts);

    // Text from left of the cached range reaches the first cached column.
    texts.clear();
    scrollTo(120, 0);
    draw();
    EXPECT_EQ(1, tile().minColNumber());
    const CellFacade* b1again = tile().cachedCell(0, 1);
    ASSERT_TRUE(b1again && b1again->leftSource);
    EXPECT_EQ(0, b1again->leftSource->col);
    EXPECT_EQ("0,0>0,1", texts.front());
}

TEST_F(Grid, CacheFollowsScrollingAndRelocation)
{
    for (int r = 0; r < 40; ++r)
        for (int col = 0; col < 3; ++col)
            type(r, col, "v");
    m_view->invalidateCache();
    const uint64_t before = tile().requestCount();
    draw();
    // 400 x 300 points at zoom 1: columns 0-3, rows 0-11.
    EXPECT_EQ(before + 4 * 12, tile().requestCount());
    EXPECT_EQ(11, tile().maxRowNumber());
    // The same area again asks nothing.
    draw();
    EXPECT_EQ(before + 48, tile().requestCount());
    // A scroll by one row asks one row of cells and none for those that stay.
    scrollTo(0, 28);
    EXPECT_EQ(28, m_view->dataContentView()->offsetY());
    draw();
    EXPECT_EQ(before + 48 + 4, tile().requestCount());
    EXPECT_EQ(1, tile().minRowNumber());
    EXPECT_EQ(12, tile().maxRowNumber());
    EXPECT_EQ(1, tile().cachedCell(1, 0)->row);
    // Back up one row and left-right: records only at the edges.
    scrollTo(0, 0);
    draw();
    EXPECT_EQ(before + 48 + 8, tile().requestCount());
    scrollTo(120, 0);
    draw();
    EXPECT_EQ(before + 48 + 8 + 12, tile().requestCount());
    // A jump past the cache builds it anew.
    scrollTo(0, 27 * 100 + 1);
    draw();
    EXPECT_EQ(before + 48 + 8 + 12 + 48, tile().requestCount());
    // Emptied by invalidation.
    m_view->invalidateCache();
    EXPECT_TRUE(tile().cacheEmpty());

    // Relocation: the same whole point does nothing unless all; negatives
    // clamp to 0.
    DataContentView& content = *m_view->dataContentView();
    content.relocateInvalidateAll(pg::Point{30.7, 40.2}, false);
    EXPECT_EQ(30, content.offsetX());
    EXPECT_EQ(40, content.offsetY());
    EXPECT_EQ(30, content.frame().x);
    content.setFrame(pg::Rect{0, 0, 400, 300});
    content.relocateInvalidateAll(pg::Point{30.2, 40.9}, false);
    EXPECT_EQ(0, content.frame().x); // not moved
    content.relocateInvalidateAll(pg::Point{30.2, 40.9}, true);
    EXPECT_EQ(30, content.frame().x);
    content.relocateInvalidateAll(pg::Point{-5, -7}, false);
    EXPECT_EQ(0, content.offsetX());
    EXPECT_EQ(0, content.offsetY());
}

TEST_F(Grid, OneCellRangeIsRebuiltEachPass)
{
    type(0, 0, "x");
    pf::Ref<SheetView> small = pf::make<SheetView>(&m_controller);
    small->setFrame(pg::Rect{0, 0, 50, 20});
    small->setZoomRate(1);
    small->setZoomRateFloat(1);
    small->CalcGrid();
    small->setUpContent();
    small->relocateContent(true);
    DataContentTile& t = *small->dataContentView()->contentTile();
    for (int pass = 1; pass <= 3; ++pass)
    {
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(50, 20);
        c->translateCTM(0, 20);
        c->scaleCTM(1, -1);
        pg::pushContext(c.get());
        t.drawRect(t.bounds());
        pg::popContext();
        EXPECT_EQ(uint64_t(pass), t.requestCount());
        ASSERT_NE(nullptr, t.cachedCell(0, 0));
        EXPECT_EQ(u"x", t.cachedCell(0, 0)->textString);
    }
}

TEST_F(Grid, DamagedFormatIndexAndWorkLock)
{
    // A stored cell whose format index lies past the table keeps the
    // record's defaults and draws.
    TCell cell(0, 1);
    cell.formatIndex = 3000;
    sheet().SetCellL(cell);
    type(0, 0, "text");
    m_view->invalidateCache();
    draw();
    ASSERT_NE(nullptr, tile().cachedCell(0, 1));
    EXPECT_EQ(0x00FFFFFFu, tile().cachedCell(0, 1)->fillColor);

    // While an edit on another thread holds the work lock the pass is put
    // off: nothing read, a redraw posted.
    m_view->invalidateCache();
    const uint64_t asked = tile().requestCount();
    pf::ConditionLock held(0);
    std::thread editor([&] {
        m_document.WorkLock().lock();
        held.lock();
        held.unlockWithCondition(1);
        held.lockWhenCondition(2);
        held.unlock();
        m_document.WorkLock().unlock();
    });
    held.lockWhenCondition(1);
    held.unlock();
    draw();
    EXPECT_EQ(asked, tile().requestCount());
    EXPECT_EQ(1u, tile().postponedPasses());
    held.lock();
    held.unlockWithCondition(2);
    editor.join();
    draw();
    EXPECT_GT(tile().requestCount(), asked);
}

// A workbook's default row height and column width reach the geometry: the
// .xlsx "sheetFormatPr" (12.8 points, 11.535 characters of Arial 10's
// 111-twip digit as LibreOffice writes them: 1280 twips) gives rows of 28
// pixels and columns of 142, as the .xls made from the same source does.
// A merged area is drawn as one cell: no gridlines inside it, the top-left
// cell's fill over the whole area, its text placed in the whole area (even
// with the top-left cell scrolled away), and a neighbour's overflowing text
// stops at it.
TEST_F(Grid, MergedAreasDrawAsOneCell)
{
    auto merge = [&](int top, int left, int bottom, int right) {
        TSheetArea a;
        a.firstRow = top;
        a.lastRow = bottom;
        a.firstColumn = left;
        a.lastColumn = right;
        sheet().Features().merges.push_back(a);
    };
    merge(1, 1, 2, 2); // B2:C3
    merge(5, 1, 5, 2); // B6:C6, empty
    merge(7, 3, 7, 3); // one cell: no merge
    // A damaged area (corners swapped, past the sheet's edge) is taken in
    // order and within the sheet.
    merge(9, 300, 8, 254);
    type(1, 1, "merged");
    select(1, 1, 1, 1);
    engine().SetAlignment(TCellFormat::EHorCentre, TCellFormat::EVerBottom, false);
    engine().SetCellColor(0x000000FFu); // red
    type(5, 0, "a long text that would run over B6 and C6");
    m_view->invalidateCache();
    std::vector<DataContentTile::DrawnItem> texts;
    tile().setDrawListener([&](const DataContentTile::DrawnItem& item) {
        if (item.isText)
            texts.push_back(item);
    });
    std::unique_ptr<pg::Context> c = draw();
    // B2:C3 spans x 119..357, y 27..81: red inside, over the gridlines
    // between B and C (238) and between rows 2 and 3 (54).
    for (const auto& p : {pg::Point{150, 40}, pg::Point{238, 40}, pg::Point{300, 70}, pg::Point{150, 54},
                          pg::Point{238, 54}})
        EXPECT_TRUE(near(c->pixel(int(p.x), int(p.y)), 255, 0, 0)) << p.x << "," << p.y;
    // The gridlines outside it stay: below it (81) and right of it (357).
    EXPECT_TRUE(near(c->pixel(200, 81), kGrid[0], kGrid[1], kGrid[2]));
    EXPECT_TRUE(near(c->pixel(357, 100), kGrid[0], kGrid[1], kGrid[2]));
    // B6:C6 hides its inner gridline too (white there).
    EXPECT_TRUE(near(c->pixel(238, 145), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(238, 170), kGrid[0], kGrid[1], kGrid[2]));

    auto textOf = [&](int row, int col) -> const DataContentTile::DrawnItem* {
        for (const auto& t : texts)
            if (t.sourceRow == row && t.sourceCol == col)
                return &t;
        return nullptr;
    };
    // The text, centred across B2:C3 and at the bottom of its two rows.
    const DataContentTile::DrawnItem* m = textOf(1, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(238, m->rect.x + m->rect.w / 2, 2);
    EXPECT_GT(m->rect.y + m->rect.h, 70);
    // A6's text stays in A6.
    for (const auto& t : texts)
        if (t.sourceRow == 5)
            EXPECT_EQ(0, t.col) << t.col;
    ASSERT_NE(tile().cachedCell(5, 1), nullptr);
    EXPECT_EQ(0, tile().cachedCell(5, 1)->overlapFlags);
    EXPECT_EQ(0, tile().cachedCell(5, 3)->overlapFlags);
    // A record for each area in view; the one-cell area is none, the
    // damaged one is IU9:IV10.
    EXPECT_EQ(2u, tile().mergedRecords().size());
    EXPECT_EQ(TCellRange(7, 3, 7, 3), BaseSheetView::MergedAreaAt(&sheet(), TCellRef(7, 3)));
    EXPECT_EQ(TCellRange(8, 254, 9, 255), BaseSheetView::MergedAreaAt(&sheet(), TCellRef(8, 255)));

    // Column B scrolled out of view: the area is still drawn from B2's
    // record, its fill and text over what shows of column C.
    texts.clear();
    scrollTo(240, 0);
    std::unique_ptr<pg::Context> scrolled = draw();
    EXPECT_EQ(2, tile().minColNumber());
    EXPECT_TRUE(near(scrolled->pixel(60, 40), 255, 0, 0));
    EXPECT_TRUE(near(scrolled->pixel(60, 70), 255, 0, 0));
    ASSERT_NE(textOf(1, 1), nullptr);
    EXPECT_NEAR(238 - 240, textOf(1, 1)->rect.x + textOf(1, 1)->rect.w / 2, 2);
}

// The frozen rows and columns stay where they are while the sheet scrolls:
// A1 over the top-left corner, row 1 above the scrolled columns, column A
// left of the scrolled rows, with a black line along them; at the sheet's
// origin nothing changes. A block that leaves too little to scroll is not
// kept.
TEST_F(Grid, FrozenPanesStayWhileTheSheetScrolls)
{
    TPane pane;
    pane.splitType = 3;
    pane.xSplit = 1;
    pane.ySplit = 2;
    sheet().SetFreezePane(pane);
    select(0, 0, 1, 0);
    engine().SetCellColor(0x000000FFu); // A1:A2 red
    select(0, 5, 1, 5);
    engine().SetCellColor(0x0000FF00u); // F1:F2 green
    select(20, 0, 20, 0);
    engine().SetCellColor(0x00FF0000u); // A21 blue
    m_view->invalidateCache();
    EXPECT_EQ(119, m_view->FrozenSize().w);
    EXPECT_EQ(54, m_view->FrozenSize().h);
    std::unique_ptr<pg::Context> c = draw();
    EXPECT_TRUE(near(c->pixel(60, 40), 255, 0, 0));
    EXPECT_TRUE(near(c->pixel(200, 54), 0, 0, 0)); // the line under row 2
    EXPECT_TRUE(near(c->pixel(119, 150), 0, 0, 0)); // right of column A

    // Scrolled to F21 (x 595, y 540): A1:A2 still at the top left, F1:F2
    // above the scrolled columns, A21 left of the scrolled rows.
    scrollTo(595 - 119, 540 - 54);
    std::unique_ptr<pg::Context> s = draw();
    EXPECT_TRUE(near(s->pixel(60, 40), 255, 0, 0));
    EXPECT_TRUE(near(s->pixel(60, 10), 255, 0, 0));
    EXPECT_TRUE(near(s->pixel(180, 40), 0, 255, 0));
    EXPECT_TRUE(near(s->pixel(60, 70), 0, 0, 255));
    EXPECT_TRUE(near(s->pixel(300, 150), 255, 255, 255));
    EXPECT_TRUE(near(s->pixel(200, 54), 0, 0, 0));
    EXPECT_TRUE(near(s->pixel(119, 150), 0, 0, 0));
    // Taps there land in the cells shown.
    EXPECT_EQ(TCellRef(0, 0), m_view->cellAtContentPoint(pg::Point{60, 10}));
    EXPECT_EQ(TCellRef(1, 5), m_view->cellAtContentPoint(pg::Point{180, 40}));
    EXPECT_EQ(TCellRef(20, 0), m_view->cellAtContentPoint(pg::Point{60, 70}));
    EXPECT_EQ(TCellRef(20, 5), m_view->cellAtContentPoint(pg::Point{180, 70}));
    // Ranges (the selection's, the editor's) are shown where their cells
    // show: a range wholly in scrolled lines is kept off the frozen ones, a
    // range across the boundary runs from its frozen part on.
    const pg::Rect scrolled{476, 486, 400, 300};
    const struct
    {
        TCellRange range;
        pg::Rect shown;
        double clipX, clipY; // where drawing may start; -1 for anywhere
    } ranges[] = {
        {TCellRange(0, 0, 0, 0), {0, 0, 119, 27}, -1, -1},
        {TCellRange(1, 5, 1, 5), {119, 27, 119, 27}, 119, -1},
        {TCellRange(20, 5, 20, 5), {119, 54, 119, 27}, 119, 54},
        {TCellRange(0, 0, 20, 5), {0, 0, 238, 81}, -1, -1},
        {TCellRange(19, 3, 19, 3), {357 - 476, 513 - 486, 119, 27}, 119, 54}, // under both bands
    };
    for (const auto& r : ranges)
    {
        pg::Rect clip;
        const pg::Rect got = m_view->GetShownCellsRect(r.range, scrolled, &clip);
        EXPECT_NEAR(r.shown.x, got.x, 0.01) << r.range.topLeft.row << "," << r.range.topLeft.col;
        EXPECT_NEAR(r.shown.y, got.y, 0.01) << r.range.topLeft.row << "," << r.range.topLeft.col;
        EXPECT_NEAR(r.shown.w, got.w, 0.01) << r.range.topLeft.row << "," << r.range.topLeft.col;
        EXPECT_NEAR(r.shown.h, got.h, 0.01) << r.range.topLeft.row << "," << r.range.topLeft.col;
        // The clip reaches past the view's far edges, and past its near
        // ones where unbounded.
        EXPECT_GE(clip.x + clip.w, 400);
        EXPECT_GE(clip.y + clip.h, 300);
        EXPECT_LE(clip.x, r.clipX >= 0 ? r.clipX : 0);
        EXPECT_LE(clip.y, r.clipY >= 0 ? r.clipY : 0);
        EXPECT_EQ(r.clipX >= 0, clip.x > -1e5) << r.range.topLeft.row << "," << r.range.topLeft.col;
        EXPECT_EQ(r.clipY >= 0, clip.y > -1e5) << r.range.topLeft.row << "," << r.range.topLeft.col;
        if (r.clipX >= 0)
            EXPECT_EQ(r.clipX, clip.x);
        if (r.clipY >= 0)
            EXPECT_EQ(r.clipY, clip.y);
    }

    // Frozen rows taller than three quarters of the view are not kept.
    pane.ySplit = 9;
    sheet().SetFreezePane(pane);
    EXPECT_EQ(0, m_view->FrozenSize().h);
    EXPECT_EQ(119, m_view->FrozenSize().w);
    pane.splitType = 0;
    sheet().SetFreezePane(pane);
    EXPECT_EQ(0, m_view->FrozenSize().w);
}

// A pane frozen while the sheet was scrolled: the block starts at the view's
// first cell (C10 here, two rows and one column deep), and the scrolled
// part opens where the file left it (F20), as LibreOffice shows it; taps,
// ranges and scrolling back keep the block where it is.
TEST_F(Grid, FrozenBlockFromTheViewsFirstCell)
{
    TPane pane;
    pane.splitType = 3;
    pane.xSplit = 1;
    pane.ySplit = 2;
    pane.topRow = 19;
    pane.leftCol = 5;
    sheet().SetFreezePane(pane);
    sheet().SetTopLeftCell(TCellRef(9, 2));
    select(9, 2, 10, 2);
    engine().SetCellColor(0x000000FFu); // C10:C11 red
    select(9, 5, 10, 5);
    engine().SetCellColor(0x0000FF00u); // F10:F11 green
    select(19, 2, 19, 2);
    engine().SetCellColor(0x00FF0000u); // C20 blue
    m_view->invalidateCache();
    EXPECT_EQ(TCellRef(9, 2), m_view->FrozenFrom());
    EXPECT_EQ(119, m_view->FrozenSize().w);
    EXPECT_EQ(54, m_view->FrozenSize().h);
    EXPECT_EQ(238, m_view->FrozenOrigin().x);
    EXPECT_EQ(243, m_view->FrozenOrigin().y);
    // F20 (595, 513) under the block's corner (119, 54).
    const pg::Point start = m_view->FrozenScrollStart();
    EXPECT_EQ(595 - 119, start.x);
    EXPECT_EQ(513 - 54, start.y);

    const struct
    {
        pg::Point offset;
        pg::Point probe;
        int r, g, b;
        TCellRef cell;
    } probes[] = {
        {start, {60, 20}, 255, 0, 0, TCellRef(9, 2)},     // the block's corner
        {start, {180, 20}, 0, 255, 0, TCellRef(9, 5)},    // the frozen rows over F
        {start, {60, 70}, 0, 0, 255, TCellRef(19, 2)},    // the frozen column beside row 20
        {start, {180, 70}, 255, 255, 255, TCellRef(19, 5)},
        // Scrolled back as far as it goes, to the block's own start: the
        // sheet shows it in place, the row after it below.
        {{238, 243}, {60, 20}, 255, 0, 0, TCellRef(9, 2)},
        {{238, 243}, {60, 70}, 255, 255, 255, TCellRef(11, 2)},
    };
    for (const auto& p : probes)
    {
        scrollTo(p.offset.x, p.offset.y);
        std::unique_ptr<pg::Context> c = draw();
        EXPECT_TRUE(near(c->pixel(int(p.probe.x), int(p.probe.y)), p.r, p.g, p.b))
            << p.offset.x << "," << p.offset.y << " at " << p.probe.x << "," << p.probe.y;
        EXPECT_EQ(p.cell, m_view->cellAtContentPoint(p.probe))
            << p.offset.x << "," << p.offset.y << " at " << p.probe.x << "," << p.probe.y;
    }
    // The scrolled part goes back no further than the block's start.
    EXPECT_EQ(238, m_view->MinContentOffset().x);
    EXPECT_EQ(243, m_view->MinContentOffset().y);
    // The lines along the block, right of column C and under row 11.
    scrollTo(start.x, start.y);
    std::unique_ptr<pg::Context> c = draw();
    EXPECT_TRUE(near(c->pixel(119, 150), 0, 0, 0));
    EXPECT_TRUE(near(c->pixel(200, 54), 0, 0, 0));
    // A range in the block is shown there, one wholly scrolled is kept off
    // it.
    const pg::Rect scrolled{start.x, start.y, 400, 300};
    pg::Rect clip;
    const pg::Rect corner = m_view->GetShownCellsRect(TCellRange(9, 2, 9, 2), scrolled, &clip);
    EXPECT_EQ(0, corner.x);
    EXPECT_EQ(0, corner.y);
    EXPECT_EQ(119, corner.w);
    const pg::Rect f20 = m_view->GetShownCellsRect(TCellRange(19, 5, 19, 5), scrolled, &clip);
    EXPECT_EQ(119, f20.x);
    EXPECT_EQ(54, f20.y);
    EXPECT_EQ(119, clip.x);
    EXPECT_EQ(54, clip.y);
}

// The merged areas and underlines of a workbook made by openpyxl, and of
// LibreOffice's .xls of it: A1:C1's border on its edge cells goes round the
// whole area; single and double underlines are drawn as one and two lines
// under the text.
TEST(GridFiles, MergedAreasAndUnderlinesOfBothKinds)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    SetDefaultLocale("en_US");
    SetDefaultTimeZone("Etc/UTC");
    ASSERT_TRUE(ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
    for (const char* kind : {"xls", "xlsx"})
    {
        TabulorDocument document(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/gui/tests/data/merged." + kind);
        struct Quiet : iTblFilter::iTblFilterProgress
        {
            void Update(unsigned int) override {}
            void Warn(const ORX::zvstring&) override {}
        } quiet;
        document.LoadFile(quiet);
        TabulorController controller;
        controller.SetDocument(&document);
        pf::Ref<SheetView> view = pf::make<SheetView>(&controller);
        view->setFrame(pg::Rect{0, 0, 500, 600});
        view->setZoomRate(1);
        view->setZoomRateFloat(1);
        view->CalcPixelsRatios();
        view->CalcGrid();
        view->setUpContent();
        DataContentTile& tile = *view->dataContentView()->contentTile();
        const pg::Rect b = tile.bounds();
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(b.w), int(b.h));
        c->translateCTM(0, b.h);
        c->scaleCTM(1, -1);
        pg::pushContext(c.get());
        tile.drawRect(b);
        pg::popContext();
        c->flush();

        const CellFacade* title = nullptr;
        for (const auto& r : tile.mergedRecords())
            if (r->row == 0 && r->col == 0)
                title = r.get();
        ASSERT_NE(title, nullptr) << kind;
        EXPECT_EQ(5u, tile.mergedRecords().size()) << kind;
        EXPECT_EQ(1, title->topBorder.style) << kind;
        EXPECT_EQ(1, title->leftBorder.style) << kind;
        EXPECT_EQ(1, title->rightBorder.style) << kind; // C1's
        EXPECT_NEAR(view->GetColPosition(3, pg::Rect{}) - view->GetColPosition(0, pg::Rect{}), title->cellRect.w, 0.5)
            << kind;

        // Rows under each text's baseline that are dark across the text's
        // width: the underlines' lines, counted as runs.
        auto lines = [&](int row, int col) {
            const CellFacade* cell = tile.cachedCell(row, col);
            if (!cell || !cell->HasText())
                return -1;
            const double width = pf::TextDrawing::width(cell->textString, cell->font);
            const int baseline = int(std::floor(cell->textRect.y + cell->font.ascender()));
            int runs = 0;
            bool inRun = false;
            for (int y = baseline; y < baseline + int(cell->font.lineHeight() - cell->font.ascender()) + 2; ++y)
            {
                bool full = width > 4;
                for (int x = int(std::ceil(cell->textRect.x)) + 1; full && x < int(cell->textRect.x + width) - 1; ++x)
                    full = near(c->pixel(x, y), 0, 0, 0);
                if (full && !inRun)
                    ++runs;
                inRun = full;
            }
            return runs;
        };
        EXPECT_EQ(1, tile.cachedCell(9, 0)->underline) << kind;
        EXPECT_EQ(2, tile.cachedCell(9, 1)->underline) << kind;
        EXPECT_EQ(0, tile.cachedCell(7, 0)->underline) << kind;
        EXPECT_EQ(1, lines(9, 0)) << kind;  // A10 "single"
        EXPECT_EQ(2, lines(9, 1)) << kind;  // B10 "double"
        EXPECT_EQ(1, lines(9, 2)) << kind;  // C10, a number
        EXPECT_EQ(0, lines(7, 0)) << kind;  // A8, not underlined
        view.reset();
        controller.Reset();
    }
}

TEST(GridFiles, DefaultSizesOfBothKinds)
{
    SetDefaultLocale("en_US");
    SetDefaultTimeZone("Etc/UTC");
    for (const char* kind : {"xls", "xlsx"})
    {
        TabulorDocument document(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/gui/tests/data/grid." + kind);
        struct Quiet : iTblFilter::iTblFilterProgress
        {
            void Update(unsigned int) override {}
            void Warn(const ORX::zvstring&) override {}
        } quiet;
        document.LoadFile(quiet);
        TabulorController controller;
        controller.SetDocument(&document);
        pf::Ref<SheetView> view = pf::make<SheetView>(&controller);
        view->CalcGrid();
        EXPECT_EQ(28, view->GetRowHeightInPixels(0)) << kind;
        EXPECT_EQ(28, view->GetRowHeightInPixels(20)) << kind;
        EXPECT_EQ(80, view->GetRowHeightInPixels(1)) << kind; // 0.5 in
        EXPECT_EQ(0, view->GetRowHeightInPixels(2)) << kind;  // hidden
        EXPECT_EQ(142, view->GetColWidthInPixels(0)) << kind;
        EXPECT_EQ(0, view->GetColWidthInPixels(2)) << kind; // hidden
        if (std::string(kind) == "xlsx")
        {
            EXPECT_EQ(256, controller.Model()->ActiveSheet()->DefaultRowHeight());
            EXPECT_EQ(1280, controller.Model()->ActiveSheet()->DefaultColumnWidth());
            EXPECT_EQ(142, view->GetColWidthInPixels(30));
        }
        view.reset();
        controller.Reset();
    }
}

// A workbook of tests/data opened as the editor opens it, with a sheet view
// of W x H points at zoom 1 over it, drawn into a bitmap on request.
struct OpenedGrid
{
    // A name from the tests' data folder, or a whole path.
    OpenedGrid(const std::string& name, double w, double h)
        : document(name[0] == '/' ? name : std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/gui/tests/data/" + name)
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        struct Quiet : iTblFilter::iTblFilterProgress
        {
            void Update(unsigned int) override {}
            void Warn(const ORX::zvstring&) override {}
        } quiet;
        document.LoadFile(quiet);
        controller.SetDocument(&document);
        view = pf::make<SheetView>(&controller);
        view->setFrame(pg::Rect{0, 0, w, h});
        view->setZoomRate(1);
        view->setZoomRateFloat(1);
        view->CalcPixelsRatios();
        view->CalcGrid();
        view->setUpContent();
    }
    ~OpenedGrid()
    {
        view.reset();
        controller.Reset();
        pf::RunLoop::main().runUntilIdle();
    }
    DataContentTile& tile() { return *view->dataContentView()->contentTile(); }
    std::unique_ptr<pg::Context> draw()
    {
        const pg::Rect b = tile().bounds();
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(b.w), int(b.h));
        c->translateCTM(0, b.h);
        c->scaleCTM(1, -1);
        pg::pushContext(c.get());
        tile().drawRect(b);
        pg::popContext();
        c->flush();
        return c;
    }
    void scrollTo(double x, double y)
    {
        view->contentScrollView()->setContentOffset(pg::Point{x, y});
        view->relocateContent(false);
    }

    TabulorDocument document;
    TabulorController controller;
    pf::Ref<SheetView> view;
};

// Whether some pixel of the row y between x0 and x1 is dark (text).
bool inkBetween(pg::Context& c, int y0, int y1, int x0, int x1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint32_t p = c.pixel(x, y);
            if (((p >> 16) & 255) < 100 && ((p >> 8) & 255) < 100 && (p & 255) < 100)
                return true;
        }
    return false;
}

// The cells of a workbook made by openpyxl and of the same sheet made by
// xlwt: struck-out texts show a line through their middle (under the
// underline where both are set); rows merged across the whole sheet, and a
// merge from C to the last column, are filled through column IV; A2's text
// runs over the empty red B2 as LibreOffice draws it.
TEST(GridFiles, StrikeoutWholeRowMergesAndOverflowOverAFill)
{
    ASSERT_TRUE(ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
    for (const char* kind : {"xls", "xlsx"})
    {
        OpenedGrid g(std::string("cells.") + kind, 500, 400);
        std::unique_ptr<pg::Context> c = g.draw();
        DataContentTile& tile = g.tile();
        // Rows dark across the text's width, counted as runs, from the top
        // of the text box to below its baseline.
        auto runs = [&](int row, int col, double from, double to) {
            const CellFacade* cell = tile.cachedCell(row, col);
            if (!cell || !cell->HasText())
                return -1;
            const double width = pf::TextDrawing::width(cell->textString, cell->font);
            const int baseline = int(std::floor(cell->textRect.y + cell->font.ascender()));
            int count = 0;
            bool inRun = false;
            for (int y = baseline + int(from * cell->font.pointSize()); y < baseline + int(to * cell->font.pointSize()); ++y)
            {
                bool full = width > 4;
                for (int x = int(std::ceil(cell->textRect.x)) + 1; full && x < int(cell->textRect.x + width) - 1; ++x)
                    full = near(c->pixel(x, y), 0, 0, 0);
                if (full && !inRun)
                    ++count;
                inRun = full;
            }
            return count;
        };
        ASSERT_NE(tile.cachedCell(3, 0), nullptr) << kind;
        EXPECT_TRUE(tile.cachedCell(3, 0)->strikeout) << kind;
        EXPECT_FALSE(tile.cachedCell(1, 0)->strikeout) << kind;
        // Above the baseline: the strikeout; below it: the underline.
        EXPECT_EQ(1, runs(3, 0, -0.6, 0)) << kind;  // A4
        EXPECT_EQ(0, runs(3, 0, 0.02, 0.4)) << kind;
        EXPECT_EQ(1, runs(4, 0, -0.6, 0)) << kind;  // A5
        EXPECT_EQ(1, runs(4, 0, 0.02, 0.4)) << kind;
        EXPECT_EQ(0, runs(1, 0, -0.6, 0)) << kind;  // A2, plain

        // B2 red, with A2's text over it.
        const pg::Rect b2 = tile.cachedCell(1, 1)->cellRect;
        EXPECT_TRUE(near(c->pixel(int(b2.x + b2.w) - 3, int(b2.y) + 3), 255, 0, 0)) << kind;
        EXPECT_TRUE(inkBetween(*c, int(b2.y) + 2, int(b2.y + b2.h) - 2, int(b2.x) + 2, int(b2.x + b2.w) - 2)) << kind;

        // The whole-row merge and the one reaching the last column, scrolled
        // to the sheet's right edge: column IV filled to its right edge.
        const double right = g.view->ColPos(256);
        g.scrollTo(right - 500, 0);
        std::unique_ptr<pg::Context> edge = g.draw();
        const double lastLeft = g.view->ColPos(255) - (right - 500);
        const double y8 = g.view->RowPos(7) + 5, y10 = g.view->RowPos(9) + 5;
        for (double x : {lastLeft - 20, lastLeft + 5, 500.0 - 3})
        {
            EXPECT_TRUE(near(edge->pixel(int(x), int(y8)), 255, 255, 0)) << kind << " row 8 at " << x;
            EXPECT_TRUE(near(edge->pixel(int(x), int(y10)), 0, 255, 0)) << kind << " row 10 at " << x;
        }
        for (const auto& r : tile.mergedRecords())
            EXPECT_NEAR(right - (right - 500), r->cellRect.x + r->cellRect.w, 0.5) << kind << " row " << r->row;
    }
}

// The panes of frozenview.xlsx (openpyxl) and frozenview.xls (xlwt), frozen
// while scrolled: the block from the view's first cell C10, the scrolled
// part from F20, as LibreOffice reads the .xlsx (its hidden loads leave an
// .xls's panes out).
TEST(GridFiles, PanesFrozenWhileScrolledOfBothKinds)
{
    for (const char* kind : {"xls", "xlsx"})
    {
        OpenedGrid g(std::string("frozenview.") + kind, 768, 900);
        const SheetView& v = *g.view;
        EXPECT_EQ(TCellRef(9, 2), v.FrozenFrom()) << kind;
        EXPECT_EQ(double(v.ColPos(3) - v.ColPos(2)), v.FrozenSize().w) << kind;
        EXPECT_EQ(double(v.RowPos(11) - v.RowPos(9)), v.FrozenSize().h) << kind;
        const pg::Point start = v.FrozenScrollStart();
        EXPECT_EQ(double(v.ColPos(5)) - v.FrozenSize().w, start.x) << kind;
        EXPECT_EQ(double(v.RowPos(19)) - v.FrozenSize().h, start.y) << kind;
        // Scrolled there, the cells shown at the block's corner and beside
        // and below it.
        g.scrollTo(start.x, start.y);
        const double z = v.zoomRate();
        EXPECT_EQ(TCellRef(9, 2), v.cellAtContentPoint(pg::Point{5, 5})) << kind;
        EXPECT_EQ(TCellRef(19, 5),
                  v.cellAtContentPoint(pg::Point{(v.FrozenSize().w + 5) * z, (v.FrozenSize().h + 5) * z}))
            << kind;
    }
}

// The sheet's drawing objects: pictures, shapes and charts over the cells.

using Anchor = SheetFeatures::Anchor;

Anchor anchorOf(int firstColumn, int firstColumnOffset, int firstRow, int firstRowOffset, int lastColumn,
                int lastColumnOffset, int lastRow, int lastRowOffset)
{
    Anchor a;
    a.firstColumn = firstColumn;
    a.firstColumnOffset = firstColumnOffset;
    a.firstRow = firstRow;
    a.firstRowOffset = firstRowOffset;
    a.lastColumn = lastColumn;
    a.lastColumnOffset = lastColumnOffset;
    a.lastRow = lastRow;
    a.lastRowOffset = lastRowOffset;
    return a;
}

// A PNG of one colour.
std::shared_ptr<const std::vector<unsigned char>> solidPng(int w, int h, const pg::Rgba& colour)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    c->setFillColor(colour);
    c->fillRect(pg::Rect{0, 0, double(w), double(h)});
    c->flush();
    return std::make_shared<const std::vector<unsigned char>>(c->snapshot()->toPng());
}

SheetFeatures::Picture pictureAt(const Anchor& a, std::shared_ptr<const std::vector<unsigned char>> bytes,
                                 const char* kind = "png")
{
    SheetFeatures::Picture p;
    static_cast<Anchor&>(p) = a;
    p.kind = kind;
    p.bytes = std::move(bytes);
    return p;
}

// Boxes from anchors by the view's geometry: column B 240 pixels wide, row
// 3 hidden (positions 0, 119, 358, 477 across; 0, 27, 54, 54, 81 down).
TEST_F(Grid, DrawingsPlacedFromTheirAnchors)
{
    colRun(1, 1, 2160);
    rowRun(2, 2, 0, true);
    m_view->CalcGrid();
    ASSERT_EQ(358u, m_view->ColPos(2));
    ASSERT_EQ(54u, m_view->RowPos(3));
    const struct
    {
        const char* what;
        Anchor anchor;
        pg::Rect r;
        pg::Rect box;
    } cases[] = {
        {"cell corners", anchorOf(0, 0, 0, 0, 1, 0, 1, 0), {}, {0, 0, 119, 27}},
        {"offsets into the cells", anchorOf(1, 512, 0, 128, 2, 256, 1, 0), {}, {238.5, 13.5, 149.25, 13.5}},
        {"across a hidden row", anchorOf(0, 0, 1, 0, 0, 1024, 3, 0), {}, {0, 27, 119, 27}},
        {"from inside a hidden row", anchorOf(0, 0, 2, 200, 0, 1024, 3, 128), {}, {0, 54, 119, 13.5}},
        {"wholly in a hidden row", anchorOf(0, 0, 2, 0, 1, 0, 2, 255), {}, {0, 54, 119, 0}},
        {"offsets past their unit", anchorOf(0, 5000, 0, -3, 2, 0, 1, 999), {}, {119, 0, 239, 54}},
        {"last corner before the first", anchorOf(3, 0, 4, 0, 1, 0, 1, 0), {}, {477, 81, 0, 0}},
        {"past the last row and column", anchorOf(300, 0, 70000, 0, 400, 0, 80000, 0), {},
         {double(m_view->ColPos(255)), double(m_view->RowPos(65535)), 0, 0}},
        {"relative to a scrolled area", anchorOf(1, 0, 1, 0, 2, 0, 3, 0), {100, 20, 50, 50}, {19, 7, 239, 27}},
    };
    for (const auto& c : cases)
    {
        const pg::Rect got = SheetDrawings::AnchorRect(*m_view, c.anchor, c.r);
        EXPECT_DOUBLE_EQ(c.box.x, got.x) << c.what;
        EXPECT_DOUBLE_EQ(c.box.y, got.y) << c.what;
        EXPECT_DOUBLE_EQ(c.box.w, got.w) << c.what;
        EXPECT_DOUBLE_EQ(c.box.h, got.h) << c.what;
    }
}

// A picture over B2:D4 (119-357 across, 27-81 down) drawn where its anchor
// puts it at zoom 1 and 0.5, scrolled, with a row hidden, under frozen rows
// and after rows are put in above it; decoded once however often it is
// drawn; bytes that decode to nothing draw nothing.
TEST_F(Grid, PicturesDrawnAtTheirPlaceAndDecodedOnce)
{
    const pg::Rgba green{0, 170 / 255.0, 0, 1};
    sheet().Features().pictures.push_back(pictureAt(anchorOf(1, 0, 1, 0, 3, 0, 3, 0), solidPng(8, 4, green)));
    m_view->invalidateCache();
    std::unique_ptr<pg::Context> c = draw();
    EXPECT_TRUE(near(c->pixel(238, 54), 0, 170, 0));
    EXPECT_TRUE(near(c->pixel(121, 29), 0, 170, 0));
    EXPECT_TRUE(near(c->pixel(355, 79), 0, 170, 0));
    EXPECT_TRUE(near(c->pixel(116, 50), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(230, 84), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(360, 50), 255, 255, 255));

    scrollTo(100, 20);
    c = draw();
    EXPECT_TRUE(near(c->pixel(138, 34), 0, 170, 0));
    EXPECT_TRUE(near(c->pixel(16, 30), 255, 255, 255));
    scrollTo(0, 0);

    m_view->setZoomRate(0.5f);
    m_view->setZoomRateFloat(0.5f);
    c = draw();
    EXPECT_TRUE(near(c->pixel(119, 27), 0, 170, 0));
    EXPECT_TRUE(near(c->pixel(61, 15), 0, 170, 0));
    EXPECT_TRUE(near(c->pixel(115, 43), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(182, 30), 255, 255, 255));
    m_view->setZoomRate(1);
    m_view->setZoomRateFloat(1);

    // Row 3 hidden: the picture loses its room in it.
    rowRun(2, 2, 0, true);
    m_view->CalcGrid();
    c = draw();
    EXPECT_TRUE(near(c->pixel(238, 50), 0, 170, 0));
    EXPECT_TRUE(near(c->pixel(230, 57), 255, 255, 255));
    rowRun(2, 2, 255);
    m_view->CalcGrid();
    EXPECT_EQ(1u, tile().drawings().decodes());

    // Rows 1 to 5 frozen: scrolled down, the picture stays with them.
    TPane pane;
    pane.splitType = 3;
    pane.ySplit = 5;
    sheet().SetFreezePane(pane);
    m_view->invalidateCache();
    scrollTo(0, 300);
    c = draw();
    EXPECT_TRUE(near(c->pixel(238, 54), 0, 170, 0));
    pane.splitType = 0;
    pane.ySplit = 0;
    sheet().SetFreezePane(pane);
    scrollTo(0, 0);

    // Two rows put in above it: it moves down with its cells.
    select(0, 0, 1, BaseSheetView::kMaxCol);
    engine().InsertRowsBefore();
    pf::RunLoop::main().runUntilIdle();
    m_view->CalcGrid();
    m_view->invalidateCache();
    EXPECT_EQ(3, sheet().Features().pictures[0].firstRow);
    c = draw();
    EXPECT_TRUE(near(c->pixel(230, 70), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(238, 100), 0, 170, 0));
    EXPECT_EQ(1u, tile().drawings().decodes());

    // A cut PNG, bytes of no kind called a metafile, no bytes at all:
    // nothing.
    sheet().Features().pictures.clear();
    std::shared_ptr<const std::vector<unsigned char>> png = solidPng(8, 4, green);
    const auto cut = std::make_shared<const std::vector<unsigned char>>(png->begin(), png->begin() + png->size() / 2);
    sheet().Features().pictures.push_back(pictureAt(anchorOf(1, 0, 1, 0, 3, 0, 3, 0), cut));
    const auto junk = std::make_shared<const std::vector<unsigned char>>(100, 1);
    sheet().Features().pictures.push_back(pictureAt(anchorOf(1, 0, 5, 0, 4, 0, 8, 0), junk, "emf"));
    sheet().Features().pictures.push_back(pictureAt(anchorOf(1, 0, 9, 0, 4, 0, 11, 0), nullptr));
    c = draw();
    EXPECT_TRUE(near(c->pixel(230, 50), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(230, 160), 255, 255, 255));
    draw();
    EXPECT_EQ(3u, tile().drawings().decodes());
}

// Metafiles played into the box of B2:C5 (119-357 across, 27-108 down):
// each quad's top-left quarter in its first colour, its bottom-right in its
// second and the rest clear, so the cells show through.
TEST_F(Grid, MetafilePicturesPlayedIntoTheirBox)
{
    const struct
    {
        const char* kind;
        const char* file;
        int first[3], second[3];
    } cases[] = {
        {"emf", "quad.emf", {220, 30, 30}, {30, 60, 210}},
        {"wmf", "quad.wmf", {30, 160, 40}, {240, 200, 20}},
    };
    for (const auto& k : cases)
    {
        std::FILE* f = std::fopen((std::string(ZV_SOURCE_DIR "/fuzz/seeds/docx_picture/") + k.file).c_str(), "rb");
        ASSERT_TRUE(f) << k.file;
        std::vector<unsigned char> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        sheet().Features().pictures.assign(
            1, pictureAt(anchorOf(1, 0, 1, 0, 3, 0, 4, 0), std::make_shared<const std::vector<unsigned char>>(bytes),
                         k.kind));
        std::unique_ptr<pg::Context> c = draw();
        EXPECT_TRUE(near(c->pixel(150, 40), k.first[0], k.first[1], k.first[2])) << k.kind;
        EXPECT_TRUE(near(c->pixel(330, 100), k.second[0], k.second[1], k.second[2])) << k.kind;
        EXPECT_TRUE(near(c->pixel(330, 40), 255, 255, 255)) << k.kind;
    }
}

// Shapes in their fill and outline, turned and flipped, with their text.
TEST_F(Grid, ShapesWithTheirFillOutlineTurnAndText)
{
    auto shapeAt = [](const Anchor& a, const char* geometry, uint32_t fill, uint32_t line) {
        SheetFeatures::Shape s;
        static_cast<Anchor&>(s) = a;
        s.geometry = geometry;
        s.fillColour = fill;
        s.lineColour = line;
        s.lineWidth = 3 * 5715; // 3 sheet pixels
        return s;
    };
    // A2:B3 (0-238, 27-81): red, outlined navy, "Box" in the middle.
    SheetFeatures::Shape box = shapeAt(anchorOf(0, 0, 1, 0, 1, 1024, 2, 256), "rect", 0xFF0000, 0x000080);
    box.text.append("Box");
    box.textAcross = 1;
    box.textDown = 1;
    // A5:A8 (0-119, 108-216): a blue ellipse without outline.
    SheetFeatures::Shape round = shapeAt(anchorOf(0, 0, 4, 0, 0, 1024, 7, 256), "ellipse", 0x3366FF, 0);
    round.outlined = false;
    // B5:B8 flipped across: a green line from its top right corner down
    // to its bottom left one.
    SheetFeatures::Shape stroke = shapeAt(anchorOf(1, 0, 4, 0, 1, 1024, 7, 256), "line", 0, 0x00A000);
    stroke.flipHorizontal = true;
    stroke.filled = false;
    // Over C5:C8 (238-342.6, 108-216), a triangle anchored by its box
    // turned a quarter: its own box is 108 x 104.6, and turned it fills the
    // anchor's, pointing right.
    SheetFeatures::Shape turned = shapeAt(anchorOf(2, 0, 4, 0, 2, 900, 7, 256), "triangle", 0x00FFFF, 0);
    turned.outlined = false;
    turned.rotation = 90 * 60000;
    // D1:D1 (357-476, 0-27), no margins, its line kept whole and centred:
    // it runs out of the box, left into column C.
    SheetFeatures::Shape label = shapeAt(anchorOf(3, 0, 0, 0, 3, 1024, 0, 256), "rect", 0xFFFFFF, 0);
    label.outlined = label.filled = false;
    label.text.append("A label much wider than its box");
    label.textAcross = 1;
    label.textWraps = false;
    std::fill(std::begin(label.textMargins), std::end(label.textMargins), 0);
    for (const SheetFeatures::Shape& s : {box, round, stroke, turned, label})
        sheet().Features().shapes.push_back(s);
    std::unique_ptr<pg::Context> c = draw();
    EXPECT_TRUE(near(c->pixel(10, 40), 255, 0, 0));
    EXPECT_TRUE(near(c->pixel(119, 27), 0, 0, 128));
    EXPECT_TRUE(near(c->pixel(0, 54), 0, 0, 128));
    EXPECT_TRUE(inkBetween(*c, 45, 65, 95, 145));
    EXPECT_FALSE(inkBetween(*c, 30, 40, 6, 232));
    EXPECT_TRUE(near(c->pixel(59, 162), 0x33, 0x66, 0xFF));
    EXPECT_TRUE(near(c->pixel(4, 112), 255, 255, 255));
    // The line's middle, and its end at the flipped corner.
    EXPECT_TRUE(near(c->pixel(178, 162), 0, 0xA0, 0));
    EXPECT_TRUE(near(c->pixel(226, 118), 0, 0xA0, 0));
    EXPECT_TRUE(near(c->pixel(124, 112), 255, 255, 255));
    // The turned triangle: its tip at the middle of the right edge, its
    // base down the left edge.
    EXPECT_TRUE(near(c->pixel(338, 162), 0, 255, 255));
    EXPECT_TRUE(near(c->pixel(338, 115), 255, 255, 255));
    EXPECT_TRUE(near(c->pixel(242, 112), 0, 255, 255));
    EXPECT_TRUE(near(c->pixel(242, 212), 0, 255, 255));
    // One line in the top row, reaching into column C.
    EXPECT_TRUE(inkBetween(*c, 2, 25, 250, 350));
    EXPECT_FALSE(inkBetween(*c, 29, 45, 250, 350));
}

// Charts over the values their file cached: bars up from the axis in the
// first series' colour, the tallest the highest; a pie's first slice from
// twelve o'clock clockwise.
TEST_F(Grid, ChartsDrawnFromTheirCachedValues)
{
    auto chartAt = [](const Anchor& a, SheetFeatures::Chart::Kind kind, std::vector<double> values) {
        SheetFeatures::Chart chart;
        static_cast<Anchor&>(chart) = a;
        SheetFeatures::Chart::Group g;
        g.kind = kind;
        SheetFeatures::Chart::Series s;
        for (size_t i = 0; i < values.size(); ++i)
            s.values.numbers.emplace_back(int(i), values[i]);
        s.values.count = int(values.size());
        g.series.push_back(s);
        chart.groups.push_back(g);
        return chart;
    };
    // A1:B8 (0-238, 0-216) and C1:C5 (238-357, 0-119.8).
    SheetFeatures::Chart bars = chartAt(anchorOf(0, 0, 0, 0, 2, 0, 8, 0), SheetFeatures::Chart::EBar, {10, 20, 15});
    bars.hasTitle = true;
    bars.title.append("Sales");
    SheetFeatures::Chart pie = chartAt(anchorOf(2, 0, 0, 0, 2, 1024, 4, 112), SheetFeatures::Chart::EPie, {1, 1});
    pie.groups[0].varyColors = true;
    // Values no scale spans, points far past any count, a turn past any
    // angle: drawn as far as they can be, and the charts after them still
    // are.
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<SheetFeatures::Chart> odd;
    for (const std::vector<double>& values : std::vector<std::vector<double>>{
             {1e300, 1e300}, {-1e308, 1e308, 1e308}, {1e-300, 2e-300}, {NAN, inf, -inf}, {5, 1e300 * 1e10}})
        for (SheetFeatures::Chart::Kind kind : {SheetFeatures::Chart::EBar, SheetFeatures::Chart::EScatter,
                                                SheetFeatures::Chart::EPie, SheetFeatures::Chart::EArea})
        {
            SheetFeatures::Chart chart = chartAt(anchorOf(0, 0, 0, 0, 2, 0, 8, 0), kind, values);
            chart.groups[0].grouping = SheetFeatures::Chart::EStacked;
            chart.groups[0].firstAngle = std::numeric_limits<int>::min();
            chart.groups[0].series[0].values.numbers.emplace_back(std::numeric_limits<int>::max(), 1);
            chart.groups[0].series[0].categories.numbers.emplace_back(0, 1e308);
            chart.groups[0].series[0].categories.numbers.emplace_back(1, -1e308);
            chart.hasLegend = true;
            odd.push_back(chart);
        }
    std::vector<SheetDrawings::Drawn> drawn;
    tile().drawings().setListener([&](const SheetDrawings::Drawn& d) { drawn.push_back(d); });
    sheet().Features().charts = odd;
    draw();
    EXPECT_EQ(odd.size(), drawn.size());
    drawn.clear();
    sheet().Features().charts = odd;
    sheet().Features().charts.push_back(bars);
    sheet().Features().charts.push_back(pie);
    std::unique_ptr<pg::Context> c = draw();
    ASSERT_EQ(odd.size() + 2, drawn.size());
    EXPECT_EQ('c', drawn[odd.size()].kind);
    const pg::Rect b = drawn[odd.size()].box;
    // Each bar's colour in its slot (a third of the plot each), where the
    // tallest reaches higher than the others.
    auto barTop = [&](double x) {
        for (int y = int(b.y); y < int(b.y + b.h); ++y)
            if (near(c->pixel(int(x), y), 0x00, 0x45, 0x86))
                return y;
        return -1;
    };
    std::vector<int> tops;
    for (int k = 0; k < 3; ++k)
    {
        int top = -1;
        for (int x = int(b.x); x < int(b.x + b.w) && top < 0; ++x)
            if (x > b.x + b.w * k / 3 + 30 && x < b.x + b.w * (k + 1) / 3)
                top = barTop(x);
        tops.push_back(top);
    }
    ASSERT_GT(tops[0], 0);
    ASSERT_GT(tops[1], 0);
    ASSERT_GT(tops[2], 0);
    EXPECT_LT(tops[1], tops[2]);
    EXPECT_LT(tops[2], tops[0]);
    // The title's ink above the bars.
    EXPECT_TRUE(inkBetween(*c, int(b.y) + 4, tops[1] - 4, int(b.x + b.w / 3), int(b.x + 2 * b.w / 3)));
    const pg::Rect p = drawn[odd.size() + 1].box;
    const double cx = p.x + p.w / 2, cy = p.y + p.h / 2;
    EXPECT_TRUE(near(c->pixel(int(cx + 20), int(cy)), 0x00, 0x45, 0x86));
    EXPECT_TRUE(near(c->pixel(int(cx - 20), int(cy)), 0xFF, 0x42, 0x0E));
}

// drawings.xls and drawings.xlsx, made by LibreOffice: the picture, the red
// rectangle and the blue ellipse at the places their anchors give, and the
// chart of the sales where the file put it.
TEST(GridFiles, DrawingsOfBothKinds)
{
    for (const char* kind : {"xls", "xlsx"})
    {
        OpenedGrid g(std::string("drawings.") + kind, 500, 500);
        ISpreadSheet& sheet = *g.controller.Model()->ActiveSheet();
        const SheetFeatures& f = sheet.Features();
        ASSERT_EQ(1u, f.pictures.size()) << kind;
        ASSERT_EQ(2u, f.shapes.size()) << kind;
        std::vector<SheetDrawings::Drawn> drawn;
        g.tile().drawings().setListener([&](const SheetDrawings::Drawn& d) { drawn.push_back(d); });
        std::unique_ptr<pg::Context> c = g.draw();
        auto centre = [&](char k, size_t index) {
            for (const SheetDrawings::Drawn& d : drawn)
                if (d.kind == k && d.index == index)
                    return c->pixel(int(d.box.x + d.box.w / 2), int(d.box.y + d.box.h / 2));
            return 0u;
        };
        EXPECT_TRUE(near(centre('p', 0), 0, 170, 0)) << kind;
        EXPECT_TRUE(near(centre('s', f.shapes[0].geometry == "rect" ? 0 : 1), 255, 0, 0)) << kind;
        EXPECT_TRUE(near(centre('s', f.shapes[0].geometry == "rect" ? 1 : 0), 0x33, 0x66, 0xFF)) << kind;
        EXPECT_EQ(f.charts.size(), size_t(std::count_if(drawn.begin(), drawn.end(),
                                                        [](const SheetDrawings::Drawn& d) { return d.kind == 'c'; })))
            << kind;
        // LibreOffice caches no values in the chart of an .xls: its bars
        // come from the cells B2:B4.
        for (const SheetDrawings::Drawn& d : drawn)
            if (d.kind == 'c')
            {
                int bar = 0;
                for (int y = int(d.box.y); y < int(d.box.y + d.box.h); ++y)
                    for (int x = int(d.box.x); x < int(d.box.x + d.box.w); ++x)
                        bar += near(c->pixel(x, y), 0x00, 0x45, 0x86) ? 1 : 0;
                EXPECT_GT(bar, 100) << kind;
            }
    }
}

// Shapes of other presets are drawn by their outlines, from either kind: a
// star's and a flowchart decision's middles filled, their boxes' corners
// left white; an adjusted arrow's middle filled. The .xls names them by
// their shape types and adjust values, the .xlsx by the presets.
TEST(GridFiles, ShapesOfOtherPresetsDrawnByTheirOutlines)
{
    for (const char* kind : {"xls", "xlsx"})
    {
        OpenedGrid g(std::string(ZV_SOURCE_DIR "/openxml/xlsx/tests/data/presets-lo.") + kind, 900, 700);
        const SheetFeatures& f = g.controller.Model()->ActiveSheet()->Features();
        std::vector<SheetDrawings::Drawn> drawn;
        g.tile().drawings().setListener([&](const SheetDrawings::Drawn& d) { drawn.push_back(d); });
        std::unique_ptr<pg::Context> c = g.draw();
        const auto at = [&](const char* name, double x, double y) {
            for (const SheetDrawings::Drawn& d : drawn)
                if (d.kind == 's' && d.index < f.shapes.size() &&
                    ORX::ToUtf8(f.shapes[d.index].name.m_pBuffer, f.shapes[d.index].name.m_ulCount) == name)
                    return c->pixel(int(d.box.x + d.box.w * x), int(d.box.y + d.box.h * y));
            return 0u;
        };
        for (const char* name : {"Star", "Decision"})
        {
            EXPECT_TRUE(near(at(name, 0.5, 0.5), 0x33, 0x66, 0xFF)) << kind << " " << name;
            EXPECT_TRUE(near(at(name, 0.08, 0.08), 255, 255, 255)) << kind << " " << name;
        }
        EXPECT_TRUE(near(at("Arrow", 0.3, 0.5), 255, 0, 0)) << kind;
        EXPECT_TRUE(near(at("Arrow", 0.1, 0.1), 255, 255, 255)) << kind;
    }
}

} // namespace grid_test
