#pragma once
// Builders that fill ContentTypes from "[Content_Types].xml".
#include "foundation/base/ChAutoPtr.h"
#include "foundation/package/ContentTypes.h"
#include "foundation/package/Types_State.h"

namespace OOXml {

class Types_Builder : public ContentType::iTypes_Builder
{
public:
    explicit Types_Builder(ContentTypes* contentTypes) : m_contentTypes(contentTypes) {}
    ContentType::iCT_Types_Builder* GetTypesBuilder() override;

private:
    ContentTypes* m_contentTypes;
};

class CT_Types_Builder : public ContentType::iCT_Types_Builder
{
public:
    explicit CT_Types_Builder(ContentTypes* contentTypes) : m_contentTypes(contentTypes) {}
    ContentType::iCT_Default_Builder* GetDefaultBuilder() override;
    ContentType::iCT_Override_Builder* GetOverrideBuilder() override;

private:
    ContentTypes* m_contentTypes;
};

// One Default element: stores extension -> content type once both are known;
// a Default without both throws CsException -1.
class CT_Default_Builder : public ContentType::iCT_Default_Builder
{
public:
    explicit CT_Default_Builder(ContentTypes::Table* defaults) : m_defaults(defaults) {}
    void set_Extension_Attribute(const ORX::zvstring& value) override;
    void set_ContentType_Attribute(const ORX::zvstring& value) override;
    void FinishAttributes() override;

private:
    ContentTypes::Table* m_defaults;
    ChAutoPtr<ORX::zvstring> m_contentType;
    ChAutoPtr<ORX::zvstring> m_extension;
};

// One Override element: stores part name -> content type once both are
// known; an Override without both throws CsException -1.
class CT_Override_Builder : public ContentType::iCT_Override_Builder
{
public:
    explicit CT_Override_Builder(ContentTypes::Table* overrides) : m_overrides(overrides) {}
    void set_ContentType_Attribute(const ORX::zvstring& value) override;
    void set_PartName_Attribute(const ORX::zvstring& value) override;
    void FinishAttributes() override;

private:
    ContentTypes::Table* m_overrides;
    ChAutoPtr<ORX::zvstring> m_contentType;
    ChAutoPtr<ORX::zvstring> m_partName;
};

} // namespace OOXml
