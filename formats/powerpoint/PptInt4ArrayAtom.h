#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

// Two 32-bit values (type 2031) kept only to be written back; the bytes of a
// longer body after them are the atom's rest.
class PptInt4ArrayAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x07EF };

    PptInt4ArrayAtom() : PptAtom(RecordType, 0), m_value1(0), m_value2(0) {}
    explicit PptInt4ArrayAtom(const EshHeader& header) : PptAtom(header), m_value1(0), m_value2(0) {}
    bool accept(EshVisitor& visitor) override;

    uint32_t m_value1;
    uint32_t m_value2;
};
