#pragma once
// XF records (cell and style formats) and the workbook's cell format table,
// where the position is the XF index.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/CsSimpleHeapVector.h"

// XF (0x00E0), 20 bytes.
class XlXf : public XlRecord
{
public:
    XlXf();
    explicit XlXf(XlHeader& h);
    bool accept(XlDataModelVisitor& visitor) override;

    int16_t font;
    int16_t format;
    int16_t parent;
    int32_t horizontal;
    int32_t vertical;
    uint8_t rotation;
    uint8_t indent;
    int32_t readingOrder;
    int32_t diagonalLines;
    int32_t fillPattern;
    int32_t leftStyle;
    int32_t rightStyle;
    int32_t bottomStyle;
    int32_t topStyle;
    int32_t diagonalStyle;
    uint8_t leftColor;
    uint8_t rightColor;
    uint8_t bottomColor;
    uint8_t topColor;
    uint8_t diagonalColor;
    uint8_t patternColor;
    uint8_t patternBackground;
    uint8_t locked;
    uint8_t hidden;
    uint8_t style;
    uint8_t prefix;
    uint8_t wrap;
    uint8_t justifyLast;
    uint8_t shrink;
    uint8_t merge;
    uint8_t usesNumberFormat;
    uint8_t usesFont;
    uint8_t usesAlignment;
    uint8_t usesBorders;
    uint8_t usesPattern;
    uint8_t usesProtection;
    uint8_t pivotButton;

private:
    void setDefaults();
};

class XlCellFormatTable : public XlObject
{
public:
    XlCellFormatTable() : xfs(10) {}
    ~XlCellFormatTable() override {}

    // The 21 XF records of a new workbook (15 is the default cell XF).
    void setDefault();
    // Owns the record; null throws 1004.
    void append(XlXf* xf);
    uint32_t size() const { return xfs.count(); }
    // The record of an XF index; 1005 past the table.
    XlXf* at(unsigned long index) const;

    int16_t getFont(unsigned long i) const { return at(i)->font; }
    int16_t getContentFormat(unsigned long i) const { return at(i)->format; }
    int16_t getParentCellFormat(unsigned long i) const { return at(i)->parent; }
    uint8_t getHorizontalAlignment(unsigned long i) const { return static_cast<uint8_t>(at(i)->horizontal); }
    uint8_t getVerticalAlignment(unsigned long i) const { return static_cast<uint8_t>(at(i)->vertical); }
    uint8_t getFillPattern(unsigned long i) const { return static_cast<uint8_t>(at(i)->fillPattern); }
    uint8_t getColorForeground(unsigned long i) const { return at(i)->patternColor; }
    uint8_t getColorBackground(unsigned long i) const { return at(i)->patternBackground; }
    bool isPatternOverride(unsigned long i) const { return at(i)->usesPattern != 0; }

    CsSimpleHeapVector<XlXf> xfs;

private:
    XlCellFormatTable(const XlCellFormatTable&) = delete;
    XlCellFormatTable& operator=(const XlCellFormatTable&) = delete;
};
