/*
 * Lets code that reads, writes or inspects spreadsheet records supply one handler per class,
 * without the record classes knowing which visitor is at work. Control passes through two
 * dispatches: a record's virtual accept selects the record's class, and the visit call made there
 * selects the overload for that class and, being virtual, the visitor's own override. The
 * interface holds no data, so anything remembered from one record to the next has to live in the
 * derived visitor. The bool result travels back through accept to the caller.
 */
#pragma once
// The visitor interface of the spreadsheet record model: one overload for
// each record class and for the small structures records embed. Every
// overload returns true when it handled the object; the defaults handle
// nothing, so a visitor overrides only what it reads or writes. A record's
// accept returns its visit's result.

class Xl1904;
// Declarations are enough here, because visit takes references and the inline defaults do not
// touch the object. Code that defines an override reading a record's fields still has to include
// the header of that class. In return, a change to a record's layout does not by itself affect
// code that includes only this header.
class XlBlank;
class XlCodePage;
class XlContinue;
class XlDefaultRowHeight;
class XlEof;
class XlFilePass;
class XlGenericRecord;
class XlImData;
class XlMerge;
class XlMsoDrawing;
class XlMsoDrawingGroup;
class XlMulBlank;
class XlNote;
class XlObjBiff8;
class XlPalette;
class XlStandardWidth;
class XlStyle;
class XlTxo;
class XlArray;
class XlBof;
class XlBoolErr;
class XlBoundSheet;
class XlColInfo;
class XlCountry;
class XlDbCell;
class XlDefColWidth;
class XlDimensions;
class XlExternSheet;
class XlExtSst;
class XlFmlaString;
class XlFont;
class XlFormat;
class XlFormula;
class XlIndex;
class XlLabel;
class XlLabelSst;
class XlMulRk;
class XlName;
class XlNumberFP;
class XlPane;
class XlRk;
class XlRow;
class XlRString;
class XlSelection;
class XlShrFmla;
class XlSst;
class XlSupBook;
class XlWindow1;
class XlWindow2;
class XlXf;
class XlAddIn;
class XlAddMenu;
class XlAutoFilter;
class XlAutoFilterInfo;
class XlBackup;
class XlBookBool;
class XlBottomMargin;
class XlCalcCount;
class XlCalcMode;
class XlCf;
class XlCondFmt;
class XlCoordList;
class XlCrn;
class XlDCon;
class XlDConBin;
class XlDConName;
class XlDConRef;
class XlDelMenu;
class XlDelta;
class XlDocRoute;
class XlDsf;
class XlDV;
class XlDVal;
class XlEdg;
class XlExternCount;
class XlExternName;
class XlFileSharing2;
class XlFileSharing;
class XlFilterMode;
class XlFnGroupCount;
class XlFnGroupName;
class XlFooter;
class XlGcw;
class XlGridSet;
class XlGuts;
class XlHCenter;
class XlHdr;
class XlHideObj;
class XlHLink;
class XlHorizPageBreaks;
class XlInterfaceHdr;
class XlInterfaceEnd;
class XlIteration;
class XlLeftMargin;
class XlLpr;
class XlList;
class XlMms;
class XlMsoDrawingSelection;
class XlObjProj;
class XlObjProtect;
class XlOleSize;
class XlParamQry;
class XlPassword;
class XlPls;
class XlPrecision;
class XlPrintGridlines;
class XlPrintHeaders;
class XlPrintSize;
class XlProt4Rev;
class XlProt4RevPass;
class XlProtect;
class XlPub;
class XlQsi;
class XlRecipName;
class XlRefMode;
class XlRefreshAll;
class XlRightMargin;
class XlSaveRecalc;
class XlScenario;
class XlScenMan;
class XlScenProtect;
class XlScl;
class XlPageLayoutView;
class XlSetup;
class XlSort;
class XlSound;
class XlSub;
class XlSxDB;
class XlSxDBEx;
class XlSxDI;
class XlSxEx;
class XlSxExt;
class XlSxFDBType;
class XlSxFilt;
class XlSxFmla;
class XlSxFormat;
class XlSxFormula;
class XlSxIDStm;
class XlSxIVd;
class XlSxLi;
class XlSXLineItem;
class XlSxName;
class XlSxPair;
class XlSxRule;
class XlSxSelect;
class XlSxString;
class XlSxTbl;
class XlSxTbPg;
class XlSxTbRgiItm;
class XlSxVd;
class XlSxVdEx;
class XlSxVi;
class XlSxView;
class XlSxVs;
class XlTabId;
class XlTabIdConf;
class XlTable;
class XlTemplate;
class XlTopMargin;
class XlUnCalced;
class XlUserBView;
class XlUsersViewBegin;
class XlUsersViewEnd;
class XlUsesElfs;
class XlVCenter;
class XlVerticalPageBreaks;
class XlWindowProtect;
class XlWriteAccess;
class XlWriteProt;
class XlWsBool;
class XlXct;
class XlModify;
class XlRubi;
class XlExcel9;
class XlRecalcID;
class XlSheetTab;
class XlSheetProtection;
class XlHLinkToolTip;
class XlLabelRanges;
class XlCodeName;
class XlRangeProtection;
class XlHdrFooterDrawing;
class XlDoper;
class XlRef;
class XlDXf;
class XlDXfUserFmt;
class XlDXfAlign;
class XlDXfBorders;
class XlDXfFont;
class XlDXfPattern;
class XlDXfProtect;
class XlSec;
class XlBrk;
class XlOper;
class XlVertex;
class XlRevisionLogEntry;
class XlRevisionInfo;
class XlRevisionFileLock;
class XlRevisionExclusive;
class XlRevisionHeader;
class XlRevisionTabId;
class XlRevisionInsertDelete;
class XlRevisionChangeCell;
class XlRevisionFormat;
class XlRevisionMoveBegin;
class XlRevisionMove;
class XlRevisionMoveEnd;
class XlRevisionVersionNumber;
class XlRevisionSort;
class XlRevisionCopy;
class XlRevisionAutoFmt;
class XlRevisionInsertShape;
class XlRevisionDeleteShape;
class XlRevisionInsertDeleteBegin;
class XlRevisionInsertDeleteEnd;
class XlRevisionConflict;
class XlRevisionRenameSheet;
class XlRevisionDefineName;
class XlRevisionUserView;
class XlRevisionNote;

