#pragma once
// The stored form of one cell formula: its BIFF8 token bytes and the extra
// data (array constants, range lists) that follows them in a formula record.
#include <cstdint>
#include <cstring>
#include <vector>

class CsString;

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class FunctionRegistry;
class ISpreadSheet;
class TCellData;
struct TCellRef;

namespace FormulaEvaluation {
class TokenVisitor;
struct StringifierBuffers;
} // namespace FormulaEvaluation

class Formula
{
public:
    Formula() {}
    Formula(const std::vector<unsigned char>& tokenBytes, const std::vector<unsigned char>& extraBytes)
    {
        SetBytes(tokenBytes, extraBytes);
    }
    Formula(const Formula& other);
    Formula& operator=(const Formula& other);
    // Takes the other's bytes; the other is left empty.
    Formula(Formula&& other) noexcept : m_tokenSize(other.m_tokenSize), m_extraSize(other.m_extraSize)
    {
        std::memcpy(m_inline, other.m_inline, kInlineBytes);
        other.m_tokenSize = other.m_extraSize = 0;
    }
    Formula& operator=(Formula&& other) noexcept;
    ~Formula() { Release(); }

    unsigned TokenByteLen() const { return m_tokenSize; }
    unsigned TotalByteStreamLen() const { return m_tokenSize + m_extraSize; }
    // The token bytes, and the extra bytes directly behind them.
    const unsigned char* TokenData() const { return Stored(); }
    const unsigned char* ExtraData() const { return Stored() + m_tokenSize; }
    unsigned ExtraByteLen() const { return m_extraSize; }
    // Copies of the token and extra bytes.
    std::vector<unsigned char> TokenBytes() const;
    std::vector<unsigned char> ExtraBytes() const;
    // Replaces both; the formula is unchanged when the memory runs out.
    void SetBytes(const std::vector<unsigned char>& tokenBytes, const std::vector<unsigned char>& extraBytes);
    // The token bytes and directly behind them the extra bytes; 22541 and
    // nothing written when capacity is below the total.
    void CopyFormulaBytes(unsigned char* destination, unsigned capacity) const;
    // The first tokenLength bytes are the tokens, the rest up to
    // totalLength the extra data; a total below the token length gives 22541
    // and leaves the formula as it was.
    void Initialize(const unsigned char* bytes, unsigned tokenLength, unsigned totalLength);
    // Decodes every token in order and hands it to the visitor; the registry
    // resolves function tokens. Exceptions of the decoding (22541 for a
    // malformed stream) and of the visitor pass through.
    void Accept(FormulaEvaluation::TokenVisitor& visitor, const FunctionRegistry& registry) const;
    // Whether a reference or a name of the formula lies in another workbook
    // (false for bytes that do not decode).
    bool ReadsOtherWorkbooks(const CWorkbook& workbook) const;
    // Typed text (the whole cell input, its first character skipped) into
    // token bytes for a cell of the sheet. Text that is not a formula, a
    // function given a count outside its bounds, a literal that does not fit
    // and text over 8,192 units give 22538; the formula is then unchanged.
    void InitializeFromText(const CsString& text, ISpreadSheet& sheet);
    // The formula's value for the cell; never throws. Anything thrown gives
    // the generic error, except a token or function that cannot be evaluated
    // here (22540): the cell keeps the value it holds, or #NAME? without one.
    void Evaluate(ISpreadSheet& sheet, TCellRef& cell, TCellData& result) const;
    // Evaluate for a formula that only reads: numbers, booleans, errors and
    // single cells of the workbook's sheets, joined by arithmetic and
    // comparison operators. Such an evaluation writes nothing the workbook
    // shares, so several threads may run it at once while nothing changes the
    // cells it reads. Returns false, with result untouched, for any other
    // formula, for a value that is a text (it would grow the string table)
    // and wherever Evaluate would not give the operators' value: the caller
    // then evaluates it with Evaluate on the thread that owns the workbook.
    bool EvaluateReadingOnly(ISpreadSheet& sheet, TCellRef& cell, TCellData& result) const;
    // "=" and the formula as text (a new string the caller owns); "=" and
    // workbook string 10 for a formula that has no text form, the empty text
    // for other failures.
    CsString* BuildStringForDisplayPurposes(const ISpreadSheet& sheet, const TCellRef& cell) const;
    // The same text into text (emptied first), for callers that reuse one
    // string; buffers, when given, are the text builder's working storage,
    // kept by the caller from formula to formula.
    void BuildStringForDisplayPurposes(const ISpreadSheet& sheet, const TCellRef& cell, CsString& text,
                                       FormulaEvaluation::StringifierBuffers* buffers = nullptr) const;
    // A new formula (the caller owns it): this one copied from cell from to
    // cell to, its relative references moved by the distance.
    Formula* RewriteFormulaForCell(const TCellRef& from, const TCellRef& to, const FunctionRegistry& registry) const;

    bool operator==(const Formula& other) const;

private:
    // A workbook holds a formula per formula cell: the bytes of a short one
    // live inside the object, a longer one's in a block of their own.
    static const unsigned kInlineBytes = 16;
    bool Inline() const { return m_tokenSize + m_extraSize <= kInlineBytes; }
    const unsigned char* Stored() const { return Inline() ? m_inline : m_heap; }
    void Assign(const unsigned char* tokens, unsigned tokenSize, const unsigned char* extra, unsigned extraSize);
    void Release();

    uint32_t m_tokenSize = 0;
    uint32_t m_extraSize = 0;
    union
    {
        unsigned char m_inline[kInlineBytes];
        unsigned char* m_heap;
    };
};

struct ArrayFormulaBlock;

// The array formula a cell's formula names when it is a tExp, from what the
// sheet's filter keeps; false for any other formula or when none is kept.
bool FindArrayFormula(const ISpreadSheet& sheet, const Formula& formula, ArrayFormulaBlock& block);
// The cell's element of the array formula's result: the formula evaluated
// at its anchor, its blocks taken element by element. A
// result of one row or one column fills the block's rows or columns, cells
// past its size show #N/A. False, with result untouched, when the formula
// cannot be evaluated here (an unknown function, bytes that do not decode).
bool EvaluateArrayFormulaCell(ISpreadSheet& sheet, const TCellRef& cell, const ArrayFormulaBlock& block,
                              TCellData& result);

// The cell whose formula is worked on and its worksheet.
struct FormulaInfoProvider
{
    FormulaInfoProvider(TCellRef& c, ISpreadSheet& s) : cell(c), sheet(s) {}
    TCellRef& cell;
    ISpreadSheet& sheet;
    // The formula is an array formula: its blocks go element by element
    // whatever their class, as those of array class do.
    bool arrayFormula = false;
};

} // namespace TB_Engine
} // namespace ORX
