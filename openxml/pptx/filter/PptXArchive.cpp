#include "openxml/pptx/filter/PptXArchive.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/PackageParts.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipLimits.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PptxPresentationBuilders.h"
#include "openxml/pptx/filter/PptxSlideBuilders.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/PptxThemeBuilders.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "platform/graphics/PgImage.h"

namespace ORX {
namespace PZX_Filter {

using namespace OfficeOpenXML;
using namespace PZX_Engine;

namespace {

// The zip reader's code for a member the package lacks.
const int32_t kMemberMissing = 27649;
// Its code for a member it cannot read.
const int32_t kMemberDamaged = 27648;

// True for an internal relationship whose type is the transitional or strict
// relationship type ending in the segment.
bool IsRelationship(const MsoxRelationship& r, const char* segment)
{
    if (r.getTargetMode() != MsoxRelationship::Internal || !r.getType() || !r.getTarget())
        return false;
    const std::string type = ToUtf8(*r.getType());
    for (const char* base : {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
                             "http://purl.oclc.org/ooxml/officeDocument/relationships/"})
        if (type == std::string(base) + segment)
            return true;
    return false;
}

// The target of the first relationship of the kind in a resolved list;
// empty when none.
zvstring FindTarget(const MsoxRelationshipList& list, const char* segment)
{
    for (const MsoxRelationshipPtr& r : list)
        if (IsRelationship(*r, segment))
            return *r->getTarget();
    return zvstring();
}

// A copy of the divisor whose current and total are k times the original's;
// for k 0 or a product past 32 bits an unchanged copy (progress never wraps).
ProgressDivisor Scaled(const ProgressDivisor& divisor, uint64_t k)
{
    ProgressDivisor copy = divisor;
    if (k != 0 && uint64_t(divisor.m_current) * k <= UINT32_MAX && uint64_t(divisor.m_total) * k <= UINT32_MAX)
    {
        copy.m_current = static_cast<uint32_t>(divisor.m_current * k);
        copy.m_total = static_cast<uint32_t>(divisor.m_total * k);
    }
    return copy;
}

// Parses the source from a root state of the kind holding the root builder.
template <class State, class RootBuilder>
void ParseSource(XmlByteSource* source, RootBuilder* builder)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    std::unique_ptr<RootBuilder> heldBuilder(builder);
    std::unique_ptr<State> state(new State(nullptr, nullptr));
    state->SetBuilder(heldBuilder.release());
    XmlBaseParser parser(state.release());
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

// Ends the probe of a document element.
struct DocumentElementSeen
{
};

// Records the local name of the document element and stops the parse.
class DocumentElementProbe : public ParsingState
{
public:
    explicit DocumentElementProbe(unsigned int& local) : ParsingState(nullptr, nullptr), m_local(local) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList&) override
    {
        m_local = name.GetLocalName();
        throw DocumentElementSeen();
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const zvstring&) override {}

private:
    unsigned int& m_local;
};

// True when the member's document element has the local name (the root
// states skip any other, which would leave the part's object empty without a
// word); a missing member passes (its read says so). Only the start of the
// member is parsed.
bool DocumentElementIs(MsXmlArchive& package, const zvstring& part, const char* local)
{
    minizip::ZipInputStream* stream = package.getReaderStream(part, false);
    if (!stream)
        return true;
    unsigned int seen = 0;
    try
    {
        ReadXmlPart(stream, new DocumentElementProbe(seen));
    }
    catch (const DocumentElementSeen&)
    {
    }
    return seen == PptxNameCode(local);
}

// The warning for a part read as empty.
std::string ForeignElement(const char* kind, const zvstring& part, const char* local)
{
    return std::string(kind) + " /" + ToUtf8(part) + ": document element is not " + local + ": read as empty";
}

// Parts an id list names more than once: read at their first entry, the
// later entries skipped with one warning per part (a damaged list that names
// one slide 100,000 times is read as fast as a sound one).
class Repeats
{
public:
    bool Again(const zvstring& part)
    {
        auto inserted = m_counts.insert(std::make_pair(part, 0u));
        if (inserted.second)
            m_order.push_back(part);
        return inserted.first->second++ != 0;
    }
    void Warn(const char* kind, std::vector<std::string>& warnings) const
    {
        for (const zvstring& part : m_order)
        {
            const unsigned more = m_counts.at(part) - 1;
            if (more)
                warnings.push_back(std::string(kind) + " /" + ToUtf8(part) + " listed " + std::to_string(more) +
                                   " more time" + (more == 1 ? "" : "s") + ": read once");
        }
    }

private:
    std::map<zvstring, unsigned> m_counts;
    std::vector<zvstring> m_order;
};

bool StartsWith(const unsigned char* bytes, std::size_t size, const char* signature, std::size_t n,
                std::size_t at = 0)
{
    return size >= at + n && std::memcmp(bytes + at, signature, n) == 0;
}

// The text after the last "." of the name's last segment, in lower case;
// empty without one.
std::string Extension(const zvstring& part)
{
    const std::size_t slash = part.rfind('/');
    const std::size_t dot = part.rfind('.');
    if (dot == zvstring::npos || (slash != zvstring::npos && dot < slash))
        return std::string();
    std::string ext;
    for (std::size_t i = dot + 1; i < part.size(); ++i)
    {
        const unsigned short c = part[i];
        ext.push_back(c < 128 ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '?');
    }
    return ext;
}

} // namespace

// Pictures.

unsigned int PptXImageNameProviderBuilder::Build(const zvstring& part)
{
    const auto known = m_indices.find(part);
    if (known != m_indices.end())
        return known->second;
    unsigned int index = kNoPicture;
    try
    {
        boost::shared_ptr<PZX_PictureData> picture = PptXImageDataBuilder(m_archive).Build(part);
        index = static_cast<unsigned int>(m_presentation.pictures.GetCount());
        m_presentation.pictures.Append(picture);
    }
    catch (const CsException& e)
    {
        m_archive.Warnings().push_back("picture /" + ToUtf8(part) + " cannot be read (" + std::to_string(e.m_code) +
                                       "): left out");
    }
    // A picture that cannot be read is tried once.
    m_indices[part] = index;
    return index;
}

bool PptXImageNameProviderBuilder::PixelSize(unsigned int index, int32_t& width, int32_t& height) const
{
    if (index >= m_presentation.pictures.GetCount())
        return false;
    const PZX_PictureData& picture = m_presentation.pictures.Get(index);
    int w = 0, h = 0;
    if (!picture.data || !pg::Image::peekSize(picture.data->GetData(), picture.data->GetSize(), w, h) || w < 1 ||
        h < 1)
        return false;
    width = w;
    height = h;
    return true;
}

bool PptXImageNameProviderBuilder::Resolution(unsigned int index, double& perInchX, double& perInchY) const
{
    if (index >= m_presentation.pictures.GetCount())
        return false;
    const PZX_PictureData& picture = m_presentation.pictures.Get(index);
    double x = 0, y = 0;
    if (!picture.data || !pg::Image::peekResolution(picture.data->GetData(), picture.data->GetSize(), x, y))
        return false;
    perInchX = x;
    perInchY = y;
    return true;
}

void PptXImageNameProviderBuilder::NotFound(const zvstring& id, const zvstring* part)
{
    m_archive.Warnings().push_back("picture " + ToUtf8(id) + " of /" + (part ? ToUtf8(*part) : std::string()) +
                                   " not found");
}

PptXImageDataBuilder::~PptXImageDataBuilder()
{
    m_archive.Finish();
}

boost::shared_ptr<PZX_PictureData> PptXImageDataBuilder::Build(const zvstring& part)
{
    std::unique_ptr<minizip::ZipInputStream> stream(m_archive.getReaderStream(part, true));
    if (!stream)
        throw CsException(kMemberMissing);
    // Read as the bytes come: a member may declare any size.
    const uint64_t limit = ZipLimits::maxInMemoryMemberSize();
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (;;)
    {
        const int32_t n = stream->ReadBytes(chunk, sizeof chunk);
        if (n <= 0)
            break;
        if (bytes.size() + uint64_t(n) > limit || bytes.size() + uint64_t(n) > UINT32_MAX)
            throw CsException(kMemberDamaged);
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    stream.reset();
    const int type = TypeOf(part, bytes.data(), bytes.size());
    UpdatePicture(bytes, type);
    boost::shared_ptr<PZX_PictureData> picture(new PZX_PictureData);
    picture->type = static_cast<PZX_PictureData::BlipType>(type);
    picture->data.reset(new PZ_Utils::Buf);
    picture->data->Copy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return picture;
}

int PptXImageDataBuilder::TypeOf(const zvstring& part, const unsigned char* bytes, std::size_t size)
{
    if (StartsWith(bytes, size, "\x89PNG\r\n\x1a\n", 8))
        return PZX_PictureData::png;
    if (StartsWith(bytes, size, "GIF87a", 6) || StartsWith(bytes, size, "GIF89a", 6))
        return PZX_PictureData::gif;
    if (StartsWith(bytes, size, "\xff\xd8\xff", 3))
        return PZX_PictureData::jpeg;
    if (StartsWith(bytes, size, "\x01\0\0\0", 4) && StartsWith(bytes, size, " EMF", 4, 40))
        return PZX_PictureData::emf;
    if (StartsWith(bytes, size, "\xd7\xcd\xc6\x9a", 4) || StartsWith(bytes, size, "\x01\0\x09\0", 4) ||
        StartsWith(bytes, size, "\x02\0\x09\0", 4))
        return PZX_PictureData::wmf;
    if (StartsWith(bytes, size, "BM", 2))
        return PZX_PictureData::bmp;
    const std::string ext = Extension(part);
    if (ext == "png")
        return PZX_PictureData::png;
    if (ext == "gif")
        return PZX_PictureData::gif;
    if (ext == "jpg" || ext == "jpeg")
        return PZX_PictureData::jpeg;
    if (ext == "emf")
        return PZX_PictureData::emf;
    if (ext == "wmf")
        return PZX_PictureData::wmf;
    if (ext == "bmp")
        return PZX_PictureData::bmp;
    return PZX_PictureData::unknown;
}

void PptXImageDataBuilder::UpdatePicture(std::vector<unsigned char>& bytes, int type)
{
    // The bitmap file header goes; the device-independent bitmap stays.
    if (type == PZX_PictureData::bmp && bytes.size() > 13 && bytes[0] == 'B' && bytes[1] == 'M')
        bytes.erase(bytes.begin(), bytes.begin() + std::min<std::size_t>(14, bytes.size()));
}

// The package.

PptXArchive::PptXArchive(PZX_Presentation& presentation, const ProgressDivisor& divisor,
                         std::vector<std::string>& warnings, PptxPackageParts* parts)
    : m_presentation(presentation), m_progress(divisor), m_warnings(warnings), m_parts(parts)
{
}

PptXArchive::~PptXArchive() {}

boost::shared_ptr<PptXImageNameProviderBuilder> PptXArchive::GetImageNameProviderBuilder()
{
    return m_imageNames;
}

boost::shared_ptr<PptXThemeBuilder> PptXArchive::GetThemeBuilder()
{
    return m_themes;
}

boost::shared_ptr<PptXTableStyleHelper> PptXArchive::GetTableStyleHelper()
{
    return m_tableStyles;
}

namespace {

// The value of the attribute in the start tag (quoted either way); empty
// when the tag lacks it.
std::string TagAttribute(const std::string& tag, const char* name)
{
    const std::string key = std::string(name) + "=";
    for (std::size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1))
    {
        // Only a whole name: "id" must not match the end of "spid".
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])))
            continue;
        const std::size_t open = at + key.size();
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\''))
            continue;
        const std::size_t close = tag.find(tag[open], open + 1);
        if (close == std::string::npos)
            return std::string();
        return tag.substr(open + 1, close - open - 1);
    }
    return std::string();
}

