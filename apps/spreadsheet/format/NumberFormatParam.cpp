/*
 * Builds the choices behind one format parameter and keeps track of which one is selected. The
 * constructor fills two parallel lists, values and display names, from localized strings, and
 * picks a default index; the thousands switch has no lists and stores its value directly.
 * Selecting by index moves the index, while selecting by value searches the list and adds the
 * value when it is absent. Both lists must grow at the same position, because one index serves
 * both. Date and time names are sample texts rendered by NumberFormatManager.
 */
#include "apps/spreadsheet/format/NumberFormatParam.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/LocaleTable.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "platform/runtime/PfLocale.h"

#include <cstdio>

namespace {

// Indexed by the Kind value, so the order must follow that enum.
const char16_t* const kNameKeys[] = {u"CurrencySymbol", u"DecimalPlaces", u"NegativeNumbers",
                                     u"DateFormat",     u"TimeFormat",    u"UseThousandSeparator"};
// Entry i here and entry i of the currency names below describe the same currency, so the two
// arrays must be changed together.
const char16_t* const kDirectiveKeys[] = {u"SymbolDirectiveDollar", u"SymbolDirectivePound", u"SymbolDirectiveEuro",
                                          u"SymbolDirectiveYen", u"SymbolDirectiveYuan"};
const char16_t* const kCurrencyNameKeys[] = {u"CurrencySymbolDollar", u"CurrencySymbolPound", u"CurrencySymbolEuro",
                                             u"CurrencySymbolYen", u"CurrencySymbolYuan"};
// The constructor loops over fixed counts, 8 for dates and 3 for times, which must be kept equal
// to the lengths of these arrays.
const char16_t* const kDateKeys[] = {u"DefaultFormatDate1", u"DefaultFormatDate2", u"DefaultFormatDate3",
                                     u"DefaultFormatDate4", u"DefaultFormatDate5", u"DefaultFormatDate6",
                                     u"DefaultFormatDate7", u"DefaultFormatDate8"};
const char16_t* const kTimeKeys[] = {u"DefaultFormatTime1", u"DefaultFormatTime2", u"DefaultFormatTime5"};
// The text behind this key must also be the text of a listed date code, since the constructor
// finds the default by comparing texts. The same holds for the time key and the time codes.
const char16_t* const kDefaultDateFormatKey = u"DefaultFormatDate8";
const char16_t* const kDefaultTimeFormatKey = u"DefaultFormatTime5";
const char16_t* const kDefaultCurrencySymbolKey = u"CurrencySymbolDollar";

// The serial date-time of the samples: 24 June 1997, 13:34:13.84.
const double kSampleValue = 35605.565438;

std::u16string decimalName(int64_t n)
{
    // The longest 64-bit value takes 20 characters with its sign, so 24 leaves room for the
    // terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string ascii(const std::string& s)
{
    // Widens byte by byte, which is correct for ASCII text only.
    return std::u16string(s.begin(), s.end());
}

} // namespace

std::u16string CurrencyDirectiveName(const std::u16string& text)
{
    if (text.size() < 3 || text.compare(0, 2, u"[$") != 0 || text.back() != u']')
        return text;
    const size_t s = 2;
    // This cannot fail, because the last character is known to be a closing bracket. An empty
    // directive, "[$]", has it right at s and is returned whole.
    const size_t e = text.find(u']', s);
    if (e == s)
        return text;
    size_t end = e;
    // The name ends at the first space or dash, which cuts off the locale part: "[$€-40c]" stops
    // at index 3 and gives "€", and "[$kr -41d]" gives "kr".
    for (size_t i = s; i < e; ++i)
        if (text[i] == u' ' || text[i] == u'-')
        {
            end = i;
            break;
        }
    return text.substr(s, end - s);
}

// The type starts as a list and the index as 0, so a case below sets them only where it differs.
// For currencies the first entry therefore stays selected even when the locale's own is added.
NumberFormatParam::NumberFormatParam(int kind) : m_contentType(kind)
{
    ZV_ASSERT(kind >= 0 && kind <= EUseThousandSeparator, "Unknown param type");
    m_name = TabulorLocalizedString(kNameKeys[kind]);
    switch (kind)
    {
    case ECurrencySymbol:
    {
        for (const char16_t* key : kDirectiveKeys)
            m_values.emplace_back(TabulorLocalizedString(key));
        for (const char16_t* key : kCurrencyNameKeys)
            m_valuesNames.push_back(TabulorLocalizedString(key));
        ZV_ASSERT(m_values.size() == 5, "Missed or redundant currency entry");
        ZV_ASSERT(m_valuesNames.size() == 5, "Missed or redundant currency name entry");
        const pf::Locale locale = pf::Locale::current();
        const uint32_t lcid = Iso639ToLcid(locale.identifier().c_str(), static_cast<int>(locale.identifier().size()));
        const std::u16string& symbol = locale.currencySymbol();
        // A dollar locale takes the first entry as its own.
        if (symbol == u"$")
            break;
        char hex[16];
        // The locale number is written in lower-case hex without padding, as directives spell it:
        // 0x40c gives "-40c]".
        std::snprintf(hex, sizeof hex, "-%x]", lcid);
        const std::u16string byCode = u"[$" + locale.currencyCode() + ascii(hex);
        const std::u16string bySymbol = u"[$" + symbol + ascii(hex);
        // The locale's currency may be listed under its code or its symbol, such as "[$EUR-40c]"
        // or "[$€-40c]". Both spellings are checked so that it is not offered twice.
        for (const pf::Value& v : m_values)
            if (v.string() == byCode || v.string() == bySymbol)
            {
                localeCurrencyIndex = kNotFound;
                break;
            }
        if (localeCurrencyIndex == kNotFound)
            break;
        m_values.emplace_back(bySymbol);
        m_valuesNames.push_back(symbol);
        // After the five fixed entries the added one has index 5.
        localeCurrencyIndex = static_cast<uint32_t>(m_values.size() - 1);
        break;
    }
    case EDecimalPlaces:
        m_values.reserve(31);
        m_valuesNames.reserve(31);
        // The values must ascend, because SetDecimalPlaceValue relies on it to find where a
        // missing one belongs. At this point index and value are equal, so the default index 2
        // means two places.
        for (int n = 0; n <= 30; ++n)
        {
            m_values.emplace_back(n);
            m_valuesNames.push_back(decimalName(n));
        }
        ZV_ASSERT(m_values.size() == m_valuesNames.size(), "Missed decimale place entry or place name entry");
        ZV_ASSERT(m_values.size() > 2, "Default decimal separator place upit of bounds");
        m_currentValueIndex = 2;
        break;
    case ENegativeNumbers:
        // The order matches the style numbers 0 to 3 of NumberFormatManager. Styles 2 and 3 share
        // the same value and differ only in the red of their names, so a value could not tell them
        // apart and the index has to.
        for (const char16_t* v : {u"-1234.5678", u"1234.5678", u"(1234.5678)", u"(1234.5678)"})
            m_values.emplace_back(v);
        m_valuesNames = {u"-1234.5678", u"[red]1234.5678", u"(1234.5678)", u"[red](1234.5678)"};
        ZV_ASSERT(m_values.size() == 4, "Missed or redundant negative style entry");
        ZV_ASSERT(m_valuesNames.size() == 4, "Missed or redundant negative style name entry");
        break;
    case EDateFormat:
    case ETimeFormat:
    {
        const bool date = kind == EDateFormat;
        const std::u16string fallback = TabulorLocalizedString(date ? kDefaultDateFormatKey : kDefaultTimeFormatKey);
        int defaultIndex = -1;
        const size_t count = date ? 8 : 3;
        for (size_t i = 0; i < count; ++i)
        {
            const std::u16string code = TabulorLocalizedString(date ? kDateKeys[i] : kTimeKeys[i]);
            // The first code with the default's text wins. If no earlier entry repeats that text,
            // the date default is index 7 and the time default index 2.
            if (defaultIndex < 0 && code == fallback)
                defaultIndex = static_cast<int>(i);
            m_values.emplace_back(code);
            m_valuesNames.push_back(NumberFormatManager::FormatNumber(kSampleValue, code));
        }
        ZV_ASSERT(defaultIndex >= 0, "Default format not found");
        m_currentValueIndex = defaultIndex;
        break;
    }
    case EUseThousandSeparator:
        // Changing the type makes GetValue read the stored value instead of the lists, which stay
        // empty, and makes SetValueIndex reject this parameter.
        m_type = EOnOff;
        break;
    }
}

void NumberFormatParam::SetValueIndex(int index)
{
    ZV_ASSERT(m_type == EList, "It's impossible set item by index for not range parameter");
    ZV_ASSERT(index >= 0 && static_cast<size_t>(index) < m_values.size(), "Value index out of range");
    m_currentValueIndex = index;
}

pf::Value NumberFormatParam::GetValue() const
{
    if (m_type == EList)
    {
        ZV_ASSERT(m_currentValueIndex >= 0 && static_cast<size_t>(m_currentValueIndex) < m_values.size(),
                  "Value index out of range");
        return m_values[static_cast<size_t>(m_currentValueIndex)];
    }
    ZV_ASSERT(m_type == EOnOff, "Parameter doesn't correctly initialized");
    return m_value;
}

void NumberFormatParam::SetValue(const pf::Value& value)
{
    switch (m_contentType)
    {
    case ECurrencySymbol:
        SetCurrencyValue(value.string());
        break;
    case EDecimalPlaces:
        SetDecimalPlaceValue(value.toInt());
        break;
    case ENegativeNumbers:
        break; // the style is chosen by index only
    case EDateFormat:
    case ETimeFormat:
        SetCodeValue(value.string());
        break;
    case EUseThousandSeparator:
        m_value = value;
        break;
    }
}

void NumberFormatParam::SetCurrencyValue(const std::u16string& text)
{
    for (size_t i = 0; i < m_values.size(); ++i)
        if (m_values[i].string() == text)
        {
            m_currentValueIndex = static_cast<int>(i);
            return;
        }
    // Adding at the end leaves existing indexes valid, including localeCurrencyIndex. The match
    // above compares the complete directive, so the same symbol with another locale number becomes
    // a separate entry.
    m_values.emplace_back(text);
    m_valuesNames.push_back(CurrencyDirectiveName(text));
    m_currentValueIndex = static_cast<int>(m_values.size() - 1);
}

// Selects the entry for a number of decimals, or inserts it in ascending order. With the initial
// list 0 to 30, 35 goes in at index 31; a later 32 stops at that 35 and takes index 31, moving 35
// to 32. Indexes obtained before an insertion may therefore point to another value.
void NumberFormatParam::SetDecimalPlaceValue(int64_t places)
{
    ZV_ASSERT(places >= 0, "Wrong decimal place received");
    size_t i = 0;
    for (; i < m_values.size(); ++i)
    {
        const int64_t v = m_values[i].toInt();
        if (v == places)
        {
            m_currentValueIndex = static_cast<int>(i);
            return;
        }
        // The list ascends, so a larger value proves that the number is missing and marks its
        // place.
        if (v > places)
            break;
    }
    m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(i), pf::Value(places));
    m_valuesNames.insert(m_valuesNames.begin() + static_cast<std::ptrdiff_t>(i), decimalName(places));
    m_currentValueIndex = static_cast<int>(i);
}

