#include "engines/spreadsheet/functions/InfoAndLookupFunctions.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "engines/spreadsheet/functions/LookupTableIndex.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {
namespace InfoAndLookupFunctions {

namespace {

const int kNull = 0;
const int kDivZero = 7;
const int kValue = 15;
const int kRef = 23;
const int kName = 29;
const int kNum = 36;
const int kNA = 42;

const int kNAException = 22536;
const int kRefException = 22533;

typedef std::unique_ptr<ConstantOperandToken> Value;

const tMissArg& missingArgument()
{
    static const tMissArg missing;
    return missing;
}

const OperandToken& arg(ArgIterator args, size_t i)
{
    return i < args.size() ? *args.begin()[i] : static_cast<const OperandToken&>(missingArgument());
}

// Argument i read as a number under the policy, truncated toward zero.
int argInt(ArgIterator args, size_t i, const FormulaInfoProvider& provider, NumberPolicyKind policy,
           double defaultValue)
{
    return TB_FunctionUtil::ClampToInt(
        TB_FunctionUtil::IntPart(NumberVisitor::getResult(arg(args, i), provider, defaultValue, policy)));
}

bool numberOf(const OperandToken& token, double& value)
{
    if (const tNum* n = dynamic_cast<const tNum*>(&token))
        value = n->value();
    else if (const tInt* i = dynamic_cast<const tInt*>(&token))
        value = i->value();
    else
        return false;
    return true;
}

// ---- lookups

// The value looked up: a number, a text or a boolean.
struct LookupValue
{
    enum Kind
    {
        ENumber,
        EText,
        EBool
    } kind = ENumber;
    double number = 0;
    CsString text;
    bool truth = false;
    // A text key folded once for the comparisons.
    std::u16string folded;
    // An exact-match text lookup with "*", "?" or "~": the folded pattern.
    bool wildcard = false;
    std::u16string pattern;
};

// Reads the lookup value; an error value throws its exception.
class CreateLookupValue : public AutoResolveRefsVisitor
{
public:
    CreateLookupValue(const FormulaInfoProvider& provider, LookupValue& value)
        : AutoResolveRefsVisitor(provider), m_value(value)
    {
    }
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg&) override { number(0); }
    void visit(const tStr& token) override
    {
        m_value.kind = LookupValue::EText;
        m_value.text = token.text();
        m_set = true;
    }
    void visit(const tErr& token) override
    {
        token.throwError();
        throw CsException(kNAException);
    }
    void visit(const tBool& token) override
    {
        m_value.kind = LookupValue::EBool;
        m_value.truth = token.value();
        m_set = true;
    }
    void visit(const tInt& token) override { number(token.value()); }
    void visit(const tNum& token) override { number(token.value()); }
    void visit(const tArray& token) override
    {
        Value first(token.atNoBoundsCheck(0, 0));
        if (dynamic_cast<const tArray*>(first.get()))
            throw CsException(kNAException);
        first->accept(*this);
    }
    bool isSet() const { return m_set; }

private:
    void number(double v)
    {
        m_value.kind = LookupValue::ENumber;
        m_value.number = v;
        m_set = true;
    }
    LookupValue& m_value;
    bool m_set = false;
};

// One entry of a lookup table, read in place: a stored cell's value or an
// array element's. Texts point into the string table or the element.
struct Entry
{
    enum Kind
    {
        EEmpty,
        ENumber,
        EText,
        EBool,
        EError,
        EInvalid // a cell kind no value stands for
    } kind = EEmpty;
    double number = 0;
    const CsString* text = nullptr;
    bool truth = false;
};

const CsString& emptyText()
{
    static const CsString none;
    return none;
}

Entry entryOf(const TCellData& data, const ISpreadSheet& sheet)
{
    Entry e;
    switch (data.type)
    {
    case TCellData::EEmpty:
    case TCellData::EEmptyAlt: e.kind = Entry::EEmpty; break;
    case TCellData::ENumber:
        e.kind = Entry::ENumber;
        e.number = data.GetNumber();
        break;
    case TCellData::EBoolean:
        e.kind = Entry::EBool;
        e.truth = data.GetBoolean();
        break;
    case TCellData::EString:
    {
        e.kind = Entry::EText;
        const CsString* text = sheet.Workbook().StringTable().GetL(data.GetStringIndex());
        e.text = text ? text : &emptyText();
        break;
    }
    case TCellData::EError:
        e.kind = data.GetErrorKind() >= 0 && data.GetErrorKind() <= 7 ? Entry::EError : Entry::EInvalid;
        break;
    default: e.kind = Entry::EInvalid; break;
    }
    return e;
}

Entry entryOf(const ConstantOperandToken* token)
{
    Entry e;
    double v = 0;
    if (!token)
        e.kind = Entry::EInvalid;
    else if (numberOf(*token, v))
    {
        e.kind = Entry::ENumber;
        e.number = v;
    }
    else if (const tStr* s = dynamic_cast<const tStr*>(token))
    {
        e.kind = Entry::EText;
        e.text = &s->text();
    }
    else if (const tBool* b = dynamic_cast<const tBool*>(token))
    {
        e.kind = Entry::EBool;
        e.truth = b->value();
    }
    else if (dynamic_cast<const tErr*>(token))
        e.kind = Entry::EError;
    return e;
}

// The order of an entry's text against the lookup text (folded once):
// -1, 0 or 1, as CompareStringsFolded gives it.
int compareWithKey(const CsString& text, const LookupValue& key)
{
    return CompareWithFolded(text.m_pBuffer, text.m_ulCount, key.folded);
}

bool exactlyMatches(const LookupValue& key, const Entry& entry)
{
    switch (key.kind)
    {
    case LookupValue::ENumber: return entry.kind == Entry::ENumber && entry.number == key.number;
    case LookupValue::EText:
        if (entry.kind != Entry::EText)
            return false;
        if (key.wildcard)
            return WildcardMatches(key.pattern, FoldForComparison(entry.text->m_pBuffer, entry.text->m_ulCount));
        return compareWithKey(*entry.text, key) == 0;
    case LookupValue::EBool: return entry.kind == Entry::EBool && entry.truth == key.truth;
    }
    return false;
}

// How an entry stands against the key of an approximate match.
LookupOrder orderOf(const LookupValue& key, const Entry& entry)
{
    int c = 0;
    switch (key.kind)
    {
    case LookupValue::ENumber:
        if (entry.kind != Entry::ENumber)
            return LookupOrder::EOther;
        c = entry.number < key.number ? -1 : entry.number > key.number ? 1 : 0;
        break;
    case LookupValue::EText:
        if (entry.kind != Entry::EText)
            return LookupOrder::EOther;
        c = compareWithKey(*entry.text, key);
        break;
    case LookupValue::EBool:
        if (entry.kind != Entry::EBool)
            return LookupOrder::EOther;
        c = int(entry.truth) - int(key.truth);
        break;
    }
    return c < 0 ? LookupOrder::EBelow : c > 0 ? LookupOrder::EAbove : LookupOrder::EEqual;
}

bool sameKind(const LookupValue& key, const Entry& entry)
{
    switch (key.kind)
    {
    case LookupValue::ENumber: return entry.kind == Entry::ENumber;
    case LookupValue::EText: return entry.kind == Entry::EText;
    case LookupValue::EBool: return entry.kind == Entry::EBool;
    }
    return false;
}

// A lookup table: a block of one sheet read in place, or an array constant.
struct Table
{
    int rows = 0;
    int cols = 0;
    const ISpreadSheet* sheet = nullptr; // a block: its sheet (null: the link names none)
    int top = 0;
    int left = 0;
    const tArray* array = nullptr;

