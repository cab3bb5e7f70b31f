/*
 * Runs the spreadsheet commands of a script: command() takes one command word with its arguments
 * from a ScriptLine, works the open spreadsheet screen through its controllers and controls, and
 * reports through m_say. sheetScreen() finds the screen and checks that it is ready, while
 * toolboxCommand() handles the toolbox, frame and keyboard words. A typical command reads its
 * words, acts, calls settle() and then prints state read back from the screen or model. Several
 * panels answer to the same words, so the order of the tests in command() decides which one gets
 * them. The edit listener and the progress holds are static state, which the destructor resets.
 */
#include "tools/zelvane/AppRunSheet.h"

#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/kit/dialogs/ColorPicker.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/toolbar/PopupBar.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/panels/AlignmentComponent.h"
#include "apps/spreadsheet/panels/WorksheetSelectDlg.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatController.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerView.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatSelCancelView.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatSelController.h"
#include "platform/controls/PfSwitch.h"
#include "apps/spreadsheet/panels/functions/FunctionDetailCell.h"
#include "apps/spreadsheet/panels/functions/FunctionDetailViewController.h"
#include "apps/spreadsheet/panels/functions/FunctionsCategoriesListController.h"
#include "apps/spreadsheet/panels/functions/FunctionsData.h"
#include "apps/spreadsheet/panels/functions/FunctionsListController.h"
#include "platform/controls/PfTextView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/CellFacade.h"
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"
#include "apps/spreadsheet/screen/ProgressObject.h"
#include "apps/spreadsheet/screen/TabulorViewController.h"
#include "apps/spreadsheet/screen/rOza_TabulorToolboxModel.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfTimer.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "foundation/base/CsString.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfMenuController.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/SheetCellText.h"
#include "tools/zelvane/UiScriptLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>

namespace zelvane {

namespace {

// Finds the spreadsheet screen a command works on, or ends the command through line.error(). The
// code here and in the callers relies on line.error() not returning: the pointer it reports as
// null is dereferenced right after the check. With loaded set to false the screen is returned even
// while its document is still loading.
TabulorViewController& sheetScreen(ScriptLine& line, bool running, bool loaded = true)
{
    // The application delegate is not asked at all while no application runs, so both cases end in
    // the same "launch first" error.
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!nav)
        line.error("sheet needs a running application (launch first)");
    // A viewer of another type, or none at all, gives a null pointer from the cast and so counts
    // as no open spreadsheet.
    auto* screen = dynamic_cast<TabulorViewController*>(nav->viewer());
    if (!screen || !screen->gridView())
        line.error("no spreadsheet is open");
    if (loaded && !screen->documentLoaded())
        line.error("the spreadsheet has not loaded");
    return *screen;
}

// The ids of the screen's command table.
bool isTableCommand(int id)
{
    // The ids have gaps, so a plain range test would not do: 25 and 27 are in the table, 26 is
    // not. An id added to the screen's table must be added here too, or the script's "command"
    // word refuses it.
    return (id >= 2 && id <= 9) || id == 20 || id == 21 || (id >= 24 && id <= 25) || (id >= 27 && id <= 29) ||
           (id >= 41 && id <= 43) || (id >= 51 && id <= 54) || id == 61 || id == 62 || (id >= 71 && id <= 74) ||
           id == 81 || id == 82;
}

// Writes a range as its two corner cells. A single cell keeps both corners, so its name appears
// twice around the colon.
std::string rangeName(const ORX::TB_Engine::TCellRange& r)
{
    // A negative row or column in the top left corner marks a range without cells. It must be
    // caught before cellName() is given the numbers.
    if (r.topLeft.row < 0 || r.topLeft.col < 0)
        return "-";
    return cellName(r.topLeft.row, r.topLeft.col) + ":" + cellName(r.bottomRight.row, r.bottomRight.col);
}

// The item the screen's navigation bar shows (its own bar's top item).
pf::NavigationItem& screenItem(TabulorViewController& s)
{
    // The bar can be missing or have no item yet; the screen's own navigation item then stands in,
    // so the callers always get a reference they can read.
    pf::NavigationBar* bar = s.screenNavigationBar();
    return bar && bar->topItem() ? *bar->topItem() : s.navigationItem();
}

// Copies UTF-16 text into the engine's string type. The length is passed in 16-bit units, not
// characters, so a character outside the basic plane counts as two.
CsString csString(const std::u16string& text)
{
    CsString s;
    s.append(reinterpret_cast<const unsigned short*>(text.data()), static_cast<uint32_t>(text.size()));
    return s;
}

} // namespace

// The edit listener is set on the class and not on one screen, so edits are reported whichever
// screen makes them. It is given a copy of the output function rather than this object, so the
// listener holds no pointer back to the AppRunSheet.
AppRunSheet::AppRunSheet(std::function<void(const std::string&)> say) : m_say(std::move(say))
{
    std::function<void(const std::string&)> out = m_say;
    TabulorViewController::setEditListener(out);
}

AppRunSheet::~AppRunSheet()
{
    // The listener and both hold flags are static and would outlive this object. Clearing them
    // here keeps a script that ended during a hold from leaving later loads and saves waiting.
    TabulorViewController::setEditListener(nullptr);
    ProgressObject::setHold(false);
    ProgressObject::setHoldWritten(false);
}

// Called after an action so that the work it started is done before its result is read. A line
// printed before this call can show the state from before the action.
void AppRunSheet::settle()
{
    TabulorViewController::settle();
    pf::Driver::runUntilIdle();
}

// Prints the level of the insert-function browser that is on top: the details of one function, the
// functions of a category, or the categories.
void AppRunSheet::sayFunctionBrowser(TabulorViewController& screen)
{
    FunctionsCategoriesListController* browser = screen.functionsCategoriesListController();
    if (!browser)
    {
        m_say("functions: closed");
        return;
    }
    auto u8 = [](const std::u16string& t) { return zvplatform::utf::Utf16ToUtf8(t); };
    // The level is decided by comparing with the top controller, not by which controllers exist,
    // because the list and the details can still exist after the user has gone back from them.
    pf::ViewController* top = browser->innerNavigationController().topViewController();
    FunctionsListController* list = browser->functionsListController().get();
    FunctionDetailViewController* detail = list ? list->detailController().get() : nullptr;
    std::string text;
    // The details are tested first because they are reached through the list controller, which
    // therefore exists as well while they are shown.
    if (detail && top == detail)
    {
        m_say("functions: details \"" + u8(detail->functionCategory()) + "\" \"" +
              u8(detail->functionNameCell().descriptionTextView().text()) + "\"");
        return;
    }
    if (list && top == list)
    {
        for (const std::u16string& k : list->functions())
            text += (text.empty() ? "" : ", ") + u8(k);
        m_say("functions: \"" + u8(list->title()) + "\" [" + text + "]");
        return;
    }
    // Neither the details nor the list is on top, so the browser stands at its first level and the
    // category names are printed.
    for (const FunctionsData::Category& c : browser->functionsData().categoriesArray())
        text += (text.empty() ? "" : ", ") + u8(c.name);
    m_say("functions: categories [" + text + "]");
}

