// One shape in its passes: shadow, fill, outline (one pass per component of
// a compound line), arrowheads; picture frames with their border.
#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/Esh3DRenderer.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRenderer.h"
#include "formats/officeart/render/EshShadowHandler.h"
#include "formats/officeart/render/EshShapeRenderer.h"
#include "formats/officeart/render/EshStrokeHandler.h"
#include "foundation/base/ChLog.h"
#include "foundation/geometry/CsOrientedBounds.h"

namespace {

// Host colours for a renderer without a host scheme: opaque black.
class BlackScheme : public EshHostColorScheme
{
public:
    // Ignores the index: whatever scheme colour is asked for, the answer is the same black. The
    // pointer refers to a member, so it is good only as long as this scheme object lives.
    const CsColour* getSchemeColor(uint16_t) const override { return &m_black; }
    // Returns a new object the caller has to own. Instances do not differ in state, so a fresh one
    // serves as a copy.
    EshHostColorScheme* clone() const override { return new BlackScheme(); }

private:
    CsColour m_black{0u};
};

// The device context's world transform, pen and brush, put back when the
// shape is done or fails.
class DeviceState
{
public:
    // Copies the world matrix by value and clones the pen and brush, because drawShape replaces
    // the selected ones as it goes. A context with no pen or brush is remembered as null.
    explicit DeviceState(MfGdiDeviceContext& dc)
        : m_dc(dc), m_world(dc.m_transform.m_world), m_pen(dc.m_pen ? dc.m_pen->clone() : nullptr),
          m_brush(dc.m_brush ? dc.m_brush->clone() : nullptr)
    {
    }
    ~DeviceState()
    {
        // Runs on normal return and on an exception alike, so the next shape starts from the
        // transform, pen and brush this one found.
        m_dc.m_transform.SetWorldTransform(m_world);
        // The clone is handed over to the context, which is why the destructor deletes nothing. If
        // no pen was selected at the start, the last one the shape selected stays.
        if (m_pen)
            m_dc.TakePen(m_pen);
        if (m_brush)
            m_dc.TakeBrush(m_brush);
    }
    // A copy would hand the same pen and brush clones to the context twice.
    DeviceState(const DeviceState&) = delete;
    DeviceState& operator=(const DeviceState&) = delete;

private:
    MfGdiDeviceContext& m_dc;
    CsMatrix2D<double> m_world;
    MfGdiPen* m_pen;
    MfGdiBrush* m_brush;
};

} // namespace

// Returns the renderer's own scheme if it has one, else a fallback built on first use and kept in
// m_fallbackScheme. Because the fallback is a member, the reference stays good after the call and
// later shapes use the same object.
const EshColorScheme& EshRenderer::schemeForDrawing()
{
    if (m_colorScheme)
        return *m_colorScheme;
    if (!m_fallbackScheme)
    {
        m_fallbackScheme = new EshColorScheme();
        m_fallbackScheme->takeSystemScheme(new EshSystemColorScheme());
        // The BlackScheme is a temporary that ends with this statement.
        m_fallbackScheme->setHostScheme(BlackScheme());
    }
    // The flag keeps a drawing with many shapes from logging the same warning for each of them.
    if (!m_warnedScheme)
    {
        m_warnedScheme = true;
        ChLog("Drawing without a colour scheme: scheme colours are black\n", ChLogAreaDrawing, ChLogLevelWarning);
    }
    return *m_fallbackScheme;
}

