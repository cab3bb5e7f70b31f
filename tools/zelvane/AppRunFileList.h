#pragma once
#include <functional>
#include <string>

class FileListViewController;

namespace zelvane {

struct ScriptLine;

// The file list screen's commands of app-run, each a finger's tap where
// the screen has a control for it:
//   add-folder ["NAME"]     the toolbar's Add Folder button, then NAME typed
//                           into the placeholder row and Return (without a
//                           name the row stays open for type, key, back)
//   new-document            the toolbar's New Document button (the
//                           navigation's own command at the root)
//   accessory N             the detail button of row N
//   refresh                 the list on top loads its folder again
//   operation cancel        the shell cancels the current long operation
//                           ("operation: cancel completed" when it has ended)
// and what `screen` prints of the list on top (printScreen).
class AppRunFileList
{
public:
    explicit AppRunFileList(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    // Runs the command when it is one of the list's (true).
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // One line per row (name, date, size, accessory, mark, grey), the
    // placeholder row's field, then the shared toolbar's buttons with
    // their enabled flags and the right button of the navigation bar.
    static void printScreen(FileListViewController& list, const std::function<void(const std::string&)>& say);

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
