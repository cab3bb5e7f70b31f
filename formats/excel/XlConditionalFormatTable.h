#pragma once
// Conditional formats: CONDFMT (the ranges of a group) and CF (one rule with
// its differential format and formula bytes), grouped per CONDFMT.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlDXf;
class XlRef;

class XlCondFmt : public XlRecord
{
public:
    explicit XlCondFmt(XlHeader& header)
        : XlRecord(header), ruleCount(0), toughRecalc(0), bounds(nullptr), ranges(10)
    {
    }
    ~XlCondFmt() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setAreaBounds(XlRef* r);
    // Null throws 1003; past the count 1005.
    void appendCellRange(XlRef* r);
    XlRef* getCellRange(unsigned long i);
    void clearCellRanges();

    int16_t ruleCount;
    uint8_t toughRecalc;
    XlRef* bounds;
    ChVector<XlRef*> ranges;

private:
    XlCondFmt(const XlCondFmt&) = delete;
    XlCondFmt& operator=(const XlCondFmt&) = delete;
};

class XlCf : public XlRecord
{
public:
    explicit XlCf(XlHeader& header)
        : XlRecord(header), conditionType(1), comparison(1), firstFormulaSize(0), secondFormulaSize(0),
          format(nullptr), firstFormula(nullptr), secondFormula(nullptr)
    {
    }
    ~XlCf() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setDifferentialFormat(XlDXf* f);
    // Own the bytes (array new); the sizes are set apart.
    void setFirstFmla(unsigned char* p);
    void setSecondFmla(unsigned char* p);

    uint32_t conditionType; // 1 cell value, 2 formula
    uint32_t comparison;
    int16_t firstFormulaSize;
    int16_t secondFormulaSize;
    XlDXf* format;
    unsigned char* firstFormula;
    unsigned char* secondFormula;

private:
    XlCf(const XlCf&) = delete;
    XlCf& operator=(const XlCf&) = delete;
};

// One CONDFMT and its rules (the collection holds the CF records).
class XlConditionalFormat : public XlCollection
{
public:
    XlConditionalFormat() : rangeInfo(nullptr) {}
    ~XlConditionalFormat() override { reset(); }

    void takeRangeInfo(XlCondFmt* r);
    void reset();

    XlCondFmt* rangeInfo;

private:
    XlConditionalFormat(const XlConditionalFormat&) = delete;
    XlConditionalFormat& operator=(const XlConditionalFormat&) = delete;
};

class XlConditionalFormatTable : public XlObject
{
public:
    XlConditionalFormatTable() : groups(10) {}
    ~XlConditionalFormatTable() override { clear(); }

    // Null throws 1003; past the count 1005.
    void append(XlConditionalFormat* g);
    XlConditionalFormat* at(unsigned long i) const;
    void clear();

    ChVector<XlConditionalFormat*> groups;

private:
    XlConditionalFormatTable(const XlConditionalFormatTable&) = delete;
    XlConditionalFormatTable& operator=(const XlConditionalFormatTable&) = delete;
};
