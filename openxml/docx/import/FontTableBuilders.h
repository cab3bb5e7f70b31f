#pragma once
// The font table part of the .docx import (w:fonts): each w:font's family,
// pitch, character set, alternate name, PANOSE number and signature go into
// the engine's font table, the one a .doc's load fills, so that a .doc saved
// from the package names its faces as the package does. The part itself is
// carried on save as it was read.
namespace ORX {
namespace minizip { class ZipInputStream; }
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

// Reads the font table part from stream (as ReadXmlPart reads it) into the
// document's font table: a font of a name the table lacks is appended, one
// it has takes the part's values (the part's first font of a name: a later
// one of the same name is passed over). A value the part does not give, or gives
// in a form of no meaning, leaves the font's as it was. Throws what the XML
// reader throws for a part that is not well-formed (the fonts read before
// the fault stay); nothing for a document without a font table. Takes the
// stream.
void ReadFontTable(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document);

} // namespace ZavOFilter
} // namespace ORX
