#include "engines/spreadsheet/formula/FormulaEvaluator.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/BinaryOperators.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/ReferenceOperators.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// ---- reading references as values

namespace {

void visitValue(ConstantOperandToken* value, OperandVisitor& visitor)
{
    std::unique_ptr<ConstantOperandToken> owned(value);
    if (owned)
        owned->accept(visitor);
}

} // namespace

void AutoResolveRefsVisitor::visit(const tRef& token)
{
    // The cell's value as a token on the stack: a reference on the formula's
    // own sheet is read for every operand, and a token made on the heap for
    // each read costs more than the read.
    TB_CellUtil::visitTCellData(m_provider.sheet,
                                TB_CellUtil::Dereference(TCellRef(token.getRow(), token.getCol()), m_provider.sheet),
                                true, *this);
}

void AutoResolveRefsVisitor::visit(const tArea& token)
{
    visitValue(TB_CellUtil::ResolveRangeToValue(token, m_provider.sheet, m_provider.cell), *this);
}

void AutoResolveRefsVisitor::visit(const tRef3d& token)
{
    visitValue(TB_CellUtil::Dereference(token, m_provider.sheet, m_provider.cell), *this);
}

void AutoResolveRefsVisitor::visit(const tArea3d& token)
{
    visitValue(TB_CellUtil::ResolveRangeToValue(token, m_provider.sheet, m_provider.cell), *this);
}

namespace {

const int kMostArrayCells = 1 << 20;

tArray* arrayOfCells(const ISpreadSheet& sheet, int top, int left, int bottom, int right)
{
    if (double(bottom - top + 1) * double(right - left + 1) > kMostArrayCells)
        return nullptr;
    std::vector<std::unique_ptr<ConstantOperandToken>> owned;
    std::vector<ConstantOperandToken*> elements;
    owned.reserve(size_t(bottom - top + 1) * size_t(right - left + 1));
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
        {
            ConstantOperandToken* value =
                TB_CellUtil::convertTCellDataToToken(TB_CellUtil::Dereference(TCellRef(r, c), sheet), sheet, true);
            owned.emplace_back(value ? value : new tErr(kErrValue));
            elements.push_back(owned.back().get());
        }
    return new tArray(elements, static_cast<unsigned>(right - left + 1));
}

} // namespace

namespace {

// An operand of array class, or of any class inside an array formula.
bool readAsArray(int type, const FormulaInfoProvider& provider)
{
    return (type & 0x60) == 0x60 || provider.arrayFormula;
}

tArray* arrayOf3dBlock(const tArea3d& token, const FormulaInfoProvider& provider)
{
    if (TB_CellUtil::HowManySheets(token, provider.sheet) != 1)
        return nullptr;
    const ISpreadSheet* first = nullptr;
    const ISpreadSheet* last = nullptr;
    provider.sheet.Workbook().LinkTable().ResolveInternal(token.getExternalLinkRef(), provider.sheet.Workbook(), first,
                                                          last);
    if (!first)
        return nullptr;
    const tArea& area = token.area();
    return arrayOfCells(*first, area.topRow(), area.leftCol(), area.bottomRow(), area.rightCol());
}

} // namespace

tArray* ArrayOfArrayClassBlock(const tArea& token, const FormulaInfoProvider& provider)
{
    if (!readAsArray(token.type(), provider))
        return nullptr;
    return arrayOfCells(provider.sheet, token.topRow(), token.leftCol(), token.bottomRow(), token.rightCol());
}

tArray* ArrayOfArrayClassBlock(const tArea3d& token, const FormulaInfoProvider& provider)
{
    return readAsArray(token.type(), provider) ? arrayOf3dBlock(token, provider) : nullptr;
}

tArray* ArrayOfBlock(const OperandToken& token, const FormulaInfoProvider& provider)
{
    if (const tArea* area = dynamic_cast<const tArea*>(&token))
        return arrayOfCells(provider.sheet, area->topRow(), area->leftCol(), area->bottomRow(), area->rightCol());
    if (const tArea3d* area3d = dynamic_cast<const tArea3d*>(&token))
        return arrayOf3dBlock(*area3d, provider);
    return nullptr;
}

void AutoResolveRefsVisitor::visit(const tRefList&)
{
    const tErr value(kErrValue);
    static_cast<OperandVisitor&>(*this).visit(value);
}

