/*
 * Translates between the sixteen-colour palette indexes of Word 97 and four-byte colours. One
 * direction hands the index to the Word format code; the other searches a fixed table by red,
 * green and blue.
 */
#include "engines/wordprocessing/model/SC_ColorMap.h"

#include "formats/word/WrdProperty.h"
#include "foundation/geometry/CsColour.h"

namespace ORX {
namespace SCEngine {

SC_Color SC_ColorMap::ConvertWord97ToColor(wrd97Colors_t index)
{
    CsColour colour;
    // Indexes above 16 are folded into 255, so 17 converts just as 255 does.
    WrdProperty::convertWord97ColorEnumToColor(
        static_cast<Word97ColorEnums>(index > 16 ? 255u : index), colour);
    return SC_Color(static_cast<uint8_t>(colour.red), static_cast<uint8_t>(colour.green),
                    static_cast<uint8_t>(colour.blue), static_cast<uint8_t>(colour.alpha));
}

wrd97Colors_t SC_ColorMap::ConvertColorToWord97(const SC_Color& color)
{
    // The dark cyan, magenta and yellow are matched in both their 128 and
    // their 139 forms.
    static const struct
    {
        uint32_t rgb;
        wrd97Colors_t index;
    } kColours[] = {
        {0x000000, 1},  {0x0000FF, 2},  {0x00FFFF, 3},  {0x00FF00, 4},  {0xFF00FF, 5},  {0xFF0000, 6},
        {0xFFFF00, 7},  {0xFFFFFF, 8},  {0x000080, 9},  {0x008080, 10}, {0x008B8B, 10}, {0x008000, 11},
        {0x800080, 12}, {0x8B008B, 12}, {0x800000, 13}, {0x808000, 14}, {0x8B8B00, 14}, {0x808080, 15},
        {0xC0C0C0, 16},
    };
    // HexValue() puts red highest, so 0x0000FF is blue. Alpha is ignored: transparent black also
    // gives 1, and 0 is never returned.
    const uint32_t rgb = color.HexValue();
    for (const auto& entry : kColours)
        if (entry.rgb == rgb)
            return entry.index;
    return 255;
}

} // namespace SCEngine
} // namespace ORX
