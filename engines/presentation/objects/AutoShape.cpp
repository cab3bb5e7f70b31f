/*
 * Wraps one OfficeArt shape as a slide object and gives it and its four subclasses their visitor
 * entry points. Ids and content properties are read from the wrapped shape on each call, while the
 * client anchor and type queries go through shared helpers.
 */
#include "engines/presentation/objects/AutoShape.h"

#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/ObjectVisitor.h"
#include "engines/presentation/objects/TypeQueries.h"
#include "formats/officeart/EshShape.h"

namespace ORX {
namespace PZEngine {

// Ownership passes here although the parameter is a reference: the destructor deletes the shape,
// so it must come from new and have no other owner.
AutoShape::AutoShape(EshShape& shape) : m_shape(&shape) {}

AutoShape::~AutoShape()
{
    delete m_shape;
}

AutoShape* AutoShape::queryForType(PZ_Object& object)
{
    return queryForAutoShapeType(object);
}

const AutoShape* AutoShape::queryForType(const PZ_Object& object)
{
    return queryForAutoShapeType(object);
}

EshRectAtom* AutoShape::getClientAnchor()
{
    return Utilities::getShapeClientAnchor(*this);
}

EshContentProperties& AutoShape::getContentProperties()
{
    return m_shape->getContentPropertiesReference();
}

EshObject* AutoShape::getEshObject()
{
    return m_shape;
}

EshShape* AutoShape::getShape()
{
    return m_shape;
}

uint32_t AutoShape::GetID() const
{
    return m_shape->getContentProperties().getShapeID();
}

ObjectOrNothing<uint32_t> AutoShape::GetMasterID() const
{
    const EshShapeProperties& properties = m_shape->getShapeProperties();
    // Tested first so that an absent id comes back empty and stays distinct from a stored 0.
    if (!properties.isMasterIdSet())
        return ObjectOrNothing<uint32_t>();
    return ObjectOrNothing<uint32_t>(static_cast<uint32_t>(properties.getMasterId()));
}

// Each class needs its own pair, because the visit overload is picked by the static type of *this.
// A Textbox that inherited accept would be visited as an AutoShape, and a query for its fill or
// text would give null.
#define PZ_ACCEPT(Class)                                                                                              \
    void Class::accept(ObjectVisitor& visitor) { visitor.visit(*this); }                                              \
    void Class::accept(ConstObjectVisitor& visitor) const { visitor.visit(*this); }
PZ_ACCEPT(AutoShape)
PZ_ACCEPT(ClosedAutoShape)
PZ_ACCEPT(OpenAutoShape)
PZ_ACCEPT(Picture)
PZ_ACCEPT(Textbox)
#undef PZ_ACCEPT

} // namespace PZEngine
} // namespace ORX
