#pragma once
// A run's language as a .doc states it (a Windows language id) and as a
// package does (a language tag in w:lang's w:val, w:eastAsia and w:bidi),
// for the languages documents most often name.
#include "foundation/engine/zvstring.h"

#include <cstdint>

namespace ORX { namespace ZavOFilter {

// The tag of a language id ("en-US" for 0x0409; "zxx", no linguistic
// content, for 0x0400, no proofing); empty for an id the table lacks.
ORX::zvstring LanguageTagOf(uint32_t id);
// The id of a tag, its case ignored; 0 for a tag the table lacks.
uint16_t LanguageIdOf(const ORX::zvstring& tag);

} } // namespace ORX::ZavOFilter
