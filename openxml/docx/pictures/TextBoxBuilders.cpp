#include "openxml/docx/pictures/TextBoxBuilders.h"

#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/pptx/convert/CustomGeometryConverter.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/model/PZX_Geometry.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZ_ColorConverter.h"
#include "openxml/pptx/model/PZ_ColorSchemable.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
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
const char kBoxR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kBoxRStrict[] = "http://purl.oclc.org/ooxml/officeDocument/relationships";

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

// A relationship attribute (r:embed, r:id).
const zvstring* BoxRelationAttribute(const XmlNode& node, const char* local)
{
    for (const OfficeOpenXML::Attribute& a : node.Attributes())
        if (NamedIn(a.first, local, {kBoxR, kBoxRStrict}))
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

// Reads where a wp:anchor stands, its wrapping and whether it is behind
// the text; false for an extent that is no length (a flat one, a line's,
// allowed where flat is).
bool ReadAnchorPlace(const XmlNode& frame, DocxTextBox& box, bool flat)
{
    const NamedNode* extent = DrawingChild(frame, "extent");
    if (!extent || !BoxTwips(BoxAttribute(extent->second, "cx"), box.width) ||
        !BoxTwips(BoxAttribute(extent->second, "cy"), box.height) || box.width < 0 || box.height < 0 ||
        (!flat && (box.width == 0 || box.height == 0)) || (box.width == 0 && box.height == 0))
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
    return true;
}

std::string BoxAscii(const zvstring* text);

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
    if (!ReadAnchorPlace(frame, box, false))
        return false;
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
        int64_t v = 0;
        for (int i = 0; i < 4; ++i)
            if (BoxTwips(BoxAttribute(body->second, kInsets[i]), v) && v >= 0 && v <= 1440)
                box.look.insets[i] = static_cast<int32_t>(v);
        // The shape grows to hold its text (a:spAutoFit), else keeps its size.
        box.look.fitToText = MainChild(body->second, "spAutoFit") != nullptr;
        // Its lines turned down (vert, eaVert, ...) or up (vert270).
        const std::string vert = BoxAscii(BoxAttribute(body->second, "vert"));
        box.look.textTurn = vert == "vert270" ? 3 : vert.empty() || vert == "horz" || vert == "wordArtVert" ? 0 : 1;
        // Where its text stands down the box: t (and the justified kinds) at
        // the top, ctr in the middle, b at the bottom.
        const std::string anchorText = BoxAscii(BoxAttribute(body->second, "anchor"));
        box.look.textAnchor = anchorText == "ctr" ? 1 : anchorText == "b" ? 2 : 0;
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

// The declarations of a VML style: "name:value" parted by ';'.
std::map<std::string, std::string> VmlStyle(const XmlNode& shape)
{
    std::map<std::string, std::string> style;
    const std::string text = BoxAscii(BoxAttribute(shape, "style"));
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
    return style;
}

// Reads where a VML shape placed absolutely stands by its style; false for
// any other, or a size that is no length (a flat one allowed where flat
// is).
bool ReadVmlPlace(const XmlNode& shape, DocxTextBox& box, bool flat)
{
    std::map<std::string, std::string> style = VmlStyle(shape);
    if (style["position"] != "absolute")
        return false;
    if (!VmlTwips(style["width"], box.width) || !VmlTwips(style["height"], box.height))
        return false;
    if (box.width < 0 || box.height < 0 || (!flat && (box.width == 0 || box.height == 0)) ||
        (box.width == 0 && box.height == 0))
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
    // Placed by an alignment (left, center, right, inside, outside; top,
    // center, bottom) in the area it is measured from, in place of its
    // offset, where that area is one the layout knows (not a margin's own
    // area).
    const auto aligned = [&style](const char* name, const std::string& relative) {
        const std::string& given = style[name];
        if (given.empty() || given == "absolute" ||
            !(relative.empty() || relative == "margin" || relative == "page" || relative == "text" ||
              relative == "char" || relative == "line"))
            return int32_t(SCEngine::kShapeByOffset);
        zvstring text;
        for (char c : given)
            text.push_back(static_cast<unsigned char>(c));
        return ShapeAlignOf(text);
    };
    box.look.alignAcross = aligned("mso-position-horizontal", across);
    box.look.alignDown = aligned("mso-position-vertical", down);
    return true;
}

// How the text flows round a VML shape (w10:wrap): in front of it, not
// flowing, unless it says (topAndBottom above and below only, square,
// tight and through beside it), on the side it names.
void ReadVmlWrap(const XmlNode& shape, DocxTextBox& box)
{
    box.wrapMode = 3;
    box.wrapKind = 0;
    const NamedNode* wrap = BoxChild(shape, "wrap", {kBoxW10});
    if (!wrap)
        return;
    const std::string type = BoxAscii(BoxAttribute(wrap->second, "type"));
    box.wrapMode = type == "topAndBottom" ? 1 : type == "square" ? 2 : type == "tight" ? 4 : type == "through" ? 5 : 3;
    const std::string side = BoxAscii(BoxAttribute(wrap->second, "side"));
    box.wrapKind = side == "left" ? 1 : side == "right" ? 2 : side == "largest" ? 3 : 0;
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
    if (!ReadVmlPlace(shape->second, box, false))
        return false;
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
        // Its lines turned down (layout-flow:vertical), or up where the
        // flow's other form says bottom-to-top.
        if (compact.find("layout-flow:vertical") != std::string::npos)
            box.look.textTurn = compact.find("mso-layout-flow-alt:bottom-to-top") != std::string::npos ? 3 : 1;
        // Where its text stands down the box (v-text-anchor: top, middle,
        // bottom, each perhaps with -center or -baseline after it).
        const size_t anchorAt = compact.find("v-text-anchor:");
        if (anchorAt != std::string::npos)
        {
            const std::string value = compact.substr(anchorAt + 14, compact.find(';', anchorAt) - anchorAt - 14);
            box.look.textAnchor = value.compare(0, 6, "middle") == 0 ? 1 : value.compare(0, 6, "bottom") == 0 ? 2 : 0;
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
    const std::map<std::string, std::string> style = VmlStyle(shape->second);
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

// Shapes drawn from their own properties, each made into an OfficeArt
// drawing for the renderer.

const char kBoxWpg[] = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";

// An OfficeArt shape made from a drawn shape: its shape type and
// properties (id to value), its flips, its rectangle in its group's
// coordinates (a top-level shape's is its host's) and, for a group, the
// rectangle of its members' coordinates and the members.
struct ArtShape
{
    uint16_t type = 1;
    std::map<uint16_t, uint32_t> properties;
    // Properties whose value is a block of bytes (a gradient's stops).
    std::map<uint16_t, std::vector<unsigned char>> complex;
    bool flipH = false, flipV = false;
    int32_t rect[4] = {0, 0, 0, 0};
    bool group = false;
    int32_t inside[4] = {0, 0, 0, 0};
    std::vector<ArtShape> members;
    // Turned by a quarter: its rectangle is stored turned.
    bool quarter = false;
    // A free-form shape's geometry, set on its shape once the drawing is
    // read (the records written here carry no complex property).
    std::shared_ptr<const PZX_Engine_Conv::PptFreeformGeometry> freeform;
    // The relationship id of the picture its fill shows (empty: none).
    ORX::zvstring picture;
};

const uint16_t kArtRotation = 0x0004, kArtAdjust = 0x0147, kArtFillType = 0x0180, kArtFillColour = 0x0181,
               kArtFillBackColour = 0x0183, kArtFillBlip = 0x0186, kArtFillAngle = 0x018B, kArtFillFocus = 0x018C, kArtFillToLeft = 0x018D,
               kArtFillShadeColours = 0x0197, kArtFillFlags = 0x01BF, kArtLineColour = 0x01C0,
               kArtLineWidth = 0x01CB, kArtLineDashing = 0x01CE, kArtLineStartArrow = 0x01D0,
               kArtLineJoin = 0x01D6, kArtLineFlags = 0x01FF;
// The shape types of the presets a VML shape names.
const uint16_t kArtRect = 1, kArtRoundRect = 2, kArtEllipse = 3, kArtLine = 20;

// Records written little-endian, each container's length set when it
// closes.
class ArtBytes
{
public:
    std::vector<unsigned char> bytes;
    void u16(uint32_t v)
    {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    size_t open(uint32_t versionAndInstance, uint32_t type)
    {
        const size_t at = bytes.size();
        u16(versionAndInstance);
        u16(type);
        u32(0);
        return at;
    }
    void close(size_t at)
    {
        const uint32_t length = static_cast<uint32_t>(bytes.size() - at - 8);
        for (int i = 0; i < 4; ++i)
            bytes[at + 4 + i] = static_cast<unsigned char>((length >> (8 * i)) & 0xFF);
    }
    void rect(const int32_t r[4])
    {
        for (int i = 0; i < 4; ++i)
            u32(static_cast<uint32_t>(r[i]));
    }
};

// FSP flags.
const uint32_t kFspGroup = 0x1, kFspChild = 0x2, kFspPatriarch = 0x4, kFspFlipH = 0x40, kFspFlipV = 0x80,
               kFspHaveAnchor = 0x200, kFspHaveSpt = 0x800;

void WriteFsp(ArtBytes& out, uint32_t type, uint32_t id, uint32_t flags)
{
    const size_t at = out.open((type << 4) | 2, 0xF00A);
    out.u32(id);
    out.u32(flags);
    out.close(at);
}

// The properties by id, a block's after the entries in their order (its
// entry giving its length).
void WriteOpt(ArtBytes& out, const std::map<uint16_t, uint32_t>& properties,
              const std::map<uint16_t, std::vector<unsigned char>>& complex)
{
    std::map<uint16_t, const std::vector<unsigned char>*> entries;
    for (const auto& p : properties)
        entries.emplace(p.first, nullptr);
    for (const auto& c : complex)
        entries[c.first] = &c.second;
    if (entries.empty())
        return;
    const size_t at = out.open((static_cast<uint32_t>(entries.size()) << 4) | 3, 0xF00B);
    for (const auto& e : entries)
    {
        out.u16(e.second ? e.first | 0x8000u : e.first);
        out.u32(e.second ? static_cast<uint32_t>(e.second->size()) : properties.at(e.first));
    }
    for (const auto& e : entries)
        if (e.second)
            out.bytes.insert(out.bytes.end(), e.second->begin(), e.second->end());
    out.close(at);
}

// Writes the shape (id for itself, next for its members) as a member of a
// group where member is set, else at the top of the drawing.
void WriteArtShape(ArtBytes& out, const ArtShape& shape, uint32_t id, uint32_t& next, bool member,
                   DocxDrawnShape& drawn)
{
    if (shape.freeform)
        drawn.freeforms.emplace_back(id, shape.freeform);
    const uint32_t flags = kFspHaveAnchor | (member ? kFspChild : 0) | (shape.flipH ? kFspFlipH : 0) |
                           (shape.flipV ? kFspFlipV : 0);
    const size_t group = shape.group ? out.open(0x000F, 0xF003) : 0;
    const size_t container = out.open(0x000F, 0xF004);
    if (shape.group)
    {
        const size_t at = out.open(0x0001, 0xF009);
        out.rect(shape.inside);
        out.close(at);
        WriteFsp(out, 0, id, flags | kFspGroup);
    }
    else
        WriteFsp(out, shape.type, id, flags | kFspHaveSpt);
    if (shape.picture.empty())
        WriteOpt(out, shape.properties, shape.complex);
    else
    {
        // Its picture by its index among the drawing's.
        drawn.pictures.push_back(shape.picture);
        std::map<uint16_t, uint32_t> properties = shape.properties;
        properties[kArtFillBlip] = static_cast<uint32_t>(drawn.pictures.size());
        WriteOpt(out, properties, shape.complex);
    }
    if (member)
    {
        const size_t at = out.open(0x0000, 0xF00F);
        out.rect(shape.rect);
        out.close(at);
    }
    out.close(container);
    if (!shape.group)
        return;
    for (const ArtShape& m : shape.members)
        WriteArtShape(out, m, next++, next, true, drawn);
    out.close(group);
}

// The drawing container holding the shape alone at its top, by that id;
// the free-form shapes' ids and geometries and the fills' pictures appended
// to drawn's.
std::vector<unsigned char> ArtDrawing(const ArtShape& shape, uint32_t shapeId, DocxDrawnShape& drawn)
{
    ArtBytes out;
    const size_t drawing = out.open(0x001F, 0xF002);
    const size_t fdg = out.open(0x0010, 0xF008);
    out.u32(2);
    out.u32(shapeId);
    out.close(fdg);
    const size_t top = out.open(0x000F, 0xF003);
    const size_t patriarch = out.open(0x000F, 0xF004);
    const size_t spgr = out.open(0x0001, 0xF009);
    const int32_t none[4] = {0, 0, 0, 0};
    out.rect(none);
    out.close(spgr);
    WriteFsp(out, 0, 1, kFspGroup | kFspPatriarch);
    out.close(patriarch);
    uint32_t next = 2;
    WriteArtShape(out, shape, shapeId, next, false, drawn);
    out.close(top);
    out.close(drawing);
    return out.bytes;
}

// An attribute without prefix as a whole number; otherwise where it is
// absent or no number.
int64_t BoxNumber(const XmlNode& node, const char* local, int64_t otherwise)
{
    const std::string text = BoxAscii(BoxAttribute(node, local));
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return text.empty() || *end ? otherwise : v;
}

bool BoxTrue(const XmlNode& node, const char* local)
{
    const zvstring* value = BoxAttribute(node, local);
    return value && (TextIs(*value, "1") || TextIs(*value, "true"));
}

// 0xRRGGBB as OfficeArt keeps a colour (0x00BBGGRR).
uint32_t ArtColour(uint32_t rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The colour of a colour element (0xRRGGBB): an RGB value, a system
// colour's last value, a preset colour's or the theme's scheme colour,
// with the element's transforms (lumMod, shade, tint, ...) applied; false
// for any other or a transform out of its range.
bool ElementColour(const NamedNode& element, const DocxDocumentRecord* theme, uint32_t& rgb)
{
    const XmlNode& node = element.second;
    const std::string value = BoxAscii(BoxAttribute(node, "val"));
    bool known = false;
    if (NamedIn(element.first, "srgbClr", {kBoxA, kBoxAStrict}))
    {
        const zvstring* given = BoxAttribute(node, "val");
        known = given && HexValue(*given, 6, rgb);
    }
    else if (NamedIn(element.first, "sysClr", {kBoxA, kBoxAStrict}))
    {
        const zvstring* last = BoxAttribute(node, "lastClr");
        known = last && HexValue(*last, 6, rgb);
    }
    else if (NamedIn(element.first, "prstClr", {kBoxA, kBoxAStrict}))
    {
        static const struct
        {
            const char* name;
            uint32_t rgb;
        } kPresets[] = {{"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x008000},
                        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"gray", 0x808080}, {"orange", 0xFFA500}};
        for (const auto& p : kPresets)
            if (value == p.name)
                rgb = p.rgb, known = true;
    }
    else if (NamedIn(element.first, "schemeClr", {kBoxA, kBoxAStrict}) && theme)
    {
        // The usual mapping of the text and background colours.
        static const struct
        {
            const char* name;
            int index;
        } kNames[] = {{"dk1", 0},      {"lt1", 1},      {"dk2", 2},      {"lt2", 3},      {"tx1", 0},
                      {"bg1", 1},      {"tx2", 2},      {"bg2", 3},      {"accent1", 4},  {"accent2", 5},
                      {"accent3", 6},  {"accent4", 7},  {"accent5", 8},  {"accent6", 9},  {"hlink", 10},
                      {"folHlink", 11}};
        for (const auto& n : kNames)
            if (value == n.name && theme->themeColours[n.index] >= 0)
                rgb = static_cast<uint32_t>(theme->themeColours[n.index]), known = true;
    }
    if (!known)
        return false;
    // The transforms in the model's order of their names.
    static const char* const kTransforms[] = {"alpha",  "alphaMod", "alphaOff", "red",    "redMod",   "redOff",
                                              "green",  "greenMod", "greenOff", "blue",   "blueMod",  "blueOff",
                                              "hue",    "hueMod",   "hueOff",   "sat",    "satMod",   "satOff",
                                              "lum",    "lumMod",   "lumOff",   "shade",  "tint",     "gray",
                                              "comp",   "gamma",    "inv",      "invGamma"};
    PZ_Utils::PZ_ColorTransformList transforms;
    for (const NamedNode& c : node.Children())
        for (int32_t code = 0; code < 28; ++code)
            if (NamedIn(c.first, kTransforms[code], {kBoxA, kBoxAStrict}))
            {
                const int64_t v = BoxNumber(c.second, "val", 0);
                transforms.Append(PZ_Utils::PZ_ColorTransform{
                    code, static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)))});
            }
    if (!transforms.GetCount())
        return true;
    try
    {
        const ZV_Color c = PZ_Utils::PZ_ColorConverter::Transform(ZV_PackedRgb{rgb}.GetColor(), transforms);
        rgb = uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
    }
    catch (const CsException&)
    {
        return false;
    }
    return true;
}

// The colour an element holding one (a fill, a style reference) holds.
bool ChoiceColour(const XmlNode& holder, const DocxDocumentRecord* theme, uint32_t& rgb)
{
    for (const NamedNode& c : holder.Children())
        if (ElementColour(c, theme, rgb))
            return true;
    return false;
}

// A shape's style reference (wps:style's lnRef or fillRef): its index and
// colour; false for none, index 0 or a colour not known.
bool StyleColour(const XmlNode* style, const char* reference, const DocxDocumentRecord* theme, int64_t& index,
                 uint32_t& rgb)
{
    const NamedNode* ref = style ? MainChild(*style, reference) : nullptr;
    index = ref ? BoxNumber(ref->second, "idx", 0) : 0;
    return ref && index > 0 && ChoiceColour(ref->second, theme, rgb);
}

// The model's order of the preset dashes, which the stroke conversion
// reads.
int32_t DashCode(const std::string& name)
{
    static const char* const kDashes[] = {"dashDot", "solid",  "sysDashDotDot", "lgDash", "sysDashDot", "lgDashDotDot",
                                          "dash",    "sysDot", "sysDash",       "lgDashDot", "dot"};
    for (int32_t i = 0; i < 11; ++i)
        if (name == kDashes[i])
            return i;
    return 1;
}

// The preset's number in the model by its name; false for a name in no row.
bool PresetNumber(const std::string& name, uint32_t& number)
{
    using PZX_Engine_Conv::ShapePropsConverterUtils;
    for (uint32_t n = 0; n < 1024; ++n)
        if (const char* known = ShapePropsConverterUtils::PresetName(n))
            if (name == known)
            {
                number = n;
                return true;
            }
    return false;
}

// A rectangle of EMUs (at most 44 inches either way) from an offset and an
// extent; false for a value beyond.
bool EmuRect(const XmlNode* off, const XmlNode* ext, int32_t rect[4])
{
    const int64_t kFar = 40233600;
    const int64_t x = off ? BoxNumber(*off, "x", 0) : 0, y = off ? BoxNumber(*off, "y", 0) : 0;
    const int64_t cx = ext ? BoxNumber(*ext, "cx", 0) : 0, cy = ext ? BoxNumber(*ext, "cy", 0) : 0;
    if (x < -kFar || x > kFar || y < -kFar || y > kFar || cx < 0 || cx > kFar || cy < 0 || cy > kFar)
        return false;
    rect[0] = static_cast<int32_t>(x);
    rect[1] = static_cast<int32_t>(y);
    rect[2] = static_cast<int32_t>(x + cx);
    rect[3] = static_cast<int32_t>(y + cy);
    return true;
}

const XmlNode* NodeOf(const NamedNode* named)
{
    return named ? &named->second : nullptr;
}

// The rectangle turned by a quarter about its centre.
template <class T>
void TurnByAQuarter(T rect[4])
{
    const T w = rect[2] - rect[0], h = rect[3] - rect[1];
    const T cx = rect[0] + w / 2, cy = rect[1] + h / 2;
    rect[0] = cx - h / 2;
    rect[1] = cy - w / 2;
    rect[2] = rect[0] + h;
    rect[3] = rect[1] + w;
}

// Reads an a:xfrm: the rectangle, the flips and the turn.
bool ReadXfrm(const XmlNode* xfrm, ArtShape& shape)
{
    if (!xfrm)
        return true;
    if (!EmuRect(NodeOf(MainChild(*xfrm, "off")), NodeOf(MainChild(*xfrm, "ext")), shape.rect))
        return false;
    shape.flipH = BoxTrue(*xfrm, "flipH");
    shape.flipV = BoxTrue(*xfrm, "flipV");
    // 60000ths of a degree into 16.16 degrees. DrawingML mirrors a shape
    // and then turns it clockwise; an OfficeArt shape mirrored once turns
    // the other way (as Word and LibreOffice store and read it), so one flip
    // takes the angle negated.
    int64_t rot = BoxNumber(*xfrm, "rot", 0) % 21600000;
    if (rot)
        shape.properties[kArtRotation] = static_cast<uint32_t>(
            static_cast<int32_t>((shape.flipH != shape.flipV ? -rot : rot) * 65536 / 60000));
    // A shape turned by a quarter (45 to 135 or 225 to 315 degrees) keeps
    // its rectangle turned about its centre, as OfficeArt stores it.
    rot = (rot + 21600000) % 10800000;
    shape.quarter = rot >= 2700000 && rot < 8100000;
    if (shape.quarter)
        TurnByAQuarter(shape.rect);
    return true;
}

// A formula's argument: a whole number, else the name of a guide or of
// the shape's size.
PZ_Types::PZ_VarArgument<int> GuideArgument(const std::string& text)
{
    PZ_Types::PZ_VarArgument<int> argument;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (!text.empty() && !*end && v >= INT32_MIN && v <= INT32_MAX)
    {
        argument.kind = PZ_Types::PZ_VarArgument<int>::kConstant;
        argument.value = static_cast<int>(v);
        return argument;
    }
    argument.kind = PZ_Types::PZ_VarArgument<int>::kName;
    for (char c : text)
        argument.name.push_back(static_cast<unsigned char>(c));
    return argument;
}

PZ_Types::PZ_VarArgument<int> GuideAttribute(const XmlNode& node, const char* local)
{
    return GuideArgument(BoxAscii(BoxAttribute(node, local)));
}

// The guides of an a:avLst or a:gdLst (none: null); false for a formula
// whose operator is unknown or that lacks an argument.
bool ReadGuides(const NamedNode* list, boost::shared_ptr<PZX_Engine::PZX_GeometryGuideList>& guides)
{
    if (!list)
        return true;
    guides = boost::make_shared<PZX_Engine::PZX_GeometryGuideList>();
    for (const NamedNode& gd : list->second.Children())
    {
        if (!NamedIn(gd.first, "gd", {kBoxA, kBoxAStrict}))
            continue;
        PZX_Engine::PZX_GeometryGuide guide;
        if (const zvstring* name = BoxAttribute(gd.second, "name"))
            guide.name = *name;
        std::istringstream words(BoxAscii(BoxAttribute(gd.second, "fmla")));
        std::string word;
        words >> word;
        guide.fmla.op = -1;
        for (int32_t code = 0; code < PZ_Types::PZ_Formula::kOperatorCount; ++code)
            if (word == PZ_Types::PZ_Formula::OperatorName(code))
                guide.fmla.op = code;
        if (guide.fmla.op < 0)
            return false;
        for (int i = 0; i < PZ_Types::PZ_Formula::ArgumentCount(guide.fmla.op); ++i)
        {
            if (!(words >> word))
                return false;
            guide.fmla.args[i] = GuideArgument(word);
        }
        guides->guides.GetContainer().push_back(boost::make_shared<PZX_Engine::PZX_GeometryGuide>(guide));
    }
    return true;
}

// Reads an a:custGeom (its guides and paths) and converts it for a shape
// of w by h EMU; false for one that draws nothing or does not read.
bool ReadCustomGeometry(const XmlNode& custom, int64_t w, int64_t h, PZX_Engine_Conv::PptFreeformGeometry& out)
{
    PZX_Engine::PZX_CustomGeometry geometry;
    if (!ReadGuides(MainChild(custom, "avLst"), geometry.avLst) ||
        !ReadGuides(MainChild(custom, "gdLst"), geometry.gdLst))
        return false;
    const NamedNode* paths = MainChild(custom, "pathLst");
    if (!paths)
        return false;
    for (const NamedNode& p : paths->second.Children())
    {
        if (!NamedIn(p.first, "path", {kBoxA, kBoxAStrict}))
            continue;
        PZX_Engine::PZX_Path path;
        const int64_t pw = BoxNumber(p.second, "w", 0), ph = BoxNumber(p.second, "h", 0);
        path.w = pw > 0 && pw <= INT32_MAX ? static_cast<int32_t>(pw) : 0;
        path.h = ph > 0 && ph <= INT32_MAX ? static_cast<int32_t>(ph) : 0;
        const std::string fill = BoxAscii(BoxAttribute(p.second, "fill"));
        path.fill = fill == "none" ? PZX_Engine::PZX_Path::kFillNone : PZX_Engine::PZX_Path::kFillNorm;
        const std::string stroke = BoxAscii(BoxAttribute(p.second, "stroke"));
        path.stroke = stroke != "0" && stroke != "false";
        static const struct
        {
            const char* name;
            int32_t kind;
            size_t points;
        } kCommands[] = {{"moveTo", PZX_Engine::PZX_PathCommand::kMoveTo, 1},
                         {"lnTo", PZX_Engine::PZX_PathCommand::kLineTo, 1},
                         {"arcTo", PZX_Engine::PZX_PathCommand::kArcTo, 0},
                         {"quadBezTo", PZX_Engine::PZX_PathCommand::kQuadBezTo, 2},
                         {"cubicBezTo", PZX_Engine::PZX_PathCommand::kCubicBezTo, 3},
                         {"close", PZX_Engine::PZX_PathCommand::kClose, 0}};
        for (const NamedNode& c : p.second.Children())
            for (const auto& known : kCommands)
            {
                if (!NamedIn(c.first, known.name, {kBoxA, kBoxAStrict}))
                    continue;
                PZX_Engine::PZX_PathCommand command;
                command.kind = known.kind;
                for (const NamedNode& pt : c.second.Children())
                    if (NamedIn(pt.first, "pt", {kBoxA, kBoxAStrict}) && command.pts.size() < known.points)
                        command.pts.push_back({GuideAttribute(pt.second, "x"), GuideAttribute(pt.second, "y")});
                if (command.pts.size() < known.points)
                    return false;
                if (known.kind == PZX_Engine::PZX_PathCommand::kArcTo)
                {
                    command.wR = GuideAttribute(c.second, "wR");
                    command.hR = GuideAttribute(c.second, "hR");
                    command.stAng = GuideAttribute(c.second, "stAng");
                    command.swAng = GuideAttribute(c.second, "swAng");
                }
                path.commands.push_back(command);
            }
        geometry.paths.push_back(std::move(path));
    }
    const int32_t width = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(w, INT32_MAX)));
    const int32_t height = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(h, INT32_MAX)));
    try
    {
        return PZX_Engine_Conv::CustomGeometryConverter::Convert(geometry, width, height, out);
    }
    catch (const CsException&)
    {
        return false;
    }
}

