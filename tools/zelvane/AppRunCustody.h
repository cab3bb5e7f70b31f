#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

struct ScriptLine;

// The document custody's commands of app-run:
//   remote NAME DIR            a storage service NAME served from DIR (inside
//                              the application root)
//   fail NAME DOMAIN CODE [TIMES]|off
//                              the next TIMES requests of NAME (every later
//                              one without TIMES) fail so, or none
//   delay NAME SECONDS         NAME's requests end after that long (virtual
//                              clock: tick)
//   download REPO PATH         fetches the item into the cache, reporting
//                              each event on a line of its own
//   download cancel|abort      cancels through the operations stack (its
//                              closure reported) or aborts the download
//   cache list|size|purge|prune BYTES|zip DIR
//   warden open REPO PATH      custody of an item (a remote one is fetched)
//   warden url PATH            custody of a file of Documents by its URL
//   warden new UTI REPO FOLDER custody of a new document of the type
//   warden write-save TEXT     what a viewer writes at the autosave path
//   warden save | save-in REPO FOLDER NAME | cancel | abort
//   warden state TEXT|none|bytes N   the viewer's state
//   warden restore-info        prints the restore information and keeps it
//                              in the root (restore-info.zva, the settings'
//                              format) for warden rebuild
//   warden rebuild | release | paths
// Every report of the warden is a line "warden EVENT ...".
// Paths printed are relative to the application root.
class AppRunCustody
{
public:
    AppRunCustody(std::string home, std::function<void(const std::string&)> say);
    ~AppRunCustody();
    AppRunCustody(const AppRunCustody&) = delete;
    AppRunCustody& operator=(const AppRunCustody&) = delete;

    // Runs the command when it is one of the custody's (true); running says
    // whether the application runs.
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: downloads and the cache go with it.
    void processEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
