// The statistical worksheet functions.
#include "engines/spreadsheet/functions/StatsFunctions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/Criteria.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "engines/spreadsheet/functions/MathFunctions.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// Computes counts, extremes, ranked picks, medians, moments, subtotals and random numbers for
// worksheet formulas, handing the outcome back as a token. The counts and extremes are visitors
// run over the arguments by AccumulatingFunctionImpl, while the ranked picks, the median and the
// moments first gather doubles in a CollectingAccumulator and compute afterwards. The subtotal
// turns the stored cells it accepts into tokens and passes them to one of the other aggregates.
// The random numbers come from one generator per thread, and the threads share only an era
// counter, a flag and a seed.
bool direct(const ValueMarks& marks)
{
    // A value written straight into the argument list, like the 5 in COUNT(5), carries neither
    // mark. NumberCount and MinMaxAccumulator take texts and truth values only in that case.
    return !marks.fromCell && !marks.arrayElement;
}

// The base of the three counts: they never stop and keep no error.
class Counter : public AccumulatorVisitor
{
public:
    using AccumulatorVisitor::AccumulatorVisitor;
    using AccumulatorVisitor::visit;
    // The empty bodies below make every kind of value ignored by default, so a subclass overrides
    // just the kinds it counts.
    void visit(const tMissArg&) override {}
    // Empty cells count in none of the counts but COUNTBLANK's.
    void visitEmptyCells(uint64_t) override {}
    void visit(const tStr&) override {}
    // An error is passed over like any other uncounted value, so COUNT over a range with an error
    // in it still gives a number.
    void visit(const tErr&) override {}
    void visit(const tBool&) override {}
    void visit(const tInt&) override {}
    void visit(const tNum&) override {}
    OperandToken* getResult() override { return new tNum(static_cast<double>(m_count)); }

protected:
    // 64 bits wide, since CountBlank adds whole runs of empty cells in one step.
    int64_t m_count = 0;
};

// COUNT: numbers, direct truth values, direct texts that read as numbers and
// missing arguments.
class NumberCount : public Counter
{
public:
    using Counter::Counter;
    using Counter::visit;
    // The bool adds 1 or 0, so COUNT(1,,2) gives 3, while a missing value from a cell or an array
    // adds nothing.
    void visit(const tMissArg& token) override { m_count += direct(token.marks); }
    void visit(const tStr& token) override
    {
        // Only whether the text reads as a number matters, not which number: COUNT("12") gives 1
        // and COUNT("abc") gives 0. The same texts held in cells add nothing.
        double ignored = 0;
        if (direct(token.marks) && NumberOfTextArgument(token.text(), ignored))
            ++m_count;
    }
    void visit(const tBool& token) override { m_count += direct(token.marks); }
    void visit(const tInt&) override { ++m_count; }
    void visit(const tNum&) override { ++m_count; }
};

// COUNTA: every value but empty cells and missing array elements.
class NonEmptyCount : public Counter
{
public:
    using Counter::Counter;
    using Counter::visit;
    void visit(const tMissArg& token) override { m_count += direct(token.marks); }
    // The length is not looked at, so a cell holding an empty text counts here and in CountBlank
    // too.
    void visit(const tStr&) override { ++m_count; }
    void visit(const tErr&) override { ++m_count; }
    void visit(const tBool&) override { ++m_count; }
    void visit(const tInt&) override { ++m_count; }
    void visit(const tNum&) override { ++m_count; }
};

// COUNTBLANK: missing values of every source and empty texts.
class CountBlank : public Counter
{
public:
    using Counter::Counter;
    using Counter::visit;
    void visit(const tMissArg&) override { ++m_count; }
    // Empty cells arrive as a number of cells, not one by one. The base class drops them, so
    // without this override a range never filled in would count as having no blanks.
    void visitEmptyCells(uint64_t count) override { m_count += static_cast<int64_t>(count); }
    void visit(const tStr& token) override { m_count += token.text().m_ulCount == 0; }
};

