/*
 * Reaches the geometry of a group container through its child 0. Both geometry getters go through
 * groupShapeOf, which checks that child again on each call: the content properties come from the
 * shape record it returns, the client anchor from the object that holds this record. The accept
 * bodies hand each class to its visitor under its own type.
 */
#include "engines/presentation/objects/ContainingObject.h"

#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/ObjectVisitor.h"
#include "engines/presentation/objects/TypeQueries.h"
#include "formats/officeart/EshGroup.h"
#include "formats/powerpoint/PptContainer.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace {

// Child 0 of a containing object, when it holds the group shape.
EshGroup* groupShapeOf(PZ_Object& object, PZ_Object*& holder)
{
    if (object.NumChildren() == 0)
        throw CsException(23553);
    holder = object.GetChild(0u);
    EshObject* record = holder->getEshObject();
    if (!record)
        throw CsException(23553);
    // The visitor picks out an EshGroup by double dispatch; its m_object stays null for a record
    // of another class.
    Utilities::TypeCheckingSemanticVisitor<EshGroup> visitor;
    record->accept(visitor);
    if (!visitor.m_object)
        throw CsException(23553);
    return visitor.m_object;
}

} // namespace

ContainingObject::ContainingObject(PptContainer& container) : m_container(&container) {}

ContainingObject::~ContainingObject()
{
    delete m_container;
}

EshObject* ContainingObject::getEshObject()
{
    return m_container;
}

uint32_t ContainingObject::GetIDPrv() const
{
    return static_cast<uint32_t>(m_container->getId());
}

EshContentProperties& ContainingObject::getContentPropertiesPrv()
{
    PZ_Object* holder = nullptr;
    return groupShapeOf(*this, holder)->getContentPropertiesReference();
}

EshRectAtom* ContainingObject::getClientAnchorPrv()
{
    PZ_Object* holder = nullptr;
    // Called for its checks and for holder; the returned record is not needed, since the anchor is
    // looked up from the holding object.
    groupShapeOf(*this, holder);
    return Utilities::getShapeClientAnchor(*holder);
}

const Table* Table::queryForType(const PZ_Object& object)
{
    return queryForTableType(object);
}

// Each class needs its own pair of bodies: the static type of *this chooses the visit overload.
#define PZ_ACCEPT(Class)                                                                                              \
    void Class::accept(ObjectVisitor& visitor) { visitor.visit(*this); }                                              \
    void Class::accept(ConstObjectVisitor& visitor) const { visitor.visit(*this); }
PZ_ACCEPT(ContainingObject)
PZ_ACCEPT(Group)
PZ_ACCEPT(Table)
#undef PZ_ACCEPT

} // namespace PZEngine
} // namespace ORX
