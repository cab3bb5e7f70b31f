#pragma once
// Styles of the .docx import: the styles part's root element, read whole,
// becomes the document's style table. Each w:style is a new style after the
// engine's built-in ones (type, id, name, based-on and next style, flags,
// paragraph and character properties); w:docDefaults fill the default
// style. Ids of based-on, next and linked styles are resolved once the whole
// part is read, so that a style may refer to one defined after it; a
// based-on chain that comes back to a style is cut there. The part itself is
// never written: a save carries it as it was.
#include "foundation/xml/XmlNode.h"

namespace ORX {
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

// Sets the default style's paragraph properties where a .docx's defaults
// need setting (widow control on, as Word and LibreOffice take it), before the styles part
// is read, or in its place.
void SetParagraphDefaults(SCEngine::Scribent_DOM& document);

// Reads the children of w:styles into the document's style table. The
// first of several styles with one id keeps it.
void ReadStyles(SCEngine::Scribent_DOM& document, const OfficeOpenXML::XmlNode& styles);

class DocxDocumentRecord;

// Notes each style's properties in the record as they are now (after the
// load), for StylesChanged.
void RecordStyles(SCEngine::Scribent_DOM& document, DocxDocumentRecord& record);

// Whether the document's styles differ from what the package's styles part
// holds: a style added or changed since the load, or, for a document of
// another source (no record), a style it defines under a name the part
// (whose root element is given) lacks.
bool StylesChanged(SCEngine::Scribent_DOM& document, const DocxDocumentRecord* record,
                   const OfficeOpenXML::XmlNode& part);

} // namespace ZavOFilter
} // namespace ORX
