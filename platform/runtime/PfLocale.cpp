/*
 * Fills a locale snapshot from ICU: the name, the currency texts and the decimal separator come
 * from the locale and its symbol table, the symbol's side from its currency pattern. Snapshots of
 * the default locale and of a named one are both filled by describe, so they follow the same
 * rules. When an ICU lookup fails, the fields it would have set keep their earlier values.
 */
#include "platform/runtime/PfLocale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <cstdlib>
#include <memory>

namespace pf {

namespace {

std::u16string toU16(const icu::UnicodeString& s)
{
    // The length is passed because ICU's buffer need not end in a null.
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
}

void describe(const icu::Locale& locale, std::string& identifier, std::u16string& symbol, std::u16string& code,
              std::u16string& decimal, bool& symbolFirst)
{
    identifier = locale.getName();
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status))
    {
        symbol = toU16(symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));
        code = toU16(symbols.getSymbol(icu::DecimalFormatSymbols::kIntlCurrencySymbol));
        decimal = toU16(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    }
    // The currency pattern tells where the symbol (U+00A4) stands: before the
    // first digit of the positive part or after it.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> currency(icu::NumberFormat::createCurrencyInstance(locale, status));
    const auto* decimalFormat = dynamic_cast<const icu::DecimalFormat*>(currency.get());
    if (U_SUCCESS(status) && decimalFormat)
    {
        icu::UnicodeString pattern;
        decimalFormat->toPattern(pattern);
        int32_t sign = pattern.indexOf(static_cast<char16_t>(0x00A4));
        int32_t digit = -1;
        // Stops at the semicolon, after which a pattern describes negative numbers.
        for (int32_t i = 0; i < pattern.length() && pattern[i] != u';'; ++i)
            if (pattern[i] == u'#' || pattern[i] == u'0')
            {
                digit = i;
                break;
            }
        // In "¤#,##0.00" the sign is at 0 and the digit at 1, so the symbol is first; in "#,##0.00
        // ¤" they are at 9 and 0, so it is not. With either missing, the symbol counts as first.
        symbolFirst = sign < 0 || digit < 0 || sign < digit;
    }
}

} // namespace

Locale Locale::current()
{
    Locale l("");
    describe(icu::Locale::getDefault(), l.m_identifier, l.m_currencySymbol, l.m_currencyCode, l.m_decimalSeparator,
             l.m_currencySymbolFirst);
    return l;
}

Locale::Locale(const std::string& name)
{
    if (!name.empty())
        describe(icu::Locale::createCanonical(name.c_str()), m_identifier, m_currencySymbol, m_currencyCode,
                 m_decimalSeparator, m_currencySymbolFirst);
}

bool Locale::isAvailable(const std::string& name)
{
    const icu::Locale wanted = icu::Locale::createCanonical(name.c_str());
    if (wanted.isBogus() || !*wanted.getLanguage())
        return false;
    int32_t count = 0;
    const icu::Locale* all = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
    {
        if (std::string(all[i].getLanguage()) != wanted.getLanguage())
            continue;
        // The country counts only when the name gives one: "fr" matches any entry in French,
        // "fr_FR" needs one with FR. Script and variant are not compared.
        if (!*wanted.getCountry() || std::string(all[i].getCountry()) == wanted.getCountry())
            return true;
    }
    return false;
}

std::string Locale::launchSetting()
{
    const char* name = std::getenv("ZELVANE_LOCALE");
    return name ? std::string(name) : std::string();
}

} // namespace pf
