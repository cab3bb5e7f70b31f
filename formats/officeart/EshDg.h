#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The drawing record of one drawing; the drawing id is the record instance.
// Body: shape count, last shape id.
class EshDg : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF008 };
    enum : uint8_t { DefaultVersion = 0 };

    EshDg() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshDg(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    uint32_t getShapeCount() const { return m_shapeCount; }
    void setShapeCount(uint32_t count) { m_shapeCount = count; }
    uint32_t getLastShapeId() const { return m_lastShapeId; }
    void setLastShapeId(uint32_t id) { m_lastShapeId = id; }

private:
    uint32_t m_shapeCount = 0;
    uint32_t m_lastShapeId = 0;
};
