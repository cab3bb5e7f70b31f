// The tablet's spreadsheet screen under a recording shell: the command table
// (order, groups, first states, the phone's two replacements), a restore
// archive from another run with every index off the sheet, an operation
// whose body throws (the screen never stays frozen), the shell's autosave
// request on a clean document, an export to a type that is no workbook, and
// the formatting commands (bold on the whole sheet behind the overlay, the
// colours and the automatic colour, the font panel, the number format, the
// alignment panel's mapping, general type, Default and saved state), and
// the worksheet dialog (its selection arithmetic, name checks, typing limit
// and the edits it asks the screen for).
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"
#include "apps/spreadsheet/panels/functions/FunctionsCategoriesListController.h"
#include "apps/spreadsheet/panels/functions/FunctionDetailCell.h"
#include "apps/spreadsheet/panels/functions/FunctionDetailViewController.h"
#include "apps/spreadsheet/panels/functions/FunctionsData.h"
#include "apps/spreadsheet/panels/functions/FunctionsListController.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfPickerView.h"
#include "platform/controls/PfTextView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tabulor_view_controller_test {

using namespace ORX::TB_Engine;
using ORX::TB_App::TabulorController;

// The string literals join at compile time, so the macro has to expand to a quoted literal. Tests
// open this sample in place and pass a separate save path inside their own temporary folder.
const std::string kGrid = ZV_SOURCE_DIR "/apps/spreadsheet/gui/tests/data/grid.xls";

// Stands in for the application around the screen. Most callbacks append a short word to the log,
// so a test can compare both which calls came and their order; the questions about neighbouring
// files, the progress dialog and the image picker are answered without a trace.
struct Shell : ZVApplicationInterfaceProtocol
{
    // Opening a document may add entries of its own, so a test clears this right before the step
    // it wants to observe.
    std::vector<std::string> log;
    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool) override { return false; }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool) override { return false; }
    void documentViewerWantsCancelSaving(ZVViewController&) override { log.push_back("cancel saving"); }
    void documentViewerSaveDidFinish(ZVViewController&) override { log.push_back("saved"); }
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& d) override
    {
        // Tells a present value from an absent one only: an empty byte vector still counts as
        // "restore data".
        log.push_back(d ? "restore data" : "no restore data");
    }
    void documentViewerWantsClose(ZVViewController&) override { log.push_back("close"); }
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override { return nullptr; }
    void documentViewerWantsCancelExporting(ZVViewController&) override { log.push_back("cancel exporting"); }
    void documentViewerExportDidFinishWithExportUti(ZVViewController&, const std::u16string&) override
    {
        log.push_back("exported");
    }
    void documentViewerFileProcessingWillStart(ZVViewController&, const pf::Value&) override { log.push_back("will start"); }
    bool documentViewerFileProcessingDidFinish(ZVViewController&) override
    {
        log.push_back("did finish");
        return false;
    }
};

// Walks the view tree depth first, a parent before its subviews. It appends to the list without
// clearing it, so one list can gather the alerts of several windows in turn. The pointers own
// nothing and are good only while the views live.
void findAlerts(pf::View& view, std::vector<ZVAlertView*>& out)
{
    // A match does not end the descent: the subviews of an alert are searched as well.
    if (auto* a = dynamic_cast<ZVAlertView*>(&view))
        out.push_back(a);
    for (const auto& sub : view.subviews())
        findAlerts(*sub, out);
}

