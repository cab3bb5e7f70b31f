/*
 * Chooses the record class for a 16-bit record id and makes the object from the record's header.
 * Two sorted tables, one for the workbook stream and one for the revision log, bind ids to class
 * names, and a third list binds class names to functions that construct those classes. A lookup
 * goes from id to table entry, from the entry's position to a function resolved once per table,
 * and from there to the new object; when a step finds nothing, a generic record takes its place.
 * The query methods follow the same path, so their answers agree with what creation does. The
 * class names are the only link between the lists, so a name has to be spelled the same in both.
 */
#include "formats/excel/XlRecordFactory.h"

#include "formats/excel/XlBof.h"
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlListTable.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlPublishingRecords.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlWorkbookRecords.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlXf.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Record ids of the workbook stream and the class each is bound to. Kept
// sorted by id; the factory finds an id by binary search.
const XlRecordFactoryEntry kMainTable[] = {
    {0x0004, "XlLabel", "LABEL (BIFF2)"},
    {0x0006, "XlFormula", "FORMULA"},
    {0x0007, "XlFmlaString", "STRING (BIFF2)"},
    {0x0009, "XlBof", "BOF (BIFF2)"},
    {0x000A, "XlEof", "EOF"},
    {0x000C, "XlCalcCount", "CALCCOUNT"},
    {0x000D, "XlCalcMode", "CALCMODE"},
    {0x000E, "XlPrecision", "PRECISION"},
    {0x000F, "XlRefMode", "REFMODE"},
    {0x0010, "XlDelta", "DELTA"},
    {0x0011, "XlIteration", "ITERATION"},
    {0x0012, "XlProtect", "PROTECT"},
    {0x0013, "XlPassword", "PASSWORD"},
    {0x0014, "XlHdr", "HEADER"},
    {0x0015, "XlFooter", "FOOTER"},
    {0x0016, "XlExternCount", "EXTERNCOUNT"},
    {0x0017, "XlExternSheet", "EXTERNSHEET"},
    {0x0018, "XlName", "NAME"},
    {0x0019, "XlWindowProtect", "WINDOWPROTECT"},
    {0x001A, "XlVerticalPageBreaks", "VERTICALPAGEBREAKS"},
    {0x001B, "XlHorizPageBreaks", "HORIZONTALPAGEBREAKS"},
    {0x001C, "XlNote", "NOTE"},
    {0x001D, "XlSelection", "SELECTION"},
    {0x0022, "Xl1904", "1904"},
    {0x0023, "XlExternName", "EXTERNNAME"},
    {0x0025, "XlDefaultRowHeight", "DEFAULTROWHEIGHT (BIFF2)"},
    {0x0026, "XlLeftMargin", "LEFTMARGIN"},
    {0x0027, "XlRightMargin", "RIGHTMARGIN"},
    {0x0028, "XlTopMargin", "TOPMARGIN"},
    {0x0029, "XlBottomMargin", "BOTTOMMARGIN"},
    {0x002A, "XlPrintHeaders", "PRINTHEADERS"},
    {0x002B, "XlPrintGridlines", "PRINTGRIDLINES"},
    {0x002F, "XlFilePass", "FILEPASS"},
    {0x0031, "XlFont", "FONT"},
    {0x0033, "XlPrintSize", "PRINTSIZE"},
    {0x003C, "XlContinue", "CONTINUE"},
    {0x003D, "XlWindow1", "WINDOW1"},
    {0x003E, "XlWindow2", "WINDOW2 (BIFF2)"},
    {0x0040, "XlBackup", "BACKUP"},
    {0x0041, "XlPane", "PANE"},
    {0x0042, "XlCodePage", "CODEPAGE"},
    {0x004D, "XlPls", "PLS"},
    {0x0050, "XlDCon", "DCON"},
    {0x0051, "XlDConRef", "DCONREF"},
    {0x0052, "XlDConName", "DCONNAME"},
    {0x0055, "XlDefColWidth", "DEFCOLWIDTH"},
    {0x0059, "XlXct", "XCT"},
    {0x005A, "XlCrn", "CRN"},
    {0x005B, "XlFileSharing", "FILESHARING"},
    {0x005C, "XlWriteAccess", "WRITEACCESS"},
    {0x005D, "XlObjBiff8", "OBJ"},
    {0x005E, "XlUnCalced", "UNCALCED"},
    {0x005F, "XlSaveRecalc", "SAVERECALC"},
    {0x0060, "XlTemplate", "TEMPLATE"},
    {0x0063, "XlObjProtect", "OBJPROTECT"},
    {0x007D, "XlColInfo", "COLINFO"},
    {0x007F, "XlImData", "IMDATA"},
    {0x0080, "XlGuts", "GUTS"},
    {0x0081, "XlWsBool", "WSBOOL"},
    {0x0082, "XlGridSet", "GRIDSET"},
    {0x0083, "XlHCenter", "HCENTER"},
    {0x0084, "XlVCenter", "VCENTER"},
    {0x0085, "XlBoundSheet", "BOUNDSHEET"},
    {0x0086, "XlWriteProt", "WRITEPROT"},
    {0x0087, "XlAddIn", "ADDIN"},
    {0x0088, "XlEdg", "EDG"},
    {0x0089, "XlPub", "PUB"},
    {0x008C, "XlCountry", "COUNTRY"},
    {0x008D, "XlHideObj", "HIDEOBJ"},
    {0x0090, "XlSort", "SORT"},
    {0x0091, "XlSub", "SUB"},
    {0x0092, "XlPalette", "PALETTE"},
    {0x0096, "XlSound", "SOUND"},
    {0x0098, "XlLpr", "LPR"},
    {0x0099, "XlStandardWidth", "STANDARDWIDTH"},
    {0x009A, "XlFnGroupName", "FNGROUPNAME"},
    {0x009B, "XlFilterMode", "FILTERMODE"},
    {0x009C, "XlFnGroupCount", "FNGROUPCOUNT"},
    {0x009D, "XlAutoFilterInfo", "AUTOFILTERINFO"},
    {0x009E, "XlAutoFilter", "AUTOFILTER"},
    {0x00A0, "XlScl", "SCL"},
    {0x00A1, "XlSetup", "SETUP"},
    {0x00A9, "XlCoordList", "COORDLIST"},
    {0x00AB, "XlGcw", "GCW"},
    {0x00AE, "XlScenMan", "SCENMAN"},
    {0x00AF, "XlScenario", "SCENARIO"},
    {0x00B0, "XlSxView", "SXVIEW"},
    {0x00B1, "XlSxVd", "SXVD"},
    {0x00B2, "XlSxVi", "SXVI"},
    {0x00B4, "XlSxIVd", "SXIVD"},
    {0x00B5, "XlSxLi", "SXLI"},
    {0x00B8, "XlDocRoute", "DOCROUTE"},
    {0x00B9, "XlRecipName", "RECIPNAME"},
    {0x00BD, "XlMulRk", "MULRK"},
    {0x00BE, "XlMulBlank", "MULBLANK"},
    {0x00C1, "XlMms", "MMS"},
    {0x00C2, "XlAddMenu", "ADDMENU"},
    {0x00C3, "XlDelMenu", "DELMENU"},
    {0x00C5, "XlSxDI", "SXDI"},
    {0x00C6, "XlSxDB", "SXDB"},
    {0x00CD, "XlSxString", "SXSTRING"},
    {0x00D0, "XlSxTbl", "SXTBL"},
    {0x00D1, "XlSxTbRgiItm", "SXTBRGIITM"},
    {0x00D2, "XlSxTbPg", "SXTBPG"},
    {0x00D3, "XlObjProj", "OBPROJ"},
    {0x00D5, "XlSxIDStm", "SXIDSTM"},
    {0x00D6, "XlRString", "RSTRING"},
    {0x00D7, "XlDbCell", "DBCELL"},
    {0x00DA, "XlBookBool", "BOOKBOOL"},
    {0x00DB, "XlParamQry", "PARAMQRY"},
    {0x00DC, "XlSxExt", "SXEXT"},
    {0x00DD, "XlScenProtect", "SCENPROTECT"},
    {0x00DE, "XlOleSize", "OLESIZE"},
    {0x00E0, "XlXf", "XF"},
    {0x00E1, "XlInterfaceHdr", "INTERFACEHDR"},
    {0x00E2, "XlInterfaceEnd", "INTERFACEEND"},
    {0x00E3, "XlSxVs", "SXVS"},
    {0x00E5, "XlMerge", "MERGECELLS"},
    {0x00E9, "XlImData", "BKHIM (sheet background picture)"},
    {0x00EA, "XlTabIdConf", "TABIDCONF"},
    {0x00EB, "XlMsoDrawingGroup", "MSODRAWINGGROUP"},
    {0x00EC, "XlMsoDrawing", "MSODRAWING"},
    {0x00ED, "XlMsoDrawingSelection", "MSODRAWINGSELECTION"},
    {0x00EF, "XlRubi", "PHONETICINFO"},
    {0x00F0, "XlSxRule", "SXRULE"},
    {0x00F1, "XlSxEx", "SXEX"},
    {0x00F2, "XlSxFilt", "SXFILT"},
    {0x00F6, "XlSxName", "SXNAME"},
    {0x00F7, "XlSxSelect", "SXSELECT"},
    {0x00F8, "XlSxPair", "SXPAIR"},
    {0x00F9, "XlSxFmla", "SXFMLA"},
    {0x00FB, "XlSxFormat", "SXFORMAT"},
    {0x00FC, "XlSst", "SST"},
    {0x00FD, "XlLabelSst", "LABELSST"},
    {0x00FF, "XlExtSst", "EXTSST"},
    {0x0100, "XlSxVdEx", "SXVDEX"},
    {0x0103, "XlSxFormula", "SXFORMULA"},
    {0x0122, "XlSxDBEx", "SXDBEX"},
    {0x013D, "XlTabId", "TABID"},
    {0x015F, "XlLabelRanges", "LABELRANGES"},
    {0x0160, "XlUsesElfs", "USESELFS"},
    {0x0161, "XlDsf", "DSF"},
    {0x0162, "XlModify", "XL5MODIFY"},
    {0x01A5, "XlFileSharing2", "FILESHARING2"},
    {0x01A9, "XlUserBView", "USERBVIEW"},
    {0x01AA, "XlUsersViewBegin", "USERSVIEWBEGIN"},
    {0x01AB, "XlUsersViewEnd", "USERSVIEWEND"},
    {0x01AD, "XlQsi", "query table settings"},
    {0x01AE, "XlSupBook", "SUPBOOK"},
    {0x01AF, "XlProt4Rev", "PROT4REV"},
    {0x01B0, "XlCondFmt", "CONDFMT"},
    {0x01B1, "XlCf", "CF"},
    {0x01B2, "XlDVal", "DVAL"},
    {0x01B5, "XlDConBin", "DCONBIN"},
    {0x01B6, "XlTxo", "TXO"},
    {0x01B7, "XlRefreshAll", "REFRESHALL"},
    {0x01B8, "XlHLink", "HLINK"},
    {0x01BA, "XlCodeName", "CODENAME"},
    {0x01BB, "XlSxFDBType", "SXFDBTYPE"},
    {0x01BC, "XlProt4RevPass", "PROT4REVPASS"},
    {0x01BE, "XlDV", "DV"},
    {0x01C0, "XlExcel9", "EXCEL9FILE"},
    {0x01C1, "XlRecalcID", "RECALCID"},
    {0x0200, "XlDimensions", "DIMENSIONS"},
    {0x0201, "XlBlank", "BLANK"},
    {0x0203, "XlNumberFP", "NUMBER"},
    {0x0204, "XlLabel", "LABEL"},
    {0x0205, "XlBoolErr", "BOOLERR"},
    {0x0207, "XlFmlaString", "STRING"},
    {0x0208, "XlRow", "ROW"},
    {0x0209, "XlBof", "BOF (BIFF3)"},
    {0x020B, "XlIndex", "INDEX"},
    {0x0221, "XlArray", "ARRAY"},
    {0x0223, "XlExternName", "EXTERNNAME (BIFF3, BIFF4)"},
    {0x0225, "XlDefaultRowHeight", "DEFAULTROWHEIGHT"},
    {0x0231, "XlFont", "FONT (BIFF3, BIFF4)"},
    {0x0236, "XlTable", "TABLE"},
    {0x023E, "XlWindow2", "WINDOW2"},
    {0x027E, "XlRk", "RK"},
    {0x0293, "XlStyle", "STYLE"},
    {0x0406, "XlFormula", "FORMULA (BIFF4)"},
    {0x0409, "XlBof", "BOF (BIFF4)"},
    {0x041E, "XlFormat", "FORMAT"},
    {0x0443, "XlXf", "XF (BIFF4)"},
    {0x04BC, "XlShrFmla", "SHRFMLA"},
    {0x0800, "XlHLinkToolTip", "HLINKTOOLTIP"},
    {0x0809, "XlBof", "BOF"},
    {0x0862, "XlSheetTab", "SHEETEXT (sheet tab colour)"},
    {0x0866, "XlHdrFooterDrawing", "HFPICTURE"},
    {0x0867, "XlSheetProtection", "FEATHDR"},
    {0x0868, "XlRangeProtection", "FEAT"},
    {0x0872, "XlList", "FEATURE11"},
    {0x088B, "XlPageLayoutView", "PLV"},
};