// The start tag at the offset, up to its closing ">"; empty when unclosed.
std::string StartTag(const std::string& text, std::size_t at)
{
    const std::size_t end = text.find('>', at);
    return end == std::string::npos ? std::string() : text.substr(at, end - at + 1);
}

const char kDiagramDrawingNamespace[] = "http://schemas.microsoft.com/office/drawing/2008/diagram";
const char kPresentationNamespace[] = "http://schemas.openxmlformats.org/presentationml/2006/main";

// The prefix the start tag declares for the namespace ("" for the default
// namespace); false when it declares none.
bool PrefixOf(const std::string& tag, const char* uri, std::string& prefix)
{
    for (const char quote : {'"', '\''})
    {
        const std::string value = std::string("=") + quote + uri + quote;
        const std::size_t at = tag.find(value);
        if (at == std::string::npos)
            continue;
        const std::size_t start = tag.rfind("xmlns", at);
        if (start == std::string::npos || start == 0 || !std::isspace(static_cast<unsigned char>(tag[start - 1])))
            continue;
        if (start + 5 == at)
            prefix.clear();
        else if (tag[start + 5] == ':')
            prefix = tag.substr(start + 6, at - start - 6);
        else
            continue;
        return true;
    }
    return false;
}

// A diagram's drawing part (dsp:drawing holding a dsp:spTree of dsp:sp and
// dsp:grpSp, whose children are the presentation's own kinds: spPr, style,
// txBody) as a slide part the slide reader reads: the drawing's prefix bound
// to the presentation namespace, the tree inside p:sld/p:cSld, the
// non-visual properties given the nvPr a slide's shapes carry, and the
// separate text rectangles (txXfrm), which a slide's shape cannot hold, left
// out. Empty when the part is not such a drawing.
std::string DiagramDrawingAsSlide(const std::string& drawing)
{
    std::size_t root = drawing.find('<');
    while (root != std::string::npos && root + 1 < drawing.size() &&
           (drawing[root + 1] == '?' || drawing[root + 1] == '!'))
        root = drawing.find('<', root + 1);
    if (root == std::string::npos)
        return std::string();
    const std::string rootTag = StartTag(drawing, root);
    std::string prefix;
    if (rootTag.empty() || !PrefixOf(rootTag, kDiagramDrawingNamespace, prefix))
        return std::string();
    const std::string q = prefix.empty() ? std::string() : prefix + ":";
    const std::string rootName = "<" + q + "drawing";
    if (rootTag.compare(0, rootName.size(), rootName) != 0)
        return std::string();
    const std::string treeOpen = "<" + q + "spTree", treeClose = "</" + q + "spTree>";
    const std::size_t tree = drawing.find(treeOpen, root);
    if (tree == std::string::npos)
        return std::string();
    const std::size_t treeEnd = drawing.find('>', tree);
    const std::size_t close = drawing.rfind(treeClose);
    if (treeEnd == std::string::npos || close == std::string::npos || close < treeEnd ||
        drawing[treeEnd - 1] == '/')
        return std::string();
    // The root's declarations, the drawing's namespace now the presentation's.
    std::string declarations = rootTag.substr(rootName.size(), rootTag.size() - rootName.size() - 1);
    if (!declarations.empty() && declarations.back() == '/')
        return std::string();
    const std::size_t uri = declarations.find(kDiagramDrawingNamespace);
    declarations.replace(uri, std::strlen(kDiagramDrawingNamespace), kPresentationNamespace);

    const std::string body = drawing.substr(treeEnd + 1, close - treeEnd - 1);
    const std::string text = "<" + q + "txXfrm", textEnd = "</" + q + "txXfrm>";
    const std::string nvPr = "<" + q + "nvPr/>";
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + q + "sld" + declarations + "><" + q + "cSld>" +
                      drawing.substr(tree, treeEnd - tree + 1);
    out.reserve(out.size() + body.size() * 11 / 10 + 64);
    for (std::size_t at = 0; at < body.size();)
    {
        const std::size_t open = body.find('<', at);
        if (open == std::string::npos)
        {
            out.append(body, at, std::string::npos);
            break;
        }
        out.append(body, at, open - at);
        const std::size_t end = body.find('>', open);
        if (end == std::string::npos)
            return std::string();
        const std::string tag = body.substr(open, end - open + 1);
        if (tag.compare(0, text.size(), text) == 0 &&
            (tag.size() == text.size() + 1 || std::isspace(static_cast<unsigned char>(tag[text.size()])) ||
             tag[text.size()] == '/' || tag[text.size()] == '>'))
        {
            if (tag[tag.size() - 2] == '/')
                at = end + 1;
            else
            {
                const std::size_t skip = body.find(textEnd, end);
                if (skip == std::string::npos)
                    return std::string();
                at = skip + textEnd.size();
            }
            continue;
        }
        for (const char* kind : {"nvSpPr>", "nvGrpSpPr>", "nvPicPr>", "nvCxnSpPr>", "nvGraphicFramePr>"})
            if (tag == "</" + q + kind)
                out += nvPr;
        out += tag;
        at = end + 1;
    }
    out += treeClose + "</" + q + "cSld></" + q + "sld>";
    return out;
}

} // namespace

