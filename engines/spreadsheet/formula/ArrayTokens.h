#pragma once
// Operands of several values: array constants and lists of 3-D references.
#include <cstdint>
#include <vector>

#include "engines/spreadsheet/formula/FormulaToken.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// An array constant. The elements stay in their byte encoding, row by row,
// each row left to right.
class tArray : public ConstantOperandToken
{
public:
    tArray() : m_type(0x60), m_columns(0), m_rows(0) {}
    // Skips the 7 unused token bytes, then reads the counts and steps over
    // the elements in the extra data. A column byte of 0xFF and a row field of
    // 0xFFFF are 256 columns and 65,536 rows. Anything that runs past the end
    // of its bytes, counts included, gives 22541.
    tArray(int type, const ByteVector& tokens, unsigned& position, const ByteVector& extra, unsigned& extraPosition);

    int type() const { return m_type; }
    // 1-256 (0 for an array not yet filled).
    unsigned columns() const { return m_columns; }
    // 1-65,536.
    unsigned rows() const { return m_rows; }
    const ByteVector& values() const { return m_values; }
    ValueMarks marks;

    // Moves the position past one encoded element: 8 bytes of data for empty,
    // number, boolean and error elements, a string as tStr reads it with a
    // 16-bit count, nothing for any other kind byte.
    static void skipElement(const ByteVector& bytes, unsigned& position);

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tArray(*this); }
    ConstantOperandToken* cloneArrayToken() const override { return new tArray(*this); }
    // 0x60 and 7 zero bytes; the counts and elements go to the extra data.
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    void emitArrayByteCode(ByteVector& bytes) const override;
    int byteCodeSize() const override { return 8; }
    int followingDataSize() const override { return 3 + static_cast<int>(m_values.size()); }

protected:
    int m_type;
    unsigned m_columns;
    unsigned m_rows;
    ByteVector m_values;
};

// A list of 3-D references, the value of a union; it has no byte form.
class tRefList : public ReferenceToken3d
{
public:
    tRefList() {}
    tRefList(const tRefList& other);
    tRefList& operator=(const tRefList&) = delete;
    ~tRefList() override;

    size_t size() const { return m_elements.size(); }

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tRefList(*this); }
    ReferenceToken3d* cloneReferenceToken3d() const override { return new tRefList(*this); }
    uint16_t getExternalLinkRef() const override;
    // Both throw 22541.
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override;

protected:
    std::vector<ReferenceToken3d*> m_elements;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
