#pragma once
// The theme part of the .docx import (a:theme): the typefaces of its font
// scheme, the major (headings) and minor (body) fonts' latin, east Asian and
// complex script faces, which rFonts' theme attributes name instead of a
// face, and what drawn shapes take from it (its scheme colours and line
// styles' widths). The part itself is carried on save as it was read.
namespace ORX {
namespace minizip { class ZipInputStream; }
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

// Reads the font scheme, the colour scheme (its twelve colours, into
// themeColours) and the line styles' widths (themeLineWidths) of the theme part from stream (as ReadXmlPart reads
// it) into the document's record (its themeFonts): the first a:fontScheme's
// a:majorFont and a:minorFont, each one's a:latin, a:ea and a:cs typeface.
// Nothing for a document without a record. Throws what the XML reader throws
// for a part that is not well-formed (the faces read before the fault stay).
// Takes the stream.
void ReadThemeFonts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document);

} // namespace ZavOFilter
} // namespace ORX
