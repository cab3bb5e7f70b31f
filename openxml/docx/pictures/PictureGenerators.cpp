#include "openxml/docx/pictures/PictureGenerators.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "formats/word/WrdBorder.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshShapeImageData.h"
#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/zip/ZipLimits.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/export/FieldGenerators.h"
#include "openxml/docx/export/HeaderGenerators.h"
#include "openxml/docx/ZavoArchive.h"
#include "openxml/docx/pictures/DrawingXml.h"
#include "openxml/docx/pictures/DrawnShapes.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"

#include <deque>
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlWriters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

const char kOutA[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char kOutWps[] = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
const char kOutWpg[] = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";

// A name as the parser gives it: "URI\nlocal\nprefix", or "local" alone.
XmlName DrawingName(const char* uri, const char* local, const char* prefix)
{
    std::vector<unsigned short> units;
    const auto add = [&units](const char* s) {
        for (; *s; ++s)
            units.push_back(static_cast<unsigned char>(*s));
    };
    if (uri)
    {
        add(uri);
        units.push_back('\n');
    }
    add(local);
    if (uri)
    {
        units.push_back('\n');
        add(prefix);
    }
    units.push_back(0);
    return XmlName::FromParser(units.data());
}

ORX::zvstring DrawingText(int64_t n)
{
    return ORX::zvstring(std::to_wstring(n).c_str());
}

XmlNode& AddElement(XmlNode& parent, const char* uri, const char* local, const char* prefix)
{
    parent.Children().emplace_back(DrawingName(uri, local, prefix), XmlNode());
    return parent.Children().back().second;
}

void SetAttribute(XmlNode& node, const char* local, const ORX::zvstring& value)
{
    node.Attributes().emplace_back(DrawingName(nullptr, local, nullptr), value);
}

// A solid fill of the colour 0xRRGGBB.
void AddSolidFill(XmlNode& parent, int32_t colour)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour) & 0xFFFFFFu);
    SetAttribute(AddElement(AddElement(parent, kOutA, "solidFill", "a"), kOutA, "srgbClr", "a"), "val",
                 ORX::zvstring(std::wstring(hex, hex + 6).c_str()));
}

