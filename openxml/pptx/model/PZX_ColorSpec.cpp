/*
 * Keeps the name tables of the system, scheme and preset colours and the deep copy of a transform
 * list. A colour's position in its table is also its enum value: FromName returns the position and
 * Name and Rgb index by it, so tables and enums have to change together. Lookups by value check
 * the range against the class's Count, which must not exceed the table's length.
 */
#include "openxml/pptx/model/PZX_ColorSpec.h"

#include <cstring>

namespace ORX {
namespace PZX_Engine {

namespace {

// One table row; the colour is packed as 0xRRGGBB, so red is 0xFF0000.
struct NamedRgb
{
    const char* name;
    uint32_t rgb;
};

// The order is that of PresetColorVal, not alphabetical, and must not be sorted: paleGreen is 0
// and transparent is 11. Some colours occur under two names, such as cyan and aqua, so a name
// can't be found back from its RGB value.
const NamedRgb presetColors[141] = {
    {"paleGreen", 0x98FB98}, {"indigo", 0x4B0082}, {"gold", 0xFFD700}, {"dkGoldenrod", 0xB8860B},
    {"firebrick", 0xB22222}, {"yellow", 0xFFFF00}, {"midnightBlue", 0x191970}, {"dkOliveGreen", 0x556B2F},
    {"ltGreen", 0x90EE90}, {"dodgerBlue", 0x1E90FF}, {"medVioletRed", 0xC71585}, {"transparent", 0},
    {"chartreuse", 0x7FFF00}, {"forestGreen", 0x228B22}, {"black", 0x000000}, {"oldLace", 0xFDF5E6},
    {"crimson", 0xDC143C}, {"dkSlateBlue", 0x483D8B}, {"antiqueWhite", 0xFAEBD7}, {"brown", 0xA52A2A},
    {"turquoise", 0x40E0D0}, {"cornflowerBlue", 0x6495ED}, {"cadetBlue", 0x5F9EA0}, {"dimGray", 0x696969},
    {"limeGreen", 0x32CD32}, {"dkViolet", 0x9400D3}, {"cyan", 0x00FFFF}, {"silver", 0xC0C0C0},
    {"gray", 0x808080}, {"goldenrod", 0xDAA520}, {"greenYellow", 0xADFF2F}, {"orange", 0xFFA500},
    {"lemonChiffon", 0xFFFACD}, {"sandyBrown", 0xF4A460}, {"aliceBlue", 0xF0F8FF}, {"medOrchid", 0xBA55D3},
    {"dkSeaGreen", 0x8FBC8B}, {"dkGray", 0xA9A9A9}, {"slateGray", 0x708090}, {"burlyWood", 0xDEB887},
    {"saddleBrown", 0x8B4513}, {"lavender", 0xE6E6FA}, {"papayaWhip", 0xFFEFD5}, {"thistle", 0xD8BFD8},
    {"blueViolet", 0x8A2BE2}, {"dkCyan", 0x008B8B}, {"medAquamarine", 0x66CDAA}, {"orchid", 0xDA70D6},
    {"blue", 0x0000FF}, {"honeydew", 0xF0FFF0}, {"purple", 0x800080}, {"mistyRose", 0xFFE4E1},
    {"ltSalmon", 0xFFA07A}, {"cornsilk", 0xFFF8DC}, {"red", 0xFF0000}, {"bisque", 0xFFE4C4},
    {"whiteSmoke", 0xF5F5F5}, {"ghostWhite", 0xF8F8FF}, {"khaki", 0xF0E68C}, {"wheat", 0xF5DEB3},
    {"teal", 0x008080}, {"floralWhite", 0xFFFAF0}, {"salmon", 0xFA8072}, {"dkSalmon", 0xE9967A},
    {"deepPink", 0xFF1493}, {"ltSeaGreen", 0x20B2AA}, {"gainsboro", 0xDCDCDC}, {"medTurquoise", 0x48D1CC},
    {"coral", 0xFF7F50}, {"indianRed", 0xCD5C5C}, {"aqua", 0x00FFFF}, {"medPurple", 0x9370DB},
    {"azure", 0xF0FFFF}, {"navajoWhite", 0xFFDEAD}, {"deepSkyBlue", 0x00BFFF}, {"sienna", 0xA0522D},
    {"ltBlue", 0xADD8E6}, {"lime", 0x00FF00}, {"dkMagenta", 0x8B008B}, {"ltGoldenrodYellow", 0xFAFAD2},
    {"dkTurquoise", 0x00CED1}, {"dkOrchid", 0x9932CC}, {"fuchsia", 0xFF00FF}, {"ltSlateGray", 0x778899},
    {"slateBlue", 0x6A5ACD}, {"dkRed", 0x8B0000}, {"dkGreen", 0x006400}, {"peru", 0xCD853F},
    {"medSeaGreen", 0x3CB371}, {"ltCoral", 0xF08080}, {"orangeRed", 0xFF4500}, {"mintCream", 0xF5FFFA},
    {"ivory", 0xFFFFF0}, {"dkKhaki", 0xBDB76B}, {"hotPink", 0xFF69B4}, {"powderBlue", 0xB0E0E6},
    {"ltCyan", 0xE0FFFF}, {"chocolate", 0xD2691E}, {"aquamarine", 0x7FFFD4}, {"springGreen", 0x00FF7F},
    {"olive", 0x808000}, {"white", 0xFFFFFF}, {"ltSkyBlue", 0x87CEFA}, {"paleVioletRed", 0xDB7093},
    {"moccasin", 0xFFE4B5}, {"ltSteelBlue", 0xB0C4DE}, {"oliveDrab", 0x6B8E23}, {"lawnGreen", 0x7CFC00},
    {"steelBlue", 0x4682B4}, {"yellowGreen", 0x9ACD32}, {"ltGray", 0xD3D3D3}, {"plum", 0xDDA0DD},
    {"rosyBrown", 0xBC8F8F}, {"dkBlue", 0x00008B}, {"violet", 0xEE82EE}, {"maroon", 0x800000},
    {"ltYellow", 0xFFFFE0}, {"navy", 0x000080}, {"magenta", 0xFF00FF}, {"peachPuff", 0xFFDAB9},
    {"tan", 0xD2B48C}, {"paleTurquoise", 0xAFEEEE}, {"paleGoldenrod", 0xEEE8AA}, {"pink", 0xFFC0CB},
    {"dkSlateGray", 0x2F4F4F}, {"snow", 0xFFFAFA}, {"medSlateBlue", 0x7B68EE}, {"seaShell", 0xFFF5EE},
    {"medSpringGreen", 0x00FA9A}, {"beige", 0xF5F5DC}, {"skyBlue", 0x87CEEB}, {"lavenderBlush", 0xFFF0F5},
    {"seaGreen", 0x2E8B57}, {"royalBlue", 0x4169E1}, {"blanchedAlmond", 0xFFEBCD}, {"ltPink", 0xFFB6C1},
    {"medBlue", 0x0000CD}, {"tomato", 0xFF6347}, {"dkOrange", 0xFF8C00}, {"linen", 0xFAF0E6},
    {"green", 0x008000}
};

// Rows follow SystemColorVal: windowText is row 3, so FromName gives 3 for it and Rgb of 3 gives
// 0x000000.
const NamedRgb systemColors[30] = {
    {"activeCaption", 0x0A246A}, {"3dDkShadow", 0xD4D0C8}, {"appWorkspace", 0x808080}, {"windowText", 0x000000},
    {"gradientActiveCaption", 0xD4D0C8}, {"highlightText", 0x0A246A}, {"inactiveCaption", 0x808080}, {"3dLight", 0xD4D0C8},
    {"infoBk", 0xFFFFE1}, {"menu", 0xD4D0C8}, {"window", 0xFFFFE1}, {"grayText", 0xD4D0C8},
    {"btnText", 0x000000}, {"inactiveCaptionText", 0xD4D0C8}, {"captionText", 0xFFFFE1}, {"btnHighlight", 0xD4D0C8},
    {"background", 0x3A6EA5}, {"inactiveBorder", 0xD4D0C8}, {"windowFrame", 0xD4D0C8}, {"btnFace", 0xD4D0C8},
    {"activeBorder", 0xD4D0C8}, {"infoText", 0x000000}, {"scrollBar", 0xC0C0C0}, {"hotLight", 0xD4D0C8},
    {"menuText", 0x000000}, {"highlight", 0x0A246A}, {"menuHighlight", 0xD4D0C8}, {"gradientInactiveCaption", 0xD4D0C8},
    {"btnShadow", 0xD4D0C8}, {"menuBar", 0xD4D0C8}
};

// Names only, in the order of SchemeColorVal. There is no RGB value because a scheme colour
// depends on the theme.
const char* const schemeColorNames[17] = {"lt1", "lt2", "dk1", "dk2", "accent1", "accent2", "accent3", "accent4",
                                          "accent5", "accent6", "phClr", "bg1", "bg2", "folHlink", "hlink", "tx1",
                                          "tx2"};

// Exact, case-sensitive search from the front; -1 when the name is not there. The name must not be
// null, as strcmp reads it.
int FindName(const NamedRgb* table, int count, const char* name)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(table[i].name, name) == 0)
            return i;
    return -1;
}

} // namespace

