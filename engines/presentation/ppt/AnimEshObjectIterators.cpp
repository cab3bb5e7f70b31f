/*
 * Reads the records of an animation container one at a time while a consumer walks them. Both
 * iterators work through the one binary reader of the shared file reader, so its cursor is common
 * state and the order of calls decides what is read. The outer iterator owns the container and the
 * mark, whereas a children iterator owns just its current record and borrows the parent.
 */
#include "engines/presentation/ppt/AnimEshObjectIterators.h"

#include <memory>

#include "formats/common/OcMark.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptObjectFactory.h"

namespace ORX {
namespace PptFilter {

AnimContEshObjectIterator::AnimContEshObjectIterator(const Smart_ptr<PZ_PptFileReader>& reader,
                                                     PptObjectFactory& factory, EshObject* container, OcMark* mark)
    : m_reader(reader), m_factory(factory), m_container(container), m_mark(mark)
{
}

AnimContEshObjectIterator::~AnimContEshObjectIterator()
{
    delete m_mark;
    delete m_container;
}

EshIterator<EshObject>* AnimContEshObjectIterator::getChildrenIterator() const
{
    if (!m_container)
        return new NullEshIterator<EshObject>();
    // The reader may have been used elsewhere since the container was read. A second call starts
    // the children over from the same mark.
    m_reader->getBinaryReader().seek(m_mark);
    return new AnimChildrenEshObjectIterator(m_reader, m_factory, m_container);
}

void AnimContEshObjectIterator::advance()
{
    // Children iterators hold this container as a plain pointer, so they must be done before this
    // step.
    delete m_container;
    m_container = nullptr;
}

AnimChildrenEshObjectIterator::AnimChildrenEshObjectIterator(const Smart_ptr<PZ_PptFileReader>& reader,
                                                             PptObjectFactory& factory, EshObject* container)
    : m_reader(reader), m_factory(factory), m_container(container), m_current(nullptr), m_index(0)
{
    // The first child is read right here, so merely creating the iterator moves the shared cursor.
    if (!isAtEnd())
        readCurrent();
}

AnimChildrenEshObjectIterator::~AnimChildrenEshObjectIterator()
{
    delete m_current;
}

void AnimChildrenEshObjectIterator::readCurrent()
{
    std::unique_ptr<EshObject> record(m_factory.createObject(
        m_container->getChildType(m_index), static_cast<uint8_t>(m_container->getChildVersion(m_index) & 0xFF)));
    if (record)
        m_reader->getBinaryReader().read(*record);
    m_current = record.release();
}

bool AnimChildrenEshObjectIterator::isAtEnd() const
{
    return !m_container || m_index >= m_container->getNumChildren();
}

void AnimChildrenEshObjectIterator::advance()
{
    if (isAtEnd())
        return;
    // An iterator made by getChildrenIterator points at this record and must not be used after it
    // is deleted.
    delete m_current;
    m_current = nullptr;
    ++m_index;
    if (!isAtEnd())
        readCurrent();
}

EshIterator<EshObject>* AnimChildrenEshObjectIterator::getChildrenIterator() const
{
    if (!m_current)
        return new NullEshIterator<EshObject>();
    return new AnimChildrenEshObjectIterator(m_reader, m_factory, m_current);
}

} // namespace PptFilter
} // namespace ORX
