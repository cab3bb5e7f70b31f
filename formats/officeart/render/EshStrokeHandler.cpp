/*
 * Steps through the component lines of a compound stroke, leaving the drawing to the caller. The
 * constructor settles the line style, which picks a row in three tables; the pass counter picks
 * the column. While hasMore() holds, the caller calls setUp() and then draws, because each call
 * replaces the context's pen, margin and miter limit and moves on one pass.
 */
#include "formats/officeart/render/EshStrokeHandler.h"

#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRenderer.h"
#include "formats/officeart/render/EshRendererContext.h"

namespace {

const double kThird = 0.3333333333333333, kTwoNinths = 0.2222222222222222, kSevenEighteenths = 0.3888888888888889,
             kFiveNinths = 0.5555555555555556, kFiveTwelfths = 0.4166666666666667,
             kFiveEighteenths = 0.2777777777777778, kSixth = 0.16666666666666666;

} // namespace

const uint8_t EshStrokeHandler::s_bFancyLineCount[5] = {0, 2, 2, 2, 3};
// Shares of the full line width; style 0 has no passes, so its zeros are not read.
const double EshStrokeHandler::s_dFancyLineWeight[5][3] = {
    {0, 0, 0},
    {kThird, kThird, 0},
    {kFiveNinths, kTwoNinths, 0},
    {kTwoNinths, kFiveNinths, 0},
    {kSixth, kFiveEighteenths, kSixth},
};
// Centre offsets from the outline, in full widths. Style 2 covers -1/2 to 1/18 and 5/18 to 1/2,
// filling the width around a 2/9 gap.
const double EshStrokeHandler::s_dFancyLineDelta[5][3] = {
    {0, 0, 0},
    {-kThird, kThird, 0},
    {-kTwoNinths, kSevenEighteenths, 0},
    {-kSevenEighteenths, kTwoNinths, 0},
    {-kFiveTwelfths, 0, kFiveTwelfths},
};

// Shape, driver and scheme are kept by reference and must outlive the handler.
EshStrokeHandler::EshStrokeHandler(const EshShape& shape, MfGdiIDeviceDriver& driver, const EshColorScheme& scheme)
    : m_strokeOn(shape.hasStrokeOn()), m_pass(0), m_shape(shape), m_line(shape.getStroke()), m_lineStyle(0),
      m_driver(driver), m_scheme(scheme), m_useColour(false), m_colour(0u)
{
    if (m_strokeOn)
        m_lineStyle = m_line.isLineStyleSet() ? m_line.getLineStyle() : EshStroke::getDefaultLineStyle();
}

uint8_t EshStrokeHandler::count() const
{
    return known() ? s_bFancyLineCount[m_lineStyle] : 1;
}

double EshStrokeHandler::weight() const
{
    return known() ? s_dFancyLineWeight[m_lineStyle][m_pass] : 1.0;
}

double EshStrokeHandler::delta() const
{
    return known() ? s_dFancyLineDelta[m_lineStyle][m_pass] : 0.0;
}

void EshStrokeHandler::setUp(EshRendererContext& ctx)
{
    // Also keeps m_pass inside the table columns.
    if (!hasMore())
        return;
    std::unique_ptr<MfGdiPen> pen(m_useColour
                                      ? EshGdiObjectFactory::makePen(m_driver, m_line, m_shape, m_colour, m_scheme, weight())
                                      : EshGdiObjectFactory::makePen(m_driver, m_line, m_shape, m_scheme, weight()));
    // Without a pen the context keeps its current one, and the pass still counts.
    if (pen)
        ctx.m_dc->SetPen(*pen);
    const int32_t unit = m_line.isUnitSet() ? m_line.getUnit() : EshStroke::getDefaultUnit();
    const int32_t w = EshRenderer::convertUnits(unit, m_line.isWeightSet() ? m_line.getWeight()
                                                                            : EshStroke::getDefaultWeight());
    // Truncation is toward zero: width 100 in style 2 gives margins -22 and 38.
    ctx.m_margin = static_cast<int32_t>(std::trunc(double(w) * delta()));
    ctx.m_dc->m_miterLimit = EshFixedPointUtil::toFloat(
        m_line.isMiterLimitSet() ? m_line.getMiterLimit() : EshStroke::getDefaultMiterLimit());
    // Must come last, since weight() and delta() read m_pass.
    ++m_pass;
}
