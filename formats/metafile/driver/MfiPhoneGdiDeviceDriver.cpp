#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/DibDecode.h"
#include "formats/metafile/driver/iPhoneBitmap.h"
#include "formats/metafile/driver/iPhoneBrush.h"
#include "formats/metafile/driver/iPhoneContextScope.h"
#include "formats/metafile/driver/iPhoneFont.h"
#include "formats/metafile/driver/iPhonePath.h"
#include "formats/metafile/driver/iPhonePen.h"
#include "formats/metafile/driver/iPhoneRasterOp.h"
#include "formats/metafile/driver/iPhoneRegion.h"
#include "formats/metafile/driver/iPhoneCharacterRun.h"
#include "formats/metafile/driver/iPhoneParagraphRun.h"
#include "formats/metafile/driver/iPhoneTextFlow.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsMath.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/PgSymbolFont.h"

namespace {

pg::Affine affineOf(const CsMatrix2D<double>& m)
{
    return {m.m00, m.m10, m.m01, m.m11, m.m02, m.m12};
}

bool drawable(const pg::Affine& m)
{
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty) && std::isfinite(det) && det != 0;
}

// The inverse of a drawable matrix.
pg::Affine invertedAffine(const pg::Affine& m)
{
    const double det = m.a * m.d - m.b * m.c;
    return {m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
            (m.b * m.tx - m.a * m.ty) / det};
}

// The frame a line of text is laid out in, from its reference point at the
// origin to the context's base space (whose y axis points up the page), m
// mapping logical coordinates there: GDI draws glyphs upright in every
// mapping mode, so an axis that the mapping turns against the page's (y up,
// x from right to left) keeps its scale but points the page's way (the
// line's y down the page); a world transform that turns or shears keeps its
// turn, less a mirroring.
pg::Affine uprightTextFrame(const pg::Affine& m, pg::Point at)
{
    const pg::Point p = m.apply(at);
    if (m.b == 0 && m.c == 0)
        return {std::fabs(m.a), 0, 0, -std::fabs(m.d), p.x, p.y};
    if (m.a * m.d - m.b * m.c > 0)
        return {m.a, m.b, -m.c, -m.d, p.x, p.y};
    return {m.a, m.b, m.c, m.d, p.x, p.y};
}

// Drawing objects carry full opacity as alpha 256 (a 16.16 opacity of 1
// shifted right by 8): anything above 255 is opaque, not wrapped round to
// clear.
double alphaOf(const CsColour& c)
{
    return (c.alpha > 255 ? 255 : c.alpha) / 255.0;
}

pg::Rgba rgba(const CsColour& c)
{
    return {(c.red & 0xFF) / 255.0, (c.green & 0xFF) / 255.0, (c.blue & 0xFF) / 255.0, alphaOf(c)};
}

// Gradient stops from parallel colour and position lists, in rising order;
// fromFocus turns positions measured from the boundary into offsets from the
// focus. Empty when the lists are empty or differ in length.
std::vector<pg::Gradient::Stop> stopsOf(const ChVector<CsColour>& colours, const ChVector<double>& positions,
                                        bool fromFocus)
{
    std::vector<pg::Gradient::Stop> stops;
    if (colours.m_count == 0 || colours.m_count != positions.m_count)
        return stops;
    for (uint32_t i = 0; i < colours.m_count; ++i)
    {
        double at = positions.m_vector[i];
        at = std::isfinite(at) ? std::min(1.0, std::max(0.0, at)) : 0;
        stops.push_back({fromFocus ? 1 - at : at, rgba(colours.m_vector[i])});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const pg::Gradient::Stop& a, const pg::Gradient::Stop& b) { return a.offset < b.offset; });
    return stops;
}

// Dash lengths by the pen's line style, in user units.
std::vector<double> dashesOf(uint32_t style)
{
    switch (style & MfGdiPen::PS_STYLE_MASK)
    {
    case 1:
        return {80, 20};
    case 2:
        return {20, 20};
    case 3:
        return {80, 20, 20, 20};
    case 4:
        return {80, 20, 20, 20, 20, 20};
    case 9:
        return {20, 20};
    case 10:
        return {120, 20};
    case 11:
        return {160, 20};
    case 12:
        return {120, 20, 20, 20};
    case 13:
        return {160, 20, 20, 20};
    case 14:
        return {160, 20, 20, 20, 20, 20};
    default:
        return {};
    }
}

// Where the whole picture is drawn so that what its crops leave fills the
// cell: each crop a 16.16 fraction of the picture's side taken from that
// side (a negative one leaves a margin). The cell's space has y up and the
// picture's top row at the top, so the top crop reaches above the cell.
// Crops that leave nothing, or no finite rectangle, are not applied.
pg::Rect croppedImageRect(const pg::Rect& cell, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const double l = left / 65536.0, t = top / 65536.0, r = right / 65536.0, b = bottom / 65536.0;
    const double across = 1 - l - r, down = 1 - t - b;
    if (!(across > 1e-6) || !(down > 1e-6))
        return cell;
    const double w = cell.w / across, h = cell.h / down;
    const pg::Rect drawn{cell.x - w * l, cell.y - h * b, w, h};
    if (!std::isfinite(drawn.x) || !std::isfinite(drawn.y) || !std::isfinite(drawn.w) || !std::isfinite(drawn.h))
        return cell;
    return drawn;
}

// A pen's own dash pattern: lengths in user units, dash and space in turn.
// A pattern that shows no dash, or repeats within less than a pixel (no gap
// shows, and dashing it would cost time by the path's length), is drawn
// solid: no dashes.
std::vector<double> userDashes(const ChVector<double>& given, const pg::Affine& m)
{
    std::vector<double> dashes;
    double total = 0, drawn = 0;
    for (uint32_t i = 0; i < given.m_count; ++i)
    {
        const double d = given[i];
        if (!std::isfinite(d) || d < 0)
            return {};
        dashes.push_back(d);
        total += d;
        if (i % 2 == 0)
            drawn += d;
    }
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(drawn > 0) || !(total * scale >= 1))
        return {};
    return dashes;
}

// Coordinates from a file may be far outside any surface; the layer's
// fixed-point arithmetic needs them kept within a sane range.
const double kFar = 1e7;

pg::Rect clampRect(const pg::Rect& r, const pg::Rect& reach)
{
    const double x0 = std::max(reach.x, r.x), y0 = std::max(reach.y, r.y);
    const double x1 = std::min(reach.x + reach.w, r.x + r.w), y1 = std::min(reach.y + reach.h, r.y + r.h);
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

// The user-space box that covers the surface with a margin of its own size
// on every side, under m (from user space to the surface's base space). A
// clip piece reaching past it is cut to it: cut at a fixed distance in user
// units instead, a piece that runs off to the left or top (what is left of
// an excluded rectangle) could still pass the rasteriser's fixed-point range
// once scaled to the surface, wrap round and clip away all it should show.
pg::Rect surfaceReach(const pg::Affine& m, int width, int height)
{
    if (!drawable(m))
        return {-kFar, -kFar, 2 * kFar, 2 * kFar};
    const pg::Affine back = invertedAffine(m);
    const double w = std::max(1, width), h = std::max(1, height);
    const pg::Point corners[] = {{-w, -h}, {2 * w, -h}, {-w, 2 * h}, {2 * w, 2 * h}};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i)
    {
        const pg::Point p = back.apply(corners[i]);
        x0 = i ? std::min(x0, p.x) : p.x, y0 = i ? std::min(y0, p.y) : p.y;
        x1 = i ? std::max(x1, p.x) : p.x, y1 = i ? std::max(y1, p.y) : p.y;
    }
    if (!std::isfinite(x0 + y0 + x1 + y1))
        return {-kFar, -kFar, 2 * kFar, 2 * kFar};
    return {x0, y0, x1 - x0, y1 - y0};
}

void warn(const char* message)
{
    ChLogFunction(message, ChLogAreaDrawing, ChLogLevelWarning, __FILE__, __LINE__);
}

struct ArcGeometry
{
    double cx, cy, rx, ry, start, end;
};

ArcGeometry arcOf(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye)
{
    ArcGeometry a;
    a.rx = (double(r) - l) * 0.5;
    a.ry = (double(b) - t) * 0.5;
    a.cx = l + a.rx;
    a.cy = t + a.ry;
    a.start = std::atan2((ys - a.cy) * a.rx, (xs - a.cx) * a.ry);
    a.end = std::atan2((ye - a.cy) * a.rx, (xe - a.cx) * a.ry);
    return a;
}

// Whether pixel (c, r) of an 8 x 8 hatch cell is on; r counts up from the
// cell's bottom in base space, so the diagonals lean as on a y-down page.
bool hatchPixel(int32_t hatch, int c, int r)
{
    switch (hatch)
    {
    case MfGdiBrush::HS_HORIZONTAL:
        return r == 0;
    case MfGdiBrush::HS_VERTICAL:
        return c == 0;
    case MfGdiBrush::HS_FDIAGONAL:
        return c == 7 - r;
    case MfGdiBrush::HS_BDIAGONAL:
        return c == r;
    case MfGdiBrush::HS_CROSS:
        return r == 0 || c == 0;
    case MfGdiBrush::HS_DIAGCROSS:
        return c == 7 - r || c == r;
    default:
        return false;
    }
}

