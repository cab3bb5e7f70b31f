#pragma once
// Inside the layer only: the font's FreeType, HarfBuzz and cairo objects.
#include <cairo.h>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics/PgFont.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace pg {

struct Font::Impl
{
    ~Impl();
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    cairo_font_face_t* cairo = nullptr;
    // The shaping face is the Impl's own (cairo draws with another).
    bool ownsFace = false;
    std::string file;

    cairo_font_face_t* cairoFace() const { return cairo; }

    // A piece of a text set with one face: this one, or for characters it
    // lacks the face fontconfig falls back to for them.
    struct Run
    {
        size_t begin = 0, end = 0;
        const Impl* face = nullptr;
    };
    // The text's runs in text order, covering it whole. One run of this
    // face when it has every character (or no installed face has the ones
    // it lacks); marks, joiners and other characters that belong to the
    // character before them stay in its run.
    void runs(const uint16_t* text, size_t count, std::vector<Run>& out) const;
    // Glyphs of a text drawn with one face: the glyphs from the end of the
    // previous entry (or the first) up to end.
    struct GlyphFace
    {
        size_t end = 0;
        cairo_font_face_t* face = nullptr;
    };

    // Shaped glyphs of the text at the size, the first on the baseline at
    // (x, y), advancing in +x. False when shaping fails. Kerning: whether
    // pair kerning applies. unitOffsets (one per unit of the text), when
    // given, places each unit's first glyph that far from x instead of
    // where the advances before it end. faces, when given, tells which face
    // draws which glyphs (the glyph indexes are that face's).
    bool glyphs(double size, const uint16_t* text, size_t count, double x, double y,
                std::vector<cairo_glyph_t>& out, std::vector<double>* unitAdvances = nullptr,
                bool kerning = true, const double* unitOffsets = nullptr,
                std::vector<GlyphFace>* faces = nullptr) const;
    // The text's width at the size (the sum of unitAdvances, each unit's
    // glyphs' advances; filled when given). 0 when shaping fails.
    double advances(double size, const uint16_t* text, size_t count, std::vector<double>* unitAdvances,
                    bool kerning = true) const;
    // Shaping for pieces of the text (see Font::Shaping).
    void shaping(double size, const uint16_t* text, size_t count, Font::Shaping& out, bool kerning = true) const;

    // Whether the face has a glyph for the character.
    bool hasCharacter(uint32_t character) const;
    // The face this one falls back to for a character it lacks, opened on
    // first use and kept with this one; null when no other installed face
    // has it.
    const Impl* fallbackFor(uint32_t character) const;

private:
    mutable std::mutex m_fallbackLock;
    mutable std::vector<std::pair<std::string, std::unique_ptr<Impl>>> m_fallbacks;
    // The answer of fallbackFor for each character asked (null: none),
    // so that setting a text asks the shared choice once per character;
    // forgotten past kRememberedFallbacks characters as that choice is.
    mutable std::unordered_map<uint32_t, const Impl*> m_chosen;
};

// A new Impl of the font file's face, sharing the faces already open for
// the file; null when the file cannot be opened.
Font::Impl* openFace(const std::string& file);

// The PostScript name of an installed face that has a glyph for the
// character: of the first of the families given that has one, else of any
// installed face (the first by name); empty when none has it.
std::string faceWithCharacter(uint32_t character, const char* const* families, size_t familyCount);

} // namespace pg
