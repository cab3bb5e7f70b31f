#include "tools/zelvane/AppRunSheet.h"

#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "foundation/base/CsString.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfMenuController.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/SheetCellText.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace zelvane {

namespace {

rOza_TabulorViewController& sheetScreen(ScriptLine& line, bool running)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!nav)
        line.error("sheet needs a running application (launch first)");
    auto* screen = dynamic_cast<rOza_TabulorViewController*>(nav->viewer());
    if (!screen || !screen->phoneSheetView())
        line.error("no spreadsheet is open");
    if (!screen->documentLoaded())
        line.error("the spreadsheet has not loaded");
    return *screen;
}

std::string rangeName(const ORX::TB_Engine::TCellRange& r)
{
    if (r.topLeft.row < 0 || r.topLeft.col < 0)
        return "-";
    return cellName(r.topLeft.row, r.topLeft.col) + ":" + cellName(r.bottomRight.row, r.bottomRight.col);
}

CsString csString(const std::u16string& text)
{
    CsString s;
    s.append(reinterpret_cast<const unsigned short*>(text.data()), static_cast<uint32_t>(text.size()));
    return s;
}

} // namespace

AppRunSheet::AppRunSheet(std::function<void(const std::string&)> say) : m_say(std::move(say))
{
    std::function<void(const std::string&)> out = m_say;
    rOza_TabulorViewController::setEditListener(out);
}

AppRunSheet::~AppRunSheet()
{
    rOza_TabulorViewController::setEditListener(nullptr);
}

void AppRunSheet::settle()
{
    rOza_TabulorViewController::settle();
    pf::Driver::runUntilIdle();
}

