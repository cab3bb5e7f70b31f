/*
 * Stores a formula as token bytes followed directly by extra bytes, inside the object when short
 * and on the heap otherwise, and turns it to and from text and into cell values. Copying,
 * SetBytes, Initialize and InitializeFromText all end in Assign, which replaces both parts
 * together. Reading goes through Accept, which decodes the bytes and calls a visitor that prints,
 * evaluates or searches. Evaluate tries the array-formula path, then the plain evaluator, and
 * falls back on the value the cell holds; EvaluateReadingOnly is a narrower attempt whose false
 * leaves the work to Evaluate.
 */
#include "engines/spreadsheet/formula/Formula.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/FormulaByteCodeParser.h"
#include "engines/spreadsheet/formula/FormulaDeStringifier.h"
#include "engines/spreadsheet/formula/FormulaEvaluator.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "foundation/base/CsString.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ORX {
namespace TB_Engine {

// Stops the build when a new member or a larger inline buffer makes each formula bigger.
static_assert(sizeof(Formula) == 24, "a short formula takes one small block");

Formula::Formula(const Formula& other)
{
    // Assign calls Release on the old contents, so the members must already describe an empty
    // formula at this point; otherwise Release would delete a pointer that was never allocated.
    Assign(other.TokenData(), other.m_tokenSize, other.ExtraData(), other.m_extraSize);
}

Formula& Formula::operator=(const Formula& other)
{
    // Assign copes with its own bytes as input, so this test only saves a needless copy.
    if (this != &other)
        Assign(other.TokenData(), other.m_tokenSize, other.ExtraData(), other.m_extraSize);
    return *this;
}

// Takes over the other formula's storage without allocating, which is what lets it be noexcept.
Formula& Formula::operator=(Formula&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_tokenSize = other.m_tokenSize;
        m_extraSize = other.m_extraSize;
        // The inline buffer and the heap pointer share storage, so this copies whichever of the
        // two is in use; the sizes tell which it is.
        std::memcpy(m_inline, other.m_inline, kInlineBytes);
        // With both sizes at zero the source counts as inline and no longer owns the block.
        // Without this both objects would delete it.
        other.m_tokenSize = other.m_extraSize = 0;
    }
    return *this;
}

bool Formula::operator==(const Formula& other) const
{
    // Both sizes are compared, not just their sum: the same 7 bytes split as 5 + 2 and as 7 + 0
    // are different formulas. Equal sizes also keep std::equal within the other formula's bytes.
    return m_tokenSize == other.m_tokenSize && m_extraSize == other.m_extraSize &&
           std::equal(Stored(), Stored() + TotalByteStreamLen(), other.Stored());
}

void Formula::Release()
{
    // Has to be asked before the sizes are cleared, because they decide whether the storage is
    // inline; in the other order the block would leak.
    if (!Inline())
        delete[] m_heap;
    m_tokenSize = m_extraSize = 0;
}

// Replaces the whole contents. Whatever can throw happens before Release, so a failure leaves the
// old formula as it was.
void Formula::Assign(const unsigned char* tokens, unsigned tokenSize, const unsigned char* extra, unsigned extraSize)
{
    // The sum is formed in size_t because two 32-bit sizes can exceed 32 bits: where size_t has 64
    // bits, 0xFFFFFFFF + 1 is seen as too large instead of wrapping to 0.
    const size_t total = size_t(tokenSize) + extraSize;
    if (total > 0xFFFFFFFFu)
        throw CsException(22541);
    // The new bytes are copied before the old ones go: either may be a part
    // of this formula.
    unsigned char copy[kInlineBytes];
    unsigned char* target = copy;
    // Owns the new block until the formula takes it over.
    std::unique_ptr<unsigned char[]> block;
    if (total > kInlineBytes)
    {
        block.reset(new unsigned char[total]);
        target = block.get();
    }
    // An empty part may come with a null pointer, as from an empty vector's data(), and memcpy
    // must not be given one even for zero bytes.
    if (tokenSize)
        std::memcpy(target, tokens, tokenSize);
    if (extraSize)
        std::memcpy(target + tokenSize, extra, extraSize);
    // From here on nothing throws, so sizes and storage cannot end up disagreeing.
    Release();
    m_tokenSize = tokenSize;
    m_extraSize = extraSize;
    // A block exists exactly when total is above kInlineBytes, the same limit that later makes
    // Release delete it. For total 0 neither branch runs and the zero sizes are enough.
    if (block)
        m_heap = block.release();
    else if (total)
        std::memcpy(m_inline, copy, total);
}

