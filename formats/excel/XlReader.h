#pragma once
// The reading interface of Excel workbooks: the common records of every
// binary reader, then one read per table or settings object of the record
// model. The order of the operations is part of the interface.
#include "formats/common/OcReader.h"

class EshObject;
class XlAutoFilterTable;
class XlBinaryData;
class XlCalculationProperties;
class XlCell;
class XlCellFormatTable;
class XlCellRow;
class XlCellTableInfo;
class XlChangeHistory;
class XlColorTable;
class XlColumnTable;
class XlConditionalFormatTable;
class XlContentFormatTable;
class XlCustomViewInfoTable;
class XlCustomViewTable;
class XlDataConsolidationInfo;
class XlDataValidityTable;
class XlDocumentInfo;
class XlDocumentPresentationTable;
class XlDocumentProperties;
class XlDocumentProtection;
class XlEshRoot;
class XlFileProtection;
class XlFontTable;
class XlGraphicsInfo;
class XlHyperlinkTable;
class XlInterfaceTable;
class XlLink;
class XlLinkLookupTable;
class XlLinkOperandTable;
class XlLinkTable;
class XlListTable;
class XlMergeTable;
class XlNameTable;
class XlNoteTable;
class XlPageProperties;
class XlPhoneticTable;
class XlPivotInfoTable;
class XlPivotTable;
class XlRangeProtectionTable;
class XlRouting;
class XlRowBlock;
class XlRowProperties;
class XlScenarioTable;
class XlSheetBackgroundInfo;
class XlSheetInfo;
class XlSheetInfoTable;
class XlSheetPresentationTable;
class XlSortInfo;
class XlString;
class XlStringTable;
class XlStyleTable;
class XlWorksheetProperties;
class XlWorksheetProtection;

class XlReader : public virtual OcReader
{
public:
    XlReader() {}
    ~XlReader() override;

    using OcReader::read;

    virtual void read(XlEshRoot& root) = 0;
    void read(EshObject& object) override = 0;
    virtual void read(XlBinaryData& data) = 0;
    virtual void read(XlDocumentProperties& properties) = 0;
    virtual void read(XlDocumentPresentationTable& windows) = 0;
    virtual void read(XlFontTable& fonts) = 0;
    virtual void read(XlContentFormatTable& formats) = 0;
    virtual void read(XlCellFormatTable& formats) = 0;
    virtual void read(XlNameTable& names) = 0;
    virtual void read(XlLinkTable& links) = 0;
    virtual void read(XlLink& link) = 0;
    virtual void read(XlLinkLookupTable& lookup) = 0;
    virtual void read(XlLinkOperandTable& operands) = 0;
    virtual void read(XlStyleTable& styles) = 0;
    virtual void read(XlStringTable& strings) = 0;
    virtual void read(XlSheetInfoTable& sheets) = 0;
    virtual void read(XlString& string) = 0;
    virtual void read(XlColorTable& colors) = 0;
    virtual void read(XlInterfaceTable& interface) = 0;
    virtual void read(XlDocumentInfo& info) = 0;
    virtual void read(XlFileProtection& protection) = 0;
    virtual void read(XlDocumentProtection& protection) = 0;
    virtual void read(XlCustomViewInfoTable& views) = 0;
    virtual void read(XlChangeHistory& history) = 0;
    virtual void read(XlRouting& routing) = 0;
    virtual void read(XlWorksheetProperties& properties) = 0;
    virtual void read(XlSheetPresentationTable& views) = 0;
    virtual void read(XlColumnTable& columns) = 0;
    virtual void read(XlNoteTable& notes) = 0;
    virtual void read(XlRowBlock& block) = 0;
    virtual void read(XlCellRow& row) = 0;
    virtual void read(XlRowProperties& row) = 0;
    virtual void read(XlCell& cell) = 0;
    virtual void read(XlGraphicsInfo& graphic) = 0;
    virtual void read(XlPivotTable& pivot) = 0;
    virtual void read(XlPivotInfoTable& caches) = 0;
    virtual void read(XlSheetBackgroundInfo& background) = 0;
    virtual void read(XlConditionalFormatTable& formats) = 0;
    virtual void read(XlDataValidityTable& validations) = 0;
    virtual void read(XlHyperlinkTable& links) = 0;
    virtual void read(XlScenarioTable& scenarios) = 0;
    virtual void read(XlCalculationProperties& properties) = 0;
    virtual void read(XlCellTableInfo& info) = 0;
    virtual void read(XlPageProperties& properties) = 0;
    virtual void read(XlWorksheetProtection& protection) = 0;
    virtual void read(XlSheetInfo& info) = 0;
    virtual void read(XlSortInfo& sort) = 0;
    virtual void read(XlCustomViewTable& views) = 0;
    virtual void read(XlMergeTable& merges) = 0;
    virtual void read(XlPhoneticTable& phonetic) = 0;
    virtual void read(XlAutoFilterTable& filters) = 0;
    virtual void read(XlDataConsolidationInfo& consolidation) = 0;
    virtual void read(XlRangeProtectionTable& ranges) = 0;
    virtual void read(XlListTable& lists) = 0;
    // Nothing in a reader of BIFF8 streams.
    virtual void seek(unsigned short type, short count) = 0;
    virtual void seek(unsigned short type) = 0;
    using OcReader::seek;

private:
    XlReader(const XlReader&) = delete;
    XlReader& operator=(const XlReader&) = delete;
};
