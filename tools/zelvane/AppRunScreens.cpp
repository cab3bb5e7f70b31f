/*
 * Drives the application's screens from script lines and prints what they show. A command first
 * finds the controller on top, then the table, cell or bar button it names, and gives a real tap
 * at that control's centre through the driver. Most commands then run the main loop until idle, so
 * the next line sees the finished result. The screen command changes nothing itself: it prints the
 * top controller, leaving some kinds of screen to their own printers. Checks that fail go to
 * line.error, and the code after them relies on that call not returning.
 */
#include "tools/zelvane/AppRunScreens.h"

#include "apps/shell/browser/DocumentSourcesViewController.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/browser/ChooseStorageServiceViewController.h"
#include "apps/shell/browser/EditRVAccountController.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/screens/CacheSettingsDialog.h"
#include "apps/shell/screens/CacheSizePickerViewController.h"
#include "apps/shell/screens/FileTransferSettingsController.h"
#include "apps/shell/screens/FileTransferStatusBar.h"
#include "apps/shell/screens/FileTransferStatusBarController.h"
#include "apps/shell/screens/SettingsDialogController.h"
#include "apps/shell/screens/ShellTableCells.h"
#include "apps/shell/screens/WelcomeScreenViewController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfPickerView.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunAccountScreens.h"
#include "tools/zelvane/AppRunAttachments.h"
#include "tools/zelvane/AppRunFileList.h"
#include "tools/zelvane/AppRunFileOps.h"
#include "apps/shell/browser/FileDetailsViewController.h"
#include "tools/zelvane/AppRunSources.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cmath>
#include <sstream>

namespace zelvane {

namespace {

std::string u8(const std::u16string& s)
{
    return shell_text::utf8(s);
}

std::string quotedText(const std::u16string& s)
{
    return "\"" + u8(s) + "\"";
}

std::string rectText(const pg::Rect& r)
{
    // Rounds to hundredths, so 10.456 becomes 10.46 and layout noise in the last digits does not
    // show up in the output.
    auto n = [](double v) { return scriptNumber(std::round(v * 100) / 100); };
    return n(r.x) + "," + n(r.y) + " " + n(r.w) + "x" + n(r.h);
}

// The controller on top: down the presented chain, then the top of a
// navigation stack.
pf::ViewController* topController(ScriptLine& line, bool running)
{
    // The delegate is not asked for its root while the application is not running; both cases end
    // in the same error.
    RootNavigationController* root = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!root)
        line.error("the screens need a running application (launch first)");
    pf::ViewController* c = root;
    while (c->modalViewController())
        c = c->modalViewController();
    // Looked at once, after the presented chain has ended. An empty navigation stack leaves the
    // navigation controller itself as the result.
    if (auto* nav = dynamic_cast<pf::NavigationController*>(c))
        if (nav->topViewController())
            c = nav->topViewController();
    return c;
}


// The table of the screen on top.
pf::TableView* tableOf(pf::ViewController* c)
{
    // Unwraps a container first, so the casts below see the controller that owns the table.
    c = AppRunAccountScreens::innerController(c);
    if (auto* s = dynamic_cast<ChooseStorageServiceViewController*>(c))
        return &s->tableView();
    if (auto* s = dynamic_cast<EditRVAccountController*>(c))
        return &s->settingsTable();
    if (auto* s = dynamic_cast<SettingsDialogController*>(c))
        return &s->settingsTable();
    if (auto* s = dynamic_cast<FileTransferSettingsController*>(c))
        return &s->settingsTable();
    if (auto* s = dynamic_cast<CacheSettingsDialog*>(c))
        return &s->settingsTable();
    // The welcome screen has no table of its own here; its list of document sources stands in, so
    // row commands work on the sources.
    if (auto* s = dynamic_cast<WelcomeScreenViewController*>(c))
        return &s->documentSources().tableView();
    if (auto* s = dynamic_cast<FileListViewController*>(c))
        return &s->tableView();
    // Null means the kind of screen is not known here; a new screen with a table needs a cast
    // above before row, switch, field or info can reach it.
    return nullptr;
}

// Reads section and row from the line, both counted from 0, and returns the live cell. The
// reference is meant for immediate use, since the table may replace its cells when it next scrolls
// or reloads.
pf::TableViewCell& cellAt(ScriptLine& line, pf::ViewController* c)
{
    pf::TableView* table = tableOf(c);
    if (!table)
        line.error(std::string("the screen on top (") + c->className() + ") has no table");
    const int section = line.integer("section", 0, 100);
    const int row = line.integer("row", 0, 1000);
    // Section is tested first, so the row count is not asked for a section that does not exist.
    if (section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section))
        line.error("no row " + std::to_string(row) + " in section " + std::to_string(section));
    // Cells exist for rows in view, so the row is scrolled in without animation and the loop run
    // until the table has laid it out. Without this a row further down would end in the error
    // below.
    table->scrollToRowAtIndexPath(pf::IndexPath{section, row}, pf::TableViewScrollPosition::None, false);
    pf::Driver::runUntilIdle();
    pf::TableViewCell* cell = table->cellForRowAtIndexPath(pf::IndexPath{section, row});
    if (!cell)
        line.error("the row is not shown");
    return *cell;
}

