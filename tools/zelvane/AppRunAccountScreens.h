#pragma once
#include <functional>
#include <memory>
#include <string>

namespace pf {
class ViewController;
}

namespace zelvane {

struct ScriptLine;

// The account set-up screens' commands of app-run (the landed screen, row,
// field, type and nav-button reach them too):
//   accounts add | edit N | cancel | learn-more
//                                    opens the new-account dialog (or the
//                                    editor of account N over it); cancel
//                                    cancels the current operation through
//                                    the operations stack; learn-more taps
//                                    the editor's learn-more button. The run stores
//                                    what the dialog accepts: "accounts:
//                                    added I ID", "accounts: saved I ID" or
//                                    "accounts: no account"
//   help [TOPIC] | help back | help forward
//                                    the application's help action (at the
//                                    topic), or a tap on the help browser's
//                                    back or forward button
//   help-link URL                    a tap on that link of the shown page
//   tokens add TEXT | tap N | delete | list
//                                    a token cell (shown on a screen of its
//                                    own on first use): the text typed and
//                                    Return, a tap on token N, the delete
//                                    key, or the tokens with their frames
// Lines: "help: URL", "help page NAME", "help closed", "validate ok|failed
// DOMAIN CODE", "cell-height H"; secure fields print "(secure, set)".
class AppRunAccountScreens
{
public:
    explicit AppRunAccountScreens(std::function<void(const std::string&)> say);
    ~AppRunAccountScreens();
    AppRunAccountScreens(const AppRunAccountScreens&) = delete;
    AppRunAccountScreens& operator=(const AppRunAccountScreens&) = delete;

    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: the screens it showed go.
    void processEnded();
    // Waits until every account check's answer has reached the main thread.
    static void settle();
    // The screen command's lines for these screens (false for another).
    static bool printScreen(pf::ViewController& controller, const std::function<void(const std::string&)>& say);
    // The controller whose table and bar the landed commands use.
    static pf::ViewController* innerController(pf::ViewController* controller);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