// Builds a fresh screen environment for each test: fixed fonts, locale and clock, reset platform
// singletons, a window and a temporary folder. A test calls open, drives the screen through
// commands or direct calls, runs settle to let queued work finish, then checks the model, the
// shell's log and the edit lines.
class TabletScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fontconfig reads this variable when it loads its configuration, so it is set before
        // anything asks for a font. The last argument replaces a value already in the environment.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        // Tests compare formula text and format codes literally, with commas between arguments for
        // example, so locale and time zone must not come from the machine.
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        // Installed before a window or screen exists, so that everything made later runs on the
        // test's own time, which the tests move with advance.
        clock.install();
        pf::Screen::main().configure(pf::Size{768, 1024}, 1);
        // Application and keyboard are shared objects that outlive a single test in the process;
        // state left by an earlier test would otherwise show up in this one.
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        // A fatal failure here skips the test body, but TearDown still runs and therefore has to
        // cope with a missing screen.
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        // The command helper looks commands up in this shared list, and it is created before the
        // first screen opens.
        CommandList::create();
        window = pf::Window::create(pg::Rect{0, 0, 768, 1024});
        window->makeKeyAndVisible();
        std::string tmpl = zvtest::tempPattern("zvtabletscreen");
        // mkdtemp overwrites the placeholder characters in the buffer it is given, hence the
        // address of a writable string. The name is kept for later removal only once the folder
        // exists.
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
        // The listener is static and so serves whichever screen is open, but it captures this
        // fixture. TearDown must take it away before the fixture dies.
        TabulorViewController::setEditListener([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override
    {
        // The screen goes first, while the listener, keyboard, window and clock that its last
        // queued work may need are still in place.
        close();
        TabulorViewController::setEditListener(nullptr);
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        // Work queued by dropping the window runs now, still under the virtual clock.
        pf::RunLoop::main().runUntilIdle();
        // The clock is a member of this fixture, so the global pointer to it is cleared before the
        // object is destroyed.
        pf::Clock::install(nullptr);
        std::error_code ec;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of TearDown.
        std::filesystem::remove_all(dir, ec);
    }

    // Opens a document the way the shell would: create, initialise, attach the shell, hand over
    // the parameters, place the view in the window, restore, settle. The template argument picks
    // the screen class, so the same path serves the phone variant. With a state given, the screen
    // gets it as restore data.
    template <class T = TabulorViewController>
    void open(const std::string& local, std::optional<std::vector<uint8_t>> state = {})
    {
        // Lets a test call open repeatedly; each call replaces the former screen, so pointers and
        // references taken from it must be fetched again.
        close();
        // No file is there yet, which is why a test can take its absence as proof that nothing was
        // saved.
        const std::string save = dir + "/save.xls";
        pf::Value::Dictionary p;
        // Widens byte by byte, which is right for ASCII paths only.
        p[u"DocumentViewerSaveDocumentPathKey"] = pf::Value(std::u16string(save.begin(), save.end()));
        p[u"DocumentViewerLocalFilePathKey"] = pf::Value(std::u16string(local.begin(), local.end()));
        p[u"DocumentViewerOriginalFilenameKey"] = pf::Value(std::u16string(u"grid.xls"));
        p[u"DocumentViewerDocumentUTIKey"] = pf::Value(std::u16string(u"com.microsoft.excel.xls"));
        // Without a state the key is left out altogether, instead of being present with an empty
        // value.
        if (state)
            p[kDocumentViewerRestoreDataKey] = pf::Value::data(*state);
        pf::Ref<T> made = pf::make<T>();
        made->initScreen();
        screen = made;
        screen->setApplicationInterfaceObject(&shell);
        screen->setViewerParametersDict(pf::Value(std::move(p)));
        // The view starts at 20 and is 1004 high, so it ends at 1024, the bottom edge of the
        // window.
        screen->view().setFrame(pg::Rect{0, 20, 768, 1004});
        // shared_from_this yields a pointer to a base type, so it is cast back to a view; the
        // window then shares ownership of the view.
        window->addSubview(std::static_pointer_cast<pf::View>(screen->view().shared_from_this()));
        // Called on a plain open as well, when the parameters hold no restore data.
        screen->restoreState();
        settle();
    }
    // Does nothing when no screen is open, so open, TearDown and the tests themselves can all call
    // it without asking first.
    void close()
    {
        if (!screen)
            return;
        // The order matters: the viewer is torn down and its queued work finishes while the view
        // is still in the window; only then is the view removed and the last reference of the
        // fixture dropped. The final run of the loop handles what that release queued.
        screen->teardownViewer();
        settle();
        screen->view().removeFromSuperview();
        screen.reset();
        pf::RunLoop::main().runUntilIdle();
    }
    // Finishes the screen's own pending work first and then the platform's event loop. Where a
    // step also waits for time to pass, tests call this, advance the clock by 1 and call it again.
    void settle()
    {
        TabulorViewController::settle();
        pf::Driver::runUntilIdle();
    }
    pf::Ref<CommandController> command(uint32_t id) { return CommandList::sharedCommandList()->getCommandByCommandId(id); }
    // Gives an empty list for an unknown command and for one that has no members, so a wrong table
    // shows up as a failed comparison and not as a null dereference.
    std::vector<uint32_t> members(uint32_t id)
    {
        pf::Ref<CommandController> c = command(id);
        return c && c->allCommands() ? *c->allCommands() : std::vector<uint32_t>();
    }

    // Members are destroyed in reverse order, so the clock and the shell, which the screen holds
    // by plain pointer, outlast the screen even if TearDown did not get to release it.
    pf::VirtualClock clock;
    Shell shell;
    pf::Ref<pf::Window> window;
    pf::Ref<TabulorViewController> screen;
    // Text lines from the edit listener, in order of arrival. Opening another document does not
    // empty it, so a test that needs an exact match clears it or relies on a fresh fixture.
    std::vector<std::string> lines;
    std::string dir;
};

// Compares the whole command table with literal values, then opens the phone variant and checks
// which entries differ. Changing an id, an icon position or the order of a group means changing
// the numbers here too.
TEST_F(TabletScreen, CommandTableOrderGroupsAndFirstStates)
{
    open(kGrid);
    // One expected command: its id, its type, the state after loading and the column and row of
    // its icon in the image table.
    struct Row
    {
        uint32_t id;
        int type;
        int state;
        uint32_t col, row;
    };
    const int plain = CommandController::kTypePlain, group = CommandController::kTypeGroup;
    const Row table[] = {
        {20, plain, 1, 1, 0},  {21, plain, 1, 2, 0},  {24, plain, 1, 4, 0},  {25, plain, 1, 5, 0},
        {27, plain, 3, 7, 0},  {28, plain, 1, 0, 1},  {29, plain, 1, 6, 0},  {2, group, 1, 0, 0},
        {9, plain, 1, 1, 4},   {3, plain, 1, 6, 0},   {51, plain, 3, 10, 0}, {52, plain, 3, 11, 0},
        {53, plain, 3, 12, 0}, {54, plain, 3, 13, 0}, {61, plain, 3, 14, 0}, {62, plain, 3, 15, 0},
        {5, group, 1, 1, 0},   {41, plain, 1, 4, 0},  {42, plain, 3, 9, 0},  {43, plain, 3, 8, 0},
        {71, plain, 1, 3, 5},  {72, plain, 1, 1, 5},  {73, plain, 1, 2, 5},  {74, plain, 1, 4, 5},
        {4, group, 1, 4, 0},   {81, plain, 3, 1, 3},  {82, plain, 3, 2, 3},  {8, group, 1, 2, 0},
    };
    for (const Row& r : table)
    {
        pf::Ref<CommandController> c = command(r.id);
        // Fatal, because the lines after it dereference the command; the id is printed to name the
        // missing row.
        ASSERT_TRUE(c) << r.id;
        EXPECT_EQ(c->type(), r.type) << r.id;
        // The loaded workbook's selection has set the row and column states.
        if (r.id < 51 || r.id > 62)
        {
            // The condition leaves out rows 51 to 54, 61 and 62, so the state value 3 written for
            // them in the table is not compared. Their type and icon are.
            EXPECT_EQ(c->state(), r.state) << r.id;
        }
        EXPECT_EQ(c->iconIndex().x, r.col) << r.id;
        EXPECT_EQ(c->iconIndex().y, r.row) << r.id;
    }
    // Vectors compare element by element, so order counts: command 4 lists 41, 43, 42, not
    // ascending ids. The entries of 0 match no row in the table above, but they hold a place in
    // the list and must stay where they are.
    EXPECT_EQ(members(2), (std::vector<uint32_t>{20, 21, 0, 29, 24, 25, 27, 0, 28}));
    EXPECT_EQ(members(5), (std::vector<uint32_t>{53, 54, 51, 52, 0, 62, 61}));
    EXPECT_EQ(members(4), (std::vector<uint32_t>{41, 43, 42}));
    EXPECT_EQ(members(8), (std::vector<uint32_t>{81, 82}));
    const pf::Ref<ImageTable>& icons = CommandList::sharedCommandList()->normalImageTable();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->itemSize().w, 32);
    EXPECT_EQ(icons->itemSize().h, 28);
    // Cell borders has no action here: fired, it stays disabled and does
    // nothing.
    command(27)->fireWithSender(nullptr);
    EXPECT_EQ(command(27)->state(), CommandController::kStateDisabled);

    // The phone's Format opens its toolbox and its command 8 stands for the
    // shake: both plain.
    open<rOza_TabulorViewController>(kGrid);
    // Commands are looked up again after the second open. Ids 2 and 8 were groups on the tablet
    // and must now be plain, while the members of 5 are the same on both.
    EXPECT_EQ(command(2)->type(), plain);
    EXPECT_EQ(command(2)->uiStyle(), 2);
    EXPECT_EQ(command(8)->type(), plain);
    EXPECT_EQ(members(5), (std::vector<uint32_t>{53, 54, 51, 52, 0, 62, 61}));
}

