#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace ORX {
namespace TB_App {
class TabulorDocument;
}
} // namespace ORX

namespace zelvane {

// A line of a sheet-edit script that cannot be run: its number (from 1)
// and why.
struct SheetEditError : std::runtime_error
{
    SheetEditError(int lineNumber, const std::string& message) : std::runtime_error(message), line(lineNumber) {}
    int line;
};

// Runs a sheet-edit script on a loaded workbook through the spreadsheet
// editor's controller, as the screen drives it, one command a line ('#'
// starts a comment line). Cells are named A1 to IV65536; a RANGE is a cell,
// CELL:CELL, COL:COL (whole columns), ROW:ROW (whole rows) or "all".
//   select RANGE        the selection         active CELL   the active cell
//   type TEXT           into the active cell (\n a line feed, \\ a
//                       backslash); a refused text prints the refusal
//   insert-rows before|after   insert-cols before|after
//   delete-rows   delete-cols  on the selection, when the command is enabled
//                       (else "command N is disabled" is printed)
//   undo   redo
//   find TEXT   find-next   find-prev   "found CELL" (the active cell and
//                       the selection move there) or "not found"
//   col-width COL TWIPS   row-height ROW TWIPS
//   font NAME TWIPS (NAME "" or TWIPS 0 keep that part)   bold   italic
//   font-color RRGGBB|auto   fill RRGGBB|none
//   align H V wrap|nowrap   H: general left center right justify fill
//                       center-across distributed; V: bottom center top
//                       justify distributed
//   number-format CODE   clear formats|contents|all
//   sheet add NAME | remove N | move A B | rename N NAME | activate N
//   state               active cell, selection, dirty flag, undo and redo,
//                       the eight command states
//   cells [RANGE]       drawing records (default: the used area; a range
//                       of more than 65,536 cells is cut to it)
//   border get          the border panel's five entries for the selection:
//                       "border ENTRY style S width W colour RRGGBB"
//   border set ENTRY=STYLE ...   ENTRY inner top bottom left right, STYLE
//                       0 to 13; one undoable step
//   copy   cut   paste  the clipboard operations (a refused paste prints
//                       alert "TITLE" "MESSAGE")
//   clipboard           the stored clipboard: its size, start, stored rows
//                       and columns, the pasteboard's text, each cell's
//                       text and formula length ("clipboard none" without)
//   pasteboard TEXT     another program's plain text on the pasteboard
//                       (escapes as for type); the marker goes
//   trace on|off        prints every container and sheet-view call with
//                       the thread it ran on and where it came from
//   queue on|off        the following edits run on a serial operation
//                       queue, as the screen runs them
// Every line is checked before any runs; the first bad line throws
// SheetEditError (also one that fails while running: the lines before it
// have been applied). print receives each output line without its newline.
void runSheetEditScript(ORX::TB_App::TabulorDocument& document, const std::string& script,
                        const std::function<void(const std::string&)>& print);

} // namespace zelvane
