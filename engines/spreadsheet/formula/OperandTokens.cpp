#include "engines/spreadsheet/formula/OperandTokens.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "foundation/base/CsString.h"

#include <cstring>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

void copyBytes(unsigned char* target, size_t count, const ByteVector& bytes, unsigned& position)
{
    RequireBytes(bytes, position, count);
    std::memcpy(target, bytes.data() + position, count);
    position += static_cast<unsigned>(count);
}

void emitZeros(ByteVector& bytes, size_t count)
{
    bytes.insert(bytes.end(), count, 0);
}

} // namespace

#define ZV_OPERAND_ACCEPT(T)                                                                                           \
    void T::accept(TokenVisitor& visitor) const { visitor.visit(*this); }                                              \
    void T::accept(OperandVisitor& visitor) const { visitor.visit(*this); }
ZV_OPERAND_ACCEPT(tInt)
ZV_OPERAND_ACCEPT(tNum)
ZV_OPERAND_ACCEPT(tBool)
ZV_OPERAND_ACCEPT(tStr)
ZV_OPERAND_ACCEPT(tErr)
ZV_OPERAND_ACCEPT(tMissArg)
ZV_OPERAND_ACCEPT(tRef)
ZV_OPERAND_ACCEPT(tArea)
ZV_OPERAND_ACCEPT(tRef3d)
ZV_OPERAND_ACCEPT(tArea3d)
#undef ZV_OPERAND_ACCEPT

#define ZV_TOKEN_ACCEPT(T)                                                                                             \
    void T::accept(TokenVisitor& visitor) const { visitor.visit(*this); }
ZV_TOKEN_ACCEPT(tRefN)
ZV_TOKEN_ACCEPT(tAreaN)
ZV_TOKEN_ACCEPT(tRefErr)
ZV_TOKEN_ACCEPT(tAreaErr)
ZV_TOKEN_ACCEPT(tRefErr3d)
ZV_TOKEN_ACCEPT(tAreaErr3d)
#undef ZV_TOKEN_ACCEPT

// ---- constants

tInt::tInt(const ByteVector& bytes, unsigned& position) : m_value(ExtractFromStream<uint16_t, 1>(bytes, position)) {}

void tInt::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(0x1E);
    EmitValueOntoVector<uint16_t>(tokens, m_value);
}

tNum::tNum(const ByteVector& bytes, unsigned& position) : m_value(ExtractFromStream<double, 1>(bytes, position)) {}

void tNum::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(0x1F);
    EmitValueOntoVector<double>(tokens, m_value);
}

void tNum::emitArrayByteCode(ByteVector& bytes) const
{
    bytes.push_back(0x01);
    EmitValueOntoVector<double>(bytes, m_value);
}

tBool::tBool(const ByteVector& bytes, unsigned& position)
    : m_value(ExtractFromStream<unsigned char, 1>(bytes, position) != 0)
{
}

void tBool::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(0x1D);
    tokens.push_back(m_value ? 1 : 0);
}

void tBool::emitArrayByteCode(ByteVector& bytes) const
{
    bytes.push_back(0x04);
    bytes.push_back(m_value ? 1 : 0);
    emitZeros(bytes, 7);
}

tStr::tStr(const CsString& text) : m_text(new CsString(text))
{
    cut();
}

tStr::tStr(CsString* text) : m_text(text ? text : new CsString)
{
    cut();
}

tStr::tStr(const ByteVector& bytes, unsigned& position, bool wideCount)
{
    buildString(bytes, position, m_text, wideCount, false);
    cut();
}

tStr::tStr(const tStr& other) : ConstantOperandToken(other), marks(other.marks), m_text(new CsString(*other.m_text)) {}

tStr::~tStr() {}

void tStr::cut()
{
    m_text->erase(kMaxLength);
}

void tStr::buildString(const ByteVector& bytes, unsigned& position, ChAutoPtr<CsString>& text, bool wideCount,
                       bool skipOnly)
{
    const uint32_t count = wideCount ? ExtractFromStream<uint16_t, 1>(bytes, position).value()
                                     : ExtractFromStream<unsigned char, 1>(bytes, position).value();
    const unsigned char option = ExtractFromStream<unsigned char, 1>(bytes, position);
    size_t trailing = 0;
    if (count > 0)
    {
        if (option & 0x04)
            trailing = ExtractFromStream<uint32_t, 1>(bytes, position);
        else if (option & 0x08)
            trailing = static_cast<size_t>(ExtractFromStream<uint16_t, 1>(bytes, position).value()) * 4;
    }
    const bool wide = (option & 0x01) != 0;
    const size_t characterBytes = wide ? size_t(count) * 2 : size_t(count);
    RequireBytes(bytes, position, characterBytes);
    RequireBytes(bytes, position + characterBytes, trailing);
    if (!skipOnly)
    {
        ChAutoPtr<CsString> read(new CsString);
        if (count > 0)
        {
            read->setCount(count);
            const unsigned char* p = bytes.data() + position;
            for (uint32_t i = 0; i < count; ++i)
                read->m_pBuffer[i] = wide ? static_cast<unsigned short>(p[2 * i] | (p[2 * i + 1] << 8)) : p[i];
        }
        text = read.releaseValue();
    }
    position += static_cast<unsigned>(characterBytes + trailing);
}