std::vector<unsigned char> Formula::TokenBytes() const
{
    return std::vector<unsigned char>(TokenData(), TokenData() + m_tokenSize);
}

std::vector<unsigned char> Formula::ExtraBytes() const
{
    return std::vector<unsigned char>(ExtraData(), ExtraData() + m_extraSize);
}

void Formula::SetBytes(const std::vector<unsigned char>& tokenBytes, const std::vector<unsigned char>& extraBytes)
{
    // Checked before the casts: with a 64-bit size_t, a size of 0x100000005 would turn into 5. The
    // sum of the two sizes is left to Assign.
    if (tokenBytes.size() > 0xFFFFFFFFu || extraBytes.size() > 0xFFFFFFFFu)
        throw CsException(22541);
    Assign(tokenBytes.data(), static_cast<unsigned>(tokenBytes.size()), extraBytes.data(),
           static_cast<unsigned>(extraBytes.size()));
}

// Writes tokens and extra data as one run without their sizes. To read it back with Initialize,
// the caller has to keep the token length as well.
void Formula::CopyFormulaBytes(unsigned char* destination, unsigned capacity) const
{
    // Throws before anything is written; a larger destination keeps its bytes past the formula.
    if (capacity < TotalByteStreamLen())
        throw CsException(22541);
    if (TotalByteStreamLen())
        std::memcpy(destination, Stored(), TotalByteStreamLen());
}

void Formula::Initialize(const unsigned char* bytes, unsigned tokenLength, unsigned totalLength)
{
    // Guards the unsigned subtraction below. With tokenLength 5 and totalLength 12 the extra data
    // is the 7 bytes from bytes + 5; with the two swapped the difference would wrap to a huge
    // size.
    if (totalLength < tokenLength)
        throw CsException(22541);
    Assign(bytes, tokenLength, bytes + tokenLength, totalLength - tokenLength);
}

// Since the spans point into this object, a visitor must not cause this formula to be assigned or
// destroyed during the walk. Decoding failures reach the caller as exceptions, which the methods
// below turn into text, values or false.
void Formula::Accept(FormulaEvaluation::TokenVisitor& visitor, const FunctionRegistry& registry) const
{
    // The decoder reads the stored bytes where they lie.
    FormulaEvaluation::FormulaByteCodeParser::visitByteCode(
        FormulaEvaluation::ByteSpan(TokenData(), m_tokenSize), FormulaEvaluation::ByteSpan(ExtraData(), m_extraSize),
        visitor, registry);
}

// Parses text into byte code. The stored bytes are replaced in the last step, so text that is too
// long or does not parse leaves the previous formula in place.
void Formula::InitializeFromText(const CsString& text, ISpreadSheet& sheet)
{
    // Excel keeps formulas to this length; it also bounds the parse tree.
    const uint32_t kMaxFormulaText = 8192;
    // A text of exactly 8192 characters is still accepted.
    if (text.m_ulCount > kMaxFormulaText)
        throw CsException(22538);
    std::unique_ptr<FormulaDeStringifier> reader(new FormulaDeStringifier(sheet, text));
    reader->ConstructL();
    // Any nonzero result counts, so running out of parser memory is reported with the same code as
    // a syntax error.
    if (yyparse(reader.get()) != 0)
        throw CsException(22538);
    // Both parts are built in local vectors because the volatile attribute may still have to go in
    // front. Those 4 bytes are a whole tAttrVolatile token, and they make EvaluateReadingOnly
    // refuse the formula at its first token.
    std::vector<unsigned char> newTokens;
    std::vector<unsigned char> newExtra;
    reader->BuildByteCode(newTokens, newExtra);
    // A formula of a volatile function leads with tAttrVolatile, as Excel
    // writes it, so that a file saved says it is calculated every time.
    if (reader->CallsVolatileFunction())
        newTokens.insert(newTokens.begin(), {0x19, 0x01, 0x00, 0x00});
    SetBytes(newTokens, newExtra);
}