// A 16.16 fraction from thousandths of a percent, within 0 and 1.
uint32_t ArtFraction(int64_t thousandths)
{
    return static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(100000, thousandths)) * 65536 / 100000);
}

// Reads an a:gradFill into the shape's fill, as the conversion of a
// .pptx's shapes sets it: a linear gradient (a:lin, or none given) shades
// from its first stop's colour to its last one's along its direction; a
// path one (a:path) from the edge (its last stop) to the focus its
// a:fillToRect gives (its first). False for one without a stop whose
// colour is known.
bool ReadGradientFill(const XmlNode& gradient, const DocxDocumentRecord* theme, ArtShape& shape)
{
    std::vector<std::pair<int64_t, uint32_t>> stops;
    if (const NamedNode* list = MainChild(gradient, "gsLst"))
        for (const NamedNode& gs : list->second.Children())
        {
            uint32_t rgb = 0;
            const int64_t at = BoxNumber(gs.second, "pos", -1);
            if (NamedIn(gs.first, "gs", {kBoxA, kBoxAStrict}) && at >= 0 && at <= 100000 &&
                ChoiceColour(gs.second, theme, rgb))
                stops.emplace_back(at, rgb);
        }
    if (stops.empty() || stops.size() > 64)
        return false;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const std::pair<int64_t, uint32_t>& a, const std::pair<int64_t, uint32_t>& b) {
                         return a.first < b.first;
                     });
    const NamedNode* path = MainChild(gradient, "path");
    const NamedNode* focus = path ? MainChild(path->second, "fillToRect") : nullptr;
    // A path's stops run from the focus to the edge, the shade's from the
    // edge to the focus.
    if (path)
        std::reverse(stops.begin(), stops.end());
    ArtBytes table;
    table.u16(static_cast<uint32_t>(stops.size()));
    table.u16(static_cast<uint32_t>(stops.size()));
    table.u16(8);
    for (const auto& stop : stops)
    {
        table.u32(ArtColour(stop.second));
        table.u32(ArtFraction(path ? 100000 - stop.first : stop.first));
    }
    shape.complex[kArtFillShadeColours] = std::move(table.bytes);
    shape.properties[kArtFillColour] = ArtColour(stops.front().second);
    shape.properties[kArtFillBackColour] = ArtColour(stops.back().second);
    if (path)
    {
        const int64_t l = focus ? BoxNumber(focus->second, "l", 0) : 0, t = focus ? BoxNumber(focus->second, "t", 0) : 0,
                      r = focus ? BoxNumber(focus->second, "r", 0) : 0, b = focus ? BoxNumber(focus->second, "b", 0) : 0;
        shape.properties[kArtFillType] = l == r && t == b ? 6 : 5;
        shape.properties[kArtFillToLeft] = ArtFraction(l);
        shape.properties[kArtFillToLeft + 1] = ArtFraction(t);
        shape.properties[kArtFillToLeft + 2] = ArtFraction(100000 - r);
        shape.properties[kArtFillToLeft + 3] = ArtFraction(100000 - b);
        shape.properties[kArtFillAngle] = 0;
        shape.properties[kArtFillFocus] = 0;
        return true;
    }
    // The direction, clockwise from left to right in 60000ths of a degree,
    // as the drawing reads fillAngle and fillFocus: -90 runs left to right,
    // -180 top to bottom, each the other way with focus 0.
    const NamedNode* linear = MainChild(gradient, "lin");
    const int64_t given = linear ? BoxNumber(linear->second, "ang", 0) : 0;
    const int32_t degrees = static_cast<int32_t>(((given / 60000) % 360 + 360) % 360);
    const int32_t turn = (degrees + 90) % 360;
    const bool forward = turn > 0 && turn <= 180;
    const int32_t angle = forward ? -turn : -((turn + 180) % 360);
    shape.properties[kArtFillType] = 7;
    shape.properties[kArtFillAngle] = static_cast<uint32_t>(angle * 65536);
    shape.properties[kArtFillFocus] = forward ? 100 : 0;
    return true;
}

