/*
 * Reads ISO 8601 texts and writes dates in localized styles, both through ICU. A text is tried
 * against the forms in kForms in turn and becomes seconds since 1970, which are then formatted
 * with a date style and a time style. ICU counts in milliseconds, so each direction converts by
 * 1000. Formatters are made anew where they are needed and none is shared between calls.
 */
#include "apps/shell/utils/ISO8601DateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace ISO8601DateFormatter {

namespace {

icu::DateFormat::EStyle icuStyle(Style s)
{
    switch (s)
    {
    case Style::None: return icu::DateFormat::kNone;
    case Style::Short: return icu::DateFormat::kShort;
    case Style::Medium: return icu::DateFormat::kMedium;
    case Style::Long: return icu::DateFormat::kLong;
    case Style::Full: return icu::DateFormat::kFull;
    }
    // Only a value outside the enumerators gets here, since the switch returns for each of them.
    return icu::DateFormat::kNone;
}

// The form with the quoted Z must stay at index 4, because dateFromISO8601DateString singles it
// out by that position.
const char16_t* const kForms[] = {
    u"yyyy-MM-dd'T'HH:mm:ssZZZZ",     u"yyyy-MM-dd'T'HH:mm:ss.SSSZZZZ", u"yyyy-MM-dd'T'HH-mm-ssZZZZ",
    u"yyyy-MM-dd HH:mm:ss ZZZZZ",     u"yyyy-MM-dd'T'HH:mm:ss'Z'",
};

} // namespace

std::optional<double> dateFromISO8601DateString(const std::u16string& text)
{
    if (text.empty() || text.size() > 256)
        return std::nullopt;
    const icu::UnicodeString s(text.data(), int32_t(text.size()));
    for (const char16_t* form : kForms)
    {
        // The last form's literal Z must be there: ICU accepts a text that
        // ends where a trailing literal begins.
        if (form == kForms[4] && text.back() != u'Z')
            continue;
        UErrorCode status = U_ZERO_ERROR;
        // The fixed en_US_POSIX locale keeps the device's language and calendar settings from
        // changing how the digits are read.
        icu::SimpleDateFormat format(icu::UnicodeString(form), icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status))
            continue;
        // Strict parsing refuses fields out of range, such as month 13, where a lenient one would
        // roll them over into the next year.
        format.setLenient(false);
        icu::ParsePosition at(0);
        const UDate date = format.parse(s, at);
        // ICU may succeed on a mere prefix, so the position must also have reached the end of the
        // text: a stray character after the zone makes the form fail.
        if (at.getErrorIndex() < 0 && at.getIndex() == s.length())
            return date / 1000.0;
    }
    return std::nullopt;
}

std::u16string stringFromDate(double secondsSince1970, Style dateStyle, Style timeStyle)
{
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icu::Locale::getDefault()));
    if (!format)
        return std::u16string();
    icu::UnicodeString out;
    format->format(secondsSince1970 * 1000.0, out);
    return std::u16string(out.getBuffer(), out.getBuffer() + out.length());
}

std::u16string stringFromISO8601DateString(const std::u16string& text, Style dateStyle, Style timeStyle)
{
    const std::optional<double> date = dateFromISO8601DateString(text);
    return date ? stringFromDate(*date, dateStyle, timeStyle) : std::u16string();
}

} // namespace ISO8601DateFormatter
