// The symbol fonts: names, the codes' characters and the faces that draw them.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <string>

#include "platform/graphics/PgFont.h"
#include "platform/graphics/PgFontImpl.h"
#include "platform/graphics/PgSymbolFont.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace pg_symbol_font_test {

using namespace pg;

static const bool g_fontsPinned = (pgtest::useTestFonts(), true);

const SymbolFont kAll[] = {SymbolFont::Symbol,     SymbolFont::Wingdings, SymbolFont::Wingdings2,
                           SymbolFont::Wingdings3, SymbolFont::Webdings,  SymbolFont::StarBats};

TEST(PgSymbolFont, FamilyNames)
{
    const struct
    {
        const char* name;
        SymbolFont font;
    } cases[] = {
        {"Symbol", SymbolFont::Symbol},         {"SYMBOL", SymbolFont::Symbol},
        {"SymbolMT", SymbolFont::Symbol},       {"Wingdings", SymbolFont::Wingdings},
        {"Wingdings 2", SymbolFont::Wingdings2}, {"wingdings2", SymbolFont::Wingdings2},
        {"Wingdings 3", SymbolFont::Wingdings3}, {"Webdings", SymbolFont::Webdings},
        {"Arial", SymbolFont::None},            {"", SymbolFont::None},
        {"Symbola", SymbolFont::None},          {"OpenSymbol", SymbolFont::OpenSymbol},
        {"StarSymbol", SymbolFont::OpenSymbol}, {"starbats", SymbolFont::StarBats},
        {"StarBats", SymbolFont::StarBats},     {"Open Symbol", SymbolFont::OpenSymbol},
        {"Wingdings 4", SymbolFont::None},      {"Symbol Symbol Symbol", SymbolFont::None},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(symbolFontOf(c.name), c.font) << c.name;
        std::u16string wide(c.name, c.name + std::char_traits<char>::length(c.name));
        EXPECT_EQ(symbolFontOf(reinterpret_cast<const uint16_t*>(wide.data()), wide.size()), c.font) << c.name;
    }
    // A UTF-16 name ends at its first NUL, as fixed-size name fields do.
    const uint16_t padded[] = {'W', 'e', 'b', 'd', 'i', 'n', 'g', 's', 0, 'x'};
    EXPECT_EQ(symbolFontOf(padded, 10), SymbolFont::Webdings);
    const uint16_t accented[] = {'S', 'y', 'm', 'b', 'o', 0x13E};
    EXPECT_EQ(symbolFontOf(accented, 6), SymbolFont::None);
}

TEST(PgSymbolFont, CodesStandForTheirCharacters)
{
    const struct
    {
        SymbolFont font;
        uint32_t code, character;
    } cases[] = {
        {SymbolFont::Symbol, 0x61, 0x03B1},      // alpha
        {SymbolFont::Symbol, 0xF061, 0x03B1},    // the private-use form Windows stores
        {SymbolFont::Symbol, 0x20, 0x20},        // space
        {SymbolFont::Symbol, 0xA0, 0x20AC},      // euro sign
        {SymbolFont::Symbol, 0xF2, 0x222B},      // integral
        {SymbolFont::Symbol, 0x80, 0},           // a code the font leaves empty
        {SymbolFont::Symbol, 0xFF, 0},
        {SymbolFont::Wingdings, 0x4A, 0x263A},   // smiling face
        {SymbolFont::Wingdings, 0xFC, 0x2714},   // check mark
        {SymbolFont::Wingdings, 0x9F, 0x2022},   // bullet
        {SymbolFont::Wingdings, 0x21, 0x1F589},  // pencil, added for this font
        {SymbolFont::Wingdings, 0x7F, 0},
        {SymbolFont::Wingdings2, 0x50, 0x1F5F8}, // light check mark
        {SymbolFont::Wingdings2, 0x98, 0x2B24},  // large black circle
        {SymbolFont::Wingdings3, 0x70, 0x25B2},  // black up-pointing triangle
        {SymbolFont::Wingdings3, 0xF1, 0},
        {SymbolFont::Webdings, 0x21, 0x1F577},   // spider
        {SymbolFont::Webdings, 0xFF, 0x1F54A},   // dove
        {SymbolFont::StarBats, 0x95, 0x2022},    // bullet, LibreOffice's outline default
        {SymbolFont::StarBats, 0xF095, 0x2022},
        {SymbolFont::StarBats, 0x21, 0x263A},    // smiling face
        {SymbolFont::StarBats, 0x29, 0xE001},    // one of OpenSymbol's own characters
        {SymbolFont::OpenSymbol, 0xE00C, 0xE00C}, // characters of OpenSymbol stand for themselves
        {SymbolFont::OpenSymbol, 0x25CF, 0x25CF},
        {SymbolFont::OpenSymbol, 0x41, 0x41},
        {SymbolFont::OpenSymbol, 0x09, 0},
        {SymbolFont::Wingdings, 0x0D, 0},        // control codes draw nothing
        {SymbolFont::Wingdings, 0xF009, 0},
        {SymbolFont::Wingdings, 0x263A, 0x263A}, // a Unicode character stands for itself
        {SymbolFont::Wingdings, 0xD800, 0},      // half a surrogate pair
        {SymbolFont::None, 0x61, 0x61},
    };
    for (const auto& c : cases)
        EXPECT_EQ(symbolCharacter(c.font, c.code), c.character)
            << static_cast<int>(c.font) << " " << std::hex << c.code;
}

