#include "foundation/xml/EchoSource.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/WritingState.h"

#include <cstdio>
#include <cstdlib>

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

const EchoValue* EchoSource::Leaf(unsigned int cursor, unsigned int slot)
{
    const EchoTree* c = Next(cursor, {slot});
    return c && !c->values.empty() ? &c->values[0] : nullptr;
}

namespace {

// The document's top: writes the one element with no parent and the flag true.
class DocumentTop : public WritingState
{
public:
    DocumentTop(WritingState& element, const ORX::zvstring& name)
        : WritingState(false, 0, 0), m_element(element), m_name(name) {}
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring&, bool) override
    {
        WriteChild(handler, nullptr, ORX::zvstring(), false, m_element, m_name, true);
    }

private:
    WritingState& m_element;
    const ORX::zvstring& m_name;
};

std::string WriteToMemory(WritingState& top)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    if (!f)
        throw CsException(1);
    try
    {
        ExtendedSyOutputHandler handler(*f);
        top.Write(handler);
    }
    catch (...)
    {
        std::fclose(f);
        std::free(data);
        throw;
    }
    std::fclose(f);
    std::string result(data, size);
    std::free(data);
    return result;
}

} // namespace

std::string WriteEchoDocument(WritingState& writer, const ORX::zvstring& name)
{
    DocumentTop top(writer, name);
    return WriteToMemory(top);
}

std::string WriteEchoDocument(WritingState& rootWriter)
{
    return WriteToMemory(rootWriter);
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