pg::PatternRef hatchPattern(int32_t hatch, const CsColour& colour, bool opaque, const CsColour& ground)
{
    return pg::Pattern::create({0, 0, 8, 8}, [=](pg::Context& cell) {
        cell.setShouldAntialias(false);
        if (opaque)
        {
            cell.setFillColor(rgba(ground));
            cell.fillRect({0, 0, 8, 8});
        }
        cell.setFillColor(rgba(colour));
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (hatchPixel(hatch, c, r))
                    cell.fillRect({double(c), double(r), 1, 1});
    });
}

// A closed figure of the polygon, starting a figure of its own.
void addClosedFigure(iPhonePath& path, const ChVector<CsPoint<double> >& points)
{
    if (points.m_count == 0)
        return;
    path.MoveTo(points.m_vector[0][0], points.m_vector[0][1]);
    for (uint32_t i = 1; i < points.m_count; ++i)
        path.AddLineTo(points.m_vector[i][0], points.m_vector[i][1]);
    path.ClosePath();
}

// A rectangle with corners rounded by the radii (none when either is 0), or
// the ellipse in the box when the radii reach its middle, as a closed figure.
void addRoundedFigure(iPhonePath& path, double l, double t, double r, double b, double rx, double ry)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    rx = std::min(std::fabs(rx), (r - l) / 2);
    ry = std::min(std::fabs(ry), (b - t) / 2);
    if (!(rx > 0 && ry > 0) || !std::isfinite(rx + ry))
    {
        path.MoveTo(l, t);
        path.AddLineTo(r, t);
        path.AddLineTo(r, b);
        path.AddLineTo(l, b);
        path.ClosePath();
        return;
    }
    path.MoveTo(l + rx, t);
    path.AddLineTo(r - rx, t);
    path.AddArc(r - rx, t + ry, rx, ry, -M_PI / 2, 0, false);
    path.AddLineTo(r, b - ry);
    path.AddArc(r - rx, b - ry, rx, ry, 0, M_PI / 2, false);
    path.AddLineTo(l + rx, b);
    path.AddArc(l + rx, b - ry, rx, ry, M_PI / 2, M_PI, false);
    path.AddLineTo(l, t + ry);
    path.AddArc(l + rx, t + ry, rx, ry, M_PI, 1.5 * M_PI, false);
    path.ClosePath();
}

// Where a drawing between the corners (x0, y0) and (x1, y1) in the device
// context's coordinates can reach, its pen's width (and mitres) around it.
iPhoneRasterOp::Reach reachOf(const MfGdiDeviceContext& dc, const pg::Affine& ctm, double x0, double y0, double x1,
                              double y1)
{
    const pg::Affine m = affineOf(dc.m_transform.GetTransformMatrix());
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * std::sqrt(std::fabs(ctm.a * ctm.d - ctm.b * ctm.c));
    const iPhonePen* p = dynamic_cast<const iPhonePen*>(dc.m_pen);
    const double pen = p && !p->isNull() ? std::fabs(double(p->GetLineWidth())) : 0;
    const double margin = 2 + 6 * std::max(1.0, pen * scale);
    return {m, {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)},
            std::isfinite(margin) ? margin : 0};
}

} // namespace

MfiPhoneGdiDeviceDriver::MfiPhoneGdiDeviceDriver(const CsSize<double>& size, pg::Context* context,
                                                 std::unique_ptr<pg::Context> owned)
    : m_context(context), m_ownedContext(std::move(owned)), m_size(size), m_viewBox(0, 0, 0, 0), m_emitted(false),
      m_selection(new iPhoneTextRange)
{
}

void MfiPhoneGdiDeviceDriver::setSelectionRange(const iPhoneTextRange& range)
{
    *m_selection = range;
}

MfiPhoneGdiDeviceDriver::~MfiPhoneGdiDeviceDriver() {}

MfiPhoneGdiDeviceDriver* MfiPhoneGdiDeviceDriver::CreateDependentDriver(const CsSize<double>& size,
                                                                       pg::Context& context)
{
    return new MfiPhoneGdiDeviceDriver(size, &context, nullptr);
}

MfiPhoneGdiDeviceDriver* MfiPhoneGdiDeviceDriver::CreateBitmapDriver(const CsSize<double>& size)
{
    if (!std::isfinite(size[0]) || !std::isfinite(size[1]) || size[0] < 0 || size[1] < 0 || size[0] > 1e9 ||
        size[1] > 1e9)
        return nullptr;
    int64_t w = static_cast<int64_t>(size[0] + 1.0);
    int64_t h = static_cast<int64_t>(size[1] + 1.0);
    if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxBitmapPixels)
    {
        const float s = std::sqrt(static_cast<float>(double(kMaxBitmapPixels) / (double(w) * double(h))));
        h = static_cast<int64_t>(s * h);
        w = static_cast<int64_t>(s * w);
    }
    if (w < 1 || h < 1 || w > 32767 || h > 32767)
        return nullptr;
    return CreateBitmapDriver(size, int32_t(w), int32_t(h));
}

MfiPhoneGdiDeviceDriver* MfiPhoneGdiDeviceDriver::CreateBitmapDriver(const CsSize<double>& size, int32_t width,
                                                                     int32_t height)
{
    if (!std::isfinite(size[0]) || !std::isfinite(size[1]) || size[0] < 0 || size[1] < 0 || size[0] > 1e9 ||
        size[1] > 1e9 || width < 1 || height < 1 || width > 32767 || height > 32767 ||
        uint64_t(width) * uint64_t(height) > kMaxBitmapPixels)
        return nullptr;
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(width), int(height));
    if (!c)
        return nullptr;
    pg::Context* raw = c.get();
    return new MfiPhoneGdiDeviceDriver(size, raw, std::move(c));
}

bool MfiPhoneGdiDeviceDriver::ApplyTransform(MfGdiDeviceContext& dc)
{
    const pg::Affine m = affineOf(dc.m_transform.GetTransformMatrix());
    if (!drawable(m))
        return false;
    m_context->concatCTM(m);
    return true;
}

bool MfiPhoneGdiDeviceDriver::ApplyContext(MfGdiDeviceContext& dc)
{
    if (!ApplyTransform(dc))
        return false;
    ApplyPen(dc.m_pen);
    ApplyBrush(dc, dc.m_brush);
    // Every drawing stays inside the clip region: rectangles, ellipses,
    // lines and blits as much as paths and text.
    ApplyClipRegion(dc);
    return true;
}

void MfiPhoneGdiDeviceDriver::ApplyPen(const MfGdiPen* pen)
{
    const iPhonePen* p = dynamic_cast<const iPhonePen*>(pen);
    // The pen's join flags: round (none set, as GDI joins), bevel or mitre.
    const uint32_t join = p ? p->GetStyle() & MfGdiPen::PS_JOIN_MASK : 0;
    m_context->setLineJoin(join == 0x1000 ? pg::LineJoin::Bevel
                           : join == 0x2000 ? pg::LineJoin::Miter
                                            : pg::LineJoin::Round);
    if (!p || p->isNull())
    {
        m_context->setStrokeColor({0, 0, 0, 0});
        m_context->setLineWidth(0);
    }
    else
    {
        m_context->setStrokeColor(rgba(p->GetColor()));
        const double w = p->GetLineWidth() == 0 ? 1.0 : std::fabs(double(p->GetLineWidth()));
        // A pen of more than one unit has a width on the page and is drawn
        // at it, however thin (as LibreOffice draws grid lines of a third of
        // a pixel); a cosmetic pen (0 or 1) covers at least a device pixel.
        m_context->setLineWidth(w > 1 ? w : std::max(w, m_thinnestLine * iPhoneStrokeWidth(m_context->getCTM(), 0)));
    }
    // Within the caller's save and restore: the flow's own strokes (text
    // underlines) keep the context's setting.
    if (m_thinLinesShifted)
        m_context->setShiftsThinStrokes(true);
    // A line wider than the surface shows no gaps that matter, while dashing
    // a wide stroke costs time by the length of its path: drawn solid.
    std::vector<double> dashes = p ? dashesOf(p->GetStyle()) : std::vector<double>();
    if (p && (p->GetStyle() & MfGdiPen::PS_STYLE_MASK) == MfGdiPen::PS_USERSTYLE)
        dashes = userDashes(p->GetUserStyleArray(), m_context->getCTM());
    if (!dashes.empty())
    {
        const pg::Affine m = m_context->getCTM();
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        const double limit = 2.0 * std::max(m_context->width(), m_context->height());
        if (!(std::fabs(double(p->GetLineWidth())) * scale <= limit))
            dashes.clear();
    }
    m_context->setLineDash(0, dashes);
}

void MfiPhoneGdiDeviceDriver::ApplyBrush(const MfGdiDeviceContext& dc, const MfGdiBrush* brush)
{
    const iPhoneBrush* b = dynamic_cast<const iPhoneBrush*>(brush);
    if (!b)
        return;
    switch (b->getStyle())
    {
    case MfGdiBrush::BS_HATCHED:
        m_context->setFillPattern(hatchPattern(b->getHatch(), b->getColor(), dc.m_bkMode == MfGdiDeviceContext::OPAQUE,
                                               dc.m_bkColour));
        break;
    case MfGdiBrush::BS_NULL:
        m_context->setFillColor({1, 1, 1, 0});
        break;
    case MfGdiBrush::BS_PATTERN:
        if (b->getTextureData())
        {
            if (b->getTextureData()->getColorRef())
                m_context->setFillPattern(b->getTextureData()->getColorRef());
            else
                m_context->setFillColor({0, 0, 0, 0}); // a cell that could not be made fills nothing
        }
        break;
    default:
        m_context->setFillColor(rgba(b->m_backgroundFill ? dc.m_bkColour : b->getColor()));
        break;
    }
    // Within the caller's save and restore, as the pens' setting.
    if (m_fillEdgesSnapped)
        m_context->setSnapsFillEdges(true);
}

