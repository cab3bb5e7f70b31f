#pragma once
#include "platform/runtime/PfValue.h"

#include <cstdint>
#include <string>
#include <vector>

// One parameter of a number format: a choice among listed values (decimal
// places, currency, negative style, date or time code) or an on/off switch
// (the thousands separator). Lists grow when a format read from a cell uses a
// value they do not hold, so the chooser can offer it.
class NumberFormatParam
{
public:
    // The parameter kinds (contentType).
    enum Kind
    {
        ECurrencySymbol = 0,
        EDecimalPlaces = 1,
        ENegativeNumbers = 2,
        EDateFormat = 3,
        ETimeFormat = 4,
        EUseThousandSeparator = 5
    };
    // The parameter types.
    enum
    {
        EList = 0,
        EOnOff = 1
    };
    // localeCurrencyIndex when none of the entries is the locale's own
    // currency.
    static constexpr uint32_t kNotFound = 0x7FFFFFFF;

    // initWithType: the parameter of a kind with its default value; the
    // currency list ends with the locale's own currency when the locale's
    // symbol is not "$".
    explicit NumberFormatParam(int kind);

    int contentType() const { return m_contentType; }
    int type() const { return m_type; }
    const std::u16string& name() const { return m_name; }
    const std::vector<pf::Value>& GetParamValues() const { return m_values; }
    const std::vector<std::u16string>& GetParamValuesNames() const { return m_valuesNames; }
    int GetValueIndex() const { return m_currentValueIndex; }
    void SetValueIndex(int index);
    // The value at the current index, or the switch's value.
    pf::Value GetValue() const;
    // Selects an equal entry or adds one (decimals in order, a currency with
    // its derived name, a date or time code with its sample text); the
    // negative style ignores values.
    void SetValue(const pf::Value& value);
    bool isThisCurrencyLocale(uint32_t index) const { return index == localeCurrencyIndex; }
    // The short name of a kind's default (currency symbol, date and time
    // samples), empty for the others.
    static std::u16string GetShortName(int kind);

    uint32_t localeCurrencyIndex = 0;

private:
    void SetCurrencyValue(const std::u16string& text);
    void SetDecimalPlaceValue(int64_t places);
    void SetCodeValue(const std::u16string& code);

    int m_contentType;
    int m_type = EList;
    std::u16string m_name;
    std::vector<pf::Value> m_values;
    std::vector<std::u16string> m_valuesNames;
    pf::Value m_value;
    int m_currentValueIndex = 0;
};

// The display name of a currency directive: "[$€-40c]" gives "€", "[$CHF]"
// "CHF"; any other text is its own name.
std::u16string CurrencyDirectiveName(const std::u16string& directive);
