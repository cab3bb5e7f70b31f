#pragma once
// Walks an animation container that stays in the file: the records are read
// one by one where the previous read left the binary reader's cursor, so they
// come in file order and a consumer walks a record's children before moving
// on to its next sibling.
#include <cstdint>

#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "formats/officeart/EshIterator.h"

class OcMark;
class PptObjectFactory;

namespace ORX {
namespace PptFilter {

// Stands on the animation container itself (one object, then at its end).
class AnimContEshObjectIterator : public EshIterator<EshObject>
{
public:
    // Takes the container (read with its child headers) and the mark of the
    // cursor just after it.
    AnimContEshObjectIterator(const Smart_ptr<PZ_PptFileReader>& reader, PptObjectFactory& factory,
                              EshObject* container, OcMark* mark);
    ~AnimContEshObjectIterator() override;

    // Moves the cursor to the container's first child; the only seek of the
    // walk.
    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override { return m_container; }
    void advance() override;
    bool isAtEnd() const override { return m_container == nullptr; }

private:
    Smart_ptr<PZ_PptFileReader> m_reader;
    PptObjectFactory& m_factory;
    EshObject* m_container;
    OcMark* m_mark;
};

// The children of one record, each read at the cursor when reached.
class AnimChildrenEshObjectIterator : public EshIterator<EshObject>
{
public:
    AnimChildrenEshObjectIterator(const Smart_ptr<PZ_PptFileReader>& reader, PptObjectFactory& factory,
                                  EshObject* container);
    ~AnimChildrenEshObjectIterator() override;

    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override { return m_current; }
    void advance() override;
    bool isAtEnd() const override;

private:
    void readCurrent();

    Smart_ptr<PZ_PptFileReader> m_reader;
    PptObjectFactory& m_factory;
    EshObject* m_container;
    EshObject* m_current;
    uint32_t m_index;
};

} // namespace PptFilter
} // namespace ORX
