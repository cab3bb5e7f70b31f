/*
 * Describes a spreadsheet number format as a type plus a short list of parameters, and converts
 * between that form and a format code string. Building from a type alone creates the parameters;
 * building from a code also parses the code into them. Callers then read or change parameters by
 * position, and ComposeFormatString builds a new code from the current values. The meaning of a
 * position depends on the type and is fixed by kindsOf, on which parsing and composing both rely.
 * The table of type names is shared by all instances and rewritten by each constructor.
 */
#include "apps/spreadsheet/format/NumberFormat.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/format/NumberFormatParam.h"
#include "platform/runtime/PfLocale.h"

namespace {

struct FormatListEntry
{
    // Equals the entry's position in formatList. Lookups index by position and do not read this
    // field, so the entries must stay in type order.
    int type;
    std::u16string name;
    // Must match the number of kinds that kindsOf lists for the type, for example 3 for NFNumber
    // and 2 for NFAccounting.
    int paramCount;
};

// The nine types: their names start as their keys and are replaced by the
// localized texts whenever a format is made.
FormatListEntry formatList[NumberFormat::kTypeCount] = {
    {0, u"NFGeneral", 0}, {1, u"NFNumber", 3},     {2, u"NFCurrency", 3},   {3, u"NFAccounting", 2}, {4, u"NFDate", 1},
    {5, u"NFTime", 1},    {6, u"NFPercentage", 1}, {7, u"NFScientific", 1}, {8, u"NFText", 0}};

// Kept apart from formatList because the names there are overwritten, while the keys are needed
// again for each new lookup. The order must be that of formatList.
const char16_t* const kTypeKeys[NumberFormat::kTypeCount] = {u"NFGeneral", u"NFNumber",     u"NFCurrency",
                                                             u"NFAccounting", u"NFDate",   u"NFTime",
                                                             u"NFPercentage", u"NFScientific", u"NFText"};

// The parameter kinds of each type, in order.
const std::vector<int>& kindsOf(int type)
{
    // The order inside each list is a contract: ParseFormatString and ComposeCurrency address
    // parameters by fixed position, so decimals must stay at 0 and the currency symbol at 1.
    static const std::vector<int> kinds[NumberFormat::kTypeCount] = {
        {},
        {NumberFormatParam::EDecimalPlaces, NumberFormatParam::EUseThousandSeparator,
         NumberFormatParam::ENegativeNumbers},
        {NumberFormatParam::EDecimalPlaces, NumberFormatParam::ECurrencySymbol, NumberFormatParam::ENegativeNumbers},
        {NumberFormatParam::EDecimalPlaces, NumberFormatParam::ECurrencySymbol},
        {NumberFormatParam::EDateFormat},
        {NumberFormatParam::ETimeFormat},
        {NumberFormatParam::EDecimalPlaces},
        {NumberFormatParam::EDecimalPlaces},
        {}};
    return kinds[type];
}

void checkType(int type)
{
    ZV_ASSERT(type >= 0 && type < NumberFormat::kTypeCount, "Wrong format type");
}

// Encloses a currency text in quotation marks unless it is a bracketed
// directive.
std::u16string currencyText(const std::u16string& v)
{
    // A value starting with a bracket passes through unchanged, since quoting would turn the
    // directive into literal text. A plain $ becomes "$", and an empty value becomes a pair of
    // quotation marks.
    if (!v.empty() && v[0] == u'[')
        return v;
    return u"\"" + v + u"\"";
}

} // namespace

NumberFormat::NumberFormat(int type) : m_type(type)
{
    checkType(type);
    initFormatList();
    InitParameterList();
}

// The order matters: the type is checked before it indexes the kinds table, and the parameters
// must exist before ParseFormatString stores values in them.
NumberFormat::NumberFormat(int type, const std::u16string& code) : m_formatString(code), m_type(type)
{
    checkType(type);
    initFormatList();
    InitParameterList();
    ParseFormatString();
}

NumberFormat::~NumberFormat() = default;

void NumberFormat::initFormatList()
{
    // All names are looked up again, not just the one for this type, so a name returned by
    // GetFormatName reflects the language at the latest construction of any NumberFormat.
    for (int i = 0; i < kTypeCount; ++i)
        formatList[i].name = TabulorLocalizedString(kTypeKeys[i]);
}

