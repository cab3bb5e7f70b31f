/*
 * Turns formula text into tokens, one per call of GetToken, looking up sheets, defined names,
 * outside links, functions and strings in the workbook of the bound sheet. ConstructL must bind
 * the sheet first and SetFormula must then supply a text; GetToken moves a Lex cursor along that
 * text until it returns EEnd, or EError for text it cannot read. Most tokens come straight from
 * the text, but a quoted span of sheets is read at once and handed out over three calls through
 * the pending members. Array constants are kept in a list here, and their tokens carry an index
 * into it.
 */
#include "engines/spreadsheet/formula/FormulaTokenizer.h"

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace ORX {
namespace TB_Engine {

namespace {

// The workbook's sheet the text names, case folded; null for none. A sheet
// whose name has the text's accents wins over one that matches only
// without them ("Resume" beside "Résumé").
ISpreadSheet* sheetNamed(const CWorkbook& workbook, const unsigned short* text, uint32_t count)
{
    CWorkbook& book = const_cast<CWorkbook&>(workbook);
    // Half of a span can be empty, as in 'Jan:'!A1, and such a half names no sheet.
    if (!count)
        return nullptr;
    for (const bool accents : {true, false})
        for (int i = 0; i < book.SheetCount(); ++i)
        {
            const CsString& name = book.Sheet(i)->Name();
            if (accents ? EqualIgnoringCase(text, count, name.m_pBuffer, name.m_ulCount)
                        : CompareStringsFolded(text, count, name.m_pBuffer, name.m_ulCount) == 0)
                return book.Sheet(i);
        }
    return nullptr;
}

// Counted after doubled quotes have been reduced to one, both for string tokens and for strings
// inside array constants.
const unsigned kMaxStringLiteral = 255;

bool isOperator(unsigned short c)
{
    for (unsigned short op : CXlFormulaTokenizer::m_single_char_token)
        if (op == c)
            return true;
    return false;
}

// Ends identifiers and exponents: a blank, a double quote or an operator.
bool endsRun(unsigned short c)
{
    return c == 32 || c == '"' || isOperator(c);
}

// Gives A as 0 and Z as 25 in either case; the result means something only for a character
// isLetter accepts.
int letterValue(unsigned short c)
{
    return ToUpper(c) - 'A';
}

bool isLetter(unsigned short c)
{
    const unsigned short u = ToUpper(c);
    return u >= 'A' && u <= 'Z';
}

bool isAsciiDigit(unsigned short c)
{
    return c >= '0' && c <= '9';
}

// A row of 1-65,536 written as the whole text from start; -1 otherwise.
int wholeRow(const CsString& text, uint32_t start)
{
    if (start >= text.m_ulCount)
        return -1;
    // ASCII digits alone: read here, without a locale's number parser (a
    // formula names a cell in almost every token, and making the parser
    // costs far more than the digits).
    int value = 0;
    // The limit is tested after each digit, so a long run of digits is refused before the int can
    // overflow. "12" gives row 11, "65536" gives 65535, and "0" falls out at the test below.
    for (uint32_t i = start; i < text.m_ulCount; ++i)
    {
        if (!isAsciiDigit(text.m_pBuffer[i]))
            return -1;
        value = value * 10 + (text.m_pBuffer[i] - '0');
        if (value > 65536)
            return -1;
    }
    if (value < 1)
        return -1;
    return value - 1;
}

// One or two letters at i: the column (up to IV), else -1; i moves past.
int column(const CsString& text, uint32_t& i)
{
    if (i >= text.m_ulCount || !isLetter(text.m_pBuffer[i]))
        return -1;
    // The first letter counts from one once a second follows: "AA" is (0 + 1) * 26 + 0 = 26, and
    // "IV" is (8 + 1) * 26 + 21 = 255, the last column. A third letter stays unread, so callers
    // must check what i points at afterwards.
    int col = letterValue(text.m_pBuffer[i++]);
    if (i < text.m_ulCount && isLetter(text.m_pBuffer[i]))
        col = (col + 1) * 26 + letterValue(text.m_pBuffer[i++]);
    return col <= 255 ? col : -1;
}

} // namespace

// These characters also end identifiers and exponents through endsRun, so adding one here changes
// how names are cut. The dollar sign and the full stop are absent, which keeps "$B$12" in one run.
// Both "," and ";" are listed; GetToken tests the list separator before it looks here.
const unsigned short CXlFormulaTokenizer::m_single_char_token[16] = {'+', '-', '*', '/', '(', ')', ':', ',',
                                                                      ';', '>', '<', '=', '%', '^', '&', '!'};

// ---- the cursor

Lex::Lex(const unsigned short* text)
{
    // The text is copied up to its terminating zero, so the caller's buffer need not outlive the
    // cursor; null gives an empty text.
    if (text)
        m_text.append(text);
}

// At the end of the text the position stays where it is, because Inc stops there.
unsigned short Lex::Get()
{
    const unsigned short c = Peek();
    Inc();
    return c;
}

void Lex::Inc(unsigned count)
{
    for (unsigned i = 0; i < count && !Eos(); ++i)
        ++m_position;
}

// Steps back one place whatever was read last. A Get at the end of the text does not advance, so
// an UnGet after it would return to the last real character.
void Lex::UnGet()
{
    if (m_position > 0)
        --m_position;
}

// Moves backwards only; a position ahead of the cursor is ignored. That is why GetToken goes back
// to a token's start first and then advances by its length.
void Lex::UnGetToPosition(unsigned position)
{
    if (position <= m_position && position <= m_text.m_ulCount)
        m_position = position;
}

// The text from start up to the cursor, as a new string the caller owns; it is empty when the
// cursor has not passed start.
CsString* Lex::MarkedToken(unsigned start) const
{
    CsString* out = new CsString;
    if (start < m_position)
        out->append(m_text.m_pBuffer + start, m_position - start);
    return out;
}

void Lex::SkipSpace()
{
    while (!Eos() && IsSpace(Peek()))
        Inc();
}

// Reads a number in the locale's notation, with an optional exponent. "2.5E-3+1" takes "2.5", then
// "-3", stops at the plus and gives 0.0025. On failure the cursor may already have moved past the
// mantissa.
bool Lex::Val(double& value)
{
    const unsigned short decimal = DecimalSeparator();
    unsigned end = m_position;
    while (end < m_text.m_ulCount && (IsDigit(m_text.m_pBuffer[end]) || m_text.m_pBuffer[end] == decimal ||
                                      m_text.m_pBuffer[end] == '-'))
        ++end;
    CsString run;
    run.append(m_text.m_pBuffer + m_position, end - m_position);
    int read = 0;
    const double number = ParseDouble(run, read);
    if (read <= 0)
        return false;
    // ParseDouble may use less of the run than was collected, so the cursor advances only by what
    // it reports as read.
    Inc(static_cast<unsigned>(read));
    if (Peek() != 'E' && Peek() != 'e')
    {
        value = number;
        return true;
    }
    Inc();
    const unsigned short sign = Peek();
    if (sign != '+' && sign != '-' && !IsDigit(sign))
        return false;
    // An explicit plus, as in 1E+20, reads as no sign.
    if (sign == '+')
        Inc();
    // A minus stays part of the exponent text, while a plus has been passed. The minus must be
    // stepped over by hand, since it is an operator and the loop below would stop on it at once.
    const unsigned start = m_position;
    if (sign == '-')
        Inc();
    while (!Eos() && !endsRun(Peek()))
        Inc();
    CsString exponent;
    exponent.append(m_text.m_pBuffer + start, m_position - start);
    int exponentRead = 0;
    const int power = ParseInt(exponent, exponentRead);
    // The whole exponent must be an integer: in "1E5x" the run is "5x", of which only part can be
    // read, and the number is refused.
    if (exponentRead <= 0 || exponentRead != static_cast<int>(exponent.m_ulCount))
        return false;
    // The mantissa's digits and the exponent read as one decimal number,
    // so that 1.1E-5 is the double nearest 0.000011, as typed without the
    // exponent.
    std::string ascii;
    for (int i = 0; i < read; ++i)
    {
        const unsigned short c = run.m_pBuffer[i];
        // from_chars knows only the full stop and ASCII digits. Any other digit becomes "?", which
        // leaves the parse short of the end and selects the product of mantissa and power instead.
        ascii += c == decimal ? '.' : static_cast<char>(c < 0x80 ? c : '?');
    }
    ascii += 'e' + std::to_string(power);
    double exact = 0;
    const std::from_chars_result parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), exact);
    // An exponent out of range, as in 1E400, also takes the product, which is then infinite; the
    // callers refuse it with isfinite.
    value = parsed.ec == std::errc() && parsed.ptr == ascii.data() + ascii.size() ? exact : number * std::pow(10.0, power);
    return true;
}