// ---- the result as cell data

// A formula never yields an empty value: an empty cell it reads, or a
// missing argument, is the number 0, as spreadsheet files store it.
void ConvertToTCellData::visit(const tMissArg&)
{
    *m_data = TCellData::Number(0.0);
}

void ConvertToTCellData::visit(const tStr& token)
{
    const int index = m_provider.sheet.Workbook().StringTable().AddL(new CsString(token.text()));
    *m_data = TCellData::String(index);
}

void ConvertToTCellData::visit(const tErr& token)
{
    switch (token.code())
    {
    case kErrNull: *m_data = TCellData::Error(TCellData::ENull); break;
    case kErrDiv0: *m_data = TCellData::Error(TCellData::EDivZero); break;
    case kErrValue: *m_data = TCellData::Error(TCellData::EValue); break;
    case kErrRef: *m_data = TCellData::Error(TCellData::ERef); break;
    case kErrName: *m_data = TCellData::Error(TCellData::EName); break;
    case kErrNum: *m_data = TCellData::Error(TCellData::ENum); break;
    case kErrNA: *m_data = TCellData::Error(TCellData::ENA); break;
    case kErrGeneric: *m_data = TCellData::Error(TCellData::EGenericError); break;
    default: *m_data = TCellData(); break;
    }
}

void ConvertToTCellData::visit(const tBool& token)
{
    *m_data = TCellData::Boolean(token.value());
}

void ConvertToTCellData::visit(const tInt& token)
{
    *m_data = TCellData::Number(token.value());
}

void ConvertToTCellData::visit(const tNum& token)
{
    // A value that is not finite cannot be shown or stored.
    *m_data = std::isfinite(token.value()) ? TCellData::Number(token.value()) : TCellData::Error(TCellData::ENum);
}

void ConvertToTCellData::visit(const tArray& token)
{
    std::unique_ptr<ConstantOperandToken> first(token.at(0, 0));
    if (first)
        first->accept(*this);
}

// ---- unary operators

void UnaryOp::number(double value)
{
    m_result->reset(new tNum(value));
}

void UnaryOp::visit(const tMissArg&)
{
    number(m_kind == 1 ? -0.0 : 0.0);
}

// Unary plus leaves a text as it is; minus and percent read a text that
// spells a number as that number, as arithmetic does.
void UnaryOp::visit(const tStr& token)
{
    double v = 0;
    if (m_kind == 0)
        m_result->reset(token.clone());
    else if (TB_CellUtil::ParseNumber(token.text(), v))
        number(m_kind == 1 ? -v : v / 100);
    else
        m_result->reset(new tErr(kErrValue));
}

void UnaryOp::visit(const tErr& token)
{
    m_result->reset(token.clone());
}

void UnaryOp::visit(const tBool& token)
{
    if (m_kind == 0)
        m_result->reset(token.clone());
    else
        number(token.value() ? (m_kind == 1 ? -1.0 : 0.01) : 0.0);
}

void UnaryOp::visit(const tInt& token)
{
    const double v = token.value();
    number(m_kind == 0 ? v : (m_kind == 1 ? -v : v / 100));
}

void UnaryOp::visit(const tNum& token)
{
    const double v = token.value();
    number(m_kind == 0 ? v : (m_kind == 1 ? -v : v / 100));
}

void UnaryOp::visit(const tArea& token)
{
    if (std::unique_ptr<tArray> array{ArrayOfArrayClassBlock(token, m_provider)})
        visit(*array);
    else
        AutoResolveRefsVisitor::visit(token);
}

void UnaryOp::visit(const tArea3d& token)
{
    if (std::unique_ptr<tArray> array{ArrayOfArrayClassBlock(token, m_provider)})
        visit(*array);
    else
        AutoResolveRefsVisitor::visit(token);
}

void UnaryOp::visit(const tArray& token)
{
    if (m_kind == 0)
        m_result->reset(token.clone());
    else if (m_kind == 1)
        m_result->reset(token.mul(tArray(-1.0), m_provider));
    else
        m_result->reset(token.div(tArray(100.0), m_provider));
}

void LookForErrors::visit(const tErr& token)
{
    m_error.reset(token.cloneArrayToken());
}

// ---- the evaluator

