#pragma once
#include <cstddef>
#include <string>

#include "foundation/engine/zvstring.h"

namespace ORX {

// UTF-16 <-> UTF-8 conversion of whole texts.
//
// Both directions are strict: an unpaired surrogate in the UTF-16 text, or in
// the UTF-8 text an invalid byte, a truncated or over-long sequence, an encoded
// surrogate or a value above U+10FFFF, throws CsException 1 and nothing is
// returned. This is the form every file-system path needs (a path that cannot
// be written exactly must not be written as something else) and the error the
// XML writers report for text they cannot encode.

std::string ToUtf8(const unsigned short* units, size_t count);
std::string ToUtf8(const zvstring& text);

// Appends the UTF-8 form of the units to `out`; on error `out` keeps what it had.
void AppendUtf8(std::string& out, const unsigned short* units, size_t count);

// The UTF-8 form of a text shown to a reader (a listing, a drawn line): an
// unpaired surrogate, which a document's text may hold, becomes U+FFFD
// instead of failing the whole text.
std::string ToUtf8Shown(const unsigned short* units, size_t count);

zvstring FromUtf8(const char* bytes, size_t count);
zvstring FromUtf8(const std::string& bytes);

} // namespace ORX
