#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

namespace {

// The serial of 10000-01-01, the first day the grid does not show.
constexpr double kFirstHiddenSerial = 2958466;

const char kBoolText[] = "Boolean Value";
const char kErrorText[] = "Error Value";
// The format cannot show the value.
const char kFormatErrorText[] = "###";

unsigned short lower(unsigned short c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned short>(c + 32) : c;
}

FormattedContent* contentOf(const char* text)
{
    std::unique_ptr<FormattedContent> content(new FormattedContent);
    content->Init();
    content->Text().append(text);
    return content.release();
}

// True when the code at i spells word, ignoring ASCII case.
bool spells(const CsString& code, uint32_t i, const char* word)
{
    for (uint32_t k = 0; word[k]; ++k)
        if (i + k >= code.m_ulCount || lower(code.m_pBuffer[i + k]) != lower(static_cast<unsigned short>(word[k])))
            return false;
    return true;
}

// True for a code of "General" alone, in any ASCII case: the check runs for
// every value shown, so it compares the seven units at once.
bool isGeneral(const CsString& code)
{
    if (code.m_ulCount != 7 || code.m_pBuffer[0] != 'G')
        return false;
    // Units 1-6 against "eneral", each with its lower-case bit set.
    static const unsigned short tail[6] = {'e', 'n', 'e', 'r', 'a', 'l'};
    static const unsigned short lower[6] = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    uint64_t units, want, bit;
    uint32_t lastUnits, lastWant, lastBit;
    std::memcpy(&units, code.m_pBuffer + 1, 8);
    std::memcpy(&want, tail, 8);
    std::memcpy(&bit, lower, 8);
    std::memcpy(&lastUnits, code.m_pBuffer + 5, 4);
    std::memcpy(&lastWant, tail + 4, 4);
    std::memcpy(&lastBit, lower + 4, 4);
    return (units | bit) == want && (lastUnits | lastBit) == lastWant;
}

// One rendering of one value under one section.
class Renderer
{
public:
    // firstSection: the clause is the format's first, which shows a
    // negative value's sign (only a condition sends one there when the
    // format has more sections).
    Renderer(const IPhoneFormattingProxy& proxy, CWorkbook::TDateSystem system, const ExcelContentFormatClause& clause,
             int numericSections, bool keepSign, bool forText, bool firstSection)
        : m_proxy(proxy), m_system(system), m_code(clause.code), m_clauseType(clause.clauseType),
          m_numericSections(numericSections), m_keepSign(keepSign), m_firstSection(firstSection), m_forText(forText)
    {
    }

    // False when the section cannot show the value ("###").
    bool run(bool isNumber, double number, const CsString* text, CsString& out);

private:
    unsigned short at(uint32_t i) const { return i < m_code.m_ulCount ? m_code.m_pBuffer[i] : 0; }
    uint32_t runLength(uint32_t i) const
    {
        uint32_t n = 0;
        while (i + n < m_code.m_ulCount && m_code.m_pBuffer[i + n] == m_code.m_pBuffer[i])
            ++n;
        return n;
    }
    bool isDate() const { return m_clauseType == ExcelContentFormatClause::EDateTime; }
    void writeSimple(CsString& out) const
    {
        out.clear();
        if (m_isNumber)
            m_proxy.FormatSimpleNumber(ShownValue(m_number), out);
        else if (m_text)
            out.append(*m_text);
    }
    void negativeSign(CsString& out)
    {
        if (m_numericSections == 1 && m_isNumber && m_number < 0 && !m_numberDone && !m_signWritten)
        {
            out.append(static_cast<unsigned short>('-'));
            m_signWritten = true;
        }
    }
    bool isMinute(uint32_t i, uint32_t n) const;
    // Returns the step, in microseconds, that the shown time was rounded to.
    long long roundSeconds(TB_Time& time) const;
    double elapsedSerial(long long step) const;
    // Returns false for "###"; sets stop when the whole text was replaced.
    bool renderNumber(uint32_t& i, CsString& out, bool& stop);
    // Where the parts of a fraction lie in the code: [integer digits,
    // separator,] numerator digits, '/', denominator digits or a number.
    struct FractionLayout
    {
        bool whole = false;
        uint32_t intStart = 0, intEnd = 0, sepEnd = 0, numStart = 0, numEnd = 0, denStart = 0, denEnd = 0;
        long fixed = 0; // a denominator given as a number, else 0
    };
    bool fractionAt(uint32_t i, FractionLayout& f) const;
    // Writes the number as a fraction of the layout and moves i past it.
    void renderFraction(uint32_t& i, const FractionLayout& f, CsString& out);
    // The number with the decimal places of a code holding '#' or '?' among
    // them.
    void appendWithOptionalPlaces(double x, CsString& out, int intZeros, int intQuestion, bool grouping,
                                  const std::string& places) const;

