/*
 * Maps points from an object's own space (m_coord) into the rectangle it fills on the device
 * (m_anchor), through the spaces of the groups around it. setParent must come first, since
 * setAnchor reads the parent's space and anchor to place the object's bounds. The resolve methods
 * then scale between m_coord and m_anchor alone. Rotation and flips aren't in their results: these
 * gather in m_matrix, and for text in m_textMatrix.
 */
#include "formats/officeart/render/EshRendererContext.h"

#include <cmath>
#include <limits>

#include "formats/officeart/render/EshPathArithmetic.h"
#include "foundation/base/CsMath.h"

namespace {

// The share of span that offset covers, or 0 for an empty span.
double ratio(double offset, double span)
{
    return span == 0 ? 0.0 : offset / span;
}

// The lower end of each range counts and the upper doesn't: 45 is in, 135 is out.
bool inQuarterTurn(double a)
{
    return (a >= 45 && a < 135) || (a >= 225 && a < 315) || (a >= -135 && a < -45) || (a >= -315 && a < -225);
}

} // namespace

EshRendererContext::EshRendererContext(bool sharesDeviceContext)
    : m_dc(nullptr), m_transformed(false), m_anchor(0, 0, 0, 0), m_anchorSet(false), m_parentAnchor(0, 0, 0, 0),
      m_coord(0, 0, 21600, 21600), m_parentCoord(0, 0, 0, 0), m_margin(0), m_rotation(0),
      m_currentFillColour(0u), m_topInset(0), m_bottomInset(0), m_leftInset(0), m_rightInset(0),
      m_textAnchor(0), m_textFlow(4), m_fitShapeToText(false), m_sharesDC(sharesDeviceContext), m_visible(true)
{
}

void EshRendererContext::setParent(EshRendererContext& parent)
{
    // The device context is handed down only by a parent that shares it; otherwise this context
    // and those below it stop sharing.
    if (parent.m_sharesDC)
        m_dc = parent.m_dc;
    else
        m_sharesDC = false;
    m_transformed = parent.m_transformed;
    m_anchor = parent.m_anchor;
    m_matrix = parent.m_matrix;
    m_rotation = parent.m_rotation;
    m_currentFillColour = parent.m_currentFillColour;
    m_topInset = parent.m_topInset;
    m_bottomInset = parent.m_bottomInset;
    m_leftInset = parent.m_leftInset;
    m_rightInset = parent.m_rightInset;
    m_textFrame = parent.m_textFrame;
    m_textAnchor = parent.m_textAnchor;
    m_textFlow = parent.m_textFlow;
    m_fitShapeToText = parent.m_fitShapeToText;
    m_wrapText = parent.m_wrapText;
    m_tableText = parent.m_tableText;
    m_visible = parent.m_visible;
    // m_coord, m_margin and m_anchorSet are not taken over. Until setAnchor runs, m_anchor holds
    // the parent's rectangle.
    m_parentAnchor = parent.m_anchor;
    m_parentCoord = parent.m_coord;
}

void EshRendererContext::setParent(const CsRect<int32_t>& r, MfGdiDeviceContext& dc)
{
    if (m_sharesDC)
        m_dc = &dc;
    // Space and anchor are the same rectangle, so points resolve to themselves while the margin is
    // 0.
    m_coord = r;
    m_anchor = r;
}

void EshRendererContext::setAnchor(const CsRect<int32_t>& r)
{
    const CsRect<int32_t>& pc = m_parentCoord;
    const CsRect<int32_t>& pa = m_parentAnchor;
    const double sx = double(pa[2]) - pa[0], spanX = double(pc[2]) - pc[0];
    const double sy = double(pa[3]) - pa[1], spanY = double(pc[3]) - pc[1];
    // With a parent space from 0 to 1000 and a parent anchor from 100 to 300, an edge at 250 lands
    // on 250 * 200 / 1000 + 100 = 150. The spans are taken as doubles, so extreme corners can't
    // overflow.
    m_anchor[0] = truncate32(ratio((double(r[0]) - pc[0]) * sx, spanX) + pa[0]);
    m_anchor[2] = truncate32(ratio((double(r[2]) - pc[0]) * sx, spanX) + pa[0]);
    m_anchor[1] = truncate32(ratio((double(r[1]) - pc[1]) * sy, spanY) + pa[1]);
    m_anchor[3] = truncate32(ratio((double(r[3]) - pc[1]) * sy, spanY) + pa[1]);
    m_anchorSet = true;
}

