/*
 * Reads and changes the position, size, rotation and mirroring of slide objects. Centre and size
 * come from the client anchor, rotation and flips from the content properties, both fetched
 * through the object's hooks at each call. Sizes are converted on the way in and out, because the
 * anchor may hold width and height exchanged. SetRotation and Flip both end in writeOrientation,
 * which keeps the anchor in step with the new angle.
 */
#include "engines/presentation/objects/GeometryCapabilities.h"

#include <cmath>

#include "engines/presentation/objects/CapabilityQueries.h"
#include "engines/presentation/objects/GeometryUtilities.h"
#include "formats/officeart/EshContentProperties.h"
#include "formats/officeart/EshRectAtom.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsOrientedBounds.h"

namespace ORX {
namespace PZEngine {

Visible* Visible::queryForCapability(PZ_Object& object)
{
    return queryForVisibleCapability(object);
}

Movable* Movable::queryForCapability(PZ_Object& object)
{
    return queryForMovableCapability(object);
}

Resizable* Resizable::queryForCapability(PZ_Object& object)
{
    return queryForResizableCapability(object);
}

Rotatable* Rotatable::queryForCapability(PZ_Object& object)
{
    return queryForRotatableCapability(object);
}

const Referencable* Referencable::queryForCapability(const PZ_Object& object)
{
    return queryForReferencableCapability(object);
}

// Needs no test for exchanged dimensions, because they are exchanged about the centre.
CsPoint<int32_t> DefaultVisible::GetCenterPrv() const
{
    return Utilities::GetCenter(getClientAnchor()->getBounds());
}

CsPoint<uint32_t> DefaultVisible::GetSizePrv() const
{
    CsPoint<uint32_t> size = Utilities::GetSize(getClientAnchor()->getBounds());
    // An anchor 100 wide and 300 high at a seen rotation of 90 is answered as 300 by 100.
    if (Utilities::AreDimensionsSwapped(getContentProperties()))
        Utilities::SwapDimensions(size);
    return size;
}

double DefaultVisible::GetRotationPrv() const
{
    return Utilities::GetRotation(getContentProperties());
}

void DefaultMovable::SetCenter(const CsPoint<int32_t>& center)
{
    EshRectAtom* anchor = getClientAnchor();
    CsRect<int32_t> rect = anchor->getBounds();
    Utilities::SetCenter(rect, center);
    anchor->setBounds(rect);
}

void DefaultResizable::SetSize(const CsPoint<uint32_t>& size)
{
    EshRectAtom* anchor = getClientAnchor();
    CsRect<int32_t> rect = anchor->getBounds();
    Utilities::SetSize(rect, size);
    // The size arrives unrotated: at a seen rotation of 90, 300 by 100 ends as an anchor 100 wide
    // and 300 high.
    if (Utilities::AreDimensionsSwapped(getContentProperties()))
        Utilities::SwapDimensions(rect);
    anchor->setBounds(rect);
}

namespace {

// Writes new bounds into the content properties and, when the exchanged
// state changes with them, exchanges the anchor's width and height. The
// anchor is found before anything is written.
template <class Object>
void writeOrientation(Object& object, const CsOrientedBounds<int32_t, double>& bounds)
{
    EshContentProperties& properties = object.getContentProperties();
    // Must be read before setBounds replaces the angle and flips it depends on.
    const bool wasSwapped = Utilities::AreDimensionsSwapped(properties);
    EshRectAtom* anchor = nullptr;
    if (Utilities::AreDimensionsSwapped(bounds) != wasSwapped)
        anchor = object.getClientAnchor();
    properties.setBounds(bounds);
    // The stored angle is fixed point; its state decides.
    if (Utilities::AreDimensionsSwapped(properties) != wasSwapped)
    {
        // Reached when rounding to fixed point carried the angle over a limit that the unrounded
        // bounds did not cross.
        if (!anchor)
            anchor = object.getClientAnchor();
        CsRect<int32_t> rect = anchor->getBounds();
        Utilities::SwapDimensions(rect);
        anchor->setBounds(rect);
    }
}

} // namespace

void DefaultRotatable::SetRotation(double degrees)
{
    if (!std::isfinite(degrees))
        throw CsException(1004);
    CsOrientedBounds<int32_t, double> bounds;
    getContentProperties().getBounds(bounds);
    // Turns the seen angle back into the stored one. With a horizontal flip a seen 30 is stored as
    // 330, which GetRotation turns into 30 again.
    double r = degrees;
    if (bounds.m_flipHorizontal)
        r = Utilities::flipRotationHorizontally(r);
    if (bounds.m_flipVertical)
        r = Utilities::flipRotationVertically(r);
    bounds.m_rotation = Utilities::normalizeRotation(r);
    writeOrientation(*this, bounds);
}

void DefaultFlippable::Flip(bool horizontal)
{
    CsOrientedBounds<int32_t, double> bounds;
    getContentProperties().getBounds(bounds);
    if (horizontal)
        bounds.m_flipHorizontal = !bounds.m_flipHorizontal;
    else
        bounds.m_flipVertical = !bounds.m_flipVertical;
    // The exchanged state can change at the ends of the ranges: an unflipped 45 lies inside, but
    // after a horizontal flip it is seen as 315, outside.
    writeOrientation(*this, bounds);
}

} // namespace PZEngine
} // namespace ORX
