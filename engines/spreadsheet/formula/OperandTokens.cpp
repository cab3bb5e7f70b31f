/*
 * Reads, writes and does the cell arithmetic for the operand tokens of a formula: constants,
 * references, areas and their error forms. The stream constructors start behind the id byte and
 * advance the caller's position past the payload; emitByteCode writes the id and then the same
 * fields in the same order. References build on each other: an area holds two tRef corners, a 3D
 * form adds a sheet link, and Iteratable_tArea3d adds a provider that resolves that link to
 * sheets. A reference keeps its relative flags in the column word beside the column number, so
 * code that changes a column has to carry them over.
 */
#include "engines/spreadsheet/formula/OperandTokens.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/ParsingState.h"

#include <algorithm>
#include <cstring>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// Pads array constants: numbers, booleans, errors and missing values each take 9 bytes there, a
// type byte and 8 more.
void emitZeros(ByteVector& bytes, size_t count)
{
    bytes.insert(bytes.end(), count, 0);
}

} // namespace

// Each class needs its own body, because the overload of visit is chosen by the static type of
// *this. Operands that can be values also accept an OperandVisitor; the raw and error forms
// further down accept only a TokenVisitor.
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

#define ZV_OPERAND_TOKEN_MEMORY_DEFINE(T)                                                                          \
    void* T::operator new(std::size_t size) { return OfficeOpenXML::ElementMemory::Allocate(size); }               \
    void T::operator delete(void* block, std::size_t size) noexcept                                                \
    {                                                                                                              \
        OfficeOpenXML::ElementMemory::Release(block, size);                                                        \
    }
ZV_OPERAND_TOKEN_MEMORY_DEFINE(tInt)
ZV_OPERAND_TOKEN_MEMORY_DEFINE(tNum)
ZV_OPERAND_TOKEN_MEMORY_DEFINE(tBool)
ZV_OPERAND_TOKEN_MEMORY_DEFINE(tErr)
ZV_OPERAND_TOKEN_MEMORY_DEFINE(tMissArg)
ZV_OPERAND_TOKEN_MEMORY_DEFINE(tRef)
#undef ZV_OPERAND_TOKEN_MEMORY_DEFINE

tInt::tInt(ByteSpan bytes, unsigned& position) : m_value(ExtractFromStream<uint16_t, 1>(bytes, position)) {}

void tInt::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(0x1E);
    EmitValueOntoVector<uint16_t>(tokens, m_value);
}

tNum::tNum(ByteSpan bytes, unsigned& position) : m_value(ExtractFromStream<double, 1>(bytes, position)) {}

void tNum::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(0x1F);
    EmitValueOntoVector<double>(tokens, m_value);
}

// Array constants use type bytes of their own (0x01 here), not the token ids, so the two emitters
// are not interchangeable.
void tNum::emitArrayByteCode(ByteVector& bytes) const
{
    bytes.push_back(0x01);
    EmitValueOntoVector<double>(bytes, m_value);
}

// Any nonzero byte reads as true and is written back as 1.
tBool::tBool(ByteSpan bytes, unsigned& position)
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

// Copies the text; the overload taking a pointer adopts it instead, and turns null into an empty
// string, so m_text is set in both cases.
tStr::tStr(const CsString& text) : m_text(new CsString(text))
{
    cut();
}

tStr::tStr(CsString* text) : m_text(text ? text : new CsString)
{
    cut();
}

// wideCount selects the layout of an array constant, with a 16-bit character count; a string token
// in a formula has an 8-bit one.
tStr::tStr(ByteSpan bytes, unsigned& position, bool wideCount)
{
    buildString(bytes, position, m_text, wideCount, false);
    cut();
}

// Deep copy, since each token owns its text. No cut is needed because the source was cut when it
// was built.
tStr::tStr(const tStr& other) : ConstantOperandToken(other), marks(other.marks), m_text(new CsString(*other.m_text)) {}

tStr::~tStr() {}

void tStr::cut()
{
    m_text->erase(kMaxLength);
}