    // The entry at position i of the first column (vertical) or first row;
    // token keeps an array element's text alive while the entry is used.
    Entry entry(int i, bool vertical, Value& token) const
    {
        const int r = vertical ? i : 0, c = vertical ? 0 : i;
        if (array)
        {
            token.reset(at(r, c));
            return entryOf(token.get());
        }
        if (!sheet)
        {
            Entry e;
            e.kind = Entry::EError;
            return e;
        }
        return entryOf(TB_CellUtil::Dereference(TCellRef(top + r, left + c), *sheet), *sheet);
    }

    // The entry at (r, c) as a new value token: the lookup's result.
    ConstantOperandToken* at(int r, int c) const
    {
        if (array)
            return array->atNoBoundsCheck(static_cast<unsigned>(r), static_cast<unsigned>(c));
        if (!sheet)
            return new tErr(kRef);
        return TB_CellUtil::convertTCellDataToToken(TB_CellUtil::Dereference(TCellRef(top + r, left + c), *sheet),
                                                    *sheet, true);
    }
};

// The table argument, or the error it gives.
bool makeTable(const OperandToken& token, const FormulaInfoProvider& provider, Table& table, int& error)
{
    const ISpreadSheet& sheet = provider.sheet;
    if (const tArea* area = dynamic_cast<const tArea*>(&token))
    {
        table.rows = area->rowSize();
        table.cols = area->colSize();
        table.sheet = &sheet;
        table.top = area->topRow();
        table.left = area->leftCol();
        return true;
    }
    if (const tRef* ref = dynamic_cast<const tRef*>(&token))
        return makeTable(tArea(*ref, *ref), provider, table, error);
    if (const tArea3d* area = dynamic_cast<const tArea3d*>(&token))
    {
        if (TB_CellUtil::HowManySheets(*area, sheet) > 1)
        {
            error = kValue;
            return false;
        }
        table.rows = area->rowSize();
        table.cols = area->colSize();
        table.top = area->area().topRow();
        table.left = area->area().leftCol();
        const ISpreadSheet* first = nullptr;
        const ISpreadSheet* last = nullptr;
        sheet.Workbook().LinkTable().ResolveInternal(area->getExternalLinkRef(), sheet.Workbook(), first, last);
        table.sheet = first && last ? first : nullptr;
        return true;
    }
    if (const tRef3d* ref = dynamic_cast<const tRef3d*>(&token))
        return makeTable(tArea3d(*ref, *ref), provider, table, error);
    if (const tArray* array = dynamic_cast<const tArray*>(&token))
    {
        table.rows = static_cast<int>(array->rows());
        table.cols = static_cast<int>(array->columns());
        table.array = array;
        return true;
    }
    if (const tErr* e = dynamic_cast<const tErr*>(&token))
        error = e->code();
    else if (dynamic_cast<const tStr*>(&token))
        error = kValue;
    else
        error = kNA;
    return false;
}

// Visits the entries of the first column (vertical) or first row of the
// table in order, from position first up to end (the whole line when end is
// -1): f(i, entry) returns false to stop. A block visits only its stored
// cells, unless every position is asked for (everyPosition), when the
// positions between them come as empty entries; a block whose link names no
// sheet gives #REF! entries.
template <class F>
void forEachEntry(const Table& table, bool vertical, bool everyPosition, F f, int first = 0, int end = -1)
{
    const int count = end < 0 ? (vertical ? table.rows : table.cols) : end;
    if (first >= count)
        return;
    if (table.array || !table.sheet)
    {
        for (int i = first; i < count; ++i)
        {
            Value token;
            if (!f(i, table.entry(i, vertical, token)))
                return;
        }
        return;
    }
    const ISpreadSheet& sheet = *table.sheet;
    const ISpreadSheet::const_iterator stop = sheet.end();
    int next = first; // the first position not yet visited
    auto gapTo = [&](int i) {
        for (; everyPosition && next < i; ++next)
            if (!f(next, Entry()))
                return false;
        next = i + 1;
        return true;
    };
    if (vertical)
    {
        const int bottom = table.top + count - 1;
        ISpreadSheet::const_iterator it = sheet.LowerBound(TCell::MakeKey(table.top + first, table.left));
        while (it != stop)
        {
            const int row = (it->first >> 8) & 0xFFFF, col = it->first & 0xFF;
            if (row > bottom)
                break;
            if (col != table.left)
            {
                const int target = col < table.left ? row : row + 1;
                if (target > bottom)
                    break;
                it = SkipTo(sheet, it, stop, TCell::MakeKey(target, table.left));
                continue;
            }
            const int i = row - table.top;
            if (!gapTo(i) || !f(i, entryOf(it->second.value, sheet)))
                return;
            ++it;
        }
    }
    else
    {
        const int right = table.left + count - 1;
        for (ISpreadSheet::const_iterator it = sheet.LowerBound(TCell::MakeKey(table.top, table.left + first));
             it != stop; ++it)
        {
            const int row = (it->first >> 8) & 0xFFFF, col = it->first & 0xFF;
            if (row != table.top || col > right)
                break;
            const int i = col - table.left;
            if (!gapTo(i) || !f(i, entryOf(it->second.value, sheet)))
                return;
        }
    }
    gapTo(count);
}

// The recalculation's index of the first column (vertical) or first row of
// a block, when the recalculation keeps one for it.
const LookupLineIndex* indexOf(const Table& table, bool vertical)
{
    if (table.array || !table.sheet)
        return nullptr;
    LookupIndexCache* indexes = table.sheet->Workbook().LookupIndexes();
    if (!indexes)
        return nullptr;
    return indexes->Find(table.sheet, vertical, table.top, table.left, vertical ? table.rows : table.cols,
                         [&](LookupLineIndex& index) {
                             forEachEntry(table, vertical, false, [&](int i, const Entry& e) {
                                 if (e.kind == Entry::ENumber)
                                     index.AddNumber(i, e.number);
                                 else if (e.kind == Entry::EText)
                                     index.AddText(i, FoldForComparison(e.text->m_pBuffer, e.text->m_ulCount));
                                 else
                                     index.AddOther(i);
                                 return true;
                             });
                         });
}

// The first position in [from, end) of the line holding an entry of the
// key's kind, or -1: what a bisection steps to from an entry of another kind.
int nextOfKind(const Table& table, const LookupValue& key, bool vertical, int from, int end)
{
    int at = -1;
    forEachEntry(
        table, vertical, false,
        [&](int i, const Entry& e) {
            if (!sameKind(key, e))
                return true;
            at = i;
            return false;
        },
        from, end);
    return at;
}

// The offset of the matching entry along the first column (vertical) or
// first row; #N/A (thrown) when there is none. An exact lookup takes the
// first entry that matches; a sorted lookup the binary search's answer
// (ApproximateMatch), sorted or not.
int findIndex(const Table& table, const LookupValue& key, bool rangeLookup, bool vertical)
{
    const int count = vertical ? table.rows : table.cols;
    const bool indexable = key.kind == LookupValue::ENumber || (key.kind == LookupValue::EText && !key.wildcard);
    int found = -1;
    if (const LookupLineIndex* index = indexable ? indexOf(table, vertical) : nullptr)
    {
        const bool number = key.kind == LookupValue::ENumber;
        if (rangeLookup)
            found = number ? index->ApproximateNumber(key.number, count) : index->ApproximateText(key.folded, count);
        else
            found = number ? index->FindNumber(key.number) : index->FindText(key.folded);
    }
    else if (rangeLookup)
        found = ApproximateMatch(
            count,
            [&](int i) {
                Value token;
                return orderOf(key, table.entry(i, vertical, token));
            },
            [&](int from, int end) { return nextOfKind(table, key, vertical, from, end); });
    else
        forEachEntry(table, vertical, false, [&](int i, const Entry& e) {
            if (e.kind == Entry::EInvalid || !exactlyMatches(key, e))
                return true;
            found = i;
            return false;
        });
    if (found < 0)
        throw CsException(kNAException);
    return found;
}

// The position of the smallest entry at or above the key along a line in
// descending order: the same bisection with the order turned round (an entry
// above the key counts as below it), sorted or not; #N/A (thrown) for none.
int findDescending(const Table& table, const LookupValue& key, bool vertical)
{
    const int found = ApproximateMatch(
        vertical ? table.rows : table.cols,
        [&](int i) {
            Value token;
            const LookupOrder o = orderOf(key, table.entry(i, vertical, token));
            return o == LookupOrder::EAbove ? LookupOrder::EBelow
                                            : o == LookupOrder::EBelow ? LookupOrder::EAbove : o;
        },
        [&](int from, int end) { return nextOfKind(table, key, vertical, from, end); });
    if (found < 0)
        throw CsException(kNAException);
    return found;
}

// A text given as the column (row) index: a whole number, as digits.
bool wholeNumberText(const CsString& text, double& value)
{
    if (text.m_ulCount == 0 || text.m_ulCount > 9)
        return false;
    value = 0;
    for (unsigned i = 0; i < text.m_ulCount; ++i)
    {
        const unsigned short c = text.m_pBuffer[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Reads the column (row) index of VLOOKUP (HLOOKUP) as the applications
// that write workbooks do: a number, a boolean, a whole number written as
// text; an empty cell or a missing argument is 0. Any error, and a text that
// is no whole number, gives #REF! (thrown).
class LookupIndexVisitor : public AutoResolveRefsVisitor
{
public:
    using AutoResolveRefsVisitor::AutoResolveRefsVisitor;
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg&) override { m_value = 0; }
    void visit(const tStr& token) override
    {
        if (!wholeNumberText(token.text(), m_value))
            throw CsException(kRefException);
    }
    void visit(const tErr&) override { throw CsException(kRefException); }
    void visit(const tBool& token) override { m_value = token.value() ? 1 : 0; }
    void visit(const tInt& token) override { m_value = token.value(); }
    void visit(const tNum& token) override { m_value = token.value(); }
    void visit(const tArray& token) override
    {
        Value first(token.atNoBoundsCheck(0, 0));
        if (!first || dynamic_cast<const tArray*>(first.get()))
            throw CsException(kRefException);
        first->accept(*this);
    }
    double value() const { return m_value; }

private:
    double m_value = 0;
};

// The value looked for, the first argument of the lookups; #N/A (thrown)
// when it gives none.
void readLookupKey(ArgIterator args, const FormulaInfoProvider& provider, LookupValue& key)
{
    CreateLookupValue create(provider, key);
    arg(args, 0).accept(create);
    if (!create.isSet())
        throw CsException(kNAException);
}

// The arguments are checked in the order the writing applications report
// their faults: the lookup value's error, the table, the range-lookup flag
// (an empty cell or an empty argument reads as FALSE, only an absent one as
// TRUE), then the index (#REF! for an error or a text that is no whole
// number, #VALUE! below 1, #REF! past the table) before the search.
OperandToken* lookup(ArgIterator args, const FormulaInfoProvider& provider, bool vertical)
{
    try
    {
        LookupValue key;
        readLookupKey(args, provider, key);
        Table table;
        int error = 0;
        if (!makeTable(arg(args, 1), provider, table, error))
            return new tErr(error);
        bool rangeLookup = true;
        try
        {
            if (args.size() >= 4)
            {
                BoolVisitor flag(provider, false, true);
                args.begin()[3]->accept(flag);
                rangeLookup = flag.result();
            }
        }
        catch (const CsException& e)
        {
            return ValueVisitor::convertErrorToFormulaToken(e.m_code);
        }
        LookupIndexVisitor indexArg(provider);
        arg(args, 2).accept(indexArg);
        const double position = TB_FunctionUtil::IntPart(indexArg.value());
        if (!(position >= 1))
            return new tErr(kValue);
        if (position > (vertical ? table.cols : table.rows))
            return new tErr(kRef);
        const int index = static_cast<int>(position) - 1;
        if (key.kind == LookupValue::EText)
        {
            key.folded = FoldForComparison(key.text.m_pBuffer, key.text.m_ulCount);
            if (!rangeLookup && HasWildcards(key.text.m_pBuffer, key.text.m_ulCount))
            {
                key.wildcard = true;
                key.pattern = key.folded;
            }
        }
        const int found = findIndex(table, key, rangeLookup, vertical);
        return vertical ? table.at(found, index) : table.at(index, found);
    }
    catch (const CsException& e)
    {
        return tErr::createFromOrThrow(e.m_code);
    }
}

// ---- INDEX

// oneIndex: the call gave the row index only; over a single row it counts
// columns.
OperandToken* indexInto(const OperandToken& token, int row, int col, int area, bool oneIndex,
                        const ISpreadSheet& sheet)
{
    if (const tRefList* list = dynamic_cast<const tRefList*>(&token))
    {
        if (static_cast<size_t>(area) > list->size())
            return new tErr(kRef);
        return indexInto(list->at(static_cast<size_t>(area - 1)), row, col, area, oneIndex, sheet);
    }
    const tArea* area2d = dynamic_cast<const tArea*>(&token);
    const tArea3d* area3d = dynamic_cast<const tArea3d*>(&token);
    const tArray* array = dynamic_cast<const tArray*>(&token);
    if (area3d && TB_CellUtil::HowManySheets(*area3d, sheet) != 1)
        return new tErr(kValue);
    if (area2d || area3d || array)
    {
        const int rows = area2d ? area2d->rowSize() : area3d ? area3d->rowSize() : static_cast<int>(array->rows());
        const int cols = area2d ? area2d->colSize() : area3d ? area3d->colSize() : static_cast<int>(array->columns());
        if (oneIndex && rows == 1 && cols > 1)
        {
            col = row;
            row = col == 0 ? 0 : 1;
        }
        if (row > rows || col > cols)
            return new tErr(kRef);
        if (row == 0 && col == 0)
            return token.clone();
        if (row == 0)
            return area2d ? static_cast<OperandToken*>(area2d->getCol(col - 1))
                   : area3d ? static_cast<OperandToken*>(area3d->getCol(col - 1))
                            : array->getCol(static_cast<unsigned>(col - 1));
        if (col == 0)
            return area2d ? static_cast<OperandToken*>(area2d->getRow(row - 1))
                   : area3d ? static_cast<OperandToken*>(area3d->getRow(row - 1))
                            : array->getRow(static_cast<unsigned>(row - 1));
        return area2d ? static_cast<OperandToken*>(area2d->at(row - 1, col - 1))
               : area3d ? static_cast<OperandToken*>(area3d->at(row - 1, col - 1))
                        : array->atNoBoundsCheck(static_cast<unsigned>(row - 1), static_cast<unsigned>(col - 1));
    }
    const bool single = area == 1 && row <= 1 && col <= 1;
    if (const tRef3d* ref = dynamic_cast<const tRef3d*>(&token))
    {
        if (TB_CellUtil::HowManySheets(*ref, sheet) != 1)
            return new tErr(kValue);
        return single ? token.clone() : new tErr(kRef);
    }
    if (dynamic_cast<const tRef*>(&token))
        return single ? token.clone() : new tErr(kRef);
    double number = 0;
    if (numberOf(token, number))
        return single ? static_cast<OperandToken*>(new tNum(number)) : new tErr(kRef);
    if (const tErr* e = dynamic_cast<const tErr*>(&token))
        return new tErr(e->code());
    return new tErr(kValue);
}

// ---- CHOOSE

// The element of one value argument at (row, column) of a CHOOSE result.
class GetTokenForChooseArray : public AutoResolveRefsVisitor
{
public:
    GetTokenForChooseArray(const FormulaInfoProvider& provider, int row, int col)
        : AutoResolveRefsVisitor(provider), m_row(row), m_col(col)
    {
    }
    void visit(const tMissArg&) override { m_result.reset(new tNum(0)); }
    void visit(const tStr& t) override { m_result.reset(new tStr(t.text())); }
    void visit(const tErr& t) override { m_result.reset(new tErr(t.code())); }
    void visit(const tBool& t) override { m_result.reset(new tBool(t.value())); }
    void visit(const tInt& t) override { m_result.reset(new tNum(t.value())); }
    void visit(const tNum& t) override { m_result.reset(new tNum(t.value())); }
    void visit(const tArray& t) override
    {
        m_result.reset(t.atNoBoundsCheck(static_cast<unsigned>(m_row), static_cast<unsigned>(m_col)));
    }
    void visit(const tRef& t) override
    {
        m_result.reset(TB_CellUtil::Dereference(t, m_provider.sheet, m_provider.cell));
        if (dynamic_cast<const tMissArg*>(m_result.get()))
            m_result.reset(new tNum(0));
    }
    void visit(const tArea& t) override
    {
        m_result.reset(TB_CellUtil::ResolveRangeToValue(t, m_row, m_col, m_provider.sheet));
        if (dynamic_cast<const tMissArg*>(m_result.get()))
            m_result.reset(new tNum(0));
    }
    void visit(const tRef3d&) override { m_result.reset(new tErr(kValue)); }
    void visit(const tArea3d&) override { m_result.reset(new tErr(kValue)); }
    void visit(const tRefList&) override { m_result.reset(new tErr(kValue)); }
    ConstantOperandToken* release() { return m_result ? m_result.release() : new tErr(kNA); }

private:
    int m_row;
    int m_col;
    Value m_result;
};

OperandToken* chooseArrayImpl(const tArray& indexes, ArgIterator args, const FormulaInfoProvider& provider)
{
    CollectingAccumulator collect(false, false, provider, true);
    indexes.accept(collect);
    const std::vector<double>& numbers = collect.values();
    const size_t values = args.size() - 1;
    int rows = 0;
    int cols = 0;
    for (size_t i = 1; i < args.size(); ++i)
    {
        const OperandToken& v = *args.begin()[i];
        int r = 1, c = 1;
        if (const tArray* a = dynamic_cast<const tArray*>(&v))
            r = static_cast<int>(a->rows()), c = static_cast<int>(a->columns());
        else if (const tArea* a = dynamic_cast<const tArea*>(&v))
            r = a->rowSize(), c = a->colSize();
        else if (const tArea3d* a = dynamic_cast<const tArea3d*>(&v))
            r = a->rowSize(), c = a->colSize();
        rows = std::max(rows, r);
        cols = std::max(cols, c);
    }
    rows = std::max(rows, 1);
    cols = std::max(cols, static_cast<int>(std::min<size_t>(numbers.size(), 256)));
    // Each element is encoded as it is made, so a large result holds only
    // its bytes.
    ByteVector encoded;
    size_t next = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            Value element;
            if (next >= numbers.size())
                element.reset(new tErr(kNA));
            else
            {
                const double chosen = TB_FunctionUtil::IntPart(numbers[next++]) - 1;
                if (!(chosen >= 0) || chosen >= static_cast<double>(values))
                    element.reset(new tErr(kValue));
                else
                {
                    GetTokenForChooseArray get(provider, r, c);
                    args.begin()[1 + static_cast<size_t>(chosen)]->accept(get);
                    element.reset(get.release());
                }
            }
            element->emitArrayByteCode(encoded);
        }
    return new tArray(static_cast<unsigned>(cols), static_cast<unsigned>(rows), std::move(encoded));
}

// ---- information

// The kind of a value after references are read (a list reads as #VALUE!).
class Classify : public AutoResolveRefsVisitor
{
public:
    explicit Classify(const FormulaInfoProvider& provider) : AutoResolveRefsVisitor(provider) {}
    using AutoResolveRefsVisitor::visit;
    void visit(const tMissArg& t) override { keep(t); }
    void visit(const tStr& t) override { keep(t); }
    void visit(const tErr& t) override { keep(t); }
    void visit(const tBool& t) override { keep(t); }
    void visit(const tInt& t) override { m_value.reset(new tNum(t.value())); }
    void visit(const tNum& t) override { keep(t); }
    void visit(const tArray& t) override { keep(t); }
    const ConstantOperandToken* value() const { return m_value.get(); }

protected:
    void keep(const ConstantOperandToken& t) { m_value.reset(t.cloneArrayToken()); }
    Value m_value;
};

// N's reading: a block stands for its top-left cell unless it spans whole
// rows or columns.
class ClassifyForN : public Classify
{
public:
    using Classify::Classify;
    using Classify::visit;
    void visit(const tArea& t) override
    {
        if (t.rowSize() >= 65536 || t.colSize() >= 256)
        {
            m_value.reset(new tNum(0));
            return;
        }
        const tRef topLeft(static_cast<uint16_t>(t.topRow()), true, static_cast<uint8_t>(t.leftCol()), true);
        Value cell(TB_CellUtil::Dereference(topLeft, m_provider.sheet, m_provider.cell));
        if (cell)
            cell->accept(*this);
    }
};

Value classify(ArgIterator args, const FormulaInfoProvider& provider, bool forN = false)
{
    std::unique_ptr<Classify> visitor(forN ? new ClassifyForN(provider) : new Classify(provider));
    arg(args, 0).accept(*visitor);
    const ConstantOperandToken* v = visitor->value();
    return Value(v ? v->cloneArrayToken() : new tMissArg());
}

// Element by element over an array.
class ElementTransform : public tArray::TransformFunctor
{
public:
    explicit ElementTransform(std::function<ConstantOperandToken*(const ConstantOperandToken&)> f) : m_f(f) {}
    ConstantOperandToken* operator()(const tNum& e) override { return m_f(e); }
    ConstantOperandToken* operator()(const tBool& e) override { return m_f(e); }
    ConstantOperandToken* operator()(const tStr& e) override { return m_f(e); }
    ConstantOperandToken* operator()(const tErr& e) override { return m_f(e); }
    ConstantOperandToken* operator()(const tMissArg& e) override { return m_f(e); }

private:
    std::function<ConstantOperandToken*(const ConstantOperandToken&)> m_f;
};

// A function of one value applied to the value, or to each element of an
// array.
OperandToken* elementwise(ArgIterator args, const FormulaInfoProvider& provider, bool forN,
                          std::function<ConstantOperandToken*(const ConstantOperandToken&)> f)
{
    Value v = classify(args, provider, forN);
    if (const tArray* array = dynamic_cast<const tArray*>(v.get()))
    {
        ElementTransform transform(f);
        return array->transformWith(transform);
    }
    return f(*v);
}

template <class Test>
OperandToken* kindTest(ArgIterator args, const FormulaInfoProvider& provider)
{
    Test test(provider);
    arg(args, 0).accept(test);
    return test.getTokenResult();
}

int errorCodeOf(const ConstantOperandToken& v)
{
    const tErr* e = dynamic_cast<const tErr*>(&v);
    return e ? e->code() : -1;
}

} // namespace

OperandToken* vlookup(ArgIterator args, const FormulaInfoProvider& provider)
{
    return lookup(args, provider, true);
}

OperandToken* hlookup(ArgIterator args, const FormulaInfoProvider& provider)
{
    return lookup(args, provider, false);
}

// MATCH: the position (from 1) of the lookup value in a range or array of
// one row or one column. Match type 1 (the default, any positive number) is
// the largest entry at or below the value and -1 (any negative number) the
// smallest at or above it, both by the bisection of VLOOKUP's range lookup
// over the line as it stands; 0 the first entry equal to it (texts without
// case, with wildcards). The faults come in the order of the arguments: the
// value's error, the range (#N/A for a block of several rows and columns),
// the type's error.
OperandToken* matchImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        LookupValue key;
        readLookupKey(args, provider, key);
        Table table;
        int error = 0;
        if (!makeTable(arg(args, 1), provider, table, error))
            return new tErr(error);
        if (table.rows != 1 && table.cols != 1)
            return new tErr(kNA);
        const double type = args.size() >= 3 ? numberArgument(args, 2, provider, 0, kConvertAll) : 1;
        const bool vertical = table.cols == 1;
        if (key.kind == LookupValue::EText)
        {
            key.folded = FoldForComparison(key.text.m_pBuffer, key.text.m_ulCount);
            if (type == 0 && HasWildcards(key.text.m_pBuffer, key.text.m_ulCount))
            {
                key.wildcard = true;
                key.pattern = key.folded;
            }
        }
        const int found = type < 0 ? findDescending(table, key, vertical) : findIndex(table, key, type > 0, vertical);
        return new tNum(found + 1);
    }
    catch (const CsException& e)
    {
        return tErr::createFromOrThrow(e.m_code);
    }
}