    const IPhoneFormattingProxy& m_proxy;
    CWorkbook::TDateSystem m_system;
    const CsString& m_code;
    int m_clauseType;
    int m_numericSections;
    bool m_keepSign;
    bool m_firstSection;
    // TEXT's rules: fractions, and a blank for "_x".
    bool m_forText;
    bool m_isNumber = false;
    double m_number = 0;
    const CsString* m_text = nullptr;
    bool m_numberDone = false;
    bool m_signWritten = false;
    int m_percent = 0;
};

bool Renderer::isMinute(uint32_t i, uint32_t n) const
{
    for (uint32_t k = 1; k <= 3 && k <= i; ++k)
        if (lower(m_code.m_pBuffer[i - k]) == 'h')
            return true;
    return lower(at(i + n)) == 's' || lower(at(i + n + 1)) == 's';
}

// Rounds the time to the seconds (and fraction digits) the code shows before
// any part is written, so that a carry reaches the minutes and hours too.
// A code without seconds rounds to the millisecond, a time's own resolution
// in the file formats: a serial written with one digit too few (13:45 as
// 0.5729166666666, as many programs write it) lies a few microseconds below
// the minute and must not show the minute before.
long long Renderer::roundSeconds(TB_Time& time) const
{
    const uint32_t n = m_code.m_ulCount;
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short c = m_code.m_pBuffer[i];
        if (c == '"')
        {
            ++i;
            while (i < n && m_code.m_pBuffer[i] != '"')
                ++i;
        }
        else if (c == '\\' || c == '*' || c == '_')
            ++i;
        else if (lower(c) == 's')
        {
            const uint32_t end = i + runLength(i);
            if (at(end) == '.')
            {
                int digits = 0;
                while (at(end + 1 + static_cast<uint32_t>(digits)) == '0')
                    ++digits;
                m_proxy.RoundFracSeconds(digits, time);
                long long step = 1000000;
                for (int k = 0; k < digits && step > 1; ++k)
                    step /= 10;
                return step;
            }
            if (time.Microsecond() > 500000)
                time.AddMicroseconds(1000000 - time.Microsecond());
            return 1000000;
        }
    }
    m_proxy.RoundFracSeconds(3, time);
    return 1000;
}

// The serial rounded as the time of day is, so that elapsed hours and minutes
// agree with the seconds shown beside them ("[mm]:ss" of 59.6 seconds is 01:00).
double Renderer::elapsedSerial(long long step) const
{
    const double micro = m_number * 86400e6;
    if (!(std::fabs(micro) < 9e18) || step <= 0)
        return m_number;
    long long total = std::llround(micro);
    long long units = total / step;
    const long long rest = total % step;
    if (rest * 2 >= step)
        ++units;
    else if (rest * 2 < -step)
        --units;
    return static_cast<double>(units) * static_cast<double>(step) / 86400e6;
}

void Renderer::appendWithOptionalPlaces(double x, CsString& out, int intZeros, int intQuestion, bool grouping,
                                        const std::string& places) const
{
    CsString number;
    const int all = static_cast<int>(places.size());
    m_proxy.FormatNumber(x, number, intZeros, all, intQuestion, 0, grouping);
    // The places written: fewer when the text had to be shortened.
    const unsigned short point = DecimalSeparator();
    uint32_t at = number.m_ulCount;
    for (uint32_t k = 0; k < number.m_ulCount; ++k)
        if (number.m_pBuffer[k] == point)
            at = k;
    if (at < number.m_ulCount && number.m_ulCount - at - 1 == uint32_t(all))
    {
        // From the last place back: a trailing zero of an optional place
        // goes ('#') or becomes a blank ('?').
        uint32_t end = number.m_ulCount;
        for (int k = all - 1; k >= 0 && places[size_t(k)] != '0' && number.m_pBuffer[at + 1 + k] == '0'; --k)
        {
            if (places[size_t(k)] == '?')
                number.m_pBuffer[at + 1 + k] = ' ';
            else if (end == at + 2 + uint32_t(k))
                end = at + 1 + uint32_t(k);
            else
                break;
        }
        // No place left: no point either, as LibreOffice shows it.
        if (end == at + 1)
            end = at;
        if (end < number.m_ulCount)
            number.erase(end);
    }
    out.append(number);
}

