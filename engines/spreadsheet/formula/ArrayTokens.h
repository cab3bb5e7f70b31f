#pragma once
// Operands of several values: array constants and lists of 3-D references.
#include <cstdint>
#include <utility>
#include <vector>

#include "engines/spreadsheet/formula/FormulaToken.h"

class CsString;

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;
struct FormulaInfoProvider;

namespace FormulaEvaluation {

class tRef;
class tArea;
class tRef3d;
class tArea3d;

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
    tArray(int type, ByteSpan tokens, unsigned& position, ByteSpan extra, unsigned& extraPosition);
    // The elements (owned by the caller) row by row; a first element that is
    // an array gives a copy of it. An element count that is not a multiple of
    // the column count, or an array after the first element, gives 22541.
    tArray(const std::vector<ConstantOperandToken*>& elements, unsigned columns);
    // Encoded elements (columns x rows of them), as the array operations
    // build them.
    tArray(unsigned columns, unsigned rows, ByteVector values)
        : m_type(0x60), m_columns(columns), m_rows(rows), m_values(std::move(values))
    {
    }
    // 1 x 1 arrays.
    explicit tArray(const CsString& text);
    explicit tArray(double value);

    // Turns each element into a new token, one operation per kind.
    class TransformFunctor
    {
    public:
        virtual ~TransformFunctor() {}
        virtual ConstantOperandToken* operator()(const tNum& element) = 0;
        virtual ConstantOperandToken* operator()(const tBool& element) = 0;
        virtual ConstantOperandToken* operator()(const tStr& element) = 0;
        virtual ConstantOperandToken* operator()(const tErr& element) = 0;
        virtual ConstantOperandToken* operator()(const tMissArg& element) = 0;
    };

    // Decodes one element at the position (moved past it) into a new token
    // with the array-element mark; null for a kind byte that is no element.
    static ConstantOperandToken* readElement(const ByteVector& values, unsigned& position);

    // The elements row by row; each current element is owned by the
    // iterator.
    class const_iterator
    {
    public:
        const_iterator(const tArray& array, bool atEnd);
        const_iterator(const const_iterator& other);
        const_iterator& operator=(const const_iterator& other);
        ~const_iterator();
        const ConstantOperandToken* operator*() const { return m_current; }
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const
        {
            return m_array == other.m_array && m_row == other.m_row && m_col == other.m_col;
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        const tArray* m_array;
        unsigned m_position;
        unsigned m_row;
        unsigned m_col;
        ConstantOperandToken* m_current;
    };
    const_iterator begin() const { return const_iterator(*this, false); }
    const_iterator end() const { return const_iterator(*this, true); }

    // The element at the position as a new token; null outside the array.
    ConstantOperandToken* at(unsigned row, unsigned col) const;
    // As at, with #N/A outside the array.
    ConstantOperandToken* atNoBoundsCheck(unsigned row, unsigned col) const;
    // Hands the element to the visitor; nothing outside the array.
    void at(unsigned row, unsigned col, OperandVisitor& visitor) const;
    void acceptAndIterate(OperandVisitor& visitor) const;
    // One row or column as a new array; 22545 outside the array.
    tArray* getRow(unsigned row) const;
    tArray* getCol(unsigned col) const;
    // A new array of the functor's results, same column count.
    tArray* transformWith(TransformFunctor& functor) const;

    // Element-wise operators with another array (this one on the left); a
    // new token the caller owns.
#define ZV_ARRAY_OPERATOR(NAME) OperandToken* NAME(const tArray& other, const FormulaInfoProvider& provider) const;
    ZV_ARRAY_OPERATOR(add)
    ZV_ARRAY_OPERATOR(sub)
    ZV_ARRAY_OPERATOR(mul)
    ZV_ARRAY_OPERATOR(div)
    ZV_ARRAY_OPERATOR(pow)
    ZV_ARRAY_OPERATOR(lessThan)
    ZV_ARRAY_OPERATOR(lessThanEqual)
    ZV_ARRAY_OPERATOR(equal)
    ZV_ARRAY_OPERATOR(greaterThanEqual)
    ZV_ARRAY_OPERATOR(greaterThan)
    ZV_ARRAY_OPERATOR(notEqual)
    ZV_ARRAY_OPERATOR(concatenate)
#undef ZV_ARRAY_OPERATOR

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
    static void skipElement(ByteSpan bytes, unsigned& position);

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
    // One element: a 2-D reference gets the link of its sheet alone.
    tRefList(const tRef& cell, const ISpreadSheet& sheet);
    tRefList(const tArea& area, const ISpreadSheet& sheet);
    explicit tRefList(const tRef3d& cell);
    explicit tRefList(const tArea3d& area);
    // The first list's references followed by the second's.
    tRefList(const tRefList& first, const tRefList& second);
    tRefList(const tRefList& other);
    tRefList& operator=(const tRefList&) = delete;
    ~tRefList() override;

    size_t size() const { return m_elements.size(); }
    // The list keeps the element; 22545 past the end.
    const ReferenceToken3d& at(size_t index) const;
    void acceptAndIterate(TokenVisitor& visitor) const;
    void acceptAndIterate(OperandVisitor& visitor) const;
    // This list's references followed by the other operand's, or #VALUE! (or
    // the other's error) as RefListUnionVisitor decides.
    OperandToken* unionOp(const OperandToken* other, const ISpreadSheet& sheet) const;

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tRefList(*this); }
    ReferenceToken3d* cloneReferenceToken3d() const override { return new tRefList(*this); }
    uint16_t getExternalLinkRef() const override;
    // Both throw 22541.
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override;

protected:
    tRefList() {}
    void append(const tRefList& list);

    std::vector<ReferenceToken3d*> m_elements;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