namespace {

const char kOutWml[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kOutWp[] = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char kOutPic[] = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char kOutR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// wp:align's values by SC_ShapeAlign, across and down.
const wchar_t* const kAlignAcross[] = {L"", L"left", L"center", L"right", L"inside", L"outside"};
const wchar_t* const kAlignDown[] = {L"", L"top", L"center", L"bottom", L"inside", L"outside"};
const wchar_t kOutImageRelationship[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// A w:drawing the run owns while it is written.
class NewDrawingChoice : public ZavO::WML::EG_RunInnerContent_Choice
{
public:
    explicit NewDrawingChoice(NamedNode&& element) : m_element(std::move(element)) {}
    void accept(ZavO::WML::EG_RunInnerContent_Visitor& v) override { WriteRecorded(v.Handler(), m_element); }

private:
    NamedNode m_element;
};

class KeptDrawingChoice : public ZavO::WML::EG_RunInnerContent_Choice
{
public:
    explicit KeptDrawingChoice(const NamedNode& element) : m_element(element) {}
    void accept(ZavO::WML::EG_RunInnerContent_Visitor& v) override { WriteRecorded(v.Handler(), m_element); }

private:
    const NamedNode& m_element;
};

// A blip fill's a:srcRect: the crop of each side (left, top, right,
// bottom; fractions of the picture) in thousandths of a percent, an uncropped
// side left out.
void AddSourceRect(XmlNode& fill, const double crops[4])
{
    XmlNode& rect = AddElement(fill, kOutA, "srcRect", "a");
    static const char* const kSides[] = {"l", "t", "r", "b"};
    for (int i = 0; i < 4; ++i)
    {
        const double v = 0.5 + crops[i] * 100000;
        const int64_t value = v >= 2147483647.0 ? 0x7FFFFFFF : v <= -2147483648.0 ? INT32_MIN : static_cast<int64_t>(v);
        if (value != 0)
            SetAttribute(rect, kSides[i], DrawingText(value));
    }
}

// A blip's colour effects: black and white, else greys, then brightness and
// contrast in thousandths of a percent, each left out where the picture is
// unchanged by it. The binary properties hold whole percents in steps of
// their own (20 % brightness is 6553 or 6540 of 32768): they are written as
// the whole percents they stand for, which readers keeping whole percents
// (LibreOffice) would otherwise cut to the percent below.
void AddBlipColours(XmlNode& blip, const EshPictureColours& colours)
{
    if (colours.biLevel)
        SetAttribute(AddElement(blip, kOutA, "biLevel", "a"), "thresh", ORX::zvstring(L"50000"));
    else if (colours.gray)
        AddElement(blip, kOutA, "grayscl", "a");
    const auto thousandths = [](double fraction) {
        return DrawingText(static_cast<int64_t>(std::floor(fraction * 100 + 0.5)) * 1000);
    };
    const bool bright = colours.brightnessSet && colours.brightness != 0;
    const bool contrast = colours.contrastSet && colours.contrast != 0x10000;
    if (!bright && !contrast)
        return;
    XmlNode& lum = AddElement(blip, kOutA, "lum", "a");
    if (bright)
        SetAttribute(lum, "bright", thousandths(colours.brightnessFraction()));
    if (contrast)
        SetAttribute(lum, "contrast", thousandths(colours.contrastFraction()));
}

bool DrawnBorder(const Smart_ptr<SC_Border>& border)
{
    return border && border->GetStyle() != 0;
}

} // namespace

bool PictureFileType(int32_t kind, const char*& extension, const wchar_t*& contentType)
{
    switch (kind)
    {
    case EshBlipType_jpeg:
    case EshBlipType_cmykJpeg: extension = "jpg"; contentType = L"image/jpeg"; return true;
    case EshBlipType_png: extension = "png"; contentType = L"image/png"; return true;
    case EshBlipType_emf: extension = "emf"; contentType = L"image/x-emf"; return true;
    case EshBlipType_wmf: extension = "wmf"; contentType = L"image/x-wmf"; return true;
    case EshBlipType_dib: extension = "bmp"; contentType = L"image/bmp"; return true;
    case kBlipGif: extension = "gif"; contentType = L"image/gif"; return true;
    case kBlipTiff: extension = "tiff"; contentType = L"image/tiff"; return true;
    default: return false;
    }
}

namespace {

// A picture frame's properties (its own name, else "Picture ID", and its
// alternative text) and graphic: the pic:pic of the part related as
// relationshipId, with its colour adjustments and crop (fractions cut off
// each side), for its shape properties to follow.
XmlNode& AddFramedPicture(XmlNode& frame, uint32_t id, const ORX::zvstring& relationshipId,
                          const EshPictureColours& colours, const double crop[4], const PictureNames& names)
{
    const ORX::zvstring name =
        names.name.empty() ? ORX::zvstring(ORX::zvstring(L"Picture ") + DrawingText(id)) : names.name;
    XmlNode& properties = AddElement(frame, kOutWp, "docPr", "wp");
    SetAttribute(properties, "id", DrawingText(id));
    SetAttribute(properties, "name", name);
    if (!names.description.empty())
        SetAttribute(properties, "descr", names.description);
    XmlNode& locks = AddElement(AddElement(frame, kOutWp, "cNvGraphicFramePr", "wp"), kOutA, "graphicFrameLocks", "a");
    SetAttribute(locks, "noChangeAspect", ORX::zvstring(L"1"));
    XmlNode& data = AddElement(AddElement(frame, kOutA, "graphic", "a"), kOutA, "graphicData", "a");
    SetAttribute(data, "uri", ORX::zvstring(L"http://schemas.openxmlformats.org/drawingml/2006/picture"));
    XmlNode& pic = AddElement(data, kOutPic, "pic", "pic");
    XmlNode& nonVisual = AddElement(pic, kOutPic, "nvPicPr", "pic");
    XmlNode& cNvPr = AddElement(nonVisual, kOutPic, "cNvPr", "pic");
    SetAttribute(cNvPr, "id", DrawingText(id));
    SetAttribute(cNvPr, "name", name);
    AddElement(nonVisual, kOutPic, "cNvPicPr", "pic");
    XmlNode& fill = AddElement(pic, kOutPic, "blipFill", "pic");
    XmlNode& blip = AddElement(fill, kOutA, "blip", "a");
    blip.Attributes().emplace_back(DrawingName(kOutR, "embed", "r"), relationshipId);
    AddBlipColours(blip, colours);
    AddSourceRect(fill, crop);
    AddElement(AddElement(fill, kOutA, "stretch", "a"), kOutA, "fillRect", "a");
    return pic;
}

} // namespace

NamedNode NewInlineDrawing(const SC_Picture& picture, const ORX::zvstring& relationshipId, uint32_t id,
                           const EshPictureColours& colours, const PictureNames& names)
{
    NamedNode drawing(DrawingName(kOutWml, "drawing", "w"), XmlNode());
    XmlNode& frame = AddElement(drawing.second, kOutWp, "inline", "wp");
    // No room kept round it: LibreOffice reads an inline frame without these
    // as kept an eighth of an inch from the text on each side.
    for (const char* side : {"distT", "distB", "distL", "distR"})
        SetAttribute(frame, side, ORX::zvstring(L"0"));
    const int64_t cx = int64_t(std::max(0, picture.getFinalWidthInTwips())) * 635;
    const int64_t cy = int64_t(std::max(0, picture.getFinalHeightInTwips())) * 635;
    XmlNode& extent = AddElement(frame, kOutWp, "extent", "wp");
    SetAttribute(extent, "cx", DrawingText(cx));
    SetAttribute(extent, "cy", DrawingText(cy));
    const double crops[] = {picture.getCroppingLeft(), picture.getCroppingTop(), picture.getCroppingRight(),
                            picture.getCroppingBottom()};
    XmlNode& pic = AddFramedPicture(frame, id, relationshipId, colours, crops, names);
    XmlNode& shape = AddElement(pic, kOutPic, "spPr", "pic");
    XmlNode& ext = AddElement(AddElement(shape, kOutA, "xfrm", "a"), kOutA, "ext", "a");
    SetAttribute(ext, "cx", DrawingText(cx));
    SetAttribute(ext, "cy", DrawingText(cy));
    SetAttribute(AddElement(shape, kOutA, "prstGeom", "a"), "prst", ORX::zvstring(L"rect"));
    // The outline: as wide as the widest drawn border, whatever its side.
    const Smart_ptr<SC_Border> borders[] = {picture.GetBorderTop(), picture.GetBorderBottom(),
                                            picture.GetBorderRight(), picture.GetBorderLeft()};
    // Its colour the first drawn side's, the text's colour when automatic.
    bool drawable = false;
    uint32_t width = 0;
    int32_t colour = -1;
    for (const Smart_ptr<SC_Border>& b : borders)
        if (DrawnBorder(b))
        {
            if (!drawable)
            {
                const Smart_ptr<SC_Color> c = b->GetColor();
                if (c && b->getVeltrixObject().colourIndex != eWord97Auto)
                    colour = static_cast<int32_t>(c->HexValue());
            }
            drawable = true;
            width = std::max(width, b->GetWidth());
        }
    if (drawable)
    {
        XmlNode& line = AddElement(shape, kOutA, "ln", "a");
        if (width)
            SetAttribute(line, "w", DrawingText(int64_t(width) * 635));
        if (colour >= 0)
            AddSolidFill(line, colour);
        else
            SetAttribute(AddElement(AddElement(line, kOutA, "solidFill", "a"), kOutA, "schemeClr", "a"), "val",
                         ORX::zvstring(L"tx1"));
    }
    return drawing;
}

namespace {

// A picture floating where the floating place says (a picture pasted from
// a floating one): anchored with its edges, relations, wrapping and crop.
NamedNode NewFloatingDrawing(const SC_FloatingPicture& floating, const ORX::zvstring& relationshipId, uint32_t id,
                             const EshPictureColours& colours, const PictureNames& names)
{
    const auto emus = [](int64_t twips) { return DrawingText(twips * 635); };
    const int64_t width = std::max<int64_t>(0, int64_t(floating.right) - floating.left);
    const int64_t height = std::max<int64_t>(0, int64_t(floating.bottom) - floating.top);
    NamedNode drawing(DrawingName(kOutWml, "drawing", "w"), XmlNode());
    XmlNode& frame = AddElement(drawing.second, kOutWp, "anchor", "wp");
    // The text keeps its distances (left, top, right, bottom) from it.
    SetAttribute(frame, "distT", emus(std::max(0, floating.wrapDistances[1])));
    SetAttribute(frame, "distB", emus(std::max(0, floating.wrapDistances[3])));
    SetAttribute(frame, "distL", emus(std::max(0, floating.wrapDistances[0])));
    SetAttribute(frame, "distR", emus(std::max(0, floating.wrapDistances[2])));
    SetAttribute(frame, "simplePos", ORX::zvstring(L"0"));
    SetAttribute(frame, "relativeHeight", DrawingText(int64_t(id) * 1024));
    SetAttribute(frame, "behindDoc", ORX::zvstring(floating.behindText ? L"1" : L"0"));
    SetAttribute(frame, "locked", ORX::zvstring(L"0"));
    SetAttribute(frame, "layoutInCell", ORX::zvstring(L"1"));
    SetAttribute(frame, "allowOverlap", ORX::zvstring(L"1"));
    XmlNode& simple = AddElement(frame, kOutWp, "simplePos", "wp");
    SetAttribute(simple, "x", ORX::zvstring(L"0"));
    SetAttribute(simple, "y", ORX::zvstring(L"0"));
    static const wchar_t* const kHorizontal[] = {L"margin", L"page", L"column", L"character"};
    static const wchar_t* const kVertical[] = {L"margin", L"page", L"paragraph", L"line"};
    const int32_t horizontal = floating.horizontal >= 0 && floating.horizontal <= 3 ? floating.horizontal : 0;
    const int32_t vertical = floating.vertical >= 0 && floating.vertical <= 3 ? floating.vertical : 0;
    XmlNode& positionH = AddElement(frame, kOutWp, "positionH", "wp");
    SetAttribute(positionH, "relativeFrom", ORX::zvstring(kHorizontal[horizontal]));
    if (floating.alignAcross > 0 && floating.alignAcross <= 5)
        AddElement(positionH, kOutWp, "align", "wp").Text() = ORX::zvstring(kAlignAcross[floating.alignAcross]);
    else
        AddElement(positionH, kOutWp, "posOffset", "wp").Text() = emus(floating.left);
    XmlNode& positionV = AddElement(frame, kOutWp, "positionV", "wp");
    SetAttribute(positionV, "relativeFrom", ORX::zvstring(kVertical[vertical]));
    if (floating.alignDown > 0 && floating.alignDown <= 5)
        AddElement(positionV, kOutWp, "align", "wp").Text() = ORX::zvstring(kAlignDown[floating.alignDown]);
    else
        AddElement(positionV, kOutWp, "posOffset", "wp").Text() = emus(floating.top);
    XmlNode& extent = AddElement(frame, kOutWp, "extent", "wp");
    SetAttribute(extent, "cx", emus(width));
    SetAttribute(extent, "cy", emus(height));
    XmlNode& effect = AddElement(frame, kOutWp, "effectExtent", "wp");
    for (const char* side : {"l", "t", "r", "b"})
        SetAttribute(effect, side, ORX::zvstring(L"0"));
    // The wrapping as a .doc anchor gives it: 1 above and below, 3 none,
    // any other beside it on the sides its kind names.
    if (floating.wrapMode == 1)
        AddElement(frame, kOutWp, "wrapTopAndBottom", "wp");
    else if (floating.wrapMode == 3)
        AddElement(frame, kOutWp, "wrapNone", "wp");
    else
    {
        static const wchar_t* const kSides[] = {L"bothSides", L"left", L"right", L"largest"};
        SetAttribute(AddElement(frame, kOutWp, "wrapSquare", "wp"), "wrapText",
                     ORX::zvstring(kSides[floating.wrapKind & 3]));
    }
    XmlNode& pic = AddFramedPicture(frame, id, relationshipId, colours, floating.crop, names);
    XmlNode& shape = AddElement(pic, kOutPic, "spPr", "pic");
    XmlNode& transform = AddElement(shape, kOutA, "xfrm", "a");
    XmlNode& origin = AddElement(transform, kOutA, "off", "a");
    SetAttribute(origin, "x", ORX::zvstring(L"0"));
    SetAttribute(origin, "y", ORX::zvstring(L"0"));
    XmlNode& size = AddElement(transform, kOutA, "ext", "a");
    SetAttribute(size, "cx", emus(width));
    SetAttribute(size, "cy", emus(height));
    SetAttribute(AddElement(shape, kOutA, "prstGeom", "a"), "prst", ORX::zvstring(L"rect"));
    // Its outline, inside its extent.
    if (floating.line >= 0)
    {
        XmlNode& line = AddElement(shape, kOutA, "ln", "a");
        SetAttribute(line, "w", DrawingText(int64_t(std::max(floating.lineWidth, 0))));
        AddSolidFill(line, floating.line);
    }
    return drawing;
}

} // namespace

ZavO::WML::EG_RunInnerContent_Choice* NewPictureChoice(const ExportContext& context, uint32_t offset)
{
    if (!context.pictures)
        return nullptr;
    const auto planned = context.pictures->find(offset);
    if (planned == context.pictures->end())
        return nullptr;
    Smart_ptr<SC_PictureProperties> run = context.story->PictureList().GetPictureFromTextOffset(offset);
    if (!run || run->Anchor() != offset || run->NumChars() != 1 || !run->getKey())
        return nullptr;
    if (planned->second.kept && run->getXmlNode() && !run->getXmlNode()->Children().empty())
        return new KeptDrawingChoice(run->getXmlNode()->Children().front());
    SC_PictureAccessorSet* access = context.pictureAccess ? context.pictureAccess : context.document->pictureAccessor();
    std::unique_ptr<SC_Picture> picture;
    if (access)
        picture = access->readPicture(*run->getKey());
    if (!picture)
    {
        // A package key whose part is not at hand keeps the key's values.
        if (const auto* key = dynamic_cast<const SC_PictureAccessorKeyW2007*>(run->getKey()))
            picture = SC_PictureAccessorW2007::PictureOf(*key, nullptr);
    }
    if (!picture)
        return nullptr;
    EshPictureColours colours = access ? access->readPictureColours(*run->getKey()) : EshPictureColours();
    PictureNames names;
    if (access)
        access->readPictureNames(*run->getKey(), names.name, names.description);
    if (!access)
        if (const auto* key = dynamic_cast<const SC_PictureAccessorKeyW2007*>(run->getKey()))
        {
            colours = key->pictureHelper().getColours();
            names.name = key->pictureHelper().getName();
            names.description = key->pictureHelper().getDescription();
        }
    // A picture that floats and was not read as it stands (a pasted one)
    // floats where its place says.
    if (const SC_FloatingPicture* floating = run->getFloating())
        return new NewDrawingChoice(
            NewFloatingDrawing(*floating, planned->second.id, ++context.drawingIds, colours, names));
    return new NewDrawingChoice(NewInlineDrawing(*picture, planned->second.id, ++context.drawingIds, colours, names));
}

namespace {

const char kOutMc[] = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const char kOutV[] = "urn:schemas-microsoft-com:vml";
const char kOutW10[] = "urn:schemas-microsoft-com:office:word";

// Records the document element of a part whole, with its name.
class ElementRecorder : public OfficeOpenXML::Builder
{
public:
    explicit ElementRecorder(XmlNode& node) : m_node(node) {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }

private:
    XmlNode& m_node;
};

class RecordingRoot : public OfficeOpenXML::ParsingState
{
public:
    explicit RecordingRoot(NamedNode& out) : ParsingState(nullptr, nullptr), m_out(out) {}
    void Initialize(const XmlName&, const OfficeOpenXML::AttributeList&) override {}
    void StartElement(const XmlName& name, const OfficeOpenXML::AttributeList& attributes) override
    {
        if (m_done)
        {
            changeToSkipState(name, attributes);
            return;
        }
        m_done = true;
        m_out.first = name;
        changeState(new ElementRecorder(m_out.second), *this, name, attributes, nullptr, nullptr);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    NamedNode& m_out;
    bool m_done = false;
};

// The paragraphs [start, end) of story 0 of the text box's document as the
// body writes them, inside a w:txbxContent: written as a header part would
// be and read back whole.
bool TextBoxContent(const ExportContext& outer, Scribent_DOM& box, uint32_t start, uint32_t end, NamedNode& out)
{
    SC_Story& story = box.MainTextStory();
    const std::map<uint32_t, const SC_OpaqueRun*> placeholders = FindPlaceholders(story);
    StoryContent content = CollectStoryContent(story);
    // The box's bookmarks, where REF fields of the main text find them;
    // their ids go on from those of the other parts.
    std::deque<NamedNode> bookmarks;
    if (outer.bookmarkIds)
        AddDocBookmarks(story, content, bookmarks, *outer.bookmarkIds);
    const TextFieldMarks fields = FindTextFieldMarks(story);
    ExportContext context{&box, &story, outer.newDocument, nullptr, outer.notes, &placeholders, &content};
    context.bookmarkIds = outer.bookmarkIds;
    context.textFields = &fields;
    context.styleIds = outer.styleIds;
    // Its pictures are the outer document's (the box's own document reads
    // none), stored as pictures of the part the box stands in; their
    // drawings are numbered on from the part's.
    context.pictureAccess = outer.pictureAccess ? outer.pictureAccess : outer.document->pictureAccessor();
    context.pictures = outer.boxPictures ? outer.boxPictures->Plan(box, start, end) : nullptr;
    context.drawingIds = outer.drawingIds;
    std::string xml;
    {
        OfficeOpenXML::ExtendedSyOutputHandler handler(xml);
        ZavO::WML::hdr_Writer writer(NewHeaderGenerator(context, start, end));
        writer.Write(handler);
        handler.Flush();
    }
    outer.drawingIds = context.drawingIds;
    NamedNode part;
    OfficeOpenXML::ReadXmlPart(new OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), new RecordingRoot(part));
    if (part.second.Children().empty())
        return false;
    out = NamedNode(DrawingName(kOutWml, "txbxContent", "w"), XmlNode());
    out.second.Children() = std::move(part.second.Children());
    return true;
}

// Takes the bookmark markers out of a copy of a text box's content: the
// fallback's copy, so that each bookmark's name and id stand once in the
// part (in the drawing's own copy).
void DropBookmarks(XmlNode& node)
{
    static const unsigned int start = LocalNameCode("bookmarkStart"), end = LocalNameCode("bookmarkEnd");
    XmlNode::ChildList& children = node.Children();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const XmlNode::Child& c) {
                                      const unsigned int local = c.first.GetLocalName();
                                      return (local == start || local == end) && IsWml(c.first);
                                  }),
                   children.end());
    for (XmlNode::Child& child : children)
        DropBookmarks(child.second);
}