namespace {

// The operand stack of the last evaluation on this thread, emptied, for the
// next one: a recalculation evaluates formula after formula, and each would
// otherwise ask the heap for its stack and give it back. An evaluation that
// starts while another one holds it (a name's definition) makes its own.
thread_local std::vector<OperandToken*> t_spareStack;

} // namespace

FormulaEvaluatorVisitor::FormulaEvaluatorVisitor(const FormulaInfoProvider& provider) : m_provider(provider)
{
    m_stack.swap(t_spareStack);
    // Room for the operands of most formulas at once, instead of a few
    // reallocations as the stack grows.
    m_stack.reserve(8);
}

FormulaEvaluatorVisitor::~FormulaEvaluatorVisitor()
{
    for (OperandToken* token : m_stack)
        delete token;
    m_stack.clear();
    // A stack grown by a long formula is let go.
    if (t_spareStack.capacity() == 0 && m_stack.capacity() <= 64)
        m_stack.swap(t_spareStack);
}

void FormulaEvaluatorVisitor::push(OperandToken* token)
{
    std::unique_ptr<OperandToken> owned(token);
    m_stack.push_back(owned.get());
    owned.release();
}

OperandToken* FormulaEvaluatorVisitor::pop()
{
    if (m_stack.empty())
        throw CsException(22541);
    OperandToken* top = m_stack.back();
    m_stack.pop_back();
    return top;
}

const OperandToken& FormulaEvaluatorVisitor::getTokenResult() const
{
    if (m_stack.empty())
        throw CsException(22541);
    return *m_stack.front();
}

TCellData FormulaEvaluatorVisitor::getResult()
{
    TCellData data;
    ConvertToTCellData convert(m_provider, &data);
    getTokenResult().accept(convert);
    return data;
}

void FormulaEvaluatorVisitor::pushClone(const OperandToken& token)
{
    push(token.clone());
}

// Noted rather than thrown: a workbook may hold thousands of calls of a
// function the engine does not calculate, and each would unwind the walk.
void FormulaEvaluatorVisitor::refuse()
{
    m_refused = true;
}

void FormulaEvaluatorVisitor::runOp(int opType)
{
    if (m_stack.size() < 2)
        throw CsException(22541);
    std::unique_ptr<OperandToken> right(pop());
    std::unique_ptr<OperandToken> left(pop());
    push(BinaryOpFunctor::apply(opType, m_provider, *left, *right));
}

void FormulaEvaluatorVisitor::runReferenceOp(int opType)
{
    if (m_stack.size() < 2)
        throw CsException(22541);
    std::unique_ptr<ReferenceBinaryOpFunctor> functor(ReferenceBinaryOpFunctor::create(opType, m_provider));
    std::unique_ptr<OperandToken> right(pop());
    std::unique_ptr<OperandToken> left(pop());
    try
    {
        push(functor->calc(*left, *right));
    }
    catch (const CsException& e)
    {
        // Range and intersection throw for an operand that is an error or no
        // reference (an empty intersection below them, a name's value); from
        // here on it is the formula's error value, as every other operator
        // passes one on. Codes that are no error value leave the evaluator.
        push(tErr::createFromOrThrow(e.m_code));
    }
}

void FormulaEvaluatorVisitor::unary(int kind)
{
    std::unique_ptr<OperandToken> operand(pop());
    std::unique_ptr<OperandToken> result;
    UnaryOp op(m_provider, kind, &result);
    operand->accept(op);
    if (!result)
        result.reset(new tErr(kErrValue));
    push(result.release());
}

void FormulaEvaluatorVisitor::call(const BuiltInFunction* function, int argCount)
{
    if (!function || !function->isSupported() || argCount < 0)
        return refuse();
    if (static_cast<size_t>(argCount) > m_stack.size())
        throw CsException(22541);
    OperandToken* const* last = m_stack.data() + m_stack.size();
    std::unique_ptr<OperandToken> result(function->calculate(ArgIterator(last - argCount, last), m_provider));
    if (!result)
        throw CsException(22541);
    for (int i = 0; i < argCount; ++i)
        delete pop();
    push(result.release());
}

// Operands are pushed as copies; references stay references.
#define ZV_PUSH_CLONE(T)                                                                                               \
    void FormulaEvaluatorVisitor::visit(const T& token) { pushClone(token); }