// ---- the tokenizer

CXlFormulaTokenizer::CXlFormulaTokenizer() {}

CXlFormulaTokenizer::~CXlFormulaTokenizer() {}

// Must run before any token is read, since GetToken uses the sheet and both words without testing
// them. A null sheet throws 22541. The words are made once here because they are compared with
// nearly every identifier.
void CXlFormulaTokenizer::ConstructL(ISpreadSheet* sheet)
{
    if (!sheet)
        throw CsException(22541);
    m_sheet = sheet;
    const IWorkbookStrings* strings = sheet->Workbook().StringProvider();
    m_true.reset(strings ? strings->CreateWorkbookString(IWorkbookStrings::ETrue) : new CsString);
    m_false.reset(strings ? strings->CreateWorkbookString(IWorkbookStrings::EFalse) : new CsString);
    // The provider may give no string; an empty one stands in, so that m_true and m_false can be
    // dereferenced anywhere.
    if (!m_true)
        m_true.reset(new CsString);
    if (!m_false)
        m_false.reset(new CsString);
}

// Drops the first character without looking at it, so the caller passes the text with its leading
// sign. Null or empty text gives a formula with no tokens.
void CXlFormulaTokenizer::SetFormula(const unsigned short* text)
{
    m_lex.reset(new Lex(text && text[0] ? text + 1 : nullptr));
    // A span left half delivered by the previous formula must not leak into this one. The array
    // constants are kept, so indexes given out earlier still work.
    m_pendingFirst = m_pendingLast = nullptr;
    m_pendingColon = false;
}

bool CXlFormulaTokenizer::isTerminator(unsigned short c) const
{
    return endsRun(c);
}

bool CXlFormulaTokenizer::GetNumber(double& value)
{
    return m_lex->Val(value);
}