namespace {

bool isPlaceholder(unsigned short c)
{
    return c == '#' || c == '0' || c == '?';
}

// The fraction nearest to value (at least 0) whose denominator is at most
// limit, the smallest such denominator on a tie.
void nearestFraction(double value, long limit, double& numerator, long& denominator)
{
    numerator = std::floor(value + 0.5);
    denominator = 1;
    double best = std::fabs(value - numerator);
    for (long q = 2; q <= limit && best > 0; ++q)
    {
        const double p = std::floor(value * double(q) + 0.5);
        const double error = std::fabs(value - p / double(q));
        if (error < best)
        {
            best = error;
            numerator = p;
            denominator = q;
        }
    }
}

} // namespace

bool Renderer::fractionAt(uint32_t i, FractionLayout& f) const
{
    const uint32_t n = m_code.m_ulCount;
    auto digits = [&](uint32_t from, bool commas) {
        uint32_t k = from;
        while (k < n && (isPlaceholder(at(k)) || (commas && at(k) == ',' && isPlaceholder(at(k + 1)))))
            ++k;
        return k;
    };
    uint32_t k = digits(i, true);
    if (at(k) != '/')
    {
        // Integer digits, then a separator of plain characters, then the
        // numerator's digits.
        f.whole = true;
        f.intStart = i;
        f.intEnd = k;
        while (k < n && !isPlaceholder(at(k)) && at(k) != '/' && at(k) != '"' && at(k) != '\\' && at(k) != '*' &&
               at(k) != '_' && at(k) != '[')
            ++k;
        if (k == f.intEnd || k >= n)
            return false;
        f.sepEnd = k;
        f.numStart = k;
        k = digits(k, false);
        if (k == f.numStart || at(k) != '/')
            return false;
        f.numEnd = k;
    }
    else
    {
        f.numStart = i;
        f.numEnd = k;
        for (uint32_t c = i; c < k; ++c)
            if (at(c) == ',')
                return false;
    }
    f.denStart = ++k;
    if (at(k) >= '1' && at(k) <= '9')
    {
        while (k < n && at(k) >= '0' && at(k) <= '9' && f.fixed < 100000000)
            f.fixed = f.fixed * 10 + (at(k++) - '0');
        if (at(k) >= '0' && at(k) <= '9')
            return false;
    }
    else
        k = digits(k, false);
    f.denEnd = k;
    return f.denEnd > f.denStart;
}