// LOOKUP(value, line, result): the bisection of VLOOKUP's range lookup over
// a row or column, giving the entry at the same position of the result line
// (a block of cells reads on past its end, along its row or column), or of
// the line itself without one. Without a result, a block of several rows
// and columns is searched along its first column and answers from its last
// one, or along its first row and answers from its last row when it has
// more columns than rows.
OperandToken* lookupImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        LookupValue key;
        readLookupKey(args, provider, key);
        Table table;
        int error = 0;
        if (!makeTable(arg(args, 1), provider, table, error))
            return new tErr(error);
        Table result;
        const bool withResult = args.size() >= 3;
        if (withResult && !makeTable(arg(args, 2), provider, result, error))
            return new tErr(error);
        if (withResult && ((table.rows != 1 && table.cols != 1) || (result.rows != 1 && result.cols != 1)))
            return new tErr(kNA);
        const bool vertical = table.rows == 1 && table.cols == 1 ? true
                              : table.cols == 1                 ? true
                              : table.rows == 1                 ? false
                                                                : table.rows >= table.cols;
        if (key.kind == LookupValue::EText)
            key.folded = FoldForComparison(key.text.m_pBuffer, key.text.m_ulCount);
        const int found = findIndex(table, key, true, vertical);
        if (!withResult)
            return vertical ? table.at(found, table.cols - 1) : table.at(table.rows - 1, found);
        const bool down = result.cols == 1 && result.rows > 1 ? true : result.rows == 1 && result.cols > 1 ? false
                                                                                                        : vertical;
        if (result.array && found >= (down ? result.rows : result.cols))
            return new tErr(kNA);
        if (!result.array && result.sheet && (down ? result.top + found > kMaxRow : result.left + found > kMaxCol))
            return new tErr(kNA);
        return down ? result.at(found, 0) : result.at(0, found);
    }
    catch (const CsException& e)
    {
        return tErr::createFromOrThrow(e.m_code);
    }
}

