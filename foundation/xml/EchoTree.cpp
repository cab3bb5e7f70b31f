#include "foundation/xml/EchoTree.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/Literals.h"
#include "foundation/base/CsException.h"
#include "foundation/xml/XmlPartReader.h"

namespace ORX { namespace OfficeOpenXML {

namespace {

// The journal's size at which it is moved to the context's sink.
const std::size_t kSinkChunk = 1 << 16;

std::string Narrow(const ORX::zvstring& text)
{
    std::string s;
    for (unsigned short u : text)
        s += u < 0x80 ? static_cast<char>(u) : '?';
    return s;
}

// prefix:local as the journal shows a name; a code whose text is known
// nowhere shows as "?".
std::string NameString(const XmlName& name)
{
    std::string s;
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

} // namespace

void EchoContext::Line(const char* operation)
{
    if (!journaling)
        return;
    journal += operation;
    journal += '\n';
    if (sink && journal.size() >= kSinkChunk)
        Flush();
}

void EchoContext::Line(const char* operation, const std::string& value)
{
    if (!journaling)
        return;
    journal += operation;
    journal += ' ';
    journal += value;
    journal += '\n';
    if (sink && journal.size() >= kSinkChunk)
        Flush();
}

void EchoContext::Flush()
{
    if (!sink)
        return;
    if (!journal.empty())
        std::fwrite(journal.data(), 1, journal.size(), sink);
    journal.clear();
}

EchoLink::EchoLink(EchoContext& context, EchoTree& node, const char* const* names)
    : m_context(context), m_node(node), m_names(names)
{
    m_node.type = names[0];
    ++m_context.liveBuilders;
}

EchoLink::~EchoLink()
{
    --m_context.liveBuilders;
}

XmlNode* EchoLink::Opaque()
{
    if (m_context.captureTypes.empty() || !m_context.captureTypes.count(m_names[0]))
        return nullptr;
    m_context.Line("GetOpaqueOverride");
    m_node.captured = true;
    if (!m_node.node)
        m_node.node.reset(new XmlNode);
    return m_node.node.get();
}

void EchoLink::Initialize(const XmlName& name)
{
    m_node.name = name;
    m_context.Line("InitializeElement");
}

void EchoLink::Contents(const ORX::zvstring& text)
{
    m_node.contents += text;
    if (!m_context.journaling)
        return;
    std::string quoted;
    AppendQuoted(quoted, text);
    m_context.Line("Contents", quoted);
}

void EchoLink::Record(unsigned int slot, uint8_t kind, int64_t number, double real, const ORX::zvstring& text,
                      const std::string& shown)
{
    const char* operation = m_names[1 + slot];
    m_context.Line(operation, shown);
    EchoValue value = {static_cast<uint16_t>(slot), kind, number, real, text};
    // Leaf setters (Set_<name>_Leaf) stand for a child element; attribute
    // setters (set_<name>_Attribute) for a value of this element.
    if (operation[0] == 'S')
    {
        std::unique_ptr<EchoTree> leaf(new EchoTree);
        leaf->slot = static_cast<uint16_t>(slot);
        leaf->values.push_back(value);
        m_node.children.push_back(std::move(leaf));
    }
    else
        m_node.values.push_back(value);
}

std::string EchoLink::Shown(const ORX::zvstring& text) const
{
    return m_context.journaling ? Narrow(text) : std::string();
}

void EchoLink::Text(unsigned int slot, const ORX::zvstring& value)
{
    std::string quoted;
    if (m_context.journaling)
        AppendQuoted(quoted, value);
    Record(slot, kValueText, 0, 0.0, value, quoted);
}

void EchoLink::Int(unsigned int slot, int value)
{
    ORX::zvstring text = DescriptorConverter<int>::convertToDescriptor(value);
    Record(slot, kValueInt, value, 0.0, text, Shown(text));
}

void EchoLink::Unsigned(unsigned int slot, unsigned int value)
{
    ORX::zvstring text = DescriptorConverter<unsigned int>::convertToDescriptor(value);
    Record(slot, kValueUnsigned, value, 0.0, text, Shown(text));
}

void EchoLink::Hex(unsigned int slot, unsigned int value)
{
    ORX::zvstring text = HexDescriptorConverter<unsigned int>::convertToDescriptor(value);
    Record(slot, kValueHex, value, 0.0, text, Shown(text));
}

void EchoLink::Hex8(unsigned int slot, unsigned int value)
{
    ORX::zvstring text = HexDescriptorConverter<unsigned int>::convertToDescriptorWithPadding(value, 8);
    Record(slot, kValueHex, value, 0.0, text, Shown(text));
}

void EchoLink::Bool(unsigned int slot, bool value)
{
    ORX::zvstring text = DescriptorConverter<bool>::convertToDescriptor(value);
    Record(slot, kValueBool, value ? 1 : 0, 0.0, text, Shown(text));
}

void EchoLink::Double(unsigned int slot, double value)
{
    ORX::zvstring text = DescriptorConverter<double>::convertToDescriptor(value);
    Record(slot, kValueDouble, 0, value, text, Shown(text));
}

void EchoLink::Enum(unsigned int slot, int value, const wchar_t* const* texts)
{
    ORX::zvstring text = EnumTextFromValue(texts, value);
    Record(slot, kValueEnum, value, 0.0, text, Shown(text));
}

XmlNode* EchoLink::Unknown(const XmlName& name)
{
    m_context.Line("GetUnknownChildNode", NameString(name));
    std::unique_ptr<EchoTree> child(new EchoTree);
    child->slot = kEchoUnknownSlot;
    child->unknown.reset(new XmlNode::Child(name, XmlNode()));
    XmlNode* node = &child->unknown->second;
    m_node.children.push_back(std::move(child));
    return node;
}

Builder* EchoLink::Child(unsigned int slot, Factory factory)
{
    const char* operation = m_names[1 + slot];
    m_context.Line(operation);
    if (!m_context.refusedGetters.empty() && m_context.refusedGetters.count(operation))
        return nullptr;
    std::unique_ptr<EchoTree> child(new EchoTree);
    child->slot = static_cast<uint16_t>(slot);
    EchoTree& node = *child;
    m_node.children.push_back(std::move(child));
    return factory(m_context, node);
}

void EchoRootState::StartElement(const XmlName& name, const AttributeList& attributes)
{
    std::unique_ptr<EchoTree> child(new EchoTree);
    EchoTree& node = *child;
    m_root.children.push_back(std::move(child));
    BindingTableState::changeState(m_factory(m_type, m_context, node), *this, name, attributes, m_type);
}

} } // namespace ORX::OfficeOpenXML
