/*
 * Writes a parsed formula back as text by visiting its tokens in postfix order. The operands'
 * texts lie end to end in one buffer, and a list beside it notes where each one starts and whether
 * parentheses go around it. A value or reference token adds an operand at the end; an operator or
 * function token merges the last operands into one, either in place or by building the new text in
 * a scratch buffer and swapping it in. When the tokens have been visited, getResult gives the text
 * of the first operand. The free functions above the visitor write cell references and sheet
 * names, and the visitor uses most of them for its reference tokens.
 */
#include "engines/spreadsheet/formula/FormulaStringifier.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "engines/spreadsheet/formula/FunctionInfo.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/OperandVisitors.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace ORX {
namespace TB_Engine {

namespace {

void appendWorkbookString(CsString& text, const FormulaInfoProvider& provider, int id)
{
    // With no string provider the text is left as it was, so an operator written through here can
    // add nothing; callers have to cope with a piece of length 0.
    const IWorkbookStrings* strings = provider.sheet.Workbook().StringProvider();
    if (strings)
        strings->AppendWorkbookString(id, text);
}

// A string constant between double quotes, inner quotes doubled so that the
// text reads back to the same string.
void appendQuoted(CsString& text, const CsString& value)
{
    text.append(static_cast<unsigned short>('"'));
    for (uint32_t i = 0; i < value.m_ulCount; ++i)
    {
        // The value a"b comes out as "a""b".
        if (value.m_pBuffer[i] == '"')
            text.append(static_cast<unsigned short>('"'));
        text.append(value.m_pBuffer[i]);
    }
    text.append(static_cast<unsigned short>('"'));
}

// Cuts text back to n units and zeroes the units it held beyond, so that
// the buffer reads as a fresh one would.
void cutBack(CsString& text, uint32_t n)
{
    // Only ever shortens. An empty text always returns here, so its buffer is never touched.
    if (n >= text.m_ulCount)
        return;
    // The fill comes before the new count is set, because the old count marks where the stale
    // units end.
    std::fill(text.m_pBuffer + n, text.m_pBuffer + text.m_ulCount, static_cast<unsigned short>(0));
    text.m_ulCount = n;
}

// An array constant as text: "{", a blank, elements by row.
class CreateFlattenedArrayString : public FormulaEvaluation::OperandVisitor
{
public:
    CreateFlattenedArrayString(const FormulaEvaluation::tArray& array, const FormulaInfoProvider& provider)
        : m_provider(provider), m_columns(array.columns())
    {
        // The brace has to be in the text before the iteration starts, as the elements append
        // behind it.
        m_text.append(static_cast<unsigned short>('{'));
        // The elements call back into the visit methods while the constructor is still running.
        // That works because the members below have their initial values before the body starts,
        // and the calls reach this class's own overrides.
        array.acceptAndIterate(*this);
    }
    void visit(const FormulaEvaluation::tMissArg& t) override { element(t); }
    void visit(const FormulaEvaluation::tStr& t) override
    {
        // A string goes around element() because it needs its quotes doubled, but it must still
        // pass through separate() to be counted in its row.
        separate();
        appendQuoted(m_text, t.text());
    }
    void visit(const FormulaEvaluation::tErr& t) override { element(t); }
    void visit(const FormulaEvaluation::tBool& t) override { element(t); }
    void visit(const FormulaEvaluation::tInt& t) override { element(t); }
    void visit(const FormulaEvaluation::tNum& t) override { element(t); }
    // Nested arrays and references write nothing and do not call separate(), so they leave no
    // separator and do not advance the count of the row.
    void visit(const FormulaEvaluation::tArray&) override {}
    void visit(const FormulaEvaluation::tRef&) override {}
    void visit(const FormulaEvaluation::tArea&) override {}
    void visit(const FormulaEvaluation::tRef3d&) override {}
    void visit(const FormulaEvaluation::tArea3d&) override {}
    void visit(const FormulaEvaluation::tRefList&) override {}