// Feeds the screen a well-formed archive whose values do not fit the document. Each bad value has
// to be dropped on its own, without stopping the restore: the sheet, cell and selection stay at
// their defaults, yet edit mode still comes back.
TEST_F(TabletScreen, RestoreArchiveWithIndexesOffTheSheetChangesNothingItCannotHold)
{
    pf::KeyedArchiver archiver;
    // The sample has a single sheet, so 7 names none. Columns run from 0 to 255 and rows from 0 to
    // 65535, which puts 300 and 70000 outside as well.
    archiver.encodeInt32("ActiveSheetKey", 7);
    archiver.encodeInt32("ActiveCellColKey", 300);
    archiver.encodeInt32("ActiveCellRowKey", 70000);
    archiver.encodeBool("CellEditMode", true);
    archiver.encodeString("CellEditText", std::u16string(40000, u'x'));
    // Three of the four edges are off the sheet: -5 lies before the first row, 65536 and 256 lie
    // one past the last row and column. Only left, 2, is valid. Since A1 alone is expected
    // afterwards, the range is rejected as a whole; clamping each edge would have left a selection
    // starting at column 2.
    archiver.encodeInt32("SelectedRangeTopKey", -5);
    archiver.encodeInt32("SelectedRangeLeftKey", 2);
    archiver.encodeInt32("SelectedRangeBottomKey", 65536);
    archiver.encodeInt32("SelectedRangeRightKey", 256);
    // NaN compares false with everything, so a plain test against a lower and an upper bound does
    // not catch it. The other offset is a finite number far beyond any sheet.
    archiver.encodeDouble("ScrollOffsetXKey", std::nan(""));
    archiver.encodeDouble("ScrollOffsetYKey", 1e300);
    open(kGrid, archiver.finishEncoding());
    ORX::TB_App::TabulorModel& model = *screen->controller()->Model();
    EXPECT_EQ(model.ActiveIndex(), 0);
    const TCellRefEx active = screen->controller()->ActiveCell();
    EXPECT_EQ(active.row, 0);
    EXPECT_EQ(active.col, 0);
    EXPECT_EQ(model.GetSelectedRange(), TCellRange(0, 0, 0, 0));
    const pg::Point offset = screen->gridView()->contentOffset();
    EXPECT_EQ(offset.x, 0);
    EXPECT_TRUE(std::isfinite(offset.y));
    // The editor opens with the cell's own text, not the saved text that is
    // too long for a cell.
    ASSERT_TRUE(screen->gridView()->cellEditView());
    // Edit mode itself is honoured; only its text is replaced.
    EXPECT_EQ(screen->gridView()->cellEditView()->text(), screen->activeCellText());
    // Without "IsDirtyKey" the document is as the parameters say: unchanged.
    EXPECT_FALSE(screen->isDirty());
}

// Follows one failing operation from start to end: input blocked, body run, exception turned into
// an alert, overlay removed, input free again. A second, empty operation shows that no running
// flag was left behind.
TEST_F(TabletScreen, OperationWhoseBodyThrowsEndsWithAnAlertAndFreesTheScreen)
{
    open(kGrid);
    bool ran = false;
    // The flag is captured by reference; the body has run by the end of the settling below, well
    // inside the flag's lifetime.
    screen->startOperation([&ran] {
        ran = true;
        throw std::runtime_error("a failing step");
    });
    // Checked before settling, because input must be blocked from the moment the operation is
    // started, not only once its body runs.
    EXPECT_TRUE(pf::Application::shared().isIgnoringInteractionEvents());
    settle();
    clock.advance(1);
    settle();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(screen->bgOperationIsRunning());
    EXPECT_FALSE(screen->operationProgressView());
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
    // The exact order is part of the check: the alert is raised while the overlay is still up, and
    // the overlay goes last. The alert's title is empty, and the exception's own text does not
    // appear.
    const std::vector<std::string> expected{"overlay on", "alert \"\" \"" +
                                                              std::string("The command could not be completed; the "
                                                                          "sheet is as it was.") +
                                                              "\"",
                                            "overlay off"};
    EXPECT_EQ(lines, expected);
    // All windows are searched, since an alert need not sit in the fixture's window.
    std::vector<ZVAlertView*> alerts;
    for (pf::Window* w : pf::Window::windows())
        findAlerts(*w, alerts);
    // Fatal, so the first element is touched only when there is exactly one alert.
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->dismissWithClickedButtonIndex(0, false);
    // The next operation starts as usual.
    screen->startOperation([] {});
    settle();
    clock.advance(1);
    settle();
    EXPECT_FALSE(screen->bgOperationIsRunning());
}

