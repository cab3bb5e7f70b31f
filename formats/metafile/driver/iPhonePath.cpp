/*
 * Builds one platform path through a small set of states. Begin drops what was there and opens an
 * empty path, the adding methods append to it, and End marks it finished while its figures stay
 * readable. Without a platform path the adding methods do nothing.
 */
#include "formats/metafile/driver/iPhonePath.h"

#include <cmath>

iPhonePath::iPhonePath(const iPhonePath& other)
    : m_path(other.m_path ? new pg::Path(*other.m_path) : nullptr), m_state(other.m_path ? other.m_state : STATE_NONE)
{
}

void iPhonePath::Begin(MfGdiDeviceContext& dc)
{
    Abort(dc);
    m_path.reset(new pg::Path);
    m_state = STATE_OPEN;
}

void iPhonePath::End(MfGdiDeviceContext&)
{
    if (m_state == STATE_OPEN)
        m_state = STATE_ENDED;
}

void iPhonePath::Abort(MfGdiDeviceContext&)
{
    Reset();
}

void iPhonePath::Fork(MfGdiDeviceContext& dc, MfGdiPath& other)
{
    other.Abort(dc);
    End(dc);
}

void iPhonePath::Reset()
{
    m_path.reset();
    m_state = STATE_NONE;
}

void iPhonePath::MoveTo(double x, double y)
{
    // After End a move starts afresh and drops the finished figures, whereas a line or curve
    // without a move still goes onto the ended path.
    if (m_state == STATE_ENDED)
    {
        Reset();
        m_path.reset(new pg::Path);
        m_state = STATE_OPEN;
    }
    if (m_path)
        m_path->moveTo(x, y);
}

void iPhonePath::AddLineTo(double x, double y)
{
    if (m_path)
        m_path->lineTo(x, y);
}

void iPhonePath::AddBezierTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (m_path)
        m_path->curveTo(x1, y1, x2, y2, x3, y3);
}

void iPhonePath::ClosePath()
{
    if (m_path)
        m_path->closeSubpath();
}

void iPhonePath::AddArc(double cx, double cy, double rx, double ry, double start, double end, bool clockwise)
{
    if (!m_path || rx == 0 || !std::isfinite(ry / rx))
        return;
    // Scaling must come first: with rx 10 and ry 5 the circle's point (0, 10) becomes (0, 5) and
    // is then moved by the centre.
    const pg::Affine t = pg::Affine::scaling(1, ry / rx).then(pg::Affine::translation(cx, cy));
    m_path->addArc(0, 0, rx, start, end, clockwise, &t);
}

void iPhonePath::AddPoly(const ChVector<CsPoint<double> >& points)
{
    for (uint32_t i = 0; i < points.m_count; ++i)
        AddLineTo(points.m_vector[i][0], points.m_vector[i][1]);
}
