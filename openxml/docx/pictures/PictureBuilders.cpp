/*
 * Reads the w:drawing and w:pict elements of a document into pictures in a story. A builder
 * captures the whole element, and at its end the frame or VML shape is read into a new key's
 * helper, which receives id, size, crop, borders and, for a drawing, names and colours. A readable
 * element becomes one character of text with picture properties anchored on it, floating or in the
 * line; an unreadable one is recorded as a placeholder. Lengths become twips and crops 16.16
 * fractions on the way in. The key's state is remembered after its helper is filled and before the
 * key is handed on.
 */
#include "openxml/docx/pictures/PictureBuilders.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "formats/officeart/EshShapeImageData.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"
#include "openxml/docx/pictures/TextBoxBuilders.h"
#include "openxml/wordprocessingml/WmlBuilders.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdlib>
#include <memory>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace VMLUtils {

// Reads the number at the start of the text and ignores what follows, so "12.5pt" gives 12.5. The
// optional ok tells a real 0 from text that is no number.
double atof(const ORX::zvstring& text, bool* ok)
{
    // Narrowed to bytes; a longer text is read up to its 127th character.
    char buffer[128];
    const size_t n = std::min<size_t>(text.size(), sizeof buffer - 1);
    for (size_t i = 0; i < n; ++i)
        buffer[i] = static_cast<char>(text[i] & 0xFF);
    buffer[n] = 0;
    // Only a plain decimal number: no hexadecimal, infinity or NaN text.
    size_t at = 0;
    if (buffer[at] == '+' || buffer[at] == '-')
        ++at;
    // Looking one character ahead stays inside the buffer, because the closing zero ends the text
    // before its last place at the latest.
    const bool number = (buffer[at] >= '0' && buffer[at] <= '9') ||
                        (buffer[at] == '.' && buffer[at + 1] >= '0' && buffer[at + 1] <= '9');
    if (ok)
        *ok = number;
    if (!number)
        return 0;
    size_t end = at;
    while ((buffer[end] >= '0' && buffer[end] <= '9') || buffer[end] == '.')
        ++end;
    // An exponent counts only when a digit follows it, directly or after a sign, so "2em" stays 2
    // while "2e3" is 2000.
    if ((buffer[end] == 'e' || buffer[end] == 'E') &&
        ((buffer[end + 1] >= '0' && buffer[end + 1] <= '9') ||
         ((buffer[end + 1] == '+' || buffer[end + 1] == '-') && buffer[end + 2] >= '0' && buffer[end + 2] <= '9')))
        end += 2;
    while (buffer[end] >= '0' && buffer[end] <= '9')
        ++end;
    // Cut here so that strtod sees only the part checked above: "0x10" is cut after its first
    // digit and gives 0, not 16.
    buffer[end] = 0;
    const double v = std::strtod(buffer, nullptr);
    // A number too large for a double, such as 1e999, gives 0, though ok still says that a number
    // was there.
    return std::isfinite(v) ? v : 0;
}

// Handles one "name:value" declaration. Anything but a width or height leaves the style untouched,
// so it can be called for each part of a style in turn.
void parseDim(const ORX::zvstring& declaration, ShapeStyle& style)
{
    size_t colon = 0;
    while (colon < declaration.size() && declaration[colon] != ':')
        ++colon;
    if (colon >= declaration.size())
        return;
    const ORX::zvstring name(declaration.data(), colon);
    const bool width = TextIs(name, "width");
    if (!width && !TextIs(name, "height"))
        return;
    // Digits and points are taken from right after the colon. A sign is not accepted, so a size
    // cannot come out negative.
    size_t end = colon + 1;
    while (end < declaration.size() && ((declaration[end] >= '0' && declaration[end] <= '9') || declaration[end] == '.'))
        ++end;
    const ORX::zvstring number(declaration.data() + colon + 1, end - colon - 1);
    bool ok = false;
    atof(number, &ok);
    // A value such as "auto" clears the flag, and ReadVmlPicture then refuses the whole shape.
    if (!ok)
        style.numbers = false;
    // The whole rest of the declaration is the unit. A bare number counts as pixels, so "width:96"
    // gives 1440 twips.
    const ORX::zvstring unit = end < declaration.size()
                                   ? ORX::zvstring(declaration.data() + end, declaration.size() - end)
                                   : ORX::zvstring(L"px");
    // Twips for one of each unit: an inch has 1440, a point 20, and a pixel 15 at 96 an inch.
    static const struct
    {
        const char* unit;
        double factor;
    } kUnits[] = {{"pt", 20}, {"in", 1440}, {"mm", 56.69}, {"cm", 566.9}, {"pc", 240}, {"px", 15}};
    // Stays 0 for a unit that is not in the table, which makes the size 0.
    double factor = 0;
    for (const auto& u : kUnits)
        if (TextIs(unit, u.unit))
            factor = u.factor;
    // The half rounds to the nearest twip once the cast cuts the fraction: "72pt" gives 1440.5 and
    // then 1440. The upper limit is applied before the cast, as a double beyond 32 bits cannot be
    // converted.
    const double twips = 0.5 + atof(number) * factor;
    const int32_t value = twips >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(twips);
    if (width)
    {
        style.width = value;
        style.widthFound = true;
    }
    else
    {
        style.height = value;
        style.heightFound = true;
    }
}

