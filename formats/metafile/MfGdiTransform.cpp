/*
 * Maintains one combined matrix that takes logical coordinates through the world, page, screen and
 * view steps, in that order. The page step is built from the window and viewport origins and
 * extents, which the map mode either fixes or leaves to the caller. Setters that change an input
 * rebuild the combined matrix at once, while a refused call returns false and leaves everything
 * unchanged.
 */
#include "formats/metafile/MfGdiTransform.h"

#include <cmath>

namespace {

// Inches per logical unit of map modes 2 to 6.
const double metricSize[5] = {0.00394, 0.000394, 0.01, 0.001, 0.000694};
// The surface counts 75 units per inch unless it is told otherwise.
const double kSurfaceUnitsPerInch = 75.0;

} // namespace

MfGdiTransform::MfGdiTransform()
    : m_windowOrgX(0), m_windowOrgY(0), m_viewportOrgX(0), m_viewportOrgY(0), m_windowExtX(1.0), m_windowExtY(1.0),
      m_viewportExtX(1.0), m_viewportExtY(1.0), m_mapMode(MM_TEXT), m_unitsPerInchX(kSurfaceUnitsPerInch),
      m_unitsPerInchY(kSurfaceUnitsPerInch)
{
}

// The resolution is only read by SetMapMode for the fixed-size modes, so set it before choosing
// the mode. Values that are not positive and finite are ignored, and the previous ones stay.
void MfGdiTransform::SetSurfaceResolution(double xPerInch, double yPerInch)
{
    if (std::isfinite(xPerInch) && std::isfinite(yPerInch) && xPerInch > 0 && yPerInch > 0)
    {
        m_unitsPerInchX = xPerInch;
        m_unitsPerInchY = yPerInch;
    }
}

void MfGdiTransform::UpdateTransform()
{
    const double sx = m_viewportExtX / m_windowExtX;
    const double sy = m_viewportExtY / m_windowExtY;
    // The translation makes the window origin land on the viewport origin. With window origin 100
    // and extent 200, viewport origin 10 and extent 400, sx is 2 and tx is -190, so x = 150 maps
    // to 110.
    const double tx = m_viewportOrgX - sx * m_windowOrgX;
    const double ty = m_viewportOrgY - sy * m_windowOrgY;
    const CsMatrix2D<double> page(sx, 0, 0, sy, tx, ty);
    // The product applies right to left: a point meets the world matrix first and the view matrix
    // last.
    m_combined = m_view * (m_screen * (page * m_world));
}

bool MfGdiTransform::SetWorldTransform(const CsMatrix2D<double>& m)
{
    if (m.isSingular())
        return false;
    m_world = m;
    UpdateTransform();
    return true;
}

bool MfGdiTransform::ModifyWorldTransform(const CsMatrix2D<double>& m, MODIFY_WORLD_TRANSFORM_COMMAND command)
{
    switch (command)
    {
    case MWT_IDENTITY:
        m_world = CsMatrix2D<double>();
        break;
    case MWT_LEFTMULTIPLY:
        if (m.isSingular())
            return false;
        // Placed on the right, the new matrix acts before the existing world transform;
        // MWT_RIGHTMULTIPLY makes it act after.
        m_world = m_world * m;
        break;
    case MWT_RIGHTMULTIPLY:
        if (m.isSingular())
            return false;
        m_world = m * m_world;
        break;
    case MWT_SET:
        // The matrix replaces the world transform, as SetWorldTransform does.
        if (m.isSingular())
            return false;
        m_world = m;
        break;
    default:
        return false;
    }
    UpdateTransform();
    return true;
}

bool MfGdiTransform::SetViewTransform(const CsMatrix2D<double>& m)
{
    m_view = m;
    UpdateTransform();
    return true;
}

bool MfGdiTransform::SetScreenTransform(const CsMatrix2D<double>& m)
{
    m_screen = m;
    UpdateTransform();
    return true;
}

bool MfGdiTransform::SetMapMode(MAP_MODE mode)
{
    m_mapMode = mode;
    if (mode == MM_TEXT)
    {
        m_windowExtX = m_windowExtY = 1.0;
        m_viewportExtX = m_viewportExtY = 1.0;
    }
    else if (mode >= MM_LOMETRIC && mode <= MM_TWIPS)
    {
        // An entry of 0.01 inch at 75 units per inch gives an extent of 0.75, so 100 logical units
        // cover 75 surface units. The window extent of -1 flips y, so that positive y points up.
        // Modes outside this range and MM_TEXT keep the extents already in force.
        const double inches = metricSize[mode - MM_LOMETRIC];
        m_windowExtX = 1.0;
        m_windowExtY = -1.0;
        m_viewportExtX = inches * m_unitsPerInchX;
        m_viewportExtY = inches * m_unitsPerInchY;
    }
    UpdateTransform();
    return true;
}

bool MfGdiTransform::SetWindowOrg(double x, double y)
{
    m_windowOrgX = x;
    m_windowOrgY = y;
    UpdateTransform();
    return true;
}

bool MfGdiTransform::SetViewportOrg(double x, double y)
{
    m_viewportOrgX = x;
    m_viewportOrgY = y;
    UpdateTransform();
    return true;
}

bool MfGdiTransform::OffsetWindowOrg(double dx, double dy)
{
    return SetWindowOrg(m_windowOrgX + dx, m_windowOrgY + dy);
}

bool MfGdiTransform::OffsetViewportOrg(double dx, double dy)
{
    return SetViewportOrg(m_viewportOrgX + dx, m_viewportOrgY + dy);
}

bool MfGdiTransform::setExtent(double& ex, double& ey, double x, double y)
{
    // Zero is refused in every mode, since a zero window extent would be a divisor in
    // UpdateTransform. Where the mode fixes the extents, other values are ignored yet reported as
    // success.
    if (x == 0 || y == 0)
        return false;
    if (!isScalable())
        return true;
    // ex and ey refer to the window or viewport members themselves, so they must be written before
    // the update.
    ex = x;
    ey = y;
    UpdateTransform();
    return true;
}

bool MfGdiTransform::SetWindowExt(double x, double y)
{
    return setExtent(m_windowExtX, m_windowExtY, x, y);
}

bool MfGdiTransform::SetViewportExt(double x, double y)
{
    return setExtent(m_viewportExtX, m_viewportExtY, x, y);
}

bool MfGdiTransform::scaleExtent(double& ex, double& ey, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom)
{
    if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0)
        return false;
    if (!isScalable())
        return true;
    // Working in double avoids integer overflow and truncation: an extent of 400 scaled by 3 over
    // 4 becomes 300. Both results go to locals first, so a refusal on one axis leaves the other
    // unchanged too.
    const double x = static_cast<double>(xNum) * ex / xDenom;
    const double y = static_cast<double>(yNum) * ey / yDenom;
    // A zero or infinite extent would make the next update divide by zero.
    if (x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y))
        return false;
    ex = x;
    ey = y;
    UpdateTransform();
    return true;
}

bool MfGdiTransform::ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom)
{
    return scaleExtent(m_windowExtX, m_windowExtY, xNum, xDenom, yNum, yDenom);
}

bool MfGdiTransform::ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom)
{
    return scaleExtent(m_viewportExtX, m_viewportExtY, xNum, xDenom, yNum, yDenom);
}
