/*
 * Evaluates a shape's guide formulas, then hands out its vertex table as numbers, points and boxes
 * in the shape rectangle. init comes first: it widens the geometry rectangle, solves the formulas
 * against it and fetches the table. The vertex readers all end in getParam, which moves one shared
 * cursor; its parity tells x from y, so the order and number of reads matter. The two quadrant
 * functions use no table values and turn a pair of end points into an ellipse box and an arc
 * direction.
 */
#include "formats/officeart/render/EshPathRendererData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/render/EshPathArithmetic.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsMath.h"

namespace {

bool limoSet(int32_t v)
{
    return v != EshGeometryProperties::LimoNotSet;
}

} // namespace

// Both rectangles are copies, so init can widen the geometry rectangle without touching the
// context. The geometry is held by reference and must outlive this object.
EshPathRendererData::EshPathRendererData(EshGeometryProperties& geometry, EshRendererContext& ctx)
    : m_geometry(geometry), m_dc(ctx.m_dc), m_shapeRect(ctx.m_anchor), m_geoRect(ctx.m_coord), m_vertices(nullptr),
      m_cursor(0), m_results(10), m_xStretch(0), m_yStretch(0)
{
}

void EshPathRendererData::init()
{
    // Extents are taken in 64 bits because the difference of two 32-bit edges can overflow 32
    // bits.
    const int64_t devW = int64_t(m_shapeRect[2]) - m_shapeRect[0];
    const int64_t devH = int64_t(m_shapeRect[3]) - m_shapeRect[1];
    const int64_t geoW = int64_t(m_geoRect[2]) - m_geoRect[0];
    const int64_t geoH = int64_t(m_geoRect[3]) - m_geoRect[1];
    const CsPoint<int32_t>& limo = m_geometry.getLimo();
    // These three extents are divisors below; when one is zero both stretches stay 0.
    if (devH != 0 && geoH != 0 && devW != 0)
    {
        const double shapeRatio = std::fabs(double(devW) / double(devH));
        const double geoRatio = std::fabs(double(geoW) / double(geoH));
        if (shapeRatio > geoRatio)
        {
            if (limoSet(limo[0]))
            {
                // Gives the geometry the shape's aspect ratio by moving its right edge. Shape 400
                // x 100 and geometry 200 x 100 give q = 400 and a stretch of 200; getParam later
                // adds that to x values beyond the limo point.
                const int32_t q = wrap(geoH * devW / devH);
                m_xStretch = wrap(std::llabs(int64_t(q)) - std::llabs(geoW));
                m_geoRect[2] = wrap(int64_t(m_geoRect[2]) + m_xStretch);
            }
        }
        else if (limoSet(limo[1]))
        {
            const int32_t q = wrap(devH * geoW / devW);
            m_yStretch = wrap(std::llabs(int64_t(q)) - std::llabs(geoH));
            m_geoRect[3] = wrap(int64_t(m_geoRect[3]) + m_yStretch);
        }
    }
    // Must follow the widening, since formulas can read the rectangle's edges through getArg.
    solveFormulas();
    m_vertices = m_geometry.getVertices();
}

