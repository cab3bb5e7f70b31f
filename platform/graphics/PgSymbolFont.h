#pragma once
// The symbol fonts: fonts whose character codes stand for symbols and
// pictures, not for the letters of those codes. Text in one of them is drawn
// as the Unicode characters its codes stand for, each in an installed face
// that has a glyph for it; a code with no such face draws nothing (never the
// letter of the same code). Every text path (metafiles, slide and document
// bullets) goes through these functions.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pg {

enum class SymbolFont : uint8_t
{
    None,
    Symbol,
    Wingdings,
    Wingdings2,
    Wingdings3,
    Webdings,
    StarBats,
    // OpenSymbol (and StarSymbol, its former name): its characters are
    // Unicode's own, many in the private-use area, drawn from OpenSymbol.
    OpenSymbol,
};

// The symbol font a family name names: "Symbol", "Wingdings", "Wingdings 2",
// "Wingdings 3", "Webdings", "StarBats", "OpenSymbol" or "StarSymbol", in
// any case, with or without spaces (and Symbol's PostScript name,
// "SymbolMT"). None for any other family.
SymbolFont symbolFontOf(const std::string& family);
// The same for a UTF-16 name (as documents and metafiles store them).
SymbolFont symbolFontOf(const uint16_t* family, size_t count);

// The Unicode character a code of the font stands for. Codes 0x20 to 0xFF,
// and the same codes in the private-use form U+F020 to U+F0FF in which
// Windows stores text of a symbol font, come from the font's table: 0 for a
// code the font leaves empty. Control codes give 0; any other character
// stands for itself. OpenSymbol has no table: its codes are characters,
// control codes giving 0. For SymbolFont::None the code is returned as it is.
uint32_t symbolCharacter(SymbolFont font, uint32_t code);

// The installed face that has a glyph for the character, as the PostScript
// name to give Font::byName: OpenSymbol, DejaVu Sans, Symbola in that order,
// else any installed face with the glyph; empty when none has it (the
// character is then not drawn). Looked up once per character, remembered for
// at most kRememberedSymbolFaces characters (then forgotten and looked up
// again).
std::string symbolFace(uint32_t character);
constexpr size_t kRememberedSymbolFaces = 4096;
size_t rememberedSymbolFaces();

// What a code of a symbol font draws: the character and the face. As
// LibreOffice draws them, where a face has that glyph, Symbol's bullet
// draws OpenSymbol's own (U+E12C) and its degree a ring above (U+02DA);
// else U+2022 and U+00B0 as its table says.
struct SymbolGlyph
{
    uint32_t character = 0;
    std::string face;
    bool drawn() const { return character != 0 && !face.empty(); }
};
SymbolGlyph symbolGlyph(SymbolFont font, uint32_t code);

// The face whose metrics (ascender, descender, line height) a line in a
// symbol font is laid out with: the first face tried for its characters,
// OpenSymbol (Font::byName falls back to another face where it is missing).
const char* symbolMetricsFace();

} // namespace pg
