/*
 * Replays a shape's path commands as driver calls on a device context, reading coordinates in
 * sequence from m_data. init readies m_data, render then runs walk and puts the path and brush of
 * the context back in order whether walk returns or throws. walk tracks the current point and the
 * fill and line flags, and hands arcs to drawArc and drawAngleEllipse. Where a line end carries a
 * cap with a set-back, the setBack methods use the two solvers to find where the curve must start
 * or stop to leave room for it. m_startCapDone, m_lastAngle and m_haveAngle carry cap state from
 * one segment to the next.
 */
#include "formats/officeart/render/EshPathRenderer.h"

#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshPathArithmetic.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/CsException.h"

namespace {

const double kPathPi = 3.14159265358979323846;

// Guards the solver results: one NaN or infinite coordinate rejects the whole point before it can
// reach a cap or the device.
bool finite(const CsPoint<double>& p)
{
    return CsMath::isFinite(p[0]) && CsMath::isFinite(p[1]);
}

} // namespace

// Squared distance from the curve point at t to (px, py), less r squared. A root is therefore a
// parameter where the curve is exactly r away from that point; working with squares avoids a root
// and keeps the derivative simple.
double EshPathRenderer::BezierSolver::f(double t)
{
    const double ex = x(t) - px, ey = y(t) - py;
    return ex * ex + ey * ey - r * r;
}

// Derivative of f by the chain rule. It is zero where the curve passes through (px, py) itself,
// which is why setBackBezier starts its search a little away from there.
double EshPathRenderer::BezierSolver::fprime(double t)
{
    const double ex = x(t) - px, ey = y(t) - py;
    const double dxdt = (3 * ax * t + 2 * bx) * t + cx;
    const double dydt = (3 * ay * t + 2 * by) * t + cy;
    return 2 * ex * dxdt + 2 * ey * dydt;
}

// The same distance condition for an ellipse around the origin: (qx, qy) is relative to the
// ellipse's centre, and t is the parametric angle, not the angle seen from the centre.
double EshPathRenderer::EllipseSolver::f(double t)
{
    const double ex = rx * std::cos(t) - qx, ey = ry * std::sin(t) - qy;
    return ex * ex + ey * ey - r * r;
}

double EshPathRenderer::EllipseSolver::fprime(double t)
{
    return 2 * (ry * (ry * std::sin(t) - qy) * std::cos(t) - rx * (rx * std::cos(t) - qx) * std::sin(t));
}

// The target bounds are the anchor widened by the margin on all four sides. The sums are made in
// 64 bits and wrapped, so extreme anchors do not cause signed overflow.
EshPathRenderer::EshPathRenderer(EshGeometryProperties& geometry, EshRendererContext& ctx, MfGdiIDeviceDriver& driver)
    : m_data(geometry, ctx),
      m_bounds(wrap(int64_t(ctx.m_anchor[0]) - ctx.m_margin), wrap(int64_t(ctx.m_anchor[1]) - ctx.m_margin),
               wrap(int64_t(ctx.m_anchor[2]) + ctx.m_margin), wrap(int64_t(ctx.m_anchor[3]) + ctx.m_margin)),
      m_driver(driver), m_dc(ctx.m_dc), m_savedBrush(nullptr), m_colour(ctx.m_currentFillColour),
      m_geoRect(ctx.m_coord), m_geometry(geometry), m_startCapDone(false), m_drawing(true), m_lastAngle(0),
      m_haveAngle(false)
{
}

// render gives the saved brush back on both of its exits and clears the pointer, so this normally
// deletes null.
EshPathRenderer::~EshPathRenderer()
{
    delete m_savedBrush;
}

void EshPathRenderer::init()
{
    m_data.init();
}

