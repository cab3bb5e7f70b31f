#pragma once
// What the .xlsx filter keeps of a package beside the engine's model, so that
// a save writes back what the engine does not hold: one record for the
// workbook and one for each sheet, attached under filter id 0.
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "foundation/engine/zvstring.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ORX { namespace XlsXFilter {

// The workbook part's children in schema order; the record holds one slot
// for each (those the engine reads too are kept whole as well, so that the
// attributes it has no field for come back).
enum BookSlot : uint32_t
{
    kBookFileVersion,
    kBookFileSharing,
    kBookWorkbookPr,
    kBookWorkbookProtection,
    kBookBookViews,
    kBookSheets, // never filled: the sheet list is rebuilt from the engine
    kBookFunctionGroups,
    kBookExternalReferences,
    kBookDefinedNames,
    kBookCalcPr,
    kBookOleSize,
    kBookCustomWorkbookViews,
    kBookPivotCaches,
    kBookSmartTagPr,
    kBookSmartTagTypes,
    kBookWebPublishing,
    kBookFileRecoveryPr, // may repeat: see fileRecovery
    kBookWebPublishObjects,
    kBookExtLst,
    kBookSlotCount
};

class BookOpaqueFilterData : public ORX::TB_Engine::OpaqueFilterData
{
public:
    BookOpaqueFilterData() : OpaqueFilterData(0) {}

    // Each present slot holds its element as read (the last one when it
    // came twice).
    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> book[kBookSlotCount];
    // Every fileRecoveryPr, in document order.
    std::vector<ORX::OfficeOpenXML::XmlNode> fileRecovery;
    // Elements of the workbook part's root the binding does not know (such
    // as later versions' elements and markup-compatibility blocks), each
    // with the slot of the child it followed (kBookSlotCount: before the
    // first).
    struct Unknown
    {
        uint32_t after;
        ORX::OfficeOpenXML::XmlNode::Child element;
    };
    std::vector<Unknown> unknown;
    // The root's list of namespace prefixes a reader may ignore, as read.
    ORX::zvstring ignorable;
    // The sheet list as read, in order: what the kept names' localSheetId
    // counts in. A sheet loaded from an entry has its relationship id; the
    // engine sheet it became (-1: none) is the one its names were loaded for.
    struct ReadSheet
    {
        ORX::zvstring relationshipId, name;
        int engineIndex = -1;
    };
    std::vector<ReadSheet> readSheets;
    // "dxfs" of the styles part.
    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> dxfs;
    // The phonetic runs and properties ("rPh", "phoneticPr") of shared
    // strings, by engine string index, written back into their "si".
    std::map<uint32_t, std::vector<ORX::OfficeOpenXML::XmlNode::Child>> phonetic;
    // The runs of a shared string whose properties left the face, the size
    // or the colour to the workbook's default, or that had none, by engine
    // string index: each run's engine font as read and what it left out. A
    // save writes such a run so again while its font is still that one.
    struct RunAsRead
    {
        enum Unstated : uint8_t
        {
            kFace = 1,
            kSize = 2,
            kColor = 4,
            kProperties = 8, // no "rPr" at all
        };
        int32_t font = -1;
        uint8_t unstated = 0;
    };
    std::map<uint32_t, std::vector<RunAsRead>> runsAsRead;

