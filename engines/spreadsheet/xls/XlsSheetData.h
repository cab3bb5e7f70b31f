#pragma once
// What the .xls filter keeps of a sheet beyond the engine's model: the
// ARRAY and TABLE records of its array formulas and data tables, by their
// anchor cell, and the rows and columns whose outline group is collapsed
// (the engine keeps their outline levels). Their member cells keep their
// tExp or tTbl tokens; the engine evaluates an array formula's cells from
// its kept ARRAY, a data table's keep their cached values. A save writes the
// records back, and a listing shows the array formula's text from them.
#include "engines/spreadsheet/workbook/TPane.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class XlRecord;
class CsString;

namespace ORX {
namespace TB_Engine {
class ISpreadSheet;
}
namespace XlsFilter {

class XlsSheetData : public ORX::TB_Engine::OpaqueFilterData
{
public:
    static constexpr int kFilterId = 0x584C;

    XlsSheetData();
    ~XlsSheetData() override;

    // Owns the ARRAY or TABLE record anchored at (row, column); a second
    // one for the same anchor replaces the first.
    void keep(int row, int column, XlRecord* record);
    const XlRecord* block(int row, int column) const;
    bool empty() const { return m_blocks.empty(); }
    // The kept ARRAY anchored at (row, column) as read, moved by the sheet's
    // edits since the load.
    bool ArrayFormulaAt(const ORX::TB_Engine::ISpreadSheet& sheet, int row, int column,
                        ORX::TB_Engine::ArrayFormulaBlock& block) const override;

private:
    std::map<int, std::unique_ptr<XlRecord>> m_blocks;
};

// The ARRAY or TABLE kept for a cell formula whose tokens are a tExp or tTbl,
// where the rows and columns put in or taken out since the load (the
// sheet's recorded edits) have moved it: its anchor and range now, an
// ARRAY's formula with its references moved, a TABLE's input cells (row
// input's row and column, then the column input's, as the record keeps
// them). The member cells keep the tokens they were read with, which name
// the anchor as read. False when nothing is kept for the tokens, or an edit
// took the block's anchor.
struct MovedBlock
{
    const XlRecord* record = nullptr;
    int anchorRow = 0, anchorColumn = 0;
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    std::vector<unsigned char> formula; // an ARRAY's tokens, then their extra data
    unsigned formulaTokens = 0;
    int inputs[4] = {};
};
bool MoveKeptBlock(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens, unsigned length,
                   MovedBlock& block);

// An array formula as read moved by the rows and columns put in or taken
// out since the load, in its own sheet (its anchor, range and references)
// and in the others (the references naming them). False when an edit took
// its anchor.
bool MoveArrayFormula(const ORX::TB_Engine::ISpreadSheet& sheet, ORX::TB_Engine::ArrayFormulaBlock& block);

// The text of a cell formula whose tokens are a tExp or tTbl: "{=...}" from
// the kept ARRAY, "{=TABLE(row input,column input)}" from the kept TABLE;
// null for any other formula or when nothing is kept for it.
CsString* CreateBlockFormulaText(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens,
                                 unsigned length);

// The array formula of a cell formula whose tokens are a tExp naming a kept
// ARRAY: the block's anchor and range, and its formula text without "{="
// and "}". False for any other formula or when nothing is kept for it.
struct ArrayBlock
{
    int anchorRow = 0, anchorColumn = 0;
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    std::unique_ptr<CsString> text;
};
bool GetArrayBlock(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens, unsigned length,
                   ArrayBlock& block);

// The data table of a cell formula whose tokens are a tTbl naming a kept
// TABLE: its range (the result cells) and its input cells, the row input
// first for a table of two inputs; a table of one input has `rowInput` set
// when its input is a row input. False for any other formula.
struct TableBlock
{
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    bool twoInputs = false, rowInput = false;
    int inputRow = 0, inputColumn = 0;   // the (first) input cell
    int secondRow = 0, secondColumn = 0; // the column input of a table of two
};
bool GetTableBlock(const ORX::TB_Engine::ISpreadSheet& sheet, const unsigned char* tokens, unsigned length,
                   TableBlock& block);

// The pane numbers of the engine and of the file's PANE record: the same
// swap of first and last both ways.
inline int mapPaneType(int type)
{
    static const int biff[4] = {3, 1, 2, 0};
    return type >= 0 && type < 4 ? biff[type] : 3;
}

} // namespace XlsFilter
} // namespace ORX
