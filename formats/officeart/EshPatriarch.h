#pragma once
#include <cstdint>

#include "formats/officeart/EshObject.h"
#include "formats/officeart/EshRectAtom.h"

// The patriarch: the top group of a drawing. It carries the shape id of the
// drawing's top group record and that group's record, so that the rectangle
// a file holds there comes back on save (one made new holds zeros, as the
// writers of these files put there).
class EshPatriarch : public EshObject
{
public:
    enum : uint16_t { Type = 5 };

    EshPatriarch() : EshObject(Type), m_shapeID(0) {}

    uint32_t getShapeID() const { return m_shapeID; }
    void setShapeID(uint32_t id) { m_shapeID = id; }

    EshSpgr& getGroupRecord() { return m_group; }
    const EshSpgr& getGroupRecord() const { return m_group; }

    bool accept(EshVisitor& visitor) override;

private:
    uint32_t m_shapeID;
    EshSpgr m_group;
};