bool AppRunSheet::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "menu")
    {
        const std::string item = line.name("menu item");
        pf::MenuController& menu = pf::MenuController::shared();
        const std::vector<std::u16string> titles = menu.visibleTitles();
        size_t index = titles.size();
        for (size_t i = 0; i < titles.size(); ++i)
            if (zvplatform::utf::Utf16ToUtf8(titles[i]) == item)
                index = i;
        if (!menu.isMenuVisible() || index == titles.size())
            line.error("'" + item + "' is not an item of the edit menu on the screen");
        std::string items;
        for (const std::u16string& t : titles)
            items += (items.empty() ? "" : ", ") + zvplatform::utf::Utf16ToUtf8(t);
        m_say("menu [" + items + "]");
        menu.performItem(index);
        settle();
        m_say("menu: " + item);
        return true;
    }
    if (cmd == "command")
    {
        const int id = line.integer("command id", 51, 62);
        if (!((id >= 51 && id <= 54) || id == 61 || id == 62))
            line.error("command " + std::to_string(id) + " is not a row or column command");
        (void)sheetScreen(line, running);
        pf::Ref<CommandList> list = CommandList::sharedCommandList();
        pf::Ref<CommandController> c = list ? list->getCommandByCommandId(static_cast<uint32_t>(id)) : nullptr;
        if (!c)
            line.error("command " + std::to_string(id) + " is not registered");
        c->fireWithSender(nullptr);
        settle();
        m_say("command: " + std::to_string(id));
        return true;
    }
    if (cmd != "sheet")
        return false;
    const int what = line.choice("sheet command",
                                 {"state", "set", "select", "offset", "width", "probe", "cell", "menu", "done", "where"});
    if (what == 5)
    {
        const pg::Point p = line.point();
        pg::ImageRef image = pf::Driver::snapshot(1);
        if (!image || p.x < 0 || p.y < 0 || p.x >= image->width() || p.y >= image->height())
            line.error("the point is off the screen");
        char text[16];
        std::snprintf(text, sizeof text, "%06X", unsigned(image->pixel(int(p.x), int(p.y)) & 0xFFFFFF));
        m_say("sheet: pixel " + scriptNumber(p.x) + "," + scriptNumber(p.y) + " " + text);
        return true;
    }
    rOza_TabulorViewController& screen = sheetScreen(line, running);
    ORX::TB_App::TabulorController& controller = *screen.controller();
    rOza_SheetView& view = *screen.phoneSheetView();
    if (what == 7)
    {
        // The edit menu over the selection, as a touch's end shows it.
        view.showClipboardUI();
        settle();
        pf::MenuController& menu = pf::MenuController::shared();
        std::string items;
        for (const std::u16string& t : menu.visibleTitles())
            items += (items.empty() ? "" : ", ") + zvplatform::utf::Utf16ToUtf8(t);
        m_say(menu.isMenuVisible() ? "menu [" + items + "]" : std::string("sheet: no menu"));
        return true;
    }
    if (what == 9)
    {
        // Where a cell's middle is on the screen.
        int row = 0, col = 0;
        const std::string cell = line.next("cell");
        if (!parseCellName(cell, row, col) || row > 65535 || col > 255)
            line.error("'" + cell + "': not a cell of the sheet");
        const double z = view.zoomRate();
        const pg::Rect r = view.GetCellRect(ORX::TB_Engine::TCellRef(row, col), pg::Rect{});
        const pg::Point p = view.contentScrollView()->convertPointToView(
            pg::Point{(r.x + r.w / 2) * z, (r.y + r.h / 2) * z}, nullptr);
        m_say("sheet: " + cell + " at " + scriptNumber(std::round(p.x)) + "," + scriptNumber(std::round(p.y)));
        return true;
    }
    if (what == 8)
    {
        // Presses the screen's Done item: the editor's text, or the formula
        // bar's, is stored; the item stays when the text was refused.
        pf::Ref<pf::BarButtonItem> done = screen.doneItem();
        if (!done)
        {
            m_say("sheet: done (no Done item)");
            return true;
        }
        done->send();
        settle();
        m_say(std::string("sheet: done") + (screen.doneItem() ? " refused" : ""));
        return true;
    }
    switch (what)
    {
    case 0:
    {
        ORX::TB_App::TabulorModel& model = *controller.Model();
        const ORX::TB_Engine::TCellRefEx active = controller.ActiveCell();
        const pg::Point o = view.contentOffset();
        m_say("sheet: sheet " + std::to_string(model.ActiveIndex() + 1) + " of " + std::to_string(model.NumSheets()) +
              ", zoom " + scriptNumber(view.zoomRate()) + ", offset " + scriptNumber(o.x) + "," + scriptNumber(o.y) +
              ", active " + cellName(active.row, active.col) + ", selection " + rangeName(model.GetSelectedRange()) +
              ", dirty " + (controller.IsDirty() ? "yes" : "no") + ", changed " +
              (screen.fileHasChanged() ? "yes" : "no"));
        break;
    }
    case 1:
    {
        int row = 0, col = 0;
        const std::string cell = line.next("cell");
        if (!parseCellName(cell, row, col) || row > 65535 || col > 255)
            line.error("'" + cell + "': not a cell of the sheet");
        const CsString text = csString(line.text());
        auto ok = std::make_shared<bool>(false);
        auto error = std::make_shared<CsString>();
        ORX::TB_App::TabulorController* c = &controller;
        screen.performEdit([c, row, col, text, ok, error] {
            c->SetActiveCell(ORX::TB_Engine::TCellRef(row, col), false);
            c->SetSelectedRange(ORX::TB_Engine::TCellRange(row, col, row, col));
            *ok = c->Engine()->ChangeCellValue(text, *error);
        });
        settle();
        m_say("sheet: set " + cell + (*ok ? "" : " refused"));
        break;
    }
    case 2:
    {
        ORX::TB_Engine::TCellRange range;
        const std::string text = line.next("range");
        if (!parseCellRange(text, range) || range.bottomRight.row > 65535 || range.bottomRight.col > 255)
            line.error("'" + text + "': not a range of the sheet");
        controller.SetActiveCell(range.topLeft, false);
        controller.SetSelectedRange(range);
        m_say("sheet: selected " + rangeName(range));
        break;
    }
    case 3:
    {
        const double x = line.number("x"), y = line.number("y");
        view.setContentOffset(pg::Point{x, y});
        const pg::Point o = view.contentOffset();
        m_say("sheet: offset " + scriptNumber(o.x) + "," + scriptNumber(o.y));
        break;
    }
    case 6:
    {
        int row = 0, col = 0;
        const std::string cell = line.next("cell");
        if (!parseCellName(cell, row, col) || row > 65535 || col > 255)
            line.error("'" + cell + "': not a cell of the sheet");
        const ORX::TB_Engine::ISpreadSheet& sheet = *controller.Model()->ActiveSheet();
        std::unique_ptr<CsString> text(
            ORX::TB_Engine::TCellFacade(sheet, ORX::TB_Engine::TCellRef(row, col)).GetCellTextForEditing());
        m_say("sheet: cell " + cell + " " + scriptQuoted(u16Of(text.get())));
        break;
    }
    case 4:
    {
        int row = 0, col = 0;
        const std::string name = line.next("column");
        if (!parseCellName(name + "1", row, col) || col > 255)
            line.error("'" + name + "': not a column of the sheet");
        if (!line.more())
        {
            // The width the engine holds (twips).
            const ORX::TB_Engine::ISpreadSheet& sheet = *controller.Model()->ActiveSheet();
            const ORX::TB_Engine::TRowColInfo* info = sheet.Columns().Find(col);
            const int twips = info && info->size >= 0 ? info->size : sheet.DefaultColumnWidth();
            m_say("sheet: column " + name + " is " + std::to_string(twips) + " twips");
            break;
        }
        const int twips = line.integer("width in twips", 0, 65535);
        ORX::TB_App::TabulorController* c = &controller;
        screen.performEdit([c, col, twips] { c->ChangeColumnWidth(twips, col); });
        settle();
        m_say("sheet: column " + name + " " + std::to_string(twips) + " twips");
        break;
    }
    }
    settle();
    return true;
}

} // namespace zelvane