// Record ids of the revision-log stream of a shared workbook.
const XlRecordFactoryEntry kRevisionTable[] = {
    {0x001C, "XlRevisionNote", ""},
    {0x0136, "XlRevisionVersionNumber", ""},
    {0x0137, "XlRevisionInsertDelete", ""},
    {0x0138, "XlRevisionHeader", ""},
    {0x013B, "XlRevisionChangeCell", ""},
    {0x013D, "XlRevisionTabId", ""},
    {0x013E, "XlRevisionRenameSheet", ""},
    {0x013F, "XlRevisionSort", ""},
    {0x0140, "XlRevisionMove", ""},
    {0x0141, "XlRevisionCopy", ""},
    {0x014A, "XlRevisionFormat", ""},
    {0x014B, "XlRevisionAutoFmt", ""},
    {0x014C, "XlRevisionDeleteShape", ""},
    {0x014D, "XlRevisionInsertShape", ""},
    {0x014E, "XlRevisionMoveBegin", ""},
    {0x014F, "XlRevisionMoveEnd", ""},
    {0x0150, "XlRevisionInsertDeleteBegin", ""},
    {0x0151, "XlRevisionInsertDeleteEnd", ""},
    {0x0152, "XlRevisionConflict", ""},
    {0x0153, "XlRevisionDefineName", ""},
    {0x0194, "XlRevisionExclusive", ""},
    {0x0195, "XlRevisionFileLock", ""},
    {0x0196, "XlRevisionInfo", ""},
    {0x01AC, "XlRevisionUserView", ""},
};

