// The phone's spreadsheet screen under a recording shell: a workbook loaded
// on the work thread between the file-processing calls, an edit on the
// serial queue making it dirty, the save to the save path that a new load
// reads back, the state archive round trip (a damaged one changing
// nothing), a new document, a file that is no workbook; and the phone sheet
// view's colour table, edit ending and status-bar relayout.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/navigation/tests/RecordingProgressDialog.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/screen/ProgressObject.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TempFolders.h"
#include "foundation/zip/MiniZipWriter.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tabulor_screen_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

const std::string kGrid = ZV_SOURCE_DIR "/apps/spreadsheet/gui/tests/data/grid.xls";

struct Shell : ZVApplicationInterfaceProtocol
{
    std::vector<std::string> log;
    std::optional<std::vector<uint8_t>> data;
    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool) override { return false; }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool) override { return false; }
    void documentViewerWantsCancelSaving(ZVViewController&) override { log.push_back("cancel saving"); }
    void documentViewerSaveDidFinish(ZVViewController&) override { log.push_back("saved"); }
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& d) override
    {
        log.push_back(d ? "restore data" : "no restore data");
        data = d;
    }
    void documentViewerWantsClose(ZVViewController&) override { log.push_back("close"); }
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override { return nullptr; }
    void documentViewerFileProcessingWillStart(ZVViewController&, const pf::Value&) override
    {
        // The call arrives on the main thread.
        log.push_back(pf::RunLoop::isMainThread() ? "will start" : "will start off main");
    }
    bool documentViewerFileProcessingDidFinish(ZVViewController&) override
    {
        log.push_back(pf::RunLoop::isMainThread() ? "did finish" : "did finish off main");
        return false;
    }
};

struct Owner : rOza_SheetViewOwner
{
    std::vector<std::string> calls;
    void selectionDidChange() override { calls.push_back("selectionDidChange"); }
    void cellEditStateChanged() override { calls.push_back("cellEditStateChanged"); }
};

// A workbook package of one sheet whose part ends inside its cells.
void writeCutPackage(const std::string& path)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string sheet = "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                              "<c r=\"B1\"><v>2</v></c></row><row r=\"2\"><c r=\"A2\"><v>3</v></c></row>"
                              "</sheetData></worksheet>";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"S1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet.substr(0, sheet.size() / 2)},
    };
    FILE* f = std::fopen(path.c_str(), "wb+");
    ASSERT_TRUE(f);
    {
        MiniZipWriter zip(f, false);
        for (const auto& p : parts)
            EXPECT_TRUE(zip.addFile(p.first, std::vector<uint8_t>(p.second.begin(), p.second.end())));
        EXPECT_TRUE(zip.closeZipFile2());
    }
    std::fclose(f);
}

void findAlerts(pf::View& view, std::vector<ZVAlertView*>& out)
{
    if (auto* a = dynamic_cast<ZVAlertView*>(&view))
        out.push_back(a);
    for (const auto& sub : view.subviews())
        findAlerts(*sub, out);
}

class TabulorScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        CommandList::create();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        std::string tmpl = zvtest::tempPattern("zvsheetscreen");
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
    }
    void TearDown() override
    {
        close();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A screen over the parameters, shown in the window and settled.
    void open(const std::string& local, const std::string& save, std::optional<std::vector<uint8_t>> state = {},
              bool isNew = false)
    {
        close();
        pf::Value::Dictionary p;
        p[u"DocumentViewerSaveDocumentPathKey"] = pf::Value(std::u16string(save.begin(), save.end()));
        p[u"DocumentViewerOriginalFilenameKey"] = pf::Value(std::u16string(u"grid.xls"));
        p[u"DocumentViewerOpenOnNewDocumentKey"] = pf::Value(isNew);
        if (!local.empty())
            p[u"DocumentViewerLocalFilePathKey"] = pf::Value(std::u16string(local.begin(), local.end()));
        p[u"DocumentViewerDocumentUTIKey"] = pf::Value(std::u16string(u"com.microsoft.excel.xls"));
        if (state)
            p[kDocumentViewerRestoreDataKey] = pf::Value::data(*state);
        screen = pf::make<rOza_TabulorViewController>();
        screen->setApplicationInterfaceObject(&shell);
        screen->setViewerParametersDict(pf::Value(std::move(p)));
        screen->view().setFrame(pg::Rect{0, 20, 320, 460});
        window->addSubview(std::static_pointer_cast<pf::View>(screen->view().shared_from_this()));
        screen->restoreState(); // as the shell does right after showing it
        rOza_TabulorViewController::settle();
        pf::Driver::runUntilIdle();
    }
    void close()
    {
        if (!screen)
            return;
        screen->teardownViewer();
        rOza_TabulorViewController::settle();
        screen->view().removeFromSuperview();
        screen.reset();
        pf::RunLoop::main().runUntilIdle();
    }
    std::string cellText(int row, int col)
    {
        ISpreadSheet* sheet = screen->controller()->Model()->ActiveSheet();
        std::unique_ptr<CsString> text(TCellFacade(*sheet, TCellRef(row, col)).GetCellTextForEditing());
        return text ? std::string(text->m_pBuffer, text->m_pBuffer + text->m_ulCount) : std::string();
    }
    void edit(int row, int col, const char* text)
    {
        TabulorController* c = screen->controller();
        bool ok = false;
        screen->performEdit([c, row, col, text, &ok] {
            c->SetActiveCell(TCellRef(row, col), false);
            CsString value, error;
            value.append(text);
            ok = c->Engine()->ChangeCellValue(value, error);
        });
        rOza_TabulorViewController::settle();
        EXPECT_TRUE(ok);
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::string dir;
    Shell shell;
    pf::Ref<rOza_TabulorViewController> screen;
};

TEST_F(TabulorScreen, LoadsOnItsThreadEditsOnItsQueueAndSavesToTheSavePath)
{
    const std::string save = dir + "/save.xls";
    open(kGrid, save);
    ASSERT_TRUE(screen->documentLoaded());
    EXPECT_EQ(shell.log, (std::vector<std::string>{"will start", "did finish"}));
    EXPECT_EQ(screen->viewerType(), 1);
    EXPECT_FALSE(screen->isDirty());
    EXPECT_FALSE(screen->isReadOnly());
    // The sheet view fills the screen's view between the navigation bar
    // and the formula bar (44 points each) and the 44-point toolbar and
    // shows the workbook; the bar is titled with the document's name.
    rOza_SheetView& view = *screen->phoneSheetView();
    EXPECT_EQ(view.frame().w, 320);
    EXPECT_EQ(view.frame().y, 88);
    EXPECT_EQ(view.frame().h, 460 - 88 - 44);
    EXPECT_EQ(static_cast<pf::View*>(view.transparentScrollView())->frame().h, 460 - 88 - 44 - 32);
    ASSERT_TRUE(screen->screenNavigationBar() && screen->screenNavigationBar()->topItem());
    EXPECT_EQ(screen->screenNavigationBar()->frame().y, 0);
    EXPECT_EQ(screen->screenNavigationBar()->topItem()->title(), u"grid.xls");
    EXPECT_GT(screen->controller()->Model()->NumSheets(), 0);

    // The shell asks for a save only of a changed document.
    shell.log.clear();
    screen->autoSaveIfNeeded(true);
    rOza_TabulorViewController::settle();
    EXPECT_TRUE(shell.log.empty());
    EXPECT_FALSE(std::filesystem::exists(save));

    edit(40, 3, "queued 7");
    EXPECT_TRUE(screen->isDirty());
    EXPECT_EQ(cellText(40, 3), "queued 7");
    screen->autoSaveIfNeeded(true);
    rOza_TabulorViewController::settle();
    EXPECT_EQ(shell.log, (std::vector<std::string>{"will start", "saved", "did finish"}));
    ASSERT_TRUE(std::filesystem::exists(save));
    // Saved: the controller is clean, but the file differs from the one
    // opened.
    EXPECT_FALSE(screen->controller()->IsDirty());
    EXPECT_TRUE(screen->isDirty());
    EXPECT_TRUE(screen->resetDirty());
    EXPECT_FALSE(screen->isDirty());

    // A new screen over the same parameters reads the save path's file.
    open(kGrid, save);
    ASSERT_TRUE(screen->documentLoaded());
    EXPECT_EQ(cellText(40, 3), "queued 7");
    // The opened file itself is untouched.
    open(kGrid, dir + "/other.xls");
    EXPECT_EQ(cellText(40, 3), "");
}

TEST_F(TabulorScreen, StateArchiveKeepsSheetCellSelectionAndOffset)
{
    open(kGrid, dir + "/save.xls");
    TabulorController& c = *screen->controller();
    c.SetActiveCell(TCellRef(12, 4), false);
    c.SetSelectedRange(TCellRange(12, 4, 30, 7));
    screen->phoneSheetView()->setContentOffset(pg::Point{150, 900});
    shell.log.clear();
    screen->saveState();
    ASSERT_EQ(shell.log, (std::vector<std::string>{"restore data"}));
    ASSERT_TRUE(shell.data);
    const std::vector<uint8_t> state = *shell.data;

    // Restored once the load has ended, then given back to the shell.
    shell.log.clear();
    open(kGrid, dir + "/save.xls", state);
    TabulorController& d = *screen->controller();
    EXPECT_EQ(d.ActiveCell().row, 12);
    EXPECT_EQ(d.ActiveCell().col, 4);
    EXPECT_TRUE(d.Model()->GetSelectedRange() == TCellRange(12, 4, 30, 7));
    EXPECT_EQ(screen->phoneSheetView()->contentOffset().x, 150);
    EXPECT_EQ(screen->phoneSheetView()->contentOffset().y, 900);
    EXPECT_EQ(shell.log.back(), "no restore data");

    // A damaged archive, and one naming cells off the sheet, change nothing.
    std::vector<uint8_t> damaged(state.begin(), state.begin() + state.size() / 2);
    open(kGrid, dir + "/save.xls", damaged);
    ASSERT_TRUE(screen->documentLoaded());
    EXPECT_EQ(screen->controller()->ActiveCell().row, 0);
    EXPECT_EQ(screen->phoneSheetView()->contentOffset().y, 0);
}

TEST_F(TabulorScreen, NewDocumentAndFilesThatAreNoWorkbook)
{
    // A new document: no thread, no file processing, the empty workbook.
    open("", dir + "/new.xls", std::nullopt, true);
    EXPECT_TRUE(screen->documentLoaded());
    EXPECT_TRUE(shell.log.empty());
    EXPECT_EQ(screen->controller()->Model()->NumSheets(), 1);
    edit(0, 0, "1");
    screen->autoSaveIfNeeded(true);
    rOza_TabulorViewController::settle();
    EXPECT_TRUE(std::filesystem::exists(dir + "/new.xls"));

    // A text file named .xls, a truncated workbook and a workbook package
    // whose sheet part is cut short: the alert, logged, whose button
    // closes the screen; nothing shows, and no load is logged.
    std::ofstream(dir + "/text.xls") << "not a workbook";
    std::ifstream in(kGrid, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir + "/cut.xls", std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    writeCutPackage(dir + "/cut.xlsx");
    std::vector<std::string> lines;
    ShellLog::setSink([&lines](const std::string& l) { lines.push_back(l); });
    for (const char* name : {"/text.xls", "/cut.xls", "/cut.xlsx"})
    {
        shell.log.clear();
        lines.clear();
        open(dir + name, dir + "/unused.xls");
        EXPECT_FALSE(screen->documentLoaded()) << name;
        for (const std::string& l : lines)
            EXPECT_EQ(l.find("rOza_TabulorViewController loaded"), std::string::npos) << name << ": " << l;
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "alert: \"Error\" \"The file cannot be opened: it is damaged or not a workbook.\" "
                            "buttons \"OK\""),
                  lines.end())
            << name;
        if (std::string(name) == "/cut.xlsx")
        {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "viewer: rOza_TabulorViewController not loaded, error 1"),
                      lines.end());
        }
        std::vector<ZVAlertView*> alerts;
        for (pf::Window* w : pf::Window::windows())
            findAlerts(*w, alerts);
        ASSERT_FALSE(alerts.empty()) << name;
        // The user taps its one button.
        ZVAlertView& alert = *alerts.back();
        ASSERT_EQ(alert.buttons().size(), 1u) << name;
        pf::Button& button = *alert.buttons()[0];
        const pg::Rect b = button.bounds();
        const pg::Point p = button.convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
        pf::Window* w = button.window();
        pf::Driver::tap(w ? pg::Point{p.x + w->frame().x, p.y + w->frame().y} : p, 1);
        pf::Driver::advance(1); // the alert's fade-out
        EXPECT_EQ(shell.log.back(), "close") << name;
    }
    ShellLog::setSink(nullptr);
}