// Covers three requests to write: an autosave with nothing changed, an export to a refused type
// and an export to an accepted one. Each is judged twice, by the file on disk and by what the
// shell was told.
TEST_F(TabletScreen, CleanAutosaveRequestWritesNothingAndRefusedExportWritesNothing)
{
    open(kGrid);
    // Drops what opening logged, so an empty log afterwards means the autosave request made no
    // call that the shell records.
    shell.log.clear();
    screen->autoSaveIfNeeded(true);
    settle();
    EXPECT_TRUE(shell.log.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/save.xls"));
    // An export to a type that is no workbook: refused, nothing written.
    screen->exportDocumentToPathWithUti(dir + "/out.pdf", "com.adobe.pdf");
    settle();
    // The end of the export is reported by a separate call, after the queued work has run; the
    // "did finish" entry in the expected log belongs to this sequence for a refused export too.
    screen->exportDidFinish();
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.pdf"));
    // The log was empty before this export, so the three entries are the whole conversation: a
    // refusal is still bracketed by start and finish, with "cancel exporting" in place of
    // "exported".
    EXPECT_EQ(shell.log, (std::vector<std::string>{"will start", "cancel exporting", "did finish"}));
    EXPECT_FALSE(screen->isInExportingState());
    // The macro-enabled workbook is a workbook type.
    shell.log.clear();
    screen->exportDocumentToPathWithUti(dir + "/out.xlsm", "org.openxmlformats.spreadsheetml.sheet.macroenabled");
    settle();
    screen->exportDidFinish();
    EXPECT_TRUE(std::filesystem::exists(dir + "/out.xlsm"));
    EXPECT_EQ(shell.log, (std::vector<std::string>{"will start", "exported", "did finish"}));
}

} // namespace tabulor_view_controller_test

namespace tabulor_view_controller_test {

// Runs the formatting commands against a real workbook and reads the results back from the engine.
// The panels are also checked through the state stack, which names the open panel and must be
// empty again once it has closed.
TEST_F(TabletScreen, FormattingCommandsColoursFontPanelAndNumberFormat)
{
    open(kGrid);
    TabulorController& c = *screen->controller();
    // Moves the active cell first and then sets the range, so active cell and selection agree. It
    // holds the first screen's controller by reference and is therefore not used after that screen
    // is closed further down.
    auto select = [&](int top, int left, int bottom, int right) {
        c.SetActiveCell(TCellRef(top, left), false);
        c.SetSelectedRange(TCellRange(top, left, bottom, right));
    };
    // Bold on a cell at once; on the whole sheet behind the overlay; on all
    // rows by 255 columns at once again.
    select(1, 1, 1, 1);
    // Bold is a toggle, so the result is compared with the value before and not with a fixed one.
    const bool bold = c.Engine()->IsBold();
    command(20)->fireWithSender(nullptr);
    EXPECT_NE(c.Engine()->IsBold(), bold);
    EXPECT_FALSE(screen->operationProgressView());
    // The full sheet is 65,536 rows by 256 columns, 16,777,216 cells. The overlay must be up as
    // soon as the command returns, before anything is settled.
    select(0, 0, 65535, 255);
    command(20)->fireWithSender(nullptr);
    EXPECT_TRUE(screen->operationProgressView());
    settle();
    clock.advance(1);
    settle();
    EXPECT_FALSE(screen->operationProgressView());
    // One column fewer, 16,711,680 cells, already counts as quick. The pair pins the boundary at
    // the complete sheet and not at some lower number of cells.
    select(0, 0, 65535, 254);
    command(20)->fireWithSender(nullptr);
    EXPECT_FALSE(screen->operationProgressView());

    // A colour is written as red + green * 256 + blue * 65,536; the
    // automatic colour (alpha 0) removes it.
    select(2, 3, 2, 3);
    uint32_t rgb = 0;
    // Red 128 and blue 255 with no green give 128 + 255 * 65,536 = 16,711,808. Using different
    // values for red and blue means that swapping the two would be noticed.
    screen->setBackgroundColorToModel(pf::Color{128 / 255.0, 0, 1, 1});
    ASSERT_TRUE(c.Engine()->GetActiveCellColor(rgb));
    EXPECT_EQ(rgb, 128u + 255u * 65536u);
    screen->setBackgroundColorToModel(pf::Color::clear());
    // The call answers whether the cell has a colour of its own; when it has none, the contents of
    // rgb mean nothing.
    EXPECT_FALSE(c.Engine()->GetActiveCellColor(rgb));
    screen->setFontColorToModel(pf::Color{0, 1, 0, 1});
    ASSERT_TRUE(c.Engine()->GetActiveCellFontColor(rgb));
    EXPECT_EQ(rgb, 255u * 256u);
    screen->setFontColorToModel(pf::Color::clear());
    EXPECT_FALSE(c.Engine()->GetActiveCellFontColor(rgb));

    // The colour dialog is on the state stack while shown.
    command(24)->fireWithSender(nullptr);
    ASSERT_TRUE(screen->colorPicker());
    EXPECT_EQ(screen->stateStackMethods().back(), "fontColorPick");

    // The font panel: Done sets its font on the selection and takes it away.
    close();
    // A new screen brings a new controller. The reference c and the select helper belong to the
    // closed one, which is why the rest of the test works with c2.
    open(kGrid);
    TabulorController& c2 = *screen->controller();
    c2.SetActiveCell(TCellRef(1, 1), false);
    c2.SetSelectedRange(TCellRange(1, 1, 1, 1));
    command(29)->fireWithSender(nullptr);
    ASSERT_TRUE(screen->fontView());
    EXPECT_EQ(screen->stateStackObjects().back(), "fontView");
    // Editing from the cell's context is barred while the panel is up and allowed again once Done
    // has removed it.
    EXPECT_FALSE(screen->isCellContextEditAllowed());
    ASSERT_TRUE(screen->doneItem());
    screen->onActionDone();
    EXPECT_FALSE(screen->fontView());
    EXPECT_TRUE(screen->stateStackMethods().empty());
    EXPECT_TRUE(screen->isCellContextEditAllowed());

    // The number format chooser: the chosen format's code goes on the
    // selection; a cancel changes nothing.
    screen->numberFormatPressed();
    ASSERT_TRUE(screen->numFormatController());
    EXPECT_EQ(screen->stateStackMethods().back(), "numberFormatPressed");
    // Accepting a format both applies it and closes the chooser, as the next check shows.
    EXPECT_TRUE(screen->setNumberFormat(NumberFormatManager::CreateWithFormatString(u"0.00%")));
    EXPECT_FALSE(screen->numFormatController());
    CsString code;
    c2.Model()->GetActiveCellNumberFormatString(code);
    // The text is built from the buffer and its explicit count, so the comparison does not depend
    // on a terminator.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(code.m_pBuffer), code.m_ulCount), u"0.00%");
    screen->numberFormatPressed();
    EXPECT_TRUE(screen->numberFormatDidCancel());
    c2.Model()->GetActiveCellNumberFormatString(code);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(code.m_pBuffer), code.m_ulCount), u"0.00%");
    EXPECT_TRUE(screen->stateStackMethods().empty());
    settle();
}

} // namespace tabulor_view_controller_test

