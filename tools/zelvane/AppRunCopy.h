#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

struct ScriptLine;

// The copy and move commands of app-run (items and folders as REPO:PATH,
// "local" being the documents folder):
//   copy ITEM... to FOLDER     copies or moves the items into the folder
//   move ITEM... to FOLDER     (the repositories decide which)
//   pause | resume | continue  the running operation
//   stop                       cancels it from outside (a question on
//                              screen is answered with Stop)
//   lock-file PATH | unlock-file PATH
//                              a WebDAV client's lock on a file of the root
//   activity show|after SECONDS|dismiss
//                              the activity panel; prints its state
// Each report of the custodian is one line: "copy begin", "copy will ITEM
// TEXT", "copy progress F", "copy did ITEM DEST replacing=0|1", "copy
// failed ITEM DOMAIN CODE REASON", "copy finished", "copy cancelled".
// Questions show as "alert:" lines, answered with press.
class AppRunCopy
{
public:
    AppRunCopy(std::string home, std::function<void(const std::string&)> say);
    ~AppRunCopy();
    AppRunCopy(const AppRunCopy&) = delete;
    AppRunCopy& operator=(const AppRunCopy&) = delete;

    // Runs the command when it is one of these (true).
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: the operation goes with it, without reports.
    void processEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