// A line end's arrowhead (a:headEnd the line's start, a:tailEnd its end):
// its kind, width and length as OfficeArt numbers them; none where the
// element is absent or names no kind.
void ReadLineEnd(const NamedNode* end, uint16_t kindId, uint16_t widthId, ArtShape& shape)
{
    if (!end)
        return;
    static const char* const kKinds[] = {"none", "triangle", "stealth", "diamond", "oval", "arrow"};
    static const char* const kSizes[] = {"sm", "med", "lg"};
    const std::string kind = BoxAscii(BoxAttribute(end->second, "type"));
    for (uint32_t k = 1; k < 6; ++k)
        if (kind == kKinds[k])
        {
            shape.properties[kindId] = k;
            const std::string w = BoxAscii(BoxAttribute(end->second, "w"));
            const std::string len = BoxAscii(BoxAttribute(end->second, "len"));
            shape.properties[widthId] = 1;
            shape.properties[static_cast<uint16_t>(widthId + 1)] = 1;
            for (uint32_t i = 0; i < 3; ++i)
            {
                if (w == kSizes[i])
                    shape.properties[widthId] = i;
                if (len == kSizes[i])
                    shape.properties[static_cast<uint16_t>(widthId + 1)] = i;
            }
        }
}

// Reads a wps:wsp into a shape; false for one without a preset geometry
// the conversion knows.
bool ReadArtWsp(const XmlNode& wsp, const DocxDocumentRecord* theme, ArtShape& shape)
{
    const NamedNode* properties = BoxChild(wsp, "spPr", {kBoxWps});
    if (!properties)
        return false;
    const XmlNode& spPr = properties->second;
    const XmlNode* xfrm = NodeOf(MainChild(spPr, "xfrm"));
    if (!ReadXfrm(xfrm, shape))
        return false;
    // The shape's own size (a quarter turn's rectangle stands turned).
    int64_t w = int64_t(shape.rect[2]) - shape.rect[0], h = int64_t(shape.rect[3]) - shape.rect[1];
    if (shape.quarter)
        std::swap(w, h);
    const NamedNode* preset = MainChild(spPr, "prstGeom");
    uint32_t number = 0;
    if (const NamedNode* custom = preset ? nullptr : MainChild(spPr, "custGeom"))
    {
        auto freeform = std::make_shared<PZX_Engine_Conv::PptFreeformGeometry>();
        if (!ReadCustomGeometry(custom->second, w, h, *freeform))
            return false;
        shape.type = 0;
        shape.freeform = std::move(freeform);
    }
    else if (!preset || !PresetNumber(BoxAscii(BoxAttribute(preset->second, "prst")), number))
        return false;
    // The adjust values as the file gives them ("val N"), converted by the
    // preset's rule against the shape's size.
    std::vector<int32_t> adjust;
    if (const NamedNode* list = preset ? MainChild(preset->second, "avLst") : nullptr)
        for (const NamedNode& gd : list->second.Children())
        {
            const std::string formula = BoxAscii(BoxAttribute(gd.second, "fmla"));
            char* end = nullptr;
            const long long v = formula.compare(0, 4, "val ") == 0 ? std::strtoll(formula.c_str() + 4, &end, 10) : 0;
            adjust.push_back(end && !*end && v > INT32_MIN && v < INT32_MAX ? static_cast<int32_t>(v) : 0);
        }
    PZX_Engine::PZX_Transform2D size;
    size.ext.cx = static_cast<uint64_t>(w);
    size.ext.cy = static_cast<uint64_t>(h);
    if (preset)
    {
        const EshShapeTypeEnums type = PZX_Engine_Conv::ShapePropsConverterUtils::ConvertPreset(number, &size, adjust);
        if (type == 0 || type > 0xFFF)
            return false;
        shape.type = static_cast<uint16_t>(type);
    }
    for (size_t i = 0; i < adjust.size() && i < 10; ++i)
        shape.properties[static_cast<uint16_t>(kArtAdjust + i)] = static_cast<uint32_t>(adjust[i]);
    const NamedNode* styleNode = BoxChild(wsp, "style", {kBoxWps});
    const XmlNode* style = NodeOf(styleNode);
    // The fill: none, a solid colour, or what the style's reference gives.
    uint32_t rgb = 0;
    int64_t index = 0;
    bool filled = false;
    if (MainChild(spPr, "noFill"))
        filled = false;
    else if (const NamedNode* solid = MainChild(spPr, "solidFill"))
        filled = ChoiceColour(solid->second, theme, rgb);
    else if (const NamedNode* gradient = MainChild(spPr, "gradFill"))
        filled = ReadGradientFill(gradient->second, theme, shape);
    else if (const NamedNode* picture = MainChild(spPr, "blipFill"))
    {
        // A picture stretched over the shape, or laid in tiles; one the
        // package does not hold is no fill.
        const NamedNode* blip = MainChild(picture->second, "blip");
        const zvstring* embed = blip ? BoxRelationAttribute(blip->second, "embed") : nullptr;
        if (embed && !embed->empty())
        {
            shape.picture = *embed;
            shape.properties[kArtFillType] = MainChild(picture->second, "tile") ? 2 : 3;
            filled = true;
        }
    }
    else if (!MainChild(spPr, "gradFill") && !MainChild(spPr, "pattFill") && !MainChild(spPr, "blipFill") &&
             !MainChild(spPr, "grpFill"))
        filled = StyleColour(style, "fillRef", theme, index, rgb);
    shape.properties[kArtFillFlags] = filled ? 0x00100010 : 0x00100000;
    if (filled && !shape.properties.count(kArtFillType))
        shape.properties[kArtFillColour] = ArtColour(rgb);
    // The outline likewise; its width the file's, else the style's.
    const NamedNode* lineNode = MainChild(spPr, "ln");
    bool lined = false;
    int64_t width = lineNode ? BoxNumber(lineNode->second, "w", -1) : -1;
    if (lineNode && MainChild(lineNode->second, "noFill"))
        lined = false;
    else if (const NamedNode* solid = lineNode ? MainChild(lineNode->second, "solidFill") : nullptr)
        lined = ChoiceColour(solid->second, theme, rgb);
    else if (!lineNode || (!MainChild(lineNode->second, "gradFill") && !MainChild(lineNode->second, "pattFill")))
    {
        lined = StyleColour(style, "lnRef", theme, index, rgb);
        // The theme's line style of that index, else the usual theme's.
        static const int32_t kWidths[3] = {6350, 12700, 19050};
        const int64_t at = std::min<int64_t>(index, 3) - 1;
        if (lined && width < 0)
            width = theme && theme->themeLineWidths[at] >= 0 ? theme->themeLineWidths[at] : kWidths[at];
    }
    shape.properties[kArtLineFlags] = lined ? 0x00080008 : 0x00080000;
    if (lined)
    {
        shape.properties[kArtLineColour] = ArtColour(rgb);
        shape.properties[kArtLineWidth] = static_cast<uint32_t>(width < 0 ? 0 : std::min<int64_t>(width, 254000));
        const XmlNode& line = lineNode ? lineNode->second : spPr;
        if (const NamedNode* dash = lineNode ? MainChild(line, "prstDash") : nullptr)
            shape.properties[kArtLineDashing] = static_cast<uint32_t>(
                PZX_Engine_Conv::ShapePropsConverterUtils::ConvertPresetDashStyle(
                    DashCode(BoxAscii(BoxAttribute(dash->second, "val")))));
        if (lineNode)
        {
            shape.properties[kArtLineJoin] = MainChild(line, "bevel") ? 0 : MainChild(line, "miter") ? 1 : 2;
            ReadLineEnd(MainChild(line, "headEnd"), kArtLineStartArrow, kArtLineStartArrow + 2, shape);
            ReadLineEnd(MainChild(line, "tailEnd"), kArtLineStartArrow + 1, kArtLineStartArrow + 4, shape);
        }
    }
    return true;
}

