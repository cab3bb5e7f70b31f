/*
 * Converts single coordinates between twips and view pixels through a shared mapper, with the
 * toTwips methods taking the offsets off in the reverse order of the toScreen ones.
 */
#include "engines/richtext/ZV_Transformation.h"

namespace ORX {
namespace RTEngine {

ZV_Transformation& ZV_Transformation::operator=(const ZV_Transformation& other)
{
    twipsOffsetX = other.twipsOffsetX;
    twipsOffsetY = other.twipsOffsetY;
    screenOffsetX = other.screenOffsetX;
    screenOffsetY = other.screenOffsetY;
    m_mapper = other.m_mapper;
    if (m_mapper && other.m_mapper)
        m_mapper->SetScaleFactor(other.m_mapper->GetScaleFactor());
    return *this;
}

int ZV_Transformation::toScreenX(int twips) const
{
    // With twipsOffsetX 100 and screenOffsetX 5, twips 200 is scaled as 300 and then moved by 5
    // pixels.
    return (m_mapper ? m_mapper->HorizontalTwipsToPixels(twips + twipsOffsetX, false) : 0) + screenOffsetX;
}

int ZV_Transformation::toScreenY(int twips) const
{
    return (m_mapper ? m_mapper->VerticalTwipsToPixels(twips + twipsOffsetY, false) : 0) + screenOffsetY;
}

int ZV_Transformation::toTwipsX(int pixels) const
{
    // Without a mapper the scaled part is 0, so the result is -twipsOffsetX for every pixel.
    return (m_mapper ? m_mapper->HorizontalPixelsToTwips(pixels - screenOffsetX, false) : 0) - twipsOffsetX;
}

int ZV_Transformation::toTwipsY(int pixels) const
{
    return (m_mapper ? m_mapper->VerticalPixelsToTwips(pixels - screenOffsetY, false) : 0) - twipsOffsetY;
}

} // namespace RTEngine
} // namespace ORX