void EshRendererContext::setAnchor(const CsOrientedBounds<int32_t, double>& b)
{
    // An anchor set earlier is kept, and then only the rotation and flips of the bounds are used.
    if (!m_anchorSet)
        setAnchor(b.m_rect);
    double a = b.m_rotation;
    // A single flip reverses the sense of the turn; two flips cancel out.
    if (b.m_flipHorizontal != b.m_flipVertical)
        a = -a;
    m_rotation += a;
    const CsPoint<double> c = getCenter();
    // Near a quarter turn the sides change places about the centre before the rotation is added.
    // An anchor of 0, 0, 200, 100 turned by 90 becomes 50, -50, 150, 150.
    if (inQuarterTurn(a))
    {
        const double w = double(m_anchor[2]) - m_anchor[0];
        const double h = double(m_anchor[3]) - m_anchor[1];
        m_anchor[0] = truncate32(c[0] - 0.5 * h);
        m_anchor[2] = truncate32(c[0] + 0.5 * h);
        m_anchor[1] = truncate32(c[1] - 0.5 * w);
        m_anchor[3] = truncate32(c[1] + 0.5 * w);
    }
    if (a != 0)
    {
        // The order of the factors matters: the object's own turn, then its flips, go to the right
        // of the inherited matrix.
        m_matrix = m_matrix * CsMatrix2D<double>::rotationMatrix(c, CsMath::degToRad(a));
        m_transformed = true;
    }
    // Taken after the rotation but before the flips, so the text turns with the shape without
    // being mirrored by the shape's own flips. A vertical flip turns the text by 180 degrees
    // instead.
    m_textMatrix = m_matrix;
    m_textTransformed = m_transformed;
    if (b.m_flipVertical)
    {
        m_textMatrix = m_textMatrix * CsMatrix2D<double>::rotationMatrix(c, CsMath::degToRad(180));
        m_textTransformed = true;
    }
    if (b.m_flipHorizontal)
    {
        m_matrix = m_matrix * CsMatrix2D<double>::horizontalFlipMatrix(c);
        m_transformed = true;
    }
    if (b.m_flipVertical)
    {
        m_matrix = m_matrix * CsMatrix2D<double>::verticalFlipMatrix(c);
        m_transformed = true;
    }
}

CsPoint<double> EshRendererContext::getCenter() const
{
    // The half is cut to a whole number: 0 to 5 has its centre at 2. The 64-bit difference can't
    // overflow.
    const int64_t x = int64_t(m_anchor[0]) + (int64_t(m_anchor[2]) - m_anchor[0]) / 2;
    const int64_t y = int64_t(m_anchor[1]) + (int64_t(m_anchor[3]) - m_anchor[1]) / 2;
    return CsPoint<double>(double(x), double(y));
}

void EshRendererContext::getBoundingBox(CsOrientedBounds<int32_t, double>& out) const
{
    // Resolving the corners of the own space gives the anchor widened by the margin, before any
    // rotation.
    const CsPoint<int32_t> a = resolvePoint(CsPoint<int32_t>(m_coord[0], m_coord[1]));
    const CsPoint<int32_t> b = resolvePoint(CsPoint<int32_t>(m_coord[2], m_coord[3]));
    out.m_rect = CsRect<int32_t>(a[0], a[1], b[0], b[1]);
    out.m_rotation = 0;
    out.m_flipHorizontal = false;
    out.m_flipVertical = false;
}

double EshRendererContext::resolveX(double x) const
{
    const CsRect<int32_t>& a = m_anchor;
    const CsRect<int32_t>& s = m_coord;
    // The margin widens the anchor on both sides. With an anchor from 100 to 300, a margin of 10
    // and a space from 0 to 1000, x = 500 gives 90 + 0.5 * 220 = 200.
    return (double(a[0]) - m_margin) +
           ratio(x - s[0], double(s[2]) - s[0]) * (double(a[2]) - a[0] + 2.0 * m_margin);
}

double EshRendererContext::resolveY(double y) const
{
    const CsRect<int32_t>& a = m_anchor;
    const CsRect<int32_t>& s = m_coord;
    return (double(a[1]) - m_margin) +
           ratio(y - s[1], double(s[3]) - s[1]) * (double(a[3]) - a[1] + 2.0 * m_margin);
}

CsPoint<int32_t> EshRendererContext::resolvePoint(const CsPoint<int32_t>& p) const
{
    return CsPoint<int32_t>(truncate32(resolveX(p[0])), truncate32(resolveY(p[1])));
}

CsPoint<double> EshRendererContext::resolvePoint(const CsPoint<double>& p) const
{
    // Fractions are cut here too, so both overloads land on whole units.
    return CsPoint<double>(std::trunc(resolveX(p[0])), std::trunc(resolveY(p[1])));
}

int32_t EshRendererContext::resolveXDist(int32_t d) const
{
    // A distance is scaled without adding an origin: in the resolveX example, 100 gives 100 * 220
    // / 1000 = 22.
    return truncate32(ratio(double(d) * (double(m_anchor[2]) - m_anchor[0] + 2.0 * m_margin),
                            double(m_coord[2]) - m_coord[0]));
}

int32_t EshRendererContext::resolveYDist(int32_t d) const
{
    return truncate32(ratio(double(d) * (double(m_anchor[3]) - m_anchor[1] + 2.0 * m_margin),
                            double(m_coord[3]) - m_coord[1]));
}

bool EshRendererContext::hasDrawableCoord() const
{
    // Only an empty space is refused; one whose right lies left of its left still maps, mirrored.
    return m_coord[2] != m_coord[0] && m_coord[3] != m_coord[1];
}

bool EshRendererContext::hasDrawableParentCoord() const
{
    return m_parentCoord[2] != m_parentCoord[0] && m_parentCoord[3] != m_parentCoord[1];
}
