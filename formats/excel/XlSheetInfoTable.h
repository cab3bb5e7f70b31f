#pragma once
// The workbook's sheet list (BOUNDSHEET records, "Sheet1" by default) and
// the per-sheet objects the reader and writer keep for the substream at
// hand.
#include <cstdint>

#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class OcText;
class XlString;

class XlBoundSheet : public XlRecord
{
public:
    XlBoundSheet() : XlRecord(0x0085, 7, 9), name(nullptr), streamPosition(0), sheetType(0), hiddenState(0) {}
    explicit XlBoundSheet(XlHeader& header)
        : XlRecord(header), name(nullptr), streamPosition(0), sheetType(0), hiddenState(0)
    {
    }
    ~XlBoundSheet() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setName(XlString* s);
    // The name's stream size plus 5.
    unsigned short getPersistLength() const;

    XlString* name;
    uint32_t streamPosition; // of the sheet's BOF
    uint32_t sheetType;      // 0 worksheet or dialog, 1 macro sheet, 2 chart, 6 VBA module
    uint32_t hiddenState;    // 0 visible, 1 hidden, 2 very hidden

private:
    XlBoundSheet(const XlBoundSheet&) = delete;
    XlBoundSheet& operator=(const XlBoundSheet&) = delete;
};

class XlSheetInfoTable : public XlCollection
{
public:
    static const char DEFAULT_SHEET_NAME[];

    // One visible worksheet named "Sheet1".
    void setDefault();
    // Past the count throws 1005; a sheet without a name 1003.
    OcText* getSheetName(unsigned i) const;
    uint32_t getSheetType(unsigned i) const;
    uint32_t getSheetHiddenState(unsigned i) const;
    uint32_t getSheetLocation(unsigned i) const;
    void getSheetNames(ChVector<OcText>& out) const;

private:
    XlBoundSheet& sheet(unsigned i) const;
};

class XlSheetInfo : public XlObject
{
public:
    XlSheetInfo() { setDefault(); }
    ~XlSheetInfo() override {}

    void setDefault()
    {
        substreamType = 0x0010;
        rowBlockCount = -1;
    }
    XlSheetInfo& operator=(const XlSheetInfo& other)
    {
        substreamType = other.substreamType;
        rowBlockCount = other.rowBlockCount;
        return *this;
    }

    uint32_t substreamType;
    int32_t rowBlockCount; // -1: no INDEX

private:
    XlSheetInfo(const XlSheetInfo&) = delete;
};

class XlSubstreamProperties : public XlObject
{
public:
    XlSubstreamProperties() { setDefault(); }
    ~XlSubstreamProperties() override {}

    void setDefault();

    XlSheetInfo sheetInfo;
    XlPageProperties pageProperties;
    XlCellTableInfo cellTableInfo;
    int32_t nextDrawingPosition;
    int32_t drawingDataOffset;

private:
    XlSubstreamProperties(const XlSubstreamProperties&) = delete;
    XlSubstreamProperties& operator=(const XlSubstreamProperties&) = delete;
};
