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

// The toolbox's paragraph, alignment, border and arrangement pages in a UI
// script, with recording owners, one of each kind, made by the first `kit
// owner KIND ...` and updated by the later ones (a page made before its
// kind's owner has none):
//   kit owner paragraph h H [v V] [vertical yes|no] [bullets N]
//       [setters both|alignments|horizontal|none]
//   kit owner alignment h H v V wrap yes|no
//   kit owner border rows yes|no columns yes|no edges S S S S [inside S]
//       (or `border none`: the owner answers nothing for the borders)
//   kit owner arrangement count N z Z
// The words `paragraph [extended]`, `alignment`, `border` and `arrangement`
// among the pages of `kit toolbox on` make those pages. Every call a page
// makes on its owner that changes something goes to the log, with the
// dictionary or value it was given; the owners keep their answers (a page
// shows a change at the next selection change).
class ScriptParagraphPages
{
public:
    using Log = std::function<void(const std::string&)>;
    ScriptParagraphPages(ScriptLine& line, Log log);
    ~ScriptParagraphPages();
    ScriptParagraphPages(const ScriptParagraphPages&) = delete;
    ScriptParagraphPages& operator=(const ScriptParagraphPages&) = delete;

    // Whether `kit owner KIND` names one of the kinds here.
    static bool handlesOwner(const std::string& kind);
    // `kit owner ...` (after the word owner).
    void owner();
    // The page for a word of `kit toolbox on ... pages` (reading `extended`
    // after paragraph); null for a word that names none.
    pf::Ref<pf::View> makePage(const std::string& word);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
