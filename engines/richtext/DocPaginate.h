#pragma once
// The headless layout of a loaded document, shared by the host verb, the
// tests and the fuzz target: the main text laid out at a scale with the fonts
// given, on pages (print layout) or as one column, listed page by page and
// line by line.
#include <string>
#include <vector>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
namespace RTEngine {

class ZV_FontFactory;
class ZV_iTwipsPixelsMapper;

struct DocPaginateLine
{
    int first;
    int length;
    int top;
    // The line's characters as UTF-8, control characters as in the text.
    std::string text;
};

struct DocPaginatePage
{
    int first;
    std::string number;
    int type;
    unsigned section;
    std::vector<DocPaginateLine> lines;
    // A page of endnotes after the text: it holds no lines.
    bool endnotes = false;
    // A page after the text holding only the notes its last page had no
    // room for: no lines either.
    bool notes = false;
};

// A visible table cell of the print layout, or (repeat) a cell of a header
// row drawn again at the top of a later page. Page-space twips on page
// `page` (1-based, the page of the cell's first line): the cell's box and
// where its first line begins, with that line's text.
struct DocPaginateCell
{
    bool repeat;
    int page;
    int level;
    int left, top, width, height;
    int textX, textY;
    std::string text;
};

struct DocPaginateResult
{
    // One page holding every line in continuous layout.
    std::vector<DocPaginatePage> pages;
    // Filled in print layout when cells are asked for.
    std::vector<DocPaginateCell> cells;
    int lineCount() const;
};

// The document is read through its DOM adapter only; nothing is changed.
// Without lineTexts the lines of print layout have no text (a caller that
// only counts pages or places lines saves copying every line's text).
DocPaginateResult DocPaginate(SCEngine::Scribent_DOM& document, const Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                              const Smart_ptr<ZV_FontFactory>& fonts, bool continuous, bool cells = false,
                              bool lineTexts = true);

// The listing of doc-pages: "page N first=P number=T type=Y section=S" per
// page (not in continuous layout), then '  FIRST LENGTH "TEXT"' per line with
// the text escaped (\\ \" \t \n and \xHH for other control characters).
// The cells follow, one a line: 'cell PAGE LEVEL LEFT TOP WIDTH HEIGHT TEXTX
// TEXTY "TEXT"' ("repeat" instead of "cell" for a header row's copy).
std::string DocPaginateListing(const DocPaginateResult& result, bool continuous);

} // namespace RTEngine
} // namespace ORX
