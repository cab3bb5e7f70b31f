#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class View;
} // namespace pf

namespace zelvane {

struct ScriptLine;

// The shared document kit in a UI script: views that draw each drawing
// helper and show the alert panel, spinner, progress panel and bar and
// scroll indicators (made as views are: `kit KIND ID ... frame ...`), and
// the kit's alerts, action sheets, hint bubbles, busy overlay and drag and
// drop (`kit COMMAND ...`). Every delegate, target, observer and
// notification call they make goes to the log.
class ScriptKit
{
public:
    using Log = std::function<void(const std::string&)>;
    using ViewOf = std::function<pf::View&(const std::string&)>;
    ScriptKit(ScriptLine& line, Log log);
    ~ScriptKit();
    ScriptKit(const ScriptKit&) = delete;
    ScriptKit& operator=(const ScriptKit&) = delete;

    // Whether `kit WORD` makes a view.
    static bool isMaking(const std::string& word);
    // Makes the view of `kit KIND` (reading the kind's own words).
    pf::Ref<pf::View> make(const std::string& kind, const pg::Rect& frame);
    // One option of a view made here; false when the word is none.
    bool option(const std::string& word, pf::View& view);
    // How options find the views that they name.
    void setViewFinder(ViewOf viewOf);
    // The other `kit` commands (after the word kit).
    void command(const ViewOf& viewOf);

    struct Impl;

private:
    pf::Ref<pf::View> makeView(const std::string& kind, const pg::Rect& frame);
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
