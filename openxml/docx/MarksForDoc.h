#pragma once
// A document read from a .docx on its way into a .doc: its bookmarks, simple
// and complex fields and hyperlinks take the form a .doc read gives them, so
// that the .doc save writes them as bookmarks and fields (a hyperlink as a
// HYPERLINK field).
#include <cstdint>

namespace ORX { namespace SCEngine { class Scribent_DOM; } }
namespace ORX { namespace ZavOFilter { class KeptElement; } }

namespace ORX { namespace ZavOFilter {

// Adds to the main story, the headers story and the notes' story (the
// footnotes', endnotes' and comments' paragraphs), inside the transaction
// the caller holds open (a .doc save rolls it back afterwards): a bookmark
// run for each bookmark read with both its markers, and a field run (its
// code, 0x13 instruction 0x14, over the result the story shows) for each
// simple field, complex field and hyperlink. Bookmarks whose two markers were kept as read (between the
// blocks of a content control whose content is text) are added too, an end
// closing the latest kept start of its id. A symbol, a non-breaking or
// optional hyphen and an absolute tab, each recorded on a placeholder of its
// own, become the .doc's character for it (IsRecordedDocCharacter). The runs
// the .docx save writes from are otherwise left as they are. A document not read from a .docx is left alone.
void MarksForDoc(SCEngine::Scribent_DOM& document);

// Whether a recorded element has a character of its own in a .doc (a
// symbol, a non-breaking or optional hyphen, an absolute tab), which
// MarksForDoc puts in its placeholder's place.
bool IsRecordedDocCharacter(const KeptElement& kept);

// Whether a kept element is a bookmark's start or end marker (which
// MarksForDoc makes a bookmark of with its kept partner).
bool IsBookmarkMarker(const KeptElement& kept);

// The content a document read from a package keeps for the package alone
// (elements kept whole, stored references, objects and recorded elements),
// in its text and its headers and footers: what a save into another format
// (doc: a .doc, which keeps the text boxes and floating pictures as shapes
// of its own; else plain text) leaves out. 0 for a document not read from
// a package.
uint32_t PackageOnlyContent(SCEngine::Scribent_DOM& document, bool doc);

// The tracked changes of table formatting (a table's, a row's or a cell's:
// w:tblPrChange, w:trPrChange, w:tcPrChange) a document read from a package
// keeps in its main text and its headers and footers: a .doc keeps the
// formatting after each, not the change. 0 for a document not read from a
// package.
uint32_t PackageOnlyTableChanges(SCEngine::Scribent_DOM& document);

} } // namespace ORX::ZavOFilter
