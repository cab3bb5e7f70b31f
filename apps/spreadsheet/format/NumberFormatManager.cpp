/*
 * Reads number-format codes to find their type and parameters, builds codes up again, and renders
 * sample text through the spreadsheet engine. Creating a format from a code first has the engine
 * parse it to deduce a type, then hands the type and the code to NumberFormat, which keeps the
 * parameters. The Parse functions scan the raw text themselves instead of using the engine, and
 * those for currency and negative style split it with GetSections first. The Apply functions
 * change a code in place, and decimals must be applied before the negative style, which copies the
 * whole code into a second section. No state is kept between calls.
 */
#include "apps/spreadsheet/format/NumberFormatManager.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace {

namespace tbe = ORX::TB_Engine;

CsString toCs(const std::u16string& s)
{
    // The length is passed explicitly, so the copy does not depend on a terminator. The cast
    // relies on both character types being 16 bits wide.
    CsString out;
    out.append(reinterpret_cast<const unsigned short*>(s.data()), static_cast<uint32_t>(s.size()));
    return out;
}

std::u16string fromCs(const CsString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.m_pBuffer), s.m_ulCount);
}

std::u16string format(const tbe::TCellData& value, const tbe::TB_StringTable& strings, const std::u16string& code)
{
    tbe::ExcelContentFormat parsed(0, toCs(code));
    tbe::GridContentFormatter formatter(tbe::CWorkbook::E1900, &strings);
    // The formatter returns a new object that is owned here, so its text must be copied out before
    // the pointer goes out of scope. A null result becomes an empty string. An exception from the
    // engine is not caught here and reaches the caller.
    std::unique_ptr<tbe::FormattedContent> content(formatter(value, &parsed, false));
    return content ? fromCs(content->Text()) : std::u16string();
}

bool endsWith(const std::u16string& s, const char16_t* tail)
{
    const std::u16string t(tail);
    // The size test must come first: with a shorter s the unsigned subtraction would wrap and
    // compare would throw.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The listed currency texts that are bare symbols (not bracketed, not the
// dollar the engine knows): the first one the section holds, or nothing. A
// code the chooser composed with the pound, euro, yen or yuan holds its
// symbol as plain text, which the engine's reading takes for a number.
std::u16string listedCurrency(const std::u16string& section)
{
    static const char16_t* const keys[] = {u"SymbolDirectivePound", u"SymbolDirectiveEuro", u"SymbolDirectiveYen",
                                           u"SymbolDirectiveYuan"};
    for (const char16_t* key : keys)
    {
        const std::u16string symbol = TabulorLocalizedString(key);
        // An empty symbol has to be skipped because find would report it in any section, turning
        // plain numbers into currencies.
        if (!symbol.empty() && symbol[0] != u'[' && symbol != u"$" && section.find(symbol) != std::u16string::npos)
            return symbol;
    }
    return std::u16string();
}

// The type the engine's reading of the code gives.
int deduceType(const std::u16string& code)
{
    tbe::ExcelContentFormat parsed(0, toCs(code));
    // Codes with nothing but a text clause are settled here, since there is no numeric section to
    // examine below.
    if (parsed.HasTextClause() && !parsed.HasNumericClauses())
    {
        const tbe::ExcelContentFormatClause* text = parsed.GetTextClause();
        if (text && text->clauseType == tbe::ExcelContentFormatClause::EGeneral)
            return NumberFormat::NFGeneral;
        if (text && text->clauseType == tbe::ExcelContentFormatClause::EText)
            return NumberFormat::NFText;
        return NumberFormat::NFNumber;
    }
    const tbe::ExcelContentFormatClause* section = parsed.GetRelevantNumericClause(1);
    if (!section)
        return NumberFormat::NFNumber;
    int type = NumberFormat::NFNumber;
    // The section's code comes without its colour brackets.
    const std::u16string sectionCode = fromCs(section->code);
    if (section->clauseType == tbe::ExcelContentFormatClause::EDateTime)
    {
        std::u16string lower = sectionCode;
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
        // Two m's can mean months or minutes, so they do not decide. A year or day letter, or
        // three m's in a row, makes it a date: "mmm-yy" is a date, while "h:mm" and "mm:ss" are
        // times.
        const bool date = sectionCode.find_first_of(u"yYdD") != std::u16string::npos ||
                          lower.find(u"mmm") != std::u16string::npos;
        type = date ? NumberFormat::NFDate : NumberFormat::NFTime;
    }
    // The number kind takes precedence over the type worked out so far, which is returned only
    // when no case below applies.
    switch (section->numberKind)
    {
    case tbe::ExcelContentFormatClause::EScientific:
        return NumberFormat::NFScientific;
    case tbe::ExcelContentFormatClause::EPercent:
        return NumberFormat::NFPercentage;
    case tbe::ExcelContentFormatClause::ECurrency:
        // The asterisk fills the cell's width with the character after it, which is what sets
        // accounting apart: "_("$"* #,##0.00_)" is accounting, "$#,##0.00" is currency.
        return sectionCode.find(u'*') != std::u16string::npos ? NumberFormat::NFAccounting : NumberFormat::NFCurrency;
    default:
        // The search is limited to plain number clauses, so a date whose text happens to contain a
        // listed symbol stays a date.
        if (section->clauseType == tbe::ExcelContentFormatClause::ENumber && !listedCurrency(sectionCode).empty())
            return sectionCode.find(u'*') != std::u16string::npos ? NumberFormat::NFAccounting
                                                                  : NumberFormat::NFCurrency;
        return type;
    }
}

} // namespace

