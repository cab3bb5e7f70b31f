// The phone's spreadsheet screen answering its grid and formula bar: a cell
// edited in place and committed by a tap elsewhere, a refused text kept in
// the editor with the engine's message, cell references put into the bar by
// taps and drags, the bar's commit, copy and paste through the edit menu,
// and the row and column commands with their animations, over a new
// workbook.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"
#include "apps/spreadsheet/gui/sheet/rOza_FormulaBar.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TempFolders.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfMenuController.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tabulor_screen_editing_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

// Searches the view and everything below it, parents before children, and appends to the list
// without clearing it, so a caller can gather alerts from several windows in one vector.
void findAlerts(pf::View& view, std::vector<ZVAlertView*>& out)
{
    if (auto* a = dynamic_cast<ZVAlertView*>(&view))
        out.push_back(a);
    for (const auto& sub : view.subviews())
        findAlerts(*sub, out);
}

// Gives each test a loaded new workbook on a 320 by 480 screen. Input goes in as touches and text
// through pf::Driver, and results are read from two sides: the engine's cells through text and
// shown, and the screen's own reports in lines. Time is virtual, so pauses and animations pass
// when a test moves the clock.
class ScreenEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed fonts, locale and time zone keep cell sizes and displayed numbers the same on
        // different machines.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        // Installed before the window and the screen are made, so that their timing starts on the
        // virtual clock.
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        pf::MenuController::shared().reset();
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        // The shared command list has to exist before the screen, which registers its commands
        // there.
        CommandList::create();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        std::string tmpl = zvtest::tempPattern("zvsheetedit");
        // mkdtemp writes the final name into the string it is given, which is why the buffer is
        // passed and tmpl is read afterwards.
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
        // The listener is set for the class, not for one screen, and it captures the fixture;
        // TearDown therefore clears it.
        rOza_TabulorViewController::setEditListener([this](const std::string& line) { lines.push_back(line); });

        pf::Value::Dictionary p;
        const std::string save = dir + "/new.xls";
        p[u"DocumentViewerSaveDocumentPathKey"] = pf::Value(std::u16string(save.begin(), save.end()));
        p[u"DocumentViewerOriginalFilenameKey"] = pf::Value(std::u16string(u"new.xls"));
        p[u"DocumentViewerOpenOnNewDocumentKey"] = pf::Value(true);
        p[u"DocumentViewerDocumentUTIKey"] = pf::Value(std::u16string(u"com.microsoft.excel.xls"));
        screen = pf::make<rOza_TabulorViewController>();
        screen->setViewerParametersDict(pf::Value(std::move(p)));
        // Placed under a 20-point status bar, with the same 460 points of height that loadView
        // starts from.
        screen->view().setFrame(pg::Rect{0, 20, 320, 460});
        window->addSubview(std::static_pointer_cast<pf::View>(screen->view().shared_from_this()));
        screen->restoreState();
        settle();
        // Checked after settle, since a test on a workbook that has not finished loading would
        // fail in misleading places.
        ASSERT_TRUE(screen->documentLoaded());
    }
    // Runs even when an assertion stopped SetUp, hence the test for a screen. The listener goes
    // first because it captures the fixture, and work still under way is settled before the view
    // is removed and the screen released.
    void TearDown() override
    {
        rOza_TabulorViewController::setEditListener(nullptr);
        if (screen)
        {
            screen->teardownViewer();
            rOza_TabulorViewController::settle();
            screen->view().removeFromSuperview();
            screen.reset();
        }
        pf::MenuController::shared().reset();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        // Uninstalled after the run loop has drained and before the clock member is destroyed, so
        // that nobody reads a clock that is gone.
        pf::Clock::install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void settle()
    {
        // Finishes the screen's own work first, then lets the run loop become idle. Tests read
        // cells or views after this, not straight after the input.
        rOza_TabulorViewController::settle();
        pf::Driver::runUntilIdle();
    }
    SheetView& view() { return *screen->phoneSheetView(); }
    rOza_FormulaBar& bar() { return *screen->phoneFormulaBar(); }
    // The middle of a cell in the window.
    pg::Point cell(int row, int col)
    {
        // The cell's rectangle is in unzoomed sheet points, so its middle is scaled before the
        // conversion to the window. A cell 80 wide at x 60 has its middle at 100, or 150 at a zoom
        // of 1.5. Rows and columns count from 0: cell(4, 1) is B5.
        const double z = view().zoomRate();
        const pg::Rect r = view().GetCellRect(TCellRef(row, col), pg::Rect{});
        const pg::Point p{(r.x + r.w / 2) * z, (r.y + r.h / 2) * z};
        return view().contentScrollView()->convertPointToView(p, window.get());
    }
    // Reads what an editor would show, so a formula comes back as typed, such as "=SUM(A1:A5)". A
    // cell without text gives an empty string.
    std::string text(int row, int col)
    {
        ISpreadSheet* sheet = screen->controller()->Model()->ActiveSheet();
        std::unique_ptr<CsString> t(TCellFacade(*sheet, TCellRef(row, col)).GetCellTextForEditing());
        return t && t->m_pBuffer ? ORX::ToUtf8(t->m_pBuffer, t->m_ulCount) : std::string();
    }
    // Reads the displayed result instead: for that same formula over 1, 2 and 3 it gives "6".
    std::string shown(int row, int col)
    {
        ISpreadSheet* sheet = screen->controller()->Model()->ActiveSheet();
        std::unique_ptr<CsString> t(TCellFacade(*sheet, TCellRef(row, col)).GetCellTextForDisplay(false));
        return t && t->m_pBuffer ? ORX::ToUtf8(t->m_pBuffer, t->m_ulCount) : std::string();
    }
    void type(const std::u16string& s)
    {
        pf::Driver::text(s);
        settle();
    }
    void tapAfterAPause(pg::Point p, int count = 1)
    {
        // The pause separates this tap from the one before, so that two single taps are not taken
        // for a double tap. A real double tap is asked for with count 2.
        clock.advance(1);
        pf::Driver::tap(p, count);
        settle();
    }

    // Members are destroyed in reverse order, so being first here lets the clock outlast the
    // window and the screen.
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::string dir;
    pf::Ref<rOza_TabulorViewController> screen;
    std::vector<std::string> lines;
};

