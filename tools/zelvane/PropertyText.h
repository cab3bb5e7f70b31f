#pragma once
// Text of document properties for the host's listings.
#include <cstdint>
#include <string>

class CsString;
class OcCustomProperties;
class OcSummary;

namespace zelvane {

// The summary information and custom properties as `zelvane summary` lists them.
std::string summaryListing(const OcSummary& summary, const OcCustomProperties& custom);

// 8-bit text of a code page as one line of UTF-8: 1252 and 65001 are
// decoded, ASCII kept; control characters, '\\' and bytes that cannot be
// decoded appear as \xHH.
std::string decodeText(const std::string& bytes, int codePage);
// Appends one code point (up to U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, uint32_t codePoint);
// A FILETIME (100 ns ticks since 1601) as YYYY-MM-DDTHH:MM:SSZ.
std::string isoTime(uint64_t fileTime);
// UTF-16 units as one line of UTF-8; control characters, '\\' and unpaired
// surrogates appear as \uHHHH.
std::string utf16Text(const unsigned short* units, uint32_t count);
// utf16Text of a string, in double quotes.
std::string quotedText(const CsString& text);

} // namespace zelvane
