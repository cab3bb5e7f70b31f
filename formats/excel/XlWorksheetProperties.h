#pragma once
// One worksheet's scattered settings gathered in one object (default sizes,
// outline gutters, WSBOOL options, print options, tab colour, manual page
// breaks, code name), and the records that carry them.
#include <cstdint>

#include "formats/excel/XlSimpleRecords.h"
#include "formats/storage/OcText.h"
#include "foundation/containers/ChVector.h"

// A manual page break: the row below or column right of it, and the span of
// the other dimension. The short form holds only the position.
class XlBrk : public XlObject
{
public:
    XlBrk() : position(-1), first(-1), last(-1), shortForm(0) {}
    ~XlBrk() override {}
    XlBrk& operator=(const XlBrk& other);

    int16_t position;
    int16_t first;
    int16_t last;
    uint8_t shortForm;

private:
    XlBrk(const XlBrk&) = delete;
};

// WSBOOL: the sheet's option bits 0, 4, 5, 6, 7, 8, 10, 14 and 15.
class XlWsBool : public XlRecord
{
public:
    XlWsBool();
    explicit XlWsBool(XlHeader& header);
    ~XlWsBool() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t getWord() const;
    void setWord(uint16_t w);

    uint8_t showAutoBreaks;
    uint8_t dialogSheet;
    uint8_t applyStyles;
    uint8_t summaryRowsBelow;
    uint8_t summaryColumnsRight;
    uint8_t fitToPage;
    uint8_t showOutlineSymbols;
    uint8_t altExpressionEval;
    uint8_t altFormulaEntry;
};

class XlGuts : public XlRecord
{
public:
    XlGuts() : XlRecord(0x0080, 8, 9), rowGutter(0), columnGutter(0), rowLevels(0), columnLevels(0) {}
    explicit XlGuts(XlHeader& header)
        : XlRecord(header), rowGutter(0), columnGutter(0), rowLevels(0), columnLevels(0)
    {
    }
    ~XlGuts() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t rowGutter;
    uint16_t columnGutter;
    uint16_t rowLevels;
    uint16_t columnLevels;
};

// The colour of the longer form of SHEETEXT: its kind (0 automatic,
// 1 palette index, 2 RGB as 0xAABBGGRR, 3 theme colour number, 4 none),
// its value and the tint from -1 (darker) to 1 (lighter).
struct XlTabColour
{
    uint32_t kind = 0;
    uint32_t value = 0;
    double tint = 0;
};

// SHEETEXT: the sheet tab colour as a palette index, and in the longer
// form (size 40) the flags word that opens it and its colour.
class XlSheetTab : public XlRecord
{
public:
    XlSheetTab() : XlRecord(0x0862, 20, 9), size(20), tabColour(0) {}
    explicit XlSheetTab(XlHeader& header) : XlRecord(header), size(20), tabColour(0) {}
    ~XlSheetTab() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint32_t size;
    int16_t tabColour;
    uint32_t longFlags = 0;
    XlTabColour colour;
};

// The shared body of HORIZONTALPAGEBREAKS and VERTICALPAGEBREAKS: a list
// of breaks that the record owns unless it borrows them.
class XlPageBreaks : public XlRecord
{
public:
    explicit XlPageBreaks(short type) : XlRecord(type, 2, 9), ownsBreaks(1), breaks(10) {}
    explicit XlPageBreaks(XlHeader& header) : XlRecord(header), ownsBreaks(1), breaks(10) {}
    ~XlPageBreaks() override { clearPageBreaks(); }

    // Null throws 1003.
    void appendPageBreak(XlBrk* b);
    // Past the count throws 1005.
    XlBrk* getPageBreak(unsigned long i);
    // Deletes the breaks when owned, then empties the list.
    void clearPageBreaks();
    uint32_t getCount() const { return breaks.m_count; }
    unsigned long getPersistLength() const { return 2ul + 6ul * breaks.m_count; }

    uint8_t ownsBreaks;
    ChVector<XlBrk*> breaks;

private:
    XlPageBreaks(const XlPageBreaks&) = delete;
    XlPageBreaks& operator=(const XlPageBreaks&) = delete;
};

class XlHorizPageBreaks : public XlPageBreaks
{
public:
    XlHorizPageBreaks() : XlPageBreaks(0x001B) {}
    explicit XlHorizPageBreaks(XlHeader& header) : XlPageBreaks(header) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlVerticalPageBreaks : public XlPageBreaks
{
public:
    XlVerticalPageBreaks() : XlPageBreaks(0x001A) {}
    explicit XlVerticalPageBreaks(XlHeader& header) : XlPageBreaks(header) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

ZV_XL_VALUE_RECORD(XlPrintHeaders, XlFlagRecord, 0x002A, 0)
ZV_XL_VALUE_RECORD(XlPrintGridlines, XlFlagRecord, 0x002B, 0)

class XlWorksheetProperties : public XlObject
{
public:
    XlWorksheetProperties();
    ~XlWorksheetProperties() override;

    void setDefault();
    // Copies every field; the breaks are copied into new objects.
    XlWorksheetProperties& operator=(const XlWorksheetProperties& other);

    // Null throws 1003.
    void appendHorizPageBreak(XlBrk* b);
    void appendVertPageBreak(XlBrk* b);
    // Past the count throws 1005.
    XlBrk* getHorizPageBreak(unsigned long i);
    XlBrk* getVertPageBreak(unsigned long i);
    void clearHorizPageBreaks();
    void clearVertPageBreaks();

    // The WSBOOL word of the nine options.
    uint16_t getWsBoolWord() const;

    int16_t defaultColumnWidth;
    int32_t standardWidth; // -1: none
    uint16_t defaultRowHeight;
    uint8_t gridSet;
    uint16_t rowGutter;
    uint16_t columnGutter;
    uint16_t rowLevels;
    uint16_t columnLevels;
    uint8_t defaultRowCustomHeight;
    uint8_t defaultRowZeroHeight;
    uint8_t defaultRowThickTop;
    uint8_t defaultRowThickBottom;
    uint8_t showAutoBreaks;
    uint8_t internationalMacroSheet; // an INTL record was read; never written
    uint8_t dialogSheet;
    uint8_t applyStyles;
    uint8_t summaryRowsBelow;
    uint8_t summaryColumnsRight;
    uint8_t fitToPage;
    uint8_t showOutlineSymbols;
    uint8_t altExpressionEval;
    uint8_t altFormulaEntry;
    uint8_t printHeadings;
    uint8_t printGridlines;
    int16_t tabColour; // -1: none
    // The longer SHEETEXT's flags and colour, when the file had that form.
    bool hasTabColourForm = false;
    uint32_t tabFlags = 0;
    XlTabColour tabColourForm;
    ChVector<XlBrk*> horizontalBreaks;
    ChVector<XlBrk*> verticalBreaks;
    OcText codeName;

private:
    XlWorksheetProperties(const XlWorksheetProperties&) = delete;
};
