/*
 * Computes the results of worksheet functions that build, compare, cut, search and convert text. A
 * body usually reads its arguments through argText and argInt, checks the counts and positions it
 * got, builds a string and returns it in a new token. That work runs as a lambda given to
 * catchingErrors, so an exception thrown while an argument is read leaves the body without a
 * result to clean up. Bad arguments are answered directly with valueError. Positions are 1-based
 * in the arguments and 0-based in the buffers, and the bodies convert between them only after the
 * range check. Case mapping shares mapUnits, and the two searches share searchArguments.
 */
#include "engines/spreadsheet/functions/TextFunctions.h"

#include <cstdint>
#include <memory>

#include <unicode/uchar.h>

#include "engines/spreadsheet/formula/BinaryOperators.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {
namespace TextFunctions {

namespace {

const int kValueError = 15;
// The longest text a function builds.
const int64_t kMaxTextLength = 32767;

// A fresh token for each call, because a body returns it as its own result and one shared token
// could not be handed out twice.
OperandToken* valueError()
{
    return new tErr(kValueError);
}

// Argument i as text: numbers as the general format writes them, booleans by
// the workbook's words, missing as empty; an error throws its exception.
CsString argText(ArgIterator args, size_t i, const FormulaInfoProvider& provider)
{
    // The visitor collects the text, so an index past the last argument simply leaves it
    // unvisited.
    StringifyOperandToken text(provider, true, false);
    if (i < args.size())
        args.begin()[i]->accept(text);
    return text.text();
}

// Argument i as a whole number (truncated toward zero).
int argInt(ArgIterator args, size_t i, const FormulaInfoProvider& provider, NumberPolicyKind policy = kConvertAll)
{
    // Stands in for an argument that was left out. It is a local because token below may refer to
    // it until the return.
    const tMissArg missing;
    // The cast gives both branches the same reference type, so the conditional binds to the token
    // itself and makes no copy of it.
    const OperandToken& token = i < args.size() ? *args.begin()[i] : static_cast<const OperandToken&>(missing);
    return TB_FunctionUtil::ClampToInt(
        TB_FunctionUtil::IntPart(NumberVisitor::getResult(token, provider, 0, policy)));
}

// The units of text from the 0-based position from, at most count of them. A start at or past the
// end gives an empty string and a count that is too large is cut: part("abc", 1, 10) is "bc".
CsString part(const CsString& text, uint32_t from, uint32_t count)
{
    CsString out;
    // Compares count with what remains instead of adding it to from, since from + count could wrap
    // around in 32 bits for a huge count.
    if (from < text.m_ulCount && count > 0)
        out.append(text.m_pBuffer + from, count > text.m_ulCount - from ? text.m_ulCount - from : count);
    return out;
}

// One value as TEXT reads it: a number (an empty cell or a missing argument
// is 0), a text or a boolean; an error throws its exception.
class CellValueReader : public AutoResolveRefsVisitor
{
public:
    using AutoResolveRefsVisitor::AutoResolveRefsVisitor;
    using AutoResolveRefsVisitor::visit;
    // Nothing to record: number keeps its initial 0.
    void visit(const tMissArg&) override {}
    // Keeps the text as it is; whether it spells a number is decided later by textImpl.
    void visit(const tStr& token) override
    {
        isText = true;
        text = token.text();
    }
    // The second throw is reached only if throwError returns, so an error can never pass for the
    // number 0.
    void visit(const tErr& token) override
    {
        token.throwError();
        throw CsException(22529);
    }
    // Only the kind is noted, because textImpl fetches the word itself through argText.
    void visit(const tBool&) override { isBool = true; }
    void visit(const tInt& token) override { number = token.value(); }
    void visit(const tNum& token) override { number = token.value(); }
    // An array counts as its top left element, which is visited in turn and freed afterwards. A
    // nested array is not followed and leaves the number at 0.
    void visit(const tArray& token) override
    {
        std::unique_ptr<ConstantOperandToken> first(token.atNoBoundsCheck(0, 0));
        if (first && !dynamic_cast<const tArray*>(first.get()))
            first->accept(*this);
    }

