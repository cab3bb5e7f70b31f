#pragma once
#include <string>

namespace zelvane {

// A JSON string of UTF-16 text in UTF-8: quotes, backslashes and control
// characters escaped; an unpaired surrogate as its \u escape.
std::string jsonQuoted(const std::u16string& text);

} // namespace zelvane