// How many values one repetition of a command takes from the vertex list. The figures must match
// what the cases in walk read, because walk checks the list's length against them before drawing;
// an unlisted type counts as taking none.
uint32_t EshPathRenderer::valuesPerRepetition(uint32_t type)
{
    switch (type)
    {
    case 0:
    case 2:
    case 12:
    case 13:
    case 14:
    case 26:
    case 27: return 2;
    case 1:
    case 6:
    case 7:
    case 28: return 6;
    case 8:
    case 9:
    case 10:
    case 11: return 8;
    default: return 0;
    }
}

// Angle of travel from a to b in radians, between -pi/2 and 3*pi/2. atan cannot tell left from
// right, so pi is added when b lies to the left: from (0,0) to (-1,1) gives -pi/4 + pi = 3*pi/4.
// Vertical lines are handled first to avoid dividing by zero, and equal points come out as 3*pi/2.
double EshPathRenderer::direction(const CsPoint<double>& a, const CsPoint<double>& b)
{
    if (a[0] == b[0])
        return b[1] > a[1] ? kPathPi / 2 : 3 * kPathPi / 2;
    double angle = std::atan((b[1] - a[1]) / (b[0] - a[0]));
    if (b[0] < a[0])
        angle += kPathPi;
    return angle;
}

void EshPathRenderer::setCurrentPosition(const CsPoint<double>& p)
{
    m_dc->m_currentPosition = p;
}

// After an end command has finished a path, the next drawing command needs a fresh one. Does
// nothing if the context has no path object or its path is still open.
void EshPathRenderer::openClosedPath()
{
    if (m_dc->m_path && !m_dc->m_path->IsOpen())
        m_dc->m_path->Begin(*m_dc);
}

// Fallback when no set-back point could be found: the cap sits on the unshortened end and takes
// the direction of an earlier segment, or 0 when no segment has set one yet.
void EshPathRenderer::placeUnshortened(EshGdiLinecap& cap, const CsPoint<double>& p, double angle)
{
    cap.setPlacement(p, m_haveAngle ? angle : 0.0);
}

void EshPathRenderer::render(const EshShape& shape, EshGdiLinecap& startCap, EshGdiLinecap& endCap, bool callout)
{
    try
    {
        walk(shape, startCap, endCap, callout);
    }
    catch (...)
    {
        // An exception can leave a half-built path open; it is dropped so that later drawing on
        // this context does not add to it.
        if (m_dc->m_path && m_dc->m_path->IsOpen())
            m_dc->m_path->Abort(*m_dc);
        if (m_savedBrush)
        {
            // The context has the brush again, so the pointer is cleared to keep the destructor
            // from deleting it as well.
            m_dc->TakeBrush(m_savedBrush);
            m_savedBrush = nullptr;
        }
        throw;
    }
    // A shade without a restore must not stay for the next pass.
    if (m_savedBrush)
    {
        m_dc->TakeBrush(m_savedBrush);
        m_savedBrush = nullptr;
    }
}

