#include "openxml/pptx/filter/PptxOpen.h"

#include <cstdint>
#include <memory>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxViewBuilders.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace ORX {
namespace PZX_Filter {

using namespace OfficeOpenXML;
using namespace PZX_Engine;

namespace {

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

unsigned int PptxNameCode(const char* ascii)
{
    std::vector<unsigned short> units;
    for (const char* c = ascii; *c; ++c)
        units.push_back(static_cast<unsigned char>(*c));
    return NameCode(units.data(), units.size());
}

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
                     PptxPackageParts* parts, const ProgressDivisor* divisor)
{
    PptXArchive archive(presentation, divisor ? *divisor : ProgressDivisor{nullptr, 1, 0, 1}, warnings, parts);
    archive.Read(file);
}

} // namespace PZX_Filter
} // namespace ORX