std::string PptXArchive::ReadMember(const zvstring& part)
{
    std::unique_ptr<minizip::ZipInputStream> stream(getReaderStream(part, true));
    if (!stream)
        throw CsException(kMemberMissing);
    const uint64_t limit = ZipLimits::maxInMemoryMemberSize();
    std::string read;
    unsigned char chunk[65536];
    for (;;)
    {
        const int32_t n = stream->ReadBytes(chunk, sizeof chunk);
        if (n <= 0)
            break;
        if (read.size() + uint64_t(n) > limit)
            throw CsException(kMemberDamaged);
        read.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
    }
    return read;
}

boost::shared_ptr<PZX_GroupShape> PptXArchive::DiagramDrawing(const TopLevelParameter& page, const zvstring& dataId)
{
    if (m_inDiagram || !page.relationships || !page.part)
        return {};
    const MsoxRelationshipList& rels = *page.relationships;
    const auto internal = [](const MsoxRelationship& r) {
        return r.getTargetMode() == MsoxRelationship::Internal && r.getTarget() && r.getId();
    };
    // The data part names its drawing (dsp:dataModelExt relId) among the
    // page's relationships; without that, the page's only diagram drawing.
    zvstring drawingId;
    for (const MsoxRelationshipPtr& r : rels)
        if (internal(*r) && *r->getId() == dataId)
        {
            try
            {
                const std::string data = ReadMember(*r->getTarget());
                const std::size_t ext = data.find("dataModelExt");
                if (ext != std::string::npos)
                    drawingId = FromUtf8(TagAttribute(" " + StartTag(data, ext), "relId"));
            }
            catch (const CsException&)
            {
            }
            break;
        }
    zvstring drawingPart;
    int drawings = 0;
    for (const MsoxRelationshipPtr& r : rels)
    {
        if (!internal(*r))
            continue;
        if (!drawingId.empty() && *r->getId() == drawingId)
        {
            drawingPart = *r->getTarget();
            drawings = 1;
            break;
        }
        const std::string type = r->getType() ? ToUtf8(*r->getType()) : std::string();
        static const std::string tail = "/diagramDrawing";
        if (type.size() >= tail.size() && type.compare(type.size() - tail.size(), tail.size(), tail) == 0)
        {
            drawingPart = *r->getTarget();
            ++drawings;
        }
    }
    if (drawings != 1)
        return {};
    // The page's layout gives the shapes their theme: a slide's layout, or
    // the layout being read.
    PZX_SlideLayout* layout = GetSlideLayoutPtrByFileName(*page.part);
    if (!layout)
    {
        const zvstring layoutPart = FindTarget(rels, "slideLayout");
        if (!layoutPart.empty())
            layout = GetSlideLayoutPtrByFileName(layoutPart);
    }
    if (!layout)
        return {};
    const std::string where = "diagram drawing /" + ToUtf8(drawingPart);
    PZX_Slide holder(layout);
    m_inDiagram = true;
    try
    {
        const std::string slide = DiagramDrawingAsSlide(ReadMember(drawingPart));
        if (slide.empty())
        {
            m_inDiagram = false;
            m_warnings.push_back(where + " is not a drawing: the diagram not shown");
            return {};
        }
        // Read on handles of their own, as every part below: the page being
        // parsed keeps the shared one.
        MsoxRelationshipList own;
        if (minizip::ZipInputStream* stream = getReaderStream(RelationshipsPartOf(drawingPart), true))
            ReadRelationshipsPart(new XmlZipMemberSource(stream), own);
        for (const MsoxRelationshipPtr& r : own)
            if (r->getTargetMode() == MsoxRelationship::Internal && r->getTarget())
                *r->getTarget() = ResolvePptxTarget(drawingPart, *r->getTarget());
        const TopLevelParameter parameter = {this, &own, nullptr, &drawingPart};
        ParseSource<PptX::PML::sld_State, PptX::PML::isld_Builder>(new XmlMemorySource(slide.data(), slide.size()),
                                                                   new slide_Builder(holder, parameter));
    }
    catch (const CsException& e)
    {
        // The drawn form is a copy the diagram keeps of itself: a broken one
        // leaves the diagram's frame empty, as before it was read.
        m_inDiagram = false;
        m_warnings.push_back(where + " cannot be read (" + std::to_string(e.m_code) + "): the diagram not shown");
        return {};
    }
    m_inDiagram = false;
    if (!holder.spTree)
        return {};
    boost::shared_ptr<PZX_GroupShape> group(new PZX_GroupShape);
    group->children = holder.spTree->children;
    return group;
}

