/*
 * Evaluates the range, intersection and union operators on two operand tokens. Range and
 * intersection use double dispatch: the left operand's accept makes a combiner typed for its kind,
 * the right operand's accept calls the strategy overload for that pair, and calc clones the token
 * the strategy has stored. Union instead turns the left operand into a list and lets that list
 * join the right operand. Pairs that cannot be combined and empty intersections are stored as
 * error tokens, while an operand that is no reference raises an exception, which union turns back
 * into a token.
 */
#include "engines/spreadsheet/formula/ReferenceOperators.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"

#include <algorithm>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// An operand that is no reference: an error throws its own code, anything
// else #VALUE!.
[[noreturn]] void notAReference(const tErr* error)
{
    if (error)
        error->throwError();
    // Also reached if throwError should ever return, so that the [[noreturn]] promise holds on
    // both paths.
    throw CsException(kValueError);
}

// Refuses every operand but the references; each reference kind goes to
// onReference.
class ReferenceOnlyVisitor : public OperandVisitor
{
public:
    void visit(const tMissArg&) override { notAReference(nullptr); }
    void visit(const tStr&) override { notAReference(nullptr); }
    void visit(const tErr& token) override { notAReference(&token); }
    void visit(const tBool&) override { notAReference(nullptr); }
    void visit(const tInt&) override { notAReference(nullptr); }
    void visit(const tNum&) override { notAReference(nullptr); }
    void visit(const tArray&) override { notAReference(nullptr); }
};

// The right operand of a pair whose left operand is of kind T.
template <class T>
class CombineFrom : public ReferenceOnlyVisitor
{
public:
    // Holds both arguments by reference: the left token and the strategy must outlive the
    // combiner. In calc both do.
    CombineFrom(const T& left, CombinerStrategy& strategy) : m_left(left), m_strategy(strategy) {}
    using ReferenceOnlyVisitor::visit;
    // T and the visited type pick the strategy overload at compile time. With an area on the left
    // and a cell on the right, this calls (tArea, tRef), whose default swaps the operands and
    // calls (tRef, tArea). The swap is harmless for range and intersection, which are symmetric; a
    // strategy that depends on operand order would have to override the reversed pairs too.
    void visit(const tRef& token) override { m_strategy(m_left, token); }
    void visit(const tArea& token) override { m_strategy(m_left, token); }
    void visit(const tRef3d& token) override { m_strategy(m_left, token); }
    void visit(const tArea3d& token) override { m_strategy(m_left, token); }
    void visit(const tRefList& token) override { m_strategy(m_left, token); }

private:
    const T& m_left;
    CombinerStrategy& m_strategy;
};

// Makes the combiner for the left operand's kind.
class CreateCombinerProxy : public ReferenceOnlyVisitor
{
public:
    explicit CreateCombinerProxy(CombinerStrategy& strategy) : m_strategy(strategy) {}
    using ReferenceOnlyVisitor::visit;
    // The left token's concrete type is known only inside this visit, so it is kept as the
    // combiner's template argument for the second dispatch.
    void visit(const tRef& token) override { m_combiner.reset(new CombineFrom<tRef>(token, m_strategy)); }
    void visit(const tArea& token) override { m_combiner.reset(new CombineFrom<tArea>(token, m_strategy)); }
    void visit(const tRef3d& token) override { m_combiner.reset(new CombineFrom<tRef3d>(token, m_strategy)); }
    void visit(const tArea3d& token) override { m_combiner.reset(new CombineFrom<tArea3d>(token, m_strategy)); }
    void visit(const tRefList& token) override { m_combiner.reset(new CombineFrom<tRefList>(token, m_strategy)); }

    // Valid only after a left operand has accepted this visitor. The pointer cannot be null then,
    // since each visit either sets it or throws.
    OperandVisitor& combiner() { return *m_combiner; }

private:
    CombinerStrategy& m_strategy;
    std::unique_ptr<OperandVisitor> m_combiner;
};