// Returns the page that the toolbox shows, or null when there is no toolbar, no toolbox or another
// toolbar state. The callers pass the result to dynamic_cast, which takes null, so one test covers
// both "no toolbox" and "a different page".
pf::View* AppRunSheet::shownToolboxPage(TabulorViewController& screen)
{
    Toolbar* toolbar = screen.toolbar();
    ToolboxMainView* toolbox = toolbar ? toolbar->toolboxView().get() : nullptr;
    // The toolbox shown, or one of its pages' full-size items over it.
    const int state = toolbar ? toolbar->toolbarState() : 0;
    // States 4 and 7 are the two in which the toolbox counts as shown; toolboxCommand() tests the
    // same pair before its page commands. The two tests must be changed together.
    return toolbox && (state == 4 || state == 7) ? toolbox->currentContentView() : nullptr;
}

namespace {

// Writes a colour as six hexadecimal digits, or "none" when it is not set.
std::string hexColour(const std::optional<pf::Color>& c)
{
    if (!c)
        return "none";
    // The engine's number keeps the first printed component in its lowest byte, so the bytes are
    // written from the low end up: 0x332211 prints as 112233.
    const uint32_t rgb = rOza_TabulorToolboxModel::engineFromColor(*c);
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return text;
}

} // namespace

// Handles the codes 33 to 39 of the "sheet" word list in command(); the numbers are positions in
// that list. Frame and keyboard (37 and 38) come first because they work on any spreadsheet
// screen. The others need the phone screen, and the page commands also need an open toolbox.
bool AppRunSheet::toolboxCommand(int what, ScriptLine& line, bool running)
{
    TabulorViewController& s = sheetScreen(line, running);
    // Null on a screen that is not the phone's. That is no error yet, since the frame and keyboard
    // commands below do not use it.
    auto* phone = dynamic_cast<rOza_TabulorViewController*>(&s);
    Toolbar* toolbar = s.toolbar();
    if (what == 37)
    {
        // frame grid|toolbar|navbar: where the part is in the screen's view;
        // the navigation bar with its title, its back button (its middle in
        // window points) and its right button.
        const int part = line.choice("part", {"grid", "toolbar", "navbar"});
        // The navigation bar is handled apart from the other two parts because it may be missing
        // without that being an error, and because its title and buttons are printed too.
        if (part == 2)
        {
            pf::NavigationBar* bar = s.screenNavigationBar();
            if (!bar)
            {
                m_say("frame navbar none");
                return true;
            }
            const pg::Rect f = bar->frame();
            std::string text = "frame navbar " + scriptNumber(f.x) + " " + scriptNumber(f.y) + " " +
                               scriptNumber(f.w) + " " + scriptNumber(f.h) + (bar->isHidden() ? " hidden" : "");
            if (pf::NavigationItem* top = bar->topItem())
                text += " \"" + zvplatform::utf::Utf16ToUtf8(top->title()) + "\"";
            // The bar can keep a back button that is not on display, so it is printed just when it
            // has a superview and is not hidden. A script can then take the printed point as a
            // place to tap.
            if (pf::Button* back = bar->backButton(); back && back->superview() && !back->isHidden())
            {
                // The null target converts to window coordinates, unlike the frame printed above,
                // which is relative to the bar's parent. The middle is rounded: a button at x 8
                // with width 45 has its middle at 30.5 and prints 31.
                const pg::Rect b = back->convertRectToView(back->bounds(), nullptr);
                text += " back \"" + zvplatform::utf::Utf16ToUtf8(back->titleForState(pf::ControlStateNormal)) +
                        "\" at " + scriptNumber(std::round(b.x + b.w / 2)) + " " +
                        scriptNumber(std::round(b.y + b.h / 2));
            }
            pf::NavigationItem* top = bar->topItem();
            // The item may name a right button before the bar has made a view for it, so both are
            // required.
            if (top && top->rightBarButtonItem() && bar->rightView())
                text += " right \"" + zvplatform::utf::Utf16ToUtf8(top->rightBarButtonItem()->title()) + "\"";
            m_say(text);
            return true;
        }
        // The grid cannot be null here, because sheetScreen() has checked it. The toolbar can be,
        // and the test below reports that.
        pf::View* v = part == 0 ? static_cast<pf::View*>(s.gridView()) : toolbar;
        if (!v)
            line.error("the screen has no such part");
        const pg::Rect f = v->frame();
        std::string text = std::string("frame ") + (part == 0 ? "grid " : "toolbar ") + scriptNumber(f.x) + " " +
                           scriptNumber(f.y) + " " + scriptNumber(f.w) + " " + scriptNumber(f.h) +
                           (v->isHidden() ? " hidden" : "");
        // An open group's popup: the group's command and its items.
        if (part == 1 && toolbar->popupBar())
        {
            // The popup may have no parent item; the group's command is then printed as 0.
            const PopupBar& popup = *toolbar->popupBar();
            text += " popup of " + std::to_string(popup.parentItem() ? popup.parentItem()->tag() : 0) + ", " +
                    std::to_string(popup.itemsList().size()) + " items";
        }
        m_say(text);
        return true;
    }
    if (what == 38)
    {
        // The keyboard comes with the formula bar's editing and goes when
        // it ends (the screen takes the keys back).
        FormulaBar* bar = s.formulaBar();
        if (!bar)
            line.error("the screen has no formula bar");
        if (line.choice("keyboard", {"show", "hide"}) == 0)
            bar->becomeFirstResponder();
        else
        {
            bar->resignFirstResponder();
            s.becomeFirstResponder();
        }
        settle();
        // Prints whether the keyboard is really visible, not what was asked for, so a refused
        // request shows up in the output.
        m_say(std::string("keyboard: ") + (pf::Keyboard::shared().isVisible() ? "shown" : "hidden"));
        return true;
    }
    // From here on the commands use the phone screen's toolbox model and the toolbar, so both are
    // checked once for all of them.
    if (!phone || !toolbar)
        line.error("the toolbox is the phone screen's");
    // A reference to the live model and not a copy: the lines printed after settle() show the
    // values as the pages have changed them.
    rOza_TabulorToolboxModel& model = *phone->toolboxModel();
    if (what == 33)
    {
        // The Format command's toolbox, or its closing as the toolbar's
        // Done does (pending edits applied first).
        if (line.choice("toolbox", {"open", "close"}) == 0)
            phone->showToolbox();
        else
            phone->applyChangesAndHideMenus();
        settle();
        pf::NavigationItem& nav = screenItem(s);
        // The title and the back button are part of the line because the screen's navigation item
        // changes with the toolbox.
        m_say("toolbox: state " + std::to_string(toolbar->toolbarState()) + ", title \"" +
              zvplatform::utf::Utf16ToUtf8(nav.title()) + "\"" + (nav.hidesBackButton() ? ", back hidden" : ""));
        return true;
    }
    ToolboxMainView* toolbox = toolbar->toolboxView().get();
    // The page commands below work on an open toolbox. Opening and closing it had to be handled
    // above this test, or the toolbox could never be opened from a script.
    if (!toolbox || (toolbar->toolbarState() != 4 && toolbar->toolbarState() != 7))
        line.error("no toolbox is shown");
    if (what == 34)
    {
        // The position of the word is the page index given to the toolbox: font 0, align 1, border
        // 2, cell 3. The order of the words must follow the order of the pages.
        const int page = line.choice("page", {"font", "align", "border", "cell"});
        toolbox->setSelectedIndex(page);
        settle();
        // The title is asked from the page really shown after the switch, so the output proves
        // that it happened. A view that is not a toolbox item prints "?".
        auto* item = dynamic_cast<ToolboxItemProtocol*>(toolbox->currentContentView());
        m_say("toolbox: page " + (item ? zvplatform::utf::Utf16ToUtf8(item->title()) : std::string("?")));
        if (page == 1)
            m_say("alignment " + std::to_string(model.horizontalAlignment()) + " " +
                  std::to_string(model.verticalAlignment()) + (model.textWrapped() ? " wrap" : " nowrap"));
        if (page == 3)
            m_say("cell: fill " + hexColour(model.cellColor()) + " format \"" +
                  zvplatform::utf::Utf16ToUtf8(model.numberFormat()) + "\"");
        return true;
    }
    if (what == 39)
    {
        // The cell page's fill: its segment opening the full-size colour
        // grid, a cell of the open grid (column, row), or No Fill.
        auto* page = dynamic_cast<ToolboxCellPage*>(shownToolboxPage(s));
        if (!page)
            line.error("the cell page is not shown");
        // Holds the page through the calls and settle(), because it is read once more afterwards
        // to tell whether the colour grid is open.
        pf::Ref<pf::Object> keep = page->shared_from_this();
        const std::string how = line.next("open, none or a column");
        if (how == "open")
            page->setCellColorPressed();
        else if (how == "none")
            page->setCellTransparentColor();
        else
        {
            // The grid exists just after "open", so a column given earlier is an error. The
            // reference keeps it alive while the pick is carried out, even if the page lets go of
            // it.
            pf::Ref<ToolboxColorPicker> grid = page->colorPicker();
            if (!grid)
                line.error("no colour grid is open");
            // The word is parsed by hand because it may also be "open" or "none", which
            // line.integer() could not take.
            char* end = nullptr;
            const long col = std::strtol(how.c_str(), &end, 10);
            const int row = line.integer("row", 0, int(grid->verticalItemsCount()) - 1);
            // An empty word must be tested for itself: strtol would leave end at the terminator
            // and return 0, which looks like column 0. Trailing characters as in "3x" leave *end
            // set and are refused, and a number too large for long becomes the largest long and
            // fails the count test.
            if (how.empty() || *end || col < 0 || col >= long(grid->horizontalItemsCount()))
                line.error("'" + how + "': not a column of the grid");
            // The column comes first and the row second, the same order in which the script gives
            // them.
            const _Point2D item{uint32_t(col), uint32_t(row)};
            // As a finger on the cell's middle picks it.
            grid->moveSelectionToPoint(grid->cellCenter(item));
        }
        settle();
        // With a full-size item the navigation item takes its title and
        // hides the back button (the bar turns black).
        pf::NavigationItem& nav = screenItem(s);
        m_say("cell: fill " + hexColour(model.cellColor()) + (page->colorPicker() ? " grid open" : "") + ", title \"" +
              zvplatform::utf::Utf16ToUtf8(nav.title()) + "\"" + (nav.hidesBackButton() ? ", back hidden" : ""));
        return true;
    }
    if (what == 35)
    {
        // A border of the selection through the border page: position 0
        // left, 1 right, 2 top, 3 bottom, 4 inside; the line style; the
        // colour RRGGBB. Then the selection's borders as the page reads them.
        auto* page = dynamic_cast<ToolboxBorderPage*>(shownToolboxPage(s));
        if (!page)
            line.error("the border page is not shown");
        // Without arguments the command changes nothing and just prints the borders, so a script
        // can read them before or after an edit.
        if (!line.more())
            goto sayBorders;
        const int position = line.integer("position", 0, 4);
        const int style = line.integer("style", -1, 13);
        const std::string colour = line.next("colour RRGGBB");
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(colour.c_str(), &end, 16);
        // Six characters are required and all of them must be consumed by the conversion, so short
        // forms such as "F80" are refused.
        if (colour.size() != 6 || *end)
            line.error("'" + colour + "': give the colour as RRGGBB");
        // The first two digits are red, the next green, the last blue, each scaled to 0 to 1.
        // FF8000 gives 255, 128 and 0, so about 1.0, 0.502 and 0. The colour is opaque.
        const pf::Color c{float(((rgb >> 16) & 0xFF) / 255.0), float(((rgb >> 8) & 0xFF) / 255.0),
                          float((rgb & 0xFF) / 255.0), 1};
        pf::Ref<pf::Object> keep = page->shared_from_this();
        // The map names just the one position given, so setting several borders takes several
        // commands.
        page->setBorders(BorderMap{{position, pf::make<BorderProperty>(style, c)}});
        settle();
    }
sayBorders:
    // The border command also passes here on its way to the printing at the end. Its code is 35,
    // so it skips this block, while the font command returns from inside it.
    if (what == 36)
    {
        // The font page's name and size (twentieths of a point), as its font
        // picker sets them.
        auto* page = dynamic_cast<ToolboxFontPage*>(shownToolboxPage(s));
        if (!page)
            line.error("the font page is not shown");
        const std::u16string name = line.text();
        // The unit is a twentieth of a point, so 12 points are given as 240.
        const int size = line.integer("size in twentieths of a point", 1, 8191);
        pf::Ref<pf::Object> keep = page->shared_from_this();
        page->setFontNameWithFontSize(name, uint32_t(size));
        settle();
        // The name and size are read back from the model, so the line shows what was applied and
        // not the words of the script.
        m_say("font " + zvplatform::utf::Utf16ToUtf8(model.fontName()) + " " + std::to_string(model.fontSize()));
        return true;
    }
    // Reached by the border command alone, with or without a change. A selection for which the
    // model gives no border map prints an empty list.
    std::optional<BorderMap> borders = model.borderProperties();
    std::string text;
    if (borders)
        for (const auto& [position, p] : *borders)
            text += (text.empty() ? "" : ", ") + std::to_string(position) + " " + std::to_string(p->style()) + " " +
                    hexColour(p->color());
    m_say("borders " + rangeName(s.controller()->Model()->GetSelectedRange()) + " [" + text + "]");
    return true;
}