void MfiPhoneGdiDeviceDriver::ApplyClipRegion(MfGdiDeviceContext& dc)
{
    iPhoneRegion* region = dynamic_cast<iPhoneRegion*>(dc.m_clipRegion);
    if (!region)
        return;
    m_appliedClip.reset(static_cast<iPhoneRegion*>(region->clone()));
    region->SetModified(false);
    if (region->IsInfinite())
        return;
    const pg::Rect reach = surfaceReach(m_context->getCTM(), m_context->width(), m_context->height());
    m_context->beginPath();
    for (const pg::Rect& r : m_appliedClip->Rects().Rects())
        m_context->addRect(clampRect(r, reach));
    m_context->closePath();
    m_context->clip();
}

iPhonePath* MfiPhoneGdiDeviceDriver::OpenPath(MfGdiDeviceContext& dc) const
{
    iPhonePath* p = dynamic_cast<iPhonePath*>(dc.m_path);
    return p && p->IsOpen() ? p : nullptr;
}

void MfiPhoneGdiDeviceDriver::StrokeAndFillPath(MfGdiDeviceContext& dc, iPhonePath& path, bool stroke, bool fill)
{
    m_emitted = true;
    const pg::Rect extent = path.getCGPath() ? path.getCGPath()->bounds() : pg::Rect();
    const iPhoneRasterOp::Reach reach =
        reachOf(dc, m_context->getCTM(), extent.x, extent.y, extent.x + extent.w, extent.y + extent.h);
    iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (!ApplyContext(dc))
    {
        m_context->restore();
        return;
    }
    if ((!stroke && !fill) || !path.getCGPath())
    {
        m_context->restore();
        return;
    }
    m_context->beginPath();
    m_context->addPath(*path.getCGPath());
    const iPhoneBrush* brush = dynamic_cast<const iPhoneBrush*>(dc.m_brush);
    if (fill && brush && brush->getGradient())
    {
        m_context->clip();
        brush->fillGradient(*m_context, path.getCGPath()->bounds());
        if (stroke)
        {
            m_context->addPath(*path.getCGPath());
            m_context->strokePath();
        }
    }
    else if (stroke && fill)
        m_context->drawPath(pg::DrawMode::EoFillStroke);
    else if (stroke)
        m_context->drawPath(pg::DrawMode::Stroke);
    else
        m_context->drawPath(pg::DrawMode::EoFill);
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::PaintRegion(MfGdiDeviceContext& dc, const iPhoneRectRegion& region)
{
    m_emitted = true;
    const iPhoneBrush* brush = dynamic_cast<const iPhoneBrush*>(dc.m_brush);
    if (!brush || brush->getStyle() == MfGdiBrush::BS_NULL || region.IsEmpty())
        return;
    const pg::Rect whole = surfaceReach(m_context->getCTM(), m_context->width(), m_context->height());
    pg::Rect box = clampRect(region.Rects().front(), whole);
    for (const pg::Rect& piece : region.Rects())
    {
        const pg::Rect r = clampRect(piece, whole);
        const double x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
        box.x = std::min(box.x, r.x), box.y = std::min(box.y, r.y);
        box.w = x1 - box.x, box.h = y1 - box.y;
    }
    const iPhoneRasterOp::Reach reach = reachOf(dc, m_context->getCTM(), box.x, box.y, box.x + box.w, box.y + box.h);
    iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (ApplyTransform(dc))
    {
        ApplyClipRegion(dc);
        ApplyBrush(dc, brush);
        const pg::Rect limit = surfaceReach(m_context->getCTM(), m_context->width(), m_context->height());
        m_context->beginPath();
        for (const pg::Rect& r : region.Rects())
            m_context->addRect(clampRect(r, limit));
        if (brush->getGradient())
        {
            m_context->clip();
            brush->fillGradient(*m_context, box);
        }
        else
            m_context->drawPath(pg::DrawMode::Fill);
    }
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::StrokeAndFillPath(MfGdiDeviceContext& dc, bool stroke, bool fill)
{
    iPhonePath* p = dynamic_cast<iPhonePath*>(dc.m_path);
    if (p)
        StrokeAndFillPath(dc, *p, stroke, fill);
    else
        m_emitted = true;
}

void MfiPhoneGdiDeviceDriver::DrawPolyAsPath(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points,
                                             bool closed)
{
    // In an open path the points make a figure of their own (closed for a
    // polygon), as GDI adds them.
    if (iPhonePath* open = OpenPath(dc))
    {
        if (closed)
            addClosedFigure(*open, points);
        else if (points.m_count)
        {
            open->MoveTo(points.m_vector[0][0], points.m_vector[0][1]);
            for (uint32_t i = 1; i < points.m_count; ++i)
                open->AddLineTo(points.m_vector[i][0], points.m_vector[i][1]);
        }
        return;
    }
    iPhonePath temp;
    temp.Begin(dc);
    for (uint32_t i = 0; i < points.m_count; ++i)
    {
        if (i == 0)
            temp.MoveTo(points.m_vector[0][0], points.m_vector[0][1]);
        else
            temp.AddLineTo(points.m_vector[i][0], points.m_vector[i][1]);
    }
    if (closed)
        temp.ClosePath();
    temp.End(dc);
    StrokeAndFillPath(dc, temp, true, closed);
}

void MfiPhoneGdiDeviceDriver::Polyline(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points)
{
    m_emitted = true;
    DrawPolyAsPath(dc, points, false);
}

void MfiPhoneGdiDeviceDriver::PolyPolyline(MfGdiDeviceContext& dc,
                                           const ChVector<ChVector<CsPoint<double> > >& lines)
{
    m_emitted = true;
    for (uint32_t i = 0; i < lines.m_count; ++i)
        Polyline(dc, lines.m_vector[i]);
}

void MfiPhoneGdiDeviceDriver::Polygon(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points)
{
    m_emitted = true;
    DrawPolyAsPath(dc, points, true);
}

void MfiPhoneGdiDeviceDriver::PolyPolygon(MfGdiDeviceContext& dc,
                                          const ChVector<ChVector<CsPoint<double> > >& polygons)
{
    m_emitted = true;
    if (iPhonePath* open = OpenPath(dc))
    {
        for (uint32_t i = 0; i < polygons.m_count; ++i)
            addClosedFigure(*open, polygons.m_vector[i]);
        return;
    }
    ChVector<CsPoint<double> > all;
    for (uint32_t i = 0; i < polygons.m_count; ++i)
    {
        const ChVector<CsPoint<double> >& poly = polygons.m_vector[i];
        if (poly.m_count == 0)
            continue;
        for (uint32_t k = 0; k < poly.m_count; ++k)
            all.push_back(poly.m_vector[k]);
        all.push_back(poly.m_vector[0]);
        if (i > 0 && polygons.m_vector[0].m_count > 0)
            all.push_back(polygons.m_vector[0].m_vector[0]);
    }
    // Fill the whole set even-odd without outline, then outline each polygon.
    MfGdiPen* kept = dc.m_pen ? dc.m_pen->clone() : nullptr;
    dc.TakePen(CreatePen(MfGdiPen::PS_NULL, 0, CsColour(0x000000u), ChVector<double>()));
    Polygon(dc, all);
    dc.TakePen(kept);
    for (uint32_t i = 0; i < polygons.m_count; ++i)
    {
        const ChVector<CsPoint<double> >& poly = polygons.m_vector[i];
        if (poly.m_count == 0)
            continue;
        ChVector<CsPoint<double> > outline(poly);
        outline.push_back(poly.m_vector[0]);
        Polyline(dc, outline);
    }
}

void MfiPhoneGdiDeviceDriver::MoveTo(MfGdiDeviceContext& dc, double x, double y)
{
    if (iPhonePath* open = OpenPath(dc))
        open->MoveTo(x, y);
    else
    {
        const pg::Point p = affineOf(dc.m_transform.GetTransformMatrix()).apply({x, y});
        if (std::isfinite(p.x) && std::isfinite(p.y))
            m_context->moveTo(p.x, p.y);
    }
    dc.m_currentPosition = CsPoint<double>(x, y);
}

void MfiPhoneGdiDeviceDriver::LineTo(MfGdiDeviceContext& dc, double x, double y)
{
    if (iPhonePath* open = OpenPath(dc))
    {
        if (open->IsEmpty())
            open->MoveTo(dc.m_currentPosition[0], dc.m_currentPosition[1]);
        open->AddLineTo(x, y);
    }
    else
    {
        const iPhoneRasterOp::Reach reach =
            reachOf(dc, m_context->getCTM(), dc.m_currentPosition[0], dc.m_currentPosition[1], x, y);
        iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
        m_context->save();
        m_context->beginPath();
        if (ApplyContext(dc))
        {
            m_context->moveTo(dc.m_currentPosition[0], dc.m_currentPosition[1]);
            m_context->lineTo(x, y);
            m_context->strokePath();
        }
        m_context->restore();
    }
    dc.m_currentPosition = CsPoint<double>(x, y);
}

void MfiPhoneGdiDeviceDriver::CloseCurrentPath(MfGdiDeviceContext& dc, bool, CsPoint<double>& start)
{
    iPhonePath* open = OpenPath(dc);
    if (!open)
        return;
    open->ClosePath();
    pg::Point p;
    if (open->CurrentPoint(p))
        start = CsPoint<double>(p.x, p.y);
}

void MfiPhoneGdiDeviceDriver::Rectangle(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b)
{
    m_emitted = true;
    // In an open path the shape is a closed figure of it, not drawn.
    if (iPhonePath* open = OpenPath(dc))
    {
        addRoundedFigure(*open, l, t, r, b, 0, 0);
        return;
    }
    const iPhoneRasterOp::Reach reach = reachOf(dc, m_context->getCTM(), l, t, r, b);
    iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (ApplyContext(dc))
    {
        const pg::Rect box{double(std::min(l, r)), double(std::min(t, b)), std::fabs(double(r) - l),
                           std::fabs(double(b) - t)};
        const iPhoneBrush* brush = dynamic_cast<const iPhoneBrush*>(dc.m_brush);
        if (dc.m_brush && dc.m_brush->getStyle() != MfGdiBrush::BS_NULL)
        {
            if (brush && brush->getGradient())
            {
                m_context->save();
                m_context->clipToRect(box);
                brush->fillGradient(*m_context, box);
                m_context->restore();
            }
            else
                m_context->fillRect(box);
        }
        if (dc.m_pen && !dc.m_pen->isNull())
            m_context->strokeRect(box);
    }
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::ellipse(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b)
{
    m_emitted = true;
    // In an open path the shape is a closed figure of it, not drawn.
    if (iPhonePath* open = OpenPath(dc))
    {
        addRoundedFigure(*open, l, t, r, b, std::fabs(double(r) - l) / 2, std::fabs(double(b) - t) / 2);
        return;
    }
    const iPhoneRasterOp::Reach reach = reachOf(dc, m_context->getCTM(), l, t, r, b);
    iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (ApplyContext(dc))
    {
        const pg::Rect box{double(std::min(l, r)), double(std::min(t, b)), std::fabs(double(r) - l),
                           std::fabs(double(b) - t)};
        const iPhoneBrush* brush = dynamic_cast<const iPhoneBrush*>(dc.m_brush);
        if (dc.m_brush && dc.m_brush->getStyle() != MfGdiBrush::BS_NULL)
        {
            // A gradient fills the ellipse's box clipped to the ellipse, as
            // a rectangle's fills its own.
            if (brush && brush->getGradient())
            {
                m_context->save();
                m_context->beginPath();
                m_context->addEllipseInRect(box);
                m_context->clip();
                brush->fillGradient(*m_context, box);
                m_context->restore();
            }
            else
                m_context->fillEllipseInRect(box);
        }
        if (dc.m_pen && !dc.m_pen->isNull())
            m_context->strokeEllipseInRect(box);
    }
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::RoundRect(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b,
                                        double rx, double ry)
{
    m_emitted = true;
    if (iPhonePath* open = OpenPath(dc))
    {
        addRoundedFigure(*open, l, t, r, b, rx, ry);
        return;
    }
    const iPhoneRasterOp::Reach reach = reachOf(dc, m_context->getCTM(), l, t, r, b);
    iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (ApplyContext(dc))
    {
        const auto outline = [&] {
            if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry))
                m_context->addRect({double(l), double(t), double(r) - l, double(b) - t});
            else
            {
                m_context->save();
                m_context->translateCTM(l, t);
                m_context->scaleCTM(rx, ry);
                const double w = (double(r) - l) / rx, h = (double(b) - t) / ry;
                m_context->moveTo(w, h / 2);
                m_context->addArcToPoint(w, h, w / 2, h, 1);
                m_context->addArcToPoint(0, h, 0, h / 2, 1);
                m_context->addArcToPoint(0, 0, w / 2, 0, 1);
                m_context->addArcToPoint(w, 0, w, h / 2, 1);
                m_context->closePath();
                m_context->restore();
            }
        };
        const bool fill = dc.m_brush && dc.m_brush->getStyle() != MfGdiBrush::BS_NULL;
        const bool stroke = dc.m_pen && !dc.m_pen->isNull();
        const iPhoneBrush* brush = dynamic_cast<const iPhoneBrush*>(dc.m_brush);
        if (fill && brush && brush->getGradient())
        {
            // A gradient fills the box clipped to the outline, which is then
            // stroked on its own.
            const pg::Rect box{double(std::min(l, r)), double(std::min(t, b)), std::fabs(double(r) - l),
                               std::fabs(double(b) - t)};
            m_context->save();
            outline();
            m_context->clip();
            brush->fillGradient(*m_context, box);
            m_context->restore();
            if (stroke)
            {
                m_context->beginPath();
                outline();
                m_context->strokePath();
            }
        }
        else
        {
            outline();
            if (fill || stroke)
                m_context->drawPath(fill && stroke ? pg::DrawMode::FillStroke
                                    : fill         ? pg::DrawMode::Fill
                                                   : pg::DrawMode::Stroke);
        }
    }
    m_context->beginPath();
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::Arc(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs,
                                  int32_t ys, int32_t xe, int32_t ye)
{
    const ArcGeometry a = arcOf(l, t, r, b, xs, ys, xe, ye);
    const bool clockwise = dc.m_arcDirection != MfGdiDeviceContext::AD_CLOCKWISE;
    // In an open path the arc starts a figure of its own: unlike ArcTo it
    // neither uses nor moves the current position.
    if (iPhonePath* open = OpenPath(dc))
    {
        open->MoveTo(a.cx + a.rx * std::cos(a.start), a.cy + a.ry * std::sin(a.start));
        open->AddArc(a.cx, a.cy, a.rx, a.ry, a.start, a.end, clockwise);
        return;
    }
    iPhonePath temp;
    temp.Begin(dc);
    temp.AddArc(a.cx, a.cy, a.rx, a.ry, a.start, a.end, clockwise);
    temp.End(dc);
    StrokeAndFillPath(dc, temp, true, false);
}

void MfiPhoneGdiDeviceDriver::ArcTo(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs,
                                    int32_t ys, int32_t xe, int32_t ye, CsPoint<double>* current)
{
    const ArcGeometry a = arcOf(l, t, r, b, xs, ys, xe, ye);
    const bool clockwise = dc.m_arcDirection != MfGdiDeviceContext::AD_CLOCKWISE;
    // The arc joins the current position by a line to its own start on the
    // ellipse (the radial points only give directions), and its end becomes
    // the current position. Outside a path it is drawn at once in the pen.
    iPhonePath* open = OpenPath(dc);
    iPhonePath temp;
    if (!open)
    {
        temp.Begin(dc);
        temp.MoveTo(dc.m_currentPosition[0], dc.m_currentPosition[1]);
    }
    iPhonePath& path = open ? *open : temp;
    if (path.IsEmpty())
        path.MoveTo(dc.m_currentPosition[0], dc.m_currentPosition[1]);
    path.AddArc(a.cx, a.cy, a.rx, a.ry, a.start, a.end, clockwise);
    pg::Point p;
    if (current && path.CurrentPoint(p))
        *current = CsPoint<double>(p.x, p.y);
    if (open)
        return;
    temp.End(dc);
    m_emitted = true;
    StrokeAndFillPath(dc, temp, true, false);
}

void MfiPhoneGdiDeviceDriver::BezierTo(MfGdiDeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       int32_t x3, int32_t y3)
{
    m_emitted = true;
    if (iPhonePath* open = OpenPath(dc))
    {
        open->AddBezierTo(x1, y1, x2, y2, x3, y3);
        return;
    }
    // Outside a path the curve is drawn at once from the current position in
    // the pen, as GDI draws PolyBezierTo and the curves of PolyDraw.
    iPhonePath temp;
    temp.Begin(dc);
    temp.MoveTo(dc.m_currentPosition[0], dc.m_currentPosition[1]);
    temp.AddBezierTo(x1, y1, x2, y2, x3, y3);
    temp.End(dc);
    StrokeAndFillPath(dc, temp, true, false);
}

namespace {

// A bitmap's box moved to whole pixels where the transform keeps the axes,
// as LibreOffice places bitmaps: its edges then fall between pixels instead
// of blending into the pixels they cross.
// The pattern a blit's raster operation combines: the solid colour of the
// brush, black for any other brush.
pg::Rgba blitPattern(const MfGdiDeviceContext& dc)
{
    const iPhoneBrush* b = dynamic_cast<const iPhoneBrush*>(dc.m_brush);
    if (!b || b->getStyle() != MfGdiBrush::BS_SOLID)
        return pg::Rgba{0, 0, 0, 1};
    return rgba(b->getColor());
}

void snapToPixels(const pg::Affine& m, double& x, double& y, double& w, double& h)
{
    if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0)
        return;
    const double x0 = std::round(m.a * x + m.tx), x1 = std::round(m.a * (x + w) + m.tx);
    const double y0 = std::round(m.d * y + m.ty), y1 = std::round(m.d * (y + h) + m.ty);
    if (x0 == x1 || y0 == y1 || !std::isfinite(x0 + x1 + y0 + y1))
        return;
    x = (x0 - m.tx) / m.a;
    w = (x1 - m.tx) / m.a - x;
    y = (y0 - m.ty) / m.d;
    h = (y1 - m.ty) / m.d - y;
}

} // namespace

void MfiPhoneGdiDeviceDriver::BitBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h,
                                     const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, uint32_t rop,
                                     const CsMatrix2D<double>& m, uint32_t bk)
{
    StretchBlt(dc, x, y, w, h, bitmap, sx, sy, w, h, rop, m, bk);
}

void MfiPhoneGdiDeviceDriver::StretchBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h,
                                         const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw,
                                         int32_t sh, uint32_t rop, const CsMatrix2D<double>&, uint32_t)
{
    m_emitted = true;
    const uint8_t table = iPhoneRasterOp::TableOfRop3(rop);
    if (((table >> 2) & 0x33) == (table & 0x33))
    {
        // An operation that does not read the source is a pattern blit.
        PatBlt(dc, x, y, w, h, rop);
        return;
    }
    pg::ImageRef image = SourceImage(bitmap, sx, sy, sw, sh);
    if (!image)
        return;
    const iPhoneRasterOp::Reach reach = reachOf(dc, m_context->getCTM(), x, y, double(x) + w, double(y) + h);
    iPhoneRasterOp op(*m_context, table, true, blitPattern(dc), &reach);
    m_context->save();
    if (ApplyContext(dc))
    {
        double bx = x, by = y, bw = w, bh = h;
        const pg::Affine ctm = m_context->getCTM();
        snapToPixels(ctm, bx, by, bw, bh);
        // A metafile is played at the size it takes on the target, as
        // vectors would be drawn, instead of its bitmap being scaled.
        if (const pg::ImageRef shown = ShownImage(bitmap, sx, sy, sw, sh, std::hypot(ctm.a, ctm.b) * std::fabs(bw),
                                                  std::hypot(ctm.c, ctm.d) * std::fabs(bh)))
            image = shown;
        m_context->scaleCTM(1, -1);
        m_context->translateCTM(0, -(2.0 * by + bh));
        m_context->drawImage({bx, by, bw, bh}, image.get());
    }
    m_context->restore();
}

