/*
 * Draws the strips of row numbers and column letters and turns touches on them into selections and
 * resizes. A strip is two halves long, each half with a tile for lines and one for captions, over
 * a shared selection layer; relocate moves the strip in steps of one half and swaps the tiles, so
 * that a scroll redraws little. The tiles turn their frames into an area in sheet units and hand
 * it to their drawing methods, which the frozen heading calls directly for its own stretch. Touch
 * state runs from a pending hold, through a timer, to an active resize that ends by sending the
 * new size to the controller.
 */
#include "apps/spreadsheet/gui/sheet/HeadingView.h"

#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/ColsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/ResizeGridIndicator.h"
#include "apps/spreadsheet/gui/sheet/RowsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/SheetFormulaPeer.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

using ORX::TB_Engine::TCellRange;
using ORX::TB_Engine::TCellRef;

namespace headings {

const pg::Rgba kWhite{1, 1, 1, 1};
// The smallest size a row number shrinks to so that it fits its strip.
const double kMinCaptionSize = 8;

// Falls back to opaque black when there is no view or the view has no colour for the index.
pg::Rgba colour(const SheetView* v, unsigned i)
{
    const pf::Color* c = v ? v->GetColor(i) : nullptr;
    return c ? c->rgba() : pg::Rgba{0, 0, 0, 1};
}

// Whole units of a coordinate, 0 for what is not a number.
double whole(double v)
{
    return std::isfinite(v) ? std::trunc(v) : 0;
}

int toInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Clamped before the cast, because casting a double outside the range of int is undefined.
    return int(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0));
}

bool noRange(const TCellRange& r)
{
    return r.topLeft.row < 0 || r.topLeft.col < 0 || r.bottomRight.row < 0 || r.bottomRight.col < 0;
}

std::u16string ascii16(const std::string& s)
{
    // Widens byte by byte, which is right only for ASCII such as digits and column letters.
    return std::u16string(s.begin(), s.end());
}

} // namespace headings

using namespace headings;

// ---------------------------------------------------------------------------
// Parts

bool HeadingPart::drawnArea(pg::Rect& area) const
{
    if (!m_sheetView || !m_sheetView->controller() || !m_sheetView->model())
        return false;
    // The zoom is a divisor below, so zero or a negative value counts as 1.
    const double zf = m_sheetView->zoomRateFloat() > 0 ? m_sheetView->zoomRateFloat() : 1;
    const pg::Rect own = frame();
    const pg::Rect parent = superview() ? superview()->frame() : pg::Rect{};
    const pg::Rect b = bounds();
    // Along the strip the area is in sheet units, across it in points. A row tile at y 400 in a
    // strip placed at 800 starts, at zoom 2, at (400 + 800) / 2 = 600.
    area = m_rows ? pg::Rect{0, (own.y + parent.y) / zf, b.w, b.h / zf}
                  : pg::Rect{(own.x + parent.x) / zf, 0, b.w / zf, b.h};
    return true;
}

void HeadingTile::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    pg::Rect area;
    if (!c || !drawnArea(area))
        return;
    const double zf = m_sheetView->zoomRateFloat();
    c->save();
    // drawHeading works in sheet units and expects this scale to be set by its caller.
    c->scaleCTM(zf, zf);
    drawHeading(*c, area);
    c->restore();
}

void HeadingTile::drawHeading(pg::Context& c, const pg::Rect& a)
{
    if (!m_sheetView)
        return;
    const SheetView& v = *m_sheetView;
    const double zf = v.zoomRateFloat() > 0 ? v.zoomRateFloat() : 1;
    const TCellRange vis = v.CalcVisibleRange(a);
    c.save();
    c.setStrokeColor(colour(&v, GridColors::kViewBackground));
    // At rest the lines fall on whole device pixels, one pixel wide and
    // crisp; during a pinch they are smoothed.
    if (v.zoomRate() == v.zoomRateFloat())
    {
        // The context is already scaled by zf, so the width is divided by it: 0.5 at zoom 2 comes
        // out as 1.
        c.setLineWidth(1 / zf);
        c.setShouldAntialias(false);
    }
    else
    {
        c.setLineWidth(1);
        c.setShouldAntialias(true);
    }
    c.beginPath();
    if (m_rows)
    {
        // The area is in points across the strip, so it is divided by the zoom that the context
        // multiplies back in.
        const double x0 = whole(a.x / zf), x1 = whole((a.x + a.w) / zf);
        for (int r = std::max(1, vis.topLeft.row); r <= std::min(vis.bottomRight.row + 1, BaseSheetView::kMaxRow + 1);
             ++r)
        {
            // Snaps the line to the middle of a drawn unit. At zoom 2 a position of 10.3 becomes
            // 20.6, is floored to 20, moves to 20.5 and is stored as 10.25, which the context
            // scales back to 20.5.
            const double y = (std::floor(v.GetRowPosition(r, a) * zf) + 0.5) / zf;
            c.moveTo(x0, y);
            c.lineTo(x1, y);
        }
    }
    else
    {
        const double y0 = whole(a.y / zf), y1 = whole((a.y + a.h) / zf);
        for (int col = std::max(1, vis.topLeft.col);
             col <= std::min(vis.bottomRight.col + 1, BaseSheetView::kMaxCol + 1); ++col)
        {
            const double x = (std::floor(v.GetColPosition(col, a) * zf) + 0.5) / zf;
            c.moveTo(x, y0);
            c.lineTo(x, y1);
        }
    }
    c.strokePath();
    c.restore();
}

