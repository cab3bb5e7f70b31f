// The locale's number and currency conventions, and the process's default
// locale as the engine's formatting sees it.
#include "platform/runtime/PfLocale.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdlib>

TEST(PfLocale, Conventions)
{
    // The last row is spelled with a hyphen and expects an underscore in the identifier. The two
    // German rows differ by region alone, yet expect another symbol position and decimal
    // separator. The yen sign is the full-width character.
    const struct
    {
        const char* name;
        const char* identifier;
        const char16_t* symbol;
        const char16_t* code;
        bool symbolFirst;
        const char16_t* decimal;
    } cases[] = {
        {"en_US", "en_US", u"$", u"USD", true, u"."},
        {"fr_FR", "fr_FR", u"€", u"EUR", false, u","},
        {"ja_JP", "ja_JP", u"￥", u"JPY", true, u"."},
        {"de_CH", "de_CH", u"CHF", u"CHF", true, u"."},
        {"de-DE", "de_DE", u"€", u"EUR", false, u","},
    };
    for (const auto& c : cases)
    {
        const pf::Locale l(c.name);
        EXPECT_EQ(l.identifier(), c.identifier);
        EXPECT_EQ(l.currencySymbol(), c.symbol) << c.name;
        EXPECT_EQ(l.currencyCode(), c.code) << c.name;
        EXPECT_EQ(l.currencySymbolFirst(), c.symbolFirst) << c.name;
        EXPECT_EQ(l.decimalSeparator(), c.decimal) << c.name;
        EXPECT_TRUE(pf::Locale::isAvailable(c.name)) << c.name;
    }
    // A known language does not suffice: en_QQ must be refused for its region.
    for (const char* unknown : {"xx", "", "en_QQ", "not a locale"})
        EXPECT_FALSE(pf::Locale::isAvailable(unknown)) << unknown;

    // current() follows the process's default locale.
    const icu::Locale kept = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("fr_FR"), status);
    EXPECT_EQ(pf::Locale::current().identifier(), "fr_FR");
    EXPECT_FALSE(pf::Locale::current().currencySymbolFirst());
    // ICU's default is process-wide, so it is put back for later tests; the EXPECT checks above do
    // not return early, so this line is reached even when they fail.
    icu::Locale::setDefault(kept, status);

    setenv("ZELVANE_LOCALE", "ja_JP", 1);
    EXPECT_EQ(pf::Locale::launchSetting(), "ja_JP");
    // The second read expects the change at once, so launchSetting must not cache its first
    // answer.
    unsetenv("ZELVANE_LOCALE");
    EXPECT_EQ(pf::Locale::launchSetting(), "");
}