    double number = 0;
    bool isText = false;
    bool isBool = false;
    CsString text;
};

// Builds a text of the same length by passing each unit of argument 0 through map. The calls run
// from the first unit to the last, once for each, and properImpl relies on that order to carry
// state from one unit to the next.
template <class Map>
OperandToken* mapUnits(ArgIterator args, const FormulaInfoProvider& provider, Map map)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        // Held by a smart pointer until the token takes it over, so the string is freed if an
        // append throws.
        std::unique_ptr<CsString> out(new CsString);
        out->reserve(text.m_ulCount);
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            out->append(map(text.m_pBuffer[i]));
        return new tStr(out.release());
    });
}

// The simple (one unit to one) case mappings; surrogates stay as they are.
unsigned short upperUnit(unsigned short c)
{
    // A surrogate is half of a character and has no case of its own. Mapping the halves separately
    // could break the pair.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const UChar32 mapped = u_toupper(c);
    // A mapping that does not fit one unit is dropped and the original kept, so the length of the
    // text never changes.
    return mapped <= 0xFFFF ? static_cast<unsigned short>(mapped) : c;
}

// The counterpart of upperUnit, with the same treatment of surrogates and of results beyond one
// unit.
unsigned short lowerUnit(unsigned short c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const UChar32 mapped = u_tolower(c);
    return mapped <= 0xFFFF ? static_cast<unsigned short>(mapped) : c;
}

// The first or last units of argument 0; one unit when the count is left out. A count of 0 gives
// an empty text and a negative one an error.
OperandToken* leftOrRight(ArgIterator args, const FormulaInfoProvider& provider, bool left)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        const int count = args.size() < 2 ? 1 : argInt(args, 1, provider);
        if (count < 0)
            return valueError();
        const uint32_t n = static_cast<uint32_t>(count);
        // Returning the whole text here also keeps m_ulCount - n below from wrapping around: for
        // "abc" and 5 the subtraction is never reached.
        if (n >= text.m_ulCount)
            return new tStr(text);
        return new tStr(left ? part(text, 0, n) : part(text, text.m_ulCount - n, n));
    });
}

} // namespace

// Joins from left to right with the same functor as the concatenation operator, so the conversion
// of each value to text is left to that functor.
OperandToken* CONCATENATEImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        if (args.empty())
            return new tStr(CsString());
        std::unique_ptr<BinaryOpFunctor> concat(BinaryOpFunctor::create(BinaryOpFunctor::concatenate, provider));
        std::unique_ptr<OperandToken> result(args.begin()[0]->clone());
        // A single argument is joined with a missing one, so that it passes through the operator
        // too instead of coming back as a plain clone.
        if (args.size() == 1)
            return concat->calc(*result, tMissArg());
        for (size_t i = 1; i < args.size(); ++i)
            result.reset(concat->calc(*result, *args.begin()[i]));
        return result.release();
    });
}

OperandToken* T_Impl(ArgIterator args, const FormulaInfoProvider& provider)
{
    IsText visitor(provider);
    if (!args.empty())
        args.begin()[0]->accept(visitor);
    return visitor.getString();
}

OperandToken* LeftImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return leftOrRight(args, provider, true);
}

OperandToken* RightImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return leftOrRight(args, provider, false);
}

// MID("abcdef", 3, 2) takes two units from index 2 and gives "cd". A start past the end is no
// error but gives an empty text.
OperandToken* MIDImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        const int start = argInt(args, 1, provider);
        const int count = argInt(args, 2, provider);
        // Must come before the casts, which would turn a negative number into a huge unsigned one.
        if (start < 1 || count < 0)
            return valueError();
        return new tStr(part(text, static_cast<uint32_t>(start - 1), static_cast<uint32_t>(count)));
    });
}

OperandToken* LENImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    // A character outside the basic plane takes two units and so counts as 2.
    return catchingErrors([&]() -> OperandToken* { return new tNum(argText(args, 0, provider).m_ulCount); });
}