// Reads a wpg:wgp or wpg:grpSp into a group of the members it can draw;
// false for none.
bool ReadArtGroup(const XmlNode& group, const DocxDocumentRecord* theme, ArtShape& shape, int depth)
{
    if (depth > 16)
        return false;
    shape.group = true;
    const NamedNode* properties = BoxChild(group, "grpSpPr", {kBoxWpg});
    const XmlNode* xfrm = properties ? NodeOf(MainChild(properties->second, "xfrm")) : nullptr;
    if (!ReadXfrm(xfrm, shape))
        return false;
    std::copy(shape.rect, shape.rect + 4, shape.inside);
    if (xfrm && MainChild(*xfrm, "chExt") &&
        !EmuRect(NodeOf(MainChild(*xfrm, "chOff")), NodeOf(MainChild(*xfrm, "chExt")), shape.inside))
        return false;
    for (const NamedNode& c : group.Children())
    {
        ArtShape member;
        if ((NamedIn(c.first, "wsp", {kBoxWps}) && ReadArtWsp(c.second, theme, member)) ||
            (NamedIn(c.first, "grpSp", {kBoxWpg}) && ReadArtGroup(c.second, theme, member, depth + 1)))
            shape.members.push_back(std::move(member));
    }
    return !shape.members.empty();
}

