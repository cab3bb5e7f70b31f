#pragma once
// Rewriting a formula token by token: each visited token is re-emitted as it
// was, replaced by another or dropped, and the result is a new formula whose
// jump distances (tAttrIf, tAttrSkip, tAttrChoose) and sub-expression lengths
// (the tMem tokens) still span the same tokens when token sizes changed.
#include <vector>

#include "engines/spreadsheet/formula/FormulaToken.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"

namespace ORX {
namespace TB_Engine {

class Formula;

namespace FormulaEvaluation {

class FormulaRewriter
{
public:
    // The token bytes being rewritten: a string token's stored size (8-bit
    // or 16-bit characters) is read there, since it is re-emitted with 16-bit
    // characters. Without them every token counts its re-emitted size.
    void setSource(const ByteVector* tokens) { m_source = tokens; }
    // The next token of the stream in stored order: emitted as it is, as
    // its replacement, or (null) not at all.
    void keep(const FormulaToken& token);
    void replace(const FormulaToken& original, const FormulaToken* replacement);

    // A new formula from what was emitted (the caller owns it). Jumps into a
    // dropped token land on the token after it; a jump or length that leads
    // outside the stream drops its token.
    Formula* result() const;

private:
    enum FixKind
    {
        ENone,
        EJump,   // 16-bit distance at byte 2 from the end of the token
        EChoose, // a table of 16-bit distances at byte 4 from the table's start
        ELength  // a sub-expression length: at byte 5 (long form) or 1 (short)
    };
    struct Entry
    {
        unsigned origStart;
        unsigned origSize;
        ByteVector bytes;
        ByteVector extra;
        FixKind fix;
        unsigned fieldAt;
    };
    void add(const FormulaToken& original, const FormulaToken* emitted);

    std::vector<Entry> m_entries;
    unsigned m_position = 0;
    const ByteVector* m_source = nullptr;
};

// Moves a formula to another cell: relative rows and columns follow the
// move, absolute ones stay; a reference that would leave the sheet becomes
// #REF!. Areas over all rows keep their rows and areas over all columns keep
// their columns. Cached areas (tMemArea) and reference lists are dropped.
class MoveFormulaVisitor : public CommonActionTokenVisitor
{
public:
    MoveFormulaVisitor(int rowDelta, int colDelta) : m_rowDelta(rowDelta), m_colDelta(colDelta) {}

    void visit(const tRef& token) override;
    void visit(const tArea& token) override;
    void visit(const tMemArea& token) override;
    void visit(const tRef3d& token) override;
    void visit(const tArea3d& token) override;
    void visit(const tRefList& token) override;
    using CommonActionTokenVisitor::visit;
    void commonAction(const FormulaToken& token) override { m_rewriter.keep(token); }

    // The moved formula; the caller owns it.
    Formula* getResult() const;
    // The token bytes the visit reads (see FormulaRewriter::setSource).
    void setSource(const ByteVector* tokens) { m_rewriter.setSource(tokens); }

private:
    template <class Area>
    void moveArea(const Area& token);

    int m_rowDelta;
    int m_colDelta;
    FormulaRewriter m_rewriter;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