// An EMU count of twips.
ORX::zvstring Emus(int64_t twips)
{
    return DrawingText(twips * 635);
}

} // namespace

namespace {

// The .doc shape anchored at offset of the context's story, or null.
const WordShapeAddress* ShapeAt(const ExportContext& context, uint32_t offset)
{
    for (SC_BaseRunList::iterator it = context.story->OpaqueList().begin(); it != context.story->OpaqueList().end();
         ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.Anchor() == offset && run.DataTypeId() == eOpaqueDocShapeAnchor)
            if (const auto* data = dynamic_cast<const WordShapeAddress*>(run.Data()))
                return data;
    }
    return nullptr;
}

// The preset a .doc shape drawn from its own properties is written as
// with its VML fallback: rectangles, rounded rectangles, ellipses and lines
// (not a group, nor one with a path of its own); null for any other.
const wchar_t* DrawnPreset(const SC_PictureAccessor::ShapeLook& look, const EshContentBase& shape)
{
    const EshShape* own = dynamic_cast<const EshShape*>(&shape);
    if (!own || own->getContentData().getSp().isGroup() ||
        (own->getPath().isCommandsSet() && own->getPath().isParamsSet()))
        return nullptr;
    switch (look.shapeType)
    {
    case 1: return L"rect";
    case 2: return L"roundRect";
    case 3: return L"ellipse";
    case 20: return L"line";
    default: return nullptr;
    }
}

