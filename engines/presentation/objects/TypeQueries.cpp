/*
 * Finds an object's class by double dispatch instead of a cast: accept calls back the visit
 * overload for the object's class, and a visitor that overrides one overload notes the address.
 * The named functions at the end wrap the template for callers.
 */
#include "engines/presentation/objects/TypeQueries.h"

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"

namespace ORX {
namespace PZEngine {
namespace {

template <class T>
class TypeQueryVisitor : public ObjectVisitor
{
public:
    using ObjectVisitor::visit;
    // The using-declaration keeps the base's other overloads visible, which this one would
    // otherwise hide.
    void visit(T& object) override { m_result = &object; }
    // Stays null unless accept leads to the overload for T, which is how a mismatch is reported.
    T* m_result = nullptr;
};

template <class T>
class ConstTypeQueryVisitor : public ConstObjectVisitor
{
public:
    using ConstObjectVisitor::visit;
    void visit(const T& object) override { m_result = &object; }
    const T* m_result = nullptr;
};

} // namespace

template <class T>
T* queryForType(PZ_Object& object)
{
    TypeQueryVisitor<T> visitor;
    object.accept(visitor);
    return visitor.m_result;
}

template <class T>
const T* queryForType(const PZ_Object& object)
{
    ConstTypeQueryVisitor<T> visitor;
    object.accept(visitor);
    return visitor.m_result;
}

// The template bodies are visible in this source only, so a query for a further class needs its
// own instantiation here or callers fail to link.
template AutoShape* queryForType<AutoShape>(PZ_Object&);
template const AutoShape* queryForType<AutoShape>(const PZ_Object&);
template const Table* queryForType<Table>(const PZ_Object&);
template Cell* queryForType<Cell>(PZ_Object&);
template const Comment* queryForType<Comment>(const PZ_Object&);

AutoShape* queryForAutoShapeType(PZ_Object& object) { return queryForType<AutoShape>(object); }
const AutoShape* queryForAutoShapeType(const PZ_Object& object) { return queryForType<AutoShape>(object); }
const Table* queryForTableType(const PZ_Object& object) { return queryForType<Table>(object); }
Cell* queryForCellType(PZ_Object& object) { return queryForType<Cell>(object); }
const Comment* queryForCommentType(const PZ_Object& object) { return queryForType<Comment>(object); }

} // namespace PZEngine
} // namespace ORX