OperandToken* indexImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    int row = 0, col = 0, area = 1;
    try
    {
        row = argInt(args, 1, provider, kConvertAll, 0);
        if (args.size() > 2)
            col = argInt(args, 2, provider, kConvertAll, 0);
        if (args.size() > 3)
            area = argInt(args, 3, provider, kConvertAll, 0);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
    try
    {
        if (area < 1 || row < 0 || col < 0)
            return new tErr(kValue);
        return indexInto(arg(args, 0), row, col, area, args.size() == 2, provider.sheet);
    }
    catch (const CsException& e)
    {
        return tErr::createFromOrThrow(e.m_code);
    }
}

OperandToken* chooseImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    IsArray isArray;
    arg(args, 0).accept(isArray);
    if (isArray.flag())
        return chooseArrayImpl(*isArray.array(), args, provider);
    int n = 0;
    try
    {
        n = argInt(args, 0, provider, kSkipCellText, 0);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
    if (n < 1 || n > 29 || static_cast<size_t>(n) >= args.size())
        return new tErr(kValue);
    return args.begin()[n]->clone();
}

OperandToken* addressImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        const int row = argInt(args, 0, provider, kSkipEmptyAndText, 0);
        const int col = argInt(args, 1, provider, kSkipEmptyAndText, 0);
        const int kind = args.size() < 3 ? 1 : argInt(args, 2, provider, kSkipEmptyAndText, 1);
        bool a1 = true;
        if (args.size() >= 4)
        {
            BoolVisitor flag(provider, true, true);
            args.begin()[3]->accept(flag);
            a1 = flag.result();
        }
        std::unique_ptr<CsString> text(new CsString);
        if (args.size() >= 5)
        {
            StringifyOperandToken sheet(provider, true, false);
            args.begin()[4]->accept(sheet);
            text->append(sheet.text());
            text->append(static_cast<unsigned short>('!'));
        }
        const bool zeroAllowed = !a1 && (kind == 4 || kind == 8);
        const int lowest = zeroAllowed ? 0 : 1;
        if (row < lowest || row > 65536 || col < lowest || col > 256 || kind < 1)
            return new tErr(kValue);
        const bool rowAbsolute = !(kind == 3 || kind == 7 || kind == 4 || kind == 8);
        const bool colAbsolute = !(kind == 2 || kind == 6 || kind == 4 || kind == 8);
        if (a1)
            WriteCellRef(*text, row - 1, rowAbsolute, col - 1, colAbsolute);
        else
        {
            const IPhoneFormattingProxy numbers;
            auto part = [&](char letter, int n, bool absolute) {
                text->append(static_cast<unsigned short>(letter));
                if (n == 0)
                    return;
                if (!absolute)
                    text->append(static_cast<unsigned short>('['));
                numbers.FormatSimpleNumber(n, *text);
                if (!absolute)
                    text->append(static_cast<unsigned short>(']'));
            };
            part('R', row, rowAbsolute);
            part('C', col, colAbsolute);
        }
        return new tStr(text.release());
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

