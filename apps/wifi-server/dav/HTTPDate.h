#pragma once
#include <string>

// The date form of HTTP ("Sat, 12 Dec 2026 18:15:25 GMT") of a time in
// seconds since 1970, with English names whatever the locale.
std::string httpDateString(double secondsSince1970);