pg::ImageRef MfiPhoneGdiDeviceDriver::ShownImage(const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw,
                                                 int32_t sh, double width, double height)
{
    const iPhoneBitmap* b = dynamic_cast<const iPhoneBitmap*>(&bitmap);
    const int32_t bw = bitmap.GetWidth(), bh = bitmap.GetHeight();
    if (!b || !b->IsScalable() || sw <= 0 || sh <= 0 || bw <= 0 || bh <= 0)
        return nullptr;
    // The whole picture at the scale its shown part takes.
    const double kx = width / sw, ky = height / sh;
    const double fw = std::round(kx * bw), fh = std::round(ky * bh);
    if (!(fw >= 1 && fh >= 1 && fw <= 32767 && fh <= 32767))
        return nullptr;
    const int32_t pw = int32_t(fw), ph = int32_t(fh);
    if (pw == bw && ph == bh)
        return nullptr;
    pg::ImageRef image = b->GetImageAt(pw, ph);
    if (!image || (image->width() == bw && image->height() == bh))
        return nullptr;
    if (sx != 0 || sy != 0 || sw < bw || sh < bh)
    {
        const double ux = double(image->width()) / bw, uy = double(image->height()) / bh;
        image = image->subImage({sx * ux, sy * uy, sw * ux, sh * uy});
    }
    return image;
}

