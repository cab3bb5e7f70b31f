/*
 * Wraps an owned shape record as a sound-playing object and finds the external object it refers
 * to. The accessors answer from the shape, so its id and properties are not held twice. The id
 * lookup is static and walks child records, so it works on other object classes as well.
 */
#include "engines/presentation/objects/VoiceNote.h"

#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/ObjectVisitor.h"
#include "engines/presentation/objects/PptRecordCatcher.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExternalAtoms.h"

namespace ORX {
namespace PZEngine {
namespace {

// Empty both for a null child and for a child whose record is of another class; an id of 0 is
// still a value.
ObjectOrNothing<uint32_t> exObjIdOf(const PZ_Object* child)
{
    const PptExObjRefAtom* reference = child ? recordOf<PptExObjRefAtom>(*child) : nullptr;
    if (!reference)
        return ObjectOrNothing<uint32_t>();
    return ObjectOrNothing<uint32_t>(static_cast<uint32_t>(reference->m_objectId));
}

} // namespace

// Takes over the shape, which must come from new because the destructor deletes it.
VoiceNote::VoiceNote(EshShape& shape) : m_shape(&shape) {}

VoiceNote::~VoiceNote()
{
    delete m_shape;
}

ObjectOrNothing<uint32_t> VoiceNote::getExObjID(const PZ_Object& object)
{
    // A direct child wins: once one is found, the client data is not searched.
    const PZ_Object* reference = object.GetChildByType(PptExObjRefAtom::RecordType);
    if (!reference)
    {
        const PZ_Object* clientData = object.GetChildByType(PptEshClientData::RecordType);
        if (clientData)
            reference = clientData->GetChildByType(PptExObjRefAtom::RecordType);
    }
    return exObjIdOf(reference);
}

EshRectAtom* VoiceNote::getClientAnchor()
{
    return Utilities::getShapeClientAnchor(*this);
}

EshContentProperties& VoiceNote::getContentProperties()
{
    return m_shape->getContentPropertiesReference();
}

EshObject* VoiceNote::getEshObject()
{
    return m_shape;
}

EshShape* VoiceNote::getShape()
{
    return m_shape;
}

uint32_t VoiceNote::GetID() const
{
    return m_shape->getContentProperties().getShapeID();
}

void VoiceNote::accept(ObjectVisitor& visitor)
{
    visitor.visit(*this);
}

void VoiceNote::accept(ConstObjectVisitor& visitor) const
{
    visitor.visit(*this);
}

} // namespace PZEngine
} // namespace ORX