    CsString* finalize()
    {
        // The brace goes into m_text itself, so a second call would add a second one. The caller
        // owns the string returned.
        m_text.append(static_cast<unsigned short>('}'));
        return new CsString(m_text);
    }

private:
    void separate()
    {
        // Called before each element that has text. With two columns the values 1, 2, 3, 4 give "{
        // 1,2;3,4}": a blank before 1, a comma while m_inRow is 1, then a semicolon once m_inRow
        // has reached 2, which starts the count again at 1.
        if (m_first)
        {
            m_text.append(static_cast<unsigned short>(' '));
            m_first = false;
            m_inRow = 1;
        }
        else if (m_inRow >= m_columns)
        {
            m_text.append(static_cast<unsigned short>(';'));
            m_inRow = 1;
        }
        else
        {
            // Where the comma marks decimals it cannot also part the columns, so a slash stands
            // there instead.
            m_text.append(static_cast<unsigned short>(DecimalSeparator() == ',' ? '/' : ','));
            ++m_inRow;
        }
    }
    void element(const FormulaEvaluation::OperandToken& t)
    {
        separate();
        // A new visitor for each element, so that s.text() holds this element alone and not those
        // before it.
        FormulaEvaluation::StringifyOperandToken s(m_provider, false, false);
        t.accept(s);
        m_text.append(s.text());
    }

