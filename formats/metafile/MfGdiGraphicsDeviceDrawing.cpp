// The drawing operations of the graphics device: degenerate cases, pending
// clipping, forwarding to the driver and the current position.
#include "formats/metafile/MfGdiFont.h"
#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"

#include <memory>

namespace {

// Slides a window of three neighbouring points along the list and stops at the first triple that
// is not on one line. Four points need two tests, (0,1,2) and (1,2,3). Fewer than three points
// skip the loop and count as colinear.
bool allColinear(const ChVector<CsPoint<double> >& p)
{
    if (p.m_count == 3)
        return p.m_vector[0].isColinear(p.m_vector[1], p.m_vector[2]);
    for (uint32_t i = 1; i + 1 < p.m_count; ++i)
        if (!p.m_vector[i - 1].isColinear(p.m_vector[i], p.m_vector[i + 1]))
            return false;
    return true;
}

} // namespace

void MfGdiGraphicsDevice::MoveTo(double x, double y)
{
    if (!m_initialised)
        return;
    // No clipping is applied, since a move draws nothing. The driver is called before the context
    // changes, so it can still read the old position there.
    m_driver.MoveTo(m_context, x, y);
    m_context.m_currentPosition = CsPoint<double>(x, y);
}

void MfGdiGraphicsDevice::LineTo(double x, double y)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.LineTo(m_context, x, y);
    // The driver receives only the end point, so the start has to come from the context. With the
    // position at (10,10), LineTo(50,10) must run while (10,10) is still stored; updating first
    // would lose the start.
    m_context.m_currentPosition = CsPoint<double>(x, y);
}

void MfGdiGraphicsDevice::BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.BezierTo(m_context, x1, y1, x2, y2, x3, y3);
    // Of the three points only the last lies at the end of the curve, the others being control
    // points, so a LineTo that follows joins on here.
    m_context.m_currentPosition = CsPoint<double>(x3, y3);
}

void MfGdiGraphicsDevice::ArcTo(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                                int32_t ye)
{
    if (!m_initialised)
        return;
    commitClipping();
    // Equal radial points draw nothing and leave the current position alone, though pending
    // clipping has been applied by then. The raw points are compared, not their directions: around
    // a centre at (0,0), (10,0) and (20,0) lie on one ray but still go to the driver.
    if (xs == xe && ys == ye)
        return;
    // The driver works on a copy, so the context keeps the old position during the call. If the
    // driver leaves the copy untouched, the position stays where it was.
    CsPoint<double> cp = m_context.m_currentPosition;
    m_driver.ArcTo(m_context, l, t, r, b, xs, ys, xe, ye, &cp);
    m_context.m_currentPosition = cp;
}

void MfGdiGraphicsDevice::AngleArc(int32_t x, int32_t y, uint32_t radius, double start, double sweep)
{
    if (!m_initialised)
        return;
    commitClipping();
    // Same copy and write-back as in ArcTo: the end of the arc depends on radius and angles, which
    // this method does not work out itself.
    CsPoint<double> cp = m_context.m_currentPosition;
    m_driver.AngleArc(m_context, x, y, radius, start, sweep, cp);
    m_context.m_currentPosition = cp;
}

void MfGdiGraphicsDevice::CloseCurrentPath(bool moveCurrent)
{
    if (!m_initialised)
        return;
    CsPoint<double> start(0, 0);
    // Without moveCurrent there has to be an open path, or the call is dropped with its clipping
    // still pending; m_path is tested for null before IsOpen. With moveCurrent the driver is
    // called whatever the path's state, and the value left in start becomes the current position.
    if (!moveCurrent && !(m_context.m_path && m_context.m_path->IsOpen()))
        return;
    commitClipping();
    m_driver.CloseCurrentPath(m_context, moveCurrent, start);
    if (moveCurrent)
        m_context.m_currentPosition = start;
}

