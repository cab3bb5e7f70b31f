/*
 * Supplies the entry points that read a whole package or one of its XML parts into the
 * presentation model. The single-part readers differ just in the state and builder they give to
 * ParsePart, which runs the parser. The package reader leaves the work to PptXArchive. Results go
 * into objects the caller passes in, and exceptions pass through unhandled, so what was stored
 * before a failure remains.
 */
#include "openxml/pptx/filter/PptxOpen.h"

#include <algorithm>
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
#include "openxml/pptx/filter/PptxCommentBuilders.h"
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
    // Both arguments are owned from the first lines, and each is released when its next owner
    // takes it, so a throw in between leaks neither.
    ChAutoPtr<XmlByteSource> heldSource(source);
    std::unique_ptr<RootBuilder> heldBuilder(builder);
    std::unique_ptr<State> state(new State(nullptr, nullptr));
    // The state gets its builder before the parser gets the state, as the pointer is given up in
    // the next step.
    state->SetBuilder(heldBuilder.release());
    XmlBaseParser parser(state.release());
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

} // namespace

unsigned int PptxNameCode(const char* ascii)
{
    std::vector<unsigned short> units;
    // Going through unsigned char keeps a byte above 127 from being sign-extended into a different
    // 16-bit unit.
    for (const char* c = ascii; *c; ++c)
        units.push_back(static_cast<unsigned char>(*c));
    return NameCode(units.data(), units.size());
}

zvstring ResolvePptxTarget(const zvstring& sourcePart, const zvstring& target)
{
    // Some writers of presentations put Windows separators in targets.
    zvstring joined(target);
    // Done before resolving, so that "..\media\a.png" becomes "../media/a.png" and its ".." is
    // seen as a segment of its own.
    std::replace(joined.begin(), joined.end(), static_cast<unsigned short>('\\'), static_cast<unsigned short>('/'));
    return MsXmlArchive::ResolveRelativeTarget(sourcePart, joined);
}

void ReadPptxViewProperties(XmlByteSource* source, PZX_Presentation& presentation)
{
    ParsePart<PptX::PML::viewPr_State, PptX::PML::iviewPr_Builder>(source, new viewPr_Builder(presentation));
}

void ReadPptxCommentAuthors(XmlByteSource* source, PptxCommentAuthors& authors)
{
    ParsePart<PptX::PML::cmAuthorLst_State, PptX::PML::icmAuthorLst_Builder>(source, new cmAuthorLst_Builder(authors));
}

void ReadPptxComments(XmlByteSource* source, const PptxCommentAuthors& authors, std::vector<PZX_Comment>& comments)
{
    // The authors must already have been read, as the names are copied while the comments are
    // parsed.
    ParsePart<PptX::PML::cmLst_State, PptX::PML::icmLst_Builder>(source, new cmLst_Builder(authors, comments));
}

void ReadPptxPackage(FILE* file, PZX_Presentation& presentation, std::vector<std::string>& warnings,
                     PptxPackageParts* parts, const ProgressDivisor* divisor)
{
    // The conditional mixes an object with a temporary and so yields a copy, which leaves the
    // caller's divisor untouched. Without one, a divisor with a null first member is used.
    PptXArchive archive(presentation, divisor ? *divisor : ProgressDivisor{nullptr, 1, 0, 1}, warnings, parts);
    archive.Read(file);
}

} // namespace PZX_Filter
} // namespace ORX