// Reads a count, an option byte, optional size fields, the characters and then trailing data that
// is skipped. With skipOnly the text is left alone and only the position moves, which is how
// FormulaRewriter measures a stored string.
void tStr::buildString(ByteSpan bytes, unsigned& position, ChAutoPtr<CsString>& text, bool wideCount,
                       bool skipOnly)
{
    const uint32_t count = wideCount ? ExtractFromStream<uint16_t, 1>(bytes, position).value()
                                     : ExtractFromStream<unsigned char, 1>(bytes, position).value();
    const unsigned char option = ExtractFromStream<unsigned char, 1>(bytes, position);
    size_t trailing = 0;
    // The size fields are read only when there are characters. Option 0x04 gives a 32-bit byte
    // size; 0x08 gives a 16-bit number of 4-byte items, so 3 of them mean 12 trailing bytes.
    if (count > 0)
    {
        if (option & 0x04)
            trailing = ExtractFromStream<uint32_t, 1>(bytes, position);
        else if (option & 0x08)
            trailing = static_cast<size_t>(ExtractFromStream<uint16_t, 1>(bytes, position).value()) * 4;
    }
    const bool wide = (option & 0x01) != 0;
    const size_t characterBytes = wide ? size_t(count) * 2 : size_t(count);
    // Both lengths are checked before a character is read, in skip mode too, as the position then
    // moves over them in one step.
    RequireBytes(bytes, position, characterBytes);
    RequireBytes(bytes, position + characterBytes, trailing);
    if (!skipOnly)
    {
        // The text is built apart and handed over only when complete, so an exception on the way
        // leaves the caller's string unchanged.
        ChAutoPtr<CsString> read(new CsString);
        if (count > 0)
        {
            // The count has to be set before the buffer is filled. Wide characters are stored low
            // byte first, so AC 20 becomes 0x20AC; 8-bit ones are widened with a zero high byte.
            read->setCount(count);
            const unsigned char* p = bytes.data() + position;
            for (uint32_t i = 0; i < count; ++i)
                read->m_pBuffer[i] = wide ? static_cast<unsigned short>(p[2 * i] | (p[2 * i + 1] << 8)) : p[i];
        }
        text = read.releaseValue();
    }
    position += static_cast<unsigned>(characterBytes + trailing);
}

// The count has a single byte here, so longer text throws instead of being written with a wrapped
// count. The option byte 0x01 marks 16-bit characters, whatever width the string was read with.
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

// The 16-bit count lifts the 255 limit of the token form; reading this back needs wideCount set to
// true.
void tStr::emitArrayByteCode(ByteVector& bytes) const
{
    const uint32_t count = m_text->m_ulCount;
    bytes.push_back(0x02);
    EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(count));
    bytes.push_back(0x01);
    EmitValuesOntoVector<unsigned short>(bytes, m_text->m_pBuffer, count);
}

// Must agree with emitByteCode: id, count and option byte, then two bytes per character, so 4
// characters give 11. FormulaRewriter adds these sizes up to find token positions.
int tStr::byteCodeSize() const
{
    return 3 + 2 * static_cast<int>(m_text->m_ulCount);
}

tErr::tErr(ByteSpan bytes, unsigned& position) : m_code(ExtractFromStream<unsigned char, 1>(bytes, position)) {}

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

namespace {

// One table serves both directions: exceptionCode() looks up by cell error code,
// createFromOrThrow() by exception code. A new error value needs a row here to work in either.
struct ErrorPair
{
    int code;
    int exception;
};
const ErrorPair kErrors[] = {{kErrNull, kNullError},   {kErrDiv0, kDiv0Error}, {kErrValue, kValueError},
                             {kErrRef, kRefError},     {kErrName, kNameError}, {kErrNum, kNumError},
                             {kErrNA, kNAError},       {kErrGeneric, kGenericError}};

} // namespace

// Returns normally when the code is not in the table, so callers cannot rely on it to throw.
void tErr::throwError() const
{
    if (const int exception = exceptionCode())
        throw CsException(exception);
}

int tErr::exceptionCode() const
{
    for (const ErrorPair& e : kErrors)
        if (e.code == m_code)
            return e.exception;
    return 0;
}

