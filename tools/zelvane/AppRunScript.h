#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

// Runs the suite's application headless on the virtual clock from a script:
// the platform's input commands (tap, drag, pinch, touch
// down|move|up|cancel FINGER X Y, key, type, tick, app ..., rotate, print log|tree) and the shell's (launch [URL], url URL, kill,
// press "BUTTON", status-bar HEIGHT, snapshot NAME, defaults [KEY],
// set-default KEY yes|no|N|"TEXT"|bytes N, ls PATH,
// set-version V, set-system-version V, write PATH "TEXT", network wifi
// ADDRESS|lan|none, passcode "CODE") and the document custody's (remote,
// fail, download, cache: AppRunCustody.h) and the root navigation's (list,
// open, next, prev, close, viewer edit, save-as, cancel, new-document,
// add-folder, mail: AppRunNavigation.h), the spreadsheet screen's (sheet
// ...: AppRunSheet.h) and the file browser's models (items, dir, disk,
// valid-name, size-text, iso-date: AppRunBrowser.h). Workbooks open in the spreadsheet screen; with
// standInViewers every editor is the shell's stand-in viewer; with tablet the
// workbooks open in the tablet's spreadsheet screen (TabulorViewController,
// registered for the spreadsheet types in place of the phone's class). The
// platform's input commands include shake (the device's shake gesture). The application root is the folder
// given (ZELVANE_HOME); snapshots go into the output folder. Every line of
// the log is handed to the sink as it is made. A bad line throws
// UiScriptError (the lines before it have run).
class AppRunScript
{
public:
    AppRunScript(std::string home, std::string outFolder, std::function<void(const std::string&)> sink,
                 bool standInViewers = false, bool tablet = false);
    ~AppRunScript();
    AppRunScript(const AppRunScript&) = delete;
    AppRunScript& operator=(const AppRunScript&) = delete;
    void run(const std::string& script);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
