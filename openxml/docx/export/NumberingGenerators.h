#pragma once
// Numbering of the .docx export: the numbering part written from the
// document's lists. Each list definition is a w:abstractNum with its levels
// (start, number format, number text, justification, indents and the
// number's font), each list a w:num over it; the elements a .docx load kept
// come back with what the engine does not model (level overrides, picture
// bullets, suffixes, level styles, ...), written in schema order. Lists
// keep the ids they were read with (the carried styles part refers to
// them); new ones take ids above the largest.
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <vector>

namespace ORX {
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

class DocxDocumentRecord;

// The w:numId of each list of the document, by position.
std::vector<int32_t> NumberingIds(SCEngine::Scribent_DOM& document);

// The numbering part's root element; false when the document has no list
// (nor anything else the part held).
bool NumberingElement(SCEngine::Scribent_DOM& document, OfficeOpenXML::NamedNode& out);

} // namespace ZavOFilter
} // namespace ORX
