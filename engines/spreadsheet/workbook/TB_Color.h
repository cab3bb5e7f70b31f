#pragma once
// A colour reference of fonts, fills and borders (a palette index, an RGB
// value or a theme colour with a tint) and the functions that turn one into
// an RGB value or a palette index against a workbook's palette and theme.
#include <cstdint>

namespace ORX {
namespace TB_Engine {

class CWorkbook;

class TB_Color
{
public:
    enum Kind
    {
        kIndexed = 0,
        kRgb = 1,
        kThemed = 2
    };

    class Visitor
    {
    public:
        virtual ~Visitor() {}
        virtual void visitIndexed(int index);
        virtual void visitRgb(unsigned rgb);
        virtual void visitThemed(int themeNumber, double tint);
        virtual void visitDefault() {}
    };

    // The automatic colour: indexed -1.
    TB_Color() : kind(kIndexed), value(static_cast<uint32_t>(-1)), tint(0) {}
    TB_Color(const TB_Color& other) : kind(0), value(0), tint(0) { *this = other; }
    // Copies the kind and only the fields it uses.
    TB_Color& operator=(const TB_Color& other);

    static TB_Color Indexed(int index) { return TB_Color(kIndexed, static_cast<uint32_t>(index), 0); }
    static TB_Color Rgb(unsigned rgb) { return TB_Color(kRgb, rgb, 0); }
    static TB_Color Themed(int number, double tint) { return TB_Color(kThemed, static_cast<uint32_t>(number), tint); }

    bool operator==(const TB_Color& other) const;
    bool operator!=(const TB_Color& other) const { return !(*this == other); }
    bool operator<(const TB_Color& other) const;
    void accept(Visitor& visitor) const;

    int32_t kind;
    // Indexed: the palette index (signed); RGB: 0x00BBGGRR; themed: the
    // theme colour number.
    uint32_t value;
    double tint;

private:
    TB_Color(int32_t k, uint32_t v, double t) : kind(k), value(v), tint(t) {}
};

struct HslColor
{
    HslColor() : hue(0), saturation(0), lightness(0) {}
    // From 0x00BBGGRR.
    explicit HslColor(unsigned rgb);
    // To 0x00BBGGRR, each channel truncated toward zero.
    unsigned toRgb() const;

    double hue;
    double saturation;
    double lightness;
};

// The RGB of a colour: an RGB value as it is, a palette entry for an index
// inside the palette, a tinted theme colour; anything else defaultRgb.
unsigned resolve(const TB_Color& color, const CWorkbook& workbook, unsigned defaultRgb);
// The palette index for a palette-only format: an index inside the palette,
// the nearest entry to an RGB or tinted theme colour; else defaultIndex.
int getIndex(const TB_Color& color, const CWorkbook& workbook, int defaultIndex);
// True for an indexed colour outside the palette and for unknown kinds.
bool isDefault(const TB_Color& color, const CWorkbook& workbook);

// The theme colour number tinted; 22541 when the theme has no such colour.
unsigned resolveHelper(int themeNumber, double tint, const CWorkbook& workbook);
// The lowest palette index of the smallest channel distance; 22541 for an
// empty palette.
int findClosestMatch(unsigned rgb, const CWorkbook& workbook);

} // namespace TB_Engine
} // namespace ORX
