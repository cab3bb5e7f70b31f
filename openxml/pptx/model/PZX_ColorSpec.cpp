#include "openxml/pptx/model/PZX_ColorSpec.h"

#include <cstring>

namespace ORX {
namespace PZX_Engine {

namespace {

struct NamedRgb
{
    const char* name;
    uint32_t rgb;
};

const NamedRgb presetColors[141] = {
    {"aliceBlue", 0xF0F8FF}, {"antiqueWhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedAlmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueViolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlyWood", 0xDEB887}, {"cadetBlue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerBlue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"dkBlue", 0x00008B}, {"dkCyan", 0x008B8B}, {"dkGoldenrod", 0xB8860B},
    {"dkGray", 0xA9A9A9}, {"dkGreen", 0x006400}, {"dkKhaki", 0xBDB76B}, {"dkMagenta", 0x8B008B},
    {"dkOliveGreen", 0x556B2F}, {"dkOrange", 0xFF8C00}, {"dkOrchid", 0x9932CC}, {"dkRed", 0x8B0000},
    {"dkSalmon", 0xE9967A}, {"dkSeaGreen", 0x8FBC8B}, {"dkSlateBlue", 0x483D8B}, {"dkSlateGray", 0x2F4F4F},
    {"dkTurquoise", 0x00CED1}, {"dkViolet", 0x9400D3}, {"deepPink", 0xFF1493}, {"deepSkyBlue", 0x00BFFF},
    {"dimGray", 0x696969}, {"dodgerBlue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralWhite", 0xFFFAF0},
    {"forestGreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostWhite", 0xF8F8FF},
    {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenYellow", 0xADFF2F}, {"honeydew", 0xF0FFF0}, {"hotPink", 0xFF69B4}, {"indianRed", 0xCD5C5C},
    {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA},
    {"lavenderBlush", 0xFFF0F5}, {"lawnGreen", 0x7CFC00}, {"lemonChiffon", 0xFFFACD}, {"ltBlue", 0xADD8E6},
    {"ltCoral", 0xF08080}, {"ltCyan", 0xE0FFFF}, {"ltGoldenrodYellow", 0xFAFAD2}, {"ltGray", 0xD3D3D3},
    {"ltGreen", 0x90EE90}, {"ltPink", 0xFFB6C1}, {"ltSalmon", 0xFFA07A}, {"ltSeaGreen", 0x20B2AA},
    {"ltSkyBlue", 0x87CEFA}, {"ltSlateGray", 0x778899}, {"ltSteelBlue", 0xB0C4DE}, {"ltYellow", 0xFFFFE0},
    {"lime", 0x00FF00}, {"limeGreen", 0x32CD32}, {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"medAquamarine", 0x66CDAA}, {"medBlue", 0x0000CD}, {"medOrchid", 0xBA55D3},
    {"medPurple", 0x9370DB}, {"medSeaGreen", 0x3CB371}, {"medSlateBlue", 0x7B68EE}, {"medSpringGreen", 0x00FA9A},
    {"medTurquoise", 0x48D1CC}, {"medVioletRed", 0xC71585}, {"midnightBlue", 0x191970}, {"mintCream", 0xF5FFFA},
    {"mistyRose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajoWhite", 0xFFDEAD}, {"navy", 0x000080},
    {"oldLace", 0xFDF5E6}, {"olive", 0x808000}, {"oliveDrab", 0x6B8E23}, {"orange", 0xFFA500},
    {"orangeRed", 0xFF4500}, {"orchid", 0xDA70D6}, {"paleGoldenrod", 0xEEE8AA}, {"paleGreen", 0x98FB98},
    {"paleTurquoise", 0xAFEEEE}, {"paleVioletRed", 0xDB7093}, {"papayaWhip", 0xFFEFD5}, {"peachPuff", 0xFFDAB9},
    {"peru", 0xCD853F}, {"pink", 0xFFC0CB}, {"plum", 0xDDA0DD}, {"powderBlue", 0xB0E0E6},
    {"purple", 0x800080}, {"red", 0xFF0000}, {"rosyBrown", 0xBC8F8F}, {"royalBlue", 0x4169E1},
    {"saddleBrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandyBrown", 0xF4A460}, {"seaGreen", 0x2E8B57},
    {"seaShell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"silver", 0xC0C0C0}, {"skyBlue", 0x87CEEB},
    {"slateBlue", 0x6A5ACD}, {"slateGray", 0x708090}, {"snow", 0xFFFAFA}, {"springGreen", 0x00FF7F},
    {"steelBlue", 0x4682B4}, {"tan", 0xD2B48C}, {"teal", 0x008080}, {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347}, {"transparent", 0}, {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3}, {"white", 0xFFFFFF}, {"whiteSmoke", 0xF5F5F5}, {"yellow", 0xFFFF00},
    {"yellowGreen", 0x9ACD32}
};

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

const char* const schemeColorNames[17] = {"lt1", "lt2", "dk1", "dk2", "accent1", "accent2", "accent3", "accent4",
                                          "accent5", "accent6", "phClr", "bg1", "bg2", "folHlink", "hlink", "tx1",
                                          "tx2"};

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

PZX_ColorTransformList& PZX_ColorTransformList::operator=(const PZX_ColorTransformList& other)
{
    if (this == &other)
        return *this;
    PZX_ColorTransformCollection copy;
    for (unsigned i = 0; i < other.m_list.GetCount(); ++i)
        copy.Append(other.m_list.Get(i).CloneSp());
    m_list.GetContainer().swap(copy.GetContainer());
    return *this;
}

int PZX_SystemColor::FromName(const char* name) { return FindName(systemColors, Count, name); }
const char* PZX_SystemColor::Name(SystemColorVal val) { return unsigned(val) < unsigned(Count) ? systemColors[val].name : ""; }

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
uint32_t PZX_PresetColor::Rgb(PresetColorVal val) { return unsigned(val) < unsigned(Count) ? presetColors[val].rgb : 0; }

uint32_t PZX_SystemColor::Rgb(SystemColorVal val)
{
    return unsigned(val) < unsigned(Count) ? systemColors[val].rgb : 0xD4D0C8;
}

} // namespace PZX_Engine
} // namespace ORX