// The .doc shape of that id when it is drawn from its own properties alone
// (no picture, no text): its walk and shape as the picture access hands
// them out, its look, and how it is written: a simple preset, or (rich) as
// DrawingML alone (a group, a path, any other preset).
struct DrawnShape
{
    std::unique_ptr<EshIterator<EshObject>> walk;
    EshContentBase* shape = nullptr;
    SC_PictureAccessor::ShapeLook look;
    const wchar_t* preset = nullptr;
    bool rich = false;
    bool written() const { return preset || rich; }
};

void ReadDrawnShape(const ExportContext& context, uint32_t shapeId, DrawnShape& out)
{
    SC_PictureAccessorSet* access = context.pictureAccess ? context.pictureAccess : context.document->pictureAccessor();
    if (!access)
        return;
    out.walk.reset(access->readDrawnShape(shapeId, out.shape));
    if (!out.walk || !out.shape)
        return;
    out.look = access->readShapeLook(shapeId);
    out.preset = DrawnPreset(out.look, *out.shape);
    out.rich = !out.preset && DrawnShapeWritable(*out.shape, *out.walk, *access);
}

} // namespace

bool ShapeWrittenAt(const ExportContext& context, uint32_t offset)
{
    const WordShapeAddress* data = ShapeAt(context, offset);
    if (!data || !data->GetSchemaAddress())
        return false;
    const SC_NoteTextRange text = data->TextBoxRange();
    if ((text.document && text.end > text.start) || (context.pictures && context.pictures->count(offset)))
        return true;
    if (text.document)
        return false;
    DrawnShape drawn;
    ReadDrawnShape(context, data->GetSchemaAddress()->shapeId, drawn);
    return drawn.written();
}