// A new class to be visited needs a declaration above and an overload here. Without the overload,
// a visit call on it fails to compile, unless the class derives from one that has an overload. In
// that case the base's overload is chosen silently and the visitor sees the object as its base.
class XlDataModelVisitor
{
public:
    // The reference is not const, so the same interface serves a visitor that fills an object and
    // one that writes it out. An override of one overload in a derived class hides the others for
    // calls made on the derived type; a using-declaration for visit brings them back. Calls
    // through a reference to this base, as in accept, are not affected.
    virtual bool visit(Xl1904&) { return false; }
    virtual bool visit(XlBlank&) { return false; }
    virtual bool visit(XlCodePage&) { return false; }
    // In the Excel binary format a CONTINUE record carries on the data of the record before it and
    // says nothing itself of what that was. A visitor that handles it has to remember the
    // preceding record.
    virtual bool visit(XlContinue&) { return false; }
    virtual bool visit(XlDefaultRowHeight&) { return false; }
    virtual bool visit(XlEof&) { return false; }
    virtual bool visit(XlFilePass&) { return false; }
    virtual bool visit(XlGenericRecord&) { return false; }
    virtual bool visit(XlImData&) { return false; }
    virtual bool visit(XlMerge&) { return false; }
    virtual bool visit(XlMsoDrawing&) { return false; }
    virtual bool visit(XlMsoDrawingGroup&) { return false; }
    virtual bool visit(XlMulBlank&) { return false; }
    virtual bool visit(XlNote&) { return false; }
    virtual bool visit(XlObjBiff8&) { return false; }
    virtual bool visit(XlPalette&) { return false; }
    virtual bool visit(XlStandardWidth&) { return false; }
    virtual bool visit(XlStyle&) { return false; }
    virtual bool visit(XlTxo&) { return false; }
    virtual bool visit(XlArray&) { return false; }
    // BOF and EOF records come in pairs, and in a sheet's stream an embedded chart has its own
    // pair inside the sheet's. A visitor that looks for the end of a sheet therefore has to count
    // depth: BOF, BOF, EOF leaves it at depth 1, still inside the sheet.
    virtual bool visit(XlBof&) { return false; }
    virtual bool visit(XlBoolErr&) { return false; }
    virtual bool visit(XlBoundSheet&) { return false; }
    virtual bool visit(XlColInfo&) { return false; }
    virtual bool visit(XlCountry&) { return false; }
    virtual bool visit(XlDbCell&) { return false; }
    virtual bool visit(XlDefColWidth&) { return false; }
    virtual bool visit(XlDimensions&) { return false; }
    // In BIFF8 the entries of EXTERNSHEET refer to SUPBOOK records by their position, counting
    // from zero. A visitor that resolves references must count each SUPBOOK it meets, even one it
    // has no other use for, or later indexes point to the wrong book.
    virtual bool visit(XlExternSheet&) { return false; }
    virtual bool visit(XlExtSst&) { return false; }
    // In the file, a formula's text result is a record of its own after the formula and holds no
    // cell address. The visitor has to keep the row and column of the last formula to know where
    // the text belongs.
    virtual bool visit(XlFmlaString&) { return false; }
    virtual bool visit(XlFont&) { return false; }
    virtual bool visit(XlFormat&) { return false; }
    virtual bool visit(XlFormula&) { return false; }
    virtual bool visit(XlIndex&) { return false; }
    virtual bool visit(XlLabel&) { return false; }
    // In BIFF8 such a cell record stores an index into the shared string table, not the text. A
    // visitor that wants the text needs the table from the XlSst visit, so the globals have to be
    // visited before the sheets.
    virtual bool visit(XlLabelSst&) { return false; }
    // One visit can stand for several cells, since a MULRK record covers a run of neighbouring
    // columns in one row, as MULBLANK does for empty cells. A run over columns 2 to 6 is one visit
    // but five cells, so visits must not be counted as cells.
    virtual bool visit(XlMulRk&) { return false; }
    virtual bool visit(XlName&) { return false; }
    virtual bool visit(XlNumberFP&) { return false; }
    virtual bool visit(XlPane&) { return false; }
    virtual bool visit(XlRk&) { return false; }
    virtual bool visit(XlRow&) { return false; }
    virtual bool visit(XlRString&) { return false; }
    virtual bool visit(XlSelection&) { return false; }
    // In the file, the shared expression comes after the first formula cell that uses it. A
    // visitor working in file order therefore meets that cell before it can resolve its formula.
    virtual bool visit(XlShrFmla&) { return false; }
    virtual bool visit(XlSst&) { return false; }
    virtual bool visit(XlSupBook&) { return false; }
    virtual bool visit(XlWindow1&) { return false; }
    virtual bool visit(XlWindow2&) { return false; }
    virtual bool visit(XlXf&) { return false; }
    virtual bool visit(XlAddIn&) { return false; }
    virtual bool visit(XlAddMenu&) { return false; }
    virtual bool visit(XlAutoFilter&) { return false; }
    virtual bool visit(XlAutoFilterInfo&) { return false; }
    virtual bool visit(XlBackup&) { return false; }
    virtual bool visit(XlBookBool&) { return false; }
    virtual bool visit(XlBottomMargin&) { return false; }
    virtual bool visit(XlCalcCount&) { return false; }
    virtual bool visit(XlCalcMode&) { return false; }
    virtual bool visit(XlCf&) { return false; }
    virtual bool visit(XlCondFmt&) { return false; }
    virtual bool visit(XlCoordList&) { return false; }
    virtual bool visit(XlCrn&) { return false; }
    virtual bool visit(XlDCon&) { return false; }
    // The common base XlDConNameBase has no overload, so a reference to it cannot be passed to
    // visit. Its two derived classes each have their own, and a visitor that treats both alike has
    // to override both, perhaps forwarding to one helper that takes the base.
    virtual bool visit(XlDConBin&) { return false; }
    virtual bool visit(XlDConName&) { return false; }
    virtual bool visit(XlDConRef&) { return false; }
    virtual bool visit(XlDelMenu&) { return false; }
    virtual bool visit(XlDelta&) { return false; }
    virtual bool visit(XlDocRoute&) { return false; }
    virtual bool visit(XlDsf&) { return false; }
    virtual bool visit(XlDV&) { return false; }
    virtual bool visit(XlDVal&) { return false; }
    virtual bool visit(XlEdg&) { return false; }
    virtual bool visit(XlExternCount&) { return false; }
    virtual bool visit(XlExternName&) { return false; }
    // This overload and the next belong to separate classes; handling one leaves the other
    // returning false.
    virtual bool visit(XlFileSharing2&) { return false; }
    virtual bool visit(XlFileSharing&) { return false; }
    virtual bool visit(XlFilterMode&) { return false; }
    virtual bool visit(XlFnGroupCount&) { return false; }
    virtual bool visit(XlFnGroupName&) { return false; }
    virtual bool visit(XlFooter&) { return false; }
    virtual bool visit(XlGcw&) { return false; }
    virtual bool visit(XlGridSet&) { return false; }
    virtual bool visit(XlGuts&) { return false; }
    virtual bool visit(XlHCenter&) { return false; }
    virtual bool visit(XlHdr&) { return false; }
    virtual bool visit(XlHideObj&) { return false; }
    virtual bool visit(XlHLink&) { return false; }
    virtual bool visit(XlHorizPageBreaks&) { return false; }
    virtual bool visit(XlInterfaceHdr&) { return false; }
    virtual bool visit(XlInterfaceEnd&) { return false; }
    virtual bool visit(XlIteration&) { return false; }
    virtual bool visit(XlLeftMargin&) { return false; }
    virtual bool visit(XlLpr&) { return false; }
    virtual bool visit(XlList&) { return false; }
    virtual bool visit(XlMms&) { return false; }
    virtual bool visit(XlMsoDrawingSelection&) { return false; }
    virtual bool visit(XlObjProj&) { return false; }
    virtual bool visit(XlObjProtect&) { return false; }
    virtual bool visit(XlOleSize&) { return false; }
    virtual bool visit(XlParamQry&) { return false; }
    virtual bool visit(XlPassword&) { return false; }
    virtual bool visit(XlPls&) { return false; }
    virtual bool visit(XlPrecision&) { return false; }
    virtual bool visit(XlPrintGridlines&) { return false; }
    virtual bool visit(XlPrintHeaders&) { return false; }
    virtual bool visit(XlPrintSize&) { return false; }
    virtual bool visit(XlProt4Rev&) { return false; }
    virtual bool visit(XlProt4RevPass&) { return false; }
    virtual bool visit(XlProtect&) { return false; }
    virtual bool visit(XlPub&) { return false; }
    virtual bool visit(XlQsi&) { return false; }
    virtual bool visit(XlRecipName&) { return false; }
    virtual bool visit(XlRefMode&) { return false; }
    virtual bool visit(XlRefreshAll&) { return false; }
    virtual bool visit(XlRightMargin&) { return false; }
    virtual bool visit(XlSaveRecalc&) { return false; }
    virtual bool visit(XlScenario&) { return false; }
    virtual bool visit(XlScenMan&) { return false; }
    virtual bool visit(XlScenProtect&) { return false; }
    virtual bool visit(XlScl&) { return false; }
    virtual bool visit(XlPageLayoutView&) { return false; }
    virtual bool visit(XlSetup&) { return false; }
    virtual bool visit(XlSort&) { return false; }
    virtual bool visit(XlSound&) { return false; }
    virtual bool visit(XlSub&) { return false; }
    virtual bool visit(XlSxDB&) { return false; }
    virtual bool visit(XlSxDBEx&) { return false; }
    virtual bool visit(XlSxDI&) { return false; }
    virtual bool visit(XlSxEx&) { return false; }
    virtual bool visit(XlSxExt&) { return false; }
    virtual bool visit(XlSxFDBType&) { return false; }
    virtual bool visit(XlSxFilt&) { return false; }
    virtual bool visit(XlSxFmla&) { return false; }
    virtual bool visit(XlSxFormat&) { return false; }
    virtual bool visit(XlSxFormula&) { return false; }
    virtual bool visit(XlSxIDStm&) { return false; }
    virtual bool visit(XlSxIVd&) { return false; }
    virtual bool visit(XlSxLi&) { return false; }
    // The capitals in this name differ from its neighbours, and C++ tells them apart. A misspelt
    // forward declaration would still compile, but as another class, and a handler for it would
    // not replace this one. Marking handlers override turns such a slip into an error.
    virtual bool visit(XlSXLineItem&) { return false; }
    virtual bool visit(XlSxName&) { return false; }
    virtual bool visit(XlSxPair&) { return false; }
    virtual bool visit(XlSxRule&) { return false; }
    virtual bool visit(XlSxSelect&) { return false; }
    virtual bool visit(XlSxString&) { return false; }
    virtual bool visit(XlSxTbl&) { return false; }
    virtual bool visit(XlSxTbPg&) { return false; }
    virtual bool visit(XlSxTbRgiItm&) { return false; }
    virtual bool visit(XlSxVd&) { return false; }
    virtual bool visit(XlSxVdEx&) { return false; }
    virtual bool visit(XlSxVi&) { return false; }
    virtual bool visit(XlSxView&) { return false; }
    virtual bool visit(XlSxVs&) { return false; }
    virtual bool visit(XlTabId&) { return false; }
    virtual bool visit(XlTabIdConf&) { return false; }
    virtual bool visit(XlTable&) { return false; }
    virtual bool visit(XlTemplate&) { return false; }
    virtual bool visit(XlTopMargin&) { return false; }
    virtual bool visit(XlUnCalced&) { return false; }
    // The options word is no field of this record: a writing visitor gets it from getOptions and a
    // reading one passes it to setOptions. The name and the guid should go in through their
    // setters, which free the old ones; the guid must come from array new, because it is freed
    // with array delete.
    virtual bool visit(XlUserBView&) { return false; }
    // The records visited from here to the matching XlUsersViewEnd describe one custom view, not
    // the sheet itself. A visitor that gathers the sheet's own settings has to note that it is
    // inside such a run, or a view's values could replace the sheet's.
    virtual bool visit(XlUsersViewBegin&) { return false; }
    virtual bool visit(XlUsersViewEnd&) { return false; }
    virtual bool visit(XlUsesElfs&) { return false; }
    virtual bool visit(XlVCenter&) { return false; }
    virtual bool visit(XlVerticalPageBreaks&) { return false; }
    virtual bool visit(XlWindowProtect&) { return false; }
    virtual bool visit(XlWriteAccess&) { return false; }
    virtual bool visit(XlWriteProt&) { return false; }
    virtual bool visit(XlWsBool&) { return false; }
    virtual bool visit(XlXct&) { return false; }
    virtual bool visit(XlModify&) { return false; }
    virtual bool visit(XlRubi&) { return false; }
    virtual bool visit(XlExcel9&) { return false; }
    virtual bool visit(XlRecalcID&) { return false; }
    virtual bool visit(XlSheetTab&) { return false; }
    virtual bool visit(XlSheetProtection&) { return false; }
    virtual bool visit(XlHLinkToolTip&) { return false; }
    virtual bool visit(XlLabelRanges&) { return false; }
    virtual bool visit(XlCodeName&) { return false; }
    virtual bool visit(XlRangeProtection&) { return false; }
    virtual bool visit(XlHdrFooterDrawing&) { return false; }
    virtual bool visit(XlDoper&) { return false; }
    // Areas are embedded in records such as XlDConRef and XlUsersViewBegin, whose pointers start
    // null, so a visitor tests the pointer before it forms the reference. The stored width of the
    // columns depends on the enclosing record (XlDConRef's area has 8-bit columns), so that has to
    // be known before the area is handled.
    virtual bool visit(XlRef&) { return false; }
    // A differential format and its parts are not records and have no accept, so whoever holds one
    // calls visit on it directly. Each part is optional: its bit in the fourth header byte marks
    // the group, for example 0x04 for the font, and its pointer is null until a part is set.
    virtual bool visit(XlDXf&) { return false; }
    virtual bool visit(XlDXfUserFmt&) { return false; }
    virtual bool visit(XlDXfAlign&) { return false; }
    virtual bool visit(XlDXfBorders&) { return false; }
    virtual bool visit(XlDXfFont&) { return false; }
    virtual bool visit(XlDXfPattern&) { return false; }
    virtual bool visit(XlDXfProtect&) { return false; }
    virtual bool visit(XlSec&) { return false; }
    virtual bool visit(XlBrk&) { return false; }
    virtual bool visit(XlOper&) { return false; }
    virtual bool visit(XlVertex&) { return false; }
    // A visitor that deals only with workbook records can leave the revision overloads alone: a
    // revision object passed to it gives false, which its caller can tell from a handled one.
    virtual bool visit(XlRevisionLogEntry&) { return false; }
    virtual bool visit(XlRevisionInfo&) { return false; }
    virtual bool visit(XlRevisionFileLock&) { return false; }
    virtual bool visit(XlRevisionExclusive&) { return false; }
    virtual bool visit(XlRevisionHeader&) { return false; }
    virtual bool visit(XlRevisionTabId&) { return false; }
    virtual bool visit(XlRevisionInsertDelete&) { return false; }
    virtual bool visit(XlRevisionChangeCell&) { return false; }
    virtual bool visit(XlRevisionFormat&) { return false; }
    virtual bool visit(XlRevisionMoveBegin&) { return false; }
    virtual bool visit(XlRevisionMove&) { return false; }
    virtual bool visit(XlRevisionMoveEnd&) { return false; }
    virtual bool visit(XlRevisionVersionNumber&) { return false; }
    virtual bool visit(XlRevisionSort&) { return false; }
    virtual bool visit(XlRevisionCopy&) { return false; }
    virtual bool visit(XlRevisionAutoFmt&) { return false; }
    virtual bool visit(XlRevisionInsertShape&) { return false; }
    virtual bool visit(XlRevisionDeleteShape&) { return false; }
    virtual bool visit(XlRevisionInsertDeleteBegin&) { return false; }
    virtual bool visit(XlRevisionInsertDeleteEnd&) { return false; }
    virtual bool visit(XlRevisionConflict&) { return false; }
    virtual bool visit(XlRevisionRenameSheet&) { return false; }
    virtual bool visit(XlRevisionDefineName&) { return false; }
    // Separate from XlUserBView, although both concern user views; an override for one is not
    // called for the other.
    virtual bool visit(XlRevisionUserView&) { return false; }
    // The place of an overload has no effect on which one a call selects, but it does affect the
    // layout of the virtual table. After one is added, moved or removed, the callers and all
    // derived visitors have to be rebuilt together.
    virtual bool visit(XlRevisionNote&) { return false; }

    // Virtual, so that deleting a derived visitor through a pointer to this class runs the derived
    // destructor too and frees the state it gathered; without it such a delete would be undefined.
    virtual ~XlDataModelVisitor() {}
};