TEST_F(ScreenEditing, DoubleTapEditsAndATapElsewhereCommits)
{
    // Every other row: a tap on the editor's own box does not end it.
    for (int r = 0; r < 3; ++r)
    {
        // Opens A1, A3 and A5 in turn and types 1, 2 and 3. Each double tap after the first also
        // commits the cell before it.
        tapAfterAPause(cell(2 * r, 0), 2);
        type(std::u16string(1, char16_t(u'1' + r)));
    }
    tapAfterAPause(cell(1, 1), 2);
    ASSERT_TRUE(view().isInCellEditMode());
    type(u"=SUM(A1:A5)");
    // With an editor open a tap edits the cell it moves to.
    tapAfterAPause(cell(4, 2));
    EXPECT_TRUE(view().isInCellEditMode());
    // The sum covers A1 to A5, where the empty A2 and A4 add nothing: 1 + 2 + 3 is 6.
    EXPECT_EQ(text(1, 1), "=SUM(A1:A5)");
    EXPECT_EQ(shown(1, 1), "6");
    EXPECT_EQ(screen->controller()->ActiveCell().row, 4);
    // The order is part of the check: a cell's commit is reported before the next cell's begin,
    // and C5 is still open at the end.
    const std::vector<std::string> want{"edit-begin A1",     "edit-commit A1 \"1\" ok", "edit-begin A3",
                                        "edit-commit A3 \"2\" ok", "edit-begin A5",     "edit-commit A5 \"3\" ok",
                                        "edit-begin B2",     "edit-commit B2 \"=SUM(A1:A5)\" ok",
                                        "edit-begin C5"};
    std::vector<std::string> got;
    // Compares just the first four letters, which keeps begin and commit lines and drops other
    // reports.
    for (const std::string& l : lines)
        if (l.compare(0, 4, "edit") == 0)
            got.push_back(l);
    EXPECT_EQ(got, want);
    // The bar shows the new active cell's text (empty) and may be edited.
    EXPECT_TRUE(bar().getIsEmpty());
    EXPECT_TRUE(bar().allowEdit());
}