// Reads a w:drawing's wp:anchor, or its wp:inline (a shape in the line,
// inLine then set), whose graphic is a wps:wsp without text or a wpg:wgp;
// false for any other.
bool ReadDrawingShape(const XmlNode& drawing, const DocxDocumentRecord* theme, DocxTextBox& place, ArtShape& shape,
                      bool& inLine)
{
    const NamedNode* anchor = DrawingChild(drawing, "anchor");
    inLine = !anchor && (anchor = DrawingChild(drawing, "inline")) != nullptr;
    const NamedNode* graphic = anchor ? MainChild(anchor->second, "graphic") : nullptr;
    const NamedNode* data = graphic ? MainChild(graphic->second, "graphicData") : nullptr;
    if (!data || !ReadAnchorPlace(anchor->second, place, true))
        return false;
    const NamedNode* wsp = BoxChild(data->second, "wsp", {kBoxWps});
    const NamedNode* group = wsp ? nullptr : BoxChild(data->second, "wgp", {kBoxWpg});
    if (wsp ? BoxChild(wsp->second, "txbx", {kBoxWps}) || !ReadArtWsp(wsp->second, theme, shape)
            : !group || !ReadArtGroup(group->second, theme, shape, 0))
        return false;
    // The anchor's extent is the shape's own: a quarter turn's stands turned.
    if (shape.quarter && !inLine)
    {
        int64_t box[4] = {place.left, place.top, place.left + place.width, place.top + place.height};
        TurnByAQuarter(box);
        place.left = box[0];
        place.top = box[1];
        std::swap(place.width, place.height);
    }
    return true;
}

