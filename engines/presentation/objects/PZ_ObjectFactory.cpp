/*
 * Builds new shapes and pictures as an OfficeArt record, an object wrapping it and a client anchor
 * added as a child. Each piece is held by a unique_ptr until its next holder has it, so an
 * exception on the way frees what was made so far. The finished object goes to the caller, who
 * owns it. Existing records are matched to their object class by newShapeObject.
 */
#include "engines/presentation/objects/PZ_ObjectFactory.h"

#include <memory>

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace {

const uint16_t kShapeKind = 7;
const uint16_t kClientAnchor = 0xF010;
const uint16_t kRotation = 4;
const EshShapeTypeEnums kTextBox = static_cast<EshShapeTypeEnums>(202);
const EshShapeTypeEnums kPictureFrame = static_cast<EshShapeTypeEnums>(75);

} // namespace

EshShape* createEshShape(EshShapeTypeEnums type, const CsOrientedBounds<int32_t, double>& bounds, uint32_t shapeId,
                         bool child)
{
    PptObjectFactory factory;
    factory.init();
    std::unique_ptr<EshObject> made(factory.createObject(kShapeKind, 15));
    EshShape* shape = dynamic_cast<EshShape*>(made.get());
    // The cast gives null both for a record of another class and for no record at all.
    if (!shape)
        throw CsException(1004);
    shape->getContentPropertiesReference().setShapeID(shapeId);
    shape->getShapeProperties().setShapeType(type);
    EshContentData& data = shape->getContentData();
    // Carries the rectangle alone; flips and rotation are written separately below.
    data.getBounds() = bounds.m_rect;
    EshSp& sp = data.getSp();
    sp.setFlag(EshSp::HaveAnchor, true);
    sp.setFlag(EshSp::HaveShapeType, true);
    sp.setFlag(EshSp::Child, child);
    sp.setFlag(EshSp::FlipH, bounds.m_flipHorizontal);
    sp.setFlag(EshSp::FlipV, bounds.m_flipVertical);
    // The type is stored twice, in the shape properties and as the instance of this record.
    sp.setInstance(static_cast<int16_t>(type));
    // An angle of 0 writes no rotation property.
    if (bounds.m_rotation != 0)
        data.getPrimary().setFixedPointProperty(kRotation,
                                                EshFixedPointUtil::fromFloat(static_cast<float>(bounds.m_rotation)));
    if (type == kTextBox)
    {
        shape->getFill().setOn(false);
        shape->getStroke().setOn(false);
    }
    // shape points to the same record, so ownership passes to the caller with the returned
    // pointer.
    made.release();
    return shape;
}

PZ_Object* newShapeObject(EshShape& record, int32_t shapeType, bool inTable, bool textInOutline)
{
    // The order of the tests matters for type 1: in a table it is a Cell even when its text is in
    // the outline, outside one such text makes it a Textbox, and otherwise it falls through to
    // ClosedAutoShape.
    if (shapeType == 1 && inTable)
        return new Cell(record);
    if (shapeType == 20 || (shapeType >= 32 && shapeType <= 40))
        return new OpenAutoShape(record);
    if (shapeType == 75)
        return new Picture(record);
    if (shapeType == 202 || (shapeType == 1 && textInOutline))
        return new Textbox(record);
    return new ClosedAutoShape(record);
}

void addClientAnchor(PZ_Object& object, const CsOrientedBounds<int32_t, double>& bounds)
{
    PptObjectFactory factory;
    factory.init();
    std::unique_ptr<EshObject> made(factory.createObject(kClientAnchor, 0));
    EshRectAtom* anchor = dynamic_cast<EshRectAtom*>(made.get());
    if (!anchor)
        throw CsException(1004);
    anchor->setBounds(bounds.m_rect);
    std::unique_ptr<GenericObject> wrapped(new GenericObject(*made));
    // Given up only once the wrapper exists; if its construction throws, the record is still freed
    // here.
    made.release();
    object.AppendChild(*wrapped);
    // The child list now holds its own reference, so deleting the wrapper here would leave a
    // dangling pointer in the list.
    wrapped.release();
}

template <class T>
T* createCommonShape(EshShapeTypeEnums type, const CsOrientedBounds<int32_t, double>& bounds, uint32_t shapeId,
                     bool child)
{
    std::unique_ptr<EshShape> record(createEshShape(type, bounds, shapeId, child));
    std::unique_ptr<T> object(new T(*record));
    record.release();
    // If adding the anchor throws, the guard deletes the new object.
    addClientAnchor(*object, bounds);
    return object.release();
}

// The template's body is visible only in this source file, so this instantiation is what lets
// other files link to the Picture version.
template Picture* createCommonShape<Picture>(EshShapeTypeEnums, const CsOrientedBounds<int32_t, double>&, uint32_t,
                                             bool);

PZ_Object* PZ_ObjectFactory::createShape(EshShapeTypeEnums type, const CsOrientedBounds<int32_t, double>& bounds,
                                         uint32_t shapeId)
{
    // The last argument sets the Child flag in the record.
    std::unique_ptr<EshShape> record(createEshShape(type, bounds, shapeId, true));
    std::unique_ptr<PZ_Object> object;
    if (type == kTextBox)
        object.reset(new Textbox(*record));
    else
        object.reset(new ClosedAutoShape(*record));
    record.release();
    addClientAnchor(*object, bounds);
    return object.release();
}

PZ_Object* PZ_ObjectFactory::createImage(const CsOrientedBounds<int32_t, double>& bounds, uint32_t pictureId,
                                         uint32_t shapeId)
{
    std::unique_ptr<Picture> picture(
        createCommonShape<Picture>(kPictureFrame, bounds, shapeId, true));
    // The picture id is set last, on the finished object, which is still guarded should this call
    // throw.
    picture->getShape()->getImageData().setBlip(pictureId);
    return picture.release();
}

} // namespace PZEngine
} // namespace ORX