zvstring PptXArchive::LegacyShapePicture(const zvstring& drawingPart, const zvstring& shapeId)
{
    // Legacy drawings are often not well-formed XML, so the drawing is
    // scanned as text: the v:shape whose id or o:spid is the id, its
    // v:imagedata's o:relid (or r:id), through the drawing's relationships.
    // Both parts are read on handles of their own: the part being parsed
    // keeps the shared one.
    if (shapeId.empty())
        return zvstring();
    const auto known = m_legacyDrawings.find(drawingPart);
    if (known == m_legacyDrawings.end())
    {
        std::string read;
        try
        {
            std::unique_ptr<minizip::ZipInputStream> stream(getReaderStream(drawingPart, true));
            const uint64_t limit = ZipLimits::maxInMemoryMemberSize();
            unsigned char chunk[65536];
            for (;;)
            {
                const int32_t n = stream ? stream->ReadBytes(chunk, sizeof chunk) : 0;
                if (n <= 0)
                    break;
                if (read.size() + uint64_t(n) > limit)
                    throw CsException(27648);
                read.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
            }
        }
        catch (const CsException&)
        {
            m_warnings.push_back("drawing /" + ToUtf8(drawingPart) + " cannot be read: its pictures left out");
            read.clear();
        }
        m_legacyDrawings[drawingPart] = read;
    }
    const std::string& text = m_legacyDrawings[drawingPart];
    if (text.empty())
        return zvstring();
    const std::string id = ToUtf8(shapeId);
    std::string relationship;
    // Each search goes on after the tag it found, so the scan stays linear.
    for (std::size_t from = 0;;)
    {
        const std::size_t at = text.find("<v:shape", from);
        if (at == std::string::npos)
            break;
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos)
            break;
        from = close + 1;
        const std::size_t after = at + 8;
        if (!(std::isspace(static_cast<unsigned char>(text[after])) || text[after] == '>'))
            continue; // v:shapetype
        const std::string tag = text.substr(at, close - at + 1);
        if (TagAttribute(tag, "id") != id && TagAttribute(tag, "o:spid") != id)
            continue;
        const std::size_t end = text.find("</v:shape>", at);
        const std::size_t image = text.find("<v:imagedata", at);
        if (image == std::string::npos || (end != std::string::npos && image > end))
            break;
        const std::string imageTag = StartTag(text, image);
        relationship = TagAttribute(imageTag, "o:relid");
        if (relationship.empty())
            relationship = TagAttribute(imageTag, "r:id");
        break;
    }
    if (relationship.empty())
        return zvstring();
    // The drawing's internal picture targets by relationship id, read once.
    auto targets = m_legacyTargets.find(drawingPart);
    if (targets == m_legacyTargets.end())
    {
        std::map<std::string, zvstring> read;
        try
        {
            MsoxRelationshipList list;
            if (minizip::ZipInputStream* stream = getReaderStream(RelationshipsPartOf(drawingPart), true))
                ReadRelationshipsPart(new XmlZipMemberSource(stream), list);
            for (const MsoxRelationshipPtr& r : list)
                if (r->getId() && r->getTargetMode() == MsoxRelationship::Internal && r->getTarget())
                    read.emplace(ToUtf8(*r->getId()), ResolvePptxTarget(drawingPart, *r->getTarget()));
        }
        catch (const CsException&)
        {
            m_warnings.push_back("drawing /" + ToUtf8(drawingPart) + " has relationships that cannot be read: its "
                                 "pictures left out");
            read.clear();
        }
        targets = m_legacyTargets.emplace(drawingPart, std::move(read)).first;
    }
    const auto target = targets->second.find(relationship);
    if (target != targets->second.end())
        return target->second;
    return zvstring();
}

