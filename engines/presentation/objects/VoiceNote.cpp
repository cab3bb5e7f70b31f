#include "engines/presentation/objects/VoiceNote.h"

#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/ObjectVisitor.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptDataModelVisitor.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExternalAtoms.h"

namespace ORX {
namespace PZEngine {
namespace {

class ExObjRefFinder : public PptDataModelVisitor
{
public:
    using PptDataModelVisitor::visit;
    bool visit(PptExObjRefAtom& record) override
    {
        m_found = &record;
        return true;
    }

    PptExObjRefAtom* m_found = nullptr;
};

ObjectOrNothing<uint32_t> exObjIdOf(const PZ_Object* child)
{
    if (!child)
        return ObjectOrNothing<uint32_t>();
    EshObject* record = const_cast<PZ_Object*>(child)->getEshObject();
    if (!record)
        return ObjectOrNothing<uint32_t>();
    ExObjRefFinder finder;
    record->accept(finder);
    if (!finder.m_found)
        return ObjectOrNothing<uint32_t>();
    return ObjectOrNothing<uint32_t>(static_cast<uint32_t>(finder.m_found->m_objectId));
}

} // namespace

VoiceNote::VoiceNote(EshShape& shape) : m_shape(&shape) {}

VoiceNote::~VoiceNote()
{
    delete m_shape;
}

ObjectOrNothing<uint32_t> VoiceNote::getExObjID(const PZ_Object& object)
{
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
