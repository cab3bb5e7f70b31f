#pragma once
#include <cstdint>

#include "formats/officeart/EshShapeType.h"
#include "foundation/geometry/CsOrientedBounds.h"

class EshShape;

namespace ORX {
namespace PZEngine {

class PZ_Object;
class Picture;

// Makes the shapes and pictures a user inserts on a slide: the OfficeArt
// shape record with its client anchor, wrapped in its object class. The
// caller reserves the shape id (and the picture id) first. Records and
// objects made before a failure are deleted.
class PZ_ObjectFactory
{
public:
    // A Textbox for type 202 (fill and line off), else a ClosedAutoShape.
    static PZ_Object* createShape(EshShapeTypeEnums type, const CsOrientedBounds<int32_t, double>& bounds,
                                  uint32_t shapeId);
    // A picture frame showing the store's picture of that id.
    static PZ_Object* createImage(const CsOrientedBounds<int32_t, double>& bounds, uint32_t pictureId,
                                  uint32_t shapeId);
};

// A PowerPoint OfficeArt shape record (owned by the caller): shape id and
// type, anchored, flipped as the bounds say, a child shape when child is
// set; the rotation property only for a rotation other than 0.
EshShape* createEshShape(EshShapeTypeEnums type, const CsOrientedBounds<int32_t, double>& bounds, uint32_t shapeId,
                         bool child);
// The object the .ppt reader makes over a shape record of the type (the
// record passes to it): a Cell for a rectangle inside a table, an
// OpenAutoShape for the line and arc types (20, 32 to 40), a Picture for 75,
// a Textbox for 202 and for a rectangle whose text is kept in its page's
// outline, a ClosedAutoShape for every other type.
PZ_Object* newShapeObject(EshShape& record, int32_t shapeType, bool inTable, bool textInOutline);
// Appends a client anchor record over the bounds' rectangle to the object.
void addClientAnchor(PZ_Object& object, const CsOrientedBounds<int32_t, double>& bounds);
// An object of class T on a new shape record with its client anchor.
template <class T>
T* createCommonShape(EshShapeTypeEnums type, const CsOrientedBounds<int32_t, double>& bounds, uint32_t shapeId,
                     bool child);

extern template Picture* createCommonShape<Picture>(EshShapeTypeEnums, const CsOrientedBounds<int32_t, double>&,
                                                    uint32_t, bool);

} // namespace PZEngine
} // namespace ORX