void EshPathRendererData::solveFormulas()
{
    const EshTablePropVal<EshFormula>* formulas = m_geometry.getFormulas();
    const uint32_t total = formulas ? formulas->size() : 0;
    const uint32_t n = total > MaxFormulas ? MaxFormulas : total;
    // Emptied first so that a geometry without formulas leaves no old results behind; guide
    // vertices then read 0.
    m_results.resize(0);
    if (n == 0)
        return;
    m_results.resize(n);
    // Zeroed before solving, because a formula may name itself or a later one and then reads 0.
    // Solving is one pass in table order, so only earlier results are usable.
    for (uint32_t i = 0; i < n; ++i)
        m_results.m_vector[i] = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const EshFormula& f = (*formulas)[i];
        // All three arguments are fetched even if the operation ignores some, so an out-of-range
        // one throws regardless.
        const int64_t a = getArg(f.m_args[0]);
        const int64_t b = getArg(f.m_args[1]);
        const int64_t c = getArg(f.m_args[2]);
        int32_t& slot = m_results.m_vector[i];
        switch (f.m_operation)
        {
        case 0: slot = wrap(a + b - c); break;
        // A zero divisor yields the plain product instead of dividing.
        case 1: slot = c != 0 ? wrap(a * b / c) : wrap(a * b); break;
        case 2: slot = wrap((a + b) / 2); break;
        case 3: slot = wrap(std::llabs(a)); break;
        case 4: slot = wrap(a <= b ? a : b); break;
        case 5: slot = wrap(a >= b ? a : b); break;
        case 6: slot = wrap(a > 0 ? b : c); break;
        case 7: slot = truncate32(std::sqrt(double(a) * a + double(b) * b + double(c) * c)); break;
        case 8:
            // Angles are degrees times 65536. The degrees are cut to a whole number before
            // scaling: a = 2, b = 1 is 26.56 degrees and gives 26 * 65536 = 1703936.
            slot = wrap(int64_t(truncate32(CsMath::radToDeg(std::atan2(double(b), double(a))))) * 65536);
            break;
        case 9: slot = truncate32(double(a) * std::sin(CsMath::degToRad(double(b) / 65536.0))); break;
        case 10: slot = truncate32(double(a) * std::cos(CsMath::degToRad(double(b) / 65536.0))); break;
        case 11: slot = truncate32(double(a) * std::cos(std::atan2(double(c), double(b)))); break;
        case 12: slot = truncate32(double(a) * std::sin(std::atan2(double(c), double(b)))); break;
        case 13: slot = a < 0 ? 0 : truncate32(std::sqrt(double(a))); break;
        case 14: slot = wrap(a + b * 65536 - c * 65536); break;
        case 15:
        {
            // With b = 0, or a larger than b in magnitude, the root is not a number or the ratio
            // is not finite, and truncate32 turns the outcome into 0.
            const double r = double(a) / double(b);
            slot = truncate32(double(c) * std::sqrt(1 - r * r));
            break;
        }
        // The integer division drops the fraction of a degree here, while the sine and cosine
        // cases above keep it.
        case 16: slot = truncate32(double(a) * std::tan(CsMath::degToRad(double(b / 65536)))); break;
        default: break;
        }
    }
}

int32_t EshPathRendererData::getArg(const EshFormulaArgument& arg) const
{
    // Read as unsigned 16 bits, so literals and indices run from 0 to 65535 and are never
    // negative.
    const uint32_t value = static_cast<uint16_t>(arg.m_value);
    switch (arg.m_kind)
    {
    case 1: return static_cast<int32_t>(value);
    case 2:
        if (value > 9)
            throw CsException(7007);
        return m_geometry.getAdjustValue(value);
    case 3:
    {
        const EshTablePropVal<EshFormula>* formulas = m_geometry.getFormulas();
        if (!formulas || value >= formulas->size())
            throw CsException(7007);
        // The slot of a formula not yet solved holds 0.
        return value < m_results.m_count ? m_results.m_vector[value] : 0;
    }
    case 4:
    {
        // Uses the rectangle as widened by init, so widths and centres include the stretch.
        const CsRect<int32_t>& g = m_geoRect;
        switch (value)
        {
        case 320: return wrap(std::llabs(int64_t(g[0]) + g[2]) / 2);
        case 321: return wrap(std::llabs(int64_t(g[1]) + g[3]) / 2);
        case 322: return wrap(std::llabs(int64_t(g[2]) - g[0]));
        case 323: return wrap(std::llabs(int64_t(g[3]) - g[1]));
        case 339: return m_geometry.getLimo()[0];
        case 340: return m_geometry.getLimo()[1];
        default: return 0;
        }
    }
    default: return 0;
    }
}

uint32_t EshPathRendererData::getVertexCount() const
{
    return m_vertices ? m_vertices->size() : 0;
}

int32_t EshPathRendererData::getParam(bool coordinate)
{
    if (!m_vertices)
        throw CsException(1005);
    const EshComputedValue& v = (*m_vertices)[m_cursor];
    ++m_cursor;
    if (v.m_isGuide)
    {
        // A guide index outside the results gives 0 rather than an exception. Guide results also
        // skip the limo shift below, as their formulas already saw the widened rectangle.
        if (v.m_value < 0 || uint32_t(v.m_value) >= m_results.m_count)
            return 0;
        return m_results.m_vector[v.m_value];
    }
    if (!coordinate)
        return v.m_value;
    // The cursor has already moved on, so an odd value means an even index was read, which is an
    // x.
    const bool isX = (m_cursor & 1u) != 0;
    const int32_t limo = isX ? m_geometry.getLimo()[0] : m_geometry.getLimo()[1];
    // Values up to and including the limo point stay put. With limo 100 and stretch 200, 100
    // remains 100 and 150 becomes 350.
    if (limoSet(limo) && v.m_value > limo)
        return wrap(int64_t(v.m_value) + (isX ? m_xStretch : m_yStretch));
    return v.m_value;
}