TEST_F(ScreenEditing, RefusedTextStaysInTheEditorWithTheEnginesMessage)
{
    tapAfterAPause(cell(0, 0), 2);
    type(u"=SUM(");
    // The tap at B4 would normally commit and move on. The unfinished formula is refused, so the
    // editor, its text and the active cell in row 0 all have to stay.
    tapAfterAPause(cell(3, 1));
    EXPECT_TRUE(view().isInCellEditMode());
    EXPECT_EQ(view().cellEditView()->text(), u"=SUM(");
    // The refusal, then the alert with the engine's message.
    ASSERT_GE(lines.size(), 2u);
    // Counted from the end, because earlier lines such as the editor's begin may vary in number
    // without mattering here.
    EXPECT_EQ(lines[lines.size() - 2], "edit-commit A1 \"=SUM(\" refused");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the message's wording open.
    EXPECT_EQ(lines.back().rfind("alert \"\" ", 0), 0u);
    std::vector<ZVAlertView*> alerts;
    // All windows are searched, since an alert need not be in the test's own.
    for (pf::Window* w : pf::Window::windows())
        findAlerts(*w, alerts);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(screen->controller()->ActiveCell().row, 0);
    // Closed without animation so that no alert is left on the screen when TearDown starts.
    for (ZVAlertView* a : alerts)
        a->dismissWithClickedButtonIndex(0, false);
    settle();
}

TEST_F(ScreenEditing, BarTakesReferencesByTapAndDragAndCommits)
{
    bar().becomeFirstResponder();
    type(u"=");
    EXPECT_TRUE(bar().getIsEditing());
    // While the bar holds an unfinished formula, a tap adds the cell's reference and does not move
    // the active cell, which stays at A1.
    tapAfterAPause(cell(4, 1));
    EXPECT_EQ(bar().getText(), u"=B5");
    // The same cell double-tapped, the second touch dragged to D7.
    clock.advance(1);
    // Starts the formula over, so that the drag's range is not added after the B5 from the tap.
    bar().setText(u"");
    bar().becomeFirstResponder();
    type(u"=");
    clock.advance(1);
    const pg::Point from = cell(4, 1), to = cell(6, 3);
    // No time passes between the tap and the next touch, so together they count as a double tap
    // whose second touch is then dragged.
    pf::Driver::tap(from);
    pf::Driver::touchDown(0, from);
    // Four equal steps, the last one exactly on D7, so the drag passes through points in between
    // as a finger would.
    for (int i = 1; i <= 4; ++i)
        pf::Driver::touchMove(0, pg::Point{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    pf::Driver::touchUp(0, to);
    settle();
    EXPECT_EQ(bar().getText(), u"=B5:D7");
    EXPECT_TRUE(screen->applyFormulaBarChanges());
    // Stored in A1, which shows that picking B5 and D7 left the active cell where it was.
    EXPECT_EQ(text(0, 0), "=B5:D7");
    EXPECT_FALSE(bar().getIsEditing());
}

TEST_F(ScreenEditing, FormulaBarHoldsOneTextViewAndTwoButtons)
{
    int texts = 0, others = 0;
    // The conditional picks one of the two counters itself, so the addition goes to whichever
    // matches the subview.
    for (const auto& sub : bar().subviews())
        (dynamic_cast<FormulaTextView*>(sub.get()) ? texts : others) += 1;
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(others, 2);
}

TEST_F(ScreenEditing, DoneItemStoresTheEditorsOrTheBarsTextAndGoes)
{
    ASSERT_TRUE(screen->screenNavigationBar() && screen->screenNavigationBar()->topItem());
    pf::NavigationItem& nav = *screen->screenNavigationBar()->topItem();
    EXPECT_FALSE(nav.rightBarButtonItem());
    // In-cell editing: the Done item comes with the editor; a refused text
    // keeps both, an accepted one ends the editor and takes the item away.
    tapAfterAPause(cell(1, 1), 2);
    ASSERT_TRUE(view().isInCellEditMode());
    ASSERT_TRUE(nav.rightBarButtonItem());
    // The screen's Done button: "DoneBtn" in the done style.
    EXPECT_EQ(nav.rightBarButtonItem()->style(), pf::BarButtonItem::Style::Done);
    EXPECT_EQ(nav.rightBarButtonItem()->title(), TabulorLocalizedString(u"DoneBtn"));
    // An unfinished formula, so the first press of Done must be refused and keep both the editor
    // and the item.
    type(u"=SUM(");
    EXPECT_TRUE(nav.rightBarButtonItem()->send());
    settle();
    EXPECT_TRUE(view().isInCellEditMode());
    EXPECT_TRUE(nav.rightBarButtonItem());
    std::vector<ZVAlertView*> alerts;
    for (pf::Window* w : pf::Window::windows())
        findAlerts(*w, alerts);
    // The refusal's alert is closed before Done is pressed again, so that it does not stand in the
    // way.
    for (ZVAlertView* a : alerts)
        a->dismissWithClickedButtonIndex(0, false);
    clock.advance(1);
    settle();
    // Replaces the whole refused text; typing would have added to it.
    view().cellEditView()->setText(u"=SUM(1)");
    nav.rightBarButtonItem()->send();
    settle();
    EXPECT_FALSE(view().isInCellEditMode());
    EXPECT_EQ(text(1, 1), "=SUM(1)");
    EXPECT_FALSE(nav.rightBarButtonItem());
    EXPECT_FALSE(view().cellEditView());

    // Bar editing: Done autocorrects and stores a changed text, then the
    // bar lets go of the keyboard and the screen takes it.
    tapAfterAPause(cell(2, 1));
    bar().becomeFirstResponder();
    type(u"=B2*2");
    ASSERT_TRUE(nav.rightBarButtonItem());
    nav.rightBarButtonItem()->send();
    settle();
    EXPECT_EQ(text(2, 1), "=B2*2");
    // B2 now holds =SUM(1), so B3 works out 1 * 2. A result of 2 also shows that the earlier
    // commit reached the engine.
    EXPECT_EQ(shown(2, 1), "2");
    EXPECT_FALSE(bar().getIsEditing());
    EXPECT_FALSE(bar().formulaView()->isFirstResponder());
    EXPECT_FALSE(nav.rightBarButtonItem());

    // An unchanged bar: Done stores nothing and ends editing.
    const size_t commits = std::count_if(lines.begin(), lines.end(),
                                         [](const std::string& l) { return l.compare(0, 11, "edit-commit") == 0; });
    bar().becomeFirstResponder();
    ASSERT_TRUE(nav.rightBarButtonItem());
    nav.rightBarButtonItem()->send();
    settle();
    EXPECT_FALSE(bar().getIsEditing());
    EXPECT_FALSE(nav.rightBarButtonItem());
    EXPECT_EQ(commits, static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.compare(0, 11, "edit-commit") == 0;
              })));
}

