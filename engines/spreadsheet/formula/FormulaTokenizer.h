#pragma once
// The lexical syntax of typed formula text: numbers, strings, TRUE and FALSE,
// function names, A1 references, sheet names, the workbook's defined names,
// the list separator and the operator characters, as tokens for the formula
// grammar.
#include <memory>
#include <vector>

#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

// The value of one token.
struct TToken
{
    struct TCellRefWithFlags
    {
        int row = -1;
        int col = -1;
        bool rowAbsolute = false;
        bool colAbsolute = false;
    };

    TCellData value;
    int function = 0; // a function; for a defined name its 1-based index

    TCellRefWithFlags reference;
    ISpreadSheet* sheet = nullptr;
    // A sheet of another workbook ([1]Sheet!, sheet null): its entry in the
    // workbook's link table; -1 for none.
    int external = -1;
};

// An array constant ({1,2;3,4}) as the tokenizer read it: its elements
// encoded as an array token keeps them, row by row.
struct TArrayConstant
{
    unsigned columns = 0;
    unsigned rows = 0;
    std::vector<unsigned char> values;
};

// A cursor over a private copy of the text; it never moves outside it.
class Lex
{
public:
    explicit Lex(const unsigned short* text);
    bool Eos() const { return m_position >= m_text.m_ulCount; }
    unsigned short Peek() const { return Eos() ? 0 : m_text.m_pBuffer[m_position]; }
    unsigned short Get();
    void Inc(unsigned count = 1);
    void UnGet();
    void UnGetToPosition(unsigned position);
    unsigned GetPosition() const { return m_position; }
    void MarkPosition() { m_mark = m_position; }
    unsigned Marked() const { return m_mark; }
    // The characters from start up to the position (a new string).
    CsString* MarkedToken(unsigned start) const;
    void SkipSpace();
    // A decimal number at the position (digits, decimal separator, '-',
    // then an exponent); false, with the position where reading stopped,
    // when there is none.
    bool Val(double& value);
    const CsString& Text() const { return m_text; }

private:
    CsString m_text;
    unsigned m_position = 0;
    unsigned m_mark = 0;
};

class CXlFormulaTokenizer
{
public:
    enum Code
    {
        EEnd = 0,
        EError = -1,
        FUNC = 258,
        VALUE = 259,
        CELLREF = 260,
        ROWREF = 261,
        COLREF = 262,
        SHEET = 263,
        ARGSEP = 264,
        LE = 265,
        GE = 266,
        NE = 267,
        NAME = 269,
        // An array constant; the token's function is its index (ArrayConstant).
        ARRAY = 270
    };

    CXlFormulaTokenizer();
    virtual ~CXlFormulaTokenizer();
    // 22541 for a null sheet.
    void ConstructL(ISpreadSheet* sheet);
    // The whole cell input: its first character is skipped whatever it is.
    void SetFormula(const unsigned short* text);
    virtual int GetToken(TToken& token);
    // As above; text receives the characters the token covered.
    virtual int GetToken(TToken& token, CsString& text);

    // A whole text as an A1 cell reference (row -1 when it is none): one or
    // two letters up to IV, optional '$' markers, a row of 1-65,536.
    static TToken::TCellRefWithFlags GetCellRefToken(const CsString& text);
    static bool DoesSheetNameRequireEscaping(const CsString& name);
    // The name must be quoted in formula text: it holds a character other
    // than a letter, a digit, '_' or '.', starts with a digit or '.', or
    // reads as an A1 or R1C1 reference or a truth value. Wider than the
    // characters above, which the bare names of earlier files were written by.
    static bool SheetNameNeedsQuotes(const CsString& name);
    // A new string: the name in single quotes (inner quotes doubled) when
    // force or the name needs it, else a copy.
    static CsString* EscapeSheetNameForFormula(const CsString& name, bool force);

    static const unsigned short m_single_char_token[16];

    // The array constant of an ARRAY token (null for an index never given).
    const TArrayConstant* ArrayConstant(int index) const;

private:
    bool MarkPossibleWorksheetToken(CsString& marked);
    // "[n]Sheet!" or "'[n]Sheet'!" of the text marked at position naming a
    // sheet of the workbook's n-th outside link: its link-table entry (made
    // when missing) and the length of the sheet token, or -1.
    int ExternalSheetEntry(const CsString& marked, unsigned position, uint32_t& length) const;
    // "[book]!Name" (the book by number or file name, in quotes or not):
    // the entry of the whole book, with the name's index among its link's
    // names and the length of the text; -1 for any other text.
    int ExternalNameEntry(const CsString& marked, unsigned position, uint32_t& length, int& index) const;
    ISpreadSheet* QuotedSheetSpan(const CsString& marked, unsigned position);
    bool GetNumber(double& value);
    // An error literal (#N/A, #DIV/0!, ...) at the position, as the
    // workbook writes it, ignoring case: its error kind, the position moved
    // past it; false, the position kept, when there is none.
    bool GetErrorLiteral(int& kind);
    // The array constant at the position ("{" ... "}"): its elements are
    // numbers, strings, booleans and error literals, separated by the array
    // column separator within a row and ";" between rows, every row as long
    // as the first; false for anything else.
    bool GetArrayConstant(TArrayConstant& array);
    // One element of an array constant from its text, encoded onto values.
    bool ArrayElement(const CsString& text, std::vector<unsigned char>& values);
    bool isTerminator(unsigned short c) const;

    ISpreadSheet* m_sheet = nullptr;
    std::unique_ptr<Lex> m_lex;
    std::unique_ptr<CsString> m_true;
    std::unique_ptr<CsString> m_false;
    std::vector<TArrayConstant> m_arrays;
    // The rest of a quoted sheet span: ":" then its last sheet.
    ISpreadSheet* m_pendingFirst = nullptr;
    ISpreadSheet* m_pendingLast = nullptr;
    bool m_pendingColon = false;
};

// The code in token bytes of an error kind (TCellData::ErrorKind).
int ErrorCodeOfKind(int kind);

// A whole text as a row ($3) or column (C, $AB) reference.
bool GetCellRowOrColumnRefToken(const CsString& text, TToken::TCellRefWithFlags& reference, bool& isRow);
// text begins with prefix, ignoring case, accents and width.
bool StringLeftMatches(const CsString& text, const CsString& prefix);

} // namespace TB_Engine
} // namespace ORX
