#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptColor.h"

// A character-format record (type 4066). The model gives its values no
// meaning; it keeps them, in the file's order, for writing back.
class PptCharFormatAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FE2 };

    PptCharFormatAtom();
    explicit PptCharFormatAtom(const EshHeader& header);

    bool accept(EshVisitor& visitor) override;

    uint16_t m_value1;
    uint16_t m_value2;
    uint32_t m_value3;
    uint16_t m_value4;
    PptColor m_colour;
    uint32_t m_value5;
    uint32_t m_value6;
};
