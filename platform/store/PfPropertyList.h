#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/PfValue.h"

namespace pf {

// XML property lists to and from values: dict, array, string, integer,
// real, true, false, date (UTC, whole seconds) and data (base64). Read
// through the foundation's XML runtime; no document type or external
// entity is ever loaded.
class PropertyList
{
public:
    // The entry function of the reader. Throws CsException 1 for XML that
    // is not well-formed or not a property list, with the reason in *why.
    static Value read(const uint8_t* data, size_t size, std::string* why = nullptr);
    // UTF-8 XML. A null value (which a property list cannot hold) throws
    // CsException 1. Texts lose the code units XML cannot carry (each
    // becomes U+FFFD); dates keep whole seconds.
    static std::string write(const Value& value);

    // Whether the bytes start as an XML document whose first element is
    // <plist> (a declaration, comments and a document type may come first).
    static bool looksLikePropertyList(const uint8_t* data, size_t size);

    // Binary property lists ("bplist00"): the same kinds, strings as ASCII
    // or UTF-16, dates as seconds since 2001 (kept as whole and fractional
    // seconds), UIDs read as integers and sets as arrays.
    static constexpr size_t kMaxBinarySize = 16 * 1024 * 1024;
    static constexpr int kMaxBinaryDepth = 64;
    // The entry function of the binary reader. Every offset, count and
    // reference is checked against the data; references that loop back to
    // an object being read, more than kMaxBinaryDepth levels, more objects
    // decoded than the data has bytes, or more than kMaxBinarySize of data
    // throw CsException 1 with the reason in *why.
    static Value readBinary(const uint8_t* data, size_t size, std::string* why = nullptr);
    // The binary form (a null value throws CsException 1, as in XML).
    static std::vector<uint8_t> writeBinary(const Value& value);
    static bool looksLikeBinaryPropertyList(const uint8_t* data, size_t size);
};

} // namespace pf
