#pragma once
// FONT records and the workbook's font table. Font index 4 is never used:
// indexes 0-3 are the first four fonts, index n >= 5 the font at n - 1.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"
#include "foundation/containers/CsSimpleHeapVector.h"

class XlString;

// FONT (0x0031).
class XlFont : public XlRecord
{
public:
    XlFont();
    explicit XlFont(XlHeader& h);
    ~XlFont() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setName(XlString* s);
    // 16 without a name, else the name's stream size + 13.
    unsigned short getPersistLength() const;
    // Copies the header and every field; the name's text only.
    XlFont& operator=(const XlFont& other);

    XlString* name;
    int16_t height;
    int16_t color;
    int16_t weight;
    int32_t escapement;
    uint8_t bold;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeout;
    uint8_t outline;
    uint8_t shadow;
    int32_t underlineStyle;
    uint8_t family;
    uint8_t charset;

private:
    XlFont(const XlFont&) = delete;
    void setDefaults();
};

class XlFontTable : public XlObject
{
public:
    XlFontTable();
    ~XlFontTable() override;

    // Four "Arial" fonts of the default height.
    void setDefault();
    // Owns the font; null throws 1004.
    void append(XlFont* font);
    // Font indexes: the fonts held, plus index 4 once more than four are.
    unsigned long size() const;
    // The font of a font index; 1005 past the table.
    XlFont* at(unsigned long index) const;
    // Copies the FONT records (id 0x0031) of other.
    XlFontTable& operator=(const XlFontTable& other);

    const OcText* getName(unsigned long i) const;
    int16_t getHeight(unsigned long i) const;
    int16_t getColor(unsigned long i) const;
    uint8_t getFamily(unsigned long i) const;
    uint8_t getCharset(unsigned long i) const;
    uint8_t getUnderline(unsigned long i) const;
    bool isBold(unsigned long i) const;
    bool isItalic(unsigned long i) const;
    bool isUnderline(unsigned long i) const;
    bool isStrikeout(unsigned long i) const;
    bool isOutline(unsigned long i) const;
    bool isShadow(unsigned long i) const;
    bool isSuperscript(unsigned long i) const;
    bool isSubscript(unsigned long i) const;

    OcText defaultName;
    uint16_t defaultHeight;
    CsSimpleHeapVector<XlFont> fonts;

private:
    XlFontTable(const XlFontTable&) = delete;
};