// MIN (Greater false) and MAX (Greater true).
template <bool Greater>
class MinMaxAccumulator : public AccumulatorVisitor
{
public:
    using AccumulatorVisitor::AccumulatorVisitor;
    using AccumulatorVisitor::visit;
    void visit(const tMissArg& token) override
    {
        // Tests fromCell alone and not direct(), so a missing array element also takes part as 0,
        // as a missing argument does: MAX(-5,) gives 0.
        if (!token.marks.fromCell)
            take(0);
    }
    void visitEmptyCells(uint64_t) override {}
    void visit(const tStr& token) override
    {
        // Text from a cell or an array is skipped even when it looks like a number.
        if (!direct(token.marks))
            return;
        double value = 0;
        // MAX("7",3) gives 7, while MAX("abc",3) gives #VALUE!.
        if (NumberOfTextArgument(token.text(), value))
            take(value);
        else
            stop(new tErr(kErrValue));
    }
    // An error from any source ends the search, with its code copied into a token this accumulator
    // owns.
    void visit(const tErr& token) override { stop(new tErr(token.code())); }
    void visit(const tBool& token) override
    {
        // TRUE and FALSE count as 1 and 0 when written as arguments and are ignored in cells and
        // arrays.
        if (direct(token.marks))
            take(token.value() ? 1 : 0);
    }
    void visit(const tInt& token) override { take(token.value()); }
    void visit(const tNum& token) override { take(token.value()); }

    OperandToken* getResult() override
    {
        // An error wins over any extreme already found. Releasing it hands ownership to the caller
        // and leaves m_error empty, so the result is to be fetched once.
        if (m_error)
            return m_error.release();
        // With no number taken the answer is 0, not an error.
        return new tNum(m_taken ? m_extreme : 0.0);
    }

private:
    void take(double v)
    {
        // The first value is accepted whatever it is. Comparing it with the initial 0 instead
        // would make MAX(-3,-7) give 0 rather than -3.
        if (!m_taken || (Greater ? v > m_extreme : v < m_extreme))
            m_extreme = v;
        m_taken = true;
    }
    void stop(tErr* error)
    {
        m_error.reset(error);
        // Clears the inherited flag along with keeping the error, which getResult then returns in
        // place of a number.
        m_continue = false;
    }

    std::unique_ptr<tErr> m_error;
    double m_extreme = 0.0;
    bool m_taken = false;
};

// Offers the arguments to the collector; false when it kept an error.
bool collect(CollectingAccumulator& collector, ArgIterator args)
{
    for (ArgIterator::Position a = args.begin(); a != args.end(); ++a)
    {
        // Looks for an error left by the argument before, so nothing after a failing argument is
        // visited. The check after the loop covers the last one. On false the caller takes the
        // error with releaseError.
        if (collector.error())
            return false;
        (*a)->accept(collector);
    }
    return !collector.error();
}

// Filled by moment() in one go. sdev and var are the sample forms, divided by n - 1, and sdevp and
// varp the population forms, divided by n.
struct Moments
{
    double mean = 0, adev = 0, sdev = 0, var = 0, sdevp = 0, varp = 0;
};

// n >= 2 values; false for a negative variance.
bool moment(const std::vector<double>& values, Moments& m)
{
    // Two passes: the mean must be known before deviations can be summed. For 2, 4, 9 the mean is
    // 5, adev is 8/3, the squares sum to 26, var is 13 and varp is 26/3.
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (double x : values)
        sum += x;
    m.mean = sum / n;
    double adev = 0, ep = 0, ss = 0;
    for (double x : values)
    {
        const double d = x - m.mean;
        adev += std::fabs(d);
        // The deviations would sum to exactly 0 in exact arithmetic. What gathers here is the
        // rounding error of the mean, which the variance formulas below subtract again.
        ep += d;
        ss += d * d;
    }
    m.adev = adev / n;
    m.var = (ss - ep * ep / n) / (n - 1);
    m.varp = (ss - ep * ep / n) / n;
    // Checked before the square roots, which have no real value for a negative number. The caller
    // turns false into #NUM!.
    if (m.var < 0 || m.varp < 0)
        return false;
    m.sdev = std::sqrt(m.var);
    m.sdevp = std::sqrt(m.varp);
    return true;
}

