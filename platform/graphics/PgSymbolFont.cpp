#include "platform/graphics/PgSymbolFont.h"

#include <cctype>
#include <map>
#include <mutex>

#include "platform/graphics/PgFontImpl.h"

namespace pg {

namespace symbolfonts {
// One row per symbol font (in the order of SymbolFont after None), one entry
// per code from 0x20 to 0xFF: generated from symbolfonts/*.txt.
extern const uint32_t kCharacters[6][224];
} // namespace symbolfonts

namespace {

struct SymbolFontName
{
    const char* squeezed; // lower case, without spaces
    SymbolFont font;
};

const SymbolFontName kSymbolFontNames[] = {
    {"symbol", SymbolFont::Symbol},         {"symbolmt", SymbolFont::Symbol},
    {"wingdings", SymbolFont::Wingdings},   {"wingdings2", SymbolFont::Wingdings2},
    {"wingdings3", SymbolFont::Wingdings3}, {"webdings", SymbolFont::Webdings},
    {"starbats", SymbolFont::StarBats},     {"opensymbol", SymbolFont::OpenSymbol},
    {"starsymbol", SymbolFont::OpenSymbol},
};

// The faces tried first for a symbol's glyph: OpenSymbol holds most of the
// symbols office documents use, DejaVu Sans the letters and arrows, Symbola
// the pictographs Unicode added for Wingdings and Webdings.
const char* const kSymbolFamilies[] = {"OpenSymbol", "DejaVu Sans", "Symbola"};

// Symbol's codes that LibreOffice draws with another of OpenSymbol's glyphs
// than the one of the character they stand for: the bullet with
// OpenSymbol's own (a larger dot, in its private-use area), the degree with
// its ring above (small and raised, as Symbol's degree is; OpenSymbol's
// degree is a large ring at mid-height, 17/40 em wide where this is 1/4).
struct DrawnAs
{
    uint32_t code;
    uint32_t character;
};
const DrawnAs kSymbolDrawnAs[] = {{0xB7, 0xE12C}, {0xB0, 0x02DA}};

SymbolFont symbolFontOfSqueezed(const std::string& squeezed)
{
    for (const SymbolFontName& n : kSymbolFontNames)
        if (squeezed == n.squeezed)
            return n.font;
    return SymbolFont::None;
}

} // namespace

SymbolFont symbolFontOf(const std::string& family)
{
    std::string squeezed;
    for (char c : family)
    {
        if (c == ' ')
            continue;
        if (squeezed.size() >= 16)
            return SymbolFont::None;
        squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return symbolFontOfSqueezed(squeezed);
}

SymbolFont symbolFontOf(const uint16_t* family, size_t count)
{
    std::string squeezed;
    for (size_t i = 0; family && i < count && family[i] != 0; ++i)
    {
        if (family[i] == ' ')
            continue;
        if (family[i] >= 0x80 || squeezed.size() >= 16)
            return SymbolFont::None;
        squeezed += static_cast<char>(std::tolower(family[i]));
    }
    return symbolFontOfSqueezed(squeezed);
}

uint32_t symbolCharacter(SymbolFont font, uint32_t code)
{
    if (font == SymbolFont::None)
        return code;
    if (font == SymbolFont::OpenSymbol)
        return code < 0x20 || code == 0x7F || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) ? 0 : code;
    if (code >= 0xF000 && code <= 0xF0FF)
        code -= 0xF000;
    if (code < 0x20 || code == 0x7F || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return 0;
    if (code > 0xFF)
        return code;
    return symbolfonts::kCharacters[static_cast<int>(font) - 1][code - 0x20];
}

namespace {

std::mutex& knownLock()
{
    static std::mutex lock;
    return lock;
}

std::map<uint32_t, std::string>& knownFaces()
{
    static std::map<uint32_t, std::string> known;
    return known;
}

} // namespace

std::string symbolFace(uint32_t character)
{
    {
        std::lock_guard<std::mutex> guard(knownLock());
        auto it = knownFaces().find(character);
        if (it != knownFaces().end())
            return it->second;
    }
    std::string face = faceWithCharacter(character, kSymbolFamilies, sizeof kSymbolFamilies / sizeof *kSymbolFamilies);
    std::lock_guard<std::mutex> guard(knownLock());
    if (knownFaces().size() >= kRememberedSymbolFaces)
        knownFaces().clear();
    knownFaces().emplace(character, face);
    return face;
}

size_t rememberedSymbolFaces()
{
    std::lock_guard<std::mutex> guard(knownLock());
    return knownFaces().size();
}

const char* symbolMetricsFace()
{
    return kSymbolFamilies[0];
}

SymbolGlyph symbolGlyph(SymbolFont font, uint32_t code)
{
    SymbolGlyph glyph;
    // Drawn as LibreOffice draws them, where a face has that glyph.
    if (font == SymbolFont::Symbol)
        for (const DrawnAs& drawn : kSymbolDrawnAs)
            if (code == drawn.code || code == 0xF000 + drawn.code)
            {
                glyph.face = symbolFace(drawn.character);
                if (!glyph.face.empty())
                {
                    glyph.character = drawn.character;
                    return glyph;
                }
            }
    glyph.character = symbolCharacter(font, code);
    if (glyph.character != 0)
        glyph.face = symbolFace(glyph.character);
    if (glyph.face.empty())
        glyph.character = 0;
    return glyph;
}

} // namespace pg
