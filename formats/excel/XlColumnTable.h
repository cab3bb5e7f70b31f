#pragma once
// Column widths and formats (COLINFO) and the sheet-wide size defaults
// (DEFCOLWIDTH, STANDARDWIDTH, GCW, DEFAULTROWHEIGHT).
#include <cstdint>

#include "formats/excel/XlSimpleRecords.h"

class XlColInfo : public XlRecord
{
public:
    XlColInfo();
    explicit XlColInfo(XlHeader& header);
    ~XlColInfo() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    int16_t firstColumn;
    int16_t lastColumn;
    uint16_t width; // 1/256 of the width of the digit zero
    int16_t xf;
    uint8_t hidden;
    uint8_t customWidth;
    uint8_t bestFit;
    uint8_t collapsed;
    uint8_t outlineLevel;
};

// The sheet's COLINFO records in the order read or appended.
class XlColumnTable : public XlCollection
{
public:
    // Each takes an index into the list; past the end throws 1005. Columns
    // of 255 or more are reported as 255.
    int getColumnFirst(unsigned long i) const;
    int getColumnLast(unsigned long i) const;
    unsigned short getWidth(unsigned long i) const;
    short getCellFormat(unsigned long i) const;
    bool isHidden(unsigned long i) const;

private:
    const XlColInfo& entry(unsigned long i) const;
};

// DEFCOLWIDTH: the default width in characters.
class XlDefColWidth : public XlRecord
{
public:
    explicit XlDefColWidth(unsigned char version) : XlRecord(0x0055, 2, version), width(8) {}
    explicit XlDefColWidth(XlHeader& header) : XlRecord(header), width(8) {}
    ~XlDefColWidth() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t width;
};

// STANDARDWIDTH: the standard width in 1/256 of a character.
class XlStandardWidth : public XlRecord
{
public:
    XlStandardWidth() : XlRecord(0x0099, 2, 9), width(0) {}
    explicit XlStandardWidth(XlHeader& header) : XlRecord(header), width(0) {}
    ~XlStandardWidth() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t width;
};

// GCW: the column bit field, kept as read.
class XlGcw : public XlRecord
{
public:
    explicit XlGcw(XlHeader& header) : XlRecord(header), tableLength(0), table(nullptr) {}
    ~XlGcw() override { setTable(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;

    // Frees the previous bytes and owns p (array new) of n bytes.
    void setTable(unsigned char* p, unsigned short n);

    uint16_t tableLength;
    unsigned char* table;

private:
    XlGcw(const XlGcw&) = delete;
    XlGcw& operator=(const XlGcw&) = delete;
};

// DEFAULTROWHEIGHT: the flags word is there only when the version code is
// not 0.
class XlDefaultRowHeight : public XlRecord
{
public:
    explicit XlDefaultRowHeight(unsigned char version)
        : XlRecord(0x0225, 4, version), customHeight(0), zeroHeight(0), thickTop(0), thickBottom(0), height(255)
    {
    }
    explicit XlDefaultRowHeight(XlHeader& header)
        : XlRecord(header), customHeight(0), zeroHeight(0), thickTop(0), thickBottom(0), height(255)
    {
    }
    ~XlDefaultRowHeight() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint8_t customHeight;
    uint8_t zeroHeight;
    uint8_t thickTop;
    uint8_t thickBottom;
    uint16_t height; // twips
};
