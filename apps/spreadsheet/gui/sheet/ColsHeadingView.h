/*
 * Gives the heading strip's column side its own class names over the shared heading classes. The
 * three layer classes pass the same false to their base constructors, and their drawing calls go
 * straight to the base, so behaviour is changed there and not here.
 */
#pragma once
// The column heading strip above the grid: letters, separators, the
// selection's shade, and its touches (see HeadingView).
#include "apps/spreadsheet/gui/sheet/HeadingView.h"

class ColsHeadingTile : public HeadingTile
{
public:
    explicit ColsHeadingTile(SheetView* sheetView) : HeadingTile(sheetView, false) {}
    const char* className() const override { return "ColsHeadingTile"; }
    void drawColsHeading(pg::Context& c, const pg::Rect& area) { drawHeading(c, area); }
};

class ColsHeadingCapt : public HeadingCapt
{
public:
    explicit ColsHeadingCapt(SheetView* sheetView) : HeadingCapt(sheetView, false) {}
    const char* className() const override { return "ColsHeadingCapt"; }
    void drawColsCaptions(pg::Context& c, const pg::Rect& area) { drawCaptions(c, area); }
};

class ColsHeadingSel : public HeadingSel
{
public:
    explicit ColsHeadingSel(SheetView* sheetView) : HeadingSel(sheetView, false) {}
    const char* className() const override { return "ColsHeadingSel"; }
};

class ColsHeadingView : public HeadingView
{
public:
    static pf::Ref<ColsHeadingView> create(const pg::Rect& frame, SheetView* sheetView);
    const char* className() const override { return "ColsHeadingView"; }
    // These three only rename the base's resizeState, startResizePending and current for columns;
    // no second copy of that state is kept here.
    bool columnResizeState() const { return resizeState(); }
    bool startColumnResize() const { return startResizePending(); }
    int32_t currentColumn() const { return current(); }
};