PZX_SlideLayout* PptXArchive::GetSlideLayoutPtrByFileName(const zvstring& part) const
{
    const auto found = m_layouts.find(part);
    return found == m_layouts.end() ? nullptr : found->second;
}

void PptXArchive::ReadRelsFileByXMLFileName(const zvstring& part, MsoxRelationshipList& list)
{
    list.clear();
    ReadRelsFile(RelationshipsPartOf(part), list);
    for (const MsoxRelationshipPtr& r : list)
        if (r->getTargetMode() == MsoxRelationship::Internal && r->getTarget())
            *r->getTarget() = ResolvePptxTarget(part, *r->getTarget());
}

void PptXArchive::Read(FILE* file)
{
    // Quarters of the read: the presentation-level parts (in 28ths of the
    // read), the masters, the notes masters, the slides.
    ProgressDivisor quarters = Scaled(m_progress, 4);
    ProgressDivisor presentationLevel = Scaled(quarters, 7);
    m_layouts.clear();
    m_imageNames.reset(new PptXImageNameProviderBuilder(m_presentation, *this));
    m_themes.reset(new PptXThemeBuilder(m_presentation, *this));
    // The predefined table styles register before the package is opened, so
    // a part's style with one of their GUIDs never displaces them.
    m_tableStyles.reset(new PptXTableStyleHelper);
    m_tableStyleLists.reset(new PptXTableStyleListBuilder(*this, m_tableStyles, true, presentationLevel));
    if (m_parts)
    {
        m_parts->tableStyleRegistry = m_tableStyles;
        m_parts->predefinedTableStyles = m_tableStyleLists->Predefined();
    }
    InitReading(file);
    presentationLevel.increment(1);
    zvstring main;
    for (const MsoxRelationshipPtr& r : m_packageRelationships)
        if (IsRelationship(*r, "officeDocument"))
        {
            main = ResolvePptxTarget(zvstring(), *r->getTarget());
            break;
        }
    if (main.empty())
        throw CsException(23553);
    if (m_parts)
        m_parts->presentation = main;
    MsoxRelationshipList own;
    ReadRelsFileByXMLFileName(main, own);
    PptXPresentationBuilder builder(m_presentation, *this);
    const TopLevelParameter mainParameter = {this, &own, &presentationLevel, &main};
    if (DocumentElementIs(*this, main, "presentation"))
        builder.BuildPresentation(main, mainParameter);
    else
        m_warnings.push_back(ForeignElement("presentation", main, "presentation"));
    if (boost::shared_ptr<PZX_Theme> theme = m_themes->Build(own, presentationLevel))
        m_presentation.theme = theme;
    presentationLevel.increment(1);

    // The properties parts: a failure leaves their settings at the defaults.
    try
    {
        const zvstring props = FindTarget(own, "presProps");
        if (!props.empty())
            builder.BuildPresentationProps(props);
    }
    catch (const CsException& e)
    {
        m_presentation.props.showPr.reset();
        m_warnings.push_back("presentation properties ignored: " + std::to_string(e.m_code));
    }
    presentationLevel.increment(1);
    try
    {
        const zvstring view = FindTarget(own, "viewProps");
        if (!view.empty())
            builder.BuildPresentationView(view);
    }
    catch (const CsException& e)
    {
        m_presentation.GetViewProps() = PZX_PresentationViewProps();
        m_warnings.push_back("view properties ignored: " + std::to_string(e.m_code));
    }
    ReadCommentAuthors(own);
    presentationLevel.increment(3);
    const zvstring tableStyles = FindTarget(own, "tableStyles");
    if (!tableStyles.empty())
    {
        m_presentation.tableStyles = m_tableStyleLists->Build(tableStyles, own, presentationLevel);
        presentationLevel.increment(1);
    }
    quarters.increment(1);

    ReadMasters(builder.GetMasters(), own, quarters);
    quarters.increment(1);
    ReadNotesMasters(builder.GetNotesMasters(), own, quarters);
    quarters.increment(1);
    ReadSlides(builder.GetSlides(), own, quarters);
    quarters.increment(1);
    // A custom show names its slides by the presentation's relationships:
    // the parts of those read.
    for (PZX_CustomShow& show : m_presentation.customShows)
    {
        std::vector<zvstring> parts;
        for (const zvstring& rid : show.slides)
        {
            SlideInfo entry;
            entry.rid = rid;
            const zvstring part = EntryPart(entry, own, "slide");
            for (const boost::shared_ptr<PZX_Slide>& slide : m_presentation.slides.GetContainer())
                if (!part.empty() && slide && slide->part == part)
                {
                    parts.push_back(part);
                    break;
                }
        }
        show.slides = parts;
    }
    if (m_parts)
        for (const auto& theme : m_themes->Themes())
            m_parts->themes[theme.second.get()] = theme.first;
}

