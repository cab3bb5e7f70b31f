#pragma once
// The base classes of formula tokens and the visitor of operands.
#include <cstdint>

#include "engines/spreadsheet/formula/FormulaByteStream.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

class FormulaToken
{
public:
    virtual void accept(TokenVisitor& visitor) const = 0;
    // Appends the token's type byte and payload to the token bytes and its
    // extra data, if any, to the extra bytes.
    virtual void emitByteCode(ByteVector& tokens, ByteVector& extra) const = 0;
    // Bytes the token takes in the token stream.
    virtual int byteCodeSize() const = 0;
    // Bytes it takes in the extra data.
    virtual int followingDataSize() const { return 0; }
    virtual ~FormulaToken() {}
};

class OperandVisitor
{
public:
    virtual void visit(const tMissArg& token) = 0;
    virtual void visit(const tStr& token) = 0;
    virtual void visit(const tErr& token) = 0;
    virtual void visit(const tBool& token) = 0;
    virtual void visit(const tInt& token) = 0;
    virtual void visit(const tNum& token) = 0;
    virtual void visit(const tArray& token) = 0;
    virtual void visit(const tRef& token) = 0;
    virtual void visit(const tArea& token) = 0;
    virtual void visit(const tRef3d& token) = 0;
    virtual void visit(const tArea3d& token) = 0;
    virtual void visit(const tRefList& token) = 0;
    virtual ~OperandVisitor() {}
};

class OperandToken : public FormulaToken
{
public:
    using FormulaToken::accept;
    virtual void accept(OperandVisitor& visitor) const = 0;
    // A new copy the caller owns.
    virtual OperandToken* clone() const = 0;
};

class ConstantOperandToken : public OperandToken
{
public:
    // Appends the token as an element of an array constant.
    virtual void emitArrayByteCode(ByteVector& bytes) const = 0;
    virtual ConstantOperandToken* cloneArrayToken() const = 0;
};

class ReferenceToken3d : public OperandToken
{
public:
    virtual ReferenceToken3d* cloneReferenceToken3d() const = 0;
    // The link-table index of the sheets referred to.
    virtual uint16_t getExternalLinkRef() const = 0;
    // Both refer to the same link-table entry.
    static bool referenceSameSheets(const ReferenceToken3d& a, const ReferenceToken3d& b)
    {
        return a.getExternalLinkRef() == b.getExternalLinkRef();
    }
};

// The two marks of value tokens: read out of a cell, delivered as an element
// of an array constant. Both false for tokens built from bytes or by value.
struct ValueMarks
{
    bool fromCell = false;
    bool arrayElement = false;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
