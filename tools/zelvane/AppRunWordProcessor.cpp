/*
 * Runs the wp script commands against the open word-processing screen and prints what came of
 * them. The command word becomes a number; hold and release are handled before a screen is asked
 * for, the rest need a loaded document, and the panels, pickers and toolbox go on to a second
 * method. Reads and changes of the document made directly here take the screen's work lock, while
 * longer work is started on the screen and then waited for with settle. Lines also come from the
 * screen itself, through the edit listener set for the life of this object.
 */
#include "tools/zelvane/AppRunWordProcessor.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/dialogs/ColorPicker.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/screen/ParagraphAlignmentComponent.h"
#include "apps/wordprocessor/screen/ScribentViewController.h"
#include "apps/wordprocessor/screen/rOza_ScribentViewController.h"
#include "apps/wordprocessor/view/CustomTextView.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfTableView.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunPicker.h"
#include "tools/zelvane/UiScriptLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace zelvane {

namespace {

// Gives the screen the later code can use without more checks: it has a text view and its document
// has loaded. It relies on line.error not returning, since the pointers are used right after.
ScribentViewController& wpScreen(ScriptLine& line, bool running)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!nav)
        line.error("wp needs a running application (launch first)");
    auto* screen = dynamic_cast<ScribentViewController*>(nav->viewer());
    if (!screen || !screen->textView())
        line.error("no word-processing document is open");
    if (!screen->documentLoaded())
        line.error("the document has not loaded");
    return *screen;
}

// Takes the work lock itself and holds it until the whole text is built, so the alignment and the
// list flag belong to the same moment. A list item with alignment 0 gives "align 0, list 1".
std::string wpParagraphText(ScribentViewController& screen)
{
    // The caret's paragraph: alignment, left indent and first-line indent
    // in twips, and whether it is a list item.
    ORX::SC_App::ScribentWorkLock held(screen.workThreadLock());
    ORX::SC_App::ScribentController& wp = *screen.controller();
    return "align " + std::to_string(int(wp.GetTextAlign())) + ", list " + (wp.IsSelectionInList() ? "1" : "0");
}

} // namespace