// Marks the longest text that could begin with a sheet name and puts the cursor back at its start.
// Quoted text is marked through its closing quote, without the "!"; unquoted text through the
// first "!". In "A1+Sheet2!B3" the mark is "A1+Sheet2!", so callers must still find how much of it
// is a name. On failure the cursor is not put back.
bool CXlFormulaTokenizer::MarkPossibleWorksheetToken(CsString& marked)
{
    Lex& lex = *m_lex;
    const unsigned start = lex.GetPosition();
    if (lex.Peek() == '\'')
    {
        lex.Inc();
        for (;;)
        {
            if (lex.Eos())
                return false;
            const unsigned short c = lex.Get();
            if (c == '\'')
            {
                // Two quotes together stand for one inside the name; a single one closes it.
                if (lex.Peek() != '\'')
                    break;
                lex.Inc();
            }
        }
    }
    else
    {
        for (;;)
        {
            // A parenthesis before any "!" means a function call or a group comes first, so no
            // sheet name starts here.
            if (lex.Eos() || lex.Peek() == '(')
                return false;
            if (lex.Get() == '!')
                break;
        }
    }
    lex.MarkPosition();
    std::unique_ptr<CsString> text(lex.MarkedToken(start));
    marked = *text;
    // The sheet token itself covers less; the caller places the position.
    lex.UnGetToPosition(start);
    return true;
}

// The index is the one an ARRAY token carries in its function member; an index outside the list
// gives null.
const TArrayConstant* CXlFormulaTokenizer::ArrayConstant(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_arrays.size() ? &m_arrays[static_cast<size_t>(index)] : nullptr;
}

namespace {

// The error literals: the workbook's text of each, its error kind, and its
// code in token bytes.
struct ErrorLiteral
{
    int stringId;
    int kind;
    int code;
};
// Read in two directions: GetErrorLiteral goes from text to kind, ErrorCodeOfKind from kind to the
// code in token bytes. A new error needs its row here for both to work.
const ErrorLiteral kErrorLiterals[] = {
    {3, TCellData::EDivZero, FormulaEvaluation::kErrDiv0}, {4, TCellData::ENum, FormulaEvaluation::kErrNum},
    {5, TCellData::EValue, FormulaEvaluation::kErrValue},  {6, TCellData::EName, FormulaEvaluation::kErrName},
    {7, TCellData::ERef, FormulaEvaluation::kErrRef},      {8, TCellData::ENA, FormulaEvaluation::kErrNA},
    {9, TCellData::ENull, FormulaEvaluation::kErrNull}};

// The longest array constant: the columns and rows its token can count.
const unsigned kMaxArrayColumns = 256;
const unsigned kMaxArrayRows = 65536;

} // namespace

// A kind the table lacks gets the code of the value error, so the result can always be written.
int ErrorCodeOfKind(int kind)
{
    for (const ErrorLiteral& e : kErrorLiterals)
        if (e.kind == kind)
            return e.code;
    return FormulaEvaluation::kErrValue;
}

// Compares each literal with the text at the cursor, ignoring case, and takes the first that
// matches. The cursor moves only on success, past that literal alone.
bool CXlFormulaTokenizer::GetErrorLiteral(int& kind)
{
    Lex& lex = *m_lex;
    const IWorkbookStrings* strings = m_sheet->Workbook().StringProvider();
    if (!strings || lex.Peek() != '#')
        return false;
    const CsString& text = lex.Text();
    const unsigned at = lex.GetPosition();
    for (const ErrorLiteral& e : kErrorLiterals)
    {
        std::unique_ptr<CsString> literal(strings->CreateWorkbookString(e.stringId));
        // The length test comes before the comparison, which would otherwise read beyond the end
        // of the formula.
        if (!literal || literal->m_ulCount == 0 || at + literal->m_ulCount > text.m_ulCount)
            continue;
        if (CompareStringsFolded(text.m_pBuffer + at, literal->m_ulCount, literal->m_pBuffer, literal->m_ulCount) != 0)
            continue;
        lex.Inc(literal->m_ulCount);
        kind = e.kind;
        return true;
    }
    return false;
}

// Appends one unquoted element to the array's bytes: a truth word or a number. Cell references,
// names and expressions fail here, as does an empty element, so "{}" and "{1,,2}" are refused.
bool CXlFormulaTokenizer::ArrayElement(const CsString& text, std::vector<unsigned char>& values)
{
    if (text.m_ulCount == 0)
        return false;
    if (CompareStringsFolded(text.m_pBuffer, text.m_ulCount, m_true->m_pBuffer, m_true->m_ulCount) == 0)
    {
        FormulaEvaluation::tBool(true).emitArrayByteCode(values);
        return true;
    }
    if (CompareStringsFolded(text.m_pBuffer, text.m_ulCount, m_false->m_pBuffer, m_false->m_ulCount) == 0)
    {
        FormulaEvaluation::tBool(false).emitArrayByteCode(values);
        return true;
    }
    // A number, with a sign of its own.
    uint32_t first = 0;
    const bool negative = text.m_pBuffer[0] == '-';
    if (text.m_pBuffer[0] == '-' || text.m_pBuffer[0] == '+')
        ++first;
    // The sign is taken off before Val sees the number, and a digit or decimal separator must
    // follow it, so "--1" fails.
    if (first >= text.m_ulCount || !(IsDigit(text.m_pBuffer[first]) || text.m_pBuffer[first] == DecimalSeparator()))
        return false;
    std::vector<unsigned short> digits(text.m_pBuffer + first, text.m_pBuffer + text.m_ulCount);
    // Lex reads up to a zero, and an element cut from the formula has none of its own.
    digits.push_back(0);
    Lex number(digits.data());
    double value = 0;
    // The number must use up the whole element: "12x" leaves the cursor short of the end and is
    // refused.
    if (!number.Val(value) || !number.Eos() || !std::isfinite(value))
        return false;
    FormulaEvaluation::tNum(negative ? -value : value).emitArrayByteCode(values);
    return true;
}

