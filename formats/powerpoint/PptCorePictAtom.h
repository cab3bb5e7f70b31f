#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptGeometryAtoms.h"

// A picture's core record (type 4038): a leading byte kept for writing back
// and the picture's rectangle.
class PptCorePictAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FC6 };

    PptCorePictAtom() : PptAtom(RecordType, 0), m_leadingByte(0) {}
    explicit PptCorePictAtom(const EshHeader& header) : PptAtom(header), m_leadingByte(0) {}
    bool accept(EshVisitor& visitor) override;

    uint8_t m_leadingByte;
    PptGRectAtom m_rect;
};
