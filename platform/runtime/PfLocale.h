#pragma once
#include <string>

namespace pf {

// The user's locale as the application layer sees it: the process's default
// ICU locale, which the spreadsheet engine follows too, so that what the
// screens show about numbers and currencies never disagrees with what the
// cells show. A Locale is a snapshot taken when it is made.
class Locale
{
public:
    // The process's default locale (set at launch from ZELVANE_LOCALE).
    static Locale current();
    // A locale by name ("fr_FR", "de-CH").
    explicit Locale(const std::string& name);

    // The canonical name, "fr_FR".
    const std::string& identifier() const { return m_identifier; }
    // The symbol and the ISO 4217 code of the locale's currency ("€", "EUR").
    const std::u16string& currencySymbol() const { return m_currencySymbol; }
    const std::u16string& currencyCode() const { return m_currencyCode; }
    // Whether the locale writes its currency symbol before the number.
    bool currencySymbolFirst() const { return m_currencySymbolFirst; }
    const std::u16string& decimalSeparator() const { return m_decimalSeparator; }

    // Whether ICU has data for the name: a known language, with a known
    // country when one is given.
    static bool isAvailable(const std::string& name);
    // The locale the user asked the programs to run in (ZELVANE_LOCALE),
    // empty when unset: the hosts make it the process's default at launch,
    // before anything formats a number.
    static std::string launchSetting();

private:
    std::string m_identifier;
    std::u16string m_currencySymbol;
    std::u16string m_currencyCode;
    std::u16string m_decimalSeparator;
    bool m_currencySymbolFirst = true;
};

} // namespace pf