// Builds one row's text: the label, then a field's value, a switch's state and the accessory. A
// switch row that is on reads "Name" [on], a text row "Name" = "value".
std::string cellText(pf::TableViewCell& cell)
{
    std::string s;
    if (auto* l = dynamic_cast<LabelTableCell*>(&cell))
        s = quotedText(l->label());
    else
        s = quotedText(cell.textLabel().text());
    // A secure field tells only whether it is filled in, so its contents stay out of the script's
    // output.
    if (auto* t = dynamic_cast<LabelledTextTableCell*>(&cell))
        s += t->secure() ? (t->text().empty() ? " = (secure, empty)" : " = (secure, set)") : " = " + quotedText(t->text());
    if (auto* sw = dynamic_cast<LabelledSwitchTableCell*>(&cell))
        s += sw->on() ? " [on]" : " [off]";
    switch (cell.accessoryType())
    {
    case pf::TableViewCell::AccessoryType::Checkmark: s += " (checked)"; break;
    case pf::TableViewCell::AccessoryType::DisclosureIndicator: s += " >"; break;
    default: break;
    }
    return s;
}

// The texts of the labels inside a view.
std::string labelsIn(pf::View& view)
{
    // Walks the views depth first, so a label's text comes before that of its subviews. Hidden or
    // empty labels add nothing, but their subviews are still visited.
    std::string s;
    if (auto* l = dynamic_cast<pf::Label*>(&view))
        if (!l->isHidden() && !l->text().empty())
        {
            std::u16string t = l->text();
            // A line break inside a label becomes a bar, keeping the report on one line: "Two" and
            // "lines" on separate lines give "Two|lines".
            for (char16_t& ch : t)
                if (ch == u'\n')
                    ch = u'|';
            s += (s.empty() ? "" : " ") + quotedText(t);
        }
    for (const auto& sub : view.subviews())
    {
        // Views without text return an empty string and are skipped, so no double spaces arise
        // between the parts.
        const std::string inner = labelsIn(*sub);
        if (!inner.empty())
            s += (s.empty() ? "" : " ") + inner;
    }
    return s;
}

} // namespace

// A tap as a finger gives it.
void AppRunScreens::tapView(ScriptLine& line, pf::View& view, pg::Point pointInView)
{
    // A view outside a window has no position on the screen to tap.
    if (!view.window())
        line.error("that control is not on screen");
    // The point goes from the view to its window, and the window's origin is then added because
    // the driver takes screen points. For a window at 0,20, the window point 100,40 is tapped at
    // 100,60.
    const pg::Point inWindow = view.convertPointToView(pointInView, nullptr);
    const pg::Rect w = view.window()->frame();
    pf::Driver::tap(pg::Point{inWindow.x + w.x, inWindow.y + w.y}, 1);
}

void AppRunScreens::tapView(ScriptLine& line, pf::View& view)
{
    // The bounds' origin counts, as a scrolled view's need not be zero: bounds at 0,100 sized 320
    // by 44 give the centre 160,122.
    const pg::Rect b = view.bounds();
    tapView(line, view, pg::Point{b.x + b.w / 2, b.y + b.h / 2});
}

