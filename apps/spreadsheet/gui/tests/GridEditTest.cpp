// Editing on the grid: the cell editor over the active cell, the formula
// bar with its hint, the insert and delete animations and the sheet view's
// touches, over a blank workbook under a controller in a window, on the
// virtual clock.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/ColumnsDeletingLayer.h"
#include "apps/spreadsheet/gui/sheet/DataContent/ColumnsInsertingLayer.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/RowsDeletingLayer.h"
#include "apps/spreadsheet/gui/sheet/DataContent/RowsInsertingLayer.h"
#include "apps/spreadsheet/gui/sheet/ColsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"
#include "apps/spreadsheet/gui/sheet/RowsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/HintView.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "apps/spreadsheet/gui/sheet/SheetViewOutlet.h"
#include "apps/spreadsheet/gui/sheet/rOza_FormulaBar.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"
#include <gtest/gtest.h>
#include <fstream>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace grid_edit_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

std::string narrow(const std::u16string& s)
{
    return ORX::ToUtf8(reinterpret_cast<const unsigned short*>(s.data()), s.size());
}

pg::Rect frameOf(const pf::View* v)
{
    return v->frame();
}

std::u16string wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

CsString cs(const std::u16string& s)
{
    CsString c;
    c.append(reinterpret_cast<const unsigned short*>(s.data()), static_cast<uint32_t>(s.size()));
    return c;
}

std::u16string fromCs(const CsString* s)
{
    return s && s->m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(s->m_pBuffer), s->m_ulCount)
                             : std::u16string();
}

// The screen controller as the grid sees it: writes through the engine
// proxy, records what it was asked, and hands references to its bar.
class Outlet : public SheetViewOutlet, public FormulaBarEventsDelegate
{
public:
    explicit Outlet(TabulorController& c) : m_controller(c) {}
    TabulorController* controller() override { return &m_controller; }
    FormulaBar* formulaBarOutlet() override { return bar; }
    std::u16string activeCellText() override
    {
        const TCellRefEx a = m_controller.ActiveCell();
        std::unique_ptr<CsString> t(TCellFacade(*a.sheet, TCellRef(a.row, a.col)).GetCellTextForEditing());
        return fromCs(t.get());
    }
    bool setCellContent(const std::u16string& text) override
    {
        calls.push_back("set \"" + narrow(text) + "\"");
        if (!accept)
            return false;
        CsString error;
        return m_controller.Engine()->ChangeCellValue(cs(text), error);
    }
    bool shouldChangeActiveCell() override
    {
        if (bar && bar->getIsChanged())
            return setCellContent(bar->getText());
        return true;
    }
    void cellEditStateChanged() override { calls.push_back("cellEditStateChanged"); }
    void formulaBarAddTextAtCursor(const std::u16string& text) override
    {
        calls.push_back("add " + narrow(text));
        if (bar)
            bar->addTextAtCursor(text, false);
    }
    void clipboardCopy() override { calls.push_back("copy"); }
    void clipboardCut() override { calls.push_back("cut"); }
    void clipboardPaste() override { calls.push_back("paste"); }
    bool formulaBarCancelButtonPressed(FormulaBar&) override
    {
        calls.push_back("cancel");
        return false;
    }
    int formulaBarEditWillStart() override { return editWillStart; }

    TabulorController& m_controller;
    FormulaBar* bar = nullptr;
    bool accept = true;
    int editWillStart = 1;
    std::vector<std::string> calls;
};