// Codes are compared as exact text, so two spellings that display alike are kept as separate
// entries. A new code goes to the end and is named by the sample date-time rendered under it.
void NumberFormatParam::SetCodeValue(const std::u16string& code)
{
    for (size_t i = 0; i < m_values.size(); ++i)
        if (m_values[i].string() == code)
        {
            m_currentValueIndex = static_cast<int>(i);
            return;
        }
    m_values.emplace_back(code);
    m_valuesNames.push_back(NumberFormatManager::FormatNumber(kSampleValue, code));
    m_currentValueIndex = static_cast<int>(m_values.size() - 1);
}

// Works from the default keys without building a parameter, so it reflects neither the current
// selection nor the locale's own currency: the currency name is that of the dollar entry.
std::u16string NumberFormatParam::GetShortName(int kind)
{
    switch (kind)
    {
    case ECurrencySymbol:
        return TabulorLocalizedString(kDefaultCurrencySymbolKey);
    case EDateFormat:
        return NumberFormatManager::FormatNumber(kSampleValue, TabulorLocalizedString(kDefaultDateFormatKey));
    case ETimeFormat:
        return NumberFormatManager::FormatNumber(kSampleValue, TabulorLocalizedString(kDefaultTimeFormatKey));
    default:
        return std::u16string();
    }
}
