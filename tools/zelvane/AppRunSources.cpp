/*
 * Drives the document sources list on the home screen from script commands and prints that list as
 * text. A row command finds the sources controller through the running application's navigation,
 * then the row's cell, then the part of the cell to touch, and ends through line.error when one of
 * these is missing. Touches go through the driver, which is run until idle after them so that the
 * next step sees the changed screen. Printing reads the table without scrolling it.
 */
#include "tools/zelvane/AppRunSources.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/DocumentSourceTableCell.h"
#include "apps/shell/browser/DocumentSourcesViewController.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"
#include "apps/shell/screens/WelcomeScreenViewController.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTableView.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunScreens.h"
#include "tools/zelvane/UiScriptLine.h"

namespace zelvane {

namespace {

// The navigation is not asked for when nothing is running, and a modal screen over the home screen
// counts as the home screen not being on top. The code after each check uses the pointer at once,
// so it relies on line.error not returning.
DocumentSourcesViewController& homeSources(ScriptLine& line, bool running)
{
    RootNavigationController* root = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!root)
        line.error("the screens need a running application (launch first)");
    auto* welcome = dynamic_cast<WelcomeScreenViewController*>(root->topViewController());
    if (!welcome || root->modalViewController())
        line.error("the home screen is not on top");
    return welcome->documentSources();
}

// Reads a section and a row from the script line, so a second call takes the next pair of words.
// The row is scrolled into view before its cell is asked for, because the table may have no cell
// for a row that is off screen.
pf::TableViewCell& sourcesRow(ScriptLine& line, pf::TableView& table)
{
    const int section = line.integer("section", 0, 100);
    const int row = line.integer("row", 0, 10000);
    // The table's own counts decide here, within the wide limits read above. The section is tested
    // first, so rows are not counted for a section that does not exist. With 3 rows in a section,
    // row 3 is refused.
    if (section >= table.numberOfSections() || row >= table.numberOfRowsInSection(section))
        line.error("no row " + std::to_string(row) + " in section " + std::to_string(section));
    table.scrollToRowAtIndexPath(pf::IndexPath{section, row}, pf::TableViewScrollPosition::None, false);
    pf::Driver::runUntilIdle();
    pf::TableViewCell* cell = table.cellForRowAtIndexPath(pf::IndexPath{section, row});
    if (!cell)
        line.error("the row is not shown");
    return *cell;
}

// A part of the row's cell that takes its own touches, found by where the
// cell lays it out: the editing control at the left edge, the reorder
// control at the right.
pf::View* cellPart(pf::TableViewCell& cell, bool rightEdge)
{
    pf::View* found = nullptr;
    for (const auto& sub : cell.subviews())
        if (std::string(sub->className()) == "CellPart" && !sub->isHidden())
        {
            const pg::Rect f = sub->frame();
            // A part is at the right when it ends within a point of the cell's right edge and does
            // not start at 0: in a cell 320 wide, x 280 and width 40 reach 320, past the 319
            // needed. At the right, a part wider than 40 is passed over. If several parts match,
            // the last one is returned.
            const bool atRight = f.x + f.w >= cell.bounds().w - 1 && f.x > 0;
            if (atRight == rightEdge && (!rightEdge || f.w <= 40))
                found = sub.get();
        }
    return found;
}

// Takes the first visible button directly inside the cell. It is looked for after the editing
// control has been tapped and the driver has gone idle, since the tap is what brings the
// confirmation up.
pf::Button* confirmationButton(pf::TableViewCell& cell)
{
    for (const auto& sub : cell.subviews())
        if (auto* b = dynamic_cast<pf::Button*>(sub.get()))
            if (!b->isHidden())
                return b;
    return nullptr;
}

// The middle is converted to the window and the window's origin is added, so 160, 100 in a window
// at 0, 20 becomes 160, 120. The view must be in a window, because the window is used without a
// check.
pg::Point middleInScreen(pf::View& view)
{
    const pg::Rect b = view.bounds();
    const pg::Point p = view.convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
    const pg::Rect w = view.window()->frame();
    return pg::Point{p.x + w.x, p.y + w.y};
}

// rfind with position 0 tests the start of the string alone, so DocumentSourceCategory_Local
// becomes Local and a name without the prefix comes back whole.
std::string shortCategory(const std::string& category)
{
    const std::string prefix = "DocumentSourceCategory_";
    return category.rfind(prefix, 0) == 0 ? category.substr(prefix.size()) : category;
}

} // namespace

