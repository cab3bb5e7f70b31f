/*
 * Paints a shadow by drawing the shape again in the shadow's colour under a changed world
 * transform, one pass per call of render. The shadow type selects a setUp method, which resolves
 * the colour, alters the transform and advances the flags that hasMore reads. The caller first
 * runs init and the setters, then calls render while hasMore holds. Nothing here restores the
 * transform, so the caller must do that after each pass. The arrowhead caps belong to the caller
 * too and come back with the shadow's colour and placement.
 */
#include "formats/officeart/render/EshShadowHandler.h"

#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRenderer.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/EshShapeRenderer.h"
#include "formats/officeart/render/EshStrokeHandler.h"
#include "foundation/base/CsMath.h"

// Yields the value set on the shadow or else its default. It relies on the three accessors sharing
// one name; the shadow type's default is named differently, so the constructor spells it out.
#define SHADOW_VALUE(name) (m_shadow.is##name##Set() ? m_shadow.get##name() : EshShadow::getDefault##name())

// Shape, shadow, driver and scheme are kept as references and must outlive the handler. The null
// pen, null brush and default cap stay null until init.
EshShadowHandler::EshShadowHandler(const EshShape& shape, MfGdiIDeviceDriver& driver, const EshColorScheme& scheme)
    : m_done(false), m_secondOffsetDone(false), m_shape(shape), m_shadow(shape.getShadow()),
      m_type(shape.getShadow().isShadowTypeSet() ? shape.getShadow().getShadowType() : EshShadow::getDefaultType()),
      m_driver(driver), m_scheme(scheme), m_fill(false), m_stroke(false), m_arrowheads(false), m_lineStyle(0),
      m_nullPen(nullptr), m_nullBrush(nullptr), m_defaultLinecap(nullptr), m_passes(0), m_skipPass(false)
{
}

EshShadowHandler::~EshShadowHandler()
{
    delete m_nullPen;
    delete m_nullBrush;
    delete m_defaultLinecap;
}

// Must run before render, which dereferences all three objects. The tests let it be called again
// without leaking the first set.
void EshShadowHandler::init()
{
    if (!m_nullPen)
        m_nullPen = EshGdiObjectFactory::makeNullPen(m_driver);
    if (!m_nullBrush)
        m_nullBrush = EshGdiObjectFactory::makeNullBrush(m_driver);
    if (!m_defaultLinecap)
        m_defaultLinecap = EshGdiObjectFactory::makeLinecap(0, 1, 1, 10);
}

// Types 0 and 2 finish after one pass, types 1 and 5 after two. The pass counter ends the loop
// even if no setUp method has set m_done.
bool EshShadowHandler::hasMore() const
{
    const bool known = m_type == 0 || m_type == 1 || m_type == 2 || m_type == 5;
    return known && !m_done && m_passes < MaxPasses;
}

// Resolves the first or second shadow colour, or its default. With alphaFirst the opacity is in
// place before resolveColor runs, which may then use or replace it; otherwise it overwrites
// whatever alpha resolveColor left.
CsColour EshShadowHandler::resolve(bool second, bool alphaFirst) const
{
    CsColour c(0u);
    EshColor colour;
    if (second)
    {
        if (m_shadow.isColor2Set())
            colour = m_shadow.getColor2();
        else
            EshShadow::getDefaultColor2(colour);
    }
    else if (m_shadow.isColorSet())
        colour = m_shadow.getColor();
    else
        EshShadow::getDefaultColor(colour);
    const uint16_t alpha = EshGdiObjectFactory::alphaOf(SHADOW_VALUE(Opacity));
    if (alphaFirst)
        c.alpha = alpha;
    m_shape.resolveColor(c, colour, m_scheme, nullptr);
    if (!alphaFirst)
        c.alpha = alpha;
    return c;
}

// Each call moves the handler on by a pass. For types 1 and 5 the second colour comes first, so
// the shadow in the main colour is painted over it.
CsColour EshShadowHandler::setUp(EshRendererContext& ctx)
{
    switch (m_type)
    {
    case 0: return setUpFirstOffset(ctx);
    case 1:
    case 5: return m_secondOffsetDone ? setUpFirstOffset(ctx) : setUpSecondOffset(ctx);
    case 2: return setUpRichTransform(ctx);
    default: return CsColour(0u);
    }
}

