#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

class EshObject;

// Meta-character atoms: where a field sits in the text of its shape, in
// characters from the start of that text.

// A date-and-time field (type 4087) with its format (0 to 12).
class PptDateTimeMCAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FF7 };

    PptDateTimeMCAtom() : PptAtom(RecordType, 0), m_position(0), m_formatIndex(0) {}
    explicit PptDateTimeMCAtom(const EshHeader& header) : PptAtom(header), m_position(0), m_formatIndex(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_position;
    uint32_t m_formatIndex;
};

// A generic date field (type 4088).
class PptGenericDateMCAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FF8 };

    PptGenericDateMCAtom() : PptAtom(RecordType, 0), m_position(0) {}
    explicit PptGenericDateMCAtom(const EshHeader& header) : PptAtom(header), m_position(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_position;
};

// A header text field (type 4089).
class PptHeaderMCAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FF9 };

    PptHeaderMCAtom() : PptAtom(RecordType, 0), m_position(0) {}
    explicit PptHeaderMCAtom(const EshHeader& header) : PptAtom(header), m_position(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_position;
};

// A footer text field (type 4090).
class PptFooterMCAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FFA };

    PptFooterMCAtom() : PptAtom(RecordType, 0), m_position(0) {}
    explicit PptFooterMCAtom(const EshHeader& header) : PptAtom(header), m_position(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_position;
};

// The character position of a meta-character record (slide number, date and
// time, generic date, header, footer, date with its own format); false for
// any other record.
bool PptMetaCharacterPosition(const EshObject& record, int64_t& position);
// A date and time, generic date, header, footer or own-format date record
// read as one: a meta-character other than the slide number.
bool PptIsOtherMetaCharacter(const EshObject& record);
// A copy of a meta-character record other than the slide number (its format
// and the bytes after its fields as they are) placed at position; null for
// any other record. The caller owns it.
PptAtom* PptMetaCharacterAt(const EshObject& record, int32_t position);