// Σ((x − mean)/sdev)^power.
double standardizedSum(const std::vector<double>& values, const Moments& m, int power)
{
    double s = 0;
    for (double x : values)
    {
        // Divides by the sample deviation, so callers must rule out sdev == 0 first.
        const double z = (x - m.mean) / m.sdev;
        // Any power other than 3 is treated as 4.
        s += power == 3 ? z * z * z : z * z * z * z;
    }
    return s;
}

OperandToken* divZero()
{
    return new tErr(kErrDiv0);
}

// Picks the value at a 1-based position of the sorted values for each
// element of an array of positions.
class IndexTransformation : public tArray::TransformFunctor
{
public:
    // Keeps a reference and no copy, so the sorted vector must outlive this object and stay
    // unchanged while it is in use.
    explicit IndexTransformation(const std::vector<double>& sorted) : m_sorted(sorted) {}
    ConstantOperandToken* operator()(const tNum& element) override { return pick(element.value()); }
    ConstantOperandToken* operator()(const tBool& element) override { return pick(element.value() ? 1 : 0); }
    // Within an array each element gets its own result, so a text or an error spoils only its own
    // place.
    ConstantOperandToken* operator()(const tStr&) override { return new tErr(kErrValue); }
    ConstantOperandToken* operator()(const tErr& element) override { return new tErr(element.code()); }
    // A missing position counts as 0, which pick() answers with #NUM!.
    ConstantOperandToken* operator()(const tMissArg&) override { return pick(0); }

    ConstantOperandToken* pick(double k) const
    {
        // Fractions are cut off, so a position of 2.9 picks the second value.
        const double position = TB_FunctionUtil::IntPart(k);
        // Written as a negation so that a NaN is refused too. The range is checked while still a
        // double, before the cast to an index; an empty list refuses every position.
        if (!(position >= 1) || position > static_cast<double>(m_sorted.size()))
            return new tErr(kErrNum);
        // With 3, 5, 8 sorted upwards, position 2 reads index 1 and gives 5.
        return new tNum(m_sorted[static_cast<size_t>(position) - 1]);
    }

private:
    const std::vector<double>& m_sorted;
};

