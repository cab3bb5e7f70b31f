#pragma once
// The main document part of the .docx export: w:document with its
// namespace declarations, the kept background and unknown children, and
// the body: the story's paragraphs in text order with the blocks the load
// kept whole at their places, then the final section.
#include "openxml/docx/export/ExportContext.h"

#include <utility>

namespace ZavO { namespace WML { class idocument_Generator; } }

namespace ORX {
namespace OfficeOpenXML { class XmlName; class XmlNode; }
namespace ZavOFilter {

// Owned by the root writer that takes it. finalSection is the section
// written when the body keeps none of its own (the blank package's for a
// document of another source; null: none); it must outlive the writing.
ZavO::WML::idocument_Generator* NewDocumentGenerator(const ExportContext& context,
                                                     const std::pair<OfficeOpenXML::XmlName,
                                                                     OfficeOpenXML::XmlNode>* finalSection);

} // namespace ZavOFilter
} // namespace ORX
