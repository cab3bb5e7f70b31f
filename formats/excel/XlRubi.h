#pragma once
// Phonetic (ruby) settings of a sheet: the font and script of phonetic
// guides, their alignment and the cell ranges they apply to. The record and
// the sheet-level holder keep the same settings; nothing interprets them.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;

class XlRubi : public XlRecord
{
public:
    XlRubi();
    explicit XlRubi(XlHeader& header);
    ~XlRubi() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void appendArea(XlRef* area);
    XlRef* getArea(unsigned long i) const;
    // Deletes the ranges when the record owns them; empties the list always.
    void clearAreas();
    uint32_t getAreaCount() const { return areas.m_count; }
    // The settings word of the file: type in bits 0-1, alignment in 2-3,
    // the three option bits in 4, 5 and 6.
    uint16_t getSettingsWord() const;
    void setSettingsWord(uint16_t word);
    unsigned short getPersistLength() const { return static_cast<unsigned short>(6 + 8 * areas.m_count); }

    uint16_t fontIndex;
    uint8_t phoneticType;
    int32_t alignment;
    uint8_t option4;
    uint8_t option5;
    uint8_t option6;
    ChVector<XlRef*> areas;
    uint8_t ownsAreas;
};

class XlPhoneticTable : public XlObject
{
public:
    XlPhoneticTable();
    ~XlPhoneticTable() override;

    void setDefault();
    void appendArea(XlRef* area);
    XlRef* getArea(unsigned long i) const;
    void clear();
    uint32_t getAreaCount() const { return areas.m_count; }

    uint16_t fontIndex;
    uint8_t phoneticType;
    int32_t alignment;
    uint8_t option4;
    uint8_t option5;
    uint8_t option6;
    ChVector<XlRef*> areas;
};
