#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/PfObject.h"

namespace pf {
class View;
} // namespace pf
class ToolboxMainView;

namespace zelvane {

struct ScriptLine;

// The toolbox's font and shape pages in a UI script, with recording owners:
// `kit owner font name "NAME" size V bold B italic I underline U color
// C|none [highlight C|none] [modes F H]` and `kit owner shape color C|none`
// set the owner that the next font or shape page gets (a highlight colour
// makes an owner that supports highlighting; modes answer the colour grid
// modes). The words `font` and `shape` among the pages of `kit toolbox on`
// make those pages (with no owner when none was set). Every call a page
// makes on its owner goes to the log, with what a setter was given.
class ScriptFontPages
{
public:
    using Log = std::function<void(const std::string&)>;
    ScriptFontPages(ScriptLine& line, Log log);
    ~ScriptFontPages();
    ScriptFontPages(const ScriptFontPages&) = delete;
    ScriptFontPages& operator=(const ScriptFontPages&) = delete;

    // `kit owner ...` (after the word owner).
    void owner();
    // The page for a word of `kit toolbox on ... pages`; null for a word
    // that names none.
    pf::Ref<pf::View> makePage(const std::string& word);
    // The open colour grid's selected cell and its selection layers as shown
    // now (frame, swatch with its opacity, and the sliding-out swatches), as
    // one log line; an error line when no grid is open.
    void describeSelectionLayers(ToolboxMainView* toolbox, const std::string& name);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