HeadingCapt::HeadingCapt(SheetView* sheetView, bool rows) : HeadingPart(sheetView, rows)
{
    m_captionFont = pf::Font::fontWithName("Helvetica", 16);
    // One sample character gives the height used to place all captions drawn at full size.
    m_captionHeight = pf::TextDrawing::measure(rows ? u"1" : u"A", m_captionFont, INFINITY,
                                               pf::LineBreakMode::CharacterWrap)
                          .h;
}

void HeadingCapt::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    pg::Rect area;
    if (c && drawnArea(area))
        drawCaptions(*c, area);
}

void HeadingCapt::drawCaptions(pg::Context& c, const pg::Rect& a)
{
    if (!m_sheetView)
        return;
    const SheetView& v = *m_sheetView;
    const double zf = v.zoomRateFloat();
    const TCellRange vis = v.CalcVisibleRange(a);
    const pg::Rgba ink = colour(&v, GridColors::kHeadingCaption);
    const pf::Color text{ink.r, ink.g, ink.b, ink.a};
    if (m_rows)
    {
        // Captions are drawn in an unscaled context: positions are multiplied by the zoom here,
        // while the font size does not follow it.
        double y0 = whole(v.GetRowPosition(vis.topLeft.row, a) * zf);
        for (int r = vis.topLeft.row; r <= std::min(vis.bottomRight.row + 1, BaseSheetView::kMaxRow); ++r)
        {
            // Two points stay free at both ends of a row. A row from 100 to 118 is clipped to 14
            // points starting at 102; one from 100 to 104 has nothing left and is skipped.
            const double y1 = whole(v.GetRowPosition(r + 1, a) * zf);
            // A hidden or very low row shows no number.
            if (y1 - y0 - 4 <= 0)
            {
                // The boundary moves on for a skipped row too, or the next number would be given
                // the room of both rows.
                y0 = y1;
                continue;
            }
            c.save();
            c.clipToRect(pg::Rect{a.x, y0 + 2, a.w, y1 - y0 - 4});
            // Rows are counted from 0 in the code and from 1 on screen.
            const std::u16string number = ascii16(std::to_string(r + 1));
            // A number wider than the strip (five digits in 44 points)
            // would wrap and show only its first digits: it is drawn
            // smaller instead, on the same bottom line.
            if (pf::TextDrawing::width(number, m_captionFont) > a.w)
            {
                const pf::Font small = m_captionFont.withSize(
                    pf::TextDrawing::fittingFontSize(number, m_captionFont, a.w, kMinCaptionSize));
                const double h = small.lineHeight();
                pf::TextDrawing::draw(c, number, pg::Rect{a.x, y1 - (h + 1), a.w, h + 1}, small, text,
                                      pf::LineBreakMode::Clip, pf::TextAlignment::Center);
            }
            else
                pf::TextDrawing::draw(c, number, pg::Rect{a.x, y1 - (m_captionHeight + 1), a.w, m_captionHeight + 1},
                                      m_captionFont, text, pf::LineBreakMode::CharacterWrap,
                                      pf::TextAlignment::Center);
            c.restore();
            y0 = y1;
        }
    }
    else
    {
        double x0 = whole(v.GetColPosition(vis.topLeft.col, a) * zf);
        for (int col = vis.topLeft.col; col <= std::min(vis.bottomRight.col + 1, BaseSheetView::kMaxCol); ++col)
        {
            const double x1 = whole(v.GetColPosition(col + 1, a) * zf);
            // A hidden or very narrow column shows no letters.
            if (x1 - x0 - 4 <= 0)
            {
                x0 = x1;
                continue;
            }
            c.save();
            c.clipToRect(pg::Rect{x0 + 2, a.y, x1 - x0 - 4, a.h});
            // GetColName counts columns from 1, so index 0 is passed as 1. The letters are centred
            // in the strip's height, unlike row numbers, which sit at the bottom of their row.
            pf::TextDrawing::draw(c, ascii16(SheetView::GetColName(static_cast<unsigned short>(col + 1))),
                                  pg::Rect{x0, a.y + (a.h - m_captionHeight) * 0.5, x1 - x0, m_captionHeight},
                                  m_captionFont, text, pf::LineBreakMode::CharacterWrap, pf::TextAlignment::Center);
            c.restore();
            x0 = x1;
        }
    }
}

void HeadingSel::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    pg::Rect area;
    if (c && drawnArea(area))
        drawSelection(*c, area);
}

