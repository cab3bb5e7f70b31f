#pragma once
// Sections of the .docx import: each w:sectPr (in a paragraph's properties,
// or the body's last child) becomes one section of the document, appended
// to its section list: page size and orientation, margins, columns,
// columns' own widths, document grid, break kind, page numbering (where
// it starts again and its format) and the numbering of footnotes and
// endnotes (format, first number, restart) go into the section's properties, and the
// element itself stays with them (SC_SectionProperties::XmlNodes), so that
// what the engine does not model (header and footer references, line
// numbers, borders, ...) comes back on save.
#include "foundation/xml/XmlNode.h"

#include <cstdint>

namespace ORX {
namespace SCEngine { class Scribent_DOM; class SC_Section; class SC_SectionProperties; }
namespace ZavOFilter {

// The page number formats a section's w:pgNumType/@w:fmt names, with the
// engine's number for each (the .doc format's); null-ended.
struct PageNumberFormat
{
    const char* name;
    int32_t number;
};
extern const PageNumberFormat kPageNumberFormats[];

// Sets on properties what the w:sectPr element gives the engine; values
// without a meaning here change nothing.
void ReadSectionProperties(const OfficeOpenXML::XmlNode& sectPr, SCEngine::SC_SectionProperties& properties);

// Appends a section read from the element, running from the end of the last
// section (0 for the first) to end; answers it.
SCEngine::SC_Section& AddSection(SCEngine::Scribent_DOM& document, uint32_t end,
                                 const OfficeOpenXML::XmlNode& sectPr);

} // namespace ZavOFilter
} // namespace ORX
