#include "openxml/docx/BorderLine.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_ColourOf.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdShading.h"
#include "openxml/docx/KeptXml.h"

#include <cstdio>
#include <string>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;

ORX::zvstring TextOf(const char* ascii)
{
    ORX::zvstring out;
    for (; *ascii; ++ascii)
        out.push_back(static_cast<unsigned char>(*ascii));
    return out;
}

XmlName WmlName(const char* local)
{
    ORX::zvstring name = TextOf("http://schemas.openxmlformats.org/wordprocessingml/2006/main\n");
    name += TextOf(local);
    name += TextOf("\nw");
    name.push_back(0);
    return XmlName::FromParser(name.c_str());
}

bool ReadHexColour(const ORX::zvstring& text, SCEngine::SC_Color& colour)
{
    if (text.size() != 6)
        return false;
    uint32_t rgb = 0;
    for (unsigned short c : text)
    {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return false;
        rgb = rgb * 16 + static_cast<uint32_t>(d);
    }
    colour = SCEngine::SC_Color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                static_cast<uint8_t>(rgb), 255);
    return true;
}

ORX::zvstring HexColourText(const SCEngine::SC_Color& colour)
{
    // No opacity: the automatic colour.
    if (colour.Alpha() == 0)
        return TextOf("auto");
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", colour.HexValue() & 0xFFFFFFu);
    return TextOf(hex);
}

namespace {

struct NamedCode
{
    const char* name;
    int pattern;
};

const NamedCode kPatterns[] = {
    {"clear", 0},           {"solid", 1},          {"pct5", 2},           {"pct10", 3},
    {"pct20", 4},           {"pct25", 5},          {"pct30", 6},          {"pct40", 7},
    {"pct50", 8},           {"pct60", 9},          {"pct70", 10},         {"pct75", 11},
    {"pct80", 12},          {"pct90", 13},         {"horzStripe", 14},    {"vertStripe", 15},
    {"reverseDiagStripe", 16}, {"diagStripe", 17}, {"horzCross", 18},     {"diagCross", 19},
    {"thinHorzStripe", 20}, {"thinVertStripe", 21}, {"thinReverseDiagStripe", 22}, {"thinDiagStripe", 23},
    {"thinHorzCross", 24},  {"thinDiagCross", 25}, {"pct12", 37},         {"pct15", 38},
    {"pct35", 43},          {"pct37", 44},         {"pct45", 46},         {"pct55", 49},
    {"pct62", 51},          {"pct65", 52},         {"pct85", 57},         {"pct87", 58},
    {"pct95", 60},
};

// The kinds of line a w:val names, as the line style codes of a .doc
// border (the order both formats list them in); "nil" and "none" no line.
const NamedCode kLineKinds[] = {
    {"nil", 0},                    {"none", 0},                   {"single", 1},
    {"thick", 2},                  {"double", 3},                 {"hairline", 5},
    {"dotted", 6},                 {"dashed", 7},                 {"dotDash", 8},
    {"dotDotDash", 9},             {"triple", 10},                {"thinThickSmallGap", 11},
    {"thickThinSmallGap", 12},     {"thinThickThinSmallGap", 13}, {"thinThickMediumGap", 14},
    {"thickThinMediumGap", 15},    {"thinThickThinMediumGap", 16}, {"thinThickLargeGap", 17},
    {"thickThinLargeGap", 18},     {"thinThickThinLargeGap", 19}, {"wave", 20},
    {"doubleWave", 21},            {"dashSmallGap", 22},          {"dashDotStroked", 23},
    {"threeDEmboss", 24},          {"threeDEngrave", 25},         {"outset", 26},
    {"inset", 27},
};

// The line's kind: "none", or the name of the border's line style (one
// without a name, a single line).
const char* LineName(const SCEngine::SC_Border& border)
{
    if (border.GetStyle() == 0)
        return "none";
    return LineKindName(border.getVeltrixObject().borderType);
}

} // namespace

bool LineKind(const ORX::zvstring* text, int& kind)
{
    if (!text)
        return false;
    for (const NamedCode& k : kLineKinds)
        if (TextIs(*text, k.name))
        {
            kind = k.pattern;
            return true;
        }
    return false;
}

const char* LineKindName(int kind)
{
    // A hairline has no name of its own among a package's kinds of line
    // (the word is read, but LibreOffice draws no line for it): a single
    // line of its width.
    if (kind == 5)
        return "single";
    for (const NamedCode& k : kLineKinds)
        if (k.pattern == kind)
            return k.name;
    return "single";
}

