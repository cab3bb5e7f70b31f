#pragma once
#include <cstdint>
#include <cstring>

#include "engines/spreadsheet/workbook/TCellRange.h"

namespace ORX {
namespace TB_Engine {

// The value of a cell: a type and an 8-byte payload. The payload is kept in
// two 4-byte words, so that the value takes 12 bytes and a cell record 24.
class TCellData
{
public:
    enum Type
    {
        EEmpty = 0,
        ENumber = 1,
        EBoolean = 2,
        EString = 3,  // payload: index into the shared-string table
        EError = 4,   // payload: error kind
        EEmptyAlt = 5 // read exactly like EEmpty
    };

    // Error kinds of an EError value.
    enum ErrorKind
    {
        EGenericError = 0,
        EDivZero = 1,
        ENum = 2,
        EValue = 3,
        EName = 4,
        ERef = 5,
        ENA = 6,
        ENull = 7
    };

    TCellData() : type(EEmpty), payload{0, 0} {}

    static TCellData Number(double d);
    static TCellData Boolean(bool b);
    static TCellData String(int index);
    static TCellData Error(int kind);
    static TCellData Empty(int emptyType = EEmpty);

    // Types 0 and 5.
    bool IsEmpty() const { return type == EEmpty || type == EEmptyAlt; }
    double GetNumber() const
    {
        double d;
        std::memcpy(&d, payload, sizeof d);
        return d;
    }
    bool GetBoolean() const { return (payload[0] & 0xFF) != 0; }
    int GetStringIndex() const { return static_cast<int32_t>(payload[0]); }
    int GetErrorKind() const { return static_cast<int32_t>(payload[0]); }
    // The payload's eight bytes as one number (the number's bits, or the
    // boolean or index in the low word).
    uint64_t Bits() const
    {
        uint64_t b;
        std::memcpy(&b, payload, sizeof b);
        return b;
    }

    // Equal types, then equal payloads as the type reads them; types 0 and 5
    // are equal to themselves only.
    bool operator==(const TCellData& o) const;
    bool operator!=(const TCellData& o) const { return !(*this == o); }

    int type;
    uint32_t payload[2];
};

// The localised string id (ids 2-9) that shows an error kind; 2 for any kind
// outside 0-7.
int ErrorKindStringId(int kind);

// The stored record of one cell.
class TCell
{
public:
    // 22545 for a position outside the sheet (it would alias another key).
    TCell(int row, int col);
    explicit TCell(const TCellRef& ref);

    static int MakeKey(int row, int col) { return (row << 8) | col; }
    int Row() const { return (key >> 8) & 0xFFFF; }
    int Col() const { return key & 0xFF; }
    TCellRef Ref() const { return TCellRef(Row(), Col()); }
    bool HasFormula() const { return formulaIndex >= 0; }
    // Type 0 value, default format and no formula: a sheet never stores it.
    bool IsEmptyRecord() const { return value.type == TCellData::EEmpty && formatIndex == 0 && formulaIndex < 0; }

    bool operator==(const TCell& o) const
    {
        return key == o.key && formatIndex == o.formatIndex && formulaIndex == o.formulaIndex && value == o.value;
    }
    bool operator!=(const TCell& o) const { return !(*this == o); }

    int key;
    int formatIndex;
    int formulaIndex;
    TCellData value;
};
static_assert(sizeof(TCell) == 24, "a cell record packs into 24 bytes");

// 22545 unless 0 <= row <= 65535 and 0 <= col <= 255.
void CheckCellPosition(int row, int col);

} // namespace TB_Engine
} // namespace ORX