// The left operand of a union as a list.
class ListArgCreator : public ReferenceOnlyVisitor
{
public:
    explicit ListArgCreator(const ISpreadSheet& sheet) : m_sheet(sheet) {}
    using ReferenceOnlyVisitor::visit;
    // A 2-D reference names no sheet, so the formula's own sheet is given along with it; the 3-D
    // kinds carry their link and need none.
    void visit(const tRef& token) override { m_list.reset(new tRefList(token, m_sheet)); }
    void visit(const tArea& token) override { m_list.reset(new tRefList(token, m_sheet)); }
    void visit(const tRef3d& token) override { m_list.reset(new tRefList(token)); }
    void visit(const tArea3d& token) override { m_list.reset(new tRefList(token)); }
    void visit(const tRefList& token) override { m_list.reset(new tRefList(token)); }

    // As with the combiner, call this only after an accept that did not throw.
    const tRefList& list() const { return *m_list; }

private:
    const ISpreadSheet& m_sheet;
    std::unique_ptr<tRefList> m_list;
};

// Takes inclusive corners already in order, top <= bottom and left <= right, and does not sort
// them. The caller owns the token. The type's 0x60 bits hold the class: the default 0x25 has 0x20
// there, 0x65 has 0x60, the array class.
tArea* spanning(int top, int left, int bottom, int right, int type = 0x25)
{
    return new tArea(type, static_cast<uint16_t>(top), static_cast<uint16_t>(left), static_cast<uint16_t>(bottom),
                     static_cast<uint16_t>(right));
}

} // namespace

// ---- the strategy's defaults: pairs that cannot be combined

void CombinerStrategy::valueError()
{
    setResult(new tErr(kErrValue));
}

// What a strategy leaves to these defaults is its list of refused pairs. Range leaves the pairs of
// a 2-D with a 3-D reference and those with a list; intersection leaves only those with a list.
void CombinerStrategy::operator()(const tRef&, const tRef&) { valueError(); }
void CombinerStrategy::operator()(const tRef&, const tArea&) { valueError(); }
void CombinerStrategy::operator()(const tRef&, const tRef3d&) { valueError(); }
void CombinerStrategy::operator()(const tRef&, const tArea3d&) { valueError(); }
void CombinerStrategy::operator()(const tRef&, const tRefList&) { valueError(); }
void CombinerStrategy::operator()(const tArea&, const tArea&) { valueError(); }
void CombinerStrategy::operator()(const tArea&, const tRef3d&) { valueError(); }
void CombinerStrategy::operator()(const tArea&, const tArea3d&) { valueError(); }
void CombinerStrategy::operator()(const tArea&, const tRefList&) { valueError(); }
void CombinerStrategy::operator()(const tRef3d&, const tRef3d&) { valueError(); }
void CombinerStrategy::operator()(const tRef3d&, const tArea3d&) { valueError(); }
void CombinerStrategy::operator()(const tRef3d&, const tRefList&) { valueError(); }
void CombinerStrategy::operator()(const tArea3d&, const tArea3d&) { valueError(); }
void CombinerStrategy::operator()(const tArea3d&, const tRefList&) { valueError(); }
void CombinerStrategy::operator()(const tRefList&, const tRefList&) { valueError(); }

// ---- range

void RangeStrategy::operator()(const tRef& a, const tRef& b)
{
    // Two cells of array class (typed inside an argument that takes arrays)
    // span a block of array class, as any two do in an array formula.
    const bool array = m_provider.arrayFormula || ((a.type() & 0x60) == 0x60 && (b.type() & 0x60) == 0x60);
    // The cells may come in any order: row 5, column 2 with row 2, column 4 gives top 2, left 2,
    // bottom 5, right 4.
    setResult(spanning(std::min(a.getRow(), b.getRow()), std::min(a.getCol(), b.getCol()),
                       std::max(a.getRow(), b.getRow()), std::max(a.getCol(), b.getCol()), array ? 0x65 : 0x25));
}

void RangeStrategy::operator()(const tRef& a, const tArea& b)
{
    // The explicit int spares std::min and std::max from deducing one type from a cell's and a
    // block's getters, which fails if these return different types.
    setResult(spanning(std::min<int>(a.getRow(), b.topRow()), std::min<int>(a.getCol(), b.leftCol()),
                       std::max<int>(a.getRow(), b.bottomRow()), std::max<int>(a.getCol(), b.rightCol())));
}

