/*
 * Turns typed text into a number and a matching number-format code in one left-to-right pass. The
 * constructor caches the currency symbols and the locale's separators, which parsing then only
 * reads. Parse moves a single position through sign, leading symbol, digits, fraction and trailing
 * symbol, and the helpers advance that same position. The text is accepted only if the position
 * reaches the end and the symbol, digit and grouping checks hold; createOutputFormat then builds
 * the code from what was found.
 */
#include "engines/spreadsheet/workbook/TB_CurrencyParser.h"

#include <cmath>
#include <memory>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"

namespace ORX {
namespace TB_Engine {

TB_CurrencyParser::TB_CurrencyParser(const IWorkbookStrings& strings)
    : m_decimalSeparator(DecimalSeparator()), m_thousandsSeparator(ThousandsSeparator())
{
    for (int id = 0; id <= IWorkbookStrings::ELastCurrencyID; ++id)
    {
        std::unique_ptr<CsString> symbol(strings.CreateCurrencyString(id));
        // A missing symbol is stored as an empty string, so list positions stay equal to currency
        // ids.
        m_symbols.push_back(symbol ? *symbol : CsString());
    }
}

bool TB_CurrencyParser::getNumericValue(unsigned short c, unsigned& value)
{
    const int digit = DigitValue(c);
    if (digit < 0 || digit > 9)
    {
        value = 0;
        return false;
    }
    value = static_cast<unsigned>(digit);
    return true;
}

void TB_CurrencyParser::skipSpaces(const CsString& text, uint32_t& position)
{
    while (position < text.m_ulCount && IsSpace(text.m_pBuffer[position]))
        ++position;
}

bool TB_CurrencyParser::isCurrencySymbol(const CsString& text, CsString& symbol, uint32_t& position) const
{
    for (const CsString& candidate : m_symbols)
    {
        const uint32_t length = candidate.m_ulCount;
        // An empty symbol would match at every position, so it is skipped; so is one longer than
        // the text that is left.
        if (length == 0 || position + length > text.m_ulCount)
            continue;
        bool match = true;
        for (uint32_t i = 0; match && i < length; ++i)
            match = text.m_pBuffer[position + i] == candidate.m_pBuffer[i];
        if (match)
        {
            position += length;
            symbol = candidate;
            return true;
        }
    }
    return false;
}

bool TB_CurrencyParser::Parse(const CsString& text, double& value, CsString& code) const
{
    const uint32_t end = text.m_ulCount;
    uint32_t pos = 0;
    skipSpaces(text, pos);
    bool negative = false;
    if (pos < end && text.m_pBuffer[pos] == '-')
    {
        negative = true;
        ++pos;
        skipSpaces(text, pos);
    }
    CsString symbol;
    const bool leading = isCurrencySymbol(text, symbol, pos);
    // The minus may stand on either side of the symbol, as in -$5 or $-5, but only once: in -$-5
    // the second minus stops the digit loop and the text is refused.
    if (leading && !negative && pos < end && text.m_pBuffer[pos] == '-')
    {
        negative = true;
        ++pos;
    }
    skipSpaces(text, pos);

    // Every digit goes into one mantissa, divided once by the power of ten
    // of the fraction digits: an amount of up to 15 significant digits comes
    // out as the nearest double of its decimal text.
    double mantissa = 0;
    int integerDigits = 0;
    int fractionDigits = 0;
    int separators = 0;
    bool decimals = false;
    while (pos < end)
    {
        const unsigned short c = text.m_pBuffer[pos];
        unsigned digit = 0;
        if (IsDigit(c))
        {
            getNumericValue(c, digit);
            mantissa = mantissa * 10 + digit;
            ++integerDigits;
        }
        else if (c == m_thousandsSeparator)
        {
            // Separators are only counted here; whether the count fits is decided once the number
            // of integer digits is known.
            ++separators;
        }
        else if (c == m_decimalSeparator)
        {
            // Set by the separator itself, not by digits after it, so "$5." also gets a format
            // with two decimals.
            decimals = true;
            ++pos;
            break;
        }
        else
        {
            break;
        }
        ++pos;
    }
    if (decimals)
    {
        while (pos < end && IsDigit(text.m_pBuffer[pos]))
        {
            unsigned digit = 0;
            getNumericValue(text.m_pBuffer[pos], digit);
            mantissa = mantissa * 10 + digit;
            ++fractionDigits;
            ++pos;
        }
    }

    skipSpaces(text, pos);
    CurrencyPosition where = ENone;
    if (leading)
    {
        where = EBefore;
    }
    else if (isCurrencySymbol(text, symbol, pos))
    {
        skipSpaces(text, pos);
        where = EAfter;
    }
    // Refuses leftover text ("$5x", or a second symbol as in "$5$"), a number without a symbol
    // ("5") and a symbol without digits ("$").
    if (pos != end || where == ENone || integerDigits + fractionDigits == 0)
        return false;
    // Separators are optional, but if present their count must fit: 1,234,567 has 7 digits and
    // needs (7 - 1) / 3 = 2, while 1,23 has 3 digits, needs 0 and is refused.
    if (separators > 0 && separators != (integerDigits - 1) / 3)
        return false;

    double amount = mantissa;
    // For 12.34 the mantissa 1234 is divided by 100. Powers of ten up to 10^22 are exact in a
    // double, so up to there the division is the only rounding this step adds.
    if (fractionDigits > 0)
        amount = fractionDigits <= 22 ? mantissa / std::pow(10.0, fractionDigits)
                                      : mantissa * std::pow(10.0, -fractionDigits);
    // A very long run of digits overflows the mantissa to infinity; it is refused before the
    // outputs are set.
    if (!std::isfinite(amount))
        return false;
    value = negative ? -amount : amount;
    code = createOutputFormat(symbol, where, decimals);
    return true;
}

CsString TB_CurrencyParser::createOutputFormat(const CsString& symbol, CurrencyPosition position,
                                               bool withDecimals) const
{
    CsString part;
    if (position == EBefore)
    {
        // Quotes make the symbol literal text, so none of its characters is read as a format code.
        part.append(static_cast<unsigned short>('"'));
        part.append(symbol);
        part.append(static_cast<unsigned short>('"'));
    }
    // Number-format codes group with ',' in every locale (the formatter
    // shows the locale's separator); a blank separator means no grouping.
    part.append(IsSpace(m_thousandsSeparator) ? "###0" : "#,##0");
    if (withDecimals)
        part.append(".00");
    if (position == EAfter)
    {
        part.append(static_cast<unsigned short>('"'));
        part.append(symbol);
        part.append(static_cast<unsigned short>('"'));
    }
    CsString code(part);
    // A leading $ with decimals gives "$"#,##0.00_);[Red]\("$"#,##0.00\). The first section leaves
    // a gap as wide as a closing parenthesis, so positive amounts line up with the red,
    // parenthesised negative ones.
    code.append("_);[Red]\\(");
    code.append(part);
    code.append("\\)");
    return code;
}

} // namespace TB_Engine
} // namespace ORX
