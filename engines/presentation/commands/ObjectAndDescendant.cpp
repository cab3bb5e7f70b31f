/*
 * Finds the text anchor shared by an object and everything nested in it, and builds the commands
 * that change an object's place, size, rotation, fill or anchor. The three readers end in one
 * recursive walk and differ in whether it gets a master slide to fill in unset anchors. The create
 * functions hand their command back to the caller.
 */
#include "engines/presentation/commands/ObjectAndDescendant.h"

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "formats/powerpoint/PptSlideAtoms.h"

namespace ORX {
namespace PZEngine {

typedef AmbiguityCollection<ObjectOrNothing<EshTextAnchorEnums>> Anchors;

namespace {

// Takes the object's own anchor, then those of its children, depth first. The result is empty when
// nothing in the tree holds text. Anchors top, top, middle give an ambiguous result.
Anchors collectAnchors(const PZ_Object& object, const PZ_MasterSlide* master)
{
    Anchors out;
    if (const StyledTextable* text = StyledTextable::queryForCapability(object))
    {
        ObjectOrNothing<EshTextAnchorEnums> anchor = text->GetTextAnchor();
        // An unset anchor is the one of the master's shape it comes from.
        if (!anchor.hasValue() && master)
            if (const PZ_Object* inherited = master->GetMasterShape(object))
                if (const StyledTextable* from = StyledTextable::queryForCapability(*inherited))
                    anchor = from->GetTextAnchor();
        // Collected even when still unset: "nothing" counts as a value, so one unset and one set
        // anchor are ambiguous.
        out.collect(anchor);
    }
    // Ambiguity is final, as no later value can undo it, so the walk stops there.
    for (uint32_t i = 0; i < object.NumChildren() && !out.isAmbiguous(); ++i)
    {
        const Anchors child = collectAnchors(*object.GetChild(i), master);
        if (!child.isEmpty())
            out.collectInternal(child);
    }
    return out;
}

} // namespace

Anchors getObjectAndDescendantTextAnchor(const PZ_Object& object)
{
    return collectAnchors(object, nullptr);
}

Anchors getObjectAndDescendantFlattenedTextAnchor(const PZ_Object& object, const PZ_MasterSlide& master)
{
    return collectAnchors(object, &master);
}

Anchors getFlattenedTextAnchor(const PZ_Object& object, const PZ_Slide& slide, const PZ_Presentation& presentation)
{
    // The cast gives null for a missing atom or one of another type. Then, or when no master is
    // found, unset anchors stay unset instead of being looked up.
    const PptSlideAtom* atom = dynamic_cast<const PptSlideAtom*>(slide.GetSlideAtom());
    // Holds the master for the whole walk, which only gets a reference to it.
    Smart_ptr<PZ_MasterSlide> master;
    if (atom)
        master = presentation.FindMasterSlide(static_cast<uint32_t>(atom->m_masterId));
    return master ? getObjectAndDescendantFlattenedTextAnchor(object, *master)
                  : getObjectAndDescendantTextAnchor(object);
}

Smart_ptr<Command<CommandVisitor>> createMoveCommand(Movable& target, const CsPoint<int32_t>& center)
{
    return Smart_ptr<Command<CommandVisitor>>(new PropertySetCommand<CenterProperty>(target, center));
}

Smart_ptr<Command<CommandVisitor>> createSizeCommand(Resizable& target, const CsPoint<uint32_t>& size)
{
    return Smart_ptr<Command<CommandVisitor>>(new PropertySetCommand<SizeProperty>(target, size));
}

Smart_ptr<Command<CommandVisitor>> createRotateCommand(Rotatable& target, double degrees)
{
    return Smart_ptr<Command<CommandVisitor>>(new PropertySetCommand<RotationProperty>(target, degrees));
}

Smart_ptr<Command<CommandVisitor>> createSetPrimaryFillColorCommand(PZ_Object& object,
                                                                    const ObjectOrNothing<EshColor>& colour)
{
    return createObjectAndDescendantPropertySetCommand<PrimaryFillColorProperty>(object, colour);
}

Smart_ptr<Command<CommandVisitor>> createSetFillOnCommand(PZ_Object& object, const ObjectOrNothing<bool>& on)
{
    return createObjectAndDescendantPropertySetCommand<FillOnProperty>(object, on);
}

Smart_ptr<Command<CommandVisitor>> createTextAnchorCommand(PZ_Object& object,
                                                           const ObjectOrNothing<EshTextAnchorEnums>& anchor)
{
    return createObjectAndDescendantPropertySetCommand<TextAnchorProperty>(object, anchor);
}

} // namespace PZEngine
} // namespace ORX
