#pragma once
// The slide show's texts: localised through the presentation viewer's
// bundle, with "%d" filled in.
#include <initializer_list>
#include <string>

namespace slide_show_text {
// Each "%d" of the format replaced by the next number, in order ("%%" is
// a percent sign); a "%d" beyond the numbers stays as it is.
std::u16string fillNumbers(const std::u16string& format, std::initializer_list<int> numbers);
// The bundle's text for the key with its "%d" filled in.
std::u16string localized(const std::u16string& key, std::initializer_list<int> numbers = {});
} // namespace slide_show_text
