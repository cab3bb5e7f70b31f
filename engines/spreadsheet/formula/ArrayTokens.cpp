/*
 * Implements array constants and lists of 3-D references as formula operands. An array keeps its
 * elements as one run of encoded bytes, and as texts vary in length, an element is reached by
 * walking the run from its start. skipElement and readElement do that stepping and must move past
 * the same number of bytes for the same kind. The loading constructor checks the run once; the
 * iterator, the lookups and transformWith later decode tokens from it on demand, while rows and
 * columns are cut out as bytes. A reference list owns clones of its references instead.
 */
#include "engines/spreadsheet/formula/ArrayTokens.h"

#include "engines/spreadsheet/formula/ArrayOperations.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/ReferenceOperators.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsString.h"

#include <memory>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// The two positions run through different bytes: the token bytes hold nothing of use here, while
// the counts and elements sit in the extra data. A column byte of 2 and a row field of 1 make 3
// columns and 2 rows, so six elements are stepped over.
tArray::tArray(int type, ByteSpan tokens, unsigned& position, ByteSpan extra,
               unsigned& extraPosition)
    : m_type(type)
{
    RequireBytes(tokens, position, 7);
    position += 7;
    // Adding an unsigned 1 widens the byte first, so 0xFF gives 256 and does not wrap to 0.
    m_columns = ExtractFromStream<unsigned char, 1>(extra, extraPosition).value() + 1u;
    m_rows = ExtractFromStream<uint16_t, 1>(extra, extraPosition).value() + 1u;
    // Every element takes at least its kind byte, so a count beyond the bytes
    // left is refused before any stepping.
    const size_t count = size_t(m_columns) * m_rows;
    if (count > extra.size() - extraPosition)
        throw CsException(22541);
    // The end is found with a counter of its own, so extraPosition still marks the first element
    // for the copy and moves only after it.
    unsigned end = extraPosition;
    for (size_t i = 0; i < count; ++i)
        skipElement(extra, end);
    m_values.assign(extra.begin() + extraPosition, extra.begin() + end);
    extraPosition = end;
}

tArray::tArray(const std::vector<ConstantOperandToken*>& elements, unsigned columns)
    : m_type(0x60), m_columns(columns), m_rows(0)
{
    // An array in first place decides everything: the column argument and the later elements are
    // ignored, and the checks below are not reached.
    if (!elements.empty())
        if (const tArray* first = dynamic_cast<const tArray*>(elements.front()))
        {
            m_columns = first->m_columns;
            m_rows = first->m_rows;
            m_values = first->m_values;
            return;
        }
    // The limits are what the byte form can hold, one byte for the columns and 16 bits for the
    // rows, each less one. The test for 0 columns must come first, as the remainder and quotient
    // divide by it. Six elements in 3 columns make 2 rows; seven are refused.
    if (columns == 0 || columns > 256 || elements.empty() || elements.size() % columns != 0 ||
        elements.size() / columns > 65536)
        throw CsException(22541);
    m_rows = static_cast<unsigned>(elements.size() / columns);
    for (const ConstantOperandToken* element : elements)
    {
        // A nested array would add all its elements at once and break the rule that m_values holds
        // exactly columns x rows elements.
        if (!element || dynamic_cast<const tArray*>(element))
            throw CsException(22541);
        element->emitArrayByteCode(m_values);
    }
}

tArray::tArray(const CsString& text) : m_type(0x60), m_columns(1), m_rows(1)
{
    // A temporary token does the encoding, so these bytes come from the same routine as those of a
    // token list.
    tStr(text).emitArrayByteCode(m_values);
}

tArray::tArray(double value) : m_type(0x60), m_columns(1), m_rows(1)
{
    tNum(value).emitArrayByteCode(m_values);
}