// Takes an area in sheet units but draws in an unscaled context, so it multiplies positions by the
// zoom itself. With no valid selected range it draws nothing.
void HeadingSel::drawSelection(pg::Context& c, const pg::Rect& a)
{
    ORX::TB_App::TabulorModel* m = m_sheetView ? m_sheetView->model() : nullptr;
    if (!m)
        return;
    const SheetView& v = *m_sheetView;
    const TCellRange s = m->GetSelectedRange();
    if (noRange(s))
        return;
    const double zf = v.zoomRateFloat();
    c.save();
    if (m_rows)
    {
        // True when the range runs from the first column to the last, which means that whole rows
        // are selected and another gradient colour is used.
        const bool whole = s.bottomRight.col - BaseSheetView::kMaxCol == s.topLeft.col;
        const double y0 = v.GetRowPosition(s.topLeft.row, a) * zf;
        const double y1 = v.GetRowPosition(s.bottomRight.row + 1, a) * zf;
        // One point at the right is left out, so that the shade does not cover the line between
        // heading and grid. The clip limits the shade to the selected rows, while the gradient
        // itself runs over the full width.
        c.clipToRect(pg::Rect{a.x, y0, a.w - 1, y1 - y0});
        c.drawLinearGradient(
            pg::Gradient(kWhite, colour(&v, whole ? GridColors::kWholeLineHeading : GridColors::kSelectionHeading)),
            pg::Point{a.x, a.y}, pg::Point{a.x + a.w, a.y}, false, false);
    }
    else
    {
        // The same test for columns: the range must reach from row 0 to kMaxRow.
        const bool whole = s.bottomRight.row - s.topLeft.row == BaseSheetView::kMaxRow;
        const double x0 = v.GetColPosition(s.topLeft.col, a) * zf;
        const double x1 = v.GetColPosition(s.bottomRight.col + 1, a) * zf;
        c.clipToRect(pg::Rect{x0, a.y, x1 - x0, a.h - 1});
        c.drawLinearGradient(
            pg::Gradient(kWhite, colour(&v, whole ? GridColors::kWholeLineHeading : GridColors::kSelectionHeading)),
            pg::Point{a.x, a.y}, pg::Point{a.x, a.y + a.h}, false, false);
    }
    c.restore();
}

// ---------------------------------------------------------------------------
// The strip

pf::Ref<ColsHeadingView> ColsHeadingView::create(const pg::Rect& frame, SheetView* sheetView)
{
    pf::Ref<ColsHeadingView> v = pf::make<ColsHeadingView>();
    v->setFrame(frame);
    // The frame has to be set before this call, because setUp sizes the tiles from it.
    v->setUp(sheetView, false);
    return v;
}

pf::Ref<RowsHeadingView> RowsHeadingView::create(const pg::Rect& frame, SheetView* sheetView)
{
    pf::Ref<RowsHeadingView> v = pf::make<RowsHeadingView>();
    v->setFrame(frame);
    v->setUp(sheetView, true);
    return v;
}

HeadingView::~HeadingView()
{
    if (m_tapAndHoldDelayTimer)
        m_tapAndHoldDelayTimer->invalidate();
    m_resizeIndicator.reset();
}

void HeadingView::setUp(SheetView* sheetView, bool rows)
{
    m_sheetView = sheetView;
    m_rows = rows;
    if (m_sheetView)
        if (const pf::Color* c = m_sheetView->GetColor(GridColors::kViewBackground))
            setBackgroundColor(*c);
    m_resizeState = false;
    m_startResize = false;
    m_offset = 0;
    setOpaque(true);
    const pg::Rect f = frame();
    for (int i = 0; i < 2; ++i)
    {
        // The two tiles lie end to end: in a strip 800 long they start at 0 and 400.
        const pg::Rect tf = rows ? pg::Rect{0, i * f.h / 2, f.w, f.h / 2} : pg::Rect{i * f.w / 2, 0, f.w / 2, f.h};
        if (rows)
        {
            m_headingTile[i] = pf::make<RowsHeadingTile>(sheetView);
            m_captionTile[i] = pf::make<RowsHeadingCapt>(sheetView);
        }
        else
        {
            m_headingTile[i] = pf::make<ColsHeadingTile>(sheetView);
            m_captionTile[i] = pf::make<ColsHeadingCapt>(sheetView);
        }
        m_headingTile[i]->setFrame(tf);
        m_captionTile[i]->setFrame(tf);
        m_headingTile[i]->setBackgroundColor(pf::Color::clear());
        m_headingTile[i]->setOpaque(true);
        m_captionTile[i]->setBackgroundColor(pf::Color::clear());
        m_captionTile[i]->setOpaque(false);
    }
    if (rows)
        m_selection = pf::make<RowsHeadingSel>(sheetView);
    else
        m_selection = pf::make<ColsHeadingSel>(sheetView);
    m_selection->setFrame(pg::Rect{0, 0, f.w, f.h});
    m_selection->setBackgroundColor(pf::Color{0, 0, 0, 0});
    m_selection->setOpaque(false);
    // The order of adding is the drawing order: the selection shade lies lowest, the lines above
    // it and the captions on top.
    addSubview(m_selection);
    addSubview(m_headingTile[0]);
    addSubview(m_headingTile[1]);
    addSubview(m_captionTile[0]);
    addSubview(m_captionTile[1]);
}