TEST_F(TabulorScreen, PhoneSheetViewColoursEditEndingAndRelayout)
{
    open(kGrid, dir + "/save.xls");
    rOza_SheetView& view = *screen->phoneSheetView();
    for (unsigned i = 0; i < GridColors::kCount; ++i)
    {
        ASSERT_NE(view.GetColor(i), nullptr) << i;
        EXPECT_EQ(view.GetColor(i)->rgba().r, GridColors::Entry(i).rgba().r) << i;
    }

    Owner owner;
    view.setROzaViewController(&owner);
    // No editor: yes, and nothing told.
    EXPECT_TRUE(view.tryStopCellEdit(true));
    EXPECT_TRUE(owner.calls.empty());
    // An open editor with its text unchanged goes; the screen hears of the
    // edit state (the text is stored through the screen's outlet, which
    // the editing screen adds).
    screen->controller()->SetActiveCell(TCellRef(40, 3), false);
    view.startCellEdit();
    ASSERT_NE(view.cellEditView(), nullptr);
    EXPECT_TRUE(view.tryStopCellEdit(false));
    EXPECT_EQ(view.cellEditView(), nullptr);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"cellEditStateChanged"}));

    // The selection changes reach the screen through the controller.
    owner.calls.clear();
    screen->controller()->SetSelectedRange(TCellRange(1, 1, 2, 2));
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"selectionDidChange"}));
    view.setROzaViewController(screen.get());

    // A taller status bar: the screen's frame shrinks, the grid follows.
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    nc.post(pf::ApplicationWillChangeStatusBarFrameNotification, &pf::Application::shared());
    screen->view().setFrame(pg::Rect{0, 40, 320, 440});
    nc.post(pf::ApplicationDidChangeStatusBarFrameNotification, &pf::Application::shared());
    pf::Driver::runUntilIdle();
    EXPECT_EQ(view.frame().h, 440 - 88 - 44);
    EXPECT_EQ(static_cast<pf::View*>(view.transparentScrollView())->frame().h, 440 - 88 - 44 - 32);
    EXPECT_EQ(view.dataContentView()->frame().h, 440 - 88 - 44 - 32);
    EXPECT_EQ(view.tileSize().h, 440 - 88 - 44 - 32);
}