CsColour EshShadowHandler::setUpFirstOffset(EshRendererContext& ctx)
{
    const CsColour c = resolve(false, false);
    const double dx = EshRenderer::convertUnits(1, SHADOW_VALUE(OffsetX));
    const double dy = EshRenderer::convertUnits(1, SHADOW_VALUE(OffsetY));
    ctx.m_dc->m_transform.ModifyWorldTransform(CsMatrix2D<double>::translationMatrix(dx, dy),
                                               MfGdiTransform::MWT_RIGHTMULTIPLY);
    m_done = true;
    return c;
}

// Type 1 has a second offset of its own, while type 5 mirrors the first: an offset of (2, 3) gives
// (−2, −3) here and (2, 3) in the next pass, so the copies lie on opposite sides of the shape.
CsColour EshShadowHandler::setUpSecondOffset(EshRendererContext& ctx)
{
    const CsColour c = resolve(true, true);
    int32_t ox = 0, oy = 0;
    if (m_type == 1)
    {
        ox = SHADOW_VALUE(Offset2X);
        oy = SHADOW_VALUE(Offset2Y);
    }
    else if (m_type == 5)
    {
        ox = -SHADOW_VALUE(OffsetX);
        oy = -SHADOW_VALUE(OffsetY);
    }
    ctx.m_dc->m_transform.ModifyWorldTransform(
        CsMatrix2D<double>::translationMatrix(EshRenderer::convertUnits(1, ox), EshRenderer::convertUnits(1, oy)),
        MfGdiTransform::MWT_RIGHTMULTIPLY);
    // Leaves m_done unset, so hasMore allows another pass and setUp then picks the first offset.
    m_secondOffsetDone = true;
    return c;
}

CsColour EshShadowHandler::setUpRichTransform(EshRendererContext& ctx)
{
    const CsColour c = resolve(true, false);
    // Set before the singular case is tested, so a skipped shadow still ends the caller's loop.
    m_done = true;
    const double xx = SHADOW_VALUE(ScaleXX) / 65536.0, xy = SHADOW_VALUE(ScaleXY) / 65536.0;
    const double yx = SHADOW_VALUE(ScaleYX) / 65536.0, yy = SHADOW_VALUE(ScaleYY) / 65536.0;
    const int32_t originX = SHADOW_VALUE(OriginX), originY = SHADOW_VALUE(OriginY);
    const double dx = EshRenderer::convertUnits(1, SHADOW_VALUE(OffsetX));
    const double dy = EshRenderer::convertUnits(1, SHADOW_VALUE(OffsetY));
    const int32_t perspX = SHADOW_VALUE(PerspectiveX), perspY = SHADOW_VALUE(PerspectiveY);
    const float weight = static_cast<float>(SHADOW_VALUE(Weight));
    // An additional scale for the axis. A perspective of −128 with a weight of 100 gives 128 /
    // 65536 × 100 × 5.12 = 1.0, and −256 gives 2.0. Zero means no perspective and is taken as 1,
    // since the formula would flatten the axis to nothing.
    const double px = perspX == 0 ? 1.0 : double(float(perspX) * (-1.0f / 65536.0f) * weight) * 5.12;
    const double py = perspY == 0 ? 1.0 : double(float(perspY) * (-1.0f / 65536.0f) * weight) * 5.12;
    const double r = ctx.m_rotation;
    const CsRect<int32_t>& a = ctx.m_anchor;
    // Picks the anchor corner that stays in place. With no rotation and zero origins it is the
    // bottom left one; a rotation of 120 degrees meets both ranges and gives the top right one.
    const double qx = ((r > 0 && r < 180) || originX > 0) ? a[2] : a[0];
    const double qy = ((r > 90 && r < 270) || originY < 0) ? a[1] : a[3];
    // The corner is taken through the current world transform, because the new map is worked out
    // for points that have already passed through it.
    const CsPoint<double> anchor = ctx.m_dc->m_transform.m_world * CsPoint<double>(qx, qy);
    // L × P, then p ↦ a + d + LP (p − a).
    const double m00 = xx * px, m01 = xy * py, m10 = yx * px, m11 = yy * py;
    const double det = m00 * m11 - m01 * m10;
    if (!CsMath::isFinite(det) || det == 0 || !CsMath::isFinite(m00) || !CsMath::isFinite(m01) ||
        !CsMath::isFinite(m10) || !CsMath::isFinite(m11))
    {
        // A singular map would leave the shape's own transform: no shadow.
        m_skipPass = true;
        return c;
    }
    // Chosen so that the corner lands on itself plus the offset. With a scale of 0.5, no skew, a
    // corner at x = 200 and dx = 4, tx is 200 + 4 − 100 = 104, and 0.5 × 200 + 104 = 204.
    const double tx = anchor[0] + dx - (m00 * anchor[0] + m01 * anchor[1]);
    const double ty = anchor[1] + dy - (m10 * anchor[0] + m11 * anchor[1]);
    ctx.m_dc->m_transform.ModifyWorldTransform(CsMatrix2D<double>(m00, m10, m01, m11, tx, ty),
                                               MfGdiTransform::MWT_RIGHTMULTIPLY);
    return c;
}

