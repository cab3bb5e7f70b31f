/*
 * Deletes the record together with its wrapper, so a wrapped record must have no other owner;
 * visitors receive the wrapper.
 */
#include "engines/presentation/objects/GenericObject.h"

#include "engines/presentation/objects/ObjectVisitor.h"
#include "formats/officeart/EshObject.h"

namespace ORX {
namespace PZEngine {

GenericObject::~GenericObject()
{
    delete m_record;
}

void GenericObject::accept(ObjectVisitor& visitor)
{
    visitor.visit(*this);
}

void GenericObject::accept(ConstObjectVisitor& visitor) const
{
    visitor.visit(*this);
}

} // namespace PZEngine
} // namespace ORX
