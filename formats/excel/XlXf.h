#pragma once
// XF records (cell and style formats) and the workbook's cell format table,
// where the position is the XF index.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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

// The gradient property of an XFEXT record: linear (type 0) at an angle in
// degrees or path (type 1) toward a rectangle given as fractions of the
// cell, through stops whose colour is automatic (type 0), a palette index
// (1), an RGBA value, red in the low byte (2), or a theme colour (3) with
// a tint.
struct XlXfGradient
{
    struct Stop
    {
        uint16_t colorType = 0;
        uint32_t colorValue = 0;
        double position = 0;
        double tint = 0;
    };
    uint32_t type = 0;
    double degree = 0, left = 0, right = 0, top = 0, bottom = 0;
    std::vector<Stop> stops;
};

// XFEXT (0x087D): what one XF holds beyond its 20 bytes, as typed
// properties: full colours, a gradient fill (type 6), a font scheme, an
// indent. The gradient is modelled; the others travel as read.
struct XlXfExt
{
    static const uint16_t kRecordType = 0x087D;
    static const uint16_t kChecksumType = 0x087C; // XFCRC, which comes first
    static const uint16_t kGradientProperty = 6;

    uint16_t xf = 0;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> others;
    bool hasGradient = false;
    XlXfGradient gradient;

    // The record's body; false for one too short for its header, whose
    // properties overrun it or whose gradient declares more stops than its
    // bytes hold: the damaged property ends the list, those before it stay.
    static bool Parse(const unsigned char* body, size_t length, XlXfExt& ext);
    // The body written: the others as read, then the gradient.
    std::vector<uint8_t> Body() const;
    // XFCRC's body for the XF records written: their count and the
    // checksum over their bodies, by which a reader knows the XFEXT records
    // were written with these XFs.
    static std::vector<uint8_t> ChecksumBody(const std::vector<std::vector<uint8_t>>& xfBodies);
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
    // The XFEXT records read after the XFs, or to be written after them
    // (with an XFCRC before them).
    std::vector<XlXfExt> exts;

private:
    XlCellFormatTable(const XlCellFormatTable&) = delete;
    XlCellFormatTable& operator=(const XlCellFormatTable&) = delete;
};
