#pragma once
#include <functional>
#include <string>

class ScribentViewController;

namespace zelvane {

struct ScriptLine;

// The word-processor screen's commands of app-run (the open viewer must be
// the word-processor screen):
//   wp state                prints dirty 0|1, the selection, the zoom, the
//                           number of characters and the font at the
//                           selection (its name and twentieths of a point)
//   wp text                 prints the main text (paragraphs as lines)
//   wp save                 saves to the save path as the shell's save does
//   wp autosave-tick        the clock to the autosave timer's fire date
//   wp export PATH UTI      exports the document in the type to the path
//                           (inside the application root)
//   wp back                 the back button of the screen
//   wp bold A B             characters A up to B made bold (or not again),
//                           one operation of the screen behind its overlay
//   wp command ID           fires the command (its state printed first)
//   wp commands             prints every command: id, state, caption, members
//   wp find open|search TEXT|next|prev|close|field   the find bar
//   wp panel align|font|colour|highlight|state       opens a panel (state:
//                           the panels shown, the state stack, the text
//                           view's height and the caret paragraph)
//   wp align left|centre|right|N   the alignment panel's block dropped
//   wp indent first+|first-|para+|para-   the alignment panel's steppers
//   wp swatch N|auto        a pick in the colour picker shown
//   wp font "NAME" PT       the font picker's wheels turned
//   wp preview              the print preview
//   wp pick-image NAME      the picture insertion: the photo picker opened
//                           and the row of the named picture tapped
//   wp toolbox open|done|page N|full|state   the phone's toolbox
//   wp toolbox highlight [CELL]   the font page's highlight grid opened: its
//                           mode and marked cell; CELL then picked
// While it lives, the screen prints overlay on|off, command failed, save PATH status=0|1|2 type=UTI,
// export PATH status=S type=UTI and alert "TITLE" "MESSAGE". Loads, saves
// and exports of the screen end before the next line runs (settle).
class AppRunWordProcessor
{
public:
    explicit AppRunWordProcessor(std::function<void(const std::string&)> say);
    ~AppRunWordProcessor();
    AppRunWordProcessor(const AppRunWordProcessor&) = delete;
    AppRunWordProcessor& operator=(const AppRunWordProcessor&) = delete;
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // Runs the main loop until the word-processor screens' work has ended.
    static void settle();

private:
    bool panelCommand(int what, ScribentViewController& screen, ScriptLine& line);
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