// Reads from "{" through "}", appending elements row by row. In {1,2;3,4} the ";" ends a row of
// two and fixes the column count at 2; the "}" ends a second row, which must match. On failure the
// array may hold some elements already, so the caller must discard it.
bool CXlFormulaTokenizer::GetArrayConstant(TArrayConstant& array)
{
    Lex& lex = *m_lex;
    if (lex.Get() != '{')
        return false;
    // Where the comma is the decimal separator it cannot also divide columns, so "/" does. Rows
    // are divided by ";" in either case.
    const unsigned short columnSeparator = DecimalSeparator() == ',' ? '/' : ',';
    unsigned inRow = 0;
    for (;;)
    {
        lex.SkipSpace();
        const unsigned short c = lex.Peek();
        if (c == '"')
        {
            lex.Inc();
            CsString literal;
            for (;;)
            {
                if (lex.Eos())
                    return false;
                const unsigned short ch = lex.Get();
                if (ch == '"')
                {
                    if (lex.Peek() != '"')
                        break;
                    lex.Inc();
                }
                literal.append(ch);
            }
            if (literal.m_ulCount > kMaxStringLiteral)
                return false;
            FormulaEvaluation::tStr(literal).emitArrayByteCode(array.values);
        }
        else if (c == '#')
        {
            int kind = 0;
            if (!GetErrorLiteral(kind))
                return false;
            // Array bytes hold the error's token code, not the kind a cell value uses, hence the
            // conversion.
            FormulaEvaluation::tErr(ErrorCodeOfKind(kind)).emitArrayByteCode(array.values);
        }
        else
        {
            const unsigned start = lex.GetPosition();
            while (!lex.Eos() && lex.Peek() != columnSeparator && lex.Peek() != ';' && lex.Peek() != '}' &&
                   !IsSpace(lex.Peek()))
                lex.Inc();
            std::unique_ptr<CsString> element(lex.MarkedToken(start));
            if (!ArrayElement(*element, array.values))
                return false;
        }
        lex.SkipSpace();
        const unsigned short after = lex.Get();
        ++inRow;
        if (after == columnSeparator)
        {
            // A separator promises another element, so a row that already has 256 is refused here;
            // exactly 256 followed by ";" or "}" passes.
            if (inRow >= kMaxArrayColumns)
                return false;
            continue;
        }
        if (after != ';' && after != '}')
            return false;
        // The first finished row sets the width, and a later row of another width makes the
        // constant invalid.
        if (array.rows == 0)
            array.columns = inRow;
        else if (inRow != array.columns)
            return false;
        if (++array.rows > kMaxArrayRows)
            return false;
        inRow = 0;
        if (after == '}')
            return true;
    }
}

// Also gives the piece of formula the token covers, including blanks before it. For the second and
// third tokens of a quoted sheet span the cursor does not move, so their text is empty.
int CXlFormulaTokenizer::GetToken(TToken& token, CsString& text)
{
    const unsigned start = m_lex ? m_lex->GetPosition() : 0;
    const int code = GetToken(token);
    text.clear();
    text.setCount(0);
    if (m_lex)
        text.append(m_lex->Text().m_pBuffer + start, m_lex->GetPosition() - start);
    return code;
}

// Resolves a sheet of another workbook to its link-table entry, or -1. For "[1]Sheet1!A1" the mark
// is "[1]Sheet1!", the book "1", the sheet "Sheet1", and length is 9, leaving the "!" as the next
// token. The length counts only when the result is not negative.
int CXlFormulaTokenizer::ExternalSheetEntry(const CsString& marked, unsigned position, uint32_t& length) const
{
    // Unquoted, the marked text ends with its "!"; quoted, with the quote
    // that "!" must follow.
    const unsigned short* text = marked.m_pBuffer;
    const bool quoted = marked.m_ulCount > 0 && text[0] == '\'';
    uint32_t end = marked.m_ulCount;
    uint32_t at = 0;
    if (quoted)
    {
        const CsString& all = m_lex->Text();
        if (end < 3 || text[end - 1] != '\'' || position + end >= all.m_ulCount || all.m_pBuffer[position + end] != '!')
            return -1;
        length = end;
        at = 1;
        --end;
    }
    else
    {
        if (end < 2 || text[end - 1] != '!')
            return -1;
        --end;
        length = end;
    }
    if (at >= end || text[at] != '[')
        return -1;
    ++at;
    // The book by its number among the links (as a file writes it) or by
    // its file name (as the formula is shown).
    const uint32_t bookStart = at;
    while (at < end && text[at] != ']')
        ++at;
    if (at == bookStart || at >= end)
        return -1;
    CsString book;
    book.append(text + bookStart, at - bookStart);
    ++at;
    // One sheet, or a span of them ("First:Last"), as one 3-D entry.
    CsString sheet, lastSheet;
    bool span = false;
    for (; at < end; ++at)
    {
        // The second of two quotes is the one appended; a single quote inside the quoted text is
        // an error.
        if (quoted && text[at] == '\'')
        {
            if (at + 1 >= end || text[at + 1] != '\'')
                return -1;
            ++at;
        }
        else if (text[at] == ':' && !span)
        {
            // The first colon divides the two sheets. A later one joins the last sheet's name when
            // quoted and is refused when not, as are operators, since an unquoted mark may run
            // across several operands.
            span = true;
            continue;
        }
        else if (!quoted && (text[at] == ':' || text[at] == '\'' || text[at] == '[' || text[at] == ']' ||
                             text[at] == ' ' || text[at] == ListSeparator() || isOperator(text[at])))
            return -1;
        (span ? lastSheet : sheet).append(text[at]);
    }
    if (sheet.m_ulCount == 0 || (span && lastSheet.m_ulCount == 0))
        return -1;
    BookLinkTable& links = m_sheet->Workbook().LinkTable();
    int number = 0;
    // Digits alone make a number, and any other character turns it to -1 for good: "12" gives 12,
    // "Book1.xls" gives -1. Testing against 100000 before multiplying keeps the int from
    // overflowing. Zero and -1 both lead to a lookup by file name.
    for (uint32_t i = 0; i < book.m_ulCount && number >= 0; ++i)
        number = book.m_pBuffer[i] >= '0' && book.m_pBuffer[i] <= '9' && number < 100000
                     ? number * 10 + (book.m_pBuffer[i] - '0')
                     : -1;
    const int link = number > 0 ? links.ExternalBookLink(number) : links.ExternalBookNamed(book);
    const int first = link < 0 ? -1 : links.ExternalSheetIndex(link, sheet);
    const int last = !span ? first : link < 0 ? -1 : links.ExternalSheetIndex(link, lastSheet);
    if (first < 0 || last < 0)
        return -1;
    // The order of the two sheets in the text does not matter: a span written backwards is passed
    // on with the lower index first.
    return links.AddOrFindExternalSheets(link, std::min(first, last), std::max(first, last));
}