// Turns an exception that stands for a cell error into a token owned by the caller. Other codes
// are thrown on unchanged, so failures that are not cell errors do not end up as values.
tErr* tErr::createFromOrThrow(int code)
{
    for (const ErrorPair& e : kErrors)
        if (e.exception == code)
            return new tErr(e.code);
    throw CsException(code);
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

// The second word holds the column together with its relative flags and is kept whole, so the
// token is written back as it was read.
tRef::tRef(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 2> words(bytes, position);
    m_row = words[0];
    m_col = words[1];
}

// Absolute parts stay put unless all is set. The sums are made in int so that a result below zero
// or past the last row or column is seen before narrowing: row 10 shifted by -11 gives -1 and
// throws. Nothing is stored until the check has passed, so a failed shift leaves the reference
// unchanged.
void tRef::shiftBy(int rowOffset, int colOffset, bool all)
{
    const int row = m_row + ((all || !rowIsAbsolute()) ? rowOffset : 0);
    const int col = getCol() + ((all || !colIsAbsolute()) ? colOffset : 0);
    if (row < 0 || row > 65535 || col < 0 || col > 255)
        throw CsException(kRefError);
    m_row = static_cast<uint16_t>(row);
    // The flags are taken from the old column word; without them the shifted reference would turn
    // absolute.
    m_col = static_cast<uint16_t>(col | (m_col & (kRowRelative | kColRelative)));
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

// The token type with its class belongs to the area; the corners are always plain 0x24 references.
tArea::tArea(int type, uint16_t topRow, uint16_t topLeftColWord, uint16_t bottomRow, uint16_t bottomRightColWord)
    : m_type(type), m_topLeft(0x24, topRow, topLeftColWord), m_bottomRight(0x24, bottomRow, bottomRightColWord)
{
}

tArea::tArea(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 4> words(bytes, position);
    // The stream holds both rows first and then both column words, so a corner pairs word 0 with
    // 2, or 1 with 3.
    m_topLeft = tRef(0x24, words[0], words[2]);
    m_bottomRight = tRef(0x24, words[1], words[3]);
}

namespace {

// Builds the corner anew with type 0x24. Without keepFlags both parts come out relative, whatever
// the area had.
tRef corner(const tRef& ref, bool keepFlags)
{
    if (keepFlags)
        return tRef(ref.getRow(), ref.rowIsAbsolute(), ref.getCol(), ref.colIsAbsolute());
    return tRef(ref.getRow(), false, ref.getCol(), false);
}

} // namespace

tRef tArea::topLeft(bool keepFlags) const
{
    return corner(m_topLeft, keepFlags);
}

tRef tArea::bottomRight(bool keepFlags) const
{
    return corner(m_bottomRight, keepFlags);
}

// The stored corners need not be in order. Shifting an area from absolute row 5 to relative row 7
// up by 4 leaves rows 5 and 3, so the bounds take the minimum and maximum instead of trusting the
// corner names.
int tArea::topRow() const
{
    return std::min(m_topLeft.getRow(), m_bottomRight.getRow());
}

int tArea::bottomRow() const
{
    return std::max(m_topLeft.getRow(), m_bottomRight.getRow());
}

int tArea::leftCol() const
{
    return std::min(m_topLeft.getCol(), m_bottomRight.getCol());
}

int tArea::rightCol() const
{
    return std::max(m_topLeft.getCol(), m_bottomRight.getCol());
}

// Indexes are zero-based from the upper left cell: in B2:C4, at(2, 1) is C4. The result is an
// absolute reference owned by the caller, while getRow() and getCol() return relative areas.
tRef* tArea::at(int rowIndex, int colIndex) const
{
    if (rowIndex < 0 || rowIndex >= rowSize() || colIndex < 0 || colIndex >= colSize())
        throw CsException(22545);
    return new tRef(static_cast<uint16_t>(topRow() + rowIndex), true, static_cast<uint8_t>(leftCol() + colIndex),
                    true);
}

// All four bounds are inclusive, and the flags play no part.
bool tArea::contains(const tRef& cell) const
{
    return cell.getRow() >= topRow() && cell.getRow() <= bottomRow() && cell.getCol() >= leftCol() &&
           cell.getCol() <= rightCol();
}

// The slice covers the full width of the area. The caller owns it, and an index outside the area
// throws, as in at().
tArea* tArea::getRow(int rowIndex) const
{
    if (rowIndex < 0 || rowIndex >= rowSize())
        throw CsException(22545);
    const uint16_t row = static_cast<uint16_t>(topRow() + rowIndex);
    return new tArea(tRef(row, false, static_cast<uint8_t>(leftCol()), false),
                     tRef(row, false, static_cast<uint8_t>(rightCol()), false));
}

tArea* tArea::getCol(int colIndex) const
{
    if (colIndex < 0 || colIndex >= colSize())
        throw CsException(22545);
    const uint8_t col = static_cast<uint8_t>(leftCol() + colIndex);
    return new tArea(tRef(static_cast<uint16_t>(topRow()), false, col, false),
                     tRef(static_cast<uint16_t>(bottomRow()), false, col, false));
}

// Both corners are shifted as copies and stored only when neither threw, so an area is never left
// half moved. Each corner follows its own flags, which is how an area can grow or shrink when it
// moves.
void tArea::shiftBy(int rowOffset, int colOffset)
{
    tRef topLeft = m_topLeft;
    tRef bottomRight = m_bottomRight;
    topLeft.shiftBy(rowOffset, colOffset, false);
    bottomRight.shiftBy(rowOffset, colOffset, false);
    m_topLeft = topLeft;
    m_bottomRight = bottomRight;
}

// The bounds are copied as plain ints, so the iterator does not need the area afterwards and the
// row after the last one, 65536 on a full column, still fits.
tArea::const_iterator::const_iterator(const tArea& area, bool atEnd)
    : m_top(area.topRow()), m_left(area.leftCol()), m_bottom(area.bottomRow()), m_right(area.rightCol()),
      m_row(atEnd ? m_bottom + 1 : m_top), m_col(atEnd ? m_right + 1 : m_left),
      m_current(static_cast<uint16_t>(m_row), false, static_cast<uint8_t>(m_col), false)
{
}

// Goes along each row before the next: B2:C3 gives B2, C2, B3, C3. After the last cell the column
// is not reset, which leaves row and column just past the area, the same state the atEnd
// constructor sets. Stepping further has no effect.
tArea::const_iterator& tArea::const_iterator::operator++()
{
    if (end())
        return *this;
    if (++m_col > m_right)
    {
        ++m_row;
        if (m_row <= m_bottom)
            m_col = m_left;
    }
    if (!end())
        m_current = tRef(static_cast<uint16_t>(m_row), false, static_cast<uint8_t>(m_col), false);
    return *this;
}

// Writes rows before columns, the order the stream constructor expects.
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

tRef3d::tRef3d(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    const ExtractFromStream<uint16_t, 3> words(bytes, position);
    m_xti = words[0];
    // The corner inside a 3D reference always has type 0x24; the 3D type with its class stays in
    // m_type.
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

tArea3d::tArea3d(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    // The sheet link comes first and moves the position on, so the area must be read after it.
    m_xti = ExtractFromStream<uint16_t, 1>(bytes, position);
    m_area = tArea(0x25, bytes, position);
}

tArea3d::tArea3d(uint16_t xti, uint16_t topRow, bool topRowAbsolute, uint8_t leftCol, bool leftColAbsolute,
                 uint16_t bottomRow, bool bottomRowAbsolute, uint8_t rightCol, bool rightColAbsolute)
    : m_type(0x3B), m_xti(xti),
      m_area(tRef(topRow, topRowAbsolute, leftCol, leftColAbsolute),
             tRef(bottomRow, bottomRowAbsolute, rightCol, rightColAbsolute))
{
}

// The sheet link is taken from the first corner only, so both corners have to name the same
// sheets.
tArea3d::tArea3d(const tRef3d& topLeft, const tRef3d& bottomRight)
    : m_type(0x3B), m_xti(topLeft.getExternalLinkRef()), m_area(topLeft.ref(), bottomRight.ref())
{
}

tRef3d tArea3d::topLeft(bool keepFlags) const
{
    const tRef r = m_area.topLeft(keepFlags);
    return tRef3d(m_xti, r.getRow(), r.rowIsAbsolute(), r.getCol(), r.colIsAbsolute());
}

tRef3d tArea3d::bottomRight(bool keepFlags) const
{
    const tRef r = m_area.bottomRight(keepFlags);
    return tRef3d(m_xti, r.getRow(), r.rowIsAbsolute(), r.getCol(), r.colIsAbsolute());
}

// The 2D area does the range check and the arithmetic; its temporary result is freed here and the
// caller owns only the 3D one.
tRef3d* tArea3d::at(int rowIndex, int colIndex) const
{
    ChAutoPtr<tRef> r(m_area.at(rowIndex, colIndex));
    return new tRef3d(m_xti, r->getRow(), true, r->getCol(), true);
}

tArea3d* tArea3d::getRow(int rowIndex) const
{
    ChAutoPtr<tArea> row(m_area.getRow(rowIndex));
    return new tArea3d(m_xti, *row);
}

tArea3d* tArea3d::getCol(int colIndex) const
{
    ChAutoPtr<tArea> col(m_area.getCol(colIndex));
    return new tArea3d(m_xti, *col);
}

// Compares sheet index ranges rather than link numbers, as different links can lead to the same
// sheet. All sheets of the cell must lie within those of the area: with area sheets 1 to 3, a cell
// on sheet 2 can match, one spanning 3 to 4 cannot. A link that resolves to a negative index gives
// false.
bool Iteratable_tArea3d::contains(const tRef3d& cell) const
{
    int first = 0, last = 0, cellFirst = 0, cellLast = 0;
    TB_CellUtil::CalcSheetIndicesFromLink(m_provider.sheet, getExternalLinkRef(), first, last);
    TB_CellUtil::CalcSheetIndicesFromLink(m_provider.sheet, cell.getExternalLinkRef(), cellFirst, cellLast);
    if (first < 0 || last < 0 || cellFirst < 0 || cellLast < 0)
        return false;
    if (!area().contains(cell.ref()))
        return false;
    return cellFirst >= first && cellFirst <= last && cellLast >= first && cellLast <= last;
}

Iteratable_tArea3d* Iteratable_tArea3d::getRow(int rowIndex) const
{
    // The qualified name calls the base version; a plain getRow would call this method again
    // without end.
    ChAutoPtr<tArea3d> row(tArea3d::getRow(rowIndex));
    return new Iteratable_tArea3d(*row, m_provider);
}

Iteratable_tArea3d* Iteratable_tArea3d::getCol(int colIndex) const
{
    ChAutoPtr<tArea3d> col(tArea3d::getCol(colIndex));
    return new Iteratable_tArea3d(*col, m_provider);
}

// Keeps a pointer to the area, which must therefore outlive the iterator. A link that cannot be
// resolved throws a reference error, for the end iterator as well.
Iteratable_tArea3d::const_iterator::const_iterator(const Iteratable_tArea3d& area, bool atEnd)
    : m_area(&area), m_top(area.area().topRow()), m_left(area.area().leftCol()), m_bottom(area.area().bottomRow()),
      m_right(area.area().rightCol()), m_current(area.getExternalLinkRef(), 0, false, 0, false)
{
    int first = 0;
    TB_CellUtil::CalcSheetIndicesFromLink(area.provider().sheet, area.getExternalLinkRef(), first, m_lastSheet);
    if (first < 0 || m_lastSheet < 0)
        throw CsException(kRefError);
    // The end state returns before build(), because m_sheet is then past the last sheet and there
    // is none to look up.
    if (atEnd)
    {
        m_row = m_bottom + 1;
        m_col = m_right + 1;
        m_sheet = m_lastSheet + 1;
        return;
    }
    m_row = m_top;
    m_col = m_left;
    m_sheet = first;
    build();
}

// The link of the area may span several sheets, so each cell gets the link whose first and last
// sheet are both the current one.
void Iteratable_tArea3d::const_iterator::build()
{
    const CWorkbook& workbook = m_area->provider().sheet.Workbook();
    const ISpreadSheet* sheet = workbook.Sheet(m_sheet);
    const int xti = workbook.LinkTable().FindLinkOrAssert(sheet, sheet);
    m_current = tRef3d(static_cast<uint16_t>(xti), static_cast<uint16_t>(m_row), false, static_cast<uint8_t>(m_col),
                       false);
}

// The column runs fastest, then the row, then the sheet: A1:B1 over sheets 0 and 1 gives A1 and B1
// on sheet 0, then both on sheet 1. Past the last sheet, row and column are set to the values the
// end constructor uses.
Iteratable_tArea3d::const_iterator& Iteratable_tArea3d::const_iterator::operator++()
{
    if (end())
        return *this;
    if (++m_col > m_right)
    {
        m_col = m_left;
        if (++m_row > m_bottom)
        {
            m_row = m_top;
            if (++m_sheet > m_lastSheet)
            {
                m_row = m_bottom + 1;
                m_col = m_right + 1;
                return *this;
            }
        }
    }
    build();
    return *this;
}

void tArea3d::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    const uint16_t words[5] = {m_xti, m_area.getTopLeftRow(), m_area.getBottomRightRow(),
                               m_area.topLeftRef().getColWord(), m_area.bottomRightRef().getColWord()};
    EmitValuesOntoVector<uint16_t>(tokens, words, 5);
}

// The words are kept as read, without splitting off flags or checking ranges, and are written back
// the same way.
tRefN::tRefN(int type, ByteSpan bytes, unsigned& position) : m_type(type)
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

tAreaN::tAreaN(int type, ByteSpan bytes, unsigned& position) : m_type(type)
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

// The payload is carried along as raw bytes, so a token that was read is written back byte for
// byte.
tRefErr::tRefErr(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    CopyFromStream(m_data, sizeof m_data, bytes, position);
}

void tRefErr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

tAreaErr::tAreaErr(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    CopyFromStream(m_data, sizeof m_data, bytes, position);
}

void tAreaErr::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

tRefErr3d::tRefErr3d(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    m_xti = ExtractFromStream<uint16_t, 1>(bytes, position);
    CopyFromStream(m_data, sizeof m_data, bytes, position);
}

void tRefErr3d::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_xti);
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

tAreaErr3d::tAreaErr3d(int type, ByteSpan bytes, unsigned& position) : m_type(type)
{
    m_xti = ExtractFromStream<uint16_t, 1>(bytes, position);
    CopyFromStream(m_data, sizeof m_data, bytes, position);
}

void tAreaErr3d::emitByteCode(ByteVector& tokens, ByteVector&) const
{
    tokens.push_back(static_cast<unsigned char>(m_type));
    EmitValueOntoVector<uint16_t>(tokens, m_xti);
    tokens.insert(tokens.end(), m_data, m_data + sizeof m_data);
}

// Builds the error form of a reference with the same token class and, unless asArea widens a
// single cell, the same size, so the tokens after it do not move. Returns null for other token
// kinds; otherwise the caller owns the result.
FormulaToken* NewReferenceError(const FormulaToken& reference, bool asArea)
{
    // The payload of an error form is unused: zeros, as Excel writes it.
    static const unsigned char kZeros[8] = {};
    unsigned position = 0;
    int type = 0;
    bool area = asArea;
    if (const tRef* ref = dynamic_cast<const tRef*>(&reference))
        type = ref->type();
    else if (const tArea* a = dynamic_cast<const tArea*>(&reference))
    {
        type = a->type();
        area = true;
    }
    else
    {
        const tRef3d* ref3d = dynamic_cast<const tRef3d*>(&reference);
        const tArea3d* area3d = dynamic_cast<const tArea3d*>(&reference);
        if (!ref3d && !area3d)
            return nullptr;
        const uint16_t xti = ref3d ? ref3d->getExternalLinkRef() : area3d->getExternalLinkRef();
        // The bits under 0x60 are the token class, which the error form must share. A 3D cell of
        // type 0x5A gives 0x40, and 0x40 | 0x1C makes 0x5C.
        const int kind = (ref3d ? ref3d->type() : area3d->type()) & 0x60;
        // The link goes first, low byte first, and the rest is zero. The cell form reads 6 of
        // these bytes, the area form all 10, so the error still names its sheet.
        const unsigned char bytes[10] = {static_cast<unsigned char>(xti & 0xFF), static_cast<unsigned char>(xti >> 8)};
        if (area3d || asArea)
            return new tAreaErr3d(kind | 0x1D, ByteSpan(bytes, 10), position);
        return new tRefErr3d(kind | 0x1C, ByteSpan(bytes, 6), position);
    }
    // For example, type 0x44 keeps 0x40 and becomes 0x4A as a cell or 0x4B as an area.
    const int kind = type & 0x60;
    if (area)
        return new tAreaErr(kind | 0x0B, ByteSpan(kZeros, 8), position);
    return new tRefErr(kind | 0x0A, ByteSpan(kZeros, 4), position);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
