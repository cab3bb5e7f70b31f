/*
 * Keeps the parts of a page and settles how each is replaced and freed. Plain records are deleted
 * outright, by replace when a setter brings a new one and by the destructor at the end. PZ_Object
 * instances may also be counted by other holders, so they enter through adopt and leave through
 * release or dispose, whether they are children, slide objects or single members. The id search
 * and the header rebuild walk the children in list order, while the drawing record carries the
 * shape-id counter and the shape count.
 */
#include "engines/presentation/model/PZ_SlideBase.h"

#include "engines/presentation/model/PZ_RecordTypes.h"
#include "engines/presentation/objects/CapabilityQueries.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace {

using namespace PZRecordType;

template <class T>
void replace(T*& member, T* record)
{
    // Setting the record that is already there must do nothing: deleting it would leave the member
    // pointing at freed memory.
    if (member == record)
        return;
    delete member;
    member = record;
}

} // namespace

PZ_SlideBase::PZ_SlideBase()
    : m_persistAtom(nullptr), m_slideId(0), m_persistRef(0), m_slideContainer(nullptr), m_slideAtom(nullptr),
      m_drawingContainer(nullptr), m_drawingRoot(nullptr), m_eshDrawingContainer(nullptr), m_dg(nullptr),
      m_background(nullptr), m_groupContainer(nullptr), m_solver(nullptr), m_progTags(nullptr),
      m_headersFooters(nullptr), m_topGroup(nullptr)
{
}

PZ_SlideBase::~PZ_SlideBase()
{
    delete m_slideContainer;
    delete m_slideAtom;
    delete m_drawingContainer;
    delete m_drawingRoot;
    delete m_eshDrawingContainer;
    delete m_dg;
    // Object members go through replaceObject instead of a plain delete, so that dispose decides
    // what happens to an object others still hold.
    replaceObject(m_background, nullptr);
    delete m_groupContainer;
    replaceObject(m_solver, nullptr);
    replaceObject(m_progTags, nullptr);
    replaceObject(m_headersFooters, nullptr);
    delete m_topGroup;
    std::vector<PZ_Object*> children;
    // The list is emptied before its objects go, so code that looks at this page during their
    // destruction finds no children instead of pointers to freed ones.
    children.swap(m_children);
    for (PZ_Object* child : children)
        dispose(child);
    std::vector<PZ_Object*> objects;
    objects.swap(m_slideObjects);
    for (PZ_Object* object : objects)
        dispose(object);
    for (PptColorSchemeAtom* scheme : m_colorSchemes)
        delete scheme;
    for (PptTxMasterStyleAtom* style : m_txStyles)
        delete style;
}

void PZ_SlideBase::SetSlideAtom(PptAtom* atom)
{
    replace(m_slideAtom, atom);
}

uint32_t PZ_SlideBase::NumChildren() const
{
    return static_cast<uint32_t>(m_children.size());
}