// A null Maker is a normal value here: it means that no class can be constructed and the caller
// has to fall back to a generic record.
typedef XlRecord* (*Maker)(XlHeader&);

// Gives every record class the same function signature, so that constructors, whose address can't
// be taken, can sit in a table. T needs a constructor that accepts an XlHeader& and has to derive
// from XlRecord, and its full definition has to be included above; a class that leaves accept()
// pure virtual doesn't compile here.
template <class T>
XlRecord* make(XlHeader& h)
{
    // Ownership leaves through a raw pointer. A failed allocation throws from new instead of
    // returning null, so callers need no null check on the result.
    return new T(h);
}

// One row of the list that decides which classes are really constructed. Adding a row is enough to
// move each id bound to that name from the generic record to the class; removing it moves them
// back, with no change to the id tables.
struct BuiltClass
{
    // Compared as text with the className of the id tables, including case. A name that matches no
    // table entry does no harm but is never reached, and a misspelled one quietly leaves its ids
    // with generic records.
    const char* className;
    Maker maker;
};

// The record classes that exist; every other bound class still gives a
// generic record.
const BuiltClass kBuilt[] = {
    {"XlBof", &make<XlBof>},
    {"XlEof", &make<XlEof>},
    {"XlContinue", &make<XlContinue>},
    {"XlMsoDrawingGroup", &make<XlMsoDrawingGroup>},
    {"XlMsoDrawing", &make<XlMsoDrawing>},
    {"XlMsoDrawingSelection", &make<XlMsoDrawingSelection>},
    {"XlHdrFooterDrawing", &make<XlHdrFooterDrawing>},
    {"XlImData", &make<XlImData>},
    {"XlObjBiff8", &make<XlObjBiff8>},
    {"XlTxo", &make<XlTxo>},
    {"XlNote", &make<XlNote>},
    {"XlCoordList", &make<XlCoordList>},
    {"XlBlank", &make<XlBlank>},
    {"XlMulBlank", &make<XlMulBlank>},
    {"XlRk", &make<XlRk>},
    {"XlMulRk", &make<XlMulRk>},
    {"XlNumberFP", &make<XlNumberFP>},
    {"XlBoolErr", &make<XlBoolErr>},
    {"XlLabel", &make<XlLabel>},
    {"XlRString", &make<XlRString>},
    {"XlFormula", &make<XlFormula>},
    {"XlShrFmla", &make<XlShrFmla>},
    {"XlArray", &make<XlArray>},
    {"XlTable", &make<XlTable>},
    {"XlFmlaString", &make<XlFmlaString>},
    {"XlRow", &make<XlRow>},
    {"XlDbCell", &make<XlDbCell>},
    {"XlIndex", &make<XlIndex>},
    {"XlDimensions", &make<XlDimensions>},
    {"XlPalette", &make<XlPalette>},
    {"XlFont", &make<XlFont>},
    {"XlXf", &make<XlXf>},
    {"XlFormat", &make<XlFormat>},
    {"XlStyle", &make<XlStyle>},
    {"XlSst", &make<XlSst>},
    {"XlExtSst", &make<XlExtSst>},
    {"XlLabelSst", &make<XlLabelSst>},
    {"XlName", &make<XlName>},
    {"XlSupBook", &make<XlSupBook>},
    {"XlExternSheet", &make<XlExternSheet>},
    {"XlExternName", &make<XlExternName>},
    {"XlXct", &make<XlXct>},
    {"XlCrn", &make<XlCrn>},
    {"XlExternCount", &make<XlExternCount>},
    {"XlCodePage", &make<XlCodePage>},
    {"Xl1904", &make<Xl1904>},
    {"XlCountry", &make<XlCountry>},
    {"XlDsf", &make<XlDsf>},
    {"XlTabId", &make<XlTabId>},
    {"XlTabIdConf", &make<XlTabIdConf>},
    {"XlWriteAccess", &make<XlWriteAccess>},
    {"XlFileSharing", &make<XlFileSharing>},
    {"XlFileSharing2", &make<XlFileSharing2>},
    {"XlInterfaceHdr", &make<XlInterfaceHdr>},
    {"XlMms", &make<XlMms>},
    {"XlInterfaceEnd", &make<XlInterfaceEnd>},
    {"XlExcel9", &make<XlExcel9>},
    {"XlUsesElfs", &make<XlUsesElfs>},
    {"XlBookBool", &make<XlBookBool>},
    {"XlHideObj", &make<XlHideObj>},
    {"XlBackup", &make<XlBackup>},
    {"XlRefreshAll", &make<XlRefreshAll>},
    {"XlFnGroupCount", &make<XlFnGroupCount>},
    {"XlCodeName", &make<XlCodeName>},
    {"XlWindow1", &make<XlWindow1>},
    {"XlRubi", &make<XlRubi>},
    // Sheet settings.
    {"XlCalcMode", &make<XlCalcMode>},
    {"XlCalcCount", &make<XlCalcCount>},
    {"XlRefMode", &make<XlRefMode>},
    {"XlIteration", &make<XlIteration>},
    {"XlDelta", &make<XlDelta>},
    {"XlSaveRecalc", &make<XlSaveRecalc>},
    {"XlPrecision", &make<XlPrecision>},
    {"XlRecalcID", &make<XlRecalcID>},
    {"XlUnCalced", &make<XlUnCalced>},
    {"XlPls", &make<XlPls>},
    {"XlFnGroupName", &make<XlFnGroupName>},
    {"XlGridSet", &make<XlGridSet>},
    {"XlPrintSize", &make<XlPrintSize>},
    {"XlModify", &make<XlModify>},
    {"XlTemplate", &make<XlTemplate>},
    {"XlAddIn", &make<XlAddIn>},
    {"XlColInfo", &make<XlColInfo>},
    {"XlDefColWidth", &make<XlDefColWidth>},
    {"XlStandardWidth", &make<XlStandardWidth>},
    {"XlGcw", &make<XlGcw>},
    {"XlDefaultRowHeight", &make<XlDefaultRowHeight>},
    {"XlWsBool", &make<XlWsBool>},
    {"XlGuts", &make<XlGuts>},
    {"XlSheetTab", &make<XlSheetTab>},
    {"XlHorizPageBreaks", &make<XlHorizPageBreaks>},
    {"XlVerticalPageBreaks", &make<XlVerticalPageBreaks>},
    {"XlPrintHeaders", &make<XlPrintHeaders>},
    {"XlPrintGridlines", &make<XlPrintGridlines>},
    {"XlHdr", &make<XlHdr>},
    {"XlFooter", &make<XlFooter>},
    {"XlLeftMargin", &make<XlLeftMargin>},
    {"XlRightMargin", &make<XlRightMargin>},
    {"XlTopMargin", &make<XlTopMargin>},
    {"XlBottomMargin", &make<XlBottomMargin>},
    {"XlSetup", &make<XlSetup>},
    {"XlHCenter", &make<XlHCenter>},
    {"XlVCenter", &make<XlVCenter>},
    {"XlMerge", &make<XlMerge>},
    {"XlLabelRanges", &make<XlLabelRanges>},
    {"XlBoundSheet", &make<XlBoundSheet>},
    {"XlWindow2", &make<XlWindow2>},
    {"XlScl", &make<XlScl>},
    {"XlPageLayoutView", &make<XlPageLayoutView>},
    {"XlPane", &make<XlPane>},
    {"XlSelection", &make<XlSelection>},
    {"XlProtect", &make<XlProtect>},
    {"XlWindowProtect", &make<XlWindowProtect>},
    {"XlObjProtect", &make<XlObjProtect>},
    {"XlScenProtect", &make<XlScenProtect>},
    {"XlProt4Rev", &make<XlProt4Rev>},
    {"XlPassword", &make<XlPassword>},
    {"XlProt4RevPass", &make<XlProt4RevPass>},
    {"XlWriteProt", &make<XlWriteProt>},
    {"XlFilePass", &make<XlFilePass>},
    {"XlSheetProtection", &make<XlSheetProtection>},
    {"XlRangeProtection", &make<XlRangeProtection>},
    // Sheet features.
    {"XlCondFmt", &make<XlCondFmt>},
    {"XlCf", &make<XlCf>},
    {"XlDVal", &make<XlDVal>},
    {"XlDV", &make<XlDV>},
    {"XlHLink", &make<XlHLink>},
    {"XlHLinkToolTip", &make<XlHLinkToolTip>},
    {"XlAutoFilterInfo", &make<XlAutoFilterInfo>},
    {"XlFilterMode", &make<XlFilterMode>},
    {"XlAutoFilter", &make<XlAutoFilter>},
    {"XlSort", &make<XlSort>},
    {"XlPub", &make<XlPub>},
    {"XlSub", &make<XlSub>},
    {"XlEdg", &make<XlEdg>},
    {"XlLpr", &make<XlLpr>},
    {"XlSound", &make<XlSound>},
    {"XlObjProj", &make<XlObjProj>},
    {"XlOleSize", &make<XlOleSize>},
    {"XlUserBView", &make<XlUserBView>},
    {"XlUsersViewBegin", &make<XlUsersViewBegin>},
    {"XlUsersViewEnd", &make<XlUsersViewEnd>},
    {"XlScenMan", &make<XlScenMan>},
    {"XlScenario", &make<XlScenario>},
    {"XlDCon", &make<XlDCon>},
    {"XlDConRef", &make<XlDConRef>},
    {"XlDConName", &make<XlDConName>},
    {"XlDConBin", &make<XlDConBin>},
    {"XlDocRoute", &make<XlDocRoute>},
    {"XlRecipName", &make<XlRecipName>},
    {"XlQsi", &make<XlQsi>},
    {"XlParamQry", &make<XlParamQry>},
    {"XlAddMenu", &make<XlAddMenu>},
    {"XlDelMenu", &make<XlDelMenu>},
    // Pivot caches and pivot tables.
    {"XlSxIDStm", &make<XlSxIDStm>},
    {"XlSxVs", &make<XlSxVs>},
    {"XlSxDB", &make<XlSxDB>},
    {"XlSxDBEx", &make<XlSxDBEx>},
    {"XlSxFDBType", &make<XlSxFDBType>},
    {"XlSxExt", &make<XlSxExt>},
    {"XlSxTbl", &make<XlSxTbl>},
    {"XlSxTbRgiItm", &make<XlSxTbRgiItm>},
    {"XlSxTbPg", &make<XlSxTbPg>},
    {"XlSxString", &make<XlSxString>},
    {"XlSxView", &make<XlSxView>},
    {"XlSxVd", &make<XlSxVd>},
    {"XlSxVi", &make<XlSxVi>},
    {"XlSxIVd", &make<XlSxIVd>},
    {"XlSxLi", &make<XlSxLi>},
    {"XlSxDI", &make<XlSxDI>},
    {"XlSxEx", &make<XlSxEx>},
    {"XlSxSelect", &make<XlSxSelect>},
    {"XlSxRule", &make<XlSxRule>},
    {"XlSxFilt", &make<XlSxFilt>},
    {"XlSxName", &make<XlSxName>},
    {"XlSxPair", &make<XlSxPair>},
    {"XlSxFmla", &make<XlSxFmla>},
    {"XlSxFormula", &make<XlSxFormula>},
    {"XlSxFormat", &make<XlSxFormat>},
    {"XlSxVdEx", &make<XlSxVdEx>},
    // Lists and the revision log.
    {"XlList", &make<XlList>},
    {"XlRevisionInfo", &make<XlRevisionInfo>},
    {"XlRevisionFileLock", &make<XlRevisionFileLock>},
    {"XlRevisionExclusive", &make<XlRevisionExclusive>},
    {"XlRevisionHeader", &make<XlRevisionHeader>},
    {"XlRevisionTabId", &make<XlRevisionTabId>},
    {"XlRevisionInsertDelete", &make<XlRevisionInsertDelete>},
    {"XlRevisionChangeCell", &make<XlRevisionChangeCell>},
    {"XlRevisionFormat", &make<XlRevisionFormat>},
    {"XlRevisionMoveBegin", &make<XlRevisionMoveBegin>},
    {"XlRevisionMove", &make<XlRevisionMove>},
    {"XlRevisionMoveEnd", &make<XlRevisionMoveEnd>},
    {"XlRevisionVersionNumber", &make<XlRevisionVersionNumber>},
    {"XlRevisionSort", &make<XlRevisionSort>},
    {"XlRevisionCopy", &make<XlRevisionCopy>},
    {"XlRevisionAutoFmt", &make<XlRevisionAutoFmt>},
    {"XlRevisionInsertShape", &make<XlRevisionInsertShape>},
    {"XlRevisionDeleteShape", &make<XlRevisionDeleteShape>},
    {"XlRevisionInsertDeleteBegin", &make<XlRevisionInsertDeleteBegin>},
    {"XlRevisionInsertDeleteEnd", &make<XlRevisionInsertDeleteEnd>},
    {"XlRevisionConflict", &make<XlRevisionConflict>},
    {"XlRevisionRenameSheet", &make<XlRevisionRenameSheet>},
    {"XlRevisionDefineName", &make<XlRevisionDefineName>},
    {"XlRevisionUserView", &make<XlRevisionUserView>},
    {"XlRevisionNote", &make<XlRevisionNote>},
};

