#pragma once
#include <cstdint>

#include "formats/officeart/EshObject.h"
#include "foundation/base/ChAutoPointable.h"

template <class T>
class EshIterator;

// Whatever can hand out a walk over its children: a drawing object of a
// format library, or an iterator (over the children of its current object).
// Every iterator returned belongs to the caller.
class EshChildrenIteratorCreator : public ChAutoPointable
{
public:
    ~EshChildrenIteratorCreator() override {}

    virtual EshIterator<EshObject>* getChildrenIterator() const = 0;

    // A walk over the children that has already advanced n times, or to its
    // end when there are fewer.
    EshIterator<EshObject>* getOffsetChildrenIterator(uint32_t n) const;
    // A walk over the children of one type id: it skips offset children,
    // then stands on the first child of the type and advances count more
    // times (or to its end).
    template <class T>
    EshIterator<T>* getTypedChildrenIterator(uint32_t offset, uint16_t type, uint32_t count) const;
};

// A walk over drawing objects: the current object (not owned by the caller),
// stepping forward, and a walk over the current object's children.
template <class T>
class EshIterator : public EshChildrenIteratorCreator
{
public:
    EshIterator<EshObject>* getChildrenIterator() const override = 0;
    virtual T* getObject() const = 0;
    virtual void advance() = 0;
    virtual bool isAtEnd() const = 0;
};

// A walk that is at its end from the start.
template <class T>
class NullEshIterator : public EshIterator<T>
{
public:
    EshIterator<EshObject>* getChildrenIterator() const override { return nullptr; }
    T* getObject() const override { return nullptr; }
    void advance() override {}
    bool isAtEnd() const override { return true; }
};

// Hands out empty walks.
class NullEshChildrenIteratorCreator : public EshChildrenIteratorCreator
{
public:
    EshIterator<EshObject>* getChildrenIterator() const override;
};

// The filter of getTypedChildrenIterator: it owns the inner walk and stops
// only on objects of the wanted type id.
template <class T>
class EshTypedIterator : public EshIterator<T>
{
public:
    EshTypedIterator(EshIterator<EshObject>* inner, uint16_t type) : m_inner(inner), m_type(type) {}
    ~EshTypedIterator() override { delete m_inner; }

    EshIterator<EshObject>* getChildrenIterator() const override
    {
        return m_inner ? m_inner->getChildrenIterator() : nullptr;
    }
    // The current object as a T; null at the end or when it is not a T.
    T* getObject() const override { return m_inner ? dynamic_cast<T*>(m_inner->getObject()) : nullptr; }
    bool isAtEnd() const override { return !m_inner || m_inner->isAtEnd(); }
    void advance() override
    {
        if (isAtEnd())
            return;
        do
            m_inner->advance();
        while (!m_inner->isAtEnd() && !matches());
    }

    // Whether the inner walk stands on an object of the type.
    bool matches() const
    {
        const EshObject* object = m_inner->getObject();
        return object && object->getType() == m_type;
    }

private:
    EshTypedIterator(const EshTypedIterator&) = delete;
    EshTypedIterator& operator=(const EshTypedIterator&) = delete;

    EshIterator<EshObject>* m_inner;
    uint16_t m_type;
};

template <class T>
EshIterator<T>* EshChildrenIteratorCreator::getTypedChildrenIterator(uint32_t offset, uint16_t type,
                                                                     uint32_t count) const
{
    EshTypedIterator<T>* filter = new EshTypedIterator<T>(getOffsetChildrenIterator(offset), type);
    if (!filter->isAtEnd() && !filter->matches())
        filter->advance();
    for (uint32_t i = 0; i < count && !filter->isAtEnd(); ++i)
        filter->advance();
    return filter;
}