ConstantOperandToken* tArray::readElement(const ByteVector& values, unsigned& position)
{
    // Kinds whose token is made from a plain value go back to this start and let skipElement pass
    // the whole element. A boolean at 0 has its value at 1 and leaves the position at 9. Numbers
    // and texts are read by their token constructors, from just after the kind byte.
    const unsigned start = position;
    const unsigned char kind = ExtractFromStream<unsigned char, 1>(values, position);
    switch (kind)
    {
    case 0x00:
    {
        // The assignment yields position itself, so skipElement starts at the kind byte again and
        // still moves the caller's variable.
        skipElement(values, position = start);
        tMissArg* token = new tMissArg;
        token->marks.arrayElement = true;
        return token;
    }
    case 0x01:
    {
        tNum* token = new tNum(values, position);
        token->marks.arrayElement = true;
        return token;
    }
    case 0x02:
    {
        tStr* token = new tStr(values, position, true);
        token->marks.arrayElement = true;
        return token;
    }
    case 0x04:
    {
        // Read before going back, since skipElement passes the value without returning it. Any
        // nonzero byte is true.
        const bool value = ExtractFromStream<unsigned char, 1>(values, position) != 0;
        skipElement(values, position = start);
        tBool* token = new tBool(value);
        token->marks.arrayElement = true;
        return token;
    }
    case 0x10:
    {
        const int code = ExtractFromStream<unsigned char, 1>(values, position);
        skipElement(values, position = start);
        return new tErr(code);
    }
    // Only the kind byte is used up, as in skipElement, so a walk stays in step after a null.
    default:
        return nullptr;
    }
}

tArray::const_iterator::const_iterator(const tArray& array, bool atEnd)
    : m_array(&array), m_position(0), m_row(atEnd ? array.m_rows : 0), m_col(atEnd ? array.m_columns : 0),
      m_current(nullptr)
{
    if (!atEnd && array.m_rows > 0 && array.m_columns > 0)
        m_current = readElement(array.m_values, m_position);
    else
    {
        // The end state is the row count with the column count. An array without elements starts
        // in it, so begin equals end and nothing is decoded.
        m_row = array.m_rows;
        m_col = array.m_columns;
    }
}

// Each iterator deletes its own element, so a copy needs a clone; a shared pointer would be
// deleted twice.
tArray::const_iterator::const_iterator(const const_iterator& other)
    : m_array(other.m_array), m_position(other.m_position), m_row(other.m_row), m_col(other.m_col),
      m_current(other.m_current ? other.m_current->cloneArrayToken() : nullptr)
{
}

tArray::const_iterator& tArray::const_iterator::operator=(const const_iterator& other)
{
    if (this != &other)
    {
        // Cloned before the old element goes, so a clone that throws leaves this iterator as it
        // was.
        ConstantOperandToken* current = other.m_current ? other.m_current->cloneArrayToken() : nullptr;
        delete m_current;
        m_current = current;
        m_array = other.m_array;
        m_position = other.m_position;
        m_row = other.m_row;
        m_col = other.m_col;
    }
    return *this;
}

tArray::const_iterator::~const_iterator()
{
    delete m_current;
}

tArray::const_iterator& tArray::const_iterator::operator++()
{
    if (m_row >= m_array->m_rows)
        return *this;
    // With 2 rows of 3 columns, the step from row 1, column 2 gives column 3 and row 2. The column
    // is not reset after the last row, because that pair is what end() holds and operator==
    // compares.
    if (++m_col >= m_array->m_columns)
    {
        ++m_row;
        if (m_row < m_array->m_rows)
            m_col = 0;
    }
    delete m_current;
    // Cleared before decoding, so that if readElement throws, the destructor does not delete the
    // old element again.
    m_current = nullptr;
    // The previous readElement left m_position on the next element, so nothing has to be skipped.
    if (m_row < m_array->m_rows)
        m_current = readElement(m_array->m_values, m_position);
    return *this;
}

ConstantOperandToken* tArray::at(unsigned row, unsigned col) const
{
    if (row >= m_rows || col >= m_columns)
        return nullptr;
    unsigned position = 0;
    // Row 1, column 2 of a 3-column array is index 5, so five elements are stepped over. The cost
    // grows with the index; a full pass is cheaper with the iterator.
    const size_t index = size_t(row) * m_columns + col;
    for (size_t i = 0; i < index; ++i)
        skipElement(m_values, position);
    return readElement(m_values, position);
}