namespace {

OperandToken* rowsOrColumns(ArgIterator args, const FormulaInfoProvider& provider, bool rows)
{
    const OperandToken& token = arg(args, 0);
    const ISpreadSheet& sheet = provider.sheet;
    if (const tArea* a = dynamic_cast<const tArea*>(&token))
        return new tNum(rows ? a->rowSize() : a->colSize());
    if (const tArea3d* a = dynamic_cast<const tArea3d*>(&token))
        return TB_CellUtil::HowManySheets(*a, sheet) == 1
                   ? static_cast<OperandToken*>(new tNum(rows ? a->rowSize() : a->colSize()))
                   : new tErr(kValue);
    if (const tRef3d* r = dynamic_cast<const tRef3d*>(&token))
        return TB_CellUtil::HowManySheets(*r, sheet) == 1 ? static_cast<OperandToken*>(new tNum(1))
                                                           : new tErr(kValue);
    if (const tArray* a = dynamic_cast<const tArray*>(&token))
        return new tNum(rows ? a->rows() : a->columns());
    if (dynamic_cast<const tRefList*>(&token))
        return new tErr(kRef);
    if (const tErr* e = dynamic_cast<const tErr*>(&token))
        return new tErr(e->code());
    double number = 0;
    if (dynamic_cast<const tRef*>(&token) || numberOf(token, number))
        return new tNum(1);
    return new tErr(kValue);
}

} // namespace

