#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "openxml/wordprocessingml/WmlBuilders.h"
#include "openxml/wordprocessingml/WmlStates.h"
#include "openxml/wordprocessingml/echo/WmlEcho.h"
#include "openxml/wordprocessingml/echo/VmlEcho.h"
#include "openxml/wordprocessingml/echo/W10Echo.h"
#include "openxml/wordprocessingml/echo/WpdEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlBaseParser.h"

#include <memory>

namespace ZavO { namespace WML {

using namespace ::ORX::OfficeOpenXML;
using ::ORX::zvstring;

namespace {

unsigned int Code(const char* text)
{
    const zvstring units(text, text + std::char_traits<char>::length(text));
    return NameCode(units.data(), units.size());
}

// The part's entry state with the recording builder of its document level.
ParsingState* RootState(WmlPartKind kind, EchoContext& context, EchoTree& root)
{
    switch (kind)
    {
    case WmlPartKind::Document:
    {
        std::unique_ptr<document_State> state(new document_State(nullptr, nullptr));
        state->SetBuilder(static_cast<idocument_Builder*>(EchoNew_document(context, root)));
        return state.release();
    }
    case WmlPartKind::Styles:
    {
        std::unique_ptr<styles_State> state(new styles_State(nullptr, nullptr));
        state->SetBuilder(static_cast<istyles_Builder*>(EchoNew_styles(context, root)));
        return state.release();
    }
    case WmlPartKind::Numbering:
    {
        std::unique_ptr<numbering_State> state(new numbering_State(nullptr, nullptr));
        state->SetBuilder(static_cast<inumbering_Builder*>(EchoNew_numbering(context, root)));
        return state.release();
    }
    }
    throw CsException(1);
}

// Parses the whole source into the states under the root (both taken).
void Parse(XmlByteSource* source, ParsingState* root, int32_t* errorLine)
{
    std::unique_ptr<XmlByteSource> held(source);
    if (errorLine)
        *errorLine = 0;
    XmlBaseParser parser(root);
    parser.openSource(held.release());
    try
    {
        parser.Parse();
    }
    catch (...)
    {
        if (errorLine)
            *errorLine = parser.ErrorLine();
        throw;
    }
}

// The element's local name as ASCII text, from the names the parser recorded;
// empty when it is not known.
std::string LocalText(const XmlName& name)
{
    std::string text;
    try
    {
        for (const wchar_t* w = Literals::CrcToString(name.GetLocalName()); *w; ++w)
        {
            if (*w <= 0 || *w >= 0x80)
                return std::string();
            text += static_cast<char>(*w);
        }
    }
    catch (const CsException&)
    {
        return std::string();
    }
    return text;
}

// The document level of a part of any kind: its document element picks the
// part's root, or the one type that reads it as a fragment; any other
// element is skipped and leaves `known` false.
class AnyRootState : public ParsingState
{
public:
    AnyRootState(EchoContext& context, EchoTree& root, bool& known)
        : ParsingState(nullptr, nullptr), m_context(context), m_root(root), m_known(known)
    {
    }

    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // A part's document element: read as the part's root reads it, with
        // the recording builder of the part's document level.
        if (name.GetLocalName() == Code("document"))
        {
            m_known = true;
            m_level.reset(EchoNew_document(m_context, m_root));
            Builder* b = static_cast<idocument_Builder*>(m_level.get())->GetdocumentBuilder();
            BindingTableState::changeState(b, *this, name, attributes, CT_Document_State::Type);
            return;
        }
        if (name.GetLocalName() == Code("styles"))
        {
            m_known = true;
            m_level.reset(EchoNew_styles(m_context, m_root));
            Builder* b = static_cast<istyles_Builder*>(m_level.get())->GetstylesBuilder();
            BindingTableState::changeState(b, *this, name, attributes, CT_Styles_State::Type);
            return;
        }
        if (name.GetLocalName() == Code("numbering"))
        {
            m_known = true;
            m_level.reset(EchoNew_numbering(m_context, m_root));
            Builder* b = static_cast<inumbering_Builder*>(m_level.get())->GetnumberingBuilder();
            BindingTableState::changeState(b, *this, name, attributes, CT_Numbering_State::Type);
            return;
        }
        const std::string local = LocalText(name);
        struct Family
        {
            const BindingType* (*rootType)(const char*);
            Builder* (*make)(const BindingType&, EchoContext&, EchoTree&);
        };
        static const Family kFamilies[] = {{EchoRootType, NewEchoBuilder},
                                           {::ZavO::WPD::EchoRootType, ::ZavO::WPD::NewEchoBuilder},
                                           {::ZavO::VML::EchoRootType, ::ZavO::VML::NewEchoBuilder},
                                           {::ZavO::W10::EchoRootType, ::ZavO::W10::NewEchoBuilder}};
        for (const Family& family : kFamilies)
            if (const BindingType* type = local.empty() ? nullptr : family.rootType(local.c_str()))
            {
                m_known = true;
                EchoTree& node = AddEchoRootChild(m_root);
                m_context.madeNode = &node;
                m_context.madeIn = &ArenaOf(m_root);
                Builder* builder = family.make(*type, m_context, node);
                m_context.madeNode = nullptr;
                m_context.madeIn = nullptr;
                BindingTableState::changeState(builder, *this, name, attributes, *type);
                return;
            }
        changeToSkipState(name, attributes);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ::ORX::zvstring&) override {}

private:
    EchoContext& m_context;
    EchoTree& m_root;
    bool& m_known;
    std::unique_ptr<Builder> m_level;  // the part's document level, when it is a part
};

} // namespace

const char* WmlPartElement(WmlPartKind kind)
{
    switch (kind)
    {
    case WmlPartKind::Document: return "document";
    case WmlPartKind::Styles: return "styles";
    case WmlPartKind::Numbering: return "numbering";
    }
    return "";
}

void ReadWordprocessingMLPart(XmlByteSource* source, WmlPartKind kind, EchoContext& context, EchoTree& root,
                              int32_t* errorLine)
{
    std::unique_ptr<XmlByteSource> held(source);
    ParsingState* state = RootState(kind, context, root);
    Parse(held.release(), state, errorLine);
}

void ReadWordprocessingMLPart(::ORX::minizip::ZipInputStream* stream, WmlPartKind kind, EchoContext& context,
                              EchoTree& root, int32_t* errorLine)
{
    ReadWordprocessingMLPart(new XmlZipMemberSource(stream), kind, context, root, errorLine);
}

std::string ReadWordprocessingMLPart(const void* data, std::size_t size, WmlPartKind kind)
{
    EchoContext context;
    EchoTree root;
    ReadWordprocessingMLPart(new XmlMemorySource(data, size), kind, context, root);
    return context.journal;
}

bool ReadWordprocessingMLAny(XmlByteSource* source, EchoContext& context, EchoTree& root, int32_t* errorLine)
{
    std::unique_ptr<XmlByteSource> held(source);
    bool known = false;
    Parse(held.release(), new AnyRootState(context, root, known), errorLine);
    return known;
}

WmlPackageParts LocateWordprocessingMLParts(MsXmlArchive& package)
{
    // Relationship types by their last segment, under the transitional or
    // the strict base.
    static const zvstring kBases[] = {zvstring(L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"),
                                      zvstring(L"http://purl.oclc.org/ooxml/officeDocument/relationships/")};
    auto find = [](const MsoxRelationshipList& list, const wchar_t* kind) -> const zvstring* {
        for (const MsoxRelationshipPtr& r : list)
        {
            if (r->getTargetMode() != MsoxRelationship::Internal || !r->getType() || !r->getTarget())
                continue;
            for (const zvstring& base : kBases)
                if (*r->getType() == base + zvstring(kind))
                    return r->getTarget();
        }
        return nullptr;
    };
    WmlPackageParts parts;
    const zvstring* main = find(package.m_packageRelationships, L"officeDocument");
    if (!main)
        return parts;
    parts.document = MsXmlArchive::ResolveTarget(zvstring(), *main);
    MsoxRelationshipList relationships;
    package.ReadRelsFile(MsXmlArchive::RelationshipsPartOf(parts.document), relationships);
    if (const zvstring* styles = find(relationships, L"styles"))
        parts.styles = MsXmlArchive::ResolveTarget(parts.document, *styles);
    if (const zvstring* numbering = find(relationships, L"numbering"))
        parts.numbering = MsXmlArchive::ResolveTarget(parts.document, *numbering);
    return parts;
}

} } // namespace ZavO::WML