ZavO::WML::EG_RunInnerContent_Choice* NewShapeChoice(const ExportContext& context, uint32_t offset)
{
    const WordShapeAddress* data = ShapeAt(context, offset);
    const WrdFileShapeAddress* address = data ? data->GetSchemaAddress() : nullptr;
    if (!address)
        return nullptr;
    // A rectangle turned inside out, or beyond any page, has no place
    // (sides up to 22 inches, edges within 44 inches of the origin); a line
    // may have no height or no width.
    const int64_t kFar = 63360;
    if (address->right < address->left || address->bottom < address->top || address->left < -kFar ||
        address->top < -kFar || address->right > kFar || address->bottom > kFar ||
        int64_t(address->right) - address->left > kFar / 2 || int64_t(address->bottom) - address->top > kFar / 2)
        return nullptr;
    const bool flat = address->right == address->left || address->bottom == address->top;
    // A text box, a picture whose part the package stores, or a shape drawn
    // from its own properties.
    const SC_NoteTextRange text = data->TextBoxRange();
    const bool box = text.document && text.end > text.start && !flat;
    const auto picture = context.pictures ? context.pictures->find(offset) : std::map<uint32_t, PictureOut>::const_iterator();
    const bool planned = context.pictures && picture != context.pictures->end();
    // A drawn shape's fill picture is no picture shape.
    const PictureOut* fillPicture = planned && picture->second.fill ? &picture->second : nullptr;
    const bool pictured = !flat && planned && !fillPicture;
    DrawnShape drawnShape;
    if (!box && !pictured && !text.document)
        ReadDrawnShape(context, address->shapeId, drawnShape);
    const SC_PictureAccessor::ShapeLook& drawnLook = drawnShape.look;
    const wchar_t* preset = drawnShape.preset;
    // Only a line may be flat (or a path, or a group).
    if (preset && flat && drawnLook.shapeType != 20)
        preset = nullptr;
    const bool drawn = preset != nullptr;
    const bool rich = drawnShape.rich;
    if (!box && !pictured && !drawn && !rich)
        return nullptr;
    NamedNode content;
    if (box && !TextBoxContent(context, *text.document, text.start, text.end, content))
        return nullptr;

    // What each edge is measured from: the anchor's relations, the shape's
    // own (0 to 3) winning over them.
    int32_t horizontal = address->horizontalRelation <= 2 ? int32_t(address->horizontalRelation) : 0;
    int32_t vertical = address->verticalRelation <= 2 ? int32_t(address->verticalRelation) : 0;
    int32_t insets[4];
    SC_PictureAccessor::DefaultTextInsets(insets);
    SC_PictureAccessor::ShapeLook look;
    // Aligned against what the relations name instead of placed by an
    // offset (as a .doc shape's posh and posv say).
    int32_t alignAcross = 0, alignDown = 0;
    double crop[4] = {0, 0, 0, 0};
    SC_PictureAccessorSet* access = context.pictureAccess ? context.pictureAccess : context.document->pictureAccessor();
    const int64_t width = int64_t(address->right) - address->left, height = int64_t(address->bottom) - address->top;
    if (access)
    {
        int32_t h = -1, v = -1;
        access->readShapeRelations(address->shapeId, h, v);
        if (h >= 0 && h <= 3)
            horizontal = h;
        if (v >= 0 && v <= 3)
            vertical = v;
        access->readShapeAlignment(address->shapeId, alignAcross, alignDown);
        if (box)
        {
            access->readShapeTextInsets(address->shapeId, insets);
            look = access->readShapeLook(address->shapeId);
        }
        else if (drawn)
            look = drawnLook;
        else
            access->readShapePictureData(address->shapeId, int32_t(width), int32_t(height), crop);
    }
    // A .doc picture's outline lies round its rectangle, a package's inside
    // its extent: the frame takes in the outline.
    SC_PictureAccessor::ShapeLook outline;
    int64_t grow = 0;
    if (pictured && access)
    {
        outline = access->readShapeLook(address->shapeId);
        if (outline.line >= 0)
            grow = std::min<int64_t>(std::max(outline.lineWidth, 0) / 635, 1440);
    }
    // A drawn shape stands unturned in its frame: a quarter turn's sides
    // swapped about its centre, its turn and flips on its transform.
    DrawnPlacement placed;
    if (drawn || rich)
        placed = PlaceDrawnShape(*drawnShape.shape, address->left, address->top, address->right, address->bottom);
    else
    {
        placed.left = int64_t(address->left) - grow;
        placed.top = int64_t(address->top) - grow;
        placed.width = width + 2 * grow;
        placed.height = height + 2 * grow;
    }
    const int64_t frameLeft = placed.left, frameTop = placed.top;
    const int64_t frameWidth = placed.width, frameHeight = placed.height;
    const bool group = rich && !dynamic_cast<const EshShape*>(drawnShape.shape);
    static const wchar_t* const kHorizontal[] = {L"margin", L"page", L"column", L"character"};
    static const wchar_t* const kVertical[] = {L"margin", L"page", L"paragraph", L"line"};
    const uint32_t id = ++context.drawingIds;
    // The shape's own name and alternative text where it has them.
    const SC_PictureAccessor::ShapeLook named = access ? access->readShapeLook(address->shapeId)
                                                       : SC_PictureAccessor::ShapeLook();
    const ORX::zvstring name =
        !named.name.empty()
            ? named.name
            : ORX::zvstring(
                  ORX::zvstring(box ? L"Text Box " : group ? L"Group " : drawn || rich ? L"Shape " : L"Picture ") +
                  DrawingText(id));

    NamedNode drawing(DrawingName(kOutWml, "drawing", "w"), XmlNode());
    XmlNode& frame = AddElement(drawing.second, kOutWp, "anchor", "wp");
    // Text keeps 0.125 inch beside the shape and none above or below it.
    SetAttribute(frame, "distT", ORX::zvstring(L"0"));
    SetAttribute(frame, "distB", ORX::zvstring(L"0"));
    SetAttribute(frame, "distL", ORX::zvstring(L"114300"));
    SetAttribute(frame, "distR", ORX::zvstring(L"114300"));
    SetAttribute(frame, "simplePos", ORX::zvstring(L"0"));
    SetAttribute(frame, "relativeHeight", DrawingText(int64_t(id) * 1024));
    SetAttribute(frame, "behindDoc", ORX::zvstring(address->belowText ? L"1" : L"0"));
    SetAttribute(frame, "locked", ORX::zvstring(address->anchorLock ? L"1" : L"0"));
    SetAttribute(frame, "layoutInCell", ORX::zvstring(L"1"));
    SetAttribute(frame, "allowOverlap", ORX::zvstring(L"1"));
    XmlNode& simple = AddElement(frame, kOutWp, "simplePos", "wp");
    SetAttribute(simple, "x", ORX::zvstring(L"0"));
    SetAttribute(simple, "y", ORX::zvstring(L"0"));
    XmlNode& positionH = AddElement(frame, kOutWp, "positionH", "wp");
    SetAttribute(positionH, "relativeFrom", ORX::zvstring(kHorizontal[horizontal]));
    if (alignAcross > 0 && alignAcross <= 5)
        AddElement(positionH, kOutWp, "align", "wp").Text() = ORX::zvstring(kAlignAcross[alignAcross]);
    else
        AddElement(positionH, kOutWp, "posOffset", "wp").Text() = Emus(frameLeft);
    XmlNode& positionV = AddElement(frame, kOutWp, "positionV", "wp");
    SetAttribute(positionV, "relativeFrom", ORX::zvstring(kVertical[vertical]));
    // A place down against the paragraph is an offset in a package (Word
    // aligns only against the margin, the page or the line).
    if (alignDown > 0 && alignDown <= 5 && vertical != 2)
        AddElement(positionV, kOutWp, "align", "wp").Text() = ORX::zvstring(kAlignDown[alignDown]);
    else
        AddElement(positionV, kOutWp, "posOffset", "wp").Text() = Emus(frameTop);
    XmlNode& extent = AddElement(frame, kOutWp, "extent", "wp");
    SetAttribute(extent, "cx", Emus(frameWidth));
    SetAttribute(extent, "cy", Emus(frameHeight));
    // A turned shape reaches beyond its frame by half of what its bounds
    // grow each way.
    XmlNode& effect = AddElement(frame, kOutWp, "effectExtent", "wp");
    {
        const double turn = placed.rotation * 3.14159265358979323846 / 180;
        const double c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
        const int64_t across = std::max<int64_t>(0, std::llround((frameWidth * c + frameHeight * s - frameWidth) / 2 * 635));
        const int64_t down = std::max<int64_t>(0, std::llround((frameWidth * s + frameHeight * c - frameHeight) / 2 * 635));
        for (const char* side : {"l", "t", "r", "b"})
            SetAttribute(effect, side, DrawingText(side[0] == 'l' || side[0] == 'r' ? across : down));
    }
    // The wrapping: 1 above and below, 3 none (in front of or behind the
    // text), any other around the shape's rectangle on the sides it names.
    if (address->wrapMode == 1)
        AddElement(frame, kOutWp, "wrapTopAndBottom", "wp");
    else if (address->wrapMode == 3)
        AddElement(frame, kOutWp, "wrapNone", "wp");
    else
    {
        static const wchar_t* const kSides[] = {L"bothSides", L"left", L"right", L"largest"};
        SetAttribute(AddElement(frame, kOutWp, "wrapSquare", "wp"), "wrapText",
                     ORX::zvstring(kSides[address->wrapKind & 3]));
    }
    XmlNode& properties = AddElement(frame, kOutWp, "docPr", "wp");
    SetAttribute(properties, "id", DrawingText(id));
    SetAttribute(properties, "name", name);
    if (!named.description.empty())
        SetAttribute(properties, "descr", named.description);
    // (References into a node's children hold only until it takes another.)
    XmlNode& frameProperties = AddElement(frame, kOutWp, "cNvGraphicFramePr", "wp");
    if (pictured)
        SetAttribute(AddElement(frameProperties, kOutA, "graphicFrameLocks", "a"), "noChangeAspect",
                     ORX::zvstring(L"1"));
    XmlNode& graphic = AddElement(AddElement(frame, kOutA, "graphic", "a"), kOutA, "graphicData", "a");
    if (rich)
    {
        DrawnPlacement emus = placed;
        emus.width *= 635;
        emus.height *= 635;
        uint32_t ids = context.drawingIds, leftOut = 0;
        if (!access || !AddDrawnShape(graphic, *drawnShape.walk, *access, emus, ids, leftOut))
        {
            --context.drawingIds;
            return nullptr;
        }
        context.drawingIds = ids;
        if (context.notes)
            context.notes->pictures += leftOut;
        // For readers of the 2010 shapes and groups, with nothing to fall
        // back on for the others (whose schema knows neither).
        const char* const uri = group ? kOutWpg : kOutWps;
        const std::string prefix = group ? "wpg" : "wps";
        NamedNode alternate(DrawingName(kOutMc, "AlternateContent", "mc"), XmlNode());
        XmlNode& choice = AddElement(alternate.second, kOutMc, "Choice", "mc");
        SetAttribute(choice, ("xmlns:" + prefix).c_str(), ORX::zvstring(std::wstring(uri, uri + std::strlen(uri)).c_str()));
        SetAttribute(choice, "Requires", ORX::zvstring(std::wstring(prefix.begin(), prefix.end()).c_str()));
        choice.Children().push_back(std::move(drawing));
        AddElement(alternate.second, kOutMc, "Fallback", "mc");
        return new NewDrawingChoice(std::move(alternate));
    }
    XmlNode* shapeProperties = nullptr;
    if (box || drawn)
    {
        SetAttribute(graphic, "uri",
                     ORX::zvstring(L"http://schemas.microsoft.com/office/word/2010/wordprocessingShape"));
        XmlNode& shape = AddElement(graphic, kOutWps, "wsp", "wps");
        XmlNode& nonVisual = AddElement(shape, kOutWps, "cNvSpPr", "wps");
        if (box)
            SetAttribute(nonVisual, "txBox", ORX::zvstring(L"1"));
        shapeProperties = &AddElement(shape, kOutWps, "spPr", "wps");
    }
    else
    {
        SetAttribute(graphic, "uri", ORX::zvstring(L"http://schemas.openxmlformats.org/drawingml/2006/picture"));
        XmlNode& pic = AddElement(graphic, kOutPic, "pic", "pic");
        XmlNode& nonVisual = AddElement(pic, kOutPic, "nvPicPr", "pic");
        XmlNode& cNvPr = AddElement(nonVisual, kOutPic, "cNvPr", "pic");
        SetAttribute(cNvPr, "id", DrawingText(id));
        SetAttribute(cNvPr, "name", name);
        AddElement(nonVisual, kOutPic, "cNvPicPr", "pic");
        XmlNode& fill = AddElement(pic, kOutPic, "blipFill", "pic");
        XmlNode& blip = AddElement(fill, kOutA, "blip", "a");
        blip.Attributes().emplace_back(DrawingName(kOutR, "embed", "r"), picture->second.id);
        if (access)
            AddBlipColours(blip, access->readShapePictureColours(address->shapeId));
        AddSourceRect(fill, crop);
        AddElement(AddElement(fill, kOutA, "stretch", "a"), kOutA, "fillRect", "a");
        shapeProperties = &AddElement(pic, kOutPic, "spPr", "pic");
    }
    XmlNode& transform = AddElement(*shapeProperties, kOutA, "xfrm", "a");
    if (drawn && std::llround(placed.rotation * 60000) % 21600000)
        SetAttribute(transform, "rot", DrawingText(std::llround(placed.rotation * 60000) % 21600000));
    if (drawn && look.flipH)
        SetAttribute(transform, "flipH", ORX::zvstring(L"1"));
    if (drawn && look.flipV)
        SetAttribute(transform, "flipV", ORX::zvstring(L"1"));
    XmlNode& origin = AddElement(transform, kOutA, "off", "a");
    SetAttribute(origin, "x", ORX::zvstring(L"0"));
    SetAttribute(origin, "y", ORX::zvstring(L"0"));
    XmlNode& size = AddElement(transform, kOutA, "ext", "a");
    SetAttribute(size, "cx", Emus(frameWidth));
    SetAttribute(size, "cy", Emus(frameHeight));
    XmlNode& geometry = AddElement(*shapeProperties, kOutA, "prstGeom", "a");
    SetAttribute(geometry, "prst", ORX::zvstring(drawn ? preset : L"rect"));
    AddElement(geometry, kOutA, "avLst", "a");
    if (pictured)
    {
        if (outline.line >= 0)
        {
            XmlNode& line = AddElement(*shapeProperties, kOutA, "ln", "a");
            SetAttribute(line, "w", DrawingText(int64_t(grow) * 635));
            AddSolidFill(line, outline.line);
        }
        return new NewDrawingChoice(std::move(drawing));
    }
    // A line has no fill.
    if (drawn && look.shapeType == 20)
        ;
    else if (drawn && fillPicture)
    {
        XmlNode& fill = AddElement(*shapeProperties, kOutA, "blipFill", "a");
        AddElement(fill, kOutA, "blip", "a").Attributes().emplace_back(DrawingName(kOutR, "embed", "r"),
                                                                       fillPicture->id);
        if (fillPicture->tiled)
            SetAttribute(AddElement(fill, kOutA, "tile", "a"), "algn", ORX::zvstring(L"tl"));
        else
            AddElement(AddElement(fill, kOutA, "stretch", "a"), kOutA, "fillRect", "a");
    }
    else if (look.fill >= 0)
        AddSolidFill(*shapeProperties, look.fill);
    else
        AddElement(*shapeProperties, kOutA, "noFill", "a");
    XmlNode& line = AddElement(*shapeProperties, kOutA, "ln", "a");
    if (look.line >= 0)
    {
        if (look.lineWidth > 0)
            SetAttribute(line, "w", DrawingText(look.lineWidth));
        AddSolidFill(line, look.line);
    }
    else
        AddElement(line, kOutA, "noFill", "a");
    XmlNode& shape = graphic.Children().back().second;
    if (box)
    {
        AddElement(shape, kOutWps, "txbx", "wps").Children().push_back(content);
        XmlNode& body = AddElement(shape, kOutWps, "bodyPr", "wps");
        static const char* const kInsets[] = {"lIns", "tIns", "rIns", "bIns"};
        for (int i = 0; i < 4; ++i)
            SetAttribute(body, kInsets[i], Emus(insets[i]));
        // Its lines turned down or up, where its text stands down the box,
        // and whether the box grows to hold its text.
        if (look.textTurn == 1 || look.textTurn == 3)
            SetAttribute(body, "vert", ORX::zvstring(look.textTurn == 1 ? L"vert" : L"vert270"));
        SetAttribute(body, "anchor",
                     ORX::zvstring(look.textAnchor == 1 ? L"ctr" : look.textAnchor == 2 ? L"b" : L"t"));
        AddElement(body, kOutA, look.fitToText ? "spAutoFit" : "noAutofit", "a");
    }
    else
        AddElement(shape, kOutWps, "bodyPr", "wps");

    // The drawing for readers of the 2010 shapes, and for the others the
    // same box as a VML text box, as Word writes them.
    NamedNode alternate(DrawingName(kOutMc, "AlternateContent", "mc"), XmlNode());
    XmlNode& choice = AddElement(alternate.second, kOutMc, "Choice", "mc");
    // The prefix Requires names is declared where it is named.
    SetAttribute(choice, "xmlns:wps", ORX::zvstring(std::wstring(kOutWps, kOutWps + sizeof kOutWps - 1).c_str()));
    SetAttribute(choice, "Requires", ORX::zvstring(L"wps"));
    choice.Children().push_back(std::move(drawing));
    XmlNode& fallback = AddElement(alternate.second, kOutMc, "Fallback", "mc");
    // A drawn shape falls back to the VML shape of its kind.
    const char* vmlKind = "shape";
    if (drawn)
        vmlKind = look.shapeType == 3 ? "oval" : look.shapeType == 2 ? "roundrect" : look.shapeType == 20 ? "line" : "rect";
    XmlNode& vml = AddElement(AddElement(fallback, kOutWml, "pict", "w"), kOutV, vmlKind, "v");
    static const char* const kVmlHorizontal[] = {"margin", "page", "text", "char"};
    static const char* const kVmlVertical[] = {"margin", "page", "text", "line"};
    const auto points = [](int64_t twips) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2fpt", double(twips) / 20);
        return std::string(text);
    };
    const std::string turn = drawn && placed.stored != 0 ? ";rotation:" + std::to_string(std::lround(placed.stored))
                                                         : std::string();
    const std::string style = "position:absolute;margin-left:" + points(frameLeft) +
                              ";margin-top:" + points(frameTop) + ";width:" + points(frameWidth) +
                              ";height:" + points(frameHeight) + turn + ";z-index:" + (address->belowText ? "-" : "") +
                              std::to_string(id) +
                              ";mso-position-horizontal-relative:" + kVmlHorizontal[horizontal] +
                              ";mso-position-vertical-relative:" + kVmlVertical[vertical] +
                              (box && look.textAnchor == 1   ? ";v-text-anchor:middle"
                               : box && look.textAnchor == 2 ? ";v-text-anchor:bottom"
                                                             : "");
    const auto ascii = [](const std::string& text) { return ORX::zvstring(std::wstring(text.begin(), text.end()).c_str()); };
    SetAttribute(vml, "id", ascii("_x0000_s" + std::to_string(1024 + id)));
    if (!drawn)
        SetAttribute(vml, "type", ORX::zvstring(L"#_x0000_t202"));
    SetAttribute(vml, "style", ascii(style));
    if (drawn && look.shapeType == 20)
    {
        // A line runs between two corners of its rectangle, as it is
        // flipped, placed from the same origin as the rectangle.
        const int64_t x0 = look.flipH ? width : 0, y0 = look.flipV ? height : 0;
        SetAttribute(vml, "from", ascii(points(address->left + x0) + "," + points(address->top + y0)));
        SetAttribute(vml, "to", ascii(points(address->left + width - x0) + "," + points(address->top + height - y0)));
    }
    const auto colour = [](int32_t c) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(c) & 0xFFFFFFu);
        return std::string(hex);
    };
    SetAttribute(vml, "filled", ORX::zvstring(look.fill >= 0 ? L"t" : L"f"));
    if (look.fill >= 0)
        SetAttribute(vml, "fillcolor", ascii(colour(look.fill)));
    SetAttribute(vml, "stroked", ORX::zvstring(look.line >= 0 ? L"t" : L"f"));
    if (look.line >= 0)
    {
        SetAttribute(vml, "strokecolor", ascii(colour(look.line)));
        if (look.lineWidth > 0)
            SetAttribute(vml, "strokeweight", ascii(points(int64_t(look.lineWidth) / 635)));
    }
    if (box)
    {
        XmlNode& textbox = AddElement(vml, kOutV, "textbox", "v");
        SetAttribute(textbox, "inset", ascii(points(insets[0]) + "," + points(insets[1]) + "," + points(insets[2]) +
                                             "," + points(insets[3])));
        std::string flow = look.textTurn == 1   ? "layout-flow:vertical"
                           : look.textTurn == 3 ? "layout-flow:vertical;mso-layout-flow-alt:bottom-to-top"
                                                : "";
        if (look.fitToText)
            flow += std::string(flow.empty() ? "" : ";") + "mso-fit-shape-to-text:t";
        if (!flow.empty())
            SetAttribute(textbox, "style", ascii(flow));
        DropBookmarks(content.second);
        textbox.Children().push_back(std::move(content));
    }
    static const char* const kVmlWrap[] = {"square", "topAndBottom", "square", "none"};
    SetAttribute(AddElement(vml, kOutW10, "wrap", "w10"), "type",
                 ascii(kVmlWrap[address->wrapMode <= 3 ? address->wrapMode : 0]));
    return new NewDrawingChoice(std::move(alternate));
}

