#pragma once
// Numbering of the .docx import: the numbering part's root element, read
// whole, becomes the document's lists. Each w:abstractNum is a list
// definition with its levels (start, number format, justification, number
// text, the level's paragraph and character properties), each w:num a list
// over the definition whose id it names. Paragraphs find a list by its
// w:numId. The elements stay in the document's record, so that what the
// engine does not model (level overrides, picture bullets, suffixes, level
// styles, ...) comes back on save.
#include "foundation/xml/XmlNode.h"

namespace ORX {
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

class DocxDocumentRecord;

// Reads the element w:numbering (named name) into the document's lists and
// its record.
void ReadNumbering(SCEngine::Scribent_DOM& document, DocxDocumentRecord& record,
                   const OfficeOpenXML::XmlName& name, const OfficeOpenXML::XmlNode& numbering);

// The list (1-based position among the document's lists) of a w:numId
// value: 0 for 0 (no list), -1 when no list read has that id.
int32_t ListOfNumberingId(const SCEngine::Scribent_DOM& document, int64_t numId);

// The number formats, level justifications and level suffixes by name: the engine's value,
// or -1 for a name without one; the name of an engine value, or null.
int NumberFormatOf(const ORX::zvstring& name);
const char* NumberFormatName(int value);
int LevelJustificationOf(const ORX::zvstring& name);
const char* LevelJustificationName(int value);
int LevelSuffixOf(const ORX::zvstring& name);
const char* LevelSuffixName(int value);

} // namespace ZavOFilter
} // namespace ORX
