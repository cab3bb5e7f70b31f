#include "engines/spreadsheet/formula/LocaleText.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucnv.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

namespace {

unsigned short g_decimalOverride = 0;
unsigned short g_groupingOverride = 0;
// Counts the changes of the default locale made through SetDefaultLocale,
// so that the per-thread formatter below can tell that it is still current
// without asking ICU for the default locale on every number.
std::atomic<unsigned> g_localeChanges{0};

const char16_t* units(const unsigned short* p)
{
    return reinterpret_cast<const char16_t*>(p);
}

int32_t clampLength(unsigned n)
{
    return n > static_cast<unsigned>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}

// A read-only view of UTF-16 units (null with length 0 is the empty text).
icu::UnicodeString view(const unsigned short* p, unsigned n)
{
    if (!p || n == 0)
        return icu::UnicodeString();
    return icu::UnicodeString(false, units(p), clampLength(n));
}

enum SetKind
{
    ESpace,
    EDigit,
    EAlpha,
    EAlphaNum
};

// The predefined sets; they do not depend on the locale.
const icu::UnicodeSet& predefined(SetKind kind)
{
    static const char* const patterns[] = {
        "[[:Z:][\\u0009-\\u000D\\u0085]]",
        "[:Nd:]",
        "[[:L:][:M:]]",
        "[[:L:][:M:][:N:]]",
    };
    struct Sets
    {
        Sets()
        {
            for (int i = 0; i < 4; ++i)
            {
                UErrorCode status = U_ZERO_ERROR;
                sets[i].applyPattern(icu::UnicodeString(patterns[i], -1, US_INV), status);
                sets[i].freeze();
            }
        }
        icu::UnicodeSet sets[4];
    };
    static const Sets all;
    return all.sets[kind];
}

// Case folding of the default locale (Turkic languages keep dotted and
// dotless i apart).
uint32_t foldOptions()
{
    const char* language = icu::Locale::getDefault().getLanguage();
    return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0 ? U_FOLD_CASE_EXCLUDE_SPECIAL_I
                                                                                 : U_FOLD_CASE_DEFAULT;
}

const icu::Normalizer2* nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

const icu::Normalizer2* nfkd()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFKDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

icu::UnicodeString canonical(const icu::UnicodeString& s)
{
    const icu::Normalizer2* n = nfd();
    if (!n)
        return s;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = n->normalize(s, status);
    return U_SUCCESS(status) ? out : s;
}

// The text with case, accents and full-width/half-width forms taken out:
// wide and narrow forms replaced by their decomposition, canonical
// decomposition, non-spacing marks dropped, full case folding.
icu::UnicodeString foldedForComparison(const unsigned short* p, unsigned n)
{
    const icu::UnicodeString source = view(p, n);
    const icu::Normalizer2* compat = nfkd();
    icu::UnicodeString widened;
    for (int32_t i = 0; i < source.length();)
    {
        const UChar32 c = source.char32At(i);
        const int type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString decomposition;
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && compat && compat->getDecomposition(c, decomposition))
            widened.append(decomposition);
        else
            widened.append(c);
        i += U16_LENGTH(c);
    }
    const icu::UnicodeString decomposed = canonical(widened);
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();)
    {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            bare.append(c);
        i += U16_LENGTH(c);
    }
    return bare.foldCase(U_FOLD_CASE_DEFAULT);
}

int sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// A decimal-style formatter of the default locale with the separator
// override applied and halves rounded away from zero; null when the locale
// gives none.
std::unique_ptr<icu::DecimalFormat> decimalFormat()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale::getDefault(), UNUM_DECIMAL, status));
    if (U_FAILURE(status) || !format)
        return nullptr;
    std::unique_ptr<icu::DecimalFormat> decimal(dynamic_cast<icu::DecimalFormat*>(format.get()));
    if (!decimal)
        return nullptr;
    format.release();
    if (g_decimalOverride || g_groupingOverride)
    {
        icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
        if (g_decimalOverride)
        {
            const icu::UnicodeString s(static_cast<char16_t>(g_decimalOverride));
            symbols.setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, s);
            symbols.setSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol, s);
        }
        if (g_groupingOverride)
        {
            const icu::UnicodeString s(static_cast<char16_t>(g_groupingOverride));
            symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, s);
            symbols.setSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol, s);
        }
        decimal->setDecimalFormatSymbols(symbols);
    }
    decimal->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    return decimal;
}

void appendUnits(CsString& text, const icu::UnicodeString& s)
{
    if (s.length() > 0)
        text.append(reinterpret_cast<const unsigned short*>(s.getBuffer()), static_cast<uint32_t>(s.length()));
}

unsigned short firstUnit(const icu::UnicodeString& s, unsigned short fallback)
{
    return s.length() > 0 ? static_cast<unsigned short>(s.charAt(0)) : fallback;
}