// Splits a style at its semicolons and lets parseDim pick out the two sizes.
ShapeStyle parseShapeStyle(const ORX::zvstring& s)
{
    ShapeStyle style;
    size_t at = 0;
    // The position may equal the length: after a closing semicolon one empty declaration is
    // parsed, which changes nothing, and the loop then ends.
    while (at <= s.size())
    {
        size_t semicolon = at;
        while (semicolon < s.size() && s[semicolon] != ';')
            ++semicolon;
        // An empty declaration inside the text ends the search, so a width or height after ";;" is
        // not read.
        if (semicolon == at && semicolon < s.size())
            break;
        parseDim(ORX::zvstring(s.data() + at, semicolon - at), style);
        // Stops once both sizes are known. Until then a repeated one replaces the earlier:
        // "width:1pt;width:2pt;height:3pt" gives a width of 40 twips.
        if ((style.widthFound && style.heightFound) || semicolon >= s.size())
            break;
        at = semicolon + 1;
    }
    return style;
}

} // namespace VMLUtils

// From thousandths of a percent to a 16.16 fraction: 100000 becomes 65536, and 25000 becomes
// 16384.
int32_t convert_crop(int32_t v)
{
    return static_cast<int32_t>(0.5 + v * 0.65536);
}

// Takes the leading number as 16.16 units and ignores a letter after it, so "16384f" is a quarter
// of the side. On failure crop keeps its old value.
bool VmlCrop(const ORX::zvstring& text, int32_t& crop)
{
    bool ok = false;
    const double v = VMLUtils::atof(text, &ok);
    if (!ok)
        return false;
    const double rounded = std::round(v);
    // The limits are tested on the double, because casting a value outside 32 bits is undefined.
    crop = rounded >= 2147483647.0 ? 0x7FFFFFFF : rounded <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(rounded);
    return true;
}

