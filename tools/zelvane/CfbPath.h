#pragma once
// The notation of compound-file paths on the command line: names from the
// root joined with '/', in UTF-8, with units below 0x20, '\' and '/' written
// \xHH (two upper-case hex digits) and an unpaired surrogate as \uHHHH.
#include <string>
#include <vector>

namespace zelvane {

// One name (UTF-16 units held in wide characters, zero-terminated) in the notation.
std::string cfbNameToText(const wchar_t* name);

// Splits and decodes a path; false when it is empty, has an empty segment,
// bad UTF-8 or a bad escape.
bool cfbPathFromText(const std::string& text, std::vector<std::wstring>& names);

} // namespace zelvane