std::shared_ptr<NumberFormat> NumberFormatManager::CreateWithFormatString(const std::u16string& code)
{
    // A cell without a code, or one the engine refuses, shows as General.
    if (code.empty())
        return std::make_shared<NumberFormat>(NumberFormat::NFGeneral);
    int type;
    // Only the deduction is guarded. When it throws, the code is dropped and the General format is
    // built without it; an exception from the NumberFormat constructor below still reaches the
    // caller.
    try
    {
        type = deduceType(code);
    }
    catch (const CsException&)
    {
        return std::make_shared<NumberFormat>(NumberFormat::NFGeneral);
    }
    return std::make_shared<NumberFormat>(type, code);
}

std::shared_ptr<NumberFormat> NumberFormatManager::CreateWithType(int type)
{
    return std::make_shared<NumberFormat>(type);
}

void NumberFormatManager::GetSections(const std::u16string& code, std::vector<std::u16string>& sections)
{
    sections.clear();
    size_t start = 0;
    // A section is stored when its semicolon is found, so a trailing semicolon adds nothing: "0;"
    // gives one section and "0;;" gives two, the second empty. Callers must therefore expect empty
    // sections.
    while (sections.size() < 4)
    {
        const size_t end = code.find(u';', start);
        if (end == std::u16string::npos)
            break;
        sections.push_back(code.substr(start, end - start));
        start = end + 1;
    }
    if (start < code.size())
        sections.push_back(code.substr(start));
}

int NumberFormatManager::ParseDecimalPrecision(const std::u16string& section)
{
    const size_t point = section.find(u'.');
    if (point == std::u16string::npos)
        return 0;
    int count = 0;
    // Counting stops at the first character that is not a zero, so optional digits are left out:
    // "0.00" gives 2 and "0.0#" gives 1.
    for (size_t i = point + 1; i < section.size() && section[i] == u'0'; ++i)
        ++count;
    return count;
}

bool NumberFormatManager::ParseUseThousandSeparator(const std::u16string& code)
{
    return code.find_first_of(u"#,") != std::u16string::npos;
}

