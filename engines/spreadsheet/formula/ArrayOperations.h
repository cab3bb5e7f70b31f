#pragma once
// Operators applied element by element to array constants: the pairing of
// the two shapes and the element stream reader.
#include "engines/spreadsheet/formula/FormulaToken.h"

namespace ORX {
namespace TB_Engine {

struct FormulaInfoProvider;

namespace FormulaEvaluation {

class ArrayOpStrategy
{
public:
    virtual ~ArrayOpStrategy() {}
    // The new result array; the caller owns it.
    virtual tArray* calc() = 0;

    // Pairs the shapes (same shape; a 1 x 1 side; a column or row against
    // the other's rows or columns; else the larger shape with #N/A where only
    // one side has an element) and applies the operator of the
    // BinaryOpFunctor::OpType to each pair, the left element first.
    static ArrayOpStrategy* create(const tArray& left, const tArray& right, int opType,
                                   const FormulaInfoProvider& provider);
    static OperandToken* runBinaryOp(const tArray& left, const tArray& right, int opType,
                                     const FormulaInfoProvider& provider);
};

// Reads the element at the position (moved past it) and hands it to the
// visitor with the array-element mark: 0x00 empty, 0x01 number, 0x02 text
// (visited only when visitStrings), 0x04 boolean, 0x10 error; other kinds are
// no element (passThrough: kinds above 0x10 read 8 bytes and visit empty).
void advanceArrayStreamAndVisit(const ByteVector& values, unsigned& position, OperandVisitor& visitor,
                                bool visitStrings, bool passThrough);

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