// A null cap means no arrowhead and is replaced by the default cap from init. The final argument
// marks the shadow's drawing; the shape's own passes give false there.
void EshShadowHandler::renderShape(EshShapeRenderer& renderer, EshRendererContext& ctx, EshGdiLinecap* startCap,
                                   EshGdiLinecap* endCap)
{
    renderer.render(m_shape, ctx, startCap ? *startCap : *m_defaultLinecap, endCap ? *endCap : *m_defaultLinecap,
                    true);
}

void EshShadowHandler::render(EshShapeRenderer& renderer, EshRendererContext& ctx, EshGdiLinecap* startCap,
                              EshGdiLinecap* endCap)
{
    if (!hasMore())
        return;
    // Counted before the set-up, so a pass that draws nothing still uses up its turn.
    ++m_passes;
    const CsColour c = setUp(ctx);
    if (m_skipPass)
        return;
    MfGdiDeviceContext& dc = *ctx.m_dc;
    std::unique_ptr<MfGdiBrush> brush(EshGdiObjectFactory::makeSolidBrush(m_driver, c));
    const bool compound = m_lineStyle != 0 && m_stroke;
    const bool arrows = m_arrowheads && startCap && endCap;
    if (!compound)
    {
        std::unique_ptr<MfGdiPen> pen(
            EshGdiObjectFactory::makePen(m_driver, m_shape.getStroke(), m_shape, c, m_scheme, 1.0));
        if (!arrows)
        {
            dc.SetPen(*pen);
            dc.SetBrush(m_fill ? *brush : *m_nullBrush);
            renderShape(renderer, ctx, nullptr, nullptr);
            return;
        }
        // With arrowheads the fill is a draw of its own with plain caps, so that shortening the
        // line for them does not cut into the filled area.
        if (m_fill)
        {
            dc.SetBrush(*brush);
            dc.SetPen(*m_nullPen);
            renderShape(renderer, ctx, nullptr, nullptr);
        }
        dc.SetBrush(*m_nullBrush);
        dc.SetPen(*pen);
        renderShape(renderer, ctx, startCap, endCap);
        // The caps have their placement from the draw just above and need the pass's colour before
        // they draw themselves.
        startCap->setColour(c);
        endCap->setColour(c);
        startCap->renderSelf(m_driver, dc);
        endCap->renderSelf(m_driver, dc);
        return;
    }
    if (arrows)
        dc.SetPen(*m_nullPen);
    if (m_fill)
    {
        dc.SetBrush(*brush);
        dc.SetPen(*m_nullPen);
        renderShape(renderer, ctx, nullptr, nullptr);
    }
    dc.SetBrush(*m_nullBrush);
    ChPair<CsPoint<double>, double> start, end;
    if (arrows)
    {
        // Draws nothing visible, both pen and brush being null; it records the arrowheads'
        // placement before the component lines overwrite it.
        renderShape(renderer, ctx, startCap, endCap);
        start = startCap->getPlacement();
        end = endCap->getPlacement();
    }
    EshStrokeHandler strokes(m_shape, m_driver, m_scheme);
    // Gives the component lines the shadow's colour in place of the stroke's.
    strokes.useColor(c);
    while (strokes.hasMore())
    {
        strokes.setUp(ctx);
        renderShape(renderer, ctx, arrows ? startCap : nullptr, arrows ? endCap : nullptr);
    }
    if (arrows)
    {
        // Back to the placement of the undivided line, so each end gets one arrowhead in the
        // middle of the compound line.
        startCap->setPlacement(start.first, start.second);
        endCap->setPlacement(end.first, end.second);
        startCap->setColour(c);
        endCap->setColour(c);
        startCap->renderSelf(m_driver, dc);
        endCap->renderSelf(m_driver, dc);
    }
}
