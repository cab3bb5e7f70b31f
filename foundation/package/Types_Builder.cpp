#include "foundation/package/Types_Builder.h"

#include "foundation/base/CsException.h"

namespace OOXml {

ContentType::iCT_Types_Builder* Types_Builder::GetTypesBuilder()
{
    return new CT_Types_Builder(m_contentTypes);
}

ContentType::iCT_Default_Builder* CT_Types_Builder::GetDefaultBuilder()
{
    return new CT_Default_Builder(&m_contentTypes->defaults);
}

ContentType::iCT_Override_Builder* CT_Types_Builder::GetOverrideBuilder()
{
    return new CT_Override_Builder(&m_contentTypes->overrides);
}

void CT_Default_Builder::set_Extension_Attribute(const ORX::zvstring& value)
{
    m_extension = new ORX::zvstring(value);
}

void CT_Default_Builder::set_ContentType_Attribute(const ORX::zvstring& value)
{
    m_contentType = new ORX::zvstring(value);
}

void CT_Default_Builder::FinishAttributes()
{
    if (!m_contentType.getValue() || !m_extension.getValue())
        throw CsException(-1);
    (*m_defaults)[*m_extension] = *m_contentType;
}

void CT_Override_Builder::set_ContentType_Attribute(const ORX::zvstring& value)
{
    m_contentType = new ORX::zvstring(value);
}

void CT_Override_Builder::set_PartName_Attribute(const ORX::zvstring& value)
{
    m_partName = new ORX::zvstring(value);
}

void CT_Override_Builder::FinishAttributes()
{
    if (!m_contentType.getValue() || !m_partName.getValue())
        throw CsException(-1);
    (*m_overrides)[*m_partName] = *m_contentType;
}

} // namespace OOXml
