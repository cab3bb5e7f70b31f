/*
 * Gives the shared heading classes their row variants: the tile, caption and selection classes
 * pass true to their base constructors, and the drawing calls hand their area on unchanged, so a
 * change of behaviour made in the bases reaches the rows too.
 */
#pragma once
// The row heading strip left of the grid: numbers, separators, the
// selection's shade, and its touches (see HeadingView).
#include "apps/spreadsheet/gui/sheet/HeadingView.h"

class RowsHeadingTile : public HeadingTile
{
public:
    explicit RowsHeadingTile(SheetView* sheetView) : HeadingTile(sheetView, true) {}
    const char* className() const override { return "RowsHeadingTile"; }
    void drawRowsHeading(pg::Context& c, const pg::Rect& area) { drawHeading(c, area); }
};

class RowsHeadingCapt : public HeadingCapt
{
public:
    explicit RowsHeadingCapt(SheetView* sheetView) : HeadingCapt(sheetView, true) {}
    const char* className() const override { return "RowsHeadingCapt"; }
    void drawRowsCaptions(pg::Context& c, const pg::Rect& area) { drawCaptions(c, area); }
};

class RowsHeadingSel : public HeadingSel
{
public:
    explicit RowsHeadingSel(SheetView* sheetView) : HeadingSel(sheetView, true) {}
    const char* className() const override { return "RowsHeadingSel"; }
};

// Keeps no state of its own: the row-named getters read the base's values at each call, so they
// cannot fall out of step with it.
class RowsHeadingView : public HeadingView
{
public:
    static pf::Ref<RowsHeadingView> create(const pg::Rect& frame, SheetView* sheetView);
    const char* className() const override { return "RowsHeadingView"; }
    bool rowResizeState() const { return resizeState(); }
    bool startRowResize() const { return startResizePending(); }
    int32_t currentRow() const { return current(); }
};