pg::ImageRef MfiPhoneGdiDeviceDriver::SourceImage(const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw,
                                                  int32_t sh)
{
    const iPhoneBitmap* b = dynamic_cast<const iPhoneBitmap*>(&bitmap);
    if (!b || !b->GetImage())
        return nullptr;
    pg::ImageRef image = b->GetImage();
    if (sx != 0 || sy != 0 || sw < bitmap.GetWidth() || sh < bitmap.GetHeight())
        image = image->subImage({double(sx), double(sy), double(sw), double(sh)});
    return image;
}

void MfiPhoneGdiDeviceDriver::MaskBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h,
                                      const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy,
                                      const MfGdiRasterBitmap&, int32_t, int32_t, uint32_t rop,
                                      const CsMatrix2D<double>& m, uint32_t bk)
{
    // The source drawn by the foreground operation (bits 24 to 31), where
    // the mask would have chosen it.
    StretchBlt(dc, x, y, w, h, bitmap, sx, sy, w, h, (rop >> 24) << 16, m, bk);
}

void MfiPhoneGdiDeviceDriver::PlgBlt(MfGdiDeviceContext& dc, const CsPoint<double>* p,
                                     const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                     const MfGdiRasterBitmap&, int32_t, int32_t, const CsMatrix2D<double>&, uint32_t)
{
    m_emitted = true;
    if (!p)
        return;
    const pg::ImageRef image = SourceImage(bitmap, sx, sy, sw, sh);
    if (!image)
        return;
    // The unit square onto the parallelogram: (1, 0) to the upper-right
    // corner, (0, 1) to the lower-left one.
    const pg::Affine unit{p[1][0] - p[0][0], p[1][1] - p[0][1], p[2][0] - p[0][0], p[2][1] - p[0][1],
                          p[0][0],           p[0][1]};
    if (!drawable(unit))
        return;
    m_context->save();
    if (ApplyContext(dc))
    {
        m_context->concatCTM(unit);
        m_context->scaleCTM(1, -1);
        m_context->translateCTM(0, -1);
        m_context->drawImage({0, 0, 1, 1}, image.get());
    }
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::TextOut(MfGdiDeviceContext& dc, double x, double y, const CsString& text)
{
    DrawTextLine(dc, x, y, text, ChVector<int32_t>());
}

void MfiPhoneGdiDeviceDriver::ExtTextOut(MfGdiDeviceContext& dc, double x, double y, const CsString& text, int32_t,
                                         int32_t, int32_t, int32_t, int32_t, const ChVector<int32_t>& advances)
{
    DrawTextLine(dc, x, y, text, advances);
}

void MfiPhoneGdiDeviceDriver::DrawTextLine(MfGdiDeviceContext& dc, double x, double y, const CsString& text,
                                           const ChVector<int32_t>& advances)
{
    m_emitted = true;
    const iPhoneFont* font = dynamic_cast<const iPhoneFont*>(dc.m_font);
    const uint32_t n = text.m_ulCount;
    if (!font || !font->getUIFont() || n == 0 || !text.m_pBuffer)
        return;
    const pg::Font& f = *font->getUIFont();
    const uint16_t* units = reinterpret_cast<const uint16_t*>(text.m_pBuffer);
    const bool spaced = advances.m_count >= n;
    double width = 0;
    if (spaced)
        for (uint32_t i = 0; i < n; ++i)
            width += advances.m_vector[i];
    else if (font->Symbol() != pg::SymbolFont::None)
        width = font->MeasureText(text.m_pBuffer, n)[0];
    else
        width = f.measure(units, n);
    const double ascent = f.ascender(), descent = std::fabs(f.descender());
    double left = x;
    if (dc.m_textHorizontalAlign == MfGdiDeviceContext::TA_RIGHT)
        left = x - width;
    else if (dc.m_textHorizontalAlign == MfGdiDeviceContext::TA_CENTER)
        left = x - width / 2;
    double baseline = y + ascent;
    if (dc.m_textVerticalAlign == MfGdiDeviceContext::TA_BASELINE)
        baseline = y;
    else if (dc.m_textVerticalAlign == MfGdiDeviceContext::TA_BOTTOM)
        baseline = y - descent;
    if (!std::isfinite(left + width + baseline))
        return;
    m_context->save();
    const pg::Affine base = m_context->getCTM();
    if (ApplyTransform(dc))
    {
        // Text stays inside the clip region like every other drawing.
        ApplyClipRegion(dc);
        // The line is laid out in its upright frame, its reference point at
        // (x, y) of the logical coordinates used below.
        const pg::Affine m = affineOf(dc.m_transform.GetTransformMatrix()).then(base);
        const pg::Affine frame = uprightTextFrame(m, {x, y});
        if (frame.a != m.a || frame.b != m.b || frame.c != m.c || frame.d != m.d)
            m_context->concatCTM(pg::Affine::translation(-x, -y).then(frame).then(invertedAffine(m)));
        // Escapement turns the line counter-clockwise on the page (y down).
        const double angle = CsMath::degToRad(-font->Escapement());
        if (angle != 0)
        {
            m_context->translateCTM(x, y);
            m_context->concatCTM({std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0});
            m_context->translateCTM(-x, -y);
        }
        if (dc.m_bkMode == MfGdiDeviceContext::OPAQUE)
        {
            m_context->setFillColor(rgba(dc.m_bkColour));
            m_context->fillRect({std::min(left, left + width), baseline - ascent, std::fabs(width), ascent + descent});
        }
        const pg::Rgba colour = rgba(dc.m_textColour);
        if (spaced)
        {
            static thread_local std::vector<double> offsets;
            offsets.resize(n);
            double at = 0;
            for (uint32_t i = 0; i < n; ++i)
            {
                offsets[i] = at;
                at += advances.m_vector[i];
            }
            font->DrawPlacedText(*m_context, text.m_pBuffer, n, left, baseline, offsets.data(), colour);
        }
        else
            font->DrawText(*m_context, text.m_pBuffer, n, left, baseline, colour);
        // Underline below the baseline, strike-out through the middle of the x-height.
        const double thickness = std::max(1.0, f.size() / 18);
        m_context->setFillColor(colour);
        if (font->m_underline)
            m_context->fillRect({left, baseline + thickness, width, thickness});
        if (font->m_strikeOut)
            m_context->fillRect({left, baseline - ascent * 0.3 - thickness / 2, width, thickness});
    }
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::SetViewBox(MfGdiDeviceContext& dc, double x1, double y1, double x2, double y2)
{
    double sx = m_size[0] / (x2 - x1), sy = m_size[1] / (y2 - y1);
    if (std::fabs(sx) > std::fabs(sy))
        sx = sx * sy > 0 ? sy : -sy;
    else
        sy = sx * sy > 0 ? sx : -sx;
    setScreenBox(dc, x1, y1, x2, y2, sx, sy);
}

void MfiPhoneGdiDeviceDriver::SetFilledViewBox(MfGdiDeviceContext& dc, double x1, double y1, double x2, double y2)
{
    setScreenBox(dc, x1, y1, x2, y2, m_size[0] / (x2 - x1), m_size[1] / (y2 - y1));
}

void MfiPhoneGdiDeviceDriver::setScreenBox(MfGdiDeviceContext& dc, double x1, double y1, double x2, double y2,
                                           double sx, double sy)
{
    m_viewBox = CsRect<double>(x1, y1, x2, y2);
    // A view box without extent gives no usable scale: the transform stays.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(-x1 * sx) || !std::isfinite(-y1 * sy))
        return;
    dc.m_transform.SetScreenTransform(CsMatrix2D<double>(sx, 0, 0, sy, -x1 * sx, -y1 * sy));
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& bitmap,
                                                        bool flag)
{
    CsMatrix2D<double> identity;
    return CreateTextureBrush(dc, bitmap, flag, identity, 0, 0, 0, 0);
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& bitmap,
                                                        bool, CsMatrix2D<double>& T, int32_t cropLeft,
                                                        int32_t cropTop, int32_t cropRight, int32_t cropBottom)
{
    const CsMatrix2D<double>& M = dc.m_transform.GetTransformMatrix();
    const CsMatrix2D<double> L = M * T;
    const iPhoneBitmap* b = dynamic_cast<const iPhoneBitmap*>(&bitmap);
    if (std::fabs(L.m01) > 1e-9 || std::fabs(L.m10) > 1e-9 || L.m00 < 0)
        return CreateTurnedTextureBrush(dc, b, L, cropLeft, cropTop, cropRight, cropBottom);
    // The cell's corner is the picture's origin (T's translation) carried
    // through the whole transform, its translation included: a page view
    // turns y down with a translation by the page's height, and without it a
    // picture stretched over a shape lay shifted by the shape's place.
    const CsPoint<double> corner = M * CsPoint<double>(T.m02, T.m12);
    const float x0 = static_cast<float>(m_drawingOrigin.x + corner[0]);
    const float y0 = static_cast<float>(m_drawingOrigin.y + corner[1]);
    const float w = static_cast<float>(M.m00 * (bitmap.GetWidth() * T.m00));
    const float h = static_cast<float>(M.m11 * (bitmap.GetHeight() * T.m11));
    dc.m_brushOrigin = CsPoint<double>(x0, y0);
    pg::ImageRef image = b ? b->GetImage() : nullptr;
    // A cell given with a negative size covers the same area.
    const pg::Rect cell{w < 0 ? double(x0) + w : double(x0), h < 0 ? double(y0) + h : double(y0),
                        std::fabs(double(w)), std::fabs(double(h))};
    std::shared_ptr<iPhoneBrush::TextureData> data(new iPhoneBrush::TextureData(image, cell));
    if (image)
    {
        // The picture's top row lies at y0: below the rest of the cell (a
        // view with y up) the image is drawn turned over, above it (a page
        // view that turns y down) as it is.
        const bool turn = h > 0;
        const pg::Rect drawn = croppedImageRect(cell, cropLeft, cropTop, cropRight, cropBottom);
        // The cell's units are the target's pixels: a metafile is played at
        // the size the whole picture takes there.
        pg::ImageRef shown = image;
        const double dw = std::round(std::fabs(drawn.w)), dh = std::round(std::fabs(drawn.h));
        if (b->IsScalable() && dw >= 1 && dh >= 1 && dw <= 32767 && dh <= 32767)
            if (const pg::ImageRef& sized = b->GetImageAt(int32_t(dw), int32_t(dh)))
                shown = sized;
        data->setColorRef(pg::Pattern::create(cell, [image = shown, cell, drawn, turn](pg::Context& c) {
            c.save();
            if (turn)
            {
                c.scaleCTM(1, -1);
                c.translateCTM(0, -(2 * cell.y + cell.h));
            }
            c.drawImage(drawn, image.get());
            c.restore();
        }));
    }
    return new iPhoneBrush(data);
}

// A picture laid on a turned or mirrored place (a rotated or flipped shape's
// picture fill): the cell is the box round the picture's parallelogram on
// the target, and the picture is drawn turned inside it. Only one copy shows
// within a shape that the picture covers.
MfGdiBrush* MfiPhoneGdiDeviceDriver::CreateTurnedTextureBrush(MfGdiDeviceContext& dc, const iPhoneBitmap* b,
                                                              const CsMatrix2D<double>& L, int32_t cropLeft,
                                                              int32_t cropTop, int32_t cropRight, int32_t cropBottom)
{
    pg::ImageRef image = b ? b->GetImage() : nullptr;
    const double bw = b ? b->GetWidth() : 0, bh = b ? b->GetHeight() : 0;
    // The picture's corner and its two sides on the target.
    const CsPoint<double> o = L * CsPoint<double>(0, 0);
    const pg::Point origin{m_drawingOrigin.x + o[0], m_drawingOrigin.y + o[1]};
    const pg::Point u{L.m00 * bw, L.m10 * bw}, v{L.m01 * bh, L.m11 * bh};
    const double xs[4] = {origin.x, origin.x + u.x, origin.x + v.x, origin.x + u.x + v.x};
    const double ys[4] = {origin.y, origin.y + u.y, origin.y + v.y, origin.y + u.y + v.y};
    const pg::Rect cell{*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                        *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4),
                        *std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4)};
    dc.m_brushOrigin = CsPoint<double>(cell.x, cell.y);
    std::shared_ptr<iPhoneBrush::TextureData> data(new iPhoneBrush::TextureData(image, cell));
    if (image)
    {
        // The unit square's (x, 1 - y) is the picture's (x, y) as a share of
        // its sides: drawImage puts the first row at the larger y.
        const pg::Affine unit{u.x, u.y, -v.x, -v.y, origin.x + v.x, origin.y + v.y};
        const pg::Rect drawn = croppedImageRect(pg::Rect{0, 0, 1, 1}, cropLeft, cropTop, cropRight, cropBottom);
        pg::ImageRef shown = image;
        const double dw = std::round(std::hypot(u.x, u.y)), dh = std::round(std::hypot(v.x, v.y));
        if (b->IsScalable() && dw >= 1 && dh >= 1 && dw <= 32767 && dh <= 32767)
            if (const pg::ImageRef& sized = b->GetImageAt(int32_t(dw), int32_t(dh)))
                shown = sized;
        data->setColorRef(pg::Pattern::create(cell, [image = shown, unit, drawn](pg::Context& c) {
            c.save();
            c.concatCTM(unit);
            c.drawImage(drawn, image.get());
            c.restore();
        }));
    }
    return new iPhoneBrush(data);
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreateLinearGradientBrush(MfGdiDeviceContext&, const CsRect<double>& extent,
                                                               const CsColour& start, const CsColour& end,
                                                               MfGdiBrush::WRAPMODE wrap, const CsMatrix2D<double>& m,
                                                               bool, const ChVector<CsColour>& colours,
                                                               const ChVector<double>& positions,
                                                               const ChVector<double>&, const ChVector<double>&)
{
    std::vector<pg::Gradient::Stop> stops = stopsOf(colours, positions, false);
    if (stops.empty())
        stops = {{0, rgba(start)}, {1, rgba(end)}};
    if (wrap == MfGdiBrush::WRAP_TILE_FLIP_X)
    {
        // Mirrored about the middle: the first colour in the middle, the
        // last one at both ends.
        std::vector<pg::Gradient::Stop> mirrored;
        for (auto it = stops.rbegin(); it != stops.rend(); ++it)
            mirrored.push_back({0.5 - it->offset * 0.5, it->colour});
        for (const pg::Gradient::Stop& s : stops)
            mirrored.push_back({0.5 + s.offset * 0.5, s.colour});
        stops.swap(mirrored);
    }
    iPhoneBrush* b = new iPhoneBrush;
    b->setStyle(MfGdiBrush::BS_SOLID);
    b->setColor(start);
    b->setGradient(std::make_shared<pg::Gradient>(stops));
    b->setGradientRect(extent);
    b->setGradientTransform(m);
    return b;
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreatePathGradientBrush(
    MfGdiDeviceContext&, const ChVector<CsPoint<double> >& boundary, const CsColour& centreColour,
    const CsPoint<double>& centre, const ChVector<CsColour>&, MfGdiBrush::WRAPMODE, const CsMatrix2D<double>& m, bool,
    const ChVector<CsColour>& colours, const ChVector<double>& positions, const ChVector<double>&,
    const ChVector<double>&, double scaleX, double scaleY)
{
    // Positions run from the boundary toward the focus: the colour of the
    // highest lies at the focus, that of the lowest on the boundary, the
    // others spread between; without a list the centre colour fills the
    // shape. Without a boundary the gradient is radial; with one, it runs
    // from the box of the filled shape to that box scaled about the focus by
    // the two scales (the centre colour fills the scaled box).
    std::vector<pg::Gradient::Stop> stops = stopsOf(colours, positions, true);
    if (stops.size() > 1 && stops.back().offset > stops.front().offset)
    {
        const double low = stops.front().offset, span = stops.back().offset - low;
        for (pg::Gradient::Stop& s : stops)
            s.offset = (s.offset - low) / span;
    }
    if (stops.empty())
        stops = {{0, rgba(centreColour)}, {1, rgba(centreColour)}};
    iPhoneBrush* b = new iPhoneBrush;
    b->setStyle(MfGdiBrush::BS_SOLID);
    b->setColor(centreColour);
    b->setGradient(std::make_shared<pg::Gradient>(stops));
    const double fx = std::isfinite(centre[0]) ? std::min(1.0, std::max(0.0, centre[0])) : 0.5;
    const double fy = std::isfinite(centre[1]) ? std::min(1.0, std::max(0.0, centre[1])) : 0.5;
    auto fraction = [](double v) { return std::isfinite(v) ? std::min(1.0, std::max(0.0, v)) : 0.0; };
    // The matrix's turn turns the rectangles (a shade at an angle).
    const double turn = std::atan2(m.m10, m.m00);
    if (boundary.m_count >= 3)
        b->setRectangularFocus(CsPoint<double>(fx, fy), CsPoint<double>(fraction(scaleX), fraction(scaleY)),
                               std::isfinite(turn) ? turn : 0.0);
    else
        b->setRadialFocus(CsPoint<double>(fx, fy));
    return b;
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreatePathGradientBrush(
    MfGdiDeviceContext&, const MfGdiSvg1Path&, const CsColour&, const CsPoint<double>&, const ChVector<CsColour>&,
    MfGdiBrush::WRAPMODE, const CsMatrix2D<double>&, bool, const ChVector<CsColour>&, const ChVector<double>&,
    const ChVector<double>&, const ChVector<double>&, double, double)
{
    warn("path gradient brush bounded by a path is not drawn");
    return nullptr;
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreateSolidBrush(const CsColour& colour)
{
    iPhoneBrush* b = new iPhoneBrush;
    b->setStyle(MfGdiBrush::BS_SOLID);
    b->setColor(colour);
    return b;
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreateNullBrush()
{
    return new iPhoneBrush;
}

MfGdiPen* MfiPhoneGdiDeviceDriver::CreatePen()
{
    return new iPhonePen;
}

MfGdiPen* MfiPhoneGdiDeviceDriver::CreatePen(uint32_t style, int32_t width, const CsColour& colour,
                                             const ChVector<double>& dashes)
{
    iPhonePen* p = new iPhonePen;
    p->SetStyle(style);
    p->SetLineWidth(width);
    p->SetColor(colour);
    p->SetUserStyleArray(dashes);
    return p;
}

MfGdiFont* MfiPhoneGdiDeviceDriver::CreateFont(int32_t height, int32_t width, int32_t escapement,
                                               int32_t orientation, int32_t weight, bool italic, bool underline,
                                               bool strikeOut, CharSetEnums charSet,
                                               MfGdiFont::OUT_PRECISION outPrecision, unsigned char clipPrecision,
                                               MfGdiFont::QUALITY quality, MfGdiFont::PITCH pitch,
                                               MfGdiFont::FAMILY family, const CsString& faceName,
                                               const CsString& fullName, const CsString& style, uint32_t version,
                                               uint32_t styleSize, uint32_t match, uint32_t reserved,
                                               uint32_t vendorId, uint32_t culture)
{
    // Held until made: a face name the font cannot take throws from init.
    std::unique_ptr<iPhoneFont> f(new iPhoneFont);
    // The magnitude: INT32_MIN has none in 32 bits and becomes INT32_MAX.
    const int32_t h = height == INT32_MIN ? INT32_MAX : (height < 0 ? -height : height);
    f->init(h, width, escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
            clipPrecision, quality, pitch, family, faceName, fullName, style, version, styleSize, match, reserved,
            vendorId, culture);
    return f.release();
}

MfGdiFont* MfiPhoneGdiDeviceDriver::CreateFont(MfGdiFont::STOCK_FONT stock)
{
    std::unique_ptr<iPhoneFont> f(new iPhoneFont);
    f->init(stock);
    return f.release();
}

MfGdiPath* MfiPhoneGdiDeviceDriver::CreatePath()
{
    return new iPhonePath;
}

MfGdiRegion* MfiPhoneGdiDeviceDriver::CreateRegion()
{
    iPhoneRegion* r = new iPhoneRegion(this);
    r->SetInfinite();
    return r;
}

MfGdiRegion* MfiPhoneGdiDeviceDriver::CreateRegion(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects)
{
    iPhoneRegion* r = new iPhoneRegion(this);
    r->Init(dc, rects);
    return r;
}

MfGdiRegion* MfiPhoneGdiDeviceDriver::CreateRegion(MfGdiDeviceContext& dc, const MfGdiPath& path)
{
    iPhoneRegion* region = new iPhoneRegion(this);
    region->Init(dc, path);
    return region;
}

MfGdiRasterBitmap* MfiPhoneGdiDeviceDriver::CreateDIBitmap(const unsigned char* header, uint32_t headerLength,
                                                           const unsigned char* bits, uint32_t bitsLength,
                                                           MfGdiRasterBitmap::DIBColourUsage usage,
                                                           const MfGdiPalette& palette, bool,
                                                           MfGdiRasterBitmap::Orientation orientation, bool)
{
    ChVector<CsColour> mono;
    pg::ImageRef image = DibDecode::Decode(header, headerLength, bits, bitsLength, usage, palette, &mono);
    return new iPhoneBitmap(MfGdiRasterBitmap::BI_PNG, orientation, image, &mono);
}

MfGdiRasterBitmap* MfiPhoneGdiDeviceDriver::CreateAlphaDIBitmap(const unsigned char* header, uint32_t headerLength,
                                                                const unsigned char* bits, uint32_t bitsLength,
                                                                const MfGdiPalette& palette)
{
    return new iPhoneBitmap(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(),
                            DibDecode::Decode(header, headerLength, bits, bitsLength, MfGdiRasterBitmap::DIB_RGB_COLORS,
                                              palette, nullptr, true));
}

MfGdiRasterBitmap* MfiPhoneGdiDeviceDriver::CreateDDBitmap(int32_t width, int32_t height, int32_t,
                                                           int32_t bitsPerPixel, const unsigned char* bits,
                                                           uint32_t length, const MfGdiPalette& palette,
                                                           MfGdiRasterBitmap::Orientation orientation)
{
    return new iPhoneBitmap(MfGdiRasterBitmap::BI_RGB, orientation,
                            DibDecode::DecodeDdb(width, height, bitsPerPixel, bits, length, palette));
}

MfGdiRasterBitmap* MfiPhoneGdiDeviceDriver::CreateJPEGBitmap(const unsigned char* data, uint32_t length,
                                                             MfGdiRasterBitmap::Orientation orientation)
{
    return new iPhoneBitmap(data, length, MfGdiRasterBitmap::BI_JPEG, orientation, 0, 0, 0);
}

MfGdiRasterBitmap* MfiPhoneGdiDeviceDriver::CreatePNGBitmap(const unsigned char* data, uint32_t length,
                                                            MfGdiRasterBitmap::Orientation orientation)
{
    return new iPhoneBitmap(data, length, MfGdiRasterBitmap::BI_PNG, orientation, 0, 0, 0);
}

MfGdiRasterBitmap* MfiPhoneGdiDeviceDriver::CreateMFBitmap(const unsigned char* data, uint32_t length,
                                                           uint32_t uncompressedLength, uint32_t width,
                                                           uint32_t height, MfGdiRasterBitmap::Orientation orientation)
{
    return new iPhoneBitmap(data, length, MfGdiRasterBitmap::BI_METAFILE, orientation, uncompressedLength, width,
                            height);
}

MfGdiRasterBitmap* MfiPhoneGdiDeviceDriver::CreatePICTBitmap(const unsigned char* data, uint32_t length,
                                                             uint32_t uncompressedLength, uint32_t width,
                                                             uint32_t height,
                                                             MfGdiRasterBitmap::Orientation orientation)
{
    return new iPhoneBitmap(data, length, MfGdiRasterBitmap::BI_PICT, orientation, uncompressedLength, width,
                            height);
}

MfGdiCharacterRun* MfiPhoneGdiDeviceDriver::CreateCharacterRun(uint32_t count,
                                                               const MfGdiCharacterRun::CHARACTER_FORMAT& format)
{
    return new iPhoneCharacterRun(this, count, format);
}

MfGdiParagraphRun* MfiPhoneGdiDeviceDriver::CreateParagraphRun(uint32_t count,
                                                               const MfGdiParagraphRun::PARAGRAPH_FORMAT& format)
{
    return new iPhoneParagraphRun(this, count, format);
}

void MfiPhoneGdiDeviceDriver::StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t> >& rects,
                                        const ChVector<MfGdiParagraphRun::enVerticalAlignment>& alignments,
                                        const ChVector<MfGdiCharacterRun*>& characterRuns,
                                        const ChVector<MfGdiParagraphRun*>& paragraphRuns)
{
    m_flow.reset(iPhoneTextFlow::StartFlow(dc, rects, alignments, characterRuns, paragraphRuns));
}

void MfiPhoneGdiDeviceDriver::Flow(const CsString& text)
{
    if (!m_flow)
        return;
    m_emitted = true;
    m_flow->Flow(text);
}

void MfiPhoneGdiDeviceDriver::ShrinkFlowOnOverflow()
{
    if (m_flow)
        m_flow->setShrinkOnOverflow(true);
}

void MfiPhoneGdiDeviceDriver::FitFlowFrom(double share)
{
    if (m_flow)
        m_flow->setFitBase(share);
}

void MfiPhoneGdiDeviceDriver::MeasureFlowAt(double pixelsPerUnit)
{
    if (m_flow)
        m_flow->setReferenceScale(pixelsPerUnit);
}

void MfiPhoneGdiDeviceDriver::UnwrappedFlow()
{
    if (m_flow)
        m_flow->setWrap(false);
}

void MfiPhoneGdiDeviceDriver::FaceHeightFlowLines()
{
    if (m_flow)
        m_flow->setFaceHeightLines(true);
}

void MfiPhoneGdiDeviceDriver::ShiftThinLines(bool on)
{
    m_thinLinesShifted = on;
}

void MfiPhoneGdiDeviceDriver::SnapFillEdges(bool on)
{
    m_fillEdgesSnapped = on;
}

void MfiPhoneGdiDeviceDriver::EndFlow()
{
    uint32_t count = 0;
    EndFlow(count, false);
}

void MfiPhoneGdiDeviceDriver::EndFlow(uint32_t& count, bool flag)
{
    if (!m_flow)
        return;
    m_emitted = true;
    const iPhoneContextScope scope(*m_context);
    if (ApplyTransform(m_flow->GetContext()))
    {
        // Text stays inside the clip region like every other drawing.
        ApplyClipRegion(m_flow->GetContext());
        m_flow->setSelectionRange(*m_selection);
        m_flow->EndFlow(*m_context, count, flag);
    }
}

void MfiPhoneGdiDeviceDriver::FillThenOutline(MfGdiDeviceContext& dc)
{
    const bool fill = dc.m_brush && dc.m_brush->getStyle() != MfGdiBrush::BS_NULL;
    const bool stroke = dc.m_pen && !dc.m_pen->isNull();
    if (fill || stroke)
        m_context->drawPath(fill && stroke ? pg::DrawMode::FillStroke : fill ? pg::DrawMode::Fill : pg::DrawMode::Stroke);
}

void MfiPhoneGdiDeviceDriver::ClosedArc(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b,
                                        int32_t xs, int32_t ys, int32_t xe, int32_t ye, bool throughCentre)
{
    m_emitted = true;
    const ArcGeometry a = arcOf(l, t, r, b, xs, ys, xe, ye);
    iPhonePath temp;
    iPhonePath* open = OpenPath(dc);
    iPhonePath& p = open ? *open : temp;
    if (!open)
        p.Begin(dc);
    // A figure of its own, from the arc's start.
    p.MoveTo(a.cx + a.rx * std::cos(a.start), a.cy + a.ry * std::sin(a.start));
    p.AddArc(a.cx, a.cy, a.rx, a.ry, a.start, a.end, dc.m_arcDirection != MfGdiDeviceContext::AD_CLOCKWISE);
    if (throughCentre)
        p.AddLineTo(a.cx, a.cy);
    p.ClosePath();
    if (open)
        return;
    const iPhoneRasterOp::Reach reach = reachOf(dc, m_context->getCTM(), l, t, r, b);
    iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (ApplyContext(dc) && p.getCGPath())
    {
        m_context->addPath(*p.getCGPath());
        FillThenOutline(dc);
    }
    m_context->beginPath();
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::Pie(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs,
                                  int32_t ys, int32_t xe, int32_t ye)
{
    ClosedArc(dc, l, t, r, b, xs, ys, xe, ye, true);
}

void MfiPhoneGdiDeviceDriver::Chord(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs,
                                    int32_t ys, int32_t xe, int32_t ye)
{
    ClosedArc(dc, l, t, r, b, xs, ys, xe, ye, false);
}

void MfiPhoneGdiDeviceDriver::Bezier(MfGdiDeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                     int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    m_emitted = true;
    if (iPhonePath* open = OpenPath(dc))
    {
        open->MoveTo(x0, y0);
        open->AddBezierTo(x1, y1, x2, y2, x3, y3);
        return;
    }
    const iPhoneRasterOp::Reach reach =
        reachOf(dc, m_context->getCTM(), std::min({x0, x1, x2, x3}), std::min({y0, y1, y2, y3}),
                std::max({x0, x1, x2, x3}), std::max({y0, y1, y2, y3}));
    iPhoneRasterOp rop(*m_context, iPhoneRasterOp::TableOfRop2(dc.m_rop2), false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (ApplyContext(dc))
    {
        m_context->moveTo(x0, y0);
        m_context->curveTo(x1, y1, x2, y2, x3, y3);
        m_context->strokePath();
    }
    m_context->restore();
}

void MfiPhoneGdiDeviceDriver::AngleArc(MfGdiDeviceContext& dc, int32_t cx, int32_t cy, uint32_t radius, double start,
                                       double sweep, CsPoint<double>& current)
{
    if (!std::isfinite(start) || !std::isfinite(sweep))
        return;
    const double k = 3.141592653589793 / 180;
    const double r = radius;
    // Counter-clockwise on a y-down page: y goes up as the angle grows.
    const double a0 = -start * k, a1 = -(start + sweep) * k;
    const bool clockwise = sweep > 0;
    const pg::Point end{cx + r * std::cos(a1), cy + r * std::sin(a1)};
    if (iPhonePath* open = OpenPath(dc))
    {
        if (open->IsEmpty())
            open->MoveTo(current[0], current[1]);
        open->AddLineTo(cx + r * std::cos(a0), cy + r * std::sin(a0));
        open->AddArc(cx, cy, r, r, a0, a1, clockwise);
    }
    else
    {
        m_emitted = true;
        iPhonePath p;
        p.Begin(dc);
        p.MoveTo(current[0], current[1]);
        p.AddLineTo(cx + r * std::cos(a0), cy + r * std::sin(a0));
        if (r > 0)
            p.AddArc(cx, cy, r, r, a0, a1, clockwise);
        p.End(dc);
        StrokeAndFillPath(dc, p, true, false);
    }
    current = CsPoint<double>(end.x, end.y);
}

void MfiPhoneGdiDeviceDriver::PatBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop)
{
    // Operations of the pattern and the destination only; one that reads a
    // source has none here and draws nothing.
    const uint8_t table = iPhoneRasterOp::TableOfRop3(rop);
    if (((table >> 2) & 0x33) != (table & 0x33) || iPhoneRasterOp::LeavesDestination(table))
        return;
    m_emitted = true;
    const bool brushed = dc.m_brush && dc.m_brush->getStyle() != MfGdiBrush::BS_NULL;
    // Without a brush the pattern is black, as a null brush's is. BLACKNESS
    // and WHITENESS paint their colour as it is.
    const bool paints = table == 0x00 || table == 0xFF;
    const iPhoneRasterOp::Reach reach = reachOf(dc, m_context->getCTM(), x, y, double(x) + w, double(y) + h);
    iPhoneRasterOp op(*m_context, paints ? 0xF0 : table, false, pg::Rgba(), &reach);
    m_context->save();
    m_context->beginPath();
    if (ApplyTransform(dc))
    {
        ApplyClipRegion(dc);
        const pg::Rect box{std::min(double(x), double(x) + w), std::min(double(y), double(y) + h), std::fabs(double(w)),
                           std::fabs(double(h))};
        if (brushed)
            ApplyBrush(dc, dc.m_brush);
        else
            m_context->setFillColor(pg::Rgba{0, 0, 0, 1});
        if (paints)
            m_context->setFillColor(table == 0x00 ? pg::Rgba{0, 0, 0, 1} : pg::Rgba{1, 1, 1, 1});
        if (brushed || table != 0xF0)
            m_context->fillRect(box);
    }
    m_context->restore();
}

MfGdiBrush* MfiPhoneGdiDeviceDriver::CreateHatchBrush(const CsColour& colour, MfGdiBrush::HATCHSTYLE style)
{
    iPhoneBrush* b = new iPhoneBrush;
    b->setStyle(MfGdiBrush::BS_HATCHED);
    b->setColor(colour);
    b->setHatch(style);
    return b;
}