icu::DecimalFormatSymbols localeSymbols(UErrorCode& status)
{
    return icu::DecimalFormatSymbols(icu::Locale::getDefault(), status);
}

// Whether a unit of folded text continues the character before it.
bool isCombining(const icu::UnicodeString& s, int32_t at)
{
    if (at <= 0 || at >= s.length())
        return false;
    return (U_GET_GC_MASK(s.char32At(at)) & U_GC_M_MASK) != 0;
}

// Whether the locale writes numbers with English symbols: digits 0-9, the
// minus sign "-", the decimal separator "." and the grouping separator ",".
// The hosts run in en_US, or in en_US_POSIX (ICU's name for the C locale)
// where they leave the locale to the environment; knowing these symbols
// without ICU spares loading ICU's locale, numbering-system and currency
// data (some megabytes of the program's data pages) in a process that only
// writes plain numbers. The locale's tests check them against ICU's.
bool hasEnglishNumberSymbols(const icu::Locale& locale)
{
    const char* name = locale.getName();
    return std::strcmp(name, "en") == 0 || std::strcmp(name, "en_US") == 0 || std::strcmp(name, "en_US_POSIX") == 0;
}

// The formatter of AppendNum and the separators of the default locale,
// made once per thread and made again when the locale or the separator
// override changes (making an ICU formatter costs far more than using it).
// Where the locale has English symbols the formatters are made on first
// need: plain numbers are written without them.
struct NumberText
{
    unsigned localeChanges = 0;
    unsigned short decimalOverride = 0;
    unsigned short groupingOverride = 0;
    bool made = false;
    bool formattersMade = false;
    // Numbers can be written: the formatter was made, or can be for a locale
    // of English symbols.
    bool writes = false;
    std::unique_ptr<icu::DecimalFormat> format; // "#0.###############"
    std::unique_ptr<icu::DecimalFormat> scientific; // "0.##############E+00"
    // The formatters that read numbers: any number, and integers only.
    std::unique_ptr<icu::DecimalFormat> parser[2];
    icu::UnicodeString zero;                    // the zero digit
    bool asciiIntegers = false;                 // digits 0-9 and the minus sign "-"
    unsigned short point = 0;                   // the formatter's one-unit decimal separator, else 0
    unsigned short decimal = '.';
    unsigned short grouping = ',';
};

// Makes the formatters of the settings now in force. Where the symbols
// were not known before, they are taken from the formatter.
__attribute__((noinline)) void makeFormatters(NumberText& number, bool symbolsKnown)
{
    number.formattersMade = true;
    for (int integerOnly = 0; integerOnly < 2; ++integerOnly)
    {
        number.parser[integerOnly] = decimalFormat();
        if (number.parser[integerOnly])
            number.parser[integerOnly]->setParseIntegerOnly(integerOnly != 0);
    }
    number.format = decimalFormat();
    if (!number.format)
        return;
    UErrorCode status = U_ZERO_ERROR;
    number.format->applyPattern(icu::UnicodeString("#0.###############", -1, US_INV), status);
    number.format->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    if (U_FAILURE(status))
    {
        number.format.reset();
        return;
    }
    number.scientific = decimalFormat();
    if (number.scientific)
    {
        number.scientific->applyPattern(icu::UnicodeString("0.##############E+00", -1, US_INV), status);
        number.scientific->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
        if (U_FAILURE(status))
            number.scientific.reset();
        status = U_ZERO_ERROR;
    }
    const icu::DecimalFormatSymbols* used = number.format->getDecimalFormatSymbols();
    number.zero = used->getConstSymbol(icu::DecimalFormatSymbols::kZeroDigitSymbol);
    if (symbolsKnown)
        return;
    number.writes = true;
    bool digits = number.zero == icu::UnicodeString("0", -1, US_INV);
    for (int d = 1; d <= 9 && digits; ++d)
    {
        const char ascii[2] = {static_cast<char>('0' + d), 0};
        const auto symbol = static_cast<icu::DecimalFormatSymbols::ENumberFormatSymbol>(
            icu::DecimalFormatSymbols::kOneDigitSymbol + d - 1);
        digits = used->getConstSymbol(symbol) == icu::UnicodeString(ascii, -1, US_INV);
    }
    number.asciiIntegers = digits && used->getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol) ==
                                         icu::UnicodeString("-", -1, US_INV);
    const icu::UnicodeString& point = used->getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    if (point.length() == 1)
        number.point = static_cast<unsigned short>(point.charAt(0));
}

