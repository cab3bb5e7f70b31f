#pragma once
#include <cstdint>

namespace ORX {
namespace PZEngine {

class PZ_Object;

// Read access to an ordered list of slide objects, with lookups by record
// type (an object's GetShapeType). Slides and objects both offer it.
class PZ_ConstObjectContainer
{
public:
    virtual ~PZ_ConstObjectContainer() {}

    virtual uint32_t NumChildren() const = 0;
    // CsException 1005 for an index not below NumChildren().
    virtual const PZ_Object* GetChild(uint32_t index) const = 0;
    // The n-th child (counted from 1) whose type is the given one, in list
    // order; null when there are fewer, and always null for n 0.
    virtual const PZ_Object* GetChild(uint32_t type, uint32_t n) const;
    // The list index of that child; NumChildren() when there is none.
    virtual uint32_t GetIndexOfChild(uint32_t type, uint32_t n) const;
};

// An owning list of slide objects. An object has one owner at a time: the
// list holds one reference on each child (the object's reference count), so
// a child that a Smart_ptr also holds outlives its removal from the list,
// and one that nothing else holds is deleted with it.
class PZ_ObjectContainer : public PZ_ConstObjectContainer
{
public:
    using PZ_ConstObjectContainer::GetChild;

    // Inserts before the position (the count appends) and takes the object.
    // CsException 1005 for a position past the count; 1004 for an object
    // that already has an owner, or that is this list's own object or one of
    // its ancestors.
    virtual void InsertChild(PZ_Object& object, uint32_t index) = 0;
    virtual void AppendChild(PZ_Object& object);
    // Removes the child and drops the list's reference (deleting it when
    // nothing else holds it). CsException 1005 for an index past the list.
    virtual void DeleteChild(uint32_t index) = 0;
    // Deletes the n-th child of the type; nothing happens when there is none.
    virtual void DeleteChild(uint32_t type, uint32_t n);
    // Removes the child and hands the list's reference to the caller, who
    // then owns it (to delete, or to hold in a Smart_ptr). CsException 1005
    // for an index past the list.
    virtual PZ_Object* GiveUpChildOwnership(uint32_t index) = 0;
    virtual PZ_Object* GetChild(uint32_t index) = 0;
    virtual PZ_Object* GetChild(uint32_t type, uint32_t n);
    virtual PZ_Object* GetChildByType(uint32_t type);
    virtual const PZ_Object* GetChildByType(uint32_t type) const;
    // Moves the child at from to position to of the list without it; if the
    // insertion fails the child is dropped as DeleteChild would.
    virtual void ReorderChild(uint32_t from, uint32_t to);
    // Deletes the children from the last to the first.
    virtual void ClearChildren();

protected:
    // The owner bookkeeping of a list: adopt checks that the object may join
    // a list whose own object is parent (null for a slide), marks it owned
    // and takes a reference; release undoes that and answers whether the
    // object is now held by nobody; dispose releases and deletes an object
    // that nobody holds any more.
    static void adopt(PZ_Object& object, PZ_Object* parent);
    static bool release(PZ_Object& object);
    static void dispose(PZ_Object* object);
};

} // namespace PZEngine
} // namespace ORX
