#include "engines/spreadsheet/workbook/TCell.h"

namespace ORX {
namespace TB_Engine {

TCellData TCellData::Number(double d)
{
    TCellData v;
    v.type = ENumber;
    std::memcpy(v.payload, &d, sizeof d);
    return v;
}

TCellData TCellData::Boolean(bool b)
{
    TCellData v;
    v.type = EBoolean;
    v.payload[0] = b ? 1 : 0;
    return v;
}

TCellData TCellData::String(int index)
{
    TCellData v;
    v.type = EString;
    v.payload[0] = static_cast<uint32_t>(index);
    return v;
}

TCellData TCellData::Error(int kind)
{
    TCellData v;
    v.type = EError;
    v.payload[0] = static_cast<uint32_t>(kind);
    return v;
}

TCellData TCellData::Empty(int emptyType)
{
    TCellData v;
    v.type = emptyType == EEmptyAlt ? EEmptyAlt : EEmpty;
    return v;
}

bool TCellData::operator==(const TCellData& o) const
{
    if (type != o.type)
        return false;
    switch (type)
    {
    case ENumber:
        return GetNumber() == o.GetNumber();
    case EBoolean:
        return GetBoolean() == o.GetBoolean();
    case EString:
    case EError:
        return payload[0] == o.payload[0];
    default:
        return true;
    }
}

int ErrorKindStringId(int kind)
{
    return kind >= 0 && kind <= 7 ? kind + 2 : 2;
}

void CheckCellPosition(int row, int col)
{
    if (row < 0 || row > kMaxRow || col < 0 || col > kMaxCol)
        throw CsException(22545);
}

TCell::TCell(int row, int col) : key(0), formatIndex(0), formulaIndex(-1)
{
    CheckCellPosition(row, col);
    key = MakeKey(row, col);
}

TCell::TCell(const TCellRef& ref) : TCell(ref.row, ref.col)
{
}

} // namespace TB_Engine
} // namespace ORX