void AppRunSources::printSources(DocumentSourcesViewController& sources,
                                 const std::function<void(const std::string&)>& say)
{
    pf::TableView& table = sources.tableView();
    for (int s = 0; s < table.numberOfSections(); ++s)
    {
        say("  section " + std::to_string(s) + " " + shortCategory(sources.categoryInSection(s)));
        for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
        {
            const pf::IndexPath path{s, r};
            pf::Ref<pf::TableViewCell> made;
            pf::TableViewCell* cell = table.cellForRowAtIndexPath(path);
            if (!cell)
            {
                // A row for which the table holds no cell gets one from the controller, and made
                // keeps that cell alive until its line has been said.
                made = sources.tableViewCellForRowAtIndexPath(table, path);
                cell = made.get();
            }
            std::string text = "    \"" + shell_text::utf8(cell->textLabel().text()) + "\"";
            if (!cell->imageView().image())
                text += " (no icon)";
            // In edit mode the arrow is left out and the editing marks below can follow instead.
            if (cell->accessoryType() == pf::TableViewCell::AccessoryType::DisclosureIndicator && !table.isEditing())
                text += " >";
            if (auto* c = dynamic_cast<DocumentSourceTableCell*>(cell))
                if (c->borderHighlighted())
                    text += " highlighted";
            if (table.isEditing())
            {
                switch (sources.tableViewEditingStyleForRowAtIndexPath(table, path))
                {
                case pf::TableViewCellEditingStyle::Delete: text += " [delete]"; break;
                case pf::TableViewCellEditingStyle::Insert: text += " [insert]"; break;
                default: break;
                }
                if (sources.tableViewCanMoveRowAtIndexPath(table, path))
                    text += " [move]";
            }
            say(text);
        }
    }
}

// Returns false for a command it does not know, with nothing read from the script line, and true
// once a known one has run.
bool AppRunSources::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "row-delete" || cmd == "row-insert")
    {
        DocumentSourcesViewController& sources = homeSources(line, running);
        pf::TableViewCell& cell = sourcesRow(line, sources.tableView());
        pf::View* control = cellPart(cell, false);
        if (!control)
            line.error("that row has no editing control");
        AppRunScreens::tapView(line, *control);
        pf::Driver::runUntilIdle();
        // An insert is done after the one tap; a delete needs a second tap, on the confirmation.
        if (cmd == "row-delete")
        {
            pf::Button* confirm = confirmationButton(cell);
            if (!confirm)
                line.error("that row shows no Delete confirmation");
            AppRunScreens::tapView(line, *confirm);
            pf::Driver::runUntilIdle();
        }
    }
    else if (cmd == "row-move")
    {
        DocumentSourcesViewController& sources = homeSources(line, running);
        pf::TableView& table = sources.tableView();
        pf::TableViewCell& from = sourcesRow(line, table);
        pf::View* grip = cellPart(from, true);
        if (!grip)
            line.error("that row cannot be moved");
        const pg::Point start = middleInScreen(*grip);
        pf::TableViewCell& to = sourcesRow(line, table);
        // The finger keeps the grip's x and moves in y alone. The four moves split the way evenly,
        // from 100 to 300 through 150, 200, 250 and 300, so the finger is already at the end when
        // it lifts.
        const pg::Point end{start.x, middleInScreen(to).y};
        pf::Driver::touchDown(0, start);
        for (int step = 1; step <= 4; ++step)
            pf::Driver::touchMove(0, pg::Point{start.x, start.y + (end.y - start.y) * step / 4});
        pf::Driver::touchUp(0, end);
        pf::Driver::runUntilIdle();
    }
    else if (cmd == "attachments-account")
    {
        const int what = line.choice("attachments account command", {"create", "done", "cancel"});
        RootNavigationController* root = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
        if (!root)
            line.error("the screens need a running application (launch first)");
        // Creating needs the home screen with nothing modal over it, which homeSources checks,
        // while done and cancel need the editor itself to be the modal screen.
        if (what == 0)
            homeSources(line, running).createAttachmentsAccount();
        else
        {
            auto* editor = dynamic_cast<EditAttachmentsAccountController*>(root->modalViewController());
            if (!editor)
                line.error("the mail-attachments account's editor is not open");
            if (what == 1)
                editor->complete();
            else
                editor->cancel();
        }
        pf::Driver::runUntilIdle();
    }
    else
        return false;
    return true;
}

} // namespace zelvane