void tStr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    const uint32_t count = m_text->m_ulCount;
    if (count > 255)
        throw CsException(22541);
    tokens.push_back(0x17);
    tokens.push_back(static_cast<unsigned char>(count));
    tokens.push_back(0x01);
    EmitValuesOntoVector<unsigned short>(tokens, m_text->m_pBuffer, count);
}

void tStr::emitArrayByteCode(ByteVector& bytes) const
{
    const uint32_t count = m_text->m_ulCount;
    bytes.push_back(0x02);
    EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(count));
    bytes.push_back(0x01);
    EmitValuesOntoVector<unsigned short>(bytes, m_text->m_pBuffer, count);
}

int tStr::byteCodeSize() const
{
    return 3 + 2 * static_cast<int>(m_text->m_ulCount);
}

tErr::tErr(const ByteVector& bytes, unsigned& position) : m_code(ExtractFromStream<unsigned char, 1>(bytes, position)) {}

void tErr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(0x1C);
    tokens.push_back(static_cast<unsigned char>(m_code));
}

void tErr::emitArrayByteCode(ByteVector& bytes) const
{
    bytes.push_back(0x10);
    bytes.push_back(static_cast<unsigned char>(m_code));
    emitZeros(bytes, 7);
}

void tMissArg::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(0x16);
}

void tMissArg::emitArrayByteCode(ByteVector& bytes) const
{
    bytes.push_back(0x00);
    emitZeros(bytes, 8);
}

// ---- references

tRef::tRef(uint16_t row, bool rowAbsolute, uint8_t col, bool colAbsolute)
    : m_type(0x24), m_row(row),
      m_col(static_cast<uint16_t>(col | (rowAbsolute ? 0 : kRowRelative) | (colAbsolute ? 0 : kColRelative)))
{
}

tRef::tRef(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 2> words(bytes, position);
    m_row = words[0];
    m_col = words[1];
}

void tRef::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_row);
    EmitValueOntoVector<uint16_t>(tokens, m_col);
}

tArea::tArea(uint16_t topRow, uint16_t topLeftColWord, uint16_t bottomRow, uint16_t bottomRightColWord)
    : m_type(0x25), m_topLeft(0x24, topRow, topLeftColWord), m_bottomRight(0x24, bottomRow, bottomRightColWord)
{
}

tArea::tArea(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 4> words(bytes, position);
    m_topLeft = tRef(0x24, words[0], words[2]);
    m_bottomRight = tRef(0x24, words[1], words[3]);
}

void tArea::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    const uint16_t words[4] = {m_topLeft.getRow(), m_bottomRight.getRow(), m_topLeft.getColWord(),
                               m_bottomRight.getColWord()};
    EmitValuesOntoVector<uint16_t>(tokens, words, 4);
}

tRef3d::tRef3d(uint16_t xti, uint16_t row, bool rowAbsolute, uint8_t col, bool colAbsolute)
    : m_type(0x3A), m_xti(xti), m_ref(row, rowAbsolute, col, colAbsolute)
{
}

tRef3d::tRef3d(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 3> words(bytes, position);
    m_xti = words[0];
    m_ref = tRef(0x24, words[1], words[2]);
}

void tRef3d::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    const uint16_t words[3] = {m_xti, m_ref.getRow(), m_ref.getColWord()};
    EmitValuesOntoVector<uint16_t>(tokens, words, 3);
}

tArea3d::tArea3d(uint16_t xti, uint16_t topRow, uint16_t topLeftColWord, uint16_t bottomRow,
                 uint16_t bottomRightColWord)
    : m_type(0x3B), m_xti(xti), m_area(topRow, topLeftColWord, bottomRow, bottomRightColWord)
{
}

tArea3d::tArea3d(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    m_xti = ExtractFromStream<uint16_t, 1>(bytes, position);
    m_area = tArea(0x25, bytes, position);
}

void tArea3d::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    const uint16_t words[5] = {m_xti, m_area.getTopLeftRow(), m_area.getBottomRightRow(),
                               m_area.topLeftRef().getColWord(), m_area.bottomRightRef().getColWord()};
    EmitValuesOntoVector<uint16_t>(tokens, words, 5);
}

tRefN::tRefN(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 2> words(bytes, position);
    m_row = words[0];
    m_col = words[1];
}

void tRefN::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_row);
    EmitValueOntoVector<uint16_t>(tokens, m_col);
}

tAreaN::tAreaN(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 4> words(bytes, position);
    for (unsigned i = 0; i < 4; ++i)
        m_words[i] = words[i];
}

void tAreaN::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValuesOntoVector<uint16_t>(tokens, m_words, 4);
}

tRefErr::tRefErr(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    copyBytes(m_data, sizeof m_data, bytes, position);
}

void tRefErr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

tAreaErr::tAreaErr(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    copyBytes(m_data, sizeof m_data, bytes, position);
}

void tAreaErr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

tRefErr3d::tRefErr3d(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    m_xti = ExtractFromStream<uint16_t, 1>(bytes, position);
    copyBytes(m_data, sizeof m_data, bytes, position);
}

void tRefErr3d::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_xti);
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

tAreaErr3d::tAreaErr3d(int type, const ByteVector& bytes, unsigned& position) : m_type(type)
{
    m_xti = ExtractFromStream<uint16_t, 1>(bytes, position);
    copyBytes(m_data, sizeof m_data, bytes, position);
}

void tAreaErr3d::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_xti);
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
