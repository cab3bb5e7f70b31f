#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime/PfValue.h"

namespace pf {

// JSON text to and from values. Objects become dictionaries (the last of
// two equal keys wins), arrays arrays, whole numbers that fit in 64 bits
// integers, other numbers reals, true and false booleans, null null.
class Json
{
public:
    static constexpr size_t kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 64;

    // The entry function of the reader: one JSON value, white space around
    // it allowed. Throws CsException 1 for text that is not JSON, nesting
    // deeper than kMaxDepth, a text longer than kMaxBytes, invalid UTF-8
    // (escaped lone surrogates too) and numbers that neither a 64-bit
    // integer nor a finite double holds; *why then says what was wrong.
    static Value parse(const uint8_t* data, size_t size, std::string* why = nullptr);
    static Value parse(const std::string& text, std::string* why = nullptr);
    // Compact UTF-8 JSON (no white space). Throws CsException 1 for what
    // JSON cannot hold: data, dates, and reals that are not finite.
    static std::string write(const Value& value);
};

} // namespace pf