void NumberFormat::InitParameterList()
{
    // Appends without clearing, so it must run once per object; a second run would double the
    // list.
    for (int kind : kindsOf(m_type))
        m_params.emplace_back(new NumberFormatParam(kind));
}

std::u16string NumberFormat::GetFormatName(int type)
{
    checkType(type);
    return formatList[type].name;
}

int NumberFormat::GetFormatParamCount(int type)
{
    checkType(type);
    return formatList[type].paramCount;
}

std::u16string NumberFormat::GetShortName(int type)
{
    checkType(type);
    // Only types with a currency, date or time parameter have a short name; the others give an
    // empty string.
    switch (type)
    {
    case NFCurrency:
    case NFAccounting:
        return NumberFormatParam::GetShortName(NumberFormatParam::ECurrencySymbol);
    case NFDate:
        return NumberFormatParam::GetShortName(NumberFormatParam::EDateFormat);
    case NFTime:
        return NumberFormatParam::GetShortName(NumberFormatParam::ETimeFormat);
    default:
        return std::u16string();
    }
}

void NumberFormat::checkIndex(int i) const
{
    ZV_ASSERT(i >= 0 && static_cast<size_t>(i) < m_params.size(), "Parameter index out of range");
}

const NumberFormatParam& NumberFormat::GetParam(int i) const
{
    checkIndex(i);
    return *m_params[static_cast<size_t>(i)];
}

const std::u16string& NumberFormat::GetParamName(int i) const
{
    return GetParam(i).name();
}

int NumberFormat::GetParamType(int i) const
{
    return GetParam(i).type();
}

bool NumberFormat::IsIndexedParameter(int i) const
{
    return GetParamType(i) == NumberFormatParam::EList;
}

const std::vector<pf::Value>& NumberFormat::GetParamValues(int i) const
{
    return GetParam(i).GetParamValues();
}

const std::vector<std::u16string>& NumberFormat::GetParamValuesNames(int i) const
{
    return GetParam(i).GetParamValuesNames();
}

int NumberFormat::GetValueIndexForParam(int i) const
{
    // IsIndexedParameter reaches GetParam, so the range of i is checked here before the kind is.
    ZV_ASSERT(IsIndexedParameter(i), "Illegal operation for not indexed parameter");
    return GetParam(i).GetValueIndex();
}

void NumberFormat::SetValueIndex(int index, int i)
{
    // The first argument is the position in the list of values, the second the parameter. The
    // check also covers the range of i, which the direct access below relies on.
    ZV_ASSERT(IsIndexedParameter(i), "Illegal operation for not indexed parameter");
    m_params[static_cast<size_t>(i)]->SetValueIndex(index);
}

pf::Value NumberFormat::GetValueForParam(int i) const
{
    // Unchecked by design of the callers, but an index outside the list must
    // not read past it.
    return GetParam(i).GetValue();
}

void NumberFormat::SetValueForParam(const pf::Value& value, int i)
{
    checkIndex(i);
    m_params[static_cast<size_t>(i)]->SetValue(value);
}

bool NumberFormat::isCurrentCurrencySymbolPositionLeft() const
{
    return pf::Locale::current().currencySymbolFirst();
}

// Reads the stored code, not the parameters, so a change made through SetValueForParam does not
// show here. An empty section list gives 0.
int NumberFormat::ParseDecimalPlace() const
{
    std::vector<std::u16string> sections;
    NumberFormatManager::GetSections(m_formatString, sections);
    return sections.empty() ? 0 : NumberFormatManager::ParseDecimalPrecision(sections[0]);
}

int NumberFormat::ParseNegativeStyle() const
{
    return NumberFormatManager::ParseNegativeStyle(m_formatString);
}

std::u16string NumberFormat::GetFormatShortForm() const
{
    ZV_ASSERT(false, "Not implemented yet");
    return std::u16string();
}

