/*
 * Reads the parts of a word-processing package into echo trees, writes all kinds but styles back,
 * finds the parts through the package's relationships and spells captured elements as XML text. A
 * read wraps a recording builder in an entry state, and Parse then drives the parser through that
 * state, filling the caller's context and tree. Where the kind is not known beforehand,
 * AnyRootState chooses it from the document element. Writing back runs the same read first and
 * hands the filled tree to the generator and writer of that kind. Functions given an XmlByteSource
 * take ownership of it.
 */
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "openxml/wordprocessingml/WmlBuilders.h"
#include "openxml/wordprocessingml/WmlStates.h"
#include "openxml/wordprocessingml/WmlWriters.h"
#include "openxml/wordprocessingml/echo/WmlEcho.h"
#include "openxml/wordprocessingml/echo/VmlEcho.h"
#include "openxml/wordprocessingml/echo/W10Echo.h"
#include "openxml/wordprocessingml/echo/WpdEcho.h"
#include "openxml/wordprocessingml/DpeBuilders.h"
#include "openxml/wordprocessingml/DpeStates.h"
#include "openxml/wordprocessingml/DpeWriters.h"
#include "openxml/wordprocessingml/echo/DpeEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlBaseParser.h"

#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlNode.h"

#include <memory>
#include <vector>

namespace ZavO { namespace WML {

using namespace ::ORX::OfficeOpenXML;
using ::ORX::zvstring;

namespace {

// Computes a code for comparison only: unlike RecordedCode it does not record the text, so a code
// made here cannot be spelled on that account. Each char becomes one unit, which suits ASCII
// names.
unsigned int Code(const char* text)
{
    const zvstring units(text, text + std::char_traits<char>::length(text));
    return NameCode(units.data(), units.size());
}

// The part's entry state with the recording builder of its document level.
ParsingState* RootState(WmlPartKind kind, EchoContext& context, EchoTree& root)
{
    // Each case holds the new state in a unique_ptr until its builder is set, so an exception
    // while the builder is made frees the state. The caller owns the pointer that is returned.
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
    case WmlPartKind::Properties:
    {
        namespace Dpe = ::OOXml::DocPropsEx;
        std::unique_ptr<Dpe::Properties_State> state(new Dpe::Properties_State(nullptr, nullptr));
        state->SetBuilder(static_cast<Dpe::iProperties_Builder*>(Dpe::EchoNew_Properties(context, root)));
        return state.release();
    }
    }
    // Reached only when the kind is a value outside the enumerators, since every case above
    // returns.
    throw CsException(1);
}

// Parses the whole source into the states under the root (both taken); with
// kept, the document element's namespace declarations go with it.
void Parse(XmlByteSource* source, ParsingState* root, int32_t* errorLine, EchoTree* kept = nullptr)
{
    // Owns the source until openSource takes it, so a throw while the parser is being constructed
    // still frees it.
    std::unique_ptr<XmlByteSource> held(source);
    // Reset before parsing starts: the caller reads 0 after a success, and the parser's line after
    // a failure in Parse().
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
    // Runs only after a complete parse, and while the parser that holds the declarations still
    // exists.
    if (kept)
        AddEchoNamespaces(*kept, parser.DocumentNamespaces());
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
            // One character outside 1 to 0x7F empties the whole result instead of shortening it,
            // so a cut-off name can never match a known element by accident.
            if (*w <= 0 || *w >= 0x80)
                return std::string();
            text += static_cast<char>(*w);
        }
    }
    catch (const CsException&)
    {
        // The code has no recorded text. The caller treats the empty result as an unknown element
        // and skips it.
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

    // The document level has no content of its own, so this and the other empty overrides ignore
    // what they get; StartElement does the work.
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // A part's document element: read as the part's root reads it, with
        // the recording builder of the part's document level.
        if (name.GetLocalName() == Code("document"))
        {
            // Set as soon as the element is recognised, before its content is read, so it tells
            // that the type was found and not that the read succeeded.
            m_known = true;
            // The level builder is kept in the member because the builder fetched from it on the
            // next line is used after this method returns, while the element's content is parsed.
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
        if (name.GetLocalName() == Code("Properties"))
        {
            namespace Dpe = ::OOXml::DocPropsEx;
            m_known = true;
            m_level.reset(Dpe::EchoNew_Properties(m_context, m_root));
            Builder* b = static_cast<Dpe::iProperties_Builder*>(m_level.get())->GetPropertiesBuilder();
            BindingTableState::changeState(b, *this, name, attributes, Dpe::CT_Properties_State::Type);
            return;
        }
        // None of the four part elements matched, so the name is tried as a fragment. The families
        // look types up by text, hence the step from code back to text.
        const std::string local = LocalText(name);
        struct Family
        {
            // Looks up the type that reads an element of this local name; null means the family
            // does not know it.
            const BindingType* (*rootType)(const char*);
            Builder* (*make)(const BindingType&, EchoContext&, EchoTree&);
        };
        static const Family kFamilies[] = {{EchoRootType, NewEchoBuilder},
                                           {::ZavO::WPD::EchoRootType, ::ZavO::WPD::NewEchoBuilder},
                                           {::ZavO::VML::EchoRootType, ::ZavO::VML::NewEchoBuilder},
                                           {::ZavO::W10::EchoRootType, ::ZavO::W10::NewEchoBuilder}};
        // The first family that knows the name wins, so the order of the table decides for a local
        // name found in several: main, then wp, v and w10. An empty name asks no family and falls
        // through to the skip.
        for (const Family& family : kFamilies)
            if (const BindingType* type = local.empty() ? nullptr : family.rootType(local.c_str()))
            {
                m_known = true;
                EchoTree& node = AddEchoRootChild(m_root);
                // The context carries the new node and the arena of the root to the make call, and
                // both are cleared straight after it so that builders made later do not pick them
                // up.
                m_context.madeNode = &node;
                m_context.madeIn = &ArenaOf(m_root);
                Builder* builder = family.make(*type, m_context, node);
                m_context.madeNode = nullptr;
                m_context.madeIn = nullptr;
                BindingTableState::changeState(builder, *this, name, attributes, *type);
                return;
            }
        // The unknown element is passed over with its content; known keeps the false its caller
        // gave it.
        changeToSkipState(name, attributes);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ::ORX::zvstring&) override {}

private:
    EchoContext& m_context;
    EchoTree& m_root;
    bool& m_known;
    // Stays null for a fragment, whose builder is made directly on a child node of the root.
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
    case WmlPartKind::Properties: return "Properties";
    }
    // Only a value outside the enumerators gets here; the result is then an empty text, not null.
    return "";
}