// Also the end point for flat rectangles and polygons, which get these checks by calling it. With
// no pen or a null pen nothing would show, so it returns early and pending clipping waits for the
// next drawing.
void MfGdiGraphicsDevice::Polyline(const ChVector<CsPoint<double> >& points)
{
    if (!m_initialised || points.m_count < 2 || !m_context.m_pen || m_context.m_pen->isNull())
        return;
    commitClipping();
    m_driver.Polyline(m_context, points);
}

// Neither the pen nor the point counts are tested here, unlike in Polyline, so the driver can
// receive empty or one-point lines.
void MfGdiGraphicsDevice::PolyPolyline(const ChVector<ChVector<CsPoint<double> > >& lines)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.PolyPolyline(m_context, lines);
}

void MfGdiGraphicsDevice::Arc(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                              int32_t ye)
{
    // Returns before commitClipping, so unlike in ArcTo a skipped arc leaves clipping pending.
    if (!m_initialised || (xs == xe && ys == ye))
        return;
    commitClipping();
    m_driver.Arc(m_context, l, t, r, b, xs, ys, xe, ye);
}

void MfGdiGraphicsDevice::Chord(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                                int32_t ye)
{
    if (!m_initialised || (xs == xe && ys == ye))
        return;
    commitClipping();
    m_driver.Chord(m_context, l, t, r, b, xs, ys, xe, ye);
}

// Equal radial points are passed on here, where Arc and Chord drop them.
void MfGdiGraphicsDevice::Pie(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                              int32_t ye)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.Pie(m_context, l, t, r, b, xs, ys, xe, ye);
}

// Brings its own start point and leaves the current position as it was, in contrast to BezierTo.
void MfGdiGraphicsDevice::Bezier(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                 int32_t y3)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.Bezier(m_context, x0, y0, x1, y1, x2, y2, x3, y3);
}

void MfGdiGraphicsDevice::Rectangle(int32_t l, int32_t t, int32_t r, int32_t b)
{
    if (!m_initialised)
        return;
    // A box without width or height has no area to fill, so it is drawn as a line with the pen
    // alone: l=10, t=20, r=10, b=80 gives (10,20) to (10,80). Polyline applies the clipping
    // itself.
    if (b == t || l == r)
    {
        ChVector<CsPoint<double> > line;
        line.push_back(CsPoint<double>(l, t));
        line.push_back(CsPoint<double>(r, b));
        Polyline(line);
        return;
    }
    commitClipping();
    m_driver.Rectangle(m_context, l, t, r, b);
}

void MfGdiGraphicsDevice::RoundRect(int32_t l, int32_t t, int32_t r, int32_t b, double rx, double ry)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.RoundRect(m_context, l, t, r, b, rx, ry);
}

void MfGdiGraphicsDevice::ellipse(int32_t l, int32_t t, int32_t r, int32_t b)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.ellipse(m_context, l, t, r, b);
}

void MfGdiGraphicsDevice::Polygon(const ChVector<CsPoint<double> >& points)
{
    if (!m_initialised)
        return;
    // The count is tested first, so allColinear gets at least three points. (0,0), (5,0), (10,0)
    // enclose no area and become a polyline, which is neither filled nor closed. A single point is
    // then dropped by Polyline.
    if (points.m_count <= 2 || allColinear(points))
    {
        Polyline(points);
        return;
    }
    commitClipping();
    m_driver.Polygon(m_context, points);
}

void MfGdiGraphicsDevice::PolyPolygon(const ChVector<ChVector<CsPoint<double> > >& polygons)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.PolyPolygon(m_context, polygons);
}

void MfGdiGraphicsDevice::pathCall(PathOp op)
{
    if (!m_initialised || !m_context.m_path)
        return;
    commitClipping();
    // Bound only after commitClipping, so it refers to the path the context holds once clipping
    // has been applied.
    MfGdiPath& path = *m_context.m_path;
    switch (op)
    {
    case PATH_BEGIN:
        path.Begin(m_context);
        break;
    case PATH_END:
        path.End(m_context);
        break;
    case PATH_ABORT:
        path.Abort(m_context);
        break;
    case PATH_WIDEN:
        path.WidenPath(m_context);
        break;
    }
}

