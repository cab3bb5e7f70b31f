#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class View;
class Window;
} // namespace pf

namespace zelvane {

struct ScriptLine;

// The controls of a UI script: the views its creation commands make
// (button, textfield, switch, slider, segmented, searchbar, progress,
// spinner, toolbar, navbar, scroll), their options, and the commands of alerts,
// action sheets, the edit menu and undo. Every action a control sends, the
// panels' and the navigation bars' delegate calls, the menu's and the undo
// manager's notifications go to the log.
class ScriptControls
{
public:
    using Log = std::function<void(const std::string&)>;
    ScriptControls(ScriptLine& line, Log log);
    ~ScriptControls();
    ScriptControls(const ScriptControls&) = delete;
    ScriptControls& operator=(const ScriptControls&) = delete;

    // The scene's window: it performs undo and redo with the scene's undo
    // manager and any custom edit-menu action (logged), and passes the edit
    // shortcuts along.
    pf::Ref<pf::Window> makeWindow(const pg::Rect& frame);
    // Makes the view a creation command names (its kind-only words, such as
    // `type`, read here); null when the command makes no control.
    pf::Ref<pf::View> make(const std::string& kind, const std::string& id, const pg::Rect& frame);
    // One option of a control made here; false when the word is none.
    bool option(const std::string& word, pf::View& view);
    // alert, sheet, menu and undo; false for other commands.
    bool command(const std::string& cmd);
    // print offset|zoom ID; false for other things to print.
    bool print(const std::string& what, pf::View& view, std::string& out);
    // Gives the view of an id (it fails the line for an unknown one).
    void setViewFinder(std::function<pf::View&(const std::string&)> viewOf);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
