#pragma once
// What the column and row headings share: the strip above (left of) the
// grid with its shaded background, two half-size tiles of separator lines,
// two of captions and a full-size highlight behind the selected columns
// (rows), and its touches: a tap selects a whole column (row) or, while a
// formula is typed, puts a reference to it into the formula; a double tap
// and drag selects a run of them; a touch held still near a boundary
// resizes the column (row) before it. ColsHeadingView and RowsHeadingView
// are the two axes of these classes.
//
// Units: sheet positions are unzoomed pixels; the headings work in points
// of their scroll view's content, converting with the sheet view's zoom.
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

#include <cstdint>

class SheetView;
class ResizeGridIndicator;
namespace pf {
class Timer;
}
namespace ORX {
namespace TB_Engine {
class TCellRange;
}
} // namespace ORX

// A part of a heading strip drawn for the stretch of the sheet it covers.
class HeadingPart : public pf::View
{
public:
    HeadingPart(SheetView* sheetView, bool rows) : m_sheetView(sheetView), m_rows(rows) {}
    bool rows() const { return m_rows; }
    // The sheet stretch under the part: along the heading in unzoomed
    // pixels from the sheet's origin, across it in points. False while the
    // sheet view has no controller.
    bool drawnArea(pg::Rect& area) const;
    void detach() { m_sheetView = nullptr; }

protected:
    SheetView* m_sheetView; // not retained: the sheet view owns the heading
    bool m_rows;
};

// Separator lines between the headings.
class HeadingTile : public HeadingPart
{
public:
    using HeadingPart::HeadingPart;
    void drawRect(const pg::Rect& r) override;
    // Lines in the context scaled to unzoomed pixels.
    void drawHeading(pg::Context& c, const pg::Rect& area);
};

// Column letters or row numbers in Helvetica 16.
class HeadingCapt : public HeadingPart
{
public:
    HeadingCapt(SheetView* sheetView, bool rows);
    void drawRect(const pg::Rect& r) override;
    void drawCaptions(pg::Context& c, const pg::Rect& area);
    const pf::Font& captionFont() const { return m_captionFont; }
    double captionHeight() const { return m_captionHeight; }

private:
    pf::Font m_captionFont;
    double m_captionHeight = 0;
};

// The shade behind the selected columns (rows): light blue for whole
// columns (rows), light orange otherwise.
class HeadingSel : public HeadingPart
{
public:
    using HeadingPart::HeadingPart;
    void drawRect(const pg::Rect& r) override;
    void drawSelection(pg::Context& c, const pg::Rect& area);
};

// The headings of the sheet's frozen columns (rows), kept at the start of
// the strip over the scrolled headings as the frozen cells are kept over
// the grid; hidden while the strip is not scrolled or nothing is frozen.
// Touches pass through to the strip.
class FrozenHeading : public pf::View
{
public:
    FrozenHeading(SheetView* sheetView, bool rows);
    const char* className() const override { return "FrozenHeading"; }
    // Placed over the strip's visible start (at pos, points along the
    // strip, relative to the strip view's own origin origin).
    void place(double pos, double origin, const pg::Rect& stripFrame);
    void drawRect(const pg::Rect& r) override;
    void detach();
    // The frozen extent in sheet pixels, 0 for none, and where on the sheet
    // it starts.
    double extent() const;
    double start() const;

private:
    SheetView* m_sheetView; // not retained
    bool m_rows;
    pf::Ref<HeadingTile> m_lines;
    pf::Ref<HeadingCapt> m_captions;
    pf::Ref<HeadingSel> m_selection;
};

class HeadingView : public pf::View
{
public:
    // Within this many unzoomed pixels of a boundary a held touch resizes.
    static constexpr double kResizeReach = 15;
    // How long a touch is held still before the resize starts.
    static constexpr double kHoldDelay = double(0.2f);
    // Widest column and tallest row a resize sets, in sheet pixels: 65,535
    // and 8,190 twips.
    static constexpr int kMaxColumnPixels = 7281;
    static constexpr int kMaxRowPixels = 910;

    ~HeadingView() override;
    // Builds the tiles and highlight over the frame.
    void setUp(SheetView* sheetView, bool rows);
    bool rows() const { return m_rows; }

    // Follows scrolling: pos is the scroll content's x (columns) or y
    // (rows) in points. The view moves by half its length at a time.
    void relocate(double pos, bool all);
    void invalidate();
    void captionInvalidate();
    void selectionInvalidate();
    void resize(const pg::Rect&) {}
    // The sheet view is going: no more calls to it.
    void detach();

    bool touchesShouldBegin() const { return true; }
    bool touchesShouldCancelInContentView() const { return true; }
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;

    // The touch steps by point (in this view) and tap count, for the
    // platform's touches and for tests.
    void touchBegan(pg::Point p, int tapCount);
    void touchMoved(pg::Point p, int tapCount);
    void touchEnded(pg::Point p, int tapCount);
    void touchCancelled(pg::Point p);

    void startResize(pg::Point p);
    void endResize(pg::Point p);
    // Where the moved boundary is for a touch at p (heading points, along
    // the heading): never nearer than 10 unzoomed pixels to the line's far
    // edge.
    float calcCurrentIndicatorPosition(pg::Point p) const;
    void tapAndHoldTimerFired();

    void drawRect(const pg::Rect& r) override;

    bool resizeState() const { return m_resizeState; }
    bool startResizePending() const { return m_startResize; }
    int32_t current() const { return m_current; }
    float startIndicatorPosition() const { return m_startIndicatorPosition; }
    int32_t offset() const { return m_offset; }
    ResizeGridIndicator* resizeIndicator() const { return m_resizeIndicator.get(); }
    HeadingTile* headingTile(int i) const { return m_headingTile[i & 1].get(); }
    HeadingCapt* captionTile(int i) const { return m_captionTile[i & 1].get(); }
    HeadingSel* selection() const { return m_selection.get(); }
    FrozenHeading* frozenHeading() const { return m_frozen.get(); }

protected:
    HeadingView() = default;

private:
    double along(pg::Point p) const { return m_rows ? p.y : p.x; }
    // The column (row) under a point of this view.
    int lineUnder(pg::Point p) const;
    uint32_t edge(int line) const;
    int lineAt(int v) const;
    void cancelPendingResize();
    bool formulaEditing() const;
    // The indicator's place in the sheet view for a heading position.
    float indicatorPosition(float headingPos) const;

    SheetView* m_sheetView = nullptr; // not retained
    bool m_rows = false;
    pf::Ref<HeadingTile> m_headingTile[2];
    pf::Ref<HeadingCapt> m_captionTile[2];
    pf::Ref<HeadingSel> m_selection;
    pf::Ref<FrozenHeading> m_frozen;
    bool m_resizeState = false;
    bool m_startResize = false;
    int32_t m_current = 0;
    pf::Ref<pf::Timer> m_tapAndHoldDelayTimer;
    pf::Ref<ResizeGridIndicator> m_resizeIndicator;
    float m_startIndicatorPosition = 0;
    pg::Point m_startResizeTapPosition;
    int32_t m_offset = 0; // 32 bits: a zoomed-out heading moves past 32,767 steps
};