    const FormulaInfoProvider& m_provider;
    CsString m_text;
    // Width of a row; once m_inRow reaches it, the next separator is a semicolon.
    unsigned m_columns;
    // Elements written so far in the current row; 0 only until the first one is written.
    unsigned m_inRow = 0;
    bool m_first = true;
};

} // namespace

// ---- A1 text

namespace {

// The letters of a column (one or two) at `to`; returns their end.
template <class Unit>
Unit* columnLetters(Unit* to, int column)
{
    // Columns count from 0. 0 gives A, 25 gives Z, 26 gives AA (26 / 26 - 1 is 0, 26 % 26 is 0)
    // and 255 gives IV. Two letters reach as far as 701, ZZ; the caller must keep the column
    // within 0 to 701, since nothing is checked here.
    if (column < 26)
        *to++ = static_cast<Unit>('A' + column);
    else
    {
        *to++ = static_cast<Unit>('A' + column / 26 - 1);
        *to++ = static_cast<Unit>('A' + column % 26);
    }
    return to;
}

} // namespace

void WriteCellColumnString(CsString& text, int column, bool absolute)
{
    if (absolute)
        text.append(static_cast<unsigned short>('$'));
    // Two units are the most columnLetters writes, and it adds no terminator, so the length comes
    // from the end it returns.
    unsigned short letters[2];
    text.append(letters, static_cast<uint32_t>(columnLetters(letters, column) - letters));
}

void WriteCellRowString(CsString& text, int row, bool absolute)
{
    if (absolute)
        text.append(static_cast<unsigned short>('$'));
    // Rows count from 0 in the tokens and from 1 in the text: row 0 is written as 1.
    IPhoneFormattingProxy().FormatSimpleNumber(row + 1, text);
}

void WriteCellRef(CsString& text, int row, bool rowAbsolute, int column, bool columnAbsolute)
{
    // Gathered in ASCII and added in one piece, where the row number's text
    // is plain ASCII.
    char ascii[4 + kAsciiNumberRoom];
    // The 4 in the buffer's size is for two dollar signs and two column letters; the rest is for
    // the number. Row 4 and column 27, both absolute, give $AB$5.
    char* at = ascii;
    if (columnAbsolute)
        *at++ = '$';
    at = columnLetters(at, column);
    if (rowAbsolute)
        *at++ = '$';
    // A null end means the row number has no plain ASCII form here, and the slower way below is
    // taken.
    if (const char* end = AppendNumAscii(at, row + 1))
    {
        text.append(ascii, static_cast<uint32_t>(end - ascii));
        return;
    }
    // Nothing has been added to the text yet at this point, so the whole reference is written from
    // its start, column first.
    WriteCellColumnString(text, column, columnAbsolute);
    WriteCellRowString(text, row, rowAbsolute);
}

// Writes a relative reference without a terminator and returns its end. The caller provides room
// for two letters and the digits.
char* WriteCellRefAscii(char* to, int row, int column)
{
    char digits[kAsciiNumberRoom];
    // The row as FormatSimpleNumber writes it.
    const char* end = AppendNumAscii(digits, row + 1);
    // The digits are made in their own buffer first, so on null nothing has been written at `to`
    // and the caller can fall back to another way.
    if (!end)
        return nullptr;
    to = columnLetters(to, column);
    const size_t count = static_cast<size_t>(end - digits);
    std::memcpy(to, digits, count);
    return to + count;
}

void WriteCellRefPair(CsString& text, int firstRow, bool firstRowAbsolute, int firstColumn, bool firstColumnAbsolute,
                      int lastRow, bool lastRowAbsolute, int lastColumn, bool lastColumnAbsolute, bool fullForm)
{
    // Rows 0 to 65535 are the full height of a sheet, so columns 1 to 3 over all of them read B:D,
    // or B1:D65536 when fullForm is set. This test comes before the one for full rows, so a block
    // covering the entire sheet reads A:IV. The short form has no place for the rows' dollar signs
    // and drops them.
    if (!fullForm && firstRow == 0 && lastRow == 65535)
    {
        WriteCellColumnString(text, firstColumn, firstColumnAbsolute);
        text.append(static_cast<unsigned short>(':'));
        WriteCellColumnString(text, lastColumn, lastColumnAbsolute);
    }
    else if (!fullForm && firstColumn == 0 && lastColumn == 255)
    {
        // Columns 0 to 255 are the full width: rows 2 to 4 over all of them read 3:5, and the
        // columns' dollar signs are dropped.
        WriteCellRowString(text, firstRow, firstRowAbsolute);
        text.append(static_cast<unsigned short>(':'));
        WriteCellRowString(text, lastRow, lastRowAbsolute);
    }
    else
    {
        WriteCellRef(text, firstRow, firstRowAbsolute, firstColumn, firstColumnAbsolute);
        text.append(static_cast<unsigned short>(':'));
        WriteCellRef(text, lastRow, lastRowAbsolute, lastColumn, lastColumnAbsolute);
    }
}

TCellRef ReadCellRef(const CsString& text)
{
    const TToken::TCellRefWithFlags ref = CXlFormulaTokenizer::GetCellRefToken(text);
    // A reference with only one part read is not handed on: if either part is negative both become
    // -1, so a caller may test either one.
    if (ref.row < 0 || ref.col < 0)
        return TCellRef(-1, -1);
    return TCellRef(ref.row, ref.col);
}

// Appends the sheet part of a 3-D reference up to and including the "!" and returns true, after
// which the caller adds the cells. On false the text already holds the complete error text in its
// place, and the caller must add no cells behind it.
bool AppendSheetName(CsString& text, int link, const FormulaInfoProvider& provider, bool bookNumbers)
{
    const ISpreadSheet& sheet = provider.sheet;
    const BookLinkTable& links = sheet.Workbook().LinkTable();
    // An invalid link does not enter this branch; it goes on to the check of the book's own sheets
    // below.
    if (links.IsValid(link) && !links.IsInternalToBook(link))
    {
        // Another workbook's sheet: '[book]Sheet'!, #REF! where the link
        // names none.
        CsString name;
        if (!links.ExternalSheetText(link, name, bookNumbers))
        {
            appendWorkbookString(text, provider, 7);
            return false;
        }
        // The book's brackets need no quotes; the sheet after them is
        // quoted by the rule of the book's own sheets.
        uint32_t sheetStart = name.m_ulCount;
        // Walks back to just behind the last "]". For [Book1]My Sheet it stops at 7 and leaves "My
        // Sheet" as the sheet part; without a bracket it reaches 0 and the whole name is the sheet
        // part.
        while (sheetStart > 0 && name.m_pBuffer[sheetStart - 1] != ']')
            --sheetStart;
        CsString sheetPart;
        sheetPart.append(name.m_pBuffer + sheetStart, name.m_ulCount - sheetStart);
        // If either test asks for quotes they go around book and sheet together. The first test
        // sees the full name, the second the sheet alone, so a sheet name that needs quotes by
        // itself still gets them behind a book.
        std::unique_ptr<CsString> escaped(CXlFormulaTokenizer::EscapeSheetNameForFormula(
            name, CXlFormulaTokenizer::DoesSheetNameRequireEscaping(name) ||
                      CXlFormulaTokenizer::SheetNameNeedsQuotes(sheetPart)));
        text.append(*escaped);
        text.append(static_cast<unsigned short>('!'));
        return true;
    }
    // This must come before the indices are worked out, because the sheets they lead to are
    // dereferenced below without a further check.
    if (!TB_CellUtil::LinkReferencesValidSheets(link, sheet))
    {
        appendWorkbookString(text, provider, 7);
        return false;
    }
    int first = 0, last = 0;
    TB_CellUtil::CalcSheetIndicesFromLink(sheet, link, first, last);
    const CWorkbook& workbook = sheet.Workbook();
    const CsString& firstName = workbook.Sheet(first)->Name();
    const CsString& lastName = workbook.Sheet(last)->Name();
    // One sheet is written by itself, quoted if it needs it. Two sheets are written separately
    // only when neither needs quotes, as in Sheet1:Sheet3!; as soon as one does, the other branch
    // quotes them together, as in 'My Data:Sheet3'!.
    if (first == last || (!CXlFormulaTokenizer::SheetNameNeedsQuotes(firstName) &&
                          !CXlFormulaTokenizer::SheetNameNeedsQuotes(lastName)))
    {
        for (const CsString* name : {&firstName, &lastName})
        {
            std::unique_ptr<CsString> escaped(CXlFormulaTokenizer::EscapeSheetNameForFormula(
                *name, CXlFormulaTokenizer::SheetNameNeedsQuotes(*name)));
            text.append(*escaped);
            // Without this break a single sheet would be written twice with a colon between.
            if (first == last)
                break;
            if (name == &firstName)
                text.append(static_cast<unsigned short>(':'));
        }
    }
    else
    {
        // A span of sheets is quoted as one: 'First:Last'!.
        CsString span(firstName);
        span.append(static_cast<unsigned short>(':'));
        span.append(lastName);
        std::unique_ptr<CsString> escaped(CXlFormulaTokenizer::EscapeSheetNameForFormula(span, true));
        text.append(*escaped);
    }
    text.append(static_cast<unsigned short>('!'));
    return true;
}

namespace FormulaEvaluation {

// With buffers from the caller, the text and operand storage live there and must outlive the
// visitor; two visitors must not use the same buffers at once, as each clears them and writes into
// them. Without buffers the visitor's own are used, and book numbers are off.
FormulaStringifierVisitor::FormulaStringifierVisitor(const FormulaInfoProvider& provider, StringifierBuffers* buffers)
    : m_provider(provider), m_operands(buffers ? buffers->operands : m_own.operands),
      m_text(buffers ? buffers->text : m_own.text), m_scratch(buffers ? buffers->scratch : m_own.scratch),
      m_bookNumbers(buffers && buffers->bookNumbers)
{
    // Drops what an earlier formula left in the caller's buffers. Clearing the vector keeps its
    // capacity for the next formula.
    m_operands.clear();
    cutBack(m_text, 0);
    cutBack(m_scratch, 0);
}

FormulaStringifierVisitor::~FormulaStringifierVisitor() {}

CsString& FormulaStringifierVisitor::push()
{
    // The new operand starts at the present end of the text and has no length yet. Whatever is
    // appended to the returned text until the next push belongs to it, so callers append to it at
    // once.
    m_operands.push_back(Operand{m_text.m_ulCount, false});
    return m_text;
}

void FormulaStringifierVisitor::appendWrapped(CsString& text, size_t i) const
{
    const Operand& operand = m_operands[i];
    // No operand stores its end: it is the start of the next one, or the end of the text for the
    // last. With "A1B1" and starts 0 and 2, operand 0 is units 0 and 1. The operands must
    // therefore stay adjacent and in order.
    const uint32_t end = i + 1 < m_operands.size() ? m_operands[i + 1].start : m_text.m_ulCount;
    if (operand.parenthesise)
        text.append(static_cast<unsigned short>('('));
    // The target must not be m_text itself, since appending could move the buffer being read. The
    // callers here pass the scratch text.
    if (end > operand.start)
        text.append(m_text.m_pBuffer + operand.start, end - operand.start);
    if (operand.parenthesise)
        text.append(static_cast<unsigned short>(')'));
}

void FormulaStringifierVisitor::replaceTop(size_t first)
{
    // Puts the scratch text in place of the operands from `first` on, so it has to be complete
    // before the call, which cuts their text away. When `first` equals the count there is nothing
    // to replace and the scratch becomes a new operand, as for a function without arguments.
    if (first < m_operands.size())
    {
        cutBack(m_text, m_operands[first].start);
        m_operands.resize(first);
    }
    // The new operand starts without the parentheses flag; any pairs its parts needed are already
    // written out in the scratch.
    push().append(m_scratch);
}

const CsString& FormulaStringifierVisitor::getResult()
{
    // The reference returned points into m_text or m_scratch, so it holds only until the next
    // token is visited or the buffers are used again.
    if (m_operands.empty())
        throw CsException(22541);
    // One operand without parentheses is the whole text as it stands.
    if (m_operands.size() == 1 && !m_operands[0].parenthesise && m_operands[0].start == 0)
        return m_text;
    // Parentheses around the whole formula exist only as a flag until here; for (A1) they are
    // written now.
    cutBack(m_scratch, 0);
    appendWrapped(m_scratch, 0);
    return m_scratch;
}

void FormulaStringifierVisitor::appendString(CsString& text, int id) const
{
    appendWorkbookString(text, m_provider, id);
}

void FormulaStringifierVisitor::binary(int operatorString)
{
    // Too few operands means the tokens do not form a whole expression; nothing has been changed
    // when this throws.
    if (m_operands.size() < 2)
        throw CsException(22541);
    const size_t left = m_operands.size() - 2;
    if (!m_operands[left].parenthesise)
    {
        // The left operand's text stays where it is and becomes the
        // result's start; the right operand's text (the last) moves up to
        // make room for the operator before it (and its parentheses around
        // it). A chain of operators (A1+B1+C1+...) thus costs its length
        // once instead of once per operator.
        const Operand right = m_operands[left + 1];
        // Starting from "A1B1" with a plus sign, right.start is 2, shift 1 and count 5: B1 moves
        // to 3, the sign goes to 2, giving A1+B1. With parentheses on the right, shift is 2 and
        // count 7: "(" lands at 3, B1 at 4 and ")" at 6.
        cutBack(m_scratch, 0);
        appendString(m_scratch, operatorString);
        const uint32_t op = m_scratch.m_ulCount;
        const uint32_t end = m_text.m_ulCount;
        const uint32_t shift = op + (right.parenthesise ? 1 : 0);
        // Summed in 64 bits so that a length beyond 32 bits is caught by the test below instead of
        // wrapping to a small count.
        const uint64_t count = uint64_t(end) + shift + (right.parenthesise ? 1 : 0);
        if (count >= 0xFFFFFFFFu)
            throw std::bad_alloc();
        m_text.setCount(static_cast<uint32_t>(count));
        // The pointer is taken after setCount, since making room can move the buffer.
        unsigned short* text = m_text.m_pBuffer;
        // memmove, because the old and new places overlap when the right operand is longer than
        // the shift. It must run before the operator is copied over the start of the old place.
        std::memmove(text + right.start + shift, text + right.start, (end - right.start) * sizeof(unsigned short));
        // The operator's text can be empty when the workbook has no string provider; then there is
        // nothing to copy.
        if (op)
            std::memcpy(text + right.start, m_scratch.m_pBuffer, op * sizeof(unsigned short));
        if (right.parenthesise)
        {
            text[right.start + op] = '(';
            text[count - 1] = ')';
        }
        // The left entry now describes the merged operand: its start has not moved and it has no
        // parentheses, so only the right entry goes.
        m_operands.pop_back();
        return;
    }
    // A left operand in parentheses needs a "(" before its own text, which would move both
    // operands, so the result is built in the scratch and swapped in.
    cutBack(m_scratch, 0);
    appendWrapped(m_scratch, left);
    appendString(m_scratch, operatorString);
    appendWrapped(m_scratch, left + 1);
    replaceTop(left);
}

void FormulaStringifierVisitor::prefix(int operatorString)
{
    if (m_operands.empty())
        throw CsException(22541);
    // The sign goes before the operand, so its text cannot stay where it is; a flagged operand
    // comes out as -(A1+B1).
    const size_t operand = m_operands.size() - 1;
    cutBack(m_scratch, 0);
    appendString(m_scratch, operatorString);
    appendWrapped(m_scratch, operand);
    replaceTop(operand);
}

void FormulaStringifierVisitor::function(int excelCode, int argCount)
{
    // Tested before the cast to size_t, which would turn -1 into a huge count and give the other
    // error code.
    if (argCount < 0)
        throw CsException(22540);
    if (static_cast<size_t>(argCount) > m_operands.size())
        throw CsException(22541);
    const size_t first = m_operands.size() - static_cast<size_t>(argCount);
    size_t firstArgument = first;
    cutBack(m_scratch, 0);
    // For code 255 argCount includes the name, so a count of 3 stands for a name and two
    // arguments.
    if (excelCode == 255)
    {
        // A function of an add-in or a macro: its name (an extern name or a
        // defined name) comes as the first operand.
        if (argCount < 1)
            throw CsException(22541);
        appendWrapped(m_scratch, first);
        ++firstArgument;
    }
    else
    {
        const IWorkbookStrings* strings = m_provider.sheet.Workbook().StringProvider();
        // The workbook's strings are asked first and the built-in name is only the fallback; a
        // code that neither knows ends the walk with 22540.
        std::unique_ptr<CsString> name(strings ? convertExcelCodeToString(excelCode, *strings) : nullptr);
        if (name)
            m_scratch.append(*name);
        else if (const char* builtIn = BuiltInFunctionName(excelCode))
            m_scratch.append(builtIn);
        else
            throw CsException(22540);
    }
    m_scratch.append(static_cast<unsigned short>('('));
    // A missing argument is an operand without text and still gets its separator, so IF(A1,,2)
    // keeps its empty second place.
    for (size_t i = firstArgument; i < m_operands.size(); ++i)
    {
        if (i > firstArgument)
            m_scratch.append(ListSeparator());
        appendWrapped(m_scratch, i);
    }
    m_scratch.append(static_cast<unsigned short>(')'));
    // Counted from `first`, not firstArgument, so that the name operand of code 255 is replaced
    // along with the arguments.
    replaceTop(first);
}

// ID is the number of the workbook string that holds the operator's text. The range, intersection
// and list operators join their operands in the same way as the arithmetic ones.
#define ZV_BINARY_TEXT(T, ID)                                                                                          \
    void FormulaStringifierVisitor::visit(const T&) { binary(ID); }
ZV_BINARY_TEXT(tAdd, 22)
ZV_BINARY_TEXT(tSub, 24)
ZV_BINARY_TEXT(tMul, 26)
ZV_BINARY_TEXT(tDiv, 27)
ZV_BINARY_TEXT(tPower, 28)
ZV_BINARY_TEXT(tConcat, 38)
ZV_BINARY_TEXT(tLT, 29)
ZV_BINARY_TEXT(tLE, 30)
ZV_BINARY_TEXT(tEQ, 31)
ZV_BINARY_TEXT(tGE, 32)
ZV_BINARY_TEXT(tGT, 33)
ZV_BINARY_TEXT(tNE, 34)
ZV_BINARY_TEXT(tIsect, 36)
ZV_BINARY_TEXT(tList, 39)
ZV_BINARY_TEXT(tRange, 35)
#undef ZV_BINARY_TEXT

void FormulaStringifierVisitor::visit(const tUminus&)
{
    prefix(25);
}

void FormulaStringifierVisitor::visit(const tUplus&)
{
    prefix(23);
}

void FormulaStringifierVisitor::visit(const tPercent&)
{
    if (m_operands.empty())
        throw CsException(22541);
    const size_t operand = m_operands.size() - 1;
    // With parentheses the sign has to follow the ")", which is not in the text yet, so (A1+B1)%
    // is built in the scratch below.
    if (!m_operands[operand].parenthesise)
    {
        // The operand's text ends the text: the sign follows it there.
        appendString(m_text, 37);
        return;
    }
    cutBack(m_scratch, 0);
    appendWrapped(m_scratch, operand);
    appendString(m_scratch, 37);
    replaceTop(operand);
}

void FormulaStringifierVisitor::visit(const tParen&)
{
    if (m_operands.empty())
        throw CsException(22541);
    // Parentheses come only from these tokens, never from operator precedence. For (A1+B1)*C1 the
    // flag is set on the merged sum, and the multiplication then writes the pair. Two such tokens
    // in a row set the same flag, so one pair is written.
    m_operands.back().parenthesise = true;
}

void FormulaStringifierVisitor::visit(const tFunc& token)
{
    function(token.code(), token.argCount());
}

void FormulaStringifierVisitor::visit(const tFuncVar& token)
{
    function(token.code(), token.argCount());
}

void FormulaStringifierVisitor::visit(const tAttrSum&)
{
    // The same function code and single argument the evaluator uses for this token.
    function(4, 1);
}

// An extern name: an add-in function's name, or another workbook's name
// after its book ("[book]!Name"); one the link table lacks reads #REF!.
void FormulaStringifierVisitor::visit(const tNameX& token)
{
    // The name is fetched into a string of its own, so a failed lookup leaves no partial name in
    // front of the error text.
    CsString name;
    if (m_provider.sheet.Workbook().LinkTable().ExternalNameText(token.xti(), token.index(), name, m_bookNumbers))
        push().append(name);
    else
        appendString(push(), 7);
}

void FormulaStringifierVisitor::visit(const tName& token)
{
    std::unique_ptr<CsString> name(m_provider.sheet.Workbook().NameTable().getDisplayText(token.index()));
    push().append(*name);
}

// The same visitor and flags as for array elements, so a value reads the same by itself and inside
// braces.
#define ZV_VALUE_TEXT(T)                                                                                               \
    void FormulaStringifierVisitor::visit(const T& token)                                                              \
    {                                                                                                                  \
        StringifyOperandToken s(m_provider, false, false);                                                             \
        token.accept(static_cast<OperandVisitor&>(s));                                                                 \
        push().append(s.text());                                                                                       \
    }
ZV_VALUE_TEXT(tNum)
ZV_VALUE_TEXT(tInt)
ZV_VALUE_TEXT(tBool)
ZV_VALUE_TEXT(tErr)
#undef ZV_VALUE_TEXT

void FormulaStringifierVisitor::visit(const tStr& token)
{
    appendQuoted(push(), token.text());
}

void FormulaStringifierVisitor::visit(const tMissArg&)
{
    // An operand with no text must still be counted, or the function around it would take one
    // operand too many from before its own.
    push();
}

void FormulaStringifierVisitor::visit(const tArray& token)
{
    CreateFlattenedArrayString flat(token, m_provider);
    std::unique_ptr<CsString> text(flat.finalize());
    push().append(*text);
}

void FormulaStringifierVisitor::visit(const tRef& token)
{
    WriteCellRef(push(), token.getRow(), token.rowIsAbsolute(), token.getCol(), token.colIsAbsolute());
}

void FormulaStringifierVisitor::visit(const tArea& token)
{
    // The short form is allowed here, so whole columns and rows read as B:D and 3:5.
    WriteCellRefPair(push(), token.getTopLeftRow(), token.topLeftRowIsAbsolute(), token.getTopLeftCol(),
                     token.topLeftColIsAbsolute(), token.getBottomRightRow(), token.bottomRightRowIsAbsolute(),
                     token.getBottomRightCol(), token.bottomRightColIsAbsolute(), false);
}

// A reference into a sheet that is gone (removed, or a link that names none)
// is written #REF! as a whole, as LibreOffice writes it: "#REF!A1" names no
// sheet and reads back as an unknown name (#NAME?) in LibreOffice.
void FormulaStringifierVisitor::visit(const tRef3d& token)
{
    // The operand is opened before the sheet name is tried, so it exists, holding the error text,
    // even when no cells follow.
    CsString& text = push();
    if (AppendSheetName(text, token.getExternalLinkRef(), m_provider, m_bookNumbers))
        WriteCellRef(text, token.getRow(), token.rowIsAbsolute(), token.getCol(), token.colIsAbsolute());
}

void FormulaStringifierVisitor::visit(const tArea3d& token)
{
    CsString& text = push();
    if (AppendSheetName(text, token.getExternalLinkRef(), m_provider, m_bookNumbers))
        WriteCellRefPair(text, token.getTopLeftRow(), token.topLeftRowIsAbsolute(), token.getTopLeftCol(),
                     token.topLeftColIsAbsolute(), token.getBottomRightRow(), token.bottomRightRowIsAbsolute(),
                     token.getBottomRightCol(), token.bottomRightColIsAbsolute(), false);
}

void FormulaStringifierVisitor::visit(const tRefErr&)
{
    appendString(push(), 7);
}

void FormulaStringifierVisitor::visit(const tAreaErr&)
{
    appendString(push(), 7);
}

void FormulaStringifierVisitor::visit(const tRefErr3d& token)
{
    CsString& text = push();
    // With the sheet still there this reads Sheet1!#REF!; with the sheet gone AppendSheetName has
    // already written the error text, and a second one must not follow.
    if (AppendSheetName(text, token.xti(), m_provider, m_bookNumbers))
        appendString(text, 7);
}

void FormulaStringifierVisitor::visit(const tAreaErr3d& token)
{
    CsString& text = push();
    if (AppendSheetName(text, token.xti(), m_provider, m_bookNumbers))
        appendString(text, 7);
}

// These tokens add neither text nor an operand, so the operators after them find the same operands
// as if the tokens were not there.
#define ZV_NO_TEXT(T)                                                                                                  \
    void FormulaStringifierVisitor::visit(const T&) {}
ZV_NO_TEXT(tRefList)
ZV_NO_TEXT(tMemArea)
ZV_NO_TEXT(tMemErr)
ZV_NO_TEXT(tMemFunc)
ZV_NO_TEXT(tAttrVolatile)
ZV_NO_TEXT(tAttrIf)
ZV_NO_TEXT(tAttrChoose)
ZV_NO_TEXT(tAttrSkip)
ZV_NO_TEXT(tAttrAssign)
ZV_NO_TEXT(tAttrSpace)
ZV_NO_TEXT(tAttrSpaceVolatile)
#undef ZV_NO_TEXT

#define ZV_NO_TEXT_FORM(T)                                                                                             \
    void FormulaStringifierVisitor::visit(const T&) { throw CsException(22540); }
ZV_NO_TEXT_FORM(tTbl)
ZV_NO_TEXT_FORM(tExp)
ZV_NO_TEXT_FORM(tExtended)
ZV_NO_TEXT_FORM(tMemNoMem)
ZV_NO_TEXT_FORM(tMemNoMemN)
ZV_NO_TEXT_FORM(tMemAreaN)
ZV_NO_TEXT_FORM(tAreaN)
ZV_NO_TEXT_FORM(tRefN)
ZV_NO_TEXT_FORM(tFuncCE)
#undef ZV_NO_TEXT_FORM

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
