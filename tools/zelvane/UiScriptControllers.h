#pragma once
#include <functional>
#include <memory>
#include <string>

namespace pf {
class View;
class Window;
} // namespace pf

namespace zelvane {

struct ScriptLine;

// The view controllers of a UI script:
//   controller ID [type plain|table] [title "..."] [rows N] [bg C]
//          [style fullscreen|pagesheet|formsheet] [transition cover|dissolve|flip]
//          [rotates all|portrait|landscape|upright] [window]
//          (window: the window's root; rotates: the orientations it allows)
//   nav ID root CONTROLLER [title "..."] [navbar yes|no] [toolbar yes|no] [window]
//   push NAV CONTROLLER [animated]        pop NAV [to CONTROLLER] [animated]
//   poptoroot NAV [animated]
//   present PRESENTER CONTROLLER [animated]     dismiss CONTROLLER [animated]
//   rotate left|right|portrait|upsidedown|landscapeleft|landscaperight|
//          faceup|facedown         (the device turns; left and right by a
//          quarter turn)
//   print controllers
// A controller's id names its view too (loaded on first use), so views go
// `in` it. Their hooks, the navigation delegate's calls and memory warnings
// go to the log; a push, pop, presentation or dismissal the platform
// refuses fails the line with the platform's reason.
class ScriptControllers
{
public:
    using Log = std::function<void(const std::string&)>;
    ScriptControllers(ScriptLine& line, Log log);
    ~ScriptControllers();
    ScriptControllers(const ScriptControllers&) = delete;
    ScriptControllers& operator=(const ScriptControllers&) = delete;

    void setWindow(pf::Window* window);
    // Runs a controller command; false for other commands.
    bool command(const std::string& cmd);
    // print controllers; false for other things to print.
    bool print(const std::string& what, std::string& out);
    bool hasController(const std::string& id) const;
    // The view of a controller (loading it); null for an unknown id.
    pf::View* viewOf(const std::string& id);
    // Lets the scene check ids against its views.
    void setIdTaken(std::function<bool(const std::string&)> taken);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