void Renderer::renderFraction(uint32_t& i, const FractionLayout& f, CsString& out)
{
    auto has = [&](uint32_t from, uint32_t to, unsigned short c) {
        for (uint32_t k = from; k < to; ++k)
            if (at(k) == c)
                return true;
        return false;
    };
    // Digits written to a width: '0' places pad with zeros before them, '?'
    // places with blanks (before them, or after them for a denominator).
    auto write = [&](double v, uint32_t from, uint32_t to, bool denominator) {
        CsString digits;
        m_proxy.FormatNumber(v, digits, 1, 0, 0, 0, false);
        const uint32_t width = to - from;
        const unsigned short pad = has(from, to, '0') ? '0' : has(from, to, '?') ? ' ' : 0;
        const bool after = denominator && pad == ' ';
        if (!after && pad)
            for (uint32_t k = digits.m_ulCount; k < width; ++k)
                out.append(pad);
        out.append(digits);
        if (after)
            for (uint32_t k = digits.m_ulCount; k < width; ++k)
                out.append(pad);
    };
    double x = m_isNumber ? m_number : 0;
    for (int k = 0; k < m_percent; ++k)
        x *= 100;
    const bool shownNegative = x < 0 && (m_keepSign || m_firstSection || m_numericSections < 2);
    if (shownNegative && !m_signWritten)
    {
        out.append(static_cast<unsigned short>('-'));
        m_signWritten = true;
    }
    double value = std::fabs(x);
    // Past this no fraction is worth its digits; the integer digits only.
    if (!std::isfinite(value) || value >= 1e15)
        value = std::isfinite(value) ? value : 0;
    double whole = f.whole ? std::floor(value) : 0;
    const double part = value - whole;
    double numerator = 0;
    long denominator = 1;
    if (f.fixed > 0)
    {
        numerator = std::floor(part * double(f.fixed) + 0.5);
        denominator = f.fixed;
    }
    else
    {
        long limit = 1;
        for (uint32_t k = f.denStart; k < f.denEnd && limit < 100000; ++k)
            limit *= 10;
        nearestFraction(part, limit - 1, numerator, denominator);
    }
    if (f.whole && numerator >= double(denominator))
    {
        whole += 1;
        numerator = 0;
    }
    if (f.whole)
    {
        int zeros = 0, questions = 0;
        bool grouping = false;
        for (uint32_t k = f.intStart; k < f.intEnd; ++k)
        {
            zeros += at(k) == '0';
            questions += at(k) == '?';
            grouping = grouping || at(k) == ',';
        }
        // A number without a fraction shows its integer even when it is 0,
        // though not the separator after it.
        m_proxy.FormatNumber(whole, out, numerator == 0 && zeros == 0 ? 1 : zeros, 0, questions, 0, grouping);
        const bool wrote = whole != 0 || zeros > 0;
        const bool numeratorZeros = has(f.numStart, f.numEnd, '0');
        const bool numeratorBlanks = has(f.numStart, f.numEnd, '?');
        if (numerator == 0 && !numeratorZeros)
        {
            // No fraction: blanks in its place where '?' holds it, else
            // nothing.
            if (numeratorBlanks)
            {
                const uint32_t blanks = (f.sepEnd - f.intEnd) + (f.numEnd - f.numStart) + 1 +
                                        (f.fixed > 0 ? 0 : f.denEnd - f.denStart);
                for (uint32_t k = 0; k < blanks; ++k)
                    out.append(static_cast<unsigned short>(' '));
            }
            i = f.denEnd;
            m_numberDone = true;
            return;
        }
        if (wrote || numeratorBlanks)
            for (uint32_t k = f.intEnd; k < f.sepEnd; ++k)
                out.append(m_code.m_pBuffer[k]);
    }
    write(numerator, f.numStart, f.numEnd, false);
    out.append(static_cast<unsigned short>('/'));
    if (f.fixed > 0)
        m_proxy.FormatNumber(double(f.fixed), out, 1, 0, 0, 0, false);
    else
        write(double(denominator), f.denStart, f.denEnd, true);
    i = f.denEnd;
    m_numberDone = true;
}

bool Renderer::renderNumber(uint32_t& i, CsString& out, bool& stop)
{
    if (m_numberDone)
    {
        writeSimple(out);
        stop = true;
        return true;
    }
    int intZeros = 0, fracZeros = 0, intQuestion = 0, fracQuestion = 0, expZeros = 0;
    bool inFraction = false, grouping = false, scientific = false;
    double divisor = 1;
    // The decimal places as the code gives them: '0' always shown, '#'
    // shown when not a trailing zero, '?' a blank in place of one.
    std::string places;
    const uint32_t n = m_code.m_ulCount;
    while (i < n)
    {
        const unsigned short c = m_code.m_pBuffer[i];
        if (c == '#')
        {
            if (inFraction)
                places += '#';
            ++i;
        }
        else if (c == '0')
        {
            ++(inFraction ? fracZeros : intZeros);
            if (inFraction)
                places += '0';
            ++i;
        }
        else if (c == '?')
        {
            ++(inFraction ? fracQuestion : intQuestion);
            if (inFraction)
                places += '?';
            ++i;
        }
        else if (c == '.')
        {
            inFraction = true;
            ++i;
        }
        else if (c == ',')
        {
            const unsigned short next = at(i + 1);
            if (next == '#' || next == '0' || next == '?')
            {
                grouping = true;
                ++i;
            }
            else
            {
                // Each trailing comma scales by a thousand.
                while (at(i) == ',')
                {
                    divisor *= 1000;
                    ++i;
                }
            }
        }
        else if (c == '/')
        {
            // Fractions are shown as the plain number.
            writeSimple(out);
            stop = true;
            return true;
        }
        else if ((c == 'E' || c == 'e') && (at(i + 1) == '+' || at(i + 1) == '-' || at(i + 1) == '0'))
        {
            scientific = true;
            ++i;
            if (at(i) == '+' || at(i) == '-')
                ++i;
            while (at(i) == '0')
            {
                ++expZeros;
                ++i;
            }
        }
        else
            break;
    }
    double x = m_isNumber ? m_number : 0;
    for (int k = 0; k < m_percent; ++k)
        x *= 100;
    x /= divisor;
    if (!m_keepSign && !m_firstSection && m_numericSections >= 2 && x < 0)
        x = -x;
    if (m_signWritten)
        x = -x;
    if (intZeros || fracZeros || intQuestion || fracQuestion || x != 0)
    {
        if (scientific)
            m_proxy.FormatScientificNumber(x, out, intZeros, fracZeros, intQuestion, fracQuestion, grouping, expZeros);
        else if (places.size() == size_t(fracZeros))
            m_proxy.FormatNumber(x, out, intZeros, fracZeros, intQuestion, fracQuestion, grouping);
        else
            appendWithOptionalPlaces(x, out, intZeros, intQuestion, grouping, places);
    }
    m_numberDone = true;
    return true;
}

