#pragma once
// Rewriting a formula after rows or columns were inserted into or deleted
// from one worksheet, so that its references still name the same cells:
// positions at or after an insertion move on by the count; positions after a
// deleted block move back by it, references into the block become #REF!.
// Every shift applies to absolute and relative parts alike. An area over all
// rows (columns) keeps its rows (columns) when rows (columns) change.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engines/spreadsheet/formula/MoveFormulaVisitor.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class Formula;
class FunctionRegistry;
class ISpreadSheet;
class TCellRange;
struct SheetFeatures;
struct SheetLineEdit;
struct TPane;
struct TSheetArea;

// A row (column) number after the edit, when the edit is of rows (columns):
// at or after an insertion it moves on by the count, after a deleted block
// it moves back by it. False when it lay in the deleted block or would pass
// the last line, maxLine; a line past maxLine stays as it is.
bool ShiftLine(int& line, const SheetLineEdit& edit, int maxLine);
// The corners of a drawing object's cell anchor, {first column, first row,
// last column, last row}, moved by the edits in order: with its cells (the
// far corner too), or, keeping its size, the far corner as far as the
// first. A corner that lay in deleted lines goes to the line after them
// and its flag in inDeleted is set (its offset into its line no longer
// holds).
void MoveAnchorCorners(int (&lines)[4], bool keepSize, const std::vector<SheetLineEdit>& edits, int maxRow,
                       int maxColumn, bool (&inDeleted)[4]);
// An area after the edit, each end on its own: an insertion inside it makes
// it grow, a deletion through it makes it shrink to the lines that remain.
// An area over all rows (columns) of a sheet of maxRow (maxColumn) keeps
// them. False when it was deleted whole or starts past the sheet's end; one
// pushed partly past the end is cut there. An area that is not within the
// sheet stays as it is.
bool ShiftArea(TSheetArea& area, const SheetLineEdit& edit, int maxRow, int maxColumn);
// A range table moved by the edit as its cells move: columns put in inside
// it get names of their own ("Column" and a number no column has), the
// names of its deleted columns go, and a deleted header or totals row leaves
// the table without one. False when the edit deleted it whole.
bool ShiftTable(SheetFeatures::Table& table, const SheetLineEdit& edit);
// The references in a formula's text (as a cell formula is written, with or
// without its "=") moved by an edit of the sheet sheetName, as ShiftArea
// moves areas: cells, areas, whole columns and whole rows, "$" or not; one
// without a sheet names the edited sheet, one with a sheet only when it is
// sheetName (letter case aside); one of another workbook stays. A reference
// the edit deleted becomes #REF! (its sheet kept). Quoted texts, function
// and other names stay as they are. Without bareOnSheet a reference without
// a sheet stays too (a defined name's, which belongs to no sheet). Gives
// whether the text changed.
bool ShiftFormulaText(std::u16string& text, const SheetLineEdit& edit, const std::u16string& sheetName,
                      int maxRow, int maxColumn, bool bareOnSheet = true);
// Formula text of a grid larger than the engine's (fileMaxRow, fileMaxColumn:
// the last row and column of the file's grid) with each reference to cells
// past the engine's last row or column (maxRow, maxColumn) but inside the
// file's grid replaced by one of the same form to the first cell, column or
// row, its sheet kept, so that the engine parses the text; refs holds, for
// each reference of the text in turn, kPastGrid when it was replaced and
// kTwoEnds when it is written as two ends joined by ":". A reference to
// another workbook stays. Gives whether any was replaced.
enum : unsigned char
{
    kPastGrid = 1,
    kTwoEnds = 2
};
bool PastGridReferencesToPlaceholders(std::u16string& text, int maxRow, int maxColumn, int fileMaxRow,
                                      int fileMaxColumn, std::vector<unsigned char>& refs);
// Moves a sheet's merges, links, notes, checks, autofilter, conditional
// formats and page breaks by the edit as the cells moved, dropping what the
// edit deleted (a merge left with one cell too, a filtered column, a format
// or check left without an area), moves the references of the checks' and
// rules' formulas (ShiftFormulaText, the sheet named sheetName), and adds
// the edit to the features' list.
void ShiftSheetFeatures(SheetFeatures& features, const SheetLineEdit& edit,
                        const std::u16string& sheetName = std::u16string());
// The same of a sheet's features, the sheet named as it is.
void ShiftSheetFeatures(ISpreadSheet& sheet, const SheetLineEdit& edit);
// A frozen pane and the view's first cell (topLeft) after the edit, as the
// spreadsheet programs keep them: lines inserted above the split grow the
// frozen block (above the view's first line they move the whole block
// down), deleted ones shrink it, never below none; the scrolled part's first
// line follows and never lies inside the block. A block left with no frozen
// rows or columns freezes only the other way. Gives whether anything moved.
bool ShiftFreezePane(TPane& pane, TCellRef& topLeft, const SheetLineEdit& edit);
// The places in the workbook of the features' links (a cell or area as
// formula text) moved by an edit of the sheet editedName; with bareOnSheet
// (the links' own sheet was edited) a place without a sheet moves too.
// ShiftSheetFeatures moves those of the edited sheet.
void ShiftLinkPlaces(SheetFeatures& features, const SheetLineEdit& edit, const std::u16string& editedName,
                     bool bareOnSheet);
