#include "openxml/pptx/filter/PptxOpen.h"

#include <memory>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/PptxPresentationBuilders.h"
#include "openxml/pptx/filter/PptxViewBuilders.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace ORX {
namespace PZX_Filter {

using namespace OfficeOpenXML;
using namespace PZX_Engine;

namespace {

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

// The part the first relationship of the kind names; empty when none.
zvstring FindTarget(const MsoxRelationshipList& list, const char* segment, const zvstring& sourcePart)
{
    for (const MsoxRelationshipPtr& r : list)
        if (IsRelationship(*r, segment))
            return ResolvePptxTarget(sourcePart, *r->getTarget());
    return zvstring();
}

// Parses the source from a root state of the kind holding the root builder.
template <class State, class RootBuilder>
void ParsePart(XmlByteSource* source, RootBuilder* builder)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    std::unique_ptr<RootBuilder> heldBuilder(builder);
    std::unique_ptr<State> state(new State(nullptr, nullptr));
    state->SetBuilder(heldBuilder.release());
    XmlBaseParser parser(state.release());
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

} // namespace

zvstring ResolvePptxTarget(const zvstring& sourcePart, const zvstring& target)
{
    zvstring joined;
    for (unsigned short c : target)
    {
        if (c == 0)
            throw CsException(1);
        joined.push_back(c == '\\' ? '/' : c);
    }
    if (!joined.empty() && joined[0] == '/')
        joined.erase(0, 1);
    else
    {
        const std::size_t slash = sourcePart.rfind('/');
        if (slash != zvstring::npos)
            joined.insert(0, sourcePart.substr(0, slash + 1));
    }
    std::vector<zvstring> segments;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = joined.find('/', start);
        const zvstring segment = joined.substr(start, end == zvstring::npos ? zvstring::npos : end - start);
        if (segment.size() == 2 && segment[0] == '.' && segment[1] == '.')
        {
            if (segments.empty())
                throw CsException(1);
            segments.pop_back();
        }
        else if (segment.empty() || (segment.size() == 1 && segment[0] == '.'))
        {
            // "a//b" and a trailing "/" name no part.
            if (segment.empty())
                throw CsException(1);
        }
        else
            segments.push_back(segment);
        if (end == zvstring::npos)
            break;
        start = end + 1;
    }
    if (segments.empty())
        throw CsException(1);
    zvstring part;
    for (const zvstring& segment : segments)
    {
        if (!part.empty())
            part.push_back('/');
        part += segment;
    }
    return part;
}

void ReadPptxViewProperties(XmlByteSource* source, PZX_Presentation& presentation)
{
    ParsePart<PptX::PML::viewPr_State, PptX::PML::iviewPr_Builder>(source, new viewPr_Builder(presentation));
}

void ReadPptxPackage(FILE* file, PZX_Presentation& presentation, std::vector<std::string>& warnings,
                     PptxPackageParts* parts)
{
    MsXmlArchive package;
    package.InitReading(file);
    const zvstring main = FindTarget(package.m_packageRelationships, "officeDocument", zvstring());
    if (main.empty())
        throw CsException(23553);
    PptXPresentationBuilder builder(presentation, package);
    builder.BuildPresentation(main);
    const MsoxRelationshipList& own = builder.GetRelationships();

    // The properties parts: a failure leaves their settings at the defaults.
    try
    {
        const zvstring props = FindTarget(own, "presProps", main);
        if (!props.empty())
            builder.BuildPresentationProps(props);
    }
    catch (const CsException& e)
    {
        presentation.props.showPr.reset();
        warnings.push_back("presentation properties ignored: " + std::to_string(e.m_code));
    }
    try
    {
        const zvstring view = FindTarget(own, "viewProps", main);
        if (!view.empty())
            builder.BuildPresentationView(view);
    }
    catch (const CsException& e)
    {
        presentation.GetViewProps() = PZX_PresentationViewProps();
        warnings.push_back("view properties ignored: " + std::to_string(e.m_code));
    }

    if (!parts)
        return;
    parts->presentation = main;
    const struct
    {
        const SlideInfoList& list;
        const char* kind;
        std::vector<zvstring>& out;
    } lists[] = {{builder.GetMasters(), "slideMaster", parts->masters},
                 {builder.GetNotesMasters(), "notesMaster", parts->notesMasters},
                 {builder.GetSlides(), "slide", parts->slides}};
    for (const auto& l : lists)
        for (const boost::shared_ptr<SlideInfo>& entry : l.list)
        {
            zvstring part;
            for (const MsoxRelationshipPtr& r : own)
                if (r->getId() && *r->getId() == entry->rid && IsRelationship(*r, l.kind))
                    part = ResolvePptxTarget(main, *r->getTarget());
            if (part.empty())
                warnings.push_back(std::string(l.kind) + " " + ToUtf8(entry->rid) + " names no part");
            else
                l.out.push_back(part);
        }
}

} // namespace PZX_Filter
} // namespace ORX
