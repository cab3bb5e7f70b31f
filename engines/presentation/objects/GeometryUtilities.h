#pragma once
#include <cstdint>

#include "formats/officeart/EshVisitor.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

class EshContentProperties;
class EshRectAtom;
template <class R, class A>
class CsOrientedBounds;

namespace ORX {
namespace PZEngine {

class PZ_Object;

// Rectangle and angle arithmetic of the geometric capabilities. Rectangles
// are left, top, right, bottom; halving truncates toward zero. Sums are taken
// in 64 bits and edges written back clamped to the 32-bit range.
namespace Utilities {

// The value, or the nearest end of the 32-bit range.
int32_t clampToInt32(int64_t value);

CsPoint<int32_t> GetCenter(const CsRect<int32_t>& rect);
// (right - left, bottom - top).
CsPoint<uint32_t> GetSize(const CsRect<int32_t>& rect);
// Moves all four edges so that the centre becomes the point.
void SetCenter(CsRect<int32_t>& rect, const CsPoint<int32_t>& center);
// Keeps the centre; an odd extra unit goes to the right and bottom edges.
void SetSize(CsRect<int32_t>& rect, const CsPoint<uint32_t>& size);
void SwapDimensions(CsPoint<uint32_t>& size);
// Exchanges width and height about the centre.
void SwapDimensions(CsRect<int32_t>& rect);

// a less the whole multiples of b it holds (a >= 0, b > 0).
double modulateNonNegative(double a, double b);
// Into 0 to 360; exactly 360 only for negative whole multiples of 360.
double normalizeRotation(double degrees);
double flipRotationHorizontally(double degrees);
double flipRotationVertically(double degrees);
// The rotation as the user sees it: the stored one, negated for a
// horizontal flip, then taken from 180 for a vertical flip, normalised.
double GetRotation(const CsOrientedBounds<int32_t, double>& bounds);
double GetRotation(const EshContentProperties& properties);
// Whether the seen rotation lies in 45 to 135 or 225 to 315 (upper ends
// open): the anchor then holds the width as its height and the other way.
bool AreDimensionsSwapped(const CsOrientedBounds<int32_t, double>& bounds);
bool AreDimensionsSwapped(const EshContentProperties& properties);

// The first child of the object whose record is a rectangle atom of type
// 0xF010 (the client anchor); CsException 23553 when there is none.
EshRectAtom* getShapeClientAnchor(PZ_Object& object);

// Tells whether a record is a T: accepting it on the record stores the
// record's address when it is one.
template <class T>
class TypeCheckingSemanticVisitor : public EshSemanticVisitor
{
public:
    using EshSemanticVisitor::visit;
    bool visit(T& record) override
    {
        m_object = &record;
        return true;
    }

    T* m_object = nullptr;
};

} // namespace Utilities
} // namespace PZEngine
} // namespace ORX