    // What a cell format of the styles part carries beyond the engine's
    // format: its named style, the flags below (each present or not) and a
    // gradient fill (a position in gradients plus one; 0: none).
    struct FormatExtras
    {
        enum Flag : uint32_t
        {
            kQuotePrefix = 1,
            kPivotButton = 2,
            kApplyNumberFormat = 4,
            kApplyFont = 8,
            kApplyFill = 16,
            kApplyBorder = 32,
            kApplyAlignment = 64,
            kApplyProtection = 128,
        };
        bool hasXfId = false;
        uint32_t xfId = 0;
        uint32_t present = 0; // flags given
        uint32_t values = 0;  // their values
        uint32_t gradient = 0;
    };
    // By the key the engine's cell formats carry (TCellFormat::keptLook).
    std::map<uint32_t, FormatExtras> formatExtras;
    // The leaves of a font the engine has no field for (-1: absent), by
    // engine font index.
    struct FontExtras
    {
        int32_t scheme = -1;
        int32_t condense = -1;
        int32_t extend = -1;
    };
    std::map<uint32_t, FontExtras> fontExtras;
    // Every gradientFill read, in document order.
    std::vector<ORX::OfficeOpenXML::XmlNode> gradients;
    // The cell-style formats as read (present only when the part had them),
    // and the named styles, table styles, recent colours and extensions of
    // the part, written back in place of generated ones.
    bool hasStyleFormats = false;
    std::vector<std::pair<ORX::TB_Engine::TCellFormat, FormatExtras>> styleFormats;
    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> cellStyles;
    // The size of the engine's style table once the part's named styles were
    // read into it (-1: none read), and the xfId of each style read, by its
    // index there: a save writes the styles added since after those read.
    int stylesRead = -1;
    std::map<int, uint32_t> xfIdOfStyle;
    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> tableStyles;
    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> mruColors;
    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> stylesExtLst;
};

// The worksheet part's children in schema order.
enum SheetSlot : uint32_t
{
    kSheetPr,
    kSheetDimension,
    kSheetViews,
    kSheetFormatPr,
    kSheetCols,
    kSheetData,
    kSheetCalcPr,
    kSheetProtection,
    kSheetProtectedRanges,
    kSheetScenarios,
    kSheetAutoFilter,
    kSheetSortState,
    kSheetDataConsolidate,
    kSheetCustomSheetViews,
    kSheetMergeCells,
    kSheetPhoneticPr,
    kSheetConditionalFormatting, // may repeat: see conditionalFormatting
    kSheetDataValidations,
    kSheetHyperlinks,
    kSheetPrintOptions,
    kSheetPageMargins,
    kSheetPageSetup,
    kSheetHeaderFooter,
    kSheetRowBreaks,
    kSheetColBreaks,
    kSheetCustomProperties,
    kSheetCellWatches,
    kSheetIgnoredErrors,
    kSheetSmartTags,
    kSheetDrawing,
    kSheetLegacyDrawing,
    kSheetLegacyDrawingHF,
    kSheetPicture,
    kSheetOleObjects,
    kSheetControls,
    kSheetWebPublishItems,
    kSheetTableParts,
    kSheetExtLst,
    kSheetSlotCount
};

class SheetOpaqueFilterData : public ORX::TB_Engine::OpaqueFilterData
{
public:
    SheetOpaqueFilterData() : OpaqueFilterData(0) {}

    // The compiled array formula kept for the anchor (row, column) as read,
    // moved by the sheet's edits since the load.
    bool ArrayFormulaAt(const ORX::TB_Engine::ISpreadSheet& sheet, int row, int column,
                        ORX::TB_Engine::ArrayFormulaBlock& block) const override;

    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> sheet[kSheetSlotCount];
    std::vector<ORX::OfficeOpenXML::XmlNode> conditionalFormatting;
    // Elements of the root the binding does not know, each with the number
    // of the schema child it followed (kSheetSlotCount: before the first).
    struct Unknown
    {
        uint32_t after;
        ORX::OfficeOpenXML::XmlNode::Child element;
    };
    std::vector<Unknown> unknown;
    // The namespace declarations of the part's root as read (prefix,
    // namespace, ...): a prefix the kept elements name only in a value
    // (a choice's Requires, mc:Ignorable) is declared from here on write.
    std::vector<ORX::zvstring> rootNamespaces;
    // The sheet part's relationships as read; present only when it had some.
    std::unique_ptr<ORX::OfficeOpenXML::MsoxRelationshipList> relationships;
    // The texts of the sheet's table parts as read, by the id of the
    // relationship that names each: a save after rows or columns were
    // deleted leaves out the tableParts entries of the tables that went.
    std::map<ORX::zvstring, std::string> tables;
    // The relationship id and visibility of the sheet's entry in the
    // workbook part (0 visible, 1 hidden, 2 very hidden).
    ORX::zvstring relationshipId;
    uint32_t state = 0;

