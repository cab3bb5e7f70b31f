/*
 * Does the arithmetic behind the geometric capabilities and finds the anchor record they work on.
 * Rectangle changes go through centre and size: the centre is taken first, then the edges are laid
 * out around it. Angles pass from the stored value through the flips to a normalised seen
 * rotation, and that rotation decides whether width and height are exchanged. The functions keep
 * no state between calls.
 */
#include "engines/presentation/objects/GeometryUtilities.h"

#include <cmath>
#include <limits>

#include "engines/presentation/objects/PZ_Object.h"
#include "formats/officeart/EshContentProperties.h"
#include "formats/officeart/EshRectAtom.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsOrientedBounds.h"

namespace ORX {
namespace PZEngine {
namespace Utilities {
int32_t clampToInt32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

CsPoint<int32_t> GetCenter(const CsRect<int32_t>& rect)
{
    // The sum of two edges can pass the 32-bit range but half of it cannot, so no clamping is
    // needed. Edges -3 and 0 give -1.
    return CsPoint<int32_t>(static_cast<int32_t>((int64_t(rect[0]) + rect[2]) / 2),
                            static_cast<int32_t>((int64_t(rect[1]) + rect[3]) / 2));
}

CsPoint<uint32_t> GetSize(const CsRect<int32_t>& rect)
{
    // For ordered edges the difference is at most 4294967295, which fits the unsigned type but not
    // the signed one.
    return CsPoint<uint32_t>(static_cast<uint32_t>(int64_t(rect[2]) - rect[0]),
                             static_cast<uint32_t>(int64_t(rect[3]) - rect[1]));
}

void SetCenter(CsRect<int32_t>& rect, const CsPoint<int32_t>& center)
{
    const CsPoint<int32_t> old = GetCenter(rect);
    const int64_t dx = int64_t(center[0]) - old[0];
    const int64_t dy = int64_t(center[1]) - old[1];
    // One offset for both edges keeps the size unless an edge is clamped: edges 0 and 5 have
    // centre 2, so a move to 10 makes them 8 and 13.
    rect = CsRect<int32_t>(clampToInt32(rect[0] + dx), clampToInt32(rect[1] + dy), clampToInt32(rect[2] + dx),
                           clampToInt32(rect[3] + dy));
}

void SetSize(CsRect<int32_t>& rect, const CsPoint<uint32_t>& size)
{
    const CsPoint<int32_t> c = GetCenter(rect);
    const int64_t w = size[0];
    const int64_t h = size[1];
    // The two halves add up to the full size: width 5 about 10 gives edges 8 and 13.
    rect = CsRect<int32_t>(clampToInt32(c[0] - w / 2), clampToInt32(c[1] - h / 2), clampToInt32(c[0] + (w + 1) / 2),
                           clampToInt32(c[1] + (h + 1) / 2));
}

void SwapDimensions(CsPoint<uint32_t>& size)
{
    const uint32_t x = size[0];
    size[0] = size[1];
    size[1] = x;
}

void SwapDimensions(CsRect<int32_t>& rect)
{
    CsPoint<uint32_t> size = GetSize(rect);
    SwapDimensions(size);
    // Left 0, top 0, right 10, bottom 4 has centre (5, 2) and becomes 3, -3, 7, 7.
    SetSize(rect, size);
}

double modulateNonNegative(double a, double b)
{
    const double n = std::trunc(a / b);
    // Up to 2^32 whole multiples the result is a - n * b exactly as counted;
    // beyond, the exact remainder (a - n * b would lose the fraction).
    if (n < 4294967296.0)
        return a - n * b;
    return std::fmod(a, b);
}

double normalizeRotation(double degrees)
{
    // modulateNonNegative expects no negative value, so the angle is negated and counted back from
    // 360: -30 gives 330.
    if (degrees < 0)
        return 360.0 - modulateNonNegative(-degrees, 360.0);
    return modulateNonNegative(degrees, 360.0);
}

double flipRotationHorizontally(double degrees)
{
    return -degrees;
}

double flipRotationVertically(double degrees)
{
    return 180.0 - degrees;
}

double GetRotation(const CsOrientedBounds<int32_t, double>& bounds)
{
    // A stored 30 with both flips becomes -30, then 210. Taking the flips in the other order gives
    // the same angle once normalised.
    double r = bounds.m_rotation;
    if (bounds.m_flipHorizontal)
        r = flipRotationHorizontally(r);
    if (bounds.m_flipVertical)
        r = flipRotationVertically(r);
    return normalizeRotation(r);
}

double GetRotation(const EshContentProperties& properties)
{
    CsOrientedBounds<int32_t, double> bounds;
    properties.getBounds(bounds);
    return GetRotation(bounds);
}

bool AreDimensionsSwapped(const CsOrientedBounds<int32_t, double>& bounds)
{
    // A rotation of 360 falls outside both ranges, just as 0 does.
    const double r = GetRotation(bounds);
    return (45 <= r && r < 135) || (225 <= r && r < 315);
}

bool AreDimensionsSwapped(const EshContentProperties& properties)
{
    CsOrientedBounds<int32_t, double> bounds;
    properties.getBounds(bounds);
    return AreDimensionsSwapped(bounds);
}

EshRectAtom* getShapeClientAnchor(PZ_Object& object)
{
    const uint32_t count = object.NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        PZ_Object* child = object.GetChild(i);
        EshObject* record = child->getEshObject();
        if (!record)
            continue;
        // A new visitor for each child starts with a null m_object, so no match is carried over
        // from an earlier child.
        TypeCheckingSemanticVisitor<EshRectAtom> visitor;
        record->accept(visitor);
        // The visitor settles the record's class, the type tells the client anchor from other
        // rectangle atoms.
        if (visitor.m_object && child->GetShapeType() == EshRectAtom::ClientAnchorType)
            return visitor.m_object;
    }
    throw CsException(23553);
}

} // namespace Utilities
} // namespace PZEngine
} // namespace ORX
