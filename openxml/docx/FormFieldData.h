#pragma once
// A legacy form field's w:ffData and the description a .doc keeps of it in
// its "Data" stream: the one read into the other, each way.
#include "foundation/xml/XmlNode.h"

#include <utility>

class WrdFormFieldDescription;

namespace ORX { namespace ZavOFilter {

// The description of the w:ffData element (its children); false when it
// names no kind of form field (no w:textInput, w:checkBox or w:ddList),
// which a .doc cannot describe.
bool FormFieldFromFfData(const OfficeOpenXML::XmlNode& ffData, WrdFormFieldDescription& out);

// The w:ffData element of the description.
std::pair<OfficeOpenXML::XmlName, OfficeOpenXML::XmlNode> FfDataOfFormField(const WrdFormFieldDescription& form);

} } // namespace ORX::ZavOFilter
