#include "formats/officeart/EshShapeBase.h"

#include "foundation/base/CsException.h"
#include "foundation/geometry/CsColour.h"

EshShapeBase::EshShapeBase(uint16_t kind)
    : EshContentBase(kind), m_textBox(EshTextBox::Kind, &m_data), m_fill(EshFill::Kind, &m_data),
      m_stroke(EshStroke::Kind, &m_data), m_shadow(EshShadow::Kind, &m_data),
      m_extrusion(EshExtrusion::Kind, &m_data), m_callout(EshCallout::Kind, &m_data), m_colorChainDepth(0)
{
}

// Members go in reverse order; the groups leave the tables alone.
EshShapeBase::~EshShapeBase() {}

namespace {

// The fill colour, or the default (white) when the fill has none.
EshColor fillColour(const EshFill& fill)
{
    EshColor c;
    if (fill.isColorSet())
        c = fill.getColor();
    else
        EshFill::getDefaultColor(c);
    return c;
}

// The line colour, or the default (black) when the line has none.
EshColor lineColour(const EshStroke& stroke)
{
    EshColor c;
    if (stroke.isColorSet())
        c = stroke.getColor();
    else
        EshStroke::getDefaultColor(c);
    return c;
}

} // namespace

void EshShapeBase::resolveColor(CsColour& out, const EshColor& color, const EshColorScheme& scheme,
                                const EshFill* fill) const
{
    if (color.getKind() != EshColorType_property)
    {
        EshContentBase::resolveColor(out, color, scheme);
        return;
    }
    EshColorChainGuard guard(m_colorChainDepth);
    const EshFill& usedFill = fill ? *fill : m_fill;
    const EshFill* passedFill = fill;
    // Copied out of the tables: a colour read is valid only until the next one.
    EshColor temporary;
    switch (color.getProperty())
    {
    case EshColorProperty_fillColor:
        temporary = fillColour(usedFill);
        break;
    case EshColorProperty_lineOrFillColor:
        if (m_stroke.isOnSet() ? m_stroke.getOn() : EshStroke::getDefaultOn())
        {
            temporary = lineColour(m_stroke);
            passedFill = nullptr;
        }
        else
            temporary = fillColour(usedFill);
        break;
    case EshColorProperty_lineColor:
        temporary = lineColour(m_stroke);
        break;
    case EshColorProperty_shadowColor:
        if (m_shadow.isColorSet())
            temporary = m_shadow.getColor();
        else
            EshShadow::getDefaultColor(temporary);
        break;
    case EshColorProperty_fillBackColor:
        if (usedFill.isColor2Set())
            temporary = usedFill.getColor2();
        else
            EshColor::rgb(203, 203, 203, temporary);
        break;
    case EshColorProperty_lineBackColor:
        if (m_stroke.isColor2Set())
            temporary = m_stroke.getColor2();
        else
            EshStroke::getDefaultColor2(temporary);
        break;
    case EshColorProperty_fillOrLineColor:
        if (usedFill.isOnSet() ? usedFill.getOn() : EshFill::getDefaultOn())
            temporary = fillColour(usedFill);
        else
            temporary = lineColour(m_stroke);
        break;
    default:
        throw CsException(1009);
    }
    resolveColor(out, temporary, scheme, passedFill);
    // Invert, invert-by-128 and grey are not applied.
    adjustColour(out, color.getAdjustmentType(), color.getAdjustmentParam());
}