void EshPathRenderer::walk(const EshShape& shape, EshGdiLinecap& startCap, EshGdiLinecap& endCap, bool callout)
{
    const EshBasicTablePropVal<EshPathCommand>* commands = m_data.getPathCommandsReference();
    if (!commands || commands->size() == 0)
        return;
    const uint32_t n = commands->size();

    // Everything the commands will read must be there before anything is
    // drawn.
    uint64_t needed = 0;
    // Adds up the values needed in 64 bits, so large repeat counts cannot overflow. A moveTo
    // counts as one point whatever its count says, since its case reads just one. A moveTo and a
    // lineTo with count 3 need 2 + 2 * 3 = 8 values.
    for (uint32_t i = 0; i < n; ++i)
    {
        const EshPathCommand& c = (*commands)[i];
        needed += c.m_type == EshPathCommand_moveTo ? 2 : uint64_t(valuesPerRepetition(c.m_type)) * c.m_count;
    }
    if (needed > m_data.getVertexCount())
        throw CsException(1005);

    bool fillOn = shape.hasFillOn();
    bool strokeOn = shape.hasStrokeOn();
    m_startCapDone = false;
    // Number of leading figures of a callout to pass over when callout is set: 1 for up to 11
    // commands, 2 from 12 on. Each end command met while it is above zero lowers it by one instead
    // of painting.
    int counter = (callout && shape.isCallout()) ? (n <= 11 ? 1 : 2) : 0;
    CsPoint<double> current(0, 0);

    for (uint32_t i = 0; i < n; ++i)
    {
        const EshPathCommand& command = (*commands)[i];
        const uint32_t type = command.m_type;
        const int32_t count = command.m_count;
        uint32_t next = i + 1;
        // Commands of types 17 to 25 are looked through when deciding whether this one is the last
        // of its figure, so one of them standing before the end command does not rob the line of
        // its end cap.
        while (next < n && (*commands)[next].m_type >= 17 && (*commands)[next].m_type <= 25)
            ++next;
        const bool last = next >= n || (*commands)[next].m_type == EshPathCommand_end;
        m_drawing = counter == 0;

        // The types that add to a path must find it open; others, such as the end command, must
        // not open a new one.
        if (type <= 2 || (type >= 6 && type <= 14))
            openClosedPath();
        switch (type)
        {
        case EshPathCommand_moveTo:
            m_data.getPoint(current);
            if (m_drawing)
                m_driver.MoveTo(*m_dc, current);
            setCurrentPosition(current);
            break;
        case EshPathCommand_lineTo:
            for (int32_t r = 0; r < count; ++r)
            {
                // The point is read even while the figure is passed over, since the commands after
                // it rely on the read position.
                CsPoint<double> p = m_data.getPointF8();
                // Taken before either end is shortened, so both caps and the line share the true
                // direction.
                const double a = direction(current, p);
                if (!m_startCapDone)
                {
                    const int32_t s = startCap.getSetBack();
                    if (s != 0)
                    {
                        // The cap stays at the original start and points backwards, out of the
                        // line, while the pen moves inwards. For a line from (0,0) to (100,0) with
                        // a set-back of 10, the cap is at (0,0) with angle pi and drawing starts
                        // at (10,0).
                        startCap.setPlacement(current, a + kPathPi);
                        if (m_drawing)
                            m_driver.MoveTo(*m_dc, current[0] + s * std::cos(a), current[1] + s * std::sin(a));
                    }
                    // Set even when there is no set-back: the start cap belongs to the first
                    // segment of the walk, and later figures do not get another.
                    m_startCapDone = true;
                }
                if (r == count - 1 && last)
                {
                    const int32_t s = endCap.getSetBack();
                    if (s != 0)
                    {
                        // Mirror of the start: the cap keeps the true end point and p is pulled
                        // back. In the example above, the cap is at (100,0) with angle 0 and the
                        // line stops at (90,0).
                        endCap.setPlacement(p, a);
                        p = CsPoint<double>(p[0] - s * std::cos(a), p[1] - s * std::sin(a));
                    }
                }
                m_lastAngle = a;
                m_haveAngle = true;
                current = p;
                if (m_drawing)
                    m_driver.LineTo(*m_dc, current);
                setCurrentPosition(current);
            }
            break;
        case EshPathCommand_curveTo:
            for (int32_t r = 0; r < count; ++r)
            {
                ChVector<CsPoint<double> > pts(4);
                pts.push_back(current);
                for (int k = 0; k < 3; ++k)
                    pts.push_back(m_data.getPointF8());
                // Starts as the full end point; the end cap below may replace it with the
                // shortened one, while pts keeps the original.
                current = pts.m_vector[3];
                if (!m_startCapDone)
                {
                    if (startCap.getSetBack() != 0)
                    {
                        CsPoint<double> s;
                        startCap.setPlacement(pts.m_vector[0], 0);
                        // Fails when all four points coincide or the solution is not finite; the
                        // curve then starts at its original point.
                        if (!setBackBezier(pts, 0.0, true, startCap, s))
                        {
                            s = pts.m_vector[0];
                            placeUnshortened(startCap, s, m_lastAngle + kPathPi);
                        }
                        if (m_drawing)
                            m_driver.MoveTo(*m_dc, s);
                    }
                    m_startCapDone = true;
                }
                if (r == count - 1 && last && endCap.getSetBack() != 0)
                {
                    endCap.setPlacement(pts.m_vector[3], 0);
                    if (!setBackBezier(pts, 1.0, false, endCap, current))
                    {
                        current = pts.m_vector[3];
                        placeUnshortened(endCap, current, m_lastAngle);
                    }
                }
                // The curve arrives along the line from its second control point. When that
                // coincides with the end there is no such direction, so the previous angle is
                // kept.
                if (!(pts.m_vector[2] == pts.m_vector[3]))
                {
                    m_lastAngle = direction(pts.m_vector[2], pts.m_vector[3]);
                    m_haveAngle = true;
                }
                if (m_drawing)
                    m_driver.BezierTo(*m_dc, truncate32(pts.m_vector[1][0]), truncate32(pts.m_vector[1][1]),
                                      truncate32(pts.m_vector[2][0]), truncate32(pts.m_vector[2][1]),
                                      truncate32(current[0]), truncate32(current[1]));
                setCurrentPosition(current);
            }
            break;
        case EshPathCommand_close:
            m_driver.CloseCurrentPath(*m_dc, true, current);
            setCurrentPosition(current);
            break;
        case EshPathCommand_end:
            if (m_dc->m_path && m_dc->m_path->IsOpen())
                m_dc->m_path->End(*m_dc);
            if (counter == 0)
                m_driver.StrokeAndFillPath(*m_dc, strokeOn, fillOn);
            else
                --counter;
            // noFill and noLine hold up to the next end command; both flags return to true for the
            // figure that follows.
            fillOn = true;
            strokeOn = true;
            break;
        case EshPathCommand_angleEllipseTo:
        case EshPathCommand_angleEllipse:
            for (int32_t r = 0; r < count; ++r)
                drawAngleEllipse(current, type == EshPathCommand_angleEllipse, r);
            setCurrentPosition(current);
            break;
        case EshPathCommand_arcTo:
        case EshPathCommand_arc:
        case EshPathCommand_clockwiseArcTo:
        case EshPathCommand_clockwiseArc:
            for (int32_t r = 0; r < count; ++r)
            {
                bool newFigure = type == EshPathCommand_arc || type == EshPathCommand_clockwiseArc;
                // An arcTo repeated at least twice starts a figure of its own with its first arc;
                // a single one continues from the current point.
                if (type == EshPathCommand_arcTo)
                    newFigure = r == 0 && count >= 2;
                const bool clockwise = type == EshPathCommand_clockwiseArcTo || type == EshPathCommand_clockwiseArc;
                drawArc(current, newFigure, r, clockwise, startCap, endCap, r == count - 1 && last);
            }
            setCurrentPosition(current);
            break;
        case EshPathCommand_ellipticalQuadrantX:
        case EshPathCommand_ellipticalQuadrantY:
            for (int32_t r = 0; r < count; ++r)
            {
                CsPoint<double> t = m_data.getPointF8();
                // A quadrant of no extent has no box to draw in. Its point has already been read,
                // so the sequence stays in step.
                if (t == current)
                    continue;
                // Quadrants alternate between leaving horizontally and vertically. The X command
                // begins with a horizontal one, the Y command with a vertical one.
                const bool horizontal =
                    type == EshPathCommand_ellipticalQuadrantX ? (r % 2 == 0) : (r % 2 == 1);
                const bool clockwise = m_data.setQuadrantRotation(current, t, horizontal);
                CsRect<int32_t> box;
                // Computed from the unshortened points, so making room for a cap shortens the arc
                // without changing the ellipse it lies on.
                m_data.getQuadrantArcBounds(current, t, horizontal, box);
                if (!m_startCapDone)
                {
                    if (startCap.getSetBack() != 0)
                    {
                        // A copy is needed because current is also the output:
                        // setBackEllipticalArc writes the output before it places the cap at its
                        // input point.
                        const CsPoint<double> from = current;
                        startCap.setPlacement(from, 0);
                        if (!setBackEllipticalArc(box, from, clockwise, startCap, current))
                            placeUnshortened(startCap, from, m_lastAngle + kPathPi);
                        m_driver.MoveTo(*m_dc, current);
                    }
                    m_startCapDone = true;
                }
                if (r == count - 1 && last && endCap.getSetBack() != 0)
                {
                    const CsPoint<double> to = t;
                    endCap.setPlacement(to, 0);
                    // The direction is reversed because the search runs back from the end of the
                    // arc.
                    if (!setBackEllipticalArc(box, to, !clockwise, endCap, t))
                        placeUnshortened(endCap, to, m_lastAngle);
                }
                m_lastAngle = direction(current, t);
                m_haveAngle = true;
                // A box without width or height holds no ellipse, so the quadrant becomes a
                // straight line.
                if (box[2] == box[0] || box[3] == box[1])
                {
                    m_driver.LineTo(*m_dc, t[0], t[1]);
                    current = t;
                }
                else
                {
                    m_driver.ArcTo(*m_dc, box[0], box[1], box[2], box[3], truncate32(current[0]),
                                   truncate32(current[1]), truncate32(t[0]), truncate32(t[1]), &current);
                }
                setCurrentPosition(current);
            }
            break;
        case EshPathCommand_quadraticBezier:
        {
            // Pairs of points: a control point and an end point, raised to a
            // cubic; a lone last point is a line.
            ChVector<CsPoint<double> > pts(10);
            // Reads all the points up front, because the pairing below needs to know whether one
            // is left over: three points make one curve and one line.
            for (int32_t r = 0; r < count; ++r)
                pts.push_back(m_data.getPointF8());
            for (uint32_t k = 0; k < pts.m_count; k += 2)
            {
                if (k + 1 >= pts.m_count)
                {
                    current = pts.m_vector[k];
                    if (m_drawing)
                        m_driver.LineTo(*m_dc, current);
                    break;
                }
                const CsPoint<double>& q = pts.m_vector[k];
                const CsPoint<double>& e = pts.m_vector[k + 1];
                // Each cubic control point lies two thirds of the way from its end to the
                // quadratic one, which reproduces the same curve. From (0,0) through (30,30) to
                // (60,0) they are (20,20) and (40,20).
                const double c1x = current[0] + 2.0 / 3.0 * (q[0] - current[0]);
                const double c1y = current[1] + 2.0 / 3.0 * (q[1] - current[1]);
                const double c2x = e[0] + 2.0 / 3.0 * (q[0] - e[0]);
                const double c2y = e[1] + 2.0 / 3.0 * (q[1] - e[1]);
                current = e;
                if (m_drawing)
                    m_driver.BezierTo(*m_dc, truncate32(c1x), truncate32(c1y), truncate32(c2x), truncate32(c2y),
                                      truncate32(e[0]), truncate32(e[1]));
            }
            setCurrentPosition(current);
            break;
        }
        case EshPathCommand_noFill: fillOn = false; break;
        case EshPathCommand_noLine: strokeOn = false; break;
        case EshPathCommand_escape21:
        case EshPathCommand_escape22:
        case EshPathCommand_escape23:
            // Values of their own that draw nothing.
            for (uint64_t k = 0, total = uint64_t(valuesPerRepetition(type)) * count; k < total; ++k)
                m_data.getParam();
            break;
        case EshPathCommand_library0:
            // Ends a shade by giving the original brush back to the context.
            if (m_savedBrush && counter == 0)
            {
                m_dc->TakeBrush(m_savedBrush);
                m_savedBrush = nullptr;
            }
            break;
        case EshPathCommand_library1:
        case EshPathCommand_library2:
        case EshPathCommand_library3:
        case EshPathCommand_library4:
        {
            // A shape without a visible fill stays unfilled, so there is nothing to shade.
            if (counter > 0 || !m_dc->m_brush || m_dc->m_brush->getStyle() == MfGdiBrush::BS_NULL)
                break;
            // The type less 29 is the brush filter: 30 gives 1 and 33 gives 4. The shade is made
            // from the fill colour, not from the current brush, so successive shades do not build
            // on one another.
            std::unique_ptr<MfGdiBrush> shade(
                EshGdiObjectFactory::makeSolidBrushWithFilter(m_driver, m_colour, int32_t(type) - 29));
            // Just the first shade saves the brush; a second one in a row would otherwise save the
            // shade and lose the original. The context's pointer is cleared so that the brush has
            // one holder at a time.
            if (!m_savedBrush)
            {
                m_savedBrush = m_dc->m_brush;
                m_dc->m_brush = nullptr;
            }
            if (shade)
                m_dc->SetBrush(*shade);
            break;
        }
        default: break;
        }
    }
    // A command list may stop without an end command; the figure still open is then finished and
    // painted here.
    if (m_dc->m_path && m_dc->m_path->IsOpen())
    {
        m_dc->m_path->End(*m_dc);
        m_driver.StrokeAndFillPath(*m_dc, strokeOn, fillOn);
    }
}