// A VML stroke weight: a length, a bare number counting EMUs as
// LibreOffice writes it; otherwise for none or one beyond 10 points.
int64_t VmlWeight(const zvstring* value, int64_t otherwise)
{
    const std::string text = BoxAscii(value);
    if (text.empty())
        return otherwise;
    char* end = nullptr;
    const long long emus = std::strtoll(text.c_str(), &end, 10);
    if (!*end)
        return emus >= 0 && emus <= 127000 ? emus : otherwise;
    int64_t twips = 0;
    return VmlTwips(text, twips) && twips >= 0 && twips <= 200 ? twips * 635 : otherwise;
}

// A VML point "x,y" in twips.
bool VmlPoint(const zvstring* value, int64_t& x, int64_t& y)
{
    const std::string text = BoxAscii(value);
    const size_t comma = text.find(',');
    return comma != std::string::npos && VmlTwips(text.substr(0, comma), x) && VmlTwips(text.substr(comma + 1), y);
}

// The kinds of VML shape drawn from their own properties.
bool VmlDrawnKind(const NamedNode& c)
{
    return NamedIn(c.first, "rect", {kBoxVml}) || NamedIn(c.first, "roundrect", {kBoxVml}) ||
           NamedIn(c.first, "oval", {kBoxVml}) || NamedIn(c.first, "line", {kBoxVml});
}

