#pragma once
#include <functional>
#include <string>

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
// Loads, saves and edits of the screen end before the next line runs
// (settle).
class AppRunSheet
{
public:
    explicit AppRunSheet(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // Runs the main loop until the spreadsheet screens' work has ended.
    static void settle();

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
