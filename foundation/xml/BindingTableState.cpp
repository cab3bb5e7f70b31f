#include "foundation/xml/BindingTableState.h"

#include "foundation/xml/AlternateContent.h"
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/ValueLeaf.h"
#include "foundation/xml/XmlNode.h"

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

namespace {

typedef ST_FunctorBase<const ORX::zvstring&> TextFunctor;

// Delivers the text of a leaf, converted as its setter needs, to the setter's
// slot on the parent's builder.
class LeafFunctor : public TextFunctor
{
public:
    ZV_ELEMENT_MEMORY
    LeafFunctor(const BindingType& type, Builder* builder, const BindingChild& row)
        : m_type(type), m_builder(builder), m_row(row) {}
    void operator()(const ORX::zvstring& text) override
    {
        m_type.call(m_builder, m_row.slot, BindingTableState::Convert(m_row.valueKind, m_row.values, text));
    }
    // The row's default when the leaf had no "val", or the value its on/off
    // attributes composed.
    void Absent()
    {
        const int64_t value = m_composed >= 0 ? m_composed : m_row.leafDefault;
        if (value < 0)
            return;
        static const ORX::zvstring kEmpty;
        const BindingValue v = {&kEmpty, value, 0.0};
        m_type.call(m_builder, m_row.slot, v);
    }
    // Without "val", the bits of the row's on/off attributes that are on.
    void Compose(const AttributeList& attributes)
    {
        int64_t value = 0;
        for (const Attribute& a : attributes)
        {
            const unsigned int local = a.first.GetLocalName();
            if (local == ValAttributeCode())
                return;
            for (uint8_t i = 0; i < m_row.bitCount; ++i)
                if (m_row.bits[i].local == local && DescriptorConverter<bool>::convertFromDescriptor(a.second))
                    value |= m_row.bits[i].bit;
        }
        m_composed = value;
    }

private:
    const BindingType& m_type;
    Builder* m_builder;
    const BindingChild& m_row;
    int64_t m_composed = -1;
};

struct RowDefault
{
    static void Deliver(TextFunctor& functor) { static_cast<LeafFunctor&>(functor).Absent(); }
};

typedef SimpleLeaf<DescriptorConverter<ORX::zvstring>, TextFunctor, RowDefault> ValLeaf;

// The texts of finished text leaves, kept so that the next leaf collects its
// text in room that is already there.
thread_local std::vector<ORX::zvstring> t_spareTexts;

// A leaf whose value is its text (a cell's <v>): the pieces are collected and
// the whole text (empty when there was none) goes to the setter once, at the
// end tag; an element inside is skipped with its subtree.
class TextLeaf : public ParsingState
{
public:
    TextLeaf(ParsingHandler* handler, ParsingState* parent, const BindingType& type, Builder* builder,
             const BindingChild& row)
        : ParsingState(handler, parent), m_functor(type, builder, row)
    {
        std::vector<ORX::zvstring>& spare = t_spareTexts;
        if (!spare.empty())
        {
            m_text.swap(spare.back());
            spare.pop_back();
        }
    }
    ~TextLeaf() override
    {
        std::vector<ORX::zvstring>& spare = t_spareTexts;
        if (spare.size() < 16 && m_text.capacity() <= 256)
        {
            m_text.clear();
            spare.push_back(std::move(m_text));
        }
    }

    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        changeToSkipState(name, attributes);
    }
    void EndElement(const XmlName&) override
    {
        m_functor(m_text);
        delete this;
    }
    void CharacterData(const ORX::zvstring& text) override { m_text += text; }

private:
    LeafFunctor m_functor;
    ORX::zvstring m_text;
};

// The attribute of a prefixed row: by its prefix as written, or by its
// namespace when the row names namespaces; of a bare row, only one written
// without a prefix.
AttributeList::const_iterator FindPrefixed(const AttributeList& attributes, const BindingAttribute& a)
{
    for (AttributeList::const_iterator it = attributes.begin(); it != attributes.end(); ++it)
    {
        const XmlName& name = it->first;
        if (name.GetLocalName() != a.local)
            continue;
        const unsigned int ns = name.GetNamespace();
        if (a.prefix == kBindingNoPrefix)
        {
            if (name.GetPrefix() == 0 && ns == 0)
                return it;
            continue;
        }
        if (name.GetPrefix() == a.prefix || (ns != 0 && (ns == a.namespaces[0] || ns == a.namespaces[1])))
            return it;
    }
    return attributes.end();
}

// A VML fraction as a double: Word writes crops as 65536ths with the
// suffix f ("10923f"), some writers as percentages; a plain decimal number
// is taken as it is. Anything else, or a value that is not finite, gives 0.
double VmlFraction(const ORX::zvstring& text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (unsigned short c : text)
    {
        if (c >= 0x80)
            return 0.0;
        ascii += static_cast<char>(c);
    }
    double scale = 1.0;
    if (!ascii.empty() && (ascii.back() == 'f' || ascii.back() == 'F'))
        scale = 65536.0, ascii.pop_back();
    else if (!ascii.empty() && ascii.back() == '%')
        scale = 100.0, ascii.pop_back();
    if (ascii.empty() || ascii.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return 0.0;
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(value))
        return 0.0;
    return value / scale;
}

