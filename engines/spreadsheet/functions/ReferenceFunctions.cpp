#include "engines/spreadsheet/functions/ReferenceFunctions.h"

#include <algorithm>
#include <memory>

#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaEvaluator.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {
namespace ReferenceFunctions {

namespace {

const int kValue = 15;
const int kRef = 23;

// A block of cells, on the formula's own sheet (xti < 0) or on the one
// sheet of a link-table entry.
struct Block
{
    int xti = -1;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The reference token of a block inside the sheet: one cell or an area.
OperandToken* referenceOf(const Block& b)
{
    const uint16_t top = static_cast<uint16_t>(b.top), bottom = static_cast<uint16_t>(b.bottom);
    const uint8_t left = static_cast<uint8_t>(b.left), right = static_cast<uint8_t>(b.right);
    const bool one = b.top == b.bottom && b.left == b.right;
    if (b.xti < 0)
        return one ? static_cast<OperandToken*>(new tRef(top, true, left, true))
                   : new tArea(tRef(top, true, left, true), tRef(bottom, true, right, true));
    const uint16_t xti = static_cast<uint16_t>(b.xti);
    return one ? static_cast<OperandToken*>(new tRef3d(xti, top, true, left, true))
               : new tArea3d(xti, top, true, left, true, bottom, true, right, true);
}

bool insideSheet(const Block& b)
{
    return b.top >= 0 && b.left >= 0 && b.bottom <= kMaxRow && b.right <= kMaxCol && b.top <= b.bottom &&
           b.left <= b.right;
}

// The block a reference argument names; false (with the error) for any
// other operand, a list of areas or a reference over several sheets.
bool blockOf(const OperandToken& token, const ISpreadSheet& sheet, Block& b, int& error)
{
    error = kValue;
    if (const tRef* r = dynamic_cast<const tRef*>(&token))
    {
        b.top = b.bottom = r->getRow();
        b.left = b.right = r->getCol();
        return true;
    }
    if (const tArea* a = dynamic_cast<const tArea*>(&token))
    {
        b.top = a->getTopLeftRow();
        b.left = a->getTopLeftCol();
        b.bottom = a->getBottomRightRow();
        b.right = a->getBottomRightCol();
        return true;
    }
    if (const tRef3d* r = dynamic_cast<const tRef3d*>(&token))
    {
        if (TB_CellUtil::HowManySheets(*r, sheet) != 1)
            return false;
        b.xti = r->getExternalLinkRef();
        b.top = b.bottom = r->getRow();
        b.left = b.right = r->getCol();
        return true;
    }
    if (const tArea3d* a = dynamic_cast<const tArea3d*>(&token))
    {
        if (TB_CellUtil::HowManySheets(*a, sheet) != 1)
            return false;
        b.xti = a->getExternalLinkRef();
        b.top = a->getTopLeftRow();
        b.left = a->getTopLeftCol();
        b.bottom = a->getBottomRightRow();
        b.right = a->getBottomRightCol();
        return true;
    }
    if (const tErr* e = dynamic_cast<const tErr*>(&token))
        error = e->code();
    return false;
}

const tMissArg& missingArgument()
{
    static const tMissArg missing;
    return missing;
}

const OperandToken& arg(ArgIterator args, size_t i)
{
    return i < args.size() ? *args.begin()[i] : static_cast<const OperandToken&>(missingArgument());
}

// Argument i as a whole number, truncated toward zero; fallback when it is
// missing or left empty.
double wholeArg(ArgIterator args, size_t i, const FormulaInfoProvider& provider, double fallback)
{
    const OperandToken& token = arg(args, i);
    if (dynamic_cast<const tMissArg*>(&token))
        return fallback;
    const double v = NumberVisitor::getResult(token, provider, 0, kConvertAll);
    return TB_FunctionUtil::IntPart(v);
}

// ---- reference texts

bool isLetter(unsigned short c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(unsigned short c)
{
    return c >= '0' && c <= '9';
}

unsigned short upper(unsigned short c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned short>(c - 32) : c;
}

// A cursor over the text of an INDIRECT call.
struct Text
{
    const unsigned short* p;
    unsigned n;
    unsigned at = 0;

    bool end() const { return at >= n; }
    unsigned short peek(unsigned ahead = 0) const { return at + ahead < n ? p[at + ahead] : 0; }
    bool take(unsigned short c)
    {
        if (peek() != c)
            return false;
        ++at;
        return true;
    }
};

// A whole number of at most seven digits (a row, or an R1C1 offset); false
// when there is no digit.
bool number(Text& t, long& value)
{
    if (!isDigit(t.peek()))
        return false;
    value = 0;
    unsigned digits = 0;
    while (isDigit(t.peek()))
    {
        if (++digits > 7)
            return false;
        value = value * 10 + (t.peek() - '0');
        ++t.at;
    }
    return true;
}

// One end of an A1 reference: a column, a row or both, each optionally
// absolute ($). which: 1 column only, 2 row only, 3 both.
bool a1Part(Text& t, int& row, int& col, int& which)
{
    which = 0;
    const unsigned start = t.at;
    t.take('$');
    if (isLetter(t.peek()))
    {
        long c = 0;
        unsigned letters = 0;
        while (isLetter(t.peek()))
        {
            if (++letters > 3)
                return false;
            c = c * 26 + (upper(t.peek()) - 'A' + 1);
            ++t.at;
        }
        col = static_cast<int>(c - 1);
        which |= 1;
        if (col > kMaxCol)
            col = kMaxCol + 1;
    }
    else
        t.at = start;
    const unsigned beforeRow = t.at;
    t.take('$');
    long r = 0;
    if (number(t, r))
    {
        if (r < 1)
            return false;
        row = r > kMaxRow + 1 ? kMaxRow + 1 : static_cast<int>(r - 1);
        which |= 2;
    }
    else
        t.at = beforeRow;
    return which != 0;
}

// One end of an R1C1 reference: R and C, each with an absolute number or a
// [relative] one, or alone (the formula's own row or column); which as in
// a1Part. at: the formula's cell.
bool r1c1Part(Text& t, const TCellRef& at, int& row, int& col, int& which)
{
    which = 0;
    auto part = [&](unsigned short letter, int here, int& out) {
        if (upper(t.peek()) != letter)
            return false;
        ++t.at;
        long v = 0;
        if (t.take('['))
        {
            const bool minus = t.take('-');
            if (!minus)
                t.take('+');
            if (!number(t, v) || !t.take(']'))
                return (out = -1, true);
            out = here + static_cast<int>(minus ? -v : v);
        }
        else if (number(t, v))
            out = v < 1 ? -1 : static_cast<int>(v - 1);
        else
            out = here;
        return true;
    };
    int r = 0, c = 0;
    if (part('R', at.row, r))
    {
        which |= 2;
        row = r;
    }
    if (part('C', at.col, c))
    {
        which |= 1;
        col = c;
    }
    return which != 0;
}

// The sheet named by the text before "!": quoted ('' for a quote inside) or
// plain; false when the text has no "!" (then nothing is read) or names no
// sheet of the workbook (then found stays false).
bool sheetPrefix(Text& t, const CWorkbook& workbook, const ISpreadSheet*& found)
{
    found = nullptr;
    CsString name;
    unsigned i = 0;
    if (t.peek() == '\'')
    {
        for (i = 1;; ++i)
        {
            if (i >= t.n)
                return false;
            if (t.p[i] == '\'')
            {
                if (i + 1 < t.n && t.p[i + 1] == '\'')
                {
                    name.append(static_cast<unsigned short>('\''));
                    ++i;
                    continue;
                }
                break;
            }
            name.append(t.p[i]);
        }
        ++i;
        if (i >= t.n || t.p[i] != '!')
            return false;
    }
    else
    {
        while (i < t.n && t.p[i] != '!')
            ++i;
        if (i >= t.n)
            return false;
        name.append(t.p, i);
    }
    t.at = i + 1;
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        const CsString& candidate = workbook.Sheet(s)->Name();
        if (name.m_ulCount > 0 && CompareStringsFolded(name.m_pBuffer, name.m_ulCount, candidate.m_pBuffer,
                                                       candidate.m_ulCount) == 0)
        {
            found = workbook.Sheet(s);
            break;
        }
    }
    return true;
}

// The block a reference text names, in A1 form ("B2", "$A$1:C3", "A:C",
// "2:4") or in R1C1 form ("R2C3", "R[-1]C", "R1C1:R2C2", "C2"), each
// optionally after a sheet name ("Sheet2!A1", "'My sheet'!A1"); false for
// any other text and for a block off the sheet.
bool parseReference(const CsString& text, bool a1, const FormulaInfoProvider& provider, Block& b)
{
    Text t{text.m_pBuffer, text.m_ulCount};
    if (t.n == 0)
        return false;
    const CWorkbook& workbook = provider.sheet.Workbook();
    const ISpreadSheet* sheet = nullptr;
    if (sheetPrefix(t, workbook, sheet))
    {
        if (!sheet)
            return false;
        try
        {
            b.xti = workbook.LinkTable().FindLinkOrAssert(sheet, sheet);
        }
        catch (const CsException&)
        {
            return false;
        }
    }
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0, w1 = 0, w2 = 0;
    auto end = [&](int& row, int& col, int& which) {
        return a1 ? a1Part(t, row, col, which) : r1c1Part(t, provider.cell, row, col, which);
    };
    if (!end(r1, c1, w1))
        return false;
    if (t.take(':'))
    {
        if (!end(r2, c2, w2) || w2 != w1)
            return false;
    }
    else
    {
        // A lone column or row is a reference in R1C1 form only.
        if (w1 != 3 && a1)
            return false;
        r2 = r1, c2 = c1, w2 = w1;
    }
    if (!t.end())
        return false;
    // A column or row alone spans the whole sheet the other way.
    if (!(w1 & 2))
        r1 = 0, r2 = kMaxRow;
    if (!(w1 & 1))
        c1 = 0, c2 = kMaxCol;
    b.top = std::min(r1, r2);
    b.bottom = std::max(r1, r2);
    b.left = std::min(c1, c2);
    b.right = std::max(c1, c2);
    return insideSheet(b);
}

// The reference a defined name of the workbook (a local name of the
// formula's sheet first) stands for, or null for a text that names none or
// a name that is no reference on one sheet of this workbook.
OperandToken* namedReference(const CsString& text, const FormulaInfoProvider& provider)
{
    const CWorkbook& workbook = provider.sheet.Workbook();
    const unsigned index =
        workbook.NameTable().find(text.m_pBuffer, text.m_ulCount, workbook.SheetIndex(&provider.sheet));
    if (!index)
        return nullptr;
    try
    {
        FormulaEvaluatorVisitor evaluator(provider);
        workbook.NameTable().visitResolvedLink(index, evaluator, provider);
        if (evaluator.Refused() || evaluator.depth() != 1)
            return nullptr;
        Block b;
        int error = 0;
        if (!blockOf(evaluator.getTokenResult(), provider.sheet, b, error))
            return nullptr;
        if (b.xti >= 0 && !workbook.LinkTable().IsInternalToBook(b.xti))
            return nullptr;
        return referenceOf(b);
    }
    catch (const CsException&)
    {
        return nullptr;
    }
}

} // namespace

// The reference moved by rows and cols from the top-left corner of the
// reference given, with its height and width unless they are given. A size
// below 1 and a block past the sheet's edge are #REF!.
OperandToken* offsetImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    Block b;
    int error = kValue;
    if (!blockOf(arg(args, 0), provider.sheet, b, error))
        return new tErr(error);
    return catchingErrors([&]() -> OperandToken* {
        const double rows = wholeArg(args, 1, provider, 0);
        const double cols = wholeArg(args, 2, provider, 0);
        const double height = wholeArg(args, 3, provider, b.bottom - b.top + 1);
        const double width = wholeArg(args, 4, provider, b.right - b.left + 1);
        if (height < 1 || width < 1)
            return new tErr(kRef);
        // Far past the sheet either way (and kept clear of int overflow).
        const double limit = 1e7;
        if (rows < -limit || rows > limit || cols < -limit || cols > limit || height > limit || width > limit)
            return new tErr(kRef);
        const int top = b.top + static_cast<int>(rows), left = b.left + static_cast<int>(cols);
        const int h = static_cast<int>(height), w = static_cast<int>(width);
        Block moved = b;
        moved.top = top;
        moved.bottom = top + h - 1;
        moved.left = left;
        moved.right = left + w - 1;
        if (!insideSheet(moved))
            return new tErr(kRef);
        return referenceOf(moved);
    });
}

// The reference a text names, in A1 form or, when a1 is FALSE, in R1C1
// form relative to the formula's cell, or a defined name's reference;
// #REF! for any text that names none.
OperandToken* indirectImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        StringifyOperandToken text(provider, true, false);
        arg(args, 0).accept(text);
        bool a1 = true;
        if (args.size() >= 2)
        {
            BoolVisitor flag(provider, false, true);
            args.begin()[1]->accept(flag);
            a1 = flag.result();
        }
        Block b;
        if (parseReference(text.text(), a1, provider, b))
            return referenceOf(b);
        if (OperandToken* named = namedReference(text.text(), provider))
            return named;
        return new tErr(kRef);
    });
}

namespace {

OperandToken* rowOrColumn(ArgIterator args, const FormulaInfoProvider& provider, bool row)
{
    if (args.size() == 0 || dynamic_cast<const tMissArg*>(&arg(args, 0)))
        return new tNum(1.0 + (row ? provider.cell.row : provider.cell.col));
    Block b;
    int error = kValue;
    if (!blockOf(arg(args, 0), provider.sheet, b, error))
        return new tErr(error);
    return new tNum(1.0 + (row ? b.top : b.left));
}

} // namespace

OperandToken* rowImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return rowOrColumn(args, provider, true);
}

OperandToken* columnImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return rowOrColumn(args, provider, false);
}

} // namespace ReferenceFunctions
} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
