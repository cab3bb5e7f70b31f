#include "engines/spreadsheet/formula/ShiftReferences.h"

#include <algorithm>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

bool ShiftLine(int& line, const SheetLineEdit& edit, int maxLine)
{
    if (line < edit.first || line > maxLine)
        return true;
    if (!edit.deletion)
    {
        if (line > maxLine - edit.count)
            return false;
        line += edit.count;
        return true;
    }
    if (line - edit.first < edit.count)
        return false;
    line -= edit.count;
    return true;
}

bool ShiftArea(TSheetArea& area, const SheetLineEdit& edit, int maxRow, int maxColumn)
{
    const int limit = edit.rows ? maxRow : maxColumn;
    int& low = edit.rows ? area.firstRow : area.firstColumn;
    int& high = edit.rows ? area.lastRow : area.lastColumn;
    if (area.firstRow < 0 || area.firstColumn < 0 || area.lastRow > maxRow || area.lastColumn > maxColumn ||
        low > high || (low == 0 && high == limit) || high < edit.first)
        return true;
    if (!edit.deletion)
    {
        if (low >= edit.first)
        {
            if (low > limit - edit.count)
                return false;
            low += edit.count;
        }
        high = high > limit - edit.count ? limit : high + edit.count;
        return true;
    }
    const int end = edit.first + edit.count; // one past the deleted block
    if (low >= edit.first && high < end)
        return false;
    low = low < edit.first ? low : (low < end ? edit.first : low - edit.count);
    high = high >= end ? high - edit.count : edit.first - 1;
    return true;
}

namespace {

// Keeps the elements that keep: those for which move gives true.
template <class T, class Move>
void keepMovedFeatures(std::vector<T>& items, Move move)
{
    items.erase(std::remove_if(items.begin(), items.end(), [&](T& item) { return !move(item); }), items.end());
}

void shiftPageBreaks(std::vector<int>& breaks, const SheetLineEdit& edit, int maxLine)
{
    // A break is the first line of a new page: it goes with its line, and
    // one that would stand on the first line breaks nothing.
    keepMovedFeatures(breaks, [&](int& line) { return ShiftLine(line, edit, maxLine) && line > 0; });
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
}

bool areaReaches(const TSheetArea& area, bool rows, int first)
{
    return (rows ? area.lastRow : area.lastColumn) >= first;
}

} // namespace

void ShiftSheetFeatures(SheetFeatures& features, const SheetLineEdit& edit)
{
    if (edit.count <= 0 || edit.first < 0)
        return;
    auto area = [&](TSheetArea& a) { return ShiftArea(a, edit, kMaxRow, kMaxCol); };
    // A merge the edit leaves one cell is none.
    keepMovedFeatures(features.merges, [&](TSheetArea& a) {
        const bool single = a.firstRow == a.lastRow && a.firstColumn == a.lastColumn;
        return area(a) && (single || a.firstRow != a.lastRow || a.firstColumn != a.lastColumn);
    });
    keepMovedFeatures(features.hyperlinks, [&](SheetFeatures::Hyperlink& h) { return area(h.area); });
    keepMovedFeatures(features.notes, [&](SheetFeatures::Note& n) {
        return ShiftLine(edit.rows ? n.row : n.column, edit, edit.rows ? kMaxRow : kMaxCol);
    });
    keepMovedFeatures(features.validations, [&](SheetFeatures::Validation& v) {
        keepMovedFeatures(v.areas, area);
        return !v.areas.empty();
    });
    shiftPageBreaks(edit.rows ? features.rowBreaks : features.columnBreaks, edit, edit.rows ? kMaxRow : kMaxCol);
    features.edits.push_back(edit);
}

bool FeaturesFrom(const SheetFeatures& features, bool rows, int first)
{
    for (const TSheetArea& a : features.merges)
        if (areaReaches(a, rows, first))
            return true;
    for (const SheetFeatures::Hyperlink& h : features.hyperlinks)
        if (areaReaches(h.area, rows, first))
            return true;
    for (const SheetFeatures::Note& n : features.notes)
        if ((rows ? n.row : n.column) >= first)
            return true;
    for (const SheetFeatures::Validation& v : features.validations)
        for (const TSheetArea& a : v.areas)
            if (areaReaches(a, rows, first))
                return true;
    for (const int line : rows ? features.rowBreaks : features.columnBreaks)
        if (line >= first)
            return true;
    return false;
}

