#pragma once
// Conversions between the engines' strings and the host's UTF-8 arguments
// and listings, for the verbs that type text into a workbook.
#include <string>

class CsString;

namespace zelvane {

// UTF-8 text as UTF-16 units (an invalid sequence throws CsException 1).
CsString fromUtf8(const std::string& text);
// UTF-16 units as UTF-8 (an unpaired surrogate throws CsException 1).
std::string toUtf8(const CsString& text);

} // namespace zelvane