// A width that may be a percentage or a measure: "N%" in fiftieths of a
// percent (N x 50), a number with a unit (in, cm, mm, pt, pc, pi) in twips
// rounded half away from zero, a plain integer as it is. Anything else, or a
// value outside the int range, gives 0.
int64_t TwipsOrPercent(const ORX::zvstring& text)
{
    std::string ascii;
    for (unsigned short c : text)
    {
        if (c >= 0x80)
            return 0;
        ascii += static_cast<char>(c);
    }
    static const struct
    {
        const char* unit;
        double twips;
    } kUnits[] = {{"%", 50.0}, {"in", 1440.0}, {"cm", 1440.0 / 2.54}, {"mm", 144.0 / 2.54},
                  {"pt", 20.0},  {"pc", 240.0},  {"pi", 240.0}};
    double scale = 0.0;
    for (const auto& u : kUnits)
    {
        const std::size_t n = std::strlen(u.unit);
        if (ascii.size() > n && ascii.compare(ascii.size() - n, n, u.unit) == 0)
        {
            scale = u.twips;
            ascii.resize(ascii.size() - n);
            break;
        }
    }
    if (ascii.empty() || ascii.find_first_not_of(scale != 0.0 ? "+-.0123456789" : "+-0123456789") != std::string::npos)
        return 0;
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(value))
        return 0;
    const double scaled = std::round(scale != 0.0 ? value * scale : value);
    if (scaled < -2147483648.0 || scaled > 2147483647.0)
        return 0;
    return static_cast<int64_t>(scaled);
}

// One to nine decimal digits and nothing else (a row number, a style
// index), read here; the converters give the same value for them and handle
// everything else.
bool SmallDecimal(const ORX::zvstring& text, int64_t& number)
{
    const std::size_t n = text.size();
    if (n == 0 || n > 9)
        return false;
    int64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const unsigned digit = static_cast<unsigned>(text[i]) - '0';
        if (digit > 9)
            return false;
        value = value * 10 + digit;
    }
    number = value;
    return true;
}

} // namespace

unsigned int ValAttributeCode()
{
    static const unsigned short kVal[] = {'v', 'a', 'l'};
    static const unsigned int code = NameCode(kVal, 3);
    return code;
}

BindingTableState::~BindingTableState()
{
    delete m_builder;
    m_builder = nullptr;
}

void BindingTableState::SetTableBuilder(Builder* builder)
{
    if (builder != m_builder)
        delete m_builder;
    m_builder = builder;
}

RefusedBindingValue& LastRefusedBindingValue()
{
    static thread_local RefusedBindingValue refused;
    return refused;
}

BindingValue BindingTableState::Convert(BindingValueKind kind, const EnumTable* values, const ORX::zvstring& text)
{
    try
    {
        return ConvertValue(kind, values, text);
    }
    catch (const CsException&)
    {
        RefusedBindingValue& refused = LastRefusedBindingValue();
        refused.set = true;
        refused.kind = kind;
        refused.values = values;
        // A long text is shown by its start.
        refused.text.assign(text, 0, 64);
        throw;
    }
}

BindingValue BindingTableState::ConvertValue(BindingValueKind kind, const EnumTable* values,
                                             const ORX::zvstring& text)
{
    BindingValue v = {&text, 0, 0.0};
    switch (kind)
    {
    case kValueText: break;
    case kValueInt:
        if (!SmallDecimal(text, v.number))
            v.number = DescriptorConverter<int>::convertFromDescriptor(text);
        break;
    case kValueUnsigned:
        if (!SmallDecimal(text, v.number))
            v.number = DescriptorConverter<unsigned int>::convertFromDescriptor(text);
        break;
    case kValueHex: v.number = HexDescriptorConverter<unsigned int>::convertFromDescriptor(text); break;
    case kValueBool: v.number = DescriptorConverter<bool>::convertFromDescriptor(text) ? 1 : 0; break;
    case kValueDouble: v.real = DescriptorConverter<double>::convertFromDescriptor(text); break;
    case kValuePercent: v.number = PercentDescriptorConverter::convertFromDescriptor(text); break;
    case kValueCoordinate: v.number = CoordinateDescriptorConverter::convertFromDescriptor(text); break;
    case kValueHexLeading:
        // A font's panose number is ten bytes; the value holds the first four
        // (family kind, serif style, weight, proportion).
        if (text.size() > 8 && std::all_of(text.begin(), text.end(), [](ORX::zvstring::value_type c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            }))
            v.number = HexDescriptorConverter<unsigned int>::convertFromDescriptor(text.substr(0, 8));
        else
            v.number = HexDescriptorConverter<unsigned int>::convertFromDescriptor(text);
        break;
    case kValueVmlFraction: v.real = VmlFraction(text); break;
    case kValueTwipsPct: v.number = TwipsOrPercent(text); break;
    case kValueTime:
    {
        static const char16_t kIndefinite[] = u"indefinite";
        if (text.size() == 10 && std::equal(text.begin(), text.end(), kIndefinite))
            v.number = 0xFFFFFFFFu;
        else if (!SmallDecimal(text, v.number))
            v.number = DescriptorConverter<unsigned int>::convertFromDescriptor(text);
        break;
    }
    case kValueEnum:
        if (!values)
            throw CsException(1);
        v.number = EnumValueFromText(*values, text);
        break;
    }
    return v;
}