// Prints the level of the number-format chooser on top: the parameters of one type, or the list of
// types. Both lines end with the format code of the chooser's current format.
void AppRunSheet::sayNumberFormatChooser(TabulorViewController& screen)
{
    NumberFormatController* chooser = screen.numFormatController();
    if (!chooser)
    {
        m_say("numfmt: closed");
        return;
    }
    auto u8 = [](const std::u16string& t) { return zvplatform::utf::Utf16ToUtf8(t); };
    const std::shared_ptr<NumberFormat>& format = chooser->curNumberFormat();
    // The code is composed from the chooser's own format even when the parameter level is shown,
    // whereas the parameters below are read from the format that level edits.
    const std::string code = " code \"" + u8(format->ComposeFormatString()) + "\"";
    NumberFormatSelController* params = chooser->selController().get();
    std::string text;
    // The parameter controller may exist while the list is on top, so its existence alone does not
    // decide the level.
    if (params && chooser->innerNavigationController().topViewController() == params)
    {
        const std::shared_ptr<NumberFormat>& edited = params->numberFormat();
        for (int i = 0; i < edited->paramCount(); ++i)
        {
            std::string value;
            // A parameter either picks one name from a list or is an on/off value. The two are
            // read through different calls, so the kind has to be asked first.
            if (edited->IsIndexedParameter(i))
            {
                const std::vector<std::u16string>& names = edited->GetParamValuesNames(i);
                const int index = edited->GetValueIndexForParam(i);
                // The index is checked against the list before it is used; one outside it prints
                // as an empty name in quotes.
                value = "\"" + (index >= 0 && index < int(names.size()) ? u8(names[size_t(index)]) : "") + "\"";
            }
            else
                value = edited->GetValueForParam(i).toBool() ? "on" : "off";
            text += (text.empty() ? "" : ", ") + u8(edited->GetParamName(i)) + "=" + value;
        }
        std::string wheel;
        // A picker may exist without being in use. Having an action is taken as the sign that the
        // wheel is open, and the wheel command in command() applies the same test.
        if (params->selectionPicker() && params->selectionPicker()->hasAction())
            wheel = " wheel " + std::to_string(params->editedRow()) + " at " +
                    std::to_string(params->selectionPicker()->selectedRow());
        m_say("numfmt: \"" + u8(params->title()) + "\" [" + text + "]" + wheel + code);
        return;
    }
    for (int i = 0; i < NumberFormat::kTypeCount; ++i)
        text += (text.empty() ? "" : ", ") + u8(NumberFormat::GetFormatName(i));
    // The checked row is printed as a number counted from 0, matching the rows that the "pick"
    // word takes.
    m_say("numfmt: types [" + text + "] checked=" + std::to_string(chooser->checkedRow()) + code);
}