uint32_t LargestDrawingId(SC_Story& story)
{
    static const unsigned int docPr = LocalNameCode("docPr"), cNvPr = LocalNameCode("cNvPr"),
                              id = LocalNameCode("id");
    uint32_t largest = 0;
    std::vector<const NamedNode*> pending;
    for (SC_BaseRunList::iterator it = story.PictureList().begin(); it != story.PictureList().end(); ++it)
        if (const XmlNode* node = static_cast<const SC_PictureProperties&>(**it).getXmlNode())
            for (const NamedNode& c : node->Children())
                pending.push_back(&c);
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
        if (const KeptElement* e = KeptElementOf(static_cast<const SC_OpaqueRun&>(**it)))
            pending.push_back(&e->element);
    while (!pending.empty())
    {
        const NamedNode* e = pending.back();
        pending.pop_back();
        if (e->first.GetLocalName() == docPr || e->first.GetLocalName() == cNvPr)
            for (const OfficeOpenXML::Attribute& a : e->second.Attributes())
            {
                int64_t v = 0;
                if (a.first.GetLocalName() == id && a.first.GetPrefix() == 0 && DecimalValue(a.second, v) && v > 0 &&
                    v < 0x7FFFFFFF)
                    largest = std::max(largest, static_cast<uint32_t>(v));
            }
        for (const NamedNode& c : e->second.Children())
            pending.push_back(&c);
    }
    return largest;
}

} // namespace ZavOFilter

