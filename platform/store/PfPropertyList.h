#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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
};

} // namespace pf
