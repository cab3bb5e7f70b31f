#include "foundation/xml/WritingState.h"

#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlNode.h"

namespace ORX { namespace OfficeOpenXML {

namespace {

// The text of a name code (table first, then the names recorded while
// parsing); a code known nowhere throws CsException carrying the code.
ORX::zvstring NameText(unsigned int code)
{
    return ORX::zvstring(Literals::CrcToString(code));
}

const ORX::zvstring& EmptyName()
{
    static const ORX::zvstring empty;
    return empty;
}

bool IsBlank(unsigned short u)
{
    return u == 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
}

const ORX::zvstring& XmlPrefix()
{
    static const ORX::zvstring xml(L"xml");
    return xml;
}

// Writes one recorded child element back: always started, with the recorded
// node in place of generated content.
class OpaqueWriter : public WritingState
{
public:
    OpaqueWriter(bool hasPrefix, unsigned int prefixCode, unsigned int namespaceCode, const XmlNode* node)
        : WritingState(hasPrefix, prefixCode, namespaceCode), m_node(node) {}

    void DoWrite(ExtendedSyOutputHandler&, const ORX::zvstring&, bool) override {}
    bool ForceStart() override { return true; }
    const XmlNode* GetOpaqueOverride() override { return m_node; }

private:
    const XmlNode* m_node;
};

} // namespace

WritingState::WritingState(bool hasPrefix, unsigned int prefixCode, unsigned int namespaceCode)
    : m_hasPrefix(hasPrefix),
      m_prefixCode(prefixCode),
      m_namespaceCode(namespaceCode),
      m_started(false),
      m_override(nullptr),
      m_parent(nullptr),
      m_parentName(nullptr),
      m_parentDeclare(false),
      m_defaultNamespaceCode(0)
{
}

WritingState::~WritingState()
{
}

ORX::ObjectOrNothing<NamespaceDecl> WritingState::getNamespaceDecl()
{
    return ORX::ObjectOrNothing<NamespaceDecl>();
}

bool WritingState::ForceStart()
{
    return false;
}

const XmlNode* WritingState::GetOpaqueOverride()
{
    return nullptr;
}

void WritingState::SetParent(WritingState* parent, const ORX::zvstring* parentName, bool parentDeclare)
{
    m_parent = parent;
    m_parentName = parentName;
    m_parentDeclare = parentDeclare;
}

void WritingState::SetOverride(WritingState* writer)
{
    m_override = writer;
}

void WritingState::StartParent(ExtendedSyOutputHandler& handler)
{
    if (m_parent && !m_parent->m_started)
        m_parent->StartElement(handler, m_parentName ? *m_parentName : EmptyName(), m_parentDeclare);
}

void WritingState::StartElement(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                                bool declareNamespaces)
{
    if (m_started)
        return;
    StartParent(handler);
    m_started = true;
    ORX::CSyGenerator& generator = handler.Generator();
    if (m_override)
    {
        m_override->StartElement(handler, name, declareNamespaces);
        return;
    }

    if (m_hasPrefix)
        generator.StartElementL(NameText(m_prefixCode), name);
    else
        generator.StartElementL(name);
    // The default namespace in force here: the parent's, unless this element
    // declares its own below.
    const unsigned int inherited = m_parent ? m_parent->m_defaultNamespaceCode : 0;
    m_defaultNamespaceCode = inherited;
    if (!declareNamespaces)
        return;

    if (m_hasPrefix)
    {
        const ORX::zvstring prefix = NameText(m_prefixCode);
        if (!handler.IsKnownNamespace(prefix))
        {
            const ORX::zvstring uri = NameText(m_namespaceCode);
            handler.AddNamespace(prefix);
            m_declaredPrefixes.insert(prefix);
            generator.SetNamespaceL(prefix, uri);
        }
    }
    else if (m_namespaceCode != inherited)
    {
        // An element in no namespace under a default one undeclares it (xmlns="").
        generator.SetNamespaceL(NameText(m_namespaceCode));
        m_defaultNamespaceCode = m_namespaceCode;
    }

    for (;;)
    {
        ORX::ObjectOrNothing<NamespaceDecl> decl = getNamespaceDecl();
        const NamespaceDecl* pair = decl.get();
        if (!pair)
            break;
        const ORX::zvstring prefix = pair->first ? ORX::zvstring(pair->first) : ORX::zvstring();
        if (handler.IsKnownNamespace(prefix))
            continue;
        handler.AddNamespace(prefix);
        m_declaredPrefixes.insert(prefix);
        generator.SetNamespaceL(prefix, pair->second ? ORX::zvstring(pair->second) : ORX::zvstring());
    }
}

bool WritingState::WriteMarkupOf(ExtendedSyOutputHandler& handler, GeneratorBase& generator)
{
    // The element's start tag would carry no prefix and no declaration, and
    // nothing of its parent's start tag is still to be written but the ">".
    if (m_started || m_hasPrefix || m_override || !m_parent || !m_parent->m_started ||
        m_parent->m_defaultNamespaceCode != m_namespaceCode)
        return false;
    std::string& markup = handler.MarkupRoom();
    markup.clear();
    if (!generator.AppendMarkup(markup))
        return false;
    handler.WriteMarkup(markup);
    return true;
}

void WritingState::Write(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces)
{
    ORX::CSyGenerator& generator = handler.Generator();
    if (ForceStart())
        StartElement(handler, name, declareNamespaces);
    TryDoWrite(handler, name, declareNamespaces);
    if (!m_started)
        return;
    generator.EndElementL();
    // The declarations on this start tag (its own, or an override's written
    // in its place) end with it.
    for (const ORX::zvstring& prefix : m_declaredPrefixes)
        handler.RemoveNamespace(prefix);
    if (m_override)
        for (const ORX::zvstring& prefix : m_override->m_declaredPrefixes)
            handler.RemoveNamespace(prefix);
}

void WritingState::Write(ExtendedSyOutputHandler& handler)
{
    ORX::CSyGenerator& generator = handler.Generator();
    generator.StartDocumentL(true);
    const ORX::zvstring name;
    TryDoWrite(handler, name, false);
    generator.EndDocumentL();
    handler.Flush();
}

void WritingState::TryDoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                              bool declareNamespaces)
{
    const XmlNode* node = GetOpaqueOverride();
    if (!node)
    {
        DoWrite(handler, name, declareNamespaces);
        return;
    }
    WriteRecorded(handler, *node, name, declareNamespaces);
}

void WritingState::WriteRecorded(ExtendedSyOutputHandler& handler, const XmlNode& node,
                                 const ORX::zvstring& name, bool declareNamespaces)
{
    ORX::CSyGenerator& generator = handler.Generator();
    for (const Attribute& attribute : node.Attributes())
    {
        const XmlName& attributeName = attribute.first;
        const ORX::zvstring local = NameText(attributeName.GetLocalName());
        if (attributeName.GetPrefix() == 0)
        {
            generator.SetAttributeL(local, attribute.second);
            continue;
        }
        const ORX::zvstring prefix = NameText(attributeName.GetPrefix());
        // A prefixed attribute needs its prefix in force, or the part would
        // not parse again.
        DeclarePrefix(handler, prefix, NameText(attributeName.GetNamespace()));
        generator.SetAttributeL(prefix, local, attribute.second);
    }
    // The recorded text (all of the element's pieces, joined) goes before its
    // children. The generator begins every child element on a new line, which
    // a reader takes back as text: white space at the end of the text of an
    // element with children is that layout, and writing it too would add a
    // line feed inside the element on every save.
    const ORX::zvstring& text = node.Text();
    std::size_t end = text.size();
    if (!node.Children().empty())
        while (end > 0 && IsBlank(text[end - 1]))
            --end;
    if (end > 0)
        generator.CharactersL(end == text.size() ? text : ORX::zvstring(text.substr(0, end)));
    for (const XmlNode::Child& child : node.Children())
        WriteRecordedChild(handler, name, declareNamespaces, child);
}

void WritingState::WriteRecordedChild(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                                      bool declareNamespaces, const NamedNode& child)
{
    const XmlName& childName = child.first;
    OpaqueWriter writer(childName.GetPrefix() != 0, childName.GetPrefix(), childName.GetNamespace(), &child.second);
    // A child without prefix keeps its namespace, none included, against
    // the default namespace in force where it is written.
    WriteChild(handler, this, name, declareNamespaces, writer, NameText(childName.GetLocalName()),
               childName.GetNamespace() != 0 || childName.GetPrefix() == 0);
}

void WritingState::DeclarePrefix(ExtendedSyOutputHandler& handler, const ORX::zvstring& prefix,
                                 const ORX::zvstring& uri)
{
    if (prefix == XmlPrefix() || handler.IsKnownNamespace(prefix))
        return;
    handler.AddNamespace(prefix);
    (m_override ? m_override : this)->m_declaredPrefixes.insert(prefix);
    handler.Generator().SetNamespaceL(prefix, uri);
}

void WritingState::WriteChild(ExtendedSyOutputHandler& handler, WritingState* parent,
                              const ORX::zvstring& parentName, bool parentDeclare, WritingState& child,
                              const ORX::zvstring& childName, bool childDeclare)
{
    if (parent)
        child.SetParent(parent, &parentName, parentDeclare);
    child.Write(handler, childName, childDeclare);
}

void ChoiceBase::WriteChild(ExtendedSyOutputHandler& handler, WritingState& child,
                            const ORX::zvstring& childName, bool childDeclare, bool start) const
{
    if (m_parent)
        child.SetParent(m_parent, m_parentName ? m_parentName : &EmptyName(), m_parentDeclare);
    if (start)
        child.StartElement(handler, childName, childDeclare);
    child.Write(handler, childName, childDeclare);
}

void ChoiceBase::WriteRecorded(ExtendedSyOutputHandler& handler, const NamedNode& element) const
{
    const XmlName& name = element.first;
    OpaqueWriter writer(name.GetPrefix() != 0, name.GetPrefix(), name.GetNamespace(), &element.second);
    // As WriteRecordedChild: an unprefixed element keeps its own namespace.
    WriteChild(handler, writer, NameText(name.GetLocalName()), name.GetNamespace() != 0 || name.GetPrefix() == 0);
}

} } // namespace ORX::OfficeOpenXML