OperandToken* rowsImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return rowsOrColumns(args, provider, true);
}

OperandToken* columnsImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return rowsOrColumns(args, provider, false);
}

OperandToken* naImpl(ArgIterator, const FormulaInfoProvider&)
{
    return new tErr(kNA);
}

OperandToken* isNAImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return new tBool(errorCodeOf(*classify(args, provider)) == kNA);
}

OperandToken* isErrorImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return kindTest<IsError>(args, provider);
}

OperandToken* isErrImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    const int code = errorCodeOf(*classify(args, provider));
    return new tBool(code >= 0 && code != kNA);
}

OperandToken* isTextImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return kindTest<IsText>(args, provider);
}

OperandToken* isNumberImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return elementwise(args, provider, false, [](const ConstantOperandToken& v) -> ConstantOperandToken* {
        double n = 0;
        return new tBool(numberOf(v, n));
    });
}

OperandToken* isBlankImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return kindTest<IsBlank>(args, provider);
}

OperandToken* isNonTextImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return kindTest<IsNonText>(args, provider);
}

OperandToken* isLogicalImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return elementwise(args, provider, false, [](const ConstantOperandToken& v) -> ConstantOperandToken* {
        return new tBool(dynamic_cast<const tBool*>(&v) != nullptr);
    });
}

