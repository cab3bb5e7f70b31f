/*
 * Records a formula's tokens one by one as they are visited, then joins them into a new formula
 * with its distances recomputed. RewriteFormulaForCell drives it: Accept sends the tokens through
 * MoveFormulaVisitor, which passes each one to the rewriter unchanged, moved, turned into an error
 * or dropped. The rewriter counts positions in the old stream as tokens arrive, so they must come
 * in stored order, dropped ones included. Only result() knows the new positions, so it runs after
 * the whole visit.
 */
#include "engines/spreadsheet/formula/MoveFormulaVisitor.h"

#include <algorithm>
#include <memory>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// Low byte first. There is no bounds check here: add() and the loops in result() make sure that at
// + 1 lies inside the token.
uint16_t readWord(ByteSpan bytes, unsigned at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void writeWord(ByteVector& bytes, unsigned at, unsigned value)
{
    bytes[at] = static_cast<unsigned char>(value & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

} // namespace

void FormulaRewriter::keep(const FormulaToken& token)
{
    add(token, &token);
}

void FormulaRewriter::replace(const FormulaToken& original, const FormulaToken* replacement)
{
    add(original, replacement);
}

// Serializes the emitted token at once and keeps no pointer to it, so callers may pass a local or
// a temporary. A null emitted token still gets an entry with no bytes, because old positions
// inside it must remain resolvable.
void FormulaRewriter::add(const FormulaToken& original, const FormulaToken* emitted)
{
    Entry entry;
    entry.origStart = m_position;
    entry.origSize = static_cast<unsigned>(original.byteCodeSize());
    // byteCodeSize() of a string is its 16-bit size. A stored 8-bit string of 3 characters takes 6
    // bytes but reports 9, which would shift each later origStart by 3. Skipping over the stored
    // string from just behind its id byte gives the true size; if that throws, the reported size
    // stands.
    if (m_source && dynamic_cast<const tStr*>(&original))
    {
        try
        {
            unsigned position = m_position + 1;
            ChAutoPtr<CsString> unused;
            tStr::buildString(*m_source, position, unused, false, true);
            entry.origSize = position - m_position;
        }
        catch (const CsException&)
        {
        }
    }
    entry.fix = ENone;
    entry.fieldAt = 0;
    m_position += entry.origSize;
    if (emitted)
        emitted->emitByteCode(entry.bytes, entry.extra);
    // Only a token re-emitted as itself can carry a distance to correct. The branches pick the
    // offset of the 16-bit field, counted from the id byte.
    if (emitted == &original)
    {
        if (const WordAttr* attr = dynamic_cast<const WordAttr*>(&original))
        {
            if (attr->kind() == 0x02 || attr->kind() == 0x08)
            {
                entry.fix = EJump;
                entry.fieldAt = 2;
            }
        }
        else if (dynamic_cast<const tAttrChoose*>(&original))
        {
            entry.fix = EChoose;
            entry.fieldAt = 4;
        }
        else if (dynamic_cast<const MemToken*>(&original))
        {
            entry.fix = ELength;
            entry.fieldAt = 5;
        }
        else if (dynamic_cast<const ShortMemToken*>(&original))
        {
            entry.fix = ELength;
            entry.fieldAt = 1;
        }
        // A token too short to hold its field is kept but not patched, so readWord and writeWord
        // stay within its bytes.
        if (entry.fix != ENone && entry.bytes.size() < entry.fieldAt + 2)
            entry.fix = ENone;
    }
    m_entries.push_back(std::move(entry));
}

// Works on a copy of the entries, so the recorded tokens stay as they were. The steps depend on
// their order: read old targets, empty the tokens with bad ones, lay out new starts, write new
// distances, join.
Formula* FormulaRewriter::result() const
{
    std::vector<Entry> entries(m_entries);
    const unsigned total = m_position;

    // The entry holding an original byte position, or entries.size() for the
    // end of the stream; -1 outside it.
    auto holding = [&](unsigned position) -> long {
        if (position == total)
            return static_cast<long>(entries.size());
        if (position > total)
            return -1;
        // Entries are sorted by origStart, so this finds the last one starting at or before the
        // position. With starts 0, 4 and 7, position 5 gives entry 1.
        size_t lo = 0, hi = entries.size();
        while (hi - lo > 1)
        {
            const size_t mid = (lo + hi) / 2;
            if (entries[mid].origStart <= position)
                lo = mid;
            else
                hi = mid;
        }
        return static_cast<long>(lo);
    };

    // The original targets of every jump and length, read before anything
    // moves; a target outside the stream drops its token.
    std::vector<std::vector<unsigned>> targets(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        Entry& e = entries[i];
        const unsigned end = e.origStart + e.origSize;
        if (e.fix == EJump || e.fix == ELength)
        {
            // Distances count from the end of the token: a 4-byte jump at 0 holding 6 leads to old
            // position 10.
            targets[i].push_back(end + readWord(e.bytes, e.fieldAt));
        }
        else if (e.fix == EChoose)
        {
            const unsigned table = e.origStart + e.fieldAt;
            for (unsigned at = e.fieldAt; at + 2 <= e.bytes.size(); at += 2)
                targets[i].push_back(table + readWord(e.bytes, at));
        }
        for (unsigned t : targets[i])
        {
            if (holding(t) < 0)
            {
                // The bytes are cleared before the new starts are computed, so the layout below
                // already counts this token as empty.
                e.bytes.clear();
                e.extra.clear();
                e.fix = ENone;
                break;
            }
        }
    }

    // New positions of every original byte.
    std::vector<unsigned> newStart(entries.size() + 1);
    // The extra last slot holds the new end of the stream, for targets that point just past the
    // last token.
    unsigned position = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        newStart[i] = position;
        position += static_cast<unsigned>(entries[i].bytes.size());
    }
    newStart[entries.size()] = position;
    auto moved = [&](unsigned original) -> unsigned {
        const long k = holding(original);
        if (k == static_cast<long>(entries.size()))
            return newStart[entries.size()];
        const Entry& e = entries[static_cast<size_t>(k)];
        // A dropped token is followed by what it cached: land there.
        if (e.bytes.empty())
            return newStart[static_cast<size_t>(k)];
        // A target inside a token keeps its offset from the token's start, capped at the last byte
        // in case the replacement is shorter.
        const unsigned within = std::min<unsigned>(original - e.origStart, static_cast<unsigned>(e.bytes.size()) - 1);
        return newStart[static_cast<size_t>(k)] + within;
    };

    for (size_t i = 0; i < entries.size(); ++i)
    {
        Entry& e = entries[i];
        if (e.fix == ENone)
            continue;
        const unsigned end = newStart[i] + static_cast<unsigned>(e.bytes.size());
        if (e.fix == EChoose)
        {
            const unsigned table = newStart[i] + e.fieldAt;
            unsigned at = e.fieldAt;
            for (unsigned t : targets[i])
            {
                writeWord(e.bytes, at, moved(t) - table);
                at += 2;
            }
        }
        else
        {
            // If the jump at 0 holding 6 spans a 6-byte string that grew to 9, old position 10
            // becomes 13 and the distance becomes 13 - 4 = 9.
            writeWord(e.bytes, e.fieldAt, moved(targets[i][0]) - end);
        }
    }

    ByteVector tokens, extra;
    for (const Entry& e : entries)
    {
        tokens.insert(tokens.end(), e.bytes.begin(), e.bytes.end());
        extra.insert(extra.end(), e.extra.begin(), e.extra.end());
    }
    return new Formula(tokens, extra);
}

// The shift is tried on a copy, since the original is still needed to build the error token and to
// count its old size.
void MoveFormulaVisitor::visit(const tRef& token)
{
    tRef moved(token);
    try
    {
        moved.shiftBy(m_rowDelta, m_colDelta, false);
    }
    catch (const CsException&)
    {
        const std::unique_ptr<FormulaToken> lost(NewReferenceError(token));
        m_rewriter.replace(token, lost.get());
        return;
    }
    m_rewriter.replace(token, &moved);
}

void MoveFormulaVisitor::visit(const tRef3d& token)
{
    tRef3d moved(token);
    try
    {
        moved.shiftBy(m_rowDelta, m_colDelta, false);
    }
    catch (const CsException&)
    {
        const std::unique_ptr<FormulaToken> lost(NewReferenceError(token));
        m_rewriter.replace(token, lost.get());
        return;
    }
    m_rewriter.replace(token, &moved);
}

// Without the exemption, a full column with relative rows moved down by one would push its bottom
// row off the sheet and become an error. With it, A:A moved three rows down and one column right
// becomes B:B.
template <class Area>
void MoveFormulaVisitor::moveArea(const Area& token)
{
    // A whole column keeps all its rows, a whole row all its columns.
    const bool allRows = token.getTopLeftRow() == 0 && token.getBottomRightRow() == kMaxRow;
    const bool allColumns = token.getTopLeftCol() == 0 && token.getBottomRightCol() == kMaxCol;
    Area moved(token);
    try
    {
        moved.shiftBy(allRows ? 0 : m_rowDelta, allColumns ? 0 : m_colDelta);
    }
    catch (const CsException&)
    {
        const std::unique_ptr<FormulaToken> lost(NewReferenceError(token));
        m_rewriter.replace(token, lost.get());
        return;
    }
    m_rewriter.replace(token, &moved);
}

void MoveFormulaVisitor::visit(const tArea& token)
{
    moveArea(token);
}

void MoveFormulaVisitor::visit(const tArea3d& token)
{
    moveArea(token);
}

// Only the cache token goes; the tokens it covers follow it in the stream and are moved on their
// own visits.
void MoveFormulaVisitor::visit(const tMemArea& token)
{
    m_rewriter.replace(token, nullptr);
}

void MoveFormulaVisitor::visit(const tRefList& token)
{
    m_rewriter.replace(token, nullptr);
}

Formula* MoveFormulaVisitor::getResult() const
{
    return m_rewriter.result();
}

} // namespace FormulaEvaluation

// The source bytes must be set before Accept, because string sizes are read from them during the
// visit. Moving from row 4 to row 9 gives a row delta of 5.
Formula* Formula::RewriteFormulaForCell(const TCellRef& from, const TCellRef& to,
                                        const FunctionRegistry& registry) const
{
    FormulaEvaluation::MoveFormulaVisitor visitor(to.row - from.row, to.col - from.col);
    const std::vector<unsigned char> source = TokenBytes();
    visitor.setSource(&source);
    Accept(visitor, registry);
    return visitor.getResult();
}

} // namespace TB_Engine
} // namespace ORX