void RangeStrategy::operator()(const tArea& a, const tArea& b)
{
    setResult(spanning(std::min(a.topRow(), b.topRow()), std::min(a.leftCol(), b.leftCol()),
                       std::max(a.bottomRow(), b.bottomRow()), std::max(a.rightCol(), b.rightCol())));
}

void RangeStrategy::operator()(const tRef3d& a, const tRef3d& b)
{
    // Compares link indices, not the sheets they stand for, so two different links are refused
    // without being resolved.
    if (a.getExternalLinkRef() != b.getExternalLinkRef())
        return valueError();
    // A temporary that only supplies the corners: it is freed on return, and the 3-D token built
    // from it is the result.
    std::unique_ptr<tArea> area(spanning(std::min(a.getRow(), b.getRow()), std::min(a.getCol(), b.getCol()),
                                         std::max(a.getRow(), b.getRow()), std::max(a.getCol(), b.getCol())));
    setResult(new tArea3d(a.getExternalLinkRef(), *area));
}

void RangeStrategy::operator()(const tRef3d& a, const tArea3d& b)
{
    if (a.getExternalLinkRef() != b.getExternalLinkRef())
        return valueError();
    // A second strategy does the 2-D work, so its result stays apart from this one's and is freed
    // on return.
    RangeStrategy plain(m_provider);
    plain(a.ref(), b.area());
    // The static_cast relies on the (tRef, tArea) range always storing a tArea. If that overload
    // ever stored an error, this cast would have to become a check.
    setResult(new tArea3d(a.getExternalLinkRef(), static_cast<const tArea&>(*plain.result())));
}

void RangeStrategy::operator()(const tArea3d& a, const tArea3d& b)
{
    if (a.getExternalLinkRef() != b.getExternalLinkRef())
        return valueError();
    RangeStrategy plain(m_provider);
    plain(a.area(), b.area());
    setResult(new tArea3d(a.getExternalLinkRef(), static_cast<const tArea&>(*plain.result())));
}

// ---- intersection

void IntersectStrategy::operator()(const tRef& a, const tRef& b)
{
    // The result is a clone of the left cell, so it keeps that token's own type.
    if (a.getRow() == b.getRow() && a.getCol() == b.getCol())
        setResult(a.clone());
    else
        setResult(new tErr(kErrNull));
}

void IntersectStrategy::operator()(const tRef& a, const tArea& b)
{
    if (b.contains(a))
        setResult(a.clone());
    else
        setResult(new tErr(kErrNull));
}

void IntersectStrategy::operator()(const tArea& a, const tArea& b)
{
    // Bounds are inclusive, so blocks that share just an edge row do meet: rows 1-5 and 5-9 pass,
    // as 5 > 5 is false, while rows 1-4 and 5-9 give #NULL!, as 5 > 4.
    if (a.topRow() > b.bottomRow() || b.topRow() > a.bottomRow() || a.leftCol() > b.rightCol() ||
        b.leftCol() > a.rightCol())
        return setResult(new tErr(kErrNull));
    // The later start and the earlier end on each axis: rows 2-8 with 5-12 give 5-8. The test
    // above ensures the corners are in order. An overlap of one cell is still an area.
    setResult(spanning(std::max(a.topRow(), b.topRow()), std::max(a.leftCol(), b.leftCol()),
                       std::min(a.bottomRow(), b.bottomRow()), std::min(a.rightCol(), b.rightCol())));
}

int IntersectStrategy::sheetOf(int link) const
{
    const ISpreadSheet& sheet = m_provider.sheet;
    // Checked first, so that only a link to valid sheets is turned into indices.
    if (!TB_CellUtil::LinkReferencesValidSheets(link, sheet))
        return -1;
    int first = 0, last = 0;
    TB_CellUtil::CalcSheetIndicesFromLink(sheet, link, first, last);
    // A link spanning sheets 2 to 4 gives -1, as does an invalid one. Callers must therefore test
    // for a negative value before comparing, or two unresolved links would look like the same
    // sheet.
    return first == last ? first : -1;
}