namespace tabulor_view_controller_test {

// Checks the translation between the engine's alignment values and the panel's positions in both
// directions, and that only a user's action writes to the cell: values set by the screen or loaded
// from an archive must leave it alone.
TEST_F(TabletScreen, AlignmentPanelMapsBothWaysAndKnowsTheGeneralType)
{
    open(kGrid);
    TabulorController& c = *screen->controller();
    auto at = [&](int row, int col) {
        c.SetActiveCell(TCellRef(row, col), false);
        c.SetSelectedRange(TCellRange(row, col, row, col));
    };
    // A failed ASSERT inside a lambda returns from the lambda only, so the test itself would carry
    // on after it.
    auto set = [&](int row, int col, const char* text) {
        at(row, col);
        ASSERT_TRUE(screen->setCellContent(std::u16string(text, text + std::strlen(text))));
    };
    // The general type by the active cell's value: none 0, text 0, number
    // 1 (right), boolean and error 2 (centre).
    set(40, 1, "12");
    set(40, 2, "words");
    set(40, 3, "=1=1");
    set(40, 4, "=1/0");
    // Column 0 is never filled by this test and stands for the empty cell. "=1=1" compares two
    // equal numbers and gives TRUE; "=1/0" gives a division error; both are placed in the centre.
    const struct
    {
        int col, type;
    } types[] = {{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 2}};
    for (const auto& t : types)
    {
        at(40, t.col);
        EXPECT_EQ(screen->alignmentComponentRequestGeneralType(), t.type) << t.col;
    }

    at(41, 1);
    command(9)->fireWithSender(nullptr);
    AlignmentComponent* panel = screen->alignmentComponent();
    ASSERT_TRUE(panel);
    EXPECT_EQ(screen->stateStackObjects().back(), "alignmentComponent");
    EXPECT_FALSE(screen->isCellContextEditAllowed());
    using F = TCellFormat;
    // Engine (horizontal, vertical) to panel and back: the panel's four
    // horizontal and three vertical positions.
    const struct
    {
        F::THorAlign h;
        F::TVerAlign v;
        int ph, pv;
    } rows[] = {
        {F::EHorLeft, F::EVerTop, 0, 0},       {F::EHorCentre, F::EVerCentre, 1, 1},
        {F::EHorRight, F::EVerBottom, 2, 2},   {F::EHorGeneral, F::EVerBottom, 3, 2},
        {F::EHorJustify, F::EVerJustify, 0, 2},
    };
    for (const auto& r : rows)
    {
        c.Engine()->SetAlignment(r.h, r.v, true);
        // The engine was changed directly, so the panel is told to read the active cell's format
        // again.
        screen->updateAlignmentComponent();
        EXPECT_EQ(panel->horizontalAlignment(), r.ph) << int(r.h);
        EXPECT_EQ(panel->verticalAlignment(), r.pv) << int(r.v);
        EXPECT_TRUE(panel->wrapping());
    }
    lines.clear();
    for (const auto& r : rows)
    {
        // Left out because its positions, 0 and 2, translate back to left and bottom, not to
        // justified.
        if (r.h == F::EHorJustify)
            continue;
        panel->setHorizontalAlignmentVerticalAlignment(r.ph, r.pv);
        panel->setWrapping(false);
        EXPECT_TRUE(lines.empty()); // values set from the screen apply nothing
        panel->changeAlignment();
        // Read back from the engine, not from the panel, so the check covers the value that was
        // really written.
        const TCellFormat f = c.Engine()->GetActiveCellFormat();
        EXPECT_EQ(f.horAlign, r.h) << r.ph;
        EXPECT_EQ(f.verAlign, r.v) << r.pv;
        EXPECT_FALSE(f.wrapText);
        // changeAlignment may report an edit; clearing here keeps the check for an empty list at
        // the top of the next round about that round alone.
        lines.clear();
    }
    // Default: general and bottom, placed by the cell's general type, the
    // wrap switch kept.
    set(41, 1, "5");
    panel = screen->alignmentComponent();
    // Left and top differ from both values Default should produce. The wrap switch goes on while
    // the cell itself was last written without wrapping, so wrapped text afterwards shows that
    // Default applied the panel's switch.
    panel->setHorizontalAlignmentVerticalAlignment(0, 0);
    panel->setWrapping(true);
    panel->defaultOn();
    EXPECT_EQ(panel->generalType(), 1);
    const TCellFormat f = c.Engine()->GetActiveCellFormat();
    EXPECT_EQ(f.horAlign, F::EHorGeneral);
    EXPECT_EQ(f.verAlign, F::EVerBottom);
    EXPECT_TRUE(f.wrapText);
    // A saved state comes back without being applied.
    pf::KeyedArchiver archiver;
    // The saved values, no wrap, right and top, all differ from what Default has just written to
    // the cell, so applying them by mistake would show.
    archiver.encodeBool("IsWrapKey", false);
    archiver.encodeInt32("HorAlignKey", 2);
    archiver.encodeInt32("VerAlignKey", 0);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding());
    lines.clear();
    panel->loadStateWithCoder(unarchiver);
    EXPECT_EQ(panel->horizontalAlignment(), 2);
    EXPECT_EQ(panel->verticalAlignment(), 0);
    EXPECT_FALSE(panel->wrapping());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(c.Engine()->GetActiveCellFormat().horAlign, F::EHorGeneral);
    // Done slides it out; once hidden it is off the state stack.
    screen->onActionDone();
    settle();
    clock.advance(1);
    settle();
    EXPECT_FALSE(screen->alignmentComponent());
    EXPECT_TRUE(screen->stateStackMethods().empty());
}

} // namespace tabulor_view_controller_test

