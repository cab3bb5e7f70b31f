#include "openxml/presentationml/echo/PmlParts.h"

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/DmlTypes.h"
#include "openxml/drawingml/echo/DmlEcho.h"
#include "openxml/presentationml/PmlBuilders.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/presentationml/PmlTypes.h"
#include "openxml/presentationml/echo/PmlEcho.h"

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"

#include <memory>

namespace PptX { namespace PML {

using namespace ::ORX::OfficeOpenXML;

namespace {

// A root state of the kind with the recording builder, which it takes.
template <class State, class RootBuilder>
ParsingState* NewRoot(Builder* builder)
{
    std::unique_ptr<Builder> held(builder);
    std::unique_ptr<State> state(new State(nullptr, nullptr));
    state->SetBuilder(static_cast<RootBuilder*>(held.release()));
    return state.release();
}

// The part's entry state with the recording builder of its document level.
ParsingState* RootState(PmlPartKind kind, EchoContext& context, EchoTree& root)
{
    switch (kind)
    {
    case PmlPartKind::Presentation:
        return NewRoot<presentation_State, ipresentation_Builder>(EchoNew_presentation(context, root));
    case PmlPartKind::ViewProperties: return NewRoot<viewPr_State, iviewPr_Builder>(EchoNew_viewPr(context, root));
    case PmlPartKind::PresentationProperties:
        return NewRoot<presentationPr_State, ipresentationPr_Builder>(EchoNew_presentationPr(context, root));
    case PmlPartKind::Slide: return NewRoot<sld_State, isld_Builder>(EchoNew_sld(context, root));
    case PmlPartKind::SlideLayout: return NewRoot<sldLayout_State, isldLayout_Builder>(EchoNew_sldLayout(context, root));
    case PmlPartKind::SlideMaster: return NewRoot<sldMaster_State, isldMaster_Builder>(EchoNew_sldMaster(context, root));
    case PmlPartKind::NotesMaster:
        return NewRoot<notesMaster_State, inotesMaster_Builder>(EchoNew_notesMaster(context, root));
    case PmlPartKind::NotesSlide: return NewRoot<notes_State, inotes_Builder>(EchoNew_notes(context, root));
    case PmlPartKind::TableStyles:
        return NewRoot<::DML::DrawMain::tblStyleLst_State, ::DML::DrawMain::itblStyleLst_Builder>(
            ::DML::DrawMain::EchoNew_tblStyleLst(context, root));
    }
    throw CsException(1);
}

// Parses the opened part, noting the line where a failure stopped it.
void Parse(XmlBaseParser& parser, int32_t* errorLine)
{
    if (errorLine)
        *errorLine = 0;
    LastRefusedBindingValue().set = false;
    try
    {
        parser.Parse();
    }
    catch (...)
    {
        if (errorLine)
            *errorLine = parser.ErrorLine();
        ReleaseLargeBlockAhead();
        throw;
    }
    ReleaseLargeBlockAhead();
}

// The name of the enumeration of the table, from this family's or DrawingML's.
std::string EnumerationName(const EnumTable* table)
{
    for (const NamedEnumTable* tables : {EnumTables, ::DML::DrawMain::EnumTables})
    {
        const unsigned int count = tables == EnumTables ? EnumTableCount : ::DML::DrawMain::EnumTableCount;
        for (unsigned int i = 0; i < count; ++i)
            if (tables[i].table == table)
                return tables[i].name;
    }
    return "enumeration";
}

} // namespace

const char* PmlPartOption(PmlPartKind kind)
{
    switch (kind)
    {
    case PmlPartKind::Presentation: return "presentation";
    case PmlPartKind::ViewProperties: return "viewProps";
    case PmlPartKind::PresentationProperties: return "presProps";
    case PmlPartKind::Slide: return "slide";
    case PmlPartKind::SlideLayout: return "layout";
    case PmlPartKind::SlideMaster: return "master";
    case PmlPartKind::NotesMaster: return "notesMaster";
    case PmlPartKind::NotesSlide: return "notes";
    case PmlPartKind::TableStyles: return "tableStyles";
    }
    return "";
}

const char* PmlPartRelationship(PmlPartKind kind)
{
    switch (kind)
    {
    case PmlPartKind::Presentation: return "officeDocument";
    case PmlPartKind::ViewProperties: return "viewProps";
    case PmlPartKind::PresentationProperties: return "presProps";
    case PmlPartKind::Slide: return "slide";
    case PmlPartKind::SlideLayout: return "slideLayout";
    case PmlPartKind::SlideMaster: return "slideMaster";
    case PmlPartKind::NotesMaster: return "notesMaster";
    case PmlPartKind::NotesSlide: return "notesSlide";
    case PmlPartKind::TableStyles: return "tableStyles";
    }
    return "";
}

void ReadPresentationMLPart(XmlByteSource* source, PmlPartKind kind, EchoContext& context, EchoTree& root,
                            int32_t* errorLine)
{
    ChAutoPtr<XmlByteSource> held(source);
    XmlBaseParser parser(RootState(kind, context, root));
    parser.openSource(held.releaseValue());
    Parse(parser, errorLine);
}

void ReadPresentationMLPart(::ORX::minizip::ZipInputStream* stream, PmlPartKind kind, EchoContext& context,
                            EchoTree& root, int32_t* errorLine)
{
    ChAutoPtr<XmlByteSource> held(new XmlZipMemberSource(stream));
    XmlBaseParser parser(RootState(kind, context, root));
    parser.openSource(held.releaseValue());
    Parse(parser, errorLine);
}

std::string ReadPresentationMLPart(const void* data, std::size_t size, PmlPartKind kind)
{
    EchoContext context;
    EchoTree root;
    ReadPresentationMLPart(new XmlMemorySource(data, size), kind, context, root);
    return context.journal;
}

std::string DescribePresentationMLFailure(const CsException& e, int32_t errorLine)
{
    if (e.m_code != 1)
        return "cannot be read (" + std::to_string(e.m_code) + ")";
    const RefusedBindingValue& refused = LastRefusedBindingValue();
    if (refused.set)
    {
        const std::string value = "bad value '" + ::ORX::ToUtf8(refused.text) + "' for ";
        if (refused.kind == kValueBool)
            return value + "boolean";
        if (refused.kind == kValueEnum)
            return value + EnumerationName(refused.values);
        return value + "its attribute";
    }
    if (errorLine > 0)
        return "malformed XML at line " + std::to_string(errorLine);
    return "malformed XML";
}

} } // namespace PptX::PML
