#pragma once
// Slide objects built from hand-made records for the object tests.
#include <cstdint>

#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshShape.h"
#include "foundation/geometry/CsOrientedBounds.h"

namespace ObjectTestSupport {

// A client anchor record (0xF010) over the rectangle.
inline ORX::PZEngine::GenericObject* anchorObject(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    EshRectAtom* anchor = new EshRectAtom(EshRectAtom::ClientAnchorType, 0);
    anchor->setBounds(left, top, right, bottom);
    return new ORX::PZEngine::GenericObject(*anchor);
}

// A shape with the given stored rotation and flips.
inline EshShape* shapeWith(double rotation, bool flipH = false, bool flipV = false, uint32_t spid = 0)
{
    EshShape* shape = new EshShape;
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rotation = rotation;
    bounds.m_flipHorizontal = flipH;
    bounds.m_flipVertical = flipV;
    shape->getContentPropertiesReference().setBounds(bounds);
    if (spid)
        shape->getContentPropertiesReference().setShapeID(spid);
    return shape;
}

inline CsOrientedBounds<int32_t, double> boundsOf(const EshShape& shape)
{
    CsOrientedBounds<int32_t, double> bounds;
    shape.getContentProperties().getBounds(bounds);
    return bounds;
}

inline const CsRect<int32_t>& anchorOf(ORX::PZEngine::PZ_Object& object, uint32_t child = 0)
{
    return static_cast<EshRectAtom*>(object.GetChild(child)->getEshObject())->getBounds();
}

} // namespace ObjectTestSupport
