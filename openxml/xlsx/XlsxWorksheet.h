#pragma once
// Worksheet parts and the shared-strings part: their builders put cells,
// formulas, rows, columns and views into an engine sheet (keeping in the
// sheet's record what the engine cannot hold), their generators write them
// back from the engine and the record.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/engine/zvstring.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace XlsX { namespace SML {
class iworksheet_Builder;
class iworksheet_Generator;
class isst_Builder;
class isst_Generator;
} }

namespace ORX {
namespace TB_Engine { class CWorkbook; class ISpreadSheet; class OpaqueFilterData; class TCell; }
namespace XlsXFilter {

struct FileIndices;
class BookOpaqueFilterData;
class SheetOpaqueFilterData;
class SheetTableWrites;

// A reference text as sheet views hold it: column letters (any case) then
// digits, both one-based; a "$" or anything else stops the scan. Without
// letters the column is -1, without digits the row is -1.
ORX::TB_Engine::TCellRef CellRefFromText(const ORX::zvstring& text);
// Column letters and the one-based row ("B3"), no "$".
ORX::zvstring CellRefToString(const ORX::TB_Engine::TCellRef& ref);

// What the loads of the worksheets found that the user is told about.
struct SheetLoadNotes
{
    uint64_t cellsBeyond = 0;     // cells past row 65536 or column IV, kept
    uint64_t formulasKept = 0;    // formulas kept as text (not compiled)
    uint64_t badReferences = 0;   // cell or row "r" that does not parse
    uint64_t badStyles = 0;       // "s" or "style" past cellXfs
    uint64_t badStrings = 0;      // shared-string index past the table
    uint64_t missingParts = 0;    // worksheets whose part the package lacks (left empty)
};

// The root builder of a worksheet part (for worksheet_State). progress gets
// the fraction (0 to 1) of the sheet's rows read, row by row inside the
// sheet's dimension. The string and formula table entries go through writes
// when given (a sheet loaded beside others), else straight into the workbook.
XlsX::SML::iworksheet_Builder* NewWorksheetRootBuilder(ORX::TB_Engine::ISpreadSheet& sheet,
                                                       ORX::TB_Engine::CWorkbook& workbook,
                                                       const FileIndices& indices, SheetOpaqueFilterData& record,
                                                       SheetLoadNotes& notes, std::function<void(double)> progress,
                                                       SheetTableWrites* writes = nullptr);

// Whether the rows, cells and values of sheetData are read by the worksheet
// reader's own state (the default) or by the generated states alone; both
// give the same load. Tests compare the two.
void SetDirectSheetDataReading(bool direct);

// The root generator of a worksheet part (for worksheet_Writer); progress is
// called once per cell written. record may be null (a sheet made in the
// engine).
XlsX::SML::iworksheet_Generator* NewWorksheetRootGenerator(const ORX::TB_Engine::ISpreadSheet& sheet,
                                                           const SheetOpaqueFilterData* record,
                                                           std::function<void()> progress);

// The shared-strings part: read into the engine's string table (the
// position of each "si" recorded in indices.strings; phonetic runs into the
// book record when given), and written from it, one "si" per table entry.
XlsX::SML::isst_Builder* NewSharedStringsRootBuilder(ORX::TB_Engine::CWorkbook& workbook, FileIndices& indices,
                                                     BookOpaqueFilterData* record);
XlsX::SML::isst_Generator* NewSharedStringsRootGenerator(const ORX::TB_Engine::CWorkbook& workbook,
                                                         const BookOpaqueFilterData* record);

// The text of a formula the sheet's record keeps for the cell in place of an
// engine formula: "{=...}" for an array or data-table anchor, "=..." for
// the others; false when none is kept.
bool KeptFormulaText(const ORX::TB_Engine::ISpreadSheet& sheet, int row, int column, ORX::zvstring& text);
// Whether the sheet's record keeps any formula text at all (when it keeps
// none, KeptFormulaText is false for every cell).
bool KeepsFormulaText(const ORX::TB_Engine::ISpreadSheet& sheet);
// How many formulas the sheet keeps as text (array formulas, data tables,
// formulas the engine does not compile): a save into another format holds
// their values only.
size_t KeptFormulaCount(const ORX::TB_Engine::ISpreadSheet& sheet);
// Before a save as .xls: every array formula the sheets keep as text whose
// text the engine compiles takes the form the .xls filter keeps (a tExp in
// each cell of its block, the ARRAY record held for its anchor), in place
// of the package's record of its sheet; every other formula kept as text
// for naming cells past the .xls grid becomes its cell's formula with those
// references as #REF!, each such cell's place ("Sheet!B1") going into
// pastGrid when given. Returns how many formulas were made so.
size_t KeptArraysForXls(ORX::TB_Engine::CWorkbook& workbook, std::vector<ORX::zvstring>* pastGrid = nullptr);

// KeptArraysForXls for as long as it lives (an .xls save of a workbook that
// stays open): then the cells and the package's records of the sheets are
// as they were, for the edits and saves that follow.
class KeptArraysLentToXls
{
public:
    explicit KeptArraysLentToXls(ORX::TB_Engine::CWorkbook& workbook);
    ~KeptArraysLentToXls();
    KeptArraysLentToXls(const KeptArraysLentToXls&) = delete;
    KeptArraysLentToXls& operator=(const KeptArraysLentToXls&) = delete;
    // How many array formulas the .xls holds.
    size_t Count() const { return m_count; }
    // The places ("Sheet!B1") of the formulas naming cells past the .xls
    // grid that it holds with #REF! in their place.
    const std::vector<ORX::zvstring>& PastGridPlaces() const { return m_pastGrid; }

private:
    void giveBack();
    struct Lent
    {
        ORX::TB_Engine::ISpreadSheet* sheet;
        std::unique_ptr<ORX::TB_Engine::OpaqueFilterData> record;
        std::vector<ORX::TB_Engine::TCell> cells;
    };
    std::vector<Lent> m_lent;
    std::vector<ORX::zvstring> m_pastGrid;
    size_t m_count = 0;
};

// Formula text in files is always in the en_US form: while one of these
// lives, the engine's number text uses it.
using FileFormulaSyntax = ORX::TB_Engine::FileFormulaSyntax;

} // namespace XlsXFilter
} // namespace ORX
