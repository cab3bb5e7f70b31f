#pragma once
// The engine's merged cells, page layout, hyperlinks, notes, checks,
// autofilter, conditional formats and protection of a sheet to and from the BIFF8
// tables that hold them: read at load from every sheet,
// written by a save that has no source sheet to carry the records from (a
// workbook read from the other kind), and the carried records moved by the
// rows and columns inserted and deleted since the load.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class XlAutoFilterTable;
class XlBinaryReader;
class XlConditionalFormatTable;
class XlDataValidityTable;
class XlHyperlinkTable;
class XlLinkTable;
class XlListTable;
class XlMergeTable;
class XlNameTable;
class XlNoteTable;
class XlPageProperties;
class XlPivotInfoTable;
class XlRangeProtectionTable;
class XlScenarioTable;
class XlWorksheetProperties;
class XlWorksheetProtection;

namespace ORX {
namespace TB_Engine {
class CWorkbook;
class ISpreadSheet;
struct SheetFeatures;
struct SheetLineEdit;
}
namespace XlsFilter {

class XlsSheetFeatures
{
public:
    static void Read(const XlMergeTable& merges, const XlPageProperties& page, const XlWorksheetProperties& properties,
                     TB_Engine::SheetFeatures& layout);
    // Fills the tables from the layout; properties keeps its other fields.
    // The page table is set only when the layout has a page.
    static void Write(const TB_Engine::SheetFeatures& layout, XlMergeTable& merges, XlPageProperties& page,
                      XlWorksheetProperties& properties);
    // The tab colour (a palette index in the file) and the outline's
    // summary places and symbols, between the WSBOOL and SHEETEXT fields
    // and the form; the tab takes the palette's nearest entry.
    static void ReadTabAndOutline(const XlWorksheetProperties& properties, const std::vector<uint32_t>& palette,
                                  TB_Engine::SheetFeatures& layout);
    static void WriteTabAndOutline(const TB_Engine::SheetFeatures& layout, const std::vector<uint32_t>& palette,
                                   XlWorksheetProperties& properties);
    // The links of HLINK records whose body was read whole, with the tips
    // of the HLINKTOOLTIP records that follow them.
    static void ReadLinks(const XlHyperlinkTable& links, TB_Engine::SheetFeatures& layout);
    // The sheet's protection: its PROTECT, OBJPROTECT, SCENPROTECT and
    // PASSWORD records and the actions of its protection feature header;
    // the write sets protection to the default when the sheet has none.
    static void ReadProtection(const XlWorksheetProtection& protection, TB_Engine::SheetFeatures& layout);
    static void WriteProtection(const TB_Engine::SheetFeatures& layout, XlWorksheetProtection& protection);
    // The editable ranges of the FEAT records of the protection kind whose
    // body was read whole; the write makes one record for each range that
    // has an area in the sheet.
    static void ReadProtectedRanges(const XlRangeProtectionTable& ranges, TB_Engine::SheetFeatures& layout);
    static void WriteProtectedRanges(const TB_Engine::SheetFeatures& layout, XlRangeProtectionTable& ranges);
    // The what-if scenarios of SCENMAN and its SCENARIO records: the cells
    // of a scenario that lie in the sheet with their values and formats;
    // the write makes SCENMAN and one SCENARIO for each scenario that
    // keeps a cell, within what one record holds.
    static void ReadScenarios(const XlScenarioTable& scenarios, TB_Engine::SheetFeatures& layout);
    static void WriteScenarios(const TB_Engine::SheetFeatures& layout, XlScenarioTable& scenarios);
    static void WriteLinks(const TB_Engine::SheetFeatures& layout, XlHyperlinkTable& links);
    // The notes of the reader's current sheet: each NOTE record's cell,
    // author and shown flag with the text of the note object it names, and
    // that object's box from boxes (by object id) where it has one.
    static void ReadNotes(XlBinaryReader& reader, TB_Engine::SheetFeatures& layout,
                          const std::map<int, std::array<int, 8>>& boxes = {});
    // The checks of the DV records whose formulas are constants, lists and
    // references of the sheet, or (given the sheet) any formula the engine
    // reads; one of any other formula is left out.
    static void ReadValidations(const XlDataValidityTable& validations, TB_Engine::SheetFeatures& layout,
                                const TB_Engine::ISpreadSheet* sheet = nullptr);
    // The DVAL and DV records of the checks in the sheet whose formulas are
    // of that kind (given the sheet, compiled by the engine); nothing for
    // none.
    static void WriteValidations(const TB_Engine::SheetFeatures& layout, XlDataValidityTable& validations,
                                 TB_Engine::ISpreadSheet* sheet = nullptr);
    // The autofilter of sheet (from 0): the area of its _FilterDatabase
    // name with the AUTOFILTER records' columns; a top-10 filter or a
    // condition on truth values, errors or blanks is left out and counted.
    static void ReadAutoFilter(const XlNameTable& names, int sheet, const XlAutoFilterTable& filters,
                               TB_Engine::SheetFeatures& layout);
    // The AUTOFILTERINFO count and AUTOFILTER records of the autofilter
    // (its name is the workbook's); nothing without one.
    static void WriteAutoFilter(const TB_Engine::SheetFeatures& layout, XlAutoFilterTable& filters);
    // The EXTERNSHEET entry of links that names sheet (from 0) of this
    // workbook alone, made when missing (with the workbook's own SUPBOOK,
    // of sheetCount sheets); -1 when the table has no room for it.
    static int SheetEntry(XlLinkTable& links, int sheet, int sheetCount);
    // The _FilterDatabase name of each sheet with an autofilter that has
    // none (a workbook whose names came from a file without one), appended
    // with the EXTERNSHEET entry of its sheet where that is missing.
    static void AddFilterNames(const TB_Engine::CWorkbook& workbook, XlLinkTable& links, XlNameTable& names);
    // The workbook's palette as colours 0xRRGGBB by index (64 of them).
    static std::vector<uint32_t> Palette(const TB_Engine::CWorkbook& workbook);
    // The index of the palette's entry (8 to 63) of the colour (0xRRGGBB),
    // or of the nearest one it has.
    static int16_t PaletteIndex(const std::vector<uint32_t>& palette, uint32_t colour);
    // The CONDFMT groups and their CF rules whose formulas the form holds
    // (given the sheet, any the engine reads of the rule's own sheet), with
    // the font colour, bold, italic and solid fill of their formats; other
    // rules are left out and counted.
    static void ReadConditionalFormats(const XlConditionalFormatTable& formats, const std::vector<uint32_t>& palette,
                                       TB_Engine::SheetFeatures& layout,
                                       const TB_Engine::ISpreadSheet* sheet = nullptr);
    // The CONDFMT and CF records of the formats, colours at the nearest of
    // the palette's (formulas compiled by the engine, given the sheet);
    // gives the count of rules left out (a formula the records cannot
    // hold, a fourth rule of a format).
    static int WriteConditionalFormats(const TB_Engine::SheetFeatures& layout, const std::vector<uint32_t>& palette,
                                       XlConditionalFormatTable& formats, TB_Engine::ISpreadSheet* sheet = nullptr);