namespace {

// Names in the XML tree are compared as codes, so a literal has to go through the same function to
// be comparable.
unsigned int PicCode(const char* text)
{
    return LocalNameCode(text);
}

// DrawingML names are looked for under their usual prefix and namespace
// (transitional or strict).
struct PicUsual
{
    const char* prefix;
    const char* transitional;
    const char* strict;
};
const PicUsual kPicWp = {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
                   "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"};
const PicUsual kPicA = {"a", "http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"};
const PicUsual kPicPic = {"pic", "http://schemas.openxmlformats.org/drawingml/2006/picture",
                    "http://purl.oclc.org/ooxml/drawingml/picture"};
const PicUsual kPicR = {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                  "http://purl.oclc.org/ooxml/officeDocument/relationships"};

// Local name and namespace both have to match. With prefixed set the usual prefix is required too;
// without it a document may bind the namespace to another prefix, which is how the VML lookups
// call it.
bool PicIs(const XmlName& name, const PicUsual& usual, const char* local, bool prefixed = true)
{
    if (name.GetLocalName() != PicCode(local))
        return false;
    if (prefixed && name.GetPrefix() != PicCode(usual.prefix))
        return false;
    return name.GetNamespace() == PicCode(usual.transitional) || name.GetNamespace() == PicCode(usual.strict);
}

// Gives the first match among the direct children, not deeper ones. The pointer leads into the
// node's own list, so it holds only while that list is unchanged.
const NamedNode* PicChild(const XmlNode& node, const PicUsual& usual, const char* local, bool prefixed = true)
{
    for (const NamedNode& c : node.Children())
        if (PicIs(c.first, usual, local, prefixed))
            return &c;
    return nullptr;
}

// An attribute without prefix.
const ORX::zvstring* PicPlain(const XmlNode& node, const char* local)
{
    // Prefix and namespace must both be 0, so an attribute such as r:id is not taken for a plain
    // "id".
    const unsigned int code = PicCode(local);
    for (const OfficeOpenXML::Attribute& a : node.Attributes())
        if (a.first.GetLocalName() == code && a.first.GetPrefix() == 0 && a.first.GetNamespace() == 0)
            return &a.second;
    return nullptr;
}

// For attributes that carry a namespace, such as r:embed; PicPlain finds those without one.
const ORX::zvstring* PicAttribute(const XmlNode& node, const PicUsual& usual, const char* local, bool prefixed = true)
{
    for (const OfficeOpenXML::Attribute& a : node.Attributes())
        if (PicIs(a.first, usual, local, prefixed))
            return &a.second;
    return nullptr;
}

// Accepts a null text, so the result of an attribute lookup can be passed straight in. On failure
// the value stays as it was, which lets a caller set a default beforehand, as ReadPictureOutline
// does with its width.
bool PicInteger(const ORX::zvstring* text, int32_t& value)
{
    int64_t v = 0;
    if (!text || !DecimalValue(*text, v) || v > 0x7FFFFFFF)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// One side's border of a picture: drawn or not, its width in twips and its
// colour (0xRRGGBB; -1 the automatic one).
void PicSetBorder(WrdPictureHelper& helper, int side, bool drawn, int32_t twips, int32_t colour = -1)
{
    // The current border is fetched, changed and handed back through the setter, so whatever is
    // not set here stays as it was. Side numbers run right, left, top, bottom, the order of kSides
    // in ReadVmlPicture.
    Smart_ptr<SC_Border> b;
    switch (side)
    {
    case 0: b = helper.getRightBorder(); break;
    case 1: b = helper.getLeftBorder(); break;
    case 2: b = helper.getTopBorder(); break;
    default: b = helper.getBottomBorder(); break;
    }
    if (!b)
        return;
    // A side that is not drawn gets both width 0 and style 0. A drawn one is held to 637 twips at
    // most.
    b->SetWidth(drawn ? static_cast<uint32_t>(std::min(twips, 637)) : 0);
    b->SetStyle(drawn ? 1 : 0);
    // With -1 the border keeps the colour it has. Otherwise the three bytes are taken apart:
    // 0xFF8000 gives 255, 128 and 0.
    if (drawn && colour >= 0)
        b->SetColor(SC_Color(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                             static_cast<uint8_t>(colour), 255));
    switch (side)
    {
    case 0: helper.setRightBorder(*b); break;
    case 1: helper.setLeftBorder(*b); break;
    case 2: helper.setTopBorder(*b); break;
    default: helper.setBottomBorder(*b); break;
    }
}

// The colour of a DrawingML line (an a:ln): -1 without a solid fill (no
// fill, or none said), else its sRGB value or a system colour's last value
// as 0xRRGGBB, black for any other.
int32_t PicLineColour(const XmlNode& line)
{
    const NamedNode* solid = PicChild(line, kPicA, "solidFill");
    if (!solid)
        return -1;
    uint32_t rgb = 0;
    const NamedNode* given = PicChild(solid->second, kPicA, "srgbClr");
    const ORX::zvstring* value = given ? PicPlain(given->second, "val") : nullptr;
    // The system colour is looked for only when there is no sRGB element. If one is there without
    // a usable value, the result is black.
    if (!given)
        if ((given = PicChild(solid->second, kPicA, "sysClr")))
            value = PicPlain(given->second, "lastClr");
    // Black instead of -1, because the line does have a solid fill and callers take -1 as no
    // colour given.
    if (!value || !HexValue(*value, 6, rgb))
        rgb = 0;
    return static_cast<int32_t>(rgb);
}

// A drawing percentage: thousandths of a percent, or a number of percent
// with its sign ("20%").
bool PicPercentage(const ORX::zvstring* text, double& fraction)
{
    if (!text || text->empty())
        return false;
    int64_t v = 0;
    // The two notations differ by a factor of 1000: "20%" and "20000" both give 0.2.
    if ((*text)[text->size() - 1] == '%')
    {
        ORX::zvstring number = *text;
        number.pop_back();
        if (!DecimalValue(number, v))
            return false;
        fraction = v / 100.0;
        return true;
    }
    if (!DecimalValue(*text, v))
        return false;
    fraction = v / 100000.0;
    return true;
}

// The colour effects of a blip that a Word picture holds: brightness and
// contrast, greys, black and white.
void PicReadColours(const XmlNode& blip, WrdPictureHelper& helper)
{
    EshPictureColours colours;
    if (const NamedNode* lum = PicChild(blip, kPicA, "lum"))
    {
        // An adjustment of 0 is treated like a missing one, so it does not mark the picture as
        // adjusted.
        double v = 0;
        if (PicPercentage(PicPlain(lum->second, "bright"), v) && v != 0)
            colours.setBrightnessFraction(v);
        if (PicPercentage(PicPlain(lum->second, "contrast"), v) && v != 0)
            colours.setContrastFraction(v);
    }
    // Black and white is held as greys drawn in two levels, as the binary
    // files of Word and LibreOffice hold it.
    colours.biLevel = PicChild(blip, kPicA, "biLevel") != nullptr;
    // Set for black and white as well, so the two flags have to be read together to tell plain
    // greys from two levels.
    colours.gray = colours.biLevel || PicChild(blip, kPicA, "grayscl") != nullptr;
    if (colours.adjusted())
        helper.setColours(colours);
}

// VML has one namespace for both forms, so it is entered twice and PicIs needs no special case.
const PicUsual kPicVml = {"v", "urn:schemas-microsoft-com:vml", "urn:schemas-microsoft-com:vml"};
const PicUsual kPicW10 = {"w10", "urn:schemas-microsoft-com:office:word", "urn:schemas-microsoft-com:office:word"};

} // namespace

// Fills the helper from a frame and is true only when an embedded picture was found. On false the
// helper may already hold the size, so callers drop the key they made for it.
bool ReadDrawingFrame(const NamedNode& frame, WrdPictureHelper& helper)
{
    if (!PicIs(frame.first, kPicWp, "inline") && !PicIs(frame.first, kPicWp, "anchor"))
        return false;
    const NamedNode* extent = PicChild(frame.second, kPicWp, "extent");
    int32_t cx = 0, cy = 0;
    // Both sides of the extent are required; without a size the frame cannot be shown as a
    // picture.
    if (!extent || !PicInteger(PicPlain(extent->second, "cx"), cx) || !PicInteger(PicPlain(extent->second, "cy"), cy))
        return false;
    // A twip is 635 EMUs (914400 an inch over 1440), so a width of 914400 gives 1440. The division
    // drops the remainder.
    helper.setWidthInTwips(cx / 635);
    helper.setHeightInTwips(cy / 635);
    // Each step gives null when the one before found nothing, so a frame holding a chart or a
    // drawn shape ends without an id instead of failing halfway.
    const NamedNode* graphic = PicChild(frame.second, kPicA, "graphic");
    const NamedNode* data = graphic ? PicChild(graphic->second, kPicA, "graphicData") : nullptr;
    const NamedNode* pic = data ? PicChild(data->second, kPicPic, "pic") : nullptr;
    const NamedNode* fill = pic ? PicChild(pic->second, kPicPic, "blipFill") : nullptr;
    const NamedNode* blip = fill ? PicChild(fill->second, kPicA, "blip") : nullptr;
    const ORX::zvstring* embed = blip ? PicAttribute(blip->second, kPicR, "embed") : nullptr;
    // A picture that is only linked has no r:embed and is refused here.
    if (!embed)
        return false;
    helper.setID(*embed);
    // Its name and alternative text go on its frame shape, where a .doc
    // keeps them.
    if (const NamedNode* properties = PicChild(frame.second, kPicWp, "docPr"))
    {
        if (const ORX::zvstring* name = PicPlain(properties->second, "name"))
            helper.setName(*name);
        if (const ORX::zvstring* description = PicPlain(properties->second, "descr"))
            helper.setDescription(*description);
    }
    PicReadColours(blip->second, helper);
    if (const NamedNode* rect = PicChild(fill->second, kPicA, "srcRect"))
    {
        int32_t v = 0;
        // A side that is missing or unreadable leaves its crop alone; the other sides are still
        // taken.
        if (PicInteger(PicPlain(rect->second, "l"), v))
            helper.setCropLeft(convert_crop(v));
        if (PicInteger(PicPlain(rect->second, "r"), v))
            helper.setCropRight(convert_crop(v));
        if (PicInteger(PicPlain(rect->second, "b"), v))
            helper.setCropBottom(convert_crop(v));
        if (PicInteger(PicPlain(rect->second, "t"), v))
            helper.setCropTop(convert_crop(v));
    }
    // Its outline as its borders: none without a fill, a solid fill's
    // colour; 0.75 point when no width is said.
    const NamedNode* shape = PicChild(pic->second, kPicPic, "spPr");
    const NamedNode* line = shape ? PicChild(shape->second, kPicA, "ln") : nullptr;
    int32_t w = 0;
    bool sized = line && PicInteger(PicPlain(line->second, "w"), w);
    const bool unfilled = line && PicChild(line->second, kPicA, "noFill");
    const int32_t colour = line ? PicLineColour(line->second) : -1;
    // A solid line without a width gets 9525 EMUs, which are 15 twips. Without a width or a solid
    // fill nothing is set and the borders stay as they are.
    if (line && !sized && colour >= 0)
    {
        w = 9525;
        sized = true;
    }
    if (sized)
    {
        // A line thinner than 635 EMUs comes to 0 twips and is not drawn. One with a width but no
        // fill stated is drawn in the automatic colour.
        const int32_t twips = w / 635;
        for (int side = 0; side < 4; ++side)
            PicSetBorder(helper, side, twips >= 1 && !unfilled, twips, colour);
    }
    return true;
}

// The VML counterpart of ReadDrawingFrame. It too may leave the helper partly filled when it
// returns false.
bool ReadVmlPicture(const XmlNode& pict, WrdPictureHelper& helper)
{
    const NamedNode* shape = PicChild(pict, kPicVml, "shape", false);
    // A shape with a text box is not a picture, even if it has image data.
    if (!shape || PicChild(shape->second, kPicVml, "textbox", false))
        return false;
    const NamedNode* image = PicChild(shape->second, kPicVml, "imagedata", false);
    // Prefixes are left free in these lookups; the namespace alone decides.
    const ORX::zvstring* id = image ? PicAttribute(image->second, kPicR, "id", false) : nullptr;
    if (!id || id->empty())
        return false;
    if (const ORX::zvstring* style = PicPlain(shape->second, "style"))
    {
        const VMLUtils::ShapeStyle size = VMLUtils::parseShapeStyle(*style);
        // A size that is not a plain number refuses the shape, since its shown size would be a
        // guess.
        if (!size.numbers)
            return false;
        helper.setHeightInTwips(size.height);
        helper.setWidthInTwips(size.width);
    }
    // The order matches the case numbers of the switch below, so the two have to change together.
    static const char* const kCrops[] = {"cropleft", "croptop", "cropright", "cropbottom"};
    for (int side = 0; side < 4; ++side)
    {
        const ORX::zvstring* text = PicPlain(image->second, kCrops[side]);
        int32_t crop = 0;
        if (!text)
            continue;
        // A missing crop is skipped, but one that cannot be read refuses the whole picture.
        if (!VmlCrop(*text, crop))
            return false;
        switch (side)
        {
        case 0: helper.setCropLeft(crop); break;
        case 1: helper.setCropTop(crop); break;
        case 2: helper.setCropRight(crop); break;
        default: helper.setCropBottom(crop); break;
        }
    }
    helper.setID(*id);
    // w10 borders: "none" draws none, any other type a single line; the
    // width is in eighths of a point.
    static const char* const kSides[] = {"borderright", "borderleft", "bordertop", "borderbottom"};
    for (int side = 0; side < 4; ++side)
    {
        const NamedNode* border = PicChild(shape->second, kPicW10, kSides[side], false);
        if (!border)
            continue;
        const ORX::zvstring* type = PicPlain(border->second, "type");
        int32_t width = 0;
        // The result is not needed: a missing width leaves the 0 set above, and the border then
        // gets width 0.
        PicInteger(PicPlain(border->second, "width"), width);
        // Eight eighths are one point: a width of 8 gives 20 twips, and 4 gives 10. The product is
        // formed in 64 bits and limited to 0 to 637 before it is narrowed.
        const int64_t twips = int64_t(width) * 20 / 8;
        PicSetBorder(helper, side, !(type && TextIs(*type, "none")), static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(twips, 637))));
    }
    return true;
}