// Draws one arc given as an ellipse box, a start point and an end point, read in that order. Caps
// are dealt with before any driver call, because they move the points the arc is drawn between.
void EshPathRenderer::drawArc(CsPoint<double>& current, bool newFigure, int32_t index, bool clockwise,
                              EshGdiLinecap& startCap, EshGdiLinecap& endCap, bool last)
{
    m_dc->m_arcDirection = clockwise ? MfGdiDeviceContext::AD_CLOCKWISE : MfGdiDeviceContext::AD_COUNTERCLOCKWISE;
    CsRect<int32_t> box;
    m_data.getBox(box);
    CsPoint<double> a = m_data.getPointF8();
    CsPoint<double> b = m_data.getPointF8();
    if (!m_startCapDone)
    {
        if (startCap.getSetBack() != 0)
        {
            const CsPoint<double> from = a;
            startCap.setPlacement(from, 0);
            if (!setBackEllipticalArc(box, from, clockwise, startCap, a))
                placeUnshortened(startCap, from, m_lastAngle + kPathPi);
        }
        m_startCapDone = true;
    }
    if (last && endCap.getSetBack() != 0)
    {
        // Copied for the same reason as in the quadrant case: b is overwritten before the cap is
        // placed.
        const CsPoint<double> to = b;
        endCap.setPlacement(to, 0);
        if (!setBackEllipticalArc(box, to, !clockwise, endCap, b))
            placeUnshortened(endCap, to, m_lastAngle);
    }
    if (newFigure)
    {
        // The first arc of a figure moves to its start; later repetitions are joined to the one
        // before by a line.
        if (index > 0)
            m_driver.LineTo(*m_dc, a);
        else
            m_driver.MoveTo(*m_dc, a);
        setCurrentPosition(a);
    }
    // This is the chord's direction, not the tangent, and serves as the fallback angle for later
    // caps.
    m_lastAngle = direction(a, b);
    m_haveAngle = true;
    if (box[2] == box[0] || box[3] == box[1])
    {
        m_driver.LineTo(*m_dc, b[0], b[1]);
        current = b;
    }
    else
        m_driver.ArcTo(*m_dc, box[0], box[1], box[2], box[3], truncate32(a[0]), truncate32(a[1]), truncate32(b[0]),
                       truncate32(b[1]), &current);
}

