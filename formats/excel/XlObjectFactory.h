#pragma once
// Makes an empty model object of a kind given by number, so that the reader
// and the filter can ask for a table of a kind without naming its class, and
// hands out the spreadsheet's OfficeArt object factory.
#include "formats/officeart/EshObjectFactory.h"

class XlObject;

// The kinds, numbered as the record groups carried through use them.
enum XlObjectEnum : unsigned
{
    kXlAutoFilterTable = 0,
    kXlBinaryData = 1,
    kXlCalculationProperties = 2,
    kXlCell = 3,
    kXlCellFormatTable = 4,
    kXlCellRow = 5,
    kXlCellTableInfo = 6,
    kXlChangeHistory = 7,
    kXlColorTable = 8,
    kXlColumnTable = 9,
    kXlConditionalFormat = 10,
    kXlConditionalFormatTable = 11,
    kXlContentFormatTable = 12,
    kXlCustomViewInfoTable = 13,
    kXlCustomViewTable = 14,
    kXlCustomView = 15,
    kXlDataConsolidationInfo = 16,
    kXlDataValidityTable = 17,
    kXlDocumentInfo = 18,
    kXlDocumentProperties = 19,
    kXlDocumentPresentation = 20,
    kXlDocumentPresentationTable = 21,
    kXlDocumentProtection = 22,
    kXlFileProtection = 23,
    kXlFontTable = 24,
    kXlFormulaInfo = 25,
    kXlGraphicsInfo = 26,
    kXlHyperlinkTable = 27,
    kXlInterfaceTable = 28,
    kXlLink = 29,
    kXlLinkLookupTable = 30,
    kXlLinkOperandTable = 31,
    kXlLinkTable = 32,
    kXlMergeTable = 33,
    kXlNameTable = 34,
    kXlNoteTable = 35,
    kXlPageProperties = 36,
    kXlPhoneticTable = 37,
    kXlPivotTable = 38,
    kXlPivotInfo = 39,
    kXlPivotInfoTable = 40,
    kXlRangeProtectionTable = 41,
    kXlRouting = 42,
    kXlRowBlock = 43,
    kXlRowProperties = 44,
    kXlScenarioTable = 45,
    kXlSheetBackgroundInfo = 46,
    kXlSheetInfo = 47,
    kXlSheetInfoTable = 48,
    kXlSheetPresentation = 49,
    kXlSheetPresentationTable = 50,
    kXlNoObject = 51,
    kXlSortInfo = 52,
    kXlStringTable = 53,
    kXlStyleTable = 54,
    kXlSubstreamProperties = 55,
    kXlWorksheetProperties = 56,
    kXlWorksheetProtection = 57
};

// The spreadsheet's OfficeArt object factory: the base's, without keeping
// unlisted atoms.
class XlEshObjectFactory : public EshObjectFactory
{
public:
    XlEshObjectFactory() : EshObjectFactory(false) {}
    ~XlEshObjectFactory() override {}
};

class XlObjectFactory
{
public:
    XlObjectFactory() : m_esh(nullptr) {}
    virtual ~XlObjectFactory();

    // A new object of the kind (the caller owns it), or null (with an error
    // line in the log) for a kind without a class.
    virtual XlObject* createObject(XlObjectEnum kind) const;
    // Made on first use, kept and deleted by this factory.
    EshObjectFactory* getEshObjectFactory();

private:
    XlObjectFactory(const XlObjectFactory&) = delete;
    XlObjectFactory& operator=(const XlObjectFactory&) = delete;

    EshObjectFactory* m_esh;
};