void HeadingView::detach()
{
    cancelPendingResize();
    m_resizeIndicator.reset();
    m_resizeState = false;
    for (int i = 0; i < 2; ++i)
    {
        if (m_headingTile[i])
            m_headingTile[i]->detach();
        if (m_captionTile[i])
            m_captionTile[i]->detach();
    }
    if (m_selection)
        m_selection->detach();
    if (m_frozen)
        m_frozen->detach();
    // From here on the touch handlers return at once. The helpers edge, lineAt and lineUnder use
    // the pointer without a test and rely on their callers having made it.
    m_sheetView = nullptr;
}

// Takes the scroll offset in points and keeps the strip under the visible part. With all set, the
// tiles are placed and redrawn even if the strip does not move.
void HeadingView::relocate(double pos, bool all)
{
    const pg::Rect f = frame();
    const double length = m_rows ? f.h : f.w;
    const double half = length / 2;
    // Written as a negation so that a length that is not a number is turned away together with
    // zero and negative ones.
    if (!(half > 0))
        return;
    // The strip starts at the last multiple of half its length at or before pos. With length 800
    // and pos 950, half is 400, n is 2 and the strip covers 800 to 1600.
    const int32_t n = toInt(std::max(0.0, pos) / half);
    // The frozen headings' view is made the first time a sheet with frozen
    // rows or columns is scrolled.
    if (!m_frozen && m_sheetView && (m_rows ? m_sheetView->FrozenSize().h : m_sheetView->FrozenSize().w) > 0 &&
        (pos > 0 || (m_rows ? m_sheetView->FrozenOrigin().y : m_sheetView->FrozenOrigin().x) > 0))
    {
        m_frozen = pf::make<FrozenHeading>(m_sheetView, m_rows);
        m_frozen->setHidden(true);
        // Added after the tiles, so it lies over them when it is shown.
        addSubview(m_frozen);
    }
    if (m_frozen)
    {
        const pg::Rect mine = m_rows ? pg::Rect{f.x, n * half, f.w, f.h} : pg::Rect{n * half, f.y, f.w, f.h};
        // Comes before the early return below, because the frozen headings must follow each scroll
        // offset, while the tiles move only when n changes. It is given the frame that the strip
        // is about to take, not the present one.
        m_frozen->place(std::max(0.0, pos), n * half, mine);
        if (all)
            m_frozen->setNeedsDisplay();
    }
    if (!all && n == m_offset)
        return;
    // Taken in 64 bits so that the difference of two 32-bit values cannot overflow.
    const int64_t d = int64_t(n) - m_offset;
    m_offset = n;
    setFrame(m_rows ? pg::Rect{f.x, n * half, f.w, f.h} : pg::Rect{n * half, f.y, f.w, f.h});
    m_selection->setFrame(pg::Rect{0, 0, f.w, f.h});
    const int parity = n & 1;
    for (int i = 0; i < 2; ++i)
    {
        // Tile i keeps the halves whose number has its parity. At n 2, tile 0 shows half 2 and
        // tile 1 half 3; at n 3, tile 1 still shows half 3, now in the first slot, and tile 0
        // moves on to half 4.
        const int slot = i ^ parity;
        const pg::Rect tf = m_rows ? pg::Rect{0, slot * half, f.w, half} : pg::Rect{slot * half, 0, half, f.h};
        m_headingTile[i]->setFrame(tf);
        m_captionTile[i]->setFrame(tf);
        // One step brings one new half into view: only its tiles redraw.
        const bool redraw = all || (d == 1 ? i != parity : d == -1 ? i == parity : true);
        // Going from n 2 to 3 gives d 1 and parity 1, so only tile 0 redraws, now on half 4. Going
        // back gives d -1 and parity 0, and again tile 0 redraws, now on half 2. A longer jump
        // redraws both tiles.
        if (redraw)
        {
            m_headingTile[i]->setNeedsDisplay();
            m_captionTile[i]->setNeedsDisplay();
        }
    }
    // The selection layer covers the whole strip and is not split in halves, so it redraws on each
    // move.
    selectionInvalidate();
}

void HeadingView::invalidate()
{
    if (m_frozen)
        m_frozen->setNeedsDisplay();
    for (int i = 0; i < 2; ++i)
    {
        m_headingTile[i]->setNeedsDisplay();
        m_captionTile[i]->setNeedsDisplay();
    }
    selectionInvalidate();
}

void HeadingView::captionInvalidate()
{
    m_captionTile[0]->setNeedsDisplay();
    m_captionTile[1]->setNeedsDisplay();
}

