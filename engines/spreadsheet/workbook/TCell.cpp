/*
 * Compares cell values by type and supplies the checks and throwing helpers that the inline cell
 * code calls for bad positions and format indexes.
 */
#include "engines/spreadsheet/workbook/TCell.h"

namespace ORX {
namespace TB_Engine {

bool TCellData::operator==(const TCellData& o) const
{
    if (type != o.type)
        return false;
    switch (type)
    {
    case ENumber:
        // Compared as doubles, so 0.0 equals -0.0 and a NaN differs from itself.
        return GetNumber() == o.GetNumber();
    case EBoolean:
        return GetBoolean() == o.GetBoolean();
    case EString:
    case EError:
        return LowWord() == o.LowWord();
    default:
        return true;
    }
}

int ErrorKindStringId(int kind)
{
    // Kind 6 gives 8; kind 9 or -1 gives 2.
    return kind >= 0 && kind <= 7 ? kind + 2 : 2;
}

void CheckCellPosition(int row, int col)
{
    if (row < 0 || row > kMaxRow || col < 0 || col > kMaxCol)
        ThrowCellPositionOutside();
}

void ThrowCellPositionOutside()
{
    throw CsException(22545);
}

void ThrowCellFormatIndexOutside()
{
    throw CsException(22541);
}

TCell::TCell(const TCellRef& ref) : TCell(ref.row, ref.col)
{
}

} // namespace TB_Engine
} // namespace ORX
