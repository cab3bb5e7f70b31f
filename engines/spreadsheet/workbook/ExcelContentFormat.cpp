/*
 * Splits an Excel number-format code at its semicolons into at most four sections, classifies each
 * one, and picks the section that formats a given value. The work is lazy: a query calls
 * ensureParsed, which runs Parse when the first section is missing, and Parse passes each
 * section's text through SetCode to DetermineType. The sections, the text section's index and the
 * thousands flag form a cache of the code, emptied whenever the code changes. Section pointers
 * handed out by the queries belong to the format and die with that cache.
 */
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace ORX {
namespace TB_Engine {

// The names are lower case because colorOfBracket lowers the letters it reads before comparing
// them.
const char* const PossibleColors[8] = {"black", "white", "red", "green", "blue", "yellow", "magenta", "cyan"};

namespace {

// Colour names are at most this many letters long.
const int kMaxColorName = 11;

bool isDigitPlaceholder(unsigned short c)
{
    return c == '?' || c == '#' || c == '0';
}

bool isElapsedLetter(unsigned short c)
{
    return c == 'H' || c == 'M' || c == 'S' || c == 'h' || c == 'm' || c == 's';
}

// The condition a section's code opens with, such as [>=100] or [<>0]
// (colour brackets are gone from the code by then; a currency or locale
// bracket may stand before it). False when the section has none.
bool sectionCondition(const CsString& code, double value, bool& holds)
{
    // Brackets are passed one after another until one opens with a comparison sign. For "[>=100]0"
    // the operator is ">=" and the limit 100, so 250 sets holds to true and 50 to false.
    for (uint32_t i = 0; i + 1 < code.m_ulCount; ++i)
    {
        const unsigned short c = code.m_pBuffer[i];
        if (c == '"' || c == '\\')
            return false; // literal text comes first: no condition
        if (c != '[')
            continue;
        const unsigned short first = code.m_pBuffer[i + 1];
        if (first != '<' && first != '>' && first != '=')
        {
            // Stops on the ']', which the outer loop's increment then steps over.
            while (i < code.m_ulCount && code.m_pBuffer[i] != ']')
                ++i;
            continue;
        }
        uint32_t j = i + 1;
        std::string op, number;
        while (j < code.m_ulCount && op.size() < 2 &&
               (code.m_pBuffer[j] == '<' || code.m_pBuffer[j] == '>' || code.m_pBuffer[j] == '='))
            op += static_cast<char>(code.m_pBuffer[j++]);
        while (j < code.m_ulCount && code.m_pBuffer[j] != ']' && number.size() < 32)
        {
            const unsigned short d = code.m_pBuffer[j++];
            if (d > 0x7F)
                return false;
            number += static_cast<char>(d);
        }
        char* end = nullptr;
        const double limit = std::strtod(number.c_str(), &end);
        // The whole text after the operator must be a number: "[>]" and "[>5x]" count as no
        // condition. On a false return holds is left untouched, so callers must test the result
        // first.
        if (number.empty() || !end || *end != '\0')
            return false;
        if (op == "<")
            holds = value < limit;
        else if (op == "<=" || op == "=<")
            holds = value <= limit;
        else if (op == ">")
            holds = value > limit;
        else if (op == ">=" || op == "=>")
            holds = value >= limit;
        else if (op == "=")
            holds = value == limit;
        else if (op == "<>")
            holds = value != limit;
        else
            return false;
        return true;
    }
    return false;
}

bool isAsciiLetter(unsigned short c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Index of the first c at or after from, or n when there is none.
uint32_t findUnit(const unsigned short* p, uint32_t n, uint32_t from, unsigned short c)
{
    // Returning n for "not found" lets callers use the result as the end of an unclosed quote or
    // bracket.
    for (uint32_t i = from; i < n; ++i)
        if (p[i] == c)
            return i;
    return n;
}

// The PossibleColors index of the letters after '[' at open, or -1.
int colorOfBracket(const unsigned short* p, uint32_t n, uint32_t open)
{
    // One place more than the longest name, for the closing zero. "[Red]" becomes "red" and gives
    // 2; "[Color5]" stops at the digit, and "color" matches no name.
    char name[kMaxColorName + 1];
    int length = 0;
    for (uint32_t i = open + 1; i < n && length < kMaxColorName && isAsciiLetter(p[i]); ++i)
        name[length++] = static_cast<char>(p[i] >= 'A' && p[i] <= 'Z' ? p[i] - 'A' + 'a' : p[i]);
    name[length] = 0;
    for (int k = 0; k < 8; ++k)
        if (std::strcmp(name, PossibleColors[k]) == 0)
            return k;
    return -1;
}

} // namespace

ExcelContentFormatClause::ExcelContentFormatClause()
    : clauseType(EUnclassified), numberKind(ENoKind), dateTimeClauseType(ENeither), color(nullptr)
{
}

ExcelContentFormatClause::~ExcelContentFormatClause()
{
    delete color;
}

void ExcelContentFormatClause::SetColor(ExcelContentFormatColor* c)
{
    // The clause owns its colour, so the old one is deleted, except when the same pointer is set
    // again, which would leave color dangling.
    if (c != color)
        delete color;
    color = c;
}

void ExcelContentFormatClause::SetCode(const CsString& newCode)
{
    code = newCode;
    DetermineType();
}

// Walks the code once and lets later characters refine the result. It builds on the field values
// the constructor set, and Parse makes a new clause for each section. Read clauseType before
// numberKind: "m/d/yyyy" ends as EDateTime, yet its slashes leave numberKind at EFraction.
void ExcelContentFormatClause::DetermineType()
{
    const unsigned short* p = code.m_pBuffer;
    const uint32_t n = code.m_ulCount;
    if (n == 0)
    {
        clauseType = EEmpty;
        return;
    }
    if (code == "General" || code == "GENERAL")
    {
        clauseType = EGeneral;
        return;
    }
    // General behind locale tags ("[$-409]General", as LibreOffice writes
    // it) is General too.
    {
        uint32_t k = 0;
        // Each round moves k past one tag: in "[$-409]General" k becomes 7, and 7 of the 14 units
        // are left.
        while (k + 2 < n && p[k] == '[' && p[k + 1] == '$' && p[k + 2] == '-')
        {
            while (k < n && p[k] != ']')
                ++k;
            ++k;
        }
        // An unclosed tag leaves k at n + 1, so k < n must be tested before the unsigned n - k,
        // which would wrap.
        if (k > 0 && k < n && n - k == 7)
        {
            bool upper = true, title = true;
            for (uint32_t j = 0; j < 7; ++j)
            {
                // Both spellings are followed side by side, so a mixture of the two cases matches
                // neither.
                upper = upper && p[k + j] == static_cast<unsigned char>("GENERAL"[j]);
                title = title && p[k + j] == static_cast<unsigned char>("General"[j]);
            }
            if (upper || title)
            {
                clauseType = EGeneral;
                return;
            }
        }
    }
    bool quotedDollar = false;
    bool timeSeen = false;
    bool dateSeen = false;
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short c = p[i];
        switch (c)
        {
        case '"':
        {
            const uint32_t close = findUnit(p, n, i + 1, '"');
            // A quoted dollar is only noted here; whether it makes the section a currency is
            // settled after the scan.
            for (uint32_t k = i + 1; k < close; ++k)
                quotedDollar = quotedDollar || p[k] == '$';
            // Quoted letters are skipped, so the d in "days" makes no date. An unclosed quote
            // gives n and ends the scan.
            i = close;
            break;
        }
        case '*':
        case '_':
        case '\\':
            ++i; // the operand is no format character
            break;
        case '[':
        {
            const unsigned short next = i + 1 < n ? p[i + 1] : 0;
            // This relies on Parse having removed the colours: the M of "[Magenta]" would read as
            // elapsed minutes.
            if (isElapsedLetter(next))
            {
                clauseType = EDateTime;
                timeSeen = true;
            }
            else if (next == '$' && (i + 2 >= n || p[i + 2] != '-'))
            {
                clauseType = ENumber;
                numberKind = ECurrency;
                return;
            }
            // Skipping to the bracket's end keeps the digits of a condition such as [>=100] from
            // counting as placeholders.
            i = findUnit(p, n, i + 1, ']');
            break;
        }
        // A text placeholder outweighs whatever came before it, so "0@" is a text section.
        case '@':
            clauseType = EText;
            return;
        case 'D':
        case 'd':
        case 'Y':
        case 'y':
            clauseType = EDateTime;
            dateSeen = true;
            break;
        case 'H':
        case 'h':
        case 'S':
        case 's':
            clauseType = EDateTime;
            timeSeen = true;
            break;
        case 'M':
        case 'm':
            // An m may be a month or a minute, so neither flag is set; the other letters decide.
            // "h:mm" is a time, "d-mmm" a date, and "mmm" alone stays ENeither.
            clauseType = EDateTime;
            break;
        case '#':
        case '0':
        case '?':
            // Digits do not undo a date: the 0 in "mm:ss.0" stands for fractions of a second.
            if (clauseType != EDateTime)
                clauseType = ENumber;
            // Only a kind not yet set becomes EPlain, so the zeros after the E in "0.00E+00" leave
            // EScientific in place.
            if (numberKind == ENoKind)
                numberKind = EPlain;
            break;
        case '%':
            numberKind = EPercent;
            break;
        case 'E':
        case 'e':
            numberKind = EScientific;
            break;
        case '$':
            numberKind = ECurrency;
            break;
        case '/':
            numberKind = EFraction;
            break;
        default:
            break;
        }
    }
    // A quoted dollar counts only for otherwise plain digits: "$"#,##0 becomes currency, while
    // "$"0% stays a percentage.
    if (clauseType == ENumber && numberKind == EPlain && quotedDollar)
        numberKind = ECurrency;
    if (clauseType == EDateTime)
    {
        if (timeSeen)
            dateTimeClauseType = ETimeOnly;
        // With both flags set, as in "m/d/yyyy h:mm", the time set just above turns into
        // EDateAndTime.
        if (dateSeen)
            dateTimeClauseType = dateTimeClauseType == ETimeOnly ? EDateAndTime : EDateOnly;
    }
}

ExcelContentFormat::ExcelContentFormat()
    : m_id(-1), m_sections{nullptr, nullptr, nullptr, nullptr}, m_textClauseIndex(-1), m_usesThousandsSeparator(false)
{
}

ExcelContentFormat::ExcelContentFormat(int id, const CsString& code)
    : m_id(id), m_code(code), m_sections{nullptr, nullptr, nullptr, nullptr}, m_textClauseIndex(-1),
      m_usesThousandsSeparator(false)
{
}

// The section pointers are not copied: each format deletes its own, and shared ones would be
// deleted twice.
ExcelContentFormat::ExcelContentFormat(const ExcelContentFormat& other)
    : m_id(other.m_id), m_code(other.m_code), m_sections{nullptr, nullptr, nullptr, nullptr}, m_textClauseIndex(-1),
      m_usesThousandsSeparator(false)
{
}

ExcelContentFormat& ExcelContentFormat::operator=(const ExcelContentFormat& other)
{
    // The test for self-assignment spares the parsed sections, and pointers to them that callers
    // hold.
    if (this != &other)
    {
        clearSections();
        m_id = other.m_id;
        m_code = other.m_code;
    }
    return *this;
}

ExcelContentFormat::~ExcelContentFormat()
{
    Clear();
}

void ExcelContentFormat::Init(int id, const CsString& code)
{
    m_id = id;
    m_code = code;
    clearSections();
}

// Returns the cache to its unparsed state, in which m_sections[0] is null. Every clause pointer
// obtained earlier is invalid afterwards. It can be const because the cache members are mutable.
void ExcelContentFormat::clearSections() const
{
    for (ExcelContentFormatClause*& section : m_sections)
    {
        delete section;
        section = nullptr;
    }
    m_textClauseIndex = -1;
    m_usesThousandsSeparator = false;
}

// Empties the code and the cache but keeps the id.
void ExcelContentFormat::Clear()
{
    clearSections();
    m_code.clear();
}

// Copies the code unit by unit into collected, leaving out colours and unknown brackets, and
// closes a section at each free ';'. For "0.00;[Red]-0.00;@" it stores three sections, gives the
// second colour index 2 and sets the text index to 2. m_code itself is not changed.
void ExcelContentFormat::Parse() const
{
    clearSections();
    const unsigned short* p = m_code.m_pBuffer;
    const uint32_t n = m_code.m_ulCount;
    CsString collected;
    int pendingColor = -1;
    int stored = 0;

    // Makes a section of what was collected, with the pending colour.
    auto makeSection = [&]() {
        std::unique_ptr<ExcelContentFormatClause> section(new ExcelContentFormatClause());
        if (pendingColor >= 0)
            section->SetColor(new ExcelContentFormatColor(pendingColor));
        section->SetCode(collected);
        // Text and colour must both be reset here, or they would carry over into the next section.
        collected.clear();
        pendingColor = -1;
        return section;
    };

    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned short c = p[i];
        if (c == '"')
        {
            // The quoted run is copied whole, quotes included, so a ';' inside it ends no section
            // and DetermineType can still recognise it as literal.
            const uint32_t close = findUnit(p, n, i + 1, '"');
            const uint32_t end = close < n ? close + 1 : n;
            collected.append(p + i, end - i);
            // One short of the end, because the loop's own increment follows.
            i = end - 1;
        }
        else if (c == '*' || c == '_' || c == '\\')
        {
            // The character after these is literal (an escaped "[" opens no
            // bracket, an escaped ";" ends no section).
            const uint32_t count = i + 1 < n ? 2 : 1;
            collected.append(p + i, count);
            i += count - 1;
        }
        else if (c == ',' || c == '@')
        {
            // A comma groups thousands only between two placeholders, as in "#,##0"; the trailing
            // one in "0," does not set the flag. The flag covers the whole code, not one section.
            if (i > 0 && i + 1 < n && isDigitPlaceholder(p[i - 1]) && isDigitPlaceholder(p[i + 1]))
                m_usesThousandsSeparator = true;
            collected.append(c);
        }
        else if (c == '[')
        {
            const uint32_t close = findUnit(p, n, i + 1, ']');
            const uint32_t end = close < n ? close + 1 : n;
            const unsigned short next = i + 1 < n ? p[i + 1] : 0;
            bool keep = next == '$' || next == '<' || next == '=' || next == '>';
            if (!keep && isElapsedLetter(next))
            {
                // Only one letter or the same letter twice is elapsed time, as in [h] or [mm]. The
                // longer "[Magenta]" falls through to the colour lookup.
                const uint32_t inner = close - (i + 1);
                keep = close < n && (inner == 1 || (inner == 2 && p[i + 1] == p[i + 2]));
            }
            if (keep)
            {
                collected.append(p + i, end - i);
            }
            else
            {
                const int colour = colorOfBracket(p, n, i);
                // The colour applies to the section wherever its bracket stands in it, and a
                // second colour replaces the first. A bracket with an unknown name is dropped
                // without a trace.
                if (colour >= 0)
                    pendingColor = colour;
            }
            i = end - 1;
        }
        else if (c == ';')
        {
            std::unique_ptr<ExcelContentFormatClause> section = makeSection();
            // At most three sections are stored here, which leaves the fourth slot for the last
            // one.
            if (stored < 3)
            {
                // The latest General or text section wins the index, since a later match
                // overwrites it.
                if (section->clauseType == ExcelContentFormatClause::EGeneral ||
                    section->clauseType == ExcelContentFormatClause::EText)
                    m_textClauseIndex = stored;
                m_sections[stored++] = section.release();
            }
            // A section ended by the fourth or a later ';' is dropped.
        }
        else
        {
            collected.append(c);
        }
    }
    // What follows the last ';' is always made into a section, even when empty. An empty code
    // therefore gives one EEmpty section, and m_sections[0] is never null after Parse.
    std::unique_ptr<ExcelContentFormatClause> last = makeSection();
    // A fourth section is the text section whatever its type.
    if (last->clauseType == ExcelContentFormatClause::EGeneral ||
        last->clauseType == ExcelContentFormatClause::EText || stored == 3)
        m_textClauseIndex = stored;
    m_sections[stored] = last.release();
}

void ExcelContentFormat::ensureParsed() const
{
    // The first section serves as the "parsed" mark, so no separate flag has to be kept in step.
    if (!m_sections[0])
        Parse();
}

const ExcelContentFormatClause* ExcelContentFormat::GetClause(int i) const
{
    ensureParsed();
    return i >= 0 && i < 4 ? m_sections[i] : nullptr;
}

int ExcelContentFormat::TextClauseIndex() const
{
    ensureParsed();
    return m_textClauseIndex;
}

bool ExcelContentFormat::UsesThousandsSeparator() const
{
    ensureParsed();
    return m_usesThousandsSeparator;
}

const ExcelContentFormatClause* ExcelContentFormat::GetTextClause() const
{
    ensureParsed();
    return m_textClauseIndex >= 0 ? m_sections[m_textClauseIndex] : nullptr;
}

bool ExcelContentFormat::HasTextClause() const
{
    ensureParsed();
    return m_textClauseIndex >= 0;
}

bool ExcelContentFormat::HasNumericClauses() const
{
    // An index of 0 means the code opens with its text section, as "@" and "General" do; -1 means
    // there is none, and the sections are numeric.
    ensureParsed();
    return m_textClauseIndex != 0;
}

int ExcelContentFormat::NumNumericClauses() const
{
    ensureParsed();
    // The sections before the text section are the numeric ones, so its index is their count: 2
    // for "0;-0;@".
    if (m_textClauseIndex >= 0)
        return m_textClauseIndex;
    int count = 0;
    while (count < 4 && m_sections[count])
        ++count;
    return count;
}

// Picks by count, then by conditions, then by sign. The count is at most 3 because a fourth
// section is always the text section, so index 2 is filled whenever n is neither 2 nor less.
const ExcelContentFormatClause* ExcelContentFormat::GetRelevantNumericClause(double value) const
{
    const int n = NumNumericClauses();
    // With no numeric section, as for "General" or "@", the first section still formats numbers.
    if (n <= 1)
        return m_sections[0];
    // NaN compares false with everything and would slip through the tests below, so it is settled
    // first: null for two sections, the third otherwise.
    if (std::isnan(value))
        return n == 2 ? nullptr : m_sections[2];
    // A first section with a condition takes the values that meet it; the
    // second takes those that meet its own condition, else (without one)
    // the negative values when a third section follows, else all the rest;
    // the third takes what is left. Excel and LibreOffice choose so.
    bool holds = false;
    if (sectionCondition(m_sections[0]->code, value, holds))
    {
        if (holds)
            return m_sections[0];
        // When the second condition fails too, the value goes to the third section, or back to the
        // second if there is no other. With "[>=100]0;[<0]0;0.0" the value 50 meets neither
        // condition and takes "0.0".
        if (sectionCondition(m_sections[1]->code, value, holds))
            return holds || n == 2 ? m_sections[1] : m_sections[2];
        return n == 2 || value < 0 ? m_sections[1] : m_sections[2];
    }
    // Zero belongs to the first of two sections, but to the third of three, as the last lines
    // show.
    if (n == 2)
        return value >= 0 ? m_sections[0] : m_sections[1];
    if (value > 0)
        return m_sections[0];
    return value < 0 ? m_sections[1] : m_sections[2];
}

// The first section alone decides: "0;d" is not a date format.
bool ExcelContentFormat::IsDateFormat() const
{
    ensureParsed();
    return m_sections[0] && m_sections[0]->clauseType == ExcelContentFormatClause::EDateTime;
}

bool ExcelContentFormat::IsDateFormat(ExcelContentFormatClause::DateTimeClauseType& kind) const
{
    // This call also parses the code, so the first section exists when it is read on the next
    // line. A date may still give ENeither, as "mmm" does.
    const bool date = IsDateFormat();
    kind = date ? m_sections[0]->dateTimeClauseType : ExcelContentFormatClause::ENeither;
    return date;
}

} // namespace TB_Engine
} // namespace ORX