void HeadingView::selectionInvalidate()
{
    // The frozen headings draw their own selection shade and have to redraw together with the
    // layer.
    if (m_frozen)
        m_frozen->setNeedsDisplay();
    m_selection->setNeedsDisplay();
}

void HeadingView::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    // The last point row (column) keeps the grey background: the line
    // between the heading and the grid.
    const pg::Rect shaded = m_rows ? pg::Rect{b.x, b.y, b.w - 1, b.h} : pg::Rect{b.x, b.y, b.w, b.h - 1};
    c->save();
    c->clipToRect(r);
    c->clipToRect(shaded);
    // The gradient spans the full bounds and not the clipped part, so a partial redraw gives the
    // same shades as a full one.
    const pg::Point end = m_rows ? pg::Point{b.x + b.w, b.y} : pg::Point{b.x, b.y + b.h};
    c->drawLinearGradient(pg::Gradient(kWhite, colour(m_sheetView, GridColors::kHeadingGradientEnd)),
                          pg::Point{b.x, b.y}, end, false, false);
    c->restore();
}

// ---------------------------------------------------------------------------
// Frozen headings

FrozenHeading::FrozenHeading(SheetView* sheetView, bool rows) : m_sheetView(sheetView), m_rows(rows)
{
    // These three are not added as subviews. drawRect calls their drawing methods with an area of
    // its own, so their frames play no part.
    m_lines = pf::make<HeadingTile>(sheetView, rows);
    m_captions = pf::make<HeadingCapt>(sheetView, rows);
    m_selection = pf::make<HeadingSel>(sheetView, rows);
    setOpaque(true);
    setUserInteractionEnabled(false);
}

void FrozenHeading::detach()
{
    m_lines->detach();
    m_captions->detach();
    m_selection->detach();
    m_sheetView = nullptr;
}

// Where the frozen block begins along this strip, in sheet units; place multiplies it by the zoom.
// Without a sheet view it is 0, and so is the extent, which keeps the view hidden.
double FrozenHeading::start() const
{
    if (!m_sheetView)
        return 0;
    const pg::Point o = m_sheetView->FrozenOrigin();
    return m_rows ? o.y : o.x;
}

double FrozenHeading::extent() const
{
    if (!m_sheetView)
        return 0;
    const pf::Size frozen = m_sheetView->FrozenSize();
    return m_rows ? frozen.h : frozen.w;
}

// All three arguments are in zoomed points: pos is the scroll offset, origin the strip's own place
// and strip the frame whose size across is taken over.
void FrozenHeading::place(double pos, double origin, const pg::Rect& strip)
{
    const double e = extent();
    const double z = m_sheetView ? m_sheetView->zoomRateFloat() : 1;
    // Scrolled to the block's start (unscrolled for a block from the
    // sheet's start), the strip itself shows the frozen headings.
    const double s = start() * z;
    // A block that starts at the sheet's start shows after any scroll. For one further in, offsets
    // less than half a point away count as being at its start: with s 300, pos 300.4 hides the
    // view and pos 301 shows it.
    const bool shown = e > 0 && z > 0 && (s > 0 ? std::fabs(pos - s) >= 0.5 : pos > 0);
    setHidden(!shown);
    if (!shown)
        return;
    // The two extra points leave room for the closing line of drawRect. An extent of 100.7 at zoom
    // 1 gives length 102, with the line at 100.5.
    const double length = std::floor(e * z) + 2;
    // The strip scrolls with the content, so its origin is subtracted to hold this view at the
    // visible start: with the strip at 800 and pos 950 it is placed at 150.
    const pg::Rect f = m_rows ? pg::Rect{0, pos - origin, strip.w, length} : pg::Rect{pos - origin, 0, length, strip.h};
    if (f.x != frame().x || f.y != frame().y || f.w != frame().w || f.h != frame().h)
    {
        setFrame(f);
        setNeedsDisplay();
    }
}

void FrozenHeading::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c || !m_sheetView || !m_sheetView->controller() || !m_sheetView->model())
        return;
    const double zf = m_sheetView->zoomRateFloat() > 0 ? m_sheetView->zoomRateFloat() : 1;
    const double e = extent();
    const pg::Rect b = bounds();
    // The strip's own background, then its selection shade, lines and
    // captions for the stretch from the sheet's start.
    c->save();
    c->setFillColor(colour(m_sheetView, GridColors::kViewBackground));
    c->fillRect(b);
    // Leaves the last point in the plain background colour, so that the line towards the grid runs
    // on from the strip.
    c->clipToRect(m_rows ? pg::Rect{b.x, b.y, b.w - 1, b.h} : pg::Rect{b.x, b.y, b.w, b.h - 1});
    const pg::Point end = m_rows ? pg::Point{b.x + b.w, b.y} : pg::Point{b.x, b.y + b.h};
    c->drawLinearGradient(pg::Gradient(kWhite, colour(m_sheetView, GridColors::kHeadingGradientEnd)),
                          pg::Point{b.x, b.y}, end, false, false);
    c->restore();
    const double s = start();
    // The area starts at the frozen block and not at the scroll offset, which is why the same
    // lines show here however far the sheet is scrolled.
    const pg::Rect a = m_rows ? pg::Rect{0, s, b.w, e} : pg::Rect{s, 0, e, b.h};
    m_selection->drawSelection(*c, a);
    c->save();
    // Only the lines are drawn in a scaled context, since drawHeading divides by the zoom. The
    // selection and caption drawing multiply their positions by it and must stay outside this save
    // and restore.
    c->scaleCTM(zf, zf);
    m_lines->drawHeading(*c, a);
    c->restore();
    m_captions->drawCaptions(*c, a);
    // The line that ends the frozen stretch, as over the grid.
    c->save();
    c->setShouldAntialias(false);
    c->setStrokeColor(pg::Rgba{0, 0, 0, 1});
    c->setLineWidth(1);
    const double at = std::floor(e * zf) + 0.5;
    c->beginPath();
    if (m_rows)
    {
        c->moveTo(0, at);
        c->lineTo(b.w, at);
    }
    else
    {
        c->moveTo(at, 0);
        c->lineTo(at, b.h);
    }
    c->strokePath();
    c->restore();
}