    // The source sheet's records moved by the edits, in order, as the
    // engine's form moved (ShiftSheetFeatures): what an edit deleted goes (a
    // merge left one cell, a check left no area, a note and a link with the
    // tip over the same cells), the rest keeps every other field.
    typedef std::vector<TB_Engine::SheetLineEdit> Edits;
    static void MoveMerges(XlMergeTable& merges, const Edits& edits);
    // The areas of the FEAT records of editable ranges and of ignored errors
    // moved by the edits.
    static void MoveProtectedRanges(XlRangeProtectionTable& ranges, const Edits& edits);
    // The sheet's range tables (its list records) in the engine's form: a
    // list whose area is not within the sheet, or whose columns are not
    // one for each column of its area, is left out.
    static void ReadTables(const XlListTable& lists, TB_Engine::SheetFeatures& layout);
    // A table's record as stored (a FEAT11's body with its own area and
    // its list of areas, an AUTOFILTER12's with its area) moved in place:
    // an insertion inside the table makes it grow, a deletion through it
    // shrink. False when the edits deleted the table whole.
    // A range table's fields follow its columns (a column put in gets a
    // field of the engine's name for it, a deleted one takes its field) and
    // its header and totals row counts its rows. The id of a table deleted
    // whole goes into deleted, and a LIST12 record of such a table (which
    // comes after its FEAT11) goes too.
    static bool MoveTableRecord(uint16_t type, std::vector<unsigned char>& body, const Edits& edits,
                                std::vector<uint32_t>& deleted);
    // The newer conditional formats as stored (a CONDFMT12 with its areas,
    // the CF12 rules after it, a CFEX extension of a format) moved in place:
    // the areas follow their cells (an area deleted whole goes, the bounds
    // are those left), a rule's formulas theirs as the older rules' do
    // (ownSheet: which EXTERNSHEET entries name this sheet). False leaves the
    // record out: a format the edits deleted whole, with its rules, and an
    // extension over deleted cells. format carries a format's places to the
    // rules that follow it.
    struct Format12
    {
        bool deleted = false;
        // The base of the rules' relative references before and after
        // each edit: row, column, moved row, moved column.
        std::vector<std::array<int, 4>> bases;
        // Each format's bounds by its id, as read and now (first row, last
        // row, first column, last column); the ids of the formats deleted.
        std::map<int, std::pair<std::array<int, 4>, std::array<int, 4>>> bounds;
        std::vector<int> gone;
        int id = -1; // the format the rules that follow belong to
    };
    static bool MoveConditionalFormat12(uint16_t type, std::vector<unsigned char>& body, const Edits& edits,
                                        const std::function<bool(uint16_t)>& ownSheet, Format12& format);
    // The records of the range tables of a sheet without a source sheet (a
    // workbook read from a package): a FEATHDR11, a FEAT11 for each table
    // (ids from nextId, which moves on) and a LIST12 of each one's name, in
    // the order they are written; none without tables. A table the records
    // cannot hold (not within an .xls sheet, a name past 255 characters, a
    // record past 8224 bytes) is left out.
    static std::vector<std::pair<uint16_t, std::vector<unsigned char>>>
    WriteTables(const TB_Engine::SheetFeatures& layout, uint32_t& nextId);
    // A link's place in the workbook (its text mark) goes through movePlace,
    // which gives whether it changed the text; a link of a place alone is
    // then written anew from its fields.
    static void MoveLinks(XlHyperlinkTable& links, const Edits& edits,
                          const std::function<bool(std::u16string&)>& movePlace = nullptr);
    // The checks' and rules' formulas move with the cells they name (a 3-D
    // reference when ownSheet says its EXTERNSHEET entry is the edited
    // sheet's), their relative parts from the first area's top-left cell;
    // a formula of a token not known stays as read.
    static void MoveValidations(XlDataValidityTable& validations, const Edits& edits,
                                const std::function<bool(uint16_t)>& ownSheet);
    static void MoveConditionalFormats(XlConditionalFormatTable& formats, const Edits& edits,
                                       const std::function<bool(uint16_t)>& ownSheet);
    // The 3-D references of the checks' and rules' formulas to another sheet
    // moved by that sheet's edits (sheetEntry says whether an EXTERNSHEET
    // entry names that sheet alone); the areas and other references stay.
    static void MoveValidationsToSheet(XlDataValidityTable& validations, const Edits& edits,
                                       const std::function<bool(uint16_t)>& sheetEntry);
    static void MoveConditionalFormatsToSheet(XlConditionalFormatTable& formats, const Edits& edits,
                                              const std::function<bool(uint16_t)>& sheetEntry);
    // A chart's link formula (token bytes in place) moved by a sheet's
    // edits: its 3-D references that sheetEntry says name the edited sheet
    // follow their cells (into deleted cells: #REF!); the others stay.
    static void MoveChartFormula(unsigned char* formula, size_t size, const Edits& edits,
                                 const std::function<bool(uint16_t)>& sheetEntry);
    // A cell formula of a drawing object on the edited sheet (a control's
    // linked cell or source range, token bytes in place) moved by its
    // sheet's edits: its references without a sheet and the 3-D ones that
    // sheetEntry says name that sheet follow their cells (into deleted
    // cells: #REF!). The references to other sheets move by theirs, as a
    // chart's do (MoveChartFormula).
    static void MoveObjectFormula(unsigned char* formula, size_t size, const Edits& edits,
                                  const std::function<bool(uint16_t)>& sheetEntry);
    // Whether an EXTERNSHEET entry of links names sheet (from 0) of this
    // workbook alone.
    static std::function<bool(uint16_t)> OwnSheet(const XlLinkTable& links, int sheet);
    // The sheet (from 0) an EXTERNSHEET entry of links names alone in this
    // workbook, -1 for any other entry.
    static std::function<int(uint16_t)> SheetOfEntry(const XlLinkTable& links);
    // The AUTOFILTERINFO count and the AUTOFILTER records' columns of the
    // sheet (from 0) whose _FilterDatabase area names holds as read; a
    // filtered column the edits deleted goes, all of them with the area.
    static void MoveAutoFilter(XlAutoFilterTable& filters, const XlNameTable& names, int sheet, const Edits& edits);
    // The what-if scenarios' changing cells and the manager's result areas
    // moved with their cells: a changing cell the edits deleted leaves its
    // scenario with its value and format, a scenario left without cells
    // leaves the table (the manager's count and chosen scenarios follow),
    // a result area deleted whole goes.
    static void MoveScenarios(XlScenarioTable& scenarios, const Edits& edits);
    // A pivot table's place as stored (an SXVIEW's body: its area, first
    // header row, first data row and column) moved in place with its cells
    // while the edits move it whole; one that an edit cuts through or
    // deletes stays where it was.
    static void MovePivotView(unsigned char* body, uint32_t size, const Edits& edits);
    // The source areas of the pivot caches (their DCONREF records) that
    // name a sheet of this workbook, through sheet: given the name as read,
    // it sets the name now and gives the sheet's edits (null for a sheet
    // that is no longer there, which leaves the source as read). A source
    // follows its sheet's new name and grows, shrinks and moves with its
    // cells; one the edits deleted whole stays.
    static void MovePivotSources(XlPivotInfoTable& caches,
                                 const std::function<const Edits*(std::u16string& name)>& sheet);
    // The cell anchor (18 bytes as stored) of a drawing object, by the OBJ
    // record's type, moved by the edits: a note's box and an autofilter's
    // drop-down with their cells, every other object as its anchor's
    // flags say (with its cells, keeping its size, or not at all); an end
    // in a deleted block goes to the line after it.
    static void MoveAnchor(int objectType, unsigned char* anchor, const Edits& edits);
    // The object ids of the note boxes whose NOTE records MoveNotes takes
    // out, and whether a drawing object goes with what the edits deleted:
    // a note's box whose note went, a drop-down (an autofilter's button)
    // whose cell, its anchor's first corner, went.
    static std::vector<uint16_t> DeletedNoteObjects(const XlNoteTable& notes, const Edits& edits);
    static bool ObjectDeleted(int objectType, int objectId, const unsigned char* anchor, const Edits& edits,
                              const std::vector<uint16_t>& deletedNotes);
    // Each sheet's _FilterDatabase name moved by the sheet's edits.
    static void MoveFilterNames(const TB_Engine::CWorkbook& workbook, XlNameTable& names);
    static void MoveNotes(XlNoteTable& notes, const Edits& edits);
    // The manual page breaks of the sheet's properties.
    static void MoveBreaks(XlWorksheetProperties& properties, const Edits& edits);
};

} // namespace XlsFilter
} // namespace ORX