// Finds the constructor function for a class name by a linear scan with string comparison. That is
// slow for a per-record call, so only MakerIndex uses it, once for each table position. The name
// must not be null, because strcmp reads it.
Maker findMaker(const char* className)
{
    // The order of kBuilt has no meaning for the result as long as names are unique; with a
    // repeated name the first row would win.
    for (const BuiltClass& b : kBuilt)
        if (std::strcmp(b.className, className) == 0)
            return b.maker;
    // Not an error: the id stays known to its table, so tableClassName still reports the name,
    // while isSwitchedOn reports false and createRecord gives a generic record.
    return nullptr;
}

// Finds the entry for an id by binary search, or gives null. It works only while the table is in
// ascending id order, which holds for the revision table as much as for the main one; an entry put
// in the wrong place can hide itself or its neighbours. The array is taken by reference so that
// its length N is deduced and can't differ from the table.
template <size_t N>
const XlRecordFactoryEntry* lookup(const XlRecordFactoryEntry (&table)[N], short id)
{
    // Table ids are unsigned, while record headers carry the id as a signed 16-bit value. The cast
    // keeps the bits, so the comparison below is between two values of the same type.
    const uint16_t key = static_cast<uint16_t>(id);
    // Ids from 0x8000 are negative as signed values and bound to nothing.
    if (id < 0)
        return nullptr;
    // One past the last entry. lower_bound returns this when every id in the table is smaller than
    // the key, so it must never be dereferenced.
    const XlRecordFactoryEntry* end = table + N;
    // Gives the first entry whose id is not less than the key, which need not be a match. In the
    // main table, key 0x0007 stops at XlFmlaString, key 0x0005 stops at the entry for 0x0006, and
    // key 0x1000 runs past the last id, 0x088B, to the end.
    const XlRecordFactoryEntry* e = std::lower_bound(
        table, end, key, [](const XlRecordFactoryEntry& a, uint16_t k) { return a.id < k; });
    // The end test has to come first, since it guards the read of e->id. The equality test then
    // turns a near miss into null: for key 0x0005 the entry found has id 0x0006, so nothing is
    // returned.
    return e != end && e->id == key ? e : nullptr;
}

