/*
 * Decodes operators, function calls, names, memory tokens and attributes from Excel's formula byte
 * code and writes them back. A constructor gets the bytes after the type byte (for attributes,
 * after the kind byte too) and moves the caller's position past what it read, so tokens have to be
 * decoded in stream order. emitByteCode mirrors the constructor field by field, with the type byte
 * in front; tMemArea also reads and writes a second stream, the extra data. accept hands the token
 * to a visitor, which is how formulas are printed and evaluated.
 */
#include "engines/spreadsheet/formula/ControlTokens.h"

#include "engines/spreadsheet/formula/FunctionInfo.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"

#include <cstring>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// accept is defined once per concrete class because overload resolution uses the static type of
// *this: an accept inherited from WordAttr or MemToken could not reach the visit overload of the
// derived token.
#define ZV_TOKEN_ACCEPT(T)                                                                                             \
    void T::accept(TokenVisitor& visitor) const { visitor.visit(*this); }
// A class that declares accept in the header needs its line in this list, or the program does not
// link.
ZV_TOKEN_ACCEPT(tAdd)
ZV_TOKEN_ACCEPT(tSub)
ZV_TOKEN_ACCEPT(tMul)
ZV_TOKEN_ACCEPT(tDiv)
ZV_TOKEN_ACCEPT(tPower)
ZV_TOKEN_ACCEPT(tConcat)
ZV_TOKEN_ACCEPT(tLT)
ZV_TOKEN_ACCEPT(tLE)
ZV_TOKEN_ACCEPT(tEQ)
ZV_TOKEN_ACCEPT(tGE)
ZV_TOKEN_ACCEPT(tGT)
ZV_TOKEN_ACCEPT(tNE)
ZV_TOKEN_ACCEPT(tIsect)
ZV_TOKEN_ACCEPT(tList)
ZV_TOKEN_ACCEPT(tRange)
ZV_TOKEN_ACCEPT(tUplus)
ZV_TOKEN_ACCEPT(tUminus)
ZV_TOKEN_ACCEPT(tPercent)
ZV_TOKEN_ACCEPT(tParen)
ZV_TOKEN_ACCEPT(tFunc)
ZV_TOKEN_ACCEPT(tFuncVar)
ZV_TOKEN_ACCEPT(tFuncCE)
ZV_TOKEN_ACCEPT(tName)
ZV_TOKEN_ACCEPT(tNameX)
ZV_TOKEN_ACCEPT(tMemErr)
ZV_TOKEN_ACCEPT(tMemNoMem)
ZV_TOKEN_ACCEPT(tMemArea)
ZV_TOKEN_ACCEPT(tMemFunc)
ZV_TOKEN_ACCEPT(tMemAreaN)
ZV_TOKEN_ACCEPT(tMemNoMemN)
ZV_TOKEN_ACCEPT(tExp)
ZV_TOKEN_ACCEPT(tTbl)
ZV_TOKEN_ACCEPT(tExtended)
ZV_TOKEN_ACCEPT(tAttrVolatile)
ZV_TOKEN_ACCEPT(tAttrIf)
ZV_TOKEN_ACCEPT(tAttrChoose)
ZV_TOKEN_ACCEPT(tAttrSkip)
ZV_TOKEN_ACCEPT(tAttrSum)
ZV_TOKEN_ACCEPT(tAttrAssign)
ZV_TOKEN_ACCEPT(tAttrSpace)
ZV_TOKEN_ACCEPT(tAttrSpaceVolatile)
#undef ZV_TOKEN_ACCEPT

// ---- functions

tFunc::tFunc(int type, ByteSpan bytes, unsigned& position, const FunctionRegistry& registry)
    : m_type(type), m_code(ExtractFromStream<uint16_t, 1>(bytes, position)), m_argCount(kUnknownArgCount)
{
    // The function is looked up before the count, because a supported function decides the count
    // itself. The result is dereferenced without a test: an unknown code gives the unsupported
    // placeholder, not null.
    m_function = registry.find(static_cast<ExcelFunctionCode>(m_code));
    if (m_function->isSupported())
        m_argCount = m_function->getMaxArgs();
    else if (const FunctionInfo* record = FindMatchingFunctionRecord<MatchExcelFunctionCode>(m_code))
    {
        // A record whose minimum and maximum differ leaves the count at kUnknownArgCount; the name
        // table in the last branch is not asked then, since it serves codes without a record.
        if (record->minArgs == record->maxArgs)
            m_argCount = record->minArgs;
    }
    else
    {
        // Starts at -1 so that a function that has a name but no fixed count stays at
        // kUnknownArgCount.
        int fixed = -1;
        if (BuiltInFunctionName(m_code, &fixed) && fixed >= 0)
            m_argCount = fixed;
    }
}

