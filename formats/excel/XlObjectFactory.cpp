/*
 * Turns a kind number into a new model object and hands out one OfficeArt object factory.
 * createObject is a single switch that keeps nothing: two calls with the same kind give two
 * separate objects, and the caller owns both. getEshObjectFactory works the other way, building
 * its factory once, returning the same pointer from then on and keeping ownership until the
 * destructor. The two share no state, so they can be called in any order.
 */
#include "formats/excel/XlObjectFactory.h"

#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlPublishingRecords.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlXf.h"
#include "foundation/base/ChLog.h"

#include <memory>

XlObjectFactory::~XlObjectFactory()
{
    // Null when getEshObjectFactory was never called, and deleting null does nothing. The pointer
    // has the base type, whose destructor is virtual, so the XlEshObjectFactory part is destroyed
    // too.
    delete m_esh;
}

// The returned pointer is borrowed: it dies with this object and must not be deleted by the
// caller.
EshObjectFactory* XlObjectFactory::getEshObjectFactory()
{
    if (!m_esh)
        m_esh = new XlEshObjectFactory();
    return m_esh;
}

// The enum's underlying type is unsigned, so a number can be cast to it without being a listed
// kind; with 32 bits, -1 becomes 4294967295 and ends in the default branch. A new kind needs both
// an enumerator and a case here: since the switch has a default, a forgotten case shows up as a
// logged error and a null result at run time.
XlObject* XlObjectFactory::createObject(XlObjectEnum kind) const
{
    switch (kind)
    {
    case kXlBinaryData:
        return new XlBinaryData();
    case kXlCell:
        return new XlCell();
    case kXlCellRow:
    {
        // This kind needs a second step, init, before it is handed out. The unique_ptr deletes the
        // row if init throws; otherwise release passes ownership to the caller.
        std::unique_ptr<XlCellRow> row(new XlCellRow());
        row->init();
        return row.release();
    }
    case kXlCellFormatTable:
        return new XlCellFormatTable();
    case kXlColorTable:
    {
        // Same two steps as for the cell row, with the table freed if init throws.
        std::unique_ptr<XlColorTable> table(new XlColorTable());
        table->init();
        return table.release();
    }
    case kXlContentFormatTable:
        return new XlContentFormatTable();
    case kXlFontTable:
        return new XlFontTable();
    case kXlStringTable:
        return new XlStringTable();
    case kXlStyleTable:
        return new XlStyleTable();
    case kXlDocumentInfo:
        return new XlDocumentInfo();
    case kXlDocumentProperties:
        return new XlDocumentProperties();
    case kXlDocumentPresentation:
        return new XlDocumentPresentation();
    case kXlDocumentPresentationTable:
        return new XlDocumentPresentationTable();
    case kXlInterfaceTable:
        return new XlInterfaceTable();
    case kXlLink:
        return new XlLink();
    case kXlLinkLookupTable:
        return new XlLinkLookupTable();
    case kXlLinkOperandTable:
        return new XlLinkOperandTable();
    case kXlLinkTable:
        return new XlLinkTable();
    case kXlNameTable:
        // Makes the table only; XlName records take a header in their constructor and have no kind
        // of their own here.
        return new XlNameTable();
    case kXlPhoneticTable:
        return new XlPhoneticTable();
    case kXlFormulaInfo:
        return new XlFormulaInfo();
    case kXlGraphicsInfo:
        // Its constructor runs clear, so the object comes with object type 48 and no text or
        // sub-records.
        return new XlGraphicsInfo();
    case kXlNoteTable:
        return new XlNoteTable();
    case kXlRowBlock:
        return new XlRowBlock();
    case kXlRowProperties:
        return new XlRowProperties();
    // Sheet features.
    case kXlAutoFilterTable:
        return new XlAutoFilterTable();
    case kXlConditionalFormat:
        return new XlConditionalFormat();
    case kXlConditionalFormatTable:
        return new XlConditionalFormatTable();
    case kXlCustomViewInfoTable:
        return new XlCustomViewInfoTable();
    case kXlCustomViewTable:
        return new XlCustomViewTable();
    case kXlCustomView:
        return new XlCustomView();
    case kXlDataValidityTable:
        return new XlDataValidityTable();
    case kXlChangeHistory:
        return new XlChangeHistory();
    case kXlPivotTable:
        return new XlPivotTable();
    case kXlPivotInfo:
        return new XlPivotInfo();
    case kXlPivotInfoTable:
        return new XlPivotInfoTable();
    case kXlDataConsolidationInfo:
        return new XlDataConsolidationInfo();
    case kXlHyperlinkTable:
        return new XlHyperlinkTable();
    case kXlRouting:
        return new XlRouting();
    case kXlScenarioTable:
        return new XlScenarioTable();
    case kXlSortInfo:
        return new XlSortInfo();
    case kXlSheetBackgroundInfo:
        return new XlSheetBackgroundInfo();
    // Sheet settings.
    case kXlCalculationProperties:
        return new XlCalculationProperties();
    case kXlCellTableInfo:
        return new XlCellTableInfo();
    case kXlColumnTable:
        return new XlColumnTable();
    case kXlDocumentProtection:
        return new XlDocumentProtection();
    case kXlFileProtection:
        return new XlFileProtection();
    case kXlMergeTable:
        return new XlMergeTable();
    case kXlPageProperties:
        // Comes with the page defaults already set, such as a scale of 255 and top and bottom
        // margins of 1.0.
        return new XlPageProperties();
    case kXlRangeProtectionTable:
        return new XlRangeProtectionTable();
    case kXlSheetInfo:
        return new XlSheetInfo();
    case kXlSheetInfoTable:
        return new XlSheetInfoTable();
    case kXlSheetPresentation:
        return new XlSheetPresentation();
    case kXlSheetPresentationTable:
        return new XlSheetPresentationTable();
    case kXlSubstreamProperties:
        return new XlSubstreamProperties();
    case kXlWorksheetProperties:
        return new XlWorksheetProperties();
    case kXlWorksheetProtection:
        return new XlWorksheetProtection();
    default:
        // Kinds whose classes are not built yet, 51 and anything past 57.
        ChLogFunction("Unknown object type passed to XlObjectFactory\n", ChLogAreaExcel, ChLogLevelError, __FILE__,
                      __LINE__);
        // Of the listed kinds only kXlNoObject, 51, gets here. Callers must test for null; no
        // other branch returns it.
        return nullptr;
    }
}
