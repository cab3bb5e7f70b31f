#pragma once
#include <cstdint>
#include <string>

// The date form of HTTP ("Sat, 12 Dec 2026 18:15:25 GMT") of a time in
// seconds since 1970, with English names whatever the locale.
std::string httpDateString(double secondsSince1970);

// Reads an HTTP date in any of its three forms (IMF-fixdate
// "Sun, 06 Nov 1994 08:49:37 GMT", the obsolete RFC 850 form
// "Sunday, 06-Nov-94 08:49:37 GMT" and asctime's "Sun Nov  6 08:49:37 1994")
// into seconds since 1970; false for any other text.
bool httpDateValue(const std::string& text, int64_t& secondsSince1970);
