#pragma once
#include <cstdint>
#include <cstring>

#include "engines/spreadsheet/workbook/TCellRange.h"

namespace ORX {
namespace TB_Engine {

// The value of a cell: a type and an 8-byte payload. The type takes one byte
// and the payload four 2-byte words, so that the value takes 10 bytes and a
// cell record 20: a large sheet's store is a sixth smaller than with 4-byte
// fields, which is memory a load need not touch.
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

    TCellData() : type(EEmpty), spare(0), payload{0, 0, 0, 0} {}

    // Made inline: a load builds one per cell.
    static TCellData Number(double d)
    {
        TCellData v;
        v.type = ENumber;
        std::memcpy(v.payload, &d, sizeof d);
        return v;
    }
    static TCellData Boolean(bool b)
    {
        TCellData v;
        v.type = EBoolean;
        v.payload[0] = b ? 1 : 0;
        return v;
    }
    static TCellData String(int index)
    {
        TCellData v;
        v.type = EString;
        v.SetLowWord(index);
        return v;
    }
    static TCellData Error(int kind)
    {
        TCellData v;
        v.type = EError;
        v.SetLowWord(kind);
        return v;
    }
    static TCellData Empty(int emptyType = EEmpty)
    {
        TCellData v;
        v.type = emptyType == EEmptyAlt ? EEmptyAlt : EEmpty;
        return v;
    }

    // Types 0 and 5.
    bool IsEmpty() const { return type == EEmpty || type == EEmptyAlt; }
    double GetNumber() const
    {
        double d;
        std::memcpy(&d, payload, sizeof d);
        return d;
    }
    bool GetBoolean() const { return (payload[0] & 0xFF) != 0; }
    int GetStringIndex() const { return LowWord(); }
    int GetErrorKind() const { return LowWord(); }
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

    uint8_t type;
    // Keeps the payload on a 2-byte boundary; always 0.
    uint8_t spare;
    uint16_t payload[4];

private:
    // The index or kind held in the payload's first four bytes.
    int32_t LowWord() const
    {
        int32_t w;
        std::memcpy(&w, payload, sizeof w);
        return w;
    }
    void SetLowWord(int32_t w) { std::memcpy(payload, &w, sizeof w); }
};

// The localised string id (ids 2-9) that shows an error kind; 2 for any kind
// outside 0-7.
int ErrorKindStringId(int kind);

// Cell formats a workbook can hold: a cell keeps its format's index in 16
// bits, with the all-ones pattern standing for -1.
const int kMaxCellFormats = 65535;

// 22541: a cell format index outside -1 to kMaxCellFormats - 1.
[[noreturn]] void ThrowCellFormatIndexOutside();

// A cell's format index as stored in its record: reads and is assigned as
// an int (-1 for a cell without a format of its own).
class TCellFormatIndex
{
public:
    TCellFormatIndex() : m_bits(0) {}
    explicit TCellFormatIndex(int index) : m_bits(Encode(index)) {}
    TCellFormatIndex& operator=(int index)
    {
        m_bits = Encode(index);
        return *this;
    }
    operator int() const { return m_bits == kNone ? -1 : static_cast<int>(m_bits); }

private:
    static const uint16_t kNone = 0xFFFF;
    static uint16_t Encode(int index)
    {
        if (index < -1 || index >= kMaxCellFormats)
            ThrowCellFormatIndexOutside();
        return index < 0 ? kNone : static_cast<uint16_t>(index);
    }
    uint16_t m_bits;
};

// 22545: a cell position outside the sheet.
[[noreturn]] void ThrowCellPositionOutside();

// The stored record of one cell.
class TCell
{
public:
    // 22545 for a position outside the sheet (it would alias another key).
    // Inline: a load makes one per cell.
    TCell(int row, int col) : key(0), formulaIndex(-1), formatIndex(0)
    {
        if (static_cast<unsigned>(row) > static_cast<unsigned>(kMaxRow) ||
            static_cast<unsigned>(col) > static_cast<unsigned>(kMaxCol))
            ThrowCellPositionOutside();
        key = MakeKey(row, col);
    }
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
        return key == o.key && int(formatIndex) == int(o.formatIndex) && formulaIndex == o.formulaIndex && value == o.value;
    }
    bool operator!=(const TCell& o) const { return !(*this == o); }

    int key;
    int formulaIndex;
    TCellFormatIndex formatIndex;
    TCellData value;
};
static_assert(sizeof(TCell) == 20, "a cell record packs into 20 bytes");

// 22545 unless 0 <= row <= 65535 and 0 <= col <= 255.
void CheckCellPosition(int row, int col);

} // namespace TB_Engine
} // namespace ORX