// Makers by table position, resolved once.
template <size_t N>
struct MakerIndex
{
    // Resolves every class name of the table up front, so that creating a record costs one binary
    // search and one array access rather than a scan over strings. A class bound to several ids,
    // such as XlBof at 0x0009, 0x0209, 0x0409 and 0x0809, is simply resolved once for each of
    // them.
    explicit MakerIndex(const XlRecordFactoryEntry (&table)[N])
    {
        // The loop fills all N places, null included; the array has no other initialisation. The
        // same i indexes both arrays, and makerFor depends on that.
        for (size_t i = 0; i < N; ++i)
            makers[i] = findMaker(table[i].className);
    }
    // Runs parallel to the id table: makers[i] belongs to table[i]. Null marks an id that is bound
    // to a name for which kBuilt has no row.
    Maker makers[N];
};

// Gives the resolved makers of the workbook-stream table. The array length comes from the table
// itself, so a new table entry enlarges the index without a second number to maintain.
const MakerIndex<std::size(kMainTable)>& mainMakers()
{
    // Built on the first call and kept until the program ends; the language makes this first
    // construction happen once even when several threads arrive together. Later calls only read
    // it, and both tables it is built from are constant data.
    static const MakerIndex<std::size(kMainTable)> index(kMainTable);
    // A reference to the static object, so it stays valid after the return and nothing is copied.
    return index;
}

