#include "engines/presentation/objects/PZ_ObjectContainer.h"

#include "engines/presentation/objects/PZ_Object.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
struct ListReference;
}

// A child list holds a reference on each child through the object's own
// count. Handing a child over to a caller lowers that count without deleting
// (the caller then owns the object), which Smart_ptr itself never does; this
// counting policy, private to the lists, gives them that step.
template <>
struct sp_traits_normal<PZEngine::ListReference>
{
    static void add(RefCount& object) { ++object.m_refCount; }
    // The count after the drop.
    static int32_t drop(RefCount& object) { return --object.m_refCount; }
};

namespace PZEngine {
namespace {
typedef sp_traits_normal<ListReference> Counting;
}

const PZ_Object* PZ_ConstObjectContainer::GetChild(uint32_t type, uint32_t n) const
{
    const uint32_t index = GetIndexOfChild(type, n);
    return index < NumChildren() ? GetChild(index) : nullptr;
}

uint32_t PZ_ConstObjectContainer::GetIndexOfChild(uint32_t type, uint32_t n) const
{
    const uint32_t count = NumChildren();
    if (n == 0)
        return count;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (GetChild(i)->GetShapeType() == type && ++seen == n)
            return i;
    }
    return count;
}

void PZ_ObjectContainer::AppendChild(PZ_Object& object)
{
    InsertChild(object, NumChildren());
}

void PZ_ObjectContainer::DeleteChild(uint32_t type, uint32_t n)
{
    const uint32_t index = GetIndexOfChild(type, n);
    if (index < NumChildren())
        DeleteChild(index);
}

PZ_Object* PZ_ObjectContainer::GetChild(uint32_t type, uint32_t n)
{
    const uint32_t index = GetIndexOfChild(type, n);
    return index < NumChildren() ? GetChild(index) : nullptr;
}

PZ_Object* PZ_ObjectContainer::GetChildByType(uint32_t type)
{
    return GetChild(type, 1);
}

const PZ_Object* PZ_ObjectContainer::GetChildByType(uint32_t type) const
{
    return PZ_ConstObjectContainer::GetChild(type, 1);
}

void PZ_ObjectContainer::ReorderChild(uint32_t from, uint32_t to)
{
    PZ_Object* child = GiveUpChildOwnership(from);
    try
    {
        InsertChild(*child, to);
    }
    catch (...)
    {
        if (child->refCount() == 0)
            delete child;
        throw;
    }
}

void PZ_ObjectContainer::ClearChildren()
{
    for (uint32_t n = NumChildren(); n > 0; --n)
        DeleteChild(n - 1);
}

void PZ_ObjectContainer::adopt(PZ_Object& object, PZ_Object* parent)
{
    if (object.m_owned)
        throw CsException(1004);
    for (const PZ_Object* up = parent; up; up = up->m_parent)
    {
        if (up == &object)
            throw CsException(1004);
    }
    object.m_owned = true;
    object.m_parent = parent;
    Counting::add(object);
}

bool PZ_ObjectContainer::release(PZ_Object& object)
{
    object.m_owned = false;
    object.m_parent = nullptr;
    return Counting::drop(object) == 0;
}

void PZ_ObjectContainer::dispose(PZ_Object* object)
{
    if (release(*object))
        delete object;
}

} // namespace PZEngine
} // namespace ORX
