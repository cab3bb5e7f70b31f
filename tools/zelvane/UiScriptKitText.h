#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/PfObject.h"

namespace pf {
class View;
} // namespace pf

namespace zelvane {

struct ScriptLine;

// The kit's text commands of a UI script (after the words `kit clip` or
// `kit loupe`):
//   kit clip save "TEXT" [char START COUNT KEY=VALUE...] [para START COUNT KEY=VALUE...]
//   kit clip load
//   kit loupe caret|selection VIEW X Y [angle A] [date YYYY-MM-DD]
//   kit loupe move X Y
//   kit loupe hide
//   kit clipview ID frame X Y W H "TEXT" (made as views are)
// A copy saves the rich text as the editors do (board file and pasteboard);
// a load logs what a paste would insert. The loupe shows VIEW's layer about
// the point (X, Y) of VIEW; one loupe at a time.
class ScriptKitText
{
public:
    using Log = std::function<void(const std::string&)>;
    using ViewOf = std::function<pf::View&(const std::string&)>;
    ScriptKitText(ScriptLine& line, Log log);
    ~ScriptKitText();
    ScriptKitText(const ScriptKitText&) = delete;
    ScriptKitText& operator=(const ScriptKitText&) = delete;

    void clip();
    void loupe(const ViewOf& viewOf);
    // `kit clipview ID ... frame ... "TEXT"`: a view that copies its text
    // and pastes, when it is the first responder, through the clipboard,
    // logging as `kit clip save` and `kit clip load` do.
    pf::Ref<pf::View> makeClipView();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