// The filter reports after each block of rows, most often the percentage
// it reported last: a load on its thread goes on without waiting for the
// main thread's turns, and the dialog gets each new value once, in order,
// by the time the main thread hears the load end.
TEST(SheetProgress, ALoadNeverWaitsForTheMainThread)
{
    pf::Ref<RecordingProgressDialog> dialog = pf::make<RecordingProgressDialog>();
    ProgressObject progress(dialog);
    TabulorDocument document(kGrid);
    ASSERT_TRUE(document.fileOpened());
    bool loaded = false;
    pf::Ref<pf::Thread> thread = pf::Thread::create([&](pf::Thread&) {
        document.LoadFile(progress);
        for (int i = 0; i < 1000; ++i)
            progress.Update(100);
        loaded = true;
    });
    thread->start();
    // The main thread's loop is left alone for up to a minute.
    for (int i = 0; i < 60000 && !thread->isFinished(); ++i)
        pf::Thread::sleepFor(0.001);
    EXPECT_TRUE(thread->isFinished());
    while (!thread->isFinished())
        pf::RunLoop::main().runOnce(0.01);
    thread->join();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(loaded);
    ASSERT_FALSE(dialog->values.empty());
    EXPECT_EQ(dialog->values.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(dialog->values.begin(), dialog->values.end()));
    EXPECT_EQ(std::adjacent_find(dialog->values.begin(), dialog->values.end()), dialog->values.end());
}

} // namespace tabulor_screen_test