// Combines the shape's skew with the world transform. A point p ends at o + d + S(p − o), where S
// is the 2×2 matrix, o the skew's origin and d its offset. The matrix entries are stored as
// 65536ths: a ScaleXX of 32768 is 0.5, so a point 100 to the right of the origin ends 50 to the
// right of it, plus the offset.
void EshRenderer::transform(EshRendererContext& ctx, const EshSkew& skew)
{
    if (!(skew.isOnSet() ? skew.getOn() : EshSkew::getDefaultOn()))
        return;
    const CsPoint<double> c = ctx.getCenter();
    const double xx = (skew.isScaleXXSet() ? skew.getScaleXX() : EshSkew::getDefaultScaleXX()) / 65536.0;
    const double xy = (skew.isScaleXYSet() ? skew.getScaleXY() : EshSkew::getDefaultScaleXY()) / 65536.0;
    const double yx = (skew.isScaleYXSet() ? skew.getScaleYX() : EshSkew::getDefaultScaleYX()) / 65536.0;
    const double yy = (skew.isScaleYYSet() ? skew.getScaleYY() : EshSkew::getDefaultScaleYY()) / 65536.0;
    const double originX = (skew.isOriginXSet() ? skew.getOriginX() : EshSkew::getDefaultOriginX()) / 65536.0;
    const double originY = (skew.isOriginYSet() ? skew.getOriginY() : EshSkew::getDefaultOriginY()) / 65536.0;
    const double dx = convertUnits(1, skew.isOffsetXSet() ? skew.getOffsetX() : EshSkew::getDefaultOffsetX());
    const double dy = convertUnits(1, skew.isOffsetYSet() ? skew.getOffsetY() : EshSkew::getDefaultOffsetY());
    // The origin is a share of the anchor's size, counted from the centre. With an anchor from 100
    // to 300, a centre of 200 and an OriginX of −32768 (−0.5), ox is 200 − 100 = 100, the left
    // edge. Widening to double before subtracting keeps extreme anchors from overflowing.
    const double ox = std::trunc(c[0] + originX * (double(ctx.m_anchor[2]) - ctx.m_anchor[0]));
    const double oy = std::trunc(c[1] + originY * (double(ctx.m_anchor[3]) - ctx.m_anchor[1]));
    // The right-hand factor acts first: it moves the origin to zero, then the matrix scales and
    // skews and moves the result back with the offset added.
    const CsMatrix2D<double> m = CsMatrix2D<double>(xx, yx, xy, yy, ox + dx, oy + dy) *
                                 CsMatrix2D<double>::translationMatrix(-ox, -oy);
    ctx.m_dc->m_transform.ModifyWorldTransform(m, MfGdiTransform::MWT_RIGHTMULTIPLY);
}

// Draws the shape in the context on top of m_contexts, which must have been pushed before. False
// means the shape is hidden or has no space to be drawn in; true does not prove that anything
// reached the device.
bool EshRenderer::render(EshShape& shape, const EshChildrenIteratorCreator&)
{
    EshRendererContext& ctx = *m_contexts.top();
    const EshShapeProperties& properties = shape.getShapeProperties();
    if ((properties.isHiddenSet() && properties.getHidden()) || !ctx.m_visible)
        return false;

    CsOrientedBounds<int32_t, double> bounds;
    properties.getBounds(bounds);
    const CsRect<int32_t>& r = bounds.m_rect;
    // An all-zero rectangle without rotation or flips counts as no bounds at all: the shape takes
    // the anchor inherited from its parent, which is merely marked as placed.
    if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0 && !properties.isRotationSet() &&
        !bounds.m_flipHorizontal && !bounds.m_flipVertical)
        ctx.useParentAnchor();
    else
    {
        // The parent's space matters only while the anchor is still to be placed. An anchor placed
        // earlier is not mapped through it again, so the check is passed over.
        if (!ctx.m_anchorSet && !drawable(ctx, true))
            return false;
        // Called even for an anchor already placed, since it also applies the rotation and flips
        // of the bounds.
        ctx.setAnchor(bounds);
    }
    // Tested after the anchor is placed, so the context holds the shape's position even when there
    // is nothing to draw with.
    if (!ctx.m_dc || !m_driver || !m_shapeRenderer)
        return true;
    // Must exist before drawShape touches the device context; its destructor covers all of that
    // method's returns.
    DeviceState state(*ctx.m_dc);
    return drawShape(shape, ctx);
}