// Carries out one script command and returns true, or returns false for a word that is not "menu",
// "command" or "sheet", so that the caller can treat it as another kind of command. Bad arguments
// and missing panels end in line.error() instead of false.
bool AppRunSheet::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "menu")
    {
        // A bare word, or a title of several words in quotes ("Select All").
        const bool quoted = line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"';
        const std::string item = quoted ? zvplatform::utf::Utf16ToUtf8(line.text()) : line.name("menu item");
        pf::MenuController& menu = pf::MenuController::shared();
        const std::vector<std::u16string> titles = menu.visibleTitles();
        // The size of the list stands for "not found", as no item can have that index: with three
        // titles, 3 means no match. The loop runs to the end, so of two equal titles the later one
        // is chosen.
        size_t index = titles.size();
        for (size_t i = 0; i < titles.size(); ++i)
            if (zvplatform::utf::Utf16ToUtf8(titles[i]) == item)
                index = i;
        // Being in the list is not enough: the menu must also be on the screen, as a finger could
        // not reach its items otherwise.
        if (!menu.isMenuVisible() || index == titles.size())
            line.error("'" + item + "' is not an item of the edit menu on the screen");
        std::string items;
        for (const std::u16string& t : titles)
            items += (items.empty() ? "" : ", ") + zvplatform::utf::Utf16ToUtf8(t);
        // The list is printed before the item is performed, because the action may hide or change
        // the menu.
        m_say("menu [" + items + "]");
        menu.performItem(index);
        settle();
        m_say("menu: " + item);
        return true;
    }
    if (cmd == "command")
    {
        const int id = line.integer("command id", 2, 82);
        // The range given to line.integer() is just a first limit. An id such as 10 lies within 2
        // to 82 but is not in the table and is refused here.
        if (!isTableCommand(id))
            line.error("command " + std::to_string(id) + " is not a command of the spreadsheet screen");
        (void)sheetScreen(line, running);
        // The call of sheetScreen() before this is made for its checks alone: a command is not
        // fired unless a loaded spreadsheet is open.
        pf::Ref<CommandList> list = CommandList::sharedCommandList();
        // A missing command list and an unregistered id both give null and the same error. The
        // reference keeps the command alive while it is fired.
        pf::Ref<CommandController> c = list ? list->getCommandByCommandId(static_cast<uint32_t>(id)) : nullptr;
        if (!c)
            line.error("command " + std::to_string(id) + " is not registered");
        // A disabled command (state 3) does nothing when fired.
        m_say("command " + std::to_string(id) + " state=" + std::to_string(c->state()));
        // The state was printed before this call, so it is the state the command had when it was
        // fired and not the one it left behind.
        c->fireWithSender(nullptr);
        settle();
        m_say("command: " + std::to_string(id));
        return true;
    }
    // Everything below belongs to the "sheet" word.
    if (cmd != "sheet")
        return false;
    // The position of a word in this list is the code tested below and in toolboxCommand():
    // "state" is 0, "set" is 1, "toolbox" is 33 and "bar" is 41. New words belong at the end,
    // since one put in the middle would shift every later code.
    const int what = line.choice("sheet command", {"state", "set", "select", "offset", "width", "probe", "cell", "menu",
                                                   "done", "where", "autosave-tick", "back", "find", "find-next",
                                                   "find-prev", "hold", "release", "export", "swatch", "sheets",
                                                   "pick", "type-name", "drag-row", "delete-row", "dialog",
                                                   "panel", "format", "align", "wheel", "toggle", "place",
                                                   "wrap", "chooser", "toolbox", "page", "border", "font",
                                                   "frame", "keyboard", "fill", "lines", "bar"});
    if (what == 41)
    {
        // What the formula bar shows.
        TabulorViewController& s = sheetScreen(line, running);
        FormulaBar* bar = s.formulaBar();
        // A screen without a formula bar is no error here; it prints an empty text with editing=0.
        m_say(std::string("bar \"") + (bar ? zvplatform::utf::Utf16ToUtf8(bar->getText()) : std::string()) +
              "\" editing=" + (bar && bar->getIsEditing() ? "1" : "0"));
        return true;
    }
    if (what == 40)
    {
        // The lines a cell's text is drawn in, as the grid breaks them.
        TabulorViewController& s = sheetScreen(line, running);
        int row = 0, col = 0;
        const std::string cell = line.next("cell");
        // Row 65535 and column 255 are the largest values accepted. The same limits are repeated
        // for each command that takes a cell.
        if (!parseCellName(cell, row, col) || row > 65535 || col > 255)
            line.error("'" + cell + "': not a cell of the sheet");
        ORX::TB_App::TabulorModel* model = s.controller()->Model();
        CellFacade record;
        // The record is emptied before the model fills it, so that nothing is left in it for a
        // cell without data.
        record.Clear();
        model->RequestCellData(ORX::TB_Engine::TCellRefEx(row, col, model->ActiveSheet()), record);
        std::string text = "lines " + cell;
        if (record.HasText())
        {
            // The text must have been requested before this, and Init() ties the record to the
            // grid and the cell before its drawn lines are asked for. The limits checked above
            // make both numbers fit into unsigned short. A cell without text prints its name and
            // no lines.
            record.Init(s.gridView(), pg::Rect{}, static_cast<unsigned short>(row), static_cast<unsigned short>(col));
            for (const std::u16string& l : record.drawnLines())
                text += " \"" + zvplatform::utf::Utf16ToUtf8(l) + "\"";
        }
        m_say(text);
        return true;
    }
    // The codes 33 to 39 are "toolbox", "page", "border", "font", "frame", "keyboard" and "fill".
    if (what >= 33 && what <= 39)
    {
        if (toolboxCommand(what, line, running))
            return true;
    }
    if (what == 30 || what == 31)
    {
        // The alignment panel shown: the sample text dropped at a position
        // (horizontal left|centre|right|general, vertical top|centre|bottom),
        // or the wrap switch turned; the panel applies its values as after
        // a finger's drag or tap.
        TabulorViewController& s = sheetScreen(line, running);
        // The toolbox page is looked for first. When it is not shown, the same two words go to the
        // alignment panel below, so a script can use them with either.
        if (ToolboxAlignmentPage* page = dynamic_cast<ToolboxAlignmentPage*>(shownToolboxPage(s)))
        {
            // The toolbox's alignment page: the same on its drag control
            // (horizontal left|centre|right, vertical top|centre|bottom) and
            // its wrap switch.
            pf::Ref<pf::Object> keep = page->shared_from_this();
            if (what == 30)
            {
                // The index of the word is passed on as the alignment value (left 0, centre 1,
                // right 2; top 0, centre 1, bottom 2), so the order of the words matters.
                const int h = line.choice("horizontal position", {"left", "centre", "right"});
                const int v = line.choice("vertical position", {"top", "centre", "bottom"});
                page->dragComponent().setHorizontalAlignmentVerticalAlignment(h, v);
                page->changeAlignment();
            }
            else
            {
                // The new state is set before the event is sent, so that a handler run by the
                // event reads the new value.
                page->wrapControl().setOn(line.choice("wrap", {"off", "on"}) == 1);
                page->wrapControl().sendActionsForControlEvents(pf::ControlEventValueChanged);
            }
            settle();
            return true;
        }
        AlignmentComponent* panel = s.alignmentComponent();
        if (!panel)
            line.error("no alignment panel is shown");
        if (what == 30)
        {
            // The panel takes one more horizontal value than the toolbox page: "general", passed
            // as 3.
            const int h = line.choice("horizontal position", {"left", "centre", "right", "general"});
            const int v = line.choice("vertical position", {"top", "centre", "bottom"});
            panel->setHorizontalAlignmentVerticalAlignment(h, v);
            panel->changeAlignment();
        }
        else
        {
            panel->wrapSwitch().setOn(line.choice("wrap", {"off", "on"}) == 1);
            // This switch is told of a touch ending inside it, while the toolbox's switch gets a
            // value change. The two events must not be swapped without looking at what each panel
            // listens for.
            panel->wrapSwitch().sendActionsForControlEvents(pf::ControlEventTouchUpInside);
        }
        settle();
        return true;
    }
    // The words "pick" and "dialog" are shared by three panels. The chooser is asked first, then
    // the function browser, then the worksheet dialog, and each block takes the word just when its
    // panel is shown. sheetScreen() is called here for those words and for "wheel" and "toggle",
    // not for every command.
    if (what == 32 || ((what == 20 || what == 24 || what == 28 || what == 29) &&
                       sheetScreen(line, running).numFormatController()))
    {
        // The number-format chooser shown: on its list a tap on a type's row
        // (with "info", the row's detail button, opening its parameters); on
        // a type's parameters a tap on a row (a list parameter's wheel
        // opens; with a wheel open the tap closes it), the wheel turned to a
        // row, the switch of an on/off row turned; its buttons. Each prints
        // the level shown.
        TabulorViewController& s = sheetScreen(line, running);
        NumberFormatController* chooser = s.numFormatController();
        // The word "chooser" may come while nothing is shown; it then prints "numfmt: closed"
        // instead of failing.
        if (!chooser && what != 32)
            line.error("no number-format chooser is shown");
        pf::Ref<pf::Object> keep = chooser ? chooser->shared_from_this() : nullptr;
        // Null when the chooser is closed or has no parameter level yet. onParams below also
        // demands that the level is on top, so params may be used wherever onParams is true.
        NumberFormatSelController* params = chooser ? chooser->selController().get() : nullptr;
        const bool onParams = params && chooser->innerNavigationController().topViewController() == params;
        if (what == 20)
        {
            const int row = line.integer("row", 0, 10000);
            const bool info = line.accept("info");
            if (!onParams)
                info ? chooser->OnCellAccessory(row) : chooser->SelectRow(row);
            else if (row < params->numberFormat()->paramCount())
                params->tableViewDidSelectRowAtIndexPath(params->mainTableView(),
                                                         pf::IndexPath::indexPathForRowInSection(row, 0));
            else
                line.error("the parameters have no row " + std::to_string(row));
        }
        else if (what == 24)
        {
            // The same words act on the level shown: "done" goes to the parameters or to the
            // chooser itself, "cancel" exists on the list alone, and "back" does nothing on the
            // list because it is already the first level.
            const int how = line.choice("chooser button", {"cancel", "done", "back"});
            if (how == 0)
            {
                if (onParams)
                    line.error("the parameters have no Cancel button");
                chooser->OnCancel();
            }
            else if (how == 1)
                onParams ? params->OnSelect() : chooser->OnSelect();
            else if (onParams)
                chooser->innerNavigationController().popViewControllerAnimated(true);
        }
        else if (what == 28)
        {
            // The wheel belongs to the parameter level and counts as shown when its picker has an
            // action. The row is then limited to the wheel's items.
            NumberFormatPickerView* wheel = onParams ? params->selectionPicker().get() : nullptr;
            if (!wheel || !wheel->hasAction())
                line.error("no wheel is shown");
            const int row = line.integer("wheel row", 0, int(wheel->itemsArray().size()) - 1);
            // The wheel is turned first and its selection callback is called after it by hand, so
            // the callback finds the new row already selected.
            wheel->selectRow(row, true);
            wheel->pickerViewDidSelectRowInComponent(wheel->picker(), row, 0);
        }
        else if (what == 29)
        {
            const int row = line.integer("row", 0, 10000);
            // Gives null for a row whose parameter is not an on/off value, and the same null is
            // used when the parameters are not on top.
            pf::Switch* control = onParams ? params->switchOf(row) : nullptr;
            if (!control)
                line.error("row " + std::to_string(row) + " has no switch");
            // Turned to the opposite of its present state, so two equal commands cancel each other
            // out. The state is set before the event is sent.
            control->setOn(!control->isOn());
            control->sendActionsForControlEvents(pf::ControlEventValueChanged);
        }
        settle();
        // Looks up the chooser again from the screen, so after "cancel" or "done" has closed it
        // the line says "closed". The reference held above just keeps the old one alive until its
        // handler has returned.
        sayNumberFormatChooser(s);
        return true;
    }
    if (what == 26 || what == 27)
    {
        // A cell's number format code, or its alignment and wrap, as the
        // engine holds them; the active cell and selection come back after.
        TabulorViewController& s = sheetScreen(line, running);
        int row = 0, col = 0;
        const std::string cell = line.next("cell");
        if (!parseCellName(cell, row, col) || row > 65535 || col > 255)
            line.error("'" + cell + "': not a cell of the sheet");
        ORX::TB_App::TabulorController& c = *s.controller();
        // The format is read through calls that work on the active cell. The cell asked about is
        // therefore made active for a moment, and the old cell and selection are saved first. The
        // cell name is checked before this, so a bad name leaves the selection as it was.
        const ORX::TB_Engine::TCellRefEx active = c.ActiveCell();
        const ORX::TB_Engine::TCellRange selection = c.Model()->GetSelectedRange();
        c.SetActiveCell(ORX::TB_Engine::TCellRef(row, col), false);
        if (what == 26)
        {
            CsString code;
            c.Model()->GetActiveCellNumberFormatString(code);
            m_say("format " + cell + " \"" + zvplatform::utf::Utf16ToUtf8(u16Of(&code)) + "\"");
        }
        else
        {
            // Indexed by the engine's alignment numbers, which differ from those the "place" word
            // passes: there top is 0 and bottom 2, here bottom is 0 and top 2.
            static const char* const hor[] = {"general", "left",    "centre", "right",
                                              "justify", "fill",    "centre-across", "distributed"};
            static const char* const ver[] = {"bottom", "centre", "top", "justify", "distributed"};
            const ORX::TB_Engine::TCellFormat f = c.Engine()->GetActiveCellFormat();
            // The conversion to unsigned turns a negative value into a very large one, so the
            // single upper test sends it to "other" as well.
            const unsigned h = unsigned(f.horAlign), v = unsigned(f.verAlign);
            m_say("align " + cell + " " + (h < 8 ? hor[h] : "other") + " " + (v < 5 ? ver[v] : "other") + " " +
                  (f.wrapText ? "wrap" : "nowrap"));
        }
        // The active cell is put back first and the selection last, so that making a cell active
        // cannot undo the restored range.
        c.SetActiveCell(ORX::TB_Engine::TCellRef(active.row, active.col), false);
        c.SetSelectedRange(selection);
        return true;
    }
    if (what == 25)
    {
        // Opens a panel of the tablet screen as its command or the formula
        // bar's function button does.
        TabulorViewController& s = sheetScreen(line, running);
        const int which = line.choice("panel", {"font", "align", "numfmt", "sheets", "functions"});
        // Repeats the words of the choice above in the same order, because the same index picks
        // the printed name and the panel to open.
        static const char* const names[] = {"font", "align", "numfmt", "sheets", "functions"};
        switch (which)
        {
        case 0: s.fontFormat(); break;
        case 1: s.showAlignmentComponent(); break;
        case 2: s.numberFormatPressed(); break;
        case 3: s.selectWorksheet(); break;
        default: s.formulaBarFunctionButtonPressed(); break;
        }
        // The panel is opened before its contents are read. The function browser and the format
        // chooser also print their first level, which saves the script a second command.
        settle();
        m_say(std::string("sheet: panel ") + names[which]);
        if (which == 4)
            sayFunctionBrowser(s);
        if (which == 2)
            sayNumberFormatChooser(s);
        return true;
    }
    // The second panel asked for "pick" and "dialog". It gets them when no number-format chooser
    // is shown.
    if ((what == 20 || what == 24) && sheetScreen(line, running).functionsCategoriesListController())
    {
        // The insert-function browser shown: a tap on a row of its visible
        // level (with "info", the row's detail button), or its buttons.
        TabulorViewController& s = sheetScreen(line, running);
        // Holds the browser through its own buttons: cancel and insert may close it, and the code
        // here still runs inside its call.
        pf::Ref<FunctionsCategoriesListController> browser =
            std::static_pointer_cast<FunctionsCategoriesListController>(
                s.functionsCategoriesListController()->shared_from_this());
        pf::ViewController* top = browser->innerNavigationController().topViewController();
        FunctionsListController* list = browser->functionsListController().get();
        FunctionDetailViewController* detail = list ? list->detailController().get() : nullptr;
        if (what == 20)
        {
            const int row = line.integer("row", 0, 10000);
            const bool info = line.accept("info");
            // The first level is the controller the browser's navigation starts with. A row there
            // opens a category; on the next level it selects a function, or shows its details with
            // "info".
            if (top == &browser->innerResourceController())
                browser->openCategory(row);
            else if (list && top == list)
                info ? list->openDetails(row) : list->selectFunction(row);
            else
                line.error("the function details have no rows to pick");
        }
        else
        {
            const int how = line.choice("browser button", {"cancel", "insert", "back"});
            if (how == 0)
                browser->onCancel();
            else if (how == 1)
            {
                // Insert belongs to the details level, so it is refused on the two lists.
                if (!detail || top != detail)
                    line.error("no function details are shown");
                detail->OnInsertButton();
            }
            else if (top != &browser->innerResourceController())
                browser->innerNavigationController().popViewControllerAnimated(true);
        }
        settle();
        sayFunctionBrowser(s);
        return true;
    }
    // By now the codes 25 to 27 and everything from 30 up have returned, so the worksheet words,
    // 19 to 24, are handled here. This is the last taker of "pick" and "dialog".
    if (what >= 19)
    {
        // The worksheet dialog shown (command 3 opens it).
        TabulorViewController& s = sheetScreen(line, running);
        WorksheetSelectDlg* dlg = s.worksheetSelect();
        auto list = [&] {
            ORX::TB_App::TabulorModel& model = *s.controller()->Model();
            std::vector<CsString> names;
            model.BuildWorksheetsNameArray(names);
            std::string text;
            for (const CsString& n : names)
                text += (text.empty() ? "" : ", ") + zvplatform::utf::Utf16ToUtf8(u16Of(&n));
            // The active index is printed as the model holds it, counted from 0. The "state" word
            // adds 1, so the first sheet is active=0 here and "sheet 1 of" there.
            m_say("sheets [" + text + "] active=" + std::to_string(model.ActiveIndex()));
        };
        // The list comes from the model and needs no dialog, so it is answered before the test for
        // one.
        if (what == 19)
        {
            list();
            return true;
        }
        if (!dlg)
            line.error("no worksheet dialog is shown");
        // Holds the dialog until the command ends, since cancelling, picking a sheet or confirming
        // a name may close it.
        pf::Ref<pf::Object> keep = dlg->shared_from_this();
        switch (what)
        {
        case 20:
        {
            // A tap on a row: a sheet outside list editing, the add row (0)
            // or a sheet (section 1) in it.
            const int row = line.integer("row", 0, 10000);
            if (dlg->isListEditing())
                dlg->tapRow(row == 0 && line.accept("add") ? 0 : 1, row);
            else
                dlg->tapRow(0, row);
            break;
        }
        case 21:
        {
            if (!dlg->isTypingName())
                line.error("no worksheet name is being typed");
            const std::u16string name = line.text();
            // Whether the name is accepted is the dialog's decision, and its answer is what gets
            // printed.
            m_say(std::string("sheets: name ") + (dlg->confirmName(name) ? "taken" : "refused"));
            break;
        }
        case 22:
        {
            // The two numbers are read in the order written: first the row that moves, then the
            // row it goes to. Neither can be negative, so the casts below keep their values.
            const int from = line.integer("from row", 0, 10000), to = line.integer("to row", 0, 10000);
            dlg->moveSheet(unsigned(from), unsigned(to));
            break;
        }
        case 23: dlg->removeSheet(unsigned(line.integer("row", 0, 10000))); break;
        case 24:
        {
            // "hide-keyboard" and "layout" return on their own below, so the final else of the
            // chain stands for "cancel".
            const int how =
                line.choice("dialog button", {"edit", "done-editing", "cancel", "layout", "hide-keyboard"});
            if (how == 4)
            {
                // The tablet keyboard's own key that puts it away: the
                // name's field loses the keys.
                if (!dlg->editingField())
                    line.error("no worksheet name is being typed");
                dlg->editingField()->resignFirstResponder();
                settle();
                return true;
            }
            if (how == 3)
            {
                // Where the table and the name's text field are, in window
                // points, and how far the table is scrolled.
                auto rect = [](pf::View& v) {
                    // Converted to window coordinates, so the table and the field can be compared
                    // although they have different parents.
                    const pg::Rect r = v.convertRectToView(v.bounds(), nullptr);
                    return scriptNumber(r.x) + " " + scriptNumber(r.y) + " " + scriptNumber(r.w) + " " +
                           scriptNumber(r.h);
                };
                pf::TableView* table = dlg->worksheetsTable();
                std::string text = "sheets: table " + (table ? rect(*table) : std::string("none"));
                if (table)
                    text += " offset " + scriptNumber(table->contentOffset().y);
                // The field may exist without being on display; without a superview it is printed
                // as "none".
                text += ", field " + (dlg->editingField() && dlg->editingField()->superview()
                                          ? rect(*dlg->editingField())
                                          : std::string("none"));
                m_say(text);
                return true;
            }
            if (how == 0)
                dlg->edit();
            else if (how == 1)
                dlg->doneListsEditing();
            else
                dlg->cancel();
            break;
        }
        default: break;
        }
        settle();
        return true;
    }
    if (what == 15 || what == 16)
    {
        // Loads, saves and operations that start while the hold is on wait
        // at their first step until the release (or their cancel).
        // "hold written": a save waits once it has written its file.
        const bool written = what == 15 && line.accept("written");
        // The two holds are separate flags: one stops work at its first step, the other stops a
        // save after its file is written. The release clears both, whichever was set.
        if (written)
            ProgressObject::setHoldWritten(true);
        else if (what == 15)
            ProgressObject::setHold(true);
        else
        {
            ProgressObject::setHold(false);
            ProgressObject::setHoldWritten(false);
        }
        // Printed before settle(), so anything the released work reports comes after "sheet:
        // released" in the output.
        m_say(what == 15 ? (written ? "sheet: hold written" : "sheet: hold") : "sheet: released");
        // Just the release settles, as it is the one that lets waiting work go on.
        if (what == 16)
            settle();
        return true;
    }
    if (what == 5)
    {
        // Reads the screen image and no spreadsheet, so it also works while no sheet is open or
        // still loading.
        const pg::Point p = line.point();
        pg::ImageRef image = pf::Driver::snapshot(1);
        // The width and height are already outside: in an image 320 wide the last column is 319. A
        // fraction is cut off when the pixel is read, so 10.7 reads column 10.
        if (!image || p.x < 0 || p.y < 0 || p.x >= image->width() || p.y >= image->height())
            line.error("the point is off the screen");
        char text[16];
        // The mask drops the top byte, so 0xFF336699 prints as 336699.
        std::snprintf(text, sizeof text, "%06X", unsigned(image->pixel(int(p.x), int(p.y)) & 0xFFFFFF));
        m_say("sheet: pixel " + scriptNumber(p.x) + "," + scriptNumber(p.y) + " " + text);
        return true;
    }
    // The commands from here on need the screen. "autosave-tick" (10) and "back" (11) are allowed
    // before the document has loaded; the rest require it.
    TabulorViewController& screen = sheetScreen(line, running, what != 10 && what != 11);
    ORX::TB_App::TabulorController& controller = *screen.controller();
    SheetView& view = *screen.gridView();
    if (what == 10)
    {
        // The clock to the autosave timer's fire date.
        pf::Ref<pf::Timer> timer = screen.autoSaveTimer();
        // A timer that was cancelled may still be held by the screen, so its validity is tested as
        // well.
        if (!timer || !timer->isValid())
        {
            m_say("sheet: no autosave timer");
            return true;
        }
        // A timer already due would give a negative wait, which becomes 0.
        const double wait = std::max(0.0, timer->fireDate() - pf::Clock::current().now());
        m_say("sheet: autosave after " + scriptNumber(std::round(wait * 1000) / 1000) + " s");
        // The clock is moved by the exact wait; the rounding to milliseconds above is for the
        // printed line alone. Advancing by the rounded value could stop just short of the fire
        // date.
        pf::Driver::advance(wait);
        settle();
        return true;
    }
    if (what == 11)
    {
        // The back button of the screen's navigation bar.
        m_say("sheet: back");
        // The line is printed before the screen leaves, and the screen is not used after settle(),
        // as it may be gone by then.
        screen.navigationBarShouldPopItem();
        settle();
        return true;
    }
    if (what == 12)
    {
        // The find bar's search of the text (the bar shown first).
        const std::u16string text = line.text();
        if (!screen.finderView())
            screen.showFinderView();
        // Asked for again, because the bar may just have been created, and showing it may have
        // failed.
        FinderView* finder = screen.finderView();
        if (!finder)
            line.error("the find bar cannot be shown");
        // The text is put into the bar before the search button is pressed, since the search takes
        // its text from there.
        finder->setSearchingString(text);
        m_say("sheet: find " + scriptQuoted(text));
        finder->searchBarSearchButtonClicked(*finder->searchField());
        settle();
        return true;
    }
    if (what == 13 || what == 14)
    {
        FinderView* finder = screen.finderView();
        m_say(what == 13 ? "sheet: find next" : "sheet: find previous");
        // With the bar shown its own buttons are pressed; without it the screen's find commands
        // are called, so a search can go on after the bar was closed.
        if (finder)
            what == 13 ? finder->nextButtonPressed() : finder->previousButtonPressed();
        else
            what == 13 ? screen.performFindNext() : screen.performFindPrevious();
        settle();
        return true;
    }
    if (what == 18)
    {
        // A finger's tap on a swatch (from 0) or the automatic bar of the
        // colour dialog shown.
        ColorPicker* picker = screen.colorPicker();
        if (!picker || !picker->dialog())
            line.error("no colour dialog is shown");
        const std::string which = line.next("swatch");
        pg::Rect r;
        if (which == "auto")
            r = picker->automaticBarRect();
        else
        {
            char* end = nullptr;
            const long n = std::strtol(which.c_str(), &end, 10);
            // The swatches count from 0, so the number of picks is itself refused. An empty word
            // is tested apart because strtol would read it as 0.
            if (which.empty() || *end || n < 0 || n >= picker->picksNumber())
                line.error("'" + which + "': give a swatch from 0 to " + std::to_string(picker->picksNumber() - 1) +
                           " or auto");
            r = picker->swatchRect(int(n));
        }
        // Takes the middle of the rectangle, from the dialog's coordinates to the window's: a
        // swatch at 10,20 of size 30 by 30 has its middle at 25,35 in the dialog.
        const pg::Point p = picker->dialog()->convertPointToView(pg::Point{r.x + r.w / 2, r.y + r.h / 2}, nullptr);
        pf::Window* window = picker->window();
        // The driver taps in screen points, so the window's origin is added: 25,35 in a window at
        // 100,50 becomes 125,85. Without a window the point is used as it is.
        const pg::Point onScreen = window ? pg::Point{p.x + window->frame().x, p.y + window->frame().y} : p;
        m_say("sheet: swatch " + which + " at " + scriptNumber(std::round(onScreen.x)) + "," +
              scriptNumber(std::round(onScreen.y)));
        // The tap goes through the driver and not straight to the picker, at the exact point; the
        // printed one is rounded.
        pf::Driver::tap(onScreen, 1);
        settle();
        return true;
    }
    if (what == 17)
    {
        // What the shell's export asks: the workbook in the type at the path
        // (inside the application root), then the shell's answer.
        const std::string relative = line.next("export path");
        const std::string uti = line.next("type identifier");
        // The path is joined to the root below, so an absolute path and any ".." are refused. The
        // test looks at the text alone, so a name like "a..b" is refused as well.
        if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
            line.error("'" + relative + "': give a path inside the application root");
        // The root is taken from the environment; without it the path is relative to the current
        // directory, so "out/a" becomes "./out/a".
        const char* home = std::getenv("ZELVANE_HOME");
        screen.exportDocumentToPathWithUti(std::string(home ? home : ".") + "/" + relative, uti);
        settle();
        // Comes after settle(), so the export has had its chance to run before the screen is told
        // that it is finished.
        screen.exportDidFinish();
        return true;
    }
    if (what == 7)
    {
        // The edit menu over the selection, as a touch's end shows it.
        view.showClipboardUI();
        // The menu is shown as a result of the call above, so its titles are read after the
        // settling.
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
        // The cell's rectangle is in unzoomed units, while the scroll view's content is zoomed. A
        // cell at x 100 with width 50 has its middle at 125, which at zoom 2 lies at 250; just
        // then is the point converted to the window.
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
        // The local reference keeps the item alive while it is being sent, because storing the
        // text can make the screen drop it.
        done->send();
        settle();
        // There is no direct answer from the store, so the result is read from the screen: an item
        // that is still there after settling means the text was not taken.
        m_say(std::string("sheet: done") + (screen.doneItem() ? " refused" : ""));
        return true;
    }
    // The codes left are 0 to 4 and 6; every other one has returned above.
    switch (what)
    {
    case 0:
    {
        ORX::TB_App::TabulorModel& model = *controller.Model();
        const ORX::TB_Engine::TCellRefEx active = controller.ActiveCell();
        const pg::Point o = view.contentOffset();
        // "dirty" is the controller's flag and "changed" the screen's. They are kept in different
        // places and printed side by side, so that a script can see when they differ.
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
        // The edit is handed to the screen and may run later than this line, so the result lives
        // in shared objects that the closure owns a part of. It starts as false: an edit that
        // never runs is reported as refused.
        auto ok = std::make_shared<bool>(false);
        auto error = std::make_shared<CsString>();
        ORX::TB_App::TabulorController* c = &controller;
        screen.performEdit([c, row, col, text, ok, error] {
            // ChangeCellValue() takes no cell and works on the active one, so the cell must be
            // made active first. The selection is reduced to that one cell as well.
            c->SetActiveCell(ORX::TB_Engine::TCellRef(row, col), false);
            c->SetSelectedRange(ORX::TB_Engine::TCellRange(row, col, row, col));
            *ok = c->Engine()->ChangeCellValue(text, *error);
        });
        settle();
        // Read after settle(), when the edit has had its chance to run; before it the flag would
        // still be false.
        m_say("sheet: set " + cell + (*ok ? "" : " refused"));
        break;
    }
    case 2:
    {
        ORX::TB_Engine::TCellRange range;
        const std::string text = line.next("range");
        if (!parseCellRange(text, range) || range.bottomRight.row > 65535 || range.bottomRight.col > 255)
            line.error("'" + text + "': not a range of the sheet");
        // The top left corner becomes the active cell first and the whole range is selected after
        // it, so that the range is what remains.
        controller.SetActiveCell(range.topLeft, false);
        controller.SetSelectedRange(range);
        m_say("sheet: selected " + rangeName(range));
        break;
    }
    case 3:
    {
        const double x = line.number("x"), y = line.number("y");
        view.setContentOffset(pg::Point{x, y});
        // Read back from the view, which may settle on another offset than the one asked for.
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
        // The text is returned as a pointer that this code must free, hence the unique_ptr. The
        // cell facade is a temporary and ends with this statement, while the text stays until the
        // line is printed.
        std::unique_ptr<CsString> text(
            ORX::TB_Engine::TCellFacade(sheet, ORX::TB_Engine::TCellRef(row, col)).GetCellTextForEditing());
        m_say("sheet: cell " + cell + " " + scriptQuoted(u16Of(text.get())));
        break;
    }
    case 4:
    {
        int row = 0, col = 0;
        const std::string name = line.next("column");
        // A column has no parser of its own, so it is turned into a cell: "C" is read as "C1". The
        // row that comes out is not used.
        if (!parseCellName(name + "1", row, col) || col > 255)
            line.error("'" + name + "': not a column of the sheet");
        if (!line.more())
        {
            // The width the engine holds (twips).
            const ORX::TB_Engine::ISpreadSheet& sheet = *controller.Model()->ActiveSheet();
            const ORX::TB_Engine::TRowColInfo* info = sheet.Columns().Find(col);
            // A column has its own record just when something was set for it. Without a record, or
            // with a negative size in it, the sheet's default width applies.
            const int twips = info && info->size >= 0 ? info->size : sheet.DefaultColumnWidth();
            m_say("sheet: column " + name + " is " + std::to_string(twips) + " twips");
            break;
        }
        const int twips = line.integer("width in twips", 0, 65535);
        ORX::TB_App::TabulorController* c = &controller;
        // The width is the first argument and the column the second. The closure copies both
        // numbers, as the edit may run after this line.
        screen.performEdit([c, col, twips] { c->ChangeColumnWidth(twips, col); });
        settle();
        m_say("sheet: column " + name + " " + std::to_string(twips) + " twips");
        break;
    }
    }
    // Reached by the commands that break out of the switch. Those that changed the selection or
    // the offset have not settled yet, so it is done here for all of them.
    settle();
    return true;
}

} // namespace zelvane