void NumberFormat::ParseFormatString()
{
    const std::u16string& code = m_formatString;
    std::vector<std::u16string> sections;
    NumberFormatManager::GetSections(code, sections);
    // Decimals are taken from the first section alone, whereas the negative style and the thousand
    // separator are parsed from the whole code.
    const int decimals = sections.empty() ? 0 : NumberFormatManager::ParseDecimalPrecision(sections[0]);
    switch (m_type)
    {
    case NFNumber:
        m_params[0]->SetValue(pf::Value(decimals));
        m_params[1]->SetValue(pf::Value(NumberFormatManager::ParseUseThousandSeparator(code)));
        m_params[2]->SetValueIndex(NumberFormatManager::ParseNegativeStyle(code));
        break;
    case NFCurrency:
    case NFAccounting:
        m_params[0]->SetValue(pf::Value(decimals));
        m_params[1]->SetValue(pf::Value(NumberFormatManager::ParseCurrencySymbol(code)));
        // Accounting has just two parameters, so position 2 does not exist for it; its negative
        // form is built into ComposeCurrency.
        if (m_type == NFCurrency)
            m_params[2]->SetValueIndex(NumberFormatManager::ParseNegativeStyle(code));
        break;
    case NFPercentage:
    case NFScientific:
        m_params[0]->SetValue(pf::Value(decimals));
        break;
    case NFDate:
    case NFTime:
        // The whole code is the parameter value, and ComposeFormatString returns that value as the
        // code.
        m_params[0]->SetValue(pf::Value(code));
        break;
    // General and text have no parameters to fill; ComposeFormatString gives them a constant code
    // whatever code was passed in.
    default:
        break;
    }
}

std::u16string NumberFormat::ComposeCurrency(bool accounting) const
{
    // Decimals first, the currency second for both types.
    std::u16string number = u"#,##0";
    // Must come before the layouts below, because accounting copies the number into both its
    // positive and negative sections.
    NumberFormatManager::ApplyDecimalPrecision(number, static_cast<int>(m_params[0]->GetValue().toInt()));
    const NumberFormatParam& currency = *m_params[1];
    const std::u16string v = currency.GetValue().string();
    const uint32_t index = static_cast<uint32_t>(currency.GetValueIndex());
    // The symbol follows the number for index 3 in any locale. For another index it does so only
    // when that entry belongs to the current locale and the locale puts its symbol last.
    const bool after = index == 3 || (currency.isThisCurrencyLocale(index) && !isCurrentCurrencySymbolPositionLeft());
    if (!accounting)
    {
        // With number #,##0, a leading $ gives "$"#,##0, while a trailing symbol is separated by a
        // space.
        std::u16string code = after ? number + u" " + v : currencyText(v) + number;
        NumberFormatManager::ApplyNegativeStyle(m_params[2]->GetValueIndex(), code);
        return code;
    }
    // Both layouts have four sections: positive, negative, zero and text. An underscore reserves
    // the width of the next character and an asterisk repeats the next one to fill the cell, which
    // lines up symbols and digits. With $ and #,##0 the leading layout starts _("$"*
    // #,##0_);_("$"* (#,##0); so the negative is shown in parentheses, while the trailing layout
    // uses a minus sign.
    const std::u16string s = currencyText(v);
    if (!after)
        return u"_(" + s + u"* " + number + u"_);_(" + s + u"* (" + number + u");_(" + s +
               u"* \"-\"?????_);" + u"_(@_)";
    return u"_-* " + number + u" " + s + u"_-;-* " + number + u" " + s + u"_-;_-* \"-\"?? " + s + u"_-;_-@_-";
}

std::u16string NumberFormat::ComposeFormatString() const
{
    std::u16string code;
    switch (m_type)
    {
    case NFGeneral:
        return u"General";
    case NFText:
        return u"@";
    case NFDate:
    case NFTime:
        return m_params[0]->GetValue().string();
    case NFNumber:
        // With the separator on, the code becomes #,##0, otherwise just 0. The negative style is
        // applied last, to the code that already has its decimals.
        if (m_params[1]->GetValue().toBool())
            code = u"#,##";
        code += u"0";
        NumberFormatManager::ApplyDecimalPrecision(code, static_cast<int>(m_params[0]->GetValue().toInt()));
        NumberFormatManager::ApplyNegativeStyle(m_params[2]->GetValueIndex(), code);
        return code;
    case NFPercentage:
    case NFScientific:
        code = u"0";
        NumberFormatManager::ApplyDecimalPrecision(code, static_cast<int>(m_params[0]->GetValue().toInt()));
        // The suffix is added after the decimals are applied, so the precision step sees only the
        // plain 0.
        code += m_type == NFPercentage ? u"%" : u"E+00";
        return code;
    case NFCurrency:
        return ComposeCurrency(false);
    case NFAccounting:
        return ComposeCurrency(true);
    default:
        return code;
    }
}