OperandToken* reptImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        const int count = argInt(args, 1, provider);
        // The product is taken in 64 bits because it can exceed 32. With "ab", 16383 repetitions
        // make 32766 units and pass, while 16384 make 32768 and are refused. The 32-bit product in
        // reserve below depends on this check.
        if (count < 0 || static_cast<int64_t>(count) * text.m_ulCount > kMaxTextLength)
            return valueError();
        std::unique_ptr<CsString> out(new CsString);
        out->reserve(static_cast<uint32_t>(count) * text.m_ulCount);
        // The test for an empty text avoids up to two billion empty appends, since any count
        // passes the length check when the text is empty.
        for (int i = 0; i < count && text.m_ulCount > 0; ++i)
            out->append(text);
        return new tStr(out.release());
    });
}

// Compares unit by unit, with case and without any folding.
OperandToken* exactImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString a = argText(args, 0, provider);
        const CsString b = argText(args, 1, provider);
        // Settling the lengths first keeps the loop from reading past the end of the shorter text.
        bool same = a.m_ulCount == b.m_ulCount;
        for (uint32_t i = 0; same && i < a.m_ulCount; ++i)
            same = a.m_pBuffer[i] == b.m_pBuffer[i];
        return new tBool(same);
    });
}

// REPLACE("abcdef", 3, 2, "X") keeps 2 units, adds the replacement and goes on from index 4,
// giving "abXef". A start past the end appends instead: REPLACE("abc", 10, 1, "X") is "abcX".
OperandToken* replaceImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString old = argText(args, 0, provider);
        const int start = argInt(args, 1, provider);
        const int count = argInt(args, 2, provider);
        const CsString replacement = argText(args, 3, provider);
        if (start < 1 || count < 0)
            return valueError();
        std::unique_ptr<CsString> out(new CsString);
        const int64_t before = static_cast<int64_t>(start) - 1;
        if (before < old.m_ulCount)
        {
            out->append(old.m_pBuffer, static_cast<uint32_t>(before));
            out->append(replacement);
            // In 64 bits, as the sum of two large int values would overflow. When it reaches the
            // end of the old text there is no tail to copy.
            const int64_t after = before + count;
            if (after < old.m_ulCount)
                out->append(old.m_pBuffer + after, static_cast<uint32_t>(old.m_ulCount - after));
        }
        else
        {
            out->append(old);
            out->append(replacement);
        }
        return new tStr(out.release());
    });
}

// SUBSTITUTE(text, old, new, [instance]): every occurrence of old in text
// (compared unit by unit, with case) replaced by new, or only the instance-th
// one; text unchanged for an empty old.
OperandToken* substituteImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        const CsString old = argText(args, 1, provider);
        const CsString replacement = argText(args, 2, provider);
        int instance = 0;
        if (args.size() >= 4)
        {
            instance = argInt(args, 3, provider);
            // Checked before the shortcut for an empty old, so a bad instance is an error even
            // where nothing would be replaced.
            if (instance < 1)
                return valueError();
        }
        std::unique_ptr<CsString> out(new CsString);
        if (old.m_ulCount == 0 || old.m_ulCount > text.m_ulCount)
        {
            out->append(text);
            return new tStr(out.release());
        }
        int seen = 0;
        // i is where the next comparison starts; copied is the end of the part of text already
        // dealt with in out. Units between the two are appended only at the next replacement or at
        // the end.
        uint32_t i = 0, copied = 0;
        while (i + old.m_ulCount <= text.m_ulCount)
        {
            bool same = true;
            for (uint32_t k = 0; same && k < old.m_ulCount; ++k)
                same = text.m_pBuffer[i + k] == old.m_pBuffer[k];
            if (!same)
            {
                ++i;
                continue;
            }
            // Counts occurrences whether or not they are replaced. For ("a-b-c", "-", "+", 2) the
            // one at index 1 is only counted, and the one at index 3 is replaced, giving "a-b+c".
            ++seen;
            if (instance == 0 || seen == instance)
            {
                out->append(text.m_pBuffer + copied, i - copied);
                out->append(replacement);
                // Stops a growing result early; the check after the loop covers the tail.
                if (out->m_ulCount > kMaxTextLength)
                    return valueError();
                copied = i + old.m_ulCount;
                if (instance != 0)
                    break;
            }
            // Steps over the whole occurrence, so matches never overlap: "aaaa" with "aa" replaced
            // by "b" gives "bb".
            i += old.m_ulCount;
        }
        out->append(text.m_pBuffer + copied, text.m_ulCount - copied);
        if (out->m_ulCount > kMaxTextLength)
            return valueError();
        return new tStr(out.release());
    });
}

