#pragma once
#include <cstdint>

#include "engines/presentation/commands/CommandOfKind.h"
#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UndoManager.h"
#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "formats/officeart/EshColor.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/engine/ObjectOrNothing.h"

namespace ORX {
namespace PZEngine {

// Property descriptors: the value type, the capability that carries it, how
// to read and write it, and whether two changes of it merge into one step
// (only the centre, size and rotation, which a drag changes many times).
class CenterProperty
{
public:
    typedef CsPoint<int32_t> Type;
    typedef Movable Capability;
    enum : bool { Merges = true };
    static Type get(const Capability& target) { return target.GetCenter(); }
    static void set(Capability& target, const Type& value) { target.SetCenter(value); }
};

class SizeProperty
{
public:
    typedef CsPoint<uint32_t> Type;
    typedef Resizable Capability;
    enum : bool { Merges = true };
    static Type get(const Capability& target) { return target.GetSize(); }
    static void set(Capability& target, const Type& value) { target.SetSize(value); }
};

class RotationProperty
{
public:
    typedef double Type;
    typedef Rotatable Capability;
    enum : bool { Merges = true };
    static Type get(const Capability& target) { return target.GetRotation(); }
    static void set(Capability& target, const Type& value) { target.SetRotation(value); }
};

class PrimaryFillColorProperty
{
public:
    typedef ObjectOrNothing<EshColor> Type;
    typedef Fillable Capability;
    enum : bool { Merges = false };
    static Type get(const Capability& target) { return target.GetPrimaryFillColor(); }
    static void set(Capability& target, const Type& value) { target.SetPrimaryFillColor(value); }
};

class FillOnProperty
{
public:
    typedef ObjectOrNothing<bool> Type;
    typedef Fillable Capability;
    enum : bool { Merges = false };
    static Type get(const Capability& target) { return target.GetFillOn(); }
    static void set(Capability& target, const Type& value) { target.SetFillOn(value); }
};

class TextAnchorProperty
{
public:
    typedef ObjectOrNothing<EshTextAnchorEnums> Type;
    typedef StyledTextable Capability;
    enum : bool { Merges = false };
    static Type get(const Capability& target) { return target.GetTextAnchor(); }
    static void set(Capability& target, const Type& value) { target.SetTextAnchor(value); }
};

// Sets one property of an object. Executing it writes the stored value and
// keeps the one it replaced, so the command is its own inverse. Centre, size
// and rotation commands reach their own visitor overloads (and so can
// merge); the other kinds take the generic visit.
template <class Property>
class PropertySetCommand : public Command<CommandVisitor>
{
public:
    typedef typename Property::Type Type;
    typedef typename Property::Capability Capability;

    PropertySetCommand(Capability& target, const Type& value) : m_target(target), m_value(value) {}

    Smart_ptr<Command<CommandVisitor>> execute() override
    {
        Type previous = Property::get(m_target);
        Property::set(m_target, m_value);
        m_value = previous;
        return Smart_ptr<Command<CommandVisitor>>(this);
    }

    bool canMerge(const Command<CommandVisitor>& other, bool) const override { return sameTarget(other) != nullptr; }

    // A later change of the same property and target gives its value; an
    // earlier one is absorbed as it is.
    bool tryMerge(const Command<CommandVisitor>& other, bool otherFirst) override
    {
        const PropertySetCommand* same = sameTarget(other);
        if (!same)
            return false;
        if (!otherFirst)
            m_value = same->m_value;
        return true;
    }

    void accept(CommandVisitor& visitor) const override
    {
        if constexpr (Property::Merges)
            visitor.visit(*this);
        else
            visitor.visit(static_cast<const Command<CommandVisitor>&>(*this));
    }

    const Capability& target() const { return m_target; }
    const Type& value() const { return m_value; }

private:
    const PropertySetCommand* sameTarget(const Command<CommandVisitor>& other) const
    {
        if constexpr (!Property::Merges)
            return nullptr;
        else
        {
            const PropertySetCommand* same = commandOfKind<PropertySetCommand, CommandVisitor>(other);
            return same && &same->m_target == &m_target ? same : nullptr;
        }
    }

    Capability& m_target;
    Type m_value;
};

Smart_ptr<Command<CommandVisitor>> createMoveCommand(Movable& target, const CsPoint<int32_t>& center);
Smart_ptr<Command<CommandVisitor>> createSizeCommand(Resizable& target, const CsPoint<uint32_t>& size);
Smart_ptr<Command<CommandVisitor>> createRotateCommand(Rotatable& target, double degrees);
// These three change the object and every descendant that has the property
// as one command; null when none has it.
Smart_ptr<Command<CommandVisitor>> createSetPrimaryFillColorCommand(PZ_Object& object,
                                                                    const ObjectOrNothing<EshColor>& colour);
Smart_ptr<Command<CommandVisitor>> createSetFillOnCommand(PZ_Object& object, const ObjectOrNothing<bool>& on);
Smart_ptr<Command<CommandVisitor>> createTextAnchorCommand(PZ_Object& object,
                                                           const ObjectOrNothing<EshTextAnchorEnums>& anchor);

} // namespace PZEngine
} // namespace ORX