// Resolves a name defined in another workbook, written with nothing between the bracket and the
// "!". In "[1]!Rate" the mark is "[1]!", the name is read from the formula after it, and length is
// 8, so unlike a sheet token this one covers the "!" and the name too.
int CXlFormulaTokenizer::ExternalNameEntry(const CsString& marked, unsigned position, uint32_t& length,
                                           int& index) const
{
    const unsigned short* text = marked.m_pBuffer;
    uint32_t at = 0, end = marked.m_ulCount;
    const CsString& all = m_lex->Text();
    // Quoted, the quote closes the marked text and "!" follows it.
    const bool quoted = end > 0 && text[0] == '\'';
    // Taken before end is shortened: unquoted, the mark includes the "!" and this is already the
    // name; quoted, the "!" still has to be passed.
    uint32_t after = position + end; // where the name starts
    if (quoted)
    {
        if (end < 4 || text[end - 1] != '\'' || after >= all.m_ulCount || all.m_pBuffer[after] != '!')
            return -1;
        ++after;
        at = 1;
        --end;
    }
    else
    {
        if (end < 4 || text[end - 1] != '!')
            return -1;
        --end;
    }
    if (text[at] != '[' || text[end - 1] != ']' || end - at < 3)
        return -1;
    CsString book;
    for (uint32_t i = at + 1; i + 1 < end; ++i)
    {
        if (text[i] == '[' || text[i] == ']')
            return -1;
        if (quoted && text[i] == '\'')
            ++i; // a doubled quote
        book.append(text[i]);
    }
    uint32_t stop = after;
    while (stop < all.m_ulCount && !endsRun(all.m_pBuffer[stop]) && all.m_pBuffer[stop] != ListSeparator() &&
           all.m_pBuffer[stop] != '!' && all.m_pBuffer[stop] != '\'')
        ++stop;
    // Nothing readable follows the "!", so there is no name to look up.
    if (stop == after)
        return -1;
    CsString name;
    name.append(all.m_pBuffer + after, stop - after);
    BookLinkTable& links = m_sheet->Workbook().LinkTable();
    int number = 0;
    for (uint32_t i = 0; i < book.m_ulCount && number >= 0; ++i)
        number = book.m_pBuffer[i] >= '0' && book.m_pBuffer[i] <= '9' && number < 100000
                     ? number * 10 + (book.m_pBuffer[i] - '0')
                     : -1;
    const int link = number > 0 ? links.ExternalBookLink(number) : links.ExternalBookNamed(book);
    index = links.ExternalNameIndex(link, name); // 0 for any link but another workbook's
    if (index <= 0)
        return -1;
    length = stop - position;
    return links.AddOrFindExternalBook(link);
}

// Two sheets in one pair of quotes ('First:Last'!A1): the first sheet, with
// the last kept for the tokens that follow (":" and the last sheet); null
// when the text is no such pair or "!" does not follow it.
ISpreadSheet* CXlFormulaTokenizer::QuotedSheetSpan(const CsString& marked, unsigned position)
{
    const CsString& all = m_lex->Text();
    const uint32_t end = position + marked.m_ulCount;
    if (marked.m_ulCount < 2 || marked.m_pBuffer[0] != '\'' || end >= all.m_ulCount || all.m_pBuffer[end] != '!')
        return nullptr;
    CsString inside;
    for (uint32_t i = 1; i + 1 < marked.m_ulCount; ++i)
    {
        inside.append(marked.m_pBuffer[i]);
        if (marked.m_pBuffer[i] == '\'' && marked.m_pBuffer[i + 1] == '\'')
            ++i;
    }
    const CWorkbook& workbook = m_sheet->Workbook();
    // Each colon is tried as the dividing one until both sides name sheets of this workbook; the
    // quotes were undoubled first so that both sides compare with plain names.
    for (uint32_t colon = 0; colon < inside.m_ulCount; ++colon)
    {
        if (inside.m_pBuffer[colon] != ':')
            continue;
        ISpreadSheet* first = sheetNamed(workbook, inside.m_pBuffer, colon);
        ISpreadSheet* last = sheetNamed(workbook, inside.m_pBuffer + colon + 1, inside.m_ulCount - colon - 1);
        if (first && last)
        {
            // The first sheet travels in the member because only one can be returned; the caller
            // moves it to the token and clears the member at once.
            m_pendingFirst = first;
            return last;
        }
    }
    return nullptr;
}