// CLEAN(text): text without the control characters 0 to 31.
OperandToken* cleanImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        std::unique_ptr<CsString> out(new CsString);
        out->reserve(text.m_ulCount);
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            if (text.m_pBuffer[i] >= 32)
                out->append(text.m_pBuffer[i]);
        return new tStr(out.release());
    });
}

namespace {

// The arguments FIND and SEARCH share: the pattern, the text and the
// 1-based start (1 when left out). The answer when no search is needed (a
// start below 1 or past the text, an empty pattern); null when it is.
OperandToken* searchArguments(ArgIterator args, const FormulaInfoProvider& provider, CsString& pattern,
                              CsString& text, int& start)
{
    // Both strings are filled in before any check. On a null return, 1 <= start <= length holds,
    // so callers can use start - 1 as an index.
    pattern = argText(args, 0, provider);
    text = argText(args, 1, provider);
    start = args.size() < 3 ? 1 : argInt(args, 2, provider, kSkipEmptyAndText);
    if (start < 1)
        return valueError();
    const int64_t length = text.m_ulCount;
    // An empty pattern is found at the start itself, which may lie just behind the last unit: in
    // "abc" a start of 4 answers 4, and 5 is an error.
    if (pattern.m_ulCount == 0)
        return start <= length + 1 ? static_cast<OperandToken*>(new tNum(start)) : valueError();
    if (length == 0 || length < start)
        return valueError();
    return nullptr;
}

} // namespace

OperandToken* findImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        CsString pattern, text;
        int start = 1;
        if (OperandToken* answer = searchArguments(args, provider, pattern, text, start))
            return answer;
        TextRange found;
        const uint32_t from = static_cast<uint32_t>(start - 1);
        if (!SearchText(text.m_pBuffer + from, text.m_ulCount - from, pattern.m_pBuffer, pattern.m_ulCount, found))
            return valueError();
        // found.first counts from the start of the searched rest, so adding the 1-based start
        // gives the position in the whole text. Looking for "c" in "abcabc" from 4 finds offset 2
        // and answers 6.
        return new tNum(static_cast<double>(found.first) + start);
    });
}

// SEARCH(pattern, text, start): FIND without case, with "?" for any one
// character, "*" for any run and "~" before a character taken literally.
OperandToken* searchImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        CsString pattern, text;
        int start = 1;
        if (OperandToken* answer = searchArguments(args, provider, pattern, text, start))
            return answer;
        const uint32_t from = static_cast<uint32_t>(start - 1);
        // Without wildcards one plain search does; the loop below folds the rest of the text again
        // for each position and costs far more on long texts.
        if (!HasWildcards(pattern.m_pBuffer, pattern.m_ulCount))
        {
            TextRange found;
            if (!LooseSearchText(text.m_pBuffer + from, text.m_ulCount - from, pattern.m_pBuffer,
                                 pattern.m_ulCount, found))
                return valueError();
            return new tNum(static_cast<double>(found.first) + start);
        }
        // The first position from which the pattern matches the start of the
        // rest of the text.
        const std::u16string prefix = FoldForComparison(pattern.m_pBuffer, pattern.m_ulCount) + u"*";
        // Folding each rest separately keeps p an index into the original text. For "b?d" in
        // "abcd" the rest "bcd" matches at p = 1, and the answer is 2.
        for (uint32_t p = from; p < text.m_ulCount; ++p)
            if (WildcardMatches(prefix, FoldForComparison(text.m_pBuffer + p, text.m_ulCount - p)))
                return new tNum(static_cast<double>(p) + 1);
        return valueError();
    });
}