    // What the engine's cells, rows and columns cannot hold, by engine cell
    // key (row << 8 | column), row index or first column.
    //
    // A formula kept as read (a formula the engine cannot compile, an array
    // or data-table anchor, a shared-formula follower of such a master),
    // with the cell's value when it was read: while the cell still holds
    // that value and no engine formula, the kept element is written back.
    struct KeptFormula
    {
        ORX::OfficeOpenXML::XmlNode f;
        uint32_t type = 0;      // the value's type as read
        uint64_t valueBits = 0; // its payload
        bool block = false;     // array or data-table anchor
        // An array formula the engine compiles: its tokens and their extra
        // data as read, so that the engine evaluates the block's cells.
        std::vector<unsigned char> arrayFormula;
        unsigned arrayTokens = 0;
    };
    std::map<int32_t, KeptFormula> formulas;
    // The array formulas and data tables of more than one cell among them:
    // their anchor's key and the block's last row and column, so that each
    // cell of the block shows the anchor's formula.
    struct ArrayRange
    {
        int32_t anchor;
        int lastRow, lastColumn;
    };
    std::vector<ArrayRange> arrays; // by anchor key
    int tallestArray = 0;           // the most rows of one of them, less one
    // Attributes of a cell the engine has no field for, and a value text it
    // could not take (a number that is not one, an unknown error text).
    enum : uint32_t
    {
        kHasCm = 1,
        kHasVm = 2,
        kHasPh = 4,
        kPh = 8,
        kHasCa = 16,
        kCa = 32,
        kHasAca = 64,
        kAca = 128,
    };
    struct CellExtra
    {
        uint32_t flags = 0;
        uint32_t cm = 0, vm = 0;
        uint32_t valueType = 0; // the cell type of valueText
        ORX::zvstring valueText;
    };
    std::map<int32_t, CellExtra> cells;
    // Row attributes the engine has no field for; the height as read.
    enum : uint32_t
    {
        kHasCollapsed = 1,
        kCollapsed = 2,
        kHasThickTop = 4,
        kThickTop = 8,
        kHasThickBot = 16,
        kThickBot = 32,
        kHasRowPh = 64,
        kRowPh = 128,
        kHasCustomHeight = 256,
        kCustomHeight = 512,
        kHasCustomFormat = 1024,
        kCustomFormat = 2048,
    };
    struct RowExtra
    {
        uint32_t flags = 0;
        bool hasHeight = false;
        double height = 0; // "ht" as read
        int32_t size = -1; // the engine size it gave
    };
    std::map<uint32_t, RowExtra> rows;
    enum : uint32_t
    {
        kHasBestFit = 1,
        kBestFit = 2,
        kHasCustomWidth = 4,
        kCustomWidth = 8,
        kHasPhonetic = 16,
        kPhonetic = 32,
        kHasColCollapsed = 64,
        kColCollapsed = 128,
    };
    struct ColumnExtra
    {
        uint32_t flags = 0;
        bool hasWidth = false;
        double width = 0; // "width" as read
        int32_t size = -1;
        uint32_t last = 0; // the run's last column (zero-based, as read)
    };
    std::map<uint32_t, ColumnExtra> columns;
    // Cells past column IV of rows inside the grid (by row), and whole rows
    // past row 65536, kept as read ("c" and "row" elements).
    std::map<uint32_t, std::vector<ORX::OfficeOpenXML::XmlNode::Child>> cellsBeyond;
    std::vector<ORX::OfficeOpenXML::XmlNode::Child> rowsBeyond;
    // The view state the engine took from the kept sheetViews: while the
    // sheet's state still equals it, the kept element is written back.
    struct ViewState
    {
        bool selected = false;
        ORX::TB_Engine::TCellRef topLeft;
        ORX::TB_Engine::TCellRef active;
        ORX::TB_Engine::TPane pane;
        bool hasSelection[4] = {false, false, false, false};
        ORX::TB_Engine::TCellRef selection[4];
    };
    ViewState views;
    // The default row height and column width (twips) the engine took from
    // the kept sheetFormatPr: while the sheet's still equal them, the kept
    // element is written back as read.
    struct FormatState
    {
        int32_t rowHeight = -1;
        int32_t columnWidth = -1;
    };
    FormatState format;
};

} } // namespace ORX::XlsXFilter