// The caller owns the returned string. The unique_ptr frees it if the other overload throws.
CsString* Formula::BuildStringForDisplayPurposes(const ISpreadSheet& sheet, const TCellRef& cell) const
{
    std::unique_ptr<CsString> result(new CsString);
    BuildStringForDisplayPurposes(sheet, cell, *result);
    return result.release();
}

// Replaces text with the formula's display form. A CsException is not passed on: codes 22540 and
// 22541 give an equals sign and the workbook's text for unsupported formulas, other codes leave
// the text empty. Other exception types go through to the caller.
void Formula::BuildStringForDisplayPurposes(const ISpreadSheet& sheet, const TCellRef& cell, CsString& text,
                                            FormulaEvaluation::StringifierBuffers* buffers) const
{
    if (text.m_pBuffer)
        text.erase(0);
    // The visitors take the provider's sheet and cell as they are; the text
    // output changes neither.
    TCellRef at(cell);
    const FormulaInfoProvider provider(at, const_cast<ISpreadSheet&>(sheet));
    try
    {
        FormulaEvaluation::FormulaStringifierVisitor stringifier(provider, buffers);
        Accept(stringifier, sheet.Workbook().Functions());
        // The reference points into the stringifier, so the text has to be appended before this
        // block ends.
        const CsString& result = stringifier.getResult();
        // Added after the walk has succeeded, so a formula that fails halfway leaves no partial
        // text here.
        text.append(static_cast<unsigned short>('='));
        text.append(result);
    }
    catch (const CsException& e)
    {
        // The exception may have come from an append above, so the text can already hold a part of
        // the result.
        if (text.m_pBuffer)
            text.erase(0);
        if (e.m_code == 22540 || e.m_code == 22541)
        {
            text.append(static_cast<unsigned short>('='));
            if (const IWorkbookStrings* strings = sheet.Workbook().StringProvider())
            {
                // The created string is owned here. Without a string provider, or when it returns
                // null, the result is the equals sign alone.
                std::unique_ptr<CsString> unsupported(strings->CreateWorkbookString(IWorkbookStrings::EUnsupported));
                if (unsupported)
                    text.append(*unsupported);
            }
        }
    }
}

