#pragma once
// How a workbook recalculates: the sheet's calculation block (CALCMODE,
// CALCCOUNT, REFMODE, ITERATION, DELTA, SAVERECALC) gathered in one object,
// and the record classes of the calculation records.
#include <cstdint>

#include "formats/excel/XlSimpleRecords.h"

class XlCalculationProperties : public XlObject
{
public:
    XlCalculationProperties() { setDefault(); }
    ~XlCalculationProperties() override {}

    // New workbooks calculate automatically and use A1 references.
    void setDefault();
    XlCalculationProperties& operator=(const XlCalculationProperties& other);

    double iterationDelta;
    int32_t calculationMode; // 0 manual, 1 automatic, -1 automatic except tables
    int16_t iterationCount;
    uint8_t iterate;
    int32_t referenceMode; // 0 R1C1, 1 A1
    uint8_t recalculateBeforeSave;

private:
    XlCalculationProperties(const XlCalculationProperties&) = delete;
};

ZV_XL_VALUE_RECORD(XlCalcMode, XlWordRecord, 0x000D, 1)
ZV_XL_VALUE_RECORD(XlCalcCount, XlWordRecord, 0x000C, 100)
ZV_XL_VALUE_RECORD(XlRefMode, XlWordRecord, 0x000F, 1)
ZV_XL_VALUE_RECORD(XlIteration, XlFlagRecord, 0x0011, 0)
ZV_XL_VALUE_RECORD(XlDelta, XlDoubleRecord, 0x0010, 0.001)
ZV_XL_VALUE_RECORD(XlSaveRecalc, XlFlagRecord, 0x005F, 1)
ZV_XL_VALUE_RECORD(XlPrecision, XlFlagRecord, 0x000E, 1)

// RECALCID: the build of the engine that last calculated the workbook.
class XlRecalcID : public XlRecord
{
public:
    XlRecalcID() : XlRecord(0x01C1, 8, 9), build(0x58787858) {}
    explicit XlRecalcID(XlHeader& header) : XlRecord(header), build(0x58787858) {}
    ~XlRecalcID() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint32_t build;
};

// UNCALCED: read and dropped; written as a 16-bit 0.
ZV_XL_EMPTY_RECORD(XlUnCalced)