ConstantOperandToken* tArray::atNoBoundsCheck(unsigned row, unsigned col) const
{
    // A kind byte that holds no element also comes back as null and so becomes #N/A too.
    ConstantOperandToken* element = at(row, col);
    return element ? element : new tErr(kErrNA);
}

void tArray::at(unsigned row, unsigned col, OperandVisitor& visitor) const
{
    // The token lives only for the visit, so a visitor must copy what it wants to keep.
    std::unique_ptr<ConstantOperandToken> element(at(row, col));
    if (element)
        element->accept(visitor);
}

void tArray::acceptAndIterate(OperandVisitor& visitor) const
{
    unsigned position = 0;
    for (size_t i = 0; i < size_t(m_columns) * m_rows; ++i)
        advanceArrayStreamAndVisit(m_values, position, visitor, true, true);
}

tArray* tArray::getRow(unsigned row) const
{
    if (row >= m_rows)
        throw CsException(22545);
    // The row is copied undecoded: the first walk finds where its bytes start, the second where
    // they end.
    unsigned position = 0;
    for (size_t i = 0; i < size_t(row) * m_columns; ++i)
        skipElement(m_values, position);
    const unsigned start = position;
    for (unsigned i = 0; i < m_columns; ++i)
        skipElement(m_values, position);
    std::unique_ptr<tArray> result(new tArray);
    result->m_columns = m_columns;
    result->m_rows = 1;
    result->m_values.assign(m_values.begin() + start, m_values.begin() + position);
    return result.release();
}

tArray* tArray::getCol(unsigned col) const
{
    if (col >= m_columns)
        throw CsException(22545);
    std::unique_ptr<tArray> result(new tArray);
    result->m_columns = 1;
    result->m_rows = m_rows;
    // The elements of a column lie scattered through the run, so the whole run is walked and the
    // matching pieces are joined in row order.
    unsigned position = 0;
    for (unsigned r = 0; r < m_rows; ++r)
        for (unsigned c = 0; c < m_columns; ++c)
        {
            const unsigned start = position;
            skipElement(m_values, position);
            if (c == col)
                result->m_values.insert(result->m_values.end(), m_values.begin() + start, m_values.begin() + position);
        }
    return result.release();
}

namespace {

// Hands each element to the functor operation of its kind.
class TransformingVisitor : public OperandVisitor
{
public:
    explicit TransformingVisitor(tArray::TransformFunctor& functor) : m_functor(functor) {}
    ~TransformingVisitor() override
    {
        // The new array takes encoded copies, so the functor's tokens are freed here, also when
        // building that array throws.
        for (ConstantOperandToken* token : results)
            delete token;
    }

    void visit(const tMissArg& t) override { keep(m_functor(t)); }
    void visit(const tStr& t) override { keep(m_functor(t)); }
    void visit(const tErr& t) override { keep(m_functor(t)); }
    void visit(const tBool& t) override { keep(m_functor(t)); }
    void visit(const tNum& t) override { keep(m_functor(t)); }
    // readElement makes none of the kinds from here on, so they add no result. A kind skipped
    // during a walk would leave too few results for the column count.
    void visit(const tInt&) override {}
    void visit(const tArray&) override {}
    void visit(const tRef&) override {}
    void visit(const tArea&) override {}
    void visit(const tRef3d&) override {}
    void visit(const tArea3d&) override {}
    void visit(const tRefList&) override {}

    std::vector<ConstantOperandToken*> results;

private:
    void keep(ConstantOperandToken* token)
    {
        // Owned while the vector takes it, so a throw from push_back does not lose the token.
        std::unique_ptr<ConstantOperandToken> owned(token);
        results.push_back(owned.get());
        owned.release();
    }

    tArray::TransformFunctor& m_functor;
};

} // namespace

// Results are collected in element order, which keeps the shape. The array constructor then
// applies its own rules: a null from the functor gives 22541, and an array returned for the first
// element becomes the whole result.
tArray* tArray::transformWith(TransformFunctor& functor) const
{
    TransformingVisitor visitor(functor);
    visitor.results.reserve(size_t(m_columns) * m_rows);
    for (const_iterator it = begin(), stop = end(); it != stop; ++it)
    {
        if (*it)
            (*it)->accept(visitor);
        else
        {
            // A kind byte that holds no element counts as an empty one.
            tMissArg empty;
            empty.marks.arrayElement = true;
            visitor.visit(empty);
        }
    }
    return new tArray(visitor.results, m_columns);
}

