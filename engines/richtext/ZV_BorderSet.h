#pragma once
#include <cstdint>

#include "engines/richtext/ZV_Color.h"

namespace ORX {
namespace RTEngine {

// One border line: width in twips, style (0 no line, otherwise the Word line
// style: 1 single, 3 double, 6 dotted, ...; 253 draws no line either) and
// colour.
struct ZV_Border
{
    ZV_Border() : width(0), style(0), space(0) {}
    ZV_Border(int32_t w, int32_t s, const ZV_Color& c) : width(w), style(s), color(c), space(0) {}
    bool operator==(const ZV_Border& other) const
    {
        return width == other.width && style == other.style && color == other.color && space == other.space;
    }
    bool operator!=(const ZV_Border& other) const { return !(*this == other); }
    // Whether a line is drawn.
    bool drawn() const { return style != 0 && style != 253; }
    // The parallel lines drawn: two of a double border, three of a triple,
    // a line's width apart; one of every other style.
    int lines() const { return style == 3 ? 2 : style == 10 ? 3 : 1; }
    // The style a Word line style is drawn as, as LibreOffice draws it: a
    // thin-thick-thin line as the thick-thin one of its gap, a double wave
    // and a stroked dash-dot as a double line (paragraphs boxed in two
    // styles drawn alike share one box).
    static int32_t drawnStyle(int32_t word)
    {
        switch (word)
        {
        case 13:
        case 16:
        case 19:
            return word - 1;
        case 21:
        case 23:
            return 3;
        default:
            return word;
        }
    }

    // One band of the line across its edge.
    struct Part
    {
        enum Kind
        {
            kLine,
            kGap,
            kLighter, // the line's colour lightened (a 3-D line's lit side)
            kDarker   // and darkened (its shaded side)
        };
        int32_t width; // twips
        Kind kind;
    };
    // The bands of a style of more than one line or shade, outermost (away
    // from what the border encloses) first, as LibreOffice draws each: the
    // double and triple lines, the thin-thick pairs of small, medium and large gap, the 3-D emboss and engrave (twice the width,
    // lit and shaded quarters around the line), outset and inset (a thin
    // and a thinner line a width apart). Their count; 0 for the other
    // styles.
    static const int kMaxParts = 5;
    int parts(Part out[kMaxParts]) const
    {
        const int32_t w = width, half = width / 2;
        if (lines() > 1)
        {
            // Lines and gaps of one width.
            for (int k = 0; k < 2 * lines() - 1; ++k)
                out[k] = {w, k % 2 ? Part::kGap : Part::kLine};
            return 2 * lines() - 1;
        }
        auto set = [out](int32_t a, Part::Kind ka, int32_t b, Part::Kind kb, int32_t c, Part::Kind kc) {
            out[0] = {a, ka};
            out[1] = {b, kb};
            out[2] = {c, kc};
            return 3;
        };
        switch (style)
        {
        case 11: // thin-thick, small gap: the thin line inside
            return set(w, Part::kLine, 15, Part::kGap, 15, Part::kLine);
        case 12: // thick-thin, small gap
            return set(15, Part::kLine, 15, Part::kGap, w, Part::kLine);
        case 14: // thin-thick, medium gap
            return set(w, Part::kLine, half, Part::kGap, half, Part::kLine);
        case 15: // thick-thin, medium gap
            return set(half, Part::kLine, half, Part::kGap, w, Part::kLine);
        case 17: // thin-thick, large gap
            return set(30, Part::kLine, w, Part::kGap, 15, Part::kLine);
        case 18: // thick-thin, large gap
            return set(15, Part::kLine, w, Part::kGap, 30, Part::kLine);
        case 24: // 3-D emboss
            return set(half, Part::kLighter, w, Part::kLine, half, Part::kDarker);
        case 25: // 3-D engrave
            return set(half, Part::kDarker, w, Part::kLine, half, Part::kLighter);
        case 26: // outset
            return set(15, Part::kLine, w, Part::kGap, 30, Part::kLine);
        case 27: // inset
            return set(30, Part::kLine, w, Part::kGap, 15, Part::kLine);
        default:
            return 0;
        }
    }

    // The room the lines and the gaps between them take across the edge
    // (a thick line's twice its width, as LibreOffice draws it).
    int32_t thickness() const
    {
        Part p[kMaxParts];
        const int n = parts(p);
        int32_t sum = 0;
        for (int k = 0; k < n; ++k)
            sum += p[k].width;
        return n > 0 ? sum : style == 2 ? 2 * width : width;
    }

    int32_t width;
    int32_t style;
    ZV_Color color;
    // Paragraph borders: the distance from the text, in twips.
    int32_t space;
};

class ZV_iBorderSet
{
public:
    virtual ZV_Border GetBorder_Top() const = 0;
    virtual ZV_Border GetBorder_Right() const = 0;
    virtual ZV_Border GetBorder_Bottom() const = 0;
    virtual ZV_Border GetBorder_Left() const = 0;

protected:
    ~ZV_iBorderSet() {}
};

// The four borders of a paragraph, cell, row or picture.
class ZV_BorderSet : public ZV_iBorderSet
{
public:
    ZV_Border GetBorder_Top() const override { return top; }
    ZV_Border GetBorder_Right() const override { return right; }
    ZV_Border GetBorder_Bottom() const override { return bottom; }
    ZV_Border GetBorder_Left() const override { return left; }

    ZV_Border top;
    ZV_Border right;
    ZV_Border bottom;
    ZV_Border left;

    bool operator==(const ZV_BorderSet& other) const
    {
        return top == other.top && right == other.right && bottom == other.bottom && left == other.left;
    }
    bool any() const { return top.drawn() || right.drawn() || bottom.drawn() || left.drawn(); }
};

} // namespace RTEngine
} // namespace ORX
