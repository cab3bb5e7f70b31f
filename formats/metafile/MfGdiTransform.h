#pragma once

#include "foundation/geometry/CsMatrix2D.h"

// The mapping from a device context's logical coordinates to the drawing
// surface: world transform, GDI window-to-viewport mapping, screen and view
// transforms. The combined matrix is view x screen x page x world, so a point
// goes through the world transform first.
class MfGdiTransform
{
public:
    enum MAP_MODE : int32_t
    {
        MM_TEXT = 1,
        MM_LOMETRIC = 2,
        MM_HIMETRIC = 3,
        MM_LOENGLISH = 4,
        MM_HIENGLISH = 5,
        MM_TWIPS = 6,
        MM_ISOTROPIC = 7,
        MM_ANISOTROPIC = 8,
    };
    enum MODIFY_WORLD_TRANSFORM_COMMAND : int32_t
    {
        MWT_IDENTITY = 1,
        MWT_LEFTMULTIPLY = 2,
        MWT_RIGHTMULTIPLY = 3,
        MWT_SET = 4,
    };

    MfGdiTransform();

    const CsMatrix2D<double>& GetTransformMatrix() const { return m_combined; }

    // Setters answer false when they refuse; a refusal changes nothing.
    bool SetWorldTransform(const CsMatrix2D<double>& m);
    bool ModifyWorldTransform(const CsMatrix2D<double>& m, MODIFY_WORLD_TRANSFORM_COMMAND command);
    bool SetViewTransform(const CsMatrix2D<double>& m);
    bool SetScreenTransform(const CsMatrix2D<double>& m);
    bool SetMapMode(MAP_MODE mode);
    bool SetWindowOrg(double x, double y);
    bool SetViewportOrg(double x, double y);
    bool OffsetWindowOrg(double dx, double dy);
    bool OffsetViewportOrg(double dx, double dy);
    bool SetWindowExt(double x, double y);
    bool SetViewportExt(double x, double y);
    bool ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    bool ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    void UpdateTransform();
    // Surface units per inch across and down, by which the metric and English
    // map modes size their units when they are set (75 until set): an EMF
    // gives its reference device's.
    void SetSurfaceResolution(double xPerInch, double yPerInch);

    MAP_MODE GetMapMode() const { return m_mapMode; }

    CsMatrix2D<double> m_world;
    CsMatrix2D<double> m_screen;
    CsMatrix2D<double> m_view;
    double m_windowOrgX, m_windowOrgY;
    double m_viewportOrgX, m_viewportOrgY;
    double m_windowExtX, m_windowExtY;
    double m_viewportExtX, m_viewportExtY;
    CsMatrix2D<double> m_combined;
    MAP_MODE m_mapMode;
    double m_unitsPerInchX, m_unitsPerInchY;

private:
    bool isScalable() const { return m_mapMode == MM_ISOTROPIC || m_mapMode == MM_ANISOTROPIC; }
    bool setExtent(double& ex, double& ey, double x, double y);
    bool scaleExtent(double& ex, double& ey, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
};