namespace tabulor_view_controller_test {

// A delegate that records and answers as told.
struct Sheets : WorksheetSelectDelegate
{
    std::vector<std::string> calls;
    // One answer for every question the dialog asks, so a test can agree to or refuse all of
    // adding, renaming, removing and moving at once.
    bool agree = true;
    bool responds(const char*) const override { return true; }
    void worksheetSelectDone(unsigned index) override { calls.push_back("done " + std::to_string(index)); }
    bool worksheetSelectShouldAddSheetWithName(const std::u16string&) override { return agree; }
    bool worksheetSelectShouldRenameSheetWithIndexNewName(unsigned, const std::u16string&) override { return agree; }
    bool worksheetSelectShouldRemoveSheetWithIndex(unsigned) override { return agree; }
    bool worksheetSelectShouldMoveSheetWithIndexToIndex(unsigned, unsigned) override { return agree; }
};

// Builds names in the workbook's string type, which is what the dialog's constructor takes.
std::vector<CsString> sheetNames(std::initializer_list<const char*> names)
{
    std::vector<CsString> out;
    for (const char* n : names)
    {
        CsString s;
        s.append(n);
        out.push_back(s);
    }
    return out;
}

// Works on the dialog alone, without a screen or workbook. The selection has to follow the sheet
// it is on, not the number, when sheets around it are removed or moved.
TEST(WorksheetSelectDialog, SelectionFollowsRemovalsAndMoves)
{
    // (selected, removed row, selected after) on five sheets.
    const struct
    {
        // With c (2) selected, removing b shifts c to 1, and removing d leaves it at 2. Removing c
        // itself keeps the number 2, which is now d. When the last sheet, e at 4, is both selected
        // and removed there is no successor, so the selection steps back to 3.
        unsigned selected, removed, after;
    } removals[] = {{2, 1, 1}, {2, 2, 2}, {4, 4, 3}, {2, 3, 2}, {0, 0, 0}};
    for (const auto& r : removals)
    {
        Sheets d;
        // A fresh dialog for each row, so no case depends on the one before. The delegate is
        // declared first and outlives the dialog that points to it.
        WorksheetSelectDlg dlg(pg::Rect{}, sheetNames({"a", "b", "c", "d", "e"}), r.selected);
        dlg.setDelegate(&d);
        dlg.removeSheet(r.removed);
        EXPECT_EQ(dlg.activeSheetNumber(), r.after) << r.selected << " " << r.removed;
        EXPECT_EQ(dlg.names().size(), 4u);
    }
    // (selected, from, to, selected after).
    const struct
    {
        // The target is the position in the finished list. Moving a from 0 to 3 gives b, c, d, a,
        // e, so c goes from 2 to 1; moving e from 4 to 1 gives a, e, b, c, d, so c goes to 3.
        // Moves entirely to one side of the selection, such as 0 to 1, leave it alone.
        unsigned selected, from, to, after;
    } moves[] = {{2, 0, 3, 1}, {2, 4, 1, 3}, {2, 2, 4, 4}, {2, 3, 4, 2}, {2, 0, 1, 2}};
    for (const auto& m : moves)
    {
        Sheets d;
        WorksheetSelectDlg dlg(pg::Rect{}, sheetNames({"a", "b", "c", "d", "e"}), m.selected);
        dlg.setDelegate(&d);
        dlg.moveSheet(m.from, m.to);
        EXPECT_EQ(dlg.activeSheetNumber(), m.after) << m.selected << " " << m.from << "->" << m.to;
    }
    // A refusal changes nothing; the last sheet cannot go.
    Sheets no;
    no.agree = false;
    WorksheetSelectDlg dlg(pg::Rect{}, sheetNames({"a", "b"}), 1);
    dlg.setDelegate(&no);
    dlg.removeSheet(0);
    dlg.moveSheet(0, 1);
    EXPECT_EQ(dlg.names().size(), 2u);
    EXPECT_EQ(dlg.activeSheetNumber(), 1u);
    Sheets yes;
    dlg.setDelegate(&yes);
    // The first call removes a, and b, selected at 1, becomes 0. The second is aimed at b, now the
    // only sheet, and is turned down although the delegate agrees.
    dlg.removeSheet(0);
    dlg.removeSheet(0);
    EXPECT_EQ(dlg.names(), (std::vector<std::u16string>{u"b"}));
    EXPECT_EQ(dlg.activeSheetNumber(), 0u);
}

// Tests two static checks that need no dialog object: one on the characters of a finished name,
// one on its length for each change while typing.
TEST(WorksheetSelectDialog, NamesAreCheckedAndTypingStopsAt31)
{
    EXPECT_TRUE(WorksheetSelectDlg::hasForbiddenCharacter(u"Sheet[1]"));
    for (char16_t c : std::u16string(u"/\\:?*[]"))
        EXPECT_TRUE(WorksheetSelectDlg::hasForbiddenCharacter(std::u16string(u"a") + c));
    EXPECT_FALSE(WorksheetSelectDlg::hasForbiddenCharacter(u"Sheet (1) & co."));
    // What the workbook refuses besides: a tab, an apostrophe at the start.
    EXPECT_TRUE(WorksheetSelectDlg::hasForbiddenCharacter(u"'quoted"));
    EXPECT_TRUE(WorksheetSelectDlg::hasForbiddenCharacter(u"a\tb"));
    // An apostrophe is refused only at the start, not inside the name.
    EXPECT_FALSE(WorksheetSelectDlg::hasForbiddenCharacter(u"Year's end"));
    // The limit applies to the length after the change: 30 plus 1 is 31 and passes, 31 plus 1 is
    // refused. An empty replacement at 31 must pass, or a full name could no longer be shortened.
    EXPECT_TRUE(WorksheetSelectDlg::acceptsChange(std::u16string(30, u'x'), u"y"));
    EXPECT_FALSE(WorksheetSelectDlg::acceptsChange(std::u16string(31, u'x'), u"y"));
    EXPECT_TRUE(WorksheetSelectDlg::acceptsChange(std::u16string(31, u'x'), u""));
}

// Drives the dialog on a real screen, where it asks the screen before each edit. The workbook
// changes while the dialog is open; the choice of the active sheet takes effect when it closes.
TEST_F(TabletScreen, WorksheetDialogEditsTheWorkbookAndReportsOnce)
{
    open(kGrid);
    command(3)->fireWithSender(nullptr);
    settle();
    WorksheetSelectDlg* dlg = screen->worksheetSelect();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(screen->stateStackMethods().back(), "selectWorksheet");
    // The screen lets go of the dialog when it closes, but the test calls it once more near the
    // end. This reference keeps the object, and so the raw pointer, alive.
    pf::Ref<pf::Object> keep = dlg->shared_from_this();
    dlg->edit();
    // Add two sheets; a name with "[" and a name another sheet has, in any
    // case (as the workbook compares), are refused.
    const std::u16string first = dlg->names()[0];
    // While editing, section 0 holds the row for a new sheet and section 1 the existing sheets, as
    // the rename further down shows.
    dlg->startEditingForCellAtIndexPath(pf::IndexPath::indexPathForRowInSection(0, 0));
    EXPECT_FALSE(dlg->confirmName(u"Bad[name"));
    EXPECT_FALSE(dlg->confirmName(std::u16string(32, u'x'))); // pasted past the limit
    // A refusal leaves the name field open, so the next confirmName calls need no new start.
    EXPECT_TRUE(dlg->isTypingName());
    EXPECT_FALSE(dlg->confirmName(first));
    std::u16string other = first;
    // Changes ASCII letters only; the assertion after the loop makes sure that there was a
    // lower-case letter to change, without which the check on case would prove nothing.
    for (char16_t& ch : other)
        if (ch >= u'a' && ch <= u'z')
            ch = char16_t(ch - u'a' + u'A');
    ASSERT_NE(other, first);
    EXPECT_FALSE(dlg->confirmName(other));
    EXPECT_TRUE(dlg->confirmName(u"Second"));
    dlg->startEditingForCellAtIndexPath(pf::IndexPath::indexPathForRowInSection(0, 0));
    EXPECT_TRUE(dlg->confirmName(u"Third"));
    EXPECT_EQ(screen->controller()->Model()->NumSheets(), 3);
    // A name the workbook refuses is answered no, adding or renaming
    // nothing (the screen does not fall over the workbook's refusal).
    EXPECT_FALSE(screen->worksheetSelectShouldAddSheetWithName(u"'quoted"));
    EXPECT_FALSE(screen->worksheetSelectShouldRenameSheetWithIndexNewName(2, u"'quoted"));
    EXPECT_EQ(screen->controller()->Model()->NumSheets(), 3);
    // Renaming a sheet to its own name is accepted.
    dlg->startEditingForCellAtIndexPath(pf::IndexPath::indexPathForRowInSection(2, 1));
    // The check for duplicates has to leave out the sheet being renamed, otherwise leaving a name
    // as it is would be refused.
    EXPECT_TRUE(dlg->confirmName(u"Third"));
    // Move the third sheet to the front, then pick it: shown on closing.
    dlg->moveSheet(2, 0);
    // The tap is meant as a choice of sheet, so editing of the list is ended first. Row 0 is now
    // "Third", after the move.
    dlg->doneListsEditing();
    dlg->tapRow(0, 0);
    settle();
    clock.advance(1);
    settle();
    EXPECT_FALSE(screen->worksheetSelect());
    ORX::TB_App::TabulorModel& model = *screen->controller()->Model();
    EXPECT_EQ(model.ActiveIndex(), 0);
    std::vector<CsString> names;
    model.BuildWorksheetsNameArray(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(names[0].m_pBuffer), names[0].m_ulCount), u"Third");
    EXPECT_TRUE(screen->isDirty());
    EXPECT_TRUE(screen->stateStackMethods().empty());
    // Reported once: the dialog's own disappearing again changes nothing.
    dlg->viewDidDisappear(false);
    EXPECT_EQ(model.ActiveIndex(), 0);
    // Dismissing the alerts of the refused names.
    std::vector<ZVAlertView*> alerts;
    for (pf::Window* w : pf::Window::windows())
        findAlerts(*w, alerts);
    // confirmName refused four names above: the bracket, the 32 characters, the same name and the
    // same name in capitals.
    EXPECT_EQ(alerts.size(), 4u);
    for (ZVAlertView* a : alerts)
        a->dismissWithClickedButtonIndex(0, false);
}


