/*
 * Turns a styles part's gradient element into a TCellGradient and back. Reading is tolerant: an
 * attribute that is missing or does not parse as a whole gives a default, and an element without
 * stops is refused by the result. Writing leaves out sides and angles of zero, which reading fills
 * in again, so the two directions agree on what an absent attribute means. Colours take their own
 * pair of paths, through RgbFromFile on reading and RgbToFile on writing.
 */
#include "openxml/xlsx/XlsxGradients.h"

#include "engines/spreadsheet/workbook/TCellGradient.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/xlsx/XlsxPartRoot.h"
#include "openxml/xlsx/XlsxStyles.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ORX {
namespace XlsXFilter {

using ORX::OfficeOpenXML::XmlNode;
using ORX::TB_Engine::TB_Color;
using ORX::TB_Engine::TCellGradient;

namespace {

// Namespace and local name joined by a line feed, the form PlainName is given when writing.
// Reading compares the local name alone.
const char16_t kStopName[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\nstop";
const char16_t kColorName[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\ncolor";

// A character outside ASCII becomes "?", which no number parser accepts, so such text fails as a
// whole instead of passing with the character dropped.
std::string gradientNarrow(const zvstring& text)
{
    std::string s;
    for (unsigned short c : text)
        s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return s;
}

zvstring gradientWiden(const std::string& s)
{
    return zvstring(s.begin(), s.end());
}

// The whole text as a finite number, else fallback.
double gradientNumber(const XmlNode& node, const char16_t* name, double fallback)
{
    const zvstring* text = FindAttribute(node, name);
    if (!text)
        return fallback;
    const std::string s = gradientNarrow(*text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // An empty string also leaves end at a zero byte, hence its own test. isfinite refuses "inf",
    // "nan" and overflow such as "1e999".
    return end && *end == 0 && !s.empty() && std::isfinite(v) ? v : fallback;
}

zvstring gradientNumberText(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return gradientWiden(buffer);
}

// The attributes are tried in the order rgb, theme, indexed, and one that does not parse or is out
// of range lets the next have its turn. With none left the result is the default colour, which is
// also what an auto colour reads as.
TB_Color gradientColorOf(const XmlNode& node)
{
    if (const zvstring* rgb = FindAttribute(node, u"rgb"))
    {
        const std::string s = gradientNarrow(*rgb);
        char* end = nullptr;
        const unsigned long v = std::strtoul(s.c_str(), &end, 16);
        if (!s.empty() && s.size() <= 8 && end && *end == 0)
            return TB_Color::Rgb(RgbFromFile(static_cast<uint32_t>(v)));
    }
    if (FindAttribute(node, u"theme"))
    {
        const double theme = gradientNumber(node, u"theme", 0);
        // The range is tested before the cast, because converting a double that int cannot hold is
        // undefined.
        if (theme >= 0 && theme < 64)
            return TB_Color::Themed(static_cast<int>(theme), gradientNumber(node, u"tint", 0));
    }
    if (FindAttribute(node, u"indexed"))
    {
        // Text that is no number gives 64, which passes the test below and becomes Indexed(64).
        const double index = gradientNumber(node, u"indexed", 64);
        if (index >= 0 && index <= 0xFFFF)
            return TB_Color::Indexed(static_cast<int>(index));
    }
    return TB_Color();
}

} // namespace

// The gradient is reset first and filled even when the result is false, so a caller must go by the
// result and not by the contents.
bool GradientOfElement(const XmlNode& element, TCellGradient& gradient)
{
    gradient = TCellGradient();
    const zvstring* type = FindAttribute(element, u"type");
    gradient.kind = type && gradientNarrow(*type) == "path" ? TCellGradient::EPath : TCellGradient::ELinear;
    gradient.degree = gradientNumber(element, u"degree", 0);
    gradient.left = gradientNumber(element, u"left", 0);
    gradient.right = gradientNumber(element, u"right", 0);
    gradient.top = gradientNumber(element, u"top", 0);
    gradient.bottom = gradientNumber(element, u"bottom", 0);
    const unsigned stopCode = XlsxLocalCode(u"stop"), colorCode = XlsxLocalCode(u"color");
    for (const XmlNode::Child& c : element.Children())
    {
        if (c.first.GetLocalName() != stopCode)
            continue;
        TCellGradient::Stop stop;
        stop.position = gradientNumber(c.second, u"position", 0);
        for (const XmlNode::Child& k : c.second.Children())
            if (k.first.GetLocalName() == colorCode)
                stop.color = gradientColorOf(k.second);
        gradient.stops.push_back(stop);
    }
    return !gradient.stops.empty();
}

XmlNode ElementOfGradient(const TCellGradient& gradient)
{
    XmlNode element;
    if (gradient.kind == TCellGradient::EPath)
    {
        SetAttribute(element, u"type", gradientWiden("path"));
        const std::pair<const char16_t*, double> sides[] = {
            {u"left", gradient.left}, {u"right", gradient.right}, {u"top", gradient.top}, {u"bottom", gradient.bottom}};
        // A side of zero is what GradientOfElement assumes for a missing attribute, so it is not
        // written.
        for (const auto& side : sides)
            if (side.second != 0)
                SetAttribute(element, side.first, gradientNumberText(side.second));
    }
    else if (gradient.degree != 0)
        SetAttribute(element, u"degree", gradientNumberText(gradient.degree));
    for (const TCellGradient::Stop& s : gradient.stops)
    {
        XmlNode stop, color;
        SetAttribute(stop, u"position", gradientNumberText(s.position));
        switch (s.color.kind)
        {
        case TB_Color::kRgb:
        {
            char hex[16];
            // The mask keeps six digits behind the opaque alpha: a file value of 00FF00 gives
            // "FF00FF00".
            std::snprintf(hex, sizeof hex, "FF%06X", RgbToFile(s.color.value) & 0xFFFFFFu);
            SetAttribute(color, u"rgb", gradientWiden(hex));
            break;
        }
        case TB_Color::kThemed:
            SetAttribute(color, u"theme", gradientNumberText(s.color.value));
            if (s.color.tint != 0)
                SetAttribute(color, u"tint", gradientNumberText(s.color.tint));
            break;
        default:
            // A value that is negative as a signed number is no palette index and is written as
            // auto.
            if (static_cast<int32_t>(s.color.value) >= 0)
                SetAttribute(color, u"indexed", gradientNumberText(s.color.value));
            else
                SetAttribute(color, u"auto", gradientWiden("1"));
            break;
        }
        stop.Children().emplace_back(PlainName(kColorName), color);
        element.Children().emplace_back(PlainName(kStopName), stop);
    }
    return element;
}

} // namespace XlsXFilter
} // namespace ORX