// The same for the revision-log table, with a separate index because positions in the two tables
// have nothing to do with each other. It isn't built until an id from that table is first found.
const MakerIndex<std::size(kRevisionTable)>& revisionMakers()
{
    static const MakerIndex<std::size(kRevisionTable)> index(kRevisionTable);
    return index;
}

// The one place where an id and a stream kind become a constructor function. Both createRecord and
// isSwitchedOn go through it, which is what keeps them in agreement. Null covers two cases that
// look alike to the caller: an id missing from the table, and an id whose class has no row in
// kBuilt.
Maker makerFor(short id, unsigned short kind)
{
    // The kind must be known because the tables share ids: 0x001C is XlNote in the workbook stream
    // but XlRevisionNote in the log, and 0x013D is XlTabId or XlRevisionTabId.
    if (kind == 2)
    {
        // There is no second attempt in the main table. The workbook id 0x0809, for example, isn't
        // in the revision table, so with kind 2 it finds nothing here.
        const XlRecordFactoryEntry* e = lookup(kRevisionTable, id);
        // The distance from the start of the table is the entry's position: 0x0137 is the third
        // entry, so the difference is 2 and makers[2] constructs XlRevisionInsertDelete. The
        // subtraction is valid only because e points into this same table, so table and index have
        // to be changed together.
        return e ? revisionMakers().makers[e - kRevisionTable] : nullptr;
    }
    // Reached for every kind other than 2, not just for 0, so an unexpected kind is treated as the
    // workbook stream.
    const XlRecordFactoryEntry* e = lookup(kMainTable, id);
    // The null test comes before the subtraction, and it also means that an unknown id doesn't
    // cause the index to be built. As an example, 0x0009 is the fourth entry, so makers[3] gives
    // XlBof.
    return e ? mainMakers().makers[e - kMainTable] : nullptr;
}

} // namespace

