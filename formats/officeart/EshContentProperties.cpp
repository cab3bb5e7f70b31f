/*
 * Reads and writes the id, bounds and orientation kept in the bound content data. Orientation is
 * spread over the rectangle, the flip flags of the shape record and the rotation property, and
 * setBounds and getBounds handle the three together.
 */
#include "formats/officeart/EshContentProperties.h"

#include <cmath>

#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshPropVal.h"
#include "foundation/geometry/CsOrientedBounds.h"

uint32_t EshContentProperties::getShapeID() const
{
    return getOwner()->getSp().getShapeId();
}

void EshContentProperties::setShapeID(uint32_t id)
{
    getOwner()->getSp().setShapeId(id);
}

int32_t EshContentProperties::getLeft() const
{
    // The rectangle is indexed as left, top, right, bottom, from 0 to 3.
    return getOwner()->getBounds()[0];
}

int32_t EshContentProperties::getTop() const
{
    return getOwner()->getBounds()[1];
}

int32_t EshContentProperties::getRight() const
{
    return getOwner()->getBounds()[2];
}

int32_t EshContentProperties::getBottom() const
{
    return getOwner()->getBounds()[3];
}

void EshContentProperties::setBounds(const CsOrientedBounds<int32_t, double>& bounds)
{
    EshContentData& data = *getOwner();
    data.getBounds() = bounds.m_rect;
    data.getSp().setFlag(EshSp::FlipH, bounds.m_flipHorizontal);
    data.getSp().setFlag(EshSp::FlipV, bounds.m_flipVertical);
    // Stored in steps of 1/65536 degree, so 45.5 becomes 2981888; the angle is not normalised
    // here, only when read.
    putFixed(RotationId, EshFixedPointUtil::fromFloat(static_cast<float>(bounds.m_rotation)));
}

void EshContentProperties::getBounds(CsOrientedBounds<int32_t, double>& bounds) const
{
    const EshContentData& data = *getOwner();
    bounds.m_rect = data.getBounds();
    bounds.m_flipHorizontal = data.getSp().isFlipH();
    bounds.m_flipVertical = data.getSp().isFlipV();
    double rotation = 0.0;
    if (isRotationSet())
    {
        // A 16.16 value is at most 32768 degrees, so the loop is short.
        rotation = EshFixedPointUtil::toFloat(getLong(RotationId));
        // Whole turns are taken off toward zero, then a negative rest is lifted by one turn: 810
        // goes to 450 and 90, while -450 goes to -90 and ends as 270. The comparison is strict, so
        // 360 stays 360, but -360 becomes 0.
        while (std::fabs(rotation) > 360.0)
            rotation += rotation < 0.0 ? 360.0 : -360.0;
        if (rotation < 0.0)
            rotation += 360.0;
    }
    bounds.m_rotation = rotation;
}

// The table belongs to the group's owner.
EshShapeLocks::~EshShapeLocks() {}
