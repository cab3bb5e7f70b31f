#pragma once

#include "engines/presentation/objects/ObjectVisitor.h"

namespace ORX {
namespace PZEngine {

class Visible;
class Movable;
class Resizable;
class Rotatable;
class Flippable;
class Referencable;
class Fillable;
class Lineable;
class Arrowable;
class Textable;
class StyledTextable;

// Finds an object's capability interface C by double dispatch: the visit of
// a class that has C stores the object as its C interface; every other visit
// leaves the result null. The visits of PZ_Object and FileProxy keep the
// defaults. Instances: Visible, Movable, Resizable, Rotatable, Fillable,
// Textable, StyledTextable.
template <class C>
class QueryForCapabilityVisitor : public ObjectVisitor
{
public:
    QueryForCapabilityVisitor() : m_result(nullptr) {}

    using ObjectVisitor::visit;
    void visit(GenericObject& object) override;
    void visit(AutoShape& object) override;
    void visit(ClosedAutoShape& object) override;
    void visit(OpenAutoShape& object) override;
    void visit(Picture& object) override;
    void visit(Textbox& object) override;
    void visit(ContainingObject& object) override;
    void visit(Group& object) override;
    void visit(Table& object) override;
    void visit(Cell& object) override;
    void visit(Comment& object) override;
    void visit(VoiceNote& object) override;

    C* m_result;
};

// The same over a const object. Instances: StyledTextable, Referencable.
template <class C>
class ConstQueryForCapabilityVisitor : public ConstObjectVisitor
{
public:
    ConstQueryForCapabilityVisitor() : m_result(nullptr) {}

    using ConstObjectVisitor::visit;
    void visit(const GenericObject& object) override;
    void visit(const AutoShape& object) override;
    void visit(const ClosedAutoShape& object) override;
    void visit(const OpenAutoShape& object) override;
    void visit(const Picture& object) override;
    void visit(const Textbox& object) override;
    void visit(const ContainingObject& object) override;
    void visit(const Group& object) override;
    void visit(const Table& object) override;
    void visit(const Cell& object) override;
    void visit(const Comment& object) override;
    void visit(const VoiceNote& object) override;

    const C* m_result;
};

// The object's C interface, or null when its class lacks C.
template <class C>
C* queryForCapability(PZ_Object& object);
template <class C>
const C* queryForCapability(const PZ_Object& object);

Visible* queryForVisibleCapability(PZ_Object& object);
Movable* queryForMovableCapability(PZ_Object& object);
Resizable* queryForResizableCapability(PZ_Object& object);
Rotatable* queryForRotatableCapability(PZ_Object& object);
Fillable* queryForFillableCapability(PZ_Object& object);
Textable* queryForTextableCapability(PZ_Object& object);
StyledTextable* queryForStyledTextableCapability(PZ_Object& object);
const StyledTextable* queryForStyledTextableCapability(const PZ_Object& object);
const Referencable* queryForReferencableCapability(const PZ_Object& object);

} // namespace PZEngine
} // namespace ORX
