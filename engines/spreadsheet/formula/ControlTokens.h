#pragma once
// The tokens that are not operands: operators, function calls, defined
// names, the memory tokens that bracket sub-expressions, shared and array
// formula pointers, extended tokens and attributes.
#include <cstdint>
#include <vector>

#include "engines/spreadsheet/formula/FormulaToken.h"

namespace ORX {
namespace TB_Engine {

class BuiltInFunction;
class FunctionRegistry;

namespace FormulaEvaluation {

// A token of one type byte and no payload.
template <unsigned char TYPE>
class SingleByteToken : public FormulaToken
{
public:
    static const unsigned char kType = TYPE;
    void emitByteCode(ByteVector& tokens, ByteVector&) const override { tokens.push_back(TYPE); }
    int byteCodeSize() const override { return 1; }
};

#define ZV_SINGLE_BYTE_TOKEN(NAME, TYPE)                                                                               \
    class NAME : public SingleByteToken<TYPE>                                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        void accept(TokenVisitor& visitor) const override;                                                            \
    };
ZV_SINGLE_BYTE_TOKEN(tAdd, 0x03)
ZV_SINGLE_BYTE_TOKEN(tSub, 0x04)
ZV_SINGLE_BYTE_TOKEN(tMul, 0x05)
ZV_SINGLE_BYTE_TOKEN(tDiv, 0x06)
ZV_SINGLE_BYTE_TOKEN(tPower, 0x07)
ZV_SINGLE_BYTE_TOKEN(tConcat, 0x08)
ZV_SINGLE_BYTE_TOKEN(tLT, 0x09)
ZV_SINGLE_BYTE_TOKEN(tLE, 0x0A)
ZV_SINGLE_BYTE_TOKEN(tEQ, 0x0B)
ZV_SINGLE_BYTE_TOKEN(tGE, 0x0C)
ZV_SINGLE_BYTE_TOKEN(tGT, 0x0D)
ZV_SINGLE_BYTE_TOKEN(tNE, 0x0E)
ZV_SINGLE_BYTE_TOKEN(tIsect, 0x0F)
ZV_SINGLE_BYTE_TOKEN(tList, 0x10)
ZV_SINGLE_BYTE_TOKEN(tRange, 0x11)
ZV_SINGLE_BYTE_TOKEN(tUplus, 0x12)
ZV_SINGLE_BYTE_TOKEN(tUminus, 0x13)
ZV_SINGLE_BYTE_TOKEN(tPercent, 0x14)
ZV_SINGLE_BYTE_TOKEN(tParen, 0x15)
#undef ZV_SINGLE_BYTE_TOKEN

// The argument count of a function whose count nobody knows.
const int kUnknownArgCount = -1;

// A call of a function with a fixed argument count. The function is the
// registry's object for the code, the unsupported placeholder included:
// decoding never fails on a function the registry cannot calculate.
class tFunc : public FormulaToken
{
public:
    // The count is the function's maximum when it is supported, else the
    // function table's count when its minimum equals its maximum, else
    // kUnknownArgCount.
    tFunc(int type, ByteSpan bytes, unsigned& position, const FunctionRegistry& registry);

    int type() const { return m_type; }
    int code() const { return m_code; }
    int argCount() const { return m_argCount; }
    const BuiltInFunction* function() const { return m_function; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 3; }

private:
    int m_type;
    int m_code;
    int m_argCount;
    const BuiltInFunction* m_function;
};

// A call with its argument count in the token.
class tFuncVar : public FormulaToken
{
public:
    // Keeps count bits 0-6 and code bits 0-14.
    tFuncVar(int type, ByteSpan bytes, unsigned& position, const FunctionRegistry& registry);
    // Type 0x22.
    tFuncVar(int code, int argCount, const FunctionRegistry& registry);

    int type() const { return m_type; }
    int code() const { return m_code; }
    int argCount() const { return m_argCount; }
    const BuiltInFunction* function() const { return m_function; }
    // The registry's object for the code (never null).
    void findFunctionImpl(const FunctionRegistry& registry);

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 4; }

private:
    int m_type;
    int m_code;
    int m_argCount;
    const BuiltInFunction* m_function;
};

// A token of a type byte and a payload kept as read.
template <unsigned N>
class KeptPayloadToken : public FormulaToken
{
public:
    KeptPayloadToken(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }
    const unsigned char* payload() const { return m_payload; }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 1 + N; }

protected:
    int m_type;
    unsigned char m_payload[N];
};

class tFuncCE : public KeptPayloadToken<2>
{
public:
    using KeptPayloadToken<2>::KeptPayloadToken;
    void accept(TokenVisitor& visitor) const override;
};

class tName : public FormulaToken
{
public:
    tName(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }
    // 1-based index of a workbook-level defined name.
    uint16_t index() const { return m_index; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 5; }

private:
    int m_type;
    uint16_t m_index;
    unsigned char m_kept[2];
};

class tNameX : public FormulaToken
{
public:
    tNameX(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }
    uint16_t xti() const { return m_xti; }
    uint16_t index() const { return m_index; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 7; }

private:
    int m_type;
    uint16_t m_xti;
    uint16_t m_index;
    unsigned char m_kept[2];
};

// tMemErr and tMemNoMem: 4 bytes kept and the sub-expression's length.
class MemToken : public FormulaToken
{
public:
    MemToken(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }
    uint16_t length() const { return m_length; }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 7; }

protected:
    int m_type;
    unsigned char m_kept[4];
    uint16_t m_length;
};

class tMemErr : public MemToken
{
public:
    using MemToken::MemToken;
    void accept(TokenVisitor& visitor) const override;
};