ZV_PUSH_CLONE(tMissArg)
ZV_PUSH_CLONE(tStr)
ZV_PUSH_CLONE(tErr)
ZV_PUSH_CLONE(tBool)
ZV_PUSH_CLONE(tInt)
ZV_PUSH_CLONE(tNum)
ZV_PUSH_CLONE(tArray)
ZV_PUSH_CLONE(tRef)
ZV_PUSH_CLONE(tArea)
ZV_PUSH_CLONE(tRefList)
#undef ZV_PUSH_CLONE

namespace {

// The most cells of another workbook read into one array (a whole column):
// a larger block is not evaluated, as the arrays and operations over it
// would take time and memory out of proportion to a formula's text.
const unsigned long kMostExternalCells = 1ul << 16;

// A constant of the value the file cached for a cell of another workbook;
// a cell not cached reads as an empty cell, as the applications read it.
ConstantOperandToken* externalValue(const XlOper* cached, bool arrayElement)
{
    ConstantOperandToken* value = nullptr;
    switch (cached ? cached->type : XlOper::kNil)
    {
    case XlOper::kNumber: value = new tNum(cached->number); break;
    case XlOper::kBoolean: value = new tBool(cached->boolean != 0); break;
    case XlOper::kError: value = new tErr(static_cast<uint8_t>(cached->error)); break;
    case XlOper::kString:
    {
        CsString text;
        if (cached->string)
            NameLinkTable::createCsStringFromOcText(cached->string->text, text);
        value = new tStr(text);
        break;
    }
    default:
    {
        tMissArg* empty = new tMissArg();
        empty->marks.fromCell = !arrayElement;
        value = empty;
        break;
    }
    }
    return value;
}

// The values another workbook cached for a block, in rows of width, as an
// array (which copies the elements).
tArray* cachedArray(const std::vector<const XlOper*>& cached, unsigned width)
{
    std::vector<ConstantOperandToken*> elements;
    elements.reserve(cached.size());
    struct Owned
    {
        std::vector<ConstantOperandToken*>& v;
        ~Owned()
        {
            for (ConstantOperandToken* t : v)
                delete t;
        }
    } owned{elements};
    for (const XlOper* value : cached)
        elements.push_back(externalValue(value, true));
    return new tArray(elements, width);
}

} // namespace

// A 3-D reference into one sheet of another workbook reads the values the
// file cached for that sheet, as Excel and LibreOffice read them until the
// link is updated. Any other link (an add-in, DDE, several sheets of another
// workbook, a sheet the file caches nothing of) cannot be read here: the
// cell keeps its value as for any token that cannot be evaluated.
void FormulaEvaluatorVisitor::visit(const tRef3d& token)
{
    const BookLinkTable& links = m_provider.sheet.Workbook().LinkTable();
    const int xti = token.getExternalLinkRef();
    if (links.IsValid(xti) && !links.IsInternalToBook(xti))
    {
        if (!links.ExternalSheetCached(xti))
            return refuse();
        return push(externalValue(links.ExternalCachedValue(xti, token.ref().getRow(), token.ref().getCol()), false));
    }
    pushClone(token);
}

void FormulaEvaluatorVisitor::visit(const tArea3d& token)
{
    const BookLinkTable& links = m_provider.sheet.Workbook().LinkTable();
    const int xti = token.getExternalLinkRef();
    if (links.IsValid(xti) && !links.IsInternalToBook(xti))
    {
        const tArea& area = token.area();
        const unsigned top = static_cast<unsigned>(std::min(area.topRow(), area.bottomRow()));
        const unsigned bottom = static_cast<unsigned>(std::max(area.topRow(), area.bottomRow()));
        const unsigned left = static_cast<unsigned>(std::min(area.leftCol(), area.rightCol()));
        const unsigned right = static_cast<unsigned>(std::max(area.leftCol(), area.rightCol()));
        const unsigned long cells = static_cast<unsigned long>(bottom - top + 1) * (right - left + 1);
        if (!links.ExternalSheetCached(xti) || cells > kMostExternalCells)
            return refuse();
        // The block's cached values in one pass over the cache.
        std::vector<const XlOper*> cached;
        links.ExternalCachedBlock(xti, top, left, bottom, right, cached);
        return push(cachedArray(cached, right - left + 1));
    }
    pushClone(token);
}