// The references of a sheet's checks and rules to another sheet, named
// editedName, moved by an edit of that sheet (ShiftFormulaText, references
// without a sheet staying). Whether any changed.
bool ShiftReferencesToSheet(SheetFeatures& features, const SheetLineEdit& edit, const std::u16string& editedName);
// A link's place on the sheet own moved by the rows and columns inserted
// and deleted in every sheet of its workbook since the load (each sheet's
// features' edits): a place without a sheet names own. Whether it changed.
bool ShiftLinkPlace(std::u16string& place, const ISpreadSheet& own, int maxRow, int maxColumn);
// Sheets renamed: each name before and after.
typedef std::vector<std::pair<std::u16string, std::u16string>> SheetRenames;
// A link's place in the workbook ("Sheet2!A1", "'Sheet 2'!A1:B2") after
// sheets were renamed: a place on a sheet of the first renames that names
// it (letter case aside) names the sheet by its new name, in quotes where
// formula text needs them. A place that is a defined name, or on a span of
// sheets or another workbook, stays. Whether it changed.
bool RenameLinkPlace(std::u16string& place, const SheetRenames& renames);
// A formula's text after sheets were renamed: each reference to a sheet
// or a span of sheets of the renames names them by their new names
// (letter case aside; in quotes where formula text needs them), one to a
// sheet renamed to nothing (removed) becomes #REF!; quoted texts and other
// workbooks' sheets stay. Whether it changed.
bool RenameSheetsInFormulaText(std::u16string& formula, const SheetRenames& renames);
// The references of every sheet's checks and rules after sheets were
// renamed (RenameSheetsInFormulaText): a sheet renamed to nothing was
// removed, and references to it read #REF!.
void RenameSheetsInChecksAndRules(CWorkbook& workbook, const SheetRenames& renames);
// The places of the links of every sheet of the workbook after the sheet
// was, named was, was renamed (RenameLinkPlace), and the references of
// every sheet's checks and rules to it (RenameSheetsInFormulaText), as the
// engine's own formulas follow it.
void RenameLinkPlaces(CWorkbook& workbook, const std::u16string& was, const std::u16string& now);
// A formula's text on the sheet own moved by the rows and columns inserted
// and deleted in every other sheet of its workbook since the load: only
// references naming such a sheet move. Whether it changed.
bool ShiftByOtherSheets(std::u16string& text, const ISpreadSheet& own, int maxRow, int maxColumn);
// Whether rows or columns of any sheet of the workbook were inserted or
// deleted since the load.
bool AnySheetEdited(const ISpreadSheet& anySheet);
// Whether a merge, link, note, check, editable range, autofilter, table's
// filter, conditional format, page break or picture of the features lies at
// or after the line first (a row, or a column when rows is false), or the
// sheet holds charts, other drawing objects or pivot tables (kept without
// their places in this form).
bool FeaturesFrom(const SheetFeatures& features, bool rows, int first);

namespace FormulaEvaluation {

// What the four shifters share: the rewritten stream and the error tokens
// put in place of references that leave the sheet.
class ShiftBase
{
public:
    // The token bytes the visit reads (see FormulaRewriter::setSource).
    void setSource(const ByteVector* tokens) { m_rewriter.setSource(tokens); }
    // The rewritten formula; the caller owns it.
    Formula* getResult() const
    {
        finish();
        return m_rewriter.result();
    }

protected:
    // Emits whatever the visit still holds back.
    virtual void finish() const {}

    // Puts the error value of an error exception code (22530-22536) in place
    // of the token, for #REF! of a reference its #REF! form (of an area
    // with asArea); any other code is thrown again.
    void emitErrorOrThrow(const FormulaToken& original, int code, bool asArea = false) const;

    mutable FormulaRewriter m_rewriter;
};

class ReferenceShifter : public CommonActionTokenVisitor, public ShiftBase
{
public:
    // rows: the edit is of rows (else of columns); deletion: the block
    // first..first+count-1 was deleted (else count were inserted before
    // first).
    ReferenceShifter(bool rows, bool deletion, int first, int count, const ISpreadSheet& worksheet)
        : m_rows(rows), m_deletion(deletion), m_first(first), m_count(count), m_changed(false),
          m_worksheet(worksheet), m_twoDimensional(true)
    {
    }

    // Whether 2-D references are shifted: they name the formula's own sheet,
    // so only in formulas of the edited sheet (the default).
    void setFormulaOnEditedSheet(bool onSheet) { m_twoDimensional = onSheet; }
    // Whether a reference was rewritten (ends the visit).
    bool changed() const
    {
        finish();
        return m_changed;
    }