namespace {

// Hands the evaluator the tokens that only read cells and constants; from
// the first other token on it hands over nothing and the evaluation is
// refused.
class ReadingOnlyTokens : public FormulaEvaluation::TokenVisitor
{
public:
    // Keeps a reference, so the evaluator has to outlive this object.
    explicit ReadingOnlyTokens(FormulaEvaluation::FormulaEvaluatorVisitor& evaluator) : m_evaluator(evaluator) {}
    // Covers both sources of refusal: a token not passed on, and a passed token that the evaluator
    // itself refused.
    bool refused() const { return m_refused || m_evaluator.Refused(); }
    bool Stopped() const override { return refused(); }

// The test matters because operators follow their operands. For 1+"2" the tokens are tInt, tStr,
// tAdd: tInt is passed, tStr refuses, and tAdd must then be held back, since the evaluator has one
// operand instead of two.
#define ZV_PASSED(T)                                                                                                   \
    void visit(const FormulaEvaluation::T& token) override                                                             \
    {                                                                                                                  \
        if (!m_refused)                                                                                                \
            m_evaluator.visit(token);                                                                                  \
    }
    // A token belongs in this list only if evaluating it leaves the workbook unchanged; a new
    // token type goes into the refused list unless that is certain.
    ZV_PASSED(tUplus) ZV_PASSED(tUminus) ZV_PASSED(tPercent) ZV_PASSED(tAdd) ZV_PASSED(tSub) ZV_PASSED(tMul)
    ZV_PASSED(tDiv) ZV_PASSED(tPower) ZV_PASSED(tLT) ZV_PASSED(tLE) ZV_PASSED(tEQ) ZV_PASSED(tGE) ZV_PASSED(tGT)
    ZV_PASSED(tNE) ZV_PASSED(tMissArg) ZV_PASSED(tErr) ZV_PASSED(tBool) ZV_PASSED(tInt) ZV_PASSED(tNum)
    ZV_PASSED(tRef) ZV_PASSED(tRef3d) ZV_PASSED(tRefErr) ZV_PASSED(tRefErr3d) ZV_PASSED(tParen)
    ZV_PASSED(tAttrSpace)
#undef ZV_PASSED

#define ZV_REFUSED(T)                                                                                                  \
    void visit(const FormulaEvaluation::T&) override { m_refused = true; }
    // Texts, blocks, names, functions (volatile ones among them) and the
    // rest: what may grow the string table, read a name or another
    // workbook, or keep state of its own.
    ZV_REFUSED(tConcat) ZV_REFUSED(tIsect) ZV_REFUSED(tList) ZV_REFUSED(tRange) ZV_REFUSED(tFunc)
    ZV_REFUSED(tFuncVar) ZV_REFUSED(tFuncCE) ZV_REFUSED(tStr) ZV_REFUSED(tArray) ZV_REFUSED(tName)
    ZV_REFUSED(tArea) ZV_REFUSED(tMemArea) ZV_REFUSED(tMemErr) ZV_REFUSED(tMemNoMem) ZV_REFUSED(tMemFunc)
    ZV_REFUSED(tAreaErr) ZV_REFUSED(tRefN) ZV_REFUSED(tAreaN) ZV_REFUSED(tMemAreaN) ZV_REFUSED(tMemNoMemN)
    ZV_REFUSED(tNameX) ZV_REFUSED(tArea3d) ZV_REFUSED(tAreaErr3d) ZV_REFUSED(tRefList) ZV_REFUSED(tExp)
    ZV_REFUSED(tTbl) ZV_REFUSED(tExtended) ZV_REFUSED(tAttrVolatile) ZV_REFUSED(tAttrIf) ZV_REFUSED(tAttrChoose)
    ZV_REFUSED(tAttrSkip) ZV_REFUSED(tAttrSum) ZV_REFUSED(tAttrAssign) ZV_REFUSED(tAttrSpaceVolatile)
#undef ZV_REFUSED

private:
    FormulaEvaluation::FormulaEvaluatorVisitor& m_evaluator;
    // Is set but never cleared, so one object serves one evaluation.
    bool m_refused = false;
};

// The final operand as cell data, except a text, which is only noted.
class ConvertUnlessText : public FormulaEvaluation::ConvertToTCellData
{
public:
    using ConvertToTCellData::ConvertToTCellData;
    using ConvertToTCellData::visit;
    // Writes nothing to the cell data, so the caller has to ask text() before it uses the value.
    // The using-declaration keeps the other visit overloads from being hidden by this one.
    void visit(const FormulaEvaluation::tStr&) override { m_text = true; }
    bool text() const { return m_text; }

private:
    bool m_text = false;
};

} // namespace

namespace {

// Finds a reference or a name in another workbook.
class OtherWorkbooks : public FormulaEvaluation::IgnoringTokenVisitor
{
public:
    explicit OtherWorkbooks(const BookLinkTable& links) : m_links(links) {}
    using IgnoringTokenVisitor::visit;
    // The tokens overridden here carry a link-table index; the base class ignores the others.
    void visit(const FormulaEvaluation::tRef3d& t) override { check(t.getExternalLinkRef()); }
    void visit(const FormulaEvaluation::tArea3d& t) override { check(t.getExternalLinkRef()); }
    void visit(const FormulaEvaluation::tRefErr3d& t) override { check(t.xti()); }
    void visit(const FormulaEvaluation::tAreaErr3d& t) override { check(t.xti()); }
    void visit(const FormulaEvaluation::tNameX& t) override { check(t.xti()); }
    bool found() const { return m_found; }

private:
    // Once a link is found the result stays true and the table is not asked again.
    void check(int xti) { m_found = m_found || m_links.LinksOtherWorkbook(xti); }
    const BookLinkTable& m_links;
    bool m_found = false;
};

} // namespace

