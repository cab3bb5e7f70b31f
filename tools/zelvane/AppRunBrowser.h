#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

struct ScriptLine;

// The file browser's model commands of app-run (REPO is a repository's
// identifier, "local" for the documents folder; FOLDER a URI, "/" the root):
//   items REPO FOLDER           one line per item of the folder: name,
//                               extension, category, icons, size text, kind,
//                               viewable, dates in the short styles
//   dir REPO FOLDER open|refresh|cancel|show|release
//                               the folder's directory view item: open makes
//                               (or finds) it and watches it; refresh asks
//                               for a listing ("dir FOLDER refresh
//                               completed|failed DOMAIN CODE|cancelled"),
//                               cancel cancels the last refresh request,
//                               show lists what it holds, release lets it go
//   disk mkdir PATH | rm PATH | mv FROM TO | touch PATH SECONDS
//                               changes of the application root made as
//                               another program would (touch sets the
//                               modification date, seconds since 1970)
//   valid-name "TEXT"           the name rule's answer
//   size-text BYTES             the size as the lists show it
//   iso-date "TEXT"             the ISO 8601 text read, in seconds and in the
//                               short styles
// The observers of an open directory print "dir FOLDER removed {NAMES}
// inserted {NAMES}", "dir FOLDER exists=0" and "dir FOLDER refreshing=1|0".
class AppRunBrowser
{
public:
    AppRunBrowser(std::string home, std::function<void(const std::string&)> say);
    ~AppRunBrowser();
    AppRunBrowser(const AppRunBrowser&) = delete;
    AppRunBrowser& operator=(const AppRunBrowser&) = delete;

    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: its directories go without reports.
    void processEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