// The order of the tests decides the reading: sheets come before cells, functions before cells,
// and cells before defined names, so a defined name cannot hide a cell. An operator is returned as
// its own character code. Members of the token other than external keep their old content unless
// the returned code uses them.
int CXlFormulaTokenizer::GetToken(TToken& token)
{
    token.external = -1;
    // After 'Jan:Mar'!A1 has given the sheet Jan, these two tests supply ":" and then Mar, before
    // the cursor goes on to "!" and A1. The colon must come first.
    if (m_pendingColon)
    {
        m_pendingColon = false;
        return ':';
    }
    if (m_pendingLast)
    {
        token.sheet = m_pendingLast;
        m_pendingLast = nullptr;
        return SHEET;
    }
    if (!m_lex || m_lex->Eos())
        return EEnd;
    Lex& lex = *m_lex;
    lex.SkipSpace();
    if (lex.Eos())
        return EEnd;
    const unsigned short c = lex.Peek();
    const unsigned short separator = ListSeparator();

    if (c == '{')
    {
        TArrayConstant array;
        if (!GetArrayConstant(array))
            return EError;
        // The list gains an entry only when the whole constant was read, so a partly filled one
        // never gets an index.
        m_arrays.push_back(std::move(array));
        token.function = static_cast<int>(m_arrays.size() - 1);
        return ARRAY;
    }
    if (c == '#')
    {
        int kind = 0;
        if (!GetErrorLiteral(kind))
            return EError;
        token.value = TCellData::Error(kind);
        return VALUE;
    }

    if (IsDigit(c) || c == DecimalSeparator())
    {
        double number = 0;
        if (GetNumber(number))
        {
            // A number too large for a double, such as 1E400, arrives as infinity and is an error.
            if (!std::isfinite(number))
                return EError;
            token.value = TCellData::Number(number);
            return VALUE;
        }
    }
    if (c == '>' || c == '<')
    {
        // Two-character comparisons are tried before single ones, or ">=" would come out as two
        // tokens. When none fits, the cursor goes back so that the operator test below takes the
        // single character.
        lex.Inc();
        if (!lex.Eos())
        {
            const unsigned short next = lex.Peek();
            if (c == '>' && next == '=')
            {
                lex.Inc();
                return GE;
            }
            if (c == '<' && next == '=')
            {
                lex.Inc();
                return LE;
            }
            if (c == '<' && next == '>')
            {
                lex.Inc();
                return NE;
            }
        }
        lex.UnGet();
    }
    // Tested before the operators: a separator such as "," or ";" is in their table too and would
    // come back as a bare character instead of ARGSEP.
    if (c == separator)
    {
        lex.Inc();
        return ARGSEP;
    }
    if (isOperator(c))
    {
        lex.Inc();
        return c;
    }

    // A sheet name, matched only when "!" or ":" follows it directly.
    const unsigned p = lex.GetPosition();
    CsString marked;
    // Another workbook's sheet is tried first, then its names, then this workbook's sheets, then a
    // quoted span. Each attempt works on the marked text, and the cursor moves only once one has
    // succeeded.
    if (MarkPossibleWorksheetToken(marked))
    {
        uint32_t length = 0;
        const int external = ExternalSheetEntry(marked, p, length);
        if (external >= 0)
        {
            lex.UnGetToPosition(p);
            lex.Inc(length);
            // A null sheet together with an external entry tells the caller that the sheet lies in
            // another workbook.
            token.sheet = nullptr;
            token.external = external;
            return SHEET;
        }
        int nameIndex = 0;
        const int book = ExternalNameEntry(marked, p, length, nameIndex);
        if (book >= 0)
        {
            lex.UnGetToPosition(p);
            lex.Inc(length);
            // The external entry sets this apart from a name of this workbook, which leaves
            // external at -1; function holds the name's index in either case.
            token.external = book;
            token.function = nameIndex;
            return NAME;
        }
        const CWorkbook& workbook = m_sheet->Workbook();
        // Sheets whose names keep the text's accents first: "Resume!" reaches
        // a sheet Resume beside an earlier Résumé.
        for (const bool accents : {true, false})
        {
            for (int i = 0; i < workbook.SheetCount(); ++i)
            {
                ISpreadSheet* candidate = const_cast<CWorkbook&>(workbook).Sheet(i);
                const CsString& name = candidate->Name();
                // Quotes are forced, so 'Sheet1'!A1 is recognised although that name does not need
                // them.
                std::unique_ptr<CsString> quoted(EscapeSheetNameForFormula(name, true));
                for (const CsString* form :
                     {static_cast<const CsString*>(&name), static_cast<const CsString*>(quoted.get())})
                {
                    if (form == &name && DoesSheetNameRequireEscaping(name))
                        continue;
                    if (!StringLeftMatches(marked, *form))
                        continue;
                    if (accents &&
                        !EqualIgnoringCase(marked.m_pBuffer, form->m_ulCount, form->m_pBuffer, form->m_ulCount))
                        continue;
                    const uint32_t after = form->m_ulCount;
                    const unsigned short follow =
                        p + after < lex.Text().m_ulCount ? lex.Text().m_pBuffer[p + after] : 0;
                    // The following character is taken from the formula, since a quoted mark lacks
                    // the "!". It also stops a short name from matching a longer one: for
                    // "Sheet10!" the sheet Sheet1 fits as a prefix but "0" follows it. With
                    // "A1:Sheet3!", after is 2 and the name tested beyond the colon has 10 - 2 - 2
                    // = 6 characters, "Sheet3".
                    if (follow != '!' && follow != ':')
                        continue;
                    // A bare name that reads as a cell starts a range there
                    // ("A1:B2"), unless a sheet's name and "!" follow the ":"
                    // (a span of sheets as earlier files wrote it).
                    if (form == &name && follow == ':' && GetCellRefToken(name).row >= 0 &&
                        !sheetNamed(m_sheet->Workbook(), marked.m_pBuffer + after + 1,
                                    marked.m_ulCount - after - 2))
                        continue;
                    lex.UnGetToPosition(p);
                    lex.Inc(after);
                    token.sheet = candidate;
                    return SHEET;
                }
            }
        }
        if (ISpreadSheet* last = QuotedSheetSpan(marked, p))
        {
            lex.UnGetToPosition(p);
            // The token covers both names and their quotes, and the pending members provide the
            // rest of the span.
            lex.Inc(marked.m_ulCount);
            token.sheet = m_pendingFirst;
            m_pendingFirst = nullptr;
            m_pendingLast = last;
            m_pendingColon = true;
            return SHEET;
        }
    }
    // A failed mark may have left the cursor at the end of the text, so it returns to the token's
    // start before the string and identifier readings.
    lex.UnGetToPosition(p);

    if (c == '"')
    {
        lex.Inc();
        CsString* literal = new CsString;
        // Owns the string until it is released to the string table, so the error return for an
        // overlong literal does not leak it.
        std::unique_ptr<CsString> owned(literal);
        while (!lex.Eos())
        {
            const unsigned short ch = lex.Get();
            if (ch == '"')
            {
                if (lex.Peek() != '"')
                    break;
                lex.Inc();
            }
            literal->append(ch);
        }
        if (literal->m_ulCount > kMaxStringLiteral)
            return EError;
        token.value = TCellData::String(m_sheet->Workbook().StringTable().AddL(owned.release()));
        return VALUE;
    }

    while (!lex.Eos() && !endsRun(lex.Peek()))
        lex.Inc();
    std::unique_ptr<CsString> run(lex.MarkedToken(p));
    unsigned look = lex.GetPosition();
    // Blanks between a name and what follows are looked past without moving the cursor, so "SUM
    // (A1)" is still a function.
    while (look < lex.Text().m_ulCount && lex.Text().m_pBuffer[look] == 32)
        ++look;
    const unsigned short next = look < lex.Text().m_ulCount ? lex.Text().m_pBuffer[look] : 0;

    // Before a parenthesis the truth words are left for the function lookup below, which lets
    // TRUE() be read as a call.
    if (run->m_ulCount > 0 && next != '(')
    {
        if (CompareStringsFolded(run->m_pBuffer, run->m_ulCount, m_true->m_pBuffer, m_true->m_ulCount) == 0)
        {
            token.value = TCellData::Boolean(true);
            return VALUE;
        }
        if (CompareStringsFolded(run->m_pBuffer, run->m_ulCount, m_false->m_pBuffer, m_false->m_ulCount) == 0)
        {
            token.value = TCellData::Boolean(false);
            return VALUE;
        }
    }
    if (IsAlpha(c) || c == '$')
    {
        const IWorkbookStrings* strings = m_sheet->Workbook().StringProvider();
        if (IsAlpha(c) && next == '(' && strings)
            for (int f = 0; f <= IWorkbookStrings::ELastFormulaFunction; ++f)
            {
                std::unique_ptr<CsString> name(strings->CreateFunctionNameString(f));
                if (name && CompareStringsFolded(run->m_pBuffer, run->m_ulCount, name->m_pBuffer, name->m_ulCount) == 0)
                {
                    token.function = f;
                    return FUNC;
                }
            }
        const TToken::TCellRefWithFlags ref = GetCellRefToken(*run);
        if (ref.row >= 0 && ref.col >= 0)
        {
            token.reference = ref;
            return CELLREF;
        }
    }
    // A defined name of the workbook (a local name of this sheet first); a
    // run before ":" stays a column for a column range.
    if ((IsAlpha(c) || c == '_' || c == '\\') && next != '(' && next != ':')
    {
        const CWorkbook& workbook = m_sheet->Workbook();
        // Index 0 means that no such name exists, so the run can still be tried as a column.
        if (const unsigned index =
                workbook.NameTable().find(run->m_pBuffer, run->m_ulCount, workbook.SheetIndex(m_sheet)))
        {
            token.function = static_cast<int>(index);
            return NAME;
        }
    }
    if (IsAlphaNum(c) || c == '$')
    {
        TToken::TCellRefWithFlags ref;
        bool isRow = false;
        // Reached by a bare column or by a row with its dollar sign; plain digits were taken as a
        // number much earlier.
        if (GetCellRowOrColumnRefToken(*run, ref, isRow))
        {
            token.reference = ref;
            return isRow ? ROWREF : COLREF;
        }
        return EError;
    }
    return EError;
}