// Makes the thread's NumberText again for the settings now in force. Kept
// out of numberText(), so that its check, made once per number a listing
// writes, stays a few instructions.
__attribute__((noinline)) NumberText& remakeNumberText(NumberText& cached, unsigned changes)
{
    NumberText fresh;
    fresh.localeChanges = changes;
    fresh.decimalOverride = g_decimalOverride;
    fresh.groupingOverride = g_groupingOverride;
    fresh.made = true;
    if (hasEnglishNumberSymbols(icu::Locale::getDefault()))
    {
        // The formatter's separator is the override where one is set.
        fresh.writes = true;
        fresh.asciiIntegers = true;
        fresh.point = g_decimalOverride ? g_decimalOverride : '.';
    }
    else
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::DecimalFormatSymbols symbols = localeSymbols(status);
        if (U_SUCCESS(status))
        {
            fresh.decimal =
                firstUnit(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol), '.');
            fresh.grouping =
                firstUnit(symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol), ',');
        }
        makeFormatters(fresh, false);
    }
    cached = std::move(fresh);
    return cached;
}

NumberText& numberText()
{
    thread_local NumberText cached;
    const unsigned changes = g_localeChanges.load(std::memory_order_acquire);
    if (cached.made && cached.localeChanges == changes && cached.decimalOverride == g_decimalOverride &&
        cached.groupingOverride == g_groupingOverride)
        return cached;
    return remakeNumberText(cached, changes);
}

// The thread's NumberText with its formatters made.
NumberText& numberFormatters()
{
    NumberText& number = numberText();
    if (!number.formattersMade)
        makeFormatters(number, true);
    return number;
}

// Reads a number from the start of the text; false when none is there.
bool parseNumber(const CsString& text, bool integerOnly, icu::Formattable& value, int& readCount)
{
    readCount = 0;
    // No number in an empty text (blank cells read as numbers ask this
    // often): answered without making the parsers.
    if (text.m_ulCount == 0)
        return false;
    const icu::DecimalFormat* format = numberFormatters().parser[integerOnly ? 1 : 0].get();
    if (!format)
        return false;
    const icu::UnicodeString source = view(text.m_pBuffer, text.m_ulCount);
    icu::ParsePosition position(0);
    format->parse(source, value, position);
    if (position.getIndex() <= 0)
        return false;
    readCount = position.getIndex();
    return true;
}

} // namespace

bool IsSpace(unsigned short c)
{
    return predefined(ESpace).contains(c);
}

bool IsDigit(unsigned short c)
{
    return predefined(EDigit).contains(c);
}

int DigitValue(unsigned short c)
{
    return u_charDigitValue(static_cast<UChar32>(c));
}

bool IsAlpha(unsigned short c)
{
    return predefined(EAlpha).contains(c);
}

bool IsAlphaNum(unsigned short c)
{
    return predefined(EAlphaNum).contains(c);
}

unsigned short ToUpper(unsigned short c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned short>(c - 'a' + 'A') : c;
}

unsigned short ToLower(unsigned short c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned short>(c - 'A' + 'a') : c;
}

void LowerCase(CsString& text)
{
    unsigned short* p = text.m_pBuffer;
    const uint32_t n = text.m_ulCount;
    for (uint32_t i = 0; i < n;)
    {
        UChar32 c = p[i];
        uint32_t length = 1;
        if (U16_IS_LEAD(c) && i + 1 < n && U16_IS_TRAIL(p[i + 1]))
        {
            c = U16_GET_SUPPLEMENTARY(c, p[i + 1]);
            length = 2;
        }
        const UChar32 lower = u_tolower(c);
        if (static_cast<uint32_t>(U16_LENGTH(lower)) == length)
        {
            if (length == 1)
            {
                p[i] = static_cast<unsigned short>(lower);
            }
            else
            {
                p[i] = U16_LEAD(lower);
                p[i + 1] = U16_TRAIL(lower);
            }
        }
        i += length;
    }
}

bool EqualIgnoringCase(const unsigned short* a, unsigned lengthA, const unsigned short* b, unsigned lengthB)
{
    const icu::UnicodeString x(reinterpret_cast<const UChar*>(a), a ? static_cast<int32_t>(lengthA) : 0);
    const icu::UnicodeString y(reinterpret_cast<const UChar*>(b), b ? static_cast<int32_t>(lengthB) : 0);
    return x.caseCompare(y, U_FOLD_CASE_DEFAULT) == 0;
}

int CompareStringsFolded(const unsigned short* a, unsigned lengthA, const unsigned short* b, unsigned lengthB)
{
    // Pure ASCII on both sides folds to its lower case (decomposition leaves
    // it as it is) and compares unit by unit, without ICU: the tokenizer asks
    // this of every name and reference in a formula.
    bool ascii = true;
    for (unsigned i = 0; i < lengthA && ascii; ++i)
        ascii = a[i] < 0x80;
    for (unsigned i = 0; i < lengthB && ascii; ++i)
        ascii = b[i] < 0x80;
    if (!ascii)
        return sign(foldedForComparison(a, lengthA).compare(foldedForComparison(b, lengthB)));
    const auto lower = [](unsigned short c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    const unsigned n = lengthA < lengthB ? lengthA : lengthB;
    for (unsigned i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i]))
            return lower(a[i]) < lower(b[i]) ? -1 : 1;
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