namespace {

// Whether the package floats the picture: a drawing's wp:anchor frame, or a
// VML shape placed absolutely.
bool Floats(const XmlNode& node, bool drawing)
{
    // The frame is the drawing's first child, so an empty drawing does not float.
    if (drawing)
        return !node.Children().empty() && PicIs(node.Children().front().first, kPicWp, "anchor");
    const NamedNode* shape = PicChild(node, kPicVml, "shape", false);
    const ORX::zvstring* style = shape ? PicPlain(shape->second, "style") : nullptr;
    if (!style)
        return false;
    // Spaces are dropped, so "position: absolute" is found too. Characters beyond ASCII become "?"
    // so that they cannot turn into letters of the text searched for.
    std::string text;
    for (unsigned short u : *style)
        if (u != ' ')
            text += static_cast<char>(u < 128 ? u : '?');
    return text.find("position:absolute") != std::string::npos;
}

const PicUsual kPicMc = {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006",
                         "http://schemas.openxmlformats.org/markup-compatibility/2006"};

// The offset of a wp:positionH or wp:positionV, in twips, or the alignment
// that places it in place of one (SC_ShapeAlign), and what it is measured
// from (relations as SC_FloatingPicture's); false for a frame placed from
// another of the page's areas, or by neither.
bool FramePosition(const XmlNode& frame, const char* local, bool across, int32_t& twips, int32_t& relation,
                   int32_t& align)
{
    // Without a position element or its relativeFrom there is nothing to measure from, so the
    // frame cannot be placed.
    const NamedNode* position = PicChild(frame, kPicWp, local);
    const ORX::zvstring* from = position ? PicPlain(position->second, "relativeFrom") : nullptr;
    if (!from)
        return false;
    const NamedNode* offset = PicChild(position->second, kPicWp, "posOffset");
    // An offset goes before an alignment; the alignment is looked at only when there is no offset.
    const NamedNode* aligned = offset ? nullptr : PicChild(position->second, kPicWp, "align");
    int32_t emus = 0;
    twips = 0;
    align = aligned ? ShapeAlignOf(aligned->second.Text()) : kShapeByOffset;
    // An offset has to be a readable number. Without one, a missing alignment, or one that
    // ShapeAlignOf answers with kShapeByOffset, leaves the frame unplaced.
    if (offset ? !PicInteger(&offset->second.Text(), emus) : align == kShapeByOffset)
        return false;
    // 0 is the margin, 1 the page, 2 the column or paragraph, 3 the character or line. The last
    // two depend on the direction, so "column" in a positionV is refused.
    if (TextIs(*from, "margin"))
        relation = 0;
    else if (TextIs(*from, "page"))
        relation = 1;
    else if (TextIs(*from, across ? "column" : "paragraph"))
        relation = 2;
    else if (TextIs(*from, across ? "character" : "line"))
        relation = 3;
    else
        return false;
    // An aligned frame has no offset, so this gives 0 for it.
    twips = emus / 635;
    return true;
}

// A floating picture's outline (the a:ln of its pic:spPr): its colour
// (PicLineColour) and its width in EMUs (0.75 point when unsaid, at most 10
// points). None without a solid fill.
void ReadPictureOutline(const NamedNode& frame, int32_t& colour, int32_t& width)
{
    // Set to no outline first, so each early return leaves both outputs in a usable state.
    colour = -1;
    width = 0;
    const NamedNode* graphic = PicChild(frame.second, kPicA, "graphic");
    const NamedNode* data = graphic ? PicChild(graphic->second, kPicA, "graphicData") : nullptr;
    const NamedNode* pic = data ? PicChild(data->second, kPicPic, "pic") : nullptr;
    const NamedNode* shape = pic ? PicChild(pic->second, kPicPic, "spPr") : nullptr;
    const NamedNode* line = shape ? PicChild(shape->second, kPicA, "ln") : nullptr;
    // The colour is stored within the test. When there is no solid fill it stays -1 and the width
    // 0, even if the line states a width.
    if (!line || (colour = PicLineColour(line->second)) < 0)
        return;
    int32_t w = 9525;
    // A missing, unreadable or negative width falls back to 9525; a stated 0 is kept.
    if (!PicInteger(PicPlain(line->second, "w"), w) || w < 0)
        w = 9525;
    width = std::min(w, 127000);
}

} // namespace