// Shorthand for the workbook stream. A record of the revision log must not be made through it,
// since shared ids would then get the workbook class.
XlRecord* XlRecordFactory::createRecord(XlHeader& header)
{
    // Any value but 2 would select the same table.
    return createRecord(header, 0);
}

// Makes the record in two steps: the bound class if it can be constructed, otherwise the generic
// class of the stream kind. Only header.type takes part in the choice; the version and length are
// just passed on with the header. The factory has no stream, so the body has to be read
// afterwards, as the survey does by calling accept() with its parser.
XlRecord* XlRecordFactory::createRecord(XlHeader& header, unsigned short kind)
{
    // The type may be zero or negative; neither is in a table, so both end in a generic record
    // rather than in an error.
    if (Maker m = makerFor(header.type, kind))
        return m(header);
    // The revision log has a generic record of its own.
    if (kind == 2)
        return new XlRevisionLogEntry(header);
    // The last resort for the workbook stream, which is why this method has a record to return for
    // any id. An id such as 0x0005, which the main table lacks, ends here.
    return new XlGenericRecord(header);
}

// Answers from the id table alone, without asking whether the class can be constructed, so a name
// from here doesn't prove that createRecord uses that class; createdClassName tells that. The
// string is static text and must not be freed.
const char* XlRecordFactory::tableClassName(short id, unsigned short kind)
{
    // Uses the same rule as makerFor, with 2 for the revision log and everything else for the
    // workbook stream. The two tests have to stay alike, or createdClassName could join a maker
    // from one table to a name from the other.
    const XlRecordFactoryEntry* e = kind == 2 ? lookup(kRevisionTable, id) : lookup(kMainTable, id);
    // Null here means only that the id isn't in the table, so callers have to check before they
    // use the text.
    return e ? e->className : nullptr;
}

