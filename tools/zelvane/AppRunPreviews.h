#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

struct ScriptLine;

// The preview commands of app-run (REPO a repository's short name or
// identifier, FOLDER a URI):
//   previews REPO FOLDER      the preview of each file of the folder, in
//                             name order, through the shared provider: a
//                             line "preview NAME cache miss|hit dirty=0|1"
//                             and then "preview NAME WxH", "preview NAME
//                             failed DOMAIN CODE "REASON"" or "preview NAME
//                             cancelled"; "preview NAME none" for a type no
//                             handler serves
//   preview-cancel N          the next previews cancels its N-th request
//                             (from 0) as soon as all are made
//   cache-limits HIGH LOW MAX the limits of the shared cache, before it is
//                             made ("cache-limits: ..." otherwise)
//   crash-next                the next handler call ends the process as a
//                             crash would ("process: crashed")
class AppRunPreviews
{
public:
    AppRunPreviews(std::function<void(const std::string&)> say, std::function<void()> crashed);
    ~AppRunPreviews();
    AppRunPreviews(const AppRunPreviews&) = delete;
    AppRunPreviews& operator=(const AppRunPreviews&) = delete;

    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: reports still under way are not printed.
    void processEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
