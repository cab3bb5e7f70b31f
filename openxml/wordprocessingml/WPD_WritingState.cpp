#include "openxml/wordprocessingml/WPD_WritingState.h"

#include "openxml/drawingml/DML_WritingState.h"

#include "foundation/xml/XmlName.h"

#include <cstring>

namespace ZavO { namespace WPD {

namespace {

unsigned int Code(const char* ascii)
{
    unsigned short units[80];
    const std::size_t n = std::strlen(ascii);
    for (std::size_t i = 0; i < n && i < 80; ++i)
        units[i] = static_cast<unsigned char>(ascii[i]);
    return ::ORX::OfficeOpenXML::NameCode(units, n < 80 ? n : 80);
}

} // namespace

WPD_WritingState::WPD_WritingState()
    : BindingTableWriter(true, Code("wp"), Code("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"))
{
    // The texts of wp, a and their namespaces, for spelling their codes.
    ::DML::DrawMain::DML_WritingState::RecordNames();
}

} } // namespace ZavO::WPD