// A blank workbook (rows 255 twips = 28 pixels, columns 1080 = 120) under a
// 320 x 480 sheet view in a window, portrait.
class GridEdit : public ::testing::Test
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
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::MenuController::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        m_list = CommandList::create();
        for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
            m_list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain), id);
        m_document.CreateEmptyDOM();
        m_controller.SetDocument(&m_document);
        sheet().SetDefaultRowHeight(255);
        sheet().SetDefaultColumnWidth(1080);
        outlet = std::make_unique<Outlet>(m_controller);
        view = pf::make<SheetView>(&m_controller);
        view->setFrame(pg::Rect{0, 0, 320, 480});
        window->addSubview(view);
        view->doInit();
        view->setViewControllerOutlet(outlet.get());
        pf::Driver::runUntilIdle();
    }
    void TearDown() override
    {
        if (view)
            view->removeFromSuperview();
        view.reset();
        bar.reset();
        pf::MenuController::shared().reset();
        window.reset();
        m_controller.Reset();
        pf::Application::shared().reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    ISpreadSheet& sheet() { return *m_controller.Model()->ActiveSheet(); }
    void type(int row, int col, const std::string& text)
    {
        m_controller.SetActiveCell(TCellRef(row, col), false);
        m_controller.SetSelectedRange(TCellRange(row, col, row, col));
        CsString error;
        ASSERT_TRUE(m_controller.Engine()->ChangeCellValue(cs(wide(text)), error)) << text;
        pf::Driver::runUntilIdle();
    }
    std::string edited(int row, int col)
    {
        std::unique_ptr<CsString> t(TCellFacade(sheet(), TCellRef(row, col)).GetCellTextForEditing());
        return narrow(fromCs(t.get()));
    }
    void select(int top, int left, int bottom, int right)
    {
        m_controller.SetActiveCell(TCellRef(top, left), false);
        m_controller.SetSelectedRange(TCellRange(top, left, bottom, right));
        pf::Driver::runUntilIdle();
    }
    TCellRef active() const
    {
        const TCellRefEx a = m_controller.ActiveCell();
        return TCellRef(a.row, a.col);
    }
    TCellRange selected() { return m_controller.Model()->GetSelectedRange(); }
    // The middle of a cell on the screen (no scrolling).
    pg::Point cellPoint(int row, int col) const
    {
        const double z = view->zoomRate();
        return pg::Point{std::trunc(view->fixedColSize()) + (view->ColPos(col) + 50) * z,
                         std::trunc(view->fixedRowSize()) + (view->RowPos(row) + 12) * z};
    }
    // The phone bar in a strip above the sheet, wired to the outlet.
    void makeBar()
    {
        // Room above the bar for the hint bubble.
        strip = pf::View::create(pg::Rect{0, 0, 320, 90});
        window->addSubview(strip);
        bar = rOza_FormulaBar::create(pg::Rect{0, 46, 320, 44});
        strip->addSubview(bar);
        bar->connectEventsDelegate(outlet.get());
        outlet->bar = bar.get();
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<CommandList> m_list;
    TabulorDocument m_document;
    TabulorController m_controller;
    std::unique_ptr<Outlet> outlet;
    pf::Ref<SheetView> view;
    pf::Ref<pf::View> strip;
    pf::Ref<rOza_FormulaBar> bar;
};

// ---- The cell editor ----

TEST_F(GridEdit, EditorFrameKeepsItsLimits)
{
    struct Case
    {
        pg::Rect cell;
        pg::Rect frame;
    };
    const double W = frameOf(view->transparentScrollView()).w;
    const Case cases[] = {
        {{100, 50, 30, 20}, {93, 43, 50, 34}},            // narrower than 36: 50 wide
        {{10, 10, 1000, 20}, {3, 3, W, 34}},               // wider than the sheet: as wide
        {{10, 10, 60, 90}, {3, 3, 74, 96}},                // taller than 82: 96 at once
        {{20, 30, 80, 20}, {13, 23, 94, 34}},
    };
    for (const Case& c : cases)
    {
        pf::Ref<CellEditView> e = CellEditView::create(c.cell, view.get(), view->transparentScrollView(),
                                                       m_controller.ActiveCell());
        const pg::Rect f = e->frame();
        EXPECT_DOUBLE_EQ(f.x, c.frame.x);
        EXPECT_DOUBLE_EQ(f.y, c.frame.y);
        EXPECT_DOUBLE_EQ(f.w, c.frame.w);
        // A one-line text may grow the box past the cell; never below it.
        EXPECT_GE(f.h, std::min(c.frame.h, 96.0));
        EXPECT_DOUBLE_EQ(e->minHeight(), std::min(c.frame.h, 96.0) - 14);
        e->removeEditor();
    }
}

TEST_F(GridEdit, EditorOfAnEmptyCellTakesTheRecordsInitialValues)
{
    view->startCellEdit();
    CellEditView* e = view->cellEditView();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(view->isInCellEditMode());
    EXPECT_EQ(e->superview(), view->transparentScrollView());
    EXPECT_TRUE(e->textView()->isFirstResponder());
    // 200 twips are 22 pixels, times the zoom.
    EXPECT_NEAR(e->fontSize(), 22 * 0.85, 1e-4);
    EXPECT_DOUBLE_EQ(e->textView()->font().pointSize(), 18);
    EXPECT_EQ(e->textView()->textAlignment(), pf::TextAlignment::Left);
    const pf::Color text = e->textView()->textColor(), fill = e->fillColor();
    EXPECT_EQ((std::vector<double>{text.r, text.g, text.b, text.a}), (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ((std::vector<double>{fill.r, fill.g, fill.b, fill.a}), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(e->textView()->keyboardType(), int(pf::TextField::KeyboardType::NumbersAndPunctuation));
    EXPECT_EQ(outlet->calls, (std::vector<std::string>{"cellEditStateChanged"}));
}

TEST_F(GridEdit, EditorKeyboardFollowsTheCellsContent)
{
    type(0, 0, "42");
    type(1, 0, "words");
    struct Case
    {
        int row;
        pf::TextField::KeyboardType keyboard;
    };
    for (const Case& c : {Case{0, pf::TextField::KeyboardType::NumbersAndPunctuation},
                          Case{1, pf::TextField::KeyboardType::Default},
                          Case{2, pf::TextField::KeyboardType::NumbersAndPunctuation}})
    {
        select(c.row, 0, c.row, 0);
        view->startCellEdit();
        ASSERT_NE(view->cellEditView(), nullptr);
        EXPECT_EQ(view->cellEditView()->textView()->keyboardType(), int(c.keyboard)) << c.row;
        ASSERT_TRUE(view->stopCellEdit());
    }
}

TEST_F(GridEdit, EditorGrowsWithItsTextUpToNinetySix)
{
    view->startCellEdit();
    CellEditView* e = view->cellEditView();
    ASSERT_NE(e, nullptr);
    pf::TextView* t = e->textView();
    const double line = t->font().lineHeight();
    // Two lines: the box is the content height plus 14.
    pf::Driver::text(u"1\n2");
    double h = t->contentSize().h;
    ASSERT_GT(h, e->minHeight());
    ASSERT_LE(h, 96);
    EXPECT_DOUBLE_EQ(e->frame().h, h + 14);
    EXPECT_DOUBLE_EQ(frameOf(t).h, h - 1);
    EXPECT_FALSE(t->clipsToBounds());
    // Many lines: capped at 96 with an 81-point text view that clips.
    pf::Driver::text(u"\n3\n4\n5\n6\n7\n8");
    h = t->contentSize().h;
    ASSERT_GT(h, 96 + line);
    EXPECT_DOUBLE_EQ(e->frame().h, 96);
    EXPECT_DOUBLE_EQ(frameOf(t).h, 81);
    EXPECT_TRUE(t->clipsToBounds());
    // A 100,000-character text is taken with bounded work.
    e->setText(std::u16string(100000, u'x'));
    EXPECT_DOUBLE_EQ(e->frame().h, 96);
    EXPECT_TRUE(e->removeAndApplyContent(false));
}

TEST_F(GridEdit, EditorFontIsCappedAtFortyTwoAfterEveryZoomStep)
{
    view->setZoomRate(1.7f);
    pf::Ref<CellEditView> e = CellEditView::create(pg::Rect{10, 10, 100, 30}, view.get(),
                                                   view->transparentScrollView(), m_controller.ActiveCell());
    EXPECT_NEAR(e->fontSize(), 22 * 1.7, 1e-4);
    e->scale(2);
    EXPECT_DOUBLE_EQ(e->fontSize(), 42);
    EXPECT_DOUBLE_EQ(e->textView()->font().pointSize(), 42);
    e->scale(0.5);
    EXPECT_DOUBLE_EQ(e->fontSize(), 21);
    e->scale(std::nan(""));
    EXPECT_DOUBLE_EQ(e->fontSize(), 21);
    e->removeEditor();
}

TEST_F(GridEdit, EditorCancelRevertsOrClears)
{
    type(0, 0, "12");
    view->startCellEdit();
    CellEditView* e = view->cellEditView();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(narrow(e->text()), "12");
    outlet->calls.clear();
    // Changed: back to the starting text, the cell untouched.
    pf::Driver::text(u"3");
    ASSERT_TRUE(e->isChanged());
    e->cancelChangesOrClear();
    EXPECT_EQ(narrow(e->text()), "12");
    EXPECT_TRUE(outlet->calls.empty());
    EXPECT_EQ(edited(0, 0), "12");
    // Unchanged: the cell is cleared and the editor left empty.
    e->cancelChangesOrClear();
    EXPECT_EQ(outlet->calls, (std::vector<std::string>{"set \"\""}));
    EXPECT_EQ(edited(0, 0), "");
    EXPECT_EQ(narrow(e->text()), "");
    EXPECT_FALSE(e->isChanged());
}

TEST_F(GridEdit, EditorEndsOnlyWhenItsTextIsAccepted)
{
    view->startCellEdit();
    outlet->calls.clear();
    // Unchanged: nothing is written.
    EXPECT_TRUE(view->stopCellEdit());
    EXPECT_TRUE(outlet->calls.empty());
    EXPECT_EQ(view->cellEditView(), nullptr);

    view->startCellEdit();
    pf::Driver::text(u"=1+");
    outlet->accept = false;
    EXPECT_FALSE(view->stopCellEdit());
    ASSERT_NE(view->cellEditView(), nullptr);
    EXPECT_TRUE(view->isInCellEditMode());
    EXPECT_EQ(narrow(view->cellEditView()->text()), "=1+");
    outlet->accept = true;
    pf::Driver::text(u"2");
    EXPECT_TRUE(view->landscapeDoneButtonPressed());
    EXPECT_EQ(view->cellEditView(), nullptr);
    EXPECT_EQ(edited(0, 0), "=1+2");
}

TEST_F(GridEdit, EditorCommitsMarkedTextFirst)
{
    view->startCellEdit();
    pf::Driver::text(u"ab");
    pf::Driver::markedText(u"c", 1, 0);
    EXPECT_TRUE(view->stopCellEdit());
    EXPECT_EQ(edited(0, 0), "abc");
}

// ---- The formula bar ----

TEST_F(GridEdit, BarInsertsFunctionsAndReferences)
{
    makeBar();
    struct Case
    {
        std::string start;
        std::string text;
        bool function;
        std::string result;
        size_t cursor;
    };
    const Case cases[] = {
        {"=A1", "B2", false, "=A1 +B2", 7},
        {"=A1", ":C4", false, "=A1:C4", 6},
        {"=SUM(", "A1", false, "=SUM(A1", 7},
        {"=B2", "A1", false, "=B2 +A1", 7},
        {"12", "SUM(number1,number2,...)", true, "=12 +SUM()", 9},
        {"", "SUM(number1,number2,...)", true, "=SUM()", 5},
        {"", "PI", true, "=PI", 2},
    };
    for (const Case& c : cases)
    {
        bar->setText(wide(c.start));
        bar->addTextAtCursor(wide(c.text), c.function);
        EXPECT_EQ(narrow(bar->getText()), c.result) << c.start << " + " << c.text;
        EXPECT_EQ(bar->savedSelectedRange().location, c.cursor) << c.start << " + " << c.text;
        EXPECT_TRUE(bar->getIsEditing());
        bar->hideHint();
        bar->formulaView()->setEditing(false);
    }
    // Inserted while the bar is not focused, the cursor goes inside the
    // parentheses when it is.
    bar->setText(u"");
    bar->addTextAtCursor(u"SUM(number1,...)", true);
    EXPECT_TRUE(bar->restoreCursorPosition());
    bar->becomeFirstResponder();
    EXPECT_EQ(bar->formulaView()->selectedRange(), (pf::TextViewRange{5, 0}));
    EXPECT_FALSE(bar->restoreCursorPosition());
}

// Turned to landscape the bar widens: the cancel button stays at its right
// end and the text between the buttons (the button kept its portrait place,
// under the widened text).
TEST_F(GridEdit, BarFollowsItsWidth)
{
    makeBar();
    auto centreX = [](pf::View* v) { return v->frame().x + v->frame().w / 2; };
    EXPECT_DOUBLE_EQ(centreX(bar->cancelButton()), 320 - 22);
    strip->setFrame(pg::Rect{0, 0, 480, 90});
    bar->setFrame(pg::Rect{0, 46, 480, 44});
    EXPECT_DOUBLE_EQ(centreX(bar->cancelButton()), 480 - 22);
    EXPECT_DOUBLE_EQ(centreX(bar->functionButton()), 22);
    const pg::Rect text = static_cast<pf::View*>(bar->formulaView())->frame();
    EXPECT_DOUBLE_EQ(text.x, 44);
    EXPECT_DOUBLE_EQ(text.w, 480 - 88);
}

TEST_F(GridEdit, BarCancelRestoresTheStartOrAsksTheScreen)
{
    makeBar();
    bar->setText(u"=A1+B1");
    bar->becomeFirstResponder();
    for (int i = 0; i < 3; ++i)
        pf::Driver::key("Left", 0);
    ASSERT_EQ(bar->formulaView()->selectedRange(), (pf::TextViewRange{3, 0}));
    pf::Driver::text(u"9");
    pf::Driver::text(u"9");
    EXPECT_EQ(narrow(bar->getText()), "=A199+B1");
    EXPECT_TRUE(bar->getIsChanged());
    bar->cancelButtonPressed();
    EXPECT_EQ(narrow(bar->getText()), "=A1+B1");
    EXPECT_EQ(bar->formulaView()->selectedRange(), (pf::TextViewRange{3, 0}));
    EXPECT_TRUE(outlet->calls.empty());
    // Unchanged: the screen hears it; answering nothing leaves the text.
    bar->cancelButtonPressed();
    EXPECT_EQ(outlet->calls, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(narrow(bar->getText()), "=A1+B1");
    EXPECT_TRUE(bar->getIsFunction());
}

TEST_F(GridEdit, BarGrowsWhileEditingAndShrinksBack)
{
    makeBar();
    bar->becomeFirstResponder();
    pf::Driver::text(u"1");
    FormulaTextView* t = bar->formulaView();
    EXPECT_DOUBLE_EQ(frameOf(t).h, 34);
    EXPECT_DOUBLE_EQ(bar->frame().h, 44);
    // Enough lines for 100 points: a 71-point text view that clips.
    pf::Driver::text(u"\n2\n3\n4\n5\n6");
    ASSERT_GT(t->contentSize().h, 73);
    EXPECT_DOUBLE_EQ(frameOf(t).h, 71);
    EXPECT_TRUE(t->clipsToBounds());
    EXPECT_DOUBLE_EQ(bar->frame().h, frameOf(t).y + 71 + bar->formulaViewMargin());
    // Deleting everything brings back the one line.
    bar->formulaView()->setSelectedRange(pf::TextViewRange{0, t->text().size()});
    pf::Driver::key("Backspace", 0);
    EXPECT_TRUE(bar->getIsEmpty());
    EXPECT_DOUBLE_EQ(frameOf(t).h, 34);
    EXPECT_DOUBLE_EQ(bar->frame().h, 44);
    EXPECT_DOUBLE_EQ(strip->frame().h, 90);
    // A 100,000-character text is bounded work too.
    pf::Driver::text(std::u16string(100000, u'7'));
    EXPECT_DOUBLE_EQ(frameOf(t).h, 71);
}

TEST_F(GridEdit, BarHintShowsTheSignatureAndHidesOnTouch)
{
    makeBar();
    bar->setText(u"");
    bar->addTextAtCursor(u"SUM(number1,number2,...)", true);
    ASSERT_NE(bar->hint(), nullptr);
    pf::Ref<HintView> h = std::static_pointer_cast<HintView>(bar->hint()->shared_from_this());
    EXPECT_EQ(narrow(h->text()), "SUM(number1,number2,...)");
    EXPECT_EQ(h->superview(), strip.get());
    pf::Driver::advance(0.2);
    const double textWidth =
        pf::TextDrawing::width(h->text(), pf::Font::boldSystemFontOfSize(HintView::kFontSize));
    EXPECT_NEAR(h->frame().w, textWidth + 16, 1e-6);
    // A hint wider than the text view is half its text's width.
    const std::u16string wideText(60, u'W');
    pf::Ref<HintView> half = HintView::create(pg::Rect{0, 0, 100, 30}, wideText, strip.get());
    EXPECT_NEAR(half->frame().w,
                pf::TextDrawing::width(wideText, pf::Font::boldSystemFontOfSize(HintView::kFontSize)) / 2 + 16, 1e-6);
    EXPECT_DOUBLE_EQ(half->pinPoint().y, 30);
    bar->hideHint();
    EXPECT_EQ(bar->hint(), nullptr);
    EXPECT_EQ(h->superview(), nullptr);
}

TEST_F(GridEdit, BarStateIsSavedAndRestoredWithinItsText)
{
    makeBar();
    bar->setText(u"=A1");
    bar->becomeFirstResponder();
    pf::Driver::text(u"+2");
    pf::KeyedArchiver out;
    bar->saveStateWithCoder(out);
    const std::vector<uint8_t> bytes = out.finishEncoding();

    bar.reset();
    makeBar();
    pf::KeyedUnarchiver in(bytes);
    bar->loadStateWithCoder(in);
    EXPECT_EQ(narrow(bar->getText()), "=A1+2");
    EXPECT_EQ(narrow(bar->formulaText()), "=A1");
    EXPECT_TRUE(bar->getIsChanged());
    EXPECT_EQ(bar->formulaView()->selectedRange(), (pf::TextViewRange{5, 0}));

    // Positions past the text (2^31 - 1, negative) are held at its ends.
    pf::KeyedArchiver bad;
    bad.encodeBool(FormulaBar::kFormulaBarInEditStateKey, true);
    bad.encodeString(FormulaBar::kFormulaBarText, u"=B1");
    bad.encodeString(FormulaBar::kFormulaBarSavedText, u"");
    bad.encodeInt32(FormulaBar::kFormulaBarCursorPosition, 2147483647);
    bad.encodeInt32(FormulaBar::kFormulaBarSavedSelection, -5);
    pf::KeyedUnarchiver badIn(bad.finishEncoding());
    bar->loadStateWithCoder(badIn);
    EXPECT_EQ(bar->formulaView()->selectedRange(), (pf::TextViewRange{3, 0}));
    EXPECT_EQ(bar->initialSelectedRange().location, 0u);

    // Not editing: nothing is restored.
    pf::KeyedArchiver idle;
    idle.encodeBool(FormulaBar::kFormulaBarInEditStateKey, false);
    bar->setText(u"kept");
    pf::KeyedUnarchiver idleIn(idle.finishEncoding());
    bar->loadStateWithCoder(idleIn);
    EXPECT_EQ(narrow(bar->getText()), "kept");
}

TEST_F(GridEdit, PhoneBarLetsTheScreenVetoTheFocus)
{
    makeBar();
    outlet->editWillStart = 0;
    bar->becomeFirstResponder();
    EXPECT_FALSE(bar->formulaView()->isFirstResponder());
    EXPECT_FALSE(bar->getIsEditing());
    outlet->editWillStart = 1;
    bar->becomeFirstResponder();
    EXPECT_TRUE(bar->formulaView()->isFirstResponder());
    EXPECT_TRUE(bar->getIsEditing());
    // Once focused, the question is not asked again.
    outlet->editWillStart = 0;
    EXPECT_TRUE(bar->canBecomeResponderSelector());
}

// ---- Insert and delete animations ----

class GridAnimation : public GridEdit
{
protected:
    DataContentView& content() { return *view->dataContentView(); }
    size_t layers() { return content().layer().sublayers().size(); }
};

TEST_F(GridAnimation, InsertingBeforeColumnAUsesTheDefaultWidth)
{
    const size_t before = layers();
    select(0, 0, 5, 0);
    content().DrawColumnsInsertingStart(1);
    ColumnsInsertingLayer* o = content().colsInsertingLayer();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(layers(), before + 1);
    const double z = view->zoomRate();
    EXPECT_NEAR(o->insertingSize().w, view->TwipsToPixels(1080) * z, 1e-4);
    EXPECT_DOUBLE_EQ(o->animatedLayer()->frame().x, 0);
    // Two columns A and B, after: the width of C and D.
    content().DrawColumnsInsertingComplete();
    pf::Driver::advance(0.6);
    select(0, 0, 0, 1);
    content().DrawColumnsInsertingStart(0);
    o = content().colsInsertingLayer();
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->insertingSize().w, (view->ColPos(4) - view->ColPos(2)) * z, 1e-4);
    EXPECT_NEAR(o->animatedLayer()->frame().x, view->ColPos(2) * z, 1e-4);
    content().DrawColumnsInsertingComplete();
    pf::Driver::advance(0.6);
    EXPECT_EQ(layers(), before);
}

TEST_F(GridAnimation, ColumnsAlwaysBounceTwentyPoints)
{
    select(0, 1, 0, 1);
    content().DrawColumnsDeletingStart();
    ColumnsDeletingLayer* o = content().colsDeletingLayer();
    ASSERT_NE(o, nullptr);
    const pg::Rect sel = o->selectionFrame();
    pf::Ref<pf::Layer> moving = std::static_pointer_cast<pf::Layer>(o->rightLayer()->shared_from_this());
    const pg::Point p0 = moving->position();
    EXPECT_DOUBLE_EQ(p0.x, sel.x + sel.w);
    content().DrawColumnsDeletingComplete();
    EXPECT_EQ(content().colsDeletingLayer(), nullptr);
    // Segment ends at a third and two thirds of 0.5 s.
    pf::Driver::advance(0.5 / 3);
    EXPECT_NEAR(moving->presentationValue("position").point().x, sel.x, 1e-6);
    pf::Driver::advance(0.5 / 3);
    EXPECT_NEAR(moving->presentationValue("position").point().x, sel.x + 20, 1e-6);
    const size_t during = layers();
    pf::Driver::advance(0.5 / 3 + 0.01);
    EXPECT_NEAR(moving->position().x, sel.x, 1e-6);
    EXPECT_EQ(layers(), during - 1);
}

TEST_F(GridAnimation, RowsBounceOnlyAboveTwelvePoints)
{
    struct Case
    {
        int rows;
        bool bounce;
    };
    const double z = view->zoomRate();
    for (const Case& c : {Case{1, true}, Case{1, false}})
    {
        // A 12-point row: 14 pixels at 0.85 is 11.9.
        if (!c.bounce)
        {
            sheet().SetDefaultRowHeight(126);
            view->ReloadDocument();
        }
        select(2, 0, 2 + c.rows - 1, 0);
        content().DrawRowsInsertingStart(1);
        RowsInsertingLayer* o = content().rowsInsertingLayer();
        ASSERT_NE(o, nullptr);
        const double h = o->insertingSize().h;
        EXPECT_NEAR(h, (view->RowPos(2) - view->RowPos(1)) * z, 1e-4);
        EXPECT_EQ(h > 12, c.bounce);
        pf::Ref<pf::Layer> moving = std::static_pointer_cast<pf::Layer>(o->animatedLayer()->shared_from_this());
        const double y0 = moving->position().y;
        content().DrawRowsInsertingComplete();
        pf::Driver::advance(2 * 0.5 / 3);
        EXPECT_NEAR(moving->presentationValue("position").point().y, y0 + h - (c.bounce ? 8 : 0), 1e-6);
        pf::Driver::advance(0.5);
        EXPECT_NEAR(moving->position().y, y0 + h, 1e-6);

        content().DrawRowsDeletingStart();
        RowsDeletingLayer* d = content().rowsDeletingLayer();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->selectionFrame().h > 12, c.bounce);
        content().DrawRowsDeletingComplete();
        pf::Driver::advance(0.6);
    }
}

TEST_F(GridAnimation, StartsAndCompletionsComeInPairs)
{
    select(1, 1, 1, 1);
    EXPECT_THROW(content().DrawRowsInsertingComplete(), CsException);
    EXPECT_THROW(content().DrawRowsDeletingComplete(), CsException);
    EXPECT_THROW(content().DrawColumnsInsertingComplete(), CsException);
    content().DrawColumnsDeletingComplete(); // no check of its own
    content().DrawColumnsDeletingStart();
    EXPECT_THROW(content().DrawColumnsDeletingStart(), CsException);
    content().DrawColumnsDeletingComplete();
    pf::Driver::advance(0.6);
}

TEST_F(GridAnimation, LayersShowTheSheetBeforeTheChange)
{
    type(0, 2, "moved");
    select(0, 1, 0, 1);
    content().DrawColumnsDeletingStart();
    ColumnsDeletingLayer* o = content().colsDeletingLayer();
    ASSERT_NE(o, nullptr);
    // Painted at once: the engine may change the sheet next.
    EXPECT_FALSE(o->rightLayer()->needsDisplay());
    EXPECT_FALSE(o->background()->needsDisplay());
    content().DrawColumnsDeletingComplete();
    pf::Driver::advance(0.6);
}

// ---- Touches ----

TEST_F(GridEdit, SingleTapMovesTheActiveCellAndEditsInLandscape)
{
    pf::Driver::tap(cellPoint(2, 1));
    EXPECT_EQ(active(), TCellRef(2, 1));
    EXPECT_EQ(selected(), TCellRange(2, 1, 2, 1));
    EXPECT_FALSE(view->isInCellEditMode());

    pf::Application::shared().setStatusBarOrientation(pf::InterfaceOrientation::LandscapeRight);
    pf::Driver::tap(cellPoint(3, 0));
    EXPECT_EQ(active(), TCellRef(3, 0));
    EXPECT_TRUE(view->isInCellEditMode());
    ASSERT_NE(view->doneButton(), nullptr);
    // A tap on another cell closes the editor with its text and edits there.
    pf::Driver::text(u"5");
    clock.advance(1);
    pf::Driver::tap(cellPoint(6, 0));
    EXPECT_EQ(edited(3, 0), "5");
    EXPECT_EQ(active(), TCellRef(6, 0));
    EXPECT_TRUE(view->isInCellEditMode());
    EXPECT_TRUE(view->landscapeDoneButtonPressed());
    EXPECT_EQ(view->doneButton(), nullptr);
}

// A merged area acts as one cell: a tap anywhere in it makes its top-left
// cell active and selects the whole area (no edit menu, as for one cell),
// and the editor a double tap opens covers the area.
TEST_F(GridEdit, TapsInAMergedAreaSelectItAsOneCell)
{
    TSheetArea area;
    area.firstRow = 2;
    area.lastRow = 3;
    area.firstColumn = 1;
    area.lastColumn = 2;
    sheet().Features().merges.push_back(area);
    for (const TCellRef tapped : {TCellRef(2, 1), TCellRef(3, 2), TCellRef(2, 2)})
    {
        clock.advance(1);
        pf::Driver::tap(cellPoint(tapped.row, tapped.col));
        EXPECT_EQ(active(), TCellRef(2, 1)) << tapped.row << "," << tapped.col;
        EXPECT_EQ(selected(), TCellRange(2, 1, 3, 2)) << tapped.row << "," << tapped.col;
        EXPECT_FALSE(pf::MenuController::shared().isMenuVisible());
    }
    // Next to it a tap selects one cell.
    clock.advance(1);
    pf::Driver::tap(cellPoint(4, 2));
    EXPECT_EQ(selected(), TCellRange(4, 2, 4, 2));
    clock.advance(1);
    pf::Driver::tap(cellPoint(3, 2), 2);
    EXPECT_EQ(active(), TCellRef(2, 1));
    ASSERT_TRUE(view->isInCellEditMode());
    ASSERT_NE(view->cellEditView(), nullptr);
    const pg::Rect areaRect = view->GetCellsRect(TCellRange(2, 1, 3, 2), pg::Rect{});
    const pg::Rect editor = view->cellEditView()->frame();
    const double z = view->zoomRate();
    EXPECT_GE(editor.w, areaRect.w * z - 2);
    EXPECT_GE(editor.h, areaRect.h * z - 2);
    // Return after the edit steps below the whole area; the arrows step
    // into it as one cell and out of it from its far side.
    ASSERT_TRUE(view->commitCellEditAndMove(1, 0));
    EXPECT_EQ(active(), TCellRef(4, 1));
    const struct
    {
        TCellRef from;
        int dRow, dCol;
        TCellRef to;
        TCellRange selection;
    } steps[] = {
        {TCellRef(4, 1), -1, 0, TCellRef(2, 1), TCellRange(2, 1, 3, 2)}, // up into it
        {TCellRef(2, 1), 0, 1, TCellRef(2, 3), TCellRange(2, 3, 2, 3)},  // right, out past C
        {TCellRef(3, 3), 0, -1, TCellRef(2, 1), TCellRange(2, 1, 3, 2)}, // left into it from D4
        {TCellRef(2, 1), 1, 0, TCellRef(4, 1), TCellRange(4, 1, 4, 1)},  // down, out past row 4
        {TCellRef(2, 1), -1, 0, TCellRef(1, 1), TCellRange(1, 1, 1, 1)}, // up, out
    };
    for (const auto& s : steps)
    {
        select(s.from.row, s.from.col, s.from.row, s.from.col);
        if (s.from == TCellRef(2, 1))
            select(2, 1, 3, 2);
        ASSERT_TRUE(view->moveActiveCell(s.dRow, s.dCol, false));
        EXPECT_EQ(active(), s.to) << s.from.row << "," << s.from.col << " " << s.dRow << "," << s.dCol;
        EXPECT_EQ(selected(), s.selection) << s.from.row << "," << s.from.col << " " << s.dRow << "," << s.dCol;
    }
}

// Shift and an arrow that steps into a merged area select the whole area,
// and the next step goes on from the area's far side; a selection grown over
// one area takes in every area it then meets (D7:E7 brings in E5:E6).
TEST_F(GridEdit, ShiftArrowsIntoMergedAreasTakeThemWhole)
{
    auto merge = [&](int top, int left, int bottom, int right) {
        TSheetArea a;
        a.firstRow = top;
        a.lastRow = bottom;
        a.firstColumn = left;
        a.lastColumn = right;
        sheet().Features().merges.push_back(a);
    };
    merge(1, 2, 2, 3); // C2:D3
    merge(4, 1, 5, 1); // B5:B6
    merge(6, 3, 6, 4); // D7:E7
    merge(4, 4, 5, 4); // E5:E6, above D7:E7's right end
    const unsigned shift = pf::KeyModifierShift;
    const struct
    {
        TCellRef active;
        std::vector<const char*> keys;
        TCellRange selection;
    } cases[] = {
        {TCellRef(1, 1), {"Right"}, TCellRange(1, 1, 2, 3)},            // B2 into C2:D3
        {TCellRef(1, 1), {"Right", "Right"}, TCellRange(1, 1, 2, 4)},   // on past D
        {TCellRef(1, 1), {"Right", "Left"}, TCellRange(1, 1, 1, 1)},    // back to B2 alone
        {TCellRef(0, 3), {"Down"}, TCellRange(0, 2, 2, 3)},             // D1 into it from above
        {TCellRef(0, 3), {"Down", "Down"}, TCellRange(0, 2, 3, 3)},     // on past row 3
        {TCellRef(3, 0), {"Right", "Up"}, TCellRange(2, 0, 3, 1)},      // A4 to B4, up: no area
        {TCellRef(3, 0), {"Right", "Down"}, TCellRange(3, 0, 5, 1)},    // B4 down into B5:B6
        {TCellRef(5, 3), {"Down"}, TCellRange(4, 3, 6, 4)},             // D6 into D7:E7, then E5:E6
        {TCellRef(6, 2), {"Right"}, TCellRange(6, 2, 6, 4)},            // C7 into D7:E7 alone
        {TCellRef(1, 2), {"Right"}, TCellRange(1, 2, 2, 4)},            // from the area itself
    };
    for (const auto& c : cases)
    {
        select(c.active.row, c.active.col, c.active.row, c.active.col);
        if (c.active == TCellRef(1, 2))
            select(1, 2, 2, 3);
        for (const char* key : c.keys)
            ASSERT_TRUE(view->performKeyCommand(key, shift)) << key;
        EXPECT_EQ(active(), c.active) << c.active.row << "," << c.active.col << " " << c.keys.size();
        EXPECT_EQ(selected(), c.selection) << c.active.row << "," << c.active.col << " " << c.keys.back() << " "
                                           << c.keys.size();
    }
}

// With row 1 and column A frozen and the sheet scrolled, the headings of the
// frozen ones stay at the strips' start and a tap on a frozen cell selects
// it.
// A block frozen from the view's first cell (C10, two rows, one column): the
// headings of the block stay at the strips' start, and the scrolled part
// goes back no further than the block's start, whether set, dragged or
// brought back by the active cell, as in LibreOffice.
TEST_F(GridEdit, BlockFrozenWhileScrolledBoundsTheScrolling)
{
    TPane pane;
    pane.splitType = 3;
    pane.xSplit = 1;
    pane.ySplit = 2;
    pane.topRow = 19;
    pane.leftCol = 5;
    sheet().SetFreezePane(pane);
    sheet().SetTopLeftCell(TCellRef(9, 2));
    // C10's corner, in whole points.
    const double z = view->zoomRate();
    const pg::Point least{std::ceil(view->ColPos(2) * z - 1e-6), std::ceil(view->RowPos(9) * z - 1e-6)};
    EXPECT_EQ(least.x, view->MinContentOffset().x);
    EXPECT_EQ(least.y, view->MinContentOffset().y);
    view->setContentOffset(pg::Point{0, 0});
    pf::Driver::runUntilIdle();
    EXPECT_EQ(least.x, view->contentOffset().x);
    EXPECT_EQ(least.y, view->contentOffset().y);
    // Scrolled on, the block's headings stay over the strips' start.
    view->setContentOffset(pg::Point{least.x + 300, least.y + 300});
    pf::Driver::runUntilIdle();
    FrozenHeading* rows = view->rowsHeadingView()->frozenHeading();
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->isHidden());
    EXPECT_NEAR(std::floor((view->RowPos(11) - view->RowPos(9)) * z) + 2, rows->frame().h, 0.5);
    // A page up from just past the block's start: held there.
    view->setContentOffset(pg::Point{least.x + 40, least.y + 40});
    pf::Driver::runUntilIdle();
    EXPECT_TRUE(view->scrollPage(-1));
    clock.advance(2);
    EXPECT_EQ(least.x + 40, view->contentOffset().x);
    EXPECT_EQ(least.y, view->contentOffset().y);
    // The active cell brought into view: row 12, the first after the
    // block, comes out from under it without going past the start.
    view->setContentOffset(pg::Point{least.x + 600, least.y + 900});
    select(11, 3, 11, 3);
    view->scrollToActiveCell();
    clock.advance(2);
    EXPECT_EQ(least.y, view->contentOffset().y);
}

TEST_F(GridEdit, FrozenHeadingsAndTapsWhenScrolled)
{
    TPane pane;
    pane.splitType = 3;
    pane.xSplit = 1;
    pane.ySplit = 1;
    sheet().SetFreezePane(pane);
    ASSERT_NE(view->rowsHeadingView(), nullptr);
    ASSERT_NE(view->colsHeadingView(), nullptr);
    EXPECT_EQ(view->rowsHeadingView()->frozenHeading(), nullptr);
    view->setContentOffset(pg::Point{600, 900});
    pf::Driver::runUntilIdle();
    FrozenHeading* rows = view->rowsHeadingView()->frozenHeading();
    FrozenHeading* cols = view->colsHeadingView()->frozenHeading();
    ASSERT_TRUE(rows && cols);
    EXPECT_FALSE(rows->isHidden());
    EXPECT_FALSE(cols->isHidden());
    // Over the strips' visible start: the scroll position in their content.
    const double z = view->zoomRate();
    EXPECT_NEAR(900, rows->convertPointToView(pg::Point{0, 0}, view->rowsHeadingView()->superview()).y, 1);
    EXPECT_NEAR(600, cols->convertPointToView(pg::Point{0, 0}, view->colsHeadingView()->superview()).x, 1);
    EXPECT_NEAR(std::floor(view->RowPos(1) * z) + 2, rows->frame().h, 0.5);
    // A tap on row 1 above column E's place selects the frozen cell there.
    const pg::Point onRow1{std::trunc(view->fixedColSize()) + 200, std::trunc(view->fixedRowSize()) + 10};
    const TCellRef expected = view->cellAtContentPoint(pg::Point{200, 10});
    EXPECT_EQ(0, expected.row);
    EXPECT_GT(expected.col, 1);
    pf::Driver::tap(onRow1);
    EXPECT_EQ(active(), expected);
    // The overlay places its handles as it draws: H1's where H1 shows.
    pf::Driver::snapshot();
    pg::Point handles[4];
    bool shown[4] = {};
    ASSERT_TRUE(view->selectionMarkers(handles, shown));
    ASSERT_TRUE(shown[2]);
    EXPECT_NEAR(z * view->GetShownCellsRect(TCellRange(0, 7, 0, 7), pg::Rect{600 / z, 900 / z, 0, 0}, nullptr).x,
                handles[2].x, 1);
    EXPECT_LT(handles[2].y, view->RowPos(1) * z);
    // Its top and bottom handles are not put away as out of view.
    std::vector<pf::Layer*> markers(4, nullptr);
    view->dataContentView()->getMarkerLayers(markers);
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(markers[i], nullptr);
        EXPECT_FALSE(markers[i]->animationForKey("suckAnimation")) << i;
        EXPECT_FALSE(markers[i]->isHidden()) << i;
    }
    clock.advance(1);
    pf::Driver::tap(pg::Point{std::trunc(view->fixedColSize()) + 50, std::trunc(view->fixedRowSize()) + 12});
    EXPECT_EQ(active(), TCellRef(0, 0));
    // A scrolled cell hidden under the frozen row and column is brought
    // out from under them; a frozen one scrolls nothing.
    view->setContentOffset(pg::Point{600, 900});
    int r = 1, c = 1;
    while (view->RowPos(r + 1) * z <= 900)
        ++r;
    while (view->ColPos(c + 1) * z <= 600)
        ++c;
    select(r, c, r, c);
    view->scrollToActiveCellAnimated(pg::Rect{600, 900, 276, 380}, false);
    EXPECT_NEAR(view->RowPos(r) * z - view->RowPos(1) * z, view->contentOffset().y, 1);
    EXPECT_NEAR(view->ColPos(c) * z - view->ColPos(1) * z, view->contentOffset().x, 1);
    view->setContentOffset(pg::Point{600, 900});
    select(0, 0, 0, 0);
    view->scrollToActiveCellAnimated(pg::Rect{600, 900, 276, 380}, false);
    EXPECT_EQ(600, view->contentOffset().x);
    EXPECT_EQ(900, view->contentOffset().y);
    view->setContentOffset(pg::Point{0, 0});
    pf::Driver::runUntilIdle();
    EXPECT_TRUE(rows->isHidden());
}

TEST_F(GridEdit, DoubleTapEditsInPortrait)
{
    pf::Driver::tap(cellPoint(1, 1), 2);
    EXPECT_EQ(active(), TCellRef(1, 1));
    EXPECT_TRUE(view->isInCellEditMode());
    EXPECT_EQ(view->doneButton(), nullptr);
}

TEST_F(GridEdit, TapsWhileTheBarEditsAFormulaInsertReferences)
{
    makeBar();
    bar->setText(u"");
    bar->becomeFirstResponder();
    pf::Driver::text(u"=");
    clock.advance(1);
    pf::Driver::tap(cellPoint(4, 1));
    EXPECT_EQ(narrow(bar->getText()), "=B5");
    EXPECT_EQ(view->rangeToInsertAnchor(), TCellRef(4, 1));
    EXPECT_EQ(active(), TCellRef(0, 0));
    // A double tap whose second touch drags to D7 appends the far corner.
    clock.advance(1);
    bar->setText(u"");
    bar->becomeFirstResponder();
    pf::Driver::text(u"=");
    clock.advance(1);
    const pg::Point b5 = cellPoint(4, 1), d7 = cellPoint(6, 3);
    pf::Driver::tap(b5);
    pf::Driver::touchDown(0, b5);
    for (int i = 1; i <= 4; ++i)
        pf::Driver::touchMove(0, pg::Point{b5.x + (d7.x - b5.x) * i / 4, b5.y + (d7.y - b5.y) * i / 4});
    pf::Driver::touchUp(0, d7);
    EXPECT_EQ(narrow(bar->getText()), "=B5:D7");
    EXPECT_EQ(view->rangeToInsert(), TCellRange());
    EXPECT_EQ(view->rangeToInsertAnchor(), TCellRef(-1, -1));
}

TEST_F(GridEdit, BottomHandleDraggedAboveTheTopRowBecomesTheTopHandle)
{
    select(1, 1, 2, 2);
    view->selectionInvalidate();
    // The overlay places its handles as it draws.
    pf::Driver::snapshot();
    pg::Point pos[4];
    bool shown[4];
    ASSERT_TRUE(view->selectionMarkers(pos, shown));
    ASSERT_TRUE(shown[1]);
    const pg::Point start = view->dataContentView()->convertPointToView(pos[1], window.get());
    pf::Driver::touchDown(0, start);
    EXPECT_TRUE(view->markerIsCaptured());
    EXPECT_EQ(view->capturedMarker(), 1);
    EXPECT_FALSE(view->transparentScrollView()->isScrollEnabled());
    pf::Driver::touchMove(0, cellPoint(2, 1));
    pf::Driver::touchMove(0, cellPoint(0, 1));
    EXPECT_EQ(view->capturedMarker(), 0);
    EXPECT_EQ(selected(), TCellRange(0, 1, 0, 2));
    EXPECT_EQ(active(), TCellRef(0, 1));
    pf::Driver::touchUp(0, cellPoint(0, 1));
    EXPECT_FALSE(view->markerIsCaptured());
    EXPECT_TRUE(view->transparentScrollView()->isScrollEnabled());
    EXPECT_EQ(view->autoscrollTimer(), nullptr);
}

TEST_F(GridEdit, LongPressOnTheActiveCellShowsTheMenu)
{
    const pg::Point a1 = cellPoint(0, 0);
    pf::Driver::touchDown(0, a1);
    pf::Driver::advance(0.9);
    pf::Driver::touchUp(0, a1);
    EXPECT_TRUE(view->singleCellLongTouch());
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    EXPECT_GE(pf::MenuController::shared().visibleTitles().size(), 2u);
    view->hideClipboardUI(true);
    EXPECT_FALSE(view->singleCellLongTouch());
    // The same press begun on another cell never counts.
    clock.advance(1);
    pf::Driver::touchDown(0, cellPoint(2, 2));
    pf::Driver::touchMove(0, a1);
    pf::Driver::advance(0.9);
    pf::Driver::touchUp(0, a1);
    EXPECT_FALSE(view->singleCellLongTouch());
}

// The desktop's arrows (with Shift too) and Return and Tab after an edit
// pass over hidden rows and columns, as a desktop spreadsheet's keys do: the
// active cell never lands where nothing shows, to be typed over unseen. With
// only hidden ones up to the sheet's edge it stays.
TEST_F(GridEdit, KeysPassOverHiddenRowsAndColumns)
{
    const TRowColInfo hidden(-1, -1, 0, true);
    sheet().Columns().Set(2, hidden);           // C
    sheet().Rows().Set(3, 4, hidden);           // rows 4 and 5
    sheet().Columns().Set(254, 255, hidden);    // IU and IV
    view->CalcGrid();
    struct Case
    {
        TCellRef start;
        const char* key;
        unsigned modifiers;
        TCellRef active;
        TCellRange selection;
    };
    const unsigned shift = pf::KeyModifierShift;
    const Case cases[] = {
        {{0, 1}, "Right", 0, {0, 3}, {0, 3, 0, 3}},
        {{0, 3}, "Left", 0, {0, 1}, {0, 1, 0, 1}},
        {{2, 0}, "Down", 0, {5, 0}, {5, 0, 5, 0}},
        {{5, 0}, "Up", 0, {2, 0}, {2, 0, 2, 0}},
        {{0, 4}, "Right", 0, {0, 5}, {0, 5, 0, 5}},
        {{0, 253}, "Right", 0, {0, 253}, {0, 253, 0, 253}},
        {{0, 1}, "Right", shift, {0, 1}, {0, 1, 0, 3}},
        {{2, 0}, "Down", shift, {2, 0}, {2, 0, 5, 0}},
    };
    for (const Case& c : cases)
    {
        select(c.start.row, c.start.col, c.start.row, c.start.col);
        EXPECT_TRUE(view->performKeyCommand(c.key, c.modifiers)) << c.key;
        EXPECT_EQ(active(), c.active) << c.start.row << "," << c.start.col << " " << c.key;
        EXPECT_EQ(selected(), c.selection) << c.start.row << "," << c.start.col << " " << c.key;
    }

    // Return stores and moves down, Tab right: past the hidden ones too.
    struct Move
    {
        TCellRef start;
        int dRow, dCol;
        TCellRef active;
    };
    const Move moves[] = {{{2, 1}, 1, 0, {5, 1}}, {{0, 1}, 0, 1, {0, 3}}};
    for (const Move& m : moves)
    {
        select(m.start.row, m.start.col, m.start.row, m.start.col);
        view->startCellEdit();
        ASSERT_TRUE(view->isInCellEditMode());
        EXPECT_TRUE(view->commitCellEditAndMove(m.dRow, m.dCol));
        EXPECT_EQ(active(), m.active) << m.start.row << "," << m.start.col;
        EXPECT_EQ(selected(), TCellRange(m.active.row, m.active.col, m.active.row, m.active.col));
    }
}

// The desktop's Ctrl+A selects the whole sheet (the active cell at A1) as
// the corner cell does, and Ctrl+C then copies it through the edit action;
// while a cell is edited the keys are the editor's.
TEST_F(GridEdit, DesktopSelectAllAndCopyKeys)
{
    select(3, 2, 4, 3);
    EXPECT_FALSE(view->performKeyCommand("a", pf::KeyModifierControl | pf::KeyModifierShift));
    EXPECT_EQ(selected(), TCellRange(3, 2, 4, 3));
    EXPECT_TRUE(view->performKeyCommand("a", pf::KeyModifierControl));
    EXPECT_EQ(selected(), TCellRange(0, 0, BaseSheetView::kMaxRow, BaseSheetView::kMaxCol));
    EXPECT_EQ(active(), TCellRef(0, 0));
    EXPECT_TRUE(pf::performEditShortcut(*view, "c", pf::KeyModifierControl));
    ASSERT_FALSE(outlet->calls.empty());
    EXPECT_EQ(outlet->calls.back(), "copy");

    select(1, 1, 1, 1);
    view->startCellEdit();
    ASSERT_TRUE(view->isInCellEditMode());
    EXPECT_FALSE(view->performKeyCommand("a", pf::KeyModifierControl));
    EXPECT_EQ(selected(), TCellRange(1, 1, 1, 1));
}

// The desktop's arrows move the active cell (kept on the sheet), Shift and
// an arrow grow or shrink the selection from the active cell, which stays;
// while a cell is edited the arrows are the editor's.
TEST_F(GridEdit, DesktopArrowKeysMoveAndExtend)
{
    const unsigned shift = pf::KeyModifierShift;
    const struct
    {
        TCellRange from;
        std::vector<std::pair<const char*, unsigned>> keys;
        TCellRef active;
        TCellRange selected;
    } cases[] = {
        {TCellRange(2, 2, 2, 2), {{"Down", 0}, {"Right", 0}}, TCellRef(3, 3), TCellRange(3, 3, 3, 3)},
        {TCellRange(2, 2, 2, 2), {{"Up", 0}, {"Left", 0}}, TCellRef(1, 1), TCellRange(1, 1, 1, 1)},
        {TCellRange(0, 0, 0, 0), {{"Up", 0}, {"Left", 0}}, TCellRef(0, 0), TCellRange(0, 0, 0, 0)},
        {TCellRange(2, 2, 2, 2), {{"Down", shift}, {"Right", shift}, {"Right", shift}}, TCellRef(2, 2),
         TCellRange(2, 2, 3, 4)},
        {TCellRange(2, 2, 2, 2), {{"Up", shift}, {"Up", shift}, {"Down", shift}}, TCellRef(2, 2),
         TCellRange(1, 2, 2, 2)},
        // A range collapses at the moved active cell.
        {TCellRange(2, 2, 4, 4), {{"Right", 0}}, TCellRef(2, 3), TCellRange(2, 3, 2, 3)},
    };
    for (const auto& c : cases)
    {
        select(c.from.topLeft.row, c.from.topLeft.col, c.from.bottomRight.row, c.from.bottomRight.col);
        for (const auto& k : c.keys)
            EXPECT_TRUE(view->performKeyCommand(k.first, k.second));
        EXPECT_EQ(active(), c.active) << c.keys.front().first;
        EXPECT_EQ(selected(), c.selected) << c.keys.front().first;
    }
    select(1, 1, 1, 1);
    EXPECT_FALSE(view->performKeyCommand("Right", pf::KeyModifierControl));
    EXPECT_EQ(active(), TCellRef(1, 1));
    view->startCellEdit();
    ASSERT_TRUE(view->isInCellEditMode());
    EXPECT_FALSE(view->performKeyCommand("Down", 0));
    EXPECT_EQ(active(), TCellRef(1, 1));
}

TEST_F(GridEdit, MenuTargetsOfWholeRowsAndColumns)
{
    // A whole row: the full width of the sheet view.
    select(3, 0, 3, 255);
    view->showClipboardUI();
    ASSERT_TRUE(pf::MenuController::shared().isMenuVisible());
    EXPECT_TRUE(view->performAction("copy", nullptr));
    EXPECT_EQ(outlet->calls.back(), "copy");
    EXPECT_FALSE(view->canPerformAction("selectAll", nullptr));
    EXPECT_FALSE(view->canPerformAction("select", nullptr));
    view->hideClipboardUI();
    // Off-screen selections get no menu.
    select(400, 40, 401, 41);
    view->showClipboardUI();
    EXPECT_FALSE(pf::MenuController::shared().isMenuVisible());
}

TEST_F(GridEdit, TapsOffTheSheetChangeNothingBadly)
{
    // Taps and drags at negative and huge points: bounded work, the active
    // cell stays on the sheet.
    for (pg::Point p : {pg::Point{-100, -100}, pg::Point{1e6, 1e6}, pg::Point{-1e6, 300}, pg::Point{319, 479}})
    {
        clock.advance(1);
        pf::Driver::tap(p, 2);
        pf::Driver::drag(cellPoint(1, 1), p, 3, 0.3);
        const TCellRef a = active();
        EXPECT_TRUE(a.row >= 0 && a.row <= 65535 && a.col >= 0 && a.col <= 255);
        if (view->isInCellEditMode())
        {
            EXPECT_TRUE(view->stopCellEdit());
        }
    }
    view->stopAutoscrollTimer();
}

TEST_F(GridEdit, ActiveCellIsBroughtIntoView)
{
    select(40, 10, 40, 10);
    view->scrollToActiveCell();
    pf::Driver::advance(1);
    const pg::Point o = view->transparentScrollView()->contentOffset();
    const pg::Rect f = frameOf(view->transparentScrollView());
    const double z = view->zoomRate();
    const pg::Rect c = view->GetCellRect(TCellRef(40, 10), pg::Rect{});
    EXPECT_NEAR(o.x + f.w, (c.x + c.w) * z, 1.0);
    EXPECT_NEAR(o.y + f.h, (c.y + c.h) * z, 1.0);
    // Back to A1: the left and top edges win.
    select(0, 0, 0, 0);
    view->scrollToActiveCell();
    pf::Driver::advance(1);
    EXPECT_NEAR(view->transparentScrollView()->contentOffset().x, 0, 1.0);
    EXPECT_NEAR(view->transparentScrollView()->contentOffset().y, 0, 1.0);
}

TEST_F(GridEdit, AutoscrollMovesAQuarterOfTheDistanceEveryTenthOfASecond)
{
    const pg::Rect f = frameOf(view->contentScrollView());
    view->setTouchOnSheetLocation(pg::Point{-1, f.y + f.h - 5});
    view->startAutoscrollTimer();
    const double y0 = view->transparentScrollView()->contentOffset().y;
    pf::Driver::advance(0.1);
    const double step = -std::trunc((0.5 * f.h - (f.h - 5)) / 4);
    EXPECT_NEAR(view->transparentScrollView()->contentOffset().y - y0, step, 1e-6);
    pf::Driver::advance(0.1);
    EXPECT_NEAR(view->transparentScrollView()->contentOffset().y - y0, 2 * step, 1e-6);
    view->stopAutoscrollTimer();
    EXPECT_EQ(view->autoscrollTimer(), nullptr);
    // A finger held near one edge scrolls along that edge's axis only,
    // wherever it is along the other: near the bottom, right of the middle,
    // the sheet goes down and not sideways; near the right edge, below the
    // middle, it goes right and not down.
    const struct
    {
        pg::Point at;
        bool movesX, movesY;
    } holds[] = {{{f.x + 0.8 * f.w, f.y + f.h - 5}, false, true},
                 {{f.x + f.w - 5, f.y + 0.8 * f.h}, true, false},
                 {{f.x + f.w - 5, f.y + f.h - 5}, true, true}};
    for (const auto& h : holds)
    {
        const pg::Point o0 = view->transparentScrollView()->contentOffset();
        view->setTouchOnSheetLocation(h.at);
        view->startAutoscrollTimer();
        pf::Driver::advance(0.1);
        view->stopAutoscrollTimer();
        const pg::Point o1 = view->transparentScrollView()->contentOffset();
        EXPECT_EQ(h.movesX, o1.x > o0.x) << h.at.x << "," << h.at.y;
        EXPECT_EQ(h.movesY, o1.y > o0.y) << h.at.x << "," << h.at.y;
    }
    // Huge and negative touch points stay bounded.
    view->setTouchOnSheetLocation(pg::Point{1e12, -1e12});
    view->autoscrollTimerFired();
    EXPECT_TRUE(std::isfinite(view->transparentScrollView()->contentOffset().x));
    EXPECT_EQ(view->cellAtContentPoint(pg::Point{-1e9, 1e15}).col, 0);
    EXPECT_EQ(view->cellAtContentPoint(pg::Point{-1e9, 1e15}).row, 65535);
}

// ---- Pictures ----

// The screen against its committed reference (ZV_UPDATE_SNAPSHOTS=1
// rewrites it); a mismatch leaves the picture in the build folder.
void expectScreen(const std::string& name)
{
    pg::ImageRef shot = pf::Driver::snapshot(1);
    ASSERT_TRUE(shot);
    const std::string reference = ZV_SOURCE_DIR "/apps/spreadsheet/gui/tests/data/snapshots/" + name + ".png";
    if (std::getenv("ZV_UPDATE_SNAPSHOTS"))
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
        return;
    }
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(want) << reference;
    const pf::test::ImageDifference d = pf::test::compareImages(*shot, *want, 40);
    if (!pf::test::withinLimits(d, pf::test::CompareLimits()))
    {
        pf::Driver::savePng(name + "-actual.png", 1);
        ADD_FAILURE() << name << ": mean " << d.mad[0] << "/" << d.mad[1] << "/" << d.mad[2] << " within "
                      << d.within;
    }
}