std::u16string FoldForComparison(const unsigned short* text, unsigned length)
{
    // Pure ASCII folds to its lower case; ICU only for the rest.
    std::u16string out;
    out.reserve(length);
    for (unsigned i = 0; i < length; ++i)
    {
        const unsigned short c = text[i];
        if (c >= 0x80)
        {
            const icu::UnicodeString folded = foldedForComparison(text, length);
            return std::u16string(reinterpret_cast<const char16_t*>(folded.getBuffer()),
                                  static_cast<size_t>(folded.length()));
        }
        out.push_back(static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    return out;
}

int CompareWithFolded(const unsigned short* text, unsigned length, const std::u16string& folded)
{
    // Pure ASCII compares unit by unit in lower case, without a copy.
    const size_t n = folded.size();
    for (unsigned i = 0; i < length; ++i)
    {
        const unsigned short c = text[i];
        if (c >= 0x80)
        {
            const int order = FoldForComparison(text, length).compare(folded);
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
    }
    for (unsigned i = 0; i < length; ++i)
    {
        if (i >= n)
            return 1;
        const char16_t c = static_cast<char16_t>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] + 32 : text[i]);
        if (c != folded[i])
            return c < folded[i] ? -1 : 1;
    }
    return length < n ? -1 : 0;
}

bool WildcardMatches(const std::u16string& pattern, const std::u16string& text)
{
    // Greedy matching with one backtrack point: the last "*" seen.
    size_t p = 0, t = 0;
    size_t starP = std::u16string::npos, starT = 0;
    while (t < text.size())
    {
        if (p < pattern.size() && pattern[p] == u'*')
        {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pattern.size())
        {
            const bool escaped = pattern[p] == u'~' && p + 1 < pattern.size();
            const char16_t want = escaped ? pattern[p + 1] : pattern[p];
            if ((!escaped && want == u'?') || want == text[t])
            {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (starP == std::u16string::npos)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool HasWildcards(const unsigned short* text, unsigned length)
{
    for (unsigned i = 0; i < length; ++i)
        if (text[i] == '*' || text[i] == '?' || text[i] == '~')
            return true;
    return false;
}

int CompareText(bool caseSensitive, const unsigned short* a, unsigned lengthA, const unsigned short* b,
                unsigned lengthB)
{
    if (caseSensitive)
        return sign(view(a, lengthA).compare(view(b, lengthB)));
    icu::UnicodeString first = view(a, lengthA);
    icu::UnicodeString second = view(b, lengthB);
    return sign(first.foldCase(U_FOLD_CASE_DEFAULT).compare(second.foldCase(U_FOLD_CASE_DEFAULT)));
}

bool SearchText(const unsigned short* text, unsigned length, const unsigned short* pattern, unsigned patternLength,
                TextRange& result)
{
    if (!text || !pattern || patternLength == 0 || patternLength > length)
        return false;
    for (unsigned start = 0; start + patternLength <= length; ++start)
    {
        if (std::memcmp(text + start, pattern, patternLength * sizeof(unsigned short)) == 0)
        {
            result = TextRange(start, start + patternLength);
            return true;
        }
    }
    return false;
}

bool LooseSearchText(const unsigned short* text, unsigned length, const unsigned short* pattern,
                     unsigned patternLength, TextRange& result)
{
    const uint32_t options = foldOptions();
    icu::UnicodeString folded;
    // For each unit of the folded text, the original character it came from.
    std::vector<unsigned> from, to;
    const icu::UnicodeString source = view(text, length);
    for (int32_t i = 0; i < source.length();)
    {
        const UChar32 c = source.char32At(i);
        const int32_t n = U16_LENGTH(c);
        icu::UnicodeString piece = canonical(icu::UnicodeString(c)).foldCase(options);
        for (int32_t k = 0; k < piece.length(); ++k)
        {
            from.push_back(static_cast<unsigned>(i));
            to.push_back(static_cast<unsigned>(i + n));
        }
        folded.append(piece);
        i += n;
    }
    const icu::UnicodeString needle = canonical(view(pattern, patternLength)).foldCase(options);
    const int32_t m = needle.length();
    if (m == 0 || m > folded.length())
        return false;
    for (int32_t start = 0; start + m <= folded.length(); ++start)
    {
        // A match neither starts nor ends inside a base character and its
        // marks, so accents still count.
        if (folded.compare(start, m, needle) != 0 || isCombining(folded, start) || isCombining(folded, start + m))
            continue;
        result = TextRange(from[static_cast<size_t>(start)], to[static_cast<size_t>(start + m - 1)]);
        return true;
    }
    return false;
}

double ParseDouble(const CsString& text, int& readCount)
{
    icu::Formattable value;
    if (!parseNumber(text, false, value, readCount))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const double d = value.getDouble(status);
    if (U_FAILURE(status))
    {
        readCount = 0;
        return 0;
    }
    return d;
}

int ParseInt(const CsString& text, int& readCount)
{
    icu::Formattable value;
    if (!parseNumber(text, true, value, readCount))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const double d = value.getDouble(status);
    // A number that no int holds is no int.
    if (U_FAILURE(status) || !(d >= INT_MIN && d <= INT_MAX))
    {
        readCount = 0;
        return 0;
    }
    return static_cast<int>(d);
}

// The shortest decimal digits that read back as the value (finite, not
// zero): at most 17 digits without leading or trailing zeros, their count,
// and the power of ten of the first.
namespace {

// Most values of a sheet have few decimals: the first k for which
// round(magnitude * 10^k) / 10^k gives the magnitude back (both exact, the
// division rounded correctly) is the fewest decimals of any text that reads
// back as it. While magnitude * 10^k stays below 2^50 the magnitude's
// neighbours lie closer than 10^-k apart, so no other text of that many
// decimals reads back as it, and none with the same count of digits from a
// different first digit: whole / 10^k is the shortest text. False when no k
// up to 15 gives one (or the magnitude is 0).
//
// Neighbouring values mostly have as many decimals, so the count found last
// is tried first. When it gives the value back, no fewer decimals do unless
// the whole ends in 0: the one text of that many decimals would be the
// shorter text with zeros appended. Each trailing 0 dropped leaves the same
// quotient, so the result is the one the search from 0 finds.
bool shortDecimal(double magnitude, uint64_t& whole, int& decimals)
{
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    thread_local int last = 0;
    if (last > 0)
    {
        const double scaled = magnitude * kPowers[last];
        const int64_t n = scaled < 1125899906842624.0 ? static_cast<int64_t>(scaled + 0.5) : 0;
        if (n != 0 && static_cast<double>(n) / kPowers[last] == magnitude)
        {
            uint64_t w = static_cast<uint64_t>(n);
            int k = last;
            while (k > 0 && w % 10 == 0)
            {
                w /= 10;
                --k;
            }
            whole = w;
            decimals = k;
            return true;
        }
    }
    for (int k = 0; k < 16; ++k)
    {
        const double scaled = magnitude * kPowers[k];
        if (!(scaled < 1125899906842624.0)) // 2^50
            return false;
        // The nearest whole number (below 2^50 the sum is exact; signed
        // conversions are the processor's own).
        const int64_t n = static_cast<int64_t>(scaled + 0.5);
        if (n != 0 && static_cast<double>(n) / kPowers[k] == magnitude)
        {
            whole = static_cast<uint64_t>(n);
            decimals = k;
            last = k;
            return true;
        }
    }
    return false;
}

} // namespace

int shortestDigits(double value, char (&digits)[24], int& exponent)
{
    char buffer[40];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific);
    *r.ptr = 0;
    // d.ddddde[+-]xx
    const char* p = buffer;
    if (*p == '-')
        ++p;
    int count = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && count < 23)
            digits[count++] = *p;
    exponent = 0;
    if (*p == 'e')
    {
        const bool negative = p[1] == '-';
        for (p += 2; *p >= '0' && *p <= '9'; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return count;
}

// AppendNum's text for a finite value in a locale of ASCII digits, "-" and
// a one-unit decimal separator: the shortest digits of the value, halves
// rounded away from zero to 15 decimals or, for a value below 0.1, to 15
// significant digits; plain from 1E-14 up to below 1E16, else in the
// scientific form (1E-20, 1.5E+300) with 15 significant digits at most.
// Writes the units to out (room for kPlainDecimalRoom) and returns their
// count.
constexpr int kPlainDecimalRoom = 400;
// The powers of ten of the first digit that the plain form writes.
constexpr int kPlainGreatestExponent = 15;
constexpr int kPlainLeastExponent = -15; // exclusive

template <typename Unit>
int writePlainDecimal(Unit* out, double value, Unit point, const char* p, int count, int decimals);
template <typename Unit>
int roundedDecimalUnits(Unit* out, double value, Unit point);

// Copies n (at most 16) digits; both sides have room for 16.
template <typename Unit>
inline void copyDigits(Unit* to, const char* from, int n)
{
    for (int i = 0; i < n; ++i)
        to[i] = static_cast<Unit>(from[i]);
}
// Bytes go 16 at a time without a call: what lies past n is written over
// next or never counted.
inline void copyDigits(char* to, const char* from, int)
{
    std::memcpy(to, from, 16);
}

template <typename Unit>
int plainDecimalUnits(Unit* out, double value, Unit point)
{
    uint64_t whole = 0;
    int decimals = 0;
    if (shortDecimal(std::fabs(value), whole, decimals))
    {
        // At most 15 decimals: the text of whole / 10^decimals as it is,
        // its digits made two at a time from the right (whole > 0).
        static const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
        // At most 16 digits (whole < 2^50), ending 16 bytes before the
        // buffer's end so that each run of them is copied 16 bytes at once.
        char digits[40] = {};
        char* end = digits + 24;
        char* p = end;
        while (whole >= 100)
        {
            const size_t pair = static_cast<size_t>(whole % 100);
            whole /= 100;
            p -= 2;
            p[0] = kPairs[2 * pair];
            p[1] = kPairs[2 * pair + 1];
        }
        if (whole >= 10)
        {
            p -= 2;
            p[0] = kPairs[2 * whole];
            p[1] = kPairs[2 * whole + 1];
        }
        else
        {
            *--p = static_cast<char>('0' + whole);
        }
        const int count = static_cast<int>(end - p);
        // A first digit at 10^-15 is written in the scientific form below.
        if (count - decimals - 1 > kPlainLeastExponent)
            return writePlainDecimal(out, value, point, p, count, decimals);
    }
    return roundedDecimalUnits(out, value, point);
}

template <typename Unit>
int writePlainDecimal(Unit* out, double value, Unit point, const char* p, int count, int decimals)
{
    int n = 0;
    if (value < 0)
        out[n++] = '-';
    const int wholeDigits = count - decimals;
    if (wholeDigits <= 0)
    {
        out[n++] = '0';
    }
    else
    {
        copyDigits(out + n, p, wholeDigits);
        n += wholeDigits;
    }
    if (decimals > 0)
    {
        out[n++] = point;
        for (int i = wholeDigits; i < 0; ++i)
            out[n++] = '0';
        const int from = std::max(wholeDigits, 0);
        copyDigits(out + n, p + from, count - from);
        n += count - from;
    }
    return n;
}

template <typename Unit>
int roundedDecimalUnits(Unit* out, double value, Unit point)
{
    int n = 0;
    char d[24];
    int exponent = 0;
    int count = shortestDigits(value, d, exponent);
    // Digit i stands for 10^(exponent - i). Plain numbers of a whole part
    // keep their digits down to 10^-15; the others keep 15 significant
    // digits, so that a small value does not lose its digits to the
    // decimals (0.000123456789012345 stays whole, 1E-20 does not become 0).
    const int keep = exponent >= 0 && exponent <= kPlainGreatestExponent ? exponent + 16 : 15;
    if (keep < count)
    {
        const bool up = keep >= 0 && d[keep] >= '5';
        count = std::max(keep, 0);
        if (up)
        {
            int i = count - 1;
            for (; i >= 0 && d[i] == '9'; --i)
                d[i] = '0';
            if (i >= 0)
            {
                ++d[i];
            }
            else
            {
                // All nines (or nothing kept): one digit more on the left.
                std::memmove(d + 1, d, static_cast<size_t>(count));
                d[0] = '1';
                ++count;
                ++exponent;
            }
        }
        while (count > 0 && d[count - 1] == '0')
            --count;
    }
    if (count == 0)
    {
        out[n++] = '0';
        return n;
    }
    if (value < 0)
        out[n++] = '-';
    if (exponent > kPlainGreatestExponent || exponent <= kPlainLeastExponent)
    {
        // d.dddE+xx, the exponent of two digits at least, as the
        // spreadsheets write a number too large or too small for its digits.
        out[n++] = static_cast<Unit>(d[0]);
        if (count > 1)
        {
            out[n++] = point;
            for (int i = 1; i < count; ++i)
                out[n++] = static_cast<Unit>(d[i]);
        }
        out[n++] = 'E';
        out[n++] = exponent < 0 ? '-' : '+';
        const int power = exponent < 0 ? -exponent : exponent;
        if (power >= 100)
            out[n++] = static_cast<Unit>('0' + power / 100);
        out[n++] = static_cast<Unit>('0' + power / 10 % 10);
        out[n++] = static_cast<Unit>('0' + power % 10);
        return n;
    }
    // Sign, up to 16 whole digits, the point and the decimals kept.
    if (exponent < 0)
    {
        out[n++] = '0';
    }
    else
    {
        for (int i = 0; i <= exponent; ++i)
            out[n++] = static_cast<Unit>(i < count ? d[i] : '0');
    }
    if (count - 1 > exponent)
    {
        out[n++] = point;
        for (int power = -1; power >= exponent - count + 1; --power)
        {
            const int i = exponent - power;
            out[n++] = static_cast<Unit>(i >= 0 ? d[i] : '0');
        }
    }
    return n;
}

void appendPlainDecimal(CsString& text, double value, unsigned short point)
{
    unsigned short out[kPlainDecimalRoom];
    text.append(out, static_cast<uint32_t>(plainDecimalUnits(out, value, point)));
}

namespace {

// Plain decimal digits, "-" before a negative value.
void appendDecimal(CsString& text, long long value)
{
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, static_cast<uint32_t>(r.ptr - buffer));
}

} // namespace

void AppendNum(CsString& text, double value)
{
    const NumberText& number = numberText();
    if (!number.writes)
        return;
    if (number.asciiIntegers && value == std::floor(value) && std::fabs(value) < 1e15)
    {
        // Whole numbers come out as plain digits in such a locale; the
        // formatter gives the same text far slower.
        appendDecimal(text, static_cast<long long>(value));
        return;
    }
    if (number.asciiIntegers && number.point && std::isfinite(value))
    {
        appendPlainDecimal(text, value, number.point);
        return;
    }
    const NumberText& formatters = numberFormatters();
    if (!formatters.format)
        return;
    icu::UnicodeString out;
    // The same forms as the plain ASCII text: the power of ten of the first
    // digit (of the value rounded to 15 significant digits) chooses the
    // scientific form, and a value below 0.1 keeps 15 significant digits.
    int exponent = 0;
    if (value != 0 && std::isfinite(value))
    {
        char d[24];
        shortestDigits(ShownValue(value), d, exponent);
    }
    if ((exponent > kPlainGreatestExponent || exponent <= kPlainLeastExponent) && formatters.scientific)
    {
        formatters.scientific->format(value, out);
        appendUnits(text, out);
        return;
    }
    if (exponent < -1)
    {
        icu::DecimalFormat more(*formatters.format);
        more.setMaximumFractionDigits(14 - exponent);
        more.format(value, out);
        appendUnits(text, out);
        return;
    }
    formatters.format->format(value == 0 ? 0.0 : value, out);
    // A negative value that rounds to zero is written 0 as well.
    if (out.length() > 1)
    {
        bool allZero = true;
        const icu::UnicodeString& zero = formatters.zero;
        for (int32_t i = 1; i < out.length() && allZero; ++i)
            allZero = zero.length() > 0 && out.charAt(i) == zero.charAt(0);
        if (allZero && !u_isdigit(out.char32At(0)))
            out.remove(0, 1);
    }
    appendUnits(text, out);
}

char* AppendNumAscii(char* to, double value)
{
    const NumberText& number = numberText();
    if (!number.writes || !number.asciiIntegers)
        return nullptr;
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_chars(to, to + kAsciiNumberRoom, static_cast<long long>(value)).ptr;
    if (number.point >= 0x20 && number.point < 0x7F && std::isfinite(value))
        return to + plainDecimalUnits(to, value, static_cast<char>(number.point));
    return nullptr;
}

double ShownValue(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    char digits[40];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
    double shown = value;
    if (written.ec == std::errc())
        std::from_chars(digits, written.ptr, shown);
    return shown;
}

void AppendNum(CsString& text, int value)
{
    appendDecimal(text, value);
}

void AppendNum(CsString& text, long long value)
{
    appendDecimal(text, value);
}

void AppendPatterned(CsString& text, double value, const char* pattern, int minIntegerDigits)
{
    // The formatters of the patterns used, made once per thread for the
    // locale and separators in force (a listing formats every number cell
    // with one of a few patterns; making a formatter costs far more than
    // using it). Null for a pattern the formatter refuses.
    struct Patterned
    {
        unsigned localeChanges = 0;
        unsigned short decimalOverride = 0;
        unsigned short groupingOverride = 0;
        std::map<std::pair<std::string, int>, std::unique_ptr<icu::DecimalFormat>> formats;
    };
    thread_local Patterned cache;
    const unsigned changes = g_localeChanges.load(std::memory_order_acquire);
    if (cache.localeChanges != changes || cache.decimalOverride != g_decimalOverride ||
        cache.groupingOverride != g_groupingOverride || cache.formats.size() >= 256)
    {
        cache.formats.clear();
        cache.localeChanges = changes;
        cache.decimalOverride = g_decimalOverride;
        cache.groupingOverride = g_groupingOverride;
    }
    const std::pair<std::string, int> key(pattern, minIntegerDigits);
    auto at = cache.formats.find(key);
    if (at == cache.formats.end())
    {
        std::unique_ptr<icu::DecimalFormat> format = decimalFormat();
        if (format)
        {
            UErrorCode status = U_ZERO_ERROR;
            format->applyPattern(icu::UnicodeString(pattern, -1, US_INV), status);
            if (U_FAILURE(status))
                format.reset();
            else
            {
                format->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
                if (minIntegerDigits > 0)
                    format->setMinimumIntegerDigits(minIntegerDigits);
            }
        }
        at = cache.formats.emplace(key, std::move(format)).first;
    }
    if (!at->second)
        return;
    icu::UnicodeString out;
    at->second->format(value, out);
    appendUnits(text, out);
}

int DateFormat()
{
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu::Locale::getDefault()));
    const icu::SimpleDateFormat* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return 2;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    if (pattern == icu::UnicodeString("yyyy/mm/dd", -1, US_INV))
        return 1;
    if (pattern == icu::UnicodeString("dd/mm/yyyy", -1, US_INV))
        return 0;
    return 2;
}

unsigned short DecimalSeparator()
{
    if (g_decimalOverride)
        return g_decimalOverride;
    return numberText().decimal;
}

unsigned short ListSeparator()
{
    return DecimalSeparator() == ',' ? ';' : ',';
}

unsigned short ThousandsSeparator()
{
    if (g_groupingOverride)
        return g_groupingOverride;
    return numberText().grouping;
}

void SetSeparatorOverride(unsigned short decimal, unsigned short grouping)
{
    g_decimalOverride = decimal;
    g_groupingOverride = grouping;
}

void GetSeparatorOverride(unsigned short& decimal, unsigned short& grouping)
{
    decimal = g_decimalOverride;
    grouping = g_groupingOverride;
}

FileFormulaSyntax::FileFormulaSyntax()
{
    GetSeparatorOverride(m_decimal, m_grouping);
    SetSeparatorOverride('.', ',');
}

FileFormulaSyntax::~FileFormulaSyntax()
{
    SetSeparatorOverride(m_decimal, m_grouping);
}

void SetDefaultLocale(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name), status);
    g_localeChanges.fetch_add(1, std::memory_order_acq_rel);
}

