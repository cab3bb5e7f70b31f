#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace ORX {
namespace RTEngine {

struct ZV_ShapeAnchor;

// A shape's rectangle on its page that the text there flows round (page
// space, twips, its distances from the text included), placed when the
// paragraph holding its anchor was laid out on the page.
struct ZV_WrapArea
{
    // The anchor's character: the text before the end of its paragraph
    // flows round it.
    int position = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Lines beside it move below it (no text beside it).
    bool topAndBottom = false;
    // The sides of it text goes beside (ZV_ShapeAnchor::WrapSide).
    int side = 0;
    // Placed down the page from its edge or margin (or a header's or
    // footer's shape): where it stands does not hang on its paragraph, and
    // every line of its page flows round it, those of the paragraphs before
    // its anchor too.
    bool fixed = false;
    // A shape anchored in a table cell: the first position of the cell,
    // whose text alone flows round it; -1 for the text outside tables.
    int cell = -1;
    // A framed paragraph's frame rather than a shape: position is the
    // first character after its paragraph, whose text flows round it.
    bool frame = false;

    bool operator==(const ZV_WrapArea& o) const
    {
        return position == o.position && left == o.left && top == o.top && right == o.right && bottom == o.bottom &&
               topAndBottom == o.topAndBottom && side == o.side && fixed == o.fixed &&
               cell == o.cell && frame == o.frame;
    }
    bool operator!=(const ZV_WrapArea& o) const { return !(*this == o); }

    // The area of a shape whose rectangle on the page is left to bottom
    // (twips), with its distances from the text; false for a shape the
    // text does not flow round.
    static bool Of(const ZV_ShapeAnchor& anchor, int64_t left, int64_t top, int64_t right, int64_t bottom,
                   ZV_WrapArea& area);

    // Where a line from left to right (page space) between top and bottom
    // goes among the areas of a page that stand before upTo (or are fixed
    // on it): the pieces of
    // that width beside them, left to right (spans), or, when none is left,
    // the lowest y it must move down to (returned; top when it stays). A
    // line that no area touches keeps one span, its own. below gets where
    // the first of the areas beside the line ends: the line goes there when
    // its text fits in none of the spans. cell: the first position of the
    // table cell holding the line (only the areas of its shapes count), -1
    // outside tables.
    static int Place(const std::vector<ZV_WrapArea>& areas, int upTo, int top, int bottom, int left, int right,
                     std::vector<std::pair<int, int>>& spans, int* below = nullptr, int cell = -1);
};

} // namespace RTEngine
} // namespace ORX
