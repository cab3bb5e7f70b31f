#pragma once
// The data source that writes ContentTypes as "[Content_Types].xml": all
// defaults in extension order, then all overrides in part-name order.
#include "foundation/package/Types_Writer.h"

class ContentTypes;

namespace OOXml {

class Types_Generator : public ContentType::iTypes_Generator
{
public:
    explicit Types_Generator(ContentTypes* contentTypes) : m_contentTypes(contentTypes) {}
    ContentType::iCT_Types_Generator* Get_Types_Generator() override;

private:
    ContentTypes* m_contentTypes;
};

} // namespace OOXml