namespace {

// The argument list of a catalogue entry with every named argument (kept
// or, with requiredOnly, only those not in brackets) as a reference to B1.
std::u16string callOf(const std::u16string& fullName, bool requiredOnly)
{
    // Expects a name followed by a bracketed list with semicolons. "F(a;[b];...)" becomes
    // "F(B1,B1)", or "F(B1)" with requiredOnly; "F()" stays "F()". The last closing bracket is
    // searched from the end, so brackets inside the list do no harm.
    const size_t l = fullName.find(u'('), r = fullName.rfind(u')');
    std::u16string call = fullName.substr(0, l + 1);
    const std::u16string list = fullName.substr(l + 1, r - l - 1);
    size_t start = 0;
    bool first = true;
    // The test for an empty list keeps functions without arguments from being given one: the loop
    // would otherwise run once with an empty name. After the last argument start is size + 1,
    // which ends the loop.
    while (!list.empty() && start <= list.size())
    {
        size_t end = list.find(u';', start);
        if (end == std::u16string::npos)
            end = list.size();
        const std::u16string arg = list.substr(start, end - start);
        // Advanced before the continue below; a skipped argument would otherwise be read again for
        // ever.
        start = end + 1;
        if (arg == u"..." || (requiredOnly && !arg.empty() && arg[0] == u'['))
            continue;
        // The comma depends on whether an argument has been written, not on its position, so
        // skipped ones leave no stray separator.
        call += first ? u"B1" : u",B1";
        first = false;
    }
    return call + u")";
}

} // namespace

