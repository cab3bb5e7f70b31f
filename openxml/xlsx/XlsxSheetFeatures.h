#pragma once
// The engine's merged cells, page layout, hyperlinks, checks, autofilter,
// conditional formats and protection of a sheet to and from the worksheet
// part's elements (mergeCells, printOptions, pageMargins, pageSetup,
// headerFooter, rowBreaks, colBreaks, sheetPr's fitToPage, hyperlinks,
// dataValidations, autoFilter, conditionalFormatting with the styles
// part's dxfs, sheetProtection, and the
// notes' legacyDrawing, with the part's relationships of their targets):
// read from what the sheet's record kept at load, and made into a record's
// slots for a sheet that has none to write back (a workbook read from an
// .xls file).
#include "foundation/engine/zvstring.h"
#include "openxml/xlsx/XlsxNotes.h"

#include <string>
#include <memory>
#include <utility>
#include <vector>

class CsString;

namespace ORX {
namespace OfficeOpenXML {
class MsoxRelationshipList;
class XmlNode;
}
namespace TB_Engine {
class CWorkbook;
class ISpreadSheet;
struct SheetFeatures;
struct TSheetArea;
struct SheetLineEdit;
}
namespace XlsXFilter {

class SheetOpaqueFilterData;

class XlsxSheetFeatures
{
public:
    // The conditional formats' rules take what they set from the styles
    // part's dxfs (null: none); a tab's theme or palette colour resolves
    // against the workbook's theme and palette (null: only an RGB one is
    // held).
    static void Read(const SheetOpaqueFilterData& record, const ORX::OfficeOpenXML::XmlNode* dxfs,
                     TB_Engine::SheetFeatures& layout, const TB_Engine::CWorkbook* workbook = nullptr);
    // Fills the record's slots of those elements the layout has; the
    // conditional formats' rules refer to the dxfs from firstDxf on, one
    // each, that WriteDifferentialFormats appends.
    static void Write(const TB_Engine::SheetFeatures& layout, SheetOpaqueFilterData& record, int firstDxf = 0);
    // The dxfs of the rules of the sheets written from their form (those
    // without a record of a part they came from), in sheet order, appended
    // to dxfs after the styles part's own; false for none. The first of
    // them that a sheet's rules refer to.
    static bool WriteDifferentialFormats(const TB_Engine::CWorkbook& workbook, ORX::OfficeOpenXML::XmlNode& dxfs);
    static int FirstDifferentialFormat(const TB_Engine::CWorkbook& workbook, const TB_Engine::ISpreadSheet& sheet);
    // The area of a reference ("B2" or "B2:C4"); false for anything else.
    static bool AreaOfRef(const ORX::zvstring& ref, TB_Engine::TSheetArea& area);
    // And the reference of an area; a text as an attribute value of the
    // parts written from the form (UTF-8, the units XML cannot carry as
    // "_xHHHH_", line breaks and tabs as character references).
    static ORX::zvstring RefOfArea(const TB_Engine::TSheetArea& area);
    static void AppendText(std::string& out, const CsString& text);
    // A filterColumn element of an autoFilter (the sheet's or a table's) in
    // the form's terms; false for a filter the form does not hold.
    static bool ReadFilterColumn(const ORX::OfficeOpenXML::XmlNode& node, TB_Engine::SheetFeatures::FilterColumn& column);
    // The relationships of the part Write makes: one for each hyperlink
    // with a target, numbered as Write numbers them.
    static void WriteRelationships(const TB_Engine::SheetFeatures& layout,
                                   ORX::OfficeOpenXML::MsoxRelationshipList& relationships);
    // The notes' parts of a sheet that has notes: the comments part with
    // its authors and the VML drawing that shows them, as UTF-8 bytes. The
    // drawing's shapes are numbered from the block `drawing` (1, 2, ...),
    // one a sheet. Their relationships follow the hyperlinks' (Write
    // gives the drawing's to the sheet's legacyDrawing), to the targets
    // given.
    static std::string CommentsPart(const TB_Engine::SheetFeatures& layout);
    static std::string NotesDrawingPart(const TB_Engine::SheetFeatures& layout, int drawing);
    // The record's merged cells, hyperlinks, checks, page breaks and list
    // of tables (without those the edits removed: XlsxNotes::MoveTable) moved
    // by the rows and columns inserted and deleted since the load, in order,
    // as the engine's form moved (ShiftSheetFeatures): into moved go the
    // slots MovesSlot names, a copy of each element with what an edit
    // deleted left out (null where nothing remains), every other attribute
    // as read.
    // The autofilter's area with its filtered columns, the sort states'
    // areas with their conditions' (one whose area went goes, the sort
    // state with its area or its last condition), the conditional
    // formats' areas (all of them, into moved's list) and the references in
    // the checks' and rules' formulas move too, those formulas as a cell
    // formula of the sheet sheetName moves; so do the form controls'
    // anchors (as their moveWithCells and sizeWithCells say) and linked
    // cells, in the controls slot and in the controls lists of the
    // elements the binding does not know (into moved's list of them).
    static void Move(const SheetOpaqueFilterData& record, const std::vector<TB_Engine::SheetLineEdit>& edits,
                     const ORX::zvstring& sheetName, SheetOpaqueFilterData& moved);
    static bool MovesSlot(int slot);
    // The sheets renamed or removed since the load: each one's name as read
    // and its name now (sheets found by the entries their records were
    // loaded from), empty for a sheet removed; empty when none was.
    typedef std::vector<std::pair<std::u16string, std::u16string>> Renames;
    static Renames SheetRenames(const TB_Engine::CWorkbook& workbook);
    // A formula's references to renamed sheets ("Old!A1", "'Old one'!A1")
    // naming them as they are now (quoted where the name needs it), those
    // to removed sheets "#REF!"; texts in double quotes stay. Whether the
    // text changed.
    static bool RenameSheets(ORX::zvstring& formula, const Renames& renames);
    // The same in an element of checks or of a conditional format (its
    // formula, formula1 and formula2 children, at any depth) and in the
    // location attributes of a hyperlinks element's links (a link into a
    // removed sheet kept as it is).
    static bool RenameSheetsIn(ORX::OfficeOpenXML::XmlNode& element, const Renames& renames);
    // The record's kept formulas, array blocks, cell attributes and row
    // attributes moved as their cells and rows moved by the sheet's edits
    // since the load (each at its new cell or row, what an edit deleted left
    // out), a kept formula's range and references moved too, its
    // references to other sheets by their edits, and those to the tables
    // and table columns any sheet's edits took broken; null when no sheet was
    // edited. The result holds those members and copies of the cells past
    // the grid, only: what the sheet data's writer takes from a record.
    static std::unique_ptr<SheetOpaqueFilterData> MoveCells(const SheetOpaqueFilterData& record,
                                                            const TB_Engine::ISpreadSheet& sheet);
    // The places in the workbook (location) of a hyperlinks element's links
    // on the sheet moved by the rows and columns inserted and deleted in any
    // sheet since the load (ShiftLinkPlace); whether any moved.
    static bool MoveLinkPlaces(ORX::OfficeOpenXML::XmlNode& links, const TB_Engine::ISpreadSheet& sheet);
    // The formulas (formula, formula1, formula2) of an element of checks or
    // of a conditional format on the sheet, their references to other sheets
    // moved by those sheets' edits since the load (ShiftByOtherSheets) and
    // those to the tables and table columns lost (TableLosses) broken
    // (XlsxNotes::BreakTableReferences); whether any changed.
    static bool MoveOtherSheetReferences(ORX::OfficeOpenXML::XmlNode& element, const TB_Engine::ISpreadSheet& sheet,
                                         const std::vector<XlsxNotes::TableLoss>& losses);
    // The tables of the workbook's .xlsx sheets that the edits of their
    // sheets since the load removed, or took columns of
    // (XlsxNotes::LossOfTable on the table parts as read).
    static std::vector<XlsxNotes::TableLoss> TableLosses(const TB_Engine::CWorkbook& workbook);
    // The references of a definedName's formula (the sheet's
    // _xlnm._FilterDatabase) that name the sheet sheetName, moved.
    static void MoveFilterName(ORX::zvstring& formula, const std::vector<TB_Engine::SheetLineEdit>& edits,
                               const ORX::zvstring& sheetName);
    // The references of any other definedName's formula that name the
    // sheet sheetName, moved (those without a sheet stay); whether any did.
    static bool MoveNameFormula(ORX::zvstring& formula, const std::vector<TB_Engine::SheetLineEdit>& edits,
                                const ORX::zvstring& sheetName);
    // A chart part's text with its formulas (the series' and titles' f
    // elements) naming the renamed sheets as they are now (RenameSheets),
    // and their references to each edited sheet (its edits and its name)
    // moved as the cells moved; whether any changed.
    typedef std::vector<std::pair<const std::vector<TB_Engine::SheetLineEdit>*, ORX::zvstring>> EditedSheets;
    static bool MoveChartFormulas(std::string& part, const EditedSheets& sheets, const Renames& renames);
    // A pivot cache definition's text with its worksheet sources naming a
    // renamed sheet as it is now (a removed one left as read: the cache
    // keeps the data), and their areas moved by that sheet's edits (an area
    // the edits deleted left as read); whether any changed.
    static bool MovePivotSources(std::string& part, const EditedSheets& sheets, const Renames& renames);
    // A pivot table definition's text with its place (location's ref)
    // moved with its cells while the edits move it whole (its other values
    // count from that place); one that an edit cuts through or deletes
    // stays. Whether it changed.
    static bool MovePivotLocation(std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits);
    static void WriteNotesRelationships(const TB_Engine::SheetFeatures& layout, const ORX::zvstring& commentsTarget,
                                        const ORX::zvstring& drawingTarget,
                                        ORX::OfficeOpenXML::MsoxRelationshipList& relationships);
    // A table of a sheet read from an .xls as a table part, numbered id
    // (one no other table of the package has): its area, name, header and
    // totals rows and columns, with a filter over its header row and body
    // when it has a header row.
    static std::string TablePart(const TB_Engine::SheetFeatures::Table& table, int id);
    // The relationships of the sheet's table parts (their targets in the
    // order of the tables), after those of its links and notes, as Write
    // numbers them in tableParts.
    static void WriteTableRelationships(const TB_Engine::SheetFeatures& layout,
                                        const std::vector<ORX::zvstring>& targets,
                                        ORX::OfficeOpenXML::MsoxRelationshipList& relationships);
    // A sheet's row (or column) size in twips (a hidden one none), and
    // where it begins: the default size a line, corrected by the runs before
    // it.
    static int64_t LineSize(const TB_Engine::ISpreadSheet& sheet, bool rows, int line);
    static int64_t LineStart(const TB_Engine::ISpreadSheet& sheet, bool rows, int line);
    // Whether the sheet has a drawing part of its own to write: pictures,
    // drawn shapes or charts.
    static bool HasDrawing(const TB_Engine::SheetFeatures& layout);
    // The drawn shapes that PicturesDrawingPart leaves out: those no
    // preset draws as their drawn type does.
    static int ShapesNotWritten(const TB_Engine::SheetFeatures& layout);
    // The drawing part of a sheet's pictures, charts and drawn shapes (a
    // two-cell anchor each, its offsets in EMUs of the sheet's column widths
    // and row heights as they are now), as UTF-8 bytes; picture k (from 0)
    // embeds relationship rId(k + 1) of the part, and the charts' parts
    // follow, in order, after the pictures'. Its objects are numbered from
    // 2: the pictures, the charts, then the shapes.
    static std::string PicturesDrawingPart(const TB_Engine::ISpreadSheet& sheet);
    // The relationship of the sheet's drawing of pictures, to the target
    // given, after those of its links, notes and tables, as Write numbers it
    // in the sheet's drawing element.
    static void WriteDrawingRelationship(const TB_Engine::SheetFeatures& layout, const ORX::zvstring& target,
                                         ORX::OfficeOpenXML::MsoxRelationshipList& relationships);
    // The relationship of the sheet's background picture, to the image part
    // given, after the drawing's, as Write numbers it in the sheet's picture
    // element.
    static void WriteBackgroundRelationship(const TB_Engine::SheetFeatures& layout, const ORX::zvstring& target,
                                            ORX::OfficeOpenXML::MsoxRelationshipList& relationships);
};

} // namespace XlsXFilter
} // namespace ORX