// Draws an arc given by centre, radii, start angle and sweep. The angles are 16.16 degrees, cut to
// whole degrees: 5898240 is 90.
void EshPathRenderer::drawAngleEllipse(CsPoint<double>& current, bool newFigure, int32_t index)
{
    const CsPoint<double> m = m_data.getPointF8();
    int64_t rx = m_data.getParam();
    int64_t ry = m_data.getParam();
    const int32_t start = m_data.getParam();
    const int32_t sweep = m_data.getParam();
    const int64_t geoW = int64_t(m_geoRect[2]) - m_geoRect[0];
    const int64_t geoH = int64_t(m_geoRect[3]) - m_geoRect[1];
    // The radii are in geometry units and are scaled to the target bounds: 10800 in a geometry
    // 21600 wide with bounds 400 wide gives 200. A geometry without extent gives a zero radius,
    // which ends in the straight line below.
    rx = geoW == 0 ? 0 : wrap(rx * (int64_t(m_bounds[2]) - m_bounds[0]) / geoW);
    ry = geoH == 0 ? 0 : wrap(ry * (int64_t(m_bounds[3]) - m_bounds[1]) / geoH);
    const int32_t theta0 = start / 65536;
    const double t0 = CsMath::degToRad(theta0);
    // Angles run counterclockwise while y grows downwards, hence the minus. With centre (100,100),
    // radii 50 and a start of 90 degrees, the point is (100,50).
    const CsPoint<double> s(std::trunc(m[0] + rx * std::cos(t0)), std::trunc(m[1] - ry * std::sin(t0)));
    if (newFigure)
    {
        if (index > 0)
            m_driver.LineTo(*m_dc, s);
        else
            m_driver.MoveTo(*m_dc, s);
        setCurrentPosition(s);
    }
    const int32_t delta = sweep / 65536;
    const double t1 = CsMath::degToRad(double(theta0) + delta);
    current = CsPoint<double>(std::trunc(m[0] + rx * std::cos(t1)), std::trunc(m[1] - ry * std::sin(t1)));
    // The sign of the sweep chooses the direction: negative is clockwise.
    m_dc->m_arcDirection = delta < 0 ? MfGdiDeviceContext::AD_CLOCKWISE : MfGdiDeviceContext::AD_COUNTERCLOCKWISE;
    const int32_t l = truncate32(m[0] - rx), t = truncate32(m[1] - ry), r = truncate32(m[0] + rx),
                  b = truncate32(m[1] + ry);
    if (l == r || t == b)
        m_driver.LineTo(*m_dc, current[0], current[1]);
    else
        m_driver.ArcTo(*m_dc, l, t, r, b, truncate32(s[0]), truncate32(s[1]), truncate32(current[0]),
                       truncate32(current[1]), &current);
}