// Every character of the tables is drawn by an installed face of the pinned
// configuration that has its glyph (Devanagari's om of Wingdings excepted:
// none of the symbol faces has that script; and six codes of StarBats whose
// private-use characters OpenSymbol lacks, where LibreOffice draws its
// missing-glyph box).
bool noFaceHas(uint32_t character)
{
    for (uint32_t missing : {0x0950u, 0xE000u, 0xE014u, 0xE015u, 0xE017u, 0xE035u, 0xE039u})
        if (character == missing)
            return true;
    return false;
}

TEST(PgSymbolFont, EveryCharacterHasAFaceWithItsGlyph)
{
    int drawn = 0;
    for (SymbolFont font : kAll)
        for (uint32_t code = 0x20; code <= 0xFF; ++code)
        {
            const uint32_t character = symbolCharacter(font, code);
            const SymbolGlyph glyph = symbolGlyph(font, code);
            if (character == 0 || noFaceHas(character))
            {
                EXPECT_FALSE(glyph.drawn()) << static_cast<int>(font) << " " << code;
                continue;
            }
            ASSERT_TRUE(glyph.drawn()) << static_cast<int>(font) << " " << code;
            if (font == SymbolFont::Symbol && code == 0xB7)
                EXPECT_EQ(0xE12Cu, glyph.character);
            else if (font == SymbolFont::Symbol && code == 0xB0)
                EXPECT_EQ(0x02DAu, glyph.character);
            else
                EXPECT_EQ(glyph.character, character);
            const FontRef face = Font::byName(glyph.face, 12);
            ASSERT_TRUE(face);
            EXPECT_EQ(face->faceName(), glyph.face);
            EXPECT_NE(FT_Get_Char_Index(face->impl().face, glyph.character), 0u) << glyph.face << " " << character;
            ++drawn;
        }
    EXPECT_GT(drawn, 1000);
    // The preferred faces come first: OpenSymbol for the Greek letters.
    EXPECT_EQ(symbolGlyph(SymbolFont::Symbol, 0x61).face, "OpenSymbol");
    EXPECT_EQ(symbolGlyph(SymbolFont::Webdings, 0x21).face, "Symbola");
    EXPECT_EQ(symbolGlyph(SymbolFont::StarBats, 0x95).face, "OpenSymbol");
    EXPECT_EQ(symbolGlyph(SymbolFont::OpenSymbol, 0xE00C).face, "OpenSymbol");
    // Symbol's bullet and degree, in either form, are drawn with the
    // OpenSymbol glyphs LibreOffice draws (its own bullet, the ring above);
    // the table keeps Unicode's characters.
    EXPECT_EQ(0x2022u, symbolCharacter(SymbolFont::Symbol, 0xB7));
    EXPECT_EQ(0x00B0u, symbolCharacter(SymbolFont::Symbol, 0xB0));
    struct Drawn
    {
        uint32_t code;
        uint32_t character;
    };
    for (const Drawn& d : {Drawn{0xB7, 0xE12C}, Drawn{0xF0B7, 0xE12C}, Drawn{0xB0, 0x02DA}, Drawn{0xF0B0, 0x02DA}})
    {
        EXPECT_EQ(d.character, symbolGlyph(SymbolFont::Symbol, d.code).character) << d.code;
        EXPECT_EQ("OpenSymbol", symbolGlyph(SymbolFont::Symbol, d.code).face) << d.code;
    }
    // A character no installed face has is not drawn.
    EXPECT_EQ(symbolFace(0x10FFFD), "");
    EXPECT_EQ(symbolFace(0), "");
}

// A session's documents may name fonts and characters without end: the
// choices remembered stay within their bounds, and a choice forgotten is
// made again the same way.
TEST(PgSymbolFont, RememberedChoicesStayBounded)
{
    const std::string face = Font::byName("Times New Roman", 12)->faceName();
    for (size_t i = 0; i <= Font::kRememberedNames; ++i)
    {
        ASSERT_TRUE(Font::byName("Zv Unknown Family " + std::to_string(i), 12));
        ASSERT_LE(Font::rememberedNames(), Font::kRememberedNames);
    }
    EXPECT_EQ(Font::byName("Times New Roman", 12)->faceName(), face);
    const std::string alpha = symbolFace(0x3B1);
    for (uint32_t c = 0x4E00; c <= 0x4E00 + kRememberedSymbolFaces; ++c)
    {
        symbolFace(c);
        ASSERT_LE(rememberedSymbolFaces(), kRememberedSymbolFaces);
    }
    EXPECT_EQ(symbolFace(0x3B1), alpha);
    const FontRef latin = Font::byName("LiberationSans", 12);
    const std::string ideograph = latin->faceNameFor(0x65E5);
    for (uint32_t c = 0x4E00; c <= 0x4E00 + Font::kRememberedFallbacks; ++c)
    {
        latin->faceNameFor(c);
        ASSERT_LE(Font::rememberedFallbacks(), Font::kRememberedFallbacks);
    }
    EXPECT_EQ(latin->faceNameFor(0x65E5), ideograph);
}

} // namespace pg_symbol_font_test