class tMemNoMem : public MemToken
{
public:
    using MemToken::MemToken;
    void accept(TokenVisitor& visitor) const override;
};

// tMemArea: a MemToken whose range list is in the extra data.
class tMemArea : public MemToken
{
public:
    struct CellRangeAddress
    {
        uint16_t firstRow;
        uint16_t lastRow;
        uint16_t firstCol;
        uint16_t lastCol;
    };

    // The range count is checked against the extra bytes left (22541).
    tMemArea(int type, ByteSpan bytes, unsigned& position, ByteSpan extra,
             unsigned& extraPosition);
    const std::vector<CellRangeAddress>& ranges() const { return m_ranges; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int followingDataSize() const override { return 2 + 8 * static_cast<int>(m_ranges.size()); }

private:
    std::vector<CellRangeAddress> m_ranges;
};

// tMemFunc, tMemAreaN, tMemNoMemN: the sub-expression's length only.
class ShortMemToken : public FormulaToken
{
public:
    ShortMemToken(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }
    uint16_t length() const { return m_length; }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 3; }

protected:
    int m_type;
    uint16_t m_length;
};

class tMemFunc : public ShortMemToken
{
public:
    using ShortMemToken::ShortMemToken;
    void accept(TokenVisitor& visitor) const override;
};

class tMemAreaN : public ShortMemToken
{
public:
    using ShortMemToken::ShortMemToken;
    void accept(TokenVisitor& visitor) const override;
};

class tMemNoMemN : public ShortMemToken
{
public:
    using ShortMemToken::ShortMemToken;
    void accept(TokenVisitor& visitor) const override;
};

// tExp and tTbl: the base cell of a shared, array or table formula.
class BaseCellToken : public FormulaToken
{
public:
    BaseCellToken(unsigned char type, ByteSpan bytes, unsigned& position);
    void readByteCode(ByteSpan bytes, unsigned& position);
    uint16_t row() const { return m_row; }
    uint16_t col() const { return m_col; }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 5; }

protected:
    unsigned char m_type;
    uint16_t m_row;
    uint16_t m_col;
};

class tExp : public BaseCellToken
{
public:
    tExp(ByteSpan bytes, unsigned& position) : BaseCellToken(0x01, bytes, position) {}
    void accept(TokenVisitor& visitor) const override;
};

class tTbl : public BaseCellToken
{
public:
    tTbl(ByteSpan bytes, unsigned& position) : BaseCellToken(0x02, bytes, position) {}
    void accept(TokenVisitor& visitor) const override;
};

class tExtended : public FormulaToken
{
public:
    // The extended type, then 4, 13 or no data bytes by that type.
    tExtended(ByteSpan bytes, unsigned& position);
    unsigned char extendedType() const { return m_extendedType; }
    const ByteVector& data() const { return m_data; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 2 + static_cast<int>(m_data.size()); }

private:
    unsigned char m_extendedType;
    ByteVector m_data;
};

// Attribute tokens: 0x19, the kind fixed by the class, then its data.
class tAttr : public FormulaToken
{
public:
    explicit tAttr(int kind) : m_kind(kind) {}
    int kind() const { return m_kind; }
    void emitBaseData(ByteVector& tokens) const;

private:
    int m_kind;
};

// The attributes with one 16-bit value (a kept value or a jump distance).
class WordAttr : public tAttr
{
public:
    WordAttr(int kind, ByteSpan bytes, unsigned& position);
    uint16_t value() const { return m_value; }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 4; }

private:
    uint16_t m_value;
};

#define ZV_WORD_ATTR(NAME, KIND)                                                                                       \
    class NAME : public WordAttr                                                                                       \
    {                                                                                                                  \
    public:                                                                                                            \
        NAME(ByteSpan bytes, unsigned& position) : WordAttr(KIND, bytes, position) {}                        \
        void accept(TokenVisitor& visitor) const override;                                                            \
    };
ZV_WORD_ATTR(tAttrVolatile, 0x01)
ZV_WORD_ATTR(tAttrIf, 0x02)
ZV_WORD_ATTR(tAttrSkip, 0x08)
ZV_WORD_ATTR(tAttrSum, 0x10)
ZV_WORD_ATTR(tAttrAssign, 0x20)
#undef ZV_WORD_ATTR

class tAttrChoose : public tAttr
{
public:
    // n, n jump distances and a final one; n is checked against the bytes
    // left before anything is allocated (22541).
    tAttrChoose(ByteSpan bytes, unsigned& position);
    const std::vector<uint16_t>& jumps() const { return m_jumps; }
    uint16_t finalJump() const { return m_final; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 6 + 2 * static_cast<int>(m_jumps.size()); }

private:
    std::vector<uint16_t> m_jumps;
    uint16_t m_final;
};

// tAttrSpace and tAttrSpaceVolatile: a space kind and a count.
class SpaceAttr : public tAttr
{
public:
    SpaceAttr(int kind, ByteSpan bytes, unsigned& position);
    unsigned char spaceKind() const { return m_spaceKind; }
    unsigned char count() const { return m_count; }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 4; }

private:
    unsigned char m_spaceKind;
    unsigned char m_count;
};

class tAttrSpace : public SpaceAttr
{
public:
    tAttrSpace(ByteSpan bytes, unsigned& position) : SpaceAttr(0x40, bytes, position) {}
    void accept(TokenVisitor& visitor) const override;
};

class tAttrSpaceVolatile : public SpaceAttr
{
public:
    tAttrSpaceVolatile(ByteSpan bytes, unsigned& position) : SpaceAttr(0x41, bytes, position) {}
    void accept(TokenVisitor& visitor) const override;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
