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

// Appends to a written w:sectPr the tracked change of its formatting
// (w:sectPrChange, last of its children) by the author (none: left out),
// with its id and date (empty: left out), holding the section's formatting
// before the change (former) as a w:sectPr of its own.
void AddSectionChange(OfficeOpenXML::NamedNode& section, const SCEngine::SC_SectionProperties& former, int id,
                      const ORX::zvstring& author, const ORX::zvstring& date);

} // namespace ZavOFilter
} // namespace ORX
