#pragma once
// The font table part of a document that has no package of its own (one
// read from a .doc): each font its text names, with the family, pitch,
// character set, alternate name, PANOSE number and signature the .doc
// records, so that a reader substitutes a missing face as it would for the
// .doc instead of by the blank package's two entries.
#include <string>

namespace ORX {
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

// The text of w:fonts for the document's font table; empty when the
// document has no font of its own.
std::string FontTablePartText(const SCEngine::Scribent_DOM& document);

} // namespace ZavOFilter
} // namespace ORX
