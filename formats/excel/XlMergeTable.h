#pragma once
// Merged cell regions (MERGECELLS and the sheet's merge table), label
// ranges (LABELRANGES) and the used range that stands for DIMENSIONS.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;

// MERGECELLS: regions it owns unless it borrows them.
class XlMerge : public XlRecord
{
public:
    XlMerge() : XlRecord(0x00E5, 2, 9), regions(10), ownsRegions(1) {}
    explicit XlMerge(XlHeader& header) : XlRecord(header), regions(10), ownsRegions(1) {}
    ~XlMerge() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // Null throws 1003; past the count 1005.
    void appendMergeRegion(XlRef* r);
    XlRef* getMergeRegion(unsigned long i);
    void clearMergedRegions();
    unsigned long getPersistLength() const { return 2ul + 8ul * regions.m_count; }

    // Regions a MERGECELLS record holds at most.
    static constexpr unsigned kMaxRegions = 1024;

    ChVector<XlRef*> regions;
    uint8_t ownsRegions;

private:
    XlMerge(const XlMerge&) = delete;
    XlMerge& operator=(const XlMerge&) = delete;
};

class XlMergeTable : public XlObject
{
public:
    XlMergeTable() : regions(10) {}
    ~XlMergeTable() override { clear(); }

    void appendMergeRegion(XlRef* r);
    XlRef* getMergeRegion(unsigned long i);
    void clear();
    void setDefault() { clear(); }

    ChVector<XlRef*> regions;

private:
    XlMergeTable(const XlMergeTable&) = delete;
    XlMergeTable& operator=(const XlMergeTable&) = delete;
};

class XlLabelRanges : public XlRecord
{
public:
    explicit XlLabelRanges(XlHeader& header)
        : XlRecord(header), rowRanges(10), columnRanges(10), ownsRowRanges(1), ownsColumnRanges(1)
    {
    }
    ~XlLabelRanges() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void appendRowLabelRange(XlRef* r);
    void appendColLabelRange(XlRef* r);
    XlRef* getRowLabelRange(unsigned long i);
    XlRef* getColLabelRange(unsigned long i);
    void clearRowLabelRanges();
    void clearColLabelRanges();

    ChVector<XlRef*> rowRanges;
    ChVector<XlRef*> columnRanges;
    uint8_t ownsRowRanges;
    uint8_t ownsColumnRanges;

private:
    XlLabelRanges(const XlLabelRanges&) = delete;
    XlLabelRanges& operator=(const XlLabelRanges&) = delete;
};

// The used range: limits are one past the last used row and column.
class XlCellTableInfo : public XlObject
{
public:
    XlCellTableInfo() { setDefault(); }
    ~XlCellTableInfo() override {}

    void setDefault() { setDimensions(0, 0, 0, 0); }
    void setDimensions(unsigned long firstRow_, unsigned long rowLimit_, unsigned long firstColumn_,
                       unsigned long columnLimit_);
    XlCellTableInfo& operator=(const XlCellTableInfo& other);

    uint32_t firstRow;
    uint32_t rowLimit;
    uint32_t firstColumn;
    uint32_t columnLimit;

private:
    XlCellTableInfo(const XlCellTableInfo&) = delete;
};