OperandToken* isRefImpl(ArgIterator args, const FormulaInfoProvider&)
{
    IsRef test;
    if (!args.empty())
        args.begin()[0]->accept(test);
    return test.getTokenResult();
}

OperandToken* nImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return elementwise(args, provider, true, [](const ConstantOperandToken& v) -> ConstantOperandToken* {
        double n = 0;
        if (numberOf(v, n))
            return new tNum(n);
        if (const tBool* b = dynamic_cast<const tBool*>(&v))
            return new tNum(b->value() ? 1 : 0);
        if (const tErr* e = dynamic_cast<const tErr*>(&v))
            return new tErr(e->code());
        return new tNum(0);
    });
}

OperandToken* typeImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    const Value v = classify(args, provider);
    int type = 1;
    if (dynamic_cast<const tStr*>(v.get()))
        type = 2;
    else if (dynamic_cast<const tBool*>(v.get()))
        type = 4;
    else if (dynamic_cast<const tErr*>(v.get()))
        type = 16;
    else if (dynamic_cast<const tArray*>(v.get()))
        type = 64;
    return new tNum(type);
}

OperandToken* errorTypeImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    switch (errorCodeOf(*classify(args, provider)))
    {
    case kNull:
        return new tNum(1);
    case kDivZero:
        return new tNum(2);
    case kValue:
        return new tNum(3);
    case kRef:
        return new tNum(4);
    case kName:
        return new tNum(5);
    case kNum:
        return new tNum(6);
    case kNA:
        return new tNum(7);
    default:
        return new tErr(kNA);
    }
}

} // namespace InfoAndLookupFunctions
} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
