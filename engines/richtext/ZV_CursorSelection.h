#pragma once
#include <algorithm>

namespace ORX {
namespace RTEngine {

// A selection of the main text: where it began (anchor), where the caret is
// (cursor) and the length of the document it lies in.
struct ZV_CursorSelection
{
    ZV_CursorSelection() : anchor(0), cursor(0), docSize(0) {}
    ZV_CursorSelection(unsigned a, unsigned c, unsigned size) : anchor(a), cursor(c), docSize(size) {}

    bool IsCollapsed() const { return anchor == cursor; }
    unsigned Lower() const { return std::min(anchor, cursor); }
    unsigned Upper() const { return std::max(anchor, cursor); }
    // pos lies in [lower, upper).
    bool Contains(unsigned pos) const { return Lower() <= pos && pos < Upper(); }
    bool operator==(const ZV_CursorSelection& o) const
    {
        return anchor == o.anchor && cursor == o.cursor && docSize == o.docSize;
    }

    unsigned anchor;
    unsigned cursor;
    unsigned docSize;
};

} // namespace RTEngine
} // namespace ORX
