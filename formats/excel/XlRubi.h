#pragma once
// Phonetic settings: the PHONETICINFO record and the sheet's phonetic table,
// carried through unchanged.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;

// The settings and ranges both classes hold.
class XlPhoneticSettings
{
public:
    XlPhoneticSettings();
    virtual ~XlPhoneticSettings();
    // null throws 1003; get past the ranges 1005.
    void appendArea(XlRef* r);
    XlRef* getArea(unsigned long i) const;
    // Deletes the ranges when owned; empties the list.
    void clearAreas();
    // The settings word: type bits 0-1, alignment 2-3, bits 4, 5, 6.
    uint16_t settingsWord() const;
    void setSettingsWord(uint16_t w);

    uint16_t font;
    uint8_t type;
    int32_t alignment;
    uint8_t bit4;
    uint8_t bit5;
    uint8_t bit6;
    ChVector<XlRef*> areas;
    uint8_t ownsAreas;
};

// PHONETICINFO (0x00EF).
class XlRubi : public XlRecord, public XlPhoneticSettings
{
public:
    XlRubi() : XlRecord(0x00EF, 6, 9) {}
    explicit XlRubi(XlHeader& h) : XlRecord(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlPhoneticTable : public XlObject, public XlPhoneticSettings
{
public:
    XlPhoneticTable() {}
    ~XlPhoneticTable() override {}
    void setDefault();
    void clear() { clearAreas(); }
};