// Returns false for a command it does not know, before reading any arguments, so the caller can
// offer the line elsewhere. The branches that do not return by themselves share the idle run at
// the end.
bool AppRunScreens::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "toolbar")
    {
        // Called for its check alone: it reports an application that is not running before the
        // delegate is used below.
        topController(line, running);
        ZelvaneAppWindowController* wc = ZelvaneAppDelegate::appDelegate()->windowController();
        // The home screen's four, a file list's five.
        const int n = line.integer("button", 0, 10);
        pf::Toolbar& bar = wc->sharedToolbar();
        // Counts real buttons only, since seen grows just for items that are not spaces. In a bar
        // of space, A, space, B the button 1 is B.
        int seen = 0;
        for (const auto& item : bar.items())
            if (!item->isSpace() && seen++ == n)
            {
                // An item can be in the bar's list without having a view at the moment, and then
                // there is nothing to tap.
                pf::View* v = bar.viewForItem(item.get());
                if (!v)
                    line.error("the toolbar's button is not shown");
                tapView(line, *v);
                pf::Driver::runUntilIdle();
                return true;
            }
        line.error("the toolbar has no button " + std::to_string(n));
    }
    else if (cmd == "row")
        tapView(line, cellAt(line, topController(line, running)));
    else if (cmd == "switch" || cmd == "field")
    {
        pf::TableViewCell& cell = cellAt(line, topController(line, running));
        // Both commands tap the control inside the cell, not the cell's centre, which would select
        // the row instead. The cast also refuses rows of another kind with a message of their own.
        if (cmd == "switch")
        {
            auto* sw = dynamic_cast<LabelledSwitchTableCell*>(&cell);
            if (!sw)
                line.error("that row has no switch");
            tapView(line, sw->switchView());
        }
        else
        {
            auto* t = dynamic_cast<LabelledTextTableCell*>(&cell);
            if (!t)
                line.error("that row has no text field");
            tapView(line, t->textField());
        }
    }
    else if (cmd == "nav-button")
    {
        pf::ViewController* c = topController(line, running);
        // The choice comes back as its position in the list: 0 for left, 1 for right.
        const int side = line.choice("side", {"left", "right"});
        // The bar that shows the screen's item: its navigation's or its own.
        pf::NavigationBar* bar = nullptr;
        // Without a navigation controller the first bar among the view's direct subviews is taken;
        // one nested deeper is not found.
        if (pf::NavigationController* nav = c->navigationController())
            bar = &nav->navigationBar();
        else
            for (const auto& sub : c->view().subviews())
                if ((bar = dynamic_cast<pf::NavigationBar*>(sub.get())))
                    break;
        if (!bar || !bar->topItem())
            line.error("the screen on top has no navigation bar");
        // On the left a button set by the screen itself wins over the back button. The right side
        // has no such substitute.
        pf::View* v = side == 1 ? bar->rightView() : bar->leftView() ? bar->leftView() : bar->backButton();
        if (!v)
            line.error("no such button on the navigation bar");
        tapView(line, *v);
    }
    else if (cmd == "info")
    {
        pf::ViewController* c = topController(line, running);
        // Searches a view and everything below it depth first and returns the first information
        // button. It is a std::function because the lambda has to call itself by name.
        std::function<pf::Button*(pf::View&)> find = [&](pf::View& v) -> pf::Button* {
            if (auto* b = dynamic_cast<pf::Button*>(&v))
                if (b->buttonType() == pf::Button::Type::InfoDark || b->buttonType() == pf::Button::Type::InfoLight)
                    return b;
            for (const auto& sub : v.subviews())
                if (pf::Button* b = find(*sub))
                    return b;
            return nullptr;
        };
        pf::TableView* table = tableOf(c);
        pf::Button* b = nullptr;
        // The header is searched before the footer, so with a button in both the header's is
        // tapped. Buttons inside rows are not considered.
        if (table && table->tableHeaderView())
            b = find(*table->tableHeaderView());
        if (!b && table && table->tableFooterView())
            b = find(*table->tableFooterView());
        if (!b)
            line.error("the screen on top has no information button");
        tapView(line, *b);
    }
    else if (cmd == "clear-cache")
    {
        auto* d = dynamic_cast<CacheSettingsDialog*>(topController(line, running));
        if (!d)
            line.error("the file-cache screen is not on top");
        // Taps the container's first subview, so this depends on the order in which the dialog
        // adds its views.
        tapView(line, *d->clearCacheView().subviews().front());
    }
    else if (cmd == "pick")
    {
        auto* p = dynamic_cast<CacheSizePickerViewController*>(topController(line, running));
        if (!p)
            line.error("the size picker is not on top");
        const int row = line.integer("row", 0, 5);
        pf::PickerView& picker = p->cacheSizePicker();
        // The wheel is set without animation, and the controller is then told of the row by a
        // direct call. Both steps are needed here: the first changes what the picker shows, the
        // second lets the controller act on it.
        picker.selectRowInComponent(row, 0, false);
        p->pickerViewDidSelectRowInComponent(picker, row, 0);
    }
    else if (cmd == "screen")
    {
        pf::ViewController* c = topController(line, running);
        // Each printer says whether the screen was its own. The second is asked only if the first
        // declines, and once either has printed, nothing more is added.
        if (AppRunAccountScreens::printScreen(*c, m_say) || AppRunAttachments::printScreen(*c, m_say))
            return true;
        m_say(std::string("screen ") + c->className() + " " + quotedText(c->title()));
        if (auto* w = dynamic_cast<WelcomeScreenViewController*>(c))
        {
            ZelvaneAppWindowController* wc = ZelvaneAppDelegate::appDelegate()->windowController();
            std::string items;
            // Spaces print as an underscore and buttons as their tag, so a button tagged 3, a
            // space and one tagged 5 give " 3 _ 5". These tags are not the numbers that the
            // toolbar command takes.
            for (const auto& item : wc->sharedToolbar().items())
                items += item->isSpace() ? " _" : " " + std::to_string(item->tag());
            m_say(std::string("  toolbar ") + (wc->toolbarShowing() ? "shown" : "hidden") + ":" + items);
            // The bar may be missing even though its controller exists; the line then ends after
            // the frame.
            FileTransferStatusBar* bar = w->transferStatusBar().statusBar();
            m_say(std::string("  status bar ") + (w->transferStatusVisible() ? "visible" : "hidden") + " at " +
                  rectText(w->transferStatusBar().view().frame()) + (bar ? " " + labelsIn(*bar) : std::string()));
            m_say("  sources at " + rectText(w->documentSources().view().frame()) +
                  (w->documentSources().isEditing() ? ", editing" : ""));
            if (const auto& right = w->navigationItem().rightBarButtonItem())
                m_say("  right button " + quotedText(right->displayTitle()));
            AppRunSources::printSources(w->documentSources(), m_say);
        }
        if (auto* p = dynamic_cast<CacheSizePickerViewController*>(c))
        {
            pf::PickerView& picker = p->cacheSizePicker();
            std::string rows;
            // Titles are asked from the controller, the picker's own source, so rows off the wheel
            // are listed too.
            for (int r = 0; r < picker.numberOfRowsInComponent(0); ++r)
                rows += " " + quotedText(p->pickerViewTitleForRowForComponent(picker, r, 0));
            m_say("  picker:" + rows + ", selected " + std::to_string(picker.selectedRowInComponent(0)));
        }
        if (auto* t = dynamic_cast<FileTransferSettingsController*>(c))
            m_say(std::string("  done ") + (t->doneButton().isEnabled() ? "enabled" : "disabled"));
        // File lists and file details have printers of their own and return here, ahead of the
        // general table dump.
        if (auto* list = dynamic_cast<FileListViewController*>(c))
        {
            AppRunFileList::printScreen(*list, m_say);
            return true;
        }
        if (auto* details = dynamic_cast<FileDetailsViewController*>(c))
        {
            AppRunFileOps::printDetails(*details, m_say);
            return true;
        }
        // The welcome screen is left out because its sources were printed above, and tableOf would
        // otherwise hand back that same table.
        pf::TableView* table = dynamic_cast<WelcomeScreenViewController*>(c) ? nullptr : tableOf(c);
        if (table)
        {
            pf::TableViewDataSource* source = nullptr;
            pf::TableViewDelegate* delegate = nullptr;
            // The controller itself is tried as data source and delegate. If it is neither,
            // section titles and footers are left out and each row prints as "?".
            if (auto* s = dynamic_cast<pf::TableViewDataSource*>(c))
                source = s;
            if (auto* d = dynamic_cast<pf::TableViewDelegate*>(c))
                delegate = d;
            for (int s = 0; s < table->numberOfSections(); ++s)
            {
                std::string head = "  section " + std::to_string(s);
                const std::u16string title = source ? source->tableViewTitleForHeaderInSection(*table, s) : u"";
                if (!title.empty())
                    head += " " + quotedText(title);
                m_say(head);
                for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
                {
                    // The cell is requested from the data source, not the table, so rows scrolled
                    // out of view are printed as well and the table keeps its position.
                    pf::Ref<pf::TableViewCell> cell =
                        source ? source->tableViewCellForRowAtIndexPath(*table, pf::IndexPath{s, r}) : nullptr;
                    m_say("    " + (cell ? cellText(*cell) : std::string("?")));
                }
                // Section footers come from the delegate in the same way, without having to be on
                // screen.
                if (delegate)
                    if (pf::Ref<pf::View> footer = delegate->tableViewViewForFooterInSection(*table, s))
                        m_say("    footer " + labelsIn(*footer));
            }
            if (const pf::Ref<pf::View>& footer = table->tableFooterView())
            {
                // A footer view without visible text, such as a plain spacer, gets no line.
                const std::string labels = labelsIn(*footer);
                if (!labels.empty())
                    m_say("  table footer " + labels);
            }
        }
        return true;
    }
    else
        return false;
    // Lets the tap's consequences, such as a pushed or presented screen, finish before the next
    // script line looks for the controller on top.
    pf::Driver::runUntilIdle();
    return true;
}

} // namespace zelvane