// TEXT(value, format): the value as the number format code shows it in a
// cell (without colours, fills or widths). A text that spells a number or a
// date is formatted as that number; another text goes through the format's
// text section; a boolean shows its word.
OperandToken* textImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CWorkbook& workbook = provider.sheet.Workbook();
        // Read before the value and before the boolean shortcut, so an error in the format
        // argument surfaces first, even for a boolean.
        const CsString code = argText(args, 1, provider);
        CellValueReader value(provider);
        if (!args.empty())
            args.begin()[0]->accept(value);
        if (value.isBool)
            return new tStr(argText(args, 0, provider));
        // Declared ahead of data and the formatter because both use it: a text value is stored
        // here and the formatter is given its address.
        TB_StringTable texts;
        TCellData data = TCellData::Number(value.number);
        if (value.isText)
        {
            double number = 0;
            // Plain numbers are tried before dates. Only a text that neither parser accepts stays
            // a text.
            if (TB_CellUtil::ParseNumber(value.text, number) ||
                TB_CellUtil::ParseDateTimeValue(value.text, workbook, number))
                data = TCellData::Number(number);
            else
                data = TCellData::String(texts.AddL(new CsString(value.text)));
        }
        const ExcelContentFormat format(-1, code);
        GridContentFormatter formatter(workbook.GetDateSystem(), &texts);
        formatter.FormatForTextFunction(true);
        CsString shown;
        formatter(data, &format, false, shown);
        return new tStr(shown);
    });
}

OperandToken* CHARImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const int code = argInt(args, 0, provider, kSkipCellText);
        // The range test precedes the cast to one byte, where 256 would become 0.
        if (code < 1 || code > 255)
            return valueError();
        CsString text;
        text.append(CharacterOfCode(provider.sheet.Workbook().CodePage(), static_cast<unsigned char>(code)));
        return new tStr(text);
    });
}

// Looks at the first unit only, in the workbook's code page as CHARImpl does. An empty text has no
// first unit and is an error.
OperandToken* CODEImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        if (text.m_ulCount == 0)
            return valueError();
        return new tNum(CodeOfCharacter(provider.sheet.Workbook().CodePage(), text.m_pBuffer[0]));
    });
}

// The argument is always turned into text first, so a number is written out and parsed again. The
// parsers run in the same order as in textImpl.
OperandToken* valueImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        double value = 0;
        if (TB_CellUtil::ParseNumber(text, value))
            return new tNum(value);
        if (TB_CellUtil::ParseDateTimeValue(text, provider.sheet.Workbook(), value))
            return new tNum(value);
        return valueError();
    });
}

OperandToken* lowerImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return mapUnits(args, provider, lowerUnit);
}

OperandToken* upperImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return mapUnits(args, provider, upperUnit);
}

OperandToken* properImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    // Lives here and is captured by reference, as mapUnits takes the mapping by value. A letter is
    // raised when the unit before it is not a letter, so "hELLO wORLD" becomes "Hello World" and
    // "it's" becomes "It'S".
    bool afterLetter = false;
    return mapUnits(args, provider, [&afterLetter](unsigned short c) {
        const unsigned short out = afterLetter ? lowerUnit(c) : upperUnit(c);
        afterLetter = IsAlpha(out);
        return out;
    });
}

// Drops leading spaces, shrinks inner runs to one and cuts the trailing one: "  a  b " becomes "a
// b". Only the plain space counts; tabs and no-break spaces stay.
OperandToken* trimImpl(ArgIterator args, const FormulaInfoProvider& provider)
{
    return catchingErrors([&]() -> OperandToken* {
        const CsString text = argText(args, 0, provider);
        std::unique_ptr<CsString> out(new CsString);
        out->reserve(text.m_ulCount);
        bool seenWord = false;
        unsigned short previous = 0;
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
        {
            const unsigned short c = text.m_pBuffer[i];
            if (c != ' ')
            {
                out->append(c);
                seenWord = true;
            }
            else if (seenWord && previous != ' ')
                out->append(c);
            // Records the unit read, not the unit written, so the second space of a run is
            // recognised.
            previous = c;
        }
        // One unit is enough to cut, since the loop never writes two spaces in a row. The count is
        // tested first because a text of nothing but spaces leaves out empty.
        if (out->m_ulCount > 0 && out->m_pBuffer[out->m_ulCount - 1] == ' ')
        {
            CsString* trimmed = new CsString;
            trimmed->append(out->m_pBuffer, out->m_ulCount - 1);
            // Comes after the copy, because reset frees the buffer that trimmed was filled from.
            out.reset(trimmed);
        }
        return new tStr(out.release());
    });
}

} // namespace TextFunctions
} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
