/*
 * Generates the optional appearance values of shapes from the property lists in the header. Each
 * list row becomes four free functions over the shape's fill or stroke group, plus a Set/Get pair
 * on the default class of its capability. A Set or Get call hands the shape from getShape() and
 * the matching free functions to the Utilities templates, which choose between storing, deleting
 * and returning empty. No value is cached here, so a read goes to the shape's property group.
 */
#include "engines/presentation/objects/AppearanceCapabilities.h"

#include "engines/presentation/objects/CapabilityQueries.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshShape.h"

namespace ORX {
namespace PZEngine {

// The row LineWeight, for example, makes isLineWeightSet, getLineWeight, setLineWeight and
// unsetLineWeight over the isWeightSet, getWeight, setWeight and unsetWeight methods of
// getStroke(). Group and Prop must therefore spell the shape's own method names.
#define PZ_DEFINE_ACCESSORS(Name, Type, Group, Prop, IsSet)                                                           \
    bool IsSet(const EshShape& shape) { return shape.get##Group().is##Prop##Set(); }                                  \
    Type get##Name(const EshShape& shape) { return shape.get##Group().get##Prop(); }                                  \
    void set##Name(EshShape& shape, const Type& value) { shape.get##Group().set##Prop(value); }                       \
    void unset##Name(EshShape& shape) { shape.get##Group().unset##Prop(); }
PZ_FILL_VALUES(PZ_DEFINE_ACCESSORS)
PZ_LINE_VALUES(PZ_DEFINE_ACCESSORS)
PZ_ARROW_VALUES(PZ_DEFINE_ACCESSORS)
#undef PZ_DEFINE_ACCESSORS

// The getters and setters of a default implementation over getShape().
#define PZ_DEFINE_VALUE(Class, Name, Type, IsSet)                                                                     \
    void Class::Set##Name(const ObjectOrNothing<Type>& value)                                                         \
    {                                                                                                                 \
        Utilities::setOptionalProperty<Type>(value, *getShape(), &set##Name, &unset##Name);                           \
    }                                                                                                                 \
    ObjectOrNothing<Type> Class::Get##Name() const                                                                    \
    {                                                                                                                 \
        return Utilities::getOptionalProperty<Type>(*const_cast<Class*>(this)->getShape(), &IsSet, &get##Name);       \
    }
#define PZ_FILLABLE(Name, Type, Group, Prop, IsSet) PZ_DEFINE_VALUE(DefaultFillable, Name, Type, IsSet)
#define PZ_LINEABLE(Name, Type, Group, Prop, IsSet) PZ_DEFINE_VALUE(DefaultLineable, Name, Type, IsSet)
#define PZ_ARROWABLE(Name, Type, Group, Prop, IsSet) PZ_DEFINE_VALUE(DefaultArrowable, Name, Type, IsSet)
PZ_FILL_VALUES(PZ_FILLABLE)
PZ_LINE_VALUES(PZ_LINEABLE)
PZ_ARROW_VALUES(PZ_ARROWABLE)

Fillable* Fillable::queryForCapability(PZ_Object& object)
{
    // Null when the object's class does not derive from Fillable, as with an OpenAutoShape or a
    // Picture.
    return queryForFillableCapability(object);
}

} // namespace PZEngine
} // namespace ORX
