#pragma once
// STYLE records and the workbook's style table.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"

class XlString;

// STYLE (0x0293): a built-in style by id and level, or a named one.
class XlStyle : public XlRecord
{
public:
    XlStyle() : XlRecord(0x0293, 4, 9), name(nullptr), xf(-1), builtInId(0), level(255), builtIn(1) {}
    explicit XlStyle(XlHeader& h) : XlRecord(h), name(nullptr), xf(-1), builtInId(0), level(0), builtIn(1) {}
    ~XlStyle() override { setName(nullptr); }
    bool accept(XlDataModelVisitor& visitor) override;
    void setName(XlString* s);
    // 4 without a name, else the name's stream size + 2.
    unsigned short getPersistLength() const;

    XlString* name;
    int16_t xf;
    int32_t builtInId;
    uint8_t level;
    uint8_t builtIn;
    // Hidden from the style lists: a STYLEEXT after the STYLE says so
    // (written only for a hidden style).
    uint8_t hidden = 0;
};

class XlStyleTable : public XlCollection
{
public:
    XlStyleTable();
    ~XlStyleTable() override {}

    // The six built-in styles of a new workbook.
    void setDefault();
    // The name of a built-in style id (0-9), or null.
    const OcText* getBuiltInName(long id) const;

private:
    OcText m_names[10];
};
