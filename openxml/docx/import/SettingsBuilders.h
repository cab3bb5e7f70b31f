#pragma once
// Document settings of the .docx import: of the settings part (w:settings),
// the default tab stop (w:defaultTabStop) and whether even pages have
// headers and footers of their own (w:evenAndOddHeaders) go into the
// document's properties. The part itself is carried on save as it was read.
#include <cstdint>

namespace ORX {
namespace minizip { class ZipInputStream; }
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

// Reads the settings part from stream (as ReadXmlPart reads it) into the
// document:
// a default tab stop of 1 to 65535 twips becomes the document's default tab
// width; another value, or none, leaves the width as it was. The document
// has different odd and even pages when w:evenAndOddHeaders is on. The
// compatibility mode goes into the document's .docx record.
void ReadSettings(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document);

} // namespace ZavOFilter
} // namespace ORX