TEST_F(GridEdit, PicturesOfTheEditorTheBarAndTheMenu)
{
    type(0, 0, "Total");
    type(1, 0, "12");
    select(1, 1, 1, 1);
    view->startCellEdit();
    pf::Driver::text(u"first line\nsecond");
    // The handles are put away while the cell is edited (the overlay
    // starts that as it draws).
    pf::Driver::snapshot(1);
    pf::Driver::advance(0.5);
    expectScreen("edit-editor-grown");
    pf::Driver::text(u"\n3\n4\n5\n6\n7");
    expectScreen("edit-editor-capped");
    ASSERT_TRUE(view->cellEditView()->removeAndApplyContent(false));
    view->hideDoneButton();

    makeBar();
    bar->setText(u"12");
    bar->addTextAtCursor(u"SUM(number1,number2,...)", true);
    pf::Driver::advance(0.3);
    expectScreen("edit-bar-hint");
    bar->hideHint();
    bar.reset();
    strip->removeFromSuperview();
    outlet->bar = nullptr;

    select(3, 0, 3, 255);
    view->selectionInvalidate();
    view->showClipboardUI();
    pf::Driver::advance(0.5);
    EXPECT_TRUE(pf::MenuController::shared().isMenuVisible());
    expectScreen("edit-menu-row");
}

