#pragma once
#include <functional>
#include <string>

class FileDetailsViewController;
class FileListViewController;
class SelectFolderViewController;

namespace zelvane {

struct ScriptLine;

// The commands of app-run that manage files, each a finger's tap or key
// where the screen has a control for it:
//   rename "NAME"           on the details screen: the rename button, the
//                           name field emptied, NAME typed and Return
//                           ("/" refused as typed; the screen's questions
//                           and alerts are answered with press)
//   multi copy|delete|send  the list's toolbar button of the operation
//   multi pick N...         taps rows N... while picking
//   commit                  the operation's button (delete: its sheet)
//   stack cancel            the shell cancels the current operation
//   choose-folder REPO PATH on the folder chooser shown: the sources, then
//                           each folder of PATH opened in turn
//   chooser add-folder "NAME"  its Add Folder button, NAME typed, Return
//   chooser cancel|choose   its Cancel or Choose button
//   chooser show            only the line below (at the root, a line per
//                           source with whether it can be opened)
// each chooser line followed by `chooser choose "TITLE" enabled=0|1
// add-folder=0|1` (or `chooser gone`)
// each multi line followed by `toolbar "TITLE" enabled|disabled` (or
// `toolbar normal` once the mode has been left)
// and what `screen` prints of the details screen (printDetails).
class AppRunFileOps
{
public:
    explicit AppRunFileOps(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    // Runs the command when it is one of these (true).
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The five rows with their texts, whether the name field and the
    // rename button take input, the field's editing and the right button.
    static void printDetails(FileDetailsViewController& details, const std::function<void(const std::string&)>& say);

    static SelectFolderViewController* shownChooser();
    static void printChooser(SelectFolderViewController& chooser, const std::function<void(const std::string&)>& say);
    // Opens the folder in the chooser from its sources, folder by folder.
    static void chooseFolder(ScriptLine& line, SelectFolderViewController& chooser, const std::string& repo,
                             const std::string& path);
    static void printToolbar(FileListViewController& list, const std::function<void(const std::string&)>& say);

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
