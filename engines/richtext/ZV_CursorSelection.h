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
    // A negative pos, or one at or past the size, changes nothing; without
    // extend the selection collapses at pos.
    void setCursor(int pos, bool extend)
    {
        if (pos < 0 || static_cast<unsigned>(pos) >= docSize)
            return;
        cursor = static_cast<unsigned>(pos);
        if (!extend)
            anchor = cursor;
    }
    void moveCursorLeft(bool extend) { setCursor(std::max(static_cast<int>(cursor) - 1, 0), extend); }
    void moveCursorRight(bool extend)
    {
        setCursor(static_cast<int>(cursor + 1 < docSize ? cursor + 1 : cursor), extend);
    }
    // Collapsed: pos is the anchor; else pos lies in [lower, upper).
    bool isPosIncludedInSelection(int pos) const
    {
        if (pos < 0)
            return false;
        return IsCollapsed() ? static_cast<unsigned>(pos) == anchor : Contains(static_cast<unsigned>(pos));
    }
    // A shorter or longer document: an end that was valid stays on the
    // last character, one that was not goes to the new size.
    void setDocSize(int n)
    {
        if (n < 0)
            return;
        if (n == 0)
        {
            anchor = cursor = docSize = 0;
            return;
        }
        const bool anchorValid = anchor < docSize;
        const bool cursorValid = cursor < docSize;
        docSize = static_cast<unsigned>(n);
        if (anchor >= docSize)
            anchor = anchorValid ? docSize - 1 : docSize;
        if (cursor >= docSize)
            cursor = cursorValid ? docSize - 1 : docSize;
    }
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