TEST_F(GridAnimation, PicturesOfTwoFramesOfEachAnimation)
{
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c)
            type(r, c, std::string(1, char('A' + c)) + std::to_string(r + 1));
    select(0, 0, 0, 0);
    struct Case
    {
        const char* name;
        int kind; // 0 columns in, 1 columns out, 2 rows in, 3 rows out
    };
    for (const Case& c : {Case{"insert-cols", 0}, Case{"delete-cols", 1}, Case{"insert-rows", 2},
                          Case{"delete-rows", 3}})
    {
        if (c.kind < 2)
            select(0, 1, 65535, 1);
        else
            select(2, 0, 2, 255);
        view->selectionInvalidate();
        pf::Driver::advance(0.5);
        pf::Driver::snapshot(1);
        switch (c.kind)
        {
        case 0: content().DrawColumnsInsertingStart(1); break;
        case 1: content().DrawColumnsDeletingStart(); break;
        case 2: content().DrawRowsInsertingStart(1); break;
        default: content().DrawRowsDeletingStart(); break;
        }
        switch (c.kind)
        {
        case 0: content().DrawColumnsInsertingComplete(); break;
        case 1: content().DrawColumnsDeletingComplete(); break;
        case 2: content().DrawRowsInsertingComplete(); break;
        default: content().DrawRowsDeletingComplete(); break;
        }
        pf::Driver::advance(0.1);
        expectScreen(std::string("edit-") + c.name + "-1");
        pf::Driver::advance(0.2);
        expectScreen(std::string("edit-") + c.name + "-2");
        pf::Driver::advance(0.5);
    }
}

} // namespace grid_edit_test
