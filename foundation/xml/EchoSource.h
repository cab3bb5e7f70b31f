#pragma once
// The writing side of the recording builders: generated tree generators (one
// per written type of a binding) answer their generator's questions from an
// EchoTree node through an EchoSource, so that what was read can be written
// back.
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/xml/EchoTree.h"

#include <initializer_list>
#include <map>

namespace ORX { namespace OfficeOpenXML {

class EchoSource
{
public:
    explicit EchoSource(const EchoTree& node) : m_node(node) {}

    // The recorded element when the node was captured, else null.
    const XmlNode* Captured() const { return m_node.captured ? &m_node.node : nullptr; }
    // The value the setter of a reading slot received, or null.
    const EchoValue* Value(unsigned int slot) const;
    // The next child made by one of the reading slots, after the one the
    // previous call with the same cursor gave; null after the last.
    const EchoTree* Next(unsigned int cursor, std::initializer_list<unsigned int> slots);

private:
    const EchoTree& m_node;
    std::map<unsigned int, std::size_t> m_cursors;
};

ORX::ObjectOrNothing<ORX::zvstring> EchoText(const EchoValue* v);
ORX::ObjectOrNothing<int> EchoInt(const EchoValue* v);
ORX::ObjectOrNothing<unsigned int> EchoUnsigned(const EchoValue* v);
ORX::ObjectOrNothing<bool> EchoBool(const EchoValue* v);
ORX::ObjectOrNothing<double> EchoDouble(const EchoValue* v);
template <class E>
ORX::ObjectOrNothing<E> EchoEnum(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<E>(static_cast<E>(v->number)) : ORX::ObjectOrNothing<E>();
}

} } // namespace ORX::OfficeOpenXML
