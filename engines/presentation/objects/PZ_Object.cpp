/*
 * Keeps an object's child list together with the ownership marks and reference counts of the
 * children. Insertion goes through adopt and removal through release, so a child's parent, owned
 * flag and count change along with the list.
 */
#include "engines/presentation/objects/PZ_Object.h"

#include "formats/officeart/EshObject.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {

PZ_Object::PZ_Object() : m_retriever(nullptr), m_parent(nullptr), m_owned(false) {}

PZ_Object::~PZ_Object()
{
    delete m_retriever;
    m_retriever = nullptr;
    // The list is emptied before any child is dropped. A child that a Smart_ptr still holds
    // survives, with its parent cleared.
    std::vector<PZ_Object*> children;
    children.swap(m_children);
    for (PZ_Object* child : children)
        dispose(child);
}

uint32_t PZ_Object::GetShapeType() const
{
    const EshObject* record = getEshObject();
    return record ? record->getType() : 0;
}

void PZ_Object::takeBinaryDataRetriever(BinaryDataRetriever* retriever)
{
    // Without this test, passing the current retriever again would delete the one being kept.
    if (retriever == m_retriever)
        return;
    delete m_retriever;
    m_retriever = retriever;
}

uint32_t PZ_Object::NumChildren() const
{
    return static_cast<uint32_t>(m_children.size());
}

void PZ_Object::InsertChild(PZ_Object& object, uint32_t index)
{
    if (index > m_children.size())
        throw CsException(1005);
    // Adopting first lets a refused object leave the list untouched. If the insertion itself
    // fails, release takes the marks back without deleting the object.
    adopt(object, this);
    try
    {
        m_children.insert(m_children.begin() + index, &object);
    }
    catch (...)
    {
        release(object);
        throw;
    }
}

void PZ_Object::DeleteChild(uint32_t index)
{
    PZ_Object* child = GiveUpChildOwnership(index);
    if (child->refCount() == 0)
        delete child;
}

PZ_Object* PZ_Object::GiveUpChildOwnership(uint32_t index)
{
    if (index >= m_children.size())
        throw CsException(1005);
    PZ_Object* child = m_children[index];
    m_children.erase(m_children.begin() + index);
    // Lowers the count but never deletes, even at 0, since the caller takes the child over.
    release(*child);
    return child;
}

PZ_Object* PZ_Object::GetChild(uint32_t index)
{
    if (index >= m_children.size())
        throw CsException(1005);
    return m_children[index];
}

const PZ_Object* PZ_Object::GetChild(uint32_t index) const
{
    if (index >= m_children.size())
        throw CsException(1005);
    return m_children[index];
}

} // namespace PZEngine
} // namespace ORX