// Handles the numbers from 15 on, except 26, which command deals with itself. Each block returns,
// and what is left at the end without a test is 24, the picture pick.
bool AppRunWordProcessor::panelCommand(int what, ScribentViewController& screen, ScriptLine& line)
{
    if (what == 15 || what == 16)
    {
        pf::Ref<CommandList> list = CommandList::sharedCommandList();
        if (what == 16)
        {
            // Every command of the screen: id, state, caption, members.
            std::vector<uint32_t> ids = list->allCommands();
            // Sorted so that the printed order depends on the ids alone.
            std::sort(ids.begin(), ids.end());
            for (uint32_t id : ids)
            {
                pf::Ref<CommandController> c = list->getCommandByCommandId(id);
                std::string members;
                // The first member brings the opening bracket and the closing one is added when
                // the line is said, so members 3 and 4 give " [3 4]" and a command without members
                // gives nothing.
                if (const std::vector<uint32_t>* m = c->allCommands())
                    for (uint32_t k : *m)
                        members += (members.empty() ? " [" : " ") + std::to_string(k);
                m_say("wp: command " + std::to_string(id) + " state=" + std::to_string(c->state()) + " " +
                      scriptQuoted(c->caption() ? *c->caption() : std::u16string()) + (members.empty() ? "" : members + "]"));
            }
            return true;
        }
        const int id = line.integer("command id", 1, 62);
        pf::Ref<CommandController> c = list->getCommandByCommandId(uint32_t(id));
        if (!c)
            line.error("command " + std::to_string(id) + " is not registered");
        // A disabled command (state 3) does nothing when fired.
        m_say("wp: command " + std::to_string(id) + " state=" + std::to_string(c->state()));
        c->fireWithSender(nullptr);
        settle();
        return true;
    }
    if (what == 17)
    {
        // The find bar: opened from the command, a search typed into it
        // and its search button, its arrows, closed; "field" prints it.
        const int how = line.choice("find step", {"open", "search", "next", "prev", "close", "field"});
        // Fetched before the step runs; open is the one step that may go on without a bar.
        FinderView* bar = screen.finderView();
        if (how != 0 && !bar)
            line.error("no find bar is shown (wp find open)");
        if (how == 0)
            ScribentViewController::fireCommand(51);
        else if (how == 1)
        {
            const std::u16string text = line.text();
            bar->setSearchingString(text);
            // The text is put into the field first and then the search button's handler is called
            // directly, since setting the text is not itself a press of the button.
            bar->searchBarSearchButtonClicked(*bar->searchField());
        }
        else if (how == 2)
            bar->nextButtonPressed();
        else if (how == 3)
            bar->previousButtonPressed();
        else if (how == 4)
            bar->hide();
        else
        {
            // Printing changes nothing, so this step returns without settling.
            m_say("wp: find field " + scriptQuoted(bar->searchingString()));
            return true;
        }
        settle();
        return true;
    }
    if (what == 18)
    {
        const int which = line.choice("panel", {"align", "font", "colour", "highlight", "state"});
        if (which == 4)
        {
            std::string shown;
            // Each panel is asked for through its own accessor and adds its part if it is shown.
            // With the alignment panel alone at 1 the line begins "wp: panels align=1", and with
            // no panel up it says none.
            if (SCAlignmentComponent* a = screen.alignmentComponent())
                shown += " align=" + std::to_string(a->horizontalAlignment());
            if (FontPickerView* f = screen.fontView())
                shown += " font=" + scriptQuoted(f->FontName()) + ":" + std::to_string(f->FontSize());
            if (ColorPicker* c = screen.shownColorPicker())
                shown += " colour=" + std::to_string(c->selectedColorIndex());
            std::string stack;
            for (const std::string& m : screen.stateStackMethods())
                stack += " " + m;
            m_say("wp: panels" + (shown.empty() ? std::string(" none") : shown) + ", state stack" +
                  (stack.empty() ? std::string(" empty") : stack) + ", text view " +
                  std::to_string(int(std::lround(screen.textView()->frame().h))) + " high, " + wpParagraphText(screen));
            return true;
        }
        // The four opening words are turned into command ids and fired as commands, the same way
        // as the find bar and the toolbox are opened.
        ScribentViewController::fireCommand(which == 0 ? 7 : which == 1 ? 14 : which == 2 ? 15 : 16);
        settle();
        return true;
    }
    if (what == 19 || what == 20)
    {
        SCAlignmentComponent* panel = screen.alignmentComponent();
        if (!panel)
            line.error("no alignment panel is shown (wp panel align)");
        if (what == 19)
        {
            // The paragraph block dropped at a position (a value the drag
            // cannot give goes as it is).
            const std::string at = line.next("position");
            // The three words become 0, 1 and 2; other text goes through atoi without a range
            // check, so 5 is passed on as 5.
            const int h = at == "left" ? 0 : at == "centre" ? 1 : at == "right" ? 2 : std::atoi(at.c_str());
            panel->setHorizontalAlignment(h);
            // changeAlignment takes no argument, so the value has to be in the panel before it is
            // called.
            panel->changeAlignment();
        }
        else
        {
            const int step = line.choice("indent step", {"first+", "first-", "para+", "para-"});
            if (step == 0)
                panel->incrFirstLineIndentAction();
            else if (step == 1)
                panel->decrFirstLineIndentAction();
            else if (step == 2)
                panel->incrParagraphIndentAction();
            else
                panel->decrParagraphIndentAction();
        }
        settle();
        return true;
    }
    if (what == 21)
    {
        // A pick in the colour picker shown: a swatch from 0, or the
        // automatic bar.
        ColorPicker* picker = screen.shownColorPicker();
        if (!picker)
            line.error("no colour picker is shown");
        const std::string which = line.next("swatch");
        // This starting value is what auto sends; a swatch number replaces it with an entry of the
        // picker's table.
        pf::Color colour{1, 1, 1, 0};
        if (which != "auto")
        {
            char* end = nullptr;
            const long n = std::strtol(which.c_str(), &end, 10);
            // The whole word must be a number, so 3x is refused because strtol stops at the x.
            // With 40 picks, 39 is the last swatch taken and 40 is refused, which has to happen
            // before the table is indexed.
            if (which.empty() || *end || n < 0 || n >= picker->picksNumber())
                line.error("'" + which + "': give a swatch from 0 to " + std::to_string(picker->picksNumber() - 1) +
                           " or auto");
            colour = picker->colorTable()[size_t(n)];
        }
        // A pick may make the screen drop the picker, so this reference keeps it alive until
        // setPickedColor has returned.
        pf::Ref<pf::Object> keep = picker->shared_from_this();
        picker->setPickedColor(colour);
        settle();
        return true;
    }
    if (what == 22)
    {
        // The font picker's wheels turned to a name and a size in points.
        FontPickerView* picker = screen.fontView();
        if (!picker)
            line.error("no font picker is shown (wp panel font)");
        const std::u16string name = line.text();
        const int points = line.integer("size in points", 1, 1638);
        const auto& names = picker->fontNamesArray();
        const auto& sizes = picker->fontSizesArray();
        const auto n = std::find(names.begin(), names.end(), name);
        const std::string pt = std::to_string(points);
        // The size is looked up as text, its digits widened one by one to UTF-16, so 12 must stand
        // in the list exactly as "12".
        const auto z = std::find(sizes.begin(), sizes.end(), std::u16string(pt.begin(), pt.end()));
        // Both entries must be found before a wheel is turned, so a wrong size does not leave the
        // name already changed.
        if (n == names.end() || z == sizes.end())
            line.error("the font picker lists no such name or size");
        picker->pickerView()->selectRowInComponent(int(n - names.begin()), 0, false);
        // The handler is called by hand after each wheel is set, as it would be when a finger
        // turns the wheel. Component 0 holds the names and component 1 the sizes.
        picker->pickerViewDidSelectRowInComponent(*picker->pickerView(), int(n - names.begin()), 0);
        picker->pickerView()->selectRowInComponent(int(z - sizes.begin()), 1, false);
        picker->pickerViewDidSelectRowInComponent(*picker->pickerView(), int(z - sizes.begin()), 1);
        m_say("wp: font " + scriptQuoted(picker->FontName()) + " " + std::to_string(picker->FontSize()));
        return true;
    }
    if (what == 25)
    {
        // The phone's toolbox: opened from the Format command, closed by
        // Done, a page chosen (0 font, 1 paragraph), the font page's font
        // picker at full size, or its state printed.
        auto* phone = dynamic_cast<rOza_ScribentViewController*>(&screen);
        // On a screen that is not the phone's the cast gives null, and so does the toolbar, so one
        // check covers both cases.
        Toolbar* toolbar = phone ? phone->toolbar() : nullptr;
        if (!toolbar)
            line.error("the toolbox is the phone screen's");
        const int how = line.choice("toolbox step", {"open", "done", "page", "full", "state", "highlight"});
        ToolboxMainView* toolbox = toolbar->toolboxView().get();
        // These steps use the toolbox directly and cannot do without it, while open, done and
        // state may run with none shown.
        if ((how == 2 || how == 3 || how == 5) && !toolbox)
            line.error("no toolbox is shown (wp toolbox open)");
        if (how == 0)
            ScribentViewController::fireCommand(1);
        else if (how == 1)
            phone->onActionDone();
        else if (how == 2)
            toolbox->setSelectedIndex(line.integer("page", 0, 1));
        else if (how == 3)
        {
            auto* page = dynamic_cast<ToolboxFontPage*>(toolbox->currentContentView());
            if (!page)
                line.error("the font page is not shown");
            // Holds the page while its own button handler runs, since the handler can change what
            // the toolbox shows.
            pf::Ref<pf::Object> keep = page->shared_from_this();
            page->fontStyleOrSizeButtonPressed();
        }
        else if (how == 5)
        {
            // The font page's highlight segment tapped: the grid it opens,
            // its mode and the cell it marks; with a cell number (from 0,
            // row by row), a finger then put on that cell's centre.
            auto* page = dynamic_cast<ToolboxFontPage*>(toolbox->currentContentView());
            if (!page || !page->highlightSupported())
                line.error("the font page with a highlight segment is not shown");
            pf::Ref<pf::Object> keep = page->shared_from_this();
            // The number is read before anything is tapped, with a wide limit; the grid's real
            // size is checked once the grid is up. Without a number, -1 means that the grid is
            // described and no cell is picked.
            const int cell = line.more() ? line.integer("cell", 0, 34) : -1;
            // The segment is selected first and the button's handler called after it, so that the
            // handler finds the highlight segment chosen.
            page->colorSegmentedControl()->setSelectedSegmentIndex(1);
            page->fontColorButtonPressed();
            settle();
            // The grid is looked for after settling, as the item that the toolbox shows at full
            // size. Anything else in that place counts as no grid.
            auto* grid = dynamic_cast<ToolboxColorPicker*>(toolbox->fullSizeItem().get());
            if (!grid)
                line.error("no highlight grid came up");
            // Reads the grid anew at each call, so it serves both before and after the pick. Cells
            // count row by row: with 7 columns, column 3 of row 2 is 2 * 7 + 3 = 17. A column or
            // row outside the grid means that no cell is marked.
            auto marked = [grid] {
                const _Point2D at = grid->selectedItem();
                return at.x >= grid->horizontalItemsCount() || at.y >= grid->verticalItemsCount()
                           ? std::string("none")
                           : std::to_string(at.y * grid->horizontalItemsCount() + at.x);
            };
            std::string shown = "wp: highlight grid mode " + std::to_string(grid->pickerMode()) + ", cell " + marked();
            if (cell >= 0)
            {
                const unsigned columns = grid->horizontalItemsCount();
                if (unsigned(cell) >= columns * grid->verticalItemsCount())
                    line.error("the grid has no cell " + std::to_string(cell));
                _Point2D at;
                // The reverse of the count in marked: with 7 columns, cell 17 gives column 17 % 7
                // = 3 and row 17 / 7 = 2.
                at.x = unsigned(cell) % columns;
                at.y = unsigned(cell) / columns;
                // The pick may close the grid during settle, and marked reads the grid once more
                // after that, so the grid must be kept until the end of this block.
                pf::Ref<pf::Object> keepGrid = grid->shared_from_this();
                grid->moveSelectionToPoint(grid->cellCenter(at));
                settle();
                shown += ", picked " + marked();
            }
            m_say(shown);
        }
        settle();
        // The screen may have no navigation bar, or the bar no item; the title is then printed as
        // empty.
        pf::NavigationItem* item = screen.navigationBarView() ? screen.navigationBarView()->topItem() : nullptr;
        auto* page = toolbox ? dynamic_cast<ToolboxItemProtocol*>(toolbox->currentContentView()) : nullptr;
        // This line ends each toolbox step, so a script can compare the state after any of them.
        // The page's title is given while the toolbar is in toolbox mode, and is none otherwise.
        m_say("wp: toolbox state " + std::to_string(toolbar->toolbarState()) + ", page " +
              (page && toolbar->isToolboxMode() ? scriptQuoted(page->title()) : std::string("none")) + ", title " +
              scriptQuoted(item ? item->title() : std::u16string()) + (item && item->hidesBackButton() ? ", back hidden" : "") +
              ", text view " + std::to_string(int(std::lround(screen.textView()->frame().h))) + " high, toolbar y " +
              std::to_string(int(std::lround(toolbar->frame().y))));
        return true;
    }
    if (what == 23)
    {
        screen.showPrintPreview();
        settle();
        return true;
    }
    // The picker opened from the command and the named picture's row tapped.
    // A picker still up (its last pick refused) is used again.
    const std::string photo = line.name("picture file name");
    // The picture's name has been read by now, so a line without one fails before a picker is
    // opened.
    if (!screen.imagePickerPage())
    {
        screen.pickImage();
        settle();
        // The clock is moved on by the length of the modal transition, with a settle on both
        // sides: the first lets the picker come up and the second takes in what the end of the
        // transition sets off.
        pf::Driver::advance(pf::ViewController::kModalDuration);
        settle();
    }
    auto* page = dynamic_cast<pf::NavigationController*>(screen.imagePickerPage());
    // With no picker up, or one that is not a navigation controller, the command ends here without
    // a line of its own.
    if (!page)
        return true;
    // Without a photo library the picker shows the local documents alone:
    // its entries are told and it is closed.
    const std::vector<std::u16string> titles = AppRunPicker::rootTitles(*page);
    if (std::find(titles.begin(), titles.end(), u"Photo Albums") == titles.end())
    {
        std::string shown;
        for (const std::u16string& t : titles)
            shown += " " + scriptQuoted(t);
        m_say("wp: picker entries" + shown);
        // The picker is closed here, and its transition waited out, so that the next command finds
        // the document screen without it.
        screen.dismissImagePicker();
        settle();
        pf::Driver::advance(pf::ViewController::kModalDuration);
        settle();
        return true;
    }
    // Through the picker's levels to the library's own album, as a finger
    // goes.
    AppRunPicker::pickSavedPhoto(*page, photo, line, m_say, "wp");
    settle();
    pf::Driver::advance(pf::ViewController::kModalDuration);
    settle();
    // A pick that was refused leaves the picker on the screen, so this line tells the script which
    // way it went.
    m_say(screen.imagePickerPage() ? std::string("wp: the picker is still up") : "wp: picker closed");
    return true;
}

