/*
 * Draws a shape as an extruded solid. For each shape, render first copies the geometry and reads
 * the extrusion settings into members, then walks the path commands. Curves are cut into straight
 * pieces; each piece gives a four-cornered side face for m_tree, and for a filled shape its end
 * point also joins the outline of the front face. The tree draws the sides first and the front
 * faces are painted after them. The transform, the flatness tolerance and the filled flag are
 * shared state that the walk reads, so they must be set before it starts.
 */
#include "formats/officeart/render/Esh3DRenderer.h"

#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshPathRendererData.h"
#include "formats/officeart/render/EshRenderer.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsMath.h"
#include "foundation/geometry/CsTolerance.h"

namespace {

const double kPi = 3.14159265358979323846;

template <class T>
T* cloneTable(const T* table)
{
    // A missing table becomes an empty one, so the geometry is given a table in each case.
    return table ? static_cast<T*>(table->clone()) : new T();
}

// The geometry owns the table from then on; a refused one is deleted.
void install(EshGeometryProperties& g, uint16_t id, EshPropVal* table)
{
    if (!g.setComplexProperty(id, table))
        delete table;
}

CsMatrix3D<double> translation(double x, double y, double z)
{
    // The twelve values are the images of the x, y and z axes, followed by the offset.
    return CsMatrix3D<double>(1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z);
}

// Turns about the x axis: y' = cos a y - sin a z, z' = sin a y + cos a z.
CsMatrix3D<double> turnX(double a)
{
    // A quarter turn has c = 0 and s = 1 and takes (0, 1, 0) to (0, 0, 1).
    const double c = std::cos(a), s = std::sin(a);
    return CsMatrix3D<double>(1, 0, 0, 0, c, s, 0, -s, c, 0, 0, 0);
}

// Turns about the y axis: x' = cos a x + sin a z, z' = -sin a x + cos a z.
CsMatrix3D<double> turnY(double a)
{
    // A quarter turn takes (1, 0, 0) to (0, 0, -1).
    const double c = std::cos(a), s = std::sin(a);
    return CsMatrix3D<double>(c, 0, -s, 0, 1, 0, s, 0, c, 0, 0, 0);
}

double dot(const CsPoint3D<double>& a, const CsPoint3D<double>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The distance of m from the line through p along v; 0 for a zero v.
double distanceToChord(const CsPoint<double>& m, const CsPoint<double>& p, const CsPoint<double>& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    if (length == 0)
        return 0;
    const double ux = v[0] / length, uy = v[1] / length;
    const double wx = m[0] - p[0], wy = m[1] - p[1];
    // Length of the part of w that runs along the line; what is left is the perpendicular part.
    // For p = (0, 0), v = (10, 0) and m = (3, 4), along is 3 and the distance 4.
    const double along = wx * ux + wy * uy;
    const double dx = along * ux - wx, dy = along * uy - wy;
    return std::sqrt(dx * dx + dy * dy);
}

// A piece is flat when its distance is below the tolerance or is no number.
bool flat(double distance, float tolerance)
{
    // Counting NaN and infinity as flat ends the subdivision at once for broken coordinates, which
    // halving would not improve.
    return !std::isfinite(distance) || distance < tolerance;
}

float fixedToFloat(int32_t v)
{
    return EshFixedPointUtil::toFloat(v);
}

CsPoint<double> mid(const CsPoint<double>& a, const CsPoint<double>& b)
{
    return CsPoint<double>((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
}

} // namespace

Esh3DRenderer::Esh3DRenderer(MfGdiIDeviceDriver& driver, const EshColorScheme& scheme)
    : m_driver(driver), m_scheme(scheme), m_pathData(nullptr), m_geometry(nullptr), m_filled(false), m_foreDepth(0),
      m_backDepth(0), m_viewpointX(0), m_viewpointY(0), m_viewpointZ(0), m_viewpointOriginX(0),
      m_viewpointOriginY(0), m_diffusity(0), m_skewAngle(0), m_skewAmount(0), m_facet(0), m_brightness(0),
      m_lightLevel(0), m_lightLevel2(0), m_rotationX(0), m_rotationY(0), m_light1(0, 0, 0), m_light2(0, 0, 0),
      m_extrusionColour(0u), m_tree(*this), m_primaryFaces(16), m_outline(256), m_sideFaces(0), m_warnedFaces(false)
{
}

Esh3DRenderer::~Esh3DRenderer()
{
    delete m_pathData;
    delete m_geometry;
    m_tree.clear();
    m_primaryFaces.resize(0);
}

// Accepts a shape when its angles are finite and both depths lie within MaxDepth, in either
// direction. render does not repeat the test.
bool Esh3DRenderer::canExtrude(const EshShape& shape)
{
    const EshExtrusion& e = shape.getExtrusion();
    const double fore = EshRenderer::convertUnits(1, e.isForeDepthSet() ? e.getForeDepth()
                                                                         : EshExtrusion::getDefaultForeDepth());
    const double back = EshRenderer::convertUnits(1, e.isBackDepthSet() ? e.getBackDepth()
                                                                         : EshExtrusion::getDefaultBackDepth());
    const float angles[3] = {
        fixedToFloat(e.isSkewAngleSet() ? e.getSkewAngle() : EshExtrusion::getDefaultSkewAngle()),
        fixedToFloat(e.isRotationAngleXSet() ? e.getRotationAngleX() : EshExtrusion::getDefaultRotationAngleX()),
        fixedToFloat(e.isRotationAngleYSet() ? e.getRotationAngleY() : EshExtrusion::getDefaultRotationAngleY())};
    for (float a : angles)
        if (!std::isfinite(a))
            return false;
    // A depth that is NaN fails these comparisons too and is refused.
    return std::fabs(fore) <= MaxDepth && std::fabs(back) <= MaxDepth;
}

// Prepares all that the walk needs from one shape. The geometry is a copy of its own, so the
// adjustments applied here change neither the shape nor the library.
bool Esh3DRenderer::setUp(const EshShape& shape, EshRendererContext& ctx)
{
    delete m_geometry;
    // Null before the allocation, so that the destructor does not delete the old object again if
    // new throws.
    m_geometry = nullptr;
    m_geometry = new EshGeometryProperties();
    const EshShapeProperties& props = shape.getShapeProperties();
    const int32_t type = props.getShapeType();
    // Types 0 and 100 use the path stored in the shape itself; any other number is looked up in
    // the shape library.
    if (type != 0 && type != 100)
    {
        if (!EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(type), *m_geometry))
        {
            ChLog("Encountered unimplemented Shape!\n", ChLogAreaDrawing, ChLogLevelWarning);
            return false;
        }
    }
    else
    {
        const EshPath& own = shape.getPath();
        install(*m_geometry, EshGeometryProperties::SegmentInfo,
                cloneTable(own.isCommandsSet() ? own.getCommands() : nullptr));
        install(*m_geometry, EshGeometryProperties::Guides,
                cloneTable(own.isFormulasSet() ? own.getFormulas() : nullptr));
        install(*m_geometry, EshGeometryProperties::Vertices,
                cloneTable(own.isParamsSet() ? own.getParams() : nullptr));
        if (own.isLimoXSet())
            m_geometry->setSimpleProperty(EshGeometryProperties::LimoX, uint32_t(own.getLimoX()));
        if (own.isLimoYSet())
            m_geometry->setSimpleProperty(EshGeometryProperties::LimoY, uint32_t(own.getLimoY()));
    }
    // Comes after the library copy, so that the shape's own adjust values replace the ones copied.
    // Value i goes to the id AdjustValue + i.
    for (uint16_t i = 0; i < 10; ++i)
        if (props.isAdjSet(i))
            m_geometry->setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(props.getAdj(i)));
    extractExtrusionData(shape, ctx);
    extractColorData(shape);
    // A line is never filled (its fill setting stays in the model).
    m_filled = shape.hasFillOn() && !shape.isLine();
    return true;
}

// Reads every setting from the shape or, where it is not set, from the defaults of EshExtrusion,
// and builds the transform anew so that nothing of the previous shape remains.
void Esh3DRenderer::extractExtrusionData(const EshShape& shape, EshRendererContext& ctx)
{
    const EshExtrusion& e = shape.getExtrusion();
    m_foreDepth = EshRenderer::convertUnits(1, e.isForeDepthSet() ? e.getForeDepth() : EshExtrusion::getDefaultForeDepth());
    m_backDepth = EshRenderer::convertUnits(1, e.isBackDepthSet() ? e.getBackDepth() : EshExtrusion::getDefaultBackDepth());
    m_skewAngle = fixedToFloat(e.isSkewAngleSet() ? e.getSkewAngle() : EshExtrusion::getDefaultSkewAngle());
    // Percent to fraction: 50 becomes 0.5.
    m_skewAmount = float((e.isSkewAmtSet() ? e.getSkewAmt() : EshExtrusion::getDefaultSkewAmt()) * 0.01);
    m_rotationX = CsMath::degToRad(
        fixedToFloat(e.isRotationAngleXSet() ? e.getRotationAngleX() : EshExtrusion::getDefaultRotationAngleX()));
    m_rotationY = CsMath::degToRad(
        fixedToFloat(e.isRotationAngleYSet() ? e.getRotationAngleY() : EshExtrusion::getDefaultRotationAngleY()));
    // Used as the flatness tolerance of the curves: a larger value gives fewer and coarser side
    // faces.
    m_facet = fixedToFloat(e.isFacetSet() ? e.getFacet() : EshExtrusion::getDefaultFacet()) * 8;
    m_brightness = fixedToFloat(e.isBrightnessSet() ? e.getBrightness() : EshExtrusion::getDefaultBrightness());
    m_lightLevel = fixedToFloat(e.isLightLevelSet() ? e.getLightLevel() : EshExtrusion::getDefaultLightLevel());
    m_lightLevel2 = fixedToFloat(e.isLightLevel2Set() ? e.getLightLevel2() : EshExtrusion::getDefaultLightLevel2());
    // z changes sign to match getFaceColor, which turns each normal towards negative z before
    // comparing it with the lights.
    m_light1 = CsPoint3D<double>(
        e.isLightPositionXSet() ? e.getLightPositionX() : EshExtrusion::getDefaultLightPositionX(),
        e.isLightPositionYSet() ? e.getLightPositionY() : EshExtrusion::getDefaultLightPositionY(),
        -double(e.isLightPositionZSet() ? e.getLightPositionZ() : EshExtrusion::getDefaultLightPositionZ()));
    m_light2 = CsPoint3D<double>(
        e.isLight2PositionXSet() ? e.getLight2PositionX() : EshExtrusion::getDefaultLight2PositionX(),
        e.isLight2PositionYSet() ? e.getLight2PositionY() : EshExtrusion::getDefaultLight2PositionY(),
        -double(e.isLight2PositionZSet() ? e.getLight2PositionZ() : EshExtrusion::getDefaultLight2PositionZ()));
    m_viewpointX = e.isViewpointXSet() ? e.getViewpointX() : EshExtrusion::getDefaultViewpointX();
    m_viewpointY = e.isViewpointYSet() ? e.getViewpointY() : EshExtrusion::getDefaultViewpointY();
    m_viewpointZ = e.isViewpointZSet() ? e.getViewpointZ() : EshExtrusion::getDefaultViewpointZ();
    m_viewpointOriginX =
        fixedToFloat(e.isViewpointOriginXSet() ? e.getViewpointOriginX() : EshExtrusion::getDefaultViewpointOriginX());
    m_viewpointOriginY =
        fixedToFloat(e.isViewpointOriginYSet() ? e.getViewpointOriginY() : EshExtrusion::getDefaultViewpointOriginY());
    m_diffusity = fixedToFloat(e.isDiffusitySet() ? e.getDiffusity() : EshExtrusion::getDefaultDiffusity());

    // The oblique skew: x' = x + m02 z, y' = y + m12 z.
    const float turn = 180.0f - m_skewAngle;
    // For a skew angle of -135 and an amount of 0.5 the turn is 315 degrees, m02 about 0.354 and
    // m12 about -0.354, so a point at z = 100 moves by about (35.4, -35.4).
    const double radians = CsMath::degToRad(double(turn));
    const double m02 = double(m_skewAmount) * std::cos(radians);
    const double m12 = double(m_skewAmount) * std::sin(radians);
    m_transform = CsMatrix3D<double>(1, 0, 0, 0, 1, 0, m02, m12, 1, 0, 0, 0);
    // Must follow the assignment above, since rotate multiplies onto the transform it finds.
    rotate(-m_rotationX, m_rotationY, ctx.m_anchor);
}

void Esh3DRenderer::rotate(double ax, double ay, const CsRect<int32_t>& anchor)
{
    const bool turnsX = !CsNearZero(ax);
    const bool turnsY = !CsNearZero(ay);
    // The difference is taken in 64 bits: an anchor from -2000000000 to 2000000000 is 4000000000
    // wide, too much for 32 bits, and has its centre at 0.
    const double cx = double(anchor[0] + (int64_t(anchor[2]) - anchor[0]) / 2);
    const double cy = double(anchor[1] + (int64_t(anchor[3]) - anchor[1]) / 2);
    // Without a turn the transform stays the pure skew.
    if (!turnsX && !turnsY)
        return;
    // Each product encloses the turn between two opposite shifts, so the solid turns about the
    // centre of the anchor and not about the origin. With an anchor from 0 to 200, a point at x =
    // 100 and z = 0 keeps its place.
    if (!turnsX)
        m_transform = m_transform * translation(cx, 0, 0) * turnY(ay) * translation(-cx, 0, 0);
    else if (!turnsY)
        m_transform = m_transform * translation(0, cy, 0) * turnX(ax) * translation(0, -cy, 0);
    else
        m_transform = m_transform * translation(cx, cy, 0) * turnX(ax) * turnY(ay) * translation(-cx, -cy, 0);
}

void Esh3DRenderer::extractColorData(const EshShape& shape)
{
    const EshExtrusion& e = shape.getExtrusion();
    EshColor colour;
    // The stored colour counts just when this switch is on as well; otherwise the default colour
    // is used.
    const bool useOwn = e.isUseExtrusionColorSet() ? e.getUseExtrusionColor()
                                                   : EshExtrusion::getDefaultUseExtrusionColor();
    if (useOwn && e.isColorSet())
        colour = e.getColor();
    else
        EshExtrusion::getDefaultColor(colour);
    CsColour resolved(0u);
    shape.resolveColor(resolved, colour, m_scheme, nullptr);
    m_extrusionColour = resolved;
}

// Side faces and outlines both get their points here, so the front edge of a side and the outline
// of the front face coincide.
CsPoint3D<double> Esh3DRenderer::project(const CsPoint<double>& p, double z) const
{
    return m_transform * CsPoint3D<double>(p[0], p[1], z);
}

// Shades the extrusion colour for a face with normal n. Sets red, green and blue only; the caller
// is responsible for alpha.
void Esh3DRenderer::getFaceColor(const CsPoint3D<double>& n, CsColour& out) const
{
    // The normal's sign depends on the direction in which the face was drawn. Turning it to
    // negative z gives the same shade either way: (0, 0, 1) becomes (0, 0, -1).
    const CsPoint3D<double> toward = n[2] < 0 ? n : -n;
    const double length = toward.length();
    auto cosine = [&](const CsPoint3D<double>& light) {
        const double l = light.length();
        // A zero normal or light has no direction; the test also avoids dividing by zero.
        if (CsNearZero(length) || CsNearZero(l))
            return 0.0;
        return dot(toward, light) / (length * l);
    };
    // The first light adds nothing to a face turned away from it. The second keeps its sign, and
    // (c2 + 1) / 2 below spreads it from 0 for facing away to 1 for facing it.
    const double d1 = std::max(0.0, cosine(m_light1));
    const double c2 = cosine(m_light2);
    // Example: brightness 0.25, both levels 0.5, d1 = 0.5 and c2 = 0 give 0.25 + 0.25 + 0.25 =
    // 0.75, so a channel of 200 becomes 150.
    const double f = double(m_brightness) + double(m_lightLevel) * d1 + double(m_lightLevel2) * (c2 + 1) / 2;
    const uint16_t base[3] = {m_extrusionColour.red, m_extrusionColour.green, m_extrusionColour.blue};
    uint16_t shaded[3];
    for (int i = 0; i < 3; ++i)
    {
        const double v = std::trunc(base[i] * f);
        // Written as a negation so that NaN, which fails both comparisons, is caught too. One
        // channel out of range drops the shading of all three: with f = 1.5, (200, 100, 50) stays
        // as it is because 300 is too large.
        if (!(v >= 0 && v <= 255))
        {
            // Too bright (or no number): the colour unshaded.
            out.red = m_extrusionColour.red;
            out.green = m_extrusionColour.green;
            out.blue = m_extrusionColour.blue;
            return;
        }
        shaded[i] = static_cast<uint16_t>(v);
    }
    out.red = shaded[0];
    out.green = shaded[1];
    out.blue = shaded[2];
}

// Takes ownership of brush, which may be null; the front faces are then painted with shaded solid
// brushes.
void Esh3DRenderer::render(const EshShape& shape, EshRendererContext& ctx, MfGdiBrush* brush)
{
    // Frees the brush on the early returns and on an exception.
    std::unique_ptr<MfGdiBrush> owned(brush);
    // The renderer can be used for several shapes, so the faces and the face count of the last one
    // are dropped first.
    m_tree.clear();
    m_primaryFaces.resize(0);
    m_outline.resize(0);
    m_sideFaces = 0;
    if (!setUp(shape, ctx))
        return;
    MfGdiDeviceContext& dc = *ctx.m_dc;
    // The null pen keeps the faces from being drawn with borders.
    dc.TakePen(EshGdiObjectFactory::makeNullPen(m_driver));
    // Has to wait until setUp is done, because setUp assigns a fresh transform and would wipe this
    // out.
    if (ctx.m_transformed)
        m_transform = m_transform * CsMatrix3D<double>(ctx.m_matrix);
    delete m_pathData;
    m_pathData = nullptr;
    m_pathData = new EshPathRendererData(*m_geometry, ctx);
    m_pathData->init();
    walk(ctx);
    // The sides are drawn before the front faces, which then cover whatever lies behind them.
    m_tree.render(m_driver, ctx);
    // An unfilled shape consists of its sides alone.
    if (!m_filled)
        return;
    const EshFill& fill = shape.getFill();
    const uint16_t alpha = fill.isOpacitySet() ? EshGdiObjectFactory::alphaOf(fill.getOpacity()) : 255;
    renderPrimaryFaces(dc, owned.release(), alpha);
}

// Front edge from a to b, then the back edge from b to a. The corners go round the face in order;
// listing both edges in the same direction would make the polygon cross itself.
void Esh3DRenderer::makePolygon(const CsPoint<double>& a, const CsPoint<double>& b, CsPlanarPolygon<double>& out) const
{
    out.resize(0);
    out.push_back(project(a, m_foreDepth));
    out.push_back(project(b, m_foreDepth));
    out.push_back(project(b, m_backDepth));
    out.push_back(project(a, m_backDepth));
}

void Esh3DRenderer::sideFace(const CsPoint<double>& a, const CsPoint<double>& b)
{
    // Caps the size of the tree. The points of the front outline are still collected past the cap,
    // so the front face is still drawn.
    if (m_sideFaces >= MaxSideFaces)
    {
        if (!m_warnedFaces)
        {
            // render resets the count but not this flag, so the warning comes once per renderer
            // and not once per shape.
            m_warnedFaces = true;
            ChLog("Extrusion has too many faces: the rest of the outline is not extruded\n", ChLogAreaDrawing,
                  ChLogLevelWarning);
        }
        return;
    }
    ++m_sideFaces;
    CsPlanarPolygon<double> face(4);
    makePolygon(a, b, face);
    m_tree.insert(face);
}

void Esh3DRenderer::appendOutline(const CsPoint<double>& p)
{
    // An unfilled shape has no front face and so needs no outline.
    if (m_filled)
        m_outline.push_back(project(p, m_foreDepth));
}

void Esh3DRenderer::closeOutline()
{
    // An empty outline would only add a face without points.
    if (m_filled && m_outline.m_count > 0)
        m_primaryFaces.push_back(m_outline);
    m_outline.resize(0);
}

// Turns the path commands into side faces and outlines. All commands draw their points and
// parameters from one running sequence in m_pathData, so each must read exactly what belongs to
// it, or the commands after it get the wrong values.
void Esh3DRenderer::walk(EshRendererContext& ctx)
{
    const EshBasicTablePropVal<EshPathCommand>* commands = m_pathData->getPathCommandsReference();
    if (!commands)
        return;
    EshPathRendererData& data = *m_pathData;
    // current is the pen position; first is where the open subpath began and where closing returns
    // to.
    CsPoint<double> current(0, 0), first(0, 0);
    bool started = false;
    // Records the first point of a subpath and does nothing until a close clears started. The flag
    // append is false where the point is already in the outline.
    auto start = [&](const CsPoint<double>& at, bool append) {
        if (started)
            return;
        first = at;
        if (append)
            appendOutline(at);
        started = true;
    };
    const uint32_t n = commands->size();
    for (uint32_t i = 0; i < n; ++i)
    {
        const EshPathCommand& command = (*commands)[i];
        const int32_t count = command.m_count;
        switch (command.m_type)
        {
        case EshPathCommand_lineTo:
            for (int32_t k = 0; k < count; ++k)
            {
                const CsPoint<double> p = data.getPointF8();
                start(current, true);
                appendOutline(p);
                sideFace(current, p);
                current = p;
            }
            break;
        case EshPathCommand_curveTo:
            for (int32_t k = 0; k < count; ++k)
            {
                // Separate statements fix the order of the reads, which the arguments of a single
                // call would not.
                const CsPoint<double> c1 = data.getPointF8();
                const CsPoint<double> c2 = data.getPointF8();
                const CsPoint<double> p = data.getPointF8();
                start(current, true);
                divideBezier(current, c1, c2, p, 0);
                current = p;
            }
            break;
        // Draws nothing. When no subpath is open, the next line or curve takes this position as
        // its start.
        case EshPathCommand_moveTo: current = data.getPointF8(); break;
        case EshPathCommand_close:
            // Adds the missing last side, but not a zero-length one when the pen is already back.
            // The outline needs no extra point, as the front face is closed when it is drawn.
            if (current != first)
            {
                sideFace(current, first);
                current = first;
            }
            closeOutline();
            started = false;
            break;
        case EshPathCommand_end:
            // A filled shape is closed even if its path is not; an unfilled one keeps its gap.
            // After a close the two points are equal, so nothing is added twice.
            if (m_filled && current != first)
            {
                sideFace(current, first);
                current = first;
                closeOutline();
            }
            break;
        case EshPathCommand_angleEllipseTo:
        case EshPathCommand_angleEllipse:
            for (int32_t k = 0; k < count; ++k)
            {
                const CsPoint<double> s =
                    makeAngleEllipse(ctx, current, command.m_type == EshPathCommand_angleEllipse, k);
                // The start is known only after the parameters are read; makeAngleEllipse has
                // already added it to the outline.
                start(s, false);
            }
            break;
        case EshPathCommand_arcTo:
        case EshPathCommand_arc:
        case EshPathCommand_clockwiseArcTo:
        case EshPathCommand_clockwiseArc:
            for (int32_t k = 0; k < count; ++k)
            {
                const bool clockwise = command.m_type == EshPathCommand_clockwiseArcTo ||
                                       command.m_type == EshPathCommand_clockwiseArc;
                const CsPoint<double> s = makeArc(current, clockwise);
                start(s, false);
            }
            break;
        case EshPathCommand_ellipticalQuadrantX:
        case EshPathCommand_ellipticalQuadrantY:
            for (int32_t k = 0; k < count; ++k)
            {
                const bool x = command.m_type == EshPathCommand_ellipticalQuadrantX;
                start(current, !x);
                // Successive quadrants alternate their first direction: three of the X kind run
                // true, false, true, three of the Y kind false, true, false.
                makeQuadrantArc(current, x ? k % 2 == 0 : k % 2 == 1);
            }
            break;
        case EshPathCommand_quadraticBezier:
        {
            // Pairs of a control point and an end point, raised to cubics; a
            // lone last point is a line.
            for (int32_t k = 0; k < count; k += 2)
            {
                const CsPoint<double> q = data.getPointF8();
                start(current, true);
                // count is a number of points, not of curves: 3 gives one curve and one line.
                if (k + 1 >= count)
                {
                    appendOutline(q);
                    sideFace(current, q);
                    current = q;
                    break;
                }
                const CsPoint<double> e = data.getPointF8();
                // The same curve as a cubic: its control points lie two thirds of the way from
                // each end to q. On one axis, with current 0, q 3 and e 6, they are 2 and 4.
                const CsPoint<double> c1(current[0] + 2.0 / 3.0 * (q[0] - current[0]),
                                         current[1] + 2.0 / 3.0 * (q[1] - current[1]));
                const CsPoint<double> c2(e[0] + 2.0 / 3.0 * (q[0] - e[0]), e[1] + 2.0 / 3.0 * (q[1] - e[1]));
                divideBezier(current, c1, c2, e, 0);
                current = e;
            }
            break;
        }
        case EshPathCommand_escape21:
        case EshPathCommand_escape22:
        case EshPathCommand_escape23:
        {
            // Values of their own that draw nothing.
            const uint64_t per = command.m_type == EshPathCommand_escape23 ? 6 : 2;
            // Read all the same, to keep the sequence in step. Two escape23 entries take 12
            // values; a negative count takes none, and 64 bits keep the product from overflowing.
            for (uint64_t k = 0, total = per * uint64_t(count > 0 ? count : 0); k < total; ++k)
                data.getParam();
            break;
        }
        default: break;
        }
    }
}

// Halves the curve until a piece is flat, then emits it as a straight side. The start point is not
// added here, since the piece before it or the caller has done so.
void Esh3DRenderer::divideBezier(const CsPoint<double>& p0, const CsPoint<double>& p1, const CsPoint<double>& p2,
                                 const CsPoint<double>& p3, uint32_t depth)
{
    const CsPoint<double> v(p3[0] - p0[0], p3[1] - p0[1]);
    const double d1 = distanceToChord(p1, p0, v);
    const double d2 = distanceToChord(p2, p0, v);
    // Flat means that both control points lie close to the chord. The depth limit ends the
    // recursion even with a tolerance of 0, and once the cap on sides is reached finer pieces
    // would be of no use.
    if ((flat(d1, m_facet) && flat(d2, m_facet)) || depth >= MaxSubdivisionDepth || m_sideFaces >= MaxSideFaces)
    {
        sideFace(p0, p3);
        appendOutline(p3);
        return;
    }
    // Splits at the middle parameter: p0, q1, q2, m and m, r2, r1, p3 are the two halves. On one
    // axis 0, 0, 8, 8 gives q1 = 0, q2 = 2, m = 4, r2 = 6 and r1 = 8.
    const CsPoint<double> q1 = mid(p0, p1);
    const CsPoint<double> q2((p0[0] + 2 * p1[0] + p2[0]) / 4, (p0[1] + 2 * p1[1] + p2[1]) / 4);
    const CsPoint<double> m((p0[0] + 3 * p1[0] + 3 * p2[0] + p3[0]) / 8, (p0[1] + 3 * p1[1] + 3 * p2[1] + p3[1]) / 8);
    const CsPoint<double> r2((p1[0] + 2 * p2[0] + p3[0]) / 4, (p1[1] + 2 * p2[1] + p3[1]) / 4);
    const CsPoint<double> r1 = mid(p2, p3);
    // First half first, so that the outline receives its points in path order.
    divideBezier(p0, q1, q2, m, depth + 1);
    divideBezier(m, r2, r1, p3, depth + 1);
}

// Flattens the part of an ellipse that starts at angle a and sweeps by s, both in radians, where a
// negative s runs backwards. p and q are the end points as the caller has them and are used
// unchanged.
void Esh3DRenderer::divideArc(double a, double s, const CsPoint<double>& p, const CsPoint<double>& q,
                              const CsPoint<double>& c, double rx, double ry, uint32_t depth)
{
    const double m = a + s / 2;
    const CsPoint<double> middle(c[0] + rx * std::cos(m), c[1] + ry * std::sin(m));
    const CsPoint<double> v(q[0] - p[0], q[1] - p[1]);
    // The middle of the arc stands for its bulge: a quarter circle of radius 100 lies 100 - 70.7 =
    // 29.3 from its chord there.
    const double d = distanceToChord(middle, p, v);
    if (flat(d, m_facet) || depth >= MaxSubdivisionDepth || m_sideFaces >= MaxSideFaces)
    {
        sideFace(p, q);
        appendOutline(q);
        return;
    }
    // Both halves get the same middle point, so no gap can open between their sides.
    divideArc(a, s / 2, p, middle, c, rx, ry, depth + 1);
    divideArc(m, s / 2, middle, q, c, rx, ry, depth + 1);
}

// Draws the arc of the ellipse inside a box and returns its start point, leaving current at its
// end. The box, the start and the end are read in that order.
CsPoint<double> Esh3DRenderer::makeArc(CsPoint<double>& current, bool clockwise)
{
    CsRect<int32_t> box;
    m_pathData->getBox(box);
    const CsPoint<double> s = m_pathData->getPointF8();
    const CsPoint<double> e = m_pathData->getPointF8();
    appendOutline(s);
    const int64_t w = int64_t(box[2]) - box[0], h = int64_t(box[3]) - box[1];
    const CsPoint<double> c(double(box[0] + w / 2), double(box[1] + h / 2));
    const double rx = double(w / 2), ry = double(h / 2);
    auto angleOf = [&](const CsPoint<double>& p) {
        // atan covers only the right half, so points left of the centre get half a turn added and
        // angles range from -pi/2 to 3 pi/2. A point straight above or below divides by zero,
        // which gives an infinity and the correct quarter turn.
        double a = std::atan((p[1] - c[1]) / (p[0] - c[0]));
        if (c[0] > p[0])
            a += kPi;
        return a;
    };
    const double a0 = angleOf(s);
    const double a1 = angleOf(e);
    double sweep = a1 - a0;
    // Forces the sign of the sweep to fit the direction. From 3 pi/2 to 0 the difference is -3
    // pi/2; clockwise makes that pi/2, while the other direction keeps it.
    if (clockwise)
    {
        if (sweep < 0)
            sweep += 2 * kPi;
    }
    else if (sweep > 0)
        sweep -= 2 * kPi;
    divideArc(a0, sweep, s, e, c, rx, ry, 0);
    current = e;
    return s;
}

// Draws a quarter ellipse from current to the next point. xFirst tells whether it leaves current
// horizontally or vertically, which decides the corner that serves as centre.
void Esh3DRenderer::makeQuadrantArc(CsPoint<double>& current, bool xFirst)
{
    const CsPoint<double> e = m_pathData->getPointF8();
    const double rx = std::fabs(current[0] - e[0]), ry = std::fabs(current[1] - e[1]);
    CsPoint<double> c;
    double startAngle, endAngle;
    if (xFirst)
    {
        // With y growing downwards, current (0, 0) and e (100, 100) give the centre (0, 100), the
        // start angle 3 pi/2 and the end angle 0.
        c = CsPoint<double>(current[0], e[1]);
        startAngle = current[1] < e[1] ? 3 * kPi / 2 : kPi / 2;
        endAngle = current[0] < e[0] ? 0 : kPi;
    }
    else
    {
        c = CsPoint<double>(e[0], current[1]);
        startAngle = current[0] < e[0] ? kPi : 0;
        endAngle = current[1] < e[1] ? kPi / 2 : -kPi / 2;
    }
    double sweep = endAngle - startAngle;
    // In that example the difference is -3 pi/2, the long way round; adding a full turn leaves the
    // quarter, pi/2.
    if (sweep < -kPi)
        sweep += 2 * kPi;
    divideArc(startAngle, sweep, current, e, c, rx, ry, 0);
    current = e;
}

// Reads centre, two radii, start angle and sweep, draws that part of the ellipse and moves current
// to its end. Returns the start so that walk can record it.
CsPoint<double> Esh3DRenderer::makeAngleEllipse(EshRendererContext& ctx, CsPoint<double>& current, bool connecting,
                                                int32_t k)
{
    const CsPoint<double> c = m_pathData->getPointF8();
    const double rx = ctx.resolveXDist(m_pathData->getParam());
    const double ry = ctx.resolveYDist(m_pathData->getParam());
    // Degrees in 16.16, negated because y grows downwards: 90 x 65536 becomes -90 degrees, the top
    // of the ellipse.
    const double a = CsMath::degToRad(-double(m_pathData->getParam()) / 65536);
    const double s = CsMath::degToRad(-double(m_pathData->getParam()) / 65536);
    // Both ends are cut to whole units, while the points that divideArc puts between them keep
    // their fractions.
    const CsPoint<double> start(std::trunc(c[0] + rx * std::cos(a)), std::trunc(c[1] + ry * std::sin(a)));
    appendOutline(start);
    if (connecting && k > 0)
    {
        sideFace(current, start);
        appendOutline(start);
    }
    const CsPoint<double> end(std::trunc(c[0] + rx * std::cos(a + s)), std::trunc(c[1] + ry * std::sin(a + s)));
    current = end;
    divideArc(a, s, start, end, c, rx, ry, 0);
    return start;
}

// Fills the collected front faces. A given brush is handed to the device context and serves all
// faces; without one, each face gets a solid brush.
void Esh3DRenderer::renderPrimaryFaces(MfGdiDeviceContext& dc, MfGdiBrush* brush, uint16_t alpha)
{
    if (brush)
        dc.TakeBrush(brush);
    if (dc.m_path)
        dc.m_path->Begin(dc);
    ChVector<CsPoint<double> > points(16);
    for (uint32_t f = 0; f < m_primaryFaces.m_count; ++f)
    {
        const CsPlanarPolygon<double>& face = m_primaryFaces.m_vector[f];
        CsPoint3D<double> n(1, 1, 1);
        if (EshBSPTree::hasExtent(face))
        {
            const CsPoint3D<double> plane = face.getPlane().getNormal();
            if (std::isfinite(plane[0]) && std::isfinite(plane[1]) && std::isfinite(plane[2]))
                n = plane;
        }
        CsColour colour(0u);
        // Shading applies to opaque faces only; a translucent one takes the plain extrusion colour
        // with its alpha.
        if (alpha == 255)
        {
            colour.alpha = 255;
            getFaceColor(n, colour);
        }
        else
        {
            colour = m_extrusionColour;
            colour.alpha = alpha;
        }
        if (!brush)
            dc.TakeBrush(EshGdiObjectFactory::makeSolidBrush(m_driver, colour));
        EshBSPTree::get2DPolygon(face, points);
        // Reading the first point below needs at least one.
        if (points.m_count == 0)
            continue;
        CsPoint<double> first = points.m_vector[0];
        m_driver.MoveTo(dc, first[0], first[1]);
        // The context's position is updated by hand after each driver call, to stay in step with
        // the contour.
        dc.m_currentPosition = first;
        for (uint32_t i = 1; i < points.m_count; ++i)
        {
            m_driver.LineTo(dc, points.m_vector[i][0], points.m_vector[i][1]);
            dc.m_currentPosition = points.m_vector[i];
        }
        m_driver.CloseCurrentPath(dc, true, first);
        dc.m_currentPosition = first;
    }
    if (dc.m_path && dc.m_path->IsOpen())
        dc.m_path->End(dc);
    // Comes after the loop: the contours are gathered first and then painted by this one call.
    m_driver.StrokeAndFillPath(dc, false, true);
}