void PptXArchive::ReadMasters(const SlideInfoList& entries, const MsoxRelationshipList& rels,
                              const ProgressDivisor& quarter)
{
    Repeats repeats;
    ProgressDivisor perMaster = Scaled(quarter, entries.size());
    for (const boost::shared_ptr<SlideInfo>& entry : entries)
    {
        const zvstring part = EntryPart(*entry, rels, "slideMaster");
        if (!part.empty() && !repeats.Again(part))
            ReadSlideMaster(part, perMaster);
        perMaster.increment(1);
    }
    repeats.Warn("slideMaster", m_warnings);
}

void PptXArchive::ReadSlideMaster(const zvstring& part, ProgressDivisor& perMaster)
{
    // A quarter after the master (its theme), three for its layouts.
    ProgressDivisor master4 = Scaled(perMaster, 4);
    boost::shared_ptr<PZX_SlideMaster> master(new PZX_SlideMaster);
    MsoxRelationshipList own;
    ReadRelsFileByXMLFileName(part, own);
    SlideInfoList layouts;
    const TopLevelParameter parameter = {this, &own, &master4, &part};
    Parse<PptX::PML::sldMaster_State, PptX::PML::isldMaster_Builder>(
        part, new slideMaster_Builder(*master, layouts, parameter), "slideMaster", "sldMaster");
    if (boost::shared_ptr<PZX_Theme> theme = m_themes->Build(own, master4))
        master->theme = theme;
    m_presentation.slideMasters.Append(master);
    Name(master.get(), part);
    master4.increment(1);
    ProgressDivisor perLayout = master4;
    perLayout.multiply(3);
    perLayout = Scaled(perLayout, layouts.size());
    Repeats repeats;
    for (const boost::shared_ptr<SlideInfo>& layoutEntry : layouts)
    {
        const zvstring layoutPart = EntryPart(*layoutEntry, own, "slideLayout");
        if (!layoutPart.empty() && !repeats.Again(layoutPart))
        {
            boost::shared_ptr<PZX_SlideLayout> layout(new PZX_SlideLayout(master.get()));
            MsoxRelationshipList layoutRels;
            ReadRelsFileByXMLFileName(layoutPart, layoutRels);
            const TopLevelParameter layoutParameter = {this, &layoutRels, &perLayout, &layoutPart};
            Parse<PptX::PML::sldLayout_State, PptX::PML::isldLayout_Builder>(
                layoutPart, new slideLayout_Builder(*layout, layoutParameter), "slideLayout", "sldLayout");
            master->layouts.push_back(layout);
            m_layouts[layoutPart] = layout.get();
            Name(layout.get(), layoutPart);
        }
        perLayout.increment(1);
    }
    repeats.Warn("slideLayout", m_warnings);
    master4.increment(3);
}