// The listener is given the member, since say has already been moved from. The listener is shared
// by all word-processing screens, so two of these objects at once would replace and clear each
// other's.
AppRunWordProcessor::AppRunWordProcessor(std::function<void(const std::string&)> say) : m_say(std::move(say))
{
    ScribentViewController::setEditListener(m_say);
}

// Clears both settings that are shared by all the screens, so that neither the listener nor a hold
// left on by a script outlasts this object.
AppRunWordProcessor::~AppRunWordProcessor()
{
    ScribentViewController::setEditListener(nullptr);
    ScribentViewController::setHold(false, false);
}

// The screen's own work is settled first, then the driver runs what that leaves to be done.
// Nothing in these commands holds the work lock when calling this, and it should stay so: work on
// another thread that needs the lock could not finish while this waits for it.
void AppRunWordProcessor::settle()
{
    ScribentViewController::settle();
    pf::Driver::runUntilIdle();
}

bool AppRunWordProcessor::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd != "wp")
        return false;
    // The numbers tested below are the places in this list, from state as 0 to view as 26. A new
    // word belongs at the end, as one put in the middle would shift the meaning of every number
    // after it.
    const int what = line.choice("wp command", {"state", "text", "save", "autosave-tick", "export", "back", "bold",
                                                "input", "type-hidden", "correct-hidden", "keyboard", "hidden",
                                                "select", "hold", "release", "command", "commands", "find",
                                                "panel", "align", "indent", "swatch", "font", "preview",
                                                "pick-image", "toolbox", "view"});
    // Dealt with before the screen is fetched, because wpScreen refuses a document that has not
    // loaded, and a hold has to be possible before a load begins.
    if (what == 13 || what == 14)
    {
        // Loads and saves that start while the hold is on wait before their
        // first step; with "written", saves wait once their file is written
        // (a cancel then comes after the write); until the release or their
        // cancel.
        const bool written = what == 13 && line.accept("written");
        // A plain hold passes true, false; hold written passes false, true; a release passes
        // false, false and so lifts either kind.
        ScribentViewController::setHold(what == 13 && !written, written);
        m_say(what == 13 ? (written ? "wp: hold written" : "wp: hold") : "wp: released");
        // The release lets waiting work go on, so it is waited for here; after a hold there is
        // nothing to wait for.
        if (what == 14)
            settle();
        return true;
    }
    ScribentViewController& screen = wpScreen(line, running);
    using ORX::SC_App::ScribentWorkLock;
    if (what == 26)
    {
        // Where the view stands: its first character shown and the
        // paragraph that holds it (from 1).
        ScribentWorkLock held(screen.workThreadLock());
        ORX::RTEngine::ZV_RichTextViewSCAdapter* facade = screen.textView()->ViewAdapter();
        // Without an adapter, or with a negative answer, the view is taken to start at character
        // 0.
        const uint32_t first = uint32_t(std::max(0, facade ? facade->FirstVisibleChar() : 0));
        const std::u16string before = screen.controller()->GetTextForRange(ORX::SCEngine::SC_CursorRange(0, first));
        m_say("wp: view first " + std::to_string(first) + ", paragraph " +
              std::to_string(std::count(before.begin(), before.end(), u'\n') + 1));
        return true;
    }
    if (what >= 15)
        return panelCommand(what, screen, line);
    if (what == 0 || what == 1)
    {
        // One lock covers the length, the selection and the text, so the numbers printed together
        // agree with each other.
        ScribentWorkLock held(screen.workThreadLock());
        ORX::SC_App::ScribentController& wp = *screen.controller();
        ORX::SCEngine::SC_DocumentText& text = screen.document()->GetDom()->MainTextStory().GetDocText();
        const uint32_t length = text.GetNumChars();
        if (what == 0)
        {
            const ORX::SCEngine::SC_CursorRange s = wp.GetSelectedRange();
            m_say("wp: dirty " + std::string(screen.isDirty() ? "1" : "0") + ", selection " +
                  std::to_string(s.First()) + " " + std::to_string(s.Second()) + ", zoom " +
                  scriptNumber(std::round(screen.textView()->zoom() * 100) / 100) + ", " + std::to_string(length) +
                  " characters, font " + scriptQuoted(wp.GetFontName()) + " " + std::to_string(wp.GetFontHeight()));
        }
        else
        {
            const std::u16string all =
                wp.GetTextForRange(ORX::SCEngine::SC_CursorRange(0, length ? length - 1 : 0));
            size_t start = 0;
            // The test is <= so that an empty last piece is printed too: "ab" followed by a line
            // break gives the lines "ab" and "", and an empty text gives one empty line. After the
            // last piece start is one past the size, which ends the loop.
            while (start <= all.size())
            {
                size_t end = all.find(u'\n', start);
                if (end == std::u16string::npos)
                    end = all.size();
                m_say("wp: text " + scriptQuoted(all.substr(start, end - start)));
                start = end + 1;
            }
        }
        return true;
    }
    if (what == 2)
    {
        // Said before the save starts, so that it stands ahead of any line the save itself brings.
        m_say("wp: save");
        screen.safeSaveFile();
        settle();
        return true;
    }
    if (what == 3)
    {
        // The clock to the autosave timer's fire date.
        pf::Ref<pf::Timer> timer = screen.autoSaveTimer();
        // There may be no timer, or one that is no longer valid and has no fire date worth waiting
        // for. The script gets a line about it and not an error.
        if (!timer || !timer->isValid())
        {
            m_say("wp: no autosave timer");
            return true;
        }
        // A timer that is already due gives a wait of 0, never a negative one.
        const double wait = std::max(0.0, timer->fireDate() - pf::Clock::current().now());
        m_say("wp: autosave after " + scriptNumber(std::round(wait * 1000) / 1000) + " s");
        // The clock moves by the full wait; the rounding to thousandths is for the printed line
        // alone, where 2.34567 shows as 2.346. Settling afterwards waits for the save that the
        // timer sets off.
        pf::Driver::advance(wait);
        settle();
        return true;
    }
    if (what == 4)
    {
        // What the shell's export asks: the document in the type at the
        // path (inside the application root).
        const std::string relative = line.next("export path");
        const std::string uti = line.next("type identifier");
        // An empty path, one that starts with a slash and one with two dots anywhere in it are
        // refused, so even a file name such as a..b is turned down.
        if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
            line.error("'" + relative + "': give a path inside the application root");
        const char* home = std::getenv("ZELVANE_HOME");
        // The path is joined to the root from the environment, or to the current directory if that
        // is not set: with /tmp/z as the root, out/a becomes /tmp/z/out/a.
        screen.exportDocumentToPathWithUti(std::string(home ? home : ".") + "/" + relative, uti);
        settle();
        return true;
    }
    if (what == 6)
    {
        // The characters A up to B made bold (or not) as one operation of
        // the screen, behind its overlay.
        const int from = line.integer("first character", 0, 0x7FFFFFFE);
        // The first character is the lower limit for the end, so the range cannot be reversed, and
        // equal numbers give an empty one. Neither can be negative, which the casts to unsigned
        // below depend on.
        const int to = line.integer("end character", from, 0x7FFFFFFE);
        ORX::SC_App::ScribentController* wp = screen.controller();
        ORX::SC_App::RichTextView* view = screen.textView();
        // Taken as plain pointers for the two functions below to capture. They own nothing, so the
        // screen has to outlive the operation.
        pf::RecursiveLock* lock = &screen.workThreadLock();
        {
            // The selection first, as a drag of the markers leaves it.
            ScribentWorkLock held(*lock);
            // The inner block ends the lock before the operation is started, so the operation does
            // not have to wait for this thread to let go of it.
            wp->SetSelectedRange(ORX::SCEngine::SC_CursorRange(uint32_t(from), uint32_t(to)));
            view->updateUIState();
        }
        // The first function is the change itself and the second brings the view up to date
        // afterwards, taking the lock again for itself. A false answer means that the operation
        // was not started, and the line then ends in "refused".
        const bool started = screen.startOperation([wp] { wp->ToggleBold(); }, [view, lock] {
            ScribentWorkLock held(*lock);
            view->updateUIState();
            view->setNeedsDisplay();
        });
        m_say(std::string("wp: bold ") + std::to_string(from) + " " + std::to_string(to) +
              (started ? "" : " refused"));
        settle();
        return true;
    }
    // This choice comes before type-hidden and correct-hidden in a script, which need the hidden
    // view to be in use.
    if (what == 7)
    {
        // Which view the keyboard types into: the hidden text view, or the
        // rich-text view's own text input.
        const bool hidden = line.choice("input path", {"view", "hidden"}) == 1;
        screen.setUsesHiddenTextView(hidden);
        m_say(std::string("wp: input ") + (hidden ? "hidden" : "view"));
        settle();
        return true;
    }
    if (what == 8 || what == 9)
    {
        ORX::SC_App::CustomTextView* hidden = screen.txtViewHidden();
        // Typed text goes to the first responder, so without this check it could end up in another
        // view.
        if (!hidden || !hidden->isFirstResponder())
            line.error("the hidden text view is not taking the keyboard (wp input hidden, then the keyboard)");
        if (what == 8)
        {
            // Typed a unit at a time (a surrogate pair together).
            const std::u16string t = line.text();
            for (size_t i = 0; i < t.size();)
            {
                // A high surrogate with a unit after it is sent as two units, since half a pair is
                // not a character. The letter a followed by an emoji outside the basic plane goes
                // as one unit and then two.
                const size_t n = t[i] >= 0xD800 && t[i] < 0xDC00 && i + 1 < t.size() ? 2 : 1;
                pf::Driver::text(t.substr(i, n));
                i += n;
            }
        }
        else
        {
            // What the keyboard's autocorrection does: the last OLD before
            // the caret replaced by NEW through the view's text input.
            const std::u16string from = line.text();
            const std::u16string to = line.text();
            const std::u16string& now = hidden->text();
            const size_t caret = hidden->selectedRange().location;
            // The search starts at the caret less the length of the old text, so a match cannot
            // reach past the caret: with "teh cat teh" and the caret at 11 it starts at 8 and
            // finds 8, and with the caret at 7 it starts at 4 and finds 0. The length is compared
            // first because the unsigned subtraction would wrap.
            const size_t at =
                from.empty() || caret < from.size() ? std::u16string::npos : now.rfind(from, caret - from.size());
            if (at == std::u16string::npos)
                line.error("'" + zvplatform::utf::Utf16ToUtf8(from) + "' is not before the hidden view's caret");
            // The found place is turned into two text positions, the second counted from the
            // first. The change then goes through replaceRange, and not by setting the whole text,
            // so the view handles it as input.
            pf::Ref<pf::TextPosition> a = hidden->positionFromPosition(*hidden->beginningOfDocument(), long(at));
            pf::Ref<pf::TextPosition> b = hidden->positionFromPosition(*a, long(from.size()));
            hidden->replaceRange(*hidden->textRangeFromPosition(*a, *b), to);
            pf::Driver::runUntilIdle();
        }
        settle();
        return true;
    }
    if (what == 10)
    {
        const int how = line.choice("keyboard step", {"show", "hide", "done"});
        // Said before the step, so it comes ahead of whatever the screen prints while the keyboard
        // moves.
        m_say(std::string("wp: keyboard ") + (how == 0 ? "show" : how == 1 ? "hide" : "done"));
        if (how == 0)
            screen.showKeyboard();
        else if (how == 1)
            screen.hideKeyboard();
        else
            screen.onActionDone();
        settle();
        return true;
    }
    if (what == 11)
    {
        // The hidden view and the keyboard as the screen sees them.
        ORX::SC_App::CustomTextView* hidden = screen.txtViewHidden();
        // Without a hidden view the line is still printed, with an empty text, caret 0 and first
        // responder 0.
        const std::u16string text = hidden ? hidden->text() : std::u16string();
        m_say("wp: hidden " + scriptQuoted(text) + ", caret " +
              std::to_string(hidden ? hidden->selectedRange().location : 0) + ", start " +
              std::to_string(screen.startInputPos()) + ", first responder " +
              (hidden && hidden->isFirstResponder() ? "1" : "0") + ", keyboard " +
              (screen.isKeyboardShown() ? "shown" : "not shown") + " " +
              std::to_string(int(std::lround(screen.currentKeyboardHeight()))));
        return true;
    }
    if (what == 12)
    {
        // The selection set as a tap or a drag of the markers leaves it
        // (the hidden view follows the caret).
        const int from = line.integer("first character", 0, 0x7FFFFFFE);
        const int to = line.integer("end character", from, 0x7FFFFFFE);
        {
            // The selection and the view's state change under one lock, which the block releases
            // before the hidden view is updated and the screen settled.
            ScribentWorkLock held(screen.workThreadLock());
            screen.controller()->SetSelectedRange(ORX::SCEngine::SC_CursorRange(uint32_t(from), uint32_t(to)));
            screen.textView()->updateUIState();
        }
        // Comes after the selection is set, as the hidden view is brought in line with the new
        // caret.
        screen.updateHiddenView();
        m_say("wp: select " + std::to_string(from) + " " + std::to_string(to));
        settle();
        return true;
    }
    // What is left here is back, number 5. The line is said first, ahead of anything that closing
    // prints, and the screen is not used after the pop because it may be gone once things have
    // settled.
    m_say("wp: back");
    screen.navigationBarShouldPopItem();
    settle();
    return true;
}

} // namespace zelvane