void MfGdiGraphicsDevice::BeginPath()
{
    pathCall(PATH_BEGIN);
}

void MfGdiGraphicsDevice::EndPath()
{
    pathCall(PATH_END);
}

void MfGdiGraphicsDevice::AbortPath()
{
    pathCall(PATH_ABORT);
}

void MfGdiGraphicsDevice::WidenPath()
{
    pathCall(PATH_WIDEN);
}

// The path is not tested here as it is in pathCall, so the driver can get this call while the
// context holds none.
void MfGdiGraphicsDevice::StrokeAndFillPath(bool stroke, bool fill)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.StrokeAndFillPath(m_context, stroke, fill);
}

// Selects the brush into a clone, so the brush the picture has selected stays in place for later
// drawing. Anything Paint changes in the clone is dropped with it when the unique_ptr goes out of
// scope.
void MfGdiGraphicsDevice::paintWithBrush(MfGdiRegion& region, uint32_t brush)
{
    std::unique_ptr<MfGdiDeviceContext> copy(m_context.clone());
    m_objects.SelectInto(brush, *copy);
    region.Paint(*copy);
}

// The region still belongs to the object table and is not freed here. Pending clipping is applied
// even if the index turns out to name no region and f is not run.
template <class F>
void MfGdiGraphicsDevice::withRegion(uint32_t index, F f)
{
    if (!m_initialised)
        return;
    commitClipping();
    if (MfGdiRegion* r = regionAt(index))
        f(*r);
}

// The driver makes a region just for this call, and it is deleted on return, so f must not keep a
// reference to it. A null result means f is not run.
template <class F>
void MfGdiGraphicsDevice::withRegion(const ChVector<CsRect<double> >& rects, F f)
{
    if (!m_initialised)
        return;
    commitClipping();
    std::unique_ptr<MfGdiRegion> r(m_driver.CreateRegion(m_context, rects));
    if (r)
        f(*r);
}

// Capturing by reference is sound because withRegion runs the function before it returns and does
// not store it.
void MfGdiGraphicsDevice::FillRgn(uint32_t region, uint32_t brush)
{
    withRegion(region, [&](MfGdiRegion& r) { paintWithBrush(r, brush); });
}

void MfGdiGraphicsDevice::FillRgn(const ChVector<CsRect<double> >& rects, uint32_t brush)
{
    withRegion(rects, [&](MfGdiRegion& r) { paintWithBrush(r, brush); });
}

// Paints with the context itself, hence with the brush already selected, while FillRgn names its
// brush by index.
void MfGdiGraphicsDevice::PaintRgn(uint32_t region)
{
    withRegion(region, [&](MfGdiRegion& r) { r.Paint(m_context); });
}

void MfGdiGraphicsDevice::PaintRgn(const ChVector<CsRect<double> >& rects)
{
    withRegion(rects, [&](MfGdiRegion& r) { r.Paint(m_context); });
}

void MfGdiGraphicsDevice::InvertRgn(uint32_t region)
{
    withRegion(region, [&](MfGdiRegion& r) { r.Invert(m_context); });
}

void MfGdiGraphicsDevice::InvertRgn(const ChVector<CsRect<double> >& rects)
{
    withRegion(rects, [&](MfGdiRegion& r) { r.Invert(m_context); });
}

void MfGdiGraphicsDevice::PatBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop)
{
    if (!m_initialised)
        return;
    commitClipping();
    m_driver.PatBlt(m_context, x, y, w, h, rop);
}

void MfGdiGraphicsDevice::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, MfGdiRasterBitmap& bitmap, int32_t sx,
                                 int32_t sy, uint32_t rop, const CsMatrix2D<double>& m, uint32_t bk)
{
    if (!m_initialised)
        return;
    commitClipping();
    // Set just before the driver call, because the text and background colours may have changed
    // since the bitmap was made. The caller's bitmap itself is changed and is not set back
    // afterwards.
    bitmap.SetMonoColours(m_context.m_textColour, m_context.m_bkColour);
    m_driver.BitBlt(m_context, x, y, w, h, bitmap, sx, sy, rop, m, bk);
}

