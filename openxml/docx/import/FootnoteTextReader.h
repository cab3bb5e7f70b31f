#pragma once
// The footnotes and endnotes parts of the .docx import (w:footnotes,
// w:endnotes), read for showing only: each note's text by its id, given to
// the main text's references of that id so that the pages show the notes
// referenced. The parts themselves are carried on save as they were read.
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
// The same for the endnotes part (w:endnotes): each w:endnote's text given
// to the main story's endnote references of its id.
void ReadEndnoteTexts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document);

} // namespace ZavOFilter
} // namespace ORX