    using CommonActionTokenVisitor::visit;
    void visit(const tRef& token) override;
    void visit(const tArea& token) override;
    void visit(const tMemArea& token) override;
    // 22541 for a link into another workbook, out of the visit.
    void visit(const tRef3d& token) override;
    void visit(const tArea3d& token) override;
    void visit(const tRefList& token) override;
    // Two references joined by the range operator (typed A1:B2) are one area.
    void visit(const tRange& token) override;
    void commonAction(const FormulaToken& token) override;

private:
    void finish() const override;
    // References are held back until it is known whether the range operator
    // joins two of them.
    // A held-back reference and whether it names the edited sheet (decided
    // during the visit, where a link into another workbook may throw).
    struct Pending
    {
        std::unique_ptr<OperandToken> token;
        bool shiftable;
    };
    void defer(const OperandToken& token, bool shiftable);
    void emitSingle(const Pending& pending) const;
    void emitPair(const Pending& a, const Pending& b, const FormulaToken& range);
    // The new position of a single reference; 22533 when it leaves the sheet
    // or lay in a deleted block.
    int shiftPosition(int position) const;
    // The new span of an area; false when it is unchanged; 22533 when it
    // vanishes or leaves the sheet.
    bool shiftSpan(int& low, int& high) const;
    tRef shiftRef(const tRef& ref, bool& moved) const;
    tArea shiftArea(const tArea& area, bool& moved) const;

    bool m_rows;
    bool m_deletion;
    int m_first;
    int m_count;
    mutable bool m_changed;
    mutable std::vector<Pending> m_pending;
    const ISpreadSheet& m_worksheet;
    bool m_twoDimensional;
};

class ShiftRowReferences : public ReferenceShifter
{
public:
    ShiftRowReferences(int first, int count, const ISpreadSheet& worksheet)
        : ReferenceShifter(true, false, first, count, worksheet)
    {
    }
};

class ShiftColumnReferences : public ReferenceShifter
{
public:
    ShiftColumnReferences(int first, int count, const ISpreadSheet& worksheet)
        : ReferenceShifter(false, false, first, count, worksheet)
    {
    }
};

class ShiftRowReferencesAfterDelete : public ReferenceShifter
{
public:
    ShiftRowReferencesAfterDelete(int first, int count, const ISpreadSheet& worksheet)
        : ReferenceShifter(true, true, first, count, worksheet)
    {
    }
};

class ShiftColumnReferencesAfterDelete : public ReferenceShifter
{
public:
    ShiftColumnReferencesAfterDelete(int first, int count, const ISpreadSheet& worksheet)
        : ReferenceShifter(false, true, first, count, worksheet)
    {
    }
};

// Rewriting a formula after a block of cells of one sheet was moved (a cut
// pasted elsewhere on its sheet), as LibreOffice moves references: a
// reference to a cell of the block follows it by the offsets, absolute parts
// too, and so does an area wholly inside it (two cells joined by the range
// operator, as A1:B2 is typed, are one area); every other reference stays
// as it is. 2-D references name the formula's own sheet, so they follow only
// in formulas of the block's sheet.
class BlockMoveShifter : public CommonActionTokenVisitor, public ShiftBase
{
public:
    BlockMoveShifter(const TCellRange& block, int rowOffset, int colOffset, const ISpreadSheet& sheet,
                     bool formulaOnSheet);
    BlockMoveShifter(const BlockMoveShifter& other);

    bool changed() const
    {
        finish();
        return m_changed;
    }

    using CommonActionTokenVisitor::visit;
    void visit(const tRef& token) override;
    void visit(const tArea& token) override;
    void visit(const tMemArea& token) override;
    // 22541 for a link into another workbook, out of the visit.
    void visit(const tRef3d& token) override;
    void visit(const tArea3d& token) override;
    void visit(const tRefList& token) override;
    void visit(const tRange& token) override;
    void commonAction(const FormulaToken& token) override;

private:
    void finish() const override;
    bool inBlock(int row, int col) const;
    // The area moved with the block; false when it is not wholly inside it.
    bool moveArea(const tArea& area, tArea& moved) const;
    // Whether a held-back reference follows the block (it names the
    // block's sheet).
    bool follows(const OperandToken& token) const;
    // A held-back reference emitted, moved by the offsets when move holds.
    void emitRef(const OperandToken& token, bool move) const;
    // A held-back reference on its own: moved when it follows and lies in
    // the block.
    void emitSingle(const OperandToken& token) const;
    void hold(const OperandToken& token);

    // References are held back until it is known whether the range operator
    // joins two of them.
    mutable std::vector<std::unique_ptr<OperandToken>> m_pending;
    int m_top, m_left, m_bottom, m_right;
    int m_rowOffset, m_colOffset;
    const ISpreadSheet& m_sheet;
    bool m_formulaOnSheet;
    mutable bool m_changed = false;
};

// The formula parsed from text that PastGridReferencesToPlaceholders gave,
// with the references it replaced (refs, as it gave them: in stored order
// of the tRef, tArea, tRef3d and tArea3d tokens, an area typed as two
// corners being two tRef and their tRange) in their #REF! forms; null when
// the tokens do not hold the references of refs.
Formula* PlaceholdersToReferenceErrors(const Formula& formula, const std::vector<unsigned char>& refs,
                                       const FunctionRegistry& registry);

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