// A VML line's ends "x,y" as the rectangle they span (twips, or the group's
// units inside a group), flipped where they run back; false for ends that
// do not read or that meet.
bool VmlLineEnds(const XmlNode& node, bool inGroup, int64_t box[4], ArtShape& shape)
{
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (inGroup)
    {
        const auto number = [](const zvstring* value, int64_t& x, int64_t& y) {
            const std::string text = BoxAscii(value);
            char* end = nullptr;
            x = std::strtoll(text.c_str(), &end, 10);
            if (end == text.c_str() || *end != ',')
                return false;
            const char* second = end + 1;
            y = std::strtoll(second, &end, 10);
            return end != second && !*end && std::llabs(x) < (int64_t(1) << 30) && std::llabs(y) < (int64_t(1) << 30);
        };
        if (!number(BoxAttribute(node, "from"), x0, y0) || !number(BoxAttribute(node, "to"), x1, y1))
            return false;
    }
    else if (!VmlPoint(BoxAttribute(node, "from"), x0, y0) || !VmlPoint(BoxAttribute(node, "to"), x1, y1))
        return false;
    if (x0 == x1 && y0 == y1)
        return false;
    box[0] = std::min(x0, x1);
    box[1] = std::min(y0, y1);
    box[2] = std::max(x0, x1);
    box[3] = std::max(y0, y1);
    shape.flipH = x1 < x0;
    shape.flipV = y1 < y0;
    return true;
}

// Reads a VML shape's kind and look: its shape type, a rounded
// rectangle's corners, its fill (white unless it says; a line none) and
// outline (black 0.75 point wide unless it says).
void ReadVmlLook(const NamedNode& found, ArtShape& shape)
{
    const XmlNode& node = found.second;
    const bool line = NamedIn(found.first, "line", {kBoxVml});
    shape.type = line                                              ? kArtLine
                 : NamedIn(found.first, "oval", {kBoxVml})        ? kArtEllipse
                 : NamedIn(found.first, "roundrect", {kBoxVml})   ? kArtRoundRect
                                                                  : kArtRect;
    if (shape.type == kArtRoundRect)
    {
        // The corners' arc as a fraction of the smaller side's half: a
        // number, or 65536ths with an f.
        std::string arc = BoxAscii(BoxAttribute(node, "arcsize"));
        double fraction = 0.2;
        if (!arc.empty())
        {
            const bool fixed = arc.back() == 'f';
            if (fixed)
                arc.pop_back();
            char* end = nullptr;
            const double v = std::strtod(arc.c_str(), &end);
            if (!*end && std::isfinite(v) && v >= 0)
                fraction = std::min(1.0, fixed ? v / 65536 : v);
        }
        shape.properties[kArtAdjust] = static_cast<uint32_t>(std::lround(fraction * 10800));
    }
    const NamedNode* fill = BoxChild(node, "fill", {kBoxVml});
    const NamedNode* stroke = BoxChild(node, "stroke", {kBoxVml});
    const bool filled = !line && !VmlFalse(BoxAttribute(node, "filled")) &&
                        !(fill && VmlFalse(BoxAttribute(fill->second, "on")));
    shape.properties[kArtFillFlags] = filled ? 0x00100010 : 0x00100000;
    if (filled)
        shape.properties[kArtFillColour] =
            ArtColour(static_cast<uint32_t>(VmlColour(BoxAttribute(node, "fillcolor"), 0xFFFFFF)));
    const bool stroked =
        !VmlFalse(BoxAttribute(node, "stroked")) && !(stroke && VmlFalse(BoxAttribute(stroke->second, "on")));
    shape.properties[kArtLineFlags] = stroked ? 0x00080008 : 0x00080000;
    if (stroked)
    {
        int32_t colour = VmlColour(BoxAttribute(node, "strokecolor"), 0x000000);
        int64_t weight = VmlWeight(BoxAttribute(node, "strokeweight"), 9525);
        if (stroke)
        {
            colour = VmlColour(BoxAttribute(stroke->second, "color"), colour);
            weight = VmlWeight(BoxAttribute(stroke->second, "weight"), weight);
        }
        shape.properties[kArtLineColour] = ArtColour(static_cast<uint32_t>(colour));
        shape.properties[kArtLineWidth] = static_cast<uint32_t>(weight);
    }
}

