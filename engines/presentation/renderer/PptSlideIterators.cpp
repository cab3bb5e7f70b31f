/*
 * Presents a slide's object tree as iterators over OfficeArt records and searches such trees for
 * named binary tags. A walk starts at the slide's drawing root, goes through getChildrenIterator()
 * to the slide's objects and from there to their child objects, one level per call. On a null
 * slide or object, or past the last child, these iterators give a null record and an iterator at
 * its end, so a walk may descend without checking first. Iterators are made with new and belong to
 * whoever asked for them.
 */
#include "engines/presentation/renderer/PptSlideIterators.h"

#include <memory>

#include "engines/presentation/model/PZ_SlideBase.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "formats/officeart/EshRoot.h"
#include "engines/presentation/renderer/TypedChildrenIterator.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

// Whether the tag's first string record holds exactly name.
bool tagNamed(const EshChildrenIteratorCreator& tag, const unsigned short* name)
{
    std::unique_ptr<EshIterator<EshObject>> strings(tag.getTypedChildrenIterator<EshObject>(0, kCString, 0));
    const PptCString* text = strings->isAtEnd() ? nullptr : dynamic_cast<const PptCString*>(strings->getObject());
    // A tag without a name string has no name, not the empty one.
    return text && text->m_text == name;
}

// Presents one object as the only child.
class OneObjectSource : public EshChildrenIteratorCreator
{
public:
    explicit OneObjectSource(PZ_Object* object) : m_object(object) {}
    // Gives an iterator standing on the object itself, not on its children, so a search for
    // children meets the object.
    EshIterator<EshObject>* getChildrenIterator() const override { return new PptShapeEshObjectIterator(m_object); }

private:
    PZ_Object* m_object;
};

} // namespace

EshIterator<EshObject>* PptSlideRootEshObjectIterator::getChildrenIterator() const
{
    return new PptSlideChildrenEshObjectIterator(m_slide);
}

EshObject* PptSlideRootEshObjectIterator::getObject() const
{
    return m_slide ? m_slide->GetDrawingRoot() : nullptr;
}

PptSlideChildrenEshObjectIterator::PptSlideChildrenEshObjectIterator(PZ_SlideBase* slide)
    : m_slide(slide), m_index(0), m_comments(false)
{
    // A slide without children starts in the comments pass, because isAtEnd() reports an end only
    // there; otherwise stops() would ask an empty slide for child 0. With children, child 0 may be
    // a comment, so the start moves on to the first child of the current pass.
    if (!m_slide || m_slide->NumChildren() == 0)
        m_comments = true;
    else
        while (!stops())
            step();
}

// The first time the index runs past the last child it goes back to 0 for the comments pass; the
// second time it stays there, which is the end. Children shape, comment, shape are thus visited as
// 0, 2, 1.
void PptSlideChildrenEshObjectIterator::step()
{
    ++m_index;
    if (m_index >= m_slide->NumChildren() && !m_comments)
    {
        m_index = 0;
        m_comments = true;
    }
}

bool PptSlideChildrenEshObjectIterator::stops() const
{
    // The end counts as a stop: it ends the loops that call this and keeps GetChild() within
    // range.
    if (isAtEnd())
        return true;
    const bool comment = Comment::queryForType(*m_slide->GetChild(m_index)) != nullptr;
    return comment == m_comments;
}

bool PptSlideChildrenEshObjectIterator::isAtEnd() const
{
    return !m_slide || (m_comments && m_index >= m_slide->NumChildren());
}

void PptSlideChildrenEshObjectIterator::advance()
{
    if (isAtEnd())
        return;
    // Steps before testing, since the current child already satisfies stops() and would hold the
    // iterator in place.
    do
        step();
    while (!stops());
}

EshObject* PptSlideChildrenEshObjectIterator::getObject() const
{
    return isAtEnd() ? nullptr : m_slide->GetChild(m_index)->getEshObject();
}

EshIterator<EshObject>* PptSlideChildrenEshObjectIterator::getChildrenIterator() const
{
    return new PptShapeChildrenEshObjectIterator(isAtEnd() ? nullptr : m_slide->GetChild(m_index), 0);
}

EshIterator<EshObject>* PptShapeEshObjectIterator::getChildrenIterator() const
{
    return new PptShapeChildrenEshObjectIterator(m_object, 0);
}

EshObject* PptShapeEshObjectIterator::getObject() const
{
    return m_object ? m_object->getEshObject() : nullptr;
}

// One level deeper than this iterator: the children of the child it stands on, not those of
// m_object.
EshIterator<EshObject>* PptShapeChildrenEshObjectIterator::getChildrenIterator() const
{
    return new PptShapeChildrenEshObjectIterator(isAtEnd() ? nullptr : m_object->GetChild(m_index), 0);
}

EshObject* PptShapeChildrenEshObjectIterator::getObject() const
{
    return isAtEnd() ? nullptr : m_object->GetChild(m_index)->getEshObject();
}

void PptShapeChildrenEshObjectIterator::advance()
{
    if (!isAtEnd())
        ++m_index;
}

bool PptShapeChildrenEshObjectIterator::isAtEnd() const
{
    return !m_object || m_index >= m_object->NumChildren();
}

EshIterator<EshObject>* findProgBinaryTag(const EshChildrenIteratorCreator& children, uint32_t offset,
                                          const unsigned short* name)
{
    if (!name)
        return nullptr;
    std::unique_ptr<EshIterator<EshObject>> lists(children.getTypedChildrenIterator<EshObject>(offset, kProgTags, 0));
    // Containers and their tags are searched in order and the first match wins. Only the matching
    // tag iterator is released to the caller; the others are deleted on the way out.
    for (; !lists->isAtEnd(); lists->advance())
    {
        std::unique_ptr<EshIterator<EshObject>> tags(lists->getTypedChildrenIterator<EshObject>(0, kProgBinaryTag, 0));
        for (; !tags->isAtEnd(); tags->advance())
            if (tagNamed(*tags, name))
                return tags.release();
    }
    return nullptr;
}

EshIterator<EshObject>* findProgBinaryTag(const PZ_SlideBase& slide, const unsigned short* name)
{
    PZ_Object* tags = slide.GetProgTags();
    if (!tags)
        return nullptr;
    // The search looks for tag containers among children, while the slide hands out the container
    // itself, so it is wrapped as the only child of a source.
    return findProgBinaryTag(OneObjectSource(tags), 0, name);
}

EshIterator<EshObject>* progBinaryTagData(const EshChildrenIteratorCreator& tag)
{
    std::unique_ptr<EshIterator<EshObject>> data(tag.getTypedChildrenIterator<EshObject>(0, kBinaryTagData, 0));
    // An iterator that found no data is deleted here, so callers test for null.
    return data->isAtEnd() ? nullptr : data.release();
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