bool Renderer::run(bool isNumber, double number, const CsString* text, CsString& out)
{
    m_isNumber = isNumber;
    m_number = number;
    m_text = text;
    const uint32_t n = m_code.m_ulCount;
    // A percent sign anywhere scales the number; it is printed where it stands.
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short c = m_code.m_pBuffer[i];
        if (c == '"')
        {
            ++i;
            while (i < n && m_code.m_pBuffer[i] != '"')
                ++i;
        }
        else if (c == '\\' || c == '*' || c == '_')
            ++i;
        else if (c == '%')
            ++m_percent;
    }
    // Date parts share one time, so a rounded second carries into later parts.
    std::unique_ptr<TB_Time> time;
    long long step = 1000;
    if (isDate() && isNumber)
    {
        try
        {
            time.reset(new TB_Time(number, m_system));
        }
        catch (const CsException&)
        {
            return false;
        }
    }
    if (time)
        step = roundSeconds(*time);
    // Only date parts read the clock style.
    const bool twelveHour = isDate() && ExcelContentFormatterBase::HasAMPMDirective(m_code);
    uint32_t i = 0;
    while (i < n)
    {
        const unsigned short c = m_code.m_pBuffer[i];
        const unsigned short l = lower(c);
        if (c == '"')
        {
            // A one-section format writes a negative number's minus before
            // a text that comes ahead of its digits ("$"0 shows -$5), as it
            // does before a currency sign.
            if (!isDate() && at(i + 1) != '"')
                negativeSign(out);
            ++i;
            while (i < n && m_code.m_pBuffer[i] != '"')
                out.append(m_code.m_pBuffer[i++]);
            ++i;
        }
        else if (c == '\\')
        {
            if (i + 1 < n)
                out.append(m_code.m_pBuffer[i + 1]);
            i += 2;
        }
        else if (c == '_')
        {
            // The width of the next character: a blank in TEXT's text.
            if (m_forText)
                out.append(static_cast<unsigned short>(' '));
            i += 2;
        }
        else if (c == '*')
            i += 2;
        else if (c == 'G')
        {
            if (!spells(m_code, i, "general"))
                return false;
            if (m_isNumber)
                m_proxy.FormatSimpleNumber(ShownValue(m_number), out);
            else if (m_text)
                out.append(*m_text);
            m_numberDone = true;
            i += 7;
        }
        else if (c == '@')
        {
            if (m_clauseType != ExcelContentFormatClause::EText)
                return false;
            if (m_isNumber)
                m_proxy.FormatSimpleNumber(ShownValue(m_number), out);
            else if (m_text)
                out.append(*m_text);
            ++i;
        }
        else if (c == '$')
        {
            negativeSign(out);
            out.append(c);
            ++i;
        }
        else if (c == '(' || c == ')')
        {
            if (!m_keepSign && m_numericSections >= 2)
                out.append(c);
            ++i;
        }
        else if (c == '[')
        {
            const unsigned short next = at(i + 1);
            if (next == '$')
            {
                negativeSign(out);
                i += 2;
                while (i < n && at(i) != ']' && at(i) != '-')
                    out.append(m_code.m_pBuffer[i++]);
                while (i < n && at(i) != ']')
                    ++i;
                ++i;
            }
            else if (next == '<' || next == '=' || next == '>')
            {
                while (i < n && at(i) != ']')
                    ++i;
                ++i;
            }
            else if (lower(next) == 'h' || lower(next) == 'm' || lower(next) == 's')
            {
                if (!isDate())
                    return false;
                const uint32_t count = runLength(i + 1);
                if ((count == 1 || count == 2) && at(i + 1 + count) == ']')
                {
                    const int d = static_cast<int>(count);
                    const double serial = elapsedSerial(step);
                    if (lower(next) == 'h')
                        m_proxy.ElapsedHourDirective(d, serial, out);
                    else if (lower(next) == 'm')
                        m_proxy.ElapsedMinuteDirective(d, serial, out);
                    else
                        m_proxy.ElapsedSecondDirective(d, serial, out);
                    i += count + 2;
                }
                else
                    ++i;
            }
            else
                return false;
        }
        else if (l == 'm' || l == 'd' || l == 'y' || l == 'h' || l == 's' || l == 'a')
        {
            if (!isDate())
                return false;
            if (!time)
            {
                // A string in a date section never gets here; nothing to show.
                ++i;
                continue;
            }
            if (l == 'm')
            {
                const uint32_t count = runLength(i);
                if (count > 5)
                    return false;
                if (isMinute(i, count))
                    m_proxy.MinuteDirective(count == 1 ? 1 : 2, *time, out);
                else
                    m_proxy.MonthDirective(static_cast<int>(count), *time, out);
                i += count;
            }
            else if (l == 'd')
            {
                const uint32_t count = runLength(i);
                if (count > 4)
                    return false;
                m_proxy.DayDirective(static_cast<int>(count), *time, out);
                i += count;
            }
            else if (l == 'y')
            {
                const uint32_t count = runLength(i);
                if (count != 2 && count != 4)
                    return false;
                m_proxy.YearDirective(count == 2 ? 2 : 6, *time, out);
                i += count;
            }
            else if (l == 'h')
            {
                const int d = at(i + 1) == c ? 2 : 1;
                if (twelveHour)
                    m_proxy.TwelveHourDirective(d, *time, out);
                else
                    m_proxy.HourDirective(d, *time, out);
                i += static_cast<uint32_t>(d);
            }
            else if (l == 's')
            {
                const int d = at(i + 1) == c ? 2 : 1;
                i += static_cast<uint32_t>(d);
                if (at(i) == '.')
                {
                    int digits = 0;
                    while (at(i + 1 + static_cast<uint32_t>(digits)) == '0')
                        ++digits;
                    m_proxy.RoundFracSeconds(digits, *time);
                    m_proxy.SecondDirective(d, false, *time, out);
                    out.append(static_cast<unsigned short>('.'));
                    m_proxy.FracSecondDirective(digits, *time, out);
                    i += 1 + static_cast<uint32_t>(digits);
                }
                else
                    m_proxy.SecondDirective(d, true, *time, out);
            }
            else
            {
                if (spells(m_code, i, "am/pm"))
                {
                    m_proxy.AmPmDirective(4, *time, out);
                    i += 5;
                }
                else if (spells(m_code, i, "a/p"))
                {
                    m_proxy.AmPmDirective(5, *time, out);
                    i += 3;
                }
                else
                    return false;
            }
        }
        else if (c == '#' || c == '0' || c == '?')
        {
            FractionLayout fraction;
            if (m_forText && !m_numberDone && m_isNumber && fractionAt(i, fraction))
            {
                renderFraction(i, fraction, out);
                continue;
            }
            bool stop = false;
            if (!renderNumber(i, out, stop))
                return false;
            if (stop)
                return true;
        }
        else
        {
            out.append(c);
            ++i;
        }
    }
    return true;
}

} // namespace