// A whole number of a group's units (what a member's style gives: a
// number alone); false for any other.
bool VmlUnits(const std::string& text, int64_t& units)
{
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end || std::llabs(v) >= (1LL << 30))
        return false;
    units = v;
    return true;
}

// Reads a v:group's members it can draw (shapes drawn from their own
// properties and groups of them) in the group's units: its coordorigin and
// coordsize (1000 by 1000 unless it says), each member placed by its
// style's left, top, width and height in them; false for none.
bool ReadVmlGroup(const XmlNode& group, ArtShape& shape, int depth)
{
    if (depth > 16)
        return false;
    shape.group = true;
    int64_t origin[2] = {0, 0}, size[2] = {1000, 1000};
    for (const auto& pair : {std::make_pair("coordorigin", origin), std::make_pair("coordsize", size)})
    {
        const std::string text = BoxAscii(BoxAttribute(group, pair.first));
        const size_t comma = text.find(',');
        int64_t a = 0, b = 0;
        if (comma != std::string::npos && VmlUnits(text.substr(0, comma), a) && VmlUnits(text.substr(comma + 1), b))
            pair.second[0] = a, pair.second[1] = b;
    }
    if (size[0] <= 0 || size[1] <= 0)
        return false;
    shape.inside[0] = static_cast<int32_t>(origin[0]);
    shape.inside[1] = static_cast<int32_t>(origin[1]);
    shape.inside[2] = static_cast<int32_t>(origin[0] + size[0]);
    shape.inside[3] = static_cast<int32_t>(origin[1] + size[1]);
    for (const NamedNode& c : group.Children())
    {
        const bool nested = NamedIn(c.first, "group", {kBoxVml});
        if ((!nested && !VmlDrawnKind(c)) || BoxChild(c.second, "textbox", {kBoxVml}))
            continue;
        ArtShape member;
        int64_t box[4] = {0, 0, 0, 0};
        if (NamedIn(c.first, "line", {kBoxVml}))
        {
            if (!VmlLineEnds(c.second, true, box, member))
                continue;
        }
        else
        {
            std::map<std::string, std::string> style = VmlStyle(c.second);
            int64_t w = 0, h = 0;
            if (!VmlUnits(style["width"], w) || !VmlUnits(style["height"], h) || w <= 0 || h <= 0)
                continue;
            if (!VmlUnits(style["left"], box[0]))
                box[0] = 0;
            if (!VmlUnits(style["top"], box[1]))
                box[1] = 0;
            box[2] = box[0] + w;
            box[3] = box[1] + h;
        }
        for (int i = 0; i < 4; ++i)
            member.rect[i] = static_cast<int32_t>(box[i]);
        if (nested && !ReadVmlGroup(c.second, member, depth + 1))
            continue;
        if (!nested)
            ReadVmlLook(c, member);
        shape.members.push_back(std::move(member));
    }
    return !shape.members.empty();
}

// Reads a w:pict's v:rect, v:roundrect, v:oval or v:line without text, or
// its v:group of them, placed absolutely; false for any other.
bool ReadVmlShape(const XmlNode& pict, DocxTextBox& place, ArtShape& shape)
{
    const NamedNode* found = nullptr;
    for (const NamedNode& c : pict.Children())
        if (VmlDrawnKind(c) || NamedIn(c.first, "group", {kBoxVml}))
        {
            found = &c;
            break;
        }
    if (!found || BoxChild(found->second, "textbox", {kBoxVml}))
        return false;
    const XmlNode& node = found->second;
    if (NamedIn(found->first, "group", {kBoxVml}))
    {
        if (!ReadVmlPlace(node, place, false) || !ReadVmlGroup(node, shape, 0))
            return false;
    }
    else if (NamedIn(found->first, "line", {kBoxVml}))
    {
        // Its ends in the style's place (a position the ends give alone).
        std::map<std::string, std::string> style = VmlStyle(node);
        int64_t box[4] = {0, 0, 0, 0};
        if (style["position"] != "absolute" || !VmlLineEnds(node, false, box, shape))
            return false;
        place.left = box[0];
        place.top = box[1];
        place.width = box[2] - box[0];
        place.height = box[3] - box[1];
        const std::string& across = style["mso-position-horizontal-relative"];
        const std::string& down = style["mso-position-vertical-relative"];
        place.look.horizontal = across == "margin" ? 0 : across == "page" ? 1 : across == "char" ? 3 : 2;
        place.look.vertical = down == "margin" ? 0 : down == "page" ? 1 : down == "line" ? 3 : 2;
        place.horizontalRelation = place.look.horizontal <= 2 ? place.look.horizontal : 0;
        place.verticalRelation = place.look.vertical <= 2 ? place.look.vertical : 0;
        place.behind = !style["z-index"].empty() && style["z-index"][0] == '-';
        ReadVmlLook(*found, shape);
    }
    else
    {
        if (!ReadVmlPlace(node, place, false))
            return false;
        ReadVmlLook(*found, shape);
    }
    ReadVmlWrap(node, place);
    return true;
}

} // namespace

bool ReadVmlFloatPlace(const XmlNode& shape, DocxTextBox& box)
{
    if (!ReadVmlPlace(shape, box, false))
        return false;
    ReadVmlWrap(shape, box);
    return true;
}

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


bool ReadDrawnShapeElement(const NamedNode& element, uint32_t shapeId, const DocxDocumentRecord* theme, DocxDrawnShape& drawn)
{
    ArtShape shape;
    bool read = false;
    if (NamedIn(element.first, "drawing", {kBoxW, kBoxWStrict}))
        read = ReadDrawingShape(element.second, theme, drawn.place, shape, drawn.inLine);
    else if (NamedIn(element.first, "pict", {kBoxW, kBoxWStrict}))
        read = ReadVmlShape(element.second, drawn.place, shape);
    else if (NamedIn(element.first, "AlternateContent", {kBoxMc}))
    {
        // The first choice read, else the fallback where the block has no
        // choice (as for a text box).
        bool choices = false;
        for (const NamedNode& choice : element.second.Children())
        {
            if (!NamedIn(choice.first, "Choice", {kBoxMc}))
                continue;
            choices = true;
            const NamedNode* drawing = BoxChild(choice.second, "drawing", {kBoxW, kBoxWStrict});
            drawn.place = DocxTextBox();
            drawn.inLine = false;
            shape = ArtShape();
            if (drawing && (read = ReadDrawingShape(drawing->second, theme, drawn.place, shape, drawn.inLine)))
                break;
        }
        const NamedNode* fallback = BoxChild(element.second, "Fallback", {kBoxMc});
        const NamedNode* pict =
            fallback && !choices ? BoxChild(fallback->second, "pict", {kBoxW, kBoxWStrict}) : nullptr;
        if (!read && pict)
            read = ReadVmlShape(pict->second, drawn.place, shape);
    }
    if (!read)
        return false;
    drawn.drawing = ArtDrawing(shape, shapeId, drawn);
    return true;
}

} } // namespace ORX::ZavOFilter
