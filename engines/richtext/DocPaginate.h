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
};

struct DocPaginateResult
{
    // One page holding every line in continuous layout.
    std::vector<DocPaginatePage> pages;
    int lineCount() const;
};

// The document is read through its DOM adapter only; nothing is changed.
DocPaginateResult DocPaginate(SCEngine::Scribent_DOM& document, const Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                              const Smart_ptr<ZV_FontFactory>& fonts, bool continuous);

// The listing of doc-pages: "page N first=P number=T type=Y section=S" per
// page (not in continuous layout), then '  FIRST LENGTH "TEXT"' per line with
// the text escaped (\\ \" \t \n and \xHH for other control characters).
std::string DocPaginateListing(const DocPaginateResult& result, bool continuous);

} // namespace RTEngine
} // namespace ORX