// The numbers are sorted once, then one position or a whole array of positions is looked up in the
// same list. The direction of the sort is the only difference between LARGE and SMALL.
OperandToken* indexSortedRange(ArgIterator args, const FormulaInfoProvider& provider, bool decreasing)
{
    if (args.empty())
        return new tErr(kErrNum);
    CollectingAccumulator collector(false, false, provider, true);
    args.begin()[0]->accept(collector);
    if (collector.error())
        return collector.releaseError();
    // A reference to the collector's own vector, sorted in place, so the collector must live until
    // the last pick.
    std::vector<double>& values = collector.values();
    if (decreasing)
        std::sort(values.begin(), values.end(), std::greater<double>());
    else
        std::sort(values.begin(), values.end());
    IndexTransformation pick(values);
    if (args.size() > 1)
    {
        IsArray isArray;
        args.begin()[1]->accept(isArray);
        // An array of positions gives an array of results, with pick called for its elements.
        if (isArray.flag())
            return isArray.array()->transformWith(pick);
    }
    try
    {
        // Reading the position may throw, and the handler below turns that into an error token.
        const double k = numberArgument(args, 1, provider, 0);
        return pick.pick(k);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

} // namespace

OperandToken* StatsFunctions::count(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<NumberCount>::calc(args, provider);
}

OperandToken* StatsFunctions::countA(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<NonEmptyCount>::calc(args, provider);
}

OperandToken* StatsFunctions::countBlank(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<CountBlank>::calc(args, provider);
}

// COUNTIF(range, criterion): the positions of the range whose value the
// criterion matches; errors in the range are values like any other.
OperandToken* StatsFunctions::countIf(ArgIterator args, const FormulaInfoProvider& provider)
{
    try
    {
        // The range is read in full before the criterion is built, so an error in reading it is
        // the one reported when both arguments are bad.
        ValueBlock range;
        int error = 0;
        if (!range.read(*args.begin()[0], provider, true, error))
            return new tErr(error);
        const Criterion criterion(*args.begin()[1], provider);
        double count = 0;
        // Only a block that lies on a sheet can use the shortcut, and only a criterion that empty
        // cells satisfy needs it.
        if (const ISpreadSheet* sheet = range.sheet())
            if (criterion.matchesEmpty())
            {
                // Every position but the stored cells that do not match: a
                // whole column costs what its stored cells cost.
                const int top = range.top(), left = range.left();
                // Clamped to the sheet's last row and column, so positions beyond the edge are not
                // counted as empty matches.
                const int bottom = std::min(kMaxRow, top + range.rows() - 1);
                const int right = std::min(kMaxCol, left + range.cols() - 1);
                // Starts from all positions and takes away stored cells that fail. For ten rows in
                // one column with three stored cells, two of them not matching, the result is 10 -
                // 2 = 8.
                count = double(bottom - top + 1) * double(right - left + 1);
                ForEachStoredCellIn(*sheet, TCellRange(top, left, bottom, right), [&](const TCell& cell) {
                    if (!criterion.matches(ValueOfCell(cell.value, *sheet)))
                        --count;
                });
                return new tNum(count);
            }
        // The callback returns true at every match, so the walk is not cut short.
        ForEachMatch(range, criterion, [&](int, int) {
            ++count;
            return true;
        });
        return new tNum(count);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* StatsFunctions::min(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<MinMaxAccumulator<false>>::calc(args, provider);
}

OperandToken* StatsFunctions::max(ArgIterator args, const FormulaInfoProvider& provider)
{
    return AccumulatingFunctionImpl<MinMaxAccumulator<true>>::calc(args, provider);
}

OperandToken* StatsFunctions::large(ArgIterator args, const FormulaInfoProvider& provider)
{
    return indexSortedRange(args, provider, true);
}

OperandToken* StatsFunctions::small(ArgIterator args, const FormulaInfoProvider& provider)
{
    return indexSortedRange(args, provider, false);
}

// MEDIAN: the middle of the numbers AVERAGE takes, or the mean of the two
// middle ones; #NUM! where there are none.
OperandToken* StatsFunctions::median(ArgIterator args, const FormulaInfoProvider& provider)
{
    CollectingAccumulator collector(false, false, provider, false);
    // Stops at the first error among the arguments and returns that error instead of a median.
    if (!collect(collector, args))
        return collector.releaseError();
    std::vector<double>& values = collector.values();
    const size_t n = values.size();
    if (n == 0)
        return newNumError();
    // For an odd n this is the middle value, for an even n the upper of the two middle ones: index
    // 2 when n is 4.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    // A full sort is not needed: this puts the right value at middle and leaves nothing larger
    // before it.
    std::nth_element(values.begin(), middle, values.end());
    const double upper = *middle;
    if (n % 2)
        return new tNum(upper);
    // n is even and not 0 here, so the front part is never empty, and its largest value is the
    // lower middle one. For 1, 9, 3, 5 upper is 5, lower is 3 and the median 4.
    const double lower = *std::max_element(values.begin(), middle);
    // Each half is taken before adding, so two very large values do not overflow in their sum.
    return numberOrError(lower / 2 + upper / 2);
}

namespace {

// Given to FormulaCallsFunction by subtotal, which leaves out cells whose own formula calls this
// function. Nested subtotals would otherwise be counted twice.
const int kSubtotalCode = 344;

bool RowHidden(const ISpreadSheet& sheet, int row)
{
    const TRowColInfo* info = sheet.Rows().Find(row);
    // A row with no entry of its own follows the sheet's setting for undefined rows.
    return info ? info->hidden : sheet.UndefinedRowsHidden();
}

// A row a filter hides: a hidden row of the area of the sheet's autofilter
// or of a table's filter, below the area's row of buttons. The files hold
// no mark of their own for it: a row's hidden flag with the filter's area
// tells it from one hidden by hand, as both office suites read them.
bool RowFiltered(const ISpreadSheet& sheet, int row)
{
    const SheetFeatures& features = sheet.Features();
    // The first row is excluded and the last included: in an area of rows 0 to 9, rows 1 to 9 can
    // be filtered and row 0 cannot.
    const auto below = [row](const TSheetArea& a) { return row > a.firstRow && row <= a.lastRow; };
    // The autofilter area is looked at only when the sheet says it has one.
    bool filtered = features.hasAutoFilter && below(features.autoFilter);
    for (size_t i = 0; i < features.tableFilters.size() && !filtered; ++i)
        filtered = below(features.tableFilters[i]);
    // Both conditions are needed: a visible row in a filter's area passed the filter, and a hidden
    // row outside every such area was not hidden by one.
    return filtered && RowHidden(sheet, row);
}

} // namespace

OperandToken* StatsFunctions::subtotal(ArgIterator args, const FormulaInfoProvider& provider)
{
    typedef OperandToken* (*Aggregate)(ArgIterator, const FormulaInfoProvider&);
    // The order is the meaning: entry kind - 1 serves function number kind, from 1 for the average
    // to 11. Moving an entry changes what existing formulas compute.
    static const Aggregate kAggregates[] = {
        &StatsFunctions::statsFunction<kAverage>, &StatsFunctions::count,  &StatsFunctions::countA,
        &StatsFunctions::max,                     &StatsFunctions::min,    &MathFunctions::product,
        &StatsFunctions::statsFunction<kStDev>,   &StatsFunctions::statsFunction<kStDevP>,
        &MathFunctions::sum,                      &StatsFunctions::statsFunction<kVar>,
        &StatsFunctions::statsFunction<kVarP>,
    };
    try
    {
        if (args.empty())
            return new tErr(kErrValue);
        int kind = static_cast<int>(
            TB_FunctionUtil::IntPart(NumberVisitor::getResult(*args.begin()[0], provider, 0, kConvertAll)));
        // 1 to 11 leave out the rows a filter hides, 101 to 111 every hidden
        // row.
        const bool skipHidden = kind > 100;
        // 109 becomes 9, a sum without hidden rows. 100 is not above 100 and stays as it is, so it
        // fails the range check below, as 112 does once reduced to 12.
        if (skipHidden)
            kind -= 100;
        if (kind < 1 || kind > 11)
            return new tErr(kErrValue);
        // The values of the cells taken, as the cells themselves give them.
        std::vector<std::unique_ptr<OperandToken>> values;
        // Adds the usable cells of one block to values. Only stored cells are walked, so empty
        // ones never reach the aggregate.
        const auto take = [&](const ISpreadSheet& sheet, const TCellRange& block) {
            ForEachStoredCellIn(sheet, block, [&](const TCell& cell) {
                if ((skipHidden ? RowHidden(sheet, cell.Row()) : RowFiltered(sheet, cell.Row())) ||
                    FormulaCallsFunction(sheet, cell, &kSubtotalCode, 1))
                    return;
                // A cell that yields no token is left out.
                if (OperandToken* v = TB_CellUtil::convertTCellDataToToken(cell.value, sheet, true))
                    values.emplace_back(v);
            });
        };
        const ISpreadSheet& own = provider.sheet;
        // Starts after the function number. Only references are accepted here; a plain number or
        // text gives #VALUE!.
        for (ArgIterator::Position a = args.begin() + 1; a != args.end(); ++a)
        {
            const OperandToken& token = **a;
            if (const tRef* r = dynamic_cast<const tRef*>(&token))
                take(own, TCellRange(r->getRow(), r->getCol(), r->getRow(), r->getCol()));
            else if (const tArea* area = dynamic_cast<const tArea*>(&token))
                take(own, TCellRange(area->getTopLeftRow(), area->getTopLeftCol(), area->getBottomRightRow(),
                                     area->getBottomRightCol()));
            else if (dynamic_cast<const tRef3d*>(&token) || dynamic_cast<const tArea3d*>(&token))
            {
                // A single cell on another sheet is widened to an area with that cell at both
                // corners, so one path serves both kinds.
                const tArea3d block = dynamic_cast<const tRef3d*>(&token)
                                          ? tArea3d(*static_cast<const tRef3d*>(&token), *static_cast<const tRef3d*>(&token))
                                          : *static_cast<const tArea3d*>(&token);
                // Checked before the sheet indices are worked out and used to fetch sheets.
                if (!TB_CellUtil::LinkReferencesValidSheets(block.getExternalLinkRef(), own))
                    return new tErr(kErrRef);
                int first = 0, last = 0;
                TB_CellUtil::CalcSheetIndicesFromLink(own, block.getExternalLinkRef(), first, last);
                // One link may span several sheets, and the same block is taken from each. A
                // negative first index ends the loop at once.
                for (int s = first; s <= last && s >= 0; ++s)
                    take(*own.Workbook().Sheet(s), TCellRange(block.getTopLeftRow(), block.getTopLeftCol(),
                                                                 block.getBottomRightRow(), block.getBottomRightCol()));
            }
            else if (const tErr* e = dynamic_cast<const tErr*>(&token))
                return new tErr(e->code());
            else
                return new tErr(kErrValue);
        }
        // The aggregates take an array of plain pointers. values still owns the tokens and must
        // stay alive until the aggregate has returned.
        std::vector<OperandToken*> stack;
        stack.reserve(values.size());
        for (const std::unique_ptr<OperandToken>& v : values)
            stack.push_back(v.get());
        return kAggregates[kind - 1](ArgIterator(stack.data(), stack.data() + stack.size()), provider);
    }
    catch (const CsException& e)
    {
        return ValueVisitor::convertErrorToFormulaToken(e.m_code);
    }
}

OperandToken* StatsFunctions::calc(ArgIterator args, const FormulaInfoProvider& provider, StatsType type)
{
    // Its address, not its content, serves as the key that tells this function's results from
    // others in BlockCall. The type passed beside it separates an average from a variance of the
    // same arguments.
    static const char identity = 0;
    const BlockCall call(args, provider, &identity, type);
    // A result already kept for this call is returned without reading the arguments again.
    if (OperandToken* kept = call.kept())
        return kept;
    return call.keep(moments(args, provider, type));
}

OperandToken* StatsFunctions::moments(ArgIterator args, const FormulaInfoProvider& provider, StatsType type)
{
    // Compares positions in the enumeration, so types that use the plain collection must be
    // declared before kVarA and those that count all values from it on.
    const bool countsAll = type >= kVarA;
    CollectingAccumulator collector(countsAll, countsAll, provider, false);
    if (!collect(collector, args))
        return collector.releaseError();
    const std::vector<double>& values = collector.values();
    const size_t n = values.size();
    // Without any number AVEDEV gives #NUM! and every other type #DIV/0!.
    if (n == 0)
        return type == kAveDev ? newNumError() : divZero();
    // Handled apart because moment() needs two values. One value has no spread, so the population
    // forms give 0, while the sample forms would divide by n - 1 = 0 and give #DIV/0!.
    if (n == 1)
    {
        switch (type)
        {
        case kAverage: return new tNum(values[0]);
        case kAveDev:
        case kStDevP:
        case kVarP:
        case kVarPA:
        case kStDevPA: return new tNum(0);
        default: return divZero();
        }
    }
    Moments m;
    if (!moment(values, m))
        return newNumError();
    // A double, so the products in the skew and kurtosis factors are not computed in unsigned
    // integers.
    const double dn = static_cast<double>(n);
    switch (type)
    {
    case kAverage: return numberOrError(m.mean);
    case kAveDev: return numberOrError(m.adev);
    case kStDev:
    case kStDevA: return numberOrError(m.sdev);
    case kVar:
    case kVarA: return numberOrError(m.var);
    case kStDevP:
    case kStDevPA: return numberOrError(m.sdevp);
    case kVarP:
    case kVarPA: return numberOrError(m.varp);
    case kSkew:
        // Two values would make n - 2 zero, and equal values give no deviation to divide by.
        if (n < 3 || m.sdev == 0)
            return divZero();
        // For 2, 4, 9 the factor is 3 / (2 * 1) = 1.5 and the cubes sum to 36 / 13^1.5, about
        // 0.768, so the skew is about 1.152.
        return numberOrError(dn / ((dn - 1) * (dn - 2)) * standardizedSum(values, m, 3));
    case kKurt:
        // n - 3 is a divisor in both terms below, so at least four values are needed.
        if (n < 4 || m.sdev == 0)
            return divZero();
        // For 1, 2, 3, 4 the fourth powers sum to 3.69 and the factor is 20 / 6, giving 12.3. The
        // second term is 27 / 2 = 13.5, so the result is -1.2.
        return numberOrError(dn * (dn + 1) / ((dn - 1) * (dn - 2) * (dn - 3)) * standardizedSum(values, m, 4) -
                             3 * (dn - 1) * (dn - 1) / ((dn - 2) * (dn - 3)));
    }
    return divZero();
}

namespace {

// Which seeding the generators follow: each change is a new era, and a
// thread's generator is seeded again when it finds the era changed.
std::atomic<uint64_t> g_randomEra(0);
// This flag and the seed are read and written relaxed. The era counter is what publishes them to
// other threads.
std::atomic<bool> g_randomFixed(false);
std::atomic<uint64_t> g_randomSeed(0);

} // namespace

double StatsFunctions::randomNumber()
{
    struct Generator
    {
        std::mt19937_64 numbers;
        // The shared era starts at 0, so a new thread's first call finds a difference and seeds
        // its generator.
        uint64_t era = UINT64_MAX; // never seeded
    };
    // One generator per thread, so drawing a number needs no lock.
    thread_local Generator generator;
    // Pairs with the release in SetRandomSeedForTesting: a thread that sees the new era also sees
    // the flag and seed stored before it.
    const uint64_t era = g_randomEra.load(std::memory_order_acquire);
    if (generator.era != era)
    {
        generator.era = era;
        // With a fixed seed every thread starts the same sequence, so results repeat only if the
        // same draws happen on the same threads.
        if (g_randomFixed.load(std::memory_order_relaxed))
            generator.numbers.seed(g_randomSeed.load(std::memory_order_relaxed));
        else
        {
            std::random_device device;
            std::seed_seq seed{device(), device(), device(), device()};
            generator.numbers.seed(seed);
        }
    }
    // The top 53 bits as a fraction: 0 <= r < 1.
    return static_cast<double>(generator.numbers() >> 11) * (1.0 / 9007199254740992.0);
}

void StatsFunctions::SetRandomSeedForTesting(bool fixed, uint64_t seed)
{
    g_randomFixed.store(fixed, std::memory_order_relaxed);
    g_randomSeed.store(seed, std::memory_order_relaxed);
    // Must come after the two stores, or a thread could note the new era and seed itself from old
    // settings. It rises even when the settings are unchanged, so calling again with the same seed
    // restarts the sequence.
    g_randomEra.fetch_add(1, std::memory_order_release);
}

OperandToken* StatsFunctions::rand(ArgIterator, const FormulaInfoProvider&)
{
    return new tNum(randomNumber());
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