void PptXArchive::ReadNotesMasters(const SlideInfoList& entries, const MsoxRelationshipList& rels,
                                   const ProgressDivisor& quarter)
{
    ProgressDivisor perMaster = Scaled(quarter, entries.size());
    for (const boost::shared_ptr<SlideInfo>& entry : entries)
    {
        const zvstring part = EntryPart(*entry, rels, "notesMaster");
        if (!part.empty())
            m_presentation.notesMasters.Append(ReadNotesMaster(part, perMaster));
        perMaster.increment(1);
    }
}

void PptXArchive::ReadSlides(const SlideInfoList& entries, const MsoxRelationshipList& rels,
                             const ProgressDivisor& quarter)
{
    Repeats repeats;
    ProgressDivisor perSlide = Scaled(quarter, entries.size());
    for (const boost::shared_ptr<SlideInfo>& entry : entries)
    {
        const zvstring part = EntryPart(*entry, rels, "slide");
        if (!part.empty() && !repeats.Again(part))
            ReadSlide(part, perSlide);
        perSlide.increment(1);
    }
    repeats.Warn("slide", m_warnings);
}

void PptXArchive::ReadSlide(const zvstring& part, ProgressDivisor& perSlide)
{
    MsoxRelationshipList own;
    ReadRelsFileByXMLFileName(part, own);
    const zvstring layoutPart = FindTarget(own, "slideLayout");
    if (layoutPart.empty())
        throw CsException(23554);
    PZX_SlideLayout* layout = GetSlideLayoutPtrByFileName(layoutPart);
    if (!layout)
        throw CsException(23555);
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(layout));
    slide->part = part;
    const TopLevelParameter parameter = {this, &own, &perSlide, &part};
    Parse<PptX::PML::sld_State, PptX::PML::isld_Builder>(part, new slide_Builder(*slide, parameter), "slide", "sld");
    m_presentation.slides.Append(slide);
    Name(slide.get(), part);
    // Notes the package lacks leave the slide without notes, as a slide the
    // package lacks leaves the presentation without it: the slides are
    // whole, and refusing them all for a page of notes loses the deck.
    const zvstring notesPart = FindTarget(own, "notesSlide");
    if (!notesPart.empty() && !Exists(notesPart))
        m_warnings.push_back("notes of /" + ToUtf8(part) + " name /" + ToUtf8(notesPart) +
                             ", which the package lacks");
    else if (!notesPart.empty())
        slide->notes = ReadNotesSlide(notesPart, *slide, perSlide);
    ReadSlideComments(part, own, *slide);
}

void PptXArchive::ReadCommentAuthors(const MsoxRelationshipList& rels)
{
    const zvstring part = FindTarget(rels, "commentAuthors");
    if (part.empty())
        return;
    try
    {
        minizip::ZipInputStream* stream = getReaderStream(part, false);
        if (!stream)
            throw CsException(27649);
        ReadPptxCommentAuthors(new XmlZipMemberSource(stream), m_commentAuthors);
    }
    catch (const CsException& e)
    {
        // The comments stay, without their authors' names.
        m_commentAuthors.clear();
        m_warnings.push_back("comment authors /" + ToUtf8(part) + " ignored: " + std::to_string(e.m_code));
    }
}