namespace {

// A w:pict's picture placed absolutely on the page by its v:shape's style
// (offsets or mso-position alignments from the areas it names), with a key
// of its own; null for one placed otherwise or not read.
std::unique_ptr<SC_FloatingPicture> ReadVmlFloatingPicture(const XmlNode& pict)
{
    const NamedNode* shape = PicChild(pict, kPicVml, "shape", false);
    DocxTextBox place;
    std::unique_ptr<SC_PictureAccessorKeyW2007> key(new SC_PictureAccessorKeyW2007);
    // Place and picture both have to be readable. On failure the key goes with its unique_ptr and
    // the caller gets null.
    if (!shape || !ReadVmlFloatPlace(shape->second, place) || !ReadVmlPicture(pict, key->pictureHelper()))
        return nullptr;
    const WrdPictureHelper& helper = key->pictureHelper();
    std::unique_ptr<SC_FloatingPicture> floating(new SC_FloatingPicture);
    // Holding the edges within plus or minus 0x3FFFFFFF keeps right minus left inside 32 bits: the
    // widest span is 0x7FFFFFFE.
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::max<int64_t>(-0x3FFFFFFF, std::min<int64_t>(v, 0x3FFFFFFF))); };
    floating->left = clamp(place.left);
    floating->top = clamp(place.top);
    // The edges come from the shape's place, not from the size in the helper.
    floating->right = clamp(place.left + place.width);
    floating->bottom = clamp(place.top + place.height);
    floating->horizontal = place.look.horizontal;
    floating->vertical = place.look.vertical;
    floating->alignAcross = place.look.alignAcross;
    floating->alignDown = place.look.alignDown;
    floating->behindText = place.behind;
    floating->wrapMode = static_cast<int32_t>(place.wrapMode);
    floating->wrapKind = static_cast<int32_t>(place.wrapKind);
    // The floating picture holds its crop as fractions, so 32768 becomes 0.5. The order is left,
    // top, right, bottom.
    const int32_t crops[4] = {helper.getCropLeft(), helper.getCropTop(), helper.getCropRight(), helper.getCropBottom()};
    for (int side = 0; side < 4; ++side)
        floating->crop[side] = crops[side] / 65536.0;
    // Done while the key is still held under its own type, before the line below passes it to the
    // floating picture.
    key->rememberAsRead();
    floating->key.reset(key.release());
    return floating;
}

} // namespace

