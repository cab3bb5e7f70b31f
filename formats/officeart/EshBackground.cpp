/*
 * Resolves colours for a background shape, with the fill as the source of property colours. The
 * constructor gives the properties and the fill the same m_data, so both are views of one content
 * record. resolveColor looks up one link of a colour chain, calls itself on what it found and then
 * adjusts the result.
 */
#include "formats/officeart/EshBackground.h"

#include "formats/officeart/EshVisitObject.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsColour.h"

EshBackground::EshBackground()
    : EshContentBase(Type), m_properties(EshBackgroundPropertiesImpl::Kind, &m_data),
      m_fill(EshFill::Kind, &m_data), m_colorChainDepth(0)
{
}

EshBackground::~EshBackground() {}

bool EshBackground::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

void EshBackground::resolveColor(CsColour& out, const EshColor& color, const EshColorScheme& scheme) const
{
    if (color.getKind() != EshColorType_property)
    {
        EshContentBase::resolveColor(out, color, scheme);
        return;
    }
    // A fill colour can itself be a property colour, so the call below may come back here. The
    // guard gets the member counter that the nested calls share.
    EshColorChainGuard guard(m_colorChainDepth);
    EshColor temporary;
    switch (color.getProperty())
    {
    case EshColorProperty_fillOrLineColor:
        if (!(m_fill.isOnSet() ? m_fill.getOn() : EshFill::getDefaultOn()))
            throw CsException(1009);
        [[fallthrough]]; // to the fill colour
    case EshColorProperty_fillColor:
        if (m_fill.isColorSet())
            temporary = m_fill.getColor();
        else
            EshFill::getDefaultColor(temporary);
        break;
    case EshColorProperty_fillBackColor:
        if (!m_fill.isColor2Set())
            throw CsException(1009);
        temporary = m_fill.getColor2();
        break;
    default:
        throw CsException(1009);
    }
    resolveColor(out, temporary, scheme);
    // Invert, invert-by-128 and grey are not applied.
    adjustColour(out, color.getAdjustmentType(), color.getAdjustmentParam());
}