template <class A, class B>
void IntersectStrategy::onOneSheet(const A& a, const B& b, int link)
{
    IntersectStrategy plain(m_provider);
    plain(a, b);
    const OperandToken* found = plain.result();
    // The token found belongs to plain and dies with it, so it is cloned or rebuilt here. With a
    // link, a cell or an area is rebuilt as its 3-D kind; an error such as #NULL! matches neither
    // cast and is passed on unchanged.
    if (link < 0 || !found)
        setResult(found ? found->clone() : new tErr(kErrNull));
    else if (const tRef* ref = dynamic_cast<const tRef*>(found))
        setResult(new tRef3d(0x3A, static_cast<uint16_t>(link), ref->getRow(), ref->getColWord()));
    else if (const tArea* area = dynamic_cast<const tArea*>(found))
        setResult(new tArea3d(static_cast<uint16_t>(link), *area));
    else
        setResult(found->clone());
}

void IntersectStrategy::operator()(const tRef& a, const tRef3d& b)
{
    const int at = sheetOf(b.getExternalLinkRef());
    // The 2-D operand lies on the formula's sheet, so the link must resolve to exactly that sheet.
    if (at < 0 || at != m_provider.sheet.Workbook().SheetIndex(&m_provider.sheet))
        return setResult(new tErr(kErrNull));
    // The link -1 asks for a 2-D result, which suffices because the shared cells are on the
    // formula's own sheet.
    onOneSheet(a, b.ref(), -1);
}

void IntersectStrategy::operator()(const tRef& a, const tArea3d& b)
{
    const int at = sheetOf(b.getExternalLinkRef());
    if (at < 0 || at != m_provider.sheet.Workbook().SheetIndex(&m_provider.sheet))
        return setResult(new tErr(kErrNull));
    onOneSheet(a, b.area(), -1);
}

void IntersectStrategy::operator()(const tArea& a, const tRef3d& b)
{
    const int at = sheetOf(b.getExternalLinkRef());
    if (at < 0 || at != m_provider.sheet.Workbook().SheetIndex(&m_provider.sheet))
        return setResult(new tErr(kErrNull));
    // Passed cell first, the order in which the 2-D overload is written; the shared cells are the
    // same either way.
    onOneSheet(b.ref(), a, -1);
}

void IntersectStrategy::operator()(const tArea& a, const tArea3d& b)
{
    const int at = sheetOf(b.getExternalLinkRef());
    if (at < 0 || at != m_provider.sheet.Workbook().SheetIndex(&m_provider.sheet))
        return setResult(new tErr(kErrNull));
    onOneSheet(a, b.area(), -1);
}

void IntersectStrategy::operator()(const tRef3d& a, const tRef3d& b)
{
    const int at = sheetOf(a.getExternalLinkRef());
    // Equal links pass without needing a single sheet, so a link over several sheets can meet
    // itself. Different links must resolve to the same one: links 3 and 7 both naming sheet 2
    // pass, and the result carries link 3, the left one.
    if (a.getExternalLinkRef() != b.getExternalLinkRef() && (at < 0 || at != sheetOf(b.getExternalLinkRef())))
        return setResult(new tErr(kErrNull));
    onOneSheet(a.ref(), b.ref(), a.getExternalLinkRef());
}

void IntersectStrategy::operator()(const tRef3d& a, const tArea3d& b)
{
    const int at = sheetOf(a.getExternalLinkRef());
    if (a.getExternalLinkRef() != b.getExternalLinkRef() && (at < 0 || at != sheetOf(b.getExternalLinkRef())))
        return setResult(new tErr(kErrNull));
    onOneSheet(a.ref(), b.area(), a.getExternalLinkRef());
}

void IntersectStrategy::operator()(const tArea3d& a, const tArea3d& b)
{
    const int at = sheetOf(a.getExternalLinkRef());
    if (a.getExternalLinkRef() != b.getExternalLinkRef() && (at < 0 || at != sheetOf(b.getExternalLinkRef())))
        return setResult(new tErr(kErrNull));
    onOneSheet(a.area(), b.area(), a.getExternalLinkRef());
}

