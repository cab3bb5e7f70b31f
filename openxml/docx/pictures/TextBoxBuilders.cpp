#include "openxml/docx/pictures/TextBoxBuilders.h"

#include "openxml/docx/KeptXml.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;

namespace {

bool NamedIn(const XmlName& name, const char* local, std::initializer_list<const char*> uris)
{
    if (name.GetLocalName() != LocalNameCode(local))
        return false;
    for (const char* uri : uris)
        if (name.GetNamespace() == LocalNameCode(uri))
            return true;
    return false;
}

const char kBoxWp[] = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char kBoxWpStrict[] = "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing";
const char kBoxA[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char kBoxAStrict[] = "http://purl.oclc.org/ooxml/drawingml/main";
const char kBoxWps[] = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
const char kBoxW[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kBoxWStrict[] = "http://purl.oclc.org/ooxml/wordprocessingml/main";
const char kBoxMc[] = "http://schemas.openxmlformats.org/markup-compatibility/2006";

const NamedNode* BoxChild(const XmlNode& node, const char* local,
                                              std::initializer_list<const char*> uris)
{
    for (const NamedNode& c : node.Children())
        if (NamedIn(c.first, local, uris))
            return &c;
    return nullptr;
}
const NamedNode* DrawingChild(const XmlNode& node, const char* local)
{
    return BoxChild(node, local, {kBoxWp, kBoxWpStrict});
}
const NamedNode* MainChild(const XmlNode& node, const char* local)
{
    return BoxChild(node, local, {kBoxA, kBoxAStrict});
}

// An attribute without prefix.
const zvstring* BoxAttribute(const XmlNode& node, const char* local)
{
    const unsigned int code = LocalNameCode(local);
    for (const OfficeOpenXML::Attribute& a : node.Attributes())
        if (a.first.GetLocalName() == code && a.first.GetNamespace() == 0)
            return &a.second;
    return nullptr;
}

// An EMU count (at most 44 inches either way) in twips, to the nearest.
bool BoxTwips(const zvstring* text, int64_t& twips)
{
    std::string digits;
    if (!text)
        return false;
    for (unsigned short u : *text)
        if (u != ' ')
            digits += static_cast<char>(u < 128 ? u : '?');
    char* end = nullptr;
    const long long emus = std::strtoll(digits.c_str(), &end, 10);
    if (digits.empty() || *end || emus < -40233600LL || emus > 40233600LL)
        return false;
    twips = emus >= 0 ? (emus + 317) / 635 : -((-emus + 317) / 635);
    return true;
}

// The colour of a:solidFill/a:srgbClr under the node; -1 for none, for
// a:noFill or any other fill.
int32_t BoxColour(const XmlNode& node, int32_t otherwise)
{
    if (MainChild(node, "noFill"))
        return -1;
    const NamedNode* fill = MainChild(node, "solidFill");
    if (!fill)
        return otherwise;
    const NamedNode* rgb = MainChild(fill->second, "srgbClr");
    const zvstring* value = rgb ? BoxAttribute(rgb->second, "val") : nullptr;
    uint32_t colour = 0;
    if (!value || !HexValue(*value, 6, colour))
        return otherwise;
    return static_cast<int32_t>(colour);
}

// What a relativeFrom names, as a .doc shape's relation: horizontally 0 the
// margin, 1 the page, 2 the column, 3 the character; vertically 0 the
// margin, 1 the page, 2 the paragraph, 3 the line (the margins' own areas
// counted from the page).
int32_t BoxRelation(const zvstring* from, bool horizontal)
{
    if (!from)
        return 2;
    if (TextIs(*from, "margin"))
        return 0;
    if (TextIs(*from, horizontal ? "column" : "paragraph"))
        return 2;
    if (TextIs(*from, horizontal ? "character" : "line"))
        return 3;
    return 1;
}

// Whether a relativeFrom names one of the areas BoxRelation tells apart
// (not a margin's own area, which it counts from the page).
bool KnownRelation(const zvstring* from, bool horizontal)
{
    return from && (TextIs(*from, "margin") || TextIs(*from, "page") ||
                    TextIs(*from, horizontal ? "column" : "paragraph") ||
                    TextIs(*from, horizontal ? "character" : "line"));
}

} // namespace

void ReadAnchorWrap(const XmlNode& anchor, uint32_t& mode, uint32_t& kind, int32_t distances[4])
{
    mode = 3;
    kind = 0;
    static const char* const kSquare[] = {"wrapSquare", "wrapTight", "wrapThrough"};
    const NamedNode* around = nullptr;
    for (int i = 0; i < 3 && !around; ++i)
        if ((around = DrawingChild(anchor, kSquare[i])))
            mode = i == 0 ? 2 : 3 + static_cast<uint32_t>(i);
    if (!around && DrawingChild(anchor, "wrapTopAndBottom"))
        mode = 1;
    if (around)
    {
        const zvstring* side = BoxAttribute(around->second, "wrapText");
        kind = !side                       ? 0
               : TextIs(*side, "left")    ? 1
               : TextIs(*side, "right")   ? 2
               : TextIs(*side, "largest") ? 3
                                          : 0;
    }
    // Distances of up to 22 inches.
    static const char* const kDistances[] = {"distL", "distT", "distR", "distB"};
    for (int i = 0; i < 4; ++i)
    {
        int64_t twips = 0;
        distances[i] =
            BoxTwips(BoxAttribute(anchor, kDistances[i]), twips) && twips >= 0 && twips <= 31680 ? int32_t(twips) : 0;
    }
}

namespace {

// Reads a w:drawing's wp:anchor holding a text box; false for any other.
bool ReadDrawingTextBox(const XmlNode& drawing, DocxTextBox& box)
{
    const NamedNode* anchor = DrawingChild(drawing, "anchor");
    if (!anchor)
        return false;
    const XmlNode& frame = anchor->second;
    const NamedNode* graphic = MainChild(frame, "graphic");
    const NamedNode* data = graphic ? MainChild(graphic->second, "graphicData") : nullptr;
    const NamedNode* shape = data ? BoxChild(data->second, "wsp", {kBoxWps}) : nullptr;
    const NamedNode* text = shape ? BoxChild(shape->second, "txbx", {kBoxWps}) : nullptr;
    const NamedNode* content =
        text ? BoxChild(text->second, "txbxContent", {kBoxW, kBoxWStrict}) : nullptr;
    if (!content)
        return false;
    box.content = &content->second;
    const NamedNode* extent = DrawingChild(frame, "extent");
    if (!extent || !BoxTwips(BoxAttribute(extent->second, "cx"), box.width) ||
        !BoxTwips(BoxAttribute(extent->second, "cy"), box.height) || box.width <= 0 || box.height <= 0)
        return false;
    // A position given by an alignment instead of an offset is placed in
    // the area it is measured from as the layout lays that area out.
    const NamedNode* across = DrawingChild(frame, "positionH");
    const NamedNode* down = DrawingChild(frame, "positionV");
    int64_t v = 0;
    if (across)
    {
        box.look.horizontal = BoxRelation(BoxAttribute(across->second, "relativeFrom"), true);
        if (const NamedNode* offset = DrawingChild(across->second, "posOffset"))
        {
            if (BoxTwips(&offset->second.Text(), v))
                box.left = v;
        }
        else if (const NamedNode* align = DrawingChild(across->second, "align"))
        {
            if (KnownRelation(BoxAttribute(across->second, "relativeFrom"), true))
                box.look.alignAcross = ShapeAlignOf(align->second.Text());
        }
    }
    if (down)
    {
        box.look.vertical = BoxRelation(BoxAttribute(down->second, "relativeFrom"), false);
        if (const NamedNode* offset = DrawingChild(down->second, "posOffset"))
        {
            if (BoxTwips(&offset->second.Text(), v))
                box.top = v;
        }
        else if (const NamedNode* align = DrawingChild(down->second, "align"))
        {
            if (KnownRelation(BoxAttribute(down->second, "relativeFrom"), false))
                box.look.alignDown = ShapeAlignOf(align->second.Text());
        }
    }
    box.horizontalRelation = box.look.horizontal >= 0 && box.look.horizontal <= 2 ? box.look.horizontal : 0;
    box.verticalRelation = box.look.vertical >= 0 && box.look.vertical <= 2 ? box.look.vertical : 0;
    if (const zvstring* behind = BoxAttribute(frame, "behindDoc"))
        box.behind = TextIs(*behind, "1") || TextIs(*behind, "true");
    ReadAnchorWrap(frame, box.wrapMode, box.wrapKind, box.look.wrapDistances);
    if (const NamedNode* properties = BoxChild(shape->second, "spPr", {kBoxWps}))
    {
        box.look.fill = BoxColour(properties->second, -1);
        if (const NamedNode* line = MainChild(properties->second, "ln"))
        {
            box.look.line = BoxColour(line->second, -1);
            int64_t width = 0;
            const zvstring* w = BoxAttribute(line->second, "w");
            std::string digits;
            if (w)
                for (unsigned short u : *w)
                    digits += static_cast<char>(u < 128 ? u : '?');
            char* end = nullptr;
            width = std::strtoll(digits.c_str(), &end, 10);
            // A line no wider than 10 points (0 the thinnest drawn; without a
            // width, 0.75 point).
            box.look.lineWidth =
                w && !digits.empty() && !*end && width >= 0 && width <= 127000 ? static_cast<int32_t>(width) : 9525;
        }
    }
    if (const NamedNode* body = BoxChild(shape->second, "bodyPr", {kBoxWps}))
    {
        static const char* const kInsets[] = {"lIns", "tIns", "rIns", "bIns"};
        for (int i = 0; i < 4; ++i)
            if (BoxTwips(BoxAttribute(body->second, kInsets[i]), v) && v >= 0 && v <= 1440)
                box.look.insets[i] = static_cast<int32_t>(v);
        // The shape grows to hold its text (a:spAutoFit), else keeps its size.
        box.look.fitToText = MainChild(body->second, "spAutoFit") != nullptr;
    }
    return true;
}

const char kBoxVml[] = "urn:schemas-microsoft-com:vml";
const char kBoxW10[] = "urn:schemas-microsoft-com:office:word";

// The text narrowed to ASCII (any other unit a '?').
std::string BoxAscii(const zvstring* text)
{
    std::string out;
    if (text)
        for (unsigned short u : *text)
            out += static_cast<char>(u < 128 ? u : '?');
    return out;
}

// A VML length (a number and its unit: pt, in, mm, cm, pc, px, none px) in
// twips; false for no number or one beyond 44 inches either way.
bool VmlTwips(const std::string& text, int64_t& twips)
{
    const char* start = text.c_str();
    while (*start == ' ')
        ++start;
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    if (end == start || !std::isfinite(number))
        return false;
    std::string unit(end);
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    static const struct
    {
        const char* unit;
        double factor;
    } kUnits[] = {{"pt", 20}, {"in", 1440}, {"mm", 56.69}, {"cm", 566.9}, {"pc", 240}, {"px", 15}, {"", 15}};
    for (const auto& u : kUnits)
        if (unit == u.unit)
        {
            const double v = number * u.factor;
            if (v < -63360 || v > 63360)
                return false;
            twips = static_cast<int64_t>(std::lround(v));
            return true;
        }
    return false;
}

// A VML colour: #RRGGBB, #RGB or one of the sixteen named colours, what
// follows a space left out; otherwise for any other.
int32_t VmlColour(const zvstring* value, int32_t otherwise)
{
    std::string text = BoxAscii(value);
    text = text.substr(0, text.find(' '));
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text.size() == 7 && text[0] == '#' && text.find_first_not_of("0123456789abcdef", 1) == std::string::npos)
        return static_cast<int32_t>(std::strtol(text.c_str() + 1, nullptr, 16));
    if (text.size() == 4 && text[0] == '#' && text.find_first_not_of("0123456789abcdef", 1) == std::string::npos)
    {
        int32_t colour = 0;
        for (int i = 1; i <= 3; ++i)
            colour = colour * 256 + static_cast<int32_t>(std::strtol(std::string(2, text[i]).c_str(), nullptr, 16));
        return colour;
    }
    static const struct
    {
        const char* name;
        int32_t colour;
    } kNames[] = {{"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"white", 0xFFFFFF},
                  {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
                  {"green", 0x008000}, {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},
                  {"navy", 0x000080},  {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF}};
    for (const auto& n : kNames)
        if (text == n.name)
            return n.colour;
    return otherwise;
}

bool VmlFalse(const zvstring* value)
{
    const std::string text = BoxAscii(value);
    return text == "f" || text == "false";
}

// Reads a w:pict whose VML shape, placed absolutely, holds a
// v:textbox/w:txbxContent; false for any other.
bool ReadVmlTextBox(const XmlNode& pict, DocxTextBox& box)
{
    const NamedNode* shape = nullptr;
    const NamedNode* textbox = nullptr;
    for (const NamedNode& c : pict.Children())
        if (NamedIn(c.first, "shape", {kBoxVml}) || NamedIn(c.first, "rect", {kBoxVml}) ||
            NamedIn(c.first, "roundrect", {kBoxVml}))
            if ((textbox = BoxChild(c.second, "textbox", {kBoxVml})) != nullptr)
            {
                shape = &c;
                break;
            }
    const NamedNode* content =
        textbox ? BoxChild(textbox->second, "txbxContent", {kBoxW, kBoxWStrict}) : nullptr;
    if (!content)
        return false;
    box.content = &content->second;
    // The style's declarations: "name:value" parted by ';'.
    std::map<std::string, std::string> style;
    const std::string text = BoxAscii(BoxAttribute(shape->second, "style"));
    for (size_t at = 0; at <= text.size();)
    {
        size_t end = text.find(';', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string declaration = text.substr(at, end - at);
        const size_t colon = declaration.find(':');
        if (colon != std::string::npos)
        {
            std::string name = declaration.substr(0, colon), value = declaration.substr(colon + 1);
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            value.erase(0, value.find_first_not_of(' '));
            style[name] = value;
        }
        at = end + 1;
    }
    if (style["position"] != "absolute" || !VmlTwips(style["width"], box.width) ||
        !VmlTwips(style["height"], box.height) || box.width <= 0 || box.height <= 0)
        return false;
    if (!VmlTwips(style["margin-left"], box.left))
        box.left = 0;
    if (!VmlTwips(style["margin-top"], box.top))
        box.top = 0;
    box.behind = !style["z-index"].empty() && style["z-index"][0] == '-';
    // Measured from the column and the paragraph unless the style says.
    const std::string& across = style["mso-position-horizontal-relative"];
    const std::string& down = style["mso-position-vertical-relative"];
    box.look.horizontal = across == "margin" ? 0 : across == "page" ? 1 : across == "char" ? 3 : 2;
    box.look.vertical = down == "margin" ? 0 : down == "page" ? 1 : down == "line" ? 3 : 2;
    box.horizontalRelation = box.look.horizontal <= 2 ? box.look.horizontal : 0;
    box.verticalRelation = box.look.vertical <= 2 ? box.look.vertical : 0;
    // Filled white and stroked black, 0.75 point wide, unless it says.
    box.look.fill = VmlFalse(BoxAttribute(shape->second, "filled"))
                        ? -1
                        : VmlColour(BoxAttribute(shape->second, "fillcolor"), 0xFFFFFF);
    if (!VmlFalse(BoxAttribute(shape->second, "stroked")))
    {
        box.look.line = VmlColour(BoxAttribute(shape->second, "strokecolor"), 0x000000);
        int64_t weight = 15;
        const zvstring* given = BoxAttribute(shape->second, "strokeweight");
        if (given && (!VmlTwips(BoxAscii(given), weight) || weight < 0 || weight > 200))
            weight = 15;
        box.look.lineWidth = static_cast<int32_t>(weight * 635);
    }
    // The insets: left, top, right, bottom, each one left out keeping its
    // default.
    // The shape grows to hold its text where its style or its text box's
    // says so (mso-fit-shape-to-text), else keeps its size.
    for (const std::string& given :
         {BoxAscii(BoxAttribute(shape->second, "style")), BoxAscii(BoxAttribute(textbox->second, "style"))})
    {
        std::string compact;
        for (char c : given)
            if (c != ' ')
                compact += c;
        const size_t at = compact.find("mso-fit-shape-to-text:");
        if (at != std::string::npos)
        {
            const std::string value = compact.substr(at + 22, compact.find(';', at) - at - 22);
            box.look.fitToText = value == "t" || value == "true";
        }
    }
    const std::string insets = BoxAscii(BoxAttribute(textbox->second, "inset"));
    for (size_t at = 0, side = 0; side < 4 && at <= insets.size(); ++side)
    {
        size_t end = insets.find(',', at);
        if (end == std::string::npos)
            end = insets.size();
        int64_t v = 0;
        if (VmlTwips(insets.substr(at, end - at), v) && v >= 0 && v <= 1440)
            box.look.insets[side] = static_cast<int32_t>(v);
        at = end + 1;
    }
    // Without a wrap, in front of the text.
    box.wrapMode = 3;
    if (const NamedNode* wrap = BoxChild(shape->second, "wrap", {kBoxW10}))
    {
        const std::string type = BoxAscii(BoxAttribute(wrap->second, "type"));
        box.wrapMode = type == "topAndBottom"    ? 1
                       : type == "tight"         ? 4
                       : type == "through"       ? 5
                       : type == "none" || type.empty() ? 3
                                                        : 2;
        const std::string side = BoxAscii(BoxAttribute(wrap->second, "side"));
        box.wrapKind = side == "left" ? 1 : side == "right" ? 2 : side == "largest" ? 3 : 0;
    }
    // The text flowing round it keeps its distances (9 points across
    // unless the style says).
    static const char* const kDistances[] = {"mso-wrap-distance-left", "mso-wrap-distance-top",
                                             "mso-wrap-distance-right", "mso-wrap-distance-bottom"};
    for (int side = 0; side < 4; ++side)
    {
        int64_t v = side % 2 == 0 ? 180 : 0;
        const auto given = style.find(kDistances[side]);
        if (given != style.end() && (!VmlTwips(given->second, v) || v < 0 || v > 31680))
            v = side % 2 == 0 ? 180 : 0;
        box.look.wrapDistances[side] = static_cast<int32_t>(v);
    }
    return true;
}

} // namespace

bool ReadTextBoxElement(const NamedNode& element, DocxTextBox& box)
{
    if (NamedIn(element.first, "drawing", {kBoxW, kBoxWStrict}))
        return ReadDrawingTextBox(element.second, box);
    if (NamedIn(element.first, "pict", {kBoxW, kBoxWStrict}))
        return ReadVmlTextBox(element.second, box);
    if (!NamedIn(element.first, "AlternateContent", {kBoxMc}))
        return false;
    bool choices = false;
    for (const NamedNode& choice : element.second.Children())
    {
        if (!NamedIn(choice.first, "Choice", {kBoxMc}))
            continue;
        choices = true;
        const NamedNode* drawing = BoxChild(choice.second, "drawing", {kBoxW, kBoxWStrict});
        if (drawing && ReadDrawingTextBox(drawing->second, box))
            return true;
    }
    const NamedNode* fallback = BoxChild(element.second, "Fallback", {kBoxMc});
    const NamedNode* pict =
        fallback && !choices ? BoxChild(fallback->second, "pict", {kBoxW, kBoxWStrict}) : nullptr;
    return pict && ReadVmlTextBox(pict->second, box);
}

void ReplayChildren(OfficeOpenXML::ParsingHandler& handler, const XmlNode& content)
{
    std::vector<std::pair<const NamedNode*, std::size_t>> open;
    std::size_t next = 0;
    for (;;)
    {
        const XmlNode& at = open.empty() ? content : open.back().first->second;
        std::size_t& index = open.empty() ? next : open.back().second;
        if (index < at.Children().size())
        {
            const NamedNode& child = at.Children()[index++];
            handler.StartElement(child.first, child.second.Attributes());
            if (!child.second.Text().empty())
                handler.CharacterData(child.second.Text());
            open.emplace_back(&child, 0);
            continue;
        }
        if (open.empty())
            return;
        handler.EndElement(open.back().first->first);
        open.pop_back();
    }
}

XmlName HeaderRootName()
{
    std::vector<unsigned short> units;
    for (const char* s = kBoxW; *s; ++s)
        units.push_back(static_cast<unsigned char>(*s));
    for (const char* s = "\nhdr\nw"; *s; ++s)
        units.push_back(static_cast<unsigned char>(*s));
    units.push_back(0);
    return XmlName::FromParser(units.data());
}

} } // namespace ORX::ZavOFilter