void MfGdiGraphicsDevice::StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, MfGdiRasterBitmap& bitmap,
                                     int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop,
                                     const CsMatrix2D<double>& m, uint32_t bk)
{
    if (!m_initialised)
        return;
    commitClipping();
    // A bitmap that brings palette entries of its own keeps them; only one with none takes its two
    // colours from the context.
    if (bitmap.IsPaletteEmpty())
        bitmap.SetMonoColours(m_context.m_textColour, m_context.m_bkColour);
    m_driver.StretchBlt(m_context, x, y, w, h, bitmap, sx, sy, sw, sh, rop, m, bk);
}

void MfGdiGraphicsDevice::MaskBlt(int32_t x, int32_t y, int32_t w, int32_t h, MfGdiRasterBitmap& bitmap, int32_t sx,
                                  int32_t sy, MfGdiRasterBitmap& mask, int32_t mx, int32_t my, uint32_t rop,
                                  const CsMatrix2D<double>& m, uint32_t bk)
{
    if (!m_initialised)
        return;
    commitClipping();
    bitmap.SetMonoColours(m_context.m_textColour, m_context.m_bkColour);
    // The mask selects pixels instead of supplying colours, so it gets fixed black and white; with
    // the context's colours, a change of text colour could alter what it selects.
    mask.SetMonoBlackAndWhite();
    m_driver.MaskBlt(m_context, x, y, w, h, bitmap, sx, sy, mask, mx, my, rop, m, bk);
}

// No count comes with points. In GDI they are three corners of a parallelogram, upper left, upper
// right and lower left, and the fourth is implied: (0,0), (10,0) and (2,8) give (12,8).
void MfGdiGraphicsDevice::PlgBlt(const CsPoint<double>* points, MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy,
                                 int32_t sw, int32_t sh, MfGdiRasterBitmap& mask, int32_t mx, int32_t my,
                                 const CsMatrix2D<double>& m, uint32_t bk)
{
    if (!m_initialised)
        return;
    commitClipping();
    bitmap.SetMonoColours(m_context.m_textColour, m_context.m_bkColour);
    mask.SetMonoBlackAndWhite();
    m_driver.PlgBlt(m_context, points, bitmap, sx, sy, sw, sh, mask, mx, my, m, bk);
}

void MfGdiGraphicsDevice::TextOut(int32_t x, int32_t y, const CsString& text)
{
    if (!m_initialised)
        return;
    commitClipping();
    // Held in a local because it is needed again after the driver call, to work out where the text
    // ends.
    const CsPoint<double> start =
        m_context.m_updateCurrentPosition ? m_context.m_currentPosition : CsPoint<double>(x, y);
    m_driver.TextOut(m_context, start[0], start[1], text);
    // Without a font the width cannot be measured, so the text is still sent but the position
    // stays put.
    if (!m_context.m_updateCurrentPosition || !m_context.m_font)
        return;
    const CsRect<double> extent = m_context.m_font->TextExtent(text, 0, ChVector<int32_t>());
    // Going through MoveTo tells the driver about the new position too, not just the context. From
    // (100,50) with extent[2] at 36 the next text starts at (136,50); y is unchanged.
    MoveTo(start[0] + extent[2], start[1]);
}

void MfGdiGraphicsDevice::SetViewBox(double l, double t, double r, double b)
{
    if (!m_initialised)
        return;
    // Clip calls made before this one are applied first, so they take effect under the earlier
    // view box.
    commitClipping();
    m_driver.SetViewBox(m_context, l, t, r, b);
}

// Passes no context and leaves pending clipping for the next drawing.
void MfGdiGraphicsDevice::Description(const CsString& text)
{
    m_driver.Description(text);
}
