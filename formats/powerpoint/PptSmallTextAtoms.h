#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptColor.h"

// The slide and text type an outline text's bullet styles belong to
// (type 4015).
class PptOutlineBulletAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FAF };

    PptOutlineBulletAtom() : PptAtom(RecordType, 0), m_slideId(0), m_textType(0) {}
    explicit PptOutlineBulletAtom(const EshHeader& header) : PptAtom(header), m_slideId(0), m_textType(0) {}
    bool accept(EshVisitor& visitor) override;

    uint32_t m_slideId;
    uint32_t m_textType;
};

// Two indent values (type 10000), kept for writing back.
class PptRulerIndentAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x2710 };

    PptRulerIndentAtom() : PptAtom(RecordType, 0), m_first(0), m_second(0) {}
    explicit PptRulerIndentAtom(const EshHeader& header) : PptAtom(header), m_first(0), m_second(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_first;
    int32_t m_second;
};

// A paragraph-format record (type 4067). The model gives its values no
// meaning; it keeps them, in the file's order, for writing back.
class PptParaFormatAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FE3 };
    enum : uint32_t { ShortCount = 3, LongCount = 9, ByteCount = 3 };

    PptParaFormatAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptParaFormatAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    bool m_flags[4]; // the four 2-bit fields of the first word, non-zero = true
    PptColor m_colour;
    int16_t m_shorts[ShortCount];
    int32_t m_longs[LongCount];
    uint32_t m_byteValue;
    uint8_t m_bytes[ByteCount];

private:
    void clearFields();
};