TEST_F(ScreenEditing, KeyboardShortensTheGridAndKeepsTheEditedCellInView)
{
    // The fixture does not do this, so the screen's keyboard methods are connected here, before an
    // editor brings the keyboard up.
    screen->registerForKeyboardNotifications();
    const pg::Rect full = view().frame();
    // A cell low on the screen (above the toolbar), where the keyboard will
    // lie.
    int row = 0;
    // The row is found by measuring, not fixed, so the test does not depend on row heights. The
    // middle must lie between 360 and 410, above the toolbar, whose top is at 480 - 44 = 436.
    while (cell(row, 1).y < 360)
        ++row;
    ASSERT_LT(cell(row, 1).y, 410);
    tapAfterAPause(cell(row, 1), 2);
    ASSERT_TRUE(view().isInCellEditMode());
    clock.advance(1);
    settle();
    ASSERT_TRUE(pf::Keyboard::shared().isVisible());
    const double keyboardTop = pf::Keyboard::shared().frame().y;
    // The keyboard's frame is compared in the window's coordinates, so the grid's bounds are
    // converted there first.
    const pg::Rect shortened = view().convertRectToView(view().bounds(), window.get());
    EXPECT_DOUBLE_EQ(shortened.y + shortened.h, keyboardTop);
    // The grid's scroll views follow, and the edited cell is above the keys.
    const pg::Rect scroll = view().contentScrollView()->convertRectToView(view().contentScrollView()->bounds(),
                                                                        window.get());
    // The half point allows for rounding in the scroll view's layout, while the grid's own edge
    // above has to match exactly.
    EXPECT_LE(scroll.y + scroll.h, keyboardTop + 0.5);
    EXPECT_LT(cell(row, 1).y, keyboardTop);
    EXPECT_GT(cell(row, 1).y, scroll.y);
    type(u"7");
    screen->onActionDone();
    clock.advance(1);
    settle();
    EXPECT_EQ(text(row, 1), "7");
    EXPECT_FALSE(pf::Keyboard::shared().isVisible());
    // Done closes the editor and with it the keyboard; the grid must then get back the exact
    // height recorded at the start.
    EXPECT_EQ(view().frame().h, full.h);
}

