/*
 * Reads PresentationML by pairing an entry state with a recording builder and running the XML
 * parser over them, which fills the context's journal and the tree. The pair is chosen either
 * beforehand from the caller's kind or, through DocumentRoot, when the document element's name is
 * known. Both ways end in Parse, which clears the thread's record of a refused value before
 * reading and notes the line of a failure. DescribePresentationMLFailure reads that record
 * afterwards, so it has to be called on the same thread and before the next read.
 */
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
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlName.h"

#include <memory>

namespace PptX { namespace PML {

using namespace ::ORX::OfficeOpenXML;

namespace {

// The handler and parent of the root state made next (none for a part's
// first state).
thread_local ParsingHandler* t_rootHandler = nullptr;
thread_local ParsingState* t_rootParent = nullptr;

// A root state of the kind with the recording builder, which it takes.
template <class State, class RootBuilder>
ParsingState* NewRoot(Builder* builder)
{
    // Holds the builder while the state is made: if that throws, the builder is deleted here and
    // not leaked.
    std::unique_ptr<Builder> held(builder);
    std::unique_ptr<State> state(new State(t_rootHandler, t_rootParent));
    // The downcast is not checked at run time. State, RootBuilder and the EchoNew_ function have
    // to belong to the same document element, which each case of RootState must see to.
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
    // Reached only by a number outside the enumeration, as each named kind returns above.
    throw CsException(1);
}

// Parses the opened part, noting the line where a failure stopped it.
void Parse(XmlBaseParser& parser, int32_t* errorLine)
{
    if (errorLine)
        *errorLine = 0;
    // A value refused in an earlier read on this thread would otherwise be reported as the cause
    // of a later failure that is only malformed XML.
    LastRefusedBindingValue().set = false;
    try
    {
        parser.Parse();
    }
    catch (...)
    {
        // Asked for here because the parser still exists; the exception then goes on unchanged,
        // whatever its type.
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
    // Tables are matched by address, not by content, so the pointer must be the one that the
    // converter recorded. This family's list is searched before DrawingML's.
    for (const NamedEnumTable* tables : {EnumTables, ::DML::DrawMain::EnumTables})
    {
        const unsigned int count = tables == EnumTables ? EnumTableCount : ::DML::DrawMain::EnumTableCount;
        for (unsigned int i = 0; i < count; ++i)
            if (tables[i].table == table)
                return tables[i].name;
    }
    return "enumeration";
}

// The first state of a part read by its document element: that element
// goes to the root of the kind whose document element has its local name,
// made on the spot below this state; another element is skipped.
class DocumentRoot : public ParsingState
{
public:
    // The context, tree and name are kept as references and must outlive the parser that owns this
    // state.
    DocumentRoot(EchoContext& context, EchoTree& root, std::string& skipped)
        : ParsingState(nullptr, nullptr), m_context(context), m_root(root), m_skipped(skipped)
    {
    }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // The longest name, presentationPr, has 14 letters and must fit the 16 units of the buffer
        // below; a longer name added here needs a larger buffer.
        static const struct
        {
            const char* name;
            PmlPartKind kind;
        } kRoots[] = {{"presentation", PmlPartKind::Presentation},
                      {"presentationPr", PmlPartKind::PresentationProperties},
                      {"viewPr", PmlPartKind::ViewProperties},
                      {"sldMaster", PmlPartKind::SlideMaster},
                      {"sldLayout", PmlPartKind::SlideLayout},
                      {"notesMaster", PmlPartKind::NotesMaster},
                      {"sld", PmlPartKind::Slide},
                      {"notes", PmlPartKind::NotesSlide},
                      {"tblStyleLst", PmlPartKind::TableStyles}};
        for (const auto& r : kRoots)
        {
            unsigned short units[16];
            std::size_t n = 0;
            // Widens the ASCII name to 16-bit units, because parsed names are compared as codes
            // computed over such units.
            for (const char* c = r.name; *c; ++c)
                units[n++] = static_cast<unsigned char>(*c);
            if (name.GetLocalName() != NameCode(units, n))
                continue;
            // RootState has no parameters for these two, so NewRoot picks them up from the thread.
            // They are cleared on success and on failure alike; left set, the next part's first
            // state would be tied to a handler and parent that are gone.
            t_rootHandler = GetHandler();
            t_rootParent = this;
            ParsingState* state = nullptr;
            try
            {
                state = RootState(r.kind, m_context, m_root);
            }
            catch (...)
            {
                t_rootHandler = nullptr;
                t_rootParent = nullptr;
                throw;
            }
            t_rootHandler = nullptr;
            t_rootParent = nullptr;
            // The start tag has already been used up by this state, so it is passed on by hand;
            // without this the new root would miss its own document element.
            state->StartElement(name, attributes);
            return;
        }
        // Written on this path only. A caller that starts with an empty string can tell from it
        // whether the document was skipped.
        m_skipped = NameText(name);
        changeToSkipState(name, attributes);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    static std::string NameText(const XmlName& name)
    {
        std::string s;
        // Prefix first, then the local name, with a colon only when both exist. A code of 0 means
        // no prefix. A code without known text gives '?', so an unknown element under p reads
        // "p:?"; characters outside ASCII become '?' as well.
        for (unsigned int code : {name.GetPrefix(), name.GetLocalName()})
        {
            if (!code)
                continue;
            if (!s.empty())
                s += ':';
            try
            {
                for (const wchar_t* w = Literals::CrcToString(code); *w; ++w)
                    s += *w > 0 && *w < 0x80 ? static_cast<char>(*w) : '?';
            }
            catch (const CsException&)
            {
                s += '?';
            }
        }
        return s;
    }

    EchoContext& m_context;
    EchoTree& m_root;
    std::string& m_skipped;
};

} // namespace

void ReadPresentationMLDocument(XmlByteSource* source, EchoContext& context, EchoTree& root, std::string& skipped,
                                int32_t* errorLine)
{
    // Owns the source until openSource takes it, so it is also deleted when making the state or
    // the parser throws.
    ChAutoPtr<XmlByteSource> held(source);
    XmlBaseParser parser(new DocumentRoot(context, root, skipped));
    parser.openSource(held.releaseValue());
    Parse(parser, errorLine);
}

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
    // An unknown kind gives an empty text and not null, so the result can be used as a string
    // without a check.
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
    // Both live for this call only: the tree is dropped and the journal alone is returned. When
    // the read throws, the calls journaled up to then are lost too.
    EchoContext context;
    EchoTree root;
    ReadPresentationMLPart(new XmlMemorySource(data, size), kind, context, root);
    return context.journal;
}

std::string DescribePresentationMLFailure(const CsException& e, int32_t errorLine)
{
    // Codes other than 1 do not come from the XML or its values, so no line is given: 1004 reads
    // "cannot be read (1004)".
    if (e.m_code != 1)
        return "cannot be read (" + std::to_string(e.m_code) + ")";
    const RefusedBindingValue& refused = LastRefusedBindingValue();
    // Comes before the line, since a refused value and malformed XML share code 1 and only this
    // record tells them apart.
    if (refused.set)
    {
        const std::string value = "bad value '" + ::ORX::ToUtf8(refused.text) + "' for ";
        if (refused.kind == kValueBool)
            return value + "boolean";
        // For example, onBegin given as a view type reads "bad value 'onBegin' for ST_ViewType".
        if (refused.kind == kValueEnum)
            return value + EnumerationName(refused.values);
        return value + "its attribute";
    }
    if (errorLine > 0)
        return "malformed XML at line " + std::to_string(errorLine);
    return "malformed XML";
}

} } // namespace PptX::PML