namespace OfficeOpenXML {

using namespace ORX::SCEngine;

namespace {

// The bytes of picture data as a file of its kind holds them: a deflated
// metafile inflated, a bitmap without its file header given one. Empty
// when they cannot be had.
std::vector<unsigned char> PictureFileBytes(SC_PictureData& data)
{
    std::vector<unsigned char> out;
    const unsigned char* bytes = data.getData();
    const uint32_t n = data.getNumBytes();
    if (!bytes || !n)
        return out;
    const uint32_t inflated = data.getUncompSize();
    if (inflated)
    {
        if (inflated > ZipLimits::maxInMemoryMemberSize())
            return out;
        out.resize(inflated);
        uLongf length = inflated;
        if (uncompress(out.data(), &length, bytes, n) != Z_OK || length != inflated)
            out.clear();
        return out;
    }
    if (data.getBlipType() == EshBlipType_dib && !(n >= 2 && bytes[0] == 'B' && bytes[1] == 'M'))
    {
        if (n < 40)
            return out;
        const auto le = [bytes](uint32_t at, int size) {
            uint32_t v = 0;
            for (int i = size - 1; i >= 0; --i)
                v = (v << 8) | bytes[at + i];
            return v;
        };
        const uint32_t header = le(0, 4), bits = le(14, 2), compression = le(16, 4), used = le(32, 4);
        const uint64_t colours = used ? used : bits <= 8 ? (1u << bits) : 0;
        const uint64_t offset = 14 + uint64_t(header) + (header == 40 && compression == 3 ? 12 : 0) + colours * 4;
        const uint64_t size = 14 + uint64_t(n);
        if (offset > size || size > 0xFFFFFFFFu)
            return out;
        out.reserve(size);
        const uint32_t s = static_cast<uint32_t>(size), o = static_cast<uint32_t>(offset);
        const unsigned char head[14] = {'B', 'M', static_cast<unsigned char>(s), static_cast<unsigned char>(s >> 8),
                                        static_cast<unsigned char>(s >> 16), static_cast<unsigned char>(s >> 24), 0, 0,
                                        0, 0, static_cast<unsigned char>(o), static_cast<unsigned char>(o >> 8),
                                        static_cast<unsigned char>(o >> 16), static_cast<unsigned char>(o >> 24)};
        out.insert(out.end(), head, head + 14);
    }
    out.insert(out.end(), bytes, bytes + n);
    return out;
}

} // namespace

bool ZavoArchive::AssignPictureIds(const zvstring& mainPart, bool sourcePackage,
                                   std::map<uint32_t, ZavOFilter::PictureOut>& plan)
{
    return AssignPictureIds(m_document.MainTextStory(), 0, UINT32_MAX, mainPart, m_documentRelationships,
                            zvstring(L"media/image-"), sourcePackage, plan);
}

bool ZavoArchive::AssignPictureIds(SC_Story& story, uint32_t from, uint32_t to, const zvstring& mainPart,
                                   MsoxRelationshipList& relationships, const zvstring& stem, bool sourcePackage,
                                   std::map<uint32_t, ZavOFilter::PictureOut>& plan)
{
    bool added = false;
    SC_PictureAccessorSet* access = m_document.pictureAccessor();
    // A picture of the package saved over whose relationship the package
    // lacks (its relationships part missing or damaged) has no bytes to
    // store anew: it goes back as it was read, naming the same id, and no
    // new relationship may take that id.
    const auto unresolved = [&](const SC_PictureAccessorKeyW2007* key) {
        return key && sourcePackage && !relationships.getTargetFromId(key->getId()) &&
               !(access && access->readPictureData(*key));
    };
    for (SC_BaseRunList::iterator it = story.PictureList().begin(); it != story.PictureList().end(); ++it)
    {
        const SC_PictureProperties& run = static_cast<const SC_PictureProperties&>(**it);
        const auto* key = dynamic_cast<const SC_PictureAccessorKeyW2007*>(run.getKey());
        if (run.NumChars() == 1 && unresolved(key))
            relationships.reserveId(key->getId());
    }
    for (SC_BaseRunList::iterator it = story.PictureList().begin(); it != story.PictureList().end(); ++it)
    {
        SC_PictureProperties& run = static_cast<SC_PictureProperties&>(**it);
        if (!run.getKey() || run.NumChars() != 1 || run.Anchor() < from || run.Anchor() >= to)
            continue;
        run.setXmlId(0);
        const auto* key = dynamic_cast<const SC_PictureAccessorKeyW2007*>(run.getKey());
        // A picture of the package saved over: its part is there already
        // (or was missing from the package already).
        if (key && sourcePackage &&
            (relationships.getTargetFromId(key->getId()) || unresolved(key)))
        {
            ZavOFilter::PictureOut out;
            out.kept = run.getXmlNode() && key->unchangedSinceRead();
            out.id = key->getId();
            plan[run.Anchor()] = out;
            continue;
        }
        // Any other picture gets a part of its own (none is shared), when
        // its bytes can be had and their kind can be stored; the others are
        // left out of the document part.
        Smart_ptr<SC_PictureData> data = access ? access->readPictureData(*run.getKey()) : Smart_ptr<SC_PictureData>();
        int32_t n = 0;
        if (storePicture(data, mainPart, relationships, stem, plan[run.Anchor()], n))
        {
            run.setXmlId(n);
            added = true;
        }
        else
            plan.erase(run.Anchor());
    }
    // The pictures of a .doc's floating shapes (a shape anchor character
    // whose shape holds a picture and shows no text box), by the anchor
    // character's offset.
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); access && it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() != eOpaqueDocShapeAnchor || run.Anchor() < from || run.Anchor() >= to ||
            plan.count(run.Anchor()))
            continue;
        const auto* shape = dynamic_cast<const WordShapeAddress*>(run.Data());
        const WrdFileShapeAddress* address = shape ? shape->GetSchemaAddress() : nullptr;
        // A rectangle turned inside out, or larger than any page (sides up
        // to 22 inches), holds no picture to store.
        if (!address || shape->TextBoxRange().document || address->right <= address->left ||
            address->bottom <= address->top || int64_t(address->right) - address->left > 31680 ||
            int64_t(address->bottom) - address->top > 31680)
            continue;
        // A shape anchored just before a picture character is how
        // LibreOffice keeps a picture placed as a character: the character
        // holds it.
        Smart_ptr<SC_PictureProperties> character = story.PictureList().GetPictureFromTextOffset(run.Anchor() + 1);
        if (character && character->Contains(run.Anchor() + 1))
            continue;
        double crop[4] = {0, 0, 0, 0};
        Smart_ptr<SC_PictureData> data = access->readShapePictureData(
            address->shapeId, address->right - address->left, address->bottom - address->top, crop);
        // A shape drawn from its properties may fill with a picture.
        bool tiled = false;
        const bool fill = !data && (data = access->readShapeFillPictureData(address->shapeId, tiled));
        int32_t n = 0;
        ZavOFilter::PictureOut& out = plan[run.Anchor()];
        if (storePicture(data, mainPart, relationships, stem, out, n))
        {
            out.fill = fill;
            out.tiled = tiled;
            added = true;
        }
        else
            plan.erase(run.Anchor());
    }
    return added;
}