// One type byte and a 16-bit code, the 3 bytes byteCodeSize promises. The argument count is not
// written, so decoding has to derive it again from the registry and tables.
void tFunc::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, static_cast<uint16_t>(m_code));
}

// Count and code are read in the body because each read moves position: the count byte comes first
// in the stream, then the code.
tFuncVar::tFuncVar(int type, ByteSpan bytes, unsigned& position, const FunctionRegistry& registry)
    : m_type(type), m_function(nullptr)
{
    // The top bit is not part of the count: 0x83 reads as 3 arguments.
    m_argCount = ExtractFromStream<unsigned char, 1>(bytes, position).value() & 0x7F;
    // The top bit is masked off here as well, so 0x8004 is looked up as code 4.
    m_code = ExtractFromStream<uint16_t, 1>(bytes, position).value() & 0x7FFF;
    findFunctionImpl(registry);
}

// Builds a call that was not read from bytes. The count is taken as given, without the mask of the
// decoding constructor, and emitByteCode writes its low byte.
tFuncVar::tFuncVar(int code, int argCount, const FunctionRegistry& registry)
    : m_type(0x22), m_code(code), m_argCount(argCount), m_function(nullptr)
{
    findFunctionImpl(registry);
}

void tFuncVar::findFunctionImpl(const FunctionRegistry& registry)
{
    m_function = registry.find(static_cast<ExcelFunctionCode>(m_code));
}

// Writes the count between type and code, in the order the constructor reads them: type 0x22, 3
// arguments and code 4 give 22 03 04 00.
void tFuncVar::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    tokens.push_back(static_cast<unsigned char>(m_argCount));
    EmitValueOntoVector<uint16_t>(tokens, static_cast<uint16_t>(m_code));
}

template <unsigned N>
KeptPayloadToken<N>::KeptPayloadToken(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    // The payload is not interpreted, so a token that is read and written again keeps its bytes.
    CopyFromStream(m_payload, N, bytes, position);
}

template <unsigned N>
void KeptPayloadToken<N>::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    tokens.insert(tokens.end(), m_payload, m_payload + N);
}

// The member bodies are in this source file, so each payload size in use has to be instantiated
// here. tFuncCE uses 2; a token with another size needs its own line.
template class KeptPayloadToken<2>;

// ---- names

tName::tName(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    m_index = ExtractFromStream<uint16_t, 1>(bytes, position);
    // These two bytes are kept without interpretation so that emitByteCode can give them back;
    // skipping them would also leave position inside this token.
    CopyFromStream(m_kept, sizeof m_kept, bytes, position);
}

void tName::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_index);
    tokens.insert(tokens.end(), m_kept, m_kept + sizeof m_kept);
}

tNameX::tNameX(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    // The two words are the link-table index and then the name's index; emitByteCode has to keep
    // this order.
    const ExtractFromStream<uint16_t, 2> words(bytes, position);
    m_xti = words[0];
    m_index = words[1];
    CopyFromStream(m_kept, sizeof m_kept, bytes, position);
}

void tNameX::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_xti);
    EmitValueOntoVector<uint16_t>(tokens, m_index);
    tokens.insert(tokens.end(), m_kept, m_kept + sizeof m_kept);
}

// ---- memory tokens

MemToken::MemToken(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    // The four kept bytes precede the length in the stream, so the order of these two reads
    // matters.
    CopyFromStream(m_kept, sizeof m_kept, bytes, position);
    m_length = ExtractFromStream<uint16_t, 1>(bytes, position);
}

void MemToken::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    tokens.insert(tokens.end(), m_kept, m_kept + sizeof m_kept);
    EmitValueOntoVector<uint16_t>(tokens, m_length);
}

// Reads from two streams: the base class takes its 6 bytes from the token stream, the body takes
// the ranges from the extra data. extraPosition is left after the last range, where the extra data
// of a later token begins.
tMemArea::tMemArea(int type, ByteSpan bytes, unsigned& position, ByteSpan extra,
                   unsigned& extraPosition)
    : MemToken(type, bytes, position)
{
    const uint16_t count = ExtractFromStream<uint16_t, 1>(extra, extraPosition);
    // A count of 3 requires 24 bytes here. Checking first keeps a corrupt count from reserving
    // memory for ranges that are not there.
    RequireBytes(extra, extraPosition, size_t(count) * 8);
    m_ranges.reserve(count);
    for (unsigned i = 0; i < count; ++i)
    {
        const ExtractFromStream<uint16_t, 4> words(extra, extraPosition);
        // The order is both rows, then both columns, not corner by corner; emitByteCode repeats
        // it.
        m_ranges.push_back(CellRangeAddress{words[0], words[1], words[2], words[3]});
    }
}