// ---- the functors

template <class Strategy>
OperandToken* ReferenceBinaryOp<Strategy>::calc(const OperandToken& left, const OperandToken& right)
{
    // Declared before the proxy because the proxy and the combiner it makes both refer to it.
    Strategy strategy(m_provider);
    CreateCombinerProxy proxy(strategy);
    // Must come before the right operand, as it creates the combiner. A left operand that is no
    // reference throws here, so when both operands are errors the left one's code is reported.
    left.accept(proxy);
    right.accept(proxy.combiner());
    if (!strategy.result())
        return new tErr(kErrValue);
    // The strategy owns its result and is destroyed on return, so the caller gets a copy of its
    // own.
    return strategy.result()->clone();
}

// The template's member is defined only in this file, so other files depend on these
// instantiations to link. A new strategy needs its own line here.
template class ReferenceBinaryOp<RangeStrategy>;
template class ReferenceBinaryOp<IntersectStrategy>;

OperandToken* ListBinaryOp::calc(const OperandToken& left, const OperandToken& right)
{
    // Unlike the range and intersection functors, which let the exception out, union hands the
    // error back as a token.
    try
    {
        ListArgCreator creator(m_provider.sheet);
        left.accept(creator);
        return creator.list().unionOp(&right, m_provider.sheet);
    }
    catch (const CsException& e)
    {
        return tErr::createFromOrThrow(e.m_code);
    }
}

ReferenceBinaryOpFunctor* ReferenceBinaryOpFunctor::create(int opType, const FormulaInfoProvider& provider)
{
    // The caller owns the functor and must allow for null. The functor keeps a reference to the
    // provider, which has to outlive it.
    switch (opType)
    {
    case 0: return new ReferenceBinaryOp<RangeStrategy>(provider);
    case 1: return new ReferenceBinaryOp<IntersectStrategy>(provider);
    case 2: return new ListBinaryOp(provider);
    default: return nullptr;
    }
}

// ---- union

// The parts of a list may lie on different sheets: each keeps its own, and
// what reads the list reads every part where it is.
void RefListUnionVisitor::unite(const tRefList& right)
{
    // The visits for single references pass a temporary list that dies when this call ends, so the
    // new list must not depend on it afterwards.
    m_result.reset(new tRefList(m_left, right));
}

void RefListUnionVisitor::visit(const tMissArg&) { m_result.reset(new tErr(kErrValue)); }
void RefListUnionVisitor::visit(const tStr&) { m_result.reset(new tErr(kErrValue)); }
// Stored rather than thrown, and cloned so that the operand keeps its own error code instead of
// becoming #VALUE!.
void RefListUnionVisitor::visit(const tErr& token) { m_result.reset(token.clone()); }
void RefListUnionVisitor::visit(const tBool&) { m_result.reset(new tErr(kErrValue)); }
void RefListUnionVisitor::visit(const tInt&) { m_result.reset(new tErr(kErrValue)); }
void RefListUnionVisitor::visit(const tNum&) { m_result.reset(new tErr(kErrValue)); }
void RefListUnionVisitor::visit(const tArray&) { m_result.reset(new tErr(kErrValue)); }
void RefListUnionVisitor::visit(const tRef& token) { unite(tRefList(token, m_sheet)); }
void RefListUnionVisitor::visit(const tArea& token) { unite(tRefList(token, m_sheet)); }
void RefListUnionVisitor::visit(const tRef3d& token) { unite(tRefList(token)); }
void RefListUnionVisitor::visit(const tArea3d& token) { unite(tRefList(token)); }
void RefListUnionVisitor::visit(const tRefList& token) { unite(token); }

// ---- links

int LinkFinder::result(const OperandToken& token)
{
    // The finder starts at -1 and only the two 3-D visits change it. A reference list gives -1 as
    // well, even if its parts are 3-D.
    LinkFinder finder;
    token.accept(finder);
    return finder.m_link;
}

void LinkFinder::visit(const tRef3d& token)
{
    m_link = token.getExternalLinkRef();
}

void LinkFinder::visit(const tArea3d& token)
{
    m_link = token.getExternalLinkRef();
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
