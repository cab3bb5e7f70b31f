#pragma once
// The writer base of the sample binding: elements with the prefix "a" in the
// DrawingML main namespace, as the DrawingML writers write them.
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlName.h"

#include <string>

namespace ZvSample { namespace Bind {

class SampleWritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
protected:
    SampleWritingState() : BindingTableWriter(true, Code("a"), Code(kNamespace)) {}

private:
    static constexpr const char* kNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
    // The code of an ASCII name, recorded so that the writer can spell it.
    static unsigned int Code(const char* ascii)
    {
        const std::basic_string<unsigned short> units(ascii, ascii + std::char_traits<char>::length(ascii));
        const unsigned int code = ::ORX::OfficeOpenXML::NameCode(units.data(), units.size());
        ::ORX::OfficeOpenXML::Literals::Record(code, units.data(), units.size());
        return code;
    }
};

} } // namespace ZvSample::Bind