std::u16string NumberFormatManager::ParseCurrencySymbol(const std::u16string& code)
{
    std::vector<std::u16string> sections;
    GetSections(code, sections);
    if (sections.empty())
        return std::u16string();
    const std::u16string& s = sections[0];
    if (s.size() > 2 && s.compare(0, 3, u"\"$\"") == 0)
        return u"$";
    if (s.size() > 5 && s.compare(0, 6, u"_(\"$\"*") == 0)
        return u"$";
    // This finds whichever of the two characters comes first, not the pair. In "[$€-40c]#,##0"
    // that is the bracket at 0; the closing one is at 7, so the eight characters "[$€-40c]" are
    // returned with their brackets.
    const size_t p = s.find_first_of(u"[$");
    // A bare dollar sign is the dollar itself, not the start of a directive:
    // taking the rest of the section would compose it into the code twice.
    if (p == std::u16string::npos)
    {
        const std::u16string listed = listedCurrency(s);
        return listed.empty() ? u"$" : listed;
    }
    if (s[p] == u'$')
        return u"$";
    const size_t close = s.find(u']', p);
    return close == std::u16string::npos ? s.substr(p) : s.substr(p, close - p + 1);
}

// Gives 0 for a minus sign, 1 for red, 2 for parentheses and 3 for both, the numbering
// ApplyNegativeStyle takes. Codes without exactly two sections count as 0.
int NumberFormatManager::ParseNegativeStyle(const std::u16string& code)
{
    std::vector<std::u16string> sections;
    GetSections(code, sections);
    if (sections.size() != 2)
        return 0;
    const std::u16string& a = sections[0];
    const std::u16string& b = sections[1];
    const long n = static_cast<long>(b.size());
    const bool red = n >= 5 && b.compare(0, 5, u"[Red]") == 0;
    long bracket = -1;
    if (!b.empty() && b[0] == u'[')
    {
        const size_t close = b.find(u']');
        bracket = close == std::u16string::npos ? -1 : static_cast<long>(close);
    }
    bool parentheses = false;
    if (endsWith(a, u"_)"))
    {
        // With no leading bracket k is -1, so k + 1 is the first character in either case. For
        // "0.00_);[Red](0.00)" k is 4, the parenthesis is at 5 and the result is 3. The minimum
        // lengths keep the opening and closing marks from overlapping and the indexes inside the
        // string.
        const long k = bracket;
        if (n >= k + 5 && b[static_cast<size_t>(k + 1)] == u'\\' && b[static_cast<size_t>(k + 2)] == u'(' &&
            endsWith(b, u"\\)"))
            parentheses = true;
        else if (n >= k + 3 && b[static_cast<size_t>(k + 1)] == u'(' && b.back() == u')')
            parentheses = true;
    }
    if (red)
        return parentheses ? 3 : 1;
    return parentheses ? 2 : 0;
}

void NumberFormatManager::ApplyDecimalPrecision(std::u16string& code, int places)
{
    if (places <= 0)
        return;
    code += u'.';
    code.append(static_cast<size_t>(places), u'0');
}

void NumberFormatManager::ApplyNegativeStyle(int style, std::u16string& code)
{
    ZV_ASSERT(style >= 0 && style <= 3, "Negative style out of range");
    // The copy is needed because each style uses the original code twice while overwriting it.
    // Style 3 turns "0.00" into "0.00_);[Red](0.00)"; the "_)" leaves a space as wide as the
    // closing parenthesis, so positive and negative digits line up.
    const std::u16string f = code;
    switch (style)
    {
    case 1:
        code = f + u";[Red]" + f;
        break;
    case 2:
        code = f + u"_);(" + f + u")";
        break;
    case 3:
        code = f + u"_);[Red](" + f + u")";
        break;
    default:
        break;
    }
}

std::u16string NumberFormatManager::FormatNumber(double number, const std::u16string& code)
{
    tbe::TB_StringTable strings;
    return format(tbe::TCellData::Number(number), strings, code);
}

std::u16string NumberFormatManager::FormatString(const std::u16string& text, const std::u16string& code)
{
    // A number refers to no string, so the table stays empty and merely satisfies the formatter.
    tbe::TB_StringTable strings;
    // The cell value holds what AddL returned for the text, so the formatter must be given this
    // same table to find it.
    const tbe::TCellData value = tbe::TCellData::String(strings.AddL(new CsString(toCs(text))));
    return format(value, strings, code);
}
