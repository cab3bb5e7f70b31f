#pragma once
// The footnotes part of the .docx import (w:footnotes), read for showing
// only: each note's text by its id, given to the main text's references of
// that id so that a page shows the notes it references. The part itself is
// carried on save as it was read.
namespace ORX {
namespace minizip { class ZipInputStream; }
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

// Reads the footnotes of the part from stream (as ReadXmlPart reads it):
// each w:footnote's paragraphs (w:t text, w:tab and w:noBreakHyphen as a
// space and a hyphen, w:br and w:cr as a line's end; deleted text, field
// codes and the note's own reference mark left out; each paragraph ended by
// 0x0D), and gives each footnote reference of the main story its note's
// text. Separator notes are left out. Throws what the XML reader throws for
// a part that is not well-formed (no reference gets a text then). Takes the
// stream.
void ReadFootnoteTexts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document);

} // namespace ZavOFilter
} // namespace ORX
