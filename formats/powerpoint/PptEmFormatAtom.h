#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

// One 32-bit value (type 4065) kept only to be written back.
class PptEmFormatAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FE1 };

    PptEmFormatAtom() : PptAtom(RecordType, 0), m_value(0) {}
    explicit PptEmFormatAtom(const EshHeader& header) : PptAtom(header), m_value(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_value;
};
