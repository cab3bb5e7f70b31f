#pragma once
#include <functional>
#include <string>

namespace zelvane {

struct ScriptLine;

// The root navigation's commands of app-run:
//   list REPO FOLDER        pushes the file list of the folder
//   repository REPO         pushes the list of the repository's root
//   details N               the details of the N-th item of the list on top
//   attachments             pushes the attachments list
//   back                    one level back (from a list or details)
//   open N                  opens the N-th item (from 0) of the list on top
//   next, prev              the viewer asks for the next or previous file
//   close                   the viewer asks to close
//   viewer edit             the viewer's document changes
//   viewer load|loaded      the viewer's long load starts or ends
//   save-as REPO FOLDER NAME  answers the Save As screen
//   cancel                  the progress dialog's cancel button
//   new-document            the new-document sheet for Documents at the root
//                           (on a file list, its toolbar button: AppRunFileList)
//   mail ok|fail|cancel     a mail sender's reports
// The navigation prints its own lines (push, present, reload, slide-out,
// sheet, progress, progress-hide, restore, sound).
class AppRunNavigation
{
public:
    explicit AppRunNavigation(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    // Runs the command when it is one of the navigation's (true).
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: the shared progress dialog goes with it.
    void processEnded();

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