void tArray::skipElement(ByteSpan bytes, unsigned& position)
{
    // An element takes 9 bytes with its kind byte, or a single byte for an unknown kind. The
    // loading constructor relies on the check made here to keep its walk inside the data.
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
        // The text is dropped; buildString is called for the position it moves.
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
    // The counts are stored less one, so 256 and 65,536 fit their fields. Three columns and 2 rows
    // are written as 2 and 1, which the loading constructor turns back.
    extra.push_back(static_cast<unsigned char>(m_columns - 1));
    EmitValueOntoVector<uint16_t>(extra, static_cast<uint16_t>(m_rows - 1));
    emitArrayByteCode(extra);
}

void tArray::emitArrayByteCode(ByteVector& bytes) const
{
    bytes.insert(bytes.end(), m_values.begin(), m_values.end());
}

namespace {

int ownLink(const ISpreadSheet& sheet)
{
    return sheet.Workbook().LinkTable().FindLinkOrAssert(&sheet, &sheet);
}

} // namespace

tRefList::tRefList(const tRef& cell, const ISpreadSheet& sheet)
{
    // The empty slot comes first: storing a pointer in it cannot throw, so the new token cannot be
    // lost on its way into the vector.
    m_elements.push_back(nullptr);
    m_elements.back() = new tRef3d(static_cast<uint16_t>(ownLink(sheet)), cell.getRow(), cell.rowIsAbsolute(),
                                   cell.getCol(), cell.colIsAbsolute());
}

tRefList::tRefList(const tArea& area, const ISpreadSheet& sheet)
{
    m_elements.push_back(nullptr);
    m_elements.back() = new tArea3d(static_cast<uint16_t>(ownLink(sheet)), area);
}

tRefList::tRefList(const tRef3d& cell)
{
    m_elements.push_back(nullptr);
    m_elements.back() = cell.cloneReferenceToken3d();
}

tRefList::tRefList(const tArea3d& area)
{
    m_elements.push_back(nullptr);
    m_elements.back() = area.cloneReferenceToken3d();
}

tRefList::tRefList(const tRefList& first, const tRefList& second) : ReferenceToken3d(first)
{
    try
    {
        append(first);
        append(second);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the clones made
        // so far are deleted here.
        for (ReferenceToken3d* element : m_elements)
            delete element;
        throw;
    }
}

tRefList::tRefList(const tRefList& other) : ReferenceToken3d(other)
{
    try
    {
        append(other);
    }
    catch (...)
    {
        for (ReferenceToken3d* element : m_elements)
            delete element;
        throw;
    }
}

void tRefList::append(const tRefList& list)
{
    // With the room made beforehand, push_back does not reallocate, so a fresh clone cannot be
    // lost to a failed allocation.
    m_elements.reserve(m_elements.size() + list.m_elements.size());
    for (const ReferenceToken3d* element : list.m_elements)
        m_elements.push_back(element->cloneReferenceToken3d());
}

const ReferenceToken3d& tRefList::at(size_t index) const
{
    if (index >= m_elements.size())
        throw CsException(22545);
    return *m_elements[index];
}

void tRefList::acceptAndIterate(TokenVisitor& visitor) const
{
    for (const ReferenceToken3d* element : m_elements)
        element->accept(visitor);
}

void tRefList::acceptAndIterate(OperandVisitor& visitor) const
{
    for (const ReferenceToken3d* element : m_elements)
        element->accept(visitor);
}

OperandToken* tRefList::unionOp(const OperandToken* other, const ISpreadSheet& sheet) const
{
    RefListUnionVisitor visitor(*this, sheet);
    // The other operand's accept picks the visitor's overload for its kind, and release then hands
    // the result to the caller.
    other->accept(visitor);
    return visitor.release();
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
    // The first reference answers for the whole list, even if later ones have other links; an
    // empty list gives 0.
    return m_elements.empty() ? 0 : LinkFinder::result(*m_elements.front());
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
