#pragma once
// What the compose views share: the line metrics and font of address entry,
// the application control events of the address fields, and the look of a
// field's background.
#include <cstdint>
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfFont.h"

// One line of entry (entry fields, tokens, the summary label) and the extra
// space between wrapped token lines, in points.
constexpr double kAddressEntryLineHeight = 25.0;
constexpr double kAddressEntryLineLeading = 10.0;
// The system font of 15 points.
pf::Font EmailAddressEntryFont();

// The address fields' control events: an address was accepted, the selected
// address is to be removed, the contact button was pressed.
constexpr unsigned ZVControlEventAddressAccepted = 1u << 24;
constexpr unsigned ZVControlEventDeleteSelectedAddress = 1u << 25;
constexpr unsigned ZVControlEventAddContact = 1u << 26;

// "No token is selected": the largest signed 32-bit value.
constexpr uint32_t kAddressNotFound = 0x7FFFFFFF;

namespace compose_entry {

// White, then a one-point line along the bottom edge in grey of white level
// 0.7, opaque.
void drawFieldBackground(const pg::Rect& bounds);
// The text without white space and line ends at either end.
std::u16string trimmed(const std::u16string& text);
// A text of the file manager's table, the English text being the key.
std::u16string localized(const std::u16string& english);
// The first "%@" replaced by the text and the first "%d" by the number.
std::u16string format(std::u16string pattern, const std::u16string& text, long number = 0);
// At most the first 512 code units of a text (a whole character at the
// end): what a one-line view measures and draws of an address, however long.
std::u16string displayPrefix(const std::u16string& text);
// One line for the application's log (nothing without a log).
void logLine(const std::string& line);

} // namespace compose_entry