namespace FormulaEvaluation {

namespace {

// A reference's four words: rows first and last, column words first and last
// (a single cell has first = last).
struct Words
{
    uint16_t rowFirst, rowLast, colFirst, colLast;
};

ByteVector areaBytes(const Words& w)
{
    ByteVector bytes;
    for (uint16_t v : {w.rowFirst, w.rowLast, w.colFirst, w.colLast})
    {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    return bytes;
}

} // namespace

void ShiftBase::emitErrorOrThrow(const FormulaToken& original, int code, bool asArea) const
{
    static const int kErrors[] = {kErrNull, kErrDiv0, kErrValue, kErrRef, kErrName, kErrNum, kErrNA};
    if (code < kNullError || code > kNAError)
        throw CsException(code);
    if (code == kRefError)
    {
        // A reference into deleted cells stays a reference, in its #REF! form.
        std::unique_ptr<FormulaToken> lost(NewReferenceError(original, asArea));
        if (lost)
        {
            m_rewriter.replace(original, lost.get());
            return;
        }
    }
    const tErr error(kErrors[code - kNullError]);
    m_rewriter.replace(original, &error);
}

int ReferenceShifter::shiftPosition(int position) const
{
    const int limit = m_rows ? kMaxRow : kMaxCol;
    if (position < m_first)
        return position;
    if (!m_deletion)
    {
        if (position + m_count > limit)
            throw CsException(kRefError);
        return position + m_count;
    }
    if (position < m_first + m_count)
        throw CsException(kRefError);
    return position - m_count;
}

bool ReferenceShifter::shiftSpan(int& low, int& high) const
{
    const int limit = m_rows ? kMaxRow : kMaxCol;
    // Whole columns (rows) stay whole.
    if (low == 0 && high == limit)
        return false;
    if (!m_deletion)
    {
        // Each end moves on its own: an area across the insertion grows.
        const int newLow = low >= m_first ? low + m_count : low;
        const int newHigh = high >= m_first ? high + m_count : high;
        if (newLow == low && newHigh == high)
            return false;
        if (newLow > limit || newHigh > limit)
            throw CsException(kRefError);
        low = newLow;
        high = newHigh;
        return true;
    }
    const int end = m_first + m_count; // one past the deleted block
    if (high < m_first)
        return false;
    if (low >= m_first && high < end)
        throw CsException(kRefError); // wholly deleted
    // Ends inside the block keep the rows that remain.
    low = low < m_first ? low : (low < end ? m_first : low - m_count);
    high = high >= end ? high - m_count : m_first - 1;
    return true;
}

tRef ReferenceShifter::shiftRef(const tRef& ref, bool& moved) const
{
    const uint16_t colWord = ref.getColWord();
    int row = ref.getRow(), col = ref.getCol();
    if (m_rows)
        row = shiftPosition(row);
    else
        col = shiftPosition(col);
    moved = row != ref.getRow() || col != ref.getCol();
    return tRef(ref.type(), static_cast<uint16_t>(row), static_cast<uint16_t>((colWord & 0xFF00) | col));
}

tArea ReferenceShifter::shiftArea(const tArea& area, bool& moved) const
{
    const tRef& a = area.topLeftRef();
    const tRef& b = area.bottomRightRef();
    int lowRow = a.getRow(), highRow = b.getRow(), lowCol = a.getCol(), highCol = b.getCol();
    int& low = m_rows ? lowRow : lowCol;
    int& high = m_rows ? highRow : highCol;
    // A reversed area is shifted as the block it covers and kept reversed.
    const bool reversed = low > high;
    if (reversed)
        std::swap(low, high);
    moved = shiftSpan(low, high);
    if (reversed)
        std::swap(low, high);
    const Words w{static_cast<uint16_t>(lowRow), static_cast<uint16_t>(highRow),
                  static_cast<uint16_t>((a.getColWord() & 0xFF00) | lowCol),
                  static_cast<uint16_t>((b.getColWord() & 0xFF00) | highCol)};
    const ByteVector bytes = areaBytes(w);
    unsigned position = 0;
    return tArea(area.type(), bytes, position);
}

void ReferenceShifter::defer(const OperandToken& token, bool shiftable)
{
    if (m_pending.size() == 2)
    {
        emitSingle(m_pending.front());
        m_pending.erase(m_pending.begin());
    }
    m_pending.push_back(Pending{std::unique_ptr<OperandToken>(token.clone()), shiftable});
}

void ReferenceShifter::finish() const
{
    for (const Pending& pending : m_pending)
        emitSingle(pending);
    m_pending.clear();
}

void ReferenceShifter::visit(const tRef& token)
{
    defer(token, m_twoDimensional);
}

void ReferenceShifter::visit(const tRef3d& token)
{
    defer(token, TB_CellUtil::IsOnlyFromSameSheet(token, m_worksheet));
}

void ReferenceShifter::commonAction(const FormulaToken& token)
{
    finish();
    m_rewriter.keep(token);
}

void ReferenceShifter::visit(const tRange& token)
{
    if (m_pending.size() == 2)
    {
        const Pending a{std::move(m_pending[0].token), m_pending[0].shiftable};
        const Pending b{std::move(m_pending[1].token), m_pending[1].shiftable};
        m_pending.clear();
        emitPair(a, b, token);
        return;
    }
    commonAction(token);
}

void ReferenceShifter::emitSingle(const Pending& pending) const
{
    const OperandToken& token = *pending.token;
    const tRef* ref = dynamic_cast<const tRef*>(&token);
    const tRef3d* ref3d = dynamic_cast<const tRef3d*>(&token);
    if (!pending.shiftable || (!ref && !ref3d))
    {
        m_rewriter.keep(token);
        return;
    }
    try
    {
        bool moved = false;
        const tRef shifted = shiftRef(ref ? *ref : ref3d->ref(), moved);
        if (!moved)
        {
            m_rewriter.keep(token);
            return;
        }
        if (ref)
            m_rewriter.replace(token, &shifted);
        else
        {
            const tRef3d replacement(ref3d->type(), ref3d->getExternalLinkRef(), shifted.getRow(),
                                     shifted.getColWord());
            m_rewriter.replace(token, &replacement);
        }
    }
    catch (const CsException& e)
    {
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

void ReferenceShifter::emitPair(const Pending& pa, const Pending& pb, const FormulaToken& range)
{
    const OperandToken& a = *pa.token;
    const OperandToken& b = *pb.token;
    const tRef* ra = dynamic_cast<const tRef*>(&a);
    const tRef* rb = dynamic_cast<const tRef*>(&b);
    const tRef3d* ta = dynamic_cast<const tRef3d*>(&a);
    const tRef3d* tb = dynamic_cast<const tRef3d*>(&b);
    const bool flat = ra && rb;
    const bool deep = ta && tb && ta->getExternalLinkRef() == tb->getExternalLinkRef();
    if (!flat && !deep)
    {
        // Not one area: each reference on its own.
        emitSingle(pa);
        emitSingle(pb);
        m_rewriter.keep(range);
        return;
    }
    if (!pa.shiftable)
    {
        m_rewriter.keep(a);
        m_rewriter.keep(b);
        m_rewriter.keep(range);
        return;
    }
    const tRef& first = flat ? *ra : ta->ref();
    const tRef& second = flat ? *rb : tb->ref();
    const tArea area(tRef(0x24, first.getRow(), first.getColWord()), tRef(0x24, second.getRow(), second.getColWord()));
    try
    {
        bool moved = false;
        const tArea shifted = shiftArea(area, moved);
        if (!moved)
        {
            m_rewriter.keep(a);
            m_rewriter.keep(b);
            m_rewriter.keep(range);
            return;
        }
        const tRef& na = shifted.topLeftRef();
        const tRef& nb = shifted.bottomRightRef();
        if (flat)
        {
            const tRef newA(ra->type(), na.getRow(), na.getColWord()), newB(rb->type(), nb.getRow(), nb.getColWord());
            m_rewriter.replace(a, &newA);
            m_rewriter.replace(b, &newB);
        }
        else
        {
            const tRef3d newA(ta->type(), ta->getExternalLinkRef(), na.getRow(), na.getColWord());
            const tRef3d newB(tb->type(), tb->getExternalLinkRef(), nb.getRow(), nb.getColWord());
            m_rewriter.replace(a, &newA);
            m_rewriter.replace(b, &newB);
        }
        m_rewriter.keep(range);
    }
    catch (const CsException& e)
    {
        // The whole area goes: one error in place of the two references and
        // the operator.
        emitErrorOrThrow(a, e.m_code, true);
        m_rewriter.replace(b, nullptr);
        m_rewriter.replace(range, nullptr);
    }
    m_changed = true;
}

void ReferenceShifter::visit(const tArea& token)
{
    finish();
    if (!m_twoDimensional)
    {
        m_rewriter.keep(token);
        return;
    }
    try
    {
        bool moved = false;
        const tArea shifted = shiftArea(token, moved);
        if (!moved)
        {
            m_rewriter.keep(token);
            return;
        }
        m_rewriter.replace(token, &shifted);
    }
    catch (const CsException& e)
    {
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

void ReferenceShifter::visit(const tArea3d& token)
{
    finish();
    if (!TB_CellUtil::IsOnlyFromSameSheet(token, m_worksheet))
    {
        m_rewriter.keep(token);
        return;
    }
    try
    {
        bool moved = false;
        const tArea shifted = shiftArea(token.area(), moved);
        if (!moved)
        {
            m_rewriter.keep(token);
            return;
        }
        const uint16_t xti = token.getExternalLinkRef();
        ByteVector bytes{static_cast<unsigned char>(xti & 0xFF), static_cast<unsigned char>(xti >> 8)};
        const ByteVector area = areaBytes(Words{shifted.topLeftRef().getRow(), shifted.bottomRightRef().getRow(),
                                                shifted.topLeftRef().getColWord(),
                                                shifted.bottomRightRef().getColWord()});
        bytes.insert(bytes.end(), area.begin(), area.end());
        unsigned position = 0;
        const tArea3d replacement(token.type(), bytes, position);
        m_rewriter.replace(token, &replacement);
    }
    catch (const CsException& e)
    {
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

void ReferenceShifter::visit(const tMemArea& token)
{
    finish();
    m_rewriter.replace(token, nullptr);
}

void ReferenceShifter::visit(const tRefList& token)
{
    finish();
    m_rewriter.replace(token, nullptr);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