void PZ_SlideBase::InsertChild(PZ_Object& object, uint32_t index)
{
    // The count itself is a valid index and appends: with three children, 3 is accepted and 4
    // throws.
    if (index > m_children.size())
        throw CsException(1005);
    // Ownership is taken before the list changes, so an adopt that throws leaves the list as it
    // was. If the insertion fails, release undoes the adoption and the object stays with the
    // caller.
    adopt(object, nullptr);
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

void PZ_SlideBase::DeleteChild(uint32_t index)
{
    // The call is virtual, so a subclass's own GiveUpChildOwnership takes part in a deletion too;
    // it also checks the index. A child that is still counted elsewhere is only taken out of the
    // list and left to its holders.
    PZ_Object* child = GiveUpChildOwnership(index);
    if (child->refCount() == 0)
        delete child;
}

PZ_Object* PZ_SlideBase::GiveUpChildOwnership(uint32_t index)
{
    if (index >= m_children.size())
        throw CsException(1005);
    PZ_Object* child = m_children[index];
    m_children.erase(m_children.begin() + index);
    release(*child);
    return child;
}

PZ_Object* PZ_SlideBase::GetChild(uint32_t index)
{
    if (index >= m_children.size())
        throw CsException(1005);
    return m_children[index];
}

const PZ_Object* PZ_SlideBase::GetChild(uint32_t index) const
{
    if (index >= m_children.size())
        throw CsException(1005);
    return m_children[index];
}

uint32_t PZ_SlideBase::NumSlideObjects() const
{
    return static_cast<uint32_t>(m_slideObjects.size());
}

void PZ_SlideBase::AppendSlideObject(PZ_Object* object)
{
    if (!object)
        throw CsException(1004);
    adopt(*object, nullptr);
    try
    {
        m_slideObjects.push_back(object);
    }
    catch (...)
    {
        release(*object);
        throw;
    }
}

PZ_Object* PZ_SlideBase::GetSlideObject(uint32_t index)
{
    if (index >= m_slideObjects.size())
        throw CsException(1005);
    return m_slideObjects[index];
}

const PZ_Object* PZ_SlideBase::GetSlideObject(uint32_t index) const
{
    if (index >= m_slideObjects.size())
        throw CsException(1005);
    return m_slideObjects[index];
}

PptColorSchemeAtom* PZ_SlideBase::GetColorScheme(uint32_t index) const
{
    if (index >= m_colorSchemes.size())
        throw CsException(1005);
    return m_colorSchemes[index];
}

void PZ_SlideBase::AppendColorScheme(PptColorSchemeAtom* scheme)
{
    // The record belongs to the page from the call on: when the list cannot grow it is deleted
    // here, so a caller must not delete it after an exception. InsertChild differs and leaves its
    // object with the caller.
    try
    {
        m_colorSchemes.push_back(scheme);
    }
    catch (...)
    {
        delete scheme;
        throw;
    }
}

PptTxMasterStyleAtom* PZ_SlideBase::GetTxStyle(uint32_t index) const
{
    if (index >= m_txStyles.size())
        throw CsException(1005);
    return m_txStyles[index];
}

void PZ_SlideBase::AppendTxStyle(PptTxMasterStyleAtom* style)
{
    try
    {
        m_txStyles.push_back(style);
    }
    catch (...)
    {
        delete style;
        throw;
    }
}

const PZ_Object* PZ_SlideBase::GetObjectById(uint32_t id) const
{
    for (const PZ_Object* child : m_children)
    {
        const Referencable* referencable = queryForReferencableCapability(*child);
        if (referencable && referencable->GetID() == id)
            return child;
    }
    return nullptr;
}

uint32_t PZ_SlideBase::reserveShapeId()
{
    if (!m_dg)
        throw CsException(23553);
    const uint32_t last = m_dg->getLastShapeId();
    // Adding 1 to this value would wrap to 0, so the counter stops here unchanged. Otherwise a
    // last id of 2049 is stored and answered as 2050.
    if (last == 0xFFFFFFFFu)
        throw CsException(1004);
    m_dg->setLastShapeId(last + 1);
    return last + 1;
}

void PZ_SlideBase::SetChildrenHeaders()
{
    if (!m_groupContainer || !m_topGroup || !m_dg)
        throw CsException(23553);
    // Checked before removeChildren, so this exception leaves the former headers in place.
    m_groupContainer->removeChildren();
    EshHeader header;
    header.m_recordType = m_topGroup->getType();
    m_groupContainer->addChild(header);
    for (const PZ_Object* child : m_children)
    {
        const uint32_t type = child->GetShapeType();
        if (type == CommentContainerType)
            continue;
        header.m_recordType = static_cast<uint16_t>(type);
        m_groupContainer->addChild(header);
    }
    // The count includes the top group but no comments: two shapes and one comment give 3.
    m_dg->setShapeCount(m_groupContainer->getNumChildren());
}

void PZ_SlideBase::SetSlideContainer(PptContainer* record)
{
    replace(m_slideContainer, record);
}

void PZ_SlideBase::SetDrawingContainer(PptContainer* record)
{
    replace(m_drawingContainer, record);
}

void PZ_SlideBase::SetDrawingRoot(EshRoot* root)
{
    replace(m_drawingRoot, root);
}

void PZ_SlideBase::SetEshDrawingContainer(EshContainer* record)
{
    replace(m_eshDrawingContainer, record);
}

void PZ_SlideBase::SetEshDg(EshDg* record)
{
    replace(m_dg, record);
}

void PZ_SlideBase::SetGroupContainer(EshContainer* record)
{
    replace(m_groupContainer, record);
}

void PZ_SlideBase::SetTopGroup(EshPatriarch* record)
{
    replace(m_topGroup, record);
}

void PZ_SlideBase::replaceObject(PZ_Object*& member, PZ_Object* object)
{
    if (member == object)
        return;
    // Adopting comes first because it may throw, and the member then still holds its old object.
    // The member is switched before the old object is disposed of, so it does not point at a freed
    // one meanwhile.
    if (object)
        adopt(*object, nullptr);
    PZ_Object* old = member;
    member = object;
    if (old)
        dispose(old);
}

void PZ_SlideBase::SetBackground(PZ_Object* object)
{
    replaceObject(m_background, object);
}

void PZ_SlideBase::SetSolver(PZ_Object* object)
{
    replaceObject(m_solver, object);
}

void PZ_SlideBase::SetProgTags(PZ_Object* object)
{
    replaceObject(m_progTags, object);
}

void PZ_SlideBase::SetHeadersFooters(PZ_Object* object)
{
    replaceObject(m_headersFooters, object);
}

} // namespace PZEngine
} // namespace ORX
