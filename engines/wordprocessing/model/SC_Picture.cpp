/*
 * Computes the display size and crop edges of a picture in twips. Two crops are involved: the one
 * in the picture properties, in twips, is taken off before scaling, while the one given to
 * setCropping, as fractions of the picture, is used to work back from the final size to an
 * uncropped size. The crop edges are then positions within that uncropped size. Without properties
 * the sizes are 0 and there are no borders.
 */
#include "engines/wordprocessing/model/SC_Picture.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdPictureProperties.h"

namespace ORX {
namespace SCEngine {

namespace {

int32_t truncated(double value)
{
    return static_cast<int32_t>(value);
}

} // namespace

SC_Picture::SC_Picture() : m_cropLeft(0), m_cropTop(0), m_cropRight(0), m_cropBottom(0) {}

SC_Picture::~SC_Picture() {}

void SC_Picture::setCropping(double left, double top, double right, double bottom)
{
    m_cropLeft = left;
    m_cropTop = top;
    m_cropRight = right;
    m_cropBottom = bottom;
}

// Hands the pointer to m_properties in place of the earlier one; null returns the picture to
// having no properties.
void SC_Picture::setPictureProperties(WrdPictureProperties* properties)
{
    m_properties.reset(properties);
}

int32_t SC_Picture::getWidthInTwips() const
{
    return m_properties ? m_properties->getGoalSize(eCsCoordHorizontal) : 0;
}

int32_t SC_Picture::getHeightInTwips() const
{
    return m_properties ? m_properties->getGoalSize(eCsCoordVertical) : 0;
}

// The header's scale applies to what its crop leaves of the picture (a crop
// that leaves nothing is not taken).
int32_t SC_Picture::getFinalWidthInTwips() const
{
    // The scale is in thousandths. A width of 2000 with crops of 300 and 200 shows 1500, and a
    // scale of 500 makes that 750. Crops adding up to 2000 or more are ignored, so the full width
    // is scaled.
    const int32_t scale = m_properties ? m_properties->scaleX : 1000;
    const int32_t left = m_properties ? m_properties->cropLeft + m_properties->cropRight : 0;
    const int32_t shown = getWidthInTwips() - left;
    return scale * (shown > 0 ? shown : getWidthInTwips()) / 1000;
}

int32_t SC_Picture::getFinalHeightInTwips() const
{
    const int32_t scale = m_properties ? m_properties->scaleY : 1000;
    const int32_t left = m_properties ? m_properties->cropTop + m_properties->cropBottom : 0;
    const int32_t shown = getHeightInTwips() - left;
    return scale * (shown > 0 ? shown : getHeightInTwips()) / 1000;
}

int32_t SC_Picture::getUncroppedWidthInTwips() const
{
    const int32_t finalSize = getFinalWidthInTwips();
    if (croppedAway(m_cropLeft, m_cropRight))
        return finalSize;
    // The final width is what the fractional crop leaves, so dividing by the remaining share
    // restores the whole: 750 with 0.25 off each side gives 1500. The 0.05 keeps a quotient just
    // short of a whole number from losing a twip when truncated.
    return truncated(finalSize / (1.0 - m_cropLeft - m_cropRight) + 0.05);
}

int32_t SC_Picture::getUncroppedHeightInTwips() const
{
    const int32_t finalSize = getFinalHeightInTwips();
    if (croppedAway(m_cropTop, m_cropBottom))
        return finalSize;
    return truncated(finalSize / (1.0 - m_cropTop - m_cropBottom) + 0.05);
}

int32_t SC_Picture::getCroppingLeftInTwips() const
{
    if (croppedAway(m_cropLeft, m_cropRight))
        return 0;
    // Adding 0.5 before truncation rounds to the nearest twip: 0.25 of 1500 gives 375.
    return truncated(0.5 + m_cropLeft * getUncroppedWidthInTwips());
}

// A position measured from the left edge, not the width cut off: 0.25 off the right of 1500 gives
// 1125.
int32_t SC_Picture::getCroppingRightInTwips() const
{
    if (croppedAway(m_cropLeft, m_cropRight))
        return getUncroppedWidthInTwips();
    return truncated(0.5 + (1.0 - m_cropRight) * getUncroppedWidthInTwips());
}

int32_t SC_Picture::getCroppingTopInTwips() const
{
    if (croppedAway(m_cropTop, m_cropBottom))
        return 0;
    return truncated(0.5 + m_cropTop * getUncroppedHeightInTwips());
}

int32_t SC_Picture::getCroppingBottomInTwips() const
{
    if (croppedAway(m_cropTop, m_cropBottom))
        return getUncroppedHeightInTwips();
    return truncated(0.5 + (1.0 - m_cropBottom) * getUncroppedHeightInTwips());
}

// Returns null when there are no properties or the side has no border. Each call builds a new
// SC_Border, so compare contents rather than pointers.
ORX::Smart_ptr<SC_Border> SC_Picture::border(int32_t side) const
{
    if (!m_properties)
        return ORX::Smart_ptr<SC_Border>();
    const WrdBorder* b = m_properties->getBorder(static_cast<CsSide>(side));
    return b ? ORX::Smart_ptr<SC_Border>(new SC_Border(*b)) : ORX::Smart_ptr<SC_Border>();
}

ORX::Smart_ptr<SC_Border> SC_Picture::GetBorderLeft() const
{
    return border(eCsSideLeft);
}

ORX::Smart_ptr<SC_Border> SC_Picture::GetBorderTop() const
{
    return border(eCsSideTop);
}

ORX::Smart_ptr<SC_Border> SC_Picture::GetBorderRight() const
{
    return border(eCsSideRight);
}

ORX::Smart_ptr<SC_Border> SC_Picture::GetBorderBottom() const
{
    return border(eCsSideBottom);
}

} // namespace SCEngine
} // namespace ORX
