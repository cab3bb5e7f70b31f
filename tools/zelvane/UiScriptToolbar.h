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

// The kit's command model and toolbar in a UI script: `kit command ID TYPE
// "CAPTION" X Y [member ID...] [state N]` adds a command to the script's
// list (TYPE plain, toggle, group or exclusive; X Y its icon cell; members
// must be in the list already), `kit icons PNG W H` gives the list its
// icons (cells of W x H points), and `kit toolbar ID [in VIEW] frame X Y W H
// items ID... [vertical ID...]` makes a toolbar whose popups open over its
// superview. `kit toolbox on TOOLBAR pages "TITLE:HEIGHT"...` slides the
// toolbar into a toolbox of test pages (plain views of those heights),
// `kit toolbox hide TOOLBAR [now]` back, `kit toolbox page TOOLBAR N` shows
// a page, `kit fullsize TOOLBAR HEIGHT` opens a full-size test item and
// `kit fullsize close TOOLBAR [now]` closes it. Among the pages, the words
// `font` and `shape` make the real pages with the owners of `kit owner`
// (UiScriptFontPages.h), as `paragraph [extended]`, `alignment`, `border`
// and `arrangement` do (UiScriptParagraphPages.h). `kit selection TOOLBAR [text yes|no] [fill yes|no]`
// sets what the pages are told of the document's selection (both at first)
// and tells them; `kit selectionlayers TOOLBAR` logs the open colour grid's
// selection layers. Every firing (with its sender), state change, switch
// step and toolbox delegate call goes to the log.
class ScriptToolbar
{
public:
    using Log = std::function<void(const std::string&)>;
    ScriptToolbar(ScriptLine& line, Log log);
    ~ScriptToolbar();
    ScriptToolbar(const ScriptToolbar&) = delete;
    ScriptToolbar& operator=(const ScriptToolbar&) = delete;

    // Whether `kit WORD` is one of the commands here.
    static bool handles(const std::string& word);
    using ViewOf = std::function<pf::View&(const std::string&)>;
    void command(const std::string& word, const ViewOf& viewOf);
    // The toolbar of `kit toolbar`, reading its items.
    pf::Ref<pf::View> makeToolbar(const pg::Rect& frame);
    // `kit sticky ID ... count N [on I]...`: a row of N test toggles (the
    // given ones on), whose notices go to the log; `kit colorcontrol ID ...
    // count N [colour I #RRGGBB|none]...`: N tinted test segments.
    pf::Ref<pf::View> makeSticky();
    pf::Ref<pf::View> makeColorControl();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