PZX_ColorTransformList::PZX_ColorTransformList(const PZX_ColorTransformList& other) : PZX_Base()
{
    *this = other;
}

// Clones each transform, so the two lists share none and changing one leaves the other alone.
PZX_ColorTransformList& PZX_ColorTransformList::operator=(const PZX_ColorTransformList& other)
{
    if (this == &other)
        return *this;
    // The clones are gathered in a local list first; if one of them throws, this list still has
    // its old content.
    PZX_ColorTransformCollection copy;
    for (unsigned i = 0; i < other.m_list.GetCount(); ++i)
        copy.Append(other.m_list.Get(i).CloneSp());
    // The swap hands the old transforms to the local list, which frees its hold on them on return.
    m_list.GetContainer().swap(copy.GetContainer());
    return *this;
}

// Gives -1 for an unknown name, to be tested before it is used as an enum value.
int PZX_SystemColor::FromName(const char* name) { return FindName(systemColors, Count, name); }
// The unsigned comparison catches negative values too: -1 becomes 4294967295 and fails the test.
// The result is then an empty string, never null.
const char* PZX_SystemColor::Name(SystemColorVal val) { return unsigned(val) < unsigned(Count) ? systemColors[val].name : ""; }

// Has its own loop because the scheme table holds bare strings, not NamedRgb rows; the result
// follows the same rule, -1 for no match.
int PZX_SchemeColor::FromName(const char* name)
{
    for (int i = 0; i < Count; ++i)
        if (std::strcmp(schemeColorNames[i], name) == 0)
            return i;
    return -1;
}
const char* PZX_SchemeColor::Name(SchemeColorVal val) { return unsigned(val) < unsigned(Count) ? schemeColorNames[val] : ""; }

int PZX_PresetColor::FromName(const char* name) { return FindName(presetColors, Count, name); }
const char* PZX_PresetColor::Name(PresetColorVal val) { return unsigned(val) < unsigned(Count) ? presetColors[val].name : ""; }
// A value out of range gives 0, which is also the value of black and transparent, so the result
// alone does not show a bad value.
uint32_t PZX_PresetColor::Rgb(PresetColorVal val) { return unsigned(val) < unsigned(Count) ? presetColors[val].rgb : 0; }

uint32_t PZX_SystemColor::Rgb(SystemColorVal val)
{
    // A value out of range gets 0xD4D0C8, the colour that many rows of the table share, rather
    // than the 0 used for presets.
    return unsigned(val) < unsigned(Count) ? systemColors[val].rgb : 0xD4D0C8;
}

} // namespace PZX_Engine
} // namespace ORX
