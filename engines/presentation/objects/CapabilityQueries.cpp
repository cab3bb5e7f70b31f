/*
 * Finds out whether an object offers a capability and returns it as that interface. A query builds
 * a visitor, the object's accept calls the visit overload for its own class, and that overload
 * leaves a converted pointer or null in m_result for the query to return. The answer for each
 * class is fixed at compile time by its inheritance. The explicit instantiations and the named
 * functions at the end let callers work with forward declarations of the interfaces.
 */
#include "engines/presentation/objects/CapabilityQueries.h"

#include <type_traits>

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/VoiceNote.h"

namespace ORX {
namespace PZEngine {
namespace {

// A class has a capability exactly when it derives from its interface; the
// object is handed out through the derived-to-base conversion of its own
// class.
template <class C, class Class>
C* capabilityOf(Class& object)
{
    // The branch must be if constexpr: for a class without C the static_cast would not compile,
    // even if it were never reached. With C as Fillable, a Textbox takes the cast and a Picture
    // returns null. A class that inherited C twice without virtual inheritance would pass the test
    // but fail to compile at the cast, as the base is ambiguous. The test needs complete class
    // types, hence the includes above.
    if constexpr (std::is_base_of<C, Class>::value)
        return static_cast<C*>(&object);
    else
        return nullptr;
}

} // namespace

// Defines the mutable and the const visit of a class together. The const one asks for const C;
// is_base_of ignores const, so the same helper serves both.
#define PZ_QUERY_VISIT(Class)                                                                                         \
    template <class C>                                                                                                \
    void QueryForCapabilityVisitor<C>::visit(Class& object)                                                           \
    {                                                                                                                 \
        m_result = capabilityOf<C>(object);                                                                           \
    }                                                                                                                 \
    template <class C>                                                                                                \
    void ConstQueryForCapabilityVisitor<C>::visit(const Class& object)                                                \
    {                                                                                                                 \
        m_result = capabilityOf<const C>(object);                                                                     \
    }

// Each visit declared in the two visitor templates needs its line here, or the instantiations
// below leave an undefined symbol at link time.
PZ_QUERY_VISIT(GenericObject)
PZ_QUERY_VISIT(AutoShape)
PZ_QUERY_VISIT(ClosedAutoShape)
PZ_QUERY_VISIT(OpenAutoShape)
PZ_QUERY_VISIT(Picture)
PZ_QUERY_VISIT(Textbox)
PZ_QUERY_VISIT(ContainingObject)
PZ_QUERY_VISIT(Group)
PZ_QUERY_VISIT(Table)
PZ_QUERY_VISIT(Cell)
PZ_QUERY_VISIT(Comment)
PZ_QUERY_VISIT(VoiceNote)

#undef PZ_QUERY_VISIT

template <class C>
C* queryForCapability(PZ_Object& object)
{
    QueryForCapabilityVisitor<C> visitor;
    // accept is virtual, so the visit that runs matches the object's real class although the
    // parameter is a PZ_Object. The result points into the object, not into the visitor, and stays
    // usable after the visitor is gone.
    object.accept(visitor);
    return visitor.m_result;
}

template <class C>
const C* queryForCapability(const PZ_Object& object)
{
    ConstQueryForCapabilityVisitor<C> visitor;
    // The const object selects the accept overload that takes a ConstObjectVisitor, which is why a
    // separate visitor template exists.
    object.accept(visitor);
    return visitor.m_result;
}

// The template bodies are visible only in this source file, so other sources can link just to the
// instances listed here. A new capability needs a visitor line in this block and a function line
// in the next.
template class QueryForCapabilityVisitor<Visible>;
template class QueryForCapabilityVisitor<Movable>;
template class QueryForCapabilityVisitor<Resizable>;
template class QueryForCapabilityVisitor<Rotatable>;
template class QueryForCapabilityVisitor<Fillable>;
template class QueryForCapabilityVisitor<Textable>;
template class QueryForCapabilityVisitor<StyledTextable>;
template class ConstQueryForCapabilityVisitor<StyledTextable>;
template class ConstQueryForCapabilityVisitor<Referencable>;

template Visible* queryForCapability<Visible>(PZ_Object&);
template Movable* queryForCapability<Movable>(PZ_Object&);
template Resizable* queryForCapability<Resizable>(PZ_Object&);
template Rotatable* queryForCapability<Rotatable>(PZ_Object&);
template Fillable* queryForCapability<Fillable>(PZ_Object&);
template Textable* queryForCapability<Textable>(PZ_Object&);
template StyledTextable* queryForCapability<StyledTextable>(PZ_Object&);
template const StyledTextable* queryForCapability<StyledTextable>(const PZ_Object&);
template const Referencable* queryForCapability<Referencable>(const PZ_Object&);

// These plain functions fix C by name, so a caller such as Fillable::queryForCapability needs no
// template argument.
Visible* queryForVisibleCapability(PZ_Object& object) { return queryForCapability<Visible>(object); }
Movable* queryForMovableCapability(PZ_Object& object) { return queryForCapability<Movable>(object); }
Resizable* queryForResizableCapability(PZ_Object& object) { return queryForCapability<Resizable>(object); }
Rotatable* queryForRotatableCapability(PZ_Object& object) { return queryForCapability<Rotatable>(object); }
Fillable* queryForFillableCapability(PZ_Object& object) { return queryForCapability<Fillable>(object); }
Textable* queryForTextableCapability(PZ_Object& object) { return queryForCapability<Textable>(object); }
StyledTextable* queryForStyledTextableCapability(PZ_Object& object)
{
    return queryForCapability<StyledTextable>(object);
}
const StyledTextable* queryForStyledTextableCapability(const PZ_Object& object)
{
    return queryForCapability<StyledTextable>(object);
}
const Referencable* queryForReferencableCapability(const PZ_Object& object)
{
    return queryForCapability<Referencable>(object);
}

} // namespace PZEngine
} // namespace ORX