// Takes a w:drawing or the mc:AlternateContent around one and gives a floating picture with a key
// of its own. Null means that there is no anchored drawing, or that its picture or position cannot
// be read.
std::unique_ptr<SC_FloatingPicture> ReadFloatingPicture(const NamedNode& element)
{
    // The drawing itself, or the first choice or fallback that holds one.
    const NamedNode* drawing = nullptr;
    static const unsigned int drawingCode = LocalNameCode("drawing");
    if (IsWml(element.first) && element.first.GetLocalName() == drawingCode)
        drawing = &element;
    else if (PicIs(element.first, kPicMc, "AlternateContent", false))
        for (const NamedNode& branch : element.second.Children())
        {
            if (!PicIs(branch.first, kPicMc, "Choice", false) && !PicIs(branch.first, kPicMc, "Fallback", false))
                continue;
            // Only direct children of a branch are searched, and a branch without a drawing leaves
            // the search to the next one.
            for (const NamedNode& c : branch.second.Children())
                if (IsWml(c.first) && c.first.GetLocalName() == drawingCode)
                {
                    drawing = &c;
                    break;
                }
            if (drawing)
                break;
        }
    if (!drawing || drawing->second.Children().empty() ||
        !PicIs(drawing->second.Children().front().first, kPicWp, "anchor"))
        return nullptr;
    const NamedNode& frame = drawing->second.Children().front();
    std::unique_ptr<SC_PictureAccessorKeyW2007> key(new SC_PictureAccessorKeyW2007);
    if (!ReadDrawingFrame(frame, key->pictureHelper()))
        return nullptr;
    std::unique_ptr<SC_FloatingPicture> floating(new SC_FloatingPicture);
    const XmlNode& anchor = frame.second;
    const ORX::zvstring* simple = PicPlain(anchor, "simplePos");
    // When this attribute is on, the x and y of the wp:simplePos child are used, and positionH and
    // positionV are not read.
    if (simple && (TextIs(*simple, "1") || TextIs(*simple, "true") || TextIs(*simple, "on")))
    {
        // Placed from the page's corner.
        const NamedNode* at = PicChild(anchor, kPicWp, "simplePos");
        int32_t x = 0, y = 0;
        // Both coordinates are needed; there is no fallback to the other positions.
        if (!at || !PicInteger(PicPlain(at->second, "x"), x) || !PicInteger(PicPlain(at->second, "y"), y))
            return nullptr;
        floating->left = x / 635;
        floating->top = y / 635;
        // Relation 1 is the page, as in FramePosition.
        floating->horizontal = floating->vertical = 1;
    }
    else if (!FramePosition(anchor, "positionH", true, floating->left, floating->horizontal, floating->alignAcross) ||
             !FramePosition(anchor, "positionV", false, floating->top, floating->vertical, floating->alignDown))
        return nullptr;
    const WrdPictureHelper& helper = key->pictureHelper();
    // Added in 64 bits and held at the largest 32-bit value, so a far offset with a large size
    // cannot wrap to a negative edge.
    floating->right = static_cast<int32_t>(std::min<int64_t>(int64_t(floating->left) + helper.getWidthInTwips(),
                                                             0x7FFFFFFF));
    floating->bottom = static_cast<int32_t>(std::min<int64_t>(int64_t(floating->top) + helper.getHeightInTwips(),
                                                              0x7FFFFFFF));
    const int32_t crops[4] = {helper.getCropLeft(), helper.getCropTop(), helper.getCropRight(),
                              helper.getCropBottom()};
    for (int side = 0; side < 4; ++side)
        floating->crop[side] = crops[side] / 65536.0;
    const ORX::zvstring* behind = PicPlain(anchor, "behindDoc");
    floating->behindText = behind && (TextIs(*behind, "1") || TextIs(*behind, "true") || TextIs(*behind, "on"));
    // Start values for the wrap, set before ReadAnchorWrap is given both to fill in.
    uint32_t mode = 3, kind = 0;
    ReadAnchorWrap(anchor, mode, kind, floating->wrapDistances);
    floating->wrapMode = static_cast<int32_t>(mode);
    floating->wrapKind = static_cast<int32_t>(kind);
    ReadPictureOutline(frame, floating->line, floating->lineWidth);
    // Taken after ReadDrawingFrame has filled the helper, so the later comparison is with what the
    // document said.
    key->rememberAsRead();
    floating->key.reset(key.release());
    return floating;
}