// Finds the point on the ellipse at the cap's set-back distance from p, going in the given
// direction, and places the cap at p pointing away from the arc. On false neither out nor cap has
// been changed, so the caller must place the cap itself.
bool EshPathRenderer::setBackEllipticalArc(CsRect<int32_t> box, const CsPoint<double>& p, bool clockwise,
                                           EshGdiLinecap& cap, CsPoint<double>& out)
{
    const int64_t rx = (int64_t(box[2]) - box[0]) / 2;
    const int64_t ry = (int64_t(box[3]) - box[1]) / 2;
    if (rx == 0 && ry == 0)
        return false;
    const double cx = double(box[0]) + rx, cy = double(box[1]) + ry;
    EllipseSolver solver;
    solver.rx = double(rx);
    solver.ry = double(ry);
    solver.qx = p[0] - cx;
    solver.qy = p[1] - cy;
    solver.r = cap.getSetBack();
    double theta0;
    // A point straight above or below the centre would divide by zero.
    if (std::fabs(solver.qx) < 1e-9)
        theta0 = solver.qy > 0 ? kPathPi / 2 : -kPathPi / 2;
    else
    {
        // Parametric angle of p: each coordinate is measured against its own radius, since on a
        // flattened ellipse the plain angle from the centre would name a different point.
        theta0 = std::atan(solver.qy * solver.rx / (solver.qx * solver.ry));
        if (solver.qx < 0)
            theta0 += kPathPi;
    }
    // First guess: a distance r along the arc is about r over the mean radius. With both radii 100
    // and a set-back of 10 it is 0.1 radian. With y downwards a growing angle runs clockwise, so
    // the other direction negates the step.
    double step = solver.r / ((solver.rx + solver.ry) * 0.5);
    if (!clockwise)
        step = -step;
    const double theta = solver.findRootWithin(theta0 + step, 0.01);
    const CsPoint<double> result(cx + solver.rx * std::cos(theta), cy + solver.ry * std::sin(theta));
    if (!finite(result))
        return false;
    // The angle points from the shortened end to p, so the cap looks outwards whichever end it is
    // on.
    const double num = p[1] - result[1], den = p[0] - result[0];
    double angle;
    if (den == 0)
        angle = num >= 0 ? kPathPi / 2 : -kPathPi / 2;
    else
    {
        angle = std::atan(num / den);
        if (result[0] > p[0])
            angle += kPathPi;
    }
    if (!CsMath::isFinite(angle))
        return false;
    // Written after the last failure check. From here on p must not refer to the same point as
    // out.
    out = result;
    cap.setPlacement(p, angle);
    return true;
}