void PptXArchive::ReadSlideComments(const zvstring& slidePart, const MsoxRelationshipList& rels, PZX_Slide& slide)
{
    const zvstring part = FindTarget(rels, "comments");
    if (part.empty())
        return;
    std::vector<PZX_Comment> comments;
    try
    {
        minizip::ZipInputStream* stream = getReaderStream(part, false);
        if (!stream)
            throw CsException(27649);
        ReadPptxComments(new XmlZipMemberSource(stream), m_commentAuthors, comments);
    }
    catch (const CsException& e)
    {
        // A damaged comments part costs the slide its comments, not the deck.
        m_warnings.push_back("comments /" + ToUtf8(part) + " of /" + ToUtf8(slidePart) + " ignored: " +
                             std::to_string(e.m_code));
        return;
    }
    slide.comments.swap(comments);
}

boost::shared_ptr<PZX_SlideNotes> PptXArchive::ReadNotesSlide(const zvstring& part, PZX_Slide& slide,
                                                             ProgressDivisor& divisor)
{
    MsoxRelationshipList own;
    ReadRelsFileByXMLFileName(part, own);
    const zvstring masterPart = FindTarget(own, "notesMaster");
    if (masterPart.empty())
        throw CsException(23556);
    if (!Exists(masterPart))
        throw CsException(23557);
    const bool listed = m_notesMasters.count(masterPart) != 0;
    boost::shared_ptr<PZX_NotesMaster> master = ReadNotesMaster(masterPart, divisor);
    // Notes point up to their notes master, which the presentation keeps
    // alive: one its list did not name joins the list.
    if (!listed)
        m_presentation.notesMasters.Append(master);
    boost::shared_ptr<PZX_SlideNotes> notes(new PZX_SlideNotes(master.get(), &slide));
    notes->showMasterSp = true;
    notes->showMasterPhAnim = true;
    const TopLevelParameter parameter = {this, &own, &divisor, &part};
    Parse<PptX::PML::notes_State, PptX::PML::inotes_Builder>(part, new notes_Builder(*notes, parameter), "notes",
                                                             "notes");
    Name(notes.get(), part);
    return notes;
}

boost::shared_ptr<PZX_NotesMaster> PptXArchive::ReadNotesMaster(const zvstring& part, ProgressDivisor& divisor)
{
    // Each notes-master part is read once; every owner shares it.
    const auto cached = m_notesMasters.find(part);
    if (cached != m_notesMasters.end())
        return cached->second;
    boost::shared_ptr<PZX_NotesMaster> master(new PZX_NotesMaster);
    MsoxRelationshipList own;
    ReadRelsFileByXMLFileName(part, own);
    const TopLevelParameter parameter = {this, &own, &divisor, &part};
    Parse<PptX::PML::notesMaster_State, PptX::PML::inotesMaster_Builder>(
        part, new notesMaster_Builder(*master, parameter), "notesMaster", "notesMaster");
    if (boost::shared_ptr<PZX_Theme> theme = m_themes->Build(own, divisor))
        master->theme = theme;
    m_notesMasters[part] = master;
    Name(master.get(), part);
    return master;
}

zvstring PptXArchive::EntryPart(const SlideInfo& entry, const MsoxRelationshipList& rels, const char* kind)
{
    zvstring part;
    for (const MsoxRelationshipPtr& r : rels)
        if (r->getId() && *r->getId() == entry.rid && IsRelationship(*r, kind))
        {
            part = *r->getTarget();
            break;
        }
    if (part.empty())
        m_warnings.push_back(std::string(kind) + " " + ToUtf8(entry.rid) + " names no part");
    else if (!Exists(part))
    {
        m_warnings.push_back(std::string(kind) + " " + ToUtf8(entry.rid) + " names /" + ToUtf8(part) +
                             ", which the package lacks");
        part.clear();
    }
    return part;
}

bool PptXArchive::Exists(const zvstring& part)
{
    minizip::ZipInputStream* stream = getReaderStream(part, false);
    if (!stream)
        return false;
    delete stream;
    return true;
}

template <class State, class RootBuilder>
void PptXArchive::Parse(const zvstring& part, RootBuilder* builder, const char* kind, const char* local)
{
    std::unique_ptr<RootBuilder> held(builder);
    if (!DocumentElementIs(*this, part, local))
    {
        m_warnings.push_back(ForeignElement(kind, part, local));
        return;
    }
    minizip::ZipInputStream* stream = getReaderStream(part, false);
    if (!stream)
        throw CsException(kMemberMissing);
    // The part is named while it is read, so that a failure can say which
    // page it came from; a page read inside another's read hands the name
    // back when it ends well.
    zvstring outer;
    if (m_parts)
    {
        outer = m_parts->failedPart;
        m_parts->failedPart = part;
    }
    ParseSource<State, RootBuilder>(new XmlZipMemberSource(stream), held.release());
    if (m_parts)
        m_parts->failedPart = outer;
}

void PptXArchive::Name(const PZX_CommonSlide* slide, const zvstring& part)
{
    if (m_parts)
        m_parts->names[slide] = part;
}

} // namespace PZX_Filter
} // namespace ORX