// ---------------------------------------------------------------------------
// Touches

uint32_t HeadingView::edge(int line) const
{
    // The start of a line in sheet units; callers also ask for the index one past a line to get
    // its end. The result is unsigned, so callers turn it into a double before they subtract.
    return m_rows ? m_sheetView->RowPos(line) : m_sheetView->ColPos(line);
}

int HeadingView::lineAt(int v) const
{
    return m_rows ? m_sheetView->GetRowNumber(v) : m_sheetView->GetColNumber(v);
}

int HeadingView::lineUnder(pg::Point p) const
{
    const pg::Rect f = frame();
    const double z = m_sheetView->zoomRate() > 0 ? m_sheetView->zoomRate() : 1;
    // The touch is local to the strip, so the strip's place is added before dividing by the zoom.
    // A touch at 150 in a strip at 800 gives 950 / 2 = 475 at zoom 2.
    const double u = std::floor(along(p) + (m_rows ? f.y : f.x)) / z;
    return lineAt(toInt(std::max(0.0, u)));
}

bool HeadingView::formulaEditing() const
{
    SheetFormulaPeer* peer = m_sheetView ? m_sheetView->formulaPeer() : nullptr;
    return peer && peer->getIsEditing();
}

// Ends only the wait for the hold. A resize already under way is marked by m_resizeState and is
// not affected.
void HeadingView::cancelPendingResize()
{
    m_startResize = false;
    if (m_tapAndHoldDelayTimer)
    {
        m_tapAndHoldDelayTimer->invalidate();
        m_tapAndHoldDelayTimer.reset();
    }
}

float HeadingView::indicatorPosition(float headingPos) const
{
    pf::View* parent = superview();
    if (!parent || !m_sheetView)
        return headingPos;
    const pg::Point p = m_rows ? pg::Point{0, headingPos} : pg::Point{headingPos, 0};
    // headingPos is measured in the strip's superview, as m_startIndicatorPosition is, while the
    // indicator is placed in the sheet view.
    const pg::Point q = parent->convertPointToView(p, m_sheetView);
    // A row's line sits one point lower, on the row's bottom gridline.
    return float(m_rows ? q.y + 1 : q.x);
}

void HeadingView::touchesBegan(const pf::TouchSet& touches, pf::Event*)
{
    // Only the first touch of the set counts, here and in the handlers below.
    if (!touches.empty())
        touchBegan(touches.front()->locationInView(this), touches.front()->tapCount());
}

void HeadingView::touchesMoved(const pf::TouchSet& touches, pf::Event*)
{
    if (!touches.empty())
        touchMoved(touches.front()->locationInView(this), touches.front()->tapCount());
}

void HeadingView::touchesEnded(const pf::TouchSet& touches, pf::Event*)
{
    if (!touches.empty())
        touchEnded(touches.front()->locationInView(this), touches.front()->tapCount());
}

void HeadingView::touchesCancelled(const pf::TouchSet& touches, pf::Event*)
{
    // A cancel that brings no touch is taken to be at the starting point, so it adds no drag
    // distance.
    touchCancelled(touches.empty() ? m_startResizeTapPosition : touches.front()->locationInView(this));
}

void HeadingView::touchBegan(pg::Point p, int tapCount)
{
    if (!m_sheetView)
        return;
    // A single tap may begin the wait for a resize, but not while a formula is being edited. A
    // further tap drops the wait, because dragging after a double tap extends the selection in
    // touchMoved.
    if (tapCount == 1 && !formulaEditing())
        startResize(p);
    else if (tapCount != 1)
        cancelPendingResize();
}