// Bezier counterpart of setBackEllipticalArc. t is the end to shorten, 0 with forward or 1
// without, and points must hold four entries. On false, out and cap are left as they were.
bool EshPathRenderer::setBackBezier(const ChVector<CsPoint<double> >& points, double t, bool forward,
                                    EshGdiLinecap& cap, CsPoint<double>& out)
{
    const CsPoint<double>& p0 = points.m_vector[0];
    const CsPoint<double>& p1 = points.m_vector[1];
    const CsPoint<double>& p2 = points.m_vector[2];
    const CsPoint<double>& p3 = points.m_vector[3];
    // Four equal points have no length to shorten and no direction.
    if (p0 == p1 && p1 == p2 && p2 == p3)
        return false;
    BezierSolver s;
    // Coefficients of the cubic in powers of t. For x values 0, 10, 20, 30 they are cx = 30, bx =
    // 0, ax = 0 and dx = 0, so x(t) = 30t.
    s.cx = 3 * (p1[0] - p0[0]);
    s.bx = 3 * (p2[0] - p1[0]) - s.cx;
    s.ax = p3[0] - p0[0] - s.cx - s.bx;
    s.dx = p0[0];
    s.cy = 3 * (p1[1] - p0[1]);
    s.by = 3 * (p2[1] - p1[1]) - s.cy;
    s.ay = p3[1] - p0[1] - s.cy - s.by;
    s.dy = p0[1];
    const CsPoint<double> q(s.x(t), s.y(t));
    s.px = q[0];
    s.py = q[1];
    s.r = cap.getSetBack();
    // At t the distance and its slope are both zero, which gives a search no direction. Starting a
    // tenth inside the curve, at 0.1 or 0.9, also picks the root on the curve's side.
    const double u = s.findRoot(forward ? t + 0.1 : t - 0.1, 4);
    CsPoint<double> result(s.x(u), s.y(u));
    if (!finite(result))
        return false;
    const int32_t r = int32_t(s.r);
    const int32_t rx = truncate32(result[0]), ry = truncate32(result[1]);
    // A solution further outside the bounds than the set-back is not used; p2 or p0 stands in for
    // it. The comparison is in 64 bits so that adding r at the limits cannot overflow.
    const bool inside = int64_t(rx) >= int64_t(m_bounds[0]) - r && int64_t(rx) <= int64_t(m_bounds[2]) + r &&
                        int64_t(ry) >= int64_t(m_bounds[1]) - r && int64_t(ry) <= int64_t(m_bounds[3]) + r;
    if (!inside)
        result = forward ? p2 : p0;
    double angle;
    // As in direction, but with a tolerance, since the solved point is seldom exactly above or
    // below q.
    if (std::fabs(q[0] - result[0]) < 1e-9)
        angle = q[1] > result[1] ? kPathPi / 2 : 3 * kPathPi / 2;
    else
    {
        angle = std::atan((q[1] - result[1]) / (q[0] - result[0]));
        if (result[0] > q[0])
            angle += kPathPi;
    }
    out = result;
    cap.setPlacement(q, angle);
    return true;
}
