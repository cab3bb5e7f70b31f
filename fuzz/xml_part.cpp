// Fuzz target: reading one XML part, through the entry every XML part is read
// by. Each input is read twice: into the event dump, and into a small binding
// whose builders skip, record or parse elements depending on their names, so
// that pushing, skipping, recording and freeing states are all exercised.
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/base/CsException.h"

#include <cstdint>

using namespace ORX::OfficeOpenXML;

namespace {

class AnyBuilder : public Builder
{
public:
    explicit AnyBuilder(bool record) : m_record(record) {}
    XmlNode* GetOpaqueOverride() override { return m_record ? &m_node : nullptr; }
    void FinishChildren(const XmlName&) override
    {
        XmlNode copy = m_node;
        m_node = copy;
    }
    void Contents(const ORX::zvstring& text) override { m_length += text.size(); }

    // Children: skipped, recorded or parsed, by the local-name code.
    AnyBuilder* GetChildBuilder(const XmlName& name)
    {
        switch (name.GetLocalName() % 3)
        {
        case 0: return nullptr;
        case 1: return new AnyBuilder(true);
        default: return new AnyBuilder(false);
        }
    }

private:
    bool m_record;
    XmlNode m_node;
    std::size_t m_length = 0;
};

class AnyState : public ParsingState
{
public:
    AnyState(ParsingHandler* h, ParsingState* p) : ParsingState(h, p) {}
    ~AnyState() override { delete m_builder; }
    static AnyState* NewL(ParsingHandler* h, ParsingState* p) { return new AnyState(h, p); }
    void SetBuilder(AnyBuilder* b) { m_builder = b; }

    void Initialize(const XmlName& name, const AttributeList& attributes) override
    {
        if (!m_builder)
            return;
        m_builder->InitializeElement(name);
        GetAttributeIter(attributes, 0xc0bd9d90u);
        GetAttributeIter(attributes, 0xa6ea6ed5u, 0xc0bd9d90u);
        m_builder->FinishAttributes();
    }
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        if (m_builder)
            changeState<AnyBuilder, AnyState>(m_builder->GetChildBuilder(name), *this, name, attributes);
        else
            changeToSkipState(name, attributes);
    }
    void EndElement(const XmlName& name) override
    {
        if (m_builder)
            m_builder->FinishChildren(name);
        delete this;
    }
    void CharacterData(const ORX::zvstring& text) override
    {
        if (m_builder)
            m_builder->Contents(text);
    }

private:
    AnyBuilder* m_builder = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        DumpXmlPart(new XmlMemorySource(data, size));
    }
    catch (CsException&)
    {
    }
    try
    {
        AnyState* root = new AnyState(nullptr, nullptr);
        root->SetBuilder(new AnyBuilder(false));
        ReadXmlPart(new XmlMemorySource(data, size), root);
    }
    catch (CsException&)
    {
    }
    return 0;
}
