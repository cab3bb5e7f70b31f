#pragma once
// The grid's drawing record of one cell: the model's record with the
// cell's rectangles, its font, the text to draw and the box it is drawn in,
// and the marks of text overflowing from neighbouring cells. Init prepares
// it once (font, measuring); ReInit only moves it with the drawn area.
// Rectangles are in sheet pixels relative to the drawn area's origin.
#include "apps/spreadsheet/core/CellData.h"
#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <cstdint>
#include <string>
#include <vector>

class BaseSheetView;
namespace ORX {
namespace TB_Engine {
class TCellRange;
}
} // namespace ORX

struct CellFacade : public CellData
{
    enum OverlapBits : uint16_t
    {
        kOverlapLeft = 1,  // overflowing text crosses the left edge
        kOverlapRight = 2, // ... the right edge
    };
    enum Alignment : int32_t
    {
        kAlignLeft = 0,
        kAlignCentre = 1,
        kAlignRight = 2
    };
    // The platform's line-break modes: wrapping cells break between words
    // (inside a word only where it alone is wider than the cell).
    enum LineBreak : int32_t
    {
        kWordWrap = 0,
        kCharacterWrap = 1,
        kClip = 2
    };

    CellFacade() {}

    // With a span, the record is that merged area's (row, col its top-left
    // cell): its rectangle is the whole area's, its text laid out in it.
    void Init(BaseSheetView* view, const pg::Rect& area, unsigned short row, unsigned short col,
              const ORX::TB_Engine::TCellRange* span = nullptr);
    void ReInit(BaseSheetView* view, const pg::Rect& area, unsigned short row, unsigned short col);
    // Back to a new record (the model's defaults, no marks, no font or text).
    void Clear();
    bool HasText() const;
    // How the text is broken into lines when drawn: between words for a
    // wrapping cell, one clipped line otherwise.
    pf::LineBreakMode breakMode() const;
    // The lines the text is drawn in (one for a cell that does not wrap).
    std::vector<std::u16string> drawnLines() const;

    uint16_t overlapFlags = 0;
    CellFacade* leftSource = nullptr;
    CellFacade* rightSource = nullptr;
    pg::Rect textRect;
    pg::Rect innerRect;
    pg::Rect cellRect;
    int32_t textAlignment = kAlignLeft;
    int32_t lineBreakMode = kClip;
    pf::Font font;
    std::u16string textString;
    // The cell the record was made for (listings name a text's own cell).
    uint16_t row = 0;
    uint16_t col = 0;
    // A merged area's record, and a cell inside a merged area: the area's
    // record draws it, and no neighbour's text runs into it.
    bool merged = false;
    bool covered = false;
};
