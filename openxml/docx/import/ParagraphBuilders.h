#pragma once
// Paragraphs of the .docx import: each w:p becomes one paragraph of the
// story (its text and runs appended by the run builders, its mark U+2029),
// its properties read from w:pPr. The properties element is read whole:
// justification, indents, spacing, tab stops and the conditional format go
// into the engine's properties, and the element itself stays with them as
// kept XML, so that what the engine does not model (styles, numbering,
// borders, a section, ...) comes back on save. Hyperlinks, simple fields,
// bookmarks, comment ranges and tracked changes are read by the builders of
// HyperlinkBuilders.h; content the engine does not build yet (content
// controls, smart tags, ...) stays where it stood as a kept element of no
// length.
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/ImportContext.h"
#include "openxml/wordprocessingml/WmlBuilders.h"

#include <memory>

class WrdBorder;
class WrdShading;

namespace ORX {
namespace SCEngine { class SC_ParagraphProperties; class Scribent_DOM; }
namespace ZavOFilter {

class CT_MarkupRange_BuilderHelperContainer;

// What the paragraphs of one part share while it is read: the count of kept
// elements holding text the story does not show (reported once).
struct ParagraphReading
{
    uint32_t hiddenText = 0;
    // Tables read so far (each row records the number of its table).
    uint32_t tables = 0;
    // The part's bookmarks and comment ranges; without it markers are kept
    // whole where they stand.
    std::shared_ptr<CT_MarkupRange_BuilderHelperContainer> ranges;
};

// Whether the element holds text at any depth (a w:t with content).
bool HoldsText(const OfficeOpenXML::XmlNode& node);

// Sets on properties what a w:pPr element gives the engine (justification,
// indents, spacing, tab stops, cnfStyle, and with a document its style by id
// and its list); values without a meaning here change nothing. The element
// is not kept.
void ReadParagraphProperties(const std::vector<std::pair<OfficeOpenXML::XmlName, OfficeOpenXML::XmlNode>>& pPr,
                             SCEngine::SC_ParagraphProperties& properties,
                             const SCEngine::Scribent_DOM* document = nullptr);

// One side of a border element (w:pBdr's, w:pgBorders') into a border
// record: its kind of line, width, distance in points and colour.
void ReadWmlBorder(const OfficeOpenXML::XmlNode& side, WrdBorder& border);

// A w:shd element (a paragraph's, a run's) into a shading record: its
// pattern, the pattern's colour and the fill.
void ReadWmlShading(const OfficeOpenXML::XmlNode& shd, WrdShading& shading);

} // namespace ZavOFilter
} // namespace ORX

namespace ZavO { namespace WML {

// The builder of one w:p of the body.
iCT_P_Builder* NewParagraphBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                                   ::ORX::ZavOFilter::ParagraphReading& reading);

} } // namespace ZavO::WML
