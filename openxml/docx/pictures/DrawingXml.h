#pragma once
// Small builders of the DrawingML elements the .docx export writes itself:
// names as the parser gives them, elements, attributes and numbers.
#include "foundation/engine/zvstring.h"
#include "foundation/xml/XmlNode.h"

#include <cstdint>

namespace ORX {
namespace ZavOFilter {

extern const char kOutA[];
extern const char kOutWps[];
extern const char kOutWpg[];

// A name as the parser gives it: "URI\nlocal\nprefix", or "local" alone
// (uri null).
OfficeOpenXML::XmlName DrawingName(const char* uri, const char* local, const char* prefix);
// The decimal text of n.
ORX::zvstring DrawingText(int64_t n);
// A new last child element of parent.
OfficeOpenXML::XmlNode& AddElement(OfficeOpenXML::XmlNode& parent, const char* uri, const char* local,
                                   const char* prefix);
// An attribute without a prefix.
void SetAttribute(OfficeOpenXML::XmlNode& node, const char* local, const ORX::zvstring& value);
// A solid fill of the colour 0xRRGGBB.
void AddSolidFill(OfficeOpenXML::XmlNode& parent, int32_t colour);

} // namespace ZavOFilter
} // namespace ORX