void ReadWordprocessingMLPart(XmlByteSource* source, WmlPartKind kind, EchoContext& context, EchoTree& root,
                              int32_t* errorLine)
{
    // RootState can throw, for example on a kind it does not know, and the source is still freed
    // then.
    std::unique_ptr<XmlByteSource> held(source);
    ParsingState* state = RootState(kind, context, root);
    // Passing the root as the last argument keeps the document element's namespace declarations in
    // the tree; ReadWordprocessingMLAny leaves them out.
    Parse(held.release(), state, errorLine, &root);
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
    // Only the journal is returned; the tree is needed during the read and is dropped here.
    return context.journal;
}

bool EchoWordprocessingMLPart(XmlByteSource* source, WmlPartKind kind, std::string& written, int32_t* errorLine)
{
    // Styles are not written back. The source is already owned here, so it is deleted before
    // returning, and neither written nor errorLine is touched.
    if (kind == WmlPartKind::Styles)
    {
        delete source;
        return false;
    }
    EchoContext context;
    // Only the tree matters for writing, so no journal is kept. This and the capture setting have
    // to be in place before the read that uses the context.
    context.journaling = false;
    if (kind == WmlPartKind::Properties)
        ::OOXml::DocPropsEx::CaptureUnwritten(context);
    else
        CaptureUnwritten(context);
    EchoTree root;
    ReadWordprocessingMLPart(source, kind, context, root, errorLine);
    // Nothing was recorded under the root, so there is nothing to write and written keeps its
    // former value.
    if (root.Children().empty())
        return false;
    if (kind == WmlPartKind::Properties)
    {
        // The extended properties come back as they were read, under their
        // element with the namespace declared as the default one.
        ::OOXml::DocPropsEx::Properties_Writer writer(::OOXml::DocPropsEx::EchoGenerator_Properties(root));
        written = WriteEchoDocument(writer);
    }
    else if (kind == WmlPartKind::Numbering)
    {
        numbering_Writer writer(EchoGenerator_numbering(root));
        written = WriteEchoDocument(writer);
    }
    else
    {
        // Only Document is left, as styles returned at the top. Here as in the other branches the
        // generator works from root, which therefore has to outlive the writer.
        document_Writer writer(EchoGenerator_document(root));
        written = WriteEchoDocument(writer);
    }
    return true;
}