namespace {

// The underline codes of a .doc run and their names.
const NamedCode kUnderlines[] = {
    {"none", 0},         {"single", 1},        {"words", 2},           {"double", 3},      {"dotted", 4},
    {"thick", 6},        {"dash", 7},          {"dotDash", 9},         {"dotDotDash", 10}, {"wave", 11},
    {"dottedHeavy", 20}, {"dashedHeavy", 23},  {"dashDotHeavy", 25},   {"dashDotDotHeavy", 26},
    {"wavyHeavy", 27},   {"dashLong", 39},     {"wavyDouble", 43},     {"dashLongHeavy", 55},
};

} // namespace

bool UnderlineKind(const ORX::zvstring* text, int& kind)
{
    if (!text)
        return false;
    for (const NamedCode& k : kUnderlines)
        if (TextIs(*text, k.name))
        {
            kind = k.pattern;
            return true;
        }
    return false;
}

const char* UnderlineKindName(int kind)
{
    for (const NamedCode& k : kUnderlines)
        if (k.pattern == kind)
            return k.name;
    return "single";
}

bool ShadingPattern(const ORX::zvstring* text, int& pattern)
{
    if (!text)
        return false;
    for (const NamedCode& p : kPatterns)
        if (TextIs(*text, p.name))
        {
            pattern = p.pattern;
            return true;
        }
    return false;
}

const char* ShadingPatternName(int pattern)
{
    for (const NamedCode& p : kPatterns)
        if (p.pattern == pattern)
            return p.name;
    return "clear";
}

void ReadBorderLine(const XmlNode& element, SCEngine::SC_Border& border)
{
    static const unsigned int val = LocalNameCode("val"), sz = LocalNameCode("sz"), color = LocalNameCode("color");
    // A kind of line without a style code is a single line.
    if (const ORX::zvstring* v = WmlAttribute(element, val))
    {
        int kind = 1;
        border.SetStyle(static_cast<SCEngine::BorderStyle_t>(LineKind(v, kind) ? kind : 1));
    }
    if (const ORX::zvstring* c = WmlAttribute(element, color))
    {
        SCEngine::SC_Color colour;
        if (ReadHexColour(*c, colour))
            border.SetColor(colour);
    }
    int64_t size = 0;
    const ORX::zvstring* s = WmlAttribute(element, sz);
    // A negative or unreadable size sets nothing.
    // The width is kept in the eighths of a point it is given in (at most
    // the 255 the engine holds): through twips an odd size lost an eighth.
    if (s && DecimalValue(*s, size) && size >= 0)
        border.SetWidthInEighths(static_cast<uint32_t>(size > 255 ? 255 : size));
}

XmlNode WriteBorderLine(const SCEngine::SC_Border& border)
{
    XmlNode node;
    node.Attributes().emplace_back(WmlName("val"), TextOf(LineName(border)));
    node.Attributes().emplace_back(WmlName("sz"), TextOf(std::to_string(border.GetWidthInEighths()).c_str()));
    // The automatic colour as "auto": one of no opacity, or the opaque black
    // the older form's automatic colour index reads as.
    ORX::Smart_ptr<SCEngine::SC_Color> colour = border.GetColor();
    const WrdBorder& w = border.getVeltrixObject();
    const bool automatic = !colour || colour->Alpha() == 0 ||
                           (w.colourIndex == eWord97Auto && (colour->HexValue() & 0xFFFFFFu) == 0);
    if (automatic)
    {
        node.Attributes().emplace_back(WmlName("color"), TextOf("auto"));
        return node;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", colour->HexValue() & 0xFFFFFFu);
    node.Attributes().emplace_back(WmlName("color"), TextOf(hex));
    return node;
}

XmlNode WriteShading(const WrdShading& s)
{
    // The older form's automatic colour reads as opaque black: as a fill it
    // means none.
    const auto colour = [](const CsColour& c, Word97ColorEnums index) {
        const bool automatic = index == eWord97Auto && c.alpha == 255 && !c.red && !c.green && !c.blue;
        return automatic ? TextOf("auto") : HexColourText(SCEngine::colorOf(c));
    };
    XmlNode node;
    node.Attributes().emplace_back(WmlName("val"), TextOf(ShadingPatternName(s.pattern)));
    node.Attributes().emplace_back(WmlName("color"), colour(s.foregroundColour, s.foregroundColourIndex));
    node.Attributes().emplace_back(WmlName("fill"), colour(s.backgroundColour, s.backgroundColourIndex));
    return node;
}

} } // namespace ORX::ZavOFilter
