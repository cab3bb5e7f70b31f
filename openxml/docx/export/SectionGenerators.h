#pragma once
// Sections of the .docx export: the w:sectPr of a section, written from its
// properties (break kind, page size and orientation, margins, columns,
// document grid) with every other child the section kept from its w:sectPr
// (header and footer references, page numbering, borders, the columns' own
// widths, ...) at its place in the schema order.
#include "foundation/xml/WritingState.h"
#include "foundation/xml/XmlNode.h"

namespace ORX {
namespace SCEngine { class SC_SectionProperties; }
namespace ZavOFilter {

// The element's name (w:sectPr) and content.
OfficeOpenXML::NamedNode SectionElement(const SCEngine::SC_SectionProperties& properties);

} // namespace ZavOFilter
} // namespace ORX
