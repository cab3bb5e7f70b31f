#pragma once
// Inside the layer only: the font's FreeType, HarfBuzz and cairo objects.
#include <cairo.h>
#include <string>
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
    // Shaped glyphs of the text at the size, the first on the baseline at
    // (x, y), advancing in +x. False when shaping fails. Kerning: whether
    // pair kerning applies. unitOffsets (one per unit of the text), when
    // given, places each unit's first glyph that far from x instead of
    // where the advances before it end.
    bool glyphs(double size, const uint16_t* text, size_t count, double x, double y,
                std::vector<cairo_glyph_t>& out, std::vector<double>* unitAdvances = nullptr,
                bool kerning = true, const double* unitOffsets = nullptr) const;
    // The text's width at the size (the sum of unitAdvances, each unit's
    // glyphs' advances; filled when given). 0 when shaping fails.
    double advances(double size, const uint16_t* text, size_t count, std::vector<double>* unitAdvances,
                    bool kerning = true) const;
    // Shaping for pieces of the text (see Font::Shaping).
    void shaping(double size, const uint16_t* text, size_t count, Font::Shaping& out, bool kerning = true) const;
};

// The PostScript name of an installed face that has a glyph for the
// character: of the first of the families given that has one, else of any
// installed face (the first by name); empty when none has it.
std::string faceWithCharacter(uint32_t character, const char* const* families, size_t familyCount);

} // namespace pg