void HeadingView::startResize(pg::Point p)
{
    if (!m_sheetView)
        return;
    m_startResizeTapPosition = p;
    const pg::Rect f = frame();
    const double z = m_sheetView->zoomRate() > 0 ? m_sheetView->zoomRate() : 1;
    const double u = std::max(0.0, std::floor(along(p) + (m_rows ? f.y : f.x)) / z);
    const int last = m_rows ? BaseSheetView::kMaxRow : BaseSheetView::kMaxCol;
    int line = lineAt(toInt(u));
    // Hidden lines (no width) own no boundary: the line under the touch is
    // the first shown one there, and the line left of (above) a boundary
    // is the nearest shown one before it.
    while (line < last && edge(line + 1) == edge(line))
        ++line;
    // Ends at -1 when no shown line comes before this one; the sheet's first boundary then has
    // nothing to resize.
    int before = line - 1;
    while (before >= 0 && edge(before + 1) == edge(before))
        --before;
    const double L = edge(line), R = edge(line + 1);
    const double dl = u - L, dr = R - u;
    // Close to the start boundary the shown line before it is resized, close to the end boundary
    // the line itself. If both are in reach the nearer wins, and a tie goes to the start: a touch
    // 3 from the start and 2 from the end picks the line itself.
    int candidate = dl <= kResizeReach ? before : -1;
    if (dr < kResizeReach && (candidate < 0 || dl > dr))
        candidate = line;
    if (candidate < 0)
        return;
    m_current = candidate;
    // The end boundary of the chosen line in zoomed points; drag distances are added to it later.
    m_startIndicatorPosition = float(double(edge(candidate + 1)) * z);
    if (!m_startResize && !m_resizeState)
    {
        m_startResize = true;
        // The timer holds the strip only weakly, so it does not keep it alive. If the strip is
        // gone when the timer fires, the lock fails and nothing happens.
        pf::Weak<HeadingView> weak = std::static_pointer_cast<HeadingView>(shared_from_this());
        m_tapAndHoldDelayTimer = pf::Timer::scheduled(kHoldDelay, false, [weak](pf::Timer&) {
            if (pf::Ref<HeadingView> h = weak.lock())
                h->tapAndHoldTimerFired();
        });
    }
}

void HeadingView::tapAndHoldTimerFired()
{
    // The timer has fired and does not repeat, so it is dropped and a later cancel finds nothing
    // to invalidate.
    m_tapAndHoldDelayTimer.reset();
    if (!m_startResize || !m_sheetView)
        return;
    m_startResize = false;
    pf::View* parent = superview();
    pg::Point at = m_rows ? pg::Point{0, m_startIndicatorPosition} : pg::Point{m_startIndicatorPosition, 0};
    if (parent)
        at = parent->convertPointToView(at, m_sheetView);
    if (m_rows)
        at.y += 1;
    m_resizeIndicator = ResizeGridIndicator::create(
        *m_sheetView, m_rows ? ResizeGridIndicator::kHorizontal : ResizeGridIndicator::kVertical, at);
    if (const pf::Color* c = m_sheetView->GetColor(GridColors::kResizeIndicator))
        m_resizeIndicator->setColor(*c);
    // From here on touchMoved moves the indicator, and touchEnded or touchCancelled applies the
    // size.
    m_resizeState = true;
    // The row line runs across the whole screen: the sheet view comes to
    // the front so that the line lies over whatever else is there.
    if (m_rows && m_sheetView->superview())
        m_sheetView->superview()->bringSubviewToFront(m_sheetView);
}

// Adds the distance dragged since the touch began to the boundary's starting position, so the line
// does not jump to the finger.
float HeadingView::calcCurrentIndicatorPosition(pg::Point p) const
{
    const double a = along(p), s = along(m_startResizeTapPosition);
    if (!std::isfinite(a))
        return m_startIndicatorPosition;
    if (a > s)
        return float(m_startIndicatorPosition + (a - s));
    const double zf = m_sheetView ? m_sheetView->zoomRateFloat() : 1;
    const double L = m_sheetView ? std::trunc(edge(m_current) * zf) : 0;
    // Dragging back stops 10 sheet units past the line's start. For a line starting at 100 at zoom
    // 2, L is 200 and the lowest position is 220.
    return float(std::max(m_startIndicatorPosition - (s - a), L + 10 * zf));
}

void HeadingView::touchMoved(pg::Point p, int tapCount)
{
    if (!m_sheetView)
        return;
    // Movement before the hold time has passed ends the wait, so a resize starts only from a
    // finger that rests.
    cancelPendingResize();
    if (m_resizeState)
    {
        if (m_resizeIndicator)
            m_resizeIndicator->setPosition(indicatorPosition(calcCurrentIndicatorPosition(p)));
        return;
    }
    ORX::TB_App::TabulorController* controller = m_sheetView->controller();
    if (tapCount != 2 || formulaEditing() || !controller || !m_sheetView->model())
        return;
    m_sheetView->startAutoscrollTimer();
    const pg::Point inSheet = convertPointToView(p, m_sheetView);
    // Only the coordinate along the strip comes from the touch; the other one is set to -1.
    m_sheetView->setTouchOnSheetLocation(m_rows ? pg::Point{-1, inSheet.y} : pg::Point{inSheet.x, -1});
    const int line = lineUnder(p);
    const ORX::TB_Engine::TCellRefEx active = controller->ActiveCell();
    // Whole lines from the active cell's line to the one under the finger. With row 2 active and
    // the finger on row 5, rows 2 to 5 are taken over all columns. A negative active index counts
    // as 0.
    const TCellRange range = m_rows ? TCellRange(TCellRef(std::max(0, active.row), 0), TCellRef(line, BaseSheetView::kMaxCol))
                                    : TCellRange(TCellRef(0, std::max(0, active.col)), TCellRef(BaseSheetView::kMaxRow, line));
    // Moves within the same line give the same range, and then neither the controller nor the
    // drawing is troubled.
    if (range != m_sheetView->model()->GetSelectedRange())
    {
        controller->SetSelectedRange(range);
        m_sheetView->selectionInvalidate();
    }
}

