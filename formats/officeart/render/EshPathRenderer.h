#pragma once
#include <cstdint>

#include "formats/officeart/render/EshPathRendererData.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsMath.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

class EshGdiLinecap;
class EshGeometryProperties;
class EshRendererContext;
class EshShape;
class MfGdiBrush;
class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

// Draws one shape's path from its geometry into the device context's path:
// sub-paths stroked and filled at each end command, line ends pulled back
// along lines, curves and arcs, preset shading by brush swaps.
class EshPathRenderer : public ChAutoPointable
{
public:
    // Points on a cubic curve at a distance r from a point.
    class BezierSolver : public CsMath::NewtonRootFinder
    {
    public:
        double x(double t) const { return ((ax * t + bx) * t + cx) * t + dx; }
        double y(double t) const { return ((ay * t + by) * t + cy) * t + dy; }
        double f(double t) override;
        double fprime(double t) override;
        double ax, bx, cx, dx, ay, by, cy, dy, px, py, r;
    };
    // Points on an ellipse at a distance r from a point.
    class EllipseSolver : public CsMath::NewtonRootFinder
    {
    public:
        double f(double t) override;
        double fprime(double t) override;
        double rx, ry, qx, qy, r;
    };

    EshPathRenderer(EshGeometryProperties& geometry, EshRendererContext& ctx, MfGdiIDeviceDriver& driver);
    ~EshPathRenderer() override;
    EshPathRenderer(const EshPathRenderer&) = delete;
    EshPathRenderer& operator=(const EshPathRenderer&) = delete;

    void init();
    // Draws the path. A CsException from the geometry passes on after the
    // open device-context path is aborted; 1005 at once when the commands
    // need more vertex values than the table holds.
    void render(const EshShape& shape, EshGdiLinecap& startCap, EshGdiLinecap& endCap, bool callout);

    // The point of the ellipse in box at the cap's set-back from p; false
    // when it cannot be found (out then stays p).
    static bool setBackEllipticalArc(CsRect<int32_t> box, const CsPoint<double>& p, bool clockwise,
                                     EshGdiLinecap& cap, CsPoint<double>& out);
    bool setBackBezier(const ChVector<CsPoint<double> >& points, double t, bool forward, EshGdiLinecap& cap,
                       CsPoint<double>& out);
    void drawArc(CsPoint<double>& current, bool newFigure, int32_t index, bool clockwise, EshGdiLinecap& startCap,
                 EshGdiLinecap& endCap, bool last);
    void drawAngleEllipse(CsPoint<double>& current, bool newFigure, int32_t index);
    void openClosedPath();

    // The direction from a to b (radians, y down).
    static double direction(const CsPoint<double>& a, const CsPoint<double>& b);
    // Values that one repetition of a command type reads.
    static uint32_t valuesPerRepetition(uint32_t type);

private:
    void walk(const EshShape& shape, EshGdiLinecap& startCap, EshGdiLinecap& endCap, bool callout);
    void setCurrentPosition(const CsPoint<double>& p);
    // Places a cap without a set-back at p, pointing along the last segment.
    void placeUnshortened(EshGdiLinecap& cap, const CsPoint<double>& p, double angle);

    EshPathRendererData m_data;
    CsRect<int32_t> m_bounds;
    MfGdiIDeviceDriver& m_driver;
    MfGdiDeviceContext* m_dc;
    MfGdiBrush* m_savedBrush;
    CsColour m_colour;
    CsRect<int32_t> m_geoRect;
    [[maybe_unused]] EshGeometryProperties& m_geometry;
    bool m_startCapDone;
    bool m_drawing;    // false while the callout counter hides sub-paths
    double m_lastAngle; // direction of the last segment drawn
    bool m_haveAngle;
};