void tMemArea::emitByteCode(ByteVector& tokens, ByteVector& extra) const
{
    MemToken::emitByteCode(tokens, extra);
    // The count and ranges go to extra, not to tokens: 3 ranges add 2 + 3 * 8 = 26 bytes there,
    // which is what followingDataSize reports.
    EmitValueOntoVector<uint16_t>(extra, static_cast<uint16_t>(m_ranges.size()));
    for (const CellRangeAddress& r : m_ranges)
    {
        const uint16_t words[4] = {r.firstRow, r.lastRow, r.firstCol, r.lastCol};
        EmitValuesOntoVector<uint16_t>(extra, words, 4);
    }
}

ShortMemToken::ShortMemToken(int type, ByteSpan bytes, unsigned& position)
    : m_type(type), m_length(ExtractFromStream<uint16_t, 1>(bytes, position))
{
}

void ShortMemToken::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_length);
}

// ---- control and extended tokens

BaseCellToken::BaseCellToken(unsigned char type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    readByteCode(bytes, position);
}

// Row first, then column, each 16 bits with the low byte first: 05 00 02 00 is row 5, column 2.
// FindArrayFormula in Formula.cpp decodes the same layout by hand and has to change with it.
void BaseCellToken::readByteCode(ByteSpan bytes, unsigned& position)
{
    const ExtractFromStream<uint16_t, 2> words(bytes, position);
    m_row = words[0];
    m_col = words[1];
}

void BaseCellToken::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(m_type);
    EmitValueOntoVector<uint16_t>(tokens, m_row);
    EmitValueOntoVector<uint16_t>(tokens, m_col);
}

tExtended::tExtended(ByteSpan bytes, unsigned& position)
    : m_extendedType(ExtractFromStream<unsigned char, 1>(bytes, position))
{
    // The size counts the data after the extended type byte. Types not listed take no data, so
    // position then stays right behind that byte.
    size_t size = 0;
    switch (m_extendedType)
    {
    case 1: case 2: case 3: case 6: case 7: case 12: case 13: case 14: case 15: case 16: case 29:
        size = 4;
        break;
    case 10: case 11:
        size = 13;
        break;
    default:
        break;
    }
    // Must come before the iterators are formed, since position + size could otherwise point past
    // the end of the span.
    RequireBytes(bytes, position, size);
    m_data.assign(bytes.begin() + position, bytes.begin() + position + size);
    position += static_cast<unsigned>(size);
}

void tExtended::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    // The leading 0x18 is written as a constant because the constructor starts at the extended
    // type. With type 10 the token takes 2 + 13 = 15 bytes.
    tokens.push_back(0x18);
    tokens.push_back(m_extendedType);
    tokens.insert(tokens.end(), m_data.begin(), m_data.end());
}

// ---- attributes

void tAttr::emitBaseData(ByteVector& tokens) const
{
    // Every attribute shares the type byte 0x19 and is told apart by the kind, so derived classes
    // call this before they write their own data.
    tokens.push_back(0x19);
    tokens.push_back(static_cast<unsigned char>(m_kind));
}

WordAttr::WordAttr(int kind, ByteSpan bytes, unsigned& position)
    : tAttr(kind), m_value(ExtractFromStream<uint16_t, 1>(bytes, position))
{
}

void WordAttr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    emitBaseData(tokens);
    EmitValueOntoVector<uint16_t>(tokens, m_value);
}

tAttrChoose::tAttrChoose(ByteSpan bytes, unsigned& position) : tAttr(0x04)
{
    const uint16_t count = ExtractFromStream<uint16_t, 1>(bytes, position);
    // The + 1 is the final jump: a count of 3 needs (3 + 1) * 2 = 8 bytes. The loop and the read
    // after it rely on this one check.
    RequireBytes(bytes, position, (size_t(count) + 1) * 2);
    m_jumps.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_jumps.push_back(ExtractFromStream<uint16_t, 1>(bytes, position));
    m_final = ExtractFromStream<uint16_t, 1>(bytes, position);
}

void tAttrChoose::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    emitBaseData(tokens);
    // The count is taken from the vector, so it agrees with the jumps that follow. Three jumps
    // give 2 + 2 + 6 + 2 = 12 bytes, as byteCodeSize computes.
    EmitValueOntoVector<uint16_t>(tokens, static_cast<uint16_t>(m_jumps.size()));
    EmitValuesOntoVector<uint16_t>(tokens, m_jumps.data(), m_jumps.size());
    EmitValueOntoVector<uint16_t>(tokens, m_final);
}

SpaceAttr::SpaceAttr(int kind, ByteSpan bytes, unsigned& position) : tAttr(kind)
{
    // Two single bytes, the space kind and then the count, where WordAttr has one 16-bit value;
    // both forms take 4 bytes in all.
    const ExtractFromStream<unsigned char, 2> data(bytes, position);
    m_spaceKind = data[0];
    m_count = data[1];
}

void SpaceAttr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    emitBaseData(tokens);
    tokens.push_back(m_spaceKind);
    tokens.push_back(m_count);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