// Walks the tokens without evaluating them. If the walk throws, the answer is false.
bool Formula::ReadsOtherWorkbooks(const CWorkbook& workbook) const
{
    OtherWorkbooks finder(workbook.LinkTable());
    try
    {
        Accept(finder, workbook.Functions());
    }
    catch (...)
    {
        return false;
    }
    return finder.found();
}

// Returns true with result set, or false with result untouched, in which case the caller goes on
// to Evaluate.
bool Formula::EvaluateReadingOnly(ISpreadSheet& sheet, TCellRef& cell, TCellData& result) const
{
    // Every failure, 22540 included, is left to Evaluate, which gives the
    // same failure its value.
    try
    {
        const FormulaInfoProvider provider(cell, sheet);
        FormulaEvaluation::FormulaEvaluatorVisitor evaluator(provider);
        ReadingOnlyTokens tokens(evaluator);
        Accept(tokens, sheet.Workbook().Functions());
        // Must precede getTokenResult: after a refusal the evaluator has seen only part of the
        // formula and its operand is not the formula's value.
        if (tokens.refused())
            return false;
        // The conversion fills a local value, so that a text or an exception found on the way does
        // not leave result half written.
        TCellData value;
        ConvertUnlessText convert(provider, &value);
        evaluator.getTokenResult().accept(convert);
        if (convert.text())
            return false;
        result = value;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Recognises a formula that is a single tExp token and looks up the array formula it points to.
// block may be partly filled even when the answer is false, so it is to be used only after true.
bool FindArrayFormula(const ISpreadSheet& sheet, const Formula& formula, ArrayFormulaBlock& block)
{
    const unsigned char* tokens = formula.TokenData();
    // The length is tested first, so an empty formula is not read. Five bytes are the type 0x01, a
    // 16-bit row and a 16-bit column.
    if (formula.TokenByteLen() != 5 || tokens[0] != 0x01)
        return false;
    const OpaqueFilterData* data = sheet.KeptFilterData();
    // The low byte comes first: 01 05 00 02 00 asks for the array formula at row 5, column 2.
    if (!data || !data->ArrayFormulaAt(sheet, tokens[1] | tokens[2] << 8, tokens[3] | tokens[4] << 8, block))
        return false;
    // EvaluateArrayFormulaCell relies on these checks: the token part is not empty and fits in the
    // bytes, so Initialize accepts the lengths, and the block's corners are not reversed.
    return block.formulaTokens > 0 && block.formulaTokens <= block.formula.size() &&
           block.firstRow <= block.lastRow && block.firstColumn <= block.lastColumn;
}

// Evaluates the block's formula anew for each cell and picks out that cell's element. False means
// that result was not touched and Evaluate should go on with its other steps.
bool EvaluateArrayFormulaCell(ISpreadSheet& sheet, const TCellRef& cell, const ArrayFormulaBlock& block,
                              TCellData& result)
{
    using namespace FormulaEvaluation;
    // Both ends of the block belong to it. This also keeps the row and column offsets computed
    // below from going negative.
    if (cell.row < block.firstRow || cell.row > block.lastRow || cell.col < block.firstColumn ||
        cell.col > block.lastColumn)
        return false;
    try
    {
        Formula formula;
        formula.Initialize(block.formula.data(), block.formulaTokens, static_cast<unsigned>(block.formula.size()));
        // The formula is evaluated at its anchor, the block's first cell.
        TCellRef anchor(block.anchorRow, block.anchorColumn);
        FormulaInfoProvider provider(anchor, sheet);
        // Set before the evaluator is created and the formula is walked; this is why the provider
        // is not const here, unlike in Evaluate.
        provider.arrayFormula = true;
        FormulaEvaluatorVisitor evaluator(provider);
        formula.Accept(evaluator, sheet.Workbook().Functions());
        // A complete formula leaves exactly one operand; any other depth has no single result to
        // share out.
        if (evaluator.Refused() || evaluator.depth() != 1)
            return false;
        // Refers to an operand held by the evaluator, which therefore has to stay alive until the
        // conversion is done.
        const OperandToken& value = evaluator.getTokenResult();
        // There are two ways to an array: ArrayOfBlock makes one that is owned here, or it gives
        // null and the operand may itself be a tArray. If neither holds, array is null and the
        // value is treated as a single one.
        std::unique_ptr<tArray> cells(ArrayOfBlock(value, provider));
        const tArray* array = cells ? cells.get() : dynamic_cast<const tArray*>(&value);
        TCellData data;
        ConvertToTCellData convert(provider, &data);
        if (array)
        {
            // An array without rows or columns has no element to take.
            if (array->rows() == 0 || array->columns() == 0)
                return false;
            // A single row or column fills every row or column of the
            // block; past the result's size the cells show #N/A.
            const unsigned row = array->rows() == 1 ? 0 : static_cast<unsigned>(cell.row - anchor.row);
            // With the anchor at row 4, column 1, the cell at row 6, column 2 takes element (2, 0)
            // of a result of 3 rows and 1 column: the row offset is 6 - 4, and the single column
            // is repeated.
            const unsigned col = array->columns() == 1 ? 0 : static_cast<unsigned>(cell.col - anchor.col);
            std::unique_ptr<ConstantOperandToken> element(array->atNoBoundsCheck(row, col));
            if (!element)
                return false;
            element->accept(convert);
        }
        else
        {
            // A single value is the same for every cell of the block, so no offset is needed.
            value.accept(convert);
            // One #VALUE! for the whole block is what a function that does
            // not take the arrays it was given answers: the cell keeps what
            // the file showed rather than lose it.
            TCell held(cell);
            // A cell that is empty or already shows an error has nothing worth keeping and takes
            // the #VALUE!.
            if (data.type == TCellData::EError && data.GetErrorKind() == TCellData::EValue &&
                sheet.GetCellCopy(held) && !held.value.IsEmpty() && held.value.type != TCellData::EError)
                return false;
        }
        // The first write to result, reached once every step has succeeded.
        result = data;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Always ends with a value in result unless an exception escapes the steps outside the try block.
// A refusal and error 22540 lead to the value the cell holds; other failures inside the try become
// a generic error.
void Formula::Evaluate(ISpreadSheet& sheet, TCellRef& cell, TCellData& result) const
{
    // A cell of an array formula takes its element of the formula's result;
    // one the engine cannot evaluate keeps its value.
    ArrayFormulaBlock block;
    // If either call answers false, the formula goes through the ordinary evaluation below.
    if (FindArrayFormula(sheet, *this, block) && EvaluateArrayFormulaCell(sheet, cell, block, result))
        return;
    try
    {
        const FormulaInfoProvider provider(cell, sheet);
        FormulaEvaluation::FormulaEvaluatorVisitor evaluator(provider);
        Accept(evaluator, sheet.Workbook().Functions());
        // A refusal is not an exception: control leaves the try block normally and reaches the
        // fallback at the end.
        if (!evaluator.Refused())
        {
            result = evaluator.getResult();
            return;
        }
    }
    catch (const CsException& e)
    {
        // Code 22540 is treated like a refusal and falls through. Any other code returns at once,
        // so an old value does not hide the error.
        if (e.m_code != 22540)
        {
            result = TCellData::Error(TCellData::EGenericError);
            return;
        }
    }
    catch (...)
    {
        result = TCellData::Error(TCellData::EGenericError);
        return;
    }
    // Refused: the value the cell holds, #NAME? without one.
    TCell held(cell);
    // Keeping the held value means that a formula this engine cannot calculate still shows its
    // last known result.
    if (sheet.GetCellCopy(held) && !held.value.IsEmpty())
        result = held.value;
    else
        result = TCellData::Error(TCellData::EName);
}

} // namespace TB_Engine
} // namespace ORX
