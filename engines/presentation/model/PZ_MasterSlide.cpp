/*
 * Builds empty master slides and finds the master shape an auto shape inherits from, by looking up
 * the shape's master id among this slide's own objects.
 */
#include "engines/presentation/model/PZ_MasterSlide.h"

#include "engines/presentation/objects/AutoShape.h"

namespace ORX {
namespace PZEngine {

PZ_MasterSlide::~PZ_MasterSlide() {}

PZ_MasterSlide* PZ_MasterSlide::NewL()
{
    return new PZ_MasterSlide;
}

const PZ_Object* PZ_MasterSlide::GetMasterShape(const PZ_Object& object) const
{
    const AutoShape* shape = AutoShape::queryForType(object);
    if (!shape)
        return nullptr;
    // The id is optional; a shape without one inherits from nothing here.
    const ObjectOrNothing<uint32_t> master = shape->GetMasterID();
    return master.hasValue() ? GetObjectById(*master.get()) : nullptr;
}

} // namespace PZEngine
} // namespace ORX