// All or nothing: row and column are set together once the whole text has been read, so a caller
// may test either. "$B12" gives column 1, absolute, and row 11, relative. Otherwise the default
// reference is returned.
TToken::TCellRefWithFlags CXlFormulaTokenizer::GetCellRefToken(const CsString& text)
{
    TToken::TCellRefWithFlags ref;
    uint32_t i = 0;
    bool colAbsolute = false;
    if (i < text.m_ulCount && text.m_pBuffer[i] == '$')
    {
        colAbsolute = true;
        ++i;
    }
    const int col = column(text, i);
    if (col < 0)
        return ref;
    bool rowAbsolute = false;
    if (i < text.m_ulCount && text.m_pBuffer[i] == '$')
    {
        rowAbsolute = true;
        ++i;
    }
    const int row = wholeRow(text, i);
    if (row < 0)
        return ref;
    ref.row = row;
    ref.col = col;
    ref.rowAbsolute = rowAbsolute;
    ref.colAbsolute = colAbsolute;
    return ref;
}

// Reads "$C" as column 2 or "$5" as row 4. The reference is written only on success, and the part
// not named keeps its default.
bool GetCellRowOrColumnRefToken(const CsString& text, TToken::TCellRefWithFlags& reference, bool& isRow)
{
    isRow = false;
    bool absolute = false;
    uint32_t i = 0;
    if (i < text.m_ulCount && text.m_pBuffer[i] == '$')
    {
        absolute = true;
        ++i;
    }
    if (i >= text.m_ulCount)
        return false;
    if (isLetter(text.m_pBuffer[i]))
    {
        const int col = column(text, i);
        // Text left after the letters, as in "AB1", means this is not a column alone.
        if (col < 0 || i != text.m_ulCount)
            return false;
        reference = TToken::TCellRefWithFlags();
        reference.col = col;
        reference.colAbsolute = absolute;
        return true;
    }
    // A row needs its dollar sign: plain digits are numbers.
    if (absolute && isAsciiDigit(text.m_pBuffer[i]))
    {
        const int row = wholeRow(text, i);
        if (row < 0)
            return false;
        reference = TToken::TCellRefWithFlags();
        reference.row = row;
        reference.rowAbsolute = true;
        isRow = true;
        return true;
    }
    return false;
}

