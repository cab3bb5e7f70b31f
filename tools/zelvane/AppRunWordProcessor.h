#pragma once
#include <functional>
#include <string>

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
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
