#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class EshDrawingShapes;

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
class SC_PictureAccessorSet;
class SC_PictureAccessorKey;
struct SC_FloatingPicture;
}
namespace RTEngine {

// A shape anchored at a character of a story and drawn over its page: the
// shape's id in the document's drawing and its rectangle in twips, each
// edge measured from what the anchor names (the page's edge, the margin, the
// column or the anchor character horizontally; the page's edge, the margin,
// or the top of the anchor's paragraph or line vertically).
struct ZV_ShapeAnchor
{
    enum Relation : int32_t
    {
        kMargin = 0,
        kPage = 1,
        // Horizontally the column, vertically the anchor's paragraph.
        kColumnOrParagraph = 2,
        // Horizontally the anchor character, vertically its line.
        kCharacterOrLine = 3
    };

    int position = 0;
    uint32_t shapeId = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    Relation horizontal = kMargin;
    Relation vertical = kMargin;
    // Placed by alignment in the area its relation names, across or down
    // (an SC_ShapeAlign value, 0: by the offset): that side's edges then
    // hold its extent from 0.
    int32_t alignAcross = 0;
    int32_t alignDown = 0;
    // Drawn behind the text rather than over it.
    bool behindText = false;
    // How the page's text flows round it: not at all (over or under it),
    // beside its rectangle (square, tight and through alike), or above and
    // below it only.
    enum Wrap : int32_t
    {
        kWrapNone = 0,
        kWrapAround = 1,
        kWrapTopAndBottom = 2
    };
    Wrap wrap = kWrapNone;
    // The sides of it that text goes beside: both, only the left, only the
    // right, or the larger of the two.
    enum WrapSide : int32_t
    {
        kBothSides = 0,
        kLeftSide = 1,
        kRightSide = 2,
        kLargestSide = 3
    };
    WrapSide wrapSide = kBothSides;
    // How far the text keeps from its edges (twips: left, top, right,
    // bottom).
    int32_t wrapDistances[4] = {0, 0, 0, 0};
    // Sets wrap and wrapSide from a .doc shape's wrap mode and kind.
    void setWrapOfDoc(uint32_t mode, uint32_t kind)
    {
        wrap = mode == 1 ? kWrapTopAndBottom : mode == 3 || mode > 5 ? kWrapNone : kWrapAround;
        wrapSide = kind <= 3 ? static_cast<WrapSide>(kind) : kBothSides;
    }
    // The paragraphs its text box shows: positions textStart to textEnd of
    // story 0 of textDocument (none: no text), textInsets (twips: left, top,
    // right, bottom) inside the shape's edges. Its pictures are read through
    // textPictures, the picture access of the document the shape stands in
    // (the text's keys are that file's): the text's own document has none.
    ORX::SCEngine::Scribent_DOM* textDocument = nullptr;
    ORX::SCEngine::SC_PictureAccessorSet* textPictures = nullptr;
    uint32_t textStart = 0;
    uint32_t textEnd = 0;
    int32_t textInsets[4] = {0, 0, 0, 0};
    // The text box's solid fill and outline drawn under its text, or a
    // picture's outline over it: colours 0xRRGGBB, -1 for none; the
    // outline's width in EMUs.
    int32_t fill = -1;
    int32_t line = -1;
    int32_t lineWidth = 0;
    // A .doc picture's outline lies outside its rectangle, a package's
    // inside (as LibreOffice draws them).
    bool lineOutside = false;
    // A picture the story floats, drawn from its own key (none: the
    // drawing's shape shapeId).
    const ORX::SCEngine::SC_FloatingPicture* floating = nullptr;
    // A package's shape drawn from its own properties: the drawing holding
    // it by shapeId (none: the document's drawing, where there is one).
    const EshDrawingShapes* drawing = nullptr;
    // The pictures that drawing's picture fills show, by blip index − 1
    // (null: none).
    const std::vector<std::shared_ptr<ORX::SCEngine::SC_PictureAccessorKey>>* drawingPictures = nullptr;
    // Whether the box grows to hold all its text; else it keeps its size
    // and its text is cut at its edges.
    bool growsWithText = true;
    // How its text's lines run, in quarter turns clockwise: 0 across, 1
    // turned down (top to bottom), 3 turned up (bottom to top); its text
    // is laid out across the box's height and drawn turned.
    int32_t textTurn = 0;
    // Where its text stands down the room inside its insets (down the
    // turned layout's height for turned text) when it takes less than all
    // of it: 0 at the top, 1 in the middle, 2 at the bottom.
    int32_t textAnchor = 0;
    // Its text goes on into the next box of a chain: it shows only the lines
    // that fit whole (the others are cut at its edge).
    bool goesOn = false;
    // A box that a chain of boxes leads to: its text is the chain's, and the
    // boxes before it (the room for text each has inside its insets,
    // twips across and down, in the chain's order) hold the text's start.
    std::vector<std::pair<int32_t, int32_t>> flowsFrom;
};

} // namespace RTEngine
} // namespace ORX