// Tells whether createRecord would make the bound class for the id, without making an object. The
// first call that finds an id in a table also builds that table's index of makers.
bool XlRecordFactory::isSwitchedOn(short id, unsigned short kind)
{
    // False doesn't separate an unknown id from a bound one without a row in kBuilt; compare with
    // tableClassName, which is null only for the first.
    return makerFor(id, kind) != nullptr;
}

// Follows the branches of createRecord but gives names instead of objects. Unlike tableClassName
// it never returns null.
const char* XlRecordFactory::createdClassName(short id, unsigned short kind)
{
    // A maker exists only for an id that lookup has found, so the name returned inside this branch
    // can't be null.
    if (isSwitchedOn(id, kind))
        return tableClassName(id, kind);
    // These two names repeat by hand the fallback classes that createRecord constructs. If a
    // fallback changes there, it has to change here as well, since the compiler doesn't connect
    // the two.
    return kind == 2 ? "XlRevisionLogEntry" : "XlGenericRecord";
}

// Lets callers walk the bindings themselves. The count is in entries, not bytes, and is written
// without a null check, so a valid pointer has to be passed.
const XlRecordFactoryEntry* XlRecordFactory::mainTable(unsigned* count)
{
    *count = static_cast<unsigned>(std::size(kMainTable));
    // Points to the constant table itself, not to a copy, so it stays valid for the life of the
    // program and must not be freed.
    return kMainTable;
}

// The counterpart for the revision log, with the same demands on count. Since some ids occur in
// both tables, entries from the two can't be merged by id alone.
const XlRecordFactoryEntry* XlRecordFactory::revisionTable(unsigned* count)
{
    *count = static_cast<unsigned>(std::size(kRevisionTable));
    // Being in this table doesn't show that a class can be constructed; for that, pass the id to
    // isSwitchedOn with kind 2, because its default kind asks about the workbook stream.
    return kRevisionTable;
}