// Decides which names GetToken accepts without quotes, so a change here alters which formulas can
// be read. It looks at single characters only: "AB12" passes as bare, while SheetNameNeedsQuotes
// asks for quotes around it.
bool CXlFormulaTokenizer::DoesSheetNameRequireEscaping(const CsString& name)
{
    for (uint32_t i = 0; i < name.m_ulCount; ++i)
    {
        const unsigned short c = name.m_pBuffer[i];
        if ((c >= 32 && c <= 41) || (c >= 43 && c <= 45) || (c >= 59 && c <= 62) || c == 64 || c == 94 || c == 96 ||
            (c >= 123 && c <= 126))
            return true;
    }
    return false;
}

namespace {

bool asciiLetter(unsigned short c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only the text is folded, so word must be given in capitals.
bool sameAsciiFolded(const CsString& text, const char* word)
{
    uint32_t i = 0;
    for (; word[i]; ++i)
    {
        unsigned short c = i < text.m_ulCount ? text.m_pBuffer[i] : 0;
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned short>(c - 32);
        if (c != static_cast<unsigned char>(word[i]))
            return false;
    }
    // The text must end with the word: "TRUEX" agrees in its first four characters but is longer.
    return i == text.m_ulCount;
}

} // namespace

// The stricter test: besides special characters it catches names that would read as a cell, an
// R1C1 reference or a truth word. An empty name needs quotes too, and the checks below rely on its
// having been dealt with.
bool CXlFormulaTokenizer::SheetNameNeedsQuotes(const CsString& name)
{
    const uint32_t n = name.m_ulCount;
    if (n == 0 || IsDigit(name.m_pBuffer[0]) || name.m_pBuffer[0] == '.')
        return true;
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short c = name.m_pBuffer[i];
        // Letters, marks and digits of other scripts read as a name too.
        if (c < 0x80 ? !asciiLetter(c) && !isAsciiDigit(c) && c != '_' && c != '.'
                     : (c >= 0xD800 && c <= 0xDFFF) || !IsAlphaNum(c))
            return true;
    }
    // Letters then digits read as an A1 cell ("A1", "AB12").
    uint32_t letters = 0;
    while (letters < n && asciiLetter(name.m_pBuffer[letters]))
        ++letters;
    uint32_t digits = letters;
    while (digits < n && isAsciiDigit(name.m_pBuffer[digits]))
        ++digits;
    // Up to three letters count here, although this tokenizer reads columns of two at most, so
    // "XFD1" is quoted and "ABCD1" is not.
    if (letters > 0 && letters <= 3 && digits > letters && digits == n)
        return true;
    // R and C with their numbers read as an R1C1 reference ("R1C1", "RC", "C3").
    bool r1c1 = true;
    // Any name made up solely of R, C and digits is quoted, without checking that it forms a
    // proper reference; "RCC" is quoted as well.
    for (uint32_t i = 0; i < n && r1c1; ++i)
    {
        const unsigned short c = name.m_pBuffer[i];
        r1c1 = c == 'R' || c == 'r' || c == 'C' || c == 'c' || isAsciiDigit(c);
    }
    return r1c1 || sameAsciiFolded(name, "TRUE") || sameAsciiFolded(name, "FALSE");
}

// Returns a new string the caller owns, unchanged when no quotes are needed and force is off.
// Quotes inside are doubled, so O'Brien becomes 'O''Brien', the form MarkPossibleWorksheetToken
// reads back.
CsString* CXlFormulaTokenizer::EscapeSheetNameForFormula(const CsString& name, bool force)
{
    if (!force && !DoesSheetNameRequireEscaping(name))
        return new CsString(name);
    CsString* out = new CsString;
    out->append(static_cast<unsigned short>('\''));
    for (uint32_t i = 0; i < name.m_ulCount; ++i)
    {
        out->append(name.m_pBuffer[i]);
        if (name.m_pBuffer[i] == '\'')
            out->append(static_cast<unsigned short>('\''));
    }
    out->append(static_cast<unsigned short>('\''));
    return out;
}

// Compares only as many characters as the prefix has, ignoring case. A match says nothing of what
// follows, so GetToken checks the next character itself.
bool StringLeftMatches(const CsString& text, const CsString& prefix)
{
    if (text.m_ulCount < prefix.m_ulCount)
        return false;
    return CompareStringsFolded(text.m_pBuffer, prefix.m_ulCount, prefix.m_pBuffer, prefix.m_ulCount) == 0;
}

} // namespace TB_Engine
} // namespace ORX