// Another workbook's defined name naming a cell or block of one of its
// sheets reads the values the file cached there, as its 3-D reference
// would; any other extern name (an add-in function, a name the cache cannot
// give) cannot be read here.
void FormulaEvaluatorVisitor::visit(const tNameX& token)
{
    std::vector<const XlOper*> cached;
    unsigned width = 0;
    if (!m_provider.sheet.Workbook().LinkTable().ExternalNameCachedBlock(token.xti(), token.index(),
                                                                        kMostExternalCells, cached, width))
        return refuse();
    if (cached.size() == 1)
        return push(externalValue(cached[0], false));
    push(cachedArray(cached, width));
}

#define ZV_PUSH_REF_ERROR(T)                                                                                           \
    void FormulaEvaluatorVisitor::visit(const T&) { push(new tErr(kErrRef)); }
ZV_PUSH_REF_ERROR(tRefErr)
ZV_PUSH_REF_ERROR(tAreaErr)
ZV_PUSH_REF_ERROR(tRefErr3d)
ZV_PUSH_REF_ERROR(tAreaErr3d)
#undef ZV_PUSH_REF_ERROR

#define ZV_BINARY(T, OP)                                                                                               \
    void FormulaEvaluatorVisitor::visit(const T&) { runOp(BinaryOpFunctor::OP); }
ZV_BINARY(tAdd, add)
ZV_BINARY(tSub, sub)
ZV_BINARY(tMul, mul)
ZV_BINARY(tDiv, div)
ZV_BINARY(tPower, pow)
ZV_BINARY(tLT, lessThan)
ZV_BINARY(tLE, lessThanEqual)
ZV_BINARY(tEQ, equal)
ZV_BINARY(tGE, greaterThanEqual)
ZV_BINARY(tGT, greaterThan)
ZV_BINARY(tNE, notEqual)
ZV_BINARY(tConcat, concatenate)
#undef ZV_BINARY

void FormulaEvaluatorVisitor::visit(const tRange&)
{
    runReferenceOp(0);
}

void FormulaEvaluatorVisitor::visit(const tIsect&)
{
    runReferenceOp(1);
}

void FormulaEvaluatorVisitor::visit(const tList&)
{
    runReferenceOp(2);
}

void FormulaEvaluatorVisitor::visit(const tUplus&)
{
    unary(0);
}

void FormulaEvaluatorVisitor::visit(const tUminus&)
{
    unary(1);
}

void FormulaEvaluatorVisitor::visit(const tPercent&)
{
    unary(2);
}

void FormulaEvaluatorVisitor::visit(const tFunc& token)
{
    call(token.function(), token.argCount());
}

void FormulaEvaluatorVisitor::visit(const tFuncVar& token)
{
    call(token.function(), token.argCount());
}

void FormulaEvaluatorVisitor::visit(const tAttrSum&)
{
    const tFuncVar sum(4, 1, m_provider.sheet.Workbook().Functions());
    call(sum.function(), sum.argCount());
}

void FormulaEvaluatorVisitor::visit(const tName& token)
{
    m_provider.sheet.Workbook().NameTable().visitResolvedLink(token.index(), *this, m_provider);
}

#define ZV_NO_EFFECT(T)                                                                                                \
    void FormulaEvaluatorVisitor::visit(const T&) {}
ZV_NO_EFFECT(tParen)
ZV_NO_EFFECT(tAttrVolatile)
ZV_NO_EFFECT(tAttrIf)
ZV_NO_EFFECT(tAttrChoose)
ZV_NO_EFFECT(tAttrSkip)
ZV_NO_EFFECT(tAttrAssign)
ZV_NO_EFFECT(tAttrSpace)
ZV_NO_EFFECT(tAttrSpaceVolatile)
ZV_NO_EFFECT(tMemArea)
ZV_NO_EFFECT(tMemErr)
ZV_NO_EFFECT(tMemFunc)
#undef ZV_NO_EFFECT

#define ZV_REFUSED(T)                                                                                                  \
    void FormulaEvaluatorVisitor::visit(const T&) { refuse(); }
ZV_REFUSED(tFuncCE)
ZV_REFUSED(tTbl)
ZV_REFUSED(tExp)
ZV_REFUSED(tExtended)
ZV_REFUSED(tRefN)
ZV_REFUSED(tAreaN)
ZV_REFUSED(tMemNoMem)
ZV_REFUSED(tMemNoMemN)
ZV_REFUSED(tMemAreaN)
#undef ZV_REFUSED

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