TEST_F(ScreenEditing, CopyAndPasteThroughTheMenu)
{
    tapAfterAPause(cell(1, 1), 2);
    type(u"7");
    tapAfterAPause(cell(2, 2), 2);
    type(u"=B2*2");
    // A tap well away from the block commits C3's formula before the selection begins.
    tapAfterAPause(cell(9, 0));
    // B2:C3 selected by a double-tap drag, then Copy from the menu.
    clock.advance(1);
    const pg::Point from = cell(1, 1), to = cell(2, 2);
    pf::Driver::tap(from);
    pf::Driver::touchDown(0, from);
    pf::Driver::touchMove(0, to);
    pf::Driver::touchUp(0, to);
    settle();
    // A double-tap drag in portrait ends editing the cell under the finger;
    // close that editor and select the block again.
    ASSERT_TRUE(view().stopCellEdit());
    // The range is set through the controller, so the copy below starts from exactly B2:C3,
    // whatever the drag left selected.
    screen->controller()->SetActiveCell(TCellRef(1, 1), false);
    screen->controller()->SetSelectedRange(TCellRange(1, 1, 2, 2));
    settle();
    view().showClipboardUI();
    ASSERT_TRUE(pf::MenuController::shared().isMenuVisible());
    EXPECT_TRUE(view().performAction("copy", nullptr));
    settle();
    EXPECT_EQ(screen->controller()->Model()->GetCopyRange(), TCellRange(1, 1, 2, 2));
    // The copy ran behind the overlay; the clipboard waits until it has
    // faded out.
    clock.advance(1);
    settle();
    // Paste at E8.
    screen->controller()->SetActiveCell(TCellRef(7, 4), false);
    screen->controller()->SetSelectedRange(TCellRange(7, 4, 7, 4));
    settle();
    ASSERT_TRUE(view().canPerformAction("paste", nullptr));
    EXPECT_TRUE(view().performAction("paste", nullptr));
    settle();
    EXPECT_EQ(text(7, 4), "7");
    // The block moves from B2 to E8, six rows down and three columns right. C3 lands in F9, and
    // its relative reference moves by the same amount, from B2 to E8; with 7 in E8 the result is
    // 14.
    EXPECT_EQ(text(8, 5), "=E8*2");
    EXPECT_EQ(shown(8, 5), "14");
}

TEST_F(ScreenEditing, RowAndColumnCommandsAnimateAroundTheEngine)
{
    tapAfterAPause(cell(2, 0), 2);
    type(u"moved");
    tapAfterAPause(cell(2, 1));
    DataContentView& content = *view().dataContentView();
    // The animation adds a layer for its duration, so the number at rest is kept for comparison.
    const size_t before = content.layer().sublayers().size();
    // Two rows above row 3.
    screen->controller()->SetActiveCell(TCellRef(2, 0), false);
    // Rows 2 to 3 across columns 0 to 255 are two whole rows, so the insert command adds two and
    // the text in A3 moves to A5.
    screen->controller()->SetSelectedRange(TCellRange(2, 0, 3, 255));
    settle();
    pf::Ref<CommandController> insert = CommandList::sharedCommandList()->getCommandByCommandId(51);
    ASSERT_TRUE(insert);
    insert->fireWithSender(nullptr);
    settle();
    EXPECT_EQ(text(4, 0), "moved");
    EXPECT_EQ(text(2, 0), "");
    EXPECT_EQ(content.layer().sublayers().size(), before + 1);
    // Moves time past the end of the animation; the extra layer has to be gone by then.
    pf::Driver::advance(0.6);
    EXPECT_EQ(content.layer().sublayers().size(), before);
    // The first column deleted.
    screen->controller()->SetActiveCell(TCellRef(0, 0), false);
    // Column 0 over rows 0 to 65535 is the whole column A. Deleting it takes the text in A5 along,
    // so that cell reads empty afterwards.
    screen->controller()->SetSelectedRange(TCellRange(0, 0, 65535, 0));
    settle();
    CommandList::sharedCommandList()->getCommandByCommandId(62)->fireWithSender(nullptr);
    settle();
    pf::Driver::advance(0.6);
    EXPECT_EQ(text(4, 0), "");
    EXPECT_EQ(content.layer().sublayers().size(), before);
}

} // namespace tabulor_screen_editing_test
