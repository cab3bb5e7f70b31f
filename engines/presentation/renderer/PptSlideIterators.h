#pragma once
// Walks over the presentation model that the slide renderer hands to the
// OfficeArt renderer and searches with typed children iterators: an object
// and its records, the children of an object, and an iterator that owns the
// one record it stands on.
#include <cstdint>

#include "formats/officeart/EshIterator.h"

namespace ORX {
namespace PZEngine {

class PZ_Object;
class PZ_SlideBase;

namespace Renderer {

// Stands on a slide's drawing root, then at its end; its children are the
// slide's objects.
class PptSlideRootEshObjectIterator : public EshIterator<EshObject>
{
public:
    explicit PptSlideRootEshObjectIterator(PZ_SlideBase* slide) : m_slide(slide) {}

    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override;
    void advance() override { m_slide = nullptr; }
    bool isAtEnd() const override { return m_slide == nullptr; }

private:
    PZ_SlideBase* m_slide;
};

// A slide's objects in two passes: every object that is not a comment in
// the slide's order, then the comments, so that their markers lie on top.
class PptSlideChildrenEshObjectIterator : public EshIterator<EshObject>
{
public:
    explicit PptSlideChildrenEshObjectIterator(PZ_SlideBase* slide);

    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override;
    void advance() override;
    bool isAtEnd() const override;

private:
    void step();
    bool stops() const;

    PZ_SlideBase* m_slide;
    uint32_t m_index;
    bool m_comments;
};

// Stands on one object's record, then at its end; its children are the
// object's child objects.
class PptShapeEshObjectIterator : public EshIterator<EshObject>
{
public:
    // A null object gives an iterator at its end.
    explicit PptShapeEshObjectIterator(PZ_Object* object) : m_object(object) {}

    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override;
    void advance() override { m_object = nullptr; }
    bool isAtEnd() const override { return m_object == nullptr; }

private:
    PZ_Object* m_object;
};

// The child objects of one object, from an index on, each presented by its
// record.
class PptShapeChildrenEshObjectIterator : public EshIterator<EshObject>
{
public:
    PptShapeChildrenEshObjectIterator(PZ_Object* object, uint32_t index) : m_object(object), m_index(index) {}

    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override;
    void advance() override;
    bool isAtEnd() const override;

private:
    PZ_Object* m_object;
    uint32_t m_index;
};

// Stands on one record it owns; advancing deletes the record. Used for
// records the renderer makes itself (a default headers-and-footers atom).
template <class T>
class PptOwningEshIterator : public EshIterator<T>
{
public:
    explicit PptOwningEshIterator(T* record) : m_record(record) {}
    ~PptOwningEshIterator() override { delete m_record; }

    EshIterator<EshObject>* getChildrenIterator() const override { return new NullEshIterator<EshObject>(); }
    T* getObject() const override { return m_record; }
    void advance() override
    {
        delete m_record;
        m_record = nullptr;
    }
    bool isAtEnd() const override { return m_record == nullptr; }

private:
    PptOwningEshIterator(const PptOwningEshIterator&) = delete;
    PptOwningEshIterator& operator=(const PptOwningEshIterator&) = delete;

    T* m_record;
};

// The first programmable binary tag (0x138A) named name, among the tags of
// the programmable-tags containers (0x1388) that are children of children
// from offset on: an iterator standing on it, owned by the caller; null when
// there is none. The name is compared unit by unit with the tag's first
// string record (a tag without one has the empty name); name ends with a 0.
EshIterator<EshObject>* findProgBinaryTag(const EshChildrenIteratorCreator& children, uint32_t offset,
                                          const unsigned short* name);

// The same among the slide's programmable-tags object.
EshIterator<EshObject>* findProgBinaryTag(const PZ_SlideBase& slide, const unsigned short* name);

// An iterator over the data of a programmable tag (its 0x138B child)
// standing on the tag: null when the tag has no data.
EshIterator<EshObject>* progBinaryTagData(const EshChildrenIteratorCreator& tag);

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