int32_t EshPathRendererData::getCoord()
{
    const int32_t v = getParam(true);
    // Parity is tested after getParam has advanced the cursor. An odd number of plain parameters
    // read earlier would swap x and y here.
    const bool isX = (m_cursor & 1u) != 0;
    const int k0 = isX ? 0 : 1, k1 = isX ? 2 : 3;
    const int64_t geo = int64_t(m_geoRect[k1]) - m_geoRect[k0];
    const int64_t dev = int64_t(m_shapeRect[k1]) - m_shapeRect[k0];
    // An empty extent collapses the axis onto the shape's left or top edge and avoids dividing by
    // zero.
    if (geo == 0 || dev == 0)
        return m_shapeRect[k0];
    const int64_t offset = int64_t(v) - m_geoRect[k0];
    // Geometry 0 to 200 on shape 50 to 150 maps 100 to 50 + 0.5 * 100 = 100.
    return truncate32(double(m_shapeRect[k0]) + (double(offset) / double(geo)) * double(dev));
}

void EshPathRendererData::getPoint(CsPoint<double>& out)
{
    // Separate statements fix the order of the reads; as arguments of one call they could be
    // evaluated y first.
    const int32_t x = getCoord();
    const int32_t y = getCoord();
    out = CsPoint<double>(x, y);
}

CsPoint<double> EshPathRendererData::getPointF8()
{
    CsPoint<double> p;
    getPoint(p);
    return p;
}

bool EshPathRendererData::getVertexBounds(CsRect<int32_t>& out)
{
    // A trailing odd value is ignored. Without a point, out is left unchanged.
    const uint32_t points = getVertexCount() / 2;
    m_cursor = 0;
    for (uint32_t i = 0; i < points; ++i)
    {
        const int32_t x = getParam(true);
        const int32_t y = getParam(true);
        if (i == 0)
            out = CsRect<int32_t>(x, y, x, y);
        out[0] = std::min(out[0], x);
        out[1] = std::min(out[1], y);
        out[2] = std::max(out[2], x);
        out[3] = std::max(out[3], y);
    }
    m_cursor = 0;
    return points != 0;
}

void EshPathRendererData::getBox(CsRect<int32_t>& out)
{
    const int32_t l = getCoord();
    const int32_t t = getCoord();
    const int32_t r = getCoord();
    const int32_t b = getCoord();
    out = CsRect<int32_t>(l, t, r, b);
}

EshBasicTablePropVal<EshPathCommand>* EshPathRendererData::getPathCommandsReference()
{
    return m_geometry.getSegmentsReference();
}

void EshPathRendererData::getQuadrantArcBounds(CsPoint<double>& f, CsPoint<double>& t, bool horizontalFirst,
                                               CsRect<int32_t>& box) const
{
    // Rebuilds the whole ellipse's box from a quarter arc. Leaving horizontally puts the centre at
    // (t.x, f.y) swapped, that is f's x and t's y; leaving vertically puts it at t's x and f's y.
    // From (0,0) to (10,5), horizontal first gives the box -10, 0, 10, 10 and vertical first gives
    // 0, -5, 20, 5.
    const double dx = std::fabs(std::trunc(t[0] - f[0]));
    const double dy = std::fabs(std::trunc(t[1] - f[1]));
    double l, r, top, b;
    if (horizontalFirst)
    {
        if (t[0] > f[0])
        {
            r = t[0];
            l = f[0] - dx;
        }
        else
        {
            l = t[0];
            r = f[0] + dx;
        }
        if (t[1] > f[1])
        {
            top = f[1];
            b = t[1] + dy;
        }
        else
        {
            b = f[1];
            top = t[1] - dy;
        }
    }
    else
    {
        if (t[0] > f[0])
        {
            l = f[0];
            r = t[0] + dx;
        }
        else
        {
            r = f[0];
            l = t[0] - dx;
        }
        if (t[1] > f[1])
        {
            b = t[1];
            top = f[1] - dy;
        }
        else
        {
            top = t[1];
            b = f[1] + dy;
        }
    }
    box = CsRect<int32_t>(truncate32(l), truncate32(top), truncate32(r), truncate32(b));
}

bool EshPathRendererData::setQuadrantRotation(CsPoint<double>& f, CsPoint<double>& t, bool horizontalFirst)
{
    // The product is positive when x and y change in the same sense. From (0,0) to (10,5) it is
    // 50, so leaving horizontally runs clockwise with y down. A zero product counts as not
    // positive.
    const double p = (f[1] - t[1]) * (f[0] - t[0]);
    const bool clockwise = horizontalFirst ? p > 0 : !(p > 0);
    if (m_dc)
        m_dc->m_arcDirection = clockwise ? MfGdiDeviceContext::AD_CLOCKWISE : MfGdiDeviceContext::AD_COUNTERCLOCKWISE;
    return clockwise;
}
