#pragma once
#include <cstdint>

#include "formats/officeart/render/EshBSPTree.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsMatrix3D.h"
#include "foundation/geometry/CsPlanarPolygon.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsPoint3D.h"
#include "foundation/geometry/CsRect.h"

class EshColorScheme;
class EshGeometryProperties;
class EshPathRendererData;
class EshRendererContext;
class EshShape;
class MfGdiBrush;
class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

// Draws one shape whose 3-D extrusion is on: every segment of the outline is
// swept into a side face between the fore and the back depth, the solid is
// turned by the extrusion's angles about the shape's centre and projected
// obliquely by the skew, the side faces are shaded from two lights and
// painted back to front, and the front face is filled last. Faces are never
// outlined.
class Esh3DRenderer : public ChAutoPointable
{
public:
    Esh3DRenderer(MfGdiIDeviceDriver& driver, const EshColorScheme& scheme);
    ~Esh3DRenderer() override;
    Esh3DRenderer(const Esh3DRenderer&) = delete;
    Esh3DRenderer& operator=(const Esh3DRenderer&) = delete;

    // Draws the shape into the context's device context. The brush (may be
    // null) belongs to the renderer from here on: the front face is filled
    // with it, or it is deleted when the shape is not filled. Geometry errors
    // (CsException 1005, 7007) pass on with everything made here released.
    void render(const EshShape& shape, EshRendererContext& ctx, MfGdiBrush* brush);

    // Whether the shape's extrusion can be drawn at all: finite angles and
    // depths within MaxDepth units. Otherwise it is drawn flat.
    static bool canExtrude(const EshShape& shape);

    // The shade of a face with normal n: the extrusion colour times the
    // lighting factor; the colour unshaded when a component would pass 255.
    // The alpha of out is left as the caller set it.
    void getFaceColor(const CsPoint3D<double>& n, CsColour& out) const;

    bool setUp(const EshShape& shape, EshRendererContext& ctx);
    void rotate(double ax, double ay, const CsRect<int32_t>& anchor);
    // The point p at depth z through the transform.
    CsPoint3D<double> project(const CsPoint<double>& p, double z) const;

    const CsMatrix3D<double>& getTransform() const { return m_transform; }
    int32_t getForeDepth() const { return m_foreDepth; }
    int32_t getBackDepth() const { return m_backDepth; }
    float getSkewAngle() const { return m_skewAngle; }
    float getSkewAmount() const { return m_skewAmount; }
    double getRotationX() const { return m_rotationX; }
    double getRotationY() const { return m_rotationY; }
    float getFacetTolerance() const { return m_facet; }
    const CsColour& getExtrusionColour() const { return m_extrusionColour; }
    bool isFilled() const { return m_filled; }
    const EshBSPTree& getTree() const { return m_tree; }
    uint32_t getSideFaceCount() const { return m_sideFaces; }
    const ChVector<CsPlanarPolygon<double> >& getPrimaryFaces() const { return m_primaryFaces; }

    // Side faces made for one shape at most; further segments are not
    // extruded and curves no longer subdivided.
    enum : uint32_t { MaxSideFaces = 20000, MaxSubdivisionDepth = 8 };
    // Depths beyond this many units are not extruded.
    static constexpr double MaxDepth = 1e7;

private:
    void extractExtrusionData(const EshShape& shape, EshRendererContext& ctx);
    void extractColorData(const EshShape& shape);
    void walk(EshRendererContext& ctx);
    void sideFace(const CsPoint<double>& a, const CsPoint<double>& b);
    void makePolygon(const CsPoint<double>& a, const CsPoint<double>& b, CsPlanarPolygon<double>& out) const;
    void appendOutline(const CsPoint<double>& p);
    void closeOutline();
    void divideBezier(const CsPoint<double>& p0, const CsPoint<double>& p1, const CsPoint<double>& p2,
                      const CsPoint<double>& p3, uint32_t depth);
    void divideArc(double a, double s, const CsPoint<double>& p, const CsPoint<double>& q, const CsPoint<double>& c,
                   double rx, double ry, uint32_t depth);
    CsPoint<double> makeArc(CsPoint<double>& current, bool clockwise);
    void makeQuadrantArc(CsPoint<double>& current, bool xFirst);
    CsPoint<double> makeAngleEllipse(EshRendererContext& ctx, CsPoint<double>& current, bool connecting, int32_t k);
    void renderPrimaryFaces(MfGdiDeviceContext& dc, MfGdiBrush* brush, uint16_t alpha);

    MfGdiIDeviceDriver& m_driver;
    const EshColorScheme& m_scheme;
    EshPathRendererData* m_pathData;
    EshGeometryProperties* m_geometry;
    bool m_filled;
    int32_t m_foreDepth;
    int32_t m_backDepth;
    int32_t m_viewpointX, m_viewpointY, m_viewpointZ;
    float m_viewpointOriginX, m_viewpointOriginY;
    float m_diffusity;
    float m_skewAngle;
    float m_skewAmount;
    float m_facet;
    float m_brightness;
    float m_lightLevel;
    float m_lightLevel2;
    double m_rotationX;
    double m_rotationY;
    CsPoint3D<double> m_light1;
    CsPoint3D<double> m_light2;
    CsColour m_extrusionColour;
    CsMatrix3D<double> m_transform;
    EshBSPTree m_tree;
    ChVector<CsPlanarPolygon<double> > m_primaryFaces;
    CsPlanarPolygon<double> m_outline;
    uint32_t m_sideFaces;
    bool m_warnedFaces;
};
