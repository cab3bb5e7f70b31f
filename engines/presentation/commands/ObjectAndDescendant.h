#pragma once
#include "engines/presentation/commands/AmbiguityCollection.h"
#include "engines/presentation/commands/PropertySetCommand.h"

namespace ORX {
namespace PZEngine {

class PZ_MasterSlide;
class PZ_Presentation;
class PZ_Slide;

// One command setting the property on the object and on every descendant
// that has it: the members' commands first (in child order), the object's
// own last. Without an aggregate needed, the object's own command; null
// when neither the object nor a descendant has the property.
template <class Property>
Smart_ptr<Command<CommandVisitor>> createObjectAndDescendantPropertySetCommand(PZ_Object& object,
                                                                             const typename Property::Type& value)
{
    typedef Smart_ptr<Command<CommandVisitor>> Ptr;
    Ptr own;
    if (typename Property::Capability* target = Property::Capability::queryForCapability(object))
        own = Ptr(new PropertySetCommand<Property>(*target, value));
    Smart_ptr<AggregateCommand<CommandVisitor>> all;
    for (uint32_t i = 0; i < object.NumChildren(); ++i)
    {
        Ptr child = createObjectAndDescendantPropertySetCommand<Property>(*object.GetChild(i), value);
        if (!child)
            continue;
        if (!all)
            all = Smart_ptr<AggregateCommand<CommandVisitor>>(new AggregateCommand<CommandVisitor>);
        all->add(child);
    }
    if (!all)
        return own;
    if (own)
        all->add(own);
    return Ptr(all.get());
}

// The text anchors of the object and its descendants; the walk stops at the
// first difference.
AmbiguityCollection<ObjectOrNothing<EshTextAnchorEnums>> getObjectAndDescendantTextAnchor(const PZ_Object& object);
// The same with an unset anchor taken from the master's shape the object
// inherits from.
AmbiguityCollection<ObjectOrNothing<EshTextAnchorEnums>>
getObjectAndDescendantFlattenedTextAnchor(const PZ_Object& object, const PZ_MasterSlide& master);
// Flattened against the slide's master; unflattened when it has none.
AmbiguityCollection<ObjectOrNothing<EshTextAnchorEnums>>
getFlattenedTextAnchor(const PZ_Object& object, const PZ_Slide& slide, const PZ_Presentation& presentation);

} // namespace PZEngine
} // namespace ORX