// First plays the function browser against the formula bar, by choice and by cancel, then sends
// every catalogue entry through the engine and back. The second half catches an entry whose name
// or argument list the parser does not accept.
TEST_F(TabletScreen, FunctionButtonOpensTheBrowserAndEveryCatalogueFunctionParses)
{
    open(kGrid);
    TabulorController& c = *screen->controller();
    c.SetActiveCell(TCellRef(30, 2), false);
    c.SetSelectedRange(TCellRange(30, 2, 30, 2));
    // The selection was set on the controller directly, so the bar is brought up to date by hand.
    screen->updateFormulaBar();
    FormulaBar& bar = *screen->formulaBar();

    // Opened while the bar edits: the input counts as interrupted; a
    // choice goes into the bar as a function and the browser goes.
    bar.becomeFirstResponder();
    settle();
    ASSERT_TRUE(bar.getIsEditing());
    screen->formulaBarFunctionButtonPressed();
    settle();
    FunctionsCategoriesListController* browser = screen->functionsCategoriesListController();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->interruptedInput());
    EXPECT_EQ(screen->stateStackMethods().back(), "formulaBarFunctionButtonPressed");
    EXPECT_EQ(screen->stateStackObjects().back(), "functionsCategoriesListController");
    browser->openCategory(2);
    settle();
    // A reference into the open browser's list. It is used only to work out the index for the
    // choice, as the browser is gone afterwards.
    const std::vector<std::u16string>& math = browser->functionsListController()->functions();
    browser->functionsListController()->selectFunction(
        int(std::find(math.begin(), math.end(), u"SQRT") - math.begin()));
    settle();
    EXPECT_FALSE(screen->functionsCategoriesListController());
    // The bar is still editing and may have a state of its own on the stack, so only the browser's
    // entry is required to be gone.
    EXPECT_TRUE(screen->stateStackMethods().empty() ||
                screen->stateStackMethods().back() != "formulaBarFunctionButtonPressed");
    EXPECT_NE(bar.getText().find(u"SQRT("), std::u16string::npos);
    EXPECT_TRUE(bar.getIsEditing());

    // A cancel gives the keyboard back too.
    screen->formulaBarFunctionButtonPressed();
    settle();
    ASSERT_TRUE(screen->functionsCategoriesListController());
    EXPECT_TRUE(screen->functionsCategoriesListController()->onCancel());
    settle();
    EXPECT_FALSE(screen->functionsCategoriesListController());
    EXPECT_TRUE(bar.getIsEditing());
    // The bar still holds the unfinished SQRT call; it is emptied first, so that this text is not
    // what editing ends with.
    bar.formulaView()->setText(u"");
    bar.resignFirstResponder();
    screen->becomeFirstResponder();
    settle();

    // Every function of the catalogue, with all its named arguments and
    // with only the required ones, is a formula the engine takes and
    // writes back by the same name.
    const FunctionsData data;
    ASSERT_FALSE(data.categoriesArray().empty());
    for (const auto& e : data.categoriesArray()[0].content)
        for (bool requiredOnly : {false, true})
        {
            const std::u16string formula = u"=" + callOf(e.second.fullName, requiredOnly);
            // Set again in each round, so every formula goes into F41 wherever the previous entry
            // left the selection. B1, which the formulas refer to, is another cell, so none refers
            // to itself.
            c.SetActiveCell(TCellRef(40, 5), false);
            c.SetSelectedRange(TCellRange(40, 5, 40, 5));
            EXPECT_TRUE(screen->setCellContent(formula)) << std::string(formula.begin(), formula.end());
            // The whole text must come back unchanged, separators and argument count included, not
            // just the function's name.
            EXPECT_EQ(screen->activeCellText(), formula) << std::string(formula.begin(), formula.end());
        }
}


// Saves the state with a panel open, opens the document anew from that state and looks for what
// the user had picked but not yet applied. The cell itself does not hold these picks, so they can
// only come from the archive.
TEST_F(TabletScreen, RestoredPanelsComeBackWithWhatWasPickedInThem)
{
    // The font panel with other wheel rows than the active cell's: a
    // relaunch shows the same rows, and Done applies them.
    open(kGrid);
    screen->fontFormat();
    settle();
    FontPickerView* font = screen->fontView();
    ASSERT_TRUE(font);
    const std::u16string cellName = font->FontName();
    const uint32_t cellSize = font->FontSize();
    // Component 0 is the font name and component 1 the size; picking rows changes the panel only,
    // as Done has not been pressed.
    font->pickerView()->selectRowInComponent(2, 0, false);
    font->pickerView()->selectRowInComponent(3, 1, false);
    const std::u16string name = font->FontName();
    const uint32_t size = font->FontSize();
    // If the picked rows happened to match the cell, a panel rebuilt from the cell would look the
    // same as a restored one.
    ASSERT_NE(name, cellName);
    ASSERT_NE(size, cellSize);
    pf::KeyedArchiver archiver;
    screen->saveStateWithCoder(archiver);
    // The bytes are complete before open runs and closes the old screen, so the archive does not
    // depend on that screen. The old panel pointer does, and is fetched again below.
    open(kGrid, archiver.finishEncoding());
    clock.advance(1);
    settle();
    font = screen->fontView();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FontName(), name);
    EXPECT_EQ(font->FontSize(), size);
    screen->onActionDone();
    settle();
    EXPECT_FALSE(screen->fontView());
    ASSERT_FALSE(lines.empty());
    // Searched for and not compared as a whole, because the list also holds lines from the earlier
    // steps.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "format: font \"" + std::string(name.begin(), name.end()) + "\" " + std::to_string(size)),
              lines.end());

    // The function browser with a function's details open comes back the
    // same, over the screen.
    screen->formulaBarFunctionButtonPressed();
    settle();
    ASSERT_TRUE(screen->functionsCategoriesListController());
    screen->functionsCategoriesListController()->openCategory(6);
    settle();
    screen->functionsCategoriesListController()->functionsListController()->openDetails(1);
    settle();
    // Copied by value, since the view it comes from disappears with this screen.
    const std::u16string shown = screen->functionsCategoriesListController()
                                     ->functionsListController()
                                     ->detailController()
                                     ->functionNameCell()
                                     .descriptionTextView()
                                     .text();
    pf::KeyedArchiver again;
    screen->saveStateWithCoder(again);
    open(kGrid, again.finishEncoding());
    clock.advance(1);
    settle();
    FunctionsCategoriesListController* browser = screen->functionsCategoriesListController();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentCategoryIndex(), 6);
    // Each level is asserted before the next is reached through it, so a browser that came back
    // only in part fails here and does not crash.
    ASSERT_TRUE(browser->functionsListController());
    ASSERT_TRUE(browser->functionsListController()->detailController());
    EXPECT_EQ(browser->functionsListController()->detailController()->functionNameCell().descriptionTextView().text(),
              shown);
    EXPECT_TRUE(browser->onCancel());
    settle();
}

} // namespace tabulor_view_controller_test