bool EchoWordprocessingMLDocument(XmlByteSource* source, std::string& written, int32_t* errorLine)
{
    return EchoWordprocessingMLPart(source, WmlPartKind::Document, written, errorLine);
}

bool ReadWordprocessingMLAny(XmlByteSource* source, EchoContext& context, EchoTree& root, int32_t* errorLine)
{
    std::unique_ptr<XmlByteSource> held(source);
    bool known = false;
    // The state holds a reference to known, which works because the whole parse finishes inside
    // this call.
    Parse(held.release(), new AnyRootState(context, root, known), errorLine);
    return known;
}

WmlPackageParts LocateWordprocessingMLParts(MsXmlArchive& package)
{
    // Relationship types by their last segment, under the transitional or
    // the strict base.
    static const zvstring kBases[] = {zvstring(L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"),
                                      zvstring(L"http://purl.oclc.org/ooxml/officeDocument/relationships/")};
    // Returns the target of the first match in list order, or null. The result points at a string
    // held by a relationship, so the list must stay alive while it is used.
    auto find = [](const MsoxRelationshipList& list, const wchar_t* kind,
                   const wchar_t* strictKind = nullptr) -> const zvstring* {
        for (const MsoxRelationshipPtr& r : list)
        {
            // External targets lie outside the package, and an entry without a type or target
            // cannot be matched or resolved.
            if (r->getTargetMode() != MsoxRelationship::Internal || !r->getType() || !r->getTarget())
                continue;
            // The second spelling applies to the strict base only: extended-properties is matched
            // under the transitional base and extendedProperties under the strict one. Without a
            // second spelling, as for styles, both bases use the same segment.
            if (*r->getType() == kBases[0] + zvstring(kind) ||
                *r->getType() == kBases[1] + zvstring(strictKind ? strictKind : kind))
                return r->getTarget();
        }
        return nullptr;
    };
    WmlPackageParts parts;
    if (const zvstring* properties =
            find(package.m_packageRelationships, L"extended-properties", L"extendedProperties"))
        parts.properties = MsXmlArchive::ResolveTarget(zvstring(), *properties);
    const zvstring* main = find(package.m_packageRelationships, L"officeDocument");
    // Without a main document there are no document relationships to read, so styles and numbering
    // stay unset; properties may already be filled in.
    if (!main)
        return parts;
    parts.document = MsXmlArchive::ResolveTarget(zvstring(), *main);
    MsoxRelationshipList relationships;
    package.ReadRelsFile(MsXmlArchive::RelationshipsPartOf(parts.document), relationships);
    // These targets are relative to the document part, not to the package root: styles.xml named
    // by word/document.xml lies in the word folder.
    if (const zvstring* styles = find(relationships, L"styles"))
        parts.styles = MsXmlArchive::ResolveTarget(parts.document, *styles);
    if (const zvstring* numbering = find(relationships, L"numbering"))
        parts.numbering = MsXmlArchive::ResolveTarget(parts.document, *numbering);
    return parts;
}

namespace {

void AppendName(std::string& out, const XmlName& name)
{
    // A zero code means that half of the name is absent and adds nothing, so an unprefixed name
    // comes out as its local name alone.
    for (unsigned int code : {name.GetPrefix(), name.GetLocalName()})
    {
        if (!code)
            continue;
        if (code == name.GetLocalName() && name.GetPrefix())
            out += ':';
        try
        {
            out += ::ORX::ToUtf8(zvstring(Literals::CrcToString(code)));
        }
        catch (const CsException&)
        {
            // A code without recorded text becomes a question mark, so one unknown name does not
            // stop the rest of the element from being spelled.
            out += '?';
        }
    }
}

void AppendEscaped(std::string& out, const zvstring& text)
{
    // Going byte by byte works because every byte of a multi-byte UTF-8 character is 0x80 or above
    // and cannot equal a character handled below.
    const std::string utf8 = ::ORX::ToUtf8(text);
    for (const char c : utf8)
        switch (c)
        {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        // Line breaks and tabs are written as character references because a parser would
        // otherwise turn them into spaces in attribute values, and the same routine serves text
        // and attributes.
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
}

// Every prefix (0: the default namespace) the element and its descendants
// use, with its namespace, once each.
void CollectNamespaces(const XmlName& name, const XmlNode& node, std::vector<std::pair<unsigned int, unsigned int>>& out)
{
    // An explicit stack replaces recursion. The last child is taken first, so a w element with the
    // children a:x and b:y yields w, b, a. The entries point into the tree, which must not change
    // meanwhile.
    std::vector<std::pair<const XmlName*, const XmlNode*>> stack = {{&name, &node}};
    auto add = [&out](const XmlName& n) {
        if (!n.GetNamespace())
            return;
        for (const auto& p : out)
            if (p.first == n.GetPrefix())
                return;
        out.emplace_back(n.GetPrefix(), n.GetNamespace());
    };
    while (!stack.empty())
    {
        // Copied, not referenced, because pop_back and the later emplace_back calls would
        // invalidate a reference into the vector.
        const auto top = stack.back();
        stack.pop_back();
        add(*top.first);
        // An attribute without a prefix belongs to no namespace, even under a default one, so it
        // needs no declaration.
        for (const Attribute& a : top.second->Attributes())
            if (a.first.GetPrefix())
                add(a.first);
        for (const XmlNode::Child& c : top.second->Children())
            stack.emplace_back(&c.first, &c.second);
    }
}

void AppendElement(std::string& out, const XmlName& name, const XmlNode& node,
                   const std::vector<std::pair<unsigned int, unsigned int>>* declare)
{
    out += '<';
    AppendName(out, name);
    // Non-null only for the outermost element, whose list already covers its descendants; the
    // recursive call below passes null so that nothing is declared twice.
    if (declare)
        for (const auto& p : *declare)
        {
            out += " xmlns";
            // The temporary name carries a single nonzero code, so only the prefix is appended,
            // with no second colon. Prefix 0 gives a plain xmlns.
            if (p.first)
                out += ':', AppendName(out, XmlName(0, p.first, 0));
            out += "=\"";
            AppendEscaped(out, zvstring(Literals::CrcToString(p.second)));
            out += '"';
        }
    for (const Attribute& a : node.Attributes())
    {
        out += ' ';
        AppendName(out, a.first);
        out += "=\"";
        AppendEscaped(out, a.second);
        out += '"';
    }
    out += '>';
    AppendEscaped(out, node.Text());
    for (const XmlNode::Child& c : node.Children())
        AppendElement(out, c.first, c.second, nullptr);
    out += "</";
    AppendName(out, name);
    out += '>';
}

} // namespace

std::string CapturedElementText(const XmlName& name, const XmlNode& node)
{
    // Two passes are needed: the opening tag declares the namespaces of all descendants, so they
    // have to be gathered before the first character is written.
    std::vector<std::pair<unsigned int, unsigned int>> declare;
    CollectNamespaces(name, node, declare);
    std::string out;
    AppendElement(out, name, node, &declare);
    return out;
}

} } // namespace ZavO::WML
