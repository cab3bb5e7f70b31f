#pragma once
// Reads typed text as a currency amount: one of the application's five
// currency symbols before or after a number in the locale's style, with an
// optional minus sign, and builds the number-format code that shows it.
#include <vector>

#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class IWorkbookStrings;

class TB_CurrencyParser
{
public:
    enum CurrencyPosition
    {
        ENone = 0,
        EBefore = 1,
        EAfter = 2
    };

    // Loads the symbols of currencies 0-4 and the locale's separators.
    explicit TB_CurrencyParser(const IWorkbookStrings& strings);

    // True when the whole text is an amount; then value and code are set.
    // False leaves both untouched. Never throws on its input.
    bool Parse(const CsString& text, double& value, CsString& code) const;

    // The value of a decimal digit of any script; false and 0 for anything
    // else.
    static bool getNumericValue(unsigned short c, unsigned& value);
    static void skipSpaces(const CsString& text, uint32_t& position);
    // The first symbol (in currency order) the text holds at the position;
    // the position moves past it.
    bool isCurrencySymbol(const CsString& text, CsString& symbol, uint32_t& position) const;
    // P + "_);[Red]\(" + P + "\)" with P = ["sym"] #,##0 [.00] ["sym"]; a
    // whitespace thousands separator gives ###0.
    CsString createOutputFormat(const CsString& symbol, CurrencyPosition position, bool withDecimals) const;

private:
    std::vector<CsString> m_symbols;
    unsigned short m_decimalSeparator;
    unsigned short m_thousandsSeparator;
};

} // namespace TB_Engine
} // namespace ORX
