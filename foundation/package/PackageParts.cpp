#include "foundation/package/PackageParts.h"

#include "foundation/base/ChAutoPtr.h"
#include "foundation/package/Relationships_Builder.h"
#include "foundation/package/Types_Builder.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

namespace ORX { namespace OfficeOpenXML {

void ReadRelationshipsPart(XmlByteSource* source, MsoxRelationshipList& list)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    ChAutoPtr<OOXml::Rels::Relationships_State> root(new OOXml::Rels::Relationships_State(nullptr, nullptr));
    root->SetBuilder(new OOXml::Rels::Relationships_Builder(&list));
    ReadXmlPart(heldSource.releaseValue(), root.releaseValue());
}

void ReadContentTypesPart(XmlByteSource* source, ContentTypes& contentTypes)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    ChAutoPtr<OOXml::ContentType::Types_State> root(new OOXml::ContentType::Types_State(nullptr, nullptr));
    root->SetBuilder(new OOXml::Types_Builder(&contentTypes));
    ReadXmlPart(heldSource.releaseValue(), root.releaseValue());
}

} } // namespace ORX::OfficeOpenXML