void HeadingView::touchEnded(pg::Point p, int tapCount)
{
    if (!m_sheetView)
        return;
    // Stopped ahead of the returns below, since touchMoved may have started it.
    m_sheetView->stopAutoscrollTimer();
    if (m_resizeState)
    {
        endResize(p);
        m_sheetView->showClipboardUI();
        // The touch that ends a resize does not go on to select a line.
        return;
    }
    cancelPendingResize();
    ORX::TB_App::TabulorController* controller = m_sheetView->controller();
    if (tapCount == 1 && controller && m_sheetView->model())
    {
        // A false answer ends the touch here, with no selection and no clipboard UI.
        if (!m_sheetView->landscapeDoneButtonPressed())
            return;
        const int line = lineUnder(p);
        SheetFormulaPeer* peer = m_sheetView->formulaPeer();
        // While a function is being edited, a tap adds a reference to the formula and leaves the
        // selection alone. In other cases the peer is asked through shouldChangeActiveCell whether
        // the selection may move.
        if (peer && peer->getIsEditing() && peer->getIsFunction())
        {
            // A whole-column (row) reference such as B:B or 3:3.
            const std::string name =
                m_rows ? std::to_string(line + 1) : SheetView::GetColName(static_cast<unsigned short>(line + 1));
            peer->formulaBarAddTextAtCursor(ascii16(name + ":" + name));
            return;
        }
        const TCellRange whole = m_rows ? TCellRange(line, 0, line, BaseSheetView::kMaxCol)
                                        : TCellRange(0, line, BaseSheetView::kMaxRow, line);
        // The ranges are compared first, so the peer is asked only when the selection would
        // change.
        if (whole != m_sheetView->model()->GetSelectedRange() && (!peer || peer->shouldChangeActiveCell()))
        {
            // The active cell is set first and the range after it, so that the whole line is the
            // last selection the controller receives.
            controller->SetActiveCell(m_rows ? TCellRef(line, 0) : TCellRef(0, line), false);
            controller->SetSelectedRange(whole);
            m_sheetView->selectionInvalidate();
        }
    }
    m_sheetView->showClipboardUI();
}

void HeadingView::touchCancelled(pg::Point p)
{
    if (!m_sheetView)
        return;
    m_sheetView->stopAutoscrollTimer();
    // A touch taken away while the hold timer runs starts no resize later.
    cancelPendingResize();
    // A cancelled resize is applied at the last position, just like one ended by lifting the
    // finger, and this also clears the indicator and the state.
    if (m_resizeState)
        endResize(p);
}

void HeadingView::endResize(pg::Point p)
{
    if (!m_sheetView)
        return;
    const double zf = m_sheetView->zoomRateFloat() > 0 ? m_sheetView->zoomRateFloat() : 1;
    const double position = calcCurrentIndicatorPosition(p);
    // The line's start in sheet units, to be taken from the indicator's position there. A row
    // starting at 100 with the indicator at 260 at zoom 2 gets 260 / 2 - 100 = 30.
    const double start = std::trunc(double(edge(m_current)));
    // Sizes stay within what the file formats store (no 16-bit wrap).
    const double size = m_rows ? position / zf - start : position / zf - start + 1;
    // Clamped while still a double, so that the cast to int is defined; a size that is not a
    // finite number becomes 0.
    const int pixels = int(std::clamp(whole(size), 0.0, double(m_rows ? kMaxRowPixels : kMaxColumnPixels)));
    if (ORX::TB_App::TabulorController* controller = m_sheetView->controller())
    {
        const int twips = m_sheetView->PixelsToTwips(static_cast<uint16_t>(pixels));
        if (m_rows)
            controller->ChangeRowHeight(twips, m_current);
        else
            controller->ChangeColumnWidth(twips, m_current);
    }
    // Cleared even when there was no controller to take the size, so the next touch starts afresh.
    m_resizeState = false;
    m_resizeIndicator.reset();
    // The counterpart of bringing the sheet view to the front when a row resize began.
    if (m_rows && m_sheetView->superview())
        m_sheetView->superview()->sendSubviewToBack(m_sheetView);
}
