#pragma once
#include <cstdint>

#include "formats/officeart/EshObject.h"

// The patriarch: the top group of a drawing. It carries the shape id of the
// drawing's top group record and nothing else.
class EshPatriarch : public EshObject
{
public:
    enum : uint16_t { Type = 5 };

    EshPatriarch() : EshObject(Type), m_shapeID(0) {}

    uint32_t getShapeID() const { return m_shapeID; }
    void setShapeID(uint32_t id) { m_shapeID = id; }

    bool accept(EshVisitor& visitor) override;

private:
    uint32_t m_shapeID;
};