namespace {

// Records a run's w:drawing or w:pict whole; at its end it becomes a
// picture when it reads as one (floating on the page where its drawing is
// anchored by offsets or alignments), else a recorded placeholder. Out of
// the main text a picture the package floats and that cannot be placed
// stays a placeholder too: laid in its line it would push the header's text
// and the page's body about (a page's backdrop, a logo beside the text).
template <class D>
class PictureCapture : public D
{
public:
    // Keeps references to the two lists, so both have to outlive the builder. The parameter itself
    // is copied.
    PictureCapture(const TopLevelParameter& parameter, std::vector<uint32_t>& placeholders,
                   std::vector<uint32_t>& pictures, bool drawing)
        : m_parameter(parameter), m_placeholders(placeholders), m_pictures(pictures), m_drawing(drawing) {}
    // Hands out the node that the element's content is collected in, which FinishChildren then
    // reads as a whole.
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    // Tries the element as a picture, then as a floating one, and ends either with a placeholder
    // or with a character and its picture run. The position goes into the matching list.
    void FinishChildren(const XmlName&) override
    {
        SC_Story& story = *m_parameter.story;
        std::unique_ptr<SC_PictureAccessorKeyW2007> key(new SC_PictureAccessorKeyW2007);
        // The key is read from m_node here, before the node is moved into the kept element below.
        bool readable = false;
        if (m_drawing)
            readable = !m_node.Children().empty() && ReadDrawingFrame(m_node.Children().front(), key->pictureHelper());
        else
            readable = ReadVmlPicture(m_node, key->pictureHelper());
        // Stories are told apart by address: the question is which story this is, not what it
        // holds.
        const bool main = &story == &m_parameter.document->MainTextStory();
        const bool shown = main || &story == &m_parameter.document->HeadersAndFootersStory() ||
                           &story == &m_parameter.document->NotesStory();
        // A drawing anchored on the page of the main text, a header, a
        // footer or a note floats there, its character taking no room in
        // the line.
        NamedNode element(m_name, std::move(m_node));
        // From here on the content is in element.second; m_node has been moved from and is not
        // read again.
        std::unique_ptr<SC_FloatingPicture> floating;
        if (readable && shown && Floats(element.second, m_drawing))
            floating = m_drawing ? ReadFloatingPicture(element) : ReadVmlFloatingPicture(element.second);
        // In the main text a floating picture that cannot be placed falls back to the line.
        // Elsewhere readable is cleared, so it takes the placeholder path.
        const bool keptFloating = readable && !main && !floating && Floats(element.second, m_drawing);
        if (keptFloating)
            readable = false;
        if (!readable)
        {
            KeptElement* kept = nullptr;
            // The element's content is moved into the placeholder, so what follows works through
            // kept and not through element.
            m_placeholders.push_back(AddRecordedPlaceholder(story, m_name, std::move(element.second), &kept));
            // A save into another format floats it where the package does.
            if (keptFloating && m_drawing && kept)
                kept->savedFloating = ReadFloatingPicture(kept->element);
            return;
        }
        key->rememberAsRead();
        // Taken before the append, so it is the position of the character about to be added and
        // the anchor of its run.
        const uint32_t at = story.GetDocText().GetNumChars();
        const unsigned short picture = 1;
        story.GetDocText().AppendText(&picture, 1);
        // The run takes over the key, so the unique_ptr is empty afterwards.
        Smart_ptr<SC_PictureProperties> run(new SC_PictureProperties(at, 1, key.release()));
        // The run keeps the element it was read from, with its name, as
        // the only child of its node.
        XmlNode* kept = new XmlNode;
        kept->Children().push_back(std::move(element));
        run->setXmlNode(kept);
        // Null for a picture in the line; the run holds its one character in either case.
        run->setFloating(std::move(floating));
        SC_PictureList& list = story.PictureList();
        // Pictures mostly arrive in text order and go to the end. One that does not lie after the
        // last anchor is left to AddPicture. The size is tested first because an empty list has no
        // last entry.
        if (list.size() == 0 || (*list.rbegin())->Anchor() < at)
            list.push_back(run);
        else
            list.AddPicture(run);
        m_pictures.push_back(at);
    }

private:
    TopLevelParameter m_parameter;
    std::vector<uint32_t>& m_placeholders;
    std::vector<uint32_t>& m_pictures;
    // True for a w:drawing, false for a w:pict; it chooses the reader and the test for floating.
    bool m_drawing;
    XmlName m_name;
    // Emptied by the move in FinishChildren, so a builder serves a single element.
    XmlNode m_node;
};

} // namespace

// The new builder is returned as a bare pointer for the caller to own. It adds positions to both
// lists when the element ends.
ZavO::WML::iCT_Drawing_Builder* NewDrawingBuilder(const TopLevelParameter& parameter,
                                                  std::vector<uint32_t>& placeholders, std::vector<uint32_t>& pictures)
{
    return new PictureCapture<ZavO::WML::iCT_Drawing_Builder_Default>(parameter, placeholders, pictures, true);
}

// The same capture for w:pict: the last argument sends the element through the VML readers.
ZavO::WML::iCT_Picture_Builder* NewVmlPictureBuilder(const TopLevelParameter& parameter,
                                                     std::vector<uint32_t>& placeholders,
                                                     std::vector<uint32_t>& pictures)
{
    return new PictureCapture<ZavO::WML::iCT_Picture_Builder_Default>(parameter, placeholders, pictures, false);
}

} } // namespace ORX::ZavOFilter
