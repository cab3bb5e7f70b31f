#pragma once
// Find in a worksheet: the next or previous cell whose text contains the
// searched text, from the active cell on.
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class ISpreadSheet;

// The searched text and the options of one search.
class TB_FindReplaceInfo
{
public:
    TB_FindReplaceInfo();
    ~TB_FindReplaceInfo();

    CsString findText;
    CsString replaceText; // not read by the search
    // 1 and 2 mark a replacing search: a formula cell never matches by its
    // value then.
    int action;
    // 0 the shown values, 1 the formulas, 2 a cell's formula if it has one,
    // else its shown value.
    int lookIn;
    int option; // not read by the search
};

class TB_FindUtil
{
public:
    // Bits of a range search: after the start, from the range's first cell
    // up to and including the start.
    enum TRangeSearchMode
    {
        ESearchAfterStart = 1,
        ESearchUpToStart = 2,
        ESearchAll = 3
    };

    TB_FindUtil(const TB_FindReplaceInfo& info, CWorkbook& workbook, const TCellRefEx& start);

    // An invalid result (row and column -1, no sheet) when nothing matches.
    TCellRefEx FindNextInWorksheet();
    TCellRefEx FindPreviousInWorksheet();

    TCellRefEx FindInWorksheet(ISpreadSheet& sheet, const TCellRef& start, int mode);
    TCellRefEx FindInRange(ISpreadSheet& sheet, const TCellRef& start, const TCellRange& range, int mode);
    bool Compare(const ISpreadSheet& sheet, const TCellRef& cell) const;

private:
    const TB_FindReplaceInfo& m_info;
    [[maybe_unused]] CWorkbook& m_workbook;
    TCellRefEx m_start;
};

} // namespace TB_Engine
} // namespace ORX
