#pragma once
#include <functional>
#include <string>

#include "platform/graphics/PgTypes.h"

namespace pf {
class View;
}

namespace zelvane {

struct ScriptLine;

// The home and settings screens' commands of app-run. Each acts as a
// finger would (a tap at the control's middle) and then runs the main loop
// until it waits:
//   toolbar N                the shared toolbar's N-th button (0 new
//                            document, 1 Wi-Fi transfers, 2 settings, 3 help)
//   row SECTION ROW          a row of the table on top
//   switch SECTION ROW       the switch in that row
//   field SECTION ROW        the text field in that row (it takes the keys)
//   nav-button left|right    a button of the navigation bar on top
//   info                     the information button of the screen on top
//   clear-cache              the file-cache screen's clear button
//   pick ROW                 a row of the size picker
//   screen                   prints the screen on top: its title, each
//                            section (header, rows, footer) with the cells'
//                            labels, values, switches and marks, the Done
//                            button, and on the home screen the toolbar,
//                            the status bar and the list's frame
// A secure field prints as "(secure)", never its text.
class AppRunScreens
{
public:
    // A finger's tap at a point of the view (its middle without one).
    static void tapView(ScriptLine& line, pf::View& view);
    static void tapView(ScriptLine& line, pf::View& view, pg::Point pointInView);
    explicit AppRunScreens(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    // Runs the command when it is one of these (true).
    bool command(const std::string& cmd, ScriptLine& line, bool running);

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
