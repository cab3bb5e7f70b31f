/*
 * Holds small stateless helpers for the compose views: the entry font, the field background, text
 * trimming, filling and shortening, and the passing on of log lines. Drawing does nothing without
 * a current context, and logging does nothing without shell services.
 */
#include "apps/mail/compose/EmailAddressEntry.h"

#include "apps/mail/relay/MailText.h"
#include "apps/shell/helpers/ShellServices.h"
#include "platform/graphics/PgContext.h"

pf::Font EmailAddressEntryFont()
{
    return pf::Font::systemFontOfSize(15);
}

namespace compose_entry {

void drawFieldBackground(const pg::Rect& bounds)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->setFillColor(pg::Rgba{1, 1, 1, 1});
    c->fillRect(bounds);
    c->setFillColor(pg::Rgba{0.7, 0.7, 0.7, 1});
    // Painted after the white, which would otherwise cover it; for bounds 38 high starting at 0
    // the line lies at 37.
    c->fillRect(pg::Rect{bounds.x, bounds.y + bounds.h - 1, bounds.w, 1});
}

// Two indexes close in from the ends and stop when they meet, so a wholly blank text gives an
// empty one and inner blanks stay.
std::u16string trimmed(const std::u16string& text)
{
    auto blank = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 ||
               c == 0xA0 || c == 0x2028 || c == 0x2029 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
    };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::u16string localized(const std::u16string& english)
{
    return mail_text::localized(english);
}

std::u16string format(std::u16string pattern, const std::u16string& text, long number)
{
    const size_t at = pattern.find(u"%@");
    if (at != std::u16string::npos)
        pattern.replace(at, 2, text);
    const size_t d = pattern.find(u"%d");
    if (d != std::u16string::npos)
        pattern.replace(d, 2, mail_text::utf16(std::to_string(number)));
    return pattern;
}

std::u16string displayPrefix(const std::u16string& text)
{
    constexpr size_t kMost = 512;
    if (text.size() <= kMost)
        return text;
    size_t n = kMost;
    // A high surrogate in the last place would lose its partner, so the cut moves back: with one
    // at index 511 the result has 511 units.
    if (text[n - 1] >= 0xD800 && text[n - 1] < 0xDC00)
        --n;
    return text.substr(0, n);
}

void logLine(const std::string& line)
{
    if (ShellServices* services = ShellServices::current())
        services->logLine(line);
}

} // namespace compose_entry