FormattedContent* ExcelContentFormatterBase::CreateNoContent() const
{
    return contentOf("");
}

FormattedContent* ExcelContentFormatterBase::CreateBoolContent(const TCellData&) const
{
    return contentOf(kBoolText);
}

FormattedContent* ExcelContentFormatterBase::CreateErrorContent(const TCellData&) const
{
    return contentOf(kErrorText);
}

FormattedContent* ExcelContentFormatterBase::CreateFormatErrorString() const
{
    return contentOf(kFormatErrorText);
}

bool ExcelContentFormatterBase::HasAMPMDirective(const CsString& code)
{
    const uint32_t n = code.m_ulCount;
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short c = code.m_pBuffer[i];
        if (c == '"')
        {
            ++i;
            while (i < n && code.m_pBuffer[i] != '"')
                ++i;
        }
        else if (c == '*' || c == '_' || c == '\\')
            ++i;
        else if ((c == 'A' || c == 'a') && (spells(code, i, "am/pm") || spells(code, i, "a/p")))
            return true;
    }
    return false;
}

FormattedContent* ExcelContentFormatterBase::format(const TCellData& value, const ExcelContentFormat* fmt,
                                                    bool keepSign) const
{
    std::unique_ptr<FormattedContent> content(new FormattedContent);
    content->Init();
    formatInto(value, fmt, keepSign, content->Text());
    return content.release();
}