unsigned LocaleGeneration()
{
    return g_localeChanges.load(std::memory_order_acquire);
}

std::string DefaultLocaleName()
{
    return icu::Locale::getDefault().getName();
}

void SetDefaultTimeZone(const char* id)
{
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString(id, -1, US_INV)));
}

namespace {

// The converter of ICU for a code page, null where it has none or the code
// page is not one byte a character.
UConverter* openSingleByte(unsigned codePage)
{
    char name[32];
    if (codePage == 10000)
        std::snprintf(name, sizeof name, "macintosh");
    else if (codePage >= 1250 && codePage <= 1258)
        std::snprintf(name, sizeof name, "windows-%u", codePage);
    else
        std::snprintf(name, sizeof name, "ibm-%u", codePage);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status) || !converter)
        return nullptr;
    if (ucnv_getMaxCharSize(converter) != 1)
    {
        ucnv_close(converter);
        return nullptr;
    }
    return converter;
}

// The 256 characters of a workbook's code page, made once per code page and
// thread (Windows-1252's where there is no single-byte converter); null
// when ICU has not even that one.
const unsigned short* codePageTable(unsigned codePage)
{
    thread_local unsigned cachedPage = ~0u;
    thread_local unsigned short table[256];
    thread_local bool valid = false;
    if (cachedPage == codePage)
        return valid ? table : nullptr;
    cachedPage = codePage;
    valid = false;
    unsigned page = codePage == 0x8000 ? 10000 : codePage;
    if (page == 0 || page == 1200 || page == 1201 || page == 65001)
        page = 1252;
    UConverter* converter = openSingleByte(page);
    if (!converter)
        converter = openSingleByte(1252);
    if (!converter)
        return nullptr;
    for (int b = 0; b < 256; ++b)
    {
        const char byte = static_cast<char>(b);
        UChar out[4] = {0};
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(converter);
        const int32_t n = ucnv_toUChars(converter, out, 4, &byte, 1, &status);
        // A byte the code page leaves unassigned stands for itself.
        const bool assigned = U_SUCCESS(status) && n == 1 && out[0] != 0xFFFD && (out[0] != 0x1A || b == 0x1A);
        table[b] = assigned ? static_cast<unsigned short>(out[0]) : static_cast<unsigned short>(b);
    }
    ucnv_close(converter);
    valid = true;
    return table;
}

} // namespace

unsigned short CharacterOfCode(unsigned codePage, unsigned char code)
{
    const unsigned short* table = codePageTable(codePage);
    return table ? table[code] : code;
}

int CodeOfCharacter(unsigned codePage, unsigned short unit)
{
    const unsigned short* table = codePageTable(codePage);
    if (!table)
        return unit < 256 ? unit : '?';
    // Below 0x80 every code page here is ASCII; otherwise the byte that
    // stands for the character.
    if (unit < 0x80 && table[unit] == unit)
        return unit;
    for (int b = 0; b < 256; ++b)
        if (table[b] == unit)
            return b;
    return '?';
}

} // namespace TB_Engine
} // namespace ORX
