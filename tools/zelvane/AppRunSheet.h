#pragma once
#include <functional>
#include <string>

class TabulorViewController;
namespace pf {
class View;
}

namespace zelvane {

struct ScriptLine;

// The spreadsheet viewer's commands of app-run (the open viewer must be the
// spreadsheet screen):
//   sheet state             prints the active sheet, zoom, offset, active
//                           cell, selection and the dirty flags
//   sheet set CELL "TEXT"   stores the text in the cell (an edit of the
//                           screen's serial queue)
//   sheet select RANGE      selects the range, its top-left cell active
//   sheet offset X Y        scrolls the sheet to the offset (points)
//   sheet width COL [TWIPS] sets the column's width (an edit of the queue),
//                           or prints it
//   sheet probe X Y         prints the screen's pixel at the point (RRGGBB)
//   sheet cell CELL         prints the cell's editing text
//   sheet where CELL        prints where the cell's middle is on the screen
//   sheet menu              shows the edit menu over the selection
//   sheet done              the screen's Done: stores the formula bar's or
//                           the in-place editor's text
//   menu ITEM               taps the item of the edit menu on the screen
//                           (Cut, Copy, Paste)
//   sheet autosave-tick     the clock to the autosave timer's fire date
//   sheet back              the back button of the screen
//   sheet find "TEXT"       the find bar's search (the bar shown first)
//   sheet find-next|find-prev   the find bar's arrows (or commands 42, 43)
//   sheet hold [written]|release   loads, saves and operations that start
//                           while the hold is on wait at their first step
//                           (the progress dialog or the overlay up), with
//                           written a save waits once its file is written,
//                           until the release or their cancel
//   sheet swatch N|auto     taps a swatch (from 0) or the automatic bar of the
//                           colour dialog shown
//   sheet sheets            prints sheets [NAMES] active=N
//   sheet dialog edit|done-editing|cancel   the worksheet dialog's buttons
//   sheet pick ROW [add]    a tap on the dialog's row (add: the add row)
//   sheet type-name "TEXT"  confirms the typed worksheet name
//   sheet drag-row F T      moves the dialog's row F to T
//   sheet delete-row R      deletes the dialog's row R
//   sheet place H V         the alignment panel's sample dropped at H
//                           left|centre|right|general, V top|centre|bottom
//   sheet wrap on|off       the alignment panel's wrap switch
//   sheet chooser           prints the number-format chooser's level
//   sheet pick ROW [info], sheet wheel ROW, sheet toggle ROW, sheet dialog
//   cancel|done|back        the number-format chooser's rows, wheel,
//                           switches and buttons (each printing its level)
//   sheet toolbox open|close   the phone's toolbox (command 2) or its closing
//   sheet page font|align|border|cell   the toolbox page shown
//   sheet border POS STYLE RRGGBB   a border of the selection through the
//                           border page (0 left, 1 right, 2 top, 3 bottom,
//                           4 inside), printing borders RANGE [POS STYLE
//                           RRGGBB...]
//   sheet font "NAME" SIZE  the font page's name and size (twentieths)
//   sheet frame grid|toolbar   prints frame PART X Y W H [hidden]
//   sheet keyboard show|hide   the formula bar's editing with its keyboard
//   sheet place, sheet wrap on the toolbox's alignment page too
//   sheet export PATH UTI   exports the workbook in the type to the path
//                           (inside the application root)
//   command ID              fires a command of the screen's table (2-9,
//                           20-29, 41-43, 51-54, 61-62, 71-74, 81-82),
//                           printing command ID state=1|3 first (a
//                           disabled command, 3, does nothing)
// While it lives, editing prints edit-begin CELL, edit-commit CELL "TEXT"
// ok|refused, bar "TEXT" editing=0|1 and hint "TEXT"; the screen prints
// save PATH status=0|1|2 type=UTI, export PATH status=S type=UTI, overlay
// on|off, find: CELL and alert "TITLE" "MESSAGE"; sheet menu and menu ITEM
// print the menu's items as menu [ITEMS].
// Loads, saves and edits of the screen end before the next line runs
// (settle).
class AppRunSheet
{
public:
    explicit AppRunSheet(std::function<void(const std::string&)> say);
    ~AppRunSheet();
    AppRunSheet(const AppRunSheet&) = delete;
    AppRunSheet& operator=(const AppRunSheet&) = delete;
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // Runs the main loop until the spreadsheet screens' work has ended.
    static void settle();

private:
    // Prints the level of the insert-function browser on screen.
    void sayFunctionBrowser(::TabulorViewController& screen);
    // The phone toolbox's commands (toolbox, page, border, font, frame).
    bool toolboxCommand(int what, ScriptLine& line, bool running);
    // The toolbox page shown (null when no toolbox is shown).
    static pf::View* shownToolboxPage(::TabulorViewController& screen);
    // Prints the level of the number-format chooser on screen.
    void sayNumberFormatChooser(::TabulorViewController& screen);

    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
