#include "foundation/xml/EchoSource.h"

namespace ORX { namespace OfficeOpenXML {

const EchoValue* EchoSource::Value(unsigned int slot) const
{
    for (const EchoValue& v : m_node.values)
        if (v.slot == slot)
            return &v;
    return nullptr;
}

const EchoTree* EchoSource::Next(unsigned int cursor, std::initializer_list<unsigned int> slots)
{
    std::size_t& at = m_cursors[cursor];
    while (at < m_node.children.size())
    {
        const EchoTree& child = *m_node.children[at++];
        for (unsigned int s : slots)
            if (child.slot == s)
                return &child;
    }
    return nullptr;
}

ORX::ObjectOrNothing<ORX::zvstring> EchoText(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<ORX::zvstring>(v->text) : ORX::ObjectOrNothing<ORX::zvstring>();
}

ORX::ObjectOrNothing<int> EchoInt(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<int>(static_cast<int>(v->number)) : ORX::ObjectOrNothing<int>();
}

ORX::ObjectOrNothing<unsigned int> EchoUnsigned(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<unsigned int>(static_cast<unsigned int>(v->number))
             : ORX::ObjectOrNothing<unsigned int>();
}

ORX::ObjectOrNothing<bool> EchoBool(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<bool>(v->number != 0) : ORX::ObjectOrNothing<bool>();
}

ORX::ObjectOrNothing<double> EchoDouble(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<double>(v->real) : ORX::ObjectOrNothing<double>();
}

} } // namespace ORX::OfficeOpenXML