// Settles the coordinate space and brush first, then the transform, then draws from back to front:
// shadow, fill, outline, arrowheads. Extruded solids and pictures leave early. The result is false
// only if the coordinate space has no extent.
bool EshRenderer::drawShape(EshShape& shape, EshRendererContext& ctx)
{
    const EshShapeProperties& properties = shape.getShapeProperties();
    CsOrientedBounds<int32_t, double> box;
    // Taken before the shape's own coordinate edges are applied below, so the brush is given the
    // corners of the space the context came in with.
    ctx.getBoundingBox(box);
    // Edges are overridden one by one, and an edge the shape does not set keeps the context's
    // value. The rectangle is ordered left, top, right, bottom.
    if (properties.isCoordTopSet())
        ctx.m_coord[1] = properties.getCoordTop();
    if (properties.isCoordBottomSet())
        ctx.m_coord[3] = properties.getCoordBottom();
    if (properties.isCoordLeftSet())
        ctx.m_coord[0] = properties.getCoordLeft();
    if (properties.isCoordRightSet())
        ctx.m_coord[2] = properties.getCoordRight();
    // A shape with a path of its own and an empty coordinate space (geoRight
    // and geoBottom 0, as LibreOffice writes its shapes, their vertices in
    // its own units) takes the empty extents from the path's bounds: outline
    // and text then fill the shape's box, as LibreOffice draws them.
    CsRect<int32_t> pathBox;
    if (!ctx.hasDrawableCoord() && EshShapeRenderer::ownPathBounds(shape, ctx, pathBox))
    {
        // The axes are treated separately: a space 0 wide and 21600 tall takes left and right from
        // the path but keeps its own top and bottom.
        if (ctx.m_coord[0] == ctx.m_coord[2])
        {
            ctx.m_coord[0] = pathBox[0];
            ctx.m_coord[2] = pathBox[2];
        }
        if (ctx.m_coord[1] == ctx.m_coord[3])
        {
            ctx.m_coord[1] = pathBox[1];
            ctx.m_coord[3] = pathBox[3];
        }
    }
    // Needed even after the step above, as the path may be missing or have no extent itself.
    if (!drawable(ctx, false))
        return false;

    MfGdiIDeviceDriver& driver = *m_driver;
    MfGdiDeviceContext& dc = *ctx.m_dc;
    const EshColorScheme& scheme = schemeForDrawing();
    // A line is never filled; the model keeps its fill setting.
    const bool line = shape.isLine();
    // A local copy, so that nothing done with it while the brush is made can change m_viewBounds.
    CsRect<int32_t> view = m_viewBounds;
    std::unique_ptr<MfGdiBrush> fillBrush(line ? EshGdiObjectFactory::makeNullBrush(driver)
                                               : EshGdiObjectFactory::makeBrush(driver, shape.getFill(),
                                                                                m_backgroundFill, shape, scheme,
                                                                                m_provider, ctx, box, view));
    // The branches below dereference fillBrush without a test, so a failed brush is replaced by
    // the null brush.
    if (!fillBrush)
        fillBrush.reset(EshGdiObjectFactory::makeNullBrush(driver));
    // Has to come before any drawing: word art resolves its text colour through this pointer.
    m_shapeRenderer->setColorScheme(&scheme);

    // An extruded solid is drawn whole by the 3-D renderer: no shadow, skew,
    // outline or arrowheads of its own.
    const EshExtrusion& extrusion = shape.getExtrusion();
    if ((extrusion.isOnSet() ? extrusion.getOn() : EshExtrusion::getDefaultOn()) &&
        (shape.hasStrokeOn() || shape.hasFillOn()) && !shape.isWordArt() && !shape.isPictureFrame() &&
        !shape.isHostControl())
    {
        if (Esh3DRenderer::canExtrude(shape))
        {
            // For a fill type other than 0 the brush is released, so this method no longer deletes
            // it. For type 0 the solid gets null and fillBrush frees its brush on return.
            MfGdiBrush* brush = shape.getFill().getTheFillType() != 0 ? fillBrush.release() : nullptr;
            std::unique_ptr<Esh3DRenderer> solid(new Esh3DRenderer(driver, scheme));
            solid->render(shape, ctx, brush);
            return true;
        }
        ChLog("Extrusion out of range: the shape is drawn flat\n", ChLogAreaDrawing, ChLogLevelWarning);
    }

    // This replaces the world transform while the skew below is combined with it; in the other
    // order the skew would be lost.
    if (ctx.m_transformed)
        dc.m_transform.SetWorldTransform(ctx.m_matrix);
    transform(ctx, shape.getSkew());

    const EshStroke& stroke = shape.getStroke();
    const bool strokeOn = shape.hasStrokeOn();
    const bool fillOn = !line && shape.hasFillOn();
    const bool shadowOn = shape.hasShadowOn();
    const int32_t lineStyle = stroke.isLineStyleSet() ? stroke.getLineStyle() : EshStroke::getDefaultLineStyle();
    const int32_t startArrow = stroke.isStartArrowSet() ? stroke.getStartArrow() : EshStroke::getDefaultStartArrow();
    const int32_t endArrow = stroke.isEndArrowSet() ? stroke.getEndArrow() : EshStroke::getDefaultEndArrow();
    const int32_t lineWidth =
        convertUnits(stroke.isUnitSet() ? stroke.getUnit() : EshStroke::getDefaultUnit(),
                     stroke.isWeightSet() ? stroke.getWeight() : EshStroke::getDefaultWeight());
    // One arrowhead is enough to set this, and then both caps are made, an end without an
    // arrowhead getting one of kind 0. Code under this flag can therefore use both.
    const bool arrows = strokeOn && (startArrow != 0 || endArrow != 0);

    std::unique_ptr<EshGdiLinecap> startCap, endCap;
    if (arrows)
    {
        startCap.reset(EshGdiObjectFactory::makeLinecap(
            startArrow, stroke.isStartArrowWidthSet() ? stroke.getStartArrowWidth() : EshStroke::getDefaultStartArrowWidth(),
            stroke.isStartArrowLengthSet() ? stroke.getStartArrowLength() : EshStroke::getDefaultStartArrowLength(),
            lineWidth));
        endCap.reset(EshGdiObjectFactory::makeLinecap(
            endArrow, stroke.isEndArrowWidthSet() ? stroke.getEndArrowWidth() : EshStroke::getDefaultEndArrowWidth(),
            stroke.isEndArrowLengthSet() ? stroke.getEndArrowLength() : EshStroke::getDefaultEndArrowLength(),
            lineWidth));
    }

    const bool picture = shape.isPictureFrame() || shape.isHostControl();
    if (shadowOn && !picture)
    {
        EshShadowHandler shadow(shape, driver, scheme);
        shadow.init();
        shadow.setStrokeAndFill(strokeOn, fillOn);
        shadow.setArrowheads(arrows);
        shadow.setLineStyle(lineStyle);
        while (shadow.hasMore())
        {
            // A pass changes the world transform and does not put it back. Without this copy the
            // second pass would start from the first one's offset.
            const MfGdiTransform saved = dc.m_transform;
            // The child context takes over this shape's anchor and coordinate space as they are,
            // so the shadow covers the same box and differs only by the pass's transform.
            std::unique_ptr<EshRendererContext> pass(new EshRendererContext(true));
            pass->setParent(ctx);
            pass->useParentAnchor();
            pass->useParentCoord();
            // The release follows the push, so the unique_ptr still frees the context if the push
            // throws.
            m_contexts.push(pass.get());
            EshRendererContext* top = pass.release();
            shadow.render(*m_shapeRenderer, *top, startCap.get(), endCap.get());
            // Balances the push above; otherwise the next shape would find the shadow's context on
            // top.
            teardownCoordContext();
            dc.m_transform = saved;
        }
    }

    // Comes after the shadow because the shadow passes use these same two caps and leave them in
    // the shadow's colour.
    if (arrows)
    {
        CsColour c(0u);
        EshColor colour;
        if (stroke.isColorSet())
            colour = stroke.getColor();
        else
            EshStroke::getDefaultColor(colour);
        shape.resolveColor(c, colour, scheme, nullptr);
        if (stroke.isOpacitySet())
            c.alpha = EshGdiObjectFactory::alphaOf(stroke.getOpacity());
        startCap->setColour(c);
        endCap->setColour(c);
    }

    EshGdiLinecap& none = *m_defaultLinecap;
    if (picture)
    {
        dc.SetBrush(*fillBrush);
        m_shapeRenderer->render(shape, ctx, none, none, false);
        // The null brush keeps the border rectangle from painting over the picture just drawn.
        dc.SetBrush(*m_nullBrush);
        if (strokeOn && !shape.isHostControl())
        {
            EshShape border;
            border.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
            border.getStroke().setOn(true);
            // Moves the border out by half its width so that it surrounds the picture instead of
            // covering its rim. With a width of 6, an anchor from 100 to 200 becomes 97 to 203,
            // and a line centred on 97 reaches from 94 to 100. The halving rounds down: a width of
            // 1 moves nothing.
            const int32_t grow = lineWidth / 2;
            ctx.m_anchor = CsRect<int32_t>(ctx.m_anchor[0] - grow, ctx.m_anchor[1] - grow, ctx.m_anchor[2] + grow,
                                           ctx.m_anchor[3] + grow);
            if (lineStyle == 0)
            {
                dc.TakePen(EshGdiObjectFactory::makePen(driver, stroke, shape, scheme, 1.0));
                m_shapeRenderer->render(border, ctx, none, none, false);
            }
            else
            {
                dc.SetBrush(*m_nullBrush);
                EshStrokeHandler strokes(shape, driver, scheme);
                while (strokes.hasMore())
                {
                    strokes.setUp(ctx);
                    m_shapeRenderer->render(border, ctx, none, none, false);
                }
            }
        }
        return true;
    }

    const bool compound = lineStyle != 0 && strokeOn;
    if (!compound)
    {
        std::unique_ptr<MfGdiPen> pen(EshGdiObjectFactory::makePen(driver, stroke, shape, scheme, 1.0));
        // Without arrowheads a single call can fill and outline at once.
        if (!arrows)
        {
            dc.SetBrush(*fillBrush);
            dc.SetPen(*pen);
            m_shapeRenderer->render(shape, ctx, none, none, false);
            return true;
        }
        // Filled first and with plain caps: the arrowheads' caps may shorten the path, which
        // should affect the line but not the filled area.
        if (fillOn)
        {
            dc.SetBrush(*fillBrush);
            dc.SetPen(*m_nullPen);
            m_shapeRenderer->render(shape, ctx, none, none, false);
        }
        dc.SetBrush(*m_nullBrush);
        dc.SetPen(*pen);
        // Drawing with the caps also records where the ends lie, so renderSelf has to come after
        // it.
        m_shapeRenderer->render(shape, ctx, *startCap, *endCap, false);
        startCap->renderSelf(driver, dc);
        endCap->renderSelf(driver, dc);
        return true;
    }
    if (arrows)
        dc.SetPen(*m_nullPen);
    if (fillOn)
    {
        dc.SetBrush(*fillBrush);
        dc.SetPen(*m_nullPen);
        m_shapeRenderer->render(shape, ctx, none, none, false);
    }
    dc.SetBrush(*m_nullBrush);
    ChPair<CsPoint<double>, double> start, end;
    // With null pen and null brush this call is made for its side effect: it leaves the
    // arrowheads' placement for the undivided line in the caps. The component lines below may be
    // shifted sideways and overwrite it, so it is saved here.
    if (arrows)
    {
        m_shapeRenderer->render(shape, ctx, *startCap, *endCap, false);
        start = startCap->getPlacement();
        end = endCap->getPlacement();
    }
    EshStrokeHandler strokes(shape, driver, scheme);
    while (strokes.hasMore())
    {
        strokes.setUp(ctx);
        m_shapeRenderer->render(shape, ctx, arrows ? *startCap : none, arrows ? *endCap : none, false);
    }
    if (arrows)
    {
        // Puts back the saved placement, so one arrowhead per end sits on the middle of the
        // compound line and not on its last component.
        startCap->setPlacement(start.first, start.second);
        endCap->setPlacement(end.first, end.second);
        startCap->renderSelf(driver, dc);
        endCap->renderSelf(driver, dc);
    }
    return true;
}
