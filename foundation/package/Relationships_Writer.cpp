#include "foundation/package/Relationships_Writer.h"

#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"

using ORX::OfficeOpenXML::ExtendedSyOutputHandler;

namespace OOXml { namespace Rels {

namespace {

const unsigned int kNamespace = 0xD66FE64Cu;

const ORX::zv_init_string& RelationshipsName()
{
    static const ORX::zv_init_string s(L"Relationships");
    return s;
}
const ORX::zv_init_string& RelationshipName()
{
    static const ORX::zv_init_string s(L"Relationship");
    return s;
}
const ORX::zv_init_string& TargetModeName()
{
    static const ORX::zv_init_string s(L"TargetMode");
    return s;
}
const ORX::zv_init_string& TargetName()
{
    static const ORX::zv_init_string s(L"Target");
    return s;
}
const ORX::zv_init_string& TypeName()
{
    static const ORX::zv_init_string s(L"Type");
    return s;
}
const ORX::zv_init_string& IdName()
{
    static const ORX::zv_init_string s(L"Id");
    return s;
}

} // namespace

REL_WritingState::REL_WritingState() : WritingState(false, 0, kNamespace) {}

Relationships_Writer::~Relationships_Writer() { delete m_generator; }

void Relationships_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring&, bool)
{
    iCT_Relationships_Generator* generator = m_generator ? m_generator->Get_Relationships_Generator() : nullptr;
    if (!generator)
        return;
    CT_Relationships_Writer writer(generator);
    WriteChild(handler, nullptr, ORX::zvstring(), false, writer, RelationshipsName(), true);
}

CT_Relationships_Writer::~CT_Relationships_Writer() { delete m_generator; }

void CT_Relationships_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                                      bool declareNamespaces)
{
    if (!m_generator)
        return;
    while (iCT_Relationship_Generator* generator = m_generator->Get_Relationship_Generator())
    {
        CT_Relationship_Writer writer(generator);
        WriteChild(handler, this, name, declareNamespaces, writer, RelationshipName(), false);
    }
}

CT_Relationship_Writer::~CT_Relationship_Writer() { delete m_generator; }

void CT_Relationship_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                                     bool declareNamespaces)
{
    if (!m_generator)
        return;
    ORX::CSyGenerator& out = handler.Generator();
    ORX::ObjectOrNothing<ST_TargetMode::Values> mode = m_generator->Get_TargetMode_Attribute();
    if (mode.hasValue())
    {
        StartElement(handler, name, declareNamespaces);
        out.SetAttributeL(TargetModeName(),
                          ORX::OfficeOpenXML::STTypeDescriptorConverterHelper<ST_TargetMode::Values>::convertToDescriptor(
                              ST_TargetMode::Strings, *mode.get()));
    }
    const ORX::zv_init_string* names[] = {&TargetName(), &TypeName(), &IdName()};
    for (int i = 0; i < 3; ++i)
    {
        ORX::ObjectOrNothing<ORX::zvstring> value = i == 0   ? m_generator->Get_Target_Attribute()
                                                   : i == 1 ? m_generator->Get_Type_Attribute()
                                                            : m_generator->Get_Id_Attribute();
        if (!value.hasValue())
            continue;
        StartElement(handler, name, declareNamespaces);
        out.SetAttributeL(*names[i], *value.get());
    }
}

} } // namespace OOXml::Rels