bool ZavoArchive::storePicture(Smart_ptr<SC_PictureData>& data, const zvstring& mainPart,
                               MsoxRelationshipList& relationships, const zvstring& stem,
                               ZavOFilter::PictureOut& out, int32_t& number)
{
    if (!data)
        return false;
    int32_t kind = data->getBlipType();
    if (kind <= static_cast<int32_t>(EshBlipType_unknown))
        kind = PictureKindOfBytes(data->getData(), data->getNumBytes());
    const char* extension = nullptr;
    const wchar_t* type = nullptr;
    if (!ZavOFilter::PictureFileType(kind, extension, type))
        return false;
    const std::vector<unsigned char> bytes = PictureFileBytes(*data);
    data = Smart_ptr<SC_PictureData>();
    if (bytes.empty() || bytes.size() > 0x7FFFFFFFu)
        return false;
    const int32_t n = relationships.previewNextID();
    const zvstring ext(std::wstring(extension, extension + std::char_traits<char>::length(extension)).c_str());
    const zvstring target = stem + zvstring(std::to_wstring(n).c_str()) + zvstring(L".") + ext;
    const zvstring member = ResolveTarget(mainPart, target);
    WriteFile(m_workingFolder + member, bytes.data(), static_cast<int>(bytes.size()));
    const zvstring* id = relationships.AddRelationship(zvstring(ZavOFilter::kOutImageRelationship), target);
    if (!m_contentTypes.defaults.count(ext))
        m_contentTypes.defaults[ext] = zvstring(type);
    out = ZavOFilter::PictureOut();
    out.id = id ? *id : MsXmlArchive::convertIdToString(n);
    number = n;
    return true;
}

} // namespace OfficeOpenXML
} // namespace ORX
