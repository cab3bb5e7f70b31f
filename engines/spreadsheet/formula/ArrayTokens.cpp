#include "engines/spreadsheet/formula/ArrayTokens.h"

#include "engines/spreadsheet/formula/OperandTokens.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

tArray::tArray(int type, const ByteVector& tokens, unsigned& position, const ByteVector& extra,
               unsigned& extraPosition)
    : m_type(type)
{
    RequireBytes(tokens, position, 7);
    position += 7;
    m_columns = ExtractFromStream<unsigned char, 1>(extra, extraPosition).value() + 1u;
    m_rows = ExtractFromStream<uint16_t, 1>(extra, extraPosition).value() + 1u;
    // Every element takes at least its kind byte, so a count beyond the bytes
    // left is refused before any stepping.
    const size_t count = size_t(m_columns) * m_rows;
    if (count > extra.size() - extraPosition)
        throw CsException(22541);
    unsigned end = extraPosition;
    for (size_t i = 0; i < count; ++i)
        skipElement(extra, end);
    m_values.assign(extra.begin() + extraPosition, extra.begin() + end);
    extraPosition = end;
}

void tArray::skipElement(const ByteVector& bytes, unsigned& position)
{
    const unsigned char kind = ExtractFromStream<unsigned char, 1>(bytes, position);
    switch (kind)
    {
    case 0x00:
    case 0x01:
    case 0x04:
    case 0x10:
        RequireBytes(bytes, position, 8);
        position += 8;
        break;
    case 0x02:
    {
        ChAutoPtr<CsString> unused;
        tStr::buildString(bytes, position, unused, true, true);
        break;
    }
    default:
        break;
    }
}

void tArray::accept(TokenVisitor& visitor) const
{
    visitor.visit(*this);
}

void tArray::accept(OperandVisitor& visitor) const
{
    visitor.visit(*this);
}

void tArray::emitByteCode(ByteVector& tokens, ByteVector& extra) const
{
    tokens.push_back(0x60);
    tokens.insert(tokens.end(), 7, 0);
    extra.push_back(static_cast<unsigned char>(m_columns - 1));
    EmitValueOntoVector<uint16_t>(extra, static_cast<uint16_t>(m_rows - 1));
    emitArrayByteCode(extra);
}

void tArray::emitArrayByteCode(ByteVector& bytes) const
{
    bytes.insert(bytes.end(), m_values.begin(), m_values.end());
}

tRefList::tRefList(const tRefList& other) : ReferenceToken3d(other)
{
    m_elements.reserve(other.m_elements.size());
    try
    {
        for (const ReferenceToken3d* element : other.m_elements)
            m_elements.push_back(element->cloneReferenceToken3d());
    }
    catch (...)
    {
        for (ReferenceToken3d* element : m_elements)
            delete element;
        throw;
    }
}

tRefList::~tRefList()
{
    for (ReferenceToken3d* element : m_elements)
        delete element;
}

void tRefList::accept(TokenVisitor& visitor) const
{
    visitor.visit(*this);
}

void tRefList::accept(OperandVisitor& visitor) const
{
    visitor.visit(*this);
}

uint16_t tRefList::getExternalLinkRef() const
{
    return m_elements.empty() ? 0 : m_elements.front()->getExternalLinkRef();
}

void tRefList::emitByteCode(ByteVector&, ByteVector&) const
{
    throw CsException(22541);
}

int tRefList::byteCodeSize() const
{
    throw CsException(22541);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