void BindingTableState::Initialize(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder)
        InitializeBuilder(m_type, m_builder, name, attributes);
}

void BindingTableState::InitializeBuilder(const BindingType& type, Builder* builder, const XmlName& name,
                                          const AttributeList& attributes)
{
    builder->InitializeElement(name);
    if (!attributes.empty())
    {
        const Attribute* first = attributes.data();
        const Attribute* end = first + attributes.size();
        for (uint16_t i = 0; i < type.attributeCount; ++i)
        {
            const BindingAttribute& a = type.attributes[i];
            if (a.prefix)
            {
                AttributeList::const_iterator it = FindPrefixed(attributes, a);
                if (it != attributes.end())
                    type.call(builder, a.slot, Convert(a.kind, a.values, it->second));
                continue;
            }
            if (a.unless && std::any_of(first, end, [&a](const Attribute& x) {
                    return x.first.GetLocalName() == a.unless;
                }))
                continue;
            // The first attribute with the row's local name, whatever its prefix.
            for (const Attribute* it = first; it != end; ++it)
                if (it->first.GetLocalName() == a.local)
                {
                    type.call(builder, a.slot, Convert(a.kind, a.values, it->second));
                    break;
                }
        }
    }
    builder->FinishAttributes();
}

void BindingTableState::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder)
        StartChild(m_type, m_builder, *this, name, attributes);
    else
        changeToSkipState(name, attributes);
}

void BindingTableState::StartChild(const BindingType& type, Builder* builder, ParsingState& parent,
                                   const XmlName& name, const AttributeList& attributes)
{
    const unsigned int local = name.GetLocalName();
    for (uint16_t i = 0; i < type.childCount; ++i)
    {
        const BindingChild& c = type.children[i];
        if (c.local != local)
            continue;
        if (c.kind == kChildState)
        {
            static const BindingValue kNone = {nullptr, 0, 0.0};
            changeState(type.call(builder, c.slot, kNone), parent, name, attributes, *c.type);
            return;
        }
        ParsingHandler* handler = parent.GetHandler();
        if (c.kind == kChildTextLeaf)
        {
            (new TextLeaf(handler, &parent, type, builder, c))->Initialize(name, attributes);
            return;
        }
        // The leaf owns the functor once it is constructed.
        ChAutoPtr<TextFunctor> functor(new LeafFunctor(type, builder, c));
        if (c.bitCount)
            static_cast<LeafFunctor*>(functor.getValue())->Compose(attributes);
        ParsingState* leaf = new ValLeaf(handler, &parent, functor.getValue());
        functor.releaseValue();
        leaf->Initialize(name, attributes);
        return;
    }
    if ((type.flags & kBindingAlternate) && IsAlternateContent(name))
    {
        EnterAlternateContent(parent, builder, name, attributes);
        return;
    }
    if (type.flags & kBindingUnknown)
        if (XmlNode* node = builder->GetUnknownChildNode(name))
        {
            parent.changeToOpaqueState(*node, nullptr)->Initialize(name, attributes);
            return;
        }
    parent.changeToSkipState(name, attributes);
}

void BindingTableState::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void BindingTableState::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

ParsingState* BindingTableState::MakeState(ParsingHandler* handler, ParsingState* parent, Builder* builder,
                                           const void* type)
{
    BindingTableState* state = static_cast<const BindingType*>(type)->factory(handler, parent);
    state->SetTableBuilder(builder);
    return state;
}

void BindingTableState::changeState(Builder* builder, ParsingState& parent, const XmlName& name,
                                    const AttributeList& attributes, const BindingType& type)
{
    ParsingState::changeState(builder, parent, name, attributes, &MakeState, &type);
}

BindingRootState::~BindingRootState()
{
    delete m_builder;
    m_builder = nullptr;
}

void BindingRootState::SetRootBuilder(Builder* builder)
{
    if (builder != m_builder)
        delete m_builder;
    m_builder = builder;
}

void BindingRootState::Initialize(const XmlName& name, const AttributeList&)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    m_builder->FinishAttributes();
}

void BindingRootState::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder && name.GetLocalName() == m_local)
        BindingTableState::changeState(m_getter(m_builder), *this, name, attributes, m_type);
    else
        changeToSkipState(name, attributes);
}

void BindingRootState::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void BindingRootState::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

} } // namespace ORX::OfficeOpenXML
