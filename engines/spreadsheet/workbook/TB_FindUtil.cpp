/*
 * Searches one sheet for a text by testing its stored cells in key order. The forward search
 * passes through FindInWorksheet to FindInRange, which turns the range and the start into
 * stretches of the cell map; the backward search runs a reverse walk of its own. Both leave the
 * decision on each cell to Compare, and both report a miss as a result without a sheet.
 */
#include "engines/spreadsheet/workbook/TB_FindUtil.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"

namespace ORX {
namespace TB_Engine {

TB_FindReplaceInfo::TB_FindReplaceInfo() : action(0), lookIn(0), option(0) {}

TB_FindReplaceInfo::~TB_FindReplaceInfo() {}

// Keeps a reference to info and not a copy, so it must outlive this object; the start cell is
// copied.
TB_FindUtil::TB_FindUtil(const TB_FindReplaceInfo& info, CWorkbook& workbook, const TCellRefEx& start)
    : m_info(info), m_workbook(workbook), m_start(start)
{
}

namespace {

TCellRefEx noMatch()
{
    return TCellRefEx(-1, -1, nullptr);
}

int keyOf(int row, int col)
{
    return TCell::MakeKey(row, col);
}

// Positions without a stored cell never match, so the searches walk the
// stored cells (kept in row-major key order) instead of every position of
// the area: forward from the first key above `after` up to `last`, or
// backward from the last key below `before` down to `first`, only columns
// from left to right.
template <class Iterator, class Test>
TCellRefEx walk(ISpreadSheet& sheet, Iterator from, Iterator to, int left, int right, Test test)
{
    // Key order runs through whole rows, so a column outside the area is skipped and does not end
    // the walk: between B2 and C3 it also meets D2 and A3.
    for (Iterator it = from; it != to; ++it)
    {
        const TCell& cell = it->second;
        const int col = cell.Col();
        if (col < left || col > right)
            continue;
        if (test(cell.Ref()))
            return TCellRefEx(cell.Row(), col, &sheet);
    }
    return noMatch();
}

} // namespace

bool TB_FindUtil::Compare(const ISpreadSheet& sheet, const TCellRef& ref) const
{
    TCell cell(ref);
    if (!sheet.GetCellCopy(cell))
        return false;
    // When replacing, a formula cell is passed over for lookIn 0 and 2; with lookIn 1 its formula
    // text is still searched.
    const bool replacing = m_info.action == 1 || m_info.action == 2;
    bool useFormula = false;
    switch (m_info.lookIn)
    {
    case 0:
        if (replacing && cell.HasFormula())
            return false;
        break;
    case 1:
        if (!cell.HasFormula())
            return false;
        useFormula = true;
        break;
    case 2:
        if (cell.HasFormula())
        {
            if (replacing)
                return false;
            useFormula = true;
        }
        break;
    default:
        return false;
    }
    // An empty search text matches nothing, instead of matching every cell.
    if (m_info.findText.m_ulCount == 0)
        return false;
    std::unique_ptr<CsString> text;
    if (useFormula)
    {
        const Formula* formula = sheet.Workbook().FormulaTable().GetL(cell.formulaIndex);
        if (!formula)
            return false;
        text.reset(formula->BuildStringForDisplayPurposes(sheet, ref));
    }
    else
        text.reset(TCellFacade(sheet, ref).GetCellTextForCompare(false));
    TextRange found;
    return text && LooseSearchText(text->m_pBuffer, text->m_ulCount, m_info.findText.m_pBuffer,
                                   m_info.findText.m_ulCount, found);
}

TCellRefEx TB_FindUtil::FindInRange(ISpreadSheet& sheet, const TCellRef& start, const TCellRange& range, int mode)
{
    if (range.IsEmpty())
        return noMatch();
    auto test = [&](const TCellRef& ref) { return Compare(sheet, ref); };
    const ISpreadSheet& cells = sheet;
    // Gives the first stored cell with a key strictly above the given one, or end(). Callers pass
    // firstKey - 1 to include the first cell itself.
    auto firstAbove = [&](int key) {
        return std::find_if(cells.begin(), cells.end(), [key](const ISpreadSheet::CellMap::value_type& v) {
            return v.first > key;
        });
    };
    const int left = range.topLeft.col;
    const int right = range.bottomRight.col;
    const int firstKey = keyOf(range.topLeft.row, left);
    const int lastKey = keyOf(range.bottomRight.row, right);
    // The end of a forward walk: the first stored cell past `key`.
    auto endAfter = [&](int key) { return firstAbove(key); };
    // From a start outside the range, or on its last cell, the whole range is searched, whatever
    // the mode says.
    if (!range.ContainsCell(start) || start == range.bottomRight)
        return walk(sheet, firstAbove(firstKey - 1), endAfter(lastKey), left, right, test);
    const int startKey = keyOf(start.row, start.col);
    if (mode & ESearchAfterStart)
    {
        const TCellRefEx found = walk(sheet, firstAbove(startKey), endAfter(lastKey), left, right, test);
        if (found.IsValid())
            return found;
    }
    // The bound includes the start, so with ESearchAll the start cell is tested last, after
    // everything else.
    if (mode & ESearchUpToStart)
    {
        const TCellRefEx found = walk(sheet, firstAbove(firstKey - 1), endAfter(startKey), left, right, test);
        if (found.IsValid())
            return found;
    }
    return noMatch();
}

TCellRefEx TB_FindUtil::FindInWorksheet(ISpreadSheet& sheet, const TCellRef& start, int mode)
{
    // The counts serve as last indices, so 10 rows in use give rows 0 to 10, capped at the sheet's
    // last row.
    const TCellRange area(0, 0, std::min(sheet.GetNumNonEmptyRows(), kMaxRow),
                          std::min(sheet.GetNumNonEmptyCols(), kMaxCol));
    return FindInRange(sheet, start, area, mode);
}

TCellRefEx TB_FindUtil::FindNextInWorksheet()
{
    if (!m_start.sheet)
        return noMatch();
    // There is no wrap-around from a start inside the used area; a start beyond it makes
    // FindInRange begin at the first cell.
    return FindInWorksheet(*m_start.sheet, TCellRef(m_start.row, m_start.col), ESearchAfterStart);
}

TCellRefEx TB_FindUtil::FindPreviousInWorksheet()
{
    if (!m_start.sheet || m_start.row < 0 || m_start.col < 0)
        return noMatch();
    ISpreadSheet& sheet = *m_start.sheet;
    const ISpreadSheet& cells = sheet;
    // Right to left along the start row, then each row above from the
    // right: the stored cells below the start's key, backwards.
    const int startKey = keyOf(std::min(m_start.row, kMaxRow), std::min(m_start.col, kMaxCol));
    // A reverse iterator yields the element before its base, so the start cell itself is not
    // tested. With A1, B1 and A2 stored and A2 as start, the walk gives B1 and then A1.
    auto from = std::find_if(cells.begin(), cells.end(),
                             [startKey](const ISpreadSheet::CellMap::value_type& v) { return v.first >= startKey; });
    typedef std::reverse_iterator<ISpreadSheet::const_iterator> Backward;
    auto test = [&](const TCellRef& ref) { return Compare(sheet, ref); };
    return walk(sheet, Backward(from), Backward(cells.begin()), 0, std::min(sheet.GetNumNonEmptyCols(), kMaxCol),
                test);
}

} // namespace TB_Engine
} // namespace ORX