const CsString* ExcelContentFormatterBase::ShownAsStored(const TCellData& value, const ExcelContentFormat* fmt) const
{
    if (value.type != TCellData::EString)
        return nullptr;
    // Without a text section, under a number or date section, and under a
    // section of "General" alone, a text shows as it is.
    if (fmt && fmt->HasTextClause())
    {
        const ExcelContentFormatClause* clause = fmt->GetTextClause();
        if (!clause || clause->clauseType == ExcelContentFormatClause::EEmpty)
            return nullptr;
        if (clause->clauseType != ExcelContentFormatClause::ENumber &&
            clause->clauseType != ExcelContentFormatClause::EDateTime && !isGeneral(clause->code))
            return nullptr;
    }
    static const CsString empty;
    const CsString* text = m_strings ? m_strings->GetL(value.GetStringIndex()) : nullptr;
    return text ? text : &empty;
}

bool ExcelContentFormatterBase::ShownAsSimpleNumber(double number, const ExcelContentFormat& format) const
{
    // The steps formatInto takes to reach FormatSimpleNumber.
    const ExcelContentFormatClause* clause = format.GetRelevantNumericClause(number);
    return clause && clause->clauseType != ExcelContentFormatClause::EEmpty &&
           clause->clauseType != ExcelContentFormatClause::EDateTime && isGeneral(clause->code);
}

void ExcelContentFormatterBase::formatInto(const TCellData& value, const ExcelContentFormat* fmt, bool keepSign,
                                           CsString& out) const
{
    out.erase(0);
    if (const CsString* stored = ShownAsStored(value, fmt))
    {
        out.append(*stored);
        return;
    }
    const ExcelContentFormatClause* clause = nullptr;
    bool isNumber = false;
    double number = 0;
    const CsString* text = nullptr;
    switch (value.type)
    {
    case TCellData::ENumber:
        isNumber = true;
        number = value.GetNumber();
        clause = fmt ? fmt->GetRelevantNumericClause(number) : nullptr;
        break;
    case TCellData::EBoolean:
        out.append(kBoolText);
        return;
    case TCellData::EError:
        out.append(kErrorText);
        return;
    case TCellData::EString:
    {
        // A text not shown as it is: the format has a text section.
        static const CsString empty;
        text = m_strings ? m_strings->GetL(value.GetStringIndex()) : nullptr;
        if (!text)
            text = &empty;
        clause = fmt->GetTextClause();
        break;
    }
    default:
        return;
    }
    if (!clause || clause->clauseType == ExcelContentFormatClause::EEmpty)
        return;
    if (isNumber && clause->clauseType == ExcelContentFormatClause::EDateTime)
    {
        // NaN and the infinities have no date.
        if (!std::isfinite(number) || number >= kFirstHiddenSerial)
        {
            out.append(kFormatErrorText);
            return;
        }
        if (clause->dateTimeClauseType == ExcelContentFormatClause::ETimeOnly ? number < 0 : number <= 0)
        {
            out.append(kFormatErrorText);
            return;
        }
    }
    if (clause->clauseType != ExcelContentFormatClause::EDateTime && isGeneral(clause->code))
    {
        // A clause of "General" alone shows the number plainly, as the
        // renderer would after its scans of the code.
        m_proxy.FormatSimpleNumber(ShownValue(number), out);
        return;
    }
    Renderer renderer(m_proxy, m_dateSystem, *clause, fmt->NumNumericClauses(), keepSign, m_forText,
                      isNumber && clause == fmt->GetClause(0));
    if (!renderer.run(isNumber, number, text, out))
    {
        out.erase(0);
        out.append(kFormatErrorText);
    }
}

} // namespace TB_Engine
} // namespace ORX
